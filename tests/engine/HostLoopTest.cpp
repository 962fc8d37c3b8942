/*
 * Drives a HostLoop as a host would: it hands over a surface, asks for frames, sends input and
 * lifecycle changes, and compares the status that comes back. The application and the scene's
 * probe layer write to one log, which the tests empty with take() between steps to see what
 * reached the game and in what order. The first usable surface runs the start-up, and the thread
 * that brings a surface becomes the one served until it lets the surface go. Input and posted
 * tasks wait for the next frame. The last test leaves the loop aside and checks the sound queue a
 * host reads from.
 */
#include "support/HeadlessFixture.h"
#include "support/ProbeLayer.h"

#include "engine/app/Application.h"
#include "engine/app/HostLoop.h"
#include "engine/audio/AudioEngine.h"
#include "engine/actions/Actions.h"
#include "engine/audio/HostAudioBackend.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

using testing_support::ProbeLayer;

// An application that logs its callbacks and, at start-up, does what the game's does with the
// frame size: the design resolution and a scene with the input log.
class ProbeApplication : public Application {
public:
    // The log is borrowed and must outlive the application, since callbacks push to it without a
    // check.
    explicit ProbeApplication(std::vector<std::string>* log)
        : m_log(log)
    {
    }

    void initSurfaceAttributes() override { m_log->push_back("surface attributes"); }
    bool applicationDidFinishLaunching() override
    {
        Director& director = Director::shared();
        Size frame = director.getFrameSize();
        m_log->push_back("launch " + std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)));
        // A false return makes the start-up fail, which the loop reports as Failed and treats as
        // the end of the game. The launch is logged before this point, so a failed start can still
        // be seen in the log.
        if (!launches)
            return false;
        if (frame.width >= 640 && frame.height >= 960)
            director.setContentScaleFactor(2);
        // ShowAll keeps the 2:3 shape and fits it into the window. At 640x960 the scale is 2. At
        // 800x960 it is the smaller of 2.5 and 2, so the picture stays 640 wide with bars at the
        // sides.
        director.setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
        Scene* scene = Scene::create();
        // Three different channel values, so that a pixel test on one of them also notices swapped
        // channels.
        backdrop = LayerColor::create({ 20, 40, 60, 255 });
        scene->addChild(backdrop);
        scene->addChild(ProbeLayer::create(m_log, "game"));
        director.runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override
    {
        m_log->push_back("background");
        // The callback itself has to stop the director's animation, and its counterpart below
        // starts it again.
        Director::shared().stopAnimation();
    }
    void applicationWillEnterForeground() override
    {
        m_log->push_back("foreground");
        Director::shared().startAnimation();
    }

    bool launches { true };
    // What the scene draws: a layer of one colour.
    LayerColor* backdrop { nullptr };

private:
    std::vector<std::string>* m_log;
};

class HostLoopTest : public testing_support::HeadlessFixture {
protected:
    void engineStarted() override
    {
        HeadlessFixture::engineStarted();
        // The loop brings its own renderer, as a host's glue does.
        director().setRenderer(nullptr);
    }

    // Hands over what was logged since the last call and leaves the log empty. The swap keeps the
    // vector object in place, so the pointers held by the application and the layer stay valid.
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(m_log);
        return taken;
    }

    // Runs `call` on a thread of its own and gives back what it returned.
    template<typename Call>
    static HostStatus fromOtherThread(Call call)
    {
        HostStatus status = HostStatus::Done;
        // The join orders the write to status before the read below, so the plain variable needs
        // no lock.
        std::thread([&] { status = call(); }).join();
        return status;
    }

    // Declared before the application, which is given its address: members are built in this order
    // and destroyed in reverse, so the log is there for the application's whole life.
    std::vector<std::string> m_log;
    ProbeApplication m_application { &m_log };
};

using Log = std::vector<std::string>;

// A frame ran: drawn anew, or unchanged.
bool ran(HostStatus status)
{
    // For tests that do not care whether the picture differs. Both results count as a frame and
    // raise the frame number.
    return status == HostStatus::Done || status == HostStatus::Unchanged;
}

