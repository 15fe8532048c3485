#include "mapdata/polygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

#include "common/ring_side.h"
#include "common/spatial_index.h"
#include "geometry_tool.h"
#include "mapdata/area.h"
#include "mapdata/dates.h"

using namespace geometry_test;

namespace {

using Pts = std::vector<Point_Data>;

Pts square(float x, float y, float s) { return {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}, {x, y}}; }

std::vector<Object_Line_Item> items_of(const std::vector<int32_t>& lines) {
    std::vector<Object_Line_Item> v;
    for (int32_t l : lines) v.push_back({l, 0});
    return v;
}

// Chaining through a spatial index of the line ends, as the loops were built
// before: the index answers with the first registered end at a point.
int32_t Chain_through_Index(int32_t n, const Pts& first, const Pts& last, Loop_Table& table,
                            std::vector<Loop_Line>& loop_lines) {
    if (n <= 0) return 0;
    table.assign(size_t(n) + 1, Loop_Table_Entry{});
    loop_lines.assign(size_t(n), Loop_Line{});
    if (n == 1) {
        loop_lines[0] = {0, 1};
        table[0] = {0, 1};
        return 1;
    }
    clsSpatialIndexSearch ends;
    ends.Init(1, false, 0, 0, 0, 0, 0);
    int32_t loops = 0;
    std::vector<int32_t> open;
    for (int32_t i = 0; i < n; ++i) {
        if (Same_Point(first[i], last[i])) {
            loop_lines[loops] = {i, 1};
            table[loops] = {loops, 1};
            ++loops;
        } else {
            ends.AddTwoPoints(first[i], last[i], i);
            open.push_back(i);
        }
    }
    ends.AddEnd();
    std::vector<bool> taken(size_t(n), false);
    size_t next_open = 0;
    int32_t taken_count = 0, pos = loops;
    bool in_run = false;
    Point_Data start, end;
    while (taken_count < int32_t(open.size())) {
        if (!in_run) {
            while (taken[open[next_open]]) ++next_open;
            const int32_t p = open[next_open];
            table[loops] = {pos, 1};
            loop_lines[pos++] = {p, 1};
            start = first[p];
            end = last[p];
            ends.RemoveObject_byTag(p);
            taken[p] = true;
            ++taken_count;
            in_run = true;
        }
        int32_t point = 0, tag = 0;
        const int32_t found = ends.GetSamePointNumber(end.X, end.Y, point, tag);
        if (found >= 0) {
            end = point == 1 ? first[tag] : last[tag];
            loop_lines[pos++] = {tag, point == 1 ? -1 : 1};
            ++table[loops].Num;
            ends.RemoveObject_byTag(tag);
            taken[tag] = true;
            ++taken_count;
        }
        if (Same_Point(end, start)) {
            ++loops;
            in_run = false;
        } else if (found < 0) {
            break;
        }
    }
    return in_run ? -1 : loops;
}

}  // namespace

// Lines between the nodes of a small grid, so that many free ends meet at
// one point and runs close or stay open; few lines (scanned) and many
// (looked up in a sorted table), -0 beside 0.  The loops, their lines and
// directions, in order, are those the index of line ends gave.
TEST(ObjectLoops, ChainingMatchesTheIndexOfLineEnds) {
    std::mt19937 rng(99);
    int closed_runs = 0, open_runs = 0;
    for (int round = 0; round < 400; ++round) {
        const int32_t n = 1 + int32_t(rng() % (round % 2 ? 12 : 120));
        const int side = 2 + int(rng() % 4);
        auto node = [&] {
            float x = float(rng() % side), y = float(rng() % side);
            if (x == 0 && rng() % 2) x = -0.0f;
            return Point_Data{x, y};
        };
        Pts first, last;
        for (int32_t i = 0; i < n; ++i) {
            first.push_back(node());
            last.push_back(rng() % 8 == 0 ? first.back() : node());
        }
        Loop_Table ta, tb;
        std::vector<Loop_Line> la, lb;
        const int32_t a = Chain_Lines_to_Loops(n, first, last, ta, la);
        const int32_t b = Chain_through_Index(n, first, last, tb, lb);
        ASSERT_EQ(a, b) << "round " << round;
        ASSERT_EQ(ta.size(), tb.size());
        for (size_t k = 0; k < ta.size(); ++k) {
            ASSERT_EQ(ta[k].Start, tb[k].Start) << "round " << round;
            ASSERT_EQ(ta[k].Num, tb[k].Num) << "round " << round;
        }
        for (size_t k = 0; k < la.size(); ++k) {
            ASSERT_EQ(la[k].Line, lb[k].Line) << "round " << round;
            ASSERT_EQ(la[k].Direction, lb[k].Direction) << "round " << round;
        }
        (a > 0 ? closed_runs : open_runs)++;
    }
    EXPECT_GT(closed_runs, 20);
    EXPECT_GT(open_runs, 20);
}

