// A data set built from a map alone: the blank map (every object of the
// chosen groups, no values) or the initial attribute data the object groups
// carry.  One entry per layer names the groups its objects come from and,
// on a time-space map, the date they are taken at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "attrdata/attribute_env.h"
#include "mapdata/map_data.h"

struct Blank_Map_Layer {
    int32_t Date = -1;         // -1 unset
    std::vector<bool> Groups;  // one flag per object group of the map
};

// "レイヤ:" and the names of the chosen groups joined by ";", followed on a
// time-space map by "(" date text ")".
std::string Blank_Map_Layer_Caption(const Map_Data& map, const Blank_Map_Layer& layer);

// Whether the flagged groups may form one layer: same shape, same object
// type, same default attribute items (count, titles and units).  False with
// the reason.
bool Check_ObjGroup_Compatible(const Map_Data& map, const std::vector<bool>& groups, std::string& message);

// The checks of OK, in order: a map chosen, every layer holding objects of
// compatible groups, every layer dated on a time-space map.  Empty when the
// entries pass, else the warning to show.
std::string Check_Blank_Map_Layers(const Map_Data& map, const std::string& map_file_name,
                                   const std::vector<Blank_Map_Layer>& layers);

// Rebuilds the attribute data from the entries (which passed the checks):
// per entry one layer of the objects of its groups that have a name at its
// date, in object order, and its items: "地図表示" (unit "CAT", empty values)
// when the groups carry no default attributes, else one item per default
// attribute with its values.  Items are not listed in the main window.
void Build_Blank_Map_Data(Attribute_Data& ad, const Attribute_Env& env, const Map_Data& map,
                          const std::string& map_file_name, const std::vector<Blank_Map_Layer>& layers);

// What the main window does with the new data after its usual set-up: the
// first class of every point and area layer whose groups carry no default
// attributes is painted white, and with no default attributes anywhere the
// legend and the title are switched off (returns true then).
bool Finish_Blank_Map_Classes(Attribute_Data& ad, const Map_Data& map);
