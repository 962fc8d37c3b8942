// Game frames drawn by our rasterizer, by SDL2's software renderer and by pixman, taking turns in
// one process on the same display lists: the lists the real game drew (captured by framecapture
// into bench/frames/), plus synthetic ones that show how the cost grows with the sprites drawn and
// the size of the frame, how scaled pictures sample, and how an opaque full-screen picture compares
// with copying the frame.
//
//   FrameBench [--rounds N] [--span-loops widest|sse2|portable] [--peers ours|informed|all] [NAME...]
//
// Each peer is measured twice over. The informed peers get what our renderer knows and their own
// fastest formats: SDL draws in ARGB8888 (its native order) with textures converted once in setup;
// pixman gets opaque textures as x8b8g8r8, quads that show one opaque texel as fills, and fills
// that an opaque quad over the whole frame hides held back, as ours holds them. (Translucent
// one-texel quads stay pictures: pixman draws them faster so than as solids.) The naive peers get the
// game's RGBA order and every quad as a picture. The goals are measured against the informed ones.
//
// Prints markdown tables: per frame the minimum and the median of N rounds for each renderer, the
// ratios of the medians, and how many pixels of the pictures differ by more than a few levels; then
// the scaling tables (per sprite, per pixel). The exit status is 1 when a replay of a captured list
// does not give the frame the game drew, or when the pictures differ beyond the tolerance, so the
// times are known to be of the same work.

#include "DisplayListFile.h"

#include "engine/app/Runtime.h"
#include "engine/base/Object.h"
#include "engine/render/SoftwareRenderer.h"

#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace engine;
using framecapture::DisplayList;

namespace {

constexpr Size kDesignSize { 320, 480 };
constexpr float kScale = 2;
constexpr Color4B kClear { 0, 0, 0, 255 };
constexpr Color4B kWhite { 255, 255, 255, 255 };
// A pixel counts as different when a colour channel is further apart than this: SDL and pixman
// round their blends and pick texels at texel edges in their own ways.
constexpr int kLevelTolerance = 8;
// The share of pixels that may differ so: where a pixel centre falls exactly on a texel edge (a
// picture sliding by fractions of a pixel, a non-integer zoom) each renderer breaks the tie its own
// way, which is a line of pixels along the texel edges of such a picture.
constexpr double kShareTolerance = 0.05;

// What a frame measures, which decides the table it is reported in.
enum class Group {
    Captured,
    Sprites,
    Output,
    Scaled,
};

struct Frame {
    std::string name;
    DisplayList list;
    Group group { Group::Captured };
    // Whether `list.pixels` holds what the game drew, to check our replay against.
    bool captured { false };
    // Sprites drawn, for the cost per sprite.
    int sprites { 0 };
};

Ref<Texture> makeTexture(int width, int height, Sampling sampling, Color4B (*colourAt)(int, int))
{
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Color4B c = colourAt(x, y);
            std::memcpy(image.pixel(x, y), &c, 4);
        }
    Ref<Texture> texture(Texture::createWithImage(std::move(image), "synthetic"));
    if (sampling == Sampling::Nearest)
        texture->setAliasTexParameters();
    return texture;
}

FrameSetup setupAt(float scale)
{
    return { kDesignSize, scale, kClear };
}

std::string sizeName(float scale)
{
    return std::to_string(int(kDesignSize.width * scale)) + "x" + std::to_string(int(kDesignSize.height * scale));
}

// `count` round 64 x 64 pixel sprites with soft edges, spread over the screen, so the drawn
// pixels grow with the count and nothing else does.
Frame spriteFrame(int count)
{
    Frame frame { "sprites-" + std::to_string(count), {}, Group::Sprites, false, count };
    Ref<Texture> ball = makeTexture(64, 64, Sampling::Nearest, [](int x, int y) {
        int dx = 2 * x - 63, dy = 2 * y - 63, distance = dx * dx + dy * dy;
        uint8_t alpha = distance < 3600 ? 255 : distance < 4096 ? 128 : 0;
        return Color4B { uint8_t(4 * x), uint8_t(4 * y), uint8_t(255 - 2 * x), alpha };
    });
    frame.list.setup = setupAt(kScale);
    frame.list.textures.push_back(ball);
    for (int index = 0; index < count; ++index) {
        float x = float((index * 37) % 288), y = float((index * 53) % 448);
        frame.list.commands.emplace_back(uprightQuad({ x, y, 32, 32 }, ball.get(), { 0, 0, 64, 64 }, kWhite));
    }
    return frame;
}

// A photograph-like opaque picture: smooth gradients with some detail, so that linear sampling
// has something to blend.
Color4B photoTexel(int x, int y)
{
    return Color4B { uint8_t(x * 7 + y), uint8_t((x ^ y) & 255), uint8_t(y * 3 + (x >> 2)), 255 };
}

