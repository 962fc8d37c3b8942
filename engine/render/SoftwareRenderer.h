#pragma once

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpanLoops.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Whether axis-aligned quads may take the specialised loop. Turning it off sends every quad through
// the general affine loop, so tests and benchmarks can hold one against the other.
enum class FastPath {
    Enabled,
    Disabled,
};

// Our own rasterizer: draws a frame into an RGBA framebuffer of the design size times the content
// scale, the same on every machine, bit for bit.
//
// Geometry: world design points (y up) map to framebuffer pixels (y down) by px = x * s,
// py = (H - y) * s. A pixel is drawn when its centre lies inside the quad; a centre exactly on an
// edge belongs to the quad on its right or below it (left and top edges count, right and bottom
// edges do not), so quads that share an edge never both draw, nor both miss, a pixel.
// Each quad is two triangles (corners 0-1-2 and 0-2-3); a parallelogram, which is what every node
// draws, maps to its texture through one affine map, others through one map per triangle.
//
// Sampling happens at pixel centres in 32.32 fixed point stepped once per pixel, so the fast and the
// general loop pick the very same texels. Nearest takes the texel under the centre; linear blends
// the four nearest texels premultiplied by their alpha (no dark fringes round transparent texels),
// with weights of 1/128: the two rows first, then the two columns, rounded once at the end. Both
// clamp at the texture's edges. A linear quad whose every sample falls on a texel centre, one
// texel per step, is drawn as nearest. A quad that would step more than 32768 texels per pixel,
// or reach texels beyond 2^30, is not drawn: no real picture asks for that.
//
// Colour, in integers, each division rounded to the nearest integer:
//   source rgb = texel rgb * tint / 255, source alpha = texel alpha * opacity / 255;
//   a solid quad's source is its colour and alpha as given;
//   destination rgb = (source rgb * a + destination rgb * (255 - a)) / 255;
//   destination alpha = a + destination alpha * (255 - a) / 255.
// A linear sample (premultiplied rgb p, alpha pa) goes the same way with a = pa * opacity / 255
// and source rgb * a read as (p * tint / 255) * opacity, so that a sample of one opaque texel
// gives what nearest sampling gives.
//
// Scissor: the rectangle keeps the pixels whose centres it holds, by the same edge rule as quads,
// within the framebuffer. A new one replaces the old; every frame starts with none.
class SoftwareRenderer : public Renderer {
public:
    void beginFrame(FrameSetup const& setup) override;
    void drawQuad(QuadCommand const& quad) override;
    void enableScissor(Rect const& worldRect) override;
    void disableScissor() override;
    void endFrame() override;

    // The frame being drawn, rows top to bottom; after `endFrame`, the finished frame until the next
    // `beginFrame` clears it. A fill that a later quad may still cover is written out first.
    Image const& framebuffer() const;
    // The frame as 0xAARRGGBB ints, the int pixels of Java's pictures, rows top to bottom, written
    // straight into `destination`, which holds `framebuffer().width * framebuffer().height` of them.
    void writeArgb(uint32_t* destination) const;
    // Writes the framebuffer as a PNG; false when the file could not be written.
    bool saveScreenshot(std::string const& path) const;

    // The specialised loops are on by default; both loops give the same pixels. Besides the upright
    // loop they cover: quads of one texel colour drawn as solids (linear ones only where that
    // texel is opaque or transparent), and a clear or colour that opaque quads hide never written
    // under them.
    void setFastPath(FastPath fastPath) { m_fastPath = fastPath; }
    // The widest span loops the processor runs by default; narrower ones give the same pixels.
    void setSpanLoops(SpanLoops loops) { m_spans = &spanFunctions(loops); }
    char const* spanLoopsName() const { return m_spans->name; }

    // How the quads of the current frame were drawn, so a test can tell which loop it measured.
    struct Counters {
        unsigned fastQuads { 0 };
        unsigned generalQuads { 0 };
        unsigned skippedQuads { 0 };
    };
    Counters const& counters() const { return m_counters; }

private:
    // A rectangle of framebuffer pixels: columns [left, right), rows [top, bottom).
    struct PixelRect {
        int left { 0 };
        int top { 0 };
        int right { 0 };
        int bottom { 0 };
        bool empty() const { return left >= right || top >= bottom; }
        bool operator==(PixelRect const&) const = default;
        friend int64_t area(PixelRect const& rect) { return int64_t(rect.right - rect.left) * (rect.bottom - rect.top); }
    };
    struct Point {
        double x;
        double y;
    };
    struct TextureMap;
    struct Source;

    Point toPixels(Vec2 const& world) const;
    // Writes out the colour the whole frame holds but that has not been written yet.
    void settle() const;
    // Writes `fill` over the pixels of `targets` that none of `holes` holds.
    void fillAround(Pixel fill, std::vector<PixelRect> const& targets, std::vector<PixelRect> const& holes) const;
    // Notes that a quad wrote within `bounds`.
    void markDrawn(PixelRect const& bounds);
    // Takes an upright textured quad's source to a cheaper one that draws the same pixels.
    void simplify(PixelRect const& bounds, Source& source, TextureMap const& map) const;
    // Whether an upright quad over `bounds` writes every one of them opaquely.
    bool hidesBelow(PixelRect const& bounds, Texture const* texture, Source const& source, TextureMap const* map) const;
    PixelRect fullFrame() const { return { 0, 0, m_frame.width, m_frame.height }; }
    // Whether a quad's pixels are blended, or known to be opaque and simply written.
    enum class Cover {
        Blend,
        Opaque,
    };
    void drawAxisAligned(PixelRect const& bounds, Source const& source, TextureMap const* map, Cover cover);
    // The linear part of `drawAxisAligned`: each row blends two texel rows, then pairs of columns.
    void drawLinearRows(PixelRect const& bounds, Source const& source, TextureMap const& map, Cover cover);
    // Writes premultiplied bilinear samples over the frame, tinted and faded as the source says.
    void blendSamples(uint8_t* destination, uint8_t const* samples, int count, Source const& source) const;
    void drawTriangle(Point const& a, Point const& b, Point const& c, Source const& source, TextureMap const* map);
    void drawSpan(int row, int left, int right, Source const& source, TextureMap const* map);

    mutable Image m_frame;
    // The colour of every pixel of the frame, while it is not written yet: the clear, and solids
    // over the whole frame, wait here for a quad that shows them or for an opaque one that hides them.
    mutable std::optional<uint32_t> m_pendingFill;
    // Rectangles that opaque quads drew while the fill waited: it is written around them.
    mutable std::vector<PixelRect> m_holes;
    // The frame is kept from one to the next: every pixel outside `m_dirty` holds
    // `m_background`, the last fill written, so the next fill of that colour is written only
    // inside them. No background is known before the first fill, nor after the frame's size changes.
    mutable std::optional<Pixel> m_background;
    mutable std::vector<PixelRect> m_dirty;
    // Whether `framebuffer` was called since the frame began; from then on, fills are written at once.
    mutable bool m_frameLookedAt { false };
    double m_scale { 1 };
    double m_designHeight { 0 };
    PixelRect m_clip;
    FastPath m_fastPath { FastPath::Enabled };
    SpanFunctions const* m_spans { &spanFunctions(SpanLoops::Widest) };
    // Room kept between quads: one span of texels or samples; the texel column of each pixel of an
    // upright quad (the left one of its pair, when linear) and its linear weights; a row of two
    // texel rows blended.
    std::vector<Pixel> m_span;
    std::vector<int32_t> m_columns;
    std::vector<int16_t> m_weights;
    std::vector<uint16_t> m_rowBlend;
    Counters m_counters;
};

}
