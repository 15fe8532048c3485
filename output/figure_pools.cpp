/*
 * Changes the figure lists while keeping records, counts, drawing order and vertex pools in step.
 * Lines and point figures share one pool per kind, in which each record owns a run given by
 * First_Point and Point_Num, so changing one run's length shifts the start of those behind it. The
 * drawing order names a figure by kind and number, so erasing a record also renumbers entries.
 * Check_Figure_Lists tests these rules and changes nothing.
 */
#include "output/figure_pools.h"

#include <algorithm>

namespace {

// The pool, its count and the records of a vertex kind.
template <class Rec> void Replace_Run(std::vector<Point_Data>& pool, int32_t& pool_count, std::vector<Rec>& records,
                                      int32_t count, int32_t index, int32_t old_count,
                                      const std::vector<Point_Data>& points, int32_t new_count) {
    Fig_Slot_Ready(records, index);
    Rec& r = records[std::size_t(index)];
    // A figure not yet registered has no run, so it starts at the pool's end with an old length of
    // 0. The clamps keep the erase below inside the pool.
    const bool registered = index < count;
    const int32_t first = registered ? std::clamp(r.First_Point, 0, pool_count) : pool_count;
    const int32_t c = registered ? std::clamp(old_count, 0, pool_count - first) : 0;
    const int32_t d = new_count - c;
    // Drops the spare elements past the count, so that a run added at the end follows directly on
    // the last vertex.
    pool.resize(std::size_t(pool_count));
    pool.erase(pool.begin() + first, pool.begin() + first + c);
    pool.insert(pool.begin() + first, points.begin(), points.begin() + new_count);
    // Runs behind the changed one shift by the difference. With runs of 3, 4 and 2 vertices at 0,
    // 3 and 7, giving the middle one 6 vertices makes d 2, so the last run starts at 9 and the
    // pool count goes from 9 to 11.
    for (int32_t i = 0; i < count; ++i)
        if (i != index && records[std::size_t(i)].First_Point > first) records[std::size_t(i)].First_Point += d;
    pool_count += d;
    pool.resize(std::size_t(pool_count) + 1);  // the last index is the new count
    r.First_Point = first;
    r.Point_Num = static_cast<int16_t>(new_count);
}

template <class Rec> void Erase_Record(std::vector<Rec>& list, int32_t& count, int32_t n) {
    list.erase(list.begin() + n);
    --count;
}

// Reads the run from record n, so it must come before Erase_Record, which puts the next record in
// that place.
template <class Rec> void Erase_Run(std::vector<Point_Data>& pool, int32_t& pool_count, std::vector<Rec>& records,
                                    int32_t count, int32_t n) {
    const int32_t first = records[std::size_t(n)].First_Point, c = records[std::size_t(n)].Point_Num;
    pool.erase(pool.begin() + first, pool.begin() + first + c);
    for (int32_t i = 0; i < count; ++i)
        if (records[std::size_t(i)].First_Point > first) records[std::size_t(i)].First_Point -= c;
    pool_count -= c;
}

template <class Rec>
std::string Check_Runs(const std::vector<Rec>& records, int32_t count, int32_t pool_count, const char* what) {
    std::vector<std::pair<int64_t, int64_t>> runs;
    for (int32_t i = 0; i < count; ++i) {
        if (std::size_t(i) >= records.size()) return std::string(what) + "の一覧が数より短い";
        runs.emplace_back(records[std::size_t(i)].First_Point, records[std::size_t(i)].Point_Num);
    }
    // Sorted by start, the runs must follow one another exactly. Pairs with equal starts sort by
    // length, so an empty run comes before the one sharing its start: (0, 3), (3, 0), (3, 4)
    // passes with a pool count of 7.
    std::sort(runs.begin(), runs.end());
    int64_t next = 0;
    for (const auto& [first, n] : runs) {
        if (n < 0) return std::string(what) + "の頂点数が負";
        if (first != next) return std::string(what) + "の頂点の並びに隙間か重なりがある";
        next = first + n;
    }
    if (next != pool_count) return std::string(what) + "の頂点の数が合わない";
    return {};
}

}  // namespace

void Fig_Replace_Run(Figure_Lists& f, Fig_Counts& c, int16_t kind, int32_t index, int32_t old_count,
                     const std::vector<Point_Data>& points, int32_t new_count) {
    // Keeps the copy from reading past the end of points. Kinds other than line and point have no
    // vertex run and are ignored.
    new_count = std::clamp<int32_t>(new_count, 0, int32_t(points.size()));
    if (kind == Fig_Kind_Line)
        Replace_Run(f.Fig_Line_Points, c.Fig_Line_Point_Num, f.Fig_Line, c.Fig_Line_Num, index, old_count, points,
                    new_count);
    else if (kind == Fig_Kind_Point)
        Replace_Run(f.Fig_Point_Points, c.Fig_Point_Point_Num, f.Fig_Point, c.Fig_Point_Num, index, old_count, points,
                    new_count);
}

