#include "draw/isoline_grid.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "common/geometry.h"  // Get_Angle
#include "common/sorting_search.h"
#include "common/text_file.h"  // ProgressLabel

namespace {

// Limits that keep a broken extent or base size from asking for absurd
// amounts of memory; a real map stays far below them.
constexpr double Max_Buckets = 5e7;
constexpr double Max_Nodes = 5e7;

int32_t Clamp_Density(int32_t density) { return std::clamp(density, -1, 3); }

int32_t Bucket_Index(float p, float origin, float size, int32_t last) {
    const double k = std::floor((double(p) - origin) / size);
    if (!(k >= 0)) return 0;  // also NaN
    return k > last ? last : int32_t(k);
}

}  // namespace

double Isoline_Node_Spacing(float base_size, int32_t density) {
    static constexpr double factor[5] = {0.005, 0.01, 0.017, 0.025, 0.035};
    return base_size * factor[Clamp_Density(density) + 1];
}

// ---- buckets ------------------------------------------------------------------------

bool Build_Isoline_Buckets(const Attribute_Data& ad, const Map_Data& map, const Draw_Context& ctx, int32_t item,
                           int32_t layer, Isoline_Buckets& b, ProgressLabel* progress) {
    b = Isoline_Buckets{};
    const Rect_Data& ext = ctx.Map_View.Map_Extent;
    const float W = ext.X2 - ext.X1, H = ext.Y2 - ext.Y1;
    const int32_t n = ad.Layers[size_t(layer)].Object_Num;
    if (!(W > 0 && H > 0) || n <= 0 || !(ctx.Base_Size > 0)) return false;
    const float c = std::min(float(std::sqrt(15.0 * W * H / n)), 0.05f * ctx.Base_Size);
    if (!(c > 0) || double(W / c) * double(H / c) > Max_Buckets) return false;
    b.X1 = ext.X1;
    b.Y1 = ext.Y1;
    b.Size = c;
    b.BX = int32_t(std::floor(W / c));
    b.BY = int32_t(std::floor(H / c));

    if (progress) {
        progress->Set_Visible(true);
        progress->Start("等値線計算中", n);
    }
    const std::vector<bool> missing = Get_Missing_Flags(ad, item, layer);
    std::vector<Isoline_Point> points;
    std::vector<int32_t> bucket_of;
    for (int32_t r = 0; r < n; ++r) {
        if (progress && r % 10 == 0) progress->Set_Value(r);
        if (missing[size_t(r)]) continue;
        Isoline_Point p;
        if (!Get_LayerObject_Point(ad, map, p.X, p.Y, r, layer)) continue;
        p.Row = r;
        p.Value = Get_Data_Value(ad, item, r, layer);
        points.push_back(p);
        bucket_of.push_back(b.Bucket(Bucket_Index(p.X, b.X1, c, b.BX), Bucket_Index(p.Y, b.Y1, c, b.BY)));
    }
    if (progress) progress->Set_Visible(false);
    if (points.empty()) return false;

    // Each bucket's points form one run, the row added last first.
    const size_t buckets = size_t(b.BX + 1) * size_t(b.BY + 1);
    b.Count.assign(buckets, 0);
    b.Start.assign(buckets, -1);
    for (int32_t k : bucket_of) ++b.Count[size_t(k)];
    int32_t next = 0;
    for (size_t k = 0; k < buckets; ++k)
        if (b.Count[k] > 0) {
            b.Start[k] = next;
            next += b.Count[k];
        }
    std::vector<int32_t> filled(buckets, 0);
    b.Points.resize(points.size());
    for (size_t i = points.size(); i-- > 0;) {
        const size_t k = size_t(bucket_of[i]);
        b.Points[size_t(b.Start[k] + filled[k]++)] = points[i];
    }
    return true;
}

// ---- one node -----------------------------------------------------------------------

