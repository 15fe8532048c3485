// The 25000 spatial data import run on a set written here: the objects,
// groups and line kinds each theme makes, PROJ's Sanson projection of the
// seconds of arc, the mesh elevation grid, features the run cannot place,
// and refused runs that leave the edited map byte for byte as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/program_settings.h"
#include "importers/spatial_data_25000_import.h"
#include "importers/tests/spatial_25000_fixtures.h"
#include "mapdata/map_build.h"
#include "mapdata/tests/map_fixtures.h"
#include "mapops/import_session.h"
#include "styles/style_presets.h"
#include "tests/support/xml_layouts.h"

namespace {

// Runs Import_Spatial_25000 on the set that spatial25000::Write_Set puts into a temporary folder.
// All_Themes builds a request with the themes switched on, Objects_Of picks the objects of one
// group from the finished map, and Kind_Name gives the line kind of one of their elements.
// Successful runs are checked by group, name, shape and projected position, refused ones by their
// message and an unchanged map. Maps are compared whole through Map_Bytes.
Spatial_25000_Request All_Themes(const Temp_Folder& dir, std::vector<std::string> files) {
    Spatial_25000_Request r;
    r.Folder = dir.Path.string();
    r.Files = std::move(files);
    // Mesh_Step is left at its default, which gives the same cells as step 2 in the mesh test
    // below.
    r.Rail = r.Water = r.Road = r.Control_Points = r.Facilities = r.Place_Names = r.Mesh_Elevation = true;
    return r;
}

// Keeps the order of the map's objects. The pointers go into Object_Data, so they hold until the
// map is changed, for instance by another import.
std::vector<const Map_Object*> Objects_Of(const Map_Data& map, const std::string& group) {
    std::vector<const Map_Object*> out;
    for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o)
        if (map.ObjectKind_Data[std::size_t(map.Object_Data[std::size_t(o)].Kind)].Name == group)
            out.push_back(&map.Object_Data[std::size_t(o)]);
    return out;
}

// Goes from the object's element to its line, from there to the line's first kind entry, and by
// that index to the name.
std::string Kind_Name(const Map_Data& map, const Map_Object& o, int element) {
    return map.LineKind_Data[std::size_t(map.Line_Data[std::size_t(o.Element[std::size_t(element)].Number)].Kind[0].Kind)].Name;
}

}  // namespace

