#pragma once

#include "rooms/closeups/RoomNodeZoomEventWaitBack.h"

// The bank box's button panel, opened inside the bank box close-up: six toggle buttons whose answer
// is buttons 0, 1 and 5 on and the rest off.
class RoomNodeZoomEventBankBox : public RoomNodeZoomEventWaitBack {
public:
    static RoomNodeZoomEventBankBox* create(RoomNodeZoomEventDelegate* delegate);

    void TouchBeganStateIdle(engine::Touch* touch) override;
    void tickStateInitShow(float dt) override;
    void tickStateInitDestroy(float dt) override;

    // True when the buttons shown make the answer's pattern.
    bool IsCorrectButtonState() const;

    engine::Sprite* m_boxSprite { nullptr };
    std::vector<engine::Ref<engine::Sprite>> m_buttons;

protected:
    void tickStateWaitBackEnd() override;

private:
    explicit RoomNodeZoomEventBankBox(RoomNodeZoomEventDelegate* delegate);
    // The buttons show and work only once items 9 and 11 are in the box.
    static bool ButtonsUsable();
};
