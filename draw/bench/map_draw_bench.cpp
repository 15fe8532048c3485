// A choropleth of 100,000 area objects with 2,000,000 vertices drawn onto a
// 4000 x 3000 image: the whole map drawing (Draw_Map) and the paint mode
// alone, cold (every line converted afresh) and with the pass's line point
// cache warm, beside GDAL's rasterizer (GDALRasterizeGeometries) burning the
// same polygons, in device coordinates, into an in-memory raster of the same
// size in this process, and then, for the drawings with boundaries, the
// map's lines as line strings over them.  Each prints its ratio (GDAL time /
// ours).  Each drawing of fills is then compared pixel by pixel with GDAL's
// raster of the same cells: every colour ours painted must stand for one
// burnt value, and "differ_px" counts the pixels where the two disagree
// (the cells' edges, where the two fill rules may give a pixel to either
// neighbour); more than one pixel in a hundred fails the benchmark.
// BM_Draw_Map_Sizes_vs_GDAL draws grids of 10,000, 100,000 and
// 1,000,000 cells fitted into the same image: a ratio that holds as the
// cells grow shows a growth no worse than GDAL's.
#include <benchmark/benchmark.h>
#include <gdal.h>
#include <gdal_alg.h>
#include <ogr_api.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

#include "attrdata/accessors.h"
#include "bench_app.h"
#include "common/bench/bench_ratio.h"
#include "draw/draw_map.h"
#include "draw/line_points.h"
#include "draw/mode_drawers.h"
#include "draw/mode_frame.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"
#include "styles/style_presets.h"
#include "tests/support/mesh_grid.h"

namespace {

constexpr int kW = 4000, kH = 3000;
constexpr int kCols = 400, kRows = 250;  // 100,000 cells of 10 x 10 map units
constexpr int kEdgePoints = 10;          // 200,650 edges: 2,006,500 vertices

struct Scene {
    int cols = kCols, rows = kRows;
    Map_Data map;
    Attribute_Data ad;
    Accessory_Setting style;
    Draw_Context ctx{Program_Style_Presets};
    int32_t item = 0;
    std::vector<std::vector<Point_Data>> rings;  // map coordinates, closed
};

// A node of the grid, and the points of an edge between two nodes, slightly
// bent so that no vertex is redundant.
Point_Data Node(int i, int j) {
    return {static_cast<float>(i * 10 + 2 * std::sin(i * 1.3 + j * 0.7)),
            static_cast<float>(j * 10 + 2 * std::cos(i * 0.9 + j * 1.1))};
}
std::vector<Point_Data> Edge(Point_Data a, Point_Data b) {
    std::vector<Point_Data> p(kEdgePoints);
    for (int k = 0; k < kEdgePoints; ++k) {
        const float t = static_cast<float>(k) / (kEdgePoints - 1);
        const float bend = (k == 0 || k == kEdgePoints - 1) ? 0 : 0.6f * std::sin(t * 3.14159f);
        p[k] = {a.X + (b.X - a.X) * t + bend * (b.Y - a.Y) / 10, a.Y + (b.Y - a.Y) * t - bend * (b.X - a.X) / 10};
    }
    return p;
}

// The grid of cols x rows cells, made once a size: the 100,000 cells at one
// pixel a map unit, 250 pixels down, other sizes fitted into the image.
Scene& Get_Scene(int cols = kCols, int rows = kRows) {
    static std::map<std::pair<int, int>, Scene*> scenes;
    Scene*& s = scenes[{cols, rows}];
    if (s) return *s;
    Start_Bench_App();
    s = new Scene;
    s->cols = cols;
    s->rows = rows;
    Map_Data& m = s->map;
    Make_Mesh_Grid(m, cols, rows, Node, Edge);

    Attribute_Data& ad = s->ad;
    Add_Mesh_Layer(ad, m, "区分", "CAT", [cols](int32_t r) { return "k" + std::to_string((r * 7 + r / cols) % 9); });
    const Data_Item& it = ad.Data_Items[0];
    for (int32_t c = 0; c < it.Class_Num; ++c)
        ad.Classes[it.First_Class + c].Color = static_cast<int32_t>(0x203040 + c * 0x141008);

    s->style.Map_Frame.Background.Kind = 7;
    s->style.Map_Frame.Object_Inner.Kind = 7;
    Draw_Context& c = s->ctx;
    c.Base_Size = 100;
    c.Draw_MinLineWidth = 1;
    c.Map_View.View_Rect = {0, 0, static_cast<float>(cols * 10), static_cast<float>(rows * 10)};
    c.Map_View.Size_Factor = 1;
    c.Map_View.Print_Zoom = 1;
    if (cols == kCols && rows == kRows) {
        c.Map_View.View_Scale = 1;  // 4000 x 2500 map units at one pixel each, 250 pixels down
        c.Map_View.Offset_Y = 250;
        c.Map_View.Visible_Rect = {0, -250, kW, kH - 250};
    } else {
        const float scale = std::min(static_cast<float>(kW) / (cols * 10), static_cast<float>(kH) / (rows * 10));
        c.Map_View.View_Scale = scale;
        c.Map_View.Visible_Rect = {0, 0, kW / scale, kH / scale};
    }
    c.Map_View.Device_Rect = {0, 0, kW, kH};
    c.Map_View.Map_Extent = c.Map_View.View_Rect;
    m.Current_Map_Info.Extent = c.Map_View.View_Rect;

    // The rings of the cells, for the peer.
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            std::vector<Point_Data> ring;
            auto append = [&](Point_Data a, Point_Data b) {
                const std::vector<Point_Data> e = Edge(a, b);
                ring.insert(ring.end(), e.begin(), e.end() - 1);
            };
            append(Node(i, j), Node(i + 1, j));
            append(Node(i + 1, j), Node(i + 1, j + 1));
            // The stored edges run left to right and top to bottom: reversed here.
            std::vector<Point_Data> bottom = Edge(Node(i, j + 1), Node(i + 1, j + 1));
            ring.insert(ring.end(), bottom.rbegin(), bottom.rend() - 1);
            std::vector<Point_Data> left = Edge(Node(i, j), Node(i, j + 1));
            ring.insert(ring.end(), left.rbegin(), left.rend());
            s->rings.push_back(std::move(ring));
        }
    return *s;
}