TEST(ObjectLoops, SingleLines) {
    Map_Data m = New_Map();
    const int32_t closed = Add_Object(m, {Add_Line(m, square(0, 0, 1))});
    const int32_t open = Add_Object(m, {Add_Line(m, {{0, 0}, {1, 0}, {1, 1}})});
    EXPECT_EQ(Make_Object_Loops(m, closed, -1), 1);
    float x = -5, y = -5;
    EXPECT_EQ(Make_Object_Loops(m, open, -1, &x, &y), 0);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
    Loop_Table t;
    std::vector<Loop_Line> ll;
    EXPECT_EQ(Get_Object_Loops(m, open, -1, t, ll), 1);  // one line: no test of its ends
    const int32_t empty = Add_Object(m, {});
    EXPECT_EQ(Make_Object_Loops(m, empty, -1), -1);
    EXPECT_EQ(Get_Object_Loops(m, empty, -1, t, ll), 0);

    Map_Data lm = New_Map(Shape_Line);  // a group of line shape never has loops
    const int32_t o = Add_Object(lm, {Add_Line(lm, square(0, 0, 1))}, 0, Shape_Line);
    EXPECT_EQ(Make_Object_Loops(lm, o, -1), 0);
}

TEST(ObjectLoops, ChainingDirectionsAndOrder) {
    Map_Data m = New_Map();
    const Point_Data A{0, 0}, B{4, 0};
    const int32_t l1 = Add_Line(m, {A, {2, 1}, B});
    const int32_t l2 = Add_Line(m, {A, {2, -1}, B});  // A to B again: run backwards
    const int32_t l3 = Add_Line(m, {B, {2, -2}, A});  // B to A: run forwards
    Loop_Table t;
    std::vector<Loop_Line> ll;
    ASSERT_EQ(Make_Loops_from_Lines(m, 2, items_of({l1, l2}), t, ll), 1);
    EXPECT_EQ(ll[0].Line, l1);
    EXPECT_EQ(ll[0].Direction, 1);
    EXPECT_EQ(ll[1].Line, l2);
    EXPECT_EQ(ll[1].Direction, -1);
    ASSERT_EQ(Make_Loops_from_Lines(m, 2, items_of({l1, l3}), t, ll), 1);
    EXPECT_EQ(ll[1].Direction, 1);
    // Three lines meet at B: the earliest free one in input order is taken,
    // which closes the first loop and leaves the third line open.
    EXPECT_EQ(Make_Loops_from_Lines(m, 3, items_of({l1, l2, l3}), t, ll), -1);
    EXPECT_EQ(ll[1].Line, l2);

    // Ends that differ in the last bit do not meet.
    const float nb = std::nextafter(4.0f, 5.0f);
    const int32_t l4 = Add_Line(m, {{nb, 0}, {2, -1}, A});
    EXPECT_EQ(Make_Loops_from_Lines(m, 2, items_of({l1, l4}), t, ll), -1);
    const int32_t o = Add_Object(m, {l1, l4});
    EXPECT_EQ(Make_Object_Loops(m, o, -1), 0);
    EXPECT_EQ(Get_Object_Loops(m, o, -1, t, ll), -1);

    // Closed lines come first, then the chained loops.
    const int32_t sq = Add_Line(m, square(10, 10, 1));
    ASSERT_EQ(Make_Loops_from_Lines(m, 3, items_of({l1, sq, l3}), t, ll), 2);
    EXPECT_EQ(t[0].Start, 0);
    EXPECT_EQ(t[0].Num, 1);
    EXPECT_EQ(ll[0].Line, sq);
    EXPECT_EQ(t[1].Start, 1);
    EXPECT_EQ(t[1].Num, 2);
    EXPECT_EQ(ll[1].Line, l1);
}

