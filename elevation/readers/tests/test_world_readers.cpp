// The world grid readers against GDAL reading the same files (SRTMHGT,
// GTiff, a VRT raw band over ETOPO5, EHdr over the divided SRTM30 tiles),
// their contours against gdal_contour, GeoTIFFs as GDAL writes them (strips
// of rows end to end, either byte order), short, long and foreign files
// refused with their reason (SRTM 1-second tiles among them), and
// whole conversions: frame sides between tiles, the editor's map untouched
// by a failed one, the new map saved and read back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <tuple>

#include "common/binary_io.h"
#include "common/program_settings.h"
#include "contour/mesh_contour.h"
#include "contour/tests/gdal_contour_oracle.h"
#include "elevation/readers/contour_map.h"
#include "elevation/readers/elevation_import.h"
#include "elevation/readers/world_readers.h"
#include "elevation_fixture.h"
#include "mapdata/map_build.h"
#include "mapdata/map_file.h"
#include "mapdata/map_load.h"
#include "mapdata/projection.h"
#include "styles/style_presets.h"
#include "tests/support/gdal_batch.h"

using namespace elevation_test;
using namespace contour_test;

namespace {

// Questions to GDAL about rasters asked of one process (tests/support/raster_batch.py):
// "translate", "info", "window" and their arguments.
std::vector<Gdal_Answer> Raster_Batch(const std::vector<std::vector<std::string>>& requests) {
    return Gdal_Batch("tests/support/raster_batch.py", requests);
}

// A window (column, row, width, height) of a raster.
struct Window {
    std::string Path;
    int X, Y, W, H;
};
std::vector<std::string> Window_Request(const Window& w) {
    return {"window", w.Path, std::to_string(w.X), std::to_string(w.Y), std::to_string(w.W), std::to_string(w.H)};
}
// GDAL's values of a window as an answer to its request gives them.
std::vector<double> Window_Values(const Gdal_Answer& a) {
    EXPECT_TRUE(a.Done) << a.Text;
    std::vector<double> v;
    std::istringstream in(a.Text);
    for (double z; in >> z;) v.push_back(z);
    return v;
}
// GDAL's values of windows, by one process.
std::vector<std::vector<double>> Gdal_Windows(const std::vector<Window>& windows) {
    std::vector<std::vector<std::string>> requests;
    for (const Window& w : windows) requests.push_back(Window_Request(w));
    std::vector<std::vector<double>> values;
    for (const Gdal_Answer& a : Raster_Batch(requests)) values.push_back(Window_Values(a));
    return values;
}

// Compares windows of GDAL's reading with our nodes (node = pixel + offset).
void Expect_Windows(const std::string& path, const clsMeshContour& g, int size, int node_dx = 0, int node_dy = 0) {
    std::vector<Window> windows;
    for (auto [x, y] : std::vector<std::pair<int, int>>{
             {0, 0}, {size - 5, 0}, {size / 2, size / 3}, {0, size - 5}, {size - 5, size - 5}})
        windows.push_back({path, x, y, 5, 5});
    const auto values = Gdal_Windows(windows);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const auto [x, y, v] = std::tuple(windows[i].X, windows[i].Y, values[i]);
        ASSERT_EQ(v.size(), 25u);
        for (int k = 0; k < 25; ++k)
            ASSERT_EQ(g.GetMeshValue(x + k % 5 + node_dx, y + k / 5 + node_dy), v[size_t(k)])
                << path << " at " << x + k % 5 << "," << y + k / 5;
    }
}

const Height Tile_Hill = Hill(139.5, 35.5, 0.2);

}  // namespace

TEST(WorldReaders, SRTM3EqualsGdalAndItsContoursEqualGdalContour) {
    Temp_Folder dir;
    const std::string hgt = dir / "N35E139.hgt";
    ASSERT_TRUE(Write_File(hgt, SRTM3_Bytes(35, 139, Tile_Hill)));
    clsMeshContour g;
    std::string message;
    ASSERT_TRUE(Read_SRTM3_Tile(hgt, 35, 139, g, message)) << message;
    EXPECT_DOUBLE_EQ(g.X_plus(), 139);
    EXPECT_DOUBLE_EQ(g.Y_Plus(), 36);
    Expect_Windows(hgt, g, 1201);

    // The tile's contours: GDAL reads the file, gdal_contour traces it.
    int rc = 0;
    const std::string log = contour_test::Run("gdal_translate -q -ot Float64 '" + hgt + "' '" + dir / "grid.tif" + "'", &rc);
    ASSERT_EQ(rc, 0) << log;
    const std::vector<double> levels = Pick_Levels(g, 4, 11);
    std::vector<std::vector<Polyline>> theirs;
    std::string error;
    ASSERT_TRUE(Gdal_Lines(g, levels, dir, theirs, error)) << error;
    Contour_Lines lines;
    g.GetContourLines(levels, lines);
    const auto ours = Our_Lines(g, lines, levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        std::string report;
        EXPECT_EQ(Unmatched(ours[i], theirs[i], 1e-4, &report), 0u) << "level " << levels[i] << "\n" << report;
        EXPECT_FALSE(ours[i].empty());
    }
}

