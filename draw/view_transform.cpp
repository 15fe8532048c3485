/*
 * Turns map coordinates into integer device coordinates and back, and converts symbol sizes the
 * same way. A point is turned by Rotate_3D_View if asked, shifted and scaled by the view, scaled
 * and shifted once more when printing, and rounded last. Single points end in
 * Far_Device_Coordinate, which always yields a number, while lines go through Convert_Points,
 * which drops vertices it cannot represent. The forward and inverse formulas mirror each other, so
 * a change to one needs the matching change in its partner. Nothing is kept between calls; scales,
 * offsets and flags come from the Draw_Context passed in.
 */
#include "draw/view_transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "draw/draw_context.h"

namespace {

// Device_Coordinate, inline for the vertex loop below.
inline bool Checked_Round(double v, int32_t& out) {
    // NaN fails the comparison.
    if (!(v > -2147483649.0 && v < 2147483648.0)) return false;
    // Adding and taking away 1.5 * 2^52 leaves the nearest integer, halves
    // to the even one (the default rounding mode), for every |v| < 2^51.
    const double r = (v + 6755399441055744.0) - 6755399441055744.0;
    // The first test admits values that still round out of range: 2147483647.6 becomes
    // 2147483648.0, and casting that to int32_t would be undefined.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return false;
    out = static_cast<int32_t>(r);
    return true;
}

}  // namespace

bool Device_Coordinate(double v, int32_t& out) { return Checked_Round(v, out); }

