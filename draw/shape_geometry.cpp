/*
 * Samples ellipses and sectors at a fixed angular step that shrinks as the radii grow, so that
 * chords stay short. The device versions limit how small the step can get, while the map version
 * limits how large. Ellipse points are computed around the origin, turned by Rotate_Point and then
 * moved to the centre.
 */
#include "draw/shape_geometry.h"

#include <algorithm>
#include <cmath>

#include "draw/draw_context.h"

namespace {

// Outlines of very large ellipses and sectors are sampled more coarsely so
// that a mark at extreme zoom cannot exhaust memory.
constexpr double kMaxOutlinePoints = 65536;

bool In_Device_Rect(const Rect_Long_Data& r, const Device_Point& p) {
    return p.X >= r.Left && p.X <= r.Right && p.Y >= r.Top && p.Y <= r.Bottom;
}

}  // namespace

bool Get_Ellipse_Points(const Draw_Context& c, double cx, double cy, double rx, double ry, double angle, bool flat,
                        int32_t& count, std::vector<Device_Point>& points, int size_mode) {
    count = 0;
    points.clear();
    // Written as negations so that NaN radii are refused too.
    if (!(rx > 0) || !(ry > 0)) return false;
    // Radii of 50 and 50 give a step of 0.05, about 126 points. The lower limit also keeps the
    // float sum t += b advancing.
    const float b = static_cast<float>(std::max(5.0 / (rx + ry), 6.28 / kMaxOutlinePoints));
    points.reserve(static_cast<size_t>(6.28 / b) + 5);
    const bool plane = c.View_3D.On != -1 || flat;
    bool visible = size_mode != 0;
    for (float t = 0; t < 6.28f; t += b) {
        double px = rx * std::cos(t), py = ry * std::sin(t);
        Rotate_Point(px, py, angle);
        Device_Point p;
        if (plane) {
            p = {Round_Long(cx + px), Round_Long(cy - py)};
        } else {
            // The 3-D turn works on map positions, so the device centre and offsets go back to map
            // units first: 20 pixels at scale 4 are 5 units.
            const float scale = c.Map_View.View_Scale;
            const float mx = ScrX_to_MapX(c, static_cast<float>(cx)) + static_cast<float>(px / scale);
            const float my = ScrY_to_MapY(c, static_cast<float>(cy)) - static_cast<float>(py / scale);
            MapXY_to_ScrXY(c, mx, my, p.X, p.Y);
        }
        if (!visible && In_Device_Rect(c.Map_View.Device_Rect, p)) visible = true;
        points.push_back(p);
    }
    // The loop runs at least once, at t = 0, so there is a first point to close on.
    points.push_back(points.front());
    count = static_cast<int32_t>(points.size());
    return visible;
}

std::vector<Device_Point> Get_Fan_Points(int32_t cx, int32_t cy, int32_t radius, double start, double end) {
    std::vector<Device_Point> pts;
    if (radius <= 0) return pts;
    const double r = radius;
    const float s = static_cast<float>(std::max(5.0 / (2 * r), 6.283184 / kMaxOutlinePoints));
    // An exact comparison: a full circle must be passed as 0 to 2 * 3.141592, or the centre joins
    // the outline.
    const bool full = start == 0 && end == 2 * 3.141592;
    if (!full) pts.push_back({cx, cy});
    auto at = [&](double t) {
        // Angle 0 points up and angles grow clockwise.
        return Device_Point{Round_Long(cx + r * std::sin(t)), Round_Long(cy - r * std::cos(t))};
    };
    if (end - start >= s) {
        // Stops one step early because the exact end is added below. A sector narrower than one
        // step gets just its two end points.
        const float last = static_cast<float>(end - s);
        for (float t = static_cast<float>(start); t <= last; t += s) pts.push_back(at(t));
    } else {
        pts.push_back(at(start));
    }
    pts.push_back(at(end));
    if (!full) pts.push_back({cx, cy});
    return pts;
}

bool Get_Ellipse_Map_Points(float cx, float cy, float rx, float ry, float angle, int32_t& count,
                            std::vector<Point_Data>& points) {
    // Radii summing to 2 give 0.05; sums under 0.5 reach the 0.2 limit.
    float b = 1.0f / ((rx + ry) * 10);
    if (!(b > 0) || b > 0.2f) b = 0.2f;  // zero or negative radii: the coarsest step
    points.clear();
    points.reserve(static_cast<size_t>(6.28 / b) + 5);
    for (float t = 0; t <= 6.28f; t += b) {
        double px = rx * std::cos(t), py = ry * std::sin(t);
        Rotate_Point(px, py, angle);
        points.push_back({static_cast<float>(cx + px), static_cast<float>(cy - py)});
    }
    points.push_back(points.front());
    count = static_cast<int32_t>(points.size());
    return true;
}
