// The object search: the three passes, the filters, the result code, the
// view of a found object and the number boxes.
#include <gtest/gtest.h>

#include "common/object_name.h"
#include "editor/object_search.h"
#include "mapdata/map_data.h"
#include "mapdata/tests/map_fixtures.h"
#include "nwGrid/grid_search.h"

namespace {

// Objects of group 0 (normal, polygons unless given), group 1 (normal) and
// group 2 (aggregated).
struct Named_Map {
    Map_Data map = Empty_Map();
    Named_Map() {
        Add_ObjectKind(map, "市", Shape_Polygon, -1);
        Add_ObjectKind(map, "駅", Shape_Point, -1);
        Add_ObjectKind(map, "郡", Shape_Polygon, -1);
        // Runs last because 2 is the index the third Add_ObjectKind call gives.
        Make_Aggregated(map, 2);
    }
    // Returns the object's index, the number the expected rows carry after "#".
    int32_t Add(const std::string& n1, const std::string& n2 = "", int32_t group = 0, int16_t shape = Shape_Polygon,
                int32_t start = -1, int32_t end = -1) {
        const int32_t o = Add_Test_Object(map, group, n1, {}, start, end, shape);
        map.Object_Data[size_t(o)].Names[0].Name2 = n2;
        return o;
    }
    void Add_Name(int32_t o, const std::string& n1, int32_t start, int32_t end) {
        Map_Object& ob = map.Object_Data[size_t(o)];
        ob.Names.push_back({n1, "", start, end});
        // Name_Num repeats the length of Names and has to change with it.
        ob.Name_Num = int32_t(ob.Names.size());
    }
    // Opens the three group flags and leaves the other fields at their defaults. Those still hide
    // aggregated groups, so object 3 in Filters appears only once Group_Type is 1.
    Object_Search_Filter All() const {
        Object_Search_Filter f;
        f.Groups.assign(3, true);
        return f;
    }
};

// Folds a row into one string such as "川口#0", so that a single vector comparison checks text,
// object and order together.
std::vector<std::string> Texts(const std::vector<Object_Search_Row>& rows) {
    std::vector<std::string> t;
    for (const auto& r : rows) t.push_back(r.Text + "#" + std::to_string(r.Object));
    return t;
}

}  // namespace

// The wildcard matcher the search shares with the grid's find.
TEST(ObjectSearch, WildcardCases) {
    // * takes any run of characters, even none, and ? one character rather than one byte, so 東?都
    // fits 東京都 while 東? leaves 都 over. # takes the digit 3 but not 三, and a [ that is never closed
    // stands for itself.
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"東京都", "東京*", true},     {"東京都", "*京*", true},     {"東京都", "東?都", true},
        {"東京都", "東?", false},      {"第3区", "第#区", true},      {"第三区", "第#区", false},
        {"b町", "[a-c]町", true},      {"d町", "[a-c]町", false},     {"d町", "[!a-c]町", true},
        {"5丁目", "[!0-9]丁目", false}, {"[町", "[町", true},          {"a", "A", false},
        {"ＡＢ", "AB", false},          {"", "*", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Like_Match(c.text, c.pattern), c.match) << c.text << " ~ " << c.pattern;
}

TEST(ObjectSearch, ThreePasses) {
    Named_Map m;
    m.Add("中央区");         // 0 prefix of 中央
    m.Add("新中央");         // 1 contained
    m.Add("中央");           // 2 exact
    m.Add("北区", "中央");   // 3 exact by name 2
    m.Add("南区");           // 4 no hit
    m.Add("中央", "", 1, Shape_Point);  // 5 other group, a point
    const Name_Match_Rules rules;
    // No name equals "?区" literally. The prefix pass takes 北区 and 南区, and 中央区 follows in the
    // contained pass through its 央区. An object listed by an earlier pass is not listed again by a
    // later one.
    struct Case {
        const char* what;
        const char* name;
        std::vector<std::string> rows;
    } cases[] = {
        {"exact before prefix before contained", "中央",
         {"中央#2", "北区/中央#3", "中央#5", "中央区#0", "新中央#1"}},
        {"empty lists everything in object order", "",
         {"中央区#0", "新中央#1", "中央#2", "北区/中央#3", "南区#4", "中央#5"}},
        {"wildcards act in passes 2 and 3", "?区", {"北区/中央#3", "南区#4", "中央区#0"}},
        {"a literal asterisk in pass 1 only matches wildcards later", "*区", {"中央区#0", "北区/中央#3", "南区#4"}},
        {"unclosed bracket does not fail", "[中", {}},
        {"control characters are removed first", "中\r\n央\b", {"中央#2", "北区/中央#3", "中央#5", "中央区#0", "新中央#1"}},
    };
    for (const Case& c : cases) {
        // Cleaning is a separate step that the caller does first; it turns "中\r\n央\b" into 中央.
        const auto rows = Search_Object_Names(m.map, rules, Clean_Search_Name(c.name), m.All());
        EXPECT_EQ(Texts(rows), c.rows) << c.what;
    }
}

