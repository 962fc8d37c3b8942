/*
 * Checks that each settings field survives a save and a restart, and what loading does when the
 * store has been altered. Values are stored scrambled under hashed keys, each with a separate
 * check entry, and the stored keyCode says which scramble byte was used. The Fields table supplies
 * key, values and accessors, so one loop can cover a whole save. Tests change the live settings,
 * save, sometimes edit the store and flush it, then call restart() to load from the file.
 */
#include "StorageFixture.h"

#include "engine/base/Random.h"
#include "engine/services/FileUtils.h"

#include <fstream>
#include <map>

namespace {

// One stored entry: its logical key, the value a fresh installation stores, and a changed value
// with the field it lives in.
struct Field {
    // The accessors are plain function pointers, which works because the lambdas in the macros
    // capture nothing.
    char const* key;
    int initial;
    int changed;
    void (*set)(CSettings&, int);
    int (*get)(CSettings&);
};

// Builds the key from the member name, so settingSound is looked up as "m_settingSound"; the
// changed value is the opposite of the initial one.
#define BOOL_FIELD(name, initial) \
    { "m_" #name, initial, !(initial), [](CSettings& s, int v) { s.name = v != 0; }, [](CSettings& s) { return s.name ? 1 : 0; } }
// Takes the key separately because array members differ from theirs: getRank[0] is stored as
// "m_getRank0".
#define INT_FIELD(key, member, initial, changed) \
    { key, initial, changed, [](CSettings& s, int v) { s.member = v; }, [](CSettings& s) { return s.member; } }

// Each changed value differs from its initial one, so an entry that falls back on loading is
// noticed. Negative numbers and both int limits are included; the lowest is written as a
// subtraction because 2147483648 does not fit an int. Flag indices here count from zero.
Field const Fields[] = {
    BOOL_FIELD(settingSound, 1),
    BOOL_FIELD(settingMusic, 1),
    INT_FIELD("m_timeAppInfoDownload", timeAppInfoDownload, 0, 1700000000),
    INT_FIELD("m_timeAdRefreshTime", timeAdRefreshTime, 30, 45),
    BOOL_FIELD(enableGameFeat, 1),
    BOOL_FIELD(enableIconAd, 1),
    BOOL_FIELD(enablePopupAd, 0),
    BOOL_FIELD(reserveSendAvatarInfoFirst, 0),
    INT_FIELD("m_playCount", playCount, 0, 12),
    INT_FIELD("m_worldRank", worldRank, 0, -2),
    INT_FIELD("m_worldRankBack", worldRankBack, 0, 2147483647),
    INT_FIELD("m_waitPopupAdViewCount", waitPopupAdViewCount, 6, 3),
    INT_FIELD("m_getRank0", getRank[0], 0, 10),
    INT_FIELD("m_getRank1", getRank[1], 0, 11),
    INT_FIELD("m_getRank2", getRank[2], 0, -12),
    INT_FIELD("m_getRank3", getRank[3], 0, 13),
    INT_FIELD("m_getRank4", getRank[4], 0, 14),
    INT_FIELD("m_getRank5", getRank[5], 0, -2147483647 - 1),
    INT_FIELD("m_language", m_language, 1, 0),
    INT_FIELD("m_currentRoomNo", m_currentRoomNo, 0, 3),
    INT_FIELD("m_gameFlg_0", m_gameFlg[0], 0, 1),
    INT_FIELD("m_gameFlg_15", m_gameFlg[15], 1, 7),
    INT_FIELD("m_gameFlg_17", m_gameFlg[17], 1, 0),
    INT_FIELD("m_gameFlg_26", m_gameFlg[26], 0, 2),
};

// Each entry reads back from the store, and the loaded field holds it, with the value of `column`.
void expectStored(CSettings& loaded, int Field::*column)
{
    for (Field const& field : Fields) {
        // No row uses -999, so a read that leaves the variable untouched fails the comparison.
        int value = -999;
        EXPECT_TRUE(loaded.ReadDataInt(&value, field.key)) << field.key;
        EXPECT_EQ(value, field.*column) << field.key;
        EXPECT_EQ(field.get(loaded), field.*column) << field.key;
    }
}

using CSettingsBaseTest = StorageFixture;

TEST_F(CSettingsBaseTest, FirstStartStoresEveryEntryWithItsInitialValue)
{
    ASSERT_FALSE(std::filesystem::exists(m_storePath));
    // Picks a seed whose draw yields index 40, making the otherwise random keyCode predictable.
    engine::seedRandom(seedDrawing(40));
    CSettings::sharedSettings()->Load();
    ASSERT_TRUE(std::filesystem::exists(m_storePath));
    EXPECT_EQ(storedKeyCode(), 40);

    // The next start loads instead of saving again: the index stays.
    engine::seedRandom(seedDrawing(41));
    CSettings& settings = restart();
    EXPECT_EQ(storedKeyCode(), 40);
    expectStored(settings, &Field::initial);
}

TEST_F(CSettingsBaseTest, EveryFieldIsStoredUnderItsOwnKey)
{
    CSettings& settings = *CSettings::sharedSettings();
    for (Field const& field : Fields)
        field.set(settings, field.changed);
    settings.Save();

    // All rows are saved together, so two fields with different values sharing one key would
    // overwrite each other and fail here.
    expectStored(restart(), &Field::changed);
}

TEST_F(CSettingsBaseTest, ResaveRescramblesEveryValueButKeepsEveryCheck)
{
    CSettings& settings = *CSettings::sharedSettings();
    for (Field const& field : Fields)
        field.set(settings, field.changed);
    saveWithIndex(settings, 10);
    // Holds the raw scrambled value first and the raw check second, by logical key.
    std::map<std::string, std::pair<std::string, std::string>> before;
    for (Field const& field : Fields)
        before[field.key] = { rawValue(field.key), rawCheck(field.key) };

    saveWithIndex(settings, 11);
    EXPECT_EQ(storedKeyCode(), 11);
    for (Field const& field : Fields) {
        // The value text depends on the scramble byte, while the check depends on the value alone.
        // That lets a load with the wrong byte be detected.
        EXPECT_NE(rawValue(field.key), before[field.key].first) << field.key;
        EXPECT_EQ(rawCheck(field.key), before[field.key].second) << field.key;
    }
    EXPECT_EQ(restart().timeAppInfoDownload, 1700000000);
}

TEST_F(CSettingsBaseTest, RemovedMusicCheckTurnsMusicBackOnAndKeepsTheRest)
{
    CSettings& settings = *CSettings::sharedSettings();
    settings.settingMusic = false;
    settings.settingSound = false;
    settings.playCount = 4;
    settings.Save();
    store().deleteValueForKey(hashed("m_settingMusicCheck").c_str());
    // restart() reads the file, so the edit must be flushed first.
    ASSERT_TRUE(store().flush());

    CSettings& loaded = restart();
    // Music was saved as off, but without its check the entry is rejected and the initial value,
    // on, applies. The neighbours are still accepted.
    EXPECT_TRUE(loaded.settingMusic);
    EXPECT_FALSE(loaded.settingSound);
    EXPECT_EQ(loaded.playCount, 4);
}

TEST_F(CSettingsBaseTest, KeyCodeEditedOutsideTheProgramStaysInsideTheTable)
{
    struct Case {
        int keyCode;
        bool valuesSurvive;
    };
    // The save below uses index 5: 5 + 256 k shares its byte, the others do not.
    Case const cases[] = { { 5 + 256, true }, { 5 + 256 * 4096, true }, { 2147483647, false }, { 300, false } };
    // Only the low byte of keyCode selects the scramble byte: 261 gives 5 again, whereas 300 gives
    // 44 and 2147483647 gives 255. With a wrong byte the checks fail and the initial values
    // return.
    for (Case const& c : cases) {
        relaunch();
        CSettings& settings = *CSettings::sharedSettings();
        // Both values differ from their initial ones, so surviving and falling back can be told
        // apart.
        settings.settingSound = false;
        settings.SetGameFlg(1, 1);
        saveWithIndex(settings, 5);
        store().setIntegerForKey(hashed("keyCode").c_str(), c.keyCode);
        ASSERT_TRUE(store().flush());

        CSettings& loaded = restart();
        EXPECT_EQ(loaded.settingSound, !c.valuesSurvive) << c.keyCode;
        EXPECT_EQ(loaded.GetGameFlg(1), c.valuesSurvive ? 1 : 0) << c.keyCode;
        // Rejected entries must not shrink the flag table; it keeps all 27 places.
        EXPECT_EQ(loaded.m_gameFlg.size(), 27u);
    }
}

TEST_F(CSettingsBaseTest, NegativeKeyCodeCountsAsFirstStart)
{
    CSettings& settings = *CSettings::sharedSettings();
    settings.settingSound = false;
    settings.Save();
    // The low byte of -5 would be a usable index, so the sign has to be tested before the number
    // is reduced to a byte.
    store().setIntegerForKey(hashed("keyCode").c_str(), -5);
    ASSERT_TRUE(store().flush());

    engine::seedRandom(seedDrawing(77));
    CSettings& loaded = restart();
    EXPECT_TRUE(loaded.settingSound);
    // Index 77 shows that the start saved anew instead of loading.
    EXPECT_EQ(storedKeyCode(), 77);
}

}
