// Map projections against PROJ, with angles scaled by k = 3.141592/pi so that
// PROJ evaluates the same formulas as the map's own value of pi.

#include "mapdata/projection.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include <gtest/gtest.h>

#include "coords_tool.h"
#include "mapdata/map_data.h"

using coords_test::K;
using coords_test::Num;
using coords_test::Run_Tool;
using coords_test::Ulps;

namespace {

constexpr double Pi_Map = coords_test::Pi_Map;
// Sphere radius in kilometres. Run_Tool's commands pass the same sphere as +R=6370000 in metres,
// so a change here needs the same change there.
constexpr double R = 6370;

// Builds the smallest map record the conversions need. Fields not named here keep the defaults of
// Map_Info. The zone matters on plane rectangular maps, the projection and centre on
// latitude/longitude maps.
Map_Info Make_Map(Coord_System system, Map_Projection projection, float center_lon,
                  Geodetic_Datum datum = Datum_JGD2000, int16_t zone = 0) {
    Map_Info m;
    m.Coordinate.System = system;
    m.Coordinate.Projection = projection;
    m.Coordinate.Datum = datum;
    m.Coordinate.Zone = zone;
    m.Coordinate.Center.X = center_lon;
    m.Coordinate.Center.Y = 0;
    return m;
}

// Pairs a projection code with the PROJ projection that has the same spherical formula, plus what
// is needed to feed both sides the same angle.
struct Projection_Case {
    Map_Projection code;
    const char* proj_name;
    // The offset comes from the constant inside the tangent. Mercator takes tan(45 + lat/2) in
    // degrees, so scaling the whole angle needs lat' = k * lat + 90 * (k - 1). Miller takes tan(45
    // + 0.4 * lat), and 45 / 0.4 gives 112.5. Formulas without such a constant need 0.
    double lat_offset;  // PROJ's latitude = k * latitude + lat_offset * (k - 1)
    // Limits the world part of the grid to -max_lat..max_lat. The denser points over Japan do not
    // depend on it.
    double max_lat;
};

const Projection_Case Projections[] = {
    {Map_Projection::Sanson, "sinu", 0, 89},    {Map_Projection::Equirectangular, "eqc", 0, 89},
    {Map_Projection::Mercator, "merc", 90, 85}, {Map_Projection::Miller, "mill", 112.5, 89},
    {Map_Projection::Lambert, "cea", 0, 89},
};

struct LonLat {
    float lon, lat;
};

// World points around the central longitude, and a denser set over Japan.
std::vector<LonLat> Grid(float center, double max_lat) {
    std::vector<LonLat> g;
    // Gives 17 x 13 = 221 points, with longitudes from center - 175 to center + 172.2. The middle
    // row, j = 6, lies on the equator.
    for (int i = 0; i <= 16; ++i)
        for (int j = 0; j <= 12; ++j)
            g.push_back({float(center - 175 + 21.7 * i), float(-max_lat + 2 * max_lat * j / 12)});
    // Gives 11 x 11 = 121 points from 122.3E to 153.3E and 24.1N to 46.1N, whatever the centre is.
    // With the centre at -100.5 they lie up to 253.8 degrees from it, so offsets beyond 180 are
    // covered too.
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j) g.push_back({float(122.3 + 3.1 * i), float(24.1 + 2.2 * j)});
    return g;
}

// Largest error of rounding v to float, taken as half the gap to the next float above. At 135 the
// gap is 2^-16, so the result is about 7.6e-6.
double Half_Ulp(double v) {
    const float f = std::fabs(float(v));
    return (std::nextafter(f, INFINITY) - f) / 2.0;
}

struct Tolerance {
    double lon, lat;
};

