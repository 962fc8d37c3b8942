/*
 * Checks actions frame by frame, with 60 frames to the second, so 0.5 seconds are 30 frames. The
 * fixture runs an empty scene, addNode() puts a node in it, and each test starts actions on that
 * node, lets a counted number of frames pass and reads the node. Being in the running scene
 * matters, because actions of other nodes stand still. The exact frame counts are the point: game
 * timing depends on an action ending neither a frame early nor late.
 */
#include "support/HeadlessFixture.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace engine;

namespace {

class Actions : public testing_support::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        m_scene = Scene::create();
        director().runWithScene(m_scene);
        // One frame makes the scene the running one before a test adds nodes and counts frames.
        frames(1);
    }

    Node* addNode()
    {
        Node* node = Node::create();
        m_scene->addChild(node);
        return node;
    }

    Scene* m_scene { nullptr };
};

TEST_F(Actions, IntervalActionsCompleteAfterExactlyTheirDuration)
{
    struct Case {
        char const* name;
        std::function<ActionInterval*()> make;
        std::function<float(Node*)> read;
        float half;
        float end;
    };
    // The values follow from a new node with scale 1, rotation 0 and opacity 255. ScaleBy
    // multiplies, so 5 leads from 1 to 5 and passes 3 half way.
    std::vector<Case> const cases = {
        { "MoveTo", [] { return MoveTo::create(0.5f, { 100, 0 }); }, [](Node* n) { return n->getPositionX(); }, 50, 100 },
        { "MoveBy", [] { return MoveBy::create(0.5f, { 0, -40 }); }, [](Node* n) { return n->getPositionY(); }, -20, -40 },
        { "ScaleTo", [] { return ScaleTo::create(0.5f, 3); }, [](Node* n) { return n->getScale(); }, 2, 3 },
        { "ScaleBy", [] { return ScaleBy::create(0.5f, 5); }, [](Node* n) { return n->getScaleX(); }, 3, 5 },
        { "RotateTo", [] { return RotateTo::create(0.5f, -90); }, [](Node* n) { return n->getRotation(); }, -45, -90 },
        { "RotateBy", [] { return RotateBy::create(0.5f, 360); }, [](Node* n) { return n->getRotation(); }, 180, 360 },
        { "FadeTo", [] { return FadeTo::create(0.5f, 0); }, [](Node* n) { return static_cast<float>(n->getOpacity()); }, 127, 0 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        node->runAction(c.make());
        frames(15);
        // Opacity is a whole number, so half of 255 is read as 127 or 128. The tolerance of 1
        // allows for that.
        EXPECT_NEAR(c.read(node), c.half, 1.0f);
        EXPECT_EQ(node->numberOfRunningActions(), 1u);
        // Now 29 of the 30 frames have passed. Rounding in the summed frame times must not end the
        // action here.
        frames(14);
        EXPECT_EQ(node->numberOfRunningActions(), 1u) << "must not finish a frame early";
        frames(1);
        EXPECT_FLOAT_EQ(c.read(node), c.end);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

TEST_F(Actions, ActionRunDuringAFrameStartsCountingInTheNextFrame)
{
    Node* node = addNode();
    uint64_t seenIn = 0;
    uint64_t startedIn = 0;
    // The inner sequence is started from inside a frame, as a game tick would start it.
    node->runAction(CallFunc::create([&] {
        // The frame that starts the inner sequence does not count towards its delay: started in
        // frame n, it ends in n + 6. Counting that frame too would give n + 5.
        startedIn = director().frameCount();
        node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { seenIn = director().frameCount(); })));
    }));
    frames(20);
    ASSERT_NE(startedIn, 0u);
    EXPECT_EQ(seenIn, startedIn + 6) << "0.1 s is six frames after the frame that started it";
}

TEST_F(Actions, EaseOutCoversRootOfTimeFraction)
{
    // Ease-out with rate r has covered t^(1/r) of the way at time fraction t.
    for (float rate : { 2.0f, 3.0f }) {
        Node* node = addNode();
        node->runAction(EaseOut::create(MoveTo::create(1.0f, { 100, 0 }), rate));
        frames(15);
        // A quarter of the time has passed. Rate 2 gives the square root, 0.5, so x is 50; rate 3
        // gives the cube root, about 0.63, so x is 63.
        EXPECT_NEAR(node->getPositionX(), 100 * std::pow(0.25f, 1 / rate), 0.05f) << rate;
        frames(45);
        EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    }
    Node* easeIn = addNode();
    easeIn->runAction(EaseIn::create(MoveTo::create(1.0f, { 100, 0 }), 2));
    frames(30);
    // Ease-in raises the time fraction to the rate instead: 0.5 squared is 0.25 of the way.
    EXPECT_NEAR(easeIn->getPositionX(), 25, 0.05f);
}

