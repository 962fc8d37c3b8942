/*
 * Checks the pixels the software renderer produces, in two ways. Some tests draw simple scenes or
 * quads and compare the framebuffer with values worked out by hand or by a formula in the test.
 * Others draw the same quads through different loops, or with a fresh and a long-used renderer,
 * and require identical bytes. Tests that need nodes go through the director and the fixture's
 * renderer, while the rest call beginFrame, drawQuad and endFrame on a renderer of their own.
 * World points count up from the bottom left, and framebuffer rows count down from the top.
 */
#include "support/HeadlessFixture.h"

#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace engine;

namespace {

// The commas of a braced colour would split the arguments of a test macro, so expectations call
// this instead.
Color4B rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return { r, g, b, a };
}

Color4B pixelAt(Image const& image, int x, int y)
{
    uint8_t const* p = image.pixel(x, y);
    return { p[0], p[1], p[2], p[3] };
}

Ref<Texture> makeTexture(int width, int height, std::function<Color4B(int, int)> const& colourAt, Sampling sampling)
{
    Image image;
    image.width = width;
    image.height = height;
    // Four bytes per pixel, and the buffer must have its full size before image.pixel hands out
    // pointers into it. The cast makes the product a size_t before anything is multiplied.
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Color4B c = colourAt(x, y);
            uint8_t* p = image.pixel(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    Ref<Texture> texture(Texture::createWithImage(std::move(image)));
    // Sampling is a state of the texture, not of the quad, so tests that compare both modes switch
    // it on the same texture between draws.
    if (sampling == Sampling::Nearest)
        texture->setAliasTexParameters();
    else
        texture->setAntiAliasTexParameters();
    return texture;
}

// A quad over a world rectangle showing a rectangle of texture pixels, upright.
QuadCommand rectQuad(Rect const& world, Texture const* texture = nullptr, Rect const& texels = {}, Color4B colour = { 255, 255, 255, 255 })
{
    // A null texture makes a solid fill in the given colour. With a texture, the default opaque
    // white leaves the texels as they are.
    return uprightQuad(world, texture, texels, colour);
}

// Distinct colours per texel, so any texel picked from the wrong place shows.
Color4B checker(int x, int y)
{
    // The casts wrap large values: at x = 4 the red is 260, stored as 4. Multiples of 60 repeat
    // modulo 256 only after 64 steps, so texels stay distinct in the largest picture made here, 32
    // by 32.
    return { static_cast<uint8_t>(20 + 60 * x), static_cast<uint8_t>(20 + 60 * y), static_cast<uint8_t>(7 * (x + y)), 255 };
}

// No checker texel can equal this colour, since the red of checker is a multiple of four even
// after wrapping and 10 is not. Tests that ask whether a pixel was drawn on depend on that.
constexpr Color4B kClear { 10, 20, 30, 255 };

void beginSmallFrame(SoftwareRenderer& renderer, float side, float scale, Color4B clear = kClear)
{
    // The side is in points and the framebuffer in pixels: side 16 at scale 2 gives 32 by 32.
    renderer.beginFrame({ Size(side, side), scale, clear });
}

}

// The headless fixture gives each test an engine of its own, which takes the objects it made with it.
class SoftwareRendererTest : public testing_support::HeadlessFixture {
protected:
    // A new engine brings a new director, which must be given the renderer and the clear colour
    // again. That is why this is done in the hook and not once per test.
    void engineStarted() override
    {
        HeadlessFixture::engineStarted();
        director().setRenderer(&m_software);
        director().setClearColor(kClear);
    }

    // Sets the scale and the design size before the scene runs, then runs one frame so that the
    // scene is in place when the test adds nodes to it.
    Scene* startScene(float side, float contentScale)
    {
        director().setContentScaleFactor(contentScale);
        director().setDesignResolutionSize(side, side, ResolutionPolicy::ShowAll);
        Scene* scene = Scene::create();
        director().runWithScene(scene);
        frames(1);
        return scene;
    }

    // One renderer serves each engine started within a test, so a setting such as the fast path
    // carries over to the next case unless it is set again.
    SoftwareRenderer m_software;
};

// The displayed picture is the texture flipped, then turned clockwise; each texel covers an
// n x n block at content scale n. Expected texels come from turning the block back by hand.
TEST_F(SoftwareRendererTest, NearestSpritesGiveExactBlocksThroughRotationAndFlip)
{
    struct Case {
        float contentScale;
        float rotation;
        bool flipX;
        bool flipY;
        FastPath path;
    };
    Case const cases[] = {
        { 1, 0, false, false, FastPath::Enabled },
        { 2, 0, false, false, FastPath::Enabled },
        { 3, 0, false, false, FastPath::Enabled },
        { 2, 0, false, false, FastPath::Disabled },
        { 2, 0, true, false, FastPath::Enabled },
        { 2, 0, false, true, FastPath::Disabled },
        { 2, 90, false, false, FastPath::Enabled },
        { 3, 90, false, false, FastPath::Enabled },
        { 2, 180, true, false, FastPath::Enabled },
        { 2, 270, false, true, FastPath::Enabled },
        { 2, -90, true, true, FastPath::Enabled },
    };
    constexpr int kTexels = 4;
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.contentScale << " rotation " << c.rotation << " flip "
                                        << c.flipX << c.flipY << " fast " << (c.path == FastPath::Enabled));
        // Each case starts its own scene on an engine of its own.
        relaunch();
        Ref<Texture> texture = makeTexture(kTexels, kTexels, checker, Sampling::Nearest);
        m_software.setFastPath(c.path);
        Scene* scene = startScene(16, c.contentScale);
        Sprite* sprite = Sprite::createWithTexture(texture.get());
        // At content scale n the four texels measure 4/n points, and this scale makes them 4
        // points. Around position 8 that is points 6 to 10, so at n = 2 the sprite fills pixels 12
        // to 20 and each texel a 2 by 2 block.
        sprite->setScale(c.contentScale);
        sprite->setPosition(8, 8);
        sprite->setRotation(c.rotation);
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        scene->addChild(sprite);
        director().drawScene();

        Image const& frame = m_software.framebuffer();
        int n = static_cast<int>(c.contentScale);
        ASSERT_EQ(frame.width, 16 * n);
        ASSERT_EQ(frame.height, 16 * n);
        int first = 6 * n, last = 10 * n;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                Color4B expected = kClear;
                if (x >= first && x < last && y >= first && y < last) {
                    int dx = (x - first) / n, dy = (y - first) / n;
                    // The remainder of a negative number is negative in C++, so four is added
                    // before the second one: -90 gives -1, then 3, the same as three clockwise
                    // quarter turns.
                    int turns = ((static_cast<int>(c.rotation) / 90) % 4 + 4) % 4;
                    // Each round undoes one clockwise turn, taking (dx, dy) to (dy, 3 - dx). The
                    // displayed top left corner (0, 0) thus comes from (0, 3), the bottom left of
                    // the picture before the turn.
                    for (int turn = 0; turn < turns; ++turn) {
                        int previousX = dx;
                        dx = dy;
                        dy = kTexels - 1 - previousX;
                    }
                    // The flips are undone last because drawing applies them first. In the other
                    // order the cases that combine a flip with a quarter turn would expect the
                    // wrong texels.
                    if (c.flipX)
                        dx = kTexels - 1 - dx;
                    if (c.flipY)
                        dy = kTexels - 1 - dy;
                    expected = checker(dx, dy);
                }
                ASSERT_EQ(pixelAt(frame, x, y), expected) << "at " << x << "," << y;
            }
    }
}

