#pragma once

#include "PixelFont.h"

#include <string>
#include <vector>

namespace assetgen {

enum class GlyphStyle {
    Plain,   // the font's own pixels
    Outlined // the pixels grown by one in all eight directions, for a shadow under the plain face
};

// A bitmap font in the BMFont text format and its one page picture.
struct BitmapFont {
    std::string descriptor;
    engine::Image page;
};

// Packs the glyphs of `codes` (sorted, without duplicates) in code-point order into rows of a
// 256-pixel-wide page with one pixel between glyphs, so the same input always gives the same files.
// Fails, naming the first one, when the font lacks a code point.
std::optional<BitmapFont> buildBitmapFont(PixelFont const& font, std::vector<char32_t> const& codes,
    std::string const& pageFile, GlyphStyle style, std::string& error);

// Every code point the fonts must hold: printable ASCII, the common Japanese punctuation and
// full-width digits, and each character of `texts` (the whole strings files), sorted and without
// duplicates. Line breaks and other control characters are left out.
std::vector<char32_t> glyphCoverage(std::vector<std::u32string> const& texts);

}
