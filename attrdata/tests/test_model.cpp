// Emptying the data set and the consistency check of the attribute arrays.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "attrdata/accessors.h"
#include "attrdata/tests/attr_fixture.h"

using namespace attr_test;

namespace {

// A small data set with two layers, numeric, category and string items and
// missing values.
Fixture Filled() {
    // The checker tests rely on this order: layer 0 has three rows and items 0 and 1, layer 1 has
    // two rows and items 2 and 3. Each item's place in Data_Items follows from it.
    Fixture f;
    const int32_t A = f.Layer("A", Layer_Area, {0, 1, 2});
    f.Item(A, "人口", "人", Texts({"10", "", "30"}));
    f.Item(A, "種別", "CAT", Texts({"x", "y", "x"}));
    const int32_t B = f.Layer("B", Layer_Point, {3, 4});
    f.Item(B, "名前", "STR", Texts({"p", ""}));
    f.Item(B, "率", "%", Texts({"0.5", "1.5"}));
    f.ad.Data_Count.Picture_Num = 2;
    // Two pictures need three elements, because the array keeps one beyond its count; an emptied
    // array therefore has size 1, not 0.
    f.ad.Picture_List.resize(3);
    f.ad.Picture_List[1].Width = 64;
    f.ad.Data_Count.Screen_Setting_Num = 4;
    f.ad.Data_Info.Comment = "c";
    f.ad.Data_Info.Map_File = "japan.mpf";
    return f;
}

}  // namespace

TEST(Redim, EmptiesEveryArray) {
    Fixture f = Filled();
    f.Expect_Consistent();
    Redim_HAIRETU_Majar(f.ad, false);
    const Attribute_Data& a = f.ad;
    EXPECT_EQ(a.Layers.size(), 1u);
    EXPECT_EQ(a.Data_Items.size(), 1u);
    EXPECT_EQ(a.Layer_Objects.size(), 1u);
    EXPECT_EQ(a.Classes.size(), 1u);
    EXPECT_EQ(a.Byte_Cells.size(), 1u);
    EXPECT_EQ(a.Integer_Cells.size(), 1u);
    EXPECT_EQ(a.Long_Cells.size(), 1u);
    EXPECT_EQ(a.Single_Cells.size(), 1u);
    EXPECT_EQ(a.Double_Cells.size(), 1u);
    EXPECT_EQ(a.String_Cells.size(), 1u);
    EXPECT_EQ(a.Missing_List.size(), 1u);
    EXPECT_EQ(a.Picture_List.size(), 1u);
    EXPECT_EQ(a.Graph_DataSets.size(), 1u);
    EXPECT_EQ(a.OverLay_Stack.size(), 1u);
    EXPECT_EQ(a.Search_Conditions.size(), 1u);
    const Data_Totals zero{};
    // Comparing the whole structure covers every counter without naming each one.
    EXPECT_EQ(std::memcmp(&a.Data_Count, &zero, sizeof zero), 0);
    EXPECT_EQ(a.Data_Info.Layer_Num, 0);
    EXPECT_EQ(a.Data_Info.Comment, "");
    EXPECT_EQ(a.Data_Info.Map_File, "japan.mpf");  // left for the caller
    // The emptied data set must itself pass the consistency check, with all counts at 0 and one
    // spare element in each array.
    f.Expect_Consistent();
}

TEST(Redim, GridFlagKeepsPicturesAndScreenSettings) {
    Fixture f = Filled();
    // With the flag set, the picture list survives together with its count, while layers, items
    // and classes are emptied as before. The width 64 shows that the contents were kept and not
    // just the size.
    Redim_HAIRETU_Majar(f.ad, true);
    EXPECT_EQ(f.ad.Data_Count.Picture_Num, 2);
    EXPECT_EQ(f.ad.Data_Count.Screen_Setting_Num, 4);
    ASSERT_EQ(f.ad.Picture_List.size(), 3u);
    EXPECT_EQ(f.ad.Picture_List[1].Width, 64);
    EXPECT_EQ(f.ad.Data_Count.DataItem_Num, 0);
    EXPECT_EQ(f.ad.Data_Count.Class_Num, 0);
    EXPECT_EQ(f.ad.Layers.size(), 1u);
}