TEST(Spatial25000Import, EveryThemeIntoGroupsAndLineKinds) {
    Temp_Folder dir;
    spatial25000::Write_Set(dir);
    // Nine-character names ending in ".xml" in any case; not the mesh files.
    Write_File(dir / "13103.XML", "x");
    // The content "x" is no XML, so the search goes by name alone. The file is not in the request
    // below and is not read there.
    EXPECT_EQ(Find_Spatial_25000_Files(dir.Path.string()), (std::vector<std::string>{"13101.xml", "13102.xml", "13103.XML"}));
    Program_Settings settings;
    Map_Data map = Empty_Map();
    std::string message, warnings;
    ASSERT_TRUE(Import_Spatial_25000({&map, &settings, &Program_Style_Presets}, All_Themes(dir, {"13101.xml"}), nullptr,
                                     message, warnings))
        << message;
    const Map_Info& info = map.Current_Map_Info;
    EXPECT_EQ(info.Comment, "使用した地図データ:数値地図25000(空間データ基盤)\r\n標高13101(2004-03-01)\r\n");
    EXPECT_EQ(info.Coordinate.System, System_LatLong);
    EXPECT_EQ(info.Coordinate.Datum, Datum_JGD2000);
    // Seconds of arc turned into degrees: 503130 lies halfway between the boundary vertices 503100
    // and 503160 used below, and divided by 3600 it is about 139.758.
    EXPECT_FLOAT_EQ(info.Coordinate.Center.X, 503130.f / 3600.f);

    // The groups that received objects, in order of creation.
    std::vector<std::string> groups;
    for (int32_t g = 0; g < info.ObjectKind_Num; ++g) groups.push_back(map.ObjectKind_Data[std::size_t(g)].Name);
    // Compared as a whole list, so a group left without objects would fail here as much as a
    // missing one or a changed order.
    EXPECT_EQ(groups, (std::vector<std::string>{"市区町村", "普通鉄道JR", "地下式鉄道", "その他の鉄道", "駅", "河川", "水域界",
                                                "高速道路", "一般道", "基準点", "公共施設：学校", "地名：自然地名",
                                                "地名：居住地名", "標高メッシュ"}));
    const std::string file = dir / "13101.xml";
    // One municipality of four typed boundaries.
    const auto cities = Objects_Of(map, "市区町村");
    ASSERT_EQ(int(cities.size()), Xml_Count(file, "//GyoseiDaihyoten"));
    // The file has one municipality, so the number of its references to boundaries in the whole
    // file is also the number of its elements.
    ASSERT_EQ(cities[0]->Element_Num, Xml_Count(file, "//GyoseiDaihyoten/Kai"));
    EXPECT_EQ(cities[0]->Names[0].Name1, "千代田区");
    EXPECT_EQ(cities[0]->Shape, Shape_Polygon);
    const char* kinds[] = {"町村指定都市の区界", "郡市東京都の区界", "都道府県界", "海岸線"};
    for (int e = 0; e < 4; ++e) EXPECT_EQ(Kind_Name(map, *cities[0], e), kinds[e]);
    // A boundary vertex is PROJ's Sanson projection of its seconds.
    const auto proj = Proj_Sanson({{503100.0 / 3600, 128400.0 / 3600}, {503160.0 / 3600, 128460.0 / 3600}}, info.Coordinate.Center.X);
    ASSERT_EQ(proj.size(), 2u);
    const Map_Line& g1 = map.Line_Data[std::size_t(cities[0]->Element[0].Number)];
    EXPECT_NEAR(g1.Points[0].X, proj[0].X, 1e-3);
    EXPECT_NEAR(g1.Points[0].Y, proj[0].Y, 1e-3);

    // Railways: the two stretches of one name joined; the unnamed
    // underground line; an unknown kind in その他の鉄道, drawn as その他.
    const auto jr = Objects_Of(map, "普通鉄道JR");
    ASSERT_EQ(jr.size(), 1u);
    EXPECT_EQ(jr[0]->Names[0].Name1, "山手線");
    EXPECT_EQ(jr[0]->Element_Num, Xml_Count(file, "//TetsudoKukan[Namae=\"山手線\"]"));
    // The line without a name gets その他の鉄道 as its name but stays in the group and line kind of its
    // own type.
    EXPECT_EQ(Objects_Of(map, "地下式鉄道")[0]->Names[0].Name1, "その他の鉄道");
    EXPECT_EQ(Kind_Name(map, *Objects_Of(map, "地下式鉄道")[0], 0), "地下式鉄道");
    EXPECT_EQ(Objects_Of(map, "その他の鉄道")[0]->Names[0].Name1, "空中線");
    EXPECT_EQ(Kind_Name(map, *Objects_Of(map, "その他の鉄道")[0], 0), "その他");
    // The station at the mean of its railway's coordinates.
    const auto stations = Objects_Of(map, "駅");
    ASSERT_EQ(stations.size(), 1u);
    EXPECT_EQ(stations[0]->Names[0].Name1, "東京");
    // The station is placed through the railway it refers to: the mean is taken in seconds, 503115
    // and 128415, and then projected.
    const auto at = Proj_Sanson({{503115.0 / 3600, 128415.0 / 3600}}, info.Coordinate.Center.X);
    EXPECT_NEAR(stations[0]->Center[0].X, at[0].X, 1e-3);
    EXPECT_NEAR(stations[0]->Center[0].Y, at[0].Y, 1e-3);
    // Rivers and water boundaries.
    EXPECT_EQ(Objects_Of(map, "河川")[0]->Names[0].Name1, "名称不明の河川");
    EXPECT_EQ(Kind_Name(map, *Objects_Of(map, "河川")[0], 0), "一条河川");
    EXPECT_EQ(Objects_Of(map, "水域界")[0]->Names[0].Name1, "海岸線");
    // Roads: the named one, the unnamed motorway and one object of the
    // three unnamed general roads.
    const auto roads = Objects_Of(map, "一般道");
    ASSERT_EQ(roads.size(), 2u);
    EXPECT_EQ(roads[0]->Names[0].Name1, "靖国通り");
    EXPECT_EQ(Kind_Name(map, *roads[0], 0), "一般道5.5m以上13.0m未満");
    EXPECT_EQ(roads[1]->Names[0].Name1, "一般道");
    // General roads without a name are gathered under the name of their group, while the motorway
    // without a name below keeps an empty one.
    EXPECT_EQ(roads[1]->Element_Num, 3);
    EXPECT_EQ(Objects_Of(map, "高速道路")[0]->Names[0].Name1, "");
    // Points with their attribute texts.
    EXPECT_EQ(Objects_Of(map, "基準点")[0]->Names[0].Name1, "三角点(皇居)");
    EXPECT_EQ(Objects_Of(map, "基準点")[0]->DefAttr_Data, "12");
    EXPECT_EQ(Objects_Of(map, "公共施設：学校")[0]->DefAttr_Data, "学校\t千代田小学校");
    // Place names are numbered in one run across their groups: 0000 went to the residential name
    // and 0001 to the natural one, although the natural group stands first.
    EXPECT_EQ(Objects_Of(map, "地名：居住地名")[0]->Names[0].Name1, "PN0000丸の内");
    EXPECT_EQ(Objects_Of(map, "地名：自然地名")[0]->Names[0].Name1, "PN0001九段坂");
    // Mesh elevations, 2 x 2 cells merged into 4-second squares.
    const auto mesh = Objects_Of(map, "標高メッシュ");
    ASSERT_EQ(mesh.size(), 2u);
    EXPECT_EQ(mesh[0]->Names[0].Name1, "MH00000000");
    // The mean of the four cells 10, 20, 30 and 41: 101 / 4 = 25.25. The second square holds a
    // single cell of 7, so a square at the edge is averaged over the cells it has.
    EXPECT_EQ(mesh[0]->DefAttr_Data, "25.25");
    EXPECT_EQ(mesh[1]->Names[0].Name1, "MH00010000");
    EXPECT_EQ(mesh[1]->DefAttr_Data, "7");
    const Map_Line& square = map.Line_Data[std::size_t(mesh[0]->Element[0].Number)];
    // Four corners and the first one again to close the ring. Point 2 is therefore opposite point
    // 0, four seconds further in both directions.
    ASSERT_EQ(square.Point_Num, 5);
    const auto corners = Proj_Sanson({{503100.0 / 3600, 128400.0 / 3600}, {503104.0 / 3600, 128404.0 / 3600}}, info.Coordinate.Center.X);
    EXPECT_NEAR(square.Points[0].X, corners[0].X, 1e-3);
    EXPECT_NEAR(square.Points[2].Y, corners[1].Y, 1e-3);
    EXPECT_EQ(Kind_Name(map, *mesh[0], 0), "メッシュ界");
    // Every line kind that no line uses is gone; the rest keep the table's names.
    for (int32_t k = 0; k < info.LineKind_Num; ++k)
        EXPECT_NE(std::find(Spatial_25000_LineKind_Names, Spatial_25000_LineKind_Names + 28, map.LineKind_Data[std::size_t(k)].Name),
                  Spatial_25000_LineKind_Names + 28);
    // What could not be placed is listed.
    for (const char* w : {"駅「幻」", "河川の種類「地下河川」", "道路の幅員「99m」", "「神田明神」の種類「神社」", "標高メッシュの1点"})
        EXPECT_NE(warnings.find(w), std::string::npos) << w << "\n" << warnings;
    EXPECT_MAP_VALID(map);

    // A second run gives the same map, byte for byte.
    Map_Data again = Empty_Map();
    ASSERT_TRUE(Import_Spatial_25000({&again, &settings, &Program_Style_Presets}, All_Themes(dir, {"13101.xml"}),
                                     nullptr, message, warnings));
    EXPECT_EQ(Map_Bytes(again), Map_Bytes(map));
}

