// The computing behind the small windows that work on the objects of a
// layer: the links of a layer object, the listing and renaming of synthetic
// objects, the dummy objects of a layer and copying legend settings from one
// data item onto others.  The windows in datagrid/ui only read their
// controls and call these.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"

struct Map_Data;

// ---- links of a layer object ---------------------------------------------------------------

struct Link_Entry {
    std::string Name;
    std::string Address;
};

// The links stored in the object's two Tab-joined fields: one per address
// entry, named by the name entry of the same place (missing names empty,
// names beyond the addresses ignored).  An object without links gives one
// link "リンク" with an empty address, so that the editor has one to fill.
std::vector<Link_Entry> Read_Object_Links(const Layer_Object& object);
// Writes the links back: both fields hold exactly one Tab-joined entry per
// link, empty entries included; no link leaves both fields empty.
void Store_Object_Links(Layer_Object& object, const std::vector<Link_Entry>& links);
// A link's entry in the editor's list: name, "/", address.
std::string Link_List_Text(const Link_Entry& link);

// ---- synthetic objects -----------------------------------------------------------------------

// The layers that hold synthetic objects, in layer order.
std::vector<int32_t> Synthetic_Layers(const Attribute_Data& ad);
// The listing of every synthetic object of every layer for the clipboard:
// per layer a header (name, Tab, start date, Tab, end date of its first
// synthetic object, CR LF), one line per object (its name and each member's
// name, each followed by a Tab, then CR LF) and an empty line.
std::string Synthetic_Object_Listing(const Attribute_Data& ad);
// Every layer object of kind 1 takes the name of the synthetic object it
// stands for.
void Apply_Synthetic_Object_Names(Attribute_Data& ad);

// ---- dummy objects ---------------------------------------------------------------------------

struct Dummy_Add_Result {
    bool All_Added = true;
    std::vector<std::string> Problems;  // one line per name not added
    int32_t First_New = -1;             // the place of the first added object, -1 none
};
// Adds the names as dummy objects of the layer (at the layer's date): a name
// that already was a dummy object or that names no map object at that date
// is reported and skipped, the others are added with the object's
// representative point.  `map` and `index` are the loaded map's, `rules`
// how its names are matched.
struct ObjectName_Index_Info;
struct Name_Match_Rules;
Dummy_Add_Result Add_Dummy_Objects(Layer_Data& layer, const Map_Data& map, const ObjectName_Index_Info& index,
                                   const Name_Match_Rules& rules, const std::vector<std::string>& names);
// The names a clipboard table offers: every trimmed cell of every line, each
// distinct name once, first come first.
std::vector<std::string> Dummy_Names_from_Text(const std::string& text);
// Keeps the dummy objects whose flag is false, in their order.
void Delete_Dummy_Objects(Layer_Data& layer, const std::vector<bool>& selected);

// ---- legend settings -------------------------------------------------------------------------

// The data type a destination must have to take the source's legend:
// numeric for numeric, category for category, none (-1) for a string source.
int32_t Legend_Paste_Type(int32_t source_type);
// Copies the legend settings of the source item onto each destination item
// of the destination layer: `modes[i]` for the mapping mode of stored number i, `origin` for the
// origin objects of the line mode.  The source's classes are taken before any
// destination changes.  Destinations of another data type, and the source
// itself, are left alone.  `row_areas` as for Set_Class_Division.
void Copy_Legend_Settings(Attribute_Data& ad, int32_t source_layer, int32_t source_item, int32_t destination_layer,
                          const std::vector<int32_t>& destination_items, const std::array<bool, Solo_Mode_Count>& modes,
                          bool origin, const std::vector<float>& row_areas = {});
