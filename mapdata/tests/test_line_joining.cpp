// Joining, dividing and cleaning up lines: the rules on small maps, and GEOS
// (shapely) as the outside reference on seeded random line sets with integer
// coordinates: the union of the lines (and of each object's lines) is the
// same before and after, joined lines are what line_merge gives, and no two
// lines overlap once duplicates are gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

#include "geometry_tool.h"
#include "map_fixtures.h"
#include "mapdata/line_joining.h"
#include "mapdata/line_topology.h"

using geometry_test::Wkt_Num;
using geometry_test::Run_Shapely;

namespace {

// Object kind 0 is an ordinary polygon kind whose elements are line numbers. Kind 1 is made
// aggregated, so the elements of its objects are object numbers. Both kinds accept every line
// kind, so a test can give any line to any object without breaking EXPECT_MAP_VALID on that
// account.
Map_Data Line_Map(int kinds = 1) {
    Map_Data m = Empty_Map();
    Add_ObjectKind(m, "面", Shape_Polygon, -1);
    Add_ObjectKind(m, "集成", Shape_Polygon, -1);
    for (int k = 0; k < kinds; ++k) Add_LineKind(m, "境界" + std::to_string(k), Line_Pattern{}, -1);
    m.ObjectKind_Data[0].Use_LineKind.assign(size_t(kinds), true);
    m.ObjectKind_Data[1].Use_LineKind.assign(size_t(kinds), true);
    Make_Aggregated(m, 1);
    return m;
}

int32_t Line(Map_Data& m, const std::vector<Point_Data>& pts, int32_t kind = 0) {
    const int32_t n = Add_Test_Line(m, pts, {{kind, -1, -1}});
    // The stored rectangle has to match the vertices, because Check_Same_Line also compares
    // rectangles and would call equal lines different. A line without vertices has no extent to
    // compute and keeps the rectangle Add_Test_Line gave it.
    if (!pts.empty()) m.Line_Data[size_t(n)].Rect = Get_Points_Rect(pts, 0, int32_t(pts.size()));
    return n;
}

std::vector<int32_t> All_Lines(const Map_Data& m) {
    std::vector<int32_t> l;
    for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) l.push_back(i);
    return l;
}

// Join_Lines rewrites both the count and the list it is given. Here both are local copies that are
// thrown away, so callers judge the outcome from the map alone.
void Join_All(Map_Data& m) {
    std::vector<int32_t> list = All_Lines(m);
    int32_t count = int32_t(list.size());
    Join_Lines(m, count, list, false, nullptr);
}

std::vector<Point_Data> Points_of(const Map_Data& m, int32_t line) {
    const Map_Line& l = m.Line_Data[size_t(line)];
    // Point_Num, not the size of Points, says how many vertices count. It must not exceed the
    // stored vertices, or the copy would run past their end; a test that sets a larger count must
    // not read that line through here.
    return std::vector<Point_Data>(l.Points.begin(), l.Points.begin() + l.Point_Num);
}

// MULTILINESTRING of the listed lines (those with two or more vertices).
std::string Wkt_Lines(const Map_Data& m, const std::vector<int32_t>& lines) {
    std::string s;
    for (int32_t i : lines) {
        const std::vector<Point_Data> p = Points_of(m, i);
        // A WKT line needs at least two vertices, so shorter lines are left out. They cover no
        // length, and the comparisons of unions do not miss them.
        if (p.size() < 2) continue;
        // The first line opens with a bracket and later ones with a comma before it, so two lines
        // give "(..), (..)", which the return statement wraps in one more pair of brackets.
        s += s.empty() ? "(" : ", (";
        for (size_t k = 0; k < p.size(); ++k) s += (k ? ", " : "") + Wkt_Num(p[k].X) + " " + Wkt_Num(p[k].Y);
        s += ")";
    }
    return s.empty() ? "MULTILINESTRING EMPTY" : "MULTILINESTRING (" + s + ")";
}

std::vector<int32_t> Object_Lines(const Map_Data& m, int32_t o) {
    const Map_Object& ob = m.Object_Data[size_t(o)];
    std::vector<int32_t> l;
    // Numbers come out in stored order and unchecked, so they may name no line. For an aggregated
    // object they are object numbers. Passing such a list to Wkt_Lines would index outside
    // Line_Data or pick unrelated lines.
    for (int32_t k = 0; k < ob.Element_Num; ++k) l.push_back(ob.Element[size_t(k)].Number);
    return l;
}

// n line objects, object o made of every n-th line from line o; returns the
// WKT of each object's lines.
std::vector<std::string> Add_Striped_Objects(Map_Data& m, int n) {
    std::vector<std::string> wkt;
    for (int o = 0; o < n; ++o) {
        std::vector<int32_t> els;
        for (int32_t l = o; l < m.Current_Map_Info.Line_Num; l += n) els.push_back(l);
        wkt.push_back(Wkt_Lines(m, Object_Lines(m, Add_Test_Object(m, 0, "o", els, -1, -1, Shape_Line))));
    }
    return wkt;
}

