// The E00 importer against GDAL's AVCE00 driver: coverages written here in
// the export format's fixed columns read as GDAL reads them (arcs, polygons,
// label points, the INFO tables), damaged files are refused and the editor's
// map stays as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "common/binary_io.h"
#include "common/program_settings.h"
#include "common/text_encoding.h"
#include "exchange/e00_reader.h"
#include "exchange/shapefile_writer.h"
#include "exchange/tests/exchange_fixture.h"
#include "mapdata/map_build.h"
#include "mapdata/map_file.h"
#include "mapdata/tests/map_fixtures.h"
#include "styles/style_presets.h"
#include "styles/tests/stamped_presets.h"
#include "tests/support/memory_limit.h"

using namespace e00_test;

namespace {

struct E00_Read {
    Map_Data Map = Empty_Map();
    bool Ok = false;
    std::string Message;
    E00_Read_Notes Notes;
};
E00_Read Read(const std::string& path, bool several = false, const Run_Stop* stop = nullptr) {
    E00_Read r;
    r.Ok = Read_E00_File(r.Map, path, several, Program_Style_Presets, r.Notes, r.Message, nullptr, stop);
    return r;
}

// A map import of the one coverage into an empty map, with no system.
bool Import_One(Map_Data& map, const std::string& path, const Style_Presets& presets, std::string& message,
                std::vector<std::string>& warnings) {
    Shapefile_Import_Options o;
    o.Files = {path};
    o.System = System_None;
    return Run_E00_Map_Import(map, o, Program_Option_Info{}, presets, nullptr, message, warnings);
}

}  // namespace

TEST(E00Reader, PolygonCoverageAsGdalReadsIt) {
    Temp_Folder dir;
    for (int width : {10, 30, 31}) {  // records of 60, 80 and 81 columns
        SCOPED_TRACE(width);
        const std::string path = dir / ("t" + std::to_string(width) + ".e00");
        Write_Bytes(path, Polygon_Coverage(width, "TOKYO"));
        const std::string gdal = Run_Command("ogrinfo -ro -q " + Quote(path) + " PAL 2>&1");
        ASSERT_NE(gdal.find("NAME (String) = TOKYO"), std::string::npos) << gdal;
        ASSERT_NE(gdal.find("TEST-ID (Integer) = 7"), std::string::npos) << gdal;
        E00_Read r = Read(path);
        ASSERT_TRUE(r.Ok) << r.Message;
        const Map_Info& h = r.Map.Current_Map_Info;
        EXPECT_EQ(h.Line_Num, 2);
        ASSERT_EQ(h.Object_Num, 2);  // the universe polygon first
        const Object_Kind& g = r.Map.ObjectKind_Data[0];
        EXPECT_EQ(g.Name, "t" + std::to_string(width) + ".e00");
        EXPECT_EQ(g.Shape, Shape_Polygon);
        ASSERT_EQ(g.DefAttr_Num, 5);
        EXPECT_EQ(g.DefAttr[0].Title, "TEST#");
        EXPECT_EQ(g.DefAttr[1].Title, "TEST-ID");
        EXPECT_EQ(g.DefAttr[2].Title, "AREA");
        EXPECT_EQ(g.DefAttr[4].Title, "NAME");
        EXPECT_EQ(g.DefAttr[4].Unit, "CAT");
        EXPECT_EQ(r.Map.Object_Data[1].DefAttr_Data, "2\t7\t1.0000000E+02\t4.0000000E+01\tTOKYO");
        EXPECT_EQ(r.Map.Object_Data[1].Names[0].Name1, "2");
        EXPECT_EQ(r.Map.Object_Data[1].Element_Num, 2);
        // GDAL's arcs of the polygon, in its ArcIds order.
        EXPECT_NE(gdal.find("ArcIds (IntegerList) = (2:1,2)"), std::string::npos) << gdal;
        EXPECT_EQ(r.Map.Object_Data[1].Element[0].Number, 0);
        EXPECT_EQ(r.Map.Line_Data[1].Points[1].X, 10);
        EXPECT_EQ(r.Map.Line_Data[1].Points[1].Y, 0);
    }
}