// One opaque picture of `texels` per side ratio against the frame, over the whole frame of the
// given scale: at 1 texel per pixel the least a full frame can cost; otherwise a picture scaled
// up or down, as a content scale other than the art's asks for.
Frame pictureFrame(std::string name, Group group, float scale, double texelsPerPixel, Sampling sampling)
{
    Frame frame { std::move(name), {}, group, false, 0 };
    int width = int(std::lround(kDesignSize.width * scale * texelsPerPixel));
    int height = int(std::lround(kDesignSize.height * scale * texelsPerPixel));
    frame.list.setup = setupAt(scale);
    frame.list.textures.push_back(makeTexture(width, height, sampling, photoTexel));
    Rect texels { 0, 0, float(width), float(height) };
    frame.list.commands.emplace_back(uprightQuad({ 0, 0, kDesignSize.width, kDesignSize.height }, frame.list.textures[0].get(), texels, kWhite));
    return frame;
}

int frameWidth(DisplayList const& list)
{
    return int(std::lround(list.setup.designSize.width * list.setup.contentScale));
}

int frameHeight(DisplayList const& list)
{
    return int(std::lround(list.setup.designSize.height * list.setup.contentScale));
}

// Pixel coordinates (y down) of a world point.
struct PixelPoint {
    double x, y;
};

PixelPoint toPixels(DisplayList const& list, Vec2 world)
{
    double scale = list.setup.contentScale;
    return { world.x * scale, (list.setup.designSize.height - world.y) * scale };
}

// Whether the quad's edges run along the pixel axes, so renderers can draw it as a rectangle.
bool upright(DisplayList const& list, QuadCommand const& quad)
{
    PixelPoint p0 = toPixels(list, quad.positions[0]), p1 = toPixels(list, quad.positions[1]);
    PixelPoint p3 = toPixels(list, quad.positions[3]);
    return (p0.y == p1.y && p0.x == p3.x) || (p0.x == p1.x && p0.y == p3.y);
}

// The pixels whose centres an upright quad holds, as every renderer here counts them.
struct PixelBox {
    int left, top, right, bottom;
    bool operator==(PixelBox const&) const = default;
};

PixelBox pixelBox(DisplayList const& list, QuadCommand const& quad)
{
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (Vec2 const& corner : quad.positions) {
        PixelPoint point = toPixels(list, corner);
        minX = std::min(minX, point.x), maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y), maxY = std::max(maxY, point.y);
    }
    return { int(std::ceil(minX - 0.5)), int(std::ceil(minY - 0.5)), int(std::ceil(maxX - 0.5)), int(std::ceil(maxY - 0.5)) };
}

// The one texel every pixel of a nearest quad shows, when its texture rectangle lies within one.
std::optional<Color4B> oneTexel(QuadCommand const& quad)
{
    if (!quad.texture || quad.texture->sampling() != Sampling::Nearest)
        return std::nullopt;
    auto const& t = quad.texCoords;
    float minU = std::min({ t[0].x, t[1].x, t[2].x, t[3].x }), maxU = std::max({ t[0].x, t[1].x, t[2].x, t[3].x });
    float minV = std::min({ t[0].y, t[1].y, t[2].y, t[3].y }), maxV = std::max({ t[0].y, t[1].y, t[2].y, t[3].y });
    int column = int(std::floor(minU)), row = int(std::floor(minV));
    if (maxU > float(column + 1) || maxV > float(row + 1))
        return std::nullopt;
    Image const& image = quad.texture->image();
    uint8_t const* p = image.pixel(std::clamp(column, 0, image.width - 1), std::clamp(row, 0, image.height - 1));
    return Color4B { p[0], p[1], p[2], p[3] };
}

// Texel times tint, as our renderer shades a texel (each product rounded).
Color4B tinted(Color4B texel, Color4B tint)
{
    auto times = [](int a, int b) { return uint8_t((a * b + 127) / 255); };
    return { times(texel.r, tint.r), times(texel.g, tint.g), times(texel.b, tint.b), times(texel.a, tint.a) };
}

void drawOurs(SoftwareRenderer& renderer, DisplayList const& list)
{
    renderer.beginFrame(list.setup);
    RecordingRenderer::replay(list.commands, renderer);
    renderer.endFrame();
}

// Where a peer's frame keeps red, green and blue within a pixel's four bytes.
using ChannelOffsets = std::array<int, 3>;
constexpr ChannelOffsets kRgbaOrder { 0, 1, 2 };
constexpr ChannelOffsets kBgraOrder { 2, 1, 0 };

