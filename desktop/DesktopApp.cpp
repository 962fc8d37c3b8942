#include "DesktopApp.h"

#include "DemoScene.h"
#include "DesktopWindow.h"

#include "base/Object.h"
#include "scene/Director.h"

#include <SDL.h>

#include <cstdio>

namespace desktop {

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 960;
constexpr float kDesignWidth = 320;
constexpr float kDesignHeight = 480;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kHeadlessDefaultFrames = 60;
// After a stall (a dragged window, a debugger) the loop catches up this many frames at most and
// lets the rest of the lost time go, rather than racing.
constexpr int kMaxCatchUpFrames = 4;

}

DesktopApp::DesktopApp(CommandLine options)
    : m_options(std::move(options))
{
}

int DesktopApp::run()
{
    setUpDirector();
    startFirstScene();
    int status = m_options.headless ? runHeadless() : runWindowed();
    if (status == 0 && !finish())
        status = 1;
    engine::Director::shared().end();
    engine::Director::shared().setRenderer(nullptr);
    return status;
}

void DesktopApp::setUpDirector()
{
    engine::Director& director = engine::Director::shared();
    // The framebuffer is the director's frame; the window shows it scaled, and maps the mouse back.
    director.setFrameSize({ float(kFrameWidth), float(kFrameHeight) });
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::ShowAll);
    director.setContentScaleFactor(kFrameWidth / kDesignWidth);
    director.setAnimationInterval(kFrameSeconds);
    director.setRenderer(&m_renderer);
}

void DesktopApp::startFirstScene()
{
    // FIXME: the game's own start-up takes this place once it exists; the demo goes then.
    engine::Director::shared().runWithScene(createDemoScene());
}

int DesktopApp::runHeadless()
{
    engine::Director& director = engine::Director::shared();
    int frames = m_options.frames.value_or(kHeadlessDefaultFrames);
    for (int frame = 0; frame < frames && !director.hasEnded(); ++frame)
        director.step(float(kFrameSeconds));
    return 0;
}

int DesktopApp::runWindowed()
{
    DesktopWindow window;
    std::string error;
    if (!window.open(kFrameWidth, kFrameHeight, "escape-room: engine demo", error)) {
        std::fprintf(stderr, "escape-room: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    engine::Director& director = engine::Director::shared();
    uint64_t const ticksPerSecond = SDL_GetPerformanceFrequency();
    uint64_t const ticksPerFrame = std::max<uint64_t>(1, uint64_t(ticksPerSecond * kFrameSeconds));
    uint64_t nextFrame = SDL_GetPerformanceCounter();
    int framesRun = 0;
    while (!director.hasEnded()) {
        if (!window.pumpEvents(director))
            break;
        uint64_t now = SDL_GetPerformanceCounter();
        int steps = 0;
        while (now >= nextFrame && steps < kMaxCatchUpFrames) {
            director.step(float(kFrameSeconds));
            nextFrame += ticksPerFrame;
            ++steps;
            ++framesRun;
            if (m_options.frames && framesRun >= *m_options.frames)
                break;
        }
        if (now >= nextFrame)
            nextFrame = now + ticksPerFrame;
        if (steps > 0)
            window.present(m_renderer.framebuffer());
        if (m_options.frames && framesRun >= *m_options.frames)
            break;
        uint64_t after = SDL_GetPerformanceCounter();
        if (after < nextFrame)
            SDL_Delay(uint32_t((nextFrame - after) * 1000 / ticksPerSecond));
    }
    return 0;
}

bool DesktopApp::finish()
{
    if (m_options.screenshotPath.empty())
        return true;
    if (m_renderer.framebuffer().empty() || !m_renderer.saveScreenshot(m_options.screenshotPath)) {
        std::fprintf(stderr, "escape-room: cannot write the screenshot %s\n", m_options.screenshotPath.c_str());
        return false;
    }
    return true;
}

}
