#include "engine/render/SoftwareRenderer.h"

#include "engine/render/SpanLoops.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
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

constexpr int channelShift(int channel)
{
    return std::endian::native == std::endian::little ? 8 * channel : 8 * (3 - channel);
}

inline uint32_t channel(Pixel pixel, int index)
{
    return (pixel >> channelShift(index)) & 255;
}

inline Pixel pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r << channelShift(0) | g << channelShift(1) | b << channelShift(2) | a << channelShift(3);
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
    // Every texel of the picture is opaque, so bilinear blends need not premultiply.
    bool opaqueTexels { false };
    uint32_t solid { 0 };

    Premultiply premultiply() const { return opaqueTexels ? Premultiply::No : Premultiply::Yes; }
    // The tint and the opacity as the span loops' `modulate` takes them.
    std::array<uint16_t, 4> factors() const
    {
        return { uint16_t(tint[0]), uint16_t(tint[1]), uint16_t(tint[2]), uint16_t(opacity) };
    }
};

namespace {

// Tint and opacity applied to one texel.
inline Pixel modulate(Pixel texel, uint32_t const* tint, uint32_t opacity)
{
    return pack(div255(channel(texel, 0) * tint[0]), div255(channel(texel, 1) * tint[1]),
        div255(channel(texel, 2) * tint[2]), div255(channel(texel, 3) * opacity));
}

// How texels become source pixels: as they are, with only their alpha faded by the opacity
// (a white tint changes no colour: c * 255 / 255 is c), or tinted and faded.
enum class Shade {
    Plain,
    Fade,
    Tint,
};

// Takes `count` texels from `fetch` into `span`, shaded.
template<Shade How, typename Fetch>
void fetchSpan(Pixel* span, int count, uint32_t const* tint, uint32_t opacity, Fetch fetch)
{
    for (int index = 0; index < count; ++index) {
        Pixel texel = fetch();
        if constexpr (How == Shade::Fade)
            texel = (texel & ~kAlphaMask) | div255(channel(texel, 3) * opacity) << kAlphaShift;
        else if constexpr (How == Shade::Tint)
            texel = modulate(texel, tint, opacity);
        span[index] = texel;
    }
}

template<typename Fetch>
void fetchSpan(Pixel* span, int count, bool plain, uint32_t const* tint, uint32_t opacity, Fetch fetch)
{
    if (plain)
        fetchSpan<Shade::Plain>(span, count, tint, opacity, fetch);
    else if (tint[0] == 255 && tint[1] == 255 && tint[2] == 255)
        fetchSpan<Shade::Fade>(span, count, tint, opacity, fetch);
    else
        fetchSpan<Shade::Tint>(span, count, tint, opacity, fetch);
}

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

// The same walk when it never leaves the picture, so no texel index needs clamping.
struct NearestAffineInside : AffineWalk {
    Pixel operator()()
    {
        size_t index = static_cast<size_t>(v >> kFractionBits) * static_cast<size_t>(image->width) + static_cast<size_t>(u >> kFractionBits);
        u += du;
        v += dv;
        return loadPixel(image->pixels.data() + index * 4);
    }
};

// Whether a walk of `count` steps stays on texels inside the picture: it runs straight, so its
// two ends tell.
bool staysInside(AffineWalk const& walk, int count)
{
    auto inside = [](int64_t position, int size) { return position >= 0 && (position >> kFractionBits) < size; };
    int64_t lastU = walk.u + (count - 1) * walk.du, lastV = walk.v + (count - 1) * walk.dv;
    return inside(walk.u, walk.image->width) && inside(lastU, walk.image->width) && inside(walk.v, walk.image->height)
        && inside(lastV, walk.image->height);
}

// Bilinear filtering, premultiplied: each texel's colour is weighed by its alpha as well as by
// its share, so a transparent neighbour adds no colour of its own. The very arithmetic of the span
// loops' `blendRows` and `blendColumns` (vertical first, 7-bit weights, one rounding at the end),
// so the general loop and the upright one give the same pixels.
struct Bilinear : AffineWalk {
    Premultiply premultiply;

