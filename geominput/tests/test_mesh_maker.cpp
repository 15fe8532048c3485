// The grid-square mesh maker: codes against an independent computation from
// the published grid-square definition and against the mesh arithmetic of
// the common library, squares over rectangles and from code lists, shared
// sides, outlines, and the refusals that leave the map untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "common/binary_io.h"
#include "common/mesh_code.h"
#include "geominput/mesh_maker.h"
#include "mapdata/map_build.h"
#include "mapdata/map_file.h"
#include "mapdata/map_rect.h"
#include "mapdata/projection.h"
#include "mapdata/tests/map_fixtures.h"
#include "styles/style_presets.h"
#include "styles/tests/stamped_presets.h"

namespace {

Map_Data LatLong_Map() {
    Map_Data m = Empty_Map();
    m.Current_Map_Info.Coordinate.System = System_LatLong;
    m.Current_Map_Info.Coordinate.Datum = Datum_JGD2000;
    m.Current_Map_Info.Coordinate.Projection = Map_Projection::Sanson;
    m.Current_Map_Info.Coordinate.Center.X = 140;
    return m;
}

// The code from the definition, in whole units of 1/8 second of latitude
// and 1/16 second of longitude (every boundary of every level is a whole
// number of them).
std::string Reference_Code(int level, double lat, double lon) {
    const int64_t y = int64_t(std::floor(lat * 3600 * 8)), x = int64_t(std::floor(lon * 3600 * 16));
    const int64_t ys = 8, xs = 16;  // units per second
    std::string c = std::to_string(y / (2400 * ys)) + std::to_string(x / (3600 * xs) - 100);
    if (level == 0) return c;
    c += std::to_string(y % (2400 * ys) / (300 * ys)) + std::to_string(x % (3600 * xs) / (450 * xs));
    if (level == 1) return c;
    c += std::to_string(y % (300 * ys) / (30 * ys)) + std::to_string(x % (450 * xs) / (45 * xs));
    const int64_t yr = y % (30 * ys), xr = x % (45 * xs);  // within the third-level square: 240 x 720
    auto quarter = [&](int64_t size_y, int64_t size_x, int64_t& ry, int64_t& rx) {
        const int64_t row = ry / (size_y / 2), col = rx / (size_x / 2);
        ry %= size_y / 2;
        rx %= size_x / 2;
        return std::to_string(2 * row + col + 1);
    };
    int64_t ry = yr, rx = xr;
    if (level >= 3 && level <= 5) {
        int64_t sy = 30 * ys, sx = 45 * xs;
        for (int i = 3; i <= level; ++i) {
            c += quarter(sy, sx, ry, rx);
            sy /= 2;
            sx /= 2;
        }
    }
    if (level == 6) c += std::to_string(yr / (3 * ys)) + std::to_string(xr / (45 * xs / 10));
    return c;
}

}  // namespace

TEST(MeshCode, KnownSquares) {
    // The third-level square with its south-west corner at 35.675N 139.7625E.
    EXPECT_EQ(Mesh_Code_at(2, 35.679167, 139.76875), "53394611");
    EXPECT_EQ(Mesh_Code_at(3, 35.6770, 139.7700), "533946112");  // its south-east half
    EXPECT_EQ(Mesh_Code_at(0, 35.679167, 139.76875), "5339");
    EXPECT_EQ(Mesh_Code_at(1, 35.679167, 139.76875), "533946");
    EXPECT_EQ(Mesh_Code_at(6, 35.6751, 139.7626), "5339461100");
    EXPECT_EQ(Mesh_Code_at(6, 35.6832, 139.7749), "5339461199");
}

