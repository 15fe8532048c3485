// The view arithmetic on a fixed layout: 10 columns of 100 px and 100 rows
// of 20 px behind two fixed columns of 50 px (one a frame) and two fixed
// rows of 20 px (one a frame), on a 400 x 300 surface.  So the fixed bands
// end at x 100 and y 40, and a paint from the top-left shows rows 0-12 and
// columns 0-2, the last of each cut off.
#include "nwGrid/grid_view.h"
#include "nwGrid/key_codes.h"
#include "sheet_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t W = 400, H = 300;

Grid_Layer Sample(int32_t fx = 2, int32_t fx2 = 1, int32_t fy = 2, int32_t fy2 = 1) {
    Grid_Sheets s;
    s.Insert_Layer("L", 0, Shape(10, 100, fx, fx2, fy, fy2), 20, 0);
    Grid_Layer l = std::move(s.LayerInfo[0]);
    Plan_Paint(l, W, H);
    return l;
}

TEST(View, PaintWalksOnlyTheShownBands) {
    Grid_Layer l = Sample();
    Paint_Plan p = Plan_Paint(l, W, H);
    ASSERT_EQ(p.Rows.size(), 13u);
    EXPECT_EQ(p.Rows[0].Pos, 40);
    EXPECT_EQ(p.Rows[12].Pos, 280);
    EXPECT_EQ(l.BottomRow, 12);
    ASSERT_EQ(p.Columns.size(), 3u);
    EXPECT_EQ(p.Columns[2].Pos, 300);
    EXPECT_EQ(l.RightCol, 2);
    // TopRow beyond the last row (the bar at its end) is pulled back.
    l.TopRow = VScroll_TopRow(VScroll_Max, l.Ysize);
    EXPECT_EQ(l.TopRow, 100);
    p = Plan_Paint(l, W, H);
    EXPECT_EQ(l.TopRow, 99);
    EXPECT_EQ(p.Rows.size(), 1u);
    // A surface smaller than the headers still walks one band of each.
    p = Plan_Paint(l, 10, 10);
    EXPECT_EQ(p.Rows.size(), 1u);
    EXPECT_EQ(p.Columns.size(), 1u);
}

TEST(View, VerticalBarIsProportional) {
    EXPECT_EQ(VScroll_TopRow(500, 1000000), 500000);
    EXPECT_EQ(VScroll_TopRow(1, 999), 0);
    EXPECT_EQ(VScroll_TopRow(999, 999), 998);
    EXPECT_EQ(VScroll_Value(500000, 1000000), 500);
    EXPECT_EQ(VScroll_Value(998, 999), 998);
}

TEST(View, LayoutHidesBarsThatAreNotNeeded) {
    Grid_Layer l = Sample();
    l.TopRow = 7;
    l.LeftCol = 3;
    Grid_Frame_Layout g = LayoutGrid(l, W + 16, H + 16, 16, 16);
    EXPECT_EQ(g.Surface_Width, W);
    EXPECT_EQ(g.Surface_Height, H);
    EXPECT_TRUE(g.VBar_Visible);
    EXPECT_TRUE(g.HBar_Visible);
    EXPECT_EQ(g.VBar_Top, 40);
    EXPECT_EQ(g.VBar_Height, H - 40);
    EXPECT_EQ(g.HBar_Left, 100);
    EXPECT_EQ(g.HBar_Width, W - 100);
    EXPECT_EQ(g.HBar_Max, 9);
    g = LayoutGrid(l, 100 + 1000 + 16, 40 + 2000 + 16, 16, 16);
    EXPECT_FALSE(g.VBar_Visible);
    EXPECT_FALSE(g.HBar_Visible);
    EXPECT_EQ(l.TopRow, 0);           // rows that fit start at the top
    EXPECT_EQ(l.LeftCol, 3);          // columns keep their place
    g = LayoutGrid(l, 5, 5, 16, 16);  // smaller than the bars: no negative sizes
    EXPECT_EQ(g.Surface_Width, 0);
    EXPECT_EQ(g.VBar_Height, 0);
    EXPECT_EQ(g.HBar_Width, 1);
}

