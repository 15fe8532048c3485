// The period list rules and the names of an object by period.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "editordialogs/period_list.h"
#include "editordialogs/time_periods.h"
#include "editordialogs/tests/time_fixture.h"
#include "mapdata/tests/map_fixtures.h"
#include "mapdata/time_query.h"
#include "mapdata/dates.h"

namespace {
int32_t Period_Day(int32_t y, int32_t m, int32_t d) { return Make_Date(y, m, d); }
}  // namespace

TEST(PeriodList, ChecksOfTheRules) {
    struct Case {
        const char* what;
        std::vector<Time_Span> rows;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"one row open at both ends", {{-1, -1}}, ""},
        {"two rows that follow", {{Period_Day(2000, 1, 1), Period_Day(2000, 3, 31)}, {Period_Day(2000, 4, 1), -1}}, ""},
        {"the second starts on the first's end",
         {{Period_Day(2000, 1, 1), Period_Day(2000, 3, 31)}, {Period_Day(2000, 3, 31), -1}},
         "期間設定が重なっています。\r\n"},
        {"a gap is no error", {{Period_Day(2001, 1, 1), -1}, {-1, Period_Day(1999, 12, 31)}}, ""},
        {"same start", {{Period_Day(2000, 1, 1), Period_Day(2000, 5, 1)}, {Period_Day(2000, 1, 1), Period_Day(2000, 6, 1)}}, "期間設定が重なっています。\r\n"},
        {"open start and end inside",
         {{Period_Day(2000, 1, 1), -1}, {-1, -1}, {Period_Day(2001, 1, 1), -1}},
         "終了時期が未設定にできるのは最後の時期だけです。\r\n"},
    };
    for (const Case& c : cases) {
        std::vector<Time_Span> rows = c.rows;
        std::string message;
        EXPECT_EQ(Check_Period_Rows(rows, message), c.message.empty()) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
        for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1].Start, rows[i].Start) << c.what;
    }
    // A new row after a row with an open end is open at both ends: it comes
    // first once ordered, so only the open end is reported.
    std::vector<Time_Span> rows = {{Period_Day(2000, 1, 1), -1}};
    EXPECT_EQ(Add_Period_Row(rows, Time_Span{}), 1);
    EXPECT_EQ(rows[1].Start, -1);
    std::string message;
    EXPECT_FALSE(Check_Period_Rows(rows, message));
    EXPECT_EQ(message, "終了時期が未設定にできるのは最後の時期だけです。\r\n");
    // Year end and leap day: the new row starts the day after.
    rows = {{Period_Day(2003, 1, 1), Period_Day(2003, 12, 31)}};
    Add_Period_Row(rows, Time_Span{});
    EXPECT_EQ(rows[1].Start, Period_Day(2004, 1, 1));
    rows = {{Period_Day(2004, 1, 1), Period_Day(2004, 2, 28)}};
    Add_Period_Row(rows, Time_Span{});
    EXPECT_EQ(rows[1].Start, Period_Day(2004, 2, 29));
    // Equal starts keep their order.
    std::vector<Object_Name_Time> named = {{"b", "", 5, 6}, {"a", "", 1, 2}, {"c", "", 5, 7}};
    Sort_Period_Rows(named);
    EXPECT_EQ(named[0].Name1 + named[1].Name1 + named[2].Name1, "abc");
}

