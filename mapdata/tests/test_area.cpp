#include "mapdata/area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <geos_c.h>

#include "geometry_tool.h"
#include "mapdata/projection.h"

using namespace geometry_test;

namespace {

using Pts = std::vector<Point_Data>;

Pts rect_ring(float x1, float y1, float x2, float y2) { return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}}; }

// Adds a ring to the map as two lines that meet at both ends.
void add_ring(Map_Data& m, const Pts& ring, std::vector<int32_t>& lines) {
    const size_t h = ring.size() / 2;
    lines.push_back(Add_Line(m, Pts(ring.begin(), ring.begin() + h + 1)));
    Pts back(ring.begin() + h, ring.end());
    std::reverse(back.begin(), back.end());
    lines.push_back(Add_Line(m, back));
}

// A random multipolygon: outer rings, some with a hole, some holes with an
// island.  Gives the object and its WKT.
struct Shape_Case {
    int32_t object = 0;
    std::string wkt;
};

Shape_Case random_shape(std::mt19937& g, Map_Data& m) {
    std::vector<int32_t> lines;
    std::string wkt = "MULTIPOLYGON(";
    const int n = std::uniform_int_distribution<int>(1, 3)(g);
    for (int k = 0; k < n; ++k) {
        const float cx = 1500 + 250 * k, cy = 2500 + 40 * k;
        const Pts outer = star(g, cx, cy, 80, 100, 40);
        add_ring(m, outer, lines);
        const int depth = std::uniform_int_distribution<int>(0, 2)(g);
        wkt += std::string(k ? "," : "") + "(" + Wkt_Ring(outer);
        if (depth >= 1) {
            const Pts hole = star(g, cx, cy, 30, 45, 20);
            add_ring(m, hole, lines);
            wkt += "," + Wkt_Ring(hole);
        }
        wkt += ")";
        if (depth >= 2) {
            const Pts island = star(g, cx, cy, 10, 20, 12);
            add_ring(m, island, lines);
            wkt += ",(" + Wkt_Ring(island) + ")";
        }
    }
    return {Add_Object(m, lines), wkt + ")"};
}

// A latitude/longitude map in the projection, centred at longitude lon0.
Map_Data LatLong_Map(Map_Projection proj, double lon0) {
    Map_Data m = New_Map();
    Map_Info& info = m.Current_Map_Info;
    info.Coordinate.System = System_LatLong;
    info.Coordinate.Datum = Datum_JGD2000;
    info.Coordinate.Projection = proj;
    info.Coordinate.Center = {float(lon0), 0};
    return m;
}

}  // namespace

TEST(Area, ScaleAndSystem) {
    struct Row {
        Coord_System system;
        float scale;
        float expected;
    } rows[] = {
        {System_None, 0, 4},  {System_None, 2, 1},                           // scale 0: no division
        {System_Plane, 2, 1}, {System_Plane, 0, 4}, {System_LatLong, 0, 4},  // lat/long, Sanson: as it is
    };
    for (const Row& r : rows) {
        Map_Data m = New_Map();
        m.Current_Map_Info.Coordinate.System = r.system;
        m.Current_Map_Info.Coordinate.Projection = Map_Projection::Sanson;
        m.Current_Map_Info.Scale_Value = r.scale;
        const int32_t l = Add_Line(m, rect_ring(1, 1, 3, 3));
        EXPECT_FLOAT_EQ(Get_Line_Menseki(m, l), r.expected) << Stored_Number(r.system) << " " << r.scale;
        const int32_t o = Add_Object(m, {l});
        float x = 0, y = 0;
        EXPECT_FLOAT_EQ(Get_Object_Area_at_Time(m, o, &x, &y, -1), r.expected);
        EXPECT_FLOAT_EQ(x, 2);
        EXPECT_FLOAT_EQ(y, 2);
        EXPECT_TRUE(std::isfinite(Get_Object_Area_at_Time(m, o, nullptr, nullptr, -1)));
    }
}

