// The browser build draws system-font labels with stb_truetype, the native one with FreeType. The
// box, the line metrics and the alignment must be the same; the ink may differ only slightly.

#include "engine/app/Runtime.h"
#include "engine/base/Utf8.h"
#include "engine/label/LabelTTF.h"
#include "engine/label/TextRasterizer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace engine;

namespace {

// The bounding box of the inked pixels and the sum of their alpha. The defaults make an empty box:
// right and bottom lie before left and top.
struct Ink {
    int left { 0 };
    int top { 0 };
    int right { -1 }; // inclusive, pixels, y down
    int bottom { -1 };
    long coverage { 0 };
};

Ink inkOf(Image const& image)
{
    // left and top start past the last pixel, right and bottom before the first, so the first
    // inked pixel sets all four. A lone pixel at (3, 5) gives 3, 5, 3, 5; an image without ink
    // keeps left at its width and right at -1.
    Ink ink { image.width, image.height, -1, -1, 0 };
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            uint8_t const alpha = image.pixel(x, y)[3];
            if (alpha == 0)
                continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            ink.coverage += alpha;
        }
    }
    return ink;
}

}

TEST(TextRasterizer, BothRasterizersGiveTheSameBoxAndNearlyTheSameInk)
{
    // The browser's rasterizer reads its fonts through the engine's file utilities.
    engine::Runtime runtime;
    struct Case {
        char const* text;
        char const* fontName;
        int pixelSize;
        int boxWidth;
        int boxHeight;
        TextAlignment horizontal;
        VerticalTextAlignment vertical;
    };
    // The options dialog's label at both content scales, fitted and boxed texts, several lines.
    Case const cases[] = {
        { "Privacy Policy", "Arial", 12, 198, 18, TextAlignment::Right, VerticalTextAlignment::Bottom },
        { "Privacy Policy", "Arial", 24, 396, 36, TextAlignment::Right, VerticalTextAlignment::Bottom },
        { "Privacy Policy", "Helvetica-Bold", 12, 0, 0, TextAlignment::Left, VerticalTextAlignment::Top },
        { "AVA Wavy To. 0123456789", "Arial", 16, 300, 60, TextAlignment::Center, VerticalTextAlignment::Center },
        { "Two lines\nof text, the second longer", "Arial-BoldMT", 20, 0, 0, TextAlignment::Center, VerticalTextAlignment::Top },
        // DejaVu has no kana: they take no room in either build.
        { "a\xE3\x81\x82" "b", "Arial", 12, 0, 0, TextAlignment::Left, VerticalTextAlignment::Top },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.fontName + " " + std::to_string(c.pixelSize));
        std::u32string const characters = decodeUtf8(c.text);
        std::string const font = LabelTTF::fontFileForName(c.fontName);
        // Both backends get the same font file, lines and size, so a difference comes from the
        // rasterizer and not from its input.
        auto native = text::freetypeBackend::renderLines(font, splitLines(characters), c.pixelSize);
        auto web = text::stbTruetypeBackend::renderLines(font, splitLines(characters), c.pixelSize);
        ASSERT_TRUE(native);
        ASSERT_TRUE(web);
        EXPECT_EQ(native->ascent, web->ascent);
        EXPECT_EQ(native->lineHeight, web->lineHeight);
        // The loop below indexes the web lines by the native count, so unequal counts must end the
        // test here.
        ASSERT_EQ(native->lines.size(), web->lines.size());
        for (size_t line = 0; line < native->lines.size(); ++line)
            EXPECT_EQ(native->lines[line].width, web->lines[line].width) << "line " << line;

        Image const nativeImage = text::compose(*native, c.boxWidth, c.boxHeight, c.horizontal, c.vertical);
        Image const webImage = text::compose(*web, c.boxWidth, c.boxHeight, c.horizontal, c.vertical);
        // Ink edges are pixel positions within the image, so comparing them to within one pixel
        // makes sense once the sizes agree.
        ASSERT_EQ(nativeImage.width, webImage.width);
        ASSERT_EQ(nativeImage.height, webImage.height);
        Ink const nativeInk = inkOf(nativeImage);
        Ink const webInk = inkOf(webImage);
        // Two blank images would agree on everything; this also keeps the divisor below from being
        // zero.
        ASSERT_GT(nativeInk.coverage, 0);
        EXPECT_NEAR(nativeInk.left, webInk.left, 1);
        EXPECT_NEAR(nativeInk.right, webInk.right, 1);
        EXPECT_NEAR(nativeInk.top, webInk.top, 1);
        EXPECT_NEAR(nativeInk.bottom, webInk.bottom, 1);
        // The sum of alpha may differ by a tenth: with a native sum of 10000, a web sum of 9500
        // passes and one of 8500 fails.
        EXPECT_NEAR(static_cast<double>(webInk.coverage) / static_cast<double>(nativeInk.coverage), 1.0, 0.1);
    }
}

TEST(TextRasterizer, AFileThatIsNoFontRendersNothingInEitherBuild)
{
    engine::Runtime runtime;
    std::u32string const characters = U"text";
    // A missing file, then paths that name a text file and a folder on common Linux systems. Where
    // those two are absent they are missing files as well, and the result must still be false.
    for (char const* path : { "/nonexistent/font.ttf", "/etc/hostname", "/usr/share/fonts/truetype/dejavu" }) {
        EXPECT_FALSE(text::freetypeBackend::renderLines(path, splitLines(characters), 12)) << path;
        EXPECT_FALSE(text::stbTruetypeBackend::renderLines(path, splitLines(characters), 12)) << path;
    }
}