// How far the inverse may lie from the exact one: the Single rounding of the
// result plus that of the intermediate value it rounds to Single (t of
// Mercator and Miller, s of Lambert, the latitude used by Sanson's cosine).
Tolerance Inverse_Tolerance(Map_Projection code, float lat, double dlon, double center, float Y) {
    const double deg = 180 / Pi_Map;
    // Longitude is rounded twice, once as the offset from the centre and once after the centre is
    // added. Latitude starts with the rounding of its final value alone.
    double lat_tol = Half_Ulp(lat), lon_tol = Half_Ulp(dlon) + Half_Ulp(dlon + center);
    const double y = Y;
    switch (code) {
    case Map_Projection::Sanson:
        // Sanson divides the offset by cos(lat), so a latitude error e in radians moves the
        // longitude by about dlon * tan(lat) * e. Dividing by deg turns the half ulp of the
        // latitude into radians.
        lon_tol += std::fabs(dlon) * std::tan(std::fabs(lat) * Pi_Map / 180) * Half_Ulp(lat) / deg;
        break;
    case Map_Projection::Mercator: {
        // Y grows southward, so t is above 1 in the north and below 1 in the south. The latitude
        // comes from 2 * atan(t), whose slope 2 / (1 + t * t) carries the rounding of t into the
        // result.
        const double t = std::exp(-y / R);
        lat_tol += 2 * Half_Ulp(t) / (1 + t * t) * deg;
        break;
    }
    case Map_Projection::Miller: {
        // Same reasoning as Mercator, with Miller's factors: Y is divided by 1.25 * R and the
        // latitude comes from 2.5 * atan(t).
        const double t = std::exp(-y / (R * 1.25));
        lat_tol += 2.5 * Half_Ulp(t) / (1 + t * t) * deg;
        break;
    }
    case Map_Projection::Lambert: {
        const double s = -y / R;
        // The slope of asin(s) is 1 / sqrt(1 - s * s), which grows without bound toward the poles.
        // The floor of 1e-12 keeps the root real and the divisor above zero when s reaches or
        // passes 1.
        lat_tol += Half_Ulp(s) / std::sqrt(std::max(1e-12, 1 - s * s)) * deg;
        break;
    }
    // Equirectangular arrives here, as it has no rounded intermediate value that needs an extra
    // term.
    default: break;
    }
    // One percent of slack covers the first-order estimates above, and 1e-12 keeps both tolerances
    // above zero for use as divisors.
    return {lon_tol * 1.01 + 1e-12, lat_tol * 1.01 + 1e-12};
}

}  // namespace