TEST(E00Reader, ArcsOnlyLabelsOnlyAndSeveralFiles) {
    Temp_Folder dir;
    Write_Bytes(dir / "arcs.e00", "EXP  0 /TMP/A.E00\n" + Arcs() + "EOS\n");
    Write_Bytes(dir / "labs.e00", "EXP  0 /TMP/L.E00\nLAB  2\n" + F("%10d%10d%14.7E%14.7E\n", 1, 0, 1.5, 2.5) +
                                      F("%14.7E%14.7E%14.7E%14.7E\n", 1.5, 2.5, 1.5, 2.5) +
                                      F("%10d%10d%14.7E%14.7E\n", -1, 0, 0.0, 0.0) + "EOS\n");
    E00_Read a = Read(dir / "arcs.e00");
    ASSERT_TRUE(a.Ok) << a.Message;
    EXPECT_EQ(a.Map.ObjectKind_Data[0].Shape, Shape_Line);
    EXPECT_EQ(a.Map.Current_Map_Info.Object_Num, 2);
    EXPECT_EQ(a.Map.Object_Data[1].Element[0].Number, 1);
    const std::string gdal = Run_Command("ogrinfo -ro -q " + Quote(dir / "arcs.e00") + " ARC 2>&1");
    EXPECT_NE(gdal.find("LINESTRING (10 10,10 0,0 0)"), std::string::npos) << gdal;
    E00_Read l = Read(dir / "labs.e00");
    ASSERT_TRUE(l.Ok) << l.Message;
    EXPECT_EQ(l.Map.ObjectKind_Data[0].Shape, Shape_Point);
    EXPECT_FLOAT_EQ(l.Map.Object_Data[0].Center[0].X, 1.5f);
    EXPECT_FLOAT_EQ(l.Map.Object_Data[0].Center[0].Y, 2.5f);
    // Two files: groups after the files, objects A-1 … and B-1 ….
    Map_Data m = Empty_Map();
    Shapefile_Import_Options o;
    o.Files = {dir / "arcs.e00", dir / "labs.e00"};
    o.System = System_None;
    std::string message;
    std::vector<std::string> warnings;
    ASSERT_TRUE(Run_E00_Map_Import(m, o, Program_Option_Info{}, Program_Style_Presets, nullptr, message, warnings))
        << message;
    EXPECT_EQ(m.Current_Map_Info.ObjectKind_Num, 2);
    EXPECT_EQ(m.Object_Data[0].Names[0].Name1, "A-1");
    EXPECT_EQ(m.Object_Data[2].Names[0].Name1, "B-1");
    EXPECT_EQ(m.Current_Map_Info.Comment, "e00ファイル\r\n\r\narcs.e00\r\nlabs.e00\r\n");
    EXPECT_FLOAT_EQ(m.Object_Data[2].Center[0].Y, -2.5f);  // "その他" upside down
}

// A stop asked through the progress before a file, before any record of a
// file or after the last file: not done, no failure to tell, the map as it
// was.
TEST(E00Reader, AStopFromTheProgressPutsTheMapBack) {
    Temp_Folder dir;
    Write_Bytes(dir / "arcs.e00", "EXP  0 /TMP/A.E00\n" + Arcs() + "EOS\n");
    Shapefile_Import_Options o;
    o.Files = {dir / "arcs.e00", dir / "arcs.e00"};  // latitude/longitude, so that a second run merges
    const auto run = [&](Map_Data& map, Scripted_Stop& stop, Dbf_Questions& q) {
        std::string message;
        std::vector<std::string> warnings;
        const bool ok =
            Run_E00_Map_Import(map, o, Program_Option_Info{}, Program_Style_Presets, &stop, message, warnings, &q);
        EXPECT_TRUE(ok || message.empty()) << message;
        return ok;
    };
    Scripted_Stop count;
    {
        Map_Data map = Empty_Map();
        Dbf_Questions q;
        ASSERT_TRUE(run(map, count, q));
        EXPECT_FALSE(q.Stopped);
    }
    // Before each file, before each of a file's two arcs and after the last file.
    ASSERT_GE(count.Asked, 2 * 2 + 3);
    for (const bool holding : {false, true}) {
        for (int n = 1; n <= count.Asked; ++n) {
            SCOPED_TRACE(std::to_string(n) + (holding ? " into a map holding data" : " into an empty map"));
            Map_Data map = Empty_Map();
            Dbf_Questions q;
            Scripted_Stop never;
            if (holding) {
                ASSERT_TRUE(run(map, never, q));
            }
            const std::string before = Map_Bytes(map);
            Scripted_Stop stop;
            stop.Stop_At = n;
            EXPECT_FALSE(run(map, stop, q));
            EXPECT_TRUE(q.Stopped);
            EXPECT_EQ(Map_Bytes(map), before);
            EXPECT_FALSE(stop.Visible);
        }
    }
}

