// The 1:2500 maps in their own format: the readers of arc and polygon files,
// the layer builders and the import run, on folders written in Shift_JIS.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/program_settings.h"
#include "common/text_file.h"
#include "importers/import_finish.h"
#include "importers/suchi2500.h"
#include "importers/tests/suchi2500_fixtures.h"
#include "mapdata/map_build.h"
#include "mapdata/projection.h"
#include "mapdata/tests/map_fixtures.h"
#include "mapops/import_session.h"
#include "styles/style_presets.h"
#include "tests/support/memory_limit.h"

namespace {

struct Suchi2500_Test : ::testing::Test {
    Temp_Folder dir;
    Program_Settings settings;
    Map_Data map = Empty_Map();
    std::string message;

    bool Import(const Suchi2500_Options& o, const std::vector<std::string>& names = {"千代田区"}) {
        return Import_Suchi2500({&map, &settings, &Program_Style_Presets}, {dir.Path.string(), names, o}, nullptr,
                                message);
    }
    // A Tokyo-datum folder whose header names the description text `base`,
    // with a text of the world datum outside the folder ("passwd.txt").
    void Write_Folder_Naming_Description(const std::string& base) {
        S2500_Folder f;
        f.World = false;
        Write_S2500_Folder(dir.Path, f);
        Write_Sjis_File(dir / "13101/Gyousei/Si_tyo.atr", S2500_Atr_File({"\"A1105\",1,2,13101,\"千代田区\""}, 9, base));
        Write_Sjis_File(dir / "passwd.txt", "a\r\nb\r\n世界測地系\r\n外の4行目\r\n外の5行目\r\n");
    }
    // The objects of the map as "group:name" (elements) in order.
    std::vector<std::string> Objects() const {
        std::vector<std::string> out;
        for (int32_t i = 0; i < map.Current_Map_Info.Object_Num; ++i) {
            const Map_Object& o = map.Object_Data[std::size_t(i)];
            out.push_back(map.ObjectKind_Data[std::size_t(o.Kind)].Name + ":" + o.Names[0].Name1 + "(" +
                          std::to_string(o.Element_Num) + ")");
        }
        return out;
    }
    std::vector<std::string> Line_Kinds() const {
        std::vector<std::string> out;
        for (int32_t i = 0; i < map.Current_Map_Info.Line_Num; ++i)
            out.push_back(map.LineKind_Data[std::size_t(map.Line_Data[std::size_t(i)].Kind[0].Kind)].Name);
        return out;
    }
};

Suchi2500_Options S2500_Only(bool admin, bool rail, bool station, bool others, bool water, bool road) {
    Suchi2500_Options o;
    o.Municipality = {admin, admin};
    o.Rail = rail;
    o.Station = station;
    o.Others = others;
    o.Water = water;
    o.Road = road;
    return o;
}

}  // namespace

TEST(Suchi2500Reader, HeaderOffsetsAndTheNorthFirstPairs) {
    Temp_Folder dir;
    // The header's field count decides where the offsets are.
    struct Case {
        int Fields;
        float X, Y;
    };
    const Case cases[] = {{11, 220.25f, -110.5f}, {12, 220.25f, -110.5f}, {16, 220.25f, -110.5f}, {10, 20.25f, -10.5f},
                          {13, 20.25f, -10.5f}};
    std::string message;
    for (const Case& c : cases) {
        Write_Sjis_File(dir / "a.ARC", S2500_Arc_File({{"L1101", 1, 7, {{10.5, 20.25}}}}, {c.Fields, 9, 100, 200}));
        Suchi2500_Tables t;
        int32_t arcs = 0, points = 0;
        ASSERT_TRUE(Get_Arc_File(dir / "a.ARC", t, arcs, points, message)) << c.Fields;
        EXPECT_EQ(arcs, 1);
        EXPECT_EQ(points, 1);
        EXPECT_EQ(t.Arc_X[0], c.X) << c.Fields;
        EXPECT_EQ(t.Arc_Y[0], c.Y) << c.Fields;
    }
    float x = 20.25f, y = 10.5f;
    ChangeXY(x, y, 200, 100);
    EXPECT_EQ(x, 220.25f);
    EXPECT_EQ(y, -110.5f);
}

