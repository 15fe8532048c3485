// The outside reference for the contour tests and the benchmark: a grid
// written as a GeoTIFF whose pixel centres are the grid's nodes, contoured
// by gdal_contour at the same offset levels, clipped back to the node
// rectangle with ogr2ogr, and read back; band polygons measured by the
// SQLite dialect's ST_Intersection areas.  Also the comparison of polylines
// as undirected multisets and random smooth grids.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "contour/mesh_contour.h"

namespace contour_test {

inline std::string Run(const std::string& cmd, int* status = nullptr) {
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int rc = pclose(p);
    if (status) *status = rc;
    return out;
}

inline bool Gdal_Available() {
    int rc = -1;
    Run("command -v gdal_contour && command -v ogr2ogr", &rc);
    return rc == 0;
}

// A fresh temporary folder, removed by the destructor (kept when the
// environment sets ZV_KEEP_TEMP, to look at the tools' files).
struct Temp_Folder {
    std::string path;
    Temp_Folder() {
        const char* t = std::getenv("TMPDIR");
        std::string tmpl = std::string(t ? t : "/tmp") + "/zv_contour_XXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) path = buf.data();
    }
    ~Temp_Folder() {
        if (!path.empty() && !std::getenv("ZV_KEEP_TEMP")) Run("rm -rf '" + path + "'");
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// ---- grids ----------------------------------------------------------------------

// A random smooth grid: a sum of Gaussian hills and pits over a gentle
// slope, plus (with roughness > 0) uniform noise of that amplitude.  Sizes
// of 0 give a grid in node units.
inline void Fill_Random_Grid(clsMeshContour& g, int32_t xn, int32_t yn, unsigned seed, double roughness = 0,
                             double x_size = 0, double y_size = 0, double x_plus = 0, double y_plus = 0) {
    g.SetMeshInfo(xn, yn, x_size == 0 ? xn - 1 : x_size, y_size == 0 ? yn - 1 : y_size, x_plus, y_plus);
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(0, 1);
    struct Hill {
        double x, y, r, h;
    };
    std::vector<Hill> hills(12);
    for (Hill& h : hills)
        h = {u(gen) * xn, u(gen) * yn, (0.05 + 0.25 * u(gen)) * std::min(xn, yn),
             (u(gen) < 0.7 ? 1 : -1) * (20 + 80 * u(gen))};
    const double sx = u(gen) * 20 / xn, sy = u(gen) * 20 / yn;
    // exp(-(dx^2 + dy^2)) = exp(-dx^2) exp(-dy^2): one table per axis and hill.
    std::vector<std::vector<double>> ex(hills.size()), ey(hills.size());
    for (size_t k = 0; k < hills.size(); ++k) {
        for (int32_t x = 0; x < xn; ++x) ex[k].push_back(std::exp(-std::pow((x - hills[k].x) / hills[k].r, 2)));
        for (int32_t y = 0; y < yn; ++y)
            ey[k].push_back(hills[k].h * std::exp(-std::pow((y - hills[k].y) / hills[k].r, 2)));
    }
    // Unoptimised in a test program: the hills' factors through plain
    // pointers, no library calls per node and hill.
    const size_t n_hills = hills.size();
    std::vector<const double*> ex_of(n_hills);
    std::vector<double> ey_at(n_hills);
    for (size_t k = 0; k < n_hills; ++k) ex_of[k] = ex[k].data();
    const double* const* const exs = ex_of.data();
    const double* const eys = ey_at.data();
    for (int32_t y = 0; y < yn; ++y) {
        for (size_t k = 0; k < n_hills; ++k) ey_at[k] = ey[k][size_t(y)];
        for (int32_t x = 0; x < xn; ++x) {
            double v = sx * x + sy * y;
            for (size_t k = 0; k < n_hills; ++k) v += eys[k] * exs[k][x];
            if (roughness > 0) v += roughness * (u(gen) - 0.5);
            g.SetMeshValue(x, y, v);
        }
    }
}

// n ascending levels spread over the grid's range, none of them (once
// offset) within 2e-6 of a value that gdal_contour compares with a level:
// the nodes, and the middles of edges and cells that it interpolates when
// it splits a square.  Its tie rule moves such values by 1e-6, which shifts
// a crossing by much more than the tolerance where the slope is gentle.
inline std::vector<double> Pick_Levels(const clsMeshContour& g, int n, unsigned seed) {
    const int32_t xn = g.XMesh_Num(), yn = g.YMesh_Num();
    double lo = g.GetMeshValue(0, 0), hi = lo;
    for (int32_t y = 0; y < yn; ++y)
        for (int32_t x = 0; x < xn; ++x) {
            const double v = g.GetMeshValue(x, y);
            lo = v < lo ? v : lo;
            hi = hi < v ? v : hi;
        }
    // gdal_contour hands its fixed levels on as "%f" texts, so the offset
    // level is taken with six decimals.  Candidates for every level are
    // tested in one pass over the grid; the first clear one is taken.
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(0, 1);
    const int tries = 64;
    std::vector<double> cand;  // offset levels, level i's candidates at [i * tries, (i + 1) * tries)
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < tries; ++k)
            cand.push_back(std::round((lo + (hi - lo) * (i + 0.2 + 0.6 * u(gen)) / n) * 1e6) / 1e6);
    std::vector<size_t> order(cand.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cand[a] < cand[b]; });
    std::vector<double> sorted(cand.size());
    for (size_t k = 0; k < order.size(); ++k) sorted[k] = cand[order[k]];
    std::vector<bool> bad(cand.size(), false);
    // Buckets of at least 1e-5 that hold a candidate's window, to pass over
    // most values at once.
    const double K = std::min(1e5, 2e7 / std::max(hi - lo, 1e-9));
    std::vector<uint8_t> near(size_t((hi - lo) * K) + 3, 0);
    for (double c : cand)
        for (double e : {c - 2e-6, c + 2e-6})
            near[size_t(std::clamp((e - lo) * K + 1, 0.0, double(near.size() - 1)))] = 1;
    // The pass over every node runs unoptimised in a test program: plain
    // pointers and comparisons there, the candidates looked up only for a
    // value in a marked bucket.
    const uint8_t* const near_at = near.data();
    const double top = double(near.size() - 1);
    auto mark = [&](double v) {
        for (auto it = std::lower_bound(sorted.begin(), sorted.end(), v - 2e-6); it != sorted.end() && *it < v + 2e-6;
             ++it)
            bad[order[size_t(it - sorted.begin())]] = true;
    };
    std::vector<double> row(static_cast<size_t>(xn)), next(static_cast<size_t>(xn));
    for (int32_t x = 0; x < xn; ++x) next[size_t(x)] = g.GetMeshValue(x, 0);
    for (int32_t y = 0; y < yn; ++y) {
        row.swap(next);
        if (y + 1 < yn)
            for (int32_t x = 0; x < xn; ++x) next[size_t(x)] = g.GetMeshValue(x, y + 1);
        const double* const r = row.data();
        const double* const below = next.data();
        for (int32_t x = 0; x < xn; ++x) {
            // The node, the middles of its edges to the east and south, and
            // of its cell.
            double v[4];
            int count = 0;
            const double a = r[x];
            v[count++] = a;
            if (x + 1 < xn) v[count++] = (a + r[x + 1]) / 2;
            if (y + 1 < yn) v[count++] = (a + below[x]) / 2;
            if (x + 1 < xn && y + 1 < yn) v[count++] = (a + r[x + 1] + below[x] + below[x + 1]) / 4;
            for (int i = 0; i < count; ++i) {
                const double b = (v[i] - lo) * K + 1;
                if (near_at[size_t(b < 0 ? 0 : b > top ? top : b)]) mark(v[i]);
            }
        }
    }
    std::vector<double> levels;
    for (int i = 0; i < n; ++i) {
        int k = 0;
        while (k < tries && bad[size_t(i * tries + k)]) ++k;
        if (k == tries) throw std::runtime_error("no level clear of the grid's values");
        levels.push_back(cand[size_t(i * tries + k)] - clsMeshContour::Level_Offset);
    }
    return levels;
}

// ---- GeoTIFF --------------------------------------------------------------------

// An uncompressed single-strip Float64 GeoTIFF, raster row r = node row y,
// with the transformation that puts pixel centres on the nodes: origin
// (X_plus - dx / 2, Y_Plus - dy / 2), pixel size (dx, dy), dy of either sign.
inline bool Write_GeoTIFF(const std::string& path, const clsMeshContour& g) {
    const uint32_t w = uint32_t(g.XMesh_Num()), h = uint32_t(g.YMesh_Num());
    const double dx = g.Xmesh_Size() / (w - 1), dy = g.YMesh_Size() / (h - 1);
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    auto put16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    auto put32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto putd = [&](double v) { f.write(reinterpret_cast<const char*>(&v), 8); };
    const uint16_t entries = 13;
    const uint32_t ifd = 8, extra = ifd + 2 + 12 * entries + 4;
    const uint32_t matrix = extra, keys = matrix + 16 * 8, data = keys + 8 * 2;
    f.write("II", 2);
    put16(42);
    put32(ifd);
    put16(entries);
    auto tag = [&](uint16_t id, uint16_t type, uint32_t count, uint32_t value) {
        put16(id);
        put16(type);
        put32(count);
        if (type == 3 && count == 1) {
            put16(uint16_t(value));
            put16(0);
        } else {
            put32(value);
        }
    };
    tag(256, 4, 1, w);
    tag(257, 4, 1, h);
    tag(258, 3, 1, 64);
    tag(259, 3, 1, 1);
    tag(262, 3, 1, 1);
    tag(273, 4, 1, data);
    tag(277, 3, 1, 1);
    tag(278, 4, 1, h);
    tag(279, 4, 1, w * h * 8);
    tag(284, 3, 1, 1);
    tag(339, 3, 1, 3);
    tag(34264, 12, 16, matrix);
    tag(34735, 3, 8, keys);
    put32(0);
    const double m[16] = {dx, 0, 0, g.X_plus() - dx / 2, 0, dy, 0, g.Y_Plus() - dy / 2, 0, 0, 0, 0, 0, 0, 0, 1};
    for (double v : m) putd(v);
    for (uint16_t v : {1, 1, 0, 1, 1025, 0, 1, 1}) put16(v);  // raster type: pixel is area
    std::vector<double> row(w);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) row[x] = g.GetMeshValue(int32_t(x), int32_t(y));
        f.write(reinterpret_cast<const char*>(row.data()), std::streamsize(w * 8));
    }
    return bool(f);
}

