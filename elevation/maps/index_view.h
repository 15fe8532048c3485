// The map view of the small index windows (the grid-square index map and
// the world range window): the view record, the map-to-picture transform,
// the mouse mode, zooming about a point, scrolling and the whole view.
// No widgets: the windows hand in the picture's size and the points.
#pragma once

#include <cstdint>

#include "viewrecords/screen_view.h"

enum Index_Mouse_Mode : int32_t { Index_Mode_Pick = 0, Index_Mode_Zoom_In = 3, Index_Mode_Zoom_Out = 4 };

struct Index_Map_View {
    Screen_View View;
    int32_t Mouse_Mode = Index_Mode_Pick;
    int32_t Width = 0;  // the picture's inner size in pixels
    int32_t Height = 0;

    // Starts on the extent with the same margin (percent) on all sides.
    void Start(const Rect_Data& extent, float margin);
    // Fits View_Rect into the picture and sets the visible rectangle from
    // the picture's corners.  False when the picture has no area.
    bool Fit(int32_t width, int32_t height);

    // Picture pixels of a map point (rounded, halves to even) and back.
    int32_t MapX(float x) const;
    int32_t MapY(float y) const;
    float MapRX(int32_t px) const;
    float MapRY(int32_t py) const;

    // A click in a zoom mode about the map point: halves the view (zoom in)
    // or makes it 2.5 times as large, at most the extent (zoom out).
    void Zoom_At(float x, float y);
    // Scroll buttons 0 .. 5 of the bottom (horizontal) or right strip.
    void Scroll(bool horizontal, int16_t index);
    // The whole extent.
    void Whole();
};
