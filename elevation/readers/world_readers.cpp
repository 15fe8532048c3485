/*
 * Loads world elevation files into a mesh grid and hands each filled grid to the contour map.
 * Read_World_Tiles finds a tile's file by name, fills the grid through the source's Read pointer
 * and adds it to the map before the same grid takes the next tile; ETOPO5 instead cuts one grid
 * for the whole range out of a single file. The formats differ in byte order, row direction and
 * the treatment of negative samples, so each reader converts its own. A failed read sets the
 * message and ends the run, while a tile without file is only listed.
 */
#include "elevation/readers/world_readers.h"

#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "common/file_util.h"
#include "common/text_file.h"
#include "elevation/readers/contour_map.h"
#include "elevation/readers/elevation_files.h"
#include "contour/mesh_contour.h"

namespace {

// The file's bytes; false with a message when it is shorter or longer than
// `size` (cut short, or a file of another product).
bool Read_Exact(const std::string& path, int64_t size, File_Bytes& bytes, std::string& message) {
    std::string why;
    if (!Read_File_Bytes(path, bytes, &why, size_t(size))) {
        message = Elevation_Read_Error(path, why);
        return false;
    }
    if (int64_t(bytes.Size) < size) {
        message = Elevation_Read_Error(path, "ファイルの大きさが " + std::to_string(bytes.File_Size) + " バイトで、必要な " +
                                       std::to_string(size) + " バイトに足りません（途中で切れています）。");
        return false;
    }
    // A longer file gets past the check above, so the exact size is compared here; otherwise a
    // file of another product would be read with the wrong row length.
    if (bytes.File_Size != size) {
        message =
            Elevation_Read_Error(path, "ファイルの大きさが " + std::to_string(bytes.File_Size) + " バイトで、" +
                                           std::to_string(size) + " バイトではありません（別の形式のファイルです）。");
        return false;
    }
    return true;
}

// Joining single bytes makes the result independent of the machine's byte order. Callers cast it
// to int16_t to get the sign back: the bytes FF 9C give 65436 here and -100 after the cast.
uint16_t BE16(const unsigned char* p) { return uint16_t(p[0] << 8 | p[1]); }
uint16_t LE16(const unsigned char* p) { return uint16_t(p[1] << 8 | p[0]); }

const unsigned char* U(const File_Bytes& b) { return reinterpret_cast<const unsigned char*>(b.Data.get()); }

constexpr int32_t ASTER_Size = 3601;

// libtiff's first error about the file, kept for the message instead of
// printed, with the part of libtiff that gave it; its warnings (tags it
// does not know) are dropped.
struct Tiff_Error {
    std::string Module;
    std::string Text;
};
int Keep_Tiff_Error(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* kept = static_cast<Tiff_Error*>(user);
    if (kept->Text.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        kept->Module = module ? module : "";
        kept->Text = text;
    }
    // A nonzero return tells libtiff that the message is dealt with, so its global handler does
    // not print it as well.
    return 1;
}
int Drop_Tiff_Warning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct Tiff_Closer {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

// The 3601 x 3601 int16 samples of an ASTER GDEM TIFF, row after row: one
// band of 16-bit integers in strips or tiles, uncompressed or compressed in
// a way libtiff decodes, either byte order.  Any other TIFF is refused with
// what keeps it from being read.
bool ASTER_Samples(const std::string& path, std::vector<int16_t>& samples, std::string& message) {
    auto refuse = [&](const std::string& why) {
        message = Elevation_Read_Error(path, why + "3601 × 3601 の16ビットのGeoTIFFが必要です。");
        return false;
    };
    Read_Only_File file;
    std::string why;
    if (!file.Open(path, &why)) {
        message = Elevation_Read_Error(path, why);
        return false;
    }
    unsigned char head[4];
    if (file.Size() < 8 || !file.Read_At(0, head, 4)) return refuse("TIFFのファイルではありません。");
    // The signatures are classic TIFF and BigTIFF, each in little-endian (II) and big-endian (MM)
    // order. Testing them first tells a foreign file from a TIFF that is cut short, as both would
    // merely fail to open below.
    if (std::memcmp(head, "II*\0", 4) != 0 && std::memcmp(head, "MM\0*", 4) != 0 &&
        std::memcmp(head, "II+\0", 4) != 0 && std::memcmp(head, "MM\0+", 4) != 0)
        return refuse("TIFFのファイルではありません。");
    // Kept for the check of the strips and tiles, because the file is closed before libtiff opens
    // it again by its path.
    const uint64_t file_size = file.Size();
    file.Close();

    // Must be declared before `tif`: the handle keeps its address for later errors, and locals are
    // destroyed in reverse order, so it still exists when TIFFClose runs.
    Tiff_Error kept;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, Keep_Tiff_Error, &kept);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Drop_Tiff_Warning, nullptr);
    const std::unique_ptr<TIFF, Tiff_Closer> tif(TIFFOpenExt(path.c_str(), "r", options));
    // libtiff has copied the handlers into the handle by now, so the options can go while the file
    // stays open.
    TIFFOpenOptionsFree(options);
    // A directory that reads but lacks a tag every TIFF needs is another
    // kind of file, not a cut one: without the places of its pixels it
    // says so; any other directory that does not read lies beyond the end.
    if (!tif) {
        if (kept.Module == "MissingRequired")
            return refuse(kept.Text.find("Offsets") != std::string::npos
                              ? std::string("画素の記録場所がありません。")
                              : "TIFFに必要な項目がありません（" + kept.Text + "）。");
        message = Elevation_Read_Error(path, "ファイルが途中で切れています。");
        return false;
    }
    TIFF* t = tif.get();
    // TIFFGetField leaves its argument alone when a tag is absent, so a missing width or height
    // stays 0 and fails the size check. The Defaulted calls fill in the TIFF default instead, such
    // as 1 bit per sample.
    uint32_t width = 0, height = 0;
    uint16_t bits = 1, format = SAMPLEFORMAT_UINT, per_pixel = 1, compression = COMPRESSION_NONE;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &per_pixel);
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
    if (width != ASTER_Size || height != ASTER_Size)
        return refuse("画像の大きさが " + std::to_string(width) + " × " + std::to_string(height) + " です。");
    if (per_pixel != 1) return refuse("1画素に " + std::to_string(per_pixel) + " 個の値があります。");
    // Unsigned samples are accepted too. Their bits land in int16_t unchanged, so 40000 becomes
    // -25536 and Read_ASTER_Tile takes it for a void.
    if (bits != 16 || (format != SAMPLEFORMAT_UINT && format != SAMPLEFORMAT_INT))
        return refuse(format == SAMPLEFORMAT_IEEEFP ? "値が浮動小数点数です。"
                                                    : "値が " + std::to_string(bits) + " ビットです。");
    // Asked before anything is decoded, so that the message can name the compression instead of
    // quoting a decoder error.
    if (!TIFFIsCODECConfigured(compression))
        return refuse("読み込めない方式で圧縮されています（" + Tiff_Compression_Name(compression) + "）。");
    // Every strip or tile must lie inside the file.
    const bool tiled = TIFFIsTiled(t) != 0;
    const uint32_t pieces = tiled ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t);
    // The pieces may lie in the file in any order, so the furthest end is searched for rather than
    // taken from the last piece.
    uint64_t end = 0;
    for (uint32_t i = 0; i < pieces; ++i) end = std::max(end, TIFFGetStrileOffset(t, i) + TIFFGetStrileByteCount(t, i));
    if (end > file_size) {
        message = Elevation_Read_Error(path, "ファイルの大きさが " + std::to_string(file_size) +
                                                 " バイトで、標高の値の終わり（" + std::to_string(end) +
                                                 " バイト目）に足りません（途中で切れています）。");
        return false;
    }
    auto unreadable = [&](const char* piece, uint32_t i) {
        return refuse(std::string(piece) + " " + std::to_string(i + 1) + " の標高の値を読み込めません（" + kept.Text +
                      "）。");
    };
    // Sized before decoding because strips are written straight into it.
    samples.assign(std::size_t(ASTER_Size) * ASTER_Size, 0);
    if (tiled) {
        uint32_t tile_width = 0, tile_height = 0;
        TIFFGetField(t, TIFFTAG_TILEWIDTH, &tile_width);
        TIFFGetField(t, TIFFTAG_TILELENGTH, &tile_height);
        if (tile_width == 0 || tile_height == 0) return refuse("タイルの大きさがありません。");
        // Tiles at the right and bottom are stored at full size with padding, so each is decoded
        // here and only the part inside the image is copied. With tiles 256 wide, the last column
        // of tiles starts at 3584 and gives 3601 - 3584 = 17 columns.
        std::vector<int16_t> tile(std::size_t(tile_width) * tile_height);
        const tmsize_t tile_bytes = tmsize_t(tile.size() * sizeof(int16_t));
        for (uint32_t y0 = 0; y0 < height; y0 += tile_height)
            for (uint32_t x0 = 0; x0 < width; x0 += tile_width) {
                const uint32_t i = TIFFComputeTile(t, x0, y0, 0, 0);
                if (TIFFReadEncodedTile(t, i, tile.data(), tile_bytes) < 0) return unreadable("タイル", i);
                const uint32_t columns = std::min(tile_width, width - x0);
                for (uint32_t r = 0; r < tile_height && y0 + r < height; ++r)
                    std::memcpy(samples.data() + std::size_t(y0 + r) * width + x0,
                                tile.data() + std::size_t(r) * tile_width, columns * sizeof(int16_t));
            }
        return true;
    }
    uint32_t rows_per_strip = height;
    TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rows_per_strip);
    // The TIFF default for a missing tag is a huge number that means one strip for the whole
    // image; the clamp turns it into 3601. It also raises 0 to 1, as with 0 every strip would
    // start at row 0.
    rows_per_strip = std::clamp<uint32_t>(rows_per_strip, 1, height);
    for (uint32_t i = 0; i < pieces; ++i) {
        const uint32_t first = i * rows_per_strip;
        // Strips that start below the image have no place in `samples`; decoding them would write
        // past its end.
        if (first >= height) break;
        // The last strip may hold fewer rows: at 16 rows a strip, strip 225 starts at row 3600 and
        // has 1 row, 7202 bytes. A smaller count than this from libtiff is a failure too, since
        // rows would stay unfilled.
        const tmsize_t bytes = tmsize_t(std::min(rows_per_strip, height - first)) * width * tmsize_t(sizeof(int16_t));
        if (TIFFReadEncodedStrip(t, i, samples.data() + std::size_t(first) * width, bytes) != bytes)
            return unreadable("ストリップ", i);
    }
    return true;
}

}  // namespace

