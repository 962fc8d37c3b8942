#include "engine/app/FramePacer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

// A host clock's ticks rarely add up to the interval exactly (60 Hz vsync timestamps in whole
// nanoseconds fall short by a fraction); this much of a frame counts as the whole frame, so a
// display at the game's own rate owes one frame per refresh instead of skipping one now and then.
constexpr double kFrameTolerance = 1e-3;

}

FramePacer::FramePacer(double interval, int maxCatchUp)
    : m_interval(interval)
    , m_maxCatchUp(std::max(1, maxCatchUp))
{
    assert(interval > 0);
}

void FramePacer::setInterval(double interval)
{
    if (interval > 0 && std::isfinite(interval))
        m_interval = interval;
}

int FramePacer::owe(double elapsedSeconds)
{
    // Beyond the catch-up bound time is let go anyway; the cap keeps the sum finite.
    if (std::isfinite(elapsedSeconds) && elapsedSeconds > 0)
        m_owed += std::min(elapsedSeconds, (m_maxCatchUp + 1) * m_interval);
    double const whole = std::floor(m_owed / m_interval + kFrameTolerance);
    if (whole < 1)
        return 0;
    // What a frame taken within the tolerance borrows stays owed (a little below zero), so a
    // clock slightly faster than the game still adds up to the right game time.
    m_owed -= whole * m_interval;
    return int(std::min(whole, double(m_maxCatchUp)));
}

}
