// The whole-map geometry commands: datum and plane conversions against
// PROJ, shift and rotation with their inverses, thinning, and the join
// transform of two maps.
#include <gtest/gtest.h>

#include <cmath>

#include "common/binary_io.h"
#include "editor/map_transform.h"
#include "mapdata/map_buffer.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_file.h"
#include "mapdata/map_rect.h"
#include "mapdata/projection.h"
#include "mapdata/tests/coords_tool.h"
#include "mapdata/tests/map_fixtures.h"

using coords_test::Num;
using coords_test::Run_Tool;

namespace {

// Works from the parts to the whole: line rectangles, object rectangles, then the map extent. Call
// it after the last change of geometry, or the rectangles describe the old shape.
void Finish(Map_Data& m) {
    for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l) Set_Line_Rect(m, l);
    Set_All_Object_Rect(m);
    Get_Map_Rect(m, m.Current_Map_Info.Extent);
}

// A latitude/longitude map of the datum and projection whose lines are the
// rows of a 20 x 20 grid over 122..154 E, 20..46 N; one point object per
// row at its first vertex.  `ll` receives the grid (X longitude, Y latitude).
Map_Data Grid_Map(Geodetic_Datum datum, Map_Projection projection, std::vector<Point_Data>& ll) {
    Map_Data m = Empty_Map();
    Map_Info& h = m.Current_Map_Info;
    // The centre is the middle of the grid: (122 + 154) / 2 = 138 and (20 + 46) / 2 = 33. The
    // header must be filled before the loop, because IdoKedo_to_Zahyo projects each point with it.
    h.Coordinate = {System_LatLong, datum, 0, projection, {138, 33}};
    h.Scale_Value = 1;
    h.Scale_Unit = "km";
    Add_LineKind(m, "線", Test_Pattern(0), -1);
    Add_ObjectKind(m, "点", Shape_Point, -1);
    for (int i = 0; i < 20; ++i) {
        std::vector<Point_Data> pts;
        for (int j = 0; j < 20; ++j) {
            const Point_Data p{float(122 + 32.0 * j / 19), float(20 + 26.0 * i / 19)};
            // The point of row i and column j lands at index 20 * i + j, 400 in all. Vertices_LL
            // walks lines and points in the same order, so the tests can compare the two lists
            // index by index. The stored value is already rounded to float, just as the map
            // receives it.
            ll.push_back(p);
            Point_Data q;
            IdoKedo_to_Zahyo(q.X, q.Y, p.X, p.Y, h);
            pts.push_back(q);
        }
        Add_Test_Line(m, pts);
        const int32_t o = Add_Test_Object(m, 0, "p" + std::to_string(i), {}, -1, -1, Shape_Point);
        m.Object_Data[size_t(o)].Center[0] = {pts[0].X, pts[0].Y, -1, -1};
    }
    Finish(m);
    return m;
}

// Every vertex of the map read back as longitude, latitude.
std::vector<Point_Data> Vertices_LL(const Map_Data& m) {
    // Reads each vertex back through the map's own present header. The result is therefore
    // comparable before and after a command that changes the projection or its centre, where raw
    // map coordinates would not be.
    std::vector<Point_Data> out;
    for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l)
        for (const Point_Data& p : m.Line_Data[size_t(l)].Points) {
            float lon = 0, lat = 0;
            Zahyo_to_IdoKedo(lon, lat, p.X, p.Y, m.Current_Map_Info);
            out.push_back({lon, lat});
        }
    return out;
}

// The ellipsoid and the three-parameter shift are written out, which fixes the transformation;
// given only EPSG codes, PROJ may choose another one between the two datums. Nine decimals of a
// degree keep the printed rounding far below the test tolerance.
const char* const Tokyo_to_JGD_Command =
    "cs2cs -f %.9f +proj=longlat +a=6377397.155 +rf=299.152813 +towgs84=-146.414,507.337,680.507 +no_defs "
    "+to +proj=longlat +ellps=GRS80 +towgs84=0,0,0 +no_defs";

}  // namespace

