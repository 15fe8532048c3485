/*
 * Works out new visible map rectangles for zooming, dragging and range selection, the offset of a
 * dragged accessory, and lengths, areas and point-to-object distances with their display texts.
 * Zooming and dragging change the caller's Screen_View in place, while Range_View leaves the view
 * alone and hands back a result to apply. The measuring text functions call their numeric partners
 * and narrow the value to float before formatting. The map's coordinate system decides how a
 * length is computed and which unit it carries. Nothing is kept between calls.
 */
#include "output/view_tools.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "attrdata/layer_rows.h"
#include "common/numbers.h"
#include "draw/view_fit.h"
#include "mapdata/angle_text.h"
#include "mapdata/area.h"
#include "mapdata/distance.h"
#include "mapdata/projection.h"

void Zoom_View_in_Tool(Screen_View& view, bool zoom_in) {
    const Rect_Data& r = view.View_Rect;
    const float f = zoom_in ? 0.5f : 2.0f;
    const float w = (r.X2 - r.X1) * f, h = (r.Y2 - r.Y1) * f;
    // The centre stays put; half the new width and height are passed, so a width of 100 gives 25
    // on zooming in and 100 on zooming out.
    Set_View_Center(view, (r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2, w / 2, h / 2);
}

void Click_Zoom_View(Screen_View& view, float X, float Y, bool zoom_in) {
    const Rect_Data& r = view.View_Rect;
    // The factor is applied to the full width with no later halving, so 0.25 on a width of 100
    // passes the same 25 as Zoom_View_in_Tool.
    const float f = zoom_in ? 0.25f : 2.0f;
    Set_View_Center(view, X, Y, (r.X2 - r.X1) * f, (r.Y2 - r.Y1) * f);
}

bool Drag_View(Screen_View& view, float dX, float dY) {
    if (dX == 0 && dY == 0) return false;
    Rect_Data& r = view.View_Rect;
    // The rectangle moves against the drag, so the map appears to follow the pointer; its size is
    // unchanged.
    r.X1 -= dX;
    r.X2 -= dX;
    r.Y1 -= dY;
    r.Y2 -= dY;
    return true;
}

Range_Result Range_View(const Screen_View& view, Point_Data a, Point_Data b, int32_t canvas_width,
                        int32_t canvas_height) {
    Range_Result r;
    r.Width = Round_to_Long(std::fabs(double(b.X) - a.X) * view.View_Scale);
    r.Height = Round_to_Long(std::fabs(double(b.Y) - a.Y) * view.View_Scale);
    // A click or a perfectly thin drag rounds to zero pixels on one side and returns with Changed
    // still false.
    if (r.Width == 0 || r.Height == 0) return r;
    r.Changed = true;
    // The corners may come from a drag in any direction, so they are put in order here.
    r.View_Rect = {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
    try {
        Scale_Size_to_Area(r.Width, r.Height, canvas_width * canvas_height);
    } catch (const std::overflow_error&) {
        // a rectangle of billions of pixels keeps its own size
    }
    return r;
}

Point_Data Accessory_Drag_Offset(int16_t acc_base, float px, float py, float x, float y, Point_Data P, Point_Data Q,
                                 float area_width, float area_height) {
    // Base -1 gives the offset as a fraction of the area: 50 across a width of 200 is 0.25, and an
    // empty area gives 0 instead of dividing by zero. Other bases use the difference of the map
    // points P and Q.
    if (acc_base == -1)
        return {area_width > 0 ? (x - px) / area_width : 0, area_height > 0 ? (y - py) / area_height : 0};
    return {Q.X - P.X, Q.Y - P.Y};
}

// ---- measuring -------------------------------------------------------------------

double Measure_Length(const Map_Info& map, const std::vector<Point_Data>& points) {
    double sum = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        const Point_Data &p = points[i - 1], &q = points[i];
        if (map.Coordinate.System == System_LatLong)
            sum += Get_Distance_IdoKedo(p.X, p.Y, q.X, q.Y, map);
        else
            sum += Get_Distance(p.X, p.Y, q.X, q.Y);
    }
    // Latitude/longitude sums are already in km and skip the scale. Otherwise a sum of 500 with
    // Scale_Value 100 becomes 5, and a zero scale leaves map units.
    if (map.Coordinate.System != System_LatLong && map.Scale_Value != 0) sum /= map.Scale_Value;
    return sum;
}

std::string Measure_Length_Text(const Map_Info& map, const std::vector<Point_Data>& points) {
    return "距離測定：" + General_Number_Text(float(Measure_Length(map, points))) +
           (map.Coordinate.System == System_LatLong ? std::string("km") : map.Scale_Unit);
}

double Measure_Area(const Map_Data& map, const std::vector<Point_Data>& points) {
    const size_t n = points.size();
    if (n < 3) return 0;
    std::vector<Point_Data> ring = points;
    // The ring is closed with the first point and followed by the second, but the count passed
    // leaves that last one out: a triangle stores five points and passes 4.
    ring.push_back(points[0]);
    ring.push_back(points[1]);
    return Get_Polygon_Menseki(map, int32_t(n + 1), ring);
}

std::string Measure_Area_Text(const Map_Data& map, const std::vector<Point_Data>& points) {
    // Seven significant digits, written out with "," grouping: a large area
    // reads "10,559,810km^2", not in E notation.
    const double area = std::strtod(General_Number_Text(float(Measure_Area(map, points))).c_str(), nullptr);
    return "面積測定：" + Format_Number_Auto(area, -1) + map.Current_Map_Info.Scale_Unit + "^2";
}

// Values[i] belongs to object i of the layer, so every object adds exactly one entry. The layer
// index is not checked here and must be valid.
Point_Distance_Item Point_Object_Distances(const Attribute_Data& ad, const Map_Data& map, int32_t layer, float X,
                                           float Y, bool decimal_degrees) {
    Point_Distance_Item item;
    const Map_Info& info = map.Current_Map_Info;
    float lon = 0, lat = 0;
    // Without a coordinate system lon and lat stay 0, and neither the distances nor the title
    // below use them.
    if (info.Coordinate.System != System_None) Zahyo_to_IdoKedo(lon, lat, X, Y, info);
    const int32_t n = ad.Layers[size_t(layer)].Object_Num;
    item.Values.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        double d = 0;
        if (Get_LayerObject_Shape(ad, map, i, layer) == Shape_Line) {
            d = Get_Point_Line_Distance(ad, map, i, layer, X, Y);
        } else {
            float x = 0, y = 0;
            Get_LayerObject_Point(ad, map, x, y, i, layer);
            if (info.Coordinate.System == System_LatLong) {
                float lon2 = 0, lat2 = 0;
                Zahyo_to_IdoKedo(lon2, lat2, x, y, info);
                // Latitude comes first here, whereas Zahyo_to_IdoKedo fills longitude first; all
                // four are floats, so a swap would compile unnoticed.
                d = Get_Sphere_Distance(lat, lon, lat2, lon2);
            } else {
                d = Get_Distance(X, Y, x, y);
                if (info.Scale_Value != 0) d /= info.Scale_Value;
            }
        }
        item.Values.push_back(General_Number_Text(float(d)));
    }
    switch (info.Coordinate.System) {
    case System_LatLong:
        item.Title = Get_IdoKedo_String(lat, true, decimal_degrees, true) +
                     Get_IdoKedo_String(lon, false, decimal_degrees, true) + "との距離";
        break;
    case System_Plane:  // as the status bar: Y the east-west, X the north-south coordinate
        item.Title = "Y" + General_Number_Text(lon) + "X" + General_Number_Text(lat) + "との距離";
        break;
    default: item.Title = "指定地点との距離";
    }
    return item;
}
