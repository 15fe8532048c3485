// Class counts, class bounds by method, legend copies and overlay order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "attrdata/class_division.h"
#include "attrdata/tests/attr_fixture.h"

using namespace attr_test;

namespace {

// Reads the item's run of Class_Num records out of the one class array that the items of all
// layers share, starting at First_Class. The bounds come back in class order, which in these tests
// is highest first. The result is a copy, so bounds taken before a change can be compared with
// those after it.
std::vector<double> Lower_Values(const Attribute_Data& ad, int32_t item, int32_t layer) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    std::vector<double> b;
    for (int32_t k = 0; k < it.Class_Num; ++k) b.push_back(ad.Classes[it.First_Class + k].Lower_Value);
    return b;
}

std::vector<std::string> Class_Names(const Attribute_Data& ad, int32_t item, int32_t layer) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    std::vector<std::string> b;
    for (int32_t k = 0; k < it.Class_Num; ++k) b.push_back(ad.Classes[it.First_Class + k].Name);
    return b;
}

// Sets the count first, because the division writes one bound per class into the item's run and
// the run must already have its final length. The method is set next, since Set_Class_Division
// takes no method argument and works from the item's Class_Method. The areas, one per row, matter
// to the area quantiles; the other callers leave them empty.
void Divide(Fixture& f, int32_t item, int32_t layer, int32_t method, int32_t classes,
            const std::vector<float>& areas = {}) {
    Set_Class_Number(f.ad, item, layer, classes);
    Get_Item_Ref(f.ad, item, layer).Class_Method = method;
    Set_Class_Division(f.ad, item, layer, areas);
}

}  // namespace

TEST(ClassDivision, MethodsOnTheExamples) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Area, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    const int32_t sd = f.Item(L, "sd", "", {"40", "60", "40", "60", "", "40", "60", "40", "60", "50"});
    Get_Item_Ref(f.ad, sd, L).Class_Method = Class_Std_Dev;
    // The method reads the item's own mean and standard deviation.
    Get_Item_Ref(f.ad, sd, L).Average = 50;
    // The nine values present deviate by about 9.43, so 10 is set by hand to make the
    // half-deviation steps whole numbers.
    Get_Item_Ref(f.ad, sd, L).Std_Dev = 10;
    Set_Class_Division(f.ad, sd, L);
    // The bounds run from 50 + 10 down to 50 - 10 in steps of half a deviation, 5, and a lowest
    // class from 0 follows. Six bounds come back although this test sets no class count.
    EXPECT_EQ(Lower_Values(f.ad, sd, L), (std::vector<double>{60, 55, 50, 45, 40, 0}));

    const int32_t eq = f.Item(L, "eq", "", {"0", "100", "50", "25", "", "", "", "", "", ""});
    Divide(f, eq, L, Class_Equal, 4);
    // The range 0 to 100 in four classes gives a width of 25. Empty rows take no part: counted as
    // zeros they would not show here, as 0 is the minimum anyway.
    EXPECT_EQ(Lower_Values(f.ad, eq, L), (std::vector<double>{75, 50, 25, 0}));

    const int32_t q = f.Item(L, "q", "", {"3", "1", "4", "10", "5", "9", "2", "6", "8", "7"});
    Divide(f, q, L, Class_Quantile, 5);
    // Ten values in five classes make two to a class. From the top, 10 and 9 give the bound 9,
    // then come 7, 5 and 3. The last bound is 0, not the smallest value 1.
    EXPECT_EQ(Lower_Values(f.ad, q, L), (std::vector<double>{9, 7, 5, 3, 0}));

    // Free setting leaves the bounds.
    Get_Item_Ref(f.ad, q, L).Class_Method = Class_Free;
    // 123 lies outside the values 1 to 10, so a division that ran after all would show at once.
    f.ad.Classes[Get_Item_Ref(f.ad, q, L).First_Class].Lower_Value = 123;
    Set_Class_Division(f.ad, q, L);
    EXPECT_EQ(Lower_Values(f.ad, q, L)[0], 123);
    f.Expect_Consistent();
}

