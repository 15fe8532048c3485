// The map-to-screen transform: map points to device points and back,
// fractions of the visible window to map coordinates, percentage sizes to
// device lengths, the optional 3-D turn, and plane rotations.
//
// Everything here is a pure function of its arguments and of the shared
// globals below (the view record Map_View, Print_Flag, Base_Size, View_3D).
// No Qt.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "common/geometry.h"
#include "viewrecords/screen_view.h"

// A device point (canvas pixels, printer units or metafile units).
struct Device_Point {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const Device_Point&, const Device_Point&) = default;
};

// ---- shared state read by the transforms ----------------------------------
extern Screen_View Map_View;
extern int16_t Print_Flag;     // -1 while drawing to the printer or a metafile
extern int16_t Metafile_Flag;  // -1 while drawing a metafile
extern float Base_Size;        // square root of the area of the full extent
extern View_3D_Setting View_3D;

// Rounds to the nearest integer, halves to the even neighbour.  Values
// beyond the 32-bit range (far-off points at extreme zoom) saturate at its
// ends instead of failing; NaN gives 0.
int32_t Round_Long(double v);

// ---- map <-> device ---------------------------------------------------------
int32_t MapX_to_ScrX(float x);
int32_t MapY_to_ScrY(float y);
float ScrX_to_MapX(float sx);
float ScrY_to_MapY(float sy);
float Ratio_to_MapX(float r);
float Ratio_to_MapY(float r);

void MapXY_to_ScrXY(float x, float y, int32_t& sx, int32_t& sy);
Device_Point MapPoint_to_ScrPoint(float x, float y);
Device_Point MapPointData_to_ScrPoint(const Point_Data& p);
void MapXYZ_to_ScrXY(float x, float y, double z, int32_t& sx, int32_t& sy);
Device_Point MapXYZ_to_ScrPoint(float x, float y, double z);
// count + 1 elements (one spare beyond the count points); reverse reads the
// input from the last point down.  Never turns through the 3-D view.
void MapPoints_to_ScrPoints(int32_t count, const Point_Data* points, std::vector<Device_Point>& out,
                            bool reverse);
// As MapPoints_to_ScrPoints, every point first turned when the 3-D view is on.
std::vector<Device_Point> MapPoints_to_ScrPoints_3D(int32_t count, const Point_Data* points,
                                                    bool reverse);
// Always turns, whatever View_3D.On says; x and y become device coordinates.
void Map3D_to_ScrXY(double& x, double& y, double z);

// ---- sizes --------------------------------------------------------------------
int32_t Size_to_Pixel(float p);
int32_t Size_to_Pixel_Sample(float p);
// mode 0 map scale, 1 sample scale, 2 already pixels (rounded); others 0.
int32_t Size_to_Pixel_by_Mode(float v, int mode);
float Pixel_to_Size(int32_t px);
int32_t Get_Circle_Radius(float p, double value, double max);

// ---- rotations (Rotate_Point: common/geometry.h) ---------------------------
// Replaces x and y by the turned, perspective-scaled map position.
void Rotate_3D_View(double& x, double& y, double z);

// Angle in degrees to radians with pi taken as 3.141592.
inline double Degree_to_Radian(double a) { return a * 3.141592 / 180.0; }