bool Fig_Erase(Figure_Lists& f, Fig_Counts& c, int32_t pos) {
    if (pos < 0 || pos >= c.Fig_Num || std::size_t(pos) >= f.Fig_Index.size()) return false;
    // A copy, because the entry itself is erased below while its kind and number are still needed.
    // The checks on it come before the first change, so a refusal leaves the lists whole.
    const Fig_Index_Item e = f.Fig_Index[std::size_t(pos)];
    const int32_t count[] = {c.Fig_Text_Num, c.Fig_Line_Num, c.Fig_Circle_Num, c.Fig_Point_Num, c.Fig_Image_Num};
    if (e.Kind < 0 || e.Kind > 4 || e.Num < 0 || e.Num >= count[e.Kind]) return false;
    f.Fig_Index.erase(f.Fig_Index.begin() + pos);
    --c.Fig_Num;
    for (int32_t i = 0; i < c.Fig_Num; ++i) {
        Fig_Index_Item& x = f.Fig_Index[std::size_t(i)];
        // Erasing the record moves later ones of its kind down by one, so their entries follow:
        // after number 1 goes, 2 becomes 1.
        if (x.Kind == e.Kind && x.Num > e.Num) --x.Num;
    }
    switch (e.Kind) {
    case Fig_Kind_Text: Erase_Record(f.Fig_Text, c.Fig_Text_Num, e.Num); break;
    case Fig_Kind_Line:
        Erase_Run(f.Fig_Line_Points, c.Fig_Line_Point_Num, f.Fig_Line, c.Fig_Line_Num, e.Num);
        Erase_Record(f.Fig_Line, c.Fig_Line_Num, e.Num);
        break;
    case Fig_Kind_Circle: Erase_Record(f.Fig_Circle, c.Fig_Circle_Num, e.Num); break;
    case Fig_Kind_Point:
        Erase_Run(f.Fig_Point_Points, c.Fig_Point_Point_Num, f.Fig_Point, c.Fig_Point_Num, e.Num);
        Erase_Record(f.Fig_Point, c.Fig_Point_Num, e.Num);
        break;
    default: Erase_Record(f.Fig_Image, c.Fig_Image_Num, e.Num); break;
    }
    return true;
}

int32_t Fig_Move_Order(Figure_Lists& f, const Fig_Counts& c, int32_t pos, bool front) {
    if (pos < 0 || pos >= c.Fig_Num) return pos;
    // Rotates only the registered entries, so the slot at Fig_Num stays put. From A B C D,
    // position 1 to the front gives A C D B and returns 3; position 2 to the back gives C A B D
    // and returns 0.
    auto at = f.Fig_Index.begin();
    if (front) {
        std::rotate(at + pos, at + pos + 1, at + c.Fig_Num);
        return c.Fig_Num - 1;
    }
    std::rotate(at, at + pos, at + pos + 1);
    return 0;
}

void Set_Fig_Line_Rect(Figure_Lists& f, int32_t index) {
    if (index < 0 || std::size_t(index) >= f.Fig_Line.size()) return;
    Fig_Line_Info& l = f.Fig_Line[std::size_t(index)];
    const auto& pool = f.Fig_Line_Points;
    if (l.Point_Num <= 0 || l.First_Point < 0 || std::size_t(l.First_Point) + l.Point_Num > pool.size()) return;
    const Point_Data& p0 = pool[std::size_t(l.First_Point)];
    // Starts from the first vertex and not from zeros, which would pull the origin into the
    // rectangle. A line without vertices, or whose run leaves the pool, has returned above with
    // its old Bounds.
    l.Bounds = {p0.X, p0.Y, p0.X, p0.Y};
    for (int32_t k = 0; k < l.Point_Num; ++k) {
        const Point_Data& p = pool[std::size_t(l.First_Point + k)];
        Extend_Rect_by_Point(p.X, p.Y, l.Bounds);
    }
}

std::string Check_Figure_Lists(const Figure_Lists& f, const Fig_Counts& c) {
    const int32_t count[] = {c.Fig_Text_Num, c.Fig_Line_Num, c.Fig_Circle_Num, c.Fig_Point_Num, c.Fig_Image_Num};
    if (std::size_t(std::max(c.Fig_Num, 0)) > f.Fig_Index.size()) return "描画順の一覧が数より短い";
    std::vector<std::vector<int32_t>> seen(5);
    for (int k = 0; k < 5; ++k) seen[std::size_t(k)].assign(std::size_t(std::max(count[k], 0)), 0);
    for (int32_t i = 0; i < c.Fig_Num; ++i) {
        const Fig_Index_Item& x = f.Fig_Index[std::size_t(i)];
        // Must come before the count below, since Kind and Num serve there as indexes.
        if (x.Kind < 0 || x.Kind > 4 || x.Num < 0 || x.Num >= count[x.Kind])
            return "描画順" + std::to_string(i) + "が登録されていない図形を指す";
        ++seen[std::size_t(x.Kind)][std::size_t(x.Num)];
    }
    // A count of 0 means a figure missing from the drawing order, and 2 or more a figure listed
    // repeatedly. The first fault found is the one reported.
    for (int k = 0; k < 5; ++k)
        for (std::size_t i = 0; i < seen[std::size_t(k)].size(); ++i)
            if (seen[std::size_t(k)][i] != 1)
                return "種類" + std::to_string(k) + "の図形" + std::to_string(i) + "の描画順が" +
                       std::to_string(seen[std::size_t(k)][i]) + "個";
    if (std::string e = Check_Runs(f.Fig_Line, c.Fig_Line_Num, c.Fig_Line_Point_Num, "線図形"); !e.empty()) return e;
    if (std::string e = Check_Runs(f.Fig_Point, c.Fig_Point_Num, c.Fig_Point_Point_Num, "点図形"); !e.empty()) return e;
    if (f.Fig_Line_Points.size() < std::size_t(std::max(c.Fig_Line_Point_Num, 0)) ||
        f.Fig_Point_Points.size() < std::size_t(std::max(c.Fig_Point_Point_Num, 0)))
        return "頂点の一覧が数より短い";
    return {};
}
