// Game frames drawn by our rasterizer, by SDL2's software renderer and by pixman, taking turns in
// one process on the same display lists: the lists the real game drew (captured by framecapture
// into bench/frames/), plus a few synthetic ones that show how the cost grows with the pixels
// drawn and how an opaque full-screen picture compares with copying the frame.
//
//   FrameBench [--rounds N] [--span-loops widest|sse2|portable] [NAME...]
//
// Prints, per frame, the minimum and the median of N rounds for each renderer, the ratios of the
// medians, and how many pixels of the three pictures differ by more than a few levels. The exit
// status is 1 when a replay of a captured list does not give the frame the game drew, or when the
// pictures differ beyond the tolerance, so the times are known to be of the same work.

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
#include <string>
#include <vector>

using namespace engine;
using framecapture::DisplayList;
using ScissorOn = RecordingRenderer::ScissorOn;

namespace {

constexpr Size kDesignSize { 320, 480 };
constexpr float kScale = 2;
constexpr Color4B kClear { 0, 0, 0, 255 };
// A pixel counts as different when a colour channel is further apart than this: SDL and pixman
// round their blends and pick texels at texel edges in their own ways.
constexpr int kLevelTolerance = 8;
// The share of pixels that may differ so: where a pixel centre falls exactly on a texel edge (a
// picture sliding by fractions of a pixel, a non-integer zoom) each renderer breaks the tie its own
// way, which is a line of pixels along the texel edges of such a picture.
constexpr double kShareTolerance = 0.05;

struct Frame {
    std::string name;
    DisplayList list;
    // Whether `list.pixels` holds what the game drew, to check our replay against.
    bool captured { false };
};

Ref<Texture> makeTexture(int width, int height, Color4B (*colourAt)(int, int))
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
    texture->setAliasTexParameters();
    return texture;
}

// `count` round 64 x 64 pixel sprites with soft edges, spread over the screen, so the drawn
// pixels grow with the count and nothing else does.
Frame spriteFrame(int count)
{
    Frame frame { "sprites-" + std::to_string(count), {}, false };
    Ref<Texture> ball = makeTexture(64, 64, [](int x, int y) {
        int dx = 2 * x - 63, dy = 2 * y - 63, distance = dx * dx + dy * dy;
        uint8_t alpha = distance < 3600 ? 255 : distance < 4096 ? 128 : 0;
        return Color4B { uint8_t(4 * x), uint8_t(4 * y), uint8_t(255 - 2 * x), alpha };
    });
    frame.list.setup = { kDesignSize, kScale, kClear };
    frame.list.textures.push_back(ball);
    for (int index = 0; index < count; ++index) {
        float x = float((index * 37) % 288), y = float((index * 53) % 448);
        frame.list.commands.emplace_back(uprightQuad({ x, y, 32, 32 }, ball.get(), { 0, 0, 64, 64 }, { 255, 255, 255, 255 }));
    }
    return frame;
}

