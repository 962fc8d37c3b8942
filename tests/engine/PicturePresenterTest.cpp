/*
 * Holds the presenter's output to a slow, plain model of the same scaling, byte for byte. A
 * repeatable noisy frame and a fit from fitPicture go both to the presenter and to the model, and
 * the two pictures are compared. The presenter keeps state between calls, so some tests reuse one
 * across sizes and frames, while others start a new one to control what it has seen. Further tests
 * cover partial updates, flat colour, corners, a frame passed through untouched and empty input.
 */
#include "engine/render/PicturePresenter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using engine::Image;
using engine::PictureFit;
using engine::PictureScaling;

constexpr int kArtWidth = 320;
constexpr int kArtHeight = 480;

// A frame at twice the art with pixels of every value: art pixels of two by two frame pixels, as
// the game draws them, with a few odd frame pixels between, as text and half-point moves give.
Image noisyFrame()
{
    Image frame { kArtWidth * 2, kArtHeight * 2, {} };
    frame.pixels.resize(size_t(frame.width) * frame.height * 4);
    // The fixed seed gives the same frame on every run, so a failure can be repeated. The top byte
    // of the state is used because the low bits of such a generator repeat after short periods.
    uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return uint8_t(state >> 24);
    };
    for (int y = 0; y < kArtHeight; ++y) {
        for (int x = 0; x < kArtWidth; ++x) {
            // Braced initialisers are evaluated left to right, so the three calls fill red, green
            // and blue in a fixed order.
            uint8_t const colour[4] = { next(), next(), next(), 255 };
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx)
                    std::memcpy(frame.pixel(x * 2 + dx, y * 2 + dy), colour, 4);
            }
            // Passes for 16 of 256 byte values, about one art pixel in sixteen. It then changes
            // the red of the lower right frame pixel, so that block can no longer be treated as
            // one colour.
            if (next() < 16)
                frame.pixel(x * 2 + 1, y * 2 + 1)[0] = next();
        }
    }
    return frame;
}

// The rule as written, in two plain passes: the art at the whole scale by nearest, then each
// picture pixel from the two nearest whole-scale columns and rows, rows first, rounded each time.
Image reference(Image const& frame, PictureFit const& fit)
{
    int const wholeWidth = kArtWidth * fit.wholeScale;
    int const wholeHeight = kArtHeight * fit.wholeScale;
    Image whole { wholeWidth, wholeHeight, std::vector<uint8_t>(size_t(wholeWidth) * wholeHeight * 4) };
    // Integer division picks the frame pixel. At 3x the whole picture is 960 wide over a 640
    // frame, so columns 0, 1, 2 and 3 read frame columns 0, 0, 1 and 2. At 2x this is a plain
    // copy.
    for (int y = 0; y < wholeHeight; ++y) {
        for (int x = 0; x < wholeWidth; ++x)
            std::memcpy(whole.pixel(x, y), frame.pixel(x * frame.width / wholeWidth, y * frame.height / wholeHeight), 4);
    }
    if (!fit.smooth)
        return whole;
    struct Sample {
        int first, second, weight;
    };
    // Where a picture pixel's centre falls among the whole-scale pixels' centres.
    auto sample = [](int index, int pictureSize, int wholeSize) {
        // Positions are in 256ths of a whole-scale pixel, measured from the centre of pixel 0. For
        // 480 columns from 640, index 1 gives 3 * 640 * 128 / 480 - 128 = 384, which is pixel 1
        // with weight 128, halfway to pixel 2.
        long long const centre = (2LL * index + 1) * wholeSize * 128 / pictureSize - 128;
        // Holds positions at or before the first centre to pixel 0, and keeps negative values from
        // the division and remainder below, which round toward zero.
        if (centre <= 0)
            return Sample { 0, 0, 0 };
        int const first = int(centre / 256);
        // At the last pixel there is no right neighbour, so both samples name it and first + 1 is
        // never read out of range.
        if (first >= wholeSize - 1)
            return Sample { wholeSize - 1, wholeSize - 1, 0 };
        return Sample { first, first + 1, int(centre % 256) };
    };
    // The weights add up to 256 and the 128 rounds to nearest. Mixing 10 and 20 at weight 42 gives
    // (2140 + 840 + 128) / 256 = 12, and two equal values come back unchanged.
    auto mix = [](int a, int b, int weight) { return (a * (256 - weight) + b * weight + 128) / 256; };
    Image picture { fit.width, fit.height, std::vector<uint8_t>(size_t(fit.width) * fit.height * 4) };
    for (int y = 0; y < fit.height; ++y) {
        Sample const row = sample(y, fit.height, wholeHeight);
        for (int x = 0; x < fit.width; ++x) {
            Sample const column = sample(x, fit.width, wholeWidth);
            for (int channel = 0; channel < 4; ++channel) {
                // Both columns are mixed down the rows and rounded before they are mixed across.
                // Swapping the two steps could change a result by rounding, and the comparisons
                // allow no tolerance.
                int const left = mix(whole.pixel(column.first, row.first)[channel], whole.pixel(column.first, row.second)[channel], row.weight);
                int const right = mix(whole.pixel(column.second, row.first)[channel], whole.pixel(column.second, row.second)[channel], row.weight);
                picture.pixel(x, y)[channel] = uint8_t(mix(left, right, column.weight));
            }
        }
    }
    return picture;
}