// The reading of a file asks the run's stop before each of its records, in
// a second reading too (a Shift_JIS character split across a line break):
// a stop there appends nothing and tells no failure.
TEST(E00Reader, AStopBeforeAnyRecordOfAFileAppendsNothing) {
    Temp_Folder dir;
    const std::string split = std::string(29, ' ') + Utf8_to_Sjis_Lenient("東京");
    const struct {
        const char* Kind;
        std::string Text;
        int Readings;
    } cases[] = {{"read once", Polygon_Coverage(10, "TOKYO"), 1},
                 {"read again joined", Polygon_Coverage(40, split), 2}};
    const std::string empty = Map_Bytes(Empty_Map());
    for (const auto& t : cases) {
        SCOPED_TRACE(t.Kind);
        const std::string path = dir / "stop.e00";
        Write_Bytes(path, t.Text);
        Scripted_Stop count;
        const E00_Read all = Read(path, false, &count);
        ASSERT_TRUE(all.Ok) << all.Message;
        EXPECT_FALSE(all.Notes.Stopped);
        // Two arcs, a label, two polygon records, the table and its two rows.
        ASSERT_GE(count.Asked, 8 * t.Readings);
        for (int n = 1; n <= count.Asked; ++n) {
            SCOPED_TRACE(n);
            Scripted_Stop stop;
            stop.Stop_At = n;
            const E00_Read r = Read(path, false, &stop);
            EXPECT_FALSE(r.Ok);
            EXPECT_TRUE(r.Notes.Stopped);
            EXPECT_EQ(r.Message, "");
            EXPECT_EQ(Map_Bytes(r.Map), empty);
        }
    }
}

TEST(E00Reader, DoubleByteNameSplitAcrossTheLineBreak) {
    Temp_Folder dir;
    // NAME starts at column 51: with 29 blanks first a double-byte character
    // takes columns 80 and 81, across the record's line break.
    const std::string sjis = std::string(29, ' ') + Utf8_to_Sjis_Lenient("東京");
    std::string e = Polygon_Coverage(40, sjis);
    const std::string path = dir / "j.e00";
    Write_Bytes(path, e);
    E00_Read r = Read(path);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_EQ(r.Map.Object_Data[1].DefAttr_Data, "2\t7\t1.0000000E+02\t4.0000000E+01\t東京");
}

TEST(E00Reader, DamagedFilesAreRefusedAndTheMapStays) {
    Temp_Folder dir;
    const std::string good = Polygon_Coverage(10, "TOKYO");
    Map_Data map = Empty_Map();
    map.Current_Map_Info.Coordinate.System = System_LatLong;
    map.Current_Map_Info.Coordinate.Datum = Datum_JGD2000;
    Add_ObjectKind(map, "g", Shape_Polygon, -1);
    Add_Test_Line(map, {{0, 0}, {1, 1}});
    Add_Test_Object(map, 0, "甲", {0});
    const std::string before = Map_Bytes(map);
    Shapefile_Import_Options o;
    o.Files = {dir / "d.e00"};
    // Every cut of the file at a line end and inside lines, and a few hundred mutations.
    uint32_t seed = 99;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    std::vector<std::string> variants;
    for (std::size_t n = 0; n < good.size(); n += 7) variants.push_back(good.substr(0, n));
    for (int i = 0; i < 300; ++i) {
        std::string m = good;
        m[next() % m.size()] = "0123456789-. E\n"[next() % 15];
        variants.push_back(m);
    }
    variants.push_back(good.substr(0, good.find("PAL")) + "PAL  2\n 999999999\n");
    for (const std::string& v : variants) {
        Write_Bytes(dir / "d.e00", v);
        std::string message;
        std::vector<std::string> warnings;
        Map_Data t = map;
        if (!Run_E00_Map_Import(t, o, Program_Option_Info{}, Program_Style_Presets, nullptr, message, warnings)) {
            EXPECT_FALSE(message.empty());
            EXPECT_EQ(Map_Bytes(t), before);
        }
    }
    std::string message;
    std::vector<std::string> warnings;
    o.Files.clear();
    EXPECT_FALSE(Run_E00_Map_Import(map, o, Program_Option_Info{}, Program_Style_Presets, nullptr, message, warnings));
    EXPECT_EQ(message, "e00ファイルを選択してください。");
    Write_Bytes(dir / "empty.e00", "EXP  0 /TMP/X.E00\nEOS\n");
    o.Files = {dir / "empty.e00"};
    EXPECT_FALSE(Run_E00_Map_Import(map, o, Program_Option_Info{}, Program_Style_Presets, nullptr, message, warnings));
    EXPECT_EQ(message, "変換できませんでした。");
    EXPECT_EQ(Map_Bytes(map), before);
}

