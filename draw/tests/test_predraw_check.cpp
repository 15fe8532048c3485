/*
 * Tests the checks made before a map is drawn: whether a line pattern shows anything, how far the
 * layers reach, whether a layer mixes shapes, whether the display settings suit the data, and
 * where legends, title, scale bar and compass go. Map_Builder collects map objects; Data_Builder
 * then adds layers that refer to them by number, and items and classes on those layers. Several
 * tests change a few fields and call the check again on the same data, so their later steps depend
 * on what the earlier ones left set.
 */
#include "draw/accessory_defaults.h"
#include "draw/predraw_check.h"

#include <gtest/gtest.h>

#include "attrdata/accessors.h"
#include "draw/line_pattern.h"
#include "draw/view_fit.h"
#include "styles/style_presets.h"

namespace {

// A map of objects with their own shape, representative point and rectangle.
struct Map_Builder {
    Map_Data map;
    explicit Map_Builder(int32_t groups = 2) {
        for (int32_t g = 0; g < groups; ++g) map.ObjectKind_Data.push_back(Object_Kind{});
        map.Current_Map_Info.ObjectKind_Num = groups;
    }
    // Returns the number by which layers refer to the object. It is the count before it is raised,
    // which matches the index in Object_Data because list and count grow by one together.
    int32_t Object(int32_t group, const std::string& name, int16_t shape, float x, float y, Rect_Data rect) {
        Map_Object o;
        o.Kind = group;
        o.Shape = shape;
        o.Name_Num = 1;
        o.Names = {{name, "", -1, -1}};
        o.Center_Num = 1;
        o.Center = {{x, y, -1, -1}};
        o.Rect = rect;
        map.Object_Data.push_back(o);
        return map.Current_Map_Info.Object_Num++;
    }
};

// Keeps a reference to the Map_Builder, and env points into its map, so the map builder must
// outlive this one. The member m has to stay declared before env, whose initialiser uses it.
struct Data_Builder {
    Map_Builder& m;
    Attribute_Data ad{};
    Attribute_Env env{&m.map, nullptr, 1};

