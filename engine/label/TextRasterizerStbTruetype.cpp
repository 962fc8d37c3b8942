#include "engine/label/TextRasterizer.h"

#include "engine/services/FileUtils.h"

// The implementation stays private to this file, so a native test that links it beside FreeType
// clashes with nothing.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace engine::text::stbTruetypeBackend {

namespace {

// stb_truetype trusts its font; it is only given the installed faces LabelTTF maps names to, and
// never more than this.
constexpr size_t MaxFontBytes = 32u << 20;

struct Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info {};
};

// The opened faces, kept for the whole process; null for a file that did not open, remembered too.
Font const* font(std::string const& path)
{
    static std::map<std::string, std::unique_ptr<Font>> fonts;
    auto found = fonts.find(path);
    if (found != fonts.end())
        return found->second.get();
    std::unique_ptr<Font> opened;
    auto candidate = std::make_unique<Font>();
    candidate->data = FileUtils::shared().getFileData(path, MaxFontBytes);
    if (!candidate->data.empty()) {
        int const offset = stbtt_GetFontOffsetForIndex(candidate->data.data(), 0);
        if (offset >= 0 && stbtt_InitFont(&candidate->info, candidate->data.data(), offset))
            opened = std::move(candidate);
    }
    return (fonts[path] = std::move(opened)).get();
}

// To whole pixels as FreeType rounds (halves up).
int roundPixels(float pixels)
{
    return static_cast<int>(std::floor(pixels + 0.5f));
}

// Advances and kerning in whole pixels, as FreeType's hinted ones are, so lines keep their width.
RenderedLine renderLine(stbtt_fontinfo const& info, float scale, int pixelSize, std::u32string_view text)
{
    RenderedLine line;
    int pen = 0;
    int previous = 0;
    int right = 0;
    // Only the old kerning table, which is all FreeType reads.
    bool const kerning = info.kern != 0;
    for (char32_t codePoint : text) {
        int const index = stbtt_FindGlyphIndex(&info, static_cast<int>(codePoint));
        if (index == 0)
            continue;
        if (kerning && previous) {
            // FreeType scales kerning down below 25 pixels to the em, so rounding does not overdo it.
            float const kern = static_cast<float>(stbtt_GetGlyphKernAdvance(&info, previous, index)) * scale;
            pen += roundPixels(pixelSize < 25 ? kern * static_cast<float>(pixelSize) / 25 : kern);
        }
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
        if (x1 > x0 && y1 > y0) {
            PlacedGlyph glyph;
            glyph.left = pen + x0;
            glyph.top = -y0;
            glyph.width = x1 - x0;
            glyph.rows = y1 - y0;
            glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
            stbtt_MakeGlyphBitmap(&info, glyph.coverage.data(), glyph.width, glyph.rows, glyph.width, scale, scale, index);
            right = std::max(right, glyph.left + glyph.width);
            line.glyphs.push_back(std::move(glyph));
        }
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        pen += roundPixels(static_cast<float>(advance) * scale);
        previous = index;
    }
    line.width = std::max({ pen, right, 0 });
    return line;
}

}

std::optional<RenderedText> renderLines(std::string const& fontFile, std::vector<std::u32string_view> const& lines, int pixelSize)
{
    Font const* opened = font(fontFile);
    if (!opened || pixelSize <= 0)
        return std::nullopt;
    stbtt_fontinfo const& info = opened->info;
    float const scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // FreeType's size metrics: the ascender rounded up, the descender down, the height to nearest.
    RenderedText text;
    text.ascent = static_cast<int>(std::ceil(ascent * scale));
    int const descender = static_cast<int>(std::floor(descent * scale));
    int const height = static_cast<int>(std::lround((ascent - descent + lineGap) * scale));
    text.lineHeight = std::max(height, text.ascent - descender);
    for (std::u32string_view line : lines)
        text.lines.push_back(renderLine(info, scale, pixelSize, line));
    return text;
}

}
