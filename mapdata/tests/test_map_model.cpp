// The map model, its building interface, group and kind operations and
// bounding rectangles.
#include <gtest/gtest.h>

#include "common/binary_io.h"
#include "map_fixtures.h"
#include "mapdata/map_build.h"
#include "mapdata/map_file.h"
#include "mapdata/map_ops.h"
#include "mapdata/map_rect.h"
#include "mapdata/time_query.h"

namespace {

// Clearing is checked field by field because it isn't a full reset: coordinate system, datum,
// comment and precision go back to their defaults, while the zone and the north angle survive.
// Code that reuses a cleared map can't expect those two to be blank.
TEST(MapBuild, ClearAndExistence) {
    Map_Data m;
    m.Current_Map_Info.North_Angle = 12.5f;
    m.Current_Map_Info.Coordinate.Zone = 9;
    m.Current_Map_Info.Comment = "x";
    m.Map_Precision.Direction_Precision = 1;
    Clear_MapData(m);
    // The arrays keep blank slots after a clear, so their sizes are capacity and not numbers of
    // items. The counts in Current_Map_Info say how much is in use, and Check_MapData_Exists is
    // false here although no array is empty.
    EXPECT_EQ(m.Object_Data.size(), 1u);
    EXPECT_EQ(m.ObjectKind_Data.size(), 1u);
    EXPECT_EQ(m.LineKind_Data.size(), 1u);
    EXPECT_EQ(m.Line_Data.size(), 11u);
    EXPECT_EQ(m.Current_Map_Info.Coordinate.System, System_None);
    EXPECT_EQ(m.Current_Map_Info.Coordinate.Datum, Datum_None);
    EXPECT_EQ(m.Current_Map_Info.Coordinate.Zone, 9);  // kept
    EXPECT_EQ(m.Current_Map_Info.North_Angle, 12.5f);  // kept
    EXPECT_TRUE(m.Current_Map_Info.Comment.empty());
    EXPECT_EQ(m.Map_Precision.Direction_Precision, 0);
    EXPECT_FALSE(Check_MapData_Exists(m));
    EXPECT_MAP_VALID(m);

    // The returned index is what ties the later objects to this group, so it is passed on as g.
    int32_t g = Add_ObjectKind(m, "点", Shape_Point, -1);
    Add_PointObject(m, g, "A", "B", 1.5f, 2.5f);
    EXPECT_TRUE(Check_MapData_Exists(m));
    const Map_Object& o = m.Object_Data[0];
    EXPECT_EQ(o.Rect.X1, 1.5f);
    EXPECT_EQ(o.Rect.Y2, 2.5f);
    EXPECT_EQ(o.Names[0].Name2, "B");
    EXPECT_EQ(o.Names[0].Start, -1);
    EXPECT_EQ(m.Object_Data.size(), 1u);  // the blank slot was room enough
    EXPECT_MAP_VALID(m);

    // The single slot is already taken by the first object, so this append has to grow the array.
    // The count before it is 1, which gives 1 + 101 = 102 slots.
    Add_PointObject_DefAttr(m, g, "C", 3.25, 4.0, "1\t2");
    EXPECT_EQ(m.Object_Data[1].DefAttr_Data, "1\t2");
    // 3.25 has an exact float form, so the double argument can be compared exactly after it is
    // stored.
    EXPECT_EQ(m.Object_Data[1].Center[0].X, 3.25f);
    EXPECT_EQ(m.Object_Data.size(), 102u);  // grown to the count plus 101
    EXPECT_MAP_VALID(m);
}

// Each group carries one flag per line kind, and an aggregated group also one per object group.
// Adding a kind or a group must therefore lengthen the flags of the groups already there, with
// false in the new place, or later lookups by index would run past the end.
TEST(MapBuild, GroupsAndKindsFlags) {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "道路", Shape_Line, -1);
    // A group of a map without line kinds gets one flag.
    EXPECT_EQ(m.ObjectKind_Data[0].Use_LineKind.size(), 1u);
    EXPECT_TRUE(m.ObjectKind_Data[0].Edit_Target);
    Add_LineKind(m, "国道", Test_Pattern(255), -1);
    Add_LineKind(m, "県道", Test_Pattern(255), -1);
    // The new kinds are forbidden for the existing group.
    ASSERT_EQ(m.ObjectKind_Data[0].Use_LineKind.size(), 2u);
    EXPECT_FALSE(m.ObjectKind_Data[0].Use_LineKind[1]);
    // A new kind has one pattern and no links; links come in only when a kind has several
    // patterns.
    EXPECT_EQ(m.LineKind_Data[1].Pattern_Num, 1);
    EXPECT_TRUE(m.LineKind_Data[1].Pattern_Link.empty());
    Add_ObjectKind(m, "集成", Shape_Polygon, -1);
    Make_Aggregated(m, 1);
    // This group arrives after group 1 became aggregated, so group 1's member flags must grow from
    // two to three, with the newcomer not yet allowed as a member.
    Add_ObjectKind(m, "河川", Shape_Line, -1);
    EXPECT_EQ(m.ObjectKind_Data[1].Use_ObjGroup.size(), 3u);
    EXPECT_FALSE(m.ObjectKind_Data[1].Use_ObjGroup[2]);
    EXPECT_MAP_VALID(m);