    int32_t Layer(const std::string& name, int16_t kind, const std::vector<int32_t>& objects, int32_t row_kind = 0) {
        const int32_t L = ad.Data_Info.Layer_Num;
        Add_Layer(ad, env, name, kind, -1, int32_t(objects.size()), 0);
        for (std::size_t r = 0; r < objects.size(); ++r) {
            Layer_Object& lo = ad.Layer_Objects[ad.Layers[L].First_Object + r];
            lo.Object_Number = objects[r];
            lo.Kind = Stored_Layer_Object_Kind(row_kind);
            // A row takes the name of its map object only for row kind 0 and a number within the
            // map's list; the range is tested first because the number is then used as an index.
            // Other rows, such as the -1 rows of a movement layer, become row0, row1 and so on.
            lo.Name = row_kind == 0 && objects[r] >= 0 && objects[r] < int32_t(m.map.Object_Data.size())
                          ? m.map.Object_Data[objects[r]].Names[0].Name1
                          : "row" + std::to_string(r);
        }
        return L;
    }
    int32_t Item(int32_t layer, const std::string& title, const std::string& unit,
                 const std::vector<std::string>& texts) {
        // The item count before adding is the index of the new item.
        const int32_t i = ad.Layers[layer].Item_Num;
        EXPECT_TRUE(Add_DataItem(ad, env, layer, title, unit, texts, true));
        return i;
    }
    // Bounds split the values into one class more than their own number, and the last class gets
    // no lower value here. {100, 50, 50} makes four classes, the first three with those lower
    // values. A call appends a new block to Classes and points the item at it instead of reusing
    // the old block, so the same item can be given other bounds many times.
    void Classes(int32_t item, int32_t layer, const std::vector<double>& bounds) {
        Data_Item& it = Get_Item_Ref(ad, item, layer);
        it.First_Class = ad.Data_Count.Class_Num;
        it.Class_Num = int32_t(bounds.size()) + 1;
        ad.Classes.resize(it.First_Class + it.Class_Num + 1);
        for (std::size_t i = 0; i < bounds.size(); ++i) ad.Classes[it.First_Class + i].Lower_Value = bounds[i];
        ad.Data_Count.Class_Num += it.Class_Num;
    }
};

TEST(PredrawCheck, LinePatternVisible) {
    Line_Pattern p;
    p.Main.Style = 0;
    EXPECT_TRUE(Check_LinePattern_Visible(p));
    p.Main.Style = -1;
    EXPECT_FALSE(Check_LinePattern_Visible(p));
    p.Parallel.On = true;  // parallel line without its inner fill: nothing drawn
    EXPECT_FALSE(Check_LinePattern_Visible(p));
    p.Parallel.Fill_On = true;
    EXPECT_TRUE(Check_LinePattern_Visible(p));
    // Start from a fresh pattern, or the parallel line switched on above would make the pattern
    // visible without the cross line.
    p = Line_Pattern{};
    p.Main.Style = -1;
    p.Cross.On = true;
    EXPECT_TRUE(Check_LinePattern_Visible(p));
}

TEST(PredrawCheck, ExtentOfSyntheticBoxesAndDummies) {
    Map_Builder m;
    const int32_t far = m.Object(1, "far", Shape_Polygon, 500, 500, {490, 490, 510, 510});
    Data_Builder d{m};
    d.ad.Synthetic_Objects.resize(2);
    d.ad.Synthetic_Objects[0] = SyntheticObject{};
    d.ad.Synthetic_Objects[0].Shape = Shape_Polygon;
    d.ad.Synthetic_Objects[0].X = 1, d.ad.Synthetic_Objects[0].Y = 1;
    d.ad.Synthetic_Objects[0].Box = {0, 0, 10, 10};
    d.ad.Synthetic_Objects[1].Shape = Shape_Polygon;
    d.ad.Synthetic_Objects[1].X = 25, d.ad.Synthetic_Objects[1].Y = 25;
    d.ad.Synthetic_Objects[1].Box = {20, 20, 30, 40};
    // Rows of kind 1 number the synthetic objects, not those of the map. Number 0 on the map is
    // the far object at 490 to 510, which must not enter the extent through these rows.
    const int32_t L = d.Layer("合成", Layer_Area, {0, 1}, 1);
    d.Layer("空", Layer_Area, {});  // a layer without rows adds nothing

    Screen_View view;
    view.View_Rect = {-1000, -1000, 1000, 1000};
    float base = 0;
    Set_All_Layer_Extent(d.ad, m.map, 0, view, base);
    EXPECT_EQ(view.Map_Extent.X1, 0);
    EXPECT_EQ(view.Map_Extent.Y1, 0);
    EXPECT_EQ(view.Map_Extent.X2, 30);
    EXPECT_EQ(view.Map_Extent.Y2, 40);
    EXPECT_EQ(view.View_Rect.X2, 30);
    // The boxes 0 to 10 and 20 to 30 by 20 to 40 join to 30 by 40. The base size is the square
    // root of that area, about 34.6, and the view rectangle, which reached to 1000, has shrunk to
    // the extent.
    EXPECT_FLOAT_EQ(base, std::sqrt(1200.0f));

    // Dummy objects and dummy groups count only with the flag -1.
    d.ad.Layers[L].Dummy_Num = 1;
    d.ad.Layers[L].Dummy_Objects = {{far, "far", {}}};
    Set_All_Layer_Extent(d.ad, m.map, 0, view, base);
    EXPECT_EQ(view.Map_Extent.X2, 30);
    Set_All_Layer_Extent(d.ad, m.map, -1, view, base);
    EXPECT_EQ(view.Map_Extent.X2, 510);
    d.ad.Layers[L].Dummy_Num = 0;
    // Dummy_Group has one flag per object group, and the far object belongs to group 1. Dummy_Num
    // goes back to 0 first, so the dummy object itself cannot supply the 510.
    d.ad.Layers[L].Dummy_Group = {false, true};
    Set_All_Layer_Extent(d.ad, m.map, -1, view, base);
    EXPECT_EQ(view.Map_Extent.Y2, 510);
}

TEST(PredrawCheck, ExtentOfPointsTripsAndNothing) {
    Map_Builder m;
    const int32_t a = m.Object(0, "a", Shape_Point, 3, 4, {});
    m.Object(0, "b", Shape_Point, 7, 4, {});
    Data_Builder d{m};
    // The rows have no object of their own. A row's place comes from its value in item 0, which is
    // -1 as well until one is set below.
    const int32_t trip = d.Layer("移動", Layer_Trip_Data, {-1, -1});
    d.Item(trip, "場所", "", {"-1", "-1"});
    Screen_View view;
    view.View_Rect = {1, 2, 3, 4};
    float base = 7;
    Set_All_Layer_Extent(d.ad, m.map, -1, view, base);  // nothing contributes
    // When nothing has an extent, the caller's view rectangle and base size stay as they were.
    EXPECT_EQ(view.View_Rect.X1, 1);
    EXPECT_EQ(base, 7);

    d.Item(trip, "x", "", {});
    Get_Item_Ref(d.ad, 0, trip);
    Set_Data_Value(d.ad, double(a), 0, 1, trip);  // the second row names object a
    Set_All_Layer_Extent(d.ad, m.map, -1, view, base);
    EXPECT_EQ(view.Map_Extent.X1, 3);
    EXPECT_EQ(view.Map_Extent.X2, 3);
    EXPECT_EQ(base, 1);  // one point: base size 1, not 0

    d.Layer("点", Layer_Point, {0, 1});
    Set_All_Layer_Extent(d.ad, m.map, -1, view, base);
    EXPECT_EQ(view.Map_Extent.X2, 7);
    // The points (3, 4) and (7, 4) span 4 by 0. The root of that area would be 0, so the longer
    // side serves as base size.
    EXPECT_EQ(base, 4);  // points on one line: the longer side
}

TEST(PredrawCheck, MixedLayerShapes) {
    Map_Builder m;
    std::vector<int32_t> rows;
    // Five polygons against one point: the report names the point, the shape in the minority, and
    // not the five others. The two layers without rows below add no report.
    for (int i = 0; i < 5; ++i) rows.push_back(m.Object(0, "面" + std::to_string(i), Shape_Polygon, 0, 0, {}));
    rows.push_back(m.Object(0, "点の市", Shape_Point, 0, 0, {}));
    Data_Builder d{m};
    d.Layer("市町村", Layer_Area, rows);
    d.Layer("空", Layer_Area, {});
    const int32_t ok = d.Layer("線", Layer_Area, {});
    (void)ok;
    std::vector<Shape_Mix_Report> reports;
    EXPECT_FALSE(Check_Layer_Shape_Type(d.ad, m.map, reports));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Box_Text, "市町村はオブジェクトの形状が混在しています");
    EXPECT_EQ(reports[0].Window_Text, "以下のオブジェクトの形状は点です\r\n点の市\r\n");
    EXPECT_EQ(d.ad.Layers[0].Shape, Shape_Polygon);
    // A layer without a name is told by its stand-in name; the data keep no name.
    d.ad.Layers[0].Name.clear();
    reports.clear();
    EXPECT_FALSE(Check_Layer_Shape_Type(d.ad, m.map, reports));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Box_Text, "レイヤ1はオブジェクトの形状が混在しています");
    EXPECT_TRUE(d.ad.Layers[0].Name.empty());

    Map_Builder m2;
    Data_Builder d2{m2};
    d2.Layer("点", Layer_Area, {m2.Object(0, "p", Shape_Point, 0, 0, {})});
    reports.clear();
    EXPECT_TRUE(Check_Layer_Shape_Type(d2.ad, m2.map, reports));
    // The check also writes to the data. This layer was added as an area layer, but its only
    // object is a point, so it comes back as a point layer.
    EXPECT_EQ(d2.ad.Layers[0].Shape, Layer_Point);
}

