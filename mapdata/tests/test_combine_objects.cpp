// Combining objects and the object working copy: the combined outline
// checked against GEOS's unary_union of the sources (through shapely), the
// representative point and default attribute rules, combining at a date
// into a new or a kept object, the refusals with their texts, the dates of
// an object's changes, registering with line use counts, and damaged input
// (missing lines and objects, membership cycles).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "geometry_tool.h"
#include "map_fixtures.h"
#include "mapdata/area.h"
#include "mapdata/combine_objects.h"
#include "mapdata/dates.h"
#include "mapdata/edit_object.h"
#include "mapdata/map_file.h"
#include "mapdata/map_geometry.h"
#include "mapdata/polygon.h"
#include "mapdata/time_query.h"

namespace {

int32_t D(int32_t year, int32_t month, int32_t day) { return Make_Date(year, month, day); }

// A W x H grid of cells with uneven integer edges.  Every cell side is a
// line of its own; cell (i, j) is object j * W + i of the polygon group 0,
// named "c<i>_<j>", with the default attribute items 人口 (a number), 区分
// ("CAT") and 備考 ("STR").
struct Grid {
    int32_t W, H;
    std::vector<float> xs, ys;
    Map_Data map;

    Grid(int32_t w, int32_t h, uint32_t seed = 1) : W(w), H(h) {
        std::mt19937 rng(seed);
        for (int32_t i = 0; i <= W; ++i) xs.push_back(float(i * 10 + int(rng() % 5)));
        for (int32_t j = 0; j <= H; ++j) ys.push_back(float(j * 10 + int(rng() % 5)));
        map = Empty_Map();
        Add_LineKind(map, "境界", Test_Pattern(1), -1);
        Add_ObjectKind(map, "地区", Shape_Polygon, -1);
        map.ObjectKind_Data[0].Use_LineKind.assign(1, true);
        Add_DefAttr_Item(map, 0, "人口", "人");
        Add_DefAttr_Item(map, 0, "区分", "cat");
        Add_DefAttr_Item(map, 0, "備考", "STR");
        for (int32_t j = 0; j <= H; ++j)
            for (int32_t i = 0; i < W; ++i) geometry_test::Add_Line(map, {{xs[i], ys[j]}, {xs[i + 1], ys[j]}});
        for (int32_t j = 0; j < H; ++j)
            for (int32_t i = 0; i <= W; ++i) geometry_test::Add_Line(map, {{xs[i], ys[j]}, {xs[i], ys[j + 1]}});
        for (int32_t j = 0; j < H; ++j)
            for (int32_t i = 0; i < W; ++i) {
                const int32_t o = geometry_test::Add_Object(map, {Hz(i, j), Hz(i, j + 1), Vt(i, j), Vt(i + 1, j)});
                Map_Object& ob = map.Object_Data[o];
                ob.Names[0].Name1 = "c" + std::to_string(i) + "_" + std::to_string(j);
                ob.Center[0] = {(xs[i] + xs[i + 1]) / 2, (ys[j] + ys[j + 1]) / 2, -1, -1};
                ob.DefAttr_Data = "1\t\t";
            }
        Count_Uses();
    }
    int32_t Hz(int32_t i, int32_t j) const { return j * W + i; }
    int32_t Vt(int32_t i, int32_t j) const { return (H + 1) * W + j * (W + 1) + i; }
    int32_t Cell(int32_t i, int32_t j) const { return j * W + i; }
    std::string Wkt(int32_t c) const {
        const int32_t i = c % W, j = c / W;
        return "POLYGON (" + geometry_test::Wkt_Ring({{xs[i], ys[j]},
                                                     {xs[i + 1], ys[j]},
                                                     {xs[i + 1], ys[j + 1]},
                                                     {xs[i], ys[j + 1]},
                                                     {xs[i], ys[j]}}) + ")";
    }
    void Count_Uses() {
        for (Map_Line& l : map.Line_Data) l.Use_Num = 0;
        for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o)
            for (int32_t e = 0; e < map.Object_Data[o].Element_Num; ++e) ++map.Line_Data[map.Object_Data[o].Element[e].Number].Use_Num;
    }
};

// Every line's use count equals a recount of the normal objects' references.
void Expect_Use_Counts(const Map_Data& m) {
    std::vector<int32_t> uses(m.Current_Map_Info.Line_Num, 0);
    for (int32_t o = 0; o < m.Current_Map_Info.Object_Num; ++o) {
        const Map_Object& ob = m.Object_Data[o];
        if (m.ObjectKind_Data[ob.Kind].Type != ObjGroup_Normal) continue;
        for (int32_t e = 0; e < ob.Element_Num; ++e) {
            const int32_t l = ob.Element[e].Number;
            if (l >= 0 && l < m.Current_Map_Info.Line_Num) ++uses[l];
        }
    }
    for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l) EXPECT_EQ(m.Line_Data[l].Use_Num, uses[l]) << "line " << l;
}

