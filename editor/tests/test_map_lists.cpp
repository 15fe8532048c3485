// The map information, name-change and succession lists.
#include <gtest/gtest.h>

#include "editor/map_lists.h"
#include "mapdata/dates.h"
#include "mapdata/map_data.h"
#include "mapdata/tests/map_fixtures.h"

namespace {

int32_t D(int32_t y, int32_t m, int32_t d) { return Make_Date(y, m, d); }

// Joins the first two cells of each row, so an empty row reads "|". The checked at() makes a row
// with fewer than two cells throw instead of reading past its end.
std::vector<std::string> Lines(const Message_List_Rows& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.at(0) + "|" + r.at(1));
    return out;
}

}  // namespace

TEST(MapLists, InformationRows) {
    Map_Data m = Empty_Map();
    Map_Info& h = m.Current_Map_Info;
    h.Coordinate = {System_Plane, Datum_JGD2000, 9, Map_Projection::Sanson, {}};
    h.Scale_Value = 1000;
    h.Scale_Unit = "m";
    Add_LineKind(m, "道路", Test_Pattern(0), -1);
    Add_LineKind(m, "鉄道", Test_Pattern(0), -1);
    for (const char* g : {"市", "町", "村"}) Add_ObjectKind(m, g, Shape_Polygon, -1);
    // A line of kind 0 in two periods and kind 1 in a third; one of kind 0.
    Add_Test_Line(m, {{0, 0}, {1, 1}}, {{0, -1, D(1999, 12, 31)}, {0, D(2000, 1, 1), D(2004, 12, 31)}, {1, D(2005, 1, 1), -1}});
    Add_Test_Line(m, {{0, 0}, {1, 2}});
    Add_Test_Object(m, 0, "a", {0});
    Add_Test_Object(m, 2, "b", {0});
    Add_Test_Object(m, 2, "c", {1});
    const Message_List_Rows rows = Map_Information_Rows(m, "/tmp/地図.mpf");
    // Eleven fixed rows, a heading with 3 groups, two blank rows and a heading with 2 line kinds
    // make 20. The ASSERT stops the test before rows[1] is read from a shorter list.
    ASSERT_EQ(rows.size(), 20u);
    // The datum text is copied from the result, so the whole-list comparison checks only its
    // label; the value has its own check below. The first line counts once under 道路 despite its
    // two periods there, and once more under 鉄道, so the kind counts add up to 3 for 2 lines.
    const std::vector<std::string> expected{
        "編集地図ファイル|/tmp/地図.mpf", "測地系|" + rows[1][1], "座標系|平面直角座標系9", "|",  // row 3 empty
        "オブジェクトグループ数|3", "オブジェクト数|3", "線種数|2", "ライン数|2", "スケール値|1000",
        "スケール単位|m", "時空間モード|オフ", "オブジェクトグループ|オブジェクト数", "市|1", "町|0", "村|2", "|", "|",
        "線種|ライン数", "道路|2", "鉄道|1"};
    EXPECT_EQ(Lines(rows), expected);
    EXPECT_EQ(rows[1][1], "世界測地系");

    // With latitude and longitude, row 3, blank for a plane system, holds the projection. The rows
    // after it keep their places, so the time mode is still row 10.
    h.Coordinate.System = System_LatLong;
    h.Coordinate.Projection = Map_Projection::Mercator;
    h.Time_Mode = true;
    const Message_List_Rows ll = Map_Information_Rows(m, "");
    EXPECT_EQ(ll[3][0], "投影法");
    EXPECT_FALSE(ll[3][1].empty());
    EXPECT_EQ(ll[10][1], "オン");
}

// Rows of all objects are merged in date order, and on the same day X→Y of the first object
// precedes the start of Z. A period end of -1 is open and gives no row: neither the start of P nor
// the end of Y is listed.
TEST(MapLists, NameChanges) {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "市", Shape_Polygon, -1);
    // X then Y without a gap: one entry at the change, no end of X.
    const int32_t a = Add_Test_Object(m, 0, "X", {}, D(2000, 1, 1), D(2004, 12, 31));
    m.Object_Data[size_t(a)].Names.push_back({"Y", "", D(2005, 1, 1), -1});
    // Name_Num is a count apart from the vector, so each direct push to Names must be matched
    // here.
    m.Object_Data[size_t(a)].Name_Num = 2;
    // P ends and passes on to Z the next day.
    const int32_t p = Add_Test_Object(m, 0, "P", {}, -1, D(2004, 12, 31));
    const int32_t z = Add_Test_Object(m, 0, "Z", {}, D(2005, 1, 1), -1);
    m.Object_Data[size_t(z)].Names[0].Name2 = "ぜっと";
    m.Object_Data[size_t(p)].Succession = {{z, D(2005, 1, 1)}};
    m.Object_Data[size_t(p)].Succession_Num = 1;
    // Q, a gap, then R.
    const int32_t q = Add_Test_Object(m, 0, "Q", {}, D(1990, 4, 1), D(1995, 3, 31));
    m.Object_Data[size_t(q)].Names.push_back({"R", "", D(1996, 4, 1), -1});
    m.Object_Data[size_t(q)].Name_Num = 2;
    const std::vector<std::string> expected{
        Get_Date_String(D(1990, 4, 1)) + "|Qの開始",   Get_Date_String(D(1995, 3, 31)) + "|Qの終了",
        Get_Date_String(D(1996, 4, 1)) + "|Rの開始",   Get_Date_String(D(2000, 1, 1)) + "|Xの開始",
        Get_Date_String(D(2004, 12, 31)) + "|Pの終了,Z/ぜっとへ継承",
        Get_Date_String(D(2005, 1, 1)) + "|X→Y",       Get_Date_String(D(2005, 1, 1)) + "|Z/ぜっとの開始"};
    EXPECT_EQ(Lines(Name_Change_Rows(m)), expected);
    EXPECT_TRUE(Name_Change_Rows(Empty_Map()).empty());
}

// "の一部" marks a giver that still exists after the handover; 旧町 ended the day before, so it passes
// on whole.
TEST(MapLists, Successions) {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "市", Shape_Polygon, -1);
    const int32_t a = Add_Test_Object(m, 0, "旧町", {}, -1, D(2004, 12, 31));
    const int32_t b = Add_Test_Object(m, 0, "新市", {}, D(2005, 1, 1), -1);
    const int32_t c = Add_Test_Object(m, 0, "残る村", {}, -1, -1);
    m.Object_Data[size_t(a)].Succession = {{b, D(2005, 1, 1)}};
    m.Object_Data[size_t(a)].Succession_Num = 1;
    // The later date is stored first, so the expected order shows the sorting. Successor -1 leaves
    // the right of the arrow empty.
    m.Object_Data[size_t(c)].Succession = {{b, D(2003, 6, 1)}, {-1, D(2001, 1, 1)}};
    m.Object_Data[size_t(c)].Succession_Num = 2;
    const std::vector<std::string> expected{
        Get_Date_String(D(2001, 1, 1)) + "|残る村の一部→",
        Get_Date_String(D(2003, 6, 1)) + "|残る村の一部→",  // 新市 does not exist yet
        Get_Date_String(D(2005, 1, 1)) + "|旧町→新市"};
    EXPECT_EQ(Lines(Succession_Rows(m)), expected);
}
