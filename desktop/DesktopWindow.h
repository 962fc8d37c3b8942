#pragma once

#include "engine/base/Geometry.h"

#include <functional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Director;
struct Image;
}

namespace desktop {

// Where the framebuffer lands in the window's drawable pixels: the largest whole multiple of its
// size that fits, centred, so pixel art stays crisp; a window smaller than the framebuffer gets
// the largest fraction that fits instead.
struct Letterbox {
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };
};
Letterbox letterbox(int outputWidth, int outputHeight, int frameWidth, int frameHeight);

// What the host does when the window is hidden from the player and when it is back, as a phone
// reports the application entering the background and returning to the foreground.
struct WindowLifecycle {
    std::function<void()> enterBackground;
    std::function<void()> enterForeground;
};

// The desktop window: shows finished frames and turns mouse, keyboard and window events into
// the director's input. It uses SDL for nothing else.
class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(DesktopWindow const&) = delete;
    DesktopWindow& operator=(DesktopWindow const&) = delete;

    // Opens a resizable window of the given size; on failure says why in `error`.
    bool open(int width, int height, std::string const& title, std::string& error);
    // Hands the pending events to the director; focus loss or minimising is the background, focus
    // or restoring the foreground, each reported once. False once the player closed the window.
    bool pumpEvents(engine::Director& director, WindowLifecycle const& lifecycle);
    bool inBackground() const { return m_inBackground; }
    // The open window, for dialogs and the clipboard; null until open() succeeded.
    SDL_Window* sdlWindow() const { return m_window; }
    void present(engine::Image const& frame);

private:
    // Shows the last presented frame again, as the window system asks after covering or resizing.
    void show();
    // A mouse position in window coordinates to framebuffer pixels (origin top left).
    engine::Vec2 toFramePixels(int windowX, int windowY) const;

    SDL_Window* m_window { nullptr };
    SDL_Renderer* m_renderer { nullptr };
    SDL_Texture* m_texture { nullptr };
    int m_textureWidth { 0 };
    int m_textureHeight { 0 };
    bool m_mouseDown { false };
    bool m_inBackground { false };
    bool m_sdlStarted { false };
};

}
