#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

#include <vector>

namespace engine {

// One finger on the screen, the same object from touch-down to touch-up.
// Locations in view are design points with the origin at the top left and y down; `viewHeight`
// is the height of the view in those points, which turns them into scene points (y up).
class Touch : public Object {
public:
    Touch(int id, Vec2 viewLocation, float viewHeight)
        : m_id(id)
        , m_viewHeight(viewHeight)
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
    Vec2 getLocation() const { return toScene(m_location); }
    Vec2 getPreviousLocation() const { return toScene(m_previousLocation); }
    Vec2 getStartLocation() const { return toScene(m_startLocation); }
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }

    void moveTo(Vec2 viewLocation)
    {
        m_previousLocation = m_location;
        m_location = viewLocation;
    }

private:
    Vec2 toScene(Vec2 viewPoint) const { return { viewPoint.x, m_viewHeight - viewPoint.y }; }

    int m_id;
    float m_viewHeight;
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
