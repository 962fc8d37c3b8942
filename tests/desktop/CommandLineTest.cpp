/*
 * Feeds argument lists to parseCommandLine and checks the options or the error that come back,
 * then checks the language picked from a locale name. A result carries both the options and an
 * error text, which is empty after a good parse. The first test covers the values read and the
 * defaults left when no flag is given; the second covers lists that must be refused with an error
 * naming the flag at fault.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {

using desktop::parseCommandLine;

TEST(CommandLine, ReadsEveryOption)
{
    // The seed is the largest unsigned 32-bit number, 4294967295; one more is among the refused
    // values below.
    desktop::CommandLineResult result = parseCommandLine({ "--headless", "--frames", "12", "--screenshot", "out.png",
        "--promo-server", "http://127.0.0.1:8000/", "--data-dir", "/tmp/save", "--lang", "ja", "--offline", "--seed", "4294967295" });
    ASSERT_EQ(result.error, "");
    EXPECT_TRUE(result.options.headless);
    EXPECT_EQ(result.options.frames, 12);
    EXPECT_EQ(result.options.screenshotPath, "out.png");
    EXPECT_EQ(result.options.promoServer, "http://127.0.0.1:8000/");
    EXPECT_EQ(result.options.dataDir, "/tmp/save");
    EXPECT_EQ(result.options.language, 0);
    EXPECT_TRUE(result.options.offline);
    EXPECT_EQ(result.options.seed, 4294967295u);
    EXPECT_EQ(parseCommandLine({ "--lang", "en" }).options.language, 1);
    EXPECT_TRUE(parseCommandLine({ "--show-save", "--data-dir", "d" }).options.showSave);
    // A second list, because --record is refused together with the --headless of the first.
    desktop::CommandLine window = parseCommandLine({ "--assets", "a", "--ca-file", "ca.pem", "--whole-pixels", "--ad-placeholders",
                                                       "--record", "played.txt" })
                                      .options;
    EXPECT_EQ(window.assetsDir, "a");
    EXPECT_EQ(window.caFile, "ca.pem");
    EXPECT_TRUE(window.wholePixels);
    EXPECT_TRUE(window.adPlaceholders);
    EXPECT_EQ(window.recordPath, "played.txt");

    desktop::CommandLine defaults = parseCommandLine({}).options;
    EXPECT_FALSE(defaults.headless);
    // Optional fields keep "not given" apart from a real value: language 0, for one, is Japanese
    // and not a missing choice.
    EXPECT_FALSE(defaults.frames.has_value());
    EXPECT_EQ(defaults.promoServer, "") << "no flag keeps the game's own server";
    EXPECT_EQ(defaults.dataDir, "");
    EXPECT_FALSE(defaults.language.has_value()) << "no flag takes the language from the environment";
    EXPECT_FALSE(defaults.offline);
    EXPECT_FALSE(defaults.seed.has_value()) << "no flag seeds from the clock";
    EXPECT_FALSE(defaults.showSave);
    EXPECT_FALSE(defaults.wholePixels);
    EXPECT_FALSE(defaults.adPlaceholders) << "no ads on the desktop unless asked for";
}

TEST(CommandLine, RejectsMissingAndBadValues)
{
    struct Case {
        std::vector<std::string> arguments;
        char const* errorStart;
    };
    // Numbers must be read to their last character, so 12x and 7s are refused, and a frame count
    // of 0 is too. Language names are matched by exact case: ja passes, JA does not.
    Case const cases[] = {
        { { "--frames" }, "--frames" },
        { { "--frames", "0" }, "--frames" },
        { { "--frames", "12x" }, "--frames" },
        { { "--screenshot" }, "--screenshot" },
        { { "--promo-server" }, "--promo-server" },
        { { "--promo-server", "127.0.0.1:8000" }, "--promo-server" },
        { { "--promo-server", "file:///etc/passwd" }, "--promo-server" },
        { { "--data-dir", "" }, "--data-dir" },
        { { "--lang" }, "--lang" },
        { { "--lang", "fr" }, "--lang" },
        { { "--lang", "JA" }, "--lang" },
        { { "--seed" }, "--seed" },
        { { "--seed", "-1" }, "--seed" },
        { { "--seed", "4294967296" }, "--seed" },
        { { "--seed", "7s" }, "--seed" },
        { { "--promo-url", "http://127.0.0.1/" }, "unknown argument: --promo-url" },
        { { "--assets", "" }, "--assets" },
        { { "--ca-file" }, "--ca-file" },
        { { "--record" }, "--record" },
        // A recording is of a player's window; a script is already one.
        { { "--record", "r.txt", "--headless" }, "--record" },
        { { "--script", "s.txt", "--record", "r.txt" }, "--record" },
    };
    for (Case const& c : cases) {
        // Names the case by its first two arguments. It calls front(), so each case needs at least
        // one argument.
        SCOPED_TRACE(c.arguments.front() + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
        std::string error = parseCommandLine(c.arguments).error;
        // rfind from position 0 can match only at the very start, so this asks whether the error
        // begins with errorStart; the rest of the message stays free to change.
        EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
    }
}

TEST(CommandLine, TakesJapaneseOnlyFromAJapaneseLocale)
{
    struct Case {
        char const* lang;
        int language;
    };
    // 0 is Japanese and 1 English, which is also the answer for other languages, for an empty
    // locale and for none at all (null).
    Case const cases[] = {
        { "ja_JP.UTF-8", 0 },
        { "ja", 0 },
        { "en_GB.UTF-8", 1 },
        { "de_DE.UTF-8", 1 },
        { "C", 1 },
        { "", 1 },
        { nullptr, 1 },
    };
    for (Case const& c : cases)
        EXPECT_EQ(desktop::languageFromLocale(c.lang), c.language) << (c.lang ? c.lang : "unset");
}

}
