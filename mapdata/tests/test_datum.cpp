// Datum shift and plane rectangular coordinates, compared with PROJ.

#include "mapdata/datum.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "coords_tool.h"

using coords_test::Num;
using coords_test::Run_Tool;

namespace {

// Tokyo datum on the Bessel ellipsoid to GRS80 by three shifts in metres along the geocentric
// axes. The -f format asks for decimal degrees with 12 places, as the test compares down to 1e-9.
// These definitions take and give longitude first.
const char* Tokyo_to_JGD_Command =
    "cs2cs -f %.12f +proj=longlat +a=6377397.155 +rf=299.152813 "
    "+towgs84=-146.414,507.337,680.507 +no_defs +to +proj=longlat +ellps=GRS80 "
    "+towgs84=0,0,0 +no_defs";

// Degrees, latitude first, so the order has to be swapped for PROJ commands that want longitude
// first.
struct LatLon {
    double lat, lon;
};

// Latitudes 24..46 and longitudes 122..154, covering Japan and its seas.
std::vector<LatLon> Japan_Grid() {
    // 144 points. The small cross terms tilt the grid, so latitude also varies along a row and
    // longitude along a column.
    std::vector<LatLon> g;
    for (int i = 0; i <= 11; ++i)
        for (int j = 0; j <= 11; ++j) g.push_back({24 + 2.0 * i + 0.137 * j, 122 + 2.9 * j + 0.05 * i});
    return g;
}

// The shift is defined for the whole globe; a coarse world grid.
std::vector<LatLon> World_Grid() {
    // Latitudes run from -80 to 85.1 and longitudes from -170 to 172.7. Staying clear of the poles
    // and the 180 degree meridian lets longitudes be compared by plain subtraction, without a jump
    // of 360.
    std::vector<LatLon> g;
    for (int i = 0; i <= 16; ++i)
        for (int j = 0; j <= 17; ++j) g.push_back({-80 + 10.0 * i + 0.3 * j, -170 + 19.5 * j + 0.7 * i});
    return g;
}

}  // namespace

TEST(Datum, TokyoToJgdMatchesCs2cs) {
    auto grid = Japan_Grid();
    const auto world = World_Grid();
    grid.insert(grid.end(), world.begin(), world.end());
    std::vector<std::string> lines;
    // Longitude, latitude and a height of 0, in the order the command reads them.
    for (const auto& p : grid) lines.push_back(Num(p.lon) + " " + Num(p.lat) + " 0");
    const auto rows = Run_Tool(Tokyo_to_JGD_Command, lines);
    // Results are matched to points by position, so a lost or extra line would compare the wrong
    // pairs; hence the stop here.
    ASSERT_EQ(rows.size(), grid.size());
    double worst = 0;
    for (size_t i = 0; i < grid.size(); ++i) {
        ASSERT_GE(rows[i].size(), 2u);
        double lat = 0, lon = 0;
        ASSERT_EQ(Tokyo_to_JGD(grid[i].lat, grid[i].lon, lat, lon), Coord_Status::OK);
        // Column 1 is the latitude and column 0 the longitude.
        worst = std::max({worst, std::fabs(lat - rows[i][1]), std::fabs(lon - rows[i][0])});
        // Beyond Japan too: a shift back lands on the start.
        double blat = 0, blon = 0;
        ASSERT_EQ(JGD_to_Tokyo(lat, lon, blat, blon), Coord_Status::OK);
        // Neither call passes a height on, yet the way back must meet the start within 1e-10
        // degrees, about 0.01 mm on the ground.
        EXPECT_NEAR(blat, grid[i].lat, 1e-10);
        EXPECT_NEAR(blon, grid[i].lon, 1e-10);
    }
    // 1e-9 degrees is about 0.1 mm of latitude.
    EXPECT_LT(worst, 1e-9);
}

TEST(Datum, WorkedExampleAndRoundTrips) {
    double lat = 0, lon = 0;
    ASSERT_EQ(Tokyo_to_JGD(35, 135, lat, lon), Coord_Status::OK);
    // The point moves about 355 m north and 255 m west. The tolerance is half a unit of the fifth
    // decimal, the precision of the quoted figures.
    EXPECT_NEAR(lat, 35.00320, 5e-6);
    EXPECT_NEAR(lon, 134.99720, 5e-6);
    double blat = 0, blon = 0;
    ASSERT_EQ(JGD_to_Tokyo(lat, lon, blat, blon), Coord_Status::OK);
    EXPECT_NEAR(blat, 35, 1e-10);
    EXPECT_NEAR(blon, 135, 1e-10);

    // The opposite order to the test above: from JGD to Tokyo first, then back.
    for (const auto& p : Japan_Grid()) {
        double t_lat = 0, t_lon = 0, j_lat = 0, j_lon = 0;
        ASSERT_EQ(JGD_to_Tokyo(p.lat, p.lon, t_lat, t_lon), Coord_Status::OK);
        ASSERT_EQ(Tokyo_to_JGD(t_lat, t_lon, j_lat, j_lon), Coord_Status::OK);
        EXPECT_NEAR(j_lat, p.lat, 1e-10) << p.lat << " " << p.lon;
        EXPECT_NEAR(j_lon, p.lon, 1e-10) << p.lat << " " << p.lon;
    }
}

