// Fundamental geospatial data: the file-name check, the element readers of
// the twelve kinds and the import run, on FG-GML files written here.  GDAL's
// GML driver (ogrinfo) reads the point and line files as an outside
// reader, xmllint counts the area files' features and rings (also with the
// FG-GML namespace bound to a prefix), and PROJ's cs2cs gives the projected
// coordinates.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "common/numbers.h"
#include "common/program_settings.h"
#include "importers/fgd.h"
#include "importers/tests/fgd_fixture.h"
#include "importers/tests/importer_fixtures.h"
#include "mapdata/map_build.h"
#include "mapdata/tests/map_fixtures.h"
#include "mapops/import_session.h"
#include "styles/style_presets.h"
#include "tests/support/xml_layouts.h"

using namespace fgd_test;

namespace {

// Checks the reading of geospatial files in two stages. The reader tests write files with
// Fgd_Write, which returns the Kiban_File_Info that the reader needs, and read them into one map
// whose X is still longitude and Y latitude in degrees; since files are appended in list order,
// the expected indexes of lines, kinds and objects depend on that order. The Fgd_Run tests go
// through Import_Kiban_Files instead, which also drops unused kinds, projects the data and merges
// into the given map. Run keeps the map between calls, so a fresh import needs it emptied first.
Kiban_File_Info Fgd_Write(const Temp_Folder& dir, const std::string& kind, const std::string& mesh,
                          const std::string& text) {
    const std::string path = dir / File_Name(kind, mesh);
    Write_File(path, text);
    Kiban_File_Info info;
    std::string warning;
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot
    // stand in a function that returns one; a refused name is reported here and the test goes on.
    EXPECT_TRUE(Check_Kiban_File_Name(path, info, warning)) << warning;
    return info;
}

// The files read one after another into an empty map, as the run reads them.
Map_Data Fgd_Read_All(const std::vector<Kiban_File_Info>& files) {
    Map_Data map = Empty_Map();
    for (const Kiban_File_Info& f : files) {
        int64_t skipped = 0;
        std::string message;
        EXPECT_TRUE(Read_Kiban_File(map, f, Program_Style_Presets, skipped, message)) << message;
    }
    return map;
}

const Map_Object& Fgd_Object(const Map_Data& m, int i) { return m.Object_Data[std::size_t(i)]; }
// A map object's Kind is an index into ObjectKind_Data, so the tests compare the name and not a
// number that shifts with the order of the files.
std::string Fgd_Group_of(const Map_Data& m, int object) { return m.ObjectKind_Data[std::size_t(Fgd_Object(m, object).Kind)].Name; }
std::string Fgd_Kind_of_Line(const Map_Data& m, int line) {
    return m.LineKind_Data[std::size_t(m.Line_Data[std::size_t(line)].Kind[0].Kind)].Name;
}

// ogrinfo's features of a GML file: per feature its fields and the numbers
// of its geometry in the order written.
struct Fgd_Ogr_Feature {
    std::map<std::string, std::string> Fields;
    std::vector<double> Numbers;
};
// Runs ogrinfo and picks the features out of its text report line by line. Errors go to /dev/null,
// so a missing tool gives an empty list; callers assert the size before they index into the
// result.
std::vector<Fgd_Ogr_Feature> Fgd_Ogr_Features(const std::string& path) {
    std::istringstream out(Run_Command("ogrinfo -ro -al -q '" + path + "' 2>/dev/null"));
    std::vector<Fgd_Ogr_Feature> features;
    std::string line;
    while (std::getline(out, line)) {
        if (line.rfind("OGRFeature(", 0) == 0) {
            features.emplace_back();
            continue;
        }
        if (features.empty()) continue;
        const std::size_t eq = line.find(" = ");
        const std::size_t paren = line.find(") ");
        // A field line reads like "  type (String) = value": two blanks, the name, the type in
        // brackets, then the value. The bracket must come before the first equals sign, which
        // keeps lines that merely hold one of the two out of the fields.
        if (eq != std::string::npos && paren != std::string::npos && paren < eq && line.rfind("  ", 0) == 0) {
            const std::string name = line.substr(2, line.find(' ', 2) - 2);
            features.back().Fields[name] = line.substr(eq + 3);
        } else if (line.find("POINT") != std::string::npos || line.find("LINESTRING") != std::string::npos) {
            std::string nums = line.substr(line.find('('));
            // With brackets and commas turned to blanks, "(35.5 139.25,35.6 139.3)" reads as four
            // plain numbers, and the loop below stops at the end of the line.
            for (char& c : nums)
                if (c == '(' || c == ')' || c == ',') c = ' ';
            std::istringstream in(nums);
            double v;
            while (in >> v) features.back().Numbers.push_back(v);
        }
    }
    return features;
}

}  // namespace

