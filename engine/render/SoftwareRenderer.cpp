#include "render/SoftwareRenderer.h"

#include "render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace engine {

namespace {

constexpr int kFractionBits = 32;
constexpr double kFixedOne = 4294967296.0;
constexpr int64_t kHalfTexel = int64_t(1) << (kFractionBits - 1);
// Larger framebuffers are refused: no screen needs them, and the fixed-point stepping stays in range.
constexpr int kMaxFrameSide = 8192;
// Texture positions and steps beyond these would leave the 32.32 range within one frame; a quad
// that needs them is squeezed far below a pixel per texel and is not drawn.
constexpr double kMaxTexturePosition = 1 << 30;
constexpr double kMaxTextureStep = 1 << 16;
// Corners closer than this (in pixels) to a parallelogram are taken as one.
constexpr double kParallelogramTolerance = 1.0 / 1024;

// x / 255 rounded to the nearest integer, exact for 0 <= x <= 65535.
inline uint32_t div255(uint32_t x)
{
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// The first pixel whose centre lies at or after `edge`, kept within [low, high] (NaN gives low).
// Spans run from the index of their left edge up to, not including, the index of their right edge,
// which is the tie rule: a centre on a left or top edge is inside, on a right or bottom edge outside.
int centreIndex(double edge, int low, int high)
{
    double index = std::ceil(edge - 0.5);
    if (!(index > low))
        return low;
    if (index >= high)
        return high;
    return static_cast<int>(index);
}

inline void blendPixel(uint8_t* destination, uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    if (a == 255) {
        destination[0] = static_cast<uint8_t>(r);
        destination[1] = static_cast<uint8_t>(g);
        destination[2] = static_cast<uint8_t>(b);
        destination[3] = 255;
        return;
    }
    uint32_t inverse = 255 - a;
    destination[0] = static_cast<uint8_t>(div255(r * a + destination[0] * inverse));
    destination[1] = static_cast<uint8_t>(div255(g * a + destination[1] * inverse));
    destination[2] = static_cast<uint8_t>(div255(b * a + destination[2] * inverse));
    destination[3] = static_cast<uint8_t>(a + div255(destination[3] * inverse));
}

int64_t toFixed(double value)
{
    return std::llround(value * kFixedOne);
}

int texelIndex(int64_t fixed, int size)
{
    return static_cast<int>(std::clamp<int64_t>(fixed >> kFractionBits, 0, size - 1));
}

}

// Texture pixels at pixel centres: (u, v) at the centre of pixel (baseX, baseY), plus steps per
// pixel to the right and per row down, all in 32.32 fixed point.
struct SoftwareRenderer::TextureMap {
    int baseX { 0 };
    int baseY { 0 };
    int64_t u { 0 };
    int64_t v { 0 };
    int64_t dudx { 0 };
    int64_t dvdx { 0 };
    int64_t dudy { 0 };
    int64_t dvdy { 0 };

    int64_t uAt(int x, int y) const { return u + (x - baseX) * dudx + (y - baseY) * dudy; }
    int64_t vAt(int x, int y) const { return v + (x - baseX) * dvdx + (y - baseY) * dvdy; }

