// The rules of the output window without a window: refusals of a stale
// picture, the resize rule at its boundary, the wheel zoom, the series
// steps and the menus by display settings.
#include <gtest/gtest.h>

#include "output/output_rules.h"

namespace {

TEST(StalePicture, EachCommandRefusesWithItsOwnText) {
    // An empty text means the command is not refused: the last three rows go ahead even when the
    // picture is stale. The comparison is on the exact wording, so a changed message has to be
    // changed here too.
    const struct {
        Output_Command command;
        const char* text;
    } table[] = {
        {Output_Command::Copy, "もう一度描画してからコピーしてください。"},
        {Output_Command::Save_Image, "もう一度描画してから保存してください。"},
        {Output_Command::Save_World_File, "もう一度描画してから保存してください。"},
        {Output_Command::Print, "もう一度描画してから印刷してください。"},
        {Output_Command::Save_Web, "もう一度描画してから保存してください。"},
        {Output_Command::Save_KML, "もう一度描画してから保存してください。"},
        {Output_Command::Save_Google_Maps, "もう一度描画してから保存してください。"},
        {Output_Command::Tile_Map, "もう一度描画してください。"},
        {Output_Command::Figure_Mode, "もう一度描画してから図形モードにしてください。"},
        {Output_Command::Instance, ""},
        {Output_Command::Reprint, ""},
        {Output_Command::Series_Fileout, ""},
    };
    for (const auto& row : table) {
        // The second argument is the stale flag, with -1 for true and 0 for false.
        EXPECT_EQ(Stale_Picture_Refusal(row.command, -1), row.text);
        EXPECT_EQ(Stale_Picture_Refusal(row.command, 0), "");  // a fresh picture is never refused
    }
}

TEST(ResizeRule, DrawingTimeAtTheLimitOnlyLaysOut) {
    // A redraw needs a time strictly below the limit: 0.999 against 1.0 redraws, 1.0 against 1.0
    // does not. With a limit of 0 a time of 0 is already not below it. The mouse tool is decided
    // ahead of the time, which is why 2.5 against 1.0 still redraws in Measure mode.
    const struct {
        double time, limit;
        Print_Mode mouse_mode;
        Resize_Action action;
    } table[] = {
        {1.0, 1.0, Print_Mode::Pointer, Resize_Action::Relayout_Stale},  // equal counts as slow
        {0.999, 1.0, Print_Mode::Pointer, Resize_Action::Redraw},
        {2.5, 1.0, Print_Mode::Pointer, Resize_Action::Relayout_Stale},
        {2.5, 1.0, Print_Mode::Measure, Resize_Action::Redraw},          // a mouse tool always redraws
        {0.0, 0.0, Print_Mode::Pointer, Resize_Action::Relayout_Stale},  // limit 0: never redraws by itself
    };
    for (const auto& row : table) {
        // A new input for each row leaves the other fields at their defaults, which must describe
        // a visible, settled window; otherwise the action would be Ignore. The height of 400 is
        // well above the minimum, so no growth is expected.
        Resize_Input in;
        in.Client_Height = 400;
        in.Last_Draw_Time = row.time;
        in.Reprint_Time_Limit = row.limit;
        in.Mouse_Mode = row.mouse_mode;
        const Resize_Decision d = Print_Window_Resize(in);
        EXPECT_EQ(d.Action, row.action) << row.time << " " << row.limit << " " << int32_t(row.mouse_mode);
        EXPECT_TRUE(d.Store_Position);
        EXPECT_EQ(d.Grow_Height, 0);
    }
}

TEST(ResizeRule, IgnoredWhilePlacingHiddenOrMinimisedAndClampsTheClientHeight) {
    Resize_Input in;
    in.Client_Height = 10;
    // The three conditions are set one at a time and each is put back before the next, so each
    // must cause Ignore alone. After the last reset the window counts as normal again, which the
    // height checks below depend on.
    in.Tag_First = true;
    EXPECT_EQ(Print_Window_Resize(in).Action, Resize_Action::Ignore);
    EXPECT_FALSE(Print_Window_Resize(in).Store_Position);
    in.Tag_First = false;
    in.Visible = false;
    EXPECT_EQ(Print_Window_Resize(in).Action, Resize_Action::Ignore);
    in.Visible = true;
    in.Minimized = true;
    EXPECT_EQ(Print_Window_Resize(in).Action, Resize_Action::Ignore);
    in.Minimized = false;
    // Pairs of client height and the growth asked for, which is what is missing up to 50 and never
    // negative: 49 gives 1, while 50 and 51 give 0.
    const int32_t heights[][2] = {{10, 40}, {49, 1}, {50, 0}, {51, 0}, {0, 50}};
    for (const auto& h : heights) {
        in.Client_Height = h[0];
        EXPECT_EQ(Print_Window_Resize(in).Grow_Height, h[1]) << h[0];
    }
}

TEST(WheelZoom, FactorsAboutTheCanvasCentre) {
    const Rect_Data v{100, 200, 300, 600};
    // The rectangle's own centre is (200, 400). Using another point makes the left and right parts
    // unequal, 80 and 120, so a zoom about the wrong centre would show up in the edges.
    const float cx = 180, cy = 420;  // not the rectangle's own centre
    // Zooming in divides each edge's distance from the centre by 1.3. X1 becomes 180 - 80 / 1.3 =
    // 118.46 and X2 becomes 180 + 120 / 1.3 = 272.31, a width of 153.85.
    const Wheel_Zoom_Result in = Wheel_Zoom_View(v, cx, cy, 800, 600, +1);
    EXPECT_FLOAT_EQ(in.View_Rect.X1, cx - (cx - 100) / 1.3f);
    EXPECT_FLOAT_EQ(in.View_Rect.X2, cx + (300 - cx) / 1.3f);
    EXPECT_FLOAT_EQ(in.View_Rect.Y1, cy - (cy - 200) / 1.3f);
    EXPECT_FLOAT_EQ(in.View_Rect.Y2, cy + (600 - cy) / 1.3f);
    EXPECT_NEAR((in.View_Rect.X2 - in.View_Rect.X1) * 1.3, 200, 1e-3);
    // The preview offset is 0.3 of the canvas side, halved: 800 x 0.3 / 2 = 120 and 600 x 0.3 / 2
    // = 90. Zooming out gives the same amounts with a minus sign.
    EXPECT_EQ(in.Dx, 120);
    EXPECT_EQ(in.Dy, 90);
    // Zooming out divides by 0.7, which is not the inverse of zooming in: the width 200 grows to
    // 285.71, and one step in followed by one step out would give about 219.8, not 200.
    const Wheel_Zoom_Result out = Wheel_Zoom_View(v, cx, cy, 800, 600, -1);
    EXPECT_NEAR(out.View_Rect.X2 - out.View_Rect.X1, 200 / 0.7, 1e-3);
    EXPECT_NEAR(out.View_Rect.Y2 - out.View_Rect.Y1, 400 / 0.7, 1e-3);
    EXPECT_NEAR(out.View_Rect.X1, cx - 80 / 0.7, 1e-3);
    EXPECT_EQ(out.Dx, -120);
    EXPECT_EQ(out.Dy, -90);
    // Halves of the preview offset round to even: 0.3 x 5 / 2 = 0.75 -> 1, 0.3 x 15 / 2 = 2.25 -> 2.
    EXPECT_EQ(Wheel_Zoom_View(v, cx, cy, 5, 15, 1).Dx, 1);
    EXPECT_EQ(Wheel_Zoom_View(v, cx, cy, 5, 15, 1).Dy, 2);
}

TEST(SeriesSteps, WrapAtBothEnds) {
    // The arguments are the current step, the number of steps and the direction, 1 for forward and
    // 0 for back. Step 4 of 5 is the last, as steps count from 0.
    EXPECT_EQ(Series_Step_After(4, 5, 1), 0);
    EXPECT_EQ(Series_Step_After(0, 5, 0), 4);
    EXPECT_EQ(Series_Step_After(2, 5, 1), 3);
    EXPECT_EQ(Series_Step_After(2, 5, 0), 1);
    EXPECT_EQ(Series_Step_After(0, 1, 1), 0);
    // With no steps at all the answer is 0; taking a remainder by the count would divide by zero
    // here.
    EXPECT_EQ(Series_Step_After(0, 0, 1), 0);
}

TEST(MenuStates, ByDisplaySettings) {
    struct Row {
        Print_Display_Settings s;
        Print_Menu_State m;
    };
    // Builds the expected state from flags in the order of the menu entries. Series_Fileout and
    // Series_Visible share one flag, as do Analysis and Pointing_Figure, so a rule that separates
    // either pair needs another parameter here and in the rows that call it.
    auto menu = [](bool web, bool kml, bool gm, bool tile, bool world, bool series, bool analysis, bool daen,
                   const char* caption) {
        Print_Menu_State m;
        m.Save_Web = web, m.Save_KML = kml, m.Save_Google_Maps = gm, m.Tile_Map_Out = tile;
        m.Save_As_World_File = world, m.Series_Fileout = m.Series_Visible = series;
        m.Analysis = m.Pointing_Figure = analysis, m.Daen = daen, m.Set3D_Caption = caption;
        return m;
    };
    //                 K  D  M   C  T  blank  3D
    const Row table[] = {
        {{2, 0, Solo_Mode::Paint, System_LatLong, Total_Display::Per_Layer, false, false},
         menu(1, 1, 1, 1, 1, 0, 1, 1, "3D表示ON")},
        {{2, 0, Solo_Mode::Paint, System_None, Total_Display::Per_Layer, false, false},
         menu(1, 0, 0, 0, 0, 0, 1, 1, "3D表示ON")},  // no coordinates
        {{2, 0, Solo_Mode::Paint, System_Plane, Total_Display::Per_Layer, false, false},
         menu(1, 1, 1, 1, 1, 0, 1, 1, "3D表示ON")},  // plane: world file in metres
        {{1, 0, Solo_Mode::Symbol_Size, System_LatLong, Total_Display::Per_Layer, false, false},
         menu(1, 0, 1, 1, 1, 0, 1, 1, "3D表示ON")},  // lines in symbol size
        {{0, 0, Solo_Mode::Symbol_Size, System_LatLong, Total_Display::Per_Layer, false, false},
         menu(1, 1, 1, 1, 1, 0, 1, 1, "3D表示ON")},
        {{2, 0, Solo_Mode::Hatch, System_LatLong, Total_Display::Per_Layer, false, false},
         menu(1, 0, 0, 1, 1, 0, 1, 1, "3D表示ON")},  // hatch mode
        {{2, 1, Solo_Mode::Paint, System_LatLong, Total_Display::Per_Layer, false, false},
         menu(1, 0, 0, 1, 1, 0, 1, 1, "3D表示ON")},  // graph display
        {{2, 0, Solo_Mode::Paint, System_LatLong, Total_Display::Series, false, false},
         menu(0, 0, 0, 1, 0, 1, 1, 1, "3D表示ON")},  // series
        {{2, 0, Solo_Mode::Paint, System_LatLong, Total_Display::Overlay, false, false},
         menu(1, 0, 0, 1, 1, 0, 1, 1, "3D表示ON")},  // overlay
        {{2, 0, Solo_Mode::Paint, System_LatLong, Total_Display::Per_Layer, true, false},
         menu(0, 0, 0, 0, 0, 0, 0, 1, "3D表示OFF")},  // blank map
        {{2, 0, Solo_Mode::Paint, System_LatLong, Total_Display::Per_Layer, false, true},
         menu(1, 1, 1, 0, 1, 0, 0, 1, "3D表示OFF")},  // 3-D view
        {{3, 3, Solo_Mode::Paint, System_LatLong, Total_Display::Per_Layer, false, false},
         menu(0, 0, 0, 1, 0, 0, 1, 0, "3D表示ON")},  // movement subjects
        {{2, 0, Solo_Mode::Paint, System_None, Total_Display::Series, false, true},
         menu(0, 0, 0, 1, 0, 1, 0, 1, "3D表示OFF")},  // series tiles always
    };
    // The whole state is compared at once, so a row fails if one entry or the caption differs; the
    // row number in the message counts from 0.
    for (size_t i = 0; i < std::size(table); ++i) EXPECT_EQ(Print_Menu_Enabled(table[i].s), table[i].m) << "row " << i;
    // KML and the web map page take the paint and symbol size modes only.
    for (const Solo_Mode mode : {Solo_Mode::Symbol_Count, Solo_Mode::Isoline, Solo_Mode::Class_Symbol, Solo_Mode::Line,
                                 Solo_Mode::Symbol_Rotation, Stored_Solo_Mode(8)}) {
        // The other settings are those of the first table row, so the mode alone accounts for the
        // two flags that go off, KML and the web map page.
        const Print_Display_Settings s{2, 0, mode, System_LatLong, Total_Display::Per_Layer, false, false};
        EXPECT_EQ(Print_Menu_Enabled(s), menu(1, 0, 0, 1, 1, 0, 1, 1, "3D表示ON")) << Stored_Number(mode);
    }
    // The counterpart to the loop: symbol size with the same settings keeps both on. In the table
    // KML goes off for symbol size when the first setting is 1, so the mode alone does not decide
    // it.
    EXPECT_EQ(
        Print_Menu_Enabled({2, 0, Solo_Mode::Symbol_Size, System_LatLong, Total_Display::Per_Layer, false, false}),
        menu(1, 1, 1, 1, 1, 0, 1, 1, "3D表示ON"));
}

}  // namespace
