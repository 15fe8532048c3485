// The land use edition: mesh file names, the grid of the files a folder
// holds, and the run over mesh files written here (xmllint counts the
// elements, cs2cs places the plane rectangular vertices on the earth).
#include <gtest/gtest.h>

#include "common/program_settings.h"
#include "importers/land_use.h"
#include "importers/tests/land_fixtures.h"
#include "mapdata/map_build.h"
#include "mapdata/projection.h"
#include "mapdata/tests/map_fixtures.h"
#include "mapops/import_session.h"
#include "styles/style_presets.h"

namespace {

LandUse_Request LandUse_Cells(const Temp_Folder& dir, int area, std::vector<std::pair<int, int>> cells) {
    LandUse_Request r;
    r.Folder = dir.Path.string();
    r.Area = area;
    // The mesh is built from what the folder holds at this moment, so a caller has to write its
    // files before calling this. A new mesh has no cell chosen; the loop below marks cells by row
    // and column counted from 0.
    r.Mesh = Make_LandUse_Mesh(area, r.Folder);
    for (auto [row, column] : cells) r.Mesh.Cell(row, column).Chosen = true;
    r.Classes.fill(true);
    return r;
}

}  // namespace

TEST(LandUse, MeshFileNamesAndTheCellsAFolderHolds) {
    struct Case {
        int Area, Row, Column;
        const char* Name;
    };
    // The digits are row and column, two each, with an offset that depends on the area. Area 0
    // adds 0 and 1, so (5, 11) gives 0512; area 1 adds 1 and 2, so (0, 0) gives 0102; area 2 adds
    // 0 and 5, so (0, 0) gives 0005. The last case is the far corner of area 0's 43 by 32 grid.
    for (const Case& c : {Case{0, 5, 11, "S2000_lu0512.XML"}, Case{1, 0, 0, "C2003_lu0102.XML"}, Case{2, 0, 0, "K2001_lu0005.XML"},
                          Case{0, 42, 31, "S2000_lu4232.XML"}})
        EXPECT_EQ(LandUse_Mesh_File_Name(c.Area, c.Row, c.Column), c.Name);
    Temp_Folder dir;
    // Two of these names fill a cell, one in area 0 despite its lower case and one in area 1. In
    // lu4300 the row is one past the last, 42, and the column lies before the first, 01. The
    // others fail by their extension, by letters in place of digits or by having no mesh number.
    for (const char* name : {"s2000_lu0512.xml", "C2003_lu0102.XML", "S2000_lu4300.XML", "S2000_lu0100.txt", "S2000_luAB12.XML",
                             "LUIndex.jpg"})
        Write_File(dir / name, "x");
    struct Grid {
        int Area, Rows, Columns;
        std::vector<std::pair<int, int>> Present;
    };
    for (const Grid& g : {Grid{0, 43, 32, {{5, 11}}}, Grid{1, 29, 22, {{0, 0}}}, Grid{2, 34, 25, {}}}) {
        const LandUse_Mesh mesh = Make_LandUse_Mesh(g.Area, dir.Path.string());
        ASSERT_EQ(mesh.Rows, g.Rows);
        ASSERT_EQ(mesh.Columns, g.Columns);
        std::vector<std::pair<int, int>> present;
        for (int r = 0; r < mesh.Rows; ++r)
            for (int c = 0; c < mesh.Columns; ++c) {
                EXPECT_FALSE(mesh.Cell(r, c).Chosen);
                if (mesh.Cell(r, c).Present) present.push_back({r, c});
            }
        EXPECT_EQ(present, g.Present) << "area " << g.Area;
    }
    // The cell keeps the name as it is on disk, not the one LandUse_Mesh_File_Name builds; where
    // file names are case-sensitive, the built name would not open this file.
    EXPECT_EQ(Make_LandUse_Mesh(0, dir.Path.string()).Cell(5, 11).File, "s2000_lu0512.xml");
}

