/*
 * Checks the answers of clsSpatialIndexSearch against slow reference scans over the same stored
 * objects, and pins its rules with small hand-worked cases. A random test fills an index through a
 * local add lambda, builds the grid with AddEnd, and runs a check helper three times: after the
 * build, after removals and late additions, and after Refresh. The reference scans read the
 * extent, cell sizes and margin from the index under test, so the values of that geometry are
 * asserted separately in the hand-worked cases. Data and queries draw from one seeded generator
 * per test or case, so adding or moving a draw changes everything generated after it.
 */
#include "common/spatial_index.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Ints = std::vector<int32_t>;

// Collects the misuse messages of the indexes it is given to instead of
// printing them.
struct MessageCapture {
    // Both vectors grow together, so entry i of each belongs to the same message.
    std::vector<std::string> texts;
    std::vector<bool> icons;
    // The returned lambda keeps the address of this capture, so the capture must stay in place and
    // outlive every index that was given the handler. Declaring it before those indexes ensures
    // this, because locals are destroyed in reverse order.
    SpatialIndex_Message_Handler Handler() {
        return [this](const std::string& t, bool icon) {
            texts.push_back(t);
            icons.push_back(icon);
        };
    }
};

// ---- the brute-force oracle ----------------------------------------------------
//
// Scans every live object in number order and applies the index's rules
// directly: a query outside the grid finds nothing; lines count when strictly
// closer than the search distance (first examined wins); points when not
// farther (all at the smallest distance, in order); rectangles edges included.

bool inside_grid(const clsSpatialIndexSearch& ix, float x, float y) {
    const Rect_Data& e = ix.Extent();
    // The cell number stays a float until it has been compared, so a huge or NaN value is never
    // converted to an integer.
    const float c = std::floor((x - e.X1) / ix.Cell_Width());
    const float r = std::floor((y - e.Y1) / ix.Cell_Height());
    // The upper bound is inclusive because a point on the right or lower edge falls into cell n
    // itself: with origin 0, cell width 5 and n = 2, x = 10 gives column 2 and x = 15 gives 3,
    // which is outside. A NaN coordinate fails the comparisons and also counts as outside.
    return c >= 0 && c <= ix.Cell_Max() && r >= 0 && r <= ix.Cell_Max();
}

// Point to segment distance written from the rule: perpendicular foot when it
// falls on the segment (bounds included), otherwise the nearer end, the second
// end on a tie.
double seg_distance(float px, float py, Point_Data a, Point_Data b, float& nx, float& ny) {
    // Widening before subtracting avoids float rounding in the differences; callers narrow the
    // result to float only when they store it.
    const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
    const double da = std::sqrt((double(px) - a.X) * (double(px) - a.X) + (double(py) - a.Y) * (double(py) - a.Y));
    const double db = std::sqrt((double(px) - b.X) * (double(px) - b.X) + (double(py) - b.Y) * (double(py) - b.Y));
    // This branch also takes a segment whose two ends coincide, provided py equals their Y. For
    // any other py such a segment falls through to the end distances, and the slope below is never
    // computed with dx = 0.
    if (dx == 0 && std::min(a.Y, b.Y) <= py && py <= std::max(a.Y, b.Y)) {
        nx = a.X, ny = py;
        return std::fabs(double(px) - a.X);
    }
    if (dx != 0 && dy == 0 && std::min(a.X, b.X) <= px && px <= std::max(a.X, b.X)) {
        nx = px, ny = a.Y;
        return std::fabs(double(py) - a.Y);
    }
    if (dx != 0 && dy != 0) {
        // Intersects the segment's line y = m*x + b1 with the perpendicular through the query
        // point, y = m2*x + b2. For a = (0,0), b = (4,4) and p = (4,0): m = 1, b1 = 0, m2 = -1, b2
        // = 4, so xf = 4 / 2 = 2 and the foot is (2,2). Both dx and dy must be nonzero, or a
        // division by zero would follow.
        const double m = dy / dx, b1 = a.Y - m * a.X, m2 = -1 / m, b2 = py - m2 * px;
        const double xf = (b2 - b1) / (m - m2);
        // Testing X alone is enough, because on a slanted line the X of the foot fixes its Y.
        if (std::min(a.X, b.X) <= xf && xf <= std::max(a.X, b.X)) {
            nx = float(xf), ny = float(b1 + m * xf);
            // The distance comes from the cross product divided by the segment length, not from
            // the rounded foot. In the example above it is 16 / sqrt(32), about 2.83.
            return std::fabs(a.X * dy + py * dx - px * dy - a.Y * dx) / std::sqrt(dx * dx + dy * dy);
        }
    }
    // The strict comparison sends equal end distances to the second end.
    if (da < db) {
        nx = a.X, ny = a.Y;
        return da;
    }
    nx = b.X, ny = b.Y;
    return db;
}

struct LineHit {
    // An obj of -1 means no line was found, the same value GetNearestLineNumber is expected to
    // return in that case.
    int32_t obj = -1, seg = 0;
    float dist = 0;
};

LineHit brute_line(const clsSpatialIndexSearch& ix, float x, float y, float base) {
    LineHit h;
    if (ix.Object_Count() == 0 || !inside_grid(ix, x, y)) return h;
    // The search limit is the smaller of margin and base distance. Because the test below is
    // strict, a line at exactly this limit is not a hit, and a margin of 0 finds nothing even on
    // the line itself.
    float best = std::min(ix.ExtraRange_Size(), base);
    for (int32_t o = 0; o < ix.Object_Count(); ++o) {
        const auto& ob = ix.Object(o);
        if (ob.Removed) continue;
        // Writing i + 1 < Point_Num means an object with no point or one point contributes no
        // segment.
        for (int32_t i = 0; i + 1 < ob.Point_Num; ++i) {
            float nx, ny;
            const double d = seg_distance(x, y, ob.Points[i], ob.Points[i + 1], nx, ny);
            if (d < best) {
                // The narrowed distance serves both as the limit for the following segments and as
                // the reported distance, which check_lines compares with the index's answer for
                // exact equality.
                best = float(d);
                h = {o, i, best};
            }
        }
    }
    return h;
}

void brute_nearest_points(const clsSpatialIndexSearch& ix, float x, float y, float base, int32_t except_obj,
                          std::optional<int32_t> except_tag, Ints& on, Ints& pn) {
    on.clear(), pn.clear();
    if (ix.Object_Count() == 0 || !inside_grid(ix, x, y)) return;
    // Unlike the line search, a point at exactly this limit is still accepted.
    const float limit = std::min(base, ix.ExtraRange_Size());
    float best = 0;
    bool any = false;
    // The first pass finds the smallest distance within the limit and the second collects every
    // point at that distance. Collecting in a separate scan keeps the results in object and point
    // order.
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t o = 0; o < ix.Object_Count(); ++o) {
            const auto& ob = ix.Object(o);
            if (ob.Removed || o == except_obj || (except_tag && ob.Tag == *except_tag)) continue;
            for (int32_t i = 0; i < ob.Point_Num; ++i) {
                const auto& p = ob.Points[i];
                // Ties are decided on the distance rounded to float. Both passes evaluate the same
                // expression, so the equality test in the second pass meets the very value that
                // the first one stored.
                const float d =
                    float(std::sqrt((double(x) - p.X) * (double(x) - p.X) + (double(y) - p.Y) * (double(y) - p.Y)));
                if (d > limit) continue;
                if (pass == 0) {
                    if (!any || d < best) best = d;
                    any = true;
                } else if (d == best) {
                    on.push_back(o), pn.push_back(i);
                }
            }
        }
        // Without any point in reach, best was never set, so the second pass must not run.
        if (!any) return;
    }
}

int32_t brute_same(const clsSpatialIndexSearch& ix, float x, float y, Ints& on, Ints& pn) {
    on.clear(), pn.clear();
    // An empty index or a query outside the grid gives -1, while a query inside the grid that
    // matches nothing gives 0. The check helper relies on this difference.
    if (ix.Object_Count() == 0 || !inside_grid(ix, x, y)) return -1;
    for (int32_t o = 0; o < ix.Object_Count(); ++o) {
        const auto& ob = ix.Object(o);
        if (ob.Removed) continue;
        for (int32_t i = 0; i < ob.Point_Num; ++i) {
            if (ob.Points[i].X == x && ob.Points[i].Y == y) on.push_back(o), pn.push_back(i);
        }
    }
    return int32_t(on.size());
}

