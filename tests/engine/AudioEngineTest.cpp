/*
 * Drives the shared AudioEngine with a backend that records calls, and checks which calls reach
 * it, in what order and with which arguments and resolved paths. It also checks the engine's own
 * answer to whether music is playing, through play, pause, resume and stop and through game time
 * passed in with advance(). The fixture sets a new recording backend for each test and points the
 * shared FileUtils at the temporary folder, where writeAsset() puts files for names to resolve to.
 */
#include "support/HeadlessFixture.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/OggLength.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/services/FileUtils.h"

#include <fstream>

using namespace engine;
using Kind = RecordingAudioBackend::Kind;

namespace {

class AudioEngineTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        FileUtils::shared().setResourceRoot(tempDir().string());
        AudioEngine::shared().setBackend(m_backend);
    }

    // Returns the full path, which the tests compare with the path the backend was given. The
    // content is just a word, not Ogg data, and the test of tune lengths relies on that.
    std::string writeAsset(std::string const& relativePath)
    {
        std::filesystem::path path = tempDir() / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "sound";
        return path.string();
    }

    AudioEngine& audio() { return AudioEngine::shared(); }
    // Held by the test as well as by the engine, so the record can still be read after the engine
    // has been given another backend or none.
    std::shared_ptr<RecordingAudioBackend> m_backend = std::make_shared<RecordingAudioBackend>();
};

}

TEST_F(AudioEngineTest, CallsReachTheBackendInOrderWithTheirArguments)
{
    std::string const effect = writeAsset("se06.ogg");
    std::string const music = writeAsset("bgm_ending.ogg");

    audio().preloadEffect("se06.ogg");
    unsigned first = audio().playEffect("se06.ogg", true, 1.5f, -0.25f, 0.5f);
    unsigned second = audio().playEffect("se06.ogg");
    audio().stopAllEffects();
    audio().playBackgroundMusic("bgm_ending.ogg", true);
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    audio().stopBackgroundMusic();
    // The music is already stopped, yet this call must reach the backend too, as the ninth: it is
    // the one that asks for the data to be released.
    audio().stopBackgroundMusic(true);

    // Effect ids count up from 1, which leaves 0 to mean that nothing was started.
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    auto const& calls = m_backend->calls;
    // An assertion, because the checks below index up to calls[8].
    ASSERT_EQ(calls.size(), 9u);
    std::vector<Kind> kinds;
    for (auto const& call : calls)
        kinds.push_back(call.kind);
    EXPECT_EQ(kinds,
        (std::vector<Kind> { Kind::PreloadEffect, Kind::PlayEffect, Kind::PlayEffect, Kind::StopAllEffects,
            Kind::PlayBackgroundMusic, Kind::PauseBackgroundMusic, Kind::ResumeBackgroundMusic,
            Kind::StopBackgroundMusic, Kind::StopBackgroundMusic }));

    EXPECT_EQ(calls[0].path, effect);
    EXPECT_EQ(calls[1].path, effect);
    EXPECT_TRUE(calls[1].loop);
    EXPECT_FLOAT_EQ(calls[1].pitch, 1.5f);
    EXPECT_FLOAT_EQ(calls[1].pan, -0.25f);
    EXPECT_FLOAT_EQ(calls[1].gain, 0.5f);
    EXPECT_EQ(calls[1].id, first);
    // The defaults a caller gets when it passes only a name.
    EXPECT_FALSE(calls[2].loop);
    EXPECT_FLOAT_EQ(calls[2].pitch, 1);
    EXPECT_FLOAT_EQ(calls[2].pan, 0);
    EXPECT_FLOAT_EQ(calls[2].gain, 1);
    EXPECT_EQ(calls[4].path, music);
    EXPECT_TRUE(calls[4].loop);
    EXPECT_FALSE(calls[7].releaseData);
    EXPECT_TRUE(calls[8].releaseData);
}

TEST_F(AudioEngineTest, FileNamesResolveThroughTheSearchPaths)
{
    std::string const hd = writeAsset("hd/se01.ogg");
    std::string const plain = writeAsset("se02.ogg");
    // A second se01.ogg in the root. The search path must win over it, while se02.ogg, which is
    // only in the root, must still be found.
    writeAsset("se01.ogg");
    FileUtils::shared().setSearchPaths({ "hd" });

    audio().playEffect("se01.ogg");
    audio().playEffect("se02.ogg");
    // Not found anywhere: the backend gets the name as asked, and fails softly on its own.
    audio().playEffect("se99.ogg");

    ASSERT_EQ(m_backend->calls.size(), 3u);
    EXPECT_EQ(m_backend->calls[0].path, hd);
    EXPECT_EQ(m_backend->calls[1].path, plain);
    EXPECT_EQ(m_backend->calls[2].path, "se99.ogg");
    // fileNames() gives the names without their folders, so the first is se01.ogg although its
    // path leads into hd.
    EXPECT_EQ(m_backend->fileNames(Kind::PlayEffect), (std::vector<std::string> { "se01.ogg", "se02.ogg", "se99.ogg" }));
}

