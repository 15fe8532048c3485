// The geometry of patterned lines, apart from painting: the dashes of a
// broken line (their cycle runs on across vertices), the places of cross
// parts along a line, and the two sides of a parallel (double) line.
// Lengths are device pixels.  No Qt.
#pragma once

#include <cstdint>
#include <vector>

#include "common/geometry.h"
#include "draw/view_transform.h"
#include "styles/line_records.h"

// One dash of a broken line: a polyline (two points, more when it bends round
// vertices) drawn with the pen of broken part `Part` (0..5).
struct Dash_Run {
    std::vector<Point_Data> Points;
    int Part = 0;
};

// One placed cross part: the point, the part (0..5) and the direction of the
// segment it lies on (for ticks).
struct Cross_Placement {
    float X = 0;
    float Y = 0;
    int Part = 0;
    float Dx = 0;
    float Dy = 0;
};

// Cuts the polyline by the broken-part cycle of `stroke` (lengths through
// Size_to_Pixel_by_Mode with the context and size_mode).  Every dash, gaps included, is
// returned with its part; the caller draws those whose part has Print set.
// When `view` is given, stretches of a segment that lie wholly outside it
// are stepped over by whole cycles (the result inside it is unchanged).
std::vector<Dash_Run> Make_Broken_Segments(const Draw_Context& c, const Device_Point* points, int count,
                                           const Line_Stroke& stroke, int size_mode,
                                           const Rect_Long_Data* view = nullptr);

// The places of the used cross parts of `cross` along the polyline.
std::vector<Cross_Placement> Place_Cross_Parts(const Draw_Context& c, const Device_Point* points, int count,
                                               const Line_Cross_Set& cross, int size_mode,
                                               const Rect_Long_Data* view = nullptr);

// The two sides of the parallel line at half distance d (pixels); False and
// nothing for fewer than two points.
bool Make_Parallel_Lines(std::vector<Device_Point>& side_a, std::vector<Device_Point>& side_b, int32_t& count_a,
                         int32_t& count_b, const Device_Point* points, int count, double d);

// (-y, x).
void Get_Normal_Vector(double x, double y, double& nx, double& ny);
// The vector of direction (x, y) and length `length` (half of it when half).
void Get_Vector_by_Length(double x, double y, double length, bool half, double& vx, double& vy);
// The segment moved by the vector of length d along the normal of
// (x1 - x2, y1 - y2): once subtracted (a), once added (b).
void Get_Offset_Segments(double x1, double y1, double x2, double y2, double d, double& ax1, double& ay1, double& ax2,
                         double& ay2, double& bx1, double& by1, double& bx2, double& by2);
