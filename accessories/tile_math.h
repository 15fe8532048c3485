// Tile arithmetic of the web tile services: spherical Web Mercator in the
// XYZ scheme (rows counted from the north; a TMS service's request row is
// flipped by Tile_Address in viewrecords/tile_service.h), the choice of the
// zoom level for a view and the list of tiles that cover it.
//
// Latitudes and longitudes are degrees of world geodetic coordinates, in
// double precision, and pi is exact here (unlike the program's angle
// conversions): the tile edges must meet those of the tile servers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewrecords/tile_service.h"

// The highest zoom level the arithmetic takes (Tile_Address refuses more).
constexpr int32_t Max_Tile_Zoom = 30;

// Column and row of the tile holding the point at zoom z (0 .. 30).  A
// latitude at or beyond +-90 counts as +-89.9999.  Nothing is clamped: a
// point north of 85.0511 degrees gives a negative row, one beyond 180
// degrees of longitude a column of 2^z or more (Normalize_TileXY folds them
// in).  Values beyond +-2^40 (far-off points) are held there.
void IdoKedo_to_TileXY(int32_t z, double longitude, double latitude, int64_t& column, int64_t& row);

// The edges of tile (column, row) at zoom z.
void TileXY_to_IdoKedo(int32_t z, int64_t column, int64_t row, double& north, double& west, double& south,
                       double& east);

// Folds the column into 0 .. 2^z - 1 (the earth repeats east and west) and
// clamps the row to 0 .. 2^z - 1.
void Normalize_TileXY(int32_t z, int64_t& column, int64_t& row);

// The number of tiles covering the rectangle whose north-west corner is
// (latitude1, longitude1) and south-east corner (latitude2, longitude2);
// when the west column lies east of the east column (the rectangle crosses
// the 180 degree meridian) the columns wrap round.
double Count_Tiles(int32_t z, double latitude1, double longitude1, double latitude2, double longitude2);

// A latitude/longitude rectangle (north >= south, west <= east).
struct Tile_Area {
    double North = 0;
    double West = 0;
    double South = 0;
    double East = 0;
};

// Tiles one drawing may take; a view needing this many even at the
// coarsest zoom is not drawn.
constexpr int32_t Tile_Count_Refused = 50;

// The zoom level for an area: the finest zoom of the service with fewer
// than min(BackImageSpeed x 10, 50) tiles, or the service's coarsest zoom
// when none has.  Refused (with the count) when that zoom is below the
// service's minimum zoom or needs 50 tiles or more.
struct Tile_Zoom_Choice {
    int32_t Zoom = 0;
    double Count = 0;
    bool Refused = false;
};
Tile_Zoom_Choice Choose_Tile_Zoom(const Tile_Service& service, const Tile_Area& area, int32_t back_image_speed);

// One tile of a tile list.
struct Tile_Entry {
    std::string File_Name;  // cache file name (Tile_Cache_File_Name)
    double West = 0;        // edges, degrees
    double North = 0;
    double East = 0;
    double South = 0;
    std::string Address;  // download address; empty when the service has no server
};

// The tiles covering the area at zoom z, column by column from the west and
// in each column from north to south.  Requests and file names carry the
// folded column and the clamped row; the edges are those of the column as
// counted across the area, so a view reaching over 180 degrees places the
// tiles beside each other.  A row beyond the grid lists its edge tile again.
std::vector<Tile_Entry> Make_Tile_List(const Tile_Service& service, int32_t z, const Tile_Area& area);