TEST(ObjectLoops, LoopPointsAndDirection) {
    Map_Data m = New_Map();
    const int32_t ab = Add_Line(m, {{0, 0}, {1, 0}, {1, 1}});
    const int32_t ba = Add_Line(m, {{1, 1}, {0, 1}, {0, 0}});
    Loop_Table t;
    std::vector<Loop_Line> ll;
    ASSERT_EQ(Make_Loops_from_Lines(m, 2, items_of({ab, ba}), t, ll), 1);
    EXPECT_EQ(Get_Loop_Point_Count(m, 0, t, ll), 6);
    Pts p;
    ASSERT_EQ(Get_Loop_Points(m, 0, 0, t, ll, p, false), 5);
    EXPECT_TRUE(Same_Point(p[2], Point_Data{1, 1}));
    EXPECT_TRUE(Same_Point(p[3], Point_Data{0, 1}));
    EXPECT_TRUE(Same_Point(p[4], Point_Data{0, 0}));
    EXPECT_EQ(Get_Loop_Points(m, 0, 0, t, ll, p, true), 6);
    // Screen points come through the caller's transform.
    ASSERT_EQ(Get_Loop_Points(m, 0, 1, t, ll, p, false, [](const Point_Data& q) { return Point_Data{q.X + 10, q.Y}; }),
              5);
    EXPECT_TRUE(Same_Point(p[2], Point_Data{11, 1}));
    EXPECT_EQ(Get_Loop_Direction(5, square(0, 0, 1)), 1);
    Pts rev = square(0, 0, 1);
    std::reverse(rev.begin(), rev.end());
    EXPECT_EQ(Get_Loop_Direction(5, rev), -1);
    // The lowest point repeated, and a loop whose points all coincide.
    EXPECT_EQ(Get_Loop_Direction(6, {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), 1);
    EXPECT_EQ(Get_Loop_Direction(3, {{2, 2}, {2, 2}, {2, 2}}), 1);
}

TEST(ObjectLoops, DepthOfHoles) {
    Map_Data m = New_Map();
    const int32_t outer = Add_Line(m, square(0, 0, 10));
    const int32_t hole = Add_Line(m, square(3, 3, 4));
    // First vertex inside the outer square, second outside it.
    const int32_t half = Add_Line(m, {{9, 5}, {12, 5}, {12, 6}, {9, 6}, {9, 5}});
    Loop_Table t;
    std::vector<Loop_Line> ll;
    ASSERT_EQ(Make_Loops_from_Lines(m, 3, items_of({outer, hole, half}), t, ll), 3);
    std::vector<int32_t> depth;
    const auto inside = Get_Loop_Depth(m, 3, t, ll, depth);
    EXPECT_EQ(depth, (std::vector<int32_t>{0, 1, 0}));
    int ones = 0;
    for (auto& row : inside) ones += int(std::count(row.begin(), row.end(), true));
    EXPECT_EQ(ones, 1);
    EXPECT_TRUE(inside[0][1]);
}

TEST(ObjectLoopsOracle, TouchingRingsNestAsGeosSees) {
    // A hole touching its outer ring (or an island touching its hole) is
    // nested by a point off the other ring: the area takes the hole off and
    // adds the islands, on every side and at every corner alike.
    const auto cases = Touching_Ring_Cases();
    std::vector<std::string> wkts;
    for (const auto& c : cases) wkts.push_back(c.Wkt);
    const auto ref = Run_Shapely("area", wkts);
    ASSERT_EQ(ref.size(), cases.size());
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].Name);
        Map_Data m = New_Map();
        std::vector<int32_t> lines;
        for (const auto& r : cases[k].Rings) lines.push_back(Add_Line(m, r));
        const int32_t o = Add_Object(m, lines);
        EXPECT_NEAR(Get_Object_Area_at_Time(m, o, nullptr, nullptr, -1), std::stod(ref[k]), 1e-4);
    }
}