    Add_DefAttr_Item(m, 0, "幅員", "m");
    Add_DefAttr_Item(m, 0, "種別", "CAT");
    EXPECT_EQ(m.ObjectKind_Data[0].DefAttr_Num, 2);
    EXPECT_EQ(m.ObjectKind_Data[0].DefAttr[1].Unit, "CAT");

    EXPECT_EQ(Get_ObjGroup_Index(m, "河川"), 2);
    // A name that matches no group gives -1, so the result must be tested before it is used as an
    // index.
    EXPECT_EQ(Get_ObjGroup_Index(m, "Road"), -1);
}

// The table covers the first colours, the step from 5 to 6 and a large number: 36 comes round to
// the colour of 0, so different groups can share a colour.
TEST(MapBuild, GroupColours) {
    const struct {
        int32_t n, color;
    } cases[] = {
        {0, 65280}, {1, 16711680}, {5, 8421504}, {6, 8388480}, {7, 16744320}, {36, 65280},
    };
    for (const auto& c : cases) EXPECT_EQ(Get_ObjectGroup_Color(c.n), c.color) << c.n;
    Map_Data m = Empty_Map();
    for (int i = 0; i < 8; ++i) Add_ObjectKind(m, "g" + std::to_string(i), 0, -1);
    // The colours are wiped first so that the check below can pass only if Set_ObjectGroup_Colors
    // writes them. Group 7 must then get 16744320, the table's entry for 7.
    for (int i = 0; i < 8; ++i) m.ObjectKind_Data[i].Color = 0;
    Set_ObjectGroup_Colors(m);
    EXPECT_EQ(m.ObjectKind_Data[7].Color, 16744320);
}

TEST(MapBuild, LineKindLinkTable) {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "道路", Shape_Line, -1);
    Add_ObjectKind(m, "河川", Shape_Line, -1);
    // The name is repeated on purpose: the link table finds groups by name, so one row has to
    // reach groups 0 and 2 alike.
    Add_ObjectKind(m, "道路", Shape_Line, -1);
    for (const char* k : {"国道", "県道", "河川"}) Add_LineKind(m, k, Test_Pattern(0), -1);
    // Rows end in CR LF and fields are split by tabs: a group name, then the line kinds it may
    // use. The first row sets flags 0 and 1 of both road groups, and the last names a group the
    // map doesn't have and changes nothing.
    Set_ObjectGroup_LineKind_Link(m, "道路\t国道\t県道\r\n河川\r\n不明\t国道");
    const std::vector<bool> road{true, true, false}, none{false, false, false};
    EXPECT_EQ(m.ObjectKind_Data[0].Use_LineKind, road);
    EXPECT_EQ(m.ObjectKind_Data[1].Use_LineKind, none);  // a group name alone links nothing
    EXPECT_EQ(m.ObjectKind_Data[2].Use_LineKind, road);  // both groups of the name
}

// Edit_Line is the staging buffer. Set_Line_from_Buffer copies it to the given index: an index
// equal to Line_Num appends and raises the count, a lower one replaces that line and leaves the
// count alone.
TEST(MapBuild, LinesFromBufferAndCounts) {
    Map_Data m = Empty_Map();
    Add_LineKind(m, "a", Test_Pattern(0), -1);
    Add_LineKind(m, "b", Test_Pattern(0), -1);
    // With exactly three slots the loop fills the array without growing it, which sets up the
    // append to a full array further down.
    m.Line_Data.resize(3);
    for (int i = 0; i < 3; ++i) {
        Init_Line(m.Edit_Line);
        m.Edit_Line.Point_Num = 2;
        m.Edit_Line.Points = {{0, 0}, {float(i), 1}};
        Set_Line_from_Buffer(m, m.Current_Map_Info.Line_Num);
    }
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 3);
    EXPECT_EQ(m.Line_Data.size(), 3u);
    // Appending to a full array grows it by ten.
    m.Edit_Line.Kind = {{1, -1, -1}, {1, 5, 6}};
    // The count has to be set along with the entries, since Init_Line left it at 1 and the second
    // entry would otherwise not count.
    m.Edit_Line.Kind_Num = 2;
    Set_Line_from_Buffer(m, 3);
    // Three slots become 14: the new count of 4 plus ten spare.
    EXPECT_EQ(m.Line_Data.size(), 14u);
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 4);
    // Replacing.
    m.Edit_Line.Point_Num = 3;
    m.Edit_Line.Points = {{0, 0}, {1, 1}, {2, 2}};
    Set_Line_from_Buffer(m, 0);
    EXPECT_EQ(m.Line_Data[0].Point_Num, 3);
    EXPECT_EQ(Get_Total_LinePoints(m), 3 + 2 + 2 + 2);
    // Lines 0 and 3 name kind 1 twice each; one slot more than kinds.
    const std::vector<int32_t> per_kind = Count_Lines_per_LineKind(m);
    EXPECT_EQ(per_kind, (std::vector<int32_t>{2, 4, 0}));
    EXPECT_TRUE(Check_Same_LineTime(m.Line_Data[0], m.Line_Data[3]));
    EXPECT_TRUE(Check_Same_LineTime(m.Line_Data[1], m.Line_Data[2]));
    EXPECT_FALSE(Check_Same_LineTime(m.Line_Data[0], m.Line_Data[1]));
    Map_Line no_kinds;
    // Even compared with itself, a default line gives false, so false doesn't prove that two lines
    // have different periods.
    EXPECT_FALSE(Check_Same_LineTime(no_kinds, no_kinds));
    EXPECT_MAP_VALID(m);
}

