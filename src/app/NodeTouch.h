#pragma once

#include "app/TrackedTouch.h"
#include "engine/scene/Node.h"

// The tracked-touch cache of nodes that are not screens (dialog windows). A derived node calls
// these from its own touch handlers. Its rules differ from the screen layer's: an empty list ends
// nothing, while an empty cancel forgets the touch.
class NodeTouch : public engine::Node {
public:
    // Forgets the followed touch when it is in the list.
    virtual void ccTouchesEnded(engine::TouchList const& touches);
    // An empty list forgets the followed touch; otherwise as touches ended, through the virtual handler.
    virtual void ccTouchesCancelled(engine::TouchList const& touches);
    // As `LayerBase::GetTouch`; an empty list gives null.
    virtual engine::Touch* GetTouch(engine::TouchList const& touches, bool allowNew);

    engine::Touch* GetTrackedTouch() const { return m_touch.get(); }

private:
    TrackedTouch m_touch;
};