TEST(Area, AreaWithTheCentreIsTheAreaAlone) {
    // The area taken in one pass with the centre is the area of the
    // polygon alone, to the last bit, in every system and scale.
    std::mt19937 g(21);
    const struct {
        Coord_System system;
        Map_Projection projection;
        float scale;
    } maps[] = {
        {System_None, Map_Projection::Sanson, 0},      {System_None, Map_Projection::Sanson, 3},
        {System_Plane, Map_Projection::Sanson, 2.5f},  {System_LatLong, Map_Projection::Sanson, 0},
        {System_LatLong, Map_Projection::Mercator, 0},
    };
    for (const auto& c : maps) {
        Map_Data m = New_Map();
        m.Current_Map_Info.Coordinate.System = c.system;
        m.Current_Map_Info.Coordinate.Projection = c.projection;
        m.Current_Map_Info.Scale_Value = c.scale;
        for (int k = 0; k < 50; ++k) {
            const int32_t l = Add_Line(m, star(g, 130, 35, 0.5f, 2, 3 + k % 40));
            const int32_t o = Add_Object(m, {l});
            float x = 0, y = 0;
            const float alone = Get_Line_Menseki(m, l);
            EXPECT_EQ(Get_Object_Area_at_Time(m, o, &x, &y, -1), alone) << Stored_Number(c.system) << " " << k;
            EXPECT_EQ(Get_Object_Area_at_Time(m, o, nullptr, nullptr, -1), alone)
                << Stored_Number(c.system) << " " << k;
        }
    }
}

TEST(Area, RepeatedPointsAndReversedLinesMeasureAsTheirLoopPoints) {
    // A ring split into lines, some stored backwards, with points repeated
    // inside a line and -0 beside 0 at a joint, measures to the last bit as
    // its loop's points (Get_Loop_Points without repeats) stored as one line.
    std::mt19937 g(5);
    for (int k = 0; k < 20; ++k) {
        Map_Data m = New_Map();
        Pts ring = star(g, 3000, 0, 50, 80, 12 + k);
        ring[0] = ring.back() = {ring[0].X, 0.0f};
        std::vector<int32_t> lines;
        const size_t cuts[] = {0, ring.size() / 3, 2 * ring.size() / 3, ring.size() - 1};
        for (int c = 0; c < 3; ++c) {
            Pts part(ring.begin() + cuts[c], ring.begin() + cuts[c + 1] + 1);
            if (c == 1) part.insert(part.begin() + 1, part[1]);  // a repeat inside the line
            if (c == 2) part.back() = {part.back().X, -0.0f};    // -0 meets 0
            if ((c + k) % 2) std::reverse(part.begin(), part.end());
            lines.push_back(Add_Line(m, part));
        }
        const int32_t split = Add_Object(m, lines);
        Loop_Table t;
        std::vector<Loop_Line> ll;
        ASSERT_EQ(Get_Object_Loops(m, split, -1, t, ll), 1);
        Pts points;
        points.resize(size_t(Get_Loop_Points(m, 0, 0, t, ll, points, false)));
        ASSERT_EQ(points.size(), ring.size());
        const int32_t whole = Add_Object(m, {Add_Line(m, points)});
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        EXPECT_EQ(Get_Object_Area_at_Time(m, split, &x2, &y2, -1), Get_Object_Area_at_Time(m, whole, &x1, &y1, -1))
            << k;
        EXPECT_EQ(x2, x1) << k;
        EXPECT_EQ(y2, y1) << k;
    }
}

