// The scale bar: the automatic lengths, the bar's pixels and box, the
// recorded size, and its ground length against geod on latitude/longitude maps.
#include <cmath>

#include "accessories/scale_bar.h"
#include "draw/accessory_defaults.h"
#include "draw/view_fit.h"
#include "mapdata/map_load.h"
#include "proj_fixture.h"

using namespace acc_test;

TEST(ScaleBar, AutomaticLengths) {
    struct Case {
        double raw, length;
        int32_t divisions;
    } cases[] = {
        {356, 400, 4}, {187, 100, 2},  {0.0356, 0.04, 4}, {0.72, 0.8, 4}, {62, 60, 3},
        {3.6, 4, 4},   {99.6, 100, 2}, {1000, 1000, 2},   {0.1, 0.1, 2},  {9.5, 10, 2},
    };
    for (const Case& c : cases) {
        double length = 0;
        int32_t divisions = 0;
        ASSERT_TRUE(Choose_Scale_Bar_Length(c.raw, length, divisions)) << c.raw;
        EXPECT_NEAR(length, c.length, c.length * 1e-12) << c.raw;
        EXPECT_EQ(divisions, c.divisions) << c.raw;
    }
    double length = 0;
    int32_t divisions = 0;
    for (double bad : {0.0, -3.0, double(NAN), double(INFINITY)})
        EXPECT_FALSE(Choose_Scale_Bar_Length(bad, length, divisions));
}

// The divisions of the automatic bar by the map's visible width, over every
// length the choice makes: checked by hand, each division a round step (1,
// 2 or 5 times a power of ten), and the ruler drawn with a tick at each.
TEST(ScaleBar, DivisionsByTheVisibleWidth) {
    struct Case {
        double metres;  // the visible width
        double length;
        int32_t divisions;
        double step;
    } cases[] = {
        {890, 100, 2, 50},   {1000, 200, 2, 100}, {1500, 400, 4, 100},   {2000, 400, 4, 100},  {2500, 600, 3, 200},
        {3000, 600, 3, 200}, {3500, 800, 4, 200}, {4500, 1000, 2, 500},  {4999, 1000, 2, 500}, {4, 1, 2, 0.5},
        {3, 0.8, 4, 0.2},    {1.4, 0.4, 4, 0.1},  {0.25, 0.06, 3, 0.02}, {0.1, 0.02, 2, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metres);
        Test_Drawing d(1000, 300);
        d.map.Current_Map_Info.Coordinate.System = System_None;
        d.map.Current_Map_Info.Scale_Value = float(1000 / c.metres);  // map units a metre
        d.map.Current_Map_Info.Scale_Unit = "m";
        d.Style().Scale_Bar.X = 20;
        d.Style().Scale_Bar.Y = 30;
        const std::optional<Scale_Bar_Layout> l = Layout_Scale_Bar(d.Pass(), d.measure);
        ASSERT_TRUE(l);
        EXPECT_NEAR(l->Length, c.length, c.length * 1e-9);
        EXPECT_EQ(l->Divisions, c.divisions);
        EXPECT_NEAR(l->Length / l->Divisions, c.step, c.step * 1e-9);
        EXPECT_EQ(l->Shapes.All<Line_Shape>().size(), size_t(c.divisions) + 1);
    }
}

