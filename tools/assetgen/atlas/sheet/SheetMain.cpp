// Writes the main atlas and scale-2 contact sheets of it for people to look at: the whole
// sheet, its four quarters, and a copy with every named region outlined.
#include "atlas/AtlasRegions.h"
#include "atlas/MainAtlas.h"

#include <cstdio>
#include <string>

namespace {

engine::Image sheetOf(engine::Image const& atlas, int x0, int y0, int w, int h, bool outlines)
{
    engine::Image sheet;
    sheet.width = w * 2;
    sheet.height = h * 2;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 255);
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            uint8_t const* s = atlas.pixel(x0 + x / 2, y0 + y / 2);
            // Transparent parts show as a grey checkerboard.
            uint8_t const back = ((x / 8 + y / 8) % 2 == 0) ? 200 : 150;
            uint8_t* d = sheet.pixel(x, y);
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>((s[c] * s[3] + back * (255 - s[3])) / 255);
            d[3] = 255;
        }
    }
    if (outlines) {
        for (auto const& region : atlas::kAtlasRegions) {
            int const left = (region.x - x0) * 2 - 1;
            int const top = (region.y - y0) * 2 - 1;
            int const right = (region.x + region.w - x0) * 2;
            int const bottom = (region.y + region.h - y0) * 2;
            auto mark = [&](int x, int y) {
                if (x < 0 || y < 0 || x >= sheet.width || y >= sheet.height)
                    return;
                uint8_t* d = sheet.pixel(x, y);
                d[0] = 255;
                d[1] = 0;
                d[2] = 255;
            };
            for (int x = left; x <= right; ++x) {
                mark(x, top);
                mark(x, bottom);
            }
            for (int y = top; y <= bottom; ++y) {
                mark(left, y);
                mark(right, y);
            }
        }
    }
    return sheet;
}

}

int main(int argc, char** argv)
{
    std::string const out = argc > 1 ? argv[1] : ".";
    engine::Image const atlas = buildMainAtlas();
    bool ok = engine::savePng(out + "/main_dot.png", atlas);
    ok = engine::savePng(out + "/atlas_sheet.png", sheetOf(atlas, 0, 0, 1024, 1024, false)) && ok;
    ok = engine::savePng(out + "/atlas_regions.png", sheetOf(atlas, 0, 0, 1024, 1024, true)) && ok;
    for (int q = 0; q < 4; ++q) {
        std::string const name = out + "/atlas_sheet_q" + std::to_string(q) + ".png";
        ok = engine::savePng(name, sheetOf(atlas, (q % 2) * 512, (q / 2) * 512, 512, 512, false)) && ok;
    }
    if (!ok)
        std::fprintf(stderr, "main_atlas_sheet: could not write into %s\n", out.c_str());
    return ok ? 0 : 1;
}
