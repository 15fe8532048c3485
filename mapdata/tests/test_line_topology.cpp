// Line ends, use counts and the objects using a line: small maps whose
// answers are known, brute-force recounts on random maps, and input that
// names nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "map_fixtures.h"
#include "mapdata/line_topology.h"

namespace {

// Group 0 normal (polygons), group 1 aggregated.
Map_Data Two_Group_Map() {
    // Group 1 is made aggregated, so the elements of its objects are object numbers, while the
    // elements of group 0's objects are line numbers. The use counts below depend on that
    // difference.
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "面", Shape_Polygon, -1);
    Add_ObjectKind(m, "集成", Shape_Polygon, -1);
    Add_LineKind(m, "境界", Line_Pattern{}, -1);
    Make_Aggregated(m, 1);
    return m;
}

}  // namespace

TEST(LineEnds, EndStatesAndConnectCounts) {
    Map_Data m = Two_Group_Map();
    const int32_t closed = Add_Test_Line(m, {{0, 0}, {4, 0}, {4, 4}, {0, 0}});      // 0: closed, touched at (0,0)
    const int32_t toClosed = Add_Test_Line(m, {{0, 0}, {-3, 0}});                    // 1: first end on the ring
    const int32_t a = Add_Test_Line(m, {{10, 0}, {11, 0}, {12, 0}});                // 2 and 3 share both ends
    const int32_t b = Add_Test_Line(m, {{10, 0}, {11, 5}, {12, 0}});
    const int32_t interior = Add_Test_Line(m, {{11, 0}, {11, -3}});                  // 4: on 2's interior vertex
    const float next = std::nextafter(12.0f, 13.0f);
    const int32_t lastBit = Add_Test_Line(m, {{next, 0}, {13, 0}});                  // 5: one ulp off 2's end
    const int32_t empty = Add_Test_Line(m, {});
    m.Line_Data[size_t(empty)].End_Connect = 7;  // a line without vertices keeps its value

    struct Case {
        int32_t line;
        int32_t state, connect, type;
    };
    for (const Case& c : {Case{closed, 4, 3, 3}, Case{toClosed, 1, 1, 1}, Case{a, 3, 2, 2}, Case{b, 3, 2, 2},
                          Case{interior, 0, 0, 0}, Case{lastBit, 0, 0, 0}}) {
        EXPECT_EQ(Check_Line_Closed(m, c.line, 0), c.state) << c.line;
        EXPECT_EQ(Get_Line_Connect_Type(m, c.line, 0), c.type) << c.line;
    }
    Progress_Recorder progress;
    // The result goes into End_Connect of each line that has vertices. The recorder compares the
    // whole call list, so an extra progress step inside the function would fail here.
    Check_Line_Connection(m, &progress);
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"start ライン結合チェック 1", "hide"}));
    for (const Case& c : {Case{closed, 4, 3, 3}, Case{toClosed, 1, 1, 1}, Case{a, 3, 2, 2}, Case{b, 3, 2, 2},
                          Case{interior, 0, 0, 0}, Case{lastBit, 0, 0, 0}})
        EXPECT_EQ(m.Line_Data[size_t(c.line)].End_Connect, c.connect) << c.line;
    EXPECT_EQ(m.Line_Data[size_t(empty)].End_Connect, 7);
    EXPECT_EQ(Check_Line_Closed(m, empty, 0), 0);

    // The working copy: line 2 being edited is skipped in the scan.
    m.Edit_Line = m.Line_Data[size_t(a)];
    EXPECT_EQ(Check_Line_Closed(m, a, -1), 3);
    m.Edit_Line.Points = {{20, 20}, {21, 21}};
    m.Edit_Line.Point_Num = 2;
    EXPECT_EQ(Check_Line_Closed(m, a, -1), 0);
    m.Edit_Line.Point_Num = 0;
    EXPECT_EQ(Check_Line_Closed(m, a, -1), 0);

    std::vector<int32_t> touching;
    ASSERT_EQ(Get_Lines_Touching_Ends(m, a, 0, touching), 1);
    EXPECT_EQ(touching[0], b);
    ASSERT_EQ(Get_Lines_Touching_Ends(m, closed, 0, touching), 1);
    EXPECT_EQ(touching[0], toClosed);
    EXPECT_EQ(Get_Lines_Touching_Ends(m, empty, 0, touching), 0);
}

