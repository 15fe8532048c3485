/*
 * Computes the numbers of a view and the layout of its windows. Fit_Map_to_Screen derives
 * View_Scale and the offsets from View_Rect, the window size and the margins. Scrolling, zooming
 * and centring change View_Rect alone, so the scale and offsets stay as they were until the fit
 * runs again. The layout functions return positions and touch no window themselves.
 */
#include "draw/view_fit.h"

#include "draw/view_transform.h"

#include <cmath>
#include <limits>
#include <stdexcept>

float Get_View_Size_Ratio(const Screen_View& view, float base_size, int16_t accessory_fixed_to_window) {
    // Only -1 turns the ratio on. The negated comparison also catches a base size that is not a
    // number.
    if (accessory_fixed_to_window != -1 || !(base_size > 0)) return 1;
    const Rect_Data& r = view.View_Rect;
    // The root of the area is the side of a square as large as the view: a view of 400 by 100 has
    // a side of 200, so a base size of 100 gives 2.
    return float(std::sqrt(double(r.X2 - r.X1) * double(r.Y2 - r.Y1)) / base_size);
}

bool Fit_Map_to_Screen(float width, float height, Screen_View& view) {
    const float c = (1 - (view.Margin_Left + view.Margin_Right) / 100) * width;
    const float d = (1 - (view.Margin_Top + view.Margin_Bottom) / 100) * height;
    // Margins that leave no room end here, before anything is written, so the view keeps its
    // previous scale and offsets.
    if (!(c > 0) || !(d > 0)) return false;
    float w = view.View_Rect.X2 - view.View_Rect.X1;
    float h = view.View_Rect.Y2 - view.View_Rect.Y1;
    if (!std::isfinite(w) || !std::isfinite(h)) return false;
    // A view of one point: a box of one map unit centred on it.
    float shift_x = 0, shift_y = 0;
    // Only a view without size in both directions is replaced. A flat or upright line keeps its
    // size, and the comparison below then divides by the side that is not zero.
    if (!(w > 0) && !(h > 0)) {
        w = h = 1;
        shift_x = shift_y = 0.5f;
    }
    // w / h >= c / d, without dividing by a zero height.
    if (double(w) * d >= double(h) * c)
        view.View_Scale = c / w;
    else
        view.View_Scale = d / h;
    // The room the scale leaves free is split evenly between the two sides. Without margins, a
    // view of 400 by 100 in a window of 200 by 100 gets scale 0.5; its height takes 50 pixels, so
    // Offset_Y is 25.
    view.Offset_X = (c - w * view.View_Scale) / 2 + width * view.Margin_Left / 100 + shift_x * view.View_Scale;
    view.Offset_Y = (d - h * view.View_Scale) / 2 + height * view.Margin_Top / 100 + shift_y * view.View_Scale;
    return true;
}

bool Scale_Size_to_Area(int32_t& w, int32_t& h, int32_t n) {
    // Multiplied in 64 bits so that the range can be checked: 50000 by 50000 is 2500000000, which
    // does not fit 32 bits and throws. The check precedes the one for sizes of zero or less, so
    // two large negative sizes throw as well.
    const int64_t area = int64_t{w} * int64_t{h};
    if (area > std::numeric_limits<int32_t>::max() || area < std::numeric_limits<int32_t>::min())
        throw std::overflow_error("オーバーフローしました。");
    if (w <= 0 || h <= 0) return false;
    const float f = float(n) / float(area);
    // One factor for both sides keeps the shape: 400 by 100 with n of 10000 gives f 0.25 and s
    // 0.5, so 200 by 50. Rounding to whole numbers can leave the area slightly off n.
    const double s = std::sqrt(double(f));
    w = int32_t(std::nearbyint(s * w));
    h = int32_t(std::nearbyint(s * h));
    return true;
}

namespace {

// Moves [lo, hi] by a part of the visible size, keeping its size.
void Scroll_Axis(float& lo, float& hi, float visible, int16_t index) {
    // Indexes 0 to 2 move back by a whole, a half and a quarter of the visible size, 3 to 5
    // forward by a quarter, a half and a whole: index 4 with 200 visible adds 100. The result is
    // not held within Map_Extent.
    static constexpr float factor[6] = {-1, -0.5f, -0.25f, 0.25f, 0.5f, 1};
    if (index < 0 || index > 5) return;
    // Taken before lo moves, because hi is rebuilt from it.
    const float size = hi - lo;
    lo += visible * factor[index];
    hi = lo + size;
}

}  // namespace

void Scroll_View_Vertical(Screen_View& view, int16_t index) {
    Scroll_Axis(view.View_Rect.Y1, view.View_Rect.Y2, view.Visible_Rect.Y2 - view.Visible_Rect.Y1, index);
}

void Scroll_View_Horizontal(Screen_View& view, int16_t index) {
    Scroll_Axis(view.View_Rect.X1, view.View_Rect.X2, view.Visible_Rect.X2 - view.Visible_Rect.X1, index);
}