TEST(FgdFileNames, SixPartsFgGmlAMeshNumberAndAKnownKind) {
    struct Case {
        const char* Name;
        const char* Warning;  // "" accepted
        // Digits at the end of the kind are cut off: WL25000 gives WL, and RdCL25000 is refused
        // under the name RdCL. The spelling is kept as written, so admarea stays in small letters
        // although it is matched without regard to case.
        const char* Kind;
        int32_t Mesh;
    } cases[] = {
        {"FG-GML-533945-ADMAREA-20160101-0001.xml", "", "ADMAREA", 533945},
        {"fg-gml-533945-admarea-20160101-0001.xml", "", "admarea", 533945},
        {"FG-GML-533945-RdEdg-20160101-0001.xml", "", "RdEdg", 533945},
        {"FG-GML-5339-WL25000-20160101-0001.xml", "", "WL", 5339},
        {"FG-GML-533945-ADMAREA.xml", "基盤地図情報のファイルではありません。", "", 0},
        {"XX-GML-1-ADMAREA-2-3.xml", "基盤地図情報のGMLファイルではありません。", "", 0},
        {"FG-XML-1-ADMAREA-2-3.xml", "基盤地図情報のGMLファイルではありません。", "", 0},
        {"FG-GML-533945-RDCL-20160101-0001.xml", "RDCLは読み込めません。", "", 0},
        {"FG-GML-533945-RdCL25000-20160101-0001.xml", "RdCLは読み込めません。", "", 0},
        // A mesh part that is no whole number cannot name the per-file objects.
        {"FG-GML-53a945-WL-20160101-0001.xml",
         "FG-GML-53a945-WL-20160101-0001.xmlのメッシュ番号「53a945」が数字ではありません。", "", 0},
        {"FG-GML--WL-20160101-0001.xml", "FG-GML--WL-20160101-0001.xmlのメッシュ番号「」が数字ではありません。", "", 0},
    };
    for (const Case& c : cases) {
        Kiban_File_Info info;
        std::string warning;
        // No file is written in this test, so the rows are accepted or refused on the name alone.
        const bool ok = Check_Kiban_File_Name(std::string("/data/") + c.Name, info, warning);
        EXPECT_EQ(ok, *c.Warning == 0) << c.Name;
        EXPECT_EQ(warning, c.Warning) << c.Name;
        if (!ok) continue;
        EXPECT_EQ(info.Kind, c.Kind) << c.Name;
        EXPECT_EQ(info.Mesh, c.Mesh) << c.Name;
        EXPECT_EQ(info.File_Name, c.Name);
        EXPECT_EQ(info.Path, std::string("/data/") + c.Name);
    }
}

TEST(FgdReaders, PointKindsNameTheirObjectsAndFillTheirItems) {
    Temp_Folder dir;
    const auto gcp = Fgd_Write(dir, "GCP", "533945",
                               Document(Point_Feature("GCP", "G1", "35.5 139.25",
                                                      {{"type", "三角点"}, {"orgName", "国土地理院"}, {"gcpClass", "一等"},
                                                       {"gcpCode", "TR15339"}, {"name", "山田"}, {"alti", "12.5"}})));
    const auto comm = Fgd_Write(dir, "CommPt", "533945",
                                Document(Join({Point_Feature("CommPt", "C1", "35.6 139.7",
                                                             {{"name", "本町一丁目"}, {"admCode", "13101"}}),
                                               // no position: left out
                                               {"<CommPt gml:id=\"C2\">", "<name>x</name>", "</CommPt>"}})));
    // Extra blanks before, between and after the two numbers must not shift latitude into
    // longitude.
    const auto elev = Fgd_Write(dir, "ElevPt", "533945",
                                Document(Point_Feature("ElevPt", "E1", "  35.5   139.25  ", {{"alti", "3.2"}})));
    const auto block = Fgd_Write(dir, "SBAPt", "533945", Document(Point_Feature("SBAPt", "S1", "35.1 139.1", {})));
    Map_Data m = Empty_Map();
    int64_t skipped = 0;
    std::string message;
    for (const auto& f : {gcp, comm, elev, block})
        ASSERT_TRUE(Read_Kiban_File(m, f, Program_Style_Presets, skipped, message)) << message;
    // This is C2, counted in the second file. The two files read after it leave the 1 in place, so
    // the reader adds to the counter and the caller has to set it to zero.
    EXPECT_EQ(skipped, 1);
    ASSERT_EQ(m.Current_Map_Info.Object_Num, 4);
    struct Expect {
        const char* Group;
        // GCP joins type and name with a colon, CommPt appends the municipality code to the name,
        // and a feature without a name falls back on its fgoid.
        const char* Name;
        // Item values joined by tabs in the order of the group's items, not of the file: the
        // organisation comes before the type although the file has them the other way round, and
        // the position is repeated as items six and seven, before the altitude.
        const char* Values;
        float X, Y;
    } expect[] = {
        {"基準点", "三角点:山田", "国土地理院\t三角点\t一等\tTR15339\t山田\t35.5\t139.25\t12.5", 139.25f, 35.5f},
        {"大字・町・丁目", "本町一丁目13101", "13101", 139.7f, 35.6f},
        {"標高点", "fgoid:E1", "3.2", 139.25f, 35.5f},
        {"街区", "fgoid:S1", "", 139.1f, 35.1f},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Fgd_Group_of(m, i), expect[i].Group) << i;
        EXPECT_EQ(Fgd_Object(m, i).Shape, Shape_Point);
        EXPECT_EQ(Fgd_Object(m, i).Names[0].Name1, expect[i].Name) << i;
        EXPECT_EQ(Fgd_Object(m, i).DefAttr_Data, expect[i].Values) << i;
        EXPECT_FLOAT_EQ(Fgd_Object(m, i).Center[0].X, expect[i].X) << i;
        EXPECT_FLOAT_EQ(Fgd_Object(m, i).Center[0].Y, expect[i].Y) << i;
    }
    const Object_Kind& g = m.ObjectKind_Data[0];
    ASSERT_EQ(g.DefAttr_Num, 8);
    EXPECT_EQ(g.DefAttr[2].Title, "等級種別");
    EXPECT_EQ(g.DefAttr[2].Unit, "CAT");
    EXPECT_EQ(g.DefAttr[5].Unit, "度");
    EXPECT_EQ(m.ObjectKind_Data[1].DefAttr[0].Title, "市区町村コード");
    EXPECT_EQ(m.ObjectKind_Data[3].DefAttr_Num, 0);
}

