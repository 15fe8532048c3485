// The cell store: texts survive row and column moves, overwrites do not let
// the arena grow without bound, and an empty cell costs four bytes.
#include "nwGrid/cell_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds tables whose texts name their own column and row, so a text found in the wrong cell tells
// where it came from. Row and column inserts are undone by matching deletes and compared with a
// freshly filled table, while the two storage tests read Memory_Bytes after heavy overwriting and
// on an almost untouched table.
std::string Name(int32_t x, int32_t y) { return std::to_string(x) + "/" + std::to_string(y); }

Cell_Table Filled(int32_t w, int32_t h) {
    Cell_Table t(w, h);
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y) t.Set(x, y, Name(x, y));
    return t;
}

TEST(CellTable, InsertAndDeleteRowsAndColumnsMoveTexts) {
    Cell_Table t = Filled(3, 4);
    t.Insert_Rows(1, 2);
    ASSERT_EQ(t.Height(), 6);
    EXPECT_EQ(t.Get(2, 0), "2/0");
    EXPECT_EQ(t.Get(2, 1), "");
    EXPECT_EQ(t.Get(2, 2), "");
    EXPECT_EQ(t.Get(2, 3), "2/1");
    EXPECT_EQ(t.Get(0, 5), "0/3");
    t.Delete_Rows(1, 2);
    EXPECT_EQ(t, Filled(3, 4));

    t.Insert_Columns(3, 1);
    ASSERT_EQ(t.Width(), 4);
    EXPECT_EQ(t.Get(3, 2), "");
    EXPECT_EQ(t.Get(2, 2), "2/2");
    t.Insert_Columns(0, 2);
    EXPECT_EQ(t.Get(2, 1), "0/1");
    t.Delete_Columns(0, 2);
    // The empty column appended at 3 was pushed to 5 by the insert at 0, and is back at 3 only
    // after the two leading columns are gone.
    t.Delete_Columns(3, 1);
    EXPECT_EQ(t, Filled(3, 4));
}

TEST(CellTable, OverwritesAreCompacted) {
    Cell_Table t(2, 2);
    std::string big(1000, 'x');
    for (int i = 0; i < 5000; ++i) t.Set(i % 2, 0, big + std::to_string(i));
    EXPECT_EQ(t.Get(1, 0), big + "4999");
    EXPECT_EQ(t.Get(0, 0), big + "4998");
    EXPECT_EQ(t.Get(0, 1), "");
    EXPECT_LT(t.Memory_Bytes(), 300000u);  // not 5 MB of dead texts
    t.Set(0, 0, "");
    t.Set(1, 0, "");
    EXPECT_EQ(t, Cell_Table(2, 2));
}

TEST(CellTable, EmptyCellsCostFourBytes) {
    Cell_Table t(20, 100000);
    double per_cell = double(t.Memory_Bytes()) / (20.0 * 100000);
    // Over 2,000,000 cells the margin of 0.01 leaves 20,000 bytes for everything besides the
    // cells.
    EXPECT_LT(per_cell, 4.01);
    t.Set(5, 5, "abc");
    EXPECT_EQ(t.Get(5, 5), "abc");
}

}  // namespace
