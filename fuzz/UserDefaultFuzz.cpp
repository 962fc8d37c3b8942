// Feeds arbitrary bytes to the user-default store as its file. Whatever the file holds, reading it
// must not fail, and what was read must survive a save and a fresh read (by a new engine) unchanged.

#include "FuzzCheck.h"

#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// The keys the seeds hold (the game's own are digests, which the fuzzer finds as easily), an empty
// one, and one no seed holds.
char const* const kKeys[] = { "a", "b", "c", "keyCode", "", "noSuchKey" };

// No stored text starts with a control character, so this tells an absent key from any value.
char const* const kAbsent = "\x01" "absent";

std::filesystem::path const& folder()
{
    static std::filesystem::path const path = std::filesystem::temp_directory_path() / ("escape-fuzz-userdefault-" + std::to_string(::getpid()));
    return path;
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::error_code error;
    std::filesystem::remove_all(folder(), error);
    std::filesystem::create_directories(folder());
    std::string const path = (folder() / "UserDefault.xml").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<char const*>(data), static_cast<std::streamsize>(size));

    // Each read is a fresh engine's, as at the start of the program.
    auto freshStore = [&](std::optional<engine::Runtime>& runtime) -> engine::UserDefault& {
        runtime.reset();
        runtime.emplace();
        engine::setLogSink([](std::string const&) { });
        engine::FileUtils::shared().setWritablePath(folder().string() + "/");
        engine::UserDefault::shared().setXMLFilePath(path);
        return engine::UserDefault::shared();
    };
    std::optional<engine::Runtime> runtime;
    engine::UserDefault* store = &freshStore(runtime);
    std::string values[std::size(kKeys)];
    int numbers[std::size(kKeys)];
    for (size_t i = 0; i < std::size(kKeys); ++i) {
        values[i] = store->getStringForKey(kKeys[i], kAbsent);
        numbers[i] = store->getIntegerForKey(kKeys[i], -7);
    }

    if (store->flush()) {
        store = &freshStore(runtime);
        for (size_t i = 0; i < std::size(kKeys); ++i) {
            std::string const reread = store->getStringForKey(kKeys[i], kAbsent);
            if (reread != values[i])
                std::fprintf(stderr, "key \"%s\" read \"%s\", after a save \"%s\"\n", kKeys[i], values[i].c_str(), reread.c_str());
            FUZZ_CHECK(reread == values[i]);
            FUZZ_CHECK(store->getIntegerForKey(kKeys[i], -7) == numbers[i]);
        }
    }
    runtime.reset();
    std::filesystem::remove_all(folder(), error);
    return 0;
}