// True when the point lies in the area the working copy's lines enclose at
// the date.
bool Inside_Edit_Object(const Map_Data& m, float x, float y, int32_t date) {
    std::vector<Object_Line_Item> items;
    const int32_t n = Get_Object_Lines_at_Time(m, -1, date, items, false);
    std::vector<int32_t> lines;
    for (int32_t i = 0; i < n; ++i) lines.push_back(items[i].Line);
    return Check_Point_in_Lines(m, x, y, n, lines);
}

// The rings of the working copy's loops at the date, as WKT polygons.
std::vector<std::string> Edit_Object_Rings(const Map_Data& m, int32_t date) {
    Loop_Table table;
    std::vector<Loop_Line> lines;
    const int32_t n = Get_Object_Loops(m, -1, date, table, lines);
    EXPECT_GT(n, 0);
    std::vector<std::string> rings;
    for (int32_t k = 0; k < n; ++k) {
        std::vector<Point_Data> pts;
        const int32_t c = Get_Loop_Points(m, k, 0, table, lines, pts, false);
        pts.resize(c);
        rings.push_back("POLYGON (" + geometry_test::Wkt_Ring(pts) + ")");
    }
    return rings;
}

Combine_Objects_Setting At_Date(int32_t date, int32_t keep_mode, int32_t kept) {
    Combine_Objects_Setting s;
    s.Date = date;
    s.Keep_Mode = keep_mode;
    s.Kept_Position = kept;
    return s;
}

TEST(CombineObjects, OutlineIsTheUnionOfTheSources) {
    // Seeded random choices of cells, adjacent or not, with holes; combined
    // into a new object without a date, into a new object at a date and into
    // a kept object at a date.  The working copy's loops, filled by the
    // even-odd rule, must cover exactly the union of the chosen cells.
    const int32_t date = D(2020, 4, 1);
    std::vector<std::string> input;
    int32_t cases = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        for (int32_t mode = 0; mode < 3; ++mode) {
            Grid g(6, 5, seed);
            g.map.Current_Map_Info.Time_Mode = mode != 0;
            std::mt19937 rng(seed * 7 + mode);
            std::vector<int32_t> list;
            for (int32_t c = 0; c < g.W * g.H; ++c)
                if (rng() % 3 == 0) list.push_back(c);
            if (list.size() < 2) continue;
            std::shuffle(list.begin(), list.end(), rng);
            Edit_Object_State state;
            std::string message;
            Combine_Objects_Setting s = At_Date(mode == 0 ? -1 : date, mode == 2 ? 1 : 0, 0);
            ASSERT_TRUE(Combine_Objects(g.map, state, int32_t(list.size()), list, s, message)) << message;
            // No line is used twice, so shared boundaries are gone.
            std::vector<Object_Line_Item> lines;
            const int32_t n = Get_Object_Lines_at_Time(g.map, -1, mode == 0 ? -1 : date, lines, false);
            std::vector<int32_t> numbers;
            for (int32_t i = 0; i < n; ++i) numbers.push_back(lines[i].Line);
            std::sort(numbers.begin(), numbers.end());
            EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
            for (int32_t c : list) input.push_back("S " + g.Wkt(c));
            for (const std::string& r : Edit_Object_Rings(g.map, mode == 0 ? -1 : date)) input.push_back("R " + r);
            input.push_back("--");
            ++cases;
            // The representative point of a new object lies inside it.
            if (mode == 0) {
                const CenterPoint_Time& p = g.map.Edit_Object.Center[0];
                EXPECT_TRUE(Inside_Edit_Object(g.map, p.X, p.Y, -1)) << seed;
            }
        }
    }
    const std::vector<std::string> out = geometry_test::Run_Shapely("union_check", input);
    ASSERT_EQ(int32_t(out.size()), cases);
    for (const std::string& line : out) {
        double u = 0, e = 0, d = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf %lf", &u, &e, &d), 3) << line;
        EXPECT_NEAR(e, u, 1e-9 * u) << line;
        EXPECT_LE(d, 1e-9 * u) << line;
    }
}