TEST(View, CellUnderAPoint) {
    Grid_Layer l = Sample();
    struct Case {
        int32_t x;
        bool frame;
        int32_t col;
    };
    for (Case c :
         {Case{0, true, -2}, Case{0, false, -1}, Case{49, true, -2}, Case{50, true, -1}, Case{-30, true, -2},
          Case{100, true, 0}, Case{199, false, 0}, Case{200, true, 1}, Case{399, true, 2}, Case{5000, true, 2}}) {
        EXPECT_EQ(ColumnAt(l, c.x, c.frame), c.col) << c.x;
    }
    struct Row_Case {
        int32_t y;
        bool frame;
        int32_t row;
    };
    for (Row_Case c : {Row_Case{0, true, -2}, Row_Case{5, false, -1}, Row_Case{39, true, -1}, Row_Case{40, true, 0},
                       Row_Case{299, true, 12}, Row_Case{900, true, 12}}) {
        EXPECT_EQ(RowAt(l, c.y, c.frame), c.row) << c.y;
    }
    l.TopRow = 50;
    Plan_Paint(l, W, H);
    EXPECT_EQ(RowAt(l, 45, true), 50);
}

TEST(View, CellRectanglesFollowTheScrolledView) {
    Grid_Layer l = Sample();
    l.LeftCol = 2;
    l.TopRow = 10;
    Cell_Box b = Cell_Rect(l, 3, 12);
    EXPECT_EQ(b.Left, 200);
    EXPECT_EQ(b.Top, 80);
    EXPECT_EQ(b.Width, 100);
    EXPECT_EQ(b.Height, 20);
    b = Cell_Rect(l, -1, -1);
    EXPECT_EQ(b.Left, 50);
    EXPECT_EQ(b.Top, 20);
    b = Cell_Rect(l, 4, -1);  // a column header moves with its column
    EXPECT_EQ(b.Left, 300);
    EXPECT_EQ(b.Top, 20);
}

TEST(View, BordersAreGrabbedWithinTwoPixelsInTheHeaders) {
    Grid_Layer l = Sample();
    struct Case {
        int32_t x, y, kind, band, edge;
    };
    for (Case c : {Case{10, 60, Border_Row, 0, 40}, Case{10, 62, Border_Row, 0, 40}, Case{10, 58, Border_Row, 0, 40},
                   Case{10, 63, Border_None, 0, 0}, Case{10, 81, Border_Row, 1, 60}, Case{10, 20, Border_Row, -2, 0},
                   Case{10, 42, Border_Row, -1, 20},  // the last fixed row's border
                   Case{10, 43, Border_None, 0, 0},   // grid walk only from 2 px below the fixed rows
                   Case{150, 60, Border_None, 0, 0},  // not over the fixed columns
                   Case{200, 10, Border_Column, 0, 100}, Case{202, 30, Border_Column, 0, 100},
                   Case{50, 10, Border_Column, -2, 0}, Case{100, 30, Border_Column, -1, 50},
                   Case{300, 50, Border_None, 0, 0},       // below the fixed rows
                   Case{50, 20, Border_Column, -2, 0}}) {  // both: the column border wins
        Border_Hit h = HitTestBorder(l, c.x, c.y);
        EXPECT_EQ(h.Kind, c.kind) << c.x << "," << c.y;
        if (c.kind == Border_Row) {
            EXPECT_EQ(h.Row, c.band);
            EXPECT_EQ(h.Row_Top, c.edge);
        } else if (c.kind == Border_Column) {
            EXPECT_EQ(h.Col, c.band);
            EXPECT_EQ(h.Col_Left, c.edge);
        }
    }
}

TEST(View, BorderDragSizesTheRowOrTheSelection) {
    Grid_Layer l = Sample();
    EXPECT_EQ(Rubber_Line_Pos(40, 30), 41);
    EXPECT_EQ(Rubber_Line_Pos(40, 70), 70);
    Border_Hit row = HitTestBorder(l, 10, 60);
    EndResize(l, row, 10, 74);
    EXPECT_EQ(l.RowHeight[0], 35);
    EXPECT_EQ(l.RowHeight[1], 20);
    EndResize(l, row, 10, 10);  // above the row's top
    EXPECT_EQ(l.RowHeight[0], 1);
    // Whole columns selected: their span runs from the outermost fixed row
    // down, so every row takes the height.
    Select(l, 1, -2, 1, 99);
    EndResize(l, row, 10, 49);
    EXPECT_EQ(l.FixedRowFormat[0].Size, 10);
    EXPECT_EQ(l.FixedRowFormat[1].Size, 10);
    EXPECT_EQ(l.RowHeight[99], 10);
    // A row outside the selection changes alone.
    l = Sample();
    Select(l, 0, 5, 0, 8);
    EndResize(l, row, 10, 69);
    EXPECT_EQ(l.RowHeight[0], 30);
    EXPECT_EQ(l.RowHeight[5], 20);
    Border_Hit col = HitTestBorder(l, 200, 10);
    Select(l, -2, -2, 9, 99);
    EndResize(l, col, 179, 10);
    for (const Band_Format& f : l.ColFormat) EXPECT_EQ(f.Size, 80);
    EXPECT_EQ(l.FixedColFormat[0].Size, 80);
}

