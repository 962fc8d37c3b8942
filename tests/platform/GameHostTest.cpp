// The game as a phone's host runs it, through the game host alone: threads that come and go with
// the surface, calls from the interface thread, handles instead of pointers, and a relaunch in one
// process. No fixture engine: each game brings its own.
#include "platform/GameHost.h"

#include "app/LayerBase.h"
#include "engine/app/Runtime.h"
#include "engine/host/HostCalls.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::HostStatus;

// A thread of its own that runs what it is given, one call at a time, as a phone's render thread
// runs the work queued for it; it lets go of the surface when it ends, as the view's does.
class RenderThread {
public:
    // The thread may enter run() before this constructor returns, so the lock, the queue and the
    // flag must already exist by then.
    RenderThread()
        : m_thread([this] { run(); })
    {
    }
    // Runs `work` there and waits for it.
    template<typename Work>
    auto perform(Work work)
    {
        using Result = decltype(work());
        // The packaged task carries the return value, or an exception, back to the caller through
        // the future.
        std::packaged_task<Result()> task(std::move(work));
        std::future<Result> result = task.get_future();
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // std::function needs a copyable callable and a packaged task can only be moved, so
            // the queue holds a small lambda that refers to it. The reference stays valid because
            // result.get() below blocks until the task has run. For the same reason, calling
            // perform() from this very thread would wait forever.
            m_tasks.push_back([&task] { task(); });
        }
        m_wake.notify_all();
        return result.get();
    }

    ~RenderThread()
    {
        // The surface must be released on the thread that holds it, so this goes through the queue
        // while the thread still runs. Without it, stop() in TearDown would answer WrongThread.
        perform([] { game_host::withLoop([](engine::HostLoop& loop) { return loop.surfaceDestroyed(); }); });
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        for (;;) {
            // The condition is checked again after each wake-up, so a spurious one does nothing,
            // and work queued before the wait began is not missed.
            m_wake.wait(guard, [&] { return m_stopping || !m_tasks.empty(); });
            // Reached with an empty queue only when stopping, so work that is already queued still
            // runs before the thread ends.
            if (m_tasks.empty())
                return;
            std::function<void()> task = std::move(m_tasks.front());
            m_tasks.pop_front();
            // Unlocked while the task runs, so that other threads can queue more work meanwhile.
            guard.unlock();
            task();
            guard.lock();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping { false };
    // Declared last because members are constructed in order of declaration: the thread uses the
    // ones above as soon as it starts.
    std::thread m_thread;
};

// Gives each test a data folder of its own and makes sure its game is gone afterwards. The folder
// lasts for the whole test, so a second start() in the same test finds what the first game saved.
class GameHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "escape-game-host-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the string holds the real folder name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_data = pattern;
    }

    void TearDown() override
    {
        // A test may have ended its game already or have none, so various answers are fine here.
        // WrongThread is not: it means that another thread still holds the surface and the game
        // lives on. The game has to be gone before its folder is deleted.
        EXPECT_NE(game_host::stop(), HostStatus::WrongThread);
        EXPECT_FALSE(engine::Runtime::exists()) << "nothing of a game outlives it";
        std::error_code ignored;
        std::filesystem::remove_all(m_data, ignored);
    }

    // A game on a host that is offline (so nothing is fetched) and answers nothing else.
    HostStatus start()
    {
        auto offline = std::make_shared<engine::TableHostTransport>();
        offline->add("jp/co/kestrowe/commonlib/ActivityBase", "IsInternetConnection", "()Z",
            [](std::vector<engine::HostArgument> const&) -> engine::HostResultValue { return false; });
        return game_host::init(ESCAPE_ASSET_DIR, m_data.string(), 7, offline, {}, true);
    }

    static HostStatus call(std::function<HostStatus(engine::HostLoop&)> const& body) { return game_host::withLoop(body); }

    // Runs `body` on a thread of its own, as a new render thread or the interface thread would.
    static HostStatus onAnotherThread(std::function<HostStatus()> const& body)
    {
        // Failed stands until the body has answered. The join makes it correct to read the
        // variable here without a lock.
        HostStatus status = HostStatus::Failed;
        std::thread([&] { status = body(); }).join();
        return status;
    }

    // Returns the status of the last frame; earlier ones are dropped, and a count of 0 gives Idle.
    static HostStatus frames(int count)
    {
        HostStatus last = HostStatus::Idle;
        for (int frame = 0; frame < count; ++frame)
            last = call([](engine::HostLoop& loop) { return loop.drawFrame(); });
        return last;
    }

    // Without a report this is a null JSON value, so a lookup such as ["screen"] compares unequal
    // to the expected name instead of throwing.
    static nlohmann::json state()
    {
        std::optional<std::string> report = game_host::stateReport();
        return report ? nlohmann::json::parse(*report) : nlohmann::json();
    }

    std::filesystem::path m_data;
};

