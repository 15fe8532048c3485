// The symbol rotation mode.
#include <cmath>

#include "attrdata/accessors.h"
#include "draw/marks.h"
#include "draw/mode_drawers.h"
#include "draw/mode_frame.h"

// Draws one mark for each row that passes the checks, all of the same size, turned by an angle in
// proportion to the value. Leader lines come first, then the scale check, then the rows in their
// own order. Missing rows get a mark of the missing legend instead and are not turned. One
// Mark_Info is shared by all rows, so what a row changes has to be set anew for the next.
void Draw_Symbol_Rotation_Mode(Map_Draw_Pass& pass, int32_t item, int32_t layer) {
    const Attribute_Data& ad = pass.Attr;
    const Layer_Data& ly = ad.Layers[layer];
    const MarkTurn_Setting& set = Get_Item_Ref(ad, item, layer).Settings.Turn_Settings;
    Mode_Frame frame(pass, layer);
    Draw_Symbol_Leader_Lines(pass, layer);
    if (!Check_Symbol_Scale(pass, set.Turn_Value, item, layer, "１回転の値")) return;
    const MissingLegend_Setting& ms = pass.Style.Missing_Legend;
    const int32_t n = ly.Object_Num;
    const std::vector<double> values = Get_Data_Values(ad, item, layer);
    const std::vector<bool> missing = Get_Missing_Flags(ad, item, layer);
    const std::vector<int32_t> inner = Get_Inner_Classes(pass, set.Inner_Data, layer);
    Progress_Scope progress(pass, n);
    // The mark copied once: only its fill, colour and angle change per object.
    Mark_Info mark = set.Mark;
    for (int32_t row = 0; row < n; ++row) {
        progress.Set(row);
        const double v = values[static_cast<size_t>(row)];
        const bool miss = missing[static_cast<size_t>(row)];
        if (!Check_Symbol_Value(pass, v, miss, row, layer) || !Object_Passes_Filter(pass, row, layer, miss)) continue;
        const Device_Point at = Symbol_Position(pass, row, layer);
        double x = at.X, y = at.Y;
        Set_Object_Drawn(pass, row, layer);
        if (miss) {
            // The missing mark of this mode at the size of the size mode's one.
            const int32_t r = Get_Circle_Radius(pass.Ctx, ms.Marks[0].Font.Size, 1, 1);
            if (Symbol_Box_In_View(pass, x, y, r)) Draw_Mark(x, y, r, ms.Marks[3], pass.DC, 0);
            continue;
        }
        // Takes away the fill left by the row before, which would otherwise stay when there are no
        // inner classes.
        Reset_Mark_Fill(mark, set.Mark);
        if (!inner.empty()) Set_Mark_Fill(mark, Get_Class_Tile(pass, set.Inner_Data, layer, inner[row]), true);
        // With Turn_Value 100 a value of 25 turns by 90 degrees, or by -90 when Direction is 1.
        // The turn is added to the angle in the settings, not to the shared mark's, so angles do
        // not pile up.
        double turn = v / set.Turn_Value * 360;
        if (set.Direction == 1) turn = -turn;
        mark.Font.Angle = Round_Long(set.Mark.Font.Angle + turn);
        const int32_t r = Get_Circle_Radius(pass.Ctx, mark.Font.Size, 1, 1);
        // Tested at the object's own position; the side-by-side shift moves x and y only
        // afterwards.
        if (!Symbol_Box_In_View(pass, x, y, r)) continue;
        Symbol_Side_By_Side(pass, r, x, y);
        Draw_Mark(x, y, r, mark, pass.DC, 0);
    }
}
