/*
 * Carries each host call into the shared director, one call at a time. Most calls pass through
 * `serve`, which refuses by game state and thread and then runs their body under the loop's lock.
 * A frame is one `updateOnce` (posted tasks, director update, sound time); `advanceLocked` runs as
 * many as the pacer owes and `drawFrame` exactly one, and either then draws at most once through
 * `render`. The drawing thread's id and the ended flag are atomics, so a call can be turned away
 * without the lock. Nothing but binding a surface, quitting and posting works before the first
 * successful `surfaceCreated`.
 */
#include "engine/app/HostLoop.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/services/FileUtils.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

namespace engine {

namespace {

bool isSurfaceSize(int width, int height)
{
    return width > 0 && height > 0 && width <= HostLoop::kMaxSurfaceSide && height <= HostLoop::kMaxSurfaceSide;
}

bool isCoordinate(float value)
{
    return std::isfinite(value) && std::fabs(value) <= HostLoop::kMaxCoordinate;
}

}

// The pacer starts with the director's interval of this moment; `surfaceCreated` sets it again
// once the application has started and may have chosen another.
HostLoop::HostLoop(Application& application, HostSettings settings)
    : m_application(application)
    , m_pacer(Director::shared().getAnimationInterval(), kMaxCatchUpFrames)
{
    FileUtils& files = FileUtils::shared();
    // An empty path leaves the service's current folder alone.
    if (!settings.resourceRoot.empty())
        files.setResourceRoot(settings.resourceRoot);
    if (!settings.writablePath.empty())
        files.setWritablePath(settings.writablePath);
    m_application.setRandomSeed(settings.randomSeed);
}

HostLoop::~HostLoop()
{
    Director& director = Director::shared();
    // Detaches only this loop's own renderer: if another loop has installed its renderer since,
    // the director must keep that one.
    if (director.getRenderer() == &m_renderer)
        director.setRenderer(nullptr);
}

bool HostLoop::onDrawingThread() const
{
    return m_drawingThread.load() == std::this_thread::get_id();
}

bool HostLoop::hasSurface() const
{
    // A default-constructed thread id stands for no thread, so it marks the surface as free.
    return m_drawingThread.load() != std::thread::id {};
}

bool HostLoop::heldByAnotherThread() const
{
    // Loaded once, so both comparisons judge the same holder even if the surface is let go in
    // between.
    std::thread::id const holder = m_drawingThread.load();
    return holder != std::thread::id {} && holder != std::this_thread::get_id();
}

// `serve` calls this with the lock held; `hasEnded` locks again, which the recursive mutex allows.
// The order decides the answer when several reasons apply: a wrong thread hears `WrongThread` even
// before the start.
std::optional<HostStatus> HostLoop::refusal(Needs needs) const
{
    // An ended game does nothing for any thread, so none needs refusing by its thread.
    if (m_ended)
        return HostStatus::Ended;
    if (heldByAnotherThread())
        return HostStatus::WrongThread;
    if (!m_started)
        return HostStatus::NotStarted;
    if (hasEnded())
        return HostStatus::Ended;
    if (needs == Needs::Surface && !hasSurface())
        return HostStatus::Idle;
    return std::nullopt;
}

template<typename Body>
HostStatus HostLoop::serve(Needs needs, Body body)
{
    // A thread that is refused never waits for a frame.
    if (m_ended)
        return HostStatus::Ended;
    if (heldByAnotherThread())
        return HostStatus::WrongThread;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Asked again under the lock: a surface may have been bound meanwhile.
    if (auto refused = refusal(needs))
        return *refused;
    return body();
}

// Copies the director's own end into `m_ended`, so that later lock-free checks see it too; that is
// why the flag is mutable. Once set, it is not cleared.
bool HostLoop::hasEnded() const
{
    if (m_ended)
        return true;
    // Another thread that holds the surface may be inside a frame: only the flag is read then.
    if (heldByAnotherThread())
        return false;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The director may have ended itself inside a frame (a scene stack popped empty).
    if (m_started && Director::shared().hasEnded())
        m_ended = true;
    return m_ended;
}

HostStatus HostLoop::surfaceCreated(int width, int height)
{
    if (m_ended)
        return HostStatus::Ended;
    // Binding is decided before the lock, so a thread that is refused never waits for a frame.
    std::thread::id expected {};
    // Takes the surface only if it is free. On failure `expected` receives the current holder, so
    // a thread that already holds the surface passes the next test with `bound` false, and any
    // other thread is refused.
    bool const bound = m_drawingThread.compare_exchange_strong(expected, std::this_thread::get_id());
    if (!bound && expected != std::this_thread::get_id())
        return HostStatus::WrongThread;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // A call that is refused leaves the surface as it found it.
    auto refuse = [&](HostStatus status) {
        // Undoes the binding only if this call made it or the game is over. A bad size from the
        // thread that already held the surface therefore does not cost it the surface.
        if (bound || hasEnded())
            m_drawingThread.store(std::thread::id {});
        return status;
    };
    if (hasEnded())
        return refuse(HostStatus::Ended);
    if (!isSurfaceSize(width, height))
        return refuse(HostStatus::Invalid);
    Director& director = Director::shared();
    // A later surface only brings a new size; the application must not be started twice.
    if (m_started) {
        director.setFrameSize({ float(width), float(height) });
        return HostStatus::Done;
    }
    // The order of the phone's glue: the surface is asked for, then it is there with its size,
    // then the application starts on it.
    m_application.initSurfaceAttributes();
    director.setFrameSize({ float(width), float(height) });
    director.setRenderer(&m_renderer);
    // Set before the application starts, so that a call it makes into the loop during start-up is
    // not refused as `NotStarted`.
    m_started = true;
    if (!m_application.applicationDidFinishLaunching()) {
        // The flag goes up first, so `refuse` also lets the thread go. The host gets `Failed` from
        // this call and `Ended` from the next `surfaceCreated`.
        m_ended = true;
        director.end();
        return refuse(HostStatus::Failed);
    }
    // The application chose its frame interval at start-up.
    m_pacer.setInterval(director.getAnimationInterval());
    return HostStatus::Done;
}

HostStatus HostLoop::surfaceChanged(int width, int height)
{
    return serve(Needs::Surface, [&] {
        if (!isSurfaceSize(width, height))
            return HostStatus::Invalid;
        Director::shared().setFrameSize({ float(width), float(height) });
        return HostStatus::Done;
    });
}

HostStatus HostLoop::surfaceDestroyed()
{
    // Does not go through `serve`, so the thread can be let go even after the game has ended.
    if (heldByAnotherThread())
        return HostStatus::WrongThread;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Asked again because another thread may have bound the surface while this one waited for the
    // lock.
    if (heldByAnotherThread())
        return HostStatus::WrongThread;
    if (!hasSurface())
        return HostStatus::Idle;
    m_drawingThread.store(std::thread::id {});
    return HostStatus::Done;
}

void HostLoop::runPostedTasks()
{
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> guard(m_postedLock);
        // The tasks are taken out under the queue's lock but run without it. A task may thus call
        // `post` without deadlock, and what it posts waits for the next update.
        tasks.swap(m_posted);
    }
    for (auto& task : tasks) {
        // A task may end the game; the rest of the batch is then dropped.
        if (hasEnded())
            return;
        task();
    }
}

