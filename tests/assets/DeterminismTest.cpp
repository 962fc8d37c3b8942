/*
 * Runs the asset generator as a separate process and checks what it leaves on disk. One test
 * compares a fresh run with the assets of the build, one feeds it a bad strings file, and one
 * holds the manifest against the files beside it. Files are compared through maps from relative
 * path to bytes, so trees in different directories can be matched.
 */
#include "support/HeadlessFixture.h"

#include "engine/services/AssetCheck.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

// POSIX leaves it to the program to declare this variable. It hands the child the environment of
// the test.
extern char** environ;

namespace {

// Gives the exit code of the program, or -1 if it could not be started, could not be waited for or
// was ended by a signal. The first argument must be a path, since posix_spawn does not search
// PATH.
int run(std::vector<std::string> arguments)
{
    // Points into the strings of `arguments`, which is taken by value so that they are writable
    // and live until the call returns. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Every regular file below `root`, by relative path, with its bytes.
std::map<std::string, std::string> contents(fs::path const& root)
{
    std::map<std::string, std::string> files;
    for (auto const& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        files[fs::relative(entry.path(), root).string()] = bytes.str();
    }
    return files;
}

class Generator : public testing_support::HeadlessFixture { };

}

TEST_F(Generator, SecondRunWritesTheSameFilesByteForByte)
{
    fs::path again = tempDir() / "assets";
    ASSERT_EQ(run({ ESCAPE_ASSETGEN, "--out", again.string(), "--strings", ESCAPE_STRINGS_DIR, "--font", ESCAPE_PIXEL_FONT }), 0);
    auto built = contents(ESCAPE_ASSET_DIR);
    auto fresh = contents(again);
    // Without this an empty output directory would pass the first loop without a single
    // comparison.
    ASSERT_FALSE(fresh.empty());
    for (auto const& [name, bytes] : fresh) {
        ASSERT_TRUE(built.count(name)) << name << " is new";
        // Compares inside EXPECT_TRUE, so a mismatch prints the file's name and not its binary
        // contents. The check above makes sure that the lookup does not add an entry.
        EXPECT_TRUE(built[name] == bytes) << name << " differs";
    }
    // The other direction catches files that the build holds but a fresh run no longer produces.
    for (auto const& [name, bytes] : built)
        EXPECT_TRUE(fresh.count(name)) << name << " was not written again";
}

TEST_F(Generator, RefusesBrokenStringsAndWritesNothingFromThem)
{
    fs::path strings = tempDir() / "strings";
    fs::create_directories(strings);
    fs::copy_file(fs::path(ESCAPE_STRINGS_DIR) / "strings_en.txt", strings / "strings_en.txt");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // generator starts. Used as a file name below "out", the value would land in the parent
    // directory, where the test looks for it.
    std::ofstream(strings / "strings_ja.txt") << "langCode = 0\nReviewRequestWindowName = ../escaped.png\n";
    fs::path out = tempDir() / "out";
    EXPECT_NE(run({ ESCAPE_ASSETGEN, "--out", out.string(), "--strings", strings.string(), "--font", ESCAPE_PIXEL_FONT }), 0);
    EXPECT_FALSE(fs::exists(tempDir() / "escaped.png"));
    EXPECT_FALSE(fs::exists(out / "dot_font.fnt"));
}

TEST_F(Generator, TheManifestListsEveryFileItWroteAndNothingElse)
{
    std::map<std::string, std::string> files = contents(ESCAPE_ASSET_DIR);
    auto manifest = files.find(engine::kAssetManifestName);
    ASSERT_NE(manifest, files.end());
    std::string error;
    std::optional<std::vector<engine::AssetEntry>> entries = engine::parseAssetManifest(manifest->second, error);
    ASSERT_TRUE(entries) << error;
    // The manifest does not list itself, so it is taken out before the two sets are compared.
    files.erase(manifest);
    std::set<std::string> listed;
    for (engine::AssetEntry const& entry : *entries) {
        // The insertion reports false for a name already present. The set alone would hide such a
        // repeat.
        EXPECT_TRUE(listed.insert(entry.name).second) << entry.name << " is listed twice";
        EXPECT_EQ(engine::assetKindOfName(entry.name), entry.kind) << entry.name;
    }
    std::set<std::string> written;
    for (auto const& [name, bytes] : files)
        written.insert(name);
    EXPECT_EQ(listed, written);
}
