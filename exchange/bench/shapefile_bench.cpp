// Reading and writing a shapefile set of polygons of 10 vertices with a
// table of 20 columns (half of them Shift_JIS texts), beside GDAL/OGR doing
// the same work through its C API in this process: reading every feature's
// geometry and every field (10,000, 100,000 and 1,000,000 polygons, with the
// fitted growth), and writing 100,000 polygons and their values with its
// shapefile driver into fields of the widths and decimals ours chose.  Each
// benchmark prints "ratio" = OGR time / ours.  The files are removed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <gdal.h>
#include <memory>
#include <ogr_api.h>
#include <random>
#include <stdexcept>
#include <string>

#include "common/bench/bench_folder.h"
#include "common/bench/bench_ratio.h"
#include "exchange/shapefile_reader.h"
#include "exchange/shapefile_writer.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"
#include "mapdata/map_rect.h"

namespace {

// kVertices counts the closing point, so a ring has nine distinct corners and a tenth point equal
// to the first. The read check multiplies by it, and 100,000 polygons must give 1,000,000 points.
constexpr int kPolygons = 100000, kVertices = 10, kFields = 20;

// Each file of the benchmarks goes under this folder, which main deletes whole after the run, so
// nothing worth keeping may be put there.
std::string Folder() { return zv_bench::Bench_Folder(); }

// A plane rectangular map of closed 10-vertex rings and its table.
struct Data {
    Map_Data Map;
    // The object numbers handed to the save, 0 to n-1. Row i of the table belongs to object i, so
    // both must stay in the same order.
    std::vector<int32_t> Objects;
    Shp_Attribute_Table Table;
};

// The data of `n` polygons; one set is kept at a time.
const Data& Source(int n = kPolygons) {
    // A call with another n destroys the set that earlier references point to; a caller may hold
    // the reference only while no other size is asked for.
    static std::unique_ptr<Data> kept;
    static int kept_n = -1;
    if (kept && kept_n == n) return *kept;
    // The old set is freed before the new one is built, so two large sets never stand in memory
    // together.
    kept.reset();
    kept = std::make_unique<Data>();
    kept_n = n;
    {
        Data& s = *kept;
        Clear_MapData(s.Map);
        s.Map.Current_Map_Info.Coordinate.System = System_Plane;
        s.Map.Current_Map_Info.Coordinate.Datum = Datum_JGD2000;
        s.Map.Current_Map_Info.Coordinate.Zone = 9;
        Line_Pattern pattern;
        Add_LineKind(s.Map, "k", pattern, -1);
        Add_ObjectKind(s.Map, "g", Shape_Polygon, -1);
        // The fixed seed gives the same polygons on each run, which keeps timings comparable.
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> place(-100000, 100000);
        Redim_Line_Data(s.Map, n);
        Redim_Object_Data(s.Map, n);
        for (int i = 0; i < n; ++i) {
            Map_Line& l = s.Map.Line_Data[size_t(i)];
            Init_Line(l);
            const float cx = place(rng), cy = place(rng);
            l.Points.resize(kVertices);
            for (int k = 0; k < kVertices - 1; ++k) {
                // Nine corners, 40 degrees apart, on a circle of radius 50: k = 1 lies about
                // (38.3, 32.1) from the centre.
                const double a = 2 * 3.14159265358979 * k / (kVertices - 1);
                l.Points[size_t(k)] = {cx + 50 * float(std::cos(a)), cy + 50 * float(std::sin(a))};
            }
            // Copied rather than computed from the full angle, where rounding could leave the ring
            // not exactly closed.
            l.Points[kVertices - 1] = l.Points[0];
            l.Point_Num = kVertices;
            s.Map.Current_Map_Info.Line_Num = i + 1;
            Map_Object& o = s.Map.Object_Data[size_t(i)];
            Init_Object(o);
            o.Kind = 0;
            o.Shape = Shape_Polygon;
            o.Names[0].Name1 = "区域" + std::to_string(i + 1);
            // Object i is made of line i alone, so lines and objects are equal in number; the read
            // check relies on this when it compares Line_Num with n.
            o.Element = {Object_Element{i, 0, {}}};
            o.Element_Num = 1;
            s.Map.Current_Map_Info.Object_Num = i + 1;
            s.Objects.push_back(i);
        }
        for (int i = 0; i < n; ++i) Set_Line_Rect(s.Map, i);
        Set_All_Object_Rect(s.Map);
        for (int f = 0; f < kFields; ++f) {
            // Even columns are numbers and odd ones texts: NUM0, TEXT1, up to TEXT19. The names
            // stay ASCII and within dBase's ten characters.
            s.Table.Names.push_back((f % 2 ? "TEXT" : "NUM") + std::to_string(f));
            s.Table.Text_Flags.push_back(f % 2 ? -1 : 0);
        }
        for (int i = 0; i < n; ++i) {
            std::vector<std::string> row;
            // Row 1 holds "13.25" in NUM0 and "名前8" in TEXT1. The modulo leaves a text column at
            // most 1000 distinct values, so Text_Field in dbf.cpp, which converts each distinct
            // text once, mostly finds them already converted.
            for (int f = 0; f < kFields; ++f)
                row.push_back(f % 2 ? "名前" + std::to_string((i * 7 + f) % 1000) : std::to_string((i * 13 + f) % 100000) + ".25");
            s.Table.Rows.push_back(std::move(row));
        }
    }
    return *kept;
}

// Our file of `n` polygons, written once.
std::string Ours_Path(int n) {
    // The count is part of the name, so each size has its own file; one already there is used
    // without building its source data.
    const std::string path = Folder() + "/ours" + std::to_string(n) + ".shp";
    if (std::filesystem::exists(path)) return path;
    std::string message;
    if (!Save_ShapeFile(Source(n).Map, path, Source(n).Objects, -1, Source(n).Table, nullptr, message))
        throw std::runtime_error(message);
    return path;
}

// Reads the same file through both libraries. Each side runs once before the timed loop to prove
// that it delivers all points and values, so that a reader that skips work can't look fast.
void BM_Read_Shapefile(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::string path = Ours_Path(n);
    GDALAllRegister();
    auto ours = [&] {
        Map_Data m;
        Clear_MapData(m);
        Add_ObjectKind(m, "g", Shape_Polygon, -1);
        Shp_Read_Result r;
        std::string message;
        int32_t surplus = 0;
        // The geometry is read first: the same r then goes to the table read, which puts the
        // records' values with the objects.
        Get_Shp_File(m, path, 0, 0, false, false, r, nullptr, message);
        Get_Dbf_File_Map(m, path, 0, r, surplus, message);
        // Every polygon, and every record's values with its object.
        const bool done = m.Current_Map_Info.Object_Num == n && m.ObjectKind_Data[0].DefAttr_Num == kFields &&
                          std::count(m.Object_Data[size_t(n - 1)].DefAttr_Data.begin(),
                                     m.Object_Data[size_t(n - 1)].DefAttr_Data.end(), '\t') == kFields - 1;
        // Twenty values joined by Tabs hold 19 Tabs, looked for in the last object. The object
        // count is tested first, so index n - 1 is reached only when it exists; -1 can never equal
        // n.
        return done ? m.Current_Map_Info.Line_Num : -1;
    };
    // These add up over every run of peer, so they equal one file's totals only after the first
    // call, where they are checked.
    int64_t peer_points = 0, peer_fields = 0;
    auto peer = [&] {
        // Names the table's code page, so OGR also has to convert the Shift_JIS texts to UTF-8, as
        // our reader does.
        const char* options[] = {"ENCODING=CP932", nullptr};
        GDALDatasetH ds = GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, options, nullptr);
        OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
        int64_t points = 0, chars = 0;
        OGRFeatureH f;
        while ((f = OGR_L_GetNextFeature(layer)) != nullptr) {
            OGRGeometryH g = OGR_F_GetGeometryRef(f);
            // A polygon itself reports no points in OGR; they are counted in its rings.
            for (int i = 0; i < OGR_G_GetGeometryCount(g); ++i) points += OGR_G_GetPointCount(OGR_G_GetGeometryRef(g, i));
            for (int k = 0; k < OGR_F_GetFieldCount(f); ++k) chars += int64_t(std::strlen(OGR_F_GetFieldAsString(f, k)));
            peer_fields += OGR_F_GetFieldCount(f);
            // The caller owns the feature, while g belongs to it and dies here.
            OGR_F_Destroy(f);
        }
        GDALClose(ds);
        peer_points += points;
        return points + chars;
    };
    if (ours() != n) state.SkipWithError("our read lost polygons or values");
    peer();
    if (peer_points != int64_t(n) * kVertices || peer_fields != int64_t(n) * kFields)
        state.SkipWithError("OGR read other polygons or values");
    for (auto _ : state) benchmark::DoNotOptimize(ours());
    zv_bench::Set_Ratio(state, ours, peer, "ratio", 3);
    state.SetComplexityN(n);
}
BENCHMARK(BM_Read_Shapefile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Complexity(benchmark::oN);

// Writes the same map and table with both libraries. Our file is written once first, because its
// field layout is the pattern for OGR's fields.
void BM_Write_Shapefile(benchmark::State& state) {
    const Data& s = Source();
    GDALAllRegister();
    auto ours = [&] {
        std::string message;
        return Save_ShapeFile(s.Map, Folder() + "/written.shp", s.Objects, -1, s.Table, nullptr, message);
    };
    // OGR's fields get the types, widths and decimals our file has (left to
    // itself it gives every string field 80 characters).
    if (!ours()) state.SkipWithError("write failed");
    struct Field {
        OGRFieldType Type;
        int Width, Precision;
    };
    std::vector<Field> fields;
    {
        GDALDatasetH written = GDALOpenEx((Folder() + "/written.shp").c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
        if (!written) state.SkipWithError("OGR cannot open our file");
        // With no dataset d stays null, the loop is passed over, and the field count below reports
        // the failure.
        OGRFeatureDefnH d = written ? OGR_L_GetLayerDefn(GDALDatasetGetLayer(written, 0)) : nullptr;
        for (int f = 0; d && f < OGR_FD_GetFieldCount(d); ++f) {
            OGRFieldDefnH fd = OGR_FD_GetFieldDefn(d, f);
            // Copied out, since the definitions belong to the dataset closed below.
            fields.push_back({OGR_Fld_GetType(fd), OGR_Fld_GetWidth(fd), OGR_Fld_GetPrecision(fd)});
        }
        if (written) GDALClose(written);
        if (fields.size() != size_t(kFields)) state.SkipWithError("our file's fields");
    }
    auto peer = [&] {
        const std::string path = Folder() + "/ogr.shp";
        GDALDriverH drv = GDALGetDriverByName("ESRI Shapefile");
        // peer runs repeatedly on one path, so the previous run's files are removed first.
        GDALDeleteDataset(drv, path.c_str());
        GDALDatasetH ds = GDALCreate(drv, path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
        const char* lco[] = {"ENCODING=CP932", nullptr};
        OGRLayerH layer = GDALDatasetCreateLayer(ds, "ogr", nullptr, wkbPolygon, const_cast<char**>(lco));
        for (int f = 0; f < kFields && size_t(f) < fields.size(); ++f) {
            OGRFieldDefnH fd = OGR_Fld_Create(s.Table.Names[size_t(f)].c_str(), fields[size_t(f)].Type);
            OGR_Fld_SetWidth(fd, fields[size_t(f)].Width);
            OGR_Fld_SetPrecision(fd, fields[size_t(f)].Precision);
            if (OGR_L_CreateField(layer, fd, 0) != OGRERR_NONE) state.SkipWithError("OGR field");
            // OGR_L_CreateField has taken a copy, so the definition is still ours to free.
            OGR_Fld_Destroy(fd);
        }
        OGRFeatureDefnH defn = OGR_L_GetLayerDefn(layer);
        for (int i = 0; i < kPolygons; ++i) {
            OGRFeatureH feat = OGR_F_Create(defn);
            OGRGeometryH ring = OGR_G_CreateGeometry(wkbLinearRing);
            const Map_Line& l = s.Map.Line_Data[size_t(i)];
            // Turning the sign of Y mirrors the ring: corners stored with rising angle come out
            // clockwise with Y upward, the order a shapefile wants for an outer ring.
            for (int k = 0; k < l.Point_Num; ++k) OGR_G_AddPoint_2D(ring, l.Points[size_t(k)].X, -l.Points[size_t(k)].Y);
            OGRGeometryH poly = OGR_G_CreateGeometry(wkbPolygon);
            // The "Directly" calls hand over ownership, ring to polygon and polygon to feature, so
            // destroying the feature frees all three.
            OGR_G_AddGeometryDirectly(poly, ring);
            OGR_F_SetGeometryDirectly(feat, poly);
            for (int f = 0; f < kFields; ++f) OGR_F_SetFieldString(feat, f, s.Table.Rows[size_t(i)][size_t(f)].c_str());
            if (OGR_L_CreateFeature(layer, feat) != OGRERR_NONE) state.SkipWithError("OGR write");
            OGR_F_Destroy(feat);
        }
        // Closing flushes what the driver still holds, so it belongs to the measured work.
        GDALClose(ds);
        return true;
    };
    for (auto _ : state) benchmark::DoNotOptimize(ours());
    zv_bench::Set_Ratio(state, ours, peer, "ratio", 3);
    const auto size = [](const std::string& p) { return double(std::filesystem::file_size(p)); };
    // Below 1 our table is the smaller. This must follow Set_Ratio: nothing earlier runs peer, and
    // file_size throws when ogr.dbf is missing.
    state.counters["dbf_size_vs_ogr"] = size(Folder() + "/written.dbf") / size(Folder() + "/ogr.dbf");
}
BENCHMARK(BM_Write_Shapefile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Removed only after all benchmarks have run, since files such as Ours_Path's are kept for
    // reuse between calls.
    std::filesystem::remove_all(Folder());
    return 0;
}