TEST(CombineObjects, TwoNeighboursLoseTheirSharedLine) {
    Grid g(2, 1);
    Map_Data& m = g.map;
    Edit_Object_State state;
    New_Object_DataSet(m, state);
    ASSERT_TRUE(Combine_Objects_DefAttr(m, 2, {0, 1}, -1));
    const Map_Object& e = m.Edit_Object;
    std::vector<int32_t> el;
    for (int32_t i = 0; i < e.Element_Num; ++i) {
        el.push_back(e.Element[i].Number);
        EXPECT_EQ(e.Element[i].Span_Num, 0);
    }
    // Every line but the shared side, ascending.
    EXPECT_EQ(el, (std::vector<int32_t>{g.Hz(0, 0), g.Hz(1, 0), g.Hz(0, 1), g.Hz(1, 1), g.Vt(0, 0), g.Vt(2, 0)}));
    EXPECT_EQ(e.Kind, 0);
    EXPECT_TRUE(Inside_Edit_Object(m, e.Center[0].X, e.Center[0].Y, -1));
    // The combined area equals the two cells'.
    EXPECT_FLOAT_EQ(Get_Object_Area_at_Time(m, -1, nullptr, nullptr, -1),
                    Get_Object_Area_at_Time(m, 0, nullptr, nullptr, -1) +
                        Get_Object_Area_at_Time(m, 1, nullptr, nullptr, -1));
}

TEST(CombineObjects, RepresentativePointIsTheMeanUnlessAllArePolygons) {
    Grid g(3, 1);
    Map_Data& m = g.map;
    m.Object_Data[0].Center[0] = {1, 2, -1, -1};
    m.Object_Data[1].Center[0] = {4, 8, D(1900, 1, 1), D(1910, 12, 31)};  // entry 0 whatever its period
    m.Object_Data[1].Center.push_back({100, 100, D(1911, 1, 1), -1});
    m.Object_Data[1].Center_Num = 2;
    m.Object_Data[2].Center[0] = {7, 5, -1, -1};
    m.Object_Data[1].Shape = Shape_Line;
    Edit_Object_State state;
    New_Object_DataSet(m, state);
    ASSERT_TRUE(Combine_Objects_DefAttr(m, 3, {0, 1, 2}, -1));
    EXPECT_EQ(m.Edit_Object.Center[0].X, 4);
    EXPECT_EQ(m.Edit_Object.Center[0].Y, 5);
}

TEST(CombineObjects, DefaultAttributeValues) {
    struct Case {
        std::vector<std::string> values;  // one text per object
        std::string expected;
    } cases[] = {
        {{"1.5\tA\tx", "2\tB\t", "\tA\tx"}, "3.5\tA/B\tx/"},
        {{"4", "", "x"}, "4\t\t"},               // missing values are empty and count 0
        {{"1e3\tA", "-2.5abc\tA", "0.5\t"}, "998\tA/\t"},  // the leading number of a text
        {{"0.1\t\t", "0.2\t\t", "\t\t"}, "0.3\t\t"},
        {{"1\tA\tx\textra", "1\tA\tx\tmore", "1\tA\tx"}, "3\tA\tx"},  // values beyond the items are ignored
    };
    for (const Case& c : cases) {
        Grid g(3, 1);
        for (int32_t i = 0; i < 3; ++i) g.map.Object_Data[i].DefAttr_Data = c.values[i];
        Edit_Object_State state;
        New_Object_DataSet(g.map, state);
        ASSERT_TRUE(Combine_Objects_DefAttr(g.map, 3, {0, 1, 2}, -1));
        EXPECT_EQ(g.map.Edit_Object.DefAttr_Data, c.expected) << c.values[0];
    }
}

