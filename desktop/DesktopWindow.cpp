#include "DesktopWindow.h"

#include "engine/input/Touch.h"
#include "engine/render/Image.h"
#include "platform/GameHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace desktop {

namespace {

// The mouse is the player's one finger.
constexpr int kMouseTouchId = 1;
// Until the window manager has framed the window its decoration is unknown; this much room is
// kept for a title bar and thin edges meanwhile.
constexpr Borders kAssumedBorders { 40, 8, 8, 8 };
// A remembered size smaller than this is a slip of the mouse, not a choice.
constexpr int kSmallestWindow = kArtWidth / 2;

constexpr char const* kSharpWord = "sharp";
constexpr char const* kWholePixelsWord = "whole-pixels";

// The host's picture over the frame, straight alpha, rounded.
void drawOver(engine::Image& frame, engine::Image const& overlay)
{
    if (overlay.width != frame.width || overlay.height != frame.height)
        return;
    for (size_t index = 0; index < frame.pixels.size(); index += 4) {
        uint32_t const alpha = overlay.pixels[index + 3];
        if (alpha == 0)
            continue;
        for (size_t channel = 0; channel < 3; ++channel) {
            uint32_t const under = frame.pixels[index + channel];
            frame.pixels[index + channel] = uint8_t((overlay.pixels[index + channel] * alpha + under * (255 - alpha) + 127) / 255);
        }
    }
}

// Null counts as no offscreen driver, which covers both an unset environment variable and SDL
// having no current driver; building a string_view from null would be undefined.
bool offscreenDriver(char const* driver)
{
    return driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
}

}

engine::PictureFit fitInWindow(int outputWidth, int outputHeight, engine::PictureScaling scaling)
{
    return game_host::fitPicture(outputWidth, outputHeight, scaling);
}

WindowSize firstWindowSize(PixelBox const& usable, Borders const& borders, std::optional<WindowSize> remembered,
    engine::PictureScaling scaling)
{
    int width = usable.width - borders.left - borders.right;
    int height = usable.height - borders.top - borders.bottom;
    if (width <= 0 || height <= 0)
        return { kArtWidth, kArtHeight };
    if (remembered && remembered->width >= kSmallestWindow && remembered->height >= kSmallestWindow
        && remembered->width <= width && remembered->height <= height)
        return *remembered;
    engine::PictureFit fit = fitInWindow(width, height, scaling);
    // Whole pixels in less room than the art: the art's size all the same, cut by the screen.
    return { std::min(fit.width, width), std::min(fit.height, height) };
}

PixelBox placeWindow(PixelBox const& usable, Borders const& borders, WindowSize size)
{
    // The outer size is centred, then the left and top borders are added because the result is the
    // inside's corner. A 640 x 960 inside with the assumed borders is 656 x 1008 outside, so on
    // 1920 x 1040 it goes to x = 632 + 8 = 640 and y = 16 + 40 = 56.
    int outerWidth = size.width + borders.left + borders.right;
    int outerHeight = size.height + borders.top + borders.bottom;
    // A window larger than the area gets an offset of 0 rather than a negative one, so it
    // overflows to the right and bottom while its title bar stays reachable.
    int x = usable.x + std::max(0, (usable.width - outerWidth) / 2) + borders.left;
    int y = usable.y + std::max(0, (usable.height - outerHeight) / 2) + borders.top;
    return { x, y, size.width, size.height };
}

std::optional<WindowSize> readWindowSize(std::string const& path)
{
    std::ifstream file(path);
    WindowSize size;
    // A missing file, a word that is no number and a size of zero or less all end here, and the
    // caller then goes on as if nothing had been remembered. Text after the two numbers is
    // ignored.
    if (!(file >> size.width >> size.height) || size.width <= 0 || size.height <= 0)
        return std::nullopt;
    return size;
}