inline std::string Level_Args(const std::vector<double>& levels) {
    std::string s;
    char buf[64];
    for (double L : levels) {
        std::snprintf(buf, sizeof buf, " %.17g", L + clsMeshContour::Level_Offset);
        s += buf;
    }
    return s;
}

// The node rectangle in the caller's units: x1 y1 x2 y2, smaller first.
inline std::string Node_Rect(const clsMeshContour& g) {
    const double xa = g.X_plus(), xb = g.X_plus() + g.Xmesh_Size();
    const double ya = g.Y_Plus(), yb = g.Y_Plus() + g.YMesh_Size();
    char buf[200];
    std::snprintf(buf, sizeof buf, "%.17g %.17g %.17g %.17g", std::min(xa, xb), std::min(ya, yb), std::max(xa, xb),
                  std::max(ya, yb));
    return buf;
}

// ---- reading GDAL's lines ---------------------------------------------------------

struct Polyline {
    std::vector<Contour_Point> pts;  // node units
};

inline Contour_Point To_Node_Units(const clsMeshContour& g, double X, double Y) {
    return {(X - g.X_plus()) / g.Xmesh_Size() * (g.XMesh_Num() - 1),
            (Y - g.Y_Plus()) / g.YMesh_Size() * (g.YMesh_Num() - 1)};
}

