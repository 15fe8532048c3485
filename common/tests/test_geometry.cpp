/*
 * Checks the rectangle, point and angle functions against values worked out by hand. Most tests
 * walk a table and print the case at hand when it fails. Results that need no rounding are
 * compared exactly, those that go through sines and roots mostly with a small tolerance.
 */
#include "common/geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Takes the sides in the order X1, Y1, X2, Y2 and does not sort them, so crossed rectangles can be
// written as well.
Rect_Data R(float x1, float y1, float x2, float y2) { return {x1, y1, x2, y2}; }

TEST(Geometry, RectRelation) {
    struct Case {
        Rect_Data a, b;
        int want;
        const char* what;
    };
    const Rect_Data b = R(0, 0, 10, 10);
    // The result is 1 when the first rectangle lies within the second, edges included, 0 when they
    // merely touch or overlap, and -1 when they are apart. The order of the arguments counts: a
    // rectangle that contains the other gives 0, not 1.
    const Case cases[] = {
        {R(2, 2, 5, 5), b, 1, "inside"},
        {b, b, 1, "itself"},
        {R(0, 0, 10, 5), b, 1, "inside touching edges"},
        {R(-1, -1, 11, 11), b, 0, "contains the other"},
        {R(5, 5, 15, 15), b, 0, "overlapping"},
        {R(10, 0, 20, 10), b, 0, "shares the right edge"},
        {R(-10, 0, 0, 10), b, 0, "shares the left edge"},
        {R(0, 10, 10, 20), b, 0, "shares the bottom edge"},
        {R(10, 10, 20, 20), b, 0, "shares a corner"},
        {R(10.5f, 0, 20, 10), b, -1, "right of"},
        {R(-20, 0, -0.5f, 10), b, -1, "left of"},
        {R(0, 10.5f, 10, 20), b, -1, "below"},
        {R(0, -20, 10, -0.5f), b, -1, "above"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Check_Rect_Relation(c.a, c.b), c.want) << c.what;
        // The pixel and west/east/north/south forms follow the same rule.
        const Rect_Long_Data la{int32_t(c.a.X1 * 2), int32_t(c.a.Y1 * 2), int32_t(c.a.X2 * 2), int32_t(c.a.Y2 * 2)};
        // Doubling keeps the half units of the table whole. 10.5 becomes 21 against an edge at 20
        // and stays apart; cut down to 10 it would touch the edge, and the expected -1 would turn
        // into 0.
        const Rect_Long_Data lb{int32_t(c.b.X1 * 2), int32_t(c.b.Y1 * 2), int32_t(c.b.X2 * 2), int32_t(c.b.Y2 * 2)};
        EXPECT_EQ(Check_Rect_Relation_Long(la, lb), c.want) << c.what << " (pixels)";
        // West/east are X, south/north are Y (north >= south).
        const Rect_WENS_Data wa{c.a.X1, c.a.X2, c.a.Y2, c.a.Y1};
        // The members run west, east, north, south, so Y2 comes before Y1.
        const Rect_WENS_Data wb{c.b.X1, c.b.X2, c.b.Y2, c.b.Y1};
        EXPECT_EQ(Check_Rect_Relation_WENS(wa, wb), c.want) << c.what << " (WENS)";
    }
}

TEST(Geometry, RectBuildingAndGrowing) {
    EXPECT_TRUE(Same_Rect(Get_Rect_of_Two_Points({5, 1}, {2, 7}), R(2, 1, 5, 7)));
    EXPECT_TRUE(Same_Rect(Get_Rect_of_Two_Points({2, 7}, {5, 1}), R(2, 1, 5, 7)));
    EXPECT_TRUE(Same_Rect(Get_Rect_of_Two_Points({3, 3}, {3, 3}), R(3, 3, 3, 3)));

    const std::vector<Point_Data> pts = {{100, 100}, {1, 5}, {-2, 8}, {4, -3}, {100, -100}};
    // The numbers are the first index and the count: 1 and 3 take (1, 5), (-2, 8) and (4, -3). The
    // points with 100 at both ends would widen the box if the range slipped by one.
    EXPECT_TRUE(Same_Rect(Get_Points_Rect(pts, 1, 3), R(-2, -3, 4, 8)));
    EXPECT_TRUE(Same_Rect(Get_Points_Rect(pts.data(), 2, 1), R(-2, 8, -2, 8)));

    Rect_Data r = R(0, 0, 1, 1);
    Extend_Rect_by_Point(5, -2, r);
    EXPECT_TRUE(Same_Rect(r, R(0, -2, 5, 1)));
    Extend_Rect_by_Point(0.5f, 0.5f, r);  // already inside
    EXPECT_TRUE(Same_Rect(r, R(0, -2, 5, 1)));
    // A rectangle with crossed extremes becomes the bounding box of what it is grown by.
    Rect_Data crossed = R(1e30f, 1e30f, -1e30f, -1e30f);
    // Any ordinary coordinate is below 1e30 and above -1e30, so the first point must set the lower
    // and the upper side at once. Starting from zeros would pull the origin into the box.
    Extend_Rect_by_Point(3, 4, crossed);
    EXPECT_TRUE(Same_Rect(crossed, R(3, 4, 3, 4)));
    Extend_Rect_by_Rect(R(-1, 2, 2, 9), crossed);
    EXPECT_TRUE(Same_Rect(crossed, R(-1, 2, 3, 9)));

    EXPECT_TRUE(Same_Point(Get_Rect_Center(R(0, 2, 4, 10)), Point_Data{2, 6}));
    EXPECT_TRUE(Same_PointRec({1.5f, -2}, {1.5f, -2}));
    // The literal is the float next to -2, so equality here allows no tolerance.
    EXPECT_FALSE(Same_Point({1.5f, -2}, {1.5f, -2.0000002f}));
    EXPECT_FALSE(Same_Rect(R(0, 0, 1, 1), R(0, 0, 1, 1.0000001f)));
}

