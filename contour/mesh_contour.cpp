#include "contour/mesh_contour.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "common/text_file.h"  // ProgressLabel

namespace {

// Room for the join keys: three kinds of place per node must fit in 32 bits.
constexpr int64_t Max_Nodes = int64_t(1) << 30;

// Block index within a tree level: the bits of the block row and column
// interleaved, the row bit above the column bit at each place.
uint32_t interleave(uint32_t bx, uint32_t by) {
    uint32_t r = 0;
    for (int k = 0; k < 16; ++k) {
        r |= ((bx >> k) & 1u) << (2 * k);
        r |= ((by >> k) & 1u) << (2 * k + 1);
    }
    return r;
}

// First array index of a tree level: (4^level - 1) / 3.
size_t level_start(int32_t level) { return ((size_t(1) << (2 * level)) - 1) / 3; }

// An edge between two corners whose differences from the level are da and
// db is crossed when the level lies between them (ends included) and the
// two node values differ.
bool crossed(double da, double db, double ha, double hb) {
    return ((da <= 0 && db >= 0) || (da >= 0 && db <= 0)) && ha != hb;
}

}  // namespace

// ---- the grid -------------------------------------------------------------------

void clsMeshContour::SetMeshInfo(int32_t XMesh_Num, int32_t YMesh_Num, double Xmesh_Size, double YMesh_Size,
                                 double X_plus, double Y_Plus) {
    if (XMesh_Num < 2 || YMesh_Num < 2) throw std::invalid_argument("contour grid needs at least 2 x 2 nodes");
    if (int64_t(XMesh_Num) * YMesh_Num > Max_Nodes) throw std::invalid_argument("contour grid too large");
    xn_ = XMesh_Num;
    yn_ = YMesh_Num;
    x_size_ = Xmesh_Size;
    y_size_ = YMesh_Size;
    x_plus_ = X_plus;
    y_plus_ = Y_Plus;
    const size_t n = size_t(xn_) * size_t(yn_);
    values_.assign(n, 0.0);
    missing_.assign(n, 0);
    blocks_.clear();
    cells_visited_.clear();
}

void clsMeshContour::check_node(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= xn_ || y >= yn_)
        throw std::out_of_range("contour grid node (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") outside the grid");
}

size_t clsMeshContour::node(int32_t x, int32_t y) const { return size_t(y) * size_t(xn_) + size_t(x); }

void clsMeshContour::SetMeshValue(int32_t X, int32_t Y, double Value) {
    check_node(X, Y);
    values_[node(X, Y)] = Value;
}

double clsMeshContour::GetMeshValue(int32_t X, int32_t Y) const {
    check_node(X, Y);
    return values_[node(X, Y)];
}

void clsMeshContour::SetLack(int32_t X, int32_t Y, bool Value) {
    check_node(X, Y);
    missing_[node(X, Y)] = Value ? 1 : 0;
}

bool clsMeshContour::GetLack(int32_t X, int32_t Y) const {
    check_node(X, Y);
    return missing_[node(X, Y)] != 0;
}

Contour_Point clsMeshContour::to_caller(double x, double y) const {
    return {x_plus_ + x / (xn_ - 1) * x_size_, y_plus_ + y / (yn_ - 1) * y_size_};
}

// ---- the block tree ---------------------------------------------------------------

