// The mode panel's effects on the data: modes by tab and option, class
// method and count, paint colours by colour-set method, the style buttons,
// the category order, the isoline copy, the number boxes and the texts of
// the statistics and the frequency table.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "attrdata/class_division.h"
#include "attrdata/layer_rows.h"
#include "attrdata/mode_styles.h"
#include "attrdata/search_condition.h"
#include "attrdata/tests/attr_fixture.h"
#include "mainwindow/menu_states.h"
#include "mainwindow/panel_values.h"
#include "mainwindow/solo_mode.h"

using namespace attr_test;

namespace {

// Classes of the items lie together in ad.Classes, an item owning the run of Class_Num entries
// from First_Class on. The result therefore goes from class 0 downwards and includes the last
// class's bound, although the methods that grade by bounds do not use that one.
std::vector<double> Bounds(const Attribute_Data& ad, int32_t item, int32_t layer) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    std::vector<double> b;
    for (int32_t k = 0; k < it.Class_Num; ++k)
        b.push_back(ad.Classes[static_cast<size_t>(it.First_Class + k)].Lower_Value);
    return b;
}

// Reads the same run of classes as Bounds, so the vector can be compared directly with what
// Get_Gradation_Colors returns for the same number of classes.
std::vector<int32_t> Colors(const Attribute_Data& ad, int32_t item, int32_t layer) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    std::vector<int32_t> c;
    for (int32_t k = 0; k < it.Class_Num; ++k) c.push_back(ad.Classes[static_cast<size_t>(it.First_Class + k)].Color);
    return c;
}

// The returned reference points into the class array itself, so writing through it changes the
// data under test. It is fetched anew for each access because a change of class count or a new
// item can shift the run or move the array. k is not checked against Class_Num.
Class_Data& Class_Of(Attribute_Data& ad, int32_t item, int32_t layer, int32_t k) {
    return ad.Classes[static_cast<size_t>(Get_Item_Ref(ad, item, layer).First_Class + k)];
}

constexpr int32_t Black = 0, White = 0xFFFFFF;
int32_t Grey(int v) { return RGB_Color(v, v, v); }