// A rectangle object keeps two opposite corners as its first two points, so this may only be
// called on objects of a rectangle index.
Rect_Data rect_of(const SpatialIndex_Object& o) { return Get_Rect_of_Two_Points(o.Points[0], o.Points[1]); }

Ints brute_rect_in(const clsSpatialIndexSearch& ix, float x, float y) {
    Ints r;
    if (ix.Object_Count() == 0 || !inside_grid(ix, x, y)) return r;
    // Rectangles whose box grown by the margin misses the extent are in no
    // cell (the grid reaches a cell beyond the extent).
    const Rect_Data& ex = ix.Extent();
    const float e = ix.ExtraRange_Size();
    for (int32_t o = 0; o < ix.Object_Count(); ++o) {
        const auto& ob = ix.Object(o);
        const Rect_Data q = rect_of(ob);
        const Rect_Data g{q.X1 - e, q.Y1 - e, q.X2 + e, q.Y2 + e};
        // Phrased as "not disjoint", so a NaN in the grown box leaves entered true. The range test
        // on the next line then rejects a rectangle with a NaN side, since every comparison with
        // NaN is false.
        const bool entered = !(g.X1 > ex.X2 || g.Y1 > ex.Y2 || g.X2 < ex.X1 || g.Y2 < ex.Y1);
        if (!ob.Removed && entered && q.X1 <= x && x <= q.X2 && q.Y1 <= y && y <= q.Y2) r.push_back(o);
    }
    return r;
}

Ints brute_rect_cross(const clsSpatialIndexSearch& ix, Rect_Data q) {
    Ints r;
    // No extent test is made here, so this set matches the grid's answer only while the rectangles
    // lie within the extent. check_rects uses it on such data; the wilder rectangles are compared
    // with the visit-order scan alone.
    for (int32_t o = 0; o < ix.Object_Count(); ++o) {
        const auto& ob = ix.Object(o);
        const Rect_Data a = rect_of(ob);
        if (!ob.Removed && !(a.X1 > q.X2 || a.Y1 > q.Y2 || a.X2 < q.X1 || a.Y2 < q.Y1)) r.push_back(o);
    }
    return r;
}

// The window query in the order the index visits its cells: column by
// column, rows within, each cell's rectangles in object order (the cells a
// rectangle is entered into are those its box grown by the margin covers,
// clamped to the grid); a rectangle is examined the first time it is met.
int32_t cell_coord(float v, float origin, float size, int32_t n) {
    // Comparing as float before the cast keeps infinite and huge values away from the integer
    // conversion. With origin 0, size 5 and n = 2, v = -3 gives 0, v = 12 gives 2 and v = 17 is
    // clamped from 3 to 2. NaN fails the first comparison and lands in cell 0.
    const float f = std::floor((v - origin) / size);
    return f >= 0 ? (f > float(n) ? n : int32_t(f)) : 0;
}

Ints brute_rect_cross_in_visit_order(const clsSpatialIndexSearch& ix, Rect_Data q) {
    Ints r;
    const Rect_Data& ex = ix.Extent();
    // With a NaN on either side the comparisons involving it are false, so such a rectangle is not
    // disjoint from anything on that side.
    auto disjoint = [](const Rect_Data& a, const Rect_Data& b) {
        return a.X1 > b.X2 || a.Y1 > b.Y2 || a.X2 < b.X1 || a.Y2 < b.Y1;
    };
    // A window beside the extent must stop here: clamping would otherwise move it onto the edge
    // cells and report rectangles from there.
    if (ix.Object_Count() == 0 || disjoint(q, ex)) return r;
    const int32_t n = ix.Cell_Max();
    const float w = ix.Cell_Width(), h = ix.Cell_Height(), e = ix.ExtraRange_Size();
    const int32_t c1 = cell_coord(q.X1, ex.X1, w, n), c2 = cell_coord(q.X2, ex.X1, w, n);
    const int32_t r1 = cell_coord(q.Y1, ex.Y1, h, n), r2 = cell_coord(q.Y2, ex.Y1, h, n);
    struct Range {
        int32_t object, col1, col2, row1, row2;
    };
    std::vector<Range> in_window;
    for (int32_t o = 0; o < ix.Object_Count(); ++o) {
        const auto ob = ix.Object(o);
        if (ob.Removed) continue;
        const Rect_Data a = rect_of(ob);
        const Rect_Data g{a.X1 - e, a.Y1 - e, a.X2 + e, a.Y2 + e};
        if (disjoint(g, ex)) continue;
        // These are the cells the rectangle would be entered into, computed from its box grown by
        // the margin and clamped in the same way as the window.
        const Range k{o, cell_coord(g.X1, ex.X1, w, n), cell_coord(g.X2, ex.X1, w, n), cell_coord(g.Y1, ex.Y1, h, n),
                      cell_coord(g.Y2, ex.Y1, h, n)};
        // Drops only rectangles that share no cell with the window, so the result is unchanged and
        // the triple loop below stays short. The list keeps object order, which gives the order
        // within each cell.
        if (k.col2 >= c1 && k.col1 <= c2 && k.row2 >= r1 && k.row1 <= r2) in_window.push_back(k);
    }
    std::vector<bool> seen(size_t(ix.Object_Count()), false);
    for (int32_t col = c1; col <= c2; ++col)
        for (int32_t row = r1; row <= r2; ++row)
            for (const Range& k : in_window) {
                if (col < k.col1 || col > k.col2 || row < k.row1 || row > k.row2 || seen[k.object]) continue;
                // Marked before the overlap test, because that test does not depend on the cell: a
                // rectangle rejected once would be rejected again. If rectangle 0 is first met in
                // column 3 and rectangle 1 in column 1, the result is 1, 0.
                seen[k.object] = true;
                if (!disjoint(rect_of(ix.Object(k.object)), q)) r.push_back(k.object);
            }
    return r;
}

Ints tags_of(const clsSpatialIndexSearch& ix, const Ints& objs) {
    Ints t;
    // Tags are read from the objects at the time of the check, so after ChangeTagValue the queries
    // are held to the current tags.
    for (int32_t o : objs) t.push_back(ix.Object(o).Tag);
    return t;
}

// ---- random data ----------------------------------------------------------------

struct Rng {
    // The fixed seed repeats the engine's sequence on every run. How the distributions map it to
    // values is left to the standard library, so the exact data may differ between libraries.
    std::mt19937 gen{12345};
    float uni(float a, float b) { return std::uniform_real_distribution<float>(a, b)(gen); }
    // Both bounds are inclusive, so pick(0, 4) == 0 holds one time in five, and indexing a
    // container needs size - 1 as the upper bound.
    int pick(int a, int b) { return std::uniform_int_distribution<int>(a, b)(gen); }
};

// Query points: random ones, some exactly on stored points, some beyond the
// extent.
std::vector<Point_Data> query_points(Rng& rng, const clsSpatialIndexSearch& ix, int n) {
    std::vector<Point_Data> q;
    for (int k = 0; k < n; ++k) {
        // Of the ten equally likely modes, three pick a stored point, one draws from -100 to 1100
        // and six draw from 0 to 1000.
        const int mode = rng.pick(0, 9);
        if (mode < 3) {
            // Needs at least one object, and at least one point in each, or pick would get an
            // upper bound of -1. Removed objects are not skipped, so some queries fall on points
            // that must no longer be found.
            const auto& ob = ix.Object(rng.pick(0, ix.Object_Count() - 1));
            q.push_back(ob.Points[rng.pick(0, ob.Point_Num - 1)]);
        } else if (mode == 3) {
            q.push_back({rng.uni(-100, 1100), rng.uni(-100, 1100)});
        } else {
            q.push_back({rng.uni(0, 1000), rng.uni(0, 1000)});
        }
    }
    return q;
}