void HostLoop::updateOnce()
{
    Director& director = Director::shared();
    runPostedTasks();
    if (hasEnded())
        return;
    // The game moves by its fixed interval, not by the host's measured time, so equal input gives
    // equal frames.
    director.update(float(director.getAnimationInterval()));
    // Sound that nothing plays here (a recording, a host's queue) plays out in the game's time.
    AudioEngine::shared().advance(director.getAnimationInterval());
    ++m_frameNumber;
}

HostStatus HostLoop::advance(double elapsedSeconds)
{
    // Infinity passes this test on purpose: the pacer caps it like a long stall.
    if (std::isnan(elapsedSeconds) || elapsedSeconds < 0)
        return heldByAnotherThread() ? HostStatus::WrongThread : HostStatus::Invalid;
    return serve(Needs::Surface, [&] { return advanceLocked(elapsedSeconds); });
}

HostStatus HostLoop::advanceLocked(double elapsedSeconds)
{
    Director& director = Director::shared();
    if (m_paused || !director.isAnimating()) {
        // Drops the time owed, so the first `advance` after a stop starts from half a frame again.
        m_pacer.reset();
        return HostStatus::Idle;
    }
    // At 60 frames a second a fresh pacer holds half a frame, so 1/60 s makes 1.5: one frame is
    // owed and half is kept. A stall of 1 s is capped to 5 intervals, making 5.5, of which 4
    // frames are returned.
    int const owed = m_pacer.owe(elapsedSeconds);
    if (owed == 0)
        return HostStatus::Idle;
    uint64_t const before = m_frameNumber;
    // Both conditions are asked before each frame, since the one before may have ended the game or
    // stopped the animation.
    for (int frame = 0; frame < owed && !hasEnded() && director.isAnimating(); ++frame)
        updateOnce();
    // A frame may have ended the game (a scene stack popped empty); then nothing is drawn.
    if (hasEnded())
        return HostStatus::Ended;
    if (m_frameNumber == before)
        return HostStatus::Idle;
    return render(director);
}

