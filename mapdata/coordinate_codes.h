// The stored codes of a map's coordinate system, datum and projection
// (`Coordinate_Info`), each an enum class with one table of its rows: a
// bare number does not compile where a code is meant, and the codecs (map
// files, the world-map index, window choices) cast with `Stored_Number`
// and `Stored_*`, which keep a number no row has as it is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// ---- coordinate systems -----------------------------------------------------

enum class Coord_System : int32_t {
    None = -1,    // 設定なし
    LatLong = 0,  // 緯度経度
    Plane = 1,    // 平面直角座標系, with its zone in `Coordinate_Info::Zone`
};
inline constexpr Coord_System System_None = Coord_System::None;
inline constexpr Coord_System System_LatLong = Coord_System::LatLong;
inline constexpr Coord_System System_Plane = Coord_System::Plane;

constexpr int32_t Stored_Number(Coord_System s) { return static_cast<int32_t>(s); }
constexpr Coord_System Stored_Coord_System(int32_t n) { return static_cast<Coord_System>(n); }

// ---- datums -----------------------------------------------------------------

enum class Geodetic_Datum : int32_t {
    None = -1,    // 設定なし
    Tokyo = 0,    // 日本測地系
    JGD2000 = 1,  // 世界測地系
};
inline constexpr Geodetic_Datum Datum_None = Geodetic_Datum::None;
inline constexpr Geodetic_Datum Datum_Tokyo = Geodetic_Datum::Tokyo;
inline constexpr Geodetic_Datum Datum_JGD2000 = Geodetic_Datum::JGD2000;

constexpr int32_t Stored_Number(Geodetic_Datum d) { return static_cast<int32_t>(d); }
constexpr Geodetic_Datum Stored_Geodetic_Datum(int32_t n) { return static_cast<Geodetic_Datum>(n); }

// ---- projections of latitude/longitude maps ---------------------------------

enum class Map_Projection : int32_t {
    None = -1,
    Sanson = 0,
    Equirectangular = 1,
    Mercator = 2,
    Miller = 3,
    Lambert = 4,  // Lambert cylindrical equal-area
};

constexpr int32_t Stored_Number(Map_Projection p) { return static_cast<int32_t>(p); }
constexpr Map_Projection Stored_Map_Projection(int32_t n) { return static_cast<Map_Projection>(n); }

struct Map_Projection_Row {
    Map_Projection Projection;
    const char* Name;  // as the windows list it and the data information shows it
    bool Equal_Area;   // areas are measured in the map's own projection, not Lambert's
};

// The projections a map can be drawn in, in their order in the windows
// that offer them (the shapefile import, the projection conversion).  The
// formulas are switches over `Map_Projection` without a default
// (mapdata/projection.cpp, output/world_file.cpp), so a new row fails to
// compile until each has its case.
inline constexpr std::array<Map_Projection_Row, 5> Map_Projections = {{
    {Map_Projection::Sanson, "サンソン図法", true},
    {Map_Projection::Equirectangular, "正距円筒図法", false},
    {Map_Projection::Mercator, "メルカトル図法", false},
    {Map_Projection::Miller, "ミラー図法", false},
    {Map_Projection::Lambert, "ランベルト正積円筒図法", true},
}};

// Row n is the projection of stored number n, so a window's choice n is
// the projection of that number.
static_assert([] {
    for (std::size_t i = 0; i < Map_Projections.size(); ++i)
        if (Stored_Number(Map_Projections[i].Projection) != static_cast<int32_t>(i)) return false;
    return true;
}());

constexpr bool Is_Map_Projection(Map_Projection p) {
    return Stored_Number(p) >= 0 && static_cast<std::size_t>(Stored_Number(p)) < Map_Projections.size();
}

// The row of a projection; only for one that Is_Map_Projection.
constexpr const Map_Projection_Row& Map_Projection_Of(Map_Projection p) {
    return Map_Projections[static_cast<std::size_t>(Stored_Number(p))];
}

// The projection a window's choice n stands for (row n), None for no row.
constexpr Map_Projection Map_Projection_At(int32_t n) {
    return n >= 0 && static_cast<std::size_t>(n) < Map_Projections.size()
               ? Map_Projections[static_cast<std::size_t>(n)].Projection
               : Map_Projection::None;
}