TEST(Datum, UnusableInputIsRefusedAndOutputsKept) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double lat, lon;
    };
    // Not finite, or a latitude beyond a pole.
    const Case cases[] = {{nan, 135},       {35, nan},  {INFINITY, 135}, {35, -INFINITY},
                          {90.000001, 135}, {-91, 135}, {1e300, 0}};
    for (const auto& c : cases) {
        // These marker values must survive both calls, because a refusal writes nothing.
        double lat = 7, lon = 8;
        EXPECT_EQ(Tokyo_to_JGD(c.lat, c.lon, lat, lon), Coord_Status::Bad_Value) << c.lat << " " << c.lon;
        EXPECT_EQ(JGD_to_Tokyo(c.lat, c.lon, lat, lon), Coord_Status::Bad_Value) << c.lat << " " << c.lon;
        EXPECT_EQ(lat, 7);
        EXPECT_EQ(lon, 8);
    }
    // The poles themselves are latitudes.
    double lat = 0, lon = 0;
    // The limit is inclusive at both poles.
    EXPECT_EQ(Tokyo_to_JGD(90, 135, lat, lon), Coord_Status::OK);
    EXPECT_EQ(JGD_to_Tokyo(-90, 135, lat, lon), Coord_Status::OK);
}

TEST(Datum, GeocentricLongitudeQuadrants) {
    const Ellipsoid_Info& grs = Ellipsoid_Table[1];
    // Angles come back in radians, so the checks convert them to degrees.
    double phi = 0, lam = 0, h = 0;
    const double a = grs.A;
    // With x = 0 a longitude taken from the quotient y / x would divide by zero; the sign of y has
    // to decide between -90 and 90.
    ASSERT_EQ(Geocentric_to_IdoKedo(0, -a, 0, phi, lam, h, grs), Coord_Status::OK);
    EXPECT_NEAR(lam * 180 / M_PI, -90, 1e-9);
    ASSERT_EQ(Geocentric_to_IdoKedo(0, a, 0, phi, lam, h, grs), Coord_Status::OK);
    EXPECT_NEAR(lam * 180 / M_PI, 90, 1e-9);
    // Here y / x is -1, the same as for the opposite point (a, -a), whose longitude is -45. Only
    // the signs of both coordinates tell 135 from -45.
    ASSERT_EQ(Geocentric_to_IdoKedo(-a, a, 0, phi, lam, h, grs), Coord_Status::OK);
    EXPECT_NEAR(lam * 180 / M_PI, 135, 1e-9);
    ASSERT_EQ(Geocentric_to_IdoKedo(-a, -a, 0, phi, lam, h, grs), Coord_Status::OK);
    EXPECT_NEAR(lam * 180 / M_PI, -135, 1e-9);

    // On the polar axis there is no longitude: nothing is written.
    phi = 1, lam = 2, h = 3;
    EXPECT_EQ(Geocentric_to_IdoKedo(0, 0, 6356752, phi, lam, h, grs), Coord_Status::Polar_Axis);
    EXPECT_EQ(phi, 1);
    EXPECT_EQ(lam, 2);
    EXPECT_EQ(h, 3);
}

TEST(Datum, EllipsoidTables) {
    EXPECT_STREQ(Ellipsoid_Table[0].Name, "Bessel");
    EXPECT_STREQ(Ellipsoid_Table[1].Name, "GRS-80");
    // The squared eccentricity from the inverse flattening r: 2f - f * f with f = 1 / r equals (2r
    // - 1) / (r * r).
    EXPECT_DOUBLE_EQ(Ellipsoid_Table[1].E2, (2 * 298.257222101 - 1) / (298.257222101 * 298.257222101));
    // Zone_Origin is indexed by the zone number itself and holds decimal degrees, 139 degrees 50
    // minutes for zone 9; entry 0 is an origin at latitude 0.
    EXPECT_DOUBLE_EQ(Zone_Origin[9].Longitude, 139 + 50.0 / 60);
    EXPECT_DOUBLE_EQ(Zone_Origin[0].Latitude, 0);
}