TEST(ClassDivision, QuantilesWithFewerValuesThanClasses) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Area, {0, 1, 2, 3});
    const int32_t q = f.Item(L, "q", "", {"10", "", "30", "20"});
    Divide(f, q, L, Class_Quantile, 5);
    // Three values cannot fill five classes, so a bound is repeated instead of being left unset:
    // the first three classes all start at 30, the fourth at 20, and 10 falls to the last class.
    EXPECT_EQ(Lower_Values(f.ad, q, L), (std::vector<double>{30, 30, 30, 20, 0}));
    // No value at all: the bounds stay as they were.
    const int32_t none = f.Item(L, "none", "人", {"", "", "", ""});
    // Divide is not used here, because the sevens have to be planted between setting the count and
    // running the division.
    Set_Class_Number(f.ad, none, L, 3);
    for (int32_t k = 0; k < 3; ++k) f.ad.Classes[Get_Item_Ref(f.ad, none, L).First_Class + k].Lower_Value = 7;
    Get_Item_Ref(f.ad, none, L).Class_Method = Class_Quantile;
    Set_Class_Division(f.ad, none, L);
    EXPECT_EQ(Lower_Values(f.ad, none, L), (std::vector<double>{7, 7, 7}));
    f.Expect_Consistent();
}

TEST(ClassDivision, AreaQuantilesRepeatTheBoundOfALargeRow) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Area, {0, 1, 2, 3, 4, 5});
    const int32_t a = f.Item(L, "a", "", {"1", "2", "3", "4", "5", ""});
    Divide(f, a, L, Class_Area_Quantile, 4, {10, 10, 10, 10, 60, 0});
    // The areas add up to 100, so each of the four classes should take 25. Summed from the highest
    // value down, the area reaches 60 at 5, 70 at 4, 80 at 3, 90 at 2 and 100 at 1. The marks 25
    // and 50 are both passed at 5, 75 is passed at 3 and 100 is reached at 1.
    EXPECT_EQ(Lower_Values(f.ad, a, L), (std::vector<double>{5, 5, 3, 1}));
}

TEST(ClassDivision, BoundsAreRoundedToTheStorageType) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Area, {0, 1, 2, 3});
    // Long: the half goes to the even neighbour.
    const int32_t lg = f.Item(L, "long", "", {"-40001", "4", "", ""});
    // The rounding depends on the storage type, so the test stops here if the item was given
    // another one.
    ASSERT_EQ(Get_Data_StorageType(f.ad, lg, L), Storage_Long);
    Divide(f, lg, L, Class_Equal, 2);
    // The width is 40005 / 2 = 20002.5, which puts the upper bound at -19998.5. Its neighbours are
    // -19998 and -19999, and the even one is taken. The lowest bound is the minimum itself.
    EXPECT_EQ(Lower_Values(f.ad, lg, L), (std::vector<double>{-19998, -40001}));
    // Single: seven digits.
    const int32_t sg = f.Item(L, "single", "", {"1.5", "2.5", "", ""});
    Get_Item_Ref(f.ad, sg, L).Class_Method = Class_Std_Dev;
    Get_Item_Ref(f.ad, sg, L).Average = 12.3456789;
    // With no deviation the first bound is the mean itself, so the check sees nothing but the
    // rounding.
    Get_Item_Ref(f.ad, sg, L).Std_Dev = 0;
    Set_Class_Division(f.ad, sg, L);
    EXPECT_EQ(Lower_Values(f.ad, sg, L)[0], 12.34568);
    // Byte: a bound below 0 is held at 0 rather than overflowing.
    const int32_t by = f.Item(L, "byte", "", {"0", "0", "0", "200"});
    ASSERT_EQ(Get_Data_StorageType(f.ad, by, L), Storage_Byte);
    Get_Item_Ref(f.ad, by, L).Class_Method = Class_Std_Dev;
    Set_Class_Division(f.ad, by, L);
    // The mean of 0, 0, 0, 200 is 50 and the deviation, dividing by all four values, is about
    // 86.6. The bounds before rounding are 136.6, 93.3, 50, 6.7 and -36.6, and the fifth is the
    // one held at 0.
    EXPECT_EQ(Lower_Values(f.ad, by, L), (std::vector<double>{137, 93, 50, 7, 0, 0}));
    f.Expect_Consistent();
}

