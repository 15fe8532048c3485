// Loops and areas over a generated mesh of 100,000 square polygons whose
// sides are shared lines (the areas and centroids beside GEOS polygonizing
// each object's lines), combining a block of 10,000 of them into one
// object, the containment depth of an object made of many islands, and the
// ring search around clicked points.
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <random>
#include <vector>

#include "common/bench/bench_ratio.h"
#include "common/spatial_index.h"
#include "mapdata/area.h"
#include "mapdata/combine_objects.h"
#include "mapdata/edit_object.h"
#include "mapdata/map_build.h"
#include "mapdata/polygon.h"
#include "mapdata/ring_search.h"

namespace {

constexpr int kSide = 317;  // 317 x 317 cells: a little over 100,000 polygons

int32_t add_line(Map_Data& m, std::vector<Point_Data> pts) {
    Map_Info& info = m.Current_Map_Info;
    Redim_Line_Data(m, info.Line_Num);
    Map_Line& l = m.Line_Data[info.Line_Num];
    Init_Line(l);
    l.Rect = Get_Points_Rect(pts, 0, int32_t(pts.size()));
    l.Point_Num = int32_t(pts.size());
    l.Points = std::move(pts);
    l.Edit_Target = true;
    return info.Line_Num++;
}

void add_object(Map_Data& m, const std::vector<int32_t>& lines) {
    Map_Info& info = m.Current_Map_Info;
    Redim_Object_Data(m, info.Object_Num);
    Map_Object& o = m.Object_Data[info.Object_Num];
    Init_Object(o);
    o.Kind = 0;
    o.Shape = Shape_Polygon;
    o.Element.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        o.Element.push_back(Object_Element{lines[i], 0, {}});
        if (i == 0)
            o.Rect = m.Line_Data[lines[i]].Rect;
        else
            Extend_Rect_by_Rect(m.Line_Data[lines[i]].Rect, o.Rect);
    }
    o.Element_Num = int32_t(lines.size());
    ++info.Object_Num;
}

// Cells of 1 km with sides of 5 vertices each; horizontal line (i, j) runs
// along y = j from x = i to i + 1, vertical line (i, j) along x = i.
const Map_Data& mesh() {
    static Map_Data m = [] {
        Map_Data map;
        Clear_MapData(map);
        Add_ObjectKind(map, "メッシュ", Shape_Polygon, -1);
        Add_LineKind(map, "境界", Line_Pattern{}, -1);
        map.ObjectKind_Data[0].Use_LineKind.assign(1, true);
        auto side = [](float x0, float y0, float x1, float y1) {
            std::vector<Point_Data> p;
            for (int k = 0; k <= 4; ++k) p.push_back({x0 + (x1 - x0) * k / 4, y0 + (y1 - y0) * k / 4});
            return p;
        };
        std::vector<int32_t> hor((kSide + 1) * (kSide + 1)), ver((kSide + 1) * (kSide + 1));
        for (int i = 0; i <= kSide; ++i) {
            for (int j = 0; j <= kSide; ++j) {
                if (i < kSide) hor[i * (kSide + 1) + j] = add_line(map, side(i, j, i + 1, j));
                if (j < kSide) ver[i * (kSide + 1) + j] = add_line(map, side(i, j, i, j + 1));
            }
        }
        for (int i = 0; i < kSide; ++i)
            for (int j = 0; j < kSide; ++j)
                add_object(map, {hor[i * (kSide + 1) + j], ver[(i + 1) * (kSide + 1) + j], hor[i * (kSide + 1) + j + 1],
                                 ver[i * (kSide + 1) + j]});
        return map;
    }();
    return m;
}

void BM_MeshLoops(benchmark::State& state) {
    const Map_Data& m = mesh();
    Loop_Table t;
    std::vector<Loop_Line> ll;
    for (auto _ : state) {
        int64_t loops = 0;
        for (int32_t o = 0; o < m.Current_Map_Info.Object_Num; ++o) loops += Get_Object_Loops(m, o, -1, t, ll);
        benchmark::DoNotOptimize(loops);
    }
    state.SetItemsProcessed(state.iterations() * m.Current_Map_Info.Object_Num);
}
BENCHMARK(BM_MeshLoops)->Unit(benchmark::kMillisecond);