TEST(Suchi2500Reader, EmptyFilesSignsAppendingAndBrokenFiles) {
    Temp_Folder dir;
    std::string message;
    Suchi2500_Tables t;
    int32_t arcs = 0, points = 0;
    Write_Sjis_File(dir / "a.ARC", S2500_Arc_File({{"L1101", 1, 7, {{1, 2}, {3, 4}}}}));
    ASSERT_TRUE(Get_Arc_File(dir / "a.ARC", t, arcs, points, message)) << message;
    // A file of no arcs reports 0 and leaves the tables as they were.
    Write_Sjis_File(dir / "empty.ARC", S2500_Arc_File({}));
    ASSERT_TRUE(Get_Arc_File(dir / "empty.ARC", t, arcs, points, message)) << message;
    EXPECT_EQ(arcs, 0);
    ASSERT_EQ(t.Arc_Data.size(), 1u);
    EXPECT_EQ(t.Arc_Data[0].Number, 7);
    EXPECT_EQ(t.Arc_X[1], 4.f);

    // Arc numbers lose their sign; a second file continues slots and references.
    Write_Sjis_File(dir / "a.PGN", S2500_Polygon_File({{"A1105", 1, {5, 6}, {1, -17}}, {"A1105", 2, {5, 6}, {3}}}));
    Write_Sjis_File(dir / "b.PGN", S2500_Polygon_File({{"A1106", 3, {7, 8}, {-4, 5}}}));
    int32_t refs = 0, polygons = 0, next = 0;
    ASSERT_TRUE(Get_Polygon_File(dir / "a.PGN", t, refs, polygons, next, false, message)) << message;
    EXPECT_EQ(t.Polygon_Arc, (std::vector<int32_t>{1, 17, 3}));
    ASSERT_TRUE(Get_Polygon_File(dir / "b.PGN", t, refs, polygons, next, true, message)) << message;
    EXPECT_EQ(polygons, 3);
    EXPECT_EQ(refs, 5);
    EXPECT_EQ(t.Polygon_Data[2].First_Ref, 3);
    EXPECT_EQ(t.Polygon_Data[2].X, 8.f);
    EXPECT_EQ(t.Polygon_Data[2].Y, -7.f);
    EXPECT_EQ(t.Polygon_Arc, (std::vector<int32_t>{1, 17, 3, 4, 5}));

    // Quoted and unquoted values, blanks and line breaks anywhere between them.
    Write_Sjis_File(dir / "free.ARC", S2500_Header(1, 2) + "\r\n  L1103 , 1,\r\n 9,2,1.5,\r\n\r\n2.5 , \"3\",4\r\n");
    ASSERT_TRUE(Get_Arc_File(dir / "free.ARC", t, arcs, points, message)) << message;
    EXPECT_EQ(t.Arc_Data[0].Code, "L1103");
    EXPECT_EQ(t.Arc_Data[0].Number, 9);
    EXPECT_EQ(t.Arc_X, (std::vector<float>{2.5f, 4.f}));
    EXPECT_EQ(t.Arc_Y, (std::vector<float>{-1.5f, -3.f}));

    // Broken files: each is refused with its line, nothing is read past them.
    struct Broken {
        std::string Text;
        const char* Says;
    };
    const std::string arc = "\"L1101\",1,7,2\r\n";
    const Broken broken[] = {
        {S2500_Header(1, 2) + "\r\n" + arc + "1,2\r\n3", "途中で終わっています"},
        {S2500_Header(1, 2) + "\r\n" + arc, "途中で終わっています"},
        {S2500_Header(1, 1) + "\r\n" + arc + "1,2\r\n3,4\r\n", "座標の総数を超えます"},
        {S2500_Header(1, 2) + "\r\n" + arc + "1,x\r\n3,4\r\n", "数値のある所に「x」"},
        {S2500_Header(1, 2) + "\r\n12,1,7,2\r\n1,2\r\n3,4\r\n", "地物コードのある所に「12」"},
        {S2500_Header(1, 2) + "\r\n\"L1101\",1,7,99999\r\n", "大きすぎます"},
        {S2500_Header(1, 2) + "\r\n\"L1101\",1,7,-2\r\n", "座標の総数を超えます"},
        {S2500_Header(900000, 2) + "\r\n" + arc, "件数 900000 が正しくありません"},
        {"0,1,2,x,1\r\n" + arc, "見出し行の4番目の欄が数値ではありません"},
        {S2500_Header(1, 2) + "\r\n\"L1101,1,7,2\r\n", "引用符が閉じていません"},
    };
    for (const Broken& b : broken) {
        Write_File(dir / "bad.ARC", b.Text);
        EXPECT_FALSE(Get_Arc_File(dir / "bad.ARC", t, arcs, points, message)) << b.Says;
        EXPECT_NE(message.find(b.Says), std::string::npos) << message;
        EXPECT_EQ(message.find(dir / "bad.ARC"), 0u) << message;
    }
    Write_File(dir / "bad.PGN", S2500_Header(1, 1) + "\r\n\"A1105\",1,2,0,0\r\n1,2\r\n");
    EXPECT_FALSE(Get_Polygon_File(dir / "bad.PGN", t, refs, polygons, next, false, message));
    EXPECT_NE(message.find("参照の総数を超えます"), std::string::npos) << message;
    Write_File(dir / "sjis.ARC", S2500_Header(0, 0) + "\r\n\x82");
    EXPECT_FALSE(Get_Arc_File(dir / "sjis.ARC", t, arcs, points, message));
    EXPECT_NE(message.find("Shift_JIS"), std::string::npos) << message;
    EXPECT_FALSE(Get_Arc_File(dir / "none.ARC", t, arcs, points, message));
    EXPECT_EQ(message, dir / "none.ARC" + "が見つかりません。");
}

