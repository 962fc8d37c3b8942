/*
 * Checks how the desktop program picks its folders. chooseDataFolders and chooseAssetFolder work
 * from values handed in, so the cases can describe any machine without touching the real
 * environment; only the current folder is read from the process, to resolve relative names.
 * prepareWritableFolder does touch the disk, and is tried inside a temporary folder.
 */
#include "DataFolders.h"

#include "support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using desktop::DataFolders;

TEST(DataFolders, FollowTheCommandLineThenXdgThenHome)
{
    struct Case {
        char const* name;
        char const* option;
        desktop::FolderEnvironment environment;
        char const* data;
        char const* caches;
    };
    // The environment holds the XDG data folder, the XDG cache folder and the home, in that order.
    // A folder from the command line takes the caches below itself, even when an XDG cache folder
    // is set.
    Case const cases[] = {
        { "the command line wins", "/tmp/d", { "/x/data", "/x/cache", "/home/p" }, "/tmp/d", "/tmp/d/caches" },
        { "XDG folders", "", { "/x/data", "/x/cache", "/home/p" }, "/x/data/escape-room", "/x/cache/escape-room" },
        { "no XDG folders", "", { nullptr, nullptr, "/home/p" }, "/home/p/.local/share/escape-room", "/home/p/.cache/escape-room" },
        { "empty and relative XDG folders count as unset", "", { "", "rel/cache", "/home/p" },
            "/home/p/.local/share/escape-room", "/home/p/.cache/escape-room" },
        { "nothing at all", "", { nullptr, nullptr, nullptr }, "", "" },
    };
    for (Case const& c : cases) {
        DataFolders folders = desktop::chooseDataFolders(c.option, c.environment);
        EXPECT_EQ(folders.data, c.data) << c.name;
        EXPECT_EQ(folders.caches, c.caches) << c.name;
    }

    // A folder named relative to where the program started, and a home given so.
    std::string const here = std::filesystem::current_path().string();
    // Relative names become absolute and lose their "." parts, so rel-data/./saves ends as
    // rel-data/saves below the current folder. A relative home is resolved the same way, while a
    // relative XDG folder is ignored.
    DataFolders relative = desktop::chooseDataFolders("rel-data/./saves", { nullptr, nullptr, "/home/p" });
    EXPECT_EQ(relative.data, here + "/rel-data/saves");
    EXPECT_EQ(relative.caches, here + "/rel-data/saves/caches");
    DataFolders home = desktop::chooseDataFolders("", { nullptr, nullptr, "p" });
    EXPECT_EQ(home.data, here + "/p/.local/share/escape-room");
    EXPECT_EQ(home.caches, here + "/p/.cache/escape-room");
}

TEST(DataFolders, TheAssetsComeFromTheCommandLineElseBesideTheProgramElseFromItsBuild)
{
    namespace fs = std::filesystem;
    std::string const here = fs::current_path().string();
    // This test's own folder plays the build's program folder; any other is an installed one.
    desktop::AssetPlaces build { here + "/escape-room", here, "/build/assets", "../share/escape-room" };
    EXPECT_EQ(desktop::chooseAssetFolder("/mine", build), "/mine");
    EXPECT_EQ(desktop::chooseAssetFolder("mine/./assets", build), here + "/mine/assets");
    EXPECT_EQ(desktop::chooseAssetFolder("", build), "/build/assets");

    desktop::AssetPlaces installed = build;
    // The program now lies outside the build's folder, so ../share/escape-room is taken from
    // /opt/game/bin and gives /opt/game/share/escape-room.
    installed.program = "/opt/game/bin/escape-room";
    // Installed, the folder beside the program is the one even when it is missing: the start
    // check names what is missing there, and the build's folder is never tried.
    EXPECT_EQ(desktop::chooseAssetFolder("", installed), "/opt/game/share/escape-room");
    EXPECT_EQ(desktop::chooseAssetFolder("/mine", installed), "/mine");

    // With no known program path there is no folder to look beside, so the build's assets are
    // used.
    desktop::AssetPlaces unknown = build;
    unknown.program.clear();
    EXPECT_EQ(desktop::chooseAssetFolder("", unknown), "/build/assets");
}

class PrepareFolderTest : public testing_support::HeadlessFixture { };

TEST_F(PrepareFolderTest, AFolderIsMadeAndProvedWritableOrTheReasonIsGiven)
{
    std::string error;
    // Neither a nor b exists yet, so both levels have to be made.
    std::filesystem::path fresh = tempDir() / "a" / "b";
    ASSERT_TRUE(desktop::prepareWritableFolder(fresh.string(), error)) << error;
    // The proof leaves nothing behind.
    EXPECT_TRUE(std::filesystem::is_empty(fresh));

    std::ofstream(tempDir() / "file") << "in the way";
    EXPECT_FALSE(desktop::prepareWritableFolder((tempDir() / "file").string(), error));
    EXPECT_FALSE(error.empty());
    // Cleared so that the next check sees a new reason and not the one left by the call before.
    error.clear();
    EXPECT_FALSE(desktop::prepareWritableFolder((tempDir() / "file" / "sub").string(), error));
    EXPECT_NE(error, "");
    // An empty name is what chooseDataFolders gives when neither an option nor a home is set,
    // hence a message that speaks of HOME.
    EXPECT_FALSE(desktop::prepareWritableFolder("", error));
    EXPECT_EQ(error, "no home folder is set (HOME)");
}

}
