// Fitting a view into a drawing area: the scale and offsets that show the
// view's requested rectangle in the area within its margins, and the size
// factor that keeps symbols their size on the canvas while zooming.
// No Qt.
#pragma once

#include <cstdint>

#include "viewrecords/screen_view.h"

// Sets View_Scale, Offset_X and Offset_Y so that View_Rect fits the area of
// width x height device units less the margins (percent), centred along the
// side with room to spare; ties go to the width.  False, and the view left
// as it was, when the area or the rectangle has no width or no height (or
// the margins leave no room): there is no scale that shows it.
bool Fit_Map_to_Screen(float width, float height, Screen_View& view);

// 1 unless the accessories are fixed to the window (flag -1); then the
// square root of View_Rect's area divided by the base size.
float Get_View_Size_Ratio(const Screen_View& view, float base_size, int16_t accessory_fixed_to_window);