TEST_F(Suchi2500_Test, EveryLayerOfAFolderBecomesGroupsObjectsAndLines) {
    Write_S2500_Folder(dir.Path, S2500_Folder{});
    Suchi2500_Options all = S2500_Only(true, true, true, true, true, true);
    all.Others_Points = false;
    ASSERT_TRUE(Import(all)) << message;
    const Map_Info& info = map.Current_Map_Info;
    EXPECT_EQ(info.Comment, "使用した地図データ\r\n\r\n数値地図2500（空間データ基盤）\t東京都千代田区\r\n");
    EXPECT_EQ(info.Coordinate.System, System_Plane);
    EXPECT_EQ(info.Coordinate.Zone, 9);
    EXPECT_EQ(info.Coordinate.Datum, Datum_JGD2000);
    EXPECT_EQ(info.Scale_Value, 1000.f);
    EXPECT_EQ(info.Scale_Unit, "km");
    std::vector<std::string> groups, kinds;
    for (int32_t g = 0; g < info.ObjectKind_Num; ++g) groups.push_back(map.ObjectKind_Data[std::size_t(g)].Name);
    for (int32_t k = 0; k < info.LineKind_Num; ++k) kinds.push_back(map.LineKind_Data[std::size_t(k)].Name);
    EXPECT_EQ(groups, (std::vector<std::string>{"市区町村", "大字・町丁目", "鉄道", "駅", "その他", "水面", "道路"}));
    EXPECT_EQ(kinds, (std::vector<std::string>{"海岸線", "都府県界", "郡市・東京都の区界", "町村・指定都市の区界",
                                               "大字・町丁目界", "鉄道", "その他", "水線", "道路"}));
    // The arc of kind 5 is no line; the railway's two arcs are joined; the
    // station 東京駅 is the first record's, the second is the same name, the
    // record without a point is dropped; the building named like the
    // station is left out; the unnamed road is skipped.
    EXPECT_EQ(Objects(), (std::vector<std::string>{"市区町村:千代田区(2)", "大字・町丁目:丸の内(2)", "大字・町丁目:大手町(2)",
                                                   "鉄道:山手線(1)", "駅:東京駅(0)", "駅:名称未設定の駅(0)",
                                                   "その他:日比谷公園(1)", "その他:丸ビル(0)", "水面:桜田濠(1)",
                                                   "道路:外堀通り(1)"}));
    EXPECT_EQ(Line_Kinds(), (std::vector<std::string>{"町村・指定都市の区界", "町村・指定都市の区界", "大字・町丁目界",
                                                      "鉄道", "その他", "水線", "道路"}));
    // Coordinates: X the east value + offset, Y the negated north value + offset.
    const Map_Line& first = map.Line_Data[0];
    EXPECT_EQ(first.Points[0].X, -9000 + 500.f);
    EXPECT_EQ(first.Points[0].Y, 35000.f);
    EXPECT_EQ(map.Line_Data[3].Point_Num, 3);
    EXPECT_EQ(map.Object_Data[4].Center[0].X, -9000 + 100.f);
    EXPECT_EQ(map.Object_Data[4].Center[0].Y, 35000 - 200.f);
    // Shapes and representative points inside the polygons.
    EXPECT_EQ(map.Object_Data[0].Shape, Shape_Polygon);
    EXPECT_EQ(map.Object_Data[3].Shape, Shape_Line);
    const CenterPoint_Time& c = map.Object_Data[1].Center[0];
    EXPECT_GT(c.X, -9000.f);
    EXPECT_LT(c.X, -8500.f);
    // The groups may use their layer's line kinds.
    EXPECT_TRUE(map.ObjectKind_Data[1].Use_LineKind[4]);
    EXPECT_FALSE(map.ObjectKind_Data[0].Use_LineKind[4]);
    EXPECT_TRUE(map.ObjectKind_Data[6].Use_LineKind[8]);
    EXPECT_MAP_VALID(map);

    // A second run from the same files gives the same map.
    const std::string first_bytes = Map_Bytes(map);
    map = Empty_Map();
    ASSERT_TRUE(Import(all)) << message;
    EXPECT_EQ(Map_Bytes(map), first_bytes);
}

