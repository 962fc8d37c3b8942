#include "DesktopApp.h"

#include "DesktopWindow.h"
#include "HeadlessScript.h"

#include "engine/audio/AudioEngine.h"
#include "engine/render/ShownFrame.h"
#include "promo/PromoServerSettings.h"
#include "engine/scene/Director.h"
#include "engine/services/FileUtils.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace desktop {

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 960;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kHeadlessDefaultFrames = 60;
// After a stall (a dragged window, a debugger) the loop catches up this many frames at most and
// lets the rest of the lost time go, rather than racing.
constexpr int kMaxCatchUpFrames = 4;
// A script plays with one finger, as the mouse does.
constexpr int kScriptTouchId = 1;

DesktopHost::Settings hostSettings(CommandLine const& options)
{
    return {
        .language = options.language.value_or(languageFromLocale(std::getenv("LANG"))),
        .online = !options.offline,
        .headless = options.headless,
    };
}

}

DesktopApp::DesktopApp(CommandLine options)
    : m_options(std::move(options))
    , m_host(hostSettings(m_options))
{
}

int DesktopApp::run()
{
    setUpServices();
    if (!m_options.headless)
        openAudio();
    m_application.setRandomSeed(m_options.seed);
    m_application.initSurfaceAttributes();
    setUpDirector();
    int status = 1;
    if (m_application.applicationDidFinishLaunching()) {
        status = m_options.headless ? runHeadless() : runWindowed();
        if (status == 0 && !finish())
            status = 1;
    }
    engine::Director::shared().end();
    engine::Director::shared().setRenderer(nullptr);
    closeAudio();
    return status;
}

void DesktopApp::openAudio()
{
    // Without a sound card the game plays on silently.
    auto audio = std::make_shared<SdlMixerAudioBackend>();
    if (!audio->open())
        return;
    m_audio = std::move(audio);
    engine::AudioEngine::shared().setBackend(m_audio);
}

void DesktopApp::closeAudio()
{
    if (!m_audio)
        return;
    engine::AudioEngine::shared().setBackend(nullptr);
    m_audio->close();
    m_audio.reset();
}

void DesktopApp::setUpServices()
{
    engine::FileUtils::shared().setResourceRoot(ESCAPE_ASSET_DIR);
    if (!m_options.dataDir.empty())
        engine::FileUtils::shared().setWritablePath(m_options.dataDir);
    if (!m_options.promoServer.empty())
        PromoServerSettings::SetBaseURL(m_options.promoServer);
    m_host.loadStrings();
    m_host.install();
}

void DesktopApp::setUpDirector()
{
    // Our rasterizer's framebuffer is the drawing surface; the window shows it scaled and maps the
    // mouse back. The game chooses its resources and design resolution from this frame size.
    engine::Director& director = engine::Director::shared();
    director.setFrameSize({ float(kFrameWidth), float(kFrameHeight) });
    director.setRenderer(&m_renderer);
}

int DesktopApp::runHeadless()
{
    if (!m_options.scriptPath.empty())
        return runScript();
    engine::Director& director = engine::Director::shared();
    int frames = m_options.frames.value_or(kHeadlessDefaultFrames);
    // Without a window nobody sees a frame but the screenshot, which draws its own.
    for (int frame = 0; frame < frames && !director.hasEnded(); ++frame)
        director.update(float(kFrameSeconds));
    return 0;
}