// The index of the level whose offset value is nearest to v.
inline int Level_Index(const std::vector<double>& levels, double v) {
    int best = 0;
    for (size_t i = 1; i < levels.size(); ++i)
        if (std::abs(levels[i] + clsMeshContour::Level_Offset - v) <
            std::abs(levels[size_t(best)] + clsMeshContour::Level_Offset - v))
            best = int(i);
    return best;
}

// One run of a tool: the file it writes (removed first) and the command.
struct Tool_Step {
    std::string output;
    std::string command;
};

// Writes the grid as grid.tif in the folder unless it is there, then runs
// the steps in turn; false with the failing tool's output in `error`.
inline bool Run_Tools(const clsMeshContour& g, const Temp_Folder& dir, const std::vector<Tool_Step>& steps,
                      std::string& error) {
    const std::string tif = dir / "grid.tif";
    if (!std::ifstream(tif) && !Write_GeoTIFF(tif, g)) {
        error = "cannot write " + tif;
        return false;
    }
    for (const Tool_Step& step : steps) {
        const std::string& cmd = step.command;
        int rc = 0;
        const std::string out = Run("rm -f '" + step.output + "' && " + cmd, &rc);
        if (rc != 0) {
            error = cmd + "\n" + out;
            return false;
        }
    }
    return true;
}

