#include "elevation/readers/world_readers.h"

#include <algorithm>
#include <array>
#include <cstring>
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
    if (bytes.File_Size != size) {
        message =
            Elevation_Read_Error(path, "ファイルの大きさが " + std::to_string(bytes.File_Size) + " バイトで、" +
                                           std::to_string(size) + " バイトではありません（別の形式のファイルです）。");
        return false;
    }
    return true;
}

uint16_t BE16(const unsigned char* p) { return uint16_t(p[0] << 8 | p[1]); }
uint16_t LE16(const unsigned char* p) { return uint16_t(p[1] << 8 | p[0]); }

const unsigned char* U(const File_Bytes& b) { return reinterpret_cast<const unsigned char*>(b.Data.get()); }

constexpr int32_t ASTER_Size = 3601;
constexpr int64_t ASTER_Row_Bytes = 2LL * ASTER_Size;

// The samples of an ASTER GDEM GeoTIFF: where they start and their byte
// order.
struct ASTER_Layout {
    int64_t Offset = 0;
    bool Big_Endian = false;
};

// A TIFF's numbers in its own byte order.
struct Tiff_Order {
    bool Big = false;
    uint16_t U16(const unsigned char* p) const { return Big ? BE16(p) : LE16(p); }
    uint32_t U32(const unsigned char* p) const {
        return Big ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3])
                   : uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
};

// The values of one directory entry (SHORT or LONG), read from the entry
// itself or from where it points; false when they lie beyond the file.
bool Tiff_Values(const Read_Only_File& file, const Tiff_Order& order, const unsigned char* entry,
                 std::vector<uint32_t>& values) {
    const uint16_t type = order.U16(entry + 2);
    const uint32_t count = order.U32(entry + 4);
    const std::size_t size = type == 3 ? 2 : type == 4 ? 4 : 0;
    values.clear();
    if (size == 0 || count == 0 || count > 1u << 20) return false;
    std::vector<unsigned char> bytes(size * count);
    if (bytes.size() <= 4)
        std::memcpy(bytes.data(), entry + 8, bytes.size());
    else if (!file.Read_At(order.U32(entry + 8), bytes.data(), bytes.size()))
        return false;
    values.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        values[i] = size == 2 ? order.U16(bytes.data() + 2 * i) : order.U32(bytes.data() + 4 * i);
    return true;
}

