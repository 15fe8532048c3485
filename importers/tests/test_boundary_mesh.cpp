// The boundary mesh files (".mby", ".sby"): the reader and the import run on
// files written here in the product's fixed columns (Shift_JIS through
// iconv, CR-LF).
#include <gtest/gtest.h>

#include "common/program_settings.h"
#include "importers/boundary_mesh.h"
#include "importers/tests/importer_fixtures.h"
#include "mapdata/map_build.h"
#include "mapdata/projection.h"
#include "mapdata/tests/map_fixtures.h"
#include "mapops/import_session.h"
#include "styles/style_presets.h"

namespace {

// Checks the boundary mesh reader and import against files whose coordinates, classes and
// references are known, because the tests build them from Mesh_Section and Mesh_Block values.
// Read_Mesh is the short way through the reader: the blocks become lines, the lines become a file,
// and the file fills the caller's map or leaves a message. The product number picks both the
// extension and the scale the reader applies, so the two agree. Tests of damaged text write their
// own files, and the last test drives Import_Boundary_Mesh, which adds joining, merging and the
// refusal of bad requests.
bool Read_Mesh(Map_Data& m, const Temp_Folder& dir, const std::string& code, int product,
               const std::vector<Mesh_Block>& blocks, std::string& message, std::array<int, 2> naming = {1, -1}) {
    const std::string path = dir / (code + (product ? ".sby" : ".mby"));
    Write_Sjis_File(path, Crlf(Mesh_Lines(blocks)));
    Boundary_Mesh_Reading r;
    r.Product = product;
    r.Name_Mode = naming;
    return Read_Boundary_Mesh_File(m, path, code, r, message);
}

}  // namespace

TEST(BoundaryMeshReader, CoordinatesFollowTheBlockAndTheProduct) {
    Temp_Folder dir;
    struct Case {
        int Product;
        // Longitude and latitude expected for the second point, (10000, 5000). Product 0 scales by
        // the block, 0.125 by 0.0833 degrees: 139.5 + 0.125 = 139.625 and 35.5833 + 0.5 * 0.0833 =
        // 35.625. Product 1 scales by eight blocks from the same corner, so the point lands at
        // 140.5, 35.9167.
        double Lon, Lat;
    };
    // Square 5339, block row 3 column 4: south-west corner 139.5, 35.5833...
    const Case cases[] = {{0, 139.625, 35.625}, {1, 139.5 + 8 * 0.125, 35.5 + 1.0 / 12 + 8 * 0.5 * (40.0 / 60 / 8)}};
    for (const Case& c : cases) {
        Map_Data m = Mesh_Map();
        Mesh_Section s;
        s.Lines = {{4, {{0, 0}, {10000, 5000}}}};
        std::string message;
        ASSERT_TRUE(Read_Mesh(m, dir, "5339", c.Product, {{3, 4, {s}}}, message)) << message;
        ASSERT_EQ(m.Current_Map_Info.Line_Num, 1);
        float lon = 0, lat = 0;
        Zahyo_to_IdoKedo(lon, lat, m.Line_Data[0].Points[0].X, m.Line_Data[0].Points[0].Y, m.Current_Map_Info);
        EXPECT_NEAR(lon, 139.5, 1e-5);
        EXPECT_NEAR(lat, 53 * 40.0 / 60 + 3.0 / 8 * 40.0 / 60, 1e-5);
        Zahyo_to_IdoKedo(lon, lat, m.Line_Data[0].Points[1].X, m.Line_Data[0].Points[1].Y, m.Current_Map_Info);
        EXPECT_NEAR(lon, c.Lon, 1e-5) << c.Product;
        EXPECT_NEAR(lat, c.Lat, 1e-5) << c.Product;
        // Projecting the expected position directly about meridian 139.5 checks the stored
        // coordinates themselves; an error made alike by the projection and its inverse would
        // cancel out in the checks above.
        const auto proj = Proj_Sanson({{c.Lon, c.Lat}}, 139.5);
        ASSERT_EQ(proj.size(), 1u);
        EXPECT_NEAR(m.Line_Data[0].Points[1].X, proj[0].X, 1e-3);
        EXPECT_NEAR(m.Line_Data[0].Points[1].Y, proj[0].Y, 1e-3);
        EXPECT_EQ(m.Line_Data[0].Kind[0].Kind, 3);
    }
}

