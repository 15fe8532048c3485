// The shapefile writer against GDAL: what it writes reads back through OGR
// with the same geometries, rings wound as OGR would wind them, the same
// attributes in Shift_JIS and a .prj GDAL identifies; a failing export
// leaves the set written before whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "common/file_util.h"
#include "exchange/shapefile_reader.h"
#include "exchange/shapefile_records.h"
#include "exchange/shapefile_writer.h"
#include "exchange/tests/exchange_fixture.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"
#include "mapdata/tests/geometry_tool.h"
#include "mapdata/tests/map_fixtures.h"

namespace {

// A plane rectangular map of zone 9 (JGD2000): map Y grows southward, so
// northing = -Y.
Map_Data Plane_Map() {
    Map_Data m = Empty_Map();
    m.Current_Map_Info.Coordinate.System = System_Plane;
    m.Current_Map_Info.Coordinate.Datum = Datum_JGD2000;
    m.Current_Map_Info.Coordinate.Zone = 9;
    Add_ObjectKind(m, "g", Shape_Polygon, -1);
    Add_LineKind(m, "k", Test_Pattern(0), -1);
    return m;
}

// The rectangles of the lines, as every map that is saved has them.
void Set_Rects(Map_Data& m) {
    for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) Set_Line_Rect(m, i);
    Set_All_Object_Rect(m);
}

Shp_Attribute_Table Names_Table(const std::vector<std::string>& names) {
    Shp_Attribute_Table t;
    t.Names = {"ObjName1", "POP"};
    t.Text_Flags = {-1, 0};
    for (std::size_t i = 0; i < names.size(); ++i) t.Rows.push_back({names[i], std::to_string(10 * (i + 1))});
    return t;
}

// A map without a coordinate system of one object per entry (its name and
// rings), exported to `path`: true with the note of the export in
// `message`.
using Ring_Object = std::pair<std::string, std::vector<std::vector<Point_Data>>>;
bool Export_Ring_Objects(const std::string& path, const std::vector<Ring_Object>& entries, std::string& message) {
    Map_Data m = Plane_Map();
    m.Current_Map_Info.Coordinate.System = System_None;
    std::vector<std::string> names;
    std::vector<int32_t> objects;
    for (const auto& [name, rings] : entries) {
        std::vector<int32_t> lines;
        for (const auto& r : rings) lines.push_back(Add_Test_Line(m, r));
        objects.push_back(Add_Test_Object(m, 0, name, lines));
        names.push_back(name);
    }
    Set_Rects(m);
    return Save_ShapeFile(m, path, objects, -1, Names_Table(names), nullptr, message);
}

uint32_t BE(const std::string& b, std::size_t at) {
    return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) | (uint32_t(uint8_t(b[at + 2])) << 8) |
           uint8_t(b[at + 3]);
}

// Two exports of the same n points over one another, without a coordinate
// system: export 0 with "old" rows, export 1 with "new" ones, the points
// of export e at Y = e; with `note` a 200-character text column as well,
// for a table of some size.
struct Two_Exports {
    Map_Data Maps[2] = {Plane_Map(), Plane_Map()};
    Shp_Attribute_Table Tables[2];
    std::vector<int32_t> Objects;
    Two_Exports(int n, bool note) {
        for (int e = 0; e < 2; ++e) {
            Map_Data& m = Maps[e];
            m.Current_Map_Info.Coordinate.System = System_None;
            m.ObjectKind_Data[0].Shape = Shape_Point;
            Tables[e].Names = {"EXPORT", "NUM"};
            Tables[e].Text_Flags = {-1, 0};
            if (note) {
                Tables[e].Names.push_back("NOTE");
                Tables[e].Text_Flags.push_back(-1);
            }
            for (int i = 0; i < n; ++i) {
                Add_PointObject(m, 0, "p", "", float(i), float(e));
                Tables[e].Rows.push_back({e == 0 ? "old" : "new", std::to_string(i)});
                if (note) Tables[e].Rows.back().push_back(std::string(200, char('a' + i % 26)));
            }
        }
        for (int i = 0; i < n; ++i) Objects.push_back(i);
    }
    bool Save(int e, const std::string& shp, std::string& message) const {
        return Save_ShapeFile(Maps[e], shp, Objects, -1, Tables[e], nullptr, message);
    }
    // Export e in a child process, killed with SIGKILL after `delay` microseconds.
    void Killed(int e, const std::string& shp, int64_t delay) const {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::string why;
            ::_exit(Save(e, shp, why) ? 0 : 1);
        }
        ::usleep(useconds_t(delay));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    }
};

}  // namespace

