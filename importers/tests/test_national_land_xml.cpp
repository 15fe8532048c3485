// The national land XML import: file discovery, the administrative areas
// and every optional dataset, on files written here; xmllint counts the
// elements independently and PROJ projects the vertices.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "common/program_settings.h"
#include "importers/national_land_xml.h"
#include "importers/tests/national_land_fixtures.h"
#include "mapdata/map_build.h"
#include "mapdata/projection.h"
#include "mapdata/tests/map_fixtures.h"
#include "mapops/import_session.h"
#include "styles/style_presets.h"
#include "tests/support/xml_layouts.h"

namespace {

int Ksj_Count(const std::string& path, const std::string& xpath) {
    const std::string out = Run_Command("xmllint --xpath 'count(" + xpath + ")' '" + path + "' 2>/dev/null");
    return out.empty() ? -1 : std::stoi(out);
}

std::string Replace_All(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
}

// The objects of a group by their name 1.
std::map<std::string, const Map_Object*> Objects_of(const Map_Data& map, const std::string& group) {
    std::map<std::string, const Map_Object*> out;
    for (int32_t i = 0; i < map.Current_Map_Info.Object_Num; ++i) {
        const Map_Object& o = map.Object_Data[std::size_t(i)];
        if (map.ObjectKind_Data[std::size_t(o.Kind)].Name == group) out.emplace(o.Names[0].Name1, &o);
    }
    return out;
}

// A lat/long point of the map, back from its Sanson coordinates.
LonLat_Point LonLat_of(const Map_Data& map, float x, float y) {
    float lon = 0, lat = 0;
    Zahyo_to_IdoKedo(lon, lat, x, y, map.Current_Map_Info);
    return {lon, lat};
}

struct Ksj_Test : ::testing::Test {
    Temp_Folder dir;
    Program_Settings settings;
    Map_Data map = Empty_Map();
    std::string message;
    Kokudo_XML_Request Tokyo(std::array<bool, 4> naming = {false, true, false, false}) {
        Kokudo_XML_Request r;
        r.Folder = dir.Path.string();
        r.Prefectures = {{13, "N03-09_13.xml"}};
        r.Naming = naming;
        return r;
    }
    // Tokyo and Kanagawa with every optional dataset the folder holds.
    Kokudo_XML_Request Every_Dataset() {
        const Kokudo_XML_Files found = Find_Kokudo_XML_Files(dir.Path.string());
        Kokudo_XML_Request r = Tokyo({true, false, false, false});
        r.Prefectures.push_back({14, "N03-09_14.xml"});
        r.Lake_File = found.Lake_File();
        r.River = true;
        r.Kasen_File = found.Kasen_File;
        r.Rail_File = found.Rail_File();
        r.Rail = {true, true, true, true};
        r.DID_Years = {8, 9};
        r.PubFacility.fill(true);
        r.School_Year = found.School_Year;
        return r;
    }
    std::vector<std::string> notes;
    bool Run(const Kokudo_XML_Request& r, bool islands = true) {
        notes.clear();
        return Import_Kokudo_XML(
            {&map, &settings, &Program_Style_Presets}, r, [islands] { return islands; }, nullptr, message, &notes);
    }
};

}  // namespace

