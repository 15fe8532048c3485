/*
 * Completes a freshly built data set by filling the caller's indexes, output options and picture
 * holders from the data and the map, both of which are only read.
 */
#include "mainwindow/new_data_set.h"

#include <QImage>
#include <algorithm>

#include "attrdata/output_defaults.h"

void Reset_Picture_Holders(Picture_Store& pictures, int32_t picture_num) {
    const size_t n = static_cast<size_t>(std::max(picture_num, 1));
    auto reset = [n](auto& list) {
        // Dropping to one element first destroys the old holders behind it; resizing straight to n
        // would keep their pictures.
        list.resize(1);
        list.resize(n);
    };
    reset(pictures.Fig);
    reset(pictures.Mask);
    reset(pictures.Info);
}

void Finish_New_Data_Set(const Attribute_Data& ad, const Map_Data& map, Data_File_Output& output,
                         Layer_Indexes& indexes, Picture_Store& pictures, const Style_Presets& st) {
    Make_LineKind_ObjGroup_Table(indexes, ad, map);
    Make_Layer_SpatialIndex(indexes, ad, map, output.Map_View.Map_Extent);
    Init_New_Data_View_Options(output, st);
    // Comes before the compass copy, so nothing set here can override the map's compass.
    Init_Accessory_Defaults(output, map, st);
    // The output map's compass is the map's own, as read with the data.
    output.Map_Accessory.Compass = map.Map_Compass;
    Init_Figure_Background(output, st);
    Reset_Picture_Holders(pictures, ad.Data_Count.Picture_Num);
}
