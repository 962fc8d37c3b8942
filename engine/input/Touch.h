#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

#include <vector>

namespace engine {

// One finger on the screen, the same object from touch-down to touch-up.
// Locations in view are design points with the origin at the top left and y down.
class Touch : public Object {
public:
    Touch(int id, Vec2 viewLocation)
        : m_id(id)
        , m_location(viewLocation)
        , m_previousLocation(viewLocation)
        , m_startLocation(viewLocation)
    {
    }

    int getID() const { return m_id; }
    Vec2 getLocationInView() const { return m_location; }
    Vec2 getPreviousLocationInView() const { return m_previousLocation; }
    Vec2 getStartLocationInView() const { return m_startLocation; }
    // The same locations in scene coordinates (origin bottom left, y up).
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }

    void moveTo(Vec2 viewLocation)
    {
        m_previousLocation = m_location;
        m_location = viewLocation;
    }

private:
    int m_id;
    Vec2 m_location;
    Vec2 m_previousLocation;
    Vec2 m_startLocation;
};

// The touches that changed in one event.
using TouchList = std::vector<Touch*>;

enum class TouchPhase {
    Began,
    Moved,
    Ended,
    Cancelled,
};

// One finger's window position in an input event from the host.
struct TouchPoint {
    int id { 0 };
    Vec2 windowLocation;
};

}