// Plane rectangular to latitude/longitude against PROJ's transverse Mercator
// with the zone origin, on both ellipsoids, within 250 km of the origin.
TEST(Datum, PlaneToLatLongMatchesTmerc) {
    // Indexed by the ellipsoid number that Heimen_to_IdoKedo takes, which starts at 1 for Bessel,
    // whereas Ellipsoid_Table starts at 0; slot 0 is not used.
    const char* ellipsoids[3] = {"", "+a=6377397.155 +rf=299.152813", "+ellps=GRS80"};
    for (int16_t el : {1, 2}) {
        for (int16_t zone : {1, 9, 11, 19}) {
            std::vector<std::pair<double, double>> pts;  // northing, easting
            for (int i = -5; i <= 5; ++i)
                for (int j = -5; j <= 5; ++j) {
                    // x is the northing and y the easting, in metres. The odd offsets keep every
                    // point off the axes through the origin, and the farthest corner, i = 5 with j
                    // = -5, lies about 249 km out, just within the limit.
                    const double x = i * 35000.0 + 1234.5, y = j * 35000.0 - 987.25;
                    if (std::hypot(x, y) <= 250000) pts.push_back({x, y});
                }
            std::vector<std::string> lines;
            // proj reads easting before northing, the reverse of the pairs.
            for (const auto& p : pts) lines.push_back(Num(p.second) + " " + Num(p.first));
            // -I runs the projection backwards, from metres to degrees, and prints longitude
            // first. The scale of 0.9999 on the central meridian must match the one used by
            // Heimen_to_IdoKedo.
            const std::string cmd = "proj -I -f %.12f +proj=tmerc +lat_0=" + Num(Zone_Origin[zone].Latitude) +
                                    " +lon_0=" + Num(Zone_Origin[zone].Longitude) + " +k=0.9999 " + ellipsoids[el] +
                                    " +units=m";
            const auto rows = Run_Tool(cmd, lines);
            ASSERT_EQ(rows.size(), pts.size());
            double worst = 0;
            for (size_t i = 0; i < pts.size(); ++i) {
                ASSERT_GE(rows[i].size(), 2u);
                double lat = 0, lon = 0;
                ASSERT_EQ(Heimen_to_IdoKedo(el, zone, pts[i].first, pts[i].second, lat, lon), Coord_Status::OK);
                worst = std::max({worst, std::fabs(lat - rows[i][1]), std::fabs(lon - rows[i][0])});
            }
            EXPECT_LT(worst, 1e-10) << "ellipsoid " << el << " zone " << zone;
        }
    }
}

TEST(Datum, PlaneWorkedExamples) {
    struct Case {
        int16_t ellipsoid, zone;
        double x, y, lat, lon, tolerance_lat;
    };
    // Going 100 km due east on the plane ends slightly south of latitude 36, at 35.994873, because
    // the parallel curves towards the pole while the grid line stays straight.
    const Case cases[] = {
        {2, 9, 0, 0, 36, 139 + 50.0 / 60, 1e-12},             // the zone origin
        {2, 9, 0, 100000, 35.994873, 140.942445, 1e-6},       // 100 km east
        {1, 9, 100000, 0, 36.901352, 139 + 50.0 / 60, 1e-6},  // 100 km north on Bessel
        {2, 0, 0, 0, 0, 0, 1e-12},                            // zone 0: origin (0, 0)
    };
    for (const auto& c : cases) {
        // Starting from -1 shows that zone 0, whose expected result is (0, 0), really writes its
        // outputs.
        double lat = -1, lon = -1;
        ASSERT_EQ(Heimen_to_IdoKedo(c.ellipsoid, c.zone, c.x, c.y, lat, lon), Coord_Status::OK);
        EXPECT_NEAR(lat, c.lat, c.tolerance_lat) << c.zone << " " << c.x << " " << c.y;
        // Due north keeps the origin longitude exactly; east lies 1e-6 off.
        EXPECT_NEAR(lon, c.lon, c.y == 0 ? 1e-12 : 1e-6) << c.zone << " " << c.x << " " << c.y;
    }
}

