/*
 * Checks and orders the calls a host makes into the engine. Calls that return a status test the
 * thread first, then the state of the game and their arguments, and refuse before they reach the
 * director or the application. The first valid surface starts the application; from then on input
 * waits in the director's queue for a frame. The flags for started, paused and ended hold the
 * state, but the director can also end the game itself.
 */
#include "engine/app/HostLoop.h"

#include "engine/app/Application.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/services/FileUtils.h"

#include <cmath>
#include <vector>

namespace engine {

namespace {

// Accepts sides from 1 to 16384, whole numbers that a float holds exactly.
bool isSurfaceSize(int width, int height)
{
    return width > 0 && height > 0 && width <= HostLoop::kMaxSurfaceSide && height <= HostLoop::kMaxSurfaceSide;
}

}

HostLoop::HostLoop(Application& application, HostSettings settings)
    : m_application(application)
{
    FileUtils& files = FileUtils::shared();
    // An empty root leaves the one in FileUtils as it is.
    if (!settings.resourceRoot.empty())
        files.setResourceRoot(settings.resourceRoot);
    if (!settings.writablePath.empty())
        files.setWritablePath(settings.writablePath);
    m_application.setRandomSeed(settings.randomSeed);
}

HostLoop::~HostLoop()
{
    Director& director = Director::shared();
    // m_renderer dies with this object, so the director must let go of it. A different renderer
    // set in the meantime stays.
    if (director.getRenderer() == &m_renderer)
        director.setRenderer(nullptr);
}

bool HostLoop::onDrawingThread()
{
    std::thread::id const self = std::this_thread::get_id();
    // A default id belongs to no thread and marks the slot as free. When the exchange fails, it
    // writes the stored id into expected.
    std::thread::id expected {};
    // The first caller wins; a later caller compares against the winner.
    if (m_drawingThread.compare_exchange_strong(expected, self))
        return true;
    return expected == self;
}

std::optional<HostStatus> HostLoop::refusal()
{
    // Comes first because the flags below are plain members, meant for the drawing thread alone.
    if (!onDrawingThread())
        return HostStatus::WrongThread;
    if (!m_started)
        return HostStatus::NotStarted;
    if (hasEnded())
        return HostStatus::Ended;
    return std::nullopt;
}

bool HostLoop::hasEnded() const
{
    // The director is shared, so its end counts only once this loop has started the game on it.
    return m_ended || (m_started && Director::shared().hasEnded());
}

HostStatus HostLoop::surfaceCreated(int width, int height)
{
    if (!onDrawingThread())
        return HostStatus::WrongThread;
    if (m_started)
        return surfaceChanged(width, height);
    if (m_ended)
        return HostStatus::Ended;
    if (!isSurfaceSize(width, height))
        return HostStatus::Invalid;
    // The order of the phone's glue: the surface is asked for, then it is there with its size,
    // then the application starts on it.
    m_application.initSurfaceAttributes();
    Director& director = Director::shared();
    director.setFrameSize({ float(width), float(height) });
    director.setRenderer(&m_renderer);
    // Set before start-up, so that calls back into the loop from there are not refused as
    // NotStarted. After a failed start both flags are set, and later calls get Ended.
    m_started = true;
    if (!m_application.applicationDidFinishLaunching()) {
        m_ended = true;
        director.end();
        return HostStatus::Failed;
    }
    return HostStatus::Done;
}

HostStatus HostLoop::surfaceChanged(int width, int height)
{
    if (auto refused = refusal())
        return *refused;
    if (!isSurfaceSize(width, height))
        return HostStatus::Invalid;
    Director::shared().setFrameSize({ float(width), float(height) });
    return HostStatus::Done;
}

HostStatus HostLoop::drawFrame()
{
    if (auto refused = refusal())
        return *refused;
    if (m_paused)
        return HostStatus::Idle;
    Director& director = Director::shared();
    if (!director.isAnimating())
        return HostStatus::Idle;
    // The step is fixed, not measured, so a late host slows the game down instead of making it
    // jump.
    bool drawn = director.step(float(director.getAnimationInterval()));
    // The frame may have ended the game (a scene stack popped empty); then nothing was drawn.
    if (director.hasEnded())
        return HostStatus::Ended;
    ++m_frameNumber;
    return drawn ? HostStatus::Done : HostStatus::Unchanged;
}

HostStatus HostLoop::touches(TouchPhase phase, std::span<TouchPoint const> points)
{
    if (auto refused = refusal())
        return *refused;
    if (points.empty() || points.size() > kMaxTouchPoints)
        return HostStatus::Invalid;
    // The whole batch is checked before queuing, so one bad coordinate rejects all of its points.
    for (TouchPoint const& point : points) {
        if (!std::isfinite(point.windowLocation.x) || !std::isfinite(point.windowLocation.y))
            return HostStatus::Invalid;
    }
    // Copied because the span only borrows the host's memory, while the queue is read later.
    Director::shared().queueTouches(phase, std::vector<TouchPoint>(points.begin(), points.end()));
    return HostStatus::Done;
}

HostStatus HostLoop::key(HostKey key)
{
    if (auto refused = refusal())
        return *refused;
    Director::shared().queueKeyReleased(key == HostKey::Back ? kKeyCodeBack : kKeyCodeMenu);
    return HostStatus::Done;
}

HostStatus HostLoop::pause()
{
    if (auto refused = refusal())
        return *refused;
    if (m_paused)
        return HostStatus::Idle;
    // Set before the callback, so a nested pause returns Idle instead of repeating it.
    m_paused = true;
    m_application.applicationDidEnterBackground();
    return HostStatus::Done;
}

HostStatus HostLoop::resume()
{
    if (auto refused = refusal())
        return *refused;
    if (!m_paused)
        return HostStatus::Idle;
    m_paused = false;
    m_application.applicationWillEnterForeground();
    return HostStatus::Done;
}

HostStatus HostLoop::quit()
{
    // Does not use refusal, since quitting is allowed before the first surface; a surface that
    // comes afterwards gets Ended.
    if (!onDrawingThread())
        return HostStatus::WrongThread;
    if (hasEnded())
        return HostStatus::Ended;
    m_ended = true;
    Director::shared().end();
    return HostStatus::Done;
}

Rect HostLoop::viewPort() const
{
    return Director::shared().getViewPortRect();
}

}
