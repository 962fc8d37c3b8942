/*
 * Builds the main atlas in memory and inspects its pixels, without a screen or any files. Regions
 * are looked up by name in the atlas table, read back as lists of colours, and then compared with
 * the palette, with each other or with what the game shows beside them. Every test reads the same
 * picture, built on first use, and one builds a second picture to prove that the result repeats.
 */
#include "app/MainAtlasRegions.h"
#include "atlas/MainAtlas.h"
#include "atlas/Palette.h"
#include "atlas/AtlasFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using atlas::Rgba;

// Built once and shared read-only, as drawing the whole atlas for every pixel read would be far
// too slow. The static also makes the result independent of the order in which the tests run.
engine::Image const& mainAtlas()
{
    static engine::Image const image = buildMainAtlas();
    return image;
}

Rgba at(int x, int y)
{
    uint8_t const* p = mainAtlas().pixel(x, y);
    return { p[0], p[1], p[2], p[3] };
}

// Covers x up to x + w - 1 and y up to y + h - 1, in atlas pixels unless a user says otherwise.
struct Rect {
    int x;
    int y;
    int w;
    int h;
};

// Returns a reference into the table, not a copy, so callers can hold on to it. The first match
// wins, which is why the names have to be unique.
atlas::AtlasRegion const& region(std::string_view name)
{
    auto it = std::find_if(atlas::kAtlasRegions.begin(), atlas::kAtlasRegions.end(),
        [name](auto const& r) { return r.name == name; });
    EXPECT_NE(it, atlas::kAtlasRegions.end()) << name;
    return *it;
}

// The pixels of a rectangle, row by row.
std::vector<Rgba> pixelsOf(Rect r)
{
    // Ends up with w times h entries. The first one is the top left pixel, which the checks of
    // plain colours rely on.
    std::vector<Rgba> out;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x)
            out.push_back(at(x, y));
    }
    return out;
}

// The share of pixels that differ between two equally sized rectangles (transparent = equal).
double differenceBetween(Rect a, Rect b)
{
    // The size is taken from `a` alone, so callers must pass two rectangles of equal size. In a 16
    // by 16 pair, 64 differing pixels give 0.25.
    int differing = 0;
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            Rgba const p = at(a.x + x, a.y + y);
            Rgba const q = at(b.x + x, b.y + y);
            // A fully transparent pixel shows nothing, so its colour bytes must not count as a
            // difference.
            bool const bothClear = p.a == 0 && q.a == 0;
            differing += (!bothClear && !(p == q)) ? 1 : 0;
        }
    }
    return static_cast<double>(differing) / (a.w * a.h);
}

}

TEST(MainAtlas, IsOneSquareOf1024Pixels)
{
    EXPECT_EQ(mainAtlas().width, atlas::kAtlasSize);
    EXPECT_EQ(mainAtlas().height, atlas::kAtlasSize);
    EXPECT_EQ(mainAtlas().pixels.size(), 1024u * 1024u * 4u);
}

TEST(MainAtlas, EveryNamedRegionLiesInsideTheAtlasAndIsPainted)
{
    for (auto const& r : atlas::kAtlasRegions) {
        SCOPED_TRACE(std::string(r.name));
        // The limits are asserted before any pixel is read, because a region outside the atlas
        // would make pixelsOf read beyond the picture.
        ASSERT_GT(r.w, 0);
        ASSERT_GT(r.h, 0);
        ASSERT_GE(r.x, 0);
        ASSERT_GE(r.y, 0);
        ASSERT_LE(r.x + r.w, atlas::kAtlasSize);
        ASSERT_LE(r.y + r.h, atlas::kAtlasSize);
        auto const pixels = pixelsOf({ r.x, r.y, r.w, r.h });
        long const painted = std::count_if(pixels.begin(), pixels.end(), [](Rgba p) { return p.a != 0; });
        // A region used as a plain colour is judged by its first pixel, which has to be opaque.
        // Any other region needs just one pixel that is not fully transparent.
        if (r.use == atlas::RegionUse::Colour) {
            // A pixel stretched into a fade or a dim must be fully opaque, or the fade shows the
            // screen beneath it.
            EXPECT_EQ(pixels.front().a, 255);
        } else {
            EXPECT_GT(painted, 0);
        }
    }
}

