#include "engine/render/SoftwareRenderer.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <bit>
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
constexpr double kMaxTextureStep = 1 << 15;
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

// Pixels are handled as 32-bit words holding R, G, B, A in memory order.
using Pixel = uint32_t;
constexpr int kAlphaShift = std::endian::native == std::endian::little ? 24 : 0;
constexpr Pixel kAlphaMask = Pixel(255) << kAlphaShift;

constexpr int channelShift(int channel)
{
    return std::endian::native == std::endian::little ? 8 * channel : 8 * (3 - channel);
}

inline Pixel loadPixel(uint8_t const* bytes)
{
    Pixel pixel;
    std::memcpy(&pixel, bytes, 4);
    return pixel;
}

inline void storePixel(uint8_t* bytes, Pixel pixel)
{
    std::memcpy(bytes, &pixel, 4);
}

inline uint32_t channel(Pixel pixel, int index)
{
    return (pixel >> channelShift(index)) & 255;
}

inline Pixel pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r << channelShift(0) | g << channelShift(1) | b << channelShift(2) | a << channelShift(3);
}

// (source * a + destination * (255 - a)) / 255 rounded, on all four bytes at once: two bytes per
// 16-bit lane, and no lane can carry into the next (255 * 255 + 255 + 128 < 65536). With the
// source's alpha byte set to 255 the alpha byte comes out as a + destination alpha * (255 - a) / 255.
inline Pixel blendOver(Pixel source, Pixel destination, uint32_t a)
{
    constexpr Pixel kLanes = 0x00FF00FF;
    constexpr Pixel kHalf = 0x00800080;
    uint32_t inverse = 255 - a;
    Pixel low = (source & kLanes) * a + (destination & kLanes) * inverse + kHalf;
    Pixel high = ((source >> 8) & kLanes) * a + ((destination >> 8) & kLanes) * inverse + kHalf;
    low = ((low + ((low >> 8) & kLanes)) >> 8) & kLanes;
    high = (high + ((high >> 8) & kLanes)) & ~kLanes;
    return low | high;
}

// Writes one source pixel (straight alpha) over the pixel at `destination`.
inline void shadePixel(uint8_t* destination, Pixel source)
{
    uint32_t a = (source >> kAlphaShift) & 255;
    if (a == 255)
        storePixel(destination, source);
    else if (a != 0)
        storePixel(destination, blendOver(source | kAlphaMask, loadPixel(destination), a));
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
    uint32_t solid { 0 };
};

