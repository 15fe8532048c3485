// Graph datasets and label sets on the fixture maps: pie sectors, bands,
// bars and line charts at known pixels, a line chart laid over a bar chart
// in an overlay, the settings a file may hold that cannot be drawn, the
// layout of labels (centred, below a mark, rows left out) and the breaking
// of label texts.
#include <gtest/gtest.h>

#include <cmath>

#include "draw/dataset_drawers.h"
#include "draw/overlay_draw.h"
#include "draw/text_draw.h"
#include "draw/text_wrap_font.h"
#include "engine_fixture.h"
#include "styles/style_presets.h"

using namespace engine_test;

namespace {

constexpr int32_t kRed_GraphsLabels = RGB_Color(220, 30, 30), kBlue_GraphsLabels = RGB_Color(30, 30, 220), kGreen_GraphsLabels = RGB_Color(20, 150, 40);

// The graph layer: the three stations (layer 2) with items A and B.
struct Graph_Data : Engine_Data {
    int32_t a, b;
    Graph_Data(std::vector<std::string> av = {"1", "5", ""}, std::vector<std::string> bv = {"3", "0", "2"}) {
        a = Add_Value_Item(ad, em.map, 2, "A", av, Solo_Mode::Paint);
        b = Add_Value_Item(ad, em.map, 2, "B", bv, Solo_Mode::Paint);
        // The stations' symbols at (50, 450), (150, 450), (250, 450).
        for (int r = 0; r < 3; ++r) ad.Layer_Objects[ad.Layers[2].First_Object + r].Symbol_Point.Y = 450;
        ad.Graph_DataSets.clear();
        ad.Layers[2].Graph = {0, 0, 0};
    }
    GraphDataSet& Add_Graph(Graph_Type kind) {
        GraphDataSet& g = Add_Graph_DataSet(ad, 2, kind, {a, b}, {kRed_GraphsLabels, kBlue_GraphsLabels});
        g.Title = "グラフ" + std::to_string(ad.Graph_DataSets.size() - 1);
        return g;
    }
};

bool Is(const QImage& img, int x, int y, int32_t c) { return Is_Colour(img, x, y, c); }
// The colour within a pixel of (x, y).
bool Near(const QImage& img, int x, int y, int32_t c) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Is_Colour(img, x + dx, y + dy, c)) return true;
    return false;
}

}  // namespace

TEST(ShareGraph, PieSectorsRunClockwiseFromTwelve) {
    Graph_Data d;
    d.Add_Graph(Graph_Type::Share);
    const QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Graph_Set(p, 2, 0); });
    Keep_Image(img, "graph_pie");
    // Station 1: A 1, B 3: a quarter from twelve to three o'clock, radius 20.
    EXPECT_TRUE(Is(img, 58, 442, kRed_GraphsLabels));
    EXPECT_TRUE(Is(img, 42, 442, kBlue_GraphsLabels));
    EXPECT_TRUE(Is(img, 58, 458, kBlue_GraphsLabels));
    EXPECT_TRUE(Is(img, 42, 458, kBlue_GraphsLabels));
    EXPECT_TRUE(Is_White(img, 50, 425));  // outside the radius
    // Station 2: A alone makes the whole total: a full circle.
    EXPECT_TRUE(Is(img, 142, 458, kRed_GraphsLabels));
    EXPECT_TRUE(Is(img, 158, 442, kRed_GraphsLabels));
    // Station 3 has A missing: no graph.
    EXPECT_TRUE(Is_White(img, 250, 450));
    EXPECT_TRUE(d.record.Drawn_Object_Flags[d.em.stations[0]]);
    EXPECT_FALSE(d.record.Drawn_Object_Flags[d.em.stations[2]]);
}

TEST(ShareGraph, SizeByTotalGivesHalfTheRadiusForAQuarter) {
    Graph_Data d({"1", "2", ""}, {"3", "14", "1"});
    d.Add_Graph(Graph_Type::Share).Size_Mode = 1;  // totals 4 and 16 of a full 16
    const QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Graph_Set(p, 2, 0); });
    Keep_Image(img, "graph_pie_by_total");
    EXPECT_FALSE(Is_White(img, 50, 450 + 9));
    EXPECT_TRUE(Is_White(img, 50, 450 + 12));  // radius 10
    EXPECT_FALSE(Is_White(img, 150, 450 + 19));
    EXPECT_TRUE(Is_White(img, 150, 450 + 22));  // radius 20
}

