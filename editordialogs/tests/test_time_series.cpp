// The time-series view of one object: its event list, the steps between
// events and the preview's zoom.
#include <gtest/gtest.h>

#include "editordialogs/tests/time_fixture.h"
#include "editordialogs/time_series.h"
#include "mapdata/dates.h"

namespace {
int32_t Day(int32_t y, int32_t m, int32_t d) { return Make_Date(y, m, d); }
}  // namespace

TEST(ObjectTimeSeries, EventsStepsAndSuccessions) {
    Map_Data map = Five_Towns();
    // 甲町 until 2000/3/31, then 甲市; 乙町 passes on to it on 2005/4/1 while
    // going on itself (a part of it), and 甲市 passes on to 丙町.
    Map_Object& a = map.Object_Data[0];
    a.Names = {{"甲町", "", -1, Day(2000, 3, 31)}, {"甲市", "", Day(2000, 4, 1), -1}};
    a.Name_Num = 2;
    a.Succession = {{2, Day(2006, 1, 1)}};
    a.Succession_Num = 1;
    map.Object_Data[1].Succession = {{0, Day(2005, 4, 1)}};
    map.Object_Data[1].Succession_Num = 1;
    map.Edit_Object = a;
    Object_Time_Series s;
    s.Load(map, 0);
    std::vector<std::string> rows;
    for (const Time_Series_Row& r : s.Rows) rows.push_back(r.Text);
    EXPECT_EQ(rows, (std::vector<std::string>{"【2000/3/31】甲町の終了時期", "【2000/4/1】甲市の開始時期",
                                              "【2005/4/1】乙町の一部を編入", "【2006/1/1】丙町へ継承"}));
    EXPECT_EQ(s.Succession_Rows, (std::vector<std::string>{"【丙町へ継承】2006/1/1", "【乙町の一部を編入】2005/4/1"}));
    EXPECT_EQ(s.Related, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(s.Use_Caption, "ラインの使用期間");

    // Steps: from 2000/3/31 on to 2000/4/1 and back; wrapping at both ends;
    // an unset date starts at either end.
    EXPECT_EQ(s.Next_Row(Day(2000, 3, 31), 0), 1);
    EXPECT_EQ(s.Previous_Row(Day(2000, 4, 1), 1), 0);
    EXPECT_EQ(s.Next_Row(Day(2006, 1, 1), 3), 0);
    EXPECT_EQ(s.Previous_Row(Day(2000, 3, 31), 0), 3);
    EXPECT_EQ(s.Next_Row(-1, -1), 0);
    EXPECT_EQ(s.Previous_Row(-1, -1), 3);
    EXPECT_EQ(s.Next_Row(Day(2003, 1, 1), -1), 2);
    EXPECT_EQ(s.Previous_Row(Day(2003, 1, 1), -1), 1);

    // A single dated name start gives one row.
    map.Edit_Object = map.Object_Data[4];
    map.Edit_Object.Names[0].Start = Day(1950, 1, 1);
    s.Load(map, 4);
    ASSERT_EQ(s.Rows.size(), 1u);
    EXPECT_EQ(s.Rows[0].Text, "【1950/1/1】戊村の開始時期");
}

TEST(ObjectTimeSeries, ZoomStaysInsideTheExtent) {
    const Rect_Data extent{0, 0, 10, 10};
    Rect_Data r = Time_Series_Zoom(extent, extent, {1, 5}, true);
    EXPECT_FLOAT_EQ(r.X1, 0);  // moved to the left edge
    EXPECT_FLOAT_EQ(r.X2, 5);
    EXPECT_FLOAT_EQ(r.Y1, 2.5f);
    r = Time_Series_Zoom(extent, extent, {9, 9}, false);
    EXPECT_FLOAT_EQ(r.X1, 0);
    EXPECT_FLOAT_EQ(r.Y2, 10);
}