// SDL's software renderer drawing into a surface: upright quads through RenderCopy (its fast
// path), others through RenderGeometry. Naive: the game's RGBA order. Fast: ARGB8888, the order
// SDL's blitters are written for, with the textures converted once here.
class SdlTarget {
public:
    SdlTarget(DisplayList const& list, Uint32 format)
        : m_list(list)
        , m_format(format)
    {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, frameWidth(list), frameHeight(list), 32, format);
        m_renderer = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
        if (!m_renderer)
            return;
        for (auto const& texture : list.textures) {
            Image const& image = texture->image();
            std::vector<uint8_t> converted(image.pixels.size());
            SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), image.width * 4, format,
                converted.data(), image.width * 4);
            SDL_Texture* sdlTexture = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
            SDL_UpdateTexture(sdlTexture, nullptr, converted.data(), image.width * 4);
            SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(sdlTexture, texture->sampling() == Sampling::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
            m_textures[texture.get()] = sdlTexture;
        }
    }
    ~SdlTarget()
    {
        for (auto& [texture, sdlTexture] : m_textures)
            SDL_DestroyTexture(sdlTexture);
        if (m_renderer)
            SDL_DestroyRenderer(m_renderer);
        if (m_surface)
            SDL_FreeSurface(m_surface);
    }
    SdlTarget(SdlTarget const&) = delete;
    SdlTarget& operator=(SdlTarget const&) = delete;
    bool ready() const { return m_renderer != nullptr; }

    void draw()
    {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        Color4B clear = m_list.setup.clearColor;
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(m_renderer);
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
        RecordingRenderer::replay(m_list.commands, *this);
        SDL_RenderFlush(m_renderer);
    }

    uint8_t const* row(int y) const { return static_cast<uint8_t const*>(m_surface->pixels) + size_t(y) * m_surface->pitch; }
    ChannelOffsets channels() const { return m_format == SDL_PIXELFORMAT_RGBA32 ? kRgbaOrder : kBgraOrder; }

    void drawQuad(QuadCommand const& quad)
    {
        SDL_Texture* texture = quad.texture ? m_textures.at(quad.texture) : nullptr;
        PixelPoint p[4];
        for (int index = 0; index < 4; ++index)
            p[index] = toPixels(m_list, quad.positions[index]);
        Color4B c = quad.color;
        if (upright(m_list, quad)) {
            double left = std::min({ p[0].x, p[1].x, p[2].x }), right = std::max({ p[0].x, p[1].x, p[2].x });
            double top = std::min({ p[0].y, p[1].y, p[2].y }), bottom = std::max({ p[0].y, p[1].y, p[2].y });
            SDL_FRect target { float(left), float(top), float(right - left), float(bottom - top) };
            if (!texture) {
                SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
                SDL_RenderFillRectF(m_renderer, &target);
                return;
            }
            // The picture's own axes: corner 0 to 1 is its width, corner 0 to 3 its height.
            auto const& t = quad.texCoords;
            float u0 = std::min(t[0].x, t[2].x), v0 = std::min(t[0].y, t[2].y);
            SDL_Rect source { int(std::lround(u0)), int(std::lround(v0)), int(std::lround(std::abs(t[2].x - t[0].x))),
                int(std::lround(std::abs(t[2].y - t[0].y))) };
            int flip = (t[1].x < t[0].x ? SDL_FLIP_HORIZONTAL : 0) | (t[3].y > t[0].y ? SDL_FLIP_VERTICAL : 0);
            bool turned = p[0].x == p[1].x;
            if (turned) {
                // A quarter turn: SDL turns about the target's centre, so the unturned box is the transposed one.
                double cx = (left + right) / 2, cy = (top + bottom) / 2;
                target = { float(cx - (bottom - top) / 2), float(cy - (right - left) / 2), float(bottom - top), float(right - left) };
            }
            double angle = turned ? (p[1].y < p[0].y ? -90 : 90) : (p[1].x < p[0].x ? 180 : 0);
            SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(texture, c.a);
            SDL_RenderCopyExF(m_renderer, texture, &source, &target, angle, nullptr, SDL_RendererFlip(flip));
            return;
        }
        float width = quad.texture ? float(quad.texture->pixelsWide()) : 1;
        float height = quad.texture ? float(quad.texture->pixelsHigh()) : 1;
        SDL_Vertex vertices[4];
        for (int index = 0; index < 4; ++index) {
            vertices[index].position = { float(p[index].x), float(p[index].y) };
            vertices[index].color = { c.r, c.g, c.b, c.a };
            vertices[index].tex_coord = { quad.texCoords[index].x / width, quad.texCoords[index].y / height };
        }
        static constexpr int kIndices[6] = { 0, 1, 2, 0, 2, 3 };
        SDL_RenderGeometry(m_renderer, texture, vertices, 4, kIndices, 6);
    }

    void enableScissor(Rect const& world)
    {
        PixelPoint a = toPixels(m_list, world.origin);
        PixelPoint b = toPixels(m_list, { world.getMaxX(), world.getMaxY() });
        int left = int(std::lround(std::min(a.x, b.x))), top = int(std::lround(std::min(a.y, b.y)));
        SDL_Rect clip { left, top, int(std::lround(std::max(a.x, b.x))) - left, int(std::lround(std::max(a.y, b.y))) - top };
        SDL_RenderSetClipRect(m_renderer, &clip);
    }
    void disableScissor() { SDL_RenderSetClipRect(m_renderer, nullptr); }