TEST(ShareGraph, BandsStandOnTheSymbolPointOrLieAcrossIt) {
    Graph_Data d;
    GraphDataSet& g = d.Add_Graph(Graph_Type::Share);
    g.Band_Flag = 1;  // 40 long, 20 wide
    QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Graph_Set(p, 2, 0); });
    Keep_Image(img, "graph_band");
    // Upright: A's quarter on top (410..420), B below down to the point.
    EXPECT_TRUE(Is(img, 50, 415, kRed_GraphsLabels));
    EXPECT_TRUE(Is(img, 50, 435, kBlue_GraphsLabels));
    EXPECT_TRUE(Is(img, 45, 445, kBlue_GraphsLabels));
    EXPECT_TRUE(Is_White(img, 50, 455));
    EXPECT_TRUE(Is_White(img, 65, 430));
    d.ad.Graph_DataSets[0].Band_Direction = 1;  // lying: 30..70 across, 440..460
    img = Render(d, [&](Map_Draw_Pass& p) { Draw_Graph_Set(p, 2, 0); });
    EXPECT_TRUE(Is(img, 35, 450, kRed_GraphsLabels));
    EXPECT_TRUE(Is(img, 60, 450, kBlue_GraphsLabels));
    EXPECT_TRUE(Is_White(img, 50, 465));
}

TEST(ValueGraph, BarsStandOnZeroAndTheAxisHasItsTicks) {
    Graph_Data d({"5", "-5", "2"}, {"10", "2", ""});
    GraphDataSet& g = d.Add_Graph(Graph_Type::Value);
    g.Bar_Flag = 1;
    g.Axis_Min = -10;  // 60 x 40 box, zero at its middle, slots 15 wide
    const QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Graph_Set(p, 2, 0); });
    Keep_Image(img, "graph_bars");
    // Station 1: box 20..80 x 430..470; A = 5 from 440 to 450 at x 35..50,
    // B = 10 from 430 to 450 at x 50..65.
    EXPECT_TRUE(Is(img, 42, 445, kRed_GraphsLabels));
    EXPECT_TRUE(Is_White(img, 42, 436));
    EXPECT_TRUE(Is(img, 57, 435, kBlue_GraphsLabels));
    EXPECT_TRUE(Is_White(img, 57, 455));
    // Station 2: A = -5 hangs below zero.
    EXPECT_TRUE(Is(img, 142, 455, kRed_GraphsLabels));
    EXPECT_TRUE(Is_White(img, 142, 445));
    // Ticks at -10, -5, 0, 5, 10 on both sides, four pixels long.
    for (int y : {430, 440, 450, 460, 470}) {
        EXPECT_TRUE(Is(img, 22, y, 0)) << y;
        EXPECT_TRUE(Is(img, 78, y, 0)) << y;
    }
    EXPECT_TRUE(Is_White(img, 22, 445));
    EXPECT_TRUE(Is_White(img, 27, 440));
    int dashes = 0;  // the dashed zero line: black with gaps
    for (int x = 25; x < 35; ++x) dashes += Is(img, x, 450, 0);
    EXPECT_GE(dashes, 3);
    EXPECT_LE(dashes, 8);
    // Station 3: B missing draws no bar, A still stands.
    EXPECT_TRUE(Is(img, 242, 447, kRed_GraphsLabels));
    EXPECT_TRUE(Is_White(img, 257, 440));
}

