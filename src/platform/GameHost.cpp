#include "platform/GameHost.h"

#include "app/AppDelegate.h"
#include "app/GameContext.h"
#include "app/DesignScreen.h"
#include "app/NativePostDelegate.h"
#include "engine/app/Runtime.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HostAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/host/HostCalls.h"
#include "engine/host/RecordingHostTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/services/AssetCheck.h"
#include "engine/services/DataFolderLock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "platform/MyAPI.h"
#include "platform/PostDelegateTable.h"
#include "platform/StateReport.h"
#include "promo/PromoServerSettings.h"
#include "storage/CSettings.h"

#include <cmath>
#include <filesystem>
#include <mutex>
#include <thread>

namespace game_host {

namespace {

// One running game: made by `start`, destroyed by the next `start` once it has ended, so that a
// relaunch in the same process begins from nothing but the save.
struct GameHost {
    explicit GameHost(StartOptions options)
        : loop(application, std::move(options.settings))
    {
        std::shared_ptr<engine::AudioBackend> audio = std::move(options.audio);
        if (!audio) {
            queue = std::make_shared<engine::HostAudioBackend>();
            audio = queue;
        }
        std::shared_ptr<engine::HostTransport> transport = std::move(options.transport);
        if (options.recordForReport) {
            heard = std::make_shared<engine::RecordingAudioBackend>(std::move(audio));
            audio = heard;
            calls = std::make_shared<engine::RecordingHostTransport>(std::move(transport));
            transport = calls;
        }
        engine::AudioEngine::shared().setBackend(std::move(audio));
        engine::HostCalls::shared().setTransport(std::move(transport));
        engine::UserDefault::shared().setFlushObserver(std::move(options.flushObserver));
        if (!options.promoServer.empty())
            PromoServerSettings::SetBaseURL(options.promoServer);
        if (!options.caFile.empty())
            engine::HttpClient::shared().setCaFile(std::move(options.caFile));
    }

    ~GameHost()
    {
        engine::UserDefault::shared().setFlushObserver(nullptr);
        engine::AudioEngine::shared().setBackend(nullptr);
        engine::HostCalls::shared().setTransport(nullptr);
    }