TEST(E00Reader, EveryCutOfACoverageIsRefusedUnlessItKeepsTheEndLine) {
    Temp_Folder dir;
    const std::string whole = Polygon_Coverage(10, "TOKYO");
    const std::string path = dir / "c.e00";
    Write_Bytes(path, whole);
    const E00_Read all = Read(path);
    ASSERT_TRUE(all.Ok) << all.Message;
    const std::string expected = Map_Bytes(all.Map);
    // Cut at every byte: before the end line's last byte it is refused (a cut
    // after ARC or LAB, between two sections, included); at the end line it
    // reads as the whole.
    const std::size_t end_line = whole.rfind("EOS");
    for (std::size_t n = 0; n < whole.size(); ++n) {
        Write_Bytes(path, whole.substr(0, n));
        const E00_Read r = Read(path);
        if (n < end_line + 3) {
            EXPECT_FALSE(r.Ok) << "cut at byte " << n;
            EXPECT_EQ(r.Message.rfind(path + "\n", 0), 0u) << "cut at byte " << n << ": " << r.Message;
        } else {
            ASSERT_TRUE(r.Ok) << "cut at byte " << n << ": " << r.Message;
            EXPECT_EQ(Map_Bytes(r.Map), expected) << "cut at byte " << n;
        }
    }
    for (const std::string section : {"LAB  2\n", "PAL  2\n", "IFO  2\n", "EOI\n"}) {
        Write_Bytes(path, whole.substr(0, whole.find(section)));
        const E00_Read r = Read(path);
        EXPECT_FALSE(r.Ok) << "cut before " << section;
        EXPECT_NE(r.Message.find("e00ファイルの終わり（EOS）がありません。"), std::string::npos) << r.Message;
    }
}

TEST(E00Reader, CompressedFilesHugeNumbersAndLongLinesAreRefusedWithTheirReason) {
    Temp_Folder dir;
    struct Case {
        const char* What;
        std::string Bytes;
        const char* Says;
    };
    const Case cases[] = {
        {"compressed", "EXP  1 /TMP/TEST.E00\nARC  2~}         1         1~ }         2~}         1~}\n", "圧縮を解いたe00ファイル"},
        {"an arc number past every integer",
         "EXP  0 /TMP/X.E00\nARC  2\n    1e+300         1         1         1         1         2         1\n", "ARCセクションのレコードが不正です。"},
        {"a point count past every integer",
         "EXP  0 /TMP/X.E00\nARC  2\n         1         1         1         1         1         2     1e309\n", "ARCセクションのレコードが不正です。"},
        {"a polygon of -1e30 arcs", "EXP  0 /TMP/X.E00\nPAL  2\n    -1e+30\n", "PALセクションのレコードが不正です。"},
        {"a line of 100000 bytes", "EXP  0 /TMP/X.E00\n" + std::string(100000, 'x') + "\nEOS\n", "2行目が長すぎます"},
    };
    for (const Case& c : cases) {
        Write_Bytes(dir / "d.e00", c.Bytes);
        const E00_Read r = Read(dir / "d.e00");
        EXPECT_FALSE(r.Ok) << c.What;
        EXPECT_NE(r.Message.find(c.Says), std::string::npos) << c.What << ": " << r.Message;
    }
}

TEST(E00Reader, ZerosAfterAValidHeaderAreRefusedAtOnceWithoutReadingThemIntoMemory) {
    Temp_Folder dir;
    const std::string path = dir / "zeros.e00";
    Write_Bytes(path, "EXP  0 /TMP/ZEROS.E00\n");
    std::filesystem::resize_file(path, std::filesystem::file_size(path) + (uint64_t(3) << 30));  // sparse
    const Limited_Run r = Run_With_Memory_Limit(1024, 120, [&] {
        const E00_Read e = Read(path);
        return !e.Ok && e.Message.find("2行目が長すぎます") != std::string::npos;
    });
    EXPECT_TRUE(r.Exited) << "ran out of memory or time";
    EXPECT_TRUE(r.Work_Said);
    EXPECT_LT(r.Peak_Growth_MB, 200);
}