TEST(CombineObjects, RefusalsNameTheObjects) {
    const int32_t date = D(2005, 4, 1);
    struct Case {
        const char* what;
        int32_t group_type;  // Edit_ObjGroupType
        int32_t date;
        std::function<void(Grid&)> setup;
        std::string message;
    } cases[] = {
        {"a timeless combination of an element with a use period", 0, -1,
         [](Grid& g) {
             g.map.Object_Data[1].Element[2].Span = {{-1, D(2000, 12, 31)}};
             g.map.Object_Data[1].Element[2].Span_Num = 1;
         },
         "以下のオブジェクトはラインに時間設定がなされています。\r\n結合時期を指定してください。\r\n\r\nc1_0\r\n"},
        {"a timeless combination of a line with two kinds", 0, -1,
         [](Grid& g) {
             Map_Line& l = g.map.Line_Data[g.Vt(0, 0)];
             l.Kind = {{0, -1, D(1999, 12, 31)}, {0, D(2000, 1, 1), -1}};
             l.Kind_Num = 2;
             g.map.Object_Data[0].Names[0].Name2 = "別名";
         },
         "以下のオブジェクトはラインに時間設定がなされています。\r\n結合時期を指定してください。\r\n\r\nc0_0/別名\r\n"},
        {"a timeless combination in aggregated editing", 1, -1,
         [](Grid& g) {
             g.map.Object_Data[0].Names[0].End = D(2010, 12, 31);
             g.map.Object_Data[1].Names.push_back({"新名", "", D(2011, 1, 1), -1});
             g.map.Object_Data[1].Name_Num = 2;
         },
         "以下のオブジェクトは時間設定がなされています。\r\n結合時期を指定してください。\r\n\r\nc0_0\r\n新名\r\n"},
        {"objects that do not exist the day before", 0, date,
         [](Grid& g) {
             g.map.Object_Data[0].Names[0].End = D(2005, 3, 30);  // ends before the day before
             g.map.Object_Data[2].Names[0].Start = D(2005, 4, 1);  // starts on the date
         },
         "以下のオブジェクトは結合時期に存在していません。\r\n\r\nc0_0\r\nc2_0\r\n"},
    };
    for (const Case& c : cases) {
        Grid g(3, 1);
        c.setup(g);
        Binary_Writer w;
        ASSERT_TRUE(Write_MapFile_Body(g.map, w));
        Edit_Object_State state;
        state.Edit_ObjGroupType = c.group_type;
        std::string message;
        EXPECT_FALSE(Combine_Objects(g.map, state, 3, {0, 1, 2}, At_Date(c.date, 0, 0), message)) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
        Binary_Writer after;
        ASSERT_TRUE(Write_MapFile_Body(g.map, after));
        EXPECT_EQ(after.Bytes(), w.Bytes()) << c.what;
    }
    // The day before the date is the last day the objects must exist on.
    Grid g(3, 1);
    g.map.Object_Data[0].Names[0].End = D(2005, 3, 31);
    Edit_Object_State state;
    std::string message;
    EXPECT_TRUE(Combine_Objects(g.map, state, 3, {0, 1, 2}, At_Date(date, 0, 0), message)) << message;
}

TEST(CombineObjects, WithoutADateTheObjectsCountAtEveryDate) {
    // Named for periods, but with lines of one kind and no use periods: a
    // combination without a date is allowed in normal editing and takes the
    // objects as they are at any date (none of them exists on "day 0").
    Grid g(2, 1);
    g.map.Current_Map_Info.Time_Mode = true;
    g.map.Object_Data[0].Names[0] = {"東", "", D(1950, 4, 1), -1};
    g.map.Object_Data[1].Names[0] = {"西", "", D(1960, 1, 1), D(1999, 3, 31)};
    Edit_Object_State state;
    Combine_Objects_Setting s = At_Date(-1, 0, -1);
    s.Use_Given_Names = true;
    s.Name1 = "東西";
    std::string message;
    ASSERT_TRUE(Combine_Objects(g.map, state, 2, {0, 1}, s, message)) << message;
    EXPECT_EQ(g.map.Edit_Object.Element_Num, 6);
    EXPECT_EQ(g.map.Edit_Object.Names[0].Name1, "東西");
    EXPECT_EQ(g.map.Edit_Object.Names[0].Start, -1);
    EXPECT_EQ(g.map.Object_Data[0].Names[0].End, -1);  // nothing ends without a date
}

