/*
 * Fills an elevation grid from world data files and hands it to the contour map builder.
 * Read_World_Elevation walks the range column by column from the west, each from north to south,
 * finds the tile's path, lets the reader for the mode fill the grid, and adds it with a flag for
 * each side that has no neighbour. One grid serves all tiles, so each must be added before the
 * next is read. Mode 8 instead cuts the whole range out of a single file. Readers return false
 * with a message on failure, which ends the walk.
 */
#include "elevation/maps/world_readers.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/file_util.h"
#include "common/text_file.h"
#include "elevation/maps/contour_map.h"
#include "elevation/maps/elevation_files.h"
#include "contour/mesh_contour.h"

namespace {

// The first `size` bytes of the file; false with a message when it is
// shorter.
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
    return true;
}

// These give unsigned values; callers cast to int16_t to get the sign back, so the bytes FF FE
// read here become -2.
uint16_t BE16(const unsigned char* p) { return uint16_t(p[0] << 8 | p[1]); }
uint16_t LE16(const unsigned char* p) { return uint16_t(p[1] << 8 | p[0]); }
uint32_t LE32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

const unsigned char* U(const File_Bytes& b) { return reinterpret_cast<const unsigned char*>(b.Data.get()); }

// Where the 3601 x 3601 int16 samples of an ASTER GDEM TIFF start: one
// uncompressed strip (or strips laid end to end), little-endian.
bool ASTER_Strip_Offset(const std::string& path, int64_t& offset, std::string& message) {
    File_Bytes head;
    std::string why;
    const std::string foreign = "3601 × 3601 の16ビット非圧縮のGeoTIFFではありません。";
    // Eight bytes hold the byte order mark, the magic number and the directory's offset; the same
    // read also tells the file's full size.
    if (!Read_File_Bytes(path, head, &why, 8)) {
        message = Elevation_Read_Error(path, why);
        return false;
    }
    // All four bytes are compared, the closing zero included. Big-endian TIFFs start with MM and
    // are refused here.
    if (head.Size < 8 || std::memcmp(head.Data.get(), "II*\0", 4) != 0) {
        message = Elevation_Read_Error(path, foreign);
        return false;
    }
    // Held in 64 bits, so that adding to an offset near the 32-bit limit cannot wrap round.
    const int64_t ifd = LE32(U(head) + 4);
    if (ifd + 2 > head.File_Size) {
        message = Elevation_Read_Error(path, "ファイルが途中で切れています。");
        return false;
    }
    File_Bytes all;
    // Reads from the start of the file through the directory: its two-byte entry count, up to 64
    // entries of 12 bytes and the four-byte link to the next one. A directory with more than 64
    // entries fails the size check below.
    if (!Read_File_Bytes(path, all, &why, size_t(std::min<int64_t>(head.File_Size, ifd + 2 + 12 * 64 + 4)))) {
        message = Elevation_Read_Error(path, why);
        return false;
    }
    const unsigned char* p = U(all);
    const int64_t n = LE16(p + ifd);
    if (ifd + 2 + 12 * n > int64_t(all.Size)) {
        message = Elevation_Read_Error(path, "ファイルが途中で切れています。");
        return false;
    }
    // Compression, format and samples start at the values TIFF assumes when the tag is absent. The
    // others start at 0, which the final check refuses.
    uint32_t width = 0, height = 0, bits = 0, compression = 1, strip = 0, strips = 0, format = 1, samples = 1;
    for (int64_t i = 0; i < n; ++i) {
        const unsigned char* e = p + ifd + 2 + 12 * i;
        const uint16_t tag = LE16(e), type = LE16(e + 2);
        const uint32_t count = LE32(e + 4);
        // Type 3 is a 16-bit number in the first two bytes of the value field; other types are
        // taken as 32 bits.
        const uint32_t value = type == 3 ? LE16(e + 8) : LE32(e + 8);
        switch (tag) {
        case 256: width = value; break;
        case 257: height = value; break;
        case 258: bits = value; break;
        case 259: compression = value; break;
        // With a count of 1 the field is the strip's offset itself. With more it points to a table
        // of offsets, so it is not used, and the check below refuses the file.
        case 273: strip = count == 1 ? value : 0; strips = count; break;
        case 277: samples = value; break;
        case 339: format = value; break;
        default: break;
        }
    }
    // Unsigned (1) and signed (2) samples both pass; Read_ASTER_Tile reads either as int16.
    if (width != 3601 || height != 3601 || bits != 16 || compression != 1 || samples != 1 || strips != 1 ||
        (format != 1 && format != 2)) {
        message = Elevation_Read_Error(path, foreign);
        return false;
    }
    offset = strip;
    return true;
}

}  // namespace