    // The engine and the game's state first and gone last: the application and the loop use them
    // from start to end.
    engine::Runtime runtime;
    GameContext game;
    AppDelegate application;
    engine::HostLoop loop;
    // The sound requests, when the host takes them rather than handing the game its own player.
    std::shared_ptr<engine::HostAudioBackend> queue;
    // What the game asked to hear and of its host, when recorded for the state report.
    std::shared_ptr<engine::RecordingAudioBackend> heard;
    std::shared_ptr<engine::RecordingHostTransport> calls;
    // Drawing thread only.
    PostDelegateTable delegates;
    // The data folder, for this game alone while it lives.
    engine::DataFolderLock lock;
};

// Why a game that was just made must not start; empty when it may. The folder is taken first, so
// a second copy never even reads the first one's files.
std::string startProblem(GameHost& host, std::string const& writablePath)
{
    std::string problem;
    if (!host.lock.acquire(writablePath, problem))
        return problem;
    std::vector<engine::AssetProblem> assets = engine::checkAssets(engine::FileUtils::shared().resourceRoot());
    if (!assets.empty())
        return "a file of the game is missing or damaged: " + assets.front().message();
    engine::UserDefault::LoadReport const& store = engine::UserDefault::shared().loadReport();
    if (store.unreadable())
        return store.message() + "; the saved progress is left as it is";
    return {};
}

// The running (or ended) game. The holder itself is never destroyed: a host's thread may still
// call in while the process exits.
struct Registry {
    // Guards `host`; held only to copy or swap it, never during a call into the game.
    std::mutex lock;
    // Serialises starts.
    std::mutex startLock;
    std::shared_ptr<GameHost> host;
    // Why the last start failed.
    std::string failure;
};

Registry& registry()
{
    static Registry* s_registry = new Registry();
    return *s_registry;
}

// How deep the calling thread is in calls into the game: a start from inside one would destroy
// the game that is running the call.
thread_local int t_callDepth = 0;

std::shared_ptr<GameHost> currentHost()
{
    Registry& state = registry();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.host;
}

// Runs `call` with the running game kept alive; `NotStarted` when there is none.
template<typename Result, typename Call>
Result withHost(Result none, Call call)
{
    std::shared_ptr<GameHost> host = currentHost();
    if (!host)
        return none;
    struct Depth {
        Depth() { ++t_callDepth; }
        ~Depth() { --t_callDepth; }
    } depth;
    return call(*host);
}

// The progress store's file in the data folder.
constexpr char const* kStoreFile = "UserDefault.xml";

// The hosts' touch phases, by their number.
constexpr engine::TouchPhase kTouchPhases[] {
    engine::TouchPhase::Began,
    engine::TouchPhase::Moved,
    engine::TouchPhase::Ended,
    engine::TouchPhase::Cancelled,
};

struct RequestName {
    engine::RecordingAudioBackend::Kind kind;
    char const* name;
};

// The hosts' names of the sound requests.
constexpr RequestName kRequestNames[] {
    { engine::RecordingAudioBackend::Kind::PreloadEffect, "preload" },
    { engine::RecordingAudioBackend::Kind::PlayEffect, "effect" },
    { engine::RecordingAudioBackend::Kind::StopAllEffects, "stopEffects" },
    { engine::RecordingAudioBackend::Kind::PlayBackgroundMusic, "music" },
    { engine::RecordingAudioBackend::Kind::StopBackgroundMusic, "stopMusic" },
    { engine::RecordingAudioBackend::Kind::PauseBackgroundMusic, "pauseMusic" },
    { engine::RecordingAudioBackend::Kind::ResumeBackgroundMusic, "resumeMusic" },
};

char const* requestName(engine::RecordingAudioBackend::Kind kind)
{
    for (RequestName const& entry : kRequestNames) {
        if (entry.kind == kind)
            return entry.name;
    }
    // A kind without an entry gives an empty name, so its line still has all its fields.
    return "";
}

// Queues `task` for the running game's drawing thread.
engine::HostStatus postToGame(std::function<void(GameHost&)> task)
{
    return withHost(engine::HostStatus::NotStarted, [&](GameHost& host) {
        return host.loop.post([&host, task = std::move(task)] { task(host); });
    });
}

}

// Takes an ended game down. A thread may still be inside a call of it (refused, or reading its last
// frame); it lets go at the end of that call, and only then is the game destroyed.
static void takeDown(std::shared_ptr<GameHost> ended)
{
    while (ended && ended.use_count() > 1)
        std::this_thread::yield();
}

// The running game, taken out of the registry once it has ended; `running` tells whether one still runs.
static std::shared_ptr<GameHost> takeEnded(Registry& state, bool& running)
{
    std::lock_guard<std::mutex> guard(state.lock);
    running = state.host && !state.host->loop.hasEnded();
    return running ? nullptr : std::move(state.host);
}

engine::HostStatus start(StartOptions options)
{
    if (t_callDepth > 0)
        return engine::HostStatus::Invalid;
    Registry& state = registry();
    std::lock_guard<std::mutex> starting(state.startLock);
    bool running = false;
    takeDown(takeEnded(state, running));
    if (running)
        return engine::HostStatus::Invalid;
    std::string const writablePath = options.settings.writablePath;
    auto fresh = std::make_shared<GameHost>(std::move(options));
    std::string problem = startProblem(*fresh, writablePath.empty() ? engine::FileUtils::shared().getWritablePath() : writablePath);
    if (!problem.empty()) {
        // The host says it to the player, as the message of its own start.
        fresh.reset();
        std::lock_guard<std::mutex> guard(state.lock);
        state.failure = std::move(problem);
        return engine::HostStatus::Failed;
    }
    std::lock_guard<std::mutex> guard(state.lock);
    state.failure.clear();
    state.host = std::move(fresh);
    return engine::HostStatus::Done;
}

std::string startFailure()
{
    Registry& state = registry();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.failure;
}

engine::HostStatus stop()
{
    if (t_callDepth > 0)
        return engine::HostStatus::Invalid;
    Registry& state = registry();
    std::lock_guard<std::mutex> starting(state.startLock);
    std::shared_ptr<GameHost> host = currentHost();
    if (!host)
        return engine::HostStatus::Idle;
    engine::HostStatus ended = host->loop.quit();
    if (ended == engine::HostStatus::WrongThread)
        return ended;
    host.reset();
    bool running = false;
    takeDown(takeEnded(state, running));
    return engine::HostStatus::Done;
}

engine::HostStatus init(std::optional<std::string> resourceRoot, std::optional<std::string> writablePath, double seed,
    std::shared_ptr<engine::HostTransport> transport, std::function<void(bool, std::string const&)> flushObserver,
    bool recordForReport, std::string promoServer, std::string caFile)
{
    // Without its folders the game would read and write wherever the process happens to be.
    if (!resourceRoot || resourceRoot->empty() || !writablePath || writablePath->empty())
        return engine::HostStatus::Invalid;
    StartOptions options;
    options.settings.resourceRoot = std::move(*resourceRoot);
    options.settings.writablePath = std::move(*writablePath);
    if (seed >= 0 && seed <= double(UINT32_MAX) && seed == std::floor(seed))
        options.settings.randomSeed = static_cast<unsigned>(seed);
    options.transport = std::move(transport);
    options.flushObserver = std::move(flushObserver);
    options.recordForReport = recordForReport;
    options.promoServer = std::move(promoServer);
    options.caFile = std::move(caFile);
    return start(std::move(options));
}

engine::HostStatus withLoop(std::function<engine::HostStatus(engine::HostLoop&)> const& call)
{
    return withHost(engine::HostStatus::NotStarted, [&](GameHost& host) { return call(host.loop); });
}

int withLoopCode(std::function<engine::HostStatus(engine::HostLoop&)> const& call)
{
    return statusCode(withLoop(call));
}

bool onDrawingThread(std::function<void(engine::HostLoop&)> const& read)
{
    return withHost(false, [&](GameHost& host) {
        if (!host.loop.onDrawingThread())
            return false;
        read(host.loop);
        return true;
    });
}

bool hasEnded()
{
    return withHost(false, [](GameHost& host) { return host.loop.hasEnded(); });
}

// The fingers of a host's call as the loop takes them; none when the call cannot be meant.
static std::optional<std::vector<engine::TouchPoint>> touchPoints(
    int phase, std::span<int32_t const> ids, std::span<float const> xs, std::span<float const> ys)
{
    if (phase < 0 || size_t(phase) >= std::size(kTouchPhases) || ids.size() != xs.size() || ids.size() != ys.size()
        || ids.empty() || ids.size() > engine::HostLoop::kMaxTouchPoints)
        return std::nullopt;
    std::vector<engine::TouchPoint> points;
    for (size_t index = 0; index < ids.size(); ++index)
        points.push_back({ ids[index], { xs[index], ys[index] } });
    return points;
}

engine::HostStatus touches(int phase, std::span<int32_t const> ids, std::span<float const> xs, std::span<float const> ys)
{
    auto points = touchPoints(phase, ids, xs, ys);
    if (!points)
        return engine::HostStatus::Invalid;
    return withLoop([&](engine::HostLoop& loop) { return loop.touches(kTouchPhases[phase], *points); });
}

engine::HostStatus touchesInView(int phase, std::span<int32_t const> ids, std::span<float const> xs, std::span<float const> ys)
{
    auto points = touchPoints(phase, ids, xs, ys);
    if (!points)
        return engine::HostStatus::Invalid;
    return withLoop([&](engine::HostLoop& loop) { return loop.touchesInView(kTouchPhases[phase], *points); });
}

namespace {

// What `read` makes of the started game, on its drawing thread only; nothing elsewhere.
template<typename Value, typename Read>
std::optional<Value> readStarted(Read read)
{
    return withHost(std::optional<Value> {}, [&](GameHost& host) -> std::optional<Value> {
        if (!host.loop.isStarted() || !host.loop.onDrawingThread())
            return std::nullopt;
        return read(host);
    });
}

}

std::optional<std::string> stateReport()
{
    return readStarted<std::string>([](GameHost& host) {
        static std::vector<engine::HostCallRecord> const s_none;
        return state_report::gameState(host.heard.get(), host.calls ? host.calls->calls() : s_none);
    });
}

std::optional<std::string> storeLoadReport()
{
    return readStarted<std::string>([](GameHost&) { return state_report::storeLoad(engine::UserDefault::shared().loadReport()); });
}

engine::HostStatus viewPort(std::array<int32_t, 4>& corners)
{
    return withHost(engine::HostStatus::NotStarted, [&](GameHost& host) {
        if (!host.loop.onDrawingThread())
            return engine::HostStatus::WrongThread;
        engine::Rect rect = host.loop.viewPort();
        corners = { int32_t(rect.origin.x), int32_t(rect.origin.y), int32_t(rect.getMaxX()), int32_t(rect.getMaxY()) };
        return engine::HostStatus::Done;
    });
}

std::vector<std::string> takeSoundRequests()
{
    return withHost(std::vector<std::string> {}, [](GameHost& host) {
        std::vector<std::string> lines;
        if (!host.queue || !host.loop.onDrawingThread())
            return lines;
        for (auto const& request : host.queue->takeRequests())
            lines.push_back(std::string(requestName(request.kind)) + '\t' + std::to_string(request.id) + '\t'
                + (request.loop ? "1" : "0") + '\t' + request.path);
        return lines;
    });
}

std::optional<int> gameLanguage()
{
    return readStarted<int>([](GameHost&) { return CSettings::sharedSettings()->m_language != 0 ? 1 : 0; });
}

engine::HostStatus playEffectFile(std::string_view file, bool loop)
{
    constexpr std::string_view extension = ".ogg";
    if (!file.ends_with(extension) || file.size() == extension.size())
        return engine::HostStatus::Invalid;
    file.remove_suffix(extension.size());
    return withLoop([&](engine::HostLoop& running) {
        if (!running.isStarted())
            return engine::HostStatus::NotStarted;
        if (!running.onDrawingThread())
            return engine::HostStatus::WrongThread;
        if (running.hasEnded())
            return engine::HostStatus::Ended;
        // The effect player takes the base name, as for the game's own effects.
        MyAPI::PlayEffect(std::string(file).c_str(), loop);
        return engine::HostStatus::Done;
    });
}

void exitGame()
{
    engine::HostStatus status = withLoop([](engine::HostLoop& loop) { return loop.quit(); });
    if (status == engine::HostStatus::WrongThread)
        engine::log("NativeCallExit refused: not called on the drawing thread");
}

state_report::ShownSave savedProgress(std::string const& resourceRoot, std::string const& dataFolder,
    std::shared_ptr<engine::HostTransport> transport)
{
    // A game in the process owns the engine, and its store is the one loaded.
    if (currentHost())
        return { .ok = false, .report = {}, .error = "a game has been started in this process" };
    engine::Runtime runtime;
    GameContext game;
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setResourceRoot(resourceRoot);
    files.setWritablePath(dataFolder);
    engine::HostCalls::shared().setTransport(std::move(transport));
    return state_report::savedProgress((std::filesystem::path(dataFolder) / kStoreFile).string());
}

engine::HostStatus rotateAd()
{
    return postToGame([](GameHost&) { MyAPI::RotateAd(); });
}

engine::HostStatus playEffectAsync(std::string name)
{
    return postToGame([name = std::move(name)](GameHost&) { MyAPI::PlayEffectAsync(name.c_str(), false); });
}

engine::HostStatus sendTweetEnd(int64_t handle, int result)
{
    // 0 names no delegate: nothing is queued for it.
    if (handle == 0)
        return engine::HostStatus::Done;
    return postToGame([handle, result](GameHost& host) {
        if (NativePostDelegate* delegate = host.delegates.find(handle))
            delegate->NativePostDelegatePostEnd(result);
    });
}


engine::PictureFit fitPicture(int spaceWidth, int spaceHeight, engine::PictureScaling scaling)
{
    return engine::fitPicture(spaceWidth, spaceHeight, design_screen::kWidth, design_screen::kHeight, scaling);
}

std::array<int32_t, 6> fitNumbers(engine::PictureFit const& fit)
{
    return { fit.x, fit.y, fit.width, fit.height, fit.wholeScale, fit.smooth ? 1 : 0 };
}

}