TEST_F(HostLoopTest, StartsOnTheFirstSurfaceAndDrawsNumberedFramesOfTheChosenScale)
{
    HostLoop loop(m_application, { .resourceRoot = {}, .writablePath = tempDir().string(), .randomSeed = 42u });
    EXPECT_EQ(m_application.randomSeed(), 42u);
    EXPECT_EQ(loop.drawFrame(), HostStatus::NotStarted);
    EXPECT_EQ(loop.key(HostKey::Back), HostStatus::NotStarted);
    // A surface without width is refused and does not use up the start-up: the next one with a
    // real size still launches the application.
    EXPECT_EQ(loop.surfaceCreated(0, 960), HostStatus::Invalid);
    EXPECT_TRUE(take().empty()) << "nothing starts before a usable surface";

    ASSERT_EQ(loop.surfaceCreated(640, 960), HostStatus::Done);
    EXPECT_EQ(take(), (Log { "surface attributes", "launch 640x960" }));
    // Start-up puts the scene in place but draws nothing, so there is no picture and no frame
    // number until the first drawFrame.
    EXPECT_TRUE(loop.frame().empty());
    EXPECT_EQ(loop.frameNumber(), 0u);

    ASSERT_EQ(loop.drawFrame(), HostStatus::Done);
    EXPECT_EQ(loop.frameNumber(), 1u);
    uint8_t const blue = loop.frame().pixel(0, 0)[2];
    EXPECT_EQ(blue, 60);
    EXPECT_EQ(loop.drawFrame(), HostStatus::Unchanged) << "nothing moved";
    // An unchanged frame is numbered as well: the number counts steps of the game, not new
    // pictures.
    EXPECT_EQ(loop.frameNumber(), 2u);
    EXPECT_EQ(loop.frame().pixel(0, 0)[2], blue) << "the last frame stands for an unchanged one";
    m_application.backdrop->setOpacity(128);
    EXPECT_EQ(loop.drawFrame(), HostStatus::Done);
    EXPECT_EQ(loop.frameNumber(), 3u);
    // Opacity 128 of 255 over black leaves 60 * 128 / 255, about 30.1, which is stored as 30.
    EXPECT_EQ(loop.frame().pixel(0, 0)[2], 30) << "half the blue over the black clear colour";
    EXPECT_EQ(loop.frame().width, 640);
    EXPECT_EQ(loop.frame().height, 960);
    EXPECT_EQ(loop.frame().pixels.size(), size_t(640 * 960 * 4));
    // Each drawFrame moves the game on by one fixed interval, however much real time has passed,
    // so three frames make exactly three intervals.
    EXPECT_FLOAT_EQ(float(director().totalTime()), float(3 * director().getAnimationInterval()));

    // A surface made again later is a size change: no second start-up.
    EXPECT_EQ(loop.surfaceCreated(800, 960), HostStatus::Done);
    EXPECT_TRUE(take().empty());
    // The window is now 800 wide and the picture 640, so (800 - 640) / 2 = 80 pixels stay free on
    // either side.
    EXPECT_FLOAT_EQ(loop.viewPort().origin.x, 80);
    EXPECT_FLOAT_EQ(loop.viewPort().size.width, 640);
}

