// The series display: a series set is an ordered list of displays (one
// layer's display or a whole overlay set) the output window shows one after
// another.  Series_Mapping draws the entry at the current step by putting
// its choices into the ordinary display settings for the time of one
// drawing; the user's own settings are put back afterwards, also when the
// drawing fails.
#pragma once

#include "draw/draw_map.h"
#include "viewrecords/screen_view.h"

// Draws entry data.Series_Step of the current series set.  data.Attr must
// be ad itself: ad's display settings change while it draws.  window: the
// output window's place when it is shown and not minimised (its left and
// top become the view's saved window position), else null.  The entry's
// title goes to the record's Series_Title.
Map_Draw_Result Series_Mapping(Draw_Context& ctx, const Map_Draw_Target& target, Attribute_Data& ad,
                               Map_Draw_Data& data, Map_Draw_Record& record, Map_Accessory_Drawer& drawer,
                               Draw_Progress* progress = nullptr, const Print_Window_Position* window = nullptr);
