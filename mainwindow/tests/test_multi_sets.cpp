// The panels of several data: dataset blocks of the layers, overlay and
// series sets with their entries, graph slots and axes, the label item
// list, movement periods and subject filters, inner data and origins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "attrdata/dataset_init.h"
#include "attrdata/default_representation.h"
#include "attrdata/tests/attr_fixture.h"
#include "mainwindow/multi_mode.h"
#include "mainwindow/multi_sets.h"
#include "mapdata/dates.h"

using namespace attr_test;

namespace {

// Layers A, B and C (area, point, area) with two numeric items each and
// the defaults of new data; then 2, 1 and 3 graph datasets titled by
// layer and number.
struct Sets_Data : Fixture {
    // These initialisers run in declaration order before the constructor body, so A, B and C
    // become layers 0, 1 and 2. The tests rely on that when they index Layers[1] for B.
    int32_t A = Layer("A", Layer_Area, {0, 1, 2});
    int32_t B = Layer("B", Layer_Point, {4, 5});
    int32_t C = Layer("C", Layer_Area, {8, 9});
    Sets_Data() {
        for (int32_t L : {A, B, C}) {
            const int32_t rows = ad.Layers[static_cast<size_t>(L)].Object_Num;
            std::vector<std::string> t1, t2;
            // For three rows, x holds 10, 20, 30 and y holds 1, 2, 3.
            for (int32_t r = 0; r < rows; ++r) {
                t1.push_back(std::to_string(10 * (r + 1)));
                t2.push_back(std::to_string(r + 1));
            }
            Item(L, "x", "", t1);
            Item(L, "y", "", t2);
        }
        // This gives each layer one graph dataset, and the document one overlay set and one series
        // set. The tests therefore use set 0 without adding it first. The three additions below
        // bring the graph counts to 2, 1 and 3.
        Init_New_Data_Set(ad, env);
        Add_Layer_DataSet(ad, styles, A, 1);
        Add_Layer_DataSet(ad, styles, C, 1);
        Add_Layer_DataSet(ad, styles, C, 1);
        for (int32_t L : {A, B, C}) {
            // The datasets of all layers lie in one array, and a layer finds its own through First
            // and Num: A starts at 0, B at 2, C at 3. A dataset's index within its layer must be
            // added to First to reach it.
            const DataSet_Block& b = ad.Layers[static_cast<size_t>(L)].Graph;
            for (int32_t j = 0; j < b.Num; ++j)
                ad.Graph_DataSets[static_cast<size_t>(b.First + j)].Title =
                    ad.Layers[static_cast<size_t>(L)].Name + std::to_string(j);
        }
    }
    // Lists the titles in storage order, which shows whether the layers' blocks still follow one
    // another. The loop is bounded by the stored count, not by the size of the vector.
    std::vector<std::string> Graph_Titles() const {
        std::vector<std::string> t;
        for (int32_t i = 0; i < ad.Data_Count.Graph_DataSet_Num; ++i)
            t.push_back(ad.Graph_DataSets[static_cast<size_t>(i)].Title);
        return t;
    }
    // Shows layer L's display of type `type` (item or dataset `index`, mode for items).
    void Show(int32_t L, int32_t type, int32_t index, Solo_Mode mode = Solo_Mode::Paint) {
        ad.Data_Info.Current_Layer = L;
        Layer_Data& ly = ad.Layers[static_cast<size_t>(L)];
        ly.Layer_Display_Type = type;
        // The mode is written into the item itself, not into the layer, so it stays there after
        // another display has been shown.
        if (type == 0) {
            ly.Current_Item = index;
            Get_Item_Ref(ad, index, L).Mapping_Mode = mode;
        } else {
            // The index counts within the layer's own block, not within the shared array, and is
            // stored here without a range check.
            Layer_Block(ly, type).Current = index;
        }
    }
    // Copies the slice of the shared stack that belongs to one set. The copy is a snapshot: after
    // a move or a deletion it has to be fetched again.
    std::vector<OverLayDataSet> Entries(int32_t set) const {
        const OverLay_Set& s = ad.OverLay_Sets[static_cast<size_t>(set)];
        return {ad.OverLay_Stack.begin() + s.First, ad.OverLay_Stack.begin() + s.First + s.Num};
    }
    std::vector<SeriesDataSet> Series(int32_t set) const {
        const Series_Set& s = ad.Series_Sets[static_cast<size_t>(set)];
        return {ad.Series_Stack.begin() + s.First, ad.Series_Stack.begin() + s.First + s.Num};
    }
};

// Stand in for the user's answer to the replace question. A result of Added under No shows that
// the addition did not depend on consent.
auto Yes = [](const std::string&) { return true; };
auto No = [](const std::string&) { return false; };

}  // namespace