TEST_F(GameHostTest, BadStartsAreRefusedAndAStartWhileAGameRunsToo)
{
    EXPECT_EQ(game_host::init(std::nullopt, std::nullopt, 1), HostStatus::Invalid);
    EXPECT_EQ(game_host::init(std::string(), m_data.string(), 1), HostStatus::Invalid);
    EXPECT_EQ(game_host::init(ESCAPE_ASSET_DIR, std::string(), 1), HostStatus::Invalid);
    EXPECT_FALSE(engine::Runtime::exists()) << "a refused start makes nothing";
    ASSERT_EQ(start(), HostStatus::Done);
    EXPECT_EQ(start(), HostStatus::Invalid) << "one game at a time";
    // A start from inside a call into the game would destroy the game that runs the call.
    EXPECT_EQ(call([&](engine::HostLoop&) { return start(); }), HostStatus::Invalid);
}

TEST_F(GameHostTest, TheSurfaceMovesToANewThreadAndTheGameGoesOnWhereItWas)
{
    ASSERT_EQ(start(), HostStatus::Done);
    HostStatus created = HostStatus::Failed;
    HostStatus drawn = HostStatus::Failed;
    // The game was started on the test's thread, but the surface belongs to this one. It releases
    // the surface before it ends, which lets another thread take over.
    std::thread firstRenderThread([&] {
        created = call([](engine::HostLoop& loop) { return loop.surfaceCreated(640, 960); });
        drawn = frames(200);
        call([](engine::HostLoop& loop) { return loop.surfaceDestroyed(); });
    });
    firstRenderThread.join();
    ASSERT_EQ(created, HostStatus::Done);
    EXPECT_TRUE(drawn == HostStatus::Done || drawn == HostStatus::Unchanged);

    // The view is gone: the interface thread reports the background, then a new thread draws.
    EXPECT_EQ(call([](engine::HostLoop& loop) { return loop.pause(); }), HostStatus::Done);
    // A local of the test body, so its destructor gives the surface back before TearDown calls
    // stop().
    RenderThread renderThread;
    uint64_t frameBefore = 0;
    EXPECT_EQ(renderThread.perform([] { return call([](engine::HostLoop& loop) { return loop.surfaceCreated(640, 960); }); }),
        HostStatus::Done);
    renderThread.perform([&] { game_host::onDrawingThread([&](engine::HostLoop& loop) { frameBefore = loop.frameNumber(); }); });
    // The first thread drew 200 frames, and neither the pause nor the new surface adds one. A game
    // started afresh would have counted from zero.
    EXPECT_EQ(frameBefore, 200u) << "the game did not start again";
    EXPECT_EQ(renderThread.perform([] { return state(); })["screen"], "TitleLayer");
    EXPECT_EQ(renderThread.perform([] { return call([](engine::HostLoop& loop) { return loop.resume(); }); }), HostStatus::Done);
    EXPECT_TRUE(renderThread.perform([] { return frames(1); }) != HostStatus::WrongThread);
    // While that thread holds the surface, this one is refused, and cannot end the game either.
    EXPECT_EQ(frames(1), HostStatus::WrongThread);
    EXPECT_EQ(game_host::stop(), HostStatus::WrongThread);
    EXPECT_FALSE(game_host::hasEnded());
}

