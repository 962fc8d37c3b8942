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

TEST(DesktopWindow, ScalesTheArtByWholeNumbersLetterboxedWithTheNearestFit)
{
    struct Case {
        int width, height;
        PixelBox expected;
    };
    Case const cases[] = {
        { 320, 480, { 0, 0, 320, 480 } },
        // Just too small for 2x: 1x, centred, never an uneven 1.99.
        { 639, 959, { 159, 239, 320, 480 } },
        { 640, 960, { 0, 0, 640, 960 } },
        // Fullscreen on the screens a player may have.
        { 1366, 768, { 523, 144, 320, 480 } },
        { 1280, 1024, { 320, 32, 640, 960 } },
        { 1920, 1080, { 640, 60, 640, 960 } },
        { 2560, 1440, { 800, 0, 960, 1440 } },
        { 3840, 2160, { 1280, 120, 1280, 1920 } },
        // A wide window is held back by its height, a tall one by its width.
        { 2000, 500, { 840, 10, 320, 480 } },
        { 700, 3000, { 30, 1020, 640, 960 } },
        // Below 1x no whole scale exists: the largest fraction that fits.
        { 160, 240, { 0, 0, 160, 240 } },
        { 100, 480, { 0, 165, 100, 150 } },
        { 0, 480, {} },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        PixelBox box = desktop::letterbox(c.width, c.height);
        EXPECT_EQ(box, c.expected);
        if (box.width >= desktop::kArtWidth) {
            // Every art pixel is the same square of screen pixels.
            EXPECT_EQ(box.width % desktop::kArtWidth, 0);
            EXPECT_EQ(box.width / desktop::kArtWidth, box.height / desktop::kArtHeight);
        }
    }
}

TEST(DesktopWindow, TheFirstWindowFitsTheUsableScreenWithItsTitleBar)
{
    Borders const frame { 30, 1, 1, 1 };
    struct Case {
        char const* name;
        PixelBox usable;
        std::optional<WindowSize> remembered;
        WindowSize expected;
    };
    Case const cases[] = {
        { "1366 x 768 laptop", { 0, 0, 1366, 768 }, std::nullopt, { 320, 480 } },
        { "1280 x 1024 screen", { 0, 0, 1280, 1024 }, std::nullopt, { 640, 960 } },
        { "1280 x 1024 with a panel", { 0, 40, 1280, 984 }, std::nullopt, { 320, 480 } },
        { "4K screen", { 0, 0, 3840, 2160 }, std::nullopt, { 1280, 1920 } },
        { "a small screen", { 0, 0, 302, 400 }, std::nullopt, { 246, 369 } },
        { "the size of the last run", { 0, 0, 1366, 768 }, WindowSize { 800, 700 }, { 800, 700 } },
        { "a remembered size that no longer fits", { 0, 0, 1366, 768 }, WindowSize { 1000, 900 }, { 320, 480 } },
        { "a remembered sliver", { 0, 0, 1366, 768 }, WindowSize { 40, 700 }, { 320, 480 } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        WindowSize size = desktop::firstWindowSize(c.usable, frame, c.remembered);
        EXPECT_EQ(size, c.expected);
        // The whole window, decoration included, lies in the usable area.
        PixelBox placed = desktop::placeWindow(c.usable, frame, size);
        EXPECT_GE(placed.y - frame.top, c.usable.y);
        EXPECT_GE(placed.x - frame.left, c.usable.x);
        EXPECT_LE(placed.y + size.height + frame.bottom, c.usable.y + c.usable.height);
        EXPECT_LE(placed.x + size.width + frame.right, c.usable.x + c.usable.width);
    }
}

class WindowSizeFileTest : public testing_support::HeadlessFixture { };

TEST_F(WindowSizeFileTest, TheWindowSizeIsRememberedAndGarbageIsForgotten)
{
    std::string path = (tempDir() / "window-size").string();
    EXPECT_EQ(desktop::readWindowSize(path), std::nullopt);
    ASSERT_TRUE(desktop::writeWindowSize(path, { 700, 1000 }));
    EXPECT_EQ(desktop::readWindowSize(path), (WindowSize { 700, 1000 }));
    for (char const* garbage : { "", "700", "x y", "-5 10", "0 0" }) {
        std::ofstream(path, std::ios::trunc) << garbage;
        EXPECT_EQ(desktop::readWindowSize(path), std::nullopt) << garbage;
    }
    EXPECT_FALSE(desktop::writeWindowSize((tempDir() / "missing" / "window-size").string(), { 1, 1 }));
}

// A screen layer that notes the touches and keys it gets.
class NotingLayer : public engine::Layer {
public:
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
    std::string events;
};

// The window's event handling without a window: SDL events made by hand, a layer that notes what
// the game would get, and the lifecycle calls counted.
class WindowEventTest : public testing_support::HeadlessFixture {
protected:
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
        m_window.setGeometryForTest(640, 960, 640, 960);
        m_events.touch = [this](engine::TouchPhase phase, engine::TouchPoint const& finger) {
            director().queueTouches(phase, { finger });
        };
        m_events.back = [this] { director().queueKeyReleased(desktop::kBackKeyCode); };
        m_events.enterBackground = [this] { m_lifecycleCalls += "background "; };
        m_events.enterForeground = [this] { m_lifecycleCalls += "foreground "; };
    }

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
    NotingLayer* m_layer { nullptr };
    std::string m_lifecycleCalls;
};

TEST_F(WindowEventTest, OnlyMinimisingOrHidingIsTheBackgroundEachReportedOnce)
{
    struct Case {
        uint8_t event;
        char const* calls;
    };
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
    mouse(SDL_MOUSEBUTTONUP, 300, 400);
    EXPECT_EQ(m_layer->events, "began ended began cancelled ");
}

TEST_F(WindowEventTest, APressOnTheHostsOwnPictureNeverReachesTheGame)
{
    std::vector<engine::Vec2> asked;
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
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FLOAT_EQ(asked[0].x, 50);
    EXPECT_FLOAT_EQ(asked[0].y, 450);

    // Escape is the back key unless the host takes it (while it asks a question).
    bool asking = false;
    m_events.takeKey = [&](desktop::HostKey key) { return asking && key == desktop::HostKey::Back; };
    keyUp(SDLK_ESCAPE);
    asking = true;
    keyUp(SDLK_ESCAPE);
    EXPECT_EQ(m_layer->events, "began ended key" + std::to_string(desktop::kBackKeyCode) + " ");
}

}
