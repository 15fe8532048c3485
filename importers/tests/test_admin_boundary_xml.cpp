// The administrative boundaries in JPGIS XML: the JPGIS line reader and the
// import run, on prefecture files written here in UTF-8 and Shift_JIS;
// xmllint counts the elements independently.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/program_settings.h"
#include "importers/admin_boundary_xml.h"
#include "importers/jpgis.h"
#include "importers/tests/importer_fixtures.h"
#include "mapdata/map_build.h"
#include "mapdata/projection.h"
#include "mapdata/tests/map_fixtures.h"
#include "mapops/import_session.h"
#include "styles/style_presets.h"
#include "tests/support/xml_layouts.h"

namespace {

void Write_Tokyo(const Temp_Folder& dir, const std::string& name, bool sjis = false) {
    // The declared encoding and the bytes written are switched together; the text is otherwise the
    // same, which lets the tests compare the maps from both.
    const std::string text = Crlf(Gyosei_Tokyo_Lines(sjis ? "Shift_JIS" : "UTF-8"));
    if (sjis)
        Write_Sjis_File(dir / name, text);
    else
        Write_File(dir / name, text);
}

// Changes the first occurrence and returns the text unchanged when there is none. A test case
// whose search text no longer occurs in the fixture would thus feed in the good file.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    const std::size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

}  // namespace

