/*
 * Builds the running scene the inventory tests act in and passes its touches and ticks on to the
 * handlers a test has set. The layer is made ready to receive both before it joins the scene, and
 * an unset handler or an empty touch list makes an event do nothing.
 */
#include "inventory/InventoryTestStage.h"

#include "engine/scene/Scene.h"

namespace testing_support {

InventoryStageLayer* InventoryStageLayer::create()
{
    auto* layer = new InventoryStageLayer();
    layer->init();
    layer->autorelease();
    layer->setTouchEnabled(true);
    layer->scheduleUpdate();
    return layer;
}

void InventoryStageLayer::ccTouchesBegan(engine::TouchList const& touches)
{
    if (began && !touches.empty())
        began(touches.front());
}

void InventoryStageLayer::ccTouchesEnded(engine::TouchList const& touches)
{
    if (ended && !touches.empty())
        ended(touches.front());
}

void InventoryStageLayer::update(float dt)
{
    if (ticked)
        ticked(dt);
}

void InventoryTest::SetUp()
{
    WallTest::SetUp();
    auto* scene = engine::Scene::create();
    m_stage = InventoryStageLayer::create();
    scene->addChild(m_stage);
    m_overlayPlace = engine::Node::create();
    m_overlayPlace->setPosition(0, -312);
    m_stage->addChild(m_overlayPlace, 0);
    director().runWithScene(scene);
    frames(1);
}

}
