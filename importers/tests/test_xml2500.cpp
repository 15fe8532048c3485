// The 2500 XML edition: the reader's staging, the folder's municipality
// list, the layer builders through the import run, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

#include "common/program_settings.h"
#include "importers/tests/xml2500_fixtures.h"
#include "importers/xml2500.h"
#include "mapdata/datum.h"
#include "mapdata/map_build.h"
#include "mapdata/tests/map_fixtures.h"
#include "mapops/import_session.h"
#include "styles/style_presets.h"
#include "tests/support/xml_layouts.h"

using namespace xml2500_test;

namespace {

// Codes follow the order of the folder's list. Options keep their defaults, so a test that wants
// other layers or no railways sets them after this call.
Xml2500_Request All_Codes(const Xml2500_Folder& f) {
    Xml2500_Request r;
    for (const Xml2500_Municipality& m : f.Municipalities) r.Codes.push_back(m.Code);
    return r;
}

// Switches on five layers and leaves the other options at their defaults. Railways and stations
// are not touched here, so a test that must do without them turns them off itself.
Xml2500_Options All_Layers() {
    Xml2500_Options o;
    o.Water = o.Jyoti = o.Tatemono = o.Gaiku = o.Road = true;
    return o;
}

// What one import run left behind: its result, the message it filled in, and the warnings in the
// order they were given.
struct Run_Result {
    bool Ok = false;
    std::string Message;
    std::vector<std::string> Warnings;
};

// Runs the import into the caller's map, so the map keeps whatever it held before. The settings
// are new for each call, so no run sees those of an earlier one. Without a progress recorder the
// import gets a null pointer.
Run_Result Import_Area(Map_Data& map, const Xml2500_Folder& folder, const Xml2500_Request& request,
                       ProgressLabel* progress = nullptr) {
    Program_Settings settings;
    Run_Result r;
    r.Ok = Import_2500XML(
        {&map, &settings, &Program_Style_Presets}, folder, request,
        [&](const std::string& w) { r.Warnings.push_back(w); }, progress, r.Message);
    return r;
}

// Objects of a group by their names: the kind names of their lines.
std::map<std::string, std::vector<std::string>> Xml2500_Objects_of(const Map_Data& map, const std::string& group) {
    std::map<std::string, std::vector<std::string>> out;
    // For a group the map does not have, the index is -1. No object of a real group matches that,
    // so the result is an empty map, not an error.
    const int32_t g = Get_ObjGroup_Index(map, group);
    for (int32_t i = 0; i < map.Current_Map_Info.Object_Num; ++i) {
        const Map_Object& o = map.Object_Data[std::size_t(i)];
        if (o.Kind != g) continue;
        // The entry is made before the lines are looked at, so a point object appears with an
        // empty list. Objects of one name share an entry: the size of the result counts distinct
        // names, and their kinds run together in object order.
        std::vector<std::string>& kinds = out[o.Names[0].Name1];
        // Goes from the element to its line, from there to the line's first kind, and then to the
        // kind's name. A kind is repeated for each line that has it, so the length of a list is a
        // number of lines.
        for (int32_t e = 0; e < o.Element_Num; ++e)
            kinds.push_back(map.LineKind_Data[std::size_t(map.Line_Data[std::size_t(o.Element[std::size_t(e)].Number)]
                                                             .Kind[0]
                                                             .Kind)]
                                .Name);
    }
    return out;
}

// Looks through the objects of all groups and gives the first whose first name matches, or null.
// The pointer leads into the map's own object array, so it must not be kept after the map changes.
const Map_Object* Object_Named(const Map_Data& map, const std::string& name) {
    for (int32_t i = 0; i < map.Current_Map_Info.Object_Num; ++i)
        if (map.Object_Data[std::size_t(i)].Names[0].Name1 == name) return &map.Object_Data[std::size_t(i)];
    return nullptr;
}

// The XPath stands in single quotes in the shell command, so neither it nor the file name may hold
// one; a predicate takes double quotes. The trailing newline is cut off so that the answer
// compares equal to std::to_string of a count.
std::string Xmllint_Count(const std::string& file, const std::string& xpath) {
    std::string out = Run_Command("xmllint --xpath 'count(" + xpath + ")' '" + file + "'");
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

}  // namespace

// Curves point into Staged_Points and area features into Staged_Refs, each by a first index and a
// count. Several elements in one file are needed to see that these offsets run on from one element
// to the next.
TEST(Xml2500Reader, StagesWhatTheElementsHold) {
    Temp_Folder dir;
    Write_File(dir / "t.xml",
               File_Text(Join({
                   Boundary("行政界", "c7", "郡市・特別区", {{-12345.6, -23456.7}, {-12000, -23000}}),
                   // Three references in file order, the code's leading zero dropped, the last
                   // representative coordinate.
                   Area_Element("行政区域", "a1", {"中央区", "市区町村", "01101", {-12000, -23000}, {"c7", "c7", "c7"}}),
                   Area_Element("行政区域", "a2", {"無番地", "大字・町丁目", "", {1, 2}, {"c7"}}),
                   Station("s9", "", {-1000, 2000}),
                   {"<駅>", "<名称>無属性</名称>", "<coordinate>100 100</coordinate>", "</駅>"},
                   // A whole element on one line.
                   {"<行政区域 id=\"y\"><名称>二重</名称></行政区域>"},
                   Line_Feature("道路線", "d1", "国道1号", "高架", {{1, 2}, {3, 4}, {5, 6}}),
               })));
    Xml2500_Staging s;
    std::string message;
    Progress_Recorder progress;
    ASSERT_TRUE(Read_2500XML_File(dir / "t.xml", "道路", s, &progress, message)) << message;
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // caption begins with the second argument of the read, here 道路.
    EXPECT_EQ(progress.calls.at(1).rfind("start 道路ファイル読み込み中 ", 0), 0u);
    // One curve is the boundary c7, the other is the road's own geometry.
    ASSERT_EQ(s.Staged_Curves.size(), 2u);
    EXPECT_EQ(s.Staged_Curves[0].ID, "c7");
    EXPECT_EQ(s.Staged_Curves[0].Category, "郡市・特別区");
    EXPECT_EQ(s.Staged_Curves[0].Line_Number, -1);
    EXPECT_EQ(s.Get_Curve_Number_by_ID("c7"), 0);
    // An id that was not staged gives -1; the lookup wants the id as it was read, with nothing
    // added.
    EXPECT_EQ(s.Get_Curve_Number_by_ID("_c7"), -1);
    ASSERT_EQ(s.Staged_Curves[0].Point_Count, 2);
    // Coordinates are written north first, then east, with the sign kept.
    EXPECT_EQ(s.Staged_Points[0].North, -12345.6);
    EXPECT_EQ(s.Staged_Points[0].East, -23456.7);
    // Seven elements were written. The boundary becomes a curve and no feature, and the 駅 without
    // an id is passed over, which leaves five.
    ASSERT_EQ(s.Staged_Features.size(), 5u);
    const Stage_Feature& a1 = s.Staged_Features[0];
    EXPECT_EQ(a1.Name, "中央区");
    EXPECT_EQ(a1.Admin_Code, "1101");
    EXPECT_EQ(a1.Ref_Count, 3);
    EXPECT_EQ(a1.First_Ref, 0);
    // Repeated references are kept. The first area takes entries 0 to 2, so the second area's
    // single reference is entry 3.
    EXPECT_EQ(s.Staged_Refs, (std::vector<std::string>{"c7", "c7", "c7", "c7"}));
    EXPECT_EQ(a1.Rep_North, -12000);
    EXPECT_EQ(a1.Rep_East, -23000);
    EXPECT_TRUE(a1.Element_Name.empty());
    EXPECT_EQ(s.Staged_Features[1].Admin_Code, "");
    EXPECT_EQ(s.Staged_Features[1].First_Ref, 3);
    EXPECT_EQ(s.Staged_Features[2].Name, "s9");  // no 名称: its id, not a station
    EXPECT_EQ(s.Staged_Features[2].Element_Name, "");
    EXPECT_EQ(s.Staged_Features[2].Rep_East, 2000);
    EXPECT_EQ(s.Staged_Features[3].Name, "二重");  // the bare <駅> is not read
    const Stage_Feature& road = s.Staged_Features[4];
    EXPECT_EQ(road.Element_Name, "道路線");
    // For a road this is the index of its own curve, 1, and not a place in Staged_Refs: the four
    // entries there all belong to the two areas.
    EXPECT_EQ(road.First_Ref, 1);
    EXPECT_EQ(s.Staged_Curves[1].Category, "高架");
    EXPECT_EQ(s.Staged_Curves[1].Point_Count, 3);
    // c7 took points 0 and 1, so the road's three points start at 2.
    EXPECT_EQ(s.Staged_Curves[1].First_Point, 2);
    // The road's curve carries no id, so no reference can find it; the feature reaches it by
    // index.
    EXPECT_TRUE(s.Staged_Curves[1].ID.empty());
}

TEST(Xml2500Reader, RefusesBrokenFilesWithAMessageAndStagesNothing) {
    const std::vector<std::string> good = Admin_Lines();
    struct Case {
        const char* What;
        std::string Bytes;
        const char* Message;
    };
    std::vector<std::string> cut(good.begin(), good.begin() + 5);  // inside the first 行政界
    // The area has no references, so nothing but the cut can be the reason for the refusal.
    std::vector<std::string> in_rep = Area_Element("行政区域", "a", {"x", "市区町村", "1", {1, 1}, {}});
    in_rep.resize(7);  // after the 代表点's coordinates, before "</代表点>"
    const Case cases[] = {
        {"cut inside a boundary", Crlf({"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"}) + Crlf(cut),
         "は「行政界」の要素の途中で終わっています"},
        {"cut inside a 代表点", Crlf({"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"}) + Crlf(in_rep),
         "は「行政区域」の要素の途中で終わっています"},
        {"unresolved reference", File_Text(Area_Element("行政区域", "a", {"千代田区", "市区町村", "13101", {1, 1}, {"c9"}})),
         "の「千代田区」が参照する境界「c9」はファイルにありません"},
        {"unknown encoding", File_Text(good, "EUC-JP"), "の文字コード「EUC-JP」は読み込めません"},
        {"not UTF-8", File_Text({"<行政界 id=\"b\">", "<種別>\x93\x8c\x8b\x9e</種別>", "</行政界>"}),
         "の5行目: UTF-8の文字として読めません" /* line numbers count from the declaration */},
        {"not Shift_JIS", File_Text({"<行政界 id=\"b\">", "<種別>\x81</種別>", "</行政界>"}, "Shift_JIS"),
         "Shift_JISの文字として読めません"},
        {"one number", File_Text(Boundary("行政界", "c1", "海岸線", {{1, 2}})).replace(
                           File_Text(Boundary("行政界", "c1", "海岸線", {{1, 2}})).find("1 2"), 3, "12"),
         "座標が「北 東」の二つの数として読めません"},
        {"no end of coordinate", File_Text({"<行政界 id=\"b\">", "<column><direct><coordinate>1 2", "</行政界>"}),
         "の6行目: XMLとして読めません"},
    };
    Temp_Folder dir;
    for (const Case& c : cases) {
        Write_File(dir / "f.xml", c.Bytes);
        Xml2500_Staging s;
        // A reference from before the read must be gone afterwards: a refused file leaves the
        // staging empty, not as the caller passed it.
        s.Staged_Refs = {"left over"};
        std::string message;
        EXPECT_FALSE(Read_2500XML_File(dir / "f.xml", "", s, nullptr, message)) << c.What;
        EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
        // The message starts with the file's path, so the user can tell which of several layer
        // files was refused.
        EXPECT_EQ(message.rfind(dir / "f.xml", 0), 0u) << c.What << ": " << message;
        EXPECT_TRUE(s.Staged_Refs.empty() && s.Staged_Features.empty() && s.Staged_Curves.empty()) << c.What;
    }
    Xml2500_Staging s;
    std::string message;
    EXPECT_FALSE(Read_2500XML_File(dir / "none.xml", "", s, nullptr, message));
    // Here the whole text is compared: the path followed directly by the sentence.
    EXPECT_EQ(message, dir / "none.xml" + "を開けません。");
}

TEST(Xml2500Folder, ListsTheMunicipalitiesOfAValidAdministrativeFileInCodeOrder) {
    Temp_Folder dir;
    Write_Area(dir);
    // A file that is not XML must not disturb the listing.
    Write_File(dir / "readme.txt", "x");
    const Xml2500_Folder f = Set_Municipality_List(dir.Path.string(), nullptr);
    ASSERT_TRUE(f.Listed) << f.Message;
    EXPECT_EQ(f.AD_File, "1309AD.xml");
    // The zone is the second pair of digits in the file name: 1309 is prefecture 13 and zone 9.
    EXPECT_EQ(f.Zone_Number, 9);
    ASSERT_EQ(f.Municipalities.size(), 2u);  // 中央区 once, with its first area's code
    EXPECT_EQ(f.Municipalities[0].Name, "千代田区");
    // The list is sorted by code, so 13101 comes before 13102 whatever the order of the areas in
    // the file.
    EXPECT_EQ(f.Municipalities[0].Code, 13101);
    EXPECT_EQ(f.Municipalities[1].Name, "中央区");
    EXPECT_EQ(f.Municipalities[1].Code, 13102);
    // The layer is found by its two letters without regard to case, and the name comes back as it
    // was listed. That matters where file names are case sensitive: this one ends in .XML and the
    // next in .xml. A layer that is not there gives an empty string.
    EXPECT_EQ(Get_XML_File_Name(f.XML_File_Name, "RO"), "1309RO.XML");
    EXPECT_EQ(Get_XML_File_Name(f.XML_File_Name, "BL"), "1309BL.xml");
    EXPECT_EQ(Get_XML_File_Name(f.XML_File_Name, "XX"), "");
    EXPECT_EQ(Get_XML_File_Name({"ad.xml", "1309ad.XML"}, "AD"), "ad.xml");  // the first listed

    // Names whose first four characters are no prefecture and zone list nothing.
    for (const char* name : {"4809AD.xml", "0009AD.xml", "1320AD.xml", "1300AD.xml", "ABAD.xml"}) {
        Temp_Folder other;
        // The contents are the good administrative file each time, so the name alone decides.
        // There are 47 prefectures and 19 plane zones, so 48 and 00 fail as prefecture, 20 and 00
        // as zone, and letters as both.
        Write_File(other / name, File_Text(Admin_Lines()));
        const Xml2500_Folder g = Set_Municipality_List(other.Path.string(), nullptr);
        EXPECT_FALSE(g.Listed) << name;
        EXPECT_TRUE(g.Municipalities.empty()) << name;
    }
    Temp_Folder empty;
    EXPECT_FALSE(Set_Municipality_List(empty.Path.string(), nullptr).Listed);
    // A broken administrative file lists nothing and says why.
    Temp_Folder broken;
    // The name is valid here, so the file is opened and read; the cut after 300 bytes falls inside
    // an element.
    Write_File(broken / "1309AD.xml", File_Text(Admin_Lines()).substr(0, 300));
    const Xml2500_Folder b = Set_Municipality_List(broken.Path.string(), nullptr);
    EXPECT_FALSE(b.Listed);
    EXPECT_NE(b.Message.find("途中で終わっています"), std::string::npos) << b.Message;
}

TEST(Xml2500Import, BuildsTheChosenLayersAsTheOptionsSay) {
    Temp_Folder dir;
    Write_Area(dir);
    const Xml2500_Folder f = Set_Municipality_List(dir.Path.string(), nullptr);
    Xml2500_Request request = All_Codes(f);
    request.Options = All_Layers();
    // With the prefix on, equal 大字 names in two wards become different, and the names of the
    // blocks take the ward's name as well.
    request.Options.Municipality_Prefix = true;
    Map_Data map = Empty_Map();
    Progress_Recorder progress;
    const Run_Result r = Import_Area(map, f, request, &progress);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_TRUE(r.Warnings.empty());
    EXPECT_MAP_VALID(map);
    // The lines' conversion shows its caption with the line count.
    const auto lines = std::find(progress.calls.begin(), progress.calls.end(),
                                 "start ラインデータ変換中 " + std::to_string(map.Current_Map_Info.Line_Num));
    ASSERT_NE(lines, progress.calls.end());
    EXPECT_EQ(*std::prev(lines), "show");
    const Map_Info& info = map.Current_Map_Info;
    // The comment names the layer files in the order in which their groups appear below, one to a
    // line. The administrative file is not among them.
    EXPECT_EQ(info.Comment,
              "使用した地図データ:数値地図2500（空間データ基盤）地理情報標準版\r\n\r\n1309RA.xml\r\n1309WA.xml\r\n"
              "1309PL.xml\r\n1309PB.xml\r\n1309BL.xml\r\n1309RO.XML\r\n");
    EXPECT_EQ(info.Scale_Value, 1000.f);
    EXPECT_EQ(info.Scale_Unit, "km");
    EXPECT_EQ(info.Coordinate.System, System_Plane);
    EXPECT_EQ(info.Coordinate.Datum, Datum_JGD2000);
    EXPECT_EQ(info.Coordinate.Zone, 9);
    // Compared as a list, because the order of the groups counts too.
    std::vector<std::string> groups;
    for (int32_t g = 0; g < info.ObjectKind_Num; ++g) groups.push_back(map.ObjectKind_Data[std::size_t(g)].Name);
    EXPECT_EQ(groups, (std::vector<std::string>{"市区町村", "大字・町丁目", "鉄道", "駅", "水部区域", "場地区域",
                                                "公共建物区域", "街区区域", "道路"}));
    using K = std::vector<std::string>;
    // A municipality of two areas holds all their lines; the shared boundary is one line of its 種別.
    EXPECT_EQ(Xml2500_Objects_of(map, "市区町村"), (std::map<std::string, K>{{"千代田区", {"郡市・特別区", "郡市・特別区"}},
                                                                      {"中央区", {"郡市・特別区", "海岸線", "海岸線"}}}));
    const Map_Object* chiyoda = Object_Named(map, "千代田区");
    const Map_Object* chuo = Object_Named(map, "中央区");
    // Stops the test here if either ward is missing, since both pointers are followed next.
    ASSERT_TRUE(chiyoda && chuo);
    // Both wards hold the same line number, so the common boundary is stored once and moving it
    // moves both sides.
    EXPECT_EQ(chiyoda->Element[1].Number, chuo->Element[0].Number);
    EXPECT_EQ(chiyoda->Shape, Shape_Polygon);
    // The 大字 of the same name in two wards: prefixed by their ward's name.
    EXPECT_EQ(Xml2500_Objects_of(map, "大字・町丁目"), (std::map<std::string, K>{{"千代田区本町", {"郡市・特別区", "郡市・特別区"}},
                                                                         {"中央区本町", {"郡市・特別区", "海岸線"}}}));
    // Railways: one object per name, its lines of the first feature's 立地; an unknown 立地 is 通常.
    EXPECT_EQ(Xml2500_Objects_of(map, "鉄道"), (std::map<std::string, K>{{"山手線", {"鉄道高架"}},
                                                                  {"銀座線", {"鉄道地下"}},
                                                                  {"新線", {"鉄道通常"}}}));
    // Two stations of one name are told apart by -1 and -2. Points have no lines, hence the empty
    // lists.
    EXPECT_EQ(Xml2500_Objects_of(map, "駅"), (std::map<std::string, K>{{"東京駅-1", {}}, {"東京駅-2", {}}}));
    const Map_Object* tokyo = Object_Named(map, "東京駅-1");
    ASSERT_TRUE(tokyo);
    EXPECT_EQ(tokyo->Shape, Shape_Point);
    // In the map X runs east and Y runs south, so a station at north 500, east 900 lies at X 900,
    // Y -500.
    EXPECT_FLOAT_EQ(tokyo->Center[0].X, 900);
    EXPECT_FLOAT_EQ(tokyo->Center[0].Y, -500);
    // Unnamed water areas left out; 外堀's boundary crosses the range with no vertex in it.
    EXPECT_EQ(Xml2500_Objects_of(map, "水部区域"), (std::map<std::string, K>{{"川0", {"水部界"}},
                                                                    {"川1", {"水部界"}},
                                                                    {"川2", {"水部界"}},
                                                                    {"川4", {"水部界"}},
                                                                    {"川6", {"水部界"}}}));
    EXPECT_EQ(Xml2500_Objects_of(map, "場地区域"), (std::map<std::string, K>{{"日比谷公園", {"場地界"}}}));
    // Public buildings as points, "(建物)" added; the unnamed one named by its category and index.
    EXPECT_EQ(Xml2500_Objects_of(map, "公共建物区域"), (std::map<std::string, K>{{"区役所(建物)", {}}, {"学校(建物)1", {}}}));
    const Map_Object* school = Object_Named(map, "学校(建物)1");
    ASSERT_TRUE(school);
    EXPECT_EQ(school->Shape, Shape_Point);
    EXPECT_FLOAT_EQ(school->Center[0].X, 425);
    EXPECT_FLOAT_EQ(school->Center[0].Y, -325);
    EXPECT_EQ(Xml2500_Objects_of(map, "街区区域"), (std::map<std::string, K>{{"千代田区本町一丁目1", {"街区界"}},
                                                                    {"中央区本町二丁目2", {"街区界"}}}));
    // 国道1号: three features, one object, every line of the first's 立地; unnamed roads left out.
    const auto roads = Xml2500_Objects_of(map, "道路");
    ASSERT_EQ(roads.size(), 1u);
    const Map_Object* route = Object_Named(map, "国道1号");
    ASSERT_TRUE(route);
    EXPECT_EQ(route->Shape, Shape_Line);
    // The number of lines is left open here; what counts is that none of them has another kind.
    for (const std::string& k : roads.at("国道1号")) EXPECT_EQ(k, "道路高架");
    std::vector<std::string> kinds;
    for (int32_t k = 0; k < info.LineKind_Num; ++k) kinds.push_back(map.LineKind_Data[std::size_t(k)].Name);
    // Unused kinds are gone (河口部海岸線, 都府県, 町村・指定都市区, 大字・町丁目, 座標系界, 公共建物界, ...).
    EXPECT_EQ(kinds, (std::vector<std::string>{"海岸線", "郡市・特別区", "鉄道通常", "鉄道高架", "鉄道地下", "水部界",
                                               "場地界", "街区界", "道路高架"}));
    // The links: each group may use its own kinds.
    const int32_t rail = Get_ObjGroup_Index(map, "鉄道");
    EXPECT_TRUE(map.ObjectKind_Data[std::size_t(rail)].Use_LineKind[2]);
    EXPECT_FALSE(map.ObjectKind_Data[std::size_t(rail)].Use_LineKind[0]);
}

TEST(Xml2500Import, TheOtherChoicesOfTheOptions) {
    Temp_Folder dir;
    Write_Area(dir);
    const Xml2500_Folder f = Set_Municipality_List(dir.Path.string(), nullptr);
    Xml2500_Request request;
    request.Codes = {13101};
    request.Options = All_Layers();
    // The first flag is for the municipalities, the second for the 大字・町丁目. One of them must stay
    // on, or the import refuses the request.
    request.Options.Municipality = {false, true};
    // Railways stay on without their stations, so the group 鉄道 is built and 駅 is not.
    request.Options.Station = false;
    request.Options.Water_Skip_Unnamed = false;
    request.Options.Tatemono_Point = false;
    request.Options.Tatemono_Suffix = false;
    request.Options.Road_Skip_Unnamed = false;
    Map_Data map = Empty_Map();
    const Run_Result r = Import_Area(map, f, request);
    ASSERT_TRUE(r.Ok) << r.Message;
    EXPECT_MAP_VALID(map);
    using K = std::vector<std::string>;
    EXPECT_EQ(Get_ObjGroup_Index(map, "市区町村"), -1);
    EXPECT_EQ(Get_ObjGroup_Index(map, "駅"), -1);
    // Only 千代田区's 大字, no prefix and no renaming without stations; its two
    // boundaries, no longer shared, are joined into one.
    EXPECT_EQ(Xml2500_Objects_of(map, "大字・町丁目"), (std::map<std::string, K>{{"本町", {"郡市・特別区"}}}));
    // The range is 千代田区's box (east 0-1000): 銀座線 has a vertex in it, the water areas all.
    EXPECT_EQ(Xml2500_Objects_of(map, "鉄道").count("銀座線"), 1u);
    const auto water = Xml2500_Objects_of(map, "水部区域");
    // Once unnamed areas are kept, they are named by the group and an index. These two and five
    // named ones make the seven counted below.
    EXPECT_EQ(water.count("水部区域3"), 1u);
    EXPECT_EQ(water.count("水部区域7"), 1u);
    EXPECT_EQ(water.size(), 7u);
    // Buildings as polygons with their boundary; without the suffix.
    EXPECT_EQ(Xml2500_Objects_of(map, "公共建物区域"), (std::map<std::string, K>{{"区役所", {"公共建物界"}}, {"学校1", {"公共建物界"}}}));
    EXPECT_EQ(Object_Named(map, "区役所")->Shape, Shape_Polygon);
    // Without the ward prefix the block's name starts at the 大字; with it the same block is
    // 千代田区本町一丁目1.
    EXPECT_EQ(Xml2500_Objects_of(map, "街区区域"), (std::map<std::string, K>{{"本町一丁目1", {"街区界"}}}));
    // Every unnamed road in the range makes one object "道路" (d6 lies outside).
    const auto roads = Xml2500_Objects_of(map, "道路");
    // Must stop the test on failure, because at() below throws if the name is missing.
    ASSERT_EQ(roads.count("道路"), 1u);
    EXPECT_EQ(Object_Named(map, "国道1号")->Element_Num, 1);  // joined into one line
    EXPECT_LE(roads.at("道路").size(), 2u);
    EXPECT_GE(roads.at("道路").size(), 1u);
}

TEST(Xml2500Import, ASecondRunAndTheShiftJisFilesGiveTheSameMap) {
    Temp_Folder utf8, sjis;
    Write_Area(utf8);
    // The same area in the other encoding; the empty second argument leaves out no layer.
    Write_Area(sjis, "", "Shift_JIS");
    const Xml2500_Folder f = Set_Municipality_List(utf8.Path.string(), nullptr);
    // The codes come from the first folder and serve for the second too, since both list the same
    // municipalities.
    Xml2500_Request request = All_Codes(f);
    request.Options = All_Layers();
    Map_Data first = Empty_Map(), second = Empty_Map(), third = Empty_Map();
    ASSERT_TRUE(Import_Area(first, f, request).Ok);
    ASSERT_TRUE(Import_Area(second, f, request).Ok);  // from the kept administrative staging
    // Anything the first run had changed in the staging kept by the folder would show here as a
    // difference in the bytes.
    EXPECT_EQ(Map_Bytes(first), Map_Bytes(second));
    const Xml2500_Folder g = Set_Municipality_List(sjis.Path.string(), nullptr);
    ASSERT_TRUE(g.Listed) << g.Message;
    ASSERT_TRUE(Import_Area(third, g, request).Ok);
    EXPECT_EQ(Map_Bytes(first), Map_Bytes(third));
}

TEST(Xml2500Import, CountsAgreeWithXmllintAndPositionsWithCs2cs) {
    Temp_Folder dir;
    Write_Area(dir);
    const Xml2500_Folder f = Set_Municipality_List(dir.Path.string(), nullptr);
    Xml2500_Request request = All_Codes(f);
    // Leaves the administrative areas as the only source of lines and objects, so that the map's
    // totals can be set against counts taken from that one file.
    request.Options.Rail = request.Options.Station = false;
    Map_Data map = Empty_Map();
    ASSERT_TRUE(Import_Area(map, f, request).Ok);
    // Every boundary of the administrative file is referenced by a chosen area: one line each.
    const std::string ad = dir / "1309AD.xml";
    EXPECT_EQ(Xmllint_Count(ad, "//行政界"), std::to_string(map.Current_Map_Info.Line_Num));
    // Objects: the areas less the one 中央区 area joined to the other.
    EXPECT_EQ(Xmllint_Count(ad, "//行政区域"), std::to_string(map.Current_Map_Info.Object_Num + 1));
    // Three areas but two municipalities: 中央区 has two, which is the one object added in the check
    // above.
    EXPECT_EQ(Xmllint_Count(ad, "//行政区域[種別=\"市区町村\"]"), "3");
    // The map's plane coordinates are those of zone 9 (X east, Y south): a
    // vertex converted to latitude/longitude agrees with PROJ.
    const Map_Line& l = map.Line_Data[1];  // 中央区's coast from (north 1000, east 1000)
    const Point_Data p = l.Points[1];      // north 1000, east 2000
    EXPECT_FLOAT_EQ(p.X, 2000);
    EXPECT_FLOAT_EQ(p.Y, -1000);
    double lat = 0, lon = 0;
    // The conversion takes north before east, so Y is negated back: -(-1000) is north 1000.
    ASSERT_EQ(Heimen_to_IdoKedo(2, map.Current_Map_Info.Coordinate.Zone, -p.Y, p.X, lat, lon), Coord_Status::OK);
    // EPSG:2451 is zone 9 of JGD2000 and takes northing first; EPSG:4612 gives latitude first.
    // That is why 1000 goes in before 2000 and the first number read back is the latitude.
    const std::string out = Run_Command("echo '1000 2000' | cs2cs -f %.9f EPSG:2451 EPSG:4612");
    double plat = 0, plon = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "%lf %lf", &plat, &plon), 2) << out;
    // A ten-millionth of a degree is about one centimetre on the ground.
    EXPECT_NEAR(lat, plat, 1e-7);
    EXPECT_NEAR(lon, plon, 1e-7);
}

