// One 640 x 960 frame of a typical game screen, drawn by our rasterizer and by SDL2's software
// renderer from the same display list. Prints both times and how many times faster ours is.

#include "engine/base/Object.h"
#include "engine/base/Ref.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <variant>
#include <vector>

using namespace engine;

namespace {

// World coordinates are points with y pointing up. Multiplied by kScale they become pixels, so 320
// x 480 points fill the 640 x 960 frame in both renderers.
constexpr float kDesignWidth = 320;
constexpr float kDesignHeight = 480;
constexpr float kScale = 2;
constexpr Color4B kClear { 0, 0, 0, 255 };

using Command = RecordingRenderer::Command;

// A 1024 x 1024 atlas of 1x pixel art: an opaque room picture at the top left and a shelf of small
// round sprites with transparent corners beside it.
Image makeAtlas()
{
    // The buffer starts as zeros, so atlas areas that neither loop below paints stay fully
    // transparent.
    Image atlas;
    atlas.width = 1024;
    atlas.height = 1024;
    atlas.pixels.assign(size_t(1024) * 1024 * 4, 0);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x) {
            uint8_t* p = atlas.pixel(x, y);
            // Cells of 16 x 8 texels alternate like a chessboard, because each row of cells shifts
            // the pattern by one. Texel (20, 3) gives (1 + 0) % 2 = 1, the plain colour; (20, 9)
            // gives (1 + 1) % 2 = 0, a brick.
            bool brick = ((x / 16 + (y / 8) % 2) % 2) == 0;
            p[0] = uint8_t(brick ? 150 + y % 40 : 90);
            p[1] = uint8_t(brick ? 110 : 70 + x % 30);
            p[2] = uint8_t(60 + (x ^ y) % 50);
            p[3] = 255;
        }
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Each 32 x 32 cell is measured from its own middle, so cx and cy run from -16 to 15
            // and the squared distance reaches 512 in the top left corner.
            int cx = x % 32 - 16, cy = y % 32 - 16;
            int distance = cx * cx + cy * cy;
            // The shelf starts at column 512. makeDisplayList cuts its sprites from the same
            // offset and the same 32-texel grid, so the two have to change together.
            uint8_t* p = atlas.pixel(512 + x, y);
            p[0] = uint8_t(40 * (x / 32));
            p[1] = uint8_t(30 * (y / 32));
            // Blue falls no lower than 73 where the sprite can be seen. It wraps below zero only
            // for distances above 400, where alpha is 0.
            p[2] = uint8_t(200 - distance / 2);
            // The limits are squared radii: opaque inside 14 texels, half transparent from there
            // to 16, clear outside. One sprite therefore exercises copying, blending and skipping.
            p[3] = uint8_t(distance < 196 ? 255 : distance < 256 ? 128 : 0);
        }
    return atlas;
}

// Turns a texel rectangle into a quad with its corners ordered bottom left, bottom right, top
// right, top left. The angle is negated, so positive degrees turn clockwise with y up: at 90
// degrees the corner (-8, -8) lands at (-8, 8).
QuadCommand sprite(Texture const* texture, Rect const& texels, Vec2 centre, float pointsPerTexel, float degrees, Color4B colour)
{
    float halfWidth = texels.size.width * pointsPerTexel / 2, halfHeight = texels.size.height * pointsPerTexel / 2;
    float sine, cosine;
    exactSinCos(-degrees, sine, cosine);
    auto corner = [&](float x, float y) { return Vec2(centre.x + cosine * x - sine * y, centre.y + sine * x + cosine * y); };
    QuadCommand quad;
    quad.texture = texture;
    quad.positions = { corner(-halfWidth, -halfHeight), corner(halfWidth, -halfHeight), corner(halfWidth, halfHeight), corner(-halfWidth, halfHeight) };
    // Texture coordinates stay in texels, not 0 to 1. Image rows run downwards while world y runs
    // upwards, so the bottom corners take the rectangle's largest y; swapping them would draw the
    // picture upside down.
    quad.texCoords = { Vec2(texels.getMinX(), texels.getMaxY()), Vec2(texels.getMaxX(), texels.getMaxY()),
        Vec2(texels.getMaxX(), texels.getMinY()), Vec2(texels.getMinX(), texels.getMinY()) };
    quad.color = colour;
    return quad;
}