TEST(BoundaryMeshReader, RecordsContinuationsSectionsAndNames) {
    Temp_Folder dir;
    // 0, 7 and 8 points (none, one and two coordinate lines), a class-9 line
    // dropped, a class-7 line dropped; a loop of 13 references (one
    // continuation line) after one of 12.
    Mesh_Section s;
    std::vector<std::pair<int, int>> seven, eight;
    for (int i = 0; i < 7; ++i) seven.push_back({i * 100, 0});
    for (int i = 0; i < 8; ++i) eight.push_back({0, i * 100});
    s.Lines = {{1, {}}, {2, seven}, {9, eight}, {7, seven}, {5, eight}, {3, seven}};
    // The first polygon refers to line records by their number in the section, dropped records
    // included, and a minus sign on the reference does not change which line it means.
    s.Polygons = {{"13101", "東京都", "千代田区", "", {{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, -5}, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 6}}},
                  {"99999", "", "", "", {{2}}}};
    Mesh_Section lake;
    // Lines of this section get kind 5 whatever class they carry, as the classes 5 and 1 below
    // both show.
    lake.Layer = 5;
    lake.Skip = 2;
    lake.Lines = {{5, {{0, 0}, {10, 10}}}, {1, {{10, 10}, {0, 0}}}};
    lake.Polygons = {{"13102", "東京都", "中央区", "", {{1, 2}}}};
    Map_Data m = Mesh_Map();
    std::string message;
    ASSERT_TRUE(Read_Mesh(m, dir, "5339", 0, {{0, 0, {s, lake}}}, message)) << message;
    const Map_Info& info = m.Current_Map_Info;
    ASSERT_EQ(info.Line_Num, 4 + 2);
    const int points[] = {0, 7, 8, 7, 2, 2};
    const int kinds[] = {0, 1, 4, 2, 5, 5};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(m.Line_Data[i].Point_Num, points[i]) << i;
        EXPECT_EQ(m.Line_Data[i].Kind[0].Kind, kinds[i]) << i;
    }
    ASSERT_EQ(info.Object_Num, 1);  // 99999 and the lake section make none
    // 12 references of the first loop and 13 of the second, repeats kept.
    EXPECT_EQ(m.Object_Data[0].Element_Num, 25);
    EXPECT_EQ(m.Object_Data[0].Element[11].Number, 2);  // record 5 is the third line made
    EXPECT_EQ(m.Object_Data[0].Element[24].Number, 3);
    EXPECT_EQ(m.Object_Data[0].Names[0].Name1, "東京都千代田区");
    EXPECT_MAP_VALID(m);

    // The naming options.
    struct Name_Case {
        const char *Pref, *City, *Ward;
        const char* Names[4];
    };
    const Name_Case names[] = {
        {"神奈川県", "横浜市", "中区", {"14104", "神奈川県横浜市中区", "横浜市中区", "神奈川県横浜市中区"}},
        {"長野県", "北佐久郡", "軽井沢町", {"14104", "長野県北佐久郡軽井沢町", "軽井沢町", "長野県軽井沢町"}},
        {"長野県", "松本市", "", {"14104", "長野県松本市", "松本市", "長野県松本市"}},
    };
    // Option 0 is the code, 1 the three parts joined, 2 the name without the prefecture and 3 the
    // same with it. Options 2 and 3 leave out a district ending in 郡 but keep a city, so 北佐久郡軽井沢町
    // shortens to 軽井沢町 while 横浜市中区 stays whole.
    for (const Name_Case& n : names)
        for (int option = 0; option < 4; ++option)
            EXPECT_EQ(Make_Municipality_Name(option, "14104", n.Pref, n.City, n.Ward), n.Names[option]);
    // A code padded with a blank on the left gets a zero in its place, so it keeps five digits.
    EXPECT_EQ(Make_Municipality_Name(0, " 1104", "", "", ""), "01104");
    // Option -1 stands for an unused name slot and gives an empty name even when all parts are
    // present; Read_Mesh passes it by default for the second slot.
    EXPECT_EQ(Make_Municipality_Name(-1, "14104", "a", "b", "c"), "");
    // Names taken from the fixed bytes of a record, through both slots.
    Map_Data named = Mesh_Map();
    Mesh_Section yokohama = Square_Section("14104", "横浜市");
    yokohama.Polygons[0].Pref = "神奈川県";
    yokohama.Polygons[0].Ward = "中区";
    ASSERT_TRUE(Read_Mesh(named, dir, "5339", 0, {{0, 0, {yokohama}}}, message, {0, 2})) << message;
    EXPECT_EQ(named.Object_Data[0].Names[0].Name1, "14104");
    EXPECT_EQ(named.Object_Data[0].Names[0].Name2, "横浜市中区");
}