// Initialising a slot resets counts and first entries but doesn't wipe it. What it held before,
// such as the object's group or the line's use count, stays until the caller overwrites it.
TEST(MapBuild, InitKeepsWhatTheSlotHeld) {
    Map_Object o;
    o.Kind = 3;
    o.Rect = {1, 2, 3, 4};
    o.Element = {Object_Element{7, 0, {}}};
    o.Element_Num = 1;
    Init_Object(o);
    EXPECT_EQ(o.Kind, 3);
    EXPECT_EQ(o.Element.size(), 1u);
    // The old element is still in the vector while the count is 0, so loops must run to
    // Element_Num and not to the vector's size.
    EXPECT_EQ(o.Element_Num, 0);
    EXPECT_EQ(o.Name_Num, 1);
    EXPECT_EQ(o.Center[0].Start, -1);
    Map_Line l;
    l.Use_Num = 4;
    l.End_Connect = 2;
    Init_Line(l);
    EXPECT_EQ(l.Use_Num, 4);
    EXPECT_EQ(l.End_Connect, 2);
    EXPECT_EQ(l.Point_Num, 0);
    // A line without points still owns one slot, so here too Point_Num is the number to trust.
    EXPECT_EQ(l.Points.size(), 1u);
    EXPECT_EQ(l.Kind_Num, 1);
    EXPECT_EQ(l.Kind[0].Start, -1);
}

// A valid map is built first and each case then breaks one thing in it. Validate_MapData answers
// with an empty result for a valid map, so a non-empty one means the damage was found.
TEST(MapValidate, FindsBrokenReferences) {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "g", Shape_Polygon, -1);
    Add_LineKind(m, "k", Test_Pattern(0), -1);
    Add_Test_Line(m, {{0, 0}, {1, 1}});
    Add_Test_Object(m, 0, "o", {0});
    EXPECT_MAP_VALID(m);

    struct Case {
        const char* what;
        // The lambdas capture nothing, which lets them convert to this plain function pointer. A
        // case that needs outside data would need another type here.
        void (*damage)(Map_Data&);
    } cases[] = {
        {"element out of range", [](Map_Data& d) { d.Object_Data[0].Element[0].Number = 1; }},
        {"object kind", [](Map_Data& d) { d.Object_Data[0].Kind = 1; }},
        {"line kind", [](Map_Data& d) { d.Line_Data[0].Kind[0].Kind = 1; }},
        {"point count", [](Map_Data& d) { d.Line_Data[0].Point_Num = 3; }},
        {"flags", [](Map_Data& d) { d.ObjectKind_Data[0].Use_LineKind.push_back(false); }},
        {"count over capacity", [](Map_Data& d) { d.Current_Map_Info.Line_Num = 100; }},
        {"succession",
         [](Map_Data& d) {
             // The map has one object, number 0, so neither 5 nor 1 could name an object in it.
             d.Object_Data[0].Succession = {{5, 1}};
             d.Object_Data[0].Succession_Num = 1;
         }},
        {"pattern link",
         [](Map_Data& d) {
             // Count, patterns and links are all brought to two, so the sizes agree and the fault
             // left is the link to group 4 in a map whose one group is 0.
             d.LineKind_Data[0].Pattern_Num = 2;
             d.LineKind_Data[0].Pattern.resize(2);
             d.LineKind_Data[0].Pattern_Link = {{0, false}, {4, false}};
         }},
    };
    for (const Case& c : cases) {
        // Each case damages its own copy; otherwise the first fault would make the later cases
        // pass as well.
        Map_Data d = m;
        c.damage(d);
        EXPECT_FALSE(Validate_MapData(d).empty()) << c.what;
    }
}

TEST(MapValidate, AggregationCycle) {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "agg", Shape_Polygon, -1);
    Make_Aggregated(m, 0);
    // The elements of an aggregated group's objects are object numbers, not lines. A names object
    // 1 before it has been added, so the map is complete only after C.
    Add_Test_Object(m, 0, "A", {1});
    Add_Test_Object(m, 0, "B", {2});
    Add_Test_Object(m, 0, "C", {});
    EXPECT_FALSE(Has_Aggregation_Cycle(m));
    EXPECT_MAP_VALID(m);
    // C now points back at A, which closes the ring 0, 1, 2, 0. Element_Num must be raised too, or
    // the new element would not count.
    m.Object_Data[2].Element = {Object_Element{0, 0, {}}};
    m.Object_Data[2].Element_Num = 1;
    // It starts at -1 so that the check for 0 or more shows that the function wrote an object
    // number.
    int32_t on_cycle = -1;
    EXPECT_TRUE(Has_Aggregation_Cycle(m, &on_cycle));
    EXPECT_GE(on_cycle, 0);
    EXPECT_FALSE(Validate_MapData(m).empty());
    // The member expansion still ends.
    std::vector<int32_t> members;
    // The ring has three objects and the count is 3, so an object met a second time isn't expanded
    // again.
    EXPECT_EQ(Get_AggrObj_All_Members(m, 0, -1, members), 3);
}

