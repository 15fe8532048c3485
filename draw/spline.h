// Smoothing of lines by an approximating quadratic B-spline (order 3) over
// the vertices as control points, with a clamped uniform knot vector,
// sampled at a fixed parameter step.  Closed lines are smoothed as rings.
// No Qt.
#pragma once

#include <cstdint>
#include <vector>

#include "common/geometry.h"
#include "draw/view_transform.h"  // Device_Point

int32_t Spline_Knot(int32_t i, int32_t k, int32_t n);
// Cox-de Boor basis N(i, k) at t; k0 is the order of the curve.
double Spline_Basis(int32_t i, int32_t k, float t, int32_t k0, int32_t n);
// The curve point at parameter t for count control points.
void Spline_Point(float& x_out, float& y_out, float t, int32_t k, int32_t count, const std::vector<float>& xs,
                  const std::vector<float>& ys);

// The smoothed curve in map coordinates (before conversion to the device).
// closed_always: the line is treated as a ring even when its ends differ.
std::vector<Point_Data> Spline_Map_Points(const Point_Data* points, int32_t count, float step, bool closed_always);

// Smooths the count points from index start into device points of the
// context's view; count becomes the number of output points (0 for fewer
// than two points).
void Spline_Points(const Draw_Context& c, int32_t start, int32_t& count, const std::vector<Point_Data>& points,
                   float step, std::vector<Device_Point>& out);
// The same for a figure line that is always closed.
void Spline_Points_Fig(const Draw_Context& c, int32_t start, int32_t& count, const std::vector<Point_Data>& points,
                       float step, std::vector<Device_Point>& out);
