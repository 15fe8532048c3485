// The choices of combining objects in time-space mode and the setting they
// hand to the combination.
#include <gtest/gtest.h>

#include "editordialogs/tests/time_fixture.h"
#include "editordialogs/time_combine.h"
#include "mapdata/dates.h"
#include "mapdata/edit_object.h"
#include "mapdata/time_query.h"

TEST(TimeCombine, ChecksAndSettings) {
    Time_Combine_Choice c;
    EXPECT_EQ(Check_Time_Combine(c), "結合時期を設定してください。");
    c.Has_Date = false;
    EXPECT_EQ(Check_Time_Combine(c), "");
    c = Time_Combine_Choice{};
    c.New_Object = false;
    c.Date = Make_Date(2001, 1, 1);
    EXPECT_EQ(Check_Time_Combine(c), "編入先オブジェクトを指定してください。");
    c.Selected = 1;
    EXPECT_EQ(Check_Time_Combine(c), "");

    Map_Data map = Five_Towns();
    map.Object_Data[1].Names[0].Name2 = "おつまち";
    // 新設 named after the selected town.
    Time_Combine_Choice n;
    n.Date = Make_Date(2001, 1, 1);
    n.Selected = 1;
    n.Keep_Name = true;
    Combine_Objects_Setting s = Time_Combine_Setting(map, {0, 1}, n);
    EXPECT_EQ(s.Keep_Mode, 0);
    EXPECT_TRUE(s.Use_Given_Names);
    EXPECT_EQ(s.Name1, "乙町");
    EXPECT_EQ(s.Name2, "おつまち");
    EXPECT_TRUE(s.End_Names && s.Add_Successions);
    // Without a date nothing ends and nothing passes on.
    n.Has_Date = false;
    s = Time_Combine_Setting(map, {0, 1}, n);
    EXPECT_EQ(s.Date, -1);
    EXPECT_FALSE(s.End_Names || s.Add_Successions);

    // 編入 into 乙町 keeping its name, carried out by the combination.
    c.Keep_Name = true;
    s = Time_Combine_Setting(map, {0, 1}, c);
    EXPECT_EQ(s.Keep_Mode, 1);
    EXPECT_FALSE(s.Use_Given_Names);
    Edit_Object_State state;
    std::string message;
    ASSERT_TRUE(Combine_Objects(map, state, 2, {0, 1}, s, message)) << message;
    Regist_Object(map, state.Edit_Object_Number);
    EXPECT_EQ(state.Edit_Object_Number, 1);
    EXPECT_FALSE(Check_Object_Exist_at_Time(map, 0, Make_Date(2001, 1, 1)));
    EXPECT_EQ(map.Object_Data[0].Succession[0].Number, 1);
    EXPECT_EQ(map.Object_Data[1].Name_Num, 1);
}
