/*
 * Checks a language's string table and decodes UTF-8 strictly, reporting problems through return
 * values.
 */
#include "Strings.h"

#include "engine/base/Utf8.h"

namespace assetgen {

std::string validate(engine::StringTable const& table, LocalizedStrings::Language const& language)
{
    // Must run first: the later checks dereference find() without testing it, and rely on their
    // keys being in this list.
    for (char const* key : kRequiredKeys) {
        if (!table.find(key))
            return std::string("missing key ") + key;
    }
    for (char const* key : { "TweetText1", "TweetText2", "AppURLFormatGoogle" }) {
        std::string value = *table.find(key);
        size_t first = value.find('%');
        // "%%s" fails on its first two characters, and "%s of %s" on the second '%'.
        if (first == std::string::npos || value.compare(first, 2, "%s") != 0
            || value.find('%', first + 1) != std::string::npos)
            return std::string(key) + " must hold exactly one %s and no other %";
    }
    std::string window = *table.find("ReviewRequestWindowName");
    // The length test refuses a bare ".png" and keeps size() - 4 from wrapping round.
    bool plainName = window.size() > 4 && window.compare(window.size() - 4, 4, ".png") == 0
        && window.find_first_of("/\\") == std::string::npos && window.front() != '.';
    if (!plainName)
        return "ReviewRequestWindowName must be a plain file name ending in .png";
    if (*table.find("langCode") != std::to_string(language.index))
        return "langCode must be " + std::to_string(language.index);
    return {};
}

std::optional<std::u32string> decodeUtf8(std::string_view text)
{
    if (!engine::isWellFormedUtf8(text))
        return std::nullopt;
    return engine::decodeUtf8(text);
}

}