TEST(Area, LoopsCentresAndOpenLines) {
    Map_Data m = New_Map();
    std::vector<int32_t> two{Add_Line(m, rect_ring(0, 0, 3, 1)), Add_Line(m, rect_ring(10, 0, 15, 1))};
    const int32_t o = Add_Object(m, two);
    float x = 0, y = 0;
    EXPECT_FLOAT_EQ(Get_Object_Area_at_Time(m, o, &x, &y, -1), 8);
    EXPECT_FLOAT_EQ(x, 12.5f);  // centre of the larger loop
    std::vector<int32_t> same{Add_Line(m, rect_ring(0, 5, 5, 6)), Add_Line(m, rect_ring(10, 5, 15, 6))};
    const int32_t o2 = Add_Object(m, same);
    EXPECT_FLOAT_EQ(Get_Object_Area_at_Time(m, o2, &x, &y, -1), 10);
    EXPECT_FLOAT_EQ(x, 2.5f);  // equal areas: the first loop keeps the centre

    const int32_t open = Add_Line(m, {{0, 0}, {1, 0}, {1, 1}});
    EXPECT_EQ(Get_Line_Menseki(m, open), -1);
    const int32_t oo = Add_Object(m, {open});
    EXPECT_GE(Get_Object_Area_at_Time(m, oo, nullptr, nullptr, -1), 0);  // one line is one loop

    // A collinear loop A, B, A: no area, centre the mean of A and B.
    const int32_t flat = Add_Object(m, {Add_Line(m, {{0, 0}, {4, 2}, {0, 0}})});
    m.Object_Data[flat].Shape = Shape_Polygon;
    x = y = -1;
    EXPECT_EQ(Get_Object_InnerPoint(m, flat, x, y, -1), 0);
    EXPECT_FLOAT_EQ(x, 2);
    EXPECT_FLOAT_EQ(y, 1);

    // Not a polygon object, or lines that do not close: -1, outputs untouched.
    const int32_t pt = Add_Object(m, {}, 0, Shape_Point);
    x = y = -7;
    EXPECT_EQ(Get_Object_InnerPoint(m, pt, x, y, -1), -1);
    const int32_t broken = Add_Object(m, {open, Add_Line(m, {{5, 5}, {6, 6}})});
    EXPECT_EQ(Get_Object_InnerPoint(m, broken, x, y, -1), -1);
    EXPECT_EQ(Get_Object_Area_at_Time(m, broken, &x, &y, -1), -1);
    EXPECT_EQ(x, -7);
}

TEST(Area, OuterLinesOfObjects) {
    Map_Data m = New_Map();
    const int32_t top = Add_Line(m, {{0, 0}, {2, 0}});
    const int32_t shared = Add_Line(m, {{1, 0}, {1, 1}});
    const int32_t left = Add_Line(m, {{0, 0}, {0, 1}, {1, 1}});
    const int32_t right = Add_Line(m, {{2, 0}, {2, 1}, {1, 1}});
    const int32_t a = Add_Object(m, {top, shared, left});
    const int32_t b = Add_Object(m, {top, shared, right});
    std::vector<int32_t> lines;
    Rect_Data r;
    EXPECT_EQ(Get_Outer_Lines_of_Objects(m, {a, b}, 2, -1, lines, r), 2);
    EXPECT_EQ(lines, (std::vector<int32_t>{left, right}));
    EXPECT_FLOAT_EQ(r.X2, 2);
}

