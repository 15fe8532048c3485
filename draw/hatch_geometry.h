// Where hatch lines, dots and mark tilings fall inside a box: always on
// multiples of the spacing in device coordinates, so that neighbouring areas
// with the same pattern join.  No Qt.
#pragma once

#include <vector>

#include "common/geometry.h"
#include "draw/view_transform.h"

struct Hatch_Segment {
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// Lines of one direction over the box (x1, y1)-(x2, y2): 0 horizontal,
// 1 vertical, 2 at 45 degrees rising to the right (drawn from the right edge
// down-left), 3 at 45 degrees falling to the right.  The spacing s is in
// pixels; s <= 0 gives no lines.  Lines that cannot meet `view` are left out.
std::vector<Hatch_Segment> Make_Hatch_Lines(int direction, double x1, double y1, double x2, double y2, double s,
                                            const Rect_Long_Data* view = nullptr);

// The staggered grid of dots or marks over the box: rows every s, odd rows
// shifted by half a spacing.
std::vector<Point_Data> Make_Dot_Grid(double x1, double y1, double x2, double y2, double s,
                                      const Rect_Long_Data* view = nullptr);
