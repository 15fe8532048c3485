#include "mapdata/crossing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "common/numbers.h"
#include "common/spatial_index.h"

namespace {

bool same(float x1, float y1, float x2, float y2) { return x1 == x2 && y1 == y2; }

// A Single written as its decimal text of at most 7 significant digits and
// read back.
float seven_digits(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", double(v));
    return std::strtof(buf, nullptr);
}

}  // namespace

bool Get_Segment_CrossPoint(float& X, float& Y, float AX1, float AY1, float AX2, float AY2, float BX1, float BY1,
                            float BX2, float BY2) {
    if (AX1 == AX2 && BX1 == BX2) return false;
    if (AY1 == AY2 && BY1 == BY2) return false;
    if (same(AX1, AY1, BX1, BY1) || same(AX1, AY1, BX2, BY2) || same(AX2, AY2, BX1, BY1) || same(AX2, AY2, BX2, BY2))
        return false;

    if (AX1 == AX2 || BX1 == BX2) {
        // One vertical segment: A is the vertical one.
        if (BX1 == BX2) {
            std::swap(AX1, BX1), std::swap(AY1, BY1), std::swap(AX2, BX2), std::swap(AY2, BY2);
        }
        if (Check_Between(AX1, BX1, BX2) != 1) return false;
        const float cy = float(double(BY1) + (double(AX1) - BX1) * (double(BY2) - BY1) / (double(BX2) - BX1));
        if (Check_Between(cy, AY1, AY2) == -1 || Check_Between(cy, BY1, BY2) == -1) return false;
        X = AX1;
        Y = cy;
        return true;
    }
    if (AY1 == AY2 || BY1 == BY2) {
        // One horizontal segment: A is the horizontal one.
        if (BY1 == BY2) {
            std::swap(AX1, BX1), std::swap(AY1, BY1), std::swap(AX2, BX2), std::swap(AY2, BY2);
        }
        if (Check_Between(AY1, BY1, BY2) == -1) return false;
        const float cx = float(double(BX1) + (double(AY1) - BY1) * (double(BX2) - BX1) / (double(BY2) - BY1));
        if (Check_Between(cx, AX1, AX2) == -1 || Check_Between(cx, BX1, BX2) == -1) return false;
        X = cx;
        Y = AY1;
        return true;
    }
    // In double precision from the segments' directions (the products of
    // two Singles are exact), then rounded to Single once.
    const double ax = double(AX2) - AX1, ay = double(AY2) - AY1;
    const double bx = double(BX2) - BX1, by = double(BY2) - BY1;
    const double det = ax * by - ay * bx;
    if (det == 0) return false;
    const double t = ((double(BX1) - AX1) * by - (double(BY1) - AY1) * bx) / det;
    const float cx = float(AX1 + t * ax);
    const float cy = float(AY1 + t * ay);
    if (same(cx, cy, AX1, AY1) || same(cx, cy, AX2, AY2) || same(cx, cy, BX1, BY1) || same(cx, cy, BX2, BY2))
        return false;
    if (Check_Between(cx, AX1, AX2) == -1 || Check_Between(cy, AY1, AY2) == -1 || Check_Between(cx, BX1, BX2) == -1 ||
        Check_Between(cy, BY1, BY2) == -1)
        return false;
    X = cx;
    Y = cy;
    return true;
}

bool Check_Point_on_Segment(float PX, float PY, float X1, float Y1, float X2, float Y2) {
    if (same(X1, Y1, X2, Y2)) return false;
    if (same(PX, PY, X1, Y1) || same(PX, PY, X2, Y2)) return false;
    if (X1 == X2) return Check_Between(PY, Y1, Y2) != -1 && PX == X1;
    if (Check_Between(PX, X1, X2) == -1) return false;
    const float sy = Y1 + (PX - X1) * (Y2 - Y1) / (X2 - X1);
    if (seven_digits(PY) == seven_digits(sy)) return true;
    // A segment whose ends are themselves rounded crossing points passes the
    // point within about a unit of the last place of its coordinates.
    const double dx = double(X2) - X1, dy = double(Y2) - Y1;
    const double cross = dx * (double(PY) - Y1) - dy * (double(PX) - X1);
    const double ux = std::ldexp(std::max({std::abs(double(X1)), std::abs(double(X2)), std::abs(double(PX))}), -23);
    const double uy = std::ldexp(std::max({std::abs(double(Y1)), std::abs(double(Y2)), std::abs(double(PY))}), -23);
    return std::abs(cross) <= ux * std::abs(dy) + uy * std::abs(dx);
}

