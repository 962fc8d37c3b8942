#pragma once

#include "Canvas.h"

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace atlas {

using assetgen::Canvas;
using assetgen::kClear;
using assetgen::rgb;
using assetgen::Rgba;

// Maps the characters of an ASCII-art row to colours; characters it does not list stay untouched.
using ArtKey = std::initializer_list<std::pair<char, Rgba>>;

enum class Flip { No, Yes };

struct AtlasRegion;

// Draws into a canvas relative to an origin, so every picture is drawn in its own coordinates.
// Rectangles are (x, y, width, height) with y growing downwards, like the atlas.
class Painter {
public:
    Painter(Canvas& canvas, int originX, int originY);
    // A painter whose origin is the top left corner of a named region of the main atlas.
    Painter(Canvas& canvas, AtlasRegion const& region);

    // A painter whose origin is moved by (dx, dy) from this one, with the same bounds.
    Painter at(int dx, int dy) const
    {
        Painter moved = *this;
        moved.m_x += dx;
        moved.m_y += dy;
        return moved;
    }
    // The same painter, writing only inside (0, 0, w, h) of its coordinates, so a picture whose
    // shapes hang over its edges leaves its neighbours in the atlas alone.
    Painter within(int w, int h) const
    {
        Painter bounded = *this;
        bounded.m_left = m_x;
        bounded.m_top = m_y;
        bounded.m_right = m_x + w;
        bounded.m_bottom = m_y + h;
        return bounded;
    }

    void dot(int x, int y, Rgba colour);
    Rgba get(int x, int y) const;
    void fill(int x, int y, int w, int h, Rgba colour);
    void frame(int x, int y, int w, int h, Rgba colour);
    void hline(int x, int y, int w, Rgba colour) { fill(x, y, w, 1, colour); }
    void vline(int x, int y, int h, Rgba colour) { fill(x, y, 1, h, colour); }
    void line(int x0, int y0, int x1, int y1, Rgba colour);
    // Fills the ellipse inscribed in the box.
    void ellipse(int x, int y, int w, int h, Rgba colour);
    void ellipseFrame(int x, int y, int w, int h, Rgba colour);
    // A checkerboard of two colours, the classic pixel-art half tone.
    void checker(int x, int y, int w, int h, Rgba even, Rgba odd);
    // A top-to-bottom blend from one colour to another in ordered-dither steps of whole colours.
    void gradient(int x, int y, int w, int h, Rgba top, Rgba bottom);
    // A bevelled panel: face, light top-left edge, dark bottom-right edge.
    void bevel(int x, int y, int w, int h, Rgba face, Rgba light, Rgba dark);
    // Rows of characters, each mapped through the key; unlisted characters leave pixels alone.
    void art(int x, int y, std::initializer_list<std::string_view> rows, ArtKey key, Flip flip = Flip::No);
    // Copies pixels from another place of the same canvas (both in this painter's coordinates).
    void copy(int sx, int sy, int w, int h, int dx, int dy, Flip flip = Flip::No);
    void recolour(int x, int y, int w, int h, Rgba from, Rgba to);

    // Words in the 8 px pixel font (Latin and Japanese); y is the top of the 8 px line.
    // Returns the advance width in pixels.
    int text(int x, int y, std::string_view utf8, Rgba colour);
    void textCentred(int centreX, int y, std::string_view utf8, Rgba colour);
    static int textWidth(std::string_view utf8);
    // The rows of the 8 px line that the words' ink covers: [first, second); (0, 0) for no ink.
    static std::pair<int, int> textInkRows(std::string_view utf8);
    // The same font with every pixel doubled, for headings and button faces.
    int textLarge(int x, int y, std::string_view utf8, Rgba colour);
    void textLargeCentred(int centreX, int y, std::string_view utf8, Rgba colour);

    // Words and digits in the built-in 3 x 5 font, 4 pixels a character.
    int small(int x, int y, std::string_view ascii, Rgba colour);
    void smallCentred(int centreX, int y, std::string_view ascii, Rgba colour);
    static int smallWidth(std::string_view ascii);

private:
    int drawText(int x, int y, std::string_view utf8, Rgba colour, int size);

    Canvas& m_canvas;
    int m_x;
    int m_y;
    // Writes land only in [m_left, m_right) x [m_top, m_bottom) of the canvas.
    int m_left { INT_MIN };
    int m_top { INT_MIN };
    int m_right { INT_MAX };
    int m_bottom { INT_MAX };
};

}
