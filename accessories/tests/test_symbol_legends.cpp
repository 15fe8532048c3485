// The legends of the symbol size and count modes, of the map's line kinds
// and dummy points, and of graph datasets, laid out with fixed text
// metrics (text 20 pixels high, half-width characters 10 wide, others 20).
#include <cmath>

#include "accessory_fixture.h"

using namespace acc_test;

namespace {

struct Symbol_Drawing : Test_Drawing {
    int32_t layer = -1, item = -1;
    explicit Symbol_Drawing(int16_t kind = Layer_Point, bool missing = false) {
        layer = Add_Test_Layer("駅", kind, 3);
        item = Add_Test_Item(layer, "乗客", "人", {"5", "60", missing ? "" : "150"}, Solo_Mode::Symbol_Size);
        MarkSize_Setting& s = Size();
        s.Mark = Program_Style_Presets.Default_Mark_Info;
        s.Mark.Shape = 1;  // not a circle: the stack of samples
        s.Mark.Font.Size = 20;
        s.Max_Value = 100;
        s.Legend_Value = {0, 100, 50, -5, 20};
        s.Negative_Tile = Solid_Tile(RGB_Value(0, 0, 255), Program_Style_Presets);
    }
    MarkSize_Setting& Size() { return Get_Item_Ref(ad, item, layer).Settings.Size_Settings; }
    Legend_Layout Size_Legend(double r = 0) {
        return *Layout_Symbol_Size_Legend(Env(), 0, 0, r, 0, "(人)", layer, item);
    }
};

std::vector<double> Mark_Ys(const Legend_Layout& l) {
    std::vector<double> y;
    for (const Mark_Shape* m : l.Shapes.All<Mark_Shape>()) y.push_back(m->Y);
    return y;
}

}  // namespace

TEST(SymbolSizeLegend, SamplesLargestFirstInAStack) {
    Symbol_Drawing d;
    std::vector<double> values;
    EXPECT_EQ(Get_Legend_Sample_Values(d.ad, d.layer, d.item, values), 3);
    EXPECT_EQ(values, (std::vector<double>{100, 50, 20, 0, -5}));
    const Legend_Layout l = d.Size_Legend();
    // Radii 10, 7 and 4; rows at least 1.5 text heights.
    EXPECT_PX(l.H, 90);
    EXPECT_PX(l.W, 30 + 70);  // symbol column 20, a blank, "100(人)"
    EXPECT_EQ(Mark_Ys(l), (std::vector<double>{10, 37, 64}));
    EXPECT_PX(l.Shapes.Find_Text("100(人)")->Y, 10);
    EXPECT_PX(l.Shapes.Find_Text("50")->Y, 40);
    EXPECT_PX(l.Shapes.Find_Text("20")->X, 30);
    EXPECT_EQ(l.Shapes.Find_Text("0"), nullptr);

    // A turned square widens the symbol column by its bounding box.
    d.Size().Mark.Font.Angle = 45;
    EXPECT_NEAR(d.Size_Legend().Shapes.Find_Text("20")->X, 2 * 10 * std::sqrt(2.0) + 10, 1e-3);
}

TEST(SymbolSizeLegend, NestedCirclesOnlyForCircleShapes) {
    Symbol_Drawing d;
    d.Size().Mark.Shape = 0;
    const Legend_Layout l = d.Size_Legend();
    const auto marks = l.Shapes.All<Mark_Shape>();
    ASSERT_EQ(marks.size(), 3u);
    // R = 1.1 x 10: every circle stands on the base line fh/2 + 2R.
    for (const Mark_Shape* m : marks) EXPECT_PX(m->Y + m->Radius, 10 + 22);
    EXPECT_PX(marks[0]->X, 11);
    EXPECT_PX(l.Shapes.Find_Text("100(人)")->X, 33);
    EXPECT_PX(l.Shapes.Find_Text("100(人)")->Y, 12 - 10);
    EXPECT_PX(l.Shapes.Find_Text("50")->Y, 32 - 10);  // a text height below the label above
    EXPECT_PX(l.H, 62);
    EXPECT_PX(l.W, 70 + 33);
    EXPECT_EQ(l.Shapes.All<Line_Shape>().size(), 9u);  // three leader lines a circle
    // The option off, or a word mark, gives the stack.
    d.Style().Legend_Style.Symbol_Legend.Compact_Circles = 0;
    EXPECT_PX(d.Size_Legend().H, 90);
}

