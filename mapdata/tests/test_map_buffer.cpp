// The map data buffer and map merging: slots that give back what they were
// given (by the bytes of the map file writer), the renumbering of a merge,
// coordinate conversion checked against PROJ's cs2cs, the joining of groups
// and kinds, and the refusals that leave the map and both slots as they
// were.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "coords_tool.h"
#include "map_fixtures.h"
#include "mapdata/datum.h"
#include "mapdata/map_buffer.h"
#include "mapdata/map_file.h"
#include "mapdata/map_rect.h"
#include "mapdata/projection.h"

namespace {

std::string Bytes(const Map_Data& m) {
    Binary_Writer w;
    EXPECT_TRUE(Write_MapFile_Body(m, w)) << w.Error();
    return w.Take_Bytes();
}

// Random_Map with derived rectangles as a merge computes them, and no mesh
// levels (kinds of one level are always joined).
Map_Data Merge_Ready_Map(uint32_t seed) {
    Map_Data m = Random_Map(seed);
    for (Line_Kind& k : m.LineKind_Data) k.Mesh = -1;
    for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l) Set_Line_Rect(m, l);
    Set_All_Object_Rect(m);
    Get_Map_Rect(m, m.Current_Map_Info.Extent);
    return m;
}

// A map with one normal group, one aggregated group, a line kind, `lines`
// lines along the X axis and objects naming them.
Map_Data Small_Map(const std::string& prefix, int32_t lines) {
    Map_Data m = Empty_Map();
    Add_LineKind(m, prefix + "線", Test_Pattern(1), -1);
    Add_ObjectKind(m, prefix + "面", Shape_Line, -1);
    m.ObjectKind_Data[0].Use_LineKind.assign(1, true);
    const int32_t agg = Add_ObjectKind(m, prefix + "集成", Shape_Line, -1);
    Make_Aggregated(m, agg);
    for (int32_t i = 0; i < lines; ++i) Add_Test_Line(m, {{float(i), 0}, {float(i + 1), 0}});
    for (int32_t i = 0; i < lines; ++i) {
        const int32_t o = Add_Test_Object(m, 0, prefix + std::to_string(i), {i}, -1, -1, Shape_Line);
        m.Object_Data[o].Center[0] = {float(i) + 0.5f, 0, -1, -1};
    }
    m.Current_Map_Info.Comment = prefix + "の注記";
    return m;
}

// The map and both slots, to show that a refused merge changed nothing
// (the slots' headers only when their counts are beyond their arrays).
std::string State(const Map_Data& map, const MapData_Buffer& b, bool whole_slots) {
    std::string s = Bytes(map);
    for (const Map_Data& slot : b.Slot) {
        if (whole_slots) {
            s += Bytes(slot);
        } else {
            const Map_Info& h = slot.Current_Map_Info;
            s += std::to_string(h.ObjectKind_Num) + "," + std::to_string(h.Object_Num) + "," +
                 std::to_string(h.LineKind_Num) + "," + std::to_string(h.Line_Num) + ";";
        }
    }
    return s;
}

TEST(MapBuffer, SlotGivesBackTheMapByteForByte) {
    MapData_Buffer b;
    Clear_MapData_Buffer(b);
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        // A larger map first, so that the slot holds stale entries beyond
        // the counts of the next one.
        MapData_to_Buffer(Random_Map(seed + 100, 80, 120), b, 1);
        const Map_Data m = Random_Map(seed);
        MapData_to_Buffer(m, b, 1);
        Map_Data back;
        Buffer_to_MapData(b, 1, back);
        EXPECT_EQ(Bytes(back), Bytes(m)) << seed;
        EXPECT_EQ(back.Line_Data.size(), std::size_t(m.Current_Map_Info.Line_Num));
        EXPECT_EQ(back.LineKind_Data.size(), std::size_t(m.Current_Map_Info.LineKind_Num) + 1);
        EXPECT_MAP_VALID(back);
    }
    EXPECT_THROW(MapData_to_Buffer(Empty_Map(), b, 2), std::out_of_range);
    Map_Data m;
    EXPECT_THROW(Buffer_to_MapData(b, -1, m), std::out_of_range);
}

