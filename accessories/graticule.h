// The graticule of a latitude/longitude map: lines of equal latitude and
// longitude at set intervals over the visible map, carried through the
// map's projection (meridians of the Sanson projection as polylines with
// one vertex per pixel of their bulge).
#pragma once

#include <vector>

#include "common/geometry.h"
#include "draw/map_pass.h"

struct Graticule_Line {
    bool Meridian = false;
    double Value = 0;                  // its latitude or longitude, degrees
    std::vector<Point_Data> LonLat;    // vertices: X longitude, Y latitude
    std::vector<Point_Data> Map;       // the same through the projection
    std::vector<Device_Point> Device;  // and on the device
};

// The lines; none for intervals that are not positive (and at most 10,000
// of each kind, so that tiny intervals on a wide view cannot stall a drawing).
std::vector<Graticule_Line> Layout_Graticule(const Map_Draw_Pass& pass);
void Draw_IdoKedo_Lines(Map_Draw_Pass& pass);