// A complete quadtree over the grid, stored level by level.  Its depth is
// the smallest k >= 1 (at least 2) for which the shorter side's node count
// divided by 2^k is below 20, so that leaves are 20 to 39 nodes wide along
// the shorter side of a large grid.  Neighbouring leaves share their border
// nodes; the last leaf of a row or column takes the remainder.
void clsMeshContour::build_tree() {
    const int32_t m = std::min(xn_, yn_);
    int32_t k = 1;
    while ((m >> k) >= 20) ++k;
    depth_ = std::max(k, 2);
    const int32_t c = 1 << (depth_ - 1);
    blocks_.assign(level_start(depth_), Mesh_Block{});

    const int32_t ex = xn_ / c, ey = yn_ / c;
    const size_t leaf0 = level_start(depth_ - 1);
    for (int32_t i = 0; i < c; ++i) {
        const int32_t y0 = ey * i;
        const int32_t h = (i == c - 1) ? ey + yn_ % c : ey + 1;
        for (int32_t j = 0; j < c; ++j) {
            const int32_t x0 = ex * j;
            const int32_t w = (j == c - 1) ? ex + xn_ % c : ex + 1;
            Mesh_Block& b = blocks_[leaf0 + interleave(uint32_t(j), uint32_t(i))];
            b.x1 = x0;
            b.x2 = x0 + w - 2;
            b.y1 = y0;
            b.y2 = y0 + h - 2;
            for (int32_t y = y0; y < y0 + h; ++y) {
                const size_t row = node(0, y);
                for (int32_t x = x0; x < x0 + w; ++x) {
                    const double v = values_[row + size_t(x)];
                    if (missing_[row + size_t(x)] || std::isnan(v)) continue;
                    if (b.empty) {
                        b.max = b.min = v;
                        b.empty = false;
                    } else {
                        b.max = std::max(b.max, v);
                        b.min = std::min(b.min, v);
                    }
                }
            }
        }
    }
    for (int32_t level = depth_ - 2; level >= 0; --level) {
        const size_t first = level_start(level), child0 = level_start(level + 1);
        const size_t count = size_t(1) << (2 * level);
        for (size_t i = 0; i < count; ++i) {
            Mesh_Block& b = blocks_[first + i];
            for (size_t q = 0; q < 4; ++q) {
                const Mesh_Block& ch = blocks_[child0 + 4 * i + q];
                if (ch.empty) continue;
                if (b.empty) {
                    b.max = ch.max;
                    b.min = ch.min;
                    b.empty = false;
                } else {
                    b.max = std::max(b.max, ch.max);
                    b.min = std::min(b.min, ch.min);
                }
            }
        }
    }
}

// The leaves whose range holds the level, in Z order (each block's four
// children as lower column and row, next column, next row, both).
void clsMeshContour::collect_leaves(double level, std::vector<int32_t>& leaves) const {
    leaves.clear();
    struct Item {
        int32_t level;
        uint32_t index;
    };
    std::vector<Item> stack{{0, 0}};
    while (!stack.empty()) {
        const Item it = stack.back();
        stack.pop_back();
        const size_t at = level_start(it.level) + it.index;
        const Mesh_Block& b = blocks_[at];
        if (b.empty || !(b.min <= level && level <= b.max)) continue;
        if (it.level == depth_ - 1) {
            leaves.push_back(int32_t(at));
            continue;
        }
        for (int q = 3; q >= 0; --q) stack.push_back({it.level + 1, 4 * it.index + uint32_t(q)});
    }
}

// ---- cell segments ------------------------------------------------------------------

// The segments of one cell at the level.  A crossing of the edge from
// corner a to corner b lies at |da / (ha - hb)| of the way; both cells of
// an edge compute it alike, so their segments meet in the same point.
void clsMeshContour::cell_segments(int32_t x, int32_t y, double L, std::vector<Segment>& out) const {
    const size_t n00 = node(x, y), n01 = n00 + size_t(xn_);
    const double h00 = values_[n00], h10 = values_[n00 + 1], h01 = values_[n01], h11 = values_[n01 + 1];
    const double d00 = h00 - L, d10 = h10 - L, d01 = h01 - L, d11 = h11 - L;

    // In the order bottom, top, right, left.
    enum { Bottom, Top, Right, Left };
    bool cut[4] = {crossed(d00, d10, h00, h10), crossed(d01, d11, h01, h11), crossed(d10, d11, h10, h11),
                   crossed(d00, d01, h00, h01)};
    const int count = cut[0] + cut[1] + cut[2] + cut[3];
    if (count < 2) return;

    auto at = [&](int e) -> Contour_Point {
        switch (e) {
        case Bottom: return {x + std::abs(d00 / (h00 - h10)), double(y)};
        case Top: return {x + std::abs(d01 / (h01 - h11)), double(y + 1)};
        case Right: return {double(x + 1), y + std::abs(d10 / (h10 - h11))};
        default: return {double(x), y + std::abs(d00 / (h00 - h01))};
        }
    };
    auto add = [&](int e1, int e2) {
        const Contour_Point a = at(e1), b = at(e2);
        if (!(a == b)) out.push_back({a, b});
    };
    auto first_two = [&] {
        int e[2], k = 0;
        for (int i = 0; i < 4 && k < 2; ++i)
            if (cut[i]) e[k++] = i;
        if (k == 2) add(e[0], e[1]);
    };

    if (count == 2) {
        first_two();
    } else if (count == 3) {
        // A corner on the level is counted on both its edges; keep one.
        if (h10 == L && cut[Bottom] && cut[Right]) cut[Bottom] = false;
        if (h00 == L && cut[Bottom] && cut[Left]) cut[Bottom] = false;
        if (h11 == L && cut[Right] && cut[Top]) cut[Right] = false;
        if (h01 == L && cut[Top] && cut[Left]) cut[Left] = false;
        first_two();
    } else if (h10 != L || h01 != L) {
        // Saddle: cut off the corners (x + 1, y) and (x, y + 1); the value
        // at the centre is not considered.
        add(Bottom, Right);
        add(Top, Left);
    } else {
        add(Bottom, Top);
    }
}

