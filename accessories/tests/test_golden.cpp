// Reference pictures of the accessories as the user sees them, drawn with
// the installed IPA fonts: a legend of every kind, the scale bar, the
// compass and the title block.  Each is compared with its picture in
// tests/golden by ImageMagick's compare, allowing a few differing pixels.
// ZV_UPDATE_GOLDEN=1 writes the pictures anew (look at them before keeping
// them).
#include <functional>

#include "accessories/compass.h"
#include "accessories/scale_bar.h"
#include "accessories/title_text.h"
#include "accessory_fixture.h"

using namespace acc_test;

namespace {

// ZV_TEST_DIR is a macro set by the build, so the pictures are found whatever directory the tests
// run in. The closing slash matters, as file names are appended directly.
const std::string Golden_Dir = std::string(ZV_TEST_DIR) + "/golden/";

// A drawing that remembers the last layer and item it made, so that a test can set data, adjust
// classes and draw in short calls. Item must run before Class or Legend, because both use the
// remembered numbers and these start at -1.
struct Golden_Drawing : Test_Drawing {
    Golden_Drawing(int w, int h) : Test_Drawing(w, h) {
        Style().Legend_Style.Font.Size = 12;
        Style().OverLay_Title_Width = 150;
        Style().Legend_Style.Frame_Line =
            Set_LinePattern_Color_Width(Program_Style_Presets.Default_Line_Pattern, RGB_Value(90, 90, 90), 0);
    }
    Canvas_Text_Measure fonts;
    int32_t layer = -1, item = -1;
    // Makes a new layer with one object per text, then a single item in it. An empty bounds list
    // is passed for symbol sizes and counts, whose legends are set up through the item's own
    // settings instead.
    void Item(int16_t kind, const std::string& title, const std::string& unit, const std::vector<std::string>& texts,
              Solo_Mode mode, const std::vector<double>& bounds) {
        layer = Add_Test_Layer("地域", kind, static_cast<int32_t>(texts.size()));
        item = Add_Test_Item(layer, title, unit, texts, mode);
        Set_Classes(layer, item, bounds);
    }
    // Counts i from the item's own first class, since the classes of all items share one array. It
    // must stay below the number of bounds given to Item.
    Class_Data& Class(int32_t i) { return ad.Classes[static_cast<size_t>(Get_Data_ClassStart(ad, item, layer) + i)]; }
    // The mode number is separate from the Solo_Mode given to Item, and the two have to agree: 0
    // goes with Paint, 1 with Symbol_Size, 2 with Symbol_Count, 4 with Hatch, 5 with Class_Symbol
    // and 6 with Line.
    void Legend(int16_t mode, const std::string& title = "") {
        Add_Entry(Item_Entry(layer, item, mode, title), 10, 10);
        // Entry 0 is drawn, so this suits a drawing whose first entry is the one just added. A
        // failed assertion leaves only this helper; the test goes on to compare the picture.
        ASSERT_TRUE(Draw_Legend(Pass(), fonts, 0));
    }
};

void Expect_Golden(const std::string& name, const QImage& image) {
    const std::string golden = Golden_Dir + name + ".png";
    // Only the presence of the variable counts, not its value. In this mode nothing is compared.
    if (std::getenv("ZV_UPDATE_GOLDEN")) {
        ASSERT_TRUE(image.convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(golden)));
        return;
    }
    const std::string drawn = Temp_Path(name + ".png");
    ASSERT_TRUE(image.convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(drawn)));
    // compare prints the number of differing pixels on stderr, hence the redirection, and null:
    // discards the difference picture. The fuzz lets slightly different colours count as equal.
    const std::string out = Run_Command("compare -metric AE -fuzz 10% " + drawn + " " + golden + " null: 2>&1");
    char* end = nullptr;
    const double differing = std::strtod(out.c_str(), &end);
    // When no number could be read, strtod leaves end at the start of the text. That means compare
    // did not run properly, and its message is shown instead of being taken as zero differences.
    ASSERT_NE(end, out.c_str()) << "compare: " << out;
    // Half a percent of the pixels, but at least 30: a 170 by 150 picture may differ in 127
    // pixels, and the floor matters only below 6000 pixels.
    const double allowed = std::max(30.0, 0.005 * image.width() * image.height());
    EXPECT_LE(differing, allowed) << name << ": " << drawn << " differs from " << golden;
    // A picture that differs too much is kept, so it can be looked at beside the golden one.
    if (differing <= allowed) std::remove(drawn.c_str());
}

}  // namespace