// Where the 3601 x 3601 int16 samples of an ASTER GDEM TIFF lie: one
// uncompressed strip, or strips of whole rows laid end to end in row order
// (as GDAL writes them), either byte order.  Any other TIFF is refused with
// what keeps it from being read.
bool ASTER_Samples(const std::string& path, const Read_Only_File& file, ASTER_Layout& layout, std::string& message) {
    auto refuse = [&](const std::string& why) {
        message = Elevation_Read_Error(path, why + "3601 × 3601 の16ビット非圧縮のGeoTIFFが必要です。");
        return false;
    };
    const std::string cut = "ファイルが途中で切れています。";
    unsigned char head[8];
    if (file.Size() < 8 || !file.Read_At(0, head, 8)) return refuse("TIFFのファイルではありません。");
    Tiff_Order order;
    if (std::memcmp(head, "MM\0*", 4) == 0)
        order.Big = true;
    else if (std::memcmp(head, "II+\0", 4) == 0 || std::memcmp(head, "MM\0+", 4) == 0)
        return refuse("BigTIFFのファイルは読み込めません。");
    else if (std::memcmp(head, "II*\0", 4) != 0)
        return refuse("TIFFのファイルではありません。");
    const uint64_t ifd = order.U32(head + 4);
    unsigned char count_bytes[2];
    if (!file.Read_At(ifd, count_bytes, 2)) {
        message = Elevation_Read_Error(path, cut);
        return false;
    }
    const uint16_t n = order.U16(count_bytes);
    std::vector<unsigned char> entries(12 * std::size_t(n));
    if (!file.Read_At(ifd + 2, entries.data(), entries.size())) {
        message = Elevation_Read_Error(path, cut);
        return false;
    }
    uint32_t width = 0, height = 0, bits = 0, compression = 1, format = 1, samples = 1, rows_per_strip = 0xFFFFFFFF;
    bool tiled = false;
    const unsigned char *offsets_entry = nullptr, *counts_entry = nullptr;
    std::vector<uint32_t> v;
    for (uint16_t i = 0; i < n; ++i) {
        const unsigned char* e = entries.data() + 12 * std::size_t(i);
        const uint16_t tag = order.U16(e);
        switch (tag) {
        case 273: offsets_entry = e; continue;
        case 279: counts_entry = e; continue;
        case 322:
        case 323:
        case 324:
        case 325: tiled = true; continue;
        case 256:
        case 257:
        case 258:
        case 259:
        case 277:
        case 278:
        case 339: break;
        default: continue;
        }
        if (!Tiff_Values(file, order, e, v)) {
            message = Elevation_Read_Error(path, cut);
            return false;
        }
        // Several samples per pixel: the first sample's value stands.
        const uint32_t value = v[0];
        switch (tag) {
        case 256: width = value; break;
        case 257: height = value; break;
        case 258: bits = value; break;
        case 259: compression = value; break;
        case 277: samples = value; break;
        case 278: rows_per_strip = value; break;
        case 339: format = value; break;
        default: break;
        }
    }
    if (width != ASTER_Size || height != ASTER_Size)
        return refuse("画像の大きさが " + std::to_string(width) + " × " + std::to_string(height) + " です。");
    if (samples != 1) return refuse("1画素に " + std::to_string(samples) + " 個の値があります。");
    if (bits != 16 || (format != 1 && format != 2))
        return refuse(format == 3 ? "値が浮動小数点数です。" : "値が " + std::to_string(bits) + " ビットです。");
    if (compression != 1) return refuse("圧縮されています（" + Tiff_Compression_Name(compression) + "）。");
    if (tiled) return refuse("タイルに分けて記録されています。");
    std::vector<uint32_t> offsets, counts;
    if (!offsets_entry || !counts_entry) return refuse("画素の記録場所がありません。");
    if (!Tiff_Values(file, order, offsets_entry, offsets) || !Tiff_Values(file, order, counts_entry, counts)) {
        message = Elevation_Read_Error(path, cut);
        return false;
    }
    const int64_t rows = std::min<int64_t>(rows_per_strip == 0 ? ASTER_Size : rows_per_strip, ASTER_Size);
    const std::size_t strips = std::size_t((ASTER_Size + rows - 1) / rows);
    if (offsets.size() != strips || counts.size() != strips)
        return refuse("ストリップの数が " + std::to_string(offsets.size()) + " で、1ストリップ " +
                      std::to_string(rows) + " 行の " + std::to_string(strips) + " と違います。");
    for (std::size_t i = 0; i < strips; ++i) {
        const int64_t in_strip = std::min<int64_t>(rows, ASTER_Size - int64_t(i) * rows);
        if (int64_t(counts[i]) != in_strip * ASTER_Row_Bytes)
            return refuse("ストリップ " + std::to_string(i + 1) + " の大きさが " + std::to_string(counts[i]) +
                          " バイトで、" + std::to_string(in_strip) + " 行分ではありません。");
        if (i > 0 && int64_t(offsets[i]) != int64_t(offsets[i - 1]) + int64_t(counts[i - 1]))
            return refuse("ストリップ " + std::to_string(i + 1) + " が前のストリップに続いて記録されていません。");
    }
    layout.Offset = offsets[0];
    layout.Big_Endian = order.Big;
    return true;
}

}  // namespace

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
    case 50002: return "JPEG XL";
    default: return "圧縮方式 " + std::to_string(compression);
    }
}

std::vector<std::string> World_Tile_Names(int32_t mode, int32_t latitude, int32_t longitude) {
    const std::string name = Get_IdoKedo_Strings_NSWE(latitude, longitude);
    if (mode == 6) {
        std::vector<std::string> names;
        for (const char* p : ASTER_Prefixes) names.push_back(p + name + "_dem.tif");
        return names;
    }
    return {name + (mode == 5 ? ".hgt" : std::string(".") + SRTM30_Tile_Extension)};
}

std::string World_Tile_Path(int32_t mode, const std::string& folder, int32_t latitude, int32_t longitude,
                            std::string* prefix) {
    const std::vector<std::string> names = World_Tile_Names(mode, latitude, longitude);
    const bool fixed = mode == 6 && prefix && !prefix->empty();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (mode == 6 && fixed && *prefix != ASTER_Prefixes[i]) continue;
        const std::string path = folder + "/" + names[i];
        if (File_Exist(path)) {
            if (mode == 6 && prefix) *prefix = ASTER_Prefixes[i];
            return path;
        }
    }
    return {};
}

bool Read_SRTM3_Tile(const std::string& path, int32_t latitude, int32_t longitude, clsMeshContour& grid,
                     std::string& message) {
    File_Bytes b;
    if (!Read_Exact(path, SRTM3_File_Size, b, message)) {
        if (b.File_Size == SRTM1_File_Size)
            message = Elevation_Read_Error(path,
                                           "1秒メッシュ（3601 × 3601）のSRTMのタイルです。1秒のタイルは読み込めません。"
                                           "3秒メッシュ（1201 × 1201）のSRTM3のタイルを指定してください。");
        return false;
    }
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
    Read_Only_File file;
    std::string why;
    if (!file.Open(path, &why)) {
        message = Elevation_Read_Error(path, why);
        return false;
    }
    ASTER_Layout layout;
    if (!ASTER_Samples(path, file, layout, message)) return false;
    // Only the samples are read, wherever in the file they lie.
    const int64_t size = ASTER_Row_Bytes * ASTER_Size;
    if (layout.Offset + size > int64_t(file.Size())) {
        message = Elevation_Read_Error(
            path, "ファイルの大きさが " + std::to_string(file.Size()) + " バイトで、標高の値の終わり（" +
                      std::to_string(layout.Offset + size) + " バイト目）に足りません（途中で切れています）。");
        return false;
    }
    std::vector<unsigned char> samples(static_cast<std::size_t>(size));
    if (!file.Read_At(uint64_t(layout.Offset), samples.data(), samples.size(), &why)) {
        message = Elevation_Read_Error(path, why);
        return false;
    }
    grid.SetMeshInfo(ASTER_Size, ASTER_Size, 1, -1, longitude, latitude + 1);
    const unsigned char* p = samples.data();
    for (int32_t y = 0; y < ASTER_Size; ++y)
        for (int32_t x = 0; x < ASTER_Size; ++x) {
            const unsigned char* at = p + ASTER_Row_Bytes * y + 2 * x;
            const int16_t v = int16_t(layout.Big_Endian ? BE16(at) : LE16(at));
            // Negative samples are voids (-9999 among them).
            if (v < 0)
                grid.SetLack(x, y, true);
            else
                grid.SetMeshValue(x, y, v);
        }
    return true;
}

