/*
 * Puts two waiting states in front of the base tick; since one branch runs per tick, the countdown
 * starts on the tick after the wait is set.
 */
#include "rooms/closeups/RoomNodeZoomEventWaitBack.h"

void RoomNodeZoomEventWaitBack::tick(float dt)
{
    if (m_state == StateInitWaitBack)
        tickStateInitWaitBack(dt);
    else if (m_state == StateWaitBack)
        tickStateWaitBack(dt);
    RoomNodeZoomEventBase::tick(dt);
}

void RoomNodeZoomEventWaitBack::tickStateInitWaitBack(float)
{
    m_state = StateWaitBack;
    m_waitTime = m_waitBackTime;
}

void RoomNodeZoomEventWaitBack::tickStateWaitBack(float dt)
{
    if (CountDownWaitTime(dt))
        tickStateWaitBackEnd();
}