// ---- group and kind operations ------------------------------------------------

// Kinds 0-4, one line per kind, one polygon group allowed to use all.
Map_Data Five_Kinds() {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "g0", Shape_Polygon, -1);
    Add_ObjectKind(m, "g1", Shape_Polygon, -1);
    // The groups exist before the kinds, so each added kind lengthens both groups' flags by a
    // false. The lines below then switch on just the wanted ones.
    for (int k = 0; k < 5; ++k) Add_LineKind(m, "k" + std::to_string(k), Test_Pattern(k), -1);
    for (int k = 0; k < 5; ++k) m.ObjectKind_Data[0].Use_LineKind[k] = true;
    // Group 1 allows kind 3 alone, so its flags show whether a renumbering moved, merged or
    // dropped the right place.
    m.ObjectKind_Data[1].Use_LineKind[3] = true;
    for (int k = 0; k < 5; ++k) Add_Test_Line(m, {{0, 0}, {float(k), 1}}, {{k, -1, -1}});
    return m;
}

TEST(MapOps, DeleteUnusedLineKinds) {
    Map_Data m = Five_Kinds();
    m.Line_Data[1].Kind[0].Kind = 0;  // kinds 1 and 3 become unused
    m.Line_Data[3].Kind[0].Kind = 2;
    Delete_Unused_LineKinds(m);
    // The lines now use kinds 0, 0, 2, 2 and 4. Kinds 0, 2 and 4 survive and close up to 0, 1 and
    // 2, and the lines' entries must follow the same mapping.
    EXPECT_EQ(m.Current_Map_Info.LineKind_Num, 3);
    EXPECT_EQ(m.LineKind_Data[1].Name, "k2");
    EXPECT_EQ(m.LineKind_Data[2].Name, "k4");
    EXPECT_EQ(m.Line_Data[2].Kind[0].Kind, 1);  // old kind 2
    EXPECT_EQ(m.Line_Data[4].Kind[0].Kind, 2);  // old kind 4
    // Group 1 allowed only old kind 3, which is gone. Its flag must vanish with it and not slide
    // onto a neighbour.
    EXPECT_EQ(m.ObjectKind_Data[1].Use_LineKind, (std::vector<bool>{false, false, false}));
    EXPECT_MAP_VALID(m);
}

// Every set of unused kinds (kind 0, runs, the last, all but one) ends as
// deleting them one at a time from the last would leave it: the lines'
// entries (several per line) and the groups' flags alike.
TEST(MapOps, DeleteUnusedLineKindsAsOneAtATime) {
    const std::vector<std::vector<int>> used_sets = {{0, 1, 2, 3, 4}, {1, 2, 3, 4}, {0, 4}, {2}, {0, 1, 2}, {1, 3}, {4}};
    for (const std::vector<int>& used : used_sets) {
        Map_Data m = Five_Kinds();
        // The five lines take the used kinds in turn: for {0, 4} they get 0, 4, 0, 4, 0. No set
        // has more than five kinds, so each used kind has a line.
        for (int k = 0; k < 5; ++k) m.Line_Data[std::size_t(k)].Kind[0].Kind = used[std::size_t(k) % used.size()];
        // One line changes kind over time, so the renumbering must reach its second entry and not
        // just the first.
        Add_Test_Line(m, {{0, 0}, {1, 1}}, {{used.back(), -1, 5}, {used.front(), 6, -1}});
        Map_Data one_at_a_time = m;
        const std::vector<int32_t> count = Count_Lines_per_LineKind(m);
        // Going down from the last keeps the counts usable: deleting kind k shifts only the
        // numbers above it, which have been dealt with already.
        for (int32_t k = 4; k >= 0; --k)
            if (count[std::size_t(k)] == 0) Delete_LineKind(one_at_a_time, k);
        Delete_Unused_LineKinds(m);
        SCOPED_TRACE(used.size());
        ASSERT_EQ(m.Current_Map_Info.LineKind_Num, int32_t(used.size()));
        ASSERT_EQ(m.Current_Map_Info.LineKind_Num, one_at_a_time.Current_Map_Info.LineKind_Num);
        for (int32_t k = 0; k < m.Current_Map_Info.LineKind_Num; ++k)
            EXPECT_EQ(m.LineKind_Data[std::size_t(k)].Name, "k" + std::to_string(used[std::size_t(k)]));
        for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l)
            for (int32_t e = 0; e < m.Line_Data[std::size_t(l)].Kind_Num; ++e)
                EXPECT_EQ(m.Line_Data[std::size_t(l)].Kind[std::size_t(e)].Kind,
                          one_at_a_time.Line_Data[std::size_t(l)].Kind[std::size_t(e)].Kind);
        for (int32_t g = 0; g < 2; ++g)
            EXPECT_EQ(m.ObjectKind_Data[std::size_t(g)].Use_LineKind, one_at_a_time.ObjectKind_Data[std::size_t(g)].Use_LineKind);
        EXPECT_MAP_VALID(m);
    }
}