HostStatus HostLoop::render(Director& director)
{
    // `m_change` stays as it was, so it still describes the picture drawn last.
    if (!director.render())
        return HostStatus::Unchanged;
    // Numbered across every loop of the process.
    static std::atomic<uint64_t> s_pictures { 0 };
    Image const& frame = m_renderer.framebuffer();
    // Starts as the whole frame, and is narrowed below only when the director names an area and
    // this loop has drawn a picture before.
    FrameChange change { .picture = ++s_pictures, .previous = m_change.picture, .right = frame.width, .bottom = frame.height };
    std::optional<Rect> const where = director.lastFrameChange();
    Size const design = director.getWinSize();
    if (where && m_change.picture != 0 && design.width > 0 && design.height > 0) {
        // Rounded out, and a pixel more, so no pixel the frame drew there is left out.
        double const scaleX = frame.width / double(design.width);
        double const scaleY = frame.height / double(design.height);
        double const left = std::floor(where->getMinX() * scaleX) - 1;
        double const right = std::ceil(where->getMaxX() * scaleX) + 1;
        // Design y runs upwards and rows run downwards, so the rectangle's upper edge gives the
        // first row. With a design height of 320, a frame height of 640 and y from 100 to 150, top
        // is 340 - 1 = 339 and bottom is 440 + 1 = 441.
        double const top = std::floor((design.height - where->getMaxY()) * scaleY) - 1;
        double const bottom = std::ceil((design.height - where->getMinY()) * scaleY) + 1;
        // Converting a value that is not finite to int is undefined, so such a rectangle leaves
        // the whole frame marked. The clamp brings the extra pixel back inside the image, as when
        // left is -1.
        if (std::isfinite(left) && std::isfinite(right) && std::isfinite(top) && std::isfinite(bottom)) {
            change.left = int(std::clamp(left, 0.0, double(frame.width)));
            change.right = int(std::clamp(right, 0.0, double(frame.width)));
            change.top = int(std::clamp(top, 0.0, double(frame.height)));
            change.bottom = int(std::clamp(bottom, 0.0, double(frame.height)));
        }
    }
    m_change = change;
    return HostStatus::Done;
}

HostStatus HostLoop::drawFrame()
{
    return serve(Needs::Surface, [&] {
        Director& director = Director::shared();
        if (m_paused || !director.isAnimating())
            return HostStatus::Idle;
        // Bypasses the pacer, so the time owed to `advance` is unchanged.
        updateOnce();
        if (hasEnded())
            return HostStatus::Ended;
        return render(director);
    });
}