// The frame: the room picture, 40 sprites inside the wall band under a scissor (a few turned, a few
// tinted or fading), 20 sprites of the item bar below it, and a half-transparent veil on top.
std::vector<Command> makeDisplayList(Texture const* atlas)
{
    // List order is paint order: later commands cover earlier ones, and scissor commands affect
    // the quads that follow them.
    std::vector<Command> list;
    list.emplace_back(sprite(atlas, { 0, 0, 320, 480 }, { 160, 240 }, 1, 0, { 255, 255, 255, 255 }));
    // The rectangle reaches past both sides of the screen, so only its y limits, 176 to 416, cut
    // anything.
    list.emplace_back(RecordingRenderer::ScissorOn { Rect(-320, 176, 960, 240) });
    for (int index = 0; index < 40; ++index) {
        float size = float(16 + (index % 3) * 8);
        // Sizes cycle through 16, 24 and 32 texels. The smaller ones show just the top left part
        // of their 32-texel cell, so round sprites appear cut.
        Rect texels(float(512 + (index % 8) * 32), float((index / 8) * 32), size, size);
        // Multiplying and taking the remainder scatters the centres yet gives the same frame on
        // each run. Some fall across the scissor edges or outside them: sprite 0, 16 points high
        // at (20, 160), ends at y = 168 and is clipped away whole.
        Vec2 centre(float(20 + (index * 53) % 290), float(160 + (index * 37) % 270));
        // Sprites 3, 13, 23 and 33 turn by 90 degrees, 7 and 27 by 30; the other 34 stay upright.
        float degrees = index % 10 == 3 ? 90.0f : index % 20 == 7 ? 30.0f : 0.0f;
        Color4B colour { 255, 255, 255, 255 };
        if (index % 7 == 2)
            colour = { 255, 200, 160, 255 };
        // Changes alpha alone, so a tint set just above would survive. Sprites 4, 13, 22 and 31
        // fade, and 13 is turned as well.
        if (index % 9 == 4)
            colour.a = 160;
        list.emplace_back(sprite(atlas, texels, centre, 1, degrees, colour));
    }
    list.emplace_back(RecordingRenderer::ScissorOff {});
    for (int index = 0; index < 20; ++index) {
        Rect texels(float(512 + (index % 8) * 32), float(128 + (index / 8) * 32), 32, 32);
        // Two rows of ten at y = 100 and y = 40. At 0.9 points per texel a 32-texel sprite covers
        // 57.6 pixels, so texels do not map to whole pixels here.
        list.emplace_back(sprite(atlas, texels, { float(16 + (index % 10) * 32), float(index < 10 ? 100 : 40) }, 0.9f, 0, { 255, 255, 255, 255 }));
    }
    // A null texture means a plain colour. The quad still carries texture coordinates, but the SDL
    // side passes no texture to sample with them.
    QuadCommand veil = sprite(nullptr, { 0, 0, kDesignWidth, kDesignHeight }, { 160, 240 }, 1, 0, { 0, 0, 0, 128 });
    list.emplace_back(veil);
    return list;
}

// The commands hold plain pointers to the atlas, so the list is usable only while this Ref keeps
// the texture alive.
struct Fixture {
    Ref<Texture> atlas;
    std::vector<Command> list;

    // Built on the first call and kept until the process ends. The benchmarks call it before their
    // loops, which keeps painting the atlas out of the measured time.
    static Fixture& shared()
    {
        static Fixture fixture;
        return fixture;
    }

private:
    Fixture()
        : atlas(Texture::createWithImage(makeAtlas(), "atlas"))
    {
        // Has to come before the first SDL draw, since SdlTarget reads the sampling once, when it
        // makes its copy of the texture.
        atlas->setAliasTexParameters();
        list = makeDisplayList(atlas.get());
        AutoreleasePool::shared().drain();
    }
};

// Replays the list through the renderer as one whole frame. The last branch takes whatever is
// neither a quad nor ScissorOn, so a new command kind would need its own branch here and in
// SdlTarget::draw.
void drawOurs(SoftwareRenderer& renderer, std::vector<Command> const& list)
{
    renderer.beginFrame({ Size(kDesignWidth, kDesignHeight), kScale, kClear });
    for (Command const& command : list) {
        if (auto const* quad = std::get_if<QuadCommand>(&command))
            renderer.drawQuad(*quad);
        else if (auto const* on = std::get_if<RecordingRenderer::ScissorOn>(&command))
            renderer.enableScissor(on->rect);
        else
            renderer.disableScissor();
    }
    renderer.endFrame();
}