// A host brings its copy of a frame up to date by looking only where the loop says the frame
// changed: every pixel that differs from the frame drawn before lies there.
TEST_F(HostLoopTest, AFramesChangeHoldsEveryPixelThatChanged)
{
    HostLoop loop(m_application, { .resourceRoot = {}, .writablePath = tempDir().string(), .randomSeed = 1u });
    ASSERT_EQ(loop.surfaceCreated(640, 960), HostStatus::Done);
    ASSERT_EQ(loop.drawFrame(), HostStatus::Done);
    HostLoop::FrameChange first = loop.lastFrameChange();
    EXPECT_NE(first.picture, 0u);
    // Zero stands for no earlier picture, which is why a real picture number must not be zero.
    EXPECT_EQ(first.previous, 0u);
    EXPECT_EQ(std::vector<int>({ first.left, first.top, first.right, first.bottom }), std::vector<int>({ 0, 0, 640, 960 }))
        << "the first frame may differ anywhere";

    // The fractional size and the fractional positions below put the square's edges between
    // pixels, so a change rectangle rounded inwards would miss partly covered ones.
    LayerColor* square = LayerColor::create({ 200, 100, 50, 255 }, 10.5f, 7.25f);
    director().getRunningScene()->addChild(square);
    struct Step {
        char const* what;
        std::function<void()> change;
        // Only the square changed, so the change is not the whole frame.
        bool squareOnly;
    };
    // The steps build on one another: each starts from the picture the one before left, so their
    // order matters. At x -3.3 the square hangs over the left edge with part of its 10.5 width
    // still in view. The last step checks that the place a removed node uncovers counts as
    // changed.
    Step const steps[] = {
        { "a square shown", [] { }, false },
        { "moved by a fraction", [&] { square->setPosition(Vec2(100.3f, 200.6f)); }, true },
        { "moved far", [&] { square->setPosition(Vec2(7.9f, 401.2f)); }, false },
        { "over the edge", [&] { square->setPosition(Vec2(-3.3f, 475.6f)); }, true },
        { "its colour", [&] { square->setColor({ 1, 2, 3 }); }, true },
        { "the backdrop's opacity", [&] { m_application.backdrop->setOpacity(200); }, false },
        { "gone", [&] { square->removeFromParent(); }, false },
    };
    // A copy, not a reference: the next drawFrame replaces the loop's picture, and the old pixels
    // are needed for the comparison.
    Image before = loop.frame();
    uint64_t picture = first.picture;
    for (Step const& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ASSERT_EQ(loop.drawFrame(), HostStatus::Done);
        HostLoop::FrameChange const change = loop.lastFrameChange();
        // The numbers form a chain. A host whose copy holds picture number previous can bring it
        // up to date from this rectangle alone.
        EXPECT_EQ(change.previous, picture);
        EXPECT_GT(change.picture, picture);
        picture = change.picture;
        if (step.squareOnly) {
            // A quarter of the frame is 153,600 pixels. The first move, from the origin to (100.3,
            // 200.6), fits even when a single box covers both places: about 222 x 416 pixels, some
            // 92,000.
            EXPECT_LT(int64_t(change.right - change.left) * (change.bottom - change.top), 640 * 960 / 4)
                << "only the square changed";
        }
        Image const& now = loop.frame();
        int outside = 0;
        for (int y = 0; y < now.height; ++y) {
            for (int x = 0; x < now.width; ++x) {
                // Left and top belong to the rectangle, right and bottom do not, as the first
                // frame's 0, 0, 640, 960 shows.
                bool const inside = x >= change.left && x < change.right && y >= change.top && y < change.bottom;
                // Counting the misses gives one message per step instead of one for each of up to
                // 614,400 pixels.
                if (!inside && std::memcmp(now.pixel(x, y), before.pixel(x, y), 4) != 0)
                    ++outside;
            }
        }
        EXPECT_EQ(outside, 0) << "pixels changed outside " << change.left << ", " << change.top << " - " << change.right
                              << ", " << change.bottom;
        before = now;
    }
}

TEST_F(HostLoopTest, TouchesInWindowPixelsAndKeysReachTheGameAtTheNextFrame)
{
    HostLoop loop(m_application, {});
    ASSERT_EQ(loop.surfaceCreated(640, 960), HostStatus::Done);
    // The first frame puts the scene on.
    ASSERT_TRUE(ran(loop.drawFrame()));
    take();

    // The view scale is 2, so window pixels are halved on their way to the game: (620, 940)
    // arrives as 310,470. Both points go in with one call and come out as one began event.
    TouchPoint const two[] = { { 1, { 20, 40 } }, { 2, { 620, 940 } } };
    EXPECT_EQ(loop.touches(TouchPhase::Began, two), HostStatus::Done);
    EXPECT_TRUE(take().empty()) << "input waits for the frame";
    TouchPoint const moved[] = { { 2, { 320, 480 } } };
    EXPECT_EQ(loop.touches(TouchPhase::Moved, moved), HostStatus::Done);
    // Ends touch 1 while touch 2 is still down, so the two have to be tracked by their ids and not
    // by their place in the list.
    TouchPoint const first[] = { { 1, { 20, 40 } } };
    EXPECT_EQ(loop.touches(TouchPhase::Ended, first), HostStatus::Done);
    EXPECT_EQ(loop.touches(TouchPhase::Cancelled, moved), HostStatus::Done);
    EXPECT_EQ(loop.key(HostKey::Back), HostStatus::Done);
    EXPECT_EQ(loop.key(HostKey::Menu), HostStatus::Done);
    ASSERT_TRUE(ran(loop.drawFrame()));
    // Touches and keys come out in the order they went in, with nothing merged or moved ahead.
    EXPECT_EQ(take(),
        (Log { "game began 1@10,20 2@310,470", "game moved 2@160,240", "game ended 1@10,20",
            "game cancelled 2@160,240", "game key 6", "game key 15" }));

    // Input that cannot be meant is refused whole.
    std::vector<TouchPoint> tooMany(HostLoop::kMaxTouchPoints + 1, TouchPoint { 1, { 1, 1 } });
    // The first point is valid on its own. It must still not get through, because one bad point
    // refuses the whole list.
    TouchPoint const notANumber[] = { { 3, { 1, 1 } }, { 4, { std::nanf(""), 1 } } };
    EXPECT_EQ(loop.touches(TouchPhase::Began, tooMany), HostStatus::Invalid);
    EXPECT_EQ(loop.touches(TouchPhase::Began, notANumber), HostStatus::Invalid);
    EXPECT_EQ(loop.touches(TouchPhase::Began, {}), HostStatus::Invalid);
    ASSERT_TRUE(ran(loop.drawFrame()));
    // The status alone would not show a partly queued list. The empty log after a frame does.
    EXPECT_TRUE(take().empty());
}

