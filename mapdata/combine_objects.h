// Combining objects of one group into one object, timelessly (a new object
// made of the others) or at a date in a time-space map (the others end the
// day before and may record a succession; the result is a new object or one
// of them that takes the others in).  The combined object is built in the
// map's working copy Edit_Object; the combined objects themselves are
// written back through Regist_Object.  Lines (or members of aggregated
// objects) used by exactly one of the combined objects make up the result,
// so boundaries between them disappear; default attribute values are summed
// per item, or joined with "/" for "CAT" and "STR" items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapdata/edit_object.h"
#include "mapdata/map_data.h"

// The choices of a combination at a date.
struct Combine_Objects_Setting {
    int32_t Date = -1;             // the date the combined object exists from; -1 none
    int32_t Keep_Mode = 0;         // 1: the object at Kept_Position takes the others in; 0: a new object
    bool End_Names = false;        // the others' last name periods end the day before Date
    bool Add_Successions = false;  // the others get a succession to the result, dated Date
    // Index into the object list: the object that takes the others in (keep
    // mode 1), or whose representative point and names a new object takes
    // (keep mode 0); -1 none.
    int32_t Kept_Position = -1;
    bool Use_Given_Names = false;  // the result is named Name1 and Name2
    std::string Name1;
    std::string Name2;
};

// Builds the combination of the first `count` listed objects in Edit_Object
// and prepares the listed objects; true when Edit_Object holds the result
// (its number in state.Edit_Object_Number: the kept object's, or the object
// count for a new object, which the caller then stores).  False with the
// reason in `message`, and no object changed, when:
// - no date is given and a listed object carries time settings (in
//   aggregated editing any dated change of the object, in normal editing a
//   line element with use periods or on a line with other than one kind
//   entry);
// - a date is given and a listed object does not exist the day before;
// - the list is empty, names an object twice or an object that does not
//   exist, a listed object (or a member, nested members included) refers to
//   a line or object that does not exist or counts more records than it
//   holds (so do the lines it names), or the kept position that the choices
//   need is missing.
// Without a date the objects are taken as they are at every date.
bool Combine_Objects(Map_Data& map, Edit_Object_State& state, int32_t count, const std::vector<int32_t>& objects,
                     const Combine_Objects_Setting& setting, std::string& message);

// Fills Edit_Object (made new by New_Object_DataSet before) with the group
// of the first listed object, the lines or members that exactly one listed
// object has on the date (-1: at any date), ascending and without periods,
// the representative point (the inner point of the result when every listed
// object is a polygon and the result closes, else the mean of the listed
// objects' first representative points) and the combined default attribute
// values.  Names are not touched.  False (Edit_Object unchanged, the reason
// in *message when given) for a list Combine_Objects would refuse as bad.
bool Combine_Objects_DefAttr(Map_Data& map, int32_t count, const std::vector<int32_t>& objects, int32_t date,
                             std::string* message = nullptr);

// True when Get_AggrObject_relatedTime reports at least one date for the
// object.
bool Check_Object_Has_Time(const Map_Data& map, const Edit_Object_State& state, int32_t object);

// Builds in Edit_Object the listed object at kept_position with what it has
// from the date on: the lines (members) exactly one other listed object has
// the day before are added with the period from the date on, and in normal
// editing its own uses of lines it shared with exactly one other listed
// object end the day before.  The list must have passed Combine_Objects'
// checks.
void Combine_Into_Kept_Object(Map_Data& map, const Edit_Object_State& state, int32_t count, int32_t kept_position,
                              const std::vector<int32_t>& objects, int32_t date);