TEST(WorldReaders, SRTM3NegativeSamplesAreSeaLevelAndShortFilesAreRefused) {
    Temp_Folder dir;
    std::string bytes = SRTM3_Bytes(35, 139, Tile_Hill);
    Put_BE(bytes, 0, -32768);
    Put_BE(bytes, 2, -5);
    Put_BE(bytes, 4, -300);
    ASSERT_TRUE(Write_File(dir / "a.hgt", bytes));
    clsMeshContour g;
    std::string message;
    ASSERT_TRUE(Read_SRTM3_Tile(dir / "a.hgt", 35, 139, g, message));
    EXPECT_EQ(g.GetMeshValue(0, 0), 0);
    EXPECT_EQ(g.GetMeshValue(1, 0), 0);
    EXPECT_EQ(g.GetMeshValue(2, 0), 0);
    ASSERT_TRUE(Write_File(dir / "b.hgt", bytes.substr(0, bytes.size() - 1)));
    EXPECT_FALSE(Read_SRTM3_Tile(dir / "b.hgt", 35, 139, g, message));
    EXPECT_NE(message.find("足りません"), std::string::npos) << message;
    EXPECT_NE(message.find("b.hgt"), std::string::npos) << message;
}

TEST(WorldReaders, ASTERTiffEqualsGdalVoidsAreMissingForeignTiffsRefused) {
    Temp_Folder dir;
    const std::string tif = dir / "ASTGTM2_N35E139_dem.tif";
    const std::string bytes = ASTER_Bytes(35, 139, Tile_Hill, -9999, 3);
    ASSERT_TRUE(Write_File(tif, bytes));
    int rc = 0;
    const std::string info = contour_test::Run("gdalinfo '" + tif + "'", &rc);
    ASSERT_EQ(rc, 0) << info;
    EXPECT_NE(info.find("Size is 3601, 3601"), std::string::npos) << info;
    clsMeshContour g;
    std::string message;
    ASSERT_TRUE(Read_ASTER_Tile(tif, 35, 139, g, message)) << message;
    EXPECT_TRUE(g.GetLack(0, 0));
    EXPECT_TRUE(g.GetLack(2, 0));
    EXPECT_FALSE(g.GetLack(3, 0));
    const std::vector<Window> windows = {
        {tif, 3596, 0, 5, 5}, {tif, 1800, 1200, 5, 5}, {tif, 0, 3596, 5, 5}, {tif, 3596, 3596, 5, 5}};
    const auto values = Gdal_Windows(windows);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const auto [x, y, v] = std::tuple(windows[i].X, windows[i].Y, values[i]);
        ASSERT_EQ(v.size(), 25u);
        for (int k = 0; k < 25; ++k) ASSERT_EQ(g.GetMeshValue(x + k % 5, y + k / 5), v[size_t(k)]);
    }
    // The "ASTGTM2_" file is taken before the "ASTGTM_" one, and the name
    // of version 3, as distributed now, before both.
    ASSERT_TRUE(Write_File(dir / "ASTGTM_N35E139_dem.tif", "x"));
    std::string prefix;
    EXPECT_EQ(World_Tile_Path(ASTER_Tiles, dir.path, 35, 139, &prefix), tif);
    EXPECT_EQ(prefix, "ASTGTM2_");
    ASSERT_TRUE(Write_File(dir / "ASTGTMV003_N35E139_dem.tif", "x"));
    prefix.clear();
    EXPECT_EQ(World_Tile_Path(ASTER_Tiles, dir.path, 35, 139, &prefix), dir / "ASTGTMV003_N35E139_dem.tif");
    EXPECT_EQ(prefix, "ASTGTMV003_");

    std::string compressed = bytes;
    const size_t ifd = 8 + 2u * 3601 * 3601;
    compressed[ifd + 2 + 12 * 3 + 8] = 5;  // Compression: LZW
    ASSERT_TRUE(Write_File(dir / "c.tif", compressed));
    EXPECT_FALSE(Read_ASTER_Tile(dir / "c.tif", 35, 139, g, message));
    EXPECT_NE(message.find("GeoTIFF"), std::string::npos) << message;
    ASSERT_TRUE(Write_File(dir / "d.tif", bytes.substr(0, 1000)));
    EXPECT_FALSE(Read_ASTER_Tile(dir / "d.tif", 35, 139, g, message));
    EXPECT_NE(message.find("ファイルが途中で切れています。"), std::string::npos) << message;
    // A whole directory without the places of the pixels (its StripOffsets
    // entry turned into a tag no TIFF reader knows) is no cut file.
    std::string no_offsets = bytes;
    const size_t entry = ifd + 2 + 12 * 5;
    ASSERT_EQ(uint8_t(no_offsets[entry]) | uint8_t(no_offsets[entry + 1]) << 8, 273);
    no_offsets[entry] = char(0xE8), no_offsets[entry + 1] = char(0xFD);  // 65000
    ASSERT_TRUE(Write_File(dir / "e.tif", no_offsets));
    EXPECT_FALSE(Read_ASTER_Tile(dir / "e.tif", 35, 139, g, message));
    EXPECT_NE(message.find("画素の記録場所がありません。"), std::string::npos) << message;
    EXPECT_EQ(message.find("途中で切れています"), std::string::npos) << message;
    EXPECT_NE(message.find("e.tif"), std::string::npos) << message;
}