TEST(ScaleBar, ChosenFromTheVisibleWidthAndWrittenBack) {
    Test_Drawing d;
    d.map.Current_Map_Info.Coordinate.System = System_None;
    d.map.Current_Map_Info.Scale_Value = 0.5f;  // half a map unit per metre
    d.map.Current_Map_Info.Scale_Unit = "m";
    d.ctx.Map_View.View_Rect = {0, 0, 890, 300};  // 890 / 5 / 0.5 = 356 metres
    ScaleBar_Setting& s = d.Style().Scale_Bar;
    s.X = 20;
    s.Y = 30;
    s.Font.Size = 20;
    s.Font.Color = RGB_Value(200, 0, 0);
    Scale_Bar_Layout l = *Layout_Scale_Bar(d.Pass(), d.measure);
    EXPECT_PX(l.Length, 400);
    EXPECT_EQ(l.Divisions, 4);
    EXPECT_PX(l.Bar_Pixels, 200);
    EXPECT_PX(l.Bar_Start, 25);  // half the width of "0"
    // Box width: the bar, half of "0", half of "400" and "m".
    EXPECT_FLOAT_EQ(l.Size.Width, 200 + 5 + 15 + 10);
    EXPECT_FLOAT_EQ(l.Size.Height, 30);
    EXPECT_NE(l.Shapes.Find_Text("400m"), nullptr);
    EXPECT_PX(l.Shapes.Find_Text("400m")->X, 25 + 200 - 15);
    // A ruler: base line box and five ticks in the font colour.
    EXPECT_EQ(l.Shapes.All<Line_Shape>().size(), 5u);
    EXPECT_EQ(l.Shapes.All<Line_Shape>()[4]->Points[0].X, 225);
    EXPECT_EQ(l.Shapes.All<Box_Shape>()[1]->Fill.Line.Main.Color, RGB_Value(200, 0, 0));

    Draw_Scale_Bar(d.Pass(), d.measure);
    EXPECT_TRUE(d.record.Scale_Bar_Chosen);
    EXPECT_FLOAT_EQ(d.record.Scale_Bar_Length, 400);
    EXPECT_EQ(d.record.Scale_Bar_Divisions, 4);
    EXPECT_FLOAT_EQ(d.record.ScaleBar_Drawn_Size.Width, 230);

    // Blocks: four boxes, alternately in the font colour and white.
    s.Bar_Style = 1;
    l = *Layout_Scale_Bar(d.Pass(), d.measure);
    const auto boxes = l.Shapes.All<Box_Shape>();
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[1]->Fill.Line.Main.Color, RGB_Value(200, 0, 0));
    EXPECT_EQ(boxes[2]->Fill.Line.Main.Color, RGB_Value(255, 255, 255));
    EXPECT_EQ(boxes[4]->X2, 225);

    // Printing: the bar grows with the print zoom, the recorded size stays.
    d.ctx.Print_Flag = -1;
    d.ctx.Map_View.Print_Zoom = 4;
    d.ctx.Map_View.Device_Rect = {0, 0, 1600, 1200};
    EXPECT_PX(Layout_Scale_Bar(d.Pass(), d.measure)->Bar_Pixels, 800);
    Draw_Scale_Bar(d.Pass(), d.measure);
    EXPECT_FLOAT_EQ(d.record.ScaleBar_Drawn_Size.Width, 230);
}

TEST(ScaleBar, NotDrawnWithoutAScale) {
    Test_Drawing d;
    d.map.Current_Map_Info.Coordinate.System = System_None;
    d.map.Current_Map_Info.Scale_Value = 1;
    ScaleBar_Setting& s = d.Style().Scale_Bar;
    EXPECT_TRUE(Layout_Scale_Bar(d.Pass(), d.measure));
    d.map.Map_Precision.Distance_Precision = 2;
    EXPECT_FALSE(Layout_Scale_Bar(d.Pass(), d.measure));
    d.map.Map_Precision.Distance_Precision = 0;
    d.map.Current_Map_Info.Scale_Value = 0;  // a map without a scale value
    EXPECT_FALSE(Layout_Scale_Bar(d.Pass(), d.measure));
    d.map.Current_Map_Info.Scale_Value = 1;
    d.ctx.Map_View.View_Rect.X2 = d.ctx.Map_View.View_Rect.X1;  // a visible width of 0
    EXPECT_FALSE(Layout_Scale_Bar(d.Pass(), d.measure));
    s.Auto = 0;
    s.Distance = 0;  // a manual length of 0 hides the bar
    EXPECT_FALSE(Layout_Scale_Bar(d.Pass(), d.measure));
    s.Distance = 50;
    s.Divisions = 0;  // divisions that cannot divide: one block
    EXPECT_TRUE(Layout_Scale_Bar(d.Pass(), d.measure));
    d.ctx.View_3D.On = -1;
    EXPECT_FALSE(Layout_Scale_Bar(d.Pass(), d.measure));
    d.ctx.View_3D.On = 0;
    d.Style().Scale_Bar.Visible = 0;
    Draw_Scale_Bar(d.Pass(), d.measure);
    EXPECT_FLOAT_EQ(d.record.ScaleBar_Drawn_Size.Width, 0);
}

