// The standard-deviation ellipse against an eigen-decomposition of the
// weighted scatter matrix by numpy, its figure and text, and the two-point
// placement of pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "attrdata/accessors.h"
#include "draw/tests/engine_fixture.h"
#include "draw/tests/test_support.h"
#include "output/sd_ellipse.h"
#include "styles/style_presets.h"
#include "viewrecords/figure_records.h"

namespace {

// Three clouds with a fixed seed, turned by 0.4, 1.4 and 2.4 radians, so the major axis points in
// clearly different directions. The spreads of 80 and 30 keep the two eigenvalues apart, without
// which the eigenvectors would be poorly defined.
TEST(SdEllipse, AgreesWithNumpyEigenvalues) {
    std::mt19937 rng(7);
    std::normal_distribution<double> gx(500, 80), gy(-300, 30);
    std::uniform_real_distribution<double> gw(0.5, 4);
    for (int round = 0; round < 3; ++round) {
        std::vector<Weighted_Point> pts;
        double total = 0;
        const double turn = 0.4 + round;
        for (int i = 0; i < 60; ++i) {
            // The offsets from the centre (500, -300) are turned first and the centre is added
            // back after, so the turn changes the direction of the cloud and not its place.
            const double x = gx(rng) - 500, y = gy(rng) + 300;
            pts.push_back({500 + x * std::cos(turn) - y * std::sin(turn),
                           -300 + x * std::sin(turn) + y * std::cos(turn), gw(rng)});
            total += pts.back().W;
        }
        // Distances are divided by this unit, the centre is not. The script does the same: it
        // subtracts the mean m, then divides by the unit, and prints m undivided.
        const double unit = 2.5;
        const auto e = Compute_SD_Ellipse(pts, total, unit);
        ASSERT_TRUE(e);
        // The process id keeps test processes running at the same time from overwriting each
        // other's points.
        const std::string file = Temp_Dir() + "/zv_sd_" + std::to_string(::getpid()) + ".txt";
        {
            // The inner block closes the stream, and so flushes it, before Python reads the file.
            // Seventeen digits carry a double through text without loss.
            std::ofstream f(file);
            f.precision(17);
            for (const auto& p : pts) f << p.X << " " << p.Y << " " << p.W << "\n";
        }
        // S is the weighted scatter matrix divided by the total weight. eigh returns eigenvalues
        // in ascending order, so v[0] is the minor and v[1] the major one, and column 1 of V is
        // the major axis.
        const std::string py = "import numpy as np; d=np.loadtxt('" + file +
                               "'); w=d[:,2]; N=w.sum(); "
                               "m=(d[:,:2]*w[:,None]).sum(0)/N; q=(d[:,:2]-m)/" +
                               std::to_string(unit) +
                               "; "
                               "S=(q*w[:,None]).T@q/N; v,V=np.linalg.eigh(S); "
                               "print(m[0],m[1],v[0],v[1],V[0,1],V[1,1])";
        std::istringstream out(Run_Command("/usr/bin/python3 -c \"" + py + "\""));
        double mx, my, l0, l1, ex, ey;
        ASSERT_TRUE(out >> mx >> my >> l0 >> l1 >> ex >> ey);
        std::remove(file.c_str());
        EXPECT_NEAR(e->X, mx, 1e-3);
        EXPECT_NEAR(e->Y, my, 1e-3);
        // The sigmas are standard deviations, so their squares are compared with the eigenvalues.
        // Sigma1 may be the shorter axis, hence the sorting before the comparison.
        const double s1 = e->Sigma1 * e->Sigma1, s2 = e->Sigma2 * e->Sigma2;
        const double big = std::max(s1, s2), small = std::min(s1, s2);
        EXPECT_NEAR(big / l1, 1, 1e-5);
        EXPECT_NEAR(small / l0, 1, 1e-5);
        // The area uses 3.141592 as pi. The relative tolerance of 1e-9 is tight enough that a more
        // exact pi, about 2e-7 away, would fail.
        EXPECT_NEAR(e->Area, 3.141592 * e->Sigma1 * e->Sigma2, 1e-9 * e->Area);
        // Sigma1 lies along (cos a, -sin a): parallel to the eigenvector of its eigenvalue.
        const double a = e->Angle * M_PI / 180;
        const double dx = std::cos(a), dy = -std::sin(a);
        // Only the major eigenvector was read. When Sigma1 is the minor axis it is compared with
        // the perpendicular (-ey, ex) instead.
        const bool first_is_major = s1 >= s2;
        const double vx = first_is_major ? ex : -ey, vy = first_is_major ? ey : ex;
        // The cross product of two unit vectors is the sine of the angle between them. Its
        // absolute value is near 0 for parallel and opposite vectors alike, which matters because
        // the sign of an eigenvector is arbitrary.
        EXPECT_NEAR(std::abs(dx * vy - dy * vx), 0, 1e-4) << "round " << round;
    }
}

TEST(SdEllipse, AxisParallelPointsAndEmptyTotals) {
    // On a horizontal line Sxy is 0 and Sxx > Syy: 90 degrees, the limit of
    // the formula, which turns the first axis across the line.
    const std::vector<Weighted_Point> line{{0, 5, 1}, {10, 5, 1}, {20, 5, 1}};
    auto e = Compute_SD_Ellipse(line, 3, 1);
    ASSERT_TRUE(e);
    EXPECT_FLOAT_EQ(e->Angle, 90);
    EXPECT_NEAR(e->Sigma1, 0, 1e-12);
    // The mean is 10, so the squared deviations are 100, 0 and 100, and their mean is 200 / 3.
    EXPECT_NEAR(e->Sigma2, std::sqrt(200.0 / 3), 1e-9);
    // Nearly horizontal points approach the same ellipse.
    const auto near = Compute_SD_Ellipse({{0, 5, 1}, {10, 5, 1}, {20, 5.0001, 1}}, 3, 1);
    ASSERT_TRUE(near);
    EXPECT_NEAR(near->Angle, 90, 1e-3);
    EXPECT_NEAR(near->Sigma2, e->Sigma2, 1e-4);
    // The opposite case: Sxy is again 0 but Syy > Sxx, which gives 0 degrees.
    const std::vector<Weighted_Point> column{{5, 0, 1}, {5, 10, 1}};
    e = Compute_SD_Ellipse(column, 2, 1);
    ASSERT_TRUE(e);
    EXPECT_FLOAT_EQ(e->Angle, 0);
    // A zero total would be a zero divisor, and a single point has no spread in either direction;
    // both return nothing.
    EXPECT_FALSE(Compute_SD_Ellipse(line, 0, 1));
    EXPECT_FALSE(Compute_SD_Ellipse({{1, 1, 1}}, 1, 1));
}

TEST(SdEllipse, LayerWeightsMissingRowsAndTheFigure) {
    engine_test::Engine_Data d;
    d.em.map.Current_Map_Info.Scale_Value = 2;
    d.em.map.Current_Map_Info.Scale_Unit = "km";
    // Equal weights give the category ellipse; the missing row takes no part.
    const int32_t equal = engine_test::Add_Value_Item(d.ad, d.em.map, 0, "人口",
                                                      {"3", "3", "3", "3", "", "3", "3", "3", "3"}, Solo_Mode::Paint);
    const int32_t cat = engine_test::Add_Class_Item(d.ad, d.em.map, 0, "種別",
                                                    {"a", "b", "a", "c", "", "b", "a", "a", "c"}, Solo_Mode::Paint);
    const auto a = Layer_SD_Ellipse(d.ad, d.em.map, 0, equal);
    const auto b = Layer_SD_Ellipse(d.ad, d.em.map, 0, cat);
    ASSERT_TRUE(a && b);
    // The common weight 3 cancels out when dividing by the total, so it must match the category
    // item, whose rows count equally.
    EXPECT_NEAR(a->Sigma1, b->Sigma1, 1e-9);
    EXPECT_NEAR(a->Sigma2, b->Sigma2, 1e-9);
    EXPECT_FLOAT_EQ(a->X, b->X);
    // Cell 5 (the centre, missing) would pull the mean; the others are symmetric about (150, 150)
    // but for the jitter: check against the eight cells.
    double sx = 0;
    // Zero-based indices: 4 is left out, the cell the note above calls 5.
    for (int k : {0, 1, 2, 3, 5, 6, 7, 8}) sx += d.em.map.Object_Data[d.em.cells[k]].Center[0].X;
    EXPECT_NEAR(a->X, sx / 8, 1e-3);

    Figure_Lists f;
    Fig_Counts counts;
    const int32_t c = Add_SD_Ellipse_Figure(
        f, counts, *a, 2, 0, equal, Program_Style_Presets.Default_Line_Pattern, Program_Style_Presets.Default_Mark_Info,
        Program_Style_Presets.Default_Font_Info, Program_Style_Presets.Default_Tile_Pattern);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(counts.Fig_Num, 1);
    EXPECT_EQ(counts.Fig_Circle_Num, 1);
    // The index list is larger than the one figure in it, so Fig_Num and not the vector's size
    // tells how many entries are in use.
    EXPECT_EQ(f.Fig_Index.size(), 10u);
    EXPECT_EQ(f.Fig_Index[0].Kind, Fig_Kind_Circle);
    // Layer and item are stored counting from 1: layer 0 becomes 1 and the item index goes up by
    // one.
    EXPECT_EQ(f.Fig_Index[0].Layer, 1);
    EXPECT_EQ(f.Fig_Index[0].Data, equal + 1);
    const Fig_Circle_Info& ci = f.Fig_Circle[0];
    // The sigmas are multiplied by the 2 passed in as scale, which takes them back to map units.
    EXPECT_FLOAT_EQ(ci.Radius_Red, float(a->Sigma1 * 2));
    EXPECT_FLOAT_EQ(ci.Radius_Blue, float(a->Sigma2 * 2));
    EXPECT_EQ(ci.Center_Mark_On, -1);
    EXPECT_EQ(ci.Center_Mark.Shape, 6);
    EXPECT_FLOAT_EQ(ci.Center_Mark.Font.Size, 1.5f);
    EXPECT_EQ(ci.Fill_Tile.Kind, 7);

    SD_Ellipse e;
    e.Sigma1 = 1.5, e.Sigma2 = 3.25, e.Area = 15.3152861, e.Angle = 30.5f;
    // Here Sigma2 is the longer axis, and it must still be printed as 長軸: the text orders the axes
    // by length and not by member.
    EXPECT_EQ(SD_Ellipse_Text("人口", e, "km"),
              "人口\r\n\r\n長軸：3.25km\r\n短軸：1.5km\r\n面積：15.3152861km^2\r\n角度：30.5°\r\n");
}

TEST(ImageFit, TwoPointExamples) {
    // No turn, scale 1: the centre is the picture's centre.
    auto f = Fit_Image_to_TwoPoints({10, 10}, {0, 0}, {10, 10}, {0, 0}, 40, 20, 100);
    ASSERT_TRUE(f);
    EXPECT_FLOAT_EQ(f->X, 20);
    EXPECT_FLOAT_EQ(f->Y, 10);
    EXPECT_EQ(f->Angle, 0);
    EXPECT_FLOAT_EQ(f->Size, 40);  // the wider side, 40 of a base size 100
    // m = (0, 10), i = (10, 0): stored -90.
    f = Fit_Image_to_TwoPoints({10, 0}, {0, 0}, {0, 10}, {0, 0}, 100, 100, 1);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Angle, -90);
    // Scale 0.5: 200 x 100 and 100 x 200 both get a side of 100.
    for (auto [w, h] : {std::pair{200.0, 100.0}, std::pair{100.0, 200.0}}) {
        f = Fit_Image_to_TwoPoints({20, 0}, {0, 0}, {10, 0}, {0, 0}, w, h, 100);
        ASSERT_TRUE(f);
        EXPECT_NEAR(f->Size, 100, 1e-4);
    }
    // An independent similarity: the turn from b'a' to BA and the length ratio.
    const Point_Data ai{30, 70}, bi{120, 10}, am{1000, 2000}, bm{1300, 1500};
    f = Fit_Image_to_TwoPoints(ai, bi, am, bm, 150, 90, 50);
    ASSERT_TRUE(f);
    // S is 583.1 / 108.2, about 5.39 map units for each picture pixel.
    const double S = std::hypot(300, 500) / std::hypot(90, 60);
    const double phi = std::atan2(500, -300) - std::atan2(60, -90);
    // The picture's centre (75, 45) as an offset from point b, here (-45, 35). Turned by phi,
    // scaled by S and added to the map point B, it gives the expected centre.
    const double px = 75 - 120, py = 45 - 10;
    EXPECT_NEAR(f->X, 1300 + S * (px * std::cos(phi) - py * std::sin(phi)), 1e-2);
    EXPECT_NEAR(f->Y, 1500 + S * (px * std::sin(phi) + py * std::cos(phi)), 1e-2);
    EXPECT_NEAR(f->Size, S * 150 / 50 * 100, 1e-2);
    // Adding 720 before fmod makes the negative phi positive: about -25.35 becomes 334.65, which
    // is stored as 25.
    EXPECT_EQ(f->Angle, Stored_Image_Angle(std::fmod(phi * 180 / M_PI + 720, 360)));
    // Coincident points: nothing.
    EXPECT_FALSE(Fit_Image_to_TwoPoints({1, 1}, {1, 1}, {0, 0}, {5, 5}, 10, 10, 1));
    EXPECT_FALSE(Fit_Image_to_TwoPoints({1, 1}, {2, 2}, {5, 5}, {5, 5}, 10, 10, 1));
}

TEST(ImageFit, AnglesRoundHalvesToEven) {
    // The angle is rounded, negated and brought into the range above -180 up to 180. So 178.5
    // rounds to 178 and is stored as -178, 179.5 becomes 180 and stays positive, 359.6 rounds to a
    // full turn and gives 0, and 270 becomes 90.
    const std::pair<double, int32_t> table[] = {{179.5, 180}, {178.5, -178}, {359.6, 0}, {179, -179},
                                                {0, 0},       {270, 90},     {90.4, -90}};
    for (const auto& [deg, stored] : table) EXPECT_EQ(Stored_Image_Angle(deg), stored) << deg;
}

}  // namespace