TEST_F(SoftwareRendererTest, LaterNodesDrawOverEarlierOnes)
{
    Scene* scene = startScene(16, 2);
    LayerColor* red = LayerColor::create({ 255, 0, 0, 255 }, 8, 8);
    LayerColor* blue = LayerColor::create({ 0, 0, 255, 255 }, 8, 8);
    blue->setPosition(4, 4);
    scene->addChild(red);
    scene->addChild(blue);
    director().drawScene();
    // Pixel (12, 20) is point (6, 6): inside both layers.
    EXPECT_EQ(pixelAt(m_software.framebuffer(), 12, 20), rgba(0, 0, 255, 255));
    // Pixel (2, 30) has its centre at point (1.25, 0.75), which only the red layer covers.
    EXPECT_EQ(pixelAt(m_software.framebuffer(), 2, 30), rgba(255, 0, 0, 255));

    // Raising red above its sibling must reverse the order in the overlap without adding the nodes
    // again. Pixel (20, 12), near point (10, 10), lies in blue alone and stays blue.
    red->setZOrder(1);
    director().drawScene();
    EXPECT_EQ(pixelAt(m_software.framebuffer(), 12, 20), rgba(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(m_software.framebuffer(), 20, 12), rgba(0, 0, 255, 255));
}

// Worked by hand from: source rgb = texel * tint / 255, source alpha = texel alpha * opacity / 255,
// out = (source * a + destination * (255 - a)) / 255, alpha = a + destination alpha * (255 - a) / 255.
TEST_F(SoftwareRendererTest, TintAndOpacityGiveTheDocumentedPixelValues)
{
    struct Case {
        char const* what;
        Color4B texel;
        Color4B tintAndOpacity;
        Color4B destination;
        Color4B expected;
    };
    // Results are rounded to the nearest integer at each stage. For alpha times opacity, 128 * 128
    // / 255 gives 64, so red is 64 and blue 255 * 191 / 255 = 191. For the tint, 200 * 128 / 255
    // gives 100. Over the transparent framebuffer the alpha becomes 128 and not 255.
    Case const cases[] = {
        { "untouched opaque texel", { 200, 100, 50, 255 }, { 255, 255, 255, 255 }, kClear, { 200, 100, 50, 255 } },
        { "tint scales each channel", { 200, 100, 50, 255 }, { 128, 255, 0, 255 }, kClear, { 100, 100, 0, 255 } },
        { "half opacity over black", { 255, 255, 255, 255 }, { 255, 255, 255, 128 }, { 0, 0, 0, 255 }, { 128, 128, 128, 255 } },
        { "transparent texel leaves the pixel", { 255, 255, 255, 0 }, { 255, 255, 255, 255 }, { 10, 20, 30, 255 }, { 10, 20, 30, 255 } },
        { "zero opacity leaves the pixel", { 255, 0, 0, 255 }, { 255, 255, 255, 0 }, { 10, 20, 30, 255 }, { 10, 20, 30, 255 } },
        { "texel alpha blends", { 255, 0, 0, 128 }, { 255, 255, 255, 255 }, { 0, 0, 255, 255 }, { 128, 0, 127, 255 } },
        { "texel alpha times opacity", { 255, 0, 0, 128 }, { 255, 255, 255, 128 }, { 0, 0, 255, 255 }, { 64, 0, 191, 255 } },
        { "onto a transparent framebuffer", { 255, 255, 255, 128 }, { 255, 255, 255, 255 }, { 0, 0, 0, 0 }, { 128, 128, 128, 128 } },
    };
    SoftwareRenderer renderer;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Ref<Texture> texture = makeTexture(1, 1, [&](int, int) { return c.texel; }, Sampling::Nearest);
        // Both loops must give the same documented value, so each case is drawn once through
        // either.
        for (FastPath path : { FastPath::Enabled, FastPath::Disabled }) {
            renderer.setFastPath(path);
            // The destination of the blend is put in place as the clear colour, which the quad
            // then covers completely.
            beginSmallFrame(renderer, 1, 1, c.destination);
            renderer.drawQuad(rectQuad({ 0, 0, 1, 1 }, texture.get(), { 0, 0, 1, 1 }, c.tintAndOpacity));
            EXPECT_EQ(pixelAt(renderer.framebuffer(), 0, 0), c.expected);
        }
    }
    // Solid quads use their colour and alpha as they are.
    beginSmallFrame(renderer, 1, 1, { 255, 255, 255, 255 });
    // Black at alpha 128 over white leaves 255 * 127 / 255 = 127 in each channel, and the alpha
    // comes back to 255.
    renderer.drawQuad(rectQuad({ 0, 0, 1, 1 }, nullptr, {}, { 0, 0, 0, 128 }));
    EXPECT_EQ(pixelAt(renderer.framebuffer(), 0, 0), rgba(127, 127, 127, 255));
}

// The integer blend rounds to the nearest value for every alpha and destination.
TEST_F(SoftwareRendererTest, BlendRoundsToNearestForEveryAlpha)
{
    // Red rises with x while green falls, so one row of 256 pixels holds each possible destination
    // value in two channels.
    Ref<Texture> ramp = makeTexture(256, 1, [](int x, int) { return rgba(uint8_t(x), uint8_t(255 - x), uint8_t(x), 255); }, Sampling::Nearest);
    SoftwareRenderer renderer;
    renderer.beginFrame({ Size(256, 1), 1, kClear });
    for (int source : { 0, 77, 128, 255 })
        for (int alpha = 0; alpha < 256; ++alpha) {
            // The previous blend has overwritten the ramp, so it is drawn afresh for each alpha.
            renderer.beginFrame({ Size(256, 1), 1, kClear });
            renderer.drawQuad(rectQuad({ 0, 0, 256, 1 }, ramp.get(), { 0, 0, 256, 1 }));
            renderer.drawQuad(rectQuad({ 0, 0, 256, 1 }, nullptr, {}, rgba(uint8_t(source), uint8_t(source), uint8_t(source), uint8_t(alpha))));
            for (int x = 0; x < 256; ++x) {
                // Computes the exact quotient and rounds it: source 77 at alpha 128 over 10 is
                // 11126 / 255 = 43.6, so 44. Because 255 is odd, no quotient ends in exactly one
                // half, and the nearest value is never ambiguous.
                auto expect = [&](int destination) {
                    return static_cast<uint8_t>(std::lround((source * alpha + destination * (255 - alpha)) / 255.0));
                };
                Color4B got = pixelAt(renderer.framebuffer(), x, 0);
                ASSERT_EQ(got.r, expect(x)) << "source " << source << " alpha " << alpha << " destination " << x;
                ASSERT_EQ(got.g, expect(255 - x)) << "source " << source << " alpha " << alpha;
            }
        }
}

