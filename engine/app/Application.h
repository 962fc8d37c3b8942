#pragma once

#include <optional>

namespace engine {

// What the game asks of the drawing surface, in bits per channel and samples per pixel.
struct SurfaceAttributes {
    int red { 8 };
    int green { 8 };
    int blue { 8 };
    int alpha { 8 };
    int depth { 0 };
    int stencil { 0 };
    int multisampling { 0 };

    bool operator==(SurfaceAttributes const&) const = default;
};

// The engine's side of the application object. The host glue calls, in this order:
// `initSurfaceAttributes` before it creates the drawing surface, `applicationDidFinishLaunching`
// once the surface and the director's frame size are there, and afterwards the background and
// foreground callbacks as the operating system reports them, always on the main thread.
class Application {
public:
    Application() = default;
    virtual ~Application();
    Application(Application const&) = delete;
    Application& operator=(Application const&) = delete;

    // Lets the application request its surface through `setSurfaceAttributes`; the default keeps
    // the engine's defaults.
    virtual void initSurfaceAttributes() { }
    // Start-up; false when the application cannot run.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // What was requested last; the host glue reads it when it creates the surface.
    SurfaceAttributes const& surfaceAttributes() const { return m_surfaceAttributes; }

    // A fixed seed for the application's random numbers, set by the host before start-up, so that
    // two hosts fed the same input play the same game; none seeds from the clock.
    void setRandomSeed(std::optional<unsigned> seed) { m_randomSeed = seed; }
    std::optional<unsigned> randomSeed() const { return m_randomSeed; }

protected:
    void setSurfaceAttributes(SurfaceAttributes const& attributes) { m_surfaceAttributes = attributes; }

private:
    SurfaceAttributes m_surfaceAttributes;
    std::optional<unsigned> m_randomSeed;
};

}
