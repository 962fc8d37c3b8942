#pragma once

#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/render/Image.h"
#include "engine/render/SoftwareRenderer.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <thread>

namespace engine {

class Application;

// What an entry point did. The values are part of the hosts' interface (the Java host gets them
// as ints), so they never change.
enum class HostStatus {
    // It did what it says.
    Done = 0,
    // Nothing to do: no frame while in the background, a second pause, a resume without a pause.
    Idle = 1,
    // Refused: the first surface has not come yet.
    NotStarted = 2,
    // Refused: the game has ended (quit, or the director ended itself).
    Ended = 3,
    // Refused: called from a thread other than the drawing thread.
    WrongThread = 4,
    // Refused: an argument out of range (a size, too many fingers, a coordinate that is not a number).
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
// calls in: the Java host (through its native methods) today, a web page later; the desktop
// program may move onto them too.
// They do what the phone's host glue does: start-up on the first surface (the application's
// surface attributes, the frame size, `applicationDidFinishLaunching`), frames by the director's
// fixed interval into our own rasterizer, touches in window pixels, the back and menu keys,
// background and foreground, and quitting.
//
// Threads: the first call's thread becomes the drawing thread; every later call from another
// thread is refused with `WrongThread` and changes nothing. The accessors below are for the
// drawing thread too.
class HostLoop {
public:
    // Applies the settings to the engine's services; `application` must outlive the loop.
    HostLoop(Application& application, HostSettings settings);
    // Takes the renderer away from the director again.
    ~HostLoop();
    HostLoop(HostLoop const&) = delete;
    HostLoop& operator=(HostLoop const&) = delete;

    // The drawing surface exists, `width` x `height` window pixels. The first time this starts
    // the application; later (a surface made again) it is a size change.
    HostStatus surfaceCreated(int width, int height);
    // The surface has a new size: the view-port is fitted again. The resources and the content
    // scale chosen at start-up stay.
    HostStatus surfaceChanged(int width, int height);
    // Advances the game by the director's fixed interval and draws; `Done` when a new frame was
    // drawn, `Unchanged` when the frame's display list did not change (the last frame stands for
    // it), `Idle` in the background.
    HostStatus drawFrame();
    // Fingers that went down, moved, went up or were cancelled, in window pixels (origin top
    // left); each id stays one finger from down to up. Delivered at the start of the next frame.
    HostStatus touches(TouchPhase phase, std::span<TouchPoint const> points);
    // A key released; delivered at the start of the next frame.
    HostStatus key(HostKey key);
    // To the background: the application saves and stops its frames and sound.
    HostStatus pause();
    // Back to the foreground.
    HostStatus resume();
    // Ends the game: every scene leaves and every later frame is refused.
    HostStatus quit();

    // The frame finished last (rows top to bottom, R G B A bytes, the design size times the
    // content scale), which an unchanged frame leaves as it was; empty before the first frame.
    // Valid until the next `drawFrame`.
    Image const& frame() const { return m_renderer.framebuffer(); }
    // How many frames ran so far, drawn or unchanged: 1 for the first.
    uint64_t frameNumber() const { return m_frameNumber; }
    // Where the game is drawn in the surface, window pixels, origin bottom left.
    Rect viewPort() const;
    bool isStarted() const { return m_started; }
    bool isPaused() const { return m_paused; }
    bool hasEnded() const;

    // True on the drawing thread; the first thread to ask (or to call an entry point) becomes it.
    // Hosts check it before they touch the frame or the sound queue from a call of their own.
    bool onDrawingThread();

    // Largest surface side and most fingers in one event the loop takes.
    static constexpr int kMaxSurfaceSide = 16384;
    static constexpr size_t kMaxTouchPoints = 32;

private:
    // The status a call that needs a running game gets, or nullopt when it may go on.
    std::optional<HostStatus> refusal();

    Application& m_application;
    SoftwareRenderer m_renderer;
    std::atomic<std::thread::id> m_drawingThread {};
    bool m_started { false };
    bool m_paused { false };
    // Quit, or a failed start-up.
    bool m_ended { false };
    uint64_t m_frameNumber { 0 };
};

}
