#pragma once

#include "rooms/closeups/RoomNodeZoomEventBase.h"

// A close-up that, once solved, waits a moment and then acts on every tick until its owner closes
// it (the dial lock and the bank box's button panel).
//
// State            | a tick does                          | left by
// 6 InitWaitBack   | starts the wait                      | -> 7 at once
// 7 WaitBack       | counts the wait down, then           | closed by the owner
//                  | tickStateWaitBackEnd on every tick   |
class RoomNodeZoomEventWaitBack : public RoomNodeZoomEventBase {
public:
    enum State {
        StateInitWaitBack = 6,
        StateWaitBack = 7,
    };

    void tick(float dt) override;
    void tickStateInitWaitBack(float dt);
    void tickStateWaitBack(float dt);

protected:
    RoomNodeZoomEventWaitBack(RoomNodeZoomEventDelegate* delegate, float waitBackTime)
        : RoomNodeZoomEventBase(delegate)
        , m_waitBackTime(waitBackTime)
    {
    }
    virtual void tickStateWaitBackEnd() = 0;

private:
    float m_waitBackTime;
};
