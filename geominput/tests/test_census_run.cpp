// The census small-area import run on shapefile sets made by ogr2ogr:
// objects per small area (ogrinfo counts the distinct keys), shared and
// outline lines, the dBase fields and statistics columns as default
// attributes, the map comment, and refusals that leave the map as it was.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

#include "common/binary_io.h"
#include "common/program_settings.h"
#include "common/text_encoding.h"
#include "exchange/shapefile_reader.h"
#include "geominput/census_run.h"
#include "geominput/tests/census_fixtures.h"
#include "mapdata/area.h"
#include "mapdata/map_build.h"
#include "mapdata/map_file.h"
#include "mapdata/tests/map_fixtures.h"
#include "mapops/import_session.h"
#include "styles/style_presets.h"
#include "styles/tests/stamped_presets.h"

namespace {

std::string Census_Bytes(const Map_Data& m) {
    Binary_Writer w;
    EXPECT_TRUE(Write_MapFile_Body(m, w));
    return w.Bytes();
}

int Distinct_Keys(const std::string& shp, const std::string& layer) {
    const std::string out = Run_Command("ogrinfo -ro -q -sql 'SELECT COUNT(DISTINCT KEY_CODE) FROM " + layer + "' '" + shp + "'");
    const std::size_t eq = out.find("= ");
    return eq == std::string::npos ? -1 : std::stoi(out.substr(eq + 2));
}

const Map_Object* Named(const Map_Data& map, const std::string& name) {
    for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o)
        if (map.Object_Data[std::size_t(o)].Names[0].Name1 == name) return &map.Object_Data[std::size_t(o)];
    return nullptr;
}

}  // namespace

TEST(CensusRun, SmallAreasWithFieldsTablesAndOutlines) {
    QTemporaryDir dir;
    const std::string f = dir.path().toStdString();
    ASSERT_TRUE(census_fixture::Write_Set(f));
    EXPECT_EQ(Find_Census_Files(f), (std::vector<std::string>{"h22ka13101.shp", "h22ka13102.shp"}));
    Program_Settings settings;
    Map_Data map = Random_Map(7);
    std::string message, warnings;
    ASSERT_TRUE(Import_Census_Small_Areas({&map, &settings, &Program_Style_Presets}, f,
                                          {"h22ka13101.shp", "h22ka13102.shp"}, nullptr, message, warnings))
        << message;
    EXPECT_EQ(warnings, "");
    const Map_Info& info = map.Current_Map_Info;
    // The new map replaces the edited one: one group, two line kinds.
    ASSERT_EQ(info.ObjectKind_Num, 1);
    EXPECT_EQ(map.ObjectKind_Data[0].Name, "統計GIS小地域");
    ASSERT_EQ(info.LineKind_Num, 2);
    EXPECT_EQ(map.LineKind_Data[0].Name, "町丁・字等境界");
    EXPECT_EQ(map.LineKind_Data[1].Name, "市区町村外周線");
    EXPECT_EQ(info.Coordinate.System, System_LatLong);
    EXPECT_EQ(info.Coordinate.Datum, Datum_JGD2000);
    EXPECT_EQ(info.Comment, "使用したファイル\r\nh22ka13101.shp\r\nh22ka13102.shp\r\ntblT000001C13101.txt\r\ntblT000001C13102.txt\r\n");
    // One object per small area: the two rings of 神田 make one.
    EXPECT_EQ(info.Object_Num, Distinct_Keys(f + "/h22ka13101.shp", "h22ka13101") + Distinct_Keys(f + "/h22ka13102.shp", "h22ka13102"));
    const Map_Object* marunouchi = Named(map, "千代田区丸の内/131010010");
    const Map_Object* otemachi = Named(map, "大手町/131010020");
    const Map_Object* kanda = Named(map, "千代田区神田/131010030");
    const Map_Object* muromachi = Named(map, "中央区日本橋室町/131020010");
    ASSERT_TRUE(marunouchi && otemachi && kanda && muromachi);
    EXPECT_EQ(kanda->Element_Num, 2);
    EXPECT_EQ(kanda->Shape, Shape_Polygon);
    // Items: the dBase fields, then the columns of the table all have.
    std::vector<std::string> items;
    for (const auto& a : map.ObjectKind_Data[0].DefAttr) items.push_back(a.Title);
    EXPECT_EQ(items, (std::vector<std::string>{"KEY_CODE", "GST_NAME", "CSS_NAME", "MOJI", "人口", "世帯総数"}));
    // "X" empty, "-" 0, "-12" kept; 神田's key is not added up.
    EXPECT_EQ(marunouchi->DefAttr_Data, "131010010\t千代田区\t0\t丸の内\t\t0");
    EXPECT_EQ(otemachi->DefAttr_Data, "131010020\t0\t0\t大手町\t-12\t7");
    EXPECT_EQ(kanda->DefAttr_Data.substr(0, 10), "131010030\t");
    EXPECT_EQ(muromachi->DefAttr_Data, "131020010\t中央区\t日本橋\t室町\t55\t20");
    // The side of 丸の内 and 大手町 is one inner line; the border of the two
    // municipalities is two outline lines, one of each.
    auto lines_of = [&](const Map_Object* o) {
        std::vector<int32_t> v;
        for (const auto& e : o->Element) v.push_back(e.Number);
        return v;
    };
    const auto a = lines_of(marunouchi), b = lines_of(otemachi), c = lines_of(muromachi);
    std::vector<int32_t> shared;
    for (int32_t l : a)
        if (std::find(b.begin(), b.end(), l) != b.end()) shared.push_back(l);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(map.Line_Data[std::size_t(shared[0])].Kind[0].Kind, 0);
    for (int32_t l : c) {
        EXPECT_EQ(std::find(b.begin(), b.end(), l), b.end());
        EXPECT_EQ(map.Line_Data[std::size_t(l)].Kind[0].Kind, 1);
    }
    EXPECT_MAP_VALID(map);
}