// The parts of a warm paint drawing: the area polygons of every row (loops
// chained from the map's lines at the layer's date), and the boundaries.
// A pass over the scene on an image of its own.
struct Bench_Pass {
    QImage img{kW, kH, QImage::Format_ARGB32_Premultiplied};
    QPainter painter{&img};
    Draw_Canvas dc;
    Map_Draw_Record record;
    Map_Draw_Pass pass;
    explicit Bench_Pass(Scene& s) : dc(painter, s.ctx), pass(dc, s.ad, s.map, s.style, record) {}
};

void BM_Part_Polygons_Warm(benchmark::State& state) {
    Scene& s = Get_Scene();
    Bench_Pass b(s);
    Map_Draw_Pass& pass = b.pass;
    Screen_Polygon poly;
    for (int32_t r = 0; r < s.ad.Layers[0].Object_Num; ++r) Make_Object_Polygon(pass, r, 0, false, poly);
    for (auto _ : state)
        for (int32_t r = 0; r < s.ad.Layers[0].Object_Num; ++r)
            benchmark::DoNotOptimize(Make_Object_Polygon(pass, r, 0, false, poly));
}

void BM_Part_Boundaries_Warm(benchmark::State& state) {
    Scene& s = Get_Scene();
    Bench_Pass b(s);
    Map_Draw_Pass& pass = b.pass;
    Draw_Layer_Object_Boundaries(pass, 0);
    for (auto _ : state) {
        std::fill(pass.Line_Drawn_Flag.begin(), pass.Line_Drawn_Flag.end(), 0);
        Draw_Layer_Object_Boundaries(pass, 0);
    }
}

// The peer: the cells as OGR polygons in the device coordinates of the
// view (the same transform as ours), burnt with their class's value into a
// one-band in-memory raster of the canvas size; with boundaries, the map's
// lines (each shared edge once, as ours draws them) burnt over them.
struct Gdal_Peer {
    GDALDatasetH raster = nullptr;
    std::vector<OGRGeometryH> polygons, lines;
    std::vector<double> burn, line_burn;
    Gdal_Peer(const Scene& s, const Draw_Context& view) {
        GDALAllRegister();
        raster = GDALCreate(GDALGetDriverByName("MEM"), "", kW, kH, 1, GDT_Byte, nullptr);
        double pixels[6] = {0, 1, 0, 0, 0, 1};  // coordinates are pixels, y down
        GDALSetGeoTransform(raster, pixels);
        for (size_t k = 0; k < s.rings.size(); ++k) {
            OGRGeometryH ring = OGR_G_CreateGeometry(wkbLinearRing);
            for (const Point_Data& p : s.rings[k]) {
                double x = p.X, y = p.Y;
                Map3D_to_ScrXY(view, x, y, 0);
                OGR_G_AddPoint_2D(ring, x, y);
            }
            OGRGeometryH poly = OGR_G_CreateGeometry(wkbPolygon);
            OGR_G_AddGeometryDirectly(poly, ring);
            polygons.push_back(poly);
            const int32_t r = static_cast<int32_t>(k);
            burn.push_back(1 + (r * 7 + r / s.cols) % 9);
        }
        for (int32_t i = 0; i < s.map.Current_Map_Info.Line_Num; ++i) {
            OGRGeometryH line = OGR_G_CreateGeometry(wkbLineString);
            for (const Point_Data& p : s.map.Line_Data[static_cast<size_t>(i)].Points) {
                double x = p.X, y = p.Y;
                Map3D_to_ScrXY(view, x, y, 0);
                OGR_G_AddPoint_2D(line, x, y);
            }
            lines.push_back(line);
            line_burn.push_back(255);
        }
    }
    ~Gdal_Peer() {
        for (OGRGeometryH g : polygons) OGR_G_DestroyGeometry(g);
        for (OGRGeometryH g : lines) OGR_G_DestroyGeometry(g);
        GDALClose(raster);
    }
    void Burn(bool boundaries = false) {
        GDALFillRaster(GDALGetRasterBand(raster, 1), 0, 0);
        int band = 1;
        GDALRasterizeGeometries(raster, 1, &band, static_cast<int>(polygons.size()), polygons.data(), nullptr, nullptr,
                                burn.data(), nullptr, nullptr, nullptr);
        if (boundaries)
            GDALRasterizeGeometries(raster, 1, &band, static_cast<int>(lines.size()), lines.data(), nullptr, nullptr,
                                    line_burn.data(), nullptr, nullptr, nullptr);
    }
};

