#include "FrameHandOver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using frame_hand_over::Changed;
using frame_hand_over::writeArgb;

// A frame whose pixel (x, y) is R = x, G = y, B = x + y, A = 255 - x.
engine::Image frameOf(int width, int height)
{
    engine::Image frame { width, height, std::vector<uint8_t>(size_t(width) * height * 4) };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = frame.pixel(x, y);
            pixel[0] = uint8_t(x);
            pixel[1] = uint8_t(y);
            pixel[2] = uint8_t(x + y);
            pixel[3] = uint8_t(255 - x);
        }
    }
    return frame;
}

uint32_t argbAt(engine::Image const& frame, int x, int y)
{
    uint8_t const* pixel = frame.pixel(x, y);
    return uint32_t(pixel[3]) << 24 | uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2];
}

// Widths round the eight pixels the vector loop takes at once, so its tail is covered too.
TEST(FrameHandOverTest, AtTheFramesSizeEveryPixelIsItsArgb)
{
    for (int width : { 1, 7, 8, 9, 23, 640 }) {
        engine::Image const frame = frameOf(width, 5);
        std::vector<uint32_t> out(size_t(width) * 5);
        Changed changed;
        ASSERT_TRUE(writeArgb(frame, out.data(), width, 5, changed));
        EXPECT_EQ(changed, (Changed { 0, 0, width, 5 }));
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(out[size_t(y) * width + x], argbAt(frame, x, y)) << width << " wide, at " << x << ", " << y;
        }
    }
}

// The nearest step: each picture pixel takes the frame's pixel under its centre.
TEST(FrameHandOverTest, AtAnotherSizeEachPixelIsTheFramesPixelUnderItsCentre)
{
    engine::Image const frame = frameOf(64, 96);
    struct Case {
        int width;
        int height;
    };
    for (Case c : { Case { 32, 48 }, Case { 96, 144 }, Case { 50, 75 }, Case { 1, 1 } }) {
        std::vector<uint32_t> out(size_t(c.width) * c.height);
        Changed changed;
        ASSERT_TRUE(writeArgb(frame, out.data(), c.width, c.height, changed));
        EXPECT_EQ(changed, (Changed { 0, 0, c.width, c.height }));
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                int sourceX = int((2 * x + 1) * 64 / (2 * c.width));
                int sourceY = int((2 * y + 1) * 96 / (2 * c.height));
                ASSERT_EQ(out[size_t(y) * c.width + x], argbAt(frame, sourceX, sourceY)) << c.width << " x " << c.height;
            }
        }
    }
    // Half the size takes every other pixel, so each 2 x 2 block of art pixels stays one pixel.
    std::vector<uint32_t> half(32 * 48);
    Changed changed;
    writeArgb(frame, half.data(), 32, 48, changed);
    EXPECT_EQ(half[0], argbAt(frame, 1, 1));
    EXPECT_EQ(half[32 + 1], argbAt(frame, 3, 3));
}

// Only the pixels that changed are written, and the rectangle round them is what changed.
TEST(FrameHandOverTest, OnlyWhatChangedIsWrittenAndSaid)
{
    for (int width : { 40, 640 }) {
        engine::Image frame = frameOf(width, 30);
        std::vector<uint32_t> out(size_t(width) * 30);
        Changed changed;
        writeArgb(frame, out.data(), width, 30, changed);
        writeArgb(frame, out.data(), width, 30, changed);
        EXPECT_TRUE(changed.empty()) << "the same frame again changes nothing";

        frame.pixel(9, 4)[0] ^= 1;
        frame.pixel(width - 3, 20)[3] ^= 0x80;
        // A pixel that is written must differ: mark one the frame does not change.
        out[size_t(2) * width + 1] = 0x12345678;
        writeArgb(frame, out.data(), width, 30, changed);
        EXPECT_EQ(changed, (Changed { 1, 2, width - 3 - 1 + 1, 20 - 2 + 1 }));
        EXPECT_EQ(out[size_t(4) * width + 9], argbAt(frame, 9, 4));
        EXPECT_EQ(out[size_t(20) * width + width - 3], argbAt(frame, width - 3, 20));
        EXPECT_EQ(out[size_t(2) * width + 1], argbAt(frame, 1, 2)) << "a pixel out of step is set right";
    }
}

