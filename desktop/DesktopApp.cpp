#include "DesktopApp.h"

#include "AlsaDiagnostics.h"
#include "DesktopWindow.h"
#include "HostOverlay.h"
#include "ScriptRecorder.h"

#include "engine/app/HostLoop.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/net/HttpClient.h"
#include "engine/services/FileUtils.h"
#include "platform/GameHost.h"
#include "platform/StateReport.h"
#include "storage/CSettings.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <deque>
#include <map>
#include <random>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace desktop {

namespace {

// The drawing surface: our rasterizer's framebuffer, which the window shows scaled. The game
// chooses its resources and design resolution from this size.
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 960;
constexpr int kHeadlessDefaultFrames = 60;
constexpr char const* kWindowTitle = "Escape Room";
constexpr char const* kWindowSizeFile = "window-size";
constexpr char const* kPictureScalingFile = "picture-scaling";
constexpr int kScriptMistake = 2;
constexpr double kNoticeSeconds = 2;
// The longest one `wait` of a script waits for downloads to finish.
constexpr double kDownloadWaitSeconds = 10;

DesktopHost::Settings hostSettings(CommandLine const& options, DataFolders const& folders)
{
    return {
        .language = options.language.value_or(languageFromLocale(std::getenv("LANG"))),
        .online = !options.offline,
        .headless = options.headless,
        .cachesPath = folders.caches,
    };
}

// The paths of the command line, absolute from where the program started, so that each means
// the same file whatever a later step takes as its working folder.
CommandLine withAbsolutePaths(CommandLine options)
{
    for (std::string* path : { &options.scriptPath, &options.screenshotPath, &options.caFile, &options.recordPath })
        *path = absolutePath(*path);
    return options;
}

// An input of the window for the game.
struct PendingInput {
    enum class Kind { Touch, Back, Background, Foreground };
    Kind kind;
    engine::TouchPhase phase { engine::TouchPhase::Began };
    engine::TouchPoint finger {};
};

// The surface's pixels (the frame's) as view points of the design screen.
constexpr float kFramePixelsPerPoint = float(kFrameWidth) / kArtWidth;

void deliver(engine::HostLoop& loop, PendingInput const& input)
{
    switch (input.kind) {
    case PendingInput::Kind::Touch:
        loop.touches(input.phase, { &input.finger, 1 });
        break;
    case PendingInput::Kind::Back:
        loop.key(engine::HostKey::Back);
        break;
    case PendingInput::Kind::Background:
        loop.pause();
        break;
    case PendingInput::Kind::Foreground:
        loop.resume();
        break;
    }
}

// The window's inputs while a recording is made: queued and given to the game at most one per
// frame (a drag's moves folded into the latest), each written down as it goes, so that the script
// gives the game the same inputs at the same frames.
class RecordedInputs {
public:
    RecordedInputs(engine::HostLoop& loop, ScriptRecorder& recorder)
        : m_loop(loop)
        , m_recorder(recorder)
    {
    }

    void queue(PendingInput const& input)
    {
        bool const move = input.kind == PendingInput::Kind::Touch && input.phase == engine::TouchPhase::Moved;
        if (move && !m_pending.empty() && m_pending.back().kind == PendingInput::Kind::Touch
            && m_pending.back().phase == engine::TouchPhase::Moved && m_pending.back().finger.id == input.finger.id) {
            m_pending.back() = input;
            return;
        }
        m_pending.push_back(input);
    }