// Paths along distinct edges of a side x side grid (so no two overlap),
// each of up to `steps` edges; some close into rings.
std::vector<std::vector<Point_Data>> Grid_Paths(std::mt19937& rng, int side, int steps) {
    std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> used;
    // The two ends are put in order so that an edge walked in either direction gives the same key.
    // Without this a path could run back over an edge and overlap itself or another path.
    auto edge = [](std::pair<int, int> a, std::pair<int, int> b) { return a < b ? std::make_pair(a, b) : std::make_pair(b, a); };
    std::vector<std::vector<Point_Data>> paths;
    std::uniform_int_distribution<int> pos(0, side), dir(0, 3), len(1, steps);
    const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int tries = 0; tries < side * side * 3; ++tries) {
        std::pair<int, int> at{pos(rng), pos(rng)};
        std::vector<Point_Data> p{{float(at.first), float(at.second)}};
        const int want = len(rng);
        for (int s = 0; s < want; ++s) {
            bool moved = false;
            // Up to four directions are drawn for a step. If none leads to an unused edge inside
            // the grid, the path ends shorter than wanted and keeps the edges it has.
            for (int t = 0; t < 4 && !moved; ++t) {
                const int k = (dir(rng) + t) % 4;
                std::pair<int, int> nx{at.first + d[k][0], at.second + d[k][1]};
                // Coordinates run from 0 to side inclusive, so a grid of side 8 has 9 vertices in
                // each direction.
                if (nx.first < 0 || nx.second < 0 || nx.first > side || nx.second > side) continue;
                if (used.count(edge(at, nx))) continue;
                used.insert(edge(at, nx));
                at = nx;
                p.push_back({float(at.first), float(at.second)});
                moved = true;
            }
            if (!moved) break;
        }
        // A walk that could not take even one step has a single vertex and is dropped, so the
        // paths returned have at least one edge.
        if (p.size() >= 2) paths.push_back(p);
    }
    return paths;
}

// Each path cut at random interior vertices into pieces.
std::vector<std::vector<Point_Data>> Cut(std::mt19937& rng, const std::vector<std::vector<Point_Data>>& paths) {
    std::vector<std::vector<Point_Data>> pieces;
    std::bernoulli_distribution cut(0.4), flip(0.5);
    for (const auto& p : paths) {
        std::vector<Point_Data> cur{p[0]};
        for (size_t k = 1; k < p.size(); ++k) {
            cur.push_back(p[k]);
            // The last vertex is never a cut, as that would leave a piece of one vertex. The cut
            // vertex ends one piece and starts the next: a path A, B, C, D cut at B and C gives
            // AB, BC and CD.
            if (k + 1 < p.size() && cut(rng)) {
                pieces.push_back(cur);
                cur = {p[k]};
            }
        }
        pieces.push_back(cur);
    }
    // Half of the pieces are turned round and then all are shuffled, so a join has to cope with
    // first-to-first and last-to-last meetings and with neighbours far apart in line order.
    for (auto& p : pieces)
        if (flip(rng)) std::reverse(p.begin(), p.end());
    std::shuffle(pieces.begin(), pieces.end(), rng);
    return pieces;
}

}  // namespace

TEST(JoinLines, RulesAtMeetingPoints) {
    struct Case {
        const char* what;
        std::vector<std::vector<Point_Data>> lines;
        std::vector<int32_t> kinds;
        size_t lines_after;
    };
    // Two ends join only where exactly two line ends of one kind meet. With three ends at (1, 0)
    // there is no single partner. A vertex in the middle of a line is not an end, so a line
    // touching it stays apart. A closed line already has both of its own ends at the meeting
    // point, so the line that starts there is a third end.
    for (const Case& c : std::vector<Case>{
             {"two meet", {{{0, 0}, {1, 0}, {2, 0}}, {{2, 0}, {3, 1}}}, {0, 0}, 1},
             {"three meet", {{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, {{1, 0}, {1, 1}}}, {0, 0, 0}, 3},
             {"kinds differ", {{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}}, {0, 1}, 2},
             {"interior vertex", {{{0, 0}, {1, 0}, {2, 0}}, {{1, 0}, {1, 1}}}, {0, 0}, 2},
             {"both ends on one", {{{0, 0}, {1, 0}, {1, 1}}, {{1, 1}, {0, 1}, {0, 0}}}, {0, 0}, 1},
             {"closed", {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {{0, 0}, {-1, 0}}}, {0, 0}, 2},
         }) {
        Map_Data m = Line_Map(2);
        size_t vertices = 0;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            Line(m, c.lines[i], c.kinds[i]);
            vertices += c.lines[i].size();
        }
        Join_All(m);
        EXPECT_EQ(size_t(m.Current_Map_Info.Line_Num), c.lines_after) << c.what;
        if (c.lines_after == 1) {
            // A join keeps one of the two vertices that met. The first case has 3 + 2 vertices and
            // gives 5 - 2 + 1 = 4; the ring case has 3 + 3 and gives 5.
            EXPECT_EQ(size_t(m.Line_Data[0].Point_Num), vertices - c.lines.size() + 1) << c.what;
        }
        EXPECT_MAP_VALID(m);
    }
    // Both ends on one other line: joined at the first vertex only, closed.
    Map_Data m = Line_Map();
    Line(m, {{0, 0}, {1, 0}, {1, 1}});
    Line(m, {{1, 1}, {0, 1}, {0, 0}});
    Join_All(m);
    const std::vector<Point_Data> ring = Points_of(m, 0);
    ASSERT_EQ(ring.size(), 5u);
    EXPECT_TRUE(Same_Point(ring.front(), ring.back()));
    EXPECT_TRUE(Same_Point(ring[0], (Point_Data{1, 1})));  // the partner came first
}

