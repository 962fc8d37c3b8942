#pragma once

#include "game/GameMainLayerRoomNodeBase.h"

#include <array>

namespace engine {
class Sprite;
}

// Wall 3: the chest of drawers (drawers 1 to 4, the front below drawer 4, drawer 6 behind its dial
// lock), the book, the garbage can and the bank box, with items 4 and 14 lying in the open. The
// close-ups do the puzzles; the wall keeps its small pictures in step with them, unlocks drawers 1
// and 4 with their keys, and opens drawer 6 by itself once its lock is solved.
//
// State        | a tick does                                         | left by
// 0..2         | the base's                                          | as the base
// 3 ZoomEvent  | ticks the close-up; once it is gone, opens the one  | close-up removed -> 1 or 2,
//              | waiting to follow it (drawer 6 after its lock)      | or a waiting one opens -> 3
class GameMainLayerRoomNode3 : public GameMainLayerRoomNodeBase {
public:
    enum ZoomEventId {
        ZoomEventGarbageCan = 1,
        ZoomEventBook = 3,
        ZoomEventBankBox = 4,
        ZoomEventDrawer1 = 5,
        ZoomEventDrawer2 = 6,
        ZoomEventDrawer3 = 7,
        ZoomEventDrawer4 = 8,
        // The front below drawer 4 shows the drawer-3 view.
        ZoomEventDrawer3Below4 = 9,
        ZoomEventDrawer6 = 10,
    };

    static GameMainLayerRoomNode3* create(GameMainLayerRoomNodeDelegate* delegate);

    // The bank box refreshes the wall's pictures of it as it starts closing; the dial lock shows
    // its part on the wall, and once solved closes and has drawer 6 open after it.
    void RoomNodeZoomEventDelegateEventProc(RoomNodeZoomEventBase* view, int code) override;
    void Init() override;
    void ZoomEvent(int id) override;
    void GetItemProc(int id) override;
    // After the base's work, opens the close-up waiting for the open one to have gone.
    void tickStateZoomEvent(float dt) override;

    // The slot, the prize and the miniature buttons follow the flags.
    void UpdateBankBox();

    engine::Sprite* m_drawer4Mark { nullptr };
    engine::Sprite* m_prizeMark { nullptr };
    engine::Sprite* m_item4Sprite { nullptr };
    engine::Sprite* m_slotMark { nullptr };
    engine::Sprite* m_item14Sprite { nullptr };
    engine::Sprite* m_lockMark { nullptr };
    std::array<engine::Sprite*, 6> m_buttonMarks {};
    int m_pendingZoomEvent { -1 };
    float m_drawer6Delay { 0 };

    // A drawer locked until its key, an item, is used on it.
    struct KeyedDrawer {
        int flag;
        int key;
        int unlockSound;
        int lockedSound;
    };

private:
    enum class DrawerLock { Locked, JustUnlocked, Open };

    using GameMainLayerRoomNodeBase::GameMainLayerRoomNodeBase;
    // Unlocks the drawer when its key is selected; without a key found yet, taps pause briefly.
    DrawerLock TryDrawerLock(KeyedDrawer const& drawer);
    void UpdateLockMark();
};
