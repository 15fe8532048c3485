// The drawers of a layer shown by one of its datasets: graph datasets (share
// graphs as pies or bands, value graphs as line or bar charts) and label
// sets.  Each takes (pass, layer, dataset index within the layer's datasets
// of its kind), draws inside the mode frame of draw/mode_frame.h and records
// the rows it drew.  Settings that cannot be drawn (an axis of no height, a
// chart ratio of 0, stored so in a file) leave the dataset out and are named
// in the pass's problems.
#pragma once

#include <cstdint>
#include <string>

#include "draw/map_pass.h"

// By the dataset's kind: 0 share graph, 1 value graph, others nothing.
void Draw_Graph_Set(Map_Draw_Pass& pass, int32_t layer, int32_t dataset);
// Every row's items as parts of its total, the largest totals first.
void Draw_Share_Graph(Map_Draw_Pass& pass, int32_t layer, int32_t dataset);
// A framed chart with a value axis per row; in an overlay set a line chart
// after a bar chart of the same layer is drawn in that chart's box.
void Draw_Value_Graph(Map_Draw_Pass& pass, int32_t layer, int32_t dataset);

// The row's name and the values of chosen items as a column of boxes at
// its label position, with the names of the layer's dummy objects and of
// the objects of its dummy groups.
void Draw_Label_Set(Map_Draw_Pass& pass, int32_t layer, int32_t dataset);
// The set's position mark centred at (x, y) with half size r, unless its
// square lies wholly outside the view's device rectangle.
void Draw_Label_Mark(Map_Draw_Pass& pass, const LabelDataSet& set, int32_t x, int32_t y, int32_t r);
// The text of one row's line for a data item: the item's title and "："
// when the set asks for it, then the category name, the text or the number
// (with the item's unit when asked for); a missing value gives the view
// style's missing-value word, or an empty line when missing values are not
// shown.
std::string Label_Data_Text(const Map_Draw_Pass& pass, const LabelDataSet& set, int32_t item, int32_t row,
                            int32_t layer);