TEST(WorldReaders, SRTM3TilesOfAnyOtherSizeAreRefusedAndOneSecondTilesSaySo) {
    Temp_Folder dir;
    // A 1-second tile: GDAL takes it for one, we refuse it rather than
    // reading its first 1201 rows.
    const std::string one = dir / "N35E139.hgt";
    std::string bytes(size_t(SRTM1_File_Size), '\0');
    for (size_t i = 0; i < bytes.size(); i += 2) Put_BE(bytes, i, int16_t(i / 2 % 3000));
    ASSERT_TRUE(Write_File(one, bytes));
    int rc = 0;
    const std::string info = contour_test::Run("gdalinfo '" + one + "'", &rc);
    ASSERT_EQ(rc, 0) << info;
    EXPECT_NE(info.find("Size is 3601, 3601"), std::string::npos) << info;
    clsMeshContour g;
    std::string message;
    EXPECT_FALSE(Read_SRTM3_Tile(one, 35, 139, g, message));
    EXPECT_NE(message.find("1秒のタイルは読み込めません"), std::string::npos) << message;
    EXPECT_NE(message.find("N35E139.hgt"), std::string::npos) << message;
    // One sample more than a tile: another product, refused.
    ASSERT_TRUE(Write_File(dir / "b.hgt", SRTM3_Bytes(35, 139, Tile_Hill) + std::string(2, '\0')));
    EXPECT_FALSE(Read_SRTM3_Tile(dir / "b.hgt", 35, 139, g, message));
    EXPECT_NE(message.find("2884802 バイトではありません"), std::string::npos) << message;
    // The same for the other fixed-size files.
    ASSERT_TRUE(Write_File(dir / "N35E139.srtm30zvl", SRTM30_Tile_Bytes(35, 139, Tile_Hill) + "x"));
    EXPECT_FALSE(Read_SRTM30_Tile(dir.path, 35, 139, g, message));
    EXPECT_NE(message.find("28800 バイトではありません"), std::string::npos) << message;
}