TEST(MeshCode, RandomPointsAgreeWithTheDefinitionAndTheirSquares) {
    std::mt19937 rng(48);
    std::uniform_real_distribution<double> lat(20.5, 45.5), lon(122.5, 153.5);
    for (int n = 0; n < 3000; ++n) {
        const double a = lat(rng), b = lon(rng);
        for (int level = 0; level <= 6; ++level) {
            const std::string code = Mesh_Code_at(level, a, b);
            ASSERT_EQ(code, Reference_Code(level, a, b)) << level << " " << a << " " << b;
            ASSERT_EQ(int32_t(code.size()), Mesh_Code_Length(level));
            Rect_Data r;
            MeshCode_to_Rect(r, level, code);
            const double eps = 2e-5;  // the rectangle is Single
            ASSERT_TRUE(r.X1 <= b + eps && b <= r.X2 + eps && r.Y1 <= a + eps && a <= r.Y2 + eps)
                << level << " " << code << " " << a << " " << b;
        }
    }
}

TEST(MeshMaker, SecondLevelOverARectangle) {
    Map_Data m = LatLong_Map();
    std::string msg;
    const int32_t added = Make_Mesh_in_Rect(m, Program_Style_Presets, 1, Mesh_Shared_Sides,
                                            Rect_Data{139.9f, 35.6f, 140.3f, 35.9f}, {}, -1, nullptr, msg);
    ASSERT_EQ(added, 25);  // 5 x 5 candidates from 139.875E 35.5833N
    ASSERT_EQ(m.Current_Map_Info.ObjectKind_Num, 1);
    EXPECT_EQ(m.ObjectKind_Data[0].Name, "２次メッシュ");
    EXPECT_EQ(m.ObjectKind_Data[0].Mesh, 1);
    EXPECT_EQ(m.LineKind_Data[0].Name, "２次メッシュ枠");
    EXPECT_TRUE(m.ObjectKind_Data[0].Use_LineKind[0]);
    // East and north sides of every square, west sides of the first column
    // and south sides of the first row.
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 25 * 2 + 5 + 5);
    const Map_Object& first = m.Object_Data[0];
    EXPECT_EQ(first.Names[0].Name1, Mesh_Code_at(1, 35.5833 + 0.04, 139.875 + 0.06));
    float lon = 0, lat = 0;
    Zahyo_to_IdoKedo(lon, lat, first.Center[0].X, first.Center[0].Y, m.Current_Map_Info);
    EXPECT_NEAR(lon, 139.875 + 0.0625, 1e-4);
    EXPECT_NEAR(lat, 35.5 + 5.0 / 60 + 2.5 / 60, 1e-4);
    // Each square's four sides; the west side of the second square is the
    // east side of the first.
    EXPECT_EQ(first.Element_Num, 4);
    EXPECT_EQ(m.Object_Data[1].Element[0].Number, first.Element[2].Number);
    EXPECT_EQ(m.Object_Data[5].Element[1].Number, first.Element[3].Number);
    EXPECT_MAP_VALID(m);
    // A second run adds nothing.
    EXPECT_EQ(Make_Mesh_in_Rect(m, Program_Style_Presets, 1, Mesh_Shared_Sides, Rect_Data{139.9f, 35.6f, 140.3f, 35.9f},
                                {}, -1, nullptr, msg),
              0);
    EXPECT_EQ(m.Current_Map_Info.Object_Num, 25);
}

TEST(MeshMaker, AWestEdgeOnABoundaryStartsOneSquareFurtherWest) {
    Map_Data m = LatLong_Map();
    std::string msg;
    ASSERT_GT(Make_Mesh_in_Rect(m, Program_Style_Presets, 1, Mesh_Point, Rect_Data{139.875f, 35.6f, 140.0f, 35.7f}, {},
                                -1, nullptr, msg),
              0);
    float lon = 0, lat = 0;
    Zahyo_to_IdoKedo(lon, lat, m.Object_Data[0].Center[0].X, m.Object_Data[0].Center[0].Y, m.Current_Map_Info);
    EXPECT_NEAR(lon, 139.75 + 0.0625, 1e-4);
}