TEST(CensusRun, RefusalsLeaveTheMapAsItWas) {
    QTemporaryDir dir;
    const std::string f = dir.path().toStdString();
    ASSERT_TRUE(census_fixture::Write_Set(f));
    ASSERT_TRUE(census_fixture::Write_Boundary_Set(f, "h22ka13103", {census_fixture::Square(139.7, 35.6, 139.71, 35.61) + ",131030010,0,0,港"},
                                                   census_fixture::Prj_Tokyo));
    ASSERT_TRUE(census_fixture::Write_Boundary_Set(f, "h22ka13104", {census_fixture::Square(139.7, 35.6, 139.71, 35.61) + ",131040010,0,0,新宿"},
                                                   census_fixture::Prj_Plane9));
    ASSERT_TRUE(census_fixture::Write_Boundary_Set(f, "h17ka13105", {census_fixture::Square(139.7, 35.6, 139.71, 35.61) + ",131050010,0,0,文京"}));
    // Boundaries in metres of UTM zone 54N on JGD2011, as GDAL writes its .prj.
    const std::string utm = Run_Command("gdalsrsinfo -o wkt_esri EPSG:6691 2>/dev/null");
    ASSERT_NE(utm.find("PROJCS[\"JGD_2011_UTM_Zone_54N\""), std::string::npos) << utm;
    ASSERT_TRUE(census_fixture::Write_Boundary_Set(
        f, "h22ka13108", {census_fixture::Square(380000, 3950000, 381000, 3951000) + ",131080010,0,0,台東"},
        utm.c_str()));
    census_fixture::Write(f + "/h22ka13106.shp", "broken");
    census_fixture::Write(f + "/h22ka13106.dbf", "broken");
    census_fixture::Write(f + "/h22ka13106.prj", census_fixture::Prj_JGD2000);
    Program_Settings settings;
    Map_Data map = Random_Map(3);
    const std::string before = Census_Bytes(map);
    struct Case {
        std::vector<std::string> Chosen;
        std::string Message;
    };
    const Case cases[] = {
        {{}, "取得市区町村を選択してください。"},
        {{"h22ka13101.shp", "h17ka13105.shp"}, "同じ年次のファイルを指定してください。"},
        {{"h22ka13101.shp", "h22ka13103.shp"}, "測地系が異なるシェープファイルです。"},
        {{"h22ka13101.shp", "h22ka13104.shp"}, "緯度経度または平面直角座標系で揃えてください。"},
        {{"h22ka13107.shp"}, f + "/h22ka13107.dbfが見つかりません。"},
        {{"h22ka13108.shp"}, f + "/h22ka13108.prj\nの座標系は平面直角座標系以外の投影座標系のため読み込めません。"},
        {{"h22ka13101.shp", "h22ka13108.shp"},
         f + "/h22ka13108.prj\nの座標系は平面直角座標系以外の投影座標系のため読み込めません。"},
        {{"h22ka13106.shp"}, "読み込める境界データのファイルがありませんでした。"},
    };
    for (const Case& c : cases) {
        std::string message, warnings;
        EXPECT_FALSE(Import_Census_Small_Areas({&map, &settings, &Program_Style_Presets}, f, c.Chosen, nullptr, message,
                                               warnings))
            << c.Message;
        EXPECT_EQ(message.substr(0, c.Message.size()), c.Message);
        EXPECT_EQ(Census_Bytes(map), before) << c.Message;
    }
    // A damaged set beside a good one is skipped with its reason.
    std::string message, warnings;
    ASSERT_TRUE(Import_Census_Small_Areas({&map, &settings, &Program_Style_Presets}, f,
                                          {"h22ka13101.shp", "h22ka13106.shp"}, nullptr, message, warnings))
        << message;
    EXPECT_FALSE(warnings.empty());
    EXPECT_EQ(map.Current_Map_Info.Object_Num, 3);
}

