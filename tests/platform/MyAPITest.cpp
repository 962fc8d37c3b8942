/*
 * Checks the work MyAPI does itself around its host calls: sound switches, hit testing, file
 * digests and writes, the language test and the ad forwarders. Asynchronous effects go to the
 * recording host and the other sounds to the recording audio backend, so sound tests read two
 * separate call lists. Settings, audio engine and ad manager are shared objects, which the tests
 * set up before each use. The last test runs without the fixture, to see what happens when there
 * is no game or no engine at all.
 */
#include "platform/MyAPI.h"

#include "engine/app/Runtime.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "promo/AdMediationManager.h"
#include "engine/scene/Node.h"
#include "platform/GameHost.h"
#include "support/GameFixture.h"
#include "support/RecordingHost.h"
#include "support/TestApplication.h"

#include <gmock/gmock.h>

#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using engine::RecordingAudioBackend;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::describe;

namespace {

class MyAPITest : public testing_support::GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The fixture keeps its own pointer to the backend, so a test can read the recorded calls
        // after MyAPI has played through the engine.
        engine::AudioEngine::shared().setBackend(m_audio);
        // Made now, so its language lookup is not counted among a test's host calls.
        CSettings::sharedSettings();
        m_host.calls.clear();
    }

    // Reads raw bytes, line ends and blanks included. A file that cannot be opened gives "" just
    // as an empty one does, so a test that expects "" needs another check that the file is there.
    std::string readFile(std::filesystem::path const& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

    testing_support::RecordingHost m_host;
    testing_support::TestApplication m_application;
    std::shared_ptr<RecordingAudioBackend> m_audio = std::make_shared<RecordingAudioBackend>();
};

}

// The sound switch governs both ways of playing an effect and the music switch only the tune.
// Stopping has to work with music switched off, or a tune already playing could not be silenced.
TEST_F(MyAPITest, SoundSwitchesGateEffectsAndMusicButNeverStopOrPreload)
{
    struct Case {
        bool sound;
        bool music;
    };
    for (Case c : { Case { true, true }, Case { false, true }, Case { true, false }, Case { false, false } }) {
        SCOPED_TRACE(testing::Message() << "sound " << c.sound << " music " << c.music);
        m_host.calls.clear();
        m_audio->calls.clear();
        CSettings::sharedSettings()->settingSound = c.sound;
        CSettings::sharedSettings()->settingMusic = c.music;

        MyAPI::PlayEffectAsync("se03", true);
        // Unlike the asynchronous call, this one goes to the audio backend and returns an id; 0
        // means that nothing was played.
        unsigned id = MyAPI::PlayEffect("se04", false);
        MyAPI::PlayBackgroundMusic("bgm_ending", true);
        MyAPI::StopBackgroundMusic();
        MyAPI::PreloadEffect("se05");

        auto async = m_host.callsTo("PlayEffectAsync");
        if (c.sound) {
            ASSERT_EQ(async.size(), 1u);
            EXPECT_THAT(describe(async[0].arguments), ElementsAre("1", "se03.ogg"));
            EXPECT_NE(id, 0u);
        } else {
            EXPECT_THAT(async, IsEmpty());
            EXPECT_EQ(id, 0u);
        }
        using Kind = RecordingAudioBackend::Kind;
        // Only se04 may be listed: se03 went to the host, and finding it here would mean that it
        // was played twice. The callers give bare names, and .ogg is added before either recorder
        // sees them.
        EXPECT_EQ(m_audio->fileNames(Kind::PlayEffect), c.sound ? std::vector<std::string> { "se04.ogg" } : std::vector<std::string> {});
        EXPECT_EQ(m_audio->fileNames(Kind::PlayBackgroundMusic),
            c.music ? std::vector<std::string> { "bgm_ending.ogg" } : std::vector<std::string> {});
        EXPECT_EQ(m_audio->fileNames(Kind::PreloadEffect), std::vector<std::string> { "se05.ogg" });
        // The list has one entry for each call of its kind, so its size counts the stops even
        // though a stop names no file.
        ASSERT_EQ(m_audio->fileNames(Kind::StopBackgroundMusic).size(), 1u);
    }
}