TEST_F(GameHostTest, InterfaceThreadCallsRunAtTheNextFrameAndNoNumberBecomesAPointer)
{
    ASSERT_EQ(start(), HostStatus::Done);
    ASSERT_EQ(call([](engine::HostLoop& loop) { return loop.surfaceCreated(640, 960); }), HostStatus::Done);
    frames(200);
    // Remembers where the log ends now, so that the search below looks only at entries added by
    // the calls from the other threads.
    size_t const callsBefore = state()["host_calls"].size();

    EXPECT_EQ(onAnotherThread([] { return game_host::playEffectAsync("se03"); }), HostStatus::Done);
    // These handles belong to no request. Done says that the call was accepted, not that it ran;
    // the numbers are looked at during the next frame, where one used as an address would be a
    // memory fault.
    EXPECT_EQ(onAnotherThread([] { return game_host::sendTweetEnd(0x1234, 0); }), HostStatus::Done);
    EXPECT_EQ(onAnotherThread([] { return game_host::sendTweetEnd(std::numeric_limits<int64_t>::min(), 1); }), HostStatus::Done);
    EXPECT_EQ(onAnotherThread([] { return game_host::rotateAd(); }), HostStatus::Done);
    EXPECT_EQ(state()["host_calls"].size(), callsBefore) << "nothing runs before the frame";
    frames(1);
    // The effect goes to the host's player, as the game's own effects do.
    nlohmann::json const calls = state()["host_calls"];
    // An assertion that stops the test, because the search below starts callsBefore entries into
    // the list and needs it to be longer than that.
    ASSERT_GT(calls.size(), callsBefore);
    // The caller passed "se03"; the host is expected to receive the file name "se03.ogg" behind a
    // leading 0.
    nlohmann::json const played = { { "class", "jp/co/kestrowe/commonlib/ActivityBase" }, { "method", "PlayEffectAsync" },
        { "arguments", { 0, "se03.ogg" } } };
    EXPECT_NE(std::find(calls.begin() + long(callsBefore), calls.end(), played), calls.end()) << calls.dump();
}

TEST_F(GameHostTest, ARelaunchInTheSameProcessStartsAFreshGame)
{
    auto play = [&] {
        EXPECT_EQ(call([](engine::HostLoop& loop) { return loop.surfaceCreated(640, 960); }), HostStatus::Done);
        frames(200);
    };
    nlohmann::json first;
    std::thread firstActivity([&] {
        EXPECT_EQ(start(), HostStatus::Done);
        play();
        first = state();
        // Leaving saves, and the game ends.
        EXPECT_EQ(call([](engine::HostLoop& loop) { return loop.pause(); }), HostStatus::Done);
        // Called on the thread that holds the surface, after the pause has saved.
        game_host::exitGame();
    });
    firstActivity.join();
    EXPECT_TRUE(game_host::hasEnded());
    // An exited game answers Ended, unlike a game that was stopped or not yet started, which gives
    // NotStarted. The next successful start resets this, as hasEnded() shows below.
    EXPECT_EQ(frames(1), HostStatus::Ended);

    // The activity is made again in the same process, on new threads.
    nlohmann::json second;
    uint64_t secondFrames = 0;
    std::thread secondActivity([&] {
        EXPECT_EQ(start(), HostStatus::Done);
        play();
        second = state();
        game_host::onDrawingThread([&](engine::HostLoop& loop) { secondFrames = loop.frameNumber(); });
        // Releases the surface while its thread still exists, so that TearDown can stop this game
        // from the test's thread.
        call([](engine::HostLoop& loop) { return loop.surfaceDestroyed(); });
    });
    secondActivity.join();
    EXPECT_FALSE(game_host::hasEnded());
    // A counter carried over from the first game would show 400.
    EXPECT_EQ(secondFrames, 200u) << "counted from its own start";
    EXPECT_EQ(second["screen"], "TitleLayer");
    EXPECT_EQ(second["effects"], first["effects"]) << "its records are its own, not the first game's";
}

