// Mode availability, default class styles, colour gradations and the
// default datasets of new data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "attrdata/class_division.h"
#include "attrdata/dataset_init.h"
#include "attrdata/mode_styles.h"
#include "attrdata/tests/attr_fixture.h"

using namespace attr_test;

TEST(ModeEnable, ByDataKindAndLayerKind) {
    // The unit decides the data kind, so the same two texts serve as numeric, category or string
    // data. The rows pair three data kinds with five layer kinds, and each character of modes
    // stands for one mode.
    const struct {
        const char* unit;
        int16_t layer_kind;
        const char* modes;
    } cases[] = {
        {"", Layer_Point, "11111111"},
        {"", Layer_Area, "11111111"},
        {"", Layer_Line, "11000010"},
        {"", Layer_Trip_Data, "10000010"},
        {"", Layer_Trip_Definition, "10000010"},
        {"CAT", Layer_Point, "10001110"},
        {"CAT", Layer_Area, "10001110"},
        {"CAT", Layer_Line, "10000010"},
        {"CAT", Layer_Trip_Data, "10000010"},
        {"CAT", Layer_Trip_Definition, "10000010"},
        {"STR", Layer_Point, "00000000"},
        {"STR", Layer_Area, "00000000"},
        {"STR", Layer_Line, "00000010"},
        {"STR", Layer_Trip_Data, "00000000"},
        {"STR", Layer_Trip_Definition, "00000000"},
    };
    for (const auto& c : cases) {
        Fixture f;
        const int32_t L = f.Layer("L", c.layer_kind, {0, 1});
        const int32_t i = f.Item(L, "t", c.unit, Texts({"1", "2"}));
        EXPECT_EQ(Set_DataItem_Mode_Enable(f.ad, L, i), c.modes) << c.unit << " on " << c.layer_kind;
        // The call must also store in the item the same text it returns.
        EXPECT_EQ(Get_Item_Ref(f.ad, i, L).Mode_Enable, c.modes);
    }
}

// With a white end, each inner colour is moved half a step towards white. Five colours have steps
// of 0.25, so from black to white the inner positions are 0.375, 0.625 and 0.875 instead of 0.25,
// 0.5 and 0.75; times 255 and rounded that is 96, 159 and 223. The two ends stay exact.
TEST(Gradation, EndsExactAndInnerColoursLeanTowardsWhite) {
    std::vector<int32_t> g = Get_Gradation_Colors(RGB_Color(0, 0, 0), RGB_Color(255, 255, 255), 5);
    std::vector<int32_t> grey;
    for (int v : {0, 96, 159, 223, 255}) grey.push_back(RGB_Color(v, v, v));
    EXPECT_EQ(g, grey);
    // White at the start leans the other way: t = 0, 0.125, 0.375, 0.625, 1.
    g = Get_Gradation_Colors(RGB_Color(255, 255, 255), RGB_Color(0, 0, 0), 5);
    grey.clear();
    for (int v : {255, 223, 159, 96, 0}) grey.push_back(RGB_Color(v, v, v));
    EXPECT_EQ(g, grey);
    EXPECT_EQ(Get_Gradation_Colors(RGB_Color(255, 255, 255), RGB_Color(10, 20, 30), 2),
              (std::vector<int32_t>{RGB_Color(255, 255, 255), RGB_Color(10, 20, 30)}));
    // No white end: plain steps; bits above 24 are ignored.
    EXPECT_EQ(Get_Gradation_Colors(RGB_Color(0, 0, 0) | 0x1000000, RGB_Color(200, 100, 0), 3),
              (std::vector<int32_t>{0, RGB_Color(100, 50, 0), RGB_Color(200, 100, 0)}));
    // A single colour has no step to divide and is simply the start colour.
    EXPECT_EQ(Get_Gradation_Colors(5, 9, 1), (std::vector<int32_t>{5}));
}