struct Key_Case {
    const char* name;
    int32_t key;
    bool shift, ctrl;
    int32_t x1, y1, x2, y2;  // selection after the key
    int32_t paint;
    int32_t top = 0, left = 0;
};

TEST(View, KeysTable) {
    // From current cell (1, 5), with the view at the top left.
    std::vector<Key_Case> cases = {
        {"left", Key_Left, false, false, 0, 5, 0, 5, Paint_Cell},
        {"right onto the cut-off column", Key_Right, false, false, 2, 5, 2, 5, Paint_All},
        {"up", Key_Up, false, false, 1, 4, 1, 4, Paint_Cell},
        {"down", Key_Down, false, false, 1, 6, 1, 6, Paint_Cell},
        {"enter", Key_Enter, false, false, 1, 6, 1, 6, Paint_Cell},
        {"tab", Key_Tab, false, false, 2, 5, 2, 5, Paint_All},
        {"shift tab", Key_Tab, true, false, 0, 5, 0, 5, Paint_Cell},
        {"ctrl tab", Key_Tab, false, true, 2, 5, 2, 5, Paint_All},
        {"page down", Key_Page_Down, false, false, 1, 25, 1, 25, Paint_All, 13},
        {"page up into the fixed rows", Key_Page_Up, false, false, 1, -1, 1, -1, Paint_Cell},
        {"home", Key_Home, false, false, 0, 0, 0, 0, Paint_Cell},
        {"end", Key_End, false, false, 1, 5, 1, 5, Paint_None},
        {"shift down", Key_Down, true, false, 1, 5, 1, 6, Paint_All},
        {"shift left", Key_Left, true, false, 1, 5, 0, 5, Paint_All},
        {"shift enter", Key_Enter, true, false, 1, 5, 1, 6, Paint_All},
        {"ctrl left", Key_Left, false, true, 0, 5, 0, 5, Paint_All},
        {"ctrl right", Key_Right, false, true, 9, 5, 9, 5, Paint_All, 0, 9},
        {"ctrl up", Key_Up, false, true, 1, 0, 1, 0, Paint_All},
        {"ctrl down", Key_Down, false, true, 1, 99, 1, 99, Paint_All, 99},
        {"ctrl shift down", Key_Down, true, true, 1, 5, 1, 99, Paint_All, 99},
        {"ctrl enter", Key_Enter, false, true, 1, 5, 1, 5, Paint_All},
    };
    for (const Key_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid_Layer l = Sample();
        Select(l, 1, 5, 1, 5);
        int32_t ex = 1, ey = 5;
        Key_Outcome o = Grid_Key_Down(l, c.key, c.shift, c.ctrl, ex, ey);
        EXPECT_FALSE(o.Clear);
        EXPECT_EQ(o.Paint, c.paint);
        EXPECT_EQ(l.SelStartX, c.x1);
        EXPECT_EQ(l.SelStartY, c.y1);
        EXPECT_EQ(l.SelEndX, c.x2);
        EXPECT_EQ(l.SelEndY, c.y2);
        EXPECT_EQ(l.TopRow, c.top);
        EXPECT_EQ(l.LeftCol, c.left);
        if (c.paint == Paint_Cell) {
            EXPECT_EQ(ex, c.x1);
            EXPECT_EQ(ey, c.y1);
            EXPECT_EQ(o.Old_X, 1);
            EXPECT_EQ(o.Old_Y, 5);
        }
    }
}

