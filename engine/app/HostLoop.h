#pragma once

#include "engine/app/FramePacer.h"
#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/render/Image.h"
#include "engine/render/SoftwareRenderer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Application;
class Director;

// What an entry point did. The values are part of the hosts' interface (the Java host gets them
// as ints), so they never change.
enum class HostStatus {
    // It did what it says.
    Done = 0,
    // Nothing to do: no frame owed yet, none in the background or while no thread holds the
    // surface, a second pause, a resume without a pause, a surface let go that none held.
    Idle = 1,
    // Refused: the first surface has not come yet.
    NotStarted = 2,
    // Refused: the game has ended (quit, or the director ended itself).
    Ended = 3,
    // Refused: called from a thread other than the drawing thread.
    WrongThread = 4,
    // Refused: an argument out of range (a size, too many fingers, a coordinate that is not a number
    // or far outside any screen, a missing path).
    Invalid = 5,
    // The application's start-up failed; the game has ended.
    Failed = 6,
    // A frame ran and looks as the one before: the host need not show it again.
    Unchanged = 7,
};

// The phone's two hardware keys.
enum class HostKey {
    Back,
    Menu,
};

// What a host hands the engine before the first surface.
struct HostSettings {
    // The folder of the game's resources (pictures, fonts, sounds, texts).
    std::string resourceRoot;
    // The folder of the save file and the caches; empty keeps the engine's default.
    std::string writablePath;
    // A fixed random seed, so that two hosts fed the same input draw the same frames.
    std::optional<unsigned> randomSeed;
};

// The engine's entry points for every host that owns the window, the thread and the input and
// calls in: the desktop program, the Java host (through its native methods) and the web page
// (through its exports). They do what a phone's host glue does: start-up on the first surface (the
// application's surface attributes, the frame size, `applicationDidFinishLaunching`), frames paced
// from the host's clock into our own rasterizer, touches in window pixels, the back and menu keys,
// background and foreground, and quitting.
//
// Threads: the drawing thread is whichever thread holds the current surface. `surfaceCreated`
// binds its caller; `surfaceDestroyed` lets it go, and the next `surfaceCreated` binds the thread
// that calls it (a phone's render thread dies with its view on every recreation), while the game,
// its textures and the last frame live on. While a thread holds the surface, a call from any other
// thread is refused with `WrongThread` before it waits for anything, and changes nothing; `post`
// is the exception, which queues work for the drawing thread's next frame. While no thread holds
// it, the input and lifecycle calls (touches, keys, pause, resume, quit) are taken from any thread
// and the frame calls are `Idle`. Once the game has ended every call, from every thread, is `Ended`.
// The entry points but `post` run under one lock (recursive: a host's answer to a host call may
// call in), so none of them races another; the accessors below are for the drawing thread.
class HostLoop {
public:
    // Applies the settings to the engine's services; `application` must outlive the loop.
    HostLoop(Application& application, HostSettings settings);
    // Takes the renderer away from the director again.
    ~HostLoop();
    HostLoop(HostLoop const&) = delete;
    HostLoop& operator=(HostLoop const&) = delete;

    // The drawing surface exists, `width` x `height` window pixels, and the caller's thread draws
    // on it. The first time this starts the application; later (a surface made again, perhaps on
    // a new thread) it is a size change.
    HostStatus surfaceCreated(int width, int height);
    // The surface has a new size: the view-port is fitted again. The resources and the content
    // scale chosen at start-up stay.
    HostStatus surfaceChanged(int width, int height);
    // The surface is gone: the drawing thread is let go (`Idle` when none held it). The game and
    // the last frame stay for the next surface.
    HostStatus surfaceDestroyed();
    // The host's clock says `elapsedSeconds` passed since its last call. Runs the whole fixed
    // frames now owed (after a stall at most `kMaxCatchUpFrames`, the rest let go), then draws
    // once: `Done` when a new picture exists, `Unchanged` when frames ran but the picture is the
    // last one, `Idle` when no frame was owed yet or in the background (so no picture exists
    // before the first `Done`). `Invalid` for a time that is negative or not a number.
    HostStatus advance(double elapsedSeconds);
    // Exactly one fixed frame, drawn, whatever the clock says: for scripts and tests. `Done` when a
    // new frame was drawn, `Unchanged` when the frame's display list did not change (the last
    // frame stands for it), `Idle` in the background or while the director's frames are stopped.
    HostStatus drawFrame();
    // Fingers that went down, moved, went up or were cancelled, in window pixels (origin top
    // left); each id stays one finger from down to up. Delivered at the start of the next frame.
    // `Invalid` for no finger, too many, or a coordinate that is not a number or beyond
    // `kMaxCoordinate`.
    HostStatus touches(TouchPhase phase, std::span<TouchPoint const> points);
    // `touches` with the points in view points of the design screen (origin top left, y down), as
    // a script names them; each is put where the view-port shows it in the surface.
    HostStatus touchesInView(TouchPhase phase, std::span<TouchPoint const> viewPoints);
    // A key released; delivered at the start of the next frame.
    HostStatus key(HostKey key);
    // To the background: the application saves and stops its frames and sound.
    HostStatus pause();
    // Back to the foreground; the time spent away is not caught up.
    HostStatus resume();
    // Ends the game: every scene leaves and every later frame is refused.
    HostStatus quit();
    // Queues `task` for the drawing thread, which runs it at the start of its next frame, from any
    // thread: the calls a host makes from its interface thread. `Ended` after the game ended,
    // `Invalid` when the queue is full (a host flooding it).
    HostStatus post(std::function<void()> task);

