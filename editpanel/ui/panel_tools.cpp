/*
 * Passes the canvas's mouse and key events to the panel's mouse engine and paints what is being
 * edited over the canvas picture. Press and Release share one held flag, which pairs each release
 * with its press, and leave the rest to On_Press and On_Release. After the engine has acted, the
 * host renews its widgets, redraws the view where needed and repaints the canvas. The Paint
 * methods change nothing in the session: they read the map and the engine's drag state, and draw
 * nothing until the host has a view.
 */
#include "editpanel/ui/panel_tools.h"

#include <QPainter>
#include <QPolygonF>

#include "editpanel/panel_mouse.h"
#include "mapdata/line_topology.h"

// ---- what every panel tool does ------------------------------------------------------

void Panel_Tool::Press(const Map_Mouse_Event& e) {
    // A second button pressed during a gesture is ignored, so the stored press position remains
    // that of the first.
    if (held_) return;
    // Set before On_Press, because Engine_Press may clear it again when a popup opens.
    held_ = true;
    Map_Editor_State& st = host_.Session().State();
    st.MouseDown_X = e.Map.X;
    st.MouseDown_Y = e.Map.Y;
    On_Press(e);
}

void Panel_Tool::On_Press(const Map_Mouse_Event& e) { Engine_Press(e, false); }

void Panel_Tool::Engine_Press(const Map_Mouse_Event& e, bool redraw) {
    // Copied at each press, so a changed option takes effect with the next gesture.
    host_.Mouse().Drag_Option = host_.Drag_Option();
    // A popup opened by the press took its release.
    if (host_.Mouse().Down(e.Map.X, e.Map.Y, e.Button == Qt::RightButton) != Panel_Popup::None) held_ = false;
    // Sync follows Down because it shows the state the press left behind; the repaint comes last
    // so that it includes a redrawn view.
    host_.Sync();
    if (redraw) host_.Redraw_View();
    host_.Update_Canvas();
}

void Panel_Tool::Move(const Map_Mouse_Event& e) {
    // Dragging is asked before and after the move, so the canvas is also repainted on the move
    // that starts or ends a drag. Moves without a drag cost no repaint.
    const bool was = host_.Mouse().Dragging();
    host_.Mouse().Move(e.Map.X, e.Map.Y, e.Buttons & Qt::LeftButton);
    if (was || host_.Mouse().Dragging()) host_.Update_Canvas();
}

void Panel_Tool::Release(const Map_Mouse_Event& e) {
    // Drops a release whose press was ended by a popup or by Deactivate.
    if (!held_) return;
    held_ = false;
    On_Release(e);
}

void Panel_Tool::On_Release(const Map_Mouse_Event& e) {
    // Up finishes the gesture, and its result tells whether the view has to be drawn again.
    if (host_.Mouse().Up(e.Map.X, e.Map.Y, e.Button == Qt::RightButton)) host_.Redraw_View();
    host_.Sync();
    host_.Update_Canvas();
}

// Esc is taken even by tools whose On_Escape does nothing; other keys return false and so remain
// for the caller.
bool Panel_Tool::Key(const Map_Key_Event& e) {
    if (e.Key != Qt::Key_Escape) return false;
    On_Escape();
    return true;
}

// Both steps are needed: without the flag cleared a late release would still act, and without
// Cancel a later move could still turn into a drag.
void Panel_Tool::Deactivate() {
    held_ = false;
    host_.Mouse().Cancel();
}

// ---- the tools of the modes --------------------------------------------------------------

void Line_Edit_Tool::Paint(QPainter& p) {
    const Panel_Mouse& mouse = host_.Mouse();
    // The picture holds the view with what is being edited; while a vertex
    // or the whole line is dragged, the dragged state is drawn over the
    // picture saved without it.
    if (!host_.Has_View()) return;
    p.setRenderHint(QPainter::Antialiasing, false);
    // While the line popup is open: the vertex it acts on in a yellow
    // marker, or its segment under a rubber band.
    const Map_Line& line = host_.Session().Map().Edit_Line;
    const int32_t n = Line_Vertex_Count(line), v = mouse.Popup_Vertex(), s = mouse.Popup_Segment();
    p.setPen(QPen(Qt::black, 1));
    if (v >= 0 && v < n) {
        p.setBrush(QColor(255, 255, 0));
        p.drawEllipse(host_.To_Pixel(line.Points[size_t(v)]), 4, 4);
    }
    // Segment s joins points s and s + 1, so with 5 vertices the last valid s is 3.
    if (s >= 0 && s + 1 < n)
        p.drawLine(host_.To_Pixel(line.Points[size_t(s)]), host_.To_Pixel(line.Points[size_t(s + 1)]));
    if (!mouse.Dragging()) return;
    // Covers the current picture, so the line is not seen at its old place as well; it has to come
    // before the dragged line is drawn.
    p.drawImage(0, 0, host_.Saved_View());
    // A copy, so that painting leaves the session's line alone.
    Map_Line shown = host_.Session().Map().Edit_Line;
    if (mouse.Drag_Vertex() >= 0 && mouse.Drag_Vertex() < int32_t(shown.Points.size()))
        shown.Points[size_t(mouse.Drag_Vertex())] = mouse.Drag_Point();
    // Every point moves by the same offset: with an offset of (1, -1), the point (2, 3) is shown
    // at (3, 2).
    if (mouse.Whole_Drag())
        for (Point_Data& q : shown.Points) q = {q.X + mouse.Drag_Offset().X, q.Y + mouse.Drag_Offset().Y};
    QPolygonF poly;
    for (int32_t i = 0; i < Line_Vertex_Count(shown); ++i) poly << host_.To_Pixel(shown.Points[size_t(i)]);
    p.setPen(QPen(QColor(255, 0, 0), 1));
    p.drawPolyline(poly);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 0, 255));
    for (const QPointF& q : poly) p.drawEllipse(q, 3, 3);
}