// Relies on both sound switches being on after SetUp; with either one off, fewer than three calls
// would be recorded.
TEST_F(MyAPITest, PlayedSoundsCarryTheirLoopFlagAndNeutralPitchPanGain)
{
    MyAPI::PlayEffect("se06", true);
    MyAPI::PlayBackgroundMusic("bgm_ending", false);
    MyAPI::StopBackgroundMusic();
    // The calls are read by position below: the effect, then the tune, then the stop.
    ASSERT_EQ(m_audio->calls.size(), 3u);
    auto const& effect = m_audio->calls[0];
    EXPECT_TRUE(effect.loop);
    EXPECT_EQ(effect.pitch, 1.0f);
    EXPECT_EQ(effect.pan, 0.0f);
    EXPECT_EQ(effect.gain, 1.0f);
    EXPECT_FALSE(m_audio->calls[1].loop);
    // Stopping keeps the tune loaded.
    EXPECT_FALSE(m_audio->calls[2].releaseData);
}

// An empty name has to be caught before the ending is added, or it would turn into a request for a
// file called ".ogg".
TEST_F(MyAPITest, MusicWithoutANameIsIgnored)
{
    MyAPI::PlayBackgroundMusic("", true);
    MyAPI::PlayBackgroundMusic(nullptr, true);
    MyAPI::PlayEffectAsync(nullptr, false);
    EXPECT_THAT(m_audio->calls, IsEmpty());
    EXPECT_THAT(m_host.calls, IsEmpty());
}

TEST_F(MyAPITest, HitTestCountsEveryEdgeAndWidensByTheMargin)
{
    // With its anchor in the middle, this box runs from 90 to 110 across and from 45 to 55 up.
    engine::Node* centred = engine::Node::create();
    centred->setAnchorPoint({ 0.5f, 0.5f });
    centred->setContentSize({ 20, 10 });
    centred->setPosition({ 100, 50 });
    // Here the position is the lower left corner, so the same size covers 100 to 120 and 50 to 60.
    engine::Node* corner = engine::Node::create();
    corner->setAnchorPoint({ 0, 0 });
    corner->setContentSize({ 20, 10 });
    corner->setPosition({ 100, 50 });
    // Scaling doubles the size to 40 by 20 around the same centre, giving 80 to 120 and 40 to 60.
    // A test against the unscaled content size would miss the outer points.
    engine::Node* doubled = engine::Node::create();
    doubled->setAnchorPoint({ 0.5f, 0.5f });
    doubled->setContentSize({ 20, 10 });
    doubled->setScale(2);
    doubled->setPosition({ 100, 50 });

    // A margin's origin is added to the box's lower left corner and its size to the box's width
    // and height. For the centred box, "around" gives 80 to 120 by 35 to 65. With "below" the
    // bottom moves from 45 to 37 and the height grows from 10 to 18, so the top stays at 55.
    engine::Rect const none;
    engine::Rect const around(-10, -10, 20, 20);
    engine::Rect const below(0, -8, 0, 8);
    struct Case {
        engine::Node const* sprite;
        engine::Rect margin;
        engine::Vec2 point;
        bool hit;
    };
    // Points on an edge or a corner count as hits, and 0.1 beyond is a miss. A null sprite is a
    // miss wherever the point lies.
    Case const cases[] = {
        { centred, none, { 90, 45 }, true },
        { centred, none, { 110, 55 }, true },
        { centred, none, { 110, 45 }, true },
        { centred, none, { 90, 55 }, true },
        { centred, none, { 89.9f, 50 }, false },
        { centred, none, { 110.1f, 50 }, false },
        { centred, none, { 100, 44.9f }, false },
        { centred, none, { 100, 55.1f }, false },
        { centred, around, { 80, 35 }, true },
        { centred, around, { 120, 65 }, true },
        { centred, around, { 79.9f, 50 }, false },
        { centred, around, { 100, 65.1f }, false },
        { centred, below, { 100, 37 }, true },
        { centred, below, { 100, 36.9f }, false },
        { centred, below, { 100, 55 }, true },
        { centred, below, { 100, 55.1f }, false },
        { corner, none, { 100, 50 }, true },
        { corner, none, { 120, 60 }, true },
        { corner, none, { 99.9f, 50 }, false },
        { doubled, none, { 80, 40 }, true },
        { doubled, none, { 120, 60 }, true },
        { doubled, none, { 120.1f, 60 }, false },
        { nullptr, around, { 100, 50 }, false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "point " << c.point.x << "," << c.point.y);
        EXPECT_EQ(MyAPI::IsHit(c.sprite, c.point, c.margin), c.hit);
        // Picks out the rows with the empty margin: "around" has a width and "below" has an origin
        // of -8. For these, leaving the margin out must give the same answer.
        if (c.margin.size.width == 0 && c.margin.origin.y == 0) {
            EXPECT_EQ(MyAPI::IsHit(c.sprite, c.point), c.hit);
        }
    }
}