// An ASSERT that fails in here returns from this helper only; the calling test goes on with its
// next step.
void check_points_with_size(Rng& rng, clsSpatialIndexSearch& ix, int queries) {
    int hits = 0;
    for (const auto& q : query_points(rng, ix, queries)) {
        const float base = rng.uni(1, 8);
        // One query in five excludes a random object; -1 excludes none.
        const int32_t except = rng.pick(0, 4) == 0 ? rng.pick(0, ix.Object_Count() - 1) : -1;
        std::optional<int32_t> etag;
        // The range 0 to 20 is the one the random tests draw their tags from, so the excluded tag
        // usually exists.
        if (rng.pick(0, 4) == 0) etag = rng.pick(0, 20);
        Ints on, pn, tg, bon, bpn;
        const int32_t k = ix.GetNearestPointNumber(q.X, q.Y, base, on, pn, tg, except, etag);
        brute_nearest_points(ix, q.X, q.Y, base, except, etag, bon, bpn);
        ASSERT_EQ(k, int32_t(bon.size())) << q.X << "," << q.Y;
        hits += k > 0;
        // Cuts the arrays to the reported count, so only their first k entries are compared.
        on.resize(k), pn.resize(k), tg.resize(k);
        ASSERT_EQ(on, bon);
        ASSERT_EQ(pn, bpn);
        ASSERT_EQ(tg, tags_of(ix, bon));
    }
    // Keeps the comparison from passing on empty answers alone: with 250 queries more than 50 must
    // find something.
    EXPECT_GT(hits, queries / 5);
}

void check_points_without_size(Rng& rng, clsSpatialIndexSearch& ix, int queries) {
    for (const auto& q : query_points(rng, ix, queries)) {
        Ints bon, bpn;
        const int32_t bk = brute_same(ix, q.X, q.Y, bon, bpn);
        // The value -7 occurs neither as a point number nor as a tag in this data, so reading it
        // back after a miss proves the output was left unwritten.
        int32_t pnum = -7, tag = -7;
        const int32_t o = ix.GetSamePointNumber(q.X, q.Y, pnum, tag);
        // GetSamePointNumber answers -1 both outside the grid and for no match inside it, so the
        // oracle's -1 and 0 are taken together here. GetSamePointNumberAlley below must tell them
        // apart.
        if (bk <= 0) {
            ASSERT_EQ(o, -1);
            ASSERT_EQ(pnum, -7);
        } else {
            // Among several coincident points the one with the lowest object number wins, and
            // within that object the lowest point number.
            ASSERT_EQ(o, bon[0]);
            ASSERT_EQ(pnum, bpn[0]);
            ASSERT_EQ(tag, ix.Object(o).Tag);
        }
        Ints on, pn, tg;
        const int32_t k = ix.GetSamePointNumberAlley(q.X, q.Y, on, pn, tg);
        if (bk == -1) {
            ASSERT_EQ(k, -1);
            continue;
        }
        ASSERT_EQ(k, bk);
        on.resize(k), pn.resize(k), tg.resize(k);
        ASSERT_EQ(on, bon);
        ASSERT_EQ(pn, bpn);
        ASSERT_EQ(tg, tags_of(ix, bon));
    }
}

void check_lines(Rng& rng, clsSpatialIndexSearch& ix, int queries) {
    int hits = 0;
    for (const auto& q : query_points(rng, ix, queries)) {
        // The Polylines test asks for a margin of 20, so base distances are drawn both below and
        // above it and either one can be the effective limit.
        const float base = rng.uni(2, 30);
        const LineHit b = brute_line(ix, q.X, q.Y, base);
        int32_t seg = -7, tag = -7;
        float dist = -7, nx = -7, ny = -7;
        const int32_t o = ix.GetNearestLineNumber(q.X, q.Y, base, seg, tag, dist, nx, ny);
        ASSERT_EQ(o, b.obj) << q.X << "," << q.Y;
        hits += o >= 0;
        if (o < 0) {
            ASSERT_EQ(dist, -7);
            continue;
        }
        ASSERT_EQ(seg, b.seg);
        ASSERT_EQ(tag, ix.Object(o).Tag);
        // Exact equality is intended: the index has to arrive at the same float as the oracle.
        // Only the nearest point below is given a tolerance.
        ASSERT_EQ(dist, b.dist);
        // The nearest point lies at the reported distance.
        ASSERT_NEAR(std::hypot(double(nx) - q.X, double(ny) - q.Y), dist, 1e-3);
    }
    EXPECT_GT(hits, queries / 5);
}

void check_rects(Rng& rng, clsSpatialIndexSearch& ix, int queries) {
    int hits = 0, unsorted = 0;
    for (const auto& q : query_points(rng, ix, queries)) {
        Ints on, tg;
        const int32_t k = ix.GetRectIn(q.X, q.Y, on, tg);
        const Ints b = brute_rect_in(ix, q.X, q.Y);
        ASSERT_EQ(k, int32_t(b.size()));
        hits += k > 0;
        // For a query point outside the extent k is 0 and the arrays become empty here. The size
        // check after GetRectCross depends on that, because a window that misses the extent leaves
        // the arrays as they were.
        on.resize(k), tg.resize(k);
        ASSERT_EQ(on, b);
        ASSERT_EQ(tg, tags_of(ix, b));

        // One window in four may reach 300 units per axis and so span many cells, where visit
        // order and object order come apart.
        const float reach = rng.pick(0, 3) == 0 ? 300 : 40;
        // The second corner may lie on any side of the first, so the corners reach the query in
        // any order.
        const Point_Data p2{q.X + rng.uni(-reach, reach), q.Y + rng.uni(-reach, reach)};
        const int32_t kc = ix.GetRectCross(q, p2, on, tg);
        ASSERT_EQ(kc, int32_t(on.size()));
        Ints sorted = on;
        std::sort(sorted.begin(), sorted.end());
        // A rectangle can be entered into many cells, so this verifies that none is reported
        // twice.
        ASSERT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
        // The sorted answer is checked as a set against the plain scan, and the raw answer on the
        // next line for its order. A failure of only the second points to the visit order, not to
        // a wrong match.
        ASSERT_EQ(sorted, brute_rect_cross(ix, Get_Rect_of_Two_Points(q, p2)));
        ASSERT_EQ(on, brute_rect_cross_in_visit_order(ix, Get_Rect_of_Two_Points(q, p2)));
        ASSERT_EQ(tg, tags_of(ix, on));
        unsorted += !std::is_sorted(on.begin(), on.end());
    }
    EXPECT_GT(hits, queries / 5);
    EXPECT_GT(unsorted, queries / 20);  // the visit order is not the object order
}

// Removes about a tenth of the objects (by number and by tag), then adds new
// objects inside the extent after the grid is built.
template <typename AddFn> void remove_and_add(Rng& rng, clsSpatialIndexSearch& ix, AddFn add) {
    // The picks may repeat, so fewer distinct objects can be removed than the loop has rounds. A
    // removed object keeps its number and is only marked, so Object_Count() still bounds the valid
    // numbers.
    for (int k = 0; k < ix.Object_Count() / 12; ++k) ix.RemoveObject(rng.pick(0, ix.Object_Count() - 1));
    ix.RemoveObject_byTag(7);
    // These objects are added without another AddEnd, so the check that follows tests queries on
    // late additions before any Refresh.
    for (int k = 0; k < 400; ++k) add();
}

// The thresholds in the helpers use integer division: 250 queries demand more than 50 hits and
// more than 12 unsorted answers, while the halved runs of 125 demand more than 25 and more than 6.
constexpr int kQueries = 250;

}  // namespace

// ---- random comparisons with the brute-force scan ---------------------------------

