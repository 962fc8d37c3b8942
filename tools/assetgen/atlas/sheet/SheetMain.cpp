// Writes the main atlas and scale-2 contact sheets of it for people to look at: the whole
// sheet, its four quarters, and a copy with every named region outlined.
#include "app/MainAtlasRegions.h"
#include "atlas/MainAtlas.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A magenta border through the pixels from (left, top) to (right, bottom), edges included.
void outline(engine::Image& image, int left, int top, int right, int bottom)
{
    // Points off the picture are dropped one at a time, so a rectangle that is partly or wholly
    // outside still draws whatever part falls inside. sheetOf needs this: a region at column 0
    // gets its left edge at -1.
    auto mark = [&image](int x, int y) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height)
            return;
        uint8_t* d = image.pixel(x, y);
        // Only the colour bytes change. Alpha stays as the caller left it, which is 255 in both
        // sheetOf and compose.
        d[0] = 255;
        d[1] = 0;
        d[2] = 255;
    };
    // Both ends are included, so the corners are marked here and again by the loop below, to no
    // effect.
    for (int x = left; x <= right; ++x) {
        mark(x, top);
        mark(x, bottom);
    }
    for (int y = top; y <= bottom; ++y) {
        mark(left, y);
        mark(right, y);
    }
}

// Copies the w x h atlas rectangle at (x0, y0) at twice its size, blended over the checkerboard so
// that the result is opaque. The rectangle is not clipped to the atlas here; the caller has to
// pass one that lies within it.
engine::Image sheetOf(engine::Image const& atlas, int x0, int y0, int w, int h, bool outlines)
{
    engine::Image sheet;
    sheet.width = w * 2;
    sheet.height = h * 2;
    // Four bytes a pixel. The cast comes first so that the whole product is computed as size_t
    // rather than int.
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 255);
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            // Integer division repeats each atlas pixel in a 2 x 2 block: sheet columns 0 and 1
            // both read x0, columns 2 and 3 read x0 + 1. Nothing is smoothed, so single pixels
            // stay visible.
            uint8_t const* s = atlas.pixel(x0 + x / 2, y0 + y / 2);
            // Transparent parts show as a grey checkerboard.
            uint8_t const back = ((x / 8 + y / 8) % 2 == 0) ? 200 : 150;
            uint8_t* d = sheet.pixel(x, y);
            // Straight alpha blending: alpha 0 leaves the checkerboard, 255 the sprite's own
            // colour. A value of 100 at alpha 128 over 200 gives (12800 + 25400) / 255 = 149. The
            // sum is at most 255 * 255, so the quotient always fits a byte.
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>((s[c] * s[3] + back * (255 - s[3])) / 255);
            d[3] = 255;
        }
    }
    // Comes after the copy, which would otherwise paint over the borders.
    if (outlines) {
        for (auto const& region : atlas::kAtlasRegions) {
            // The border runs just outside the region so that it hides none of its pixels. With x0
            // = 0, a region at x = 10 of width 4 fills sheet columns 20 to 27 and gets its lines
            // at 19 and 28. Subtracting x0 and y0 keeps the borders in place when only part of the
            // atlas is shown.
            outline(sheet, (region.x - x0) * 2 - 1, (region.y - y0) * 2 - 1, (region.x + region.w - x0) * 2,
                (region.y + region.h - y0) * 2);
        }
    }
    return sheet;
}

// A sprite as the game places it: atlas rectangle, centre in points, points per atlas pixel.
struct Placement {
    // In atlas pixels. The scene table in main fills these fields by position, so their order
    // matters.
    engine::Rect picture;
    double cx, cy;
    // At 2, an atlas pixel covers 2 points, which compose draws as 4 x 4 output pixels; at 0.5 it
    // covers exactly one output pixel.
    double scale = 2;
    // When set, cy is the bottom edge instead of the middle, so pictures of different heights can
    // stand on one line.
    bool bottomAnchor = false;
};

// An outlined rectangle in points: where the game tests taps or puts a highlight.
struct Outline {
    // Top left corner and size, unlike Placement, which gives a centre.
    int x, y, w, h;
};

