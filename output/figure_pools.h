// Keeping the figure lists whole: registering a figure (a new one at the end
// of its list and of the drawing order, a registered one again with more or
// fewer vertices), erasing one, moving one to the front or the back, and the
// checker of what every list must keep.
//
// A figure being edited and not registered lives in the slot just past its
// list (index = count) and in the drawing-order slot Fig_Num; neither count
// includes it until it is registered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewrecords/figure_records.h"

// Makes slot `count` exist: a list whose last index is below it grows,
// keeping its content, to the last index count + 10.
template <class T> void Fig_Slot_Ready(std::vector<T>& list, int32_t count) {
    if (count >= 0 && std::size_t(count) >= list.size()) list.resize(std::size_t(count) + 11);
}

// Writes the first `new_count` of `points` as the vertex run of line figure
// (kind Fig_Kind_Line) or point figure (Fig_Kind_Point) `index`, whose
// registered run held `old_count` vertices (0 for the figure in the slot past
// its list, whose run then starts at the pool's end).  The runs behind it
// move with it, the pool count changes by the difference, and the record
// gets its First_Point and Point_Num.
void Fig_Replace_Run(Figure_Lists& f, Fig_Counts& c, int16_t kind, int32_t index, int32_t old_count,
                     const std::vector<Point_Data>& points, int32_t new_count);

// Erases the registered figure at position `pos` of the drawing order: its
// entry, its record (later records move down, their entries are renumbered)
// and, for lines and point figures, its vertices.  Returns false (and
// changes nothing) when `pos` is not a registered entry.
bool Fig_Erase(Figure_Lists& f, Fig_Counts& c, int32_t pos);

// Moves the entry at `pos` to the front (the last position) or the back
// (position 0); the entries between shift by one.  Returns its new position.
int32_t Fig_Move_Order(Figure_Lists& f, const Fig_Counts& c, int32_t pos, bool front);

// The line's rectangle from its vertices in the pool.
void Set_Fig_Line_Rect(Figure_Lists& f, int32_t index);

// "" when the lists keep their rules, else what is wrong: every registered
// figure has exactly one drawing-order entry, every entry names a registered
// figure, and the vertex runs of the lines (and of the point figures) cover
// their pool from 0 to its count without gap or overlap.
std::string Check_Figure_Lists(const Figure_Lists& f, const Fig_Counts& c);
