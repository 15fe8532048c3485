// A latitude/longitude map near Tokyo for the web export tests: three
// area objects (one with a hole, one of two separate parts), two roads and
// three stations, with names that would break a page unescaped, and a
// layer of each shape painted by a category item, a numeric item with a
// missing value and a symbol-size item.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "draw/tests/engine_fixture.h"
#include "mapdata/projection.h"
#include "webexport/web_text.h"

namespace web_test {

using namespace engine_test;
namespace fs = std::filesystem;

// Names with quotes, markup, an ampersand, a backslash, a line break and a
// CDATA end.
inline const std::vector<std::string> Cell_Names = {"港\"区'<b>&amp;", "新宿\\区\r\n二行目", "渋谷]]>区"};

// One point in degrees: longitude, latitude.
struct Deg {
    double lon, lat;
};

inline Point_Data To_Map(const Map_Data& m, Deg d) {
    float X = 0, Y = 0;
    IdoKedo_to_Zahyo(X, Y, float(d.lon), float(d.lat), m.Current_Map_Info);
    return {X, Y};
}

inline std::vector<Point_Data> Ring(const Map_Data& m, std::vector<Deg> pts) {
    std::vector<Point_Data> r;
    for (Deg d : pts) r.push_back(To_Map(m, d));
    r.push_back(r.front());
    return r;
}

inline std::vector<Deg> Box(double w, double s, double e, double n) { return {{w, s}, {e, s}, {e, n}, {w, n}}; }

// Two rings alike, once each way round: they cancel in the map's even-odd
// fill, so they show nothing.
inline std::vector<std::vector<Deg>> Coinciding_Pair() {
    std::vector<Deg> ring = Box(139.77, 35.60, 139.79, 35.62), back(ring.rbegin(), ring.rend());
    return {ring, back};
}

struct Web_Data {
    Map_Data map;
    Attribute_Data ad;
    Accessory_Setting style = Plain_Style();
    Draw_Context ctx = Engine_Context();
    int32_t area = 0, road = 1, station = 2;  // layers
    int32_t cat = 0, num = 0, size = 0;       // items of the area layer
    // The vertices in degrees as placed, ring by ring, per area object.
    std::vector<std::vector<std::vector<Deg>>> area_rings;
    std::vector<std::vector<Deg>> road_lines;
    std::vector<Deg> station_points;

    // More rings for an area object (its elements in the order given).
    void Add_Rings(int32_t object, const std::vector<std::vector<Deg>>& rings) {
        Map_Object& ob = map.Object_Data[std::size_t(object)];
        for (const std::vector<Deg>& r : rings) {
            ob.Element.push_back(Always(Add_Line(map, Ring(map, r), 0)));
            Set_Line_Rect(map, map.Current_Map_Info.Line_Num - 1);
        }
        ob.Element_Num = int32_t(ob.Element.size());
        Set_All_Object_Rect(map);
    }

    // The rings of an area object replaced by closed rings given in units
    // (the geometry tests' cases), placed in the map's coordinates from
    // near the first object's south-west corner, a unit about 0.004 degrees
    // of longitude, where single precision holds every point of the cases
    // and their crossings exactly; returns the rings as placed.
    std::vector<std::vector<Point_Data>> Set_Unit_Rings(int32_t object,
                                                        const std::vector<std::vector<Point_Data>>& rings) {
        const Point_Data sw = To_Map(map, {139.70, 35.60}), ne = To_Map(map, {139.74, 35.64});
        const float step = std::ldexp(1.0f, std::ilogb(std::max(std::fabs(sw.X), std::fabs(sw.Y))) - 16);
        const Point_Data origin{std::round(sw.X / step) * step, std::round(sw.Y / step) * step};
        const float unit = std::max(step, std::ldexp(1.0f, std::ilogb((ne.X - sw.X) / 10)));
        Map_Object& ob = map.Object_Data[std::size_t(object)];
        ob.Element.clear();
        std::vector<std::vector<Point_Data>> placed;
        for (const std::vector<Point_Data>& r : rings) {
            placed.emplace_back();
            for (const Point_Data& p : r) placed.back().push_back({origin.X + unit * p.X, origin.Y + unit * p.Y});
            ob.Element.push_back(Always(Add_Line(map, placed.back(), 0)));
            Set_Line_Rect(map, map.Current_Map_Info.Line_Num - 1);
        }
        ob.Element_Num = int32_t(ob.Element.size());
        Set_All_Object_Rect(map);
        return placed;
    }