// GDAL's contour lines per level, clipped to the node rectangle, in node
// units; false with the tools' output in `error` when a tool fails.
inline bool Gdal_Lines(const clsMeshContour& g, const std::vector<double>& levels, const Temp_Folder& dir,
                       std::vector<std::vector<Polyline>>& per_level, std::string& error) {
    if (!Run_Tools(
            g, dir,
            {{dir / "lines.gpkg", "gdal_contour -q -f GPKG -nln lines -a elev -fl" + Level_Args(levels) + " '" +
                                      dir / "grid.tif" + "' '" + dir / "lines.gpkg" + "'"},
             {dir / "lines.csv", "ogr2ogr -f CSV -lco GEOMETRY=AS_WKT -explodecollections -clipsrc " + Node_Rect(g) +
                                     " '" + dir / "lines.csv" + "' '" + dir / "lines.gpkg" + "'"}},
            error))
        return false;
    per_level.assign(levels.size(), {});
    std::ifstream in(dir / "lines.csv");
    std::string line;
    std::getline(in, line);  // header: WKT,ID,elev
    while (std::getline(in, line)) {
        const size_t open = line.find('('), close = line.find(')');
        if (open == std::string::npos || close == std::string::npos) continue;  // an empty geometry
        Polyline pl;
        std::istringstream coords(line.substr(open + 1, close - open - 1));
        std::string pair;
        while (std::getline(coords, pair, ',')) {
            std::istringstream xy(pair);
            double X, Y;
            if (xy >> X >> Y) {
                const Contour_Point p = To_Node_Units(g, X, Y);
                if (pl.pts.empty() || std::abs(p.X - pl.pts.back().X) + std::abs(p.Y - pl.pts.back().Y) > 1e-9)
                    pl.pts.push_back(p);
            }
        }
        const double elev = std::stod(line.substr(line.rfind(',') + 1));
        if (pl.pts.size() >= 2) per_level[size_t(Level_Index(levels, elev))].push_back(std::move(pl));
    }
    return true;
}

// GDAL's band areas (band b between levels b - 1 and b, band 0 below the
// first, band n above the last) inside the node rectangle, caller units.
inline bool Gdal_Band_Areas(const clsMeshContour& g, const std::vector<double>& levels, const Temp_Folder& dir,
                            std::vector<double>& areas, std::string& error) {
    std::istringstream r(Node_Rect(g));
    double x1, y1, x2, y2;
    r >> x1 >> y1 >> x2 >> y2;
    char poly[512];
    std::snprintf(poly, sizeof poly, "POLYGON((%.17g %.17g,%.17g %.17g,%.17g %.17g,%.17g %.17g,%.17g %.17g))", x1, y1,
                  x2, y1, x2, y2, x1, y2, x1, y1);
    if (!Run_Tools(
            g, dir,
            {{dir / "bands.gpkg", "gdal_contour -q -f GPKG -nln bands -p -amin lo -amax hi -fl" + Level_Args(levels) +
                                      " '" + dir / "grid.tif" + "' '" + dir / "bands.gpkg" + "'"},
             {dir / "bands.csv",
              "ogr2ogr -f CSV -dialect sqlite -sql \"SELECT lo, hi, ST_Area(ST_Intersection(geom, ST_GeomFromText('" +
                  std::string(poly) + "'))) AS area FROM bands\" '" + dir / "bands.csv" + "' '" + dir / "bands.gpkg" +
                  "'"}},
            error))
        return false;
    const size_t n = levels.size();
    areas.assign(n + 1, 0.0);
    std::ifstream in(dir / "bands.csv");
    std::string line;
    std::getline(in, line);  // header: lo,hi,area
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::string lo, hi, area;
        std::getline(cells, lo, ',');
        std::getline(cells, hi, ',');
        std::getline(cells, area, ',');
        if (area.empty()) continue;
        // The band above the last level runs up to the grid's maximum.
        const double h = std::stod(hi);
        const double last = levels[n - 1] + clsMeshContour::Level_Offset;
        const size_t band = h > last + 1e-6 * (1 + std::abs(last)) ? n : size_t(Level_Index(levels, h));
        areas[band] += std::stod(area);
    }
    return true;
}

