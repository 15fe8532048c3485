// The map-to-screen transform: map points to device points and back,
// fractions of the visible window to map coordinates, percentage sizes to
// device lengths, the optional 3-D turn, and plane rotations.
//
// Everything here is a pure function of its arguments and of the drawing
// context it is given (its view record Map_View, Print_Flag, Base_Size and
// View_3D).  No Qt.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/geometry.h"

struct Draw_Context;  // draw/draw_context.h

// A device point (canvas pixels, printer units or metafile units).
struct Device_Point {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const Device_Point&, const Device_Point&) = default;
};

// The one range-checked cast of a computed device value to an integer: the
// nearest integer (halves to the even neighbour) in out, or false (out left
// as it is) when v is NaN or its nearest integer lies beyond the 32-bit range.
// Every double-to-int device cast goes through here.
bool Device_Coordinate(double v, int32_t& out);

// Rounds to the nearest integer, halves to the even neighbour.  Values
// beyond the 32-bit range (far-off points at extreme zoom) saturate at its
// ends instead of failing; NaN gives 0.
int32_t Round_Long(double v);

// A single point's device coordinate that cannot be represented (NaN, or
// beyond the 32-bit range) is put this far off the device, on the side it
// lies (NaN: the negative side).  Far beyond the canvas guard box, so
// nothing of it is drawn, and small enough that offsets and differences of
// two such values stay within the 32-bit range.
constexpr int32_t kFar_Device = 1 << 29;
int32_t Far_Device_Coordinate(double v);

// ---- map <-> device ---------------------------------------------------------
int32_t MapX_to_ScrX(const Draw_Context& c, float x);
int32_t MapY_to_ScrY(const Draw_Context& c, float y);
float ScrX_to_MapX(const Draw_Context& c, float sx);
float ScrY_to_MapY(const Draw_Context& c, float sy);
float Ratio_to_MapX(const Draw_Context& c, float r);
float Ratio_to_MapY(const Draw_Context& c, float r);
// The same four conversions kept in double, device units not rounded: for
// what must stay exact below a pixel (a world file, resampled pictures).
double MapX_to_ScrX_Exact(const Draw_Context& c, double x);
double MapY_to_ScrY_Exact(const Draw_Context& c, double y);
double ScrX_to_MapX_Exact(const Draw_Context& c, double sx);
double ScrY_to_MapY_Exact(const Draw_Context& c, double sy);

void MapXY_to_ScrXY(const Draw_Context& c, float x, float y, int32_t& sx, int32_t& sy);
Device_Point MapPoint_to_ScrPoint(const Draw_Context& c, float x, float y);
Device_Point MapPointData_to_ScrPoint(const Draw_Context& c, const Point_Data& p);
void MapXYZ_to_ScrXY(const Draw_Context& c, float x, float y, double z, int32_t& sx, int32_t& sy);
Device_Point MapXYZ_to_ScrPoint(const Draw_Context& c, float x, float y, double z);
// The line conversions below skip a vertex whose device coordinates cannot
// be represented (a damaged coordinate: NaN, or beyond the 32-bit range
// after the transform): the line runs on from the vertex before it to the
// one after it.
//
// The written points and one spare element beyond them; reverse reads the
// input from the last point down.  Never turns through the 3-D view.
// Returns the number of points written.
int32_t MapPoints_to_ScrPoints(const Draw_Context& c, int32_t count, const Point_Data* points,
                               std::vector<Device_Point>& out, bool reverse);
// Writes the device points of the count map points to out (room for count),
// every point first turned when turn_3d is set and the 3-D view is on: the
// map's vertices go to the device in one pass, without a copy.  Returns the
// number written (count less the skipped vertices).
int32_t MapPoints_to_ScrPoints(const Draw_Context& c, int32_t count, const Point_Data* points, Device_Point* out,
                               bool reverse, bool turn_3d);
// As MapPoints_to_ScrPoints (forward, never turned), a point equal to the
// one written before it left out; a line of one distinct point becomes that
// point twice.  Room for count points.  Returns the number written.
int32_t MapPoints_to_Distinct_ScrPoints(const Draw_Context& c, int32_t count, const Point_Data* points,
                                        Device_Point* out);
// As MapPoints_to_ScrPoints, every point first turned when the 3-D view is
// on; the vector holds the written points only.
std::vector<Device_Point> MapPoints_to_ScrPoints_3D(const Draw_Context& c, int32_t count, const Point_Data* points,
                                                    bool reverse);
// Always turns, whatever View_3D.On says; x and y become device coordinates.
void Map3D_to_ScrXY(const Draw_Context& c, double& x, double& y, double z);

// ---- sizes --------------------------------------------------------------------
int32_t Size_to_Pixel(const Draw_Context& c, float p);
int32_t Size_to_Pixel_Sample(const Draw_Context& c, float p);
// mode 0 map scale, 1 sample scale, 2 already pixels (rounded); others 0.
int32_t Size_to_Pixel_by_Mode(const Draw_Context& c, float v, int mode);
float Pixel_to_Size(const Draw_Context& c, int32_t px);
int32_t Get_Circle_Radius(const Draw_Context& c, float p, double value, double max);

// ---- rotations (Rotate_Point: common/geometry.h) ---------------------------
// Replaces x and y by the turned, perspective-scaled map position.
void Rotate_3D_View(const Draw_Context& c, double& x, double& y, double z);

// Angle in degrees to radians with pi taken as 3.141592.
inline double Degree_to_Radian(double a) { return a * 3.141592 / 180.0; }