// A boundary that crosses itself (a bow tie) is read as the two areas it
// shows, and the warnings say so for its file.
TEST(CensusRun, ABoundaryCrossingItselfIsSaid) {
    QTemporaryDir dir;
    const std::string f = dir.path().toStdString();
    ASSERT_TRUE(census_fixture::Write_Set(f));
    ASSERT_TRUE(census_fixture::Write_Boundary_Set(
        f, "h22ka13101",
        {census_fixture::Square(139.75, 35.68, 139.76, 35.69) + ",131010010,千代田区,0,丸の内",
         "\"POLYGON ((139.76 35.68,139.77 35.69,139.77 35.68,139.76 35.69,139.76 35.68))\",131010020,0,0,大手町"}));
    Program_Settings settings;
    Map_Data map = Random_Map(5);
    std::string message, warnings;
    ASSERT_TRUE(Import_Census_Small_Areas({&map, &settings, &Program_Style_Presets}, f, {"h22ka13101.shp"}, nullptr,
                                          message, warnings))
        << message;
    EXPECT_EQ(warnings, f + "/h22ka13101.shp\n自分自身と交差する輪1個は交点で分けた単純な輪として読み込みました。\r\n");
    // Two triangles, half of the 0.01 degree square (about 1 km²).
    const Map_Object* o = Named(map, "大手町/131010020");
    ASSERT_TRUE(o);
    const int32_t number = int32_t(o - map.Object_Data.data());
    EXPECT_NEAR(Get_Object_Area_at_Time(map, number, nullptr, nullptr, -1), 0.50, 0.02);
}

// A boundary table that names no code page and reads both ways (two-byte
// characters only: ū, ō, é), or a statistics table without a byte order
// mark that does ("Café" in UTF-8), asks which reading to take, once for
// the run: the answer reads its texts, Cancel stops the import with no
// message and the edited map as it was.
TEST(CensusRun, ATableReadingBothWaysIsAskedAbout) {
    struct Source {
        const char* Name;
        // Writes the table into the set's folder; the file asked about.
        std::function<std::string(const std::string& folder)> Write;
        Code_Page Answer;
        std::function<bool(const Map_Data&)> Read_So;
    };
    const Source sources[] = {
        {"boundary table",
         [](const std::string& f) {
             EXPECT_TRUE(census_fixture::Write_Boundary_Set(
                 f, "h22ka13102",
                 {census_fixture::Square(139.77, 35.68, 139.78, 35.69) + ",131020010,Chūō,Nihonbashi,Café"},
                 census_fixture::Prj_JGD2000, "UTF-8"));
             const std::string dbf = f + "/h22ka13102.dbf";
             std::FILE* out = std::fopen(dbf.c_str(), "r+b");
             EXPECT_TRUE(out);
             if (out) {
                 std::fseek(out, 29, SEEK_SET);
                 std::fputc(0, out);  // the language byte names no code page
                 std::fclose(out);
             }
             return dbf;
         },
         Code_Page::UTF8,
         [](const Map_Data& map) {
             for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o)
                 if (map.Object_Data[std::size_t(o)].DefAttr_Data.find("\tCafé") != std::string::npos) return true;
             return false;
         }},
        {"statistics tables",
         [](const std::string& f) {
             const std::string head = "KEY_CODE,HYOSYO,CITYNAME,NAME,HTKSYORI,Caf\xC3\xA9\r\n,,,,,Caf\xC3\xA9\r\n";
             census_fixture::Write(f + "/tblT000003C13101.txt", head + "131010010,1,a,b,0,4\r\n");
             census_fixture::Write(f + "/tblT000003C13102.txt", head + "131020010,1,a,b,0,5\r\n");
             return f + "/tblT000003C13101.txt";
         },
         Code_Page::Shift_JIS,
         [](const Map_Data& map) {
             const auto& items = map.ObjectKind_Data[0].DefAttr;
             return !items.empty() && items.back().Title == Sjis_to_Utf8_Lenient("Caf\xC3\xA9");
         }},
    };
    Program_Settings settings;
    for (const Source& source : sources)
        for (const std::optional<Code_Page> answer :
             {std::optional<Code_Page>(), std::optional<Code_Page>(source.Answer)}) {
            SCOPED_TRACE(std::string(source.Name) + (answer ? "" : " cancelled"));
            QTemporaryDir dir;
            const std::string f = dir.path().toStdString();
            ASSERT_TRUE(census_fixture::Write_Set(f));
            const std::string table = source.Write(f);
            Map_Data map = Random_Map(5);
            const std::string before = Census_Bytes(map);
            Dbf_Questions questions;
            std::vector<std::string> asked;
            questions.Encoding = [&](const Code_Page_Sample& s) {
                asked.push_back(s.Path);
                return answer;
            };
            std::string message = "before", warnings;
            const bool ok =
                Import_Census_Small_Areas({&map, &settings, &Program_Style_Presets}, f,
                                          {"h22ka13101.shp", "h22ka13102.shp"}, nullptr, message, warnings, &questions);
            EXPECT_EQ(asked, std::vector<std::string>{table});
            if (!answer) {
                EXPECT_FALSE(ok);
                EXPECT_TRUE(questions.Stopped);
                EXPECT_EQ(message, "");
                EXPECT_EQ(Census_Bytes(map), before);
                continue;
            }
            ASSERT_TRUE(ok) << message;
            EXPECT_TRUE(source.Read_So(map));
        }
}

