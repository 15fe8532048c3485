// The whole-map object commands: combining same-name objects, renaming
// from a table and the refusals of inserting a map.
#include <gtest/gtest.h>

#include <array>

#include "mapops/whole_map.h"
#include "mapdata/area.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_data.h"
#include "mapdata/tests/map_fixtures.h"

namespace {

// A row of unit squares 0 .. n-1 of polygon group 0 (default attribute items
// 人口, a number, and 区分, "CAT"); square i uses its bottom and top line, its
// left side and its right side (shared with square i + 1).  Group 1 is a
// second normal group, group 2 an aggregated group.
struct Squares {
    Map_Data map = Empty_Map();
    int32_t n;
    std::vector<int32_t> left;  // the left side of square i (left[n] the right end)
    explicit Squares(int32_t count) : n(count) {
        Add_LineKind(map, "境界", Test_Pattern(0), -1);
        Add_ObjectKind(map, "地区", Shape_Polygon, -1);
        Add_ObjectKind(map, "別", Shape_Polygon, -1);
        Add_ObjectKind(map, "集成", Shape_Polygon, -1);
        Make_Aggregated(map, 2);
        for (int32_t g = 0; g < 3; ++g) map.ObjectKind_Data[size_t(g)].Use_LineKind.assign(1, true);
        Add_DefAttr_Item(map, 0, "人口", "人");
        Add_DefAttr_Item(map, 0, "区分", "CAT");
        for (int32_t i = 0; i <= n; ++i) left.push_back(Add_Test_Line(map, {{float(i), 0}, {float(i), 1}}));
    }
    // Square i named (a, b) in group g.
    int32_t Add(int32_t i, const std::string& a, const std::string& b = "", int32_t g = 0) {
        const int32_t bottom = Add_Test_Line(map, {{float(i), 0}, {float(i + 1), 0}});
        const int32_t top = Add_Test_Line(map, {{float(i), 1}, {float(i + 1), 1}});
        const int32_t o = Add_Test_Object(map, g, a, {bottom, top, left[size_t(i)], left[size_t(i + 1)]});
        Map_Object& ob = map.Object_Data[size_t(o)];
        ob.Names[0].Name2 = b;
        ob.Center[0] = {float(i) + 0.5f, 0.5f, -1, -1};
        Count_Line_Use(map);
        return o;
    }
    std::string Names(int32_t o) const {
        const auto& nm = map.Object_Data[size_t(o)].Names[0];
        return nm.Name1 + "," + nm.Name2;
    }
};

}  // namespace

TEST(CombineSameNameObjecs, WhichObjectsAreCombined) {
    struct Case {
        const char* what;
        std::vector<std::array<const char*, 2>> names;  // squares 0.. in order
        std::vector<int32_t> groups;                     // empty: all group 0
        int32_t merges;
        std::vector<std::string> after;  // the names left, in object order
    } cases[] = {
        {"names exchanged", {{"A", "B"}, {"B", "A"}}, {}, 1, {"A,B"}},
        {"one name differs", {{"A", "B"}, {"A", "C"}}, {}, 0, {"A,B", "A,C"}},
        {"three of one name, the next not skipped",
         {{"X", ""}, {"X", ""}, {"X", ""}, {"Y", ""}, {"Y", ""}},
         {},
         2,
         {"X,", "Y,"}},
        {"other group stays apart", {{"A", ""}, {"A", ""}}, {0, 1}, 0, {"A,", "A,"}},
        {"names compared exactly", {{"a", ""}, {"A", ""}, {"A ", ""}}, {}, 0, {"a,", "A,", "A ,"}},
        {"unmerged object keeps its place", {{"P", ""}, {"Q", ""}, {"P", ""}}, {}, 1, {"Q,", "P,"}},
        {"results in the order of their first objects", {{"Q", ""}, {"P", ""}, {"Q", ""}, {"P", ""}, {"R", ""}}, {}, 2,
         {"R,", "Q,", "P,"}},
    };
    for (const Case& c : cases) {
        Squares s(int32_t(c.names.size()));
        for (size_t i = 0; i < c.names.size(); ++i)
            s.Add(int32_t(i), c.names[i][0], c.names[i][1], c.groups.empty() ? 0 : c.groups[i]);
        std::string message;
        EXPECT_EQ(CombineSameNameObjecs(s.map, message), c.merges) << c.what;
        std::vector<std::string> after;
        for (int32_t o = 0; o < s.map.Current_Map_Info.Object_Num; ++o) after.push_back(s.Names(o));
        EXPECT_EQ(after, c.after) << c.what;
        EXPECT_MAP_VALID(s.map);
    }
}

