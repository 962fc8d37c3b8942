/*
 * Renders a whole text into one texture and shows it as the sprite's picture. A new text repeats
 * the full path: points become pixels, the rasterizer returns lines of glyph coverage, compose
 * merges them into one image, and the sprite takes the resulting texture with its size back in
 * points. The rasterizer is reached through a single forwarding call, so the box and alignment
 * work here is the same whichever one draws.
 */
#include "engine/label/LabelTTF.h"

#include "engine/Backends.h"
#include "engine/base/Utf8.h"
#include "engine/label/TextRasterizer.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {

namespace {

// Also the fallback for names the table does not list.
constexpr std::string_view defaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct FontMapping {
    std::string_view name;
    std::string_view file;
};

// The system font names the game asks for and the installed faces that stand in for them.
constexpr FontMapping fontMappings[] = {
    { "Arial", defaultFontFile },
    { "Helvetica", defaultFontFile },
    { "Arial-BoldMT", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" },
    { "Helvetica-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" },
};

// Rounds to the nearest pixel: 10.3 points at scale 2 are 20.6, so 21. Zero, negative, infinite
// and NaN values give 0, which compose takes as a request to fit the text.
int toPixels(float points, float scale)
{
    float pixels = points * scale;
    return std::isfinite(pixels) && pixels > 0 ? static_cast<int>(std::lround(pixels)) : 0;
}

}

std::optional<text::RenderedText> text::renderLines(std::string const& fontFile, std::vector<std::u32string_view> const& lines,
    int pixelSize)
{
    return backend::renderLines(fontFile, lines, pixelSize);
}

Image text::compose(RenderedText const& rendered, int boxWidth, int boxHeight, TextAlignment hAlignment,
    VerticalTextAlignment vAlignment)
{
    int const ascent = rendered.ascent;
    int const lineHeight = rendered.lineHeight;
    std::vector<RenderedLine> const& lines = rendered.lines;
    int blockWidth = 0;
    for (RenderedLine const& line : lines)
        blockWidth = std::max(blockWidth, line.width);
    int blockHeight = static_cast<int>(lines.size()) * lineHeight;

    Image image;
    image.width = boxWidth > 0 ? boxWidth : blockWidth;
    image.height = boxHeight > 0 ? boxHeight : blockHeight;
    if (image.empty())
        return {};
    // The cast makes the whole product size_t, so a large image does not overflow int. Zero alpha
    // leaves the image transparent until ink is written.
    image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    // The colour is white even where alpha stays 0, so a filtered sample at a glyph's edge does
    // not darken.
    for (size_t pixel = 0; pixel < image.pixels.size(); pixel += 4)
        std::fill_n(image.pixels.begin() + static_cast<ptrdiff_t>(pixel), 3, uint8_t { 255 });

    // The room is negative when the text is taller than the box. A block of 50 centred in 30
    // starts at -10, losing 10 rows at the top and 10 at the bottom.
    int blockTop = alignedOffset(vAlignment, image.height - blockHeight);
    for (size_t index = 0; index < lines.size(); ++index) {
        RenderedLine const& line = lines[index];
        int lineLeft = alignedOffset(hAlignment, image.width - line.width);
        // With blockTop 0, line height 20 and ascent 15, the second line's baseline is row 35, and
        // a glyph whose top is 12 starts at row 23.
        int baseline = blockTop + static_cast<int>(index) * lineHeight + ascent;
        for (PlacedGlyph const& glyph : line.glyphs) {
            for (int row = 0; row < glyph.rows; ++row) {
                int y = baseline - glyph.top + row;
                // Ink outside the box is dropped here and below, which also keeps the pixel access
                // in bounds.
                if (y < 0 || y >= image.height)
                    continue;
                for (int column = 0; column < glyph.width; ++column) {
                    int x = lineLeft + glyph.left + column;
                    if (x < 0 || x >= image.width)
                        continue;
                    uint8_t& alpha = image.pixel(x, y)[3];
                    // Neighbouring glyphs may overlap. Taking the larger coverage keeps the empty
                    // corners of one from erasing the ink of the other.
                    alpha = std::max(alpha, glyph.coverage[static_cast<size_t>(row) * glyph.width + column]);
                }
            }
        }
    }
    return image;
}

LabelTTF* LabelTTF::create(std::string const& text, std::string const& fontName, float fontSize)
{
    return create(text, fontName, fontSize, Size(), TextAlignment::Left, VerticalTextAlignment::Top);
}

LabelTTF* LabelTTF::create(std::string const& text, std::string const& fontName, float fontSize, Size const& dimensions,
    TextAlignment hAlignment, VerticalTextAlignment vAlignment)
{
    return createAutoreleased<LabelTTF>(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
}

bool LabelTTF::init(std::string const& text, std::string const& fontName, float fontSize, Size const& dimensions,
    TextAlignment hAlignment, VerticalTextAlignment vAlignment)
{
    m_text = text;
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    updateTexture();
    // A font that cannot be opened does not fail the label; updateTexture handles that case.
    return true;
}

void LabelTTF::setString(std::string const& text)
{
    m_text = text;
    updateTexture();
}

std::string LabelTTF::fontFileForName(std::string const& fontName)
{
    // The match is exact and case-sensitive, so "arial" falls through to the default face.
    for (FontMapping const& mapping : fontMappings)
        if (mapping.name == fontName)
            return std::string(mapping.file);
    return std::string(defaultFontFile);
}

void LabelTTF::updateTexture()
{
    float scale = Director::shared().getContentScaleFactor();
    int boxWidth = toPixels(m_dimensions.width, scale);
    int boxHeight = toPixels(m_dimensions.height, scale);
    // A tiny or invalid font size would round to 0, which the stb_truetype renderer refuses.
    int pixelSize = std::max(1, toPixels(m_fontSize, scale));
    // Must stay a named variable, because the lines passed to the renderer are views into it.
    std::u32string const characters = decodeUtf8(m_text);
    // Without its font the label keeps its box but shows no ink, as an empty text would.
    Image image;
    if (auto rendered = text::renderLines(fontFileForName(m_fontName), splitLines(characters), pixelSize))
        image = text::compose(*rendered, boxWidth, boxHeight, m_hAlignment, m_vAlignment);
    Texture* texture = Texture::createWithImage(std::move(image));
    setTexture(texture);
    // Without a texture the label takes the requested box, rounded to whole pixels: 21 pixels at
    // scale 2 are 10.5 points. A dimension left at 0 stays 0.
    Size size = texture ? texture->getContentSize(scale) : Size(static_cast<float>(boxWidth), static_cast<float>(boxHeight)) * (1 / scale);
    setTextureRect(Rect(Vec2(), size));
}

}