// A character item holding digits is a code: typed as text, its zeros kept,
// as GDAL reads it.
TEST(E00Reader, CharacterItemsOfDigitsStayText) {
    Temp_Folder dir;
    const std::string path = dir / "codes.e00";
    Write_Bytes(path, Polygon_Coverage(5, "01100"));
    const std::string gdal = Run_Command("ogrinfo -ro -q " + Quote(path) + " PAL 2>&1");
    ASSERT_NE(gdal.find("NAME (String) = 01100"), std::string::npos) << gdal;
    E00_Read r = Read(path);
    ASSERT_TRUE(r.Ok) << r.Message;
    const Object_Kind& g = r.Map.ObjectKind_Data[0];
    ASSERT_EQ(g.DefAttr_Num, 5);
    EXPECT_EQ(g.DefAttr[4].Title, "NAME");
    EXPECT_EQ(g.DefAttr[4].Unit, "CAT");
    EXPECT_EQ(g.DefAttr[1].Unit, "");  // TEST-ID, a binary integer item
    EXPECT_EQ(r.Map.Object_Data[1].DefAttr_Data.substr(r.Map.Object_Data[1].DefAttr_Data.rfind('\t')), "\t01100");
}

namespace {

// GDAL's reading of a layer's features through GEOS (ogr_areas.py): "1 100.000000"
// (valid, area) or "none" a line each.
std::string Ogr_Areas(const std::string& path, const std::string& layer, bool make_valid = false) {
    return Run_Command("/usr/bin/python3 " + Quote(std::string(ZV_SOURCE_DIR) + "/exchange/tests/ogr_areas.py") + " " +
                       Quote(path) + " " + Quote(layer) + (make_valid ? " valid" : "") + " 2>/dev/null");
}

}  // namespace

// Polygons whose rings cannot be areas as the file has them are kept as the
// shapefile import keeps such rings, and the warning counts each: a ring
// that crosses itself cut into the simple rings it makes, a ring of two
// distinct points left out (its polygon then without lines), an unclosed
// ring closed.  Exported, every shape is valid for GEOS and has the area
// GEOS gives the source ring made valid; a ring kept whole keeps its arcs.
TEST(E00Reader, DegenerateAndSelfCrossingRingsAreKeptAsTheShapefileImportKeepsThem) {
    Temp_Folder dir;
    std::string e = "EXP  0 /TMP/RINGS.E00\nARC  2\n" + Arc_Record(1, {{0, 0}, {0, 10}, {10, 10}}) +
                    Arc_Record(2, {{10, 10}, {10, 0}, {0, 0}}) +
                    Arc_Record(3, {{20, 0}, {30, 10}, {30, 0}, {20, 10}, {20, 0}}) +
                    Arc_Record(4, {{40, 0}, {41, 1}, {40, 0}}) + Arc_Record(5, {{50, 0}, {50, 10}, {60, 10}}) + End7;
    e += "PAL  2\n";
    auto pal = [&](const std::vector<int>& arcs) {
        e += F("%10d%14.7E%14.7E%14.7E%14.7E\n", int(arcs.size()), 0.0, 0.0, 10.0, 10.0);
        for (std::size_t k = 0; k < arcs.size(); k += 2) {
            for (std::size_t i = k; i < k + 2 && i < arcs.size(); ++i) e += F("%10d%10d%10d", arcs[i], 1, 1);
            e += "\n";
        }
    };
    pal({-1, -2});  // the universe polygon, which GDAL leaves out
    pal({1, 2});
    pal({3});
    pal({4});
    pal({5});
    e += End7 + "EOS\n";
    const std::string path = dir / "rings.e00";
    Write_Bytes(path, e);
    // GDAL reads the four polygons after the universe polygon; the square
    // as it is, the others invalid.
    const std::string gdal = Ogr_Areas(path, "PAL");
    ASSERT_EQ(gdal.substr(0, gdal.find('\n')), "1 100.000000") << gdal;
    Map_Data map = Empty_Map();
    Shapefile_Import_Options o;
    o.Files = {path};
    o.System = System_None;
    o.Y_Reverse = false;
    std::string message;
    std::vector<std::string> warnings;
    ASSERT_TRUE(Run_E00_Map_Import(map, o, Program_Option_Info{}, Program_Style_Presets, nullptr, message, warnings))
        << message;
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], path +
                               "\n3点に満たない輪1個は面にならないため読み込みませんでした。"
                               "\nそのため図形のなくなったレコードが1件あります（属性だけのオブジェクトになります）。"
                               "\n終点が始点と一致しない輪1個は始点に戻して閉じました。"
                               "\n自分自身と交差する輪1個は交点で分けた単純な輪として読み込みました。");
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 5);
    // The square keeps the two arcs it shares with the universe polygon.
    for (int32_t k : {0, 1}) {
        ASSERT_EQ(map.Object_Data[std::size_t(k)].Element_Num, 2);
        EXPECT_EQ(map.Object_Data[std::size_t(k)].Element[0].Number, 0);
        EXPECT_EQ(map.Object_Data[std::size_t(k)].Element[1].Number, 1);
    }
    EXPECT_EQ(map.Object_Data[3].Element_Num, 0);
    std::vector<int32_t> objects;
    Shp_Attribute_Table table;
    Make_Group_Export(map, 0, -1, objects, table);
    ASSERT_TRUE(Save_ShapeFile(map, dir / "out.shp", objects, -1, table, nullptr, message)) << message;
    // The source rings made valid by GEOS: the universe polygon and the
    // square, two triangles, none, the closed triangle.
    Make_Shapefile(dir.Path, "src",
                   "WKT,N\n\"POLYGON ((0 0,0 10,10 10,10 0,0 0))\",0\n\"POLYGON ((0 0,0 10,10 10,10 0,0 0))\",1\n"
                   "\"POLYGON ((20 0,30 10,30 0,20 10,20 0))\",2\n\"POLYGON EMPTY\",3\n"
                   "\"POLYGON ((50 0,50 10,60 10,50 0))\",4\n",
                   "-nlt POLYGON");
    const std::string expected = "1 100.000000\n1 100.000000\n1 50.000000\nnone\n1 50.000000\n";
    EXPECT_EQ(Ogr_Areas(dir / "src.shp", "src", true), expected);
    EXPECT_EQ(Ogr_Areas(dir / "out.shp", "out"), expected);
}