TEST(Gradation, SplitAndAnchor) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Area, {0, 1});
    const int32_t i = f.Item(L, "t", "", Texts({"1", "2"}));
    Set_Class_Number(f.ad, i, L, 5);
    Paint_Setting& ps = Get_Item_Ref(f.ad, i, L).Settings.Paint_Settings;
    ps.Start_Color = RGB_Color(0, 0, 0);
    ps.Middle_Color = RGB_Color(200, 0, 0);
    ps.End_Color = RGB_Color(0, 0, 200);
    // Looks the item up on each call and reads its colours from First_Class on, so the result
    // always shows the present state.
    auto colors = [&] {
        const Data_Item& it = Get_Item_Ref(f.ad, i, L);
        std::vector<int32_t> c;
        for (int32_t k = 0; k < it.Class_Num; ++k) c.push_back(f.ad.Classes[it.First_Class + k].Color);
        return c;
    };
    // Class 2 takes the middle colour and both sides are filled in from there: red runs 0, 100,
    // 200 up to it, and class 3 is halfway between the middle and end colours.
    Set_Class_Color_Split(f.ad, i, L, 2);
    EXPECT_EQ(colors(), (std::vector<int32_t>{0, RGB_Color(100, 0, 0), RGB_Color(200, 0, 0), RGB_Color(100, 0, 100),
                                              RGB_Color(0, 0, 200)}));
    const std::vector<int32_t> before = colors();
    // When the new anchor equals the old one nothing is recoloured, and the colour passed in is
    // not used.
    Set_Class_Color_Anchor(f.ad, i, L, 2, 2, 12345);
    EXPECT_EQ(colors(), before);
    // New anchor 4 after old anchor 2: classes 2..4 from the middle colour to the new one.
    Set_Class_Color_Anchor(f.ad, i, L, 4, 2, RGB_Color(0, 200, 0));
    EXPECT_EQ(colors(), (std::vector<int32_t>{0, RGB_Color(100, 0, 0), RGB_Color(200, 0, 0), RGB_Color(100, 100, 0),
                                              RGB_Color(0, 200, 0)}));
    // New anchor 1 before old anchor 2: 0..1 from the start, 1..2 to the middle colour.
    Set_Class_Color_Anchor(f.ad, i, L, 1, 2, RGB_Color(0, 0, 100));
    EXPECT_EQ(colors(), (std::vector<int32_t>{0, RGB_Color(0, 0, 100), RGB_Color(200, 0, 0), RGB_Color(100, 100, 0),
                                              RGB_Color(0, 200, 0)}));
}

TEST(ClassStyle, MarksHatchesAndLines) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Area, {0, 1});
    const int32_t n = f.Item(L, "n", "", Texts({"1", "2"}));
    Set_Class_Number(f.ad, n, L, 12);
    const Data_Item& it = Get_Item_Ref(f.ad, n, L);
    // A different red for each class lets the checks below tell whose colour a line took. Class 3
    // is then made white, because a white class must get a grey line instead of a white one.
    for (int32_t k = 0; k < 12; ++k) f.ad.Classes[it.First_Class + k].Color = RGB_Color(k, 0, 0);
    f.ad.Classes[it.First_Class + 3].Color = RGB_Color(255, 255, 255);
    Init_Class_Style(f.ad, f.styles, n, L, 0);
    const Class_Data* c = &f.ad.Classes[it.First_Class];
    EXPECT_EQ(c[0].Mark.Word, "Ａ");
    EXPECT_EQ(c[11].Mark.Word, "Ｌ");
    EXPECT_EQ(c[0].Mark.Font.Face, "base");
    EXPECT_EQ(c[8].Tile.Spacing, 10 * 8 + 8);  // table cell (8, 9 - 1): the count is held at 9
    EXPECT_EQ(c[9].Tile.Kind, 7);              // beyond the table: no hatch
    EXPECT_EQ(c[3].Line.Main.Color, RGB_Color(200, 200, 200));
    EXPECT_EQ(c[2].Line.Main.Color, RGB_Color(2, 0, 0));
    EXPECT_EQ(c[2].Line.Main.Broken[0].Color, RGB_Color(2, 0, 0));
    EXPECT_EQ(c[10].Line.Main.Style, 0);
    EXPECT_EQ(c[11].Line.Main.Style, -1);  // the last class of a numeric item on an area layer

    // Classes appended later get no hatch.
    Set_Class_Number(f.ad, n, L, 14);
    Init_Class_Style(f.ad, f.styles, n, L, 12);
    // The item is looked up again because the class count has changed; an earlier First_Class, or
    // the pointer c into the array, may no longer fit.
    EXPECT_EQ(f.ad.Classes[Get_Item_Ref(f.ad, n, L).First_Class + 12].Tile.Kind, 7);
    EXPECT_EQ(f.ad.Classes[Get_Item_Ref(f.ad, n, L).First_Class + 13].Mark.Word, "Ｎ");
    f.Expect_Consistent();
}

