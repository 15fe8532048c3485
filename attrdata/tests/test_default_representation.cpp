// Default representation of new items and the rounding of class intervals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "attrdata/accessors.h"
#include "attrdata/default_representation.h"
#include "attrdata/mode_styles.h"
#include "attrdata/tests/attr_fixture.h"

using namespace attr_test;

namespace {

// Returns the lower bounds of an item's classes from the highest class down. The last class is
// left out because it takes everything below the bound before it, so nine classes give eight
// bounds. An item with no class or one class gives an empty list.
std::vector<double> Bounds(const Attribute_Data& ad, int32_t item, int32_t layer) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    std::vector<double> b;
    for (int32_t k = 0; k + 1 < it.Class_Num; ++k) b.push_back(ad.Classes[it.First_Class + k].Lower_Value);
    return b;
}

}  // namespace

TEST(RoundClassInterval, Examples) {
    // The bounds are widened to round numbers: 13 to 100 in 5 steps becomes 10 to 100 by 10.
    // Asking for 10 steps gives 9 instead, since 10 + 10 * 9 = 100. Equal ends still get an
    // interval: 5 and 5 become 5 to 6 by 1.
    const struct {
        int32_t n;
        double hi, lo;
        double lower, interval, upper;
    } cases[] = {
        {5, 100, 13, 10, 10, 100},  {5, 50, -30, -30, 10, 50}, {10, 1234, 0, 0, 200, 1400},
        {5, 0.35, 0, 0, 0.08, 0.4}, {5, 5, 5, 5, 1, 6},        {10, 100, 13, 10, 9, 100},
        {10, 100, 0, 0, 20, 100},   {5, -3, -47, -50, 10, 0},  {5, 7, 3, 3, 1, 7},
    };
    for (const auto& c : cases) {
        // The two bounds are both input and output, so each case works on copies. The interval
        // starts at -1, a value no case expects, so a call that leaves it unset fails.
        double hi = c.hi, lo = c.lo, interval = -1;
        Round_Class_Interval(c.n, hi, lo, interval);
        const std::string at = std::to_string(c.n) + " " + std::to_string(c.hi) + " " + std::to_string(c.lo);
        // Steps such as 0.08 have no exact binary form, so the results are compared with a small
        // tolerance.
        EXPECT_NEAR(lo, c.lower, 1e-12) << at;
        EXPECT_NEAR(interval, c.interval, 1e-12) << at;
        EXPECT_NEAR(hi, c.upper, 1e-12) << at;
    }
}

TEST(DefaultClasses, RoundBoundsBetweenMinAndMax) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Point, {0, 1, 2, 3});
    // The empty text is a missing value and does not count as 0, which would pull the minimum
    // down. The rest spans 13 to 100, rounded to 10 to 100 by 10; both ends are left out, so the
    // bounds run from 90 down to 20.
    const int32_t a = f.Item(L, "a", "", Texts({"13", "100", "50", ""}));
    EXPECT_EQ(Bounds(f.ad, a, L), (std::vector<double>{90, 80, 70, 60, 50, 40, 30, 20}));
    EXPECT_EQ(Get_Data_ClassCount(f.ad, a, L), 9);
    // A column of equal values still gets classes: the range is widened to 5 to 6 by 1, and here
    // both ends serve as bounds, which makes three classes.
    const int32_t b = f.Item(L, "b", "", Texts({"5", "5", "5", "5"}));
    EXPECT_EQ(Bounds(f.ad, b, L), (std::vector<double>{6, 5}));
    // Bounds come from their 15-digit text: 0.1 + 0.2 is stored as 0.3.
    const int32_t c = f.Item(L, "c", "", Texts({"0", "1", "0.5", "0.05"}));
    // Printing a bound with 15 digits and parsing it again must give the same Double, which a sum
    // carrying a rounding error would not do.
    for (double x : Bounds(f.ad, c, L)) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.15g", x);
        EXPECT_EQ(std::strtod(buf, nullptr), x);
    }
    EXPECT_EQ(Bounds(f.ad, c, L), (std::vector<double>{0.8, 0.4}));
    f.Expect_Consistent();

    // The reference is taken after the last item is added, because adding items may move the
    // records it refers to.
    const Data_Item& it = Get_Item_Ref(f.ad, a, L);
    EXPECT_EQ(it.Class_Method, Class_Free);
    EXPECT_EQ(it.Settings.Paint_Settings.Color_Set, 0);
    EXPECT_EQ(it.Settings.Paint_Settings.Start_Color, RGB_Color(0, 0, 0));
    EXPECT_EQ(it.Settings.Paint_Settings.End_Color, RGB_Color(255, 255, 255));
    // The colours run from the highest class to the lowest: class 0 has the start colour black,
    // and class 8, the last of nine, the end colour white.
    EXPECT_EQ(f.ad.Classes[it.First_Class].Color, 0);
    EXPECT_EQ(f.ad.Classes[it.First_Class + 8].Color, RGB_Color(255, 255, 255));
}