int32_t Round_Long(double v) {
    int32_t r = 0;
    // A failed conversion leaves r at 0, which is the result for NaN; other failures go on to
    // saturate by sign.
    if (Device_Coordinate(v, r) || std::isnan(v)) return r;
    return v > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

int32_t Far_Device_Coordinate(double v) {
    int32_t r = 0;
    // Values that fit 32 bits are clamped as well: 1e9 comes back as 536870912, so callers can
    // rely on the kFar_Device bound.
    if (Device_Coordinate(v, r)) return std::clamp(r, -kFar_Device, kFar_Device);
    return v > 0 ? kFar_Device : -kFar_Device;
}

namespace {

// Single-precision steps of the one-axis transform.
float To_Device(const Draw_Context& c, float v, float origin, float offset, float print_offset) {
    float s = (v - origin) * c.Map_View.View_Scale + offset;
    // The print step works on the finished view coordinate, so the view offset is enlarged too.
    // With v - origin = 10, scale 2 and offset 5, s is 25; zoom 4 and print offset 100 then make
    // it 200.
    if (c.Print_Flag != 0) s = s * c.Map_View.Print_Zoom + print_offset;
    return s;
}

float To_Map(const Draw_Context& c, float s, float origin, float offset, float print_offset) {
    const Screen_View& v = c.Map_View;
    if (c.Print_Flag == 0) return origin + (s - offset) / v.View_Scale;
    // Both steps undone in one expression: 200 from the example in To_Device gives (200 - 100) / 2
    // / 4 - 5 / 2 = 10, added to the origin. View_Scale and Print_Zoom must not be 0.
    return origin + ((s - print_offset) / v.View_Scale / v.Print_Zoom - offset / v.View_Scale);
}

void Turn_If_On(const Draw_Context& c, float& x, float& y, double z) {
    if (c.View_3D.On != -1) return;
    double dx = x, dy = y;
    Rotate_3D_View(c, dx, dy, z);
    x = static_cast<float>(dx);
    y = static_cast<float>(dy);
}

}  // namespace

int32_t MapX_to_ScrX(const Draw_Context& c, float x) {
    const Screen_View& v = c.Map_View;
    return Far_Device_Coordinate(To_Device(c, x, v.View_Rect.X1, v.Offset_X, v.Print_Offset_X));
}
int32_t MapY_to_ScrY(const Draw_Context& c, float y) {
    const Screen_View& v = c.Map_View;
    return Far_Device_Coordinate(To_Device(c, y, v.View_Rect.Y1, v.Offset_Y, v.Print_Offset_Y));
}
float ScrX_to_MapX(const Draw_Context& c, float sx) {
    const Screen_View& v = c.Map_View;
    return To_Map(c, sx, v.View_Rect.X1, v.Offset_X, v.Print_Offset_X);
}
float ScrY_to_MapY(const Draw_Context& c, float sy) {
    const Screen_View& v = c.Map_View;
    return To_Map(c, sy, v.View_Rect.Y1, v.Offset_Y, v.Print_Offset_Y);
}
namespace {

// The steps of To_Device in double, with no rounding or clamping: a NaN or a far-off value reaches
// the caller as it is.
double To_Device_Exact(const Draw_Context& c, double v, float origin, float offset, float print_offset) {
    double s = (v - origin) * double(c.Map_View.View_Scale) + offset;
    if (c.Print_Flag != 0) s = s * double(c.Map_View.Print_Zoom) + print_offset;
    return s;
}

double To_Map_Exact(const Draw_Context& c, double s, float origin, float offset, float print_offset) {
    const Screen_View& v = c.Map_View;
    // The print step was applied last, so it comes off first; the line below then undoes the view
    // step alone.
    if (c.Print_Flag != 0) s = (s - print_offset) / double(v.Print_Zoom);
    return origin + (s - offset) / double(v.View_Scale);
}

}  // namespace

double MapX_to_ScrX_Exact(const Draw_Context& c, double x) {
    const Screen_View& v = c.Map_View;
    return To_Device_Exact(c, x, v.View_Rect.X1, v.Offset_X, v.Print_Offset_X);
}
double MapY_to_ScrY_Exact(const Draw_Context& c, double y) {
    const Screen_View& v = c.Map_View;
    return To_Device_Exact(c, y, v.View_Rect.Y1, v.Offset_Y, v.Print_Offset_Y);
}
double ScrX_to_MapX_Exact(const Draw_Context& c, double sx) {
    const Screen_View& v = c.Map_View;
    return To_Map_Exact(c, sx, v.View_Rect.X1, v.Offset_X, v.Print_Offset_X);
}
double ScrY_to_MapY_Exact(const Draw_Context& c, double sy) {
    const Screen_View& v = c.Map_View;
    return To_Map_Exact(c, sy, v.View_Rect.Y1, v.Offset_Y, v.Print_Offset_Y);
}

// Reads Visible_Rect, not the View_Rect the transforms use. r is not limited to 0 .. 1: with X1 =
// 10 and X2 = 30, 0.25 gives 15 and 1.5 gives 40.
float Ratio_to_MapX(const Draw_Context& c, float r) {
    const Rect_Data& v = c.Map_View.Visible_Rect;
    return v.X1 + (v.X2 - v.X1) * r;
}
float Ratio_to_MapY(const Draw_Context& c, float r) {
    const Rect_Data& v = c.Map_View.Visible_Rect;
    return v.Y1 + (v.Y2 - v.Y1) * r;
}

void MapXYZ_to_ScrXY(const Draw_Context& c, float x, float y, double z, int32_t& sx, int32_t& sy) {
    // The turn mixes both axes and z, so it must finish before either axis is converted.
    Turn_If_On(c, x, y, z);
    sx = MapX_to_ScrX(c, x);
    sy = MapY_to_ScrY(c, y);
}
void MapXY_to_ScrXY(const Draw_Context& c, float x, float y, int32_t& sx, int32_t& sy) {
    MapXYZ_to_ScrXY(c, x, y, 0, sx, sy);
}
Device_Point MapPoint_to_ScrPoint(const Draw_Context& c, float x, float y) {
    Device_Point p;
    MapXYZ_to_ScrXY(c, x, y, 0, p.X, p.Y);
    return p;
}
Device_Point MapPointData_to_ScrPoint(const Draw_Context& c, const Point_Data& p) {
    return MapPoint_to_ScrPoint(c, p.X, p.Y);
}
Device_Point MapXYZ_to_ScrPoint(const Draw_Context& c, float x, float y, double z) {
    Device_Point p;
    MapXYZ_to_ScrXY(c, x, y, z, p.X, p.Y);
    return p;
}

namespace {

// The vertex loop of the line conversions: every point that reaches the
// device goes to keep(written, device point), which returns 1 when it is
// kept and 0 when not (counted without a branch on it, as whether a point
// repeats the one before is as good as random).
template <typename Keep>
int32_t Convert_Points(const Draw_Context& c, int32_t count, const Point_Data* points, bool reverse, bool turn_3d,
                       Device_Point* out, Keep&& keep) {
    const Screen_View& v = c.Map_View;
    const bool printing = c.Print_Flag != 0;
    const bool turn = turn_3d && c.View_3D.On == -1;
    int32_t written = 0;
    for (int32_t i = 0; i < count; ++i) {
        Point_Data p = points[reverse ? count - 1 - i : i];
        if (turn) Turn_If_On(c, p.X, p.Y, 0);
        // The same single-precision steps as To_Device, written out for the loop; keep the two
        // alike, or symbols and line vertices at one map point drift apart. There is no clamp to
        // kFar_Device here.
        float sx = (p.X - v.View_Rect.X1) * v.View_Scale + v.Offset_X;
        float sy = (p.Y - v.View_Rect.Y1) * v.View_Scale + v.Offset_Y;
        if (printing) {
            sx = sx * v.Print_Zoom + v.Print_Offset_X;
            sy = sy * v.Print_Zoom + v.Print_Offset_Y;
        }
        // The slot is filled before it is known whether the point stays. A skipped or repeated
        // point does not advance written, so the next one overwrites it; written never exceeds i,
        // so room for count points is enough.
        Device_Point& d = out[written];
        if (Checked_Round(sx, d.X) && Checked_Round(sy, d.Y)) written += keep(written, d);
    }
    return written;
}

}  // namespace

int32_t MapPoints_to_ScrPoints(const Draw_Context& c, int32_t count, const Point_Data* points, Device_Point* out,
                               bool reverse, bool turn_3d) {
    return Convert_Points(c, count, points, reverse, turn_3d, out, [](int32_t, const Device_Point&) { return 1; });
}

int32_t MapPoints_to_Distinct_ScrPoints(const Draw_Context& c, int32_t count, const Point_Data* points,
                                        Device_Point* out) {
    int more = 0;  // a repeated point was dropped after the first
    Device_Point last;
    const int32_t kept = Convert_Points(c, count, points, false, false, out, [&](int32_t written, const Device_Point& d) {
        // Testing written > 0 keeps a first point at (0, 0) from matching the initial value of
        // last. Only neighbours are compared: A, A, B, A gives A, B, A.
        const int repeat = int(written > 0) & int(d.X == last.X) & int(d.Y == last.Y);
        more |= repeat;
        last = d;
        return 1 - repeat;
    });
    // A repeat means at least two points came in, so out[1] exists. A lone point without a repeat
    // stays a single point.
    if (kept == 1 && more) {
        out[1] = out[0];
        return 2;
    }
    return kept;
}

int32_t MapPoints_to_ScrPoints(const Draw_Context& c, int32_t count, const Point_Data* points,
                               std::vector<Device_Point>& out, bool reverse) {
    if (count < 0) count = 0;
    out.assign(static_cast<size_t>(count) + 1, Device_Point{});
    const int32_t written = MapPoints_to_ScrPoints(c, count, points, out.data(), reverse, false);
    out.resize(static_cast<size_t>(written) + 1);
    // After shrinking, the spare element may still hold a skipped vertex's coordinates, so it is
    // cleared again. The vector is one longer than the returned count.
    out.back() = Device_Point{};
    return written;
}

std::vector<Device_Point> MapPoints_to_ScrPoints_3D(const Draw_Context& c, int32_t count, const Point_Data* points,
                                                    bool reverse) {
    if (count < 0) count = 0;
    std::vector<Device_Point> out(static_cast<size_t>(count));
    // The conversion runs as the argument, while out still has room for count points; only then is
    // it cut to the number written.
    out.resize(static_cast<size_t>(MapPoints_to_ScrPoints(c, count, points, out.data(), reverse, true)));
    return out;
}

void Map3D_to_ScrXY(const Draw_Context& c, double& x, double& y, double z) {
    Rotate_3D_View(c, x, y, z);
    x = MapX_to_ScrX(c, static_cast<float>(x));
    y = MapY_to_ScrY(c, static_cast<float>(y));
}

// Turns about the centre of Map_Extent, around X, then Y, then Z; the order matters, as each turn
// uses the result of the one before. z must be in map units, since it is mixed with dy.
void Rotate_3D_View(const Draw_Context& c, double& x, double& y, double z) {
    const Rect_Data& e = c.Map_View.Map_Extent;
    const View_3D_Setting& s = c.View_3D;
    const float cx = (e.X2 + e.X1) / 2, cy = (e.Y2 + e.Y1) / 2;
    const float ew = e.X2 - e.X1, eh = e.Y2 - e.Y1;
    const float d = std::sqrt(ew * ew + eh * eh);
    const float k = s.Zoom / 100.0f;
    const float ax = static_cast<float>(Degree_to_Radian(s.Angle_X));
    const float ay = static_cast<float>(Degree_to_Radian(s.Angle_Y));
    const float az = static_cast<float>(Degree_to_Radian(s.Angle_Z));
    const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
    const float fz = static_cast<float>(z);
    const float y1 = dy * std::cos(ax) - fz * std::sin(ax);
    const float z1 = dy * std::sin(ax) + fz * std::cos(ax);
    const float x2 = dx * std::cos(ay) - z1 * std::sin(ay);
    float z2 = dx * std::sin(ay) + z1 * std::cos(ay);
    float x3 = x2 * std::cos(az) - y1 * std::sin(az);
    float y3 = x2 * std::sin(az) + y1 * std::cos(az);
    x3 *= k;
    y3 *= k;
    z2 *= k;
    // Perspective seen from the extent's diagonal d: at Zoom 100, d = 100 and z2 = 50 give t = 2,
    // and z2 = 0 gives 1. Larger z2 means nearer and bigger.
    const float t = d / (d - z2 * k);
    x = static_cast<float>(x3 * t + cx);
    y = static_cast<float>(y3 * t + cy);
}

// p is a percentage of Base_Size: 2 percent of 500 is 10, and with View_Scale 1.5 and Size_Factor
// 2 the result is 30, or 120 when printing at zoom 4.
int32_t Size_to_Pixel(const Draw_Context& c, float p) {
    float v = c.Base_Size * p / 100 * c.Map_View.View_Scale * c.Map_View.Size_Factor;
    if (c.Print_Flag == -1) v *= c.Map_View.Print_Zoom;
    return Round_Long(v);
}

// Leaves out View_Scale, Size_Factor and Print_Zoom, so zooming the view or printing does not by
// itself change the result.
int32_t Size_to_Pixel_Sample(const Draw_Context& c, float p) {
    return Round_Long(c.Base_Size * p / 100 * c.Map_View.Sample_Scale);
}

int32_t Size_to_Pixel_by_Mode(const Draw_Context& c, float v, int mode) {
    switch (mode) {
    case 0: return Size_to_Pixel(c, v);
    case 1: return Size_to_Pixel_Sample(c, v);
    case 2: return Round_Long(v);
    default: return 0;
    }
}

// Divides out the factors of Size_to_Pixel, so one added there belongs here too, and none may be
// 0. The rounding to whole pixels is not recovered.
float Pixel_to_Size(const Draw_Context& c, int32_t px) {
    float v = px / c.Base_Size * 100 / c.Map_View.View_Scale / c.Map_View.Size_Factor;
    if (c.Print_Flag == -1) v /= c.Map_View.Print_Zoom;
    return v;
}

int32_t Get_Circle_Radius(const Draw_Context& c, float p, double value, double max) {
    if (max == 0) return 0;
    if (value < 0 || max < 0) return 0;  // no square root of a negative value
    // The area, not the radius, follows value: p is the diameter at max, halved at the end. If
    // that diameter is 40 pixels, value 25 of max 100 gives 40 * 5 / 10 / 2 = 10. A value above
    // max gives a larger circle.
    double r = static_cast<double>(c.Base_Size) * p * c.Map_View.Size_Factor / 100 * c.Map_View.View_Scale *
               std::sqrt(value) / std::sqrt(max) / 2;
    if (c.Print_Flag == -1) r *= c.Map_View.Print_Zoom;
    return Round_Long(r);
}