TEST(NewDataSet, DatasetsPerLayerKind) {
    Fixture f;
    f.Layer("p0", Layer_Point, {0});
    f.Layer("p1", Layer_Point, {1});
    const int32_t trip = f.Layer("t", Layer_Trip_Data, {-1, -1}, {"A\tx", "A\ty"});
    f.Item(trip, "場所", "", Texts({"1", "2"}));
    f.Item(trip, "到着時間", "", Texts({"100.5", "300"}));
    f.Item(trip, "出発時間", "", Texts({"200", "150.25"}));
    f.Layer("p2", Layer_Point, {2});
    const int32_t def = f.Layer("d", Layer_Trip_Definition, {-1}, {"A"});
    f.Layer("line", Layer_Line, {3});
    // From here to the old title, leftovers of earlier use are planted, so that the zeros and
    // empty texts checked later prove a reset.
    f.ad.Layers[1].Current_Item = 3;
    f.ad.Layers[1].Layer_Display_Type = 2;
    f.ad.Data_Info.Current_Layer = 4;
    f.ad.Data_Info.Total_Mode = Total_Display::Overlay;
    f.ad.Data_Count.OverLay_Entry_Num = 5;
    f.ad.OverLay_Sets[0].Title = "old";

    Init_New_Data_Set(f.ad, f.env);
    const Attribute_Data& a = f.ad;
    EXPECT_EQ(a.Data_Info.Total_Mode, Total_Display::Per_Layer);
    EXPECT_EQ(a.Data_Info.Current_Layer, 0);
    EXPECT_EQ(a.Layers[1].Current_Item, 0);
    EXPECT_EQ(a.Layers[1].Layer_Display_Type, 0);
    // Three point layers and the line layer get one graph and one label dataset each, which makes
    // 4; the trip layer gets a trip dataset instead, and the definition layer gets none.
    EXPECT_EQ(a.Data_Count.Graph_DataSet_Num, 4);
    EXPECT_EQ(a.Data_Count.Label_DataSet_Num, 4);
    EXPECT_EQ(a.Data_Count.Trip_DataSet_Num, 1);
    EXPECT_EQ(a.Layers[0].Graph.First, 0);
    EXPECT_EQ(a.Layers[1].Graph.First, 1);
    EXPECT_EQ(a.Layers[3].Graph.First, 2);  // the movement layer took no graph index
    EXPECT_EQ(a.Layers[3].Label.First, 2);
    EXPECT_EQ(a.Layers[trip].Trip.First, 0);
    EXPECT_EQ(a.Layers[trip].Trip.Num, 1);
    EXPECT_EQ(a.Layers[trip].Graph.Num, 0);
    EXPECT_EQ(a.Layers[def].Graph.Num + a.Layers[def].Label.Num + a.Layers[def].Trip.Num, 0);
    // The mark size depends on the layer kind: 3 for points, 1 for lines, 2 for movement data.
    EXPECT_EQ(a.Layers[0].Object_Mark.Font.Size, 3.0f);
    EXPECT_EQ(a.Layers[5].Object_Mark.Font.Size, 1.0f);
    EXPECT_EQ(a.Layers[trip].Object_Mark.Font.Size, 2.0f);
    EXPECT_EQ(a.Data_Info.OverLay_Set_Num, 1);
    EXPECT_EQ(a.Data_Info.Series_Set_Num, 1);
    EXPECT_EQ(a.Data_Count.OverLay_Entry_Num, 0);
    EXPECT_EQ(a.OverLay_Sets[0].Title, "");
    EXPECT_EQ(a.OverLay_Sets[0].Num, 0);
    EXPECT_EQ(a.ObjectKind_Mark.size(), 3u);
    EXPECT_EQ(a.ObjectKind_Mark[2].Shape, f.styles.Default_Mark_Info.Shape);

    // The movement dataset spans the earliest and latest of its time items.
    EXPECT_EQ(a.Trip_DataSets[0].Start_Time, 100.5);
    EXPECT_EQ(a.Trip_DataSets[0].End_Time, 300);
    EXPECT_EQ(a.Trip_DataSets[0].Stay_Item, 1);
    EXPECT_EQ(a.Trip_DataSets[0].Move_Item, 1);

    const GraphDataSet& g = a.Graph_DataSets[0];
    EXPECT_EQ(g.Item_Tile[0].Line.Main.Color, RGB_Color(255, 255, 255));
    EXPECT_EQ(g.Item_Tile[9].Line.Main.Color, RGB_Color(128, 128, 0));
    EXPECT_EQ(g.Item_Tile[11].Line.Main.Color, 0);
    EXPECT_EQ(g.Size_Mode, 1);
    EXPECT_EQ(g.Value_Ratio, 1.5f);
    EXPECT_TRUE(g.Frame_Tile.Back_On);
    const LabelDataSet& l = a.Label_DataSets[0];
    EXPECT_EQ(l.Data_Font.Size, 2.0f);
    EXPECT_TRUE(l.Unit_Flag);
    EXPECT_FALSE(l.Dummy_Flag);
    EXPECT_EQ(l.Name1_Priority, 1);
    EXPECT_EQ(l.Name_Back.Kind, 7);
    EXPECT_EQ(l.Frame_Line.Main.Style, -1);
    EXPECT_EQ(l.Fringe_Color, RGB_Color(255, 255, 255));
    f.Expect_Consistent();
}