TEST(FgdReaders, LineKindsFollowTheTypeTablesAndPerFileObjectsTheMesh) {
    Temp_Folder dir;
    // R4 has a type but no line, so it makes neither a line nor an object, and R5 of the second
    // file takes object 3.
    const auto road = Fgd_Write(
        dir, "RdEdg", "533945",
        Document(Join({Line_Feature("RdEdg", "R1", {"35.5 139.25", "35.6 139.3"}, {{"type", "軽車道"}, {"name", "中央通り"}}),
                       // the name does not carry over: named by its own fid
                       Line_Feature("RdEdg", "R2", {" 35.6 139.3 ", "35.7 139.4"}, {{"type", "不明"}}),
                       // a type no table holds: 不明
                       Line_Feature("RdEdg", "R3", {"35.7 139.4", "35.8 139.5"}, {{"type", "高速道路"}}),
                       {"<RdEdg gml:id=\"R4\">", "<type>徒歩道</type>", "</RdEdg>"}})));
    const auto road2 = Fgd_Write(dir, "RdEdg", "533946",
                                 Document(Line_Feature("RdEdg", "R5", {"35.1 139.1", "35.2 139.2"}, {{"type", "真幅道路"}})));
    // Two features in one file: WL makes two lines but a single object holding both, where RdEdg
    // makes an object of each feature.
    const auto wl1 = Fgd_Write(dir, "WL", "533945",
                               Document(Join({Line_Feature("WL", "W1", {"35.5 139.25", "35.6 139.3"}, {{"type", "一条河川"}}),
                                              Line_Feature("WL", "W2", {"35.6 139.3", "35.7 139.3"}, {{"type", "不明"}})})));
    const auto wl2 = Fgd_Write(dir, "WL", "533946",
                               Document(Line_Feature("WL", "W3", {"35.1 139.1", "35.2 139.2"}, {{"type", "せき"}})));
    const auto rail = Fgd_Write(dir, "RailCL", "533945",
                                Document(Line_Feature("RailCL", "L1", {"35.5 139.25", "35.6 139.3"},
                                                      {{"type", "トンネル内の鉄道"}})));
    const auto comm = Fgd_Write(dir, "CommBdry", "533945",
                                Document(Line_Feature("CommBdry", "B1", {"35.5 139.25", "35.6 139.3"},
                                                      {{"type", "大字・町・丁目界"}})));
    const auto block = Fgd_Write(dir, "SBBdry", "533945",
                                 Document(Line_Feature("SBBdry", "K1", {"35.5 139.25", "35.6 139.3"}, {})));
    const Map_Data m = Fgd_Read_All({road, road2, wl1, wl2, rail, comm, block});
    // Lines: R1 R2 R3 R5, W1 W2, W3, L1, B1, K1.
    ASSERT_EQ(m.Current_Map_Info.Line_Num, 10);
    const char* kinds[] = {"軽車道", "不明", "不明", "真幅道路", "一条河川", "不明", "せき", "トンネル内の鉄道",
                           "大字・町・丁目界", "街区境界線"};
    for (int l = 0; l < 10; ++l) EXPECT_EQ(Fgd_Kind_of_Line(m, l), kinds[l]) << l;
    // One set of eight road kinds for both road files; RdEdg kinds 0-7, WL 8-20.
    EXPECT_EQ(m.Line_Data[1].Kind[0].Kind, 7);
    EXPECT_EQ(m.Current_Map_Info.LineKind_Num, 8 + 13 + 8 + 8 + 1);
    const Point_Data first = m.Line_Data[1].Points[0];
    EXPECT_FLOAT_EQ(first.X, 139.3f);
    EXPECT_FLOAT_EQ(first.Y, 35.6f);

    // Objects: R1 R2 R3 R5 per feature in one group 道路, then one per file.
    struct Expect {
        const char* Group;
        const char* Name;
        // Number of lines the object refers to. Only 水涯線533945 has two, from W1 and W2; the file's
        // mesh number in the name keeps the two water line objects apart.
        int Lines;
    } expect[] = {{"道路", "中央通り", 1},      {"道路", "fgoid:R2", 1},     {"道路", "fgoid:R3", 1},
                  {"道路", "fgoid:R5", 1},      {"水涯線", "水涯線533945", 2}, {"水涯線", "水涯線533946", 1},
                  {"鉄道", "鉄道533945", 1},    {"町字界線", "町字界線533945", 1}, {"街区境界線", "街区境界線533945", 1}};
    ASSERT_EQ(m.Current_Map_Info.Object_Num, 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Fgd_Group_of(m, i), expect[i].Group) << i;
        EXPECT_EQ(Fgd_Object(m, i).Names[0].Name1, expect[i].Name) << i;
        EXPECT_EQ(Fgd_Object(m, i).Element_Num, expect[i].Lines) << i;
        EXPECT_EQ(Fgd_Object(m, i).Shape, Shape_Line);
    }
    EXPECT_EQ(Fgd_Object(m, 0).Kind, Fgd_Object(m, 3).Kind);
    EXPECT_EQ(Fgd_Object(m, 4).Kind, Fgd_Object(m, 5).Kind);
    // The tunnel line has the subway pattern.
    const int32_t tunnel = m.Line_Data[7].Kind[0].Kind;
    auto same = [](const Line_Pattern& a, const Line_Pattern& b) {
        return a.Main.Style == b.Main.Style && a.Main.Width == b.Main.Width && a.Cross.On == b.Cross.On &&
               a.Parallel.On == b.Parallel.On && a.Parallel.Distance == b.Parallel.Distance;
    };
    const Line_Pattern& subway = Program_Style_Presets.LinePattern_Preset[15];
    EXPECT_TRUE(same(m.LineKind_Data[std::size_t(tunnel)].Pattern[0], subway));
    // Guards the line above: if the default pattern equalled the subway one in these settings, the
    // check would also pass for a tunnel left at the default.
    EXPECT_FALSE(same(Program_Style_Presets.Default_Line_Pattern, subway));
    // What each group may use.
    auto allowed = [&](const char* group) {
        std::vector<std::string> names;
        const Object_Kind& g = m.ObjectKind_Data[std::size_t(Get_ObjGroup_Index(m, group))];
        for (std::size_t k = 0; k < g.Use_LineKind.size(); ++k)
            if (g.Use_LineKind[k]) names.push_back(m.LineKind_Data[k].Name);
        return names;
    };
    // The counts match each kind's own table (8, 13 and 8), although the map holds 38 line kinds
    // by now.
    EXPECT_EQ(allowed("道路").size(), 8u);
    EXPECT_EQ(allowed("水涯線").size(), 13u);
    EXPECT_EQ(allowed("鉄道").size(), 8u);
    EXPECT_EQ(allowed("町字界線"), std::vector<std::string>{"都道府県界"});
    EXPECT_EQ(allowed("街区境界線"), std::vector<std::string>{"街区境界線"});
}