TEST(Area, PointInObjectRules) {
    Map_Data m = New_Map();
    const int32_t l = Add_Line(m, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    const int32_t o = Add_Object(m, {l});
    EXPECT_TRUE(Check_Point_in_Object(m, o, 2, 2, -1));
    EXPECT_TRUE(Check_Point_in_Object(m, o, 4, 2, -1));   // on the boundary
    EXPECT_TRUE(Check_Point_in_Object(m, o, 2, 0, -1));   // on the edge of smallest Y
    EXPECT_FALSE(Check_Point_in_Object(m, o, 5, 2, -1));  // outside the rectangle
    m.Object_Data[o].Shape = Shape_Point;
    EXPECT_FALSE(Check_Point_in_Object(m, o, 2, 2, -1));
    // A vertex level with the test point is counted once.
    const int32_t d = Add_Object(m, {Add_Line(m, {{0, 10}, {2, 8}, {4, 10}, {2, 12}, {0, 10}})});
    EXPECT_TRUE(Check_Point_in_Object(m, d, 1, 10, -1));
    EXPECT_FALSE(Check_Point_in_Object(m, d, -0.5f, 10, -1));
}

// ---- against GEOS ---------------------------------------------------------------

TEST(AreaOracle, AreasWithHolesAndPointsInside) {
    std::mt19937 g(11);
    Map_Data m = New_Map();
    std::vector<Shape_Case> cases;
    std::vector<std::string> area_in, within_in;
    std::vector<std::pair<int32_t, Point_Data>> probes;
    for (int c = 0; c < 30; ++c) {
        cases.push_back(random_shape(g, m));
        area_in.push_back(cases.back().wkt);
        const Rect_Data r = m.Object_Data[cases.back().object].Rect;
        std::uniform_real_distribution<float> ux(r.X1 - 5, r.X2 + 5), uy(r.Y1 - 5, r.Y2 + 5);
        for (int k = 0; k < 40; ++k) {
            const Point_Data p{ux(g), uy(g)};
            probes.push_back({cases.back().object, p});
            within_in.push_back(Wkt_Num(p.X) + " " + Wkt_Num(p.Y) + "\t" + cases.back().wkt);
        }
    }
    const auto areas = Run_Shapely("area", area_in);
    ASSERT_EQ(areas.size(), cases.size());
    for (size_t c = 0; c < cases.size(); ++c) {
        const double ref = std::stod(areas[c]);
        const float got = Get_Object_Area_at_Time(m, cases[c].object, nullptr, nullptr, -1);
        EXPECT_NEAR(got, ref, ref * 1e-5) << cases[c].wkt;
    }
    const auto within = Run_Shapely("within", within_in);
    ASSERT_EQ(within.size(), probes.size());
    int inside = 0;
    for (size_t k = 0; k < probes.size(); ++k) {
        if (within[k] == "B") continue;
        const bool got = Check_Point_in_Object(m, probes[k].first, probes[k].second.X, probes[k].second.Y, -1);
        EXPECT_EQ(got, within[k] == "1") << probes[k].second.X << " " << probes[k].second.Y;
        inside += got;
    }
    EXPECT_GT(inside, 100);
}

TEST(AreaOracle, InnerPointsOfUShapesAndHoles) {
    Map_Data m = New_Map();
    std::vector<std::string> in;
    std::vector<int32_t> objects;
    // U shapes of several proportions: the centroid lies in the gap.
    for (int k = 0; k < 5; ++k) {
        const float w = 10 + 3 * k, arm = 1 + 0.5f * k;
        const Pts u{{0, 0}, {w, 0}, {w, 10}, {w - arm, 10}, {w - arm, arm}, {arm, arm}, {arm, 10}, {0, 10}, {0, 0}};
        objects.push_back(Add_Object(m, {Add_Line(m, u)}));
        in.push_back("POLYGON(" + Wkt_Ring(u) + ")");
    }
    // Squares with a hole around their centre, the hole off-centre.
    for (int k = 0; k < 5; ++k) {
        const Pts outer = rect_ring(100, 100, 120 + 2 * k, 120);
        const Pts hole = rect_ring(103 + k, 105, 115 + k, 112);
        std::vector<int32_t> lines{Add_Line(m, outer), Add_Line(m, hole)};
        objects.push_back(Add_Object(m, lines));
        in.push_back("POLYGON(" + Wkt_Ring(outer) + "," + Wkt_Ring(hole) + ")");
    }
    std::vector<std::string> q;
    for (size_t k = 0; k < objects.size(); ++k) {
        float x = 0, y = 0;
        ASSERT_GT(Get_Object_InnerPoint(m, objects[k], x, y, -1), 0);
        q.push_back(Wkt_Num(x) + " " + Wkt_Num(y) + "\t" + in[k]);
    }
    const auto ref = Run_Shapely("within", q);
    ASSERT_EQ(ref.size(), q.size());
    for (size_t k = 0; k < q.size(); ++k) EXPECT_EQ(ref[k], "1") << q[k];
}

TEST(AreaOracle, LatLongAreaIsTheEqualAreaProjection) {
    // A ring over Honshu, in each of the five projections; the reference is
    // PROJ's cylindrical equal-area projection on the sphere of 6370 km, fed
    // angles scaled so that it works with the map's own value of pi.
    const double lon0 = 135, k = 3.141592 / M_PI;
    std::vector<Point_Data> ll;
    for (int i = 0; i < 24; ++i) {
        const double a = i * 2 * M_PI / 24;
        ll.push_back({float(137 + 1.5 * std::cos(a)), float(36 + (1 + 0.3 * (i % 3)) * std::sin(a))});
    }
    ll.push_back(ll[0]);
    std::vector<std::string> in;
    for (auto& p : ll) in.push_back(Wkt_Num(lon0 + k * (p.X - lon0)) + " " + Wkt_Num(k * p.Y));
    const auto xy = Run_Command("proj -f %.6f +proj=cea +R=6370000 +lon_0=135", in);
    ASSERT_EQ(xy.size(), ll.size());
    std::string ring;
    for (auto& l : xy) ring += l + " ";
    const double ref = std::stod(Run_Shapely("ring_area", {ring})[0]) / 1e6;

    for (const Map_Projection_Row& row : Map_Projections) {
        const Map_Projection proj = row.Projection;
        Map_Data m = LatLong_Map(proj, lon0);
        const Map_Info& info = m.Current_Map_Info;
        Pts pts;
        for (auto& p : ll) {
            float x = 0, y = 0;
            IdoKedo_to_Zahyo(x, y, p.X, p.Y, info);
            pts.push_back({x, y});
        }
        pts.back() = pts.front();
        const int32_t l = Add_Line(m, pts);
        // Sanson is equal-area on its own; the others go through the
        // equal-area projection.
        EXPECT_NEAR(Get_Line_Menseki(m, l), ref, ref * (proj == Map_Projection::Sanson ? 2e-3 : 1e-5)) << row.Name;
        Pts wrapped = pts;
        wrapped.push_back(pts[1]);
        const Pts copy = wrapped;
        Get_Polygon_Menseki(m, int32_t(pts.size()), wrapped);
        for (size_t i = 0; i < copy.size(); ++i) ASSERT_TRUE(Same_Point(copy[i], wrapped[i]));
    }
}

// ---- rings that cross themselves, against GEOS ------------------------------------

namespace {

// The area GEOS gives the valid form of a WKT polygon (its even-odd fill).
double Geos_Valid_Area(const std::string& wkt) {
    GEOSContextHandle_t h = GEOS_init_r();
    GEOSWKTReader* reader = GEOSWKTReader_create_r(h);
    GEOSGeometry* g = GEOSWKTReader_read_r(h, reader, wkt.c_str());
    double area = -1;
    if (g != nullptr) {
        GEOSGeometry* valid = GEOSMakeValid_r(h, g);
        if (valid != nullptr) GEOSArea_r(h, valid, &area);
        GEOSGeom_destroy_r(h, valid);
        GEOSGeom_destroy_r(h, g);
    }
    GEOSWKTReader_destroy_r(h, reader);
    GEOS_finish_r(h);
    return area;
}

// An object's rings (the first the outer one) and its name.
struct Crossing_Case {
    const char* name;
    std::vector<Pts> rings;
};

std::vector<Crossing_Case> Crossing_Cases() {
    return {
        {"蝶ネクタイ", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}}},
        {"大小の8の字", {{{0, 0}, {30, 12}, {30, 0}, {0, 6}, {0, 0}}}},
        {"対辺の先へ動かした頂点", {{{0, 0}, {10, 0}, {10, 10}, {5, -4}, {0, 10}, {0, 0}}}},
        {"隣でない辺の先へ動かした角", {{{0, 0}, {10, 0}, {10, 10}, {15, 5}, {0, 0}}}},
        {"頂点で交わる輪", {{{0, 0}, {5, 5}, {10, 0}, {10, 10}, {5, 5}, {0, 10}, {0, 0}}}},
        {"辺に頂点で触れる輪", {{{0, 0}, {10, 0}, {10, 10}, {6, 0}, {0, 10}, {0, 0}}}},
        {"五芒星", {{{5, 0}, {8, 10}, {0, 4}, {10, 4}, {2, 10}, {5, 0}}}},
        {"単純な輪", {{{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}, {0, 0}}}},
        {"交わる穴", {rect_ring(0, 0, 30, 30), {{10, 10}, {20, 20}, {20, 10}, {10, 20}, {10, 10}}}},
    };
}

