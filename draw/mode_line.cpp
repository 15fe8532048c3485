// The line mode of line layers.
#include "attrdata/layer_rows.h"
#include "draw/line_pattern.h"
#include "draw/line_points.h"
#include "draw/mode_drawers.h"
#include "draw/mode_frame.h"

// Draws the objects of a line layer in the line patterns of their classes. Rows come in the
// prepared paint order, while class numbers are looked up by row, so cls is indexed with row and
// not with i. A row that passes the filter is recorded as drawn before the view test, so rows
// outside the window are recorded too.
void Draw_Line_Mode(Map_Draw_Pass& pass, int32_t item, int32_t layer) {
    const Attribute_Data& ad = pass.Attr;
    Mode_Frame frame(pass, layer);
    const std::vector<int32_t> order = Prepare_Draw_Order(pass, layer, item);
    const std::vector<int32_t> cls = Get_Drawn_Classes(pass, item, layer);
    const int32_t n = ad.Layers[layer].Object_Num;
    // A tenth of the rows plus one, so the divisor is never zero: 95 rows report at each 10th, 5
    // rows at each one.
    const int32_t step = n / 10 + 1;
    Progress_Scope progress(pass, n);
    std::vector<Object_Line_Item> lines;
    std::vector<Device_Point> scratch;
    for (int32_t i = 0; i < n; ++i) {
        if (i % step == 0) progress.Set(i);
        const int32_t row = order[i];
        const int32_t c = cls[row];
        const Class_Data* cd = Get_Class(pass, item, layer, c);
        // Class -1 is the missing value and may go on without class data; other numbers need it,
        // because cd is dereferenced for the pattern below.
        if (c == -2 || (c != -1 && !cd) || !Object_Passes_Filter(pass, row, layer, c == -1)) continue;
        Set_Object_Drawn(pass, row, layer);
        if (!Check_LayerObject_in_View(ad, pass.Map, pass.View(), row, layer)) continue;
        // No drawn-line marks here: a line shared by two rows is drawn for
        // each, so the paint order decides whose pattern lies on top.
        const Line_Pattern& pattern = c == -1 ? pass.Style.Missing_Legend.Line : cd->Line;
        const int32_t k = Get_LayerObject_Lines(ad, pass.Map, lines, row, layer);
        for (int32_t j = 0; j < k; ++j) {
            const Line_Screen_Points p = Get_Line_Screen_Points(pass, lines[j].Line, 0);
            if (p.Count > 0) Draw_Pattern_Line(Ordered_Points(p, scratch), p.Count, pattern, pass.DC, 0);
        }
    }
}