TEST(JPGISReader, ElementsResolveWithinTheFileAndKeepFilesApart) {
    Temp_Folder dir;
    Write_Tokyo(dir, "AC_13.xml");
    // Attribute values are stored in the order of the names listed here, so Attribute[4] below is
    // 行政コード and Attribute[0] of a 行政界 is データ項目.
    const std::vector<JPGIS_Feature_Def> defs = {{2, "<行政区域", "面", "", {"都道府県名", "支庁名", "郡市または東京都特別区名", "町村または指定都市の区名", "行政コード"}},
                                                 {1, "<行政界 ", "<線", "", {"データ項目"}}};
    JPGIS_Data data;
    std::string message;
    // The prefix is put before the ids of this file, turning f1 into I0_f1, so that equal ids of
    // two files cannot be confused.
    ASSERT_TRUE(Read_JPGIS_File(dir / "AC_13.xml", "I0_", defs, data, "行政界", nullptr, message)) << message;
    EXPECT_EQ(int(data.Points.size()), Xml_Count(dir / "AC_13.xml", "//*[local-name()=\"GM_Point\"]"));
    EXPECT_EQ(int(data.Curves.size()), Xml_Count(dir / "AC_13.xml", "//*[local-name()=\"GM_Curve\"]"));
    EXPECT_EQ(int(data.Surfaces.size()), Xml_Count(dir / "AC_13.xml", "//*[local-name()=\"GM_Surface\"]"));
    EXPECT_EQ(int(data.Features.size()), Xml_Count(dir / "AC_13.xml", "//行政区域 | //行政界"));
    // Counts the positions inside curves and leaves out those of the points, because Coordinates
    // holds the vertices of curves while a point keeps its own X and Y.
    EXPECT_EQ(int(data.Coordinates.size()), Xml_Count(dir / "AC_13.xml", "//*[local-name()=\"GM_Curve\"]/DirectPosition.coordinate"));
    // Latitude then longitude; the orientable curve refers to its curve.
    EXPECT_FLOAT_EQ(data.Points[0].X, 139.76f);
    EXPECT_FLOAT_EQ(data.Points[0].Y, 35.68f);
    // A surface does not hold its curves: it marks with FirstCurve where its run begins in the
    // shared list Surface_Curves, whose entries are indexes into Curves.
    const JPGIS_Surface& b = data.Surfaces[1];
    EXPECT_EQ(data.Surface_Curves[std::size_t(b.FirstCurve + 1)], 1);  // cS
    EXPECT_EQ(data.Features[0].ID, "I0_f1");
    EXPECT_EQ(data.Features[0].Name, "行政区域");
    EXPECT_EQ(data.Features[0].Attribute[4], "13101");
    // The four areas come first, one municipality having two surfaces, then the two boundaries.
    // One file thus brings six features, and the second file's first one is found at index 6.
    EXPECT_EQ(data.Features[4].Name, "行政界");
    EXPECT_EQ(data.Features[4].Attribute[0], "4");
    // A second file with the same ids is appended apart.
    ASSERT_TRUE(Read_JPGIS_File(dir / "AC_13.xml", "I1_", defs, data, "行政界", nullptr, message)) << message;
    // StartPoint is an index into the joined point list, so the links of the second file have to
    // be moved past the points of the first instead of starting again at 0.
    EXPECT_EQ(data.Curves[5].StartPoint, 4);
    EXPECT_EQ(data.Features[6].ID, "I1_f1");
    Rect_Data r;
    // The first argument decides whether the islands count: with false the south edge is at
    // latitude 35.60, with true it moves down to 34.70.
    ASSERT_TRUE(Get_JPGIS_Data_Rect(false, data, r));
    EXPECT_FLOAT_EQ(r.Y1, 35.60f);  // 大島町 left out
    ASSERT_TRUE(Get_JPGIS_Data_Rect(true, data, r));
    EXPECT_FLOAT_EQ(r.Y1, 34.70f);

    // Broken files leave the data as they were.
    const std::string good = Crlf(Gyosei_Tokyo_Lines());
    struct Case {
        const char* What;
        std::string Text;
        const char* Message;
    };
    // Each text is the good file with one fault: cut just before the first closing tag of an area,
    // an encoding the reader refuses, or a position with a single number.
    const Case cases[] = {
        {"cut inside an element", good.substr(0, good.find("</行政区域>")), "は「行政区域」の要素の途中で終わっています"},
        {"another encoding", Replace(good, "UTF-8", "EUC-JP"), "文字コードがUTF-8でもShift_JISでもないため読み込めません。"},
        {"a coordinate without its longitude", Replace(good, "35.6 139.7<", "35.6<"), "座標が「緯度 経度」の二つの数として読めません。"},
    };
    for (const Case& c : cases) {
        Write_File(dir / "AC_bad.xml", c.Text);
        // By now data holds two files. The copy shows that a read which fails midway leaves
        // nothing of the third behind.
        JPGIS_Data before = data;
        EXPECT_FALSE(Read_JPGIS_File(dir / "AC_bad.xml", "I2_", defs, data, "行政界", nullptr, message)) << c.What;
        EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
        EXPECT_EQ(data.Features.size(), before.Features.size()) << c.What;
        EXPECT_EQ(data.Curves.size(), before.Curves.size()) << c.What;
    }
    // A reference to no element of the file leaves out what needs it (the
    // boundary of the surface, the curve and what uses it), counted with
    // the first id missing; the rest of the file is read.
    const Case unresolved[] = {
        {"a reference to no curve", Replace(good, "generator idref=\"cS\"", "generator idref=\"cX\""), "（最初は「cX」）"},
        {"a reference to no point", Replace(good, "point idref=\"pD\"", "point idref=\"pZ\""), "（最初は「pZ」）"},
    };
    for (const Case& c : unresolved) {
        Write_File(dir / "AC_bad.xml", c.Text);
        // A fresh container, so that the skipped references and notes counted below come from this
        // file alone.
        JPGIS_Data one;
        ASSERT_TRUE(Read_JPGIS_File(dir / "AC_bad.xml", "I2_", defs, one, "行政界", nullptr, message)) << c.What << message;
        EXPECT_EQ(one.Skipped_References, 1) << c.What;
        ASSERT_EQ(one.Notes.size(), 1u) << c.What;
        // The note is compared whole: file name, number of references skipped and the first id
        // missing, such as cX.
        EXPECT_EQ(one.Notes[0], std::string("AC_bad.xml: 参照先の要素がファイルにない参照1件を読み飛ばしました") + c.Message + "。")
            << c.What;
        EXPECT_GT(one.Features.size(), 0u) << c.What;
    }
}

