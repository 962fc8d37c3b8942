#include "engine/label/LabelTTF.h"

#include "engine/base/Utf8.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

namespace engine {

namespace {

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

// The FreeType library and its opened faces, kept for the whole process and closed at its end.
class FontLibrary {
public:
    static FontLibrary& shared()
    {
        static FontLibrary library;
        return library;
    }

    ~FontLibrary()
    {
        for (auto& [path, face] : m_faces)
            if (face)
                FT_Done_Face(face);
        if (m_library)
            FT_Done_FreeType(m_library);
    }

    // Null when the file cannot be opened as a scalable font; the failure is remembered too.
    FT_Face face(std::string const& path)
    {
        auto found = m_faces.find(path);
        if (found != m_faces.end())
            return found->second;
        FT_Face face = nullptr;
        if (!m_library || FT_New_Face(m_library, path.c_str(), 0, &face) != 0)
            face = nullptr;
        m_faces[path] = face;
        return face;
    }

private:
    FontLibrary()
    {
        if (FT_Init_FreeType(&m_library) != 0)
            m_library = nullptr;
    }

    FT_Library m_library { nullptr };
    std::map<std::string, FT_Face> m_faces;
};

int ceilPixels(FT_Pos value)
{
    return static_cast<int>((value + 63) >> 6);
}

// A rendered glyph: coverage rows and where they sit relative to the pen on the baseline (y up).
struct PlacedGlyph {
    int left { 0 };
    int top { 0 };
    int width { 0 };
    int rows { 0 };
    std::vector<uint8_t> coverage;
};

struct RenderedLine {
    std::vector<PlacedGlyph> glyphs;
    int width { 0 };
};

RenderedLine renderLine(FT_Face face, std::u32string_view text)
{
    RenderedLine line;
    FT_Pos pen = 0;
    FT_UInt previous = 0;
    int right = 0;
    bool kerning = FT_HAS_KERNING(face);
    for (char32_t codePoint : text) {
        FT_UInt index = FT_Get_Char_Index(face, codePoint);
        // Like the bitmap labels, a character the face lacks takes no room rather than showing a box.
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
            continue;
        if (kerning && previous) {
            FT_Vector delta {};
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &delta) == 0)
                pen += delta.x;
        }
        FT_GlyphSlot slot = face->glyph;
        FT_Bitmap const& bitmap = slot->bitmap;
        int penPixels = static_cast<int>(std::lround(pen / 64.0));
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.pitch > 0 && bitmap.width > 0 && bitmap.rows > 0) {
            PlacedGlyph glyph;
            glyph.left = penPixels + slot->bitmap_left;
            glyph.top = slot->bitmap_top;
            glyph.width = static_cast<int>(bitmap.width);
            glyph.rows = static_cast<int>(bitmap.rows);
            glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
            for (int row = 0; row < glyph.rows; ++row)
                std::copy_n(bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch, glyph.width, glyph.coverage.begin() + static_cast<ptrdiff_t>(row) * glyph.width);
            right = std::max(right, glyph.left + glyph.width);
            line.glyphs.push_back(std::move(glyph));
        }
        pen += slot->advance.x;
        previous = index;
    }
    line.width = std::max({ static_cast<int>(std::lround(pen / 64.0)), right, 0 });
    return line;
}

// White pixels whose alpha is the glyph coverage, lines aligned inside `box` (0 fits the text).
Image renderText(FT_Face face, std::u32string const& text, int pixelSize, int boxWidth, int boxHeight, TextAlignment hAlignment,
    VerticalTextAlignment vAlignment)
{
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        return {};
    FT_Size_Metrics const& metrics = face->size->metrics;
    int ascent = ceilPixels(metrics.ascender);
    int lineHeight = std::max(ceilPixels(metrics.height), ascent + ceilPixels(-metrics.descender));

    std::vector<RenderedLine> lines;
    for (std::u32string_view line : splitLines(text))
        lines.push_back(renderLine(face, line));
    int blockWidth = 0;
    for (RenderedLine const& line : lines)
        blockWidth = std::max(blockWidth, line.width);
    int blockHeight = static_cast<int>(lines.size()) * lineHeight;

    Image image;
    image.width = boxWidth > 0 ? boxWidth : blockWidth;
    image.height = boxHeight > 0 ? boxHeight : blockHeight;
    if (image.empty())
        return {};
    image.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    for (size_t pixel = 0; pixel < image.pixels.size(); pixel += 4)
        std::fill_n(image.pixels.begin() + static_cast<ptrdiff_t>(pixel), 3, uint8_t { 255 });

    int blockTop = alignedOffset(vAlignment, image.height - blockHeight);
    for (size_t index = 0; index < lines.size(); ++index) {
        RenderedLine const& line = lines[index];
        int lineLeft = alignedOffset(hAlignment, image.width - line.width);
        int baseline = blockTop + static_cast<int>(index) * lineHeight + ascent;
        for (PlacedGlyph const& glyph : line.glyphs) {
            for (int row = 0; row < glyph.rows; ++row) {
                int y = baseline - glyph.top + row;
                if (y < 0 || y >= image.height)
                    continue;
                for (int column = 0; column < glyph.width; ++column) {
                    int x = lineLeft + glyph.left + column;
                    if (x < 0 || x >= image.width)
                        continue;
                    uint8_t& alpha = image.pixel(x, y)[3];
                    alpha = std::max(alpha, glyph.coverage[static_cast<size_t>(row) * glyph.width + column]);
                }
            }
        }
    }
    return image;
}

int toPixels(float points, float scale)
{
    float pixels = points * scale;
    return std::isfinite(pixels) && pixels > 0 ? static_cast<int>(std::lround(pixels)) : 0;
}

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
    return true;
}

void LabelTTF::setString(std::string const& text)
{
    m_text = text;
    updateTexture();
}

std::string LabelTTF::fontFileForName(std::string const& fontName)
{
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
    Image image;
    // Without its font the label keeps its box but shows no ink, as an empty text would.
    if (FT_Face face = FontLibrary::shared().face(fontFileForName(m_fontName)); face) {
        int pixelSize = std::max(1, toPixels(m_fontSize, scale));
        image = renderText(face, decodeUtf8(m_text), pixelSize, boxWidth, boxHeight, m_hAlignment, m_vAlignment);
    }
    Texture* texture = Texture::createWithImage(std::move(image));
    setTexture(texture);
    Size size = texture ? texture->getContentSize() : Size(static_cast<float>(boxWidth), static_cast<float>(boxHeight)) * (1 / scale);
    setTextureRect(Rect(Vec2(), size));
}

}
