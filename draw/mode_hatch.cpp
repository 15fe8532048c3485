// The hatch mode.
#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "draw/line_points.h"
#include "draw/marks.h"
#include "draw/mode_drawers.h"
#include "draw/mode_frame.h"

// Fills one layer with the hatch tile of each object's class in the given item. Area layers first
// collect the rows class by class and hand each class to the tile filler as one group, while point
// layers draw one mark per row in the order Prepare_Draw_Order gives. In both, class -1 stands for
// a missing value and takes the tile of the missing-value legend, and rows that pass the filter
// are recorded as drawn before the view test. The frame is opened before the shapes, and its
// After_Data runs once they are done.
void Draw_Hatch_Mode(Map_Draw_Pass& pass, int32_t item, int32_t layer) {
    const Attribute_Data& ad = pass.Attr;
    const Layer_Data& ly = ad.Layers[layer];
    Fill_Mode_Frame frame(pass, layer, false);
    const std::vector<int32_t> cls = Get_Drawn_Classes(pass, item, layer);
    const MissingLegend_Setting& missing_style = pass.Style.Missing_Legend;
    const int32_t n = ly.Object_Num;
    if (ly.Shape == Layer_Area) {
        const int32_t classes = Get_Data_ClassCount(ad, item, layer);
        const bool show_missing = Get_Missing_Count(ad, item, layer) > 0 && missing_style.Show == -1;
        // The rows of every class in row order, missing values (class -1) first.
        std::vector<std::vector<int32_t>> members(static_cast<size_t>(std::max(classes, 0)) + 1);
        // Slot 0 holds class -1 and slot c + 1 holds class c, so 3 classes need 4 lists; a row
        // with another code, such as -2, lands in none and is not drawn.
        for (int32_t r = 0; r < n; ++r)
            if (cls[r] >= -1 && cls[r] < classes) members[static_cast<size_t>(cls[r] + 1)].push_back(r);
        Progress_Scope progress(pass, classes);
        for (int32_t c = show_missing ? -1 : 0; c < classes; ++c) {
            if (c >= 0) progress.Set(c);
            const Class_Data* cd = Get_Class(pass, item, layer, c);
            if (c != -1 && !cd) continue;
            const Tile_Pattern& tile = c == -1 ? missing_style.Hatch_Fill : cd->Tile;
            // This comes before the rows are visited, so a class with this tile kind records no
            // object as drawn.
            if (tile.Kind == 7) continue;
            std::vector<int32_t> kept;
            for (int32_t r : members[static_cast<size_t>(c + 1)]) {
                if (!Object_Passes_Filter(pass, r, layer, c == -1)) continue;
                Set_Object_Drawn(pass, r, layer);
                if (Check_LayerObject_in_View(ad, pass.Map, pass.View(), r, layer)) kept.push_back(r);
            }
            Fill_Objects_Tile_Union(pass, kept, layer, tile, false);
        }
    } else if (ly.Shape == Layer_Point) {
        const std::vector<int32_t> order = Prepare_Draw_Order(pass, layer, item);
        Progress_Scope progress(pass, n);
        // The layer's mark copied once; only its fill changes from point to point.
        Mark_Info mark = ly.Object_Mark;
        for (int32_t i = 0; i < n; ++i) {
            progress.Set(i);
            const int32_t row = order[i];
            const int32_t c = cls[row];
            const Class_Data* cd = Get_Class(pass, item, layer, c);
            // After this test cd can be null only for class -1, which the choice of fill below
            // relies on.
            if (c == -2 || (c != -1 && !cd) || !Object_Passes_Filter(pass, row, layer, c == -1)) continue;
            Set_Object_Drawn(pass, row, layer);
            const Device_Point at = Symbol_Position(pass, row, layer);
            int32_t x = at.X, y = at.Y;
            const int32_t r = Get_Circle_Radius(pass.Ctx, ly.Object_Mark.Font.Size, 1, 1);
            if (!Symbol_Box_In_View(pass, x, y, r)) continue;
            mark.Fill = c == -1 ? missing_style.Hatch_Fill : cd->Tile;
            Draw_Mark(x, y, r, mark, pass.DC, 0);
        }
    }
    frame.After_Data(item);
}