TEST(KokudoXMLFiles, DiscoveryMatchesNamesWithoutCaseAndKeepsTheLatestYear) {
    struct Year_Case {
        int Two, Four;
    };
    for (const Year_Case& c : {Year_Case{50, 1950}, {99, 1999}, {0, 2000}, {9, 2009}, {49, 2049}})
        EXPECT_EQ(Kokudo_XML_4Digit_Year(c.Two), c.Four) << c.Two;

    Temp_Folder dir;
    for (const char* name : {"N03-09_13.xml", "n03-07_13.XML",   // 2009 beats 2007
                             "N03-090320_14.xml",               // 17 characters: code at 12-13
                             "N03-98_01_980401.xml",            // 20 characters, 1998
                             "N03-05_01_050401.xml",            // 2005 beats 1998
                             "N03-0903_13.xml",                 // 15 characters: not listed
                             "N03-09_48.xml", "N03-09_13.txt",  // no prefecture, not XML
                             "a27-09_13.xml", "A27-05_14.xml", "n02-08.XML", "N02-07.xml", "W09-05.xml",
                             "w05-07_13.xml", "W05-95_13.xml", "W05-06_14.xml", "p02-06_13.xml", "A16-05_13.xml",
                             "readme.txt"})
        Write_File(dir / name, "x");
    const Kokudo_XML_Files f = Find_Kokudo_XML_Files(dir.Path.string());
    ASSERT_EQ(f.Prefectures.size(), 3u);
    EXPECT_EQ(Kokudo_XML_Prefecture_Entry(f.Prefectures[0]), "01北海道(2005):N03-05_01_050401.xml");
    EXPECT_EQ(Kokudo_XML_Prefecture_Entry(f.Prefectures[1]), "13東京都(2009):N03-09_13.xml");
    EXPECT_EQ(Kokudo_XML_Prefecture_Entry(f.Prefectures[2]), "14神奈川県(2009):N03-090320_14.xml");
    EXPECT_EQ(f.School_Year, 9);
    EXPECT_EQ(f.Rail_Year, 8);
    EXPECT_EQ(f.Rail_File(), "N02-08.xml");
    EXPECT_EQ(f.Lake_File(), "W09-05.xml");
    EXPECT_EQ(f.Kasen_File[13], "w05-07_13.xml");  // 2007 beats 1995
    EXPECT_EQ(f.Kasen_File[14], "W05-06_14.xml");
    EXPECT_TRUE(f.Has_PubFacility && f.Has_DID && f.Has_River);
    // Two files of one year: the first listed stays.
    Temp_Folder same;
    Write_File(same / "N03-09_13.xml", "x");
    Write_File(same / "N03-09_13_090401.xml", "x");
    EXPECT_EQ(Find_Kokudo_XML_Files(same.Path.string()).Prefectures[0].File, "N03-09_13.xml");
    // An empty folder offers nothing.
    Temp_Folder empty;
    const Kokudo_XML_Files none = Find_Kokudo_XML_Files(empty.Path.string());
    EXPECT_TRUE(none.Prefectures.empty());
    EXPECT_EQ(none.Rail_File(), "");
    EXPECT_EQ(none.Lake_File(), "");
    EXPECT_FALSE(none.Has_PubFacility || none.Has_DID || none.Has_River);
}

TEST_F(Ksj_Test, MunicipalitiesAreGatheredNamedProjectedAndShareTheirBoundaries) {
    Write_File(dir / "N03-09_13.xml", Ksj_Tokyo());
    ASSERT_TRUE(Run(Tokyo())) << message;
    const Map_Info& info = map.Current_Map_Info;
    EXPECT_EQ(info.Comment, "使用した地図データ:国土数値情報\r\n\r\n使用したファイル\r\nN03-09_13.xml\r\n\r\n");
    EXPECT_EQ(info.Coordinate.System, System_LatLong);
    EXPECT_EQ(info.Coordinate.Datum, Datum_JGD2000);  // JGD2000
    // One object per (prefecture, county/city, municipality), one line per curve.
    const std::string path = dir / "N03-09_13.xml";
    const int codes = Ksj_Count(path, "//*[local-name()=\"EC01\"][not(*[local-name()=\"AAC\"] = "
                                      "preceding::*[local-name()=\"EC01\"]/*[local-name()=\"AAC\"])]");
    const int curves = Ksj_Count(path, "//*[local-name()=\"GM_Curve\"]");
    EXPECT_EQ(info.Object_Num, codes);
    EXPECT_EQ(info.Object_Num, 5);
    EXPECT_EQ(info.Line_Num, curves);
    const auto objects = Objects_of(map, "市区町村");
    ASSERT_EQ(objects.size(), 5u);
    const Map_Object& chiyoda = *objects.at("東京都千代田区");
    EXPECT_EQ(chiyoda.Element_Num, 3);  // both of its areas
    EXPECT_EQ(chiyoda.Element[1].Number, objects.at("東京都中央区")->Element[1].Number);  // the shared curve
    for (const auto& [name, o] : objects) {
        EXPECT_EQ(o->Shape, Shape_Polygon) << name;
        EXPECT_EQ(map.LineKind_Data[map.Line_Data[o->Element[0].Number].Kind[0].Kind].Name, "行政境・海岸線") << name;
    }
    // A vertex is PROJ's Sanson projection of its latitude/longitude.
    const auto proj = Proj_Sanson({{139.72, 35.68}}, info.Coordinate.Center.X);
    ASSERT_EQ(proj.size(), 1u);
    const Map_Line& west = map.Line_Data[chiyoda.Element[0].Number];
    EXPECT_NEAR(west.Points[1].X, proj[0].X, 1e-3);
    EXPECT_NEAR(west.Points[1].Y, proj[0].Y, 1e-3);
    // Representative points lie inside their municipality.
    const LonLat_Point hachioji = LonLat_of(map, objects.at("東京都八王子市")->Center[0].X, objects.at("東京都八王子市")->Center[0].Y);
    EXPECT_GT(hachioji.Lat, 35.64);
    EXPECT_LT(hachioji.Lat, 35.69);
    EXPECT_TRUE(map.ObjectKind_Data[chiyoda.Kind].Use_LineKind[0]);
    EXPECT_MAP_VALID(map);
}

