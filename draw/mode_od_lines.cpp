// Origin-destination lines.
#include <cmath>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "attrdata/search_condition.h"
#include "draw/arrow_geometry.h"
#include "draw/arrow_head.h"
#include "draw/line_pattern.h"
#include "draw/mode_frame.h"
#include "draw/od_lines.h"
#include "draw/spline.h"
#include "mapdata/time_query.h"

// Draws lines from one origin to the points of a layer's classed rows, straight or bent, with an
// optional arrow head at the row's end. Draw_OD_Line_Mode asks Get_OD_Origin once and stops when
// there is no origin. A row whose index from Search_OD_Line lies inside Curve_Stack is bent:
// Get_OD_Curve_Points makes control points from the stored bend and Spline_Points turns them into
// a curve. Curve points start at the target, so index 0 is the end that carries the head.
std::array<Point_Data, 5> Get_OD_Curve_Points(float bx, float by, float ox, float oy, float tx, float ty) {
    float fx = 0, fy = 0;
    const double D = Get_Point_Segment_Distance(bx, by, ox, oy, tx, ty, fx, fy);
    // Pythagoras: the squared distance from the bend to an end less D squared leaves the squared
    // length along the line. The smaller of the two sets the reach of the control points; fabs
    // keeps rounding from handing sqrt a negative number.
    const float a = static_cast<float>(std::fabs((ox - bx) * (ox - bx) + (oy - by) * (oy - by) - D * D));
    const float b = static_cast<float>(std::fabs((tx - bx) * (tx - bx) + (ty - by) * (ty - by) - D * D));
    const float m = b < a ? b : a;
    Point_Data p1, p2;
    if (oy == ty) {
        const float s = static_cast<float>(0.75 * std::sqrt(m));
        p1 = {bx - s, by};
        p2 = {bx + s, by};
    } else if (ox == tx) {
        const float s = static_cast<float>(0.75 * std::sqrt(m));
        p1 = {bx, by - s};
        p2 = {bx, by + s};
    } else {
        const double k = (static_cast<double>(ty) - oy) / (static_cast<double>(tx) - ox);
        // A step of 0.75 times the root of m along the slope, split into x and y. For origin
        // (0,0), target (8,6) and bend (1,7), D is 5, m is 25 and k is 0.75, so u is 3 and w 2.25.
        double u = 0.75 * std::sqrt(m / (k * k + 1));
        // The sign puts p1 on the target's side: in that example u becomes -3, giving p1 (4, 9.25)
        // and p2 (-2, 4.75).
        if (ox < tx) u = -u;
        const double w = u * k;
        p1 = {static_cast<float>(bx - u), static_cast<float>(by - w)};
        p2 = {static_cast<float>(bx + u), static_cast<float>(by + w)};
    }
    return {Point_Data{tx, ty}, p1, p2, Point_Data{ox, oy}, Point_Data{0, 0}};
}

// Origin_Object counts through the layer's objects first and then through its dummy objects: with
// 40 objects, 42 means dummy 2. False means that the origin has no point, and x and y are then not
// to be used.
bool Get_OD_Origin(const Attribute_Data& ad, const Map_Data& map, int32_t item, int32_t layer, float& x, float& y) {
    const LineShape_Setting& s = Get_Item_Ref(ad, item, layer).Settings.Line_Settings;
    if (!Valid_Layer(ad, s.Origin_Layer) || s.Origin_Object < 0) return false;
    const Layer_Data& ol = ad.Layers[static_cast<size_t>(s.Origin_Layer)];
    if (s.Origin_Object < ol.Object_Num) return Get_LayerObject_Point(ad, map, x, y, s.Origin_Object, s.Origin_Layer);
    const int32_t d = s.Origin_Object - ol.Object_Num;
    if (d >= ol.Dummy_Num || static_cast<size_t>(d) >= ol.Dummy_Objects.size()) return false;
    const int32_t o = ol.Dummy_Objects[static_cast<size_t>(d)].Object_Number;
    // A dummy names a map object directly, so its number is checked against the map and not
    // against the layer.
    if (o < 0 || o >= map.Current_Map_Info.Object_Num) return false;
    return Get_CenterPoint_at_Time(map, o, ol.Date, x, y);
}

