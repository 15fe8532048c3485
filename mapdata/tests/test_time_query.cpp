// What objects are at a date: existence, names, points, lines, members,
// successions and name searches.
#include <gtest/gtest.h>

#include "map_fixtures.h"
#include "mapdata/dates.h"
#include "mapdata/time_query.h"

namespace {

// Dates are packed as year * 10000 + day of the year, so June 1 is day 152 in 1999 but day 153 in
// the leap year 2000. A later date is a greater integer, yet the day after 19990365 is 20000001,
// so adding 1 does not step over a year's end. Where a date is expected, -1 means an open end of a
// period or no particular date.
constexpr int32_t D1999_06_01 = 19990152;
constexpr int32_t D1999_12_31 = 19990365;
constexpr int32_t D2000_01_01 = 20000001;
constexpr int32_t D2000_06_01 = 20000153;
constexpr int32_t D2005_12_31 = 20050365;
constexpr int32_t D2006_01_01 = 20060001;

TEST(TimeQuery, ExistenceNamesAndPoints) {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "g", Shape_Point, -1);
    Add_PointObject(m, 0, "東京", "", 1, 2);
    Add_PointObject(m, 0, "旧市", "", 3, 4);
    Map_Object& o = m.Object_Data[1];
    // Both ends of a period are inclusive: the object still exists on D2005_12_31 and bears its
    // second name from the next day, so the two entries leave no gap.
    o.Names[0].Start = D2000_01_01;
    o.Names[0].End = D2005_12_31;
    o.Names.push_back({"新市", "西", D2006_01_01, -1});
    // Name_Num is stored beside the vector and does not follow push_back; the two have to be kept
    // equal by hand.
    o.Name_Num = 2;
    // The point entry stops in 2005 while the second name carries the object on, which produces
    // the case of an existing object without a point from 2006.
    o.Center[0] = {3, 4, D2000_01_01, D2005_12_31};
    EXPECT_MAP_VALID(m);

    for (int32_t d : {-1, D1999_06_01, D2006_01_01}) EXPECT_TRUE(Check_Object_Exist_at_Time(m, 0, d)) << d;
    EXPECT_FALSE(Check_Object_Exist_at_Time(m, 1, D1999_12_31));
    EXPECT_TRUE(Check_Object_Exist_at_Time(m, 1, D2005_12_31));

    std::string n1, n2, full;
    EXPECT_TRUE(Get_Object_Name_at_Time(m, 1, D2006_01_01, n1, n2, full));
    EXPECT_EQ(full, "新市/西");
    EXPECT_TRUE(Get_Object_Name_at_Time(m, 1, -1, n1, n2, full));
    EXPECT_EQ(n1, "旧市");  // date -1: the first entry
    // n1 still holds the name from the call before, so finding it empty afterwards shows that a
    // failed lookup clears its outputs instead of leaving them.
    EXPECT_FALSE(Get_Object_Name_at_Time(m, 1, D1999_12_31, n1, n2, full));
    EXPECT_TRUE(n1.empty());
    EXPECT_TRUE(full.empty());
    // -2 is used as the bad index because -1 is a valid one: it selects the working copy in
    // Edit_Object.
    EXPECT_FALSE(Get_Object_Name_at_Time(m, -2, -1, n1, n2, full));