TEST_F(Suchi2500_Test, FeatureCodesChooseGroupsAndLineKinds) {
    // The record and arc codes of the administrative layer; codes outside the
    // tables stay in the layer.
    struct Case {
        const char* Code;
        const char* Kind;
    };
    const Case arcs[] = {{"L1101", "都府県界"},     {"L1103", "郡市・東京都の区界"}, {"L1104", "町村・指定都市の区界"},
                         {"L1106", "大字・町丁目界"}, {"L5106", "海岸線"},           {"L9999", "海岸線"},
                         {"L2300", "大字・町丁目界"}};
    const Case records[] = {{"A1105", "市区町村"}, {"A1106", "大字・町丁目"}, {"A6200", "大字・町丁目"}, {"A9999", "市区町村"}};
    for (std::size_t i = 0; i < std::size(arcs); ++i) {
        S2500_Folder f;
        f.Gyousei_Arcs[0].Code = arcs[i].Code;
        f.Si_tyo_Records = {std::string("\"") + records[i % 4].Code + "\",1,2,13101,\"千代田区\""};
        Write_S2500_Folder(dir.Path, f);
        map = Empty_Map();
        ASSERT_TRUE(Import(S2500_Only(true, false, false, false, false, false))) << message;
        EXPECT_EQ(Line_Kinds()[0], arcs[i].Kind) << arcs[i].Code;
        EXPECT_EQ(Objects()[0].substr(0, Objects()[0].find(':')), records[i % 4].Kind) << records[i % 4].Code;
    }
    // In a later layer an unknown code stays in that layer (not group 0 and
    // line kind 0 of the map, the administrative ones).
    S2500_Folder f;
    f.Road_Arcs[0].Code = "L7777";
    f.Road_Records[0] = "\"A7777\",31,1,\"外堀通り\"";
    Write_S2500_Folder(dir.Path, f);
    map = Empty_Map();
    ASSERT_TRUE(Import(S2500_Only(true, false, false, false, false, true))) << message;
    EXPECT_EQ(Objects().back(), "道路:外堀通り(1)");
    EXPECT_EQ(Line_Kinds().back(), "道路");
}

TEST_F(Suchi2500_Test, OptionsOfTheLayers) {
    S2500_Folder f;
    f.Name = "13103";
    f.Municipality = "港区";
    f.Code = 13103;
    f.Tyome_Records = {"\"A1106\",11,3,13103,0,\"本町\"", "\"A1106\",12,3,13103,0,\"本町\"",
                       "\"A1106\",12,3,99999,0,\"よその町\""};
    f.Mizu_Records = {"\"A5101\",41,0", "\"A5101\",41,2,\"濠\",\"x\""};
    f.Road_Records = {"\"L2110\",31,0", "\"L2110\",32,0"};
    Write_S2500_Folder(dir.Path, f);
    struct Case {
        const char* What;
        Suchi2500_Options Options;
        std::vector<std::string> Objects;
    };
    Suchi2500_Options towns = S2500_Only(true, false, false, false, false, false);
    towns.Municipality = {false, true};
    Suchi2500_Options prefixed = towns;
    prefixed.Municipality_Option = true;
    Suchi2500_Options water = S2500_Only(false, false, false, false, true, false);
    water.Municipality = {false, false};
    Suchi2500_Options water_all = water;
    water_all.Water_Option = {false, false};
    Suchi2500_Options water_one = water;
    water_one.Water_Option = {false, true};
    Suchi2500_Options roads = S2500_Only(false, false, false, false, false, true);
    roads.Road_Option = {false, false};
    Suchi2500_Options points = S2500_Only(false, false, true, true, false, false);
    Suchi2500_Options points_no_station = S2500_Only(false, false, false, true, false, false);
    const Case cases[] = {
        // Two records of one town name and municipality: one object of both polygons.
        {"towns only", towns, {"大字・町丁目:本町(3)"}},
        {"municipality in front", prefixed, {"大字・町丁目:港区本町(3)"}},
        {"water skips the unnamed", water, {"水面:濠(1)"}},
        {"water keeps them", water_all, {"水面:名称不詳水面(1)", "水面:濠(1)"}},
        {"water one name", water_one, {"水面:水面(1)"}},
        {"unnamed roads are one object", roads, {"道路:名称不詳道路(2)"}},
        {"sites and buildings as points", points, {"駅:東京駅(0)", "駅:名称未設定の駅(0)", "その他:日比谷公園(0)", "その他:丸ビル(0)"}},
        {"the station building without stations", points_no_station, {"その他:日比谷公園(0)", "その他:東京駅(0)", "その他:丸ビル(0)"}},
    };
    for (const Case& c : cases) {
        map = Empty_Map();
        ASSERT_TRUE(Import(c.Options, {"港区"})) << c.What << ": " << message;
        EXPECT_EQ(Objects(), c.Objects) << c.What;
    }
    // Only the towns ticked: both groups and all five kinds are there.
    map = Empty_Map();
    ASSERT_TRUE(Import(towns, {"港区"})) << message;
    EXPECT_EQ(map.Current_Map_Info.ObjectKind_Num, 2);
    EXPECT_EQ(map.Current_Map_Info.LineKind_Num, 5);
    // The site's point is its polygon's representative point.
    map = Empty_Map();
    ASSERT_TRUE(Import(points_no_station, {"港区"})) << message;
    EXPECT_EQ(map.Object_Data[0].Center[0].X, -9000 + 660.f);
    EXPECT_EQ(map.Object_Data[0].Shape, Shape_Point);
}

