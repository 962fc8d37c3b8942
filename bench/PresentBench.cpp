// The present step every host runs on each new frame: the game's 640 x 960 frame into the picture
// the window shows (engine::PicturePresenter), for the spaces players have. On a 1080p screen the
// rule picks 2x, the frame itself; the filter's cost at that height is measured on a 1080-row
// picture made from 3x by hand, the most it could take there, beside a laptop's spaces.

#include "engine/render/PicturePresenter.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int kArtWidth = 320;
constexpr int kArtHeight = 480;

engine::Image gameSizedFrame()
{
    engine::Image frame { kArtWidth * 2, kArtHeight * 2, {} };
    frame.pixels.resize(size_t(frame.width) * frame.height * 4);
    uint32_t state = 1;
    for (uint8_t& byte : frame.pixels) {
        state = state * 1664525u + 1013904223u;
        byte = uint8_t(state >> 24);
    }
    return frame;
}

void present(benchmark::State& state, engine::PictureFit const& fit)
{
    engine::Image const frame = gameSizedFrame();
    engine::PicturePresenter presenter;
    for (auto _ : state) {
        engine::Image const& picture = presenter.present(frame, kArtWidth, kArtHeight, fit);
        benchmark::DoNotOptimize(picture.pixels.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = double(fit.width) * fit.height;
}

void fitted(benchmark::State& state, int width, int height, engine::PictureScaling scaling)
{
    present(state, engine::fitPicture(width, height, kArtWidth, kArtHeight, scaling));
}

}

BENCHMARK_CAPTURE(fitted, FullHdFullscreen, 1920, 1080, engine::PictureScaling::Sharp)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(present, FilterAt1080Rows, engine::PictureFit { 600, 0, 720, 1080, 3, true })->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(fitted, LaptopWindow, 1366, 720, engine::PictureScaling::Sharp)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(fitted, LaptopFullscreen, 1366, 768, engine::PictureScaling::Sharp)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(fitted, WholePixels3x, 960, 1440, engine::PictureScaling::Sharp)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
