// Outlines of ellipses and pie sectors as point lists (device points for
// drawing, map points for exports).  No Qt.
#pragma once

#include <cstdint>
#include <vector>

#include "common/geometry.h"
#include "draw/view_transform.h"

// Closed outline of a turned ellipse in device points (through the context's
// 3-D view unless flat); True when a point lies in its view's device
// rectangle (always outside size mode 0).  Radii of 0 or less give no points.
bool Get_Ellipse_Points(const Draw_Context& c, double cx, double cy, double rx, double ry, double angle, bool flat,
                        int32_t& count, std::vector<Device_Point>& points, int size_mode);

// The polygon Draw_Fan fills.
std::vector<Device_Point> Get_Fan_Points(int32_t cx, int32_t cy, int32_t radius, double start, double end);
// Closed ellipse outline turned by angle degrees in map coordinates.
bool Get_Ellipse_Map_Points(float cx, float cy, float rx, float ry, float angle, int32_t& count,
                            std::vector<Point_Data>& points);
