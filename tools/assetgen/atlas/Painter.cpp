#include "atlas/Painter.h"

#include "app/MainAtlasRegions.h"

#include "atlas/AtlasFont.h"
#include "engine/base/Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace atlas {

Painter::Painter(Canvas& canvas, int originX, int originY)
    : m_canvas(canvas)
    , m_x(originX)
    , m_y(originY)
{
}

Painter::Painter(Canvas& canvas, AtlasRegion const& region)
    : Painter(canvas, region.x, region.y)
{
}

void Painter::dot(int x, int y, Rgba colour)
{
    int cx = m_x + x;
    int cy = m_y + y;
    if (cx < m_left || cy < m_top || cx >= m_right || cy >= m_bottom)
        return;
    m_canvas.set(cx, cy, colour);
}

Rgba Painter::get(int x, int y) const { return m_canvas.at(m_x + x, m_y + y); }

void Painter::fill(int x, int y, int w, int h, Rgba colour)
{
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i)
            dot(x + i, y + j, colour);
    }
}

void Painter::frame(int x, int y, int w, int h, Rgba colour)
{
    if (w <= 0 || h <= 0)
        return;
    hline(x, y, w, colour);
    hline(x, y + h - 1, w, colour);
    vline(x, y, h, colour);
    vline(x + w - 1, y, h, colour);
}

void Painter::line(int x0, int y0, int x1, int y1, Rgba colour)
{
    assetgen::walkLine(x0, y0, x1, y1, [&](int x, int y) { dot(x, y, colour); });
}

namespace {

// Whether the centre of pixel (i, j) of a w x h box lies inside the inscribed ellipse.
bool insideEllipse(int i, int j, int w, int h)
{
    double const rx = w / 2.0;
    double const ry = h / 2.0;
    double const px = (i + 0.5 - rx) / rx;
    double const py = (j + 0.5 - ry) / ry;
    return px * px + py * py <= 1.0;
}

}

void Painter::ellipse(int x, int y, int w, int h, Rgba colour)
{
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            if (insideEllipse(i, j, w, h))
                dot(x + i, y + j, colour);
        }
    }
}

void Painter::ellipseFrame(int x, int y, int w, int h, Rgba colour)
{
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            if (!insideEllipse(i, j, w, h))
                continue;
            bool const edge = !insideEllipse(i - 1, j, w, h) || !insideEllipse(i + 1, j, w, h)
                || !insideEllipse(i, j - 1, w, h) || !insideEllipse(i, j + 1, w, h)
                || i == 0 || j == 0 || i == w - 1 || j == h - 1;
            if (edge)
                dot(x + i, y + j, colour);
        }
    }
}

void Painter::checker(int x, int y, int w, int h, Rgba even, Rgba odd)
{
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i)
            dot(x + i, y + j, ((i + j) & 1) == 0 ? even : odd);
    }
}

void Painter::gradient(int x, int y, int w, int h, Rgba top, Rgba bottom)
{
    static constexpr int bayer[4][4] = { { 0, 8, 2, 10 }, { 12, 4, 14, 6 }, { 3, 11, 1, 9 }, { 15, 7, 13, 5 } };
    for (int j = 0; j < h; ++j) {
        int const level = h <= 1 ? 0 : j * 16 / (h - 1);
        for (int i = 0; i < w; ++i) {
            bool const lower = level > bayer[j & 3][i & 3];
            dot(x + i, y + j, lower ? bottom : top);
        }
    }
}

void Painter::bevel(int x, int y, int w, int h, Rgba face, Rgba light, Rgba dark)
{
    fill(x, y, w, h, face);
    hline(x, y, w, light);
    vline(x, y, h, light);
    hline(x, y + h - 1, w, dark);
    vline(x + w - 1, y, h, dark);
}