TEST(Spatial25000Import, NeighboursShareOneBoundaryAndMergeIntoTheEditedMap) {
    Temp_Folder dir;
    spatial25000::Write_Set(dir);
    Program_Settings settings;
    Spatial_25000_Request request;
    request.Folder = dir.Path.string();
    request.Files = {"13101.xml", "13102.xml"};
    // With railways off, the object count below is that of the municipalities alone.
    request.Rail = false;
    Map_Data map = Empty_Map();
    std::string message, warnings;
    ASSERT_TRUE(Import_Spatial_25000({&map, &settings, &Program_Style_Presets}, request, nullptr, message, warnings))
        << message;
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 2);
    // Four boundaries of 千代田区 and one more of 中央区: the doubled one is gone.
    EXPECT_EQ(map.Current_Map_Info.Line_Num, 5);
    // A reference into Object_Data, so it is used before the next import changes the map.
    const Map_Object& chuo = map.Object_Data[1];
    EXPECT_EQ(chuo.Names[0].Name1, "中央区");
    std::vector<int32_t> a, b;
    for (const auto& e : map.Object_Data[0].Element) a.push_back(e.Number);
    for (const auto& e : chuo.Element) b.push_back(e.Number);
    // Both municipalities have the same line number among their elements, so the border is one
    // shared line and not two equal ones.
    EXPECT_NE(std::find(a.begin(), a.end(), b[0]), a.end());
    EXPECT_EQ(map.Object_Data[1].Shape, Shape_Polygon);

    // Into a map holding data: the earlier map first, the new one beside it.
    request.Files = {"13101.xml"};
    request.Rail = true;
    ASSERT_TRUE(Import_Spatial_25000({&map, &settings, &Program_Style_Presets}, request, nullptr, message, warnings))
        << message;
    // 千代田区 comes in a second time as an object of its own, giving 2 + 1 = 3; merging does not join
    // municipalities of the same name.
    EXPECT_EQ(Objects_Of(map, "市区町村").size(), 3u);
    // The first run had railways off, so the one object comes from the second.
    EXPECT_EQ(Objects_Of(map, "普通鉄道JR").size(), 1u);
    EXPECT_MAP_VALID(map);
}

