// The 1:5,000,000 general map: the layer file reader, the layer builders and
// the import run, on layer files written here in the product's line layout
// (UTF-8, CR-LF, one element or value per line) and laid out otherwise.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/program_settings.h"
#include "importers/small_scale_map.h"
#include "importers/tests/importer_fixtures.h"
#include "mapdata/map_build.h"
#include "mapdata/projection.h"
#include "mapdata/tests/map_fixtures.h"
#include "mapops/import_session.h"
#include "styles/style_presets.h"
#include "tests/support/xml_layouts.h"

namespace {

// Checks the layer reader, the layer builders and the whole import run against layer files written
// into temporary folders. Read puts a text on disk and returns what Read_Layer_File staged from
// it. The reader tests inspect that staging, while the builder tests pass it, with a header from
// Small_Scale_Header, to Build_SmallScale_Layer and inspect the map. The import tests start from a
// folder and go through Import_SmallScale_Map, comparing whole maps as bytes. File names recur
// within a folder, so a later Read replaces the text an earlier one wrote, while the staging
// already returned keeps its content.
Layer_Staging Read(const Temp_Folder& dir, const std::string& name, const std::string& text) {
    Write_File(dir / name, text);
    Layer_Staging s;
    std::string message;
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and do not
    // compile in a function that returns one. After a refused file the test goes on with whatever
    // is staged, which is why the tests assert sizes before they index.
    EXPECT_TRUE(Read_Layer_File(dir / name, s, nullptr, message)) << message;
    return s;
}

// xmllint's count of an XPath expression in a file.
Map_Data Small_Scale_Header() {
    // The builder tests work without the import run, so system, datum, projection and centre are
    // set by hand. The centre is longitude before latitude, the reverse of the order in the files,
    // and has the values the import test expects from a full run.
    Map_Data m = Empty_Map();
    m.Current_Map_Info.Coordinate = {System_LatLong, Datum_JGD2000, 0, Map_Projection::Sanson, {135.3374f, 35.2814f}};
    return m;
}

}  // namespace

