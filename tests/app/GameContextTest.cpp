#include "app/GameContext.h"

#include "app/AppDelegate.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "storage/CSettings.h"
#include "support/RecordingHost.h"
#include "title/TitleLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// What one game showed and asked for, from its start to its last frame.
struct Played {
    std::vector<engine::Image> frames;
    std::vector<std::string> hostCalls;
    std::vector<std::string> log;
    bool endedOnTheTitle { false };
    // Whether the first scene was still alive once the engine had gone.
    bool firstSceneOutlivedTheEngine { true };
};

// Starts the game's application on a new engine and a new game context in an empty data folder,
// as a phone does when its process outlives the activity, plays `frames` frames and throws
// everything away again.
Played playFromNothing(std::filesystem::path const& dataFolder, int frames)
{
    Played played;
    engine::WeakRef<engine::Scene> firstScene;
    {
        engine::Runtime runtime;
        GameContext game;
        engine::setLogSink([&](std::string const& line) { played.log.push_back(line); });
        testing_support::RecordingHost host;
        host.online = false;
        engine::FileUtils::shared().setResourceRoot(ESCAPE_ASSET_DIR);
        engine::FileUtils::shared().setWritablePath(dataFolder.string());
        engine::SoftwareRenderer renderer;
        engine::Director& director = engine::Director::shared();
        director.setFrameSize({ 640, 960 });
        director.setRenderer(&renderer);

        AppDelegate application;
        application.setRandomSeed(7);
        application.initSurfaceAttributes();
        EXPECT_TRUE(application.applicationDidFinishLaunching());
        for (int frame = 1; frame <= frames; ++frame) {
            director.step(1.0f / 60);
            if (frame == 1)
                firstScene = engine::WeakRef<engine::Scene>(director.getRunningScene());
            if (frame == 1 || frame == frames)
                played.frames.push_back(renderer.framebuffer());
        }
        engine::Scene* last = director.getRunningScene();
        played.endedOnTheTitle = last && !last->getChildren().empty()
            && dynamic_cast<TitleLayer*>(last->getChildren().front()) != nullptr;
        played.hostCalls = host.methods();
        director.setRenderer(nullptr);
    }
    played.firstSceneOutlivedTheEngine = firstScene.get() != nullptr;
    return played;
}

}

TEST(GameContext, ASecondGameInTheSameProcessStartsFromNothingAndPlaysAsTheFirst)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("escape-relaunch-" + std::to_string(std::random_device {}()));
    // Through the launch screen and the fade to the title.
    constexpr int kFrames = 150;
    Played first = playFromNothing(folder / "first", kFrames);
    Played second = playFromNothing(folder / "second", kFrames);
    std::error_code error;
    std::filesystem::remove_all(folder, error);

    for (Played const* game : { &first, &second }) {
        EXPECT_TRUE(game->endedOnTheTitle);
        EXPECT_FALSE(game->firstSceneOutlivedTheEngine);
        ASSERT_EQ(game->frames.size(), 2u);
        EXPECT_FALSE(game->frames.back().empty());
    }
    EXPECT_EQ(second.log, first.log);
    EXPECT_EQ(second.hostCalls, first.hostCalls);
    EXPECT_TRUE(second.frames[0].pixels == first.frames[0].pixels) << "the launch screen";
    EXPECT_TRUE(second.frames[1].pixels == first.frames[1].pixels) << "the title";
}

TEST(GameContextDeathTest, TheGamesStateAskedForWithNoContextStopsTheProcessWithAMessage)
{
    engine::Runtime runtime;
    EXPECT_DEATH(CSettings::sharedSettings(), "no game context alive");
}
