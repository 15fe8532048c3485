// The line topology procedures beside GEOS on seeded random line sets: the
// union of the lines is the same before and after, after cutting no two
// lines cross in their interiors, the segments equal those of GEOS noding
// (unary union) within a millionth of the extent, and polygon objects keep
// the area GEOS gives their rings.
#include <geos_c.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "mapdata/topology_structure.h"
#include "mapdata/area.h"
#include "mapdata/map_rect.h"
#include "mapdata/tests/map_fixtures.h"

namespace {

struct Geos {
    GEOSContextHandle_t h = GEOS_init_r();
    ~Geos() { GEOS_finish_r(h); }
    // A geometry destroyed at the end of its scope.
    struct Deleter {
        GEOSContextHandle_t h;
        void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(h, g); }
    };
    using Owned = std::unique_ptr<GEOSGeometry, Deleter>;
    Owned Own(GEOSGeometry* g) const { return Owned(g, Deleter{h}); }
    Owned Union(const GEOSGeometry* g) const { return Own(GEOSUnaryUnion_r(h, g)); }
    GEOSGeometry* Line(const std::vector<Point_Data>& p) const {
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(h, unsigned(p.size()), 2);
        for (size_t k = 0; k < p.size(); ++k) GEOSCoordSeq_setXY_r(h, s, unsigned(k), p[k].X, p[k].Y);
        return GEOSGeom_createLineString_r(h, s);
    }
    // The lines of a map as one multi-line string (owned by the caller).
    GEOSGeometry* Lines(const Map_Data& m) const {
        std::vector<GEOSGeometry*> parts;
        for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l) {
            const Map_Line& line = m.Line_Data[size_t(l)];
            if (line.Point_Num < 2) continue;  // no line string (a repeated point left alone)
            parts.push_back(Line({line.Points.begin(), line.Points.begin() + line.Point_Num}));
        }
        return GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, parts.data(), unsigned(parts.size()));
    }
};

// A segment, and the condition of each end: 1 / the sine of the smallest
// angle between segments crossing there.  Two lines crossing at a small
// angle fix their crossing point only to within the error of their vertices
// over that sine, and pieces carry single-precision vertices.
struct Segment {
    double x1, y1, x2, y2;
    double k1 = 1, k2 = 1;
};

// The conditions of the ends of a noded segment set.
void Set_Conditions(std::vector<Segment>& segs) {
    std::map<std::pair<double, double>, std::vector<std::pair<double, double>>> dirs;
    for (const Segment& s : segs) {
        const double len = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
        dirs[{s.x1, s.y1}].push_back({(s.x2 - s.x1) / len, (s.y2 - s.y1) / len});
        dirs[{s.x2, s.y2}].push_back({(s.x2 - s.x1) / len, (s.y2 - s.y1) / len});
    }
    auto condition = [&](double x, double y) {
        const auto& d = dirs[{x, y}];
        double smallest = 1;
        for (size_t i = 0; i < d.size(); ++i)
            for (size_t j = i + 1; j < d.size(); ++j) {
                const double sine = std::abs(d[i].first * d[j].second - d[i].second * d[j].first);
                if (sine > 1e-9) smallest = std::min(smallest, sine);  // not a straight run
            }
        return 1 / std::max(smallest, 0.01);
    };
    for (Segment& s : segs) {
        s.k1 = condition(s.x1, s.y1);
        s.k2 = condition(s.x2, s.y2);
    }
}

// The segments of a geometry's line strings, each from its smaller end.
void Collect_Segments(const Geos& g, const GEOSGeometry* geom, std::vector<Segment>& out) {
    const int n = GEOSGetNumGeometries_r(g.h, geom);
    for (int i = 0; i < n; ++i) {
        const GEOSGeometry* part = GEOSGetGeometryN_r(g.h, geom, i);
        const GEOSCoordSequence* s = GEOSGeom_getCoordSeq_r(g.h, part);
        unsigned size = 0;
        GEOSCoordSeq_getSize_r(g.h, s, &size);
        for (unsigned k = 0; k + 1 < size; ++k) {
            Segment seg{};
            GEOSCoordSeq_getXY_r(g.h, s, k, &seg.x1, &seg.y1);
            GEOSCoordSeq_getXY_r(g.h, s, k + 1, &seg.x2, &seg.y2);
            if (seg.x1 == seg.x2 && seg.y1 == seg.y2) continue;
            if (std::make_pair(seg.x2, seg.y2) < std::make_pair(seg.x1, seg.y1)) {
                std::swap(seg.x1, seg.x2);
                std::swap(seg.y1, seg.y2);
            }
            out.push_back(seg);
        }
    }
}