// One area layer of ten rows with a numeric item 1..10.
struct Panel_Data : Fixture {
    int32_t L = Layer("L", Layer_Area, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    int32_t I = Item(L, "v", "", Texts({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    // Looks the item up on each call instead of keeping a reference, which stays right after
    // further items have been added.
    Data_Item& It() { return Get_Item_Ref(ad, I, L); }
};

}  // namespace

// Checks the tables that tie mode, page and option together from both directions: first chosen
// examples, then a sweep over the mode numbers that would catch a mode missing from a page or
// placed twice.
TEST(SoloMode, PagesAndOptionsOfTheModes) {
    using M = Solo_Mode;
    struct Row {
        int tab;
        M mode, want_mode;
        int want_option;
    };
    // A tab keeps the item's mode when it shows it, else takes its first.
    const Row rows[] = {{1, M::Paint, M::Symbol_Size, 0},
                        {1, M::Symbol_Count, M::Symbol_Count, 1},
                        {1, M::Symbol_Rotation, M::Symbol_Rotation, 2},
                        {0, M::Symbol_Count, M::Paint, 0},
                        {0, M::Hatch, M::Hatch, 1},
                        {0, M::Line, M::Line, 3},
                        {0, M::Class_Symbol, M::Class_Symbol, 2},
                        {2, M::Paint, M::Isoline, -1},
                        {2, M::Isoline, M::Isoline, -1}};
    for (const Row& r : rows) {
        const Solo_Tab_Choice c = Solo_Tab_Mode(r.tab, r.mode);
        EXPECT_EQ(c.Mode, r.want_mode) << r.tab << " " << Stored_Number(r.mode);
        EXPECT_EQ(c.Option, r.want_option) << r.tab << " " << Stored_Number(r.mode);
    }
    // What the places of the modes decide: every mode is shown on a page
    // that keeps it when chosen, its option there gives it back, the
    // options of a page are different modes, and a number of no mode shows
    // the class page with no option checked.
    std::set<Solo_Mode> placed;
    // Runs one number beyond both ends of the mode numbers, so that the fallback for a number of
    // no mode is tried as well: the loop makes Solo_Mode_Count + 2 rounds, while Solo_Mode_Count
    // distinct modes are expected at the end.
    for (int32_t number = -1; number <= Solo_Mode_Count; ++number) {
        const Solo_Mode mode = Stored_Solo_Mode(number);
        const int32_t page = Solo_Page_Of_Mode(mode);
        // A page outside 0 to 2 would make the checks below meaningless, so the test stops here.
        ASSERT_GE(page, 0) << number;
        ASSERT_LE(page, 2) << number;
        if (!Is_Solo_Mode(mode)) {
            EXPECT_EQ(page, 0) << number;
            EXPECT_EQ(Class_Option_Of_Mode(mode), -1) << number;
            EXPECT_EQ(Symbol_Option_Of_Mode(mode), -1) << number;
            continue;
        }
        const Solo_Tab_Choice shown = Solo_Tab_Mode(page, mode);
        EXPECT_EQ(shown.Mode, mode) << number;
        // The way back from option to mode is tried only on the page that owns the options.
        // Class_Option_Mode answers Paint for an option out of range, so asking it about another
        // page would give a plausible but wrong mode.
        if (page == 0) {
            EXPECT_EQ(Class_Option_Mode(shown.Option), mode) << number;
        }
        if (page == 1) {
            EXPECT_EQ(Symbol_Option_Mode(shown.Option), mode) << number;
        }
        // Both sides are compared as truth values, which tests two things at once: a mode of the
        // page has an option there, and a mode of another page has none. Isoline sits on page 2
        // and so gets -1 from both functions.
        EXPECT_EQ(Class_Option_Of_Mode(mode) >= 0, page == 0) << number;
        EXPECT_EQ(Symbol_Option_Of_Mode(mode) >= 0, page == 1) << number;
        placed.insert(mode);
    }
    // A set drops duplicates, so reaching the full count means that no mode was skipped as unknown
    // and no two numbers gave the same mode.
    EXPECT_EQ(placed.size(), std::size_t(Solo_Mode_Count));
    std::set<Solo_Mode> class_page, symbol_page;
    for (int32_t option = 0; option < 4; ++option) class_page.insert(Class_Option_Mode(option));
    for (int32_t option = 0; option < 3; ++option) symbol_page.insert(Symbol_Option_Mode(option));
    EXPECT_EQ(class_page.size(), 4u);
    EXPECT_EQ(symbol_page.size(), 3u);
    // Options out of range on either side fall back to the first mode of their page.
    EXPECT_EQ(Class_Option_Mode(4), Solo_Mode::Paint);
    EXPECT_EQ(Symbol_Option_Mode(-1), Solo_Mode::Symbol_Size);
    // Mode 7 alone does not open the symbol page.
    EXPECT_EQ(Solo_Pages_Available("10000001"), (std::array<bool, 3>{true, false, false}));
    // A character's position is the mode number and '1' allows that mode. Comparing this string
    // with the next one shows that clearing positions 1 and 3 closes the third page, while
    // position 2 is enough to keep the symbol page open.
    EXPECT_EQ(Solo_Pages_Available("11110000"), (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(Solo_Pages_Available("10100000"), (std::array<bool, 3>{true, true, false}));
}

// The steps build on one another: each method starts from the class count the previous step left,
// so reordering them changes the expected bounds.
TEST(SoloMode, ClassMethodAndCount) {
    Panel_Data f;
    // Free setting: raising the count gives the new classes (and the old
    // last one) the bound 0 and default styles.
    ASSERT_TRUE(Change_Class_Method(f.ad, f.L, f.I, Class_Free));
    ASSERT_TRUE(Change_Class_Number(f.ad, f.styles, f.L, f.I, 3));
    // The last bound is set to 2 on purpose. While class 2 is the last one its bound has no
    // effect, and raising the count to 5 must replace it with 0 instead of turning it into a real
    // limit.
    Class_Of(f.ad, f.I, f.L, 0).Lower_Value = 8;
    Class_Of(f.ad, f.I, f.L, 1).Lower_Value = 4;
    Class_Of(f.ad, f.I, f.L, 2).Lower_Value = 2;
    ASSERT_TRUE(Change_Class_Number(f.ad, f.styles, f.L, f.I, 5));
    EXPECT_EQ(Bounds(f.ad, f.I, f.L), (std::vector<double>{8, 4, 0, 0, 0}));
    // The default word mark goes by class index: index 2 gives the third letter.
    EXPECT_EQ(Class_Of(f.ad, f.I, f.L, 2).Mark.Word, "Ｃ");

    // Equal intervals follow the count; standard deviation fixes six classes.
    ASSERT_TRUE(Change_Class_Method(f.ad, f.L, f.I, Class_Equal));
    // Values 1 to 10 in five classes make a step of 9 / 5 = 1.8, counted down from 10. The item is
    // stored as Byte, so the bounds are rounded to whole numbers.
    EXPECT_EQ(Bounds(f.ad, f.I, f.L), (std::vector<double>{8, 6, 5, 3, 1}));  // 8.2, 6.4, 4.6, 2.8, 1 as Bytes
    ASSERT_TRUE(Change_Class_Number(f.ad, f.styles, f.L, f.I, 3));
    // Three classes make a step of 9 / 3 = 3, hence 10 - 3 = 7, then 4 and 1.
    EXPECT_EQ(Bounds(f.ad, f.I, f.L), (std::vector<double>{7, 4, 1}));
    ASSERT_TRUE(Change_Class_Method(f.ad, f.L, f.I, Class_Std_Dev));
    EXPECT_EQ(f.It().Class_Num, 6);
    ASSERT_TRUE(Change_Class_Method(f.ad, f.L, f.I, Class_Quantile));
    // The count has to be set again because the standard deviation method left the item with six
    // classes.
    ASSERT_TRUE(Change_Class_Number(f.ad, f.styles, f.L, f.I, 5));
    // Ten values in five classes put two in each: 9 and 10 in the first, 7 and 8 in the second,
    // down to 1 and 2 in the last.
    EXPECT_EQ(Bounds(f.ad, f.I, f.L), (std::vector<double>{9, 7, 5, 3, 0}));  // the last bound is not used
    // The default colours are graded again from the start to the end colour.
    EXPECT_EQ(Colors(f.ad, f.I, f.L), Get_Gradation_Colors(f.It().Settings.Paint_Settings.Start_Color,
                                                           f.It().Settings.Paint_Settings.End_Color, 5));

    // Area quantiles only on area layers: refused and not stored elsewhere.
    const int32_t P = f.Layer("P", Layer_Point, {0, 1, 2});
    const int32_t pi = f.Item(P, "p", "", Texts({"1", "2", "3"}));
    // The refusal has two parts, the false result and the untouched method. The next check would
    // catch a method that was stored before the layer type was looked at.
    EXPECT_FALSE(Change_Class_Method(f.ad, P, pi, Class_Area_Quantile));
    EXPECT_NE(Get_Item_Ref(f.ad, pi, P).Class_Method, Class_Area_Quantile);
    // The last argument holds one area per object, ten equal ones for the ten rows.
    EXPECT_TRUE(Change_Class_Method(f.ad, f.L, f.I, Class_Area_Quantile, std::vector<float>(10, 1.0f)));

    // A category item keeps its count.
    const int32_t c = f.Item(f.L, "c", "CAT", Texts({"A", "B", "A", "C", "B", "A", "C", "A", "B", "A"}));
    // The classes of a category item are its categories, here A, B and C, so a different count
    // would leave values without a category or categories without a meaning.
    const int32_t n = Get_Item_Ref(f.ad, c, f.L).Class_Num;
    EXPECT_FALSE(Change_Class_Number(f.ad, f.styles, f.L, c, 7));
    EXPECT_EQ(Get_Item_Ref(f.ad, c, f.L).Class_Num, n);
    f.Expect_Consistent();
}

TEST(SoloMode, PaintColoursByColourSetMethod) {
    Panel_Data f;
    // This reference is used to the end of the test, across several changes of the class count.
    // That works as long as the item record stays where it is, so do not add items to the fixture
    // in between.
    Paint_Setting& ps = f.It().Settings.Paint_Settings;
    ASSERT_TRUE(Change_Class_Number(f.ad, f.styles, f.L, f.I, 5));
    ps.Start_Color = Black;
    ps.End_Color = White;
    Change_Color_Set(f.ad, f.L, f.I, 0);
    // Black to white: the inner colours move half a step towards white.
    EXPECT_EQ(Colors(f.ad, f.I, f.L), (std::vector<int32_t>{Grey(0), Grey(96), Grey(159), Grey(223), Grey(255)}));
    // Set_Paint_Color reads and writes this variable: it holds the box last set in a multiple
    // gradation, and -1 means that none has been set yet.
    int16_t anchor = -1;
    // Two-colour gradation: a middle box does nothing.
    EXPECT_FALSE(Paint_Box_Settable(0, 2, 5));
    EXPECT_FALSE(Set_Paint_Color(f.ad, f.L, f.I, 2, RGB_Color(255, 0, 0), anchor));
    // Box 4 is the last of five, so the click changes the stored end colour as well as the class
    // colour.
    EXPECT_TRUE(Set_Paint_Color(f.ad, f.L, f.I, 4, RGB_Color(0, 0, 200), anchor));
    EXPECT_EQ(ps.End_Color, RGB_Color(0, 0, 200));
    EXPECT_EQ(Colors(f.ad, f.I, f.L).back(), RGB_Color(0, 0, 200));

    // Three-colour gradation over seven classes: box 3 grades 0..3 and 3..6
    // through the new colour; box 0 afterwards is a plain gradation again.
    ASSERT_TRUE(Change_Class_Number(f.ad, f.styles, f.L, f.I, 7));
    // The end colour was changed by the click on box 4 above and must be white again for the
    // expected gradations below.
    ps.End_Color = White;
    Change_Color_Set(f.ad, f.L, f.I, 1);
    const int32_t red = RGB_Color(255, 0, 0);
    ASSERT_TRUE(Set_Paint_Color(f.ad, f.L, f.I, 3, red, anchor));
    std::vector<int32_t> want = Get_Gradation_Colors(Black, red, 4);
    const std::vector<int32_t> tail = Get_Gradation_Colors(red, White, 4);
    // Both halves contain the red of box 3. Skipping the first colour of the second half leaves 4
    // + 3 = 7 colours, one per class.
    want.insert(want.end(), tail.begin() + 1, tail.end());
    EXPECT_EQ(Colors(f.ad, f.I, f.L), want);
    ASSERT_TRUE(Set_Paint_Color(f.ad, f.L, f.I, 0, Black, anchor));
    EXPECT_EQ(Colors(f.ad, f.I, f.L), Get_Gradation_Colors(Black, White, 7));

    // Multiple gradation over ten classes: box 2, then box 5.
    ASSERT_TRUE(Change_Class_Number(f.ad, f.styles, f.L, f.I, 10));
    Change_Color_Set(f.ad, f.L, f.I, 3);
    const int32_t green = RGB_Color(0, 255, 0), blue = RGB_Color(0, 0, 255);
    ASSERT_TRUE(Set_Paint_Color(f.ad, f.L, f.I, 2, green, anchor));
    EXPECT_EQ(anchor, 2);
    // With the anchor at 2, this click grades boxes 2 to 5 from green to blue and 5 to 9 from blue
    // to the end colour. Boxes 0 to 2 must keep the gradation made by the first click.
    ASSERT_TRUE(Set_Paint_Color(f.ad, f.L, f.I, 5, blue, anchor));
    EXPECT_EQ(anchor, 5);
    const std::vector<int32_t> c = Colors(f.ad, f.I, f.L);
    // Takes both ends as inclusive, hence the + 1, so that neighbouring parts share the box that
    // was set: part(0, 2) and part(2, 5) both contain green.
    auto part = [&c](int a, int b) { return std::vector<int32_t>(c.begin() + a, c.begin() + b + 1); };
    EXPECT_EQ(part(0, 2), Get_Gradation_Colors(Black, green, 3));
    EXPECT_EQ(part(2, 5), Get_Gradation_Colors(green, blue, 4));
    EXPECT_EQ(part(5, 9), Get_Gradation_Colors(blue, White, 5));

    // Individual colours: only the clicked class, and the end colours.
    Change_Color_Set(f.ad, f.L, f.I, 2);
    const std::vector<int32_t> before = Colors(f.ad, f.I, f.L);
    ASSERT_TRUE(Set_Paint_Color(f.ad, f.L, f.I, 4, red, anchor));
    // The expected colours are the old ones with a single entry replaced, which also proves that
    // no neighbour was graded.
    std::vector<int32_t> after = before;
    after[4] = red;
    EXPECT_EQ(Colors(f.ad, f.I, f.L), after);
    // Box 9 is the last of ten classes, so even with individual colours the end colour follows it
    // and a later gradation would run to blue.
    ASSERT_TRUE(Set_Paint_Color(f.ad, f.L, f.I, 9, blue, anchor));
    EXPECT_EQ(ps.End_Color, blue);
}

TEST(SoloMode, StyleButtons) {
    Panel_Data f;
    ASSERT_TRUE(Change_Class_Number(f.ad, f.styles, f.L, f.I, 12));
    // "既定パターン" with twelve classes: column 8 of the table, then none.
    Set_Default_Hatches(f.ad, f.styles, f.L, f.I);
    // The expected spacing names its cell in the table, row and column as digits: class 3 must get
    // 38, row 3 of column 8. Row 8 is the last one filled there, so classes 9 to 11 get kind 7.
    for (int32_t k = 0; k < 12; ++k) {
        const Tile_Pattern& t = Class_Of(f.ad, f.I, f.L, k).Tile;
        if (k <= 8)
            EXPECT_EQ(t.Spacing, static_cast<float>(10 * k + 8)) << k;
        else
            EXPECT_EQ(t.Kind, 7) << k;
    }
    // The four buttons are pressed in a row and checked together afterwards, so none may undo
    // another. In particular, Set_Hatch_Solid has to change the kind to 8 and still keep the hatch
    // colour just copied.
    Copy_Paint_To_Hatch(f.ad, f.L, f.I);
    Set_Hatch_Solid(f.ad, f.L, f.I);
    Copy_Paint_To_Mark(f.ad, f.L, f.I);
    Copy_Paint_To_Lines(f.ad, f.L, f.I);
    for (int32_t k = 0; k < 12; ++k) {
        const Class_Data& c = Class_Of(f.ad, f.I, f.L, k);
        EXPECT_EQ(c.Tile.Kind, 8);
        EXPECT_EQ(c.Tile.Line.Main.Color, c.Color);
        // A mark carries two colours, the fill of a shape and the font of a word. Both must be
        // copied, whichever kind of mark the class has at the moment.
        EXPECT_EQ(c.Mark.Fill.Line.Main.Color, c.Color);
        EXPECT_EQ(c.Mark.Font.Color, c.Color);
        EXPECT_EQ(c.Line.Main.Color, c.Color);
    }
    Set_Line_Color(f.ad, f.L, f.I, 0x123456);
    Set_Hatch_Color(f.ad, f.L, f.I, 0x654321);
    // Read after the hatch colour was set too, so this also shows that the two colours do not
    // overwrite each other.
    EXPECT_EQ(Class_Of(f.ad, f.I, f.L, 5).Line.Main.Color, 0x123456);
    EXPECT_EQ(Class_Of(f.ad, f.I, f.L, 5).Tile.Line.Main.Color, 0x654321);

    // "線幅自動設定": five classes, the last without a line: widths 5 .. 2.
    ASSERT_TRUE(Change_Class_Number(f.ad, f.styles, f.L, f.I, 5));
    Class_Of(f.ad, f.I, f.L, 0).Line.Main.Width = 5;
    Class_Of(f.ad, f.I, f.L, 3).Line.Main.Width = 2;
    // Style -1 means no line. The grading then ends at class 3, and class 4 must keep its width of
    // 9: the step is (5 - 2) / 3 = 1, which gives 5, 4, 3, 2.
    Class_Of(f.ad, f.I, f.L, 4).Line.Main.Style = -1;
    Class_Of(f.ad, f.I, f.L, 4).Line.Main.Width = 9;
    Set_Line_Widths(f.ad, f.L, f.I);
    std::vector<float> w;
    for (int32_t k = 0; k < 5; ++k) w.push_back(Class_Of(f.ad, f.I, f.L, k).Line.Main.Width);
    EXPECT_EQ(w, (std::vector<float>{5, 4, 3, 2, 9}));
    // Two classes, the last without a line: nothing between, nothing done.
    ASSERT_TRUE(Change_Class_Number(f.ad, f.styles, f.L, f.I, 2));
    // Without class 1 the first and the last drawn class are both class 0. There are no steps to
    // divide the difference by, and the width of 7 must survive.
    Class_Of(f.ad, f.I, f.L, 1).Line.Main.Style = -1;
    Class_Of(f.ad, f.I, f.L, 1).Line.Main.Width = 7;
    Set_Line_Widths(f.ad, f.L, f.I);
    EXPECT_EQ(Class_Of(f.ad, f.I, f.L, 1).Line.Main.Width, 7);

    Mark_Info m;
    m.Word = "★";
    Set_Same_Mark(f.ad, f.L, f.I, m);
    EXPECT_EQ(Class_Of(f.ad, f.I, f.L, 1).Mark.Word, "★");
}

TEST(SoloMode, SymbolMaximumAndIsolineValues) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Point, {0, 1, 2});
    const int32_t I = f.Item(L, "v", "", Texts({"-50", "20", "5"}));
    // Valid only until the next layer or item is added further down, since that may move the item
    // records; it is not used after that point.
    Data_Item& it = Get_Item_Ref(f.ad, I, L);
    it.Settings.Size_Settings.Max_Value = 7;
    // Mode 1 is the maximum chosen by the user and keeps the 7. Mode 0 takes the largest absolute
    // value of the data, 50 from the -50, not the largest value 20.
    Change_Size_Max_Mode(it, 1);
    EXPECT_EQ(it.Settings.Size_Settings.Max_Value, 7);
    Change_Size_Max_Mode(it, 0);
    EXPECT_EQ(it.Settings.Size_Settings.Max_Value, 50);

    const int32_t A = f.Layer("A", Layer_Area, {0, 1, 2, 3});
    const int32_t v = f.Item(A, "v", "", Texts({"1", "2", "3", "4"}));
    // The order of the counts matters. Fifteen classes fill all ten isoline values, so the run
    // with four classes also shows that the values left over from the run before are emptied.
    for (const int32_t n : {15, 4}) {
        Set_Class_Number(f.ad, v, A, n);
        for (int32_t k = 0; k < n; ++k) Class_Of(f.ad, v, A, k).Lower_Value = 100 - k;
        Class_Bounds_To_Isolines(f.ad, A, v);
        const auto& sv = Get_Item_Ref(f.ad, v, A).Settings.Contour_Settings.Single_Value;
        // Index of the last isoline value filled. The last class's bound is not used, which leaves
        // n - 1 bounds, and there is room for ten. For 15 classes it is 9, for 4 classes it is 2.
        const int32_t k = std::min(n - 2, 9);
        // Bounds fall from class to class while isoline values rise, so the order is reversed. For
        // n = 4 the bounds 100, 99, 98 become 98, 99, 100, and places 3 to 9 stay empty.
        for (int32_t j = 0; j < 10; ++j) {
            if (j <= k)
                EXPECT_EQ(std::get<double>(sv[static_cast<size_t>(j)]), 100 - (k - j)) << n << " " << j;
            else
                EXPECT_TRUE(std::holds_alternative<std::monostate>(sv[static_cast<size_t>(j)])) << n << " " << j;
        }
    }
}

TEST(SoloMode, CategoryOrder) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Area, {0, 1, 2, 3, 4, 5});
    // A occurs twice so that sorting by objects has a clear winner, and the empty text gives an
    // object with a missing value.
    const int32_t c = f.Item(L, "c", "CAT", Texts({"A", "B", "C", "D", "", "A"}));
    auto names = [&] {
        std::vector<std::string> n;
        for (int32_t k = 0; k < Get_Item_Ref(f.ad, c, L).Class_Num; ++k) n.push_back(Class_Of(f.ad, c, L, k).Name);
        return n;
    };
    // The value of an object in a category item is the index of its category. Missing objects are
    // shown as -1, because the flag has to be asked before their value means anything.
    auto values = [&] {
        std::vector<double> v;
        const std::vector<bool> miss = Get_Missing_Flags(f.ad, c, L);
        for (int32_t r = 0; r < 6; ++r) v.push_back(miss[static_cast<size_t>(r)] ? -1 : Get_Data_Value(f.ad, c, r, L));
        return v;
    };
    ASSERT_EQ(names(), (std::vector<std::string>{"A", "B", "C", "D"}));
    // Dragging A onto the row of C.
    Move_Category(f.ad, L, c, 0, 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "C", "A", "D"}));
    // Moving a category must renumber the data too. A went from 0 to 2 while B and C moved up, so
    // the two objects of A now hold 2 and every object still belongs to the category it had.
    EXPECT_EQ(values(), (std::vector<double>{2, 0, 1, 3, -1, 2}));
    Move_Category(f.ad, L, c, 1, 1);  // onto its own row
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "C", "A", "D"}));
    Move_Category(f.ad, L, c, 3, 0);
    EXPECT_EQ(names(), (std::vector<std::string>{"D", "B", "C", "A"}));
    EXPECT_EQ(values(), (std::vector<double>{3, 1, 2, 0, -1, 3}));

    // By objects: A has two; names read as numbers are all 0 here.
    Sort_Categories(f.ad, L, c, 1);
    // B, C and D have one object each, so their order among themselves is left open and just the
    // first place is checked.
    EXPECT_EQ(names().front(), "A");
    Sort_Categories(f.ad, L, c, 4);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(values(), (std::vector<double>{0, 1, 2, 3, -1, 0}));
    Sort_Categories(f.ad, L, c, 5);
    EXPECT_EQ(names(), (std::vector<std::string>{"D", "C", "B", "A"}));
    Sort_Categories(f.ad, L, c, 2);
    // All four names read as the number 0, so the order is a tie; what matters is that no category
    // is lost.
    EXPECT_EQ(names().size(), 4u);
    f.Expect_Consistent();

    const int32_t num = f.Item(L, "n", "CAT", Texts({"10", "9", "x", "100", "9", "10"}));
    Sort_Categories(f.ad, L, num, 2);
    std::vector<std::string> n;
    for (int32_t k = 0; k < 4; ++k) n.push_back(Class_Of(f.ad, num, L, k).Name);
    // Read as numbers the names are 0 for "x", then 9, 10 and 100. As text "100" would come before
    // "9", so this tells the numeric sort from the one by name.
    EXPECT_EQ(n, (std::vector<std::string>{"x", "9", "10", "100"}));
}

