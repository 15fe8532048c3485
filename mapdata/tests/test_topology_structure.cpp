// The line topology procedures on small fixtures with the exact lines and
// element lists they must leave: cutting at crossings, shared stretches and
// duplicates, node joining, and termination on degenerate input.
#include <gtest/gtest.h>

#include <sstream>

#include "mapdata/topology_structure.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_rect.h"
#include "mapdata/tests/map_fixtures.h"

namespace {

using Pts = std::vector<Point_Data>;

// Two line kinds, a normal polygon group, a normal line group and an
// aggregated group.
Map_Data Topo_Map() {
    // The order of these calls fixes the numbers the tests rely on: kinds 0 and 1, then groups 0
    // (polygon), 1 (line) and 2 (aggregated).
    Map_Data m = Empty_Map();
    Add_LineKind(m, "境界", Test_Pattern(0), -1);
    Add_LineKind(m, "道路", Test_Pattern(1), -1);
    Add_ObjectKind(m, "市区町村", Shape_Polygon, -1);
    Add_ObjectKind(m, "道", Shape_Line, -1);
    Add_ObjectKind(m, "集成", Shape_Polygon, -1);
    // Both kinds are accepted by the three groups, so no expected result here depends on a kind
    // being refused.
    for (int32_t g = 0; g < 3; ++g) m.ObjectKind_Data[size_t(g)].Use_LineKind.assign(2, true);
    Make_Aggregated(m, 2);
    return m;
}

int32_t Line(Map_Data& m, const Pts& pts, int32_t kind = 0) {
    const int32_t l = Add_Test_Line(m, pts, {{kind, -1, -1}});
    // The line's own rectangle is set at once, but object and map rectangles are left to
    // Finish_Rects, which therefore has to run after the last line and object are added.
    Set_Line_Rect(m, l);
    return l;
}

void Finish_Rects(Map_Data& m) {
    Set_All_Object_Rect(m);
    Get_Map_Rect(m, m.Current_Map_Info.Extent);
}

std::vector<int16_t> All_Flags(const Map_Data& m) {
    // The vector is sized for the lines present at the call. Cutting and merging change Line_Num,
    // so a test that runs a second procedure builds the flags anew.
    return std::vector<int16_t>(size_t(m.Current_Map_Info.Line_Num), Topology_Target);
}

// "k:(x y)(x y)..." per line, one line of text each.
std::string Lines_Text(const Map_Data& m) {
    // The stream prints six significant digits, so smaller coordinate differences do not show in
    // this text. Of a line's kinds only the first entry is written.
    std::ostringstream s;
    for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l) {
        const Map_Line& line = m.Line_Data[size_t(l)];
        s << line.Kind[0].Kind << ":";
        // Point_Num is the limit, not the size of Points, which is not compared here.
        for (int32_t v = 0; v < line.Point_Num; ++v)
            s << "(" << line.Points[size_t(v)].X << " " << line.Points[size_t(v)].Y << ")";
        s << "\n";
    }
    return s.str();
}

// The element lists, "o: n n n", with "*" after an element with periods.
std::string Elements_Text(const Map_Data& m) {
    std::ostringstream s;
    for (int32_t o = 0; o < m.Current_Map_Info.Object_Num; ++o) {
        const Map_Object& ob = m.Object_Data[size_t(o)];
        s << o << ":";
        for (int32_t k = 0; k < ob.Element_Num; ++k)
            s << " " << ob.Element[size_t(k)].Number << (ob.Element[size_t(k)].Span_Num > 0 ? "*" : "");
        s << "\n";
    }
    return s.str();
}

