/*
 * Drives the shared director frame by frame without a window and checks view port and coordinate
 * conversion, input delivery, scene changes, scheduling, stopping and drawing. Most tests put a
 * ProbeLayer in a scene, hand the scene to the director, queue input and then advance with
 * frames(n). Queued input is delivered during a following frame, so the log is compared after at
 * least one more frame. Nodes are autoreleased and then owned by their scene; tests that look at a
 * node after its scene may have been let go hold a Ref to it.
 */
#include "support/HeadlessFixture.h"
#include "support/ProbeLayer.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using testing_support::ProbeLayer;

// Leaves its scene (its only owner) from inside its input handler, then still uses its own members,
// as a dialog closing itself on the back key does.
class SelfRemovingLayer : public Layer {
public:
    // The creator's reference goes to the autorelease pool, so the layer needs a parent before the
    // pool is drained. m_log is set before any input can arrive, because leave uses it without a
    // null check.
    static SelfRemovingLayer* create(std::vector<std::string>* log)
    {
        auto* layer = new SelfRemovingLayer();
        layer->init();
        layer->m_log = log;
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        layer->autorelease();
        return layer;
    }

    void ccTouchesBegan(TouchList const&) override { leave("touch"); }
    void keyReleased(int) override { leave("key"); }

private:
    void leave(char const* what)
    {
        removeFromParent();
        // Both members are read after removeFromParent has dropped the scene's reference. This
        // works only while the code that called the handler keeps a reference of its own until the
        // handler returns.
        m_log->push_back(m_name + " left on " + what);
    }

    std::vector<std::string>* m_log { nullptr };
    std::string m_name { "dialog" };
};

class DirectorTest : public testing_support::HeadlessFixture {
protected:
    // Scheduling tick here lets tests use layer->ticks as a count of the updates the layer
    // received. The returned scene is autoreleased, so it has to be given to the director or to a
    // Ref.
    Scene* sceneWith(ProbeLayer* layer)
    {
        Scene* scene = Scene::create();
        scene->addChild(layer);
        layer->schedule(&ProbeLayer::tick);
        return scene;
    }

    // Shared by all layers of a test, so it also shows the order in which different layers were
    // called.
    std::vector<std::string> m_log;
};

TEST_F(DirectorTest, ShowAllLetterboxesAndConvertsViewPoints)
{
    struct Case {
        Size frame;
        Rect viewPort;
    };
    // ShowAll scales by the smaller of the two ratios and centres the rest. For 1080 by 1920 the
    // ratios are 3.375 and 4, so the height is 480 * 3.375 = 1620 and (1920 - 1620) / 2 = 150 is
    // left below. For 800 by 960 they are 2.5 and 2, so the width is 640 and 80 is left at the
    // side.
    Case const cases[] = {
        { { 640, 960 }, { 0, 0, 640, 960 } },
        { { 1080, 1920 }, { 0, 150, 1080, 1620 } },
        { { 800, 960 }, { 80, 0, 640, 960 } },
    };
    for (Case const& c : cases) {
        director().setFrameSize(c.frame);
        director().setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
        EXPECT_EQ(director().getViewPortRect(), c.viewPort);
        // The game's own size stays the design size, whatever the frame measures.
        EXPECT_EQ(director().getWinSize(), Size(320, 480));
    }
    // 800 by 960: the design area starts 80 pixels in; the top left of the design is view (0, 0).
    EXPECT_EQ(director().windowToView({ 80, 0 }), Vec2(0, 0));
    // Offset first, then scale: (720 - 80) / 2 = 320 and 960 / 2 = 480, the far corner of the
    // design.
    EXPECT_EQ(director().windowToView({ 720, 960 }), Vec2(320, 480));
    // Only y is flipped, within the design height: 480 - 100 = 380.
    EXPECT_EQ(director().convertToGL({ 10, 100 }), Vec2(10, 380));
}