TEST(Xml2500Import, RefusalsAndBrokenFilesLeaveTheMapAsItWas) {
    Temp_Folder dir;
    Write_Area(dir);
    // Three layer files are damaged, each in its own way, while the administrative file stays
    // whole; otherwise the folder would not be listed and no import could start.
    Write_File(dir / "1309RA.xml", File_Text(Rail_Lines()).substr(0, 200));  // cut inside the first railway
    Write_File(dir / "1309PL.xml", File_Text(Site_Lines(), "EUC-JP"));
    Write_File(dir / "1309WA.xml",
               File_Text(Area_Element("水部区域", "w", {"川", "河川", "", {1, 1}, {"nowhere"}})));
    const Xml2500_Folder f = Set_Municipality_List(dir.Path.string(), nullptr);
    ASSERT_TRUE(f.Listed);
    // The map must have contents: on an empty one, a run that cleared it before failing would go
    // unnoticed.
    Map_Data map = Random_Map(7);
    const std::string before = Map_Bytes(map);
    struct Case {
        const char* What;
        std::vector<int32_t> Codes;
        std::function<void(Xml2500_Options&)> Set;
        const char* Message;
    };
    // Railways are on by default and their file is the truncated one. The last two cases turn them
    // off, so that the run gets as far as the file each is about.
    const Case cases[] = {
        {"no municipality", {}, [](Xml2500_Options&) {}, "市区町村名を指定して下さい。"},
        {"no area kind", {13101}, [](Xml2500_Options& o) { o.Municipality = {false, false}; },
         "市区町村か、大字町丁のどちらかは取得してください。"},
        {"a code without areas", {99999}, [](Xml2500_Options&) {}, "選択した市区町村の境界線が行政界のファイルにありません。"},
        {"truncated railways", {13101}, [](Xml2500_Options&) {}, "の要素の途中で終わっています"},
        {"unknown encoding", {13101}, [](Xml2500_Options& o) { o.Rail = o.Station = false, o.Jyoti = true; },
         "の文字コード「EUC-JP」は読み込めません"},
        {"unresolved reference", {13101}, [](Xml2500_Options& o) { o.Rail = o.Station = false, o.Water = true; },
         "が参照する境界「nowhere」はファイルにありません"},
    };
    // The same map goes through all the cases, so each one also starts from the state that the
    // refusal before it had to leave alone.
    for (const Case& c : cases) {
        Xml2500_Request request;
        request.Codes = c.Codes;
        c.Set(request.Options);
        const Run_Result r = Import_Area(map, f, request);
        EXPECT_FALSE(r.Ok) << c.What;
        EXPECT_NE(r.Message.find(c.Message), std::string::npos) << c.What << ": " << r.Message;
        EXPECT_EQ(Map_Bytes(map), before) << c.What;
    }
}