// Returns an empty string when the tile does not exist. In mode 6 the prefix works both ways:
// empty, it lets both names be tried and receives the one found; filled, it limits the search to
// that name.
std::string World_Tile_Path(int32_t mode, const std::string& folder, int32_t latitude, int32_t longitude,
                            std::string* prefix) {
    const std::string name = Get_IdoKedo_Strings_NSWE(latitude, longitude);
    std::string path;
    if (mode == 6) {
        const bool fixed = prefix && !prefix->empty();
        for (const char* p : {"ASTGTM2_", "ASTGTM_"}) {
            if (fixed && *prefix != p) continue;
            path = folder + "/" + p + name + "_dem.tif";
            if (File_Exist(path)) {
                if (prefix) *prefix = p;
                return path;
            }
        }
        return {};
    }
    path = folder + "/" + name + (mode == 5 ? ".hgt" : std::string(".") + SRTM30_Tile_Extension);
    return File_Exist(path) ? path : std::string();
}

bool Read_SRTM3_Tile(const std::string& path, int32_t latitude, int32_t longitude, clsMeshContour& grid,
                     std::string& message) {
    File_Bytes b;
    if (!Read_Exact(path, SRTM3_File_Size, b, message)) return false;
    // The origin is the north-west corner, and the height of -1 makes rows run south. A tile is
    // named by its south edge, so tile 35, 139 starts at latitude 36.
    grid.SetMeshInfo(1201, 1201, 1, -1, longitude, latitude + 1);
    const unsigned char* p = U(b);
    for (int32_t y = 0; y <= 1200; ++y)
        for (int32_t x = 0; x <= 1200; ++x) {
            // A row is 1201 samples of 2 bytes, 2402 in all.
            const int16_t v = int16_t(BE16(p + 2402 * y + 2 * x));
            // Voids (-32768) and the negative values of the product are sea level.
            grid.SetMeshValue(x, y, v < 0 ? 0 : v);
        }
    return true;
}