// Adding to the middle layer is the telling case: the block before it must stay where it is, and
// the block behind it must shift by one in each direction.
TEST(DataSetBlocks, AppendAndDeleteMoveTheLaterBlocks) {
    Sets_Data d;
    EXPECT_EQ(d.Graph_Titles(), (std::vector<std::string>{"A0", "A1", "B0", "C0", "C1", "C2"}));
    // The return value is the new dataset's index within its layer. B had one dataset, so the new
    // one is 1 and also becomes the current one.
    EXPECT_EQ(Add_Layer_DataSet(d.ad, d.styles, d.B, 1), 1);
    // B's block starts at 2, so its dataset 1 is at position 3 of the shared array. C0, formerly
    // there, has moved to 4.
    d.ad.Graph_DataSets[3].Title = "B1";
    EXPECT_EQ(d.Graph_Titles(), (std::vector<std::string>{"A0", "A1", "B0", "B1", "C0", "C1", "C2"}));
    EXPECT_EQ(d.ad.Layers[1].Graph.Current, 1);
    EXPECT_EQ(d.ad.Layers[2].Graph.First, 4);
    EXPECT_EQ(d.ad.Layers[0].Graph.First, 0);
    d.Expect_Consistent();

    // Removing B1 pulls C's block back from 4 to 3. B's current index pointed at the deleted
    // dataset and falls back to 0, so that it stays within the block.
    ASSERT_TRUE(Delete_Layer_DataSet(d.ad, d.B, 1, 1));
    EXPECT_EQ(d.Graph_Titles(), (std::vector<std::string>{"A0", "A1", "B0", "C0", "C1", "C2"}));
    EXPECT_EQ(d.ad.Layers[2].Graph.First, 3);
    EXPECT_EQ(d.ad.Layers[1].Graph.Current, 0);
    // A layer keeps at least one dataset of a type. The refusal holds for graph datasets (type 1)
    // and label datasets (type 2) alike and leaves the counts as they were.
    EXPECT_FALSE(Delete_Layer_DataSet(d.ad, d.B, 1, 0));  // "これ以上削除できません。"
    EXPECT_FALSE(Delete_Layer_DataSet(d.ad, d.B, 2, 0));
    EXPECT_EQ(d.ad.Data_Count.Graph_DataSet_Num, 6);
    d.Expect_Consistent();
    EXPECT_EQ(DataSet_Caption(d.ad, d.C, 1, 2), "C2");
    // C2 is at 3 + 2 = 5. Without a title the caption falls back to the number counted from one,
    // so index 2 reads as 3.
    d.ad.Graph_DataSets[5].Title.clear();
    EXPECT_EQ(DataSet_Caption(d.ad, d.C, 1, 2), "3データセット");
}

// Overlay and series entries refer to a dataset by layer and index, so a deletion has to correct
// both lists. Otherwise a later entry would show the wrong dataset or one past the end of the
// block.
TEST(DataSetBlocks, DeletingADatasetRemovesAndRenumbersItsEntries) {
    Sets_Data d;
    Add_Layer_DataSet(d.ad, d.styles, d.C, 2);
    Add_Layer_DataSet(d.ad, d.styles, d.C, 2);  // C has label datasets 0, 1, 2
    // Each label dataset goes into overlay set 0 and series set 0, so one deletion can be checked
    // against both.
    for (int32_t j : {0, 1, 2}) {
        d.Show(d.C, 2, j);
        EXPECT_EQ(Add_OverLay_Display(d.ad, No), Set_Result::Added);
        Append_Current_Display(d.ad, 0);
    }
    d.Show(d.A, 2, 0);  // kind 2 index 0 of layer A stays
    Add_OverLay_Display(d.ad, No);
    // The overlay entries before this are C0, C1, C2, A0. C1 goes, C2 becomes C1, and A0 is left
    // alone because it belongs to another layer.
    ASSERT_TRUE(Delete_Layer_DataSet(d.ad, d.C, 2, 1));
    std::vector<std::pair<int32_t, int32_t>> left;
    for (const OverLayDataSet& e : d.Entries(0)) left.emplace_back(e.Layer, e.Item_or_Set);
    // The entry of the deleted one is gone; the one of the later dataset
    // still shows it under its new index.
    EXPECT_EQ(left, (std::vector<std::pair<int32_t, int32_t>>{{d.C, 0}, {d.C, 1}, {d.A, 0}}));
    // Layer A's label was added to the overlay set only, so just the two renumbered entries of C
    // remain here.
    std::vector<int32_t> series;
    for (const SeriesDataSet& e : d.Series(0)) series.push_back(e.Item);
    EXPECT_EQ(series, (std::vector<int32_t>{0, 1}));
    d.Expect_Consistent();
}

