/*
 * Runs a table of good and bad byte strings through the decoder of one sequence, which reports a
 * length of 0 where no sequence starts, and then puts the same bytes through the check of a whole
 * text.
 */
#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

namespace {

// One sequence at a time, strictly: what the XML check and the strings files' check take, and
// what a text that breaks it must be refused for.
TEST(Utf8Test, ASequenceIsReadStrictlyAndATextIsWellFormedOnlyWhenEachIs)
{
    struct Case {
        char const* name;
        std::string_view text;
        char32_t code;
        size_t length;
    };
    Case const cases[] = {
        { "ASCII", "A!", U'A', 1 },
        { "two bytes", "\xC3\xA9", U'\u00E9', 2 },
        { "three bytes", "\xE3\x81\x82", U'\u3042', 3 },
        { "four bytes", "\xF0\x9F\x94\x91", U'\U0001F511', 4 },
        { "the replacement character itself", "\xEF\xBF\xBD", U'\uFFFD', 3 },
        { "the last code point", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4 },
        { "overlong", "\xC0\x80", 0, 0 },
        { "overlong three bytes", "\xE0\x80\xAF", 0, 0 },
        { "a surrogate", "\xED\xA0\x80", 0, 0 },
        { "beyond the last code point", "\xF4\x90\x80\x80", 0, 0 },
        { "a lone continuation", "\x80", 0, 0 },
        { "cut off", "\xE3\x81", 0, 0 },
        { "nothing", "", 0, 0 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a length no sequence has, so a decoder that leaves it untouched fails.
        size_t length = 99;
        char32_t const code = engine::decodeUtf8At(c.text, length);
        EXPECT_EQ(length, c.length);
        if (c.length != 0) {
            EXPECT_EQ(code, c.code);
        }
        // With an ASCII letter on each side, a cut off sequence runs into the y instead of the
        // end. The empty row becomes "xy", well formed although its length is 0.
        std::string const inText = "x" + std::string(c.text) + "y";
        EXPECT_EQ(engine::isWellFormedUtf8(inText), c.length != 0 || c.text.empty());
    }
}

}