// Converts the same 400 points with Convert_Map_Datum and with cs2cs and compares them in degrees.
// The tolerance of 3e-5 degrees is about 3 m of latitude, and only about two float steps at
// longitudes above 128, where neighbouring floats lie 1.5e-5 apart.
TEST(ConvertMapDatum, TokyoToJgdAndBackAgainstCs2cs) {
    std::vector<Point_Data> ll;
    Map_Data m = Grid_Map(Datum_Tokyo, Map_Projection::Mercator, ll);
    std::vector<std::string> input;
    for (const Point_Data& p : ll) input.push_back(Num(p.X) + " " + Num(p.Y) + " 0");
    const auto expected = Run_Tool(Tokyo_to_JGD_Command, input);
    // The loop below indexes expected by the positions of ll, so a missing or failing tool has to
    // stop the test here.
    ASSERT_EQ(expected.size(), ll.size());

    std::string message;
    ASSERT_TRUE(Convert_Map_Datum(m, Convert_Tokyo_to_JGD, message)) << message;
    const Map_Info& h = m.Current_Map_Info;
    EXPECT_EQ(h.Coordinate.Datum, Datum_JGD2000);
    EXPECT_EQ(h.Coordinate.Projection, Map_Projection::Sanson);  // Sanson after any conversion
    EXPECT_EQ(h.Scale_Value, 1);
    EXPECT_EQ(h.Scale_Unit, "km");
    const std::vector<Point_Data> jgd = Vertices_LL(m);
    ASSERT_EQ(jgd.size(), ll.size());
    double worst = 0;
    // The limits start inside out, so the first point replaces all four. They gather the extent in
    // degrees from the converted vertices, independently of the extent stored in the map, to check
    // the new projection centre.
    float w = 180, e = -180, s = 90, n = -90;
    for (size_t i = 0; i < ll.size(); ++i) {
        worst = std::max({worst, std::fabs(double(jgd[i].X) - expected[i][0]), std::fabs(double(jgd[i].Y) - expected[i][1])});
        w = std::min(w, jgd[i].X), e = std::max(e, jgd[i].X), s = std::min(s, jgd[i].Y), n = std::max(n, jgd[i].Y);
    }
    EXPECT_LT(worst, 3e-5);
    // Centred on the new extent.
    EXPECT_NEAR(h.Coordinate.Center.X, (w + e) / 2, 1e-4);
    EXPECT_NEAR(h.Coordinate.Center.Y, (s + n) / 2, 1e-4);
    // The representative points moved with the lines.
    EXPECT_EQ(m.Object_Data[0].Center[0].X, m.Line_Data[0].Points[0].X);
    EXPECT_EQ(m.Object_Data[0].Center[0].Y, m.Line_Data[0].Points[0].Y);

    // The way back starts from the Sanson map with its new centre, not from the Mercator map first
    // built. Map coordinates therefore need not return to their old values, and the comparison is
    // again made in degrees.
    ASSERT_TRUE(Convert_Map_Datum(m, Convert_JGD_to_Tokyo, message)) << message;
    EXPECT_EQ(m.Current_Map_Info.Coordinate.Datum, Datum_Tokyo);
    const std::vector<Point_Data> back = Vertices_LL(m);
    worst = 0;
    for (size_t i = 0; i < ll.size(); ++i)
        worst = std::max({worst, double(std::fabs(back[i].X - ll[i].X)), double(std::fabs(back[i].Y - ll[i].Y))});
    EXPECT_LT(worst, 3e-5);
}

