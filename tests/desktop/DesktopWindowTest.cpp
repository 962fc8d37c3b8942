/*
 * Checks the desktop window without opening one. The size functions are given made-up screens, and
 * the remembered size and scaling are written to and read from a temporary folder. For input,
 * hand-made SDL events go to DesktopWindow::handleEvent, whose callbacks queue touches and keys in
 * the director; a frame then delivers them to a layer that writes them down. Callbacks for the
 * host may take a press or a key first, in which case the game gets nothing of it.
 */
#include "DesktopWindow.h"

#include "HeadlessScript.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessFixture.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using desktop::Borders;
using desktop::PixelBox;
using desktop::WindowSize;

TEST(DesktopWindow, TheFirstWindowFitsTheUsableScreenWithItsTitleBar)
{
    // The top is the title bar. With the 1-pixel edges, a window loses 31 pixels of the usable
    // height and 2 of the width.
    Borders const frame { 30, 1, 1, 1 };
    using engine::PictureScaling;
    struct Case {
        char const* name;
        PixelBox usable;
        std::optional<WindowSize> remembered;
        PictureScaling scaling;
        WindowSize expected;
    };
    // On the laptop 768 - 31 leaves 737 in height, and 737 * 320 / 480 gives a width of 491. On
    // the 1280 x 1024 screen 993 are left, and the exact 2x size of 640 x 960 is preferred to
    // filling them. With the panel only 953 are left, too few for 2x, so the filter fills them at
    // 635. Where not even 1x fits, whole pixels take all the room there is: 300 x 369.
    Case const cases[] = {
        // 1x would fill 65 % of the height: the filter fills it all.
        { "1366 x 768 laptop", { 0, 0, 1366, 768 }, std::nullopt, PictureScaling::Sharp, { 491, 737 } },
        { "1366 x 768 laptop, whole pixels", { 0, 0, 1366, 768 }, std::nullopt, PictureScaling::WholePixels, { 320, 480 } },
        { "1280 x 1024 screen", { 0, 0, 1280, 1024 }, std::nullopt, PictureScaling::Sharp, { 640, 960 } },
        { "1280 x 1024 with a panel", { 0, 40, 1280, 984 }, std::nullopt, PictureScaling::Sharp, { 635, 953 } },
        { "4K screen", { 0, 0, 3840, 2160 }, std::nullopt, PictureScaling::Sharp, { 1280, 1920 } },
        { "a small screen", { 0, 0, 302, 400 }, std::nullopt, PictureScaling::Sharp, { 246, 369 } },
        { "a small screen, whole pixels", { 0, 0, 302, 400 }, std::nullopt, PictureScaling::WholePixels, { 300, 369 } },
        { "the size of the last run", { 0, 0, 1366, 768 }, WindowSize { 800, 700 }, PictureScaling::Sharp, { 800, 700 } },
        { "a remembered size that no longer fits", { 0, 0, 1366, 768 }, WindowSize { 1000, 900 }, PictureScaling::Sharp, { 491, 737 } },
        { "a remembered sliver", { 0, 0, 1366, 768 }, WindowSize { 40, 700 }, PictureScaling::Sharp, { 491, 737 } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        WindowSize size = desktop::firstWindowSize(c.usable, frame, c.remembered, c.scaling);
        EXPECT_EQ(size, c.expected);
        // The whole window, decoration included, lies in the usable area.
        PixelBox placed = desktop::placeWindow(c.usable, frame, size);
        EXPECT_GE(placed.y - frame.top, c.usable.y);
        EXPECT_GE(placed.x - frame.left, c.usable.x);
        EXPECT_LE(placed.y + size.height + frame.bottom, c.usable.y + c.usable.height);
        EXPECT_LE(placed.x + size.width + frame.right, c.usable.x + c.usable.width);
    }
}

// Borrows only the temporary folder from the fixture.
class WindowSizeFileTest : public testing_support::HeadlessFixture { };

TEST_F(WindowSizeFileTest, TheWindowSizeIsRememberedAndGarbageIsForgotten)
{
    std::string path = (tempDir() / "window-size").string();
    // No file yet, as on a first run: nothing is remembered, and that is no error.
    EXPECT_EQ(desktop::readWindowSize(path), std::nullopt);
    ASSERT_TRUE(desktop::writeWindowSize(path, { 700, 1000 }));
    EXPECT_EQ(desktop::readWindowSize(path), (WindowSize { 700, 1000 }));
    // Too few numbers, no numbers, a negative one and zeros: each must read as nothing remembered,
    // so that a damaged file cannot give an unusable window.
    for (char const* garbage : { "", "700", "x y", "-5 10", "0 0" }) {
        std::ofstream(path, std::ios::trunc) << garbage;
        EXPECT_EQ(desktop::readWindowSize(path), std::nullopt) << garbage;
    }
    // Writing does not make a missing folder; it reports failure.
    EXPECT_FALSE(desktop::writeWindowSize((tempDir() / "missing" / "window-size").string(), { 1, 1 }));

    std::string choice = (tempDir() / "picture-scaling").string();
    EXPECT_EQ(desktop::readPictureScaling(choice), std::nullopt);
    // The second round writes over the first, so a new choice must replace the old one.
    for (engine::PictureScaling scaling : { engine::PictureScaling::WholePixels, engine::PictureScaling::Sharp }) {
        ASSERT_TRUE(desktop::writePictureScaling(choice, scaling));
        EXPECT_EQ(desktop::readPictureScaling(choice), scaling);
    }
    for (char const* garbage : { "", "blurry", "1" }) {
        std::ofstream(choice, std::ios::trunc) << garbage;
        EXPECT_EQ(desktop::readPictureScaling(choice), std::nullopt) << garbage;
    }
}

// A screen layer that notes the touches and keys it gets.
class NotingLayer : public engine::Layer {
public:
    // The layer is autoreleased, so it has to be added to a scene to stay alive. Touches and keys
    // are switched on here because the tests read both.
    static NotingLayer* create()
    {
        auto* layer = new NotingLayer();
        layer->init();
        layer->autorelease();
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        return layer;
    }
    void ccTouchesBegan(engine::TouchList const&) override { events += "began "; }
    void ccTouchesEnded(engine::TouchList const&) override { events += "ended "; }
    void ccTouchesCancelled(engine::TouchList const&) override { events += "cancelled "; }
    void keyReleased(int keyCode) override { events += "key" + std::to_string(keyCode) + " "; }
    // Each event adds a word and a space, so one string comparison checks kinds, count and order
    // together.
    std::string events;
};

// The window's event handling without a window: SDL events made by hand, a layer that notes what
// the game would get, and the lifecycle calls counted.
class WindowEventTest : public testing_support::HeadlessFixture {
protected:
    // The base fixture comes first because the director is used right after it. A frame of 640 x
    // 960 over a 320 x 480 design makes two pixels per view point, and the tests' coordinates rely
    // on that.
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        director().setFrameSize({ 640, 960 });
        director().setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
        engine::Scene* scene = engine::Scene::create();
        m_layer = NotingLayer::create();
        scene->addChild(m_layer);
        director().runWithScene(scene);
        frames(1);
        // The window's size and then the game's frame. They are equal here, so mouse positions are
        // frame pixels until a test sets another window.
        m_window.setGeometryForTest(640, 960, 640, 960);
        // These only queue: the layer hears of a touch or key when the next frame runs.
        m_events.touch = [this](engine::TouchPhase phase, engine::TouchPoint const& finger) {
            director().queueTouches(phase, { finger });
        };
        m_events.back = [this] { director().queueKeyReleased(desktop::kBackKeyCode); };
        m_events.enterBackground = [this] { m_lifecycleCalls += "background "; };
        m_events.enterForeground = [this] { m_lifecycleCalls += "foreground "; };
    }

    // Runs one frame after the event, so a test can read the layer's notes as soon as this
    // returns. handleEvent has to answer true for each event sent.
    void send(SDL_Event const& event)
    {
        EXPECT_TRUE(m_window.handleEvent(event, m_events));
        frames(1);
    }
    void windowEvent(uint8_t what)
    {
        SDL_Event event {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        send(event);
    }
    // For both press and release of the left button. The position is in window pixels, counted
    // from the top left.
    void mouse(uint32_t type, int x, int y)
    {
        SDL_Event event {};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        send(event);
    }
    void keyUp(SDL_Keycode key)
    {
        SDL_Event event {};
        event.type = SDL_KEYUP;
        event.key.keysym.sym = key;
        send(event);
    }

    desktop::DesktopWindow m_window;
    desktop::WindowEvents m_events;
    // Borrowed from the scene for reading its notes; nothing here deletes it.
    NotingLayer* m_layer { nullptr };
    std::string m_lifecycleCalls;
};

TEST_F(WindowEventTest, OnlyMinimisingOrHidingIsTheBackgroundEachReportedOnce)
{
    struct Case {
        uint8_t event;
        char const* calls;
    };
    // Played in order on the same window, with calls being all the calls so far. HIDDEN after
    // MINIMIZED adds nothing, since the game is already in the background, and neither does SHOWN
    // after RESTORED.
    Case const cases[] = {
        { SDL_WINDOWEVENT_FOCUS_LOST, "" },
        { SDL_WINDOWEVENT_FOCUS_GAINED, "" },
        { SDL_WINDOWEVENT_MINIMIZED, "background " },
        { SDL_WINDOWEVENT_HIDDEN, "background " },
        { SDL_WINDOWEVENT_FOCUS_GAINED, "background " },
        { SDL_WINDOWEVENT_RESTORED, "background foreground " },
        { SDL_WINDOWEVENT_SHOWN, "background foreground " },
        { SDL_WINDOWEVENT_HIDDEN, "background foreground background " },
        { SDL_WINDOWEVENT_SHOWN, "background foreground background foreground " },
    };
    for (Case const& c : cases) {
        windowEvent(c.event);
        EXPECT_EQ(m_lifecycleCalls, c.calls) << int(c.event);
    }
}

TEST_F(WindowEventTest, TheClickThatBringsTheWindowToTheFrontIsATap)
{
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    mouse(SDL_MOUSEBUTTONDOWN, 300, 400);
    mouse(SDL_MOUSEBUTTONUP, 300, 400);
    EXPECT_EQ(m_layer->events, "began ended ");
    EXPECT_EQ(m_lifecycleCalls, "");

    // Losing the focus with the button down takes the finger away.
    mouse(SDL_MOUSEBUTTONDOWN, 300, 400);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // The touch was cancelled when the focus went, so this late release must not add an "ended".
    mouse(SDL_MOUSEBUTTONUP, 300, 400);
    EXPECT_EQ(m_layer->events, "began ended began cancelled ");
}

TEST_F(WindowEventTest, APressOnTheHostsOwnPictureNeverReachesTheGame)
{
    std::vector<engine::Vec2> asked;
    // Answering true keeps the press for the host. The lowest 50 of the 480 view points belong to
    // it in this test.
    m_events.takePress = [&](engine::Vec2 point) {
        asked.push_back(point);
        return point.y >= 430;
    };
    // The frame is 640 x 960 pixels for the 320 x 480 view: the host is asked in view points.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 900);
    mouse(SDL_MOUSEBUTTONUP, 100, 300);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 300);
    mouse(SDL_MOUSEBUTTONUP, 100, 900);
    EXPECT_EQ(m_layer->events, "began ended ");
    // Two questions for four events: only a press is asked about, and the release follows its
    // press.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FLOAT_EQ(asked[0].x, 50);
    EXPECT_FLOAT_EQ(asked[0].y, 450);

    // Escape is the back key unless the host takes it (while it asks a question).
    bool asking = false;
    // asking is captured by reference, so changing it below changes the answer for the next key.
    m_events.takeKey = [&](desktop::HostKey key) { return asking && key == desktop::HostKey::Back; };
    keyUp(SDLK_ESCAPE);
    asking = true;
    keyUp(SDLK_ESCAPE);
    EXPECT_EQ(m_layer->events, "began ended key" + std::to_string(desktop::kBackKeyCode) + " ");
}