TEST(MapOps, CombineLineKinds) {
    Map_Data m = Five_Kinds();
    // The line is moved off kind 4 before that kind is deleted, so that no line still names it.
    m.Line_Data[4].Kind[0].Kind = 0;
    Delete_LineKind(m, 4);  // kinds 0-3
    Add_Test_Line(m, {{0, 0}, {1, 1}}, {{1, -1, 5}, {3, 6, -1}});
    // Group 1 allows old kind 3 but not old kind 1.
    ASSERT_TRUE(Combine_LineKinds(m, {false, true, false, true}, "合併", Test_Pattern(99)));
    // Kinds 1 and 3 merge into the lower place, so old 0, 1, 2, 3 become 0, 1, 2, 1 and four kinds
    // become three.
    EXPECT_EQ(m.Current_Map_Info.LineKind_Num, 3);
    EXPECT_EQ(m.LineKind_Data[1].Name, "合併");
    EXPECT_EQ(m.LineKind_Data[1].Pattern[0].Main.Color, 99);
    EXPECT_EQ(m.LineKind_Data[2].Name, "k2");
    EXPECT_EQ(m.Line_Data[1].Kind[0].Kind, 1);
    EXPECT_EQ(m.Line_Data[3].Kind[0].Kind, 1);
    EXPECT_EQ(m.Line_Data[2].Kind[0].Kind, 2);
    EXPECT_EQ(m.Line_Data[5].Kind[0].Kind, 1);
    EXPECT_EQ(m.Line_Data[5].Kind[1].Kind, 1);
    // Allowing one of the merged kinds is enough: old kind 3's flag carries over to the merged
    // kind at 1.
    EXPECT_EQ(m.ObjectKind_Data[1].Use_LineKind, (std::vector<bool>{false, true, false}));
    EXPECT_MAP_VALID(m);
    // With nothing chosen there is nothing to merge, and the call reports false.
    EXPECT_FALSE(Combine_LineKinds(m, {false, false, false}, "x", Test_Pattern(0)));
}

TEST(MapOps, CombineAndDeleteObjGroups) {
    Map_Data m = Empty_Map();
    for (int g = 0; g < 3; ++g) Add_ObjectKind(m, "g" + std::to_string(g), Shape_Polygon, -1);
    Add_LineKind(m, "k", Test_Pattern(0), -1);
    m.ObjectKind_Data[2].Use_LineKind[0] = true;
    // Kind 0 has patterns for groups 2 and 1.
    Line_Kind& lk = m.LineKind_Data[0];
    // Pattern_Num, Pattern and Pattern_Link must stay in step. Entry 0 is listed under the kind's
    // own name, and the later ones under the group their link names, here 2 before 1, so list
    // order is entry order and not group order.
    lk.Pattern_Num = 3;
    lk.Pattern = {Test_Pattern(0), Test_Pattern(2), Test_Pattern(1)};
    lk.Pattern_Link = {{0, false}, {2, false}, {1, true}};
    for (int g = 0; g < 3; ++g) Add_Test_Object(m, g, "o" + std::to_string(g), {});
    Add_Test_Object(m, 2, "o3", {});

    std::vector<LinePattern_Entry> list;
    EXPECT_EQ(Get_LinePattern_List(m, list), 3);
    EXPECT_EQ(list[0].Caption, "k");
    EXPECT_EQ(list[1].Caption, "-g2");
    EXPECT_EQ(list[2].Caption, "-g1");
    EXPECT_EQ(Get_Total_LinePatterns(m), 3);

    Map_Data c = m;
    // Groups 0 and 2 merge into place 0 while group 1 keeps its number. The objects' groups and
    // the pattern links both go through that mapping, so the link to 2 becomes 0 and the one to 1
    // stays.
    ASSERT_TRUE(Combine_ObjGroups(c, {true, false, true}, "合"));
    EXPECT_EQ(c.Current_Map_Info.ObjectKind_Num, 2);
    EXPECT_EQ(c.ObjectKind_Data[0].Name, "合");
    EXPECT_EQ(c.ObjectKind_Data[1].Name, "g1");
    EXPECT_EQ(c.Object_Data[0].Kind, 0);
    EXPECT_EQ(c.Object_Data[1].Kind, 1);
    EXPECT_EQ(c.Object_Data[2].Kind, 0);
    EXPECT_EQ(c.Object_Data[3].Kind, 0);
    EXPECT_TRUE(c.ObjectKind_Data[0].Use_LineKind[0]);  // union with g2's flag
    EXPECT_EQ(c.LineKind_Data[0].Pattern_Link[1].ObjGroup, 0);
    EXPECT_EQ(c.LineKind_Data[0].Pattern_Link[2].ObjGroup, 1);
    EXPECT_MAP_VALID(c);

    // Deleting group 1 renumbers the objects of group 2; the pattern links
    // stay as they were (the group dialog maps them itself on OK, and a
    // cancelled dialog must find its line kinds unchanged).
    Map_Data d = m;
    // Object 1 leaves group 1 first, so that no object belongs to the group when it is deleted.
    d.Object_Data[1].Kind = 0;
    Delete_ObjGroup(d, 1, true);
    EXPECT_EQ(d.Current_Map_Info.ObjectKind_Num, 2);
    EXPECT_EQ(d.ObjectKind_Data[1].Name, "g2");
    EXPECT_EQ(d.Object_Data[2].Kind, 1);
    EXPECT_EQ(d.Object_Data[3].Kind, 1);
    EXPECT_EQ(d.LineKind_Data[0].Pattern_Num, 3);
    // This link still says 2 although only groups 0 and 1 remain, so the map isn't consistent
    // until the caller has mapped the links.
    EXPECT_EQ(d.LineKind_Data[0].Pattern_Link[1].ObjGroup, 2);
    EXPECT_EQ(d.LineKind_Data[0].Pattern_Link[2].ObjGroup, 1);
    // Without renumbering, the objects keep their group numbers too.
    Map_Data e = m;
    Delete_ObjGroup(e, 0, false);
    EXPECT_EQ(e.Current_Map_Info.ObjectKind_Num, 2);
    EXPECT_EQ(e.ObjectKind_Data[0].Name, "g1");
    // Objects 2 and 3 still say group 2 while two groups are left, so a caller that passes false
    // has to map the objects itself.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(e.Object_Data[i].Kind, m.Object_Data[i].Kind);
}