bool writeWindowSize(std::string const& path, WindowSize size)
{
    // Replaced whole, so a crash never leaves half a line for the next start to misread.
    std::string temporary = path + ".new";
    {
        // The inner block closes the stream before the rename, so the file that takes the final
        // name is complete. When the write fails, the function returns before the rename and the
        // old file keeps its content.
        std::ofstream file(temporary, std::ios::trunc);
        file << size.width << ' ' << size.height << '\n';
        if (!file.flush())
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

std::optional<engine::PictureScaling> readPictureScaling(std::string const& path)
{
    std::ifstream file(path);
    std::string word;
    if (!(file >> word))
        return std::nullopt;
    if (word == kSharpWord)
        return engine::PictureScaling::Sharp;
    if (word == kWholePixelsWord)
        return engine::PictureScaling::WholePixels;
    return std::nullopt;
}

bool writePictureScaling(std::string const& path, engine::PictureScaling scaling)
{
    std::string temporary = path + ".new";
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << (scaling == engine::PictureScaling::WholePixels ? kWholePixelsWord : kSharpWord) << '\n';
        if (!file.flush())
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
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

bool DesktopWindow::open(std::string const& title, std::optional<WindowSize> remembered, std::string& error)
{
    static constexpr char const* kNoDisplay = "there is no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                                              "To play without a window, run a script headless: escape-room --script FILE (see --help)";
    // The click that brings the window to the front is a tap as well.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Every picture is made on the processor already, so the window only needs its pixels copied
    // to the screen: SDL's software renderer on the window system's own surface. A GL present costs
    // five times as much where OpenGL itself runs in software (an idle title under Xvfb: 5-6 % of a
    // core against 1 %). The environment's SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION
    // still choose otherwise.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    char const* asked = std::getenv("SDL_VIDEODRIVER");
    // Without a display SDL would try every driver it has, and the window systems' libraries
    // print their own complaints on the way; the player gets one line of ours instead.
    if (!asked && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = kNoDisplay;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string(SDL_GetError()) + "; " + kNoDisplay;
        return false;
    }
    m_sdlStarted = true;
    if (offscreenDriver(SDL_GetCurrentVideoDriver()) && !offscreenDriver(asked)) {
        error = kNoDisplay;
        return false;
    }
    PixelBox usable { 0, 0, kArtWidth * 2, kArtHeight * 2 + kAssumedBorders.top + kAssumedBorders.bottom };
    SDL_Rect bounds;
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0)
        usable = { bounds.x, bounds.y, bounds.w, bounds.h };
    WindowSize size = firstWindowSize(usable, kAssumedBorders, remembered, m_scaling);
    PixelBox place = placeWindow(usable, kAssumedBorders, size);
    m_window = SDL_CreateWindow(title.c_str(), place.x, place.y, size.width, size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_window)
        m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (!m_renderer) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, kSmallestWindow, kSmallestWindow * kArtHeight / kArtWidth);
    // Once framed, the real decoration is known: move the window so that all of it, title bar and
    // bottom edge, is on screen (a window manager may have put the frame, not the inside, where
    // it was asked to).
    SDL_PumpEvents();
    Borders borders;
    if (SDL_GetWindowBordersSize(m_window, &borders.top, &borders.left, &borders.bottom, &borders.right) == 0) {
        PixelBox placed = placeWindow(usable, borders, size);
        int x = 0, y = 0;
        SDL_GetWindowPosition(m_window, &x, &y);
        if (y - borders.top < usable.y || x - borders.left < usable.x || y + size.height + borders.bottom > usable.y + usable.height
            || x + size.width + borders.right > usable.x + usable.width)
            SDL_SetWindowPosition(m_window, placed.x, placed.y);
    }
    return true;
}

bool DesktopWindow::setIcon(std::string const& pngPath)
{
    engine::Image icon = engine::loadPng(pngPath);
    if (icon.empty() || !m_window)
        return false;
    // The surface borrows the image's pixels, four bytes each with no padding between rows, so
    // `icon` has to outlive it. SDL keeps its own copy of the icon, so both can go at the end.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return false;
    SDL_SetWindowIcon(m_window, surface);
    SDL_FreeSurface(surface);
    return true;
}

// These output sizes count only while there is no window. The frame size goes into the same fields
// present() fills, since the mapping reads them in either case.
void DesktopWindow::setGeometryForTest(int outputWidth, int outputHeight, int frameWidth, int frameHeight)
{
    m_testOutputWidth = outputWidth;
    m_testOutputHeight = outputHeight;
    m_textureWidth = frameWidth;
    m_textureHeight = frameHeight;
}

WindowSize DesktopWindow::size() const
{
    WindowSize size;
    if (m_window)
        SDL_GetWindowSize(m_window, &size.width, &size.height);
    return size;
}

void DesktopWindow::toggleFullscreen()
{
    if (!m_window)
        return;
    // The desktop's own mode: no mode switch, the picture by the same rule as in a window.
    if (SDL_SetWindowFullscreen(m_window, m_fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
        m_fullscreen = !m_fullscreen;
}

void DesktopWindow::setScaling(engine::PictureScaling scaling)
{
    m_scaling = scaling;
    m_repaint = true;
}

engine::PictureFit DesktopWindow::pictureFit() const
{
    int outputWidth = m_testOutputWidth, outputHeight = m_testOutputHeight;
    if (m_renderer)
        SDL_GetRendererOutputSize(m_renderer, &outputWidth, &outputHeight);
    return fitInWindow(outputWidth, outputHeight, m_scaling);
}

engine::Vec2 DesktopWindow::toFramePixels(int windowX, int windowY) const
{
    int windowWidth = m_testOutputWidth, windowHeight = m_testOutputHeight;
    int outputWidth = m_testOutputWidth, outputHeight = m_testOutputHeight;
    if (m_window) {
        SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
        SDL_GetRendererOutputSize(m_renderer, &outputWidth, &outputHeight);
    }
    // Mouse positions come in window units, which differ from drawable pixels on high-density screens.
    double x = windowX * double(outputWidth) / std::max(1, windowWidth);
    double y = windowY * double(outputHeight) / std::max(1, windowHeight);
    engine::PictureFit box = fitInWindow(outputWidth, outputHeight, m_scaling);
    if (box.width == 0 || box.height == 0)
        return {};
    return { float((x - box.x) * m_textureWidth / box.width), float((y - box.y) * m_textureHeight / box.height) };
}

engine::Vec2 DesktopWindow::toViewPoint(engine::Vec2 framePixel) const
{
    // Until a frame size is known there is nothing to divide by, and the answer is the origin.
    // With a frame of 640 x 960, pixel (320, 480) is view point (160, 240).
    if (m_textureWidth <= 0 || m_textureHeight <= 0)
        return {};
    return { framePixel.x * kArtWidth / m_textureWidth, framePixel.y * kArtHeight / m_textureHeight };
}

void DesktopWindow::setBackground(bool background, WindowEvents const& events)
{
    if (background == m_inBackground)
        return;
    m_inBackground = background;
    auto const& report = background ? events.enterBackground : events.enterForeground;
    if (report)
        report();
}

bool DesktopWindow::pumpEvents(WindowEvents const& events)
{
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (!handleEvent(event, events))
            open = false;
    }
    if (m_repaint)
        show(engine::PicturePresenter::RowSpan::all());
    return open;
}

bool DesktopWindow::handleEvent(SDL_Event const& event, WindowEvents const& events)
{
    auto touch = [&](engine::TouchPhase phase, int x, int y) {
        if (events.touch)
            events.touch(phase, { kMouseTouchId, toFramePixels(x, y) });
    };
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && !m_mouseDown) {
            m_mouseDown = true;
            m_pressTaken = events.takePress && events.takePress(toViewPoint(toFramePixels(event.button.x, event.button.y)));
            if (!m_pressTaken)
                touch(engine::TouchPhase::Began, event.button.x, event.button.y);
        }
        break;
    case SDL_MOUSEMOTION:
        if (m_mouseDown && !m_pressTaken)
            touch(engine::TouchPhase::Moved, event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
            m_mouseDown = false;
            if (!m_pressTaken)
                touch(engine::TouchPhase::Ended, event.button.x, event.button.y);
            m_pressTaken = false;
        }
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A finger cannot stay down on a window that lost the pointer's focus.
            if (m_mouseDown) {
                m_mouseDown = false;
                if (!m_pressTaken) {
                    int x = 0, y = 0;
                    if (m_window)
                        SDL_GetMouseState(&x, &y);
                    touch(engine::TouchPhase::Cancelled, x, y);
                }
                m_pressTaken = false;
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            setBackground(true, events);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            setBackground(false, events);
            break;
        // The window system asks for its picture again after covering or resizing the window.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            m_repaint = true;
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        if (event.key.repeat == 0
            && (event.key.keysym.sym == SDLK_F11 || (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT))))
            toggleFullscreen();
        else if (event.key.repeat == 0 && event.key.keysym.sym == SDLK_F10)
            setScaling(m_scaling == engine::PictureScaling::Sharp ? engine::PictureScaling::WholePixels : engine::PictureScaling::Sharp);
        break;
    case SDL_KEYUP: {
        SDL_Keycode key = event.key.keysym.sym;
        if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && !(event.key.keysym.mod & KMOD_ALT)) {
            if (events.takeKey)
                events.takeKey(HostKey::Confirm);
        } else if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
            if ((!events.takeKey || !events.takeKey(HostKey::Back)) && events.back)
                events.back();
        }
        break;
    }
    default:
        break;
    }
    return true;
}