TEST_F(Actions, SequenceRunsStepsInOrderAndTheEndCallbackInTheLastStepsFrame)
{
    Node* node = addNode();
    std::vector<std::pair<char const*, uint64_t>> log;
    auto mark = [&](char const* what) { return CallFunc::create([&log, this, what] { log.emplace_back(what, director().frameCount()); }); };
    uint64_t start = director().frameCount();
    node->runAction(Sequence::create(mark("first"), MoveTo::create(0.25f, { 10, 0 }), mark("moved"), DelayTime::create(0.5f), mark("end")));
    frames(60);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_STREQ(log[0].first, "first");
    EXPECT_EQ(log[0].second, start + 1);
    EXPECT_STREQ(log[1].first, "moved");
    // The callback before the move takes no time, so the move still ends in frame 15 and not 16.
    // The delay adds 30 frames, and the last callback runs in frame 45 itself.
    EXPECT_EQ(log[1].second, start + 15);
    EXPECT_STREQ(log[2].first, "end");
    EXPECT_EQ(log[2].second, start + 45);
    EXPECT_EQ(node->getPositionX(), 10);
}

TEST_F(Actions, SpawnRunsSideBySideAndLastsAsLongAsTheLongest)
{
    Node* node = addNode();
    node->runAction(Spawn::create(MoveTo::create(0.25f, { 10, 0 }), FadeTo::create(0.5f, 0)));
    frames(15);
    EXPECT_EQ(node->getPositionX(), 10);
    // The spawn counts as one action and stays until the longer fade is done, although the move
    // has ended.
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    frames(15);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(Actions, RepeatForeverRestartsWithoutLosingTime)
{
    Node* node = addNode();
    node->runAction(RepeatForever::create(RotateBy::create(0.5f, 90)));
    frames(75);
    // 75 frames are two and a half rounds, 2.5 * 90 = 225. One frame is worth 3 degrees, so a
    // restart that lost one would be far outside the tolerance.
    EXPECT_NEAR(node->getRotation(), 225, 0.01f);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(Actions, InstantActionsShowHidePlaceAndRemoveSelf)
{
    Node* node = addNode();
    // Removing the node from its parent would otherwise destroy it, and it is read after that.
    Ref<Node> keep(node);
    node->setVisible(false);
    node->runAction(Sequence::create(Show::create(), DelayTime::create(0.1f), Place::create({ 7, 8 }), Hide::create()));
    frames(1);
    EXPECT_TRUE(node->isVisible());
    frames(6);
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
    EXPECT_FALSE(node->isVisible());

    // RemoveSelf runs from inside the node's own action, in the sixth frame, when the fade ends.
    node->runAction(Sequence::create(FadeTo::create(0.1f, 0), RemoveSelf::create()));
    frames(6);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 0u) << "removal cleans up the node's actions";
}

TEST_F(Actions, ZeroDurationFadeActsAtOnce)
{
    Node* node = addNode();
    node->setOpacity(0);
    node->runAction(Sequence::create(DelayTime::create(0.25f), FadeTo::create(0, 255)));
    // The delay lasts 15 frames. One frame before its end nothing has changed, and the fade then
    // finishes in the frame in which the delay ends.
    frames(14);
    EXPECT_EQ(node->getOpacity(), 0);
    frames(1);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(Actions, CallbackGetsNodeAndData)
{
    Node* node = addNode();
    int data = 42;
    Node* seenNode = nullptr;
    void* seenData = nullptr;
    node->runAction(CallFunc::createWithNodeAndData([&](Node* n, void* d) { seenNode = n; seenData = d; }, &data));
    frames(1);
    EXPECT_EQ(seenNode, node);
    EXPECT_EQ(seenData, &data);
}

TEST_F(Actions, ActionsOfNodesOutsideTheRunningSceneWait)
{
    Ref<Node> loose(Node::create());
    loose->runAction(MoveTo::create(0.1f, { 5, 5 }));
    // More than the six frames the move needs. The waiting time is not made up later: after the
    // node is added, the move still takes its full six frames.
    frames(10);
    EXPECT_EQ(loose->getPosition(), Vec2(0, 0));
    m_scene->addChild(loose.get());
    frames(6);
    EXPECT_EQ(loose->getPosition(), Vec2(5, 5));
}

TEST_F(Actions, StopActionByTagAndQuery)
{
    Node* node = addNode();
    Action* move = MoveTo::create(1, { 100, 0 });
    move->setTag(7);
    node->runAction(move);
    node->runAction(FadeTo::create(1, 0));
    // No frame has run, so both actions are still at their start. The tag must pick out the move
    // and leave the untagged fade running.
    EXPECT_EQ(node->getActionByTag(7), move);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

}
