#include "DesktopApp.h"

#include "AlsaDiagnostics.h"
#include "DesktopWindow.h"
#include "HostOverlay.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/render/ShownFrame.h"
#include "engine/scene/Director.h"
#include "platform/StateReport.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "promo/PromoServerSettings.h"
#include "storage/CSettings.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace desktop {

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 960;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kHeadlessDefaultFrames = 60;
// After a stall (a dragged window, a debugger) the loop catches up this many frames at most and
// lets the rest of the lost time go, rather than racing.
constexpr int kMaxCatchUpFrames = 4;
constexpr char const* kWindowTitle = "Escape Room";
constexpr char const* kWindowSizeFile = "window-size";
constexpr char const* kStoreFile = "UserDefault.xml";
constexpr int kScriptMistake = 2;

DesktopHost::Settings hostSettings(CommandLine const& options, DataFolders const& folders)
{
    return {
        .language = options.language.value_or(languageFromLocale(std::getenv("LANG"))),
        .online = !options.offline,
        .headless = options.headless,
        .cachesPath = folders.caches,
    };
}

// The assets: installed beside the program's bin folder when it runs installed, else those the
// build generated.
std::string resourceFolder()
{
    std::error_code code;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", code);
    if (!code) {
        std::filesystem::path installed = (program.parent_path() / ESCAPE_INSTALLED_ASSETS).lexically_normal();
        if (std::filesystem::is_directory(installed, code))
            return installed.string();
    }
    return ESCAPE_ASSET_DIR;
}

bool writeFile(std::string const& path, std::string const& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return bool(file.flush());
}

}

DesktopApp::DesktopApp(CommandLine options)
    : m_options(std::move(options))
    , m_folders(chooseDataFolders(m_options.dataDir, processEnvironment()))
    , m_host(hostSettings(m_options, m_folders))
{
}

DesktopApp::~DesktopApp()
{
    engine::UserDefault::shared().setFlushObserver(nullptr);
}

int DesktopApp::run()
{
    if (m_options.showSave)
        return showSave();
    if (!setUpServices())
        return 1;
    std::unique_ptr<DesktopWindow> window;
    if (!m_options.headless) {
        // The window comes first: without one there is nothing to start the game for.
        window = std::make_unique<DesktopWindow>();
        std::string error;
        if (!window->open(kWindowTitle, readWindowSize(windowSizeFile()), error)) {
            std::fprintf(stderr, "escape-room: cannot open a window: %s\n", error.c_str());
            return 1;
        }
        window->setIcon(engine::FileUtils::shared().fullPathForFilename("icon.png"));
    }
    openAudio();
    m_application.setRandomSeed(m_options.seed);
    m_application.initSurfaceAttributes();
    setUpDirector();
    int status = 1;
    if (m_application.applicationDidFinishLaunching()) {
        status = window ? runWindowed(*window) : runHeadless();
        // The last frame is taken while the game still runs; then the player leaves the
        // application, which is the background sequence (it saves what the running screen keeps),
        // however the run ended: the window closed, the frames or the script done, or quit chosen.
        if (status == 0 && !finish())
            status = 1;
        leave();
        if (window)
            closeWindow(*window);
    }
    engine::Director::shared().end();
    engine::Director::shared().setRenderer(nullptr);
    closeAudio();
    return status;
}

void DesktopApp::openAudio()
{
    if (m_options.headless) {
        m_recording = std::make_shared<engine::RecordingAudioBackend>();
        engine::AudioEngine::shared().setBackend(m_recording);
        return;
    }
    // Without a sound card the game plays on silently, with one line to say so.
    silenceAlsaDiagnostics();
    auto audio = std::make_shared<SdlMixerAudioBackend>();
    if (!audio->open())
        return;
    m_audio = std::move(audio);
    engine::AudioEngine::shared().setBackend(m_audio);
}

void DesktopApp::closeAudio()
{
    engine::AudioEngine::shared().setBackend(nullptr);
    m_recording.reset();
    if (!m_audio)
        return;
    m_audio->close();
    m_audio.reset();
}

bool DesktopApp::setUpServices()
{
    std::string error;
    if (!prepareWritableFolder(m_folders.data, error)) {
        std::fprintf(stderr,
            "escape-room: cannot keep the game's progress in the data folder %s: %s\n"
            "Choose a folder that can be written with --data-dir DIR.\n",
            m_folders.data.c_str(), error.c_str());
        return false;
    }
    // Without caches the game only downloads its ads anew each time; it plays all the same.
    if (!prepareWritableFolder(m_folders.caches, error))
        std::fprintf(stderr, "escape-room: cannot keep downloads in %s: %s\n", m_folders.caches.c_str(), error.c_str());
    // A save that fails later is the player's to know about; the game goes on, and the file
    // saved before stays as it was.
    engine::UserDefault::shared().setFlushObserver([](bool ok, std::string const& message) {
        if (!ok)
            std::fprintf(stderr, "escape-room: the game could not be saved (%s); it goes on, and the next save tries again\n",
                withoutControlCharacters(message).c_str());
    });
    if (!m_options.promoServer.empty())
        PromoServerSettings::SetBaseURL(m_options.promoServer);
    setUpFiles(m_folders.data);
    return true;
}