// Pixels inside the rectangle must change and those outside must keep the clear colour, whatever
// kind of quad is drawn.
TEST_F(SoftwareRendererTest, ScissorKeepsEveryPixelOutsideItsRectangle)
{
    struct Case {
        char const* what;
        Rect scissor;
    };
    Case const cases[] = {
        { "whole points", { 2, 3, 8, 5 } },
        { "fractional edges, some on pixel centres", { 1.25f, 2.75f, 6.5f, 4.1f } },
        { "wider than the screen, like a scrolling band", { -10, 4, 40, 6 } },
        { "negative size", { 10, 10, -4, -3 } },
        { "outside the screen", { 20, 20, 5, 5 } },
        { "empty", { 4, 4, 0, 0 } },
    };
    constexpr float kSide = 16, kScale = 2;
    Ref<Texture> texture = makeTexture(4, 4, checker, Sampling::Nearest);
    SoftwareRenderer renderer;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        beginSmallFrame(renderer, kSide, kScale);
        renderer.enableScissor(c.scissor);
        // Everything a frame may hold: a solid fill, an upright and a turned sprite.
        renderer.drawQuad(rectQuad({ -1, -1, 18, 18 }, nullptr, {}, { 200, 0, 0, 255 }));
        renderer.drawQuad(rectQuad({ 0, 0, 16, 16 }, texture.get(), { 0, 0, 4, 4 }, { 255, 255, 255, 200 }));
        QuadCommand turned = rectQuad({ 0, 0, 1, 1 }, texture.get(), { 0, 0, 4, 4 });
        // A diamond around (8, 8) whose corners lie 4 points beyond each side of the screen. Its
        // sloping edges keep it out of the upright loop, so the general loop has to respect the
        // scissor too.
        turned.positions = { Vec2(8, -4), Vec2(20, 8), Vec2(8, 20), Vec2(-4, 8) };
        renderer.drawQuad(turned);

        // A negative size spans the same area from the opposite corner: origin 10 with width -4
        // covers 6 to 10, pixels 12 to 20. Taking the smaller and larger edge handles both signs.
        double left = std::min(c.scissor.getMinX(), c.scissor.getMaxX()) * kScale;
        double right = std::max(c.scissor.getMinX(), c.scissor.getMaxX()) * kScale;
        // Points count upwards and rows downwards, so the larger y gives the top row: y from 7 to
        // 10 on the 16 point side becomes rows 12 to 18.
        double top = (kSide - std::max(c.scissor.getMinY(), c.scissor.getMaxY())) * kScale;
        double bottom = (kSide - std::min(c.scissor.getMinY(), c.scissor.getMaxY())) * kScale;
        Image const& frame = renderer.framebuffer();
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                double cx = x + 0.5, cy = y + 0.5;
                // A pixel belongs to the rectangle when its centre does, with the left and top
                // edges included and the right and bottom ones not. The fractional case tests
                // this: its edges at 2.5 and 15.5 hit centres exactly, so column 2 is inside and
                // column 15 outside.
                bool inside = cx >= left && cx < right && cy >= top && cy < bottom;
                Color4B got = pixelAt(frame, x, y);
                // The test for a change holds because the solid fill and the upright sprite each
                // cover the whole screen, and 200 of red under a sprite of opacity 200 leaves at
                // least 43, well above the 10 of the clear.
                if (inside)
                    ASSERT_NE(got, kClear) << "at " << x << "," << y;
                else
                    ASSERT_EQ(got, kClear) << "at " << x << "," << y;
            }

        // Pixel (31, 31) lies outside each rectangle of the table, so green can only appear there
        // once the scissor is off.
        renderer.disableScissor();
        renderer.drawQuad(rectQuad({ 15, 0, 1, 1 }, nullptr, {}, { 0, 255, 0, 255 }));
        EXPECT_EQ(pixelAt(frame, 31, 31), rgba(0, 255, 0, 255));
    }
}

// Quads that share edges cover every pixel exactly once: a half-transparent white over black
// shows 128 where covered once, 191 where twice and 0 where missed.
TEST_F(SoftwareRendererTest, QuadsSharingEdgesCoverEachPixelOnce)
{
    struct Case {
        char const* what;
        float scale;
        float rotationDegrees;
        float jitter;
        FastPath path;
    };
    Case const cases[] = {
        { "upright grid, fast loop", 2, 0, 0, FastPath::Enabled },
        { "upright grid, general loop", 2, 0, 0, FastPath::Disabled },
        { "upright grid at scale 1", 1, 0, 0, FastPath::Enabled },
        { "turned grid", 2, 30, 0, FastPath::Enabled },
        { "turned grid with uneven cells", 2, 17, 0.3f, FastPath::Enabled },
        { "quarter-turned uneven cells", 1, 90, 0.25f, FastPath::Enabled },
    };
    constexpr int kCells = 5;
    constexpr float kSide = 16;
    SoftwareRenderer renderer;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        renderer.setFastPath(c.path);
        beginSmallFrame(renderer, kSide, c.scale, { 0, 0, 0, 255 });
        // Grid space [0, kCells]^2 to world points: cells of 2.7 points, turned about (8, 8).
        double angle = c.rotationDegrees * 3.14159265358979323846 / 180;
        double cosine = std::cos(angle), sine = std::sin(angle);
        // The computed cosine of a quarter turn is a tiny number and not zero. The exact values
        // keep the turned edges parallel to the pixel grid.
        if (c.rotationDegrees == 90)
            cosine = 0, sine = 1;
        constexpr double kCell = 2.7;
        // Grid point 2.5 lands on (8, 8), so the upright grid runs from 8 - 2.5 * 2.7 = 1.25 to
        // 14.75 points.
        auto toWorld = [&](double s, double t) {
            double x = (s - kCells / 2.0) * kCell, y = (t - kCells / 2.0) * kCell;
            return Vec2(float(8 + cosine * x - sine * y), float(8 + sine * x + cosine * y));
        };
        // Neighbouring cells ask for a shared corner with the same i and j and so get
        // bit-identical floats, without which gaps or overlaps would be the test's own doing.
        // Corners on the border are not moved, so the outline stays the plain square that the
        // check below assumes.
        auto vertex = [&](int i, int j) {
            bool interior = i > 0 && j > 0 && i < kCells && j < kCells;
            double ds = interior ? c.jitter * std::sin(i * 7.1 + j * 3.3) : 0;
            double dt = interior ? c.jitter * std::cos(i * 2.3 + j * 5.9) : 0;
            return toWorld(i + ds, j + dt);
        };
        for (int j = 0; j < kCells; ++j)
            for (int i = 0; i < kCells; ++i) {
                QuadCommand cell;
                cell.positions = { vertex(i, j), vertex(i + 1, j), vertex(i + 1, j + 1), vertex(i, j + 1) };
                cell.color = { 255, 255, 255, 128 };
                renderer.drawQuad(cell);
            }
        // A skipped cell would leave a hole, so this tells a discarded quad apart from an error in
        // the coverage of an edge.
        EXPECT_EQ(renderer.counters().skippedQuads, 0u);

        Image const& frame = renderer.framebuffer();
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                // The pixel centre back in grid space.
                double wx = (x + 0.5) / c.scale - 8, wy = kSide - (y + 0.5) / c.scale - 8;
                // Turns the point back with the transposed rotation and then undoes the scaling of
                // toWorld.
                double s = (cosine * wx + sine * wy) / kCell + kCells / 2.0;
                double t = (-sine * wx + cosine * wy) / kCell + kCells / 2.0;
                constexpr double kMargin = 1e-6;
                // The outer edge may pass through pixel centres: 1.25 points at scale 2 is pixel
                // coordinate 2.5. Rounding then decides which side such a pixel falls on, so
                // within the margin covered and uncovered are both accepted, but twice covered is
                // not.
                bool inside = s > kMargin && s < kCells - kMargin && t > kMargin && t < kCells - kMargin;
                bool outside = s < -kMargin || s > kCells + kMargin || t < -kMargin || t > kCells + kMargin;
                uint8_t value = pixelAt(frame, x, y).r;
                if (inside)
                    ASSERT_EQ(value, 128) << "at " << x << "," << y;
                else if (outside)
                    ASSERT_EQ(value, 0) << "at " << x << "," << y;
                else
                    ASSERT_TRUE(value == 0 || value == 128) << "at " << x << "," << y;
            }
    }
}