Gdal_Peer& Peer() {
    static Gdal_Peer* g = nullptr;
    if (!g) {
        Scene& s = Get_Scene();
        Draw_Context c = s.ctx;
        c.View_3D.On = 0;
        g = new Gdal_Peer(s, c);
    }
    return *g;
}

// Our fills beside the peer's raster, pixel by pixel: the colour of each of
// our pixels is taken to stand for the value GDAL burnt under most of it;
// that must pair the cells' colours and values one to one (only the value
// 0, outside every cell, may have several: the background and the map's
// frame), and the pixels off that pairing are counted.
void Compare_With_Raster(benchmark::State& state, const QImage& img, Gdal_Peer& gdal) {
    std::vector<uint8_t> burnt(size_t(kW) * kH);
    if (GDALRasterIO(GDALGetRasterBand(gdal.raster, 1), GF_Read, 0, 0, kW, kH, burnt.data(), kW, kH, GDT_Byte, 0, 0) !=
        CE_None) {
        state.SkipWithError("the peer's raster cannot be read");
        return;
    }
    std::map<QRgb, std::map<int, long>> votes;
    for (int y = 0; y < kH; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < kW; ++x) ++votes[row[x] & 0xFFFFFF][burnt[size_t(y) * kW + x]];
    }
    std::map<int, QRgb> colour_of;
    long differ = 0;
    for (const auto& [colour, counts] : votes) {
        const auto best = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        if (best->first != 0 && !colour_of.emplace(best->first, colour).second) {
            state.SkipWithError("two colours of ours stand for one burnt value");
            return;
        }
        for (const auto& [value, n] : counts)
            if (value != best->first) differ += n;
    }
    state.counters["differ_px"] = double(differ);
    state.counters["differ_share"] = double(differ) / (double(kW) * kH);
    if (colour_of.size() < 9 || differ * 100 > long(kW) * kH)
        state.SkipWithError("the fills differ from GDAL's raster of the same cells");
}

// The ratio to the peer of a drawing of fills only (the boundary lines not
// drawn, nor burnt by the peer), and with the one-pixel boundaries (the peer
// burning the lines after the polygons); the fills are compared with the
// peer's raster after their timing.
template <class F>
void Set_Ratios(benchmark::State& state, Scene& s, Gdal_Peer& gdal, F&& ours, const QImage& drawn_image) {
    Line_Pattern& boundary = s.map.LineKind_Data[0].Pattern[0];
    const Line_Pattern drawn = boundary;
    boundary.Main.Style = -1;
    zv_bench::Set_Ratio(
        state, ours, [&] { gdal.Burn(); }, "ratio", 3);
    Compare_With_Raster(state, drawn_image, gdal);
    boundary = drawn;
    zv_bench::Set_Ratio(
        state, ours, [&] { gdal.Burn(true); }, "ratio_with_boundaries", 3);
}

// The whole drawing as the output window asks for it: a plain white
// background, the layer's item in the paint mode, no accessories.
struct Map_Drawing {
    explicit Map_Drawing(Scene& scene) : s(scene) {}
    Scene& s;
    QImage img{kW, kH, QImage::Format_ARGB32_Premultiplied};
    Draw_Context ctx = s.ctx;
    Map_Draw_Record record;
    Map_Accessory_Drawer none;
    Accessory_Setting style = s.style;
    std::vector<Point_Data> positions{Point_Data{}};
    bool operator()() {
        Map_Draw_Data d{s.ad, s.map, style};
        d.Legend_Positions = &positions;
        ctx.Map_View = s.ctx.Map_View;
        return Draw_Map(ctx, Map_Draw_Target{Map_Target::Screen, &img, kW, kH}, d, record, none).Drawn;
    }
};