TEST(ValueGraph, LineChartJoinsTheItemsAndOverlaysABarChart) {
    Graph_Data d({"0", "5", "5"}, {"10", "5", "5"});
    d.Add_Graph(Graph_Type::Value);  // a line chart: points at x - 10 and x + 10
    QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Graph_Set(p, 2, 0); });
    Keep_Image(img, "graph_line");
    // Station 1 from (40, 470) to (60, 430): its middle at (50, 450).
    EXPECT_TRUE(Is(img, 50, 450, kGreen_GraphsLabels));
    EXPECT_TRUE(Is(img, 150, 450, kGreen_GraphsLabels));  // level at 5
    EXPECT_TRUE(Is(img, 20, 440, 0));        // its own box

    // In an overlay set after a bar chart of the layer it takes that chart's
    // box (here 100 x 40) and draws no box of its own.
    GraphDataSet& bars = d.Add_Graph(Graph_Type::Value);
    bars.Bar_Flag = 1;
    bars.Value_Size = 100;
    bars.Value_Ratio = 2.5f;
    d.ad.Graph_DataSets[0].Value_Size = 10;  // its own size is not used
    d.ad.OverLay_Stack = {OverLayDataSet{2, 1, 1, Solo_Mode::Paint, true},
                          OverLayDataSet{2, 0, 1, Solo_Mode::Paint, true}};
    d.ad.OverLay_Sets = {OverLay_Set{"重ね", 2, 0, false}};
    d.ad.Data_Info.OverLay_Set_Num = 1;
    d.ad.Data_Info.Current_OverLay_Set = 0;
    img = Render(d, [&](Map_Draw_Pass& p) { Draw_OverLay_Set(p); });
    Keep_Image(img, "graph_line_over_bars");
    // One spare slot over 100 pixels: points at x - 50 + 33.3 and + 66.7.
    EXPECT_TRUE(Is(img, 50, 450, kGreen_GraphsLabels));
    EXPECT_TRUE(Near(img, 42, 459, kGreen_GraphsLabels));
    EXPECT_TRUE(Near(img, 58, 441, kGreen_GraphsLabels));
    EXPECT_TRUE(Is(img, 0, 440, 0));  // the bar chart's box from x 0
}

TEST(ValueGraph, SettingsThatCannotBeDrawnAreTold) {
    struct Case {
        const char* name;
        double lo, hi;
        float ratio;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"axis of no height", 5, 5, 1.5f, "グラフ「グラフ0」は軸の最大値と最小値が等しいため、描画できません。"},
        {"ratio 0", 0, 10, 0, "グラフ「グラフ0」は縦横比が0のため、描画できません。"},
    };
    for (const Case& c : cases) {
        Graph_Data d;
        GraphDataSet& g = d.Add_Graph(Graph_Type::Value);
        g.Axis_Min = c.lo;
        g.Axis_Max = c.hi;
        g.Value_Ratio = c.ratio;
        std::vector<Draw_Message> ms;
        const QImage img = Render(
            d, [&](Map_Draw_Pass& p) { Draw_Graph_Set(p, 2, 0); }, &ms);
        ASSERT_EQ(ms.size(), 1u) << c.name;
        EXPECT_EQ(ms[0].Caption, c.text);
        EXPECT_EQ(Count_Colour(img, qRgb(255, 255, 255)), kW * kH) << c.name;
    }
    // An interval of 0 draws the chart without ticks instead of forever.
    Graph_Data d;
    d.Add_Graph(Graph_Type::Value).Axis_Interval = 0;
    std::vector<Draw_Message> ms;
    const QImage img = Render(
        d, [&](Map_Draw_Pass& p) { Draw_Graph_Set(p, 2, 0); }, &ms);
    EXPECT_TRUE(ms.empty());
    EXPECT_TRUE(Is(img, 20, 440, 0));
    EXPECT_TRUE(Is_White(img, 22, 450));
}

// ---- labels -------------------------------------------------------------------

