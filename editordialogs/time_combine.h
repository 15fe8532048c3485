// Combining objects in time-space mode apart from its window: the choices
// (a new object or an incorporation, at a date, ending the combined objects
// and giving them a succession, the names of the result), their checks and
// the setting they make for Combine_Objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapdata/combine_objects.h"
#include "mapdata/map_data.h"

struct Time_Combine_Choice {
    int32_t Selected = -1;     // the object (its place in the list) the new object takes its point from, or the others join
    bool New_Object = true;    // 新設; false: 編入
    bool Keep_Name = false;    // 新設: the selected object's names; 編入: the selected object keeps its names
    bool Has_Date = true;
    int32_t Date = -1;
    bool End_Objects = true;   // the combined objects end the day before
    bool Successions = true;   // and pass on to the result (only with End_Objects)
    std::string Name1, Name2;  // the result's names otherwise
};

// The refusal of OK: "結合時期を設定してください。" for a date asked for but
// not given, "編入先オブジェクトを指定してください。" for an incorporation
// without its target; empty when the choices pass.
std::string Check_Time_Combine(const Time_Combine_Choice& choice);

// The setting for Combine_Objects of the listed objects.
Combine_Objects_Setting Time_Combine_Setting(const Map_Data& map, const std::vector<int32_t>& objects,
                                             const Time_Combine_Choice& choice);
