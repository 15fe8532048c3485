// The isoline grid: bucketing of the data points, the node values by
// inverse-distance weighting worked out by hand (with the shadow pruning at
// the coarsest and a fine density), and the grid handed to the contour
// generator.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "common/text_file.h"  // ProgressLabel
#include "draw/isoline_grid.h"
#include "styles/style_presets.h"

namespace {

struct Pt {
    float x, y;
    const char* value;  // "" for a missing value
};

// A point layer of synthetic objects over a 100 x 100 map (base size 100),
// one numeric item with the given values and isoline density.
struct Isoline_Fixture {
    Map_Data map;
    Attribute_Data ad;
    Draw_Context ctx{Program_Style_Presets};
    int32_t layer = 0;

    explicit Isoline_Fixture(const std::vector<Pt>& pts, int32_t density = 3, Rect_Data extent = {0, 0, 100, 100},
                             float base_size = 100) {
        Attribute_Env env;
        Add_Layer(ad, env, "点", 0, 0, int32_t(pts.size()), 0);
        std::vector<std::string> texts;
        for (size_t r = 0; r < pts.size(); ++r) {
            SyntheticObject s;
            s.X = pts[r].x;
            s.Y = pts[r].y;
            Layer_Object& lo = ad.Layer_Objects[size_t(ad.Layers[0].First_Object) + r];
            lo.Kind = Layer_Object_Kind::Synthetic_Object;
            lo.Object_Number = int32_t(ad.Synthetic_Objects.size());
            ad.Synthetic_Objects.push_back(s);
            lo.Name = "p" + std::to_string(r);
            texts.push_back(pts[r].value);
        }
        EXPECT_TRUE(Add_DataItem(ad, env, 0, "値", "", texts, true));
        Get_Item_Ref(ad, 0, 0).Settings.Contour_Settings.Density = density;
        ctx.Map_View.Map_Extent = extent;
        ctx.Base_Size = base_size;
    }