// The fast loop for upright nearest quads must pick the very texels the general loop picks.
TEST_F(SoftwareRendererTest, FastLoopMatchesGeneralLoop)
{
    // Mixes opaque and partly transparent texels so that wrong picks show in the blend as well as
    // in the colour.
    Ref<Texture> texture = makeTexture(8, 8, [](int x, int y) {
        return rgba(uint8_t(30 * x), uint8_t(30 * y), uint8_t(255 - 20 * x), uint8_t((x + y) % 3 == 0 ? 255 : 40 * (x + y)));
    }, Sampling::Nearest);
    // Covers whole and fractional placements, partial texel rectangles, a texel rectangle with
    // negative size that flips the picture, a world rectangle with negative size, and one wider
    // than the screen.
    std::vector<QuadCommand> quads = {
        rectQuad({ 0, 0, 16, 16 }, texture.get(), { 0, 0, 8, 8 }),
        rectQuad({ 1.3f, 2.7f, 5.5f, 3.25f }, texture.get(), { 1, 2, 5, 3 }, { 255, 128, 40, 255 }),
        rectQuad({ 7.75f, 0.5f, 3, 9.1f }, texture.get(), { 0.5f, 0.25f, 7, 7.5f }, { 255, 255, 255, 100 }),
        rectQuad({ 3, 3, 6, 6 }, texture.get(), { 8, 8, -8, -8 }),
        rectQuad({ 10, 10, -7.3f, -4 }, texture.get(), { 2, 2, 3, 3 }, { 90, 200, 255, 230 }),
        rectQuad({ -3, 12, 30, 2.2f }, texture.get(), { 0, 0, 8, 1 }),
    };
    SoftwareRenderer fast, general;
    general.setFastPath(FastPath::Disabled);
    for (float scale : { 1.0f, 1.5f, 2.0f, 3.0f }) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        for (SoftwareRenderer* renderer : { &fast, &general }) {
            beginSmallFrame(*renderer, 16, scale);
            // The scissor cuts into the quads at fractional positions, so the texel for the first
            // visible pixel has to be computed from somewhere inside the quad.
            renderer->enableScissor({ 0.5f, 1, 14, 13.7f });
            for (QuadCommand const& quad : quads)
                renderer->drawQuad(quad);
        }
        // These counts show that the two renderers really took different loops, without which
        // equal pixels would prove nothing. They match one frame's quads at each scale, so the
        // counters start again with each frame.
        EXPECT_EQ(fast.counters().fastQuads, quads.size());
        EXPECT_EQ(general.counters().generalQuads, quads.size());
        ASSERT_EQ(fast.framebuffer().width, general.framebuffer().width);
        EXPECT_TRUE(fast.framebuffer().pixels == general.framebuffer().pixels);
    }
}