TEST(SpatialIndexRandom, PointsWithSize) {
    Rng rng;
    clsSpatialIndexSearch ix;
    // The first argument selects the kind (1 points, 2 lines, 3 rectangles), the second tells
    // whether points have a size. The four zeros leave the extent to be taken from the data, and
    // the last value is the margin.
    ix.Init(1, true, 0, 0, 0, 0, 5);
    std::vector<Point_Data> pool;
    auto add = [&] {
        std::vector<Point_Data> pts;
        const int n = rng.pick(1, 3);
        for (int i = 0; i < n; ++i) {
            // Every fifth point repeats an earlier one so that ties occur.
            if (!pool.empty() && rng.pick(0, 4) == 0)
                pts.push_back(pool[rng.pick(0, int(pool.size()) - 1)]);
            else
                pts.push_back({rng.uni(0, 1000), rng.uni(0, 1000)});
            // The pool is never cleared, so objects added after the build also repeat earlier
            // coordinates, including those of objects removed by then.
            pool.push_back(pts.back());
        }
        ix.AddPointObject(pts, rng.pick(0, 20));
    };
    while (int(pool.size()) < 10000) add();
    ix.AddEnd();
    check_points_with_size(rng, ix, kQueries);
    remove_and_add(rng, ix, add);
    check_points_with_size(rng, ix, kQueries);
    ix.Refresh();
    check_points_with_size(rng, ix, kQueries / 2);
}

TEST(SpatialIndexRandom, PointsWithoutSize) {
    Rng rng;
    clsSpatialIndexSearch ix;
    ix.Init(1, false, 0, 0, 0, 0, 0);
    std::vector<Point_Data> pool;
    auto add = [&] {
        Point_Data a{rng.uni(0, 1000), rng.uni(0, 1000)};
        Point_Data b = !pool.empty() && rng.pick(0, 3) == 0 ? pool[rng.pick(0, int(pool.size()) - 1)]
                                                            : Point_Data{rng.uni(0, 1000), rng.uni(0, 1000)};
        pool.push_back(a), pool.push_back(b);
        ix.AddTwoPoints(a, b, rng.pick(0, 20));
    };
    while (int(pool.size()) < 10000) add();
    ix.AddEnd();
    // Each add puts two points into the pool, so filling stops at exactly 10,000. The root is 100,
    // and doubling gives 200.
    EXPECT_EQ(ix.Cell_Max(), 200);  // doubled without a margin
    check_points_without_size(rng, ix, kQueries);
    remove_and_add(rng, ix, add);
    check_points_without_size(rng, ix, kQueries);
    ix.Refresh();
    check_points_without_size(rng, ix, kQueries / 2);
}

TEST(SpatialIndexRandom, Polylines) {
    Rng rng;
    clsSpatialIndexSearch ix;
    ix.Init(2, false, 0, 0, 0, 0, 20);
    int total = 0;
    auto add = [&] {
        // Random walks; a few are longer than the chunk length.
        const int n = rng.pick(0, 9) == 0 ? rng.pick(60, 300) : rng.pick(2, 30);
        std::vector<Point_Data> pts{{rng.uni(50, 950), rng.uni(50, 950)}};
        for (int i = 1; i < n; ++i) {
            // Each step moves at most 8 units per axis, which keeps the segments short compared
            // with the extent even on walks of 300 points.
            Point_Data p{pts.back().X + rng.uni(-8, 8), pts.back().Y + rng.uni(-8, 8)};
            p.X = std::clamp(p.X, 0.0f, 1000.0f), p.Y = std::clamp(p.Y, 0.0f, 1000.0f);
            // Now and then a vertical or horizontal segment.
            if (rng.pick(0, 9) == 0) p.X = pts.back().X;
            // When this and the previous draw both succeed, the point repeats its predecessor and
            // the line gets a segment of length zero.
            if (rng.pick(0, 9) == 0) p.Y = pts.back().Y;
            pts.push_back(p);
        }
        // Counts points, not lines, because the filling loop below runs until 10,000 points are
        // stored.
        total += n;
        ix.AddLine(pts, rng.pick(0, 20));
    };
    while (total < 10000) add();
    ix.AddEnd();
    EXPECT_GE(ix.Chunk_Length(), 50);
    check_lines(rng, ix, kQueries);
    remove_and_add(rng, ix, add);
    check_lines(rng, ix, kQueries);
    ix.Refresh();
    check_lines(rng, ix, kQueries / 2);
}

TEST(SpatialIndexRandom, Rectangles) {
    Rng rng;
    clsSpatialIndexSearch ix;
    ix.Init(3, false, 0, 0, 0, 0, 0);
    auto add = [&] {
        // Starting at 980 at most and growing by up to 20 keeps every rectangle within 0 to 1000,
        // as the plain scan in check_rects needs.
        const float x = rng.uni(0, 980), y = rng.uni(0, 980);
        if (rng.pick(0, 1))
            ix.AddRect({x, y, x + rng.uni(0, 20), y + rng.uni(0, 20)}, rng.pick(0, 20));
        else  // corners given in any order
            ix.AddRect_byPoints({x + rng.uni(0, 20), y}, {x, y + rng.uni(0, 20)}, rng.pick(0, 20));
    };
    for (int k = 0; k < 5000; ++k) add();  // 10,000 corner points
    ix.AddEnd();
    check_rects(rng, ix, kQueries);
    // Adds 100 to the tags from 5 to 9, so 7 becomes 107 and 10 stays as it is.
    ix.ChangeTagValue(100, 5, 9);  // the queries answer with the new tags
    check_rects(rng, ix, kQueries / 2);
    remove_and_add(rng, ix, add);
    check_rects(rng, ix, kQueries);
    ix.Refresh();
    check_rects(rng, ix, kQueries / 2);
    // A margin: rectangles enter the cells of their grown boxes.
    clsSpatialIndexSearch grown;
    grown.Init(3, false, 0, 0, 0, 0, 15);
    // Copies every object, including those removed from ix. They are live in the new index, and
    // since none is skipped the object numbers stay the same in both.
    for (int32_t o = 0; o < ix.Object_Count(); ++o) grown.AddRect(rect_of(ix.Object(o)), ix.Object(o).Tag);
    grown.AddEnd();
    check_rects(rng, grown, kQueries / 2);
}

// The rectangle queries against the cell-by-cell visit alone (a rectangle
// with a coordinate that is not a number touches every window but is found
// only in the cells it is entered into).
void check_rects_in_visit_order(Rng& rng, clsSpatialIndexSearch& ix, int queries) {
    int hits = 0;
    for (const auto& q : query_points(rng, ix, queries)) {
        Ints on, tg;
        const int32_t k = ix.GetRectIn(q.X, q.Y, on, tg);
        const Ints b = brute_rect_in(ix, q.X, q.Y);
        ASSERT_EQ(k, int32_t(b.size()));
        on.resize(k), tg.resize(k);
        ASSERT_EQ(on, b);
        ASSERT_EQ(tg, tags_of(ix, b));
        const float reach = rng.pick(0, 3) == 0 ? 300 : 40;
        Point_Data p2{q.X + rng.uni(-reach, reach), q.Y + rng.uni(-reach, reach)};
        // About one window in 21 gets a NaN corner. Index and oracle both have to treat it as a
        // window that is not disjoint, without reading outside the grid.
        if (rng.pick(0, 20) == 0) p2.X = std::numeric_limits<float>::quiet_NaN();
        on.clear(), tg.clear();  // a window beside the extent leaves them as they are
        const int32_t kc = ix.GetRectCross(q, p2, on, tg);
        ASSERT_EQ(kc, int32_t(on.size()));
        ASSERT_EQ(on, brute_rect_cross_in_visit_order(ix, Get_Rect_of_Two_Points(q, p2)));
        ASSERT_EQ(tg, tags_of(ix, on));
        hits += kc > 0;
    }
    EXPECT_GT(hits, queries / 5);
}