// The record writer alone, record by record: every kind of record (points,
// polylines of several parts, a polygon with its hole, null shapes among
// them, a file of null shapes only) reads back through OGR and through the
// record reader as it was given, the header's box that of the records with
// a shape (zeros without one).
TEST(ShapefileRecordWriter, EveryKindOfRecordReadsBackAsItWasGiven) {
    auto shape = [](std::vector<std::vector<Point_Data>> parts) {
        Shp_Out_Record r;
        for (const std::vector<Point_Data>& part : parts) {
            r.Starts.push_back(int32_t(r.Points.size()));
            r.Points.insert(r.Points.end(), part.begin(), part.end());
        }
        return r;
    };
    auto point = [](float x, float y) {
        Shp_Out_Record r;
        r.Point = {x, y};
        return r;
    };
    Shp_Out_Record null;
    null.Null = true;
    const std::vector<Point_Data> outer{{0, 0}, {0, 10}, {10.5f, 10}, {10.5f, 0}, {0, 0}};  // clockwise
    const std::vector<Point_Data> hole{{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}};
    struct Case {
        const char* name;
        int kind;
        std::vector<Shp_Out_Record> records;
        double box[4];  // X1, Y1, X2, Y2
    } cases[] = {
        {"points", 0, {point(1.5f, -2.25f), null, point(-100, 40)}, {-100, -2.25, 1.5, 40}},
        {"polylines",
         1,
         {shape({{{0, 0}, {1, 1}}, {{2, 2}, {3, -1}, {4, 4}}}), null, shape({{{5, 5}, {6, 7}}})},
         {0, -1, 6, 7}},
        {"polygon", 2, {null, shape({outer, hole})}, {0, 0, 10.5, 10}},
        {"nulls", 2, {null, null}, {0, 0, 0, 0}},
    };
    Temp_Folder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string shp, shx, message;
        ASSERT_TRUE(Encode_Shp_Records(c.records, c.kind, shp, shx, message)) << message;
        const std::string path = dir / (std::string(c.name) + ".shp");
        Write_Bytes(path, shp);
        Write_Bytes(dir / (std::string(c.name) + ".shx"), shx);
        EXPECT_EQ(BE(shp, 24) * 2, shp.size());
        EXPECT_EQ(BE(shx, 24) * 2, shx.size());
        for (int i = 0; i < 4; ++i) {
            double v = 0;
            std::memcpy(&v, shp.data() + 36 + 8 * i, 8);
            EXPECT_EQ(v, c.box[i]) << i;
        }
        // What was given, as OGR prints it.
        std::string given;
        char buf[64];
        for (std::size_t k = 0; k < c.records.size(); ++k) {
            const Shp_Out_Record& r = c.records[k];
            given += "F " + std::to_string(k) + " " +
                     std::to_string(r.Null        ? 0
                                    : c.kind == 0 ? 1
                                                  : r.Starts.size()) +
                     "\n";
            if (r.Null) continue;
            if (c.kind == 0) {
                std::snprintf(buf, sizeof buf, "P %.9g %.9g\n", double(r.Point.X), double(r.Point.Y));
                given += buf;
                continue;
            }
            for (std::size_t i = 0; i < r.Starts.size(); ++i) {
                given += "P";
                const std::size_t end = i + 1 < r.Starts.size() ? std::size_t(r.Starts[i + 1]) : r.Points.size();
                for (std::size_t j = std::size_t(r.Starts[i]); j < end; ++j) {
                    std::snprintf(buf, sizeof buf, " %.9g %.9g", double(r.Points[j].X), double(r.Points[j].Y));
                    given += buf;
                }
                given += "\n";
            }
        }
        EXPECT_EQ(Ogr_Dump(path), given);
        // The record reader takes every record back.
        Shp_Records records;
        ASSERT_TRUE(records.Open(path, message)) << message;
        EXPECT_EQ(records.Kind(), c.kind);
        ASSERT_EQ(records.Count(), c.records.size());
        Shp_Shape r;
        for (std::size_t k = 0; k < records.Count(); ++k) {
            ASSERT_TRUE(records.Read(k, r, message)) << message;
            const Shp_Out_Record& w = c.records[k];
            EXPECT_EQ(r.Number, int32_t(k + 1));
            EXPECT_EQ(r.Null, w.Null) << k;
            if (w.Null) continue;
            if (c.kind == 0) {
                EXPECT_EQ(r.X, w.Point.X) << k;
                EXPECT_EQ(r.Y, w.Point.Y) << k;
                continue;
            }
            std::vector<Point_Data> points;
            std::vector<int32_t> starts;
            for (const std::vector<Point_Data>& part : r.Parts) {
                starts.push_back(int32_t(points.size()));
                points.insert(points.end(), part.begin(), part.end());
            }
            EXPECT_EQ(starts, w.Starts) << k;
            ASSERT_EQ(points.size(), w.Points.size()) << k;
            for (std::size_t j = 0; j < points.size(); ++j) EXPECT_TRUE(Same_Point(points[j], w.Points[j])) << k;
        }
    }
}

