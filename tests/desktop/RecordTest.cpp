/*
 * Plays the game in a window with made-up mouse and window events while it is being recorded, then
 * plays the recording back headless and expects the same state and the same last picture. The two
 * runs share seed, language and offline mode through options but have separate data folders, so
 * progress from the first can't leak into the second. Events are pushed from the turn observer,
 * which also takes the state report at the last frame. A separate test feeds ScriptRecorder a very
 * long pause and reads its script back through parseScript.
 */
#include "DesktopApp.h"
#include "DesktopWindow.h"
#include "HeadlessScript.h"
#include "ScriptRecorder.h"

#include "engine/app/HostLoop.h"
#include "engine/render/Image.h"
#include "platform/GameHost.h"

#include <SDL.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class RecordTest : public ::testing::Test {
protected:
    // The variables have to be set before the app starts SDL. The last argument of setenv decides
    // about an existing value: video is overwritten, while an audio driver already chosen in the
    // environment is kept.
    void SetUp() override
    {
        // The window on SDL's display without a screen, asked for by name.
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string pattern = (fs::temp_directory_path() / "escape-record-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    desktop::CommandLine options(std::string const& data) const
    {
        desktop::CommandLine options;
        options.dataDir = (m_dir / data).string();
        options.assetsDir = ESCAPE_ASSET_DIR;
        options.language = 1;
        options.offline = true;
        options.seed = 12;
        return options;
    }

    static std::string read(fs::path const& path)
    {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    fs::path m_dir;
};

// A press of the mouse at a view point of the picture where the window shows it now.
void pushMouse(desktop::DesktopWindow& window, uint32_t type, float viewX, float viewY)
{
    // The fit is asked for at each call, so the point still lands right if the picture has moved
    // or changed size in the window.
    engine::PictureFit const fit = window.pictureFit();
    SDL_Event event {};
    event.type = type;
    // With a picture 640 wide at x 10 and an art width of 320, viewX 88 gives 10 + 176 = 186. The
    // product is a float, so nothing is cut off before the final conversion to int.
    int const x = fit.x + int(viewX * fit.width / desktop::kArtWidth);
    int const y = fit.y + int(viewY * fit.height / desktop::kArtHeight);
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
        // Marks the left button as held, which makes the motion a drag.
        event.motion.state = SDL_BUTTON_LMASK;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    // SDL copies the event into its queue, so the local variable may go out of scope.
    SDL_PushEvent(&event);
}

void pushWindowEvent(uint8_t what)
{
    SDL_Event event {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    SDL_PushEvent(&event);
}

TEST_F(RecordTest, AWindowRunPlayedBackHeadlessReachesTheSameFrameAndState)
{
    // Serves as the length of the run and as the frame at which the state is taken, so state and
    // screenshot can be compared with the end of the replay.
    constexpr uint64_t kFrames = 480;
    desktop::CommandLine window = options("window-data");
    window.recordPath = (m_dir / "recorded.txt").string();
    window.frames = int(kFrames);
    window.screenshotPath = (m_dir / "window.png").string();
    desktop::DesktopApp app(window);
    // The player's hand: new game, yes, a turn to the next wall by a press and release in one
    // turn of the loop, a drag, and a trip to the background and back.
    std::string windowState;
    uint64_t stage = 0;
    app.setTurnObserver([&](engine::HostLoop& loop, desktop::DesktopWindow& shown) {
        uint64_t const frame = loop.frameNumber();
        auto at = [&](uint64_t from) {
            // Comparing with >= lets a step run even if a turn skips its exact frame, and stage
            // keeps it from running twice. After the step at 190, stage is 190, so at(190) is
            // false from then on and at(230) waits for frame 230. The else-if chain below allows
            // one step a turn.
            if (frame < from || stage >= from)
                return false;
            stage = from;
            return true;
        };
        if (at(190)) {
            pushMouse(shown, SDL_MOUSEBUTTONDOWN, 88, 326);
            pushMouse(shown, SDL_MOUSEBUTTONUP, 88, 326);
        } else if (at(230)) {
            pushMouse(shown, SDL_MOUSEBUTTONDOWN, 104, 297);
            pushMouse(shown, SDL_MOUSEBUTTONUP, 104, 297);
        } else if (at(360)) {
            pushMouse(shown, SDL_MOUSEBUTTONDOWN, 290, 345);
            pushMouse(shown, SDL_MOUSEBUTTONUP, 290, 345);
        } else if (at(400)) {
            pushMouse(shown, SDL_MOUSEBUTTONDOWN, 100, 200);
            // Moves through x 110.5, 121, 131.5, 142 and 152.5 before the release at 160; they are
            // the source of the "move" lines looked for in the recording.
            for (int step = 1; step <= 5; ++step)
                pushMouse(shown, SDL_MOUSEMOTION, 100 + step * 10.5f, 200);
            pushMouse(shown, SDL_MOUSEBUTTONUP, 160, 200);
        } else if (at(430)) {
            // Both events come in one turn, so the recording must have "foreground" directly after
            // "background", with no frames between.
            pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
            pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        }
        // The empty check keeps the first report taken. If there is none yet, the string stays
        // empty and the next turn tries again.
        if (frame >= kFrames && windowState.empty())
            windowState = game_host::stateReport().value_or("");
    });
    ASSERT_EQ(app.run(), 0);
    ASSERT_FALSE(windowState.empty());

    std::string const recorded = read(window.recordPath);
    EXPECT_NE(recorded.find("# escape-room --seed 12 --lang en --offline"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("\nbackground\nforeground\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("\nmove "), std::string::npos) << recorded;

    // The two added lines run after the recorded ones, so state and screenshot are taken where the
    // recording ends.
    std::ofstream(m_dir / "replay.txt") << recorded << "state " << (m_dir / "replay.json").string() << "\nscreenshot "
                                        << (m_dir / "replay.png").string() << "\n";
    desktop::CommandLine replay = options("replay-data");
    replay.headless = true;
    replay.scriptPath = (m_dir / "replay.txt").string();
    ASSERT_EQ(desktop::DesktopApp(replay).run(), 0);

    nlohmann::json const played = nlohmann::json::parse(windowState);
    nlohmann::json const again = nlohmann::json::parse(read(m_dir / "replay.json"));
    // The run went somewhere: into the game, a wall turned.
    EXPECT_EQ(played["screen"], "GameMainLayer");
    EXPECT_EQ(played["wall"], 1);
    EXPECT_EQ(again, played);
    engine::Image const windowFrame = engine::loadPng(window.screenshotPath);
    engine::Image const replayFrame = engine::loadPng((m_dir / "replay.png").string());
    // Two empty pictures would compare equal below, so the window's must hold something.
    ASSERT_FALSE(windowFrame.empty());
    EXPECT_EQ(windowFrame.width, replayFrame.width);
    EXPECT_TRUE(windowFrame.pixels == replayFrame.pixels);
}

}

namespace {

// A game left alone for longer than one script line may run is recorded in lines that play back.
TEST(ScriptRecorderTest, ALongPauseIsRecordedInLinesAScriptMayHold)
{
    desktop::ScriptRecorder recorder("# a recording\n");
    // Two full lines and 5 frames more, so the recorder needs at least three lines for the pause.
    // The cast comes before the product, so it is computed in 64 bits.
    uint64_t const pause = 2 * uint64_t(desktop::kMaxFramesALine) + 5;
    recorder.back(pause);
    std::string const script = recorder.finish(pause + 3);
    desktop::ScriptResult const parsed = desktop::parseScript(script);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error << " on line " << parsed.errorLine << ":\n" << script;
    uint64_t framesBefore = 0;
    uint64_t framesAfter = 0;
    bool backSeen = false;
    // The pause may be split over several steps, so the frames are summed, on whichever side of
    // the back key they stand. Of the 3 frames from the key to the finish, the key uses 1 and 2
    // remain.
    for (desktop::ScriptStep const& step : parsed.steps) {
        if (step.kind == desktop::ScriptStep::Kind::Back)
            backSeen = true;
        else if (step.kind == desktop::ScriptStep::Kind::Frames)
            (backSeen ? framesAfter : framesBefore) += uint64_t(step.frames);
    }
    EXPECT_TRUE(backSeen);
    EXPECT_EQ(framesBefore, pause);
    // The back key runs a frame of its own.
    EXPECT_EQ(framesAfter, 2u);
}

}
