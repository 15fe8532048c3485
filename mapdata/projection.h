// Map coordinates and latitude/longitude.
//
// A map's `Coordinate_Info` says how its coordinates relate to the earth:
//  - no system: whatever units the map was drawn in; nothing is converted;
//  - latitude/longitude: kilometres on a sphere of radius 6370 km in one of
//    five projections, X growing east from the central longitude `Center.X`,
//    Y growing south (the equator is Y = 0);
//  - plane rectangular: metres, X the easting and Y the negated northing.
//
// pi is taken as 3.141592 in every formula here (degrees become radians by
// x * 3.141592 / 180), in both directions, so a round trip returns its input
// to Single rounding.  Results are Single; the arithmetic is double.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/geometry.h"
#include "mapdata/coordinate_codes.h"
#include "mapdata/datum.h"

struct Map_Info;

// Latitude/longitude to map coordinates.  A plane rectangular map takes the
// easting as longitude and the northing as latitude (only Y is negated).
// Unknown system or projection codes leave X and Y as they were.
void IdoKedo_to_Zahyo(float& X, float& Y, float longitude, float latitude, const Map_Info& map);

// Map coordinates to latitude/longitude (easting/northing on a plane
// rectangular map).  Unknown codes leave the outputs as they were.
void Zahyo_to_IdoKedo(float& longitude, float& latitude, float X, float Y, const Map_Info& map);

// The same two conversions kept in double throughout, for a chain of
// conversions (map to map through a datum shift) that narrows to Single only
// when it stores the result.
void IdoKedo_to_Zahyo(double& X, double& Y, double longitude, double latitude, const Map_Info& map);
void Zahyo_to_IdoKedo(double& longitude, double& latitude, double X, double Y, const Map_Info& map);

// The same with a point record: X longitude, Y latitude.  Unknown codes give
// the input point back.
Point_Data Zahyo_to_IdoKedo_Point(const Point_Data& p, const Map_Info& map);

// The latitude/longitude rectangle a map rectangle covers: X1/X2 the western
// and eastern longitudes, Y1 the southern and Y2 the northern latitude.  The
// middle of each side is converted too, as meridians bend on a Sanson map.
Rect_Data Get_IdoKedo_Rect(const Rect_Data& r, const Map_Info& map);

// Horizontal scale factor of the map's projection at a map point: 1 for a
// map without a latitude/longitude system and for Sanson, 1/cos(latitude)
// (latitude held within +-89.9) for the cylindrical projections, and nothing
// for an unknown projection code (callers read that as 0).
std::optional<double> Get_Projection_Scale(float X, float Y, const Map_Info& map);

// Japanese names; an empty text for a code not listed.
std::string Get_Projection_Name(Map_Projection code);
std::string Get_Datum_Name(Geodetic_Datum code);
// The names of the projections, in the order of their rows.
std::vector<std::string> Get_Projection_Names();
// The name of the map's coordinate system; plane rectangular maps carry their
// zone number ("平面直角座標系12").
std::string Get_Coordinate_System_Name(const Map_Info& map);

// A point of the map already passed through `Zahyo_to_IdoKedo` (latitude/
// longitude of the map's datum, or easting/northing of a plane rectangular
// map) to JGD2000 latitude/longitude.  A map without a system, or on JGD2000
// in latitude/longitude, gives the input back.  On any failure (input that is
// not finite, a latitude beyond +-90, a plane map without a datum or with a
// zone outside 1..19, a refused or non-converging plane conversion) the
// outputs are left as they were and the status says why.
Coord_Status Convert_to_World_IdoKedo(float X, float Y, float& longitude, float& latitude, const Map_Info& map);

// JGD2000 latitude/longitude to the latitude/longitude of the map's datum,
// ready for `IdoKedo_to_Zahyo`.  Only meaningful for latitude/longitude maps:
// on any other map the outputs are still written (shifted for the Tokyo
// datum, otherwise the input) and Not_LatLong is returned so that the caller
// warns with its message.  Input that is not finite or a latitude beyond
// +-90 gives Bad_Value, and it and a failed datum shift leave the outputs as
// they were.
Coord_Status Convert_World_IdoKedo(float longitude, float latitude, float& X, float& Y, const Map_Info& map);

// Whether a well-known text (a .prj, the SRS of a GDAL .aux.xml) names a
// projected system (PROJCS in WKT 1, PROJCRS or PROJECTEDCRS in WKT 2):
// its numbers are then metres or feet of a projection, never degrees.
bool Wkt_Names_Projected_System(std::string_view wkt);
// Whether it names a geographic system (GEOGCS, GEOGCRS, GEODCRS) and no
// projected one: latitude/longitude in degrees.
bool Wkt_Names_Geographic_System(std::string_view wkt);
