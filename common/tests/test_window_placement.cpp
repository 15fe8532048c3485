#include "common/twips.h"
#include "common/wheel_steps.h"
#include "common/window_placement.h"

#include <gtest/gtest.h>

namespace {

const Screen_Area screen{0, 0, 1920, 1080};

TEST(WindowPlacement, MessageBoxAtCursor) {
    struct Case {
        double cx, cy, left, top;
    };
    const Case cases[] = {
        {100, 100, 105, 105},     // next to the cursor
        {1919, 1079, 1660, 930},  // lower right corner: 260 and 150 pixels in
        {1700, 100, 1660, 105},   // right edge only
        {100, 1000, 105, 930},    // bottom edge only
        {0, 0, 5, 5},
    };
    for (const Case& c : cases) {
        Window_Place p = MsgBox_Place_at_Cursor(c.cx, c.cy, screen);
        EXPECT_EQ(p.Left, c.left) << c.cx << "," << c.cy;
        EXPECT_EQ(p.Top, c.top) << c.cx << "," << c.cy;
    }
    // A second screen to the right: its own edges count.
    Window_Place p = MsgBox_Place_at_Cursor(3830, 500, Screen_Area{1920, 0, 1920, 1080});
    EXPECT_EQ(p.Left, 3580);
    // A screen narrower than the margin keeps the box on the screen.
    p = MsgBox_Place_at_Cursor(50, 50, Screen_Area{0, 0, 200, 100});
    EXPECT_EQ(p.Left, 0);
    EXPECT_EQ(p.Top, 0);
}

TEST(WindowPlacement, FormAtCursor) {
    // Twips of a 1920 x 1080 screen at 15 twips per pixel; a form of
    // 3000 x 2000 twips.
    const Screen_Area s{0, 0, 28800, 16200};
    struct Case {
        double cx, cy;
        bool centre;
        double left, top;
    };
    const Case cases[] = {
        {10000, 8000, false, 10300, 7000},    // a tenth of its width right, centred vertically
        {14400, 8100, true, 12900, 7100},     // centred on the cursor
        {28000, 8000, false, 24700, 7000},    // near the right edge: left of the cursor
        {10000, 15900, false, 10300, 13700},  // near the bottom: above the cursor
        {0, 0, false, 300, 0},                // top left corner: clamped to 0
        {0, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        Window_Place p = Form_Place_at_Cursor(c.cx, c.cy, 3000, 2000, c.centre, s);
        EXPECT_DOUBLE_EQ(p.Left, c.left) << c.cx << "," << c.cy;
        EXPECT_DOUBLE_EQ(p.Top, c.top) << c.cx << "," << c.cy;
    }
    Window_Place c = Form_Place_Center(3000, 2000, s);
    EXPECT_EQ(c.Left, 12900);
    EXPECT_EQ(c.Top, 7100);
    // Centring clamps nothing.
    c = Form_Place_Center(40000, 2000, s);
    EXPECT_EQ(c.Left, -5600);
}

TEST(WindowPlacement, ControlRules) {
    EXPECT_EQ(Z_Order_from_Mode(0), Z_Order::Topmost);
    EXPECT_EQ(Z_Order_from_Mode(1), Z_Order::Not_Topmost);
    EXPECT_EQ(Z_Order_from_Mode(3), Z_Order::Bottom);
    EXPECT_EQ(Z_Order_from_Mode(7), Z_Order::Top);
    EXPECT_EQ(Z_Order_from_Mode(-1), Z_Order::Top);

    EXPECT_EQ(Combo_Drop_Width(100, {40, 99, 100}), 100);  // all narrower: no addition
    EXPECT_EQ(Combo_Drop_Width(100, {40, 150}), 170);
    EXPECT_EQ(Combo_Drop_Width(100, {}), 100);

    EXPECT_EQ(ListIndex_After_Delete(4, 4), 3);  // the last of five removed
    EXPECT_EQ(ListIndex_After_Delete(2, 4), 2);
    EXPECT_EQ(ListIndex_After_Delete(0, 0), -1);  // empty list: nothing
}

TEST(WindowPlacement, Twips) {
    EXPECT_FLOAT_EQ(Twips_Per_Pixel_for_Dpi(96), 15);
    EXPECT_FLOAT_EQ(Twips_Per_Pixel_for_Dpi(144), 10);
    EXPECT_FLOAT_EQ(Twips_Per_Pixel_for_Dpi(0), 15);
    EXPECT_EQ(Twips_to_Pixels(5580, 15), 372);
    EXPECT_EQ(Twips_to_Pixels(855, 15), 57);
    EXPECT_EQ(Twips_to_Pixels(855, 10), 86);
    EXPECT_DOUBLE_EQ(Pixels_to_Twips(10, 15), 150);
}

TEST(WheelSteps, NotchesAndTouchpadSteps) {
    Wheel_Step_Accumulator w;
    EXPECT_EQ(w.Add(120), 1);
    EXPECT_EQ(w.Add(-120), -1);
    EXPECT_EQ(w.Add(360), 1);  // a fast turn in one report: one step
    EXPECT_EQ(w.Add(0), 0);
    // Touchpad: small steps add up to a notch before anything happens.
    EXPECT_EQ(w.Add(30), 0);
    EXPECT_EQ(w.Add(30), 0);
    EXPECT_EQ(w.Add(30), 0);
    EXPECT_EQ(w.Add(30), 1);
    EXPECT_EQ(w.Add(30), 0);
    // Turning back starts afresh.
    EXPECT_EQ(w.Add(-60), 0);
    EXPECT_EQ(w.Add(-60), -1);
}

TEST(WindowPlacement, FrameKeptOnTheScreen) {
    // A 1920 x 1080 screen below a 30-pixel panel; a 400 x 300 frame.
    const Screen_Area s{0, 30, 1920, 1050};
    struct Case {
        double left, top, to_left, to_top;
    };
    const Case cases[] = {
        {100, 200, 100, 200},    // on the screen: stays
        {100, 10, 100, 30},      // title bar above the screen: brought below the panel
        {-50, -20, 0, 30},       // above and left
        {1700, 900, 1520, 780},  // past the right and bottom edges
    };
    for (const Case& c : cases) {
        const Window_Place p = Keep_Frame_On_Screen(c.left, c.top, 400, 300, s);
        EXPECT_EQ(p.Left, c.to_left) << c.left << "," << c.top;
        EXPECT_EQ(p.Top, c.to_top) << c.left << "," << c.top;
    }
    // Larger than the screen: the top-left corner (the title bar) on it.
    const Window_Place big = Keep_Frame_On_Screen(-10, -10, 3000, 2000, s);
    EXPECT_EQ(big.Left, 0);
    EXPECT_EQ(big.Top, 30);
}

TEST(WindowPlacement, FrameBesideAnother) {
    const Screen_Area s{0, 0, 1920, 1080};
    struct Case {
        Screen_Area other;
        double left, top;
    };
    const Case cases[] = {
        {{100, 50, 800, 600}, 900, 50},     // right of it
        {{1200, 50, 600, 600}, 900, 50},    // no room right: left of it
        {{200, 50, 1600, 600}, 200, 650},   // room on neither side: below it
        {{200, 450, 1600, 600}, 200, 150},  // nor below: above it
        {{0, 0, 1800, 1000}, 1620, 0},      // room nowhere: at the right edge
        {{100, 900, 800, 600}, 900, 780},   // low on the screen: raised onto it
        {{100, -40, 800, 600}, 900, 0},     // a frame above the screen: not followed there
    };
    for (const Case& c : cases) {
        const Window_Place p = Frame_Place_Beside(c.other, 300, 300, s);
        EXPECT_EQ(p.Left, c.left) << c.other.Left << "," << c.other.Top;
        EXPECT_EQ(p.Top, c.top) << c.other.Left << "," << c.other.Top;
    }
}

// The editing panel beside the edited item: it stays where it is while that
// keeps clear of the item and the tool strip, else goes right of the item,
// else left of it, never over the strip, always wholly on the screen with
// its title bar.
TEST(WindowPlacement, APanelStandsBesideTheItemOffTheStripAndOnTheScreen) {
    const Screen_Area s{0, 0, 1920, 1000};
    const Screen_Area strip{0, 30, 1600, 50};  // the editor's tool strip: y 30 .. 80
    struct Case {
        Screen_Area frame;  // where the panel's frame stands now (300 x 400)
        Screen_Area item;
        double left, top;
    };
    const Case cases[] = {
        {{1300, 300, 300, 400}, {200, 300, 300, 200}, 1300, 300},  // clear of both: it stays
        {{300, 300, 300, 400}, {200, 300, 300, 200}, 508, 300},    // over the item: right of it
        {{1600, 300, 300, 400}, {1500, 300, 300, 200}, 1192, 300}, // no room right: left of it
        {{1300, 0, 300, 400}, {200, 300, 300, 200}, 1300, 88},     // over the strip: just below it
        {{1300, -50, 300, 400}, {1200, 500, 300, 200}, 1300, 88},  // title bar above the screen: back on it, off the strip
        {{1300, 800, 300, 400}, {200, 300, 300, 200}, 1300, 600},  // below the screen's bottom: lifted
        {{0, 300, 300, 400}, {0, 90, 1920, 900}, 0, 300},          // an item over all: off the strip at least
    };
    for (const Case& c : cases) {
        const Window_Place p = Panel_Place_Beside_Item(c.frame, c.item, strip, s);
        EXPECT_EQ(p.Left, c.left) << c.frame.Left << "," << c.frame.Top << " item " << c.item.Left;
        EXPECT_EQ(p.Top, c.top) << c.frame.Left << "," << c.frame.Top << " item " << c.item.Left;
        const Screen_Area placed{p.Left, p.Top, c.frame.Width, c.frame.Height};
        EXPECT_GE(placed.Left, s.Left);
        EXPECT_GE(placed.Top, s.Top);
        EXPECT_LE(placed.Right(), s.Right());
        EXPECT_LE(placed.Bottom(), s.Bottom());
        EXPECT_FALSE(placed.Left < strip.Right() && strip.Left < placed.Right() && placed.Top < strip.Bottom() &&
                     strip.Top < placed.Bottom());
    }
}

}  // namespace
