// The output size dialog's arithmetic.
#include <gtest/gtest.h>

#include "output/picture_size.h"

namespace {

TEST(PictureSize, BoxValuesAndLeaving) {
    EXPECT_EQ(Size_Box_Value("800"), 800);
    EXPECT_EQ(Size_Box_Value("８００"), 800);
    EXPECT_EQ(Size_Box_Value("12.5"), 12);  // halves to even
    // Unparsable text and 3000000000, which is above the int32_t maximum of 2147483647, both give
    // 0, a value Leave_Size_Box refuses below.
    EXPECT_EQ(Size_Box_Value("abc"), 0);
    EXPECT_EQ(Size_Box_Value("3000000000"), 0);
    // A refused value brings back the value it had when it got the focus.
    for (int32_t bad : {0, -3}) {
        const Size_Leave_Result r = Leave_Size_Box(bad, 640, 480, true);
        EXPECT_EQ(r.Value, 640);
        EXPECT_EQ(r.Other, 480);
    }
    EXPECT_EQ(Leave_Size_Box(400, 800, 600, true).Other, 300);
    EXPECT_EQ(Leave_Size_Box(400, 800, 600, false).Other, 600);
    // With the ratio kept, 401 * 601 / 800 = 301.25 is stored as 301.
    EXPECT_EQ(Leave_Size_Box(401, 800, 601, true).Other, 301);
}

TEST(PictureSize, A4KeepsThePixelArea) {
    int32_t w = 800, h = 600;
    ASSERT_TRUE(A4_Picture_Size(0, w, h, 800 * 600));
    // 823 x 583 is 479809 pixels, just under the 480000 asked for, at a ratio of about 1.41.
    EXPECT_EQ(w, 823);
    EXPECT_EQ(h, 583);
    w = 800, h = 600;
    ASSERT_TRUE(A4_Picture_Size(1, w, h, 800 * 600));
    EXPECT_NEAR(double(h) / w, 1.41, 0.005);
    EXPECT_NEAR(double(w) * h, 480000, 1500);
    w = 0;
    EXPECT_FALSE(A4_Picture_Size(0, w, h, 100));
}

TEST(PictureSize, HugeCanvasRefused) {
    EXPECT_EQ(Check_Picture_Size(1920, 1080), "");
    EXPECT_EQ(Check_Picture_Size(16384, 4096), "");
    // Only 163850 pixels, so the side length alone must refuse it.
    EXPECT_NE(Check_Picture_Size(16385, 10), "");
    EXPECT_NE(Check_Picture_Size(100000, 100000), "");
    // Both sides are below the accepted 16384, so the pixel count must refuse it.
    EXPECT_NE(Check_Picture_Size(10000, 10000), "");  // 100 megapixels
}

}  // namespace
