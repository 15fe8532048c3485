// The graticule: which lines are drawn, and every vertex against PROJ on a
// Mercator and a Sanson map.
#include <cmath>

#include "accessories/graticule.h"
#include "proj_fixture.h"

using namespace acc_test;

namespace {

std::vector<double> Values(const std::vector<Graticule_Line>& lines, bool meridian) {
    std::vector<double> v;
    for (const Graticule_Line& g : lines)
        if (g.Meridian == meridian) v.push_back(g.Value);
    return v;
}

// Every vertex's map point is PROJ's projection of its latitude/longitude,
// and its device point the view's conversion of the map point.
void Expect_Vertices_Agree_With_Proj(const Test_Drawing& d, Map_Projection projection,
                                     const std::vector<Graticule_Line>& lines) {
    std::vector<Point_Data> lonlat, map;
    std::vector<Device_Point> device;
    for (const Graticule_Line& g : lines) {
        ASSERT_EQ(g.LonLat.size(), g.Map.size());
        lonlat.insert(lonlat.end(), g.LonLat.begin(), g.LonLat.end());
        map.insert(map.end(), g.Map.begin(), g.Map.end());
        device.insert(device.end(), g.Device.begin(), g.Device.end());
    }
    const auto projected = Proj_Forward(projection, lonlat);
    ASSERT_EQ(projected.size(), lonlat.size());
    for (size_t i = 0; i < map.size(); ++i) {
        ASSERT_EQ(projected[i].size(), 2u);
        EXPECT_NEAR(map[i].X * 1000.0, projected[i][0], 5) << lonlat[i].X << " " << lonlat[i].Y;
        EXPECT_NEAR(-map[i].Y * 1000.0, projected[i][1], 5) << lonlat[i].X << " " << lonlat[i].Y;
        EXPECT_EQ(device[i].X, MapX_to_ScrX(d.ctx, map[i].X));
        EXPECT_EQ(device[i].Y, MapY_to_ScrY(d.ctx, map[i].Y));
    }
}

}  // namespace

TEST(Graticule, LinesOfTheVisibleRangeOnMercator) {
    Test_Drawing d;
    Make_LatLong_Map(d.map, Map_Projection::Mercator);
    Set_LatLong_View(d, 135.2, 36.9, 139.8, 33.4, 1, 134, 38, 141, 32);
    d.Style().Keiisen.Show = -1;
    std::vector<Graticule_Line> lines = Layout_Graticule(d.Pass());
    EXPECT_EQ(Values(lines, false), (std::vector<double>{33, 34, 35, 36, 37}));
    EXPECT_EQ(Values(lines, true), (std::vector<double>{135, 136, 137, 138, 139, 140}));
    for (const Graticule_Line& g : lines) {
        ASSERT_EQ(g.LonLat.size(), 2u);
        if (g.Meridian) {  // Mercator meridians end at the outermost latitude lines
            EXPECT_FLOAT_EQ(g.LonLat[0].Y, 33);
            EXPECT_FLOAT_EQ(g.LonLat[1].Y, 37);
        } else {
            EXPECT_FLOAT_EQ(g.LonLat[0].X, 135);
            EXPECT_FLOAT_EQ(g.LonLat[1].X, 140);
        }
    }
    Expect_Vertices_Agree_With_Proj(d, Map_Projection::Mercator, lines);

    // A map extent ending below 37 degrees drops that latitude line.
    Set_LatLong_View(d, 135.2, 36.9, 139.8, 33.4, 1, 134, 36.95, 141, 32);
    EXPECT_EQ(Values(Layout_Graticule(d.Pass()), false), (std::vector<double>{33, 34, 35, 36}));
    // Intervals that are not positive draw nothing.
    d.Style().Keiisen.Lat_Interval = 0;
    EXPECT_TRUE(Layout_Graticule(d.Pass()).empty());
}

