// The start and the end of an import run that the importers share.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/geometry.h"
#include "mapdata/coordinate_codes.h"

struct Map_Data;
struct Map_Info;
struct Map_Object;
struct Map_Import_Env;
class ProgressLabel;

// The header of a new latitude/longitude map on the Sanson projection:
// scale 1 "km", the comment, the datum (Datum_Tokyo or Datum_JGD2000) and the
// projection centre (longitude, latitude).
void Set_LatLong_Header(Map_Info& info, const std::string& comment, Geodetic_Datum datum, Point_Data center);

// The header of a new map in metres of a plane rectangular zone: scale 1000
// "km", the comment, the datum (Datum_Tokyo or Datum_JGD2000) and the zone.
void Set_Plane_Header(Map_Info& info, const std::string& comment, Geodetic_Datum datum, int32_t zone);

// Line rectangles (north angle 0), end connections, the first
// representative point of every line object (on its first line) and polygon
// object (inside it), object rectangles, the group/line-kind links of the
// link text (an empty text keeps the links the readers set), the extent and
// the compass.  With `recompute`, only the objects it accepts get their
// representative point there; the others keep the one their reader gave them.
void Finish_With_Representative_Points(Map_Data& map, const std::string& link_text, const Map_Import_Env& env,
                                       ProgressLabel* progress,
                                       const std::function<bool(const Map_Object&)>& recompute = {});