TEST(ClassNumber, LaterItemsMoveWithTheirClasses) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Area, {0, 1, 2});
    const int32_t a = f.Item(L, "a", "", {"1", "2", "3"});
    const int32_t M = f.Layer("M", Layer_Point, {3, 4, 5});
    const int32_t c = f.Item(M, "c", "CAT", {"x", "y", "z"});
    const int32_t b = f.Item(L, "b", "", {"5", "6", "7"});
    // The starts below are recorded with five classes in a, so the loop expects them shifted by to
    // - 5: by -5 when a is emptied, by +3 when it has eight classes.
    Set_Class_Number(f.ad, a, L, 5);
    const int32_t c_first = Get_Data_ClassStart(f.ad, c, M);
    const int32_t b_first = Get_Data_ClassStart(f.ad, b, L);
    const std::vector<double> b_bounds = Lower_Values(f.ad, b, L);
    // The counts shrink the run, restore it, empty it, grow it again from nothing and shrink it
    // once more. After 0 there is no record left that could mark where the run was, so the growth
    // to 8 relies on First_Class alone.
    for (int32_t to : {3, 5, 0, 8, 5}) {
        const int32_t before = Get_Data_ClassCount(f.ad, a, L);
        Set_Class_Number(f.ad, a, L, to);
        const int32_t d = to - 5;
        EXPECT_EQ(Get_Data_ClassCount(f.ad, a, L), to);
        EXPECT_EQ(Get_Data_ClassStart(f.ad, a, L), 0);
        EXPECT_EQ(Get_Data_ClassStart(f.ad, c, M), c_first + d) << before << "->" << to;
        EXPECT_EQ(Get_Data_ClassStart(f.ad, b, L), b_first + d);
        // The starts alone could be right while the records stayed behind. The names and bounds
        // show that the records moved too, in the item of the other layer as well.
        EXPECT_EQ(Class_Names(f.ad, c, M), (std::vector<std::string>{"x", "y", "z"}));
        EXPECT_EQ(Lower_Values(f.ad, b, L), b_bounds);
        f.Expect_Consistent();
    }
}

TEST(ClassNumber, EmptyRunsSharingAStartStayApart) {
    // Items without classes share their start with the next item's run; a
    // later growth of either must not make the runs overlap.
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Area, {0, 1});
    const int32_t s = f.Item(L, "s", "STR", {"p", "q"});
    const int32_t e = f.Item(L, "e", "人", {"", ""});
    const int32_t c = f.Item(L, "c", "CAT", {"u", "v"});
    // The item e lies between s, which has no classes, and c. Its four new classes must push the
    // run of c up without being counted to s.
    Set_Class_Number(f.ad, e, L, 4);
    f.Expect_Consistent();
    EXPECT_EQ(Class_Names(f.ad, c, L), (std::vector<std::string>{"u", "v"}));
    EXPECT_EQ(Get_Data_ClassCount(f.ad, s, L), 0);
}

