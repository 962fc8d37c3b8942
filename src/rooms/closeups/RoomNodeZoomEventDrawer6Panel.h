#pragma once

#include "rooms/closeups/RoomNodeZoomEventWaitBack.h"

#include <array>

// The three-dial lock of drawer 6: item 15 makes the dials appear, 1-4-3 and a tap on the handle
// open it; then it waits and asks its owner, every frame, to be closed.
class RoomNodeZoomEventDrawer6Panel : public RoomNodeZoomEventWaitBack {
public:
    static RoomNodeZoomEventDrawer6Panel* create(RoomNodeZoomEventDelegate* delegate);

    void TouchBeganStateIdle(engine::Touch* touch) override;
    void tickStateInitShow(float dt) override;
    void tickStateInitDestroy(float dt) override;

    bool IsCorrectButtonState() const;

    engine::Sprite* m_panelSprite { nullptr };
    engine::Sprite* m_lockSprite { nullptr };
    std::array<engine::Sprite*, 3> m_dialSprites {};
    std::array<int, 3> m_dialValues {};

protected:
    void tickStateWaitBackEnd() override;

private:
    explicit RoomNodeZoomEventDrawer6Panel(RoomNodeZoomEventDelegate* delegate);
    void ShowDial(size_t dial);
};