TEST_F(HostLoopTest, BackgroundStopsFramesUntilTheForeground)
{
    HostLoop loop(m_application, {});
    ASSERT_EQ(loop.surfaceCreated(320, 480), HostStatus::Done);
    ASSERT_TRUE(ran(loop.drawFrame()));
    take();

    // Resuming a running game and pausing a paused one change nothing and do not reach the
    // application: the log below holds one entry for each direction.
    EXPECT_EQ(loop.resume(), HostStatus::Idle) << "not in the background";
    EXPECT_EQ(loop.pause(), HostStatus::Done);
    EXPECT_EQ(loop.pause(), HostStatus::Idle);
    EXPECT_TRUE(loop.isPaused());
    EXPECT_EQ(loop.drawFrame(), HostStatus::Idle);
    // A refused frame is not numbered, so the count goes on from 1 to 2 after the resume.
    EXPECT_EQ(loop.frameNumber(), 1u);
    EXPECT_EQ(loop.resume(), HostStatus::Done);
    EXPECT_EQ(take(), (Log { "background", "foreground" }));
    EXPECT_TRUE(ran(loop.drawFrame()));
    EXPECT_EQ(loop.frameNumber(), 2u);
    EXPECT_EQ(loop.frame().width, 320) << "a small surface keeps the small pictures";
}

TEST_F(HostLoopTest, OnlyTheThreadHoldingTheSurfaceIsServed)
{
    HostLoop loop(m_application, {});
    ASSERT_EQ(loop.surfaceCreated(640, 960), HostStatus::Done);
    ASSERT_TRUE(ran(loop.drawFrame()));
    take();

    TouchPoint const point[] = { { 1, { 10, 10 } } };
    struct Case {
        char const* name;
        std::function<HostStatus()> call;
    };
    // The arguments are chosen to leave a trace if a call got through: 320x480 would shrink the
    // view port, a second of time would add frames, and the touch, key, pause and resume would
    // show in the log.
    Case const cases[] = {
        { "surface", [&] { return loop.surfaceCreated(320, 480); } },
        { "size", [&] { return loop.surfaceChanged(320, 480); } },
        { "surface gone", [&] { return loop.surfaceDestroyed(); } },
        { "frame", [&] { return loop.drawFrame(); } },
        { "advance", [&] { return loop.advance(1.0); } },
        { "touch", [&] { return loop.touches(TouchPhase::Began, point); } },
        { "key", [&] { return loop.key(HostKey::Back); } },
        { "pause", [&] { return loop.pause(); } },
        { "resume", [&] { return loop.resume(); } },
        { "quit", [&] { return loop.quit(); } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fromOtherThread(c.call), HostStatus::WrongThread);
    }
    // Starts as true, the wrong answer, so the check below passes only when the other thread has
    // really written false.
    bool otherIsDrawing = true;
    std::thread([&] { otherIsDrawing = loop.onDrawingThread(); }).join();
    EXPECT_FALSE(otherIsDrawing);
    EXPECT_TRUE(loop.onDrawingThread());

    // Nothing of it happened.
    EXPECT_TRUE(ran(loop.drawFrame()));
    EXPECT_TRUE(take().empty());
    // Two frames, both drawn by this thread: the refused drawFrame and advance added none.
    EXPECT_EQ(loop.frameNumber(), 2u);
    EXPECT_FLOAT_EQ(loop.viewPort().size.width, 640);
    EXPECT_FALSE(loop.hasEnded());
}

