// Small maps built line by line for the polygon geometry tests, and the
// runners of the outside references (shapely through tests/tools, PROJ's
// proj) on generated input.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/geometry.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"

namespace geometry_test {

// A map with one normal group of the given shape and one line kind it may
// use.
inline Map_Data New_Map(int16_t shape = Shape_Polygon) {
    Map_Data m;
    Clear_MapData(m);
    Add_ObjectKind(m, "面", shape, -1);
    Add_LineKind(m, "境界", Line_Pattern{}, -1);
    m.ObjectKind_Data[0].Use_LineKind.assign(1, true);
    return m;
}

inline int32_t Add_Line(Map_Data& m, const std::vector<Point_Data>& pts) {
    Map_Info& info = m.Current_Map_Info;
    Redim_Line_Data(m, info.Line_Num);
    Map_Line& l = m.Line_Data[info.Line_Num];
    Init_Line(l);
    l.Points = pts;
    l.Point_Num = int32_t(pts.size());
    l.Rect = pts.empty() ? Rect_Data{} : Get_Points_Rect(pts, 0, int32_t(pts.size()));
    l.Edit_Target = true;
    return info.Line_Num++;
}

// An object of group `group` made of the lines, with its rectangle set.
inline int32_t Add_Object(Map_Data& m, const std::vector<int32_t>& lines, int32_t group = 0,
                          int16_t shape = Shape_Polygon) {
    Map_Info& info = m.Current_Map_Info;
    Redim_Object_Data(m, info.Object_Num);
    Map_Object& o = m.Object_Data[info.Object_Num];
    Init_Object(o);
    o.Kind = group;
    o.Shape = shape;
    o.Element.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        Object_Element e;
        e.Number = lines[i];
        o.Element.push_back(e);
        if (i == 0)
            o.Rect = m.Line_Data[lines[i]].Rect;
        else
            Extend_Rect_by_Rect(m.Line_Data[lines[i]].Rect, o.Rect);
    }
    o.Element_Num = int32_t(lines.size());
    return info.Object_Num++;
}

inline std::string Wkt_Num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// "(x y, x y, ...)" of a ring.
inline std::string Wkt_Ring(const std::vector<Point_Data>& ring) {
    std::string s = "(";
    for (size_t i = 0; i < ring.size(); ++i) {
        if (i) s += ", ";
        s += Wkt_Num(ring[i].X) + " " + Wkt_Num(ring[i].Y);
    }
    return s + ")";
}

// "x1 y1 x2 y2 ..." of a ring, as the shapely reference reads rings.
inline std::string Coords(const std::vector<Point_Data>& ring) {
    std::string t;
    for (const Point_Data& p : ring) t += (t.empty() ? "" : " ") + Wkt_Num(p.X) + " " + Wkt_Num(p.Y);
    return t;
}

inline std::string Wkt_LineString(const std::vector<Point_Data>& pts) { return "LINESTRING " + Wkt_Ring(pts); }

// Runs `command` with the lines as standard input; returns its output lines.
inline std::vector<std::string> Run_Command(const std::string& command, const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    char path[] = "/tmp/zv_geometry_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        ADD_FAILURE() << "no temporary file";
        return out;
    }
    FILE* f = fdopen(fd, "w");
    for (const auto& l : lines) std::fprintf(f, "%s\n", l.c_str());
    std::fclose(f);
    const std::string cmd = command + " < " + path;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        std::remove(path);
        return out;
    }
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    const int rc = pclose(p);
    std::remove(path);
    EXPECT_EQ(rc, 0) << command;
    std::istringstream is(text);
    std::string line;
    while (std::getline(is, line)) out.push_back(line);
    return out;
}

// The shapely reference of tests/tools/geometry_shapely.py.
inline std::vector<std::string> Run_Shapely(const std::string& command, const std::vector<std::string>& lines) {
    const char* src = std::getenv("ZV_SOURCE_DIR");
    const std::string root = src ? src : ZV_SOURCE_DIR;
    return Run_Command("/usr/bin/python3 " + root + "/tests/tools/geometry_shapely.py " + command, lines);
}