void BM_Draw_Map_vs_GDAL(benchmark::State& state) {
    Scene& s = Get_Scene();
    Map_Drawing ours{s};
    ours();
    Gdal_Peer gdal(s, ours.ctx);  // the view the drawing fitted
    for (auto _ : state) ours();
    Set_Ratios(state, s, gdal, ours, ours.img);
}

// The whole drawing of a grid of state.range(0) cells (square), beside the
// peer on the same cells; "inked" counts the pixels ours coloured (sampled
// every 8th pixel) to show that it drew.
void BM_Draw_Map_Sizes_vs_GDAL(benchmark::State& state) {
    const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(state.range(0)))));
    Scene& s = Get_Scene(side, side);
    Map_Drawing ours{s};
    ours();
    {
        Gdal_Peer gdal(s, ours.ctx);
        for (auto _ : state) ours();
        Set_Ratios(state, s, gdal, ours, ours.img);
    }
    double inked = 0;
    for (int y = 0; y < kH; y += 8)
        for (int x = 0; x < kW; x += 8) inked += (ours.img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    state.counters["inked"] = inked;
    state.counters["cells"] = s.ad.Layers[0].Object_Num;
    if (inked == 0 || s.ad.Layers[0].Object_Num != side * side) state.SkipWithError("the grid was not drawn");
}

// Ours alone on a grid of state.range(0) cells, with the boundaries (for
// profiles of the sizes above).
void BM_Draw_Map_Sizes_Ours(benchmark::State& state) {
    const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(state.range(0)))));
    Scene& s = Get_Scene(side, side);
    Map_Drawing ours{s};
    for (auto _ : state) benchmark::DoNotOptimize(ours());
}

// Ours alone, fills only (for profiles).
void BM_Draw_Map_Fills(benchmark::State& state) {
    Scene& s = Get_Scene();
    Map_Drawing ours{s};
    Line_Pattern& boundary = s.map.LineKind_Data[0].Pattern[0];
    const Line_Pattern drawn = boundary;
    boundary.Main.Style = -1;
    for (auto _ : state) benchmark::DoNotOptimize(ours());
    boundary = drawn;
}

// Ours alone, with the boundaries (for profiles).
void BM_Draw_Map_With_Boundaries(benchmark::State& state) {
    Scene& s = Get_Scene();
    Map_Drawing ours{s};
    for (auto _ : state) benchmark::DoNotOptimize(ours());
}

void BM_Paint_Cold_vs_GDAL(benchmark::State& state) {
    Scene& s = Get_Scene();
    Gdal_Peer& gdal = Peer();
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    auto ours = [&] {
        img.fill(Qt::white);
        QPainter p(&img);
        Draw_Canvas dc(p, s.ctx);
        Map_Draw_Record record;
        Map_Draw_Pass pass(dc, s.ad, s.map, s.style, record);
        pass.Begin_Data();
        Draw_Paint_Mode(pass, 0, 0);
    };
    for (auto _ : state) ours();
    Set_Ratios(state, s, gdal, ours, img);
    state.counters["vertices/s"] =
        benchmark::Counter(2006500.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Paint_Warm_Cache_vs_GDAL(benchmark::State& state) {
    Scene& s = Get_Scene();
    Gdal_Peer& gdal = Peer();
    Bench_Pass b(s);
    Map_Draw_Pass& pass = b.pass;
    pass.Begin_Data();
    Draw_Paint_Mode(pass, 0, 0);  // fills the line point cache
    auto ours = [&] {
        std::fill(pass.Line_Drawn_Flag.begin(), pass.Line_Drawn_Flag.end(), 0);  // boundaries again
        Draw_Paint_Mode(pass, 0, 0);
    };
    for (auto _ : state) ours();
    Set_Ratios(state, s, gdal, ours, b.img);
}

void BM_Gdal_Rasterize(benchmark::State& state) {
    Gdal_Peer& gdal = Peer();
    for (auto _ : state) gdal.Burn();
}

void BM_Gdal_Rasterize_With_Boundaries(benchmark::State& state) {
    Gdal_Peer& gdal = Peer();
    for (auto _ : state) gdal.Burn(true);
}

}  // namespace

BENCHMARK(BM_Draw_Map_vs_GDAL)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Draw_Map_Sizes_vs_GDAL)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Draw_Map_Sizes_Ours)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Draw_Map_Fills)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw_Map_With_Boundaries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint_Cold_vs_GDAL)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Paint_Warm_Cache_vs_GDAL)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Part_Polygons_Warm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Part_Boundaries_Warm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Gdal_Rasterize)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Gdal_Rasterize_With_Boundaries)->Unit(benchmark::kMillisecond)->Iterations(3);
