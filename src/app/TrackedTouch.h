#pragma once

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"

// The one finger a screen or a dialog follows from touch-down to touch-up. The touch is held, so a
// touch that ended unseen can never be mistaken for a later one that reuses its address.
class TrackedTouch {
public:
    // The followed touch when it is in `touches`, or, while none is followed and `allowNew` is set,
    // the first touch of the list, which is then followed; otherwise null and nothing changes.
    engine::Touch* Get(engine::TouchList const& touches, bool allowNew);
    bool IsIn(engine::TouchList const& touches) const;
    void Clear() { m_touch.reset(); }
    engine::Touch* get() const { return m_touch.get(); }

private:
    engine::Ref<engine::Touch> m_touch;
};
