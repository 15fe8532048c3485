// What a row of a layer is, whatever its object: a map object (row kind 0,
// taken at the layer's date) or a synthetic object (row kind 1, an index
// into Synthetic_Objects).  Any other row kind answers false, 0 or an empty
// result.  Also the texts of a row's values, the legend captions of an
// item's classes and a few small lookups over the attribute model.
//
// Rows are addressed by (row within the layer, layer index); items by their
// index within the layer.  Indices are not tested: callers pass valid ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "mapdata/map_data.h"
#include "mapdata/polygon.h"
#include "mapdata/time_query.h"
#include "viewrecords/screen_view.h"

// ---- row geometry ---------------------------------------------------------------

// Map object: its names at the layer's date (true when it exists then).
// Synthetic object: its name, an empty second name and the joined full name;
// always true.
bool Get_LayerObject_Name(const Attribute_Data& ad, const Map_Data& map, std::string& name, std::string& name2,
                          std::string& full, int32_t row, int32_t layer);
// The representative point at the layer's date, or the synthetic object's
// stored point.
bool Get_LayerObject_Point(const Attribute_Data& ad, const Map_Data& map, float& x, float& y, int32_t row,
                           int32_t layer);
// The row's lines at the layer's date; returns the count.  kinds = false
// as for Get_Object_Lines_at_Time: at date -1 the kinds of a map object's
// lines may be left 0.
int32_t Get_LayerObject_Lines(const Attribute_Data& ad, const Map_Data& map, std::vector<Object_Line_Item>& list,
                              int32_t row, int32_t layer, bool kinds = true);
// The lines of the present members of a synthetic object, with repeats
// removed by the layer's kind (polygon layers drop shared boundaries).
int32_t Get_SyntheticObject_Lines(const Attribute_Data& ad, const Map_Data& map, std::vector<Object_Line_Item>& list,
                                  int32_t row, int32_t layer);
// The loops of the row's object; returns the number of loops.  The line
// ends come from `ends` when given (as for Make_Loops_from_Lines).
int32_t Get_LayerObject_Loops(const Attribute_Data& ad, const Map_Data& map, int32_t row, int32_t layer,
                              Loop_Table& table, std::vector<Loop_Line>& loop_lines, Line_End_Reader* ends = nullptr);

Rect_Data Get_Object_Rect(const Map_Data& map, int32_t object);
// The map object's rectangle or the synthetic object's box; all zero for
// other row kinds.
Rect_Data Get_LayerObject_Rect(const Attribute_Data& ad, const Map_Data& map, int32_t row, int32_t layer);

bool Check_Object_in_View(const Map_Data& map, const Screen_View& view, int32_t object);
bool Check_LayerObject_in_View(const Attribute_Data& ad, const Map_Data& map, const Screen_View& view, int32_t row,
                               int32_t layer);
// Mode 0: the map point lies in the visible rectangle; mode 1: the device
// point lies in the device rectangle; edges included.  Other modes false.
bool Check_Point_in_View(const Screen_View& view, float x, float y, int32_t mode);

bool Check_Point_in_LayerObject_Rect(const Attribute_Data& ad, const Map_Data& map, int32_t row, int32_t layer, float x,
                                     float y);
bool Check_Point_in_LayerObject(const Attribute_Data& ad, const Map_Data& map, int32_t row, int32_t layer, float x,
                                float y);
// Area of the row's loops; -1 when it has none.
float Get_LayerObject_Area(const Attribute_Data& ad, const Map_Data& map, int32_t row, int32_t layer);
// Total length of the row's lines: great-circle km on a latitude/longitude
// map, else map units divided by the scale (undivided when the map has no
// scale); -1 when the row has no lines.
float Get_LayerObject_Length(const Attribute_Data& ad, const Map_Data& map, int32_t row, int32_t layer);

// ---- distances between rows (the distance and buffer tools) ---------------------
// In the map's distance unit: great-circle km on a latitude/longitude map,
// otherwise map units divided by the scale value (kept when it is 0).

// From (X, Y) to the lines of the row's object; 0 when it has none.
float Get_Point_Line_Distance(const Attribute_Data& ad, const Map_Data& map, int32_t row, int32_t layer, float X,
                              float Y);
// Shape of the row's object: the map object's own shape, the synthetic
// object's shape field, 0 for any other row kind.
int16_t Get_LayerObject_Shape(const Attribute_Data& ad, const Map_Data& map, int32_t row, int32_t layer);
// Between two rows: from the representative point of the other row to the
// lines of a line row (whichever order they come in), else between the two
// representative points.
float Get_LayerObject_Distance(const Attribute_Data& ad, const Map_Data& map, int32_t row1, int32_t row2,
                               int32_t layer1, int32_t layer2);

// ---- values as texts ----------------------------------------------------------------

// The row's value: a number for numeric items (unit = the item's unit), the
// category name or the text for category and string items (unit empty).  In
// a movement data layer items 0, 1 and 2 give the place name and the arrival
// and departure as date-time texts (unit still the item's).
Data_Variant Get_Data_Value_Unit(const Attribute_Data& ad, int32_t row, int32_t item, int32_t layer, std::string& unit);
// The substitute (unit empty) for a missing value, else Get_Data_Value_Unit.
Data_Variant Get_Data_Value_Text(const Attribute_Data& ad, int32_t row, int32_t item, int32_t layer,
                                 const std::string& substitute, std::string& unit);
// A variant as text: numbers in their general number text.
std::string Data_Variant_Text(const Data_Variant& v);
// One text per row: the substitute for missing values, else the value.
std::vector<std::string> Get_Data_Item_Strings(const Attribute_Data& ad, int32_t item, int32_t layer,
                                               const std::string& substitute);
// Legend captions of the item's classes ("100≦ x", "50≦ x ＜100",
// "x ＜50人"), reversed with reverse_flag -1, "欠損値" last when the item has
// missing values.
std::vector<std::string> Get_Class_Captions(const Attribute_Data& ad, int32_t item, int32_t layer,
                                            int32_t reverse_flag);
// The class count plus one when the item has missing values.
int32_t Get_Legend_ClassCount(const Attribute_Data& ad, int32_t& class_count, int32_t item, int32_t layer);

// ---- lookups ----------------------------------------------------------------------------

// Index 0 .. layer count (one spare): true for every layer an entry of the
// overlay set uses.
std::vector<bool> Get_OverLay_Layer_Flags(const Attribute_Data& ad, int32_t set);
// The first movement-subject definition layer, else -1.
int32_t Get_TripDefinition_Layer(const Attribute_Data& ad);
// The row's name up to its first Tab (movement data rows: the subject).
std::string Get_Object_MainName(const Attribute_Data& ad, int32_t row, int32_t layer);
// The row's name after its first Tab; the whole name without a Tab.
std::string Get_Object_SubName(const Attribute_Data& ad, int32_t row, int32_t layer);
// The subject in a movement data layer, the row's name elsewhere.
std::string Get_Object_Name_Variant(const Attribute_Data& ad, int32_t row, int32_t layer);
// The first curve entry of (layer, row, item), else -1.
int32_t Search_OD_Line(const Attribute_Data& ad, int32_t layer, int32_t row, int32_t item);
void Delete_OD_Line(Attribute_Data& ad, int32_t entry);
// -1 when the layer has no synthetic objects, else the number of earlier
// layers that have some.
int32_t Get_SyntheticObject_LayerIndex(const Attribute_Data& ad, int32_t layer);
bool Check_Layer_DummyGroup(const Attribute_Data& ad, int32_t layer);
