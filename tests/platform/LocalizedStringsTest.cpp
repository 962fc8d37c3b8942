/*
 * Looks texts up by root folder, key and language number, first in the real asset folder and then
 * in a scratch folder whose English file is rewritten and removed between lookups. Whatever cannot
 * be found comes back as an empty optional.
 */
#include "platform/LocalizedStrings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

// Every host's texts come from here: the language picks the file, and anything missing is nothing.
TEST(LocalizedStrings, FindsEachLanguagesTextInItsOwnFile)
{
    struct Case {
        char const* root;
        char const* key;
        int language;
        std::optional<std::string> text;
    };
    // Under langCode each file holds its own language number, so the first two rows prove that two
    // different files were read. Languages 2 and -1 have no text and do not borrow another
    // language's.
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

// The texts are kept between lookups, but a strings file that changes is read again.
TEST(LocalizedStrings, AChangedFileIsReadAgain)
{
    std::filesystem::path const folder = std::filesystem::temp_directory_path() / ("strings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    auto write = [&](char const* text) { std::ofstream(folder / "strings_en.txt", std::ios::binary) << text; };
    write("greeting = Hello\n");
    EXPECT_EQ(LocalizedStrings::Find(folder.string(), "greeting", 1), "Hello");
    EXPECT_EQ(LocalizedStrings::Find(folder.string(), "greeting", 1), "Hello");
    // The file grows from 17 to 24 bytes, so its size differs even if both writes carry the same
    // modification time.
    write("greeting = Good evening\n");
    EXPECT_EQ(LocalizedStrings::Find(folder.string(), "greeting", 1), "Good evening");
    std::filesystem::remove(folder / "strings_en.txt");
    EXPECT_EQ(LocalizedStrings::Find(folder.string(), "greeting", 1), std::nullopt) << "a file gone is not answered from memory";
    std::filesystem::remove_all(folder);
}