TEST(SmallScaleReader, ElementsValuesAndCoordinatesFollowTheLineLayout) {
    Temp_Folder dir;
    // Points: identifier without name, the name line, 人口区分 before 人口.
    Layer_Staging cities = Read(dir, "500CP.xml",
                                Layer({"<都市 id=\"_A12\">", "<人口区分>50万以上</人口区分>", "<人口>123456</人口>",
                                       "<県庁所在地>1</県庁所在地>", "<coordinate>35.68 139.76</coordinate>", "</都市>",
                                       "<都市 id=\"_A13\">", "<名称>横浜</名称>", "<coordinate>35.45 139.63</coordinate>",
                                       "</都市>"}));
    ASSERT_EQ(cities.Features.size(), 2u);
    // Without a name line the feature takes its identifier less the leading underscore, so "_A12"
    // gives "A12".
    EXPECT_EQ(cities.Features[0].Name, "A12");
    // Attribute slots are fixed by tag: 人口区分 in 0, 人口 in 1, 県庁所在地 in 2. The builder test depends
    // on this order when it expects the three values joined by tabs.
    EXPECT_EQ(cities.Features[0].Attribute[0], "50万以上");
    EXPECT_EQ(cities.Features[0].Attribute[1], "123456");
    EXPECT_EQ(cities.Features[0].Attribute[2], "1");
    // The coordinate text is latitude, then longitude; the 25000 spatial data has the two the
    // other way round.
    EXPECT_DOUBLE_EQ(cities.Features[0].Latitude, 35.68);
    EXPECT_DOUBLE_EQ(cities.Features[0].Longitude, 139.76);
    EXPECT_EQ(cities.Features[1].Name, "横浜");
    // A point keeps its position in the feature itself. Parts are made for lines and rings, whose
    // vertices lie in the shared Points array.
    EXPECT_TRUE(cities.Parts.empty());

    // An identifier with references in it names its feature as xmllint
    // reads it ("東&西", not the parser's "東&#38;西").
    Layer_Staging amp =
        Read(dir, "500CP.xml",
             Layer({"<都市 id=\"_東&amp;西&#60;&#x6771;\">", "<coordinate>35.68 139.76</coordinate>", "</都市>"}));
    ASSERT_EQ(amp.Features.size(), 1u);
    // The slash binds tighter than the plus, so the path is joined first and then set between the
    // single quotes that end the shell command.
    std::string id =
        Run_Command("xmllint --xpath 'string(//*[local-name()=\"都市\"]/@id)' '" + dir / "500CP.xml" + "'");
    // pop_back on an empty string is undefined, so a run of xmllint that printed nothing has to
    // stop the test here.
    ASSERT_FALSE(id.empty());
    id.pop_back();  // the line end xmllint adds
    EXPECT_EQ(id, "_東&西<東");
    // The reader drops the underscore, so it is put back before the comparison. The identifier
    // holds a named, a decimal and a hexadecimal reference: &amp; gives &, &#60; gives < and
    // &#x6771; gives 東.
    EXPECT_EQ("_" + amp.Features[0].Name, id);

    // Lines: two coordinates and a category; the next part starts at point 2.
    Layer_Staging roads = Read(dir, "500HL.xml",
                               Layer(Join({Line_Element("道路", "_R1", "高速自動車道", "", {"35.5 139.25", "35.6 139.35"}),
                                           Line_Element("道路", "_R2", "", "国道1号", {"35.7 139.45"})})));
    ASSERT_EQ(roads.Features.size(), 2u);
    ASSERT_EQ(roads.Parts.size(), 2u);
    // Parts index into one Points array shared by the layer. The first road has points 0 and 1, so
    // the second road, with its single coordinate, begins at First_Point 2.
    EXPECT_EQ(roads.Parts[0].Point_Num, 2);
    EXPECT_EQ(roads.Parts[0].Category, "高速自動車道");
    EXPECT_EQ(roads.Parts[1].First_Point, 2);
    // The first road was written with an empty name and falls back to its identifier, while the
    // second has a name that wins over "_R2".
    EXPECT_EQ(roads.Features[0].Name, "R1");
    EXPECT_EQ(roads.Features[1].Name, "国道1号");
    EXPECT_DOUBLE_EQ(roads.Points[0].Latitude, 35.5);
    EXPECT_DOUBLE_EQ(roads.Points[0].Longitude, 139.25);

    // Areas: the name before two rings names both, with "(面)".
    Layer_Staging lakes = Read(dir, "500WA.xml",
                               Layer({"<水部区域 id=\"_W1\">", "<名称>琵琶湖</名称>", "<area>", "<controlPoint>",
                                      Coord("35.1 136.0"), Coord("35.2 136.1"), Coord("35.1 136.0"), "</controlPoint>",
                                      "<controlPoint>", Coord("35.3 136.2"), Coord("35.31 136.21"), "</controlPoint>",
                                      "</area>", "</水部区域>"}));
    // One element with two controlPoint rings becomes two features, one per ring. Joining them
    // into one lake is the builder's work, and it relies on both having the same name.
    ASSERT_EQ(lakes.Features.size(), 2u);
    EXPECT_EQ(lakes.Features[0].Name, "琵琶湖(面)");
    EXPECT_EQ(lakes.Features[1].Name, "琵琶湖(面)");
    ASSERT_EQ(lakes.Parts.size(), 2u);
    // The second ring has two points and is not closed, yet it is staged as written: the reader
    // does not demand a closed ring.
    EXPECT_EQ(lakes.Parts[0].Point_Num, 3);
    EXPECT_EQ(lakes.Parts[1].Point_Num, 2);

    // "空港 " starts an airport, never a port ("<港 ").
    Layer_Staging airports = Read(dir, "500AP.xml",
                                  Layer({"<空港 id=\"_P1\">", "<名称>成田</名称>", "<coordinate>35.77 140.39</coordinate>",
                                         "</空港>", "<港 id=\"_P2\">", "<名称>横浜</名称>",
                                         "<coordinate>35.45 139.65</coordinate>", "</港>"}));
    ASSERT_EQ(airports.Features.size(), 2u);
    EXPECT_EQ(airports.Features[0].Name, "成田");
    EXPECT_EQ(airports.Features[1].Name, "横浜");

    // An element written on its start line ends there and does not swallow the next.
    Layer_Staging one_line = Read(dir, "500MP.xml",
                                  Layer({"<山岳標高点 id=\"_M1\"></山岳標高点>", "<山岳標高点 id=\"_M2\">",
                                         "<標高値>3776</標高値>", "<coordinate>35.36 138.73</coordinate>", "</山岳標高点>"}));
    // The first summit has no coordinate and is still staged as a feature, so both elements count.
    ASSERT_EQ(one_line.Features.size(), 2u);
    EXPECT_EQ(one_line.Features[1].Attribute[0], "3776");
}

