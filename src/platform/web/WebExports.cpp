// The functions a web page calls: the Java host's native methods as plain C functions, over the
// same game host. Statuses are the ints of engine::HostStatus; everything runs on the page's thread.
#include "engine/render/ShownFrame.h"
#include "platform/GameHost.h"
#include "platform/LocalizedStrings.h"
#include "platform/web/WebHostTransport.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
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

std::optional<std::string> textOf(char const* text)
{
    if (!text)
        return std::nullopt;
    return std::string(text);
}

using TouchCall = engine::HostStatus (*)(int, std::span<int32_t const>, std::span<float const>, std::span<float const>);

int touchesOf(TouchCall call, int phase, int count, int32_t const* ids, float const* xs, float const* ys)
{
    // The finger count's upper bound is the game host's to check.
    if (!ids || !xs || !ys || count <= 0)
        return game_host::statusCode(engine::HostStatus::Invalid);
    size_t const length = size_t(count);
    return game_host::statusCode(call(phase, std::span(ids, length), std::span(xs, length), std::span(ys, length)));
}

// `text` kept in `kept` until the same export's next call, so the page can read it; null for none.
char const* keptText(std::string& kept, std::optional<std::string> text)
{
    if (!text)
        return nullptr;
    kept = std::move(*text);
    return kept.c_str();
}

// The frame the page put on its canvas last, so that a frame that looks the same is not put there
// again: at the title most new frames do.
engine::ShownFrame& shownFrame()
{
    static engine::ShownFrame s_shown;
    return s_shown;
}

}