// For each projection and centre, sends the grid through PROJ and through the map's forward
// formula, then sends the map's own rounded coordinates through both inverses. Each PROJ result is
// matched to its grid point by index, so the line counts are asserted before indexing.
TEST(Projection, ForwardAndInverseMatchProj) {
    for (const auto& pc : Projections) {
        for (float center : {135.0f, 0.0f, -100.5f}) {
            const Map_Info map = Make_Map(System_LatLong, pc.code, center);
            const auto grid = Grid(center, pc.max_lat);
            std::vector<std::string> fwd_lines;
            for (const auto& p : grid) {
                // Only the offset from the centre is scaled, because PROJ subtracts lon_0 before
                // it multiplies by pi. Scaling the whole longitude would also shift the centre.
                const double lon = center + K * (double(p.lon) - center);
                const double lat = K * p.lat + pc.lat_offset * (K - 1);
                fwd_lines.push_back(Num(lon) + " " + Num(lat));
            }
            // +over stops PROJ from wrapping longitudes. Without it, 153.3E seen from a centre of
            // -100.5 would be treated as 106.2 degrees west of it instead of 253.8 degrees east.
            const std::string cmd =
                std::string("proj -f %.12f +proj=") + pc.proj_name + " +R=6370000 +over +lon_0=" + Num(center);
            const auto fwd = Run_Tool(cmd, fwd_lines);
            ASSERT_EQ(fwd.size(), grid.size());

            std::vector<std::string> inv_lines;
            std::vector<std::pair<float, float>> xy;
            double worst_fwd = 0;
            for (size_t i = 0; i < grid.size(); ++i) {
                ASSERT_GE(fwd[i].size(), 2u);
                float X = 0, Y = 0;
                IdoKedo_to_Zahyo(X, Y, grid[i].lon, grid[i].lat, map);
                // PROJ answers in metres with north positive, while the map uses kilometres with Y
                // growing southward, hence the division by 1000 and the minus sign.
                worst_fwd = std::max({worst_fwd, Ulps(X, fwd[i][0] / 1000), Ulps(Y, -fwd[i][1] / 1000)});
                xy.push_back({X, Y});
                // The inverse starts from the rounded X and Y, not from PROJ's exact values. Both
                // inverses then see the same point, and the forward rounding does not count as an
                // inverse error.
                inv_lines.push_back(Num(double(X) * 1000) + " " + Num(-double(Y) * 1000));
            }
            // Both sides round the same double formula to Single.
            EXPECT_LE(worst_fwd, 0.5 + 1e-6) << pc.proj_name << " centre " << center;

            const auto inv = Run_Tool(
                "proj -I -f %.14f +proj=" + std::string(pc.proj_name) + " +R=6370000 +over +lon_0=" + Num(center),
                inv_lines);
            ASSERT_EQ(inv.size(), grid.size());
            double worst_inv = 0;
            for (size_t i = 0; i < grid.size(); ++i) {
                ASSERT_GE(inv[i].size(), 2u);
                float lon = 0, lat = 0;
                Zahyo_to_IdoKedo(lon, lat, xy[i].first, xy[i].second, map);
                // Undoes the scaling of the forward input, so PROJ's angles are compared in the
                // map's own degrees.
                const double want_lon = center + (inv[i][0] - center) / K;
                const double want_lat = (inv[i][1] - pc.lat_offset * (K - 1)) / K;
                const Tolerance tol = Inverse_Tolerance(pc.code, lat, lon - center, center, xy[i].second);
                // Errors are kept as fractions of their tolerance, so one limit of 1.0 serves
                // longitude and latitude at every grid point.
                worst_inv =
                    std::max({worst_inv, std::fabs(lon - want_lon) / tol.lon, std::fabs(lat - want_lat) / tol.lat});

                // The round trip returns the input to the precision of the
                // Single map coordinates (about a metre).
                const double c = std::cos(grid[i].lat * Pi_Map / 180);
                // Near the poles a small error in X or Y becomes a large one in degrees, so the
                // round trip is checked up to 60 degrees only. There c * c is 0.25, and the
                // longitude tolerance has grown from 2e-5 to 8e-5.
                if (std::fabs(grid[i].lat) <= 60) {
                    EXPECT_NEAR(lat, grid[i].lat, 2e-5) << pc.proj_name << " " << grid[i].lat;
                    EXPECT_NEAR(lon, grid[i].lon, 2e-5 / (c * c)) << pc.proj_name << " " << grid[i].lon;
                }
            }
            // Agreement up to the Single rounding of the inverse's own
            // intermediate values.
            EXPECT_LE(worst_inv, 1.0) << pc.proj_name << " centre " << center;
        }
    }
}