TEST(ShapefileWriter, TwoPointsByteLayout) {
    Temp_Folder dir;
    Map_Data m = Plane_Map();
    m.ObjectKind_Data[0].Shape = Shape_Point;
    Add_PointObject(m, 0, "甲", "", 100.5f, 200.25f);
    Add_PointObject(m, 0, "乙", "", -50, 75);
    std::string message;
    ASSERT_TRUE(Save_ShapeFile(m, dir / "p.shp", {0, 1}, -1, Names_Table({"甲", "乙"}), nullptr, message)) << message;
    const std::string shp = Read_Bytes(dir / "p.shp"), shx = Read_Bytes(dir / "p.shx");
    ASSERT_EQ(shp.size(), 156u);
    EXPECT_EQ(BE(shp, 24), 78u);
    EXPECT_EQ(BE(shp, 100), 1u);
    EXPECT_EQ(BE(shp, 104), 10u);
    EXPECT_EQ(BE(shp, 128), 2u);
    ASSERT_EQ(shx.size(), 116u);
    EXPECT_EQ(BE(shx, 100), 50u);
    EXPECT_EQ(BE(shx, 108), 64u);
    EXPECT_EQ(Ogr_Dump(dir / "p.shp"), "F 0 1\nP 100.5 -200.25\nA ObjName1=甲\nA POP=10\nF 1 1\nP -50 -75\nA ObjName1=乙\nA POP=20\n");
    EXPECT_EQ(Read_Bytes(dir / "p.cpg"), "CP932");
    EXPECT_EQ(Run_Command("gdalsrsinfo -e " + Quote(dir / "p.prj") + " 2>/dev/null | grep -o 'EPSG:[0-9]*'"), "EPSG:2451\n");
}