// Check_Line_Connection goes through the point index; on random maps it must
// agree with the pairwise definition Check_Line_Closed spells out.
TEST(LineEnds, IndexedConnectionsEqualThePairwiseScan) {
    std::mt19937 rng(130);
    for (int round = 0; round < 5; ++round) {
        Map_Data m = Two_Group_Map();
        // Coordinates 0 to 6 give just 49 possible points for 300 lines, so shared ends and closed
        // lines turn up often. Lengths 0 to 4 also bring in lines with no vertex or a single one.
        std::uniform_int_distribution<int> c(0, 6), len(0, 4);
        for (int i = 0; i < 300; ++i) {
            std::vector<Point_Data> pts;
            const int n = len(rng);
            for (int k = 0; k < n; ++k) pts.push_back({float(c(rng)), float(c(rng))});
            Add_Test_Line(m, pts);
        }
        Check_Line_Connection(m, nullptr);
        for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) {
            // The connection check leaves End_Connect of a line without vertices as it was, so
            // there is no computed value to compare.
            if (m.Line_Data[size_t(i)].Point_Num == 0) continue;
            EXPECT_EQ(m.Line_Data[size_t(i)].End_Connect, Get_Line_Connect_Type(m, i, 0)) << i;
        }
    }
}

TEST(LineUse, CountsAndUsersFollowTheNormalGroups) {
    Map_Data m = Two_Group_Map();
    for (int i = 0; i < 3; ++i) Add_Test_Line(m, {{float(i), 0}, {float(i), 1}});
    const int32_t twice = Add_Test_Object(m, 0, "二重", {0, 1, 0});
    const int32_t other = Add_Test_Object(m, 0, "別", {2, 0});
    Add_Test_Object(m, 1, "集成", {0, 1});  // members are objects: adds nothing
    Add_Test_Object(m, 0, "壊れ", {5, -1});   // names lines that do not exist
    Count_Line_Use(m);
    EXPECT_EQ(m.Line_Data[0].Use_Num, 3);
    EXPECT_EQ(m.Line_Data[1].Use_Num, 1);
    EXPECT_EQ(m.Line_Data[2].Use_Num, 1);
    std::vector<int32_t> users;
    ASSERT_EQ(Get_Objects_Using_Line(m, 0, users), 2);
    EXPECT_EQ(users[0], twice);
    EXPECT_EQ(users[1], other);
    ASSERT_EQ(Search_Line_Objects(m, 1, users), 1);
    EXPECT_EQ(users[0], twice);
    EXPECT_EQ(Get_Objects_Using_Line(m, 9, users), 0);

    // The index the restructuring operations share gives the same users and
    // each user's first element for the line.
    const Line_Use_Index index = Make_Line_Use_Index(m);
    for (int32_t l = 0; l < 3; ++l) {
        const int32_t n = Get_Objects_Using_Line(m, l, users);
        ASSERT_EQ(index.Count(l), n);
        for (int32_t k = 0; k < n; ++k) {
            EXPECT_EQ(index.Begin(l)[k].Object, users[size_t(k)]);
            EXPECT_EQ(m.Object_Data[size_t(users[size_t(k)])].Element[size_t(index.Begin(l)[k].Element)].Number, l);
        }
    }
}

TEST(LineUse, ElementPeriods) {
    Map_Data m = Two_Group_Map();
    for (int i = 0; i < 3; ++i) Add_Test_Line(m, {{float(i), 0}, {float(i), 1}});
    Add_Test_Object(m, 0, "A", {0, 1});
    Add_Test_Object(m, 0, "B", {0, 1});
    // The span array and Span_Num are separate fields and have to be set together.
    auto set_spans = [&](int32_t o, int32_t e, std::vector<Time_Span> spans) {
        Object_Element& el = m.Object_Data[size_t(o)].Element[size_t(e)];
        el.Span = spans;
        el.Span_Num = int32_t(spans.size());
    };
    struct Case {
        std::vector<Time_Span> a, b;
        bool same;
    };
    // p and q differ by one in their end alone, which is enough to make two elements unequal.
    const Time_Span p{19900001, 20000001}, q{19900001, 20000002}, r{20100001, -1};
    for (const Case& c : {Case{{}, {}, true}, Case{{p}, {p}, true}, Case{{p}, {q}, false}, Case{{p}, {}, false},
                          Case{{p, r}, {r, p}, true}, Case{{p, r}, {p, q}, false}}) {
        set_spans(0, 0, c.a);
        set_spans(1, 1, c.b);
        EXPECT_EQ(Check_Same_Element_Time(m, 0, 0, 1, 1), c.same);
    }
    EXPECT_FALSE(Check_Same_Element_Time(m, 2, 0, 1, 1));  // object 0 does not use line 2
    EXPECT_FALSE(Check_Same_Element_Time(m, 0, 0, 1, 7));  // no object 7
}