TEST(PanelValues, CheckValueEdit) {
    // One edit of a box: the text typed, the text it held before and the rule, then the text and
    // value expected afterwards and the messages in the order they are shown.
    struct Row {
        const char* text;
        const char* old;
        Value_Edit_Rule rule;
        const char* want_text;
        Data_Variant want_value;
        std::vector<std::string> messages;
    };
    Value_Edit_Rule none;
    Value_Edit_Rule empty_ok;
    empty_ok.Allow_Empty = true;
    Value_Edit_Rule bounded;
    // Both limits belong to the allowed range, as the rows with 0 and 50 show.
    bounded.Lower = 0;
    bounded.Upper = 50;
    bounded.Lower_Message = "小";
    bounded.Upper_Message = "大";
    // The text 7 is below 10 and above 5, so both messages are due, the upper one first.
    Value_Edit_Rule crossed;  // lower above upper: one text breaks both
    crossed.Lower = 10;
    crossed.Upper = 5;
    crossed.Lower_Message = "小";
    crossed.Upper_Message = "大";
    Value_Edit_Rule text;
    text.Allow_Empty = true;
    text.As_Text = true;
    const Row rows[] = {
        {"１２．５", "3", none, "12.5", 12.5, {}},
        {"", "3", none, "3", 3.0, {}},
        {"", "3", empty_ok, "", Data_Variant{}, {}},
        {"abc", "3", none, "3", 3.0, {}},
        {"0", "7", bounded, "0", 0.0, {}},
        {"50", "7", bounded, "50", 50.0, {}},
        {"60", "7", bounded, "7", 7.0, {"大"}},
        {"-1", "7", bounded, "7", 7.0, {"小"}},
        {"7", "1", crossed, "1", 1.0, {"大", "小"}},
        {"12.50", "1", none, "12.5", 12.5, {}},
        {"  名前 ", "x", text, "  名前 ", std::string("  名前 "), {}},
        {"", "x", text, "", Data_Variant{}, {}},
    };
    for (const Row& r : rows) {
        const Value_Edit_Result got = Check_Value_Edit(r.text, r.old, r.rule);
        EXPECT_EQ(got.Text, r.want_text) << r.text;
        // The variant's type is compared as well: a number comes back as double, text under
        // As_Text as a string with its blanks kept, and an allowed empty box as the empty value.
        EXPECT_EQ(got.Value, r.want_value) << r.text;
        EXPECT_EQ(got.Messages, r.messages) << r.text;
        // Refused goes with a message. An unreadable text such as "abc" also puts the old 3 back,
        // but silently and without the flag.
        EXPECT_EQ(got.Refused, !r.messages.empty()) << r.text;
    }
}