    Pixel operator()()
    {
        int64_t us = u - kHalfTexel;
        int64_t vs = v - kHalfTexel;
        u += du;
        v += dv;
        int32_t fx = static_cast<int32_t>((us >> (kFractionBits - kWeightBits)) & (kWeightOne - 1));
        int32_t fy = static_cast<int32_t>((vs >> (kFractionBits - kWeightBits)) & (kWeightOne - 1));
        int x0 = texelIndex(us, image->width);
        int x1 = texelIndex(us + (int64_t(1) << kFractionBits), image->width);
        int y0 = texelIndex(vs, image->height);
        int y1 = texelIndex(vs + (int64_t(1) << kFractionBits), image->height);
        uint8_t const* corners[4] = { image->pixel(x0, y0), image->pixel(x1, y0), image->pixel(x0, y1), image->pixel(x1, y1) };
        auto texel = [&](int corner, int index) -> int32_t {
            uint8_t const* p = corners[corner];
            return premultiply == Premultiply::Yes && index < 3 ? int32_t(div255(uint32_t(p[index]) * p[3])) : p[index];
        };
        uint8_t out[4];
        for (int index = 0; index < 4; ++index) {
            int32_t left = texel(0, index) * (kWeightOne - fy) + texel(2, index) * fy;
            int32_t right = texel(1, index) * (kWeightOne - fy) + texel(3, index) * fy;
            int32_t sum = left * (kWeightOne - fx) + right * fx;
            out[index] = static_cast<uint8_t>((sum + (1 << (2 * kWeightBits - 1))) >> (2 * kWeightBits));
        }
        return loadPixel(out);
    }
};

// Whether every sample of a map falls on a texel centre, one texel per step: linear sampling
// there weighs one texel fully, which is nearest sampling.
bool onTexelCentres(int64_t u, int64_t v, int64_t dudx, int64_t dudy, int64_t dvdx, int64_t dvdy)
{
    constexpr int64_t kFraction = (int64_t(1) << kFractionBits) - 1;
    return ((u - kHalfTexel) & kFraction) == 0 && ((v - kHalfTexel) & kFraction) == 0 && ((dudx | dudy | dvdx | dvdy) & kFraction) == 0;
}

// Premultiplied samples over the destination with a tint and an opacity:
//   a = sample alpha * opacity / 255,
//   rgb = (sample rgb * tint / 255) * opacity + destination rgb * (255 - a), divided by 255,
//   alpha = a + destination alpha * (255 - a) / 255, each division rounded;
// which is what the straight-alpha blend gives where the sample is one opaque texel.
void blendPremultipliedTinted(uint8_t* destination, uint8_t const* source, int count, uint32_t const* tint, uint32_t opacity)
{
    for (int index = 0; index < count; ++index, destination += 4, source += 4) {
        if (loadPixel(source) == 0)
            continue;
        uint32_t a = div255(source[3] * opacity);
        for (int channel = 0; channel < 3; ++channel)
            destination[channel] = static_cast<uint8_t>(div255(div255(source[channel] * tint[channel]) * opacity + destination[channel] * (255 - a)));
        destination[3] = static_cast<uint8_t>(div255(255 * a + destination[3] * (255 - a)));
    }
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
        m_background.reset();
        m_dirty.clear();
    }
    m_pendingFill = pack(setup.clearColor.r, setup.clearColor.g, setup.clearColor.b, setup.clearColor.a);
    m_holes.clear();
    m_clip = fullFrame();
    m_counters = {};
    m_frameLookedAt = false;
}

void SoftwareRenderer::endFrame()
{
    settle();
}

Image const& SoftwareRenderer::framebuffer() const
{
    m_frameLookedAt = true;
    settle();
    return m_frame;
}