TEST(ObjectShape, AtTimeAndOverAllTime) {
    Map_Data m = New_Map();
    const int32_t a = Add_Line(m, {{0, 0}, {4, 0}, {4, 4}});
    const int32_t b = Add_Line(m, {{4, 4}, {0, 4}, {0, 0}});
    // An object named from 1990 whose second line is in use only from 2000.
    const int32_t o = Add_Object(m, {a, b});
    m.Object_Data[o].Names[0].Start = 19900001;
    m.Object_Data[o].Element[1].Span = {{20000001, -1}};
    m.Object_Data[o].Element[1].Span_Num = 1;
    EXPECT_EQ(Get_Object_Shape_at_Time(m, o, nullptr, nullptr, 19950001), Shape_Line);
    EXPECT_EQ(Get_Object_Shape_at_Time(m, o, nullptr, nullptr, 20010001), Shape_Polygon);
    EXPECT_EQ(Get_Object_Shape_AllTime(m, o), Shape_Line);
    // None of its lines before 2000: a point then.
    m.Object_Data[o].Element[0].Span = {{20000001, -1}};
    m.Object_Data[o].Element[0].Span_Num = 1;
    EXPECT_EQ(Get_Object_Shape_AllTime(m, o), Shape_Point);
    // Closed at every sampled date.
    const int32_t c = Add_Object(m, {a, b});
    EXPECT_EQ(Get_Object_Shape_AllTime(m, c), Shape_Polygon);
    const int32_t p = Add_Object(m, {});
    EXPECT_EQ(Get_Object_Shape_at_Time(m, p, nullptr, nullptr, -1), Shape_Point);

    // Aggregated objects take their members' own shapes.
    const int32_t ag = Add_ObjectKind(m, "集成", Shape_Polygon, -1);
    m.ObjectKind_Data[ag].Type = ObjGroup_Aggregated;
    m.Object_Data[c].Shape = Shape_Polygon;
    const int32_t agg = Add_Object(m, {}, ag);
    m.Object_Data[agg].Element = {Object_Element{c, 0, {}}};
    m.Object_Data[agg].Element_Num = 1;
    EXPECT_EQ(Get_Object_Shape_at_Time(m, agg, nullptr, nullptr, -1), Shape_Polygon);
    m.ObjectKind_Data[ag].Shape = Shape_Line;
    EXPECT_EQ(Get_Object_Shape_AllTime(m, agg), Shape_Line);
}

// ---- against polygonize -----------------------------------------------------

namespace {

// Cuts a ring into 1..4 lines, some reversed, appended to the map in
// shuffled order by the caller.
std::vector<Pts> cut_ring(std::mt19937& g, const Pts& ring) {
    const int n = int(ring.size()) - 1;
    const int parts = std::uniform_int_distribution<int>(1, 4)(g);
    std::vector<int> cuts{0};
    for (int k = 1; k < parts; ++k) cuts.push_back(k * n / parts);
    cuts.push_back(n);
    std::vector<Pts> lines;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        Pts l(ring.begin() + cuts[k], ring.begin() + cuts[k + 1] + 1);
        if (std::uniform_int_distribution<int>(0, 1)(g)) std::reverse(l.begin(), l.end());
        lines.push_back(l);
    }
    return lines;
}

}  // namespace

