// Restructuring the line set of a map while every object's element list
// stays consistent with it: joining lines whose ends meet, dividing a line at
// a vertex, replacing duplicate lines by one, removing repeated vertices and
// lines left without length, and deleting lists of lines and objects with
// the arrays compacted and every stored line and object number rewritten.
//
// Points are equal only when their single-precision X and Y are equal.
// Line and object numbers in lists that name nothing in the map are passed
// over; nothing here shows a message.
#pragma once

#include <cstdint>
#include <vector>

#include "mapdata/map_data.h"

class ProgressLabel;  // common/text_file.h

// The nearest Single to the value written with 7 significant decimal digits
// (infinities, NaN and 0 unchanged).
float Round_to_7_Digits(float v);

// ---- joining ------------------------------------------------------------------

// Joins, among the first `count` listed lines, lines whose end vertices meet,
// as long as:
// - exactly one end of another listed line lies at the meeting point (a
//   node of three or more lines is kept), and the line is not closed;
// - both lines carry the same (line kind, period) entries in the same order;
// - the same objects use both, each with the same use periods for both.
// The joined line keeps the number, kinds and flags of the line that was
// walked to; its partner is deleted (every higher line number drops by one,
// in the objects and in the list).  A line whose two ends meet the two ends
// of one other line is joined at its first vertex only.
//
// First the first and last vertex and the rectangle of every listed line are
// rounded to 7 significant decimal digits (so ends that differ only beyond
// that meet).  Lines outside the list are never joined nor counted at a
// meeting point, and lines without vertices are passed over.  Entries naming
// no line and repeated entries are dropped from the list, which afterwards
// holds the listed lines that remain, renumbered, with `count` their number.
// Edit_Line is not used.  Progress (with `show_progress`): "ライン結合中" and
// the list position, every 10 positions (where the window may repaint).
void Join_Lines(Map_Data& map, int32_t& count, std::vector<int32_t>& list, bool show_progress,
                ProgressLabel* progress);
// Join_Lines over the distinct lines the objects first..last of normal
// groups name, in order of first appearance.
void Join_Object_Lines(Map_Data& map, int32_t first, int32_t last, bool show_progress, ProgressLabel* progress);
// The map Join_Object_Lines(map, o, o, ...) gives for each listed object o in
// turn, in the time of one pass over the map: the objects' use of the lines
// is indexed once and the partners are deleted together at the end.
void Join_Lines_of_Each_Object(Map_Data& map, const std::vector<int32_t>& objects, bool show_progress,
                               ProgressLabel* progress);
// Join_Lines over the lines first..last that have vertices (none when first
// > last).
void Connect_Lines_in_Range(Map_Data& map, int32_t first, int32_t last, bool show_progress,
                            ProgressLabel* progress);

// ---- dividing -----------------------------------------------------------------

// Splits line a after its vertex k: line a keeps vertices 0..k, a new last
// line (same kinds, periods and flags) gets k..last; every object of a
// normal group that uses a gets a copy of its first element for a (same
// periods) naming the new line, appended to its elements, and its shape and
// rectangle are recomputed.  End_Connect of both lines is set to their end type and
// Edit_Line is left holding the shortened line a.  False, with nothing
// changed, unless 0 < k < last vertex index.
bool Divide_Line(Map_Data& map, int32_t a, int32_t k);

// ---- duplicates and repeated vertices --------------------------------------------

// True when two lines have the same vertex count, the same stored rectangle
// and the same vertices, forwards or reversed; two closed lines also match
// when one runs through the other's vertices from another starting vertex,
// in either direction.
bool Check_Same_Line(const Map_Data& map, int32_t a, int32_t b);
// The same kind entries (Check_Same_LineTime) and the same geometry.
bool Check_Same_Line_and_Time(const Map_Data& map, int32_t a, int32_t b);
// Every line that equals an earlier line in kinds, periods and geometry is
// replaced in the objects' elements by the earliest such line and deleted.
// Use_Num is not updated.
void Delete_Same_Lines(Map_Data& map);

// Drops every vertex equal to the one stored before it.  The rectangle is
// not recomputed.
void Remove_Same_Points(Map_Data& map, int32_t line);
// Remove_Same_Points on every line, then deletes (also when objects use
// them) the lines left with fewer than 2 vertices, or with 2 equal ones.
// Returns the numbers the deleted lines had, ascending.
std::vector<int32_t> Delete_Invalid_Lines(Map_Data& map);

// ---- deleting -----------------------------------------------------------------

// Deletes the first `count` listed lines.  Without `force` lines whose
// Use_Num is above 0 stay; with it they go as well and are removed from the
// element lists of the objects of normal groups; with `force` and
// `recompute_shapes` the own Shape of every object that lost elements is
// recomputed.  Surviving lines move down and every element is renumbered.
void Delete_Lines(Map_Data& map, int32_t count, const std::vector<int32_t>& list, bool force,
                  bool recompute_shapes);
// Deletes one line, also when objects use it.
void Delete_Line(Map_Data& map, int32_t line, bool recompute_shapes);

// Deletes the first `count` listed objects: surviving objects move down,
// successions to deleted objects are dropped (-1 stays -1) and the others
// renumbered, aggregated objects lose deleted members; then Use_Num of
// every line is recounted.  Lines are not deleted.
void Delete_Objects(Map_Data& map, int32_t count, const std::vector<int32_t>& list);
// Deletes every line or polygon object that has no elements.
void Delete_Empty_Objects(Map_Data& map);