// The shortcuts of the fast loop (solids for one-colour quads, fills left unwritten under opaque
// quads, over the whole frame or a part of it) draw what the general loop draws, frame after frame;
// and every upright quad takes the fast loop, linear ones too.
TEST_F(SoftwareRendererTest, ShortcutsOfTheFastLoopDrawWhatTheGeneralLoopDraws)
{
    // A picture with a block of one colour in it and a half-transparent corner.
    auto pictureColour = [](int x, int y) {
        // Texels 2 to 4 across and 1 to 3 down share one colour, so a quad showing only this block
        // can be drawn as a solid although the picture as a whole cannot.
        if (x >= 2 && x < 5 && y >= 1 && y < 4)
            return rgba(90, 30, 200, 160);
        return rgba(uint8_t(30 * x), uint8_t(25 * y), uint8_t(7 * x * y), uint8_t(x + y > 12 ? 100 : 255));
    };
    Ref<Texture> picture = makeTexture(8, 8, pictureColour, Sampling::Nearest);
    Ref<Texture> smooth = makeTexture(8, 8, pictureColour, Sampling::Linear);
    Ref<Texture> dot = makeTexture(1, 1, [](int, int) { return rgba(255, 255, 255, 255); }, Sampling::Nearest);
    Ref<Texture> smoothDot = makeTexture(1, 1, [](int, int) { return rgba(20, 40, 60, 200); }, Sampling::Linear);
    Ref<Texture> opaque = makeTexture(32, 32, checker, Sampling::Linear);
    Rect const whole { 0, 0, 16, 16 };
    struct Case {
        char const* what;
        std::vector<QuadCommand> quads;
        Color4B clear { kClear };
    };
    // More opaque quads than the fill keeps holes for, then one blended across them all.
    std::vector<QuadCommand> tiles;
    // Four columns and three rows at a pitch of 4 points. The tiles are smaller than the pitch, so
    // the clear has to show in the gaps between them; the integer division picks the row.
    for (int index = 0; index < 12; ++index)
        tiles.push_back(rectQuad({ float(index % 4) * 4, float(index / 4) * 4, 3, 3.5f }, opaque.get(), { 0, 0, 32, 32 }));
    tiles.push_back(rectQuad({ 1, 1, 14, 13 }, picture.get(), { 0, 0, 8, 8 }, { 255, 255, 255, 150 }));
    // The order of the quads matters in each case, because an opaque quad can make the fill or the
    // quads below it unnecessary while a blended one needs them drawn.
    Case const cases[] = {
        { "a veil over a picture",
            { rectQuad(whole, picture.get(), { 0, 0, 8, 8 }), rectQuad({ 2, 3, 9, 7 }, dot.get(), { 0, 0, 1, 1 }, { 0, 0, 0, 127 }) } },
        { "a linear one-texel veil, tinted", { rectQuad(whole, picture.get(), { 0, 0, 8, 8 }), rectQuad({ 1, 1, 13, 5.5f }, smoothDot.get(), { 0, 0, 1, 1 }, { 255, 128, 0, 200 }) } },
        { "the one-colour block of a picture, nearest and linear",
            { rectQuad({ 1, 1, 6, 6 }, picture.get(), { 2, 1, 3, 3 }, { 200, 255, 255, 255 }), rectQuad({ 8, 8, 6, 6 }, smooth.get(), { 2.5f, 1.5f, 2, 2 }) } },
        { "linear pictures one texel per pixel, on and off texel centres",
            { rectQuad({ 0, 0, 4, 4 }, smooth.get(), { 0, 0, 8, 8 }), rectQuad({ 8, 0, 4, 4 }, smooth.get(), { 0.5f, 0, 8, 8 }), rectQuad({ 4.25f, 8, 4, 4 }, smooth.get(), { 0, 0, 8, 8 }) } },
        { "the clear under a colour layer under an opaque picture",
            { rectQuad(whole, nullptr, {}, { 9, 9, 9, 255 }), rectQuad(whole, dot.get(), { 0, 0, 1, 1 }, { 40, 50, 60, 255 }), rectQuad(whole, opaque.get(), { 0, 0, 32, 32 }),
                rectQuad({ 3, 3, 4, 4 }, picture.get(), { 0, 0, 8, 8 }) } },
        { "half-transparent layers over the clear and over drawn pixels",
            { rectQuad(whole, nullptr, {}, { 200, 9, 9, 100 }), rectQuad(whole, dot.get(), { 0, 0, 1, 1 }, { 40, 250, 60, 77 }), rectQuad({ 3, 3, 4, 4 }, picture.get(), { 0, 0, 8, 8 }),
                rectQuad(whole, nullptr, {}, { 0, 0, 0, 128 }) } },
        { "an opaque layer over a drawn frame, then a picture",
            { rectQuad({ 3, 3, 4, 4 }, picture.get(), { 0, 0, 8, 8 }), rectQuad(whole, nullptr, {}, { 1, 2, 3, 255 }), rectQuad({ 5, 5, 4, 4 }, picture.get(), { 0, 0, 8, 8 }) } },
        { "a whole-frame picture that is not opaque", { rectQuad(whole, nullptr, {}, { 1, 200, 3, 255 }), rectQuad(whole, picture.get(), { 0, 0, 8, 8 }) } },
        { "opaque quads over parts of the clear, then blends across them and the clear",
            { rectQuad({ 0, 4, 16, 6 }, opaque.get(), { 0, 0, 32, 32 }), rectQuad({ 3, 0, 5, 16 }, nullptr, {}, { 70, 80, 90, 255 }),
                rectQuad({ 5, 5, 3, 3 }, picture.get(), { 0, 0, 8, 8 }), rectQuad({ 1, 2, 13, 11 }, nullptr, {}, { 250, 250, 0, 90 }) } },
        { "the same over a clear that is not opaque",
            { rectQuad({ 0, 4, 16, 6 }, opaque.get(), { 0, 0, 32, 32 }), rectQuad({ 3, 0, 5, 16 }, nullptr, {}, { 70, 80, 90, 255 }),
                rectQuad({ 1, 2, 13, 11 }, nullptr, {}, { 250, 250, 0, 90 }) },
            { 10, 20, 30, 120 } },
        { "more opaque quads than holes kept", tiles },
    };
    SoftwareRenderer fast, general;
    general.setFastPath(FastPath::Disabled);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        for (SoftwareRenderer* renderer : { &fast, &general }) {
            // The frame before left other pixels behind, which a skipped fill must not show.
            beginSmallFrame(*renderer, 16, 2);
            // Fills part of the earlier frame with magenta, a colour that would stand out if a
            // pixel were wrongly left unwritten in the next frame.
            renderer->drawQuad(rectQuad({ 2, 2, 9, 9 }, nullptr, {}, { 255, 0, 255, 255 }));
            renderer->endFrame();
            beginSmallFrame(*renderer, 16, 2, c.clear);
            for (QuadCommand const& quad : c.quads)
                renderer->drawQuad(quad);
            // The frame is ended before the pixels are compared, since part of the clear may still
            // be waiting to be written until then.
            renderer->endFrame();
        }
        // Upright quads must not fall back to the general loop, otherwise the comparison would
        // test that loop against itself.
        EXPECT_EQ(fast.counters().generalQuads, 0u);
        EXPECT_TRUE(fast.framebuffer().pixels == general.framebuffer().pixels);
    }
}

// An opaque picture over the whole frame hides the fill below it; once the picture is replaced
// by one with transparent texels, the fill shows through them again.
TEST_F(SoftwareRendererTest, AReplacedPictureHidesOnlyWhileItIsOpaque)
{
    Ref<Texture> texture = makeTexture(2, 2, [](int, int) { return rgba(200, 0, 0, 255); }, Sampling::Nearest);
    // Draws one whole frame and returns its top left pixel, which shows the first texel or, where
    // that is transparent, the blue clear.
    auto draw = [&] {
        m_software.beginFrame({ Size(4, 4), 1, { 0, 0, 255, 255 } });
        m_software.drawQuad(rectQuad({ 0, 0, 4, 4 }, texture.get(), { 0, 0, 2, 2 }));
        m_software.endFrame();
        return pixelAt(m_software.framebuffer(), 0, 0);
    };
    EXPECT_EQ(draw(), rgba(200, 0, 0, 255));
    Image seeThrough;
    seeThrough.width = 2;
    seeThrough.height = 2;
    // The first texel is red with alpha 0 and the other three are opaque green. A single
    // transparent texel is enough to make the fill necessary again.
    seeThrough.pixels = { 200, 0, 0, 0, 0, 200, 0, 255, 0, 200, 0, 255, 0, 200, 0, 255 };
    // The same texture object gets new pixels, so what the renderer knew about its being opaque
    // must not outlive the update.
    ASSERT_TRUE(texture->updateImage(seeThrough));
    EXPECT_EQ(draw(), rgba(0, 0, 255, 255));
}

// The vector span loops (SSE2, and AVX2 where the processor has it) write what the portable loop
// writes: every source alpha over every kind of destination, spans of every length and offset.
TEST_F(SoftwareRendererTest, EverySpanLoopDrawsTheSamePixels)
{
    // Alpha is 255 for some texels, 0 for others and spread between for the rest, so opaque,
    // invisible and blended pixels alternate within a span.
    Ref<Texture> ramp = makeTexture(64, 64, [](int x, int y) {
        uint8_t alpha = (x * 4 + y * 7) % 5 == 0 ? 255 : (x * 4 + y * 7) % 7 == 0 ? 0 : uint8_t((x * 13 + y * 29) % 256);
        return rgba(uint8_t(x * 4), uint8_t(255 - y * 4), uint8_t((x * y) % 256), alpha);
    }, Sampling::Nearest);
    Ref<Texture> smooth = makeTexture(8, 8, checker, Sampling::Linear);
    auto draw = [&](SoftwareRenderer& renderer) {
        // At scale 2 the frame is 74 pixels wide, not a multiple of 4 or 8, so whole rows end in a
        // remainder. The clear has alpha 200, which makes the blending of the destination alpha
        // visible.
        renderer.beginFrame({ Size(37, 29), 2, { 30, 60, 90, 200 } });
        renderer.drawQuad(rectQuad({ 0, 0, 37, 29 }, ramp.get(), { 0, 0, 64, 64 }));
        // Each step moves the quad by 5 pixels and widens it by 2, from 6 to 28, which varies the
        // offset and the remainder of the spans. The solid's opacity runs from 0 to 253 along the
        // way.
        for (int index = 0; index < 12; ++index) {
            Rect where { float(index * 2.5), float(index * 1.75), float(3 + index), float(13 - index) };
            renderer.drawQuad(rectQuad(where, ramp.get(), { float(index), float(index * 3), 9, 17 }, { 255, uint8_t(255 - index * 9), 255, uint8_t(40 + index * 17) }));
            renderer.drawQuad(rectQuad({ where.origin.x + 5, where.origin.y, 7, 3 }, nullptr, {}, { 200, 100, 0, uint8_t(index * 23) }));
        }
        QuadCommand turned = rectQuad({ 0, 0, 1, 1 }, smooth.get(), { 0, 0, 8, 8 }, { 255, 255, 255, 180 });
        turned.positions = { Vec2(18, 2), Vec2(34, 14), Vec2(20, 27), Vec2(4, 15) };
        renderer.drawQuad(turned);
        renderer.endFrame();
    };
    SoftwareRenderer portable;
    portable.setSpanLoops(SpanLoops::Portable);
    draw(portable);
    for (SpanLoops loops : { SpanLoops::Sse2, SpanLoops::Widest }) {
        SoftwareRenderer vector;
        vector.setSpanLoops(loops);
        // Names the loops the renderer really uses, since the widest ones depend on the processor
        // the test runs on.
        SCOPED_TRACE(vector.spanLoopsName());
        draw(vector);
        EXPECT_TRUE(vector.framebuffer().pixels == portable.framebuffer().pixels);
    }
}