// SDL's software renderer drawing into a surface, fed the same vertices.
class SdlTarget {
public:
    SdlTarget()
    {
        // RGBA32 names the byte order in memory, red first, on machines of either endianness.
        // differingShare relies on this to compare bytes channel by channel.
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, int(kDesignWidth * kScale), int(kDesignHeight * kScale), 32, SDL_PIXELFORMAT_RGBA32);
        m_renderer = SDL_CreateSoftwareRenderer(m_surface);
        // Geometry without a texture takes its blend mode from the renderer. Without this line the
        // veil would overwrite the picture instead of darkening it.
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    }
    ~SdlTarget()
    {
        // Textures go before their renderer because destroying an SDL renderer also frees its
        // textures. The surface goes last, since the renderer draws into it.
        for (auto& [texture, sdlTexture] : m_textures)
            SDL_DestroyTexture(sdlTexture);
        SDL_DestroyRenderer(m_renderer);
        SDL_FreeSurface(m_surface);
    }
    bool ready() const { return m_surface && m_renderer; }

    void draw(std::vector<Command> const& list)
    {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        SDL_SetRenderDrawColor(m_renderer, kClear.r, kClear.g, kClear.b, kClear.a);
        SDL_RenderClear(m_renderer);
        for (Command const& command : list) {
            if (auto const* quad = std::get_if<QuadCommand>(&command))
                drawQuad(*quad);
            else if (auto const* on = std::get_if<RecordingRenderer::ScissorOn>(&command))
                setClip(on->rect);
            else
                SDL_RenderSetClipRect(m_renderer, nullptr);
        }
        // SDL may queue drawing commands. Flushing puts that work inside the measured time and
        // makes the surface's pixels complete before they are read.
        SDL_RenderFlush(m_renderer);
    }

    SDL_Surface* surface() const { return m_surface; }