    // The frame finished last (rows top to bottom, R G B A bytes, the design size times the
    // content scale), which an unchanged frame leaves as it was; empty before the first frame.
    // Valid until the next frame.
    Image const& frame() const { return m_renderer.framebuffer(); }
    // How long until `advance` owes the next frame, for a host that sleeps between frames.
    double secondsUntilNextFrame() const;
    // How many frames ran so far, drawn or unchanged: 1 for the first.
    uint64_t frameNumber() const { return m_frameNumber; }
    // Where the frame drawn last may differ from the frame drawn before it, so that a host can
    // bring its copy of that frame up to date by looking there only.
    struct FrameChange {
        // The two pictures, by numbers never given twice in the process (so a copy of a frame of
        // an ended game never passes for one of the next); 0 for none.
        uint64_t picture { 0 };
        uint64_t previous { 0 };
        // Framebuffer pixels, columns [left, right), rows [top, bottom): the whole frame when it
        // may differ anywhere.
        int left { 0 };
        int top { 0 };
        int right { 0 };
        int bottom { 0 };
    };
    FrameChange const& lastFrameChange() const { return m_change; }
    // Where the game is drawn in the surface, window pixels, origin bottom left.
    Rect viewPort() const;
    bool isStarted() const { return m_started; }
    bool isPaused() const { return m_paused; }
    bool hasEnded() const;
    // True when a thread holds the surface.
    bool hasSurface() const;

    // True on the thread that holds the surface. Hosts check it before they touch the frame or
    // the sound queue from a call of their own.
    bool onDrawingThread() const;

    // Largest surface side, most fingers in one event and the largest touch coordinate (window
    // pixels) the loop takes.
    static constexpr int kMaxSurfaceSide = 16384;
    static constexpr size_t kMaxTouchPoints = 32;
    static constexpr float kMaxCoordinate = 1e6f;
    // Most frames one `advance` runs after a stall.
    static constexpr int kMaxCatchUpFrames = 4;
    // Most tasks `post` holds before the next frame.
    static constexpr size_t kMaxPostedTasks = 256;

private:
    // The status a call that needs a running game gets, or nullopt when it may go on. A call that
    // needs the surface is idle while no thread holds it; a lifecycle call is taken then.
    enum class Needs { Surface, AnyThreadWhileDetached };
    std::optional<HostStatus> refusal(Needs needs) const;
    // Runs `body` under the loop's lock unless the call is refused.
    template<typename Body>
    HostStatus serve(Needs needs, Body body);
    bool heldByAnotherThread() const;
    HostStatus advanceLocked(double elapsedSeconds);
    // One fixed frame's update, after the posted tasks.
    void updateOnce();
    // Draws the frame unless it is unchanged, and notes where it changed.
    HostStatus render(Director& director);
    void runPostedTasks();

    Application& m_application;
    SoftwareRenderer m_renderer;
    FramePacer m_pacer;
    // The thread that holds the surface; empty while none does.
    std::atomic<std::thread::id> m_drawingThread {};
    // Serialises the entry points; recursive, because a host's answer to a host call may call in.
    mutable std::recursive_mutex m_lock;
    std::mutex m_postedLock;
    std::vector<std::function<void()>> m_posted;
    bool m_started { false };
    bool m_paused { false };
    // Quit, or a failed start-up; read by `post` from any thread.
    mutable std::atomic<bool> m_ended { false };
    uint64_t m_frameNumber { 0 };
    FrameChange m_change;
};

}