void SoftwareRenderer::settle() const
{
    if (!m_pendingFill)
        return;
    Pixel fill = *m_pendingFill;
    m_pendingFill.reset();
    if (m_frame.empty())
        return;
    // Outside the rectangles drawn since the frame last held one colour everywhere, the pixels
    // still hold that colour: where it is this fill, only those rectangles need it again.
    bool known = m_fastPath == FastPath::Enabled && m_background == fill;
    if (!known && m_holes.empty()) {
        // Stored, never blended: the pixels under it are not the frame's. An opaque fill is the
        // span loops' fill; another is one row filled and copied from while it is hot in the cache.
        uint8_t* first = m_frame.pixels.data();
        if ((fill & kAlphaMask) == kAlphaMask) {
            m_spans->fill(first, fill, m_frame.width * m_frame.height);
        } else {
            size_t stride = static_cast<size_t>(m_frame.width) * 4;
            for (int index = 0; index < m_frame.width; ++index)
                storePixel(first + index * 4, fill);
            for (uint8_t* row = first + stride; row < first + m_frame.pixels.size(); row += stride)
                std::memcpy(row, first, stride);
        }
    } else {
        if (!known)
            m_dirty.assign(1, fullFrame());
        fillAround(fill, m_dirty, m_holes);
    }
    m_background = fill;
    m_dirty = m_holes;
    m_holes.clear();
}

void SoftwareRenderer::fillAround(Pixel fill, std::vector<PixelRect> const& targets, std::vector<PixelRect> const& holes) const
{
    auto store = [&](uint8_t* destination, int count) {
        if ((fill & kAlphaMask) == kAlphaMask) {
            m_spans->fill(destination, fill, count);
            return;
        }
        for (int index = 0; index < count; ++index)
            storePixel(destination + index * 4, fill);
    };
    // The rows between two consecutive rectangle edges meet the same rectangles, so their
    // intervals are worked out once per band of rows.
    std::vector<int> edges;
    for (auto const* rects : { &targets, &holes })
        for (PixelRect const& rect : *rects)
            edges.insert(edges.end(), { rect.top, rect.bottom });
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    struct Interval {
        int left, right;
    };
    // The intervals of the rectangles that hold the whole band, sorted and joined.
    auto across = [](std::vector<PixelRect> const& rects, int top, int bottom, std::vector<Interval>& out) {
        out.clear();
        for (PixelRect const& rect : rects)
            if (rect.top <= top && rect.bottom >= bottom && rect.left < rect.right)
                out.push_back({ rect.left, rect.right });
        std::sort(out.begin(), out.end(), [](Interval const& a, Interval const& b) { return a.left < b.left; });
        size_t joined = 0;
        for (Interval const& interval : out) {
            if (joined > 0 && interval.left <= out[joined - 1].right)
                out[joined - 1].right = std::max(out[joined - 1].right, interval.right);
            else
                out[joined++] = interval;
        }
        out.resize(joined);
    };
    std::vector<Interval> wanted, kept, gaps;
    for (size_t band = 0; band + 1 < edges.size(); ++band) {
        int top = edges[band], bottom = edges[band + 1];
        across(targets, top, bottom, wanted);
        across(holes, top, bottom, kept);
        gaps.clear();
        size_t hole = 0;
        for (Interval interval : wanted) {
            while (hole < kept.size() && kept[hole].right <= interval.left)
                ++hole;
            for (size_t next = hole; next < kept.size() && kept[next].left < interval.right; ++next) {
                if (kept[next].left > interval.left)
                    gaps.push_back({ interval.left, kept[next].left });
                interval.left = std::max(interval.left, kept[next].right);
            }
            if (interval.left < interval.right)
                gaps.push_back(interval);
        }
        for (int row = top; row < bottom; ++row)
            for (Interval const& gap : gaps)
                store(m_frame.pixel(gap.left, row), gap.right - gap.left);
    }
}