TEST(LandUse, ChosenClassesMakeObjectsInTheAreasZone) {
    Temp_Folder dir;
    const Jpgis_Lines j = LandUse_Lines();
    Write_Sjis_File(dir / "S2000_lu0512.XML", j.Text());
    Write_File(dir / "utf8.xml", LandUse_Lines(-10000, -20000, "UTF-8").Text());
    EXPECT_EQ(Xml_Count(dir / "utf8.xml", "//*[local-name()=\"LandUseSurface\"]"), 3);
    // 田 and 海 only: the 畑 surface makes nothing, its shared boundary is the 田 object's.
    LandUse_Request r = LandUse_Cells(dir, 0, {{5, 11}});
    r.Classes.fill(false);
    r.Classes[2] = r.Classes[16] = true;
    Program_Settings settings;
    Map_Data map = Empty_Map();
    std::string message;
    ASSERT_TRUE(Import_LandUse({&map, &settings, &Program_Style_Presets}, r, nullptr, message)) << message;
    const Map_Info& info = map.Current_Map_Info;
    ASSERT_EQ(info.Object_Num, 2);
    EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "I0_u1");
    EXPECT_EQ(map.Object_Data[0].DefAttr_Data, "田");
    EXPECT_EQ(map.Object_Data[1].DefAttr_Data, "海");
    EXPECT_EQ(info.Line_Num, 5);  // 田's three curves and 海's two
    EXPECT_EQ(map.Object_Data[0].Element_Num, 3);
    ASSERT_EQ(info.ObjectKind_Num, 1);
    EXPECT_EQ(map.ObjectKind_Data[0].Name, "土地利用区域");
    EXPECT_EQ(map.ObjectKind_Data[0].DefAttr[0].Title, "土地利用区分");
    EXPECT_EQ(map.ObjectKind_Data[0].DefAttr[0].Unit, "CAT");
    EXPECT_EQ(map.LineKind_Data[0].Name, "土地利用境界");
    EXPECT_TRUE(map.ObjectKind_Data[0].Use_LineKind[0]);
    // Metres of zone 9: X the second number, Y the first negated.
    EXPECT_EQ(info.Coordinate.System, System_Plane);
    EXPECT_EQ(info.Coordinate.Datum, Datum_JGD2000);
    EXPECT_EQ(info.Coordinate.Zone, 9);
    EXPECT_EQ(info.Scale_Value, 1000);
    EXPECT_EQ(info.Scale_Unit, "km");
    const Map_Line& cs = map.Line_Data[std::size_t(map.Object_Data[0].Element[2].Number)];
    ASSERT_EQ(cs.Point_Num, 2);
    // The file gives this point as -10000 -19900, northing before easting. The easting goes to X
    // unchanged and the northing to Y with its sign turned, so Y grows towards the south.
    EXPECT_FLOAT_EQ(cs.Points[0].X, -19900);
    EXPECT_FLOAT_EQ(cs.Points[0].Y, 10000);
    // That point on the earth, as PROJ places zone 9 of JGD2000.
    const auto rows = coords_test::Run_Tool("cs2cs -f %.9f EPSG:2451 EPSG:4612", {"-10000 -19900"});
    ASSERT_EQ(rows.size(), 1u);
    float x = 0, y = 0, lon = 0, lat = 0;
    // The way back to the earth takes two calls, with x and y carrying the result of the first
    // into the second. The second gives longitude before latitude, the reverse of the cs2cs row.
    Zahyo_to_IdoKedo(x, y, cs.Points[0].X, cs.Points[0].Y, info);
    ASSERT_EQ(Convert_to_World_IdoKedo(x, y, lon, lat, info), Coord_Status::OK);
    EXPECT_NEAR(lat, rows[0][0], 1e-5);
    EXPECT_NEAR(lon, rows[0][1], 1e-5);
    EXPECT_EQ(info.Comment, "使用した地図データ:数値地図5000(土地利用)\r\n\r\n使用したファイル\r\nS2000_lu0512.XML\r\n\r\n");
}

TEST(LandUse, AreasZonesTwoFilesASecondRunAndNoCells) {
    struct Case {
        int Area;
        const char* File1;
        const char* File2;
        std::pair<int, int> Cell1, Cell2;
        int16_t Zone;
    };
    const Case cases[] = {{0, "S2000_lu0512.XML", "S2000_lu0612.XML", {5, 11}, {6, 11}, 9},
                          {1, "C2003_lu0102.XML", "C2003_lu0103.XML", {0, 0}, {0, 1}, 7},
                          {2, "K2001_lu0005.XML", "K2001_lu0105.XML", {0, 0}, {1, 0}, 6}};
    for (const Case& c : cases) {
        Temp_Folder dir;
        Write_Sjis_File(dir / c.File1, LandUse_Lines().Text());
        // The second file is the same drawing moved 100 m in northing and in another encoding, so
        // one run has to decode its files separately.
        Write_File(dir / c.File2, LandUse_Lines(-10100, -20000, "UTF-8").Text());
        const LandUse_Request r = LandUse_Cells(dir, c.Area, {c.Cell1, c.Cell2});
        Program_Settings settings;
        Map_Data map = Empty_Map(), again = Empty_Map();
        std::string message;
        ASSERT_TRUE(Import_LandUse({&map, &settings, &Program_Style_Presets}, r, nullptr, message)) << message;
        ASSERT_TRUE(Import_LandUse({&again, &settings, &Program_Style_Presets}, r, nullptr, message)) << message;
        EXPECT_TRUE(Map_Bytes(map) == Map_Bytes(again));
        EXPECT_EQ(map.Current_Map_Info.Coordinate.Zone, c.Zone);
        ASSERT_EQ(map.Current_Map_Info.Object_Num, 6);
        EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "I0_u1");
        // All classes are chosen, so a file gives 3 objects and index 3 is the first of the second
        // file. The prefix number counts the chosen files, here 0 and 1.
        EXPECT_EQ(map.Object_Data[3].Names[0].Name1, "I1_u1");
        EXPECT_EQ(map.Current_Map_Info.Comment, std::string("使用した地図データ:数値地図5000(土地利用)\r\n\r\n使用したファイル\r\n") +
                                                    c.File1 + "\r\n" + c.File2 + "\r\n\r\n");
    }
    // No cell chosen: an empty map in the area's coordinates.
    Temp_Folder dir;
    Program_Settings settings;
    Map_Data map = Empty_Map();
    std::string message;
    // Unlike the land condition import, which refuses an empty file list, this one succeeds with
    // nothing chosen and still sets the zone of the area.
    ASSERT_TRUE(Import_LandUse({&map, &settings, &Program_Style_Presets}, LandUse_Cells(dir, 1, {}), nullptr, message))
        << message;
    EXPECT_EQ(map.Current_Map_Info.Object_Num, 0);
    EXPECT_EQ(map.Current_Map_Info.Line_Num, 0);
    EXPECT_EQ(map.Current_Map_Info.Coordinate.Zone, 7);
}

