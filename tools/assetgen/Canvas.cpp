/*
 * Paints pictures in memory as rows of four-byte pixels: red, green, blue, alpha. The drawing
 * methods end in set(), which replaces the old pixel without blending and drops points outside the
 * picture, so shapes may hang over the edge. The free functions at the end enlarge or shrink an
 * image by painting into a temporary Canvas and handing out its picture with release().
 */
#include "Canvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace assetgen {

Canvas::Canvas(int width, int height, Rgba fill)
{
    m_image.width = width;
    m_image.height = height;
    m_image.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < m_image.pixels.size(); i += 4) {
        m_image.pixels[i] = fill.r;
        m_image.pixels[i + 1] = fill.g;
        m_image.pixels[i + 2] = fill.b;
        m_image.pixels[i + 3] = fill.a;
    }
}

Canvas::Canvas(engine::Image image)
    : m_image(std::move(image))
{
}

Rgba Canvas::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return { 0, 0, 0, 0 };
    uint8_t const* p = m_image.pixel(x, y);
    return { p[0], p[1], p[2], p[3] };
}

void Canvas::set(int x, int y, Rgba colour)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    uint8_t* p = m_image.pixel(x, y);
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

void Canvas::fill(PixelRect rect, Rgba colour)
{
    int x0 = std::max(rect.x, 0), x1 = std::min(rect.x + rect.width, width());
    int y0 = std::max(rect.y, 0), y1 = std::min(rect.y + rect.height, height());
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            set(x, y, colour);
    }
}

void Canvas::frame(PixelRect rect, Rgba colour)
{
    fill({ rect.x, rect.y, rect.width, 1 }, colour);
    fill({ rect.x, rect.y + rect.height - 1, rect.width, 1 }, colour);
    fill({ rect.x, rect.y, 1, rect.height }, colour);
    fill({ rect.x + rect.width - 1, rect.y, 1, rect.height }, colour);
}

// Leaves out just the four corner pixels: the middle columns run the full height, the two outer
// ones lose a pixel at each end.
void Canvas::roundedFill(PixelRect rect, Rgba colour)
{
    fill({ rect.x + 1, rect.y, rect.width - 2, rect.height }, colour);
    fill({ rect.x, rect.y + 1, 1, rect.height - 2 }, colour);
    fill({ rect.x + rect.width - 1, rect.y + 1, 1, rect.height - 2 }, colour);
}

void Canvas::line(int x0, int y0, int x1, int y1, Rgba colour)
{
    walkLine(x0, y0, x1, y1, [&](int x, int y) { set(x, y, colour); });
}

// The added radius rounds out the shape. With radius 2 the limit is 6, so (2, 1) with 5 is drawn
// and (2, 2) with 8 is not; a limit of 4 would lose (2, 1).
void Canvas::disc(int centreX, int centreY, int radius, Rgba colour)
{
    for (int y = -radius; y <= radius; ++y) {
        for (int x = -radius; x <= radius; ++x) {
            if (x * x + y * y <= radius * radius + radius)
                set(centreX + x, centreY + y, colour);
        }
    }
}

// The pattern follows canvas coordinates and not the rect's corner, so neighbouring rects join
// without a seam.
void Canvas::dither(PixelRect rect, Rgba even, Rgba odd)
{
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x)
            set(x, y, ((x + y) & 1) ? odd : even);
    }
}

void Canvas::blit(engine::Image const& source, int x, int y, int scale)
{
    for (int sy = 0; sy < source.height; ++sy) {
        for (int sx = 0; sx < source.width; ++sx) {
            uint8_t const* p = source.pixel(sx, sy);
            // Fully transparent pixels keep what is below them; partly transparent ones overwrite
            // it, alpha included.
            if (p[3] == 0)
                continue;
            fill({ x + sx * scale, y + sy * scale, scale, scale }, { p[0], p[1], p[2], p[3] });
        }
    }
}

engine::Image scaled(engine::Image const& image, int factor)
{
    Canvas out(image.width * factor, image.height * factor);
    out.blit(image, 0, 0, factor);
    return out.release();
}

// Averages blocks of divisor by divisor pixels, weighting colour by alpha so that clear pixels do
// not tint the edges. With divisor 2, one opaque pixel of red 255 and three clear ones give red
// 65025 / 255 = 255 and alpha (255 + 2) / 4 = 64. Leftover rows and columns are dropped, and
// divisor must not be 0.
engine::Image shrunk(engine::Image const& image, int divisor)
{
    Canvas source(image);
    Canvas out(image.width / divisor, image.height / divisor);
    int const area = divisor * divisor;
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            int red = 0, green = 0, blue = 0, alpha = 0;
            for (int dy = 0; dy < divisor; ++dy) {
                for (int dx = 0; dx < divisor; ++dx) {
                    Rgba pixel = source.at(x * divisor + dx, y * divisor + dy);
                    red += pixel.r * pixel.a;
                    green += pixel.g * pixel.a;
                    blue += pixel.b * pixel.a;
                    alpha += pixel.a;
                }
            }
            // A wholly clear block keeps the new canvas's fill; going on would divide by zero in
            // channel().
            if (alpha == 0)
                continue;
            auto channel = [&](int sum) { return uint8_t((sum + alpha / 2) / alpha); };
            out.set(x, y, { channel(red), channel(green), channel(blue), uint8_t((alpha + area / 2) / area) });
        }
    }
    return out.release();
}

}