// ---- joining ------------------------------------------------------------------------

// Joins a level's segments into polylines.  Starting with the lowest-numbered
// unused segment, the free end is extended by the lowest-numbered unused
// segment that has an end exactly there, until the polyline closes on its
// start or gets stuck; a stuck polyline is reversed once and extended from
// its other end.
//
// Ends are matched by their place: every crossing lies on a grid edge, and
// within one level an edge holds at most one crossing, so the edge (or the
// node, for a crossing that falls exactly on one) names the point exactly.
void clsMeshContour::join_segments(const std::vector<Segment>& segs, int32_t level_index, Contour_Lines& out) const {
    const size_t S = segs.size();
    if (S == 0) return;
    auto place = [&](const Contour_Point& p) -> uint64_t {
        const double fx = std::floor(p.X), fy = std::floor(p.Y);
        const uint64_t n = uint64_t(fy) * uint64_t(xn_) + uint64_t(fx);
        const unsigned kind = (p.X == fx) ? (p.Y == fy ? 0 : 2) : 1;
        return 3 * n + kind;
    };
    // End e of segment s is end id 2s + e; sorted by (place, id).
    std::vector<uint64_t> ends(2 * S);
    for (size_t s = 0; s < S; ++s) {
        ends[2 * s] = place(segs[s].a) << 32 | (2 * s);
        ends[2 * s + 1] = place(segs[s].b) << 32 | (2 * s + 1);
    }
    std::sort(ends.begin(), ends.end());
    std::vector<uint32_t> pos(2 * S);
    for (size_t i = 0; i < ends.size(); ++i) pos[uint32_t(ends[i])] = uint32_t(i);

    std::vector<uint8_t> used(S, 0);
    size_t used_count = 0;
    auto place_of = [&](uint32_t id) { return ends[pos[id]] >> 32; };
    auto point_of = [&](uint32_t id) -> const Contour_Point& { return (id & 1) ? segs[id >> 1].b : segs[id >> 1].a; };
    // The lowest-numbered unused segment end at the place of end id, or -1.
    auto find = [&](uint32_t id) -> int64_t {
        const uint64_t k = place_of(id);
        size_t i = pos[id];
        while (i > 0 && (ends[i - 1] >> 32) == k) --i;
        for (; i < ends.size() && (ends[i] >> 32) == k; ++i) {
            const uint32_t e = uint32_t(ends[i]);
            if (!used[e >> 1]) return e;
        }
        return -1;
    };

    std::vector<Contour_Point> pts;
    for (size_t s0 = 0; s0 < S; ++s0) {
        if (used[s0]) continue;
        used[s0] = 1;
        ++used_count;
        pts.assign({segs[s0].a, segs[s0].b});
        uint32_t start = uint32_t(2 * s0), free = uint32_t(2 * s0 + 1);
        bool reversed = false;
        for (;;) {
            const int64_t m = find(free);
            if (m >= 0) {
                const uint32_t far = uint32_t(m) ^ 1u;
                used[far >> 1] = 1;
                ++used_count;
                pts.push_back(point_of(far));
                free = far;
                if (place_of(free) == place_of(start) || used_count == S) break;
                continue;
            }
            if (reversed || used_count == S) break;
            std::reverse(pts.begin(), pts.end());
            std::swap(start, free);
            reversed = true;
        }
        out.Lines.push_back({level_index, int32_t(out.Points.size()), int32_t(pts.size())});
        for (const Contour_Point& p : pts) out.Points.push_back(to_caller(p.X, p.Y));
    }
}

// ---- contour lines ------------------------------------------------------------------