TEST_F(MyAPITest, FileDigestIsUpperCaseHexAndAMissingFileLeavesTheOutput)
{
    struct Case {
        char const* content;
        char const* digest;
    };
    // Digests from the MD5 standard's own test suite.
    Case const cases[] = {
        { "", "D41D8CD98F00B204E9800998ECF8427E" },
        { "abc", "900150983CD24FB0D6963F7D28E17F72" },
        { "message digest", "F96B697D7CB7938D525A2F31AAF161D0" },
    };
    for (Case const& c : cases) {
        std::filesystem::path path = tempDir() / "digest.bin";
        // The unnamed stream closes at the end of this statement, so the content is on disk before
        // the digest is taken. Opening it also empties what the previous row wrote.
        std::ofstream(path, std::ios::binary) << c.content;
        std::string out = "previous";
        MyAPI::GetMD5String(path.c_str(), out);
        EXPECT_EQ(out, c.digest);
    }
    // An empty file has a digest of its own, the first row above, so a missing file must not be
    // reported as one: the output keeps its old value.
    std::string out = "previous";
    MyAPI::GetMD5String((tempDir() / "missing.png").c_str(), out);
    EXPECT_EQ(out, "previous");
}

TEST_F(MyAPITest, FilesExistOnlyWhenTheyCanBeOpened)
{
    std::filesystem::path path = tempDir() / "here.txt";
    std::ofstream(path) << "x";
    EXPECT_TRUE(MyAPI::IsFileExist(path.c_str()));
    EXPECT_FALSE(MyAPI::IsFileExist((tempDir() / "gone.txt").c_str()));
    EXPECT_FALSE(MyAPI::IsFileExist(nullptr));

    // A FIFO in a file's place answers at once instead of waiting for a writer (the alarm ends a hang).
    std::filesystem::path fifo = tempDir() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::alarm(20);
    // Opening a FIFO for reading normally sleeps until some process opens the other end for
    // writing, and here none does.
    EXPECT_TRUE(MyAPI::IsFileExist(fifo.c_str()));
    ::alarm(0);
}

TEST_F(MyAPITest, WriteFileCreatesOneDirectoryLevelAndReplacesTheFile)
{
    std::filesystem::path directory = tempDir() / "caches";
    std::string first = "first version";
    ASSERT_TRUE(MyAPI::WriteFile(directory.c_str(), "ad.plist", first.data(), first.size()));
    EXPECT_EQ(readFile(directory / "ad.plist"), first);

    // One byte replaces thirteen, so any rest of the old content would show up in the comparison.
    std::string second = "2";
    ASSERT_TRUE(MyAPI::WriteFile(directory.c_str(), "ad.plist", second.data(), second.size()));
    EXPECT_EQ(readFile(directory / "ad.plist"), second);
    // Null data is allowed when the size is 0, and still produces a file.
    EXPECT_TRUE(MyAPI::WriteFile(directory.c_str(), "empty.bin", nullptr, 0));
    EXPECT_EQ(readFile(directory / "empty.bin"), "");
    // Only the written files: no side file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), std::filesystem::directory_iterator()), 2);

    // Two missing levels are not created.
    std::filesystem::path deep = tempDir() / "a" / "b";
    // The parent folder is missing as well, so the last folder cannot be made and the write
    // reports failure.
    EXPECT_FALSE(MyAPI::WriteFile(deep.c_str(), "x.txt", first.data(), first.size()));
    EXPECT_FALSE(std::filesystem::exists(deep));
}