TEST(Golden, PaintLegendWithTitleAndMissingValues) {
    Golden_Drawing d(170, 150);
    d.Item(Layer_Area, "人口密度", "人/km2", {"10", "600", "", "3000"}, Solo_Mode::Paint, {1000, 500, 100, 0});
    d.Legend(0, "人口密度（2020年）");
    Expect_Golden("legend_paint", d.Finish());
}

TEST(Golden, HatchLegendInTheSeparatedStyle) {
    Golden_Drawing d(190, 130);
    d.Item(Layer_Area, "変化率", "%", {"-5", "3", "12"}, Solo_Mode::Hatch, {10, 0, -10});
    d.Style().Legend_Style.Class_Legend.Display_Method = 1;
    // Each class takes a different row of the hatch table, so the three boxes can be told apart.
    for (int i = 0; i < 3; ++i) d.Class(i).Tile = Program_Style_Presets.Default_Hatch_Table[i][2];
    d.Legend(4);
    Expect_Golden("legend_hatch", d.Finish());
}

TEST(Golden, ClassSymbolLegendOfCategories) {
    Golden_Drawing d(150, 130);
    d.Item(Layer_Point, "用途", "CAT", {"a", "b", "c"}, Solo_Mode::Class_Symbol, {0, 0, 0});
    Get_Item_Ref(d.ad, d.item, d.layer).Data_Type = Data_Category;
    const char* names[] = {"商業地", "住宅地", "工業地"};
    for (int i = 0; i < 3; ++i) {
        d.Class(i).Name = names[i];
        d.Class(i).Mark.Shape = static_cast<int16_t>(i + 1);
        // The fills run from (220, 60, 60) over (140, 120, 60) to (60, 180, 60).
        d.Class(i).Mark.Fill = Solid_Tile(RGB_Value(220 - 80 * i, 60 + 60 * i, 60), Program_Style_Presets);
    }
    d.Style().Legend_Style.Class_Legend.ClassMark_Frame = -1;
    d.Legend(5);
    Expect_Golden("legend_class_symbol", d.Finish());
}

TEST(Golden, LinesLegend) {
    Golden_Drawing d(170, 120);
    d.ctx.Base_Size = 300;  // sample lines 24 pixels long
    d.Style().Legend_Style.Font.Size = 4;
    d.Item(Layer_Line, "交通量", "台", {"100", "", "5000"}, Solo_Mode::Line, {3000, 1000, 0});
    // The widths fall from 1.2 over 0.7 to 0.2 as the class bounds go down.
    for (int i = 0; i < 3; ++i)
        d.Class(i).Line = Set_LinePattern_Color_Width(Program_Style_Presets.Default_Line_Pattern,
                                                      RGB_Value(200, 40 * i, 40), 1.2f - 0.5f * i);
    // As thin as the lowest class, so only the grey sets it apart.
    d.Style().Missing_Legend.Line =
        Set_LinePattern_Color_Width(Program_Style_Presets.Default_Line_Pattern, RGB_Value(150, 150, 150), 0.2f);
    d.Legend(6);
    Expect_Golden("legend_lines", d.Finish());
}

