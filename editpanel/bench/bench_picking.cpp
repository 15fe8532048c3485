// Picking lines in the editor: the edit session's line index built over a
// map of a million vertices (100 000 random-walk lines of 10 vertices) and
// 10 000 clicks resolved to the nearest line, beside GEOS's STR tree built
// over the same lines and asked for the nearest line to each click
// (counter "ratio" = GEOS's time / ours).  Registering one line, with the
// index refreshed, is timed on its own.  The full redraw of the edit view
// of that map is timed beside QPainter drawing the same polylines directly
// (the same device points, its own arithmetic, one cosmetic pen).
#include <geos_c.h>

#include <QImage>
#include <QPainter>

#include <chrono>
#include <random>
#include <vector>

#include "common/bench/bench_ratio.h"
#include "common/object_name.h"
#include "draw/canvas.h"
#include "draw/view_fit.h"
#include "editpanel/edit_session.h"
#include "editpanel/edit_view.h"
#include "editpanel/panel_mouse.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"
#include "styles/style_presets.h"
#include "tests/support/gui_app.h"

namespace {

struct Bench_Host : Map_Editor_Host {
    Map_Data map;
    Map_Editor_State state;
    std::string path;
    Map_Data& Edited_Map() override { return map; }
    Map_Editor_State& Editor_State() override { return state; }
    Program_Settings* Editor_Settings() override { return nullptr; }
    const Name_Match_Rules& Name_Rules() override { return rules; }
    Name_Match_Rules rules;
    std::string& Edited_Map_Path() override { return path; }
    const Style_Presets& Styles() const override { return Program_Style_Presets; }
    void EditMapping(bool) override {}
    void MapEdit_Start() override {}
    void EnableOff() override {}
    void EnableOn() override {}
    QWidget* Editor_Window() override { return nullptr; }
    Rect_Data Visible_Map_Rect() override { return map.Current_Map_Info.Extent; }
    void Show_Map_Point(Point_Data) override {}
};

struct Quiet_Port : Panel_Port {
    Panel_Answer Ask(const Panel_Box&) override { return Panel_Answer::Yes; }
    int32_t Choose(const std::string&, const std::vector<std::string>&, int32_t p) override { return p; }
    std::optional<std::string> Clipboard_Text() override { return std::string(); }
    void Set_Clipboard_Text(const std::string&) override {}
    void Show_Text(const std::string&, const std::string&) override {}
};

Bench_Host& Host() {
    static Bench_Host h = [] {
        Bench_Host b;
        Map_Data& m = b.map;
        Clear_MapData(m);
        Add_LineKind(m, "k", Line_Pattern{}, -1);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> at(0, 1000), step(-1.5f, 1.5f);
        constexpr int kLines = 100000, kVertices = 10;
        for (int i = 0; i < kLines; ++i) {
            const int32_t n = m.Current_Map_Info.Line_Num;
            Redim_Line_Data(m, n);
            Map_Line& l = m.Line_Data[size_t(n)];
            Init_Line(l);
            l.Points.clear();
            Point_Data p{at(rng), at(rng)};
            for (int k = 0; k < kVertices; ++k) {
                l.Points.push_back(p);
                p = {p.X + step(rng), p.Y + step(rng)};
            }
            l.Point_Num = kVertices;
            l.Edit_Target = true;
            m.Current_Map_Info.Line_Num = n + 1;
            Set_Line_Rect(m, n);
        }
        m.Current_Map_Info.Extent = {-20, -20, 1020, 1020};
        b.state.Std_Dis = 0.4f;
        return b;
    }();
    return h;
}

std::vector<Point_Data> Clicks() {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> at(0, 1000);
    std::vector<Point_Data> c(10000);
    for (Point_Data& p : c) p = {at(rng), at(rng)};
    return c;
}

int Distance_Callback(const void* item, const void* query, double* distance, void* userdata) {
    auto h = static_cast<GEOSContextHandle_t>(userdata);
    return GEOSDistance_r(h, static_cast<const GEOSGeometry*>(item), static_cast<const GEOSGeometry*>(query), distance);
}

void BM_Pick_Lines(benchmark::State& state) {
    Bench_Host& host = Host();
    Quiet_Port port;
    Edit_Session s(host, port);
    const std::vector<Point_Data> clicks = Clicks();
    GEOSContextHandle_t h = GEOS_init_r();
    const Map_Data& m = host.map;
    std::vector<GEOSGeometry*> lines;
    for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) {
        const Map_Line& l = m.Line_Data[size_t(i)];
        GEOSCoordSequence* q = GEOSCoordSeq_create_r(h, unsigned(l.Point_Num), 2);
        for (int32_t k = 0; k < l.Point_Num; ++k) GEOSCoordSeq_setXY_r(h, q, unsigned(k), l.Points[size_t(k)].X, l.Points[size_t(k)].Y);
        lines.push_back(GEOSGeom_createLineString_r(h, q));
    }
    std::vector<GEOSGeometry*> points;
    for (const Point_Data& p : clicks) {
        GEOSCoordSequence* q = GEOSCoordSeq_create_r(h, 1, 2);
        GEOSCoordSeq_setXY_r(h, q, 0, p.X, p.Y);
        points.push_back(GEOSGeom_createPoint_r(h, q));
    }
    int64_t hits = 0;
    for (auto _ : state) {
        auto ours = [&] {
            s.Picking.Make_Line_Index();
            hits = 0;
            for (const Point_Data& p : clicks) hits += s.Picking.Near_Line(p.X, p.Y, 5 * host.state.Std_Dis, false) >= 0;
            return hits;
        };
        auto peer = [&] {
            GEOSSTRtree* tree = GEOSSTRtree_create_r(h, 10);
            for (GEOSGeometry* g : lines) GEOSSTRtree_insert_r(h, tree, g, g);
            int64_t found = 0;
            for (GEOSGeometry* p : points)
                found += GEOSSTRtree_nearest_generic_r(h, tree, p, p, Distance_Callback, h) != nullptr;
            GEOSSTRtree_destroy_r(h, tree);
            return found;
        };
        zv_bench::Set_Ratio(state, ours, peer, "ratio", 3);
    }
    state.counters["hits"] = double(hits);
    for (GEOSGeometry* g : lines) GEOSGeom_destroy_r(h, g);
    for (GEOSGeometry* g : points) GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
}
BENCHMARK(BM_Pick_Lines)->Unit(benchmark::kMillisecond)->Iterations(1);