TEST_F(DirectorTest, TouchesReachEveryTouchLayerWithStableHandles)
{
    Scene* scene = Scene::create();
    ProbeLayer* first = ProbeLayer::create(&m_log, "A");
    ProbeLayer* second = ProbeLayer::create(&m_log, "B");
    scene->addChild(first);
    scene->addChild(second);
    director().runWithScene(scene);
    frames(1);

    touchDown(1, 10, 20);
    frames(1);
    // Kept as a raw pointer to compare identity later: finger 1 must be reported through this same
    // object while it stays down.
    Touch* handle = first->lastTouches.at(0);
    // Finger 2 goes down before finger 1 moves, so the last call to each layer is the move and
    // lastTouches holds finger 1 again.
    touchDown(2, 30, 40);
    touchMove(1, 11, 21);
    frames(1);
    EXPECT_EQ(first->lastTouches.at(0), handle) << "the same finger keeps its touch object";
    // After a single move the previous and the starting location are both the point where the
    // finger went down.
    EXPECT_EQ(handle->getPreviousLocationInView(), Vec2(10, 20));
    EXPECT_EQ(handle->getStartLocationInView(), Vec2(10, 20));
    // Both fingers end in one queued batch and arrive in one call, hence a single "ended" entry
    // with two touches per layer.
    director().queueTouchesInView(TouchPhase::Ended, { { 1, { 12, 22 } }, { 2, { 30, 40 } } });
    touchUp(9, 0, 0); // a finger nobody saw go down is ignored
    frames(1);
    // Each event goes to A and then to B, in the order they were added; A's handling does not keep
    // it from B.
    EXPECT_EQ(m_log, (std::vector<std::string> {
                         "A began 1@10,20", "B began 1@10,20",
                         "A began 2@30,40", "B began 2@30,40",
                         "A moved 1@11,21", "B moved 1@11,21",
                         "A ended 1@12,22 2@30,40", "B ended 1@12,22 2@30,40" }));
}

TEST_F(DirectorTest, KeyReleaseReachesKeyLayersOfTheRunningScene)
{
    director().runWithScene(sceneWith(ProbeLayer::create(&m_log, "A")));
    frames(1);
    releaseKey(6);
    frames(1);
    EXPECT_EQ(m_log, (std::vector<std::string> { "A key 6" }));
}

TEST_F(DirectorTest, ALayerThatRemovesItselfWhileHandlingInputLivesToTheEndOfTheCall)
{
    // Both input paths are tried. On the first pass no scene is running yet, so replaceScene also
    // has to work as a start.
    for (bool const byKey : { true, false }) {
        m_log.clear();
        Scene* scene = Scene::create();
        scene->addChild(SelfRemovingLayer::create(&m_log));
        director().replaceScene(scene);
        frames(2); // the autorelease pool has let go: the scene is the layer's only owner
        if (byKey)
            releaseKey(6);
        else
            touchDown(1, 5, 5);
        frames(1);
        EXPECT_EQ(m_log, (std::vector<std::string> { byKey ? "dialog left on key" : "dialog left on touch" }));
        EXPECT_TRUE(scene->getChildren().empty());
        // Finger 1 is still down although the layer that took it has gone; its release must pass
        // through a frame without a receiver.
        if (!byKey)
            touchUp(1, 5, 5);
        frames(1);
    }
}