// The cases are values of the TIFF compression tag. Where two share a name (6 and 7, 8 and 32946),
// they are an older and a newer code for the same method.
std::string Tiff_Compression_Name(uint32_t compression) {
    switch (compression) {
    case 2: return "CCITT";
    case 3: return "CCITT Group 3";
    case 4: return "CCITT Group 4";
    case 5: return "LZW";
    case 6:
    case 7: return "JPEG";
    case 8:
    case 32946: return "Deflate";
    case 32773: return "PackBits";
    case 34925: return "LZMA";
    case 50000: return "ZSTD";
    case 50001: return "WebP";
    case 34887: return "LERC";
    case 50002: return "JPEG XL";
    default: return "圧縮方式 " + std::to_string(compression);
    }
}

// The result runs parallel to Prefixes, and World_Tile_Path relies on that when it pairs names[i]
// with Prefixes[i]. For ASTER at (35, 139) the first name is ASTGTMV003_N35E139_dem.tif.
std::vector<std::string> World_Tile_Names(const World_Tile_Source& source, int32_t latitude, int32_t longitude) {
    const std::string name = Get_IdoKedo_Strings_NSWE(latitude, longitude);
    std::vector<std::string> names;
    for (const std::string& p : source.Prefixes) names.push_back(p + name + source.Suffix);
    return names;
}

