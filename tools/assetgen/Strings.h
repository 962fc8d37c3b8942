#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

// One language's texts, in file order. The format is described in data/strings/README.md.
class StringTable {
public:
    // Parses the text of a strings file; on a malformed file returns nothing and says why in `error`.
    static std::optional<StringTable> parse(std::string_view text, std::string& error);
    static std::optional<StringTable> load(std::filesystem::path const& path, std::string& error);

    // The value of `key`, or nothing when the file does not hold it.
    std::optional<std::string> find(std::string_view key) const;
    std::vector<std::pair<std::string, std::string>> const& entries() const { return m_entries; }

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
};

// The languages in index order (0 Japanese, 1 English) and their file names.
struct Language {
    int index;
    char const* fileName;
};
inline constexpr Language kLanguages[] = {
    { 0, "strings_ja.txt" },
    { 1, "strings_en.txt" },
};

// Keys that every strings file must hold.
inline constexpr char const* kRequiredKeys[] = {
    "HowToText1", "HowToText2", "HowToText3", "HowToText4",
    "NewGameConfirm1", "NewGameConfirm2",
    "TweetText1", "TweetText2",
    "Ending2Text_1", "Ending2Text_2",
    "ReviewRequestWindowName", "AdMediationFileName", "AppID", "AppURLFormatGoogle", "langCode",
};

// Checks what the game relies on: every required key, one "%s" and no other '%' in the format
// texts, a plain ".png" file name for the review window, and the expected "langCode".
// Returns an empty string when the table is sound, else the first problem.
std::string validate(StringTable const& table, Language const& language);

// Decodes UTF-8; nothing when the text is not well-formed (overlong forms and surrogates included).
std::optional<std::u32string> decodeUtf8(std::string_view text);

}