TEST(ObjectSearch, Filters) {
    Named_Map m;
    m.Add("A");                             // 0
    m.Add("A", "", 1, Shape_Point);         // 1
    m.Add("A", "", 0, Shape_Line);          // 2
    m.Add("A", "", 2, Shape_Polygon);       // 3 aggregated
    m.Add("A", "", 0, Shape_Polygon, 20000101, 20041231);  // 4
    const Name_Match_Rules rules;
    Object_Search_Filter f = m.All();
    // Object 1 drops out through its group. Object 2 is in group 0, so it is Shapes[1] that
    // removes the line.
    f.Groups[1] = false;
    f.Shapes[1] = false;
    EXPECT_EQ(Texts(Search_Object_Names(m.map, rules, "A", f)), (std::vector<std::string>{"A#0", "A#4"}));
    f.Group_Type = 1;
    EXPECT_EQ(Texts(Search_Object_Names(m.map, rules, "A", f)), (std::vector<std::string>{"A#3"}));
    f = m.All();
    // Object 4 ended on 20041231 and is gone by this date, while names with -1 at both ends have
    // no limit.
    f.Date = 20100101;
    EXPECT_EQ(Texts(Search_Object_Names(m.map, rules, "A", f)), (std::vector<std::string>{"A#0", "A#1", "A#2"}));
}

TEST(ObjectSearch, TwoMatchingEntriesGiveTwoRowsAndOneNumber) {
    Named_Map m;
    const int32_t o = m.Add("川口", "", 0, Shape_Polygon, 19500101, 19991231);
    m.Add_Name(o, "川口市", 20000101, -1);
    const Name_Match_Rules rules;
    const auto rows = Search_Object_Names(m.map, rules, "川口", m.All());
    // The exact pass lists the object with its one matching entry; the
    // other entry, a prefix hit, is not looked at again.
    EXPECT_EQ(Texts(rows), (std::vector<std::string>{"川口#0"}));
    const auto prefix = Search_Object_Names(m.map, rules, "川", m.All());
    EXPECT_EQ(Texts(prefix), (std::vector<std::string>{"川口#0", "川口市#0"}));
    // Both rows are selected and both belong to object 0, so its number is given once.
    EXPECT_EQ(Selected_Objects_Code(prefix, {true, true}, true), "0");
}

TEST(ObjectSearch, SelectedCode) {
    const std::vector<Object_Search_Row> rows{{"a", 7}, {"b", 3}, {"c", 7}, {"d", 12}};
    // Objects 7, 3, 7 and 12 come out ascending, each once, with tabs between. With the last
    // argument false a single number is returned although two rows are selected, and no selection
    // gives no value, not an empty string.
    EXPECT_EQ(Selected_Objects_Code(rows, {true, true, true, true}, true), "3\t7\t12");
    EXPECT_EQ(Selected_Objects_Code(rows, {false, true, false, true}, false), "3");
    EXPECT_EQ(Selected_Objects_Code(rows, {false, false, false, false}, true), std::nullopt);
}

TEST(ObjectSearch, FoundObjectView) {
    // A point is centred in a view of unchanged size: 10 - 50 = -40 to 10 + 50 = 60. Other shapes
    // get a margin of their own size on each side, so the polygon, 30 wide from 10 to 40, is shown
    // from -20 to 70. A side of length 0 borrows the other side's length.
    const Rect_Data view{0, 0, 100, 50};
    struct Case {
        int16_t shape;
        Rect_Data object;
        std::optional<Rect_Data> expected;
    } cases[] = {
        {Shape_Point, {10, 10, 10, 10}, Rect_Data{-40, -15, 60, 35}},
        {Shape_Polygon, {10, 20, 40, 30}, Rect_Data{-20, 10, 70, 40}},
        {Shape_Line, {10, 20, 10, 20}, Rect_Data{-90, -30, 110, 70}},  // no size: the view's
        {Shape_Line, {10, 20, 10, 30}, Rect_Data{0, 10, 20, 40}},      // no width: the height
        {Shape_Line, {10, 20, 30, 20}, Rect_Data{-10, 0, 50, 40}},     // no height: the width
        {5, {10, 20, 30, 20}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto r = Found_Object_View(view, c.shape, c.object);
        ASSERT_EQ(r.has_value(), c.expected.has_value());
        if (!r) continue;
        EXPECT_EQ(r->X1, c.expected->X1);
        EXPECT_EQ(r->Y1, c.expected->Y1);
        EXPECT_EQ(r->X2, c.expected->X2);
        EXPECT_EQ(r->Y2, c.expected->Y2);
    }
}

TEST(ObjectSearch, NumberBox) {
    // Leading blanks and trailing text are ignored, and text without a number reads as 0, unlike
    // an empty box. Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4. A value too large for
    // int32_t gives -1.
    struct Case {
        const char* text;
        std::optional<int32_t> n;
    } cases[] = {{"", std::nullopt}, {"12", 12}, {"  7abc", 7}, {"abc", 0},  {"2.5", 2},
                 {"3.5", 4},         {"-0.5", 0}, {"1e3", 1000}, {"9e99", -1}};
    for (const Case& c : cases) EXPECT_EQ(Read_Search_Number(c.text), c.n) << c.text;
}