void Zoom_View_at_Point(Screen_View& view, float x, float y, int16_t button) {
    const Rect_Data& r = view.View_Rect;
    float a, b;
    // a and b are half sizes. A quarter of the width makes the new view half as wide: 400 becomes
    // 200. The other branch makes it two and a half times as wide: 400 becomes 1000.
    if (button == 1) {
        a = (r.X2 - r.X1) / 4;
        b = (r.Y2 - r.Y1) / 4;
    } else {
        a = 1.25f * (r.X2 - r.X1);
        b = 1.25f * (r.Y2 - r.Y1);
        const Rect_Data& e = view.Map_Extent;
        // When either half size passes the full extent, both are set to the extent's whole size.
        // The view is then twice as large as the extent, and Set_View_Center cuts it to exactly
        // the extent, wherever the point lies.
        if (a > e.X2 - e.X1 || b > e.Y2 - e.Y1) {
            a = e.X2 - e.X1;
            b = e.Y2 - e.Y1;
        }
    }
    Set_View_Center(view, x, y, a, b);
}

// a and b are half the new width and height. A view that passes an edge is shifted back with its
// size kept: with an extent from 0 to 1000, x of 50 and a of 100, -50 to 150 becomes 0 to 200. It
// is cut only where it is larger than the extent.
void Set_View_Center(Screen_View& view, float x, float y, float a, float b) {
    const Rect_Data& e = view.Map_Extent;
    Rect_Data r{x - a, y - b, x + a, y + b};
    if (r.X1 < e.X1) {
        r.X1 = e.X1;
        r.X2 = r.X1 + 2 * a;
        if (r.X2 > e.X2) r.X2 = e.X2;
    }
    if (r.Y1 < e.Y1) {
        r.Y1 = e.Y1;
        r.Y2 = r.Y1 + 2 * b;
        if (r.Y2 > e.Y2) r.Y2 = e.Y2;
    }
    if (r.X2 > e.X2) {
        r.X2 = e.X2;
        r.X1 = r.X2 - 2 * a;
        if (r.X1 < e.X1) r.X1 = e.X1;
    }
    if (r.Y2 > e.Y2) {
        r.Y2 = e.Y2;
        r.Y1 = r.Y2 - 2 * b;
        if (r.Y1 < e.Y1) r.Y1 = e.Y1;
    }
    view.View_Rect = r;
}

MapView_Layout Arrange_MapView_Controls(double container_width, double container_height, double bottom_strip_height,
                                        double right_strip_width, double strip_border) {
    MapView_Layout l;
    l.Bottom_Strip = {0, container_height - bottom_strip_height, container_width - right_strip_width,
                      bottom_strip_height};
    l.Right_Strip = {container_width - right_strip_width, 0, right_strip_width, container_height - bottom_strip_height};
    // The two strips stop short of each other, and this button takes the corner they leave.
    l.Corner_Button = {l.Right_Strip.Left, l.Bottom_Strip.Top, right_strip_width, bottom_strip_height};
    // Six equal buttons share what the two borders leave: a strip 620 wide with borders of 10
    // gives 100 each. Their positions start at 0, so they count from within the strip and not from
    // the window.
    const double bw = (l.Bottom_Strip.Width - 2 * strip_border) / 6;
    const double rh = (l.Right_Strip.Height - 2 * strip_border) / 6;
    for (int i = 0; i < 6; ++i) {
        l.Bottom_Buttons[i].Left = i * bw;
        l.Bottom_Buttons[i].Width = bw;
        l.Right_Buttons[i].Top = i * rh;
        l.Right_Buttons[i].Height = rh;
    }
    l.Map_Picture = {0, 0, container_width - right_strip_width, container_height - bottom_strip_height};
    return l;
}

Print_Window_Layout Arrange_Print_Window(double inner_width, double inner_height, double status_height,
                                         double print_all_width, double print_all_height, double back_width,
                                         double series_width) {
    Print_Window_Layout l;
    l.Map_Picture = {0, 0, inner_width, inner_height - status_height};
    const double top = inner_height - print_all_height;
    // Leaves one button width free at the right: an inner width of 800 and a button of 100 put it
    // from 600 to 700. Back and Series are placed from its left edge, so it comes first.
    l.Print_All = {inner_width - 2 * print_all_width, top, print_all_width, print_all_height};
    l.Back = {l.Print_All.Left - back_width, top, back_width, 0};
    l.Series = {l.Print_All.Left - 1.5 * series_width, top, series_width, 0};
    l.Progress = {0, inner_height - status_height, 0, 0};
    return l;
}

Print_Window_Position Set_Print_Picture_Size(int32_t w, int32_t h, int32_t placement, float twips_per_pixel_x,
                                             float twips_per_pixel_y, double picture_extra_width,
                                             double picture_extra_height, double form_extra_width,
                                             double form_extra_height, double status_height, double screen_width,
                                             double screen_height, const Print_Window_Position& current) {
    Print_Window_Position p = current;
    // The picture's pixels become twips, then the extra sizes of picture and form are added, and
    // the status height too: 400 pixels at 15 twips are 6000 before the extras.
    p.Height = float(h * double(twips_per_pixel_y) + picture_extra_height + form_extra_height + status_height);
    p.Width = float(w * double(twips_per_pixel_x) + picture_extra_width + form_extra_width);
    // Centring uses the size just computed, so it must follow it. Placements other than 1 and 2
    // keep the current Left and Top.
    if (placement == 1) {
        p.Left = float(screen_width / 2 - p.Width / 2.0);
        p.Top = float(screen_height / 2 - p.Height / 2.0);
    } else if (placement == 2) {
        p.Left = 0;
        p.Top = 0;
    }
    return p;
}