TEST(PanelValues, BoundsOfTheNumberBoxes) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Point, {0, 1, 2});
    // The largest value is 10 but the largest absolute value is 30, so the rows show which one a
    // box uses: the block value and the maximum size go by 30, while contour box 4 accepts the
    // real range from -30 to 10.
    const int32_t I = f.Item(L, "v", "", Texts({"-30", "10", "0"}));
    const Data_Item& it = Get_Item_Ref(f.ad, I, L);
    struct Row {
        Value_Box box;
        int32_t index;
        const char* text;
        const char* message;  // "" accepted
    };
    const Row rows[] = {
        {Value_Box::Block_Value, 0, "0", "０よりも大きい値にしてください"},
        {Value_Box::Block_Value, 0, "31", "値が大きすぎます"},
        {Value_Box::Block_Value, 0, "30", ""},
        {Value_Box::Size_Legend, 2, "-1", "負の値は使えません"},
        {Value_Box::Size_Max, 0, "25", "最大サイズの値は現データの最大値よりも大きくなければなりません。"},
        {Value_Box::Size_Max, 0, "30", ""},
        {Value_Box::Turn_Value, 0, "0", "０よりも大きい値にしてください。"},
        {Value_Box::Contour_Value, 2, "-1", "値が小さすぎます"},
        {Value_Box::Contour_Value, 2, "0", ""},
        {Value_Box::Contour_Value, 4, "11", "値が大きすぎます"},
        {Value_Box::Contour_Value, 4, "-31", "値が小さすぎます"},
        {Value_Box::Contour_Value, 1, "1000", ""},
        {Value_Box::Line_Object_Size, 0, "-1", "0以上に設定してください。"},
        {Value_Box::Class_Bound, 0, "-1e9", ""},
    };
    for (const Row& r : rows) {
        const Value_Edit_Result got = Check_Value_Edit(r.text, "5", Value_Box_Rule(it, r.box, r.index));
        if (*r.message)
            EXPECT_EQ(got.Messages, std::vector<std::string>{r.message}) << r.text;
        else
            EXPECT_TRUE(got.Messages.empty()) << r.text;
    }
    // Emptying the further emphasised value or a free isoline value stores
    // an empty value.
    for (Value_Box b : {Value_Box::Strong_Contour, Value_Box::Single_Contour}) {
        const Value_Edit_Result got = Check_Value_Edit("", "12", Value_Box_Rule(it, b, 3));
        Store_Value_Box(f.ad, L, I, b, 3, got.Value);
        EXPECT_EQ(Value_Box_Text(f.ad, L, I, b, 3), "");
    }
    // The index picks the field within one kind of box: index 5 of the contour boxes is the
    // emphasis interval.
    Store_Value_Box(f.ad, L, I, Value_Box::Contour_Value, 5, 2.5);
    EXPECT_EQ(Get_Item_Ref(f.ad, I, L).Settings.Contour_Settings.Lines.Emphasis_Interval, 2.5);
    Store_Value_Box(f.ad, L, I, Value_Box::Size_Legend, 4, 7.0);
    EXPECT_EQ(Value_Box_Text(f.ad, L, I, Value_Box::Size_Legend, 4), "7");
}