// Covers both datums and all 19 zones with 25 points each, within about 150 km of the zone origin.
// The datum stays the same on both sides, so only the inverse plane projection is under test.
TEST(ConvertMapDatum, PlaneRectangularToLatLongAgainstCs2cs) {
    for (Geodetic_Datum datum : {Datum_Tokyo, Datum_JGD2000}) {
        for (int16_t zone = 1; zone <= 19; ++zone) {
            Map_Data m = Empty_Map();
            Map_Info& h = m.Current_Map_Info;
            h.Coordinate = {System_Plane, datum, zone, Map_Projection::Sanson, {0, 0}};
            h.Scale_Value = 1000;
            h.Scale_Unit = "km";
            std::vector<std::string> input;
            for (int i = 0; i < 5; ++i) {
                std::vector<Point_Data> pts;
                for (int j = 0; j < 5; ++j) {
                    const double east = -150000 + 75000.0 * j, north = -150000 + 75000.0 * i + 313;
                    pts.push_back({float(east), float(-north)});  // Y is the negated northing
                    // Northing goes first and easting second, the axis order of these EPSG plane
                    // systems. Both values pass through float as the map's points do, so rounding
                    // of the input does not count as a conversion error.
                    input.push_back(Num(double(float(-float(-north)))) + " " + Num(double(float(east))) + " 0");
                }
                Add_Test_Line(m, pts);
            }
            Finish(m);
            // The zones have consecutive EPSG codes, so the code is a base plus the zone: zone 9
            // gives 2442 + 9 = 2451 for JGD2000 and 30160 + 9 = 30169 for Tokyo.
            const std::string cmd =
                "cs2cs -f %.9f EPSG:" + std::to_string((datum == Datum_JGD2000 ? 2442 : 30160) + zone) +
                " EPSG:" + (datum == Datum_JGD2000 ? "4612" : "4301");
            const auto expected = Run_Tool(cmd, input);
            std::string message;
            ASSERT_TRUE(Convert_Map_Datum(m, Convert_Plane_to_IdoKedo, message)) << message;
            EXPECT_EQ(m.Current_Map_Info.Coordinate.System, System_LatLong);
            EXPECT_EQ(m.Current_Map_Info.Coordinate.Datum, datum);
            EXPECT_EQ(m.Current_Map_Info.Scale_Unit, "km");
            const std::vector<Point_Data> got = Vertices_LL(m);
            ASSERT_EQ(got.size(), expected.size());
            double worst = 0;
            for (size_t i = 0; i < got.size(); ++i) {
                // A row in which the tool printed fewer than two numbers would be read out of
                // bounds in the next statement.
                ASSERT_GE(expected[i].size(), 2u);
                // The EPSG geographic systems answer with latitude first, so column 0 belongs to
                // Y. The +proj=longlat command of the datum test gives longitude first.
                worst = std::max({worst, std::fabs(double(got[i].Y) - expected[i][0]), std::fabs(double(got[i].X) - expected[i][1])});
            }
            EXPECT_LT(worst, 3e-5) << "zone " << zone << " datum " << Stored_Number(datum);
        }
    }
}

// A refused conversion must leave nothing half done. One NaN among 400 vertices is enough to
// refuse the map, and comparing the bytes of the whole map also catches a header changed before
// the failure was found.
TEST(ConvertMapDatum, UnconvertibleMapsStayAsTheyWere) {
    std::vector<Point_Data> ll;
    Map_Data m = Grid_Map(Datum_Tokyo, Map_Projection::Sanson, ll);
    m.Line_Data[3].Points[5].Y = NAN;
    const std::string before = Map_Bytes(m);
    std::string message;
    EXPECT_FALSE(Convert_Map_Datum(m, Convert_Tokyo_to_JGD, message));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(Map_Bytes(m), before);

    Map_Data empty = Empty_Map();
    // The header is a convertible one, so the refusal comes from the map having neither lines nor
    // objects.
    empty.Current_Map_Info.Coordinate = {System_LatLong, Datum_Tokyo, 0, Map_Projection::Sanson, {135, 35}};
    const std::string empty_before = Map_Bytes(empty);
    EXPECT_FALSE(Convert_Map_Datum(empty, Convert_Tokyo_to_JGD, message));
    EXPECT_EQ(Map_Bytes(empty), empty_before);

    // A map with objects but no lines converts its representative points.
    Map_Data points = Empty_Map();
    points.Current_Map_Info.Coordinate = {System_LatLong, Datum_Tokyo, 0, Map_Projection::Sanson, {135, 35}};
    Add_ObjectKind(points, "点", Shape_Point, -1);
    Add_Test_Object(points, 0, "a", {}, -1, -1, Shape_Point);
    EXPECT_TRUE(Convert_Map_Datum(points, Convert_Tokyo_to_JGD, message));
}

