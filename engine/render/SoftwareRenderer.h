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
// the four nearest texels, weighted by coverage and by their alpha (no dark fringes round
// transparent texels). Both clamp at the texture's edges. A quad that would step more than 32768
// texels per pixel, or reach texels beyond 2^30, is not drawn: no real picture asks for that.
//
// Colour, in integers, each division rounded to the nearest integer:
//   source rgb = texel rgb * tint / 255, source alpha = texel alpha * opacity / 255;
//   a solid quad's source is its colour and alpha as given;
//   destination rgb = (source rgb * a + destination rgb * (255 - a)) / 255;
//   destination alpha = a + destination alpha * (255 - a) / 255.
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
    // Writes the framebuffer as a PNG; false when the file could not be written.
    bool saveScreenshot(std::string const& path) const;

    // The specialised loops are on by default; both loops give the same pixels. Besides the upright
    // loop they cover: quads of one texel colour drawn as solids, linear quads that sample texel
    // centres one for one drawn as nearest, and a clear or colour that an opaque quad over the
    // whole frame hides never written.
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
    // Takes an upright textured quad's source to a cheaper one that draws the same pixels.
    void simplify(PixelRect const& bounds, Source& source, TextureMap const& map) const;
    // Whether an upright textured quad over `bounds` writes every one of them opaquely.
    bool hidesBelow(PixelRect const& bounds, Texture const& texture, Source const& source, TextureMap const& map) const;
    PixelRect fullFrame() const { return { 0, 0, m_frame.width, m_frame.height }; }
    void drawAxisAligned(PixelRect const& bounds, Source const& source, TextureMap const* map);
    void drawTriangle(Point const& a, Point const& b, Point const& c, Source const& source, TextureMap const* map);
    void drawSpan(int row, int left, int right, Source const& source, TextureMap const* map);

    mutable Image m_frame;
    // The colour of every pixel of the frame, while it is not written yet: the clear, and solids
    // over the whole frame, wait here for a quad that shows them or for an opaque one that hides them.
    mutable std::optional<uint32_t> m_pendingFill;
    // Whether `framebuffer` was called since the frame began; from then on, fills are written at once.
    mutable bool m_frameLookedAt { false };
    double m_scale { 1 };
    double m_designHeight { 0 };
    PixelRect m_clip;
    FastPath m_fastPath { FastPath::Enabled };
    SpanFunctions const* m_spans { &spanFunctions(SpanLoops::Widest) };
    // Room for one span of texels and the texel columns of an upright quad, kept between quads:
    // pixels from `start` on show texel `column`, up to the next run; the last run ends the span.
    struct Run {
        int start;
        int column;
    };
    std::vector<Pixel> m_span;
    std::vector<Run> m_runs;
    Counters m_counters;
};

}
