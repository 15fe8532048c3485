// The outline of an aggregated object over all its periods: every line that
// belongs to its outline at some date at which the outline can change.
#pragma once

#include <cstdint>
#include <vector>

#include "mapdata/edit_object.h"

// Get_AggrOuterLine_AllTime: the line numbers, ascending, of the outline of
// object `object` (-1 for Edit_Object) at any of its related dates; outside
// time-space mode (or with no such date) the object's lines as they come.
std::vector<int32_t> Get_AggrOuterLine_AllTime(const Map_Data& map, const Edit_Object_State& state, int32_t object);