TEST(CombineObjects, KeptObjectTakesTheOthersInFromTheDate) {
    Grid g(2, 1);
    Map_Data& m = g.map;
    m.Current_Map_Info.Time_Mode = true;
    const int32_t date = D(2010, 4, 1), p = Previous_Day(date);
    Edit_Object_State state;
    Combine_Objects_Setting s = At_Date(date, 1, 0);
    s.End_Names = true;
    s.Add_Successions = true;
    s.Use_Given_Names = true;
    s.Name1 = "合併後";
    std::string message;
    ASSERT_TRUE(Combine_Objects(m, state, 2, {0, 1}, s, message)) << message;
    EXPECT_EQ(state.Edit_Object_Number, 0);
    const Map_Object& e = m.Edit_Object;
    // The shared side ends the day before; the other object's outer sides
    // are added from the date on.
    ASSERT_EQ(e.Element_Num, 7);
    for (int32_t i = 0; i < 4; ++i) {
        const Object_Element& el = e.Element[i];
        if (el.Number == g.Vt(1, 0)) {
            ASSERT_EQ(el.Span_Num, 1);
            EXPECT_EQ(el.Span[0].Start, -1);
            EXPECT_EQ(el.Span[0].End, p);
        } else {
            EXPECT_EQ(el.Span_Num, 0);
        }
    }
    std::vector<int32_t> added;
    for (int32_t i = 4; i < 7; ++i) {
        added.push_back(e.Element[i].Number);
        ASSERT_EQ(e.Element[i].Span_Num, 1);
        EXPECT_EQ(e.Element[i].Span[0].Start, date);
        EXPECT_EQ(e.Element[i].Span[0].End, -1);
    }
    EXPECT_EQ(added, (std::vector<int32_t>{g.Hz(1, 0), g.Hz(1, 1), g.Vt(2, 0)}));
    // The kept object's names: the old one ends the day before, the given one starts on the date.
    ASSERT_EQ(e.Name_Num, 2);
    EXPECT_EQ(e.Names[0].End, p);
    EXPECT_EQ(e.Names[1].Name1, "合併後");
    EXPECT_EQ(e.Names[1].Start, date);
    EXPECT_EQ(e.Names[1].End, -1);
    // The other object ends and succeeds to the kept one; it was stored.
    const Map_Object& b = m.Object_Data[1];
    EXPECT_EQ(b.Names[0].End, p);
    ASSERT_EQ(b.Succession_Num, 1);
    EXPECT_EQ(b.Succession[0].Number, 0);
    EXPECT_EQ(b.Succession[0].Date, date);
    EXPECT_TRUE(b.Edit_Target);
    // The day before, the kept object is the one cell; from the date, both.
    float area_before = Get_Object_Area_at_Time(m, -1, nullptr, nullptr, p);
    float area_after = Get_Object_Area_at_Time(m, -1, nullptr, nullptr, date);
    EXPECT_FLOAT_EQ(area_before, Get_Object_Area_at_Time(m, 0, nullptr, nullptr, p));
    EXPECT_FLOAT_EQ(area_after, area_before + Get_Object_Area_at_Time(m, 1, nullptr, nullptr, p));
    // Storing the result keeps the line use counts right.
    ASSERT_TRUE(Regist_Object(m, state.Edit_Object_Number));
    Expect_Use_Counts(m);
    EXPECT_MAP_VALID(m);
}

TEST(CombineObjects, NewObjectAtADate) {
    Grid g(3, 1);
    Map_Data& m = g.map;
    m.Current_Map_Info.Time_Mode = true;
    m.Object_Data[1].Names[0] = {"中", "なか", -1, D(2000, 12, 31)};
    m.Object_Data[1].Names.push_back({"中央", "ちゅうおう", D(2001, 1, 1), -1});
    m.Object_Data[1].Name_Num = 2;
    m.Object_Data[1].Center[0] = {11, 12, -1, -1};
    m.Object_Data[0].DefAttr_Data = "10\tA\tx";
    m.Object_Data[1].DefAttr_Data = "20\tB\ty";
    m.Object_Data[2].DefAttr_Data = "5\tA\t";
    const int32_t date = D(2020, 1, 1), p = Previous_Day(date), count = m.Current_Map_Info.Object_Num;
    Edit_Object_State state;
    state.View_Center = {-5, -5};
    Combine_Objects_Setting s = At_Date(date, 0, 1);
    s.End_Names = true;
    s.Add_Successions = true;
    std::string message;
    ASSERT_TRUE(Combine_Objects(m, state, 3, {0, 1, 2}, s, message)) << message;
    EXPECT_EQ(state.Edit_Object_Number, count);
    const Map_Object& e = m.Edit_Object;
    EXPECT_EQ(e.Element_Num, 8);  // 3 + 3 top and bottom sides, 2 ends
    EXPECT_EQ(e.Names[0].Name1, "中央");  // the kept position's last names
    EXPECT_EQ(e.Names[0].Name2, "ちゅうおう");
    EXPECT_EQ(e.Names[0].Start, date);
    EXPECT_EQ(e.Names[0].End, -1);
    EXPECT_EQ(e.Center[0].X, 11);  // the kept position's point the day before
    EXPECT_EQ(e.Center[0].Y, 12);
    EXPECT_EQ(e.DefAttr_Data, "35\tA/B\tx/y/");
    for (int32_t o = 0; o < 3; ++o) {
        const Map_Object& ob = m.Object_Data[o];
        EXPECT_EQ(ob.Names[ob.Name_Num - 1].End, p);
        ASSERT_EQ(ob.Succession_Num, 1);
        EXPECT_EQ(ob.Succession[0].Number, count);
        EXPECT_EQ(ob.Succession[0].Date, date);
    }
    ASSERT_TRUE(Regist_Object(m, state.Edit_Object_Number));
    EXPECT_EQ(m.Current_Map_Info.Object_Num, count + 1);
    Expect_Use_Counts(m);
    EXPECT_MAP_VALID(m);
    // On the date only the new object exists there; the day before, the three cells.
    EXPECT_TRUE(Check_Object_Exist_at_Time(m, count, date));
    EXPECT_FALSE(Check_Object_Exist_at_Time(m, count, p));
    EXPECT_FALSE(Check_Object_Exist_at_Time(m, 1, date));
}