// Ring j of the search visits the buckets at Manhattan distance j from the
// node's bucket, column by column, in each column the lower row first.  A
// bucket is taken while its direction (one of eight by the signs of its
// offsets; the node's own bucket is a ninth) is open; a direction closes
// once it has given more than one point, or, for the four straight ones,
// once the ring has passed the last bucket that way.  The search goes on
// while a direction is open, up to 3 rings, then in steps of 2 rings until
// some point is found.
double Interpolate_Grid_Value(const Isoline_Buckets& b, int32_t density, float x, float y) {
    if (b.Points.empty()) return 0;
    const int32_t cx = Bucket_Index(x, b.X1, b.Size, b.BX), cy = Bucket_Index(y, b.Y1, b.Size, b.BY);
    auto sector = [](int32_t du, int32_t dv) { return ((du > 0) - (du < 0) + 1) * 3 + ((dv > 0) - (dv < 0) + 1); };
    constexpr int Left = 1, Right = 7, Lower = 3, Upper = 5, Own = 4;
    std::array<bool, 9> open;
    open.fill(true);
    std::array<int32_t, 9> tally{};

    struct Found {
        double d;
        float angle;
        double value;
    };
    std::vector<Found> found;
    const int32_t farthest = b.BX + b.BY;  // no bucket lies beyond this ring
    int32_t limit = 3;
    for (int32_t j = 0;;) {
        for (int32_t u = cx - j; u <= cx + j; ++u) {
            if (u < 0 || u > b.BX) continue;
            const int32_t t = j - std::abs(u - cx);
            for (int32_t v : {cy - t, cy + t}) {
                if (v < 0 || v > b.BY) continue;
                const int s = sector(u - cx, v - cy);
                const size_t k = size_t(b.Bucket(u, v));
                if (open[size_t(s)] && b.Count[k] > 0) {
                    tally[size_t(s)] += b.Count[k];
                    for (int32_t i = 0; i < b.Count[k]; ++i) {
                        const Isoline_Point& p = b.Points[size_t(b.Start[k] + i)];
                        if (p.X == x && p.Y == y) return p.Value;
                        const double dx = double(p.X) - x, dy = double(p.Y) - y;
                        const double d = std::sqrt(dx * dx + dy * dy);
                        found.push_back({d, float(Get_Angle(dx / d, dy / d)), p.Value});
                    }
                    if (tally[size_t(s)] > 1) open[size_t(s)] = false;
                }
                if (t == 0) break;
            }
        }
        if (cx - j < 0) open[Left] = false;
        if (cx + j > b.BX) open[Right] = false;
        if (cy - j < 0) open[Lower] = false;
        if (cy + j > b.BY) open[Upper] = false;
        ++j;
        bool any_open = false;
        for (int s = 0; s < 9; ++s) any_open = any_open || (s != Own && open[size_t(s)]);
        if (any_open && j < limit) continue;
        limit += 2;
        if (!found.empty() || j > farthest) break;
    }
    if (found.empty()) return 0;

    double m = found[0].d;
    for (const Found& f : found) m = std::min(m, f.d);
    if (m == 0)
        for (const Found& f : found)
            if (f.d == 0) return f.value;
    std::vector<double> rho(found.size());
    for (size_t i = 0; i < found.size(); ++i) rho[i] = found[i].d / m;

    // Shadows: walking the points by angle, of two points within the
    // tolerance of each other's direction whose relative distances differ by
    // more than 0.1, the farther is dropped; then once across 360 degrees.
    const double tol = 30 + 25 * (3 - std::max(Clamp_Density(density), 0));
    std::vector<float> angles(found.size());
    for (size_t i = 0; i < found.size(); ++i) angles[i] = found[i].angle;
    SortingSearch sorted;
    sorted.Set_Data_Single(int32_t(angles.size()), angles);
    const int32_t K = int32_t(found.size());
    std::vector<size_t> order(found.size());
    for (int32_t k = 0; k < K; ++k) order[size_t(k)] = size_t(sorted.DataPosition(k));
    std::vector<bool> dropped(found.size(), false);
    size_t p = order[0];
    double A = angles[p], B = angles[p];
    for (int32_t k = 1; k < K; ++k) {
        const size_t q = order[size_t(k)];
        const double a = angles[q];
        if (a - A < tol && a - B < tol && std::abs(rho[q] - rho[p]) > 0.1) {
            if (rho[p] < rho[q]) {
                dropped[q] = true;
            } else {
                dropped[p] = true;
                p = q;
                A = a;
            }
        } else {
            p = q;
            A = B = a;
        }
    }
    const size_t kept = size_t(std::count(dropped.begin(), dropped.end(), false));
    const size_t f = *std::find_if(order.begin(), order.end(), [&](size_t i) { return !dropped[i]; });
    const double af = angles[f] + 360.0;
    if (kept > 1 && af - A < tol && af - B < tol && std::abs(rho[p] - rho[f]) > 0.1)
        dropped[rho[p] < rho[f] ? f : p] = true;

    double num = 0, den = 0;
    for (size_t i = 0; i < found.size(); ++i)
        if (!dropped[i]) {
            num += found[i].value / rho[i];
            den += 1 / rho[i];
        }
    return num / den;
}

// ---- the grid -----------------------------------------------------------------------

bool Build_Isoline_Grid(const Attribute_Data& ad, const Map_Data& map, const Draw_Context& ctx, int32_t item,
                        int32_t layer, Isoline_Grid& grid, ProgressLabel* progress) {
    grid.Isoline_Grid_Stale = false;
    grid.Contour_Mesh = clsMeshContour();
    Isoline_Buckets b;
    if (!Build_Isoline_Buckets(ad, map, ctx, item, layer, b, progress)) return false;

    const int32_t density = Get_Item_Ref(ad, item, layer).Settings.Contour_Settings.Density;
    const double s = Isoline_Node_Spacing(ctx.Base_Size, density);
    const Rect_Data& ext = ctx.Map_View.Map_Extent;
    const double nx = std::floor((ext.X2 - ext.X1) / s), ny = std::floor((ext.Y2 - ext.Y1) / s);
    if (!(nx >= 1 && ny >= 1) || (nx + 1) * (ny + 1) > Max_Nodes) return false;
    const int32_t NX = int32_t(nx), NY = int32_t(ny);
    clsMeshContour& mesh = grid.Contour_Mesh;
    mesh.SetMeshInfo(NX + 1, NY + 1, s * NX, s * NY, ext.X1, ext.Y1);

    if (progress) {
        progress->Set_Visible(true);
        progress->Start("描画中", NX);
    }
    for (int32_t ix = 0; ix <= NX; ++ix) {
        if (progress && ix % 2 == 0) progress->Set_Value(ix);
        const float x = float(ext.X1 + s * ix);
        for (int32_t iy = 0; iy <= NY; ++iy)
            mesh.SetMeshValue(ix, iy, Interpolate_Grid_Value(b, density, x, float(ext.Y1 + s * iy)));
    }
    if (progress) progress->Set_Visible(false);
    return true;
}