void SoftwareRenderer::markDrawn(PixelRect const& bounds)
{
    constexpr size_t kMaxDirty = 16;
    auto holds = [](PixelRect const& outer, PixelRect const& inner) {
        return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right && outer.bottom >= inner.bottom;
    };
    for (PixelRect const& rect : m_dirty)
        if (holds(rect, bounds))
            return;
    std::erase_if(m_dirty, [&](PixelRect const& rect) { return holds(bounds, rect); });
    if (m_dirty.size() < kMaxDirty) {
        m_dirty.push_back(bounds);
        return;
    }
    // Too many to keep apart: one rectangle around them all.
    PixelRect around = bounds;
    for (PixelRect const& rect : m_dirty)
        around = { std::min(around.left, rect.left), std::min(around.top, rect.top), std::max(around.right, rect.right), std::max(around.bottom, rect.bottom) };
    m_dirty.assign(1, around);
}

void SoftwareRenderer::writeArgb(uint32_t* destination) const
{
    Image const& frame = framebuffer();
    m_spans->toArgb(destination, frame.pixels.data(), frame.width * frame.height);
}

bool SoftwareRenderer::saveScreenshot(std::string const& path) const
{
    return savePng(path, framebuffer(), PngEncoding::Fast);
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
        source.opaqueTexels = quad.texture->isOpaque();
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
        auto centred = [](TextureMap const& map) { return onTexelCentres(map.u, map.v, map.dudx, map.dudy, map.dvdx, map.dvdy); };
        if (source.sampling == Sampling::Linear && centred(*first) && centred(*second))
            source.sampling = Sampling::Nearest;
    }

    bool axisAligned = false;
    if (parallelogram) {
        double e1x = corners[1].x - corners[0].x, e1y = corners[1].y - corners[0].y;
        double e2x = corners[3].x - corners[0].x, e2y = corners[3].y - corners[0].y;
        axisAligned = (e1y == 0 && e2x == 0) || (e1x == 0 && e2y == 0);
    }
    bool fast = m_fastPath == FastPath::Enabled && axisAligned;
    bool hides = false;
    if (fast) {
        if (image)
            simplify(bounds, source, *first);
        // Looked for only where it saves writing a fill.
        hides = m_pendingFill && hidesBelow(bounds, quad.texture, source, first ? &*first : nullptr);
        // Over the whole frame, a solid only changes the colour that every pixel holds, and an
        // opaque picture hides it.
        if (bounds == fullFrame() && m_clip == fullFrame()) {
            uint32_t alpha = (source.solid >> kAlphaShift) & 255;
            if (!source.image && (alpha == 255 || (m_pendingFill && m_holes.empty()))) {
                m_pendingFill = alpha == 255 ? source.solid : blendOver(source.solid | kAlphaMask, *m_pendingFill, alpha);
                m_holes.clear();
                ++m_counters.fastQuads;
                // Someone holds the frame: it must show what was drawn.
                if (m_frameLookedAt)
                    settle();
                return;
            }
            if (hides) {
                m_pendingFill.reset();
                m_holes.clear();
            }
        }
    }
    // An opaque quad over a fill not written yet takes its pixels out of the fill instead, so they
    // are written once; a few such holes are kept, then the fill is written around them.
    constexpr size_t kMaxHoles = 8;
    if (hides && m_pendingFill && m_holes.size() < kMaxHoles)
        m_holes.push_back(bounds);
    else
        settle();
    markDrawn(bounds);

    // Upright and not turned: each framebuffer row samples one texel row (or pair of rows).
    if (fast && (!source.image || (first->dudy == 0 && first->dvdx == 0))) {
        bool opaque = hides || (source.image && source.opaqueTexels && source.opacity == 255);
        drawAxisAligned(bounds, source, source.image ? &*first : nullptr, opaque ? Cover::Opaque : Cover::Blend);
        ++m_counters.fastQuads;
        return;
    }

    drawTriangle(corners[0], corners[1], corners[2], source, source.image ? &*first : nullptr);
    drawTriangle(corners[0], corners[2], corners[3], source, source.image ? &*second : nullptr);
    ++m_counters.generalQuads;
}