TEST(Projection, EdgeCasesOfTheFormulas) {
    // No system: identity both ways.  Plane rectangular: only Y is negated.
    float X = 0, Y = 0, lon = 0, lat = 0;
    const Map_Info none = Make_Map(System_None, Map_Projection::None, 0);
    IdoKedo_to_Zahyo(X, Y, 12.5f, -3.25f, none);
    EXPECT_EQ(X, 12.5f);
    EXPECT_EQ(Y, -3.25f);
    Zahyo_to_IdoKedo(lon, lat, 7, 8, none);
    EXPECT_EQ(lon, 7);
    EXPECT_EQ(lat, 8);
    const Map_Info plane = Make_Map(System_Plane, Map_Projection::None, 0, Datum_JGD2000, 9);
    IdoKedo_to_Zahyo(X, Y, 1000, 2000, plane);
    EXPECT_EQ(X, 1000);
    EXPECT_EQ(Y, -2000);
    Zahyo_to_IdoKedo(lon, lat, 1000, -2000, plane);
    EXPECT_EQ(lon, 1000);
    EXPECT_EQ(lat, 2000);

    // Unknown codes leave the outputs as they were.
    X = 5, Y = 6;
    // Projection code 9 and, in the next call, system code 4 match no known value. X and Y were
    // preset to 5 and 6, so any write would show.
    IdoKedo_to_Zahyo(X, Y, 135, 35, Make_Map(System_LatLong, Stored_Map_Projection(9), 135));
    IdoKedo_to_Zahyo(X, Y, 135, 35, Make_Map(Stored_Coord_System(4), Map_Projection::Sanson, 135));
    EXPECT_EQ(X, 5);
    EXPECT_EQ(Y, 6);

    // Mercator clamps the latitude at 89.9999.
    const Map_Info merc = Make_Map(System_LatLong, Map_Projection::Mercator, 135);
    // Mercator's Y grows without bound toward a pole. Exact equality between 90 and 89.9999, and
    // between their negatives, shows that both inputs end at the same clamped latitude.
    float y90 = 0, y_lim = 0, ym90 = 0, ym_lim = 0;
    IdoKedo_to_Zahyo(X, y90, 135, 90, merc);
    IdoKedo_to_Zahyo(X, y_lim, 135, 89.9999f, merc);
    IdoKedo_to_Zahyo(X, ym90, 135, -90, merc);
    IdoKedo_to_Zahyo(X, ym_lim, 135, -89.9999f, merc);
    EXPECT_EQ(y90, y_lim);
    EXPECT_EQ(ym90, ym_lim);
    EXPECT_TRUE(std::isfinite(y90));

    // Lambert inverse beyond the poles.
    const Map_Info cea = Make_Map(System_LatLong, Map_Projection::Lambert, 135);
    // Y = -6370 gives a sine of exactly 1, the north pole. The next call, at -7000, gives about
    // 1.099, which asin cannot take, so the result has to be held at 90.
    Zahyo_to_IdoKedo(lon, lat, 0, -6370, cea);
    EXPECT_EQ(lat, 90);
    Zahyo_to_IdoKedo(lon, lat, 0, -7000, cea);
    EXPECT_EQ(lat, 90);
    Zahyo_to_IdoKedo(lon, lat, 0, 6370, cea);
    EXPECT_EQ(lat, -90);

    // Longitudes are not folded.
    IdoKedo_to_Zahyo(X, Y, 190, 0, Make_Map(System_LatLong, Map_Projection::Equirectangular, 135));
    // The offset is 190 - 135 = 55 degrees, about 6115 km east. Folding 190 to -170 would place
    // the point 305 degrees to the west instead.
    EXPECT_EQ(X, float(55 * Pi_Map / 180 * R));
}

TEST(Projection, ScaleFactor) {
    // Puts the map first so the cases read as map, then position. The result is an optional, and
    // comparing it with 1.0 also fails if it is empty.
    const auto scale = [](const Map_Info& m, float X, float Y) { return Get_Projection_Scale(X, Y, m); };
    EXPECT_EQ(scale(Make_Map(System_LatLong, Map_Projection::Sanson, 135), 500, -4000), 1.0);
    EXPECT_EQ(scale(Make_Map(System_Plane, Map_Projection::None, 0, Datum_JGD2000, 9), 500, -4000), 1.0);
    EXPECT_EQ(scale(Make_Map(System_None, Map_Projection::None, 0), 500, -4000), 1.0);
    // An unknown projection yields an empty optional rather than a scale of 1, so callers must
    // check before dereferencing.
    EXPECT_FALSE(scale(Make_Map(System_LatLong, Stored_Map_Projection(7), 135), 0, 0).has_value());

    const Map_Info merc = Make_Map(System_LatLong, Map_Projection::Mercator, 135);
    float X = 0, Y = 0;
    IdoKedo_to_Zahyo(X, Y, 135, 60, merc);
    // The scale is looked up by map position, so the latitude is projected first. At 60 degrees
    // the expected factor is 1 / cos(60), about 2.
    EXPECT_NEAR(*scale(merc, X, Y), 1 / std::cos(60 * Pi_Map / 180), 1e-5);
    IdoKedo_to_Zahyo(X, Y, 135, 89.95f, merc);
    // The scale stops growing at 89.9 degrees. A point at 89.95 gets about 573, the value for
    // 89.9, where the plain formula would give roughly twice that.
    EXPECT_DOUBLE_EQ(*scale(merc, X, Y), 1 / std::cos(89.9 * Pi_Map / 180));
}