TEST(JoinLines, UsersAndPeriodsMustAgree) {
    struct Case {
        const char* what;
        std::vector<int32_t> users_a, users_b;
        std::vector<Time_Span> span_a, span_b;
        bool joined;
    };
    // Lines that meet join only if the same objects use them for the same periods. Otherwise the
    // joined line would add to an object, or to a period, a stretch that it did not have before.
    for (const Case& c : std::vector<Case>{
             {"no users", {}, {}, {}, {}, true},
             {"same user", {0}, {0}, {}, {}, true},
             {"other user", {0}, {1}, {}, {}, false},
             {"one more user", {0, 1}, {0}, {}, {}, false},
             {"same periods", {0}, {0}, {{1, 5}}, {{1, 5}}, true},
             {"other periods", {0}, {0}, {{1, 5}}, {{1, 6}}, false},
         }) {
        Map_Data m = Line_Map();
        const int32_t a = Line(m, {{0, 0}, {1, 0}});
        const int32_t b = Line(m, {{1, 0}, {2, 0}});
        for (int o = 0; o < 2; ++o) Add_Test_Object(m, 0, "o" + std::to_string(o), {}, -1, -1, Shape_Line);
        // Elements are written straight into the object, so Span_Num and Element_Num have to be
        // kept equal to the sizes of their lists by hand.
        auto use = [&](const std::vector<int32_t>& users, int32_t line, const std::vector<Time_Span>& span) {
            for (int32_t o : users) {
                Map_Object& ob = m.Object_Data[size_t(o)];
                ob.Element.push_back(Object_Element{line, int32_t(span.size()), span});
                ob.Element_Num = int32_t(ob.Element.size());
            }
        };
        use(c.users_a, a, c.span_a);
        use(c.users_b, b, c.span_b);
        Join_All(m);
        EXPECT_EQ(m.Current_Map_Info.Line_Num, c.joined ? 1 : 2) << c.what;
        EXPECT_MAP_VALID(m);
        if (c.joined && !c.users_a.empty()) {
            EXPECT_EQ(m.Object_Data[0].Element_Num, 1) << c.what;
            EXPECT_EQ(m.Object_Data[0].Element[0].Number, 0) << c.what;
        }
    }
    // Different (line kind, period) lists of one kind stay apart too.
    Map_Data m = Line_Map();
    Line(m, {{0, 0}, {1, 0}});
    Line(m, {{1, 0}, {2, 0}});
    m.Line_Data[1].Kind[0].Start = 20000001;
    Join_All(m);
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 2);
}

TEST(JoinLines, RenumbersObjectsAndTheList) {
    Map_Data m = Line_Map(2);
    Line(m, {{5, 5}, {6, 6}}, 1);             // 0: elsewhere
    const int32_t b = Line(m, {{0, 0}, {1, 0}}, 1);  // 1: walked to first
    Line(m, {{9, 9}, {8, 8}}, 1);             // 2: elsewhere
    Line(m, {{2, 0}, {1, 0}}, 1);             // 3: partner
    Line(m, {{7, 7}, {7, 8}}, 1);             // 4: above the partner
    Add_Test_Object(m, 0, "A", {4, 1, 3, 0}, -1, -1, Shape_Line);
    std::vector<int32_t> list = {1, 3, 4, 0};
    int32_t count = 4;
    Join_Lines(m, count, list, false, nullptr);
    ASSERT_EQ(m.Current_Map_Info.Line_Num, 4);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(list, (std::vector<int32_t>{1, 3, 0}));
    EXPECT_EQ(Object_Lines(m, 0), (std::vector<int32_t>{3, 1, 0}));
    EXPECT_EQ(m.Line_Data[size_t(b)].Kind[0].Kind, 1);
    const std::vector<Point_Data> p = Points_of(m, b);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_TRUE(Same_Point(p[0], (Point_Data{0, 0})));
    EXPECT_TRUE(Same_Point(p[2], (Point_Data{2, 0})));
    EXPECT_EQ(m.Line_Data[size_t(b)].Rect.X2, 2);
    EXPECT_MAP_VALID(m);
}

TEST(JoinLines, EndsThatAgreeToSevenDigitsMeet) {
    Map_Data m = Line_Map();
    // The two values are neighbouring floats, about 0.000008 apart, so an exact comparison of the
    // ends would keep the lines apart.
    const float x = 123.4567f, nx = std::nextafter(x, 200.0f);
    ASSERT_NE(x, nx);
    Line(m, {{0, 0}, {x, 1}});
    Line(m, {{nx, 1}, {200, 2}});
    Line(m, {{300, 0}, {301.00001f, 0}});  // not listed: left as stored
    std::vector<int32_t> list = {0, 1};
    int32_t count = 2;
    Join_Lines(m, count, list, false, nullptr);
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 2);
    // The joined line has 2 + 2 - 1 = 3 vertices. The second line is gone, so the unlisted line
    // has moved from number 2 to number 1.
    EXPECT_EQ(m.Line_Data[0].Point_Num, 3);
    EXPECT_EQ(m.Line_Data[1].Points[1].X, 301.00001f);
}