std::string World_Tile_Path(const World_Tile_Source& source, const std::string& folder, int32_t latitude,
                            int32_t longitude, std::string* prefix) {
    const std::vector<std::string> names = World_Tile_Names(source, latitude, longitude);
    // A null or empty prefix leaves the search open to every name, a filled one limits it to that
    // prefix. It is written only when a file is found, so after a miss it still holds what the
    // caller put in.
    const bool fixed = prefix && !prefix->empty();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (fixed && *prefix != source.Prefixes[i]) continue;
        const std::string path = folder + "/" + names[i];
        if (File_Exist(path)) {
            if (prefix) *prefix = source.Prefixes[i];
            return path;
        }
    }
    return {};
}

bool Read_SRTM3_Tile(const std::string& path, int32_t latitude, int32_t longitude, clsMeshContour& grid,
                     std::string& message) {
    File_Bytes b;
    if (!Read_Exact(path, SRTM3_File_Size, b, message)) {
        // Read_Exact has already set a message; for a file of exactly the 1-second size it is
        // replaced by one that says which tile to use.
        if (b.File_Size == SRTM1_File_Size)
            message = Elevation_Read_Error(path,
                                           "1秒メッシュ（3601 × 3601）のSRTMのタイルです。1秒のタイルは読み込めません。"
                                           "3秒メッシュ（1201 × 1201）のSRTM3のタイルを指定してください。");
        return false;
    }
    // The first row of the file is the north edge, so the grid starts at latitude + 1 and extends
    // one degree downwards: tile N35 runs from 36 to 35. The 1201st row and column lie on the
    // edges shared with the next tiles.
    grid.SetMeshInfo(1201, 1201, 1, -1, longitude, latitude + 1);
    const unsigned char* p = U(b);
    for (int32_t y = 0; y <= 1200; ++y)
        for (int32_t x = 0; x <= 1200; ++x) {
            const int16_t v = int16_t(BE16(p + 2402 * y + 2 * x));
            // Voids (-32768) and the negative values of the product are sea level.
            grid.SetMeshValue(x, y, v < 0 ? 0 : v);
        }
    return true;
}