bool Get_Line_CrossPoints(const Map_Data& map, int32_t line_a, int32_t line_b, int32_t& count_a, int32_t& count_b,
                          std::vector<Line_Cut_Point>& cuts_a, std::vector<Line_Cut_Point>& cuts_b) {
    const Map_Line& A = map.Line_at(line_a);
    const Map_Line& B = map.Line_at(line_b);
    count_a = 0;
    count_b = 0;
    if (Check_Rect_Relation(A.Rect, B.Rect) == -1) return false;
    const int32_t na = std::min<int32_t>(A.Point_Num, int32_t(A.Points.size()));
    const int32_t nb = std::min<int32_t>(B.Point_Num, int32_t(B.Points.size()));
    const auto& pa = A.Points;
    const auto& pb = B.Points;

    // The candidates: (1) segments of A and (3) of B whose boxes hold a
    // point or meet a segment's box, (2) vertices of B at a point.  Small
    // pairs are looped over directly; larger ones go through indexes.
    // Only vertices and segments meeting the common rectangle can meet the
    // other line.
    const Rect_Data common = Get_Rect_Intersect(A.Rect, B.Rect);
    auto box_meets = [&](const Point_Data& a, const Point_Data& b) {
        return std::max(a.X, b.X) >= common.X1 && std::min(a.X, b.X) <= common.X2 && std::max(a.Y, b.Y) >= common.Y1 &&
               std::min(a.Y, b.Y) <= common.Y2;
    };
    std::vector<int32_t> near_a, near_b;  // segments meeting it
    for (int32_t i = 0; i + 1 < na; ++i)
        if (box_meets(pa[i], pa[i + 1])) near_a.push_back(i);
    for (int32_t i = 0; i + 1 < nb; ++i)
        if (box_meets(pb[i], pb[i + 1])) near_b.push_back(i);
    const bool small = int64_t(near_a.size() + 1) * int64_t(near_b.size() + 1) <= 4096;
    clsSpatialIndexSearch seg_a, vtx_b, seg_b;
    if (!small) {
        seg_a.Init(3, false, A.Rect.X1, A.Rect.Y1, A.Rect.X2, A.Rect.Y2, 0);
        for (int32_t i = 0; i + 1 < na; ++i) seg_a.AddRect_byPoints(pa[i], pa[i + 1], i);
        seg_a.AddEnd();
        vtx_b.Init(1, false, B.Rect.X1, B.Rect.Y1, B.Rect.X2, B.Rect.Y2, 0);
        vtx_b.AddPoints_Each(nb, pb.data(), 0);
        vtx_b.AddEnd();
        seg_b.Init(3, false, B.Rect.X1, B.Rect.Y1, B.Rect.X2, B.Rect.Y2, 0);
        for (int32_t i = 0; i + 1 < nb; ++i) seg_b.AddRect_byPoints(pb[i], pb[i + 1], i);
        seg_b.AddEnd();
    }
    std::vector<int32_t> on, pn, tg;
    auto in_box = [](const Point_Data& p, const Point_Data& a, const Point_Data& b) {
        return p.X >= std::min(a.X, b.X) && p.X <= std::max(a.X, b.X) && p.Y >= std::min(a.Y, b.Y) &&
               p.Y <= std::max(a.Y, b.Y);
    };
    // Segments of a line (n vertices) whose boxes hold the point.
    auto segments_holding = [&](clsSpatialIndexSearch& index, const std::vector<Point_Data>& v,
                                const std::vector<int32_t>& near, const Point_Data& p) -> int32_t {
        if (!small) return index.GetRectIn(p.X, p.Y, on, tg);
        on.clear();
        for (int32_t s : near)
            if (in_box(p, v[s], v[s + 1])) on.push_back(s);
        return int32_t(on.size());
    };
    // Vertices of B at the point (ends of B's segments near the common
    // rectangle, each once, ascending).
    auto same_vertices = [&](const Point_Data& p) -> int32_t {
        if (!small) return vtx_b.GetSamePointNumberAlley(p.X, p.Y, on, pn, tg);
        on.clear();
        for (int32_t s : near_b)
            for (int32_t v : {s, s + 1})
                if (same(p.X, p.Y, pb[v].X, pb[v].Y) && (on.empty() || on.back() < v)) on.push_back(v);
        if (nb == 1 && same(p.X, p.Y, pb[0].X, pb[0].Y)) on.push_back(0);
        return int32_t(on.size());
    };
    // Segments of B whose boxes meet the box of the segment p1-p2.
    auto segments_meeting = [&](const Point_Data& p1, const Point_Data& p2) -> int32_t {
        if (!small) return seg_b.GetRectCross(p1, p2, on, tg);
        on.clear();
        const Rect_Data q = Get_Rect_of_Two_Points(p1, p2);
        for (int32_t s : near_b)
            if (Check_Rect_Relation(Get_Rect_of_Two_Points(pb[s], pb[s + 1]), q) != -1) on.push_back(s);
        return int32_t(on.size());
    };

    std::vector<Line_Cut_Point> la, lb;
    std::vector<bool> b_flag(size_t(std::max(nb, 0)), false);
    // Pairs (segment or vertex of B, segment or vertex of A) already handled.
    const size_t cols = size_t(std::max(na, 1));
    std::vector<bool> done(size_t(std::max(nb, 1)) * cols, false);
    auto flag = [&](int32_t kb, int32_t ia) { done[size_t(kb) * cols + size_t(ia)] = true; };
    auto flagged = [&](int32_t kb, int32_t ia) { return bool(done[size_t(kb) * cols + size_t(ia)]); };
    auto inner_a = [&](int32_t i) { return i != 0 && i != na - 1; };
    auto inner_b = [&](int32_t i) { return i != 0 && i != nb - 1; };

    // Shared vertices.
    auto in_common = [&](const Point_Data& p) {
        return p.X >= common.X1 && p.X <= common.X2 && p.Y >= common.Y1 && p.Y <= common.Y2;
    };
    for (int32_t i = 0; i < na; ++i) {
        if (!in_common(pa[i])) continue;
        const int32_t k = same_vertices(pa[i]);
        if (k <= 0) continue;
        if (inner_a(i)) la.push_back({i - 1, pa[i].X, pa[i].Y});
        for (int32_t j = 0; j < k; ++j) {
            const int32_t v = on[j];
            if (inner_b(v) && !b_flag[v]) {
                lb.push_back({v - 1, pa[i].X, pa[i].Y});
                b_flag[v] = true;
            }
        }
    }
    // Vertices of A inside segments of B.
    for (int32_t i = 0; i < na; ++i) {
        if (!in_common(pa[i])) continue;
        const int32_t k = segments_holding(seg_b, pb, near_b, pa[i]);
        for (int32_t j = 0; j < k; ++j) {
            const int32_t s = on[j];
            if (!Check_Point_on_Segment(pa[i].X, pa[i].Y, pb[s].X, pb[s].Y, pb[s + 1].X, pb[s + 1].Y)) continue;
            if (inner_a(i)) {
                la.push_back({i - 1, pa[i].X, pa[i].Y});
                flag(s, i - 1);
            }
            flag(s, i);
            lb.push_back({s, pa[i].X, pa[i].Y});
        }
    }
    // Vertices of B inside segments of A.
    for (int32_t i = 0; i < nb; ++i) {
        if (!in_common(pb[i])) continue;
        const int32_t k = segments_holding(seg_a, pa, near_a, pb[i]);
        for (int32_t j = 0; j < k; ++j) {
            const int32_t s = on[j];
            if (!Check_Point_on_Segment(pb[i].X, pb[i].Y, pa[s].X, pa[s].Y, pa[s + 1].X, pa[s + 1].Y)) continue;
            if (inner_b(i)) {
                lb.push_back({i - 1, pb[i].X, pb[i].Y});
                flag(i - 1, s);
            }
            flag(i, s);
            la.push_back({s, pb[i].X, pb[i].Y});
        }
    }
    // Proper crossings of segments.
    for (int32_t i : near_a) {
        const int32_t k = segments_meeting(pa[i], pa[i + 1]);
        for (int32_t m = 0; m < k; ++m) {
            const int32_t j = on[m];
            if (flagged(j, i)) continue;
            float x, y;
            if (!Get_Segment_CrossPoint(x, y, pa[i].X, pa[i].Y, pa[i + 1].X, pa[i + 1].Y, pb[j].X, pb[j].Y, pb[j + 1].X,
                                        pb[j + 1].Y))
                continue;
            if (i == na - 2 && same(x, y, pa[na - 1].X, pa[na - 1].Y)) continue;
            if (i == 0 && same(x, y, pa[0].X, pa[0].Y)) continue;
            if (j == nb - 2 && same(x, y, pb[nb - 1].X, pb[nb - 1].Y)) continue;
            if (j == 0 && same(x, y, pb[0].X, pb[0].Y)) continue;
            la.push_back({i, x, y});
            lb.push_back({j, x, y});
        }
    }

    count_a = int32_t(la.size());
    count_b = int32_t(lb.size());
    cuts_a = std::move(la);
    cuts_b = std::move(lb);
    return count_a > 0 || count_b > 0;
}
