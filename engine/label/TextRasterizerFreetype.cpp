/*
 * Draws lines of text with FreeType as 8-bit coverage and measures them in whole pixels. A call
 * takes the cached face for the font file, sets its size, reads the line metrics and then walks a
 * pen along each line. The face is shared between calls and holds its current size, so the size
 * must be set before metrics are read or glyphs loaded.
 */
#include "engine/label/TextRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>

namespace engine::text::freetypeBackend {

namespace {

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
        // Faces go before the library, because closing the library frees its remaining faces and a
        // later FT_Done_Face would free them twice.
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
        // Without a library every lookup gives a null face, so renderLines returns nullopt.
        if (FT_Init_FreeType(&m_library) != 0)
            m_library = nullptr;
    }

    FT_Library m_library { nullptr };
    std::map<std::string, FT_Face> m_faces;
};

// FreeType counts in 1/64 pixel: 64 gives 1 and 65 gives 2.
int ceilPixels(FT_Pos value)
{
    return static_cast<int>((value + 63) >> 6);
}

RenderedLine renderLine(FT_Face face, std::u32string_view text)
{
    RenderedLine line;
    // Kept in 1/64 pixel and rounded only for placing, so rounding errors do not add up along the
    // line.
    FT_Pos pen = 0;
    FT_UInt previous = 0;
    int right = 0;
    bool kerning = FT_HAS_KERNING(face);
    for (char32_t codePoint : text) {
        FT_UInt index = FT_Get_Char_Index(face, codePoint);
        // Index 0 means the face lacks the character. Skipping leaves both the pen and the
        // previous glyph as they were.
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
        // A space has no bitmap and adds no ink, but its advance below still counts.
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.pitch > 0 && bitmap.width > 0 && bitmap.rows > 0) {
            PlacedGlyph glyph;
            glyph.left = penPixels + slot->bitmap_left;
            glyph.top = slot->bitmap_top;
            glyph.width = static_cast<int>(bitmap.width);
            glyph.rows = static_cast<int>(bitmap.rows);
            glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
            // Copied row by row because the pitch may exceed the width through padding. The copy
            // is needed since the next load reuses the slot.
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

}

std::optional<RenderedText> renderLines(std::string const& fontFile, std::vector<std::u32string_view> const& lines, int pixelSize)
{
    FT_Face face = FontLibrary::shared().face(fontFile);
    if (!face || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        return std::nullopt;
    FT_Size_Metrics const& metrics = face->size->metrics;
    RenderedText text;
    text.ascent = ceilPixels(metrics.ascender);
    // The descender is negative below the baseline, hence the sign. An ascender of 14.5, a
    // descender of -3.25 and a height of 17 pixels give max(17, 15 + 4) = 19, so full-height lines
    // do not overlap.
    text.lineHeight = std::max(ceilPixels(metrics.height), text.ascent + ceilPixels(-metrics.descender));
    for (std::u32string_view line : lines)
        text.lines.push_back(renderLine(face, line));
    return text;
}

}
