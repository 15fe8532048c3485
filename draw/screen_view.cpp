/*
 * Converts between map coordinates, device coordinates and percent sizes, all governed by the
 * global view, print and 3D settings defined here. A map point is first turned about the centre of
 * the map extent if 3D is on, then shifted and scaled per axis, then enlarged for print, and
 * rounded last. Because every conversion reads the globals at the time of the call, they must be
 * set beforehand, and results from before a change no longer match later ones.
 */
#include "draw/screen_view.h"

#include <cmath>
#include <limits>

Screen_View Map_View;
int16_t Print_Flag = 0;
int16_t Metafile_Flag = 0;
float Base_Size = 1;
View_3D_Setting View_3D;

// Out-of-range values stop at the int32 limits instead of making the cast undefined. Halves go to
// the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t Round_Long(double v) {
    // NaN would pass both range tests below and reach the cast.
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);  // default rounding mode: halves to even
    if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

namespace {

// Single-precision steps of the one-axis transform.
float To_Device(float v, float origin, float offset, float print_offset) {
    // With v = 15, origin 10, scale 4 and offset 3 this gives 23; in print with zoom 100 and print
    // offset 0 it becomes 2300. The screen offset is therefore enlarged too, the print offset is
    // not.
    float s = (v - origin) * Map_View.View_Scale + offset;
    if (Print_Flag != 0) s = s * Map_View.Print_Zoom + print_offset;
    return s;
}

// Undoes To_Device step by step. For the print value 2300 from the numbers above: 2300 / 4 / 100 =
// 5.75, less 3 / 4 = 0.75, leaves 5, and adding the origin 10 gives 15.
float To_Map(float s, float origin, float offset, float print_offset) {
    if (Print_Flag == 0) return origin + (s - offset) / Map_View.View_Scale;
    return origin + ((s - print_offset) / Map_View.View_Scale / Map_View.Print_Zoom -
                     offset / Map_View.View_Scale);
}

void Turn_If_On(float& x, float& y, double z) {
    // The 3D switch is on only at -1; any other value leaves the point flat.
    if (View_3D.On != -1) return;
    double dx = x, dy = y;
    Rotate_3D_View(dx, dy, z);
    x = static_cast<float>(dx);
    y = static_cast<float>(dy);
}

}  // namespace

int32_t MapX_to_ScrX(float x) {
    return Round_Long(To_Device(x, Map_View.View_Rect.X1, Map_View.Offset_X, Map_View.Print_Offset_X));
}
int32_t MapY_to_ScrY(float y) {
    return Round_Long(To_Device(y, Map_View.View_Rect.Y1, Map_View.Offset_Y, Map_View.Print_Offset_Y));
}
// Reverses only the shift and scale of its axis; a 3D turn is not undone.
float ScrX_to_MapX(float sx) {
    return To_Map(sx, Map_View.View_Rect.X1, Map_View.Offset_X, Map_View.Print_Offset_X);
}
float ScrY_to_MapY(float sy) {
    return To_Map(sy, Map_View.View_Rect.Y1, Map_View.Offset_Y, Map_View.Print_Offset_Y);
}
// 0 gives the left edge of the visible rectangle and 1 the right one; values outside that range
// extrapolate beyond it.
float Ratio_to_MapX(float r) {
    return Map_View.Visible_Rect.X1 + (Map_View.Visible_Rect.X2 - Map_View.Visible_Rect.X1) * r;
}
float Ratio_to_MapY(float r) {
    return Map_View.Visible_Rect.Y1 + (Map_View.Visible_Rect.Y2 - Map_View.Visible_Rect.Y1) * r;
}

void MapXYZ_to_ScrXY(float x, float y, double z, int32_t& sx, int32_t& sy) {
    // The turn mixes both axes, so it has to precede the separate conversions of x and y.
    Turn_If_On(x, y, z);
    sx = MapX_to_ScrX(x);
    sy = MapY_to_ScrY(y);
}
void MapXY_to_ScrXY(float x, float y, int32_t& sx, int32_t& sy) { MapXYZ_to_ScrXY(x, y, 0, sx, sy); }
Device_Point MapPoint_to_ScrPoint(float x, float y) {
    Device_Point p;
    MapXYZ_to_ScrXY(x, y, 0, p.X, p.Y);
    return p;
}
Device_Point MapPointData_to_ScrPoint(const Point_Data& p) { return MapPoint_to_ScrPoint(p.X, p.Y); }
Device_Point MapXYZ_to_ScrPoint(float x, float y, double z) {
    Device_Point p;
    MapXYZ_to_ScrXY(x, y, z, p.X, p.Y);
    return p;
}