TEST(Golden, SymbolSizeLegendNestedWithSignsAndMissing) {
    Golden_Drawing d(190, 190);
    // The negative value and the empty text are there for the negative tile and the missing-value
    // mark set below.
    d.Item(Layer_Point, "増減数", "人", {"-300", "800", "", "2000"}, Solo_Mode::Symbol_Size, {});
    MarkSize_Setting& s = Get_Item_Ref(d.ad, d.item, d.layer).Settings.Size_Settings;
    s.Mark = Program_Style_Presets.Default_Mark_Info;
    s.Mark.Fill = Solid_Tile(RGB_Value(240, 120, 60), Program_Style_Presets);
    s.Mark.Font.Size = 60;
    s.Max_Value = 2000;
    s.Legend_Value = {2000, 1000, 200, 0, 0};
    s.Negative_Tile = Solid_Tile(RGB_Value(60, 120, 240), Program_Style_Presets);
    d.Style().Missing_Legend.Marks[0].Font.Size = 8;
    d.Legend(1);
    Expect_Golden("legend_symbol_size", d.Finish());
}

TEST(Golden, SymbolCountLegend) {
    Golden_Drawing d(170, 110);
    d.Item(Layer_Area, "事業所数", "所", {"-20", "1200", "3400"}, Solo_Mode::Symbol_Count, {});
    MarkBlock_Setting& c = Get_Item_Ref(d.ad, d.item, d.layer).Settings.Count_Settings;
    c.Mark = Program_Style_Presets.Default_Mark_Info;
    c.Mark.Shape = 1;
    c.Mark.Fill = Solid_Tile(RGB_Value(80, 160, 80), Program_Style_Presets);
    c.Mark.Font.Size = 10;
    c.Value = 1000;
    c.Negative_Tile = Solid_Tile(RGB_Value(200, 60, 60), Program_Style_Presets);
    d.Style().Comma_Flag = -1;
    d.Legend(2);
    Expect_Golden("legend_symbol_count", d.Finish());
}

TEST(Golden, GraphLegends) {
    for (Graph_Type kind : {Graph_Type::Share, Graph_Type::Value}) {
        Golden_Drawing d(170, kind == Graph_Type::Share ? 170 : 150);
        // Item would make a new layer for each item; the graph needs three items in one layer, so
        // the fixture is called directly.
        d.layer = d.Add_Test_Layer("県", Layer_Area, 3);
        for (const char* t : {"農業", "工業", "商業"})
            d.Add_Test_Item(d.layer, t, "億円", {"10", "20", "30"}, Solo_Mode::Paint);
        GraphDataSet g;
        g.Graph_Kind = kind;
        for (int s = 0; s < 3; ++s) {
            g.Item[static_cast<size_t>(s)] = s + 1;
            g.Item_Tile[static_cast<size_t>(s)] = Solid_Tile(RGB_Value(230 - 70 * s, 90 + 50 * s, 60 + 60 * s), Program_Style_Presets);
        }
        g.Item_Num = 3;
        g.Share_Line = Program_Style_Presets.Default_Line_Pattern;
        // Both kinds get the same full set of fields, for pie and bar alike; only Graph_Kind
        // differs.
        g.Size_Mode = 1, g.Max_Size = 40, g.Max_Value = 100, g.Legend_Value = {100, 50, 10};
        g.Value_Size = 50, g.Value_Ratio = 1, g.Bar_Flag = 1;
        g.Axis_Min = -10, g.Axis_Max = 30, g.Axis_Interval = 10;
        g.Value_Line = Program_Style_Presets.Default_Line_Pattern;
        g.Frame_Line = Program_Style_Presets.Default_Line_Pattern;
        g.Frame_Tile = Solid_Tile(RGB_Value(245, 245, 235), Program_Style_Presets);
        // The set is copied here, so later changes to g would not reach the drawing.
        d.ad.Graph_DataSets = {g};
        d.ad.Layers[d.layer].Graph = {0, 0, 1};
        // Averages of 25, 13 and 1, all within the axis from -10 to 30. The data themselves
        // average 20 for every item, which would make them all alike.
        for (int i = 0; i < 3; ++i) Get_Item_Ref(d.ad, i, d.layer).Average = 25 - 12 * i;
        Legend_Setting e;
        e.Layer = d.layer;
        e.Kind = Legend_Kind::Graph_DataSet;
        e.Graph_Kind = kind;
        d.Add_Entry(e, 14, 14);
        ASSERT_TRUE(Draw_Legend(d.Pass(), d.fonts, 0));
        Expect_Golden(kind == Graph_Type::Share ? "legend_pie" : "legend_bar", d.Finish());
    }
}

