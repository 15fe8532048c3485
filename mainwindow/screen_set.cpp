/*
 * Carries the view between the loaded data and the drawing context: one function fills the
 * context, sizes the canvas and fits the map after a load, the other copies view and 3-D setting
 * back before a save. The window's place is settled first, because the canvas size and both fits
 * derive from it.
 */
#include "mainwindow/screen_set.h"

#include <algorithm>
#include <cmath>

#include "draw/accessory_defaults.h"
#include "draw/view_fit.h"

Screen_Set_Result Init_Screen_Set(Main_Data& d, Draw_Context& ctx, bool keep_view, const Output_Window_Metrics& m,
                                  float twips_per_pixel_x, float twips_per_pixel_y) {
    ctx.Map_View = d.Output.Map_View;
    ctx.Base_Size = d.Output.Base_Size > 0 ? d.Output.Base_Size : 1;
    ctx.View_3D = d.Output.Map_Accessory.View_3D;
    d.LineKind_Table = Layer_LineKind_Table{d.Indexes.Line_Num, d.Indexes.Layer_LineKind_Table};

    Screen_View& v = ctx.Map_View;
    Print_Window_Position& place = v.Print_Window_Pos;
    // Written as !(x > 0) so that a NaN width or height also counts as no stored place.
    if (!keep_view || !(place.Width > 0) || !(place.Height > 0)) place = Init_Print_Window_Pos(v.View_Rect, m);
    Screen_Set_Result r;
    const float tx = twips_per_pixel_x > 0 ? twips_per_pixel_x : 15,
                ty = twips_per_pixel_y > 0 ? twips_per_pixel_y : 15;
    r.Canvas_Width = std::max(1, int32_t(std::lround((place.Width - m.Horizontal_Chrome) / tx)));
    r.Canvas_Height = std::max(1, int32_t(std::lround((place.Height - m.Vertical_Chrome - m.StatusBar_Height) / ty)));

    v.Size_Factor = Get_View_Size_Ratio(v, ctx.Base_Size, d.Output.Map_Accessory.Acc_Base);
    const Rect_Data requested = v.View_Rect;
    // The first fit uses the whole extent to get Sample_Scale; with keep_view the requested
    // rectangle saved above returns for the second.
    v.View_Rect = v.Map_Extent;
    if (Fit_Map_to_Screen(float(r.Canvas_Width), float(r.Canvas_Height), v)) v.Sample_Scale = v.View_Scale;
    if (keep_view) v.View_Rect = requested;
    Fit_Map_to_Screen(float(r.Canvas_Width), float(r.Canvas_Height), v);
    if (!keep_view)
        Init_Accessory_Position(ctx, d.Output.Map_Accessory, d.Output.Legend_Positions, r.Canvas_Width, r.Canvas_Height,
                                &d.Output.Legend_Default_Places);
    return r;
}

void Store_Screen_View(Main_Data& d, const Draw_Context& ctx) {
    d.Output.Map_View = ctx.Map_View;
    d.Output.Map_Accessory.View_3D = ctx.View_3D;
}