TEST(ObjectLoopsOracle, RingsAndHolesMatchPolygonize) {
    std::mt19937 g(7);
    std::vector<std::string> input;
    struct Case {
        int loops = 0, holes = 0;
    };
    std::vector<Case> cases;
    for (int c = 0; c < 40; ++c) {
        Map_Data m = New_Map();
        std::vector<Pts> lines;
        // Islands with holes, and islands in the holes.
        const int islands = std::uniform_int_distribution<int>(1, 4)(g);
        for (int k = 0; k < islands; ++k) {
            const float cx = 1000 + 300 * k, cy = 500;
            const int depth = std::uniform_int_distribution<int>(0, 2)(g);
            for (auto& l : cut_ring(g, star(g, cx, cy, 80, 100, 12 + k))) lines.push_back(l);
            if (depth >= 1)
                for (auto& l : cut_ring(g, star(g, cx, cy, 30, 45, 9))) lines.push_back(l);
            if (depth >= 2)
                for (auto& l : cut_ring(g, star(g, cx, cy, 10, 20, 7))) lines.push_back(l);
        }
        std::shuffle(lines.begin(), lines.end(), g);
        std::vector<int32_t> ids;
        for (auto& l : lines) {
            ids.push_back(Add_Line(m, l));
            input.push_back(Wkt_LineString(l));
        }
        input.push_back("--");
        const int32_t o = Add_Object(m, ids);
        Loop_Table t;
        std::vector<Loop_Line> ll;
        Case cs;
        cs.loops = Get_Object_Loops(m, o, -1, t, ll);
        EXPECT_EQ(Make_Object_Loops(m, o, -1), cs.loops);
        std::vector<int32_t> depth;
        if (cs.loops > 0) Get_Loop_Depth(m, cs.loops, t, ll, depth);
        cs.holes = int(std::count_if(depth.begin(), depth.end(), [](int32_t d) { return d > 0; }));
        cases.push_back(cs);
    }
    const auto ref = Run_Shapely("polygonize", input);
    ASSERT_EQ(ref.size(), cases.size());
    for (size_t c = 0; c < cases.size(); ++c) {
        int polys = 0, holes = 0;
        std::sscanf(ref[c].c_str(), "%d %d", &polys, &holes);
        EXPECT_EQ(cases[c].loops, polys) << "case " << c;
        EXPECT_EQ(cases[c].holes, holes) << "case " << c;
    }
}

TEST(ObjectLoops, DirectionMatchesSignedArea) {
    std::mt19937 g(21);
    for (int k = 0; k < 200; ++k) {
        Pts ring = star(g, 500, 500, 20, 100, 5 + k % 30);
        if (k % 2) std::reverse(ring.begin(), ring.end());
        std::rotate(ring.begin(), ring.begin() + k % (ring.size() - 1), ring.end() - 1);
        ring.back() = ring.front();
        double s = 0;
        for (size_t i = 0; i + 1 < ring.size(); ++i)
            s += double(ring[i].X) * ring[i + 1].Y - double(ring[i + 1].X) * ring[i].Y;
        EXPECT_EQ(Get_Loop_Direction(int32_t(ring.size()), ring), s > 0 ? 1 : -1) << k;
    }
}

// ---- rings against rings -------------------------------------------------------

TEST(RingSideOracle, PointsOnAnySideOfARingAreOnIt) {
    // Slanted and level edges; vertices, edge midpoints, points beside
    // them and on an edge's line beyond its ends.
    const Pts ring = {{0, 0}, {10, 0}, {13, 7}, {5, 12}, {-3, 6}, {0, 0}};
    std::vector<Point_Data> probes = {{5, 5}, {-1, 0}, {11, 0}, {14, 9.3333333f}, {5, 12.5f}, {-4, 6}, {20, 20}};
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
        const Point_Data a = ring[i], b = ring[i + 1];
        probes.push_back(a);
        probes.push_back({(a.X + b.X) / 2, (a.Y + b.Y) / 2});
        probes.push_back({(a.X + b.X) / 2, (a.Y + b.Y) / 2 + 0.25f});
        probes.push_back({(a.X + b.X) / 2, (a.Y + b.Y) / 2 - 0.25f});
    }
    std::vector<std::string> input;
    const std::string wkt = "POLYGON(" + Wkt_Ring(ring) + ")";
    for (const Point_Data& p : probes) input.push_back(Wkt_Num(p.X) + " " + Wkt_Num(p.Y) + "\t" + wkt);
    const auto ref = Run_Shapely("within", input);
    ASSERT_EQ(ref.size(), probes.size());
    for (size_t k = 0; k < probes.size(); ++k) {
        const int side = Point_Ring_Side(probes[k].X, probes[k].Y, ring);
        EXPECT_EQ(side == 1 ? "1" : side == 0 ? "B" : "0", ref[k]) << probes[k].X << " " << probes[k].Y;
    }
}

