// The arithmetic of the display-range navigator: its own view of the whole
// map (5 % margins) fitted into its picture, conversions between map and
// picture coordinates, the box dragged, nudged or reset over the picture,
// and the requested rectangle the box stands for.  Picture Y and map Y grow
// in the same direction.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/view_transform.h"
#include "viewrecords/screen_view.h"

struct Navigator_Box {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 1;
    int32_t Height = 1;
    bool operator==(const Navigator_Box&) const = default;
};

class Navigator_View {
public:
    // SetSphereScreenWindow: a copy of the view with the whole extent
    // requested, 5 % margins, fitted to the picture's inner size.
    void Fit(const Screen_View& map_view, int32_t picture_width, int32_t picture_height);
    const Screen_View& View() const { return view_; }
    int32_t Picture_Width() const { return width_; }
    int32_t Picture_Height() const { return height_; }

    // Nearest pixel, halves to even; a position that cannot be represented
    // (a damaged coordinate) lies far off the picture.
    int32_t SphereX(float x) const;
    int32_t SphereY(float y) const;
    // The picture points of a map line; a vertex whose picture position
    // cannot be represented is left out.
    std::vector<Device_Point> Picture_Points(const Point_Data* points, int32_t count) const;
    double SphereRX(double px) const;
    double SphereRY(double py) const;

    // The box over a map rectangle (the requested one, or the extent for 全面表示).
    Navigator_Box Box_of(const Rect_Data& r) const;
    // OK: the requested rectangle the box stands for.
    Rect_Data Rect_of(const Navigator_Box& box) const;

private:
    double Picture_X(float x) const;  // unrounded
    double Picture_Y(float y) const;
    Screen_View view_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

// A box drag over the picture: a press makes a 1 x 1 box at the point; a
// move with exactly the left button held spans the box from the press (at
// least 1 x 1); any other move ends the drag and leaves the box.
struct Navigator_Drag {
    bool Dragging = false;
    int32_t Start_X = 0;
    int32_t Start_Y = 0;
    void Press(Navigator_Box& box, int32_t x, int32_t y);
    void Move(Navigator_Box& box, int32_t x, int32_t y, bool left_only);
    void Release() { Dragging = false; }
};

// The arrow buttons (0 up, 1 left, 2 right, 3 down): a quarter of the box's
// own size, then kept inside the picture, left and top edges last.
void Navigator_Arrow(Navigator_Box& box, int index, int32_t picture_width, int32_t picture_height);
