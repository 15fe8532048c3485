// Data sets built from a map alone: the blank map and the initial attribute
// data of the object groups.
#include <gtest/gtest.h>

#include "attrdata/accessors.h"
#include "attrdata/dataset_init.h"
#include "main_data_fixture.h"
#include "mainwindow/blank_map_data.h"

using namespace main_data_test;

namespace {

// Checks data sets made from a map alone: first the messages that refuse a wrong choice of object
// groups, then the layers, items and classes built from a right one. Entry turns a list of group
// numbers into the flag vector that both parts take, one flag for each object kind the map has at
// the time of the call, so it must be called after any Add_ObjectKind whose group it marks. Its
// default date, -1, counts as not set, which matters once the map is in time mode.
Blank_Map_Layer Entry(const Map_Data& map, std::initializer_list<int32_t> groups, int32_t date = -1) {
    Blank_Map_Layer l;
    l.Date = date;
    l.Groups.assign(static_cast<size_t>(map.Current_Map_Info.ObjectKind_Num), false);
    for (int32_t g : groups) l.Groups[static_cast<size_t>(g)] = true;
    return l;
}

}  // namespace

// One map is changed step by step, so the order counts: the group 空 joins only after the first
// checks, and Time_Mode comes last because from then on a layer without a date is refused.
TEST(BlankMap, ChecksOfOk) {
    Test_Map t = Make_Test_Map();
    const Blank_Map_Layer area = Entry(t.map, {t.area_group});
    EXPECT_EQ(Blank_Map_Layer_Caption(t.map, area), "レイヤ:区域");
    EXPECT_EQ(Check_Blank_Map_Layers(t.map, "", {area}), "地図ファイルが指定してありません。");
    EXPECT_EQ(Check_Blank_Map_Layers(t.map, "m", {area}), "");
    EXPECT_EQ(Check_Blank_Map_Layers(t.map, "m", {area, Entry(t.map, {})}),
              "レイヤ:にはオブジェクトが含まれていません。");
    EXPECT_EQ(Check_Blank_Map_Layers(t.map, "m", {Entry(t.map, {t.area_group, t.point_group})}),
              "レイヤ:区域;地点:異なる形状のオブジェクトグループが選択されています。");
    const int32_t empty = Add_ObjectKind(t.map, "空", Shape_Polygon, -1);
    EXPECT_EQ(Check_Blank_Map_Layers(t.map, "m", {Entry(t.map, {empty})}),
              "レイヤ:空にはオブジェクトが含まれていません。");
    // Both groups are polygons, so the shape check passes; one attribute here against none in the
    // area group is what makes them incompatible.
    Add_DefAttr_Item(t.map, empty, "人口", "人");
    std::string why;
    EXPECT_FALSE(Check_ObjGroup_Compatible(t.map, Entry(t.map, {t.area_group, empty}).Groups, why));
    EXPECT_EQ(why, "初期属性数が異なるオブジェクトグループが選択されています。");

    t.map.Current_Map_Info.Time_Mode = true;
    EXPECT_EQ(Blank_Map_Layer_Caption(t.map, area), "レイヤ:区域(未設定)");
    EXPECT_EQ(Check_Blank_Map_Layers(t.map, "m", {area}), "レイヤごとに時期を設定してください。");
    EXPECT_EQ(Check_Blank_Map_Layers(t.map, "m", {Entry(t.map, {t.area_group}, Make_Date(2000, 1, 1))}), "");
}

TEST(BlankMap, BlankLayersAndInitialAttributes) {
    Test_Map t = Make_Test_Map();
    Add_DefAttr_Item(t.map, t.point_group, "標高", "m");
    Add_DefAttr_Item(t.map, t.point_group, "種別", "CAT");
    // The fields are split at tabs in the order the attributes were added: 120 goes to 標高 and 山 to
    // 種別, while 35 alone leaves the second item missing.
    t.map.Object_Data[static_cast<size_t>(t.point_a)].DefAttr_Data = "120\t山";
    t.map.Object_Data[static_cast<size_t>(t.point_b)].DefAttr_Data = "35";
    Attribute_Data ad;
    Attribute_Env env{&t.map, &Program_Style_Presets, 1};
    Build_Blank_Map_Data(ad, env, t.map, "テスト", {Entry(t.map, {t.area_group}), Entry(t.map, {t.point_group})});
    ASSERT_EQ(ad.Data_Info.Layer_Num, 2);
    EXPECT_EQ(ad.Data_Info.Map_File, "テスト");
    EXPECT_EQ(ad.Layers[0].Name, "区域");
    EXPECT_EQ(ad.Layers[0].Shape, Layer_Area);
    EXPECT_EQ(ad.Layers[0].Object_Num, 3);
    ASSERT_EQ(ad.Layers[0].Item_Num, 1);
    EXPECT_EQ(Get_Data_Title(ad, 0, 0), "地図表示");
    EXPECT_EQ(Get_Data_Unit(ad, 0, 0), "CAT");
    EXPECT_EQ(ad.Layer_Objects[static_cast<size_t>(ad.Layers[0].First_Object + 2)].Name, "四角");
    EXPECT_EQ(ad.Layer_Objects[static_cast<size_t>(ad.Layers[0].First_Object + 2)].Symbol_Point.X, 45);
    EXPECT_EQ(ad.Layers[1].Shape, Layer_Point);
    ASSERT_EQ(ad.Layers[1].Item_Num, 2);
    EXPECT_EQ(Get_Data_Title(ad, 0, 1), "標高");
    EXPECT_EQ(Get_Data_Value(ad, 0, 0, 1), 120);
    EXPECT_EQ(Get_Data_Value(ad, 0, 1, 1), 35);
    EXPECT_EQ(Get_Data_Title(ad, 1, 1), "種別");
    EXPECT_TRUE(Check_Missing_Value(ad, 1, 1, 1));  // no second field
    EXPECT_TRUE(Check_Attribute_Data(ad).empty());

    // The first class of the layer without initial attributes turns white;
    // one layer carries attributes, so legend and title stay.
    Init_New_Data_Set(ad, env);
    EXPECT_FALSE(Finish_Blank_Map_Classes(ad, t.map));
    const Data_Item& item = Get_Item_Ref(ad, 0, 0);
    EXPECT_EQ(ad.Classes[static_cast<size_t>(item.First_Class)].Color, 0xFFFFFF);

    Attribute_Data blank;
    Build_Blank_Map_Data(blank, env, t.map, "テスト", {Entry(t.map, {t.area_group})});
    Init_New_Data_Set(blank, env);
    // No layer has initial attributes here, so the result is true, against false for the mixed set
    // above.
    EXPECT_TRUE(Finish_Blank_Map_Classes(blank, t.map));
}