// Pictures draw the same pixels in every span loop, and in the upright loop as in the general one:
// one to one, magnified and minified by whole and uneven factors, off the pixel grid, flipped and
// past the picture's edges, from opaque and translucent pictures, plain, faded and tinted.
TEST_F(SoftwareRendererTest, ScaledPicturesDrawTheSamePixelsInEveryLoop)
{
    Ref<Texture> photo = makeTexture(37, 23, [](int x, int y) {
        return Color4B { uint8_t(x * 7), uint8_t(y * 11), uint8_t((x * y * 5) % 256), 255 };
    }, Sampling::Linear);
    // Works on the squared distance from the middle: opaque below 60, clear above 180, and between
    // them falling from 255 to 15. That gives a soft edge where the alpha itself is interpolated.
    Ref<Texture> cutOut = makeTexture(29, 31, [](int x, int y) {
        int ring = (x - 14) * (x - 14) + (y - 15) * (y - 15);
        uint8_t alpha = ring < 60 ? 255 : ring > 180 ? 0 : uint8_t(255 - (ring - 60) * 2);
        return Color4B { uint8_t(255 - x * 8), uint8_t(y * 8), uint8_t(x * y % 256), alpha };
    }, Sampling::Linear);
    Ref<Texture> backdrop = makeTexture(12, 12, checker, Sampling::Nearest);
    struct Case {
        char const* what;
        Rect world;
        Rect texels;
    };
    // Texel rectangles that stay inside the picture fit into 29 by 23, the largest size both
    // pictures hold. At scale 2 a world size of 14.5 by 11.5 points is 29 by 23 pixels, hence one
    // texel per pixel.
    Case const cases[] = {
        { "one to one", { 3, 4, 14.5f, 11.5f }, { 0, 0, 29, 23 } },
        { "one to one, flipped both ways", { 20, 9, 14.5f, 11.5f }, { 29, 23, -29, -23 } },
        { "magnified four times", { 0, 0, 48, 46 }, { 0, 0, 12, 11.5f } },
        { "magnified unevenly off the pixel grid", { 3.3f, 2.1f, 40.7f, 37.9f }, { 1.25f, 0.5f, 26, 19.5f } },
        { "minified two to one", { 1, 1, 14.5f, 11.5f }, { 0, 0, 29, 23 } },
        { "minified unevenly", { 2.5f, 3, 17.3f, 9.1f }, { 0, 0, 29, 23 } },
        { "minified five to one", { 20, 30, 5.8f, 4.6f }, { 0, 0, 29, 23 } },
        { "flipped both ways", { 4, 5, 33, 29 }, { 27, 21, -25, -19 } },
        { "past the picture's edges", { 0.5f, 0.25f, 47, 47.5f }, { -3, -2, 38, 30 } },
    };
    Color4B const colours[] = { { 255, 255, 255, 255 }, { 255, 255, 255, 140 }, { 200, 120, 50, 255 }, { 90, 255, 170, 77 } };
    // Returns the pixels by value, so the expected picture stays as it was while other renderers
    // draw. The patterned backdrop makes errors in blending depend on the place and therefore
    // visible.
    auto draw = [&](SoftwareRenderer& renderer, Case const& c, Texture const* texture, Color4B colour) {
        beginSmallFrame(renderer, 48, 2);
        renderer.drawQuad(rectQuad({ 0, 0, 48, 48 }, backdrop.get(), { 0, 0, 12, 12 }));
        renderer.drawQuad(rectQuad(c.world, texture, c.texels, colour));
        renderer.endFrame();
        return renderer.framebuffer().pixels;
    };
    struct Loops {
        SpanLoops spans;
        FastPath path;
    };
    Loops const others[] = { { SpanLoops::Portable, FastPath::Enabled }, { SpanLoops::Sse2, FastPath::Enabled }, { SpanLoops::Sse2, FastPath::Disabled },
        { SpanLoops::Widest, FastPath::Enabled }, { SpanLoops::Widest, FastPath::Disabled } };
    // The portable spans in the general loop are the reference, which is the one combination left
    // out of the list above.
    SoftwareRenderer reference;
    reference.setSpanLoops(SpanLoops::Portable);
    reference.setFastPath(FastPath::Disabled);
    for (Sampling sampling : { Sampling::Linear, Sampling::Nearest })
        for (Texture* texture : { photo.get(), cutOut.get() }) {
            // Set before the reference is drawn, so that it and the loops compared with it sample
            // the shared texture alike.
            if (sampling == Sampling::Nearest)
                texture->setAliasTexParameters();
            else
                texture->setAntiAliasTexParameters();
            for (Case const& c : cases)
                for (Color4B colour : colours) {
                    SCOPED_TRACE(testing::Message() << c.what << (texture == photo.get() ? ", opaque" : ", translucent")
                                                    << (sampling == Sampling::Linear ? ", linear" : ", nearest") << ", colour "
                                                    << int(colour.r) << " " << int(colour.g) << " " << int(colour.b) << " " << int(colour.a));
                    std::vector<uint8_t> expected = draw(reference, c, texture, colour);
                    for (Loops const& loops : others) {
                        // A new renderer for each combination starts without pixels or state from
                        // another case, so a mismatch belongs to the case named in the trace.
                        SoftwareRenderer renderer;
                        renderer.setSpanLoops(loops.spans);
                        renderer.setFastPath(loops.path);
                        SCOPED_TRACE(testing::Message() << renderer.spanLoopsName() << (loops.path == FastPath::Enabled ? ", upright loop" : ", general loop"));
                        EXPECT_TRUE(draw(renderer, c, texture, colour) == expected);
                    }
                }
        }
}