TEST(LegendCopy, CategoryClassesFollowTheSourceOrder) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Area, {0, 1, 2, 3});
    const int32_t src = f.Item(L, "src", "CAT", {"B", "A", "B", "A"});
    const int32_t dst = f.Item(L, "dst", "CAT", {"A", "C", "B", ""});
    // Source classes in the order B, A with their own colours.
    Data_Item source = Get_Item_Ref(f.ad, src, L);
    // The classes and the item are copies, so the swap and the new colours leave the source item
    // in f.ad as it was.
    std::vector<Class_Data> source_classes(f.ad.Classes.begin() + source.First_Class,
                                           f.ad.Classes.begin() + source.First_Class + source.Class_Num);
    std::swap(source_classes[0], source_classes[1]);
    source_classes[0].Color = 111;  // B
    source_classes[1].Color = 222;  // A
    source.Settings.Paint_Settings.Start_Color = 999;
    // The classes of dst stand in name order, A, B, C, although its rows begin A, C, B. Both
    // values are taken before the copy, which puts other classes at these positions.
    const int32_t own_c_color = f.ad.Classes[Get_Item_Ref(f.ad, dst, L).First_Class + 2].Color;
    const Tile_Pattern own_b_tile = f.ad.Classes[Get_Item_Ref(f.ad, dst, L).First_Class + 1].Tile;

    Legend_Copy_Flags flags;
    flags.Paint = true;
    Copy_Legend_Setting(f.ad, dst, L, source, source_classes, flags);
    // Classes the source also has come first, in its order. C is unknown to the source, so it goes
    // to the end and keeps its own colour.
    EXPECT_EQ(Class_Names(f.ad, dst, L), (std::vector<std::string>{"B", "A", "C"}));
    const Data_Item& d = Get_Item_Ref(f.ad, dst, L);
    EXPECT_EQ(f.ad.Classes[d.First_Class].Color, 111);
    EXPECT_EQ(f.ad.Classes[d.First_Class + 1].Color, 222);
    EXPECT_EQ(f.ad.Classes[d.First_Class + 2].Color, own_c_color);
    // Unflagged styles travel with their class.
    EXPECT_EQ(f.ad.Classes[d.First_Class].Tile.Spacing, own_b_tile.Spacing);
    EXPECT_EQ(d.Settings.Paint_Settings.Start_Color, 999);
    // Rows with A, C, B now hold 1, 2, 0; the missing row stays missing.
    const std::vector<double> v = Get_Data_Values(f.ad, dst, L);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], 0);
    EXPECT_TRUE(Check_Missing_Value(f.ad, dst, 3, L));
    // The rows hold class positions, so the copy has to renumber them together with the classes,
    // or a row would change its category.
    EXPECT_EQ(Get_Data_CategoryName(f.ad, dst, 1, L), "C");
    f.Expect_Consistent();
}

TEST(LegendCopy, NumericSourceAndTheIsolineFlag) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Area, {0, 1, 2});
    const int32_t src = f.Item(L, "src", "", {"0", "50", "100"});
    const int32_t dst = f.Item(L, "dst", "", {"1", "2", "3"});
    const Data_Item& s0 = Get_Item_Ref(f.ad, src, L);
    // Four copies of one class stand in for a source legend. The first three get bounds of their
    // own, and source.Class_Num is set to 4 below so that the count agrees with the list.
    std::vector<Class_Data> sc(4, f.ad.Classes[s0.First_Class]);
    sc[0].Lower_Value = 80;
    sc[1].Lower_Value = 40;
    sc[2].Lower_Value = 10;
    sc[0].Color = 5;
    Data_Item source = s0;
    source.Class_Num = 4;
    source.Settings.Line_Settings.Origin_Layer = 9;
    source.Settings.Line_Settings.Arrow.Head_Angle = 77;

    // The isoline flag copies no isoline settings; the classes of a numeric
    // source are given whatever the flags.
    source.Settings.Contour_Settings.Kind = Isoline_Kind::Single_Values;
    source.Settings.Contour_Settings.Lines.Interval = 123;
    // Taken by value: a reference would show the settings after the copy and compare them with
    // themselves.
    const Contour_Setting before = Get_Item_Ref(f.ad, dst, L).Settings.Contour_Settings;
    const int32_t color_before = f.ad.Classes[Get_Item_Ref(f.ad, dst, L).First_Class].Color;
    Legend_Copy_Flags iso;
    iso.Contour = true;
    Copy_Legend_Setting(f.ad, dst, L, source, sc, iso);
    EXPECT_EQ(Get_Item_Ref(f.ad, dst, L).Settings.Contour_Settings.Kind, before.Kind);
    EXPECT_EQ(Get_Item_Ref(f.ad, dst, L).Settings.Contour_Settings.Lines.Interval, before.Lines.Interval);
    EXPECT_EQ(f.ad.Classes[Get_Item_Ref(f.ad, dst, L).First_Class].Color, color_before);

    Legend_Copy_Flags flags;
    // Paint brings the colour 5 and Lines the arrow angle 77. The four classes and their bounds
    // come with the numeric source.
    flags.Paint = flags.Lines = true;
    Copy_Legend_Setting(f.ad, dst, L, source, sc, flags);
    const Data_Item& d = Get_Item_Ref(f.ad, dst, L);
    EXPECT_EQ(d.Class_Num, 4);
    EXPECT_EQ(Lower_Values(f.ad, dst, L)[0], 80);
    EXPECT_EQ(Lower_Values(f.ad, dst, L)[2], 10);
    EXPECT_EQ(f.ad.Classes[d.First_Class].Color, 5);
    EXPECT_EQ(d.Settings.Line_Settings.Arrow.Head_Angle, 77);
    EXPECT_EQ(d.Settings.Line_Settings.Origin_Layer, L);  // origin kept without its flag
    flags.Line_Origin = true;
    Copy_Legend_Setting(f.ad, dst, L, source, sc, flags);
    EXPECT_EQ(Get_Item_Ref(f.ad, dst, L).Settings.Line_Settings.Origin_Layer, 9);
    f.Expect_Consistent();
}

