/*
 * Turns frame times into progress for timed actions and gives instant ones a single full update;
 * starting either kind again resets its progress.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
    m_started = true;
}

bool ActionInterval::isDone() const
{
    return m_started && m_elapsed + kTimeEpsilon >= m_duration;
}

void ActionInterval::step(float dt)
{
    m_elapsed += dt;
    // A zero duration goes straight to 1, which also avoids dividing by zero.
    double fraction = (m_duration <= 0 || m_elapsed + kTimeEpsilon >= m_duration) ? 1.0 : m_elapsed / m_duration;
    update(static_cast<float>(std::clamp(fraction, 0.0, 1.0)));
}

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float)
{
    update(1);
    m_done = true;
}

}
