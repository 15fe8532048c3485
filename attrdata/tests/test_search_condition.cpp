/*
 * Exercises how search conditions pick the rows of a layer, using small data sets built in memory.
 * Values_Layer makes one layer with one numeric item, Add_Set then writes condition sets directly
 * into the arrays of the attribute data, and Pass asks for the verdict on each row. The sets are
 * stored for all layers together and carry a layer number, so a test can mix sets of several
 * layers. Further tests cover stored codes that stand for no comparison, text comparison, the
 * wording of captions and counts, and the mode flags of an item.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "attr_fixture.h"
#include "attrdata/accessors.h"
#include "attrdata/search_condition.h"

using attr_test::Fixture;

namespace {

// One condition in the short form the tests write: the item's index in its layer, the comparison,
// and the value to compare with, given as text even for numeric items.
struct Cond {
    int16_t item;
    Comparison_Code code;
    std::string value;
};
// The conditions of one stage and how they are joined. A row has to get through the stages one
// after another, so the join acts inside a stage, not between stages.
struct Stage {
    int32_t join;  // 0 AND, 1 OR
    std::vector<Cond> conditions;
};

// Appends an active condition set of the given stages for the layer.
void Add_Set(Attribute_Data& ad, int32_t layer, const std::vector<Stage>& stages, const std::string& title = "") {
    // The new set goes at the index equal to the present count. The arrays are resized to s + 2,
    // so they hold one element beyond the new set.
    const int32_t s = ad.Data_Count.Search_Condition_Set_Num;
    ad.Search_Condition_Sets.resize(s + 2);
    ad.Search_Condition_Stages.resize(s + 2);
    ad.Search_Conditions.resize(s + 2);
    ad.Search_Condition_Sets[s] = {true, layer, title};
    // Five stage entries are zeroed first, leaving those not given as AND stages with no
    // conditions. Such stages let rows through; an empty OR stage would fail them all.
    for (size_t k = 0; k < 5; ++k) ad.Search_Condition_Stages[s][k] = {0, 0};
    for (size_t k = 0; k < stages.size(); ++k) {
        ad.Search_Condition_Stages[s][k] = {static_cast<int32_t>(stages[k].conditions.size()), stages[k].join};
        for (size_t c = 0; c < stages[k].conditions.size(); ++c) {
            const Cond& x = stages[k].conditions[c];
            ad.Search_Conditions[s][k][c] = {x.item, 0, x.code, x.value};
        }
    }
    // The count goes up by one, so the next call writes behind this set instead of over it.
    ad.Data_Count.Search_Condition_Set_Num = s + 1;
}

// A layer of one numeric item holding the values, "" for missing.
struct Values_Layer : Fixture {
    int32_t L = 0;
    explicit Values_Layer(const std::vector<std::string>& values) {
        std::vector<int32_t> objects;
        // Object numbers run from 0 to 11 and start again, so row 12 has number 0 once more. This
        // lets a layer hold more rows than there are numbers, such as the 50 rows in Texts.
        for (size_t i = 0; i < values.size(); ++i) objects.push_back(static_cast<int32_t>(i % 12));
        L = Layer("", Layer_Point, objects);
        Item(L, "人口", "人", values);
    }
    // Gives the verdicts in row order, so that a test can compare them with one list.
    std::vector<bool> Pass() {
        std::vector<bool> out;
        for (int32_t r = 0; r < ad.Layers[L].Object_Num; ++r) out.push_back(Check_Object_Condition(ad, r, L));
        return out;
    }
};

}  // namespace

TEST(SearchCondition, Stages) {
    struct Case {
        const char* name;
        std::vector<std::string> values;
        std::vector<Stage> stages;
        std::vector<bool> pass;
    };
    const std::vector<Case> cases = {
        {"AND: 10 <= v < 20",
         {"10", "20", "15"},
         {{0, {{0, Comparison_Code::Greater_Equal, "10"}, {0, Comparison_Code::Less, "20"}}}},
         {true, false, true}},
        {"OR: v < 0 or v > 100",
         {"-5", "150", "50"},
         {{1, {{0, Comparison_Code::Less, "0"}, {0, Comparison_Code::Greater, "100"}}}},
         {true, true, false}},
        {"missing fails even 'other than'", {"", "3"}, {{0, {{0, Comparison_Code::Not_Equal, "1"}}}}, {false, true}},
        {"equal and at most",
         {"3", "4"},
         {{0, {{0, Comparison_Code::Equal, "3"}}}, {0, {{0, Comparison_Code::Less_Equal, "3"}}}},
         {true, false}},
        {"stage 1 passes, stage 2 fails",
         {"5"},
         {{0, {{0, Comparison_Code::Greater_Equal, "1"}}}, {0, {{0, Comparison_Code::Greater, "9"}}}},
         {false}},
        {"empty AND stage changes nothing",
         {"5"},
         {{0, {{0, Comparison_Code::Greater_Equal, "1"}}}, {0, {}}, {0, {}}},
         {true}},
        {"empty OR stage fails every row",
         {"5", "6"},
         {{0, {{0, Comparison_Code::Greater_Equal, "1"}}}, {0, {}}, {1, {}}},
         {false, false}},
        {"a condition that is no number fails", {"5"}, {{1, {{0, Comparison_Code::Greater_Equal, "abc"}}}}, {false}},
        {"thousands comma in the condition", {"1500"}, {{0, {{0, Comparison_Code::Greater_Equal, "1,000"}}}}, {true}},
    };
    for (const Case& c : cases) {
        // A new layer for each case keeps the sets of earlier cases from adding their conditions
        // to this one.
        Values_Layer f(c.values);
        Add_Set(f.ad, f.L, c.stages);
        EXPECT_EQ(f.Pass(), c.pass) << c.name;
    }
}

TEST(SearchCondition, SetsAndLayers) {
    Values_Layer f({"1", "5", "9"});
    // With no set for the layer there is no condition in force, and the rows all pass.
    EXPECT_FALSE(Check_Layer_Condition(f.ad, f.L));
    EXPECT_EQ(f.Pass(), (std::vector<bool>{true, true, true}));
    Add_Set(f.ad, f.L, {{0, {{0, Comparison_Code::Greater_Equal, "3"}}}});
    Add_Set(f.ad, f.L, {{0, {{0, Comparison_Code::Less, "7"}}}});
    Add_Set(f.ad, 5, {{0, {{0, Comparison_Code::Less, "0"}}}});  // another layer's set
    EXPECT_TRUE(Check_Layer_Condition(f.ad, f.L));
    // Of 1, 5 and 9, the first set (at least 3) drops 1 and the second (below 7) drops 9. The set
    // of layer 5 asks for values below 0 and would drop all three if it counted here.
    EXPECT_EQ(f.Pass(), (std::vector<bool>{false, true, false}));  // both sets must pass
    EXPECT_EQ(Count_Condition_Objects(f.ad, f.L), 1);
    // Index 1 is the set "below 7". Without it only "at least 3" is left, which 5 and 9 meet.
    f.ad.Search_Condition_Sets[1].Active = false;
    EXPECT_EQ(Count_Condition_Objects(f.ad, f.L), 2);
}

// A comparison is set by name: a bare number is no code.
static_assert(!std::is_assignable_v<Comparison_Code&, int32_t>);
// The other direction is closed too, so code that needs the number has to go through
// Stored_Number.
static_assert(!std::is_convertible_v<Comparison_Code, int32_t>);
static_assert(!std::is_assignable_v<Total_Display&, int32_t>);

TEST(SearchCondition, CodesNoRowHasPassNothingAndHaveNoWord) {
    // A data file may hold any number; it reads and writes back as it was.
    Values_Layer f({"1", "5"});
    Add_Set(f.ad, f.L, {{0, {{0, Stored_Comparison_Code(6), "3"}}}});
    EXPECT_EQ(f.Pass(), (std::vector<bool>{false, false}));
    EXPECT_EQ(Stored_Number(f.ad.Search_Conditions[0][0][0].Comparison), 6);
    // The caption shows the item's name and the value, with nothing after the value where the word
    // for the comparison would stand.
    EXPECT_NE(Get_Condition_Caption(f.ad, f.L).find("人口／3\r\n"), std::string::npos);
}

// Category names are compared by character code, not by alphabet: "B" is 66, "a" is 97 and "b" is
// 98, so both small letters are greater than "B" and "B" itself is not.
TEST(SearchCondition, TextComparisonByCode) {
    Fixture f;
    const int32_t L = f.Layer("", Layer_Point, {0, 1, 2});
    f.Item(L, "種別", "CAT", {"b", "B", "a"});
    Add_Set(f.ad, L, {{0, {{0, Comparison_Code::Greater, "B"}}}});
    std::vector<bool> pass;
    for (int32_t r = 0; r < 3; ++r) pass.push_back(Check_Object_Condition(f.ad, r, L));
    EXPECT_EQ(pass, (std::vector<bool>{true, false, true}));
}

TEST(SearchCondition, Texts) {
    std::vector<std::string> values(50, "1");
    for (int i = 0; i < 12; ++i) values[i] = "2000";
    Values_Layer f(values);
    Add_Set(f.ad, f.L,
            {{0, {{0, Comparison_Code::Greater_Equal, "1000"}, {0, Comparison_Code::Not_Equal, "3000"}}},
             {0, {}},
             {1, {{0, Comparison_Code::Less, "5000"}}}},
            "大きい市");
    // The 12 rows of 2000 meet all the conditions; the other 38 hold 1 and fail the first, at
    // least 1000.
    EXPECT_EQ(Get_Condition_Info(f.ad, f.L), "全オブジェクト数:50\r\n条件に適合するオブジェクト数:12\r\n\r\n");
    // The empty second stage gets no lines, yet the third keeps its number. The joining word
    // stands only between two conditions, so the last one of a stage has none.
    EXPECT_EQ(Get_Condition_Caption(f.ad, f.L),
              "大きい市\r\n"
              "第1段階\r\n"
              "データ項目1:人口／1000以上　かつ\r\n"
              "データ項目1:人口／3000以外\r\n"
              "第3段階\r\n"
              "データ項目1:人口／5000未満\r\n"
              "\r\n");
    // An unnamed layer gets no layer line; once it has a name, that line comes first.
    f.ad.Layers[f.L].Name = "市";
    EXPECT_EQ(Get_Condition_Info(f.ad, f.L).rfind("レイヤ:市\r\n全オブジェクト数:50", 0), 0u);
}

TEST(SearchCondition, ModeEnable) {
    Values_Layer f({"1", "2"});
    Get_Item_Ref(f.ad, 0, f.L).Mode_Enable = "10001110";
    EXPECT_TRUE(Get_DataItem_OptionFlag(f.ad, Solo_Mode::Hatch, 0, f.L));
    EXPECT_FALSE(Get_DataItem_OptionFlag(f.ad, Solo_Mode::Symbol_Size, 0, f.L));
    // The string has eight characters, and a mode numbered 8 has to read as off.
    EXPECT_FALSE(Get_DataItem_OptionFlag(f.ad, Stored_Solo_Mode(8), 0, f.L));
}