TEST(MapOps, DeleteGroupShrinksMemberFlags) {
    Map_Data m = Empty_Map();
    for (int g = 0; g < 3; ++g) Add_ObjectKind(m, "g" + std::to_string(g), Shape_Polygon, -1);
    Make_Aggregated(m, 2);
    m.ObjectKind_Data[2].Use_ObjGroup = {false, true, false};
    // Group 0's place is cut out of the flags, so {false, true, false} becomes {true, false}. The
    // aggregated group itself moves from 2 to 1, which is where the flags are read below.
    Delete_ObjGroup(m, 0, true);
    EXPECT_EQ(m.ObjectKind_Data[1].Use_ObjGroup, (std::vector<bool>{true, false}));
    EXPECT_MAP_VALID(m);
}

// Deleting a set of groups at once leaves the map as deleting them one at
// a time from the last does: the groups (spare slots too), the aggregated
// groups' member flags (shorter than the groups, or as long), the objects'
// groups and the map file's bytes, for a table of sets: the first, the
// last, a run, the empty ones, every other one, all but the first, all.
TEST(MapOps, DeleteObjGroupsAsOneAtATime) {
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        Map_Data m = Random_Map(seed);
        // No objects are added to these three groups, so the set of empty groups has something to
        // delete for each seed.
        for (int g = 0; g < 3; ++g) Add_ObjectKind(m, "空" + std::to_string(g), Shape_Polygon, -1);
        const int32_t agg = Add_ObjectKind(m, "集成2", Shape_Polygon, -1);
        Make_Aggregated(m, agg);
        // The uneven pattern true, false, true, repeated, makes most wrongly shifted flags
        // visible, which flags of one value would hide.
        for (std::size_t g = 0; g < m.ObjectKind_Data[agg].Use_ObjGroup.size(); ++g)
            m.ObjectKind_Data[agg].Use_ObjGroup[g] = g % 3 != 1;
        m.ObjectKind_Data.emplace_back().Name = "予備";  // a spare slot past the count
        // The count leaves out the spare slot just added, so the sets cover only real groups. The
        // four groups added above make G at least 4, enough for the run 1 to 3.
        const int32_t G = m.Current_Map_Info.ObjectKind_Num;
        const std::vector<int32_t> count = Count_Objects_per_ObjGroup(m);
        std::vector<std::vector<bool>> sets(7, std::vector<bool>(std::size_t(G), false));
        sets[0][0] = true;
        sets[1][std::size_t(G - 1)] = true;
        for (int32_t g = 1; g < 4; ++g) sets[2][std::size_t(g)] = true;
        for (int32_t g = 0; g < G; ++g) {
            sets[3][std::size_t(g)] = count[std::size_t(g)] == 0;
            sets[4][std::size_t(g)] = g % 2 == 1;
            sets[5][std::size_t(g)] = g > 0;
            sets[6][std::size_t(g)] = true;
        }
        for (std::size_t s = 0; s < sets.size(); ++s)
            for (const bool renumber : {true, false}) {
                SCOPED_TRACE("seed " + std::to_string(seed) + " set " + std::to_string(s) + (renumber ? "" : " kept"));
                Map_Data one = m, all = m;
                // Deleting from the last keeps the lower numbers, and so the indices in the set,
                // valid throughout.
                for (int32_t g = G - 1; g >= 0; --g)
                    if (sets[s][std::size_t(g)]) Delete_ObjGroup(one, g, renumber);
                Delete_ObjGroups(all, sets[s], renumber);
                // The counts and sizes are asserted, not just expected, since the loops below
                // index both maps by one map's size.
                ASSERT_EQ(all.Current_Map_Info.ObjectKind_Num, one.Current_Map_Info.ObjectKind_Num);
                ASSERT_EQ(all.ObjectKind_Data.size(), one.ObjectKind_Data.size());
                for (std::size_t g = 0; g < one.ObjectKind_Data.size(); ++g) {
                    const Object_Kind &a = all.ObjectKind_Data[g], &b = one.ObjectKind_Data[g];
                    EXPECT_EQ(a.Name, b.Name);
                    EXPECT_EQ(a.Type, b.Type);
                    EXPECT_EQ(a.Use_ObjGroup, b.Use_ObjGroup) << g;
                    EXPECT_EQ(a.Use_LineKind, b.Use_LineKind) << g;
                }
                ASSERT_EQ(all.Object_Data.size(), one.Object_Data.size());
                for (std::size_t o = 0; o < one.Object_Data.size(); ++o)
                    EXPECT_EQ(all.Object_Data[o].Kind, one.Object_Data[o].Kind) << o;
                Binary_Writer wa, wb;
                // The two return values are compared with each other and not with success, so both
                // ways must also agree on maps whose objects kept their old group numbers.
                EXPECT_EQ(Write_MapFile_Body(all, wa), Write_MapFile_Body(one, wb));
                EXPECT_TRUE(wa.Take_Bytes() == wb.Take_Bytes());
            }
    }
}

