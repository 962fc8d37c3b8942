#include "engine/render/PictureFit.h"

#include <gtest/gtest.h>

namespace {

using engine::fitPicture;
using engine::PictureFit;
using engine::PictureScaling;

struct FitCase {
    char const* name;
    int spaceWidth, spaceHeight;
    PictureScaling scaling;
    PictureFit expected;
};

TEST(PictureFitTest, WholeScalesWhenTheyFillTheHeightElseTheSharpFilter)
{
    FitCase const cases[] = {
        // A laptop's 1366 x 768 screen, less a title bar: 1x fills 64 %, so the filter fills it all.
        { "laptop window", 1366, 720, PictureScaling::Sharp, { 443, 0, 480, 720, 2, true } },
        { "laptop fullscreen", 1366, 768, PictureScaling::Sharp, { 427, 0, 512, 768, 2, true } },
        // 1920 x 1080: 2x fills 89 %, enough for whole pixels.
        { "full HD fullscreen", 1920, 1080, PictureScaling::Sharp, { 640, 60, 640, 960, 2, false } },
        { "exactly 3x", 960, 1440, PictureScaling::Sharp, { 0, 0, 960, 1440, 3, false } },
        // A narrow space: the width decides.
        { "narrow", 400, 1000, PictureScaling::Sharp, { 0, 200, 400, 600, 2, true } },
        // Below the art's size the filter too, never dropped rows.
        { "smaller than the art", 200, 300, PictureScaling::Sharp, { 0, 0, 200, 300, 1, true } },
        { "laptop, whole pixels only", 1366, 720, PictureScaling::WholePixels, { 523, 120, 320, 480, 1, false } },
        { "smaller, whole pixels only", 200, 300, PictureScaling::WholePixels, { -60, -90, 320, 480, 1, false } },
        { "no space", 0, 480, PictureScaling::Sharp, {} },
    };
    for (FitCase const& c : cases) {
        SCOPED_TRACE(c.name);
        PictureFit const fit = fitPicture(c.spaceWidth, c.spaceHeight, 320, 480, c.scaling);
        EXPECT_EQ(fit.x, c.expected.x);
        EXPECT_EQ(fit.y, c.expected.y);
        EXPECT_EQ(fit.width, c.expected.width);
        EXPECT_EQ(fit.height, c.expected.height);
        EXPECT_EQ(fit.wholeScale, c.expected.wholeScale);
        EXPECT_EQ(fit.smooth, c.expected.smooth);
    }
}

}