// A map of four normal cells in a row and aggregated objects over them.
struct Aggregated_Map {
    Grid g{4, 1};
    int32_t group = 0;
    Aggregated_Map() {
        Map_Data& m = g.map;
        group = Add_ObjectKind(m, "集成", Shape_Polygon, -1);
        Make_Aggregated(m, group);
    }
    int32_t Add(const std::string& name, const std::vector<int32_t>& members) {
        const int32_t o = Add_Test_Object(g.map, group, name, members);
        g.map.Object_Data[o].Center[0] = {1, 1, -1, -1};
        return o;
    }
};

TEST(CombineObjects, AggregatedObjectsKeepTheMembersOnlyOneHas) {
    Aggregated_Map a;
    const int32_t x = a.Add("甲", {0, 1}), y = a.Add("乙", {1, 2, 3});
    Edit_Object_State state;
    state.Edit_ObjGroupType = ObjGroup_Aggregated;
    New_Object_DataSet(a.g.map, state);
    EXPECT_EQ(a.g.map.Edit_Object.Kind, a.group);  // the first group of the edited type
    ASSERT_TRUE(Combine_Objects_DefAttr(a.g.map, 2, {x, y}, -1));
    const Map_Object& e = a.g.map.Edit_Object;
    ASSERT_EQ(e.Element_Num, 3);
    EXPECT_EQ(e.Element[0].Number, 0);
    EXPECT_EQ(e.Element[1].Number, 2);
    EXPECT_EQ(e.Element[2].Number, 3);
    // Its outline: the outline of cells 0, 2 and 3.
    float area = Get_Object_Area_at_Time(a.g.map, -1, nullptr, nullptr, -1);
    float cells = 0;
    for (int32_t c : {0, 2, 3}) cells += Get_Object_Area_at_Time(a.g.map, c, nullptr, nullptr, -1);
    EXPECT_FLOAT_EQ(area, cells);

    // Kept object in aggregated editing: it gains the members of the other
    // one from the date and closes nothing.
    const int32_t date = D(2010, 1, 1);
    Combine_Objects_Setting s = At_Date(date, 1, 0);
    std::string message;
    ASSERT_TRUE(Combine_Objects(a.g.map, state, 2, {x, y}, s, message)) << message;
    ASSERT_EQ(e.Element_Num, 4);
    EXPECT_EQ(e.Element[1].Span_Num, 0);
    EXPECT_EQ(e.Element[2].Number, 2);
    EXPECT_EQ(e.Element[2].Span[0].Start, date);
    EXPECT_EQ(e.Element[3].Number, 3);
}

TEST(CombineObjects, MembershipCyclesEnd) {
    Aggregated_Map a;
    Map_Data& m = a.g.map;
    const int32_t x = a.Add("甲", {0}), y = a.Add("乙", {x, 1});
    m.Object_Data[x].Element.push_back({y, 0, {}});
    m.Object_Data[x].Element_Num = 2;  // x contains y contains x
    m.Object_Data[0].Names[0].Start = D(1999, 1, 1);
    m.Object_Data[1].Names[0].End = D(2030, 12, 31);
    Edit_Object_State state;
    state.Edit_ObjGroupType = ObjGroup_Aggregated;
    std::vector<int32_t> dates;
    EXPECT_EQ(Get_AggrObject_relatedTime(m, state, x, dates), 2);
    EXPECT_EQ(dates, (std::vector<int32_t>{D(1999, 1, 1), D(2030, 12, 31)}));
    std::string message;
    EXPECT_FALSE(Combine_Objects(m, state, 2, {x, y}, At_Date(-1, 0, 0), message));
    EXPECT_EQ(message, "以下のオブジェクトは時間設定がなされています。\r\n結合時期を指定してください。\r\n\r\n甲\r\n乙\r\n");
    New_Object_DataSet(m, state);
    ASSERT_TRUE(Combine_Objects_DefAttr(m, 2, {x, y}, -1));
    EXPECT_EQ(m.Edit_Object.Element_Num, 4);  // 0, 1, x, y: each only once
}

