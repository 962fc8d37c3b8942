/*
 * Follows one touch for a node: `GetTouch` takes it up, and the ended and cancelled handlers
 * release it when it is reported.
 */
#include "app/NodeTouch.h"

void NodeTouch::ccTouchesEnded(engine::TouchList const& touches)
{
    if (m_touch.IsIn(touches))
        m_touch.Clear();
}

void NodeTouch::ccTouchesCancelled(engine::TouchList const& touches)
{
    if (touches.empty()) {
        m_touch.Clear();
        return;
    }
    ccTouchesEnded(touches);
}

engine::Touch* NodeTouch::GetTouch(engine::TouchList const& touches, bool allowNew)
{
    return m_touch.Get(touches, allowNew);
}
