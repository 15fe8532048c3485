// Screen setting snapshots: taking and applying, the list's add and delete,
// and three snapshots through a data file.
#include <gtest/gtest.h>

#include "attrdata/data_file_reader.h"
#include "attrdata/data_file_writer.h"
#include "attrdata/tests/test_data_file_fixture.h"
#include "output/screen_settings.h"

namespace {

TEST(ScreenSettings, TakeAndApply) {
    Screen_View v;
    v.View_Rect = {1, 2, 30, 40};
    v.Margin_Left = 5;
    v.Print_Window_Pos = {100, 200, 9000, 7000};
    Accessory_Setting a;
    a.Acc_Base = -1;
    a.View_3D.On = -1;
    a.View_3D.Angle_X = 30;
    a.Legend_Style.Position_Num = 3;
    a.Title.X = 17;
    std::vector<Point_Data> pos{{1.5f, 2.5f}, {1.0f / 3, 4}, {5, 6}};
    const Screen_Setting_Info s = Take_Screen_Setting("朝", v, a, pos);
    // Positions are stored as tab-separated decimal text with seven significant digits, so 1/3
    // comes back as 0.3333333 and the checks below compare with float tolerance.
    EXPECT_EQ(s.Legend_X, "1.5\t0.3333333\t5");
    Screen_View v2;
    Accessory_Setting a2;
    // Starts with one position so that applying the three stored ones has to grow the vector as
    // well as overwrite its first entry.
    std::vector<Point_Data> pos2{{9, 9}};
    Apply_Screen_Setting(s, v2, a2, pos2);
    EXPECT_FLOAT_EQ(v2.View_Rect.X2, 30);
    EXPECT_FLOAT_EQ(v2.Margin_Left, 5);
    EXPECT_FLOAT_EQ(v2.Print_Window_Pos.Width, 9000);
    EXPECT_EQ(a2.Acc_Base, -1);
    EXPECT_EQ(a2.View_3D.Angle_X, 30);
    EXPECT_FLOAT_EQ(a2.Title.X, 17);
    ASSERT_EQ(pos2.size(), 3u);
    EXPECT_FLOAT_EQ(pos2[1].X, 0.3333333f);
    // Fewer stored positions than the layout counts: the rest keep their places.
    Screen_Setting_Info short_one = s;
    // One value per axis stands for a snapshot with a single position. Only pos3[0] may change;
    // the vector must not shrink to one entry.
    short_one.Legend_X = "7", short_one.Legend_Y = "8";
    std::vector<Point_Data> pos3{{0, 0}, {1, 1}, {2, 2}};
    Apply_Screen_Setting(short_one, v2, a2, pos3);
    EXPECT_FLOAT_EQ(pos3[0].X, 7);
    EXPECT_FLOAT_EQ(pos3[2].X, 2);
}

TEST(ScreenSettings, ListAddDelete) {
    std::vector<Screen_Setting_Info> list;
    int32_t n = 0;
    // The list works directly on the caller's vector and counter, which is why n and list can be
    // read after the calls without asking l.
    Screen_Setting_List l{list, n};
    Screen_Setting_Info a, b;
    a.Name = "A", b.Name = "B";
    l.Add(a);
    l.Add(b);
    EXPECT_EQ(l.Lines(), (std::vector<std::string>{"1:A", "2:B"}));
    // Delete takes a zero-based index while Lines numbers from 1. Removing index 0 moves B to the
    // front, so its label changes from 2 to 1.
    EXPECT_TRUE(l.Delete(0));
    // One entry is left, so index 1 is out of range: the call reports false and the count stays 1.
    EXPECT_FALSE(l.Delete(1));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(list[0].Name, "B");
    EXPECT_EQ(l.Lines(), (std::vector<std::string>{"1:B"}));
}

TEST(ScreenSettings, ThreeSnapshotsThroughADataFile) {
    using namespace df_test;
    Data_File_Set s = Make_Set(false);
    Read_Setup rs(s.Map);
    Screen_Setting_List l{s.Output.Screen_Setting_List, s.Attr.Data_Count.Screen_Setting_Num};
    // The count lives in the data set, so it is set to 0 before the three snapshots are added; the
    // file must then report exactly 3.
    l.Num = 0;
    Accessory_Setting a;
    a.Legend_Style.Position_Num = 3;
    for (int k = 0; k < 3; ++k) {
        Screen_View v;
        // The name and the coordinates depend on k, so swapped or repeated snapshots would show
        // after reading. 2/7 and 123456.7 need all seven digits of the stored text.
        v.View_Rect = {float(k), 0, 10.0f / 3 + k, 7};
        std::vector<Point_Data> pos{{0.1f * k, 1}, {2.0f / 7, 3}, {123456.7f, -0.5f}};
        l.Add(Take_Screen_Setting("画面" + std::to_string(k), v, a, pos));
    }
    std::string bytes, e, msg, map_path;
    ASSERT_TRUE(Build_DataFile_Bytes(s, bytes, e, Program_Style_Presets)) << e;
    Data_File_Set back;
    ObjectName_Index_Info index;
    ASSERT_TRUE(Read_DataFile_Bytes(bytes, msg, back, index, map_path, rs.env)) << msg;
    // Stops here on a wrong count, because the loop below indexes the list up to 2.
    ASSERT_EQ(back.Attr.Data_Count.Screen_Setting_Num, 3);
    for (int k = 0; k < 3; ++k) {
        const Screen_Setting_Info& b = back.Output.Screen_Setting_List[std::size_t(k)];
        EXPECT_EQ(b.Name, "画面" + std::to_string(k));
        Screen_View v;
        Accessory_Setting a2;
        // Starts empty, so all three positions must come from the snapshot.
        std::vector<Point_Data> pos;
        Apply_Screen_Setting(b, v, a2, pos);
        ASSERT_EQ(pos.size(), 3u);
        EXPECT_FLOAT_EQ(pos[0].X, 0.1f * k);
        EXPECT_FLOAT_EQ(pos[1].X, 2.0f / 7);
        EXPECT_FLOAT_EQ(pos[2].X, 123456.7f);
        EXPECT_FLOAT_EQ(v.View_Rect.X2, 10.0f / 3 + k);
    }
}

}  // namespace
