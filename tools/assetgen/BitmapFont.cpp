/*
 * Turns a pixel font into a BMFont descriptor and its page picture. glyphCoverage lists the code
 * points, and buildBitmapFont works in two passes: the first places the glyphs and can fail, the
 * second draws them and writes their lines once the page height is known.
 */
#include "BitmapFont.h"

#include <algorithm>
#include <set>

namespace assetgen {

namespace {

constexpr int kPageWidth = 256;
constexpr int kSpacing = 1;

constexpr char32_t kExtraCodes[] = {
    U'　', U'、', U'。', U'・', U'ー', U'「', U'」', U'『', U'』', U'！', U'？', U'（', U'）', U'…', U'～',
    U'０', U'１', U'２', U'３', U'４', U'５', U'６', U'７', U'８', U'９', U'：', U'％',
};

// The advance stays as it was and left and top go back by one, so outlined text lines up with
// plain text. A 5 by 7 glyph becomes 7 by 9, and ink at (x, y) fills the 3 by 3 block centred on
// (x + 1, y + 1).
Glyph outlined(Glyph const& plain)
{
    // Blank glyphs stay empty; grown to 2 by 2 they would take up room on the page.
    if (plain.width == 0 || plain.height == 0)
        return plain;
    Glyph grown = plain;
    grown.width = plain.width + 2;
    grown.height = plain.height + 2;
    grown.left = plain.left - 1;
    grown.top = plain.top - 1;
    grown.bits.assign(static_cast<size_t>(grown.width) * grown.height, 0);
    for (int y = 0; y < plain.height; ++y) {
        for (int x = 0; x < plain.width; ++x) {
            if (!plain.ink(x, y))
                continue;
            for (int dy = 0; dy <= 2; ++dy) {
                for (int dx = 0; dx <= 2; ++dx)
                    grown.bits[static_cast<size_t>(y + dy) * grown.width + x + dx] = 1;
            }
        }
    }
    return grown;
}

}

std::optional<BitmapFont> buildBitmapFont(PixelFont const& font, std::vector<char32_t> const& codes,
    std::string const& pageFile, GlyphStyle style, std::string& error)
{
    struct Placed {
        Glyph glyph;
        int x { 0 }, y { 0 };
    };
    std::vector<Placed> placed;
    int rowHeight = font.lineHeight() + (style == GlyphStyle::Outlined ? 2 : 0);
    int penX = kSpacing, penY = kSpacing;
    for (char32_t code : codes) {
        Glyph const* source = font.glyph(code);
        if (!source) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
            error = std::string("the pixel font has no glyph for ") + hex;
            return std::nullopt;
        }
        Glyph glyph = style == GlyphStyle::Outlined ? outlined(*source) : *source;
        // A taller glyph would run into the row below.
        if (glyph.height > rowHeight) {
            error = "a glyph is taller than the font's line";
            return std::nullopt;
        }
        // Keeps a free pixel at the right edge. With 8-wide glyphs the pen goes 1, 10, 19 and so
        // on; the one at 244 still fits, but at 253 it would need 262, so the 29th starts a new
        // row.
        if (penX + glyph.width + kSpacing > kPageWidth) {
            penX = kSpacing;
            penY += rowHeight + kSpacing;
        }
        placed.push_back({ glyph, glyph.width ? penX : 0, glyph.width ? penY : 0 });
        if (glyph.width)
            penX += glyph.width + kSpacing;
    }
    int pageHeight = 16;
    // penY is the top of the last row. With three rows of height 8 it is 19, so 28 pixels are
    // needed and the height becomes 32.
    while (pageHeight < penY + rowHeight + kSpacing)
        pageHeight *= 2;

    Canvas page(kPageWidth, pageHeight);
    Rgba const white { 255, 255, 255, 255 };
    std::string chars;
    for (Placed const& p : placed) {
        Glyph const& g = p.glyph;
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                if (g.ink(x, y))
                    page.set(p.x + x, p.y + y, white);
            }
        }
        char line[192];
        std::snprintf(line, sizeof line,
            "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
            static_cast<unsigned>(g.code), p.x, p.y, g.width, g.height, g.left, g.top, g.advance);
        chars += line;
    }

    char header[512];
    // The line height leaves out the two extra outline rows, so both styles keep the same line
    // spacing.
    std::snprintf(header, sizeof header,
        "info face=\"MisakiGothic\" size=%d bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 "
        "padding=0,0,0,0 spacing=%d,%d outline=%d\n"
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n"
        "page id=0 file=\"%s\"\n"
        "chars count=%zu\n",
        font.lineHeight(), kSpacing, kSpacing, style == GlyphStyle::Outlined ? 1 : 0, font.lineHeight(),
        font.ascent(), kPageWidth, pageHeight, pageFile.c_str(), placed.size());
    return BitmapFont { header + chars, page.release() };
}

std::vector<char32_t> glyphCoverage(std::vector<std::u32string> const& texts)
{
    std::set<char32_t> codes;
    for (char32_t c = 0x20; c < 0x7F; ++c)
        codes.insert(c);
    codes.insert(std::begin(kExtraCodes), std::end(kExtraCodes));
    for (std::u32string const& text : texts) {
        for (char32_t c : text) {
            // Control characters such as line breaks would otherwise be looked up in the font, and
            // one without a glyph makes the whole build fail.
            if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0))
                codes.insert(c);
        }
    }
    return { codes.begin(), codes.end() };
}

}