TEST_F(HostLoopTest, TheDrawingThreadFollowsTheSurfaceAndTheGameOutlivesIt)
{
    HostLoop loop(m_application, {});
    ASSERT_EQ(loop.surfaceCreated(640, 960), HostStatus::Done);
    ASSERT_TRUE(ran(loop.drawFrame()));
    // Makes the second picture differ from the first, so the copy taken below belongs to the
    // latest frame and not to an older one.
    m_application.backdrop->setOpacity(128);
    ASSERT_EQ(loop.drawFrame(), HostStatus::Done);
    std::vector<uint8_t> const picture = loop.frame().pixels;
    take();

    // The render thread dies with its view: the surface is let go, and a new thread takes it.
    EXPECT_EQ(loop.surfaceDestroyed(), HostStatus::Done);
    EXPECT_FALSE(loop.hasSurface());
    EXPECT_EQ(loop.surfaceDestroyed(), HostStatus::Idle) << "nothing left to let go";
    EXPECT_EQ(loop.drawFrame(), HostStatus::Idle) << "no surface to draw on";
    // The lifecycle goes on without a surface, from whichever thread reports it.
    EXPECT_EQ(fromOtherThread([&] { return loop.pause(); }), HostStatus::Done);
    // With no surface there is no drawing thread to insist on, so pause may come from one thread
    // and resume from another.
    EXPECT_EQ(loop.resume(), HostStatus::Done);
    EXPECT_EQ(take(), (Log { "background", "foreground" }));

    std::vector<uint8_t> kept;
    // Both start as Failed, so a value the thread never wrote cannot pass. The checks wait until
    // after the join, on the test's own thread.
    HostStatus created = HostStatus::Failed;
    HostStatus advanced = HostStatus::Failed;
    std::thread renderThread([&] {
        created = loop.surfaceCreated(640, 960);
        // Read before the new thread runs a frame: the picture has to survive the change of
        // surface by itself.
        kept = loop.frame().pixels;
        advanced = loop.advance(1.0 / 60);
    });
    renderThread.join();
    EXPECT_EQ(created, HostStatus::Done);
    EXPECT_TRUE(take().empty()) << "no second start-up";
    EXPECT_EQ(kept, picture) << "the last frame is there for the new surface";
    EXPECT_TRUE(ran(advanced));
    // Two frames before the surface went and one on the new thread. The count goes on instead of
    // starting again.
    EXPECT_EQ(loop.frameNumber(), 3u);
    // The dead thread still holds the surface, since it never let go: everyone else is refused.
    EXPECT_EQ(loop.drawFrame(), HostStatus::WrongThread);
    EXPECT_EQ(loop.surfaceCreated(640, 960), HostStatus::WrongThread);
}

