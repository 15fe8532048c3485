/*
 * Makes typed text and data items into view settings, box contents and object positions. Both text
 * checks read numbers through To_Hankaku_Number and Lenient_Number_Value and fall back on the
 * caller's previous text. The functions do not call one another and keep no state between calls.
 * Results come back by value or through reference arguments, and only Set_Positions_From_Items
 * changes the attribute data.
 */
#include "output/view_values.h"

#include <cmath>

#include "attrdata/accessors.h"
#include "common/numbers.h"
#include "mapdata/projection.h"

int16_t View3D_Text_Value(int index, const std::string& text, const std::string& previous_text) {
    std::string t = To_Hankaku_Number(text);
    if (t.empty()) t = previous_text;
    double v = Lenient_Number_Value(t);
    if (index < 3) {
        if (std::fabs(v) > 360) v = std::copysign(360.0, v);
    } else if (v < 0 || v > 300) {
        // The previous text is not range-checked a second time, so the caller must hand in one
        // that is already within 0..300.
        v = Lenient_Number_Value(To_Hankaku_Number(previous_text));
    }
    // Rounding the magnitude and restoring the sign goes towards 0 on both sides: -47 holds 9
    // whole steps and gives -45, where floor on the signed value would give -50.
    v = std::copysign(5 * std::floor(std::fabs(v) / 5), v);
    return int16_t(v);
}

void View3D_Sample_Size(int32_t& w, int32_t& h, int32_t frame_width, int32_t frame_height) {
    if (w > frame_width && w > 0) {
        // h is worked out before w is overwritten, because it divides by the old width; the
        // product is taken in 64 bits so that it cannot overflow.
        h = int32_t(int64_t(h) * frame_width / w);
        w = frame_width;
    }
    // Tests the height already reduced above, so the proportions hold through both steps: 800 x
    // 600 in a 200 x 100 frame becomes 200 x 150, then 133 x 100. A canvas smaller than the frame
    // is not enlarged.
    if (h > frame_height && h > 0) {
        w = int32_t(int64_t(w) * frame_height / h);
        h = frame_height;
    }
}

std::array<Device_Point, 5> View3D_Sample_Points(const Draw_Context& ctx) {
    const Screen_View& v = ctx.Map_View;
    const Rect_Data& e = v.Map_Extent;
    const Rect_Data& r = v.View_Rect;
    const double xs[5] = {(e.X1 + e.X2) / 2.0, r.X1, r.X2, r.X2, r.X1};
    const double ys[5] = {(e.Y1 + e.Y2) / 2.0, r.Y1, r.Y1, r.Y2, r.Y2};
    std::array<Device_Point, 5> out{};
    for (int i = 0; i < 5; ++i) {
        double x = xs[i], y = ys[i];
        // Overwrites x and y with the screen position, which is why the loop works on copies.
        Map3D_to_ScrXY(ctx, x, y, 0);
        out[size_t(i)] = {Far_Device_Coordinate(x), Far_Device_Coordinate(y)};
    }
    return out;
}

Value_Check Check_Value_Edit(const std::string& text, const std::string& previous_text, std::optional<double> maximum,
                             const std::string& maximum_message, std::optional<double> minimum,
                             const std::string& minimum_message) {
    Value_Check c;
    std::string t = To_Hankaku_Number(text);
    const double v = Lenient_Number_Value(t);
    if (maximum && v > *maximum) {
        c.Refused = true;
        // A bound without a message still refuses the text, only silently.
        if (!maximum_message.empty()) c.Messages.push_back(maximum_message);
    }
    if (minimum && v < *minimum) {
        c.Refused = true;
        if (!minimum_message.empty()) c.Messages.push_back(minimum_message);
    }
    if (c.Refused) {
        c.Text = previous_text;
        return c;
    }
    c.Text = t.empty() ? previous_text : General_Number_Text(v);
    return c;
}

bool Set_Positions_From_Items(Attribute_Data& ad, const Map_Data& map, int32_t layer, int kind, int32_t x_item,
                              int32_t y_item) {
    if (x_item < 0 && y_item < 0) return false;
    const Map_Info& info = map.Current_Map_Info;
    const Layer_Data& ly = ad.Layers[size_t(layer)];
    for (int32_t i = 0; i < ly.Object_Num; ++i) {
        Layer_Object& o = ad.Layer_Objects[size_t(ly.First_Object + i)];
        Point_Data& p = kind == 1 ? o.Label_Point : o.Symbol_Point;
        // A missing value (a row without a point when the items were got
        // from positions) leaves the row where it is, not at 0.
        if ((x_item >= 0 && Check_Missing_Value(ad, x_item, i, layer)) ||
            (y_item >= 0 && Check_Missing_Value(ad, y_item, i, layer)))
            continue;
        float a = 0, b = 0, X = 0, Y = 0;
        if (x_item >= 0 && y_item >= 0) {
            IdoKedo_to_Zahyo(X, Y, float(Get_Data_Value(ad, x_item, i, layer)),
                             float(Get_Data_Value(ad, y_item, i, layer)), info);
            p = {X, Y};
        } else if (x_item >= 0) {
            // The present point supplies the latitude that the conversion needs beside the new
            // longitude. Only X is written back, so Y picks up no rounding from the trip there and
            // back.
            Zahyo_to_IdoKedo(a, b, p.X, p.Y, info);
            IdoKedo_to_Zahyo(X, Y, float(Get_Data_Value(ad, x_item, i, layer)), b, info);
            p.X = X;
        } else {
            Zahyo_to_IdoKedo(a, b, p.X, p.Y, info);
            IdoKedo_to_Zahyo(X, Y, a, float(Get_Data_Value(ad, y_item, i, layer)), info);
            p.Y = Y;
        }
    }
    return true;
}
