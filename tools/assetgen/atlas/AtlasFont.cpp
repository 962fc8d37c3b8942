/*
 * Hands out letter shapes from two sources that behave differently when a character is missing.
 * The 8 px font is loaded on first request and answers with null, which callers must test for; the
 * built-in 3 x 5 table answers with five empty rows. Both live in function statics, so later calls
 * reuse them.
 */
#include "atlas/AtlasFont.h"

#include <map>
#include <memory>
#include <string>

namespace atlas {

assetgen::PixelFont const* atlasFont()
{
    // The initialiser runs once, so a failed open is remembered as well: later calls return null
    // without trying again, and the error text is dropped.
    static std::unique_ptr<assetgen::PixelFont> const font = [] {
        std::string error;
        return assetgen::PixelFont::open(MAIN_ATLAS_PIXEL_FONT, 8, error);
    }();
    return font.get();
}

assetgen::Glyph const* atlasGlyph(char32_t codepoint)
{
    assetgen::PixelFont const* font = atlasFont();
    return font ? font->glyph(codepoint) : nullptr;
}

// Rows are read as binary: 'A' is 2, 5, 7, 5, 5, that is 010, 101, 111, 101, 101.
std::array<uint8_t, 5> const& smallGlyph(char c)
{
    // Each row: three bits, 4 = left column, 1 = right column.
    static std::map<char, std::array<uint8_t, 5>> const glyphs {
        { '0', { 7, 5, 5, 5, 7 } }, { '1', { 2, 6, 2, 2, 7 } }, { '2', { 7, 1, 7, 4, 7 } },
        { '3', { 7, 1, 3, 1, 7 } }, { '4', { 5, 5, 7, 1, 1 } }, { '5', { 7, 4, 7, 1, 7 } },
        { '6', { 7, 4, 7, 5, 7 } }, { '7', { 7, 1, 2, 2, 2 } }, { '8', { 7, 5, 7, 5, 7 } },
        { '9', { 7, 5, 7, 1, 7 } }, { ',', { 0, 0, 0, 2, 4 } }, { '.', { 0, 0, 0, 0, 2 } },
        { 'A', { 2, 5, 7, 5, 5 } }, { 'B', { 6, 5, 6, 5, 6 } }, { 'C', { 3, 4, 4, 4, 3 } },
        { 'D', { 6, 5, 5, 5, 6 } }, { 'E', { 7, 4, 6, 4, 7 } }, { 'F', { 7, 4, 6, 4, 4 } },
        { 'G', { 3, 4, 5, 5, 3 } }, { 'H', { 5, 5, 7, 5, 5 } }, { 'I', { 7, 2, 2, 2, 7 } },
        { 'J', { 1, 1, 1, 5, 2 } }, { 'K', { 5, 5, 6, 5, 5 } }, { 'L', { 4, 4, 4, 4, 7 } },
        { 'M', { 5, 7, 7, 5, 5 } }, { 'N', { 6, 5, 5, 5, 5 } }, { 'O', { 2, 5, 5, 5, 2 } },
        { 'P', { 6, 5, 6, 4, 4 } }, { 'Q', { 2, 5, 5, 6, 3 } }, { 'R', { 6, 5, 6, 5, 5 } },
        { 'S', { 3, 4, 2, 1, 6 } }, { 'T', { 7, 2, 2, 2, 2 } }, { 'U', { 5, 5, 5, 5, 7 } },
        { 'V', { 5, 5, 5, 5, 2 } }, { 'W', { 5, 5, 7, 7, 5 } }, { 'X', { 5, 5, 2, 5, 5 } },
        { 'Y', { 5, 5, 2, 2, 2 } }, { 'Z', { 7, 1, 2, 4, 7 } }, { '!', { 2, 2, 2, 0, 2 } },
        { '?', { 6, 1, 2, 0, 2 } }, { '-', { 0, 0, 7, 0, 0 } }, { '+', { 0, 2, 7, 2, 0 } },
        { '<', { 1, 2, 4, 2, 1 } }, { '>', { 4, 2, 1, 2, 4 } }, { ':', { 0, 2, 0, 2, 0 } },
        { '/', { 1, 1, 2, 4, 4 } }, { '\'', { 2, 2, 0, 0, 0 } },
    };
    // Static because the function returns a reference, which must outlive the call.
    static std::array<uint8_t, 5> const blank { 0, 0, 0, 0, 0 };
    // Lower case is folded to capitals, so 'a' finds 'A'. A space has no entry and comes out
    // blank.
    auto it = glyphs.find(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    return it == glyphs.end() ? blank : it->second;
}

}
