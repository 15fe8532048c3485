/*
 * Fits a whole map into a small picture and converts between map positions and picture pixels, so
 * that a box on the picture can stand for a map rectangle. Fit comes first, because the
 * conversions read the scale, offsets and extent held in view_. Map to picture goes through
 * Picture_X and Picture_Y and is then rounded; the way back divides by the same scale, unrounded.
 * The drag and arrow code works on pixel boxes alone and needs no view.
 */
#include "output/navigator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "draw/view_fit.h"
#include "draw/view_transform.h"

void Navigator_View::Fit(const Screen_View& map_view, int32_t picture_width, int32_t picture_height) {
    view_ = map_view;
    view_.View_Rect = map_view.Map_Extent;
    view_.Margin_Left = view_.Margin_Top = view_.Margin_Right = view_.Margin_Bottom = 5;
    width_ = picture_width;
    height_ = picture_height;
    Fit_Map_to_Screen(float(picture_width), float(picture_height), view_);
}

double Navigator_View::Picture_X(float x) const {
    return (double(x) - view_.Map_Extent.X1) * view_.View_Scale + view_.Offset_X;
}
double Navigator_View::Picture_Y(float y) const {
    return (double(y) - view_.Map_Extent.Y1) * view_.View_Scale + view_.Offset_Y;
}

int32_t Navigator_View::SphereX(float x) const { return Far_Device_Coordinate(Picture_X(x)); }
int32_t Navigator_View::SphereY(float y) const { return Far_Device_Coordinate(Picture_Y(y)); }
std::vector<Device_Point> Navigator_View::Picture_Points(const Point_Data* points, int32_t count) const {
    std::vector<Device_Point> out;
    // A negative count would turn into a huge size_t and make reserve throw; with 0 here and no
    // loop pass the result is simply empty.
    out.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) {
        Device_Point d;
        // Both coordinates must convert before the point is kept, so the result can be shorter
        // than count and its indexes need not match those of the input.
        if (Device_Coordinate(Picture_X(points[i].X), d.X) && Device_Coordinate(Picture_Y(points[i].Y), d.Y))
            out.push_back(d);
    }
    return out;
}

double Navigator_View::SphereRX(double px) const {
    return (px - view_.Offset_X) / view_.View_Scale + view_.Map_Extent.X1;
}
double Navigator_View::SphereRY(double py) const {
    return (py - view_.Offset_Y) / view_.View_Scale + view_.Map_Extent.Y1;
}

Navigator_Box Navigator_View::Box_of(const Rect_Data& r) const {
    Navigator_Box b;
    b.Left = SphereX(r.X1);
    b.Top = SphereY(r.Y1);
    // The width is the difference of two rounded edges, so the right edge falls on the pixel
    // SphereX gives for X2. Edges at 10.4 and 20.6 become 10 and 21, width 11, where rounding 10.2
    // would give 10. A very narrow rectangle can get width 0.
    b.Width = SphereX(r.X2) - b.Left;
    b.Height = SphereY(r.Y2) - b.Top;
    return b;
}

Rect_Data Navigator_View::Rect_of(const Navigator_Box& b) const {
    return {float(SphereRX(b.Left)), float(SphereRY(b.Top)), float(SphereRX(b.Left + b.Width)),
            float(SphereRY(b.Top + b.Height))};
}

void Navigator_Drag::Press(Navigator_Box& box, int32_t x, int32_t y) {
    Start_X = x;
    Start_Y = y;
    box = {x, y, 1, 1};
    Dragging = true;
}

void Navigator_Drag::Move(Navigator_Box& box, int32_t x, int32_t y, bool left_only) {
    if (!left_only || !Dragging) {
        Dragging = false;
        return;
    }
    // The size is the distance from the press and the corner the smaller coordinate, so dragging
    // works in every direction: a press at x 50 moved to 30 gives Left 30, Width 20.
    box.Width = std::max(1, std::abs(x - Start_X));
    box.Height = std::max(1, std::abs(y - Start_Y));
    box.Left = std::min(x, Start_X);
    box.Top = std::min(y, Start_Y);
}

void Navigator_Arrow(Navigator_Box& box, int index, int32_t picture_width, int32_t picture_height) {
    switch (index) {
    // lround takes halves away from zero: a side of 2 moves by 1 pixel, a side of 1 does not move.
    case 0: box.Top -= int32_t(std::lround(0.25 * box.Height)); break;
    case 1: box.Left -= int32_t(std::lround(0.25 * box.Width)); break;
    case 2: box.Left += int32_t(std::lround(0.25 * box.Width)); break;
    case 3: box.Top += int32_t(std::lround(0.25 * box.Height)); break;
    default: return;
    }
    if (box.Left < 0) box.Left = 0;
    if (box.Left + box.Width > picture_width) box.Left = picture_width - box.Width;
    if (box.Top < 0) box.Top = 0;
    if (box.Top + box.Height > picture_height) box.Top = picture_height - box.Height;
}