TEST(JoinLines, ProgressAndBadInput) {
    Map_Data m = Line_Map();
    // The segments run from 0 to 1, from 3 to 4 and so on, with gaps between them. No ends meet
    // and the line count must not change, which leaves only the list handling and the progress
    // calls to be tested.
    for (int i = 0; i < 12; ++i) Line(m, {{float(3 * i), 0}, {float(3 * i + 1), 0}});
    Line(m, {});               // no vertices
    Line(m, {{50, 50}});       // one vertex
    Add_Test_Object(m, 0, "壊れ", {99, -3, 0}, -1, -1, Shape_Line);  // names lines that do not exist
    std::vector<int32_t> list = All_Lines(m);
    list.insert(list.end(), {-1, 1000, 3, INT32_MAX});
    int32_t count = INT32_MAX;  // more than the list holds
    Progress_Recorder progress;
    Join_Lines(m, count, list, true, &progress);
    EXPECT_EQ(count, 14);
    EXPECT_EQ(list, All_Lines(m));
    // Both passes start with 14, the length of the cleaned list, and not with the 18 entries given
    // or the count passed in. The display is shown once before the first pass and hidden once
    // after the second.
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"show", "start ライン結合中 14", "value 0",
                                                        "start ライン結合中 14", "value 10", "hide"}));
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 14);
    // Nothing to do on an empty list or an empty map.
    std::vector<int32_t> none;
    count = 0;
    // Asking for progress without giving an object to report to has to work too. The calls after
    // it use a range beyond the objects, of which there are none, and a range whose first line is
    // above its last.
    Join_Lines(m, count, none, true, nullptr);
    Map_Data empty = Line_Map();
    Join_Object_Lines(empty, 0, 100, false, nullptr);
    Connect_Lines_in_Range(empty, 5, 2, false, nullptr);
    EXPECT_EQ(empty.Current_Map_Info.Line_Num, 0);
}

// Pieces of non-overlapping grid paths, one kind, no users: the joined lines
// are what GEOS line_merge makes of the pieces, and the union stays.
TEST(JoinLines, MatchesLineMergeOnRandomPieces) {
    std::mt19937 rng(2131);
    std::vector<std::string> merge_in, union_in;
    for (int round = 0; round < 12; ++round) {
        Map_Data m = Line_Map();
        // The paths share no edge and all pieces have one kind and no users, so only the number of
        // ends at a point decides a join. That is also what line_merge goes by, which makes the
        // two results comparable.
        for (const auto& p : Cut(rng, Grid_Paths(rng, 8, 6))) Line(m, p);
        const std::string before = Wkt_Lines(m, All_Lines(m));
        Join_All(m);
        EXPECT_MAP_VALID(m);
        // One row holds the lines before and after, separated by a tab, and Run_Shapely answers
        // with one string for each row, "1" where the two agree.
        merge_in.push_back(before + "\t" + Wkt_Lines(m, All_Lines(m)));
    }
    const auto merged = Run_Shapely("merge_same", merge_in);
    // Stops here if an answer is missing; the loop below indexes both lists together and would
    // pair wrong rows or read past the end.
    ASSERT_EQ(merged.size(), merge_in.size());
    for (size_t i = 0; i < merged.size(); ++i) EXPECT_EQ(merged[i], "1") << merge_in[i];
}

// With two kinds and objects, each object's lines and all the lines together
// cover what they covered before.
TEST(JoinLines, ObjectsKeepTheirShapesOnRandomMaps) {
    std::mt19937 rng(7);
    std::vector<std::string> in;
    for (int round = 0; round < 8; ++round) {
        Map_Data m = Line_Map(2);
        std::uniform_int_distribution<int> kind(0, 1), users(0, 2), obj(0, 4);
        for (const auto& p : Cut(rng, Grid_Paths(rng, 7, 5))) Line(m, p, kind(rng));
        for (int o = 0; o < 5; ++o) Add_Test_Object(m, 0, "o" + std::to_string(o), {}, -1, -1, Shape_Line);
        // Each line is given to none, one or two objects. Both draws may hit the same object, so
        // an object can hold a line twice.
        for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l)
            for (int u = users(rng); u > 0; --u) {
                Map_Object& ob = m.Object_Data[size_t(obj(rng))];
                ob.Element.push_back(Object_Element{l, 0, {}});
                ob.Element_Num = int32_t(ob.Element.size());
            }
        std::vector<std::string> before;
        for (int o = 0; o < 5; ++o) before.push_back(Wkt_Lines(m, Object_Lines(m, o)));
        const std::string all = Wkt_Lines(m, All_Lines(m));
        const int32_t lines = m.Current_Map_Info.Line_Num;
        // Even rounds join by a range of objects and odd rounds by a range of lines, so both ways
        // in are held to the same rule.
        if (round % 2 == 0)
            Join_Object_Lines(m, 0, 4, false, nullptr);
        else
            Connect_Lines_in_Range(m, 0, lines - 1, false, nullptr);
        EXPECT_MAP_VALID(m);
        EXPECT_LE(m.Current_Map_Info.Line_Num, lines);
        for (int o = 0; o < 5; ++o) in.push_back(before[size_t(o)] + "\t" + Wkt_Lines(m, Object_Lines(m, o)));
        in.push_back(all + "\t" + Wkt_Lines(m, All_Lines(m)));
    }
    const auto out = Run_Shapely("union_equal", in);
    ASSERT_EQ(out.size(), in.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], "1") << in[i];
}