namespace {

// The texels an upright quad's pixels sample, inclusive, read off the same fixed-point map the loops
// step through, so it is exact: the texel index grows or falls steadily from corner to corner.
struct Footprint {
    int left, top, right, bottom;
};

template<typename Map>
Footprint footprintOf(int left, int top, int right, int bottom, Map const& map, Sampling sampling, Image const& image)
{
    int64_t minU = INT64_MAX, maxU = INT64_MIN, minV = INT64_MAX, maxV = INT64_MIN;
    for (int x : { left, right - 1 })
        for (int y : { top, bottom - 1 }) {
            minU = std::min(minU, map.uAt(x, y)), maxU = std::max(maxU, map.uAt(x, y));
            minV = std::min(minV, map.vAt(x, y)), maxV = std::max(maxV, map.vAt(x, y));
        }
    if (sampling == Sampling::Nearest)
        return { texelIndex(minU, image.width), texelIndex(minV, image.height), texelIndex(maxU, image.width), texelIndex(maxV, image.height) };
    // Linear sampling reads from the texel left of (and above) the sample point to the one beyond.
    int64_t one = int64_t(1) << kFractionBits;
    return { texelIndex(minU - kHalfTexel, image.width), texelIndex(minV - kHalfTexel, image.height),
        texelIndex(maxU - kHalfTexel + one, image.width), texelIndex(maxV - kHalfTexel + one, image.height) };
}

int64_t area(Footprint const& footprint)
{
    return int64_t(footprint.right - footprint.left + 1) * (footprint.bottom - footprint.top + 1);
}

// Whether `test` holds for every texel of the footprint, stopping at the first that fails.
template<typename Test>
bool everyTexel(Image const& image, Footprint const& footprint, Test test)
{
    for (int y = footprint.top; y <= footprint.bottom; ++y) {
        uint8_t const* texel = image.pixel(footprint.left, y);
        for (int x = footprint.left; x <= footprint.right; ++x, texel += 4)
            if (!test(loadPixel(texel)))
                return false;
    }
    return true;
}

}

void SoftwareRenderer::simplify(PixelRect const& bounds, Source& source, TextureMap const& map) const
{
    Image const& image = *source.image;
    // A quad of one texel colour (a veil, a fade) is that colour, tinted, as a solid. Linear
    // blends of equal texels give that texel again, exactly so where it is opaque or transparent
    // (elsewhere its premultiplied blend rounds otherwise).
    // Looked for only where texels are few against the pixels they cover, so a picture that
    // starts with a wide plain area is not read twice.
    Footprint footprint = footprintOf(bounds.left, bounds.top, bounds.right, bounds.bottom, map, source.sampling, image);
    if (area(footprint) * 4 > area(bounds))
        return;
    Pixel first = loadPixel(image.pixel(footprint.left, footprint.top));
    uint32_t alpha = first >> kAlphaShift & 255;
    if (source.sampling == Sampling::Linear && alpha != 0 && alpha != 255)
        return;
    if (everyTexel(image, footprint, [first](Pixel texel) { return texel == first; })) {
        source.solid = source.plain ? first : modulate(first, source.tint, source.opacity);
        source.image = nullptr;
    }
}

bool SoftwareRenderer::hidesBelow(PixelRect const& bounds, Texture const* texture, Source const& source, TextureMap const* map) const
{
    if (!source.image)
        return ((source.solid >> kAlphaShift) & 255) == 255;
    if (source.opacity != 255)
        return false;
    if (texture->isOpaque())
        return true;
    // A part of an atlas: worth looking at only when it is much smaller than what it covers.
    Footprint footprint = footprintOf(bounds.left, bounds.top, bounds.right, bounds.bottom, *map, source.sampling, *source.image);
    if (area(footprint) * 8 > area(bounds))
        return false;
    // Row by row without stopping at the first, which the compiler turns into vector code.
    for (int y = footprint.top; y <= footprint.bottom; ++y) {
        uint8_t const* texel = source.image->pixel(footprint.left, y);
        Pixel all = kAlphaMask;
        for (int x = footprint.left; x <= footprint.right; ++x, texel += 4)
            all &= loadPixel(texel);
        if ((all & kAlphaMask) != kAlphaMask)
            return false;
    }
    return true;
}

