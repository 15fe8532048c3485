// Small plane-geometry records (points, map rectangles, pixel rectangles)
// and the procedures that compare, grow, intersect, rotate and test them.
//
// All coordinates are single precision and compared exactly.  Angles are in
// degrees, converted with pi taken as 3.141592.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// One point or vertex.
struct Point_Data {
    float X = 0;
    float Y = 0;
};

// An axis-parallel rectangle in map (or drawing) coordinates.
// The procedures expect X1 <= X2 and Y1 <= Y2 and never reorder the bounds.
struct Rect_Data {
    float X1 = 0;  // smaller X
    float Y1 = 0;  // smaller Y
    float X2 = 0;  // larger X
    float Y2 = 0;  // larger Y
};

// An axis-parallel rectangle in device pixels.
struct Rect_Long_Data {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

// A rectangle held as west, east, north, south (north >= south), as the
// historical map image sets of the background images store it.
struct Rect_WENS_Data {
    float West = 0;
    float East = 0;
    float North = 0;
    float South = 0;
};

// ---- rectangles and points -------------------------------------------------

inline bool Same_Point(const Point_Data& a, const Point_Data& b) { return a.X == b.X && a.Y == b.Y; }
inline bool Same_PointRec(const Point_Data& a, const Point_Data& b) { return Same_Point(a, b); }
bool Same_Rect(const Rect_Data& a, const Rect_Data& b);

Rect_Data Get_Rect_of_Two_Points(const Point_Data& p1, const Point_Data& p2);
// Bounding rectangle of the n points from index start (n >= 1).
Rect_Data Get_Points_Rect(const Point_Data* points, int32_t start, int32_t n);
Rect_Data Get_Points_Rect(const std::vector<Point_Data>& points, int32_t start, int32_t n);
Point_Data Get_Rect_Center(const Rect_Data& r);
// Bound by bound: larger X1/Y1, smaller X2/Y2.  Inverted when disjoint.
Rect_Data Get_Rect_Intersect(const Rect_Data& a, const Rect_Data& b);

inline void Extend_Rect_by_Point(float x, float y, Rect_Data& r) {
    if (x < r.X1) r.X1 = x;
    if (y < r.Y1) r.Y1 = y;
    if (x > r.X2) r.X2 = x;
    if (y > r.Y2) r.Y2 = y;
}
// Grows b to contain a.
void Extend_Rect_by_Rect(const Rect_Data& a, Rect_Data& b);

// -1 disjoint (touching is not disjoint), 1 a inside b (edges included),
// 0 otherwise (overlapping or b inside a).  Inline: they run for every
// object on every redraw and inside the spatial index queries.
inline int Check_Rect_Relation(const Rect_Data& a, const Rect_Data& b) {
    if (a.X1 > b.X2 || a.Y1 > b.Y2 || a.X2 < b.X1 || a.Y2 < b.Y1) return -1;
    if (a.X1 >= b.X1 && a.Y1 >= b.Y1 && a.X2 <= b.X2 && a.Y2 <= b.Y2) return 1;
    return 0;
}
inline int Check_Rect_Relation_Long(const Rect_Long_Data& a, const Rect_Long_Data& b) {
    if (a.Left > b.Right || a.Top > b.Bottom || a.Right < b.Left || a.Bottom < b.Top) return -1;
    if (a.Left >= b.Left && a.Top >= b.Top && a.Right <= b.Right && a.Bottom <= b.Bottom) return 1;
    return 0;
}
inline int Check_Rect_Relation_WENS(const Rect_WENS_Data& a, const Rect_WENS_Data& b) {
    if (a.West > b.East || a.South > b.North || a.East < b.West || a.North < b.South) return -1;
    if (a.West >= b.West && a.South >= b.South && a.East <= b.East && a.North <= b.North) return 1;
    return 0;
}

// Turns (x, y) about the origin by angle degrees: x' = x cos a - y sin a,
// y' = x sin a + y cos a.  The angle in radians is held in single precision
// with pi taken as 3.141592, as everywhere in the program.
template <typename T> void Rotate_Point_SinCos(T& x, T& y, double s, double c) {
    const double ox = x, oy = y;
    x = static_cast<T>(ox * c - oy * s);
    y = static_cast<T>(ox * s + oy * c);
}
template <typename T> void Rotate_Point(T& x, T& y, double angle) {
    const float r = static_cast<float>(3.141592 * angle / 180.0);
    Rotate_Point_SinCos(x, y, std::sin(r), std::cos(r));
}

// Plane distance from (X, Y) to the segment (X1, Y1)-(X2, Y2); the nearest
// point of the segment goes to (nearest_X, nearest_Y).  When the
// perpendicular foot falls outside the segment the nearer end point is taken,
// the second one on a tie.
double Get_Point_Segment_Distance(float X, float Y, float X1, float Y1, float X2, float Y2, float& nearest_X,
                                  float& nearest_Y);

// Size of the bounding box of a w x h rectangle turned by angle degrees.
void Get_Rotated_Rect_Size(float width, float height, float angle, float& out_width, float& out_height);

// ---- point in a rectangle --------------------------------------------------

// True when the point, turned by angle degrees about the rectangle's centre,
// lies in the rectangle (edges included).
bool Check_Point_in_Rect(float x, float y, int32_t angle, const Rect_Data& r);
bool Check_PointRec_in_Rect(const Point_Data& p, int32_t angle, const Rect_Data& r);

// ---- angles ----------------------------------------------------------------

// Direction angle from the +Y axis towards the +X axis, 0 <= angle < 360.
// (0, 0) gives 90.
double Get_Angle(double dx, double dy);
// Angle between two vectors in whole degrees, 0..180.
int16_t Get_Vector_Angle(const Point_Data& a, const Point_Data& b);

// ---- rings written for other programs ----------------------------------------

// One ring of Split_Simple_Rings: closed (the first point repeated at the
// end), at least three distinct points and an area; Reversed when it runs
// the other way round than the ring it came from (a loop of an outer ring
// that turned back is a hole, and the other way round).
struct Ring_Piece {
    std::vector<Point_Data> Points;
    bool Reversed = false;
};
// A ring (closed or not) as rings other programs (GEOS and those built on
// it) take as valid: repeated consecutive points dropped, the ring cut
// into loops at every point it passes twice (two vertices that single
// precision made one, a spike that runs out and back), and loops without
// area (spikes, lines closed on themselves) left out.
std::vector<Ring_Piece> Split_Simple_Rings(const std::vector<Point_Data>& ring);
// Drops every point equal to the one before it.
void Drop_Repeated_Points(std::vector<Point_Data>& points);
// Twice the signed area of a ring (positive counter-clockwise, Y up), open
// or closed: a closing point repeated at the end adds nothing.
double Ring_Area2(const std::vector<Point_Data>& ring);
// True when the point lies strictly inside the closed ring (a point of the
// ring itself is not inside).
bool Point_Inside_Ring(const Point_Data& p, const std::vector<Point_Data>& ring);
