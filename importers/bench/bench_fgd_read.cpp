// Reading a generated set of fundamental geospatial data (ZV_BENCH_MB
// megabytes of FG-GML files, 500 by default, about 25 MB a file: building
// outlines, road edges and elevation points, written once to the program's
// own temporary folder, which goes when the program ends): our element readers, file after file,
// against GDAL/OGR's GML driver reading the same files through its C API in
// the same process (every feature fetched with its geometry and fields).
// Counters: ratio (OGR time / ours), sax2_ratio (the time of libxml2's SAX2
// push parser, the parser under our reader, handing the files to callbacks
// that convert the same numbers / ours),
// the data set's size, the vertices read, and the largest growth of the
// resident set while ours reads one file (MB): the reader holds one chunk
// and the map of one file, never the document.
#include <benchmark/benchmark.h>
#include <gdal.h>
#include <ogr_api.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/bench/bench_ratio.h"
#include "common/bench/xml_peer.h"
#include "importers/fgd.h"
#include "mapdata/map_build.h"
#include "styles/style_presets.h"
#include "tests/support/shell.h"

namespace {

const char* const Fgd_Bench_Head =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Dataset xmlns:gml=\"http://www.opengis.net/gml/3.2\" xmlns=\"http://fgd.gsi.go.jp/spec/2008/FGD_GMLSchema\" "
    "gml:id=\"D\">\n";

// One file of the kind, about `bytes` long.
void Write_Fgd_File(const std::string& path, const std::string& kind, int file, std::size_t bytes) {
    std::ofstream out(path, std::ios::binary);
    out << Fgd_Bench_Head;
    std::size_t written = 0;
    char buf[512];
    std::string block;
    for (int i = 0; written < bytes; ++i) {
        block.clear();
        const double lat = 35 + (i % 1000) * 0.0005, lon = 139 + file * 0.01 + (i / 1000 % 1000) * 0.0005;
        std::snprintf(buf, sizeof buf, "<%s gml:id=\"K%d_%d\">\n<fid>fgoid:10-%d-%d</fid>\n", kind.c_str(), file, i, file, i);
        block += buf;
        if (kind == "ElevPt") {
            std::snprintf(buf, sizeof buf,
                          "<pos>\n<gml:Point gml:id=\"P%d_%d\" srsName=\"fguuid:jgd2000.bl\">\n<gml:pos>%.9f %.9f</gml:pos>\n"
                          "</gml:Point>\n</pos>\n<type>標高点（測点）</type>\n<alti>%.1f</alti>\n",
                          file, i, lat, lon, (i % 3000) * 0.1);
            block += buf;
        } else {
            const bool area = kind == "BldA";
            std::snprintf(buf, sizeof buf, "%s<gml:Curve gml:id=\"C%d_%d\" srsName=\"fguuid:jgd2000.bl\">\n",
                          area ? "<area>\n<gml:Surface gml:id=\"S\">\n<gml:patches>\n<gml:PolygonPatch>\n<gml:exterior>\n"
                                 "<gml:Ring>\n<gml:curveMember>\n"
                               : "<loc>\n",
                          file, i);
            block += buf;
            block += "<gml:segments>\n<gml:LineStringSegment>\n<gml:posList>\n";
            const int n = area ? 12 : 20;
            for (int k = 0; k < n; ++k) {
                const double a = area ? (k == n - 1 ? 0 : k) * 6.283185307 / (n - 1) : 0;
                const double y = area ? lat + 0.0001 * std::sin(a) : lat + k * 0.00001;
                const double x = area ? lon + 0.0001 * std::cos(a) : lon + k * 0.00002;
                std::snprintf(buf, sizeof buf, "%.9f %.9f\n", y, x);
                block += buf;
            }
            block += "</gml:posList>\n</gml:LineStringSegment>\n</gml:segments>\n</gml:Curve>\n";
            block += area ? "</gml:curveMember>\n</gml:Ring>\n</gml:exterior>\n</gml:PolygonPatch>\n</gml:patches>\n"
                            "</gml:Surface>\n</area>\n<type>普通建物</type>\n<name></name>\n"
                          : "</loc>\n<type>真幅道路</type>\n<name>道路</name>\n";
        }
        std::snprintf(buf, sizeof buf, "</%s>\n", kind.c_str());
        block += buf;
        out << block;
        written += block.size();
    }
    out << "</Dataset>\n";
}

struct Fgd_Bench_Set {
    std::filesystem::path Folder;
    std::vector<Kiban_File_Info> Files;
    double MB = 0;
};

const Fgd_Bench_Set& Bench_Set() {
    static Fgd_Bench_Set set;
    if (!set.Files.empty()) return set;
    const char* mb = std::getenv("ZV_BENCH_MB");
    const std::size_t total = std::size_t(mb ? std::atoi(mb) : 500) << 20, per_file = std::size_t(25) << 20;
    set.Folder = std::filesystem::path(Process_Temp_Folder()) / "fgd";
    std::filesystem::create_directories(set.Folder);
    const char* kinds[] = {"BldA", "RdEdg", "BldA", "RdEdg", "ElevPt"};
    for (int f = 0; std::size_t(f) * per_file < total; ++f) {
        const std::string kind = kinds[f % 5];
        const std::string path =
            (set.Folder / ("FG-GML-" + std::to_string(533900 + f) + "-" + kind + "-20160101-0001.xml")).string();
        Write_Fgd_File(path, kind, f, std::min(per_file, total - std::size_t(f) * per_file));
        Kiban_File_Info info;
        std::string warning;
        if (Check_Kiban_File_Name(path, info, warning)) set.Files.push_back(info);
        set.MB += double(std::filesystem::file_size(path)) / (1 << 20);
    }
    return set;
}

int64_t Ogr_Points(OGRGeometryH g) {
    if (!g) return 0;
    const int parts = OGR_G_GetGeometryCount(g);
    if (parts == 0) return OGR_G_GetPointCount(g);
    int64_t n = 0;
    for (int i = 0; i < parts; ++i) n += Ogr_Points(OGR_G_GetGeometryRef(g, i));
    return n;
}

void BM_FGD_Read_vs_OGR_GML(benchmark::State& state) {
    const Fgd_Bench_Set& set = Bench_Set();
    GDALAllRegister();
    long growth = 0;
    int64_t our_points = 0, ogr_points = 0;
    auto ours = [&] {
        our_points = 0;
        for (const Kiban_File_Info& f : set.Files) {
            const long before = zv_bench::Resident_KB();
            Map_Data map;
            Clear_MapData(map);
            int64_t skipped = 0;
            std::string message;
            if (!Read_Kiban_File(map, f, Program_Style_Presets, skipped, message)) state.SkipWithError(message.c_str());
            for (int32_t p = 0; p < map.Current_Map_Info.Object_Num; ++p)
                our_points += map.Object_Data[std::size_t(p)].Element_Num == 0 ? 1 : 0;
            for (int32_t l = 0; l < map.Current_Map_Info.Line_Num; ++l) our_points += map.Line_Data[std::size_t(l)].Point_Num;
            growth = std::max(growth, zv_bench::Resident_KB() - before);
        }
        return our_points;
    };
    auto peer = [&] {
        ogr_points = 0;
        const char* options[] = {"WRITE_GFS=NO", nullptr};
        for (const Kiban_File_Info& f : set.Files) {
            GDALDatasetH ds = GDALOpenEx(f.Path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, options, nullptr);
            if (!ds) {
                state.SkipWithError("OGR cannot open a file");
                return ogr_points;
            }
            for (int li = 0; li < GDALDatasetGetLayerCount(ds); ++li) {
                OGRLayerH layer = GDALDatasetGetLayer(ds, li);
                OGRFeatureH feature;
                while ((feature = OGR_L_GetNextFeature(layer)) != nullptr) {
                    ogr_points += Ogr_Points(OGR_F_GetGeometryRef(feature));
                    for (int k = 0; k < OGR_F_GetFieldCount(feature); ++k)
                        benchmark::DoNotOptimize(std::strlen(OGR_F_GetFieldAsString(feature, k)));
                    OGR_F_Destroy(feature);
                }
            }
            GDALClose(ds);
        }
        return ogr_points;
    };
    // And libxml2's SAX2 push parser reading the same files, converting the
    // same numbers.
    std::vector<std::string> paths;
    for (const Kiban_File_Info& f : set.Files) paths.push_back(f.Path);
    std::size_t seen = 0;
    auto sax2_peer = [&] { return seen = Xml_Sax2_Peer_Read(paths); };
    for (auto _ : state) {
        zv_bench::Set_Ratio(state, ours, peer, "ratio", 1);
        zv_bench::Set_Ratio(state, ours, sax2_peer, "sax2_ratio", 3);
    }
    if (our_points != ogr_points) state.SkipWithError("the readers read different vertex counts");
    if (seen == 0) state.SkipWithError("the SAX2 peer did not read every file whole");
    state.counters["data_MB"] = set.MB;
    state.counters["files"] = double(set.Files.size());
    state.counters["vertices"] = double(our_points);
    state.counters["rss_growth_MB"] = double(growth) / 1024;
}
BENCHMARK(BM_FGD_Read_vs_OGR_GML)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
