/*
 * Builds small scenes under a headless director and checks what gets drawn, where nodes land and
 * when they enter, exit and die. SetUp starts an empty scene and runs one frame, so whatever a
 * test adds joins a scene that is already running. Drawing tests read the quads the renderer
 * recorded for the latest drawScene, while lifetime tests count on frames(1) to drain the
 * autorelease pool.
 */
#include "support/HeadlessFixture.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

class SceneGraph : public testing_support::HeadlessFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, as the lines below already use the director.
        HeadlessFixture::SetUp();
        m_scene = Scene::create();
        director().runWithScene(m_scene);
        frames(1);
    }

    static Texture* makeTexture(int width, int height)
    {
        Image image;
        image.width = width;
        image.height = height;
        // Four bytes a pixel, all 255, give an opaque white picture. Widening before the
        // multiplication keeps large sizes from overflowing int.
        image.pixels.assign(static_cast<size_t>(width) * height * 4, 255);
        return Texture::createWithImage(std::move(image));
    }

    // A solid layer whose colour identifies it in the recorded quads.
    LayerColor* marker(uint8_t id)
    {
        return LayerColor::create({ id, 0, 0, 255 }, 10, 10);
    }

    std::vector<int> drawnIds()
    {
        director().drawScene();
        std::vector<int> ids;
        // One marker records one quad with its id in the red channel, so the reds in recording
        // order are the draw order.
        for (QuadCommand const& quad : m_renderer.quads())
            ids.push_back(quad.color.r);
        return ids;
    }

    Scene* m_scene { nullptr };
};

TEST_F(SceneGraph, DrawOrderIsZOrderThenInsertionWithNegativeChildrenBelowTheParent)
{
    LayerColor* parent = marker(1);
    m_scene->addChild(parent);
    parent->addChild(marker(2), 1);
    parent->addChild(marker(3), -1);
    parent->addChild(marker(4), 1);
    parent->addChild(marker(5), 0);
    // Child 3 has a negative z and comes before its parent. Child 5 at z 0 is already above the
    // parent, and 2 and 4 share z 1, so the order of adding decides.
    EXPECT_EQ(drawnIds(), (std::vector<int> { 3, 1, 5, 2, 4 }));
}

TEST_F(SceneGraph, ReorderPutsTheChildAboveSiblingsOfEqualZ)
{
    LayerColor* a = marker(1);
    LayerColor* b = marker(2);
    m_scene->addChild(a, 5);
    m_scene->addChild(b, 5);
    EXPECT_EQ(drawnIds(), (std::vector<int> { 1, 2 }));
    // The z value does not change, yet the call still counts as a fresh insertion and moves the
    // child behind its equals.
    m_scene->reorderChild(a, 5);
    EXPECT_EQ(drawnIds(), (std::vector<int> { 2, 1 }));
    b->setVisible(false);
    EXPECT_EQ(drawnIds(), (std::vector<int> { 1 }));
}

TEST_F(SceneGraph, TransformsPlaceTheAnchorAtThePosition)
{
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    m_scene->addChild(parent);
    Node* child = Node::create();
    child->setContentSize({ 20, 10 });
    child->setAnchorPoint({ 0.5f, 0.5f });
    child->setPosition(10, 10);
    parent->addChild(child);

    // In the parent's space, the anchor lies at (10, 10) and half the size is (10, 5), so the
    // lower left corner is (0, 5). The parent's scale and position then give 0 * 2 + 100 and 5 * 2
    // + 50, the (100, 60) expected next.
    EXPECT_EQ(child->boundingBox(), Rect(0, 5, 20, 10));
    EXPECT_EQ(child->convertToWorldSpace({ 0, 0 }), Vec2(100, 60));
    EXPECT_EQ(child->convertToNodeSpace({ 120, 70 }), Vec2(10, 5));
    // This variant measures from the anchor, so the origin maps to the child's position: 10 * 2 +
    // 100 and 10 * 2 + 50.
    EXPECT_EQ(child->convertToWorldSpaceAR({ 0, 0 }), Vec2(120, 70));

    child->setRotation(90);
    Rect turned = child->boundingBox();
    EXPECT_FLOAT_EQ(turned.origin.x, 5);
    EXPECT_FLOAT_EQ(turned.origin.y, 0);
    EXPECT_FLOAT_EQ(turned.size.width, 10);
    EXPECT_FLOAT_EQ(turned.size.height, 20);
    // Clockwise: the right-hand end of the node points down.
    Vec2 rightEnd = child->convertToWorldSpace({ 20, 5 });
    // The point lies 10 to the right of the anchor and turns to 10 below it, (10, 0) in the
    // parent's space, which becomes (120, 50).
    EXPECT_FLOAT_EQ(rightEnd.x, 120);
    EXPECT_FLOAT_EQ(rightEnd.y, 50);
}

