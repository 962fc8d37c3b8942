/*
 * Decodes UTF-8 and cuts the result into lines without copying. Decoding has no failure result:
 * bad bytes become replacement characters. The lines are views, so the text passed to `splitLines`
 * must outlive them.
 */
#include "label/Utf8.h"

namespace engine {

namespace {
bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}
}

std::u32string decodeUtf8(std::string_view text)
{
    std::u32string result;
    // No byte yields more than one code point, so this reservation suffices.
    result.reserve(text.size());
    size_t index = 0;
    while (index < text.size()) {
        auto lead = static_cast<unsigned char>(text[index]);
        size_t length = 0;
        char32_t point = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1;
            point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
            minimum = 0x10000;
        }
        // A length of 0 marks a byte that cannot start a sequence.
        bool valid = length > 0 && index + length <= text.size();
        for (size_t offset = 1; valid && offset < length; ++offset) {
            auto byte = static_cast<unsigned char>(text[index + offset]);
            valid = isContinuation(byte);
            // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
            point = (point << 6) | (byte & 0x3F);
        }
        // `minimum` rejects overlong forms: C0 AF would give 0x2F, below 0x80.
        valid = valid && point >= minimum && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
        if (!valid) {
            result.push_back(replacementCharacter);
            // Moves one byte only, so E2 41 still yields the "A".
            ++index;
            continue;
        }
        result.push_back(point);
        index += length;
    }
    return result;
}

std::vector<std::u32string_view> splitLines(std::u32string_view text)
{
    std::vector<std::u32string_view> lines;
    if (text.empty())
        return lines;
    while (true) {
        size_t end = text.find(U'\n');
        lines.push_back(text.substr(0, end));
        if (end == std::u32string_view::npos)
            return lines;
        text = text.substr(end + 1);
    }
}

}