// Draws placements over one another in a width x height point picture, shown at 2 pixels a
// point, with outlines on top; the same arithmetic as the game's centred sprites.
engine::Image compose(engine::Image const& atlas, int width, int height, std::vector<Placement> const& sprites,
    std::vector<Outline> const& outlines)
{
    engine::Image out;
    out.width = width * 2;
    out.height = height * 2;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    // The buffer starts as zeros; raising alpha makes it opaque black, which shows wherever no
    // sprite reaches.
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x)
            out.pixel(x, y)[3] = 255;
    }
    // List order is painting order: a later sprite covers an earlier one, so backgrounds come
    // first.
    for (auto const& s : sprites) {
        int const sx = static_cast<int>(s.picture.origin.x);
        int const sy = static_cast<int>(s.picture.origin.y);
        int const sw = static_cast<int>(s.picture.size.width);
        int const sh = static_cast<int>(s.picture.size.height);
        // A picture 20 atlas pixels wide at scale 2, centred on 160, spans 140 to 180 points.
        double const left = s.cx - sw * s.scale / 2;
        double const top = s.bottomAnchor ? s.cy - sh * s.scale : s.cy - sh * s.scale / 2;
        // Goes over the output pixels and looks up the atlas pixel behind each one, rather than
        // the reverse, so enlarging leaves no gaps whatever the scale. The cost is a full pass
        // over the picture for every sprite.
        for (int y = 0; y < out.height; ++y) {
            for (int x = 0; x < out.width; ++x) {
                // The middle of the output pixel, in points: columns 0 and 1 sample at 0.25 and
                // 0.75. This keeps samples off the exact borders between atlas pixels at the
                // scales used here.
                double const px = (x + 0.5) / 2;
                double const py = (y + 0.5) / 2;
                int const ax = static_cast<int>((px - left) / s.scale);
                int const ay = static_cast<int>((py - top) / s.scale);
                // The left and top tests use points because the casts above round towards zero:
                // with left = 10 and scale 2, a sample at 9.75 gives -0.125, which becomes column
                // 0 and would smear the sprite's edge outwards. Past this check, ax and ay lie
                // inside the picture.
                if (px < left || py < top || ax >= sw || ay >= sh)
                    continue;
                uint8_t const* src = atlas.pixel(sx + ax, sy + ay);
                uint8_t* dst = out.pixel(x, y);
                // Blends over what earlier sprites left. Alpha is not touched, so the output stays
                // opaque.
                for (int c = 0; c < 3; ++c)
                    dst[c] = static_cast<uint8_t>((src[c] * src[3] + dst[c] * (255 - src[3])) / 255);
            }
        }
    }
    // Here the border lies on the rectangle's own outermost pixels, not around it as in sheetOf: x
    // = 32 with width 48 gives columns 64 to 159.
    for (auto const& o : outlines)
        outline(out, o.x * 2, o.y * 2, (o.x + o.w) * 2 - 1, (o.y + o.h) * 2 - 1);
    return out;
}

}

