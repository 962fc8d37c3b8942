#include "engine/render/ShownFrame.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

Image frameOf(int width, int height, uint8_t value)
{
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height * 4, value);
    return image;
}

TEST(ShownFrameTest, OnlyAFrameThatLooksDifferentIsTaken)
{
    ShownFrame shown;
    Image frame = frameOf(4, 3, 10);
    EXPECT_TRUE(shown.take(frame)) << "the first frame";
    EXPECT_FALSE(shown.take(frame));
    EXPECT_FALSE(shown.take(frameOf(4, 3, 10))) << "equal pixels elsewhere in memory";

    frame.pixel(3, 2)[3] = 11;
    EXPECT_TRUE(shown.take(frame)) << "one channel of the last pixel";
    EXPECT_FALSE(shown.take(frame));
    EXPECT_TRUE(shown.take(frameOf(3, 4, 10))) << "the same bytes in another shape";

    shown.forget();
    EXPECT_TRUE(shown.take(frameOf(3, 4, 10)));
}

}