TEST(Spatial25000Import, RefusedRunsLeaveTheMapAsItWas) {
    Temp_Folder dir;
    spatial25000::Write_Set(dir);
    Program_Settings settings;
    Map_Data map = Empty_Map();
    std::string message, warnings;
    // Starts from a map with data, so a refused run that emptied the map would be noticed too.
    ASSERT_TRUE(Import_Spatial_25000({&map, &settings, &Program_Style_Presets}, All_Themes(dir, {"13102.xml"}), nullptr,
                                     message, warnings))
        << message;
    const std::string before = Map_Bytes(map);
    const std::string good = Crlf(spatial25000::Chiyoda_Lines());
    std::vector<std::string> no_lines = spatial25000::Head();
    // A place name has a position but no line vertices, and such a file is still refused as having
    // no coordinate data.
    spatial25000::Add_Point_Element(no_lines, "Chimei", {"<position>503135 128435</position>", "<Shurui>居住地名</Shurui>"});
    no_lines.push_back("</dataset>");
    struct Case {
        const char* What;
        std::string Text;  // written as Shift_JIS into 13109.xml unless empty
        bool Utf8;
        bool Mesh;
        std::vector<std::string> Files;
        const char* Message;
    };
    // Cases with an empty text write nothing and do not name 13109.xml, so what an earlier case
    // left there plays no part in them. The mesh case writes a good 13109.xml again, which leaves
    // the absent 13109MH.xml as the reason for refusal.
    const Case cases[] = {
        {"nothing chosen", "", false, false, {}, "取得市区町村を指定してください。"},
        {"cut inside an element", good.substr(0, good.find("</DoroKukan>")), false, false, {"13109.xml"}, "は「DoroKukan」の要素の途中で終わっています"},
        {"UTF-8 text", good, true, false, {"13109.xml"}, "Shift_JISの文字として読めません。"},
        {"a missing municipality file", "", false, false, {"13101.xml", "13199.xml"}, "13199.xmlが見つかりません。"},
        {"a missing mesh elevation file", good, false, true, {"13109.xml"}, "13109MH.xmlが見つかりません。"},
        {"no coordinates", Crlf(no_lines), false, false, {"13109.xml"}, "座標データがありません"},
    };
    for (const Case& c : cases) {
        if (!c.Text.empty()) {
            if (c.Utf8)
                Write_File(dir / "13109.xml", c.Text);
            else
                Write_Sjis_File(dir / "13109.xml", c.Text);
        }
        Spatial_25000_Request r = All_Themes(dir, c.Files);
        // All_Themes switches the mesh on. It has to be off again for the other cases, because
        // 13109 has no mesh file and the run could be refused for that instead.
        r.Mesh_Elevation = c.Mesh;
        EXPECT_FALSE(Import_Spatial_25000({&map, &settings, &Program_Style_Presets}, r, nullptr, message, warnings))
            << c.What;
        EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
        EXPECT_EQ(Map_Bytes(map), before) << c.What;
    }
}