// Takes the output folder as an optional first argument, the current folder by default. Writes the
// atlas, its sheets and then one picture per scene, and returns 1 if any of them could not be
// saved.
int main(int argc, char** argv)
{
    std::string const out = argc > 1 ? argv[1] : ".";
    engine::Image const atlas = buildMainAtlas();
    bool ok = engine::savePng(out + "/main_dot.png", atlas);
    // The call stands to the left of "&& ok" so that it runs even after an earlier failure.
    // Swapped round, the first failure would skip all later pictures.
    ok = engine::savePng(out + "/atlas_sheet.png", sheetOf(atlas, 0, 0, 1024, 1024, false)) && ok;
    ok = engine::savePng(out + "/atlas_regions.png", sheetOf(atlas, 0, 0, 1024, 1024, true)) && ok;
    // Bit by bit, q % 2 picks the column and q / 2 the row: 0 is top left, 1 top right, 2 bottom
    // left, 3 bottom right. Each 512-pixel quarter comes out 1024 pixels wide.
    for (int q = 0; q < 4; ++q) {
        std::string const name = out + "/atlas_sheet_q" + std::to_string(q) + ".png";
        ok = engine::savePng(name, sheetOf(atlas, (q % 2) * 512, (q / 2) * 512, 512, 512, false)) && ok;
    }

    // The walls as a new game shows them, with their hotspots outlined, and a few later states.
    struct Scene {
        // Becomes part of the file name, so two scenes with one name would overwrite each other.
        char const* name;
        // In points; a 320 x 240 scene is saved as 640 x 480 pixels.
        int width, height;
        std::vector<Placement> sprites;
        std::vector<Outline> outlines;
    };
    // Sprites are listed back to front: in wall1_cover the ajar door comes after the closed one at
    // the same centre and is painted over it. Positions and hotspots are plain numbers here, so a
    // layout changed elsewhere has to be changed in this table too. An empty last list means no
    // outlines.
    std::vector<Scene> const scenes {
        { "wall1", 320, 240,
            { { atlas::rect("wall1.background"), 160, 120 }, { atlas::rect("wall1.door"), 160, 136 }, { atlas::rect("wall1.panelClosed"), 56, 131 },
                { atlas::part("digits", 36, 4, 5), 44, 119 }, { atlas::part("digits", 12, 4, 5), 66, 119 } },
            { { 32, 106, 48, 50 }, { 268, 194, 42, 24 }, { 102, 130, 52, 38 } } },
        { "wall1_cover", 320, 240,
            { { atlas::rect("wall1.background"), 160, 120 }, { atlas::rect("wall1.door"), 160, 136 }, { atlas::rect("wall1.panelClosed"), 56, 131 },
                { atlas::rect("wall1.coverColour"), 56, 131, 52 }, { atlas::rect("wall1.coverLoose1"), 56, 131 }, { atlas::rect("wall1.doorAjar"), 160, 136 } },
            {} },
        { "wall2", 320, 240,
            { { atlas::rect("wall2.background"), 160, 120 }, { atlas::rect("wall2.coinMark"), 251, 205, 1 }, { atlas::rect("wall2.coinMark"), 255, 205, 1 },
                { atlas::part("wall2.tree", 0, 16, 24), 48, 194, 2, true }, { atlas::part("wall2.tree", 0, 16, 40), 88, 194, 2, true },
                { atlas::part("wall2.tree", 0, 16, 32), 128, 194, 2, true }, { atlas::rect("wall2.item12OnTree"), 88, 156 - 48 },
                { atlas::rect("wall2.catBody"), 264, 184 }, { atlas::rect("wall2.catHead"), 264, 130 } },
            { { 32, 99, 132, 128 }, { 240, 140, 48, 96 }, { 240, 208, 48, 28 }, { 240, 114, 24, 30 }, { 264, 114, 24, 30 } } },
        { "wall2_solved", 320, 240,
            { { atlas::rect("wall2.background"), 160, 120 }, { atlas::rect("wall2.coinMark"), 251, 205, 1 },
                { atlas::rect("wall2.catBody"), 216, 184 }, { atlas::rect("wall2.catHead"), 216, 130 }, { atlas::rect("wall2.leftEyeOpen"), 204, 129 },
                { atlas::rect("wall2.rightEyeClosed"), 228, 129 }, { atlas::rect("wall2.item9OnCat"), 222, 123, 1 } },
            { { 240, 140, 48, 96 }, { 192, 208, 48, 28 } } },
        { "wall3", 320, 240,
            { { atlas::rect("wall3.background"), 160, 120 }, { atlas::rect("wall3.item4"), 178, 223 }, { atlas::rect("wall3.item14"), 86, 145 },
                { atlas::rect("wall3.slotMark"), 217, 131, 1 }, { atlas::rect("wall3.prizeMark"), 217, 153, 0.5 }, { atlas::rect("wall3.drawer4Mark"), 216, 178 } },
            { { 160, 136, 30, 24 }, { 72, 136, 28, 22 }, { 208, 134, 18, 24 }, { 256, 202, 20, 38 }, { 80, 162, 52, 12 },
                { 132, 162, 56, 12 }, { 192, 162, 48, 12 }, { 192, 174, 48, 12 }, { 192, 186, 48, 12 },
                { 192, 198, 48, 24 }, { 166, 211, 24, 24 } } },
        { "wall4", 320, 240,
            { { atlas::rect("wall4.background"), 160, 120 }, { atlas::rect("wall4.curtainClosed"), 224, 116 } },
            { { 64, 64, 32, 44 }, { 64, 108, 32, 44 }, { 32, 64, 32, 44 }, { 32, 108, 32, 44 }, { 152, 24, 16, 16 },
                { 157, 62, 133, 96 } } },
        { "wall4_revealed", 320, 240,
            { { atlas::rect("wall4.background"), 160, 120 }, { atlas::rect("wall4.behindCurtain"), 224, 106 }, { atlas::rect("wall3.lockMark"), 277, 219, 3 },
                { atlas::rect("wall4.curtainOpen"), 224, 116 }, { atlas::rect("wall4.item6Mark"), 160, 32 } },
            { { 253, 200, 46, 40 } } },
        { "panel_closeup", 320, 240,
            { { atlas::rect("panel.body"), 160, 120, 4 }, { atlas::rect("panel.lidOpen"), 160, 184, 4 }, { atlas::rect("wall1.panelItemMark"), 160, 204, 4 },
                { atlas::part("digits", 36, 4, 5), 112, 72, 8 }, { atlas::part("digits", 12, 4, 5), 200, 72, 8 } },
            { { 72, 106, 88, 40 }, { 160, 106, 88, 40 }, { 72, 154, 176, 56 } } },
        { "lock_closeup", 320, 240,
            { { atlas::rect("lock.body"), 160, 120, 8 }, { atlas::part("lock.dialDigits", 5, 4, 6), 64, 64, 8 }, { atlas::part("lock.dialDigits", 20, 4, 6), 160, 64, 8 },
                { atlas::part("lock.dialDigits", 15, 4, 6), 256, 64, 8 }, { atlas::rect("wall3.lockMark"), 160, 152, 8 } },
            { { 128, 128, 64, 56 } } },
        { "bank_closeup", 320, 240,
            { { atlas::rect("bank.openReady"), 160, 152, 8 }, { atlas::rect("wall3.slotMarkOpen"), 184, 40, 8 }, { atlas::rect("wall3.prizeMark"), 160, 216, 4 } },
            {} },
        { "buttons_closeup", 320, 240,
            { { atlas::rect("bank.buttonPanelCard"), 160, 130, 8 }, { atlas::rect("bank.button"), 96, 162, 8 }, { atlas::rect("bank.button"), 160, 162, 8 },
                { atlas::rect("bank.button"), 224, 98, 8 } },
            {} },
        { "gacha_closeup", 320, 240,
            { { atlas::rect("gacha.machine"), 160, 136, 4 }, { atlas::rect("gacha.handle"), 160, 196, 4 }, { atlas::rect("wall2.coinMark"), 108, 164, 4 },
                { atlas::rect("wall2.coinMark"), 120, 164, 4 }, { atlas::rect("gacha.prize"), 200, 216, 2 } },
            { { 96, 152, 128, 72 }, { 176, 192, 48, 48 } } },
        { "drawer_closeup", 320, 240,
            { { atlas::rect("closeup.drawer1"), 160, 120, 4 }, { atlas::rect("icon.item7"), 160, 108, 5 } },
            { { 120, 88, 80, 48 }, { 144, 174, 32, 24 } } },
        { "item_closeup", 320, 240,
            { { atlas::rect("detail.frame"), 160, 120 }, { atlas::rect("detail.item10Front"), 160, 120, 3 } },
            {} },
        { "title", 320, 480, { { atlas::rect("title.picture"), 160, 240 } },
            { { 26, 306, 124, 44 }, { 170, 306, 124, 44 }, { 42, 364, 88, 32 }, { 150, 364, 32, 32 }, { 198, 364, 32, 32 },
                { 246, 364, 32, 32 } } },
        { "options", 320, 480,
            { { atlas::rect("options.picture"), 160, 240 }, { atlas::rect("options.soundMark"), 200, 90 }, { atlas::rect("options.languageMark0"), 200, 122 } },
            { { 14, 12, 50, 22 }, { 104, 14, 198, 18 }, { 206, 32, 96, 32 } } },
        { "howto", 320, 480, { { atlas::rect("howto.picture"), 160, 240 } },
            { { 14, 12, 50, 22 }, { 20, 80, 280, 16 }, { 20, 112, 280, 16 }, { 20, 176, 280, 16 }, { 20, 276, 280, 16 } } },
        { "ending1", 320, 480,
            { { atlas::rect("ending1.picture"), 160, 240 }, { atlas::rect("ending1.shareButton"), 134, 352 }, { atlas::rect("ending1.reviewButton"), 214, 352 } },
            { { 96, 176, 128, 100 }, { 86, 332, 148, 40 } } },
        { "ending2", 320, 480,
            { { atlas::rect("ending2.picture"), 160, 240 }, { atlas::rect("ending2.pointer"), 160, 152 }, { atlas::rect("ending2.titleButton"), 160, 396 } },
            { { 118, 160, 84, 112 }, { 20, 76, 280, 16 }, { 20, 108, 280, 16 } } },
        { "confirm", 320, 480, { { atlas::rect("confirm.window"), 160, 264 } },
            { { 64, 272, 80, 50 }, { 176, 272, 80, 50 }, { 64, 272, 80, 34 } } },
        { "game_ui", 320, 480,
            { { atlas::rect("ui.keyBar"), 160, 328 }, { atlas::rect("ui.pageButton"), 290, 373 }, { atlas::rect("ui.leftKey"), 56, 328 },
                { atlas::rect("ui.rightKey"), 264, 328 }, { atlas::rect("panel.cell"), 30, 376 }, { atlas::rect("icon.coin"), 30, 376 },
                { atlas::rect("panel.cell"), 82, 376 }, { atlas::rect("icon.item7"), 82, 376 }, { atlas::rect("panel.selectFrame"), 82, 376 },
                { atlas::rect("panel.cell"), 134, 376 }, { atlas::rect("panel.cell"), 186, 376 }, { atlas::rect("panel.cell"), 238, 376 },
                { atlas::rect("panel.frame"), 160, 448 } },
            {} },
    };
    for (auto const& scene : scenes) {
        std::string const name = out + "/scene_" + scene.name + ".png";
        ok = engine::savePng(name, compose(atlas, scene.width, scene.height, scene.sprites, scene.outlines)) && ok;
    }
    // One message covers any number of failures and names only the folder; pictures that were
    // saved stay there.
    if (!ok)
        std::fprintf(stderr, "main_atlas_sheet: could not write into %s\n", out.c_str());
    return ok ? 0 : 1;
}