TEST(GyoseiXMLImport, MunicipalitiesFromTypedBoundariesWithIslandsNamesAndBadFiles) {
    Temp_Folder dir;
    Write_Tokyo(dir, "AC_13.xml");
    Write_Tokyo(dir, "AC-01.XML", true);
    Write_File(dir / "AC_99.xml", "x");
    Write_File(dir / "SUIBU_13.xml", "x");
    // Files are returned by prefecture number, so AC-01.XML comes before AC_13.xml, and both the
    // hyphen and the capital extension are accepted. SUIBU_13.xml is found although it holds a
    // single letter, which shows that its content is not looked at here; AC_99.xml is not listed.
    const Gyosei_XML_Files files = Find_Gyosei_XML_Files(dir.Path.string());
    ASSERT_EQ(files.Prefectures.size(), 2u);
    EXPECT_EQ(files.Prefectures[0], (std::pair<int, std::string>{1, "AC-01.XML"}));
    EXPECT_EQ(files.Prefectures[1], (std::pair<int, std::string>{13, "AC_13.xml"}));
    EXPECT_EQ(files.Suibu_File, "SUIBU_13.xml");

    Program_Settings settings;
    Map_Data map = Empty_Map();
    const Map_Import_Env env{&map, &settings, &Program_Style_Presets};
    Gyosei_XML_Request request{dir.Path.string(), {{13, "AC_13.xml"}}, "", {false, true, true, false}};
    int asked = 0;
    // Counts the question and answers yes. The count of 1 checked below means that one run asks
    // once, whatever the number of islands.
    auto yes = [&] { return ++asked, true; };
    std::string message;
    ASSERT_TRUE(Import_Gyosei_XML(env, request, yes, nullptr, message)) << message;
    EXPECT_EQ(asked, 1);
    const Map_Info& info = map.Current_Map_Info;
    EXPECT_EQ(info.Comment, "使用した地図データ:数値地図25000（行政界・海岸線）");
    // One object per code (xmllint counts the distinct codes), five lines.
    const int codes = Xml_Count(dir / "AC_13.xml", "//行政区域[not(行政コード = preceding::行政区域/行政コード)]");
    EXPECT_EQ(codes, 3);
    ASSERT_EQ(info.Object_Num, codes);
    EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "東京都千代田区");
    EXPECT_EQ(map.Object_Data[0].Names[0].Name2, "千代田区");
    EXPECT_EQ(map.Object_Data[2].Names[0].Name2, "大島町");
    EXPECT_EQ(map.Object_Data[0].Element_Num, 3);  // both surfaces of 13101
    EXPECT_EQ(info.Line_Num, 5);
    // The shared curve is one line used by both municipalities.
    EXPECT_EQ(map.Object_Data[0].Element[1].Number, map.Object_Data[1].Element[1].Number);
    // Goes from the object's element to its line and from the line's first kind entry to the
    // kind's name.
    auto kind_name = [&](int object, int element) {
        return map.LineKind_Data[map.Line_Data[map.Object_Data[object].Element[element].Number].Kind[0].Kind].Name;
    };
    EXPECT_EQ(kind_name(0, 0), "郡市・特別区界");
    EXPECT_EQ(kind_name(0, 1), "町村・区界");
    EXPECT_EQ(kind_name(1, 0), "海岸線");
    EXPECT_EQ(kind_name(2, 0), "町村・区界");  // a curve of no boundary feature
    for (int o = 0; o < info.Object_Num; ++o) EXPECT_EQ(map.Object_Data[o].Shape, Shape_Polygon);
    // A vertex is PROJ's Sanson projection of its latitude/longitude.
    const auto proj = Proj_Sanson({{139.74, 35.68}}, info.Coordinate.Center.X);
    ASSERT_EQ(proj.size(), 1u);
    const Map_Line& a = map.Line_Data[map.Object_Data[0].Element[0].Number];
    EXPECT_NEAR(a.Points[1].X, proj[0].X, 1e-3);
    EXPECT_NEAR(a.Points[1].Y, proj[0].Y, 1e-3);
    EXPECT_MAP_VALID(map);

    // The Shift_JIS copy of the same file gives the same map; a second run too.
    const std::string first = Map_Bytes(map);
    Map_Data sjis = Empty_Map();
    // Gives the same Tokyo text under prefecture 1 and passes no question. The equal bytes show
    // that neither the file name nor the number reaches the map, and that without a question the
    // islands are kept.
    ASSERT_TRUE(Import_Gyosei_XML({&sjis, &settings, &Program_Style_Presets},
                                  {dir.Path.string(), {{1, "AC-01.XML"}}, "", {false, true, true, false}}, nullptr,
                                  nullptr, message))
        << message;
    EXPECT_EQ(Map_Bytes(sjis), first);
    // Without the islands: 大島町 and its curve are left out.
    Map_Data mainland = Empty_Map();
    // The answer no takes away one object of three and one line of five.
    ASSERT_TRUE(Import_Gyosei_XML(
        {&mainland, &settings, &Program_Style_Presets}, request, [] { return false; }, nullptr, message))
        << message;
    EXPECT_EQ(mainland.Current_Map_Info.Object_Num, 2);
    EXPECT_EQ(mainland.Current_Map_Info.Line_Num, 4);

    // Refusals and broken files: the map as it was.
    struct Case {
        const char* What;
        std::string Text;
        const char* Message;
    };
    const std::string good = Crlf(Gyosei_Tokyo_Lines());
    // One file broken off halfway, one declaring an encoding that is refused, and one that is well
    // formed but has no coordinates.
    const Case cases[] = {
        {"cut", good.substr(0, good.size() / 2), "の要素の途中で終わっています"},
        {"encoding", Replace(good, "UTF-8", "ISO-2022-JP"), "文字コードがUTF-8でもShift_JISでもない"},
        {"no coordinates", Crlf({"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<Dataset/>"}), "座標データがありません"},
    };
    for (const Case& c : cases) {
        // The same file name is written again for each case, and env still points at the map
        // imported first, so a partly applied import would change its bytes.
        Write_File(dir / "AC_14.xml", c.Text);
        EXPECT_FALSE(Import_Gyosei_XML(env, {dir.Path.string(), {{14, "AC_14.xml"}}, "", {false, true, false, false}},
                                       nullptr, nullptr, message))
            << c.What;
        EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
        EXPECT_EQ(Map_Bytes(map), first) << c.What;
    }
    // A feature whose surface is not in the file is left out and noted;
    // the rest is imported.
    Write_File(dir / "AC_14.xml", Replace(good, "<面 idref=\"sB\"/>", "<面 idref=\"sQ\"/>"));
    std::vector<std::string> notes;
    // This run succeeds and writes into map, so the comparisons with the first bytes have to come
    // before it.
    ASSERT_TRUE(Import_Gyosei_XML(env, {dir.Path.string(), {{14, "AC_14.xml"}}, "", {false, true, false, false}},
                                  nullptr, nullptr, message, &notes))
        << message;
    // Comparing the whole list also proves that nothing else was noted.
    EXPECT_EQ(notes, std::vector<std::string>{"AC_14.xml: 参照先の要素がファイルにない参照1件を読み飛ばしました（最初は「sQ」）。"});
    EXPECT_GT(map.Current_Map_Info.Object_Num, 0);
    // An empty list of prefectures is refused before there is a file to read.
    EXPECT_FALSE(Import_Gyosei_XML(env, {dir.Path.string(), {}, "", {}}, nullptr, nullptr, message));
    EXPECT_EQ(message, "都道府県を最低一つは選択してください。");
}

