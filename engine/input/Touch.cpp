/*
 * Converts a touch's stored view positions to scene coordinates on request through the shared
 * director, keeping no converted copy.
 */
#include "engine/input/Touch.h"

#include "engine/scene/Director.h"

namespace engine {

Vec2 Touch::getLocation() const
{
    return Director::shared().convertToGL(m_location);
}

Vec2 Touch::getPreviousLocation() const
{
    return Director::shared().convertToGL(m_previousLocation);
}

Vec2 Touch::getStartLocation() const
{
    return Director::shared().convertToGL(m_startLocation);
}

}