TEST(SymbolSizeLegend, SignAndMissingSamples) {
    Symbol_Drawing d(Layer_Point, true);
    Get_Item_Ref(d.ad, d.item, d.layer).Min_Value = -3;
    d.Style().Missing_Legend.Marks[0].Font.Size = 10;
    const Legend_Layout l = d.Size_Legend();
    EXPECT_PX(l.H, 90 + 3 * 20 + 0.5 * 20 + 20);
    const Text_Shape* pos = l.Shapes.Find_Text("正の値");
    const Text_Shape* neg = l.Shapes.Find_Text("負の値");
    ASSERT_TRUE(pos && neg);
    EXPECT_PX(neg->Y - pos->Y, 20);
    const auto marks = l.Shapes.All<Mark_Shape>();
    ASSERT_EQ(marks.size(), 6u);
    EXPECT_EQ(marks[4]->Mark.Fill.Line.Main.Color, RGB_Value(0, 0, 255));  // the negative sample
    EXPECT_PX(marks[5]->Y, 150 + 10 + 10);
    EXPECT_NE(l.Shapes.Find_Text("欠損値"), nullptr);
    // Symbols painted by another item show no sign samples; hatched ones do.
    d.Size().Inner_Data.Flag = true;
    EXPECT_EQ(d.Size_Legend().Shapes.Find_Text("正の値"), nullptr);
    d.Size().Inner_Data.Inner_Mode = 1;
    EXPECT_NE(d.Size_Legend().Shapes.Find_Text("正の値"), nullptr);
}

TEST(SymbolSizeLegend, LineLayersShowLinesOfTheirWidth) {
    Symbol_Drawing d(Layer_Line);
    const Legend_Layout l = d.Size_Legend();
    const auto lines = l.Shapes.All<Line_Shape>();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FLOAT_EQ(lines[0]->Pattern.Main.Width, 20);
    EXPECT_FLOAT_EQ(lines[1]->Pattern.Main.Width, 10);
    EXPECT_PX(l.H, std::max(20 + 10, 30) + 30 + 30);
    // Nothing to show (no positive sample, a full-size value of 0) still lays out.
    d.Size().Legend_Value = {0, 0, 0, 0, 0};
    d.Size().Max_Value = 0;
    EXPECT_PX(d.Size_Legend().H, 0);
}

TEST(SymbolCountLegend, BlockSignsAndMargin) {
    Symbol_Drawing d;
    MarkBlock_Setting& c = Get_Item_Ref(d.ad, d.item, d.layer).Settings.Count_Settings;
    c.Mark = Program_Style_Presets.Default_Mark_Info;
    c.Mark.Font.Size = 10;  // radius 5
    c.Value = 1234567;
    d.Style().Comma_Flag = -1;
    Get_Item_Ref(d.ad, d.item, d.layer).Min_Value = -3;
    const Legend_Layout l = *Layout_Symbol_Count_Legend(d.Env(), 0, 0, 20, 0, "(人)", d.layer, d.item);
    // With a title 20 high and a block 40 high the positive sample's centre
    // lies 90 below the top.
    const auto marks = l.Shapes.All<Mark_Shape>();
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_PX(marks[1]->Y, 90);
    EXPECT_PX(marks[2]->Y, 110);
    EXPECT_PX(l.H, 90 + 40);
    const Text_Shape* value = l.Shapes.Find_Text("　1,234,567(人)");
    ASSERT_NE(value, nullptr);
    EXPECT_PX(value->X, 12.5);
    EXPECT_PX(l.W, 12.5 + 150);
    EXPECT_EQ(l.Margin, 16);  // a tenth of the width
    EXPECT_NE(l.Shapes.Find_Text("１個あたり"), nullptr);
    // A turned symbol moves the texts right by its bounding box.
    c.Mark.Font.Angle = 45;
    const Legend_Layout t = *Layout_Symbol_Count_Legend(d.Env(), 0, 0, 20, 0, "(人)", d.layer, d.item);
    EXPECT_NEAR(t.Shapes.Find_Text("１個あたり")->X, 2.5 * 5 * std::sqrt(2.0), 1e-3);
}