// Joining object by object over one use index gives, byte for byte, the map
// that joining each object alone (a fresh index and a deletion each time)
// gives: objects sharing lines, repeated and missing lines, periods that
// agree or not, an aggregated object, and object numbers out of order,
// repeated or naming nothing.
TEST(JoinLines, EachObjectInOnePassAsOneByOne) {
    std::mt19937 rng(4093);
    int32_t joined = 0;
    for (int round = 0; round < 10; ++round) {
        Map_Data m = Line_Map(2);
        for (int o = 0; o < 7; ++o) Add_Test_Object(m, 0, "o" + std::to_string(o), {}, -1, -1, Shape_Line);
        // The empty list stands twice, so about half of the elements carry no period and enough
        // neighbouring pieces agree to be joined.
        const std::vector<std::vector<Time_Span>> spans{{}, {}, {{1, 5}}, {{1, 5}, {7, 9}}};
        std::uniform_int_distribution<int> kind(0, 1), users(0, 3), obj(0, 6), span(0, 3);
        std::bernoulli_distribution odd(0.15);
        auto use = [&](int32_t line, const std::vector<std::pair<int, int>>& by) {
            for (const auto& [o, sp] : by) {
                Map_Object& ob = m.Object_Data[size_t(o)];
                const std::vector<Time_Span>& s = spans[size_t(sp)];
                ob.Element.push_back(Object_Element{line, int32_t(s.size()), s});
                ob.Element_Num = int32_t(ob.Element.size());
            }
        };
        // The pieces of a path mostly share its kind and users, so that many
        // join; now and then a piece has other users and stops a join.
        for (const auto& path : Grid_Paths(rng, 9, 6)) {
            const int k = kind(rng);
            auto pick = [&] {
                std::vector<std::pair<int, int>> by;
                for (int u = users(rng); u > 0; --u) by.push_back({obj(rng), span(rng)});
                return by;
            };
            const std::vector<std::pair<int, int>> by = pick();
            for (const auto& piece : Cut(rng, {path})) use(Line(m, piece, k), odd(rng) ? pick() : by);
        }
        const int32_t lines = m.Current_Map_Info.Line_Num;
        // The highest line number is lines - 1, so this element names nothing, once without a
        // period and once with one. Both ways of joining must leave such elements in the same
        // state.
        use(lines, {{2, 0}, {5, 2}});  // names no line
        Add_Test_Object(m, 1, "集", {0, 1, 2}, -1, -1, Shape_Polygon);
        // Objects are numbered 0 to 7, and 7 is the aggregated one. So -1 and 9 name nothing and 3
        // comes twice. The order is mixed because joining one object's lines renumbers the lines
        // of the objects that follow.
        const std::vector<int32_t> order{3, 0, 6, -1, 1, 3, 9, 5, 2, 7, 4};
        // The copy must be taken before either way of joining runs, so that both start from the
        // same map.
        Map_Data one_by_one = m;
        for (int32_t o : order) Join_Object_Lines(one_by_one, o, o, false, nullptr);
        Join_Lines_of_Each_Object(m, order, false, nullptr);
        EXPECT_EQ(Map_Bytes(m), Map_Bytes(one_by_one)) << "round " << round;
        joined += lines - m.Current_Map_Info.Line_Num;
    }
    // Two maps that were never changed would also be equal. This makes sure that the ten rounds
    // together really joined lines, more than 50 of them.
    EXPECT_GT(joined, 50);
}

TEST(DivideLine, BothObjectsGetTheNewLineWithTheirPeriods) {
    Map_Data m = Line_Map();
    const int32_t a = Line(m, {{0, 0}, {1, 0}, {2, 0}, {3, 1}});
    Line(m, {{3, 1}, {0, 0}});
    Add_Test_Object(m, 0, "A", {0, 1});
    Add_Test_Object(m, 0, "B", {0});
    m.Object_Data[1].Element[0].Span = {{19800001, 19991231}};
    m.Object_Data[1].Element[0].Span_Num = 1;
    ASSERT_TRUE(Divide_Line(m, a, 2));
    ASSERT_EQ(m.Current_Map_Info.Line_Num, 3);
    EXPECT_EQ(Points_of(m, 0).size(), 3u);
    const std::vector<Point_Data> tail = Points_of(m, 2);
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_TRUE(Same_Point(tail[0], (Point_Data{2, 0})));
    EXPECT_EQ(Object_Lines(m, 0), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(Object_Lines(m, 1), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(m.Object_Data[1].Element[1].Span_Num, 1);
    EXPECT_EQ(m.Object_Data[1].Element[1].Span[0].Start, 19800001);
    EXPECT_EQ(m.Line_Data[0].End_Connect, 2);
    EXPECT_EQ(m.Line_Data[2].End_Connect, 2);
    EXPECT_EQ(m.Line_Data[0].Rect.X2, 2);
    EXPECT_EQ(m.Object_Data[0].Shape, Shape_Polygon);
    EXPECT_EQ(m.Edit_Line.Point_Num, 3);
    EXPECT_MAP_VALID(m);
    // Outside 0 < k < last vertex, and lines that do not exist: refused.
    for (auto [line, k] : {std::pair{0, 0}, {0, 2}, {0, -1}, {9, 1}, {-1, 1}}) EXPECT_FALSE(Divide_Line(m, line, k));
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 3);
}

TEST(DivideLine, RandomCutsKeepEveryObjectsUnion) {
    std::mt19937 rng(44);
    std::vector<std::string> in;
    for (int round = 0; round < 6; ++round) {
        Map_Data m = Line_Map();
        for (const auto& p : Grid_Paths(rng, 6, 6)) Line(m, p);
        const std::vector<std::string> before = Add_Striped_Objects(m, 3);
        // The count is taken before the loop, so the tails that are added during it are not cut
        // again.
        const int32_t lines = m.Current_Map_Info.Line_Num;
        for (int32_t l = 0; l < lines; ++l) {
            const int32_t n = m.Line_Data[size_t(l)].Point_Num;
            // Only a line of three or more vertices has one between its ends. The draw from 1 to n
            // - 2 keeps to those, so each call must succeed.
            if (n >= 3) {
                ASSERT_TRUE(Divide_Line(m, l, std::uniform_int_distribution<int>(1, n - 2)(rng)));
            }
        }
        EXPECT_MAP_VALID(m);
        for (int o = 0; o < 3; ++o) in.push_back(before[size_t(o)] + "\t" + Wkt_Lines(m, Object_Lines(m, o)));
    }
    const auto out = Run_Shapely("union_equal", in);
    ASSERT_EQ(out.size(), in.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], "1") << in[i];
}