TEST_F(Ksj_Test, NamingBoxesIslandsAndTheSouthernCoastsOfOtherPrefectures) {
    Write_File(dir / "N03-09_13.xml", Ksj_Tokyo());
    Write_File(dir / "N03-09_14.xml", Ksj_Kanagawa());
    Write_File(dir / "N03-09_22.xml", Ksj_Shizuoka());
    struct Case {
        std::array<bool, 4> Naming;
        std::string Object, Name1, Name2;
    };
    const Case cases[] = {
        {{true, false, false, false}, "13101", "13101", ""},
        {{false, false, false, false}, "", "", ""},
        {{false, true, true, false}, "東京都千代田区", "東京都千代田区", "千代田区"},  // a Tokyo ward
        {{false, true, false, true}, "神奈川県横浜市中区", "神奈川県横浜市中区", "神奈川県横浜市中区"},
        {{false, false, true, false}, "横浜市中区", "横浜市中区", ""},
        {{false, false, true, true}, "瑞穂町", "瑞穂町", "東京都瑞穂町"},
        {{false, true, false, true}, "東京都八王子市", "東京都八王子市", "東京都八王子市"},
    };
    for (const Case& c : cases) {
        map = Empty_Map();
        Kokudo_XML_Request r = Tokyo(c.Naming);
        r.Prefectures.push_back({14, "N03-09_14.xml"});
        ASSERT_TRUE(Run(r)) << message;
        EXPECT_EQ(map.Current_Map_Info.Object_Num, 7);
        bool found = false;
        for (int32_t i = 0; i < map.Current_Map_Info.Object_Num; ++i) {
            const Object_Name_Time& n = map.Object_Data[std::size_t(i)].Names[0];
            if (n.Name1 != c.Object) continue;
            found = true;
            EXPECT_EQ(n.Name1, c.Name1);
            EXPECT_EQ(n.Name2, c.Name2) << c.Object;
        }
        EXPECT_TRUE(found) << c.Object;
    }
    // The islands declined: no island municipality, and the rectangle still
    // holds the coast of Shizuoka south of latitude 34.83.
    map = Empty_Map();
    Kokudo_XML_Request r = Tokyo({true, false, false, false});
    r.Prefectures.push_back({22, "N03-09_22.xml"});
    int asked = 0;
    ASSERT_TRUE(Import_Kokudo_XML(
        {&map, &settings, &Program_Style_Presets}, r, [&] { return ++asked, false; }, nullptr, message))
        << message;
    EXPECT_EQ(asked, 1);
    const auto objects = Objects_of(map, "市区町村");
    EXPECT_EQ(objects.count("13361"), 0u);
    ASSERT_EQ(objects.count("22219"), 1u);
    EXPECT_EQ(objects.at("22219")->Element_Num, 1);
    // Without Tokyo nobody is asked.
    map = Empty_Map();
    r.Prefectures = {{14, "N03-09_14.xml"}};
    asked = 0;
    ASSERT_TRUE(Import_Kokudo_XML(
        {&map, &settings, &Program_Style_Presets}, r, [&] { return ++asked, false; }, nullptr, message))
        << message;
    EXPECT_EQ(asked, 0);
    // A Shift_JIS file reads as the UTF-8 one.
    Write_Sjis_File(dir / "N03-09_13.xml", Ksj_Tokyo("Shift_JIS"));
    Map_Data utf8 = Empty_Map(), sjis = Empty_Map();
    Write_File(dir / "N03-08_13.xml", Ksj_Tokyo());
    r = Tokyo();
    r.Prefectures = {{13, "N03-08_13.xml"}};
    ASSERT_TRUE(Import_Kokudo_XML({&utf8, &settings, &Program_Style_Presets}, r, {}, nullptr, message)) << message;
    r.Prefectures = {{13, "N03-09_13.xml"}};
    ASSERT_TRUE(Import_Kokudo_XML({&sjis, &settings, &Program_Style_Presets}, r, {}, nullptr, message)) << message;
    EXPECT_EQ(Objects_of(utf8, "市区町村").size(), Objects_of(sjis, "市区町村").size());
    EXPECT_EQ(utf8.Current_Map_Info.Line_Num, sjis.Current_Map_Info.Line_Num);
}

