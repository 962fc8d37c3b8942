/*
 * Puts one wall into a running scene and records what it asks of its surroundings. The stage layer
 * forwards touches and frame ticks to the wall; the wall's requests come back through
 * TestRoomDelegate, which logs them and passes items to CSettings and zoom requests to the wall
 * itself. showWall() links the delegate, layer and wall, and must run before touches or ticks can
 * reach the wall.
 */
#include "rooms/WallTestStage.h"

#include "engine/input/Touch.h"
#include "rooms/closeups/RoomNodeZoomEventBase.h"
#include "engine/scene/Scene.h"

namespace testing_support {

void TestRoomDelegate::GameMainLayerRoomNodeDelegateZoomMode(int index)
{
    zoomModes.push_back(index);
    if (wall)
        wall->ZoomMode(index);
}

void TestRoomDelegate::GameMainLayerRoomNodeDelegateGetItem(int item)
{
    itemsGiven.push_back(item);
    CSettings::sharedSettings()->AddItem(item);
}

// Deleting the selected item also clears the selection, so the wall is no longer told that it is
// equipped.
void TestRoomDelegate::GameMainLayerRoomNodeDelegateDeleteItem(int item)
{
    itemsDeleted.push_back(item);
    CSettings::sharedSettings()->DeleteItem(item);
    if (selectedItem == item)
        selectedItem = 0;
}

void TestRoomDelegate::GameMainLayerRoomNodeDelegateSetEnableKey(int key, bool enable)
{
    keySwitches.emplace_back(key, enable);
    keyEnabled[key] = enable;
}

TestWall* TestWall::create(GameMainLayerRoomNodeDelegate* delegate, std::vector<ClickEventRow> const& rows)
{
    // The wall is autoreleased, so it must be added to a node soon to stay alive. The rows are
    // added after Init().
    auto* wall = new TestWall(delegate);
    wall->autorelease();
    wall->Init();
    for (ClickEventRow const& row : rows)
        wall->AddClickEvent(row);
    return wall;
}

void TestWall::ZoomEvent(int id)
{
    // An id without a factory leaves m_zoomEvent as it was.
    auto found = closeUps.find(id);
    if (found != closeUps.end())
        m_zoomEvent = found->second(this);
}

void TestWall::RoomNodeZoomEventDelegateEventProc(RoomNodeZoomEventBase* view, int)
{
    eventViews.push_back(view);
}

WallStageLayer* WallStageLayer::create()
{
    auto* layer = new WallStageLayer();
    layer->init();
    layer->autorelease();
    layer->setTouchEnabled(true);
    layer->m_room = engine::Node::create();
    layer->addChild(layer->m_room, 0);
    layer->scheduleUpdate();
    return layer;
}

void WallStageLayer::ccTouchesBegan(engine::TouchList const& touches)
{
    if (m_wall && !touches.empty())
        m_wall->TouchBegan(touches.front());
}

void WallStageLayer::ccTouchesEnded(engine::TouchList const& touches)
{
    if (m_wall && !touches.empty())
        m_wall->TouchEnded(touches.front());
}

void WallStageLayer::update(float dt)
{
    if (m_wall)
        m_wall->tick(dt);
}

void WallTest::SetUp()
{
    GameFixture::SetUp();
    providePicture("main_dot.png", 1024, 1024);
}

void WallTest::engineStarted()
{
    GameFixture::engineStarted();
    GameContext::current().setApplication(&m_application);
    CSettings::sharedSettings();
    m_host.install();
    // Forgets the host calls made while the progress store was created, so they don't count as the
    // test's own.
    m_host.calls.clear();
}

// For a 160 by 120 view at (80, 100), wall point (120, 130) maps to x = 40 * 320 / 160 = 80 and y
// = 64 + 30 * 240 / 120 = 124.
engine::Vec2 WallTest::viewPointOf(GameMainLayerRoomNodeBase const& wall, engine::Vec2 wallPoint)
{
    engine::Rect const& view = wall.m_viewRect;
    float shownHeight = view.size.width * 0.75f;
    float shownTop = view.getMidY() - shownHeight / 2;
    return { (wallPoint.x - view.origin.x) * 320 / view.size.width, 64 + (wallPoint.y - shownTop) * 240 / shownHeight };
}

void WallTest::showWall(GameMainLayerRoomNodeBase* wall)
{
    m_room.wall = wall;
    auto* scene = engine::Scene::create();
    m_layer = WallStageLayer::create();
    scene->addChild(m_layer);
    wall->setPosition(160, 296);
    m_layer->m_room->addChild(wall, 0);
    m_layer->m_wall = wall;
    // Only the first wall of a run starts the director; a later show() in the same test replaces
    // the scene.
    if (director().getRunningScene())
        director().replaceScene(scene);
    else
        director().runWithScene(scene);
    frames(1);
}

// m_soundsSeen marks how many calls were already reported, so each call returns just the newer
// ones. The name is cut at its first dot; a name without one stays whole.
std::vector<std::string> WallTest::sounds()
{
    auto calls = m_host.callsTo("PlayEffectAsync");
    std::vector<std::string> names;
    for (size_t index = m_soundsSeen; index < calls.size(); ++index) {
        std::string file = describe(calls[index].arguments.back());
        names.push_back(file.substr(0, file.find('.')));
    }
    m_soundsSeen = calls.size();
    return names;
}

}