TEST(Datum, PlaneRefusalsLeaveOutputs) {
    struct Case {
        int16_t ellipsoid, zone;
        double x, y;
        Coord_Status expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Ellipsoids 1 and 2 and zones 0 to 19 are accepted, so the first rows sit just outside. From
    // latitude 36 the pole is only some 6,000 km away, less than the 1e7 m asked for. 1e300 is
    // finite, but its square overflows, so testing the input for finite values would not be
    // enough.
    const Case cases[] = {
        {0, 9, 0, 0, Coord_Status::Bad_Ellipsoid},
        {3, 9, 0, 0, Coord_Status::Bad_Ellipsoid},
        {2, 20, 0, 0, Coord_Status::Bad_Zone},
        {2, -1, 0, 0, Coord_Status::Bad_Zone},
        {2, 9, nan, 0, Coord_Status::Bad_Value},
        {2, 9, 0, INFINITY, Coord_Status::Bad_Value},
        // beyond the north pole, and so far that the foot point never settles
        {2, 9, 1e7, 0, Coord_Status::Bad_Value},
        {2, 9, 1e15, 0, Coord_Status::No_Convergence},
        {2, 9, 0, 1e300, Coord_Status::Bad_Value},
    };
    for (const auto& c : cases) {
        double lat = 11, lon = 22;
        EXPECT_EQ(Heimen_to_IdoKedo(c.ellipsoid, c.zone, c.x, c.y, lat, lon), c.expected)
            << c.ellipsoid << " " << c.zone << " " << c.x << " " << c.y;
        EXPECT_EQ(lat, 11);
        EXPECT_EQ(lon, 22);
    }
    EXPECT_FALSE(Coord_Status_Message(Coord_Status::Bad_Value).empty());
    EXPECT_EQ(Coord_Status_Message(Coord_Status::No_Convergence), "異性緯度を求めるのに収束しません。");
    EXPECT_EQ(Coord_Status_Message(Coord_Status::OK), "");
}

// Latitude/longitude into every zone of both datums as PROJ's EPSG
// definitions take them (JGD2000 2443-2461, JGD2011 6669-6687 from their
// geographic systems 4612 and 6668, the Tokyo datum's 30161-30179 from
// 4301), over the zone and 2.5 degrees beyond its origin: within 1 mm,
// and back through Heimen_to_IdoKedo to the start.
TEST(Datum, LatLongToPlaneMatchesProjInEveryZone) {
    // First_Zone is the EPSG code of zone 1; the other zones follow in sequence, so zone 9 of
    // JGD2011 is 6669 + 9 - 1 = 6677.
    struct System {
        int16_t Ellipsoid;
        int Geographic, First_Zone;
    };
    for (const System& s : {System{2, 4612, 2443}, System{2, 6668, 6669}, System{1, 4301, 30161}}) {
        for (int16_t zone = 1; zone <= 19; ++zone) {
            std::vector<LatLon> pts;
            // 25 points per zone, up to 2.5 degrees each way; the offsets keep them off the origin
            // and its meridian.
            for (int i = -2; i <= 2; ++i)
                for (int j = -2; j <= 2; ++j)
                    pts.push_back({Zone_Origin[zone].Latitude + i * 1.25 + 0.0123,
                                   Zone_Origin[zone].Longitude + j * 1.25 - 0.0456});
            std::vector<std::string> lines;
            for (const auto& p : pts) lines.push_back(Num(p.lat) + " " + Num(p.lon));
            // EPSG axis order: latitude, longitude in; northing, easting out.
            const std::string cmd = "cs2cs -f %.6f EPSG:" + std::to_string(s.Geographic) +
                                    " EPSG:" + std::to_string(s.First_Zone + zone - 1);
            const auto rows = Run_Tool(cmd, lines);
            ASSERT_EQ(rows.size(), pts.size()) << cmd;
            double worst = 0, back = 0;
            for (size_t i = 0; i < pts.size(); ++i) {
                ASSERT_GE(rows[i].size(), 2u);
                double x = 0, y = 0;
                ASSERT_EQ(IdoKedo_to_Heimen(s.Ellipsoid, zone, pts[i].lat, pts[i].lon, x, y), Coord_Status::OK);
                // Northing is in column 0 here, matching x, unlike the longitude-first output of
                // the commands above.
                worst = std::max({worst, std::fabs(x - rows[i][0]), std::fabs(y - rows[i][1])});
                double lat = 0, lon = 0;
                ASSERT_EQ(Heimen_to_IdoKedo(s.Ellipsoid, zone, x, y, lat, lon), Coord_Status::OK);
                // The unrounded x and y go back in, so this measures only how well the two
                // functions invert each other.
                back = std::max({back, std::fabs(lat - pts[i].lat), std::fabs(lon - pts[i].lon)});
            }
            EXPECT_LT(worst, 0.001) << cmd;
            EXPECT_LT(back, 1e-9) << cmd;
        }
    }
    // One call for each kind of refusal; x and y must still hold 1 and 2 after all four.
    double x = 1, y = 2;
    EXPECT_EQ(IdoKedo_to_Heimen(3, 9, 36, 140, x, y), Coord_Status::Bad_Ellipsoid);
    EXPECT_EQ(IdoKedo_to_Heimen(2, 20, 36, 140, x, y), Coord_Status::Bad_Zone);
    EXPECT_EQ(IdoKedo_to_Heimen(2, 9, 91, 140, x, y), Coord_Status::Bad_Value);
    EXPECT_EQ(IdoKedo_to_Heimen(2, 9, std::numeric_limits<double>::quiet_NaN(), 140, x, y), Coord_Status::Bad_Value);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
}