TEST(CombineObjects, BadListsAreRefused) {
    struct Case {
        const char* what;
        int32_t count;
        std::vector<int32_t> list;
        Combine_Objects_Setting setting;
        std::function<void(Map_Data&)> damage;
        std::string message;  // its first line
    } cases[] = {
        {"no objects", 0, {0}, At_Date(-1, 0, 0), nullptr, "結合するオブジェクトが指定されていません。"},
        {"a count beyond the list", 5, {0, 1}, At_Date(-1, 0, 0), nullptr, "結合するオブジェクトが指定されていません。"},
        {"a negative count", -2147483647 - 1, {0, 1}, At_Date(-1, 0, 0), nullptr,
         "結合するオブジェクトが指定されていません。"},
        {"object -1", 2, {0, -1}, At_Date(-1, 0, 0), nullptr, "存在しないオブジェクトが指定されています。"},
        {"an object beyond the count", 2, {0, 2147483647}, At_Date(-1, 0, 0), nullptr,
         "存在しないオブジェクトが指定されています。"},
        {"an object twice", 3, {0, 1, 0}, At_Date(-1, 0, 0), nullptr, "同じオブジェクトが複数回指定されています。"},
        {"an object twice before a missing one", 4, {1, 0, 1, -1}, At_Date(-1, 0, 0), nullptr,
         "同じオブジェクトが複数回指定されています。"},
        {"a missing object before one twice", 4, {1, 0, 7, 1}, At_Date(-1, 0, 0), nullptr,
         "存在しないオブジェクトが指定されています。"},
        {"an element naming a missing line", 2, {0, 1}, At_Date(-1, 0, 0),
         [](Map_Data& m) { m.Object_Data[1].Element[3].Number = 500; },
         "以下のオブジェクトは存在しないラインまたはオブジェクトを参照しています。"},
        {"a member naming a missing line", 2, {4, 1}, At_Date(-1, 0, 0),
         [](Map_Data& m) { m.Object_Data[2].Element[0].Number = -7; },
         "以下のオブジェクトは存在しないラインまたはオブジェクトを参照しています。"},
        {"a member that does not exist", 2, {4, 5}, At_Date(-1, 0, 0),
         [](Map_Data& m) { m.Object_Data[5].Element[0].Number = 99; },
         "以下のオブジェクトは存在しないラインまたはオブジェクトを参照しています。"},
        {"more elements counted than held", 2, {0, 1}, At_Date(-1, 0, 0),
         [](Map_Data& m) { m.Object_Data[1].Element_Num = 2147483647; },
         "以下のオブジェクトは記録の数が正しくありません。"},
        {"more use periods counted than held", 2, {4, 1}, At_Date(-1, 0, 0),
         [](Map_Data& m) { m.Object_Data[3].Element[1].Span_Num = 2147483647; },
         "以下のオブジェクトは記録の数が正しくありません。"},
        {"a line counting more vertices than it holds", 2, {0, 1}, At_Date(-1, 0, 0),
         [](Map_Data& m) { m.Line_Data[m.Object_Data[0].Element[0].Number].Point_Num = -5; },
         "以下のオブジェクトは記録の数が正しくありません。"},
        {"more names counted than held", 2, {0, 1}, At_Date(-1, 0, 0),
         [](Map_Data& m) { m.Object_Data[0].Name_Num = 9; }, "以下のオブジェクトは記録の数が正しくありません。"},
        {"keeping without a kept object", 2, {0, 1}, At_Date(D(2010, 1, 1), 1, -1), nullptr,
         "編入先オブジェクトを指定してください。"},
        {"keeping position beyond the list", 2, {0, 1}, At_Date(D(2010, 1, 1), 1, 2), nullptr,
         "編入先オブジェクトを指定してください。"},
        {"a new object without a point or names", 2, {0, 1}, At_Date(D(2010, 1, 1), 0, -1), nullptr,
         "新設オブジェクトの代表点を設定してください"},
    };
    for (const Case& c : cases) {
        Aggregated_Map a;
        a.Add("甲", {2, 3});
        a.Add("乙", {0});
        if (c.damage) c.damage(a.g.map);
        Map_Data& m = a.g.map;
        m.Edit_Object.DefAttr_Data = "作業中";
        Binary_Writer before;
        Write_MapFile_Body(m, before);
        Edit_Object_State state;
        std::string message;
        EXPECT_FALSE(Combine_Objects(m, state, c.count, c.list, c.setting, message)) << c.what;
        EXPECT_EQ(message.substr(0, message.find("\r\n")), c.message) << c.what;
        // The checks of the list itself hold for the timeless fill as well.
        const bool kept_missing = c.message.rfind("編入先", 0) == 0 || c.message.rfind("新設", 0) == 0;
        if (!kept_missing) {
            std::string why;
            EXPECT_FALSE(Combine_Objects_DefAttr(m, c.count, c.list, -1, &why)) << c.what;
            EXPECT_EQ(why.substr(0, why.find("\r\n")), c.message) << c.what;
        }
        Binary_Writer after;
        Write_MapFile_Body(m, after);
        EXPECT_EQ(after.Bytes(), before.Bytes()) << c.what;
        EXPECT_EQ(m.Edit_Object.DefAttr_Data, "作業中") << c.what;
    }
}