TEST(SmallScaleReader, BadFilesAreRefusedWithAMessage) {
    Temp_Folder dir;
    // One boundary line that reads without error. The cases below are cuts or changed forms of it,
    // so a refusal comes from the change and not from the sample.
    const std::string good = Layer(Line_Element("境界", "_B1", "", "", {"35.5 139.25", "35.6 139.35"}));
    struct Case {
        const char* What;
        // Held as UTF-8 text in each case; Sjis decides whether it reaches the disk converted to
        // Shift_JIS.
        std::string Bytes;
        bool Sjis;
        // A fragment, matched with find, because the full message carries the path of the file as
        // well.
        const char* Message;
    };
    // The first case stops before </location>, which leaves the boundary element open. The third
    // keeps the UTF-8 bytes from <GI> on and changes the declaration alone, so it is the declared
    // name EUC-JP that gets refused.
    const Case cases[] = {
        {"cut inside an element", good.substr(0, good.find("</location>")), false, "の要素の途中で終わっています"},
        {"Shift_JIS bytes", good, true, "UTF-8の文字として読めません"},
        {"another declared encoding",
         "<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\r\n" + good.substr(good.find("<GI>")), false,
         "の文字コード「EUC-JP」は読み込めません"},
    };
    for (const Case& c : cases) {
        const std::string path = dir / "500BL.xml";
        if (c.Sjis)
            Write_Sjis_File(path, c.Bytes);
        else
            Write_File(path, c.Bytes);
        Layer_Staging s;
        std::string message;
        EXPECT_FALSE(Read_Layer_File(path, s, nullptr, message)) << c.What;
        EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
        // The import reads several files in one run, so the message has to tell the user which of
        // them was refused.
        EXPECT_NE(message.find(path), std::string::npos) << c.What;
    }
    Layer_Staging s;
    std::string message;
    EXPECT_FALSE(Read_Layer_File(dir / "none.xml", s, nullptr, message));
    // Compared whole, not by fragment: a file that cannot be opened gives the path followed
    // directly by this text.
    EXPECT_EQ(message, dir / "none.xml" + "を開けません。");
}