TEST(PredrawCheck, MappingConditionMessages) {
    Map_Builder m;
    std::vector<int32_t> objects;
    for (int i = 0; i < 3; ++i) objects.push_back(m.Object(0, "o" + std::to_string(i), Shape_Polygon, 0, 0, {}));
    Data_Builder d{m};
    const int32_t L = d.Layer("L", Layer_Area, objects);
    // The values run from 0 to 1000; the limits in the cases below are chosen against this range.
    const int32_t num = d.Item(L, "人口", "", {"0", "500", "1000"});
    const int32_t str = d.Item(L, "名前", "STR", {"a", "b", "c"});
    Line_Pattern def;
    def.Main.Width = 9;
    std::string msg;

    // Lower, interval and upper matter for isolines of kind 0, classes for the modes that paint or
    // mark by class. The result is 0 without a message, 1 for settings that are wrong, and 2 for
    // settings that are only remarked on, such as very many lines.
    struct Case {
        int32_t item;
        Solo_Mode mode;
        int32_t contour_kind;
        double lower, interval, upper;
        std::vector<double> classes;
        int32_t result;
        std::string message;
    };
    const char* const kBoundsNotDescending =
        "区分値が不正です。区分値50の次の区分値50が50より小さくありません。区分値は大きい順に並べてください。\r\n";
    // From 0 to 1000 an interval of 5 gives 200 lines and a remark, while 10 gives 100 lines and
    // none. Of {400, 700, 600, 800} only the first pair out of order is told, though 600 and 800
    // are out of order too. {2000, 50} is in order but goes past the maximum of 1000, which gives
    // 2 and not 1.
    const Case cases[] = {
        {num, Solo_Mode::Isoline, 0, 0, 5, 1000, {}, 2, "等値線が200本ほど描かれます。\r\n"},
        {num, Solo_Mode::Isoline, 0, 0, 10, 1000, {}, 0, ""},
        {num,
         Solo_Mode::Isoline,
         0,
         0,
         0,
         1000,
         {},
         1,
         "区分値が不正です。等値線の間隔（0）は正の値にしてください。\r\n"},
        {num,
         Solo_Mode::Isoline,
         0,
         2000,
         10,
         3000,
         {},
         1,
         "区分値が不正です。等値線の下限値（2000）がデータの最大値（1000）を越えています。\r\n"},
        {num,
         Solo_Mode::Isoline,
         0,
         -900,
         10,
         -100,
         {},
         1,
         "区分値が不正です。等値線の上限値（-100）がデータの最小値（0）を下回っています。\r\n"},
        {num, Solo_Mode::Paint, 0, 0, 0, 0, {100, 50, 50}, 1, kBoundsNotDescending},

        {num,
         Solo_Mode::Paint,
         0,
         0,
         0,
         0,
         {400, 700, 600, 800},
         1,
         "区分値が不正です。区分値400の次の区分値700が400より小さくありません。区分値は大きい順に並べてください。\r\n"},
        {num,
         Solo_Mode::Paint,
         0,
         0,
         0,
         0,
         {2000, 50},
         2,
         "区分値の最小値または最大値の値が、データの最小値～最大値の値を越えています。\r\n"},
        {num, Solo_Mode::Isoline, 2, 0, 0, 0, {500, 100}, 0, ""},         // painted isolines: checked as classes
        {num, Solo_Mode::Symbol_Size, 0, 0, 0, 0, {100, 50, 50}, 0, ""},  // symbol sizes: no checks
        // The other modes of classes check them as the paint mode, those of
        // numbers do not.
        {num, Solo_Mode::Hatch, 0, 0, 0, 0, {100, 50, 50}, 1, kBoundsNotDescending},
        {num, Solo_Mode::Class_Symbol, 0, 0, 0, 0, {100, 50, 50}, 1, kBoundsNotDescending},
        {num, Solo_Mode::Line, 0, 0, 0, 0, {100, 50, 50}, 1, kBoundsNotDescending},
        {num, Solo_Mode::Isoline, 3, 0, 0, 0, {100, 50, 50}, 1, kBoundsNotDescending},  // hatched bands
        {num, Solo_Mode::Symbol_Count, 0, 0, 0, 0, {100, 50, 50}, 0, ""},
        {num, Solo_Mode::Symbol_Rotation, 0, 0, 0, 0, {100, 50, 50}, 0, ""},
        {num, Stored_Solo_Mode(9), 0, 0, 0, 0, {100, 50, 50}, 0, ""},  // a number of no mode
        {str, Solo_Mode::Paint, 0, 0, 0, 0, {}, 1, "文字列データはラベル表示のみ可能です。\r\n"},
    };
    // The cases share one layer, so each sets every field the check depends on. The message is not
    // cleared between them; a case that expects empty text after one with text also shows that the
    // check starts the message afresh.
    for (const Case& c : cases) {
        Data_Item& it = Get_Item_Ref(d.ad, c.item, L);
        it.Mapping_Mode = c.mode;
        it.Settings.Contour_Settings.Kind = Stored_Isoline_Kind(c.contour_kind);
        it.Settings.Contour_Settings.Lines.Lower = c.lower;
        it.Settings.Contour_Settings.Lines.Interval = c.interval;
        it.Settings.Contour_Settings.Lines.Upper = c.upper;
        d.Classes(c.item, L, c.classes);
        // The check is given no item number; it looks at the current item of the layer.
        d.ad.Layers[L].Current_Item = c.item;
        EXPECT_EQ(Check_Mapping_Condition(d.ad, def, msg), c.result) << c.message << " mode " << Stored_Number(c.mode);
        EXPECT_EQ(msg, c.message) << "mode " << Stored_Number(c.mode);
    }

    // A string item on a movement data layer: two errors, string first.
    d.ad.Layers[L].Shape = Layer_Trip_Data;
    d.ad.Layers[L].Current_Item = str;
    EXPECT_EQ(Check_Mapping_Condition(d.ad, def, msg), 1);
    EXPECT_EQ(
        msg,
        "文字列データはラベル表示のみ可能です。\r\n移動データレイヤを単独表示モードで表示することは出来ません。\r\n");
    // Put back, so that the movement layer message does not join those expected below.
    d.ad.Layers[L].Shape = Layer_Area;

    // Overlay and series without entries.
    d.ad.Data_Info.Total_Mode = Total_Display::Overlay;
    EXPECT_EQ(Check_Mapping_Condition(d.ad, def, msg), 1);
    EXPECT_EQ(msg, "重ね合わせデータが設定されていません。\r\n");
    d.ad.Data_Info.Total_Mode = Total_Display::Series;
    EXPECT_EQ(Check_Mapping_Condition(d.ad, def, msg), 1);
    EXPECT_EQ(msg, "連続表示データが設定されていません。\r\n");
    d.ad.Data_Info.Total_Mode = Total_Display::Per_Layer;

    // Graphs: a negative minimum in a pie chart, and too few items.
    d.ad.Layers[L].Layer_Display_Type = 1;
    d.ad.Layers[L].Graph = {0, 0, 1};
    GraphDataSet& g = d.ad.Graph_DataSets[0];
    g.Graph_Kind = Graph_Type::Share;
    g.Item_Num = 1;
    // A graph stores item numbers one higher than the index, so item 0 is entered as 1.
    g.Item[0] = num + 1;
    // Only the stored minimum changes, while the values stay 0, 500 and 1000: the check goes by
    // Min_Value and does not search the data again.
    Get_Item_Ref(d.ad, num, L).Min_Value = -5;
    EXPECT_EQ(Check_Mapping_Condition(d.ad, def, msg), 1);
    EXPECT_EQ(msg, "選択データに負の数が含まれています。\r\n選択データが足りません。\r\n");
    // Movement display with an empty period.
    d.ad.Layers[L].Layer_Display_Type = 3;
    d.ad.Layers[L].Trip = {0, 0, 1};
    // Start and end are the same time, which counts as an empty period.
    d.ad.Trip_DataSets[0].Start_Time = 10;
    d.ad.Trip_DataSets[0].End_Time = 10;
    EXPECT_EQ(Check_Mapping_Condition(d.ad, def, msg), 1);
    EXPECT_EQ(msg, "表示期間が正しくありません。\r\n");
}