std::string Polygon_Wkt(const std::vector<Pts>& rings) {
    std::string wkt = "POLYGON(";
    for (size_t k = 0; k < rings.size(); ++k) wkt += (k ? "," : "") + Wkt_Ring(rings[k]);
    return wkt + ")";
}

}  // namespace

TEST(AreaOracle, RingsCrossingThemselvesMeasureAsFilledOnAPlaneZone) {
    for (const Crossing_Case& c : Crossing_Cases()) {
        // Metres of a plane zone, 1000 to the kilometre.
        Map_Data m = New_Map();
        m.Current_Map_Info.Coordinate.System = System_Plane;
        m.Current_Map_Info.Scale_Value = 1000;
        std::vector<Pts> metres;
        std::vector<int32_t> lines;
        for (const Pts& r : c.rings) {
            Pts p;
            for (const Point_Data& q : r) p.push_back({q.X * 1000 + 20000, q.Y * 1000 - 30000});
            metres.push_back(p);
            lines.push_back(Add_Line(m, p));
        }
        const double ref = Geos_Valid_Area(Polygon_Wkt(metres)) / 1e6;
        ASSERT_GT(ref, 0) << c.name;
        float x = 0, y = 0;
        const int32_t o = Add_Object(m, lines);
        EXPECT_NEAR(Get_Object_Area_at_Time(m, o, &x, &y, -1), ref, ref * 1e-5) << c.name;
        EXPECT_NEAR(Get_Object_Area_at_Time(m, o, nullptr, nullptr, -1), ref, ref * 1e-5) << c.name;
        // The label point lies in the fill.
        float ix = 0, iy = 0;
        EXPECT_NEAR(Get_Object_InnerPoint(m, o, ix, iy, -1), ref, ref * 1e-5) << c.name;
        EXPECT_TRUE(Check_Point_in_Object(m, o, ix, iy, -1)) << c.name << " " << ix << " " << iy;
        if (c.rings.size() == 1) {
            EXPECT_NEAR(Get_Line_Menseki(m, lines[0]), ref, ref * 1e-5) << c.name;
        }
    }
}