// The map of a case: line i of kind kinds[i] (0 when none are given), used
// by object i of group 0 (kind 0) or 1 (kind 1).
Map_Data Case_Map(const std::vector<Pts>& lines, const std::vector<int32_t>& kinds) {
    Map_Data m = Topo_Map();
    for (size_t i = 0; i < lines.size(); ++i) {
        // The kind also picks the object's group. Since line i and object i are added in the same
        // pass, their numbers agree, and the expected element lists can be read as "object i used
        // line i before".
        const int32_t kind = kinds.empty() ? 0 : kinds[i];
        Line(m, lines[i], kind);
        Add_Test_Object(m, kind == 0 ? 0 : 1, "O" + std::to_string(i), {int32_t(i)});
    }
    Finish_Rects(m);
    return m;
}

// The lines and element lists a case must leave, every line flagged.
void Expect_Result(const Map_Data& m, const std::vector<int16_t>& flags, const char* lines, const char* elements) {
    EXPECT_EQ(Lines_Text(m), lines);
    EXPECT_EQ(Elements_Text(m), elements);
    // The flag vector may be longer than the number of lines, since merging can delete lines;
    // entries past Line_Num are not looked at. The ones below it must still be targets, including
    // those of new pieces.
    EXPECT_GE(flags.size(), size_t(m.Current_Map_Info.Line_Num));
    for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l) EXPECT_EQ(flags[size_t(l)], Topology_Target);
    EXPECT_MAP_VALID(m);
}

// ---- cutting at crossings ------------------------------------------------------------

// A fixture: the lines (line i used by object i), their kinds, and what the
// procedure must leave.
struct Topo_Case {
    const char* name;
    std::vector<Pts> lines;
    std::vector<int32_t> kinds;  // per line; empty: all kind 0
    // Run_Case passes this on only when it cuts; the cases for shared stretches carry a value that
    // has no effect.
    bool same_kind_cut;          // cutting only
    const char* lines_after;
    const char* elements_after;  // object i uses line i before
};

