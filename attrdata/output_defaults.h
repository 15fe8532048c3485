// The output view settings a data set starts with when it does not come
// from a data file: accessories, legends, missing values, movement data,
// figures, frame and backgrounds, the 3-D view, margins and the background
// image.  Every value is a copy of a start-up style default, changed where
// the output options dialog shows something else first.
#pragma once

#include "attrdata/data_file.h"
#include "mapdata/map_data.h"
#include "styles/style_presets.h"

// The options a new data set resets: accessory positions as window
// fractions, digit grouping, 3-D view off (65, 0, 0, zoom 100), the
// missing-value legend, the leader line of moved symbols, dummy objects in
// the extent, no thinning, no background image (the user folder kept), no
// class boundaries, and the page margins 4, 4.5, 20 and 10 percent.
void Init_New_Data_View_Options(Data_File_Output& o, const Style_Presets& st);

// The accessories of a new data set: map, legend, title and scale bar shown,
// the graticule and the line-kind legend hidden (with every line pattern of
// the map listed as shown), one legend position, and the display of
// movement data.
void Init_Accessory_Defaults(Data_File_Output& o, const Map_Data& map, const Style_Presets& st);

// No figures (all lists empty, figures shown), the map frame not drawn, and
// the two background fills of kind 7 (none) that keep their colours, blue
// RGB(0, 100, 200) behind the map and white inside objects.
void Init_Figure_Background(Data_File_Output& o, const Style_Presets& st);