TEST_F(Ksj_Test, EveryOptionalDatasetMakesItsGroupsInTheRunsOrder) {
    Write_Ksj_Datasets(dir);
    const Kokudo_XML_Request r = Every_Dataset();
    ASSERT_TRUE(Run(r)) << message;
    std::vector<std::string> groups;
    for (int32_t g = 0; g < map.Current_Map_Info.ObjectKind_Num; ++g) groups.push_back(map.ObjectKind_Data[std::size_t(g)].Name);
    EXPECT_EQ(groups, (std::vector<std::string>{"市区町村", "湖", "河川", "新幹線", "ＪＲ線", "公営・私鉄線", "駅", "2000年DID",
                                                "2005年DID", "公共施設", "小学校区"}));
    EXPECT_EQ(map.Current_Map_Info.Comment,
              "使用した地図データ:国土数値情報\r\n\r\n使用したファイル\r\nN03-09_13.xml\r\nN03-09_14.xml\r\nW09-05.xml\r\n"
              "W05-07_13.xml\r\nW05-07_14.xml\r\nN02-08.xml\r\na16-00_13.XML\r\nA16-05_13.xml\r\nP02-06_13.xml\r\n"
              "A27-09_13.xml\r\n\r\n");
    // Every group with lines uses its own line kind.
    for (int32_t i = 0; i < map.Current_Map_Info.Object_Num; ++i) {
        const Map_Object& o = map.Object_Data[std::size_t(i)];
        const std::string group = map.ObjectKind_Data[std::size_t(o.Kind)].Name;
        for (const Object_Element& e : o.Element) {
            const std::string kind = map.LineKind_Data[map.Line_Data[e.Number].Kind[0].Kind].Name;
            const std::map<std::string, std::string> expected = {
                {"市区町村", "行政境・海岸線"}, {"湖", "湖岸線"}, {"河川", "河川"}, {"2000年DID", "2000年DID界"},
                {"2005年DID", "2005年DID界"}, {"小学校区", "小学校区"}, {"新幹線", "新幹線"}, {"ＪＲ線", "ＪＲ線"},
                {"公営・私鉄線", "公営・私鉄線"}};
            EXPECT_EQ(kind, expected.at(group)) << o.Names[0].Name1;
        }
    }
    EXPECT_MAP_VALID(map);

    // Lakes: two of one name stay two; the one outside gives none.
    const int lakes = Ksj_Count(dir / "W09-05.xml", "//*[local-name()=\"GC01\"]");
    EXPECT_EQ(lakes, 3);
    auto count = [&](const std::string& group) {
        int n = 0;
        for (int32_t i = 0; i < map.Current_Map_Info.Object_Num; ++i)
            n += map.ObjectKind_Data[std::size_t(map.Object_Data[std::size_t(i)].Kind)].Name == group;
        return n;
    };
    EXPECT_EQ(count("湖"), lakes - 1);
    EXPECT_EQ(Objects_of(map, "湖").at("皇居の濠")->DefAttr_Data, "皇居の濠\t3\t5");

    // Rivers: one object over both prefectures, its name and class from the
    // first section; the section outside adds nothing; the older file is not read.
    const auto rivers = Objects_of(map, "河川");
    ASSERT_EQ(rivers.size(), 2u);
    const Map_Object& tama = *rivers.at("多摩川830501-1");
    EXPECT_EQ(tama.Element_Num, 2);
    EXPECT_EQ(tama.DefAttr_Data, "1級直轄区間");
    EXPECT_EQ(rivers.at("野川830502-9")->DefAttr_Data, "");
    const Point_Data& first = map.Line_Data[tama.Element[0].Number].Points[0];
    EXPECT_FLOAT_EQ(tama.Center[0].X, first.X);  // the first vertex, not an inner point
    EXPECT_FLOAT_EQ(tama.Center[0].Y, first.Y);

    // Densely inhabited districts: one object per key and year.
    const auto did05 = Objects_of(map, "2005年DID");
    ASSERT_EQ(did05.size(), 2u);
    EXPECT_EQ(did05.at("DID千代田区1(2005)")->Element_Num, 2);
    EXPECT_EQ(did05.at("DID千代田区1(2005)")->DefAttr_Data, "1000\t0.5\t900\t0.4\t10.5\t2.5");
    EXPECT_EQ(Objects_of(map, "2000年DID").count("DID千代田区1(2000)"), 1u);
    const auto& did_items = map.ObjectKind_Data[std::size_t(did05.begin()->second->Kind)].DefAttr;
    ASSERT_EQ(did_items.size(), 6u);
    EXPECT_EQ(did_items[4].Title, "全域に占める人口集中地区の人口割合");
    EXPECT_EQ(did_items[1].Unit, "k㎡");

    // Public facilities: the known classes inside the rectangle.
    const auto pub = Objects_of(map, "公共施設");
    EXPECT_EQ(pub.size(), 3u);
    EXPECT_EQ(pub.at("瑞穂町役場")->DefAttr_Data, "町村役場");
    EXPECT_EQ(pub.at("八王子市役所")->DefAttr_Data, "区役所（東京都）、市役所");
    EXPECT_EQ(pub.count("謎の施設") + pub.count("八丈町役場"), 0u);

    // School districts: placed at their school, also one outside the
    // rectangle; without a school at the first vertex of the boundary.
    const auto schools = Objects_of(map, "小学校区");
    ASSERT_EQ(schools.size(), 3u);
    auto at = [&](const Map_Object& o) { return LonLat_of(map, o.Center[0].X, o.Center[0].Y); };
    EXPECT_NEAR(at(*schools.at("千代田区番町小学校")).Lat, 35.686, 1e-4);
    EXPECT_NEAR(at(*schools.at("千代田区番町小学校")).Lon, 139.736, 1e-4);
    EXPECT_NEAR(at(*schools.at("千代田区麹町小学校")).Lat, 34.0, 1e-4);
    EXPECT_NEAR(at(*schools.at("千代田区富士見小学校")).Lat, 35.686, 1e-4);
    EXPECT_NEAR(at(*schools.at("千代田区富士見小学校")).Lon, 139.745, 1e-4);
    EXPECT_EQ(schools.at("千代田区番町小学校")->DefAttr_Data, "千代田区\t番町小学校\t千代田区一番町");
}

