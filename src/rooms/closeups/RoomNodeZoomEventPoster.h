#pragma once

#include "rooms/closeups/RoomNodeZoomEventBase.h"

// The four posters of wall 4, drawn again over their own place in the zoomed wall: no veil, no
// entrance and no fade, so the wall never darkens and the poster vanishes at once on closing. A
// tap on the poster closes it once nothing is left to take; the two right-hand posters hide an item.
//
// State         | a tick does                      | left by
// 1 InitShow    | places the poster and its item   | -> 0 at once
// 0 Idle        | nothing; touches are taken       | Back -> 3
// 3 InitDestroy | plays the poster's sound         | -> 5 at once
// 5 WaitDelete  | nothing                          | removed by the owner
class RoomNodeZoomEventPoster : public RoomNodeZoomEventBase {
public:
    enum class Kind {
        Upper,
        Under,
        UpperLeft,
        UnderLeft,
    };

    void TouchBeganStateIdle(engine::Touch* touch) override;
    void tickStateInitShow(float dt) override;
    void tickStateInitDestroy(float dt) override;
    void GetItemProc(int item) override;

    // The item behind the poster; null when none is offered or once it is taken.
    engine::Sprite* m_itemSprite { nullptr };

protected:
    RoomNodeZoomEventPoster(RoomNodeZoomEventDelegate* delegate, Kind kind)
        : RoomNodeZoomEventBase(delegate)
        , m_kind(kind)
    {
    }

private:
    Kind m_kind;
};

// A named poster: its factory and its row.
template<typename View, RoomNodeZoomEventPoster::Kind kind>
class RoomNodeZoomEventPosterView : public RoomNodeZoomEventPoster {
public:
    static View* create(RoomNodeZoomEventDelegate* delegate) { return createView(new View(delegate)); }

protected:
    explicit RoomNodeZoomEventPosterView(RoomNodeZoomEventDelegate* delegate)
        : RoomNodeZoomEventPoster(delegate, kind)
    {
    }
};