TEST(CensusRun, TheLineKindsTakeThePresetsPassed) {
    QTemporaryDir dir;
    const std::string f = dir.path().toStdString();
    ASSERT_TRUE(census_fixture::Write_Set(f));
    Program_Settings settings;
    Map_Data map = Random_Map(7);
    const Style_Presets stamped = Stamped_Style_Presets();
    std::string message, warnings;
    ASSERT_TRUE(
        Import_Census_Small_Areas({&map, &settings, &stamped}, f, {"h22ka13101.shp"}, nullptr, message, warnings))
        << message;
    ASSERT_EQ(map.Current_Map_Info.LineKind_Num, 2);
    EXPECT_EQ(map.LineKind_Data[0].Pattern[0].Edge.Miter_Limit, Stamp_Default_Line);
    EXPECT_EQ(map.LineKind_Data[1].Pattern[0].Edge.Miter_Limit, Stamp_First_Preset + 6);
}

// A stop asked through the progress at any of its questions (before each
// file, at each record and row, between the steps): not done, no failure
// to tell, the edited map as it was and the progress hidden.
TEST(CensusRun, AStopFromTheProgressPutsTheMapBack) {
    QTemporaryDir dir;
    const std::string f = dir.path().toStdString();
    ASSERT_TRUE(census_fixture::Write_Set(f));
    Program_Settings settings;
    const std::vector<std::string> chosen = {"h22ka13101.shp", "h22ka13102.shp"};
    const auto run = [&](Map_Data& map, Scripted_Stop& stop, Dbf_Questions& q, std::string& message) {
        std::string warnings;
        return Import_Census_Small_Areas({&map, &settings, &Program_Style_Presets}, f, chosen, &stop, message, warnings,
                                         &q);
    };
    Scripted_Stop count;
    {
        Map_Data map = Random_Map(3);
        Dbf_Questions q;
        std::string message;
        ASSERT_TRUE(run(map, count, q, message)) << message;
        EXPECT_FALSE(q.Stopped);
    }
    // Each of the 5 shapes and 5 rows, each file and table line at least.
    ASSERT_GE(count.Asked, 5 + 5 + 2 + 2 + 5);
    for (int n = 1; n <= count.Asked; ++n) {
        SCOPED_TRACE(n);
        Map_Data map = Random_Map(3);
        const std::string before = Census_Bytes(map);
        Scripted_Stop stop;
        stop.Stop_At = n;
        Dbf_Questions q;
        std::string message = "before";
        EXPECT_FALSE(run(map, stop, q, message));
        EXPECT_TRUE(q.Stopped);
        EXPECT_EQ(message, "");
        EXPECT_EQ(Census_Bytes(map), before);
        EXPECT_FALSE(stop.Visible);
    }
}
