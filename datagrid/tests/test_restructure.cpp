// Edited data: which old item each new column continues, and the display
// settings carried over to the rebuilt data, for the four ways the table
// restructures data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "attrdata/dataset_init.h"
#include "attrdata/tests/attr_fixture.h"
#include "datagrid/restructure.h"

using attr_test::Fixture;

namespace {

// One column of test data: a title, one text per row, and the unit. The unit stands last with a
// default so that number columns can leave it out, while a string column gives "STR".
struct Item_Spec {
    std::string title;
    std::vector<std::string> values;
    std::string unit = "";
};
// One layer of test data. Layers are built in the order they are listed, so a position in a vector
// of these is also the layer's index.
struct Layer_Spec {
    std::string name;
    int16_t kind;
    std::vector<Item_Spec> items;
};

// The averages of A's items are 2.5, 25 and 250, far enough apart that the values of a deleted
// item cannot pass for those of a remaining one.
const Item_Spec a0{"a0", {"1", "2", "3", "4"}}, a1{"a1", {"10", "20", "30", "40"}}, a2{"a2", {"100", "200", "300", "400"}};
const Item_Spec b0{"b0", {"5", "6"}};
const Item_Spec t0{"t0", {"7", "8"}}, t1{"t1", {"70", "80"}};
const Layer_Spec A{"A", Layer_Point, {a0, a1, a2}}, B{"B", Layer_Point, {b0}}, T{"T", Layer_Trip_Data, {t0, t1}};

// Layers of default settings, as the rebuild makes them.
void Build(Fixture& f, const std::vector<Layer_Spec>& layers) {
    for (const Layer_Spec& l : layers) {
        // The first item's length sets the row count, so the layer's other items need as many
        // values; a layer without items gets 2 rows.
        const size_t rows = l.items.empty() ? 2 : l.items[0].values.size();
        std::vector<int32_t> objects;
        // Row r takes map object r, so a rebuilt A has the same objects in the same rows as the
        // old one, which the check of the moved symbol relies on.
        for (size_t r = 0; r < rows; ++r) objects.push_back(static_cast<int32_t>(r));
        const int32_t L = f.Layer(l.name, l.kind, objects);
        for (const Item_Spec& it : l.items) f.Item(L, it.title, it.unit, it.values);
    }
    // The defaults come last, when the layers and items are in place; the tests then reach a
    // layer's datasets through Graph.First, Label.First and Trip.First.
    Init_New_Data_Set(f.ad, f.env);
}

// The old data: A, B, T with settings of every kind.
struct Old_Data : Fixture {
    // Figures are kept outside the attribute data, so the test has to hand them to the restore
    // separately.
    std::vector<Fig_Index_Item> figures;
    Old_Data() {
        Build(*this, {A, B, T});
        GraphDataSet& g = ad.Graph_DataSets[ad.Layers[0].Graph.First];
        // Graph slots hold the item number plus 1, and 0 for none. With a1 deleted, {1, 2, 3}
        // becomes {1, 0, 2} with a count of 2: the slot is emptied, not closed up.
        g.Item = {1, 2, 3};
        g.Item_Num = 3;
        ad.Layers[0].Layer_Display_Type = 1;
        // Label items count from 0 and do close up: without a1 the list 0, 1, 2 becomes 0, 1,
        // where 1 is now a2.
        ad.Label_DataSets[ad.Layers[0].Label.First].Data_Items = "0\t1\t2";
        TripDataSet& t = ad.Trip_DataSets[ad.Layers[2].Trip.First];
        t.Graph_Mode = Trip_Graph::Definition_Items;
        // Trip items are stored as the item number plus 2. When t0 is deleted, t1 becomes item 0
        // and is stored as 2, and the lost Move_Item falls to 1.
        t.Stay_Item = 2 + 1;  // t1
        t.Move_Item = 2 + 0;  // t0
        ad.Data_Info.OverLay_Set_Num = 2;
        // The first set owns entries 0 to 2, the second entry 3, which is a1 alone; deleting a1
        // therefore empties the second set. The blank element closing each list is not in the
        // counts.
        ad.OverLay_Sets = {{"重ね1", 3, 0, true}, {"重ね2", 1, 3, false}, {}};
        ad.OverLay_Stack = {{0, 1, 0, Solo_Mode::Paint, true},
                            {0, 0, 0, Solo_Mode::Paint, true},
                            {1, 0, 1, Solo_Mode::Paint, false},
                            {0, 1, 0, Solo_Mode::Paint, true},
                            {}};
        ad.Data_Count.OverLay_Entry_Num = 4;
        ad.Series_Sets = {{"連続", 3, 0}, {}};
        // The third entry names overlay set 1, not an item of A, so it outlives both deletions: 3
        // entries remain without a1, and 2 without A.
        ad.Series_Stack = {{0, 2, Total_Display::Per_Layer, 0, Solo_Mode::Paint},
                           {1, 0, Total_Display::Per_Layer, 1, Solo_Mode::Paint},
                           {0, 1, Total_Display::Overlay, 0, Solo_Mode::Paint},
                           {}};
        ad.Data_Count.Series_Entry_Num = 3;
        // Both curves belong to A: deleting a1 takes one of them, deleting the sheet takes both.
        ad.Curve_Stack = {{0, 1, 1, 1.5f, 2.5f}, {0, 2, 2, 3.5f, 4.5f}, {}};
        ad.Data_Count.Curve_Num = 2;
        // The third and fourth numbers are the layer and item codes, 1 above the index. (1, 2) is
        // a1 and drops to (1, 0) with it. (1, 4) is one past A's three items and stays one past
        // the end, as (1, 3) when two items are left. Without A both become (0, 0).
        figures = {{0, 0, 1, 2, 0}, {0, 1, 1, 4, 0}, {0, 2, 0, 0, 0}, {0, 3, 2, 1, 0}};
        const int32_t p = Prepare_Condition_Set(ad, 0);
        ad.Search_Condition_Stages[p][0] = {2, 0};
        // The conditions are on a1 and a2, so deleting a1 has to drop the first and renumber the
        // second from 2 to 1.
        ad.Search_Conditions[p][0][0] = {1, 0, Comparison_Code::Greater_Equal, "15"};
        ad.Search_Conditions[p][0][1] = {2, 0, Comparison_Code::Less_Equal, "300"};
        ad.Data_Count.Search_Condition_Set_Num = p + 1;
        const int32_t q = Prepare_Condition_Set(ad, 1);
        ad.Search_Condition_Stages[q][0] = {1, 1};
        // B's set has to follow its layer, which becomes 0 when A is deleted and 2 when a sheet is
        // put in front.
        ad.Search_Conditions[q][0][0] = {0, 0, Comparison_Code::Equal, "5"};
        ad.Data_Count.Search_Condition_Set_Num = 2;
        // B is the current layer and a2 is A's current item. Both numbers must follow the edit: a2
        // is 1 once a1 is deleted, and 0 once a2 is moved to the front.
        ad.Data_Info.Current_Layer = 1;
        ad.Layers[0].Current_Item = 2;
        // A colour that marks a0, to show that settings travel with the item and not with the
        // column position.
        Get_Item_Ref(ad, 0, 0).Settings.Paint_Settings.Start_Color = 0x123456;
        // The symbol of A's row 1 (map object 1) moved by the user.
        Layer_Object& moved = ad.Layer_Objects[ad.Layers[0].First_Object + 1];
        moved.Symbol_Point = {5, 6};
        moved.Label_Point = {7, 8};
    }
};

// Reads three slots whatever the count says, so that an emptied slot shows up as 0.
std::vector<int32_t> Graph_Items(const Attribute_Data& ad, int32_t layer) {
    const GraphDataSet& g = ad.Graph_DataSets[ad.Layers[layer].Graph.First];
    return {g.Item[0], g.Item[1], g.Item[2], g.Item_Num};
}

// Packs each entry as layer * 10 + item: b0 in layer 1 reads 10, a1 in layer 0 reads 1. This is
// unambiguous while a layer has at most ten items.
std::vector<int32_t> Overlay_Items(const Attribute_Data& ad, int32_t set) {
    std::vector<int32_t> v;
    const OverLay_Set& s = ad.OverLay_Sets[set];
    for (int32_t k = 0; k < s.Num; ++k) {
        const OverLayDataSet& e = ad.OverLay_Stack[s.First + k];
        v.push_back(e.Layer * 10 + e.Item_or_Set);
    }
    return v;
}

// Flattens the condition sets: {0, 1, 100, 0} is a set on layer 0 with a condition on item 1, then
// a set on layer 1 with one on item 0. Only the first stage is read.
std::vector<int32_t> Condition_Items(const Attribute_Data& ad) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < ad.Data_Count.Search_Condition_Set_Num; ++i) {
        v.push_back(100 * ad.Search_Condition_Sets[i].Layer);
        for (int32_t k = 0; k < ad.Search_Condition_Stages[i][0].Condition_Num; ++k)
            v.push_back(ad.Search_Conditions[i][0][k].Data_Item);
    }
    return v;
}

}  // namespace

