/*
 * Converts between map coordinates and longitude/latitude, shifts positions between a map's datum
 * and JGD2000, and supplies display names and tests on well-known text. To_Zahyo and To_IdoKedo
 * hold the formulas, each the inverse of the other, and the public overloads, rectangle and scale
 * routines all go through them. From map to world, Zahyo_to_IdoKedo runs first and
 * Convert_to_World_IdoKedo second; the way back is Convert_World_IdoKedo, then IdoKedo_to_Zahyo.
 * Unknown codes and refused input are detected before the outputs are written.
 */
#include "mapdata/projection.h"

#include <cmath>

#include "common/text_split.h"
#include "mapdata/map_data.h"

namespace {

constexpr double Pi = 3.141592;
constexpr double R = 6370;  // km
// Keeps the Mercator formula finite: at latitude -90 the tangent is 0 and its logarithm minus
// infinity, and beyond a pole the tangent turns negative and has no logarithm.
constexpr float Mercator_Limit = 89.9999f;

inline double Rad(double degrees) { return degrees * Pi / 180; }

// The smaller of two values, the first when neither is smaller.
inline float Min_of(float a, float b) { return b < a ? b : a; }
// The larger of two values, the second when neither is larger.
inline float Max_of(float a, float b) { return a > b ? a : b; }

}  // namespace

namespace {

// Both directions compute in double.  `Narrow` is the type the inverse
// formulas hold their intermediate latitude or ratio in: Single for the
// stored-precision conversions, double for the chained ones.  The outputs
// are written only for a known system and projection.
bool To_Zahyo(double& X, double& Y, double longitude, double latitude, const Map_Info& map) {
    const Coordinate_Info& c = map.Coordinate;
    if (c.System == System_None) {
        X = longitude;
        Y = latitude;
        return true;
    }
    if (c.System == System_Plane) {
        X = longitude;
        Y = -latitude;
        return true;
    }
    if (c.System != System_LatLong) return false;

    const double dl = longitude - double(c.Center.X);
    double phi = latitude;
    switch (c.Projection) {
    case Map_Projection::Sanson:
        // Parallels shrink with the cosine of latitude: at 60 degrees one degree of longitude
        // spans about 55.6 km, half its length on the equator.
        X = dl * Pi / 180 * R * std::cos(Rad(phi));
        Y = -R * phi * Pi / 180;
        return true;
    case Map_Projection::Equirectangular:
        X = dl * R * Pi / 180;
        Y = -R * phi * Pi / 180;
        return true;
    case Map_Projection::Mercator:
        X = dl * Pi / 180 * R;
        if (latitude >= double(Mercator_Limit)) phi = Mercator_Limit;
        if (latitude <= -double(Mercator_Limit)) phi = -Mercator_Limit;
        Y = -R * std::log(std::tan(Rad(phi / 2 + 45)));
        return true;
    case Map_Projection::Miller:
        X = dl * Pi / 180 * R;
        // No clamp is needed at the poles: latitude 90 becomes an angle of 2 * 90 / 5 + 45 = 81
        // degrees, whose tangent is finite, and Y comes to about -14,670 km.
        Y = -R * std::log(std::tan(Rad(2 * phi / 5 + 45))) * 1.25;
        return true;
    case Map_Projection::Lambert:
        X = dl * Pi / 180 * R;
        Y = -R * std::sin(Rad(phi));
        return true;
    case Map_Projection::None: break;
    }
    return false;
}

template <typename Narrow>
bool To_IdoKedo(double& longitude, double& latitude, double x, double y, const Map_Info& map) {
    const Coordinate_Info& c = map.Coordinate;
    if (c.System == System_None) {
        longitude = x;
        latitude = y;
        return true;
    }
    if (c.System == System_Plane) {
        longitude = x;
        latitude = -y;
        return true;
    }
    if (c.System != System_LatLong) return false;

    const double l0 = c.Center.X;
    switch (c.Projection) {
    case Map_Projection::Sanson: {
        // Latitude has to be recovered from Y first, since the cosine that scaled X is needed to
        // undo it.
        const Narrow phi = Narrow(-y / R * 180 / Pi);
        latitude = phi;
        longitude = l0 + x * 180 / (R * Pi * std::cos(Rad(phi)));
        return true;
    }
    case Map_Projection::Equirectangular:
        latitude = -y / R * 180 / Pi;
        longitude = l0 + x * 180 / (R * Pi);
        return true;
    case Map_Projection::Mercator: {
        longitude = l0 + x * 180 / (R * Pi);
        const Narrow t = Narrow(std::exp(-y / R));
        latitude = 2 * std::atan(double(t)) * 180 / Pi - 90;
        return true;
    }
    case Map_Projection::Miller: {
        longitude = l0 + x * 180 / (R * Pi);
        const Narrow t = Narrow(std::exp(-y / (R * 1.25)));
        // Solves 2 * phi / 5 + 45 = angle for phi, which is angle * 5 / 2 - 112.5; an angle of 81
        // degrees gives 202.5 - 112.5 = 90.
        latitude = std::atan(double(t)) * 5 / 2 * 180 / Pi - 112.5;
        return true;
    }
    case Map_Projection::Lambert: {
        longitude = l0 + x * 180 / (R * Pi);
        const Narrow s = Narrow(-y / R);
        // A Y at or beyond the pole's 6370 km is held at the pole, as the square root below would
        // be zero or taken of a negative number. Within range this is an arcsine: y = -3185 gives
        // s = 0.5 and latitude 30.
        if (s >= 1)
            latitude = 90;
        else if (s <= -1)
            latitude = -90;
        else
            latitude = std::atan(s / std::sqrt(1 - double(s) * s)) * 180 / Pi;
        return true;
    }
    case Map_Projection::None: break;
    }
    return false;
}

}  // namespace