// The mouse engine in multi-line selection on the million-vertex map: each
// of 10 000 clicks is a press (hit test and toggle), a move and a release;
// GEOS's STR tree, built once like our index, answers the nearest line to
// the same points ("ratio" = GEOS's time / ours; "us_per_click", goal
// under 1 ms).
struct Bench_Mouse_Port : Mouse_Port {
    std::string Popup(Panel_Popup, bool) override { return {}; }
    double Now() override { return 0; }
};

void BM_Mouse_Selection_Clicks(benchmark::State& state) {
    Bench_Host& host = Host();
    Quiet_Port port;
    Edit_Session s(host, port);
    Bench_Mouse_Port mp;
    Panel_Mouse mouse(s);
    mouse.Set_Port(&mp);
    s.Picking.Make_Line_Index();
    const std::vector<Point_Data> clicks = Clicks();
    GEOSContextHandle_t h = GEOS_init_r();
    const Map_Data& m = host.map;
    std::vector<GEOSGeometry*> geoms;
    GEOSSTRtree* tree = GEOSSTRtree_create_r(h, 10);
    for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) {
        const Map_Line& l = m.Line_Data[size_t(i)];
        GEOSCoordSequence* q = GEOSCoordSeq_create_r(h, unsigned(l.Point_Num), 2);
        for (int32_t k = 0; k < l.Point_Num; ++k) GEOSCoordSeq_setXY_r(h, q, unsigned(k), l.Points[size_t(k)].X, l.Points[size_t(k)].Y);
        geoms.push_back(GEOSGeom_createLineString_r(h, q));
        GEOSSTRtree_insert_r(h, tree, geoms.back(), geoms.back());
    }
    std::vector<GEOSGeometry*> points;
    for (const Point_Data& p : clicks) {
        GEOSCoordSequence* q = GEOSCoordSeq_create_r(h, 1, 2);
        GEOSCoordSeq_setXY_r(h, q, 0, p.X, p.Y);
        points.push_back(GEOSGeom_createPoint_r(h, q));
    }
    host.state.Mouse_Mode = Mode_Multi_Line;
    double ours_seconds = 1e9;
    for (auto _ : state) {
        auto ours = [&] {
            s.Selection.Lines.clear();
            const auto t0 = std::chrono::steady_clock::now();
            for (const Point_Data& p : clicks) {
                mouse.Down(p.X, p.Y, false);
                mouse.Move(p.X + 0.01f, p.Y, true);
                mouse.Up(p.X + 0.01f, p.Y);
            }
            ours_seconds = std::min(ours_seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            return int64_t(s.Selection.Lines.size());
        };
        auto peer = [&] {
            int64_t found = 0;
            for (GEOSGeometry* p : points)
                found += GEOSSTRtree_nearest_generic_r(h, tree, p, p, Distance_Callback, h) != nullptr;
            return found;
        };
        zv_bench::Set_Ratio(state, ours, peer, "ratio", 3);
    }
    state.counters["us_per_click"] = ours_seconds / double(clicks.size()) * 1e6;
    state.counters["selected"] = double(s.Selection.Lines.size());
    host.state.Mouse_Mode = Mode_Idle;
    GEOSSTRtree_destroy_r(h, tree);
    for (GEOSGeometry* g : geoms) GEOSGeom_destroy_r(h, g);
    for (GEOSGeometry* g : points) GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
}
BENCHMARK(BM_Mouse_Selection_Clicks)->Unit(benchmark::kMillisecond)->Iterations(1);

