// The arithmetic of the output size dialog: reading a size box, keeping
// the aspect ratio while a size is typed, the A4 proportions that keep the
// picture's pixel area, and the largest picture the window accepts.
#pragma once

#include <cstdint>
#include <string>

// A size box's value: its leading number rounded to whole pixels, 0 when
// there is none.
int32_t Size_Box_Value(const std::string& text);

// Leaving a size box: a value below 1 gives back the value it had when it
// got the focus; with the ratio kept, a changed value scales the other box.
struct Size_Leave_Result {
    int32_t Value = 0;
    int32_t Other = 0;
};
Size_Leave_Result Leave_Size_Box(int32_t value, int32_t before_edit, int32_t other, bool keep_ratio);

// index 0 landscape A4 (w = h x 1.41), 1 portrait (h = w x 1.41), then both
// scaled back to the pixel area.  False, nothing changed, when a size is
// not positive.
bool A4_Picture_Size(int index, int32_t& w, int32_t& h, int32_t picture_area);

// The largest canvas the window takes: each side and the area.
constexpr int32_t Max_Picture_Side = 16384;
constexpr int64_t Max_Picture_Area = 64LL * 1024 * 1024;
// The refusal of a size beyond them (empty when the size is accepted).
std::string Check_Picture_Size(int32_t w, int32_t h);
