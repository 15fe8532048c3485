// The checks made before attribute data are drawn: the full extent of the
// loaded data that starts every view, the shape kind of each layer, the
// problems of the current display settings that decide whether drawing may
// start, and the test that the map allows measuring.  They read the attribute data and the map; what the user
// must be told comes back as texts for the caller to show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "mapdata/map_data.h"
#include "styles/line_records.h"
#include "viewrecords/screen_view.h"

// Whether a line pattern draws anything: Check_LinePattern_Visible of
// draw/line_pattern.h.

// Sets View_Rect and Map_Extent of the view to the rectangle of everything
// the layers draw (with `dummy_in_extent` -1 also the layers' dummy object
// groups and dummy objects), and the base size to the square root of its
// area.  Layers without rows add nothing of their rows; when nothing at all
// contributes, the view and the base size are left as they were.  An
// extent without area (one point, or points on one line) gives the base
// size of its longer side, or 1 for a single point, so that sizes given in
// percent of it stay visible.
void Set_All_Layer_Extent(const Attribute_Data& ad, const Map_Data& map, int16_t dummy_in_extent, Screen_View& view,
                          float& base_size);

// A layer whose rows' objects are of different shapes: the warning box
// text, and the caption and text of the message window that lists the rows
// of the shape chosen (the rarer one when two shapes are present).
struct Shape_Mix_Report {
    std::string Box_Text;     // layer name + "はオブジェクトの形状が混在しています"
    std::string Window_Text;  // "以下のオブジェクトの形状は点です" CR LF and the names, each + CR LF
};

// Sets the Shape of every ordinary layer (not the movement layers) to the
// shape of its first row's object; true when every such layer is of one
// shape, else false with one report per mixed layer.  Layers without rows
// are left alone; rows whose shape is not a point, line or polygon are not
// counted.
bool Check_Layer_Shape_Type(Attribute_Data& ad, const Map_Data& map, std::vector<Shape_Mix_Report>& reports);

// The problems of the current display settings: 0 none, 1 an error
// (drawing must not start), 2 warnings only.  `message` receives every
// problem followed by CR LF (empty when none).  In isoline mode with listed
// values the item's level values are put in ascending order, with their line
// patterns, the unused slots getting `default_line`.
int32_t Check_Mapping_Condition(Attribute_Data& ad, const Line_Pattern& default_line, std::string& message);

// The number a Variant of the settings holds: a number as it is, a text
// by its leading number, Empty as 0.
double Variant_Number(const Data_Variant& v);

// True when distances and areas may be measured on the map; otherwise false
// with the warnings to show, one message box each.
bool Check_Map_Scale(const Map_Data& map, std::vector<std::string>& warnings);
