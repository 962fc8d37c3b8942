#include "engine/app/FramePacer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

// Where within a frame the count starts: half way, so that a clock that ticks at the game's own
// rate with some jitter stays clear of the frame's edges and owes exactly one frame per tick,
// rather than none on one tick and two on the next.
constexpr double kStartPhase = 0.5;

}

FramePacer::FramePacer(double interval, int maxCatchUp)
    : m_interval(interval)
    , m_maxCatchUp(std::max(1, maxCatchUp))
    , m_owed(kStartPhase * interval)
{
    assert(interval > 0);
}

void FramePacer::reset()
{
    m_owed = kStartPhase * m_interval;
}

void FramePacer::setInterval(double interval)
{
    if (interval > 0 && std::isfinite(interval) && interval != m_interval) {
        m_interval = interval;
        reset();
    }
}

int FramePacer::owe(double elapsedSeconds)
{
    // Beyond the catch-up bound time is let go anyway; the cap keeps the sum finite.
    if (elapsedSeconds > 0)
        m_owed += std::min(elapsedSeconds, (m_maxCatchUp + 1) * m_interval);
    double const whole = std::floor(m_owed / m_interval);
    if (whole < 1)
        return 0;
    // After a stall the frames beyond the bound are let go; the phase within a frame is kept.
    m_owed -= whole * m_interval;
    return int(std::min(whole, double(m_maxCatchUp)));
}

}
