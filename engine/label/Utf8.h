#pragma once

#include <string>
#include <string_view>

namespace engine {

// Decodes UTF-8 into code points. Malformed, overlong or surrogate sequences become U+FFFD,
// one per offending byte, so broken text still shows every readable character around it.
std::u32string decodeUtf8(std::string_view text);

inline constexpr char32_t replacementCharacter = 0xFFFD;

}