TEST(Spatial25000Import, MeshCellsMergedByTheChosenStep) {
    Temp_Folder dir;
    spatial25000::Write_Set(dir);
    Program_Settings settings;
    struct Case {
        int Step;
        bool Polygons;
        std::vector<std::pair<std::string, std::string>> Cells;  // name, value
    };
    // The name is MH, four digits that run fastest and four for the row, numbered in merged cells:
    // the cell 2 of step 1 lies in cell 1 of step 2. Step 2 averages 10, 20, 30 and 41 to 25.25
    // and leaves 7 alone. Step 3 takes in all five: 108 / 5 = 21.6.
    const Case cases[] = {
        {1, false, {{"MH00000000", "10"}, {"MH00010000", "20"}, {"MH00020000", "7"}, {"MH00000001", "30"}, {"MH00010001", "41"}}},
        {2, true, {{"MH00000000", "25.25"}, {"MH00010000", "7"}}},
        {3, true, {{"MH00000000", "21.6"}}},
    };
    for (const Case& c : cases) {
        Spatial_25000_Request r;
        r.Folder = dir.Path.string();
        r.Files = {"13101.xml"};
        r.Rail = false;
        r.Mesh_Elevation = true;
        r.Mesh_Step = c.Step;
        r.Mesh_Polygons = c.Polygons;
        Map_Data map = Empty_Map();
        std::string message, warnings;
        ASSERT_TRUE(Import_Spatial_25000({&map, &settings, &Program_Style_Presets}, r, nullptr, message, warnings))
            << message;
        const auto mesh = Objects_Of(map, "標高メッシュ");
        std::vector<std::pair<std::string, std::string>> cells;
        for (const Map_Object* o : mesh) {
            cells.push_back({o->Names[0].Name1, o->DefAttr_Data});
            EXPECT_EQ(o->Shape, c.Polygons ? Shape_Polygon : Shape_Point) << c.Step;
        }
        // The pairs are compared in object order, so the first row has to be complete before the
        // second begins.
        EXPECT_EQ(cells, c.Cells) << "step " << c.Step;
        EXPECT_MAP_VALID(map);
    }
}

// The municipality files laid out otherwise give the same map, byte for
// byte; a file cut anywhere before its root element closes is refused.
TEST(Spatial25000Import, EveryLayoutImportsTheSameMapAndEveryCutIsRefused) {
    Temp_Folder dir;
    spatial25000::Write_Set(dir);
    Program_Settings settings;
    // Both municipality files are given, so the border they share has to be recognised in each
    // layout as well.
    xml_layouts::Expect_Same_In_Every_Layout({dir / "13101.xml", dir / "13102.xml"}, [&] {
        Map_Data map = Empty_Map();
        std::string message, warnings;
        // ADD_FAILURE lets the lambda go on and return a string, which an ASSERT could not do
        // here.
        if (!Import_Spatial_25000({&map, &settings, &Program_Style_Presets},
                                  All_Themes(dir, {"13101.xml", "13102.xml"}), nullptr, message, warnings))
            ADD_FAILURE() << message;
        return Map_Bytes(map);
    });
    for (const char* name : {"13101.xml", "13102.xml"})
        xml_layouts::Expect_Every_Cut_Refused(dir / name, [&] {
            // The reader is called directly with a new staging for each cut, and an accepted cut
            // shows as an empty string instead of a message.
            Spatial_Staging staging;
            std::string message;
            return Read_25000_XML(dir / name, staging, nullptr, message) ? std::string() : message;
        });
}