// Strips of any height, tiles, both byte orders and the compressions
// libtiff decodes read as GDAL reads them; what is not a 3601 x 3601 band
// of 16-bit integers, a compression libtiff does not decode and a cut file
// are refused with their reason.
TEST(WorldReaders, ASTERTiffsWrittenByGdalAreReadAndOthersRefusedWithTheirReason) {
    Temp_Folder dir;
    const std::string source = dir / "source.tif";
    ASSERT_TRUE(Write_File(source, ASTER_Bytes(35, 139, Tile_Hill, -9999, 3)));
    // Every file GDAL makes here, what gdalinfo tells of each good one and
    // GDAL's windows of it, asked of one process first; then our reading.
    std::vector<std::vector<std::string>> requests;
    auto translate = [&](const std::string& options, const std::string& name) {
        const std::string out = dir / name;
        requests.push_back({"translate", source, out, "-of GTiff " + options});
        return out;
    };
    struct Good {
        const char* options;
        const char* strips;  // as gdalinfo tells the block size
    } good[] = {
        {"", "Block=3601x1"},  // GDAL's own striping: one row a strip
        {"-co BLOCKYSIZE=1", "Block=3601x1"},
        {"-co BLOCKYSIZE=7", "Block=3601x7"},  // the last strip shorter
        {"-co BLOCKYSIZE=7 -co ENDIANNESS=BIG", "Block=3601x7"},
        {"-co COMPRESS=DEFLATE", "COMPRESSION=DEFLATE"},
        {"-co COMPRESS=DEFLATE -co PREDICTOR=2", "PREDICTOR=2"},
        {"-co COMPRESS=LZW -co BLOCKYSIZE=100", "COMPRESSION=LZW"},
        {"-co COMPRESS=PACKBITS", "COMPRESSION=PACKBITS"},
        {"-co COMPRESS=ZSTD", "COMPRESSION=ZSTD"},
        {"-co TILED=YES", "Block=256x256"},  // the right and bottom tiles partly outside the image
        {"-co TILED=YES -co BLOCKXSIZE=512 -co BLOCKYSIZE=128 -co COMPRESS=DEFLATE -co ENDIANNESS=BIG",
         "Block=512x128"},
    };
    const std::vector<std::pair<int, int>> corners = {{3, 0}, {3596, 0}, {1800, 1200}, {0, 3596}, {3596, 3596}};
    struct Asked {
        std::string Tif;
        std::size_t Made, Info, Windows;  // the answers' places
    };
    std::vector<Asked> asked;
    int k = 0;
    for (const Good& c : good) {
        Asked a;
        a.Made = requests.size();
        a.Tif = translate(c.options, "good" + std::to_string(k++) + ".tif");
        a.Info = requests.size();
        requests.push_back({"info", a.Tif});
        a.Windows = requests.size();
        for (auto [x, y] : corners) requests.push_back(Window_Request({a.Tif, x, y, 5, 5}));
        asked.push_back(a);
    }
    struct Bad {
        const char* options;
        const char* says;
    } bad[] = {
        {"-ot Float32", "値が浮動小数点数です"},
        {"-ot Int32", "値が 32 ビットです"},
        {"-outsize 1201 1201", "画像の大きさが 1201 × 1201 です"},
    };
    std::vector<std::string> bad_tifs;
    for (const Bad& c : bad) bad_tifs.push_back(translate(c.options, "bad" + std::to_string(k++) + ".tif"));
    const std::string jxl_source = translate("", "jxl.tif");
    const std::string two = translate("-co BLOCKYSIZE=1801", "two.tif");
    const std::string tiled = translate("-co TILED=YES -co COMPRESS=DEFLATE", "tiled.tif");
    const std::vector<Gdal_Answer> answers = Raster_Batch(requests);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (requests[i][0] == "translate") {
            EXPECT_TRUE(answers[i].Done) << requests[i][3] << "\n" << answers[i].Text;
        }
    }

    for (std::size_t n = 0; n < asked.size(); ++n) {
        const Good& c = good[n];
        const Asked& a = asked[n];
        const Gdal_Answer& info = answers[a.Info];
        ASSERT_TRUE(info.Done) << info.Text;
        EXPECT_NE(info.Text.find(c.strips), std::string::npos) << c.options << "\n" << info.Text;
        clsMeshContour g;
        std::string message;
        ASSERT_TRUE(Read_ASTER_Tile(a.Tif, 35, 139, g, message)) << c.options << ": " << message;
        EXPECT_TRUE(g.GetLack(2, 0)) << c.options;
        EXPECT_FALSE(g.GetLack(3, 0)) << c.options;
        for (std::size_t w = 0; w < corners.size(); ++w) {
            const auto [x, y] = corners[w];
            const std::vector<double> v = Window_Values(answers[a.Windows + w]);
            ASSERT_EQ(v.size(), 25u);
            for (int i = 0; i < 25; ++i)
                ASSERT_EQ(g.GetMeshValue(x + i % 5, y + i / 5), v[size_t(i)])
                    << c.options << " at " << x + i % 5 << "," << y + i / 5;
        }
    }
    for (std::size_t n = 0; n < std::size(bad); ++n) {
        const Bad& c = bad[n];
        const std::string& tif = bad_tifs[n];
        clsMeshContour g;
        std::string message;
        EXPECT_FALSE(Read_ASTER_Tile(tif, 35, 139, g, message)) << c.options;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.options << ": " << message;
        EXPECT_NE(message.find("GeoTIFF"), std::string::npos) << c.options << ": " << message;
    }

    // A compression libtiff does not decode (JPEG XL named in a file of
    // GDAL's): refused by its name.
    {
        std::string b = Read_File(jxl_source);
        auto u16 = [&](size_t at) { return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8; };
        const size_t ifd = u16(4) | u16(6) << 16;
        bool named = false;
        for (size_t i = 0; i < u16(ifd); ++i) {
            const size_t e = ifd + 2 + 12 * i;
            if (u16(e) != 259) continue;
            b[e + 8] = char(50002 & 0xFF);
            b[e + 9] = char(50002 >> 8);
            named = true;
        }
        ASSERT_TRUE(named);
        ASSERT_TRUE(Write_File(dir / "jxl.tif", b));
        clsMeshContour g;
        std::string message;
        EXPECT_FALSE(Read_ASTER_Tile(dir / "jxl.tif", 35, 139, g, message));
        EXPECT_NE(message.find("読み込めない方式で圧縮されています（JPEG XL）"), std::string::npos) << message;
    }

    // Two strips, the second written before the first: the same image to
    // GDAL, and to us.
    std::string b = Read_File(two);
    auto u16 = [&](size_t at) { return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    const size_t ifd = u32(4);
    size_t offsets = 0;
    for (size_t i = 0; i < u16(ifd); ++i) {
        const size_t e = ifd + 2 + 12 * i;
        if (u16(e) == 273 && u32(e + 4) == 2) offsets = u32(e + 8);
    }
    ASSERT_NE(offsets, 0u);
    const size_t first = u32(offsets), rows_bytes = size_t(1801) * 7202;
    ASSERT_EQ(u32(offsets + 4), first + rows_bytes);
    const std::string strip0 = b.substr(first, rows_bytes), strip1 = b.substr(first + rows_bytes, size_t(1800) * 7202);
    b.replace(first, strip1.size(), strip1);
    b.replace(first + strip1.size(), strip0.size(), strip0);
    Put_LE32(b, offsets, uint32_t(first + strip1.size()));
    Put_LE32(b, offsets + 4, uint32_t(first));
    const std::string swapped = dir / "swapped.tif";
    ASSERT_TRUE(Write_File(swapped, b));
    const auto windows = Gdal_Windows({{swapped, 1800, 1798, 5, 5}, {two, 1800, 1798, 5, 5}});
    EXPECT_EQ(windows[0], windows[1]);
    clsMeshContour g;
    std::string message;
    ASSERT_TRUE(Read_ASTER_Tile(swapped, 35, 139, g, message)) << message;
    const std::vector<double>& across = windows[1];
    for (int i = 0; i < 25; ++i) ASSERT_EQ(g.GetMeshValue(1800 + i % 5, 1798 + i / 5), across[size_t(i)]) << i;
    EXPECT_TRUE(Read_ASTER_Tile(two, 35, 139, g, message)) << message;

    // GDAL's file cut short inside its samples.
    b = Read_File(two);
    ASSERT_TRUE(Write_File(dir / "cut.tif", b.substr(0, b.size() - 1000)));
    EXPECT_FALSE(Read_ASTER_Tile(dir / "cut.tif", 35, 139, g, message));
    EXPECT_NE(message.find("途中で切れています"), std::string::npos) << message;
    // GDAL's tiled DEFLATE file: cut short, and with a tile's compressed
    // bytes spoilt in its middle (the file whole), each refused with its reason.
    b = Read_File(tiled);
    ASSERT_TRUE(Write_File(dir / "tiled_cut.tif", b.substr(0, b.size() - 1000)));
    EXPECT_FALSE(Read_ASTER_Tile(dir / "tiled_cut.tif", 35, 139, g, message));
    EXPECT_NE(message.find("途中で切れています"), std::string::npos) << message;
    std::string spoilt = b;
    for (size_t i = spoilt.size() / 2; i < spoilt.size() / 2 + 64; ++i) spoilt[i] = char(0xFF);
    ASSERT_TRUE(Write_File(dir / "tiled_spoilt.tif", spoilt));
    EXPECT_FALSE(Read_ASTER_Tile(dir / "tiled_spoilt.tif", 35, 139, g, message));
    EXPECT_NE(message.find("の標高の値を読み込めません"), std::string::npos) << message;
    EXPECT_NE(message.find("タイル "), std::string::npos) << message;
}