// The steps build on one another in a single set, so the counts further down depend on each
// earlier addition having been accepted or refused as expected.
TEST(OverLaySets, AddingRules) {
    Sets_Data d;
    Get_Item_Ref(d.ad, 0, d.A).Mode_Enable = "11111111";
    // Label twice: already there.
    d.Show(d.A, 2, 0);
    EXPECT_EQ(Add_OverLay_Display(d.ad, Yes), Set_Result::Added);
    EXPECT_EQ(Add_OverLay_Display(d.ad, Yes), Set_Result::Already);
    // A line graph and a bar graph of one layer go together.
    GraphDataSet& g0 = d.ad.Graph_DataSets[0];
    // Both references point into the shared dataset array. They are used only before the next
    // dataset is added, which may move the elements.
    GraphDataSet& g1 = d.ad.Graph_DataSets[1];
    g0.Graph_Kind = g1.Graph_Kind = Graph_Type::Value;
    // Bar_Flag 0 makes the line graph and 1 the bar graph, the one pair of graphs that a layer may
    // show together.
    g0.Bar_Flag = 0;
    g1.Bar_Flag = 1;
    d.Show(d.A, 1, 0);
    EXPECT_EQ(Add_OverLay_Display(d.ad, No), Set_Result::Added);
    d.Show(d.A, 1, 1);
    std::vector<std::string> asked;
    // Answers No like the function above, but keeps the question, so the test can tell an addition
    // without a question from one that was asked about.
    auto record = [&](const std::string& q) {
        asked.push_back(q);
        return false;
    };
    EXPECT_EQ(Add_OverLay_Display(d.ad, record), Set_Result::Added);
    EXPECT_TRUE(asked.empty());
    // A pie next to another graph of the layer asks; No keeps the set.
    Add_Layer_DataSet(d.ad, d.styles, d.A, 1);
    // The layer already had datasets 0 and 1, so the new one has index 2. It keeps the default
    // graph kind.
    d.Show(d.A, 1, 2);
    EXPECT_EQ(Add_OverLay_Display(d.ad, record), Set_Result::Refused);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(
        asked[0],
        "同一レイヤのグラフモードで重ね合わせ可能な組み合わせは、\r\n折れ線グラフと棒グラフのみです。置換します。");
    EXPECT_EQ(d.ad.OverLay_Sets[0].Num, 3);
    // With consent, the pie takes the place of an entry instead of being appended, so the set
    // still has three entries.
    EXPECT_EQ(Add_OverLay_Display(d.ad, Yes), Set_Result::Replaced);
    EXPECT_EQ(d.ad.OverLay_Sets[0].Num, 3);
    // Paint twice asks; paint and hatch of one item go together.
    d.Show(d.A, 0, 0, Solo_Mode::Paint);
    EXPECT_EQ(Add_OverLay_Display(d.ad, No), Set_Result::Added);
    // Item 1 would be a second paint on the same layer, which needs consent. The hatch of item 0
    // further down does not, since item 0 is the one already painted.
    d.Show(d.A, 0, 1, Solo_Mode::Paint);
    EXPECT_EQ(Add_OverLay_Display(d.ad, No), Set_Result::Refused);
    d.Show(d.A, 0, 0, Solo_Mode::Hatch);
    EXPECT_EQ(Add_OverLay_Display(d.ad, No), Set_Result::Added);
    // Drawing order: the area's paint and hatch first, the label last.
    const std::vector<OverLayDataSet> e = d.Entries(0);
    // Three entries were left after the replacement, and the paint and the hatch make five. The
    // label was added first yet comes last, so entries are placed by kind and not by time of
    // adding. Its legend flag is off.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e.front().Kind, 0);
    EXPECT_EQ(e.back().Kind, 2);
    EXPECT_FALSE(e.back().Legend);
    d.Expect_Consistent();
}