// A coordinate code takes no bare number: each is set by name, and a stored
// number becomes a code only through its Stored_* cast.
static_assert(!std::is_assignable_v<Coord_System&, int32_t>);
static_assert(!std::is_assignable_v<Geodetic_Datum&, int32_t>);
static_assert(!std::is_assignable_v<Map_Projection&, int32_t>);
// The reverse direction is closed as well: a code does not turn into a number implicitly, so
// writing one out takes Stored_Number.
static_assert(!std::is_convertible_v<Coord_System, int32_t>);
static_assert(!std::is_convertible_v<Geodetic_Datum, int32_t>);
static_assert(!std::is_convertible_v<Map_Projection, int32_t>);

TEST(Projection, StoredNumbersComeBackAsTheyWere) {
    // The map file keeps whatever number it read, a code no row has too.
    for (int32_t n : {-2, -1, 0, 1, 2, 4, 5, 99}) {
        EXPECT_EQ(Stored_Number(Stored_Coord_System(n)), n);
        EXPECT_EQ(Stored_Number(Stored_Geodetic_Datum(n)), n);
        EXPECT_EQ(Stored_Number(Stored_Map_Projection(n)), n);
    }
    // A window's choice n is the projection of row n; past the rows, none.
    for (std::size_t i = 0; i < Map_Projections.size(); ++i)
        EXPECT_EQ(Map_Projection_At(int32_t(i)), Map_Projections[i].Projection);
    // Both ends of the range are tried: -1, and the first index past the last row.
    EXPECT_EQ(Map_Projection_At(-1), Map_Projection::None);
    EXPECT_EQ(Map_Projection_At(int32_t(Map_Projections.size())), Map_Projection::None);
}

TEST(Projection, Names) {
    EXPECT_EQ(Get_Projection_Name(Map_Projection::None), "設定なし");
    EXPECT_EQ(Get_Projection_Name(Map_Projection::Sanson), "サンソン図法");
    EXPECT_EQ(Get_Projection_Name(Map_Projection::Equirectangular), "正距円筒図法");
    EXPECT_EQ(Get_Projection_Name(Map_Projection::Mercator), "メルカトル図法");
    EXPECT_EQ(Get_Projection_Name(Map_Projection::Miller), "ミラー図法");
    EXPECT_EQ(Get_Projection_Name(Map_Projection::Lambert), "ランベルト正積円筒図法");
    // An unknown code gives an empty name, unlike None, which has a display text of its own.
    EXPECT_EQ(Get_Projection_Name(Stored_Map_Projection(5)), "");
    // The list holds the selectable projections in row order and leaves out the text for None, so
    // a position in it can serve as the choice passed to Map_Projection_At.
    EXPECT_EQ(Get_Projection_Names(), (std::vector<std::string>{"サンソン図法", "正距円筒図法", "メルカトル図法",
                                                                "ミラー図法", "ランベルト正積円筒図法"}));
    EXPECT_EQ(Get_Datum_Name(Datum_None), "設定なし");
    EXPECT_EQ(Get_Datum_Name(Datum_Tokyo), "日本測地系");
    EXPECT_EQ(Get_Datum_Name(Datum_JGD2000), "世界測地系");
    EXPECT_EQ(Get_Datum_Name(Stored_Geodetic_Datum(2)), "");
    EXPECT_EQ(Get_Coordinate_System_Name(Make_Map(System_None, Map_Projection::None, 0)), "設定なし");
    EXPECT_EQ(Get_Coordinate_System_Name(Make_Map(System_LatLong, Map_Projection::Sanson, 0)), "緯度経度");
    // For plane rectangular maps the zone number is appended to the system name, here 12.
    EXPECT_EQ(Get_Coordinate_System_Name(Make_Map(System_Plane, Map_Projection::None, 0, Datum_JGD2000, 12)),
              "平面直角座標系12");
    EXPECT_EQ(Get_Coordinate_System_Name(Make_Map(Stored_Coord_System(3), Map_Projection::None, 0)), "");
}