TEST_F(Suchi2500_Test, SearchesZonesAndRefusalsLeaveTheMapAsItWas) {
    S2500_Folder a, b, c;
    b.Name = "13103";
    b.Municipality = "港区";
    b.Code = 13103;
    c = a;
    c.Name = "22101";  // another 千代田区 in another zone
    Write_S2500_Folder(dir.Path, a);
    Write_S2500_Folder(dir.Path, b);
    std::string listing;
    EXPECT_EQ(Read_Municipality_Names_2500(dir.Path.string(), nullptr, listing),
              (std::vector<std::string>{"千代田区", "港区"}));
    EXPECT_EQ(listing, "");
    std::vector<Suchi2500_Folder> found;
    ASSERT_TRUE(Search_Folders_2500(dir.Path.string(), {"港区", "千代田区"}, found, nullptr, message)) << message;
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Line4, "東京都千代田区");

    // A map of data in latitude/longitude to import into.
    Set_LatLong_Header(map.Current_Map_Info, "既存の地図", Datum_JGD2000, {139.75f, 35.7f});
    Add_ObjectKind(map, "地点", Shape_Point, -1);
    float x = 0, y = 0;
    IdoKedo_to_Zahyo(x, y, 139.75f, 35.69f, map.Current_Map_Info);
    Add_PointObject(map, 0, "地点", "", x, y);
    const std::string before = Map_Bytes(map);

    struct Refusal {
        const char* What;
        std::function<void()> Make;
        std::vector<std::string> Names;
        Suchi2500_Options Options;
        std::string Says;
    };
    const Suchi2500_Options admin = S2500_Only(true, false, false, false, false, false);
    const Suchi2500_Options none = S2500_Only(false, false, false, false, false, false);
    const std::string root = dir.Path.string();
    const Refusal refusals[] = {
        {"no name", [] {}, {}, admin, "取得する市区町村を指定して下さい。"},
        {"no layer", [] {}, {"港区"}, none, "取得データを指定して下さい。"},
        {"unknown name", [] {}, {"新宿区"}, admin, "指定した市区町村が見つかりませんでした。"},
        {"zones A, B, A",
         [&] {
             c.Zone = 10;
             Write_S2500_Folder(dir.Path, c);
             S2500_Folder d = a;
             d.Name = "32101";
             Write_S2500_Folder(dir.Path, d);
         },
         {"千代田区"}, admin, "異なる座標系のデータが含まれています。"},
        {"zone 0",
         [&] {
             std::filesystem::remove_all(dir.Path / "22101");
             std::filesystem::remove_all(dir.Path / "32101");
             b.Zone = 0;
             Write_S2500_Folder(dir.Path, b);
         },
         {"港区"}, admin, "の平面直角座標系の系番号 0 は1から19の範囲にありません。"},
        {"no road folder",
         [&] {
             b.Zone = 9;
             Write_S2500_Folder(dir.Path, b);
             std::filesystem::remove_all(dir.Path / "13103" / "Road");
         },
         {"千代田区", "港区"}, S2500_Only(true, false, false, false, false, true), "Roadntwk.ARCが見つかりません。"},
        {"town file cut short",
         [&] {
             Write_File(dir / "13103/Gyousei/Tyome.ATR", S2500_Header(2, 0) + "\r\n\"A1106\",11,3,13103,0\r\n");
         },
         {"千代田区", "港区"}, admin, "途中で終わっています"},
        {"record of a wrong count",
         [&] {
             Write_File(dir / "13103/Gyousei/Tyome.ATR", S2500_Header(2, 0) + "\r\n\"A1106\",11,2,13103,0,\"x\"\r\n\"A1106\",12,3,13103,0,\"y\"\r\n");
         },
         {"港区"}, admin, "整数のある所に「A1106」"},
        {"not a record",
         [&] {
             Write_File(dir / "13103/Gyousei/Tyome.ATR", S2500_Header(1, 0) + "\r\n12,11,3,13103,0,\"y\"\r\n");
         },
         {"港区"}, admin, "地物コードのある所に「12」"},
        {"no description",
         [&] { std::filesystem::remove(dir.Path / "13103" / "13103.txt"); },
         {"港区"}, admin, "（データの説明のテキスト）が見つかりません。"},
    };
    for (const Refusal& r : refusals) {
        r.Make();
        EXPECT_FALSE(
            Import_Suchi2500({&map, &settings, &Program_Style_Presets}, {root, r.Names, r.Options}, nullptr, message))
            << r.What;
        EXPECT_NE(message.find(r.Says), std::string::npos) << r.What << ": " << message;
        EXPECT_EQ(Map_Bytes(map), before) << r.What;
    }
    // Sites asked for where the folder has none: nothing to import.
    S2500_Folder e;
    e.Name = "13104";
    e.Municipality = "新宿区";
    e.Zyouti_Records = {};
    Write_S2500_Folder(dir.Path, e);
    const Suchi2500_Options sites = S2500_Only(false, false, false, true, false, false);
    EXPECT_FALSE(
        Import_Suchi2500({&map, &settings, &Program_Style_Presets}, {root, {"新宿区"}, sites}, nullptr, message));
    EXPECT_EQ(message, "指定した市区町村から読み込めるデータがありませんでした。");
    EXPECT_EQ(Map_Bytes(map), before);
}

