#pragma once

#include "rooms/closeups/RoomNodeZoomEventBase.h"

// The veiled close-ups of the room's containers: the garbage can, the book, the colour box and
// drawers 1, 2, 3, 4 and 6. They differ only in their picture, the item they offer and its
// record, their sounds, their entrance and whether a tap on the drawer front closes them, so one
// class reads all of that from the member's row of a table; the named views are thin.
//
// State      | a tick does                                  | left by
// 1 InitShow | counts the show delay down, then the base    | -> 2 once the delay has run out
//            | entrance and the content                     |
// then as the base: 2 Show, 0 Idle, 3 InitDestroy, 4 Destroy, 5 WaitDelete.
class RoomNodeZoomEventContainer : public RoomNodeZoomEventBase {
public:
    // The members of the family, naming their rows.
    enum class Kind {
        GarbageCan,
        Book,
        ColorBox,
        Drawer1,
        Drawer2,
        Drawer3,
        Drawer4,
        Drawer6,
    };

    void TouchBeganStateIdle(engine::Touch* touch) override;
    void tickStateInitShow(float dt) override;
    void tickStateInitDestroy(float dt) override;
    void GetItemProc(int item) override;

    // The object's picture, for the members that keep it; cleared when closing starts.
    engine::Sprite* m_pictureSprite { nullptr };
    // The offered item's picture; null when none is offered or once it is taken.
    engine::Sprite* m_itemSprite { nullptr };
    // Seconds to wait before the entrance starts.
    float m_showDelay { 0 };

protected:
    RoomNodeZoomEventContainer(RoomNodeZoomEventDelegate* delegate, Kind kind, float delay)
        : RoomNodeZoomEventBase(delegate)
        , m_showDelay(delay)
        , m_kind(kind)
    {
    }

private:
    bool IsItemOffered() const;
    void AddPicture();

    Kind m_kind;
};

// Whether a member's factory takes the entrance delay.
enum class ShowDelay { No, Yes };

// A named member of the family: its factory and its row.
template<typename View, RoomNodeZoomEventContainer::Kind kind, ShowDelay delayed = ShowDelay::No>
class RoomNodeZoomEventContainerView : public RoomNodeZoomEventContainer {
public:
    static View* create(RoomNodeZoomEventDelegate* delegate)
        requires(delayed == ShowDelay::No)
    {
        return createView(new View(delegate, 0));
    }
    static View* create(RoomNodeZoomEventDelegate* delegate, float delay)
        requires(delayed == ShowDelay::Yes)
    {
        return createView(new View(delegate, delay));
    }

protected:
    RoomNodeZoomEventContainerView(RoomNodeZoomEventDelegate* delegate, float delay)
        : RoomNodeZoomEventContainer(delegate, kind, delay)
    {
    }
};
