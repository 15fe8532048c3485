// The census small-area import's steps over a map built here: the checks of
// the chosen files, the names from the dBase fields, the outline kind and
// the statistics tables.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "geominput/census_import.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"
#include "mapdata/tests/map_fixtures.h"

namespace {

// Binary mode keeps each "\r\n" of the table texts as given, and the stream closes on return, so
// the file is complete before the code under test opens it.
void Write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// One group with the dBase items and three small areas of two municipalities.
Map_Data Areas() {
    Map_Data m = Empty_Map();
    const int32_t g = Add_ObjectKind(m, "統計GIS小地域", Shape_Polygon, -1);
    for (const char* t : {"KEY_CODE", "GST_NAME", "CSS_NAME", "MOJI"}) Add_DefAttr_Item(m, g, t, "");
    // Values are separated by tabs in the order of the items above. The first five digits of the
    // key are the municipality: two areas in 13101, one in 13102. A "0" stands where an area has
    // no such name.
    const char* rows[] = {"131010010\t千代田区\t0\t丸の内", "131010020\t0\t0\t大手町", "131020010\t中央区\t日本橋\t室町"};
    for (const char* r : rows) {
        Add_PointObject_DefAttr(m, g, "", 0, 0, r);
    }
    return m;
}

}  // namespace

