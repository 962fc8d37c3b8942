#pragma once

#include "engine/render/Image.h"

#include <cstdint>

namespace assetgen {

// One straight-alpha pixel.
struct Rgba {
    uint8_t r { 0 }, g { 0 }, b { 0 }, a { 255 };
    constexpr bool operator==(Rgba const&) const = default;
};

constexpr Rgba rgb(uint8_t r, uint8_t g, uint8_t b) { return { r, g, b, 255 }; }
inline constexpr Rgba kClear { 0, 0, 0, 0 };

struct PixelRect {
    int x { 0 }, y { 0 }, width { 0 }, height { 0 };
};

// Calls plot(x, y) for every pixel of the line from (x0, y0) to (x1, y1), both ends included, in
// the one stepping every line of the generated art is drawn with.
template<typename Plot>
void walkLine(int x0, int y0, int x1, int y1, Plot&& plot)
{
    int const dx = x1 > x0 ? x1 - x0 : x0 - x1;
    int const dy = -(y1 > y0 ? y1 - y0 : y0 - y1);
    int const stepX = x0 < x1 ? 1 : -1;
    int const stepY = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        plot(x0, y0);
        if (x0 == x1 && y0 == y1)
            return;
        int const twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y0 += stepY;
        }
    }
}

// Pixel-art drawing on an engine::Image (rows top to bottom). Every operation clips to the picture,
// so a shape that reaches past an edge is cut, never written out of bounds.
class Canvas {
public:
    Canvas(int width, int height, Rgba fill = { 0, 0, 0, 0 });
    explicit Canvas(engine::Image image);

    int width() const { return m_image.width; }
    int height() const { return m_image.height; }
    engine::Image const& image() const { return m_image; }
    engine::Image release() { return std::move(m_image); }

    Rgba at(int x, int y) const;
    void set(int x, int y, Rgba colour);
    void fill(PixelRect rect, Rgba colour);
    // A one-pixel border just inside the rectangle.
    void frame(PixelRect rect, Rgba colour);
    // A filled rectangle whose four corner pixels are left out, for soft pixel-art boxes.
    void roundedFill(PixelRect rect, Rgba colour);
    void line(int x0, int y0, int x1, int y1, Rgba colour);
    void disc(int centreX, int centreY, int radius, Rgba colour);
    // Two colours in a checkerboard, for dithered shading.
    void dither(PixelRect rect, Rgba even, Rgba odd);
    // Copies `source` with its top left at (x, y), each pixel becoming a scale x scale block;
    // transparent source pixels leave the canvas as it is.
    void blit(engine::Image const& source, int x, int y, int scale = 1);

private:
    engine::Image m_image;
};

// The picture enlarged by a whole factor, each pixel a square block.
engine::Image scaled(engine::Image const& image, int factor);
// The picture made smaller by a whole divisor, each block of divisor x divisor pixels averaged
// (weighted by their opacity, so transparent pixels lend no colour to an edge).
engine::Image shrunk(engine::Image const& image, int divisor);

}