TEST(NamePeriods, LoadCopyEraseAndConfirm) {
    Map_Object o;
    o.Names = {{"", "二", Period_Day(2001, 1, 1), -1}, {"一", "", Period_Day(2000, 1, 1), Period_Day(2000, 12, 31)}};
    o.Name_Num = 2;
    Name_Periods n;
    n.Load(o);
    ASSERT_EQ(n.Rows.size(), 2u);
    EXPECT_EQ(n.Rows[0].Name1, "一");
    EXPECT_EQ(n.Rows[1].Name1, "二");  // the second name alone became the first
    EXPECT_EQ(n.Rows[1].Name2, "");
    std::string message;
    EXPECT_EQ(n.Confirm(message), Name_Periods::Check::OK);

    // Copies: row 0 takes the last row's names, row 1 the row above.
    Name_Periods c = n;
    EXPECT_TRUE(c.Copy_Above(0));
    EXPECT_EQ(c.Rows[0].Name1, "二");
    c = n;
    EXPECT_TRUE(c.Copy_Above(1));
    EXPECT_EQ(c.Rows[1].Name1, "一");
    Name_Periods one;
    one.Rows = {{"x", "", -1, -1}};
    EXPECT_FALSE(one.Copy_Above(0));
    EXPECT_FALSE(one.Erase(0));  // the only row stays
    EXPECT_EQ(one.Rows.size(), 1u);

    // A gap is asked about; an unnamed row is refused before the periods.
    Name_Periods gap = n;
    gap.Rows[1].Start = Period_Day(2001, 1, 2);
    EXPECT_EQ(gap.Confirm(message), Name_Periods::Check::Gap);
    EXPECT_EQ(message, "オブジェクト名の期間が連続していません。\r\nよろしいですか？");
    Name_Periods unnamed = n;
    unnamed.Rows[1].Name1.clear();
    unnamed.Rows[1].Start = Period_Day(2000, 6, 1);
    EXPECT_EQ(unnamed.Confirm(message), Name_Periods::Check::No_Name);
    EXPECT_EQ(message, "名称が設定していない期間があります。");
    Name_Periods overlap = n;
    overlap.Rows[1].Start = Period_Day(2000, 6, 1);
    EXPECT_EQ(overlap.Confirm(message), Name_Periods::Check::Period_Rules);
    EXPECT_EQ(message, "期間設定が重なっています。\r\n");

    // Stored, only the names change.
    o.Kind = 3;
    n.Store(o);
    EXPECT_EQ(o.Name_Num, 2);
    EXPECT_EQ(o.Names[1].Name1, "二");
    EXPECT_EQ(o.Kind, 3);
}

// The day after a row's end and the day before an event, against GNU date.
TEST(PeriodList, DaysAroundYearEndsAndLeapDaysAgreeWithGnuDate) {
    const int32_t dates[][3] = {{1999, 12, 31}, {2000, 2, 28}, {2000, 2, 29}, {2000, 12, 31}, {1900, 2, 28},
                                {2100, 2, 28},  {2004, 3, 1},  {2001, 1, 1},  {2023, 12, 31}, {2024, 2, 29}};
    for (const auto& d : dates) {
        const int32_t date = Period_Day(d[0], d[1], d[2]);
        for (const char* step : {"+1 day", "-1 day"}) {
            char command[128];
            std::snprintf(command, sizeof command, "date -u -d '%04d-%02d-%02d %s' +%%Y%%j", d[0], d[1], d[2], step);
            FILE* p = popen(command, "r");
            ASSERT_NE(p, nullptr);
            char out[32] = {};
            ASSERT_NE(std::fgets(out, sizeof out, p), nullptr) << command;
            pclose(p);
            const int32_t year_day = std::atoi(out);
            const int32_t expected = (year_day / 1000) * 10000 + year_day % 1000;
            if (step[0] == '+') {
                std::vector<Time_Span> rows = {{-1, date}};
                Add_Period_Row(rows, Time_Span{});
                EXPECT_EQ(rows[1].Start, expected) << command;
            } else {
                EXPECT_EQ(Previous_Day(date), expected) << command;
            }
        }
    }
}