TEST(SmallScaleBuilders, KindsGroupsAndNamesFollowTheLayerTables) {
    Temp_Folder dir;
    struct Line_Case {
        // Index into the layer tables, the same index that Find_Layer_Files and the Files of an
        // import request use.
        int Layer;
        const char* File;
        const char* Tag;
        const char* Category;
        const char* Kind;  // the line's kind after the build
        const char* Group;
    };
    // A category that is no kind of its own falls to a general one: 一般道 is drawn as おもな道路, and a
    // contour of 1500 as 200m等高線, while 1000 has its own kind. An empty boundary category gives
    // 国界.
    const Line_Case cases[] = {
        {8, "500HL.xml", "道路", "高速自動車道", "高速自動車道", "道路"},
        {8, "500HL.xml", "道路", "一般道", "おもな道路", "道路"},
        {12, "500CL.xml", "等高線", "1000", "1000m等高線", "等高線"},
        {12, "500CL.xml", "等高線", "1500", "200m等高線", "等高線"},
        {11, "500IL.xml", "等深線", "9000", "9000m等深線", "等深線"},
        {0, "500BL.xml", "境界", "", "国界", "行政界"},
        {7, "500RL.xml", "鉄道", "新幹線", "新幹線", "鉄道"},
    };
    for (const Line_Case& c : cases) {
        // A new map for each case keeps the line and the object at index 0, which the checks below
        // rely on.
        Map_Data m = Small_Scale_Header();
        Layer_Staging s = Read(dir, c.File, Layer(Line_Element(c.Tag, "_L1", c.Category, "", {"35 139", "36 140"})));
        std::string link;
        Build_SmallScale_Layer(m, Program_Style_Presets, c.Layer, s, link, nullptr);
        ASSERT_EQ(m.Current_Map_Info.Line_Num, 1) << c.Category;
        // The name is reached in three steps: the line's first kind entry holds an index, the
        // index selects a line kind of the map, and that kind has the name.
        EXPECT_EQ(m.LineKind_Data[m.Line_Data[0].Kind[0].Kind].Name, c.Kind) << c.Category;
        EXPECT_EQ(m.ObjectKind_Data[m.Object_Data[0].Kind].Name, c.Group);
        EXPECT_EQ(m.Object_Data[0].Shape, Shape_Line);
        // The builder writes one "group, tab, group, CR-LF" line into link, so the text before the
        // first tab is the group name.
        EXPECT_EQ(link.substr(0, link.find('\t')), c.Group);
        EXPECT_MAP_VALID(m);
    }
    // A lake of two rings: one polygon object of two lines.  Water boundaries:
    // the group of the first line's kind; later lines of the name join it.
    Map_Data m = Small_Scale_Header();
    // Shared by the lake and the water boundary builds below, because the builder appends to it;
    // the check on link expects the lines of both.
    std::string link;
    Layer_Staging lakes = Read(dir, "500WA.xml",
                               Layer({"<水部区域 id=\"_W1\">", "<名称>湖</名称>", "<controlPoint>", Coord("35 136"),
                                      Coord("35.1 136.1"), Coord("35 136.1"), Coord("35 136"), "</controlPoint>",
                                      "<controlPoint>", Coord("35.5 136.5"), Coord("35.6 136.6"), Coord("35.5 136.6"),
                                      Coord("35.5 136.5"), "</controlPoint>", "</水部区域>"}));
    Build_SmallScale_Layer(m, Program_Style_Presets, 2, lakes, link, nullptr);
    ASSERT_EQ(m.Current_Map_Info.Object_Num, 1);
    // The reader staged two features of the name 湖(面); the builder joins them into one object
    // whose two elements are the two rings.
    EXPECT_EQ(m.Object_Data[0].Element_Num, 2);
    EXPECT_EQ(m.Object_Data[0].Shape, Shape_Polygon);
    EXPECT_EQ(m.Object_Data[0].Names[0].Name1, "湖(面)");
    Layer_Staging water = Read(dir, "500WL.xml",
                               Layer(Join({Line_Element("水部界", "_1", "河川・湖岸線", "利根川", {"35 139", "36 140"}),
                                           Line_Element("水部界", "_2", "海岸線", "利根川", {"36 140", "36 141"}),
                                           Line_Element("水部界", "_3", "不明", "相模湾", {"35 139", "35 140"})})));
    Build_SmallScale_Layer(m, Program_Style_Presets, 3, water, link, nullptr);
    // The lake is object 0, so the two water boundary names follow as object 1 for 利根川 and object
    // 2 for 相模湾. The second 利根川 line adds no object.
    ASSERT_EQ(m.Current_Map_Info.Object_Num, 3);
    EXPECT_EQ(m.ObjectKind_Data[m.Object_Data[1].Kind].Name, "河川・湖岸線");
    EXPECT_EQ(m.Object_Data[1].Element_Num, 2);
    // The second line was written as 海岸線 and still takes 河川・湖岸線, since a line that joins an object
    // takes over the kind of the object's first line.
    for (int e = 0; e < 2; ++e)
        EXPECT_EQ(m.LineKind_Data[m.Line_Data[m.Object_Data[1].Element[e].Number].Kind[0].Kind].Name, "河川・湖岸線");
    // An unknown category takes the first kind and the first group.
    EXPECT_EQ(m.ObjectKind_Data[m.Object_Data[2].Kind].Name, "海岸線");
    // The coast comes before the river here although the river is the earlier object, so the order
    // of these lines does not follow the objects.
    EXPECT_EQ(link, "水部区域\t水部区域\r\n海岸線\t海岸線\r\n河川・湖岸線\t河川・湖岸線\r\n");
    EXPECT_MAP_VALID(m);

    // Points: attributes joined by tabs, the group's items, port and airport names.
    Map_Data p = Small_Scale_Header();
    Layer_Staging cities = Read(dir, "500CP.xml",
                                Layer({"<都市 id=\"_A1\">", "<名称>東京</名称>", "<人口区分>100万以上</人口区分>",
                                       "<人口>8000000</人口>", "<県庁所在地>1</県庁所在地>",
                                       "<coordinate>35.68 139.76</coordinate>", "</都市>"}));
    Build_SmallScale_Layer(p, Program_Style_Presets, 1, cities, link, nullptr);
    ASSERT_EQ(p.Current_Map_Info.Object_Num, 1);
    EXPECT_EQ(p.Object_Data[0].DefAttr_Data, "100万以上\t8000000\t1");
    const Object_Kind& g = p.ObjectKind_Data[0];
    ASSERT_EQ(g.DefAttr_Num, 3);
    // Title and unit of the three items run together into one string: 人口規模 with CAT, 人口 with 人,
    // 県庁所在地 with CAT. A wrong unit or a changed order shows up in one comparison.
    EXPECT_EQ(g.DefAttr[0].Title + g.DefAttr[0].Unit + g.DefAttr[1].Title + g.DefAttr[1].Unit + g.DefAttr[2].Title +
                  g.DefAttr[2].Unit,
              "人口規模CAT人口人県庁所在地CAT");
    Layer_Staging ports = Read(dir, "500PP.xml",
                               Layer({"<港 id=\"_P1\">", "<名称>横浜</名称>", "<coordinate>35.45 139.65</coordinate>", "</港>"}));
    // Built into the map that already holds the city, so the port is object 1 and the airport
    // object 2.
    Build_SmallScale_Layer(p, Program_Style_Presets, 4, ports, link, nullptr);
    Layer_Staging airports = Read(dir, "500AP.xml",
                                  Layer({"<空港 id=\"_P1\">", "<名称>成田</名称>", "<coordinate>35.77 140.39</coordinate>",
                                         "</空港>"}));
    Build_SmallScale_Layer(p, Program_Style_Presets, 5, airports, link, nullptr);
    // The reader keeps the bare name, as the airport layer in the reader test shows. The builder
    // adds 港 or 空港 according to the layer.
    EXPECT_EQ(p.Object_Data[1].Names[0].Name1, "横浜港");
    EXPECT_EQ(p.Object_Data[2].Names[0].Name1, "成田空港");
    EXPECT_MAP_VALID(p);
}


