#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace atlas {

// One glyph as a grid of set pixels; x and y are offsets from the pen position and the line top.
struct Glyph {
    int left { 0 };
    int top { 0 };
    int width { 0 };
    int height { 0 };
    int advance { 0 };
    std::vector<uint8_t> bits;
};

// The 8 px pixel font, rasterised once through FreeType in monochrome, so the same font file
// always gives the same pixels. Characters the font lacks come out empty.
class PixelFont {
public:
    static PixelFont const& shared();
    Glyph const& glyph(char32_t codepoint) const;
    bool loaded() const { return m_loaded; }

private:
    PixelFont();
    bool m_loaded { false };
    std::vector<std::pair<char32_t, Glyph>> m_glyphs;
};

// Decodes UTF-8 text into code points; malformed bytes become U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view text);

// The built-in 3 x 5 font: rows of the glyph, bit 2 the leftmost column; a blank for
// characters it does not have. Digits come first so digit strips can index them.
std::array<uint8_t, 5> const& smallGlyph(char c);

}