void IdoKedo_to_Zahyo(float& X, float& Y, float longitude, float latitude, const Map_Info& map) {
    double x = 0, y = 0;
    // Returning here keeps the zeros in x and y from replacing the caller's values.
    if (!To_Zahyo(x, y, longitude, latitude, map)) return;
    X = float(x);
    Y = float(y);
}

void IdoKedo_to_Zahyo(double& X, double& Y, double longitude, double latitude, const Map_Info& map) {
    To_Zahyo(X, Y, longitude, latitude, map);
}

void Zahyo_to_IdoKedo(float& longitude, float& latitude, float X, float Y, const Map_Info& map) {
    double lon = 0, lat = 0;
    if (!To_IdoKedo<float>(lon, lat, X, Y, map)) return;
    longitude = float(lon);
    latitude = float(lat);
}

void Zahyo_to_IdoKedo(double& longitude, double& latitude, double X, double Y, const Map_Info& map) {
    To_IdoKedo<double>(longitude, latitude, X, Y, map);
}

Point_Data Zahyo_to_IdoKedo_Point(const Point_Data& p, const Map_Info& map) {
    Point_Data q = p;
    Zahyo_to_IdoKedo(q.X, q.Y, p.X, p.Y, map);
    return q;
}

Rect_Data Get_IdoKedo_Rect(const Rect_Data& r, const Map_Info& map) {
    const float ym = (r.Y1 + r.Y2) / 2;
    const float xs[6] = {r.X1, r.X1, r.X1, r.X2, r.X2, r.X2};
    const float ys[6] = {r.Y1, ym, r.Y2, r.Y1, ym, r.Y2};
    float lon[6], lat[6];
    for (int i = 0; i < 6; ++i) {
        // Seeds the outputs with the map coordinates, because the conversion leaves them alone for
        // an unknown code and the arrays would then be read uninitialised.
        lon[i] = xs[i];
        lat[i] = ys[i];
        Zahyo_to_IdoKedo(lon[i], lat[i], xs[i], ys[i], map);
    }
    Rect_Data out;
    // Index 0 lies on r.Y1 and index 2 on r.Y2; the smaller map Y is the northern one, so it fills
    // Y2. Latitude does not depend on X in any projection, so the left side is enough.
    out.Y2 = lat[0];
    out.Y1 = lat[2];
    out.X1 = Min_of(Min_of(lon[0], lon[1]), lon[2]);
    out.X2 = Max_of(Max_of(lon[3], lon[4]), lon[5]);
    return out;
}

std::optional<double> Get_Projection_Scale(float X, float Y, const Map_Info& map) {
    const Coordinate_Info& c = map.Coordinate;
    if (c.System != System_LatLong) return 1.0;
    if (c.Projection == Map_Projection::Sanson) return 1.0;
    // Must precede the conversion: for an unknown code lat would stay 0 and the result would be a
    // plausible 1.
    if (!Is_Map_Projection(c.Projection)) return std::nullopt;
    float lon = 0, lat = 0;
    Zahyo_to_IdoKedo(lon, lat, X, Y, map);
    double phi = lat;
    // Holds the cosine away from zero, which caps the factor at about 573; latitude 60 gives 2.
    if (phi < -89.9) phi = -89.9;
    if (phi > 89.9) phi = 89.9;
    return 1 / std::cos(phi * Pi / 180);
}

std::string Get_Projection_Name(Map_Projection code) {
    if (code == Map_Projection::None) return "設定なし";
    return Is_Map_Projection(code) ? Map_Projections[static_cast<std::size_t>(Stored_Number(code))].Name : "";
}

