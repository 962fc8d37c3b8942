#pragma once

#include "Canvas.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

// One glyph as the font draws it: a monochrome bitmap placed relative to the line's top left.
struct Glyph {
    char32_t code { 0 };
    int width { 0 };
    int height { 0 };
    int left { 0 };    // from the pen position to the bitmap's first column
    int top { 0 };     // from the line's top to the bitmap's first row
    int advance { 0 }; // pen movement after the glyph
    std::vector<uint8_t> bits; // width * height, row by row, 1 = ink

    bool ink(int x, int y) const { return bits[static_cast<size_t>(y) * width + x] != 0; }
};

// A pixel font rasterised through FreeType in monochrome at its native size, so every glyph is
// exactly the designer's pixels. Glyphs are cached; a code point the font lacks gives nothing.
class PixelFont {
public:
    static std::unique_ptr<PixelFont> open(std::filesystem::path const& file, int pixelSize, std::string& error);
    ~PixelFont();
    PixelFont(PixelFont const&) = delete;
    PixelFont& operator=(PixelFont const&) = delete;

    Glyph const* glyph(char32_t code) const;
    int lineHeight() const { return m_lineHeight; }
    int ascent() const { return m_ascent; }

    // Width in pixels of the widest line of `text` (lines end at '\n'); unknown glyphs count nothing.
    int measure(std::u32string_view text) const;
    int lineCount(std::u32string_view text) const;
    // Draws `text` with its top left at (x, y), every font pixel a scale x scale block.
    void draw(Canvas& canvas, std::u32string_view text, int x, int y, Rgba ink, int scale = 1) const;
    // The same with a one-pixel outline all round, drawn first, so text reads on any ground.
    void drawOutlined(Canvas& canvas, std::u32string_view text, int x, int y, Rgba ink, Rgba outline, int scale = 1) const;
    // The same with a one-pixel shadow below and to the right, for small text on a button face.
    void drawShadowed(Canvas& canvas, std::u32string_view text, int x, int y, Rgba ink, Rgba shadow, int scale = 1) const;
    // Draws each line centred on `centreX`, the block starting at `y`.
    void drawCentred(Canvas& canvas, std::u32string_view text, int centreX, int y, Rgba ink, int scale = 1) const;

private:
    PixelFont() = default;

    struct Library;
    std::unique_ptr<Library> m_library;
    int m_lineHeight { 0 };
    int m_ascent { 0 };
    mutable std::map<char32_t, std::optional<Glyph>> m_cache;
};

std::u32string utf32(std::string_view utf8);

}