TEST(View, KeysOnAWiderSelection) {
    // Ctrl with a key that has no Ctrl move collapses to the anchor, or with
    // Shift leaves the selection; a plain move from a block repaints all.
    struct Case {
        int32_t key;
        bool shift, ctrl;
        int32_t x1, y1, x2, y2;
    };
    for (Case c : {Case{Key_Home, false, true, 1, 5, 1, 5}, Case{Key_Home, true, true, 1, 5, 2, 7},
                   Case{Key_Left, false, false, 0, 5, 0, 5}, Case{Key_Down, true, false, 1, 5, 2, 8}}) {
        Grid_Layer l = Sample();
        Select(l, 1, 5, 2, 7);
        int32_t ex = 1, ey = 5;
        Key_Outcome o = Grid_Key_Down(l, c.key, c.shift, c.ctrl, ex, ey);
        EXPECT_EQ(o.Paint, Paint_All);
        EXPECT_EQ(l.SelStartX, c.x1);
        EXPECT_EQ(l.SelStartY, c.y1);
        EXPECT_EQ(l.SelEndX, c.x2);
        EXPECT_EQ(l.SelEndY, c.y2);
    }
}

TEST(View, KeysNeedAShownSelectionAndStopAtTheFrames) {
    Grid_Layer l = Sample();
    int32_t ex = 0, ey = 0;
    EXPECT_EQ(Grid_Key_Down(l, Key_Down, false, false, ex, ey).Paint, Paint_None);
    EXPECT_FALSE(Grid_Key_Down(l, Key_Delete, false, false, ex, ey).Clear);
    Select(l, -1, 3, -1, 3);
    EXPECT_EQ(Grid_Key_Down(l, Key_Left, false, false, ex, ey).Paint, Paint_Cell);
    EXPECT_EQ(l.SelStartX, -1);  // the frame column is never entered
    EXPECT_TRUE(Grid_Key_Down(l, Key_Delete, false, true, ex, ey).Clear);
    // Enter on the last row stays there.
    Select(l, 0, 99, 0, 99);
    Grid_Key_Down(l, Key_Enter, false, false, ex, ey);
    EXPECT_EQ(l.SelStartY, 99);
}

TEST(View, AutoScrollDownwardStepsGrowWithTheDistance) {
    struct Case {
        int32_t below, rows;
    };
    for (Case c : {Case{1, 1}, Case{4, 1}, Case{5, 2}, Case{9, 2}, Case{10, 5}, Case{15, 10}, Case{20, 17}}) {
        Grid_Layer l = Sample();
        l.TopRow = 10;
        Plan_Paint(l, W, H);
        Select(l, 1, 20, 1, 20);
        Auto_Scroll_Tick(l, 200, H + c.below, W, H);
        EXPECT_EQ(l.TopRow, 10 + c.rows) << c.below;
        EXPECT_EQ(l.SelEndY, 22) << c.below;  // the last row of the last paint
    }
    Grid_Layer l = Sample();
    l.TopRow = 95;
    Select(l, 1, 96, 1, 96);
    Auto_Scroll_Tick(l, 200, H + 100, W, H);
    EXPECT_EQ(l.TopRow, 99);
}

TEST(View, AutoScrollUpwardAndSideways) {
    struct Case {
        int32_t y, top;
    };
    for (Case c : {Case{39, 9}, Case{20, 7}, Case{-5, 5}, Case{-500, 0}}) {
        Grid_Layer l = Sample();
        l.TopRow = 10;
        Select(l, 1, 20, 1, 20);
        Auto_Scroll_Tick(l, 200, c.y, W, H);
        EXPECT_EQ(l.TopRow, c.top) << c.y;
        EXPECT_EQ(l.SelEndY, 9) << c.y;
    }
    Grid_Layer l = Sample();
    Select(l, 1, 20, 1, 20);
    Auto_Scroll_Tick(l, 200, 30, W, H);  // at the top already
    EXPECT_EQ(l.SelEndY, -1);            // the first row the cursor may reach
    l.LeftCol = 3;
    Auto_Scroll_Tick(l, 50, 100, W, H);
    EXPECT_EQ(l.LeftCol, 2);
    EXPECT_EQ(l.SelEndX, 2);
    Plan_Paint(l, W, H);
    Auto_Scroll_Tick(l, W + 5, 100, W, H);
    EXPECT_EQ(l.LeftCol, 3);
    EXPECT_EQ(l.SelEndX, 4);  // RightCol of the last paint
    // Anchors in the outermost column or in the frame rows do not scroll that way.
    l = Sample();
    l.TopRow = 10;
    l.LeftCol = 3;
    Select(l, -2, -1, 9, 99);
    Auto_Scroll_Tick(l, 50, 500, W, H);
    EXPECT_EQ(l.LeftCol, 3);
    EXPECT_EQ(l.TopRow, 10);
}