int DesktopApp::runScript()
{
    std::ifstream file(m_options.scriptPath);
    std::stringstream text;
    text << file.rdbuf();
    if (!file) {
        std::fprintf(stderr, "escape-room: cannot read the script %s\n", m_options.scriptPath.c_str());
        return 1;
    }
    ScriptResult script = parseScript(text.str());
    if (!script.error.empty()) {
        std::fprintf(stderr, "escape-room: %s: %s\n", m_options.scriptPath.c_str(), script.error.c_str());
        return 1;
    }
    engine::Director& director = engine::Director::shared();
    auto run = [&](int frames) {
        for (int frame = 0; frame < frames && !director.hasEnded(); ++frame)
            director.update(float(kFrameSeconds));
    };
    auto touch = [&](engine::TouchPhase phase, engine::Vec2 point) {
        director.queueTouchesInView(phase, { { kScriptTouchId, point } });
        run(1);
    };
    for (ScriptStep const& step : script.steps) {
        switch (step.kind) {
        case ScriptStep::Kind::Frames:
            run(step.frames);
            break;
        case ScriptStep::Kind::Down:
            touch(engine::TouchPhase::Began, step.point);
            break;
        case ScriptStep::Kind::Move:
            touch(engine::TouchPhase::Moved, step.point);
            break;
        case ScriptStep::Kind::Up:
            touch(engine::TouchPhase::Ended, step.point);
            break;
        case ScriptStep::Kind::Tap:
            touch(engine::TouchPhase::Began, step.point);
            touch(engine::TouchPhase::Ended, step.point);
            break;
        case ScriptStep::Kind::Back:
            director.queueKeyReleased(kBackKeyCode);
            run(1);
            break;
        case ScriptStep::Kind::Screenshot:
            director.render();
            if (m_renderer.framebuffer().empty() || !m_renderer.saveScreenshot(step.path)) {
                std::fprintf(stderr, "escape-room: line %d: cannot write the screenshot %s\n", step.line, step.path.c_str());
                return 1;
            }
            break;
        }
        if (director.hasEnded())
            break;
    }
    return 0;
}

int DesktopApp::runWindowed()
{
    DesktopWindow window;
    std::string error;
    if (!window.open(kFrameWidth, kFrameHeight, "escape-room", error)) {
        std::fprintf(stderr, "escape-room: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    m_host.setWindow(window.sdlWindow());
    engine::Director& director = engine::Director::shared();
    WindowLifecycle const lifecycle {
        .enterBackground = [this] { m_application.applicationDidEnterBackground(); },
        .enterForeground = [this] { m_application.applicationWillEnterForeground(); },
    };
    uint64_t const ticksPerSecond = SDL_GetPerformanceFrequency();
    uint64_t const ticksPerFrame = std::max<uint64_t>(1, uint64_t(ticksPerSecond * kFrameSeconds));
    uint64_t nextFrame = SDL_GetPerformanceCounter();
    int framesRun = 0;
    engine::ShownFrame shown;
    while (!director.hasEnded() && !m_host.quitChosen()) {
        if (!window.pumpEvents(director, lifecycle))
            break;
        uint64_t now = SDL_GetPerformanceCounter();
        int steps = 0;
        while (now >= nextFrame && steps < kMaxCatchUpFrames) {
            director.update(float(kFrameSeconds));
            nextFrame += ticksPerFrame;
            ++steps;
            ++framesRun;
            if (m_host.quitChosen() || (m_options.frames && framesRun >= *m_options.frames))
                break;
        }
        if (now >= nextFrame)
            nextFrame = now + ticksPerFrame;
        // Catching up draws once, and a frame that did not change is not shown again.
        if (steps > 0 && director.render() && shown.take(m_renderer.framebuffer()))
            window.present(m_renderer.framebuffer());
        if (m_options.frames && framesRun >= *m_options.frames)
            break;
        uint64_t after = SDL_GetPerformanceCounter();
        // Rounded up: a wait rounded down to 0 ms would spin through the last fraction of the frame.
        if (after < nextFrame)
            SDL_Delay(uint32_t(((nextFrame - after) * 1000 + ticksPerSecond - 1) / ticksPerSecond));
    }
    // Closing the window or quitting is leaving the application: the background sequence saves
    // what the running screen keeps.
    if (!window.inBackground())
        m_application.applicationDidEnterBackground();
    m_host.setWindow(nullptr);
    if (m_host.quitChosen())
        m_host.endGame();
    return 0;
}

bool DesktopApp::finish()
{
    if (m_options.screenshotPath.empty())
        return true;
    engine::Director::shared().render();
    if (m_renderer.framebuffer().empty() || !m_renderer.saveScreenshot(m_options.screenshotPath)) {
        std::fprintf(stderr, "escape-room: cannot write the screenshot %s\n", m_options.screenshotPath.c_str());
        return false;
    }
    return true;
}

}