TEST(PanelValues, StatisticsTexts) {
    Fixture f;
    const int32_t L = f.Layer("", Layer_Area, {0, 1, 2, 3, 4});
    // Four valid values add up to 120, so the mean is 30, and the median is (20 + 40) / 2 = 30.
    // The squared deviations 400, 100, 100, 400 average 250, whose root is 15.811: the sum is
    // divided by 4, not by 3. The missing row counts as an object but not as a value.
    const int32_t n = f.Item(L, "人口", "人", Texts({"10", "20", "", "40", "50"}));
    const int32_t c = f.Item(L, "区分", "CAT", Texts({"A", "B", "", "A", "B"}));
    const int32_t s = f.Item(L, "名", "STR", Texts({"a", "b", "c", "d", "e"}));
    const int32_t e = f.Item(L, "空", "", Texts({"", "", "", "", ""}));
    // A single unnamed layer: no layer caption.
    EXPECT_EQ(Statistics_Text(f.ad, L, n),
              "データ項目：人口\r\n\r\nオブジェクト数：5\r\n\r\nデータ種別：通常のデータ\r\n単位：人\r\n"
              "最大値：50\r\n最小値：10\r\n合計値：120\r\n平均値：30\r\n中央値：30\r\n"
              "標準偏差：15.8113883008419\r\n\r\nデータ型：Byte\r\n欠損値オブジェクト：1\r\n");
    EXPECT_EQ(Statistics_Text(f.ad, L, c),
              "データ項目：区分\r\n\r\nオブジェクト数：5\r\n\r\nデータ種別：カテゴリーデータ\r\n\r\n"
              "データ型：Byte\r\n欠損値オブジェクト：1\r\n");
    EXPECT_EQ(Statistics_Text(f.ad, L, s),
              "データ項目：名\r\n\r\nオブジェクト数：5\r\n\r\nデータ種別：文字列\r\n\r\n欠損値オブジェクト：0\r\n");
    // The index is tested first, because a negative one must not reach Get_Item_Ref; the text is
    // compared only when the item exists and has no valid value.
    if (e >= 0 && Get_Item_Ref(f.ad, e, L).Valid_Num == 0) {
        EXPECT_EQ(Statistics_Text(f.ad, L, e), "データ項目：空\r\n\r\nオブジェクト数：5\r\n\r\nデータがありません");
    }
    f.Layer("二", Layer_Area, {0});
    // With a second layer the text starts with the layer caption, even for the unnamed first
    // layer. A result of 0 from rfind with position 0 means "begins with".
    EXPECT_EQ(Statistics_Text(f.ad, L, n).rfind("レイヤ:", 0), 0u);

    // The frequency table: one row per class, "欠損値" last.
    Set_Class_Number(f.ad, n, L, 2);
    // The bound 30 puts 40 and 50 into class 0 and 10 and 20 into class 1, hence a count of 2 in
    // both rows. With the row for the missing object the table has three.
    Class_Of(f.ad, n, L, 0).Lower_Value = 30;
    std::vector<Message_List_Header_Data> header;
    Message_List_Rows rows;
    Frequency_Table(f.ad, L, n, header, rows);
    ASSERT_EQ(header.size(), 2u);
    EXPECT_EQ(header[0].Caption, "階級区分");
    EXPECT_EQ(header[1].Caption, "度数");
    EXPECT_TRUE(header[1].Numeric_Flag);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][1], "2");
    EXPECT_EQ(rows[1][1], "2");
    EXPECT_EQ(rows[2], (std::vector<std::string>{"欠損値", "1"}));
    const int32_t full = f.Item(L, "全", "", Texts({"1", "2", "3", "4", "5"}));
    // The vectors still hold the previous table, including its row for missing values, so this
    // also checks that the function replaces the rows and does not append to them.
    Frequency_Table(f.ad, L, full, header, rows);
    for (const auto& r : rows) EXPECT_NE(r[0], "欠損値");

    Data_Value_List(f.ad, L, n, header, rows);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(header[2].Caption, "値(人)");
    // A missing value keeps its row in the list and is shown by a word in the value column, which
    // is why there are five rows. The first column counts objects from 1, so row 3 reads "4".
    EXPECT_EQ(rows[2][2], "欠損値");
    EXPECT_EQ(rows[3][0], "4");
}