    // Gives the game what is due before its next frame.
    void deliverDue()
    {
        while (!m_pending.empty() && m_loop.frameNumber() >= m_nextFrame) {
            PendingInput const input = m_pending.front();
            m_pending.pop_front();
            uint64_t const frame = m_loop.frameNumber();
            deliver(m_loop, input);
            switch (input.kind) {
            case PendingInput::Kind::Touch: {
                engine::Vec2 const point { input.finger.windowLocation.x / kFramePixelsPerPoint, input.finger.windowLocation.y / kFramePixelsPerPoint };
                m_recorder.touch(input.phase, input.finger.id, point, frame);
                break;
            }
            case PendingInput::Kind::Back:
                m_recorder.back(frame);
                break;
            case PendingInput::Kind::Background:
                m_recorder.background(frame);
                // Frames stand still in the background: the next input may follow at once.
                continue;
            case PendingInput::Kind::Foreground:
                m_recorder.foreground(frame);
                break;
            }
            m_nextFrame = frame + 1;
            return;
        }
    }

private:
    engine::HostLoop& m_loop;
    ScriptRecorder& m_recorder;
    std::deque<PendingInput> m_pending;
    uint64_t m_nextFrame { 0 };
};

bool writeFile(std::string const& path, std::string const& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return bool(file.flush());
}

}

DesktopApp::DesktopApp(CommandLine options)
    : m_scriptName(options.scriptPath)
    , m_options(withAbsolutePaths(std::move(options)))
    , m_folders(chooseDataFolders(m_options.dataDir, processEnvironment()))
    , m_assets(chooseAssetFolder(m_options.assetsDir, processAssetPlaces()))
    , m_host(hostSettings(m_options, m_folders))
{
}

DesktopApp::~DesktopApp()
{
    game_host::stop();
}

int DesktopApp::run()
{
    if (m_options.showSave)
        return showSave();
    std::vector<ScriptStep> steps;
    if (std::optional<int> unplayable = readScript(steps))
        return *unplayable;
    if (!prepareFolders())
        return 1;
    std::unique_ptr<DesktopWindow> window;
    if (!m_options.headless) {
        // The window comes first: without one there is nothing to start the game for.
        window = std::make_unique<DesktopWindow>();
        // The flag chooses whole pixels; else the choice of the last run (F10), else sharp pixels.
        window->setScaling(m_options.wholePixels ? engine::PictureScaling::WholePixels
                                                 : readPictureScaling(dataFile(kPictureScalingFile)).value_or(engine::PictureScaling::Sharp));
        std::string error;
        if (!window->open(kWindowTitle, readWindowSize(dataFile(kWindowSizeFile)), error)) {
            std::fprintf(stderr, "escape-room: cannot open a window: %s\n", error.c_str());
            return 1;
        }
    }
    if (window && !m_options.recordPath.empty())
        startRecording();
    if (!startGame(openAudio()))
        return 1;
    if (window)
        window->setIcon(engine::FileUtils::shared().fullPathForFilename("icon.png"));
    int status = 1;
    game_host::withLoop([&](engine::HostLoop& loop) {
        status = play(loop, window.get(), steps);
        return engine::HostStatus::Done;
    });
    // Nothing of the game outlives the window and the sound device it used.
    game_host::stop();
    if (m_audio) {
        m_audio->close();
        m_audio.reset();
    }
    return status;
}

int DesktopApp::play(engine::HostLoop& loop, DesktopWindow* window, std::vector<ScriptStep> const& steps)
{
    if (loop.surfaceCreated(kFrameWidth, kFrameHeight) != engine::HostStatus::Done)
        return 1;
    int status = 0;
    if (window)
        status = runWindowed(loop, *window);
    else if (!m_options.scriptPath.empty())
        status = playScript(loop, steps);
    else
        runFrames(loop, m_options.frames.value_or(kHeadlessDefaultFrames));
    // The last frame is taken while the game still runs; then the player leaves the application,
    // which is the background sequence (it saves what the running screen keeps), however the run
    // ended: the window closed, the frames or the script done, or quit chosen.
    if (status == 0 && !finish(loop))
        status = 1;
    if (!finishRecording(loop))
        status = 1;
    loop.pause();
    if (window)
        closeWindow(*window);
    // The host's exit call, as the phone makes it once the player said yes.
    if (m_host.quitChosen())
        game_host::exitGame();
    return status;
}

