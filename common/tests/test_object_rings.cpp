// The one preparation of an object's rings the writers share: simple rings
// that meet only at points come back as given; rings sharing edges or
// crossing come back as the simple rings of their even-odd fill.
#include <gtest/gtest.h>

#include <cmath>

#include "common/object_rings.h"

namespace {

using Ring_List = std::vector<std::vector<Point_Data>>;

double Object_Ring_Area(const std::vector<Point_Data>& r) {
    double a = 0;
    for (std::size_t i = 0; i + 1 < r.size(); ++i) a += double(r[i].X) * r[i + 1].Y - double(r[i + 1].X) * r[i].Y;
    return a / 2;
}

const std::vector<Point_Data> Case_Square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
const std::vector<Point_Data> Case_Bow = {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}};

}  // namespace

// Rings that are a valid polygon already (a hole touching its outer ring
// at a vertex, a joint's point repeated, an island apart) come back as
// given: the same rings in the same order, from the same first point, the
// same way round, repeated points and all.
TEST(ObjectRings, ValidRingsComeBackAsGiven) {
    const Ring_List rings = {{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
                             {{5, 0}, {3, 4}, {7, 4}, {5, 0}},
                             {{20, 0}, {20, 5}, {25, 5}, {20, 0}}};
    const std::vector<bool> holes = {false, true, false};
    const std::vector<Filled_Ring> got = Object_Rings_As_Filled(rings, holes);
    ASSERT_EQ(got.size(), rings.size());
    for (std::size_t k = 0; k < rings.size(); ++k) {
        EXPECT_EQ(got[k].Hole, holes[k]) << k;
        ASSERT_EQ(got[k].Points.size(), rings[k].size()) << k;
        for (std::size_t i = 0; i < rings[k].size(); ++i) EXPECT_TRUE(Same_Point(got[k].Points[i], rings[k][i])) << k;
    }
    EXPECT_EQ(Hole_Owners(got), (std::vector<int>{-1, 0, -1}));
}

// Rings sharing edges: the outer rings and holes of the even-odd fill, the
// fill on the left of each (outer rings counter-clockwise), their signed
// areas adding up to the fill's.
TEST(ObjectRings, RingsSharingEdgesBecomeTheRingsOfTheirFill) {
    struct Case {
        const char* Name;
        Ring_List Rings;
        std::vector<bool> Holes;
        std::size_t Outer, Inner;
        double Area;
    };
    const Case cases[] = {
        {"bow tie on the corners", {Case_Square, Case_Bow}, {false, true}, 2, 0, 50},
        {"bow tie on a notch",
         {{{0, 0}, {5, 5}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, Case_Bow},
         {false, true},
         1,
         0,
         25},
        {"bow tie touching outside",
         {Case_Square, {{10, 0}, {20, 10}, {20, 0}, {10, 10}, {10, 0}}},
         {false, false},
         2,
         0,
         150},
        {"bow tie on an hourglass",
         {{{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}, {5, 5}, {0, 0}}, Case_Bow},
         {false, false},
         1,
         0,
         100},
        {"bow tie and a ring alike its loop", {Case_Bow, {{0, 0}, {5, 5}, {0, 10}, {0, 0}}}, {false, false}, 1, 0, 25},
        {"hole sharing a side", {Case_Square, {{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 0}}}, {false, true}, 1, 0, 75},
        {"hole crossing out of its ring",
         {Case_Square, {{4, 4}, {14, 4}, {14, 6}, {4, 6}, {4, 4}}},
         {false, true},
         2,
         0,
         96},
        {"square with a hole on two sides of a smaller one",
         {Case_Square, {{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}}, {{2, 2}, {5, 2}, {5, 5}, {2, 5}, {2, 2}}},
         {false, true, false},
         1,
         1,
         100 - 36 + 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<Filled_Ring> got = Object_Rings_As_Filled(c.Rings, c.Holes);
        std::size_t outer = 0, inner = 0;
        double area = 0;
        for (const Filled_Ring& r : got) {
            const double a = Object_Ring_Area(r.Points);
            EXPECT_EQ(r.Hole, a < 0);
            (r.Hole ? inner : outer)++;
            area += a;
        }
        EXPECT_EQ(outer, c.Outer);
        EXPECT_EQ(inner, c.Inner);
        EXPECT_DOUBLE_EQ(area, c.Area);
        const std::vector<int> owners = Hole_Owners(got);
        for (std::size_t k = 0; k < got.size(); ++k) {
            if (got[k].Hole) {
                EXPECT_GE(owners[k], 0) << k;
            }
        }
    }
}