private:
    // Copies a texture to SDL on first use and finds it by pointer afterwards, so later changes to
    // its image or sampling go unnoticed. The pointer must not be null. The upload cost falls on
    // the target's first frame.
    SDL_Texture* textureFor(Texture const* texture)
    {
        auto found = m_textures.find(texture);
        if (found != m_textures.end())
            return found->second;
        Image const& image = texture->image();
        SDL_Texture* sdlTexture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
        SDL_UpdateTexture(sdlTexture, nullptr, image.pixels.data(), image.width * 4);
        SDL_SetTextureBlendMode(sdlTexture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(sdlTexture, texture->sampling() == Sampling::Nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        m_textures[texture] = sdlTexture;
        return sdlTexture;
    }

    void drawQuad(QuadCommand const& quad)
    {
        SDL_Texture* texture = quad.texture ? textureFor(quad.texture) : nullptr;
        float width = quad.texture ? float(quad.texture->pixelsWide()) : 1;
        // The size of 1 for a missing texture only keeps the division below harmless.
        float height = quad.texture ? float(quad.texture->pixelsHigh()) : 1;
        SDL_Vertex vertices[4];
        for (int index = 0; index < 4; ++index) {
            // SDL measures y downwards from the top, so world y = 480 becomes pixel row 0 and the
            // point (160, 240) becomes (320, 480).
            vertices[index].position = { quad.positions[index].x * kScale, (kDesignHeight - quad.positions[index].y) * kScale };
            vertices[index].color = { quad.color.r, quad.color.g, quad.color.b, quad.color.a };
            vertices[index].tex_coord = { quad.texCoords[index].x / width, quad.texCoords[index].y / height };
        }
        static constexpr int kIndices[6] = { 0, 1, 2, 0, 2, 3 };
        SDL_RenderGeometry(m_renderer, texture, vertices, 4, kIndices, 6);
    }

    void setClip(Rect const& world)
    {
        // The band from y = 176 to 416 becomes top = (480 - 416) * 2 = 128 with a height of 480
        // pixels.
        int left = int(std::lround(world.getMinX() * kScale));
        int top = int(std::lround((kDesignHeight - world.getMaxY()) * kScale));
        SDL_Rect clip { left, top, int(std::lround(world.size.width * kScale)), int(std::lround(world.size.height * kScale)) };
        SDL_RenderSetClipRect(m_renderer, &clip);
    }

    SDL_Surface* m_surface { nullptr };
    SDL_Renderer* m_renderer { nullptr };
    std::map<Texture const*, SDL_Texture*> m_textures;
};

void OurRasterizer(benchmark::State& state)
{
    Fixture& fixture = Fixture::shared();
    SoftwareRenderer renderer;
    for (auto _ : state) {
        drawOurs(renderer, fixture.list);
        benchmark::DoNotOptimize(renderer.framebuffer().pixels.data());
        benchmark::ClobberMemory();
    }
    state.counters["fast quads"] = renderer.counters().fastQuads;
    state.counters["general quads"] = renderer.counters().generalQuads;
}

void OurRasterizerGeneralLoopOnly(benchmark::State& state)
{
    Fixture& fixture = Fixture::shared();
    SoftwareRenderer renderer;
    // Forces quads that would take the fast path through the general loop, which shows what the
    // fast path gains. This timing is in the table but not in the final ratio.
    renderer.setFastPath(FastPath::Disabled);
    for (auto _ : state) {
        drawOurs(renderer, fixture.list);
        benchmark::DoNotOptimize(renderer.framebuffer().pixels.data());
        benchmark::ClobberMemory();
    }
}

void SdlSoftwareRenderer(benchmark::State& state)
{
    Fixture& fixture = Fixture::shared();
    SdlTarget target;
    if (!target.ready()) {
        // A run skipped with an error is passed over by RatioReporter, so main then finds no SDL
        // time and prints no ratio.
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) {
        target.draw(fixture.list);
        benchmark::DoNotOptimize(target.surface()->pixels);
        benchmark::ClobberMemory();
    }
}

// milliseconds() returns times in the unit set here, and main looks them up by these function
// names. Renaming one without the other leaves the time at 0 and drops the ratio line.
BENCHMARK(OurRasterizer)->Unit(benchmark::kMillisecond);
BENCHMARK(OurRasterizerGeneralLoopOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(SdlSoftwareRenderer)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per frame, so the ratio can be printed after the table; with
// repetitions it takes the median.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter()
        : ConsoleReporter(OO_Tabular)
    {
    }
    void ReportRuns(std::vector<Run> const& runs) override
    {
        for (Run const& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration)
                m_last[run.run_name.str()] = run.GetAdjustedRealTime();
            else if (run.aggregate_name == "median")
                m_median[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        // The base class prints the table; without this call the times would be kept but not
        // shown.
        ConsoleReporter::ReportRuns(runs);
    }
    // Prefers the median, which exists only with repetitions, then the last plain run. Returns 0
    // for a name that produced no time.
    double milliseconds(std::string const& name) const
    {
        if (auto found = m_median.find(name); found != m_median.end())
            return found->second;
        auto found = m_last.find(name);
        return found == m_last.end() ? 0 : found->second;
    }

private:
    std::map<std::string, double> m_last;
    std::map<std::string, double> m_median;
};

// How many pixels of the two pictures differ by more than a few levels in any channel, so the
// comparison is known to draw the same frame.
double differingShare()
{
    Fixture& fixture = Fixture::shared();
    SoftwareRenderer ours;
    drawOurs(ours, fixture.list);
    SdlTarget target;
    if (!target.ready())
        return -1;
    target.draw(fixture.list);
    SDL_Surface* surface = target.surface();
    Image const& frame = ours.framebuffer();
    long differing = 0;
    for (int y = 0; y < frame.height; ++y) {
        // Rows are found through the pitch, because SDL may pad them beyond width * 4 bytes.
        auto const* row = static_cast<uint8_t const*>(surface->pixels) + size_t(y) * surface->pitch;
        for (int x = 0; x < frame.width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                if (std::abs(int(row[x * 4 + channel]) - int(frame.pixel(x, y)[channel])) > 4) {
                    // Leaving the channel loop counts a pixel once, however many of its channels
                    // differ. Alpha is not compared.
                    ++differing;
                    break;
                }
    }
    return double(differing) / (double(frame.width) * frame.height);
}

}

int main(int argc, char** argv)
{
    // Removes the benchmark library's own flags from argv, so anything still there afterwards is a
    // mistake and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double ours = reporter.milliseconds("OurRasterizer");
    double sdl = reporter.milliseconds("SdlSoftwareRenderer");
    if (ours > 0 && sdl > 0)
        std::printf("\nframe: ours %.3f ms, SDL software %.3f ms, ours is %.1f times faster (goal: 5)\n", ours, sdl, sdl / ours);
    // SDL picks neighbouring texels at many texel edges (its 2 x 2 blocks are not exact), which
    // makes most of this share; the pictures are otherwise the same.
    std::printf("pixels differing by more than 4 levels between the two: %.2f%%\n", 100 * differingShare());
    benchmark::Shutdown();
    return 0;
}