TEST(WorldReaders, ETOPO5WindowsAcrossGreenwichEqualGdalsRawBand) {
    Temp_Folder dir;
    const std::string dos = dir / "ETOPO5.DOS";
    ASSERT_TRUE(Write_File(dos, ETOPO5_Bytes(Hill(0, 35.5, 4))));
    std::ofstream(dir / "etopo5.vrt")
        << "<VRTDataset rasterXSize=\"4320\" rasterYSize=\"2160\">\n"
           "<GeoTransform>-0.0416666667, 0.0833333333, 0, 90.0416666667, 0, -0.0833333333</GeoTransform>\n"
           "<VRTRasterBand dataType=\"Int16\" band=\"1\" subClass=\"VRTRawRasterBand\">\n"
           "<SourceFilename relativetoVRT=\"1\">ETOPO5.DOS</SourceFilename><ImageOffset>0</ImageOffset>"
           "<PixelOffset>2</PixelOffset><LineOffset>8640</LineOffset><ByteOrder>LSB</ByteOrder>\n"
           "</VRTRasterBand></VRTDataset>\n";
    clsMeshContour g;
    std::string message;
    ASSERT_TRUE(Read_ETOPO5_Range(dos, World_Range{35, -10, 36, 10, true}, g, message)) << message;
    ASSERT_EQ(g.XMesh_Num(), 240);
    ASSERT_EQ(g.YMesh_Num(), 12);
    EXPECT_NEAR(g.Xmesh_Size() / (g.XMesh_Num() - 1), 1.0 / 12, 1e-12) << "nodes on the samples";
    // Rows 649 .. 660 (36 N .. 35 1/12 N) of columns 4200 .. 4319, then 0 .. 119.
    const auto windows =
        Gdal_Windows({{dir / "etopo5.vrt", 4200, 649, 120, 12}, {dir / "etopo5.vrt", 0, 649, 120, 12}});
    const std::vector<double>& west = windows[0];
    const std::vector<double>& east = windows[1];
    ASSERT_EQ(west.size(), 1440u);
    ASSERT_EQ(east.size(), 1440u);
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 120; ++c) {
            const int j = 660 - (649 + r);  // node rows run north from the south edge
            ASSERT_EQ(g.GetMeshValue(c, j), west[size_t(r * 120 + c)]) << c << "," << r;
            ASSERT_EQ(g.GetMeshValue(120 + c, j), east[size_t(r * 120 + c)]) << c << "," << r;
        }
    // The south pole's row stays inside the file.
    EXPECT_TRUE(Read_ETOPO5_Range(dos, World_Range{-90, 0, -89, 1, true}, g, message));
    ASSERT_TRUE(Write_File(dir / "short.DOS", "abc"));
    EXPECT_FALSE(Read_ETOPO5_Range(dir / "short.DOS", World_Range{35, 0, 36, 1, true}, g, message));
}

TEST(WorldReaders, SRTM30TileTakesItsNeighboursEdgesAndEqualsGdalsEHdr) {
    Temp_Folder dir;
    for (auto [lat, lon] : std::vector<std::pair<int, int>>{{35, 139}, {35, 140}, {34, 139}})
        ASSERT_TRUE(Write_File(dir / (Get_IdoKedo_Strings_NSWE(lat, lon) + ".srtm30zvl"),
                               SRTM30_Tile_Bytes(lat, lon, Hill(140, 35, 0.6))));
    std::ofstream(dir / "N35E139.hdr") << "NROWS 120\nNCOLS 120\nNBANDS 1\nNBITS 16\nPIXELTYPE SIGNEDINT\n"
                                          "BYTEORDER M\nLAYOUT BIL\nULXMAP 139\nULYMAP 36\n"
                                          "XDIM 0.00833333333333\nYDIM 0.00833333333333\n";
    clsMeshContour g;
    std::string message;
    ASSERT_TRUE(Read_SRTM30_Tile(dir.path, 35, 139, g, message)) << message;
    Expect_Windows(dir / "N35E139.srtm30zvl", g, 120);
    clsMeshContour east, south;
    ASSERT_TRUE(Read_SRTM30_Tile(dir.path, 35, 140, east, message));
    ASSERT_TRUE(Read_SRTM30_Tile(dir.path, 34, 139, south, message));
    for (int y = 0; y < 120; ++y) ASSERT_EQ(g.GetMeshValue(120, y), east.GetMeshValue(0, y));
    for (int x = 0; x < 120; ++x) ASSERT_EQ(g.GetMeshValue(x, 120), south.GetMeshValue(x, 0));
    // Without a file to the east or south the tile's own edge stands in.
    for (int y = 0; y < 120; ++y) ASSERT_EQ(east.GetMeshValue(120, y), east.GetMeshValue(119, y));
    for (int x = 0; x < 121; ++x) ASSERT_EQ(east.GetMeshValue(x, 120), east.GetMeshValue(x, 119));
    EXPECT_FALSE(east.GetLack(120, 5));

    ASSERT_TRUE(Write_File(dir / "N34E139.srtm30zvl", std::string(240, '\0')));
    EXPECT_FALSE(Read_SRTM30_Tile(dir.path, 35, 139, g, message)) << "a short neighbour";
    EXPECT_NE(message.find("N34E139.srtm30zvl"), std::string::npos) << message;
}