TEST(RingSideOracle, RingsAlongAnotherNestAsGeosRelatesThem) {
    // Lines run out and back (no area) and bow ties whose loops' signed
    // areas cancel, lying along another ring: each of the two nests in the
    // other as GEOS relates the valid forms of their areas (nothing nests
    // in a ring without area); the object of both measures as their
    // even-odd fill, and a point lies in it where the fill covers it.
    const auto cases = Along_Ring_Cases();
    std::vector<std::string> pairs, groups;
    for (const auto& c : cases) {
        pairs.push_back(Coords(c.Ring) + "\t" + Coords(c.Other));
        pairs.push_back(Coords(c.Other) + "\t" + Coords(c.Ring));
        groups.insert(groups.end(), {"R " + Coords(c.Other), "R " + Coords(c.Ring), "--"});
    }
    const auto side = Run_Shapely("ring_side", pairs);
    const auto fill = Run_Shapely("fill", groups);
    ASSERT_EQ(side.size(), 2 * cases.size());
    ASSERT_EQ(fill.size(), cases.size());
    std::vector<std::string> fills, probes;
    std::vector<Point_Data> at;
    for (const std::string& f : fill) fills.push_back(f == "EMPTY" ? "GEOMETRYCOLLECTION EMPTY" : f);
    // Points off every edge of the cases (x + y and y - x never whole).
    for (float x = -2.7f; x < 21; x += 1)
        for (float y = -6.55f; y < 11; y += 1) at.push_back({x, y});
    for (const std::string& f : fill)
        for (const Point_Data& p : at)
            if (f != "EMPTY") probes.push_back(Wkt_Num(p.X) + " " + Wkt_Num(p.Y) + "\t" + f);
    const auto area = Run_Shapely("area", fills);
    auto in = Run_Shapely("within", probes);
    ASSERT_EQ(area.size(), cases.size());
    // Nothing is in an empty fill.
    for (size_t k = 0; k < cases.size(); ++k)
        if (fill[k] == "EMPTY") in.insert(in.begin() + std::ptrdiff_t(k * at.size()), at.size(), "0");
    ASSERT_EQ(in.size(), cases.size() * at.size());
    for (size_t k = 0; k < cases.size(); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE(c.Name);
        // A ring without area (which imports leave out) has nothing inside
        // it; where it lies adds nothing to the fill.
        EXPECT_EQ(Ring_Has_Area(c.Ring), side[2 * k] != "N");
        if (side[2 * k] != "N") {
            EXPECT_EQ(Ring_Side_of_Ring(c.Ring, c.Other), side[2 * k] == "1" ? 1 : -1) << side[2 * k];
        }
        EXPECT_EQ(Ring_Side_of_Ring(c.Other, c.Ring), side[2 * k + 1] == "1" ? 1 : -1) << side[2 * k + 1];
        Map_Data m = New_Map();
        const int32_t o = Add_Object(m, {Add_Line(m, c.Other), Add_Line(m, c.Ring)});
        EXPECT_NEAR(Get_Object_Area_at_Time(m, o, nullptr, nullptr, -1), std::stod(area[k]), 1e-4);
        for (size_t p = 0; p < at.size(); ++p)
            EXPECT_EQ(Check_Point_in_Object(m, o, at[p].X, at[p].Y, -1), in[k * at.size() + p] == "1")
                << at[p].X << " " << at[p].Y;
    }
}