TEST(MainAtlas, WordsComeFromThePixelFontInBothScripts)
{
    // Without the font every label of the atlas would be blank.
    ASSERT_NE(atlas::atlasFont(), nullptr);
    // One Latin letter, one digit, one katakana and one kanji, so a font that lacks a script is
    // noticed.
    for (char32_t c : { U'A', U'8', U'ゲ', U'語' }) {
        auto const* glyph = atlas::atlasGlyph(c);
        ASSERT_NE(glyph, nullptr) << static_cast<uint32_t>(c);
        // At least five set pixels are needed, so an empty or nearly empty glyph does not pass as
        // a letter.
        EXPECT_GT(std::count(glyph->bits.begin(), glyph->bits.end(), 1), 4) << static_cast<uint32_t>(c);
    }
    // A button face carries its word: the new-game button holds the word's white pixels.
    auto const& title = region("title.picture");
    // A patch of 60 by 20 pixels inside the picture, given relative to the region's corner so that
    // it moves along with the region. More than 20 of its 1200 pixels must be pure white.
    auto const face = pixelsOf({ title.x + 14, title.y + 154, 60, 20 });
    EXPECT_GT(std::count(face.begin(), face.end(), atlas::palette::white), 20);
}

TEST(MainAtlas, RegionNamesAreUnique)
{
    // Compares each pair once. A repeated name would otherwise go unnoticed, since a lookup by
    // name stops at the first match.
    for (size_t i = 0; i < atlas::kAtlasRegions.size(); ++i) {
        for (size_t j = i + 1; j < atlas::kAtlasRegions.size(); ++j)
            EXPECT_NE(atlas::kAtlasRegions[i].name, atlas::kAtlasRegions[j].name);
    }
}

TEST(MainAtlas, TwoBuildsGiveIdenticalFiles)
{
    engine::Image const again = buildMainAtlas();
    EXPECT_EQ(again.pixels, mainAtlas().pixels);
    // Checks the encoder as well: equal pixels still have to give equal PNG bytes.
    EXPECT_EQ(engine::encodePng(again), engine::encodePng(mainAtlas()));
}

TEST(MainAtlas, ColoursThatMeetAcrossATransitionAreEqual)
{
    // Two atlas positions whose colours must match, because the game shows one in place of the
    // other or right beside it, and a difference would be seen as a jump or a seam.
    struct Case {
        char const* what;
        int ax, ay;
        int bx, by;
    };
    auto const& ending = region("ending1.picture");
    auto const& band = region("ending1.buttonPanel");
    auto const& fade = region("wall1.fade");
    auto const& cover = region("wall1.coverColour");
    auto const& loose1 = region("wall1.coverLoose1");
    auto const& loose2 = region("wall1.coverLoose2");
    auto const& photoBack = region("detail.item10Back");
    auto const& photo = region("detail.item10Front");
    // The 148 x 40 point button block covers (43, 166) to (117, 186) of the ending picture.
    Case const cases[] = {
        { "door fade and the first ending's cover", fade.x, fade.y, region("ending1.cover").x, region("ending1.cover").y },
        { "button block and the picture left of the buttons", band.x, band.y, ending.x + 43, ending.y + 166 },
        { "button block and the picture right of the buttons", band.x, band.y, ending.x + 116, ending.y + 185 },
        { "button block and the picture between the buttons", band.x, band.y, ending.x + 94, ending.y + 176 },
        { "panel cover and the loosened cover", cover.x, cover.y, loose1.x + 10, loose1.y + 10 },
        { "panel cover and the cover loosened twice", cover.x, cover.y, loose2.x + 10, loose2.y + 10 },
        { "photo back and the photo's backdrop", photoBack.x, photoBack.y, photo.x + 5, photo.y + 25 },
    };
    // A point is half a pixel here, so the 148 by 40 block covers 74 by 20 pixels: 43 + 74 = 117
    // and 166 + 20 = 186. Those ends are exclusive, which makes (116, 185) the last pixel covered
    // and (43, 166) the first.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(at(c.ax, c.ay), at(c.bx, c.by));
    }
}