    Web_Data() {
        Clear_MapData(map);
        Map_Info& info = map.Current_Map_Info;
        info.Time_Mode = false;
        info.Coordinate.System = System_LatLong;
        info.Coordinate.Datum = Datum_JGD2000;
        info.Coordinate.Projection = Map_Projection::Mercator;
        info.Coordinate.Center = {139.7f, 0};
        Add_LineKind(map, "境界", Program_Style_Presets.Default_Line_Pattern, -1);
        const int32_t g_area = Add_ObjectKind(map, "区", Shape_Polygon, -1);
        const int32_t g_road = Add_ObjectKind(map, "道路", Shape_Line, -1);
        const int32_t g_station = Add_ObjectKind(map, "駅", Shape_Point, -1);
        for (int32_t g = 0; g < 3; ++g) map.ObjectKind_Data[g].Use_LineKind.assign(1, true);
        area_rings = {
            {Box(139.70, 35.60, 139.76, 35.66)},
            {Box(139.62, 35.66, 139.70, 35.72), Box(139.65, 35.68, 139.67, 35.70)},
            {Box(139.62, 35.60, 139.66, 35.64), Box(139.67, 35.60, 139.69, 35.64)},
        };
        // Counter-clockwise, oddly placed vertices keep the path encoder busy.
        area_rings[0][0].insert(area_rings[0][0].begin() + 1, Deg{139.7312345, 35.5987654});
        std::vector<Deg> centres = {{139.73, 35.63}, {139.635, 35.71}, {139.64, 35.62}};
        for (int k = 0; k < 3; ++k) {
            std::vector<Object_Element> el;
            for (const auto& r : area_rings[std::size_t(k)]) el.push_back(Always(Add_Line(map, Ring(map, r), 0)));
            Add_Object(map, g_area, Cell_Names[std::size_t(k)], Shape_Polygon, el, To_Map(map, centres[std::size_t(k)]));
        }
        road_lines = {{{139.60, 35.65}, {139.65, 35.655}, {139.70, 35.6512}, {139.78, 35.67}},
                      {{139.70, 35.58}, {139.71, 35.70}}};
        for (int k = 0; k < 2; ++k) {
            std::vector<Point_Data> pts;
            for (Deg d : road_lines[std::size_t(k)]) pts.push_back(To_Map(map, d));
            const int32_t l = Add_Line(map, pts, 0);
            Add_Object(map, g_road, "道路" + std::to_string(k + 1), Shape_Line, {Always(l)}, pts[1]);
        }
        station_points = {{139.7671, 35.6812}, {139.7006, 35.6896}, {139.7016, 35.6580}};
        const char* stations[3] = {"東京駅", "新宿駅", "渋谷駅"};
        for (int k = 0; k < 3; ++k)
            Add_Object(map, g_station, stations[k], Shape_Point, {}, To_Map(map, station_points[std::size_t(k)]));
        Set_All_Object_Rect(map);
        for (int32_t l = 0; l < info.Line_Num; ++l) Set_Line_Rect(map, l);
        const Point_Data nw = To_Map(map, {139.58, 35.73}), se = To_Map(map, {139.80, 35.57});
        info.Extent = {nw.X, nw.Y, se.X, se.Y};

        Redim_HAIRETU_Majar(ad, false);
        Add_Engine_Layer(ad, map, "区", Layer_Area, {0, 1, 2});
        Add_Engine_Layer(ad, map, "道路", Layer_Line, {3, 4});
        Add_Engine_Layer(ad, map, "駅", Layer_Point, {5, 6, 7});
        ad.ObjectKind_Mark.assign(3, Program_Style_Presets.Default_Mark_Info);
        cat = Add_Class_Item(ad, map, area, "区分", {"a]]>", "b", "a]]>"}, Solo_Mode::Paint);
        num = Add_Value_Item(ad, map, area, "人口", {"120", "", "80.5"}, Solo_Mode::Paint);
        Get_Item_Ref(ad, num, area).Unit = "人";
        size = Add_Value_Item(ad, map, area, "増減", {"30", "-12", "0"}, Solo_Mode::Symbol_Size);
        Add_Class_Item(ad, map, road, "種別", {"国道", "県道"}, Solo_Mode::Paint);
        Add_Class_Item(ad, map, station, "種別", {"JR", "私鉄", "JR"}, Solo_Mode::Paint);
        Add_Value_Item(ad, map, station, "乗降客", {"400000", "700000", "350000"}, Solo_Mode::Paint);
        ad.Layers[area].Current_Item = cat;
        ad.Data_Info.Current_Layer = area;
        for (int32_t L = 0; L < 3; ++L) ad.Layers[std::size_t(L)].Object_Mark.Font.Size = 2;
        MarkSize_Setting& ms = Get_Item_Ref(ad, size, area).Settings.Size_Settings;
        ms.Max_Value = 30;
        ms.Mark.Font.Size = 10;
        ms.Mark.Fill.Line.Main.Color = RGB_Color(200, 30, 30);
        ms.Negative_Tile.Line.Main.Color = RGB_Color(30, 30, 200);
        style.Missing_Legend.Word = "不明";
        // The view: the extent fitted into 800 x 800 pixels.
        const float w = info.Extent.X2 - info.Extent.X1, h = info.Extent.Y2 - info.Extent.Y1;
        const float scale = 800 / std::max(w, h);
        Reset_View(ctx, scale, std::sqrt(w * h));
        ctx.Map_View.View_Rect = info.Extent;
        ctx.Map_View.Visible_Rect = info.Extent;
        ctx.Map_View.Map_Extent = info.Extent;
        ctx.Map_View.Offset_X = 0;
        ctx.Map_View.Offset_Y = 0;
        ctx.Map_View.Device_Rect = {0, 0, int32_t(w * scale), int32_t(h * scale)};
    }
    Web_Export_Source Source(int32_t layer) const { return Web_Export_Source{ad, map, ctx, style, layer}; }
};

// A fresh folder for one test.
inline std::string Test_Folder(const std::string& name) {
    const fs::path dir = fs::path(Temp_Dir()) / ("zv_webexport_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

inline std::string Read_Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool Have_Tool(const char* tool) { return !Run_Command(std::string("command -v ") + tool).empty(); }

// Exports killed at moments spread over the length of a whole one.
// write(e) runs export e (0 or 1) over what is on disk; each runs whole
// once first, in a child, then 40 children alternate between the two, each
// killed after a share of the longest whole run.  After every run,
// on_disk(k) checks the files and says which export's set they hold (0 or
// 1; -1 for a set cut where that is allowed), failing the test for a mix.
// Returns the number of cut sets.
inline int Kill_Exports(const std::function<bool(int e)>& write, const std::function<int(int k)>& on_disk) {
    auto run = [&](int e, int64_t delay) {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid < 0) return false;
        if (pid == 0) ::_exit(write(e) ? 0 : 1);
        if (delay >= 0) {
            ::usleep(useconds_t(delay));
            ::kill(pid, SIGKILL);
        }
        int status = 0;
        return ::waitpid(pid, &status, 0) == pid;
    };
    int64_t span = 1;  // a whole export in a child, its start included
    for (int e = 0; e < 2; ++e) {
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_TRUE(run(e, -1));
        span = std::max<int64_t>(
            span, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
        EXPECT_EQ(on_disk(-1), e) << "a whole export " << e;
    }
    int last = 1, cut = 0;
    for (int k = 0; k < 40 && !::testing::Test::HasFailure(); ++k) {
        EXPECT_TRUE(run(1 - last, span * (k % 20) / 16));
        const int now = on_disk(k);
        if (now < 0)
            ++cut;
        else
            last = now;
    }
    return cut;
}

}  // namespace web_test
