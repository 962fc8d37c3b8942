/*
 * Runs a half-second move without a window and checks its midpoint, its exact end and its removal.
 */
#include "support/HeadlessFixture.h"

#include "actions/Actions.h"
#include "scene/Scene.h"

using namespace engine;

class Smoke : public testing_support::HeadlessFixture { };

TEST_F(Smoke, MoveToCompletesAfterItsDuration)
{
    Scene* scene = Scene::create();
    director().runWithScene(scene);
    frames(1);
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveTo::create(0.5f, { 100, 0 }));
    // Fifteen frames are half the duration, so each must advance 1/60 s.
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 50, 0.01);
    frames(15);
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}