std::shared_ptr<engine::AudioBackend> DesktopApp::openAudio()
{
    if (m_options.headless)
        return std::make_shared<engine::RecordingAudioBackend>();
    // Without a sound card the game plays on silently, with one line to say so: the closed
    // mixer plays nothing.
    silenceAlsaDiagnostics();
    m_audio = std::make_shared<SdlMixerAudioBackend>();
    m_audio->open();
    return m_audio;
}

bool DesktopApp::prepareFolders()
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
    return true;
}

bool DesktopApp::startGame(std::shared_ptr<engine::AudioBackend> audio)
{
    game_host::StartOptions options;
    options.settings = { .resourceRoot = m_assets, .writablePath = m_folders.data, .randomSeed = m_options.seed };
    options.transport = m_host.transport();
    options.audio = std::move(audio);
    // A save that fails later is the player's to know about; the game goes on, and the file
    // saved before stays as it was.
    options.flushObserver = [](bool ok, std::string const& message) {
        if (!ok)
            std::fprintf(stderr, "escape-room: the game could not be saved (%s); it goes on, and the next save tries again\n",
                withoutControlCharacters(message).c_str());
    };
    options.promoServer = m_options.promoServer;
    options.caFile = m_options.caFile;
    // Only a script reads the calls and sounds back, and a recorded window, to be held against its
    // script; a window that stays open for hours keeps no log.
    options.recordForReport = m_options.headless || m_recorder;
    engine::HostStatus started = game_host::start(std::move(options));
    if (started == engine::HostStatus::Failed) {
        std::fprintf(stderr, "escape-room: %s\n", withoutControlCharacters(game_host::startFailure()).c_str());
        return false;
    }
    if (started != engine::HostStatus::Done) {
        std::fprintf(stderr, "escape-room: cannot start the game: another one is running in this program\n");
        return false;
    }
    // The start check has found every file of the assets, so only a malformed text is left to say.
    m_host.loadStrings(m_assets);
    return true;
}

void DesktopApp::startRecording()
{
    // The script plays the same game only with the same random numbers and language, and offline
    // or with the same server; a seed is drawn here when none was given.
    if (!m_options.seed)
        m_options.seed = unsigned(std::random_device {}());
    int const language = m_options.language.value_or(languageFromLocale(std::getenv("LANG")));
    std::string flags = "--seed " + std::to_string(*m_options.seed) + " --lang " + (language == 0 ? "ja" : "en");
    if (m_options.offline)
        flags += " --offline";
    if (!m_options.promoServer.empty())
        flags += " --promo-server " + m_options.promoServer;
    std::error_code code;
    bool const saved = std::filesystem::exists(dataFile("UserDefault.xml"), code);
    std::string header = "# Recorded in the window. Play it again with:\n# escape-room " + flags + " --data-dir DIR --script FILE\n";
    header += saved ? "# with DIR holding the save the window started from (" + m_folders.data + ").\n"
                    : "# with DIR holding no save, as the window's data folder held none.\n";
    if (!m_options.offline)
        header += "# Online, the downloads' timing may differ from the window's.\n";
    m_recorder = std::make_unique<ScriptRecorder>(header);
    m_options.language = language;
}

bool DesktopApp::finishRecording(engine::HostLoop const& loop)
{
    if (!m_recorder)
        return true;
    if (writeFile(m_options.recordPath, m_recorder->finish(loop.frameNumber())))
        return true;
    std::fprintf(stderr, "escape-room: cannot write the recording %s\n", m_options.recordPath.c_str());
    return false;
}

void DesktopApp::closeWindow(DesktopWindow& window)
{
    if (!window.isFullscreen() && !writeWindowSize(dataFile(kWindowSizeFile), window.size()))
        std::fprintf(stderr, "escape-room: cannot remember the window size in %s\n", dataFile(kWindowSizeFile).c_str());
    if (!writePictureScaling(dataFile(kPictureScalingFile), window.scaling()))
        std::fprintf(stderr, "escape-room: cannot remember the choice of whole pixels in %s\n", dataFile(kPictureScalingFile).c_str());
    m_host.setWindow(nullptr);
}