TEST(Checker, FindsBrokenReferences) {
    const struct {
        const char* what;
        std::function<void(Attribute_Data&)> breakit;
    } cases[] = {
        {"cell run beyond its array",
         [](Attribute_Data& a) { a.Data_Items[0].First_Cell = a.Data_Count.Byte_Cell_Num; }},
        {"class run beyond the total", [](Attribute_Data& a) { a.Data_Items[0].Class_Num += 50; }},
        {"class total off", [](Attribute_Data& a) { a.Data_Count.Class_Num -= 1; }},
        {"missing rows not ascending",
         [](Attribute_Data& a) {
             // The missing list holds row numbers. Layer 0 has rows 0 to 2, so 99 cannot be one of
             // them.
             a.Data_Items[0].Missing_Num = 1;
             a.Missing_List[a.Data_Items[0].First_Missing] = 99;
         }},
        {"layer items overlap", [](Attribute_Data& a) { a.Layers[1].First_Item = 1; }},
        {"rows outside", [](Attribute_Data& a) { a.Layers[1].Object_Num = 10; }},
        {"category value names no class", [](Attribute_Data& a) { a.Byte_Cells[a.Data_Items[1].First_Cell] = 9; }},
        {"cell count off",
         [](Attribute_Data& a) {
             a.Data_Count.String_Cell_Num += 1;
             // The array is enlarged so that the raised count still fits inside it; what remains
             // wrong is that the items do not use that many cells.
             a.String_Cells.resize(9);
         }},
        {"overlay entry layer",
         [](Attribute_Data& a) {
             a.Data_Info.OverLay_Set_Num = 1;
             a.OverLay_Sets[0].Num = 1;
             a.Data_Count.OverLay_Entry_Num = 1;
             // The set and both counts agree with each other, so the entry's layer is the only
             // thing wrong: there are just layers 0 and 1.
             a.OverLay_Stack[0].Layer = 7;
         }},
        {"count beyond array", [](Attribute_Data& a) { a.Data_Count.Long_Cell_Num = 1000; }},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh data set, so one change cannot hide behind another.
        Fixture f = Filled();
        c.breakit(f.ad);
        EXPECT_FALSE(Check_Attribute_Data(f.ad).empty()) << c.what;
    }
}

TEST(Checker, FindsReferencesOutsideTheMapAndLayers) {
    {
        Fixture f = Filled();
        // The unchanged data must pass first; otherwise the failures expected below would prove
        // nothing.
        EXPECT_TRUE(Check_Attribute_References(f.ad, f.map).empty());
    }
    const struct {
        const char* what;
        std::function<void(Attribute_Data&)> breakit;
    } cases[] = {
        {"row names no map object", [](Attribute_Data& a) { a.Layer_Objects[1].Object_Number = 99; }},
        {"row names no synthetic object",
         [](Attribute_Data& a) { a.Layer_Objects[1].Kind = Layer_Object_Kind::Synthetic_Object; }},
        {"dummy flags", [](Attribute_Data& a) { a.Layers[0].Dummy_Group.pop_back(); }},
        {"inner data",
         [](Attribute_Data& a) {
             // Layer 0 has only two items, so inner data cannot come from item 5.
             a.Data_Items[0].Settings.Size_Settings.Inner_Data = Inner_Data_Setting{true, 5, 0};
         }},
        {"curve item",
         [](Attribute_Data& a) {
             a.Data_Count.Curve_Num = 1;
             // The entry itself is counted properly, but layer 1 has no item 7.
             a.Curve_Stack[0] = Curve_Entry{1, 0, 7, 0, 0};
         }},
        {"series entry",
         [](Attribute_Data& a) {
             a.Data_Info.Series_Set_Num = 1;
             a.Series_Sets[0].Num = 1;
             a.Data_Count.Series_Entry_Num = 1;
             a.Series_Stack[0] = SeriesDataSet{0, 0, Total_Display::Per_Layer, Display_Graph,
                                               Solo_Mode::Paint};  // a graph dataset the layer lacks
         }},
    };
    for (const auto& c : cases) {
        Fixture f = Filled();
        c.breakit(f.ad);
        // These changes leave the arrays sound in themselves, so the first check has to accept
        // them. Only the second, which also receives the map, may object; this keeps the duties of
        // the two checks apart.
        EXPECT_TRUE(Check_Attribute_Data(f.ad).empty()) << c.what;
        EXPECT_FALSE(Check_Attribute_References(f.ad, f.map).empty()) << c.what;
    }
}