TEST(GyoseiXMLImport, WaterAreasOfOneNameMakeOneObject) {
    // Water areas: rings of one name make one object of group 水部.
    Temp_Folder dir;
    Write_Tokyo(dir, "AC_13.xml");
    std::vector<std::string> water = Gyosei_Tokyo_Lines();
    // Removes the features from the first area on but keeps the closing root tag, the last line.
    // The points, curves and surfaces stand before the features and stay, so the water areas can
    // refer to them. The new lines go in before that last line, which keeps their order.
    water.erase(std::find(water.begin(), water.end(), "<行政区域 id=\"f1\">"), water.end() - 1);
    for (const char* id : {"w1", "w2", "w3"}) {
        // w1 and w2 take the surfaces sA and sD under the name 皇居の濠, and w3 takes sB under 隅田川:
        // three areas, two names.
        const std::string surface = id == std::string("w1") ? "sA" : id == std::string("w2") ? "sD" : "sB";
        const std::string name = id == std::string("w3") ? "隅田川" : "皇居の濠";
        // The loop runs over a braced list, whose entries must share one type, so the plain
        // literals are turned into std::string like the joined ones.
        for (const std::string& line : {"<水部区域 id=\"" + std::string(id) + "\">", "<面 idref=\"" + surface + "\"/>",
                                        "<名称>" + name + "</名称>", std::string("<水部コード>5101</水部コード>"),
                                        std::string("</水部区域>")})
            water.insert(water.end() - 1, line);
    }
    Write_File(dir / "SUIBU_13.xml", Crlf(water));
    Program_Settings settings;
    Map_Data map = Empty_Map();
    std::string message;
    ASSERT_TRUE(Import_Gyosei_XML({&map, &settings, &Program_Style_Presets},
                                  {dir.Path.string(), {{13, "AC_13.xml"}}, "SUIBU_13.xml", {true, false, false, false}},
                                  nullptr, nullptr, message))
        << message;
    // Three municipalities from the prefecture file plus one object for each of the two water
    // names.
    ASSERT_EQ(map.Current_Map_Info.Object_Num, 3 + 2);
    // With just the first of the four options set the code becomes Name 1, where the earlier
    // request gave 東京都千代田区.
    EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "13101");
    // The water objects follow the municipalities, so the first of them has index 3.
    const Map_Object& moat = map.Object_Data[3];
    EXPECT_EQ(map.ObjectKind_Data[moat.Kind].Name, "水部");
    EXPECT_EQ(moat.Names[0].Name1, "皇居の濠");
    EXPECT_EQ(moat.Names[0].Name2, "5101");
    // The lines of both surfaces, sA and sD, gathered in one object.
    EXPECT_EQ(moat.Element_Num, 3);
    EXPECT_EQ(map.LineKind_Data[map.Line_Data[moat.Element[0].Number].Kind[0].Kind].Name, "水部界");
    EXPECT_TRUE(map.ObjectKind_Data[moat.Kind].Use_LineKind[5]);
    EXPECT_MAP_VALID(map);
}