TEST(LandUse, BrokenFilesLeaveTheMapAsItWas) {
    Temp_Folder dir;
    const std::string good = LandUse_Lines(-10000, -20000, "UTF-8").Text();
    Write_File(dir / "S2000_lu0001.XML", good);  // row 0, column 0
    Program_Settings settings;
    Map_Data map = Empty_Map();
    std::string message;
    ASSERT_TRUE(
        Import_LandUse({&map, &settings, &Program_Style_Presets}, LandUse_Cells(dir, 0, {{0, 0}}), nullptr, message))
        << message;
    const std::string before = Map_Bytes(map);
    struct Case {
        const char* What;
        std::string Text;
        const char* Message;
    };
    // The first text ends with a surface still open. The encoding row changes the declaration and
    // not the bytes. In the last row the "<" in the search text ties the match to the end of the
    // coordinate, so the whole second number is removed.
    const Case cases[] = {
        {"cut inside an element", good.substr(0, good.find("</jps:GM_Surface>")), "の要素の途中で終わっています"},
        {"another encoding", Replace_First(good, "UTF-8", "ISO-2022-JP"), "文字コードがUTF-8でもShift_JISでもないため読み込めません。"},
        {"a coordinate of one number", Replace_First(good, "-10000 -20000<", "-10000<"), "座標が「緯度 経度」の二つの数として読めません。"},
    };
    for (const Case& c : cases) {
        Write_File(dir / "S2000_lu0101.XML", c.Text);  // row 1, column 0
        message.clear();
        // The cells are gathered after the file is written, because the mesh reads the folder. The
        // readable cell (0, 0) is chosen as well, so an import that kept part of its work would
        // change the bytes.
        EXPECT_FALSE(Import_LandUse({&map, &settings, &Program_Style_Presets}, LandUse_Cells(dir, 0, {{0, 0}, {1, 0}}),
                                    nullptr, message))
            << c.What;
        EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
        EXPECT_TRUE(Map_Bytes(map) == before) << c.What;
    }
    // A reference to no element of its file leaves out what needs it; the
    // run imports the rest and notes the count.
    const Case unresolved[] = {
        {"a curve of no point", Replace_First(good, "point idref=\"p5\"", "point idref=\"p9\""), "「p9」"},
        {"a surface of no element", Replace_First(good, "geometry idref=\"sC\"", "geometry idref=\"sX\""), "「sX」"},
    };
    for (const Case& c : unresolved) {
        Write_File(dir / "S2000_lu0101.XML", c.Text);
        Map_Data fresh = Empty_Map();
        std::vector<std::string> notes;
        // Just the altered file is chosen and the map is new, so the objects counted below come
        // from what could still be resolved in that file.
        ASSERT_TRUE(Import_LandUse({&fresh, &settings, &Program_Style_Presets}, LandUse_Cells(dir, 0, {{1, 0}}),
                                   nullptr, message, &notes))
            << c.What << ": " << message;
        EXPECT_EQ(notes, std::vector<std::string>{std::string("S2000_lu0101.XML: 参照先の要素がファイルにない参照1件を読み飛ばしました（最初は") +
                                                  c.Message + "）。"})
            << c.What;
        EXPECT_GT(fresh.Current_Map_Info.Object_Num, 0) << c.What;
    }
}