TEST(Golden, LineKindLegend) {
    Golden_Drawing d(130, 90);
    const char* names[] = {"国道", "県道", "鉄道"};
    const int presets[] = {6, 1, 13};
    for (int k = 0; k < 3; ++k) Add_LineKind(d.map, names[k], Program_Style_Presets.LinePattern_Preset[presets[k]], -1);
    d.Style().Legend_Style.LineKind_Legend.Show_Flags = "111";
    d.Style().Legend_Style.LineKind_Frame_Line = Program_Style_Presets.Default_Line_Pattern;
    Legend_Setting e;
    // This marks the entry as a legend of the map's line kinds, so it needs no layer or item.
    e.LineKind_Flag = true;
    d.Add_Entry(e, 12, 12);
    d.Pass();
    // One flag for each of the three line kinds added above, set before the pass that draws.
    d.record.Used_LinePattern_Flags = {true, true, true};
    d.ctx.Base_Size = 300;
    d.Style().Legend_Style.Font.Size = 4;
    ASSERT_TRUE(Draw_Legend(d.Pass(), d.fonts, 0));
    Expect_Golden("legend_line_kinds", d.Finish());
}

TEST(Golden, ScaleBarsCompassAndTitle) {
    Golden_Drawing d(220, 200);
    d.map.Current_Map_Info.Coordinate.System = System_None;
    d.map.Current_Map_Info.Scale_Value = 1;
    d.map.Current_Map_Info.Scale_Unit = "km";
    d.map.Current_Map_Info.North_Angle = 20;
    Accessory_Setting& s = d.Style();
    s.Scale_Bar.Font.Size = 11;
    s.Scale_Bar.Frame_Line = Program_Style_Presets.Default_Line_Pattern;
    s.Scale_Bar.X = 12, s.Scale_Bar.Y = 120;
    // The wider view stays in force for everything drawn after it, the compass and title included.
    d.ctx.Map_View.View_Rect.X2 = 560;  // 112 km: the bar reads 100 km
    Draw_Scale_Bar(d.Pass(), d.fonts);
    // The second bar goes into the same picture, 40 lower, so one golden file covers both styles.
    s.Scale_Bar.Bar_Style = 1;
    s.Scale_Bar.Y = 160;
    Draw_Scale_Bar(d.Pass(), d.fonts);
    const Style_Presets& p = Program_Style_Presets;
    s.Compass = Compass_Setting{true, 175, 140, p.Default_Mark_Info, {"北", "南", "西", "東"}, p.Default_Font_Info};
    s.Compass.Mark.Shape = 7;
    s.Compass.Mark.Font.Size = 30;
    s.Compass.Font.Size = 10;
    Draw_Compass(d.Pass(), d.fonts);
    const int32_t layer = d.Add_Test_Layer("市町村", Layer_Area, 1);
    // The title is taken from the current item of the current layer, so both must be set before it
    // is drawn.
    d.ad.Data_Info.Current_Layer = layer;
    d.ad.Layers[layer].Current_Item = d.Add_Test_Item(layer, "高齢化率\r\n（65歳以上）", "%", {"1"}, Solo_Mode::Paint);
    // The title is centred on this point, and 110 is the middle of the 220 pixel width.
    s.Title.X = 110, s.Title.Y = 45;
    s.Title.Font.Size = 16;
    s.Title.Font.Frame = Program_Style_Presets.Default_Line_Pattern;
    s.Title.Font.Background = Solid_Tile(RGB_Value(255, 250, 220), Program_Style_Presets);
    Draw_Title(d.Pass(), d.fonts);
    Expect_Golden("scale_bar_compass_title", d.Finish());
}