void SoftwareRenderer::drawAxisAligned(PixelRect const& bounds, Source const& source, TextureMap const* map, Cover cover)
{
    size_t stride = static_cast<size_t>(m_frame.width) * 4;
    uint8_t* rowStart = m_frame.pixels.data() + bounds.top * stride + static_cast<size_t>(bounds.left) * 4;
    int count = bounds.right - bounds.left;
    if (!map) {
        for (int row = bounds.top; row < bounds.bottom; ++row, rowStart += stride)
            m_spans->fill(rowStart, source.solid, count);
        return;
    }
    if (source.sampling == Sampling::Linear) {
        drawLinearRows(bounds, source, *map, cover);
        return;
    }
    // The same columns on every row: they are worked out once, and a texel row is fetched (and
    // tinted) once however many framebuffer rows show it.
    Image const& image = *source.image;
    int64_t u = map->uAt(bounds.left, bounds.top);
    int firstColumn = texelIndex(u, image.width);
    // One texel per pixel without reaching an edge: the texel row itself is the span.
    bool direct = source.plain && map->dudx == (int64_t(1) << kFractionBits) && (u >> kFractionBits) == firstColumn
        && firstColumn + count <= image.width;
    if (!direct) {
        m_columns.resize(static_cast<size_t>(count));
        for (int index = 0; index < count; ++index, u += map->dudx)
            m_columns[static_cast<size_t>(index)] = texelIndex(u, image.width);
        m_span.resize(static_cast<size_t>(count));
    }
    // Texel rows one for one as well, inside the picture: one call for the whole quad.
    int64_t v = map->vAt(bounds.left, bounds.top);
    int firstRow = texelIndex(v, image.height), rows = bounds.bottom - bounds.top;
    int64_t dvdy = map->dvdy;
    if (direct && (v >> kFractionBits) == firstRow && (dvdy == (int64_t(1) << kFractionBits) || dvdy == -(int64_t(1) << kFractionBits))) {
        int lastRow = firstRow + (dvdy > 0 ? rows - 1 : 1 - rows);
        if (lastRow >= 0 && lastRow < image.height) {
            ptrdiff_t texelStride = (dvdy > 0 ? 1 : -1) * static_cast<ptrdiff_t>(image.width) * 4;
            (cover == Cover::Opaque ? m_spans->copyRect : m_spans->blendRect)(rowStart, static_cast<ptrdiff_t>(stride), image.pixel(firstColumn, firstRow),
                texelStride, count, rows);
            return;
        }
    }
    // Otherwise by runs of rows that show one texel row, as a magnified picture has.
    std::array<uint16_t, 4> factors = source.factors();
    uint8_t* span = reinterpret_cast<uint8_t*>(m_span.data());
    for (int row = bounds.top; row < bounds.bottom;) {
        int texelRow = texelIndex(map->vAt(bounds.left, row), image.height);
        int end = row + 1;
        while (end < bounds.bottom && texelIndex(map->vAt(bounds.left, end), image.height) == texelRow)
            ++end;
        uint8_t const* texels = image.pixel(firstColumn, texelRow);
        if (!direct) {
            m_spans->gather(span, image.pixel(0, texelRow), image.width, m_columns.data(), count);
            if (!source.plain)
                m_spans->modulate(span, count, factors.data());
            texels = span;
        }
        (cover == Cover::Opaque ? m_spans->copyRect : m_spans->blendRect)(rowStart, static_cast<ptrdiff_t>(stride), texels, 0, count, end - row);
        rowStart += stride * static_cast<size_t>(end - row);
        row = end;
    }
}

