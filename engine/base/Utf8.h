#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decodes UTF-8 into code points. Each malformed, overlong, surrogate or cut-off sequence becomes
// one U+FFFD, so broken text still shows every readable character around it.
std::u32string decodeUtf8(std::string_view text);
// The code point of the UTF-8 sequence at the start of `text` and its length in bytes; length 0
// when the sequence is malformed, overlong, a surrogate, beyond U+10FFFF, cut off or missing.
char32_t decodeUtf8At(std::string_view text, size_t& length);
// Whether the text is well-formed UTF-8: no malformed, overlong, surrogate or cut-off sequence.
bool isWellFormedUtf8(std::string_view text);
// Appends the UTF-8 form of a code point; surrogates and values past U+10FFFF become U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);

inline constexpr char32_t replacementCharacter = 0xFFFD;

// The lines of a text, split at '\n'; an empty text has no lines, a trailing '\n' ends in an empty one.
std::vector<std::u32string_view> splitLines(std::u32string_view text);

}