namespace {

struct Label_Data : Engine_Data {
    int32_t pop, kind;
    Label_Data() {
        pop = Add_Value_Item(ad, em.map, 2, "人口", {"1234", "", "56"}, Solo_Mode::Paint);
        Get_Item_Ref(ad, pop, 2).Unit = "人";
        kind = Add_Value_Item(ad, em.map, 2, "種別", {"5", "", "7"}, Solo_Mode::Paint);
        LabelDataSet s;
        s.Title = "ラベル";
        s.Mark = Program_Style_Presets.Default_Mark_Info;
        s.Mark.Font.Size = 4;  // r = 2
        s.Max_Width = 80;
        s.Data_Font = Program_Style_Presets.Default_Font_Info;
        s.Data_Font.Size = 12;
        s.Name_Font = s.Data_Font;
        s.Name_Flag = s.Data_Flag = true;
        s.Unit_Flag = s.Data_Wrap = s.Name_Wrap = true;
        s.Data_Items = std::to_string(pop) + "\t" + std::to_string(kind);
        s.Name_Back = Solid_Tile(RGB_Color(255, 230, 150));
        s.Data_Back = Solid_Tile(RGB_Color(200, 230, 255));
        s.Frame_Line = Program_Style_Presets.Blank_Line_Pattern;
        ad.Label_DataSets = {s};
        ad.Layers[2].Label = {0, 0, 1};
        // Labels at (150, 250) and (150, 400); the third far off the canvas.
        const int32_t f = ad.Layers[2].First_Object;
        ad.Layer_Objects[f].Label_Point = {150, 250};
        ad.Layer_Objects[f + 1].Label_Point = {150, 400};
        ad.Layer_Objects[f + 2].Label_Point = {150, 900};
    }
    LabelDataSet& Set() { return ad.Label_DataSets[0]; }
};

// Rows of the colour in column x.
std::pair<int, int> Rows_Of(const QImage& img, int x, int32_t colour) {
    int lo = -1, hi = -1;
    for (int y = 0; y < img.height(); ++y)
        if (Is_Colour(img, x, y, colour)) {
            if (lo < 0) lo = y;
            hi = y;
        }
    return {lo, hi};
}

int32_t Line_Height(Engine_Data& d, float size) {
    QImage img = White_Image(10, 10);
    QPainter p(&img);
    Draw_Canvas dc(p, d.ctx);
    Font_Info f = Program_Style_Presets.Default_Font_Info;
    f.Size = size;
    return Get_Text_Height("あ", f, dc);
}

}  // namespace

TEST(LabelSet, NameBoxAboveDataBoxCentredOnTheAnchor) {
    Label_Data d;
    const QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Label_Set(p, 2, 0); });
    Keep_Image(img, "label_boxes");
    const int h = Line_Height(d, 12);
    // Row 1: one name line and two data lines, 3 h high, centred on y 250;
    // the boxes reach from left - 1 to left + 80.
    const int top = static_cast<int>(std::nearbyint(250 - 3 * h / 2.0));
    const auto name = Rows_Of(img, 111, RGB_Color(255, 230, 150));
    const auto data = Rows_Of(img, 111, RGB_Color(200, 230, 255));
    // Each box from y - 1 to its last line; the data box covers the name
    // box's last row.
    EXPECT_EQ(name.first, top - 1);
    EXPECT_EQ(name.second, top + h - 2);
    EXPECT_EQ(data.first, top + h - 1);
    EXPECT_EQ(data.second, top + 3 * h - 1);
    EXPECT_TRUE(Is_Colour(img, 109, 250, RGB_Color(200, 230, 255)));
    EXPECT_TRUE(Is_White(img, 108, 250));
    EXPECT_TRUE(Is_Colour(img, 189, 250, RGB_Color(200, 230, 255)));
    EXPECT_TRUE(Is_White(img, 191, 250));
    EXPECT_GT(Count_Colour(img, qRgb(0, 0, 0)), 50);  // the letters
    // Row 2 has both items missing: no label at all, not even its name.
    EXPECT_EQ(Rows_Of(img, 111, RGB_Color(255, 230, 150)).second, top + h - 2);
    EXPECT_TRUE(d.record.Drawn_Object_Flags[d.em.stations[0]]);
    EXPECT_FALSE(d.record.Drawn_Object_Flags[d.em.stations[1]]);
    // Row 3 lies off the canvas: not recorded as drawn.
    EXPECT_FALSE(d.record.Drawn_Object_Flags[d.em.stations[2]]);
}

TEST(LabelSet, NamesOnlyForEveryRowAndBelowTheMark) {
    Label_Data d;
    d.Set().Data_Flag = false;
    d.Set().Mark_Flag = true;
    d.Set().Mark.Fill = Solid_Tile(kRed_GraphsLabels);
    const QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Label_Set(p, 2, 0); });
    Keep_Image(img, "label_names_mark");
    const int h = Line_Height(d, 12);
    // The mark at the anchor, the name box from 4 r = 8 pixels below it.
    EXPECT_TRUE(Is_Colour(img, 150, 250, kRed_GraphsLabels));
    EXPECT_TRUE(Is_Colour(img, 150, 400, kRed_GraphsLabels));  // row 2 too: names only
    const auto name = Rows_Of(img, 111, RGB_Color(255, 230, 150));
    EXPECT_EQ(name.first, 250 + 8 - 1);
    EXPECT_EQ(Count_Colour(img, Rgb_Of(RGB_Color(200, 230, 255))), 0);
    EXPECT_EQ(name.second, 400 + 8 + h - 1);
}

