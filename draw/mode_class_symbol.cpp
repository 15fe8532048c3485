// The class symbol mode.
#include "attrdata/accessors.h"
#include "attrdata/search_condition.h"
#include "draw/marks.h"
#include "draw/mode_drawers.h"
#include "draw/mode_frame.h"

// Classes and inner classes are worked out for all rows before the loop, so rows that cannot be
// classed are already reported and marked -2 when it starts.
void Draw_Class_Symbol_Mode(Map_Draw_Pass& pass, int32_t item, int32_t layer) {
    const Attribute_Data& ad = pass.Attr;
    const Layer_Data& ly = ad.Layers[layer];
    const Inner_Data_Setting& inner_set = Get_Item_Ref(ad, item, layer).Settings.ClassMark_Settings;
    // Must come before the leader lines and marks: the constructor draws the reference map and
    // sets the clip they are drawn in, and the destructor releases it.
    Mode_Frame frame(pass, layer);
    const std::vector<int32_t> order = Prepare_Draw_Order(pass, layer, item);
    const std::vector<int32_t> cls = Get_Drawn_Classes(pass, item, layer);
    const std::vector<int32_t> inner = Get_Inner_Classes(pass, inner_set, layer);
    const Overlay_Placement& o = pass.Overlay;
    const int32_t n = ly.Object_Num;
    Progress_Scope progress(pass, n);
    Mark_Info inner_mark;  // a class's mark with the inner data's fill
    for (int32_t i = 0; i < n; ++i) {
        progress.Set(i);
        const int32_t row = order[i];
        const int32_t c = cls[row];
        const Class_Data* cd = Get_Class(pass, item, layer, c);
        // A missing row (-1) has no class record, so a null cd is accepted for it alone; the
        // filter then decides whether it shows.
        if (c == -2 || (c != -1 && !cd) || !Object_Passes_Filter(pass, row, layer, c == -1)) continue;
        const Device_Point at = Symbol_Position(pass, row, layer);
        int32_t x = at.X, y = at.Y;
        Set_Object_Drawn(pass, row, layer);
        // The class's own mark, copied only when the inner data fills it.
        const Mark_Info* mark = c == -1 ? &pass.Style.Missing_Legend.Marks[2] : &cd->Mark;
        if (!inner.empty()) {
            inner_mark = *mark;
            Set_Mark_Fill(inner_mark, Get_Class_Tile(pass, inner_set, layer, inner[row]), true);
            mark = &inner_mark;
        }
        const int32_t r = Get_Circle_Radius(pass.Ctx, mark->Font.Size, 1, 1);
        // Side by side in an overlay: half a radius across, a radius down.
        if (o.Drawing && o.Run_Count >= 2) {
            // With r = 10 and a run of four, indexes 0 to 3 shift by (-5, -10), (5, -10), (-5, 0)
            // and (5, 0); a run of two stays level.
            const int32_t k = o.Run_Index;
            x += Round_Long((k % 2 == 0 ? -1 : 1) * r / 2.0);
            y += (k / 2 + (o.Run_Count == 2 ? 0 : -1)) * r;
        }
        if (Symbol_Box_In_View(pass, x, y, r)) Draw_Mark(x, y, r, *mark, pass.DC, 0);
    }
}