// The bar's two ends, carried back to latitude/longitude by PROJ, lie its
// length apart on the sphere (geod), on both projections and at every
// latitude; on the Mercator map a bar far north is longer on the screen.
TEST(ScaleBar, GroundLengthAgreesWithGeod) {
    for (Map_Projection projection : {Map_Projection::Mercator, Map_Projection::Sanson}) {
        double pixels_at_30 = 0;
        for (double lat : {30.0, 60.0}) {
            Test_Drawing d;
            Make_LatLong_Map(d.map, projection);
            Set_LatLong_View(d, 130, lat + 5, 144, lat - 5, 0.5f, 120, 70, 160, 20);
            ScaleBar_Setting& s = d.Style().Scale_Bar;
            const Point_Data at = To_Map(d.map, 134, lat);
            s.X = at.X;
            s.Y = at.Y;
            const Scale_Bar_Layout l = *Layout_Scale_Bar(d.Pass(), d.measure);
            const auto ends = Proj_Inverse(projection, {at, {float(at.X + l.Ground_Length), at.Y}});
            ASSERT_EQ(ends.size(), 2u);
            ASSERT_EQ(ends[0].size(), 2u);
            EXPECT_NEAR(ends[0][1], lat, 1e-4);
            EXPECT_NEAR(ends[1][1], lat, 1e-4);  // along the parallel
            const double metres = Geod_Distance(ends[0][0], ends[0][1], ends[1][0], ends[1][1]);
            EXPECT_NEAR(metres, l.Length * 1000, l.Length * 1000 * 2e-4) << Stored_Number(projection) << " " << lat;
            // Set off the map below its visible part, the bar measures at the
            // view's centre, with the same ground length.
            const Point_Data below = To_Map(d.map, 134, lat - 12);
            s.X = below.X;
            s.Y = below.Y;
            const Scale_Bar_Layout off = *Layout_Scale_Bar(d.Pass(), d.measure);
            const Rect_Data& v = d.ctx.Map_View.Visible_Rect;
            const Point_Data centre{(v.X1 + v.X2) / 2, (v.Y1 + v.Y2) / 2};
            const auto centre_ends =
                Proj_Inverse(projection, {centre, {float(centre.X + off.Ground_Length), centre.Y}});
            ASSERT_EQ(centre_ends.size(), 2u);
            EXPECT_NEAR(centre_ends[0][1], lat, 0.5);
            EXPECT_NEAR(Geod_Distance(centre_ends[0][0], centre_ends[0][1], centre_ends[1][0], centre_ends[1][1]),
                        off.Length * 1000, off.Length * 1000 * 2e-4)
                << Stored_Number(projection) << " " << lat;
            s.X = at.X;
            s.Y = at.Y;
            if (lat == 30) {
                pixels_at_30 = l.Bar_Pixels / l.Length;
            } else if (projection == Map_Projection::Mercator) {
                EXPECT_NEAR(l.Bar_Pixels / l.Length / pixels_at_30,
                            std::cos(30 * M_PI / 180) / std::cos(60 * M_PI / 180), 1e-3);
            }
        }
    }
}

