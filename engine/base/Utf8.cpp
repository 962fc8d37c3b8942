/*
 * Converts between UTF-8 bytes and code points and cuts decoded text into lines, keeping no state
 * between calls. There are two decoders with different answers to bad input: decodeUtf8 writes
 * U+FFFD and goes on, while decodeUtf8At reads a single sequence and reports failure through a
 * length of 0. isWellFormedUtf8 steps through a text with the second one and stops at the first
 * failure.
 */
#include "engine/base/Utf8.h"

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
    result.reserve(text.size());
    size_t position = 0;
    while (position < text.size()) {
        auto lead = static_cast<unsigned char>(text[position]);
        if (lead < 0x80) {
            result.push_back(lead);
            ++position;
            continue;
        }
        // A stray continuation byte (0x80 to 0xBF) gets length 0. Bytes from 0xF8 up get 4 here
        // and are turned down by the `valid` test below.
        size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        char32_t minimum = length == 4 ? 0x10000 : length == 3 ? 0x800 : 0x80;
        // The shift leaves just the payload bits of the lead: 0x1F, 0x0F or 0x07 for lengths 2, 3
        // and 4. For E2 82 AC the point grows from 0x2 to 0x82 to 0x20AC.
        char32_t point = lead & (0x7F >> length);
        size_t consumed = 1;
        bool valid = length != 0 && lead < 0xF8;
        while (valid && consumed < length) {
            if (position + consumed >= text.size() || !isContinuation(static_cast<unsigned char>(text[position + consumed]))) {
                valid = false;
                break;
            }
            point = (point << 6) | (static_cast<unsigned char>(text[position + consumed]) & 0x3F);
            ++consumed;
        }
        if (valid && (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)))
            valid = false;
        result.push_back(valid ? point : replacementCharacter);
        // At least 1, so the loop ends. A byte that broke a sequence is not consumed but read
        // again as a lead: E2 41 gives U+FFFD and then 'A'.
        position += consumed;
    }
    return result;
}

char32_t decodeUtf8At(std::string_view text, size_t& length)
{
    // Stays 0 on every failing path. Callers must test the length, not the result, since a NUL
    // byte is a good sequence with code point 0 and length 1.
    length = 0;
    if (text.empty())
        return 0;
    auto const lead = static_cast<unsigned char>(text[0]);
    size_t count = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    // C0 and C1 could only start overlong forms, and leads above F4 only values past U+10FFFF, so
    // neither has a branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 2;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < count)
        return 0;
    for (size_t index = 1; index < count; ++index) {
        auto const next = static_cast<unsigned char>(text[index]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    length = count;
    return code;
}

bool isWellFormedUtf8(std::string_view text)
{
    for (size_t position = 0; position < text.size();) {
        size_t length = 0;
        decodeUtf8At(text.substr(position), length);
        if (length == 0)
            return false;
        position += length;
    }
    return true;
}

void appendUtf8(std::string& out, char32_t codePoint)
{
    // The replacement then takes the three-byte branch below and comes out as EF BF BD.
    if ((codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
        codePoint = replacementCharacter;
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// The lines are views into the caller's text, which must outlive them.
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
