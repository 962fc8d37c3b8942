// The Java host's look inside the save store: the stored progress and settings as the game loads
// them, without changing the store. The store is loaded from a scratch copy, since loading a store
// that holds no progress saves the first-start values into it.
#include "platform/GameHost.h"
#include "platform/StateReport.h"

#include "engine/host/HostCalls.h"
#include "engine/host/JniHostTransport.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "storage/CSettings.h"

#include <jni.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr char const* kStoreFile = "UserDefault.xml";

// The report for the store in `dataFolder`; none when a copy cannot be made.
std::optional<std::string> savedProgressOf(fs::path const& dataFolder)
{
    std::error_code code;
    fs::path scratch = fs::temp_directory_path(code) / ("escape-room-java-show-save-" + std::to_string(::getpid()));
    fs::remove_all(scratch, code);
    if (!fs::create_directories(scratch, code))
        return std::nullopt;
    fs::path store = dataFolder / kStoreFile;
    bool saved = false;
    bool copied = true;
    for (std::string suffix : { "", ".bak" }) {
        fs::path source = store.string() + suffix;
        if (!fs::is_regular_file(source, code))
            continue;
        copied = copied && fs::copy_file(source, scratch / (std::string(kStoreFile) + suffix), code);
        saved = true;
    }
    std::optional<std::string> report;
    if (copied) {
        engine::FileUtils& files = engine::FileUtils::shared();
        std::string writable = files.getWritablePath();
        files.setWritablePath(scratch.string());
        // The first-start language comes from the host's device language, as in a game.
        engine::HostCalls::shared().setTransport(std::make_shared<engine::JniHostTransport>());
        CSettings::sharedSettings()->Load();
        engine::HostCalls::shared().setTransport(nullptr);
        report = state_report::savedProgress(store.string(), saved);
        // A game started later finds its own store, not the scratch copy.
        engine::UserDefault::shared().reset();
        files.setWritablePath(writable);
    }
    fs::remove_all(scratch, code);
    return report;
}

}

extern "C" {

// The saved progress in `dataFolder` as JSON; null when the folder is missing or a copy cannot be
// made, and once a game was started in this process (the game's store is then the one loaded).
JNIEXPORT jstring JNICALL Java_escaperoom_engine_HostLoop_nativeSavedProgress(JNIEnv* env, jclass, jstring dataFolder)
{
    if (!dataFolder)
        return nullptr;
    bool const gameStarted = game_host::withLoop([](engine::HostLoop&) { return engine::HostStatus::Done; })
        != engine::HostStatus::NotStarted;
    std::string folder = engine::JniHostTransport::utf8(env, dataFolder);
    if (gameStarted || folder.empty())
        return nullptr;
    std::optional<std::string> report = savedProgressOf(folder);
    return report ? engine::JniHostTransport::newString(env, *report) : nullptr;
}

}