void Object_Tool::Paint(QPainter& p) {
    if (!host_.Has_View()) return;
    p.setRenderHint(QPainter::Antialiasing, false);
    const Panel_Mouse& mouse = host_.Mouse();
    const bool time_space = host_.Session().State().TimeSpaceMode_Flag;
    // The markers of the representative points, by the object's shape.
    const Map_Object& o = host_.Session().Map().Edit_Object;
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 0, 0));
    // Bounded by both the count and the vector's size, so a count larger than the vector reads
    // nothing past its end.
    for (int32_t i = 0; i < o.Center_Num && i < int32_t(o.Center.size()); ++i) {
        Point_Data c{o.Center[size_t(i)].X, o.Center[size_t(i)].Y};
        // Only the point being dragged follows the mouse; the others are drawn where the object
        // has them.
        if (i == mouse.Drag_CorePoint()) c = mouse.Drag_Point();
        const QPointF q = host_.To_Pixel(c);
        // A triangle marks a line object, a circle a point object and a square the remaining
        // shapes. Sizes are in pixels and do not change with the zoom.
        if (o.Shape == Shape_Line)
            p.drawPolygon(QPolygonF({q + QPointF(0, -5), q + QPointF(-5, 2.5), q + QPointF(5, 2.5)}));
        else if (o.Shape == Shape_Point)
            p.drawEllipse(q, 4, 4);
        else
            p.drawRect(QRectF(q.x() - 4, q.y() - 4, 8, 8));
        // Letters follow the index, so points 0, 1 and 2 are labelled A, B and C below their
        // markers.
        if (time_space)
            p.drawText(QRectF(q.x() - 10, q.y() + 5, 20, 14), Qt::AlignHCenter | Qt::AlignTop, QString(QChar('A' + i)));
    }
}

void Selection_Tool::Paint(QPainter& p) {
    if (!host_.Has_View()) return;
    p.setRenderHint(QPainter::Antialiasing, false);
    const Panel_Mouse& mouse = host_.Mouse();
    const bool drag = mouse.Whole_Drag();
    if (!drag && !Shown_At_Rest()) return;
    // The saved view lacks the selection, so the selected lines appear only at their displaced
    // place.
    if (drag) p.drawImage(0, 0, host_.Saved_View());
    // A zero offset at rest lets the same loop draw both cases.
    const Point_Data d = drag ? mouse.Drag_Offset() : Point_Data{0, 0};
    const Map_Data& m = host_.Session().Map();
    p.setPen(QPen(QColor(255, 0, 0), 1));
    for (int32_t l : Shown_Lines()) {
        // Skips numbers outside the map's lines, which would index past Line_Data.
        if (l < 0 || l >= m.Current_Map_Info.Line_Num) continue;
        QPolygonF poly;
        const Map_Line& shown = m.Line_Data[size_t(l)];
        for (int32_t i = 0; i < Line_Vertex_Count(shown); ++i)
            poly << host_.To_Pixel({shown.Points[size_t(i)].X + d.X, shown.Points[size_t(i)].Y + d.Y});
        p.drawPolyline(poly);
    }
}

std::vector<int32_t> Line_Selection_Tool::Shown_Lines() const { return host_.Session().Selection.Lines; }

std::vector<int32_t> Object_Selection_Tool::Shown_Lines() const {
    const Map_Data& m = host_.Session().Map();
    const Edit_Session& s = host_.Session();
    std::vector<int32_t> lines;
    for (int32_t o = 0; o < m.Current_Map_Info.Object_Num; ++o) {
        if (!s.Selection.Object_Selected(o)) continue;
        const Map_Object& x = m.Object_Data[size_t(o)];
        // A line shared by two selected objects is listed twice and simply drawn twice at the same
        // place.
        for (int32_t i = 0; i < x.Element_Num && i < int32_t(x.Element.size()); ++i)
            lines.push_back(x.Element[size_t(i)].Number);
    }
    return lines;
}

// The mouse engine is not involved: the session names the object at the release position, and Sync
// then renews the widgets.
void Name_Pick_Tool::On_Release(const Map_Mouse_Event& e) {
    host_.Session().Set_Object_Name(e.Map.X, e.Map.Y);
    host_.Sync();
}

void Point_Capture_Tool::Paint(QPainter& p) {
    if (!host_.Has_View()) return;
    p.setRenderHint(QPainter::Antialiasing, false);
    host_.Paint_Capture(p);
}

// The button is not looked at, so a right click places a point just as a left one does.
void Point_Capture_Tool::On_Release(const Map_Mouse_Event& e) { host_.Capture_Click(e.Map); }