struct Space {
    char const* name;
    int width, height;
    PictureScaling scaling;
};

constexpr Space kSpaces[] = {
    { "a laptop's window", 1366, 720, PictureScaling::Sharp },
    { "a laptop's fullscreen", 1366, 768, PictureScaling::Sharp },
    { "1200 rows through the filter from 3x", 1280, 1200, PictureScaling::Sharp },
    { "full HD: 2x, the frame itself", 1920, 1080, PictureScaling::Sharp },
    { "narrow and tall", 400, 1000, PictureScaling::Sharp },
    { "smaller than the art", 200, 300, PictureScaling::Sharp },
    { "the smallest window", 160, 240, PictureScaling::Sharp },
    { "whole pixels, 3x", 960, 1440, PictureScaling::Sharp },
    { "whole pixels only, 1x", 1366, 720, PictureScaling::WholePixels },
};

TEST(PicturePresenterTest, EverySpaceGetsThePixelsOfThePlainTwoPassRule)
{
    Image const frame = noisyFrame();
    engine::PicturePresenter presenter;
    // Twice over, so the tables kept from one size are never used for another.
    for (int round = 0; round < 2; ++round) {
        for (Space const& space : kSpaces) {
            SCOPED_TRACE(space.name);
            PictureFit const fit = engine::fitPicture(space.width, space.height, kArtWidth, kArtHeight, space.scaling);
            Image const& picture = presenter.present(frame, kArtWidth, kArtHeight, fit);
            ASSERT_EQ(picture.width, fit.width);
            ASSERT_EQ(picture.height, fit.height);
            Image const expected = reference(frame, fit);
            ASSERT_EQ(expected.width, picture.width);
            EXPECT_TRUE(picture.pixels == expected.pixels);
        }
    }
}