void BM_MeshAreas(benchmark::State& state) {
    const Map_Data& m = mesh();
    for (auto _ : state) {
        double total = 0;
        float x, y;
        for (int32_t o = 0; o < m.Current_Map_Info.Object_Num; ++o) total += Get_Object_Area_at_Time(m, o, &x, &y, -1);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * m.Current_Map_Info.Object_Num);
}
BENCHMARK(BM_MeshAreas)->Unit(benchmark::kMillisecond);

// The GEOS peer, doing the same work: each object's lines (line strings
// made once, as the map holds its lines) polygonized into rings, with the
// area of the result and the centroid of its largest polygon.
struct Geos_Mesh {
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry*> lines;                       // per map line
    std::vector<std::vector<const GEOSGeometry*>> objects;  // per object: its lines
    explicit Geos_Mesh(const Map_Data& m) {
        for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l) {
            const Map_Line& line = m.Line_Data[size_t(l)];
            std::vector<double> xy;
            for (int32_t i = 0; i < line.Point_Num; ++i)
                xy.insert(xy.end(), {double(line.Points[size_t(i)].X), double(line.Points[size_t(i)].Y)});
            GEOSCoordSequence* cs = GEOSCoordSeq_copyFromBuffer_r(h, xy.data(), unsigned(line.Point_Num), 0, 0);
            lines.push_back(GEOSGeom_createLineString_r(h, cs));
        }
        for (int32_t o = 0; o < m.Current_Map_Info.Object_Num; ++o) {
            std::vector<const GEOSGeometry*> own;
            for (const Object_Element& e : m.Object_Data[size_t(o)].Element) own.push_back(lines[size_t(e.Number)]);
            objects.push_back(std::move(own));
        }
    }
    ~Geos_Mesh() {
        for (auto* g : lines) GEOSGeom_destroy_r(h, g);
        GEOS_finish_r(h);
    }
    // One object: polygonized, measured, its largest polygon's centroid.
    double Area(size_t o, double& cx, double& cy) {
        const std::vector<const GEOSGeometry*>& own = objects[o];
        GEOSGeometry* rings = GEOSPolygonize_r(h, own.data(), unsigned(own.size()));
        double total = 0, largest = -1;
        const GEOSGeometry* best = nullptr;
        for (int k = 0; rings && k < GEOSGetNumGeometries_r(h, rings); ++k) {
            const GEOSGeometry* p = GEOSGetGeometryN_r(h, rings, k);
            double a = 0;
            GEOSArea_r(h, p, &a);
            total += a;
            if (a > largest) largest = a, best = p;
        }
        if (best) {
            GEOSGeometry* c = GEOSGetCentroid_r(h, best);
            GEOSGeomGetX_r(h, c, &cx);
            GEOSGeomGetY_r(h, c, &cy);
            GEOSGeom_destroy_r(h, c);
        }
        if (rings) GEOSGeom_destroy_r(h, rings);
        return total;
    }
    double Areas() {
        double total = 0, x = 0, y = 0;
        for (size_t o = 0; o < objects.size(); ++o) total += Area(o, x, y);
        return total + x + y;
    }
};

// Every object's area and centre, beside the GEOS peer.
void Areas_vs_Geos(benchmark::State& state, const Map_Data& m) {
    auto ours = [&] {
        double total = 0;
        float x = 0, y = 0;
        for (int32_t o = 0; o < m.Current_Map_Info.Object_Num; ++o) total += Get_Object_Area_at_Time(m, o, &x, &y, -1);
        return total + x + y;
    };
    Geos_Mesh geos(m);
    for (auto _ : state) benchmark::DoNotOptimize(ours());
    state.SetItemsProcessed(state.iterations() * m.Current_Map_Info.Object_Num);
    zv_bench::Set_Ratio(
        state, ours, [&] { return geos.Areas(); }, "ratio");
}
void BM_MeshAreas_vs_GEOS(benchmark::State& state) { Areas_vs_Geos(state, mesh()); }
BENCHMARK(BM_MeshAreas_vs_GEOS)->Unit(benchmark::kMillisecond);