TEST_F(DirectorTest, PushedSceneFreezesTheLowerOneUntilPopped)
{
    ProbeLayer* lower = ProbeLayer::create(&m_log, "lower");
    Scene* lowerScene = sceneWith(lower);
    // Moves 10 units a second, about 0.17 per frame at 60 frames a second, and runs far longer
    // than the test, so the position tells whether time passes for this scene.
    lower->runAction(MoveBy::create(10, { 100, 0 }));
    director().runWithScene(lowerScene);
    frames(10);
    int ticksBefore = lower->ticks;
    float xBefore = lower->getPositionX();

    ProbeLayer* upper = ProbeLayer::create(&m_log, "upper");
    director().pushScene(sceneWith(upper));
    frames(30);
    EXPECT_EQ(director().getRunningScene(), upper->getParent());
    // The lower scene may still get one update in the frame that makes the switch, which is also
    // why its position may differ by up to 0.2. From here on the values must stay exactly as they
    // are.
    EXPECT_LE(lower->ticks, ticksBefore + 1);
    int frozenTicks = lower->ticks;
    EXPECT_NEAR(lower->getPositionX(), xBefore, 0.2f);
    float frozenX = lower->getPositionX();
    touchDown(1, 5, 5);
    frames(1);
    EXPECT_EQ(m_log, (std::vector<std::string> { "upper began 1@5,5" }));
    EXPECT_EQ(lower->ticks, frozenTicks);
    EXPECT_EQ(lower->getPositionX(), frozenX);

    director().popScene();
    frames(10);
    // The raw pointers to the lower scene and layer are still usable because the director kept the
    // scene on its stack while it was covered.
    EXPECT_EQ(director().getRunningScene(), lowerScene);
    EXPECT_GT(lower->ticks, frozenTicks);
    EXPECT_GT(lower->getPositionX(), frozenX);
}

TEST_F(DirectorTest, FadeTransitionGoesThroughTheColourAndThenRunsTheNewScene)
{
    ProbeLayer* oldLayer = ProbeLayer::create(&m_log, "old");
    Scene* oldScene = sceneWith(oldLayer);
    director().runWithScene(oldScene);
    frames(1);
    ProbeLayer* newLayer = ProbeLayer::create(&m_log, "new");
    Scene* newScene = sceneWith(newLayer);
    // Replacing the scene drops the director's reference to it, and oldScene->isRunning() is read
    // after that.
    Ref<Scene> keepOld(oldScene);
    // Half a second is 30 frames at 60 frames a second.
    director().replaceScene(TransitionFade::create(0.5f, newScene, colors::white));
    frames(1);
    ASSERT_TRUE(director().getRunningScene()->isTransition());

    // Halfway, the screen is the fade colour, fully opaque.
    frames(15);
    // The covering quad is drawn after the scene beneath it, so the last recorded quad is the one
    // that shows.
    director().drawScene();
    auto quads = m_renderer.quads();
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads.back().color, (Color4B { 255, 255, 255, 255 }));

    touchDown(1, 5, 5);
    frames(1);
    EXPECT_TRUE(m_log.empty()) << "no touches during a transition";
    // Sent while the transition still runs, so finger 1 is not left down when the new scene takes
    // over.
    touchUp(1, 5, 5);

    // Makes 1 + 15 + 1 + 16 = 33 frames since the replacement, a few more than the fade's 30, to
    // leave room for the hand-over.
    frames(16);
    EXPECT_EQ(director().getRunningScene(), newScene);
    EXPECT_FALSE(oldScene->isRunning());
    EXPECT_TRUE(newScene->isRunning());
    int ticks = newLayer->ticks;
    frames(2);
    // Exactly one tick per frame: the callback scheduled before the scene ran is neither lost nor
    // registered twice by the transition.
    EXPECT_EQ(newLayer->ticks, ticks + 2);
    touchDown(2, 6, 6);
    frames(1);
    EXPECT_EQ(m_log.back(), "new began 2@6,6");
}

TEST_F(DirectorTest, ScheduledCallbacksRunInSchedulingOrderAndStopOnCleanup)
{
    std::vector<int> order;
    struct Ticker : Node {
        std::vector<int>* order { nullptr };
        int id { 0 };
        void tick(float) { order->push_back(id); }
    };
    Scene* scene = Scene::create();
    director().runWithScene(scene);
    frames(1);
    std::vector<Ticker*> tickers;
    // The ids are unsorted on purpose of the check: 3, 1, 2 can come out only if scheduling order
    // counts.
    for (int id : { 3, 1, 2 }) {
        auto* ticker = new Ticker();
        ticker->order = &order;
        ticker->id = id;
        ticker->autorelease();
        scene->addChild(ticker);
        ticker->schedule(&Ticker::tick);
        tickers.push_back(ticker);
    }
    frames(1);
    EXPECT_EQ(order, (std::vector<int> { 3, 1, 2 }));
    // Takes out id 1 from the middle; the other two must keep their order. The pointer left in
    // tickers[1] is not used again, as the scene was the ticker's owner.
    tickers[1]->removeFromParent();
    order.clear();
    frames(1);
    EXPECT_EQ(order, (std::vector<int> { 3, 2 }));
}

