// Measuring against PROJ, the view arithmetic of the mouse tools, the
// navigator, the 3-D values, the numeric text check and positions from data.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

#include "attrdata/accessors.h"
#include "common/numbers.h"
#include "draw/view_transform.h"
#include "mapdata/projection.h"
#include "output/navigator.h"
#include "output/tests/output_fixture.h"
#include "output/view_tools.h"
#include "output/view_values.h"
#include "tests/support/outside_tool.h"

namespace {

using namespace output_test;

// Checks the output code's measuring, view, navigator, number and position functions against
// outside programs, closed formulas and hand-worked values. The Measure tests on latitude and
// longitude start from LatLong_Map, a kilometre map centred on 135 E, and use Map_Point to turn
// degrees into that map's own coordinates. Where PROJ is the judge, the map points are converted
// back to degrees before printing, so both sides measure the same rounded positions. The later
// tests change a view or box step by step, so the order of calls inside them matters. Each test
// builds its own maps, views or data.
Map_Data LatLong_Map(Map_Projection projection) {
    Map_Data m;
    m.Current_Map_Info.Coordinate = {System_LatLong, Datum_JGD2000, 0, projection, {135, 0}};
    m.Current_Map_Info.Scale_Unit = "km";
    m.Current_Map_Info.Scale_Value = 1;
    return m;
}

// Longitude comes before latitude, as in the pts and ll tables.
Point_Data Map_Point(const Map_Data& m, float lon, float lat) {
    Point_Data p;
    IdoKedo_to_Zahyo(p.X, p.Y, lon, lat, m.Current_Map_Info);
    return p;
}

TEST(Measure, LatLongSegmentsAgainstGeod) {
    if (!Have("geod")) ZV_SKIP_WITHOUT_TOOL("geod (proj-bin) is not installed");
    const Map_Data m = LatLong_Map(Map_Projection::Equirectangular);
    const float pts[][2] = {{135, 35}, {136.5f, 35.2f}, {139.7f, 35.7f}, {141.3f, 43.1f}, {130.4f, 33.6f}};
    std::vector<Point_Data> route;
    std::string input;
    for (size_t i = 0; i < std::size(pts); ++i) {
        route.push_back(Map_Point(m, pts[i][0], pts[i][1]));
        // The first point has no predecessor, so five points give four input lines, and each line
        // belongs to the segment that ends at route[i].
        if (i == 0) continue;
        // The latitudes and longitudes as the map holds them.
        float lon0 = 0, lat0 = 0, lon1 = 0, lat1 = 0;
        Zahyo_to_IdoKedo(lon0, lat0, route[i - 1].X, route[i - 1].Y, m.Current_Map_Info);
        Zahyo_to_IdoKedo(lon1, lat1, route[i].X, route[i].Y, m.Current_Map_Info);
        std::ostringstream line;
        // The stream's default of six digits would round 139.7 E to a step of 0.001 degrees, an
        // error of up to some 50 m and far more than the tolerance below allows.
        line.precision(10);
        // geod reads latitude first, the reverse of the order used by the map functions.
        line << lat0 << " " << lon0 << " " << lat1 << " " << lon1 << "\n";
        input += line.str();
    }
    // es=0 makes the figure a sphere of 6370 km, and -I asks for the distance between two given
    // points. The input serves as printf's format string, so it must hold no percent sign or
    // backslash.
    const std::string out = Run_Command("printf '" + input + "' | geod +a=6370000 +es=0 -I -F %.6f");
    std::istringstream lines(out);
    std::string az1, az2;
    double metres = 0, total = 0;
    for (size_t i = 1; i < route.size(); ++i) {
        // The two azimuths are read as strings because geod prints them in degrees and minutes
        // with letters; only the third field is a plain number.
        ASSERT_TRUE(lines >> az1 >> az2 >> metres) << out;
        const double ours = Measure_Length(m.Current_Map_Info, {route[i - 1], route[i]});
        // The tolerance is relative: a 100 km segment may differ by 10 cm.
        EXPECT_NEAR(ours, metres / 1000, metres / 1000 * 1e-6) << "segment " << i;
        total += metres / 1000;
    }
    // The whole route in one call must equal the sum of its segments, so the path is not closed
    // back to its start.
    EXPECT_NEAR(Measure_Length(m.Current_Map_Info, route), total, total * 1e-6);
    EXPECT_EQ(Measure_Length_Text(m.Current_Map_Info, {route[0], route[0]}), "距離測定：0km");
}

TEST(Measure, PlaneLengthAndSquare) {
    Map_Data m;
    m.Current_Map_Info.Coordinate.System = System_None;
    // With this scale 1000 map units count as 1 km, so the square below has sides of 1 km.
    m.Current_Map_Info.Scale_Value = 1000;
    m.Current_Map_Info.Scale_Unit = "km";
    const std::vector<Point_Data> square{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    // Four corners give 3 km because the length has only three legs, while the area of the same
    // points is closed by the fourth side.
    EXPECT_EQ(Measure_Length_Text(m.Current_Map_Info, square), "距離測定：3km");
    EXPECT_EQ(Measure_Area_Text(m, square), "面積測定：1km^2");
    // Large and small areas in fixed notation, seven significant digits.
    struct Case {
        float side;
        // For example, 3249.585 km squared is about 10,559,802.7, which seven digits turn into
        // 10,559,800; 0.0355 km squared is 0.00126025, printed without an exponent.
        const char* text;
    } cases[] = {{3249585.f, "面積測定：10,559,800km^2"}, {35.5f, "面積測定：0.00126025km^2"},
                 {1234.5f, "面積測定：1.52399km^2"}};
    for (const Case& c : cases) {
        const std::vector<Point_Data> s{{0, 0}, {c.side, 0}, {c.side, c.side}, {0, c.side}};
        EXPECT_EQ(Measure_Area_Text(m, s), c.text) << c.side;
    }
    EXPECT_EQ(Measure_Area(m, {{0, 0}, {1000, 0}}), 0);  // fewer than three points
    // Points clicked so that the outline crosses itself: the two triangles
    // it encloses, not their difference.
    EXPECT_EQ(Measure_Area_Text(m, {{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}}), "面積測定：0.5km^2");
    // The outline crosses itself at (1000, 400). The triangle on the right is 1.2 km^2 and the one
    // on the left 0.3, so the sum is 1.5, where a plain signed shoelace would give 0.9.
    EXPECT_EQ(Measure_Area_Text(m, {{0, 0}, {3000, 1200}, {3000, 0}, {0, 600}}), "面積測定：1.5km^2");
}

TEST(Measure, LatLongAreaAgainstZoneAndEqualAreaProjection) {
    const double R = 6370, pi = 3.141592653589793;
    // The same box on the ground has different map coordinates in each projection, yet its area
    // must come out the same.
    for (Map_Projection projection :
         {Map_Projection::Equirectangular, Map_Projection::Mercator, Map_Projection::Lambert}) {
        const Map_Data m = LatLong_Map(projection);
        // A latitude-longitude box: on the sphere R² Δλ (sin φ2 − sin φ1).
        const std::vector<Point_Data> box{Map_Point(m, 135, 34), Map_Point(m, 137, 34), Map_Point(m, 137, 36),
                                          Map_Point(m, 135, 36)};
        // This is about 40,498 km^2, so the tolerance of 2e-5 allows roughly 0.8 km^2.
        const double zone = R * R * (2 * pi / 180) * (std::sin(36 * pi / 180) - std::sin(34 * pi / 180));
        EXPECT_NEAR(Measure_Area(m, box), zone, zone * 2e-5) << "projection " << Stored_Number(projection);
    }
    // The check stands here, after the box test, because only the irregular ring needs the outside
    // program.
    if (!Have("proj")) ZV_SKIP_WITHOUT_TOOL("proj (proj-bin) is not installed");
    // An irregular ring: the shoelace over PROJ's cylindrical equal-area plane.
    const Map_Data m = LatLong_Map(Map_Projection::Equirectangular);
    const float ll[][2] = {{135, 34}, {136.2f, 34.3f}, {137.1f, 35.8f}, {135.6f, 36.4f}, {134.8f, 35.1f}};
    std::vector<Point_Data> ring;
    std::string input;
    for (const auto& p : ll) {
        ring.push_back(Map_Point(m, p[0], p[1]));
        float lon = 0, lat = 0;
        Zahyo_to_IdoKedo(lon, lat, ring.back().X, ring.back().Y, m.Current_Map_Info);
        std::ostringstream line;
        line.precision(10);
        // proj reads longitude first, unlike geod in the test above.
        line << lon << " " << lat << "\n";
        input += line.str();
    }
    const std::string out = Run_Command("printf '" + input + "' | proj +proj=cea +R=6370000 -f %.6f");
    std::istringstream in(out);
    std::vector<double> x, y;
    double a = 0, b = 0;
    while (in >> a >> b) x.push_back(a), y.push_back(b);
    // Reading stops at the first thing that is not a number, so a failed or short reply shows up
    // here as a wrong count.
    ASSERT_EQ(x.size(), ring.size()) << out;
    double twice = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        // The index wraps round so that the last point joins the first and closes the ring.
        const size_t j = (i + 1) % x.size();
        twice += x[i] * y[j] - x[j] * y[i];
    }
    // The absolute value makes the direction of the ring irrelevant, and 1e6 turns square metres
    // into square kilometres.
    const double expected = std::fabs(twice) / 2 / 1e6;
    EXPECT_NEAR(Measure_Area(m, ring), expected, expected * 2e-5);
}

// Zooming halves or doubles the view about its centre, then shifts it back inside the map. In the
// last case 800..1000 by 400..500 doubles to 700..1100 by 350..550, and moving it 100 left and 50
// up gives 600..1000 by 300..500.
TEST(ViewTools, ZoomInsideToolsIsClampedToTheExtent) {
    struct Case {
        const char* what;
        Rect_Data view;
        bool zoom_in;
        Rect_Data expected;
    } cases[] = {
        {"in about the centre", {100, 100, 300, 200}, true, {150, 125, 250, 175}},
        {"out near the left edge keeps the size", {0, 100, 100, 200}, false, {0, 50, 200, 250}},
        {"out from the whole map stays the whole map", {0, 0, 1000, 500}, false, {0, 0, 1000, 500}},
        {"out near the bottom right", {800, 400, 1000, 500}, false, {600, 300, 1000, 500}},
    };
    for (const Case& c : cases) {
        Screen_View v;
        v.Map_Extent = {0, 0, 1000, 500};
        v.View_Rect = c.view;
        Zoom_View_in_Tool(v, c.zoom_in);
        EXPECT_EQ(v.View_Rect.X1, c.expected.X1) << c.what;
        EXPECT_EQ(v.View_Rect.Y1, c.expected.Y1) << c.what;
        EXPECT_EQ(v.View_Rect.X2, c.expected.X2) << c.what;
        EXPECT_EQ(v.View_Rect.Y2, c.expected.Y2) << c.what;
    }
}

TEST(ViewTools, ClickZoomDragAndRange) {
    Screen_View v;
    v.Map_Extent = {0, 0, 1000, 500};
    v.View_Rect = {200, 100, 600, 300};
    // The clicked position becomes the new centre: the width of 400 halves to 200 around 300,
    // giving 200..400.
    Click_Zoom_View(v, 300, 200, true);
    EXPECT_EQ(v.View_Rect.X1, 200);
    EXPECT_EQ(v.View_Rect.X2, 400);
    v.View_Rect = v.Map_Extent;
    Click_Zoom_View(v, 300, 200, false);  // the whole map stays the whole map
    EXPECT_EQ(v.View_Rect.X1, 0);
    EXPECT_EQ(v.View_Rect.Y2, 500);
    EXPECT_FALSE(Drag_View(v, 0, 0));
    EXPECT_TRUE(Drag_View(v, 10, -5));
    // The view moves against the drag, so the map follows the mouse. Unlike the zoom inside the
    // tools, a drag may take the view beyond Map_Extent.
    EXPECT_EQ(v.View_Rect.X1, -10);
    EXPECT_EQ(v.View_Rect.Y1, 5);
    v.View_Scale = 2;
    // Both corners share the same X, so the range has no width and is refused.
    EXPECT_FALSE(Range_View(v, {10, 10}, {10, 50}, 400, 300).Changed);
    const Range_Result r = Range_View(v, {50, 60}, {10, 40}, 400, 300);
    ASSERT_TRUE(r.Changed);
    EXPECT_EQ(r.View_Rect.X1, 10);
    EXPECT_EQ(r.View_Rect.Y2, 60);
    // The corners may come in either order: they give 10..50 by 40..60, a ratio of 2. The new
    // window takes that ratio but keeps the area of 400 x 300, so it is about 490 x 245; the
    // tolerances leave room for whole pixels.
    EXPECT_NEAR(double(r.Width) / r.Height, 2.0, 0.02);
    EXPECT_NEAR(double(r.Width) * r.Height, 120000, 1500);
    // With -1 the offset is a share of the picture: 50 of 500 pixels across and 25 of 250 down,
    // both 0.1.
    const Point_Data ratio = Accessory_Drag_Offset(-1, 10, 10, 60, 35, {}, {}, 500, 250);
    EXPECT_FLOAT_EQ(ratio.X, 0.1f);
    EXPECT_FLOAT_EQ(ratio.Y, 0.1f);
    // With 0 the offset is the difference of the two map positions, 8 - 5 and 1 - 5; the pixel
    // arguments play no part.
    const Point_Data map = Accessory_Drag_Offset(0, 0, 0, 0, 0, {5, 5}, {8, 1}, 500, 250);
    EXPECT_FLOAT_EQ(map.X, 3);
    EXPECT_FLOAT_EQ(map.Y, -4);
}

TEST(Navigator, RoundTripArrowsAndDrag) {
    Screen_View map_view;
    map_view.Map_Extent = {1000, 2000, 5000, 4000};
    map_view.View_Rect = {2000, 2500, 3000, 3000};
    Navigator_View nv;
    nv.Fit(map_view, 289, 201);
    // The whole map, 5 % in from the picture's edges along the tight side.
    const Navigator_Box whole = nv.Box_of(map_view.Map_Extent);
    // Width is the tight side: 4000 units in 90 % of 289 pixels allow about 0.065 pixels per unit,
    // while the height would allow 0.09. The top margin is therefore the larger one.
    EXPECT_NEAR(whole.Left, 289 * 0.05, 1);
    EXPECT_GE(whole.Top, 201 * 0.05 - 1);
    // 全面表示 then OK gives the extent back to the pixel.
    const Rect_Data back = nv.Rect_of(whole);
    // The size of one picture pixel in map units, about 15.4 here, is the best accuracy a box of
    // whole pixels can give.
    const float pixel = 1 / nv.View().View_Scale;
    EXPECT_NEAR(back.X1, 1000, pixel);
    EXPECT_NEAR(back.Y2, 4000, pixel);
    for (float x : {1000.f, 1234.5f, 4999.f}) EXPECT_NEAR(nv.SphereRX(nv.SphereX(x)), x, pixel / 2 + 1e-3);
    // Arrows: a quarter of the box, clamped.
    Navigator_Box b{255, 10, 30, 20};
    // A quarter of the width is about 7, which would put Left at 262; it stops at 289 - 30 = 259.
    Navigator_Arrow(b, 2, 289, 201);
    EXPECT_EQ(b.Left, 259);  // right edge on the picture's
    Navigator_Arrow(b, 0, 289, 201);
    EXPECT_EQ(b.Top, 5);
    Navigator_Arrow(b, 0, 289, 201);
    EXPECT_EQ(b.Top, 0);
    Navigator_Box wide{0, 0, 400, 20};
    // A box wider than the picture cannot fit, so its right edge is held at the picture's and Left
    // becomes -111.
    Navigator_Arrow(wide, 2, 289, 201);
    EXPECT_EQ(wide.Left + wide.Width, 289);
    // Drags in every direction give the spanned rectangle; a click a 1 x 1 box.
    struct Case {
        int32_t x0, y0, x1, y1;
    } drags[] = {{100, 100, 40, 40}, {100, 40, 40, 100}, {40, 100, 100, 40}};
    for (const Case& c : drags) {
        Navigator_Drag d;
        Navigator_Box box;
        d.Press(box, c.x0, c.y0);
        d.Move(box, c.x1, c.y1, true);
        // The size is the plain difference of the corners, 100 - 40 = 60, with no extra pixel for
        // the end point.
        EXPECT_EQ(box, (Navigator_Box{40, 40, 60, 60}));
    }
    Navigator_Drag d;
    Navigator_Box box;
    d.Press(box, 70, 80);
    // Once a Move arrives without the button, later moves are ignored until the next Press, so the
    // box stays as Press left it.
    d.Move(box, 120, 130, false);  // the right button: the drag ends
    d.Move(box, 120, 130, true);
    EXPECT_EQ(box, (Navigator_Box{70, 80, 1, 1}));
    const Rect_Data tiny = nv.Rect_of(box);
    EXPECT_NEAR(tiny.X2 - tiny.X1, pixel, pixel * 1e-3);
}

// Damaged coordinates (NaN, infinite, far beyond the 32-bit pixel range once
// scaled) neither reach an out-of-range integer cast nor a drawn line.
TEST(Navigator, DamagedCoordinatesAreLeftOutOfThePicture) {
    Screen_View map_view;
    map_view.Map_Extent = {1000, 2000, 5000, 4000};
    map_view.View_Rect = map_view.Map_Extent;
    Navigator_View nv;
    nv.Fit(map_view, 289, 201);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float far = 1e30f;  // finite, but some 1e28 pixels off
    const std::vector<Point_Data> line = {{1000, 2000}, {nan, 3000}, {2000, inf}, {far, 2500},
                                          {3000, -far}, {nan, nan},  {5000, 4000}};
    // The two sound ends are converted alone first, to serve as the expected result for the mixed
    // line.
    const std::vector<Device_Point> clean = nv.Picture_Points(&line[0], 1);
    const std::vector<Device_Point> last = nv.Picture_Points(&line[6], 1);
    const std::vector<Device_Point> got = nv.Picture_Points(line.data(), static_cast<int32_t>(line.size()));
    // One damaged coordinate is enough to drop a point, even when the other is sound, so five of
    // the seven points go.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], clean[0]);
    EXPECT_EQ(got[1], last[0]);
    // A single damaged position lies far off the picture, on its side; the
    // box over a damaged rectangle has a size that does not overflow.
    for (float v : {nan, -inf, -far}) {
        // NaN has no side of its own and is placed with the negative values, to the left and
        // above.
        EXPECT_LT(nv.SphereX(v), -1000000) << v;
        EXPECT_LT(nv.SphereY(v), -1000000) << v;
    }
    for (float v : {inf, far}) {
        EXPECT_GT(nv.SphereX(v), 1000000) << v;
        EXPECT_GT(nv.SphereY(v), 1000000) << v;
    }
    // The edges lie at opposite extremes, so a plain 32-bit difference of them could wrap to a
    // negative size.
    const Navigator_Box b = nv.Box_of({-far, nan, far, inf});
    EXPECT_GT(b.Width, 0);
    EXPECT_GT(b.Height, 0);
}

TEST(View3D, TextValues) {
    struct Case {
        // The index selects the rule. For 0 to 2 the results are multiples of 5, so -7 gives -5
        // and -12 gives -10, and 400 is held at 360. For 3 a value beyond the range, such as 350,
        // brings back the previous one instead of the nearest limit. Text without a number also
        // keeps the previous value.
        int index;
        const char* text;
        const char* previous;
        int16_t value;
    } cases[] = {
        {0, "６７", "65", 65},   {0, "-7", "65", -5},    {1, "400", "0", 360}, {2, "-999", "0", -360},
        {3, "350", "120", 120},  {3, "0", "100", 0},     {3, "", "100", 100},  {0, "abc", "15", 15},
        {1, "－１２", "0", -10}, {3, "300", "100", 300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(View3D_Text_Value(c.index, c.text, c.previous), c.value) << c.index << " " << c.text;
    int32_t w = 800, h = 400;
    // Both sizes are changed in place by one common factor, the smaller of the two ratios: 200 /
    // 800 here, and 200 / 400 for the tall picture below.
    View3D_Sample_Size(w, h, 200, 200);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
    w = 100, h = 400;
    View3D_Sample_Size(w, h, 200, 200);
    EXPECT_EQ(w, 50);
    EXPECT_EQ(h, 200);
}

TEST(ValueCheck, ScaleBarDivisionsAndDistance) {
    struct Case {
        const char* what;
        const char* text;
        // An empty optional means there is no limit on that side. The limits themselves are
        // accepted, as the cases for 50, 1 and 0 show.
        std::optional<double> max, min;
        const char* shown;
        std::vector<std::string> messages;
    } cases[] = {
        {"full-width digits", "１２", 50, 1, "12", {}},
        {"zero", "0", 50, 1, "7", {"最小は1です。"}},
        {"empty", "", 50, 1, "7", {"最小は1です。"}},
        {"above", "51", 50, 1, "7", {"最大は50です。"}},
        {"upper bound", "50", 50, 1, "50", {}},
        {"lower bound", "1", 50, 1, "1", {}},
        {"distance zero", "0", std::nullopt, 0, "0", {}},
        {"distance negative", "-5", std::nullopt, 0, "7", {"0より大きくして下さい。"}},
        {"distance with words", "距離2.5km", std::nullopt, 0, "2.5", {}},
    };
    for (const Case& c : cases) {
        // The "7" is the text from before the edit, which comes back whenever the new one is
        // refused. Empty text is treated like a value below the minimum, and a number among words
        // is picked out.
        const Value_Check r = Check_Value_Edit(c.text, "7", c.max, "最大は50です。", c.min,
                                               c.min == 0.0 ? "0より大きくして下さい。" : "最小は1です。");
        EXPECT_EQ(r.Text, c.shown) << c.what;
        EXPECT_EQ(r.Messages, c.messages) << c.what;
        EXPECT_EQ(r.Refused, !c.messages.empty()) << c.what;
    }
}

TEST(Positions, FromItemsBackToTheSamePoints) {
    // Positions read out as data and set from data again land where they were,
    // for each kind of coordinates; changing one coordinate keeps the other.
    for (Coord_System system : {System_None, System_LatLong, System_Plane}) {
        Output_Data d;
        Map_Info& info = d.em.map.Current_Map_Info;
        info.Coordinate = {system, Datum_JGD2000, 9, Map_Projection::Equirectangular, {135, 0}};
        const int32_t L = 0;
        std::vector<std::string> xs, ys;
        std::vector<Point_Data> before;
        for (int32_t i = 0; i < d.ad.Layers[L].Object_Num; ++i) {
            const Point_Data p = Get_LayerObject(d.ad, i, L).Symbol_Point;
            before.push_back(p);
            float a = 0, b = 0;
            // a is the horizontal and b the vertical value in whichever system the map uses,
            // matching the items X and Y added below.
            Zahyo_to_IdoKedo(a, b, p.X, p.Y, info);
            xs.push_back(General_Number_Text(double(a)));
            ys.push_back(General_Number_Text(double(b)));
        }
        const int32_t xi = Add_Value_Item(d.ad, d.em.map, L, "X", xs, Solo_Mode::Paint);
        const int32_t yi = Add_Value_Item(d.ad, d.em.map, L, "Y", ys, Solo_Mode::Paint);
        // Clearing the label points first makes sure the check below sees positions written by the
        // call and not ones left from the start.
        for (Layer_Object& o : d.ad.Layer_Objects) o.Label_Point = {0, 0};
        // An index of -1 means no item for that direction; with neither given there is nothing to
        // set and the call returns false.
        EXPECT_FALSE(Set_Positions_From_Items(d.ad, d.em.map, L, 1, -1, -1));
        // The 1 selects the label points, while the 0 used further down selects the symbol points.
        ASSERT_TRUE(Set_Positions_From_Items(d.ad, d.em.map, L, 1, xi, yi));
        for (int32_t i = 0; i < d.ad.Layers[L].Object_Num; ++i) {
            const Layer_Object o = Get_LayerObject(d.ad, i, L);
            // The values went through text and single precision, so a small relative error is
            // allowed, plus a fixed one for coordinates near zero.
            EXPECT_NEAR(o.Label_Point.X, before[size_t(i)].X, std::fabs(before[size_t(i)].X) * 1e-6 + 1e-3);
            EXPECT_NEAR(o.Label_Point.Y, before[size_t(i)].Y, std::fabs(before[size_t(i)].Y) * 1e-6 + 1e-3);
        }
        // Only the vertical item: X stays exactly (equirectangular; Sanson
        // would move it, as its X depends on the latitude).
        Layer_Object& first = d.ad.Layer_Objects[size_t(d.ad.Layers[L].First_Object)];
        // first refers to the stored object itself, so it shows what the next call writes. The
        // values 1 and 2 are marks: X must keep its mark, and Y must lose it.
        first.Symbol_Point = {1, 2};
        ASSERT_TRUE(Set_Positions_From_Items(d.ad, d.em.map, L, 0, -1, yi));
        EXPECT_EQ(first.Symbol_Point.X, 1);
        EXPECT_NEAR(first.Symbol_Point.Y, before[0].Y, std::fabs(before[0].Y) * 1e-6 + 1e-3);
    }
}

}  // namespace