TEST(LabelSet, DataTextsByKindUnitAndMissingValues) {
    Label_Data d;
    Attribute_Env env{&d.em.map, &Program_Style_Presets, 1};
    ASSERT_TRUE(Add_DataItem(d.ad, env, 2, "区分", "CAT", {"駅前", "", "郊外"}, true));
    ASSERT_TRUE(Add_DataItem(d.ad, env, 2, "備考", "STR", {"改札2", "", "無人"}, true));
    d.style.Comma_Flag = -1;
    d.style.Missing_Legend.Label_Text = "不明";
    struct Case {
        const char* name;
        int32_t item, row;
        bool item_names, units;
        int16_t show_missing;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"number with unit and commas", 0, 0, true, true, 0, "人口：1,234人"},
        {"number without unit", 0, 2, false, false, 0, "56"},
        {"category takes no unit", 2, 0, true, true, 0, "区分：駅前"},
        {"string takes no unit", 3, 2, false, true, 0, "無人"},
        {"missing hidden: an empty line", 0, 1, true, true, 0, ""},
        {"missing shown", 0, 1, true, true, -1, "人口：不明"},
        {"missing shown without item name", 2, 1, false, true, -1, "不明"},
    };
    for (const Case& c : cases) {
        d.Set().Item_Name_Flag = c.item_names;
        d.Set().Unit_Flag = c.units;
        d.style.Missing_Legend.Show = c.show_missing;
        Render(d,
               [&](Map_Draw_Pass& p) { EXPECT_EQ(Label_Data_Text(p, d.Set(), c.item, c.row, 2), c.want) << c.name; });
    }
    // A missing line still takes its height: row 2 with one item missing
    // and the other there gets a block of two lines.
    d.Set().Data_Items = "0\t2";
    d.style.Missing_Legend.Show = 0;
    const int h = Line_Height(d, 12);
    d.ad.Layer_Objects[d.ad.Layers[2].First_Object + 1].Label_Point = {150, 250};
    const QImage img = Render(d, [&](Map_Draw_Pass& p) { Draw_Label_Set(p, 2, 0); });
    const auto data = Rows_Of(img, 111, RGB_Color(200, 230, 255));
    EXPECT_EQ(data.second - data.first, 2 * h);
}

TEST(TextWrap, QtFontMeasuresOnTheCanvas) {
    Engine_Data d;
    QImage img = White_Image(10, 10);
    QPainter p(&img);
    Draw_Canvas dc(p, d.ctx);
    const QFont font = Make_Draw_Font(Program_Style_Presets.Default_Font_Info, 20);
    const QFont_Measurer m(font, p.device());
    std::vector<std::string> lines;
    int32_t w = 0, h = 0;
    EXPECT_EQ(Divide_Text_by_Width("あいう\r\nえお\rか", true, w, h, lines, m), 3);
    EXPECT_EQ((std::vector<std::string>(lines.begin(), lines.begin() + 3)),
              (std::vector<std::string>{"あいう", "えお", "か"}));
    const int32_t widest = w;
    EXPECT_EQ(widest, QFontMetrics(font, p.device()).horizontalAdvance(QString::fromUtf8("あいう")));
    EXPECT_EQ(h, 20);
    // Three characters' width holds "あいう" and breaks before "え".
    int32_t three = widest;
    EXPECT_EQ(Divide_Text_by_Width("あいうえおかき", true, three, h, lines, m), 3);
    EXPECT_EQ((std::vector<std::string>(lines.begin(), lines.begin() + 3)),
              (std::vector<std::string>{"あいう", "えおか", "き"}));
    // A character wider than the width keeps a line of its own.
    int32_t one = 3;
    EXPECT_EQ(Divide_Text_by_Width("あい", true, one, h, lines, m), 2);
    EXPECT_EQ(lines[0], "あ");
}