void MapPoints_to_ScrPoints(int32_t count, const Point_Data* points, std::vector<Device_Point>& out,
                            bool reverse) {
    if (count < 0) count = 0;
    // The list is one element longer than count, and the last one keeps its default value. Callers
    // must go by count, not by the size of the list.
    out.assign(static_cast<size_t>(count) + 1, Device_Point{});
    const Screen_View& v = Map_View;
    const bool printing = Print_Flag != 0;
    for (int32_t i = 0; i < count; ++i) {
        const Point_Data& p = points[reverse ? count - 1 - i : i];
        // The same arithmetic as To_Device, written out for the loop. The two must stay in step,
        // or a point converted alone could land on another pixel than the same point in a list.
        float sx = (p.X - v.View_Rect.X1) * v.View_Scale + v.Offset_X;
        float sy = (p.Y - v.View_Rect.Y1) * v.View_Scale + v.Offset_Y;
        if (printing) {
            sx = sx * v.Print_Zoom + v.Print_Offset_X;
            sy = sy * v.Print_Zoom + v.Print_Offset_Y;
        }
        out[i] = {Round_Long(sx), Round_Long(sy)};
    }
}

std::vector<Device_Point> MapPoints_to_ScrPoints_3D(int32_t count, const Point_Data* points,
                                                    bool reverse) {
    std::vector<Device_Point> out;
    if (View_3D.On != -1) {
        MapPoints_to_ScrPoints(count, points, out, reverse);
        return out;
    }
    // The turn works on a copy, as the caller's points are map data that must stay unturned.
    std::vector<Point_Data> turned(points, points + (count > 0 ? count : 0));
    for (Point_Data& p : turned) Turn_If_On(p.X, p.Y, 0);
    MapPoints_to_ScrPoints(count, turned.data(), out, reverse);
    return out;
}

// Turns the point whether or not the 3D switch is on, and returns device coordinates in the same
// variables that brought the map coordinates.
void Map3D_to_ScrXY(double& x, double& y, double z) {
    Rotate_3D_View(x, y, z);
    x = MapX_to_ScrX(static_cast<float>(x));
    y = MapY_to_ScrY(static_cast<float>(y));
}

// Rotates about the X, then the Y, then the Z axis, with the centre of the map extent as the fixed
// point. The order matters, since each step uses the result of the one before.
void Rotate_3D_View(double& x, double& y, double z) {
    const Rect_Data& e = Map_View.Map_Extent;
    const float cx = (e.X2 + e.X1) / 2, cy = (e.Y2 + e.Y1) / 2;
    const float ew = e.X2 - e.X1, eh = e.Y2 - e.Y1;
    // The diagonal of the extent serves as viewing distance, so the strength of the perspective
    // follows the size of the map.
    const float d = std::sqrt(ew * ew + eh * eh);
    const float k = View_3D.Zoom / 100.0f;
    const float ax = static_cast<float>(Degree_to_Radian(View_3D.Angle_X));
    const float ay = static_cast<float>(Degree_to_Radian(View_3D.Angle_Y));
    const float az = static_cast<float>(Degree_to_Radian(View_3D.Angle_Z));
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
    // Perspective factor: 1 for a depth of 0, above 1 for positive depth, so such points move away
    // from the centre, and below 1 for negative depth.
    const float t = d / (d - z2 * k);
    x = static_cast<float>(x3 * t + cx);
    y = static_cast<float>(y3 * t + cy);
}

int32_t Size_to_Pixel(float p) {
    // p is a percentage of the base size: with Base_Size 200, p = 5 is 10 map units, and at scale
    // 3 and size factor 1 that is 30 pixels.
    float v = Base_Size * p / 100 * Map_View.View_Scale * Map_View.Size_Factor;
    if (Print_Flag == -1) v *= Map_View.Print_Zoom;
    return Round_Long(v);
}

// Samples have their own scale, so neither the view scale, the size factor nor the print zoom
// affects them.
int32_t Size_to_Pixel_Sample(float p) { return Round_Long(Base_Size * p / 100 * Map_View.Sample_Scale); }

// Mode 0 sizes for the map, 1 for a sample, and 2 takes v as device units already; an unknown mode
// gives 0.
int32_t Size_to_Pixel_by_Mode(float v, int mode) {
    switch (mode) {
        case 0: return Size_to_Pixel(v);
        case 1: return Size_to_Pixel_Sample(v);
        case 2: return Round_Long(v);
        default: return 0;
    }
}

// Inverse of Size_to_Pixel apart from its rounding: 30 pixels with the numbers there lead back to
// 5.
float Pixel_to_Size(int32_t px) {
    float v = px / Base_Size * 100 / Map_View.View_Scale / Map_View.Size_Factor;
    if (Print_Flag == -1) v /= Map_View.Print_Zoom;
    return v;
}

// The area follows the value, so the radius goes with its square root; p is the diameter in
// percent for the maximum. If that diameter is 30 pixels, value = max gives radius 15, and 25 out
// of 100 gives 7.5, rounded to 8.
int32_t Get_Circle_Radius(float p, double value, double max) {
    // Also prevents a division by zero below.
    if (max == 0) return 0;
    if (value < 0 || max < 0) return 0;  // no square root of a negative value
    double r = static_cast<double>(Base_Size) * p * Map_View.Size_Factor / 100 * Map_View.View_Scale *
               std::sqrt(value) / std::sqrt(max) / 2;
    if (Print_Flag == -1) r *= Map_View.Print_Zoom;
    return Round_Long(r);
}