TEST_F(Ksj_Test, RailwayBoxesNamesAndStations) {
    Write_Ksj_Datasets(dir);
    struct Case {
        const char* What;
        std::array<bool, 4> Rail;
        bool Rosen;
        std::array<bool, 3> Eki;
        std::vector<std::string> Groups, Names;  // groups after 市区町村; some object names
        int Line_Kinds;                          // besides 行政境・海岸線
    };
    const Case cases[] = {
        {"stations alone", {false, false, false, true}, false, {true, true, false}, {"駅"}, {"山手線東京駅", "東横線渋谷駅"}, 0},
        {"private lines alone", {false, false, true, false}, false, {true, true, false}, {"公営・私鉄線"},
         {"東横線", "荒川線", "りんかい線"}, 1},
        {"operator names", {true, true, false, false}, true, {true, true, false}, {"新幹線", "ＪＲ線"},
         {"東海旅客鉄道東海道新幹線", "東日本旅客鉄道山手線"}, 2},
        {"every station box", {false, false, false, true}, false, {true, true, true}, {"駅"},
         {"東日本旅客鉄道山手線東京駅", "東京急行電鉄東横線渋谷駅"}, 0},
        {"no station box", {false, false, false, true}, false, {false, false, false}, {"駅"}, {"東京", "渋谷"}, 0},
    };
    for (const Case& c : cases) {
        map = Empty_Map();
        Kokudo_XML_Request r = Tokyo();
        r.Rail_File = "n02-08.XML";  // matched without regard to case
        r.Rail = c.Rail;
        r.Rosen = c.Rosen;
        r.Eki = c.Eki;
        ASSERT_TRUE(Run(r)) << c.What << ": " << message;
        std::vector<std::string> groups;
        for (int32_t g = 1; g < map.Current_Map_Info.ObjectKind_Num; ++g) groups.push_back(map.ObjectKind_Data[std::size_t(g)].Name);
        EXPECT_EQ(groups, c.Groups) << c.What;
        EXPECT_EQ(map.Current_Map_Info.LineKind_Num, 1 + c.Line_Kinds) << c.What;
        std::map<std::string, const Map_Object*> named;
        for (const std::string& g : c.Groups) named.merge(Objects_of(map, g));
        for (const std::string& n : c.Names) EXPECT_EQ(named.count(n), 1u) << c.What << ": " << n;
        EXPECT_MAP_VALID(map);
    }
    // All boxes: a line of one operator whose sections meet is one object
    // (the section half outside kept); the unknown kind is left out; a
    // station on two lines stands at the mean of its points, with the first
    // feature's texts; the station outside gives none.
    map = Empty_Map();
    Kokudo_XML_Request r = Tokyo();
    r.Rail_File = "N02-08.xml";
    r.Rail = {true, true, true, true};
    ASSERT_TRUE(Run(r)) << message;
    const auto shinkansen = Objects_of(map, "新幹線");
    ASSERT_EQ(shinkansen.size(), 1u);
    EXPECT_EQ(shinkansen.at("東海道新幹線")->DefAttr_Data, "新幹線\t普通鉄道JR\t東海道新幹線\t東海旅客鉄道");
    EXPECT_EQ(shinkansen.at("東海道新幹線")->Element_Num, 1);  // its three sections joined
    const auto private_lines = Objects_of(map, "公営・私鉄線");
    EXPECT_EQ(private_lines.size(), 3u);
    EXPECT_EQ(private_lines.at("りんかい線")->DefAttr_Data, "第三セクター\t跨座式鉄道\tりんかい線\t東京臨海高速鉄道");
    EXPECT_EQ(private_lines.count("謎線"), 0u);
    const auto stations = Objects_of(map, "駅");
    ASSERT_EQ(stations.size(), 2u);
    const Map_Object& tokyo = *stations.at("山手線東京駅");
    EXPECT_EQ(tokyo.DefAttr_Data, "JR在来線\t普通鉄道JR\t山手線\t東日本旅客鉄道\t東京");
    const LonLat_Point mean = LonLat_of(map, tokyo.Center[0].X, tokyo.Center[0].Y);
    EXPECT_NEAR(mean.Lat, (35.68 + 35.69) / 2, 1e-4);
    EXPECT_NEAR(mean.Lon, (139.76 + 139.77) / 2, 1e-4);
    // Lines of different objects are not joined: the areas' seven curves,
    // one line of the Shinkansen, one of the JR line and three private ones.
    EXPECT_EQ(map.Current_Map_Info.Line_Num, 7 + 1 + 1 + 3);
}

