/*
 * Loads the finished PNG files and checks that the rectangles, colours and sizes relied on at run
 * time are really in them. The review window's file name is taken from each language's strings, so
 * the window tests repeat for each language. Bounds are checked before pixels are read, and button
 * positions are worked back from screen points to picture pixels.
 */
#include "Strings.h"

#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <map>

using namespace assetgen;

namespace {

std::filesystem::path const kAssets = ESCAPE_ASSET_DIR;

struct Rect {
    int x, y, width, height;
};

int opaquePixels(engine::Image const& image, Rect r)
{
    // Counts only alpha 255, so half-transparent pixels are left out. The rectangle must lie
    // inside the picture, which inside() can check first.
    int count = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x)
            count += image.pixel(x, y)[3] == 255;
    }
    return count;
}

bool inside(engine::Image const& image, Rect r)
{
    // Right and bottom edges are exclusive: the arrow at x = 180 with width 20 fits a picture
    // exactly 200 wide. An empty rectangle is refused.
    return r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= image.width && r.y + r.height <= image.height;
}

uint32_t colourAt(engine::Image const& image, int x, int y)
{
    uint8_t const* p = image.pixel(x, y);
    // Red goes into the highest byte and alpha into the lowest, so masking with 0xFF gives the
    // alpha.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

std::pair<uint32_t, int> dominant(std::map<uint32_t, int> const& counts)
{
    std::pair<uint32_t, int> best { 0, 0 };
    for (auto const& [colour, count] : counts) {
        // The strict comparison keeps the first of two equally frequent colours, which in map
        // order is the one with the lower value. An empty map gives { 0, 0 }.
        if (count > best.second)
            best = { colour, count };
    }
    return best;
}

std::vector<std::string> reviewWindowFiles()
{
    std::vector<std::string> files;
    for (Language const& language : kLanguages) {
        std::string error;
        auto table = StringTable::load(kAssets / language.fileName, error);
        EXPECT_TRUE(table) << error;
        // A table that fails to load is reported and left out, while one without the key still
        // adds an entry, so the gap is not passed over in silence.
        if (table)
            files.push_back(table->find("ReviewRequestWindowName").value_or(""));
    }
    return files;
}

}

TEST(Pictures, EveryNamedRectangleLiesInsideItsPictureAndIsPainted)
{
    struct Region {
        std::string file;
        Rect rect;
        char const* use;
        bool solid; // used stretched as a colour: every pixel must be opaque
    };
    std::vector<Region> regions = {
        { "common_ui.png", { 160, 0, 20, 28 }, "left scroll arrow", false },
        { "common_ui.png", { 180, 0, 20, 28 }, "right scroll arrow", false },
        { "common_ui.png", { 160, 28, 8, 8 }, "page mark", false },
    };
    for (std::string const& window : reviewWindowFiles()) {
        regions.push_back({ window, { 0, 0, 118, 110 }, "review window", false });
        regions.push_back({ window, { 4, 3, 1, 1 }, "dim and highlight colour", true });
    }
    std::map<std::string, engine::Image> pictures;
    for (Region const& region : regions) {
        SCOPED_TRACE(region.file + ": " + region.use);
        // Looking up a new name inserts an empty image, which is the sign to load it; further
        // regions of the same file reuse the picture.
        engine::Image& image = pictures[region.file];
        if (image.empty())
            image = engine::loadPng((kAssets / region.file).string());
        ASSERT_FALSE(image.empty());
        ASSERT_TRUE(inside(image, region.rect));
        int opaque = opaquePixels(image, region.rect);
        if (region.solid)
            EXPECT_EQ(opaque, region.rect.width * region.rect.height);
        else
            EXPECT_GT(opaque, region.rect.width * region.rect.height / 4);
    }
}

TEST(Pictures, HighlightPixelOfTheReviewWindowIsWhite)
{
    // The dialog stretches it as its half-transparent button highlight.
    for (std::string const& window : reviewWindowFiles()) {
        engine::Image image = engine::loadPng((kAssets / window).string());
        ASSERT_FALSE(image.empty()) << window;
        // The same pixel that the region list above requires to be opaque; here its colour has to
        // be pure white too.
        uint8_t const* p = image.pixel(4, 3);
        EXPECT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255) << window;
    }
}

