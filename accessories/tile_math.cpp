/*
 * Turns degrees into tile numbers and back, and builds on that the tile count of an area, the
 * choice of a zoom level and the list of tiles to draw. Choose_Tile_Zoom and Make_Tile_List both
 * measure the area with Count_Tiles, so a zoom accepted by the first stays within the bound of the
 * second. Column numbers stay unfolded until a tile's name and address are made.
 */
#include "accessories/tile_math.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Limit = 1099511627776.0;  // 2^40

int32_t Zoom_In_Range(int32_t z) { return std::clamp(z, 0, Max_Tile_Zoom); }

int64_t Floor_Held(double v) {
    // std::clamp lets NaN through and casting it to an integer is undefined, so non-finite values
    // become 0.
    if (!std::isfinite(v)) return 0;
    return static_cast<int64_t>(std::floor(std::clamp(v, -Limit, Limit)));
}

}  // namespace

void IdoKedo_to_TileXY(int32_t z, double longitude, double latitude, int64_t& column, int64_t& row) {
    z = Zoom_In_Range(z);
    if (latitude <= -90 || latitude >= 90) latitude = latitude < 0 ? -89.9999 : 89.9999;
    const double n = std::ldexp(1.0, z);
    // At zoom 2, n is 4: longitude 90 gives column 4 * 1.5 / 2 = 3.
    column = Floor_Held(n * (longitude / 180 + 1) / 2);
    row = Floor_Held(n * (Pi - std::log(std::tan((latitude / 2 + 45) * Pi / 180))) / (2 * Pi));
}

void TileXY_to_IdoKedo(int32_t z, int64_t column, int64_t row, double& north, double& west, double& south,
                       double& east) {
    z = Zoom_In_Range(z);
    const double n = std::ldexp(1.0, z);
    west = double(column) / n * 360 - 180;
    east = double(column + 1) / n * 360 - 180;
    auto latitude = [n](double r) { return 2 * std::atan(std::exp(Pi - 2 * Pi * r / n)) * 180 / Pi - 90; };
    north = latitude(double(row));
    south = latitude(double(row + 1));
}

void Normalize_TileXY(int32_t z, int64_t& column, int64_t& row) {
    const int64_t n = int64_t(1) << Zoom_In_Range(z);
    column %= n;
    // The remainder keeps the dividend's sign: at zoom 2, -1 % 4 is -1 and becomes 3.
    if (column < 0) column += n;
    row = std::clamp<int64_t>(row, 0, n - 1);
}

double Count_Tiles(int32_t z, double latitude1, double longitude1, double latitude2, double longitude2) {
    int64_t c1, r1, c2, r2;
    IdoKedo_to_TileXY(z, longitude1, latitude1, c1, r1);
    IdoKedo_to_TileXY(z, longitude2, latitude2, c2, r2);
    const double n = std::ldexp(1.0, Zoom_In_Range(z));
    // At zoom 2, from column 3 across to column 0: 4 - 3 + 1 = 2 columns.
    const double columns = c1 > c2 ? n + double(c2 - c1) + 1 : double(c2 - c1) + 1;
    return columns * (double(r2 - r1) + 1);
}

Tile_Zoom_Choice Choose_Tile_Zoom(const Tile_Service& s, const Tile_Area& a, int32_t speed) {
    const double limit = std::min<double>(double(speed) * 10, Tile_Count_Refused);
    Tile_Zoom_Choice c;
    const int32_t lowest = std::max<int32_t>(s.Min_Zoom, 0);
    int32_t z = std::min<int32_t>(s.Max_Zoom, Max_Tile_Zoom);
    c.Zoom = z;
    for (; z >= lowest; --z) {
        c.Zoom = z;
        c.Count = Count_Tiles(z, a.North, a.West, a.South, a.East);
        if (c.Count < limit) break;
    }
    // Missing the speed limit alone does not refuse: at speed 3 the limit is 30, yet 35 tiles at
    // the coarsest zoom still pass.
    c.Refused = c.Zoom < s.Min_Zoom || c.Zoom < 0 || s.Max_Zoom < s.Min_Zoom || c.Count >= Tile_Count_Refused;
    return c;
}

std::vector<Tile_Entry> Make_Tile_List(const Tile_Service& s, int32_t z, const Tile_Area& a) {
    std::vector<Tile_Entry> list;
    z = Zoom_In_Range(z);
    const double count = Count_Tiles(z, a.North, a.West, a.South, a.East);
    if (!(count >= 0) || count > 4096) return list;  // the zoom choice keeps it below 50
    int64_t c1, r1, c2, r2;
    IdoKedo_to_TileXY(z, a.West, a.North, c1, r1);
    IdoKedo_to_TileXY(z, a.East, a.South, c2, r2);
    if (c1 > c2) c2 += int64_t(1) << z;
    list.reserve(static_cast<size_t>(count));
    for (int64_t c = c1; c <= c2; ++c)
        for (int64_t r = r1; r <= r2; ++r) {
            int64_t column = c, row = r;
            Normalize_TileXY(z, column, row);
            Tile_Entry e;
            e.File_Name = Tile_Cache_File_Name(s, z, column, row);
            e.Address = Tile_Address(s, z, column, row);
            // Takes c, not the folded column: at zoom 2, c = 4 is requested as column 0 but has
            // its west edge at 180 degrees, not -180.
            TileXY_to_IdoKedo(z, c, row, e.North, e.West, e.South, e.East);
            list.push_back(std::move(e));
        }
    return list;
}