// The prefecture files (UTF-8 and Shift_JIS) laid out otherwise give the
// same map, byte for byte; a file cut anywhere before its root element
// closes is refused.
TEST(GyoseiXMLImport, EveryLayoutImportsTheSameMapAndEveryCutIsRefused) {
    Temp_Folder dir;
    Write_Tokyo(dir, "AC_13.xml");
    Write_Tokyo(dir, "AC_14.xml", true);
    Program_Settings settings;
    const Gyosei_XML_Request request{dir.Path.string(), {{13, "AC_13.xml"}, {14, "AC_14.xml"}}, "", {false, true, false, false}};
    // The callback reads the files from disk and starts from an empty map at each call, so its
    // result depends on the present layout of the files and not on an earlier run.
    xml_layouts::Expect_Same_In_Every_Layout({dir / "AC_13.xml", dir / "AC_14.xml"}, [&] {
        Map_Data map = Empty_Map();
        std::string message;
        // A failure is recorded without leaving the callback, since the fatal assertions of
        // GoogleTest return no value and cannot be used in a function that returns a string.
        if (!Import_Gyosei_XML({&map, &settings, &Program_Style_Presets}, request, nullptr, nullptr, message))
            ADD_FAILURE() << message;
        return Map_Bytes(map);
    });
    const std::vector<JPGIS_Feature_Def> defs = {{2, "<行政区域", "面", "", {"都道府県名", "行政コード"}},
                                                 {1, "<行政界 ", "<線", "", {"データ項目"}}};
    // The callback answers with an empty string when the file was read and with the reader's
    // message when it was refused. Both encodings are tried, because a cut in Shift_JIS can fall
    // inside a character of two bytes.
    for (const char* name : {"AC_13.xml", "AC_14.xml"})
        xml_layouts::Expect_Every_Cut_Refused(dir / name, [&] {
            // New for each call, so that nothing read from one cut is present at the next.
            JPGIS_Data data;
            std::string message;
            return Read_JPGIS_File(dir / name, "", defs, data, "", nullptr, message) ? std::string() : message;
        });
}