void Draw_OD_Line_Mode(Map_Draw_Pass& pass, int32_t item, int32_t layer) {
    const Attribute_Data& ad = pass.Attr;
    const Draw_Context& c = pass.Ctx;
    const LineShape_Setting& set = Get_Item_Ref(ad, item, layer).Settings.Line_Settings;
    const Arrow_Info& arrow = set.Arrow;
    Mode_Frame frame(pass, layer);
    const std::vector<int32_t> order = Prepare_Draw_Order(pass, layer, item);
    float ox = 0, oy = 0;
    if (!Get_OD_Origin(ad, pass.Map, item, layer, ox, oy)) return;
    const Device_Point o = MapPoint_to_ScrPoint(c, ox, oy);
    const int32_t n = ad.Layers[layer].Object_Num;
    Progress_Scope progress(pass, n);
    const std::vector<int32_t> cls = Get_Drawn_Classes(pass, item, layer);
    // Only this kind of head makes the line stop at the head's base; with the others it runs on to
    // the target.
    const bool filled_head = arrow.End_On && arrow.Arrow_Type == 1;
    for (int32_t i = 0; i < n; ++i) {
        progress.Set(i);
        const int32_t row = order[static_cast<size_t>(i)];
        const Class_Data* cd = Get_Class(pass, item, layer, cls[static_cast<size_t>(row)]);
        // Missing values are never drawn in this mode.
        if (!cd || (layer == set.Origin_Layer && row == set.Origin_Object) || !Check_Object_Condition(ad, row, layer))
            continue;
        Set_Object_Drawn(pass, row, layer);
        float tx = 0, ty = 0;
        if (!Get_LayerObject_Point(ad, pass.Map, tx, ty, row, layer)) continue;
        Device_Point t = MapPoint_to_ScrPoint(c, tx, ty);
        const Rect_Long_Data span{std::min(o.X, t.X), std::min(o.Y, t.Y), std::max(o.X, t.X), std::max(o.Y, t.Y)};
        // When both ends fall on the same device point there is no line to draw, and neither is a
        // head.
        if (Check_Rect_Relation_Long(span, pass.View().Device_Rect) == -1 || o == t) continue;
        const Line_Pattern& P = cd->Line;
        if (!Check_LinePattern_Visible(P)) continue;
        const int32_t k = Search_OD_Line(ad, layer, row, item);
        // The direction stays in map coordinates. Shortening the line changes only t, so the head
        // below still has its tip at the full target point.
        double head_dx = tx - ox, head_dy = ty - oy;
        if (k < 0 || static_cast<size_t>(k) >= ad.Curve_Stack.size()) {
            double cx = 0, cy = 0;
            if (filled_head && Get_ArrowHead_Base_Point(c, cx, cy, tx, ty, head_dx, head_dy, ox, oy, tx, ty, P, arrow))
                t = MapPoint_to_ScrPoint(c, static_cast<float>(cx), static_cast<float>(cy));
            Draw_Line_2Point(o.X, o.Y, t.X, t.Y, P, pass.DC, 0);
        } else {
            const Curve_Entry& bend = ad.Curve_Stack[static_cast<size_t>(k)];
            const std::array<Point_Data, 5> C = Get_OD_Curve_Points(bend.X, bend.Y, ox, oy, tx, ty);
            std::vector<Point_Data> pts(C.begin(), C.begin() + 4);
            // On a curve the head follows the last stretch, from C[1] to the target, instead of
            // the straight line from the origin.
            head_dx = tx - C[1].X;
            head_dy = ty - C[1].Y;
            // If no base point is found between C[0] and C[1], the first point falls onto C[1]:
            // the stretch under the head is dropped, but the spline still gets its four points.
            if (filled_head) {
                double cx = 0, cy = 0;
                if (Get_ArrowHead_Base_Point(c, cx, cy, tx, ty, head_dx, head_dy, C[0].X, C[0].Y, C[1].X, C[1].Y, P,
                                             arrow))
                    pts[0] = {static_cast<float>(cx), static_cast<float>(cy)};
                else
                    pts[0] = C[1];
            }
            int32_t count = 4;
            std::vector<Device_Point> curve;
            // Count goes in as the number of control points and is read afterwards as the number
            // of points in curve.
            Spline_Points(c, 0, count, pts, 0.05f, curve);
            if (count > 0) Draw_Pattern_Line(curve.data(), count, P, pass.DC, 0);
        }
        if (arrow.End_On) Draw_Arrow_Head(tx, ty, head_dx, head_dy, P, arrow, pass.DC);
    }
}
