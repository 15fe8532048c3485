// The legend settings a drawing leaves, for every display and mode, and the
// places of new legends.
#include <gtest/gtest.h>

#include "draw/legend_settings.h"
#include "engine_fixture.h"

using namespace engine_test;

namespace {

// Entries in short: kind, layer, item, mode, title; the special flags as
// kinds "L" (line kinds) and "D" (dummy points).
std::string Describe(const std::vector<Legend_Setting>& list) {
    std::string s;
    for (const Legend_Setting& e : list) {
        if (!s.empty()) s += " | ";
        if (e.LineKind_Flag)
            s += "L";
        else if (e.Dummy_Flag)
            s += "D";
        else
            // The kind and the stored number of the entry's mode, or its graph kind.
            s += std::to_string(static_cast<int32_t>(e.Kind)) + "," + std::to_string(e.Layer) + "," +
                 std::to_string(e.Item) + "," +
                 std::to_string(e.Kind == Legend_Kind::Graph_DataSet ? Stored_Number(e.Graph_Kind)
                                                                     : Stored_Number(e.Mode)) +
                 "," + e.Title;
    }
    return s;
}

struct Legend_Data : Engine_Data {
    int32_t pop, rate, kind;  // items of the station layer
    Legend_Data() {
        pop = Add_Value_Item(ad, em.map, 2, "人口", {"1", "2", "3"}, Solo_Mode::Paint);
        rate = Add_Value_Item(ad, em.map, 2, "比率", {"1", "2", "3"}, Solo_Mode::Paint);
        kind = Add_Class_Item(ad, em.map, 2, "種別", {"a", "b", "c"}, Solo_Mode::Class_Symbol);
        ad.Data_Info.Current_Layer = 2;
        ad.Data_Info.Total_Mode = Total_Display::Per_Layer;
        ad.Layers[2].Current_Item = pop;
        GraphDataSet g;
        g.Title = "構成";
        g.Graph_Kind = Graph_Type::Value;
        ad.Graph_DataSets = {GraphDataSet{}, g};
        ad.Layers[2].Graph = {1, 0, 2};  // current 1: the dataset "構成"
        TripDataSet t;
        t.Title = "移動";
        t.Graph_Mode = Trip_Graph::Layer_Items;
        t.Stay_Item = 2 + pop;
        t.Move_Item = 2 + rate;
        t.Stay_Drawing = Trip_Drawing::Line;
        t.Move_Drawing = Trip_Drawing::Paint;
        ad.Trip_DataSets = {t};
        ad.Layers[2].Trip = {0, 0, 1};
    }
    std::string Make(Legend_Context lc = {}) {
        std::vector<Point_Data> positions{Point_Data{}};
        int32_t num = 1;
        return Describe(Make_Legend_Settings(ad, lc, positions, num));
    }
};

}  // namespace

TEST(LegendSettings, SingleLayerDisplays) {
    struct Case {
        const char* name;
        int32_t display;
        Solo_Mode mode;
        Inner_Data_Setting inner;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"paint", 0, Solo_Mode::Paint, {}, "0,2,0,0,"},
        {"symbol size without inner data", 0, Solo_Mode::Symbol_Size, {}, "0,2,0,1,"},
        {"symbol size, inner data painted", 0, Solo_Mode::Symbol_Size, {true, 1, 0}, "0,2,0,1,人口 | 0,2,1,0,比率"},
        {"symbol count, inner data hatched", 0, Solo_Mode::Symbol_Count, {true, 1, 1}, "0,2,0,2,人口 | 0,2,1,4,比率"},
        {"class symbol, inner data", 0, Solo_Mode::Class_Symbol, {true, 2, 1}, "0,2,0,5,人口 | 0,2,2,4,種別"},
        {"symbol rotation, inner data", 0, Solo_Mode::Symbol_Rotation, {true, 1, 0}, "0,2,0,7,人口 | 0,2,1,0,比率"},
        {"hatch ignores an inner setting", 0, Solo_Mode::Hatch, {true, 1, 0}, "0,2,0,4,"},
        {"isolines", 0, Solo_Mode::Isoline, {}, "0,2,0,3,"},
        {"lines", 0, Solo_Mode::Line, {}, "0,2,0,6,"},
        {"graph set", 1, Solo_Mode::Paint, {}, "1,2,1,1,"},
        {"label set", 2, Solo_Mode::Paint, {}, ""},
        {"movement by the layer's items", 3, Solo_Mode::Paint, {}, "0,2,0,6,人口 | 0,2,1,0,比率"},
    };
    for (const Case& c : cases) {
        Legend_Data d;
        d.ad.Layers[2].Layer_Display_Type = c.display;
        Data_Item& it = Get_Item_Ref(d.ad, d.pop, 2);
        it.Mapping_Mode = c.mode;
        it.Settings.Size_Settings.Inner_Data = c.inner;
        it.Settings.Count_Settings.Inner_Data = c.inner;
        it.Settings.ClassMark_Settings = c.inner;
        it.Settings.Turn_Settings.Inner_Data = c.inner;
        EXPECT_EQ(d.Make(), c.want) << c.name;
    }
}

TEST(LegendSettings, SpecialLegendsComeLastAndBlankMapsHaveOnlyThem) {
    Legend_Data d;
    Legend_Context lc;
    lc.LineKind_Legend = lc.Point_Dummy_Legend = true;
    EXPECT_EQ(d.Make(lc), "0,2,0,0, | L | D");
    lc.Blank_Map = true;
    EXPECT_EQ(d.Make(lc), "L | D");
    lc.LineKind_Legend = lc.Point_Dummy_Legend = false;
    EXPECT_EQ(d.Make(lc), "");
}

