/*
 * Turns the program's arguments into options with an error text beside them, picks a text language
 * from a locale name, and builds the help text. The parser walks the arguments once, left to
 * right, and an option that takes a value also uses up the argument after it. It stops at the
 * first error, so the options count only while the error text is empty. Numbers pass through
 * helpers that give nothing rather than a partial or clamped result. Nothing here prints, exits or
 * opens a file; acting on the result is left to the caller.
 */
#include "CommandLine.h"

#include <charconv>
#include <string_view>

namespace desktop {

namespace {

// The whole text as a number of type T; none when it is not one or does not fit.
template<typename T>
std::optional<T> parseWhole(std::string const& text)
{
    T value {};
    // from_chars skips no spaces, takes no plus sign and ignores the locale. It accepts a minus
    // only for signed types, so "-1" is no number when T is unsigned.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both checks are needed: "12x" parses as 12 without an error but stops at the x, while empty
    // text or a number too large for T sets the error.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Narrows parseWhole to numbers from 1 up: "0" and "-5" parse but are refused here, and
// "2147483648" has already failed because it does not fit a 32-bit int.
std::optional<int> parsePositive(std::string const& text)
{
    std::optional<int> value = parseWhole<int>(text);
    if (!value || *value <= 0)
        return std::nullopt;
    return value;
}

}

// On an error the options hold whatever was read before it. A repeated option overwrites its
// earlier value, so "--frames 10 --frames 20" leaves 20.
CommandLineResult parseCommandLine(std::vector<std::string> const& arguments)
{
    CommandLineResult result;
    CommandLine& options = result.options;
    for (size_t index = 0; index < arguments.size(); ++index) {
        std::string const& argument = arguments[index];
        // Moves the loop's own index, so the next round starts after the value; call it at most
        // once per option. At the last argument it gives none and leaves the index alone. The
        // value is taken as it stands, even with leading dashes: "--seed -1" reports the seed's
        // error, not an unknown argument.
        auto value = [&]() -> std::optional<std::string> {
            if (index + 1 >= arguments.size())
                return std::nullopt;
            return arguments[++index];
        };
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--frames") {
            std::optional<std::string> text = value();
            // A missing value and a bad one both end as none, so one test reports either.
            options.frames = text ? parsePositive(*text) : std::nullopt;
            if (!options.frames)
                result.error = "--frames needs a whole number of frames above 0";
        } else if (argument == "--screenshot") {
            std::optional<std::string> text = value();
            if (!text || text->empty())
                result.error = "--screenshot needs a file name";
            else
                options.screenshotPath = *text;
        } else if (argument == "--script") {
            std::optional<std::string> text = value();
            if (!text || text->empty()) {
                result.error = "--script needs a file name";
            } else {
                options.scriptPath = *text;
                options.headless = true;
            }
        } else if (argument == "--promo-server") {
            std::optional<std::string> text = value();
            // Only the scheme is checked, in lower case; the rest of the URL is kept as given.
            if (!text || !(text->starts_with("http://") || text->starts_with("https://")))
                result.error = "--promo-server needs an http:// or https:// URL";
            else
                options.promoServer = *text;
        } else if (argument == "--data-dir") {
            std::optional<std::string> text = value();
            if (!text || text->empty())
                result.error = "--data-dir needs a folder";
            else
                options.dataDir = *text;
        } else if (argument == "--assets") {
            std::optional<std::string> text = value();
            if (!text || text->empty())
                result.error = "--assets needs a folder";
            else
                options.assetsDir = *text;
        } else if (argument == "--ca-file") {
            std::optional<std::string> text = value();
            if (!text || text->empty())
                result.error = "--ca-file needs a file of PEM certificates";
            else
                options.caFile = *text;
        } else if (argument == "--record") {
            std::optional<std::string> text = value();
            if (!text || text->empty())
                result.error = "--record needs a file name";
            else
                options.recordPath = *text;
        } else if (argument == "--whole-pixels") {
            options.wholePixels = true;
        } else if (argument == "--ad-placeholders") {
            options.adPlaceholders = true;
        } else if (argument == "--lang") {
            std::optional<std::string> text = value();
            // An empty optional equals no string, so a missing value falls through to the error.
            // The numbers match those of languageFromLocale.
            if (text == "ja")
                options.language = 0;
            else if (text == "en")
                options.language = 1;
            else
                result.error = "--lang needs ja or en";
        } else if (argument == "--seed") {
            std::optional<std::string> text = value();
            // Uses parseWhole because 0 is a valid seed; the optional keeps it apart from no seed
            // given.
            options.seed = text ? parseWhole<unsigned>(*text) : std::nullopt;
            if (!options.seed)
                result.error = "--seed needs a whole number from 0 to 4294967295";
        } else if (argument == "--offline") {
            options.offline = true;
        } else if (argument == "--show-save") {
            options.showSave = true;
        } else if (argument == "--help" || argument == "-h") {
            // Parsing goes on after this, so a bad argument further along still gives an error.
            options.showHelp = true;
        } else {
            result.error = "unknown argument: " + argument;
        }
        // One check serves every branch, and leaving here keeps a later argument from replacing
        // the first message.
        if (!result.error.empty())
            return result;
    }
    // Checked after the loop so that the order of the flags does not matter; --script counts too,
    // since it has set headless.
    if (!options.recordPath.empty() && options.headless)
        result.error = "--record writes what a player does in the window; it cannot be used with --headless or --script";
    return result;
}

int languageFromLocale(char const* lang)
{
    // The null test must come first, as a string_view cannot be made from null. "ja_JP.UTF-8"
    // gives 0; "de_DE", an empty text and null give 1.
    return lang && std::string_view(lang).starts_with("ja") ? 0 : 1;
}

std::string usageText(std::string const& programName)
{
    // Written by hand apart from the parser: an option added or changed there must be changed here
    // too.
    return "usage: " + programName + " [--headless] [--frames N] [--screenshot FILE.png] [--script FILE] [--promo-server URL] [--data-dir DIR]\n"
        "       [--assets DIR] [--ca-file FILE] [--lang ja|en] [--offline] [--seed N] [--whole-pixels] [--ad-placeholders]\n"
        "       [--record FILE]\n"
        "       " + programName + " --show-save [--data-dir DIR] [--assets DIR]\n"
        "  --headless           run without a window, in fixed 1/60 s frames (60 frames unless --frames)\n"
        "  --frames N           stop after N frames\n"
        "  --screenshot FILE    write the last frame as a PNG when stopping\n"
        "  --script FILE        play a script headless: wait S, frames N, tap X Y, down/move/up X Y [FINGER],\n"
        "                       cancel [FINGER], back, background, foreground, quit, screenshot FILE,\n"
        "                       state FILE (view points of the 320 x 480 screen; see the README)\n"
        "  --record FILE        write what you do in the window as such a script, with the flags to play it again\n"
        "  --promo-server URL   fetch the ad settings and the app catalogue from this server\n"
        "  --ca-file FILE       trust the certificate authorities in this PEM file for https downloads,\n"
        "                       in place of the system's (a promotion server with a private authority)\n"
        "  --data-dir DIR       keep the save file in DIR instead of $XDG_DATA_HOME/escape-room\n"
        "                       (~/.local/share/escape-room), the downloads in DIR/caches\n"
        "  --assets DIR         play from the assets in DIR. Without it: the assets installed beside the\n"
        "                       program (../share/escape-room from its bin folder), or, when it runs from\n"
        "                       the build tree that made it, that build's assets. A missing or damaged\n"
        "                       file stops the start, naming it; no other folder is tried\n"
        "  --lang ja|en         the language of the texts (default: from LANG)\n"
        "  --offline            tell the game there is no network\n"
        "  --seed N             seed the game's random numbers with N instead of the clock\n"
        "  --whole-pixels       show the art at whole scales only (F10 switches; the choice is remembered)\n"
        "  --ad-placeholders    show where the phone's ad banner and popup ad would be\n"
        "  --show-save          print the saved progress and settings as JSON, changing nothing\n"
        "In the window: Escape is the back key, F11 or Alt+Enter switches fullscreen, F10 whole pixels.\n";
}

}
