#pragma once

#include "engine/label/TextAlignment.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What LabelTTF asks of a font rasterizer: lines of glyph coverage and the line metrics, in whole
// pixels. FreeType draws them natively, stb_truetype in the browser build; the layout around them
// (the box, the alignment, the texture) is shared, so only the ink may differ between the two.
namespace engine::text {

// A rendered glyph: coverage rows and where they sit relative to the line's start on the baseline (y up).
struct PlacedGlyph {
    int left { 0 };
    int top { 0 };
    int width { 0 };
    int rows { 0 };
    std::vector<uint8_t> coverage;
};

struct RenderedLine {
    std::vector<PlacedGlyph> glyphs;
    // The pen's advance or the ink's right edge, whichever is further.
    int width { 0 };
};

struct RenderedText {
    int ascent { 0 };
    int lineHeight { 0 };
    std::vector<RenderedLine> lines;
};

// The lines in the font file at `pixelSize` pixels to the em; nullopt when the file cannot be opened
// as a scalable font. A character the face lacks takes no room, as in the bitmap labels.
std::optional<RenderedText> renderLines(std::string const& fontFile, std::vector<std::u32string_view> const& lines, int pixelSize);

// White pixels whose alpha is the glyph coverage, the lines aligned inside the box (a dimension of 0
// fits the text); an empty image when the box and the text are both empty.
Image compose(RenderedText const& rendered, int boxWidth, int boxHeight, TextAlignment hAlignment, VerticalTextAlignment vAlignment);

// The two rasterizers behind `renderLines`, both reachable in a native build so tests can compare them.
namespace freetypeBackend {
std::optional<RenderedText> renderLines(std::string const& fontFile, std::vector<std::u32string_view> const& lines, int pixelSize);
}
namespace stbTruetypeBackend {
std::optional<RenderedText> renderLines(std::string const& fontFile, std::vector<std::u32string_view> const& lines, int pixelSize);
}

}