bool DesktopWindow::updateTexture(engine::Image const& image, engine::PicturePresenter::RowSpan rows)
{
    int width = 0, height = 0;
    if (m_texture)
        SDL_QueryTexture(m_texture, nullptr, nullptr, &width, &height);
    if (!m_texture || width != image.width || height != image.height) {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, image.width, image.height);
        if (!m_texture)
            return false;
        // Shown at its own size, or at a whole scale of it: nearest keeps the pixels square.
        SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_NONE);
        rows = engine::PicturePresenter::RowSpan::all();
    }
    rows = { std::max(0, rows.first), std::min(image.height - 1, rows.last) };
    if (rows.empty())
        return true;
    SDL_Rect const changed { 0, rows.first, image.width, rows.last - rows.first + 1 };
    SDL_UpdateTexture(m_texture, &changed, image.pixel(0, rows.first), image.width * 4);
    return true;
}

void DesktopWindow::present(engine::Image const& frame, engine::Image const* overlay)
{
    if (frame.empty() || !m_renderer)
        return;
    engine::Image const* picture = &frame;
    if (overlay && !overlay->empty()) {
        m_composed = frame;
        drawOver(m_composed, *overlay);
        picture = &m_composed;
    }
    engine::ShownFrame::Rows const changed = m_shown.takeRows(*picture);
    m_textureWidth = frame.width;
    m_textureHeight = frame.height;
    // A picture that looks as the one in the window, at the same fit, is not shown again.
    if (m_shownValid && changed.empty() && pictureFit() == m_shownFit)
        return;
    show(m_shownValid ? engine::PicturePresenter::RowSpan { changed.top, changed.bottom - 1 } : engine::PicturePresenter::RowSpan::all());
}

void DesktopWindow::show(engine::PicturePresenter::RowSpan rows)
{
    m_repaint = false;
    m_shownValid = false;
    engine::Image const& frame = m_shown.frame();
    if (frame.empty() || !m_renderer)
        return;
    engine::PictureFit const fit = pictureFit();
    if (fit.width <= 0 || fit.height <= 0)
        return;
    // A new fit (a resize, F10, fullscreen) shows all of the picture anew.
    if (fit != m_shownFit)
        rows = engine::PicturePresenter::RowSpan::all();
    // A whole scale is the frame itself, which the renderer repeats by nearest; anything else is the
    // filter's picture at its own size, made again only where the frame changed.
    engine::Image const* picture = &frame;
    if (fit.smooth) {
        picture = &m_presenter.present(frame, kArtWidth, kArtHeight, fit, rows);
        rows = m_presenter.changedPictureRows();
    }
    if (picture->empty() || !updateTexture(*picture, rows))
        return;
    m_shownFit = fit;
    m_shownValid = true;
    SDL_Rect target { fit.x, fit.y, fit.width, fit.height };
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, &target);
    SDL_RenderPresent(m_renderer);
}

}