TEST(SmallScaleImport, TheRunBuildsTheChosenLayersInTableOrderAndLeavesTheMapOnFailure) {
    Temp_Folder dir;
    Write_Product(dir);
    // The result is indexed by layer and holds an empty string where the folder has no file for
    // that layer.
    const auto found = Find_Layer_Files(dir.Path.string());
    for (int k = 0; k < SmallScale_Layer_Num; ++k)
        EXPECT_EQ(!found[k].empty(), k == 0 || k == 1 || k == 8) << SmallScale_Layers[k].Caption;
    // The name is matched without regard to case but returned as it stands on disk, which a
    // case-sensitive file system needs to open it.
    EXPECT_EQ(found[0], "500bl.xml");

    Program_Settings settings;
    Map_Data map = Empty_Map();
    // The environment points at map, so the later runs through env work on the map that the
    // earlier ones filled.
    const Map_Import_Env env{&map, &settings, &Program_Style_Presets};
    SmallScale_Import_Request request{dir.Path.string(), {}};
    std::string message;
    // A folder without a chosen layer is refused, even though the folder holds files that could be
    // read.
    EXPECT_FALSE(Import_SmallScale_Map(env, request, nullptr, message));
    EXPECT_EQ(message, "読み込むレイヤを選択してください。");

    request.Files[8] = found[8];  // roads ticked first, boundaries afterwards
    request.Files[0] = found[0];
    ASSERT_TRUE(Import_SmallScale_Map(env, request, nullptr, message)) << message;
    // A reference, not a copy, so it shows the merged counts after the later run.
    const Map_Info& info = map.Current_Map_Info;
    EXPECT_EQ(info.Comment, "使用した地図データ:数値地図500万（総合）\r\n\r\n使用したファイル\r\n500bl.xml\r\n500HL.XML\r\n");
    // The data lie east of longitude 139, so this centre is not worked out from the vertices.
    EXPECT_FLOAT_EQ(info.Coordinate.Center.X, 135.3374f);
    EXPECT_FLOAT_EQ(info.Coordinate.Center.Y, 35.2814f);
    EXPECT_EQ(info.Coordinate.Datum, Datum_JGD2000);
    EXPECT_EQ(info.Scale_Unit, "km");
    ASSERT_EQ(info.ObjectKind_Num, 2);
    EXPECT_EQ(map.ObjectKind_Data[0].Name, "行政界");
    EXPECT_EQ(map.ObjectKind_Data[1].Name, "道路");
    // xmllint counts the line elements: one object and one line each.
    const int elements = Xml_Count(dir / "500bl.xml", "//境界") + Xml_Count(dir / "500HL.XML", "//道路");
    EXPECT_EQ(elements, 3);
    EXPECT_EQ(info.Object_Num, elements);
    EXPECT_EQ(info.Line_Num, elements);
    EXPECT_TRUE(map.ObjectKind_Data[1].Use_LineKind[5]);  // 道路 may use 高速自動車道
    EXPECT_FALSE(map.ObjectKind_Data[1].Use_LineKind[0]);
    // Every vertex is PROJ's Sanson projection of its latitude/longitude.
    const auto expected = Proj_Sanson({{139.25, 35.5}, {139.35, 35.6}, {139.25, 35.7}}, 135.3374f);
    ASSERT_EQ(expected.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(map.Line_Data[0].Points[i].X, expected[i].X, 1e-3);
        EXPECT_NEAR(map.Line_Data[0].Points[i].Y, expected[i].Y, 1e-3);
    }
    // The line object's representative point lies on its line.
    EXPECT_EQ(map.Object_Data[0].Center[0].X, map.Line_Data[0].Points[1].X);
    EXPECT_MAP_VALID(map);

    // A second run from the same files gives the same map.
    const std::string first = Map_Bytes(map);
    Map_Data again = Empty_Map();
    ASSERT_TRUE(Import_SmallScale_Map({&again, &settings, &Program_Style_Presets}, request, nullptr, message))
        << message;
    EXPECT_EQ(Map_Bytes(again), first);

    // Into a map with data: merged.  A file cut short: the map stays as it was.
    request.Files[1] = found[1];
    ASSERT_TRUE(Import_SmallScale_Map(env, request, nullptr, message)) << message;
    EXPECT_EQ(info.Object_Num, 3 + 4);
    const std::string merged = Map_Bytes(map);
    const std::string cut = Layer(Line_Element("道路", "_R1", "", "", {"35.1 139.1", "35.2 139.2"}));
    Write_File(dir / "500HL.XML", cut.substr(0, cut.size() / 2));
    // The boundary and city files are still whole, so an unchanged map also shows that nothing
    // from the layers that can be read gets into it when another one fails.
    EXPECT_FALSE(Import_SmallScale_Map(env, request, nullptr, message));
    EXPECT_NE(message.find("の要素の途中で終わっています"), std::string::npos) << message;
    EXPECT_EQ(Map_Bytes(map), merged);
    // Files without elements: nothing to import, the map as it was.
    Write_File(dir / "500HL.XML", Layer({}));
    // Clears the earlier choice. With the boundary or city file still ticked the run would have
    // data to import and would succeed.
    request.Files = {};
    request.Files[8] = "500HL.XML";
    EXPECT_FALSE(Import_SmallScale_Map(env, request, nullptr, message));
    EXPECT_EQ(message, "選択したファイルに読み込めるデータがありませんでした。");
    EXPECT_EQ(Map_Bytes(map), merged);
}