TEST(View, PressesSelect) {
    Grid_Layer l = Sample();
    Press_Outcome o = Grid_Press(l, -2, -2, Button_Left);  // the frame corner
    EXPECT_FALSE(o.Drag);
    EXPECT_EQ(l.SelStartX, -2);
    EXPECT_EQ(l.SelEndX, 9);
    EXPECT_EQ(l.SelEndY, 99);
    o = Grid_Press(l, -2, 3, Button_Left);  // a row header
    EXPECT_TRUE(o.Drag);
    EXPECT_EQ(l.SelKind, Sel_Rows);
    EXPECT_EQ(l.SelEndX, 9);
    EXPECT_EQ(l.SelEndY, 3);
    o = Grid_Press(l, 4, -2, Button_Left);  // a column header
    EXPECT_EQ(l.SelKind, Sel_Columns);
    EXPECT_EQ(l.SelEndX, 4);
    EXPECT_EQ(l.SelEndY, 99);
    o = Grid_Press(l, 4, -1, Button_Left);  // the fixed row below the frame
    EXPECT_TRUE(o.Drag);
    EXPECT_FALSE(o.Click_Fixed_YS2);
    EXPECT_EQ(l.SelKind, Sel_Cells);
    l.LeftCol = 5;
    Press_Scroll_Home(l, -1, 5);
    EXPECT_EQ(l.LeftCol, 0);
    EXPECT_TRUE(l.Selected);

    // Right presses: inside the selection it stays.
    Select(l, 1, 1, 3, 3);
    o = Grid_Press(l, 2, 2, Button_Right);
    EXPECT_TRUE(o.Menu);
    EXPECT_EQ(l.SelEndX, 3);
    o = Grid_Press(l, 5, 5, Button_Right);
    EXPECT_EQ(l.SelStartX, 5);
    EXPECT_EQ(l.SelEndX, 5);
}

TEST(View, WithoutFramesTheCornerSelectsAllOnlyForTheRightButton) {
    Grid_Layer l = Sample(1, 0, 1, 0);
    Grid_Press(l, -1, -1, Button_Left);
    EXPECT_EQ(l.SelKind, Sel_Rows);
    EXPECT_EQ(l.SelEndY, -1);
    l.Selected = false;
    Grid_Press(l, -1, -1, Button_Right);
    EXPECT_EQ(l.SelEndX, 9);
    EXPECT_EQ(l.SelEndY, 99);
}

TEST(View, PressOnASecondFrameRowReportsTheCell) {
    Grid_Layer l = Sample(1, 0, 3, 2);
    l.LeftCol = 1;
    Plan_Paint(l, W, H);
    Press_Outcome o = Grid_Press(l, 3, -2, Button_Left);
    EXPECT_FALSE(o.Drag);
    ASSERT_TRUE(o.Click_Fixed_YS2);
    EXPECT_EQ(o.Fixed_Row, 1);
    EXPECT_EQ(o.Box.Left, 50 + 200);
    EXPECT_EQ(o.Box.Top, 20);
    EXPECT_EQ(o.Box.Width, 100);
    EXPECT_EQ(o.Box.Height, 20);
    EXPECT_EQ(l.SelStartX, 3);
    EXPECT_EQ(l.SelEndY, -2);
}