TEST(DefaultMode, SymbolSizeOnlyForCountsOnAreaLayers) {
    // The first row is the case that gets symbols: a count in persons on an area layer, with the
    // automatic choice on. Most rows below change one input of it, such as a density title, a rate
    // in the unit, a mesh object, the switch or the layer kind, to show that it alone brings back
    // Paint.
    const struct {
        const char* title;
        const char* unit;
        int16_t kind;
        bool mesh;
        int16_t auto_mode;
        Solo_Mode mode;
    } cases[] = {
        {"人口", "人", Layer_Area, false, 1, Solo_Mode::Symbol_Size},
        {"人口密度", "人", Layer_Area, false, 1, Solo_Mode::Paint},
        {"人口", "%", Layer_Area, false, 1, Solo_Mode::Paint},
        {"人口", "人/km2", Layer_Area, false, 1, Solo_Mode::Paint},
        {"人口", " per ", Layer_Area, false, 1, Solo_Mode::Paint},
        {"人口", "", Layer_Area, false, 1, Solo_Mode::Paint},
        {"人口", "人", Layer_Area, true, 1, Solo_Mode::Paint},
        {"人口", "人", Layer_Area, false, 0, Solo_Mode::Paint},
        {"人口", "人", Layer_Point, false, 1, Solo_Mode::Paint},
        {"Sex Ratio", "人", Layer_Area, false, 1, Solo_Mode::Symbol_Size},  // "Ratio " needs its blank
        {"Ratio of men", "人", Layer_Area, false, 1, Solo_Mode::Paint},
        {"birth rate", "人", Layer_Area, false, 1, Solo_Mode::Paint},  // compared upper-cased
        {"平均気温", "度", Layer_Area, false, 1, Solo_Mode::Paint},
    };
    for (const auto& c : cases) {
        // A new fixture for each case keeps the layers and items of earlier rows from affecting
        // the next.
        Fixture f;
        f.env.AutoModeDistinction = c.auto_mode;
        const int32_t g = c.mesh ? 8 : 0;  // object 8 is in the mesh group
        const int32_t L = f.Layer("L", c.kind, {g, g + 1});
        // The values are the same in each case, so a difference in mode can only come from the
        // title, the unit, the layer or the switch.
        const int32_t i = f.Item(L, c.title, c.unit, Texts({"10", "20"}));
        EXPECT_EQ(Get_Data_Mode(f.ad, i, L), c.mode) << c.title << " / " << c.unit;
    }
}

TEST(DefaultRepresentation, ItemsWithoutValuesAndCategories) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Area, {0, 1, 2});
    // With values, this unit on an area layer could lead to symbols; without any, the item falls
    // back to Paint, has no classes and keeps a maximum of 0.
    const int32_t none = f.Item(L, "空", "人", Texts({"", "", ""}));
    const Data_Item& n = Get_Item_Ref(f.ad, none, L);
    EXPECT_EQ(n.Mapping_Mode, Solo_Mode::Paint);
    EXPECT_EQ(n.Class_Num, 0);
    EXPECT_EQ(n.Mode_Enable, "");
    EXPECT_EQ(n.Settings.Size_Settings.Max_Value, 0);

    // The unit "CAT" makes this a category item, whose texts are the categories. The three rows
    // hold two different texts, so there are two classes.
    const int32_t cat = f.Item(L, "区分", "CAT", Texts({"b", "a", "b"}));
    const Data_Item& c = Get_Item_Ref(f.ad, cat, L);
    EXPECT_EQ(c.Class_Num, 2);
    EXPECT_EQ(c.Settings.Paint_Settings.Color_Set, 2);
    EXPECT_EQ(c.Mode_Enable, "10001110");
    EXPECT_EQ(c.Settings.Size_Settings.Mark.Font.Size, 0);  // no symbol settings
    EXPECT_EQ(c.Settings.Contour_Settings.Kind, Isoline_Kind::Regular);  // no isoline settings
    // A category item's classes all keep a drawn line.
    EXPECT_EQ(f.ad.Classes[c.First_Class + 1].Line.Main.Style, 0);
    f.Expect_Consistent();
}

