#pragma once

#include "PixelFont.h"

#include <array>
#include <cstdint>

// The fonts the main atlas paints its words with.
namespace atlas {

// A character the 8 px font lacks takes this much room and shows nothing.
inline constexpr int kMissingGlyphAdvance = 4;

// The 8 px pixel font the atlas words are drawn in, opened once; null when it cannot be opened,
// and then every word is blank.
assetgen::PixelFont const* atlasFont();
// The glyph of a character in that font; null when the font or the character is missing.
assetgen::Glyph const* atlasGlyph(char32_t codepoint);

// The built-in 3 x 5 font: rows of the glyph, bit 2 the leftmost column; a blank for
// characters it does not have. Digits come first so digit strips can index them.
std::array<uint8_t, 5> const& smallGlyph(char c);

}
