// The tile arithmetic against PROJ, and the zoom choice and tile lists.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "accessories/tile_math.h"
#include "background_fixture.h"

using namespace bg_test;

namespace {

// Checks the functions of tile_math.h that turn positions into tiles, tiles into edges, and views
// into counts, zooms and lists. The first two tests take their expected values from the cs2cs
// program: Cs2cs writes the points to a temporary file, runs the tool and reads the answers back
// in the same order. The other tests compare with fixed numbers and strings, using service records
// built by Service. Half_World links metres to tiles: the map runs from -Half_World to +Half_World
// on both axes, so a tile at zoom z is 2 * Half_World / 2^z wide.
constexpr double Half_World = 20037508.342789244;  // metres, half the Web Mercator width

// Runs cs2cs on "a b" lines and returns the first two numbers of each answer.
std::vector<std::pair<double, double>> Cs2cs(const std::string& from, const std::string& to,
                                             const std::vector<std::pair<double, double>>& in) {
    QTemporaryDir dir;
    const std::string path = Temp_Path(dir, "points.txt");
    {
        // The inner block closes the stream, and so flushes the file, before the shell command
        // reads it.
        std::ofstream f(path);
        // Seventeen significant digits carry a double through text without loss.
        f.precision(17);
        for (const auto& [a, b] : in) f << a << " " << b << "\n";
    }
    // Each answer has a third number, the height, which the loop below must read as well to stay
    // in step. Reading stops at the first answer that is not numeric, so a failed conversion shows
    // as a short result.
    std::istringstream out(Shell("cs2cs -d 12 " + from + " " + to + " < " + path));
    std::vector<std::pair<double, double>> result;
    double a, b, c;
    while (out >> a >> b >> c) result.push_back({a, b});
    return result;
}

}  // namespace

TEST(TileMath, ColumnsAndRowsAgreeWithProjAtEveryZoom) {
    ASSERT_TRUE(Have_Tool("cs2cs")) << "cs2cs is missing (proj-bin: scripts/deps.sh)";
    std::vector<std::pair<double, double>> points;  // latitude, longitude (EPSG:4326 axis order)
    // The grid stays inside the roughly 85.05 degrees of latitude that the square Web Mercator map
    // covers, and off the 180 degree meridian.
    for (double lat = -84.7; lat < 85; lat += 7.31)
        for (double lon = -179.9; lon < 180; lon += 13.77) points.push_back({lat, lon});
    points.push_back({35.6812, 139.7671});  // Tokyo station
    const auto merc = Cs2cs("EPSG:4326", "EPSG:3857", points);
    // Points and answers are paired by index below, so a missing answer must end the test here.
    ASSERT_EQ(merc.size(), points.size());
    int compared = 0;
    for (int z = 0; z <= 18; ++z) {
        const double size = 2 * Half_World / std::ldexp(1.0, z);
        for (size_t k = 0; k < points.size(); ++k) {
            // Position in units of tiles: columns count east from the west edge, rows count south
            // from the north edge, hence the opposite signs. The whole part is the tile number.
            const double fx = (merc[k].first + Half_World) / size, fy = (Half_World - merc[k].second) / size;
            // A point within a millionth of a tile of an edge may fall either way.
            if (std::fabs(fx - std::round(fx)) < 1e-6 || std::fabs(fy - std::round(fy)) < 1e-6) continue;
            int64_t col, row;
            // Longitude goes first here, while the points hold latitude first.
            IdoKedo_to_TileXY(z, points[k].second, points[k].first, col, row);
            EXPECT_EQ(col, int64_t(std::floor(fx))) << "z" << z << " " << points[k].first << "," << points[k].second;
            EXPECT_EQ(row, int64_t(std::floor(fy))) << "z" << z << " " << points[k].first << "," << points[k].second;
            ++compared;
        }
    }
    // Guards against the edge test above skipping nearly everything: the grid gives 24 * 27 points
    // plus one, 649 for each of the 19 zooms, and well over 250 must be compared on average.
    EXPECT_GT(compared, 19 * 250);
    int64_t col, row;
    IdoKedo_to_TileXY(15, 139.7671, 35.6812, col, row);
    EXPECT_EQ(col, 29105);
    EXPECT_EQ(row, 12903);
}