TEST(DefaultRepresentation, SymbolIsolineAndLineSettings) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Area, {0, 1, 2});
    const int32_t a = f.Item(L, "a", "人", Texts({"13", "100", "50"}));
    const Data_Item& it = Get_Item_Ref(f.ad, a, L);
    const MarkSize_Setting& ms = it.Settings.Size_Settings;
    EXPECT_EQ(ms.Max_Value_Mode, 0);
    // The symbol maximum is the largest data value itself, not a rounded bound.
    EXPECT_EQ(ms.Max_Value, 100);
    // Samples from the walk 19, 28, …, 91 of Round_Class_Interval(10, 100, 13).
    EXPECT_EQ(ms.Legend_Value[0], 91);
    // The walk has nine samples, and this is the middle one: 10 + 4 * 9 = 46. Samples are stored
    // largest first, and the fourth place stays 0.
    EXPECT_EQ(ms.Legend_Value[1], 46);
    EXPECT_EQ(ms.Legend_Value[2], 19);
    EXPECT_EQ(ms.Legend_Value[3], 0);
    EXPECT_EQ(ms.Mark.Font.Size, 10.0f);
    EXPECT_TRUE(ms.Mark.Fill.Back_On);
    EXPECT_TRUE(ms.Negative_Tile.Back_On);
    EXPECT_EQ(ms.Mark.Shape, f.styles.Default_Mark_Info.Shape);
    EXPECT_FALSE(ms.Inner_Data.Flag);
    // The inner data is switched off but already names the item itself.
    EXPECT_EQ(ms.Inner_Data.Data_Item, a);
    EXPECT_EQ(it.Settings.Count_Settings.Value, 20);
    EXPECT_EQ(it.Settings.Count_Settings.Mark.Font.Size, 2.0f);
    EXPECT_EQ(it.Settings.Turn_Settings.Turn_Value, 360);
    EXPECT_EQ(it.Settings.Turn_Settings.Mark.Shape, 14);
    EXPECT_EQ(it.Settings.Turn_Settings.Mark.Font.Size, 5.0f);

    const Contour_Setting& cs = it.Settings.Contour_Settings;
    EXPECT_EQ(cs.Kind, Isoline_Kind::Painted_Bands);
    EXPECT_TRUE(cs.Inside_Only);
    EXPECT_TRUE(cs.Spline);
    EXPECT_EQ(cs.Density, 2);
    EXPECT_EQ(cs.Lines.Lower, 20);
    EXPECT_EQ(cs.Lines.Interval, 5);
    EXPECT_EQ(cs.Lines.Upper, 100);
    // The emphasis interval is five plain intervals, 5 * 5 = 25, so lines such as 25, 50 and 75
    // stand out.
    EXPECT_EQ(cs.Lines.Emphasis_Interval, 25);
    EXPECT_EQ(cs.Lines.Emphasis_Line.Main.Color, RGB_Color(0, 0, 255));
    EXPECT_EQ(cs.Lines.Strong_Line.Main.Color, RGB_Color(255, 0, 0));
    // The strong line has a colour ready but no value yet. Empty is different from 0, which would
    // be a real level.
    EXPECT_TRUE(Variant_Is_Empty(cs.Lines.Strong_Value));
    EXPECT_TRUE(Variant_Is_Empty(cs.Single_Value[9]));

    EXPECT_EQ(it.Settings.Line_Settings.Origin_Layer, L);
    EXPECT_EQ(it.Settings.Line_Settings.Origin_Object, 0);
    EXPECT_TRUE(it.Settings.Line_Settings.Arrow.End_On);

    // Default class styles: word marks Ａ, Ｂ, …, hatches from the table, the
    // last class of a numeric item on an area layer without a line.
    const Class_Data& c0 = f.ad.Classes[it.First_Class];
    const Class_Data& c1 = f.ad.Classes[it.First_Class + 1];
    const Class_Data& last = f.ad.Classes[it.First_Class + it.Class_Num - 1];
    EXPECT_EQ(c0.Mark.Kind, 1);
    EXPECT_EQ(c0.Mark.Word, "Ａ");
    EXPECT_EQ(c1.Mark.Word, "Ｂ");
    EXPECT_EQ(c0.Mark.Font.Size, 5.0f);
    // The default hatch depends on both the class and the number of classes: for class 1 of 9 it
    // is 10 + 8 = 18.
    EXPECT_EQ(c1.Tile.Spacing, 10 * 1 + (it.Class_Num - 1));
    EXPECT_EQ(c0.Line.Main.Style, 0);
    EXPECT_EQ(c0.Line.Main.Width, 1.0f);
    EXPECT_EQ(c0.Line.Edge.Cap, 2);
    // Only the last class loses its line: style -1 here against 0 for class 0.
    EXPECT_EQ(last.Line.Main.Style, -1);
    EXPECT_EQ(last.Line.Main.Color, RGB_Color(200, 200, 200));  // the white class
}