TEST_F(HostLoopTest, PostedTasksRunOnTheDrawingThreadAtTheNextFrameInOrder)
{
    HostLoop loop(m_application, {});
    ASSERT_EQ(loop.surfaceCreated(640, 960), HostStatus::Done);
    ASSERT_TRUE(ran(loop.drawFrame()));
    take();

    std::thread::id const drawing = std::this_thread::get_id();
    std::vector<std::string> done;
    bool allOnDrawingThread = true;
    auto task = [&](std::string name) {
        // The name is captured by value because the task runs long after this helper has returned.
        // The list and the flag belong to the test and are shared by reference.
        return [&, name] {
            done.push_back(name);
            allOnDrawingThread = allOnDrawingThread && std::this_thread::get_id() == drawing;
        };
    };
    EXPECT_EQ(fromOtherThread([&] { return loop.post(task("first")); }), HostStatus::Done);
    EXPECT_EQ(loop.post(task("second")), HostStatus::Done);
    EXPECT_TRUE(done.empty()) << "nothing runs before the frame";
    // The tasks touch nothing in the scene, so the frame that runs them makes no new picture.
    ASSERT_EQ(loop.advance(1.0 / 60), HostStatus::Unchanged);
    EXPECT_EQ(done, (Log { "first", "second" }));
    EXPECT_TRUE(allOnDrawingThread);

    // A paused game keeps them for its next frame; a flood is refused, not kept.
    ASSERT_EQ(loop.pause(), HostStatus::Done);
    EXPECT_EQ(loop.post(task("later")), HostStatus::Done);
    EXPECT_EQ(loop.advance(1.0), HostStatus::Idle);
    EXPECT_EQ(done.size(), 2u);
    // Starts at 1 because "later" already takes one place. The loop fills the queue exactly to its
    // limit, and the next post is refused.
    for (size_t index = 1; index < HostLoop::kMaxPostedTasks; ++index)
        ASSERT_EQ(loop.post([] { }), HostStatus::Done);
    EXPECT_EQ(loop.post([] { }), HostStatus::Invalid);
    EXPECT_EQ(loop.post(nullptr), HostStatus::Invalid);
    ASSERT_EQ(loop.resume(), HostStatus::Done);
    ASSERT_TRUE(ran(loop.drawFrame()));
    // The filler tasks write nothing, so "later" being last shows that the task posted before the
    // flood was kept through the pause.
    EXPECT_EQ(done.back(), "later");

    ASSERT_EQ(loop.quit(), HostStatus::Done);
    // After the end a post is turned down with Ended from another thread too, not with
    // WrongThread.
    EXPECT_EQ(fromOtherThread([&] { return loop.post(task("too late")); }), HostStatus::Ended);
}

TEST_F(HostLoopTest, InputThatNoScreenCanMeanIsRefused)
{
    HostLoop loop(m_application, {});
    ASSERT_EQ(loop.surfaceCreated(640, 960), HostStatus::Done);
    ASSERT_TRUE(ran(loop.drawFrame()));
    take();

    float const inf = std::numeric_limits<float>::infinity();
    struct Case {
        char const* name;
        float x, y;
        HostStatus expected;
    };
    // The bound itself is still accepted, on both sides of zero. The factor 1.01 steps far enough
    // beyond it that float rounding cannot bring the value back.
    Case const cases[] = {
        { "on screen", 20, 40, HostStatus::Done },
        { "far off, but a coordinate", -HostLoop::kMaxCoordinate, HostLoop::kMaxCoordinate, HostStatus::Done },
        { "beyond any screen", 1e38f, 5, HostStatus::Invalid },
        { "beyond any screen, negative", 5, -1e38f, HostStatus::Invalid },
        { "just beyond the bound", HostLoop::kMaxCoordinate * 1.01f, 0, HostStatus::Invalid },
        { "infinite", inf, 0, HostStatus::Invalid },
        { "not a number", 0, std::nanf(""), HostStatus::Invalid },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TouchPoint const point[] = { { 1, { c.x, c.y } } };
        EXPECT_EQ(loop.touches(TouchPhase::Began, point), c.expected);
        // Cancels the touch that was just begun, so id 1 is free again for the next row. A refused
        // position is refused in either phase.
        EXPECT_EQ(loop.touches(TouchPhase::Cancelled, point), c.expected);
    }
    EXPECT_EQ(loop.advance(-0.001), HostStatus::Invalid);
    EXPECT_EQ(loop.advance(std::nan("")), HostStatus::Invalid);
    // The frame takes the two touches that were taken, and nothing breaks on the far one.
    ASSERT_TRUE(ran(loop.drawFrame()));
    Log const log = take();
    // Two rows are accepted, each with a began and a cancelled event, which makes four entries.
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(loop.advance(std::numeric_limits<double>::infinity()), HostStatus::Unchanged) << "an endless stall";
}

// A display refreshing at `hertz`, whose timestamps jitter by up to `jitter` seconds, calls
// `advance` with the time between two refreshes; `stalls` are extra seconds lost before the
// refresh of that number.
struct PacingCase {
    char const* name;
    double hertz;
    double jitter;
    std::vector<std::pair<int, double>> stalls;
};

