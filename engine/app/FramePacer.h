#pragma once

namespace engine {

// The one frame accumulator of every host: turns the time a host's clock says has passed into
// whole fixed frames. Time left over carries to the next call, so a display at any rate (30, 90,
// 120 Hz, with jitter) runs the game at the fixed rate, within half a frame of the clock; after a
// stall at most `maxCatchUp` frames are owed and the rest of the lost time is let go, so the game
// never races to catch up.
class FramePacer {
public:
    // `interval` in seconds (> 0); `maxCatchUp` the most frames one call can owe (>= 1).
    FramePacer(double interval, int maxCatchUp);

    // Adds `elapsedSeconds` (a negative time or not a number counts as none, an endless one as a
    // stall) and takes the whole frames now owed.
    int owe(double elapsedSeconds);
    // Forgets the time owed: after the background the game does not catch up the time it was away.
    void reset();

    void setInterval(double interval);
    // Time until the next whole frame is owed.
    double secondsUntilNextFrame() const { return m_owed >= m_interval ? 0 : m_interval - m_owed; }

private:
    double m_interval;
    int m_maxCatchUp;
    double m_owed;
};

}
