/*
 * Checks the report that state_report::savedProgress builds from the path of a save. The fixture
 * plays a little, saves and starts afresh; each test then damages the store, makes it unreadable
 * or asks about a folder that was never used. The result is either ok with a JSON report, or an
 * error text with an empty report. Comparing all files before and after shows that looking writes
 * nothing.
 */
#include "platform/StateReport.h"

#include "support/GameFixture.h"
#include "support/RecordingHost.h"

#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "storage/CSettings.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;

// A save on disk in a data folder, and `--show-save` looking at it afresh, as a separate run would.
class ShowSavedProgressTest : public testing_support::GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_host.localized["langCode"] = "1";
        m_store = (tempDir() / "data" / "UserDefault.xml").string();
        fs::create_directories(tempDir() / "data");
        forget();
        engine::UserDefault::shared().setXMLFilePath(m_store);
        CSettings& settings = *CSettings::sharedSettings();
        settings.Load();
        settings.m_currentRoomNo = 3;
        settings.AddItem(2);
        settings.AddItem(5);
        settings.SetGameFlg(7, 1);
        settings.Save();
        // Drops the copy in memory, so the tests can only see what Save put on disk.
        forget();
    }

    // A fresh engine and game, as a separate run of the program would have, with the host's answers.
    void forget()
    {
        relaunch();
        m_host.install();
    }

    // Every file under the temporary folder with its bytes, to see that looking changed nothing.
    std::map<std::string, std::string> files() const
    {
        // Paths are the keys, so a file added, removed or altered makes two of these maps differ.
        std::map<std::string, std::string> found;
        for (auto const& entry : fs::recursive_directory_iterator(tempDir()))
            found[entry.path().string()] = engine::FileUtils::shared().getStringFromFile(entry.path().string());
        return found;
    }

    testing_support::RecordingHost m_host;
    std::string m_store;
};

TEST_F(ShowSavedProgressTest, ADamagedStoreShowsTheLastGoodSaveTheGameLoadsAndChangesNothing)
{
    // Cuts the store down to the start of a tag, which no longer parses, while the last-good copy
    // beside it stays whole.
    std::ofstream(m_store, std::ios::binary | std::ios::trunc) << "<UserDefault crc32=";
    auto const before = files();

    state_report::ShownSave shown = state_report::savedProgress(m_store);
    ASSERT_TRUE(shown.ok) << shown.error;
    auto report = nlohmann::json::parse(shown.report);
    EXPECT_EQ(report["store"], m_store);
    EXPECT_EQ(report["saved"], true);
    EXPECT_EQ(report["source"], "last-good");
    EXPECT_EQ(report["loaded_from"], m_store + ".last-good");
    EXPECT_EQ(report["wall"], 3);
    EXPECT_EQ(report["items"], nlohmann::json::array({ 2, 5 }));
    // Flags are numbered from 1 and the array from 0, so flag 7 is found at index 6.
    EXPECT_EQ(report["flags"][6], 1);
    EXPECT_EQ(report["files"][0]["state"], "damaged");
    EXPECT_EQ(report["files"][0]["reason"], "not an XML document");
    EXPECT_EQ(report["files"][1]["state"], "read");
    EXPECT_EQ(files(), before);
}

TEST_F(ShowSavedProgressTest, AnUnreadableStoreIsNamedWithTheReasonAndNotShown)
{
    auto const before = files();
    // The hook returns the error number a read should fail with, or 0 to let it through. Only the
    // store fails, yet the last-good copy is not shown in its place: unreadable is treated
    // differently from damaged.
    engine::UserDefault::shared().setReadFaultHook([&](std::string const& path) { return path == m_store ? EIO : 0; });
    state_report::ShownSave shown = state_report::savedProgress(m_store);
    EXPECT_FALSE(shown.ok);
    EXPECT_EQ(shown.error, "cannot read " + m_store + ": Input/output error");
    EXPECT_EQ(shown.report, "");
    EXPECT_EQ(files(), before);
}

TEST_F(ShowSavedProgressTest, AFolderNeverPlayedInShowsTheFirstStartAndIsNotMade)
{
    std::string const never = (tempDir() / "never-played" / "UserDefault.xml").string();
    state_report::ShownSave shown = state_report::savedProgress(never);
    ASSERT_TRUE(shown.ok) << shown.error;
    auto report = nlohmann::json::parse(shown.report);
    EXPECT_EQ(report["saved"], false);
    EXPECT_EQ(report["source"], "none");
    EXPECT_EQ(report["loaded_from"], nullptr);
    EXPECT_EQ(report["wall"], 0);
    EXPECT_EQ(report["items"], nlohmann::json::array());
    // Reading a save must not create its folder.
    EXPECT_FALSE(fs::exists(tempDir() / "never-played"));
}

}