const Topo_Case cut_cases[] = {
    {"one crossing in the middle of two segments: four lines meeting at one point",
     {{{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}},
     {},
     true,
     "0:(0 0)(5 5)\n0:(0 10)(5 5)\n0:(5 5)(10 10)\n0:(5 5)(10 0)\n",
     "0: 0 2\n1: 1 3\n"},
    {"an inner vertex on an end vertex of the other line: only the first is cut",
     {{{0, 0}, {5, 5}, {10, 0}}, {{5, 5}, {5, 10}}},
     {},
     true,
     "0:(0 0)(5 5)\n0:(5 5)(5 10)\n0:(5 5)(10 0)\n",
     "0: 0 2\n1: 1\n"},
    {"two inner vertices on the same point: both lines cut",
     {{{0, 0}, {5, 5}, {10, 0}}, {{0, 10}, {5, 5}, {10, 10}}},
     {},
     true,
     "0:(0 0)(5 5)\n0:(0 10)(5 5)\n0:(5 5)(10 0)\n0:(5 5)(10 10)\n",
     "0: 0 2\n1: 1 3\n"},
    {"two crossings on one segment: pieces in order of distance from its start",
     {{{0, 0}, {10, 0}}, {{7, -1}, {7, 1}, {2, 1}, {2, -1}}},
     {},
     true,
     "0:(0 0)(2 0)\n0:(7 -1)(7 0)\n0:(7 0)(7 1)(2 1)(2 0)\n0:(2 0)(2 -1)\n0:(2 0)(7 0)\n0:(7 0)(10 0)\n",
     "0: 0 4 5\n1: 1 2 3\n"},
    {"a crossing on an existing vertex does not duplicate it",
     {{{0, 0}, {5, 0}, {10, 0}}, {{5, -5}, {5, 5}}},
     {},
     true,
     "0:(0 0)(5 0)\n0:(5 -5)(5 0)\n0:(5 0)(10 0)\n0:(5 0)(5 5)\n",
     "0: 0 2\n1: 1 3\n"},
    {"lines of the same kind are not cut when only different kinds are",
     {{{0, 0}, {10, 10}}, {{0, 10}, {10, 0}}, {{0, 2}, {10, 2}}},
     {0, 0, 1},
     false,
     "0:(0 0)(2 2)\n0:(0 10)(8 2)\n1:(0 2)(2 2)\n0:(2 2)(10 10)\n1:(2 2)(8 2)\n0:(8 2)(10 0)\n1:(8 2)(10 2)\n",
     "0: 0 3\n1: 1 5\n2: 2 4 6\n"},
    {"lines that only meet at their ends are left alone",
     {{{0, 0}, {5, 5}}, {{5, 5}, {10, 0}}},
     {},
     true,
     "0:(0 0)(5 5)\n0:(5 5)(10 0)\n",
     "0: 0\n1: 1\n"},
};

void Run_Case(const Topo_Case& c, bool cut) {
    // The trace adds the case name to failures reported from inside Expect_Result, which otherwise
    // would not tell which table entry ran.
    SCOPED_TRACE(c.name);
    Map_Data m = Case_Map(c.lines, c.kinds);
    std::vector<int16_t> flags = All_Flags(m);
    if (cut)
        CutLine_by_CrossPoint(m, flags, c.same_kind_cut, nullptr);
    else
        TopologyStructure_SameLine(m, flags, nullptr);
    Expect_Result(m, flags, c.lines_after, c.elements_after);
}

TEST(CutLineByCrossPoint, EdgeCasesGiveTheExactLinesAndElements) {
    for (const Topo_Case& c : cut_cases) Run_Case(c, true);
}

TEST(CutLineByCrossPoint, LeavesUnflaggedLinesAggregatedObjectsAndPeriodsAlone) {
    Map_Data m = Topo_Map();
    Line(m, {{0, 0}, {10, 10}});
    Line(m, {{0, 10}, {10, 0}});
    Line(m, {{0, 5}, {10, 5}});  // not flagged: crosses both, never cut
    Add_Test_Object(m, 0, "A", {0});
    m.Object_Data[0].Element[0].Span = {{19900101, 20001231}};
    m.Object_Data[0].Element[0].Span_Num = 1;
    Add_Test_Object(m, 2, "集成A", {0, 1});  // members are objects 0 and 1
    Finish_Rects(m);
    std::vector<int16_t> flags{Topology_Target, Topology_Target, Topology_Not_Target};
    CutLine_by_CrossPoint(m, flags, true, nullptr);
    // The unflagged line keeps number 2 and its two points although it passes through (5 5); the
    // new pieces follow as 3 and 4.
    EXPECT_EQ(Lines_Text(m), "0:(0 0)(5 5)\n0:(0 10)(5 5)\n0:(0 5)(10 5)\n0:(5 5)(10 10)\n0:(5 5)(10 0)\n");
    // The new element has no period; the aggregated object is unchanged.
    EXPECT_EQ(Elements_Text(m), "0: 0* 3\n1: 0 1\n");
    // Targets are -1 and others 0. The vector has grown from three entries to five, with the new
    // pieces marked as targets.
    EXPECT_EQ(flags, (std::vector<int16_t>{-1, -1, 0, -1, -1}));
}

TEST(CutLineByCrossPoint, RoundsToSevenDigitsAndDropsDegenerateLines) {
    Map_Data m = Topo_Map();
    // Ends that differ beyond seven digits meet after the rounding.
    Line(m, {{0, 0}, {0, 0}, {1.0000001f, 1}});
    Line(m, {{3, 3}, {3, 3}});  // one vertex once the repeat is gone
    Line(m, {{4, 4}, {4, 4}});  // not flagged but degenerate: deleted at the end
    Add_Test_Object(m, 0, "A", {1, 2, 0});
    Finish_Rects(m);
    std::vector<int16_t> flags{Topology_Target, Topology_Target, Topology_Not_Target};
    CutLine_by_CrossPoint(m, flags, true, nullptr);
    EXPECT_EQ(Lines_Text(m), "0:(0 0)(1 1)\n");
    EXPECT_EQ(Elements_Text(m), "0: 0\n");
    EXPECT_EQ(flags, (std::vector<int16_t>{-1}));
}

TEST(CutLineByCrossPoint, ReportsProgressEverySecondLine) {
    Map_Data m = Topo_Map();
    Line(m, {{0, 0}, {10, 10}});
    Line(m, {{0, 10}, {10, 0}});
    Finish_Rects(m);
    std::vector<int16_t> flags = All_Flags(m);
    Progress_Recorder p;
    CutLine_by_CrossPoint(m, flags, true, &p);
    EXPECT_EQ(p.calls, (std::vector<std::string>{"start ライン分割処理中 2", "value 0", "start ライン分割処理中 4",
                                                 "value 2", "hide"}));
}

// ---- shared stretches and duplicates -----------------------------------------------

const Topo_Case stretch_cases[] = {
    {"identical lines: the higher one is deleted, its users use the lower one, the next is compared too",
     {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}},
     {},
     true,
     "0:(0 0)(1 0)(1 1)\n",
     "0: 0\n1: 0\n2: 0\n"},
    {"a reversed duplicate",
     {{{0, 0}, {1, 0}, {1, 1}}, {{5, 5}, {6, 6}}, {{1, 1}, {1, 0}, {0, 0}}},
     {},
     true,
     "0:(0 0)(1 0)(1 1)\n0:(5 5)(6 6)\n",
     "0: 0\n1: 1\n2: 0\n"},
    {"closed lines with the same points from another start vertex",
     {{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, {{4, 4}, {0, 4}, {0, 0}, {4, 0}, {4, 4}}},
     {},
     true,
     "0:(0 0)(4 0)(4 4)(0 4)(0 0)\n",
     "0: 0\n1: 0\n"},
    {"open lines sharing a middle stretch in opposite directions",
     {{{0, 1}, {1, 0}, {2, 0}, {3, 0}, {4, 1}}, {{4, -1}, {3, 0}, {2, 0}, {1, 0}, {0, -1}}},
     {0, 1},
     true,
     "0:(0 1)(1 0)\n1:(4 -1)(3 0)\n0:(1 0)(2 0)(3 0)\n0:(3 0)(4 1)\n1:(1 0)(0 -1)\n",
     "0: 0 2 3\n1: 1 2 4\n"},
    {"a closed line sharing a stretch through its seam: one stretch, one remainder",
     {{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, {{0, 5}, {0, 4}, {0, 0}, {4, 0}, {5, -1}}},
     {0, 1},
     true,
     "0:(4 0)(4 4)(0 4)\n1:(0 5)(0 4)\n0:(0 4)(0 0)(4 0)\n1:(4 0)(5 -1)\n",
     "0: 0 2\n1: 1 2 3\n"},
    {"a line wholly inside another away from its ends",
     {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {{1, 0}, {2, 0}, {3, 0}}},
     {0, 1},
     true,
     "0:(0 0)(1 0)\n1:(1 0)(2 0)(3 0)\n0:(3 0)(4 0)\n",
     "0: 0 1 2\n1: 1\n"},
    {"lines touching at single points are left unchanged",
     {{{0, 0}, {1, 1}, {2, 0}}, {{0, 2}, {1, 1}, {2, 2}}},
     {},
     true,
     "0:(0 0)(1 1)(2 0)\n0:(0 2)(1 1)(2 2)\n",
     "0: 0\n1: 1\n"},
};

TEST(TopologyStructureSameLine, EdgeCasesGiveTheExactLinesAndElements) {
    // A shared stretch becomes one line used by both objects. With a partial overlap it is a new
    // line with the kind of the lower one: stretch 2 has kind 0 and appears in "0 2 3" and "1 2
    // 4". If one line lies wholly inside the other, it is the stretch itself and keeps its number
    // and kind. For a closed line the seam at (0 0) is no cut, so what remains is the single piece
    // (4 0)(4 4)(0 4).
    for (const Topo_Case& c : stretch_cases) Run_Case(c, false);
}

TEST(TopologyStructureSameLine, AggregatedObjectsAndUnflaggedLinesStayAsTheyWere) {
    Map_Data m = Topo_Map();
    Line(m, {{0, 1}, {1, 0}, {2, 0}, {3, 0}, {4, 1}});
    Line(m, {{4, -1}, {3, 0}, {2, 0}, {1, 0}, {0, -1}}, 1);
    Line(m, {{0, 1}, {1, 0}, {2, 0}, {3, 0}, {4, 1}});  // a duplicate, not flagged
    Add_Test_Object(m, 0, "A", {0});
    m.Object_Data[0].Element[0].Span = {{19900101, 20001231}};
    m.Object_Data[0].Element[0].Span_Num = 1;
    Add_Test_Object(m, 2, "集成", {0, 1});
    Finish_Rects(m);
    std::vector<int16_t> flags{-1, -1, 0};
    Progress_Recorder p;
    TopologyStructure_SameLine(m, flags, &p);
    EXPECT_EQ(Lines_Text(m),
              "0:(0 1)(1 0)\n1:(4 -1)(3 0)\n0:(0 1)(1 0)(2 0)(3 0)(4 1)\n0:(1 0)(2 0)(3 0)\n0:(3 0)(4 1)\n"
              "1:(1 0)(0 -1)\n");
    EXPECT_EQ(Elements_Text(m), "0: 0* 3 4\n1: 0 1\n");
    ASSERT_GE(flags.size(), 6u);
    // Just the six entries that belong to lines are compared, as the vector may be longer.
    EXPECT_EQ(std::vector<int16_t>(flags.begin(), flags.begin() + 6), (std::vector<int16_t>{-1, -1, 0, -1, -1, -1}));
    // The size is checked first because the lines below index the record. What is reported between
    // the start and the final hide is left open.
    ASSERT_GE(p.calls.size(), 3u);
    EXPECT_EQ(p.calls[0], "show");
    EXPECT_EQ(p.calls[1], "start 位相構造化処理中 3");
    EXPECT_EQ(p.calls.back(), "hide");
}

TEST(TopologyStructureTwoSameLine, AnswersForOnePair) {
    Map_Data m = Topo_Map();
    Line(m, {{0, 0}, {1, 0}});
    Line(m, {{5, 5}, {6, 5}});  // disjoint rectangles
    Line(m, {{1, 0}, {2, 0}});  // touches line 0 at one end
    Line(m, {{1, 0}, {0, 0}});  // line 0 reversed
    Finish_Rects(m);
    EXPECT_FALSE(TopologyStructure_Two_SameLine(m, 0, 1));
    // A single common point is no shared stretch, so nothing is changed and false is returned.
    EXPECT_FALSE(TopologyStructure_Two_SameLine(m, 0, 2));
    // A line number beyond the last line is answered with false instead of being an error.
    EXPECT_FALSE(TopologyStructure_Two_SameLine(m, 0, 99));
    // The successful pair comes last because it deletes a line, and with it the numbering the
    // calls above rely on would shift.
    EXPECT_TRUE(TopologyStructure_Two_SameLine(m, 0, 3));
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 3);
}

// ---- node joining --------------------------------------------------------------------

struct Node_Case {
    const char* name;
    std::vector<Pts> lines;
    // These are the lines whose ends may be moved. In these cases they are also the ones whose
    // ends can attract.
    std::vector<int32_t> listed;
    // The expected return value, counted in moved ends rather than in lines.
    int32_t moved;
    const char* lines_after;
};

const Node_Case node_cases[] = {
    {"free ends half the pick distance apart: the first line's end moves, the second finds nothing",
     {{{0, 0}, {10, 0}}, {{10.5f, 0}, {20, 0}}},
     {0, 1},
     1,
     "0:(0 0)(10.5 0)\n0:(10.5 0)(20 0)\n"},
    {"both ends of one line near each other: the line is closed",
     {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1}}},
     {0},
     1,
     "0:(0 1)(10 0)(10 10)(0 10)(0 1)\n"},
    {"ends farther apart than the tolerance",
     {{{0, 0}, {10, 0}}, {{16, 0}, {30, 0}}},
     {0, 1},
     0,
     "0:(0 0)(10 0)\n0:(16 0)(30 0)\n"},
    {"an end equidistant from two free ends snaps onto the first in the index",
     {{{0, 0}, {0, 20}}, {{-1, 0}, {-1, -20}}, {{1, 0}, {30, -20}}},
     {0, 1, 2},
     2,
     "0:(-1 0)(0 20)\n0:(1 0)(-1 -20)\n0:(1 0)(30 -20)\n"},
    {"closed lines and ends already on a node never move nor attract",
     {{{0, 0}, {10, 0}}, {{10, 0}, {20, 0}}, {{0, 1}, {-5, 1}, {-5, 5}, {0, 1}}, {{0, 2}, {0, 30}}},
     {0, 1, 2, 3},
     1,
     "0:(0 2)(10 0)\n0:(10 0)(20 0)\n0:(0 1)(-5 1)(-5 5)(0 1)\n0:(0 2)(0 30)\n"},
};