TEST_F(SoftwareRendererTest, LinearSamplingBlendsNeighboursAndClampsAtEdges)
{
    // Two texels, black then white, stretched over eight pixels: centres fall a quarter texel
    // apart, 0.125 texels from the first texel's centre and on.
    Ref<Texture> texture = makeTexture(2, 1, [](int x, int) { return x == 0 ? rgba(0, 0, 0, 255) : rgba(255, 255, 255, 255); }, Sampling::Linear);
    SoftwareRenderer renderer;
    struct Case {
        Sampling sampling;
        uint8_t expected[8];
    };
    // Pixel 2 lies 0.125 of the way from black to white, 31.9 rounded to 32, and pixel 3 at 0.375
    // gives 96. The first two and last two centres lie beyond the outer texel centres and take the
    // edge texel unchanged.
    Case const cases[] = {
        { Sampling::Nearest, { 0, 0, 0, 0, 255, 255, 255, 255 } },
        { Sampling::Linear, { 0, 0, 32, 96, 159, 223, 255, 255 } },
    };
    for (Case const& c : cases) {
        if (c.sampling == Sampling::Nearest)
            texture->setAliasTexParameters();
        else
            texture->setAntiAliasTexParameters();
        renderer.beginFrame({ Size(8, 1), 1, kClear });
        renderer.drawQuad(rectQuad({ 0, 0, 8, 1 }, texture.get(), { 0, 0, 2, 1 }));
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pixelAt(renderer.framebuffer(), x, 0).r, c.expected[x]) << "pixel " << x;
    }

    // An opaque red texel beside a transparent green one: the edge fades out in red, never green.
    Ref<Texture> edge = makeTexture(2, 1, [](int x, int) { return x == 0 ? rgba(255, 0, 0, 255) : rgba(0, 255, 0, 0); }, Sampling::Linear);
    renderer.beginFrame({ Size(8, 1), 1, { 0, 0, 0, 255 } });
    renderer.drawQuad(rectQuad({ 0, 0, 8, 1 }, edge.get(), { 0, 0, 2, 1 }));
    uint8_t previousRed = 255;
    for (int x = 0; x < 8; ++x) {
        Color4B got = pixelAt(renderer.framebuffer(), x, 0);
        // Green stays at zero because colour counts by its alpha: a texel with alpha 0 adds
        // nothing, however much of it falls under the pixel. Blending colour and alpha separately
        // would leave a green fringe.
        EXPECT_EQ(got.g, 0) << "pixel " << x;
        EXPECT_LE(got.r, previousRed) << "pixel " << x;
        previousRed = got.r;
    }
    // At pixel 2 the red texel has a weight of 0.875, which is 223 of 255 over black. By pixel 7
    // only the transparent texel is left.
    EXPECT_EQ(pixelAt(renderer.framebuffer(), 2, 0).r, 223);
    EXPECT_EQ(pixelAt(renderer.framebuffer(), 7, 0).r, 0);
}

TEST_F(SoftwareRendererTest, BadQuadsDrawNothingAndNeverReachOutsideTheirBuffers)
{
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const infinity = std::numeric_limits<float>::infinity();
    Ref<Texture> texture = makeTexture(4, 4, checker, Sampling::Nearest);
    struct Case {
        char const* what;
        QuadCommand quad;
    };
    // A single bad coordinate out of eight must be enough to reject a quad, so only one corner is
    // changed and the others stay ordinary.
    QuadCommand withNan = rectQuad({ 0, 0, 8, 8 });
    withNan.positions[2].x = nan;
    QuadCommand withInfinity = rectQuad({ 0, 0, 8, 8 }, texture.get(), { 0, 0, 4, 4 });
    withInfinity.positions[1].y = infinity;
    QuadCommand flat = rectQuad({ 0, 0, 8, 8 }, texture.get(), { 0, 0, 4, 4 });
    // The four corners all satisfy y = x, so the quad has no area and there is no mapping from
    // pixels back to texels to compute.
    flat.positions = { Vec2(0, 0), Vec2(4, 4), Vec2(8, 8), Vec2(2, 2) };
    // Texel positions of this size don't fit into a 32-bit integer, so they have to be caught
    // before they are converted to an index.
    QuadCommand absurdTexels = rectQuad({ 0, 0, 8, 8 }, texture.get(), { -1e12f, -1e12f, 2e12f, 2e12f });
    Case const cases[] = {
        { "a corner is not a number", withNan },
        { "a corner is infinitely far", withInfinity },
        { "all corners on one line", flat },
        { "off the screen", rectQuad({ 40, -30, 8, 8 }, texture.get(), { 0, 0, 4, 4 }) },
        { "texture coordinates far beyond any picture", absurdTexels },
        { "transparent solid", rectQuad({ 0, 0, 16, 16 }, nullptr, {}, { 255, 0, 0, 0 }) },
    };
    SoftwareRenderer renderer;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        for (FastPath path : { FastPath::Enabled, FastPath::Disabled }) {
            renderer.setFastPath(path);
            beginSmallFrame(renderer, 16, 2);
            // A copy is needed because the renderer draws into the same buffer. Comparing all of
            // it catches a stray pixel in any place.
            std::vector<uint8_t> before = renderer.framebuffer().pixels;
            renderer.drawQuad(c.quad);
            EXPECT_TRUE(renderer.framebuffer().pixels == before);
        }
    }
}

TEST_F(SoftwareRendererTest, TextureCoordinatesBeyondThePictureRepeatItsEdge)
{
    // Texels -4 to 8 of a 4-texel picture over 12 pixels: four copies of each edge texel either side.
    Ref<Texture> texture = makeTexture(4, 4, checker, Sampling::Nearest);
    SoftwareRenderer renderer;
    for (FastPath path : { FastPath::Enabled, FastPath::Disabled }) {
        renderer.setFastPath(path);
        renderer.beginFrame({ Size(12, 12), 1, kClear });
        renderer.drawQuad(rectQuad({ 0, 0, 12, 12 }, texture.get(), { -4, -4, 12, 12 }));
        Image const& frame = renderer.framebuffer();
        // Pixel x shows texel x - 4 held within 0 to 3: pixels 0 to 4 show texel 0, pixel 5 shows
        // texel 1, and pixels 7 to 11 show texel 3.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                ASSERT_EQ(pixelAt(frame, x, y), checker(std::clamp(x - 4, 0, 3), std::clamp(y - 4, 0, 3))) << x << "," << y;
    }
}