// One opaque picture of the frame's size, one texel per pixel: the least a full frame can cost.
Frame pictureFrame()
{
    Frame frame { "opaque-picture", {}, false };
    Ref<Texture> picture = makeTexture(640, 960, [](int x, int y) {
        return Color4B { uint8_t(x * 7 + y), uint8_t(x ^ y), uint8_t(y * 3), 255 };
    });
    frame.list.setup = { kDesignSize, kScale, kClear };
    frame.list.textures.push_back(picture);
    frame.list.commands.emplace_back(uprightQuad({ 0, 0, 320, 480 }, picture.get(), { 0, 0, 640, 960 }, { 255, 255, 255, 255 }));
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

void drawOurs(SoftwareRenderer& renderer, DisplayList const& list)
{
    renderer.beginFrame(list.setup);
    RecordingRenderer::replay(list.commands, renderer);
    renderer.endFrame();
}

// SDL's software renderer drawing into a surface: upright quads through RenderCopy (its fast
// path), others through RenderGeometry.
class SdlTarget {
public:
    explicit SdlTarget(DisplayList const& list)
        : m_list(list)
    {
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, frameWidth(list), frameHeight(list), 32, SDL_PIXELFORMAT_RGBA32);
        m_renderer = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
        if (!m_renderer)
            return;
        for (auto const& texture : list.textures) {
            Image const& image = texture->image();
            SDL_Texture* sdlTexture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
            SDL_UpdateTexture(sdlTexture, nullptr, image.pixels.data(), image.width * 4);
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
    SDL_Surface* m_surface { nullptr };
    SDL_Renderer* m_renderer { nullptr };
    std::map<Texture const*, SDL_Texture*> m_textures;
};

// pixman compositing the same list: each textured quad is the whole texture (edges padded, as our
// sampler clamps) under the affine map of the quad, over the quad's pixel box; turned or slanted
// quads go through a triangle mask. Textures are premultiplied once, as pixman wants them.
class PixmanTarget {
public:
    explicit PixmanTarget(DisplayList const& list)
        : m_list(list)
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
            pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8b8g8r8, image.width, image.height, premultiplied.data(), image.width * 4);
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
        pixman_box32_t whole { 0, 0, m_width, m_height };
        pixman_image_fill_boxes(PIXMAN_OP_SRC, m_frame, colour(m_list.setup.clearColor), 1, &whole);
        RecordingRenderer::replay(m_list.commands, *this);
    }

    uint8_t const* row(int y) const { return reinterpret_cast<uint8_t const*>(m_pixels.data() + size_t(y) * m_width); }

    void drawQuad(QuadCommand const& quad)
    {
        PixelPoint p[4];
        for (int index = 0; index < 4; ++index)
            p[index] = toPixels(m_list, quad.positions[index]);
        double minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (PixelPoint const& point : p) {
            minX = std::min(minX, point.x), maxX = std::max(maxX, point.x);
            minY = std::min(minY, point.y), maxY = std::max(maxY, point.y);
        }
        // Pixels whose centres the box holds, as every renderer here counts them.
        int left = int(std::ceil(minX - 0.5)), right = int(std::ceil(maxX - 0.5));
        int top = int(std::ceil(minY - 0.5)), bottom = int(std::ceil(maxY - 0.5));
        bool box = upright(m_list, quad);
        pixman_image_t* source;
        pixman_image_t* mask = nullptr;
        if (!quad.texture) {
            source = pixman_image_create_solid_fill(colour(quad.color));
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
        if (box) {
            if (mask)
                pixman_image_composite32(PIXMAN_OP_OVER, source, mask, m_frame, left, top, left, top, left, top, right - left, bottom - top);
            else
                pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, m_frame, left, top, 0, 0, left, top, right - left, bottom - top);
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
        PixelPoint a = toPixels(m_list, world.origin);
        PixelPoint b = toPixels(m_list, { world.getMaxX(), world.getMaxY() });
        auto index = [](double edge, int high) { return std::clamp(int(std::ceil(edge - 0.5)), 0, high); };
        pixman_region32_t region;
        pixman_region32_init_rect(&region, index(std::min(a.x, b.x), m_width), index(std::min(a.y, b.y), m_height),
            unsigned(index(std::max(a.x, b.x), m_width) - index(std::min(a.x, b.x), m_width)),
            unsigned(index(std::max(a.y, b.y), m_height) - index(std::min(a.y, b.y), m_height)));
        pixman_image_set_clip_region32(m_frame, &region);
        pixman_region32_fini(&region);
    }

    void disableScissor() { pixman_image_set_clip_region32(m_frame, nullptr); }

private:
    // A straight-alpha colour as pixman's premultiplied 16-bit one.
    static pixman_color_t const* colour(Color4B c)
    {
        static pixman_color_t result;
        auto times = [&](uint8_t value) { return uint16_t(value * c.a * 257 / 255); };
        result = { times(c.r), times(c.g), times(c.b), uint16_t(c.a * 257) };
        return &result;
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
    int m_width, m_height;
    std::vector<uint32_t> m_pixels;
    pixman_image_t* m_frame;
    std::map<Texture const*, std::vector<uint32_t>> m_texels;
    std::map<Texture const*, pixman_image_t*> m_images;
};

// The share of pixels whose colour differs from ours by more than the tolerance in a channel.
template<typename Rows>
double differingShare(Image const& ours, Rows const& other)
{
    long differing = 0;
    for (int y = 0; y < ours.height; ++y) {
        uint8_t const* row = other.row(y);
        for (int x = 0; x < ours.width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                if (std::abs(int(row[x * 4 + channel]) - int(ours.pixel(x, y)[channel])) > kLevelTolerance) {
                    ++differing;
                    break;
                }
    }
    return double(differing) / (double(ours.width) * ours.height);
}

struct Times {
    std::vector<double> samples;
    double min() const { return *std::min_element(samples.begin(), samples.end()); }
    double median() const
    {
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

std::vector<Frame> loadFrames(std::vector<std::string> const& wanted, bool& ok)
{
    std::vector<Frame> frames;
    std::vector<std::filesystem::path> files;
    for (auto const& entry : std::filesystem::directory_iterator(ESCAPE_FRAMES_DIR))
        if (entry.path().extension() == ".frame")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (auto const& file : files) {
        std::string error;
        auto list = framecapture::readDisplayList(file, ESCAPE_ASSET_DIR, error);
        if (!list) {
            std::fprintf(stderr, "FrameBench: %s\n", error.c_str());
            ok = false;
            continue;
        }
        frames.push_back({ file.stem().string(), std::move(*list), true });
    }
    for (int count : { 10, 100, 1000 })
        frames.push_back(spriteFrame(count));
    frames.push_back(pictureFrame());
    if (!wanted.empty())
        std::erase_if(frames, [&](Frame const& frame) { return std::find(wanted.begin(), wanted.end(), frame.name) == wanted.end(); });
    AutoreleasePool::shared().drain();
    return frames;
}

}

int main(int argc, char** argv)
{
    int rounds = 100;
    SpanLoops loops = SpanLoops::Widest;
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
        } else if (argument.starts_with("--")) {
            std::fprintf(stderr, "usage: %s [--rounds N] [--span-loops widest|sse2|portable] [FRAME...]\n", argv[0]);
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
    std::printf("our span loops: %s\n", named.spanLoopsName());
    std::printf("%-16s %17s %17s %17s %9s %9s %8s %8s\n", "frame (ms)", "ours min/median", "SDL min/median",
        "pixman min/median", "SDL/ours", "pixman/", "differ", "differ");
    std::printf("%-16s %17s %17s %17s %9s %9s %8s %8s\n", "", "", "", "", "", "ours", "SDL", "pixman");
    for (Frame const& frame : frames) {
        SoftwareRenderer ours;
        ours.setSpanLoops(loops);
        SdlTarget sdl(frame.list);
        PixmanTarget pixman(frame.list);
        if (!sdl.ready()) {
            std::fprintf(stderr, "FrameBench: SDL: %s\n", SDL_GetError());
            return 1;
        }
        std::vector<uint8_t> copy(size_t(frameWidth(frame.list)) * frameHeight(frame.list) * 4);
        std::vector<uint8_t> copied(copy.size());
        Times oursTimes, sdlTimes, pixmanTimes, copyTimes;
        // One untimed round first, so that every renderer starts with its caches warm.
        drawOurs(ours, frame.list);
        sdl.draw();
        pixman.draw();
        for (int round = 0; round < rounds; ++round) {
            timeOnce(oursTimes, [&] { drawOurs(ours, frame.list); });
            timeOnce(sdlTimes, [&] { sdl.draw(); });
            timeOnce(pixmanTimes, [&] { pixman.draw(); });
            timeOnce(copyTimes, [&] {
                std::memcpy(copied.data(), copy.data(), copy.size());
                asm volatile("" : : "r"(copied.data()) : "memory");
            });
        }
        Image const& picture = ours.framebuffer();
        double sdlShare = differingShare(picture, sdl);
        double pixmanShare = differingShare(picture, pixman);
        std::printf("%-16s %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.1fx %8.2fx %7.2f%% %7.2f%%", frame.name.c_str(),
            oursTimes.min(), oursTimes.median(), sdlTimes.min(), sdlTimes.median(), pixmanTimes.min(), pixmanTimes.median(),
            sdlTimes.median() / oursTimes.median(), pixmanTimes.median() / oursTimes.median(), 100 * sdlShare, 100 * pixmanShare);
        if (frame.name == "opaque-picture")
            std::printf("  memcpy of the frame %.3f ms, ours %.2fx of it", copyTimes.median(), oursTimes.median() / copyTimes.median());
        std::printf("\n");
        if (frame.captured && framecapture::pixelHash(picture) != frame.list.pixels) {
            std::fprintf(stderr, "FrameBench: %s: our replay does not give the frame the game drew\n", frame.name.c_str());
            ok = false;
        }
        if (sdlShare > kShareTolerance || pixmanShare > kShareTolerance) {
            std::fprintf(stderr, "FrameBench: %s: the pictures differ in more than %.0f%% of the pixels\n", frame.name.c_str(), 100 * kShareTolerance);
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