// ---- overlay order ----------------------------------------------------------

namespace {

// Layers of every kind with one graph dataset each where they have one.
struct Overlay_Fixture : Fixture {
    int32_t area, line, point, trip, def;
    Overlay_Fixture() {
        area = Layer("area", Layer_Area, {0});
        line = Layer("line", Layer_Line, {1});
        point = Layer("point", Layer_Point, {2});
        trip = Layer("trip", Layer_Trip_Data, {-1});
        def = Layer("def", Layer_Trip_Definition, {-1});
        // Graph datasets: per layer 0 pie, 1 bar, 2 line graph.
        ad.Graph_DataSets.resize(16);
        for (int32_t L : {area, line, point}) {
            // Three consecutive datasets belong to a layer, so layer 1 owns 3 to 5 and the runs do
            // not overlap.
            ad.Layers[L].Graph.First = 3 * L;
            ad.Layers[L].Graph.Num = 3;
            ad.Graph_DataSets[3 * L + 1].Graph_Kind = Graph_Type::Value;
            // Datasets 1 and 2 are of the same kind, and this flag is what makes one a bar chart
            // and the other a line graph. Dataset 0 keeps its default kind.
            ad.Graph_DataSets[3 * L + 1].Bar_Flag = 1;
            ad.Graph_DataSets[3 * L + 2].Graph_Kind = Graph_Type::Value;
        }
    }
    // The last argument is a mode for kind 0 and a dataset number for the other kinds, and it goes
    // to a different field accordingly. The field not used keeps its default.
    static OverLayDataSet E(int32_t layer, int32_t kind, int32_t mode_or_set) {
        OverLayDataSet e;
        e.Layer = layer;
        e.Kind = kind;
        if (kind == 0)
            e.Mode = Stored_Solo_Mode(mode_or_set);
        else
            e.Item_or_Set = mode_or_set;
        return e;
    }
};

// Gives "0/1/2" for dataset 2 of kind 1 in layer 0. For kind 0 the mode is shown and Item_or_Set
// left out, so two paints of one layer have equal keys and must be told apart by the field itself.
std::string Key(const OverLayDataSet& e) {
    return std::to_string(e.Layer) + "/" + std::to_string(e.Kind) + "/" +
           std::to_string(e.Kind == 0 ? Stored_Number(e.Mode) : e.Item_or_Set);
}

std::vector<std::string> Keys(const std::vector<OverLayDataSet>& v) {
    std::vector<std::string> k;
    for (const auto& e : v) k.push_back(Key(e));
    return k;
}

}  // namespace

