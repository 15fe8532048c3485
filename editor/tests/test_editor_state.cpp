// Edit targets, the view and wheel arithmetic, the compass relocation, the
// range popup rule and the time-space switch.
#include <gtest/gtest.h>

#include <cmath>

#include "draw/draw_context.h"
#include "draw/view_fit.h"
#include "draw/view_transform.h"
#include "editor/editor_state.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"
#include "mapdata/tests/map_fixtures.h"
#include "styles/style_presets.h"

namespace {

// Two line kinds, a normal polygon group using both and a point group; a
// line used by five objects, a line used by none, a line of kind 1.
struct Target_Map {
    Map_Data m = Empty_Map();
    Target_Map() {
        Add_LineKind(m, "a", Test_Pattern(0), -1);
        Add_LineKind(m, "b", Test_Pattern(0), -1);
        Add_ObjectKind(m, "poly", Shape_Polygon, -1);
        Add_ObjectKind(m, "pt", Shape_Point, -1);
        Add_Test_Line(m, {{0, 0}, {1, 0}, {1, 1}, {0, 0}});  // 0: five users
        Add_Test_Line(m, {{5, 5}, {6, 6}});                  // 1: unused
        Add_Test_Line(m, {{2, 2}, {3, 3}}, {{1, -1, -1}});   // 2: kind 1, one user
        for (int i = 0; i < 5; ++i) Add_Test_Object(m, 0, "o" + std::to_string(i), {0});
        Add_Test_Object(m, 0, "dated", {2}, 20000010, 20100010);
    }
};

}  // namespace

TEST(EditTargets, LinesObeyKindEndAndUseChecks) {
    struct Case {
        const char* what;
        void (*set)(Map_Data&, Edit_Target_Settings&);
        std::array<bool, 3> lines;
    };
    const Case cases[] = {
        {"all on", [](Map_Data&, Edit_Target_Settings&) {}, {true, true, true}},
        {"three or more users off: the line of five users goes",
         [](Map_Data&, Edit_Target_Settings& t) { t.LineUse_F[3] = 0; }, {false, true, true}},
        {"unused off", [](Map_Data&, Edit_Target_Settings& t) { t.LineUse_F[0] = 0; }, {true, false, true}},
        {"kind b off", [](Map_Data& m, Edit_Target_Settings&) { m.LineKind_Data[1].Edit_Target = false; },
         {true, true, false}},
        {"loops off (line 0 is closed)", [](Map_Data&, Edit_Target_Settings& t) { t.LineEnd_F[3] = 0; },
         {false, true, true}},
    };
    for (const Case& c : cases) {
        Target_Map t;
        Edit_Target_Settings s;
        Reset_Edit_Targets(t.m, s);
        Check_Line_Connection(t.m, nullptr);
        c.set(t.m, s);
        ObjectEditTarget_Check(t.m, s);
        LineEditTarget_Check(t.m, s);
        for (int l = 0; l < 3; ++l) EXPECT_EQ(t.m.Line_Data[l].Edit_Target, c.lines[l]) << c.what << " line " << l;
    }
}

TEST(EditTargets, ObjectsAtTheDateAndTheSecondPass) {
    Target_Map t;
    Edit_Target_Settings s;
    Reset_Edit_Targets(t.m, s);
    // After the reset (date check on, no date): every object with a name
    // period covering "any date" is a target.
    ObjectEditTarget_Check(t.m, s);
    EXPECT_TRUE(t.m.Object_Data[0].Edit_Target);
    // An object without any name entry is no target.
    t.m.Object_Data[1].Name_Num = 0;
    ObjectEditTarget_Check(t.m, s);
    EXPECT_FALSE(t.m.Object_Data[1].Edit_Target);
    // Shape check: polygons off.
    s.Shape_F[Shape_Polygon] = 0;
    ObjectEditTarget_Check(t.m, s);
    EXPECT_FALSE(t.m.Object_Data[0].Edit_Target);
    s.Shape_F[Shape_Polygon] = 1;
    // The second pass: at 1990 the dated object does not exist, so its line
    // 2 is no target; the unused line 1 stays (use 0 is on).
    s.LineUse_Of_Targets = true;
    s.Time = 19900010;
    ObjectEditTarget_Check(t.m, s);
    LineEditTarget_Check(t.m, s);
    EXPECT_TRUE(t.m.Line_Data[0].Edit_Target);
    EXPECT_TRUE(t.m.Line_Data[1].Edit_Target);
    EXPECT_FALSE(t.m.Line_Data[2].Edit_Target);
    s.Time = 20050010;
    ObjectEditTarget_Check(t.m, s);
    LineEditTarget_Check(t.m, s);
    EXPECT_TRUE(t.m.Line_Data[2].Edit_Target);
}