// The legend flag is chosen when an entry is added, from the mode and the item's settings at that
// moment. The table pairs each combination with the flag expected.
TEST(OverLaySets, LegendFlagOfIsolinesAndRotation) {
    struct Row {
        Solo_Mode mode;
        int32_t contour_kind;
        bool inner, legend;
    };
    // Isoline kinds 0 and 1 switch the legend off, 2 and 3 leave it on. Symbol rotation gets a
    // legend only when inner data is switched on.
    const Row rows[] = {{Solo_Mode::Isoline, 0, false, false},
                        {Solo_Mode::Isoline, 1, false, false},
                        {Solo_Mode::Isoline, 2, false, true},
                        {Solo_Mode::Isoline, 3, false, true},
                        {Solo_Mode::Symbol_Rotation, 0, false, false},
                        {Solo_Mode::Symbol_Rotation, 0, true, true},
                        {Solo_Mode::Symbol_Size, 0, false, true},
                        // A stored kind of no row is no plain isoline: the flag stays on.
                        {Solo_Mode::Isoline, 7, false, true}};
    // Each row gets fresh data, so its entry is the only one in set 0 and no rule about
    // combinations can interfere.
    for (const Row& r : rows) {
        Sets_Data d;
        Data_Item& it = Get_Item_Ref(d.ad, 0, d.A);
        it.Settings.Contour_Settings.Kind = Stored_Isoline_Kind(r.contour_kind);
        it.Settings.Turn_Settings.Inner_Data.Flag = r.inner;
        d.Show(d.A, 0, 0, r.mode);
        Add_OverLay_Display(d.ad, No);
        EXPECT_EQ(d.Entries(0).at(0).Legend, r.legend) << Stored_Number(r.mode) << " " << r.contour_kind;
    }
}

TEST(OverLaySets, SetsMovesAndTheAlwaysFlag) {
    Sets_Data d;
    Add_OverLay_Set(d.ad);
    Add_OverLay_Set(d.ad);  // sets 0, 1, 2; current 2
    EXPECT_EQ(d.ad.Data_Info.Current_OverLay_Set, 2);
    // Set 0 empty before 1 and 2: its first entry goes behind the others.
    for (int32_t s : {1, 2, 0}) {
        // Filling the sets in the order 1, 2, 0 puts their blocks at 0, 2 and 4 of the stack. The
        // order of the blocks thus differs from the order of the sets, and code must go by First,
        // not by set number.
        d.ad.Data_Info.Current_OverLay_Set = s;
        d.Show(d.A, 2, 0);
        Add_OverLay_Display(d.ad, No);
        d.Show(d.B, 2, 0);
        Add_OverLay_Display(d.ad, No);
    }
    EXPECT_EQ(d.ad.OverLay_Sets[0].First, 4);
    // Overlay entries stop at either end of their set: moving the first up or the last down is
    // refused. Series entries wrap around instead.
    EXPECT_FALSE(Move_OverLay_Item(d.ad, 0, 0, -1));
    EXPECT_FALSE(Move_OverLay_Item(d.ad, 0, 1, +1));
    ASSERT_TRUE(Move_OverLay_Item(d.ad, 0, 0, +1));
    EXPECT_EQ(d.Entries(0)[0].Layer, d.B);
    // At most one set carries the flag: switching it on for set 2 takes it from set 1. Switching
    // it off for set 2 does not give it back.
    Set_Always_OverLay(d.ad, 1, true);
    Set_Always_OverLay(d.ad, 2, true);
    EXPECT_FALSE(d.ad.OverLay_Sets[1].Always);
    Set_Always_OverLay(d.ad, 2, false);
    EXPECT_FALSE(d.ad.OverLay_Sets[2].Always);
    // Series entries of overlay sets follow a deletion.
    for (int32_t s : {0, 1, 2}) {
        // In overlay mode the current display is the current overlay set, so the series entry
        // records the set's number instead of a layer's item.
        d.ad.Data_Info.Total_Mode = Total_Display::Overlay;
        d.ad.Data_Info.Current_OverLay_Set = s;
        Append_Current_Display(d.ad, 0);
    }
    // Series entries 0, 1, 2 lose the one for the deleted set, and the entry for set 2 is
    // renumbered to 1. Set 0 keeps its entries although its block lay behind the deleted one.
    ASSERT_TRUE(Delete_OverLay_Set(d.ad, 1));
    EXPECT_EQ(d.Entries(0)[0].Layer, d.B);
    EXPECT_EQ(d.Entries(1).size(), 2u);  // the former set 2
    std::vector<int32_t> shown;
    for (const SeriesDataSet& e : d.Series(0)) shown.push_back(e.Item);
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 1}));
    // The four texts are the number counted from one, the layer name, the mode and the caption. An
    // overlay set belongs to no single layer, so the second text is empty.
    EXPECT_EQ(Series_Entry_Texts(d.ad, 0, 0), (std::vector<std::string>{"1", "", "重ね合わせモード", "1データセット"}));
    // The last two arguments are the first entry and the number of entries. Emptying a set this
    // way does not remove the set itself.
    Delete_OverLay_Items(d.ad, 0, 0, 2);
    EXPECT_TRUE(d.Entries(0).empty());
    // Two sets are left here, so at most one more can go. The expression is false as soon as
    // either call is refused, which keeps the last set in place.
    EXPECT_FALSE(Delete_OverLay_Set(d.ad, 0) && Delete_OverLay_Set(d.ad, 0));
    d.Expect_Consistent();
}