TEST(NewDataSet, FirstPlaceOfTheOutputWindow) {
    Output_Window_Metrics m;
    m.Screen_Width = 15360;  // 1024 x 768 pixels at 15 twips
    m.Screen_Height = 11520;
    m.Horizontal_Chrome = 120;
    m.Vertical_Chrome = 600;
    m.StatusBar_Height = 300;
    // An extent wider than it is tall fixes the height first, at 0.7 of the screen height: 11520 *
    // 0.7 = 8064. The width follows from the height without its chrome, times 1.41, plus the side
    // chrome.
    const Print_Window_Position land = Init_Print_Window_Pos(Rect_Data{0, 0, 200, 100}, m);
    EXPECT_FLOAT_EQ(land.Height, 8064);
    EXPECT_FLOAT_EQ(land.Width, 120 + (8064 - 600) * 1.41f);
    EXPECT_FLOAT_EQ(land.Top, 11520 / 2 - 8064 / 2);
    // A tall extent works the other way round: the width is 0.45 of the screen, 15360 * 0.45 =
    // 6912, and the height follows from it. Here the status bar is added as well as the vertical
    // chrome.
    const Print_Window_Position port = Init_Print_Window_Pos(Rect_Data{0, 0, 100, 200}, m);
    EXPECT_FLOAT_EQ(port.Width, 6912);
    EXPECT_FLOAT_EQ(port.Height, 300 + 600 + (6912 - 120) * 1.41f);
    // The window is centred across the screen: 7680 - 3456 = 4224.
    EXPECT_FLOAT_EQ(port.Left, 15360 / 2 - 6912 / 2);
}
