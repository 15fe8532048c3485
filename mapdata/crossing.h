// Where segments and lines meet or cross: the crossing point of two segments,
// whether a point lies inside a segment, and the cut points of a pair of map
// lines (shared vertices, vertices lying inside the other line's segments and
// proper crossings), reported for both lines as a segment to cut and the
// point to cut it at.  The map editor splits lines at these points.
#pragma once

#include <cstdint>
#include <vector>

#include "mapdata/map_data.h"

// One cut point of a line: it lies on segment `Segment` (vertex Segment to
// vertex Segment + 1), inside it or at its end vertex Segment + 1.
struct Line_Cut_Point {
    int32_t Segment = 0;
    float X = 0;
    float Y = 0;
};

// The crossing point of segment A (AX1, AY1)-(AX2, AY2) and segment B.  False
// (outputs untouched) for parallel, both-vertical or both-horizontal segments,
// segments sharing an end point, and segments that do not meet.  A segment end
// touching the inside of the other counts when one of them is vertical or
// horizontal, not when both are oblique.  Computed in double precision and
// rounded to single precision once.
bool Get_Segment_CrossPoint(float& X, float& Y, float AX1, float AY1, float AX2, float AY2, float BX1, float BY1,
                            float BX2, float BY2);

// True when the point lies on the segment but on neither end point.  Off a
// vertical segment the point's Y and the segment's Y at the point's X are
// compared at 7 significant digits; a point off the segment's line by no
// more than about a unit of the last place of the coordinates counts too.
bool Check_Point_on_Segment(float PX, float PY, float X1, float Y1, float X2, float Y2);

// The cut points of lines A and B (line numbers; -1 is Edit_Line).  The lists
// are replaced by exactly the entries found, in order of discovery; the
// counts receive their sizes.  A line's own end vertices are never its cut
// points.  Lines with disjoint rectangles give False with both counts 0 and
// the lists untouched.  True when either list has entries.
bool Get_Line_CrossPoints(const Map_Data& map, int32_t line_a, int32_t line_b, int32_t& count_a, int32_t& count_b,
                          std::vector<Line_Cut_Point>& cuts_a, std::vector<Line_Cut_Point>& cuts_b);