bool Read_ASTER_Tile(const std::string& path, int32_t latitude, int32_t longitude, clsMeshContour& grid,
                     std::string& message) {
    std::vector<int16_t> samples;
    // The samples come in the machine's byte order, as libtiff swaps them where needed, so no BE16
    // follows. They are complete before the grid is touched, and a refused file leaves the grid as
    // it was.
    if (!ASTER_Samples(path, samples, message)) return false;
    grid.SetMeshInfo(ASTER_Size, ASTER_Size, 1, -1, longitude, latitude + 1);
    for (int32_t y = 0; y < ASTER_Size; ++y)
        for (int32_t x = 0; x < ASTER_Size; ++x) {
            const int16_t v = samples[std::size_t(y) * ASTER_Size + std::size_t(x)];
            // Negative samples are voids (-9999 among them).
            if (v < 0)
                grid.SetLack(x, y, true);
            else
                grid.SetMeshValue(x, y, v);
        }
    return true;
}

// Builds 121 x 121 nodes out of files of 120 x 120 samples. k = 1 is the tile to the south and l =
// 1 the one to the east: the tile itself fills nodes 0..119, the east one column 120, the south
// one row 120, and the south-east one the single node (120, 120). Adjoining grids thus have the
// same heights along their common edge when the files are there.
bool Read_SRTM30_Tile(const std::string& folder, int32_t latitude, int32_t longitude, clsMeshContour& grid,
                      std::string& message) {
    grid.SetMeshInfo(121, 121, 1, -1, longitude, latitude + 1);
    bool present[2][2] = {};
    for (int32_t k = 0; k < 2; ++k)
        for (int32_t l = 0; l < 2; ++l) {
            const std::string path =
                World_Tile_Path(SRTM30_Tiles, folder, latitude - k, l ? Next_Longitude(longitude) : longitude);
            if (path.empty()) {
                // Only the tile itself is required. It comes first in the loops, so its absence
                // ends the reading before a neighbour is opened.
                if (k == 0 && l == 0) {
                    message = Elevation_Read_Error(folder + "/" + Get_IdoKedo_Strings_NSWE(latitude, longitude) + "." +
                                             SRTM30_Tile_Extension,
                                         "ファイルがありません。");
                    return false;
                }
                continue;
            }
            File_Bytes b;
            // The whole file is checked, also where only its first row is used.
            if (!Read_Exact(path, SRTM30_Tile_File_Size, b, message)) return false;
            present[k][l] = true;
            // Samples are stored as they are read; negative ones are not replaced, unlike in
            // Read_SRTM3_Tile.
            const unsigned char* p = U(b);
            const int32_t rows = k == 0 ? 120 : 1, cols = l == 0 ? 120 : 1;
            for (int32_t y = 0; y < rows; ++y)
                for (int32_t x = 0; x < cols; ++x)
                    grid.SetMeshValue(120 * l + x, 120 * k + y, int16_t(BE16(p + 240 * y + 2 * x)));
        }
    // The gaps are filled after all the files are read, and the corner last, because it may copy
    // (120, 119), which the east column must have received first. With no neighbour at all, the
    // corner ends up with the value of (119, 119).
    if (!present[0][1])
        for (int32_t y = 0; y < 120; ++y) grid.SetMeshValue(120, y, grid.GetMeshValue(119, y));
    if (!present[1][0])
        for (int32_t x = 0; x < 120; ++x) grid.SetMeshValue(x, 120, grid.GetMeshValue(x, 119));
    if (!present[1][1])
        grid.SetMeshValue(120, 120, present[1][0] ? grid.GetMeshValue(119, 120) : grid.GetMeshValue(120, 119));
    return true;
}