TEST(MapBuffer, ClearedSlotGivesAnEmptyMap) {
    MapData_Buffer b;
    MapData_to_Buffer(Random_Map(7), b, 0);
    b.Slot[0].Map_Compass.Mark.Word = "北";
    Clear_MapData_Buffer(b);
    Map_Data m = Random_Map(8);
    Buffer_to_MapData(b, 0, m);
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 0);
    EXPECT_TRUE(m.Line_Data.empty());
    EXPECT_TRUE(m.Object_Data.empty());
    EXPECT_EQ(m.Current_Map_Info.Coordinate.System, System_None);
    EXPECT_EQ(m.Current_Map_Info.Coordinate.Datum, Datum_None);
    EXPECT_EQ(m.Current_Map_Info.Comment, "");
    EXPECT_EQ(m.Map_Compass.Mark.Word, "北");  // the compass is kept
    EXPECT_EQ(m.Current_Map_Info.North_Angle, 3.5f);  // so are the other header fields
    EXPECT_MAP_VALID(m);
}

TEST(MapBuffer, MergeIntoAnEmptySlotKeepsEverything) {
    for (uint32_t seed : {11u, 12u, 13u}) {
        Map_Data m = Merge_Ready_Map(seed);
        m.Current_Map_Info.Coordinate.System = System_None;
        MapData_Buffer b;
        Clear_MapData_Buffer(b);
        MapData_to_Buffer(m, b, 1);
        Map_Data merged = Empty_Map();
        std::string message;
        ASSERT_TRUE(Combine_MapData_Buffer(merged, b, false, Zahyo_Transform{}, true, message)) << message;
        EXPECT_MAP_VALID(merged);
        const Map_Info& h = merged.Current_Map_Info;
        EXPECT_EQ(h.Comment, "\r\n" + m.Current_Map_Info.Comment);
        // The header fields of slot 0 (emptied) win.
        EXPECT_EQ(h.Coordinate.System, System_None);
        EXPECT_EQ(h.Scale_Value, 0);
        EXPECT_EQ(h.North_Angle, 0);
        EXPECT_EQ(merged.Map_Precision.Distance_Precision, 0);
        EXPECT_TRUE(h.Time_Mode);
        // Everything else is slot 1's, byte for byte.
        merged.Current_Map_Info = m.Current_Map_Info;
        merged.Map_Precision = m.Map_Precision;
        merged.Map_Compass = m.Map_Compass;
        EXPECT_EQ(Bytes(merged), Bytes(m)) << seed;
        // The buffer was emptied.
        EXPECT_EQ(b.Slot[1].Current_Map_Info.Object_Num, 0);
    }
}

