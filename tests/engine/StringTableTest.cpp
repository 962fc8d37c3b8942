/*
 * Feeds literal texts to the strings parser and checks the values it finds and the texts it
 * refuses. StringTable::parse gives a result that tests false on failure and puts the reason in
 * the error string; on success the table is asked by key through find. The table-driven tests
 * print the failing case, so a new case needs just a new row.
 */
#include "engine/services/StringTable.h"

#include <gtest/gtest.h>

using engine::StringTable;

// The one reader of the strings files, which every host answers its texts through: the cases that
// are easy to read two ways, in one table.
TEST(StringTable, ReadsTheTrickyCasesOneWay)
{
    struct Case {
        char const* what;
        char const* text;
        char const* key;
        char const* value; // null: the key is not there
    };
    Case const cases[] = {
        { "spaces around the first '=' are no part of key or value", "  Key  =  a value  \n", "Key", "a value" },
        { "a later '=' belongs to the value", "Key = a = b\n", "Key", "a = b" },
        { "no space at all", "Key=value\n", "Key", "value" },
        { "an empty value", "Key =\n", "Key", "" },
        { "a line break escaped", "Key = one\\ntwo\n", "Key", "one\ntwo" },
        { "a backslash escaped, then an n", "Key = a\\\\n\n", "Key", "a\\n" },
        { "a carriage return before the line end", "Key = value\r\n", "Key", "value" },
        { "no line end at the end of the file", "Key = last", "Key", "last" },
        { "a comment", "# Key = no\nOther = yes\n", "Key", nullptr },
        { "a comment after spaces", "   # Key = no\n", "Key", nullptr },
        { "a '#' inside a value", "Key = #1\n", "Key", "#1" },
        { "tabs around the key", "\tKey\t= tab\n", "Key", "tab" },
        { "UTF-8 text", "Key = 日本語\n", "Key", "日本語" },
        { "keys are case-sensitive", "key = lower\n", "Key", nullptr },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto table = StringTable::parse(c.text, error);
        // Ends the whole test, not just this case: the next line dereferences the table.
        ASSERT_TRUE(table) << error;
        // A null value becomes nullopt, so an absent key and a key with an empty value stay two
        // different results.
        EXPECT_EQ(table->find(c.key), c.value ? std::optional<std::string>(c.value) : std::nullopt);
    }
}

TEST(StringTable, ParsesEntriesCommentsAndEscapes)
{
    std::string error;
    // For Key2 the text holds a, two backslashes and n; the pair reads as one backslash and the n
    // stays a letter, not a line break.
    auto table = StringTable::parse("# comment\n\n  Key1 =  two\\nlines  \r\nKey2=a\\\\n\nEmpty =\n", error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->find("Key1"), "two\nlines");
    EXPECT_EQ(table->find("Key2"), "a\\n");
    EXPECT_EQ(table->find("Empty"), "");
    EXPECT_FALSE(table->find("Missing"));
    EXPECT_EQ(table->entries().size(), 3u);
}

TEST(StringTable, RefusesMalformedFilesAndSaysWhere)
{
    struct Case {
        char const* text;
        char const* errorPart;
    };
    // In the last row C3 opens a two-byte UTF-8 sequence, but 28 is no continuation byte.
    Case const cases[] = {
        { "Key value\n", "line 1" },
        { "A = 1\n = 2\n", "line 2" },
        { "Two words = 1\n", "line 1" },
        { "A = 1\nA = 2\n", "given twice" },
        { "A = tab\\t\n", "escape" },
        { "A = ends with\\\n", "escape" },
        { "A = \xC3\x28\n", "UTF-8" },
    };
    for (Case const& c : cases) {
        std::string error;
        EXPECT_FALSE(StringTable::parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text << " -> " << error;
    }
}