    // 9 occurs in no point of this map, so it tells outputs left untouched (still 9) from outputs
    // set to 0.
    float x = 9, y = 9;
    // Not existing at the date: false, outputs untouched.
    EXPECT_FALSE(Get_CenterPoint_at_Time(m, 1, D1999_12_31, x, y));
    EXPECT_EQ(x, 9);
    // Existing but no point entry covers the date: false with 0, 0.
    EXPECT_FALSE(Get_CenterPoint_at_Time(m, 1, D2006_01_01, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_TRUE(Get_CenterPoint_at_Time(m, 1, D2000_06_01, x, y));
    EXPECT_EQ(y, 4);

    // The working copy: no existence test.
    m.Edit_Object = m.Object_Data[1];
    // The name period is squeezed to the single date 1, so an existence test would fail at both
    // dates below. The first call still sets x to 0 rather than leaving 9, and the second still
    // finds the point; both show that index -1 goes straight to the point entries.
    m.Edit_Object.Names[0].Start = m.Edit_Object.Names[0].End = 1;
    m.Edit_Object.Name_Num = 1;
    x = y = 9;
    EXPECT_FALSE(Get_CenterPoint_at_Time(m, -1, D1999_12_31, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_TRUE(Get_CenterPoint_at_Time(m, -1, D2000_01_01, x, y));

    EXPECT_EQ(Get_Full_Object_Name("新宿区", ""), "新宿区");
    EXPECT_EQ(Get_Full_Object_Name("新宿区", "西新宿"), "新宿区/西新宿");
}

// A line whose kind is K1 up to 1999 and K2 from 2000, used by an object of
// a group that may use K2 only.
Map_Data Kind_Change_Map() {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "g", Shape_Line, -1);
    Add_LineKind(m, "K1", Test_Pattern(0), -1);
    Add_LineKind(m, "K2", Test_Pattern(0), -1);
    m.ObjectKind_Data[0].Use_LineKind = {false, true};
    Add_Test_Line(m, {{0, 0}, {1, 0}}, {{0, -1, D1999_12_31}, {1, D2000_01_01, -1}});
    Add_Test_Line(m, {{1, 0}, {2, 0}}, {{1, -1, -1}});
    Add_Test_Object(m, 0, "o", {0, 1}, -1, D2005_12_31, Shape_Line);
    // Element 1 is used up to 1999 only.
    m.Object_Data[0].Element[1].Span = {{-1, D1999_12_31}};
    m.Object_Data[0].Element[1].Span_Num = 1;
    return m;
}

TEST(TimeQuery, LinesAndKindsAtDates) {
    Map_Data m = Kind_Change_Map();
    EXPECT_MAP_VALID(m);
    EXPECT_EQ(Get_LineKind_at_Time(m, 0, D1999_06_01), 0);
    EXPECT_EQ(Get_LineKind_at_Time(m, 0, D2000_06_01), 1);
    // Without a date the first kind entry is taken, here K1, even though K2 is the one with the
    // open end.
    EXPECT_EQ(Get_LineKind_at_Time(m, 0, -1), 0);
    EXPECT_EQ(Get_LineRef_Line_at_Time(m.Object_Data[0].Element[0], D2006_01_01), 0);
    EXPECT_EQ(Get_LineRef_Line_at_Time(m.Object_Data[0].Element[1], D2000_06_01), -1);
    EXPECT_EQ(Get_LineRef_Line_at_Time(m.Object_Data[0].Element[1], -1), 1);

    std::vector<Object_Line_Item> list;
    struct Case {
        bool time_mode;
        int32_t date;
        std::vector<int32_t> lines;
    } cases[] = {
        {false, D1999_06_01, {0, 1}}, {false, D2000_06_01, {0}}, {true, D1999_06_01, {1}},
        {true, D2000_06_01, {0}},     {true, D2006_01_01, {}},   {true, -1, {0, 1}},
    };
    for (const Case& c : cases) {
        m.Current_Map_Info.Time_Mode = c.time_mode;
        const int32_t n = Get_Object_Lines_at_Time(m, 0, c.date, list);
        std::vector<int32_t> got;
        // The returned count, not the size of the list, says how many items are valid.
        for (int32_t i = 0; i < n; ++i) got.push_back(list[i].Line);
        EXPECT_EQ(got, c.lines) << "time mode " << c.time_mode << " date " << c.date;
    }
    m.Current_Map_Info.Time_Mode = false;
    ASSERT_EQ(Get_Object_Lines_at_Time(m, 0, D2000_06_01, list), 1);
    EXPECT_EQ(list[0].Kind, 1);
}

// Mode 2 drops a line that occurs more than once altogether, whatever the number of repeats: 5
// occurs three times and still goes, leaving 7 and 9. Mode 1 keeps the first occurrence, giving 5,
// 7, 9 in the original order.
TEST(TimeQuery, RemoveSameLineRef) {
    auto run = [](std::vector<int32_t> lines, int32_t mode) {
        std::vector<Object_Line_Item> list;
        // The kind is derived from the line number, so an item whose two fields were separated
        // while the list was compacted shows up in the check below.
        for (int32_t l : lines) list.push_back({l, l * 10});
        const int32_t n = Remove_Same_LineRef(static_cast<int32_t>(list.size()), list, mode);
        std::vector<int32_t> out;
        for (int32_t i = 0; i < n; ++i) {
            out.push_back(list[i].Line);
            EXPECT_EQ(list[i].Kind, list[i].Line * 10);
        }
        // The list keeps at least one entry even when the result is empty or the input was, so its
        // size cannot stand for the count.
        EXPECT_GE(list.size(), 1u);
        return out;
    };
    EXPECT_EQ(run({5, 7, 5, 9, 5}, 2), (std::vector<int32_t>{7, 9}));
    EXPECT_EQ(run({5, 7, 5, 9, 5}, 1), (std::vector<int32_t>{5, 7, 9}));
    EXPECT_EQ(run({5, 5}, 2), (std::vector<int32_t>{}));
    EXPECT_EQ(run({}, 1), (std::vector<int32_t>{}));
}

// A with members B (aggregated: C, D) and E; C and D share line 1.
Map_Data Members_Map() {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "normal", Shape_Polygon, -1);
    Add_ObjectKind(m, "agg", Shape_Polygon, -1);
    Add_ObjectKind(m, "aggline", Shape_Line, -1);
    Make_Aggregated(m, 1);
    Make_Aggregated(m, 2);
    Add_LineKind(m, "k", Test_Pattern(0), -1);
    m.ObjectKind_Data[0].Use_LineKind = {true};
    for (int i = 0; i < 4; ++i) Add_Test_Line(m, {{float(i), 0}, {float(i), 1}});
    Add_Test_Object(m, 1, "A", {1, 4});                // 0
    Add_Test_Object(m, 1, "B", {2, 3});                // 1
    Add_Test_Object(m, 0, "C", {0, 1});                // 2
    Add_Test_Object(m, 0, "D", {1, 2});                // 3
    Add_Test_Object(m, 0, "E", {3}, -1, D1999_12_31);  // 4
    Add_Test_Object(m, 2, "F", {2, 3});                // 5: line-shaped aggregate of C, D
    return m;
}

TEST(TimeQuery, AggregatedMembers) {
    Map_Data m = Members_Map();
    EXPECT_MAP_VALID(m);
    EXPECT_TRUE(Check_AggrObjGroup_Exist(m));
    std::vector<int32_t> list;
    // The walk is depth first: B is followed by its own members C and D before its sibling E.
    // Aggregated members such as B are listed along with the objects inside them.
    EXPECT_EQ(Get_AggrObj_All_Members(m, 0, -1, list), 4);
    EXPECT_EQ(list, (std::vector<int32_t>{1, 2, 3, 4}));  // B, C, D, E
    std::vector<int32_t> direct;
    EXPECT_EQ(Get_AggrObj_Members_at_Time(m, 0, -1, direct), 2);
    EXPECT_EQ(direct, (std::vector<int32_t>{1, 4}));  // B, E
    // E no longer exists in 2000.
    EXPECT_EQ(Get_AggrObj_All_Members(m, 0, D2000_06_01, list), 3);
    // 42 is no object of this map, so it shows whether a call without results writes to the list.
    // G has E as its sole member, and E ended in 1999.
    direct = {42};
    const int32_t g = Add_Test_Object(m, 1, "G", {4});
    EXPECT_EQ(Get_AggrObj_Members_at_Time(m, g, D2000_06_01, direct), 0);
    EXPECT_EQ(direct, (std::vector<int32_t>{42}));  // nothing found: untouched

    // The shared boundary disappears for a polygon aggregate ...
    std::vector<Object_Line_Item> lines;
    int32_t n = Get_Object_Lines_at_Time(m, 1, -1, lines);
    std::vector<int32_t> got;
    for (int32_t i = 0; i < n; ++i) got.push_back(lines[i].Line);
    EXPECT_EQ(got, (std::vector<int32_t>{0, 2}));
    // ... and stays once for a line aggregate.
    n = Get_Object_Lines_at_Time(m, 5, -1, lines);
    got.clear();
    for (int32_t i = 0; i < n; ++i) got.push_back(lines[i].Line);
    EXPECT_EQ(got, (std::vector<int32_t>{0, 1, 2}));

    std::vector<Object_Element> containing;
    // The search goes upwards by one level: C is a direct member of B and F, whereas A, which
    // holds C only through B, is not reported.
    EXPECT_EQ(Get_AggrObjs_Containing(m, 2, containing), 2);
    EXPECT_EQ(containing[0].Number, 1);
    EXPECT_EQ(containing[1].Number, 5);
}

TEST(TimeQuery, LinesWithoutKindsAreTheSameLines) {
    // Asking for the lines alone gives the same lines at every date, for
    // normal and aggregated objects, in and out of time-space mode.
    Map_Data kinds = Kind_Change_Map();
    Map_Data members = Members_Map();
    for (Map_Data* m : {&kinds, &members}) {
        for (bool time_mode : {false, true}) {
            m->Current_Map_Info.Time_Mode = time_mode;
            for (int32_t date : {-1, D1999_06_01, D2000_06_01, D2006_01_01}) {
                for (int32_t o = 0; o < m->Current_Map_Info.Object_Num; ++o) {
                    std::vector<Object_Line_Item> with, without;
                    const int32_t n = Get_Object_Lines_at_Time(*m, o, date, with);
                    // The last argument turns the kinds off. The count is asserted first because
                    // the loop below indexes both lists up to n.
                    ASSERT_EQ(Get_Object_Lines_at_Time(*m, o, date, without, false), n);
                    for (int32_t i = 0; i < n; ++i) {
                        EXPECT_EQ(without[i].Line, with[i].Line);
                        // The kinds have to agree at real dates even when they were not asked for;
                        // at date -1 only the line numbers are promised.
                        if (date != -1) {
                            EXPECT_EQ(without[i].Kind, with[i].Kind);
                        }
                    }
                }
            }
        }
    }
}

TEST(TimeQuery, WorkingCopyStandsForIndexMinusOne) {
    Map_Data m = Members_Map();
    // An aggregated working copy with members B and C: its first level comes
    // from Edit_Object, nested members from the map.
    m.Edit_Object = m.Object_Data[0];
    // Element and Element_Num are replaced together. C is named directly and is also inside B, so
    // it is reached by two routes and the member list keeps both.
    m.Edit_Object.Element = {{1, 0, {}}, {2, 0, {}}};
    m.Edit_Object.Element_Num = 2;
    std::vector<int32_t> members;
    EXPECT_EQ(Get_AggrObj_All_Members(m, -1, -1, members), 4);
    EXPECT_EQ(members, (std::vector<int32_t>{1, 2, 3, 2}));  // C reached twice
    std::vector<Object_Line_Item> lines;
    // Lines of C, D and C again: 0 1 1 2 0 1 -> only line 2 is used once.
    const int32_t n = Get_Object_Lines_at_Time(m, -1, -1, lines);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(lines[0].Line, 2);
    // A normal working copy has no existence test.
    m.Edit_Object = m.Object_Data[4];  // E ends in 1999
    EXPECT_EQ(Get_Normal_Object_Lines_at_Time(m, -1, D2006_01_01, lines), 1);
    // The same object addressed by its map index does get the existence test, so after 1999 it has
    // no lines.
    EXPECT_EQ(Get_Normal_Object_Lines_at_Time(m, 4, D2006_01_01, lines), 0);
}

TEST(TimeQuery, SuccessionsAndNameSearch) {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "g", Shape_Point, -1);
    Add_PointObject(m, 0, "X", "", 0, 0);  // 0
    Add_PointObject(m, 0, "Y", "", 0, 0);  // 1
    Add_PointObject(m, 0, "Z", "", 0, 0);  // 2
    // 2004 is a leap year, so its last day is 366. Y ends exactly one day before the succession
    // date, which is what the Part flag depends on.
    const int32_t D2004_12_31 = 20040366, D2005_01_01 = 20050001;
    m.Object_Data[1].Names[0].End = D2004_12_31;
    m.Object_Data[1].Succession = {{0, D2005_01_01}};
    m.Object_Data[1].Succession_Num = 1;
    // A succession entry is successor number and date; -1 as the number means that no successor
    // has been set.
    m.Object_Data[2].Succession = {{0, D2005_01_01}, {-1, D2005_01_01}};
    m.Object_Data[2].Succession_Num = 2;
    EXPECT_MAP_VALID(m);
    std::vector<Succession_Object_Item> items;
    ASSERT_EQ(Get_Succession_Objects(m, 0, items), 2);
    EXPECT_EQ(items[0].Number, 1);
    EXPECT_EQ(items[0].Name, "Y");
    EXPECT_EQ(items[0].Date, D2005_01_01);
    EXPECT_FALSE(items[0].Part);  // Y ends where the succession begins
    EXPECT_EQ(items[1].Number, 2);
    // Z has no end date and goes on existing beside its successor, so its succession is partial.
    EXPECT_TRUE(items[1].Part);
    EXPECT_EQ(Get_Succession_String(m, m.Object_Data[2].Succession[1]), "【未設定】2005/1/1");
    EXPECT_EQ(Get_Succession_String(m, m.Object_Data[2].Succession[0]), "【X】2005/1/1");

    int32_t index = 77;
    EXPECT_EQ(Search_Object_by_Name(m, -1, "", -1, -1, &index), -1);
    // The second argument is an object to leave out of the search. Failed searches also leave
    // index at 77.
    EXPECT_EQ(Search_Object_by_Name(m, 1, "Y", -1, -1, &index), -1);  // the only bearer is excepted
    EXPECT_EQ(index, 77);
    EXPECT_EQ(Search_Object_by_Name(m, -1, "Y", D2000_01_01, -1, &index), 1);
    // index receives the position of the matching name entry within the object, not the object
    // number.
    EXPECT_EQ(index, 0);
    EXPECT_EQ(Search_Object_by_Name(m, -1, "Y", D2005_01_01, -1, &index), -1);
    std::vector<int32_t> list{5};
    EXPECT_EQ(Get_Objects_by_Name(m, -1, "", list), 0);
    EXPECT_EQ(list, (std::vector<int32_t>{5}));
    EXPECT_EQ(Get_Objects_by_Name(m, 2, "Y", list), 1);
    EXPECT_EQ(list[0], 1);

    std::vector<int32_t> group_objects;
    EXPECT_EQ(Get_Group_Objects_at_Time(m, 0, D2005_01_01, group_objects), 2);
    // Trust the returned count: the spare entry is 0, itself a valid object number, so a loop over
    // the whole vector would handle object 0 twice.
    EXPECT_EQ(group_objects, (std::vector<int32_t>{0, 2, 0}));  // one spare entry
    std::vector<std::vector<int32_t>> table;
    const std::vector<int32_t> counts = Get_Objects_by_ObjGroup(m, -1, table);
    EXPECT_EQ(counts, (std::vector<int32_t>{3}));
    EXPECT_EQ(table[0].size(), 4u);
}

TEST(TimeQuery, EntryTexts) {
    Map_Data m = Kind_Change_Map();
    // Day 121 of 1889 is May 1 (31 + 28 + 31 + 30 = 120 days before it) and day 181 of 1943 is
    // June 30. Month and day are printed without leading zeros.
    EXPECT_EQ(Get_ObjectNameTime_String({"東京市", "", 18890121, 19430181}), "【東京市】1889/5/1 - 1943/6/30");
    EXPECT_EQ(Get_LineKindTime_String(m, m.Line_Data[0].Kind[1]), "【K2】" + Get_TimeSpan_String(D2000_01_01, -1));
    const std::string c = Get_CenterPointTime_String({0, 0, 19900091, 20000091}, 2);
    // Just the prefix that entry index 2 gives is compared; the rest of the text is left open.
    EXPECT_EQ(c.substr(0, 2), "C/");
    EXPECT_EQ(Get_ObjectName_String("a", "b"), "a/b");
}

TEST(TimeQuery, CheckTimeData) {
    Map_Data m = Kind_Change_Map();
    bool lk = false, nm = false, use = false;
    EXPECT_TRUE(Check_Time_Data(m, &lk, &nm, &use));
    EXPECT_TRUE(lk);
    EXPECT_TRUE(nm);
    EXPECT_TRUE(use);
    Map_Data plain = Members_Map();
    // The end of E is the sole period in Members_Map, so clearing it leaves a map without time
    // data. The flags are still true from the call above, hence the last check also proves that
    // they are reset.
    plain.Object_Data[4].Names[0].End = -1;
    EXPECT_FALSE(Check_Time_Data(plain, &lk, &nm, &use));
    EXPECT_FALSE(lk || nm || use);
}

}  // namespace