TEST_F(Ksj_Test, SelectedFacilityClassesAndSchoolYearsOfOneDigit) {
    Write_Ksj_Datasets(dir);
    Kokudo_XML_Request r = Tokyo();
    r.PubFacility[53] = true;  // 町村役場
    ASSERT_STREQ(Kokudo_XML_PubFacility_Classes[53].Name, "町村役場");
    ASSERT_TRUE(Run(r)) << message;
    const auto pub = Objects_of(map, "公共施設");
    ASSERT_EQ(pub.size(), 1u);
    EXPECT_EQ(pub.begin()->first, "瑞穂町役場");
    // Two prefectures: their files one after the other, both in the comment.
    Ksj_File kanagawa;
    kanagawa.Point("p1", 35.45, 139.65).Feature("FB01", "f1", "POS", "p1", {{"NA0", "寒川町役場"}, {"PCI", "12004"}});
    Write_File(dir / "P02-06_14.xml", kanagawa.Text());
    map = Empty_Map();
    r.Prefectures.push_back({14, "N03-09_14.xml"});
    ASSERT_TRUE(Run(r)) << message;
    EXPECT_EQ(Objects_of(map, "公共施設").size(), 2u);
    EXPECT_NE(map.Current_Map_Info.Comment.find("P02-06_13.xml\r\nP02-06_14.xml\r\n"), std::string::npos);
    // The school year code 9 looks for A27-09_13.xml.
    std::filesystem::rename(dir / "A27-09_13.xml", dir / "A27-9_13.xml");
    map = Empty_Map();
    r = Tokyo();
    r.School_Year = 9;
    ASSERT_TRUE(Run(r)) << message;
    EXPECT_EQ(Objects_of(map, "小学校区").size(), 0u);
    EXPECT_EQ(map.Current_Map_Info.ObjectKind_Num, 1);  // no file: no group
    std::filesystem::rename(dir / "A27-9_13.xml", dir / "A27-09_13.xml");
    map = Empty_Map();
    ASSERT_TRUE(Run(r)) << message;
    EXPECT_EQ(Objects_of(map, "小学校区").size(), 3u);
}