std::vector<std::string> Get_Projection_Names() {
    std::vector<std::string> names;
    for (const Map_Projection_Row& r : Map_Projections) names.emplace_back(r.Name);
    return names;
}

std::string Get_Datum_Name(Geodetic_Datum code) {
    switch (code) {
    case Datum_None: return "設定なし";
    case Datum_Tokyo: return "日本測地系";
    case Datum_JGD2000: return "世界測地系";
    }
    return "";
}

std::string Get_Coordinate_System_Name(const Map_Info& map) {
    switch (map.Coordinate.System) {
    case System_None: return "設定なし";
    case System_LatLong: return "緯度経度";
    case System_Plane: return "平面直角座標系" + std::to_string(map.Coordinate.Zone);
    }
    return "";
}

Coord_Status Convert_to_World_IdoKedo(float X, float Y, float& longitude, float& latitude, const Map_Info& map) {
    const Coordinate_Info& c = map.Coordinate;
    if (!std::isfinite(X) || !std::isfinite(Y)) return Coord_Status::Bad_Value;
    float lon = X, lat = Y;
    // Coordinates of a map without a system are no latitude/longitude, whatever
    // its datum field says (it defaults to the Tokyo datum): nothing to shift.
    if (c.System == System_None) {
        longitude = lon;
        latitude = lat;
        return Coord_Status::OK;
    }
    if (c.System == System_Plane) {
        if (c.Datum != Datum_Tokyo && c.Datum != Datum_JGD2000) return Coord_Status::No_Datum;
        // Zone 0 is the record's unset value, no zone of the plane system.
        if (c.Zone < 1 || c.Zone > 19) return Coord_Status::Bad_Zone;
        double phi = 0, lam = 0;
        // The northing Y goes first, then the easting X. On the Tokyo datum the result is still
        // Tokyo latitude/longitude, so it goes on through the shift below.
        const Coord_Status st = Heimen_to_IdoKedo(c.Datum == Datum_Tokyo ? 1 : 2, c.Zone, Y, X, phi, lam);
        if (st != Coord_Status::OK) return st;
        lon = float(lam);
        lat = float(phi);
    }
    if (c.Datum == Datum_Tokyo) {
        double phi = 0, lam = 0;
        const Coord_Status st = Tokyo_to_JGD(lat, lon, phi, lam);
        if (st != Coord_Status::OK) return st;
        lon = float(lam);
        lat = float(phi);
    } else if (std::fabs(lat) > 90) {
        return Coord_Status::Bad_Value;
    }
    longitude = lon;
    latitude = lat;
    return Coord_Status::OK;
}

Coord_Status Convert_World_IdoKedo(float longitude, float latitude, float& X, float& Y, const Map_Info& map) {
    const Coordinate_Info& c = map.Coordinate;
    if (!std::isfinite(longitude) || !std::isfinite(latitude) || std::fabs(latitude) > 90)
        return Coord_Status::Bad_Value;
    float x = longitude, y = latitude;
    if (c.Datum == Datum_Tokyo) {
        double phi = 0, lam = 0;
        const Coord_Status st = JGD_to_Tokyo(latitude, longitude, phi, lam);
        if (st != Coord_Status::OK) return st;
        x = float(lam);
        y = float(phi);
    }
    X = x;
    Y = y;
    // The outputs are already stored here, so Not_LatLong differs from the statuses returned
    // above, which leave X and Y unchanged.
    return c.System == System_LatLong ? Coord_Status::OK : Coord_Status::Not_LatLong;
}

namespace {

// Searches for each keyword anywhere in the text, which must already be in capitals. The bracket
// ties a match to the opening of an element rather than to a word inside a name.
bool Wkt_Has_Keyword(const std::string& upper, std::initializer_list<const char*> keywords) {
    for (const char* k : keywords)
        if (upper.find(k) != std::string::npos) return true;
    return false;
}

}  // namespace

bool Wkt_Names_Projected_System(std::string_view wkt) {
    return Wkt_Has_Keyword(Upper_Ascii(wkt), {"PROJCS[", "PROJCRS[", "PROJECTEDCRS["});
}

bool Wkt_Names_Geographic_System(std::string_view wkt) {
    const std::string u = Upper_Ascii(wkt);
    // A projected system contains the geographic system it is built on, so PROJCS[... GEOGCS[...]]
    // holds both keywords, and in WKT 2 the nested BASEGEOGCRS[ includes the text GEOGCRS[. The
    // second test rules these out.
    return Wkt_Has_Keyword(u, {"GEOGCS[", "GEOGCRS[", "GEODCRS[", "GEOGRAPHICCRS["}) &&
           !Wkt_Has_Keyword(u, {"PROJCS[", "PROJCRS[", "PROJECTEDCRS["});
}
