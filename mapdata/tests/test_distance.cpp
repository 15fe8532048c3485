// Distances: the sphere against geod on the same sphere, the plane routines
// against independent formulas.

#include "mapdata/distance.h"

#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "coords_tool.h"
#include "mapdata/map_data.h"
#include "mapdata/projection.h"

using coords_test::K;
using coords_test::Num;
using coords_test::Run_Tool;

namespace {

constexpr double Pi_Map = coords_test::Pi_Map;

// A small deterministic generator, so that failures repeat.
struct Lcg {
    uint64_t s = 12345;
    double Next(double lo, double hi) {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return lo + (hi - lo) * double(s >> 11) / double(1ULL << 53);
    }
};

}  // namespace

TEST(Distance, SphereMatchesGeod) {
    struct Pair {
        double lat1, lon1, lat2, lon2;
    };
    std::vector<Pair> pairs;
    Lcg rng;
    for (int i = 0; i < 150; ++i)  // the world, short of antipodes
        pairs.push_back({rng.Next(-85, 85), rng.Next(-180, 180), rng.Next(-85, 85), rng.Next(-180, 180)});
    for (int i = 0; i < 100; ++i)  // Japan, short and long
        pairs.push_back({rng.Next(24, 46), rng.Next(122, 154), rng.Next(24, 46), rng.Next(122, 154)});
    for (int i = 0; i < 50; ++i) {  // a few hundred metres apart
        const double lat = rng.Next(24, 46), lon = rng.Next(122, 154);
        pairs.push_back({lat, lon, lat + rng.Next(-0.005, 0.005), lon + rng.Next(-0.005, 0.005)});
    }
    std::vector<Pair> kept;
    std::vector<std::string> lines;
    for (const auto& p : pairs) {
        // geod is ill-conditioned only near antipodes; none of these are.
        if (Get_Sphere_Distance(p.lat1, p.lon1, p.lat2, p.lon2) > 19000) continue;
        kept.push_back(p);
        lines.push_back(Num(K * p.lat1) + " " + Num(K * p.lon1) + " " + Num(K * p.lat2) + " " + Num(K * p.lon2));
    }
    const auto rows = Run_Tool("geod +a=6370000 +es=0 -I +units=km -f %.12f -F %.12f", lines);
    ASSERT_EQ(rows.size(), kept.size());
    double worst = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 3u);
        const auto& p = kept[i];
        const double d = Get_Sphere_Distance(p.lat1, p.lon1, p.lat2, p.lon2);
        worst = std::max(worst, std::fabs(d - rows[i][2]) / rows[i][2]);
    }
    // The arc sine form loses a few digits on long arcs (s close to 1).
    EXPECT_LT(worst, 1e-10);
}

TEST(Distance, SphereWorkedExamplesAndAntipodes) {
    EXPECT_EQ(Get_Sphere_Distance(35, 135, 35, 135), 0);
    EXPECT_NEAR(Get_Sphere_Distance(35, 135, 36, 135), 12740 * std::asin(std::sin(0.5 * Pi_Map / 180)), 1e-9);
    EXPECT_NEAR(Get_Sphere_Distance(35, 135, 36, 135), 111.18, 0.01);

    // Antipodes (in the map's own degrees) reach half the circumference
    // without a division by zero, from either side of exactness.
    const double half = 6370 * M_PI;
    for (double dl : {-2e-7, 0.0, 2e-7}) {
        const double d1 = Get_Sphere_Distance(0, 0, 0, 180 / K + dl);
        const double d2 = Get_Sphere_Distance(90 / K + dl, 10, -90 / K, 10);
        EXPECT_TRUE(std::isfinite(d1)) << dl;
        EXPECT_TRUE(std::isfinite(d2)) << dl;
        EXPECT_NEAR(d1, half, 0.05);
        EXPECT_NEAR(d2, half, 0.05);
        EXPECT_LE(d1, half * (1 + 1e-12));
    }
}