// A run over several groups is not combined, but its tail in one group is.
TEST(CombineSameNameObjecs, TheTailOfARunInOneGroup) {
    Squares s(4);
    s.Add(0, "A", "", 0);
    s.Add(1, "A", "", 1);
    s.Add(2, "A", "", 1);
    s.Add(3, "A", "", 0);
    std::string message;
    EXPECT_EQ(CombineSameNameObjecs(s.map, message), 0);  // the tail (3) is one object
    Squares t(3);
    t.Add(0, "A", "", 0);
    t.Add(1, "A", "", 1);
    t.Add(2, "A", "", 1);
    ASSERT_EQ(CombineSameNameObjecs(t.map, message), 1);
    ASSERT_EQ(t.map.Current_Map_Info.Object_Num, 2);
    EXPECT_EQ(t.map.Object_Data[0].Kind, 0);
    EXPECT_EQ(t.map.Object_Data[1].Kind, 1);
    EXPECT_EQ(t.map.Object_Data[1].Element_Num, 6);
}

TEST(CombineSameNameObjecs, AdjacentPolygonsLoseTheSharedLine) {
    Squares s(2);
    s.Add(0, "町", "");
    s.Add(1, "町", "");
    s.map.Object_Data[0].DefAttr_Data = "10\tx";
    s.map.Object_Data[1].DefAttr_Data = "20\ty";
    const int32_t lines = s.map.Current_Map_Info.Line_Num;
    const float area = Get_Object_Area_at_Time(s.map, 0, nullptr, nullptr, -1) +
                       Get_Object_Area_at_Time(s.map, 1, nullptr, nullptr, -1);
    std::string message;
    ASSERT_EQ(CombineSameNameObjecs(s.map, message), 1);
    EXPECT_EQ(message, "町\t\r\n");
    ASSERT_EQ(s.map.Current_Map_Info.Object_Num, 1);
    const Map_Object& o = s.map.Object_Data[0];
    EXPECT_EQ(s.map.Current_Map_Info.Line_Num, lines);  // the shared line stays in the map
    for (int32_t e = 0; e < o.Element_Num; ++e) EXPECT_NE(o.Element[size_t(e)].Number, s.left[1]);
    EXPECT_EQ(o.Element_Num, 6);
    EXPECT_EQ(o.Shape, Shape_Polygon);
    EXPECT_EQ(s.map.Line_Data[size_t(s.left[1])].Use_Num, 0);
    EXPECT_GT(area, 0);
    EXPECT_NEAR(Get_Object_Area_at_Time(s.map, 0, nullptr, nullptr, -1), area, 1e-5 * area);
    EXPECT_EQ(o.DefAttr_Data, "30\tx/y");
    EXPECT_TRUE(o.Edit_Target);
}

TEST(CombineSameNameObjecs, CategoryValuesDistinctInOrder) {
    Squares s(3);
    for (int32_t i = 0; i < 3; ++i) s.Add(i, "村");
    s.map.Object_Data[0].DefAttr_Data = "1\tx";
    s.map.Object_Data[1].DefAttr_Data = "2\ty";
    s.map.Object_Data[2].DefAttr_Data = "3\tx";
    std::string message;
    ASSERT_EQ(CombineSameNameObjecs(s.map, message), 1);
    EXPECT_EQ(s.map.Object_Data[0].DefAttr_Data, "6\tx/y");
    EXPECT_EQ(s.map.Object_Data[0].Element_Num, 8);  // two inner sides gone
}

// The combined object keeps the period of the first object's name; on a
// time-space map it would otherwise exist at every date.
TEST(CombineSameNameObjecs, KeepsTheFirstNamePeriod) {
    Squares s(2);
    s.Add(0, "旧村");
    s.Add(1, "旧村");
    s.map.Object_Data[0].Names[0].Start = 19500101;
    s.map.Object_Data[0].Names[0].End = 19991231;
    std::string message;
    ASSERT_EQ(CombineSameNameObjecs(s.map, message), 1);
    const Object_Name_Time& nm = s.map.Object_Data[0].Names[0];
    EXPECT_EQ(nm.Start, 19500101);
    EXPECT_EQ(nm.End, 19991231);
}