TEST(EditorView, WheelStepsKeepThePointUnderThePointer) {
    const Rect_Data extent{0, 0, 1000, 800};
    Draw_Context c{Program_Style_Presets};
    c.Map_View.View_Rect = extent;
    float std_dis = 0;
    ASSERT_TRUE(Fit_Editor_View(c.Map_View, 640, 480, 7, std_dis));
    EXPECT_NEAR(std_dis, 7 / c.Map_View.View_Scale, 1e-6);
    const float px = 200, py = 150;
    const float mx = ScrX_to_MapX(c, px), my = ScrY_to_MapY(c, py);
    const float width0 = c.Map_View.View_Rect.X2 - c.Map_View.View_Rect.X1;
    for (int step : {-1, 1}) {
        c.Map_View.View_Rect = Wheel_Zoom_Rect(c.Map_View.View_Rect, mx, my, step, extent);
        ASSERT_TRUE(Fit_Editor_View(c.Map_View, 640, 480, 7, std_dis));
        EXPECT_NEAR(ScrX_to_MapX(c, px), mx, std::fabs(mx) * 1e-5 + 1e-3);
        EXPECT_NEAR(ScrY_to_MapY(c, py), my, std::fabs(my) * 1e-5 + 1e-3);
    }
    // -1 widens by 1/0.7, +1 narrows by 1.3: 0.7 x 1.3 = 0.91 is not 1.
    EXPECT_NEAR((c.Map_View.View_Rect.X2 - c.Map_View.View_Rect.X1) / width0, 1 / 0.91, 1e-5);
}

TEST(EditorView, WheelZoomHasBounds) {
    // Unbounded zooming would shrink the view to nothing (an infinite scale
    // and a pick tolerance of 0): steps past the bounds change nothing.
    const Rect_Data extent{0, 0, 100, 100};
    Rect_Data r = extent;
    bool refused = false;
    int steps = 0;
    while (!refused && steps < 1000) {
        r = Wheel_Zoom_Rect(r, 50, 50, 1, extent, &refused);
        ++steps;
    }
    EXPECT_TRUE(refused);
    EXPECT_GT(r.X2 - r.X1, 0);
    r = extent;
    refused = false;
    steps = 0;
    while (!refused && steps < 1000) {
        r = Wheel_Zoom_Rect(r, 50, 50, -1, extent, &refused);
        ++steps;
    }
    EXPECT_TRUE(refused);
    EXPECT_LE(r.X2 - r.X1, 100 * 100 * 1.001);
}

TEST(EditorView, ZoomToolHalvesOrWidensWithinTheExtent) {
    Screen_View v;
    v.Map_Extent = {0, 0, 100, 100};
    v.View_Rect = {40, 40, 60, 60};
    Zoom_View_at_Point(v, 50, 50, 1);
    EXPECT_FLOAT_EQ(v.View_Rect.X2 - v.View_Rect.X1, 10);
    Zoom_View_at_Point(v, 50, 50, -1);
    EXPECT_FLOAT_EQ(v.View_Rect.X2 - v.View_Rect.X1, 25);
    for (int i = 0; i < 5; ++i) Zoom_View_at_Point(v, 50, 50, -1);
    EXPECT_LE(v.View_Rect.X2 - v.View_Rect.X1, 100.0f);
}

TEST(EditorView, CompassFarOutsideMovesToTheTopLeft) {
    const Rect_Data view{0, 0, 100, 50};
    struct Case {
        float x, y;
        bool moves;
    };
    for (const Case& c : {Case{50, 25, false}, Case{-19, 25, false}, Case{-21, 25, true}, Case{50, 61, true},
                          Case{119, -9, false}}) {
        Compass_Setting s;
        s.X = c.x;
        s.Y = c.y;
        EXPECT_EQ(Relocate_Compass(s, view), c.moves) << c.x << "," << c.y;
        if (c.moves) {
            EXPECT_TRUE(s.X == 0 && s.Y == 0);
        }
    }
}

TEST(EditorView, RangePopupNeedsAHundredthOfTheView) {
    const Rect_Data visible{0, 0, 1000, 500};
    EXPECT_FALSE(Range_Opens_Menu({0, 0, 10, 100}, visible));
    EXPECT_FALSE(Range_Opens_Menu({0, 0, 100, 5}, visible));
    EXPECT_TRUE(Range_Opens_Menu({0, 0, 10.5f, 5.5f}, visible));
}

TEST(TimeSpaceMode, LeavingIsRefusedWhilePeriodsRemain) {
    Target_Map t;  // object "dated" has a name period
    std::vector<std::string> w;
    EXPECT_TRUE(Switch_Time_Mode(t.m, false, w));
    EXPECT_TRUE(w.empty());
    t.m.Line_Data[1].Kind[0].Start = 20000010;
    EXPECT_TRUE(Switch_Time_Mode(t.m, true, w));
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], "時間設定のしてあるラインがあるため、時空間モードから抜けることはできません。");
    EXPECT_EQ(w[1], "時間設定のしてあるオブジェクト名があるため、時空間モードから抜けることはできません。");
    Map_Data plain = Empty_Map();
    Add_LineKind(plain, "a", Test_Pattern(0), -1);
    Add_ObjectKind(plain, "g", Shape_Polygon, -1);
    Add_Test_Object(plain, 0, "x", {});
    EXPECT_FALSE(Switch_Time_Mode(plain, true, w));
    EXPECT_TRUE(w.empty());
}