TEST(SameLines, GeometryComparison) {
    struct Case {
        const char* what;
        std::vector<Point_Data> a, b;
        bool same;
    };
    const std::vector<Point_Data> ring = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    // Vertices are compared, not the ground covered: the count case adds (0.5, 0) on a straight
    // segment and must be different. A ring may start at any of its vertices and run either way,
    // while an open line may only be reversed.
    for (const Case& c : std::vector<Case>{
             {"equal", {{0, 0}, {1, 1}, {2, 0}}, {{0, 0}, {1, 1}, {2, 0}}, true},
             {"reversed", {{0, 0}, {1, 1}, {2, 0}}, {{2, 0}, {1, 1}, {0, 0}}, true},
             {"other middle", {{0, 0}, {1, 1}, {2, 0}}, {{0, 0}, {1, 2}, {2, 0}}, false},
             {"ring rotated", ring, {{2, 2}, {0, 2}, {0, 0}, {2, 0}, {2, 2}}, true},
             {"ring rotated back", ring, {{2, 2}, {2, 0}, {0, 0}, {0, 2}, {2, 2}}, true},
             {"ring reversed", ring, {{0, 0}, {0, 2}, {2, 2}, {2, 0}, {0, 0}}, true},
             {"ring other", ring, {{0, 0}, {2, 0}, {2, 3}, {0, 2}, {0, 0}}, false},
             {"count", {{0, 0}, {1, 0}}, {{0, 0}, {0.5f, 0}, {1, 0}}, false},
         }) {
        Map_Data m = Line_Map();
        Line(m, c.a);
        Line(m, c.b);
        EXPECT_EQ(Check_Same_Line(m, 0, 1), c.same) << c.what;
        EXPECT_EQ(Check_Same_Line_and_Time(m, 0, 1), c.same) << c.what;
    }
    Map_Data m = Line_Map(2);
    Line(m, {{0, 0}, {1, 0}});
    Line(m, {{0, 0}, {1, 0}}, 1);
    Line(m, {{0, 0}, {1, 0}});
    m.Line_Data[2].Rect.X2 = 5;  // equal vertices, other stored rectangle
    EXPECT_TRUE(Check_Same_Line(m, 0, 1));
    EXPECT_FALSE(Check_Same_Line_and_Time(m, 0, 1));
    EXPECT_FALSE(Check_Same_Line(m, 0, 2));
    EXPECT_FALSE(Check_Same_Line(m, 0, 7));
}

// Non-overlapping lines plus copies (as stored, reversed, rings from another
// vertex) used by objects: afterwards no two lines overlap, every object
// covers what it covered, and each copy's users name the original.
TEST(SameLines, DuplicatesGoOnRandomMaps) {
    std::mt19937 rng(99);
    std::vector<std::string> overlap_in, union_in;
    for (int round = 0; round < 6; ++round) {
        Map_Data m = Line_Map();
        const auto paths = Grid_Paths(rng, 7, 6);
        for (const auto& p : paths) Line(m, p);
        // Paths share no edge, so no two of these lines are the same. After the copies are deleted
        // the count has to be back at exactly this number.
        const int32_t base = m.Current_Map_Info.Line_Num;
        std::uniform_int_distribution<int32_t> pick(0, base - 1);
        for (int d = 0; d < base / 2; ++d) {
            std::vector<Point_Data> p = paths[size_t(pick(rng))];
            if (d % 2) std::reverse(p.begin(), p.end());
            // A ring repeats its first vertex at the end. That repeat is taken off, the rest is
            // turned by one and the new first vertex is added again, so A, B, C, D, A becomes B,
            // C, D, A, B.
            if (Same_Point(p.front(), p.back()) && p.size() > 3) {
                p.pop_back();
                std::rotate(p.begin(), p.begin() + 1, p.end());
                p.push_back(p.front());
            }
            Line(m, p);
        }
        // The objects are added after the copies, so many of them name a copy. Their shapes
        // survive only if these elements are changed to the original's number when the copy goes.
        const std::vector<std::string> before = Add_Striped_Objects(m, 4);
        Delete_Same_Lines(m);
        EXPECT_MAP_VALID(m);
        EXPECT_EQ(m.Current_Map_Info.Line_Num, base);
        overlap_in.push_back(Wkt_Lines(m, All_Lines(m)));
        for (int o = 0; o < 4; ++o) union_in.push_back(before[size_t(o)] + "\t" + Wkt_Lines(m, Object_Lines(m, o)));
    }
    const auto overlaps = Run_Shapely("overlaps", overlap_in);
    ASSERT_EQ(overlaps.size(), overlap_in.size());
    for (size_t i = 0; i < overlaps.size(); ++i) EXPECT_EQ(overlaps[i], "0") << overlap_in[i];
    const auto same = Run_Shapely("union_equal", union_in);
    ASSERT_EQ(same.size(), union_in.size());
    for (size_t i = 0; i < same.size(); ++i) EXPECT_EQ(same[i], "1") << union_in[i];
}

