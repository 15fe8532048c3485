/*
 * Keeps one view record and uses it to turn map coordinates into picture pixels and back. Start
 * puts the view on the extent, then Fit derives the scale and offset that the four mapping
 * functions read. Whole resets View_Rect alone, so Fit has to follow before the scale matches
 * again.
 */
#include "elevation/maps/index_view.h"

#include <cmath>

#include "draw/view_fit.h"

void Index_Map_View::Start(const Rect_Data& extent, float margin) {
    View.Map_Extent = extent;
    View.View_Rect = extent;
    View.Margin_Left = View.Margin_Top = View.Margin_Right = View.Margin_Bottom = margin;
    Mouse_Mode = Index_Mode_Pick;
}

bool Index_Map_View::Fit(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return false;
    Width = width;
    Height = height;
    if (!Fit_Map_to_Screen(float(width), float(height), View)) return false;
    // Has to come after the fit, since MapRX and MapRY divide by the scale it has just set.
    View.Visible_Rect = Rect_Data{MapRX(0), MapRY(0), MapRX(width), MapRY(height)};
    return true;
}

int32_t Index_Map_View::MapX(float x) const {
    // Rounds once, after double arithmetic; in the default rounding mode 2.5 gives 2 and 3.5 gives
    // 4.
    return int32_t(std::nearbyint((double(x) - View.View_Rect.X1) * View.View_Scale + View.Offset_X));
}
int32_t Index_Map_View::MapY(float y) const {
    return int32_t(std::nearbyint((double(y) - View.View_Rect.Y1) * View.View_Scale + View.Offset_Y));
}
float Index_Map_View::MapRX(int32_t px) const {
    return float((double(px) - View.Offset_X) / View.View_Scale + View.View_Rect.X1);
}
float Index_Map_View::MapRY(int32_t py) const {
    return float((double(py) - View.Offset_Y) / View.View_Scale + View.View_Rect.Y1);
}

void Index_Map_View::Zoom_At(float x, float y) {
    Zoom_View_at_Point(View, x, y, Mouse_Mode == Index_Mode_Zoom_In ? 1 : 2);
}

void Index_Map_View::Scroll(bool horizontal, int16_t index) {
    if (horizontal)
        Scroll_View_Horizontal(View, index);
    else
        Scroll_View_Vertical(View, index);
}

void Index_Map_View::Whole() { View.View_Rect = View.Map_Extent; }