TEST(SoloMode, CategoryDataMaker) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Area, {0, 1, 2, 3, 4});
    const int32_t n = f.Item(L, "人口", "人", Texts({"50", "150", "", "200", "99"}));
    Set_Class_Number(f.ad, n, L, 2);
    // The method is set directly on the item, without Change_Class_Method, so the bound written by
    // hand below is that of a free setting: 150 and 200 fall into class 0, 50 and 99 into class 1.
    Get_Item_Ref(f.ad, n, L).Class_Method = Class_Free;
    Class_Of(f.ad, n, L, 0).Lower_Value = 100;
    Class_Of(f.ad, n, L, 0).Color = 111;
    Class_Of(f.ad, n, L, 1).Color = 222;
    Class_Of(f.ad, n, L, 1).Tile.Kind = 3;
    Class_Of(f.ad, n, L, 1).Mark.Shape = 4;
    Class_Of(f.ad, n, L, 1).Line.Main.Width = 7;
    Get_Item_Ref(f.ad, n, L).Mapping_Mode = Solo_Mode::Hatch;
    const std::vector<std::string> captions = Get_Class_Captions(f.ad, n, L, 0);

    const int32_t c = Make_Category_Item(f.ad, f.env, L, n);
    ASSERT_EQ(c, 1);
    const Data_Item& it = Get_Item_Ref(f.ad, c, L);
    EXPECT_EQ(it.Title, "人口（カテゴリー）");
    EXPECT_EQ(it.Data_Type, Data_Category);
    EXPECT_EQ(it.Mapping_Mode, Solo_Mode::Hatch);
    EXPECT_EQ(it.Missing_Num, 1);
    ASSERT_EQ(it.Class_Num, 2);
    // The categories are named by the range captions of the bound 100 and
    // carry their classes' styles.
    EXPECT_EQ(Class_Of(f.ad, c, L, 0).Name, captions[0]);
    EXPECT_EQ(Class_Of(f.ad, c, L, 1).Name, captions[1]);
    EXPECT_EQ(Class_Of(f.ad, c, L, 0).Color, 111);
    EXPECT_EQ(Class_Of(f.ad, c, L, 1).Color, 222);
    EXPECT_EQ(Class_Of(f.ad, c, L, 1).Tile.Kind, 3);
    EXPECT_EQ(Class_Of(f.ad, c, L, 1).Mark.Shape, 4);
    EXPECT_EQ(Class_Of(f.ad, c, L, 1).Line.Main.Width, 7.0f);
    // Every object keeps its class.
    EXPECT_EQ(Get_All_Object_Class(f.ad, c, L), Get_All_Object_Class(f.ad, n, L));
    // The message counts items from 1, so index 1 appears as 2.
    EXPECT_EQ(Category_Item_Added_Text(f.ad, L, c), "データ項目に追加しました。2:人口（カテゴリー）");
    f.Expect_Consistent();

    // A symbol mode of numbers is no mode of categories: the new item keeps its own.
    Get_Item_Ref(f.ad, n, L).Mapping_Mode = Solo_Mode::Symbol_Size;
    const int32_t c2 = Make_Category_Item(f.ad, f.env, L, n);
    ASSERT_EQ(c2, 2);
    EXPECT_TRUE(Mode_Allowed(Get_Item_Ref(f.ad, c2, L).Mode_Enable, Get_Item_Ref(f.ad, c2, L).Mapping_Mode));
    EXPECT_NE(Get_Item_Ref(f.ad, c2, L).Mapping_Mode, Solo_Mode::Symbol_Size);

    // Twelve classes: the names "10" and "11" sort before "2", yet each
    // category still takes the caption and colour of its own class.
    Panel_Data p;
    ASSERT_TRUE(Change_Class_Number(p.ad, p.styles, p.L, p.I, 12));
    p.It().Class_Method = Class_Free;
    for (int32_t k = 0; k < 12; ++k) {
        // The bounds run from 10.5 down to -0.5 and lie between the whole numbers, so value v
        // falls into class 11 - v: 10 into class 1 and 1 into class 10. Classes 0 and 11 stay
        // without objects.
        Class_Of(p.ad, p.I, p.L, k).Lower_Value = 10.5 - k;
        Class_Of(p.ad, p.I, p.L, k).Color = 1000 + k;
    }
    const std::vector<std::string> caps = Get_Class_Captions(p.ad, p.I, p.L, 0);
    const int32_t made = Make_Category_Item(p.ad, p.env, p.L, p.I);
    ASSERT_GE(made, 0);
    const std::vector<int32_t> from = Get_All_Object_Class(p.ad, p.I, p.L);
    const std::vector<int32_t> to = Get_All_Object_Class(p.ad, made, p.L);
    // Goes through the objects because category numbers need not equal class numbers. An object's
    // class in the source item gives the expected caption and colour, its category in the new item
    // gives the actual ones.
    for (size_t r = 0; r < from.size(); ++r) {
        EXPECT_EQ(Class_Of(p.ad, made, p.L, to[r]).Name, caps[static_cast<size_t>(from[r])]);
        EXPECT_EQ(Class_Of(p.ad, made, p.L, to[r]).Color, 1000 + from[r]);
    }
}