TEST(OverlayOrder, Examples) {
    Overlay_Fixture f;
    using F = Overlay_Fixture;
    std::vector<OverLayDataSet> v = {F::E(f.point, 2, 0), F::E(f.area, 0, 1), F::E(f.area, 0, 0), F::E(f.line, 0, 6)};
    Sort_OverLay_byMode(f.ad, v);
    // The two area entries end on either side of the line entry, so entries are not simply grouped
    // by layer.
    EXPECT_EQ(Keys(v), Keys({F::E(f.area, 0, 0), F::E(f.line, 0, 6), F::E(f.area, 0, 1), F::E(f.point, 2, 0)}));

    // Two paints keep their order (the item tells them apart).
    OverLayDataSet p1 = F::E(f.area, 0, 0), p2 = F::E(f.area, 0, 0);
    p1.Item_or_Set = 1;
    p2.Item_or_Set = 2;
    // Item 2 is put before item 1 on purpose: a sort that went by item number would turn them
    // round.
    v = {F::E(f.area, 1, 1), p2, F::E(f.area, 1, 2), p1};
    Sort_OverLay_byMode(f.ad, v);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].Item_or_Set, 2);
    EXPECT_EQ(v[1].Item_or_Set, 1);
    EXPECT_EQ(Key(v[2]), Key(F::E(f.area, 1, 1)));  // bar chart before
    EXPECT_EQ(Key(v[3]), Key(F::E(f.area, 1, 2)));  // the line graph

    v = {F::E(f.point, 0, 0), F::E(f.point, 0, 3)};
    Sort_OverLay_byMode(f.ad, v);
    // On a point layer mode 0 comes after mode 3, while on an area layer it comes before it.
    EXPECT_EQ(Keys(v), Keys({F::E(f.point, 0, 3), F::E(f.point, 0, 0)}));
}

TEST(OverlayOrder, EveryRowOfTheTableInOrder) {
    Overlay_Fixture f;
    using F = Overlay_Fixture;
    // The expected order must be strict. If two of these entries ranked equal, they would stay as
    // shuffled and some rounds would fail.
    const std::vector<OverLayDataSet> ordered = {
        F::E(f.area, 0, 0),  F::E(f.area, 0, 4), F::E(f.area, 0, 3),  F::E(f.line, 0, 6),  F::E(f.area, 1, 0),
        F::E(f.area, 1, 2),  F::E(f.line, 0, 2), F::E(f.point, 0, 3), F::E(f.point, 0, 0), F::E(f.point, 0, 7),
        F::E(f.point, 1, 2), F::E(f.trip, 3, 0), F::E(f.area, 2, 0),  F::E(f.line, 2, 0),  F::E(f.point, 2, 0),
    };
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        std::vector<OverLayDataSet> v = ordered;
        std::shuffle(v.begin(), v.end(), rng);
        Sort_OverLay_byMode(f.ad, v);
        EXPECT_EQ(Keys(v), Keys(ordered));
    }
}

TEST(OverlayOrder, EntriesNoRowTakesAreKept) {
    Overlay_Fixture f;
    using F = Overlay_Fixture;
    // A graph of a line layer and a paint of a definition layer fit no row.
    f.ad.Data_Info.OverLay_Set_Num = 1;
    f.ad.OverLay_Stack = {F::E(f.line, 1, 0), F::E(f.point, 2, 0), F::E(f.def, 0, 0), F::E(f.area, 0, 0)};
    f.ad.OverLay_Sets[0].First = 0;
    f.ad.OverLay_Sets[0].Num = 4;
    f.ad.Data_Count.OverLay_Entry_Num = 4;
    Sort_OverLay_Items(f.ad, 0);
    // The entries that fit a row come first in table order. The other two follow in the order they
    // had, the line layer's graph before the definition layer's paint.
    EXPECT_EQ(Keys(f.ad.OverLay_Stack),
              Keys({F::E(f.area, 0, 0), F::E(f.point, 2, 0), F::E(f.line, 1, 0), F::E(f.def, 0, 0)}));

    // One entry stays as it is.
    f.ad.OverLay_Sets[0].Num = 1;
    f.ad.OverLay_Stack[0] = F::E(f.def, 0, 0);
    Sort_OverLay_Items(f.ad, 0);
    EXPECT_EQ(Key(f.ad.OverLay_Stack[0]), Key(F::E(f.def, 0, 0)));
}
