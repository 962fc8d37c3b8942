#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// One glyph of a bitmap font, all in texture pixels: its rectangle on a page (origin top left),
// where it sits relative to the pen and the top of the line, and how far the pen moves after it.
struct BMFontGlyph {
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };
    int xOffset { 0 };
    int yOffset { 0 };
    int xAdvance { 0 };
    int page { 0 };
};

// A bitmap font read from a BMFont text-format ".fnt" file. Parsing is all or nothing: a file
// missing its `common` line or a page, with an unreadable number, a count or a glyph out of range,
// or a page file outside the font's folder, gives no configuration at all, so a label never draws
// from a half-read font and never reads a picture the font has no business naming.
class BMFontConfiguration {
public:
    // Parses the text of a ".fnt" file; page files are resolved against `folder`. On a refusal,
    // `error` (when given) says what is wrong, for a message that names the file.
    static std::shared_ptr<BMFontConfiguration const> parse(std::string_view text, std::string const& folder,
        std::string* error = nullptr);

    // Null when the font has no glyph for the code point.
    BMFontGlyph const* glyph(char32_t codePoint) const;
    // Extra pen movement between two neighbouring code points (0 without a kerning pair).
    int kerning(char32_t first, char32_t second) const;

    int lineHeight() const { return m_lineHeight; }
    int base() const { return m_base; }
    int pageWidth() const { return m_scaleW; }
    int pageHeight() const { return m_scaleH; }
    // Full paths of the page pictures, indexed by page id.
    std::vector<std::string> const& pagePaths() const { return m_pagePaths; }

private:
    int m_lineHeight { 0 };
    int m_base { 0 };
    int m_scaleW { 0 };
    int m_scaleH { 0 };
    std::vector<std::string> m_pagePaths;
    std::unordered_map<char32_t, BMFontGlyph> m_glyphs;
    std::map<std::pair<char32_t, char32_t>, int> m_kernings;
};

}