TEST(SoloMode, SymbolFillsAndLineWidths) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Point, {0, 1, 2});
    const int32_t I = f.Item(L, "v", "", Texts({"-30", "5", "10"}));
    Data_Item& it = Get_Item_Ref(f.ad, I, L);
    // Negative fills: size and count only, and only with negative values.
    EXPECT_TRUE(Negative_Fill_Shown(it, Solo_Mode::Symbol_Size));
    EXPECT_TRUE(Negative_Fill_Shown(it, Solo_Mode::Symbol_Count));
    EXPECT_FALSE(Negative_Fill_Shown(it, Solo_Mode::Symbol_Rotation));
    // The pointer leads to the tile inside the item's own settings, so editing through it changes
    // the item. Rotation has no such tile, and callers must be ready for nullptr.
    EXPECT_EQ(Negative_Fill(it, Solo_Mode::Symbol_Size), &it.Settings.Size_Settings.Negative_Tile);
    EXPECT_EQ(Negative_Fill(it, Solo_Mode::Symbol_Count), &it.Settings.Count_Settings.Negative_Tile);
    EXPECT_EQ(Negative_Fill(it, Solo_Mode::Symbol_Rotation), nullptr);
    EXPECT_EQ(&Symbol_Mark(it, Solo_Mode::Symbol_Rotation), &it.Settings.Turn_Settings.Mark);
    // A shape mark keeps its hatch; a word mark turns it solid and is then
    // given a colour.
    it.Settings.Size_Settings.Negative_Tile.Kind = 3;
    it.Settings.Size_Settings.Mark.Kind = 0;
    Symbol_Mark_Chosen(it, Solo_Mode::Symbol_Size, true);
    EXPECT_EQ(it.Settings.Size_Settings.Negative_Tile.Kind, 3);
    EXPECT_FALSE(Negative_Fill_By_Colour(it, Solo_Mode::Symbol_Size));
    it.Settings.Size_Settings.Mark.Kind = 1;
    // The last argument tells whether a mark was really chosen. With false the hatch stays at 3
    // although the mark is now a word; the same call with true makes it solid.
    Symbol_Mark_Chosen(it, Solo_Mode::Symbol_Size, false);
    EXPECT_EQ(it.Settings.Size_Settings.Negative_Tile.Kind, 3);
    Symbol_Mark_Chosen(it, Solo_Mode::Symbol_Size, true);
    EXPECT_EQ(it.Settings.Size_Settings.Negative_Tile.Kind, 8);
    EXPECT_TRUE(Negative_Fill_By_Colour(it, Solo_Mode::Symbol_Size));
    // Setting a colour also makes the fill solid, since the colour would otherwise show only in a
    // hatch.
    Set_Negative_Colour(it.Settings.Count_Settings.Negative_Tile, 0x123456);
    EXPECT_EQ(it.Settings.Count_Settings.Negative_Tile.Kind, 8);
    EXPECT_EQ(it.Settings.Count_Settings.Negative_Tile.Line.Main.Color, 0x123456);
    const int32_t pos = f.Item(L, "p", "", Texts({"0", "5", "10"}));
    EXPECT_FALSE(Negative_Fill_Shown(Get_Item_Ref(f.ad, pos, L), Solo_Mode::Symbol_Size));

    // Line widths: the combo's items and the leading number of its text.
    const std::vector<std::string> items = Line_Shape_Size_Items();
    // Ten widths from 0.5 to 5 in steps of 0.5, then fifteen whole numbers from 6 to 20. The step
    // changes between index 9 and 10.
    ASSERT_EQ(items.size(), 25u);
    EXPECT_EQ(items.front(), "0.5");
    EXPECT_EQ(items[9], "5");
    EXPECT_EQ(items[10], "6");
    EXPECT_EQ(items.back(), "20");
    // Looked up again because the item added above may have moved the records that the earlier
    // reference points to.
    Data_Item& w = Get_Item_Ref(f.ad, I, L);
    const struct {
        const char* text;
        float size;
    } cases[] = {{"2.5", 2.5f}, {"12", 12}, {"3mm", 3}, {"太い", 0}, {"", 0}};
    // A text with no number at its start gives the size 0; the previous size is not kept.
    for (const auto& c : cases) {
        Set_Line_Shape_Size(w, c.text);
        EXPECT_EQ(w.Settings.Size_Settings.Mark.Font.Size, c.size) << c.text;
    }
    Set_Line_Shape_Size(w, "1.5");
    EXPECT_EQ(Line_Shape_Size_Text(w), "1.5");
    w.Settings.Size_Settings.Negative_Tile.Kind = 2;
    Set_Negative_Line_Colour(w, 0xFF);
    // Unlike Set_Negative_Colour above, the colour for line shapes leaves the kind of the tile
    // alone.
    EXPECT_EQ(w.Settings.Size_Settings.Negative_Tile.Kind, 2);
    EXPECT_EQ(w.Settings.Size_Settings.Negative_Tile.Line.Main.Color, 0xFF);
    Set_Line_Shape_Colour(w, 0xFF00);
    EXPECT_EQ(w.Settings.Size_Settings.Mark.Fill.Line.Main.Color, 0xFF00);
}

