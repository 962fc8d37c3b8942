#pragma once

#include "rooms/closeups/RoomNodeZoomEventBase.h"

// The bank box's button panel, opened inside the bank box close-up: six toggle buttons whose answer
// is buttons 0, 1 and 5 on and the rest off.
class RoomNodeZoomEventBankBox : public RoomNodeZoomEventBase {
public:
    enum State {
        StateInitWaitBack = 6,
        StateWaitBack = 7,
    };

    static RoomNodeZoomEventBankBox* create(RoomNodeZoomEventDelegate* delegate);

    void tick(float dt) override;
    void TouchBeganStateIdle(engine::Touch* touch) override;
    void tickStateInitShow(float dt) override;
    void tickStateInitDestroy(float dt) override;

    void tickStateInitWaitBack(float dt);
    void tickStateWaitBack(float dt);
    // True when the buttons shown make the answer's pattern.
    bool IsCorrectButtonState() const;

    engine::Sprite* m_boxSprite { nullptr };
    std::vector<engine::Ref<engine::Sprite>> m_buttons;

private:
    using RoomNodeZoomEventBase::RoomNodeZoomEventBase;
    // The buttons show and work only once items 9 and 11 are in the box.
    static bool ButtonsUsable();
};