// Aggregated objects of one name: the members of the result are the
// objects after the combined ones have been deleted.
TEST(CombineSameNameObjecs, AggregatedMembersFollowTheRenumbering) {
    Squares s(4);
    Add_Test_Object(s.map, 2, "郡", {3, 4});  // object 0
    Add_Test_Object(s.map, 2, "他", {3});     // object 1, stays
    Add_Test_Object(s.map, 2, "郡", {5, 6});  // object 2
    for (int32_t i = 0; i < 4; ++i) s.Add(i, "m" + std::to_string(i));  // objects 3 .. 6
    std::string message;
    ASSERT_EQ(CombineSameNameObjecs(s.map, message), 1);
    ASSERT_EQ(s.map.Current_Map_Info.Object_Num, 6);
    const Map_Object& r = s.map.Object_Data[5];
    EXPECT_EQ(s.Names(5), "郡,");
    std::vector<int32_t> members;
    for (int32_t e = 0; e < r.Element_Num; ++e) members.push_back(r.Element[size_t(e)].Number);
    EXPECT_EQ(members, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(s.map.Object_Data[0].Element[0].Number, 1);  // 他 follows its member too
    EXPECT_MAP_VALID(s.map);
}

TEST(ChangeAllObjectName, TwoAndThreeColumnRows) {
    Squares s(3);
    s.Add(0, "旧", "北");
    s.Add(1, "北", "旧");
    s.Add(2, "旧", "");
    s.map.Object_Data[2].Edit_Target = false;
    for (int32_t o = 0; o < 2; ++o) s.map.Object_Data[size_t(o)].Edit_Target = true;
    Map_Data three = s.map;
    EXPECT_EQ(Change_All_Object_Name(s.map, {{"旧", "新"}, {"無い", "x"}, {"", "y"}}), "無い\r\n");
    EXPECT_EQ(s.Names(0), "新,北");
    EXPECT_EQ(s.Names(1), "北,新");
    EXPECT_EQ(s.Names(2), "旧,");  // not an edit target
    s.map = three;
    EXPECT_EQ(Change_All_Object_Name(s.map, {{"北", "甲", "乙"}}), "");
    EXPECT_EQ(s.Names(0), "甲,乙");
    EXPECT_EQ(s.Names(1), "甲,乙");
}

TEST(CheckMapInsertable, Refusals) {
    struct Case {
        Coordinate_Info current, inserted;
        const char* message;
    } cases[] = {
        {{System_None, Datum_None, 0, Map_Projection::None, {}},
         {System_None, Datum_None, 0, Map_Projection::None, {}},
         ""},
        {{System_None, Datum_None, 0, Map_Projection::None, {}},
         {System_LatLong, Datum_JGD2000, 0, Map_Projection::Sanson, {}},
         "座標系の設定していないデータ上と、設定してあるデータを重ねることはできません。"},
        {{System_LatLong, Datum_JGD2000, 0, Map_Projection::Sanson, {}},
         {System_None, Datum_None, 0, Map_Projection::None, {}},
         "座標系の設定していないデータ上と、設定してあるデータを重ねることはできません。"},
        {{System_Plane, Datum_JGD2000, 9, Map_Projection::Sanson, {}},
         {System_LatLong, Datum_JGD2000, 0, Map_Projection::Sanson, {}},
         "平面直角座標系のデータ上に緯度経度座標系のデータは追加できません。"},
        {{System_Plane, Datum_JGD2000, 10, Map_Projection::Sanson, {}},
         {System_Plane, Datum_JGD2000, 9, Map_Projection::Sanson, {}},
         "平面直角座標系の系番号が違います。"},
        {{System_Plane, Datum_JGD2000, 9, Map_Projection::Sanson, {}},
         {System_Plane, Datum_Tokyo, 9, Map_Projection::Sanson, {}},
         "測地系が違います。"},
        {{System_LatLong, Datum_JGD2000, 0, Map_Projection::Sanson, {}},
         {System_Plane, Datum_Tokyo, 9, Map_Projection::Sanson, {}},
         ""},  // plane into latitude/longitude
        {{System_LatLong, Datum_Tokyo, 0, Map_Projection::Sanson, {}},
         {System_LatLong, Datum_JGD2000, 0, Map_Projection::Sanson, {}},
         ""},  // two datums
    };
    for (const Case& c : cases) {
        std::string message = "x";
        EXPECT_EQ(Check_Map_Insertable(c.current, c.inserted, message), std::string(c.message).empty()) << c.message;
        EXPECT_EQ(message, c.message);
    }
}