TEST(MainAtlas, ColourPixelsAreTheColoursTheirUsesNeed)
{
    struct Case {
        char const* name;
        Rgba colour;
    };
    // The last entry takes its colour from a pixel of the bank button instead of the palette, so
    // the mark on the wall has to follow the button if that is repainted.
    Case const cases[] = {
        { "wall1.fade", atlas::palette::doorLight },
        { "ending2.fade", atlas::palette::night },
        { "closeup.veil", atlas::palette::veil },
        { "confirm.dim", atlas::palette::dim },
        { "wall3.buttonMark", at(region("bank.button").x + 1, region("bank.button").y + 2) },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const& r = region(c.name);
        EXPECT_EQ(at(r.x, r.y), c.colour);
    }
    // The light through the open door is the fade colour, so the fade grows out of it.
    auto const& open = region("wall1.doorOpen");
    // The sample lies 20 pixels right of and 44 below the corner of the open door region, within
    // the light that the door lets in.
    EXPECT_EQ(at(open.x + 20, open.y + 44), at(region("wall1.fade").x, region("wall1.fade").y));
}

TEST(MainAtlas, GlyphStripsHoldElevenDistinctDigitsAndTenDistinctDials)
{
    struct Strip {
        char const* what;
        atlas::AtlasRegion const& strip;
        // Glyph width, distance from one glyph to the next, and number of glyphs. The dial digits
        // are 4 wide but 5 apart, so digit 9 starts at column 45 and the column between two digits
        // is never read.
        int w, pitch, count;
    };
    Strip const strips[] = {
        { "digits 0 to 9 and the comma", region("digits"), 4, 4, 11 },
        { "dial digits 0 to 9", region("lock.dialDigits"), 4, 5, 10 },
    };
    for (auto const& s : strips) {
        SCOPED_TRACE(s.what);
        std::vector<std::vector<Rgba>> glyphs;
        for (int k = 0; k < s.count; ++k) {
            auto const pixels = pixelsOf({ s.strip.x + s.pitch * k, s.strip.y, s.w, s.strip.h });
            // Each glyph has a stroke on a ground: at least two colours, both opaque.
            EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [&](Rgba p) { return !(p == pixels.front()); })) << k;
            EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](Rgba p) { return p.a == 255; })) << k;
            // Compares each glyph with those before it, which covers every pair once. Two equal
            // glyphs would make different numbers look the same in the game.
            for (size_t j = 0; j < glyphs.size(); ++j)
                EXPECT_NE(glyphs[j], pixels) << "glyphs " << j << " and " << k;
            glyphs.push_back(pixels);
        }
    }
    auto const& blank = region("lock.dialBlank");
    auto const& first = region("lock.dialDigits");
    // The blank dial is held against the first 4 columns of the strip, the digit 0, so an empty
    // dial cannot be mistaken for a zero.
    EXPECT_NE(pixelsOf({ blank.x, blank.y, blank.w, blank.h }), pixelsOf({ first.x, first.y, 4, first.h }));
}

TEST(MainAtlas, ItemIconsAreToldApartAtAGlance)
{
    std::vector<atlas::AtlasRegion> icons;
    for (auto const& r : atlas::kAtlasRegions) {
        if (r.name.starts_with("icon."))
            icons.push_back(r);
    }
    ASSERT_EQ(icons.size(), 13u) << "fifteen items, the three coins sharing one icon";
    for (size_t i = 0; i < icons.size(); ++i) {
        for (size_t j = i + 1; j < icons.size(); ++j) {
            // Icons may differ in size, so only the area both have is compared, starting from the
            // top left corner of each.
            int const w = std::min(icons[i].w, icons[j].w);
            int const h = std::min(icons[i].h, icons[j].h);
            double const difference = differenceBetween({ icons[i].x, icons[i].y, w, h }, { icons[j].x, icons[j].y, w, h });
            // More than a quarter of the shared area has to differ. A single changed detail or a
            // slight shift of shade in one corner is not enough.
            EXPECT_GT(difference, 0.25) << icons[i].name << " and " << icons[j].name;
        }
    }
}

