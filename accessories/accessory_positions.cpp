/*
 * Converts accessory positions between fractions of the visible window and map coordinates: one
 * function reads a stored position as a map point, the other rewrites a whole style into
 * fractions.
 */
#include "accessories/accessory_positions.h"

#include <algorithm>

#include "common/numbers.h"
#include "draw/view_transform.h"

Point_Data Accessory_Map_Point(const Draw_Context& c, int16_t position_mode, const Point_Data& stored) {
    if (position_mode != -1) return stored;
    return {Ratio_to_MapX(c, stored.X), Ratio_to_MapY(c, stored.Y)};
}

void Accessory_Position_to_Ratio(Accessory_Setting& style, std::vector<Point_Data>& legend_positions,
                                 const Rect_Data& visible) {
    const float w = visible.X2 - visible.X1, h = visible.Y2 - visible.Y1;
    // Works in place: run twice, it would take fractions for map coordinates.
    auto convert = [&](float& x, float& y, float x_max, float y_max) {
        // With the window from 100 to 300, an x of 250 gives 0.75.
        const float rx = w != 0 ? (x - visible.X1) / w : 0;
        const float ry = h != 0 ? (y - visible.Y1) / h : 0;
        x = Limit_Value(rx, 0.1f, x_max);
        y = Limit_Value(ry, 0.1f, y_max);
    };
    convert(style.Title.X, style.Title.Y, 0.9f, 0.95f);
    convert(style.Scale_Bar.X, style.Scale_Bar.Y, 0.8f, 0.95f);
    convert(style.Compass.X, style.Compass.Y, 0.9f, 0.9f);
    // A negative count becomes 0 before the cast, which would otherwise make it huge.
    const size_t n =
        std::min(legend_positions.size(), static_cast<size_t>(std::max(style.Legend_Style.Position_Num, 0)));
    for (size_t i = 0; i < n; ++i) convert(legend_positions[i].X, legend_positions[i].Y, 0.8f, 0.8f);
}