bool Read_ASTER_Tile(const std::string& path, int32_t latitude, int32_t longitude, clsMeshContour& grid,
                     std::string& message) {
    int64_t offset = 0;
    if (!ASTER_Strip_Offset(path, offset, message)) return false;
    File_Bytes b;
    // The samples take 2 x 3601 x 3601 = 25,934,402 bytes after the offset. A strip that is cut
    // short is refused before the grid is touched.
    if (!Read_Exact(path, offset + 2LL * 3601 * 3601, b, message)) return false;
    grid.SetMeshInfo(3601, 3601, 1, -1, longitude, latitude + 1);
    const unsigned char* p = U(b) + offset;
    for (int32_t y = 0; y <= 3600; ++y)
        for (int32_t x = 0; x <= 3600; ++x) {
            const int16_t v = int16_t(LE16(p + 7202 * int64_t(y) + 2 * x));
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
    // A tile has 120 x 120 samples and shares none with its neighbours. The extra row and column
    // come from the tiles to the south and east, so that contours of adjoining tiles meet.
    grid.SetMeshInfo(121, 121, 1, -1, longitude, latitude + 1);
    bool present[2][2] = {};
    for (int32_t k = 0; k < 2; ++k)
        for (int32_t l = 0; l < 2; ++l) {
            const std::string path = World_Tile_Path(4, folder, latitude - k, l ? Next_Longitude(longitude) : longitude);
            // k steps south and l steps east: for tile 35, 139 the other three are 35, 140, then
            // 34, 139 and 34, 140. Only the tile itself must exist.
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
            // The tile gives all its samples, the eastern one its first column, the southern one
            // its first row and the diagonal one a single corner sample.
            const int32_t rows = k == 0 ? 120 : 1, cols = l == 0 ? 120 : 1;
            for (int32_t y = 0; y < rows; ++y)
                for (int32_t x = 0; x < cols; ++x)
                    grid.SetMeshValue(120 * l + x, 120 * k + y, int16_t(BE16(p + 240 * y + 2 * x)));
        }
    // Without an eastern tile the last column repeats its neighbour, column 119; the last row
    // below does the same with row 119.
    if (!present[0][1])
        for (int32_t y = 0; y < 120; ++y) grid.SetMeshValue(120, y, grid.GetMeshValue(119, y));
    if (!present[1][0])
        for (int32_t x = 0; x < 120; ++x) grid.SetMeshValue(x, 120, grid.GetMeshValue(x, 119));
    // The corner has to come after both edges, since it copies a node that one of them may just
    // have filled.
    if (!present[1][1])
        grid.SetMeshValue(120, 120, present[1][0] ? grid.GetMeshValue(119, 120) : grid.GetMeshValue(120, 119));
    return true;
}

bool Read_ETOPO5_Range(const std::string& path, const World_Range& range, clsMeshContour& grid,
                       std::string& message) {
    File_Bytes b;
    if (!Read_Exact(path, ETOPO5_File_Size, b, message)) return false;
    // The steps below count up from the start corner, so it must be the south-west one.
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
        // Column 0 of the file is longitude 0 and columns run east, so western longitudes are
        // moved up by 360: -10 becomes 350, column 4200.
        const int32_t base = 12 * (lon < 0 ? lon + 360 : lon);
        for (int32_t i = 0; i < 12; ++i)
            for (int32_t j = 0; j < 12 * R; ++j) {
                // File rows run south from latitude 90 while grid rows run north from the start:
                // latitude 35 begins at row 660, then 659. A start at -90 would ask for row 2160,
                // one past the end, and takes the last row, 2159, instead.
                const int32_t row = std::clamp(12 * (90 - r.SRTM_SIdo) - j, 0, 2159);
                grid.SetMeshValue(12 * d + i, j, int16_t(LE16(p + 8640 * int64_t(row) + 2 * (base + i))));
            }
    }
    return true;
}

bool Read_World_Elevation(int32_t mode, const std::string& folder, const World_Range& range, clsMeshContour& grid,
                          Contour_Map_Builder& map, ProgressLabel* files, ProgressLabel* work, std::string& message) {
    const World_Range r = Normalized_Range(range);
    if (mode == 8) {
        const std::string path = folder + "/ETOPO5.DOS";
        if (!File_Exist(path)) {
            message = "フォルダ内に" + path + "が見つかりません。";
            return false;
        }
        if (files) files->Set_Visible(true);
        const bool ok = Read_ETOPO5_Range(path, r, grid, message);
        // One grid covers the whole range, so all four sides are outer ones.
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
            // Cells are named by their south edge, hence the 1: an end latitude of 37 starts with
            // cell 36.
            const int32_t lat = r.SRTM_EIdo - 1 - k;
            if (files) files->Set_Value(int64_t(i) * R + k);
            std::string prefix;
            const std::string path = World_Tile_Path(mode, folder, lat, lon, &prefix);
            // A missing tile is passed over without an error. If none exists the result is still
            // true, with nothing added to the map.
            if (path.empty()) continue;
            if (mode == 5)
                ok = Read_SRTM3_Tile(path, lat, lon, grid, message);
            else if (mode == 6)
                ok = Read_ASTER_Tile(path, lat, lon, grid, message);
            else
                ok = Read_SRTM30_Tile(folder, lat, lon, grid, message);
            if (!ok) break;
            // The search uses a copy of the prefix found for this tile, so in mode 6 a neighbour
            // counts only under the same name prefix.
            auto absent = [&](int32_t la, int32_t lo) {
                std::string pre = prefix;
                return World_Tile_Path(mode, folder, la, lo, &pre).empty();
            };
            const int32_t west = lon == -180 ? 179 : lon - 1, east = Next_Longitude(lon);
            // The order is west, north, east, south. A side is set when the neighbour is missing
            // or outside the range: with latitudes 35 to 37, tile 36 has its north side set, and
            // its south side only if tile 35 is absent.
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