// ---- our side -------------------------------------------------------------------

// Our lines per level, in node units.
inline std::vector<std::vector<Polyline>> Our_Lines(const clsMeshContour& g, const Contour_Lines& lines, size_t n) {
    std::vector<std::vector<Polyline>> per_level(n);
    for (const Contour_Line_Info& li : lines.Lines) {
        Polyline pl;
        for (int32_t k = 0; k < li.Point_Count; ++k) {
            const Contour_Point& p = lines.Points[size_t(li.First_Point + k)];
            pl.pts.push_back(To_Node_Units(g, p.X, p.Y));
        }
        per_level[size_t(li.Level)].push_back(std::move(pl));
    }
    return per_level;
}

// Band areas from our lines and frame sides without closing the bands: by
// Green's theorem the area of a band is the integral of x dy around its
// boundary, traversed with the band on the left.  The frame runs
// counter-clockwise in node units; each line is oriented by a corner of the
// cell of its first segment.  Caller units.
inline std::vector<double> Our_Band_Areas(const clsMeshContour& g, const std::vector<double>& levels,
                                          const Contour_Lines& lines) {
    const size_t n = levels.size();
    std::vector<double> areas(n + 1, 0.0);
    auto xdy = [](const Contour_Point& p, const Contour_Point& q) { return (p.X + q.X) / 2 * (q.Y - p.Y); };
    for (int32_t side = 0; side < 4; ++side) {
        std::vector<int32_t> bands;
        std::vector<Contour_Point> pts;
        g.GetFrameLines(side, levels, bands, pts);
        const double sign = (side == 1 || side == 2) ? 1 : -1;  // sides 3 and 0 run clockwise
        for (size_t k = 0; k + 1 < pts.size(); ++k) {
            const Contour_Point p = To_Node_Units(g, pts[k].X, pts[k].Y);
            const Contour_Point q = To_Node_Units(g, pts[k + 1].X, pts[k + 1].Y);
            areas[size_t(bands[k] + 1)] += sign * xdy(p, q);
        }
    }
    const int32_t xn = g.XMesh_Num(), yn = g.YMesh_Num();
    for (const Contour_Line_Info& li : lines.Lines) {
        std::vector<Contour_Point> pl;
        for (int32_t k = 0; k < li.Point_Count; ++k) {
            const Contour_Point& p = lines.Points[size_t(li.First_Point + k)];
            pl.push_back(To_Node_Units(g, p.X, p.Y));
        }
        const double Lp = levels[size_t(li.Level)] + clsMeshContour::Level_Offset;
        const Contour_Point a = pl[0], b = pl[1];
        const double mx = (a.X + b.X) / 2, my = (a.Y + b.Y) / 2;
        const int32_t cx = std::clamp(int32_t(std::floor(mx)), 0, xn - 2);
        const int32_t cy = std::clamp(int32_t(std::floor(my)), 0, yn - 2);
        // The corner nearest the segment's middle lies on a definite side
        // of it, in a saddle cell too (the corner the segment cuts off).
        double best = 1e300;
        bool above_left = true;
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t x = cx + (k & 1), y = cy + (k >> 1);
            const double d = g.GetMeshValue(x, y) - Lp;
            const double dist = (x - mx) * (x - mx) + (y - my) * (y - my);
            if (d == 0 || dist >= best) continue;
            best = dist;
            const double cross = (b.X - a.X) * (y - a.Y) - (b.Y - a.Y) * (x - a.X);
            above_left = (cross > 0) == (d > 0);
        }
        double integral = 0;
        for (size_t k = 0; k + 1 < pl.size(); ++k) integral += xdy(pl[k], pl[k + 1]);
        areas[size_t(li.Level) + 1] += above_left ? integral : -integral;  // the band above the line
        areas[size_t(li.Level)] += above_left ? -integral : integral;      // the band below it
    }
    const double cell_area = std::abs(g.Xmesh_Size() / (xn - 1) * g.YMesh_Size() / (yn - 1));
    for (double& a : areas) a *= cell_area;
    return areas;
}