TEST(Xml2500Import, AMissingLayerFileIsLeftOutWithAWarning) {
    Temp_Folder dir;
    // The second argument leaves the block file unwritten; the site file is removed afterwards, so
    // two layers are missing.
    Write_Area(dir, "BL");
    std::filesystem::remove(dir / "1309PL.xml");
    const Xml2500_Folder f = Set_Municipality_List(dir.Path.string(), nullptr);
    Xml2500_Request request = All_Codes(f);
    request.Options = All_Layers();
    Map_Data map = Empty_Map();
    const Run_Result r = Import_Area(map, f, request);
    ASSERT_TRUE(r.Ok) << r.Message;
    // One warning for each missing file, in the order of the layers: sites come before blocks.
    EXPECT_EQ(r.Warnings, (std::vector<std::string>{"場地データのファイルが見つかりません。",
                                                    "街区データのファイルが見つかりません。"}));
    EXPECT_EQ(Get_ObjGroup_Index(map, "街区区域"), -1);
    // The roads come after both missing layers, so their group shows that the run went on.
    EXPECT_GE(Get_ObjGroup_Index(map, "道路"), 0);
    EXPECT_EQ(map.Current_Map_Info.Comment.find("1309BL"), std::string::npos);
}

TEST(Xml2500Import, StationsRenameEveryObjectOfASharedName) {
    Temp_Folder dir;
    Write_Area(dir);
    const Xml2500_Folder f = Set_Municipality_List(dir.Path.string(), nullptr);
    Xml2500_Request request = All_Codes(f);  // railways and stations, no prefix
    Map_Data map = Empty_Map();
    ASSERT_TRUE(Import_Area(map, f, request).Ok);
    std::set<std::string> names;
    for (const auto& [name, kinds] : Xml2500_Objects_of(map, "大字・町丁目")) names.insert(name);
    // Each ward has a 本町, and without the prefix the names collide. Both are numbered; neither
    // keeps the bare name.
    EXPECT_EQ(names, (std::set<std::string>{"本町-1", "本町-2"}));
    EXPECT_EQ(Xml2500_Objects_of(map, "駅").size(), 2u);
    // Without stations the names stay.
    request.Options.Station = false;
    Map_Data without = Empty_Map();
    ASSERT_TRUE(Import_Area(without, f, request).Ok);
    // The helper gathers equal names under one key, so 1 means that the name is present, not that
    // there is a single object.
    EXPECT_EQ(Xml2500_Objects_of(without, "大字・町丁目").count("本町"), 1u);
}

