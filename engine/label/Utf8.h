#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decodes UTF-8 into code points. Malformed, overlong or surrogate sequences become U+FFFD,
// one per offending byte, so broken text still shows every readable character around it.
std::u32string decodeUtf8(std::string_view text);

inline constexpr char32_t replacementCharacter = 0xFFFD;

// The lines of a text, split at '\n'; an empty text has no lines, a trailing '\n' ends in an empty one.
std::vector<std::u32string_view> splitLines(std::u32string_view text);

}
