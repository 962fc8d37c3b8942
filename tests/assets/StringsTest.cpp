/*
 * Checks string tables from their text to their verdict. The first test builds a passing table
 * from kRequiredKeys, spoils one line per case and sends it through StringTable::parse and then
 * validate, whose message is empty when the table is good. The second takes the shipped files
 * through StringTable::load and the same validate, then compares their keys across the languages.
 * The last feeds the UTF-8 decoder good and malformed bytes.
 */
#include "Strings.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace assetgen;

namespace {

// A table that passes validation for Japanese, as text, with one line replaceable by the cases.
std::string validFile(std::string const& replaceKey = {}, std::string const& replacement = {})
{
    std::string text;
    for (char const* key : kRequiredKeys) {
        std::string line = std::string(key) + " = ";
        std::string_view k = key;
        if (k == "TweetText1" || k == "TweetText2" || k == "AppURLFormatGoogle")
            line += "see %s";
        else if (k == "ReviewRequestWindowName")
            line += "review_window_ja.png";
        else if (k == "langCode")
            line += "0";
        else
            line += "text";
        // Replacing comes after the defaults, so it overrides the special values too. An empty
        // replacement leaves a blank line in the text, which is how a case drops its key.
        if (key == replaceKey)
            line = replacement;
        text += line + "\n";
    }
    return text;
}

}

TEST(StringTable, ValidationGuardsWhatTheGameReliesOn)
{
    struct Case {
        char const* key;
        char const* line; // replaces that key's line; an empty line drops the key
        bool valid;
    };
    // The format cases want one %s and no other percent sign, so even 100%% is refused. Four
    // backslashes in this source are two in the table's text.
    Case const cases[] = {
        { "", "", true },
        { "HowToText3", "", false },
        { "NewGameConfirm2", "NewGameConfirm2 =", true }, // an empty text is skipped by the game
        { "TweetText1", "TweetText1 = no address", false },
        { "TweetText1", "TweetText1 = %s and %s", false },
        { "TweetText2", "TweetText2 = %d escaped", false },
        { "TweetText2", "TweetText2 = 100%% %s", false },
        { "AppURLFormatGoogle", "AppURLFormatGoogle = http://x/%s%", false },
        { "ReviewRequestWindowName", "ReviewRequestWindowName = ../outside.png", false },
        { "ReviewRequestWindowName", "ReviewRequestWindowName = sub/window.png", false },
        { "ReviewRequestWindowName", "ReviewRequestWindowName = sub\\\\window.png", false },
        { "ReviewRequestWindowName", "ReviewRequestWindowName = .png", false },
        { "ReviewRequestWindowName", "ReviewRequestWindowName = window.txt", false },
        { "langCode", "langCode = 1", false },
    };
    Language const japanese = kLanguages[0];
    for (Case const& c : cases) {
        std::string error;
        auto table = StringTable::parse(validFile(c.key, c.line), error);
        // The spoiled tables must still parse: refusing them is the work of validate alone.
        ASSERT_TRUE(table) << error;
        EXPECT_EQ(validate(*table, japanese).empty(), c.valid) << c.key << ": " << c.line;
    }
}

TEST(StringTable, ShippedFilesAreValidAndHoldTheSameKeys)
{
    // Filled by language.index, which must therefore be 0 or 1.
    std::vector<std::string> keySets[2];
    for (Language const& language : kLanguages) {
        std::string error;
        auto table = StringTable::load(std::filesystem::path(ESCAPE_STRINGS_DIR) / language.fileName, error);
        ASSERT_TRUE(table) << error;
        EXPECT_EQ(validate(*table, language), "") << language.fileName;
        for (auto const& entry : table->entries())
            keySets[language.index].push_back(entry.first);
        // The files may list their keys in different orders, so the lists are sorted before they
        // are compared.
        std::sort(keySets[language.index].begin(), keySets[language.index].end());
    }
    EXPECT_EQ(keySets[0], keySets[1]);
}

TEST(Utf8, DecodesWellFormedTextAndRefusesTheRest)
{
    // One character of each UTF-8 length, from one byte to four.
    EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE3\x81\x82\xF0\x9F\x94\x91"), std::u32string(U"a\u00E9\u3042\U0001F511"));
    char const* bad[] = {
        "\x80",             // continuation without a lead
        "\xE3\x81",         // cut short
        "\xC0\xAF",         // overlong '/'
        "\xED\xA0\x80",     // surrogate
        "\xF4\x90\x80\x80", // past U+10FFFF
        "\xFF",
    };
    for (char const* text : bad)
        EXPECT_FALSE(decodeUtf8(text)) << testing::PrintToString(text);
}