// Every word of a posList is a number as the lenient reading takes it, the
// plain decimals on their one-pass path and everything else on the general
// one; a last latitude without its longitude has X 0.  A line is its
// feature's last posList (an empty last one drops the feature), and the
// lines and rings of a file keep their own vertices.
TEST(FgdReaders, PosListWordsAndWhichPosListALineIs) {
    // Fifteen words, so the last latitude has no partner. Among them are signs, exponents, a
    // missing digit before or after the point, trailing letters and a word that is no number at
    // all, all within one list.
    const std::vector<std::string> words = {"+35.5", "1.3925e2", "35.6abc", "139.3", "3.57E1", "-139.4",  "35.8", ".5",
                                            "1.e1",  "35.25",    "139.",    "x",     "35.9",   "139.125", "35.0"};
    std::string text;
    // The separator changes with the length of the text so far between a tab and a run of blank,
    // CR and LF, so both sorts occur within one list.
    for (const std::string& w : words) text += w + (text.size() % 3 == 0 ? "\t" : " \r\n ");
    Temp_Folder dir;
    const auto road =
        Fgd_Write(dir, "RdEdg", "533945",
                  Document(Join({Line_Feature("RdEdg", "R1", {text}, {{"type", "不明"}}),
                                 // two posLists: the second is the line
                                 Line_Feature("RdEdg", "R2", {"35.1 139.1"}, {{"type", "不明"}}),
                                 {"<RdEdg gml:id=\"R3\">", "<gml:posList>1 2 3 4</gml:posList>",
                                  "<gml:posList>5 6</gml:posList>", "</RdEdg>"},
                                 // a full posList and then an empty one: no line
                                 {"<RdEdg gml:id=\"R4\">", "<gml:posList>1 2 3 4</gml:posList>",
                                  "<gml:posList> </gml:posList>", "</RdEdg>"},
                                 Line_Feature("RdEdg", "R5", {"35.3 139.3", "35.4 139.4"}, {{"type", "不明"}})})));
    // Four rings are given: a square, a single point, an empty one and a smaller square. The empty
    // one makes no line, so the building has three elements.
    const auto bld =
        Fgd_Write(dir, "BldA", "533945",
                  Document(Area_Feature("BldA", "B1",
                                        {Square(35.5, 139.6, 0.001), {"35.5 139.6"}, {}, Square(35.5, 139.6, 0.0005)},
                                        {{"type", "普通建物"}})));
    const Map_Data m = Fgd_Read_All({road, bld});
    std::vector<std::vector<Point_Data>> expect(1);
    // The expected values come from Lenient_Number_Value, so a word read on the quick path must
    // give the same float. The eighth point is 35.0 alone: w is 14, w + 1 is past the end, and X
    // is 0.
    for (std::size_t w = 0; w < words.size(); w += 2)
        expect[0].push_back(Point_Data{w + 1 < words.size() ? float(Lenient_Number_Value(words[w + 1])) : 0.0f,
                                       float(Lenient_Number_Value(words[w]))});
    expect.push_back({{139.1f, 35.1f}});
    expect.push_back({{6, 5}});
    expect.push_back({{139.3f, 35.3f}, {139.4f, 35.4f}});
    auto ring = [](const std::vector<std::string>& coords) {
        std::vector<Point_Data> points;
        for (const std::string& c : coords) {
            const std::size_t blank = c.find(' ');
            points.push_back({float(std::stod(c.substr(blank + 1))), float(std::stod(c.substr(0, blank)))});
        }
        return points;
    };
    expect.push_back(ring(Square(35.5, 139.6, 0.001)));
    expect.push_back(ring({"35.5 139.6"}));
    expect.push_back(ring(Square(35.5, 139.6, 0.0005)));
    ASSERT_EQ(m.Current_Map_Info.Line_Num, int32_t(expect.size()));
    for (std::size_t l = 0; l < expect.size(); ++l) {
        const Map_Line& line = m.Line_Data[l];
        ASSERT_EQ(line.Point_Num, int32_t(expect[l].size())) << l;
        for (std::size_t v = 0; v < expect[l].size(); ++v) {
            // Exact comparison: both sides round a double to float, so a reader that is off by the
            // last bit fails.
            EXPECT_EQ(line.Points[v].X, expect[l][v].X) << l << " " << v;
            EXPECT_EQ(line.Points[v].Y, expect[l][v].Y) << l << " " << v;
        }
    }
    // R1 R2 R3 R5 and the building.
    EXPECT_EQ(m.Current_Map_Info.Object_Num, 5);
    EXPECT_EQ(Fgd_Object(m, 4).Element_Num, 3);
}

