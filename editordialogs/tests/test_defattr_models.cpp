// Default attribute data apart from the grid: the sheets loaded and
// written back, the computed columns, the values of objects and the
// display choice; the values survive the map file and reach the attribute
// table of the main window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "datagrid/grid_tools.h"
#include "dialog_fixture.h"
#include "editordialogs/defattr_sheets.h"
#include "mapdata/map_load.h"
#include "mapdata/tests/map_fixtures.h"

namespace {

Map_Data With_Items() {
    Map_Data m = Dialog_Map();
    Add_DefAttr_Item(m, 0, "人口", "人");
    Add_DefAttr_Item(m, 0, "種別", "cat");
    m.Object_Data[0].DefAttr_Data = "100\t市\t余分";
    m.Object_Data[1].DefAttr_Data = "50";
    m.Object_Data[2].DefAttr_Data = "";
    return m;
}

}  // namespace

TEST(DefAttrSheets, LoadShowsItemsAndValues) {
    const Map_Data m = With_Items();
    const std::vector<DefAttr_Sheet> s = Load_DefAttr_Sheets(m);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].Width(), 2);
    EXPECT_EQ(s[0].Row_Names, (std::vector<std::string>{"甲町", "乙町", "丙村"}));
    EXPECT_EQ(s[0].Cells[0], (std::vector<std::string>{"100", "市"}));  // values past the items are not shown
    EXPECT_EQ(s[0].Cells[1], (std::vector<std::string>{"50", ""}));
    // A group with no items and no objects: one empty column and one empty row.
    EXPECT_EQ(s[2].Width(), 1);
    EXPECT_EQ(s[2].Height(), 1);
    EXPECT_TRUE(s[2].Objects.empty());
}

TEST(DefAttrSheets, WriteBackCases) {
    struct Case {
        const char* what;
        std::function<void(std::vector<DefAttr_Sheet>&)> edit;
        std::vector<std::string> items;  // titles of group 0 after OK
        std::vector<std::string> texts;  // texts of objects 0 .. 2 after OK
    };
    const Case cases[] = {
        {"unchanged: exactly one value per item", [](auto&) {}, {"人口", "種別"}, {"100\t市", "50\t", "\t"}},
        {"a cleared title drops the column", [](auto& s) { s[0].Columns[0].Title.clear(); }, {"種別"}, {"市", "", ""}},
        {"every title cleared keeps the texts",
         [](auto& s) {
             for (auto& c : s[0].Columns) c.Title.clear();
         },
         {},
         {"100\t市\t余分", "50", ""}},
        {"a Tab or line end typed into a value becomes a blank",
         [](auto& s) { s[0].Cells[1][1] = "a\tb\r\nc"; },
         {"人口", "種別"},
         {"100\t市", "50\ta b  c", "\t"}},
        {"an inserted column",
         [](auto& s) {
             s[0].Insert_Columns(1, 1);
             s[0].Columns[1] = {"面積", "km^2"};
             s[0].Cells[0][1] = "3";
         },
         {"人口", "面積", "種別"},
         {"100\t3\t市", "50\t\t", "\t\t"}},
    };
    for (const Case& c : cases) {
        Map_Data m = With_Items();
        std::vector<DefAttr_Sheet> s = Load_DefAttr_Sheets(m);
        c.edit(s);
        Write_DefAttr_Sheets(m, s);
        std::vector<std::string> titles;
        for (int32_t i = 0; i < m.ObjectKind_Data[0].DefAttr_Num; ++i) titles.push_back(m.ObjectKind_Data[0].DefAttr[i].Title);
        EXPECT_EQ(titles, c.items) << c.what;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(m.Object_Data[size_t(i)].DefAttr_Data, c.texts[size_t(i)]) << c.what << " " << i;
        EXPECT_EQ(m.ObjectKind_Data[2].DefAttr_Num, 0) << c.what;  // the empty group keeps no item
        EXPECT_MAP_VALID(m);
    }
    // The unit is kept as typed (the kind is read in upper case).
    Map_Data m = With_Items();
    Write_DefAttr_Sheets(m, Load_DefAttr_Sheets(m));
    EXPECT_EQ(m.ObjectKind_Data[0].DefAttr[1].Unit, "cat");
}