// Like the overlay sets, series sets share one stack, and an insertion must shift First of each
// block behind it, whatever the set numbers are.
TEST(SeriesSets, InsertionMovesTheLaterSetsAndMovesWrapAround) {
    Sets_Data d;
    Add_Series_Set(d.ad);
    d.Show(d.A, 0, 0, Solo_Mode::Paint);
    // Adding the same display twice is allowed in a series, unlike in an overlay set, where the
    // second addition reports Already.
    Append_Current_Display(d.ad, 1);
    Append_Current_Display(d.ad, 1);
    // Set 0 was empty: its block goes to the end, behind set 1's.
    Append_Current_Display(d.ad, 0);
    EXPECT_EQ(d.ad.Series_Sets[0].First, 2);
    // Insertion into set 1 (before set 0 in the stack) moves set 0.
    d.Show(d.B, 1, 0);
    // The new entry goes to position 2, the end of set 1's block, and pushes set 0 from 2 to 3.
    // Set 0 must still show layer A's entry afterwards.
    Append_Current_Display(d.ad, 1);
    EXPECT_EQ(d.ad.Series_Sets[0].First, 3);
    EXPECT_EQ(d.Series(0).at(0).Layer, d.A);
    // Two more entries take set 1 from three to five. Set 0 then starts at 5, and its single entry
    // makes six in all.
    Add_Series_Data(d.ad, 1, 0, 2);
    EXPECT_EQ(d.ad.Series_Sets[0].First, 5);
    EXPECT_EQ(d.ad.Data_Count.Series_Entry_Num, 6);
    Delete_Series_Items(d.ad, 1, 0, 2);
    EXPECT_EQ(d.ad.Series_Sets[0].First, 3);
    // Wrap-around moves over four entries.
    d.Show(d.C, 2, 0);
    Append_Current_Display(d.ad, 1);  // entries A, A, B graph, C label
    // Wrapping round swaps the first and the last entry and leaves the middle alone: A, A, B, C
    // becomes C, A, B, A. Moving entry 3 down swaps them back.
    ASSERT_TRUE(Move_Series_Item(d.ad, 1, 0, -1));
    EXPECT_EQ(d.Series(1)[0].Layer, d.C);
    EXPECT_EQ(d.Series(1)[3].Layer, d.A);
    ASSERT_TRUE(Move_Series_Item(d.ad, 1, 3, +1));
    EXPECT_EQ(d.Series(1)[0].Layer, d.A);
    // The set has entries 0 to 3, so index 4 is refused and does not wrap.
    EXPECT_FALSE(Move_Series_Item(d.ad, 1, 4, +1));
    EXPECT_EQ(Series_Entry_Texts(d.ad, 1, 2), (std::vector<std::string>{"3", "B", "グラフモード", "B0"}));
    EXPECT_EQ(Series_Entry_Texts(d.ad, 1, 0), (std::vector<std::string>{"1", "A", "ペイント", "x"}));
    // Set 1's four entries leave the stack with it, so set 0's block moves from behind them to
    // position 0. As the only set left, it can't be deleted.
    ASSERT_TRUE(Delete_Series_Set(d.ad, 1));
    EXPECT_EQ(d.ad.Series_Sets[0].First, 0);
    EXPECT_EQ(d.Series(0).size(), 1u);
    EXPECT_FALSE(Delete_Series_Set(d.ad, 0));
    d.Expect_Consistent();
}