    // The affine map that sends pixel points a, b, c to texture points ta, tb, tc; none when the
    // triangle has no area or the map would leave the fixed-point range.
    static std::optional<TextureMap> make(Point a, Point b, Point c, Vec2 ta, Vec2 tb, Vec2 tc, int baseX, int baseY)
    {
        double e1x = b.x - a.x, e1y = b.y - a.y;
        double e2x = c.x - a.x, e2y = c.y - a.y;
        double determinant = e1x * e2y - e1y * e2x;
        if (determinant == 0 || !std::isfinite(determinant))
            return std::nullopt;
        // Barycentric steps: how far along b - a (s) and c - a (t) one pixel right or down moves.
        double sx = e2y / determinant, sy = -e2x / determinant;
        double tx = -e1y / determinant, ty = e1x / determinant;
        double du1 = double(tb.x) - ta.x, du2 = double(tc.x) - ta.x;
        double dv1 = double(tb.y) - ta.y, dv2 = double(tc.y) - ta.y;
        double dudx = du1 * sx + du2 * tx, dudy = du1 * sy + du2 * ty;
        double dvdx = dv1 * sx + dv2 * tx, dvdy = dv1 * sy + dv2 * ty;
        double cx = baseX + 0.5 - a.x, cy = baseY + 0.5 - a.y;
        double u = ta.x + dudx * cx + dudy * cy;
        double v = ta.y + dvdx * cx + dvdy * cy;
        for (double step : { dudx, dudy, dvdx, dvdy })
            if (!(std::abs(step) < kMaxTextureStep))
                return std::nullopt;
        if (!(std::abs(u) < kMaxTexturePosition) || !(std::abs(v) < kMaxTexturePosition))
            return std::nullopt;
        TextureMap map;
        map.baseX = baseX;
        map.baseY = baseY;
        map.u = toFixed(u);
        map.v = toFixed(v);
        map.dudx = toFixed(dudx);
        map.dvdx = toFixed(dvdx);
        map.dudy = toFixed(dudy);
        map.dvdy = toFixed(dvdy);
        return map;
    }
};

// What a quad puts on its pixels: a texture with tint and opacity, or one solid colour.
struct SoftwareRenderer::Source {
    Image const* image { nullptr };
    Sampling sampling { Sampling::Nearest };
    uint32_t tint[3] { 255, 255, 255 };
    uint32_t opacity { 255 };
    // Tint white and full opacity: texels go through unchanged.
    bool plain { true };
    uint8_t solid[4] { 0, 0, 0, 0 };
};

namespace {

// Shades `count` pixels from `destination` on, taking one texel per pixel from `fetch`.
template<bool Plain, typename Fetch>
void shadeSpan(uint8_t* destination, int count, uint32_t const* tint, uint32_t opacity, Fetch fetch)
{
    for (int index = 0; index < count; ++index, destination += 4) {
        uint8_t texel[4];
        fetch(texel);
        uint32_t a = texel[3];
        if constexpr (!Plain)
            a = div255(a * opacity);
        if (a == 0)
            continue;
        uint32_t r = texel[0], g = texel[1], b = texel[2];
        if constexpr (!Plain) {
            r = div255(r * tint[0]);
            g = div255(g * tint[1]);
            b = div255(b * tint[2]);
        }
        blendPixel(destination, r, g, b, a);
    }
}

template<typename Fetch>
void shadeSpan(uint8_t* destination, int count, bool plain, uint32_t const* tint, uint32_t opacity, Fetch fetch)
{
    if (plain)
        shadeSpan<true>(destination, count, tint, opacity, fetch);
    else
        shadeSpan<false>(destination, count, tint, opacity, fetch);
}

void solidSpan(uint8_t* destination, int count, uint8_t const* colour)
{
    uint32_t a = colour[3];
    if (a == 0)
        return;
    if (a == 255) {
        for (int index = 0; index < count; ++index, destination += 4)
            std::memcpy(destination, colour, 4);
        return;
    }
    for (int index = 0; index < count; ++index, destination += 4)
        blendPixel(destination, colour[0], colour[1], colour[2], a);
}

// Bilinear filtering of straight-alpha texels: colours are weighted by alpha as well as by
// coverage, so a transparent neighbour adds no colour of its own.
void bilinearTexel(Image const& image, int64_t u, int64_t v, uint8_t* texel)
{
    int64_t us = u - kHalfTexel;
    int64_t vs = v - kHalfTexel;
    uint32_t fx = static_cast<uint32_t>((us >> (kFractionBits - 8)) & 255);
    uint32_t fy = static_cast<uint32_t>((vs >> (kFractionBits - 8)) & 255);
    int x0 = texelIndex(us, image.width);
    int x1 = texelIndex(us + (int64_t(1) << kFractionBits), image.width);
    int y0 = texelIndex(vs, image.height);
    int y1 = texelIndex(vs + (int64_t(1) << kFractionBits), image.height);
    uint8_t const* corners[4] = { image.pixel(x0, y0), image.pixel(x1, y0), image.pixel(x0, y1), image.pixel(x1, y1) };
    uint32_t weights[4] = { (256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy };
    uint64_t alpha = 0;
    uint64_t colour[3] = { 0, 0, 0 };
    for (int corner = 0; corner < 4; ++corner) {
        uint64_t weight = uint64_t(weights[corner]) * corners[corner][3];
        alpha += weight;
        for (int channel = 0; channel < 3; ++channel)
            colour[channel] += weight * corners[corner][channel];
    }
    texel[3] = static_cast<uint8_t>((alpha + 32768) >> 16);
    for (int channel = 0; channel < 3; ++channel)
        texel[channel] = alpha == 0 ? 0 : static_cast<uint8_t>((colour[channel] + alpha / 2) / alpha);
}

}

void SoftwareRenderer::beginFrame(FrameSetup const& setup)
{
    m_scale = setup.contentScale > 0 && std::isfinite(setup.contentScale) ? setup.contentScale : 1.0;
    m_designHeight = setup.designSize.height;
    auto side = [&](float points) {
        double pixels = std::round(double(points) * m_scale);
        return pixels > 0 && pixels <= kMaxFrameSide ? static_cast<int>(pixels) : 0;
    };
    int width = side(setup.designSize.width);
    int height = side(setup.designSize.height);
    if (width == 0 || height == 0)
        width = height = 0;
    if (width != m_frame.width || height != m_frame.height) {
        m_frame.width = width;
        m_frame.height = height;
        m_frame.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    }
    uint8_t clear[4] = { setup.clearColor.r, setup.clearColor.g, setup.clearColor.b, setup.clearColor.a };
    uint8_t* pixel = m_frame.pixels.data();
    for (size_t index = 0, count = m_frame.pixels.size() / 4; index < count; ++index, pixel += 4)
        std::memcpy(pixel, clear, 4);
    m_clip = fullFrame();
    m_counters = {};
}

void SoftwareRenderer::endFrame() { }

bool SoftwareRenderer::saveScreenshot(std::string const& path) const
{
    return savePng(path, m_frame);
}

SoftwareRenderer::Point SoftwareRenderer::toPixels(Vec2 const& world) const
{
    return { world.x * m_scale, (m_designHeight - world.y) * m_scale };
}

void SoftwareRenderer::enableScissor(Rect const& worldRect)
{
    Point a = toPixels(worldRect.origin);
    Point b = toPixels({ worldRect.getMaxX(), worldRect.getMaxY() });
    // The same centre rule as quads, so a scissor and a quad of one rectangle hold the same pixels.
    m_clip.left = centreIndex(std::min(a.x, b.x), 0, m_frame.width);
    m_clip.right = centreIndex(std::max(a.x, b.x), 0, m_frame.width);
    m_clip.top = centreIndex(std::min(a.y, b.y), 0, m_frame.height);
    m_clip.bottom = centreIndex(std::max(a.y, b.y), 0, m_frame.height);
}

void SoftwareRenderer::disableScissor()
{
    m_clip = fullFrame();
}

void SoftwareRenderer::drawQuad(QuadCommand const& quad)
{
    Point corners[4];
    bool finite = true;
    for (int index = 0; index < 4; ++index) {
        corners[index] = toPixels(quad.positions[index]);
        finite = finite && std::isfinite(corners[index].x) && std::isfinite(corners[index].y);
    }
    if (m_frame.empty() || m_clip.empty() || !finite) {
        ++m_counters.skippedQuads;
        return;
    }

    double minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (Point const& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    PixelRect bounds {
        centreIndex(minX, m_clip.left, m_clip.right),
        centreIndex(minY, m_clip.top, m_clip.bottom),
        centreIndex(maxX, m_clip.left, m_clip.right),
        centreIndex(maxY, m_clip.top, m_clip.bottom),
    };
    Image const* image = quad.texture ? &quad.texture->image() : nullptr;
    if (bounds.empty() || (image && image->empty()) || (!image && quad.color.a == 0)) {
        ++m_counters.skippedQuads;
        return;
    }

    Source source;
    if (image) {
        source.image = image;
        source.sampling = quad.texture->sampling();
        source.tint[0] = quad.color.r;
        source.tint[1] = quad.color.g;
        source.tint[2] = quad.color.b;
        source.opacity = quad.color.a;
        source.plain = quad.color == Color4B { 255, 255, 255, 255 };
    } else {
        source.solid[0] = quad.color.r;
        source.solid[1] = quad.color.g;
        source.solid[2] = quad.color.b;
        source.solid[3] = quad.color.a;
    }

    auto nearlyEqual = [](double a, double b) { return std::abs(a - b) <= kParallelogramTolerance; };
    auto const& t = quad.texCoords;
    bool parallelogram = nearlyEqual(corners[0].x + corners[2].x, corners[1].x + corners[3].x)
        && nearlyEqual(corners[0].y + corners[2].y, corners[1].y + corners[3].y)
        && nearlyEqual(double(t[0].x) + t[2].x, double(t[1].x) + t[3].x)
        && nearlyEqual(double(t[0].y) + t[2].y, double(t[1].y) + t[3].y);

    std::optional<TextureMap> first, second;
    if (image) {
        if (parallelogram) {
            first = TextureMap::make(corners[0], corners[1], corners[3], t[0], t[1], t[3], bounds.left, bounds.top);
            second = first;
        } else {
            first = TextureMap::make(corners[0], corners[1], corners[2], t[0], t[1], t[2], bounds.left, bounds.top);
            second = TextureMap::make(corners[0], corners[2], corners[3], t[0], t[2], t[3], bounds.left, bounds.top);
        }
        if (!first || !second) {
            ++m_counters.skippedQuads;
            return;
        }
    }

    if (m_fastPath == FastPath::Enabled && parallelogram) {
        double e1x = corners[1].x - corners[0].x, e1y = corners[1].y - corners[0].y;
        double e2x = corners[3].x - corners[0].x, e2y = corners[3].y - corners[0].y;
        bool axisAligned = (e1y == 0 && e2x == 0) || (e1x == 0 && e2y == 0);
        bool rowsOfOneTexelRow = !image
            || (source.sampling == Sampling::Nearest && first->dudy == 0 && first->dvdx == 0);
        if (axisAligned && rowsOfOneTexelRow) {
            drawAxisAligned(bounds, source, image ? &*first : nullptr);
            ++m_counters.fastQuads;
            return;
        }
    }

    drawTriangle(corners[0], corners[1], corners[2], source, image ? &*first : nullptr);
    drawTriangle(corners[0], corners[2], corners[3], source, image ? &*second : nullptr);
    ++m_counters.generalQuads;
}

void SoftwareRenderer::drawAxisAligned(PixelRect const& bounds, Source const& source, TextureMap const* map)
{
    size_t stride = static_cast<size_t>(m_frame.width) * 4;
    uint8_t* rowStart = m_frame.pixels.data() + bounds.top * stride + static_cast<size_t>(bounds.left) * 4;
    int count = bounds.right - bounds.left;
    if (!map) {
        for (int row = bounds.top; row < bounds.bottom; ++row, rowStart += stride)
            solidSpan(rowStart, count, source.solid);
        return;
    }
    // One texel row per framebuffer row and a constant step along it: no per-pixel division,
    // no per-pixel work on v.
    Image const& image = *source.image;
    int64_t step = map->dudx;
    int width = image.width;
    for (int row = bounds.top; row < bounds.bottom; ++row, rowStart += stride) {
        uint8_t const* texels = image.pixel(0, texelIndex(map->vAt(bounds.left, row), image.height));
        int64_t u = map->uAt(bounds.left, row);
        shadeSpan(rowStart, count, source.plain, source.tint, source.opacity, [&](uint8_t* texel) {
            std::memcpy(texel, texels + texelIndex(u, width) * 4, 4);
            u += step;
        });
    }
}

void SoftwareRenderer::drawTriangle(Point const& a, Point const& b, Point const& c, Source const& source, TextureMap const* map)
{
    // Sorted top to bottom, then left to right, so an edge two triangles share is always walked
    // from the same end and gives both of them the very same crossings.
    Point p[3] = { a, b, c };
    std::sort(p, p + 3, [](Point const& l, Point const& r) { return l.y < r.y || (l.y == r.y && l.x < r.x); });
    if (p[0].y == p[2].y)
        return;
    auto crossing = [](Point const& from, Point const& to, double y) {
        return from.x + (y - from.y) * (to.x - from.x) / (to.y - from.y);
    };
    int top = centreIndex(p[0].y, m_clip.top, m_clip.bottom);
    int bottom = centreIndex(p[2].y, m_clip.top, m_clip.bottom);
    for (int row = top; row < bottom; ++row) {
        double y = row + 0.5;
        double longEdge = crossing(p[0], p[2], y);
        double shortEdge = y < p[1].y ? crossing(p[0], p[1], y) : crossing(p[1], p[2], y);
        int left = centreIndex(std::min(longEdge, shortEdge), m_clip.left, m_clip.right);
        int right = centreIndex(std::max(longEdge, shortEdge), m_clip.left, m_clip.right);
        if (left < right)
            drawSpan(row, left, right, source, map);
    }
}

void SoftwareRenderer::drawSpan(int row, int left, int right, Source const& source, TextureMap const* map)
{
    uint8_t* destination = m_frame.pixel(left, row);
    int count = right - left;
    if (!map) {
        solidSpan(destination, count, source.solid);
        return;
    }
    Image const& image = *source.image;
    int64_t u = map->uAt(left, row);
    int64_t v = map->vAt(left, row);
    if (source.sampling == Sampling::Nearest) {
        shadeSpan(destination, count, source.plain, source.tint, source.opacity, [&](uint8_t* texel) {
            std::memcpy(texel, image.pixel(texelIndex(u, image.width), texelIndex(v, image.height)), 4);
            u += map->dudx;
            v += map->dvdx;
        });
        return;
    }
    shadeSpan(destination, count, source.plain, source.tint, source.opacity, [&](uint8_t* texel) {
        bilinearTexel(image, u, v, texel);
        u += map->dudx;
        v += map->dvdx;
    });
}

}
