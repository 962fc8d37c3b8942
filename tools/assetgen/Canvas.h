#pragma once

#include "engine/render/Image.h"

#include <cstdint>

namespace assetgen {

struct Rgba {
    uint8_t r { 0 }, g { 0 }, b { 0 }, a { 255 };
    bool operator==(Rgba const&) const = default;
};

struct PixelRect {
    int x { 0 }, y { 0 }, width { 0 }, height { 0 };
};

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