bool Read_ETOPO5_Range(const std::string& path, const World_Range& range, clsMeshContour& grid,
                       std::string& message) {
    File_Bytes b;
    if (!Read_Exact(path, ETOPO5_File_Size, b, message)) return false;
    const World_Range r = Normalized_Range(range);
    int32_t C = 0, R = 0;
    Get_SRTM_Range_Size(r, C, R);
    // R is 0 when the south and north edges are equal. C needs no check, since the width is always
    // at least 1.
    if (R <= 0) {
        message = "取得範囲を指定してください";
        return false;
    }
    // Nodes on the samples: 12 per degree, 1/12 degree apart.
    grid.SetMeshInfo(12 * C, 12 * R, C - 1.0 / 12, R - 1.0 / 12, r.SRTM_SKedo, r.SRTM_SIdo);
    const unsigned char* p = U(b);
    int32_t lon = r.SRTM_SKedo;
    for (int32_t d = 0; d < C; ++d, lon = Next_Longitude(lon)) {
        // The columns of the file run eastwards from longitude 0, so western longitudes are raised
        // by 360. 179 gives 2148 and -180 gives 2160, the next 12 columns, so crossing the 180th
        // meridian needs no special case.
        const int32_t base = 12 * (lon < 0 ? lon + 360 : lon);
        for (int32_t i = 0; i < 12; ++i)
            for (int32_t j = 0; j < 12 * R; ++j) {
                // Row 0 is 90 north and j counts up from the south edge, so the row falls as j
                // grows: a south edge of 35 starts at row 660. A south edge of -90 gives 2160, one
                // past the last row, and the clamp repeats row 2159 there.
                const int32_t row = std::clamp(12 * (90 - r.SRTM_SIdo) - j, 0, 2159);
                grid.SetMeshValue(12 * d + i, j, int16_t(LE16(p + 8640 * int64_t(row) + 2 * (base + i))));
            }
    }
    return true;
}

// The lambdas capture nothing, so they convert to the plain pointer Read. This one passes the
// folder on, since the reader looks for the neighbours itself; the other two pass the path already
// found. The empty prefix has to be listed, because World_Tile_Names makes one name for each
// prefix and none without.
const World_Tile_Source SRTM30_Tiles{
    {""},
    std::string(".") + SRTM30_Tile_Extension,
    [](const std::string& folder, const std::string&, int32_t latitude, int32_t longitude, clsMeshContour& grid,
       std::string& message) { return Read_SRTM30_Tile(folder, latitude, longitude, grid, message); }};
const World_Tile_Source SRTM3_Tiles{
    {""},
    ".hgt",
    [](const std::string&, const std::string& path, int32_t latitude, int32_t longitude, clsMeshContour& grid,
       std::string& message) { return Read_SRTM3_Tile(path, latitude, longitude, grid, message); }};