TEST(Geometry, RectIntersect) {
    EXPECT_TRUE(Same_Rect(Get_Rect_Intersect(R(0, 0, 10, 10), R(5, -5, 15, 5)), R(5, 0, 10, 5)));
    // Disjoint rectangles give an inverted rectangle rather than an error.
    const Rect_Data d = Get_Rect_Intersect(R(0, 0, 1, 1), R(5, 5, 6, 6));
    // Each lower side is the larger of the two and each upper side the smaller: max(0, 5) = 5 and
    // min(1, 6) = 1. Crossed sides thus tell a caller that nothing is shared.
    EXPECT_TRUE(Same_Rect(d, R(5, 5, 1, 1)));
    EXPECT_GT(d.X1, d.X2);
    EXPECT_GT(d.Y1, d.Y2);
}

TEST(Geometry, PointInTurnedRect) {
    const Rect_Data tall = R(0, 0, 2, 10);  // centre (1, 5)
    struct Case {
        float x, y;
        int angle;
        bool want;
        const char* what;
    };
    // Turning is about the centre. (5, 5.5) lies 4 across and 0.5 up from it; unturned, 4 exceeds
    // the half width 1. After a quarter turn the offsets swap to 0.5 and 4, within the half sizes
    // 1 and 5, so the point is inside. Points on an edge count as inside.
    const Case cases[] = {
        {0, 0, 0, true, "corner"},
        {2, 10, 0, true, "opposite corner"},
        {2, 5, 0, true, "right edge"},
        {1, 0, 0, true, "top edge"},
        {2.0001f, 5, 0, false, "just outside"},
        {1, 9, 0, true, "upper part, unturned"},
        {5, 5.5f, 0, false, "beside, unturned"},
        // At 90 degrees the tall rectangle tests as if lying on its side (10 x 2).
        {5, 5.5f, 90, true, "beside, turned"},
        {-3.5f, 4.5f, 90, true, "other side, turned"},
        {1, 9, 90, false, "upper part, turned"},
        {1, 5, 90, true, "centre"},
        {1, 5, 37, true, "centre at any angle"},
        {5, 5.5f, -90, true, "minus 90 is symmetric here"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Check_Point_in_Rect(c.x, c.y, c.angle, tall), c.want) << c.what;
        EXPECT_EQ(Check_PointRec_in_Rect({c.x, c.y}, c.angle, tall), c.want) << c.what;
    }
}

TEST(Geometry, RotatedRectSize) {
    float w, h;
    Get_Rotated_Rect_Size(2, 1, 90, w, h);
    EXPECT_NEAR(w, 1, 1e-5);
    EXPECT_NEAR(h, 2, 1e-5);
    Get_Rotated_Rect_Size(2, 1, 0, w, h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    // The size is that of the upright box around the turned rectangle, handed back through the
    // last two arguments. At 45 degrees each side of length 1 adds 0.7071, giving 1.4142 both
    // ways.
    Get_Rotated_Rect_Size(1, 1, 45, w, h);
    EXPECT_NEAR(w, 1.4142136, 1e-5);
    EXPECT_NEAR(h, 1.4142136, 1e-5);
    float w2, h2;
    Get_Rotated_Rect_Size(3, 1, 30, w, h);
    Get_Rotated_Rect_Size(3, 1, -30, w2, h2);
    EXPECT_FLOAT_EQ(w, w2);
    EXPECT_FLOAT_EQ(h, h2);
}

TEST(Geometry, Angles) {
    struct Case {
        double dx, dy, want;
    };
    // Angles run clockwise from the +Y axis, like a compass bearing, so (1, 0) is 90 and (-1, 0)
    // is 270. A zero vector gives 90 by convention.
    const Case cases[] = {
        {0, 1, 0},  {1, 0, 90},   {0, -1, 180},  {-1, 0, 270}, {0, 0, 90},
        {1, 1, 45}, {1, -1, 135}, {-1, -1, 225}, {-1, 1, 315}, {3, 3 * 1.7320508, 30},
    };
    for (const Case& c : cases) EXPECT_NEAR(Get_Angle(c.dx, c.dy), c.want, 1e-4) << c.dx << ", " << c.dy;
    // Just left of the +Y axis the angle stays below 360.
    const double a = Get_Angle(-1e-300, 1);
    // Adding 360 to so tiny a negative angle rounds to exactly 360 in a double, so a plain wrap
    // would break the upper bound.
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 360);

    struct VCase {
        Point_Data a, b;
        int want;
    };
    // The lengths do not matter, and the result is a whole number of degrees. For (0, 2) and (-1,
    // -1) the dot product is -2 and the lengths are 2 and 1.4142, so the cosine is -0.7071 and the
    // angle 135.
    const VCase vcases[] = {
        {{1, 0}, {-1, 0}, 180},
        {{1, 0}, {0, 1}, 90},
        {{3, 4}, {3, 4}, 0},
        {{1, 0}, {2, 0}, 0},
        {{1, 0}, {1, 1}, 45},
        {{0, 2}, {-1, -1}, 135},
        {{0.1f, 0.7f}, {0.1f, 0.7f}, 0},  // rounding may push the cosine past 1
    };
    for (const VCase& c : vcases)
        EXPECT_EQ(Get_Vector_Angle(c.a, c.b), c.want)
            << "(" << c.a.X << "," << c.a.Y << ") (" << c.b.X << "," << c.b.Y << ")";
    // A zero-length vector has no angle; it must not produce garbage.
    EXPECT_EQ(Get_Vector_Angle({0, 0}, {1, 0}), 0);
}

}  // namespace
