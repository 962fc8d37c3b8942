/*
 * Loads glyphs from a font file with FreeType and draws text on a Canvas. A font comes only from a
 * successful open; after that, glyph turns a code point into bits on first use and keeps the
 * outcome in m_cache. measure and draw both go through glyph and add up the same advances, so
 * centring by the measured width agrees with what is drawn. The outlined, shadowed and centred
 * forms are repeated calls to draw.
 */
#include "PixelFont.h"

#include "Strings.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace assetgen {

struct PixelFont::Library {
    FT_Library library { nullptr };
    FT_Face face { nullptr };

    // The face goes first, because closing the library frees its faces as well. The null tests let
    // open give up halfway.
    ~Library()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

std::unique_ptr<PixelFont> PixelFont::open(std::filesystem::path const& file, int pixelSize, std::string& error)
{
    // The constructor is private, so make_unique cannot reach it. Each early return below destroys
    // the font and with it whatever FreeType has opened.
    std::unique_ptr<PixelFont> font(new PixelFont);
    font->m_library = std::make_unique<Library>();
    Library& ft = *font->m_library;
    if (FT_Init_FreeType(&ft.library) != 0) {
        error = "cannot start FreeType";
        return nullptr;
    }
    if (FT_New_Face(ft.library, file.c_str(), 0, &ft.face) != 0) {
        error = "cannot open the font " + file.string();
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        error = "the font has no " + std::to_string(pixelSize) + " px size";
        return nullptr;
    }
    // FreeType gives these in 1/64 pixel: 640 >> 6 is 10 pixels.
    font->m_ascent = static_cast<int>(ft.face->size->metrics.ascender >> 6);
    font->m_lineHeight = static_cast<int>(ft.face->size->metrics.height >> 6);
    return font;
}

// Defaulted here because the unique_ptr needs the full definition of Library to delete it.
PixelFont::~PixelFont() = default;

Glyph const* PixelFont::glyph(char32_t code) const
{
    auto cached = m_cache.find(code);
    if (cached != m_cache.end())
        return cached->second ? &*cached->second : nullptr;
    // The empty entry goes in before loading, so a failure is remembered and the font is not asked
    // again. Map entries do not move, so pointers already handed out stay valid as the cache
    // grows.
    std::optional<Glyph>& slot = m_cache[code];
    FT_Face face = m_library->face;
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO | FT_LOAD_RENDER) != 0)
        return nullptr;
    FT_GlyphSlot slotData = face->glyph;
    FT_Bitmap const& bitmap = slotData->bitmap;
    // A glyph without rows, such as a space, passes in any mode: it has nothing to draw but still
    // has an advance.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.rows > 0)
        return nullptr;
    Glyph glyph;
    glyph.code = code;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = slotData->bitmap_left;
    // bitmap_top counts up from the baseline: with an ascent of 10 and a bitmap_top of 7, the
    // glyph starts 3 rows below the line's top.
    glyph.top = m_ascent - slotData->bitmap_top;
    glyph.advance = static_cast<int>(slotData->advance.x >> 6);
    glyph.bits.resize(static_cast<size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y) {
        // Rows lie pitch bytes apart, with eight pixels to a byte and the leftmost in the highest
        // bit: x 10 is in byte 1, shifted down by 5.
        unsigned char const* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x)
            glyph.bits[static_cast<size_t>(y) * glyph.width + x] = (row[x / 8] >> (7 - x % 8)) & 1;
    }
    slot = std::move(glyph);
    return &*slot;
}

int PixelFont::measure(std::u32string_view text) const
{
    // The sums are in font pixels at scale 1; callers multiply by the scale they draw at.
    int widest = 0, current = 0;
    for (char32_t code : text) {
        if (code == U'\n') {
            current = 0;
            continue;
        }
        if (Glyph const* g = glyph(code))
            current += g->advance;
        widest = std::max(widest, current);
    }
    return widest;
}

int PixelFont::lineCount(std::u32string_view text) const
{
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), U'\n'));
}

void PixelFont::draw(Canvas& canvas, std::u32string_view text, int x, int y, Rgba ink, int scale) const
{
    int penX = x, penY = y;
    for (char32_t code : text) {
        if (code == U'\n') {
            penX = x;
            penY += m_lineHeight * scale;
            continue;
        }
        Glyph const* g = glyph(code);
        if (!g)
            continue;
        for (int gy = 0; gy < g->height; ++gy) {
            for (int gx = 0; gx < g->width; ++gx) {
                if (g->ink(gx, gy))
                    canvas.fill({ penX + (g->left + gx) * scale, penY + (g->top + gy) * scale, scale, scale }, ink);
            }
        }
        penX += g->advance * scale;
    }
}

void PixelFont::drawOutlined(Canvas& canvas, std::u32string_view text, int x, int y, Rgba ink, Rgba outline, int scale) const
{
    // The offsets are canvas pixels whatever the scale, so the outline stays one pixel wide even
    // around text at scale 3.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0)
                draw(canvas, text, x + dx, y + dy, outline, scale);
        }
    }
    draw(canvas, text, x, y, ink, scale);
}

void PixelFont::drawShadowed(Canvas& canvas, std::u32string_view text, int x, int y, Rgba ink, Rgba shadow, int scale) const
{
    draw(canvas, text, x + 1, y + 1, shadow, scale);
    draw(canvas, text, x, y, ink, scale);
}

void PixelFont::drawCentred(Canvas& canvas, std::u32string_view text, int centreX, int y, Rgba ink, int scale) const
{
    size_t start = 0;
    for (;;) {
        size_t end = text.find(U'\n', start);
        std::u32string_view line = text.substr(start, end == std::u32string_view::npos ? std::u32string_view::npos : end - start);
        // Multiplying before halving keeps the precision: width 7 at scale 3 gives 21 / 2 = 10,
        // where halving first would give 9.
        draw(canvas, line, centreX - measure(line) * scale / 2, y, ink, scale);
        if (end == std::u32string_view::npos)
            return;
        start = end + 1;
        y += m_lineHeight * scale;
    }
}

// When decoding gives no value the result is an empty text, which draws nothing.
std::u32string utf32(std::string_view utf8)
{
    return decodeUtf8(utf8).value_or(std::u32string {});
}

}