// The segments of `a` that have no segment of `b` within the tolerance;
// segments shorter than it (slivers between crossing points that fall
// within a few units of the last place of each other) are no segments.
int Unmatched(const std::vector<Segment>& a, const std::vector<Segment>& b, double tol) {
    int missing = 0;
    for (const Segment& s : a) {
        if (std::hypot(s.x2 - s.x1, s.y2 - s.y1) <= tol) continue;
        bool found = false;
        for (const Segment& t : b)
            if (std::hypot(t.x2 - t.x1, t.y2 - t.y1) > tol &&
                std::hypot(s.x1 - t.x1, s.y1 - t.y1) <= tol * std::max(s.k1, t.k1) &&
                std::hypot(s.x2 - t.x2, s.y2 - t.y2) <= tol * std::max(s.k2, t.k2)) {
                found = true;
                break;
            }
        missing += found ? 0 : 1;
    }
    return missing;
}

// Random lines of integer vertices, each simple: a line's crossings with
// itself are not cut, so lines that have one are drawn again.
Map_Data Random_Lines(const Geos& g, uint32_t seed, int32_t lines, int32_t size) {
    std::mt19937 rng(seed);
    auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    Map_Data m = Empty_Map();
    Add_LineKind(m, "境界", Test_Pattern(0), -1);
    Add_LineKind(m, "道路", Test_Pattern(1), -1);
    for (int32_t i = 0; i < lines; ++i) {
        std::vector<Point_Data> p;
        for (bool simple = false; !simple;) {
            p.assign(size_t(pick(2, 5)), {});
            for (Point_Data& v : p) v = {float(pick(0, size)), float(pick(0, size))};
            GEOSGeometry* line = g.Line(p);
            simple = GEOSisSimple_r(g.h, line) == 1;
            GEOSGeom_destroy_r(g.h, line);
        }
        const int32_t l = Add_Test_Line(m, p, {{pick(0, 1), -1, -1}});
        Set_Line_Rect(m, l);
    }
    Get_Map_Rect(m, m.Current_Map_Info.Extent);
    return m;
}

TEST(TopologyBesideGeos, CuttingMatchesGeosNoding) {
    const Geos g;
    const int32_t size = 60;
    const double tol = 1e-6 * size;
    for (uint32_t seed = 1; seed <= 15; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Map_Data m = Random_Lines(g, seed, 30, size);
        const auto before = g.Own(g.Lines(m));
        const auto noded = g.Union(before.get());
        std::vector<int16_t> flags(size_t(m.Current_Map_Info.Line_Num), Topology_Target);
        CutLine_by_CrossPoint(m, flags, true, nullptr);
        EXPECT_MAP_VALID(m);
        const auto after = g.Own(g.Lines(m));
        const auto union_after = g.Union(after.get());

        // (a) The same union.
        double hausdorff = 0;
        GEOSHausdorffDistance_r(g.h, noded.get(), union_after.get(), &hausdorff);
        EXPECT_LE(hausdorff, tol);
        double len_before = 0, len_after = 0;
        GEOSLength_r(g.h, noded.get(), &len_before);
        GEOSLength_r(g.h, union_after.get(), &len_after);
        EXPECT_NEAR(len_before, len_after, tol * 10);

        // (b) No two lines cross in their interiors: the interiors meet
        // nowhere, or along a shared stretch, never in single points.
        int crossing_pairs = 0;
        const int n = GEOSGetNumGeometries_r(g.h, after.get());
        ASSERT_EQ(n, m.Current_Map_Info.Line_Num);
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                if (Check_Rect_Relation(m.Line_Data[size_t(i)].Rect, m.Line_Data[size_t(j)].Rect) == -1) continue;
                char* im =
                    GEOSRelate_r(g.h, GEOSGetGeometryN_r(g.h, after.get(), i), GEOSGetGeometryN_r(g.h, after.get(), j));
                if (im != nullptr && im[0] == '0') ++crossing_pairs;
                GEOSFree_r(g.h, im);
            }
        EXPECT_EQ(crossing_pairs, 0);

        // (c) The segment set of GEOS noding.
        std::vector<Segment> ours, theirs;
        Collect_Segments(g, after.get(), ours);
        Collect_Segments(g, noded.get(), theirs);
        Set_Conditions(theirs);
        EXPECT_EQ(Unmatched(ours, theirs, tol), 0);

        EXPECT_EQ(Unmatched(theirs, ours, tol), 0);
    }
}

