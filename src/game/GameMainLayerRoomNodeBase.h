#pragma once

#include "app/TextureUpdateWrapper.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "rooms/closeups/RoomNodeZoomEventDelegate.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {
class SpriteBatchNode;
class Touch;
}
class CSettings;
class GameMainLayerRoomNodeDelegate;
class RoomNodeZoomEventBase;

// The view of one wall: its art in one batch of "main_dot.png", its hotspots and what a tap on them
// does, the zoom into parts of the wall, and at most one open close-up above the walls.
//
// Coordinates: wall points are 320 x 240, origin top left, y down; the node's own origin is the
// wall's centre, y up. Unzoomed, the room set stands the wall at (160, 296), the centre of the
// wall area (the band 64..304 points below the top of the screen).
//
// State   | touches go to                         | left by
// 0 Idle  | hotspots of level 0                   | zoom hit -> 1, close-up hit -> 3
// 1, 2    | TouchBeganStateZoomMode, then level   | zoom hit -> 2 (from 1) or 1, Back -> 1 or 0,
//         | 1 or 2 hotspots                       | close-up hit -> 3
// 3       | the close-up                          | close-up removed -> 1 or 2 by history length
// 4 ..    | nobody (the wall classes' own states) | the wall class
class GameMainLayerRoomNodeBase : public engine::Node, public RoomNodeZoomEventDelegate, public TextureUpdateWrapper {
public:
    enum State {
        StateIdle = 0,
        StateZoomMode = 1,
        StateZoomMode2 = 2,
        StateZoomEvent = 3,
    };

    // One hotspot of a wall. The list of the wall owns the one reference `create` hands out.
    class ClickEventInfo : public engine::Object {
    public:
        enum Kind {
            KindTap = 1,
            KindZoom = 2,
            KindZoomEvent = 3,
            KindGetItem = 4,
        };

        static ClickEventInfo* create(int level, engine::Rect const& hitRect, int kind, int id,
            engine::Rect const& zoomRect, int se, bool inViewOnly);

        int m_level { 0 };
        int m_kind { 0 };
        int m_id { 0 };
        int m_se { -1 };
        bool m_inViewOnly { true };
        // A negative y makes the hotspot a strip over the full height of the current view.
        engine::Rect m_hitRect;
        engine::Rect m_zoomRect;
    };

    // A hotspot as the wall classes write it in their tables.
    struct ClickEventRow {
        int level;
        engine::Rect hitRect;
        int kind;
        int id;
        engine::Rect zoomRect;
        int se;
        bool inViewOnly;
    };

    ~GameMainLayerRoomNodeBase() override;

    // Requests of the close-up, passed on to the room set.
    void RoomNodeZoomEventDelegateGetItem(int item) override;
    void RoomNodeZoomEventDelegateDeleteItem(int item) override;
    void RoomNodeZoomEventDelegatePushKey(int key) override;
    bool RoomNodeZoomEventDelegateIsEquipItem(int item) override;
    void RoomNodeZoomEventDelegateEventProc(RoomNodeZoomEventBase* view, int code) override;
    void RoomNodeZoomEventDelegateSetEnableKey(int key, bool enable) override;

    // Steps back one zoom level or closes the open close-up; true only when the view has returned
    // to the whole wall.
    virtual bool Back();
    // Zooms into the zoom rectangle of the hotspot at `index`; called by the room set.
    virtual void ZoomMode(int index);
    virtual void ChangedToStateIdle() { }
    virtual void BeginScroll() { }
    virtual void tick(float dt);
    virtual void Init();
    virtual void TouchBeganStateIdle(engine::Touch* touch);
    // A wall that wants touches before its hotspots while zoomed returns true here.
    virtual bool TouchBeganStateZoomMode(engine::Touch* touch);
    virtual void TouchBeganStateZoomEvent(engine::Touch* touch);
    virtual void TouchEndedStateZoomEvent(engine::Touch* touch);
    virtual void Tap(int id) { (void)id; }
    // Creates the close-up for `id` into `m_zoomEvent`, if the wall has one.
    virtual void ZoomEvent(int id) { (void)id; }
    // Called before a picked-up item is given.
    virtual void GetItemProc(int id) { (void)id; }
    virtual void UpdateViewRect(engine::Rect& target, int id) { (void)target, (void)id; }
    virtual bool IsEnableClickEvent(int id) { (void)id; return true; }
    virtual void BackStateIdleEnd() { }
    virtual void tickStateZoomEvent(float dt);

    void TouchBegan(engine::Touch* touch);
    void TouchMoved(engine::Touch* touch);
    void TouchEnded(engine::Touch* touch);
    // Walks the hotspots from the last registered to the first, so a later one wins on overlap.
    void ClickEvent(engine::Touch* touch);
    // Shows `target` of the wall: eased over `duration`, or at once (position only, when `setNow`).
    void SetViewRect(engine::Rect const& target, float duration, bool setNow);
    void SetViewRectEnd();
    // A point of the wall area (from its top left, y down) to the wall point drawn under it at
    // this zoom.
    engine::Vec2 ConvertPositionToBaseScale(engine::Vec2 const& point) const;
    // A wall point to the node's own coordinates (origin at the centre, y up).
    static engine::Vec2 ConvertPositionToSpritePos(engine::Vec2 const& point);
    // Removes every hotspot of that kind and id, keeping the zoom history pointing at the same hotspots.
    void DeleteClickEventInfo(int kind, int id);
    // Target of a delayed call: plays sound number *data and frees it.
    void PlaySound(engine::Node* node, void* data);

    // Appends a hotspot written as a table row.
    void AddClickEvent(ClickEventRow const& row);

    engine::SpriteBatchNode* m_batchNode { nullptr };
    std::vector<ClickEventInfo*> m_clickEvents;
    engine::Rect m_viewRect;
    CSettings* m_settings { nullptr };
    GameMainLayerRoomNodeDelegate* m_delegate { nullptr };
    engine::Ref<RoomNodeZoomEventBase> m_zoomEvent;
    std::vector<int> m_zoomHistory;
    int m_state { StateIdle };
    int m_zoomEventId { -1 };
    float m_inputPause { 0 };
    // Set by a close-up hook that answered the tap without opening a view (a locked drawer, the
    // cat's eyes). The hit test then stops there, so a hotspot sharing the edge under the finger
    // does not act on the same touch too.
    bool m_tapTaken { false };

protected:
    explicit GameMainLayerRoomNodeBase(GameMainLayerRoomNodeDelegate* delegate);

private:
    bool IsBusy() const;
};