TEST(EditObject, RelatedDates) {
    // Member uses ending on d and starting on d + 1 give one date; a date at
    // which the object has no name gives none; nested members count.
    Aggregated_Map a;
    Map_Data& m = a.g.map;
    const int32_t inner = a.Add("内", {2});
    m.Object_Data[2].Names[0].Start = D(2003, 1, 1);
    const int32_t x = a.Add("外", {0, 1, inner});
    Map_Object& o = m.Object_Data[x];
    o.Names[0] = {"外", "", D(2000, 1, 1), D(2010, 12, 31)};
    o.Element[0].Span = {{-1, D(2005, 6, 30)}};
    o.Element[0].Span_Num = 1;
    o.Element[1].Span = {{D(2005, 7, 1), D(2015, 1, 1)}};  // the end lies after the object's last day
    o.Element[1].Span_Num = 1;
    Edit_Object_State state;
    std::vector<int32_t> dates;
    EXPECT_EQ(Get_AggrObject_relatedTime(m, state, x, dates), 4);
    EXPECT_EQ(dates, (std::vector<int32_t>{D(2000, 1, 1), D(2003, 1, 1), D(2005, 6, 30), D(2010, 12, 31)}));
    EXPECT_TRUE(Check_Object_Has_Time(m, state, x));
    // The working copy finds the successions that name its stored number.
    m.Edit_Object = m.Object_Data[inner];
    m.Edit_Object.Names[0].Start = -1;
    m.Object_Data[0].Succession = {{inner, D(2008, 4, 1)}};
    m.Object_Data[0].Succession_Num = 1;
    state.Edit_Object_Number = inner;
    EXPECT_EQ(Get_AggrObject_relatedTime(m, state, -1, dates), 2);
    EXPECT_EQ(dates, (std::vector<int32_t>{D(2003, 1, 1), D(2008, 4, 1)}));
    // An object without any dated setting has none.
    EXPECT_FALSE(Check_Object_Has_Time(m, state, 3));
}

TEST(EditObject, NewObjectAndRegistering) {
    Aggregated_Map a;
    Map_Data& m = a.g.map;
    Edit_Object_State state;
    state.Last_ObjGroup = a.group;  // of the other type than the normal objects edited
    state.View_Center = {12.5f, -3};
    New_Object_DataSet(m, state);
    const int32_t count = m.Current_Map_Info.Object_Num;
    EXPECT_EQ(state.Edit_Object_Number, count);
    EXPECT_EQ(state.Last_ObjGroup, 0);
    const Map_Object& e = m.Edit_Object;
    EXPECT_EQ(e.Kind, 0);
    EXPECT_EQ(e.Shape, Shape_Point);
    EXPECT_EQ(e.DefAttr_Data, "\t\t");  // three empty values
    EXPECT_EQ(e.Center_Num, 1);
    EXPECT_EQ(e.Center[0].X, 12.5f);
    EXPECT_EQ(e.Center[0].Y, -3);
    EXPECT_EQ(e.Name_Num, 1);
    EXPECT_EQ(e.Element_Num, 0);

    // Appending, then replacing: the use counts move with the references.
    m.Edit_Object.Element = {{0, 0, {}}, {1, 0, {}}, {1, 0, {}}};
    m.Edit_Object.Element_Num = 3;
    ASSERT_TRUE(Regist_Object(m, count));
    EXPECT_EQ(m.Current_Map_Info.Object_Num, count + 1);
    EXPECT_TRUE(m.Object_Data[count].Edit_Target);
    EXPECT_EQ(m.Line_Data[1].Use_Num, 1 + 2);  // its cell, and twice here
    Expect_Use_Counts(m);
    m.Edit_Object.Element_Num = 1;
    ASSERT_TRUE(Regist_Object(m, count));
    Expect_Use_Counts(m);
    // Numbers outside 0 .. count are refused.
    for (int32_t bad : {-1, count + 2, 2147483647}) EXPECT_FALSE(Regist_Object(m, bad));
    EXPECT_EQ(m.Current_Map_Info.Object_Num, count + 1);
    // A working copy naming a line or a group that does not exist is refused.
    const std::string before = m.Object_Data[count].DefAttr_Data;
    m.Edit_Object.DefAttr_Data = "変更";
    for (int32_t bad : {100000, -1}) {
        m.Edit_Object.Element[0].Number = bad;
        EXPECT_FALSE(Regist_Object(m, count));
    }
    m.Edit_Object.Element[0].Number = 0;
    m.Edit_Object.Kind = 7;
    EXPECT_FALSE(Regist_Object(m, count));
    EXPECT_EQ(m.Object_Data[count].DefAttr_Data, before);
    Expect_Use_Counts(m);
}

}  // namespace