TEST(GraphSlots, LegendValuesBySteps) {
    struct Row {
        std::vector<double> steps;
        std::array<double, 3> want;
    };
    // The first value is the largest step, and from three steps on the last is the smallest. The
    // middle one is not simply the centre: seven steps give 3, not 4. With fewer than three steps
    // a place without a value holds 0.
    const Row rows[] = {
        {{}, {0, 0, 0}},
        {{1}, {1, 0, 1}},
        {{1, 2}, {2, 1, 0}},
        {{1, 2, 3}, {3, 2, 1}},
        {{1, 2, 3, 4}, {4, 2, 1}},
        {{1, 2, 3, 4, 5}, {5, 3, 1}},
        {{1, 2, 3, 4, 5, 6}, {6, 3, 1}},
        {{1, 2, 3, 4, 5, 6, 7}, {7, 3, 1}},
        {{1, 2, 3, 4, 5, 6, 7, 8}, {8, 4, 1}},
    };
    for (const Row& r : rows) EXPECT_EQ(Graph_Legend_Values(r.steps), r.want) << r.steps.size();
}

// The first half follows the range of row totals in the default graph kind, the second the axis of
// value graphs, which uses single values.
TEST(GraphSlots, TotalsRangeAndAxis) {
    Fixture f;
    const int32_t L = f.Layer("P", Layer_Point, {0, 1});
    f.Item(L, "a", "", {"10", "20"});
    f.Item(L, "b", "", {"5", "20"});
    f.Item(L, "c", "", {"12.3", "40"});
    f.Item(L, "d", "", {"-2.5", "3"});
    GraphDataSet g;
    // Starting values that match no expected result, so the test notices if the range is not
    // recomputed.
    g.Share_Settings = {7, 7};
    g.Max_Value_Mode = 1;
    // The arguments after the dataset are the slot and the item, where -1 empties the slot. Slots
    // need not be filled in order, and Item_Num counts just the filled ones.
    Set_Graph_Slot(f.ad, L, g, 0, 0);
    Set_Graph_Slot(f.ad, L, g, 3, 1);
    // Totals (10 + 5, 20 + 20): the smallest is the first row's total.
    EXPECT_EQ(g.Item_Num, 2);
    EXPECT_EQ(g.Share_Settings[0], 40);
    EXPECT_EQ(g.Share_Settings[1], 15);
    EXPECT_EQ(g.Max_Value_Mode, 0);
    EXPECT_EQ(g.Max_Value, 40);
    EXPECT_GT(g.Legend_Value[0], g.Legend_Value[1]);
    EXPECT_GT(g.Legend_Value[2], 15);
    EXPECT_LT(g.Legend_Value[0], 40);
    // Emptying the last slots keeps range and legend values.
    const GraphDataSet both = g;
    // Only item b is left, with 5 and 20, so the smallest total drops from 15 to 5.
    Set_Graph_Slot(f.ad, L, g, 0, -1);
    EXPECT_EQ(g.Share_Settings[1], 5);
    const GraphDataSet before = g;
    // With no item left there is nothing to compute a range from, so the previous one is kept
    // instead of being reset to zero.
    Set_Graph_Slot(f.ad, L, g, 3, -1);
    EXPECT_EQ(g.Item_Num, 0);
    EXPECT_EQ(g.Legend_Value, before.Legend_Value);
    EXPECT_EQ(g.Share_Settings, before.Share_Settings);
    EXPECT_EQ(Graph_Slot_Caption(f.ad, L, both, 3), " 2:b");
    EXPECT_EQ(Graph_Slot_Caption(f.ad, L, g, 3), "なし");

    // Axis of line and bar graphs over items c and d.
    struct Row {
        int16_t bar;
        int32_t item;
        double max, min;  // the extremes the axis is rounded from
    };
    // A bar graph's axis has to include zero, so item c starts from 0 there and from 12 as a line.
    // The fraction is cut towards zero: 12.3 gives 12 and -2.5 gives -2.
    const Row rows[] = {{1, 2, 40, 0}, {0, 2, 40, 12}, {1, 3, 3, -2}, {0, 3, 3, -2}};
    for (const Row& r : rows) {
        GraphDataSet a;
        a.Graph_Kind = Graph_Type::Value;
        a.Bar_Flag = r.bar;
        Set_Graph_Slot(f.ad, L, a, 5, r.item);
        double up = r.max, lo = r.min, iv = 0;
        // Changes its last three arguments in place. The expected axis comes from the same
        // rounding, so the test checks which extremes go in and not the rounding itself.
        Round_Class_Interval(5, up, lo, iv);
        EXPECT_EQ(a.Item_Num, 1);
        EXPECT_EQ(a.Axis_Min, lo) << r.bar << " " << r.item;
        EXPECT_EQ(a.Axis_Max, up);
        EXPECT_EQ(a.Axis_Interval, iv);
    }
    GraphDataSet empty;
    empty.Graph_Kind = Graph_Type::Value;
    // A value graph without items still gets an axis, the one rounded from 0 to 0.
    Set_GraphSet_Range(f.ad, L, empty);
    EXPECT_EQ(empty.Item_Num, 0);
    double up = 0, lo = 0, iv = 0;
    Round_Class_Interval(5, up, lo, iv);
    EXPECT_EQ(empty.Axis_Max, up);

    GraphDataSet h;
    // Only the pattern at index 1 is set, yet all of them must take it over, the one at index 0
    // included.
    h.Item_Tile[1].Kind = 5;
    Same_Graph_Hatch(h);
    for (const Tile_Pattern& t : h.Item_Tile) EXPECT_EQ(t.Kind, 5);
}

