#include "platform/GameHost.h"

#include "app/AppDelegate.h"
#include "app/GameContext.h"
#include "app/NativePostDelegate.h"
#include "engine/app/Runtime.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/HostAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace game_host {

namespace {

struct GameHost {
    explicit GameHost(engine::HostSettings settings)
        : loop(application, std::move(settings))
    {
        engine::AudioEngine::shared().setBackend(audio);
    }

    // The engine and the game's state first and gone last: the application and the loop use them
    // from start to end.
    engine::Runtime runtime;
    GameContext game;
    AppDelegate application;
    engine::HostLoop loop;
    std::shared_ptr<engine::HostAudioBackend> audio { std::make_shared<engine::HostAudioBackend>() };
};

// Made by the first `init` and kept until the process ends, as the phone keeps its application
// object; the loop itself refuses every call after a quit. Atomic, so that a call from another
// thread reads it whole and is then refused by the loop.
std::atomic<GameHost*> s_host { nullptr };
std::mutex s_initLock;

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
    return "";
}

}

engine::HostStatus init(std::string resourceRoot, std::string writablePath, double seed)
{
    std::lock_guard<std::mutex> lock(s_initLock);
    if (s_host)
        return engine::HostStatus::Invalid;
    engine::HostSettings settings;
    settings.resourceRoot = std::move(resourceRoot);
    settings.writablePath = std::move(writablePath);
    if (seed >= 0 && seed <= double(UINT32_MAX) && seed == double(uint64_t(seed)))
        settings.randomSeed = static_cast<unsigned>(seed);
    s_host = new GameHost(std::move(settings));
    return engine::HostStatus::Done;
}

engine::HostLoop* hostLoop()
{
    GameHost* host = s_host;
    return host ? &host->loop : nullptr;
}

engine::HostLoop* drawingLoop()
{
    GameHost* host = s_host;
    return host && host->loop.onDrawingThread() ? &host->loop : nullptr;
}

engine::HostStatus touches(int phase, std::span<int32_t const> ids, std::span<float const> xs, std::span<float const> ys)
{
    if (phase < 0 || size_t(phase) >= std::size(kTouchPhases) || ids.size() != xs.size() || ids.size() != ys.size()
        || ids.empty() || ids.size() > engine::HostLoop::kMaxTouchPoints)
        return engine::HostStatus::Invalid;
    std::vector<engine::TouchPoint> points;
    for (size_t index = 0; index < ids.size(); ++index)
        points.push_back({ ids[index], { xs[index], ys[index] } });
    return withLoop([&](engine::HostLoop& loop) { return loop.touches(kTouchPhases[phase], points); });
}

engine::HostStatus viewPort(std::array<int32_t, 4>& corners)
{
    engine::HostLoop* loop = drawingLoop();
    if (!loop)
        return s_host ? engine::HostStatus::WrongThread : engine::HostStatus::NotStarted;
    engine::Rect rect = loop->viewPort();
    corners = { int32_t(rect.origin.x), int32_t(rect.origin.y), int32_t(rect.getMaxX()), int32_t(rect.getMaxY()) };
    return engine::HostStatus::Done;
}

std::vector<std::string> takeSoundRequests()
{
    std::vector<std::string> lines;
    if (!drawingLoop())
        return lines;
    for (auto const& request : s_host.load()->audio->takeRequests())
        lines.push_back(std::string(requestName(request.kind)) + '\t' + std::to_string(request.id) + '\t'
            + (request.loop ? "1" : "0") + '\t' + request.path);
    return lines;
}

void exitGame()
{
    // A started game ends through its loop, which refuses every thread but the drawing thread.
    if (engine::HostLoop* loop = hostLoop()) {
        if (loop->quit() == engine::HostStatus::WrongThread)
            engine::log("NativeCallExit refused: not called on the drawing thread");
        return;
    }
    if (engine::Runtime::exists())
        engine::Director::shared().end();
}

void sendTweetEnd(intptr_t delegate, int result)
{
    if (delegate != 0)
        reinterpret_cast<NativePostDelegate*>(delegate)->NativePostDelegatePostEnd(result);
}

}
