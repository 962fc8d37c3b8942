#pragma once

#include "engine/services/StringTable.h"

#include <optional>
#include <string>
#include <string_view>

// The game's localized texts: one strings file per language in the resource folder, which the asset
// generator writes and every host reads through here (the desktop in C++, the Java host through a
// native method, the page through an export), so there is one reader of the format.
namespace LocalizedStrings {

// A language's index (0 Japanese, 1 English) and its strings file.
struct Language {
    int index;
    char const* fileName;
};
inline constexpr Language kLanguages[] = {
    { 0, "strings_ja.txt" },
    { 1, "strings_en.txt" },
};

// The strings file of language `index` in `resourceRoot`; nothing for another index or a file that
// cannot be read or is malformed, with why in `error`.
std::optional<engine::StringTable> Load(std::string const& resourceRoot, int index, std::string& error);

// The text of `key` in language `index` from the files in `resourceRoot`; nothing when the language,
// its file or the key is not there.
std::optional<std::string> Find(std::string const& resourceRoot, std::string_view key, int index);

}