private:
    DisplayList const& m_list;
    Uint32 m_format;
    SDL_Surface* m_surface { nullptr };
    SDL_Renderer* m_renderer { nullptr };
    std::map<Texture const*, SDL_Texture*> m_textures;
};

// How much of what our renderer knows a peer is told.
enum class Knowledge {
    Naive,
    Informed,
};

// pixman compositing the same list: each textured quad is the whole texture (edges padded, as our
// sampler clamps) under the affine map of the quad, over the quad's pixel box; turned or slanted
// quads go through a triangle mask. Textures are premultiplied once, as pixman wants them.
// Informed, it also gets opaque textures in a format without alpha, opaque one-texel quads as fills
// and the fills that an opaque quad over the whole frame hides held back.
class PixmanTarget {
public:
    PixmanTarget(DisplayList const& list, Knowledge knowledge)
        : m_list(list)
        , m_knowledge(knowledge)
        , m_width(frameWidth(list))
        , m_height(frameHeight(list))
        , m_pixels(size_t(m_width) * m_height)
    {
        m_frame = pixman_image_create_bits(PIXMAN_a8b8g8r8, m_width, m_height, m_pixels.data(), m_width * 4);
        for (auto const& texture : list.textures) {
            Image const& image = texture->image();
            auto& premultiplied = m_texels[texture.get()];
            premultiplied.resize(size_t(image.width) * image.height);
            for (size_t index = 0; index < premultiplied.size(); ++index) {
                uint8_t const* p = &image.pixels[index * 4];
                auto times = [&](uint8_t value) { return uint32_t((value * p[3] + 127) / 255); };
                premultiplied[index] = times(p[0]) | times(p[1]) << 8 | times(p[2]) << 16 | uint32_t(p[3]) << 24;
            }
            bool opaque = knowledge == Knowledge::Informed && texture->isOpaque();
            pixman_image_t* source = pixman_image_create_bits(opaque ? PIXMAN_x8b8g8r8 : PIXMAN_a8b8g8r8, image.width, image.height,
                premultiplied.data(), image.width * 4);
            pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
            pixman_image_set_filter(source, texture->sampling() == Sampling::Nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
            m_images[texture.get()] = source;
        }
    }
    ~PixmanTarget()
    {
        for (auto& [texture, image] : m_images)
            pixman_image_unref(image);
        pixman_image_unref(m_frame);
    }
    PixmanTarget(PixmanTarget const&) = delete;
    PixmanTarget& operator=(PixmanTarget const&) = delete;

    void draw()
    {
        pixman_image_set_clip_region32(m_frame, nullptr);
        m_clipped = false;
        m_pendingFill = m_list.setup.clearColor;
        if (m_knowledge == Knowledge::Naive)
            settle();
        RecordingRenderer::replay(m_list.commands, *this);
        settle();
    }

    uint8_t const* row(int y) const { return reinterpret_cast<uint8_t const*>(m_pixels.data() + size_t(y) * m_width); }
    ChannelOffsets channels() const { return kRgbaOrder; }

    void drawQuad(QuadCommand const& quad)
    {
        bool box = upright(m_list, quad);
        PixelBox bounds = pixelBox(m_list, quad);
        std::optional<Color4B> solid;
        if (!quad.texture)
            solid = quad.color;
        else if (m_knowledge == Knowledge::Informed)
            if (std::optional<Color4B> texel = oneTexel(quad))
                if (Color4B shown = tinted(*texel, quad.color); shown.a == 255)
                    solid = shown;
        if (m_knowledge == Knowledge::Informed && box && !m_clipped && bounds == PixelBox { 0, 0, m_width, m_height }) {
            // Over the whole frame an opaque solid is the new fill, and an opaque picture hides it.
            if (solid && solid->a == 255) {
                m_pendingFill = *solid;
                return;
            }
            if (!solid && quad.texture->isOpaque() && quad.color.a == 255)
                m_pendingFill.reset();
        }
        settle();

        PixelPoint p[4];
        for (int index = 0; index < 4; ++index)
            p[index] = toPixels(m_list, quad.positions[index]);
        pixman_image_t* source;
        pixman_image_t* mask = nullptr;
        pixman_op_t op = PIXMAN_OP_OVER;
        if (solid) {
            if (solid->a == 0)
                return;
            source = pixman_image_create_solid_fill(colour(*solid));
            if (m_knowledge == Knowledge::Informed && solid->a == 255)
                op = PIXMAN_OP_SRC;
        } else {
            pixman_image_t* texture = m_images.at(quad.texture);
            setTransform(texture, p, quad.texCoords);
            Color4B tint = quad.color;
            if (tint.r == 255 && tint.g == 255 && tint.b == 255) {
                source = pixman_image_ref(texture);
                if (tint.a != 255)
                    mask = pixman_image_create_solid_fill(colour({ 0, 0, 0, tint.a }));
            } else {
                // pixman has no per-channel tint; the tinted pictures of the game are white glyphs,
                // which are the tint colour through the picture's alpha.
                source = pixman_image_create_solid_fill(colour(tint));
                mask = pixman_image_ref(texture);
            }
        }
        int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
        if (box) {
            if (mask)
                pixman_image_composite32(op, source, mask, m_frame, bounds.left, bounds.top, bounds.left, bounds.top, bounds.left, bounds.top, width, height);
            else
                pixman_image_composite32(op, source, nullptr, m_frame, bounds.left, bounds.top, 0, 0, bounds.left, bounds.top, width, height);
        } else {
            pixman_triangle_t triangles[2];
            auto fixed = [](PixelPoint point) { return pixman_point_fixed_t { pixman_double_to_fixed(point.x), pixman_double_to_fixed(point.y) }; };
            triangles[0] = { fixed(p[0]), fixed(p[1]), fixed(p[2]) };
            triangles[1] = { fixed(p[0]), fixed(p[2]), fixed(p[3]) };
            // Without a mask the source is sampled at frame coordinates through its transform.
            pixman_composite_triangles(PIXMAN_OP_OVER, mask ? mask : source, m_frame, PIXMAN_a1, 0, 0, 0, 0, 2, triangles);
        }
        pixman_image_unref(source);
        if (mask)
            pixman_image_unref(mask);
    }

    void enableScissor(Rect const& world)
    {
        settle();
        PixelPoint a = toPixels(m_list, world.origin);
        PixelPoint b = toPixels(m_list, { world.getMaxX(), world.getMaxY() });
        auto index = [](double edge, int high) { return std::clamp(int(std::ceil(edge - 0.5)), 0, high); };
        pixman_region32_t region;
        pixman_region32_init_rect(&region, index(std::min(a.x, b.x), m_width), index(std::min(a.y, b.y), m_height),
            unsigned(index(std::max(a.x, b.x), m_width) - index(std::min(a.x, b.x), m_width)),
            unsigned(index(std::max(a.y, b.y), m_height) - index(std::min(a.y, b.y), m_height)));
        pixman_image_set_clip_region32(m_frame, &region);
        pixman_region32_fini(&region);
        m_clipped = true;
    }

    void disableScissor()
    {
        pixman_image_set_clip_region32(m_frame, nullptr);
        m_clipped = false;
    }

private:
    // A straight-alpha colour as pixman's premultiplied 16-bit one.
    static pixman_color_t const* colour(Color4B c)
    {
        static pixman_color_t result;
        auto times = [&](uint8_t value) { return uint16_t(value * c.a * 257 / 255); };
        result = { times(c.r), times(c.g), times(c.b), uint16_t(c.a * 257) };
        return &result;
    }

    // Writes the fill held back over the whole frame (the clip is off whenever one is held).
    void settle()
    {
        if (!m_pendingFill)
            return;
        pixman_box32_t whole { 0, 0, m_width, m_height };
        pixman_image_fill_boxes(PIXMAN_OP_SRC, m_frame, colour(*m_pendingFill), 1, &whole);
        m_pendingFill.reset();
    }

    // Frame pixel to texture pixel, through corners 0, 1 and 3 as our rasterizer maps them.
    static void setTransform(pixman_image_t* texture, PixelPoint const* p, std::array<Vec2, 4> const& t)
    {
        double e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y, e2x = p[3].x - p[0].x, e2y = p[3].y - p[0].y;
        double determinant = e1x * e2y - e1y * e2x;
        double sx = e2y / determinant, sy = -e2x / determinant, tx = -e1y / determinant, ty = e1x / determinant;
        double du1 = double(t[1].x) - t[0].x, du2 = double(t[3].x) - t[0].x;
        double dv1 = double(t[1].y) - t[0].y, dv2 = double(t[3].y) - t[0].y;
        double dudx = du1 * sx + du2 * tx, dudy = du1 * sy + du2 * ty;
        double dvdx = dv1 * sx + dv2 * tx, dvdy = dv1 * sy + dv2 * ty;
        pixman_f_transform_t f {};
        f.m[0][0] = dudx, f.m[0][1] = dudy, f.m[0][2] = t[0].x - dudx * p[0].x - dudy * p[0].y;
        f.m[1][0] = dvdx, f.m[1][1] = dvdy, f.m[1][2] = t[0].y - dvdx * p[0].x - dvdy * p[0].y;
        f.m[2][2] = 1;
        pixman_transform_t transform;
        pixman_transform_from_pixman_f_transform(&transform, &f);
        pixman_image_set_transform(texture, &transform);
    }

    DisplayList const& m_list;
    Knowledge m_knowledge;
    int m_width, m_height;
    std::vector<uint32_t> m_pixels;
    pixman_image_t* m_frame;
    std::map<Texture const*, std::vector<uint32_t>> m_texels;
    std::map<Texture const*, pixman_image_t*> m_images;
    std::optional<Color4B> m_pendingFill;
    bool m_clipped { false };
};

// The share of pixels whose colour differs from ours by more than the tolerance in a channel.
template<typename Target>
double differingShare(Image const& ours, Target const& other)
{
    ChannelOffsets offsets = other.channels();
    long differing = 0;
    for (int y = 0; y < ours.height; ++y) {
        uint8_t const* row = other.row(y);
        for (int x = 0; x < ours.width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                if (std::abs(int(row[x * 4 + offsets[size_t(channel)]]) - int(ours.pixel(x, y)[channel])) > kLevelTolerance) {
                    ++differing;
                    break;
                }
    }
    return double(differing) / (double(ours.width) * ours.height);
}

struct Times {
    std::vector<double> samples;
    double min() const { return samples.empty() ? NAN : *std::min_element(samples.begin(), samples.end()); }
    double median() const
    {
        if (samples.empty())
            return NAN;
        std::vector<double> sorted = samples;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

template<typename Draw>
void timeOnce(Times& times, Draw const& draw)
{
    auto start = std::chrono::steady_clock::now();
    draw();
    auto end = std::chrono::steady_clock::now();
    times.samples.push_back(std::chrono::duration<double, std::milli>(end - start).count());
}

// The measured renderers, in the order they take their turns.
enum Peer {
    Ours,
    SdlFast,
    PixmanInformed,
    SdlNaive,
    PixmanNaive,
    Copy,
    PeerCount,
};

struct Result {
    Frame const* frame;
    std::array<Times, PeerCount> times;
    // Shares of pixels that differ from ours, for the peers drawn.
    std::array<double, PeerCount> differ {};
    int pixels { 0 };
};

// The frames to measure, in the order of the tables; only those named in `wanted`, when any are,
// are built, as the large pictures take a while to make.
std::vector<Frame> loadFrames(std::vector<std::string> const& wanted, bool& ok)
{
    auto isWanted = [&](std::string const& name) { return wanted.empty() || std::find(wanted.begin(), wanted.end(), name) != wanted.end(); };
    std::vector<Frame> frames;
    std::vector<std::filesystem::path> files;
    for (auto const& entry : std::filesystem::directory_iterator(ESCAPE_FRAMES_DIR))
        if (entry.path().extension() == ".frame")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::optional<DisplayList> room;
    for (auto const& file : files) {
        std::string error;
        auto list = framecapture::readDisplayList(file, ESCAPE_ASSET_DIR, error);
        if (!list) {
            std::fprintf(stderr, "FrameBench: %s\n", error.c_str());
            ok = false;
            continue;
        }
        if (file.stem() == "wall1")
            room = *list;
        if (isWanted(file.stem().string()))
            frames.push_back({ file.stem().string(), std::move(*list), Group::Captured, true, 0 });
    }
    auto add = [&](std::string const& name, auto make) {
        if (isWanted(name))
            frames.push_back(make(name));
    };
    for (int count : { 10, 100, 1000, 10000 })
        add("sprites-" + std::to_string(count), [&](std::string const&) { return spriteFrame(count); });
    add("opaque-picture", [](std::string const& name) { return pictureFrame(name, Group::Captured, kScale, 1, Sampling::Nearest); });
    // The same room at every frame size a phone asks for, and pictures drawn at other sizes than
    // their own: magnified and minified, linear and nearest.
    struct Scaled {
        char const* name;
        double texelsPerPixel;
        Sampling sampling;
    };
    constexpr Scaled kScaled[] = {
        { "linear-up-2x", 0.5, Sampling::Linear },
        { "linear-up-1.5x", 1 / 1.5, Sampling::Linear },
        { "linear-down-2x", 2, Sampling::Linear },
        { "linear-down-1.25x", 1.25, Sampling::Linear },
        { "nearest-down-2x", 2, Sampling::Nearest },
    };
    for (float scale : { 1.0f, 2.0f, 4.0f }) {
        std::string size = "@" + sizeName(scale);
        if (room)
            add("wall1" + size, [&](std::string const& name) {
                Frame frame { name, *room, Group::Output, scale == kScale, 0 };
                frame.list.setup.contentScale = scale;
                return frame;
            });
        add("picture" + size, [&](std::string const& name) { return pictureFrame(name, Group::Output, scale, 1, Sampling::Nearest); });
        for (Scaled const& scaled : kScaled)
            add(scaled.name + size, [&](std::string const& name) { return pictureFrame(name, Group::Scaled, scale, scaled.texelsPerPixel, scaled.sampling); });
    }
    AutoreleasePool::shared().drain();
    return frames;
}

// Which renderers take turns: ours alone (with the copy), with the informed peers, or with all.
enum class Peers {
    Ours,
    Informed,
    All,
};

Result measure(Frame const& frame, SpanLoops loops, int rounds, Peers peers, bool& ok)
{
    Result result;
    result.frame = &frame;
    SoftwareRenderer ours;
    ours.setSpanLoops(loops);
    SdlTarget sdlFast(frame.list, SDL_PIXELFORMAT_ARGB8888);
    SdlTarget sdlNaive(frame.list, SDL_PIXELFORMAT_RGBA32);
    PixmanTarget pixmanInformed(frame.list, Knowledge::Informed);
    PixmanTarget pixmanNaive(frame.list, Knowledge::Naive);
    if (!sdlFast.ready() || !sdlNaive.ready()) {
        std::fprintf(stderr, "FrameBench: SDL: %s\n", SDL_GetError());
        ok = false;
        return result;
    }
    std::vector<uint8_t> copy(size_t(frameWidth(frame.list)) * frameHeight(frame.list) * 4);
    std::vector<uint8_t> copied(copy.size());
    auto draw = [&](int peer) {
        switch (peer) {
        case Ours:
            drawOurs(ours, frame.list);
            break;
        case SdlFast:
            sdlFast.draw();
            break;
        case PixmanInformed:
            pixmanInformed.draw();
            break;
        case SdlNaive:
            sdlNaive.draw();
            break;
        case PixmanNaive:
            pixmanNaive.draw();
            break;
        default:
            std::memcpy(copied.data(), copy.data(), copy.size());
            asm volatile("" : : "r"(copied.data()) : "memory");
        }
    };
    auto drawn = [&](int peer) {
        if (peer == SdlNaive || peer == PixmanNaive)
            return peers == Peers::All;
        return peer == Ours || peer == Copy || peers != Peers::Ours;
    };
    // One untimed round first, so that every renderer starts with its caches warm.
    for (int peer = 0; peer < PeerCount; ++peer)
        if (drawn(peer))
            draw(peer);
    for (int round = 0; round < rounds; ++round)
        for (int peer = 0; peer < PeerCount; ++peer)
            if (drawn(peer))
                timeOnce(result.times[size_t(peer)], [&] { draw(peer); });

    Image const& picture = ours.framebuffer();
    result.pixels = picture.width * picture.height;
    if (peers != Peers::Ours) {
        result.differ[SdlFast] = differingShare(picture, sdlFast);
        result.differ[PixmanInformed] = differingShare(picture, pixmanInformed);
    }
    if (peers == Peers::All) {
        result.differ[SdlNaive] = differingShare(picture, sdlNaive);
        result.differ[PixmanNaive] = differingShare(picture, pixmanNaive);
    }
    if (frame.captured && framecapture::pixelHash(picture) != frame.list.pixels) {
        std::fprintf(stderr, "FrameBench: %s: our replay does not give the frame the game drew\n", frame.name.c_str());
        ok = false;
    }
    for (double share : result.differ)
        if (share > kShareTolerance) {
            std::fprintf(stderr, "FrameBench: %s: the pictures differ in more than %.0f%% of the pixels\n", frame.name.c_str(), 100 * kShareTolerance);
            ok = false;
            break;
        }
    return result;
}

double ratio(Result const& result, Peer peer)
{
    return result.times[peer].median() / result.times[Ours].median();
}

void printFrames(std::vector<Result> const& results, Group group, Peers peers)
{
    std::printf("\n| frame (ms) | ours min / median | SDL ARGB8888 min / median | pixman informed min / median | SDL / ours | pixman / ours |");
    bool naivePeers = peers == Peers::All;
    if (naivePeers)
        std::printf(" SDL RGBA32 median | pixman naive median | naive SDL / ours | naive pixman / ours |");
    std::printf(" differ SDL, pixman | memcpy | ours / memcpy |\n|---|---|---|---|---|---|");
    if (naivePeers)
        std::printf("---|---|---|---|");
    std::printf("---|---|---|\n");
    for (Result const& r : results) {
        if (r.frame->group != group)
            continue;
        auto const& t = r.times;
        std::printf("| %s | %.3f / %.3f | %.3f / %.3f | %.3f / %.3f | %.1fx | %.2fx |", r.frame->name.c_str(), t[Ours].min(),
            t[Ours].median(), t[SdlFast].min(), t[SdlFast].median(), t[PixmanInformed].min(), t[PixmanInformed].median(),
            ratio(r, SdlFast), ratio(r, PixmanInformed));
        if (naivePeers)
            std::printf(" %.3f | %.3f | %.1fx | %.2fx |", t[SdlNaive].median(), t[PixmanNaive].median(), ratio(r, SdlNaive), ratio(r, PixmanNaive));
        std::printf(" %.2f%%, %.2f%% | %.3f | %.2fx |\n", 100 * r.differ[SdlFast], 100 * r.differ[PixmanInformed], t[Copy].median(),
            t[Ours].median() / t[Copy].median());
    }
}

// Cost per sprite and per pixel, ours against the informed pixman.
void printScaling(std::vector<Result> const& results)
{
    bool any = std::any_of(results.begin(), results.end(), [](Result const& r) { return r.frame->group == Group::Sprites; });
    if (any) {
        std::printf("\n| sprites | ours ms | ours µs per sprite | pixman ms | pixman µs per sprite | pixman / ours |\n|---|---|---|---|---|---|\n");
        for (Result const& r : results)
            if (r.frame->group == Group::Sprites)
                std::printf("| %d | %.3f | %.3f | %.3f | %.3f | %.2fx |\n", r.frame->sprites, r.times[Ours].median(),
                    1000 * r.times[Ours].median() / r.frame->sprites, r.times[PixmanInformed].median(),
                    1000 * r.times[PixmanInformed].median() / r.frame->sprites, ratio(r, PixmanInformed));
    }
    any = std::any_of(results.begin(), results.end(), [](Result const& r) { return r.frame->group != Group::Sprites; });
    if (any) {
        std::printf("\n| frame | pixels | ours ns per pixel | pixman ns per pixel | pixman / ours |\n|---|---|---|---|---|\n");
        for (Result const& r : results)
            if (r.frame->group == Group::Output || r.frame->group == Group::Scaled)
                std::printf("| %s | %d | %.3f | %.3f | %.2fx |\n", r.frame->name.c_str(), r.pixels, 1e6 * r.times[Ours].median() / r.pixels,
                    1e6 * r.times[PixmanInformed].median() / r.pixels, ratio(r, PixmanInformed));
    }
}

}

int main(int argc, char** argv)
{
    int rounds = 100;
    SpanLoops loops = SpanLoops::Widest;
    Peers peers = Peers::All;
    std::vector<std::string> wanted;
    for (int index = 1; index < argc; ++index) {
        std::string argument = argv[index];
        std::string value = index + 1 < argc ? argv[index + 1] : "";
        if (argument == "--rounds" && !value.empty()) {
            rounds = std::max(1, std::atoi(value.c_str()));
            ++index;
        } else if (argument == "--span-loops" && (value == "widest" || value == "sse2" || value == "portable")) {
            loops = value == "widest" ? SpanLoops::Widest : value == "sse2" ? SpanLoops::Sse2 : SpanLoops::Portable;
            ++index;
        } else if (argument == "--peers" && (value == "ours" || value == "informed" || value == "all")) {
            peers = value == "ours" ? Peers::Ours : value == "informed" ? Peers::Informed : Peers::All;
            ++index;
        } else if (argument.starts_with("--")) {
            std::fprintf(stderr, "usage: %s [--rounds N] [--span-loops widest|sse2|portable] [--peers ours|informed|all] [FRAME...]\n", argv[0]);
            return 2;
        } else
            wanted.push_back(argument);
    }
    // The textures the frames draw are engine objects; the engine outlives them.
    Runtime runtime;
    bool ok = true;
    std::vector<Frame> frames = loadFrames(wanted, ok);

    SoftwareRenderer named;
    named.setSpanLoops(loops);
    std::printf("our span loops: %s; %d rounds\n", named.spanLoopsName(), rounds);
    std::vector<Result> results;
    for (Frame const& frame : frames)
        results.push_back(measure(frame, loops, rounds, peers, ok));
    for (Group group : { Group::Captured, Group::Sprites, Group::Output, Group::Scaled })
        if (std::any_of(results.begin(), results.end(), [&](Result const& r) { return r.frame->group == group; }))
            printFrames(results, group, peers);
    printScaling(results);
    return ok ? 0 : 1;
}