// exchange/tests/ogr_areas.py over all the files in one run (the features
// of `layers`, "" the first, read by GDAL/OGR with `mode`): per file its
// lines ("1 100.000000").
inline std::vector<std::vector<std::string>> Ogr_Areas(const std::vector<std::string>& files, const std::string& layers,
                                                       const std::string& mode) {
    const char* src = std::getenv("ZV_SOURCE_DIR");
    const std::string root = src ? src : ZV_SOURCE_DIR;
    std::vector<std::vector<std::string>> out(1);
    for (const std::string& line : Run_Command(
             "/usr/bin/python3 '" + root + "/exchange/tests/ogr_areas.py' - '" + layers + "' " + mode + " 2>/dev/null",
             files)) {
        if (line == "--")
            out.emplace_back();
        else
            out.back().push_back(line);
    }
    out.pop_back();
    return out;
}

// ogr_areas.py's lines of one file: validity and area, up to the first
// feature without a geometry.
inline std::vector<std::pair<int, double>> Valid_Areas(const std::vector<std::string>& lines) {
    std::vector<std::pair<int, double>> got;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        int v = 0;
        double a = 0;
        if (!(in >> v >> a)) break;
        got.emplace_back(v, a);
    }
    return got;
}

// A star-shaped ring around (cx, cy) with n points at radii in [r1, r2]
// and angles jittered by the generator; closed (the first point repeated).
inline std::vector<Point_Data> star(std::mt19937& g, float cx, float cy, float r1, float r2, int n) {
    std::uniform_real_distribution<double> rad(r1, r2), jit(-0.3, 0.3);
    std::vector<Point_Data> p;
    for (int i = 0; i < n; ++i) {
        const double a = (i + 0.5 + jit(g)) * 2 * M_PI / n;
        const double r = rad(g);
        p.push_back({float(cx + r * std::cos(a)), float(cy + r * std::sin(a))});
    }
    p.push_back(p[0]);
    return p;
}

// Rings that touch: a triangular hole whose first vertex lies on a side of
// a 10 x 10 square (inside the side, or at a vertex the square has there),
// on each side in turn, or at a corner; and an island in a hole that
// touches the hole.  Each with its WKT in the same coordinates.
struct Touching_Rings {
    std::string Name;
    std::vector<std::vector<Point_Data>> Rings;
    std::string Wkt;
};

inline std::vector<Touching_Rings> Touching_Ring_Cases() {
    std::vector<Touching_Rings> cases;
    struct Side {
        const char* Name;
        Point_Data At, Inward, Along;
        int After;  // the square's corner before the side
    };
    // Square corners (0,0) (10,0) (10,10) (0,10): y = 10 is the side a map
    // draws at the bottom (map Y grows southward).
    const Side sides[] = {{"y10", {5, 10}, {0, -1}, {1, 0}, 2},
                          {"y0", {5, 0}, {0, 1}, {1, 0}, 0},
                          {"x0", {0, 5}, {1, 0}, {0, 1}, 3},
                          {"x10", {10, 5}, {-1, 0}, {0, 1}, 1}};
    const std::vector<Point_Data> corners = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (const Side& s : sides) {
        for (int at_vertex = 0; at_vertex < 2; ++at_vertex) {
            std::vector<Point_Data> outer;
            for (int k = 0; k < 4; ++k) {
                outer.push_back(corners[size_t(k)]);
                if (at_vertex && k == s.After) outer.push_back(s.At);
            }
            outer.push_back(outer.front());
            const Point_Data a = s.At;
            const Point_Data b{a.X + 4 * s.Inward.X - 2 * s.Along.X, a.Y + 4 * s.Inward.Y - 2 * s.Along.Y};
            const Point_Data c{a.X + 4 * s.Inward.X + 2 * s.Along.X, a.Y + 4 * s.Inward.Y + 2 * s.Along.Y};
            const std::vector<Point_Data> hole = {a, b, c, a};
            cases.push_back({std::string(s.Name) + (at_vertex ? " at a vertex" : " inside the side"),
                             {outer, hole},
                             "POLYGON(" + Wkt_Ring(outer) + "," + Wkt_Ring(hole) + ")"});
        }
    }
    for (const Point_Data corner : corners) {
        const std::vector<Point_Data> outer = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
        const float dx = corner.X == 0 ? 1 : -1, dy = corner.Y == 0 ? 1 : -1;
        const std::vector<Point_Data> hole = {
            corner, {corner.X + 4 * dx, corner.Y + 2 * dy}, {corner.X + 2 * dx, corner.Y + 4 * dy}, corner};
        cases.push_back({"corner " + Wkt_Num(corner.X) + " " + Wkt_Num(corner.Y),
                         {outer, hole},
                         "POLYGON(" + Wkt_Ring(outer) + "," + Wkt_Ring(hole) + ")"});
    }
    // A hole with an island that touches it at a point of the hole's side
    // y = 16, and a second island that touches its side y = 4.
    const std::vector<Point_Data> outer = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}};
    const std::vector<Point_Data> hole = {{4, 4}, {16, 4}, {16, 16}, {4, 16}, {4, 4}};
    const std::vector<Point_Data> island = {{10, 16}, {7, 10}, {13, 10}, {10, 16}};
    const std::vector<Point_Data> top = {{10, 4}, {12, 7}, {8, 7}, {10, 4}};
    cases.push_back({"islands in a hole",
                     {outer, hole, island, top},
                     "MULTIPOLYGON((" + Wkt_Ring(outer) + "," + Wkt_Ring(hole) + "),(" + Wkt_Ring(island) + "),(" +
                         Wkt_Ring(top) + "))"});
    return cases;
}