TEST_F(WindowEventTest, TheMouseMeetsTheGameWhereThePictureShowsItAndF10SwitchesToWholePixels)
{
    // A laptop's window: the picture 480 x 720 through the filter, 443 pixels in from the left.
    m_window.setGeometryForTest(1366, 720, 640, 960);
    std::vector<engine::Vec2> asked;
    m_events.takePress = [&](engine::Vec2 point) {
        asked.push_back(point);
        return true;
    };
    // The middle of the picture: 240 / 1.5 is 160 and 360 / 1.5 is 240.
    mouse(SDL_MOUSEBUTTONDOWN, 443 + 240, 360);
    mouse(SDL_MOUSEBUTTONUP, 443 + 240, 360);
    SDL_Event f10 {};
    f10.type = SDL_KEYDOWN;
    f10.key.keysym.sym = SDLK_F10;
    send(f10);
    EXPECT_EQ(m_window.scaling(), engine::PictureScaling::WholePixels);
    // Whole pixels: 1x, 320 x 480, centred.
    mouse(SDL_MOUSEBUTTONDOWN, 523 + 80, 120 + 480);
    mouse(SDL_MOUSEBUTTONUP, 523 + 80, 120 + 480);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FLOAT_EQ(asked[0].x, 160);
    EXPECT_FLOAT_EQ(asked[0].y, 240);
    EXPECT_FLOAT_EQ(asked[1].x, 80);
    EXPECT_NEAR(asked[1].y, 480, 1e-3);
    // The same key switches back, so F10 is a toggle.
    send(f10);
    EXPECT_EQ(m_window.scaling(), engine::PictureScaling::Sharp);
}

}
