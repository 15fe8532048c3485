/*
 * Turns typed picture sizes into pixel counts, adjusts them to a ratio and checks them against the
 * largest canvas. Reading never fails outright: unusable text gives 0, which Leave_Size_Box then
 * replaces with the value from before the edit.
 */
#include "output/picture_size.h"

#include <cmath>
#include <stdexcept>

#include "common/numbers.h"
#include "draw/view_fit.h"

int32_t Size_Box_Value(const std::string& text) {
    const double v = Lenient_Number_Value(To_Hankaku_Number(text));
    // The limit lies below the int32_t maximum of 2147483647, so the rounding below cannot
    // overflow.
    if (!std::isfinite(v) || std::abs(v) > 2.0e9) return 0;
    return Round_to_Long(v);
}

Size_Leave_Result Leave_Size_Box(int32_t value, int32_t before_edit, int32_t other, bool keep_ratio) {
    Size_Leave_Result r{value, other};
    if (value < 1) r.Value = before_edit;
    // A refused value is back at before_edit and scales nothing, and the last test prevents a
    // division by zero. Changing 800 to 400 takes an other side of 600 to 300.
    if (keep_ratio && r.Value != before_edit && before_edit > 0)
        r.Other = Round_to_Long(double(r.Value) * other / before_edit);
    return r;
}

bool A4_Picture_Size(int index, int32_t& w, int32_t& h, int32_t picture_area) {
    if (w <= 0 || h <= 0) return false;
    // Works on copies, so w and h are untouched when the scaling fails or overflows.
    int32_t nw = w, nh = h;
    if (index == 0)
        nw = Round_to_Long(nh * 1.41);
    else
        nh = Round_to_Long(nw * 1.41);
    try {
        if (!Scale_Size_to_Area(nw, nh, picture_area)) return false;
    } catch (const std::overflow_error&) {
        return false;
    }
    w = nw;
    h = nh;
    return true;
}

std::string Check_Picture_Size(int32_t w, int32_t h) {
    // The area is a limit of its own: 16384 x 4096 is exactly 64 x 1024 x 1024 and passes, while
    // 16384 x 16384 is refused.
    if (w > Max_Picture_Side || h > Max_Picture_Side || int64_t(w) * h > Max_Picture_Area)
        return "地図画面が大きすぎます。" + std::to_string(Max_Picture_Side) + "ピクセル以下で、面積が" +
               std::to_string(Max_Picture_Area / 1024 / 1024) + "メガピクセル以下になるように指定してください。";
    return {};
}