namespace {

std::string Map_Bytes(const Map_Data& m) {
    Binary_Writer w;
    Write_MapFile_Body(m, w);
    return w.Bytes();
}

// An editor map to import into: one point object on latitude/longitude.
Map_Data Earlier_Map() {
    Map_Data m;
    Clear_MapData(m);
    m.Current_Map_Info.Coordinate.System = System_LatLong;
    m.Current_Map_Info.Coordinate.Datum = Datum_JGD2000;
    m.Current_Map_Info.Coordinate.Center = Point_Data{139.5f, 35.5f};
    const int32_t g = Add_ObjectKind(m, "地点", Shape_Point, 0);
    Add_PointObject(m, g, "東京", "", 0, 0);
    return m;
}

}  // namespace

TEST(ElevationImport, TilesBuildOneMapWithoutFramesBetweenThem) {
    Temp_Folder dir;
    for (auto [lat, lon] : std::vector<std::pair<int, int>>{{35, 139}, {35, 140}})
        ASSERT_TRUE(Write_File(dir / (Get_IdoKedo_Strings_NSWE(lat, lon) + ".srtm30zvl"),
                               SRTM30_Tile_Bytes(lat, lon, Hill(140, 35.5, 0.4))));
    Map_Data m;
    Clear_MapData(m);
    Elevation_Request r;
    r.Source = Elevation_SRTM30;
    r.Folder = dir.path;
    r.Levels = {100, 200, 1000};
    r.Range = World_Range{36, 139, 35, 141, true};  // north before south: ordered
    clsMeshContour g;
    const Elevation_Outcome out =
        Convert_Elevation(m, r, Program_Option_Info{}, Program_Style_Presets, g, nullptr, nullptr);
    ASSERT_TRUE(out.Made) << out.Message;
    const Map_Info& info = m.Current_Map_Info;
    EXPECT_EQ(info.Comment, "SRTM30/30Plusより作成");
    EXPECT_EQ(info.Coordinate.Projection, Map_Projection::Sanson);
    EXPECT_FLOAT_EQ(info.Coordinate.Center.X, 140);
    EXPECT_EQ(info.Scale_Unit, "km");
    // The 1000 m kind had no line and is gone; so is the band above it.
    std::vector<std::string> kinds;
    for (int32_t i = 0; i < info.LineKind_Num; ++i) kinds.push_back(m.LineKind_Data[size_t(i)].Name);
    EXPECT_EQ(kinds, (std::vector<std::string>{"100m等高線", "200m等高線", "等高線領域枠線"}));
    int32_t bands = 0, closed = 0;
    for (int32_t i = 0; i < info.Object_Num; ++i) {
        const Map_Object& o = m.Object_Data[size_t(i)];
        if (m.ObjectKind_Data[size_t(o.Kind)].Name != "等高線（面）") continue;
        ++bands;
        closed += o.Shape == Shape_Polygon;
        EXPECT_NE(o.Names[0].Name1, "1000m～（面）");
    }
    EXPECT_EQ(bands, 3);
    EXPECT_EQ(closed, 3) << "every band closes over the two tiles";
    // No border piece runs along the meridian the two tiles share.
    for (int32_t i = 0; i < info.Line_Num; ++i) {
        const Map_Line& l = m.Line_Data[size_t(i)];
        if (l.Kind[0].Kind != 2) continue;
        float lon0, lat0, lon1, lat1;
        Zahyo_to_IdoKedo(lon0, lat0, l.Points[0].X, l.Points[0].Y, info);
        Zahyo_to_IdoKedo(lon1, lat1, l.Points[1].X, l.Points[1].Y, info);
        EXPECT_FALSE(std::abs(lon0 - 140) < 1e-4 && std::abs(lon1 - 140) < 1e-4) << "a frame between the tiles";
    }

    // Saved and read back: the same map.
    Map_Message_List messages;
    ASSERT_TRUE(Save_MapFile(dir / "contour.mpf", m, messages));
    Map_Data back;
    MapFile_Folders folders;
    std::string path = dir / "contour.mpf";
    const Style_Presets presets = Build_Style_Presets(std::string());
    ASSERT_TRUE(Read_MapFile(path, 0, back, folders, messages, presets));
    EXPECT_EQ(Map_Bytes(back), Map_Bytes(m));
}