TEST(BoundaryMeshReader, BrokenFilesAreRefusedWithTheirLine) {
    Temp_Folder dir;
    Mesh_Section ref0 = Square_Section("13101", "千代田区");
    ref0.Polygons[0].Loops = {{1, 0}};
    Mesh_Section ref3 = Square_Section("13101", "千代田区");
    ref3.Polygons[0].Loops = {{1, -3}};
    const std::string good = Crlf(Mesh_Lines({{0, 0, {Square_Section("13101", "千代田区")}}}));
    std::string letters = good;
    // The section line holds fields of 2, 2, 5, 5 and 5 columns; the third number fills columns 9
    // to 13, so offset 13 is its last digit.
    letters.replace(good.find("\r\n") + 2 + 13, 1, "x");  // the line count of the section
    struct Case {
        const char* What;
        std::string Text;
        const char* Message;
    };
    // The cut case searches backwards from before the final line end, so the text loses its whole
    // last line and the line end before it. The count case claims 99999 lines with none following,
    // which the reader refuses from the number of lines left.
    const Case cases[] = {
        {"reference 0", Crlf(Mesh_Lines({{0, 0, {ref0}}})), "参照番号 0 に当たるライン記録がこの区画にありません。"},
        {"reference past N", Crlf(Mesh_Lines({{0, 0, {ref3}}})), "参照番号 -3 に当たるライン記録がこの区画にありません。"},
        {"cut short", good.substr(0, good.rfind("\r\n", good.size() - 3)), "ファイルが壊れているか、途中までしかありません。"},
        {"letters in a number", letters, "が数値ではありません。"},
        {"a count past the end", Crlf({Format("%6s%d%d%20s%3d", "", 0, 0, "", 1), Format("%2s%2d%5d%5d%5d", "", 1, 0, 99999, 0)}),
         "件数 99999 に見合う行がファイルに残っていません。"},
    };
    for (const Case& c : cases) {
        const std::string path = dir / "5339.mby";
        Write_Sjis_File(path, c.Text);
        Map_Data m = Mesh_Map();
        Boundary_Mesh_Reading r;
        std::string message;
        EXPECT_FALSE(Read_Boundary_Mesh_File(m, path, "5339", r, message)) << c.What;
        EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
        EXPECT_EQ(message.rfind(path, 0), 0u) << c.What;
    }
}

