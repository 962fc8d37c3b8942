// The game's own costs, outside the rasterizer: start-up to the first drawn frame, one tick of
// every screen of the walkthrough (median and 99th percentile), Save and Load of the store, and
// the whole headless walkthrough with its screenshots.
//
// Everything runs headless and offline on the generated assets of this build tree; the store and
// the screenshots go to a folder on tmpfs (/dev/shm), so the disk is not what is measured.

#include "DesktopApp.h"
#include "DesktopHost.h"
#include "HeadlessScript.h"

#include "app/AppDelegate.h"
#include "app/GameContext.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/services/FileUtils.h"
#include "storage/CSettings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrameSeconds = 1.0f / 60;
constexpr int kTouchId = 1;

std::filesystem::path workDir()
{
    std::filesystem::path dir = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    dir /= "escape-room-bench";
    std::filesystem::create_directories(dir);
    return dir;
}

// A fresh data folder, so every start is a first start.
std::filesystem::path freshDataDir()
{
    std::filesystem::path dir = workDir() / "data";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The game logs its seed line at every start; a benchmark prints only its figures.
void quietLog()
{
    engine::setLogSink([](std::string const&) { });
}

// The game as the desktop host runs it headless, on an engine and a game context of its own, as a
// new process would have them: host answers, application object, a 640 x 960 software
// framebuffer, then the launch. Drawing is left to the caller.
class Session {
public:
    explicit Session(std::filesystem::path const& dataDir)
        : m_host({ .language = 1, .online = false, .headless = true })
    {
        quietLog();
        engine::FileUtils::shared().setResourceRoot(ESCAPE_ASSET_DIR);
        engine::FileUtils::shared().setWritablePath(dataDir.string());
        m_host.loadStrings(ESCAPE_ASSET_DIR);
        m_host.install();
        m_application.emplace();
        m_application->initSurfaceAttributes();
        engine::Director& director = engine::Director::shared();
        director.setFrameSize({ 640, 960 });
        director.setRenderer(&m_renderer);
        m_launched = m_application->applicationDidFinishLaunching();
    }
    ~Session()
    {
        engine::Director::shared().end();
        engine::Director::shared().setRenderer(nullptr);
        m_application.reset();
    }
    bool launched() const { return m_launched; }
    engine::SoftwareRenderer& renderer() { return m_renderer; }

private:
    engine::Runtime m_runtime;
    GameContext m_game;
    desktop::DesktopHost m_host;
    std::optional<AppDelegate> m_application;
    engine::SoftwareRenderer m_renderer;
    bool m_launched { false };
};

std::vector<desktop::ScriptStep> walkthroughSteps()
{
    std::ifstream file(ESCAPE_WALKTHROUGH);
    std::stringstream text;
    text << file.rdbuf();
    desktop::ScriptResult script = desktop::parseScript(text.str());
    if (!script.error.empty())
        std::fprintf(stderr, "%s:%d: %s\n", ESCAPE_WALKTHROUGH, script.errorLine, script.error.c_str());
    return script.steps;
}

// From nothing (no director, no textures, no store) to the first frame in the framebuffer.
void StartUpToFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::path dataDir = freshDataDir();
        state.ResumeTiming();
        Session session(dataDir);
        bool drawn = session.launched() && engine::Director::shared().step(kFrameSeconds);
        benchmark::DoNotOptimize(session.renderer().framebuffer().pixels.data());
        state.PauseTiming();
        if (!drawn)
            state.SkipWithError("no first frame");
        state.ResumeTiming();
    }
}
BENCHMARK(StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// Plays the walkthrough without screenshots and times every update, grouped by the screen it
// ends on (the name of the next screenshot). Each screen reports its median and 99th percentile,
// over all its ticks and over those that loaded no picture: a tick that builds a screen decodes
// its atlases from PNG files, which takes milliseconds and happens once per screen change.
void TickOfEachScreen(benchmark::State& state)
{
    std::vector<desktop::ScriptStep> steps = walkthroughSteps();
    struct Ticks {
        std::string screen;
        // Nanoseconds.
        std::vector<double> all;
        std::vector<double> withoutLoads;
    };
    // In the order the screens come.
    std::vector<Ticks> screens;
    Ticks total;
    for (auto _ : state) {
        Session session(freshDataDir());
        engine::Director& director = engine::Director::shared();
        std::vector<Ticks> run(1);
        auto tick = [&] {
            size_t pictures = engine::TextureCache::shared().count();
            auto start = Clock::now();
            director.update(kFrameSeconds);
            double nanoseconds = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
            run.back().all.push_back(nanoseconds);
            if (engine::TextureCache::shared().count() <= pictures)
                run.back().withoutLoads.push_back(nanoseconds);
        };
        auto touch = [&](engine::TouchPhase phase, engine::Vec2 point) {
            director.queueTouchesInView(phase, { { kTouchId, point } });
            tick();
        };
        for (desktop::ScriptStep const& step : steps) {
            if (director.hasEnded())
                break;
            switch (step.kind) {
            case desktop::ScriptStep::Kind::Frames:
                for (int frame = 0; frame < step.frames && !director.hasEnded(); ++frame)
                    tick();
                break;
            case desktop::ScriptStep::Kind::Tap:
                touch(engine::TouchPhase::Began, step.point);
                touch(engine::TouchPhase::Ended, step.point);
                break;
            case desktop::ScriptStep::Kind::Down:
                touch(engine::TouchPhase::Began, step.point);
                break;
            case desktop::ScriptStep::Kind::Move:
                touch(engine::TouchPhase::Moved, step.point);
                break;
            case desktop::ScriptStep::Kind::Up:
                touch(engine::TouchPhase::Ended, step.point);
                break;
            case desktop::ScriptStep::Kind::Back:
                director.queueKeyReleased(desktop::kBackKeyCode);
                tick();
                break;
            case desktop::ScriptStep::Kind::Screenshot:
                run.back().screen = std::filesystem::path(step.path).stem().string();
                run.emplace_back();
                break;
            case desktop::ScriptStep::Kind::Cancel:
            case desktop::ScriptStep::Kind::Background:
            case desktop::ScriptStep::Kind::Foreground:
            case desktop::ScriptStep::Kind::Quit:
            case desktop::ScriptStep::Kind::State:
                // The walkthrough uses none of these; its ticks are what is timed.
                break;
            }
        }
        state.PauseTiming();
        // The ticks after the last screenshot belong to no screen.
        run.pop_back();
        if (screens.empty())
            screens.resize(run.size());
        for (size_t index = 0; index < screens.size() && index < run.size(); ++index) {
            auto append = [](std::vector<double>& to, std::vector<double> const& from) { to.insert(to.end(), from.begin(), from.end()); };
            screens[index].screen = run[index].screen;
            append(screens[index].all, run[index].all);
            append(screens[index].withoutLoads, run[index].withoutLoads);
            append(total.all, run[index].all);
            append(total.withoutLoads, run[index].withoutLoads);
        }
        state.ResumeTiming();
    }
    auto microseconds = [](std::vector<double> times, double fraction) {
        if (times.empty())
            return 0.0;
        std::sort(times.begin(), times.end());
        size_t index = std::min(times.size() - 1, static_cast<size_t>(fraction * static_cast<double>(times.size())));
        return times[index] / 1000;
    };
    std::printf("%-14s %6s %6s %10s %10s %10s %16s %16s\n", "screen", "ticks", "loads", "median us", "p99 us", "max us",
        "p99 no-load us", "max no-load us");
    screens.push_back(total);
    screens.back().screen = "(all)";
    for (Ticks const& ticks : screens)
        std::printf("%-14s %6zu %6zu %10.2f %10.2f %10.1f %16.2f %16.2f\n", ticks.screen.c_str(), ticks.all.size(),
            ticks.all.size() - ticks.withoutLoads.size(), microseconds(ticks.all, 0.5), microseconds(ticks.all, 0.99),
            microseconds(ticks.all, 1.0), microseconds(ticks.withoutLoads, 0.99), microseconds(ticks.withoutLoads, 1.0));
    state.counters["ticks"] = static_cast<double>(total.all.size());
    state.counters["median_us"] = microseconds(total.all, 0.5);
    state.counters["p99_us"] = microseconds(total.all, 0.99);
    state.counters["max_us"] = microseconds(total.all, 1.0);
    state.counters["p99_noload_us"] = microseconds(total.withoutLoads, 0.99);
}
BENCHMARK(TickOfEachScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

// Save and Load of the whole store (every flag, item and setting) on tmpfs.
void SaveAndLoad(benchmark::State& state, bool save)
{
    Session session(freshDataDir());
    CSettings* settings = CSettings::sharedSettings();
    settings->Save();
    for (auto _ : state) {
        if (save)
            settings->Save();
        else
            settings->Load();
    }
}
BENCHMARK_CAPTURE(SaveAndLoad, Save, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SaveAndLoad, Load, false)->Unit(benchmark::kMicrosecond);

// The whole headless walkthrough with its screenshots, as `escape-room --script` plays it.
void Walkthrough(benchmark::State& state)
{
    std::filesystem::path shots = workDir() / "shots";
    std::filesystem::create_directories(shots);
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(shots);
    for (auto _ : state) {
        state.PauseTiming();
        desktop::CommandLine options;
        options.headless = true;
        options.offline = true;
        options.scriptPath = ESCAPE_WALKTHROUGH;
        options.dataDir = freshDataDir().string();
        state.ResumeTiming();
        desktop::DesktopApp app(options);
        quietLog();
        int status = app.run();
        state.PauseTiming();
        if (status != 0)
            state.SkipWithError("the walkthrough failed");
        state.ResumeTiming();
    }
    std::filesystem::current_path(previous);
}
BENCHMARK(Walkthrough)->Unit(benchmark::kMillisecond)->Iterations(5);

}

BENCHMARK_MAIN();