namespace {

// A request of the one level 100 over a range of a world source.
Elevation_Request Range_Request(int32_t source, const std::string& folder, const World_Range& range) {
    Elevation_Request r;
    r.Source = source;
    r.Folder = folder;
    r.Levels = {100};
    r.Range = range;
    return r;
}

}  // namespace

TEST(ElevationImport, FailedOrEmptyReadsLeaveTheEditorsMapAsItWas) {
    Temp_Folder dir;
    ASSERT_TRUE(Write_File(dir / "N35E139.srtm30zvl", SRTM30_Tile_Bytes(35, 139, Hill(139.5, 35.5, 0.3))));
    ASSERT_TRUE(Write_File(dir / "N35E140.srtm30zvl", std::string(1000, '\0')));  // cut short
    Map_Data m = Earlier_Map();
    const std::string before = Map_Bytes(m);
    clsMeshContour g;
    Elevation_Request r = Range_Request(Elevation_SRTM30, dir.path, World_Range{35, 139, 36, 141, true});
    struct Case {
        const char* what;
        Elevation_Request request;
        const char* says;
    } cases[] = {
        {"a short tile", r, "足りません"},
        {"no levels", [&] { Elevation_Request q = r; q.Levels.clear(); return q; }(), "等高線を指定してください"},
        {"no range", [&] { Elevation_Request q = r; q.Range.SRTM_SetF = false; return q; }(), "取得範囲を指定してください"},
        {"no tile in the range", [&] { Elevation_Request q = r; q.Range = World_Range{0, 0, 1, 1, true}; return q; }(),
         "等高線は取得できませんでした。"},
        {"no ETOPO5.DOS", [&] { Elevation_Request q = r; q.Source = Elevation_ETOPO5; return q; }(), "が見つかりません。"},
        {"no mesh", [&] { Elevation_Request q = r; q.Source = Elevation_Mesh50; return q; }(), "取得範囲を指定してください"},
    };
    for (const Case& c : cases) {
        const Elevation_Outcome out =
            Convert_Elevation(m, c.request, Program_Option_Info{}, Program_Style_Presets, g, nullptr, nullptr);
        EXPECT_FALSE(out.Made) << c.what;
        EXPECT_NE(out.Message.find(c.says), std::string::npos) << c.what << ": " << out.Message;
        EXPECT_EQ(Map_Bytes(m), before) << c.what;
    }
    // A good read is merged after the earlier map.
    std::remove((dir / "N35E140.srtm30zvl").c_str());
    r.Range = World_Range{35, 139, 36, 140, true};
    const Elevation_Outcome out =
        Convert_Elevation(m, r, Program_Option_Info{}, Program_Style_Presets, g, nullptr, nullptr);
    ASSERT_TRUE(out.Made) << out.Message;
    EXPECT_EQ(m.ObjectKind_Data[0].Name, "地点");
    EXPECT_EQ(m.Object_Data[0].Names[0].Name1, "東京");
    EXPECT_GT(m.Current_Map_Info.Line_Num, 0);
}

namespace {

// Border pieces of the map that lie on the meridian.
int Frames_on_Meridian(const Map_Data& m, float lon) {
    int n = 0;
    const Map_Info& info = m.Current_Map_Info;
    for (int32_t i = 0; i < info.Line_Num; ++i) {
        const Map_Line& l = m.Line_Data[size_t(i)];
        if (m.LineKind_Data[size_t(l.Kind[0].Kind)].Name != "等高線領域枠線") continue;
        float lon0, lat0, lon1, lat1;
        Zahyo_to_IdoKedo(lon0, lat0, l.Points[0].X, l.Points[0].Y, info);
        Zahyo_to_IdoKedo(lon1, lat1, l.Points[1].X, l.Points[1].Y, info);
        n += std::abs(lon0 - lon) < 1e-3 && std::abs(lon1 - lon) < 1e-3;
    }
    return n;
}

}  // namespace

TEST(ElevationImport, FrameSidesAtTheRangeEdgeAndAcrossTheDateLine) {
    Temp_Folder dir;
    for (auto [lat, lon] : std::vector<std::pair<int, int>>{{35, 139}, {35, 140}, {10, 179}, {10, -180}})
        ASSERT_TRUE(Write_File(dir / (Get_IdoKedo_Strings_NSWE(lat, lon) + ".srtm30zvl"),
                               SRTM30_Tile_Bytes(lat, lon, [](double, double) { return 150.0; })));
    clsMeshContour g;
    auto convert = [&](World_Range range, Map_Data& m) {
        Clear_MapData(m);
        Elevation_Request r;
        r.Source = Elevation_SRTM30;
        r.Folder = dir.path;
        r.Levels = {100};
        r.Range = range;
        const Elevation_Outcome out =
            Convert_Elevation(m, r, Program_Option_Info{}, Program_Style_Presets, g, nullptr, nullptr);
        EXPECT_TRUE(out.Made) << out.Message;
    };
    // One tile whose neighbour outside the range has a file: all four sides.
    Map_Data one;
    convert(World_Range{35, 139, 36, 140, true}, one);
    EXPECT_GT(Frames_on_Meridian(one, 140), 0);
    EXPECT_GT(Frames_on_Meridian(one, 139), 0);
    // Across the 180th meridian: the tiles at 179 E and 180 W meet without a frame.
    Map_Data across;
    convert(World_Range{10, 179, 11, -179, true}, across);
    EXPECT_EQ(Frames_on_Meridian(across, 180) + Frames_on_Meridian(across, -180), 0);
    EXPECT_GT(Frames_on_Meridian(across, 179), 0);
    EXPECT_NEAR(std::abs(across.Current_Map_Info.Coordinate.Center.X), 180, 1e-3) << "the centre of a range across the meridian";
}

