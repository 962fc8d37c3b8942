#pragma once

#include "app/DesignScreen.h"
#include "engine/base/Geometry.h"
#include "engine/render/Image.h"
#include "engine/render/PicturePresenter.h"
#include "engine/render/PictureFit.h"
#include "engine/render/ShownFrame.h"

#include <functional>
#include <optional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace engine {
enum class TouchPhase;
struct TouchPoint;
}

namespace desktop {

// The art is drawn at 1x for the design screen; the framebuffer holds it at 2x.
inline constexpr int kArtWidth = design_screen::kWidth;
inline constexpr int kArtHeight = design_screen::kHeight;

// A rectangle of window or screen pixels.
struct PixelBox {
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };
    bool operator==(PixelBox const&) const = default;
};

// Where the picture lands in the window's drawable pixels, by the one rule of every host
// (engine::fitPicture): the largest whole scale of the art when it fills most of the height, else
// the height filled through the sharp-pixel filter; whole scales only on request.
engine::PictureFit fitInWindow(int outputWidth, int outputHeight, engine::PictureScaling scaling);

// The window frame's decoration on each side, in screen pixels.
struct Borders {
    int top { 0 };
    int left { 0 };
    int bottom { 0 };
    int right { 0 };
};

// The inside size of the first window: the size remembered from the last run when it still fits
// the usable screen area with its decoration, else the picture's size by `fitInWindow` in that
// area: filled to its height through the filter, or the largest whole scale with whole pixels.
struct WindowSize {
    int width { 0 };
    int height { 0 };
    bool operator==(WindowSize const&) const = default;
};
WindowSize firstWindowSize(PixelBox const& usable, Borders const& borders, std::optional<WindowSize> remembered,
    engine::PictureScaling scaling = engine::PictureScaling::Sharp);
// Where that window's inside goes so that the whole window, title bar included, lies in the area.
PixelBox placeWindow(PixelBox const& usable, Borders const& borders, WindowSize size);

// The remembered window size in the data folder: "WIDTH HEIGHT"; none when missing or unreadable.
std::optional<WindowSize> readWindowSize(std::string const& path);
bool writeWindowSize(std::string const& path, WindowSize size);
// The remembered choice of whole pixels beside it: "sharp" or "whole-pixels"; none when missing or
// unreadable.
std::optional<engine::PictureScaling> readPictureScaling(std::string const& path);
bool writePictureScaling(std::string const& path, engine::PictureScaling scaling);

// Keys the host itself answers before the game sees them.
enum class HostKey {
    Back,
    Confirm,
};

// Where the window's events go: the game's input (the mouse as finger 1, in framebuffer pixels,
// origin top left, and the back key); the application entering the background when the window
// is hidden from the player and the foreground when it is back, as a phone reports them; and
// what the host takes for itself before the game: a press on the host's own picture (a question,
// an ad placeholder), in view points, and keys while it asks something.
struct WindowEvents {
    std::function<void(engine::TouchPhase phase, engine::TouchPoint const& finger)> touch;
    std::function<void()> back;
    std::function<void()> enterBackground;
    std::function<void()> enterForeground;
    // True when the host takes the press; the game then sees nothing of it.
    std::function<bool(engine::Vec2 viewPoint)> takePress;
    std::function<bool(HostKey key)> takeKey;
};

// The desktop window: shows finished frames and turns mouse, keyboard and window events into
// the game's input. It uses SDL for nothing else.
class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(DesktopWindow const&) = delete;
    DesktopWindow& operator=(DesktopWindow const&) = delete;

    // Opens a resizable window that fits the screen's usable area (or `remembered` when it still
    // fits); on failure says why in `error`. A run without a display fails here, since the offscreen
    // drivers SDL falls back to would show nothing, unless SDL_VIDEODRIVER asks for one of them.
    bool open(std::string const& title, std::optional<WindowSize> remembered, std::string& error);
    // The window icon, from a PNG; false when it cannot be read.
    bool setIcon(std::string const& pngPath);
    // Hands the pending events on. False once the player closed the window.
    bool pumpEvents(WindowEvents const& events);
    // One event: only minimising or hiding is the background, showing or restoring the
    // foreground, each reported once; focus is neither, so the click that brings the window to
    // the front is a tap like any other. F11 and Alt+Enter switch fullscreen, F10 whole pixels.
    // False for a close.
    bool handleEvent(SDL_Event const& event, WindowEvents const& events);
    bool isFullscreen() const { return m_fullscreen; }
    void toggleFullscreen();
    engine::PictureScaling scaling() const { return m_scaling; }
    void setScaling(engine::PictureScaling scaling);
    // The size of the window's inside, to remember when not fullscreen.
    WindowSize size() const;
    // The open window, for the clipboard; null until open() succeeded.
    SDL_Window* sdlWindow() const { return m_window; }
    // Shows the frame by the picture rule, with the host's own picture of the same size over it
    // (transparent where it shows nothing), when given.
    void present(engine::Image const& frame, engine::Image const* overlay = nullptr);
    // Where the picture is in the window's drawable pixels now.
    engine::PictureFit pictureFit() const;

    // For tests: the drawable size and frame size `handleEvent` maps mouse positions with, in place
    // of an open window's.
    void setGeometryForTest(int outputWidth, int outputHeight, int frameWidth, int frameHeight);

private:
    // Shows the frame presented last, fitted to the window as it is now; `rows` are the rows of the
    // frame that changed since the frame shown before it.
    void show(engine::PicturePresenter::RowSpan rows);
    // A mouse position in window coordinates to framebuffer pixels (origin top left).
    engine::Vec2 toFramePixels(int windowX, int windowY) const;
    engine::Vec2 toViewPoint(engine::Vec2 framePixel) const;
    void setBackground(bool background, WindowEvents const& events);
    // Puts the picture's `rows` into the texture (all of it into a new one).
    bool updateTexture(engine::Image const& image, engine::PicturePresenter::RowSpan rows);

    SDL_Window* m_window { nullptr };
    SDL_Renderer* m_renderer { nullptr };
    // The picture put in the window: the frame itself at a whole scale, else the filter's picture.
    SDL_Texture* m_texture { nullptr };
    // The frame presented last, with the host's picture over it.
    engine::ShownFrame m_shown;
    // Where the frame and the host's picture are put together.
    engine::Image m_composed;
    // What the texture holds: the picture of the frame presented last for this fit.
    engine::PictureFit m_shownFit;
    bool m_shownValid { false };
    engine::PicturePresenter m_presenter;
    engine::PictureScaling m_scaling { engine::PictureScaling::Sharp };
    // The frame's size, which mouse positions are mapped to.
    int m_textureWidth { 0 };
    int m_textureHeight { 0 };
    int m_testOutputWidth { 0 };
    int m_testOutputHeight { 0 };
    bool m_mouseDown { false };
    // The press that is going on belongs to the host, not to the game.
    bool m_pressTaken { false };
    bool m_inBackground { false };
    bool m_fullscreen { false };
    bool m_repaint { false };
    bool m_sdlStarted { false };
};

}