TEST(MapLegends, LineKindsListedWhenDrawnSelectedAndVisible) {
    Test_Drawing d;
    Line_Pattern visible = Program_Style_Presets.Default_Line_Pattern;
    Line_Pattern hidden = visible;
    hidden.Main.Style = -1;
    for (const char* name : {"境界", "道路", "河川"}) Add_LineKind(d.map, name, visible, -1);
    Add_LineKind(d.map, "透明", hidden, -1);
    d.Style().Legend_Style.LineKind_Legend.Show_Flags = "1011";
    d.Pass();
    d.record.Used_LinePattern_Flags = {true, true, false, true};
    Legend_Layout l = *Layout_LineKind_Legend(d.Env(), 0, 0);
    EXPECT_EQ(l.Shapes.Texts().size(), 1u);
    EXPECT_NE(l.Shapes.Find_Text("境界"), nullptr);
    EXPECT_PX(l.W, 40 + 8);
    EXPECT_PX(l.H, 20);
    EXPECT_PX(l.Margin, 1);
    EXPECT_EQ(l.Shapes.All<Line_Shape>()[0]->Points, (std::vector<Device_Point>{{0, 5}, {2, 15}, {4, 5}, {6, 15}}));
    d.Style().Legend_Style.LineKind_Legend.Line_Style = 1;
    l = *Layout_LineKind_Legend(d.Env(), 0, 0);
    EXPECT_EQ(l.Shapes.All<Line_Shape>()[0]->Points, (std::vector<Device_Point>{{0, 10}, {6, 10}}));
    // Nothing listed: only the box of the margins.
    d.record.Used_LinePattern_Flags.assign(4, false);
    l = *Layout_LineKind_Legend(d.Env(), 0, 0);
    EXPECT_PX(l.W, 8);
    EXPECT_PX(l.H, 0);
}

TEST(MapLegends, DummyPointRowsGrowWithLargeMarks) {
    Test_Drawing d;
    Add_ObjectKind(d.map, "駅", Shape_Point, -1);
    Add_ObjectKind(d.map, "港", Shape_Point, -1);
    Add_ObjectKind(d.map, "空港", Shape_Point, -1);
    d.ad.ObjectKind_Mark.assign(3, Program_Style_Presets.Default_Mark_Info);
    d.ad.ObjectKind_Mark[0].Font.Size = 10;
    d.ad.ObjectKind_Mark[1].Font.Size = 40;
    d.Pass();
    d.record.Drawn_Dummy_Group_Flags = {true, true, false};
    const Legend_Layout l = *Layout_Dummy_Point_Legend(d.Env(), 0, 0);
    EXPECT_PX(l.H, 20 + 60);
    EXPECT_PX(l.W, 20 + 60 + 1);
    const auto marks = l.Shapes.All<Mark_Shape>();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_PX(marks[1]->Y, 20 + 30);
    EXPECT_PX(marks[1]->X, 61 / 2.0);
    EXPECT_EQ(l.Shapes.Find_Text("空港"), nullptr);
    d.record.Drawn_Dummy_Group_Flags.assign(3, false);
    EXPECT_PX(Layout_Dummy_Point_Legend(d.Env(), 0, 0)->W, 1);
}

namespace {

struct Graph_Drawing : Test_Drawing {
    int32_t layer = -1;
    Graph_Drawing() {
        layer = Add_Test_Layer("県", Layer_Area, 3);
        for (const char* t : {"農業", "工業", "商業"})
            Add_Test_Item(layer, t, "億円", {"1", "2", "3"}, Solo_Mode::Paint);
        GraphDataSet g;
        g.Title = "産業";
        g.Item[1] = 1, g.Item[4] = 2, g.Item[9] = 3;
        g.Item_Num = 3;
        for (int s : {1, 4, 9}) g.Item_Tile[s] = Solid_Tile(RGB_Value(20 * s, 0, 0), Program_Style_Presets);
        g.Value_Size = 40;
        g.Value_Ratio = 1;
        g.Axis_Min = 10, g.Axis_Max = 30, g.Axis_Interval = 10;
        g.Bar_Flag = 1;
        g.Max_Size = 40;
        g.Max_Value = 100;
        g.Legend_Value = {10, 50, 0};
        g.Size_Mode = 1;
        ad.Graph_DataSets = {g};
        ad.Layers[layer].Graph = {0, 0, 1};
        for (int i = 0; i < 3; ++i) Get_Item_Ref(ad, i, layer).Average = 15 + 5 * i;
    }
    GraphDataSet& G() { return ad.Graph_DataSets[0]; }
};

}  // namespace