const World_Tile_Source ASTER_Tiles{
    {std::begin(ASTER_Prefixes), std::end(ASTER_Prefixes)},
    "_dem.tif",
    [](const std::string&, const std::string& path, int32_t latitude, int32_t longitude, clsMeshContour& grid,
       std::string& message) { return Read_ASTER_Tile(path, latitude, longitude, grid, message); }};

bool Read_ETOPO5_Elevation(const std::string& folder, const World_Range& range, clsMeshContour& grid,
                           Contour_Map_Builder& map, ProgressLabel* files, ProgressLabel* work, std::string& message) {
    const std::string path = folder + "/ETOPO5.DOS";
    if (!File_Exist(path)) {
        message = "フォルダ内に" + path + "が見つかりません。";
        return false;
    }
    if (files) files->Set_Visible(true);
    const bool ok = Read_ETOPO5_Range(path, Normalized_Range(range), grid, message);
    // The whole range is one grid with nothing read beside it, so all four sides are given as
    // outer ones.
    if (ok) map.Add_Grid(grid, {true, true, true, true}, work);
    if (files) files->Set_Visible(false);
    return ok;
}

bool Read_World_Tiles(const World_Tile_Source& source, const std::string& folder, const World_Range& range,
                      clsMeshContour& grid, Contour_Map_Builder& map, ProgressLabel* files, ProgressLabel* work,
                      std::string& missing, std::string& message) {
    const World_Range r = Normalized_Range(range);
    int32_t C = 0, R = 0;
    Get_SRTM_Range_Size(r, C, R);
    if (files) {
        files->Set_Visible(true);
        files->Start("標高メッシュデータ読み込み中", int64_t(C) * R);
    }
    bool ok = true;
    int32_t lon = r.SRTM_SKedo;
    for (int32_t i = 0; ok && i < C; ++i, lon = Next_Longitude(lon)) {
        for (int32_t k = 0; ok && k < R; ++k) {
            // A tile is named after its south edge, so the first lies one degree below the north
            // edge: a range from 35 to 37 gives 36, then 35.
            const int32_t lat = r.SRTM_EIdo - 1 - k;
            if (files) files->Set_Value(int64_t(i) * R + k);
            // Empty again for each tile, so a range may mix tiles of different prefixes; the
            // search sets it to the one it found.
            std::string prefix;
            const std::string path = World_Tile_Path(source, folder, lat, lon, &prefix);
            if (path.empty()) {
                // The names looked for, the first with its folder.
                const std::vector<std::string> names = World_Tile_Names(source, lat, lon);
                std::string line = folder + "/" + names[0];
                for (std::size_t n = 1; n < names.size(); ++n) line += "、" + names[n];
                // A missing tile leaves `ok` true, so the caller learns of it from `missing` and
                // not from the result.
                missing += line + "\r\n";
                continue;
            }
            ok = source.Read(folder, path, lat, lon, grid, message);
            if (!ok) break;
            auto absent = [&](int32_t la, int32_t lo) {
                // The copy holds the prefix of the current tile, so a neighbour that exists only
                // under another prefix counts as absent here, although it is still read in its own
                // turn.
                std::string pre = prefix;
                return World_Tile_Path(source, folder, la, lo, &pre).empty();
            };
            const int32_t west = lon == -180 ? 179 : lon - 1, east = Next_Longitude(lon);
            // In the order west, north, east, south: a side is outer when the tile beyond it has
            // no file or the range ends there. With a north edge of 37, tile 36 has an outer north
            // side even if the file for 37 exists. Over the full circle the west and east edges
            // are equal, so the grids on both sides of that meridian are outer there.
            const std::array<bool, 4> sides{absent(lat, west) || lon == r.SRTM_SKedo,
                                            absent(lat + 1, lon) || lat + 1 == r.SRTM_EIdo,
                                            absent(lat, east) || east == r.SRTM_EKedo,
                                            absent(lat - 1, lon) || lat == r.SRTM_SIdo};
            map.Add_Grid(grid, sides, work);
        }
    }
    if (files) files->Set_Visible(false);
    return ok;
}
