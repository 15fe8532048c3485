/*
 * Tests the smoothing of lines by a quadratic B-spline: the number of points it returns, their
 * places compared with SciPy, and the handling of open lines, closed rings and figures.
 * Spline_Map_Points works in map coordinates and ends with the last control point itself.
 * Spline_Points and Spline_Points_Fig give device points, and their count argument goes in as the
 * number of control points and comes out as the number of curve points.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "draw/spline.h"
#include "styles/style_presets.h"
#include "test_support.h"

namespace {

std::vector<Point_Data> Sample_Points() {
    return {{0, 0}, {10, 5}, {20, -3}, {33, 8}, {41, 2}, {50, 12}, {58, 1}, {70, 9}, {77, -4}, {90, 3}, {100, 0}};
}

// The parameters the smoothing samples at: repeated single-precision addition.
std::vector<float> Parameters(float start, float end, float step) {
    std::vector<float> t;
    // The step is added up in single precision on purpose, since the rounding decides how many
    // samples fit. A value that reaches the end is left out, because the curve adds its last point
    // separately.
    for (float v = start; v <= end + 0.0001f; v += step)
        if (v < end) t.push_back(v);
    return t;
}

TEST(SplineSmoothing, SampleCountsFollowTheAccumulatedStep) {
    const auto pts = Sample_Points();
    EXPECT_EQ(Spline_Map_Points(pts.data(), 11, 0.3f, false).size(), 31u);
    const auto fine = Parameters(0, 9, 0.1f);
    // Exact steps of 0.1 would give 90 values below 9. The rounded sum falls just short of 9 after
    // 90 steps and adds one more, and the end point makes 92.
    ASSERT_EQ(fine.size(), 91u);
    EXPECT_LT(fine.back(), 9.0f);
    EXPECT_GT(fine.back(), 8.9999f);
    EXPECT_EQ(Spline_Map_Points(pts.data(), 11, 0.1f, false).size(), 92u);
}

TEST(SplineSmoothing, MatchesScipyQuadraticBSpline) {
    const auto pts = Sample_Points();
    for (float step : {0.3f, 0.1f}) {
        const auto ts = Parameters(0, 9, step);
        const auto curve = Spline_Map_Points(pts.data(), 11, step, false);
        ASSERT_EQ(curve.size(), ts.size() + 1);
        const std::string script = Temp_Dir() + "/zv_draw_spline_" + std::to_string(::getpid()) + ".py";
        {
            std::ofstream f(script);
            f << "import numpy as np\nfrom scipy.interpolate import BSpline\n";
            f << "c = np.array([";
            for (const auto& p : pts) f << "[" << p.X << "," << p.Y << "],";
            // Eleven points make n = 10 here, with knots 0 and 9 three times each and 1 to 8
            // between them: 14 knots, as a quadratic curve needs. The parameter therefore runs
            // from 0 to 9.
            f << "])\nn = len(c) - 1\nt = [0, 0, 0] + list(range(1, n - 1)) + [n - 1] * 3\n";
            f << "s = BSpline(np.array(t, float), c, 2)\n";
            f << "for v in [";
            // Nine digits are enough to restore the same single-precision value in Python.
            for (float v : ts) f.precision(9), f << v << ",";
            f << "]:\n    x, y = s(np.float32(v))\n    print('%.9f %.9f' % (x, y))\n";
        }
        std::istringstream in(Run_Command("/usr/bin/python3 " + script + " 2>&1"));
        std::remove(script.c_str());
        for (size_t i = 0; i < ts.size(); ++i) {
            // Once a read fails, for instance on an error text from Python, later reads leave NAN,
            // and a comparison with NAN fails the test.
            double x = NAN, y = NAN;
            in >> x >> y;
            EXPECT_NEAR(curve[i].X, x, 1e-5 * std::max(1.0, std::abs(x))) << "t=" << ts[i];
            EXPECT_NEAR(curve[i].Y, y, 1e-5 * std::max(1.0, std::abs(y))) << "t=" << ts[i];
        }
        EXPECT_FLOAT_EQ(curve.back().X, 100);
    }
}

TEST(SplineSmoothing, ThreePointsAtHalfSteps) {
    const Point_Data p[3] = {{0, 0}, {10, 20}, {30, 0}};
    const auto c = Spline_Map_Points(p, 3, 0.5f, false);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_FLOAT_EQ(c[0].X, 0);
    // Halfway along a single span the weights are 1/4, 1/2 and 1/4, so X is 12.5 and Y is 10.
    EXPECT_FLOAT_EQ(c[1].X, (0 + 20 + 30) / 4.0f);
    EXPECT_FLOAT_EQ(c[1].Y, 40 / 4.0f);
    EXPECT_FLOAT_EQ(c[2].X, 30);
}

TEST(SplineSmoothing, DevicePointsForOpenClosedAndFigureLines) {
    Draw_Context ctx{Program_Style_Presets};
    Reset_View(ctx, 1, 100);
    std::vector<Point_Data> two = {{1, 2}, {30, 40}};
    std::vector<Device_Point> out;
    int32_t n = 2;
    Spline_Points(ctx, 0, n, two, 0.3f, out);
    // Two points are too few to bend and come through unchanged; the single point at the end of
    // this test gives a count of 0.
    ASSERT_EQ(n, 2);
    EXPECT_EQ(out[1], (Device_Point{30, 40}));

    std::vector<Point_Data> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    n = 5;
    Spline_Points(ctx, 0, n, square, 0.1f, out);
    ASSERT_GT(n, 20);
    EXPECT_EQ(out.front(), out.back());
    for (const auto& p : out) {  // the ring stays inside the control polygon
        EXPECT_GE(p.X, 0);
        EXPECT_LE(p.X, 100);
    }

    std::vector<Point_Data> open4 = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    std::vector<Device_Point> fig;
    int32_t m = 4;
    Spline_Points_Fig(ctx, 0, m, open4, 0.1f, fig);
    ASSERT_EQ(m, n);  // closing the ring first gives the same curve
    for (int32_t i = 0; i < m; ++i) EXPECT_EQ(fig[i], out[i]);

    int32_t bad = 1;
    Spline_Points(ctx, 0, bad, two, 0.3f, out);
    EXPECT_EQ(bad, 0);
}

TEST(SplineSmoothing, NoLimitOnTheNumberOfControlPoints) {
    std::vector<Point_Data> many(40000);
    for (size_t i = 0; i < many.size(); ++i) many[i] = {float(i), float(i % 7)};
    const auto c = Spline_Map_Points(many.data(), 40000, 1.0f, false);
    // The parameter runs to 39998 in steps of 1, which single precision adds exactly: 39998
    // samples and the end point.
    EXPECT_EQ(c.size(), 39999u);
    EXPECT_FLOAT_EQ(c.back().X, 39999);
}

}  // namespace
