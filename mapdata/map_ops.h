// Whole-map operations on object groups and line kinds: combining several
// groups or kinds into one, deleting a group or the unused kinds, renaming
// objects that share a name, listing every line pattern of the map, mirroring
// the map vertically and two tests over a list of objects.  Each operation
// renumbers every stored reference it affects: object Kind, line kind
// entries, the groups' Use_LineKind and Use_ObjGroup flags and the kinds'
// Pattern_Link groups.
//
// A choice of groups or kinds is a flag vector indexed by group or kind
// number (true = chosen).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mapdata/map_data.h"

// One entry of the list of all line patterns of the map.
struct LinePattern_Entry {
    int32_t Kind = 0;     // line kind number
    int32_t Number = 0;   // pattern number within the kind
    std::string Caption;  // the kind's name for pattern 0, "-" + group name for the others
    Line_Pattern Pattern;
};

// True when every listed object has the Shape (Kind) of the first.
bool Check_Same_Shape(const Map_Data& map, int32_t count, const std::vector<int32_t>& objects);
bool Check_Same_ObjGroup(const Map_Data& map, int32_t count, const std::vector<int32_t>& objects);

// Objects whose first Name1 is shared get "name-1", "name-2", ... in the
// order of the name sort, with Name2 emptied (first name entry only).
void Rename_Same_Name_Objects(Map_Data& map);

// Deletes every line kind that no line's kind entry names.
void Delete_Unused_LineKinds(Map_Data& map);
// Deletes line kind a: later kinds and their Use_LineKind flags move down;
// line entries above a are decremented (callers delete only unused kinds).
void Delete_LineKind(Map_Data& map, int32_t a);
// Deletes object group a.  Later groups and the aggregated groups'
// Use_ObjGroup flags move down; with renumber_objects the objects of later
// groups are renumbered.  Objects of group a and the line kinds' pattern
// links are not changed: callers that keep such links renumber them.
void Delete_ObjGroup(Map_Data& map, int32_t a, bool renumber_objects);
// Deletes the groups flagged in `doomed` (flags past the groups ignored)
// as Delete_ObjGroup deleting them one at a time from the last would, the
// objects and the member flags renumbered once.
void Delete_ObjGroups(Map_Data& map, const std::vector<bool>& doomed, bool renumber_objects);
// Deletes every group that no object belongs to, the objects renumbered.
void Delete_Empty_ObjGroups(Map_Data& map);
// Combines the chosen line kinds into one, at the number of the first
// chosen one, holding the record of the last chosen one with the new name
// and own pattern.  False (nothing changed) when none is chosen.
bool Combine_LineKinds(Map_Data& map, const std::vector<bool>& chosen, std::string_view name,
                       const Line_Pattern& pattern);
// Combines the chosen object groups into one, holding the record of the
// first chosen group with the new name and the union of the chosen groups'
// flags.  False (nothing changed) when none is chosen.
bool Combine_ObjGroups(Map_Data& map, const std::vector<bool>& chosen, std::string_view name);

// Sum of Pattern_Num over all line kinds.
int32_t Get_Total_LinePatterns(const Map_Data& map);
// One entry per pattern of every kind; returns their number.
int32_t Get_LinePattern_List(const Map_Data& map, std::vector<LinePattern_Entry>& list);

// Negates every Y of the map: line vertices, representative points and the
// Y1, Y2 of line and object rectangles (negated in place, not exchanged).
void Reverse_Map_Y(Map_Data& map);