TEST(LineKindPeriods, ReferencesRowsAndSeveralLines) {
    Map_Data map = Empty_Map();
    Add_LineKind(map, "境界", Test_Pattern(0), -1);
    Add_LineKind(map, "県境", Test_Pattern(0), -1);
    const Time_Span p{Period_Day(2000, 1, 1), Period_Day(2005, 12, 31)};
    const int32_t edited = Add_Test_Line(map, {{0, 0}, {10, 0}});
    // Touching lines, in line order: the same period twice in a row gives one
    // reference, again after another period a second one; open periods never.
    Add_Test_Line(map, {{10, 0}, {10, 10}}, {{0, p.Start, p.End}, {1, p.Start, p.End}});
    Add_Test_Line(map, {{0, 0}, {0, 10}}, {{0, -1, -1}, {1, Period_Day(2006, 1, 1), -1}});
    Add_Test_Line(map, {{0, 10}, {0, 0}}, {{0, p.Start, p.End}});
    Add_Test_Line(map, {{5, 5}, {6, 6}}, {{0, Period_Day(1990, 1, 1), -1}});  // touches nothing
    map.Edit_Line = map.Line_Data[size_t(edited)];
    map.Edit_Line.Kind = {{1, Period_Day(2000, 1, 1), -1}};
    LineKind_Periods k;
    k.Load(map, edited, true);
    ASSERT_EQ(k.References.size(), 3u);
    EXPECT_EQ(k.References[0].Start, p.Start);
    EXPECT_EQ(k.References[1].Start, Period_Day(2006, 1, 1));
    EXPECT_EQ(k.References[2].End, p.End);
    LineKind_Periods none;
    none.Load(map, edited, false);
    EXPECT_TRUE(none.References.empty());

    // A new row takes the last row's kind; a reference gives a row its period.
    EXPECT_EQ(k.Add(), 1);
    EXPECT_EQ(k.Rows[1].Kind, 1);
    EXPECT_FALSE(k.Take_Reference(1, 3));
    ASSERT_TRUE(k.Take_Reference(0, 0));
    k.Rows[1].Start = Period_Day(2006, 1, 1);
    std::string message;
    ASSERT_TRUE(k.Confirm(message)) << message;
    k.Store(map.Edit_Line);
    EXPECT_EQ(map.Edit_Line.Kind_Num, 2);
    EXPECT_EQ(map.Edit_Line.Kind[0].End, p.End);

    // Several lines: they all get the list made from the first one's entry.
    Start_Multi_Line_Periods(map, {2, 1, 99});
    ASSERT_EQ(map.Edit_Line.Kind_Num, 1);
    EXPECT_EQ(map.Edit_Line.Kind[0].Start, -1);
    map.Edit_Line.Kind = {{0, -1, Period_Day(1999, 12, 31)}, {1, Period_Day(2000, 1, 1), -1}};
    map.Edit_Line.Kind_Num = 2;
    Store_Multi_Line_Periods(map, {2, 1, 99});
    for (int32_t n : {1, 2}) {
        EXPECT_EQ(map.Line_Data[size_t(n)].Kind_Num, 2);
        EXPECT_EQ(map.Line_Data[size_t(n)].Kind[1].Kind, 1);
    }
    EXPECT_EQ(map.Line_Data[3].Kind_Num, 1);
}

TEST(CenterPointPeriods, AddEraseAndOrder) {
    Map_Object o;
    o.Center = {{3, 4, Period_Day(2000, 1, 1), -1}};
    o.Center_Num = 1;
    CenterPoint_Periods c;
    c.Load(o);
    EXPECT_FALSE(c.Erase(0));
    EXPECT_EQ(c.Add(), 1);
    EXPECT_FLOAT_EQ(c.Rows[1].X, 3);
    EXPECT_FLOAT_EQ(c.Rows[1].Y, 4);
    std::string message;
    EXPECT_FALSE(c.Confirm(message));
    EXPECT_EQ(message, "終了時期が未設定にできるのは最後の時期だけです。\r\n");
    // Ordered, the new open point came first.
    c.Rows[0].End = Period_Day(1999, 12, 31);
    c.Rows[1].End = -1;
    ASSERT_TRUE(c.Confirm(message)) << message;
    c.Store(o);
    EXPECT_EQ(o.Center_Num, 2);
    EXPECT_EQ(o.Center[0].End, Period_Day(1999, 12, 31));
    EXPECT_EQ(Get_CenterPointTime_String(o.Center[1], 1), "B/2000/1/1 -  終了未設定");
}

