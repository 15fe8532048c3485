// The map editor's line topology procedures: cutting lines where they cross
// or touch, separating the stretches two lines share (and removing lines
// that duplicate another), and snapping free line ends onto each other.
// The editor's menu commands, the editing panel and the importers call them
// on a map they have filled; nothing here asks or shows anything.
//
// The line flags are one entry per line, -1 for a line that takes part and 0
// for one that does not.  Points are the same only when both single-precision
// coordinates are equal.  Lines made by these procedures are copies of the
// record of the line they come from (kinds, periods, flags) with their own
// vertices and rectangle; elements they add to objects of normal groups have
// no use period; objects of aggregated groups are never changed.  Use_Num and
// End_Connect are not kept up to date (the editor recounts them).
#pragma once

#include <cstdint>
#include <vector>

#include "mapdata/map_data.h"

class ProgressLabel;  // common/text_file.h

// Line flag values.
constexpr int16_t Topology_Target = -1;
constexpr int16_t Topology_Not_Target = 0;

// Cuts the flagged lines at their mutual crossing points: where a segment
// crosses a segment, where an inner vertex lies on a vertex or inside a
// segment of the other line.  A line's own end vertices are never its cut
// points.  With `same_kind_cut` false two lines whose first line kinds are
// equal are not cut against each other.
//
// First every vertex and rectangle of every line is rounded to seven
// significant digits and repeated vertices of the flagged lines are removed
// (a line left with fewer than two vertices drops out).  Lines are taken most
// vertices first; the pieces a cut makes are appended to the map, given to
// every object of a normal group that uses the cut line, and compared in
// their turn.  At the end every line left with fewer than two vertices, or
// with two equal ones, is deleted (later lines move down and the elements
// are renumbered).  The flags stay aligned with the lines: pieces are
// flagged, deleted lines take their flags with them.  Progress (when
// given): "ライン分割処理中" over the work list every second line, hidden at
// the end.
void CutLine_by_CrossPoint(Map_Data& map, std::vector<int16_t>& flags, bool same_kind_cut, ProgressLabel* progress);

// Separates, for every pair of flagged lines, every stretch of consecutive
// vertices they share into a line of its own, and deletes a flagged line
// that is the same line as an earlier flagged one (forwards, reversed, or
// for closed lines from another start vertex), its users moved to the
// earlier line.  The flags grow with the lines (to the new count + 50 when
// too short; new lines flagged) and lose the entries of deleted lines; their
// final length is at least the final line count.  Repeated vertices of the
// flagged lines are removed first.  Progress (when given): "位相構造化処理中"
// over the lines, once per line, hidden at the end.
void TopologyStructure_SameLine(Map_Data& map, std::vector<int16_t>& flags, ProgressLabel* progress);

// Works on one pair of lines, `line1` below `line2`.  Lines with disjoint
// rectangles give false.  The same line: every element naming `line2` names
// `line1`, `line2` is deleted, true.  Otherwise the first shared stretch
// found from a vertex of `line1` (in its order) is separated, true; false
// when the lines only touch at single points or share nothing.
bool TopologyStructure_Two_SameLine(Map_Data& map, int32_t line1, int32_t line2);

// Snaps the free ends of the first `count` listed lines onto the nearest free
// line end within `threshold` (map units), in list order, and returns the
// number of ends moved.  A line end is free when the line's End_Connect is 0,
// or when it is 1 and no end of another line lies on that end; closed lines
// have none.  The snap targets are the free ends of the listed lines, or with
// `all_lines_targets` of every line whose End_Connect is 0 or 1; an end that
// moved stops being a target; the other end of the same line is one.  Only
// vertices of the listed lines change.  The search runs in a point index
// over the map extent (Current_Map_Info.Extent) with the threshold as its
// extra range.
int32_t NodalPointMake(Map_Data& map, const std::vector<int32_t>& lines, int32_t count, bool all_lines_targets,
                       float threshold);