void DesktopApp::runFrames(engine::HostLoop& loop, int frames)
{
    for (int frame = 0; frame < frames && !loop.hasEnded(); ++frame)
        loop.drawFrame();
}

void DesktopApp::runSettledFrames(engine::HostLoop& loop, int frames)
{
    // A server that never answers holds a wait up at most this long, after which frames run on
    // as they would without the wait for downloads.
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kDownloadWaitSeconds);
    for (int frame = 0; frame < frames && !loop.hasEnded(); ++frame) {
        while (engine::HttpClient::shared().transfersUnfinished() > 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        loop.drawFrame();
    }
}

std::optional<int> DesktopApp::readScript(std::vector<ScriptStep>& steps) const
{
    std::string const& path = m_options.scriptPath;
    if (path.empty())
        return std::nullopt;
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code)) {
        std::fprintf(stderr, "escape-room: cannot play the script %s: %s\n", m_scriptName.c_str(),
            std::filesystem::is_directory(path, code) ? "it is a folder, not a file" : "there is no such file");
        return 1;
    }
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    if (!file) {
        std::fprintf(stderr, "escape-room: cannot read the script %s\n", m_scriptName.c_str());
        return 1;
    }
    ScriptResult script = parseScript(text.str());
    if (!script.error.empty()) {
        std::fprintf(stderr, "escape-room: %s:%d: %s\n", m_scriptName.c_str(), script.errorLine, script.error.c_str());
        return kScriptMistake;
    }
    steps = std::move(script.steps);
    return std::nullopt;
}

int DesktopApp::playScript(engine::HostLoop& loop, std::vector<ScriptStep> const& steps)
{
    // Where each finger last touched, so a cancel happens where the finger is.
    std::map<int, engine::Vec2> fingers;
    auto touch = [&](engine::TouchPhase phase, int finger, engine::Vec2 point) {
        engine::TouchPoint const touched { finger, point };
        loop.touchesInView(phase, { &touched, 1 });
        if (phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Cancelled)
            fingers.erase(finger);
        else
            fingers[finger] = point;
        runFrames(loop, 1);
    };
    auto fileFailed = [&](ScriptStep const& step, char const* what) {
        std::fprintf(stderr, "escape-room: %s:%d: cannot write the %s %s\n", m_scriptName.c_str(), step.line, what, step.path.c_str());
        return 1;
    };
    for (ScriptStep const& step : steps) {
        switch (step.kind) {
        case ScriptStep::Kind::Frames:
            if (step.settlesDownloads && !m_options.offline)
                runSettledFrames(loop, step.frames);
            else
                runFrames(loop, step.frames);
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
            loop.key(engine::HostKey::Back);
            runFrames(loop, 1);
            break;
        case ScriptStep::Kind::Background:
            loop.pause();
            break;
        case ScriptStep::Kind::Foreground:
            loop.resume();
            runFrames(loop, 1);
            break;
        case ScriptStep::Kind::Quit:
            // Leaving follows the run, as for the end of the script.
            return 0;
        case ScriptStep::Kind::Screenshot:
            if (!saveScreenshot(loop, step.path))
                return fileFailed(step, "screenshot");
            break;
        case ScriptStep::Kind::State: {
            std::optional<std::string> state = game_host::stateReport();
            if (!state || !writeFile(step.path, *state))
                return fileFailed(step, "state");
            break;
        }
        }
        if (loop.hasEnded())
            return 0;
    }
    // The end of a script is the player closing the window.
    return 0;
}