TEST(Distance, LatLongMapPoints) {
    Map_Info map;
    map.Coordinate.System = System_LatLong;
    map.Coordinate.Projection = Map_Projection::Mercator;  // Mercator
    map.Coordinate.Center = {135, 0};
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    IdoKedo_to_Zahyo(x1, y1, 135, 35, map);
    IdoKedo_to_Zahyo(x2, y2, 135, 36, map);
    EXPECT_NEAR(Get_Distance_IdoKedo(x1, y1, x2, y2, map), Get_Sphere_Distance(35, 135, 36, 135), 1e-3);
}

TEST(Distance, KilometresAsDegrees) {
    float lat0 = 0, lon0 = 0, lat60 = 0, lon60 = 0;
    Km_to_Degree(1, 0, lat0, lon0);
    Km_to_Degree(1, 60, lat60, lon60);
    EXPECT_EQ(lat0, lat60);
    EXPECT_FLOAT_EQ(lat0, float(180 / (Pi_Map * 6370)));
    EXPECT_FLOAT_EQ(lon60 / lon0, float(1 / std::cos(60 * Pi_Map / 180)));
    EXPECT_NEAR(lon60 / lon0, 2, 1e-5);
}

TEST(Distance, PlaneDistances) {
    EXPECT_EQ(Get_Distance(0, 0, 3, 4), 5);
    EXPECT_EQ(Get_Distance_Point({1, 1}, {4, 5}), 5);
}

TEST(Distance, PointToSegmentCases) {
    struct Case {
        float px, py, x1, y1, x2, y2;
        double distance;
        float nx, ny;
    };
    const Case cases[] = {
        // vertical segment: beside it, beyond its end
        {3, 5, 0, 0, 0, 10, 3, 0, 5},
        {3, 14, 0, 0, 0, 10, 5, 0, 10},
        // horizontal segment: above it; level but beyond an end; a tie
        {5, 2, 0, 0, 10, 0, 2, 5, 0},
        {13, 0, 0, 0, 10, 0, 3, 10, 0},
        {5, 7, 5, 0, 5, 0, 7, 5, 0},   // a segment of no length
        {0, 3, -4, 0, 4, 0, 3, 0, 0},  // horizontal, foot in the middle
        {0, 5, -4, 10, 4, 10, 5, 0, 10},
        {-8, 0, -4, 0, 4, 0, 4, -4, 0},
        // oblique: foot inside, foot exactly on the first end (inclusive)
        {0, 2, 0, 0, 2, 2, std::sqrt(2.0), 1, 1},
        {-1, 1, 0, 0, 2, 2, std::sqrt(2.0), 0, 0},
        // oblique, foot outside: the nearer end
        {5, 5, 0, 0, 2, 2, std::sqrt(18.0), 2, 2},
    };
    for (const auto& c : cases) {
        float nx = -99, ny = -99;
        const double d = Get_Point_Segment_Distance(c.px, c.py, c.x1, c.y1, c.x2, c.y2, nx, ny);
        EXPECT_NEAR(d, c.distance, 1e-12) << c.px << "," << c.py;
        EXPECT_EQ(nx, c.nx) << c.px << "," << c.py;
        EXPECT_EQ(ny, c.ny) << c.px << "," << c.py;
    }
}

TEST(Distance, PointToSegmentAgreesWithClampedProjection) {
    Lcg rng;
    for (int i = 0; i < 2000; ++i) {
        // Plane-rectangular sized coordinates, where slope-intercept forms
        // lose their digits.
        const float x1 = float(rng.Next(-2e5, 2e5)), y1 = float(rng.Next(-2e5, 2e5));
        const float x2 = float(x1 + rng.Next(-500, 500)), y2 = float(y1 + rng.Next(-0.5, 0.5) * (i % 3));
        const float px = float(x1 + rng.Next(-800, 800)), py = float(y1 + rng.Next(-800, 800));
        float nx = 0, ny = 0;
        const double d = Get_Point_Segment_Distance(px, py, x1, y1, x2, y2, nx, ny);
        const double dx = double(x2) - x1, dy = double(y2) - y1;
        const double len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((px - double(x1)) * dx + (py - double(y1)) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double want = std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
        EXPECT_NEAR(d, want, 1e-6 * (1 + want)) << i;
        EXPECT_NEAR(std::hypot(px - double(nx), py - double(ny)), want, 0.05) << i;
    }
}