// The list is kept as item numbers joined by tabs. Each call returns the list index to select
// next, or -1 when there is none.
TEST(LabelItems, AddEraseAndMove) {
    LabelDataSet b;
    // Position -1 appends at the end; any other position inserts behind that entry.
    EXPECT_EQ(Label_Item_Add(b, -1, 4), 0);
    EXPECT_EQ(Label_Item_Add(b, -1, 2), 1);
    EXPECT_EQ(Label_Item_Add(b, -1, 4), 2);  // twice is allowed
    EXPECT_EQ(b.Data_Items, "4\t2\t4");
    EXPECT_EQ(Label_Item_Add(b, 1, 7), 2);  // after entry 2 (list index 1)
    EXPECT_EQ(b.Data_Items, "4\t2\t7\t4");
    // Moves stop at the ends and return the unchanged index, so the selection stays on the same
    // entry.
    EXPECT_EQ(Label_Item_Move(b, 0, -1), 0);
    EXPECT_EQ(Label_Item_Move(b, 3, +1), 3);
    EXPECT_EQ(b.Data_Items, "4\t2\t7\t4");
    EXPECT_EQ(Label_Item_Move(b, 0, +1), 1);
    EXPECT_EQ(b.Data_Items, "2\t4\t7\t4");
    EXPECT_EQ(Label_Item_Erase(b, 0), 0);
    EXPECT_EQ(b.Data_Items, "4\t7\t4");
    // Erasing the last of three entries selects the new last one, 1. Erasing at -1 changes
    // nothing, and the -1 after the final call means that the list has become empty.
    EXPECT_EQ(Label_Item_Erase(b, 2), 1);
    EXPECT_EQ(Label_Item_Erase(b, -1), -1);
    EXPECT_EQ(Label_Item_Erase(b, 0), 0);
    EXPECT_EQ(Label_Item_Erase(b, 0), -1);
    EXPECT_EQ(b.Data_Items, "");
}

TEST(TripSets, SubjectFilterAndPeriod) {
    std::vector<std::string> subjects;
    for (int i = 0; i < 10; ++i) subjects.push_back("s" + std::to_string(i));
    struct Row {
        int selected;
        bool flag;
        std::string list;
    };
    // The shorter side is stored: 3 of 10 chosen keeps the chosen names with the flag on, 7 of 10
    // keeps the three left out with the flag off. An even split stores the chosen ones.
    const Row rows[] = {{3, true, "s0\ts1\ts2"}, {7, false, "s7\ts8\ts9"}, {5, true, "s0\ts1\ts2\ts3\ts4"}};
    for (const Row& r : rows) {
        std::vector<bool> sel(10, false);
        for (int i = 0; i < r.selected; ++i) sel[static_cast<size_t>(i)] = true;
        TripDataSet t;
        Store_Subject_Selection(subjects, sel, t);
        EXPECT_EQ(t.Subject_Limit, r.flag) << r.selected;
        EXPECT_EQ(t.Subjects, r.list);
        EXPECT_EQ(Subject_Selection(subjects, t), sel);  // opening again shows it
    }
    // Names no longer among the subjects go at the next OK.
    TripDataSet t;
    t.Subject_Limit = true;
    t.Subjects = "gone\ts1";
    // The selection is worked out in full before the store overwrites the same dataset. It covers
    // current subjects only, so "gone" can't come back.
    Store_Subject_Selection(subjects, Subject_Selection(subjects, t), t);
    EXPECT_EQ(t.Subjects, "s1");
    // Month, day, hour and minute are written without leading zeros.
    EXPECT_EQ(Trip_Period_Text("開始：", Make_DateTime(2005, 4, 1, 9, 5)), "開始：2005年4月1日9時5分");

    Fixture f;
    const int32_t L = f.Layer("M", Layer_Point, {0, 1});
    f.Item(L, "id", "", {"1", "2"});
    f.Item(L, "start", "", {"200504010905", "200504020000"});
    f.Item(L, "end", "", {"200504011000", "200504030000"});
    TripDataSet p;
    // The default period runs from the earliest start to the latest end over all rows. Both are
    // compared exactly, since whole numbers of twelve digits fit a double without loss.
    Default_Trip_Period(f.ad, L, p);
    EXPECT_EQ(p.Start_Time, 200504010905.0);
    EXPECT_EQ(p.End_Time, 200504030000.0);
}