TEST_F(SceneGraph, SpriteQuadUsesTextureRectTimesContentScaleAndFlips)
{
    director().setContentScaleFactor(2);
    Texture* texture = makeTexture(64, 64);
    Sprite* sprite = Sprite::createWithTexture(texture, { 4, 8, 10, 5 });
    sprite->setAnchorPoint({ 0, 0 });
    sprite->setPosition(30, 40);
    m_scene->addChild(sprite);
    director().drawScene();
    auto quads = m_renderer.quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].positions[0], Vec2(30, 40));
    EXPECT_EQ(quads[0].positions[2], Vec2(40, 45));
    // The rect is given in points and doubled into pixels: x runs from 8 to 28 and y from 16 to
    // 26. Rows count downwards, so the bottom corner takes the larger y.
    EXPECT_EQ(quads[0].texCoords[0], Vec2(8, 26)) << "bottom-left corner: left edge, bottom row of the rect in pixels";
    EXPECT_EQ(quads[0].texCoords[2], Vec2(28, 16));

    sprite->setFlipX(true);
    sprite->setColor({ 10, 20, 30 });
    sprite->setOpacity(128);
    director().drawScene();
    quads = m_renderer.quads();
    // Flipping swaps the left and right texture edges only; y stays at 26.
    EXPECT_EQ(quads[0].texCoords[0], Vec2(28, 26));
    EXPECT_EQ(quads[0].color, (Color4B { 10, 20, 30, 128 }));
}

TEST_F(SceneGraph, LifecycleEntersParentsFirstAndRemovalCleansUpTheSubtree)
{
    struct Probe : Node {
        std::vector<std::string>* log { nullptr };
        std::string name;
        void onEnter() override
        {
            // Logged before the base call, because that call passes the event on to the children.
            // Logging afterwards would put the child first.
            log->push_back("enter " + name);
            Node::onEnter();
        }
        void onExit() override
        {
            log->push_back("exit " + name);
            Node::onExit();
        }
        void cleanup() override
        {
            log->push_back("cleanup " + name);
            Node::cleanup();
        }
    };
    std::vector<std::string> log;
    auto make = [&](std::string name) {
        auto* probe = new Probe();
        probe->log = &log;
        probe->name = std::move(name);
        probe->autorelease();
        return probe;
    };
    Probe* parent = make("parent");
    Probe* child = make("child");
    // The parent is not in the scene yet, so nothing is logged until it is added below.
    parent->addChild(child);
    child->runAction(MoveBy::create(1, { 1, 1 }));
    child->scheduleUpdate();
    m_scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    m_scene->removeChild(parent, true);
    EXPECT_EQ(log, (std::vector<std::string> { "enter parent", "enter child", "exit parent", "exit child", "cleanup parent", "cleanup child" }));
    // The child can still be asked because no frame has run since the removal, so the pool still
    // keeps it alive.
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
}

TEST_F(SceneGraph, NodesLiveAsLongAsSomeoneRetainsThem)
{
    struct Counted : Node {
        int* alive { nullptr };
        ~Counted() override { --*alive; }
    };
    int alive = 0;
    auto make = [&] {
        auto* node = new Counted();
        node->alive = &alive;
        ++alive;
        // Hands the creator's reference to the pool, so after the next frame only a parent can
        // keep the node alive.
        node->autorelease();
        return node;
    };
    make();
    Counted* kept = make();
    Counted* child = make();
    m_scene->addChild(kept);
    kept->addChild(child);
    frames(1);
    EXPECT_EQ(alive, 2) << "the unowned node goes with the frame's autorelease pool";
    // The scene held the only reference to this node, and the node held the only one to its child,
    // so both go with the next frame.
    kept->removeFromParent();
    frames(1);
    EXPECT_EQ(alive, 0);
}

}