extern "C" {

// `recordForReport` non-zero keeps every host call and sound for `escape_state_report` (a script's
// run); `promoServer` null or empty keeps the game's own promotion server.
EMSCRIPTEN_KEEPALIVE int escape_init(char const* resourceRoot, char const* writablePath, double seed, int recordForReport,
    char const* promoServer)
{
    shownFrame().forget();
    return game_host::statusCode(game_host::init(textOf(resourceRoot), textOf(writablePath), seed,
        std::make_shared<WebHostTransport>(),
        [](bool ok, std::string const& message) { escape_page_store_saved(ok ? 1 : 0, message.c_str()); },
        recordForReport != 0, textOf(promoServer).value_or("")));
}

EMSCRIPTEN_KEEPALIVE int escape_surface_created(int width, int height)
{
    return game_host::withLoopCode([&](engine::HostLoop& loop) { return loop.surfaceCreated(width, height); });
}

EMSCRIPTEN_KEEPALIVE int escape_surface_changed(int width, int height)
{
    return game_host::withLoopCode([&](engine::HostLoop& loop) { return loop.surfaceChanged(width, height); });
}

EMSCRIPTEN_KEEPALIVE int escape_surface_destroyed()
{
    return game_host::withLoopCode([](engine::HostLoop& loop) { return loop.surfaceDestroyed(); });
}

EMSCRIPTEN_KEEPALIVE int escape_advance(double elapsedSeconds)
{
    return game_host::withLoopCode([&](engine::HostLoop& loop) { return loop.advance(elapsedSeconds); });
}

EMSCRIPTEN_KEEPALIVE int escape_draw_frame()
{
    return game_host::withLoopCode([](engine::HostLoop& loop) { return loop.drawFrame(); });
}

// Fingers in window pixels of the surface.
EMSCRIPTEN_KEEPALIVE int escape_touches(int phase, int count, int32_t const* ids, float const* xs, float const* ys)
{
    return touchesOf(game_host::touches, phase, count, ids, xs, ys);
}

// Fingers in view points of the 320 x 480 design screen (origin top left), as a script names them.
EMSCRIPTEN_KEEPALIVE int escape_touches_in_view(int phase, int count, int32_t const* ids, float const* xs, float const* ys)
{
    return touchesOf(game_host::touchesInView, phase, count, ids, xs, ys);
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

// Why the last init failed (Failed), naming the file: a file of the assets missing or damaged, or
// the saved progress unreadable; empty after an init that did not fail. Kept until the next call.
EMSCRIPTEN_KEEPALIVE char const* escape_start_failure()
{
    static std::string s_failure;
    return keptText(s_failure, game_host::startFailure());
}

EMSCRIPTEN_KEEPALIVE int escape_has_ended()
{
    return game_host::hasEnded() ? 1 : 0;
}

// A text of the strings files in `resourceRoot` in language `language` (0 Japanese, 1 English),
// read by the game's one reader; null when there is none. Needs no game. The text stays valid until
// the next call.
EMSCRIPTEN_KEEPALIVE char const* escape_localized_string(char const* resourceRoot, char const* key, int language)
{
    static std::string s_text;
    if (!resourceRoot || !key)
        return nullptr;
    return keptText(s_text, LocalizedStrings::Find(resourceRoot, key, language));
}

// The language the game plays in now, which its options change: 0 Japanese, 1 English, for the
// texts the page shows itself; -1 before the game has started (its settings are not loaded yet).
EMSCRIPTEN_KEEPALIVE int escape_game_language()
{
    return game_host::gameLanguage().value_or(-1);
}

EMSCRIPTEN_KEEPALIVE uint8_t* escape_frame_pixels()
{
    uint8_t* pixels = nullptr;
    // The page only reads it; it is the framebuffer itself, so it is stale after the next frame.
    game_host::onDrawingThread([&](engine::HostLoop& loop) {
        if (!loop.frame().empty())
            pixels = const_cast<uint8_t*>(loop.frame().pixels.data());
    });
    return pixels;
}

// 1 when the frame differs from the one taken last (or none was), which it now is, with the rows
// from the first to the last that differ in `rows` (top, bottom: every row for a first frame or a
// new size); 0 when it looks the same or there is none.
EMSCRIPTEN_KEEPALIVE int escape_take_frame(int32_t* rows)
{
    engine::ShownFrame::Rows taken;
    game_host::onDrawingThread([&](engine::HostLoop& loop) {
        if (!loop.frame().empty())
            taken = shownFrame().takeRows(loop.frame());
    });
    if (taken.empty())
        return 0;
    if (rows) {
        rows[0] = taken.top;
        rows[1] = taken.bottom;
    }
    return 1;
}

EMSCRIPTEN_KEEPALIVE int escape_frame_width()
{
    int width = 0;
    game_host::onDrawingThread([&](engine::HostLoop& loop) { width = loop.frame().width; });
    return width;
}

EMSCRIPTEN_KEEPALIVE int escape_frame_height()
{
    int height = 0;
    game_host::onDrawingThread([&](engine::HostLoop& loop) { height = loop.frame().height; });
    return height;
}

EMSCRIPTEN_KEEPALIVE double escape_frame_number()
{
    double number = 0;
    game_host::onDrawingThread([&](engine::HostLoop& loop) { number = double(loop.frameNumber()); });
    return number;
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

// Where the page puts the game's picture in a space of `spaceWidth` x `spaceHeight` device pixels,
// by the rule every host follows (engine::fitPicture): `fit` gets x, y, width, height, the whole
// scale of the nearest step and 1 when a smooth step down to width x height follows, else 0.
EMSCRIPTEN_KEEPALIVE int escape_fit_picture(int spaceWidth, int spaceHeight, int32_t* fit)
{
    if (!fit)
        return game_host::statusCode(engine::HostStatus::Invalid);
    std::array<int32_t, 6> const values = game_host::fitNumbers(game_host::fitPicture(spaceWidth, spaceHeight,
        engine::PictureScaling::Sharp));
    std::copy(values.begin(), values.end(), fit);
    return game_host::statusCode(engine::HostStatus::Done);
}

// What the running game's store found when it loaded (JSON: `source`, `loaded_from`, `files`), kept
// until the next call; null before the start. The page tells the player when a damaged save was reset.
EMSCRIPTEN_KEEPALIVE char const* escape_store_report()
{
    static std::string s_report;
    return keptText(s_report, game_host::storeLoadReport());
}

// The progress stored in `writablePath` as the game would load it, changing nothing (JSON, as
// `--show-save` prints it), kept until the next call; null when it cannot be read or a game was
// started. Lets a page that runs no game speak the stored game's language.
EMSCRIPTEN_KEEPALIVE char const* escape_saved_progress(char const* resourceRoot, char const* writablePath)
{
    static std::string s_report;
    if (!resourceRoot || !writablePath)
        return nullptr;
    state_report::ShownSave shown = game_host::savedProgress(resourceRoot, writablePath, std::make_shared<WebHostTransport>());
    return keptText(s_report, shown.ok ? std::optional(std::move(shown.report)) : std::nullopt);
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

// The game's state as a script's `state` command writes it (JSON), kept until the next call; null
// before the start. Host calls and sounds are in it when the game was started recording them.
EMSCRIPTEN_KEEPALIVE char const* escape_state_report()
{
    static std::string s_report;
    return keptText(s_report, game_host::stateReport());
}

// The page's answer to the game's request to play an effect file: see game_host::playEffectFile.
EMSCRIPTEN_KEEPALIVE void escape_play_effect_file(char const* file, int loop)
{
    if (file)
        game_host::playEffectFile(file, loop != 0);
}

EMSCRIPTEN_KEEPALIVE void escape_call_rotate_ad()
{
    game_host::rotateAd();
}

EMSCRIPTEN_KEEPALIVE int escape_call_is_enable_game_feat()
{
    return game_host::kIsEnableGameFeat ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void escape_call_play_effect_async(char const* name)
{
    // A null name has no sound to play.
    if (name)
        game_host::playEffectAsync(name);
}

EMSCRIPTEN_KEEPALIVE int escape_call_is_build_amazon_app_store()
{
    return game_host::kIsBuildAmazonAppStore ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void escape_call_send_tweet_end(double delegate, int result)
{
    // A handle the game issued, as a number; anything that is not a whole number names no delegate.
    if (delegate >= 1 && delegate <= 9007199254740992.0 && delegate == std::floor(delegate))
        game_host::sendTweetEnd(static_cast<int64_t>(delegate), result);
}

EMSCRIPTEN_KEEPALIVE void escape_call_exit()
{
    game_host::exitGame();
}

}