TEST_F(Suchi2500_Test, MergedIntoALatitudeLongitudeMapThePointsAreWherePROJPutsThem) {
    // JGD2000 data into a JGD2000 map, Tokyo datum data into a JGD2000 map
    // and into a Tokyo datum map: the vertices against cs2cs from the zone's
    // plane system (northing, easting) to latitude/longitude.
    struct Case {
        bool World_Data;
        Geodetic_Datum Map_Datum;
        const char* Tool;
        double Tolerance;  // degrees
    };
    const Case cases[] = {{true, Datum_JGD2000, "cs2cs -f %.9f EPSG:2451 EPSG:4612", 2e-6},
                          {false, Datum_Tokyo, "cs2cs -f %.9f EPSG:30169 EPSG:4301", 2e-6},
                          {false, Datum_JGD2000, "cs2cs -f %.9f EPSG:30169 EPSG:4612", 5e-5}};
    for (const Case& c : cases) {
        S2500_Folder f;
        f.World = c.World_Data;
        Write_S2500_Folder(dir.Path, f);
        map = Empty_Map();
        Set_LatLong_Header(map.Current_Map_Info, "既存の地図", c.Map_Datum, {139.75f, 35.7f});
        Add_ObjectKind(map, "地点", Shape_Point, -1);
        float x = 0, y = 0;
        IdoKedo_to_Zahyo(x, y, 139.75f, 35.69f, map.Current_Map_Info);
        Add_PointObject(map, 0, "地点", "", x, y);
        ASSERT_TRUE(Import(S2500_Only(true, false, false, false, false, false))) << message;
        EXPECT_EQ(map.Current_Map_Info.Coordinate.System, System_LatLong);
        EXPECT_EQ(map.Current_Map_Info.Object_Num, 4);
        ASSERT_EQ(map.Current_Map_Info.Line_Num, 3);
        std::vector<std::string> input;
        for (int a = 0; a < 3; ++a)
            for (const S2500_Point& p : f.Gyousei_Arcs[std::size_t(a)].Points)
                input.push_back(coords_test::Num(p.North + f.Offsets.North) + " " + coords_test::Num(p.East + f.Offsets.East));
        const auto expected = coords_test::Run_Tool(c.Tool, input);
        ASSERT_EQ(expected.size(), input.size());
        std::size_t k = 0;
        for (int32_t l = 0; l < 3; ++l) {
            const Map_Line& line = map.Line_Data[std::size_t(l)];
            ASSERT_EQ(line.Point_Num, int32_t(f.Gyousei_Arcs[std::size_t(l)].Points.size()));
            for (int32_t v = 0; v < line.Point_Num; ++v, ++k) {
                double lon = 0, lat = 0;
                Zahyo_to_IdoKedo(lon, lat, double(line.Points[std::size_t(v)].X), double(line.Points[std::size_t(v)].Y),
                                 map.Current_Map_Info);
                EXPECT_NEAR(lat, expected[k][0], c.Tolerance) << c.Tool << " line " << l << " vertex " << v;
                EXPECT_NEAR(lon, expected[k][1], c.Tolerance) << c.Tool << " line " << l << " vertex " << v;
            }
        }
        EXPECT_MAP_VALID(map);
    }
}

TEST(Suchi2500Run, RepeatedLineReferencesAreRemovedKeepingTheFirst) {
    struct Case {
        std::vector<int32_t> Elements, Kept;
    };
    const Case cases[] = {{{0, 1, 0, 2, 0}, {0, 1, 2}}, {{2, 1, 0}, {2, 1, 0}}, {{}, {}}, {{1, 1, 1}, {1}}};
    Map_Data map = Empty_Map();
    Add_ObjectKind(map, "g", Shape_Polygon, -1);
    for (int l = 0; l < 3; ++l) Add_Test_Line(map, {{0, 0}, {float(l + 1), 1}});
    for (const Case& c : cases) Add_Test_Object(map, 0, "o", c.Elements);
    map.Object_Data[0].Element[0].Span = {Time_Span{}};  // a retained element is copied whole
    map.Object_Data[0].Element[0].Span_Num = 1;
    Remove_Same_Element(map);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Map_Object& o = map.Object_Data[i];
        std::vector<int32_t> kept;
        for (int32_t e = 0; e < o.Element_Num; ++e) kept.push_back(o.Element[std::size_t(e)].Number);
        EXPECT_EQ(kept, cases[i].Kept) << i;
        EXPECT_EQ(o.Element.size(), std::size_t(o.Element_Num)) << i;
    }
    EXPECT_EQ(map.Object_Data[0].Element[0].Span_Num, 1);
}