TEST_F(HostLoopTest, AdvanceRunsTheGameAtItsOwnRateOnEveryDisplay)
{
    constexpr double seconds = 20;
    PacingCase const cases[] = {
        { "30 Hz", 30, 0, {} },
        { "60 Hz", 60, 0, {} },
        { "90 Hz", 90, 0, {} },
        { "120 Hz", 120, 0, {} },
        { "144 Hz", 144, 0, {} },
        { "60 Hz with 1 ms of jitter", 60, 0.001, {} },
        { "120 Hz with 2 ms of jitter", 120, 0.002, {} },
        { "59.94 Hz", 59.94, 0.0005, {} },
        { "60 Hz with a half-second stall", 60, 0, { { 300, 0.5 } } },
        { "90 Hz with a five-second stall", 90, 0.001, { { 600, 5.0 } } },
        { "144 Hz with both stalls", 144, 0.001, { { 100, 0.5 }, { 1000, 5.0 } } },
    };
    for (PacingCase const& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine per display, as a fresh start of the game.
        relaunch();
        director().setRenderer(nullptr);
        HostLoop loop(m_application, {});
        ASSERT_EQ(loop.surfaceCreated(640, 960), HostStatus::Done);
        // Something moves on every frame, so every frame run makes a new picture.
        m_application.backdrop->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, { 100, 0 }), MoveBy::create(0.5f, { -100, 0 }))));
        double const interval = director().getAnimationInterval();
        // Rounded down to whole refreshes: 59.94 Hz over 20 seconds gives 1198.
        int const refreshes = int(seconds * c.hertz);
        // A small fixed generator, so every run sees the same jitter.
        uint32_t random = 12345;
        auto jitter = [&] {
            random = random * 1103515245u + 12345u;
            // Dropping the low 8 bits leaves 24, so the division gives a value from 0 up to but
            // not including 1, which is stretched to the range -1 to 1 and scaled. The largest
            // jitter, 2 ms at 120 Hz, can shorten the 8.3 ms between refreshes by 4 ms at most, so
            // advance never gets a negative time here.
            return c.jitter * (double(random >> 8) / double(1u << 24) * 2 - 1);
        };
        double lastStamp = 0;
        double lost = 0;
        int drawn = 0;
        for (int refresh = 1; refresh <= refreshes; ++refresh) {
            // Computed from the refresh number and not added up, so the jitter of one refresh does
            // not carry over into later ones.
            double stamp = refresh / c.hertz + jitter();
            for (auto const& [at, stall] : c.stalls) {
                // A stall shifts its own refresh and all later ones, as a clock that kept running
                // would show.
                if (refresh >= at)
                    stamp += stall;
                // The call after a stall sees the stall plus one refresh period, but makes up for
                // no more than kMaxCatchUpFrames intervals. What exceeds that is time the game
                // never gets.
                if (refresh == at)
                    lost += stall + 1 / c.hertz - HostLoop::kMaxCatchUpFrames * interval;
            }
            HostStatus status = loop.advance(stamp - lastStamp);
            lastStamp = stamp;
            // Unchanged is not accepted: the backdrop moves with every frame, so a call either
            // makes a picture or runs no frame.
            ASSERT_TRUE(status == HostStatus::Done || status == HostStatus::Idle) << int(status);
            drawn += status == HostStatus::Done;
        }
        double const gameSeconds = director().totalTime();
        double const expected = lastStamp - lost;
        // One interval of tolerance, because time that does not yet add up to a frame is still
        // waiting in the loop.
        EXPECT_NEAR(gameSeconds, expected, interval) << "the game's time keeps to the display's, less the stalls";
        EXPECT_NEAR(double(loop.frameNumber()) * interval, gameSeconds, 1e-4);
        EXPECT_LE(drawn, refreshes) << "never more pictures than refreshes";
        // One call may run several frames and show just the last, so there can be fewer pictures
        // than frames, as at 30 Hz.
        EXPECT_LE(uint64_t(drawn), loop.frameNumber()) << "never a picture without a frame";
        // At a whole fraction of the game's rate, jitter never costs a refresh its picture.
        if ((c.hertz == 60 || c.hertz == 30) && c.stalls.empty()) {
            EXPECT_EQ(drawn, refreshes) << "a picture at every refresh";
        }
    }
}

