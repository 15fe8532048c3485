// The dataset drawers on 20,000 point rows of a 4000 x 3000 canvas: label
// sets (a name and two data lines per row, wrapped at the width), pie
// graphs of three items, and movement data of 2,000 subjects with 10 stays
// each.  Reported as rows (or stays) per second.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "attrdata/accessors.h"
#include "bench_app.h"
#include "draw/canvas.h"
#include "draw/dataset_drawers.h"
#include "draw/trip_draw.h"
#include "mapdata/dates.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"
#include "styles/style_presets.h"

namespace {

// The columns end at x = 10 + 20 * 199 = 3990 and the rows at y = 10 + 30 * 99 = 2980, so every
// point lies on the canvas.
constexpr int kW = 4000, kH = 3000, kCols = 200, kRows = 100;  // 20,000 points 20 pixels apart
constexpr int kSubjects = 2000, kStays = 10;

struct Scene {
    Map_Data map;
    Attribute_Data ad;
    Accessory_Setting style;
    Draw_Context ctx{Program_Style_Presets};
    int32_t points = 0, trip = 0;
};

// Built on the first call and kept for the whole process, so the three benchmarks draw the same
// data. The application is started before the Scene is constructed, because its context and the
// patterns below come from the style presets.
Scene& Get_Scene() {
    static Scene* s = nullptr;
    if (s) return *s;
    Start_Bench_App();
    s = new Scene;
    Map_Data& m = s->map;
    Clear_MapData(m);
    Add_ObjectKind(m, "点", Shape_Point, -1);
    const int32_t n = kCols * kRows;
    m.Object_Data.resize(static_cast<size_t>(n) + 1);
    for (int32_t k = 0; k < n; ++k) {
        // Object_Num serves both as the count and as the next free index, so it is raised once for
        // each object filled.
        Map_Object& o = m.Object_Data[static_cast<size_t>(m.Current_Map_Info.Object_Num++)];
        Init_Object(o);
        o.Shape = Shape_Point;
        o.Names[0].Name1 = "地点" + std::to_string(k);
        o.Center[0].X = static_cast<float>(10 + 20 * (k % kCols));
        o.Center[0].Y = static_cast<float>(10 + 30 * (k / kCols));
    }
    Set_All_Object_Rect(m);

    Attribute_Data& ad = s->ad;
    Redim_HAIRETU_Majar(ad, false);
    Attribute_Env env{&m, &Program_Style_Presets, 1};
    Add_Layer(ad, env, "地点", Layer_Point, -1, n, 0);
    std::vector<std::string> pop(static_cast<size_t>(n)), area(pop.size()), other(pop.size());
    for (int32_t r = 0; r < n; ++r) {
        // Rows can be indexed directly here because this is the first layer; the later layers have
        // to add their First_Object.
        Layer_Object& o = ad.Layer_Objects[static_cast<size_t>(r)];
        o.Object_Number = r;
        o.Name = m.Object_Data[static_cast<size_t>(r)].Names[0].Name1;
        o.Symbol_Point = o.Label_Point = {m.Object_Data[static_cast<size_t>(r)].Center[0].X,
                                          m.Object_Data[static_cast<size_t>(r)].Center[0].Y};
        // The remainder is taken before the addition, so values run from 1000 to at most 90999,
        // below the graph's Max_Value. Row 2433 gives 90021 % 90000 + 1000 = 1021.
        pop[r] = std::to_string(1000 + r * 37 % 90000);
        area[r] = std::to_string(5 + r % 17);
        other[r] = std::to_string(1 + r % 5);
    }
    Add_DataItem(ad, env, 0, "人口", "", pop, true);
    Add_DataItem(ad, env, 0, "面積", "", area, true);
    Add_DataItem(ad, env, 0, "その他", "", other, true);

    LabelDataSet l;
    l.Max_Width = 1.5f;  // 15 pixels: the data lines wrap
    l.Data_Font = Program_Style_Presets.Default_Font_Info;
    l.Data_Font.Size = 0.8f;
    l.Name_Font = l.Data_Font;
    l.Name_Flag = l.Data_Flag = l.Data_Wrap = l.Name_Wrap = l.Item_Name_Flag = l.Unit_Flag = true;
    // Item numbers are separated by tabs; these two give the two data lines of each label.
    l.Data_Items = "0\t1";
    l.Name_Back = l.Data_Back = Program_Style_Presets.Blank_Tile_Pattern;
    l.Frame_Line = Program_Style_Presets.Blank_Line_Pattern;
    ad.Label_DataSets = {l};
    ad.Layers[0].Label = {0, 0, 1};
    GraphDataSet g;
    g.Item_Num = 3;
    for (int k = 0; k < 3; ++k) {
        // The graph set holds 1, 2 and 3 for the layer's three items, while Data_Items above
        // starts from 0.
        g.Item[k] = k + 1;
        g.Item_Tile[k] = Program_Style_Presets.Default_Tile_Pattern;
        // Gives 0x3050a0, 0x6070b0 and 0x9080c0; no colour byte overflows into the next.
        g.Item_Tile[k].Line.Main.Color = 0x3050a0 + 0x302010 * k;
    }
    g.Share_Line = Program_Style_Presets.Default_Line_Pattern;
    g.Size_Mode = 1;
    g.Max_Size = 1.5f;
    g.Max_Value = 100000;
    ad.Graph_DataSets = {g};
    ad.Layers[0].Graph = {0, 0, 1};

    // Movement data: each subject moves between ten of the points in a day.
    Add_Layer(ad, env, "主体", Layer_Trip_Definition, -1, kSubjects, 0);
    for (int32_t i = 0; i < kSubjects; ++i)
        ad.Layer_Objects[ad.Layers[1].First_Object + i].Name = "s" + std::to_string(i);
    // The layers are added in the order points, subjects, movement data, so this one has index 2.
    s->trip = 2;
    Add_Layer(ad, env, "移動", Layer_Trip_Data, -1, kSubjects * kStays, 0);
    const double t0 = Make_DateTime(2020, 4, 1, 0, 0);
    std::vector<std::string> place, arr, dep;
    for (int32_t i = 0; i < kSubjects; ++i)
        for (int32_t k = 0; k < kStays; ++k) {
            // Rows are grouped by subject: stay k of subject i is row i * kStays + k, the same
            // order in which the three text columns are pushed.
            Layer_Object& o = ad.Layer_Objects[static_cast<size_t>(ad.Layers[2].First_Object + i * kStays + k)];
            // The part before the tab repeats the subject's name in layer 1, and Object_Number
            // holds its row there.
            o.Name = "s" + std::to_string(i) + "\tp";
            o.Object_Number = i;
            // Row of the point visited: subject 1 at stay 2 goes to 131 + 1954 = 2085. The ten
            // stays of a subject differ, since 9 * 977 is less than n.
            place.push_back(std::to_string((i * 131 + k * 977) % n));
            // Times are in days, hence the division by 24. Each stay lasts an hour and the next
            // begins an hour later: stay 3 runs from 06:00 to 07:00.
            arr.push_back(std::to_string(t0 + (k * 2.0) / 24));
            dep.push_back(std::to_string(t0 + (k * 2.0 + 1) / 24));
        }
    Add_DataItem(ad, env, 2, "場所", "", place, true);
    Add_DataItem(ad, env, 2, "到着", "", arr, true);
    Add_DataItem(ad, env, 2, "出発", "", dep, true);
    TripDataSet t;
    // The period is 01:00 to 17:00. It opens as stay 0 ends and closes as stay 8 ends, so it spans
    // eight moves, and stay 9, from 18:00, falls outside it.
    t.Start_Time = t0 + 1.0 / 24;
    t.End_Time = t0 + 17.0 / 24;
    ad.Trip_DataSets = {t};
    ad.Layers[2].Trip = {0, 0, 1};

    s->style.Map_Frame.Background.Kind = 7;
    s->style.Map_Frame.Object_Inner.Kind = 7;
    s->style.Trip_Style.Move_Line = Program_Style_Presets.Default_Line_Pattern;
    // A base size of 1000 makes one unit of the style sizes 10 pixels, which is how the label
    // width of 1.5 becomes 15.
    Set_Pixel_View(s->ctx, kW, kH, 1000);
    return *s;
}

// Times one drawer. The scene and the image are made before the loop, but clearing the image and
// setting up the painter, canvas and pass count in each iteration. The pass is new each time, so
// nothing it holds carries over; the painter ends with the iteration, before the image is filled
// again.
template <class F> void Run(benchmark::State& state, double per_run, F&& draw) {
    Scene& s = Get_Scene();
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        img.fill(Qt::white);
        QPainter p(&img);
        Draw_Canvas dc(p, s.ctx);
        Map_Draw_Record record;
        record.Trip_Period_Start = s.ad.Trip_DataSets[0].Start_Time;
        record.Trip_Period_End = s.ad.Trip_DataSets[0].End_Time;
        Map_Draw_Pass pass(dc, s.ad, s.map, s.style, record);
        pass.Begin_Data();
        draw(pass);
    }
    // kIsRate divides the total by the measured time: 20,000 rows in 50 iterations over 10 seconds
    // would show 100,000 per second.
    state.counters["rows/s"] =
        benchmark::Counter(per_run * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Labels(benchmark::State& state) {
    Run(state, kCols * kRows, [](Map_Draw_Pass& p) { Draw_Label_Set(p, 0, 0); });
}
void BM_Pies(benchmark::State& state) {
    Run(state, kCols * kRows, [](Map_Draw_Pass& p) { Draw_Graph_Set(p, 0, 0); });
}
// Layer 2 is the movement data; per_run counts stays, 2,000 * 10, so the figure labelled rows/s
// means stays here.
void BM_Movement(benchmark::State& state) {
    Run(state, kSubjects * kStays, [](Map_Draw_Pass& p) { Draw_Trip_Set(p, 2, 0); });
}

}  // namespace

BENCHMARK(BM_Labels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Movement)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