// The product's files, and the same with a default namespace on the root
// element, read the same through --noblanks, --format, single quotes,
// start tags over two lines, another prefix and a prefixed root:
// byte-identical maps.
TEST(SmallScaleImport, EveryLayoutOfTheLayerFilesImportsTheSameMap) {
    for (const bool with_namespace : {false, true}) {
        Temp_Folder dir;
        Write_Product(dir);
        // Adds a lake of two rings and a summit written on one line to the three product files, so
        // that the rewritten layouts also cover rings and elements without content.
        Write_File(dir / "500WA.xml",
                   Layer({"<水部区域 id=\"_W1\">", "<名称>湖</名称>", "<area>", "<controlPoint>", Coord("35 136"),
                          Coord("35.1 136.1"), Coord("35 136.1"), Coord("35 136"), "</controlPoint>", "<controlPoint>",
                          Coord("35.5 136.5"), Coord("35.6 136.6"), Coord("35.5 136.6"), Coord("35.5 136.5"),
                          "</controlPoint>", "</area>", "</水部区域>"}));
        Write_File(dir / "500MP.xml", Layer({"<山岳標高点 id=\"_M1\"></山岳標高点>", "<山岳標高点 id=\"_M2\">",
                                             "<名称>富士山</名称>", "<標高値>3776</標高値>",
                                             "<coordinate>35.36 138.73</coordinate>", "</山岳標高点>"}));
        const std::vector<std::string> files = {"500bl.xml", "500CP.xml", "500WA.xml", "500HL.XML", "500MP.xml"};
        std::vector<std::string> paths;
        for (const std::string& f : files) {
            paths.push_back(dir / f);
            if (!with_namespace) continue;
            // Swaps the bare root tag for one with a default namespace. The four characters
            // replaced are "<GI>", and the text behind them stays as written.
            std::string text = xml_layouts::Read_Bytes(paths.back());
            text.replace(text.find("<GI>"), 4, "<GI xmlns=\"urn:zorvela:test:small-scale\">");
            xml_layouts::Write_Bytes(paths.back(), text);
        }
        // Has to follow the writing of the files, or the lake and summit layers would be missing
        // from the request.
        const auto found = Find_Layer_Files(dir.Path.string());
        SmallScale_Import_Request request{dir.Path.string(), {}};
        for (int k = 0; k < SmallScale_Layer_Num; ++k) request.Files[k] = found[k];
        Program_Settings settings;
        // Counts the calls of the lambda, so a layout that was skipped without notice fails the
        // check after the loop.
        int runs = 0;
        xml_layouts::Expect_Same_In_Every_Layout(paths, [&] {
            // Starts empty in each run; a map kept from the run before would be merged into and
            // differ in bytes.
            Map_Data map = Empty_Map();
            std::string message;
            if (!Import_SmallScale_Map({&map, &settings, &Program_Style_Presets}, request, nullptr, message))
                ADD_FAILURE() << message;
            // Every layer made its objects: 3 boundaries and roads, a city,
            // a lake of two rings, two mountains.
            EXPECT_EQ(map.Current_Map_Info.Object_Num, 3 + 1 + 1 + 2) << with_namespace;
            ++runs;
            return Map_Bytes(map);
        });
        // As written and six layouts (four without a namespace to rebind).
        EXPECT_EQ(runs, with_namespace ? 7 : 5);
        xml_layouts::Expect_Every_Cut_Refused(dir / "500WA.xml", [&] {
            // Turns the result into one string: empty if the file was accepted, the message if it
            // was refused. A cut that is read without complaint thus comes back as an empty
            // string.
            Layer_Staging s;
            std::string message;
            return Read_Layer_File(dir / "500WA.xml", s, nullptr, message) ? std::string() : message;
        });
    }
}