TEST_F(Suchi2500_Test, EveryFileCutShortIsRefusedOrReadWhole) {
    // Each data file of a folder cut at every 9th byte: the run either reads
    // the same map as from the whole files (only a final line end was cut)
    // or is refused with a message, the edited map as it was.
    Write_S2500_Folder(dir.Path, S2500_Folder{});
    Suchi2500_Options all = S2500_Only(true, true, true, true, true, true);
    all.Others_Points = false;
    ASSERT_TRUE(Import(all)) << message;
    const std::string whole = Map_Bytes(map);
    map = Empty_Map();
    const std::string empty = Map_Bytes(map);
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path))
        if (e.is_regular_file() && e.path().extension() != ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 19u);
    int refused = 0;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        for (std::size_t cut = 0; cut < bytes.size(); cut += 9) {
            Write_File(file.string(), bytes.substr(0, cut));
            message.clear();
            if (Import(all)) {
                EXPECT_TRUE(Map_Bytes(map) == whole) << file << " cut at " << cut;
                map = Empty_Map();
            } else {
                ++refused;
                EXPECT_FALSE(message.empty()) << file << " cut at " << cut;
                EXPECT_TRUE(Map_Bytes(map) == empty) << file << " cut at " << cut;
            }
        }
        Write_File(file.string(), bytes);
    }
    EXPECT_GT(refused, 100);
}

TEST_F(Suchi2500_Test, TheDescriptionTextAndTheDatumComeFromTheFolder) {
    // A description name in the header that leaves the folder is not
    // followed: the folder's own text is read instead.  Sites as points need
    // no arc file.
    Write_Folder_Naming_Description("../../etc/passwd");
    std::filesystem::remove(dir.Path / "13101" / "Others" / "Others.ARC");
    std::vector<Suchi2500_Folder> found;
    ASSERT_TRUE(Search_Folders_2500(dir.Path.string(), {"千代田区"}, found, nullptr, message)) << message;
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Line4, "東京都千代田区");
    ASSERT_TRUE(Import(S2500_Only(false, false, false, true, false, false))) << message;
    EXPECT_EQ(map.Current_Map_Info.Coordinate.Datum, Datum_Tokyo);  // 日本測地系
    EXPECT_EQ(map.Current_Map_Info.Comment.find("外の"), std::string::npos);
    EXPECT_EQ(Objects(), (std::vector<std::string>{"その他:日比谷公園(0)", "その他:東京駅(0)", "その他:丸ビル(0)"}));
}

// The description text the header names is read only as a regular file
// inside the folder: a symbolic link out of the folder is refused and no
// line of its target reaches the map; a link to a file of the folder is
// read.
TEST_F(Suchi2500_Test, TheDescriptionTextIsNotReadThroughALinkOutOfTheFolder) {
    struct Case {
        const char* Target;  // of the link "note.txt" in the folder, relative to the root
        bool Read;
    };
    for (const Case c : {Case{"passwd.txt", false}, Case{"13101/13101.txt", true}}) {
        SCOPED_TRACE(c.Target);
        std::filesystem::remove_all(dir.Path / "13101");
        Write_Folder_Naming_Description("note");
        std::filesystem::create_symlink(dir.Path / c.Target, dir.Path / "13101" / "note.txt");
        Map_Data before = map;
        const bool ok = Import(S2500_Only(false, false, false, true, false, false));
        EXPECT_EQ(ok, c.Read) << message;
        EXPECT_EQ(map.Current_Map_Info.Comment.find("外の"), std::string::npos);
        if (!c.Read) {
            EXPECT_NE(message.find("フォルダの外"), std::string::npos) << message;
            EXPECT_EQ(Map_Bytes(map), Map_Bytes(before));
        }
    }
}