TEST(MapOps, RenameSameNames) {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "g", Shape_Point, -1);
    Add_PointObject(m, 0, "A", "x", 0, 0);
    Add_PointObject(m, 0, "B", "y", 0, 0);
    Add_PointObject(m, 0, "A", "z", 0, 0);
    Add_PointObject(m, 0, "", "", 0, 0);
    Add_PointObject(m, 0, "", "", 0, 0);
    Rename_Same_Name_Objects(m);
    std::vector<std::string> a{m.Object_Data[0].Names[0].Name1, m.Object_Data[2].Names[0].Name1};
    // Sorting leaves open which of the two objects gets which number; callers can't rely on the
    // order.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, (std::vector<std::string>{"A-1", "A-2"}));
    // A renamed object loses its second name, while B, whose name is unique, keeps its own.
    EXPECT_TRUE(m.Object_Data[0].Names[0].Name2.empty());
    EXPECT_EQ(m.Object_Data[1].Names[0].Name1, "B");
    EXPECT_EQ(m.Object_Data[1].Names[0].Name2, "y");
    // Empty names count as equal to each other, so they are numbered too and begin with the dash.
    EXPECT_EQ(m.Object_Data[3].Names[0].Name1.substr(0, 1), "-");

    // An object without any name entry (as a file may store it) takes no
    // part; the others are still renamed.
    Map_Data u = Empty_Map();
    Add_ObjectKind(u, "g", Shape_Point, -1);
    Add_PointObject(u, 0, "C", "", 0, 0);
    Add_PointObject(u, 0, "", "", 0, 0);
    Add_PointObject(u, 0, "C", "", 0, 0);
    u.Object_Data[1].Names.clear();
    // Entries and count are cleared together, so object 1 truly has no name to read and touching
    // its first entry would run past the end.
    u.Object_Data[1].Name_Num = 0;
    Rename_Same_Name_Objects(u);
    EXPECT_TRUE(u.Object_Data[1].Names.empty());
    std::vector<std::string> c{u.Object_Data[0].Names[0].Name1, u.Object_Data[2].Names[0].Name1};
    std::sort(c.begin(), c.end());
    EXPECT_EQ(c, (std::vector<std::string>{"C-1", "C-2"}));
}

TEST(MapOps, SameShapeAndGroup) {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "g", Shape_Point, -1);
    Add_ObjectKind(m, "h", Shape_Point, -1);
    Add_PointObject(m, 0, "a", "", 0, 0);
    Add_PointObject(m, 1, "b", "", 0, 0);
    EXPECT_TRUE(Check_Same_Shape(m, 2, {0, 1}));
    // The groups differ although both are point groups, so having the same shape doesn't mean
    // being in the same group.
    EXPECT_FALSE(Check_Same_ObjGroup(m, 2, {0, 1}));
    EXPECT_TRUE(Check_Same_ObjGroup(m, 1, {1}));
}

TEST(MapOps, ReverseYTwiceRestores) {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "g", Shape_Polygon, -1);
    Add_LineKind(m, "k", Test_Pattern(0), -1);
    // The values have no exact binary form, but negating a float flips just its sign, so two
    // reversals give back the very same bits and exact comparison is right.
    Add_Test_Line(m, {{0.1f, -3.7f}, {1e6f, 2.5e-3f}});
    Add_Test_Object(m, 0, "o", {0});
    Set_Line_Rect(m, 0);
    Set_All_Object_Rect(m);
    Map_Data orig = m;
    Reverse_Map_Y(m);
    EXPECT_EQ(m.Line_Data[0].Points[0].Y, 3.7f);
    // After one reversal Y1 is 3.7 and Y2 is -0.0025, so Y1 is the larger. Code that expects Y1
    // not to exceed Y2 can't use these rectangles until they are set anew or reversed back.
    EXPECT_EQ(m.Line_Data[0].Rect.Y1, 3.7f);  // negated in place, not exchanged
    Reverse_Map_Y(m);
    EXPECT_EQ(m.Line_Data[0].Points[1].Y, orig.Line_Data[0].Points[1].Y);
    EXPECT_EQ(m.Line_Data[0].Rect.Y2, orig.Line_Data[0].Rect.Y2);
    EXPECT_EQ(m.Object_Data[0].Rect.Y1, orig.Object_Data[0].Rect.Y1);
}

