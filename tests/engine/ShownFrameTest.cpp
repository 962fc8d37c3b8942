/*
 * Checks the memory of the last shown frame, which decides whether a new one needs showing. One
 * form answers yes or no and the other gives the band of changed rows; both store what they accept
 * for the next comparison.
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

    // Byte 3 of the last pixel goes from 10 to 11, the smallest change at the very end.
    frame.pixel(3, 2)[3] = 11;
    EXPECT_TRUE(shown.take(frame)) << "one channel of the last pixel";
    EXPECT_FALSE(shown.take(frame));
    EXPECT_TRUE(shown.take(testing_support::filledImage(3, 4, 10))) << "the same bytes in another shape";

    shown.forget();
    EXPECT_TRUE(shown.take(testing_support::filledImage(3, 4, 10)));
}

// Only the band from the first to the last row that changed is said, and kept: the next frame is
// compared with what was shown, rows outside the band included.
TEST(ShownFrameTest, TheRowsThatChangedAreSaid)
{
    using Rows = ShownFrame::Rows;
    ShownFrame shown;
    Image frame = testing_support::filledImage(5, 8, 10);
    EXPECT_EQ(shown.takeRows(frame), (Rows { 0, 8 })) << "the first frame, whole";
    EXPECT_TRUE(shown.takeRows(frame).empty());

    frame.pixel(4, 2)[0] = 1;
    frame.pixel(0, 5)[2] = 1;
    // The end row is exclusive: changes in rows 2 and 5 give 2 to 6, with the equal rows 3 and 4
    // included.
    EXPECT_EQ(shown.takeRows(frame), (Rows { 2, 6 }));
    EXPECT_TRUE(shown.takeRows(frame).empty()) << "the band was kept";
    frame.pixel(1, 7)[1] = 2;
    EXPECT_EQ(shown.takeRows(frame), (Rows { 7, 8 })) << "the last row";
    frame.pixel(1, 0)[3] = 2;
    EXPECT_EQ(shown.takeRows(frame), (Rows { 0, 1 })) << "the first row";
    // Rows 0, 2, 5 and 7 still differ from the plain frame, so the band spans all eight.
    EXPECT_EQ(shown.takeRows(testing_support::filledImage(5, 8, 10)), (Rows { 0, 8 })) << "back to the plain frame";
    EXPECT_EQ(shown.takeRows(testing_support::filledImage(8, 5, 10)), (Rows { 0, 5 })) << "another size, whole";
}

}