// 20,000 objects of one star-shaped ring of 40 vertices each (not convex,
// so each ring is checked for crossings before it is measured), beside
// the same GEOS peer.
const Map_Data& stars() {
    static const Map_Data m = [] {
        Map_Data map;
        Clear_MapData(map);
        Add_ObjectKind(map, "星", Shape_Polygon, -1);
        Add_LineKind(map, "境界", Line_Pattern{}, -1);
        map.ObjectKind_Data[0].Use_LineKind.assign(1, true);
        std::mt19937 g(5);
        std::uniform_real_distribution<float> radius(0.6f, 1.0f);
        for (int k = 0; k < 20000; ++k) {
            const float cx = float(k % 200) * 3, cy = float(k / 200) * 3;
            std::vector<Point_Data> p;
            for (int i = 0; i < 40; ++i) {
                const float a = float(i) * 6.2831853f / 40, r = radius(g);
                p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
            }
            p.push_back(p.front());
            add_object(map, {add_line(map, std::move(p))});
        }
        return map;
    }();
    return m;
}

void BM_StarAreas_vs_GEOS(benchmark::State& state) { Areas_vs_Geos(state, stars()); }
BENCHMARK(BM_StarAreas_vs_GEOS)->Unit(benchmark::kMillisecond);

// The 100 x 100 cells at one corner of the mesh combined into one object
// (its outline, representative point and attribute values).  No peer: the
// combining drops the lines the cells share by their numbers, which no
// library does (a union of polygons matches their coordinates: other work).
void BM_Combine_Block(benchmark::State& state) {
    constexpr int kBlock = 100;
    Map_Data m = mesh();
    std::vector<int32_t> list;
    for (int i = 0; i < kBlock; ++i)
        for (int j = 0; j < kBlock; ++j) list.push_back(i * kSide + j);
    Edit_Object_State edit;
    for (auto _ : state) {
        New_Object_DataSet(m, edit);
        Combine_Objects_DefAttr(m, int32_t(list.size()), list, -1);
        benchmark::DoNotOptimize(m.Edit_Object.Element_Num);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(list.size()));
    if (m.Edit_Object.Element_Num != 4 * kBlock) state.SkipWithError("the outline is not the block's border");
}
BENCHMARK(BM_Combine_Block)->Unit(benchmark::kMillisecond);

void BM_MeshInnerPoints(benchmark::State& state) {
    const Map_Data& m = mesh();
    for (auto _ : state) {
        float x, y;
        for (int32_t o = 0; o < m.Current_Map_Info.Object_Num; ++o) Get_Object_InnerPoint(m, o, x, y, -1);
        benchmark::DoNotOptimize(x);
    }
    state.SetItemsProcessed(state.iterations() * m.Current_Map_Info.Object_Num);
}
BENCHMARK(BM_MeshInnerPoints)->Unit(benchmark::kMillisecond);

// One object of n square islands, a tenth of them with a hole.
void BM_IslandDepth(benchmark::State& state) {
    Map_Data m;
    Clear_MapData(m);
    Add_ObjectKind(m, "島", Shape_Polygon, -1);
    std::vector<int32_t> lines;
    const int n = int(state.range(0));
    for (int k = 0; k < n; ++k) {
        const float x = float(k % 100) * 3, y = float(k / 100) * 3;
        lines.push_back(add_line(m, {{x, y}, {x + 2, y}, {x + 2, y + 2}, {x, y + 2}, {x, y}}));
        if (k % 10 == 0)
            lines.push_back(
                add_line(m, {{x + 0.5f, y + 0.5f}, {x + 1, y + 0.5f}, {x + 1, y + 1}, {x + 0.5f, y + 0.5f}}));
    }
    add_object(m, lines);
    for (auto _ : state) benchmark::DoNotOptimize(Get_Object_Area_at_Time(m, 0, nullptr, nullptr, -1));
    state.SetItemsProcessed(state.iterations() * int64_t(lines.size()));
}
BENCHMARK(BM_IslandDepth)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RingSearch(benchmark::State& state) {
    const Map_Data& m = mesh();
    static clsSpatialIndexSearch ends;
    static bool built = false;
    if (!built) {
        ends.Init(1, false, 0, 0, kSide, kSide, 0);
        for (int32_t l = 0; l < m.Current_Map_Info.Line_Num; ++l)
            ends.AddTwoPoints(m.Line_Data[l].Points.front(), m.Line_Data[l].Points.back(), l);
        ends.AddEnd();
        built = true;
    }
    std::mt19937 g(1);
    std::uniform_real_distribution<float> u(0.1f, kSide - 0.1f);
    int32_t count;
    std::vector<int32_t> lines;
    for (auto _ : state) benchmark::DoNotOptimize(Get_Polygon_Lines_around_Point(m, u(g), u(g), count, lines, 0, ends));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RingSearch)->Unit(benchmark::kMillisecond);

}  // namespace
