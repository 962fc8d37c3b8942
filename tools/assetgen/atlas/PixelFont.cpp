/*
 * Supplies the glyphs for the atlas's text from two sources: an 8-pixel font file read through
 * FreeType, and a small table built into the code. The first call to shared() decodes the
 * repertoire, rasterises each distinct character and then closes FreeType. After that glyph() only
 * searches the stored list, so a new character must be added to kRepertoire before it can be
 * painted. smallGlyph needs neither FreeType nor the font file.
 */
#include "atlas/PixelFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <mutex>

namespace atlas {

namespace {

// Every character the atlas paints; rasterising them up front keeps lookups free of FreeType.
constexpr std::string_view kRepertoire =
    " !\"#%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
    "ほかのゲームカジュアル放置すべてあそびかたにんきせっていおとげんご日本語はいいえ"
    "ロールプレイングつづきからはじめるやりなおしますか？！・ー全";

// Copies the bitmap out, because FreeType reuses the face's glyph slot on the next load. A failed
// load returns a glyph with no pixels and no advance.
Glyph rasterise(FT_Face face, char32_t codepoint)
{
    Glyph glyph;
    if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
        return glyph;
    FT_GlyphSlot slot = face->glyph;
    FT_Bitmap const& bitmap = slot->bitmap;
    // FreeType gives these metrics in 64ths of a pixel, so 448 >> 6 is 7.
    int const ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    glyph.left = slot->bitmap_left;
    // bitmap_top is measured up from the baseline; this turns it into a distance down from the
    // line top. Ascender 7 and bitmap_top 6 give 1.
    glyph.top = ascender - slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.advance = static_cast<int>(slot->advance.x >> 6);
    glyph.bits.assign(static_cast<size_t>(glyph.width) * glyph.height, 0);
    for (int y = 0; y < glyph.height; ++y) {
        // Rows are pitch bytes apart, which can be more than the width needs. Each byte holds
        // eight pixels, leftmost in the highest bit: x = 10 reads byte 1, shifted by 5.
        unsigned char const* row = bitmap.buffer + y * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x)
            glyph.bits[static_cast<size_t>(y) * glyph.width + x] = (row[x / 8] >> (7 - x % 8)) & 1;
    }
    return glyph;
}

}

std::vector<char32_t> decodeUtf8(std::string_view text)
{
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        auto const lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start a
        // character.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask drops the length bits. For 日, bytes E6 97 A5, the lead leaves 6, and the next
        // two add six bits each: 0x197, then 0x65E5.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            auto const next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next >> 6) == 0x2;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(valid ? cp : 0xFFFD);
        // After a bad sequence only one byte is skipped, so E6 41 42 gives U+FFFD, A, B and the
        // valid letters survive.
        i += valid ? length : 1;
    }
    return out;
}

PixelFont const& PixelFont::shared()
{
    // Built on the first call and kept until the program ends, so references to its glyphs stay
    // valid.
    static PixelFont font;
    return font;
}

PixelFont::PixelFont()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return;
    FT_Face face = nullptr;
    if (FT_New_Face(library, MAIN_ATLAS_PIXEL_FONT, 0, &face) == 0) {
        if (FT_Set_Pixel_Sizes(face, 0, 8) == 0) {
            // Set only once the font is open and sized; otherwise the list stays empty and every
            // lookup gets the blank glyph.
            m_loaded = true;
            for (char32_t cp : decodeUtf8(kRepertoire)) {
                // The repertoire repeats some characters, such as ー, and each is stored once.
                if (std::none_of(m_glyphs.begin(), m_glyphs.end(), [cp](auto const& g) { return g.first == cp; }))
                    m_glyphs.emplace_back(cp, rasterise(face, cp));
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
}

Glyph const& PixelFont::glyph(char32_t codepoint) const
{
    // Has no pixels but advances 4, so an unknown character such as '$' leaves a gap.
    static Glyph const empty { 0, 0, 0, 0, 4, {} };
    for (auto const& [cp, glyph] : m_glyphs) {
        if (cp == codepoint)
            return glyph;
    }
    return empty;
}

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
    static std::array<uint8_t, 5> const blank { 0, 0, 0, 0, 0 };
    // Lower-case letters share the capitals' shapes; anything else not in the table, a space
    // included, comes out blank.
    auto it = glyphs.find(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    return it == glyphs.end() ? blank : it->second;
}

}