TEST(Restructure, EachEditGivesTheExpectedRecords) {
    struct Case {
        const char* operation;
        std::vector<Layer_Spec> layers;
        // -1 marks a sheet that continues no old layer, such as N in the "add sheet" row.
        std::vector<int32_t> source;  // old layer per new layer
        int32_t a, t;                 // where A and T went, -1
        std::vector<int32_t> graph;   // A's slots 1..3 and count
        std::string label;
        std::vector<int32_t> trip;  // Graph_Mode, Stay, Move
        std::vector<int32_t> overlay0, overlay1;
        int32_t series, curves;
        std::vector<std::pair<int32_t, int32_t>> figures;  // (layer code, item code)
        std::vector<int32_t> conditions;                    // per set 100 * layer, then items
        // a_current is not compared when A is gone, hence the -1 in the "delete sheet" row.
        int32_t current_layer, a_current;
    } cases[] = {
        {"delete column", {{"A", Layer_Point, {a0, a2}}, B, {"T", Layer_Trip_Data, {t1}}}, {0, 1, 2}, 0, 2,
         {1, 0, 2, 2}, "0\t1", {0, 2, 1}, {0, 10}, {}, 3, 1,
         {{1, 0}, {1, 3}, {0, 0}, {2, 1}}, {0, 1, 100, 0}, 1, 1},
        {"move column", {{"A", Layer_Point, {a2, a0, a1}}, B, T}, {0, 1, 2}, 0, 2,
         {2, 3, 1, 3}, "1\t2\t0", {0, 3, 2}, {2, 1, 10}, {2}, 3, 2,
         {{1, 3}, {1, 4}, {0, 0}, {2, 1}}, {0, 2, 0, 100, 0}, 1, 0},
        {"delete sheet", {B, T}, {1, 2}, -1, 1,
         {}, "", {0, 3, 2}, {0}, {}, 2, 0,
         {{0, 0}, {0, 0}, {0, 0}, {1, 1}}, {0, 0}, 0, -1},
        {"add sheet", {{"N", Layer_Point, {{"n", {"1", "2"}}}}, A, B, T}, {-1, 0, 1, 2}, 1, 3,
         {1, 2, 3, 3}, "0\t1\t2", {0, 3, 2}, {11, 10, 20}, {11}, 3, 2,
         {{2, 2}, {2, 4}, {0, 0}, {3, 1}}, {100, 1, 2, 200, 0}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // The restore reads old.ad through a pointer, so this object must outlive that call; a
        // fresh one per case keeps the cases apart.
        Old_Data old;
        Fixture now;
        Build(now, c.layers);
        const Item_Match_Input match = Make_Item_Match_Input(old.ad, now.ad, c.source);
        const Item_Source_Table table = Match_Old_Data_Items(match);
        // None of the four edits copies a column, so no old item may be claimed twice.
        EXPECT_EQ(Duplicate_Old_Items(table, old.ad), "");
        Display_Carry_Input in;
        in.Old = &old.ad;
        in.Map = &now.map;
        in.Layer_Source = c.source;
        in.Items = table;
        // The restore rewrites the codes through the pointer, so it gets a copy, which is compared
        // further down.
        std::vector<Fig_Index_Item> figures = old.figures;
        in.Figures = &figures;
        in.Fig_Num = static_cast<int32_t>(figures.size());
        Restore_Display_Settings(now.ad, in);
        Attribute_Data& ad = now.ad;
        if (c.a >= 0) {
            EXPECT_EQ(Graph_Items(ad, c.a), c.graph);
            EXPECT_EQ(ad.Label_DataSets[ad.Layers[c.a].Label.First].Data_Items, c.label);
            EXPECT_EQ(ad.Layers[c.a].Layer_Display_Type, 1);
            EXPECT_EQ(ad.Layers[c.a].Current_Item, c.a_current);
            // The moved symbol stays where it was put; the others follow the map.
            const Layer_Object* rows = &ad.Layer_Objects[ad.Layers[c.a].First_Object];
            EXPECT_EQ(rows[1].Symbol_Point.X, 5);
            EXPECT_EQ(rows[1].Label_Point.Y, 8);
            EXPECT_EQ(rows[2].Symbol_Point.X, 0);
            // a0 keeps its colours wherever it went.
            for (int32_t j = 0; j < ad.Layers[c.a].Item_Num; ++j)
                EXPECT_EQ(Get_Item_Ref(ad, j, c.a).Settings.Paint_Settings.Start_Color == 0x123456,
                          Get_Data_Title(ad, j, c.a) == "a0");
        }
        // Graph datasets: one per point layer, the deleted sheet's gone.
        int32_t point_layers = 0;
        for (const Layer_Spec& l : c.layers) point_layers += l.kind == Layer_Point;
        EXPECT_EQ(ad.Data_Count.Graph_DataSet_Num, point_layers);
        const TripDataSet& t = ad.Trip_DataSets[ad.Layers[c.t].Trip.First];
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((std::vector<int32_t>{Stored_Number(t.Graph_Mode), t.Stay_Item, t.Move_Item}), c.trip);
        EXPECT_EQ(ad.Data_Info.OverLay_Set_Num, 2);
        EXPECT_EQ(Overlay_Items(ad, 0), c.overlay0);
        EXPECT_EQ(Overlay_Items(ad, 1), c.overlay1);  // may be empty: the set stays
        EXPECT_EQ(ad.OverLay_Sets[1].Title, "重ね2");
        EXPECT_EQ(ad.Data_Count.Series_Entry_Num, c.series);
        EXPECT_EQ(ad.Data_Count.Curve_Num, c.curves);
        std::vector<std::pair<int32_t, int32_t>> codes;
        for (const Fig_Index_Item& f : figures) codes.push_back({f.Layer, f.Data});
        EXPECT_EQ(codes, c.figures);
        EXPECT_EQ(Condition_Items(ad), c.conditions);
        EXPECT_EQ(ad.Data_Info.Current_Layer, c.current_layer);
        now.Expect_Consistent();
    }
}

TEST(ItemMapping, OldItemsFoundByTitleThenBySignature) {
    auto same = [](const char* v) { return std::vector<std::string>(4, v); };
    struct Case {
        const char* what;
        std::vector<Layer_Spec> old_layers;
        Layer_Spec edited;  // continues old layer 0
        // (-1, -1) stands for no old item. In the string case the number item averages 2 and "ab"
        // is also 2 long, so the kind alone decides between them.
        std::vector<std::pair<int32_t, int32_t>> expected;  // (old layer, old item) per new item
    } cases[] = {
        {"retitled, same values: deviation 0",
         {{"A", Layer_Point, {{"x", {"1", "2", "3", "4"}}, {"y", {"10", "20", "30", "40"}}}}},
         {"A", Layer_Point, {{"x2", {"1", "2", "3", "4"}}}},
         {{0, 0}}},
        {"a tie goes to the item of the same title, also in another layer",
         {{"A", Layer_Point, {{"p", same("5")}}}, {"B", Layer_Point, {{"q", same("5")}}}},
         {"A", Layer_Point, {{"q", same("5")}}},
         {{1, 0}}},
        {"an item taken by its title is not given again by its values",
         {{"A", Layer_Point, {{"x", same("7")}}}},
         {"A", Layer_Point, {{"x", same("7")}, {"z", same("7")}}},
         {{0, 0}, {-1, -1}}},
        {"a deviation of 0.3 is accepted",
         {{"A", Layer_Point, {{"b", same("14")}, {"a", same("13")}}}},
         {"A", Layer_Point, {{"n", same("10")}}},
         {{0, 1}}},
        {"a deviation of 0.4 is not", {{"A", Layer_Point, {{"b", same("14")}}}}, {"A", Layer_Point, {{"n", same("10")}}},
         {{-1, -1}}},
        {"an average of 0 compares the old averages raised by one",
         {{"A", Layer_Point, {{"a", same("0.5")}, {"b", same("0.25")}}}},
         {"A", Layer_Point, {{"n", {"-1", "1", "-1", "1"}}}},
         {{0, 1}}},
        {"a string item is matched among string items only, by its mean length",
         {{"A", Layer_Point, {{"n", same("2")}, {"s", same("ab"), "STR"}}}},
         {"A", Layer_Point, {{"t", same("cd"), "STR"}}},
         {{0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture old, now;
        Build(old, c.old_layers);
        Build(now, {c.edited});
        const Item_Source_Table t = Match_Old_Data_Items(Make_Item_Match_Input(old.ad, now.ad, {0}));
        ASSERT_EQ(t.size(), 1u);
        std::vector<std::pair<int32_t, int32_t>> got;
        for (const Old_Item_Ref& r : t[0]) got.push_back({r.Layer, r.Item});
        EXPECT_EQ(got, c.expected);
    }
    // A sheet made in the window continues nothing.
    Fixture old, now;
    Build(old, {A});
    Build(now, {A});
    const Item_Source_Table t = Match_Old_Data_Items(Make_Item_Match_Input(old.ad, now.ad, {-1}));
    // Both layers have the same titles and values, so it is the source of -1 that keeps the items
    // unmatched.
    for (const Old_Item_Ref& r : t[0]) EXPECT_EQ(r.Layer, -1);
    // An old item given to three new ones is listed twice.
    const Item_Source_Table three = {{{0, 1}, {0, 1}, {0, 1}, {0, 0}}};
    EXPECT_EQ(Duplicate_Old_Items(three, old.ad), "a1\r\na1\r\n");
    // Two columns without an old item do not count as duplicates of each other.
    EXPECT_EQ(Duplicate_Old_Items({{{0, 0}, {0, 1}, {-1, -1}, {-1, -1}}}, old.ad), "");
    // Bad references are ignored, never read.
    EXPECT_EQ(Duplicate_Old_Items({{{5, 0}, {0, 99}, {-1, 3}}}, old.ad), "");
}