// Every layer file of an area laid out otherwise gives the same map, byte
// for byte; a layer file cut anywhere before its root element closes is
// refused.
TEST(Xml2500Import, EveryLayoutImportsTheSameMapAndEveryCutIsRefused) {
    Temp_Folder dir;
    Write_Area(dir);
    std::vector<std::string> paths;
    // The extension is compared in capitals because the road file is written as .XML and others as
    // .xml.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path))
        if (Upper_Ascii(e.path().extension().string()) == ".XML") paths.push_back(e.path().string());
    // A directory is listed in no set order; sorting makes each run take the files in the same
    // sequence.
    std::sort(paths.begin(), paths.end());
    ASSERT_GT(paths.size(), 3u);
    // The folder is listed anew on each call. It keeps the administrative staging, so a list made
    // once would hide a changed layout of that file.
    auto run = [&] {
        const Xml2500_Folder f = Set_Municipality_List(dir.Path.string(), nullptr);
        Xml2500_Request request = All_Codes(f);
        request.Options = All_Layers();
        Map_Data map = Empty_Map();
        const Run_Result r = Import_Area(map, f, request);
        // ASSERT macros return without a value and cannot stand in a lambda that returns one. This
        // records the failure and still hands back the bytes.
        if (!r.Ok) ADD_FAILURE() << r.Message;
        return Map_Bytes(map);
    };
    xml_layouts::Expect_Same_In_Every_Layout(paths, run);
    for (const std::string& p : paths)
        xml_layouts::Expect_Every_Cut_Refused(p, [&] {
            // Gives the reader's message on refusal and an empty string if the cut file was
            // accepted. The staging is new for each cut.
            Xml2500_Staging s;
            std::string message;
            return Read_2500XML_File(p, "", s, nullptr, message) ? std::string() : message;
        });
}