void Painter::art(int x, int y, std::initializer_list<std::string_view> rows, ArtKey key, Flip flip)
{
    int j = 0;
    for (std::string_view row : rows) {
        int const width = static_cast<int>(row.size());
        for (int i = 0; i < width; ++i) {
            for (auto const& [symbol, colour] : key) {
                if (symbol == row[static_cast<size_t>(i)]) {
                    dot(flip == Flip::Yes ? x + width - 1 - i : x + i, y + j, colour);
                    break;
                }
            }
        }
        ++j;
    }
}

void Painter::copy(int sx, int sy, int w, int h, int dx, int dy, Flip flip)
{
    std::vector<Rgba> block;
    block.reserve(static_cast<size_t>(w) * h);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i)
            block.push_back(get(sx + i, sy + j));
    }
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            int const source = flip == Flip::Yes ? w - 1 - i : i;
            dot(dx + i, dy + j, block[static_cast<size_t>(j) * w + source]);
        }
    }
}

void Painter::recolour(int x, int y, int w, int h, Rgba from, Rgba to)
{
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            if (get(x + i, y + j) == from)
                dot(x + i, y + j, to);
        }
    }
}

int Painter::drawText(int x, int y, std::string_view utf8, Rgba colour, int size)
{
    int pen = 0;
    for (char32_t cp : engine::decodeUtf8(utf8)) {
        assetgen::Glyph const* glyph = atlasGlyph(cp);
        if (!glyph) {
            pen += kMissingGlyphAdvance;
            continue;
        }
        for (int j = 0; j < glyph->height; ++j) {
            for (int i = 0; i < glyph->width; ++i) {
                if (glyph->ink(i, j))
                    fill(x + size * (pen + glyph->left + i), y + size * (glyph->top + j), size, size, colour);
            }
        }
        pen += glyph->advance;
    }
    return size * pen;
}

int Painter::text(int x, int y, std::string_view utf8, Rgba colour) { return drawText(x, y, utf8, colour, 1); }

int Painter::textLarge(int x, int y, std::string_view utf8, Rgba colour) { return drawText(x, y, utf8, colour, 2); }

void Painter::textLargeCentred(int centreX, int y, std::string_view utf8, Rgba colour)
{
    textLarge(centreX - textWidth(utf8), y, utf8, colour);
}

int Painter::textWidth(std::string_view utf8)
{
    int pen = 0;
    for (char32_t cp : engine::decodeUtf8(utf8)) {
        assetgen::Glyph const* glyph = atlasGlyph(cp);
        pen += glyph ? glyph->advance : kMissingGlyphAdvance;
    }
    return pen;
}

std::pair<int, int> Painter::textInkRows(std::string_view utf8)
{
    int top = 0;
    int bottom = 0;
    bool any = false;
    for (char32_t cp : engine::decodeUtf8(utf8)) {
        assetgen::Glyph const* glyph = atlasGlyph(cp);
        if (!glyph || glyph->height == 0)
            continue;
        top = any ? std::min(top, glyph->top) : glyph->top;
        bottom = any ? std::max(bottom, glyph->top + glyph->height) : glyph->top + glyph->height;
        any = true;
    }
    return { top, bottom };
}

void Painter::textCentred(int centreX, int y, std::string_view utf8, Rgba colour)
{
    text(centreX - textWidth(utf8) / 2, y, utf8, colour);
}

int Painter::small(int x, int y, std::string_view ascii, Rgba colour)
{
    int pen = 0;
    for (char c : ascii) {
        auto const& rows = smallGlyph(c);
        for (int j = 0; j < 5; ++j) {
            for (int i = 0; i < 3; ++i) {
                if ((rows[static_cast<size_t>(j)] >> (2 - i)) & 1)
                    dot(x + pen + i, y + j, colour);
            }
        }
        pen += 4;
    }
    return pen;
}

int Painter::smallWidth(std::string_view ascii)
{
    return ascii.empty() ? 0 : static_cast<int>(ascii.size()) * 4 - 1;
}

void Painter::smallCentred(int centreX, int y, std::string_view ascii, Rgba colour)
{
    small(centreX - smallWidth(ascii) / 2, y, ascii, colour);
}

}