HostStatus HostLoop::touches(TouchPhase phase, std::span<TouchPoint const> points)
{
    return serve(Needs::AnyThreadWhileDetached, [&] {
        if (points.empty() || points.size() > kMaxTouchPoints)
            return HostStatus::Invalid;
        // All points are checked before any is queued: one bad coordinate refuses the whole event.
        for (TouchPoint const& point : points) {
            if (!isCoordinate(point.windowLocation.x) || !isCoordinate(point.windowLocation.y))
                return HostStatus::Invalid;
        }
        Director::shared().queueTouches(phase, std::vector<TouchPoint>(points.begin(), points.end()));
        return HostStatus::Done;
    });
}

HostStatus HostLoop::touchesInView(TouchPhase phase, std::span<TouchPoint const> viewPoints)
{
    std::vector<TouchPoint> points;
    for (TouchPoint const& point : viewPoints) {
        if (!isCoordinate(point.windowLocation.x) || !isCoordinate(point.windowLocation.y))
            return heldByAnotherThread() ? HostStatus::WrongThread : HostStatus::Invalid;
    }
    // The mapping needs the view-port, hence a started game. `touches` then locks anew and checks
    // count, state and the mapped coordinates, which may have left the allowed range.
    HostStatus status = serve(Needs::AnyThreadWhileDetached, [&] {
        Director const& director = Director::shared();
        for (TouchPoint const& point : viewPoints)
            points.push_back({ point.id, director.viewToWindow(point.windowLocation) });
        return HostStatus::Done;
    });
    return status == HostStatus::Done ? touches(phase, points) : status;
}

HostStatus HostLoop::key(HostKey key)
{
    return serve(Needs::AnyThreadWhileDetached, [&] {
        Director::shared().queueKeyReleased(key == HostKey::Back ? kKeyCodeBack : kKeyCodeMenu);
        return HostStatus::Done;
    });
}

HostStatus HostLoop::pause()
{
    return serve(Needs::AnyThreadWhileDetached, [&] {
        if (m_paused)
            return HostStatus::Idle;
        // Set before the callback, so a `pause` the application makes from inside it is `Idle`
        // instead of recursing.
        m_paused = true;
        m_application.applicationDidEnterBackground();
        return HostStatus::Done;
    });
}

HostStatus HostLoop::resume()
{
    return serve(Needs::AnyThreadWhileDetached, [&] {
        if (!m_paused)
            return HostStatus::Idle;
        m_paused = false;
        m_pacer.reset();
        m_application.applicationWillEnterForeground();
        return HostStatus::Done;
    });
}

HostStatus HostLoop::quit()
{
    if (m_ended)
        return HostStatus::Ended;
    if (heldByAnotherThread())
        return HostStatus::WrongThread;
    // Quitting is allowed before the first surface, which `serve` would refuse as `NotStarted`.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (heldByAnotherThread())
        return HostStatus::WrongThread;
    if (hasEnded())
        return HostStatus::Ended;
    // Raised before the director ends, so calls made into the loop while it shuts down already get
    // `Ended`.
    m_ended = true;
    Director::shared().end();
    return HostStatus::Done;
}

HostStatus HostLoop::post(std::function<void()> task)
{
    // An empty function would throw when the frame runs it.
    if (!task)
        return HostStatus::Invalid;
    // Read without the loop's lock: the interface thread must never wait for a frame.
    if (m_ended)
        return HostStatus::Ended;
    std::lock_guard<std::mutex> guard(m_postedLock);
    if (m_posted.size() >= kMaxPostedTasks)
        return HostStatus::Invalid;
    m_posted.push_back(std::move(task));
    return HostStatus::Done;
}

double HostLoop::secondsUntilNextFrame() const
{
    // Waits while another thread is inside a frame. Right after a reset the answer is half an
    // interval, about 8.3 ms at 60 frames a second.
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_pacer.secondsUntilNextFrame();
}

Rect HostLoop::viewPort() const
{
    return Director::shared().getViewPortRect();
}

}