TEST(DefaultRepresentation, LayerKindsLimitTheSettings) {
    Fixture f;
    const int32_t line = f.Layer("線", Layer_Line, {0, 1});
    const int32_t a = f.Item(line, "a", "", Texts({"1", "9"}));
    const Data_Item& la = Get_Item_Ref(f.ad, a, line);
    // Regular is also what the category item holds, the sign that no isoline defaults were set; an
    // area item gets Painted_Bands.
    EXPECT_EQ(la.Settings.Contour_Settings.Kind, Isoline_Kind::Regular);
    // Symbols on a line layer start at size 1, where an area layer has 10.
    EXPECT_EQ(la.Settings.Size_Settings.Mark.Font.Size, 1.0f);
    EXPECT_EQ(la.Mode_Enable, "11000010");

    // The rows of a movement layer have no map object, hence -1. Classes are still made from the
    // values, but the symbol and turn settings stay at zero.
    const int32_t trip = f.Layer("移動", Layer_Trip_Data, {-1, -1});
    const int32_t b = f.Item(trip, "b", "", Texts({"1", "9"}));
    const Data_Item& tb = Get_Item_Ref(f.ad, b, trip);
    EXPECT_GT(tb.Class_Num, 1);
    EXPECT_EQ(tb.Settings.Size_Settings.Mark.Font.Size, 0);
    EXPECT_EQ(tb.Settings.Turn_Settings.Turn_Value, 0);
    EXPECT_EQ(tb.Settings.Contour_Settings.Kind, Isoline_Kind::Painted_Bands);
    EXPECT_EQ(tb.Mode_Enable, "10000010");

    const int32_t def = f.Layer("主体", Layer_Trip_Definition, {-1, -1});
    const int32_t c = f.Item(def, "c", "", Texts({"1", "9"}));
    // A definition layer runs from red to blue instead of black to white, and its class lines are
    // half as wide as on an area layer.
    EXPECT_EQ(Get_Item_Ref(f.ad, c, def).Settings.Paint_Settings.Start_Color, RGB_Color(255, 0, 0));
    EXPECT_EQ(Get_Item_Ref(f.ad, c, def).Settings.Paint_Settings.End_Color, RGB_Color(0, 0, 255));
    EXPECT_EQ(f.ad.Classes[Get_Item_Ref(f.ad, c, def).First_Class].Line.Main.Width, 0.5f);
    f.Expect_Consistent();
}

TEST(DefaultRepresentation, OriginRowNamedInTheTitle) {
    Fixture f;
    const int32_t A = f.Layer("A", Layer_Point, {0, 1});
    const int32_t B = f.Layer("B", Layer_Point, {4, 5, 6}, {"東京", "大阪", "名古屋"});
    // The item belongs to layer A, but the name in its title is row 1 of layer B, so the search
    // has to cover all layers and not just the item's own.
    const int32_t i = f.Item(A, "大阪からの距離", "km", Texts({"1", "2"}));
    EXPECT_EQ(Get_Item_Ref(f.ad, i, A).Settings.Line_Settings.Origin_Layer, B);
    EXPECT_EQ(Get_Item_Ref(f.ad, i, A).Settings.Line_Settings.Origin_Object, 1);
}