TEST(FgdReaders, AreaKindsMakeAPolygonOfEveryRing) {
    Temp_Folder dir;
    // A1's second ring is a hole; A2 has no ring at all and still becomes an object, with no
    // elements. AdmArea objects take the admCode as their name, even where a name is given, as for
    // A1.
    const auto adm = Fgd_Write(
        dir, "AdmArea", "533945",
        Document(Join({Area_Feature("AdmArea", "A1", {Square(35.7, 139.75, 0.01), Square(35.7, 139.75, 0.002)},
                                    {{"type", "町村・指定都市の区"}, {"name", "千代田区"}, {"admCode", "13101"}}),
                       Area_Feature("AdmArea", "A2", {}, {{"type", "大字・町・丁目"}, {"admCode", "13102"}})})));
    const auto comm = Fgd_Write(dir, "CommPt", "533945",
                                Document(Point_Feature("CommPt", "C1", "35.6 139.7", {{"name", "本町"}, {"admCode", "13101"}})));
    // A water name of "0" counts as no name and gives fgoid:W1, while a building named "0" keeps
    // it.
    const auto water = Fgd_Write(
        dir, "WA", "533945",
        Document(Join({Area_Feature("WA", "W1", {Square(35.5, 139.5, 0.01)}, {{"type", "湖池"}, {"name", "0"}}),
                       Area_Feature("WA", "W2", {Square(35.6, 139.5, 0.01)}, {{"type", "海"}, {"name", "東京湾"}})})));
    const auto bld = Fgd_Write(
        dir, "BldA", "533945",
        Document(Join({Area_Feature("BldA", "B1", {Square(35.5, 139.6, 0.001)}, {{"type", "堅ろう建物"}, {"name", "0"}}),
                       Area_Feature("BldA", "B2", {Square(35.5, 139.7, 0.001)}, {{"type", "普通建物"}})})));
    // The CommPt point group and the first AdmArea polygon group share a name
    // and stay apart whichever file comes first.
    const Map_Data m = Fgd_Read_All({comm, adm, water, bld});
    struct Expect {
        const char* Group;
        // Checked besides the group name, since 大字・町・丁目 is the name of a point group and of a
        // polygon group here.
        int16_t Shape;
        const char* Name;
        int Lines;
        const char* Kind;
    } expect[] = {{"大字・町・丁目", Shape_Point, "本町13101", 0, ""},
                  {"町村・指定都市の区", Shape_Polygon, "13101", 2, "行政界"},
                  {"大字・町・丁目", Shape_Polygon, "13102", 0, ""},
                  {"水域", Shape_Polygon, "fgoid:W1", 1, "湖池"},
                  {"水域", Shape_Polygon, "東京湾", 1, "海"},
                  {"堅ろう建物", Shape_Polygon, "0", 1, "建物"},
                  {"普通建物", Shape_Polygon, "fgoid:B2", 1, "建物"}};
    ASSERT_EQ(m.Current_Map_Info.Object_Num, 7);
    for (int i = 0; i < 7; ++i) {
        const Map_Object& o = Fgd_Object(m, i);
        EXPECT_EQ(Fgd_Group_of(m, i), expect[i].Group) << i;
        EXPECT_EQ(m.ObjectKind_Data[std::size_t(o.Kind)].Shape, expect[i].Shape) << i;
        EXPECT_EQ(o.Names[0].Name1, expect[i].Name) << i;
        ASSERT_EQ(o.Element_Num, expect[i].Lines) << i;
        for (int e = 0; e < o.Element_Num; ++e) EXPECT_EQ(Fgd_Kind_of_Line(m, o.Element[std::size_t(e)].Number), expect[i].Kind);
    }
    EXPECT_NE(Fgd_Object(m, 0).Kind, Fgd_Object(m, 2).Kind);
    EXPECT_EQ(m.ObjectKind_Data[std::size_t(Fgd_Object(m, 0).Kind)].DefAttr_Num, 1);
    // The hole: a closed ring of five points inside the outer one.
    const Map_Line& hole = m.Line_Data[std::size_t(Fgd_Object(m, 1).Element[1].Number)];
    ASSERT_EQ(hole.Point_Num, 5);
    // The file repeats the first position at the end, and both copies must round to the same float
    // for the ring to be closed.
    EXPECT_EQ(hole.Points[0].X, hole.Points[4].X);
    EXPECT_EQ(hole.Points[0].Y, hole.Points[4].Y);
}

TEST(FgdOracles, GdalReadsThePointAndLineFilesAsWeDo) {
    Temp_Folder dir;
    const auto road = Fgd_Write(
        dir, "RdEdg", "533945",
        Document(Join({Line_Feature("RdEdg", "R1", {"35.5 139.25", "35.55 139.3", "35.6 139.35"},
                                    {{"type", "真幅道路"}, {"name", "中央通り"}}),
                       Line_Feature("RdEdg", "R2", {"35.61 139.36", "35.7 139.4"}, {{"type", "徒歩道"}})})));
    const auto elev = Fgd_Write(dir, "ElevPt", "533945",
                                Document(Join({Point_Feature("ElevPt", "E1", "35.5 139.25", {{"alti", "3.2"}}),
                                               Point_Feature("ElevPt", "E2", "35.625 139.125", {{"alti", "41.0"}})})));
    const Map_Data m = Fgd_Read_All({road, elev});
    const auto roads = Fgd_Ogr_Features(road.Path);
    ASSERT_EQ(roads.size(), 2u) << "ogrinfo (gdal-bin) read no feature";
    for (std::size_t i = 0; i < 2; ++i) {
        const Map_Object& o = m.Object_Data[i];
        const Fgd_Ogr_Feature& g = roads[i];
        const auto name = g.Fields.find("name");  // GDAL leaves out a field the feature lacks
        EXPECT_EQ(o.Names[0].Name1, name == g.Fields.end() ? g.Fields.at("fid") : name->second);
        EXPECT_EQ(Fgd_Kind_of_Line(m, o.Element[0].Number), g.Fields.at("type"));
        const Map_Line& l = m.Line_Data[std::size_t(o.Element[0].Number)];
        ASSERT_EQ(std::size_t(l.Point_Num) * 2, g.Numbers.size());
        for (int k = 0; k < l.Point_Num; ++k) {  // written order: latitude first
            EXPECT_FLOAT_EQ(l.Points[std::size_t(k)].Y, float(g.Numbers[std::size_t(2 * k)]));
            EXPECT_FLOAT_EQ(l.Points[std::size_t(k)].X, float(g.Numbers[std::size_t(2 * k + 1)]));
        }
    }
    const auto points = Fgd_Ogr_Features(elev.Path);
    ASSERT_EQ(points.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // The road objects take indexes 0 and 1, so the elevation points start at 2.
        const Map_Object& o = m.Object_Data[2 + i];
        EXPECT_EQ(o.Names[0].Name1, points[i].Fields.at("fid"));
        // Compared as numbers, since the same altitude may be written as 41.0 on one side and 41
        // on the other.
        EXPECT_DOUBLE_EQ(std::stod(o.DefAttr_Data), std::stod(points[i].Fields.at("alti")));
        ASSERT_EQ(points[i].Numbers.size(), 2u);
        EXPECT_FLOAT_EQ(o.Center[0].Y, float(points[i].Numbers[0]));
        EXPECT_FLOAT_EQ(o.Center[0].X, float(points[i].Numbers[1]));
    }
}

