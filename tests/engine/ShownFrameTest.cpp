/*
 * Feeds one ShownFrame a run of images and checks that take() answers true when the size or any
 * byte differs from the last frame, and again after forget().
 */
#include "engine/render/ShownFrame.h"
#include "support/FilledImage.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(ShownFrameTest, OnlyAFrameThatLooksDifferentIsTaken)
{
    ShownFrame shown;
    Image frame = testing_support::filledImage(4, 3, 10);
    EXPECT_TRUE(shown.take(frame)) << "the first frame";
    EXPECT_FALSE(shown.take(frame));
    EXPECT_FALSE(shown.take(testing_support::filledImage(4, 3, 10))) << "equal pixels elsewhere in memory";

    // The last byte of the image changes, so a comparison that stops early misses it.
    frame.pixel(3, 2)[3] = 11;
    EXPECT_TRUE(shown.take(frame)) << "one channel of the last pixel";
    EXPECT_FALSE(shown.take(frame));
    EXPECT_TRUE(shown.take(testing_support::filledImage(3, 4, 10))) << "the same bytes in another shape";

    shown.forget();
    EXPECT_TRUE(shown.take(testing_support::filledImage(3, 4, 10)));
}

}
