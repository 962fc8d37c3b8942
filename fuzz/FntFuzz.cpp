// Feeds arbitrary text to the ".fnt" parser: all or nothing, and a font it accepts has every glyph
// on one of its pages and inside it.

#include "FuzzCheck.h"

#include "engine/label/BMFontConfiguration.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    auto font = engine::BMFontConfiguration::parse(text, "/nonexistent-fuzz-folder");
    if (!font)
        return 0;
    FUZZ_CHECK(!font->pagePaths().empty());
    // Every code point a small font could hold, and a few beyond.
    for (char32_t codePoint = 0; codePoint < 0x400; ++codePoint) {
        engine::BMFontGlyph const* glyph = font->glyph(codePoint);
        if (!glyph)
            continue;
        FUZZ_CHECK(glyph->page >= 0 && static_cast<size_t>(glyph->page) < font->pagePaths().size());
        FUZZ_CHECK(glyph->x >= 0 && glyph->y >= 0 && glyph->width >= 0 && glyph->height >= 0);
        FUZZ_CHECK(int64_t { glyph->x } + glyph->width <= font->pageWidth());
        FUZZ_CHECK(int64_t { glyph->y } + glyph->height <= font->pageHeight());
        volatile int kerning = font->kerning(codePoint, 'A');
        (void)kerning;
    }
    return 0;
}