TEST_F(MyAPITest, AShortWriteFailsAndKeepsThePreviousFile)
{
    std::filesystem::path directory = tempDir() / "caches";
    std::string good = "good cached file";
    ASSERT_TRUE(MyAPI::WriteFile(directory.c_str(), "icon.png", good.data(), good.size()));

    // A file size limit makes the disk refuse the rest of the new content part-way.
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write call fails instead and WriteFile can report it.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays, so an ordinary user may raise the soft
    // limit again afterwards.
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string longer(64, 'n');
    // The result is kept and checked only after the limit is lifted, because the limit holds for
    // every file this process writes, a redirected test log included.
    bool written = MyAPI::WriteFile(directory.c_str(), "icon.png", longer.data(), longer.size());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    // Only 8 of the 64 new bytes could be written, yet the old 16 are all still there: the new
    // content must not go straight over the old file.
    EXPECT_EQ(readFile(directory / "icon.png"), good);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), std::filesystem::directory_iterator()), 1);
}

TEST_F(MyAPITest, LanguageIsJapaneseOnlyForANonEmptyCodeWorthZero)
{
    struct Case {
        char const* answer; // null: the host has no text for the key
        bool japanese;
    };
    // The code is judged by its value as a number: "00" is worth 0, and so is "ja", which has no
    // digits. An empty text is worth nothing and is turned down first. The last row is too large
    // for 64 bits and must not end up as 0.
    Case const cases[] = {
        { nullptr, false },
        { "", false },
        { "0", true },
        { "1", false },
        { "00", true },
        { "01", false },
        { "12", false },
        { "ja", true },
        { "99999999999999999999", false },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "<null>");
        m_host.localized.clear();
        m_host.calls.clear();
        if (c.answer)
            m_host.localized["langCode"] = c.answer;
        EXPECT_EQ(MyAPI::IsLangJapanese(), c.japanese);
        // One lookup for each question: the answer is not remembered, so a changed host text
        // counts at once.
        ASSERT_EQ(m_host.calls.size(), 1u);
        EXPECT_THAT(describe(m_host.calls[0].arguments), ElementsAre("langCode", "-1"));
    }
}

TEST_F(MyAPITest, AdForwardersReachTheManagerOnlyWhileOnline)
{
    AdMediationManager* manager = AdMediationManager::sharedAdMediationManager();
    std::vector<int> savedTypes = manager->m_popupTypes;
    // With a single entry in the table, the random choice can only be 7.
    manager->m_popupTypes = { 7 };
    struct Case {
        bool online;
        bool connectionMethodMissing;
        bool reaches;
    };
    // The last row is offline by its field, but the method that would say so is missing, which
    // counts as online.
    for (Case c : { Case { true, false, true }, Case { false, false, false }, Case { false, true, true } }) {
        SCOPED_TRACE(testing::Message() << "online " << c.online << " missing " << c.connectionMethodMissing);
        testing_support::RecordingHost host;
        host.online = c.online;
        if (c.connectionMethodMissing)
            host.remove("IsInternetConnection");
        int before = manager->m_currentAd;
        MyAPI::RotateAd();
        MyAPI::RotateAdRandom();
        // Each of the two rotations moves the counter by one. The difference is compared because
        // the manager keeps its count from row to row.
        EXPECT_EQ(manager->m_currentAd - before, c.reaches ? 2 : 0);
        EXPECT_EQ(MyAPI::GetRandomPopupAdType(), c.reaches ? 7 : -1);
    }
    manager->m_popupTypes = savedTypes;
}

// The host may call in before the game is made or after it went (its banner timer, an effect it
// plays, its quit): nothing happens then, and nothing stops.
TEST(MyAPIWithoutAGame, TheHostsCallsDoNothing)
{
    {
        // There is an engine and a host in this block but no game. Both are gone when it ends, so
        // the two calls after it run with neither.
        engine::Runtime runtime;
        testing_support::RecordingHost host;
        auto audio = std::make_shared<RecordingAudioBackend>();
        engine::AudioEngine::shared().setBackend(audio);
        MyAPI::RotateAd();
        MyAPI::PlayEffectAsync("se01", false);
        EXPECT_EQ(MyAPI::PlayEffect("se01", false), 0u);
        EXPECT_THAT(host.methods(), IsEmpty());
        EXPECT_THAT(audio->calls, IsEmpty());
    }
    MyAPI::RotateAd();
    // Nothing is compared after this; the test passes if both calls return.
    game_host::exitGame();
}
