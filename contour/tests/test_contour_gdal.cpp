// The contour generator against gdal_contour on random smooth grids: the
// same lines per level (as undirected polylines, vertex by vertex within
// 1e-5 cell) and the same band areas (within 1e-6 relative), with the block
// tree examining only part of the grid.
#include <gtest/gtest.h>

#include <numeric>

#include "gdal_contour_oracle.h"

using namespace contour_test;

namespace {

struct Gdal_Case {
    const char* name;
    int32_t xn, yn;
    unsigned seed;
    int levels;
    double roughness;
    // Geometry: sizes 0 for node units.
    double x_size, y_size, x_plus, y_plus;
};

// Test listings show a case by its name, not as raw bytes.
void PrintTo(const Gdal_Case& c, std::ostream* os) { *os << c.name; }

class ContourGdal : public ::testing::TestWithParam<Gdal_Case> {};

TEST_P(ContourGdal, LinesAndBandsMatchGdal) {
    ASSERT_TRUE(Gdal_Available()) << "gdal_contour and ogr2ogr are needed (gdal-bin)";
    const Gdal_Case& c = GetParam();
    clsMeshContour g;
    Fill_Random_Grid(g, c.xn, c.yn, c.seed, c.roughness, c.x_size, c.y_size, c.x_plus, c.y_plus);
    const std::vector<double> levels = Pick_Levels(g, c.levels, c.seed + 1);
    Contour_Lines ours;
    g.GetContourLines(levels, ours);

    Temp_Folder dir;
    ASSERT_FALSE(dir.path.empty());
    std::vector<std::vector<Polyline>> theirs;
    std::string error;
    ASSERT_TRUE(Gdal_Lines(g, levels, dir, theirs, error)) << error;
    const auto mine = Our_Lines(g, ours, levels.size());
    size_t total = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        total += mine[i].size();
        EXPECT_EQ(mine[i].size(), theirs[i].size()) << "level " << levels[i];
        std::string report;
        EXPECT_EQ(Unmatched(mine[i], theirs[i], 1e-5, &report), 0u) << "level " << levels[i] << "\n" << report;
    }
    EXPECT_GT(total, size_t(c.levels));

    std::vector<double> gdal_areas;
    ASSERT_TRUE(Gdal_Band_Areas(g, levels, dir, gdal_areas, error)) << error;
    const std::vector<double> our_areas = Our_Band_Areas(g, levels, ours);
    const double whole = std::abs(g.Xmesh_Size() * g.YMesh_Size());
    EXPECT_NEAR(std::accumulate(our_areas.begin(), our_areas.end(), 0.0), whole, 1e-9 * whole);
    for (size_t b = 0; b < our_areas.size(); ++b) {
        EXPECT_NEAR(our_areas[b], gdal_areas[b], 1e-6 * std::max(std::abs(gdal_areas[b]), 1e-3 * whole))
            << "band " << b;
    }

    // The tree examines only the blocks whose range holds a level.
    const int64_t whole_scan = int64_t(c.xn - 1) * (c.yn - 1) * c.levels;
    const auto& visited = g.Cells_Visited();
    const int64_t examined = std::accumulate(visited.begin(), visited.end(), int64_t(0));
    RecordProperty("cells_examined", std::to_string(examined));
    RecordProperty("whole_grid_cells", std::to_string(whole_scan));
    if (c.xn >= 200) {
        EXPECT_LT(examined, whole_scan / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, ContourGdal,
                         ::testing::Values(Gdal_Case{"Small50x40", 50, 40, 1, 6, 0, 0, 0, 0, 0},
                                           Gdal_Case{"RoughSaddles", 60, 45, 2, 5, 30, 0, 0, 0, 0},
                                           Gdal_Case{"DegreesSouthward", 121, 121, 3, 8, 0, 1, -1, 139, 36},
                                           Gdal_Case{"Wide400x150", 400, 150, 4, 10, 0.5, 0, 0, 0, 0},
                                           Gdal_Case{"Tile1201", 1201, 1201, 5, 12, 0, 0, 0, 0, 0},
                                           Gdal_Case{"Tile3601", 3601, 3601, 6, 20, 0.2, 1, -1, 139, 36}),
                         [](const ::testing::TestParamInfo<Gdal_Case>& i) { return std::string(i.param.name); });

}  // namespace