TEST(MainAtlas, WallsShowAnObjectUnderEveryHotspotTheyDrawThemselves)
{
    using namespace atlas::palette;
    struct Case {
        char const* what;
        // Left edge of the wall's picture in the atlas. The walls stand side by side, 160 pixels
        // apart.
        int wallX;
        Rgba paper;
        Rgba stripe;
        Rect hotspot; // wall points, half of them in atlas pixels
    };
    Case const cases[] = {
        { "wall 1 door handle", 0, wall1, wall1Dark, { 102, 130, 52, 38 } },
        { "wall 1 panel", 0, wall1, wall1Dark, { 32, 106, 48, 50 } },
        { "wall 1 corner", 0, wall1, wall1Dark, { 268, 194, 42, 24 } },
        { "wall 2 trees' pots", 160, wall2, wall2Dark, { 32, 99, 132, 128 } },
        { "wall 2 machine behind the cat", 160, wall2, wall2Dark, { 240, 140, 48, 96 } },
        { "wall 3 desk", 320, wall3, wall3Dark, { 72, 156, 120, 84 } },
        { "wall 3 book", 320, wall3, wall3Dark, { 160, 136, 30, 24 } },
        { "wall 3 chest", 320, wall3, wall3Dark, { 192, 156, 48, 84 } },
        { "wall 3 bank box", 320, wall3, wall3Dark, { 208, 134, 18, 24 } },
        { "wall 3 garbage can", 320, wall3, wall3Dark, { 256, 202, 20, 38 } },
        { "wall 3 drawer 1", 320, wall3, wall3Dark, { 80, 162, 52, 12 } },
        { "wall 3 drawer 2", 320, wall3, wall3Dark, { 132, 162, 56, 12 } },
        { "wall 3 drawer 3", 320, wall3, wall3Dark, { 192, 162, 48, 12 } },
        { "wall 3 drawer 4", 320, wall3, wall3Dark, { 192, 174, 48, 12 } },
        { "wall 3 front below drawer 4", 320, wall3, wall3Dark, { 192, 186, 48, 12 } },
        { "wall 3 drawer 6", 320, wall3, wall3Dark, { 192, 198, 48, 24 } },
        { "wall 4 upper right poster", 480, wall4, wall4Dark, { 64, 64, 32, 44 } },
        { "wall 4 lower right poster", 480, wall4, wall4Dark, { 64, 108, 32, 44 } },
        { "wall 4 upper left poster", 480, wall4, wall4Dark, { 32, 64, 32, 44 } },
        { "wall 4 lower left poster", 480, wall4, wall4Dark, { 32, 108, 32, 44 } },
        { "wall 4 curtain's window", 480, wall4, wall4Dark, { 157, 62, 133, 96 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // Turns wall points into atlas pixels by halving, rounded down, and cuts the height at row
        // 120. The machine on wall 2, { 240, 140, 48, 96 }, becomes x = 160 + 120 = 280, y = 70,
        // 24 wide and 48 high.
        Rect const pixels { c.wallX + c.hotspot.x / 2, c.hotspot.y / 2, c.hotspot.w / 2, std::min(c.hotspot.h / 2, 120 - c.hotspot.y / 2) };
        auto const under = pixelsOf(pixels);
        // Counts what is neither wallpaper, stripe, floor, skirting nor dark wood. Those colours
        // belong to the room itself and would make a bare wall look like an object.
        long const object = std::count_if(under.begin(), under.end(), [&](Rgba p) {
            return !(p == c.paper) && !(p == c.stripe) && !(p == floorLight) && !(p == floorDark)
                && !(p == skirting) && !(p == woodDark);
        });
        // At least a tenth of the area must be object, written as a product to stay in whole
        // numbers. For the 24 by 48 pixels of the machine, 1152 in all, that takes 116 pixels.
        EXPECT_GE(object * 10, static_cast<long>(under.size())) << object << " of " << under.size();
    }
}