TEST_F(Suchi2500_Test, TheRunReportsItsStepsPerFolder) {
    struct Recorder : ProgressLabel {
        std::vector<std::string> Steps;
        void Start(const std::string& caption, int64_t maximum) override {
            Steps.push_back(caption + "/" + std::to_string(maximum));
        }
        void Set_Value(int64_t value) override {
            if (!Steps.empty()) Steps.back() += " " + std::to_string(value);
        }
        void Set_Visible(bool) override {}
    } progress;
    S2500_Folder b;
    b.Name = "13103";
    b.Municipality = "港区";
    Write_S2500_Folder(dir.Path, S2500_Folder{});
    Write_S2500_Folder(dir.Path, b);
    ASSERT_TRUE(
        Import_Suchi2500({&map, &settings, &Program_Style_Presets},
                         {dir.Path.string(), {"千代田区", "港区"}, S2500_Only(true, false, false, false, false, true)},
                         &progress, message))
        << message;
    ASSERT_GE(progress.Steps.size(), 4u);
    EXPECT_EQ(progress.Steps[0], "ファイル検索中/2 0 1");
    EXPECT_EQ(progress.Steps[1], "行政界データ読み込み中/2 0 1");
    const auto road = std::find_if(progress.Steps.begin(), progress.Steps.end(),
                                   [](const std::string& s) { return s.rfind("道路データ読み込み中", 0) == 0; });
    ASSERT_NE(road, progress.Steps.end());
    EXPECT_EQ(*road, "道路データ読み込み中/2 1 2");
    // The lines of the new map are converted under their caption.
    const auto lines = std::find_if(progress.Steps.begin(), progress.Steps.end(),
                                    [](const std::string& s) { return s.rfind("ラインデータ変換中/", 0) == 0; });
    ASSERT_NE(lines, progress.Steps.end());
    EXPECT_EQ(lines->rfind("ラインデータ変換中/" + std::to_string(map.Current_Map_Info.Line_Num) + " 0", 0), 0u) << *lines;
    EXPECT_GT(lines, road);
}

TEST_F(Suchi2500_Test, EveryFilePaddedWithZerosIsRefusedWithoutItsBytesInMemory) {
    // Each data file of a folder followed by zeros up to 3 GB (sparse): the
    // run is refused where the zeros begin, in a child whose address space
    // is limited, and the map stays as it was (or, for a file the run does
    // not read, the run reads the map of the whole files).
    Write_S2500_Folder(dir.Path, S2500_Folder{});
    Suchi2500_Options all = S2500_Only(true, true, true, true, true, true);
    ASSERT_TRUE(Import(all)) << message;
    const std::string whole = Map_Bytes(map);
    map = Empty_Map();
    const std::string empty = Map_Bytes(map);
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path))
        if (e.is_regular_file() && e.path().extension() != ".txt") files.push_back(e.path());
    ASSERT_EQ(files.size(), 19u);
    int refused = 0;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        ASSERT_TRUE(memory_limit::Sparse_File(file.string(), bytes, uint64_t(3) << 30));
        const std::string said = "（" + std::to_string(bytes.size()) + "バイト目に値0のバイトがあります）";
        const auto run = [&](bool want_refused) {
            return memory_limit::Within(uint64_t(64) << 20, [&] {
                message.clear();
                const bool read = Import(all);
                const bool ok = read ? Map_Bytes(map) == whole
                                     : message.find(said) != std::string::npos && Map_Bytes(map) == empty;
                map = Empty_Map();
                return ok && read != want_refused;
            });
        };
        if (run(true))
            ++refused;
        else
            EXPECT_TRUE(run(false)) << file << ": neither refused nor read as the whole files";
        Write_File(file.string(), bytes);
    }
    EXPECT_GE(refused, 18);
}

TEST(Suchi2500Reader, AFileOfManyPiecesReadsAsAWhole) {
    // Arcs of some megabytes, their values cut across the pieces the file is
    // read in anywhere, with quoted codes, blanks and empty lines.
    Temp_Folder dir;
    std::vector<S2500_Arc> arcs;
    for (int a = 0; a < 3000; ++a) {
        S2500_Arc arc{a % 2 ? "L1101" : "L1103", 1, a + 1, {}};
        for (int k = 0; k < 60; ++k) arc.Points.push_back({a * 0.5 + k, -(a * 0.25) - k * 0.75});
        arcs.push_back(arc);
    }
    std::string text = S2500_Arc_File(arcs);
    for (std::size_t at = text.find("\r\n", 1000); at != std::string::npos; at = text.find("\r\n", at + 100000))
        text.insert(at + 2, "   \r\n\r\n");
    ASSERT_GT(text.size(), std::size_t(2) << 20);
    Write_Sjis_File(dir / "big.ARC", text);
    Suchi2500_Tables t;
    int32_t count = 0, points = 0;
    std::string message;
    ASSERT_TRUE(Get_Arc_File(dir / "big.ARC", t, count, points, message)) << message;
    ASSERT_EQ(count, 3000);
    ASSERT_EQ(points, 180000);
    for (int a = 0; a < 3000; a += 7) {
        EXPECT_EQ(t.Arc_Data[std::size_t(a)].Number, a + 1);
        EXPECT_EQ(t.Arc_Data[std::size_t(a)].Code, a % 2 ? "L1101" : "L1103");
        for (int k = 0; k < 60; k += 13) {
            const std::size_t i = std::size_t(a) * 60 + std::size_t(k);
            EXPECT_EQ(t.Arc_X[i], float(-(a * 0.25) - k * 0.75)) << a << " " << k;
            EXPECT_EQ(t.Arc_Y[i], float(-(a * 0.5 + k))) << a << " " << k;
        }
    }
}