TEST(ShiftRotate, InverseReturnsTheMap) {
    std::vector<Point_Data> ll;
    const Map_Data start = Grid_Map(Datum_JGD2000, Map_Projection::Sanson, ll);
    const Rect_Data& e = start.Current_Map_Info.Extent;
    // The tolerance grows with the map: a millionth of its longer side. Float coordinates have
    // steps of about a ten-millionth of their value, which leaves room for the rounding of two
    // passes.
    const double tolerance = 1e-6 * std::max(e.X2 - e.X1, e.Y2 - e.Y1);
    // Compares line vertices only, in map coordinates and by position, so it presumes the command
    // kept the number and order of lines and points.
    auto expect_same = [&](const Map_Data& m, const char* what) {
        double worst = 0;
        for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l)
            for (size_t i = 0; i < m.Line_Data[size_t(l)].Points.size(); ++i) {
                const Point_Data& a = m.Line_Data[size_t(l)].Points[i];
                const Point_Data& b = start.Line_Data[size_t(l)].Points[i];
                worst = std::max({worst, std::fabs(double(a.X) - b.X), std::fabs(double(a.Y) - b.Y)});
            }
        EXPECT_LE(worst, tolerance) << what;
    };

    Map_Data m = start;
    // The latitude shift comes first, then the longitude shift: the central longitude goes from
    // 138 to 138 - 3.5 = 134.5, and each latitude rises by 1.25.
    Shift_Map_IdoKedo(m, 1.25, -3.5);
    EXPECT_NEAR(m.Current_Map_Info.Coordinate.Center.X, 134.5, 1e-5);
    // The longitude of each point less the central longitude is unchanged.
    const std::vector<Point_Data> moved = Vertices_LL(m);
    // A step of 37 samples 11 of the 400 points, each in a different column of the grid.
    for (size_t i = 0; i < moved.size(); i += 37) {
        EXPECT_NEAR(moved[i].X - m.Current_Map_Info.Coordinate.Center.X, ll[i].X - 138.0, 2e-4);
        EXPECT_NEAR(moved[i].Y, ll[i].Y + 1.25, 2e-4);
    }
    Shift_Map_IdoKedo(m, -1.25, 3.5);
    expect_same(m, "shift");

    m = start;
    const float cx = 100, cy = -2000;
    // Rotate_Map_North takes its angle from the header and sets it to 0 when done. The inverse
    // turn therefore needs -33 written into the header before the second call, with the same
    // turning point.
    m.Current_Map_Info.North_Angle = 33;
    Rotate_Map_North(m, cx, cy);
    EXPECT_EQ(m.Current_Map_Info.North_Angle, 0);
    m.Current_Map_Info.North_Angle = -33;
    Rotate_Map_North(m, cx, cy);
    expect_same(m, "rotation");
}

TEST(ShiftRotate, QuarterTurnAboutTheViewCentre) {
    Map_Data m = Empty_Map();
    Add_LineKind(m, "線", Test_Pattern(0), -1);
    Add_ObjectKind(m, "点", Shape_Point, -1);
    Add_Test_Line(m, {{10, 20}, {30, 25}, {-5, 7}});
    const int32_t o = Add_Test_Object(m, 0, "a", {}, -1, -1, Shape_Point);
    m.Object_Data[size_t(o)].Center[0] = {4, 9, -1, -1};
    m.Map_Compass.X = 50;
    m.Map_Compass.Y = 60;
    Finish(m);
    m.Current_Map_Info.North_Angle = 90;
    const float cx = 12, cy = 3;
    Rotate_Map_North(m, cx, cy);
    // A turn by 90 about (cx, cy) takes an offset (dx, dy) to (-dy, dx). The point (10, 20) has
    // the offset (-2, 17) from (12, 3) and lands on (12 - 17, 3 - 2) = (-5, 1).
    auto expect_turned = [&](Point_Data got, Point_Data was) {
        EXPECT_NEAR(got.X, cx - (was.Y - cy), 1e-4);
        EXPECT_NEAR(got.Y, cy + (was.X - cx), 1e-4);
    };
    expect_turned(m.Line_Data[0].Points[0], {10, 20});
    expect_turned(m.Line_Data[0].Points[2], {-5, 7});
    expect_turned({m.Object_Data[0].Center[0].X, m.Object_Data[0].Center[0].Y}, {4, 9});
    expect_turned({m.Map_Compass.X, m.Map_Compass.Y}, {50, 60});
    // The extent follows the turned map.
    const Rect_Data& e = m.Current_Map_Info.Extent;
    // The left edge comes from the largest old Y, 12 - (25 - 3) = -10, and the Y2 edge from the
    // largest old X, 3 + (30 - 12) = 21. The compass now lies at X = -45, so the extent does not
    // take it in.
    EXPECT_NEAR(e.X1, cx - (25 - cy), 1e-4);
    EXPECT_NEAR(e.Y2, cy + (30 - cx), 1e-4);
}