// INFO texts that are UTF-8 no Shift_JIS text reads are read as UTF-8, as
// GDAL reads them; texts that read both ways are read as Shift_JIS and the
// import says so.
TEST(E00Reader, Utf8TextsAreReadAsUtf8) {
    Temp_Folder dir;
    struct Case {
        const char* Name;
        std::string Bytes;  // of the NAME value in the file
        std::string Read;   // what the map holds
        bool Told;
    };
    const Case cases[] = {
        {"utf8", "湘桥区", "湘桥区", false},
        {"sjis", Utf8_to_Sjis_Lenient("東京都"), "東京都", false},
        {"both", "café", Sjis_to_Utf8_Lenient("café"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = dir / (std::string(c.Name) + ".e00");
        Write_Bytes(path, Polygon_Coverage(10, c.Bytes));
        if (std::string(c.Name) == "utf8") {
            const std::string gdal = Run_Command("ogrinfo -ro -q " + Quote(path) + " PAL 2>&1");
            ASSERT_NE(gdal.find("NAME (String) = 湘桥区"), std::string::npos) << gdal;
        }
        Map_Data map = Empty_Map();
        std::string message;
        std::vector<std::string> warnings;
        ASSERT_TRUE(Import_One(map, path, Program_Style_Presets, message, warnings)) << message;
        ASSERT_EQ(map.Current_Map_Info.Object_Num, 2);
        const std::string& d = map.Object_Data[1].DefAttr_Data;
        EXPECT_EQ(d.substr(d.rfind('\t') + 1), c.Read);
        EXPECT_EQ(warnings.size(), c.Told ? 1u : 0u);
        if (c.Told && !warnings.empty()) {
            EXPECT_EQ(warnings[0],
                      path + "\n文字がShift_JISとしてもUTF-8としても読めるため、Shift_JISとして読みました。");
        }
    }
}

// Where the INFO texts read both ways the import asks, through the same
// question as the shapefile import's tables: the answer decides the code
// page (UTF-8 as GDAL reads the file), Cancel stops the run with the map as
// it was and no message.  No note is added when the user chose.
TEST(E00Reader, TextsReadingBothWaysAreAskedAbout) {
    Temp_Folder dir;
    const std::string path = dir / "both.e00";
    Write_Bytes(path, Polygon_Coverage(10, "café"));
    const std::string gdal = Run_Command("ogrinfo -ro -q " + Quote(path) + " PAL 2>&1");
    ASSERT_NE(gdal.find("NAME (String) = café"), std::string::npos) << gdal;
    for (const std::optional<Code_Page> answer : {std::optional<Code_Page>(), std::optional<Code_Page>(Code_Page::UTF8),
                                                  std::optional<Code_Page>(Code_Page::Shift_JIS)}) {
        SCOPED_TRACE(answer ? int(*answer) : -1);
        Map_Data map = Empty_Map();
        const std::string before = Map_Bytes(map);
        Shapefile_Import_Options o;
        o.Files = {path};
        o.System = System_None;
        std::string message;
        std::vector<std::string> warnings;
        int asked = 0;
        Dbf_Questions questions;
        questions.Encoding = [&](const Code_Page_Sample& s) {
            ++asked;
            EXPECT_EQ(s.Path, path);
            EXPECT_EQ(s.From, Code_Page_Sample::Source::E00);
            EXPECT_EQ(s.UTF8, std::vector<std::string>{"café"});
            EXPECT_EQ(s.Shift_JIS, std::vector<std::string>{Sjis_to_Utf8_Lenient("café")});
            EXPECT_NE(Code_Page_Question_Text(s).find("e00ファイル"), std::string::npos);
            return answer;
        };
        const bool ok = Run_E00_Map_Import(map, o, Program_Option_Info{}, Program_Style_Presets, nullptr, message,
                                           warnings, &questions);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(warnings.empty());
        if (!answer) {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(questions.Stopped);
            EXPECT_EQ(message, "");
            EXPECT_EQ(Map_Bytes(map), before);
            continue;
        }
        ASSERT_TRUE(ok) << message;
        EXPECT_FALSE(questions.Stopped);
        ASSERT_EQ(map.Current_Map_Info.Object_Num, 2);
        const std::string& d = map.Object_Data[1].DefAttr_Data;
        EXPECT_EQ(d.substr(d.rfind('\t') + 1), *answer == Code_Page::UTF8 ? "café" : Sjis_to_Utf8_Lenient("café"));
    }
}

// A UTF-8 record line that ends in a byte of the Shift_JIS lead range (市
// is E5 B8 82) is not joined with the next line: the next record stays
// whole, as GDAL reads it.  A Shift_JIS character split by the line break
// is still joined (DoubleByteNameSplitAcrossTheLineBreak).
TEST(E00Reader, Utf8RecordLinesAreNotJoinedAcrossTheirBreak) {
    Temp_Folder dir;
    // Records of 90 columns: the universe polygon's name ends at column 90,
    // the end of its second line.
    const std::string universe = std::string(31, 'A') + "横浜市";
    const std::string path = dir / "city.e00";
    Write_Bytes(path, Polygon_Coverage(40, "川崎市", universe));
    const std::string gdal = Run_Command("ogrinfo -ro -q " + Quote(path) + " PAL 2>&1");
    ASSERT_NE(gdal.find("NAME (String) = 川崎市"), std::string::npos) << gdal;
    E00_Read r = Read(path);
    ASSERT_TRUE(r.Ok) << r.Message;
    ASSERT_EQ(r.Map.Current_Map_Info.Object_Num, 2);
    EXPECT_TRUE(r.Notes.Encoding_Note.empty());
    EXPECT_EQ(r.Map.Object_Data[0].DefAttr_Data, "1\t0\t-1.0000000E+02\t4.0000000E+01\t" + universe);
    EXPECT_EQ(r.Map.Object_Data[1].DefAttr_Data, "2\t7\t1.0000000E+02\t4.0000000E+01\t川崎市");
}

// The coverage's group gets a line kind of its own name: its pattern is the
// default line of the presets passed, not the program's.
TEST(E00Reader, TheGroupLineKindTakesTheDefaultLineOfThePresetsPassed) {
    Temp_Folder dir;
    const std::string path = dir / "pal.e00";
    Write_Bytes(path, Polygon_Coverage(10, "TOKYO"));
    Map_Data map = Empty_Map();
    std::string message;
    std::vector<std::string> warnings;
    ASSERT_TRUE(Import_One(map, path, Stamped_Style_Presets(), message, warnings)) << message;
    Expect_Stamped_Group_Line_Kind(map, "pal.e00");
}