// ---- rectangles -------------------------------------------------------------

TEST(MapRect, ObjectsLinesAndExtent) {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "g", Shape_Polygon, -1);
    Add_ObjectKind(m, "agg", Shape_Polygon, -1);
    Add_LineKind(m, "k", Test_Pattern(0), -1);
    Add_Test_Line(m, {{0, 0}, {10, 5}});
    Add_Test_Line(m, {{20, -5}, {30, 0}});
    for (int i = 0; i < 2; ++i) Set_Line_Rect(m, i);
    // The numbers 1 and 2 mean objects B and C once group 1 is aggregated, although neither has
    // been added yet.
    Add_Test_Object(m, 1, "A", {1, 2});  // aggregated, members after it
    Make_Aggregated(m, 1);
    Add_Test_Object(m, 0, "B", {0});
    Add_Test_Object(m, 0, "C", {1});
    // A reference whose use period has ended still widens the rectangle.
    m.Object_Data[2].Element[0].Span = {{1, 2}};
    m.Object_Data[2].Element[0].Span_Num = 1;
    // The representative point lies above the line, whose Y ends at 5, so a Y2 of 40 can come only
    // from the point.
    m.Object_Data[1].Center[0] = {5, 40, -1, -1};
    Set_All_Object_Rect(m);
    EXPECT_EQ(m.Object_Data[1].Rect.Y2, 40);
    EXPECT_EQ(m.Object_Data[2].Rect.X2, 30);
    EXPECT_EQ(m.Object_Data[2].Rect.X1, 0);  // its point (0, 0) counts
    // A is object 0 and stands before its members, so a plain pass in index order would read their
    // blank rectangles. Set_All_Object_Rect has to settle members before their aggregates to reach
    // 30 here.
    EXPECT_EQ(m.Object_Data[0].Rect.X2, 30);
    EXPECT_EQ(m.Object_Data[0].Rect.Y2, 40);
    EXPECT_EQ(m.Object_Data[0].Rect.Y1, -5);
    Rect_Data r;
    ASSERT_TRUE(Get_Map_Rect(m, r));
    EXPECT_EQ(r.X1, 0);
    EXPECT_EQ(r.X2, 30);
    EXPECT_EQ(r.Y1, -5);
    EXPECT_EQ(r.Y2, 40);

    Map_Data empty = Empty_Map();
    Rect_Data untouched{1, 2, 3, 4};
    // An empty map has no extent: the call returns false and leaves the caller's rectangle alone,
    // so the result must be tested before the rectangle is used.
    EXPECT_FALSE(Get_Map_Rect(empty, untouched));
    EXPECT_EQ(untouched.X2, 3);

    // An object stored without representative points covers its lines only,
    // not the origin.
    Map_Data bare = Empty_Map();
    Add_ObjectKind(bare, "g", Shape_Line, -1);
    Add_LineKind(bare, "k", Test_Pattern(0), -1);
    Add_Test_Line(bare, {{10, 10}, {20, 15}});
    Add_Test_Object(bare, 0, "L", {0});
    bare.Object_Data[0].Center.clear();
    // With no centre to start from, the rectangle must begin with the line's own. Widening a zero
    // rectangle would give X1 and Y1 of 0 in place of 10.
    bare.Object_Data[0].Center_Num = 0;
    Set_Object_Rect(bare, 0);
    EXPECT_EQ(bare.Object_Data[0].Rect.X1, 10);
    EXPECT_EQ(bare.Object_Data[0].Rect.Y1, 10);
    EXPECT_EQ(bare.Object_Data[0].Rect.X2, 20);
    EXPECT_EQ(bare.Object_Data[0].Rect.Y2, 15);
}

TEST(MapRect, StaleMemberGivesStaleAggregate) {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "g", Shape_Polygon, -1);
    Add_ObjectKind(m, "agg", Shape_Polygon, -1);
    Make_Aggregated(m, 1);
    Add_LineKind(m, "k", Test_Pattern(0), -1);
    Add_Test_Line(m, {{0, 0}, {10, 10}});
    Add_Test_Object(m, 0, "B", {0});
    Add_Test_Object(m, 1, "A", {0});
    // Set_Object_Rect reads the members' stored rectangles and doesn't work them out again. After
    // changing a member, set its rectangle first and then the aggregate's, or set them all at once
    // as below.
    Set_Object_Rect(m, 1);  // member B's rectangle is still blank
    EXPECT_EQ(m.Object_Data[1].Rect.X2, 0);
    Set_All_Object_Rect(m);
    EXPECT_EQ(m.Object_Data[1].Rect.X2, 10);
}

}  // namespace