bool Read_SRTM30_Tile(const std::string& folder, int32_t latitude, int32_t longitude, clsMeshContour& grid,
                      std::string& message) {
    grid.SetMeshInfo(121, 121, 1, -1, longitude, latitude + 1);
    bool present[2][2] = {};
    for (int32_t k = 0; k < 2; ++k)
        for (int32_t l = 0; l < 2; ++l) {
            const std::string path = World_Tile_Path(4, folder, latitude - k, l ? Next_Longitude(longitude) : longitude);
            if (path.empty()) {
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
            const unsigned char* p = U(b);
            const int32_t rows = k == 0 ? 120 : 1, cols = l == 0 ? 120 : 1;
            for (int32_t y = 0; y < rows; ++y)
                for (int32_t x = 0; x < cols; ++x)
                    grid.SetMeshValue(120 * l + x, 120 * k + y, int16_t(BE16(p + 240 * y + 2 * x)));
        }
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
    if (R <= 0) {
        message = "取得範囲を指定してください";
        return false;
    }
    // Nodes on the samples: 12 per degree, 1/12 degree apart.
    grid.SetMeshInfo(12 * C, 12 * R, C - 1.0 / 12, R - 1.0 / 12, r.SRTM_SKedo, r.SRTM_SIdo);
    const unsigned char* p = U(b);
    int32_t lon = r.SRTM_SKedo;
    for (int32_t d = 0; d < C; ++d, lon = Next_Longitude(lon)) {
        const int32_t base = 12 * (lon < 0 ? lon + 360 : lon);
        for (int32_t i = 0; i < 12; ++i)
            for (int32_t j = 0; j < 12 * R; ++j) {
                const int32_t row = std::clamp(12 * (90 - r.SRTM_SIdo) - j, 0, 2159);
                grid.SetMeshValue(12 * d + i, j, int16_t(LE16(p + 8640 * int64_t(row) + 2 * (base + i))));
            }
    }
    return true;
}

bool Read_World_Elevation(int32_t mode, const std::string& folder, const World_Range& range, clsMeshContour& grid,
                          Contour_Map_Builder& map, ProgressLabel* files, ProgressLabel* work, std::string& missing,
                          std::string& message) {
    const World_Range r = Normalized_Range(range);
    if (mode == 8) {
        const std::string path = folder + "/ETOPO5.DOS";
        if (!File_Exist(path)) {
            message = "フォルダ内に" + path + "が見つかりません。";
            return false;
        }
        if (files) files->Set_Visible(true);
        const bool ok = Read_ETOPO5_Range(path, r, grid, message);
        if (ok) map.Add_Grid(grid, {true, true, true, true}, work);
        if (files) files->Set_Visible(false);
        return ok;
    }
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
            const int32_t lat = r.SRTM_EIdo - 1 - k;
            if (files) files->Set_Value(int64_t(i) * R + k);
            std::string prefix;
            const std::string path = World_Tile_Path(mode, folder, lat, lon, &prefix);
            if (path.empty()) {
                // The names looked for, the first with its folder.
                const std::vector<std::string> names = World_Tile_Names(mode, lat, lon);
                std::string line = folder + "/" + names[0];
                for (std::size_t n = 1; n < names.size(); ++n) line += "、" + names[n];
                missing += line + "\r\n";
                continue;
            }
            if (mode == 5)
                ok = Read_SRTM3_Tile(path, lat, lon, grid, message);
            else if (mode == 6)
                ok = Read_ASTER_Tile(path, lat, lon, grid, message);
            else
                ok = Read_SRTM30_Tile(folder, lat, lon, grid, message);
            if (!ok) break;
            auto absent = [&](int32_t la, int32_t lo) {
                std::string pre = prefix;
                return World_Tile_Path(mode, folder, la, lo, &pre).empty();
            };
            const int32_t west = lon == -180 ? 179 : lon - 1, east = Next_Longitude(lon);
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
