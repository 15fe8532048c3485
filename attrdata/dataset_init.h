// Mapping defaults of a newly built data set, and the default graph, label
// and movement datasets of a layer.
#pragma once

#include <cstdint>

#include "attrdata/attribute_data.h"
#include "attrdata/attribute_env.h"
#include "common/geometry.h"
#include "viewrecords/screen_view.h"  // Print_Window_Position

// Resets the mapping settings of freshly built data: per-layer display of
// layer 0, item 0 of every layer, the default datasets of every layer, one
// empty overlay set and one empty series set, and the default point mark for
// every object group of the map.  The caller then rebuilds the per-load
// indexes, the output view options, the accessories and the picture holders.
void Init_New_Data_Set(Attribute_Data& ad, const Attribute_Env& env);

// Appends the default datasets of one layer by its kind (graph and label
// for point, line and area layers, movement for movement data layers) and
// sets its object mark.
void Init_Layer_DataSets(Attribute_Data& ad, const Style_Presets& styles, int32_t layer);

// Reset dataset n of the layer's block to its defaults.
void Init_LabelDataSet(Attribute_Data& ad, const Style_Presets& styles, int32_t layer, int32_t n);
void Init_GraphDataSet(Attribute_Data& ad, const Style_Presets& styles, int32_t layer, int32_t n);
void Init_TripDataSet(Attribute_Data& ad, int32_t layer, int32_t n);

// The sizes, in twips, that the first placement of the output window depends on.
struct Output_Window_Metrics {
    float Screen_Width = 0;
    float Screen_Height = 0;
    float Horizontal_Chrome = 0;  // window width less its inner width
    float Vertical_Chrome = 0;    // window height less its inner height
    float StatusBar_Height = 0;
};

// First place of the output window for new data: centred on the screen, 0.6
// of the screen height wide for a map taller than wide, else 0.7 of it high,
// the other side following the 1.41 paper ratio.
Print_Window_Position Init_Print_Window_Pos(const Rect_Data& request, const Output_Window_Metrics& m);