TEST_F(SoftwareRendererTest, EachFrameStartsClearWithTheScissorOff)
{
    SoftwareRenderer renderer;
    beginSmallFrame(renderer, 16, 2);
    // Left on deliberately, in a frame of another size and scale, so that the next beginFrame has
    // to end it.
    renderer.enableScissor({ 0, 0, 1, 1 });
    renderer.drawQuad(rectQuad({ 0, 0, 16, 16 }, nullptr, {}, { 255, 0, 0, 255 }));

    // Four different values, the alpha among them, show that the clear is stored as given and not
    // multiplied by its alpha.
    Color4B const clear { 1, 2, 3, 4 };
    renderer.beginFrame({ Size(8, 6), 1, clear });
    Image const& frame = renderer.framebuffer();
    ASSERT_EQ(frame.width, 8);
    ASSERT_EQ(frame.height, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(pixelAt(frame, x, y), clear);
    renderer.drawQuad(rectQuad({ 0, 0, 8, 6 }, nullptr, {}, { 0, 255, 0, 255 }));
    // Under the old scissor only the bottom left pixel (0, 5) could be drawn, so the opposite
    // corner is the one that shows it is off.
    EXPECT_EQ(pixelAt(frame, 7, 0), rgba(0, 255, 0, 255));
    EXPECT_EQ(pixelAt(frame, 0, 5), rgba(0, 255, 0, 255));
}

// The renderer keeps its frame and writes a clear only where the frames before drew; a run of
// unlike frames must still come out as each one drawn by a renderer that has drawn nothing else.
TEST_F(SoftwareRendererTest, AFrameShowsNothingOfTheFramesBefore)
{
    Ref<Texture> photo = makeTexture(32, 32, checker, Sampling::Nearest);
    // Every third diagonal is fully transparent, so a picture drawn with it lets through whatever
    // lies below, including leftovers of an earlier frame.
    Ref<Texture> cutOut = makeTexture(8, 8, [](int x, int y) { return Color4B { uint8_t(30 * x), 90, uint8_t(30 * y), uint8_t((x + y) % 3 ? 255 : 0) }; }, Sampling::Nearest);
    struct Frame {
        char const* what;
        Color4B clear;
        std::vector<QuadCommand> quads;
        float side { 16 };
    };
    std::vector<QuadCommand> many;
    // Six columns and four rows of 2 by 3 point quads with gaps between them, too many separate
    // places to remember one by one.
    for (int index = 0; index < 24; ++index)
        many.push_back(rectQuad({ float(index % 6) * 2.5f, float(index / 6) * 3.5f, 2, 3 }, cutOut.get(), { 0, 0, 8, 8 }));
    // The order is part of the test, because each frame relies on what the ones before left
    // behind: the same clear with pictures moved, a changed clear, a clear hidden by an opaque
    // picture, and a change of size and back.
    Frame const frames[] = {
        { "pictures here and there", kClear, { rectQuad({ 1, 1, 5, 5 }, cutOut.get(), { 0, 0, 8, 8 }), rectQuad({ 9, 3, 6, 12 }, photo.get(), { 0, 0, 32, 32 }) } },
        { "the same clear, pictures elsewhere", kClear, { rectQuad({ 4, 8, 5, 5 }, cutOut.get(), { 0, 0, 8, 8 }) } },
        { "nothing but the clear", kClear, {} },
        { "another clear", { 200, 100, 50, 255 }, { rectQuad({ 2, 2, 3, 3 }, nullptr, {}, { 0, 0, 255, 128 }) } },
        { "an opaque picture over it all", kClear, { rectQuad({ 0, 0, 16, 16 }, photo.get(), { 0, 0, 32, 32 }) } },
        { "the clear again, after a frame that wrote none", kClear, { rectQuad({ 10, 10, 4, 4 }, cutOut.get(), { 0, 0, 8, 8 }) } },
        { "more pictures than rectangles are kept apart", kClear, many },
        { "the clear alone after them", kClear, {} },
        { "a clear that is not opaque", { 10, 20, 30, 100 }, { rectQuad({ 5, 5, 6, 6 }, cutOut.get(), { 0, 0, 8, 8 }) } },
        { "a layer over the whole frame, then a picture", kClear,
            { rectQuad({ 0, 0, 16, 16 }, nullptr, {}, { 9, 9, 90, 255 }), rectQuad({ 3, 3, 4, 4 }, cutOut.get(), { 0, 0, 8, 8 }) } },
        { "opaque pictures in holes of the clear", kClear,
            { rectQuad({ 0, 0, 16, 5 }, photo.get(), { 0, 0, 32, 32 }), rectQuad({ 6, 6, 5, 5 }, photo.get(), { 0, 0, 32, 32 }) } },
        { "a larger frame", kClear, { rectQuad({ 2, 2, 5, 5 }, cutOut.get(), { 0, 0, 8, 8 }) }, 20 },
        { "back to the smaller", kClear, { rectQuad({ 12, 1, 3, 9 }, cutOut.get(), { 0, 0, 8, 8 }) } },
    };
    // This renderer lives through all the frames, while the one it is compared with is made anew
    // for each and has no past to show.
    SoftwareRenderer kept;
    for (Frame const& frame : frames) {
        SCOPED_TRACE(frame.what);
        SoftwareRenderer fresh;
        for (SoftwareRenderer* renderer : { &kept, &fresh }) {
            beginSmallFrame(*renderer, frame.side, 2, frame.clear);
            for (QuadCommand const& quad : frame.quads)
                renderer->drawQuad(quad);
            renderer->endFrame();
        }
        EXPECT_TRUE(kept.framebuffer().pixels == fresh.framebuffer().pixels);
    }
}

// The frame as Java's int pixels, 0xAARRGGBB, in every span loop: a frame whose width takes the
// vector loops and their tails, with every channel telling its pixel apart.
TEST_F(SoftwareRendererTest, ArgbIntsHoldEachPixelsChannelsInEveryLoop)
{
    Ref<Texture> ramp = makeTexture(37, 29, [](int x, int y) {
        return Color4B { uint8_t(x * 7), uint8_t(y * 8), uint8_t(255 - x * 3 - y), uint8_t(40 + x + y * 5) };
    }, Sampling::Nearest);
    for (SpanLoops loops : { SpanLoops::Portable, SpanLoops::Sse2, SpanLoops::Widest }) {
        SoftwareRenderer renderer;
        renderer.setSpanLoops(loops);
        SCOPED_TRACE(renderer.spanLoopsName());
        renderer.beginFrame({ Size(37, 29), 1, { 0, 0, 0, 0 } });
        // One texel per pixel over a transparent clear, so neighbouring pixels differ and a
        // swapped channel or a shifted pixel shows.
        renderer.drawQuad(rectQuad({ 0, 0, 37, 29 }, ramp.get(), { 0, 0, 37, 29 }));
        renderer.endFrame();
        Image const& frame = renderer.framebuffer();
        std::vector<uint32_t> ints(size_t(frame.width) * frame.height, 0);
        // Writes one int per pixel, row after row from the top, so the buffer must hold width
        // times height of them.
        renderer.writeArgb(ints.data());
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                Color4B c = pixelAt(frame, x, y);
                // The channels are widened to unsigned 32 bits before shifting, because an alpha
                // of 128 or more shifted by 24 would not fit a signed int.
                uint32_t expected = uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
                ASSERT_EQ(ints[size_t(y) * frame.width + x], expected) << "pixel " << x << ", " << y;
            }
        // The texel at 1, 0, (7, 0, 252, 41), blended over the transparent clear: (1, 0, 41, 41).
        EXPECT_EQ(ints[1], 0x29010029u);
    }
}

TEST_F(SoftwareRendererTest, ScreenshotHoldsTheFramebuffer)
{
    Scene* scene = startScene(16, 2);
    LayerColor* layer = LayerColor::create({ 40, 80, 120, 255 }, 5, 7);
    layer->setPosition(3, 2);
    scene->addChild(layer);
    director().drawScene();

    std::string path = (tempDir() / "shot.png").string();
    ASSERT_TRUE(m_software.saveScreenshot(path));
    Image saved = loadPng(path);
    EXPECT_EQ(saved.width, 32);
    EXPECT_EQ(saved.height, 32);
    // PNG is lossless, so the picture read back must match the framebuffer byte for byte, alpha
    // included.
    EXPECT_TRUE(saved.pixels == m_software.framebuffer().pixels);
    // The folder "missing" was never made, and a file that can't be written must be reported as
    // false.
    EXPECT_FALSE(m_software.saveScreenshot((tempDir() / "missing" / "shot.png").string()));
}
