// Class captions and the legends of classified items (class boxes, class
// symbols, class lines), laid out with fixed text metrics: the legend font
// is 20 pixels high, "8" is 10 pixels wide, a full-width character 20.
#include "accessories/class_captions.h"
#include "accessory_fixture.h"

using namespace acc_test;

namespace {

struct Class_Drawing : Test_Drawing {
    int32_t layer = -1, item = -1;
    Class_Drawing(int16_t kind, const std::vector<double>& bounds, bool missing = false,
                  const std::string& unit = "人") {
        layer = Add_Test_Layer("市町村", kind, 3);
        item = Add_Test_Item(layer, "人口", unit, {"5", "60", missing ? "" : "150"}, Solo_Mode::Paint);
        Set_Classes(layer, item, bounds);
    }
    std::optional<Legend_Layout> Area(int fill = 0, double r = 0, double w = 0) {
        return Layout_Area_Legend(Env(), 10, 20, r, w, Get_Data_Unit_Paren(ad, item, layer), layer, item, fill);
    }
    std::vector<std::string> Texts(const Legend_Layout& l) {
        std::vector<std::string> t;
        for (const Text_Shape* s : l.Shapes.Texts()) t.push_back(s->Text);
        return t;
    }
};

}  // namespace

TEST(ClassCaptions, CommonFormatAndRangeWords) {
    Class_Drawing d(Layer_Area, {1000, 250.5, -3, -100});
    int32_t digits = 0, decimals = 0;
    Common_Number_Format(d.ad, d.layer, d.item, 3, digits, decimals);
    EXPECT_EQ(digits, 4);  // -3 counts two integer digits, 1000 four
    EXPECT_EQ(decimals, 1);
    const int32_t first = Get_Data_ClassStart(d.ad, d.item, d.layer);
    struct Case {
        int32_t words, i;
        const char* caption;
    } cases[] = {
        {0, 0, "1000.0以上"},     {0, 1, " 250.5～1000.0未満"}, {0, 2, "  -3.0～ 250.5未満"}, {0, 3, "  -3.0未満"},
        {1, 0, "1000.0 or more"}, {1, 1, " 250.5-1000.0"},      {1, 3, "less than -3.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Make_Range_Caption(d.ad, first, c.i, 4, digits, decimals, c.words, 0), c.caption) << c.i;
    // Grouping keeps the common width; a single class has only the top caption.
    EXPECT_EQ(Make_Range_Caption(d.ad, first, 0, 1, 5, 0, 0, -1), " 1,000以上");
    d.ad.Classes[first].Lower_Value = 12345;
    EXPECT_EQ(Make_Range_Caption(d.ad, first, 0, 4, 5, 1, 0, -1), "12,345.0以上");
    // A bound with many decimals gives every number of the legend as many.
    d.ad.Classes[first + 1].Lower_Value = 1.0 / 3;
    Common_Number_Format(d.ad, d.layer, d.item, 3, digits, decimals);
    EXPECT_EQ(decimals, 15);
}

TEST(ClassCaptions, MeasuringStep) {
    Class_Drawing d(Layer_Area, {100, 50, 0});
    const Class_Caption_Measure m = Make_Class_Captions(d.Env(), "(人)", d.layer, d.item);
    EXPECT_EQ(m.Digit_Width, 10);
    EXPECT_EQ(m.Unit_Height, 20);
    EXPECT_EQ(m.Box_Height, 20);
    EXPECT_PX(m.Box_Width, 24);
    EXPECT_EQ(m.Last_Caption, 1);
    EXPECT_EQ(m.Widest, 40);  // the unit "(人)" is wider than "100" + half a digit
    // The missing-value word counts only when its entry is shown.
    Class_Drawing miss(Layer_Area, {100, 50, 0}, true);
    EXPECT_EQ(Make_Class_Captions(miss.Env(), "(人)", miss.layer, miss.item).Widest, 60);
    miss.Env().Missing.Show = 0;
    EXPECT_EQ(Make_Class_Captions(miss.Env(), "(人)", miss.layer, miss.item).Widest, 40);
}

TEST(AreaLegend, NormalStyleNumbersSitOnTheBoxBorders) {
    Class_Drawing d(Layer_Area, {100, 50, 0});
    const Legend_Layout l = *d.Area();
    EXPECT_PX(l.W, 64);
    EXPECT_PX(l.H, 3.1 * 20 + 20);
    EXPECT_EQ(l.Margin, 1);
    EXPECT_EQ(d.Texts(l), (std::vector<std::string>{"(人)", "100", " 50"}));
    const auto boxes = l.Shapes.All<Box_Shape>();
    ASSERT_EQ(boxes.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(boxes[i]->X1, 10);
        EXPECT_EQ(boxes[i]->X2, 10 + 24 + 1);
        EXPECT_EQ(boxes[i]->Y1, 20 + 20 + 20 * i);
        EXPECT_EQ(boxes[i]->Y2, 20 + 20 + 20 * i + 20);
        EXPECT_EQ(boxes[i]->Fill.Kind, 8);
        EXPECT_EQ(boxes[i]->Fill.Line.Main.Color, d.ad.Classes[Get_Data_ClassStart(d.ad, d.item, d.layer) + i].Color);
    }
    const Text_Shape* top = l.Shapes.Find_Text("100");
    EXPECT_PX(top->X, 10 + 24 + 5);
    EXPECT_PX(top->Y, 20 + 10 + 20);  // border of boxes 0 and 1, a text height below the unit line
    EXPECT_PX(l.Shapes.Find_Text(" 50")->Y, 20 + 30 + 20);
}

TEST(AreaLegend, SeparatedStyleMissingEntryAndTitle) {
    Class_Drawing d(Layer_Area, {100, 50, 0}, true);
    d.Style().Legend_Style.Class_Legend.Display_Method = 1;
    const Legend_Layout l = *d.Area(1, 30, 200);
    EXPECT_PX(l.W, 200);  // the title is wider than boxes and captions
    EXPECT_PX(l.H, 30 + 3.1 * 24 + 20 + 2 * 24);
    EXPECT_EQ(d.Texts(l), (std::vector<std::string>{"(人)", "100以上", " 50～100未満", " 50未満", "欠損値"}));
    const auto boxes = l.Shapes.All<Box_Shape>();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[1]->Y1, 20 + 30 + 24 + 20);  // 0.2 box heights apart
    EXPECT_PX(l.Shapes.Find_Text(" 50～100未満")->Y, 20 + 30 + 24 + 20);
    EXPECT_EQ(boxes[3]->Y1, 20 + 30 + Round_Long(3.5 * 24) + 20);
    EXPECT_EQ(boxes[3]->X2, 10 + 24);
    EXPECT_EQ(boxes[3]->Fill.Kind, d.Style().Missing_Legend.Hatch_Fill.Kind);
    // Hatch legends fill with the class tiles.
    EXPECT_EQ(boxes[0]->Fill.Line.Main.Color,
              d.ad.Classes[Get_Data_ClassStart(d.ad, d.item, d.layer)].Tile.Line.Main.Color);
}

TEST(AreaLegend, CategoriesMovementLayersAndNoClasses) {
    Class_Drawing cat(Layer_Area, {0, 0, 0});
    Get_Item_Ref(cat.ad, cat.item, cat.layer).Data_Type = Data_Category;
    const Legend_Layout c = *cat.Area();
    for (const char* name : {"A", "B", "C"}) EXPECT_NE(c.Shapes.Find_Text(name), nullptr) << name;

    Class_Drawing trip(Layer_Trip_Data, {100, 50, 0}, true);
    const Legend_Layout t = *trip.Area();
    EXPECT_PX(t.H, 3.1 * 20 + 20);  // never a missing-value box
    EXPECT_EQ(t.Shapes.Find_Text("欠損値"), nullptr);

    Class_Drawing none(Layer_Area, {});
    const Legend_Layout n = *none.Area();
    EXPECT_PX(n.H, 0.1 * 20 + 20);
    EXPECT_TRUE(n.Shapes.All<Box_Shape>().empty());
}

TEST(LinesLegend, RowsInsetsAndTheMissingLine) {
    Class_Drawing d(Layer_Line, {100, 50, 20, 0}, true);
    // Base size 1000: a size of p percent is 10 p pixels; the font stays 20 pixels.
    d.ctx.Base_Size = 1000;
    d.Style().Legend_Style.Font.Size = 2;
    const int32_t first = Get_Data_ClassStart(d.ad, d.item, d.layer);
    d.ad.Classes[first].Line =
        Set_LinePattern_Color_Width(Program_Style_Presets.Default_Line_Pattern, 255, 3);   // 30 px: wider than the text
    d.ad.Classes[first + 1].Line.Main.Style = -1;                                          // transparent: no row
    d.ad.Classes[first + 2].Line = Set_LinePattern_Color_Width(Program_Style_Presets.Default_Line_Pattern, 255, 1);
    d.ad.Classes[first + 3].Line = Set_LinePattern_Color_Width(Program_Style_Presets.Default_Line_Pattern, 255, 1);
    d.ad.Classes[first + 3].Line.Edge.Cap = 2;
    d.Style().Missing_Legend.Line = Set_LinePattern_Color_Width(Program_Style_Presets.Default_Line_Pattern, 0, 0.4f);
    const Legend_Layout l = *Layout_Lines_Legend(d.Env(), 0, 0, 0, 0, "(人)", d.layer, d.item);
    // unit line 20, rows 1.5 x 30, 1.5 x 20, 1.5 x 20, missing row 1.5 x 20
    EXPECT_PX(l.H, 20 + 45 + 30 + 30 + 30);
    EXPECT_PX(l.W, 120 + 80 + 20);  // the widest caption " 20～ 50未満" is 120 wide
    EXPECT_EQ(l.Shapes.Find_Text(" 50～100未満"), nullptr);
    const auto lines = l.Shapes.All<Line_Shape>();
    ASSERT_EQ(lines.size(), 4u);
    // The widest line is inset by half its width, a thinner one by the
    // radius of a proportional circle, a flat cap not at all.
    EXPECT_EQ(lines[0]->Points, (std::vector<Device_Point>{{15, 30}, {65, 30}}));
    EXPECT_EQ(lines[1]->Points, (std::vector<Device_Point>{{9, 75}, {71, 75}}));
    EXPECT_EQ(lines[2]->Points, (std::vector<Device_Point>{{0, 105}, {80, 105}}));
    // The missing row lies one row pitch below the last class row.
    EXPECT_EQ(lines[3]->Points, (std::vector<Device_Point>{{2, 135}, {78, 135}}));
    EXPECT_PX(l.Shapes.Find_Text("欠損値")->Y, 135);
    EXPECT_PX(l.Shapes.Find_Text("100以上")->X, 80 + 20);
    EXPECT_PX(l.Shapes.Find_Text("(人)")->X, 80 + 25);
}

TEST(LinesLegend, LineLayerPaintLegendKeepsTheClassLines) {
    Class_Drawing d(Layer_Line, {100, 50, 0});
    const int32_t first = Get_Data_ClassStart(d.ad, d.item, d.layer);
    const Line_Pattern own = d.ad.Classes[first].Line;
    d.ad.Layers[d.layer].Object_Mark.Font.Size = 6;
    d.Add_Entry(Item_Entry(d.layer, d.item, 0), 0, 0);
    const Legend_Layout l = *Layout_Legend(d.Env(), 0);
    const auto lines = l.Shapes.All<Line_Shape>();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FLOAT_EQ(lines[0]->Pattern.Main.Width, 6);
    EXPECT_EQ(lines[0]->Pattern.Main.Color, d.ad.Classes[first].Color);
    EXPECT_EQ(d.ad.Classes[first].Line.Main.Width, own.Main.Width);
}

TEST(ClassSymbolLegend, RowsFollowTheLargestTurnedMark) {
    Class_Drawing d(Layer_Point, {100, 50, 0}, true);
    const int32_t first = Get_Data_ClassStart(d.ad, d.item, d.layer);
    // Small marks: rows as high as the box width.
    Legend_Layout small = *Layout_Class_Symbol_Legend(d.Env(), 0, 0, 0, 0, "", d.layer, d.item);
    EXPECT_PX(small.H, 3.1 * 24 + 48);
    // A word mark is measured in its own font: "大" at 40 px is 60 x 40.
    Mark_Info& word = d.ad.Classes[first + 1].Mark;
    word.Kind = 1;
    word.Word = "大";
    word.Font.Size = 40;
    d.Style().Legend_Style.Class_Legend.Display_Method = 1;
    const Legend_Layout l = *Layout_Class_Symbol_Legend(d.Env(), 0, 0, 0, 0, "", d.layer, d.item);
    const double c = 60, h = 40, g = 12;
    EXPECT_PX(l.H, 3.1 * h + 2 * g + 48);
    const auto marks = l.Shapes.All<Mark_Shape>();
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_PX(marks[1]->X, c / 2);
    EXPECT_PX(marks[1]->Y, (h + g) + h / 2);
    // Separated captions sit half a gap below the marks' centres.
    EXPECT_PX(l.Shapes.Find_Text(" 50～100未満")->Y, 1.5 * (h + g));
    EXPECT_PX(marks[3]->Y, 3.5 * (h + g) + h / 2);  // the missing-value mark
    EXPECT_EQ(marks[3]->Mark.Word, "NA");
}