TEST(Graticule, OtherCylindricalMeridiansSpanTheView) {
    Test_Drawing d;
    Make_LatLong_Map(d.map, Map_Projection::Equirectangular);
    Set_LatLong_View(d, 135.2, 36.9, 139.8, 33.4, 1, 134, 38, 141, 32);
    for (const Graticule_Line& g : Layout_Graticule(d.Pass())) {
        if (!g.Meridian) continue;
        EXPECT_NEAR(g.LonLat[0].Y, 36.9, 1e-3);
        EXPECT_NEAR(g.LonLat[1].Y, 33.4, 1e-3);
    }
}

TEST(Graticule, SansonMeridiansBendThroughTheEquator) {
    Test_Drawing d;
    Make_LatLong_Map(d.map, Map_Projection::Sanson);
    Set_LatLong_View(d, 125, 20, 149, -15, 0.1f, 100, 60, 170, -50);
    d.Style().Keiisen.Lat_Interval = 10;
    d.Style().Keiisen.Lon_Interval = 5;
    const std::vector<Graticule_Line> lines = Layout_Graticule(d.Pass());
    Expect_Vertices_Agree_With_Proj(d, Map_Projection::Sanson, lines);
    int bent = 0;
    for (const Graticule_Line& g : lines) {
        if (!g.Meridian) continue;
        if (g.Value == 137) {  // the central meridian has no bulge: one straight line
            EXPECT_EQ(g.LonLat.size(), 2u);
            continue;
        }
        ASSERT_GT(g.LonLat.size(), 2u);
        ++bent;
        // Every vertex lies on the meridian by PROJ's inverse, latitudes run
        // from south to north, and the equator point is one of them.
        const auto back = Proj_Inverse(Map_Projection::Sanson, g.Map);
        bool equator = false;
        for (size_t k = 0; k < back.size(); ++k) {
            EXPECT_NEAR(back[k][0], g.Value, 1e-3);
            if (k > 0) {
                EXPECT_GT(g.LonLat[k].Y, g.LonLat[k - 1].Y);
            }
            equator = equator || g.LonLat[k].Y == 0;
        }
        EXPECT_TRUE(equator) << g.Value;
        // One vertex per pixel of the bulge on either side of the equator.
        const int32_t xq = MapX_to_ScrX(d.ctx, To_Map(d.map, g.Value, 0).X);
        const int32_t s1 = std::abs(MapX_to_ScrX(d.ctx, g.Map.back().X) - xq);
        const int32_t s2 = std::abs(MapX_to_ScrX(d.ctx, g.Map.front().X) - xq);
        EXPECT_EQ(g.LonLat.size(), static_cast<size_t>(s1 + s2 + 1)) << g.Value;
    }
    EXPECT_GE(bent, 4);
}

TEST(Graticule, DrawnWithItsPattern) {
    Test_Drawing d;
    Make_LatLong_Map(d.map, Map_Projection::Mercator);
    Set_LatLong_View(d, 135.2, 36.9, 139.8, 33.4, 1, 134, 38, 141, 32);
    d.Style().Keiisen.Line =
        Set_LinePattern_Color_Width(Program_Style_Presets.Default_Line_Pattern, RGB_Value(255, 0, 0), 0);
    const std::vector<Graticule_Line> lines = Layout_Graticule(d.Pass());
    Draw_IdoKedo_Lines(d.Pass());
    const QImage img = d.Finish();
    for (const Graticule_Line& g : lines) {
        const Device_Point mid{(g.Device[0].X + g.Device[1].X) / 2, (g.Device[0].Y + g.Device[1].Y) / 2};
        if (mid.X < 0 || mid.Y < 0 || mid.X >= img.width() || mid.Y >= img.height()) continue;
        EXPECT_EQ(qRed(img.pixel(mid.X, mid.Y)), 255) << g.Value;
        EXPECT_EQ(qGreen(img.pixel(mid.X, mid.Y)), 0) << g.Value;
    }
}