TEST(AreaOracle, RingsCrossingThemselvesMeasureAsFilledOnALatLongMap) {
    // The rings a few tenths of a degree across over Honshu; the reference is
    // GEOS on PROJ's cylindrical equal-area projection (sphere of 6370 km,
    // angles scaled to the map's own value of pi), in square kilometres.
    const double lon0 = 135, k = 3.141592 / M_PI;
    for (const Crossing_Case& c : Crossing_Cases()) {
        std::vector<Pts> degrees;
        std::vector<std::string> in;
        for (const Pts& r : c.rings) {
            Pts d;
            for (const Point_Data& q : r) {
                d.push_back({float(137 + q.X * 0.04), float(36 + q.Y * 0.03)});
                in.push_back(Wkt_Num(lon0 + k * (d.back().X - lon0)) + " " + Wkt_Num(k * d.back().Y));
            }
            degrees.push_back(d);
        }
        const auto xy = Run_Command("proj -f %.6f +proj=cea +R=6370000 +lon_0=135", in);
        ASSERT_EQ(xy.size(), in.size());
        std::string wkt = "POLYGON(";
        size_t at = 0;
        for (size_t r = 0; r < degrees.size(); ++r) {
            wkt += r ? ",(" : "(";
            for (size_t i = 0; i < degrees[r].size(); ++i) wkt += (i ? "," : "") + xy[at++];
            wkt += ")";
        }
        const double ref = Geos_Valid_Area(wkt + ")") / 1e6;
        ASSERT_GT(ref, 0) << c.name;
        for (const Map_Projection proj : {Map_Projection::Miller, Map_Projection::Lambert}) {
            Map_Data m = LatLong_Map(proj, lon0);
            const Map_Info& info = m.Current_Map_Info;
            std::vector<int32_t> lines;
            for (const Pts& r : degrees) {
                Pts p;
                for (const Point_Data& q : r) {
                    float x = 0, y = 0;
                    IdoKedo_to_Zahyo(x, y, q.X, q.Y, info);
                    p.push_back({x, y});
                }
                p.back() = p.front();
                lines.push_back(Add_Line(m, p));
            }
            const int32_t o = Add_Object(m, lines);
            // Miller's crossing points are cut where the screen shows them,
            // a little off those of the equal-area plane.
            const double tol = ref * (proj == Map_Projection::Lambert ? 1e-4 : 2e-3);
            EXPECT_NEAR(Get_Object_Area_at_Time(m, o, nullptr, nullptr, -1), ref, tol) << c.name;
            if (c.rings.size() == 1) {
                EXPECT_NEAR(Get_Line_Menseki(m, lines[0]), ref, tol) << c.name;
            }
        }
    }
}