// The bar reads true where it is measured: at its own place when it lies on
// the visible part of the map, otherwise at the view's centre.  Its ground
// length, carried back to longitude and latitude by PROJ, is its length on
// the earth (geod on the WGS 84 ellipsoid) within 1 %: on the world sample
// with the bar at its first place below the map (once fitted, once zoomed
// out), zoomed to Japan with the bar held in the window, and on a Mercator
// map with the bar below the map and on it far north.
TEST(ScaleBar, LengthAgreesWithGeodWhereTheBarIsMeasured) {
    struct Case {
        const char* name;
        bool world;                       // the world sample, else a Mercator map of East Asia
        double zoom;                      // the view: the extent times this around its centre...
        double west, north, east, south;  // ...or these corners when zoom is 0
        int16_t acc_base;                 // -1 the bar is held in the window
        double bar_lon, bar_lat;          // the bar's place, when not its first place (bar_lat 0)
        bool on_map;                      // the bar lies on the visible map
    } cases[] = {
        {"world", true, 1, 0, 0, 0, 0, 0, 0, 0, false},
        {"world zoomed out", true, 2, 0, 0, 0, 0, 0, 0, 0, false},
        {"Japan", true, 0, 125, 47, 150, 24, -1, 0, 0, true},
        {"Mercator", false, 1.2, 0, 0, 0, 0, 0, 0, 0, false},
        {"Mercator, bar far north", false, 1, 0, 0, 0, 0, 0, 130, 62, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Test_Drawing d(800, 500);
        if (c.world) {
            std::string path = std::string(ZV_SOURCE_DIR) + "/samples/world.mpf";
            MapFile_Folders folders;
            Map_Message_List messages;
            ASSERT_TRUE(Read_MapFile(path, 0, d.map, folders, messages, Context_Styles(d.ctx)));
        } else {
            Make_LatLong_Map(d.map, Map_Projection::Mercator);
            const Point_Data nw = To_Map(d.map, 100, 70), se = To_Map(d.map, 175, -10);
            d.map.Current_Map_Info.Extent = {nw.X, nw.Y, se.X, se.Y};
        }
        const Map_Info& info = d.map.Current_Map_Info;
        const Map_Projection projection = info.Coordinate.Projection;
        const double lon_0 = info.Coordinate.Center.X;
        Screen_View& v = d.ctx.Map_View;
        v.Map_Extent = info.Extent;
        const Rect_Data& e = v.Map_Extent;
        if (c.zoom > 0) {
            const float cx = (e.X1 + e.X2) / 2, cy = (e.Y1 + e.Y2) / 2, z = float(c.zoom);
            v.View_Rect = {cx - (cx - e.X1) * z, cy - (cy - e.Y1) * z, cx + (e.X2 - cx) * z, cy + (e.Y2 - cy) * z};
        } else {
            const Point_Data a = To_Map(d.map, c.west, c.north), b = To_Map(d.map, c.east, c.south);
            v.View_Rect = {a.X, a.Y, b.X, b.Y};
        }
        ASSERT_TRUE(Fit_Map_to_Screen(800, 500, v));
        v.Device_Rect = {0, 0, 800, 500};
        Accessory_Setting& style = d.Style();
        style.Acc_Base = c.acc_base;
        std::vector<Point_Data> legends;
        Init_Accessory_Position(d.ctx, style, legends, 800, 500);
        if (c.bar_lat != 0) {
            const Point_Data at = To_Map(d.map, c.bar_lon, c.bar_lat);
            style.Scale_Bar.X = at.X;
            style.Scale_Bar.Y = at.Y;
        }
        const Scale_Bar_Layout l = *Layout_Scale_Bar(d.Pass(), d.measure);
        EXPECT_TRUE(l.In_View);

        const Rect_Data& r = v.Visible_Rect;
        const Point_Data at = l.Map_Position;
        auto within = [](float p, float a, float b) { return std::min(a, b) <= p && p <= std::max(a, b); };
        const bool on_map = within(at.X, r.X1, r.X2) && within(at.Y, r.Y1, r.Y2) && within(at.X, e.X1, e.X2) &&
                            within(at.Y, e.Y1, e.Y2);
        ASSERT_EQ(on_map, c.on_map);
        const Point_Data ref = on_map ? at : Point_Data{(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2};
        const auto ends = Proj_Inverse(projection, {ref, {float(ref.X + l.Ground_Length), ref.Y}}, lon_0);
        ASSERT_EQ(ends.size(), 2u);
        ASSERT_EQ(ends[0].size(), 2u);
        ASSERT_EQ(ends[1].size(), 2u);
        const double metres = Geod_Distance(ends[0][0], ends[0][1], ends[1][0], ends[1][1], "+ellps=WGS84");
        EXPECT_NEAR(metres, l.Length * 1000, l.Length * 1000 * 0.01)
            << "latitude " << ends[0][1] << ", " << ends[1][0] - ends[0][0] << " degrees of longitude";
    }
}
