/*
 * Paints the edited map in layers: lines, then end-point squares, then names and values, so that
 * text lies on top. Lines are culled by their boxes, converted to pixels and thinned by
 * Drop_Repeated_Points before they are stroked. The edit-target flags are read as they stand, so
 * they must be worked out before drawing.
 */
#include "editor/editor_draw.h"

#include <algorithm>
#include <vector>

#include "draw/canvas.h"
#include "draw/line_pattern.h"
#include "draw/primitives.h"
#include "mapdata/time_query.h"

namespace {

// Touching edges count as overlap, so a level line with a box of no height is still found. Both
// boxes need X1 <= X2 and Y1 <= Y2.
bool Overlaps(const Rect_Data& a, const Rect_Data& b) {
    return !(a.X2 < b.X1 || a.X1 > b.X2 || a.Y2 < b.Y1 || a.Y1 > b.Y2);
}

}  // namespace

// Compacts in place: kept never passes k, so no unread point is overwritten. Only neighbours are
// compared: pixels A A B B A become A B A, and 3 is returned.
int32_t Drop_Repeated_Points(Device_Point* points, int32_t m) {
    int32_t kept = m > 0 ? 1 : 0;
    for (int32_t k = 1; k < m; ++k)
        if (!(points[k] == points[kept - 1])) points[kept++] = points[k];
    // When all points share one pixel the last is added again, giving two points, so the line
    // still passes the caller's m >= 2 test.
    if (kept == 1 && m >= 2) points[kept++] = points[m - 1];
    return kept;
}

// Values are separated by tabs. For "12\t\t7", item 1 is empty, item 2 is "7", and item 3 is empty
// because the text runs out.
std::string DefAttr_Display_Value(const Map_Data& map, int32_t object, int32_t group, int32_t item) {
    const Map_Info& info = map.Current_Map_Info;
    if (object < 0 || object >= info.Object_Num || group < 0 || group >= info.ObjectKind_Num || item < 0) return {};
    const Map_Object& o = map.Object_Data[size_t(object)];
    const Object_Kind& k = map.ObjectKind_Data[size_t(group)];
    if (o.Kind != group || item >= std::min<int32_t>(k.DefAttr_Num, int32_t(k.DefAttr.size()))) return {};
    size_t start = 0;
    for (int32_t i = 0; i < item; ++i) {
        const size_t tab = o.DefAttr_Data.find('\t', start);
        if (tab == std::string::npos) return {};
        start = tab + 1;
    }
    // For the last value find returns npos; the huge length that results is cut by substr at the
    // end of the text.
    return o.DefAttr_Data.substr(start, o.DefAttr_Data.find('\t', start) - start);
}

int32_t Draw_Editor_Map(Draw_Canvas& dc, const Map_Data& map, const Editor_Display& display,
                        const MapEditor_Option_Info& options) {
    const Draw_Context& c = dc.Context();
    // A sorted copy, because Overlaps and the label test below compare against ordered edges.
    Rect_Data visible = c.Map_View.Visible_Rect;
    if (visible.X1 > visible.X2) std::swap(visible.X1, visible.X2);
    if (visible.Y1 > visible.Y2) std::swap(visible.Y1, visible.Y2);
    const Map_Info& info = map.Current_Map_Info;
    std::vector<Device_Point> points;
    int32_t drawn = 0;
    // Lines that are not edit targets first, so that targets lie on top.
    for (int pass = 0; pass < 2; ++pass) {
        const bool targets = pass == 1;
        const int32_t colour = targets ? options.Target_Line_Color : options.Other_Line_Color;
        for (int32_t i = 0; i < info.Line_Num; ++i) {
            const Map_Line& l = map.Line_Data[size_t(i)];
            // Each line matches at most one of the two passes, so drawn counts it once.
            if (l.Edit_Target != targets || l.Point_Num < 2 || !Overlaps(l.Rect, visible)) continue;
            const int32_t n = std::min<int32_t>(l.Point_Num, int32_t(l.Points.size()));
            points.resize(size_t(n) + 1);
            const int32_t m =
                Drop_Repeated_Points(points.data(), MapPoints_to_ScrPoints(c, n, l.Points.data(), points.data(), false, false));
            if (m >= 2) {
                Draw_Polyline_Solid(m, points.data(), colour, 0, dc);
                ++drawn;
            }
        }
    }
    if (display.Nodes) {
        for (int32_t i = 0; i < info.Line_Num; ++i) {
            const Map_Line& l = map.Line_Data[size_t(i)];
            if (l.Point_Num < 1 || l.Points.empty() || !Overlaps(l.Rect, visible)) continue;
            // A line of one point gives the same point for both ends.
            const Point_Data ends[2] = {l.Points.front(), l.Points[size_t(std::min<int32_t>(l.Point_Num, int32_t(l.Points.size())) - 1)]};
            Device_Point d[3];
            const int32_t m = MapPoints_to_ScrPoints(c, 2, ends, d, false, false);
            Draw_Point_Squares(m, d, 2, 0xFFFFFF, l.End_Connect == 0 ? 0x0000FF : 0xFF0000, 1, 0, dc);
        }
    }
    const bool values = display.DefAttr_Group >= 0 && display.DefAttr_Item >= 0;
    if (display.Object_Names || values) {
        QPainter& p = dc.Painter();
        p.save();
        QFont name_font = p.font();
        // The option is limited to 5..20 before 2 is added, so the font is 7 to 22 pixels high: 3
        // gives 7, 30 gives 22.
        name_font.setPixelSize(std::clamp(options.Object_Name_Size, 5, 20) + 2);
        QFont value_font = p.font();
        value_font.setPixelSize(std::clamp(options.DefAttr_Size, 5, 20) + 2);
        int32_t shown = 0;
        // Only labels really written count towards the limit; when it is reached, the objects with
        // lower numbers have won.
        for (int32_t i = 0; i < info.Object_Num && shown < options.Max_Name_Count; ++i) {
            const std::string value =
                values ? DefAttr_Display_Value(map, i, display.DefAttr_Group, display.DefAttr_Item) : std::string();
            if (!display.Object_Names && value.empty()) continue;
            float x = 0, y = 0;
            if (!Get_CenterPoint_at_Time(map, i, display.Date, x, y)) continue;
            if (x < visible.X1 || x > visible.X2 || y < visible.Y1 || y > visible.Y2) continue;
            std::string n1, n2, full;
            if (display.Object_Names) Get_Object_Name_at_Time(map, i, display.Date, n1, n2, full);
            // An object without a name at the date still gets its value written.
            if (n1.empty() && value.empty()) continue;
            const Device_Point d = MapPoint_to_ScrPoint(c, x, y);
            // The name centred on the point, the value after it.
            int right = d.X;
            if (!n1.empty()) {
                p.setFont(name_font);
                p.setPen(Rgb_to_QColor(options.Object_Name_Color));
                const QString text = QString::fromStdString(n1);
                const int w = p.fontMetrics().horizontalAdvance(text);
                p.drawText(d.X - w / 2, d.Y - 2, text);
                // With d.X 100 and a name 40 pixels wide, the name spans 80 to 120 and the value
                // starts at 123. Without a name the value starts at 100.
                right = d.X - w / 2 + w + 3;
            }
            if (!value.empty()) {
                p.setFont(value_font);
                p.setPen(Rgb_to_QColor(options.DefAttr_Color));
                p.drawText(right, d.Y - 2, QString::fromStdString(value));
            }
            ++shown;
        }
        // Pairs with save above, giving the painter its font and pen back for later drawing.
        p.restore();
    }
    return drawn;
}
