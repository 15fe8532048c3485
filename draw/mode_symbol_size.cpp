// The symbol size mode.
#include <cmath>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "common/sorting_search.h"
#include "draw/line_pattern.h"
#include "draw/marks.h"
#include "draw/mode_drawers.h"
#include "draw/mode_frame.h"

namespace {

// Draws symbols whose size, or on line layers whose line width, follows the absolute value
// measured against the largest value set. Draw_Symbol_Size_Mode sorts the rows, walks them from
// the end of the sorted list and chooses the fill; Draw_Size_Symbol then draws one row by the
// layer's shape. The sign of a value shows in the fill alone, not in the size. Set_Object_Drawn is
// called in Draw_Size_Symbol, so rows dropped before it are not recorded as drawn.
void Draw_Size_Symbol(Map_Draw_Pass& pass, int32_t layer, int32_t row, const Mark_Info& mark, double v, bool missing,
                      double full) {
    const Attribute_Data& ad = pass.Attr;
    const Layer_Data& ly = ad.Layers[layer];
    const MissingLegend_Setting& ms = pass.Style.Missing_Legend;
    if (ly.Shape == Layer_Point || ly.Shape == Layer_Area) {
        const Device_Point at = Symbol_Position(pass, row, layer);
        double x = at.X, y = at.Y;
        // Points and areas are recorded before the view test, line objects below only after it.
        Set_Object_Drawn(pass, row, layer);
        if (missing) {
            const Mark_Info& mm = ms.Marks[0];
            const int32_t r = Get_Circle_Radius(pass.Ctx, mm.Font.Size, 1, 1);
            if (Symbol_Box_In_View(pass, x, y, r)) Draw_Mark(x, y, r, mm, pass.DC, 0);
            return;
        }
        const int32_t r = Get_Circle_Radius(pass.Ctx, mark.Font.Size, std::fabs(v), full);
        if (!Symbol_Box_In_View(pass, x, y, r)) return;
        Symbol_Side_By_Side(pass, r, x, y);
        Draw_Mark(x, y, r, mark, pass.DC, 0);
    } else if (ly.Shape == Layer_Line) {
        if (!Check_LayerObject_in_View(ad, pass.Map, pass.View(), row, layer)) return;
        Set_Object_Drawn(pass, row, layer);
        Line_Pattern pattern = ms.Line;
        if (!missing) {
            // The mark's size serves as the greatest width: with a size of 4 and a full value of
            // 100, a value of -50 gives a line of width 2.
            const float w = static_cast<float>(std::fabs(v) / full * mark.Font.Size);
            pattern = Set_LinePattern_Color_Width(Line_Pattern{}, mark.Fill.Line.Main.Color, w);
            pattern.Edge = mark.Frame.Edge;
        }
        // The vertices as they are: no thinning, no smoothing, no cache.
        std::vector<Object_Line_Item> lines;
        const int32_t n = Get_LayerObject_Lines(ad, pass.Map, lines, row, layer);
        std::vector<Device_Point> points;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t l = lines[i].Line;
            // A line number outside the map is passed over, and the object's other lines are still
            // drawn.
            if (l < 0 || l >= pass.Map.Current_Map_Info.Line_Num) continue;
            const Map_Line& ml = pass.Map.Line_Data[static_cast<size_t>(l)];
            // Held to the vertices really stored, so that the conversion does not read past the
            // end of Points.
            const int32_t k = std::clamp(ml.Point_Num, 0, static_cast<int32_t>(ml.Points.size()));
            points.resize(static_cast<size_t>(k));
            // The buffer has to have its full size before its address is handed over. The count
            // returned, not k, says how many points to stroke.
            const int32_t drawn = MapPoints_to_ScrPoints(pass.Ctx, k, ml.Points.data(), points.data(), false, true);
            Draw_Pattern_Line(points.data(), drawn, pattern, pass.DC, 0);
        }
    }
}

}  // namespace

void Draw_Symbol_Size_Mode(Map_Draw_Pass& pass, int32_t item, int32_t layer) {
    const Attribute_Data& ad = pass.Attr;
    const MarkSize_Setting& set = Get_Item_Ref(ad, item, layer).Settings.Size_Settings;
    Mode_Frame frame(pass, layer);
    Draw_Symbol_Leader_Lines(pass, layer);
    if (!Check_Symbol_Scale(pass, set.Max_Value, item, layer, "記号の最大値")) return;
    const int32_t n = ad.Layers[layer].Object_Num;
    SortingSearch sort;
    // The sort gets its own list, made with -1 for missing values. Drawing reads values and
    // missing instead, because it needs the sign and the missing flag.
    sort.Set_Data_Double(n, Get_Data_Values_MissingSet(ad, item, layer, -1, true));
    const std::vector<double> values = Get_Data_Values(ad, item, layer);
    const std::vector<bool> missing = Get_Missing_Flags(ad, item, layer);
    const std::vector<int32_t> inner = Get_Inner_Classes(pass, set.Inner_Data, layer);
    Progress_Scope progress(pass, n);
    // From the largest absolute value to the smallest: small symbols on top.
    // The mark copied once: only its fill and colour change per object.
    Mark_Info mark = set.Mark;
    for (int32_t pos = n - 1; pos >= 0; --pos) {
        // The position runs downwards, so the progress counts n - pos to run upwards.
        if (pos % 10 == 0) progress.Set(n - pos);
        // Turns a place in the sorted list into a row; all the per-row lists are indexed by row.
        const int32_t row = sort.DataPosition(pos);
        const double v = values[static_cast<size_t>(row)];
        const bool miss = missing[static_cast<size_t>(row)];
        if (!Check_Symbol_Value(pass, v, miss, row, layer) || !Object_Passes_Filter(pass, row, layer, miss)) continue;
        Reset_Mark_Fill(mark, set.Mark);
        if (!inner.empty())
            Set_Mark_Fill(mark, Get_Class_Tile(pass, set.Inner_Data, layer, inner[row]), true);
        else if (v < 0)
            Set_Mark_Fill(mark, set.Negative_Tile, true);
        // Zero has no size and is left out entirely, but a missing row goes on even if the number
        // stored for it is 0.
        if (v == 0 && !miss) continue;
        Draw_Size_Symbol(pass, layer, row, mark, v, miss, std::fabs(set.Max_Value));
    }
}