TEST(Pictures, ReviewWindowButtonFacesLieUnderTheDialogsTapAreas)
{
    // The window rests centred at view (160, 216) at scale 2; the tap areas are fixed on screen.
    struct Area {
        char const* name;
        int centreX, centreY, width, height;
    };
    Area const areas[] = { { "close", 254, 130, 24, 24 }, { "review", 160, 280, 188, 44 } };
    // At scale 2 the window's 118 by 110 pixels cover 236 by 220 points. Half of that is 118 by
    // 110 again, so the top left corner lies at (42, 106).
    int const left = 160 - 118, top = 216 - 110;
    for (std::string const& window : reviewWindowFiles()) {
        engine::Image image = engine::loadPng((kAssets / window).string());
        ASSERT_FALSE(image.empty()) << window;
        for (Area const& area : areas) {
            SCOPED_TRACE(window + " " + area.name);
            // Moves the area to the window's corner and halves it. For "close", x is (254 - 12 -
            // 42) / 2 = 100 and y is (130 - 12 - 106) / 2 = 6, with a size of 12 by 12; "review"
            // becomes 94 by 22 at (12, 76).
            Rect r { (area.centreX - area.width / 2 - left) / 2, (area.centreY - area.height / 2 - top) / 2, area.width / 2, area.height / 2 };
            // Leaves three pixels on every side, because the loops below also read that margin.
            ASSERT_TRUE(r.x >= 3 && r.y >= 3 && r.x + r.width + 3 <= 118 && r.y + r.height + 3 <= 110);
            // A button face is one colour filling most of the area, and it is not the colour
            // that surrounds the area.
            std::map<uint32_t, int> insideCounts, ringCounts;
            for (int y = r.y - 3; y < r.y + r.height + 3; ++y) {
                for (int x = r.x - 3; x < r.x + r.width + 3; ++x) {
                    bool in = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
                    // Leaves out the pixels directly next to the area and takes those two and
                    // three steps away, so a button edge one pixel wide counts neither as face nor
                    // as surroundings.
                    bool ring = !in && (x < r.x - 1 || x > r.x + r.width || y < r.y - 1 || y > r.y + r.height);
                    if (in)
                        ++insideCounts[colourAt(image, x, y)];
                    else if (ring)
                        ++ringCounts[colourAt(image, x, y)];
                }
            }
            auto [face, faceCount] = dominant(insideCounts);
            // The commonest colour must fill at least half of the area, 72 of 144 pixels for
            // "close"; the rest may be lettering or a symbol.
            EXPECT_GE(faceCount * 2, r.width * r.height);
            EXPECT_EQ(face & 0xFF, 0xFFu);
            EXPECT_NE(face, dominant(ringCounts).first);
        }
    }
}

TEST(Pictures, LaunchPicturesFitTheScreenAtBothContentScales)
{
    // "hd" is searched first on large windows (content scale 2); an ordinary sprite shows one
    // texture pixel per point at scale 1 and two per point at scale 2.
    struct Expected {
        char const* file;
        int width, height;
    };
    // The "hd" pictures have twice the width and height. At scale 1 the 82 by 20 points of the
    // loading picture need 41 by 10 pixels, because its sprite is doubled; at content scale 2 they
    // need 82 by 20.
    Expected const expected[] = {
        { "Default.png", 320, 480 },    // the whole design screen
        { "hd/Default.png", 640, 960 },
        { "loading.png", 41, 10 },      // at sprite scale 2: the 82 x 20 points left of the bottom right corner
        { "hd/loading.png", 82, 20 },
    };
    for (Expected const& e : expected) {
        engine::Image image = engine::loadPng((kAssets / e.file).string());
        ASSERT_FALSE(image.empty()) << e.file;
        EXPECT_EQ(image.width, e.width) << e.file;
        EXPECT_EQ(image.height, e.height) << e.file;
        // One opaque pixel is enough here, because the loading picture may have a clear ground;
        // the splash gets its stricter check below.
        EXPECT_GT(opaquePixels(image, { 0, 0, image.width, image.height }), 0) << e.file;
    }
    // The splash covers the screen: no transparent pixel for the white layer to show through.
    engine::Image splash = engine::loadPng((kAssets / "Default.png").string());
    EXPECT_EQ(opaquePixels(splash, { 0, 0, 320, 480 }), 320 * 480);
}
