// The object working copy of the map editor, apart from its window: the
// number the working copy `Edit_Object` (kept in the map) will be stored
// under, the kind of groups being edited, starting a new working object,
// storing the working copy as an object of the map with its lines' use
// counts, and the dates at which an object's outline can change.
//
// The editing panel keeps one Edit_Object_State beside the program's map;
// map operations that build objects in the working copy (combining objects)
// take both.
#pragma once

#include <cstdint>
#include <vector>

#include "common/geometry.h"
#include "mapdata/map_data.h"

struct Edit_Object_State {
    // The number Edit_Object is stored under: a stored object's number, the
    // object count for a new object, -1 when no object is being edited.
    int32_t Edit_Object_Number = -1;
    // The group type being edited: ObjGroup_Normal or ObjGroup_Aggregated.
    int32_t Edit_ObjGroupType = ObjGroup_Normal;
    // The panel's current object group, which a new object starts in.
    int32_t Last_ObjGroup = 0;
    // The centre of the editor's visible map rectangle, where a new object's
    // representative point starts.
    Point_Data View_Center;
};

// Makes Edit_Object a fresh object to be appended: Edit_Object_Number the
// object count; one name entry with empty names and one representative
// point at the view centre, both open; no elements or successions; own
// shape 0; group Last_ObjGroup, or when that group is missing or of another
// type than Edit_ObjGroupType the first group of that type (which becomes
// Last_ObjGroup); default attribute text of as many empty values, joined by
// Tab, as the group has items.
void New_Object_DataSet(Map_Data& map, Edit_Object_State& state);

// Stores Edit_Object as object `number` (the object count appends; the
// array grows by 100 when it has no free slot).  The line use counts move
// from the stored object's lines to the working copy's (objects of normal
// groups only; each reference counts); the stored object becomes an edit
// target and its rectangle is recomputed.  False (nothing changed) for a
// number outside 0 .. count, and for a working copy whose group is missing
// or that names a line (an object, for an aggregated group) the map does
// not have.
bool Regist_Object(Map_Data& map, int32_t number);

// The dates, ascending and without repeats, at which the object (-1:
// Edit_Object, whose successors are looked up under Edit_Object_Number)
// exists and its time settings change: its names, successions to and from
// it, its elements' use periods and the line kinds of its lines, and those
// of its members, nested members included (each member is followed once for
// the earliest date it is reached with, so membership cycles end).  Of a run
// of equal or consecutive dates only the first is kept, except that the
// first and last of all dates found are only tested for existence.
// Returns the count.
int32_t Get_AggrObject_relatedTime(const Map_Data& map, const Edit_Object_State& state, int32_t object,
                                   std::vector<int32_t>& dates);