TEST(MapBuffer, MergeRenumbersSlotOnesReferences) {
    Map_Data a = Small_Map("甲", 3), c = Small_Map("乙", 5);
    Add_LineKind(a, "甲2", Test_Pattern(2), -1);
    // Slot 1: an aggregated object with member 2, a succession to object 1
    // and one to none, a pattern tied to its aggregated group.
    const int32_t agg = Add_Test_Object(c, 1, "集成", {2, 4}, -1, -1, Shape_Line);
    c.Object_Data[agg].Center[0] = {3, 0, -1, -1};
    c.Object_Data[3].Succession = {{1, 20000001}, {-1, 20000002}};
    c.Object_Data[3].Succession_Num = 2;
    c.Line_Data[3].Kind = {{0, -1, 19991231}, {0, 20000001, -1}};
    c.Line_Data[3].Kind_Num = 2;
    Line_Kind& lk = c.LineKind_Data[0];
    lk.Pattern_Num = 2;
    lk.Pattern.push_back(Test_Pattern(5));
    lk.Pattern_Link = {{0, false}, {1, true}};
    c.ObjectKind_Data[1].Use_ObjGroup = {true, false};
    c.Current_Map_Info.Time_Mode = true;

    MapData_Buffer b;
    Clear_MapData_Buffer(b);
    MapData_to_Buffer(a, b, 0);
    MapData_to_Buffer(c, b, 1);
    Map_Data m;
    std::string message;
    ASSERT_TRUE(Combine_MapData_Buffer(m, b, false, Zahyo_Transform{}, false, message)) << message;
    EXPECT_MAP_VALID(m);
    const Map_Info& h = m.Current_Map_Info;
    const int32_t G0 = 2, O0 = 3, K0 = 2, L0 = 3;
    EXPECT_EQ(h.ObjectKind_Num, 4);
    EXPECT_EQ(h.Object_Num, 3 + 6);
    EXPECT_EQ(h.LineKind_Num, 3);
    EXPECT_EQ(h.Line_Num, 8);
    EXPECT_TRUE(h.Time_Mode);
    EXPECT_EQ(h.Comment, "甲の注記\r\n乙の注記");
    // A slot 1 element naming line 3 names line L0 + 3.
    EXPECT_EQ(m.Object_Data[O0 + 3].Element[0].Number, L0 + 3);
    EXPECT_EQ(m.Object_Data[O0 + 3].Kind, G0 + 0);
    // Member object 2 of the aggregated object is object O0 + 2.
    const Map_Object& ag = m.Object_Data[O0 + agg];
    EXPECT_EQ(ag.Kind, G0 + 1);
    EXPECT_EQ(ag.Element[0].Number, O0 + 2);
    EXPECT_EQ(ag.Element[1].Number, O0 + 4);
    // Successions move, a succession to no object stays -1.
    EXPECT_EQ(m.Object_Data[O0 + 3].Succession[0].Number, O0 + 1);
    EXPECT_EQ(m.Object_Data[O0 + 3].Succession[1].Number, -1);
    // Line kinds and their group links.
    EXPECT_EQ(m.Line_Data[L0 + 3].Kind[1].Kind, K0 + 0);
    EXPECT_EQ(m.LineKind_Data[K0].Pattern_Link[1].ObjGroup, G0 + 1);
    // No group of one map may use the other map's kinds or groups.
    EXPECT_EQ(m.ObjectKind_Data[0].Use_LineKind, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(m.ObjectKind_Data[G0].Use_LineKind, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(m.ObjectKind_Data[1].Use_ObjGroup, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(m.ObjectKind_Data[G0 + 1].Use_ObjGroup, (std::vector<bool>{false, false, true, false}));
    // Rectangles of the new entries and the extent.
    EXPECT_EQ(m.Line_Data[L0 + 4].Rect.X2, 5);
    EXPECT_EQ(ag.Rect.X1, 2);
    EXPECT_EQ(ag.Rect.X2, 5);
    EXPECT_EQ(h.Extent.X2, 5);
    // Without clearing, the slots keep their maps.
    EXPECT_EQ(Bytes(b.Slot[1]), Bytes(c));
}

TEST(MapBuffer, RandomMergesStayConsistent) {
    // Two random maps with periods, spare slots, aggregated groups and mesh
    // levels, merged with and without joining: the result passes the
    // consistency check, every entry is there until groups and kinds join,
    // and the map file reader takes the written result back unchanged.
    for (uint32_t seed = 20; seed < 28; ++seed) {
        const Map_Data a = Random_Map(seed), c = Random_Map(seed + 50, 30, 45);
        for (bool join : {false, true}) {
            MapData_Buffer b;
            MapData_to_Buffer(a, b, 0);
            MapData_to_Buffer(c, b, 1);
            b.Slot[1].Current_Map_Info.Coordinate.System = System_None;
            Map_Data m;
            std::string message;
            ASSERT_TRUE(Combine_MapData_Buffer(m, b, join, {1, 2, 0.6, 0.8, 1.5, -3, 4}, false, message)) << message;
            EXPECT_MAP_VALID(m);
            const Map_Info &h = m.Current_Map_Info, &ha = a.Current_Map_Info, &hc = c.Current_Map_Info;
            EXPECT_EQ(h.Object_Num, ha.Object_Num + hc.Object_Num);
            EXPECT_EQ(h.Line_Num, ha.Line_Num + hc.Line_Num);
            EXPECT_LE(h.ObjectKind_Num, ha.ObjectKind_Num + hc.ObjectKind_Num);
            EXPECT_LE(h.LineKind_Num, ha.LineKind_Num + hc.LineKind_Num);
            if (join) {
                EXPECT_LT(h.ObjectKind_Num, ha.ObjectKind_Num + hc.ObjectKind_Num);  // "集成" twice
            }
            Map_Data back;
            const std::string bytes = Bytes(m);
            Binary_Reader r(bytes);
            ASSERT_TRUE(Read_MapFile_Body(r, 0, back, message, Test_Style_Presets())) << message;
            EXPECT_EQ(Bytes(back), bytes);
        }
    }
}

TEST(MapBuffer, TransformWithoutCoordinateSystem) {
    struct Case {
        Zahyo_Transform t;
        float x, y, ex, ey;
    } cases[] = {
        {{10, 20, 0, 1, 2, 0, 0}, 11, 22, 2, 4},
        {{0, 0, 0, 1, 1, 0, 0}, 11, 22, 11, 22},
        {{0, 0, 1, 0, 1, 5, 5}, 1, 0, 5, 6},  // a quarter turn, then moved
        {{1, 1, 0, -1, 3, 0, 0}, 2, 3, -3, -6},
    };
    for (const Case& c : cases) {
        float x = c.x, y = c.y;
        Transform_Zahyo(x, y, c.t);
        EXPECT_EQ(x, c.ex);
        EXPECT_EQ(y, c.ey);
    }
    // The merge applies it to slot 1's vertices and points when slot 1 has
    // no coordinate system, whatever slot 0 has.
    Map_Data a = Small_Map("甲", 1), c = Small_Map("乙", 1);
    a.Current_Map_Info.Coordinate = {System_LatLong, Datum_JGD2000, 9, Map_Projection::Sanson, {139.5f, 35.5f}};
    c.Line_Data[0].Points = {{11, 22}, {13, 24}};
    c.Object_Data[0].Center[0] = {11, 22, -1, -1};
    MapData_Buffer b;
    MapData_to_Buffer(a, b, 0);
    MapData_to_Buffer(c, b, 1);
    Map_Data m;
    std::string message;
    ASSERT_TRUE(Combine_MapData_Buffer(m, b, false, {10, 20, 0, 1, 2, 0, 0}, false, message)) << message;
    EXPECT_EQ(m.Line_Data[1].Points[0].X, 2);
    EXPECT_EQ(m.Line_Data[1].Points[0].Y, 4);
    EXPECT_EQ(m.Line_Data[1].Points[1].X, 6);
    EXPECT_EQ(m.Object_Data[1].Center[0].Y, 4);
    EXPECT_EQ(m.Current_Map_Info.Coordinate.System, System_LatLong);
}

// Slot 0: latitude/longitude on JGD2000, Sanson, centred on Japan.
Map_Info LatLong_JGD_Header() {
    Map_Info h;
    h.Coordinate = {System_LatLong, Datum_JGD2000, 0, Map_Projection::Sanson, {138.0f, 36.0f}};
    return h;
}

// Merges a slot 1 whose one line holds the points (in its own coordinates)
// into a slot 0 with the header `h0`; returns the merged vertices.
std::vector<Point_Data> Merge_Points(const Map_Info& h0, const Map_Info& h1, const std::vector<Point_Data>& pts) {
    Map_Data a = Small_Map("甲", 1), c = Empty_Map();
    a.Current_Map_Info.Coordinate = h0.Coordinate;
    c.Current_Map_Info.Coordinate = h1.Coordinate;
    Add_LineKind(c, "線", Test_Pattern(1), -1);
    Add_Test_Line(c, pts);
    MapData_Buffer b;
    MapData_to_Buffer(a, b, 0);
    MapData_to_Buffer(c, b, 1);
    Map_Data m;
    std::string message;
    EXPECT_TRUE(Combine_MapData_Buffer(m, b, false, Zahyo_Transform{}, false, message)) << message;
    if (m.Current_Map_Info.Line_Num < 2) return {};
    return m.Line_Data[1].Points;
}

TEST(MapBuffer, CoordinatesThatStayAsTheyAre) {
    // Into a map without a system slot 1's coordinates are kept (they
    // cannot be placed), and so they are between plane maps of one zone and
    // datum.
    struct Case {
        Coordinate_Info c0, c1;
    } cases[] = {
        {{System_None, Datum_None, 0, Map_Projection::Sanson, {}},
         {System_LatLong, Datum_JGD2000, 0, Map_Projection::Sanson, {135, 35}}},
        {{System_None, Datum_None, 0, Map_Projection::Sanson, {}},
         {System_Plane, Datum_Tokyo, 9, Map_Projection::None, {}}},
        {{System_Plane, Datum_JGD2000, 9, Map_Projection::None, {}},
         {System_Plane, Datum_JGD2000, 9, Map_Projection::None, {}}},
    };
    const std::vector<Point_Data> pts{{-35000.5f, -12000.25f}, {81234.75f, 4321.5f}};
    for (const Case& c : cases) {
        Map_Info h0, h1;
        h0.Coordinate = c.c0;
        h1.Coordinate = c.c1;
        const std::vector<Point_Data> merged = Merge_Points(h0, h1, pts);
        ASSERT_EQ(merged.size(), pts.size());
        for (std::size_t i = 0; i < pts.size(); ++i) {
            EXPECT_EQ(merged[i].X, pts[i].X);
            EXPECT_EQ(merged[i].Y, pts[i].Y);
        }
    }
}

// cs2cs's latitude/longitude for each input line "a b".
std::vector<std::vector<double>> Cs2cs(const std::string& args, const std::vector<std::string>& lines) {
    return coords_test::Run_Tool("cs2cs -f %.12f " + args, lines);
}

// Compares merged vertices with PROJ's latitude and longitude: each vertex
// equals, to one step of Single, PROJ's point projected into slot 0, and it
// lies within 1e-6 degrees of PROJ's point beyond what storing the vertex
// as a Single takes (half a step, in degrees).
void Expect_Matches_Proj(const std::vector<Point_Data>& merged, const std::vector<std::vector<double>>& lonlat,
                         const Map_Info& h0) {
    ASSERT_EQ(merged.size(), lonlat.size());
    double worst_lat = 0, worst_lon = 0;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        ASSERT_GE(lonlat[i].size(), 2u);
        const double lon = lonlat[i][0], lat = lonlat[i][1];
        double ex = 0, ey = 0;
        IdoKedo_to_Zahyo(ex, ey, lon, lat, h0);
        EXPECT_LE(coords_test::Ulps(merged[i].X, ex), 1.0) << i;
        EXPECT_LE(coords_test::Ulps(merged[i].Y, ey), 1.0) << i;
        double mlon = 0, mlat = 0;
        Zahyo_to_IdoKedo(mlon, mlat, double(merged[i].X), double(merged[i].Y), h0);
        const float y = merged[i].Y;
        const double step_y = double(std::nextafter(std::fabs(y), INFINITY) - std::fabs(y)) / 2;
        double l2 = 0, lat_step = 0;
        Zahyo_to_IdoKedo(l2, lat_step, double(merged[i].X), double(y) - step_y, h0);
        const double float_room = std::fabs(lat_step - mlat);
        EXPECT_NEAR(mlat, lat, 1e-6 + float_room) << i;
        EXPECT_NEAR(mlon, lon, 1e-6) << i;
        worst_lat = std::max(worst_lat, std::fabs(mlat - lat));
        worst_lon = std::max(worst_lon, std::fabs(mlon - lon));
    }
    testing::Test::RecordProperty("largest_latitude_difference", coords_test::Num(worst_lat));
    testing::Test::RecordProperty("largest_longitude_difference", coords_test::Num(worst_lon));
}

TEST(MapBuffer, PlaneRectangularIntoLatLongAgreesWithCs2cs) {
    // Zone 9 on JGD2000 and on the Tokyo datum, merged into a JGD2000
    // latitude/longitude map.
    struct Case {
        Geodetic_Datum datum;
        std::string proj_args;  // easting northing -> longitude latitude (JGD2000)
    } cases[] = {
        {Datum_JGD2000, "EPSG:2451 EPSG:4612"},
        {Datum_Tokyo,
         "+proj=tmerc +lat_0=36 +lon_0=139.833333333333 +k=0.9999 +x_0=0 +y_0=0 +a=6377397.155 "
         "+rf=299.152813 +towgs84=-146.414,507.337,680.507 +units=m +no_defs +to +proj=longlat +ellps=GRS80 "
         "+towgs84=0,0,0 +no_defs"},
    };
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> d(-120000, 120000);
    std::vector<Point_Data> pts(60);
    for (Point_Data& p : pts) p = {d(rng), d(rng)};  // easting, minus northing
    const Map_Info h0 = LatLong_JGD_Header();
    for (const Case& c : cases) {
        Map_Info h1;
        h1.Coordinate = {System_Plane, c.datum, 9, Map_Projection::None, {}};
        const std::vector<Point_Data> merged = Merge_Points(h0, h1, pts);
        std::vector<std::string> input;
        const bool epsg = c.proj_args.rfind("EPSG", 0) == 0;
        for (const Point_Data& p : pts)
            input.push_back(epsg ? coords_test::Num(-p.Y) + " " + coords_test::Num(p.X)  // northing easting
                                 : coords_test::Num(p.X) + " " + coords_test::Num(-p.Y));
        std::vector<std::vector<double>> out = Cs2cs(c.proj_args, input);
        if (epsg)  // EPSG:4612 answers latitude first
            for (auto& row : out)
                if (row.size() >= 2) std::swap(row[0], row[1]);
        Expect_Matches_Proj(merged, out, h0);
    }
}

TEST(MapBuffer, TokyoLatLongIntoJgdLatLongAgreesWithCs2cs) {
    Map_Info h1;
    h1.Coordinate = {
        System_LatLong, Datum_Tokyo, 0, Map_Projection::Mercator, {135.0f, 0.0f}};  // Tokyo datum, Mercator
    const Map_Info h0 = LatLong_JGD_Header();
    std::vector<Point_Data> pts, lonlat;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            const float lon = 128 + 2.5f * j + 0.1f * i, lat = 26 + 2.5f * i + 0.05f * j;
            Point_Data p;
            IdoKedo_to_Zahyo(p.X, p.Y, lon, lat, h1);
            pts.push_back(p);
        }
    const std::vector<Point_Data> merged = Merge_Points(h0, h1, pts);
    std::vector<std::string> input;
    for (const Point_Data& p : pts) {
        double lon = 0, lat = 0;
        Zahyo_to_IdoKedo(lon, lat, double(p.X), double(p.Y), h1);
        input.push_back(coords_test::Num(lon) + " " + coords_test::Num(lat));
    }
    const std::vector<std::vector<double>> out =
        Cs2cs("+proj=longlat +a=6377397.155 +rf=299.152813 +towgs84=-146.414,507.337,680.507 +no_defs +to "
              "+proj=longlat +ellps=GRS80 +towgs84=0,0,0 +no_defs",
              input);
    Expect_Matches_Proj(merged, out, h0);
}

TEST(MapBuffer, JoinSameNamesAndMeshLevels) {
    struct Case {
        bool join;
        int32_t mesh;  // of both maps' group and kind
        int32_t groups, kinds;
    } cases[] = {
        {true, -1, 2 + 0, 1},  // one normal group "面" and one aggregated "集成" of each name
        {false, -1, 4, 2},
        {false, 3, 3, 1},  // same mesh level: the normal groups and the kinds join
    };
    for (const Case& c : cases) {
        Map_Data a = Small_Map("", 2), d = Small_Map("", 3);
        for (Map_Data* m : {&a, &d}) {
            m->LineKind_Data[0].Mesh = c.mesh;
            m->ObjectKind_Data[0].Mesh = c.mesh;
        }
        MapData_Buffer b;
        MapData_to_Buffer(a, b, 0);
        MapData_to_Buffer(d, b, 1);
        Map_Data m;
        std::string message;
        ASSERT_TRUE(Combine_MapData_Buffer(m, b, c.join, Zahyo_Transform{}, false, message)) << message;
        EXPECT_MAP_VALID(m);
        EXPECT_EQ(m.Current_Map_Info.ObjectKind_Num, c.groups) << c.join << c.mesh;
        EXPECT_EQ(m.Current_Map_Info.LineKind_Num, c.kinds) << c.join << c.mesh;
        // The normal objects of both maps are in the first group, with the kind.
        if (c.join || c.mesh != -1) {
            EXPECT_EQ(m.Object_Data[2].Kind, 0);
            EXPECT_EQ(m.Line_Data[2].Kind[0].Kind, 0);
            EXPECT_EQ(m.ObjectKind_Data[0].Name, "面");
        }
    }
}

TEST(MapBuffer, RefusedMergesChangeNothing) {
    const std::string overflow = "結合後の地図データの数が扱える範囲を超えるため、地図を結合できません。";
    struct Case {
        const char* what;
        Coordinate_Info c0, c1;
        std::function<void(MapData_Buffer&)> damage;
        std::string message;  // its first line
        bool whole_slots = true;
    } cases[] = {
        {"latitude/longitude into plane",
         {System_Plane, Datum_JGD2000, 9, Map_Projection::None, {}},
         {System_LatLong, Datum_JGD2000, 0, Map_Projection::Sanson, {135, 35}},
         nullptr,
         "緯度経度座標系の地図を平面直角座標系の地図に結合することはできません。"},
        {"plane of another zone",
         {System_Plane, Datum_JGD2000, 9, Map_Projection::None, {}},
         {System_Plane, Datum_JGD2000, 10, Map_Projection::None, {}},
         nullptr,
         "系番号または測地系の異なる平面直角座標系の地図は結合できません。"},
        {"plane of another datum",
         {System_Plane, Datum_JGD2000, 9, Map_Projection::None, {}},
         {System_Plane, Datum_Tokyo, 9, Map_Projection::None, {}},
         nullptr,
         "系番号または測地系の異なる平面直角座標系の地図は結合できません。"},
        {"plane without a datum",
         {System_LatLong, Datum_JGD2000, 0, Map_Projection::Sanson, {135, 35}},
         {System_Plane, Datum_None, 9, Map_Projection::None, {}},
         nullptr,
         "測地系が設定されていない平面直角座標系の地図は結合できません。"},
        {"zone 20",
         {System_LatLong, Datum_JGD2000, 0, Map_Projection::Sanson, {135, 35}},
         {System_Plane, Datum_JGD2000, 20, Map_Projection::None, {}},
         nullptr,
         "平面直角座標系の系番号が1～19の範囲にありません。"},
        {"unknown projection",
         {System_LatLong, Datum_JGD2000, 0, Stored_Map_Projection(7), {135, 35}},
         {System_LatLong, Datum_JGD2000, 0, Map_Projection::Sanson, {135, 35}},
         nullptr,
         "地図の座標系または投影法の設定が正しくありません。"},
        {"unknown system",
         {System_LatLong, Datum_JGD2000, 0, Map_Projection::Sanson, {135, 35}},
         {Stored_Coord_System(5), Datum_JGD2000, 0, Map_Projection::Sanson, {135, 35}},
         nullptr,
         "地図の座標系または投影法の設定が正しくありません。"},
        {"an object naming a missing line",
         {System_None, Datum_None, 0, Map_Projection::Sanson, {}},
         {System_None, Datum_None, 0, Map_Projection::Sanson, {}},
         [](MapData_Buffer& b) { b.Slot[1].Object_Data[1].Element[0].Number = 99; },
         "結合する地図データに不整合があるため、地図を結合できません。"},
        {"an aggregation cycle",
         {System_None, Datum_None, 0, Map_Projection::Sanson, {}},
         {System_None, Datum_None, 0, Map_Projection::Sanson, {}},
         [](MapData_Buffer& b) {
             Map_Data& s = b.Slot[1];
             const int32_t x = Add_Test_Object(s, 1, "環1", {0}, -1, -1, Shape_Line);
             Add_Test_Object(s, 1, "環2", {x}, -1, -1, Shape_Line);
             s.Object_Data[x].Element[0].Number = x + 1;
         },
         "結合する地図データに不整合があるため、地図を結合できません。"},
        {"more objects than Int32 holds",
         {System_None, Datum_None, 0, Map_Projection::Sanson, {}},
         {System_None, Datum_None, 0, Map_Projection::Sanson, {}},
         [](MapData_Buffer& b) { b.Slot[0].Current_Map_Info.Object_Num = std::numeric_limits<int32_t>::max() - 1; },
         overflow,
         false},
        {"more lines than Int32 holds",
         {System_None, Datum_None, 0, Map_Projection::Sanson, {}},
         {System_None, Datum_None, 0, Map_Projection::Sanson, {}},
         [](MapData_Buffer& b) { b.Slot[1].Current_Map_Info.Line_Num = std::numeric_limits<int32_t>::max(); },
         overflow,
         false},
        {"a vertex that is not a number",
         {System_LatLong, Datum_JGD2000, 0, Map_Projection::Sanson, {135, 35}},
         {System_Plane, Datum_JGD2000, 9, Map_Projection::None, {}},
         [](MapData_Buffer& b) { b.Slot[1].Line_Data[0].Points[1].X = std::nanf(""); },
         Coord_Status_Message(Coord_Status::Bad_Value)},
    };
    for (const Case& c : cases) {
        Map_Data a = Small_Map("甲", 2), d = Small_Map("乙", 2);
        a.Current_Map_Info.Coordinate = c.c0;
        d.Current_Map_Info.Coordinate = c.c1;
        MapData_Buffer b;
        MapData_to_Buffer(a, b, 0);
        MapData_to_Buffer(d, b, 1);
        if (c.damage) c.damage(b);
        Map_Data m = Random_Map(5);
        const std::string before = State(m, b, c.whole_slots);
        std::string message;
        EXPECT_FALSE(Combine_MapData_Buffer(m, b, true, Zahyo_Transform{}, true, message)) << c.what;
        EXPECT_EQ(message.substr(0, message.find("\r\n")), c.message) << c.what;
        EXPECT_EQ(State(m, b, c.whole_slots), before) << c.what;
    }
}

TEST(MapBuffer, SetIdoKedoByRect) {
    Map_Data m = Small_Map("", 2);  // lines from (0, 0) to (2, 0)
    m.Line_Data[1].Points[1] = {2, 50};
    m.Object_Data[0].Center[0] = {1, 25, -1, -1};
    m.Current_Map_Info.Coordinate.Datum = Datum_JGD2000;
    m.Current_Map_Info.Coordinate.Zone = 4;
    const Rect_Data R{0, 0, 2, 50}, L{135, 34, 137, 35};
    // Refused without a change: a rectangle without width or height, or not finite.
    for (const Rect_Data& bad : {Rect_Data{0, 0, 0, 50}, Rect_Data{0, 7, 2, 7}, Rect_Data{0, 0, std::nanf(""), 50}}) {
        const std::string before = Bytes(m);
        EXPECT_FALSE(Set_IdoKedo_by_Rect(m, L, bad));
        EXPECT_EQ(Bytes(m), before);
    }
    ASSERT_TRUE(Set_IdoKedo_by_Rect(m, L, R));
    const Map_Info& h = m.Current_Map_Info;
    EXPECT_EQ(h.Coordinate.System, System_LatLong);
    EXPECT_EQ(h.Coordinate.Projection, Map_Projection::Sanson);
    EXPECT_EQ(h.Coordinate.Center.X, 136);
    EXPECT_EQ(h.Coordinate.Center.Y, 34.5f);
    EXPECT_EQ(h.Coordinate.Datum, Datum_JGD2000);
    EXPECT_EQ(h.Coordinate.Zone, 4);
    EXPECT_EQ(h.Scale_Value, 1);
    EXPECT_EQ(h.Scale_Unit, "km");
    struct Expect {
        Point_Data p;
        double lon, lat;
    } expect[] = {{m.Line_Data[0].Points[0], 135, 34},
                  {m.Line_Data[1].Points[1], 137, 35},
                  {{m.Object_Data[0].Center[0].X, m.Object_Data[0].Center[0].Y}, 136, 34.5}};
    for (const Expect& e : expect) {
        double lon = 0, lat = 0;
        Zahyo_to_IdoKedo(lon, lat, double(e.p.X), double(e.p.Y), h);
        EXPECT_NEAR(lon, e.lon, 1e-5);
        EXPECT_NEAR(lat, e.lat, 1e-5);
    }    // Counts beyond their arrays convert what is there.
    Map_Data damaged = Small_Map("", 2);
    damaged.Line_Data[0].Point_Num = 1000;
    damaged.Object_Data[1].Center_Num = -3;
    damaged.Current_Map_Info.Line_Num = 50;
    EXPECT_TRUE(Set_IdoKedo_by_Rect(damaged, L, R));
    EXPECT_EQ(damaged.Object_Data[1].Center[0].X, 1.5f);
}

}  // namespace