// One line taken, moved and registered on the million-vertex map, with the
// index refreshed (the notes' goal: well under 100 ms).
void BM_Register_Line(benchmark::State& state) {
    Bench_Host& host = Host();
    Quiet_Port port;
    Edit_Session s(host, port);
    s.Picking.Make_Line_Index();
    int32_t n = 0;
    for (auto _ : state) {
        s.Line_Select(n);
        host.map.Edit_Line.Points[1].X += 0.01f;
        s.Register_Working_Line();
        n = (n + 7919) % host.map.Current_Map_Info.Line_Num;
    }
}
BENCHMARK(BM_Register_Line)->Unit(benchmark::kMillisecond)->Iterations(20);


// The whole edit view of the million-vertex map, fitted into 1200 x 800
// pixels with every line an edit target: EditMapping_Main beside QPainter
// drawing each line as one polyline of the same points the way the canvas
// does, with a clip of the whole image set, which lets Qt write thin lines
// straight into the pixels ("ratio" = QPainter's time / ours, goal >= 1;
// "ms_per_redraw").  "ratio_to_unclipped": beside the same QPainter drawing
// without that clip (Qt's slower general path), for reference only.
void BM_Edit_View_Redraw(benchmark::State& state) {
    Ensure_Gui_App("bench_edit_view");
    Bench_Host& host = Host();
    Quiet_Port port;
    Edit_Session s(host, port);
    host.state.Mouse_Mode = Mode_Idle;
    host.state.Obj_Name_F = true;
    const Map_Data& m = host.map;
    Draw_Context ctx{Program_Style_Presets};
    Screen_View& v = ctx.Map_View;
    v.View_Rect = v.Map_Extent = m.Current_Map_Info.Extent;
    v.Size_Factor = v.Print_Zoom = 1;
    const int w = 1200, h = 800;
    Fit_Map_to_Screen(float(w), float(h), v);
    v.Visible_Rect = {ScrX_to_MapX(ctx, 0), ScrY_to_MapY(ctx, 0), ScrX_to_MapX(ctx, float(w)), ScrY_to_MapY(ctx, float(h))};
    v.Device_Rect = {0, 0, w, h};
    QImage ours_img(w, h, QImage::Format_RGB32), peer_img(w, h, QImage::Format_RGB32);
    Edit_View_Record record;
    const MapEditor_Option_Info options;
    // The peer's transform: the map point to the pixel, by the view's corners.
    const double sx = w / double(v.Visible_Rect.X2 - v.Visible_Rect.X1);
    const double sy = h / double(v.Visible_Rect.Y2 - v.Visible_Rect.Y1);
    const double x0 = v.Visible_Rect.X1, y0 = v.Visible_Rect.Y1;
    double ours_seconds = 1e9;
    for (auto _ : state) {
        auto ours = [&] {
            const auto t0 = std::chrono::steady_clock::now();
            ours_img.fill(Qt::white);
            {
                QPainter p(&ours_img);
                Draw_Canvas dc(p, ctx);
                Edit_View(dc, s, record, options).EditMapping_Main();
            }
            ours_seconds = std::min(ours_seconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            return ours_img.pixel(w / 2, h / 2);
        };
        auto peer = [&](bool clipped) {
            peer_img.fill(Qt::white);
            QPainter p(&peer_img);
            p.setRenderHint(QPainter::Antialiasing, false);
            if (clipped) p.setClipRect(peer_img.rect());
            p.setPen(QPen(Qt::black, 0));
            std::vector<QPoint> q;
            for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) {
                const Map_Line& l = m.Line_Data[size_t(i)];
                q.resize(size_t(l.Point_Num));
                for (int32_t k = 0; k < l.Point_Num; ++k)
                    q[size_t(k)] = QPoint(int(std::lround((l.Points[size_t(k)].X - x0) * sx)),
                                          int(std::lround((l.Points[size_t(k)].Y - y0) * sy)));
                p.drawPolyline(q.data(), int(q.size()));
            }
            return peer_img.pixel(w / 2, h / 2);
        };
        zv_bench::Set_Ratio(state, ours, [&] { return peer(true); }, "ratio", 7);
        zv_bench::Set_Ratio(state, ours, [&] { return peer(false); }, "ratio_to_unclipped", 7);
    }
    state.counters["ms_per_redraw"] = ours_seconds * 1e3;
    state.counters["vertices"] = double(m.Current_Map_Info.Line_Num) * 10;
    // Both drew: the pixels each inked.
    auto inked = [](const QImage& img) {
        double n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    };
    state.counters["inked_ours"] = inked(ours_img);
    state.counters["inked_peer"] = inked(peer_img);
    if (state.counters["inked_ours"] == 0 || state.counters["inked_peer"] == 0) state.SkipWithError("nothing drawn");
}
BENCHMARK(BM_Edit_View_Redraw)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