void SoftwareRenderer::drawLinearRows(PixelRect const& bounds, Source const& source, TextureMap const& map, Cover cover)
{
    Image const& image = *source.image;
    int count = bounds.right - bounds.left;
    constexpr int64_t kOne = int64_t(1) << kFractionBits;
    constexpr int kShift = kFractionBits - kWeightBits;
    // The texel columns each pixel blends, and how much of the right one: the same on every row.
    int64_t start = map.uAt(bounds.left, bounds.top) - kHalfTexel;
    int64_t last = start + (count - 1) * map.dudx;
    int firstColumn = std::min(texelIndex(start, image.width), texelIndex(last, image.width));
    int lastColumn = std::max(texelIndex(start + kOne, image.width), texelIndex(last + kOne, image.width));
    int columns = lastColumn - firstColumn + 1;
    m_columns.resize(static_cast<size_t>(count));
    m_weights.resize(static_cast<size_t>(count) * 8);
    int64_t us = start;
    for (int index = 0; index < count; ++index, us += map.dudx) {
        int left = texelIndex(us, image.width);
        // Where both columns are clamped to one, any weight gives that texel.
        int16_t weight = left == texelIndex(us + kOne, image.width) ? 0 : static_cast<int16_t>((us >> kShift) & (kWeightOne - 1));
        m_columns[static_cast<size_t>(index)] = left - firstColumn;
        for (int channel = 0; channel < 4; ++channel) {
            m_weights[static_cast<size_t>(index) * 8 + 2 * channel] = static_cast<int16_t>(kWeightOne - weight);
            m_weights[static_cast<size_t>(index) * 8 + 2 * channel + 1] = weight;
        }
    }
    // One column more than blended, read with a weight of 0 beside the last.
    m_rowBlend.assign(static_cast<size_t>(columns + 1) * 4, 0);
    m_span.resize(static_cast<size_t>(count));
    uint8_t* span = reinterpret_cast<uint8_t*>(m_span.data());
    size_t stride = static_cast<size_t>(m_frame.width) * 4;
    uint8_t* rowStart = m_frame.pixels.data() + bounds.top * stride + static_cast<size_t>(bounds.left) * 4;
    bool straightIn = cover == Cover::Opaque && source.plain;
    int blendedRow = -1, blendedWeight = -1;
    for (int row = bounds.top; row < bounds.bottom; ++row, rowStart += stride) {
        int64_t vs = map.vAt(bounds.left, row) - kHalfTexel;
        int top = texelIndex(vs, image.height), bottom = texelIndex(vs + kOne, image.height);
        int weight = top == bottom ? 0 : static_cast<int>((vs >> kShift) & (kWeightOne - 1));
        if (top != blendedRow || weight != blendedWeight) {
            m_spans->blendRows(m_rowBlend.data(), image.pixel(firstColumn, top), image.pixel(firstColumn, bottom), columns, weight, source.premultiply());
            m_spans->blendColumns(span, m_rowBlend.data(), m_columns.data(), m_weights.data(), count);
            blendedRow = top;
            blendedWeight = weight;
        }
        if (straightIn)
            std::memcpy(rowStart, span, static_cast<size_t>(count) * 4);
        else
            blendSamples(rowStart, span, count, source);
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
        m_spans->fill(destination, source.solid, count);
        return;
    }
    int64_t u = map->uAt(left, row);
    int64_t v = map->vAt(left, row);
    m_span.resize(static_cast<size_t>(count));
    AffineWalk walk { source.image, u, v, map->dudx, map->dvdx };
    if (source.sampling == Sampling::Nearest && staysInside(walk, count))
        fetchSpan(m_span.data(), count, source.plain, source.tint, source.opacity, NearestAffineInside { walk });
    else if (source.sampling == Sampling::Nearest)
        fetchSpan(m_span.data(), count, source.plain, source.tint, source.opacity, NearestAffine { walk });
    else {
        fetchSpan<Shade::Plain>(m_span.data(), count, source.tint, source.opacity, Bilinear { walk, source.premultiply() });
        blendSamples(destination, reinterpret_cast<uint8_t const*>(m_span.data()), count, source);
        return;
    }
    m_spans->blend(destination, reinterpret_cast<uint8_t const*>(m_span.data()), count);
}

void SoftwareRenderer::blendSamples(uint8_t* destination, uint8_t const* samples, int count, Source const& source) const
{
    if (source.plain)
        m_spans->blendPremultiplied(destination, samples, count);
    else
        blendPremultipliedTinted(destination, samples, count, source.tint, source.opacity);
}

}