namespace {

// Tint and opacity applied to one texel.
inline Pixel modulate(Pixel texel, uint32_t const* tint, uint32_t opacity)
{
    return pack(div255(channel(texel, 0) * tint[0]), div255(channel(texel, 1) * tint[1]),
        div255(channel(texel, 2) * tint[2]), div255(channel(texel, 3) * opacity));
}

// Shades `count` pixels from `destination` on, taking one texel per pixel from `fetch`.
template<bool Plain, typename Fetch>
void shadeSpan(uint8_t* destination, int count, uint32_t const* tint, uint32_t opacity, Fetch fetch)
{
    for (int index = 0; index < count; ++index, destination += 4) {
        Pixel texel = fetch();
        if constexpr (!Plain)
            texel = modulate(texel, tint, opacity);
        shadePixel(destination, texel);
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

void solidSpan(uint8_t* destination, int count, Pixel colour)
{
    uint32_t a = (colour >> kAlphaShift) & 255;
    if (a == 255) {
        for (int index = 0; index < count; ++index, destination += 4)
            storePixel(destination, colour);
    } else if (a != 0) {
        for (int index = 0; index < count; ++index, destination += 4)
            storePixel(destination, blendOver(colour | kAlphaMask, loadPixel(destination), a));
    }
}

// Texels along one texture row, stepping u only: the loop for upright quads.
struct NearestAlongRow {
    uint8_t const* texels;
    int width;
    int64_t u;
    int64_t step;
    Pixel operator()()
    {
        Pixel texel = loadPixel(texels + texelIndex(u, width) * 4);
        u += step;
        return texel;
    }
};

// A walk along any line through the texture, one step per pixel.
struct AffineWalk {
    Image const* image;
    int64_t u, v;
    int64_t du, dv;
};

struct NearestAffine : AffineWalk {
    Pixel operator()()
    {
        Pixel texel = loadPixel(image->pixel(texelIndex(u, image->width), texelIndex(v, image->height)));
        u += du;
        v += dv;
        return texel;
    }
};

// Bilinear filtering of straight-alpha texels: colours are weighted by alpha as well as by
// coverage, so a transparent neighbour adds no colour of its own.
struct Bilinear : AffineWalk {
    Pixel operator()()
    {
        int64_t us = u - kHalfTexel;
        int64_t vs = v - kHalfTexel;
        u += du;
        v += dv;
        uint32_t fx = static_cast<uint32_t>((us >> (kFractionBits - 8)) & 255);
        uint32_t fy = static_cast<uint32_t>((vs >> (kFractionBits - 8)) & 255);
        int x0 = texelIndex(us, image->width);
        int x1 = texelIndex(us + (int64_t(1) << kFractionBits), image->width);
        int y0 = texelIndex(vs, image->height);
        int y1 = texelIndex(vs + (int64_t(1) << kFractionBits), image->height);
        Pixel corners[4] = { loadPixel(image->pixel(x0, y0)), loadPixel(image->pixel(x1, y0)),
            loadPixel(image->pixel(x0, y1)), loadPixel(image->pixel(x1, y1)) };
        uint32_t weights[4] = { (256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy };
        uint64_t alpha = 0;
        uint64_t colour[3] = { 0, 0, 0 };
        for (int corner = 0; corner < 4; ++corner) {
            uint64_t weight = uint64_t(weights[corner]) * channel(corners[corner], 3);
            alpha += weight;
            for (int index = 0; index < 3; ++index)
                colour[index] += weight * channel(corners[corner], index);
        }
        if (alpha == 0)
            return 0;
        auto average = [&](int index) { return static_cast<uint32_t>((colour[index] + alpha / 2) / alpha); };
        return pack(average(0), average(1), average(2), static_cast<uint32_t>((alpha + 32768) >> 16));
    }
};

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
    Pixel clear = pack(setup.clearColor.r, setup.clearColor.g, setup.clearColor.b, setup.clearColor.a);
    uint8_t* pixel = m_frame.pixels.data();
    for (size_t index = 0, count = m_frame.pixels.size() / 4; index < count; ++index, pixel += 4)
        storePixel(pixel, clear);
    m_clip = fullFrame();
    m_counters = {};
}

void SoftwareRenderer::endFrame() { }

bool SoftwareRenderer::saveScreenshot(std::string const& path) const
{
    return savePng(path, m_frame, PngEncoding::Fast);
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
        source.solid = pack(quad.color.r, quad.color.g, quad.color.b, quad.color.a);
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
    for (int row = bounds.top; row < bounds.bottom; ++row, rowStart += stride) {
        NearestAlongRow fetch { image.pixel(0, texelIndex(map->vAt(bounds.left, row), image.height)), image.width,
            map->uAt(bounds.left, row), map->dudx };
        shadeSpan(rowStart, count, source.plain, source.tint, source.opacity, fetch);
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
    int64_t u = map->uAt(left, row);
    int64_t v = map->vAt(left, row);
    if (source.sampling == Sampling::Nearest)
        shadeSpan(destination, count, source.plain, source.tint, source.opacity, NearestAffine { { source.image, u, v, map->dudx, map->dvdx } });
    else
        shadeSpan(destination, count, source.plain, source.tint, source.opacity, Bilinear { { source.image, u, v, map->dudx, map->dvdx } });
}

}
