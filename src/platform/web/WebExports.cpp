// The functions a web page calls: the Java host's native methods as plain C functions, over the
// same game host. Statuses are the ints of engine::HostStatus; everything runs on the page's thread.
#include "platform/GameHost.h"
#include "platform/MyAPI.h"
#include "platform/web/WebHostTransport.h"
#include "storage/CSettings.h"

#include "engine/host/HostCalls.h"
#include "engine/services/UserDefault.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

// Tells the page that the store was flushed, so that it keeps the store's files.
EM_JS(void, escape_page_store_saved, (int ok, char const* message), {
    if (typeof Module.escapeStoreSaved !== 'function')
        return;
    try {
        Module.escapeStoreSaved(ok, UTF8ToString(message));
    } catch (error) {
        err('escapeStoreSaved failed: ' + error);
    }
});

namespace {

std::string textOrEmpty(char const* text)
{
    return text ? text : "";
}

}

extern "C" {

EMSCRIPTEN_KEEPALIVE int escape_init(char const* resourceRoot, char const* writablePath, double seed)
{
    engine::HostStatus status = game_host::init(textOrEmpty(resourceRoot), textOrEmpty(writablePath), seed);
    if (status != engine::HostStatus::Done)
        return game_host::statusCode(status);
    // On the runtime the game was made on, before its first surface.
    engine::HostCalls::shared().setTransport(std::make_shared<WebHostTransport>());
    engine::UserDefault::shared().setFlushObserver(
        [](bool ok, std::string const& message) { escape_page_store_saved(ok ? 1 : 0, message.c_str()); });
    return game_host::statusCode(status);
}

EMSCRIPTEN_KEEPALIVE int escape_surface_created(int width, int height)
{
    return game_host::withLoopCode([&](engine::HostLoop& loop) { return loop.surfaceCreated(width, height); });
}

EMSCRIPTEN_KEEPALIVE int escape_surface_changed(int width, int height)
{
    return game_host::withLoopCode([&](engine::HostLoop& loop) { return loop.surfaceChanged(width, height); });
}

EMSCRIPTEN_KEEPALIVE int escape_draw_frame()
{
    return game_host::withLoopCode([](engine::HostLoop& loop) { return loop.drawFrame(); });
}

EMSCRIPTEN_KEEPALIVE int escape_touches(int phase, int count, int32_t const* ids, float const* xs, float const* ys)
{
    // The finger count's upper bound is the game host's to check.
    if (!ids || !xs || !ys || count <= 0)
        return game_host::statusCode(engine::HostStatus::Invalid);
    size_t const length = size_t(count);
    return game_host::statusCode(game_host::touches(phase, std::span(ids, length), std::span(xs, length), std::span(ys, length)));
}

EMSCRIPTEN_KEEPALIVE int escape_back_key()
{
    return game_host::withLoopCode([](engine::HostLoop& loop) { return loop.key(engine::HostKey::Back); });
}

EMSCRIPTEN_KEEPALIVE int escape_menu_key()
{
    return game_host::withLoopCode([](engine::HostLoop& loop) { return loop.key(engine::HostKey::Menu); });
}

EMSCRIPTEN_KEEPALIVE int escape_pause()
{
    return game_host::withLoopCode([](engine::HostLoop& loop) { return loop.pause(); });
}

EMSCRIPTEN_KEEPALIVE int escape_resume()
{
    return game_host::withLoopCode([](engine::HostLoop& loop) { return loop.resume(); });
}

EMSCRIPTEN_KEEPALIVE int escape_quit()
{
    return game_host::withLoopCode([](engine::HostLoop& loop) { return loop.quit(); });
}

EMSCRIPTEN_KEEPALIVE int escape_has_ended()
{
    engine::HostLoop* loop = game_host::hostLoop();
    return loop && loop->hasEnded() ? 1 : 0;
}

// The language the game plays in now, which its options change: 0 Japanese, 1 English, for the
// texts the page shows itself; -1 before the game has started (its settings are not loaded yet).
EMSCRIPTEN_KEEPALIVE int escape_game_language()
{
    engine::HostLoop* loop = game_host::hostLoop();
    if (!loop || !loop->isStarted())
        return -1;
    return CSettings::sharedSettings()->m_language != 0 ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE uint8_t* escape_frame_pixels()
{
    engine::HostLoop* loop = game_host::drawingLoop();
    if (!loop || loop->frame().empty())
        return nullptr;
    // The page only reads it; it is the framebuffer itself, so it is stale after the next frame.
    return const_cast<uint8_t*>(loop->frame().pixels.data());
}

EMSCRIPTEN_KEEPALIVE int escape_frame_width()
{
    engine::HostLoop* loop = game_host::drawingLoop();
    return loop ? loop->frame().width : 0;
}

EMSCRIPTEN_KEEPALIVE int escape_frame_height()
{
    engine::HostLoop* loop = game_host::drawingLoop();
    return loop ? loop->frame().height : 0;
}

EMSCRIPTEN_KEEPALIVE double escape_frame_number()
{
    engine::HostLoop* loop = game_host::drawingLoop();
    return loop ? double(loop->frameNumber()) : 0;
}

EMSCRIPTEN_KEEPALIVE int escape_view_port(int32_t* corners)
{
    if (!corners)
        return game_host::statusCode(engine::HostStatus::Invalid);
    std::array<int32_t, 4> values {};
    engine::HostStatus result = game_host::viewPort(values);
    if (result == engine::HostStatus::Done)
        std::copy(values.begin(), values.end(), corners);
    return game_host::statusCode(result);
}

EMSCRIPTEN_KEEPALIVE char const* escape_take_sound_requests()
{
    // Kept until the next call, so the page can read it.
    static std::string s_lines;
    s_lines.clear();
    for (std::string const& line : game_host::takeSoundRequests()) {
        if (!s_lines.empty())
            s_lines += '\n';
        s_lines += line;
    }
    return s_lines.c_str();
}

EMSCRIPTEN_KEEPALIVE void escape_call_rotate_ad()
{
    MyAPI::RotateAd();
}

EMSCRIPTEN_KEEPALIVE int escape_call_is_enable_game_feat()
{
    return game_host::kIsEnableGameFeat ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void escape_call_play_effect_async(char const* name)
{
    // A null name has no sound to play.
    if (name)
        MyAPI::PlayEffectAsync(name, false);
}

EMSCRIPTEN_KEEPALIVE int escape_call_is_build_amazon_app_store()
{
    return game_host::kIsBuildAmazonAppStore ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void escape_call_send_tweet_end(double delegate, int result)
{
    // The address the game handed the page as a number; anything else names no delegate.
    if (delegate >= 1 && delegate <= double(INTPTR_MAX) && delegate == double(intptr_t(delegate)))
        game_host::sendTweetEnd(static_cast<intptr_t>(delegate), result);
}

EMSCRIPTEN_KEEPALIVE void escape_call_exit()
{
    game_host::exitGame();
}

}