TEST(BoundaryMeshImport, TheRunJoinsDropsOpenPolygonsMergesAndRefusesBadInput) {
    Temp_Folder dir;
    // Square 5339: Chiyoda closed in block 00 and again in block 01 (one object),
    // an open municipality.  Square 5340: Minato.
    Mesh_Section open = Square_Section("13104", "新宿区");
    open.Lines.pop_back();
    // One of the two halves is taken away and the loop refers to the other alone, so the ring
    // cannot close and no object may come of it.
    open.Polygons[0].Loops = {{1}};
    Write_Sjis_File(dir / "5339.mby", Crlf(Mesh_Lines({{0, 0, {Square_Section("13101", "千代田区")}},
                                                      {0, 1, {Square_Section("13101", "千代田区")}},
                                                      {0, 2, {open}}})));
    Write_Sjis_File(dir / "5340.mby", Crlf(Mesh_Lines({{0, 0, {Square_Section("13103", "港区", 1)}}})));
    Program_Settings settings;
    Map_Data map = Empty_Map();
    const Map_Import_Env env{&map, &settings, &Program_Style_Presets};
    Boundary_Mesh_Request request{dir.Path.string(), 0, {"5339", "5340"}, {false, true, false, false}};
    std::string message;
    ASSERT_TRUE(Import_Boundary_Mesh(env, request, nullptr, message)) << message;
    const Map_Info& info = map.Current_Map_Info;
    EXPECT_EQ(info.Comment, "数値地図25000（行政界・海岸線）より作成");
    EXPECT_EQ(info.Coordinate.Datum, Datum_Tokyo);
    EXPECT_FLOAT_EQ(info.Coordinate.Center.X, 140.0f);  // 139 .. 141
    // Square rows are two thirds of a degree high: row 53 starts at 35.3333 and ends at 54 / 1.5 =
    // 36, so the middle is 35.6667.
    EXPECT_FLOAT_EQ(info.Coordinate.Center.Y, float((53 / 1.5 + 54 / 1.5) / 2));
    ASSERT_EQ(info.Object_Num, 2);
    EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "東京都千代田区");
    EXPECT_EQ(map.Object_Data[1].Names[0].Name1, "東京都港区");
    EXPECT_EQ(map.Object_Data[0].Shape, Shape_Polygon);
    // Each square's two halves became one closed line; the open one's line stays.
    EXPECT_EQ(info.Line_Num, 2 + 1 + 1);
    EXPECT_EQ(map.Object_Data[0].Element_Num, 2);
    // The kinds no line uses are gone: 都府県界 (港区) and 町村・区界 remain.
    ASSERT_EQ(info.LineKind_Num, 2);
    EXPECT_EQ(map.LineKind_Data[0].Name, "都府県界");
    EXPECT_EQ(map.LineKind_Data[1].Name, "町村・区界");
    EXPECT_TRUE(map.ObjectKind_Data[0].Use_LineKind[0] && map.ObjectKind_Data[0].Use_LineKind[1]);
    // The representative point lies inside the square.
    float lon = 0, lat = 0;
    Zahyo_to_IdoKedo(lon, lat, map.Object_Data[0].Center[0].X, map.Object_Data[0].Center[0].Y, info);
    // The bounds lie a tenth of a block, 0.0125 degrees, in from the west edge of block 00 and the
    // east edge of block 01: 139 + 0.0125 and 139.25 - 0.0125.
    EXPECT_GT(lon, 139.0125);
    EXPECT_LT(lon, 139.2375);
    EXPECT_MAP_VALID(map);
    const std::string first = Map_Bytes(map);
    Map_Data again = Empty_Map();
    ASSERT_TRUE(Import_Boundary_Mesh({&again, &settings, &Program_Style_Presets}, request, nullptr, message))
        << message;
    EXPECT_EQ(Map_Bytes(again), first);

    // Refusals before anything changes, then a broken file: the map as it was.
    struct Refusal {
        Boundary_Mesh_Request Request;
        const char* Message;
    };
    // In order: no square chosen, no .sby file present, one of two squares missing, no name
    // chosen, three names chosen, and a code with a slash.
    const Refusal refusals[] = {
        {{dir.Path.string(), 0, {}, {false, true, false, false}}, "取得範囲を指定してください"},
        {{dir.Path.string(), 1, {"5339"}, {false, true, false, false}}, "フォルダ内にファイルが見つかりません。"},
        {{dir.Path.string(), 0, {"5339", "5341"}, {false, true, false, false}}, "フォルダ内にファイルが見つかりません。"},
        {{dir.Path.string(), 0, {"5339"}, {false, false, false, false}}, "オブジェクト名を設定してください。"},
        {{dir.Path.string(), 0, {"5339"}, {true, true, true, false}}, "取得できるオブジェクト名は２つまでです。"},
        {{dir.Path.string(), 0, {"53/9"}, {false, true, false, false}}, "53/9は１次メッシュのコードではありません。"},
    };
    for (const Refusal& r : refusals) {
        EXPECT_FALSE(Import_Boundary_Mesh(env, r.Request, nullptr, message));
        EXPECT_EQ(message, r.Message);
        EXPECT_EQ(Map_Bytes(map), first);
    }
    Mesh_Section bad = Square_Section("13101", "千代田区");
    bad.Polygons[0].Loops = {{1, 7}};
    Write_Sjis_File(dir / "5340.mby", Crlf(Mesh_Lines({{0, 0, {bad}}})));
    // 5339.mby is still good, so the failure comes from the second square of the request, and the
    // map must keep nothing of the first either.
    EXPECT_FALSE(Import_Boundary_Mesh(env, request, nullptr, message));
    EXPECT_NE(message.find("参照番号 7"), std::string::npos) << message;
    EXPECT_EQ(Map_Bytes(map), first);
    // A ".sby" product in upper case is found; the import merges into the map.
    Write_Sjis_File(dir / "5339.SBY", Crlf(Mesh_Lines({{0, 0, {Square_Section("13101", "千代田区")}}})));
    ASSERT_TRUE(Import_Boundary_Mesh(env, {dir.Path.string(), 1, {"5339"}, {false, false, true, false}}, nullptr, message))
        << message;
    EXPECT_EQ(info.Object_Num, 3);
    EXPECT_EQ(map.Object_Data[2].Names[0].Name1, "千代田区");
    EXPECT_MAP_VALID(map);
}