// Each row's changes are found from both of its ends, in the vector loop's eights and in their tail,
// whatever lies between.
TEST(FrameHandOverTest, ARowsChangesAreFoundFromBothEnds)
{
    struct Case {
        int first;
        int last;
    };
    for (int width : { 1, 7, 8, 9, 17, 23, 640 }) {
        for (Case c : { Case { 0, 0 }, Case { 0, width - 1 }, Case { width - 1, width - 1 }, Case { width / 2, width / 2 },
                 Case { 3, width - 2 }, Case { 8, 15 } }) {
            if (c.first < 0 || c.last >= width || c.first > c.last)
                continue;
            SCOPED_TRACE(testing::Message() << width << " wide, " << c.first << " to " << c.last);
            engine::Image frame = frameOf(width, 3);
            std::vector<uint32_t> out(size_t(width) * 3);
            Changed changed;
            writeArgb(frame, out.data(), width, 3, changed);
            frame.pixel(c.first, 1)[1] ^= 0x10;
            frame.pixel(c.last, 1)[2] ^= 0x01;
            writeArgb(frame, out.data(), width, 3, changed);
            EXPECT_EQ(changed, (Changed { c.first, 1, c.last - c.first + 1, 1 }));
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(out[size_t(width) + x], argbAt(frame, x, 1)) << "at " << x;
        }
    }
}

// Told where the frame changed since what `out` holds, it looks there only, at either size.
TEST(FrameHandOverTest, OnlyThePartSaidToHaveChangedIsLookedAt)
{
    struct Case {
        int width;
        int height;
    };
    for (Case c : { Case { 64, 96 }, Case { 32, 48 }, Case { 96, 144 } }) {
        SCOPED_TRACE(c.width);
        engine::Image frame = frameOf(64, 96);
        std::vector<uint32_t> out(size_t(c.width) * c.height);
        Changed changed;
        writeArgb(frame, out.data(), c.width, c.height, changed);
        std::vector<uint32_t> const before = out;
        // Every frame pixel changes; only those in rows 40..49, columns 10..29 are said to.
        for (uint8_t& byte : frame.pixels)
            byte ^= 0x40;
        Changed const since { 10, 40, 20, 10 };
        writeArgb(frame, out.data(), c.width, c.height, changed, &since);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                int sourceX = int((2 * x + 1) * 64 / (2 * c.width));
                int sourceY = int((2 * y + 1) * 96 / (2 * c.height));
                bool const shown = sourceX >= 10 && sourceX < 30 && sourceY >= 40 && sourceY < 50;
                uint32_t const pixel = out[size_t(y) * c.width + x];
                // Looking a pixel beyond the part is allowed; a wrong colour is not.
                if (shown || pixel != before[size_t(y) * c.width + x]) {
                    ASSERT_EQ(pixel, argbAt(frame, sourceX, sourceY)) << "at " << x << ", " << y;
                }
            }
        }
        EXPECT_FALSE(changed.empty());
        EXPECT_LE(changed.width, c.width / 2) << "most of the picture was not looked at";
        Changed const none;
        writeArgb(frame, out.data(), c.width, c.height, changed, &none);
        EXPECT_TRUE(changed.empty()) << "nothing said to have changed, nothing looked at";
    }
}

TEST(FrameHandOverTest, NothingIsWrittenForNoFrameOrSize)
{
    std::vector<uint32_t> out(16, 7);
    Changed changed { 1, 1, 1, 1 };
    EXPECT_FALSE(writeArgb(engine::Image {}, out.data(), 4, 4, changed));
    EXPECT_TRUE(changed.empty());
    engine::Image const frame = frameOf(4, 4);
    EXPECT_FALSE(writeArgb(frame, out.data(), 0, 4, changed));
    EXPECT_FALSE(writeArgb(frame, out.data(), 4, -1, changed));
    EXPECT_FALSE(writeArgb(frame, nullptr, 4, 4, changed));
    EXPECT_EQ(out, std::vector<uint32_t>(16, 7));
}

}