TEST(GraphLegends, BarsOfTheAveragesInSlotOrder) {
    Graph_Drawing d;
    const Legend_Layout l = *Layout_Line_Bar_Legend(d.Env(), 0, 0, d.layer, 0);
    // The chart widens to 1.5 times its width for five text heights of titles.
    const auto boxes = l.Shapes.All<Box_Shape>();
    ASSERT_EQ(boxes.size(), 4u);  // plot area and three bars
    EXPECT_EQ(boxes[0]->X2, 60);
    EXPECT_EQ(boxes[0]->Y2, 10 + 60);
    for (int h = 0; h < 3; ++h) {
        EXPECT_EQ(boxes[h + 1]->X1, 12 * (h + 1));
        EXPECT_EQ(boxes[h + 1]->X2, 12 * (h + 2));
        EXPECT_EQ(boxes[h + 1]->Y2, 100);  // the level of 0, below the plot area
        EXPECT_EQ(boxes[h + 1]->Fill.Line.Main.Color, RGB_Value(20 * std::array{1, 4, 9}[h], 0, 0));
    }
    EXPECT_EQ(boxes[1]->Y1, Round_Long(10 + 60 * (1 - 5.0 / 20)));
    EXPECT_EQ(l.Shapes.Find_Text("0"), nullptr);
    EXPECT_NE(l.Shapes.Find_Text("30(億円)"), nullptr);
    EXPECT_PX(l.H, 10 + 60 + 5 + 40);
    EXPECT_PX(l.Margin, 10);
    // The titles under the chart are written downwards, characters upright.
    const Text_Shape* title = l.Shapes.Find_Text("農\r\n業");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Font.Angle, 0);
    EXPECT_EQ(title->H_Align, 1);
    EXPECT_EQ(title->V_Align, 0);
    EXPECT_PX(title->X, 12 * 1.5);
    EXPECT_EQ(l.Shapes.Find_Text("農業"), nullptr);
}

TEST(GraphLegends, ZeroLineAndBrokenAxes) {
    Graph_Drawing d;
    d.G().Axis_Min = -10;
    d.G().Axis_Max = 20;
    Legend_Layout l = *Layout_Line_Bar_Legend(d.Env(), 0, 0, d.layer, 0);
    const Text_Shape* zero = l.Shapes.Find_Text("0");
    ASSERT_NE(zero, nullptr);
    EXPECT_PX(zero->Y, 10 + 60 * (1 - 10.0 / 30) - 10);
    // An axis without length or a tick interval of 0: no ticks and no data.
    d.G().Axis_Interval = 0;
    l = *Layout_Line_Bar_Legend(d.Env(), 0, 0, d.layer, 0);
    EXPECT_EQ(l.Shapes.All<Box_Shape>().size(), 1u);
    EXPECT_TRUE(l.Shapes.All<Line_Shape>().empty());
    // A dataset without items has no legend.
    d.G().Item.fill(0);
    EXPECT_FALSE(Layout_Line_Bar_Legend(d.Env(), 0, 0, d.layer, 0));
}

TEST(GraphLegends, PieScaleAndSamplePie) {
    Graph_Drawing d;
    d.G().Graph_Kind = Graph_Type::Share;
    Legend_Layout l = *Layout_Pie_Band_Legend(d.Env(), 0, 0, d.layer, 0);
    const auto marks = l.Shapes.All<Mark_Shape>();
    ASSERT_EQ(marks.size(), 2u);  // 50 and 10; 0 is left out
    EXPECT_PX(marks[0]->Radius, Get_Circle_Radius(d.ctx, 40, 50, 100));
    EXPECT_GT(marks[0]->Radius, marks[1]->Radius);
    EXPECT_EQ(l.Shapes.All<Fan_Shape>().size(), 3u);
    EXPECT_NE(l.Shapes.Find_Text("50(億円)"), nullptr);

    d.Style().Legend_Style.Pie_Legend_Shape = 1;
    l = *Layout_Pie_Sample_Legend(d.Env(), 0, 0, d.layer, 0);
    const Text_Shape* a = l.Shapes.Find_Text("農業");
    const Text_Shape* b = l.Shapes.Find_Text("工業");
    const Text_Shape* c = l.Shapes.Find_Text("商業");
    ASSERT_TRUE(a && b && c);
    // The bottom title centred below the pie, the upper two above their anchors.
    EXPECT_EQ(b->H_Align, 1);
    EXPECT_EQ(b->V_Align, 0);
    EXPECT_EQ(a->V_Align, 2);
    EXPECT_EQ(a->H_Align, 0);
    EXPECT_EQ(c->V_Align, 2);
    EXPECT_EQ(c->H_Align, 2);
    const auto fans = l.Shapes.All<Fan_Shape>();
    ASSERT_EQ(fans.size(), 3u);
    EXPECT_NEAR(fans[2]->End, 6.283184, 1e-9);
}
