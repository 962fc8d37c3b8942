#include "platform/LocalizedStrings.h"

#include <gtest/gtest.h>

// Every host's texts come from here: the language picks the file, and anything missing is nothing.
TEST(LocalizedStrings, FindsEachLanguagesTextInItsOwnFile)
{
    struct Case {
        char const* root;
        char const* key;
        int language;
        std::optional<std::string> text;
    };
    Case const cases[] = {
        { ESCAPE_ASSET_DIR, "langCode", 0, "0" },
        { ESCAPE_ASSET_DIR, "langCode", 1, "1" },
        { ESCAPE_ASSET_DIR, "QuitYes", 1, "Yes" },
        { ESCAPE_ASSET_DIR, "NoSuchKey", 1, std::nullopt },
        { ESCAPE_ASSET_DIR, "langCode", 2, std::nullopt },
        { ESCAPE_ASSET_DIR, "langCode", -1, std::nullopt },
        { "/no/such/folder", "langCode", 0, std::nullopt },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in " + std::to_string(c.language) + " from " + c.root);
        EXPECT_EQ(LocalizedStrings::Find(c.root, c.key, c.language), c.text);
    }
}
