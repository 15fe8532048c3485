// What a data set built from anything but a data file gets after its
// attribute defaults (Init_New_Data_Set, which the loaders call): the
// per-load indexes, the output view options, the accessories, the figures
// and backgrounds, and picture holders for its pictures.
#pragma once

#include "attrdata/attribute_data.h"
#include "attrdata/data_file.h"
#include "attrdata/layer_indexes.h"
#include "draw/draw_context.h"
#include "mapdata/map_data.h"
#include "styles/style_presets.h"

// Resizes the picture holders to the data set's picture count (element 0
// always exists); every holder after the first starts empty.
void Reset_Picture_Holders(Picture_Store& pictures, int32_t picture_num);

// The rest of a new data set's defaults, in their order: the line-kind
// table and the spatial indexes over the view's map extent, the options a
// new data set resets, the accessories (the compass is the map's own), the
// figures and backgrounds, the picture holders.
void Finish_New_Data_Set(const Attribute_Data& ad, const Map_Data& map, Data_File_Output& output,
                         Layer_Indexes& indexes, Picture_Store& pictures, const Style_Presets& st);
