/*
 * Turns pairs of coordinates into lengths and keeps no state between calls. The spherical routines
 * take degrees and give kilometres, while the plane ones stay in raw map units. Points of a
 * latitude/longitude map are first converted by Zahyo_to_IdoKedo and then share the great-circle
 * formula.
 */
#include "mapdata/distance.h"

#include <algorithm>
#include <cmath>

#include "mapdata/map_data.h"
#include "mapdata/projection.h"

namespace {

constexpr double Pi = 3.141592;

inline double Rad(double degrees) { return degrees * Pi / 180; }

}  // namespace

double Get_Sphere_Distance(double latitude1, double longitude1, double latitude2, double longitude2) {
    if (latitude1 == latitude2 && longitude1 == longitude2) return 0;
    const double a = std::cos(Rad((latitude1 + latitude2) / 2)) * std::sin(Rad((longitude1 - longitude2) / 2));
    const double b = std::sin(Rad((latitude1 - latitude2) / 2)) * std::cos(Rad((longitude1 - longitude2) / 2));
    const double s = std::sqrt(a * a + b * b);
    // atan(s / sqrt(1 - s^2)) is arcsin(s); written with atan2 it stays finite
    // for antipodal points, where s reaches 1 (or just above by rounding).
    const double sc = std::min(s, 1.0);
    // 12740 is twice the radius of 6370 km, because the arcsine yields half the central angle:
    // points a quarter turn apart give s = 0.707, an arcsine of 0.785 and about 10006 km.
    return 12740 * std::atan2(sc, std::sqrt(1 - sc * sc));
}

double Get_Distance(double X1, double Y1, double X2, double Y2) {
    return std::sqrt((X1 - X2) * (X1 - X2) + (Y1 - Y2) * (Y1 - Y2));
}

double Get_Distance_Point(const Point_Data& p1, const Point_Data& p2) { return Get_Distance(p1.X, p1.Y, p2.X, p2.Y); }

double Get_Distance_IdoKedo(float X1, float Y1, float X2, float Y2, const Map_Info& map) {
    float lon1 = X1, lat1 = Y1, lon2 = X2, lat2 = Y2;
    Zahyo_to_IdoKedo(lon1, lat1, X1, Y1, map);
    Zahyo_to_IdoKedo(lon2, lat2, X2, Y2, map);
    return Get_Sphere_Distance(lat1, lon1, lat2, lon2);
}

void Km_to_Degree(float km, float latitude, float& degrees_latitude, float& degrees_longitude) {
    degrees_latitude = float((360.0 * 3600) / (2 * Pi * 6370) * km / 3600);
    // The cosine widens the span away from the equator: 100 km is about 0.9 degrees of longitude
    // there and 1.8 at latitude 60.
    degrees_longitude = float((180.0 * 3600) / (Pi * 6370 * std::cos(Rad(latitude))) * km / 3600);
}