// A ring lying along another: `Ring` (a line run out and back, or a bow tie
// whose two loops' signed areas cancel) beside `Other`, on its edges,
// inside it or outside it; the two as the rings of one object.
struct Along_Rings {
    std::string Name;
    std::vector<Point_Data> Other, Ring;
};

inline std::vector<Along_Rings> Along_Ring_Cases() {
    const std::vector<Point_Data> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    // The square with a notch up to its centre from the side y = 0, and the
    // square's triangles y < 5 and y > 5 as one ring through the centre
    // twice.
    const std::vector<Point_Data> notched = {{0, 0}, {5, 5}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    const std::vector<Point_Data> hourglass = {{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}, {5, 5}, {0, 0}};
    // Loops x < 5 and x > 5 crossing at the centre, of opposite turn.
    const std::vector<Point_Data> bow = {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}};
    std::vector<Point_Data> bow_back(bow.rbegin(), bow.rend());
    return {
        {"out and back along a side", square, {{0, 0}, {10, 0}, {5, 0}, {0, 0}}},
        {"out and back along two sides", square, {{0, 0}, {10, 0}, {10, 10}, {10, 0}, {0, 0}}},
        {"out and back into the ring", square, {{5, 0}, {5, 6}, {5, 3}, {5, 0}}},
        {"out and back out of the ring", square, {{5, 0}, {5, -6}, {5, -3}, {5, 0}}},
        {"bow tie inside", square, {{2, 2}, {8, 8}, {8, 2}, {2, 8}, {2, 2}}},
        {"bow tie with its tips on the corners", square, bow},
        {"bow tie on the edges of a notched ring", notched, bow},
        {"bow tie on a notched ring, walked back", notched, bow_back},
        {"bow tie outside, touching a side", square, {{10, 0}, {20, 10}, {20, 0}, {10, 10}, {10, 0}}},
        {"bow tie on an hourglass, outside it", hourglass, bow},
        {"bow tie on itself", bow, bow_back},
    };
}

// The rings of one object as the writers take them: the rings lying along
// another (a bow tie whose loops share the other ring's edges on the
// corners of a square, on a notch, touching it outside, on an hourglass),
// a bow tie with a ring alike one of its loops (pieces that coincide only
// once the bow tie is cut), a square with a hole, and the rings touching
// on every side, at vertices and inside edges.
struct Object_Ring_Case {
    std::string Name;
    std::vector<std::vector<Point_Data>> Rings;
};

inline std::vector<Object_Ring_Case> Object_Ring_Cases() {
    std::vector<Object_Ring_Case> cases;
    for (const Along_Rings& c : Along_Ring_Cases()) cases.push_back({c.Name, {c.Other, c.Ring}});
    const std::vector<Point_Data> bow = {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}};
    cases.push_back({"bow tie and a ring alike its loop x < 5", {bow, {{0, 0}, {5, 5}, {0, 10}, {0, 0}}}});
    cases.push_back({"square with a hole",
                     {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}, {3, 3}}}});
    for (const Touching_Rings& c : Touching_Ring_Cases()) cases.push_back({c.Name, c.Rings});
    return cases;
}

}  // namespace geometry_test