TEST(DefaultRepresentation, OriginsOfManyTitlesInOnePass) {
    // Every title's origin is the first row, layer by layer, whose name the
    // title holds, whether the titles are looked for together or alone.
    Fixture f;
    // The names are chosen to collide: one is empty, "大阪" is in both layers, and "東" and "京" are
    // parts of "東京".
    f.Layer("A", Layer_Point, {0, 1, 2}, {"", "大阪", "東"});
    f.Layer("B", Layer_Point, {4, 5, 6, 7}, {"東京", "大阪", "名古屋", "京"});
    const std::vector<std::string> titles{"東京からの距離", "大阪", "名古屋港", "", "京都", "札幌", "東", "大",
                                          "名古屋と東京",   "京東"};
    // This is the plain search that the fast one must agree with. Empty names are skipped because
    // find reports an empty string in every title, so row 0 of layer A would win each time.
    auto plain = [&](const std::string& title) {
        for (int32_t L = 0; L < f.ad.Data_Info.Layer_Num; ++L)
            for (int32_t r = 0; r < f.ad.Layers[L].Object_Num; ++r) {
                const std::string& name = f.ad.Layer_Objects[f.ad.Layers[L].First_Object + r].Name;
                if (!name.empty() && title.find(name) != std::string::npos) return Line_Origin{L, r};
            }
        return Line_Origin{};
    };
    const std::vector<Line_Origin> together = Find_Line_Origins(f.ad, titles);
    // The results are matched to the titles by position, so a list of another length ends the test
    // before it is indexed.
    ASSERT_EQ(together.size(), titles.size());
    for (std::size_t k = 0; k < titles.size(); ++k) {
        const Line_Origin want = plain(titles[k]);
        EXPECT_EQ(together[k].Layer, want.Layer) << titles[k];
        EXPECT_EQ(together[k].Object, want.Object) << titles[k];
        // The origin is copied out of the returned list, which is gone at the end of the
        // statement.
        const Line_Origin alone = Find_Line_Origins(f.ad, {titles[k]})[0];
        EXPECT_EQ(alone.Layer, want.Layer) << titles[k];
        EXPECT_EQ(alone.Object, want.Object) << titles[k];
    }
    EXPECT_EQ(together[0].Layer, 0);  // "東" of layer A comes first
    EXPECT_EQ(together[0].Object, 2);
    // No row name occurs in "札幌", and a layer of -1 reports that.
    EXPECT_EQ(together[5].Layer, -1);
}

TEST(DefaultRepresentation, SmallRangesAreScaledBeforeRounding) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Area, {0, 1});
    f.Item(L, "x", "", Texts({"1", "2"}));
    const int32_t i = f.Item(L, "y", "", Texts({"0", "0.01"}));
    const Data_Item& it = Get_Item_Ref(f.ad, i, L);
    EXPECT_GT(it.Settings.Contour_Settings.Lines.Interval, 0);
    // The values span only 0.01, so a larger interval would step over the whole range at once.
    EXPECT_LE(it.Settings.Contour_Settings.Lines.Interval, 0.01);
    f.Expect_Consistent();
}

TEST(DefaultClasses, ColumnsBeyondTheDoublePrecisionGetSoundClasses) {
    // Steps lost against the size of the values, and bounds at or beyond the
    // largest Double: every walk ends and the classes are finite and ordered.
    const std::vector<std::vector<std::string>> columns = {
        {"9007199254740992", "9007199254740994"},
        {"9007199254740992", "9007199254740992"},
        {"1", "1.0000000000000002"},
        {"1e400", "1"},
        {"1.7976931348623157e308", "0"},
        {"-1.7976931348623157e308", "1.7976931348623157e308"},
        {"-1e400", "5"},
        {"1e300", "1e-300"},
    };
    for (const auto& col : columns) {
        Fixture f;
        const int32_t L = f.Layer("L", Layer_Area, {0, 1});
        const int32_t i = f.Item(L, "x", "人", col);
        const Data_Item& it = Get_Item_Ref(f.ad, i, L);
        const std::string at = col[0] + " " + col[1];
        EXPECT_GE(it.Class_Num, 1) << at;
        // The upper limit catches a walk that ends but makes far too many classes.
        EXPECT_LE(it.Class_Num, 30) << at;
        const std::vector<double> b = Bounds(f.ad, i, L);
        for (std::size_t k = 0; k < b.size(); ++k) {
            EXPECT_TRUE(std::isfinite(b[k])) << at;
            if (k > 0) {
                // Each bound must be strictly below the one before it; two equal bounds would
                // leave a class that no value can fall into.
                EXPECT_LT(b[k], b[k - 1]) << at;
            }
        }
        const Mode_Settings& m = it.Settings;
        // A count value of 0 would be finite too, so it is also required to be positive.
        EXPECT_TRUE(std::isfinite(m.Count_Settings.Value) && m.Count_Settings.Value > 0) << at;
        for (double v : m.Size_Settings.Legend_Value) EXPECT_TRUE(std::isfinite(v)) << at;
        f.Expect_Consistent();
    }
    // Here hi - lo overflows although both ends are finite, so the function must get its interval
    // without passing that infinity on.
    double hi = 1.7976931348623157e308, lo = -hi, interval = 0;
    Round_Class_Interval(5, hi, lo, interval);
    EXPECT_TRUE(std::isfinite(hi) && std::isfinite(lo) && std::isfinite(interval) && interval > 0);
}