    Isoline_Buckets Buckets() {
        Isoline_Buckets b;
        EXPECT_TRUE(Build_Isoline_Buckets(ad, map, ctx, 0, layer, b));
        return b;
    }
};

// Around the node (50, 50): A east at 3, B north at 8, C west at 9, D south
// at 10 (relative distances 1, 8/3, 3, 10/3; angles 90, 0, 270, 180).
const std::vector<Pt> Cross = {{53, 50, "10"}, {50, 58, "20"}, {41, 50, "30"}, {50, 40, "40"}};

TEST(IsolineGrid, BucketsKeepTheLastAddedRowFirst) {
    Isoline_Fixture f({{1, 1, "1"}, {99, 99, "2"}, {2, 2, "3"}, {3, 1, ""}, {150, -20, "5"}});
    const Isoline_Buckets b = f.Buckets();
    // c = min(sqrt(15 * 100 * 100 / 5), 0.05 * 100) = 5: 21 x 21 buckets.
    EXPECT_FLOAT_EQ(b.Size, 5);
    EXPECT_EQ(b.BX, 20);
    EXPECT_EQ(b.BY, 20);
    ASSERT_EQ(b.Points.size(), 4u);  // the missing row left out
    const int32_t k = b.Bucket(0, 0);
    ASSERT_EQ(b.Count[size_t(k)], 2);
    EXPECT_EQ(b.Points[size_t(b.Start[size_t(k)])].Row, 2);
    EXPECT_EQ(b.Points[size_t(b.Start[size_t(k)] + 1)].Row, 0);
    EXPECT_EQ(b.Count[size_t(b.Bucket(19, 19))], 1);
    // Outside the extent: the nearest border bucket.
    EXPECT_EQ(b.Count[size_t(b.Bucket(20, 0))], 1);
}

struct Idw_Case {
    const char* name;
    std::vector<Pt> pts;
    int32_t density;
    float x, y;
    double expected;
};

class IsolineIdw : public ::testing::TestWithParam<Idw_Case> {};

TEST_P(IsolineIdw, NodeValue) {
    const Idw_Case& c = GetParam();
    Isoline_Fixture f(c.pts, c.density);
    const Isoline_Buckets b = f.Buckets();
    EXPECT_NEAR(Interpolate_Grid_Value(b, c.density, c.x, c.y), c.expected, 1e-9);
}

std::vector<Pt> With(std::vector<Pt> pts, std::initializer_list<Pt> more) {
    pts.insert(pts.end(), more);
    return pts;
}

// Weights 1 / rho: all four points 1 + 3/8 + 1/3 + 3/10.
const double All_Four = (10 + 20 * 3.0 / 8 + 30 / 3.0 + 40 * 3.0 / 10) / (1 + 3.0 / 8 + 1 / 3.0 + 3.0 / 10);

// The same with G beside B (see below).
const double With_G = [] {
    const double rg = std::sqrt(0.25 * 0.25 + 8.0 * 8.0) / 3;
    return (10 + 20 * 3.0 / 8 + 30 / 3.0 + 40 * 3.0 / 10 + 60 / rg) / (1 + 3.0 / 8 + 1 / 3.0 + 3.0 / 10 + 1 / rg);
}();
// A and C only.
const double East_West = (10 + 30 / 3.0) / (1 + 1 / 3.0);

const Idw_Case Idw_Cases[] = {
    // 30 and 80 degrees: the four directions are 90 degrees apart, none hides.
    {"Coarse30Degrees", Cross, 3, 50, 50, All_Four},
    {"Middle80Degrees", Cross, 1, 50, 50, All_Four},
    // 105 degrees: B (0) hides behind A (90), D (180) behind C (270); across
    // 360 degrees A and C are 180 apart.
    {"Fine105Degrees", Cross, 0, 50, 50, East_West},
    {"Finest105Degrees", Cross, -1, 50, 50, East_West},
    // E at (58, 51), 82.9 degrees, lies behind A within 30 degrees: ignored.
    {"HiddenBehindNearer", With(Cross, {{58, 51, "1000"}}), 3, 50, 50, All_Four},
    // Less than 0.1 nearest-distances farther does not hide: G at
    // (50.25, 58), 1.8 degrees from B, rho 8.0039 / 3 against 8 / 3.
    {"AlmostAsNearStays", With(Cross, {{50.25f, 58, "60"}}), 3, 50, 50, With_G},
    // A node on a data point takes its value; of two rows there, the last.
    {"OnAPoint", Cross, 3, 53, 50, 10},
    {"OnTwoPoints", With(Cross, {{53, 50, "99"}}), 3, 53, 50, 99},
    // A missing row on the node takes no part.
    {"MissingOnTheNode", With(Cross, {{50, 50, ""}}), 3, 50, 50, All_Four},
};

INSTANTIATE_TEST_SUITE_P(Cases, IsolineIdw, ::testing::ValuesIn(Idw_Cases),
                         [](const ::testing::TestParamInfo<Idw_Case>& i) { return std::string(i.param.name); });

TEST(IsolineGrid, NodeFarFromTheDataStillGetsAValue) {
    Isoline_Fixture f(Cross, 3);
    const Isoline_Buckets b = f.Buckets();
    for (auto [x, y] : {std::pair{0.f, 0.f}, {100.f, 100.f}, {0.f, 100.f}, {100.f, 0.f}}) {
        const double v = Interpolate_Grid_Value(b, 3, x, y);
        EXPECT_GE(v, 10);
        EXPECT_LE(v, 40);
    }
}

struct Recorder : ProgressLabel {
    std::vector<std::string> starts;
    int values = 0;
    bool visible = false;
    void Start(const std::string& caption, int64_t maximum) override {
        starts.push_back(caption + "/" + std::to_string(maximum));
    }
    void Set_Value(int64_t) override { ++values; }
    void Set_Visible(bool v) override { visible = v; }
};

TEST(IsolineGrid, GridCoversTheExtentAtTheDensitysSpacing) {
    Isoline_Fixture f(Cross, 3);
    Isoline_Grid grid;
    Recorder progress;
    ASSERT_TRUE(Build_Isoline_Grid(f.ad, f.map, f.ctx, 0, 0, grid, &progress));
    EXPECT_FALSE(grid.Isoline_Grid_Stale);
    // Density 3: spacing 0.035 x 100 = 3.5, 28 steps: 29 x 29 nodes.
    const clsMeshContour& m = grid.Contour_Mesh;
    ASSERT_EQ(m.XMesh_Num(), 29);
    ASSERT_EQ(m.YMesh_Num(), 29);
    EXPECT_DOUBLE_EQ(m.Xmesh_Size(), 3.5 * 28);
    EXPECT_EQ(m.X_plus(), 0);
    const Isoline_Buckets b = f.Buckets();
    for (int32_t ix = 0; ix < 29; ++ix)
        for (int32_t iy = 0; iy < 29; ++iy) {
            EXPECT_EQ(m.GetMeshValue(ix, iy), Interpolate_Grid_Value(b, 3, float(3.5 * ix), float(3.5 * iy)));
            EXPECT_FALSE(m.GetLack(ix, iy));
        }
    EXPECT_EQ(progress.starts, (std::vector<std::string>{"等値線計算中/4", "描画中/28"}));
    EXPECT_EQ(progress.values, 1 + 15);
    EXPECT_FALSE(progress.visible);
    // The grid traces: a level between the values gives lines in map units
    // inside the extent.
    Contour_Lines lines;
    EXPECT_GT(grid.Contour_Mesh.GetContourLines({25}, lines), 0);
    for (const Contour_Point& p : lines.Points) {
        EXPECT_GE(p.X, 0);
        EXPECT_LE(p.X, 98 + 1e-9);
    }
}

TEST(IsolineGrid, DensityChoosesTheSpacing) {
    EXPECT_DOUBLE_EQ(Isoline_Node_Spacing(100, -1), 0.5);
    EXPECT_DOUBLE_EQ(Isoline_Node_Spacing(100, 0), 1);
    EXPECT_DOUBLE_EQ(Isoline_Node_Spacing(100, 1), 1.7);
    EXPECT_DOUBLE_EQ(Isoline_Node_Spacing(100, 2), 2.5);
    EXPECT_DOUBLE_EQ(Isoline_Node_Spacing(100, 3), 3.5);
    EXPECT_DOUBLE_EQ(Isoline_Node_Spacing(100, 9), 3.5);
    // A 71 x 30 extent at density 3 with base size 50: floor(71 / 1.75) + 1
    // = 41 columns, floor(30 / 1.75) + 1 = 18 rows.
    Isoline_Fixture f(Cross, 3, {10, 20, 81, 50}, 50);
    Isoline_Grid grid;
    ASSERT_TRUE(Build_Isoline_Grid(f.ad, f.map, f.ctx, 0, 0, grid));
    EXPECT_EQ(grid.Contour_Mesh.XMesh_Num(), 41);
    EXPECT_EQ(grid.Contour_Mesh.YMesh_Num(), 18);
    EXPECT_EQ(grid.Contour_Mesh.Y_Plus(), 20);
}

TEST(IsolineGrid, NothingToInterpolateLeavesNoGrid) {
    // A grid of an earlier item is dropped, so no stale lines are traced.
    Isoline_Fixture good(Cross, 3);
    Isoline_Grid grid;
    ASSERT_TRUE(Build_Isoline_Grid(good.ad, good.map, good.ctx, 0, 0, grid));
    grid.Isoline_Grid_Stale = true;

    Isoline_Fixture none({{10, 10, ""}, {20, 20, ""}}, 3);
    EXPECT_FALSE(Build_Isoline_Grid(none.ad, none.map, none.ctx, 0, 0, grid));
    EXPECT_FALSE(grid.Isoline_Grid_Stale);
    EXPECT_FALSE(grid.Contour_Mesh.Has_Grid());
    Contour_Lines lines;
    EXPECT_EQ(grid.Contour_Mesh.GetContourLines({1}, lines), 0);

    Isoline_Fixture flat(Cross, 3, {0, 0, 100, 0});  // an extent without height
    EXPECT_FALSE(Build_Isoline_Grid(flat.ad, flat.map, flat.ctx, 0, 0, grid));
    Isoline_Fixture no_base(Cross, 3, {0, 0, 100, 100}, 0);
    EXPECT_FALSE(Build_Isoline_Grid(no_base.ad, no_base.map, no_base.ctx, 0, 0, grid));
}

}  // namespace