TEST(Thinning, WhatIsThinnedAndWhatStays) {
    Map_Data m = Empty_Map();
    Map_Info& h = m.Current_Map_Info;
    h.Coordinate.System = System_None;
    h.Scale_Value = 1;
    h.Scale_Unit = "m";
    Add_LineKind(m, "線", Test_Pattern(0), -1);
    Add_ObjectKind(m, "面", Shape_Polygon, -1);
    std::vector<Point_Data> dense;
    // Gives 101 points, 0.1 apart on a straight line, well under the limit of 0.5 used below.
    for (int i = 0; i <= 100; ++i) dense.push_back({float(i) * 0.1f, 0});
    const int32_t l_dense = Add_Test_Line(m, dense);
    const int32_t l_three = Add_Test_Line(m, {{0, 1}, {0.01f, 1}, {0.02f, 1}});
    const int32_t l_eight = Add_Test_Line(m, {{0, 5}, {0.01f, 5}, {0.02f, 5}, {0.03f, 5.01f}, {0.02f, 5.02f},
                                              {0.01f, 5.02f}, {0, 5.01f}, {0, 5}});
    // A closed line of five points, the last repeating the first, which encloses 0.1 x 0.1 = 0.01.
    auto square = [&](float x) {
        return Add_Test_Line(m, {{x, 10}, {x + 0.1f, 10}, {x + 0.1f, 10.1f}, {x, 10.1f}, {x, 10}});
    };
    const int32_t l_only = square(0);    // the only element of an object
    const int32_t l_shared = square(1);  // used by an object of two elements
    square(2);                           // used by nobody
    const int32_t l_other = Add_Test_Line(m, dense);
    Add_Test_Object(m, 0, "単独", {l_only});
    Add_Test_Object(m, 0, "二つ", {l_shared, l_dense});
    Count_Line_Use(m);
    Finish(m);
    // The last line has the same points as the dense one, so being no edit target is the only
    // reason it can stay unthinned.
    for (int32_t l = 0; l < h.Line_Num; ++l) m.Line_Data[size_t(l)].Edit_Target = l != l_other;
    ASSERT_TRUE(Check_Thinning_Possible(m));

    const std::vector<int32_t> targets = Edit_Target_Lines(m);
    EXPECT_EQ(targets.size(), size_t(h.Line_Num - 1));
    // Points only: lines of 3 points and closed lines of 8 keep theirs.
    const Thinning_Result p = Thin_Map_Lines(m, targets, 0.5, 0, nullptr);
    // A loop limit of 0 switches loop removal off, so all seven lines are still there.
    EXPECT_EQ(p.Lines_After, 7);
    EXPECT_LT(m.Line_Data[size_t(l_dense)].Point_Num, 101);
    EXPECT_EQ(m.Line_Data[size_t(l_three)].Point_Num, 3);
    EXPECT_EQ(m.Line_Data[size_t(l_eight)].Point_Num, 8);
    EXPECT_EQ(m.Line_Data[size_t(l_other)].Point_Num, 101);  // no edit target
    // The 15 are the three squares of five points each; the sum is the 228 of the report below.
    EXPECT_EQ(p.Points_Before, 101 + 3 + 8 + 15 + 101);
    EXPECT_EQ(p.Points_After, Get_Total_LinePoints(m));
    EXPECT_EQ(Thinning_Report("ポイント間引き", p, false),
              "ポイント間引きが完了しました。\r\n\r\nポイント数は228から" + std::to_string(p.Points_After) +
                  "になりました。");

    // Loops only: the small closed lines go unless one is an object's only
    // element; the eight-point loop used by nobody goes too.
    Progress_Recorder progress;
    // A point limit of 0 leaves the points alone. The earlier target list can be used again only
    // because the first pass deleted no line; this pass deletes lines and moves later ones down,
    // so the indices are stale after it.
    const Thinning_Result r = Thin_Map_Lines(m, targets, 0, 0.05, &progress);
    EXPECT_EQ(r.Lines_Before, 7);
    EXPECT_EQ(r.Lines_After, 4);
    EXPECT_EQ(r.Points_Before, p.Points_After);
    EXPECT_EQ(m.Line_Data[2].Point_Num, 5);    // the only element, moved down
    EXPECT_EQ(m.Line_Data[3].Point_Num, 101);  // the line that is no edit target
    // The object whose only element is a small loop keeps it. The other one loses its square but
    // still has the dense line, so both end with one element.
    EXPECT_EQ(m.Object_Data[0].Element_Num, 1);
    EXPECT_EQ(m.Object_Data[1].Element_Num, 1);
    EXPECT_EQ(Thinning_Report("ループ間引き", r, true),
              "ループ間引きが完了しました。\r\n\r\nポイント数は" + std::to_string(r.Points_Before) + "から" +
                  std::to_string(r.Points_After) + "になりました。\r\nライン数は7から4になりました。");
    EXPECT_EQ(progress.calls.front(), "show");
    EXPECT_EQ(progress.calls.back(), "hide");
    EXPECT_MAP_VALID(m);

    // Each copy breaks one condition of a map that passed the check above: here the scale is
    // missing, and in the next one the distance precision is 2.
    Map_Data no_scale = m;
    no_scale.Current_Map_Info.Scale_Value = 0;
    EXPECT_FALSE(Check_Thinning_Possible(no_scale));
    Map_Data low = m;
    low.Map_Precision.Distance_Precision = 2;
    EXPECT_FALSE(Check_Thinning_Possible(low));
}

