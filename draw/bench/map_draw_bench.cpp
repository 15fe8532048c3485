// The paint mode of 100,000 area objects with 2,000,000 vertices drawn onto
// a 4000 x 3000 image: cold (every line converted afresh) and with the
// pass's line point cache warm, beside gdal_rasterize burning the same
// polygons into an image of the same size (read from a shapefile written
// once by ogr2ogr).  The gdal run reports the ratios of the two.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "attrdata/accessors.h"
#include "bench_app.h"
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
    Map_Data map;
    Attribute_Data ad;
    Accessory_Setting style;
    Draw_Context ctx;
    int32_t item = 0;
    std::string shapefile;
    double cold_seconds = 0, warm_seconds = 0;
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

Scene& Get_Scene() {
    static Scene* s = nullptr;
    if (s) return *s;
    Start_Bench_App();
    s = new Scene;
    Map_Data& m = s->map;
    Make_Mesh_Grid(m, kCols, kRows, Node, Edge);

    Attribute_Data& ad = s->ad;
    Add_Mesh_Layer(ad, m, "区分", "CAT", [](int32_t r) { return "k" + std::to_string((r * 7 + r / kCols) % 9); });
    const Data_Item& it = ad.Data_Items[0];
    for (int32_t c = 0; c < it.Class_Num; ++c)
        ad.Classes[it.First_Class + c].Color = static_cast<int32_t>(0x203040 + c * 0x141008);

    s->style.Map_Frame.Background.Kind = 7;
    s->style.Map_Frame.Object_Inner.Kind = 7;
    Draw_Context& c = s->ctx;
    c.Base_Size = 100;
    c.Draw_MinLineWidth = 1;
    c.Map_View.View_Rect = {0, 0, kCols * 10, kRows * 10};
    c.Map_View.View_Scale = 1;  // 4000 x 2500 map units at one pixel each, 250 pixels down
    c.Map_View.Offset_Y = 250;
    c.Map_View.Size_Factor = 1;
    c.Map_View.Print_Zoom = 1;
    c.Map_View.Visible_Rect = {0, -250, kW, kH - 250};
    c.Map_View.Device_Rect = {0, 0, kW, kH};

    // The same polygons for gdal: GeoJSON in the canvas frame (Y up), as a shapefile.
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zv_map_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        std::ofstream js(dir / "mesh.geojson");
        js << "{\"type\":\"FeatureCollection\",\"features\":[";
        for (int j = 0; j < kRows; ++j)
            for (int i = 0; i < kCols; ++i) {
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
                js << (i + j ? "," : "") << "{\"type\":\"Feature\",\"properties\":{},\"geometry\":{\"type\":"
                   << "\"Polygon\",\"coordinates\":[[";
                for (size_t k = 0; k < ring.size(); ++k)
                    js << (k ? "," : "") << "[" << ring[k].X << "," << -(ring[k].Y + 250) << "]";
                js << "]]}}";
            }
        js << "]}";
    }
    s->shapefile = (dir / "mesh.shp").string();
    const std::string cmd = "ogr2ogr -q -f 'ESRI Shapefile' " + s->shapefile + " " + (dir / "mesh.geojson").string();
    if (std::system(cmd.c_str()) != 0) s->shapefile.clear();
    return *s;
}

double Seconds_Since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_Paint_Cold(benchmark::State& state) {
    Scene& s = Get_Scene();
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    double total = 0;
    for (auto _ : state) {
        img.fill(Qt::white);
        const auto t0 = std::chrono::steady_clock::now();
        QPainter p(&img);
        Draw_Canvas dc(p, s.ctx);
        Map_Draw_Record record;
        Map_Draw_Pass pass(dc, s.ad, s.map, s.style, record);
        pass.Begin_Data();
        Draw_Paint_Mode(pass, 0, 0);
        total += Seconds_Since(t0);
    }
    s.cold_seconds = total / static_cast<double>(state.iterations());
    state.counters["vertices/s"] =
        benchmark::Counter(2006500.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Paint_Warm_Cache(benchmark::State& state) {
    Scene& s = Get_Scene();
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    Draw_Canvas dc(p, s.ctx);
    Map_Draw_Record record;
    Map_Draw_Pass pass(dc, s.ad, s.map, s.style, record);
    pass.Begin_Data();
    Draw_Paint_Mode(pass, 0, 0);  // fills the line point cache
    double total = 0;
    for (auto _ : state) {
        std::fill(pass.Line_Drawn_Flag.begin(), pass.Line_Drawn_Flag.end(), 0);  // boundaries again
        const auto t0 = std::chrono::steady_clock::now();
        Draw_Paint_Mode(pass, 0, 0);
        total += Seconds_Since(t0);
    }
    s.warm_seconds = total / static_cast<double>(state.iterations());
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

void BM_Gdal_Rasterize(benchmark::State& state) {
    Scene& s = Get_Scene();
    if (s.shapefile.empty()) {
        state.SkipWithError("ogr2ogr failed or is missing (gdal-bin)");
        return;
    }
    const std::string out = s.shapefile + ".tif";
    const std::string cmd = "gdal_rasterize -q -burn 255 -init 0 -ot Byte -ts " + std::to_string(kW) + " " +
                            std::to_string(kH) + " -te 0 -" + std::to_string(kH) + " " + std::to_string(kW) + " 0 " +
                            s.shapefile + " " + out;
    double total = 0;
    for (auto _ : state) {
        std::filesystem::remove(out);
        const auto t0 = std::chrono::steady_clock::now();
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("gdal_rasterize failed");
            return;
        }
        total += Seconds_Since(t0);
    }
    const double gdal = total / static_cast<double>(state.iterations());
    state.counters["paint_cold/gdal"] = s.cold_seconds / gdal;
    state.counters["paint_warm/gdal"] = s.warm_seconds / gdal;
}

}  // namespace

BENCHMARK(BM_Paint_Cold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Paint_Warm_Cache)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Part_Polygons_Warm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Part_Boundaries_Warm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Gdal_Rasterize)->Unit(benchmark::kMillisecond)->Iterations(3);