void DesktopApp::setUpFiles(std::string const& writablePath)
{
    engine::FileUtils::shared().setResourceRoot(resourceFolder());
    engine::FileUtils::shared().setWritablePath(writablePath);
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

void DesktopApp::enterBackground()
{
    if (m_inBackground)
        return;
    m_inBackground = true;
    m_application.applicationDidEnterBackground();
}

void DesktopApp::enterForeground()
{
    if (!m_inBackground)
        return;
    m_inBackground = false;
    m_application.applicationWillEnterForeground();
}

void DesktopApp::leave()
{
    enterBackground();
}

void DesktopApp::closeWindow(DesktopWindow& window)
{
    if (!window.isFullscreen() && !writeWindowSize(windowSizeFile(), window.size()))
        std::fprintf(stderr, "escape-room: cannot remember the window size in %s\n", windowSizeFile().c_str());
    m_host.setWindow(nullptr);
    if (m_host.quitChosen())
        m_host.endGame();
}

int DesktopApp::runHeadless()
{
    if (!m_options.scriptPath.empty())
        return runScript();
    runFrames(m_options.frames.value_or(kHeadlessDefaultFrames));
    return 0;
}

void DesktopApp::runFrames(int frames)
{
    engine::Director& director = engine::Director::shared();
    // Without a window nobody sees a frame but a screenshot, which draws its own.
    for (int frame = 0; frame < frames && !director.hasEnded(); ++frame)
        director.update(float(kFrameSeconds));
}

int DesktopApp::runScript()
{
    std::string const& path = m_options.scriptPath;
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code)) {
        std::fprintf(stderr, "escape-room: cannot play the script %s: %s\n", path.c_str(),
            std::filesystem::is_directory(path, code) ? "it is a folder, not a file" : "there is no such file");
        return 1;
    }
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    if (!file) {
        std::fprintf(stderr, "escape-room: cannot read the script %s\n", path.c_str());
        return 1;
    }
    ScriptResult script = parseScript(text.str());
    if (!script.error.empty()) {
        std::fprintf(stderr, "escape-room: %s:%d: %s\n", path.c_str(), script.errorLine, script.error.c_str());
        return kScriptMistake;
    }
    return playScript(script.steps);
}

int DesktopApp::playScript(std::vector<ScriptStep> const& steps)
{
    engine::Director& director = engine::Director::shared();
    // Where each finger last touched, so a cancel happens where the finger is.
    std::map<int, engine::Vec2> fingers;
    auto touch = [&](engine::TouchPhase phase, int finger, engine::Vec2 point) {
        director.queueTouchesInView(phase, { { finger, point } });
        if (phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Cancelled)
            fingers.erase(finger);
        else
            fingers[finger] = point;
        runFrames(1);
    };
    auto fileFailed = [&](ScriptStep const& step, char const* what) {
        std::fprintf(stderr, "escape-room: %s:%d: cannot write the %s %s\n", m_options.scriptPath.c_str(), step.line, what, step.path.c_str());
        return 1;
    };
    for (ScriptStep const& step : steps) {
        switch (step.kind) {
        case ScriptStep::Kind::Frames:
            runFrames(step.frames);
            break;
        case ScriptStep::Kind::Down:
            touch(engine::TouchPhase::Began, step.finger, step.point);
            break;
        case ScriptStep::Kind::Move:
            touch(engine::TouchPhase::Moved, step.finger, step.point);
            break;
        case ScriptStep::Kind::Up:
            touch(engine::TouchPhase::Ended, step.finger, step.point);
            break;
        case ScriptStep::Kind::Cancel: {
            auto held = fingers.find(step.finger);
            touch(engine::TouchPhase::Cancelled, step.finger, held != fingers.end() ? held->second : engine::Vec2 {});
            break;
        }
        case ScriptStep::Kind::Tap:
            touch(engine::TouchPhase::Began, step.finger, step.point);
            touch(engine::TouchPhase::Ended, step.finger, step.point);
            break;
        case ScriptStep::Kind::Back:
            director.queueKeyReleased(kBackKeyCode);
            runFrames(1);
            break;
        case ScriptStep::Kind::Background:
            enterBackground();
            break;
        case ScriptStep::Kind::Foreground:
            enterForeground();
            runFrames(1);
            break;
        case ScriptStep::Kind::Quit:
            // Leaving follows the run, as for the end of the script.
            return 0;
        case ScriptStep::Kind::Screenshot:
            if (!saveScreenshot(step.path))
                return fileFailed(step, "screenshot");
            break;
        case ScriptStep::Kind::State:
            if (!writeFile(step.path, state_report::gameState(m_recording.get(), m_host.hostCalls())))
                return fileFailed(step, "state");
            break;
        }
        if (director.hasEnded())
            return 0;
    }
    // The end of a script is the player closing the window.
    return 0;
}