TEST(LegendSettings, OverlaySets) {
    Legend_Data d;
    d.ad.Data_Info.Total_Mode = Total_Display::Overlay;
    d.ad.Data_Info.Current_OverLay_Set = 0;
    Get_Item_Ref(d.ad, d.rate, 2).Settings.Contour_Settings.Kind = Isoline_Kind::Regular;        // plain isolines
    Get_Item_Ref(d.ad, d.kind, 2).Settings.Contour_Settings.Kind = Isoline_Kind::Painted_Bands;  // painted bands
    Get_Item_Ref(d.ad, d.pop, 2).Settings.Size_Settings.Inner_Data = {true, d.kind, 1};
    d.ad.OverLay_Stack = {
        {2, d.rate, 0, Solo_Mode::Isoline, true},     // isolines as lines: no legend
        {2, d.kind, 0, Solo_Mode::Isoline, true},     // bands painted: a paint legend
        {2, d.pop, 0, Solo_Mode::Symbol_Size, true},  // symbols with hatched inner data
        {2, d.rate, 0, Solo_Mode::Paint, false},      // no legend asked for
        {2, 1, 1, Solo_Mode::Paint, true},            // the graph dataset
        {2, 0, 2, Solo_Mode::Paint, true},            // labels: none
        {2, 0, 3, Solo_Mode::Paint, false},           // movement data: whatever its flag
    };
    d.ad.OverLay_Sets = {OverLay_Set{"重ね合わせ", 7, 0, false}};
    EXPECT_EQ(d.Make(), "0,2,2,0,種別 | 0,2,0,1,人口 | 0,2,2,4,種別 | 1,2,1,1,構成 | 3,2,0,6,人口 | 3,2,1,0,比率");
    // The always-overlay list in its drawing order.
    Legend_Context lc;
    lc.Always_Overlay = true;
    lc.Draw_List = {d.ad.OverLay_Stack[4], d.ad.OverLay_Stack[1]};
    EXPECT_EQ(d.Make(lc), "1,2,1,1,構成 | 0,2,2,0,種別");
}

TEST(LegendSettings, NewLegendsMoveOnAndStopAtTheEdge) {
    Legend_Data d;
    d.ad.Layers[2].Layer_Display_Type = 0;
    Get_Item_Ref(d.ad, d.pop, 2).Mapping_Mode = Solo_Mode::Symbol_Size;
    Get_Item_Ref(d.ad, d.pop, 2).Settings.Size_Settings.Inner_Data = {true, 1, 0};
    Legend_Context lc;
    lc.LineKind_Legend = true;  // three entries
    lc.Fractions = true;
    std::vector<Point_Data> pos{{0.9f, 0.5f}};
    int32_t num = 1;
    EXPECT_EQ(Make_Legend_Settings(d.ad, lc, pos, num).size(), 3u);
    ASSERT_EQ(num, 3);
    ASSERT_EQ(pos.size(), 3u);
    EXPECT_FLOAT_EQ(pos[1].X, 0.95f);
    EXPECT_FLOAT_EQ(pos[1].Y, 0.55f);
    EXPECT_FLOAT_EQ(pos[2].X, 0.95f);  // 1.0 would pass 0.98
    EXPECT_FLOAT_EQ(pos[2].Y, 0.6f);

    lc.Fractions = false;
    lc.Map_Extent = {0, 0, 100, 200};
    lc.Visible_Rect = {0, 0, 50, 100};
    pos = {{40, 80}};
    num = 1;
    Make_Legend_Settings(d.ad, lc, pos, num);
    EXPECT_FLOAT_EQ(pos[1].X, 45);
    EXPECT_FLOAT_EQ(pos[1].Y, 90);
    EXPECT_FLOAT_EQ(pos[2].X, 50);
    EXPECT_FLOAT_EQ(pos[2].Y, 100);
    // Positions already there are kept.
    pos = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
    num = 4;
    Make_Legend_Settings(d.ad, lc, pos, num);
    EXPECT_EQ(num, 4);
    EXPECT_FLOAT_EQ(pos[3].X, 4);
}

// A list made anew takes, for each entry that describes the same legend as
// the one before it at its index, that entry's column height always and
// its box size when asked (a drawing that does not go to the screen).
TEST(LegendSettings, ANewListKeepsWhatTheSameLegendsHad) {
    auto entry = [](int32_t layer, int32_t item, int16_t mode) {
        Legend_Setting e;
        e.Layer = layer, e.Item = item, e.Mode = Stored_Solo_Mode(mode);
        return e;
    };
    std::vector<Legend_Setting> old{entry(0, 1, 0), entry(0, 2, 0), entry(1, 0, 1)};
    for (size_t i = 0; i < old.size(); ++i) {
        old[i].Column_Height = 10.0f * float(i + 1);
        old[i].Box_Width = old[i].Box_Height = float(i + 1);
    }
    // The second legend is another now; a fourth is new.
    const std::vector<Legend_Setting> made{entry(0, 1, 0), entry(0, 2, 4), entry(1, 0, 1), entry(2, 0, 0)};
    std::vector<Legend_Setting> now = made;
    Keep_Legend_Column_Heights(old, now);
    EXPECT_EQ(now[0].Column_Height, 10);
    EXPECT_EQ(now[1].Column_Height, 0);
    EXPECT_EQ(now[2].Column_Height, 30);
    EXPECT_EQ(now[3].Column_Height, 0);
    EXPECT_EQ(now[0].Box_Width, 0);  // sizes only when asked
    now = made;
    Keep_Legend_Box_Sizes(old, now);
    EXPECT_EQ(now[0].Box_Width, 1);
    EXPECT_EQ(now[1].Box_Height, 0);
    EXPECT_EQ(now[2].Box_Height, 3);
    EXPECT_EQ(now[0].Column_Height, 0);
}