// The transform carries points of the second map (a2, b2) onto those of the first (a, b). The last
// case is a vertical pair, whose X difference is 0, so an angle taken from a plain quotient dy /
// dx would divide by zero.
TEST(MapJoin, TwoPairsLandOnTheirPoints) {
    struct Case {
        Point_Data a, b, a2, b2;
    } cases[] = {
        {{0, 0}, {10, 0}, {100, 100}, {110, 100}},    // a shift
        {{0, 0}, {10, 0}, {110, 100}, {100, 100}},    // a half turn
        {{5, 7}, {-3, 12}, {1000, -20}, {1400, 380}}, // turn and scale
        {{1, 2}, {1, 9}, {-4, -4}, {-4, -11}},
    };
    for (const Case& c : cases) {
        Zahyo_Transform t;
        ASSERT_TRUE(Map_Join_Transform(c.a, c.b, c.a2, c.b2, t));
        // Transform_Zahyo changes its arguments in place, so the points are copied out of the
        // constant case first.
        Point_Data a2 = c.a2, b2 = c.b2;
        Transform_Zahyo(a2.X, a2.Y, t);
        Transform_Zahyo(b2.X, b2.Y, t);
        EXPECT_NEAR(a2.X, c.a.X, 1e-4);
        EXPECT_NEAR(a2.Y, c.a.Y, 1e-4);
        EXPECT_NEAR(b2.X, c.b.X, 1e-4);
        EXPECT_NEAR(b2.Y, c.b.Y, 1e-4);
    }
    Zahyo_Transform t;
    // Two equal points in either map define neither a direction nor a length, so no turn or scale
    // can be found and the join is refused.
    EXPECT_FALSE(Map_Join_Transform({1, 1}, {1, 1}, {0, 0}, {3, 3}, t));
    EXPECT_FALSE(Map_Join_Transform({1, 1}, {2, 2}, {3, 3}, {3, 3}, t));
}

TEST(MapJoin, OnePairIsAShiftWithTheHeadersScaleAndTurn) {
    Zahyo_Transform t;
    // Equal scales and equal angles leave a pure shift of (10 + 5, 20 - 4) = (15, 16), which the
    // origin shows directly. The results are compared exactly, so the unused turn and scale may
    // add no rounding.
    ASSERT_TRUE(Map_Join_Transform_One({10, 20}, {-5, 4}, 1000, 1000, 12, 12, t));
    Point_Data p{-5, 4}, q{0, 0};
    Transform_Zahyo(p.X, p.Y, t);
    Transform_Zahyo(q.X, q.Y, t);
    EXPECT_EQ(p.X, 10);
    EXPECT_EQ(p.Y, 20);
    EXPECT_EQ(q.X, 15);
    EXPECT_EQ(q.Y, 16);
    // Scales 2 and 1 enlarge by 2 / 1, and angles 90 and 0 make a quarter turn, so (1, 0) goes to
    // (0, 2).
    ASSERT_TRUE(Map_Join_Transform_One({0, 0}, {0, 0}, 2, 1, 90, 0, t));
    Point_Data r{1, 0};
    Transform_Zahyo(r.X, r.Y, t);
    EXPECT_NEAR(r.X, 0, 1e-5);
    EXPECT_NEAR(r.Y, 2, 1e-5);
    // The second map's scale is the divisor of that ratio, so 0 is refused.
    EXPECT_FALSE(Map_Join_Transform_One({0, 0}, {0, 0}, 1, 0, 0, 0, t));
}
