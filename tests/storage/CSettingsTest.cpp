/*
 * Checks the game progress in CSettings: language, room, item list and flags, along with the share
 * text and the stability of the save format. Flag numbers count from 1 while m_gameFlg and the
 * stored keys count from 0, so flag n is element n - 1. Persistence tests save, may damage single
 * entries, and restart to see what is loaded. saveWithIndex() fixes the scramble byte where the
 * outcome depends on it, and references to the settings are fetched again after a restart.
 */
#include "StorageFixture.h"

#include "rooms/GameFlag.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <vector>

namespace {

using CSettingsTest = StorageFixture;

// The flag table of a new game: zero everywhere except two tree positions, which start at 1. Tests
// also use it for the value a rejected entry falls back to.
std::vector<int> newGameFlags()
{
    std::vector<int> flags(GameFlag::Count, 0);
    flags[GameFlag::Tree1Position - 1] = 1;
    flags[GameFlag::Tree3Position - 1] = 1;
    return flags;
}

TEST_F(CSettingsTest, FreshInstallationTakesTheDeviceLanguageAndNewGameState)
{
    struct Case {
        bool japanese;
        int language;
    };
    for (Case c : { Case { true, 0 }, Case { false, 1 } }) {
        // The device language is set between the relaunch and the first sharedSettings() call,
        // because it is taken over when the settings are created.
        relaunch();
        setLangJapanese(c.japanese);
        CSettings& settings = *CSettings::sharedSettings();
        EXPECT_EQ(settings.m_language, c.language);
        EXPECT_EQ(settings.m_currentRoomNo, 0);
        EXPECT_EQ(settings.GetItemCount(), 0);
        EXPECT_EQ(settings.m_gameFlg, newGameFlags());
        EXPECT_EQ(settings.GetGameFlg(GameFlag::Tree1Position), 1);
        EXPECT_EQ(settings.GetGameFlg(GameFlag::Tree2Position), 0);
        EXPECT_EQ(settings.GetGameFlg(GameFlag::Tree3Position), 1);
    }
    EXPECT_EQ(CSettings::sharedSettings(), CSettings::sharedSettings());
}

TEST_F(CSettingsTest, ItemListKeepsDuplicatesAndDeletesTheFirstMatchOnly)
{
    CSettings& settings = *CSettings::sharedSettings();
    for (int id : { 5, 7, 5 })
        settings.AddItem(id);
    // From 5, 7, 5 only the first 5 goes, leaving 7, 5 in order. Deleting an absent id changes
    // nothing.
    settings.DeleteItem(5);
    EXPECT_EQ(settings.m_item, (std::vector<int> { 7, 5 }));
    settings.DeleteItem(9);
    EXPECT_EQ(settings.m_item, (std::vector<int> { 7, 5 }));
    EXPECT_TRUE(settings.IsGetItem(5));
    EXPECT_FALSE(settings.IsGetItem(9));
    EXPECT_EQ(settings.GetItemCount(), 2);
    EXPECT_EQ(settings.GetItemID(0), 7);
    EXPECT_EQ(settings.GetItemID(1), 5);
    // Positions before or past the list give 0 instead of reading outside it.
    EXPECT_EQ(settings.GetItemID(2), 0);
    EXPECT_EQ(settings.GetItemID(-1), 0);
}

TEST_F(CSettingsTest, FlagNumbersOutsideTheTableAreIgnored)
{
    CSettings& settings = *CSettings::sharedSettings();
    // Valid numbers run from 1 to 27. The values 0 and 28 sit just outside; 0 would otherwise
    // address element -1.
    for (int no : { 0, -3, 28, 1000 }) {
        settings.SetGameFlg(no, 5);
        EXPECT_EQ(settings.GetGameFlg(no), 0) << no;
    }
    // Comparing the whole table shows that the ignored writes did not land on another flag.
    EXPECT_EQ(settings.m_gameFlg, newGameFlags());
    settings.SetGameFlg(1, 4);
    settings.SetGameFlg(GameFlag::Count, 9);
    EXPECT_EQ(settings.m_gameFlg.front(), 4);
    EXPECT_EQ(settings.m_gameFlg.back(), 9);
    EXPECT_EQ(settings.GetGameFlg(GameFlag::Count), 9);
}

TEST_F(CSettingsTest, NewGameResetsProgressButKeepsLanguageAndSettings)
{
    CSettings& settings = *CSettings::sharedSettings();
    settings.m_language = 0;
    settings.settingSound = false;
    settings.m_currentRoomNo = 2;
    settings.AddItem(GameItem::ExitKey);
    settings.SetGameFlg(GameFlag::GachaPrize, 3);
    // This flag must return to 1, not 0, so a reset that merely zeroes the table would fail.
    settings.SetGameFlg(GameFlag::Tree1Position, 6);
    settings.InitGameFlg();
    EXPECT_EQ(settings.m_language, 0);
    EXPECT_FALSE(settings.settingSound);
    EXPECT_EQ(settings.m_currentRoomNo, 0);
    EXPECT_EQ(settings.GetItemCount(), 0);
    EXPECT_EQ(settings.m_gameFlg, newGameFlags());
}

TEST_F(CSettingsTest, ShorterItemListStaysShortUnderEveryLaterScrambleByte)
{
    CSettings& settings = *CSettings::sharedSettings();
    for (int id : { 2, 7, 13 })
        settings.AddItem(id);
    // Index 30 writes three entries. It is used again below because leftovers are only readable
    // under the byte that wrote them.
    saveWithIndex(settings, 30);
    EXPECT_EQ(restart().m_item, (std::vector<int> { 2, 7, 13 }));

    CSettings& playing = *CSettings::sharedSettings();
    playing.DeleteItem(2);
    playing.DeleteItem(13);
    // Under index 31 leftover entries would be rejected anyway, so this load alone cannot prove
    // that they were removed.
    saveWithIndex(playing, 31);
    EXPECT_EQ(restart().m_item, (std::vector<int> { 7 }));

    // A later save drawing the byte that wrote the two dropped entries must not revive them.
    saveWithIndex(*CSettings::sharedSettings(), 30);
    EXPECT_EQ(restart().m_item, (std::vector<int> { 7 }));
    // Both the value and the check of a dropped position must be gone from the store, not merely
    // unreadable.
    EXPECT_EQ(rawCheck("m_item_1"), "<none>");
    EXPECT_EQ(rawCheck("m_item_2"), "<none>");
    EXPECT_EQ(rawValue("m_item_2"), "<none>");
}

TEST_F(CSettingsTest, EmptiedItemListLoadsEmpty)
{
    CSettings& settings = *CSettings::sharedSettings();
    settings.AddItem(1);
    settings.AddItem(4);
    saveWithIndex(settings, 60);
    CSettings& loaded = restart();
    loaded.InitGameFlg();
    // The same index as the first save, so the two old items would load again if their entries had
    // stayed in the store.
    saveWithIndex(loaded, 60);
    EXPECT_EQ(restart().GetItemCount(), 0);
}

TEST_F(CSettingsTest, MissingItemEntryEndsTheListThere)
{
    CSettings& settings = *CSettings::sharedSettings();
    for (int id : { 3, 4, 5, 6 })
        settings.AddItem(id);
    settings.Save();
    // Stored positions count from 0, so this removes item 5. Item 6 is intact but comes after the
    // gap and is dropped too: the list is read up to the first entry that fails.
    store().deleteValueForKey(hashed("m_item_2").c_str());
    ASSERT_TRUE(store().flush());
    EXPECT_EQ(restart().m_item, (std::vector<int> { 3, 4 }));
}

TEST_F(CSettingsTest, AFailingFlagEntryCostsOnlyThatFlag)
{
    // The first, a middle and the last element. Unlike the item list, the flags after a failing
    // entry still load, since each has a fixed place.
    for (int failing : { 0, 9, 26 }) {
        relaunch();
        CSettings& settings = *CSettings::sharedSettings();
        std::vector<int> played(GameFlag::Count);
        for (int no = 1; no <= GameFlag::Count; ++no) {
            // Gives values from 2 to 6, for example 3 for flag 1 and 2 for flag 5. None equals a
            // starting value of 0 or 1, so a fallback is visible.
            played[no - 1] = no % 5 + 2;
            settings.SetGameFlg(no, played[no - 1]);
        }
        settings.Save();
        store().deleteValueForKey(hashed("m_gameFlg_" + std::to_string(failing) + "Check").c_str());
        ASSERT_TRUE(store().flush());

        std::vector<int> expected = played;
        // Here the index counts from 0, as in the stored key, so no 1 is subtracted.
        expected[failing] = newGameFlags()[failing];
        EXPECT_EQ(restart().m_gameFlg, expected) << "failing entry " << failing;
    }
}

TEST_F(CSettingsTest, LanguageAndRoomKeepTheirValuesWhenTheirEntriesFail)
{
    CSettings& settings = *CSettings::sharedSettings();
    settings.m_language = 0;
    settings.m_currentRoomNo = 3;
    settings.Save();
    // Two ways to fail: the language loses its check, while the room, saved as 3, gets a check
    // made for 2.
    store().deleteValueForKey(hashed("m_languageCheck").c_str());
    store().setStringForKey(hashed("m_currentRoomNoCheck").c_str(), hashed("2"));
    ASSERT_TRUE(store().flush());

    // The saved language is 0 but this device yields 1, so a 1 after loading proves that the
    // damaged entry was not used. The room likewise returns to its starting 0.
    setLangJapanese(false);
    CSettings& loaded = restart();
    EXPECT_EQ(loaded.m_language, 1);
    EXPECT_EQ(loaded.m_currentRoomNo, 0);
}

TEST_F(CSettingsTest, ShareTextFillsTheStoreUrlWithoutPrintfFormatting)
{
    struct Case {
        char const* format;
        char const* url;
        char const* expected;
    };
    // The first %s becomes the URL and %% becomes a single percent sign; other sequences, a lone %
    // at the end and a second %s stay as text. The URL is inserted without being scanned, so its
    // own %s or %% survives.
    Case const cases[] = {
        { "Can you escape? %s #escape", "https://store/app?id=7", "Can you escape? https://store/app?id=7 #escape" },
        { "100%% free! %s", "U", "100% free! U" },
        { "%n%d%x %s %p", "U", "%n%d%x U %p" },
        { "%s and %s", "U", "U and %s" },
        { "no link", "U", "no link" },
        { "ends in %", "U", "ends in %" },
        { "get it: %s", "http://x/%s%n%%", "get it: http://x/%s%n%%" },
        { "", "U", "" },
    };
    CSettings& settings = *CSettings::sharedSettings();
    settings.m_language = 1;
    for (Case const& c : cases) {
        setString("TweetText2", 1, c.format);
        setAppURL(c.url);
        // The old text must be replaced, not appended to, even when the format is empty.
        std::string text = "previous";
        settings.GetTweetTextFormat(1, text);
        EXPECT_EQ(text, c.expected) << c.format;
    }
}

TEST_F(CSettingsTest, ShareTextKeyFollowsKindAndLanguage)
{
    setAppURL("U");
    setString("TweetText1", 0, "ja1 %s");
    setString("TweetText1", 1, "en1 %s");
    setString("TweetText2", 0, "ja2 %s");
    setString("TweetText2", 1, "en2 %s");
    struct Case {
        int language;
        int kind;
        char const* expected;
    };
    // Kind 0 selects TweetText1 and kind 1 TweetText2, each in the current language, so the four
    // rows cover every pairing.
    Case const cases[] = { { 0, 0, "ja1 U" }, { 0, 1, "ja2 U" }, { 1, 0, "en1 U" }, { 1, 1, "en2 U" } };
    CSettings& settings = *CSettings::sharedSettings();
    for (Case const& c : cases) {
        settings.m_language = c.language;
        std::string text;
        settings.GetTweetTextFormat(c.kind, text);
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(CSettingsTest, ScrambleTableIsAFixedPermutation)
{
    // These entries are pinned because stored values can only be read with the table that
    // scrambled them; changing it would make existing saves unreadable.
    unsigned char const* table = CSettings::sharedSettings()->GetEncryptDataArray();
    EXPECT_EQ(table[0], 0x31);
    EXPECT_EQ(table[1], 0x1B);
    EXPECT_EQ(table[128], 0x58);
    EXPECT_EQ(table[200], 0x53);
    EXPECT_EQ(table[255], 0x76);
    // Distinct bytes: a new index always rescrambles every entry.
    EXPECT_EQ(std::set<unsigned char>(table, table + 256).size(), 256u);
}

// Written once by this program; it must load the same for as long as saves exist in the field.
TEST_F(CSettingsTest, StoreFileWrittenByAnEarlierBuildLoads)
{
    // The file must be in place before the settings are first loaded, or a new store would be
    // started.
    std::filesystem::copy_file(STORAGE_TEST_DATA_DIR "/SavedProgress.xml", m_storePath);
    CSettings& settings = restart();
    EXPECT_FALSE(settings.settingSound);
    EXPECT_TRUE(settings.settingMusic);
    EXPECT_EQ(settings.timeAppInfoDownload, 1700000000);
    EXPECT_EQ(settings.timeAdRefreshTime, 45);
    EXPECT_FALSE(settings.enableIconAd);
    EXPECT_TRUE(settings.enablePopupAd);
    EXPECT_EQ(settings.waitPopupAdViewCount, 2);
    EXPECT_EQ(settings.getRank[2], -7);
    EXPECT_EQ(settings.m_language, 0);
    EXPECT_EQ(settings.m_currentRoomNo, 2);
    EXPECT_EQ(settings.m_item, (std::vector<int> { 2, 7, 13 }));
    // Starts from a new game's flags and changes just the five the file holds differently, so
    // every other flag is checked as well.
    std::vector<int> flags = newGameFlags();
    flags[GameFlag::LowerRightPosterItem - 1] = 2;
    flags[GameFlag::PanelCover - 1] = 4;
    flags[GameFlag::Tree2Position - 1] = 7;
    flags[GameFlag::GachaPrize - 1] = 2;
    flags[GameFlag::CodePanelRightDigit - 1] = 3;
    EXPECT_EQ(settings.m_gameFlg, flags);
}

TEST_F(CSettingsTest, StoreWrittenByAnotherProcessLoads)
{
    // Forks before this process has touched the settings, so the child creates its own and the
    // parent holds no copy of the changes.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which skips exit handlers and keeps it from running the
    // remaining tests a second time.
    if (child == 0) {
        // The first run of the game: start, play a little, turn the sound off, leave.
        CSettings& settings = *CSettings::sharedSettings();
        settings.Load();
        settings.settingSound = false;
        settings.m_currentRoomNo = 3;
        settings.AddItem(GameItem::Drawer1Key);
        settings.AddItem(GameItem::BankBoxFirstItem);
        settings.SetGameFlg(GameFlag::BankBoxFirstItem, 2);
        settings.SetGameFlg(GameFlag::Tree3Position, 5);
        settings.Save();
        ::_exit(0);
    }
    int status = 0;
    // Waiting ensures the child has finished saving before the file is read. A crash or a nonzero
    // exit stops the test here rather than showing up as wrong values.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // This process never saw those changes in memory: they can only come from the file.
    CSettings& settings = restart();
    EXPECT_FALSE(settings.settingSound);
    EXPECT_TRUE(settings.settingMusic);
    EXPECT_EQ(settings.m_currentRoomNo, 3);
    EXPECT_EQ(settings.m_item, (std::vector<int> { GameItem::Drawer1Key, GameItem::BankBoxFirstItem }));
    // The two flags set by the child are laid over a new game's table, so Tree1Position must still
    // hold its starting 1.
    std::vector<int> flags = newGameFlags();
    flags[GameFlag::BankBoxFirstItem - 1] = 2;
    flags[GameFlag::Tree3Position - 1] = 5;
    EXPECT_EQ(settings.m_gameFlg, flags);
}

}