// Tiles as the current distribution names them (version 3) are read; a
// range with tiles not found names the files looked for.
TEST(ElevationImport, AsterVersionThreeTilesAreReadAndMissingTilesNamed) {
    Temp_Folder dir;
    ASSERT_TRUE(Write_File(dir / "ASTGTMV003_N35E139_dem.tif", ASTER_Bytes(35, 139, Tile_Hill)));
    ASSERT_EQ(contour_test::Run("gdalinfo '" + dir / "ASTGTMV003_N35E139_dem.tif" + "' >/dev/null 2>&1; echo $?"),
              "0\n");
    Map_Data m;
    Clear_MapData(m);
    clsMeshContour g;
    Elevation_Request r = Range_Request(Elevation_ASTER, dir.path, World_Range{35, 139, 36, 141, true});
    const Elevation_Outcome out =
        Convert_Elevation(m, r, Program_Option_Info{}, Program_Style_Presets, g, nullptr, nullptr);
    ASSERT_TRUE(out.Made) << out.Message;
    EXPECT_GT(m.Current_Map_Info.Line_Num, 0);
    EXPECT_EQ(out.Missing, dir / "ASTGTMV003_N35E140_dem.tif、ASTGTM2_N35E140_dem.tif、ASTGTM_N35E140_dem.tif\r\n");
    // Nothing found: the warning and every name looked for.
    r.Range = World_Range{35, 138, 36, 139, true};
    Map_Data e;
    Clear_MapData(e);
    const Elevation_Outcome none =
        Convert_Elevation(e, r, Program_Option_Info{}, Program_Style_Presets, g, nullptr, nullptr);
    EXPECT_FALSE(none.Made);
    EXPECT_EQ(none.Message, "等高線は取得できませんでした。");
    EXPECT_EQ(none.Missing, dir / "ASTGTMV003_N35E138_dem.tif、ASTGTM2_N35E138_dem.tif、ASTGTM_N35E138_dem.tif\r\n");
}

// Each row of the sources reads its own product: in an empty folder it
// names the files (or meshes) of that product it looked for, and nothing
// of the editor's map changes.
TEST(ElevationImport, EverySourceLooksForTheFilesOfItsProduct) {
    Temp_Folder dir;
    const std::string d = dir.path;
    struct Row {
        int32_t source;
        const char* mesh;  // the picked mesh of a mesh source
        std::string missing, message;
    };
    const std::string tile = Get_IdoKedo_Strings_NSWE(35, 139);
    const Row rows[] = {
        {Elevation_Mesh50, "533945", d + "/5339/533945.mem\r\n", "等高線は取得できませんでした。"},
        {Elevation_Mesh250, "5339", d + "/5339.sem\r\n", "等高線は取得できませんでした。"},
        {Elevation_Mesh1k, "5339", d + "/5339.tem\r\n", "等高線は取得できませんでした。"},
        {Elevation_DEM10, "533945", "533945\r\n", "等高線は取得できませんでした。"},
        {Elevation_SRTM30, nullptr, d + "/" + tile + ".srtm30zvl\r\n", "等高線は取得できませんでした。"},
        {Elevation_SRTM3, nullptr, d + "/" + tile + ".hgt\r\n", "等高線は取得できませんでした。"},
        {Elevation_ASTER, nullptr,
         d + "/ASTGTMV003_" + tile + "_dem.tif、ASTGTM2_" + tile + "_dem.tif、ASTGTM_" + tile + "_dem.tif\r\n",
         "等高線は取得できませんでした。"},
        {Elevation_DEM5, "533945", "533945\r\n", "等高線は取得できませんでした。"},
        {Elevation_ETOPO5, nullptr, "", "フォルダ内に" + d + "/ETOPO5.DOSが見つかりません。"},
    };
    ASSERT_EQ(std::size(rows), Elevation_Sources.size());
    Map_Data m = Earlier_Map();
    const std::string before = Map_Bytes(m);
    clsMeshContour g;
    for (const Row& row : rows) {
        Elevation_Request r = Range_Request(row.source, d, World_Range{35, 139, 36, 140, true});
        if (row.mesh) r.Meshes = {Mesh_Sheet{row.mesh, ""}};
        EXPECT_EQ(Elevation_Sources[size_t(row.source)].Range, row.mesh == nullptr) << row.source;
        const Elevation_Outcome out =
            Convert_Elevation(m, r, Program_Option_Info{}, Program_Style_Presets, g, nullptr, nullptr);
        EXPECT_FALSE(out.Made) << row.source;
        EXPECT_EQ(out.Missing, row.missing) << row.source;
        EXPECT_EQ(out.Message, row.message) << row.source;
        EXPECT_EQ(Map_Bytes(m), before) << row.source;
    }
}