TEST(PredrawCheck, IsolineValuesSorted) {
    Map_Builder m;
    Data_Builder d{m};
    const int32_t L = d.Layer("L", Layer_Point, {m.Object(0, "a", Shape_Point, 0, 0, {})});
    const int32_t item = d.Item(L, "v", "", {"5"});
    Data_Item& it = Get_Item_Ref(d.ad, item, L);
    it.Mapping_Mode = Solo_Mode::Isoline;
    Contour_Setting& c = it.Settings.Contour_Settings;
    c.Kind = Isoline_Kind::Single_Values;
    // Slot 1 is left empty between 30 and 10. The check sorts the values upwards in the item
    // itself and closes the gap, giving 10, 30 and empty.
    c.Single_Value[0] = 30.0;
    c.Single_Value[2] = 10.0;
    c.Single_Line[0].Main.Color = 30;
    c.Single_Line[2].Main.Color = 10;
    Line_Pattern def;
    def.Main.Color = 99;
    std::string msg;
    // The values 10 and 30 pass although the only data value is 5, so single values are not held
    // against the data range.
    EXPECT_EQ(Check_Mapping_Condition(d.ad, def, msg), 0);
    const Contour_Setting& s = Get_Item_Ref(d.ad, item, L).Settings.Contour_Settings;
    EXPECT_EQ(std::get<double>(s.Single_Value[0]), 10);
    EXPECT_EQ(std::get<double>(s.Single_Value[1]), 30);
    EXPECT_TRUE(Variant_Is_Empty(s.Single_Value[2]));
    // A line moves together with its value; the colours repeat the values to show this. The slot
    // that falls empty takes the default line, colour 99.
    EXPECT_EQ(s.Single_Line[0].Main.Color, 10);
    EXPECT_EQ(s.Single_Line[1].Main.Color, 30);
    EXPECT_EQ(s.Single_Line[2].Main.Color, 99);

    Get_Item_Ref(d.ad, item, L).Settings.Contour_Settings.Single_Value.fill(std::monostate{});
    EXPECT_EQ(Check_Mapping_Condition(d.ad, def, msg), 1);
    EXPECT_EQ(msg, "等値線の値を設定してください。\r\n");
}