TEST(ShapefileWriter, PolygonRingsAndPolylinePartsAsOgrWindsThem) {
    Temp_Folder dir;
    Map_Data m = Plane_Map();
    // Outer ring drawn one way, the hole the same way: the writer winds them.
    const int32_t outer = Add_Test_Line(m, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    const int32_t hole = Add_Test_Line(m, {{2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}});
    Add_Test_Object(m, 0, "穴", {outer, hole});
    const int32_t back = Add_Test_Line(m, {{20, 20}, {20, 30}, {30, 30}, {20, 20}});
    Add_Test_Object(m, 0, "逆", {back});
    Set_Rects(m);
    std::string message;
    ASSERT_TRUE(Save_ShapeFile(m, dir / "a.shp", {0, 1}, -1, Names_Table({"穴", "逆"}), nullptr, message)) << message;
    const std::string ours = Ogr_Dump(dir / "a.shp");
    Run_Command("ogr2ogr -f 'ESRI Shapefile' " + Quote(dir / "b.shp") + " " + Quote(dir / "a.shp") + " -lco ENCODING=CP932 2>&1");
    EXPECT_EQ(Ogr_Dump(dir / "b.shp"), ours);
    EXPECT_NE(ours.find("F 0 2\n"), std::string::npos) << ours;
    // Our reader gives the same rings back.
    Map_Data r = Empty_Map();
    Shp_Read_Result res;
    ASSERT_TRUE(Get_Shp_File(r, dir / "a.shp", 0, 0, false, false, res, nullptr, message));
    EXPECT_EQ(r.Current_Map_Info.Line_Num, 3);
    // A polyline of three lines: three parts in their stored directions.
    Map_Data l = Plane_Map();
    l.ObjectKind_Data[0].Shape = Shape_Line;
    const int32_t a = Add_Test_Line(l, {{0, 0}, {1, 1}});
    const int32_t b = Add_Test_Line(l, {{1, 1}, {2, 0}});
    const int32_t c = Add_Test_Line(l, {{5, 5}, {4, 4}});
    Add_Test_Object(l, 0, "道", {a, b, c}, -1, -1, Shape_Line);
    ASSERT_TRUE(Save_ShapeFile(l, dir / "l.shp", {0}, -1, Names_Table({"道"}), nullptr, message)) << message;
    EXPECT_EQ(Ogr_Dump(dir / "l.shp"), "F 0 3\nP 0 -0 1 -1\nP 1 -1 2 -0\nP 5 -5 4 -4\nA ObjName1=道\nA POP=10\n");
}

TEST(ShapefileWriter, PrjTextsGdalIdentifies) {
    struct Case {
        Coord_System System;
        Geodetic_Datum Datum;
        int Zone;
        const char* Epsg;
    };
    const Case cases[] = {
        {System_LatLong, Datum_Tokyo, 0, "EPSG:4301"},  {System_LatLong, Datum_JGD2000, 0, "EPSG:4612"},
        {System_Plane, Datum_Tokyo, 3, "EPSG:30163"},   {System_Plane, Datum_JGD2000, 9, "EPSG:2451"},
        {System_Plane, Datum_JGD2000, 19, "EPSG:2461"}, {System_Plane, Datum_Tokyo, 13, "EPSG:30173"}};
    Temp_Folder dir;
    for (const Case& c : cases) {
        Map_Info info;
        info.Coordinate.System = c.System;
        info.Coordinate.Datum = c.Datum;
        info.Coordinate.Zone = int16_t(c.Zone);
        Write_Bytes(dir / "x.prj", Shp_Prj_Text(info) + "\r\n");
        EXPECT_EQ(Run_Command("gdalsrsinfo -e " + Quote(dir / "x.prj") + " 2>/dev/null | grep -o 'EPSG:[0-9]*'"),
                  std::string(c.Epsg) + "\n")
            << Shp_Prj_Text(info);
    }
    Map_Info zone3;
    zone3.Coordinate = {System_Plane, Datum_Tokyo, 3, Map_Projection::Sanson, {}};
    EXPECT_NE(Shp_Prj_Text(zone3).find("\"Japan_Zone_3\""), std::string::npos);
    EXPECT_NE(Shp_Prj_Text(zone3).find("Central_Meridian\",132.166666666667]"), std::string::npos);
    EXPECT_NE(Shp_Prj_Text(zone3).find("Latitude_Of_Origin\",36]"), std::string::npos);
    Map_Info unknown;
    unknown.Coordinate = {System_LatLong, Datum_None, 0, Map_Projection::Sanson, {}};
    EXPECT_EQ(Shp_Prj_Text(unknown), "");
}

TEST(ShapefileWriter, FieldNames) {
    std::vector<std::string> used = {"ObjName1"};
    EXPECT_EQ(Shp_Field_Name("人口", 3, used), "人口");  // 4 bytes in CP932
    EXPECT_EQ(Shp_Field_Name("人口", 7, used), "Data7");  // the same name twice
    EXPECT_EQ(Shp_Field_Name("世帯数（総数）", 8, used), "Data8");  // 14 bytes
    EXPECT_EQ(Shp_Field_Name("東京都の人口", 9, used), "Data9");  // 12 bytes
    EXPECT_EQ(Shp_Field_Name("人口増減率", 10, used), "人口増減率");  // 10 bytes
    EXPECT_EQ(Shp_Field_Name("POP人口", 11, used), "POP人口");  // 7 bytes
    EXPECT_EQ(Shp_Field_Name("ｶﾅ名", 12, used), "ｶﾅ名");  // half-width kana take one byte each
    EXPECT_EQ(Shp_Field_Name("😀", 13, used), "Data13");  // not in CP932
    EXPECT_EQ(Shp_Field_Name("POPULATION2005", 4, used), "POPULATION");
    EXPECT_EQ(Shp_Field_Name("POPULATION2010", 5, used), "POPULATI_1");
    EXPECT_EQ(Shp_Field_Name("objname1", 6, used), "objname1_1");
}

// Names CP932 cannot hold ("东莞市" with a simplified character, an emoji)
// are kept: such a table is written in UTF-8 with a .cpg that says so, and
// OGR reads every name back as it was; its field names fit ten bytes of
// UTF-8.  A table CP932 holds stays CP932.
TEST(ShapefileWriter, TextsBeyondCp932AreWrittenInUtf8) {
    Temp_Folder dir;
    struct Case {
        const char* Name;
        std::vector<std::string> Names;
        const char* Cpg;
        const char* Field;  // the second field's name as OGR reads it
    };
    const Case cases[] = {
        {"cp932", {"東京", "ｶﾅ", "髙橋"}, "CP932", "人口増減率"},
        {"simplified", {"东莞市", "湘桥区", "東京"}, "UTF-8", "人口增"},
        {"emoji", {"街😀", "a"}, "UTF-8", "人口增"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Map_Data m = Plane_Map();
        m.ObjectKind_Data[0].Shape = Shape_Point;
        Shp_Attribute_Table t = Names_Table(c.Names);
        t.Names[1] = c.Cpg == std::string("CP932") ? "人口増減率" : "人口增减率";
        std::vector<int32_t> objects;
        std::string expected;
        for (std::size_t i = 0; i < c.Names.size(); ++i) {
            Add_PointObject(m, 0, c.Names[i], "", float(i), 1);
            objects.push_back(int32_t(i));
            expected += "F " + std::to_string(i) + " 1\nP " + std::to_string(i) + " -1\nA ObjName1=" + c.Names[i] +
                        "\nA " + c.Field + "=" + std::to_string(10 * (i + 1)) + "\n";
        }
        const std::string shp = dir / (std::string(c.Name) + ".shp");
        std::string message;
        ASSERT_TRUE(Save_ShapeFile(m, shp, objects, -1, t, nullptr, message)) << message;
        EXPECT_EQ(Read_Bytes(dir / (std::string(c.Name) + ".cpg")), c.Cpg);
        EXPECT_EQ(Ogr_Dump(shp), expected);
    }
}

TEST(ShapefileWriter, RefusalsLeaveThePreviousSetWhole) {
    Temp_Folder dir;
    Map_Data m = Plane_Map();
    const int32_t sq = Add_Test_Line(m, {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    Add_Test_Object(m, 0, "良", {sq});
    const int32_t open = Add_Test_Line(m, {{20, 20}, {30, 20}, {30, 30}});
    Add_Test_Object(m, 0, "開", {open});
    Add_PointObject(m, 0, "点", "", 1, 1);
    m.Object_Data[2].Shape = Shape_Point;
    Set_Rects(m);
    std::string message;
    ASSERT_TRUE(Save_ShapeFile(m, dir / "s.shp", {0}, -1, Names_Table({"良"}), nullptr, message)) << message;
    std::vector<std::string> before;
    for (const char* e : {".shp", ".shx", ".dbf", ".prj", ".cpg"}) before.push_back(Read_Bytes(dir / (std::string("s") + e)));
    struct Case {
        const char* Name;
        std::vector<int32_t> Objects;
        const char* Message;
    };
    const Case cases[] = {
        {"no objects", {}, "オブジェクトがありません。"},
        {"mixed shapes", {0, 2}, "オブジェクトの形状が統一されていません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> names(c.Objects.size(), "x");
        EXPECT_FALSE(Save_ShapeFile(m, dir / "s.shp", c.Objects, -1, Names_Table(names), nullptr, message));
        EXPECT_EQ(message, c.Message);
    }
    // A value the table cannot hold, and a sibling that is a folder.
    Shp_Attribute_Table big = Names_Table({std::string(300, 'x')});
    EXPECT_FALSE(Save_ShapeFile(m, dir / "s.shp", {0}, -1, big, nullptr, message));
    std::filesystem::remove(dir / "s.cpg");
    std::filesystem::create_directory(dir / "s.cpg");
    EXPECT_FALSE(Save_ShapeFile(m, dir / "s.shp", {0}, -1, Names_Table({"x"}), nullptr, message));
    std::filesystem::remove(dir / "s.cpg");
    Write_Bytes(dir / "s.cpg", before[4]);
    int i = 0;
    for (const char* e : {".shp", ".shx", ".dbf", ".prj", ".cpg"})
        EXPECT_EQ(Read_Bytes(dir / (std::string("s") + e)), before[std::size_t(i++)]) << e;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path))
        EXPECT_EQ(entry.path().extension().string().find("zvtmp"), std::string::npos) << entry.path();
}

TEST(ShapefileWriter, ObjectsWithoutGeometryKeepTheirRows) {
    Temp_Folder dir;
    Map_Data m = Plane_Map();
    const int32_t sq = Add_Test_Line(m, {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    Add_Test_Object(m, 0, "一", {sq});
    Add_Test_Object(m, 0, "二", {});
    const int32_t sq2 = Add_Test_Line(m, {{20, 0}, {30, 0}, {30, 10}, {20, 0}});
    Add_Test_Object(m, 0, "三", {sq2});
    std::string message;
    ASSERT_TRUE(Save_ShapeFile(m, dir / "n.shp", {0, 1, 2}, -1, Names_Table({"一", "二", "三"}), nullptr, message)) << message;
    const std::string d = Ogr_Dump(dir / "n.shp");
    EXPECT_NE(d.find("F 1 0\nA ObjName1=二\n"), std::string::npos) << d;
    EXPECT_NE(d.find("A ObjName1=三\nA POP=30"), std::string::npos) << d;
}

TEST(ShapefileWriter, TouchingHolesAndIslandsAreValidForGeos) {
    // Holes meeting their outer ring at one point, on every side, at a
    // vertex or inside an edge, and islands touching their hole: GEOS
    // reads each record as the polygon the map draws, valid.
    Temp_Folder dir;
    const auto cases = geometry_test::Touching_Ring_Cases();
    std::vector<Ring_Object> entries;
    std::vector<std::string> wkts;
    for (const auto& c : cases) {
        entries.push_back({c.Name, c.Rings});
        wkts.push_back(c.Wkt);
    }
    std::string message;
    ASSERT_TRUE(Export_Ring_Objects(dir / "t.shp", entries, message)) << message;
    const auto got = geometry_test::Run_Shapely("layer_check " + Quote(dir / "t.shp"), wkts);
    ASSERT_EQ(got.size(), cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(got[k].substr(0, 8), "Valid 1 ") << cases[k].Name << ": " << got[k];
}

// Lines run out and back along a ring, into it or out of it, and bow ties
// whose loops' signed areas cancel, inside a ring, outside it or lying on
// its edges, a bow tie with a ring alike one of its loops, a square with a
// hole and rings touching on every side, each case one object: the file
// GDAL reads has, for GEOS, the area of the rings' even-odd fill the map
// shows (the line run out and back left out, the bow tie a hole where it
// lies inside, a bow tie on itself nothing, named in the note), and every
// record is a valid polygon the same as that fill, also where the pieces
// share edges (they are overlaid, the shared edges cancelling).
TEST(ShapefileWriter, RingsAlongAnotherGoOutAsTheyFill) {
    Temp_Folder dir;
    const auto cases = geometry_test::Object_Ring_Cases();
    std::vector<Ring_Object> entries;
    std::vector<std::string> groups;
    for (const auto& c : cases) {
        entries.push_back({c.Name, c.Rings});
        for (const auto& r : c.Rings) groups.push_back("R " + geometry_test::Coords(r));
        groups.push_back("--");
    }
    std::string message;
    ASSERT_TRUE(Export_Ring_Objects(dir / "a.shp", entries, message)) << message;
    EXPECT_EQ(message,
              "次の1件のオブジェクトは面形状になっていないか面積がないため、図形のないレコードとして出力しました。\n"
              "bow tie on itself");
    const auto fill = geometry_test::Run_Shapely("fill", groups);
    ASSERT_EQ(fill.size(), cases.size());
    std::vector<std::string> fills;
    for (const std::string& f : fill) fills.push_back(f == "EMPTY" ? "GEOMETRYCOLLECTION EMPTY" : f);
    const auto area = geometry_test::Run_Shapely("area", fills);
    const auto got = geometry_test::Run_Shapely("layer_check " + Quote(dir / "a.shp"), fill);
    ASSERT_EQ(area.size(), cases.size());
    ASSERT_EQ(got.size(), cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].Name + ": " + got[k] + " / " + fill[k]);
        std::istringstream in(got[k]);
        std::string validity;
        int same = 0;
        double a = -1;
        in >> validity >> same >> a;
        EXPECT_NEAR(a, std::stod(area[k]), 1e-9);
        EXPECT_EQ(same, 1);
        if (fill[k] != "EMPTY") {
            EXPECT_EQ(validity, "Valid");
        }
    }
}

// Objects the map draws but no shape can be written for (lines that do not
// close, a ring of two points, a line of one point) go out as records
// without a shape, named in the note of the export; the group's other
// objects go out as they are, a bow tie and a ring that touches itself as
// the two areas they show.
TEST(ShapefileWriter, ObjectsWithoutAWritableShapeAreNamedAndTheRestWritten) {
    Temp_Folder dir;
    Map_Data m = Plane_Map();
    m.Current_Map_Info.Coordinate.System = System_None;
    const std::vector<std::vector<Point_Data>> rings = {
        {{0, 0}, {10, 0}, {10, 10}, {0, 0}},
        {{20, 20}, {30, 20}, {30, 30}},
        {{40, 40}, {41, 41}, {40, 40}},
        {{50, 50}, {52, 52}, {52, 50}, {50, 52}, {50, 50}},
        {{60, 0}, {70, 0}, {70, 10}, {60, 0}},
        {{80, 0}, {82, 0}, {84, 2}, {86, 0}, {86, 4}, {84, 2}, {82, 4}, {80, 0}}};
    const char* names[] = {"良", "開", "針", "蝶", "可", "八"};
    std::vector<int32_t> objects;
    for (std::size_t k = 0; k < rings.size(); ++k)
        objects.push_back(Add_Test_Object(m, 0, names[k], {Add_Test_Line(m, rings[k])}));
    objects.push_back(Add_Test_Object(m, 0, "無", {}));
    Set_Rects(m);
    std::string message;
    ASSERT_TRUE(Save_ShapeFile(m, dir / "b.shp", objects, -1, Names_Table({"良", "開", "針", "蝶", "可", "八", "無"}),
                               nullptr, message));
    EXPECT_EQ(message,
              "次の2件のオブジェクトは面形状になっていないか面積がないため、図形のないレコードとして出力しました。\n開"
              "\n針");
    const auto got = geometry_test::Run_Shapely(
        "layer_check " + Quote(dir / "b.shp"),
        {"POLYGON((0 0,10 0,10 10,0 0))", "EMPTY", "EMPTY",
         "MULTIPOLYGON(((50 50,51 51,50 52,50 50)),((51 51,52 52,52 50,51 51)))", "POLYGON((60 0,70 0,70 10,60 0))",
         "MULTIPOLYGON(((80 0,82 0,84 2,82 4,80 0)),((84 2,86 0,86 4,84 2)))", "EMPTY"});
    EXPECT_EQ(got, (std::vector<std::string>{"Valid 1 50.0", "Empty 1 0", "Empty 1 0", "Valid 1 2.0", "Valid 1 50.0",
                                             "Valid 1 12.0", "Empty 1 0"}));
    // Lines: one of a single point.
    Map_Data l = Plane_Map();
    l.Current_Map_Info.Coordinate.System = System_None;
    l.ObjectKind_Data[0].Shape = Shape_Line;
    Add_Test_Object(l, 0, "道", {Add_Test_Line(l, {{0, 0}, {1, 1}})}, -1, -1, Shape_Line);
    Add_Test_Object(l, 0, "点", {Add_Test_Line(l, {{5, 5}, {5, 5}})}, -1, -1, Shape_Line);
    ASSERT_TRUE(Save_ShapeFile(l, dir / "l.shp", {0, 1}, -1, Names_Table({"道", "点"}), nullptr, message)) << message;
    EXPECT_EQ(message, "次の1件のオブジェクトは長さのある線がないため、図形のないレコードとして出力しました。\n点");
    EXPECT_EQ(Ogr_Dump(dir / "l.shp"), "F 0 1\nP 0 0 1 1\nA ObjName1=道\nA POP=10\nF 1 0\nA ObjName1=点\nA POP=20\n");
    // Nothing to say: no note.
    ASSERT_TRUE(Save_ShapeFile(l, dir / "l.shp", {0}, -1, Names_Table({"道"}), nullptr, message)) << message;
    EXPECT_EQ(message, "");
}

TEST(ShapefileWriter, GroupTableAndUpsideDownWithoutCoordinateSystem) {
    Temp_Folder dir;
    Map_Data m = Plane_Map();
    m.Current_Map_Info.Coordinate.System = System_None;
    m.ObjectKind_Data[0].Shape = Shape_Point;
    Add_DefAttr_Item(m, 0, "人口", "");
    Add_DefAttr_Item(m, 0, "NAMEOFTHEPLACE", "STR");
    Add_PointObject_DefAttr(m, 0, "甲", 3, 4, "120\t東京");
    std::vector<int32_t> objects;
    Shp_Attribute_Table t;
    Make_Group_Export(m, 0, -1, objects, t);
    ASSERT_EQ(objects, std::vector<int32_t>{0});
    EXPECT_EQ(t.Names, (std::vector<std::string>{"ObjName1", "ObjName2", "人口", "NAMEOFTHEP"}));
    EXPECT_EQ(t.Text_Flags, (std::vector<int16_t>{-1, -1, 0, -1}));
    std::string message;
    for (bool reverse : {true, false}) {
        ASSERT_TRUE(Save_ShapeFile(m, dir / "u.shp", objects, -1, t, nullptr, message, reverse)) << message;
        EXPECT_EQ(Ogr_Dump(dir / "u.shp"), std::string("F 0 1\nP 3 ") + (reverse ? "-4" : "4") +
                                               "\nA ObjName1=甲\nA ObjName2=\nA 人口=120\nA NAMEOFTHEP=東京\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "u.prj"));
    }
    EXPECT_FLOAT_EQ(m.Object_Data[0].Center[0].Y, 4);
}

// An export killed at any moment leaves the old set, the new set, or a set
// the reader refuses; never the shapes of one export with the table of
// the other.  Both exports have the same number of records, so only the
// order of the renames can keep them apart.
TEST(ShapefileWriter, KilledExportsNeverLeaveAMixedSet) {
    Temp_Folder dir;
    const int n = 20000;
    const Two_Exports ex(n, false);
    const std::string shp = dir / "k.shp";
    std::string message;
    ASSERT_TRUE(ex.Save(0, shp, message)) << message;
    // The length of one export, to spread the kills over it.
    auto now = [] { return std::chrono::steady_clock::now(); };
    const auto t0 = now();
    ASSERT_TRUE(ex.Save(1, shp, message)) << message;
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(now() - t0).count() + 1;
    int refused = 0, whole = 0;
    for (int k = 0; k < 60; ++k) {
        ex.Killed(k % 2, shp, span * (k % 20) / 16);
        Map_Data m = Empty_Map();
        Add_ObjectKind(m, "g", Shape_Point, -1);
        Shp_Read_Result r;
        if (!Get_Shp_File(m, shp, 0, 0, false, false, r, nullptr, message)) {
            EXPECT_FALSE(message.empty());
            ++refused;
            continue;
        }
        int32_t surplus = 0;
        ASSERT_TRUE(Get_Dbf_File_Map(m, shp, 0, r, surplus, message)) << message;
        ASSERT_EQ(m.Current_Map_Info.Object_Num, n);
        // Every record's shape and row come from the same export.
        const float y = m.Object_Data[0].Center[0].Y;
        ASSERT_TRUE(y == 0 || y == 1);
        const std::string label = y == 0 ? "old\t" : "new\t";
        for (int i = 0; i < n; ++i) {
            const Map_Object& o = m.Object_Data[std::size_t(i)];
            ASSERT_EQ(o.Center[0].Y, y) << k << " " << i;
            ASSERT_EQ(o.Center[0].X, float(i));
            ASSERT_EQ(o.DefAttr_Data, label + std::to_string(i)) << k << " " << i;
        }
        ++whole;
    }
    std::printf("%d kills: %d sets whole, %d refused\n", refused + whole, whole, refused);
    // The next export makes the set whole again; the index it replaces
    // keeps its permissions.
    ASSERT_TRUE(ex.Save(0, shp, message)) << message;
    EXPECT_NE(Ogr_Dump(shp).find("A EXPORT=old"), std::string::npos);
    namespace fs = std::filesystem;
    const fs::perms own = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(dir / "k.shx", own);
    ASSERT_TRUE(ex.Save(1, shp, message)) << message;
    EXPECT_EQ(fs::status(dir / "k.shx").permissions(), own);
}

// An export over an earlier one, killed at moments spread over its length,
// leaves the old set or the new one whole as GDAL reads it, all but rarely:
// the new files are on disk before the old index goes, and the renames that
// follow are back to back, so only a kill among those few system calls
// finds no set.  The exports are of the size of a sample map's groups (50
// to 150 objects), where the renames are a large share of an export.
TEST(ShapefileWriter, KilledExportsLeaveTheOldOrTheNewSetWhole) {
    Temp_Folder dir;
    struct Size {
        int N;
        std::unique_ptr<Two_Exports> Ex;
        std::string Shp;
        std::string Dumps[2];  // each set as GDAL reads it when whole
        int64_t Span = 1;      // the length of one export
        int On_Disk = 1;
    };
    Size sizes[] = {{50, nullptr, "", {}, 1, 1}, {100, nullptr, "", {}, 1, 1}, {150, nullptr, "", {}, 1, 1}};
    std::string message;
    // GDAL's reading of each set after each export or kill, by one process.
    Gdal_Session gdal("exchange/tests/ogr_batch.py");
    auto ogr_dump = [&](const std::string& shp) {
        const Gdal_Answer a = gdal.Ask({"dump", shp});
        return a.Done ? Single_Precision_Dump(a.Text) : a.Text;
    };
    auto now = [] { return std::chrono::steady_clock::now(); };
    for (Size& z : sizes) {
        z.Ex = std::make_unique<Two_Exports>(z.N, true);
        z.Shp = dir / ("k" + std::to_string(z.N) + ".shp");
        for (int e = 0; e < 2; ++e) {
            const auto t0 = now();
            ASSERT_TRUE(z.Ex->Save(e, z.Shp, message)) << message;
            z.Span =
                std::max<int64_t>(z.Span, std::chrono::duration_cast<std::chrono::microseconds>(now() - t0).count());
            z.Dumps[e] = ogr_dump(z.Shp);
            ASSERT_NE(z.Dumps[e].find(e == 0 ? "A EXPORT=old" : "A EXPORT=new"), std::string::npos) << z.Dumps[e];
        }
    }
    int whole = 0;
    const int kills = 40;
    for (int k = 0; k < kills; ++k) {
        Size& z = sizes[k % 3];
        z.Ex->Killed(1 - z.On_Disk, z.Shp, z.Span * (k % 20) / 16);
        const std::string dump = ogr_dump(z.Shp);
        if (dump == z.Dumps[0] || dump == z.Dumps[1]) {
            ++whole;
            z.On_Disk = dump == z.Dumps[0] ? 0 : 1;
            continue;
        }
        // Cut in the few renames after the old index went: the set lacks its
        // index, so every reader refuses it; it is never read as a mix.
        EXPECT_FALSE(std::filesystem::exists(Remove_Extension(z.Shp) + ".shx"))
            << "kill " << k << " left a set read as\n"
            << dump;
        EXPECT_TRUE(dump.rfind("F ", 0) != 0 && dump.find("\nF ") == std::string::npos) << dump;
        // The next kill starts from a whole set again.
        ASSERT_TRUE(z.Ex->Save(z.On_Disk, z.Shp, message)) << message;
    }
    std::printf("%d kills: %d left a whole set\n", kills, whole);
    // The window is a few system calls long: a kill of the 40 may fall in
    // it on a loaded machine, rarely two.
    EXPECT_GE(whole, 38);
}

// Rings GEOS takes as valid come back valid through an import and an
// export, though vertices less than 1e-6 degrees apart become one in single
// precision: a sliver turns into a spike, a notch's tip into a point the
// ring passes twice, a short edge into a repeated vertex.
TEST(ShapefileWriter, ValidRingsStayValidThroughSinglePrecision) {
    Temp_Folder dir;
    Make_Shapefile(dir.Path, "src",
                   "WKT,NAME\n"
                   "\"POLYGON ((140 40,141 40,141.5 40.5,141.0000001 40.0000002,141 41,140 41,140 40))\",sliver\n"
                   "\"POLYGON ((140 40,141 40,142 40,142 42,141.2 42,141.0000001 40.0000003,140.8 42,140 42,140 40))\",notch\n"
                   "\"POLYGON ((140 40,141 40,141.0000001 40,142 40,142 41,140 41,140 40),"
                   "(140.5 40.2,140.5 40.8,141.5 40.8,141.5 40.2,141.4999999 40.2000001,140.5 40.2))\",repeat\n"
                   "\"POLYGON ((140 40,143 40,143 43,140 43,140 40),(141 41,141 42,141.5 42,141.5 41.0000002,142 42,142 41,"
                   "141.5000001 41,141 41))\",hole\n",
                   "-nlt POLYGON");
    const std::string valid_sql = " -dialect sqlite -sql 'SELECT NAME, ST_IsValid(geometry) AS v FROM ";
    auto validity = [&](const std::string& name) {
        return Run_Command("ogrinfo -ro -q " + Quote(dir / (name + ".shp")) + valid_sql + name +
                           "' 2>&1 | grep -E '(NAME|v) \\(' | sed 's/^ *//'");
    };
    const std::string all_valid = "NAME (String) = sliver\nv (Integer) = 1\nNAME (String) = notch\nv (Integer) = 1\n"
                                  "NAME (String) = repeat\nv (Integer) = 1\nNAME (String) = hole\nv (Integer) = 1\n";
    ASSERT_EQ(validity("src"), all_valid);
    Map_Data m = Plane_Map();
    m.Current_Map_Info.Coordinate.System = System_None;
    Shp_Read_Result r;
    std::string message;
    ASSERT_TRUE(Get_Shp_File(m, dir / "src.shp", 0, 0, false, false, r, nullptr, message)) << message;
    Set_Rects(m);
    Shp_Attribute_Table t;
    t.Names = {"NAME"};
    t.Text_Flags = {-1};
    t.Rows = {{"sliver"}, {"notch"}, {"repeat"}, {"hole"}};
    ASSERT_TRUE(Save_ShapeFile(m, dir / "out.shp", {0, 1, 2, 3}, -1, t, nullptr, message)) << message;
    EXPECT_EQ(validity("out"), all_valid);
    // The areas are those of the source, and no vertex repeats the one before.
    const std::string areas = " -dialect sqlite -sql 'SELECT NAME, round(ST_Area(geometry), 4) AS a FROM ";
    auto area_of = [&](const std::string& name) {
        return Run_Command("ogrinfo -ro -q " + Quote(dir / (name + ".shp")) + areas + name + "' 2>&1 | grep -E ' a \\('");
    };
    EXPECT_EQ(area_of("out"), area_of("src"));
    const std::string shp = Read_Bytes(dir / "out.shp");
    for (std::size_t rec = 100; rec + 8 < shp.size();) {
        const std::size_t content = 2 * BE(shp, rec + 4);
        int32_t parts = 0, points = 0;
        std::memcpy(&parts, shp.data() + rec + 8 + 36, 4);
        std::memcpy(&points, shp.data() + rec + 8 + 40, 4);
        const char* p = shp.data() + rec + 8 + 44 + 4 * std::size_t(parts);
        for (int32_t k = 1; k < points; ++k) EXPECT_NE(std::memcmp(p + 16 * (k - 1), p + 16 * k, 16), 0) << rec << " " << k;
        rec += 8 + content;
    }
}