TEST(FgdOracles, XmllintCountsTheAreaFeaturesAndRingsAlsoUnderAPrefix) {
    Temp_Folder dir;
    std::vector<std::string> body;
    int rings = 0;
    for (int i = 0; i < 30; ++i) {
        std::vector<std::vector<std::string>> r{Square(35 + i * 0.01, 139, 0.004)};
        // Each third building, i = 0, 3 and so on up to 27, gets a hole: 30 outer rings and 10
        // inner ones make 40 lines.
        if (i % 3 == 0) r.push_back(Square(35 + i * 0.01, 139, 0.001));
        rings += int(r.size());
        const auto f = Area_Feature("BldA", "B" + std::to_string(i), r, {{"type", i % 2 ? "普通建物" : "堅ろう建物"}});
        body.insert(body.end(), f.begin(), f.end());
    }
    const auto bld = Fgd_Write(dir, "BldA", "533945", Document(body));
    const Map_Data m = Fgd_Read_All({bld});
    // local-name() is needed because an unprefixed name in XPath 1.0 matches only elements in no
    // namespace. The fixed 30 makes sure that the comparisons after it do not pass as 0 against 0.
    EXPECT_EQ(Xml_Count(bld.Path, "//*[local-name()=\"BldA\"]"), 30);
    EXPECT_EQ(m.Current_Map_Info.Object_Num, Xml_Count(bld.Path, "//*[local-name()=\"BldA\"]"));
    EXPECT_EQ(m.Current_Map_Info.Line_Num, Xml_Count(bld.Path, "//*[local-name()=\"posList\"]"));
    EXPECT_EQ(m.Current_Map_Info.Line_Num, rings);
    int hard = 0;
    for (int i = 0; i < 30; ++i) hard += Fgd_Group_of(m, i) == "堅ろう建物";
    EXPECT_EQ(hard, Xml_Count(bld.Path, "//*[local-name()=\"type\" and text()=\"堅ろう建物\"]"));

    // The FG-GML namespace bound to a prefix, the root's name too: xmllint
    // finds the same features in that namespace, and so do we.
    xml_layouts::Write_Bytes(bld.Path, xml_layouts::Prefixed_Root(xml_layouts::Read_Bytes(bld.Path)));
    const std::string fgd = "namespace-uri()=\"http://fgd.gsi.go.jp/spec/2008/FGD_GMLSchema\"";
    // Proves that the root really carries the prefix dflt_3; otherwise the second half would just
    // repeat the first.
    ASSERT_EQ(Xml_Count(bld.Path, "/*[" + fgd + " and local-name()=\"Dataset\" and name()=\"dflt_3:Dataset\"]"), 1);
    EXPECT_EQ(Xml_Count(bld.Path, "//*[" + fgd + " and local-name()=\"BldA\"]"), 30);
    const Map_Data prefixed = Fgd_Read_All({bld});
    EXPECT_EQ(prefixed.Current_Map_Info.Object_Num, 30);
    EXPECT_EQ(prefixed.Current_Map_Info.Line_Num, rings);
    hard = 0;
    for (int i = 0; i < 30; ++i) hard += Fgd_Group_of(prefixed, i) == "堅ろう建物";
    EXPECT_EQ(hard, Xml_Count(bld.Path, "//*[" + fgd + " and local-name()=\"type\" and text()=\"堅ろう建物\"]"));
}

TEST(FgdEncodings, ShiftJisUtf8AndOtherDeclarations) {
    Temp_Folder dir;
    const std::string sjis_path = dir / File_Name("CommPt", "1");
    // Declaration and bytes both say Shift_JIS; the map must hold the text as UTF-8, which is what
    // the literals below are compared with.
    Write_Sjis_File(sjis_path, Document(Point_Feature("CommPt", "C1", "35.6 139.7", {{"name", "本町"}, {"admCode", "1"}}),
                                        "Shift_JIS"));
    Kiban_File_Info info;
    std::string warning, message;
    ASSERT_TRUE(Check_Kiban_File_Name(sjis_path, info, warning));
    Map_Data m = Empty_Map();
    int64_t skipped = 0;
    ASSERT_TRUE(Read_Kiban_File(m, info, Program_Style_Presets, skipped, message)) << message;
    EXPECT_EQ(m.Object_Data[0].Names[0].Name1, "本町1");
    EXPECT_EQ(m.ObjectKind_Data[0].Name, "大字・町・丁目");

    // Messages start with the path and carry the line of the bad character where there is one. The
    // bytes 82 A0 are a valid pair in Shift_JIS, but 82 cannot start a character in UTF-8; a lone
    // 82 before "<" lacks a valid second byte in Shift_JIS.
    struct Case {
        std::string Text;
        const char* Message;
    } cases[] = {
        {Document(Point_Feature("CommPt", "C1", "35 139", {}), "EUC-JP"),
         "の文字コード「EUC-JP」は読み込めません（UTF-8かShift_JISのファイルが必要です）。"},
        {Document({"<CommPt gml:id=\"C1\">", "<name>\x82\xa0</name>", "</CommPt>"}),
         "の5行目: UTF-8の文字として読めません。文字コードを確かめてください。"},
        {Document({"<CommPt gml:id=\"C1\">", "<name>\x82</name>", "</CommPt>"}, "Shift_JIS"), "の5行目: Shift_JISの文字として読めません。"},
    };
    for (const Case& c : cases) {
        Write_File(sjis_path, c.Text);
        Map_Data before = Empty_Map();
        EXPECT_FALSE(Read_Kiban_File(before, info, Program_Style_Presets, skipped, message));
        EXPECT_EQ(message, sjis_path + c.Message);
    }
}

namespace {

// State of an import run: the settings and map that the importer works on, the request, and what
// it reports. gtest builds a new object for each test, so nothing carries over between tests, only
// between Run calls in one test.
struct Fgd_Run : ::testing::Test {
    Temp_Folder dir;
    Program_Settings settings;
    Map_Data map = Empty_Map();
    std::string message;
    std::vector<std::string> warnings;
    Kiban_Import_Request request;

