// The paint mode.
#include <cmath>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "draw/line_pattern.h"
#include "draw/line_points.h"
#include "draw/marks.h"
#include "draw/mode_drawers.h"
#include "draw/mode_frame.h"

namespace {

// Colours the objects of a layer by class: areas are filled, lines stroked and points drawn as the
// layer's mark. Draw_Paint_Mode fetches the class numbers once, passes over rows of class -2 and
// those the filter refuses, and then branches on the layer's shape. Line rows go through
// Paint_Lines, which strokes all lines of the object that yield points in one pattern and reuses
// scratch between them. Fill_Mode_Frame spans the whole drawing and gets its After_Data call once
// the rows are done.
void Paint_Lines(Map_Draw_Pass& pass, int32_t row, int32_t layer, const Line_Pattern& pattern) {
    std::vector<Object_Line_Item> lines;
    const int32_t n = Get_LayerObject_Lines(pass.Attr, pass.Map, lines, row, layer);
    std::vector<Device_Point> scratch;
    for (int32_t i = 0; i < n; ++i) {
        const Line_Screen_Points p = Get_Line_Screen_Points(pass, lines[i].Line, 0);
        if (p.Count > 0) Draw_Pattern_Line(Ordered_Points(p, scratch), p.Count, pattern, pass.DC, 0);
    }
}

}  // namespace

void Draw_Paint_Mode(Map_Draw_Pass& pass, int32_t item, int32_t layer) {
    const Attribute_Data& ad = pass.Attr;
    const Layer_Data& ly = ad.Layers[layer];
    const int32_t kind = ly.Shape;
    Fill_Mode_Frame frame(pass, layer, true);
    // Area layers are painted in row order and have no leader lines.
    const std::vector<int32_t> order =
        kind == Layer_Area ? std::vector<int32_t>() : Prepare_Draw_Order(pass, layer, item);
    const std::vector<int32_t> cls = Get_Drawn_Classes(pass, item, layer);
    const MissingLegend_Setting& missing_style = pass.Style.Missing_Legend;
    const Thinning_Setting& th = pass.Style.Thinning;
    // On holds -1 for yes. While small loops are being thinned out, a fill that fails is no sign
    // of a broken shape, so the report below is held back.
    const bool drops_loops = th.On == -1 && th.Loop_Area != 0;
    const Mark_Info& layer_mark = ly.Object_Mark;
    // The layer's mark, of which only the fill and the colour change from
    // point to point: the rest is copied once, not for every point.
    Mark_Info mark = kind == Layer_Point ? layer_mark : Mark_Info{};
    const int32_t n = ly.Object_Num;
    const int32_t step = n / 10 + 1;
    {
        Progress_Scope progress(pass, n);
        for (int32_t i = 0; i < n; ++i) {
            if (i % step == 0) progress.Set(i);
            // The order is empty for area layers and must not be indexed there.
            const int32_t row = kind == Layer_Area ? i : order[i];
            const int32_t c = cls[row];
            if (c == -2) continue;
            const bool missing = c == -1;
            if (!Object_Passes_Filter(pass, row, layer, missing)) continue;
            Set_Object_Drawn(pass, row, layer);
            const Class_Data* cd = Get_Class(pass, item, layer, c);
            // Missing rows have no class data and do not use this colour; the 0 also covers a
            // class number without data.
            const int32_t colour = cd ? cd->Color : 0;
            if (kind == Layer_Area) {
                if (!Check_LayerObject_in_View(ad, pass.Map, pass.View(), row, layer)) continue;
                if (missing) {
                    Fill_Object_Tile(pass, row, layer, missing_style.Paint_Fill);
                } else if (!Fill_Object_Solid(pass, row, layer, colour) && !drops_loops) {
                    pass.Report("以下のオブジェクトは面形状になっていません。",
                                Get_LayerObject_StoredName(ad, row, layer));
                }
            } else if (kind == Layer_Line) {
                if (!Check_LayerObject_in_View(ad, pass.Map, pass.View(), row, layer)) continue;
                Line_Pattern pattern = missing
                                           ? missing_style.Line
                                           : Set_LinePattern_Color_Width(Line_Pattern{}, colour, layer_mark.Font.Size);
                // The edge comes from the layer's mark for missing rows as well, replacing the one
                // in the missing style.
                pattern.Edge = layer_mark.Frame.Edge;
                Paint_Lines(pass, row, layer, pattern);
            } else if (kind == Layer_Point) {
                const Device_Point at = Symbol_Position(pass, row, layer);
                int32_t x = at.X, y = at.Y;
                const int32_t r = Get_Circle_Radius(pass.Ctx, layer_mark.Font.Size, 1, 1);
                if (!Symbol_Box_In_View(pass, x, y, r)) continue;
                // The mark is carried from point to point, so both branches must set fill and font
                // colour; otherwise a missing point would pass its look on to the next one.
                if (missing) {
                    mark.Fill = missing_style.Paint_Fill;
                    mark.Font.Color = layer_mark.Font.Color;
                } else {
                    mark.Fill = layer_mark.Fill;
                    // Set after the layer's fill has been copied, as the copy would overwrite the
                    // kind and the colour.
                    mark.Fill.Kind = 8;
                    mark.Fill.Line.Main.Color = colour;
                    mark.Font.Color = colour;
                }
                Draw_Mark(x, y, r, mark, pass.DC, 0);
            }
        }
    }
    // The inner block has ended by now, so the progress scope is closed before this last step
    // begins.
    frame.After_Data(item);
}
