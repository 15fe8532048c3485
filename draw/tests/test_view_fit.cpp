/*
 * Checks the arithmetic that fits, zooms, scrolls and centres a map view, scales a size to an
 * area, and places the compass and the controls of the map and print windows. The fit, zoom,
 * scroll and centre functions change the Screen_View they are given, so results are read back from
 * it, and a fresh one is made where earlier steps would interfere. The layout functions return
 * their rectangles instead.
 */
#include "draw/view_fit.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "mapdata/map_compass.h"

namespace {

// All three rectangles start equal, so the view shows the whole extent; a test then changes those
// that must differ.
Screen_View View(Rect_Data r) {
    Screen_View v;
    v.View_Rect = r;
    v.Map_Extent = r;
    v.Visible_Rect = r;
    return v;
}

TEST(ViewFit, FitTable) {
    struct Case {
        Rect_Data rect;
        float width, height, margin_left;
        float scale, offset_x, offset_y;
    };
    // The smaller axis scale wins and spare room is halved: in the first row min(100/200, 100/100)
    // = 0.5, the drawn height is 50, and offset_y is (100 - 50) / 2 = 25.
    const Case cases[] = {
        {{0, 0, 200, 100}, 100, 100, 0, 0.5f, 0, 25},   // twice as wide: centred vertically
        {{0, 0, 100, 200}, 100, 100, 0, 0.5f, 25, 0},   // twice as high: centred horizontally
        {{0, 0, 100, 50}, 200, 100, 0, 2, 0, 0},        // equal aspect: the width rule
        {{0, 0, 100, 100}, 100, 100, 10, 0.9f, 10, 5},  // 10 % left margin
        {{5, 5, 5, 5}, 100, 100, 0, 100, 50, 50},       // one point: a 1-unit box around it
        {{0, 5, 10, 5}, 100, 100, 0, 10, 0, 50},        // no height
        {{5, 0, 5, 10}, 100, 100, 0, 10, 50, 0},        // no width
    };
    for (const Case& c : cases) {
        Screen_View v = View(c.rect);
        v.Margin_Left = c.margin_left;
        ASSERT_TRUE(Fit_Map_to_Screen(c.width, c.height, v));
        EXPECT_FLOAT_EQ(v.View_Scale, c.scale) << c.rect.X2;
        EXPECT_FLOAT_EQ(v.Offset_X, c.offset_x) << c.rect.X2;
        EXPECT_FLOAT_EQ(v.Offset_Y, c.offset_y) << c.rect.X2;
    }
    // An area without room leaves the view as it was.
    Screen_View v = View({0, 0, 10, 10});
    // A marker: a successful fit of 10 units into 100 would give 10, so 3 at the end shows neither
    // failed call wrote the scale.
    v.View_Scale = 3;
    EXPECT_FALSE(Fit_Map_to_Screen(0, 100, v));
    // Margins are percentages of the width; 60 + 40 leaves none.
    v.Margin_Left = 60;
    v.Margin_Right = 40;
    EXPECT_FALSE(Fit_Map_to_Screen(100, 100, v));
    EXPECT_EQ(v.View_Scale, 3);
}

TEST(ViewFit, SizeRatio) {
    Screen_View v = View({0, 0, 100, 100});
    const float base = 100;
    EXPECT_EQ(Get_View_Size_Ratio(v, base, 0), 1);
    EXPECT_EQ(Get_View_Size_Ratio(v, base, -1), 1);
    v.View_Rect = {0, 0, 50, 50};
    EXPECT_EQ(Get_View_Size_Ratio(v, base, 0), 1);
    // Only with -1 does the view size count here: 50 against the base 100.
    EXPECT_FLOAT_EQ(Get_View_Size_Ratio(v, base, -1), 0.5f);
    EXPECT_EQ(Get_View_Size_Ratio(v, 0, -1), 1);  // no base size
}

TEST(ViewFit, ZoomScrollCentre) {
    Screen_View v = View({0, 0, 100, 100});
    // The side halves to 50; centred on x = 10 it would span -15 to 35, so it is shifted to start
    // at the extent's edge.
    Zoom_View_at_Point(v, 10, 50, 1);  // in, near the west edge
    EXPECT_EQ(v.View_Rect.X1, 0);
    EXPECT_EQ(v.View_Rect.X2, 50);
    EXPECT_EQ(v.View_Rect.Y1, 25);
    EXPECT_EQ(v.View_Rect.Y2, 75);

    v = View({0, 0, 100, 100});
    Zoom_View_at_Point(v, 50, 50, 2);  // out from the full view: exactly the extent
    EXPECT_EQ(v.View_Rect.X1, 0);
    EXPECT_EQ(v.View_Rect.Y1, 0);
    EXPECT_EQ(v.View_Rect.X2, 100);
    EXPECT_EQ(v.View_Rect.Y2, 100);

    v = View({0, 0, 100, 100});
    v.View_Rect = {0, 0, 20, 20};
    // Differs from the 20-unit View_Rect to show that scroll steps come from the visible size.
    v.Visible_Rect = {0, 0, 40, 30};
    // Steps 6 and -1 are out of range and move nothing.
    Scroll_View_Vertical(v, 6);
    Scroll_View_Vertical(v, -1);
    EXPECT_EQ(v.View_Rect.Y1, 0);
    Scroll_View_Vertical(v, 5);
    EXPECT_EQ(v.View_Rect.Y1, 30);
    EXPECT_EQ(v.View_Rect.Y2, 50);
    Scroll_View_Horizontal(v, 0);
    EXPECT_EQ(v.View_Rect.X1, -40);  // past the extent
    EXPECT_EQ(v.View_Rect.X2, -20);
    // A quarter of the visible width 40: -40 - 10 = -50.
    Scroll_View_Horizontal(v, 2);
    EXPECT_EQ(v.View_Rect.X1, -50);

    v = View({0, 0, 100, 100});
    // The last two arguments are half sizes: 85 to 105 is shifted back to 80 to 100, and -5 to 15
    // up to 0 to 20.
    Set_View_Center(v, 95, 5, 10, 10);
    EXPECT_EQ(v.View_Rect.X1, 80);
    EXPECT_EQ(v.View_Rect.X2, 100);
    EXPECT_EQ(v.View_Rect.Y1, 0);
    EXPECT_EQ(v.View_Rect.Y2, 20);
}

TEST(ViewFit, AreaCompassAndLayouts) {
    int32_t w = 100, h = 50;
    // The area grows from 5000 to 20000, four times, so each side doubles.
    EXPECT_TRUE(Scale_Size_to_Area(w, h, 20000));
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
    // 70000 * 70000 is 4.9 billion, beyond a signed 32-bit integer.
    w = 70000, h = 70000;
    EXPECT_THROW(Scale_Size_to_Area(w, h, 100), std::overflow_error);
    w = 0, h = 10;
    EXPECT_FALSE(Scale_Size_to_Area(w, h, 100));

    Map_Data map;
    map.Current_Map_Info.Extent = {0, 0, 200, 100};
    map.Current_Map_Info.North_Angle = 12.5f;
    map.Map_Compass.Direction_Text[0] = "N";
    Mark_Info mark;
    mark.Shape = 3;
    Font_Info font;
    font.Face = "IPAGothic";
    Init_Compass_Setting(map, mark, font, 11, 10);
    const Compass_Setting& c = map.Map_Compass;
    // One twentieth of the extent: 200 / 20, and 100 / 20 for Y.
    EXPECT_EQ(c.X, 10);
    EXPECT_EQ(c.Y, 5);
    EXPECT_TRUE(c.Visible);
    EXPECT_EQ(c.Direction_Text[0], "");
    EXPECT_EQ(c.Mark.Shape, 11);
    EXPECT_EQ(c.Mark.Font.Size, 10);
    EXPECT_EQ(c.Mark.Font.Angle, 12);  // halves to even
    EXPECT_FLOAT_EQ(c.Mark.Frame.Main.Width, 0.3f);
    EXPECT_EQ(c.Font.Face, "IPAGothic");

    MapView_Layout l = Arrange_MapView_Controls(1000, 800, 40, 30, 2);
    EXPECT_EQ(l.Map_Picture.Width, 970);
    EXPECT_EQ(l.Map_Picture.Height, 760);
    EXPECT_EQ(l.Bottom_Strip.Top, 760);
    EXPECT_EQ(l.Right_Strip.Left, 970);
    EXPECT_EQ(l.Corner_Button.Left, 970);
    EXPECT_EQ(l.Corner_Button.Top, 760);
    // Six buttons share the 970-wide strip less a gap of 2 at both ends.
    EXPECT_DOUBLE_EQ(l.Bottom_Buttons[5].Left, 5 * (966.0 / 6));
    EXPECT_DOUBLE_EQ(l.Right_Buttons[1].Height, 756.0 / 6);

    Print_Window_Layout p = Arrange_Print_Window(800, 600, 20, 50, 25, 40, 30);
    EXPECT_EQ(p.Map_Picture.Height, 580);
    EXPECT_EQ(p.Print_All.Left, 700);
    EXPECT_EQ(p.Print_All.Top, 575);
    EXPECT_EQ(p.Back.Left, 660);
    EXPECT_EQ(p.Series.Left, 655);
    EXPECT_EQ(p.Progress.Top, 580);

    Print_Window_Position old{100, 200, 0, 0};
    Print_Window_Position pos = Set_Print_Picture_Size(768, 768, 2, 15, 15, 60, 60, 120, 600, 300, 28800, 16200, old);
    EXPECT_EQ(pos.Left, 0);
    EXPECT_EQ(pos.Top, 0);
    // Pixels times 15 units each, plus the side allowances.
    EXPECT_EQ(pos.Width, 768 * 15 + 60 + 120);
    EXPECT_EQ(pos.Height, 768 * 15 + 60 + 600 + 300);
    pos = Set_Print_Picture_Size(768, 768, 0, 15, 15, 60, 60, 120, 600, 300, 28800, 16200, old);
    EXPECT_EQ(pos.Left, 100);
    EXPECT_EQ(pos.Top, 200);
    // Mode 1 centres: half of 28800 less half of 100 * 15.
    pos = Set_Print_Picture_Size(100, 100, 1, 15, 15, 0, 0, 0, 0, 0, 28800, 16200, old);
    EXPECT_EQ(pos.Left, 14400 - 750);
    EXPECT_EQ(pos.Top, 8100 - 750);
}

}  // namespace
