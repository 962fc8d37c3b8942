/*
 * Runs the launch screen and checks when and how its steps happen: splash, loading mark, effect
 * preload, fade and title. Most tests get the layer from run(), which puts a new launch scene on
 * the director, and then advance time; the orientation test only builds the scene and reads the
 * splash. Timings are counted in frames at 60 a second, so half a second is 30 frames.
 */
#include "app/AppFixture.h"

#include "app/LaunchLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "support/TestApplication.h"
#include "title/TitleLayer.h"

#include <gmock/gmock.h>

#include <memory>

using Kind = engine::RecordingAudioBackend::Kind;

namespace {

class LaunchLayerTest : public AppFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, so the engine and the recorders are in place when the
        // application is built.
        AppFixture::SetUp();
        m_application = std::make_unique<testing_support::TestApplication>();
    }

    LaunchLayer* run()
    {
        engine::Scene* scene = LaunchLayer::scene();
        m_launchScene = scene;
        // The layer is the scene's first child. Callers do not own the pointer, which is good only
        // while the launch scene lives.
        auto* layer = dynamic_cast<LaunchLayer*>(scene->getChildren().front());
        director().runWithScene(scene);
        return layer;
    }

    std::unique_ptr<testing_support::TestApplication> m_application;
    engine::Scene* m_launchScene { nullptr };
};

}

TEST_F(LaunchLayerTest, SplashAloneForHalfASecondThenTheMarkThenOneFadeToTheTitle)
{
    LaunchLayer* layer = run();
    EXPECT_EQ(layer->getColor(), (engine::Color3B { 255, 255, 255 }));
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    auto* splash = dynamic_cast<engine::Sprite*>(layer->getChildren().front());
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getPosition(), engine::Vec2(160, 240));

    int markFrame = -1;
    int preloadFrame = -1;
    std::vector<int> sceneChanges;
    engine::Scene* running = nullptr;
    // With the mark on frame 31, the fade starts on 33 and the title takes over on 63; the 27
    // frames left would reveal a further scene change.
    for (int frame = 1; frame <= 90; ++frame) {
        frames(1);
        // The test on `markFrame` comes first so that `layer` is not touched once the mark has
        // been seen: the launch scene is replaced later in this loop.
        if (markFrame < 0 && layer->getChildrenCount() == 2)
            markFrame = frame;
        if (preloadFrame < 0 && !m_audio->fileNames(Kind::PreloadEffect).empty())
            preloadFrame = frame;
        if (director().getRunningScene() != running) {
            running = director().getRunningScene();
            sceneChanges.push_back(frame);
        }
    }
    // The scene enters at the end of the first frame; the splash's half second is the next 30.
    EXPECT_EQ(markFrame, 31);
    // The mark gets a frame of its own before the preloading starts.
    EXPECT_EQ(preloadFrame, markFrame + 1);
    // The launch scene enters on the first frame; the fade starts two frames after the mark and
    // hands over to the title half a second later.
    ASSERT_EQ(sceneChanges.size(), 3u);
    EXPECT_EQ(sceneChanges[1], markFrame + 2);
    EXPECT_EQ(sceneChanges[2] - sceneChanges[1], 30);
    engine::Scene* title = director().getRunningScene();
    ASSERT_FALSE(title->getChildren().empty());
    EXPECT_NE(dynamic_cast<TitleLayer*>(title->getChildren().front()), nullptr);
}

TEST_F(LaunchLayerTest, TheLoadingMarkSitsAtTheBottomRightInSharpPixels)
{
    LaunchLayer* layer = run();
    // The mark is added on frame 31, so one frame fewer would find only the splash.
    frames(31);
    ASSERT_EQ(layer->getChildrenCount(), 2u);
    auto* mark = dynamic_cast<engine::Sprite*>(layer->getChildren().back());
    ASSERT_NE(mark, nullptr);
    // The anchor is the mark's top left corner, so the position below names that corner and not
    // the centre.
    EXPECT_EQ(mark->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(mark->getPosition(), engine::Vec2(238, 20));
    EXPECT_EQ(mark->getScale(), 2);
    // Nearest sampling keeps the pixels hard-edged when the mark is drawn at twice its size.
    EXPECT_EQ(mark->getTexture()->sampling(), engine::Sampling::Nearest);
}

TEST_F(LaunchLayerTest, PreloadsTheNineteenEffectsInOrder)
{
    run();
    // Goes past the splash's half second, after which the preloading is due.
    step(0.6f);
    std::vector<std::string> expected;
    // Numbers below 10 are padded to two digits, so the list runs from se00.ogg through se09.ogg
    // and se10.ogg to se18.ogg.
    for (int i = 0; i <= 18; ++i)
        expected.push_back((i < 10 ? "se0" : "se") + std::to_string(i) + ".ogg");
    EXPECT_EQ(m_audio->fileNames(Kind::PreloadEffect), expected);
}

TEST_F(LaunchLayerTest, TheSplashTurnsOnlyInLandscape)
{
    for (int orientation : { 0, 1 }) {
        SCOPED_TRACE(orientation);
        // Set before the scene is built, because the splash gets its rotation then; no frame is
        // run here.
        m_application->m_orientationMode = orientation;
        engine::Scene* scene = LaunchLayer::scene();
        auto* layer = static_cast<LaunchLayer*>(scene->getChildren().front());
        EXPECT_EQ(layer->getChildren().front()->getRotation(), orientation == 1 ? -90 : 0);
    }
}
