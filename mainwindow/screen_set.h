// The output view of newly loaded data: what the drawing context and the
// output window draw from once data are in, and what goes back into the
// data before they are saved.
#pragma once

#include <cstdint>

#include "attrdata/dataset_init.h"  // Output_Window_Metrics
#include "draw/draw_context.h"
#include "mainwindow/data_session.h"

struct Screen_Set_Result {
    int32_t Canvas_Width = 0;  // pixels of the output window's canvas
    int32_t Canvas_Height = 0;
};

// Init_Screen_Set: the drawing context takes the data's view, base size and
// 3-D setting, and the data's line-kind table is made for the drawing.
// With `keep_view` (data files) the window keeps the place stored with the
// data and the requested rectangle stays; otherwise the window gets its
// first place for the map (Init_Print_Window_Pos, `m` in twips) and the
// accessories their default places.  Either way the sample scale is that of
// the whole extent fitted to the canvas, and the size factor follows the
// accessories' base.  A stored place without a size counts as none.
Screen_Set_Result Init_Screen_Set(Main_Data& d, Draw_Context& ctx, bool keep_view, const Output_Window_Metrics& m,
                                  float twips_per_pixel_x, float twips_per_pixel_y);

// Before a save: the view and 3-D setting the output window draws with go
// back into the data (Save_Data then stores the window's place).
void Store_Screen_View(Main_Data& d, const Draw_Context& ctx);