TEST(RingSideOracle, RingsThatCrossThemselvesAreCutAsTheyFill) {
    // A bow tie, a ring that loops round inside itself, a five-pointed
    // star, a vertex on one of the ring's own edges, and a plain ring
    // (left whole).
    const std::vector<Pts> rings = {
        {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}},
        {{0, 0}, {10, 0}, {10, 10}, {3, 10}, {3, 3}, {6, 3}, {6, 12}, {0, 12}, {0, 0}},
        {{0, 10}, {6, -8}, {-9.5f, 3}, {9.5f, 3}, {-6, -8}, {0, 10}},
        {{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}, {0, 0}},
        {{0, 0}, {4, 0}, {4, 4}, {0, 0}},
    };
    std::vector<std::string> input;
    std::vector<size_t> pieces;
    for (const Pts& r : rings) {
        const auto cut = Split_Crossing_Ring(r);
        pieces.push_back(cut.size());
        auto line = [](char kind, const Pts& p) {
            std::string t(1, kind);
            for (const Point_Data& q : p) t += " " + Wkt_Num(q.X) + " " + Wkt_Num(q.Y);
            return t;
        };
        input.push_back(line('R', r));
        for (const Pts& c : cut) input.push_back(line('P', c));
        input.push_back("--");
    }
    const auto ref = Run_Shapely("split_check", input);
    ASSERT_EQ(ref.size(), rings.size());
    for (size_t k = 0; k < rings.size(); ++k) {
        SCOPED_TRACE(k);
        std::istringstream in(ref[k]);
        size_t simple = 0;
        int same = 0;
        double fill = 0;
        in >> simple >> same >> fill;
        if (k + 1 == rings.size()) {
            EXPECT_EQ(pieces[k], 0u);  // nothing to cut
            continue;
        }
        EXPECT_GE(pieces[k], 2u);
        EXPECT_EQ(simple, pieces[k]);
        EXPECT_EQ(same, 1);
        // The pieces as the rings of one object: its area is the fill's.
        Map_Data m = New_Map();
        std::vector<int32_t> lines;
        for (const Pts& c : Split_Crossing_Ring(rings[k])) lines.push_back(Add_Line(m, c));
        EXPECT_NEAR(Get_Object_Area_at_Time(m, Add_Object(m, lines), nullptr, nullptr, -1), fill, 1e-3);
    }
}

TEST(RingSide, RingsMeetThemselvesWhereTheyAreCut) {
    // Random rings of few points (most cross themselves), stars (none
    // does), rings through one point twice and with a vertex on an edge:
    // the quick test says yes wherever the cut cuts (and may say yes for a
    // spike the cut leaves out, which costs only the cut), no for stars.
    std::mt19937 g(3);
    std::uniform_int_distribution<int> coord(0, 6);
    std::vector<Pts> rings = {
        {{0, 0}, {5, 5}, {10, 0}, {10, 10}, {5, 5}, {0, 10}, {0, 0}},
        {{0, 0}, {10, 0}, {10, 10}, {6, 0}, {0, 10}, {0, 0}},
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
    };
    for (int k = 0; k < 300; ++k) {
        Pts r;
        const int n = 4 + k % 5;
        for (int i = 0; i < n; ++i) r.push_back({float(coord(g)), float(coord(g))});
        Drop_Repeated_Points(r);
        if (r.size() < 3) continue;
        r.push_back(r.front());
        rings.push_back(r);
    }
    int met = 0;
    for (const Pts& r : rings) {
        if (Same_Point(r.front(), r[r.size() - 2])) continue;  // closed on a repeat
        const bool cut = !Split_Crossing_Ring(r).empty() || Split_Simple_Rings(r).size() > 1;
        const bool meets = Ring_Meets_Itself(r.data(), r.size());
        EXPECT_TRUE(meets || !cut) << Wkt_Ring(r);
        met += cut;
    }
    EXPECT_GT(met, 100);
    for (int k = 0; k < 50; ++k) {
        const Pts r = star(g, 0, 0, 5, 10, 8 + k);
        EXPECT_FALSE(Ring_Meets_Itself(r.data(), r.size())) << Wkt_Ring(r);
    }
}
