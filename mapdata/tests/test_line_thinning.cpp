// Thinning of vertex sequences: neighbours closer than the tolerance merge
// into their midpoint, the ends stay, small rings stay whole.
#include <gtest/gtest.h>

#include "mapdata/line_thinning.h"
#include "mapdata/map_data.h"

namespace {

Map_Info Plane(float scale = 0) {
    Map_Info m;
    m.Coordinate.System = 1;
    m.Scale_Value = scale;
    return m;
}

std::vector<Point_Data> Thin(const std::vector<Point_Data>& p, double tol, const Map_Info& m) {
    std::vector<Point_Data> out;
    const int32_t n = Thin_Points(p.data(), static_cast<int32_t>(p.size()), out, tol, m);
    out.resize(static_cast<size_t>(n));
    return out;
}

void Expect_Points(const std::vector<Point_Data>& got, const std::vector<Point_Data>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_FLOAT_EQ(got[i].X, want[i].X) << i;
        EXPECT_FLOAT_EQ(got[i].Y, want[i].Y) << i;
    }
}

}  // namespace

TEST(ThinPoints, ShortAndFarApartSequencesStay) {
    const std::vector<Point_Data> three = {{0, 0}, {0.1f, 0}, {0.2f, 0}};
    Expect_Points(Thin(three, 10, Plane()), three);
    const std::vector<Point_Data> far = {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}};
    Expect_Points(Thin(far, 5, Plane()), far);
}

TEST(ThinPoints, OneClosePairBecomesItsMidpoint) {
    Expect_Points(Thin({{0, 0}, {10, 0}, {11, 0}, {20, 0}}, 2, Plane()), {{0, 0}, {10.5f, 0}, {20, 0}});
}

TEST(ThinPoints, ExactlyAtTheToleranceIsKept) {
    const std::vector<Point_Data> p = {{0, 0}, {10, 0}, {12, 0}, {20, 0}};
    Expect_Points(Thin(p, 2, Plane()), p);
}

TEST(ThinPoints, DistancesAreDividedByTheScale) {
    // 1 map unit at 1000 units per km is 0.001: closer than 0.01.
    Expect_Points(Thin({{0, 0}, {100, 0}, {101, 0}, {200, 0}}, 0.01, Plane(1000)), {{0, 0}, {100.5f, 0}, {200, 0}});
}

TEST(ThinPoints, SmallRingsStayAndLargeOnesStayClosed) {
    std::vector<Point_Data> ring;
    for (int i = 0; i < 8; ++i) ring.push_back({static_cast<float>(i), static_cast<float>(i % 2)});
    ring.push_back(ring.front());
    // 9 points: thinned pass by pass until 8 or fewer, closed throughout.
    const std::vector<Point_Data> out = Thin(ring, 100, Plane());
    EXPECT_LE(out.size(), 8u);
    EXPECT_FLOAT_EQ(out.front().X, out.back().X);
    EXPECT_FLOAT_EQ(out.front().Y, out.back().Y);
    ring.erase(ring.begin() + 7);
    ring.back() = ring.front();
    Expect_Points(Thin(ring, 100, Plane()), ring);  // 8 points closed: unchanged
}

TEST(ThinPoints, LatitudeLongitudeUsesKilometres) {
    Map_Info m;
    m.Coordinate.System = 0;
    m.Coordinate.Projection = -1;
    // 0.0005 degrees of latitude is about 56 m.
    const std::vector<Point_Data> p = {{139, 35}, {139, 35.01f}, {139, 35.0105f}, {139, 35.02f}};
    EXPECT_EQ(Thin(p, 0.1, m).size(), 3u);
    EXPECT_EQ(Thin(p, 0.01, m).size(), 4u);
}
