#include "DesktopWindow.h"

#include "HeadlessScript.h"

#include "engine/input/Touch.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

// The mouse is the player's one finger.
constexpr int kMouseTouchId = 1;

}

Letterbox letterbox(int outputWidth, int outputHeight, int frameWidth, int frameHeight)
{
    if (outputWidth <= 0 || outputHeight <= 0 || frameWidth <= 0 || frameHeight <= 0)
        return {};
    int whole = std::min(outputWidth / frameWidth, outputHeight / frameHeight);
    int width = 0, height = 0;
    if (whole >= 1) {
        width = frameWidth * whole;
        height = frameHeight * whole;
    } else {
        double fit = std::min(double(outputWidth) / frameWidth, double(outputHeight) / frameHeight);
        width = std::max(1, int(std::lround(frameWidth * fit)));
        height = std::max(1, int(std::lround(frameHeight * fit)));
    }
    return { (outputWidth - width) / 2, (outputHeight - height) / 2, width, height };
}

DesktopWindow::~DesktopWindow()
{
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_sdlStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DesktopWindow::open(int width, int height, std::string const& title, std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    m_sdlStarted = true;
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_window)
        m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (!m_renderer) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

engine::Vec2 DesktopWindow::toFramePixels(int windowX, int windowY) const
{
    int windowWidth = 1, windowHeight = 1, outputWidth = 1, outputHeight = 1;
    SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(m_renderer, &outputWidth, &outputHeight);
    // Mouse positions come in window units, which differ from drawable pixels on high-density screens.
    double x = windowX * double(outputWidth) / std::max(1, windowWidth);
    double y = windowY * double(outputHeight) / std::max(1, windowHeight);
    Letterbox box = letterbox(outputWidth, outputHeight, m_textureWidth, m_textureHeight);
    if (box.width == 0 || box.height == 0)
        return {};
    return { float((x - box.x) * m_textureWidth / box.width), float((y - box.y) * m_textureHeight / box.height) };
}

bool DesktopWindow::pumpEvents(engine::Director& director, WindowLifecycle const& lifecycle)
{
    auto setBackground = [&](bool background) {
        if (background == m_inBackground)
            return;
        m_inBackground = background;
        auto const& report = background ? lifecycle.enterBackground : lifecycle.enterForeground;
        if (report)
            report();
    };
    bool open = true;
    bool repaint = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && !m_mouseDown) {
                m_mouseDown = true;
                director.queueTouches(engine::TouchPhase::Began, { { kMouseTouchId, toFramePixels(event.button.x, event.button.y) } });
            }
            break;
        case SDL_MOUSEMOTION:
            if (m_mouseDown)
                director.queueTouches(engine::TouchPhase::Moved, { { kMouseTouchId, toFramePixels(event.motion.x, event.motion.y) } });
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
                m_mouseDown = false;
                director.queueTouches(engine::TouchPhase::Ended, { { kMouseTouchId, toFramePixels(event.button.x, event.button.y) } });
            }
            break;
        case SDL_WINDOWEVENT:
            // A finger cannot stay down on a window that lost the pointer's focus.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && m_mouseDown) {
                m_mouseDown = false;
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                director.queueTouches(engine::TouchPhase::Cancelled, { { kMouseTouchId, toFramePixels(x, y) } });
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                setBackground(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_RESTORED)
                setBackground(false);
            // Frames are only presented when they change, so the window's own repaints come from here.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                repaint = true;
            break;
        case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
                director.queueKeyReleased(kBackKeyCode);
            break;
        default:
            break;
        }
    }
    if (repaint)
        show();
    return open;
}

void DesktopWindow::present(engine::Image const& frame)
{
    if (frame.empty())
        return;
    if (!m_texture || m_textureWidth != frame.width || m_textureHeight != frame.height) {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame.width, frame.height);
        if (!m_texture)
            return;
        SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeNearest);
        m_textureWidth = frame.width;
        m_textureHeight = frame.height;
    }
    SDL_UpdateTexture(m_texture, nullptr, frame.pixels.data(), frame.width * 4);
    show();
}

void DesktopWindow::show()
{
    if (!m_texture)
        return;
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(m_renderer, &outputWidth, &outputHeight);
    Letterbox box = letterbox(outputWidth, outputHeight, m_textureWidth, m_textureHeight);
    SDL_Rect target { box.x, box.y, box.width, box.height };
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, &target);
    SDL_RenderPresent(m_renderer);
}

}