TEST(MeshMaker, ShapesAndSubdivisions) {
    struct Case {
        int32_t level, shape;
        int32_t objects, lines, kinds;
    } cases[] = {
        {2, Mesh_Own_Ring, -1, -1, 1},
        {2, Mesh_Point, -1, 0, 0},
        {3, Mesh_Point, -1, 0, 0},
        {6, Mesh_Point, -1, 0, 0},
    };
    // A rectangle inside one third-level square: 2 x 2 candidates.
    const Rect_Data r{139.7630f, 35.6760f, 139.7650f, 35.6770f};
    for (const Case& c : cases) {
        Map_Data m = LatLong_Map();
        std::string msg;
        const int32_t added = Make_Mesh_in_Rect(m, Program_Style_Presets, c.level, c.shape, r, {}, -1, nullptr, msg);
        const int32_t per = c.level == 2 ? 1 : c.level == 3 ? 4 : 100;
        EXPECT_EQ(added, 4 * per) << c.level;
        EXPECT_EQ(m.Current_Map_Info.LineKind_Num, c.kinds);
        EXPECT_EQ(m.Current_Map_Info.Line_Num, c.shape == Mesh_Own_Ring ? added : 0);
        if (c.shape == Mesh_Own_Ring) {
            EXPECT_EQ(m.Line_Data[0].Point_Num, 5);
            EXPECT_EQ(m.Object_Data[0].Element_Num, 1);
        }
        EXPECT_EQ(m.ObjectKind_Data[0].Shape, c.shape == Mesh_Point ? Shape_Point : Shape_Polygon);
        // Every square's centre lies in the square its code names.
        for (int32_t i = 0; i < m.Current_Map_Info.Object_Num; ++i) {
            const Map_Object& o = m.Object_Data[size_t(i)];
            float lon = 0, lat = 0;
            Zahyo_to_IdoKedo(lon, lat, o.Center[0].X, o.Center[0].Y, m.Current_Map_Info);
            EXPECT_EQ(o.Names[0].Name1, Reference_Code(c.level, lat, lon));
        }
        EXPECT_MAP_VALID(m);
    }
}

TEST(MeshMaker, CodesFromTheClipboard) {
    Map_Data m = LatLong_Map();
    int32_t added = 0;
    std::string msg;
    // Two neighbours east and west share one side: 7 lines, and a code
    // listed twice gives one square.
    ASSERT_TRUE(Make_Mesh_from_Codes(m, Program_Style_Presets, 2, Mesh_Shared_Sides,
                                     {"53394611", "53394612", "53394611"}, added, msg))
        << msg;
    EXPECT_EQ(added, 2);
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 7);
    EXPECT_EQ(m.Object_Data[1].Element[0].Number, m.Object_Data[0].Element[2].Number);
    // All there already: done, nothing added.
    ASSERT_TRUE(Make_Mesh_from_Codes(m, Program_Style_Presets, 2, Mesh_Shared_Sides, {"53394612"}, added, msg));
    EXPECT_EQ(added, 0);
    // A new neighbour of an existing square gets its own side.
    ASSERT_TRUE(Make_Mesh_from_Codes(m, Program_Style_Presets, 2, Mesh_Shared_Sides, {"53394613"}, added, msg));
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 11);
    EXPECT_MAP_VALID(m);
}

TEST(MeshMaker, WrongCodesRefuseWithTheMapUntouched) {
    Map_Data m = LatLong_Map();
    Add_Test_Line(m, {{1, 1}, {2, 2}});
    const std::string before = Map_Bytes(m);
    for (const char* bad : {"5339461", "5339461a", "53398611", "533946115", ""}) {
        const int32_t level = std::string(bad).size() == 9 ? 3 : 2;
        int32_t added = -1;
        std::string msg;
        const std::string good = level == 3 ? "533946112" : "53394611";
        EXPECT_FALSE(Make_Mesh_from_Codes(m, Program_Style_Presets, level, Mesh_Shared_Sides, {good, bad}, added, msg))
            << bad;
        EXPECT_EQ(msg, Mesh_Level_Name(level) + "ではないメッシュが含まれています。\r\n" + bad);
        EXPECT_EQ(Map_Bytes(m), before) << bad;
    }
    // Tenths of third-level squares over all Japan are refused before anything is made.
    std::string msg;
    EXPECT_EQ(
        Make_Mesh_in_Rect(m, Program_Style_Presets, 6, Mesh_Point, Rect_Data{123, 24, 146, 46}, {}, -1, nullptr, msg),
        -1);
    EXPECT_FALSE(msg.empty());
    EXPECT_EQ(Map_Bytes(m), before);
}