// Rectangles of every size, from points to the whole extent, long and thin
// ones, some with a coordinate that is not a number, under several margins
// and with a fixed extent that cuts some off: each query answers as the
// cell-by-cell visit says, also after many more are added and some removed.
TEST(SpatialIndexRandom, RectanglesOfEverySize) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float margin;
        // Without a margin, with a small one, and with a fixed extent of 100 to 900 that is
        // smaller than the area the data is drawn from.
        bool fixed;
    } cases[] = {{0, false}, {6, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "margin " << c.margin << (c.fixed ? " fixed" : ""));
        Rng rng;
        clsSpatialIndexSearch ix;
        if (c.fixed)
            ix.Init(3, false, 100, 100, 900, 900, 0);
        else
            ix.Init(3, false, 0, 0, 0, 0, c.margin);
        auto add = [&] {
            const float x = rng.uni(0, 1000), y = rng.uni(0, 1000);
            const int kind = rng.pick(0, 19);
            // Drawing the exponent evenly gives every order of magnitude a similar share, so tiny
            // and very large rectangles are both frequent.
            float w = std::exp(rng.uni(-3, 7)), h = std::exp(rng.uni(-3, 7));  // 0.05 .. 1100
            if (kind == 0) w = h = 0;
            if (kind == 1) w = 1, h = 900;
            if (kind == 2) w = 900, h = 1;
            // The rectangle is centred on the drawn point, so it can reach beyond 0 to 1000 on any
            // side.
            Rect_Data r{x - w / 2, y - h / 2, x + w / 2, y + h / 2};
            if (kind == 3) r = {-50, -50, 1050, 1050};
            // One rectangle in 80 gets a NaN side, about 37 of the first 3000. The conditional
            // yields a reference, so the assignment changes either X1 or Y2 of r.
            if (kind == 4 && rng.pick(0, 3) == 0) (rng.pick(0, 1) ? r.X1 : r.Y2) = nan;
            ix.AddRect(r, rng.pick(0, 20));
        };
        for (int k = 0; k < 3000; ++k) add();
        ix.AddEnd();
        check_rects_in_visit_order(rng, ix, kQueries / 2);
        for (int k = 0; k < 1500; ++k) add();  // entered one by one, then filed again
        for (int k = 0; k < 300; ++k) ix.RemoveObject(rng.pick(0, ix.Object_Count() - 1));
        check_rects_in_visit_order(rng, ix, kQueries / 2);
        ix.ChangeTagValue(100, 5, 9);
        ix.Refresh();
        check_rects_in_visit_order(rng, ix, kQueries / 2);
    }
}