TEST(NodalPointMake, EdgeCasesMoveTheExpectedEnds) {
    for (const Node_Case& c : node_cases) {
        SCOPED_TRACE(c.name);
        Map_Data m = Topo_Map();
        for (const Pts& p : c.lines) Line(m, p);
        Finish_Rects(m);
        // This fills End_Connect, by which the joining tells free ends from connected ones, so it
        // has to run after the lines are complete and before NodalPointMake.
        Check_Line_Connection(m, nullptr);
        const float std_dis = 1;
        EXPECT_EQ(NodalPointMake(m, c.listed, int32_t(c.listed.size()), false, 5 * std_dis), c.moved);
        EXPECT_EQ(Lines_Text(m), c.lines_after);
    }
}

TEST(NodalPointMake, ClosedLoopCountsAsClosedAndTargetsOfAllLines) {
    Map_Data m = Topo_Map();
    Line(m, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1}});
    Finish_Rects(m);
    Check_Line_Connection(m, nullptr);
    ASSERT_EQ(NodalPointMake(m, {0}, 1, false, 5), 1);
    // The connection state is worked out again because the start has just moved from (0 0) to (0
    // 1); a closed line is then recorded as 3.
    Check_Line_Connection(m, nullptr);
    EXPECT_EQ(m.Line_Data[0].End_Connect, 3);

    // With every line a target, the end of an unlisted line attracts.
    Map_Data n = Topo_Map();
    Line(n, {{0, 0}, {10, 0}});
    Line(n, {{10.5f, 0}, {20, 0}});
    Finish_Rects(n);
    Check_Line_Connection(n, nullptr);
    EXPECT_EQ(NodalPointMake(n, {0}, 1, false, 5), 0);
    EXPECT_EQ(NodalPointMake(n, {0}, 1, true, 5), 1);
    EXPECT_EQ(Lines_Text(n), "0:(0 0)(10.5 0)\n0:(10.5 0)(20 0)\n");
    // Nothing listed, or no tolerance: nothing moves.
    EXPECT_EQ(NodalPointMake(n, {}, 0, true, 5), 0);
    EXPECT_EQ(NodalPointMake(n, {0, 1}, 2, false, 0), 0);
}