TEST(ObjectElements, ResizeAndMergeRepeats) {
    Map_Data m = Two_Group_Map();
    for (int i = 0; i < 2; ++i) Add_Test_Line(m, {{float(i), 0}, {float(i), 1}});
    const int32_t o = Add_Test_Object(m, 0, "A", {0, 1, 0});
    // These references point into the element array and must not be used after the merge, which
    // rebuilds that array's contents.
    Object_Element& first = m.Object_Data[size_t(o)].Element[0];
    first.Span = {{1, 2}};
    first.Span_Num = 1;
    Object_Element& third = m.Object_Data[size_t(o)].Element[2];
    third.Span = {{3, 4}};
    third.Span_Num = 1;
    // False means that repeats were found and merged, true that there was nothing to do. Elements
    // 0, 1, 0 become 0, 1, and the periods of the third are appended to the first: {1, 2}, {3, 4}.
    EXPECT_FALSE(Merge_Same_LineRefs(m, o));
    const Map_Object& merged = m.Object_Data[size_t(o)];
    ASSERT_EQ(merged.Element_Num, 2);
    EXPECT_EQ(merged.Element[0].Number, 0);
    ASSERT_EQ(merged.Element[0].Span_Num, 2);
    EXPECT_EQ(merged.Element[0].Span[1].Start, 3);
    EXPECT_EQ(merged.Element[1].Number, 1);
    EXPECT_TRUE(Merge_Same_LineRefs(m, o));
    // An element without periods receives exactly those merged into it.
    m.Edit_Object = m.Object_Data[size_t(o)];
    m.Edit_Object.Element[0].Span_Num = 0;
    m.Edit_Object.Element[0].Span.clear();
    m.Edit_Object.Element.push_back(Object_Element{0, 1, {{5, 6}}});
    m.Edit_Object.Element_Num = 3;
    EXPECT_FALSE(Merge_Same_LineRefs(m, -1));
    ASSERT_EQ(m.Edit_Object.Element_Num, 2);
    EXPECT_EQ(m.Edit_Object.Element[0].Span_Num, 1);
    EXPECT_EQ(m.Edit_Object.Element[0].Span[0].Start, 5);

    // The third argument is added and the fourth taken away: 2 + 4 - 2 = 4 elements. New elements
    // start without periods.
    ASSERT_TRUE(Resize_Object_LineRefs(m, o, 4, 2));
    EXPECT_EQ(m.Object_Data[size_t(o)].Element_Num, 4);
    EXPECT_EQ(m.Object_Data[size_t(o)].Element[3].Span_Num, 0);
    ASSERT_TRUE(Resize_Object_LineRefs(m, o, 0, 4));
    EXPECT_EQ(m.Object_Data[size_t(o)].Element_Num, 0);
    EXPECT_TRUE(m.Object_Data[size_t(o)].Element.empty());
    // Counts that leave the 32-bit range or go below 0 change nothing.
    EXPECT_FALSE(Resize_Object_LineRefs(m, o, INT32_MAX, -INT32_MAX));
    // The object has 0 elements here, so this would give -1. The call before it would give
    // 2147483647 + 2147483647 = 4294967294, beyond int32_t.
    EXPECT_FALSE(Resize_Object_LineRefs(m, o, 0, 1));
    EXPECT_FALSE(Resize_Object_LineRefs(m, 99, 1, 0));
    EXPECT_EQ(m.Object_Data[size_t(o)].Element_Num, 0);
    EXPECT_MAP_VALID(m);
}