TEST(CleanUp, RepeatedVerticesAndInvalidLines) {
    Map_Data m = Line_Map();
    Line(m, {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 0}});  // 0: repeats dropped
    Line(m, {{5, 5}, {5, 5}, {5, 5}});                          // 1: one point repeated, used
    Line(m, {{7, 7}});                                          // 2: one vertex
    Line(m, {});                                                // 3: none
    Line(m, {{8, 8}, {9, 9}});                                  // 4: kept
    Add_Test_Object(m, 0, "A", {1, 4, 0, 2});
    Delete_Invalid_Lines(m);
    ASSERT_EQ(m.Current_Map_Info.Line_Num, 2);
    EXPECT_EQ(Points_of(m, 0).size(), 3u);
    EXPECT_EQ(Object_Lines(m, 0), (std::vector<int32_t>{1, 0}));
    EXPECT_MAP_VALID(m);
    Map_Data empty = Line_Map();
    Delete_Invalid_Lines(empty);
    Remove_Same_Points(empty, 0);
    EXPECT_EQ(empty.Current_Map_Info.Line_Num, 0);
}

TEST(CleanUp, DeletingLinesAndObjects) {
    Map_Data m = Line_Map();
    for (int i = 0; i < 5; ++i) Line(m, {{float(i), 0}, {float(i), 1}});
    Add_Test_Object(m, 0, "A", {1, 3, 4}, -1, -1, Shape_Line);   // 0
    Add_Test_Object(m, 0, "B", {3}, -1, -1, Shape_Line);         // 1
    Add_Test_Object(m, 0, "点", {}, -1, -1, Shape_Point);        // 2: kept without elements
    Add_Test_Object(m, 1, "集成", {0, 1, 4}, -1, -1, Shape_Line); // 3: members 0, 1, 4
    Add_Test_Object(m, 0, "後", {4}, -1, -1, Shape_Line);        // 4
    // Deleting object 1 later drops the first entry, leaves -1 and 0 as they are and turns 3 into
    // 2, which makes -1, 0, 2.
    m.Object_Data[4].Succession = {{1, 20000001}, {-1, 20000002}, {0, 20000003}, {3, 20000004}};
    m.Object_Data[4].Succession_Num = 4;
    Count_Line_Use(m);
    // Without force a used line stays; repeated and foreign entries are
    // passed over.
    Delete_Lines(m, 5, {3, 0, 0, -2, 44}, false, false);
    ASSERT_EQ(m.Current_Map_Info.Line_Num, 4);
    EXPECT_EQ(Object_Lines(m, 0), (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ(Object_Lines(m, 1), (std::vector<int32_t>{2}));
    // Forced, with shapes recomputed: B loses its only line.
    Delete_Line(m, 2, true);
    EXPECT_EQ(Object_Lines(m, 0), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(m.Object_Data[1].Element_Num, 0);
    // The elements of an aggregated object are object numbers. They must not shift when a line
    // goes, though they may look like numbers of the lines that moved.
    EXPECT_EQ(Object_Lines(m, 3), (std::vector<int32_t>{0, 1, 4}));  // members untouched
    EXPECT_MAP_VALID(m);

    Delete_Objects(m, 1, {1});
    ASSERT_EQ(m.Current_Map_Info.Object_Num, 4);
    EXPECT_EQ(Object_Lines(m, 2), (std::vector<int32_t>{0, 3}));  // the aggregate lost member 1, 4 became 3
    const Map_Object& after = m.Object_Data[3];
    ASSERT_EQ(after.Succession_Num, 3);
    EXPECT_EQ(after.Succession[0].Number, -1);
    EXPECT_EQ(after.Succession[1].Number, 0);
    EXPECT_EQ(after.Succession[2].Number, 2);
    EXPECT_EQ(m.Line_Data[2].Use_Num, 2);  // recounted: objects A and 後
    EXPECT_MAP_VALID(m);

    // The last object, now number 3, is a line object. Without elements it has to go, while the
    // point object, which never has elements, stays as number 1.
    Map_Object& empty_line = m.Object_Data[m.Current_Map_Info.Object_Num - 1];
    empty_line.Element.clear();
    empty_line.Element_Num = 0;
    Delete_Empty_Objects(m);
    EXPECT_EQ(m.Current_Map_Info.Object_Num, 3);
    EXPECT_EQ(m.Object_Data[1].Shape, Shape_Point);
    EXPECT_MAP_VALID(m);
}

// Lines of no or one vertex, a vertex count beyond the stored vertices,
// elements naming lines that do not exist and counts beyond the lists: every
// operation finishes, keeps the foreign references as they were and
// renumbers the real ones.
TEST(CleanUp, BadInputGivesAClearResult) {
    Map_Data m = Line_Map();
    Line(m, {});                           // 0
    Line(m, {{1, 1}});                     // 1
    Line(m, {{0, 0}, {1, 0}, {2, 0}});     // 2
    Line(m, {{2, 0}, {3, 0}});             // 3
    Line(m, {{0, 0}, {1, 0}, {2, 0}});     // 4: a copy of 2
    m.Line_Data[1].Point_Num = 40;         // more than it holds
    Add_Test_Object(m, 0, "壊れ", {99, 2, -5, 4, 3}, -1, -1, Shape_Line);
    Count_Line_Use(m);
    EXPECT_EQ(m.Line_Data[2].Use_Num, 1);
    Check_Line_Connection(m, nullptr);
    EXPECT_EQ(m.Line_Data[1].End_Connect, 3);  // its one vertex is first and last
    std::vector<int32_t> users;
    EXPECT_EQ(Get_Objects_Using_Line(m, 99, users), 0);
    EXPECT_FALSE(Divide_Line(m, 1, 1));
    {
        // Divides a copy, so the steps below still start from the undivided map.
        Map_Data divided = m;
        ASSERT_TRUE(Divide_Line(divided, 2, 1));  // the object's shape and rectangle come from its real lines
        EXPECT_EQ(Object_Lines(divided, 0), (std::vector<int32_t>{99, 2, -5, 4, 3, 5}));
        EXPECT_EQ(divided.Object_Data[0].Rect.X2, 3);
    }
    Delete_Same_Lines(m);
    ASSERT_EQ(m.Current_Map_Info.Line_Num, 4);
    EXPECT_EQ(Object_Lines(m, 0), (std::vector<int32_t>{99, 2, -5, 2, 3}));
    Join_All(m);  // 2 and 3 are used by the same object alike
    ASSERT_EQ(m.Current_Map_Info.Line_Num, 3);
    EXPECT_EQ(Object_Lines(m, 0), (std::vector<int32_t>{99, 2, -5, 2}));
    Delete_Invalid_Lines(m);
    ASSERT_EQ(m.Current_Map_Info.Line_Num, 1);
    EXPECT_EQ(Object_Lines(m, 0), (std::vector<int32_t>{99, 0, -5, 0}));
    EXPECT_EQ(m.Line_Data[0].Point_Num, 4);
    Delete_Lines(m, INT32_MAX, {0, 0, 12}, true, true);
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 0);
    EXPECT_EQ(Object_Lines(m, 0), (std::vector<int32_t>{99, -5}));
    Delete_Objects(m, INT32_MAX, {-1, 5});
    EXPECT_EQ(m.Current_Map_Info.Object_Num, 1);
    // The same number twice must delete one object only. The two calls that follow get a map with
    // no lines and no objects and only have to return.
    Delete_Objects(m, 2, {0, 0});
    EXPECT_EQ(m.Current_Map_Info.Object_Num, 0);
    Delete_Same_Lines(m);
    Delete_Empty_Objects(m);
}

// Random lines with repeated vertices, one-point lines and lines of one point
// repeated: after Delete_Invalid_Lines every line has two or more vertices,
// none repeated, and the lines cover what they covered (GEOS union).
TEST(CleanUp, InvalidLinesGoOnRandomMaps) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> c(0, 9), len(1, 6);
    std::bernoulli_distribution repeat(0.3);
    std::vector<std::string> in;
    for (int round = 0; round < 10; ++round) {
        Map_Data m = Line_Map();
        for (int i = 0; i < 40; ++i) {
            std::vector<Point_Data> p;
            const int n = len(rng);
            for (int k = 0; k < n; ++k) {
                // Repeats the previous vertex about three times in ten. Along with lengths from 1
                // to 6 this gives one-vertex lines, lines of one point repeated and good lines
                // with repeats inside.
                if (!p.empty() && repeat(rng))
                    p.push_back(p.back());
                else
                    p.push_back({float(c(rng)), float(c(rng))});
            }
            Line(m, p);
        }
        const std::string before = Wkt_Lines(m, All_Lines(m));
        Delete_Invalid_Lines(m);
        EXPECT_MAP_VALID(m);
        for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l) {
            const std::vector<Point_Data> p = Points_of(m, l);
            // Stops the test at the first line that is too short, since a line of one vertex would
            // pass the check for repeats below without being looked at.
            ASSERT_GE(p.size(), 2u);
            for (size_t k = 1; k < p.size(); ++k) EXPECT_FALSE(Same_Point(p[k], p[k - 1]));
        }
        in.push_back(before + "\t" + Wkt_Lines(m, All_Lines(m)));
    }
    const auto out = Run_Shapely("union_equal", in);
    ASSERT_EQ(out.size(), in.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i], "1") << in[i];
}
