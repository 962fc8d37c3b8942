#pragma once

#include "rooms/closeups/RoomNodeZoomEventBase.h"
#include "rooms/closeups/RoomNodeZoomEventDelegate.h"

class RoomNodeZoomEventBankBox;

// The bank box: items 9, 14 and 11 prepare it, its lid toggles, and when prepared it opens its
// button panel as a nested close-up, whose answer shows the prize, item 5.
//
// Extra states: InitDestroySubEvent (6) closes the nested panel, DestroySubEvent (7) waits until it
// is gone and returns to Idle.
class RoomNodeZoomEventBankBox1 : public RoomNodeZoomEventBase, public RoomNodeZoomEventDelegate {
public:
    enum State {
        StateInitDestroySubEvent = 6,
        StateDestroySubEvent = 7,
    };

    static RoomNodeZoomEventBankBox1* create(RoomNodeZoomEventDelegate* delegate);

    // The first Back closes only an open button panel.
    void Back() override;
    void tick(float dt) override;
    void TouchBeganStateIdle(engine::Touch* touch) override;
    void tickStateInitShow(float dt) override;
    void tickStateInitDestroy(float dt) override;

    // The nested panel's requests: all but its event go on to this view's own owner.
    void RoomNodeZoomEventDelegateGetItem(int item) override;
    void RoomNodeZoomEventDelegateDeleteItem(int item) override;
    void RoomNodeZoomEventDelegatePushKey(int key) override;
    bool RoomNodeZoomEventDelegateIsEquipItem(int item) override;
    // The nested panel found its answer: the prize appears.
    void RoomNodeZoomEventDelegateEventProc(RoomNodeZoomEventBase* view, int event) override;
    void RoomNodeZoomEventDelegateSetEnableKey(int key, bool enable) override;

    // The box, its slot and the prize follow the flags.
    void UpdateBankBox();
    void tickStateInitDestroySubEvent(float dt);
    void tickStateDestroySubEvent(float dt);

    engine::Sprite* m_boxSprite { nullptr };
    engine::Sprite* m_slotSprite { nullptr };
    engine::Sprite* m_prizeSprite { nullptr };
    engine::Ref<RoomNodeZoomEventBankBox> m_subEvent;

private:
    using RoomNodeZoomEventBase::RoomNodeZoomEventBase;
    // True when the tap was used up and the base must not see it.
    bool TouchBox();
};
