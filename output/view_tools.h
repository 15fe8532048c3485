// The arithmetic of the output window's mouse tools and view commands:
// zooming by click and inside a running tool, dragging the map, the range
// rectangle, accessory drags, and the measuring of lengths, areas and the
// distances from one point to every object of a layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "common/geometry.h"
#include "mapdata/map_data.h"
#include "viewrecords/screen_view.h"

// ---- the view ------------------------------------------------------------------

// The zoom commands while a measuring or placing tool runs: the requested
// rectangle halved (or doubled) about its own centre, then shifted back
// inside the map extent, keeping its size where it fits.
void Zoom_View_in_Tool(Screen_View& view, bool zoom_in);
// A zoom click at (X, Y): the view's width and height halved (zoom in) or
// made four times as large, centred on the click, inside the extent.
void Click_Zoom_View(Screen_View& view, float X, float Y, bool zoom_in);
// A map drag by (dX, dY) map units moves the requested rectangle by
// (-dX, -dY); false (nothing moved) when both are 0.
bool Drag_View(Screen_View& view, float dX, float dY);

// The range rectangle spanned by two map points at the view's scale.
struct Range_Result {
    bool Changed = false;  // false: no width or no height, the view stays
    Rect_Data View_Rect;   // the new requested rectangle
    int32_t Width = 0;     // canvas pixels for it, scaled to the canvas area
    int32_t Height = 0;
};
Range_Result Range_View(const Screen_View& view, Point_Data a, Point_Data b, int32_t canvas_width,
                        int32_t canvas_height);

// The offset of an accessory dragged from (px, py) to (x, y) canvas pixels,
// or from map point P to map point Q: window fractions of the drawing area
// when the accessories are fixed on the window (acc_base -1), else map units.
Point_Data Accessory_Drag_Offset(int16_t acc_base, float px, float py, float x, float y, Point_Data P, Point_Data Q,
                                 float area_width, float area_height);

// ---- measuring -------------------------------------------------------------------

// The length of the polyline: plane distances divided by the scale value
// with the scale unit, or great-circle kilometres on latitude/longitude
// maps; "距離測定：" + number + unit.
double Measure_Length(const Map_Info& map, const std::vector<Point_Data>& points);
std::string Measure_Length_Text(const Map_Info& map, const std::vector<Point_Data>& points);
// The area of the ring through the points (closed by the tool), in the
// square of the scale unit (km² on latitude/longitude maps, measured in
// an equal-area projection); 0 for fewer than three points.
double Measure_Area(const Map_Data& map, const std::vector<Point_Data>& points);
std::string Measure_Area_Text(const Map_Data& map, const std::vector<Point_Data>& points);

// The distance from (X, Y) to every row of the layer as value texts (lines
// of line objects, else the representative point), and the new item's title.
struct Point_Distance_Item {
    std::string Title;
    std::vector<std::string> Values;
};
Point_Distance_Item Point_Object_Distances(const Attribute_Data& ad, const Map_Data& map, int32_t layer, float X,
                                           float Y, bool decimal_degrees);
