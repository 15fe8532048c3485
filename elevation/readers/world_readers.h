// The readers of world-wide elevation grids over a range of whole degrees:
// SRTM3 (.hgt tiles), ASTER GDEM (GeoTIFF tiles), the divided SRTM30 files
// (.srtm30zvl) and ETOPO5 (one file of the whole world).  The tile readers
// contour one one-degree tile at a time; ETOPO5 makes one grid of the range.
// Every file is checked against its size before it is used: a short or
// foreign file (an SRTM 1-second tile among them) stops the reading with a
// Japanese message.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "elevation/readers/tile_names.h"

class clsMeshContour;
class Contour_Map_Builder;
class ProgressLabel;

inline constexpr int64_t SRTM3_File_Size = 2LL * 1201 * 1201;
// The 1-second tiles of the same product (not read).
inline constexpr int64_t SRTM1_File_Size = 2LL * 3601 * 3601;
inline constexpr int64_t SRTM30_Tile_File_Size = 2LL * 120 * 120;
inline constexpr int64_t ETOPO5_File_Size = 2LL * 4320 * 2160;
inline constexpr const char* SRTM30_Tile_Extension = "srtm30zvl";

// The names of ASTER GDEM tiles, looked for in this order: version 3 (as
// distributed now), version 2, version 1.
inline constexpr const char* ASTER_Prefixes[] = {"ASTGTMV003_", "ASTGTM2_", "ASTGTM_"};

// A source of one-degree tiles: the names a tile's file may have (the
// tile's name, "N35E139", after each of the prefixes, in this order, and
// before the suffix) and the reader of one tile into the grid (the grid
// sized for it).
struct World_Tile_Source {
    std::vector<std::string> Prefixes;
    std::string Suffix;
    bool (*Read)(const std::string& folder, const std::string& path, int32_t latitude, int32_t longitude,
                 clsMeshContour& grid, std::string& message);
};
// "<name>.srtm30zvl" (divided SRTM30), "<name>.hgt" (SRTM3) and
// "<prefix><name>_dem.tif" for each of ASTER_Prefixes (ASTER GDEM).
extern const World_Tile_Source SRTM30_Tiles, SRTM3_Tiles, ASTER_Tiles;

// The file names a tile may have.
std::vector<std::string> World_Tile_Names(const World_Tile_Source& source, int32_t latitude, int32_t longitude);

// The file of the tile in the folder: the first of World_Tile_Names that
// exists.  With prefixes to choose from, `prefix` tells which was found,
// or, when it is given, is kept for the neighbours.  Empty when there is
// none.
std::string World_Tile_Path(const World_Tile_Source& source, const std::string& folder, int32_t latitude,
                            int32_t longitude, std::string* prefix = nullptr);

// A TIFF compression as the user knows it: "Deflate", "LZW", … or
// "圧縮方式 <number>" for one without a common name.
std::string Tiff_Compression_Name(uint32_t compression);

// One tile into the grid (the grid sized for it).  False with a message
// when the file is unreadable, is not of its fixed size (SRTM3: exactly
// 1201 x 1201 samples), or (ASTER) is not a 3601 x 3601 TIFF of one band
// of 16-bit integers (in strips or tiles, uncompressed or compressed in a
// way libtiff decodes), or is cut short.
bool Read_SRTM3_Tile(const std::string& path, int32_t latitude, int32_t longitude, clsMeshContour& grid,
                     std::string& message);
bool Read_ASTER_Tile(const std::string& path, int32_t latitude, int32_t longitude, clsMeshContour& grid,
                     std::string& message);
// The divided SRTM30 tile with the first column of the tile to the east and
// the first row of the one to the south; a neighbour without file lends
// the tile its own last column or row.
bool Read_SRTM30_Tile(const std::string& folder, int32_t latitude, int32_t longitude, clsMeshContour& grid,
                      std::string& message);
// The ETOPO5 grid of the range (ordered, Normalized_Range), its nodes on
// the samples (1/12 degree apart).
bool Read_ETOPO5_Range(const std::string& path, const World_Range& range, clsMeshContour& grid,
                       std::string& message);

// The whole reading of a tile source over the range into the contour map,
// a tile at a time.  Tiles without file are skipped, each named in
// `missing` (a line a tile: the folder and the names looked for); false
// with a message when a file cannot be read.
bool Read_World_Tiles(const World_Tile_Source& source, const std::string& folder, const World_Range& range,
                      clsMeshContour& grid, Contour_Map_Builder& map, ProgressLabel* files, ProgressLabel* work,
                      std::string& missing, std::string& message);
// The reading of ETOPO5.DOS of the folder over the range into the contour
// map as one grid; false with a message when the file is missing or cannot
// be read.
bool Read_ETOPO5_Elevation(const std::string& folder, const World_Range& range, clsMeshContour& grid,
                           Contour_Map_Builder& map, ProgressLabel* files, ProgressLabel* work, std::string& message);
