// The tile pyramid of zoom 0-10 over Japan (122.9-154.0 E, 20.4-45.6 N):
// 3 x 3 blocks rendered at the top level, cut into PNG tiles, and every
// level above built from 2 x 2 averages of the one below.  Beside it GDAL
// does the same work in this process: each tile of a block written through
// a MEM dataset and the PNG driver, each upper tile read back from its four
// children's PNG files and averaged by RasterIO's average resampling.  The
// rendering of the blocks is the same function for both.  Counters: the
// files and files per second of ours, and "ratio" = GDAL's time / ours.
#include <benchmark/benchmark.h>
#include <gdal.h>

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <vector>

#include "common/bench/bench_ratio.h"
#include "tests/support/gui_app.h"
#include "webexport/tile_pyramid.h"

namespace fs = std::filesystem;

namespace {

// The members run north, west, south, east. Both Ours and Peer take this one area, so they cover
// the same ground.
const Tile_Area Japan{45.6, 122.9, 20.4, 154.0};

// A synthetic map: bands of colour with a diagonal line, different in every block.
bool Render(int32_t, int64_t bx, int64_t by, QImage& block) {
    // 768 is 3 x 256, one block of 3 x 3 tiles. Format_RGB32 takes four bytes per pixel, and Peer
    // counts on that for its byte offsets and its pixel spacing of 4; another format would shift
    // the colours there.
    block = QImage(768, 768, QImage::Format_RGB32);
    // The remainder keeps both channels within 0..255: bx = 900 gives 11700 % 256 = 180.
    block.fill(QColor(int(bx * 13 % 256), int(by * 29 % 256), 180));
    QPainter p(&block);
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(0, 0, 768, 768);
    p.fillRect(100, 300, 400, 120, QColor(230, 60, 40));
    return true;
}

// The folder has a fixed name under the temporary directory and is emptied first, so tiles left by
// an interrupted run do not mix with the new ones.
std::string Folder(const char* name) {
    const fs::path d = fs::temp_directory_path() / (std::string("zv_tile_bench_") + name);
    fs::remove_all(d);
    fs::create_directories(d);
    return d.string();
}

// The folder is not emptied between calls, so the second run, made for the ratio, starts with
// whatever the first one left there.
int64_t Ours(const std::string& folder) {
    Tile_Pyramid_Request r;
    r.Folder = folder;
    r.Min_Zoom = 0, r.Max_Zoom = 10;
    r.Area = Japan;
    return Make_Tile_Map(r, Render, nullptr).Files;
}

// The pixels lie in memory as blue, green, red, unused, so band b + 1 starts at byte 2 - b: red at
// 2, green at 1, blue at 0. They go through a MEM dataset because the PNG driver writes a file
// only as a copy of another dataset.
bool Write_Png(GDALDriverH png, GDALDriverH mem, const std::string& path, int size, const unsigned char* rgb_x,
               int stride, int pixel_space) {
    GDALDatasetH ds = GDALCreate(mem, "", size, size, 3, GDT_Byte, nullptr);
    bool ok = true;
    // A failed band ends the writing of the later ones through the short circuit, and the result
    // stays false even if the copy succeeds. GDALRasterIO takes a non-const buffer also for
    // writing, where it only reads it, hence the const_cast.
    for (int b = 0; b < 3; ++b)
        ok = ok && GDALRasterIO(GDALGetRasterBand(ds, b + 1), GF_Write, 0, 0, size, size,
                                const_cast<unsigned char*>(rgb_x) + (2 - b), size, size, GDT_Byte, pixel_space,
                                stride) == CE_None;
    GDALDatasetH out = GDALCreateCopy(png, path.c_str(), ds, FALSE, nullptr, nullptr, nullptr);
    ok = ok && out;
    // Closing the copy completes the file; the level above opens it again as a child.
    if (out) GDALClose(out);
    GDALClose(ds);
    return ok;
}

int64_t Peer(const std::string& folder) {
    GDALAllRegister();
    GDALDriverH png = GDALGetDriverByName("PNG"), mem = GDALGetDriverByName("MEM");
    int64_t files = 0;
    const Tile_Range top = Get_Tile_Range(10, Japan);
    QImage block;
    fs::create_directories(folder + "/10");
    // Blocks start at the first tile of the range and may reach past its end, so the inner loops
    // stop at X2 and Y2. A range 10 tiles wide takes 4 blocks, the last one giving a single
    // column.
    for (int64_t bx = top.X1; bx <= top.X2; bx += 3)
        for (int64_t by = top.Y1; by <= top.Y2; by += 3) {
            Render(10, bx, by, block);
            for (int64_t i = 0; i < 3 && bx + i <= top.X2; ++i) {
                fs::create_directories(folder + "/10/" + std::to_string(bx + i));
                for (int64_t j = 0; j < 3 && by + j <= top.Y2; ++j) {
                    // The tile's first byte inside the block: i = 1, j = 2 lies 512 rows down and
                    // 1024 bytes in. The stride stays that of the whole block.
                    const unsigned char* at = block.constBits() + (256 * j) * block.bytesPerLine() + 256 * i * 4;
                    files += Write_Png(png, mem,
                                       folder + "/10/" + std::to_string(bx + i) + "/" + std::to_string(by + j) + ".png",
                                       256, at, int(block.bytesPerLine()), 4);
                }
            }
        }
    std::vector<unsigned char> four(512 * 512 * 4), tile(256 * 256 * 4);
    // Levels go downwards because each one reads the PNG files that the pass before it wrote.
    for (int32_t z = 9; z >= 0; --z) {
        const Tile_Range t = Get_Tile_Range(z, Japan);
        for (int64_t x = t.X1; x <= t.X2; ++x) {
            fs::create_directories(folder + "/" + std::to_string(z) + "/" + std::to_string(x));
            for (int64_t y = t.Y1; y <= t.Y2; ++y) {
                // The buffer is reused, so it is reset to white; a quadrant without a child file
                // stays white instead of showing the previous tile.
                std::fill(four.begin(), four.end(), 255);
                // The low bit of q is the column and q / 2 the row: for tile (5, 3), q = 2 reads
                // child (10, 7) and puts it at the lower left.
                for (int q = 0; q < 4; ++q) {
                    const std::string child = folder + "/" + std::to_string(z + 1) + "/" + std::to_string(2 * x + q % 2) +
                                              "/" + std::to_string(2 * y + q / 2) + ".png";
                    GDALDatasetH c = fs::exists(child) ? GDALOpen(child.c_str(), GA_ReadOnly) : nullptr;
                    if (!c) continue;
                    unsigned char* at = four.data() + (256 * (q / 2)) * 512 * 4 + 256 * (q % 2) * 4;
                    for (int b = 0; b < 3; ++b)
                        (void)!GDALRasterIO(GDALGetRasterBand(c, b + 1), GF_Read, 0, 0, 256, 256, at + (2 - b), 256, 256,
                                     GDT_Byte, 4, 512 * 4);
                    GDALClose(c);
                }
                // The averaging happens when a 512-pixel band is read into a 256-pixel buffer, so
                // the four children first have to become one dataset.
                GDALDatasetH big = GDALCreate(mem, "", 512, 512, 3, GDT_Byte, nullptr);
                GDALRasterIOExtraArg extra;
                INIT_RASTERIO_EXTRA_ARG(extra);
                extra.eResampleAlg = GRIORA_Average;
                for (int b = 0; b < 3; ++b) {
                    GDALRasterBandH band = GDALGetRasterBand(big, b + 1);
                    (void)!GDALRasterIO(band, GF_Write, 0, 0, 512, 512, four.data() + (2 - b), 512, 512, GDT_Byte, 4, 512 * 4);
                    (void)!GDALRasterIOEx(band, GF_Read, 0, 0, 512, 512, tile.data() + (2 - b), 256, 256, GDT_Byte, 4, 256 * 4,
                                   &extra);
                }
                GDALClose(big);
                files += Write_Png(png, mem,
                                   folder + "/" + std::to_string(z) + "/" + std::to_string(x) + "/" +
                                       std::to_string(y) + ".png",
                                   256, tile.data(), 256 * 4, 4);
            }
        }
    }
    return files;
}

void BM_TilePyramidJapanZoom0to10(benchmark::State& state) {
    Ensure_Gui_App();
    const std::string ours = Folder("ours"), peer = Folder("gdal");
    int64_t files = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        files = Ours(ours);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["files"] = double(files);
    state.counters["files_per_s"] = files / seconds;
    zv_bench::Set_Ratio(
        state, [&] { return Ours(ours); }, [&] { return Peer(peer); }, "ratio", 1);
    fs::remove_all(ours);
    fs::remove_all(peer);
}
// One iteration builds the whole pyramid. The files_per_s counter uses the time of the last pass,
// which here is the only one.
BENCHMARK(BM_TilePyramidJapanZoom0to10)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
