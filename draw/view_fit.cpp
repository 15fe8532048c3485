#include "draw/view_fit.h"

#include <cmath>

bool Fit_Map_to_Screen(float width, float height, Screen_View& view) {
    const float c = (1 - (view.Margin_Left + view.Margin_Right) / 100) * width;
    const float d = (1 - (view.Margin_Top + view.Margin_Bottom) / 100) * height;
    const float w = view.View_Rect.X2 - view.View_Rect.X1;
    const float h = view.View_Rect.Y2 - view.View_Rect.Y1;
    // NaN fails every comparison and is refused with the empty sizes.
    if (!(c > 0 && d > 0 && w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h)) return false;
    const float scale = w / h >= c / d ? c / w : d / h;
    view.View_Scale = scale;
    view.Offset_X = (c - w * scale) / 2 + width * view.Margin_Left / 100;
    view.Offset_Y = (d - h * scale) / 2 + height * view.Margin_Top / 100;
    return true;
}

float Get_View_Size_Ratio(const Screen_View& view, float base_size, int16_t accessory_fixed_to_window) {
    if (accessory_fixed_to_window != -1 || base_size == 0) return 1;
    const Rect_Data& r = view.View_Rect;
    return std::sqrt((r.X2 - r.X1) * (r.Y2 - r.Y1)) / base_size;
}