TEST(InnerDataAndOrigins, HatchAllowedAndCurvesDropped) {
    Sets_Data d;
    Data_Item& it = Get_Item_Ref(d.ad, 0, d.A);
    struct Row {
        Solo_Mode mode;
        int32_t button, mark_kind;
        bool allowed;
    };
    const Row rows[] = {{Solo_Mode::Symbol_Size, 0, 0, true},
                        {Solo_Mode::Symbol_Size, 0, 1, false},
                        {Solo_Mode::Symbol_Count, 0, 2, false},
                        {Solo_Mode::Symbol_Rotation, 0, 0, true},
                        {Solo_Mode::Class_Symbol, 2, 0, true}};
    for (const Row& r : rows) {
        it.Mapping_Mode = r.mode;
        // The kind goes into all three symbol settings, so whichever one the row's mode reads
        // holds the value under test.
        it.Settings.Size_Settings.Mark.Kind = static_cast<int16_t>(r.mark_kind);
        it.Settings.Count_Settings.Mark.Kind = static_cast<int16_t>(r.mark_kind);
        it.Settings.Turn_Settings.Mark.Kind = static_cast<int16_t>(r.mark_kind);
        // The marks of the classes are reset as well, because the Class_Symbol row depends on them
        // and not on the three settings above.
        for (int32_t k = 0; k < it.Class_Num; ++k) d.ad.Classes[static_cast<size_t>(it.First_Class + k)].Mark.Kind = 0;
        EXPECT_EQ(Inner_Hatch_Allowed(d.ad, d.A, 0, r.button), r.allowed) << Stored_Number(r.mode);
        ASSERT_NE(Inner_Setting(it, r.button), nullptr);
    }
    it.Mapping_Mode = Solo_Mode::Symbol_Size;
    it.Settings.Size_Settings.Mark.Kind = 0;
    // Turning layer B into a line layer rules out the hatch there, although its item uses the same
    // mode as the allowed case.
    d.ad.Layers[1].Shape = Layer_Line;
    Get_Item_Ref(d.ad, 0, d.B).Mapping_Mode = Solo_Mode::Symbol_Size;
    EXPECT_FALSE(Inner_Hatch_Allowed(d.ad, d.B, 0, 0));
    d.ad.Classes[static_cast<size_t>(it.First_Class + 1)].Mark.Kind = 2;
    EXPECT_FALSE(Inner_Hatch_Allowed(d.ad, d.A, 0, 2));
    EXPECT_STREQ(Inner_Data_Caption(false), "内部データ（設定なし）");

    // Curves of (A, item 0), (A, item 1) and (C, item 0).
    d.ad.Curve_Stack.resize(4);
    d.ad.Curve_Stack[0] = {d.A, 1, 0, 1, 1};
    d.ad.Curve_Stack[1] = {d.A, 2, 1, 1, 1};
    d.ad.Curve_Stack[2] = {d.C, 1, 0, 1, 1};
    // The stack has room for four curves but three are in use. The count, not the size of the
    // vector, says how many are valid.
    d.ad.Data_Count.Curve_Num = 3;
    // A call that returns false must leave the curves alone. The accepted change below drops just
    // the curve of layer A's item 0, and the two others close up in their old order.
    EXPECT_FALSE(Set_OD_Origin_Object(d.ad, d.A, 0, 0));
    EXPECT_EQ(d.ad.Data_Count.Curve_Num, 3);
    EXPECT_TRUE(Set_OD_Origin_Object(d.ad, d.A, 0, 2));
    ASSERT_EQ(d.ad.Data_Count.Curve_Num, 2);
    EXPECT_EQ(d.ad.Curve_Stack[0].Data_Item, 1);
    EXPECT_EQ(d.ad.Curve_Stack[1].Layer, d.C);
}
