#include "editpanel/panel_mouse.h"

#include "mapdata/distance.h"
#include "mapdata/line_topology.h"

int32_t Panel_Mouse::Vertex_At(float x, float y) const {
    const Map_Line& l = s_.Map().Edit_Line;
    const float tol = s_.State().Std_Dis;
    int32_t best = -1;
    double bd = 0;
    for (int32_t i = 0; i < Line_Vertex_Count(l); ++i) {
        const double d = Get_Distance_Point({x, y}, l.Points[size_t(i)]);
        if (d <= tol && (best < 0 || d < bd)) {
            best = i;
            bd = d;
        }
    }
    return best;
}

int32_t Panel_Mouse::Segment_At(float x, float y) const {
    const Map_Line& l = s_.Map().Edit_Line;
    const float tol = s_.State().Std_Dis;
    int32_t best = -1;
    double bd = 0;
    for (int32_t i = 0; i + 1 < Line_Vertex_Count(l); ++i) {
        float nx = 0, ny = 0;
        const Point_Data& a = l.Points[size_t(i)];
        const Point_Data& b = l.Points[size_t(i + 1)];
        const double d = Get_Point_Segment_Distance(x, y, a.X, a.Y, b.X, b.Y, nx, ny);
        if (d <= tol && (best < 0 || d < bd)) {
            best = i;
            bd = d;
        }
    }
    return best;
}

Panel_Popup Panel_Mouse::Down(float x, float y, bool right) {
    const int32_t mode = s_.State().Mouse_Mode;
    vertex_ = -1;
    moved_ = false;
    if (mode == Mode_Edit_Object || mode == Mode_Edit_Aggregated) return right ? Panel_Popup::Object_Command : Panel_Popup::None;
    if (mode != Mode_Edit_Line) return Panel_Popup::None;
    const int32_t v = Vertex_At(x, y);
    if (right) {
        s_.Selected_Point = v;
        s_.Selected_Segment = v >= 0 ? -1 : Segment_At(x, y);
        return v >= 0 || s_.Selected_Segment >= 0 ? Panel_Popup::Line_Menu : Panel_Popup::Line_Command;
    }
    if (v < 0) return Panel_Popup::None;
    vertex_ = v;
    down_ = now_ = {x, y};
    const Point_Data& p = s_.Map().Edit_Line.Points[size_t(v)];
    grab_ = {x - p.X, y - p.Y};
    s_.State().Mouse_Mode2 = 1;
    return Panel_Popup::None;
}

void Panel_Mouse::Move(float x, float y) {
    if (vertex_ < 0) return;
    now_ = {x, y};
    moved_ = moved_ || x != down_.X || y != down_.Y;
}

bool Panel_Mouse::Up(float x, float y) {
    if (vertex_ < 0) return false;
    Move(x, y);
    const int32_t v = vertex_;
    vertex_ = -1;
    s_.State().Mouse_Mode2 = 0;
    Map_Line& l = s_.Map().Edit_Line;
    if (!moved_ || v >= Line_Vertex_Count(l)) return false;
    l.Points[size_t(v)] = {x - grab_.X, y - grab_.Y};
    s_.Line_Page_Info();
    return true;
}