// ---- comparing polylines ------------------------------------------------------------

// A ring (first point repeated as last) or an open line, compared without
// regard to direction or, for rings, to the starting point.
inline bool Same_Polyline(const Polyline& a, const Polyline& b, double tol) {
    auto near = [tol](const Contour_Point& p, const Contour_Point& q) {
        return std::abs(p.X - q.X) <= tol && std::abs(p.Y - q.Y) <= tol;
    };
    const size_t n = a.pts.size();
    if (n != b.pts.size() || n < 2) return false;
    const bool ring_a = near(a.pts.front(), a.pts.back()), ring_b = near(b.pts.front(), b.pts.back());
    if (ring_a != ring_b) return false;
    if (!ring_a) {
        bool fwd = true, back = true;
        for (size_t i = 0; i < n && (fwd || back); ++i) {
            fwd = fwd && near(a.pts[i], b.pts[i]);
            back = back && near(a.pts[i], b.pts[n - 1 - i]);
        }
        return fwd || back;
    }
    const size_t m = n - 1;  // distinct vertices
    for (size_t s = 0; s < m; ++s) {
        if (!near(a.pts[0], b.pts[s])) continue;
        bool fwd = true, back = true;
        for (size_t i = 0; i < m && (fwd || back); ++i) {
            fwd = fwd && near(a.pts[i], b.pts[(s + i) % m]);
            back = back && near(a.pts[i], b.pts[(s + m - i) % m]);
        }
        if (fwd || back) return true;
    }
    return false;
}

inline std::string Describe(const Polyline& p) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%zu points (%.7f, %.7f) .. (%.7f, %.7f)", p.pts.size(), p.pts.front().X,
                  p.pts.front().Y, p.pts.back().X, p.pts.back().Y);
    return buf;
}

// Matches the two multisets one to one; returns the number of polylines of
// either side left without a partner (0 when they agree), described in
// `report`.
inline size_t Unmatched(const std::vector<Polyline>& ours, const std::vector<Polyline>& theirs, double tol,
                        std::string* report = nullptr) {
    auto centre = [tol](const Polyline& p) {
        const Contour_Point &f = p.pts.front(), &l = p.pts.back();
        const bool ring = std::abs(f.X - l.X) <= tol && std::abs(f.Y - l.Y) <= tol;
        const size_t m = ring ? p.pts.size() - 1 : p.pts.size();  // a ring's repeated point counts once
        double x = 0, y = 0;
        for (size_t i = 0; i < m; ++i) {
            x += p.pts[i].X;
            y += p.pts[i].Y;
        }
        return std::make_pair(x / double(m), y / double(m));
    };
    // Lines by point count; within a count, tried nearest centre first.
    std::multimap<size_t, size_t> by_count;
    for (size_t i = 0; i < theirs.size(); ++i) by_count.emplace(theirs[i].pts.size(), i);
    std::vector<bool> taken(theirs.size(), false);
    size_t missing = 0;
    for (const Polyline& p : ours) {
        const auto c = centre(p);
        auto [lo, hi] = by_count.equal_range(p.pts.size());
        bool found = false;
        for (auto it = lo; it != hi && !found; ++it) {
            if (taken[it->second]) continue;
            const auto d = centre(theirs[it->second]);
            if (std::abs(c.first - d.first) > 1 || std::abs(c.second - d.second) > 1) continue;
            if (Same_Polyline(p, theirs[it->second], tol)) {
                taken[it->second] = true;
                found = true;
            }
        }
        if (!found) {
            ++missing;
            if (report) *report += "ours only: " + Describe(p) + "\n";
        }
    }
    for (size_t i = 0; i < theirs.size(); ++i)
        if (!taken[i] && report) *report += "GDAL only: " + Describe(theirs[i]) + "\n";
    return missing + size_t(std::count(taken.begin(), taken.end(), false));
}

}  // namespace contour_test
