#include "mapdata/distance.h"

#include <algorithm>
#include <cmath>

#include "mapdata/map_data.h"
#include "mapdata/projection.h"

namespace {

constexpr double Pi = 3.141592;

inline double Rad(double degrees) { return degrees * Pi / 180; }

}  // namespace

double Get_Sphere_Distance(double latitude1, double longitude1, double latitude2,
                           double longitude2) {
    if (latitude1 == latitude2 && longitude1 == longitude2) return 0;
    const double a = std::cos(Rad((latitude1 + latitude2) / 2)) *
                     std::sin(Rad((longitude1 - longitude2) / 2));
    const double b = std::sin(Rad((latitude1 - latitude2) / 2)) *
                     std::cos(Rad((longitude1 - longitude2) / 2));
    const double s = std::sqrt(a * a + b * b);
    // atan(s / sqrt(1 - s^2)) is arcsin(s); written with atan2 it stays finite
    // for antipodal points, where s reaches 1 (or just above by rounding).
    const double sc = std::min(s, 1.0);
    return 12740 * std::atan2(sc, std::sqrt(1 - sc * sc));
}

double Get_Distance(double X1, double Y1, double X2, double Y2) {
    return std::sqrt((X1 - X2) * (X1 - X2) + (Y1 - Y2) * (Y1 - Y2));
}

double Get_Distance_Point(const Point_Data& p1, const Point_Data& p2) {
    return Get_Distance(p1.X, p1.Y, p2.X, p2.Y);
}

double Get_Distance_IdoKedo(float X1, float Y1, float X2, float Y2, const Map_Info& map) {
    float lon1 = X1, lat1 = Y1, lon2 = X2, lat2 = Y2;
    Zahyo_to_IdoKedo(lon1, lat1, X1, Y1, map);
    Zahyo_to_IdoKedo(lon2, lat2, X2, Y2, map);
    return Get_Sphere_Distance(lat1, lon1, lat2, lon2);
}

void Km_to_Degree(float km, float latitude, float& degrees_latitude,
                  float& degrees_longitude) {
    degrees_latitude = float((360.0 * 3600) / (2 * Pi * 6370) * km / 3600);
    degrees_longitude =
        float((180.0 * 3600) / (Pi * 6370 * std::cos(Rad(latitude))) * km / 3600);
}

double Get_Point_Segment_Distance(float X, float Y, float X1, float Y1, float X2, float Y2,
                                  float& nearest_X, float& nearest_Y) {
    const double px = X, py = Y, x1 = X1, y1 = Y1, x2 = X2, y2 = Y2;
    const double dx = x2 - x1, dy = y2 - y1;
    const double d1 = Get_Distance(px, py, x1, y1);
    const double d2 = Get_Distance(px, py, x2, y2);

    if (dx == 0) {
        if (std::min(y1, y2) <= py && py <= std::max(y1, y2)) {
            nearest_X = X1;
            nearest_Y = Y;
            return std::fabs(px - x1);
        }
    } else if (dy == 0) {
        if (std::min(x1, x2) <= px && px <= std::max(x1, x2)) {
            nearest_X = X;
            nearest_Y = Y1;
            return std::fabs(py - y1);
        }
    } else {
        // Foot of the perpendicular, as the fraction t along the segment
        // (the intersection of the segment's line with the perpendicular
        // through the point, without the cancellation of slope-intercept form).
        const double len2 = dx * dx + dy * dy;
        const double t = ((px - x1) * dx + (py - y1) * dy) / len2;
        const double xf = x1 + t * dx;
        if (std::min(x1, x2) <= xf && xf <= std::max(x1, x2)) {
            nearest_X = float(xf);
            nearest_Y = float(y1 + t * dy);
            return std::fabs(x1 * dy + py * dx - px * dy - y1 * dx) / std::sqrt(len2);
        }
    }
    if (d1 < d2) {
        nearest_X = X1;
        nearest_Y = Y1;
        return d1;
    }
    nearest_X = X2;
    nearest_Y = Y2;
    return d2;
}