TEST_F(AudioEngineTest, WithoutABackendNothingPlays)
{
    audio().setBackend(nullptr);
    audio().preloadEffect("se00.ogg");
    // 0 is the id of no effect, as real ids start at 1.
    EXPECT_EQ(audio().playEffect("se00.ogg"), 0u);
    audio().playBackgroundMusic("bgm_ending.ogg", true);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    audio().stopBackgroundMusic(true);
    audio().stopAllEffects();
    // The backend that was replaced must hear nothing of the calls made after it was taken away.
    EXPECT_TRUE(m_backend->calls.empty());
}

TEST_F(AudioEngineTest, OnlyPausedMusicResumes)
{
    // The steps run in order on one engine, and each starts from the state the one before left.
    // The tune's file is not written to the temporary folder, so its name resolves to nothing
    // there; the engine is still expected to count it as playing.
    struct Step {
        void (*action)(AudioEngine&);
        bool playing;
    };
    Step const steps[] = {
        { [](AudioEngine&) {}, false },
        { [](AudioEngine& a) { a.resumeBackgroundMusic(); }, false },
        { [](AudioEngine& a) { a.playBackgroundMusic("bgm_ending.ogg", true); }, true },
        { [](AudioEngine& a) { a.pauseBackgroundMusic(); }, false },
        { [](AudioEngine& a) { a.resumeBackgroundMusic(); }, true },
        { [](AudioEngine& a) { a.stopBackgroundMusic(false); }, false },
        { [](AudioEngine& a) { a.resumeBackgroundMusic(); }, false },
        { [](AudioEngine& a) { a.playBackgroundMusic("bgm_ending.ogg", false); }, true },
        { [](AudioEngine& a) { a.stopBackgroundMusic(true); }, false },
        { [](AudioEngine& a) { a.pauseBackgroundMusic(); }, false },
        { [](AudioEngine& a) { a.resumeBackgroundMusic(); }, false },
    };
    int index = 0;
    for (Step const& step : steps) {
        // Names the failing step by its place in the table, counted from 0.
        SCOPED_TRACE(index++);
        step.action(audio());
        EXPECT_EQ(audio().isBackgroundMusicPlaying(), step.playing);
    }
}

TEST_F(AudioEngineTest, ATuneThatDoesNotLoopStopsOnceTheGamesTimeRanThroughIt)
{
    // The real assets are needed here, because the length is read from the music file itself.
    FileUtils::shared().setResourceRoot(ESCAPE_ASSET_DIR);
    std::optional<double> length = oggVorbisFileSeconds(std::string(ESCAPE_ASSET_DIR) + "/bgm_ending.ogg");
    ASSERT_TRUE(length);
    double const frame = 1.0 / 60;
    auto playFor = [&](double seconds) {
        // The half frame keeps rounding in the running sum from adding or dropping a frame. For 1
        // second, 59 frames give 0.983 + 0.008, still below 1, so a 60th is played; after it the
        // sum is past 1 and the loop ends.
        for (double played = 0; played + frame / 2 < seconds; played += frame)
            audio().advance(frame);
    };

    audio().playBackgroundMusic("bgm_ending.ogg", false);
    playFor(*length - 0.1);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // Time paused does not count.
    audio().pauseBackgroundMusic();
    // Longer than the 0.1 seconds the tune has left, so if paused time counted, the tune would be
    // over at the next check.
    playFor(1);
    audio().resumeBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // 0.1 seconds were left, so this goes 0.1 seconds past the end.
    playFor(0.2);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // Played out, it does not come back with a resume.
    audio().resumeBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    // Looping, or with a length that cannot be read, a tune plays until it is stopped.
    audio().playBackgroundMusic("bgm_ending.ogg", true);
    playFor(*length * 3);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // The resource root is now the asset folder, so the file is passed by its full path. It holds
    // no Ogg data, hence no length to stop at.
    audio().playBackgroundMusic(writeAsset("not-ogg.ogg"), false);
    playFor(60);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}