TEST_F(DirectorTest, StoppedLoopAndEndedDirectorRunNothing)
{
    ProbeLayer* layer = ProbeLayer::create(&m_log, "A");
    director().runWithScene(sceneWith(layer));
    frames(2);
    int ticks = layer->ticks;
    director().stopAnimation();
    frames(5);
    EXPECT_EQ(layer->ticks, ticks);
    director().startAnimation();
    frames(1);
    // One tick, not six: the five frames skipped while stopped are not made up for.
    EXPECT_EQ(layer->ticks, ticks + 1);

    int endHandlers = 0;
    director().addEndHandler([&] { ++endHandlers; });
    // Ending the director lets go of the scene, and the layer is still examined afterwards.
    Ref<ProbeLayer> keep(layer);
    director().end();
    frames(3);
    // Three frames follow end(), yet the handler has run once.
    EXPECT_EQ(endHandlers, 1);
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_FALSE(layer->isRunning());
    EXPECT_EQ(layer->ticks, ticks + 1);
}

TEST_F(DirectorTest, AFrameIsDrawnOnlyWhenItChanged)
{
    Scene* scene = Scene::create();
    LayerColor* layer = LayerColor::create({ 10, 20, 30, 255 }, 8, 8);
    scene->addChild(layer);
    director().runWithScene(scene);
    // step returns whether it drew. The second call finds the same picture and leaves the
    // renderer's frame count at 1.
    EXPECT_TRUE(director().step(1.0f / 60));
    EXPECT_FALSE(director().step(1.0f / 60));
    EXPECT_EQ(m_renderer.frames(), 1);

    layer->setPosition(1, 0);
    EXPECT_TRUE(director().step(1.0f / 60));
    EXPECT_EQ(m_renderer.frames(), 2);
    // step has already drawn the new position, so nothing is left for render.
    EXPECT_FALSE(director().render());

    // A renderer attached later gets the current frame, unchanged or not.
    RecordingRenderer second;
    director().setRenderer(&second);
    EXPECT_TRUE(director().step(1.0f / 60));
    EXPECT_EQ(second.frames(), 1);
    // `second` is local to this test; the director must not keep pointing at it once the test
    // returns.
    director().setRenderer(&m_renderer);
}

TEST_F(DirectorTest, SeveralUpdatesThenOneRenderDrawOnceTheLatestState)
{
    ProbeLayer* layer = ProbeLayer::create(&m_log, "A");
    LayerColor* square = LayerColor::create({ 10, 20, 30, 255 }, 8, 8);
    layer->addChild(square);
    director().runWithScene(sceneWith(layer));
    frames(1);
    int drawn = m_renderer.frames();
    int ticks = layer->ticks;
    // 60 units in one second, so 30 updates of 1/60 second bring the square to x = 30. The
    // tolerance below takes up the rounding of the summed steps.
    square->runAction(MoveBy::create(1.0f, { 60, 0 }));

    for (int index = 0; index < 30; ++index)
        director().update(1.0f / 60);
    EXPECT_EQ(m_renderer.frames(), drawn) << "updates draw nothing";
    EXPECT_EQ(layer->ticks, ticks + 30);
    EXPECT_TRUE(director().render());
    EXPECT_EQ(m_renderer.frames(), drawn + 1);
    EXPECT_EQ(layer->ticks, ticks + 30) << "drawing advances nothing";
    EXPECT_NEAR(m_renderer.quads().back().positions[0].x, 30, 0.01);

    director().stopAnimation();
    // The square has really moved, so only the stopped animation can explain that neither render
    // nor step draws.
    square->setPosition(0, 0);
    EXPECT_FALSE(director().render());
    EXPECT_FALSE(director().step(1.0f / 60));
    EXPECT_EQ(m_renderer.frames(), drawn + 1);
}

}
