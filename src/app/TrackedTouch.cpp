/*
 * Remembers one touch and compares by object, so that other fingers are passed over until `Clear`
 * lets the first one go.
 */
#include "app/TrackedTouch.h"

#include <algorithm>

engine::Touch* TrackedTouch::Get(engine::TouchList const& touches, bool allowNew)
{
    for (engine::Touch* touch : touches) {
        if (touch == m_touch.get() || (!m_touch && allowNew)) {
            m_touch = touch;
            return touch;
        }
    }
    return nullptr;
}

bool TrackedTouch::IsIn(engine::TouchList const& touches) const
{
    return m_touch && std::find(touches.begin(), touches.end(), m_touch.get()) != touches.end();
}
