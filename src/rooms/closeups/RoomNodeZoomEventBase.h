#pragma once

#include "app/TextureUpdateWrapper.h"
#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {
class Sprite;
class SpriteBatchNode;
class Touch;
}
class RoomNodeZoomEventDelegate;

// A tappable spot of a close-up: an id and a rectangle of the wall area (origin at its top left, y down).
template<typename Self>
class ZoomEventSpot : public engine::Object {
public:
    // An autoreleased record; the close-up retains it while it is listed.
    static Self* create(int id, engine::Rect const& rect)
    {
        auto* spot = new Self();
        spot->m_id = id;
        spot->m_rect = rect;
        spot->autorelease();
        return spot;
    }

    int m_id { 0 };
    engine::Rect m_rect;
};

// An item lying in a close-up; the id is the item's number.
class ItemEventInfo : public ZoomEventSpot<ItemEventInfo> { };

// The base of every close-up puzzle view: the veil over the wall area, the entrance, the spots and
// their hit test, and the fade-out on Back. The owning wall ticks it, passes it touches, and removes
// it once `IsWaitDelete` is true.
//
// State          | a tick does                                 | left by
// 1 InitShow     | veil fades in, key 2 off (derived: content) | -> 2 at once
// 2 Show         | nothing                                     | veil in after 0.2 s -> 0, key 2 on
// 0 Idle         | nothing; touches are taken                  | Back -> 3
// 3 InitDestroy  | every fade sprite fades out                 | -> 4 at once
// 4 Destroy      | nothing                                     | last fade done after 0.2 s -> 5
// 5 WaitDelete   | nothing                                     | removed by the owner
class RoomNodeZoomEventBase : public engine::Node, public TextureUpdateWrapper {
public:
    enum State {
        StateIdle = 0,
        StateInitShow = 1,
        StateShow = 2,
        StateInitDestroy = 3,
        StateDestroy = 4,
        StateWaitDelete = 5,
    };

    // A puzzle spot, handed to `ClickEventProc`.
    class ClickZoomEventInfo : public ZoomEventSpot<ClickZoomEventInfo> { };

    ~RoomNodeZoomEventBase() override;

    // Starts closing, from any state.
    virtual void Back();
    virtual void tick(float dt);
    virtual void Init();
    // Takes the first item spot and tries the first puzzle spot under the touch.
    virtual void TouchBeganStateIdle(engine::Touch* touch);
    virtual void TouchEndedStateIdle(engine::Touch* touch) { (void)touch; }
    virtual void tickStateInitShow(float dt);
    virtual void tickStateShow(float dt) { (void)dt; }
    virtual void tickStateInitDestroy(float dt);
    virtual void tickStateDestroy(float dt) { (void)dt; }
    // Called before a spotted item is given.
    virtual void GetItemProc(int item) { (void)item; }
    // Handles a puzzle spot; true when the spot is used up and goes.
    virtual bool ClickEventProc(int id) { (void)id; return false; }

    // Touches reach the state handlers only in Idle.
    void TouchBegan(engine::Touch* touch);
    void TouchEnded(engine::Touch* touch);
    bool IsWaitDelete() const { return m_state == StateWaitDelete; }
    // Removes the first puzzle spot with that id, if any.
    void DeleteClickEvent(int id);
    // A wall-area point to content coordinates, from the content node's place and present scale.
    engine::Vec2 convertToNodeSub(engine::Vec2 const& point) const;
    // Target of a delayed call: plays sound number *data and frees it.
    void PlaySound(engine::Node* node, void* data);

    // Appends spots, the list retaining each.
    void AddItemEvent(int item, engine::Rect const& rect);
    void AddClickEvent(int id, engine::Rect const& rect);
    // Keeps a sprite for the fade-out.
    void AddFadeSprite(engine::Sprite* sprite);
    // The touch's location as a wall-area point.
    static engine::Vec2 WallAreaPoint(engine::Touch* touch);
    // The content's entrance: its scale set to `from` and eased to `to` over 0.2 s.
    void GrowIn(float from, float to);
    // The content's other entrance: moved 16 points up at once and eased back down over 0.2 s.
    void SlideIn();

    engine::SpriteBatchNode* m_backBatch { nullptr };
    engine::SpriteBatchNode* m_contentBatch { nullptr };
    engine::Node* m_contentNode { nullptr };
    engine::Sprite* m_veilSprite { nullptr };
    std::vector<engine::Ref<engine::Sprite>> m_fadeSprites;
    std::vector<engine::Ref<ItemEventInfo>> m_itemEvents;
    std::vector<engine::Ref<ClickZoomEventInfo>> m_clickEvents;
    int m_state { StateIdle };
    float m_waitTime { 0 };
    RoomNodeZoomEventDelegate* m_delegate { nullptr };

protected:
    explicit RoomNodeZoomEventBase(RoomNodeZoomEventDelegate* delegate);

    // The puzzle state, kept in the progress store.
    static int Flag(int number);
    static void SetFlag(int number, int value);
    // Lowers `m_waitTime` by dt, not below 0; true once it has run out.
    bool CountDownWaitTime(float dt);

    // Hides an offered item's picture for good once the item is taken, and forgets it.
    static void HideItemSprite(engine::Sprite*& sprite);
    // A tap inside `area` (wall-area points, edges included) asks the owner to close the view.
    void PushBackKeyOnTapIn(engine::Rect const& area, engine::Touch* touch);

    // A pixel sprite of the content atlas at a content point, added to the content batch and the fade list.
    engine::Sprite* AddContentSprite(engine::Rect const& atlasRect, engine::Vec2 const& position, float scale);

    template<typename View>
    static View* createView(View* view)
    {
        view->autorelease();
        view->Init();
        return view;
    }

private:
    void tickStateInitShowEnd();
    void tickStateInitDestroyEnd();
};