TEST(Projection, LatLongRectangleWidensOnSanson) {
    const Map_Info map = Make_Map(System_LatLong, Map_Projection::Sanson, 135);
    // A rectangle from 20N to 50N, its western edge at the X of 120E on 35N.
    float xw = 0, xe = 0, y_n = 0, y_s = 0, dummy = 0;
    IdoKedo_to_Zahyo(xw, dummy, 120, 35, map);
    IdoKedo_to_Zahyo(xe, dummy, 150, 35, map);
    IdoKedo_to_Zahyo(dummy, y_n, 135, 50, map);
    IdoKedo_to_Zahyo(dummy, y_s, 135, 20, map);
    // The northern edge goes first because Y grows southward, so y_n is the smaller Y. In the
    // result the order turns round: Y1 holds the southern latitude and Y2 the northern one.
    const Rect_Data r{xw, y_n, xe, y_s};
    const Rect_Data ll = Get_IdoKedo_Rect(r, map);
    EXPECT_NEAR(ll.Y2, 50, 1e-4);
    EXPECT_NEAR(ll.Y1, 20, 1e-4);
    // The straight western edge reaches furthest west at the northern corner.
    float lon_nw = 0, lat = 0;
    Zahyo_to_IdoKedo(lon_nw, lat, xw, y_n, map);
    // The edge lies 15 * cos(35) = 12.29 equatorial degrees west of the centre. At 50N that is
    // 12.29 / cos(50) = 19.1 degrees, about 115.9E, but at 20N only 13.1 degrees, about 121.9E.
    // The bounding longitude therefore comes from the northern corner.
    EXPECT_EQ(ll.X1, lon_nw);
    EXPECT_LT(ll.X1, 120);
    float lon_ne = 0;
    Zahyo_to_IdoKedo(lon_ne, lat, xe, y_n, map);
    EXPECT_EQ(ll.X2, lon_ne);
    EXPECT_GT(ll.X2, 150);
}