TEST(TileMath, TileEdgesAgreeWithProjWithinAMillionthOfADegree) {
    ASSERT_TRUE(Have_Tool("cs2cs")) << "cs2cs is missing (proj-bin: scripts/deps.sh)";
    struct Tile {
        int z;
        int64_t x, y;
    };
    const std::vector<Tile> tiles = {{0, 0, 0},          {1, 1, 0},           {5, 28, 12},         {10, 909, 403},
                                     {15, 29105, 12903}, {17, 116423, 51613}, {18, 232847, 103226}};
    std::vector<std::pair<double, double>> corners;  // x, y of the north-west and south-east corners
    // Two corners go in for each tile, so tile k finds its north-west answer at 2 * k and its
    // south-east one at 2 * k + 1. The south-east corner is the north-west corner of tile x + 1, y
    // + 1.
    for (const Tile& t : tiles) {
        const double size = 2 * Half_World / std::ldexp(1.0, t.z);
        corners.push_back({-Half_World + t.x * size, Half_World - t.y * size});
        corners.push_back({-Half_World + (t.x + 1) * size, Half_World - (t.y + 1) * size});
    }
    const auto ll = Cs2cs("EPSG:3857", "EPSG:4326", corners);  // latitude, longitude
    ASSERT_EQ(ll.size(), corners.size());
    for (size_t k = 0; k < tiles.size(); ++k) {
        double north, west, south, east;
        TileXY_to_IdoKedo(tiles[k].z, tiles[k].x, tiles[k].y, north, west, south, east);
        EXPECT_NEAR(north, ll[2 * k].first, 1e-6) << "z" << tiles[k].z;
        EXPECT_NEAR(west, ll[2 * k].second, 1e-6) << "z" << tiles[k].z;
        EXPECT_NEAR(south, ll[2 * k + 1].first, 1e-6) << "z" << tiles[k].z;
        EXPECT_NEAR(east, ll[2 * k + 1].second, 1e-6) << "z" << tiles[k].z;
    }
}

TEST(TileMath, PolesFoldingAndCounts) {
    int64_t col, row;
    // Zoom 3 has rows 0 to 7. The conversion itself does not limit the row; Normalize_TileXY does
    // that afterwards.
    IdoKedo_to_TileXY(3, 10, 90, col, row);  // 90 degrees counts as 89.9999: far above the grid
    EXPECT_LT(row, 0);
    int64_t c2 = col, r2 = row;
    Normalize_TileXY(3, c2, r2);
    EXPECT_EQ(r2, 0);
    IdoKedo_to_TileXY(3, 10, -90, col, row);
    EXPECT_GE(row, 8);

    struct Fold {
        int z;
        int64_t in_x, in_y, x, y;
    };
    // At zoom 2 columns wrap modulo 4 and rows are held within 0 to 3. Column -6 becomes 2, where
    // a bare C++ remainder would give -2; row 7 becomes 3 rather than wrapping.
    for (const Fold& f : {Fold{2, -1, 1, 3, 1}, Fold{2, 4, -3, 0, 0}, Fold{2, 9, 7, 1, 3}, Fold{2, -6, 2, 2, 2}}) {
        int64_t x = f.in_x, y = f.in_y;
        Normalize_TileXY(f.z, x, y);
        EXPECT_EQ(x, f.x) << f.in_x;
        EXPECT_EQ(y, f.y) << f.in_y;
    }
    // The arguments run zoom, north, west, south, east.
    EXPECT_EQ(Count_Tiles(0, 80, -170, -80, 170), 1);
    // 139.5..140.5 E, 35..36 N at z 10: columns 908..911, rows 403..406.
    EXPECT_EQ(Count_Tiles(10, 36, 139.5, 35, 140.5), 16);
    // Across the 180 degree meridian the columns wrap round.
    EXPECT_EQ(Count_Tiles(2, 10, 170, 5, -170), 2);
}

namespace {

// A tms of 0 counts rows from the north; the list test passes -1 for a service that counts them
// from the south.
Tile_Service Service(int16_t min_zoom, int16_t max_zoom, int16_t tms = 0) {
    Tile_Service s;
    s.Menu_Name = "試験";
    s.Base_Address = "http://127.0.0.1:1/t/";
    s.TMS = tms;
    s.Min_Zoom = min_zoom;
    s.Max_Zoom = max_zoom;
    s.Extension = ".png";
    return s;
}

}  // namespace