TEST(SuccessionList, ReferenceDatesCandidatesAndChecks) {
    Map_Data map = Five_Towns();
    // 甲町 (being edited) bears one name until 2004/3/31; one of its lines
    // changes kind on the same day and another a year later.
    map.Object_Data[0].Names[0].End = Period_Day(2004, 3, 31);
    map.Line_Data[6].Kind = {{0, -1, Period_Day(2004, 3, 31)}};
    map.Line_Data[7].Kind = {{0, -1, Period_Day(2005, 3, 31)}};  // beyond the name: not offered
    map.Edit_Object = map.Object_Data[0];
    Succession_List s;
    s.Load(map);
    EXPECT_EQ(s.References, std::vector<int32_t>{Period_Day(2004, 4, 1)});
    // Two names that follow give no date between them; a gap gives one.
    map.Edit_Object.Names = {{"甲", "", -1, Period_Day(2001, 3, 31)}, {"甲町", "", Period_Day(2001, 4, 1), Period_Day(2004, 3, 31)}};
    map.Edit_Object.Name_Num = 2;
    s.Load(map);
    EXPECT_EQ(s.References, std::vector<int32_t>{Period_Day(2004, 4, 1)});
    map.Edit_Object.Names[1].Start = Period_Day(2001, 5, 1);
    s.Load(map);
    EXPECT_EQ(s.References, (std::vector<int32_t>{Period_Day(2001, 4, 1), Period_Day(2004, 4, 1)}));

    // The neighbours sharing its lines are offered; the point test first.
    map.Edit_Object = map.Object_Data[0];
    EXPECT_EQ(s.Candidates(map, 0, Period_Day(2004, 4, 1)), std::vector<int32_t>{1});
    map.Object_Data[1].Center[0] = {5, 5, -1, -1};  // 乙町's point inside 甲町
    map.Object_Data[2].Center[0] = {2, 2, -1, -1};  // so is 丙町's
    EXPECT_EQ(s.Candidates(map, 0, Period_Day(2004, 4, 1)), (std::vector<int32_t>{1, 2}));

    // Checks, after ordering.
    EXPECT_EQ(s.Add(), 0);
    EXPECT_EQ(s.Confirm(map), "時期が設定していない箇所があります。");
    s.Rows[0].Date = Period_Day(2004, 4, 1);
    EXPECT_EQ(s.Confirm(map), "オブジェクトが設定していない箇所があります。");
    s.Rows[0].Number = 1;
    EXPECT_EQ(s.Confirm(map), "");
    s.Rows.push_back({2, Period_Day(2004, 4, 2)});
    EXPECT_EQ(s.Confirm(map), "時期設定が正しくありません。");
    s.Rows[1] = {2, Period_Day(2000, 1, 1)};
    EXPECT_EQ(s.Confirm(map), "");
    s.Store(map.Edit_Object);
    ASSERT_EQ(map.Edit_Object.Succession_Num, 2);
    EXPECT_EQ(map.Edit_Object.Succession[0].Number, 2);  // in date order
    s.Erase(0);
    s.Erase(0);
    EXPECT_EQ(s.Confirm(map), "");  // an empty list is accepted
}

TEST(LineUsePeriods, ReferencesAndAnEmptyList) {
    Map_Data map = Five_Towns();
    Map_Object& a = map.Object_Data[0];
    a.Element[1].Span = {{Period_Day(2001, 1, 1), -1}};
    a.Element[1].Span_Num = 1;
    a.Element[2].Span = {{Period_Day(2001, 1, 1), -1}, {-1, Period_Day(1990, 1, 1)}};
    a.Element[2].Span_Num = 2;
    map.Line_Data[0].Kind = {{0, -1, Period_Day(1999, 12, 31)}};
    map.Object_Data[1].Succession = {{0, Period_Day(2005, 4, 1)}};  // 乙町 joins 甲町
    map.Object_Data[1].Succession_Num = 1;
    map.Object_Data[1].Names[0].End = Period_Day(2005, 3, 31);
    map.Edit_Object = a;
    Line_Use_Periods u;
    EXPECT_FALSE(u.Load(map, 0, 4));
    ASSERT_TRUE(u.Load(map, 0, 0));
    EXPECT_TRUE(u.Rows.empty());
    ASSERT_EQ(u.Others.size(), 2u);  // the same period once, by start
    EXPECT_EQ(u.Others[0].Start, -1);
    ASSERT_EQ(u.Line_Kinds.size(), 1u);
    EXPECT_EQ(u.Join_Texts, (std::vector<std::string>{"【乙町】2005/4/1 -  終了未設定", "【乙町】開始未設定 - 2005/3/31"}));
    // Two equal rows overlap; erasing every row stores "always".
    u.Add(Time_Span{Period_Day(2000, 1, 1), Period_Day(2000, 12, 31)});
    u.Add(Time_Span{Period_Day(2000, 1, 1), Period_Day(2000, 12, 31)});
    std::string message;
    EXPECT_FALSE(u.Confirm(message));
    EXPECT_EQ(message, "期間設定が重なっています。\r\n");
    u.Erase(0);
    u.Erase(0);
    EXPECT_TRUE(u.Confirm(message));
    u.Add(Time_Span{Period_Day(2000, 1, 1), -1});
    ASSERT_TRUE(u.Confirm(message));
    u.Store(map.Edit_Object);
    EXPECT_EQ(map.Edit_Object.Element[0].Span_Num, 1);
    u.Erase(0);
    u.Store(map.Edit_Object);
    EXPECT_EQ(map.Edit_Object.Element[0].Span_Num, 0);
}