TEST(PredrawCheck, MapScale) {
    Map_Data map;
    map.Map_Precision.Distance_Precision = 1;
    std::vector<std::string> w;
    // Both faults are reported in one call: the precision of 1, and the scale, which has not been
    // set yet.
    EXPECT_FALSE(Check_Map_Scale(map, w));
    EXPECT_EQ(w, (std::vector<std::string>{"地図データの精度が低いため、実行できません。",
                                           "地図ファイルのスケールが設定されていないため、実行できません。"}));
    map.Map_Precision.Distance_Precision = 0;
    map.Current_Map_Info.Scale_Value = 1000;
    map.Current_Map_Info.Scale_Unit = "km";
    w.clear();
    EXPECT_TRUE(Check_Map_Scale(map, w));
    EXPECT_TRUE(w.empty());
}

TEST(AccessoryDefaults, PlacesAndNames) {
    Draw_Context c{Program_Style_Presets};
    c.Map_View.Map_Extent = {0, 0, 100, 50};
    // Map and window are both twice as wide as high, so the fitted map fills the window and the
    // places below follow from 100 by 50.
    c.Map_View.View_Rect = c.Map_View.Map_Extent;
    ASSERT_TRUE(Fit_Map_to_Screen(200, 100, c.Map_View));
    Accessory_Setting acc;
    acc.Legend_Style.Position_Num = 3;
    acc.Compass.X = 140;
    acc.Compass.Y = 10;
    std::vector<Point_Data> legends;
    Init_Accessory_Position(c, acc, legends, 200, 100);
    ASSERT_EQ(legends.size(), 3u);
    EXPECT_FLOAT_EQ(legends[0].X, 100);
    // The legends are centred on half the height, 25, and set one unit apart. The title goes to 50
    // * 1.05 = 52.5, just below the map, and the scale bar starts at 0.8 of the width.
    EXPECT_FLOAT_EQ(legends[0].Y, 26);
    EXPECT_FLOAT_EQ(legends[1].Y, 25);
    EXPECT_FLOAT_EQ(legends[2].Y, 24);
    EXPECT_FLOAT_EQ(acc.Title.X, 50);
    EXPECT_FLOAT_EQ(acc.Title.Y, 52.5f);
    EXPECT_FLOAT_EQ(acc.Scale_Bar.X, 80);
    EXPECT_FLOAT_EQ(acc.Scale_Bar.Y, 50 + 50.0f / 30);
    EXPECT_FLOAT_EQ(acc.Compass.X, 90);  // 140 lies beyond 130: brought inside
    EXPECT_FLOAT_EQ(acc.Compass.Y, 10);
    EXPECT_FLOAT_EQ(c.Map_View.Visible_Rect.X2, 100);
    EXPECT_FLOAT_EQ(c.Map_View.Visible_Rect.Y2, 50);

    acc.Compass.X = 120;
    Init_Accessory_Position(c, acc, legends, 200, 100);
    EXPECT_FLOAT_EQ(acc.Compass.X, 120);

    // Fixed to the window: fractions, clamped.
    acc.Acc_Base = -1;
    acc.Compass.X = -500;
    Init_Accessory_Position(c, acc, legends, 200, 100);
    EXPECT_FLOAT_EQ(legends[0].X, 0.8f);  // at the east edge, held at 0.8
    EXPECT_FLOAT_EQ(legends[1].Y, 0.5f);
    EXPECT_FLOAT_EQ(acc.Title.X, 0.5f);
    EXPECT_FLOAT_EQ(acc.Title.Y, 0.95f);
    EXPECT_FLOAT_EQ(acc.Compass.X, 0.1f);  // moved inside, then 0.1 of the width

    Attribute_Data ad;
    ad.Data_Info.Layer_Num = 1;
    EXPECT_EQ(Get_Layer_Caption(ad, 0, 0), "");
    ad.Layers[0].Name = "A";
    EXPECT_EQ(Get_Layer_Caption(ad, 0, 0), "レイヤ:A\r\n");
    // With -1 as the last argument an empty line follows the caption.
    EXPECT_EQ(Get_Layer_Caption(ad, 0, -1), "レイヤ:A\r\n\r\n");
    ad.Layers = {Layer_Data{}, Layer_Data{}};
    ad.Layers[0].Name = "新しいレイヤ1";
    ad.Layers[1].Name = "新しいレイヤ3";
    ad.Data_Info.Layer_Num = 2;
    // Numbers 1 and 3 are taken, so the new name fills the gap with 2 instead of going on to 4.
    EXPECT_EQ(Get_New_Layer_Name(ad), "新しいレイヤ2");
    EXPECT_EQ(Get_Layer_Caption(ad, 1, 0), "レイヤ:新しいレイヤ3\r\n");
}

}  // namespace