TEST(PicturePresenterTest, AFrameChangedInAFewRowsGivesThePictureOfTheWholeFrame)
{
    Image const before = noisyFrame();
    Image after = before;
    // A band of changed rows, as a twinkling star or a moving sprite leaves.
    for (int y = 301; y <= 340; ++y) {
        // XOR with a nonzero value changes the green of every pixel in the band, so no changed
        // pixel matches the old frame by chance.
        for (int x = 100; x < 140; ++x)
            after.pixel(x, y)[1] ^= 0x5A;
    }
    for (Space const& space : kSpaces) {
        SCOPED_TRACE(space.name);
        PictureFit const fit = engine::fitPicture(space.width, space.height, kArtWidth, kArtHeight, space.scaling);
        engine::PicturePresenter presenter;
        presenter.present(before, kArtWidth, kArtHeight, fit);
        Image const& picture = presenter.present(after, kArtWidth, kArtHeight, fit, { 301, 340 });
        Image const expected = reference(after, fit);
        EXPECT_TRUE(picture.pixels == expected.pixels);
        // The rows said to be new hold every row that differs from the picture before.
        Image const old = reference(before, fit);
        // Filtered rows reach past the band through their neighbours. In the 480 x 720 picture,
        // row 225 mixes frame rows 300 and 301, and row 255 mixes 340 and 341, so rows 225 to 255
        // must be reported.
        engine::PicturePresenter::RowSpan const rows = presenter.changedPictureRows();
        size_t const stride = size_t(fit.width) * 4;
        for (int y = 0; y < fit.height; ++y) {
            if (std::memcmp(&old.pixels[size_t(y) * stride], &expected.pixels[size_t(y) * stride], stride) != 0) {
                EXPECT_TRUE(rows.contains(y)) << y;
            }
        }
        // Without this bound a presenter that reported the whole picture as changed would pass the
        // check above.
        EXPECT_LT(rows.last - rows.first, fit.height / 4);
    }
    // A fit the presenter has not made a picture for is made whole whatever rows are named.
    engine::PicturePresenter fresh;
    // The span { 0, -1 } ends before it starts and so names no rows, yet a first picture still has
    // to be complete.
    PictureFit const laptop = engine::fitPicture(1366, 720, kArtWidth, kArtHeight, PictureScaling::Sharp);
    EXPECT_TRUE(fresh.present(after, kArtWidth, kArtHeight, laptop, { 0, -1 }).pixels == reference(after, laptop).pixels);
}

TEST(PicturePresenterTest, AFlatFrameStaysFlatAndTheCornersAreTheFramesCorners)
{
    Image flat { 640, 960, {} };
    for (int pixel = 0; pixel < 640 * 960; ++pixel)
        flat.pixels.insert(flat.pixels.end(), { 200, 17, 255, 255 });
    engine::PicturePresenter presenter;
    PictureFit const fit = engine::fitPicture(1366, 720, kArtWidth, kArtHeight, PictureScaling::Sharp);
    // Makes sure the fit goes through the filter, since a plain copy would keep a flat frame flat
    // without testing any mixing.
    ASSERT_TRUE(fit.smooth);
    Image const& picture = presenter.present(flat, kArtWidth, kArtHeight, fit);
    for (size_t index = 0; index < picture.pixels.size(); index += 4)
        ASSERT_EQ(std::memcmp(&picture.pixels[index], flat.pixels.data(), 4), 0) << index / 4;

    Image const noisy = noisyFrame();
    // Each corner of this picture is mixed from frame pixels of a single art pixel, which
    // noisyFrame fills with one colour unless it puts an odd pixel there.
    Image const& shown = presenter.present(noisy, kArtWidth, kArtHeight, fit);
    EXPECT_EQ(std::memcmp(shown.pixel(0, 0), noisy.pixel(0, 0), 4), 0);
    EXPECT_EQ(std::memcmp(shown.pixel(shown.width - 1, shown.height - 1), noisy.pixel(639, 959), 4), 0);
}

TEST(PicturePresenterTest, TheFrameAtItsOwnSizeIsShownAsItIsAndNothingGivesNothing)
{
    Image const frame = noisyFrame();
    engine::PicturePresenter presenter;
    PictureFit const own = engine::fitPicture(1920, 1080, kArtWidth, kArtHeight, PictureScaling::Sharp);
    // Compares addresses, so even an identical copy would fail: at 2x the 640 x 960 frame must
    // itself be handed back.
    EXPECT_EQ(&presenter.present(frame, kArtWidth, kArtHeight, own), &frame);
    EXPECT_TRUE(presenter.present(frame, kArtWidth, kArtHeight, PictureFit {}).empty());
    EXPECT_TRUE(presenter.present(Image {}, kArtWidth, kArtHeight, own).empty());
}

}