TEST(TopologyBesideGeos, SharedStretchesKeepTheUnion) {
    const Geos g;
    const int32_t size = 8;  // a small grid: many lines run along each other
    for (uint32_t seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Map_Data m = Random_Lines(g, seed, 20, size);
        const auto union_before = g.Union(g.Own(g.Lines(m)).get());
        std::vector<int16_t> flags(size_t(m.Current_Map_Info.Line_Num), Topology_Target);
        TopologyStructure_SameLine(m, flags, nullptr);
        EXPECT_MAP_VALID(m);
        const auto union_after = g.Union(g.Own(g.Lines(m)).get());
        EXPECT_EQ(GEOSEquals_r(g.h, union_before.get(), union_after.get()), 1);
    }
}

TEST(TopologyBesideGeos, PolygonObjectsKeepTheirArea) {
    const Geos g;
    for (uint32_t seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
        Map_Data m = Empty_Map();
        Add_LineKind(m, "境界", Test_Pattern(0), -1);
        Add_ObjectKind(m, "区域", Shape_Polygon, -1);
        m.ObjectKind_Data[0].Use_LineKind.assign(1, true);
        std::vector<double> areas;
        for (int32_t i = 0; i < 8; ++i) {
            // A rectangle or a triangle on a small grid, from a random start
            // vertex, in a random direction.
            std::vector<Point_Data> ring;
            const float x1 = float(pick(0, 10)), y1 = float(pick(0, 10));
            const float x2 = x1 + float(pick(1, 8)), y2 = y1 + float(pick(1, 8));
            if (pick(0, 1) == 0)
                ring = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
            else
                ring = {{x1, y1}, {x2, y1}, {x1, y2}};
            if (pick(0, 1) == 0) std::reverse(ring.begin(), ring.end());
            std::rotate(ring.begin(), ring.begin() + pick(0, int32_t(ring.size()) - 1), ring.end());
            ring.push_back(ring.front());
            Add_Test_Line(m, ring);
            Set_Line_Rect(m, i);
            Add_Test_Object(m, 0, "区域" + std::to_string(i), {i});
            const auto line = g.Own(g.Line(ring));
            GEOSGeometry* shell =
                GEOSGeom_createLinearRing_r(g.h, GEOSCoordSeq_clone_r(g.h, GEOSGeom_getCoordSeq_r(g.h, line.get())));
            const auto poly = g.Own(GEOSGeom_createPolygon_r(g.h, shell, nullptr, 0));
            double a = 0;
            GEOSArea_r(g.h, poly.get(), &a);
            areas.push_back(a);
        }
        Set_All_Object_Rect(m);
        Get_Map_Rect(m, m.Current_Map_Info.Extent);
        std::vector<int16_t> flags(size_t(m.Current_Map_Info.Line_Num), Topology_Target);
        auto expect_areas = [&](const char* after) {
            EXPECT_MAP_VALID(m);
            for (int32_t o = 0; o < 8; ++o)
                EXPECT_NEAR(Get_Object_Area_at_Time(m, o, nullptr, nullptr, -1), areas[size_t(o)], 1e-3) << after << o;
        };
        CutLine_by_CrossPoint(m, flags, true, nullptr);
        expect_areas("cut ");
        TopologyStructure_SameLine(m, flags, nullptr);
        expect_areas("stretch ");
    }
}

}  // namespace
