// The scale bar: the automatic lengths, the bar's pixels and box, the
// recorded size, and its ground length against geod on latitude/longitude maps.
#include <cmath>

#include "accessories/scale_bar.h"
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

TEST(ScaleBar, ChosenFromTheVisibleWidthAndWrittenBack) {
    Test_Drawing d;
    d.map.Current_Map_Info.Coordinate.System = -1;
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
    d.map.Current_Map_Info.Coordinate.System = -1;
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
    for (int32_t projection : {2, 0}) {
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
            EXPECT_NEAR(metres, l.Length * 1000, l.Length * 1000 * 2e-4) << projection << " " << lat;
            // Set off the map below its visible part, the bar measures at the
            // visible map's lowest latitude, with the same ground length.
            const Point_Data below = To_Map(d.map, 134, lat - 12);
            s.X = below.X;
            s.Y = below.Y;
            const Scale_Bar_Layout off = *Layout_Scale_Bar(d.Pass(), d.measure);
            const Point_Data edge = To_Map(d.map, 134, lat - 5);
            const auto edge_ends = Proj_Inverse(projection, {edge, {float(edge.X + off.Ground_Length), edge.Y}});
            ASSERT_EQ(edge_ends.size(), 2u);
            EXPECT_NEAR(Geod_Distance(edge_ends[0][0], edge_ends[0][1], edge_ends[1][0], edge_ends[1][1]),
                        off.Length * 1000, off.Length * 1000 * 2e-4)
                << projection << " " << lat;
            s.X = at.X;
            s.Y = at.Y;
            if (lat == 30) {
                pixels_at_30 = l.Bar_Pixels / l.Length;
            } else if (projection == 2) {
                EXPECT_NEAR(l.Bar_Pixels / l.Length / pixels_at_30,
                            std::cos(30 * M_PI / 180) / std::cos(60 * M_PI / 180), 1e-3);
            }
        }
    }
}