TEST_F(HostLoopTest, FramesComeFromTheClockAndTheBackgroundIsNotCaughtUp)
{
    HostLoop loop(m_application, {});
    EXPECT_EQ(loop.advance(1.0), HostStatus::NotStarted);
    ASSERT_EQ(loop.surfaceCreated(640, 960), HostStatus::Done);
    EXPECT_EQ(loop.advance(0), HostStatus::Idle) << "no time, no frame";
    EXPECT_TRUE(loop.frame().empty());
    EXPECT_EQ(loop.advance(1.0 / 60), HostStatus::Done) << "the first picture";
    EXPECT_EQ(loop.frameNumber(), 1u);
    // These 4 ms are kept as time owed, and the pause that follows has to drop them.
    EXPECT_EQ(loop.advance(0.004), HostStatus::Idle) << "no whole frame owed";
    EXPECT_EQ(loop.frameNumber(), 1u);
    ASSERT_EQ(loop.pause(), HostStatus::Done);
    EXPECT_EQ(loop.advance(30.0), HostStatus::Idle);
    ASSERT_EQ(loop.resume(), HostStatus::Done);
    // With the 4 ms from before the pause this would be 10 ms and a frame would run, as one does
    // at 9 ms on the next call. Idle shows that the pause cleared them.
    EXPECT_EQ(loop.advance(0.006), HostStatus::Idle) << "the time before the pause and in the background is gone";
    EXPECT_EQ(loop.advance(0.003), HostStatus::Unchanged);
    EXPECT_EQ(loop.frameNumber(), 2u);
    EXPECT_EQ(loop.advance(10.0), HostStatus::Unchanged) << "a stall";
    EXPECT_EQ(loop.frameNumber(), 2u + HostLoop::kMaxCatchUpFrames) << "catches up a few frames and lets the rest go";
}

TEST_F(HostLoopTest, QuitAndAFailedStartUpEndTheGame)
{
    {
        // The inner scope destroys this loop before the engine is relaunched for the second half.
        HostLoop loop(m_application, {});
        EXPECT_EQ(loop.surfaceCreated(640, 960), HostStatus::Done);
        EXPECT_EQ(loop.quit(), HostStatus::Done);
        EXPECT_TRUE(director().hasEnded());
        EXPECT_EQ(loop.quit(), HostStatus::Ended);
        EXPECT_EQ(loop.drawFrame(), HostStatus::Ended);
        EXPECT_EQ(loop.pause(), HostStatus::Ended);
        // The game ended before its first frame, and the refused drawFrame did not count.
        EXPECT_EQ(loop.frameNumber(), 0u);
    }
    relaunch();
    take();

    // The application object outlives the relaunch, so the switch set here applies to the start-up
    // of the next loop.
    m_application.launches = false;
    HostLoop loop(m_application, {});
    EXPECT_EQ(loop.surfaceCreated(640, 960), HostStatus::Failed);
    EXPECT_EQ(take(), (Log { "surface attributes", "launch 640x960" }));
    EXPECT_TRUE(loop.hasEnded());
    EXPECT_EQ(loop.surfaceCreated(640, 960), HostStatus::Ended) << "no second start-up";
    EXPECT_EQ(loop.drawFrame(), HostStatus::Ended);
}

TEST_F(HostLoopTest, TheHostSoundQueueHandsOverEveryRequestOnceInOrder)
{
    auto queue = std::make_shared<HostAudioBackend>();
    // The test keeps its own pointer to the queue, since requests are made through the engine but
    // collected from the queue.
    AudioEngine::shared().setBackend(queue);
    AudioEngine& audio = AudioEngine::shared();
    unsigned first = audio.playEffect("/sounds/se06.ogg");
    unsigned second = audio.playEffect("/sounds/se07.ogg", true);
    audio.playBackgroundMusic("/sounds/bgm_ending.ogg", false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << "answered at once, without the host";
    audio.pauseBackgroundMusic();

    std::vector<RecordingAudioBackend::Call> taken = queue->takeRequests();
    // Two effects, the music and its pause. Asking whether the music plays puts nothing in the
    // queue.
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(taken[0].kind, RecordingAudioBackend::Kind::PlayEffect);
    EXPECT_EQ(taken[0].fileName(), "se06.ogg");
    // The ids in the requests are those playEffect returned, so a host can tell which sound a
    // later request means.
    EXPECT_EQ(taken[0].id, first);
    EXPECT_EQ(taken[1].id, second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(taken[1].loop);
    EXPECT_EQ(taken[2].kind, RecordingAudioBackend::Kind::PlayBackgroundMusic);
    EXPECT_EQ(taken[3].kind, RecordingAudioBackend::Kind::PauseBackgroundMusic);
    EXPECT_TRUE(queue->takeRequests().empty()) << "each request is handed over once";
}

}