int DesktopApp::runWindowed(engine::HostLoop& loop, DesktopWindow& window)
{
    m_host.setWindow(window.sdlWindow());
    HostOverlay overlay;
    double const ticksPerSecond = double(SDL_GetPerformanceFrequency());
    // The notice of a shared text stays this long on the host's clock.
    uint64_t const noticeTicks = uint64_t(kNoticeSeconds * ticksPerSecond);
    uint64_t noticeUntil = 0;
    auto overlayContent = [&] {
        OverlayContent content;
        if (m_options.adPlaceholders) {
            content.ads = m_host.adRequests();
            content.adLabel = m_host.gameText("AdSpace");
        }
        if (m_host.takeShareNotice())
            noticeUntil = SDL_GetPerformanceCounter() + noticeTicks;
        if (SDL_GetPerformanceCounter() < noticeUntil)
            content.notice = m_host.gameText("CopiedNotice");
        if (m_host.quitAsked())
            content.quit = OverlayContent::Question { m_host.gameText("QuitQuestion"), m_host.gameText("QuitYes"), m_host.gameText("QuitNo") };
        return content;
    };
    // Recording, the game gets the inputs one frame at a time, as a script gives them.
    std::optional<RecordedInputs> recording;
    if (m_recorder)
        recording.emplace(loop, *m_recorder);
    auto give = [&](PendingInput input) {
        if (recording)
            recording->queue(input);
        else
            deliver(loop, input);
    };
    WindowEvents const events {
        .touch = [&](engine::TouchPhase phase, engine::TouchPoint const& finger) { give({ PendingInput::Kind::Touch, phase, finger }); },
        .back = [&] { give({ PendingInput::Kind::Back }); },
        .enterBackground = [&] { give({ PendingInput::Kind::Background }); },
        .enterForeground = [&] { give({ PendingInput::Kind::Foreground }); },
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
    uint64_t before = SDL_GetPerformanceCounter();
    OverlayContent shownContent;
    while (!loop.hasEnded()) {
        // The quit answer ends the run between frames, never inside one.
        if (!window.pumpEvents(events) || m_host.quitChosen())
            break;
        if (recording)
            recording->deliverDue();
        uint64_t const now = SDL_GetPerformanceCounter();
        engine::HostStatus const advanced = loop.advance(double(now - before) / ticksPerSecond);
        before = now;
        if (m_turnObserver)
            m_turnObserver(loop, window);
        // The window shows a new frame only where it looks different from the one it shows.
        bool const newFrame = advanced == engine::HostStatus::Done;
        OverlayContent content = overlayContent();
        if (newFrame || content != shownContent) {
            shownContent = content;
            window.present(loop.frame(), overlay.empty(content) ? nullptr : &overlay.draw(content));
        }
        if (m_options.frames && loop.frameNumber() >= uint64_t(*m_options.frames))
            break;
        // Until the loop owes the next frame, less what this turn took. Rounded up: a wait rounded
        // down to 0 ms would spin through the last fraction of the frame.
        double const wait = loop.secondsUntilNextFrame() - double(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
        if (wait > 0)
            SDL_Delay(uint32_t(std::ceil(wait * 1000)));
    }
    return 0;
}

bool DesktopApp::finish(engine::HostLoop const& loop)
{
    if (m_options.screenshotPath.empty() || saveScreenshot(loop, m_options.screenshotPath))
        return true;
    std::fprintf(stderr, "escape-room: cannot write the screenshot %s\n", m_options.screenshotPath.c_str());
    return false;
}

bool DesktopApp::saveScreenshot(engine::HostLoop const& loop, std::string const& path) const
{
    engine::Image const& frame = loop.frame();
    return !frame.empty() && engine::savePng(path, frame, engine::PngEncoding::Fast);
}

std::string DesktopApp::dataFile(char const* name) const
{
    return (std::filesystem::path(m_folders.data) / name).string();
}

int DesktopApp::showSave()
{
    // No game runs for a look: the store is read with the host's answers behind it, as at a start.
    m_host.loadStrings(m_assets);
    state_report::ShownSave shown = game_host::savedProgress(m_assets, m_folders.data, m_host.transport());
    if (!shown.ok) {
        std::fprintf(stderr, "escape-room: %s\n", shown.error.c_str());
        return 1;
    }
    std::fputs(shown.report.c_str(), stdout);
    return 0;
}

}