TEST(MeshMaker, SquaresInsideAPolygon) {
    Map_Data m = LatLong_Map();
    const Map_Info& h = m.Current_Map_Info;
    // A triangle over nine first-level squares' worth of second-level squares.
    auto at = [&](float lon, float lat) {
        Point_Data p;
        IdoKedo_to_Zahyo(p.X, p.Y, lon, lat, h);
        return p;
    };
    Add_ObjectKind(m, "県", Shape_Polygon, -1);
    Add_LineKind(m, "境界", Line_Pattern{}, -1);
    const int32_t l = Add_Test_Line(m, {at(139.0f, 35.0f), at(140.0f, 35.0f), at(139.0f, 35.6f), at(139.0f, 35.0f)});
    Add_Test_Object(m, 0, "三角", {l});
    Set_Line_Rect(m, l);
    Set_All_Object_Rect(m);
    std::string msg;
    const int32_t added = Make_Mesh_in_Rect(m, Program_Style_Presets, 1, Mesh_Point,
                                            Rect_Data{139.0f, 35.0f, 140.0f, 35.6f}, {0}, -1, nullptr, msg);
    Map_Data all = LatLong_Map();
    const int32_t every = Make_Mesh_in_Rect(all, Program_Style_Presets, 1, Mesh_Point,
                                            Rect_Data{139.0f, 35.0f, 140.0f, 35.6f}, {}, -1, nullptr, msg);
    EXPECT_GT(added, 0);
    EXPECT_LT(added, every);
    // Each square made touches the triangle: its centre or a corner lies
    // inside, or it holds a vertex; and every square whose centre lies
    // well inside is made.
    auto inside = [](double lon, double lat) { return lat >= 35 && lon >= 139 && (lon - 139) * 0.6 + (lat - 35) <= 0.6; };
    std::set<std::string> made;
    for (int32_t i = 1; i < m.Current_Map_Info.Object_Num; ++i) made.insert(m.Object_Data[size_t(i)].Names[0].Name1);
    for (double lat = 35.0 + 2.5 / 60; lat < 35.6; lat += 5.0 / 60)
        for (double lon = 139.0625; lon < 140; lon += 0.125) {
            const std::string code = Reference_Code(1, lat, lon);
            const double dl = 0.0625, da = 2.5 / 60;
            const bool any = inside(lon, lat) || inside(lon - dl, lat - da) || inside(lon + dl, lat - da) ||
                             inside(lon - dl, lat + da) || inside(lon + dl, lat + da);
            if (inside(lon, lat)) {
                EXPECT_TRUE(made.count(code)) << code;
            }
            if (!any) {
                EXPECT_FALSE(made.count(code)) << code;
            }
        }
}

TEST(MeshMaker, TheFrameLineKindTakesThePresetsPassed) {
    const Style_Presets stamped = Stamped_Style_Presets();
    Map_Data m = LatLong_Map();
    std::string msg;
    ASSERT_GT(Make_Mesh_in_Rect(m, stamped, 1, Mesh_Shared_Sides, Rect_Data{139.9f, 35.6f, 140.0f, 35.7f}, {}, -1,
                                nullptr, msg),
              0)
        << msg;
    int32_t added = 0;
    ASSERT_TRUE(Make_Mesh_from_Codes(m, stamped, 2, Mesh_Shared_Sides, {"53394611"}, added, msg)) << msg;
    ASSERT_EQ(m.Current_Map_Info.LineKind_Num, 2);
    for (int32_t k = 0; k < 2; ++k)
        EXPECT_EQ(m.LineKind_Data[std::size_t(k)].Pattern[0].Edge.Miter_Limit, Stamp_Blank_Line) << k;
}