// ---- termination -----------------------------------------------------------------------

TEST(TopologyTermination, DegenerateInputFinishes) {
    {
        SCOPED_TRACE("two closed lines sharing their cycle twice");
        Map_Data m = Topo_Map();
        Line(m, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
        // The second line runs round the same four corners twice, so each of its segments matches
        // the first line in two places. What matters is that both procedures return with a valid
        // map; the resulting lines are not fixed.
        Line(m, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
        Add_Test_Object(m, 0, "A", {0});
        Add_Test_Object(m, 0, "B", {1});
        Finish_Rects(m);
        std::vector<int16_t> flags = All_Flags(m);
        TopologyStructure_SameLine(m, flags, nullptr);
        EXPECT_MAP_VALID(m);
        flags = All_Flags(m);
        CutLine_by_CrossPoint(m, flags, true, nullptr);
        EXPECT_MAP_VALID(m);
    }
    {
        SCOPED_TRACE("zero-length segments");
        Map_Data m = Topo_Map();
        Line(m, {{0, 0}, {0, 0}, {5, 5}, {5, 5}, {10, 10}, {10, 10}});
        Line(m, {{0, 10}, {0, 10}, {10, 0}, {10, 0}});
        Finish_Rects(m);
        std::vector<int16_t> flags = All_Flags(m);
        CutLine_by_CrossPoint(m, flags, true, nullptr);
        EXPECT_EQ(Lines_Text(m), "0:(0 0)(5 5)\n0:(0 10)(5 5)\n0:(5 5)(10 10)\n0:(5 5)(10 0)\n");
        flags = All_Flags(m);
        TopologyStructure_SameLine(m, flags, nullptr);
        // The four pieces have just the point (5 5) in common, which is no shared stretch, so
        // their number stays the same.
        EXPECT_EQ(m.Current_Map_Info.Line_Num, 4);
    }
    {
        SCOPED_TRACE("a million coincident vertices");
        Map_Data m = Topo_Map();
        // All but the first and last vertex lie at (5 5), which makes 999,998 equal points in a
        // row. Work that grows with the square of the run length would not finish in reasonable
        // time.
        Pts many(1000000, Point_Data{5, 5});
        many.front() = {0, 0};
        many.back() = {10, 10};
        Line(m, many);
        Line(m, {{0, 10}, {10, 0}});
        Line(m, many);
        Finish_Rects(m);
        std::vector<int16_t> flags = All_Flags(m);
        TopologyStructure_SameLine(m, flags, nullptr);
        EXPECT_EQ(Lines_Text(m), "0:(0 0)(5 5)(10 10)\n0:(0 10)(10 0)\n");
        flags = All_Flags(m);
        CutLine_by_CrossPoint(m, flags, true, nullptr);
        EXPECT_EQ(Lines_Text(m), "0:(0 0)(5 5)\n0:(0 10)(5 5)\n0:(5 5)(10 10)\n0:(5 5)(10 0)\n");
    }
    {
        SCOPED_TRACE("a million line ends at one point with stale end counts");
        Map_Data m = Topo_Map();
        const int32_t n = 500000;
        // The starts coincide at (0 0) and the far ends are 10 apart, twice the tolerance of 5, so
        // 500,000 lines give a million ends with nothing to join. The largest x, 4,999,990, is
        // still exact in a float.
        for (int32_t i = 0; i < n; ++i) Add_Test_Line(m, {{0, 0}, {float(i) * 10, 100}});
        for (int32_t i = 0; i < n; ++i) Set_Line_Rect(m, i);
        Finish_Rects(m);
        // Each line is listed, so the search is made for both ends of all 500,000 lines, with half
        // of those ends crowded into one point.
        std::vector<int32_t> all(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) all[size_t(i)] = i;
        // End_Connect is still 0 everywhere: ends meeting other ends are not
        // free all the same, and the lone far ends find nothing.
        EXPECT_EQ(NodalPointMake(m, all, n, false, 5), 0);
        EXPECT_EQ(m.Line_Data[7].Points[0].X, 0);
    }
}

}  // namespace