TEST(CensusImport, ChosenFilesAreChecked) {
    QTemporaryDir dir;
    const std::string f = dir.path().toStdString();
    // Only 13101 and 13102 have both companions in the same year. 13103 differs by its h17 prefix,
    // 13104 lacks its .prj and 13105 has nothing. The content is a mere "x" and no .shp is
    // written, so the accepted case rests on names and presence alone.
    for (const char* n : {"h22ka13101.dbf", "h22ka13101.prj", "h22ka13102.dbf", "h22ka13102.prj", "h17ka13103.dbf",
                          "h17ka13103.prj", "h22ka13104.dbf"})
        Write(f + "/" + n, "x");
    struct Case {
        std::vector<std::string> chosen;
        std::string message;  // "" accepted
    } cases[] = {
        {{}, "取得市区町村を選択してください。"},
        {{"h22ka13101.shp", "h22ka13102.shp"}, ""},
        {{"h22ka13101.shp", "h17ka13103.shp"}, "同じ年次のファイルを指定してください。"},
        {{"h22ka13104.shp"}, f + "/h22ka13104.prjが見つかりません。"},
        {{"h22ka13105.shp"}, f + "/h22ka13105.dbfが見つかりません。"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a year, code or message from one case can't satisfy the
        // next.
        std::string year, msg;
        std::vector<std::string> codes;
        EXPECT_EQ(Check_Census_Files(f, c.chosen, year, codes, msg), c.message.empty());
        EXPECT_EQ(msg, c.message);
        if (c.message.empty()) {
            // "h22ka13101.shp" splits into the year "h22" and the code "13101"; the codes keep the
            // order of the choice.
            EXPECT_EQ(year, "h22");
            EXPECT_EQ(codes, (std::vector<std::string>{"13101", "13102"}));
        }
    }
}

TEST(CensusImport, NamesFromTheDbaseFields) {
    Map_Data m = Areas();
    Name_Census_Objects(m, 0);
    // GST_NAME, CSS_NAME and MOJI are joined without a separator, then "/" and KEY_CODE. The "0"
    // in CSS_NAME is dropped, not written into the name.
    EXPECT_EQ(m.Object_Data[0].Names[0].Name1, "千代田区丸の内/131010010");
    EXPECT_EQ(m.Object_Data[1].Names[0].Name1, "大手町/131010020");  // GST_NAME and CSS_NAME "0"
    EXPECT_EQ(m.Object_Data[2].Names[0].Name1, "中央区日本橋室町/131020010");
    // A group without the name fields names by nothing but "/": never by
    // whatever field comes first.
    Map_Data n = Empty_Map();
    const int32_t g = Add_ObjectKind(n, "他", Shape_Polygon, -1);
    Add_DefAttr_Item(n, g, "AREA", "");
    Add_PointObject_DefAttr(n, g, "", 0, 0, "12.5");
    Name_Census_Objects(n, g);
    EXPECT_EQ(n.Object_Data[0].Names[0].Name1, "/");
}

TEST(CensusImport, StatisticsTablesOfEveryMunicipality) {
    QTemporaryDir dir;
    const std::string f = dir.path().toStdString();
    // Table 1 for both municipalities, table 2 only for one: not read.
    Write(f + "/tblT000001C13101.txt",
          "KEY_CODE,HYOSYO,CITYNAME,NAME,HTKSYORI,人口,世帯\r\n,,,,,総数,Ｔ００１\r\n"
          "131010010,1,千代田区,丸の内,0,X,12\r\n131010020,1,千代田区,大手町,0,-,-12\r\n999,1,x,y,0,1,1\r\n");
    // The second heading row leaves the last column blank here, yet its values still belong under
    // the title taken from the first municipality's file.
    Write(f + "/tblT000001C13102.txt",
          "KEY_CODE,HYOSYO,CITYNAME,NAME,HTKSYORI,人口,世帯\r\n,,,,,総数,\r\n131020010,1,中央区,室町,0,300,150\r\n");
    Write(f + "/tblT000002C13101.txt", "a,b,c,d,e,f\r\n,,,,,g\r\n131010010,1,1,1,1,5\r\n");
    Map_Data m = Areas();
    Name_Census_Objects(m, 0);
    // The .shp is listed to show that a file which is no table is passed over and stays out of the
    // used names.
    std::vector<std::string> files = {"tblT000001C13101.txt", "tblT000001C13102.txt", "tblT000002C13101.txt",
                                      "h22ka13101.shp"};
    std::string used;
    // The result counts tables, not files: table 1 is spread over two files and counts once.
    EXPECT_EQ(Read_Census_Tables(m, 0, f, files, {"13101", "13102"}, used, nullptr), 1);
    EXPECT_EQ(used, "tblT000001C13101.txt\r\ntblT000001C13102.txt\r\n");
    const Object_Kind& g = m.ObjectKind_Data[0];
    // Four dBase items plus the two statistics columns; the five leading columns, KEY_CODE to
    // HTKSYORI, add none.
    ASSERT_EQ(g.DefAttr_Num, 6);
    // The title comes from the second heading row, not from "人口" in the first.
    EXPECT_EQ(g.DefAttr[4].Title, "総数");
    EXPECT_EQ(g.DefAttr[5].Title, "T001");  // made half-width
    // The "X" becomes an empty value but keeps its tab, so 12 still falls under the sixth item.
    EXPECT_EQ(m.Object_Data[0].DefAttr_Data, "131010010\t千代田区\t0\t丸の内\t\t12");
    // A lone "-" becomes 0. The row with key 999 matches no area and changes nothing.
    EXPECT_EQ(m.Object_Data[1].DefAttr_Data, "131010020\t0\t0\t大手町\t0\t-12");  // "-12" stays
    EXPECT_EQ(m.Object_Data[2].DefAttr_Data, "131020010\t中央区\t日本橋\t室町\t300\t150");
}

TEST(CensusImport, LinesOfOneAreaOnlyAreOutlines) {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "g", Shape_Polygon, -1);
    // A common side with a triangle to its left (a) and one to its right (b).
    const int32_t shared = Add_Test_Line(m, {{0, 0}, {0, 1}});
    const int32_t a = Add_Test_Line(m, {{0, 1}, {-1, 0}, {0, 0}});
    const int32_t b = Add_Test_Line(m, {{0, 1}, {1, 0}, {0, 0}});
    Add_Test_Object(m, 0, "A", {shared, a});
    Add_Test_Object(m, 0, "B", {shared, b});
    Mark_Census_Outlines(m, 1);
    // Both A and B use this line, so it keeps kind 0, while a and b have one user each and get
    // kind 1.
    EXPECT_EQ(m.Line_Data[size_t(shared)].Kind[0].Kind, 0);
    EXPECT_EQ(m.Line_Data[size_t(a)].Kind[0].Kind, 1);
    EXPECT_EQ(m.Line_Data[size_t(b)].Kind[0].Kind, 1);
}