TEST(ObjGroups, CompatibilityMessages) {
    Map_Data m = Empty_Map();
    for (const char* name : {"A", "C", "D", "E", "F"}) Add_ObjectKind(m, name, Shape_Polygon, -1);
    Add_ObjectKind(m, "B", Shape_Line, -1);  // 5: another shape and no items
    for (int32_t g : {0, 1, 2}) Add_DefAttr_Item(m, g, "人口", "人");
    Add_DefAttr_Item(m, 3, "人口", "千人");
    // Group 1 now differs from group 2 in type alone, since shape and items are equal. That lets
    // the pair {1, 2} fail or pass purely on type_test.
    m.ObjectKind_Data[1].Type = ObjGroup_Aggregated;
    // One flag per group, six in all; a larger group number would index past the vector.
    auto pick = [](std::initializer_list<int> groups) {
        std::vector<bool> chosen(6, false);
        for (int g : groups) chosen[size_t(g)] = true;
        return chosen;
    };
    struct Case {
        std::vector<bool> chosen;
        bool type_test;
        bool ok;
        std::string message;
    };
    // A compatible selection must leave the message alone, which this preset text reveals.
    const std::string untouched = "前のまま";
    for (const Case& c : {
             // Groups 0 and 5 differ in shape and also in item count, 1 against 0. The shape
             // message is expected, so shape has to be tested first.
             Case{pick({0}), true, true, untouched},
             Case{pick({0, 5}), true, false, "異なる形状のオブジェクトグループが選択されています。"},
             Case{pick({1, 2}), true, false, "異なるオブジェクトのタイプのオブジェクトグループが選択されています。"},
             Case{pick({1, 2}), false, true, untouched},
             Case{pick({0, 4}), false, false, "初期属性数が異なるオブジェクトグループが選択されています。"},
             Case{pick({0, 2, 3}), false, false,
                  "初期属性のタイトルまたは単位が異なるオブジェクトグループが選択されています。"},
             Case{pick({0, 2}), true, true, untouched},
         }) {
        std::string message = untouched;
        EXPECT_EQ(Check_ObjGroup_Compatible(m, c.chosen, message, c.type_test), c.ok);
        EXPECT_EQ(message, c.message);
    }
}

TEST(ObjectPoints, LinePointAndDistances) {
    Map_Data m = Two_Group_Map();
    m.Current_Map_Info.Coordinate.System = System_Plane;
    m.Current_Map_Info.Scale_Value = 0;  // no scale: map units
    Add_Test_Line(m, {{0, 0}, {10, 0}});
    Add_Test_Line(m, {{3, 3}});
    const int32_t line = Add_Test_Object(m, 0, "線", {0}, -1, -1, Shape_Line);
    const int32_t single = Add_Test_Object(m, 0, "点線", {1}, -1, -1, Shape_Line);
    const int32_t none = Add_Test_Object(m, 0, "空", {}, -1, -1, Shape_Point);
    m.Object_Data[size_t(none)].Center[0].X = 4;
    m.Object_Data[size_t(none)].Center[0].Y = 6;
    float x = -1, y = -1;
    // Of the two vertices the second, (10, 0), is returned; a line with one vertex gives that
    // vertex.
    Get_Object_LinePoint(m, line, x, y);
    EXPECT_EQ(x, 10);
    Get_Object_LinePoint(m, single, x, y);
    EXPECT_EQ(x, 3);
    // An object without lines leaves both outputs as they were, so the preset -1 must survive.
    x = y = -1;
    Get_Object_LinePoint(m, none, x, y);
    EXPECT_EQ(x, -1);
    // The distance goes to the segment, not to its vertices: (4, 6) lies 6 above the line, while
    // its nearest vertex is about 7.2 away. Swapping the objects gives the same value.
    EXPECT_FLOAT_EQ(Get_Object_Distance(m, line, none, -1, -1), 6);
    EXPECT_FLOAT_EQ(Get_Object_Distance(m, none, line, -1, -1), 6);
    m.Current_Map_Info.Scale_Value = 2;
    // Map units are divided by the scale: 6 / 2 = 3. With a scale of 0 the division is left out.
    EXPECT_FLOAT_EQ(Get_Object_Distance(m, none, line, -1, -1), 3);
    const int32_t p2 = Add_Test_Object(m, 0, "点", {}, -1, -1, Shape_Point);  // at (0, 0)
    EXPECT_FLOAT_EQ(Get_Object_Distance(m, none, p2, -1, -1), std::sqrt(52.0f) / 2);
    m.Current_Map_Info.Scale_Value = 0;
    EXPECT_FLOAT_EQ(Get_Object_Distance(m, none, p2, -1, -1), std::sqrt(52.0f));
    // Object 77 does not exist. The value itself is left open; it just has to be finite.
    EXPECT_TRUE(std::isfinite(Get_Object_Distance(m, none, 77, -1, -1)));
}