    bool Run() {
        // Clears the last run's report, so a message checked afterwards was set by this run; the
        // map is left alone, which makes a second Run a merge.
        message.clear();
        warnings.clear();
        return Import_Kiban_Files({&map, &settings, &Program_Style_Presets}, request, nullptr, message, warnings);
    }
    void Standard_Files() {
        request.Files = {
            Fgd_Write(dir, "AdmArea", "533945",
                      Document(Area_Feature("AdmArea", "A1", {Square(35.69, 139.75, 0.02)},
                                            {{"type", "郡市・東京都の区"}, {"admCode", "13101"}}))),
            Fgd_Write(dir, "RdEdg", "533945",
                      Document(Line_Feature("RdEdg", "R1", {"35.68 139.74", "35.68 139.74", "35.70 139.76"},
                                            {{"type", "真幅道路"}, {"name", "内堀通り"}}))),
            Fgd_Write(dir, "ElevPt", "533945", Document(Point_Feature("ElevPt", "E1", "35.685 139.752", {{"alti", "20.1"}}))),
        };
    }
};

}  // namespace

TEST_F(Fgd_Run, ImportsCleansProjectsAndWritesTheComment) {
    Standard_Files();
    ASSERT_TRUE(Run()) << message;
    const Map_Info& info = map.Current_Map_Info;
    EXPECT_EQ(info.Comment, "基盤地図情報\r\n\r\n" + request.Files[0].File_Name + "\r\n" + request.Files[1].File_Name +
                                "\r\n" + request.Files[2].File_Name + "\r\n");
    // Groups without objects and line kinds without lines are gone.
    std::vector<std::string> groups, kinds;
    for (int g = 0; g < info.ObjectKind_Num; ++g) groups.push_back(map.ObjectKind_Data[std::size_t(g)].Name);
    for (int k = 0; k < info.LineKind_Num; ++k) kinds.push_back(map.LineKind_Data[std::size_t(k)].Name);
    EXPECT_EQ(groups, (std::vector<std::string>{"郡市・東京都の区", "道路", "標高点"}));
    EXPECT_EQ(kinds, (std::vector<std::string>{"行政界", "真幅道路"}));
    // Flags are read by the new indexes: after the unused kinds went, 0 is 行政界 and 1 is 真幅道路. A
    // flag list not shortened along with the kinds would point at the wrong ones.
    EXPECT_TRUE(map.ObjectKind_Data[0].Use_LineKind[0]);
    EXPECT_FALSE(map.ObjectKind_Data[0].Use_LineKind[1]);
    EXPECT_TRUE(map.ObjectKind_Data[1].Use_LineKind[1]);
    EXPECT_TRUE(Validate_MapData(map).empty());
    // JGD2000 latitude/longitude on Miller about the middle of the data.
    EXPECT_EQ(info.Coordinate.System, System_LatLong);
    EXPECT_EQ(info.Coordinate.Datum, Datum_JGD2000);
    EXPECT_EQ(info.Coordinate.Projection, Map_Projection::Miller);
    EXPECT_EQ(info.Scale_Unit, "km");
    // The road alone already shows the middle: (139.74 + 139.76) / 2 = 139.75 and (35.68 + 35.70)
    // / 2 = 35.69.
    EXPECT_FLOAT_EQ(info.Coordinate.Center.X, 139.75f);
    EXPECT_FLOAT_EQ(info.Coordinate.Center.Y, 35.69f);
    // The repeated road point is gone; the vertices agree with PROJ's Miller
    // on a sphere of 6370 km (map Y grows southward).
    ASSERT_EQ(map.Line_Data[1].Point_Num, 2);
    const auto rows = coords_test::Run_Tool(
        "cs2cs -f %.9f +proj=longlat +R=6370000 +to +proj=mill +R=6370000 +lon_0=139.75 +units=km",
        {"139.74 35.68", "139.76 35.70", "139.752 35.685"});
    ASSERT_EQ(rows.size(), 3u);
    const Point_Data got[3] = {map.Line_Data[1].Points[0], map.Line_Data[1].Points[1], {map.Object_Data[2].Center[0].X, map.Object_Data[2].Center[0].Y}};
    // The maps' pi, 3.141592, moves Miller's Y by about 4 m at this
    // latitude, the same for all points: the offsets between points agree
    // closer.
    for (int i = 0; i < 3; ++i) {
        const std::vector<double>& r = rows[std::size_t(i)];
        // Tolerances are in km: 2 m across, 5 m down to let in the shift described above, and 0.5
        // m for the offsets from the first point.
        EXPECT_NEAR(got[i].X, r[0], 2e-3) << i;
        EXPECT_NEAR(got[i].Y, -r[1], 5e-3) << i;
        EXPECT_NEAR(got[i].Y - got[0].Y, -(r[1] - rows[0][1]), 5e-4) << i;
    }
    // Representative points: on the road's line, inside the area.
    EXPECT_FLOAT_EQ(map.Object_Data[1].Center[0].X, map.Line_Data[1].Points[1].X);
    const Rect_Data& area = map.Object_Data[0].Rect;
    const CenterPoint_Time& c = map.Object_Data[0].Center[0];
    EXPECT_TRUE(c.X > area.X1 && c.X < area.X2 && c.Y > area.Y1 && c.Y < area.Y2);
    EXPECT_TRUE(warnings.empty());

    // A second run from the same files gives the same map.
    const std::string first = Map_Bytes(map);
    // Without this the second run would add its objects to the first run's map.
    map = Empty_Map();
    ASSERT_TRUE(Run()) << message;
    EXPECT_EQ(Map_Bytes(map), first);
}