TEST(Projection, WorldBridges) {
    // A plane rectangular point of zone 9 on each datum.
    for (Geodetic_Datum datum : {Datum_Tokyo, Datum_JGD2000}) {
        const Map_Info map = Make_Map(System_Plane, Map_Projection::None, 0, datum, 9);
        float lon = 0, lat = 0;
        ASSERT_EQ(Convert_to_World_IdoKedo(25000, 40000, lon, lat, map), Coord_Status::OK);
        double plat = 0, plon = 0;
        // Recomputes the expected point step by step. Heimen_to_IdoKedo takes the northing before
        // the easting and returns latitude before longitude, the reverse of the bridge's order.
        ASSERT_EQ(Heimen_to_IdoKedo(datum == Datum_Tokyo ? 1 : 2, 9, 40000, 25000, plat, plon), Coord_Status::OK);
        if (datum == Datum_Tokyo) {
            double jlat = 0, jlon = 0;
            // The values are narrowed to float before the datum shift. The exact comparisons below
            // rely on the bridge giving the same floats as this sequence.
            ASSERT_EQ(Tokyo_to_JGD(float(plat), float(plon), jlat, jlon), Coord_Status::OK);
            plat = jlat;
            plon = jlon;
        }
        EXPECT_EQ(lon, float(plon));
        EXPECT_EQ(lat, float(plat));
    }

    // Failures leave the outputs and say why.
    float lon = 1, lat = 2;
    EXPECT_EQ(
        Convert_to_World_IdoKedo(100, 100, lon, lat, Make_Map(System_Plane, Map_Projection::None, 0, Datum_None, 9)),
        Coord_Status::No_Datum);
    EXPECT_EQ(Convert_to_World_IdoKedo(100, 100, lon, lat,
                                       Make_Map(System_Plane, Map_Projection::None, 0, Datum_JGD2000, 25)),
              Coord_Status::Bad_Zone);
    // 3e38 is still a finite float, so this case shows that an easting far out of range is refused
    // as well as NaN and infinity.
    EXPECT_EQ(Convert_to_World_IdoKedo(3e38f, 100, lon, lat,
                                       Make_Map(System_Plane, Map_Projection::None, 0, Datum_JGD2000, 9)),
              Coord_Status::Bad_Value);
    EXPECT_EQ(lon, 1);
    EXPECT_EQ(lat, 2);

    // Latitude/longitude maps: JGD2000 unchanged, Tokyo shifted both ways.
    ASSERT_EQ(Convert_to_World_IdoKedo(135, 35, lon, lat,
                                       Make_Map(System_LatLong, Map_Projection::Sanson, 135, Datum_JGD2000)),
              Coord_Status::OK);
    EXPECT_EQ(lon, 135);
    EXPECT_EQ(lat, 35);
    const Map_Info tokyo = Make_Map(System_LatLong, Map_Projection::Sanson, 135, Datum_Tokyo);
    ASSERT_EQ(Convert_to_World_IdoKedo(135, 35, lon, lat, tokyo), Coord_Status::OK);
    // The shift at this point is about +0.0032 degrees in latitude and -0.0028 in longitude. The
    // tolerances are close to float resolution, where neighbouring values lie 3.8e-6 apart near 35
    // and 1.5e-5 apart near 135.
    EXPECT_NEAR(lat, 35.003197, 4e-6);
    EXPECT_NEAR(lon, 134.997204, 8e-6);
    float X = 0, Y = 0;
    ASSERT_EQ(Convert_World_IdoKedo(lon, lat, X, Y, tokyo), Coord_Status::OK);
    // Floats near 135 are about 1.5e-5 apart, so within 1e-5 only 135 itself passes.
    EXPECT_NEAR(X, 135, 1e-5);
    EXPECT_NEAR(Y, 35, 1e-5);

    // A map without a system gives its input back, even with the Tokyo datum
    // field it carries by default.
    for (Geodetic_Datum datum : {Datum_None, Datum_Tokyo, Datum_JGD2000}) {
        // Resets the outputs for each datum, so a value left by the previous pass cannot satisfy
        // the checks. The input -2500 is no valid latitude, which shows that the pole limit does
        // not apply without a system.
        lon = 1, lat = 2;
        ASSERT_EQ(
            Convert_to_World_IdoKedo(1500, -2500, lon, lat, Make_Map(System_None, Map_Projection::None, 0, datum)),
            Coord_Status::OK);
        EXPECT_EQ(lon, 1500) << Stored_Number(datum);
        EXPECT_EQ(lat, -2500) << Stored_Number(datum);
    }

    // Not a latitude/longitude map: written anyway, with the warning status.
    ASSERT_EQ(Convert_World_IdoKedo(139, 36, X, Y, Make_Map(System_Plane, Map_Projection::None, 0, Datum_JGD2000, 9)),
              Coord_Status::Not_LatLong);
    // Not_LatLong differs from the refusals above: the outputs are written, so a caller cannot
    // take every status other than OK to mean untouched outputs.
    EXPECT_EQ(X, 139);
    EXPECT_EQ(Y, 36);
    EXPECT_EQ(Coord_Status_Message(Coord_Status::Not_LatLong), "平面直角は不可");
}