// The index of 20,000 rectangles each covering a hundredth of the extent
// (a malformed map's area layer) stays within a few megabytes: measured as
// the growth of the peak resident size of a child process.
TEST(SpatialIndex, RectangleIndexIsLinearInTheRectangles) {
    // The peak resident size is a high-water mark of a whole process and never falls, so the
    // growth is measured in a child that does nothing but this work.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        std::mt19937 gen(3);
        std::uniform_real_distribution<float> u(0, 900);
        clsSpatialIndexSearch ix;
        ix.Init(3, false, 0, 0, 0, 0, 0);
        for (int i = 0; i < 20000; ++i) {
            const float x = u(gen), y = u(gen);
            ix.AddRect({x, y, x + 100, y + 100}, i);
        }
        ix.AddEnd();
        std::vector<int32_t> on, tg;
        // A rectangle meets this window when its x and y both lie between 350 and 451. That is
        // about 101/900 squared, or 1.26 percent, so roughly 250 of the 20,000 are expected, well
        // above the 100 demanded below.
        const int32_t found = ix.GetRectCross({450, 450}, {451, 451}, on, tg);
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        // Linux reports this value in kilobytes. The limit of 40 * 1024 kB allows about 2 kB for
        // each rectangle, which storing every one in each cell it covers would soon exceed.
        const long grown_kb = after.ru_maxrss - before.ru_maxrss;
        // The line appears although _exit flushes no stdio buffers, because stderr is unbuffered.
        // Leaving through _exit also keeps the child from running the remaining tests or the
        // parent's exit handlers.
        std::fprintf(stderr, "peak grew by %ld kB, %d found\n", grown_kb, int(found));
        ::_exit(grown_kb < 40 * 1024 && found > 100 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status is meaningful only after a normal exit, so a child killed by a signal has to
    // fail here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// ---- rules and edge cases -------------------------------------------------------

TEST(SpatialIndex, EmptyIndexFindsNothing) {
    Ints a, b, c;
    int32_t pn = 0, tg = 0;
    float d = 0, x = 0, y = 0;
    clsSpatialIndexSearch pts, pts_sized, lines, rects;
    pts.Init(1, false, 0, 0, 0, 0, 0);
    pts.AddEnd();
    // AddEnd on an index without objects builds no grid, so the queries below must answer without
    // one.
    EXPECT_FALSE(pts.Built());
    EXPECT_EQ(pts.GetSamePointNumber(0, 0, pn, tg), -1);
    // "Nothing" is -1 for the queries that return an object number and for this one, but 0 for the
    // other queries that return a count.
    EXPECT_EQ(pts.GetSamePointNumberAlley(0, 0, a, b, c), -1);
    pts_sized.Init(1, true, 0, 0, 0, 0, 1);
    pts_sized.AddEnd();
    EXPECT_EQ(pts_sized.GetNearestPointNumber(0, 0, 1, a, b, c), 0);
    lines.Init(2, false, 0, 0, 0, 0, 1);
    lines.AddEnd();
    EXPECT_EQ(lines.GetNearestLineNumber(0, 0, 1, pn, tg, d, x, y), -1);
    rects.Init(3, false, 0, 0, 0, 0, 0);
    rects.AddEnd();
    EXPECT_EQ(rects.GetRectIn(0, 0, a, b), 0);
    EXPECT_EQ(rects.GetRectCross({0, 0}, {1, 1}, a, b), 0);
}

TEST(SpatialIndex, QueriesBeforeAddEndFindNothing) {
    clsSpatialIndexSearch ix;
    ix.Init(1, false, 0, 0, 0, 0, 0);
    ix.AddPoint({1, 1}, 5);
    int32_t pn = -3, tg = -3;
    EXPECT_EQ(ix.GetSamePointNumber(1, 1, pn, tg), -1);
    ix.RemoveObject(0);   // allowed before the grid exists
    ix.RemoveObject(99);  // an invalid number is ignored
    ix.AddEnd();
    // The removal made before the build must carry over into the grid. Without it this query would
    // find object 0.
    EXPECT_EQ(ix.GetSamePointNumber(1, 1, pn, tg), -1);
}

TEST(SpatialIndex, VerticalPointsAndRightEdge) {
    clsSpatialIndexSearch ix;
    ix.Init(1, false, 0, 0, 0, 0, 0);
    for (int i = 0; i < 9; ++i) ix.AddPoint({5, float(i)}, 100 + i);
    // This tenth point widens the extent to 5..7 by 0..8 and becomes object 9.
    ix.AddPoint({7, 8}, 200);
    ix.AddEnd();
    EXPECT_EQ(ix.Cell_Max(), 6);  // Int(Sqr(10)) doubled
    int32_t pn = -1, tg = -1;
    // (7, 8) is the corner of the extent: it falls into cell n.
    EXPECT_EQ(ix.GetSamePointNumber(7, 8, pn, tg), 9);
    EXPECT_EQ(tg, 200);

    clsSpatialIndexSearch v;  // all on one vertical: width 0 gives cell width 1
    v.Init(1, false, 0, 0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) v.AddPoint({3, float(i)}, i);
    v.AddEnd();
    EXPECT_EQ(v.Cell_Width(), 1.0f);
    EXPECT_EQ(v.GetSamePointNumber(3, 2, pn, tg), 2);
    // The query lies inside the grid, in column 0, but the same-point search demands exactly equal
    // coordinates.
    EXPECT_EQ(v.GetSamePointNumber(3.5f, 2, pn, tg), -1);

    clsSpatialIndexSearch z;  // no points anywhere: built over the origin
    z.Init(1, false, 0, 0, 0, 0, 0);
    // An object without points still counts as an object, so this index is not empty in the sense
    // of the earlier test and AddEnd has to cope with data that has no bounds.
    z.AddPointObject(0, nullptr, 1);
    z.AddEnd();
    EXPECT_EQ(z.GetSamePointNumber(0, 0, pn, tg), -1);
}

TEST(SpatialIndex, MarginLoweredToCellSize) {
    clsSpatialIndexSearch ix;
    ix.Init(1, true, 0, 0, 0, 0, 100);
    ix.AddPoint({0, 0}, 1);
    ix.AddPoint({3, 4}, 2);
    ix.AddPoint({10, 10}, 3);
    ix.AddPoint({20, 20}, 4);
    ix.AddEnd();
    // Extent -100..120 over n = 2 cells: cells of 110, margin kept at 100.
    EXPECT_EQ(ix.Cell_Max(), 2);
    EXPECT_FLOAT_EQ(ix.ExtraRange_Size(), 100);

    clsSpatialIndexSearch small;
    small.Init(1, true, 0, 0, 0, 0, 50);
    // Object i stands at (i % 10 * 100, i / 10 * 100), so object 11 is at (100, 100).
    for (int i = 0; i < 100; ++i) small.AddPoint({float(i % 10) * 100, float(i / 10) * 100}, i);
    small.AddEnd();
    // 10 cells over 900 + 2*50: cell side 100, margin 50 kept; a base distance
    // larger than the margin searches only within the margin.
    EXPECT_FLOAT_EQ(small.ExtraRange_Size(), 50);
    Ints on, pn, tg;
    // The four nearest points are about 70.7 away, beyond the margin of 50, so the base distance
    // of 1000 does not help.
    EXPECT_EQ(small.GetNearestPointNumber(150, 150, 1000, on, pn, tg), 0);
    // Object 11 is 40 away and its right neighbour 60, so only the first is within the margin.
    EXPECT_EQ(small.GetNearestPointNumber(140, 100, 1000, on, pn, tg), 1);
    EXPECT_EQ(on[0], 11);

    clsSpatialIndexSearch big;  // margin above the cell side is lowered
    big.Init(1, true, 0, 0, 0, 0, 500);
    for (int i = 0; i < 100; ++i) big.AddPoint({float(i % 10) * 100, float(i / 10) * 100}, i);
    big.AddEnd();
    // A margin of 500 on both sides makes the extent 1900 wide. Ten cells give a cell side of 190,
    // and the margin is lowered to that.
    EXPECT_FLOAT_EQ(big.ExtraRange_Size(), (900.0f + 1000.0f) / 10.0f);
}

TEST(SpatialIndex, OutsideQueryFindsNothing) {
    clsSpatialIndexSearch ix;
    ix.Init(1, true, 0, 0, 10, 10, 0);
    ix.AddPoint({0, 0}, 1);
    ix.AddEnd();
    Ints on, pn, tg;
    // A negative offset from the origin rounds down to cell -1, so the query is outside the grid
    // although the base distance would reach the point.
    EXPECT_EQ(ix.GetNearestPointNumber(-0.5f, 0, 1, on, pn, tg), 0);
    EXPECT_EQ(ix.GetNearestPointNumber(0, 0, 1, on, pn, tg), 1);  // margin 0: exact only
    EXPECT_EQ(ix.GetNearestPointNumber(0.001f, 0, 1, on, pn, tg), 0);
}

TEST(SpatialIndex, LineRules) {
    clsSpatialIndexSearch zero;  // margin 0 finds no line at all
    zero.Init(2, false, 0, 0, 0, 0, 0);
    zero.AddLine({{0, 0}, {10, 0}}, 1);
    zero.AddEnd();
    int32_t pn = -1, tg = -1;
    float d = -1, x = -1, y = -1;
    // The query lies on the line, but a distance of 0 is not strictly below a limit of 0.
    EXPECT_EQ(zero.GetNearestLineNumber(5, 0, 10, pn, tg, d, x, y), -1);

    clsSpatialIndexSearch ix;
    ix.Init(2, false, -10, -10, 10, 10, 2);
    ix.AddLine({{-5, 1}, {5, 1}}, 10);    // distance 1 from the origin
    ix.AddLine({{-5, -1}, {5, -1}}, 11);  // equal distance: examined second
    ix.AddLine({{-5, 2}, {5, 2}}, 12);
    ix.AddEnd();
    EXPECT_EQ(ix.GetNearestLineNumber(0, 0, 5, pn, tg, d, x, y), 0);
    EXPECT_EQ(tg, 10);
    EXPECT_FLOAT_EQ(d, 1);
    EXPECT_FLOAT_EQ(y, 1);
    // A segment at exactly the search distance is not found.
    d = -1;
    EXPECT_EQ(ix.GetNearestLineNumber(0, 0, 1, pn, tg, d, x, y), -1);
    EXPECT_EQ(d, -1);
    ix.RemoveObject(0);
    EXPECT_EQ(ix.GetNearestLineNumber(0, 0, 5, pn, tg, d, x, y), 1);

    // A long line (more points than a chunk): found near the joint of two chunks.
    clsSpatialIndexSearch lng;
    lng.Init(2, false, 0, 0, 0, 0, 1);
    std::vector<Point_Data> pts;
    // The Y values alternate between 0 and 0.5, so every segment is slanted and its neighbours
    // lean the other way.
    for (int i = 0; i < 120; ++i) pts.push_back({float(i), float(i % 2) * 0.5f});
    lng.AddLine(pts, 7);
    lng.AddEnd();
    ASSERT_EQ(lng.Chunk_Length(), 120);
    clsSpatialIndexSearch two;  // two lines: chunk length 60
    two.Init(2, false, 0, 0, 0, 0, 1);
    two.AddLine(pts, 7);
    two.AddLine(pts, 8);
    two.AddEnd();
    ASSERT_EQ(two.Chunk_Length(), 120);
    clsSpatialIndexSearch many;
    many.Init(2, false, 0, 0, 0, 0, 1);
    many.AddLine(pts, 7);
    for (int k = 0; k < 5; ++k) many.AddLine({{200, 200}, {201, 201}}, 9);
    many.AddEnd();
    // The asserted lengths agree with the average number of points per line, with 50 as the least:
    // 120 / 1 and 240 / 2 both give 120, while 130 / 6 is about 21 and is raised to 50.
    ASSERT_EQ(many.Chunk_Length(), 50);
    // Segment 49-50 joins the first two chunks (chunk 0 covers points 0..50).
    EXPECT_EQ(many.GetNearestLineNumber(49.5f, 0.3f, 1, pn, tg, d, x, y), 0);
    EXPECT_EQ(pn, 49);
    EXPECT_EQ(tg, 7);
    // Segment 49-50 runs from (49, 0.5) to (50, 0) and passes through (49.5, 0.25), so the
    // distance is about 0.045.
    EXPECT_NEAR(d, std::hypot(double(x) - 49.5, double(y) - 0.3), 1e-5);
}

TEST(SpatialIndex, NearestPointTiesAndExceptions) {
    clsSpatialIndexSearch ix;
    ix.Init(1, true, -10, -10, 10, 10, 5);
    ix.AddPoint({1, 0}, 0);
    ix.AddTwoPoints({0, 1}, {0, -1}, 3);
    ix.AddPoint({-1, 0}, 4);
    ix.AddPoint({3, 3}, 5);
    ix.AddEnd();
    Ints on, pn, tg;
    // Four points of three objects lie at distance 1, and object 1 supplies two of them. The point
    // (3, 3) is within reach but farther away, so it is not reported.
    ASSERT_EQ(ix.GetNearestPointNumber(0, 0, 5, on, pn, tg), 4);
    EXPECT_EQ(on, (Ints{0, 1, 1, 2}));
    EXPECT_EQ(pn, (Ints{0, 0, 1, 0}));
    EXPECT_EQ(tg, (Ints{0, 3, 3, 4}));
    ASSERT_EQ(ix.GetNearestPointNumber(0, 0, 5, on, pn, tg, 1), 2);
    EXPECT_EQ(on, (Ints{0, 2}));
    // Object -1 excludes nothing, while tag 0 excludes object 0. The optional keeps a tag of 0
    // distinct from having no tag to exclude.
    ASSERT_EQ(ix.GetNearestPointNumber(0, 0, 5, on, pn, tg, -1, 0), 3);
    EXPECT_EQ(on, (Ints{1, 1, 2}));
    // A point at exactly the search distance is found.
    ASSERT_EQ(ix.GetNearestPointNumber(0, 0, 1, on, pn, tg), 4);
    ASSERT_EQ(ix.GetNearestPointNumber(0, 0, 0.99f, on, pn, tg), 0);
}

TEST(SpatialIndex, RemovalsTagsAndLateAdditions) {
    clsSpatialIndexSearch ix;
    ix.Init(1, false, 0, 0, 0, 0, 0);
    for (int i = 0; i < 10; ++i) ix.AddPoint({float(i), float(i)}, 10 * i);
    ix.AddEnd();
    int32_t pn = -1, tg = -1;
    ix.RemoveObject_byTag(30);
    EXPECT_EQ(ix.GetSamePointNumber(3, 3, pn, tg), -1);
    ix.RemoveObject_byTag(30);  // nothing left with that tag: no change
    EXPECT_EQ(ix.GetSamePointNumber(4, 4, pn, tg), 4);

    // Adds 10 to the tags between 20 and 30: object 2 goes from 20 to 30 and object 3 from 30 to
    // 40. Each object is raised only once, so object 2 does not continue to 40, and the removed
    // object 3 changes as well.
    ix.ChangeTagValue(10, 30, 20);
    Ints tags;
    for (int i = 0; i < 10; ++i) tags.push_back(ix.Object(i).Tag);
    EXPECT_EQ(tags, (Ints{0, 10, 30, 40, 40, 50, 60, 70, 80, 90}));

    // Numbers go on from the ten objects already stored, so this one becomes object 10 and the
    // next 11.
    ix.AddPoint({2.5f, 2.5f}, 77);  // inside the extent: found at once
    EXPECT_EQ(ix.GetSamePointNumber(2.5f, 2.5f, pn, tg), 10);
    EXPECT_EQ(tg, 77);
    ix.AddPoint({50, 50}, 88);  // beyond the extent: only after Refresh
    EXPECT_EQ(ix.GetSamePointNumber(50, 50, pn, tg), -1);
    ix.Refresh();
    EXPECT_EQ(ix.GetSamePointNumber(50, 50, pn, tg), 11);
    EXPECT_EQ(ix.GetSamePointNumber(3, 3, pn, tg), -1);  // removed stays out

    // Several points of one object in the same cell come out together.
    clsSpatialIndexSearch m;
    m.Init(1, true, 0, 0, 10, 10, 3);
    m.AddPointObject({{1, 1}, {1.5f, 1}, {8, 8}}, 1);
    m.AddPoint({1, 1.2f}, 2);
    m.AddEnd();
    m.RemoveObject(0);
    Ints on, p, t;
    // With object 0 removed, its exact match at (1, 1) must not appear and object 1 at distance
    // 0.2 is the nearest.
    ASSERT_EQ(m.GetNearestPointNumber(1, 1, 3, on, p, t), 1);
    EXPECT_EQ(on[0], 1);
    EXPECT_EQ(m.GetNearestPointNumber(8, 8, 3, on, p, t), 0);
}

// Points with a margin, compared with the rule written out: a point is a
// candidate when the square around it grown by the margin covers the query's
// cell (cells clamped to the grid, a square missing the extent covers none);
// the answer is every candidate not farther than Min(margin, base) at the
// smallest distance, in object and point order.
void brute_cell_rule(const clsSpatialIndexSearch& ix, float x, float y, float base, int32_t except_obj,
                     std::optional<int32_t> except_tag, Ints& on, Ints& pn) {
    on.clear(), pn.clear();
    if (ix.Object_Count() == 0 || !inside_grid(ix, x, y)) return;
    const Rect_Data& ex = ix.Extent();
    const int32_t n = ix.Cell_Max();
    const float w = ix.Cell_Width(), h = ix.Cell_Height(), e = ix.ExtraRange_Size();
    // The casts are in range because inside_grid has already limited both values to 0..n.
    const int32_t col = int32_t(std::floor((x - ex.X1) / w)), row = int32_t(std::floor((y - ex.Y1) / h));
    // The order of the arguments matters for a NaN base: std::min then returns its first argument,
    // the limit becomes NaN and nothing is found. An infinite base gives the margin, and a
    // negative one finds nothing.
    float best = std::min(base, e);
    for (int32_t o = 0; o < ix.Object_Count(); ++o) {
        const auto& ob = ix.Object(o);
        if (ob.Removed || o == except_obj || (except_tag && ob.Tag == *except_tag)) continue;
        for (int32_t i = 0; i < ob.Point_Num; ++i) {
            const Point_Data& p = ob.Points[i];
            const Rect_Data g{p.X - e, p.Y - e, p.X + e, p.Y + e};
            // A point with a NaN coordinate can pass this test and is clamped to cell 0, but its
            // distance is NaN too and is rejected below.
            if (g.X1 > ex.X2 || g.Y1 > ex.Y2 || g.X2 < ex.X1 || g.Y2 < ex.Y1) continue;
            if (col < cell_coord(g.X1, ex.X1, w, n) || col > cell_coord(g.X2, ex.X1, w, n) ||
                row < cell_coord(g.Y1, ex.Y1, h, n) || row > cell_coord(g.Y2, ex.Y1, h, n))
                continue;
            const float d =
                float(std::sqrt((double(x) - p.X) * (double(x) - p.X) + (double(y) - p.Y) * (double(y) - p.Y)));
            if (!(d <= best)) continue;
            // A closer point discards what was collected and an equal one is appended. With a
            // limit of 5, the distances 3, 2, 2, 4 leave the second and third point.
            if (d < best || on.empty()) on.clear(), pn.clear();
            best = d;
            on.push_back(o), pn.push_back(i);
        }
    }
}

TEST(SpatialIndex, PointsWithSizeFollowTheCellRule) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Rect_Data fixed;  // all zero: the extent comes from the data
        float margin;
        // Adds the objects; `late` adds more after the build.
        void (*fill)(clsSpatialIndexSearch&, Rng&, bool late);
        bool found_after_refresh = true;  // false: the extent over the data is not finite
    };
    const Case cases[] = {
        {"a fixed extent smaller than the data: outer points clamped to the edge cells", {200, 200, 800, 800}, 30,
         [](clsSpatialIndexSearch& ix, Rng& r, bool late) {
             for (int i = 0; i < (late ? 300 : 3000); ++i) ix.AddPoint({r.uni(0, 1000), r.uni(0, 1000)}, i % 7);
         }},
        {"crowds of coincident points, objects of none, one and three points", {0, 0, 0, 0}, 5,
         [](clsSpatialIndexSearch& ix, Rng& r, bool late) {
             // One object in ten is empty, three carry the point (50, 50) twice, three are that
             // single point, and three lie on a grid of step 5, so ties are frequent.
             for (int i = 0; i < (late ? 200 : 2000); ++i) {
                 const int k = r.pick(0, 9);
                 if (k == 0) {
                     ix.AddPointObject(0, nullptr, 3);
                 } else if (k < 4) {
                     ix.AddPointObject({{50, 50}, {r.uni(0, 100), r.uni(0, 100)}, {50, 50}}, i % 5);
                 } else if (k < 7) {
                     ix.AddPoint({50, 50}, i % 5);
                 } else {
                     ix.AddPoint({float(r.pick(0, 20)) * 5, float(r.pick(0, 20)) * 5}, i % 5);
                 }
             }
         }},
        {"points that are not finite among the others", {0, 0, 100, 100}, 8,
         [](clsSpatialIndexSearch& ix, Rng& r, bool late) {
             // The lambdas are stored as plain function pointers and so cannot capture, which is
             // why the special values are made again here.
             const float huge = std::numeric_limits<float>::infinity(), none = std::numeric_limits<float>::quiet_NaN();
             for (int i = 0; i < (late ? 100 : 1000); ++i) {
                 const int k = r.pick(0, 9);
                 const Point_Data p = k == 0 ? Point_Data{none, r.uni(0, 100)}
                                      : k == 1 ? Point_Data{r.uni(0, 100), huge}
                                      : k == 2 ? Point_Data{-huge, -huge}
                                               : Point_Data{r.uni(0, 100), r.uni(0, 100)};
                 ix.AddPoint(p, i % 3);
             }
         },
         false},
        {"far from the origin with small cells: the corners round", {0, 0, 0, 0}, 0.02f,
         [](clsSpatialIndexSearch& ix, Rng& r, bool late) {
             // The steps equal the spacing of float values at these magnitudes: 0.0625 near
             // 1,000,000 and 0.25 near 3,000,000. Adding or subtracting a margin of 0.02 is less
             // than half a step and rounds back to the same coordinate.
             for (int i = 0; i < (late ? 400 : 4000); ++i)
                 ix.AddPoint({1000000 + float(r.pick(0, 200)) * 0.0625f, -3000000 + float(r.pick(0, 200)) * 0.25f},
                             i % 4);
         }},
        {"more points added after the build than the index keeps aside", {0, 0, 100, 100}, 4,
         [](clsSpatialIndexSearch& ix, Rng& r, bool late) {
             // Far more objects arrive after the build than before it, 3000 against 500 with two
             // points each.
             for (int i = 0; i < (late ? 3000 : 500); ++i)
                 ix.AddPointObject({{r.uni(0, 100), r.uni(0, 100)}, {r.uni(0, 100), r.uni(0, 100)}}, i % 9);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rng rng;
        clsSpatialIndexSearch ix;
        ix.Init(1, true, c.fixed.X1, c.fixed.Y1, c.fixed.X2, c.fixed.Y2, c.margin);
        c.fill(ix, rng, false);
        ix.AddEnd();
        auto check = [&](bool finds) {
            // Fetched anew on each call of the lambda, since Refresh may change the extent and the
            // margin between the checks.
            const Rect_Data& ex = ix.Extent();
            const float e = ix.ExtraRange_Size();
            int hits = 0;
            for (int q = 0; q < 600; ++q) {
                Point_Data at;
                const int mode = rng.pick(0, 3);
                const auto& ob = ix.Object(rng.pick(0, ix.Object_Count() - 1));
                if (mode == 0 && ob.Point_Num > 0) {
                    at = ob.Points[rng.pick(0, ob.Point_Num - 1)];
                } else if (mode == 1 && ob.Point_Num > 0) {  // beside a point, about a margin away
                    at = ob.Points[rng.pick(0, ob.Point_Num - 1)];
                    // Up to 1.2 margins away per axis puts queries on both sides of the search
                    // limit and of the cells a point is entered into.
                    at.X += rng.uni(-1.2f, 1.2f) * e, at.Y += rng.uni(-1.2f, 1.2f) * e;
                } else {
                    at = {rng.uni(ex.X1 - e, ex.X2 + e), rng.uni(ex.Y1 - e, ex.Y2 + e)};
                }
                // Covers the full margin, half of it, exact matches only, a negative distance that
                // finds nothing, an infinite one cut to the margin, and NaN.
                const float bases[] = {e, e / 2, 0, -1, inf, nan};
                const float base = bases[rng.pick(0, 5)];
                const int32_t except = rng.pick(0, 4) == 0 ? rng.pick(0, ix.Object_Count() - 1) : -1;
                std::optional<int32_t> etag;
                if (rng.pick(0, 4) == 0) etag = rng.pick(0, 3);
                // The -5 must survive a query outside the grid and vanish in one inside it, even
                // when nothing is found. The arrays are not cut to k here, so their lengths must
                // match as well.
                Ints on{-5}, pn{-5}, tg{-5}, bon, bpn;
                const int32_t k = ix.GetNearestPointNumber(at.X, at.Y, base, on, pn, tg, except, etag);
                brute_cell_rule(ix, at.X, at.Y, base, except, etag, bon, bpn);
                ASSERT_EQ(k, int32_t(bon.size())) << at.X << "," << at.Y << " base " << base;
                if (!inside_grid(ix, at.X, at.Y)) {
                    ASSERT_EQ(on, Ints{-5});  // left as they were
                    continue;
                }
                hits += k > 0;
                ASSERT_EQ(on, bon) << at.X << "," << at.Y;
                ASSERT_EQ(pn, bpn);
                ASSERT_EQ(tg, tags_of(ix, bon));
            }
            if (finds) {
                // Asks for more than a tenth of the 600 queries to succeed; with finds false the
                // answers are still compared and only this count is skipped.
                EXPECT_GT(hits, 60);
            }
        };
        check(true);
        for (int k = 0; k < ix.Object_Count() / 10; ++k) ix.RemoveObject(rng.pick(0, ix.Object_Count() - 1));
        // Tag 1 occurs in the data of every case. The removal comes before the late fill, so newly
        // added objects with that tag must be found.
        ix.RemoveObject_byTag(1);
        c.fill(ix, rng, true);
        check(true);
        ix.Refresh();
        check(c.found_after_refresh);
    }
}

TEST(SpatialIndex, RectangleQueries) {
    clsSpatialIndexSearch ix;
    ix.Init(3, false, 0, 0, 0, 0, 0);
    ix.AddRect({0, 0, 10, 10}, 100);
    ix.AddRect_byPoints({20, 5}, {10, 0}, 101);  // touches the first along x = 10
    ix.AddRect({30, 30, 40, 40}, 102);
    ix.AddEnd();
    Ints on, tg;
    // The point is on the right edge of the first rectangle and on a corner of the second, so both
    // count and come in object order.
    ASSERT_EQ(ix.GetRectIn(10, 5, on, tg), 2);
    EXPECT_EQ(on, (Ints{0, 1}));
    EXPECT_EQ(tg, (Ints{100, 101}));
    ASSERT_EQ(ix.GetRectCross({25, 25}, {30, 30}, on, tg), 1);  // corner touch
    EXPECT_EQ(on[0], 2);
    EXPECT_EQ(ix.GetRectCross({100, 100}, {200, 200}, on, tg), 0);
}

TEST(SpatialIndex, WrongKindMessages) {
    MessageCapture cap;
    Ints a, b, c;
    int32_t pn = 5, tg = 5;
    float d = 5, x = 5, y = 5;
    clsSpatialIndexSearch lines(cap.Handler());
    lines.Init(2, false, 0, 0, 0, 0, 1);
    lines.AddPoint({0, 0}, 1);
    // An add of the wrong kind stores nothing, so it uses up no object number either.
    EXPECT_EQ(lines.Object_Count(), 0);
    // A query of the wrong kind answers 0, unlike the -1 that this function gives for no match.
    EXPECT_EQ(lines.GetSamePointNumber(0, 0, pn, tg), 0);
    EXPECT_EQ(lines.GetRectIn(0, 0, a, b), 0);
    clsSpatialIndexSearch pts(cap.Handler());
    pts.Init(1, true, 0, 0, 0, 0, 1);
    pts.AddLine({{0, 0}, {1, 1}}, 1);
    EXPECT_EQ(pts.GetNearestLineNumber(0, 0, 1, pn, tg, d, x, y), 0);
    EXPECT_EQ(pts.GetSamePointNumberAlley(0, 0, a, b, c), 0);
    clsSpatialIndexSearch bare(cap.Handler());
    bare.Init(1, false, 0, 0, 0, 0, 1);
    EXPECT_EQ(bare.GetNearestPointNumber(0, 0, 1, a, b, c), 0);
    // The outputs keep the value they had before the refused queries.
    EXPECT_EQ(pn, 5);
    // All three indexes share one capture, so the texts are expected in the order of the calls
    // above: two from adding to and querying the line index as points, one for rectangles, two for
    // lines, and two about the point size.
    EXPECT_EQ(cap.texts,
              (std::vector<std::string>{"点以外はできません。", "点以外はできません。", "四角以外はできません。",
                                        "線以外はできません。", "線以外はできません。",
                                        "GetSamePointNumberは大きさのあるポイントには実装されていません。",
                                        "GetSamePointNumberは大きさのないポイントには実装されていません。"}));
    // The five messages about a wrong kind ask for an icon, the two about the point size do not.
    EXPECT_EQ(cap.icons, (std::vector<bool>{true, true, true, true, true, false, false}));
}
