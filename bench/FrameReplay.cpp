// Our rasterizer alone, replaying the display lists the game drew (bench/frames/): the same program
// natively (the bench preset's bench/FrameReplay) and in the browser (the web preset's
// bench/FrameReplay.js, which bench/frame-replay-browser.js runs in headless Chromium), so that
// WebAssembly and native code are held against each other on the very same frames.
//
//   FrameReplay [--rounds N] [--batch K] [--span-loops widest|sse2|portable] [NAME...]
//
// Per frame, the median and the minimum of N rounds, each round the time of K draws in a row
// divided by K (the browser's clock is too coarse to time one draw); and the median time of writing
// the finished frame out as 0xAARRGGBB ints (`writeArgb`, what a Java host takes), beside a memcpy
// of its RGBA bytes. Every frame is also drawn by
// the portable loops: the exit status is 1 when the loops measured give other pixels, when (natively)
// a replay does not give the frame the game drew, or when a list cannot be read. The browser build
// runs with the defaults; the release-tests build runs it once as a test.

#include "DisplayListFile.h"

#include "engine/app/Runtime.h"
#include "engine/base/Object.h"
#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

void draw(SoftwareRenderer& renderer, framecapture::DisplayList const& list)
{
    renderer.beginFrame(list.setup);
    RecordingRenderer::replay(list.commands, renderer);
    renderer.endFrame();
}

int usage(char const* program)
{
    std::fprintf(stderr, "usage: %s [--rounds N] [--batch K] [--span-loops widest|sse2|portable] [FRAME...]\n", program);
    return 2;
}

}

int main(int argc, char** argv)
{
    int rounds = 30;
    int batch = 10;
    SpanLoops loops = SpanLoops::Widest;
    std::vector<std::string> wanted;
    for (int index = 1; index < argc; ++index) {
        std::string argument = argv[index];
        std::string value = index + 1 < argc ? argv[index + 1] : "";
        if ((argument == "--rounds" || argument == "--batch") && std::atoi(value.c_str()) > 0) {
            (argument == "--rounds" ? rounds : batch) = std::atoi(value.c_str());
            ++index;
        } else if (argument == "--span-loops" && (value == "widest" || value == "sse2" || value == "portable")) {
            loops = value == "widest" ? SpanLoops::Widest : value == "sse2" ? SpanLoops::Sse2 : SpanLoops::Portable;
            ++index;
        } else if (argument.starts_with("--")) {
            return usage(argv[0]);
        } else {
            wanted.push_back(argument);
        }
    }

    // The textures the frames draw are engine objects; the engine outlives them.
    Runtime runtime;
    std::vector<std::filesystem::path> files;
    for (auto const& entry : std::filesystem::directory_iterator(ESCAPE_FRAMES_DIR))
        if (entry.path().extension() == ".frame" && (wanted.empty() || std::find(wanted.begin(), wanted.end(), entry.path().stem()) != wanted.end()))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    SoftwareRenderer renderer, portable;
    renderer.setSpanLoops(loops);
    portable.setSpanLoops(SpanLoops::Portable);
    std::printf("our span loops: %s; %d rounds of %d draws\n\n| frame | ms per frame, median | minimum | ARGB ints ms | memcpy ms |\n|---|---|---|---|---|\n",
        renderer.spanLoopsName(), rounds, batch);
    bool ok = true;
    for (auto const& file : files) {
        std::string error;
        auto list = framecapture::readDisplayList(file, ESCAPE_ASSET_DIR, error);
        if (!list) {
            std::fprintf(stderr, "FrameReplay: %s\n", error.c_str());
            ok = false;
            continue;
        }
        draw(renderer, *list);
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round) {
            auto start = std::chrono::steady_clock::now();
            for (int draws = 0; draws < batch; ++draws)
                draw(renderer, *list);
            auto end = std::chrono::steady_clock::now();
            times.push_back(std::chrono::duration<double, std::milli>(end - start).count() / batch);
        }
        std::sort(times.begin(), times.end());
        Image const& frame = renderer.framebuffer();
        std::vector<uint32_t> ints(frame.pixels.size() / 4);
        std::vector<uint8_t> copy(frame.pixels.size());
        auto median = [&](auto const& work) {
            std::vector<double> samples;
            for (int round = 0; round < rounds; ++round) {
                auto start = std::chrono::steady_clock::now();
                for (int draws = 0; draws < batch; ++draws)
                    work();
                samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / batch);
            }
            std::sort(samples.begin(), samples.end());
            return samples[samples.size() / 2];
        };
        double argb = median([&] { renderer.writeArgb(ints.data()); });
        double copied = median([&] { std::memcpy(copy.data(), frame.pixels.data(), copy.size()); });
        draw(portable, *list);
        // The copy is looked at, so it cannot be left out.
        bool same = renderer.framebuffer().pixels == portable.framebuffer().pixels && copy == frame.pixels;
#ifndef __EMSCRIPTEN__
        bool drawn = framecapture::pixelHash(renderer.framebuffer()) == list->pixels;
#else
        bool drawn = true;
#endif
        std::printf("| %s | %.3f | %.3f | %.3f | %.3f |%s%s\n", file.stem().c_str(), times[times.size() / 2], times.front(), argb, copied,
            same ? "" : " other pixels than the portable loops", drawn ? "" : " not the frame the game drew");
        ok = ok && same && drawn;
        AutoreleasePool::shared().drain();
    }
    std::printf("\nFrameReplay: %s\n", ok ? "done" : "failed");
    return ok ? 0 : 1;
}
