#pragma once

#include "game/GameMainLayerRoomNodeBase.h"
#include "game/GameMainLayerRoomNodeDelegate.h"
#include "engine/scene/Layer.h"
#include "storage/CSettings.h"
#include "support/GameFixture.h"
#include "support/RecordingHost.h"
#include "support/TestApplication.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class RoomNodeZoomEventBase;

namespace testing_support {

// Stands in for the room set above one wall: items go straight to the progress store, one item
// can be "selected", zoom requests are answered by zooming the wall, and every call is recorded.
class TestRoomDelegate : public GameMainLayerRoomNodeDelegate {
public:
    void GameMainLayerRoomNodeDelegateTapEvent(int index) override { tapEvents.push_back(index); }
    void GameMainLayerRoomNodeDelegateZoomMode(int index) override;
    void GameMainLayerRoomNodeDelegateGetItem(int item) override;
    void GameMainLayerRoomNodeDelegateDeleteItem(int item) override;
    void GameMainLayerRoomNodeDelegatePushKey(int key) override { pushedKeys.push_back(key); }
    bool GameMainLayerRoomNodeDelegateIsEquipItem(int item) override { return item == selectedItem; }
    void GameMainLayerRoomNodeDelegateEventProc(GameMainLayerRoomNodeBase*, int code) override { events.push_back(code); }
    void GameMainLayerRoomNodeDelegateSetEnableKey(int key, bool enable) override;
    void GameMainLayerRoomNodeDelegatePlayEnding() override { ++endings; }
    void GameMainLayerRoomNodeDelegateChangeStateToIdle() override { }

    GameMainLayerRoomNodeBase* wall { nullptr };
    int selectedItem { 0 };
    std::vector<int> tapEvents;
    std::vector<int> zoomModes;
    std::vector<int> pushedKeys;
    std::vector<int> events;
    std::vector<int> itemsGiven;
    std::vector<int> itemsDeleted;
    // Every key switch, in order, and the last state of each key.
    std::vector<std::pair<int, bool>> keySwitches;
    std::map<int, bool> keyEnabled;
    int endings { 0 };
};

// A wall whose hotspots and close-ups a test chooses: close-up ids map to factories, and every
// hook call is recorded.
class TestWall : public GameMainLayerRoomNodeBase {
public:
    using Factory = std::function<RoomNodeZoomEventBase*(RoomNodeZoomEventDelegate*)>;

    static TestWall* create(GameMainLayerRoomNodeDelegate* delegate, std::vector<ClickEventRow> const& rows);

    void Tap(int id) override { taps.push_back(id); }
    void ZoomEvent(int id) override;
    void GetItemProc(int id) override { pickUps.push_back(id); }
    void RoomNodeZoomEventDelegateEventProc(RoomNodeZoomEventBase* view, int code) override;

    std::map<int, Factory> closeUps;
    std::vector<int> taps;
    std::vector<int> pickUps;
    std::vector<RoomNodeZoomEventBase*> eventViews;

private:
    using GameMainLayerRoomNodeBase::GameMainLayerRoomNodeBase;
};

// The game screen's part in front of one wall: a layer that takes the first finger, passes it to
// the wall and ticks the wall every frame; the wall stands in a room node as in the room set.
class WallStageLayer : public engine::Layer {
public:
    static WallStageLayer* create();
    void ccTouchesBegan(engine::TouchList const& touches) override;
    void ccTouchesEnded(engine::TouchList const& touches) override;
    void update(float dt) override;

    engine::Node* m_room { nullptr };
    GameMainLayerRoomNodeBase* m_wall { nullptr };
};

// A headless test of one wall: a blank atlas, a fresh progress store, the recording host for
// sounds, and taps at view points.
class WallTest : public GameFixture {
protected:
    void SetUp() override;
    // A new engine gets a fresh progress store, made before the test counts its host calls.
    void engineStarted() override;

    // Puts the wall on the stage at its unzoomed place and runs one frame.
    template<typename Wall>
    Wall* show(Wall* wall)
    {
        showWall(wall);
        return wall;
    }
    void showWall(GameMainLayerRoomNodeBase* wall);
    // The view point (the wall area 64 points below the top) where the wall's present view draws
    // `wallPoint`. The view's width fills the wall area, so a view that is not 4:3 shows 3/4 of its
    // width in height, centred on it.
    static engine::Vec2 viewPointOf(GameMainLayerRoomNodeBase const& wall, engine::Vec2 wallPoint);

    int flag(int number) { return CSettings::sharedSettings()->GetGameFlg(number); }
    void setFlag(int number, int value) { CSettings::sharedSettings()->SetGameFlg(number, value); }
    bool carries(int item) { return CSettings::sharedSettings()->IsGetItem(item); }
    // The effects played since the last call, by name ("se04").
    std::vector<std::string> sounds();

    WallStageLayer* m_layer { nullptr };
    TestRoomDelegate m_room;
    RecordingHost m_host;
    TestApplication m_application;

private:
    size_t m_soundsSeen { 0 };
};

}