// Topic numbers by the index of the mode. Index 3 is listed with two graph types because its topic
// depends on the type, and an index outside 0 to 7 gives 0 on either side.
TEST(SoloMode, HelpTopics) {
    const Graph_Type share = Graph_Type::Share, value = Graph_Type::Value;
    const struct {
        int32_t index;
        Graph_Type graph;
        int32_t topic;
    } topics[] = {{0, share, 278}, {1, share, 290}, {2, share, 308}, {3, share, 302}, {3, value, 304}, {4, share, 320},
                  {5, share, 316}, {6, share, 298}, {7, share, 388}, {8, share, 0},   {-1, share, 0}};
    for (const auto& t : topics)
        EXPECT_EQ(Mode_Help_Topic(t.index, t.graph), t.topic) << t.index << "/" << Stored_Number(t.graph);
}

TEST(PanelValues, SearchConditionText) {
    Fixture f;
    const int32_t A = f.Layer("A", Layer_Area, {0, 1, 2}, {"x", "y", "z"});
    const int32_t B = f.Layer("B", Layer_Area, {0, 1}, {"p", "q"});
    f.Item(A, "v", "", Texts({"1", "5", "9"}));
    f.Item(B, "w", "", Texts({"1", "2"}));
    Attribute_Data& ad = f.ad;
    ad.Search_Condition_Sets.assign(2, {});
    ad.Search_Condition_Stages.assign(2, {});
    ad.Search_Conditions.assign(2, {});
    ad.Search_Condition_Sets[0] = {true, A, "多い"};
    ad.Search_Condition_Stages[0][0] = {1, 0};
    // The values of layer A are 1, 5 and 9 for the objects x, y and z. The limit itself counts, so
    // y and z fit and are the names listed below.
    ad.Search_Conditions[0][0][0] = {0, 0, Comparison_Code::Greater_Equal, "5"};  // v >= 5
    ad.Data_Count.Search_Condition_Set_Num = 1;
    ad.Data_Info.Current_Layer = A;
    const std::string caption = Get_Condition_Caption(ad, A), info = Get_Condition_Info(ad, A);
    // If the caption were empty, the comparisons below could hold without showing that it appears
    // in the text.
    ASSERT_FALSE(caption.empty());
    EXPECT_EQ(Condition_Info_Text(ad), caption + info + "\r\n適合オブジェクト一覧\r\n\r\ny\r\nz\r\n");

    // Overlay: every layer once, the conditions first, then the counts.
    ad.Data_Info.Total_Mode = Total_Display::Overlay;
    ad.OverLay_Sets.assign(1, OverLay_Set{"重ね", 3, 0, false});
    ad.OverLay_Stack.assign(3, OverLayDataSet{});
    ad.OverLay_Stack[0].Layer = B;
    ad.OverLay_Stack[1].Layer = A;
    ad.OverLay_Stack[2].Layer = B;
    EXPECT_EQ(Displayed_Layers(ad), (std::vector<int32_t>{B, A, B}));
    // Displayed_Layers keeps the repeated B, but the text takes it once, at its first place. The
    // list of fitting objects, present for the single layer, is absent here.
    EXPECT_EQ(Condition_Info_Text(ad), Get_Condition_Caption(ad, B) + caption + Get_Condition_Info(ad, B) + info);
    // Series entries of a layer that is not there are left out.
    ad.Data_Info.Total_Mode = Total_Display::Series;
    ad.Series_Sets.assign(1, Series_Set{"連続", 2, 0});
    ad.Series_Stack.assign(2, SeriesDataSet{});
    // Layer 5 does not exist and stands first, so the check also shows that the entry after it is
    // still reached. The text has no object list although one layer remains: that depends on the
    // display mode, not on the number of layers.
    ad.Series_Stack[0].Layer = 5;
    ad.Series_Stack[1].Layer = A;
    EXPECT_EQ(Displayed_Layers(ad), (std::vector<int32_t>{A}));
    EXPECT_EQ(Condition_Info_Text(ad), caption + info);
}