int DesktopApp::runWindowed(DesktopWindow& window)
{
    m_host.setWindow(window.sdlWindow());
    engine::Director& director = engine::Director::shared();
    HostOverlay overlay;
    auto overlayContent = [this] {
        OverlayContent content { m_host.adRequests(), std::nullopt };
        if (m_host.quitAsked())
            content.quit = OverlayContent::Question { m_host.quitText("QuitQuestion"), m_host.quitText("QuitYes"), m_host.quitText("QuitNo") };
        return content;
    };
    WindowLifecycle const lifecycle {
        .enterBackground = [this] { enterBackground(); },
        .enterForeground = [this] { enterForeground(); },
        .takePress = [&](engine::Vec2 point) {
            switch (overlayPartAt(overlayContent(), point)) {
            case OverlayPart::None:
                return false;
            case OverlayPart::Popup:
                m_host.dismissPopupAd();
                break;
            case OverlayPart::QuitYes:
                m_host.answerQuit(true);
                break;
            case OverlayPart::QuitNo:
                m_host.answerQuit(false);
                break;
            case OverlayPart::Banner:
            case OverlayPart::QuitVeil:
                break;
            }
            return true;
        },
        .takeKey = [this](HostKey key) {
            if (!m_host.quitAsked())
                return false;
            m_host.answerQuit(key == HostKey::Confirm);
            return true;
        },
    };
    uint64_t const ticksPerSecond = SDL_GetPerformanceFrequency();
    uint64_t const ticksPerFrame = std::max<uint64_t>(1, uint64_t(ticksPerSecond * kFrameSeconds));
    uint64_t nextFrame = SDL_GetPerformanceCounter();
    int framesRun = 0;
    engine::ShownFrame shown;
    OverlayContent shownContent;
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
        // Catching up draws once, and a frame that did not change is not shown again, unless what
        // the host shows over it changed.
        bool newFrame = steps > 0 && director.render() && shown.take(m_renderer.framebuffer());
        OverlayContent content = overlayContent();
        if (newFrame || content != shownContent) {
            shownContent = content;
            window.present(m_renderer.framebuffer(), overlay.empty(content) ? nullptr : &overlay.draw(content));
        }
        if (m_options.frames && framesRun >= *m_options.frames)
            break;
        uint64_t after = SDL_GetPerformanceCounter();
        // Rounded up: a wait rounded down to 0 ms would spin through the last fraction of the frame.
        if (after < nextFrame)
            SDL_Delay(uint32_t(((nextFrame - after) * 1000 + ticksPerSecond - 1) / ticksPerSecond));
    }
    return 0;
}

bool DesktopApp::finish()
{
    if (m_options.screenshotPath.empty() || saveScreenshot(m_options.screenshotPath))
        return true;
    std::fprintf(stderr, "escape-room: cannot write the screenshot %s\n", m_options.screenshotPath.c_str());
    return false;
}

bool DesktopApp::saveScreenshot(std::string const& path)
{
    // Headless frames are drawn only for the screenshots that show them.
    engine::Director::shared().render();
    return !m_renderer.framebuffer().empty() && m_renderer.saveScreenshot(path);
}

std::string DesktopApp::windowSizeFile() const
{
    return (std::filesystem::path(m_folders.data) / kWindowSizeFile).string();
}

int DesktopApp::showSave()
{
    namespace fs = std::filesystem;
    // The game loads from a copy: loading a store without progress saves the first-start values,
    // and a look inside must not change what it looks at.
    std::error_code code;
    fs::path scratch = fs::temp_directory_path(code) / ("escape-room-show-save-" + std::to_string(::getpid()));
    fs::remove_all(scratch, code);
    if (!fs::create_directories(scratch, code)) {
        std::fprintf(stderr, "escape-room: cannot make a scratch folder %s: %s\n", scratch.c_str(), code.message().c_str());
        return 1;
    }
    fs::path store = fs::path(m_folders.data) / kStoreFile;
    bool saved = false;
    for (std::string suffix : { "", ".bak" }) {
        fs::path source = store.string() + suffix;
        if (!fs::is_regular_file(source, code))
            continue;
        if (!fs::copy_file(source, scratch / (std::string(kStoreFile) + suffix), code)) {
            std::fprintf(stderr, "escape-room: cannot read %s: %s\n", source.c_str(), code.message().c_str());
            fs::remove_all(scratch, code);
            return 1;
        }
        saved = true;
    }
    setUpFiles(scratch.string());
    CSettings::sharedSettings()->Load();
    std::string report = state_report::savedProgress(store.string(), saved);
    fs::remove_all(scratch, code);
    std::fputs(report.c_str(), stdout);
    return 0;
}

}
