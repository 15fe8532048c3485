// The commands on the loaded data as a whole: the data information text,
// the objects' areas and perimeters as new data items, and the swap of the
// object names between an object's first and second name.
#pragma once

#include <cstdint>
#include <string>

#include "attrdata/attribute_data.h"
#include "attrdata/attribute_env.h"
#include "common/object_name.h"
#include "mapdata/map_data.h"

// The information text: the data's source and file, the map file and its
// coordinate system, every layer (date, object, dummy and item counts,
// shape) and the counts of every attribute array; lines end in CR LF.
std::string Make_Data_Information_Text(const Attribute_Data& ad, const Map_Data& map,
                                       const std::string& data_file_path);

// The outcome of a measuring command: the item added, or the refusal.
struct Measure_Outcome {
    bool Added = false;
    // The closing message after an item was added, else the refusal
    // (icon: exclamation for a refusal, none for the closing message).
    std::vector<std::string> Messages;
    bool Refused_With_Icon = false;
};

// Appends "計測面積" (unit: scale unit + "^2") to the current layer: every
// row's area with holes taken out, -1 for a row without a closed outline.
// Refused when the map does not allow measuring or the layer is a point or
// line layer.
Measure_Outcome Measure_Object_Areas(Attribute_Data& ad, const Map_Data& map, const Attribute_Env& env);
// Appends "計測周長" (unit: the scale unit): every row's total line length,
// -1 for a row without lines.  Refused on point layers and maps that do not
// allow measuring.
Measure_Outcome Measure_Object_Perimeters(Attribute_Data& ad, const Map_Data& map, const Attribute_Env& env);

// Every row whose stored name is its object's first name at the layer's
// date gets the second name, and one that bears the second name gets the
// first (compared normalised, stored as the map writes them).  Rows of
// synthetic objects and objects without a second name keep their names.
// Returns the number of rows renamed.
int32_t Swap_Object_Names(Attribute_Data& ad, const Map_Data& map, const Name_Match_Rules& rules);