TEST_F(Fgd_Run, MergesIntoTheEditedMap) {
    Standard_Files();
    ASSERT_TRUE(Run()) << message;
    const int32_t objects = map.Current_Map_Info.Object_Num;
    const Point_Data center = map.Current_Map_Info.Coordinate.Center;
    // The point at 139.8 lies east of the earlier data, so a centre worked out anew would move;
    // the check below shows that the map keeps its own centre when new data is merged in.
    request.Files = {Fgd_Write(dir, "GCP", "533946",
                               Document(Point_Feature("GCP", "G1", "35.7 139.8", {{"type", "三角点"}, {"name", "山田"}})))};
    ASSERT_TRUE(Run()) << message;
    EXPECT_EQ(map.Current_Map_Info.Object_Num, objects + 1);
    EXPECT_EQ(map.Object_Data[std::size_t(objects)].Names[0].Name1, "三角点:山田");
    EXPECT_FLOAT_EQ(map.Current_Map_Info.Coordinate.Center.X, center.X);
}

TEST_F(Fgd_Run, BadInputLeavesTheMapAsItWas) {
    Standard_Files();
    ASSERT_TRUE(Run()) << message;
    const std::string before = Map_Bytes(map);
    // The road file stands second in the request: the area file before it is still good, and the
    // map must keep nothing of that one either.
    const std::string road_path = request.Files[1].Path;
    // Cut twice below: once inside the coordinate list and once inside the feature before its
    // type. The message names the innermost element left open, gml:posList or RdEdg.
    const std::string whole = Document(Line_Feature("RdEdg", "R9", {"35.1 139.1", "35.2 139.2"}, {{"type", "徒歩道"}}));
    struct Case {
        std::string Text;  // of the road file, listed after the good ones
        std::string Message;
    } cases[] = {
        {whole.substr(0, whole.find("35.2 139.2")), road_path + "は「gml:posList」の要素の途中で終わっています。ファイルが壊れているか、途中までしかありません。"},
        {whole.substr(0, whole.find("<type>")), road_path + "は「RdEdg」の要素の途中で終わっています。ファイルが壊れているか、途中までしかありません。"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n",
         road_path + "の文字コード「ISO-8859-1」は読み込めません（UTF-8かShift_JISのファイルが必要です）。"},
        {Document({"<RdEdg gml:id=\"R1\">", "<name>\xff</name>", "</RdEdg>"}),
         road_path + "の5行目: UTF-8の文字として読めません。文字コードを確かめてください。"},
    };
    for (const Case& c : cases) {
        Write_File(road_path, c.Text);
        EXPECT_FALSE(Run());
        EXPECT_EQ(message, c.Message);
        // Byte comparison, so even a new group or a changed comment left behind by a failed run
        // would show.
        EXPECT_EQ(Map_Bytes(map), before);
    }
    // A missing file, no file, and files of nothing to read.
    std::filesystem::remove(road_path);
    EXPECT_FALSE(Run());
    EXPECT_EQ(message, road_path + "を開けません。");
    EXPECT_EQ(Map_Bytes(map), before);
    request.Files.clear();
    EXPECT_FALSE(Run());
    EXPECT_EQ(message, "基盤地図情報GMLファイルを選択してください。");
    // An empty data set, a building without a ring and a road without a line. Each is well formed,
    // so the run fails only because nothing is left to import.
    request.Files = {Fgd_Write(dir, "WA", "1", Document({})),
                     Fgd_Write(dir, "BldA", "1", Document(Area_Feature("BldA", "B1", {}, {{"type", "普通建物"}}))),
                     Fgd_Write(dir, "RdEdg", "1", Document({"<RdEdg gml:id=\"R1\">", "<type>徒歩道</type>", "</RdEdg>"}))};
    EXPECT_FALSE(Run());
    EXPECT_EQ(message, "選択したファイルに読み込めるデータがありませんでした。");
    // The warning is given although the run fails, and it counts the road only; the building
    // without a ring is not reported.
    EXPECT_EQ(warnings, std::vector<std::string>{request.Files[2].File_Name + ": 位置または線のない地物1件は読み込みませんでした。"});
    EXPECT_EQ(Map_Bytes(map), before);
}

// Every kind's file laid out otherwise gives the same map, byte for byte;
// a file cut anywhere before its root element closes (a building file cut
// between two features among them) is refused.
TEST_F(Fgd_Run, EveryLayoutImportsTheSameMapAndEveryCutIsRefused) {
    Standard_Files();
    std::vector<std::string> paths;
    for (const Kiban_File_Info& f : request.Files) paths.push_back(f.Path);
    // The map is emptied for each layout, since a repeated import would otherwise merge and the
    // bytes would differ. ADD_FAILURE is used because the lambda returns a value, which gtest's
    // ASSERT macros do not allow.
    xml_layouts::Expect_Same_In_Every_Layout(paths, [&] {
        map = Empty_Map();
        if (!Run()) ADD_FAILURE() << message;
        return Map_Bytes(map);
    });
    for (const Kiban_File_Info& f : request.Files)
        xml_layouts::Expect_Every_Cut_Refused(f.Path, [&] {
            map = Empty_Map();
            return Run() ? std::string() : message;
        });
    // A building file of 30 features cut after the tenth: refused, not 10
    // buildings.
    std::vector<std::string> body;
    for (int i = 0; i < 30; ++i)
        for (const std::string& l : Area_Feature("BldA", "B" + std::to_string(i), {Square(35 + i * 0.001, 139.75, 0.0005)},
                                                 {{"type", "普通建物"}}))
            body.push_back(l);
    const std::string whole = Document(body);
    std::size_t tenth = 0;
    // Each step looks for the next closing tag from the end of the last; 7 is the length of
    // "</BldA>", so tenth ends up just past the tenth one.
    for (int k = 0; k < 10; ++k) tenth = whole.find("</BldA>", tenth) + 7;
    // Up to here the file holds ten complete features and only the root is open, so the refusal
    // rests on the missing end of Dataset alone.
    request.Files = {Fgd_Write(dir, "BldA", "533945", whole.substr(0, tenth + 1))};
    map = Empty_Map();
    EXPECT_FALSE(Run());
    EXPECT_EQ(message, request.Files[0].Path + "は「Dataset」の要素の途中で終わっています。ファイルが壊れているか、途中までしかありません。");
    // None of the ten complete buildings may reach the map.
    EXPECT_EQ(map.Current_Map_Info.Object_Num, 0);
}