TEST(View, SecondClickOnTheSameCellOpensTheEditor) {
    Grid_Layer l = Sample();
    int32_t ex = 0, ey = 0;
    Grid_Press(l, 1, 3, Button_Left);
    EXPECT_FALSE(Grid_Release(l, 1, 3, ex, ey).Open_Editor);
    EXPECT_EQ(ex, 1);
    EXPECT_EQ(ey, 3);
    Grid_Press(l, 1, 3, Button_Left);
    EXPECT_TRUE(Grid_Release(l, 1, 3, ex, ey).Open_Editor);
    // A click elsewhere in between starts again.
    Grid_Press(l, 0, 3, Button_Left);
    Grid_Release(l, 0, 3, ex, ey);
    Grid_Press(l, 1, 3, Button_Left);
    EXPECT_FALSE(Grid_Release(l, 1, 3, ex, ey).Open_Editor);
    // A drag, or input switched off, opens nothing.
    Grid_Press(l, 1, 3, Button_Left);
    Drag_To(l, 2, 4);
    EXPECT_FALSE(Grid_Release(l, 2, 4, ex, ey).Open_Editor);
    l.InputEnabled = false;
    Grid_Press(l, 1, 3, Button_Left);
    Grid_Release(l, 1, 3, ex, ey);
    Grid_Press(l, 1, 3, Button_Left);
    EXPECT_FALSE(Grid_Release(l, 1, 3, ex, ey).Open_Editor);
}

TEST(View, ClickOnThePartlyShownRowOrColumnScrollsIt) {
    Grid_Layer l = Sample();
    int32_t ex = 0, ey = 0;
    Grid_Press(l, 1, 12, Button_Left);
    EXPECT_TRUE(Grid_Release(l, 1, 12, ex, ey).Scrolled);
    EXPECT_EQ(l.TopRow, 1);
    Grid_Press(l, 2, 5, Button_Left);
    EXPECT_TRUE(Grid_Release(l, 2, 5, ex, ey).Scrolled);
    EXPECT_EQ(l.LeftCol, 1);
}

TEST(View, DragFollowsTheSelectionKind) {
    Grid_Layer l = Sample();
    Grid_Press(l, -2, 3, Button_Left);
    EXPECT_TRUE(Drag_Allows_Frame(l));
    Drag_To(l, 4, 7);
    EXPECT_EQ(l.SelEndX, 9);
    EXPECT_EQ(l.SelEndY, 7);
    Grid_Press(l, 2, 2, Button_Left);
    EXPECT_FALSE(Drag_Allows_Frame(l));
    Drag_To(l, 4, 7);
    EXPECT_EQ(l.SelEndX, 4);
    EXPECT_TRUE(Outside_Cell_Area(l, 99, 100, W, H));
    EXPECT_TRUE(Outside_Cell_Area(l, 200, 39, W, H));
    EXPECT_TRUE(Outside_Cell_Area(l, 401, 100, W, H));
    EXPECT_FALSE(Outside_Cell_Area(l, 400, 300, W, H));
}

TEST(View, WheelStepsFiveRows) {
    Grid_Layer l = Sample();
    Wheel_Rows(l, -1);
    EXPECT_EQ(l.TopRow, 5);
    Wheel_Rows(l, 1);
    Wheel_Rows(l, 1);
    EXPECT_EQ(l.TopRow, 0);
    l.TopRow = 97;
    Wheel_Rows(l, -1);
    EXPECT_EQ(l.TopRow, 99);
}

TEST(View, FillKindsAndAlignments) {
    Grid_Layer l = Sample();
    EXPECT_EQ(Fill_Kind(l, 0, 0), Cell_Fill::Grid);
    EXPECT_EQ(Fill_Kind(l, -2, 3), Cell_Fill::Frame);
    EXPECT_EQ(Fill_Kind(l, -1, 3), Cell_Fill::Fixed);
    EXPECT_EQ(Fill_Kind(l, 3, -2), Cell_Fill::Frame);
    EXPECT_EQ(Fill_Kind(l, -1, -2), Cell_Fill::Frame);
    EXPECT_EQ(Fill_Kind(l, -1, -1), Cell_Fill::Fixed);
    l.UpperLeftAlign = 1;
    EXPECT_EQ(Cell_Alignment(l, -1, -1), 1);
    EXPECT_EQ(Cell_Alignment(l, 3, -2), 0);  // the first fixed row is centred
    EXPECT_EQ(Edit_Alignment(l, 3), 1);      // the edit box takes the column's
    EXPECT_EQ(Cell_Alignment(l, -1, 4), -1);
    Select(l, -1, -1, 0, 0);
    EXPECT_TRUE(Drawn_Selected(l, -1, 0));
    EXPECT_FALSE(Drawn_Selected(l, 1, 0));
    l.Selected = false;
    EXPECT_FALSE(Drawn_Selected(l, 0, 0));
}

}  // namespace