TEST_F(Ksj_Test, BadFilesAndRefusalsLeaveTheMapAsItWas) {
    Write_Ksj_Datasets(dir);
    // The editor holds a map: the two wards of Kanagawa.
    Kokudo_XML_Request kanagawa = Tokyo();
    kanagawa.Prefectures = {{14, "N03-09_14.xml"}};
    ASSERT_TRUE(Run(kanagawa)) << message;
    const std::string before = Map_Bytes(map);
    const std::string lake = Ksj_File().Square("1", 35.685, 139.75, 0.002).Feature("GC01", "l1", "ARE", "s1", {{"LPN", "濠"}}).Text();
    std::string blocks = "<jps:Record id=\"r1\">\r\n";
    for (int i = 0; i < 12; ++i)
        blocks += "<jps:Record.attributes>\r\n<AttributeName>項目</AttributeName>\r\n<Any>1</Any>\r\n</jps:Record.attributes>\r\n";
    blocks += "</jps:Record>\r\n";
    struct Case {
        const char* What;
        std::string Text;
        const char* Message;
    };
    const Case cases[] = {
        {"a cut file", lake.substr(0, lake.find("</ksj:GC01>")), "の要素の途中で終わっています"},
        {"no encoding", Replace_All(lake, " encoding=\"UTF-8\"", ""), "文字コードがUTF-8でもShift_JISでもないため読み込めません。"},
        {"twelve record blocks", Replace_All(lake, "</ksj:Dataset>", blocks + "</ksj:Dataset>"), "レコードの属性が11組を超えているため読み込めません。"},
        {"not Shift_JIS", Replace_All(lake, "UTF-8", "Shift_JIS") + "\x81\r\n", "Shift_JISの文字として読めません。"},
    };
    for (const Case& c : cases) {
        // In a later dataset, after the map was emptied for the import.
        Write_File(dir / "W09-05.xml", c.Text);
        Kokudo_XML_Request r = Tokyo();
        r.Lake_File = "W09-05.xml";
        EXPECT_FALSE(Run(r)) << c.What;
        EXPECT_NE(message.find(c.Message), std::string::npos) << c.What << ": " << message;
        EXPECT_NE(message.find("W09-05.xml"), std::string::npos) << c.What << ": " << message;
        EXPECT_EQ(Map_Bytes(map), before) << c.What;
        // In the administrative areas.
        Write_File(dir / "N03-09_47.xml", Replace_All(c.Text, "GC01", "EC01"));
        r = Tokyo();
        r.Prefectures.push_back({47, "N03-09_47.xml"});
        EXPECT_FALSE(Run(r)) << c.What;
        EXPECT_EQ(Map_Bytes(map), before) << c.What;
    }
    Kokudo_XML_Request none = Tokyo();
    none.Prefectures.clear();
    EXPECT_FALSE(Run(none));
    EXPECT_EQ(message, "都道府県を最低一つは選択してください。");
    Kokudo_XML_Request missing = Tokyo();
    missing.Prefectures = {{13, "N03-01_13.xml"}};
    EXPECT_FALSE(Run(missing));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(Map_Bytes(map), before);
    // A good run merges into the map held: its objects first.
    Write_File(dir / "W09-05.xml", lake);
    ASSERT_TRUE(Run(Tokyo())) << message;
    EXPECT_EQ(map.Current_Map_Info.Object_Num, 2 + 5);
    EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "神奈川県横浜市中区");
    // A reference to no element of its file leaves out what needs it and
    // is noted after the run, which imports the rest.
    const Case unresolved[] = {
        {"an unresolved surface", Replace_All(lake, "<ksj:ARE idref=\"s1\"/>", "<ksj:ARE idref=\"s9\"/>"), "「s9」"},
        {"an unresolved curve", Replace_All(lake, "generator idref=\"c1\"", "generator idref=\"c7\""), "「c7」"},
    };
    for (const Case& c : unresolved) {
        Write_File(dir / "W09-05.xml", c.Text);
        Kokudo_XML_Request r = Tokyo();
        r.Lake_File = "W09-05.xml";
        ASSERT_TRUE(Run(r)) << c.What << ": " << message;
        EXPECT_EQ(notes, std::vector<std::string>{std::string("W09-05.xml: 参照先の要素がファイルにない参照1件を読み飛ばしました（最初は") +
                                                  c.Message + "）。"})
            << c.What;
        EXPECT_FALSE(Objects_of(map, "市区町村").empty()) << c.What;
    }
}

// Every dataset of a run laid out otherwise (whitespace dropped or
// indented, attributes in single quotes, start tags over two lines,
// another prefix for each namespace) gives the same map, byte for byte.
TEST_F(Ksj_Test, EveryLayoutOfTheDatasetsImportsTheSameMap) {
    Write_Ksj_Datasets(dir);
    const Kokudo_XML_Request r = Every_Dataset();
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path))
        if (e.path().extension() == ".xml") files.push_back(e.path().string());
    ASSERT_GT(files.size(), 5u);
    xml_layouts::Expect_Same_In_Every_Layout(files, [&] {
        map = Empty_Map();
        if (!Run(r)) ADD_FAILURE() << message;
        return Map_Bytes(map);
    });
    // A dataset cut anywhere before its root element closes is refused.
    xml_layouts::Expect_Every_Cut_Refused(dir / "W09-05.xml", [&] {
        Kokudo_XML_Request lake = Tokyo();
        lake.Lake_File = "W09-05.xml";
        map = Empty_Map();
        return Run(lake) ? std::string() : message;
    });
}