TEST(DefAttrSheets, AreaTextsAreNeverInExponentForm) {
    const std::pair<float, const char*> cases[] = {{100, "100"},         {0.5f, "0.5"},
                                                   {1.5e-5f, "0.000015"}, {12345678, "12345680"},
                                                   {1e20f, "100000000000000000000"}, {123.4567f, "123.4567"},
                                                   {0, "0"},             {-2.25f, "-2.25"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(Area_Text(value), text) << value;
}

TEST(DefAttrSheets, ComputedColumns) {
    Map_Data m = Dialog_Map();
    std::vector<DefAttr_Sheet> s = Load_DefAttr_Sheets(m);
    std::string message;
    int32_t column = -1;
    // The single empty column is filled, the next area goes into a new one.
    ASSERT_TRUE(Add_Area_Column(m, s[0], -1, column, message));
    EXPECT_EQ(column, 0);
    EXPECT_EQ(s[0].Columns[0].Title, "面積");
    EXPECT_EQ(s[0].Columns[0].Unit, "km^2");
    EXPECT_FALSE(s[0].Cells[0][0].empty());
    EXPECT_EQ(s[0].Cells[2][0], "");  // the open triangle has no closed loop
    // Nor has an object of one open line.
    Map_Data single = Dialog_Map();
    single.Object_Data[2].Element_Num = 1;
    std::vector<DefAttr_Sheet> one = Load_DefAttr_Sheets(single);
    ASSERT_TRUE(Add_Area_Column(single, one[0], -1, column, message));
    EXPECT_EQ(one[0].Cells[2][0], "");
    EXPECT_EQ(one[0].Cells[0][0], s[0].Cells[0][0]);
    ASSERT_TRUE(Add_Area_Column(m, s[0], 20000001, column, message));
    EXPECT_EQ(column, 1);
    EXPECT_EQ(s[0].Columns[1].Title, "面積(2000/1/1)");
    // Not a polygon group: refused, the sheet unchanged.
    const DefAttr_Sheet kept = s[1];
    EXPECT_FALSE(Add_Area_Column(m, s[1], -1, column, message));
    EXPECT_EQ(message, "選択中のオブジェクトグループは面形状ではありません。");
    EXPECT_EQ(s[1].Width(), kept.Width());

    // Points: columns 0 and 1 on the empty sheet, 3 and 4 after three titled columns.
    EXPECT_EQ(Add_CenterPoint_Columns(m, s[1], -1), 0);
    EXPECT_EQ(s[1].Width(), 2);
    EXPECT_EQ(s[1].Columns[0].Title, "代表点経度");
    EXPECT_EQ(s[1].Columns[1].Unit, "度");
    s[0].Insert_Columns(2, 1);
    s[0].Columns[2].Title = "三";
    EXPECT_EQ(Add_CenterPoint_Columns(m, s[0], -1), 3);
    EXPECT_EQ(s[0].Width(), 5);
    // Plane rectangular maps: east in the column titled Ｙ, north (minus map Y) in Ｘ.
    Map_Data plane = Dialog_Map();
    plane.Current_Map_Info.Coordinate.System = System_Plane;
    std::vector<DefAttr_Sheet> p = Load_DefAttr_Sheets(plane);
    EXPECT_EQ(Add_CenterPoint_Columns(plane, p[1], -1), 0);
    EXPECT_EQ(p[1].Columns[0].Title, "代表点Ｙ");
    EXPECT_EQ(p[1].Cells[0][0], "1");
    EXPECT_EQ(p[1].Cells[0][1], "-1");
}

TEST(DefAttrSheets, ValuesOfObjects) {
    const struct {
        const char* text;
        int32_t items;
        std::vector<std::string> values;
        const char* stored;
    } cases[] = {{"", 3, {"", "", ""}, "\t\t"},
                 {"1", 3, {"1", "", ""}, "1\t\t"},
                 {"1\t2\t3\t4", 2, {"1", "2"}, "1\t2"},
                 {"a\t\tc", 3, {"a", "", "c"}, "a\t\tc"}};
    for (const auto& c : cases) {
        const std::vector<std::string> v = DefAttr_Values(c.text, c.items);
        EXPECT_EQ(v, c.values) << c.text;
        EXPECT_EQ(Join_DefAttr_Values(v), c.stored) << c.text;
    }
}

TEST(DefAttrSheets, DisplayChoice) {
    const Map_Data m = With_Items();
    struct Case {
        bool visible;
        int32_t group, item;
        DefAttr_Show_Choice opened;
        bool accepted;
    } cases[] = {
        {true, 0, 1, {true, 0, 1}, true},
        {true, 7, 1, {true, 0, 1}, true},    // a group the map no longer has opens group 0
        {true, 0, 5, {true, 0, -1}, false},  // an item beyond the group's: none chosen; "表示" refuses
        {false, 0, 5, {false, 0, -1}, true},  // "非表示" with no item is accepted
        {false, 0, 0, {false, 0, 0}, true},
    };
    for (const Case& c : cases) {
        const DefAttr_Show_Choice o = Open_DefAttr_Show(m, c.visible, c.group, c.item);
        EXPECT_EQ(o.Visible, c.opened.Visible);
        EXPECT_EQ(o.Group, c.opened.Group);
        EXPECT_EQ(o.Item, c.opened.Item);
        std::string message;
        EXPECT_EQ(Check_DefAttr_Show(o, message), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(message, "表示初期属性データ項目が選択されていません。");
        }
    }
}

TEST(DefAttrSheets, SurviveTheMapFileAndReachTheAttributeTable) {
    Map_Data m = Dialog_Map();
    std::vector<DefAttr_Sheet> s = Load_DefAttr_Sheets(m);
    s[0].Columns[0] = {"人口", "人"};
    s[0].Cells[0][0] = "120";
    s[0].Cells[1][0] = "80";
    Write_DefAttr_Sheets(m, s);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zv_defattr_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "defattr.mpf").string();
    Map_Message_List messages;
    ASSERT_TRUE(Save_MapFile(path, m, messages));
    Map_Data read;
    MapFile_Folders folders;
    ASSERT_TRUE(Read_MapFile(path, 0, read, folders, messages, Test_Style_Presets()));
    std::filesystem::remove_all(dir);
    ASSERT_EQ(read.ObjectKind_Data[0].DefAttr_Num, 1);
    EXPECT_EQ(read.ObjectKind_Data[0].DefAttr[0].Title, "人口");
    EXPECT_EQ(read.Object_Data[1].DefAttr_Data, "80");
    // The attribute table's sheet of the group, as the main window makes it.
    EXPECT_EQ(DefAttr_Object_Groups(read), (std::vector<int32_t>{0}));
    const Grid_Sheet sheet = DefAttr_Group_Sheet(read, 0, -1);
    ASSERT_EQ(sheet.Xsize, 1);
    EXPECT_EQ(sheet.Titles[0], "人口");
    ASSERT_GE(sheet.Ysize, 2);
    EXPECT_EQ(sheet.Names[0], "甲町");
    EXPECT_EQ(sheet.Cell(0, 0), "120");
    EXPECT_EQ(sheet.Cell(0, 1), "80");
}
