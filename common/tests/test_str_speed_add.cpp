/*
 * Checks an append buffer that grows by a settable step beyond the text it holds, and compares its
 * text with plain std::string results.
 */
#include "common/str_speed_add.h"

#include <gtest/gtest.h>

TEST(StrSpeedAdd, AppendsIntoSpareRoom) {
    clsStrSpeedAdd b;
    EXPECT_EQ(b.Text(), "");
    b.Append("ABC");
    EXPECT_EQ(b.Buffer_Length(), 3u + 65536u);  // grown once, by the step
    b.Append("DE");
    EXPECT_EQ(b.Text(), "ABCDE");
    // "DE" fits in the spare bytes, so the length must not move.
    EXPECT_EQ(b.Buffer_Length(), 3u + 65536u);
    b.Append("");
    EXPECT_EQ(b.Text(), "ABCDE");
}

TEST(StrSpeedAdd, StepAndTextWrite) {
    clsStrSpeedAdd b;
    b.BufSize(10);
    b.BufSize(0);
    b.BufSize(-5);  // ignored: the step stays 10
    b.Append("xy");
    // 2 bytes of text plus the step of 10.
    EXPECT_EQ(b.Buffer_Length(), 12u);

    b.Text("東京都");
    EXPECT_EQ(b.Buffer_Length(), std::string("東京都").size());  // no spare room after a write
    b.Append("千代田区");
    EXPECT_EQ(b.Text(), "東京都千代田区");
    EXPECT_GT(b.Buffer_Length(), b.Text().size());
}

TEST(StrSpeedAdd, ManySmallPieces) {
    clsStrSpeedAdd b;
    b.BufSize(16);
    std::string expected;
    for (int i = 0; i < 100000; ++i) {
        // Pieces of 2 to 7 bytes reach the end of the spare room at varying offsets.
        std::string piece = std::to_string(i) + (i % 7 == 0 ? "\t" : "\r\n");
        b.Append(piece);
        expected += piece;
    }
    EXPECT_EQ(b.Text(), expected);
}