TEST(TileMath, ZoomChoiceTable) {
    // Areas are given as north, west, south, east.
    const Tile_Area tokyo{35.70, 139.70, 35.65, 139.80};
    const Tile_Area small{36.0, 139.0, 35.96, 139.05};  // 30 tiles at z 15
    const Tile_Area wide{36.0, 139.0, 35.12, 140.1};    // 56 tiles at z 11, 16 at z 10
    const Tile_Area japan{45.5, 122.9, 20.4, 153.9};
    struct Case {
        const char* what;
        Tile_Area area;
        int16_t min_zoom, max_zoom;
        int32_t speed;
        int32_t zoom;
        bool refused;
    };
    // The rows pin down the limit: the finest zoom with fewer than 10 * speed tiles, and never 50
    // or more. Speed 3 therefore rejects the 30 tiles of small at zoom 15 and takes zoom 14, while
    // speed 4 accepts them. At the coarsest zoom only the limit of 50 counts.
    const Case cases[] = {
        {"a narrow view takes the finest zoom", {35.681, 139.766, 35.680, 139.768}, 2, 17, 3, 17, false},
        {"the finest zoom below 30 tiles", tokyo, 2, 17, 3, 14, false},
        {"30 tiles are not below 30", small, 2, 17, 3, 14, false},
        {"a higher speed takes more tiles", small, 2, 17, 4, 15, false},
        {"speed 6 stops below 50 tiles, not 60", wide, 2, 17, 6, 10, false},
        {"30 to 49 tiles at the coarsest zoom are drawn", small, 15, 17, 3, 15, false},
        {"50 or more at the coarsest zoom are refused", japan, 7, 17, 3, 7, true},
        {"a service whose maximum is below its minimum", tokyo, 12, 10, 3, 10, true},
        {"zoom 0 is one tile", japan, 0, 0, 3, 0, false},
    };
    for (const Case& c : cases) {
        const Tile_Zoom_Choice z = Choose_Tile_Zoom(Service(c.min_zoom, c.max_zoom), c.area, c.speed);
        EXPECT_EQ(z.Zoom, c.zoom) << c.what;
        EXPECT_EQ(z.Refused, c.refused) << c.what << " (" << z.Count << " tiles)";
        // A refused choice may carry any count, so the bound is checked for accepted ones alone.
        if (!c.refused) {
            EXPECT_LT(z.Count, 50) << c.what;
        }
    }
}

TEST(TileMath, TileListRunsColumnByColumnWithTheServiceRowOrder) {
    const Tile_Area a{35.70, 139.70, 35.65, 139.80};
    const std::vector<Tile_Entry> xyz = Make_Tile_List(Service(2, 17), 12, a);
    // Columns 3637..3638, rows 1612..1613 at z 12.
    ASSERT_EQ(xyz.size(), 4u);
    EXPECT_EQ(xyz[0].File_Name, "試験-12-3637-1612.png");
    EXPECT_EQ(xyz[1].File_Name, "試験-12-3637-1613.png");
    EXPECT_EQ(xyz[2].File_Name, "試験-12-3638-1612.png");
    EXPECT_EQ(xyz[0].Address, "http://127.0.0.1:1/t/12/3637/1612.png");
    // A TMS service asks for the flipped row and names its file so; the
    // place stays that of the row counted from the north.
    const std::vector<Tile_Entry> tms = Make_Tile_List(Service(2, 17, -1), 12, a);
    ASSERT_EQ(tms.size(), 4u);
    // The flipped row is 2^12 - 1 - 1612 = 2483.
    EXPECT_EQ(tms[0].Address, "http://127.0.0.1:1/t/12/3637/2483.png");
    EXPECT_EQ(tms[0].File_Name, "試験-12-3637-2483.png");
    // Compared with the unflipped list, since only the address and the name may change with the
    // row order.
    EXPECT_EQ(tms[0].North, xyz[0].North);
    EXPECT_EQ(tms[1].South, xyz[1].South);
    EXPECT_GT(xyz[0].North, xyz[1].North);

    const std::vector<Tile_Entry> world = Make_Tile_List(Service(0, 0), 0, {80, -170, -80, 170});
    ASSERT_EQ(world.size(), 1u);
    EXPECT_EQ(world[0].West, -180);
    EXPECT_EQ(world[0].East, 180);
    EXPECT_EQ(world[0].Address, "http://127.0.0.1:1/t/0/0/0.png");

    // Past 180 degrees the tiles are asked by their folded column and lie
    // side by side where the view is.
    const std::vector<Tile_Entry> dateline = Make_Tile_List(Service(0, 5), 3, {10, 170, 5, 190});
    // At zoom 3 a column is 45 degrees wide, so 170 falls in column 7 and 190 in column 8. Column
    // 8 is asked for as 0 but keeps its unfolded place, 8 * 45 - 180 = 180 to 225.
    ASSERT_EQ(dateline.size(), 2u);
    EXPECT_EQ(dateline[0].Address, "http://127.0.0.1:1/t/3/7/3.png");
    EXPECT_EQ(dateline[1].Address, "http://127.0.0.1:1/t/3/0/3.png");
    EXPECT_EQ(dateline[1].West, 180);
    EXPECT_EQ(dateline[1].East, 225);
    // A view that reaches beyond the grid's edge lists the edge row again.
    const std::vector<Tile_Entry> polar = Make_Tile_List(Service(0, 5), 1, {90, 10, 80, 20});
    // Latitude 80 lies in row 0 at zoom 1 and latitude 90 above the grid, so the single column
    // yields several rows that all fold to 0. How many is left open; two are needed for the
    // comparison.
    ASSERT_GE(polar.size(), 2u);
    EXPECT_EQ(polar[0].Address, polar[1].Address);
}