TEST(Projection, WorldBridgesRefuseUnusableInput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One row feeds the same pair of inputs to both bridges and holds the status expected from
    // each.
    struct Case {
        Map_Info map;
        float a, b;  // the bridge's two inputs (longitude or easting first)
        Coord_Status to_world, from_world;
    };
    const Coord_Status bad = Coord_Status::Bad_Value;
    // The row with NaN on a plane map expects Bad_Value in both directions, so the value check
    // takes precedence over Not_LatLong. An unusable zone matters only toward world coordinates;
    // the way back reports Not_LatLong whatever the zone.
    const Case cases[] = {
        // NaN and infinities on every kind of map, both directions.
        {Make_Map(System_None, Map_Projection::None, 0, Datum_Tokyo), nan, 2, bad, bad},
        {Make_Map(System_None, Map_Projection::None, 0, Datum_JGD2000), 1, INFINITY, bad, bad},
        {Make_Map(System_LatLong, Map_Projection::Sanson, 135, Datum_JGD2000), nan, 35, bad, bad},
        {Make_Map(System_LatLong, Map_Projection::Sanson, 135, Datum_JGD2000), 135, nan, bad, bad},
        {Make_Map(System_LatLong, Map_Projection::Mercator, 135, Datum_Tokyo), 135, nan, bad, bad},
        {Make_Map(System_LatLong, Map_Projection::Mercator, 135, Datum_Tokyo), -INFINITY, 35, bad, bad},
        {Make_Map(System_Plane, Map_Projection::None, 0, Datum_JGD2000, 9), nan, 100, bad, bad},
        // Latitudes beyond a pole on latitude/longitude maps.
        {Make_Map(System_LatLong, Map_Projection::Sanson, 135, Datum_JGD2000), 135, 90.5f, bad, bad},
        {Make_Map(System_LatLong, Map_Projection::Sanson, 135, Datum_Tokyo), 135, -91, bad, bad},
        // Zone 0 is the record's unset zone; zones are 1..19.
        {Make_Map(System_Plane, Map_Projection::None, 0, Datum_JGD2000, 0), 139, 36, Coord_Status::Bad_Zone,
         Coord_Status::Not_LatLong},
        {Make_Map(System_Plane, Map_Projection::None, 0, Datum_Tokyo, 0), 139, 36, Coord_Status::Bad_Zone,
         Coord_Status::Not_LatLong},
        {Make_Map(System_Plane, Map_Projection::None, 0, Datum_JGD2000, 20), 139, 36, Coord_Status::Bad_Zone,
         Coord_Status::Not_LatLong},
    };
    for (const auto& c : cases) {
        float lon = 1, lat = 2;
        EXPECT_EQ(Convert_to_World_IdoKedo(c.a, c.b, lon, lat, c.map), c.to_world)
            << Stored_Number(c.map.Coordinate.System) << " " << Stored_Number(c.map.Coordinate.Datum) << " " << c.a
            << " " << c.b;
        // Outputs are preset to 1 and 2, values no row could produce by accident from a refused
        // input, and must survive the failure.
        if (c.to_world != Coord_Status::OK) {
            EXPECT_EQ(lon, 1);
            EXPECT_EQ(lat, 2);
        }
        float X = 3, Y = 4;
        EXPECT_EQ(Convert_World_IdoKedo(c.a, c.b, X, Y, c.map), c.from_world)
            << Stored_Number(c.map.Coordinate.System) << " " << Stored_Number(c.map.Coordinate.Datum) << " " << c.a
            << " " << c.b;
        // Only Bad_Value promises untouched outputs in this direction. Rows expecting Not_LatLong
        // are left out because that status still writes X and Y.
        if (c.from_world == bad) {
            EXPECT_EQ(X, 3);
            EXPECT_EQ(Y, 4);
        }
    }
}