TEST_F(GameHostTest, TheStoreLoadReportTellsADamagedSaveFromNoSaveAndFromAGoodOne)
{
    // Plays one short launch on a fresh thread and returns what the store reported about loading.
    // Pausing before the exit writes a save, so each launch decides what the next one finds in the
    // shared data folder.
    auto loadReport = [&] {
        std::optional<std::string> report;
        std::thread activity([&] {
            EXPECT_EQ(start(), HostStatus::Done);
            EXPECT_EQ(call([](engine::HostLoop& loop) { return loop.surfaceCreated(640, 960); }), HostStatus::Done);
            frames(1);
            report = game_host::storeLoadReport();
            // The report is given to the drawing thread alone: elsewhere it is empty, which this
            // lambda turns into WrongThread.
            EXPECT_EQ(onAnotherThread([] {
                return game_host::storeLoadReport() ? HostStatus::Done : HostStatus::WrongThread;
            }), HostStatus::WrongThread);
            // Leaving saves, and the game ends.
            call([](engine::HostLoop& loop) { return loop.pause(); });
            game_host::exitGame();
        });
        activity.join();
        return report ? nlohmann::json::parse(*report) : nlohmann::json();
    };
    auto states = [](nlohmann::json const& report) {
        return std::vector<std::string> { report["files"][0]["state"], report["files"][1]["state"] };
    };

    // The folder is new, so both files are missing. This launch then saves, and the second one
    // loads from "main".
    nlohmann::json const first = loadReport();
    EXPECT_EQ(first["source"], "none") << first.dump();
    EXPECT_EQ(states(first), (std::vector<std::string> { "missing", "missing" }));

    nlohmann::json const saved = loadReport();
    EXPECT_EQ(saved["source"], "main") << saved.dump();

    // Both files are overwritten, so that no readable copy is left to load from.
    for (char const* name : { "UserDefault.xml", "UserDefault.xml.last-good" }) {
        std::FILE* file = std::fopen((m_data / name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("<not a store", file);
        std::fclose(file);
    }
    nlohmann::json const damaged = loadReport();
    // The source is "none" here just as it was with no save at all; it is the file states,
    // "damaged" against "missing", that tell the two apart.
    EXPECT_EQ(damaged["source"], "none") << damaged.dump();
    EXPECT_EQ(states(damaged), (std::vector<std::string> { "damaged", "damaged" }));
}

TEST_F(GameHostTest, NothingReachesAGameBeforeItStartsOrAfterItIsTakenDown)
{
    EXPECT_EQ(call([](engine::HostLoop& loop) { return loop.drawFrame(); }), HostStatus::NotStarted);
    EXPECT_EQ(game_host::rotateAd(), HostStatus::NotStarted);
    EXPECT_EQ(game_host::sendTweetEnd(0x1234, 0), HostStatus::NotStarted);
    EXPECT_EQ(game_host::stateReport(), std::nullopt);
    EXPECT_EQ(game_host::storeLoadReport(), std::nullopt);
    // With no game running, stop() has nothing to do and says Idle; exitGame() must likewise leave
    // the way open for the start below.
    EXPECT_EQ(game_host::stop(), HostStatus::Idle);
    game_host::exitGame();
    ASSERT_EQ(start(), HostStatus::Done);
    EXPECT_EQ(game_host::stop(), HostStatus::Done);
    EXPECT_FALSE(engine::Runtime::exists());
    EXPECT_EQ(game_host::rotateAd(), HostStatus::NotStarted);
    // This second game is left running on purpose of the check in TearDown, which stops it.
    EXPECT_EQ(start(), HostStatus::Done) << "and a new one may start";
}

}