int32_t clsMeshContour::GetContourLines(const std::vector<double>& Levels, Contour_Lines& out,
                                        ProgressLabel* Progress) {
    out.Lines.clear();
    out.Points.clear();
    cells_visited_.assign(Levels.size(), 0);
    if (!Has_Grid() || Levels.empty()) return 0;
    build_tree();

    const int32_t n = int32_t(Levels.size());
    if (Progress) {
        Progress->Set_Visible(true);
        Progress->Start("等値線計算中1", n + 1);
    }
    std::vector<std::vector<Segment>> segs(Levels.size());
    std::vector<int32_t> leaves;
    for (int32_t i = 0; i < n; ++i) {
        if (Progress) Progress->Set_Value(i + 1);
        const double L = Levels[size_t(i)] + Level_Offset;
        collect_leaves(L, leaves);
        for (int32_t at : leaves) {
            const Mesh_Block& b = blocks_[size_t(at)];
            cells_visited_[size_t(i)] += int64_t(b.x2 - b.x1 + 1) * (b.y2 - b.y1 + 1);
            for (int32_t x = b.x1; x <= b.x2; ++x)
                for (int32_t y = b.y1; y <= b.y2; ++y) {
                    const size_t c = node(x, y);
                    if (missing_[c] | missing_[c + 1] | missing_[c + size_t(xn_)] | missing_[c + size_t(xn_) + 1])
                        continue;
                    cell_segments(x, y, L, segs[size_t(i)]);
                }
        }
    }
    if (Progress) {
        Progress->Set_Visible(false);
        Progress->Set_Visible(true);
        Progress->Start("等値線計算中2", n + 1);
    }
    for (int32_t i = 0; i < n; ++i) {
        if (Progress) Progress->Set_Value(i + 1);
        join_segments(segs[size_t(i)], i, out);
        std::vector<Segment>().swap(segs[size_t(i)]);
    }
    if (Progress) Progress->Set_Visible(false);
    return int32_t(out.Lines.size());
}

// ---- frame sides --------------------------------------------------------------------

// Walks the side's edges in order.  Each crossing changes the band of what
// follows it (rising: to the level's band, falling: to the one below); the
// crossings of one edge come in order along the edge.  Crossings at one
// place (a node lying on a level, equal levels) leave one point with the
// band that follows them, and a point after which the band does not change
// is dropped, so a node touching a level leaves nothing behind; the two
// ends of the side are always kept.
int32_t clsMeshContour::GetFrameLines(int32_t Side, const std::vector<double>& Levels, std::vector<int32_t>& Bands,
                                      std::vector<Contour_Point>& Points) const {
    if (Side < 0 || Side > 3) throw std::out_of_range("frame side " + std::to_string(Side));
    for (size_t i = 1; i < Levels.size(); ++i)
        if (Levels[i] < Levels[i - 1]) return -1;
    Bands.clear();
    Points.clear();
    if (!Has_Grid()) return 0;

    std::vector<double> Lp(Levels.size());
    for (size_t i = 0; i < Levels.size(); ++i) Lp[i] = Levels[i] + Level_Offset;
    const int32_t n = int32_t(Lp.size());
    const bool along_y = (Side == 0 || Side == 2);
    const int32_t len = along_y ? yn_ : xn_;
    const int32_t fixed = (Side == 0 || Side == 1) ? 0 : (along_y ? xn_ - 1 : yn_ - 1);
    auto value = [&](int32_t j) { return along_y ? values_[node(fixed, j)] : values_[node(j, fixed)]; };
    auto band_of = [&](double v) {
        return int32_t(std::partition_point(Lp.begin(), Lp.end(), [v](double L) { return L <= v; }) - Lp.begin()) - 1;
    };

    struct Mark {
        double pos;
        int32_t band;
    };
    std::vector<Mark> marks{{0.0, band_of(value(0))}};
    auto cross = [&](double pos, int32_t band) {
        Mark& last = marks.back();
        if (pos <= last.pos) {
            last.band = band;
            if (marks.size() >= 2 && marks[marks.size() - 2].band == band) marks.pop_back();
        } else if (band != last.band) {
            marks.push_back({pos, band});
        }
    };
    for (int32_t j = 0; j + 1 < len; ++j) {
        const double v = value(j), w = value(j + 1);
        if (v < w) {
            for (int32_t i = 0; i < n; ++i)
                if (v - Lp[size_t(i)] <= 0 && w - Lp[size_t(i)] >= 0)
                    cross(j + std::abs((v - Lp[size_t(i)]) / (v - w)), i);
        } else if (v > w) {
            for (int32_t i = n - 1; i >= 0; --i)
                if (v - Lp[size_t(i)] >= 0 && w - Lp[size_t(i)] <= 0)
                    cross(j + std::abs((v - Lp[size_t(i)]) / (v - w)), i - 1);
        }
    }
    const int32_t end_band = band_of(value(len - 1));
    if (marks.size() >= 2 && marks.back().pos >= len - 1)
        marks.back() = {double(len - 1), end_band};
    else
        marks.push_back({double(len - 1), end_band});

    Points.reserve(marks.size());
    Bands.reserve(marks.size());
    for (const Mark& m : marks) {
        Points.push_back(along_y ? to_caller(fixed, m.pos) : to_caller(m.pos, fixed));
        Bands.push_back(m.band);
    }
    return int32_t(Points.size());
}
