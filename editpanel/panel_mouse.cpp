/*
 * Turns mouse presses, moves and releases on the map into edits of the working line or object, or
 * of the selection. A press goes through a table keyed by the current mouse mode to a handler,
 * which hit-tests, acts at once or opens a popup, and sets a gesture. Moves just record the
 * position or turn a long held press into a whole-item drag; coordinates change on release. The
 * gesture and the press state (start point, grab offset, grabbed index) link the three calls, so
 * they must come in the order Down, Move, Up, with Cancel as the way out.
 */
#include "editpanel/panel_mouse.h"

#include <algorithm>

#include "mapdata/distance.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_rect.h"
#include "mapdata/polygon.h"

namespace {

// False also when the object's kind is out of range. The distinction decides how Element is read:
// for a normal object the numbers are lines, for an aggregated one they are member objects, so
// callers test this before using them as indices.
bool Mouse_Normal_Object(const Map_Data& m, const Map_Object& o) {
    return o.Kind >= 0 && o.Kind < m.Current_Map_Info.ObjectKind_Num &&
           m.ObjectKind_Data[size_t(o.Kind)].Type == ObjGroup_Normal;
}

// Both the stored count and the vector size bound the scan, since the vector may be longer than
// Element_Num. With duplicates the first match is returned, and -1 means the number is not an
// element.
int32_t Mouse_Element_Index(const Map_Object& o, int32_t number) {
    for (int32_t i = 0; i < o.Element_Num && i < int32_t(o.Element.size()); ++i)
        if (o.Element[size_t(i)].Number == number) return i;
    return -1;
}

void Mouse_Remove_Element(Map_Object& o, int32_t i) {
    if (i < 0 || i >= int32_t(o.Element.size())) return;
    o.Element.erase(o.Element.begin() + i);
    o.Element_Num = std::max(0, o.Element_Num - 1);
}

void Mouse_Add_Element(Map_Object& o, int32_t number) {
    // Entries past the count are dropped first, so the new element lands right behind the last
    // valid one. With Element_Num 2 and a vector of 5, the vector shrinks to 2, the push makes it
    // 3 and the count becomes 3.
    o.Element.resize(size_t(std::max(0, o.Element_Num)));
    o.Element.push_back({number, 0, {}});
    o.Element_Num = int32_t(o.Element.size());
}

// Whether object `outer` is `inner` or holds it among its members, nested
// members included (each object visited once, so cycles end).
bool Mouse_Contains(const Map_Data& m, int32_t outer, int32_t inner) {
    // A new object has no number in the map yet, so no stored object can hold it.
    if (inner < 0) return false;
    std::vector<bool> seen(size_t(m.Current_Map_Info.Object_Num), false);
    std::vector<int32_t> todo{outer};
    while (!todo.empty()) {
        const int32_t o = todo.back();
        todo.pop_back();
        // Tested before the range and visited checks, so outer equal to inner counts as
        // containing.
        if (o == inner) return true;
        if (o < 0 || o >= m.Current_Map_Info.Object_Num || seen[size_t(o)]) continue;
        seen[size_t(o)] = true;
        const Map_Object& x = m.Object_Data[size_t(o)];
        // The elements of a normal object are line numbers; following them as objects would lead
        // to unrelated ones.
        if (Mouse_Normal_Object(m, x)) continue;
        for (int32_t e = 0; e < x.Element_Num && e < int32_t(x.Element.size()); ++e)
            todo.push_back(x.Element[size_t(e)].Number);
    }
    return false;
}

}  // namespace

int32_t Panel_Mouse::Vertex_At(float x, float y) const {
    const Map_Line& l = s_.Map().Edit_Line;
    // The tolerance serves as the first best distance, so a vertex exactly Std_Dis away still hits
    // and anything farther leaves -1.
    double best = s_.State().Std_Dis;
    int32_t v = -1;
    // Equal distances go to the later vertex: the joint of a closed line is
    // its last vertex.
    for (int32_t i = 0; i < Line_Vertex_Count(l); ++i) {
        const double d = Get_Distance_Point({x, y}, l.Points[size_t(i)]);
        if (d <= best) {
            best = d;
            v = i;
        }
    }
    return v;
}

// Returns the index of the segment's first vertex, so 0 is the stretch between vertices 0 and 1.
// The foot is written on a hit alone; after -1 the caller's value is unchanged. Equal distances go
// to the later segment.
int32_t Panel_Mouse::Segment_At(float x, float y, Point_Data* foot) const {
    const Map_Line& l = s_.Map().Edit_Line;
    double best = s_.State().Std_Dis;
    int32_t seg = -1;
    for (int32_t i = 0; i + 1 < Line_Vertex_Count(l); ++i) {
        float nx = 0, ny = 0;
        const Point_Data& a = l.Points[size_t(i)];
        const Point_Data& b = l.Points[size_t(i + 1)];
        const double d = Get_Point_Segment_Distance(x, y, a.X, a.Y, b.X, b.Y, nx, ny);
        if (d <= best) {
            best = d;
            seg = i;
            if (foot) *foot = {nx, ny};
        }
    }
    return seg;
}

// Uses the plain tolerance Std_Dis, tighter than the 3 * Std_Dis with which the handlers look for
// other objects' points.
int32_t Panel_Mouse::CorePoint_At(float x, float y) const {
    const Map_Object& o = s_.Map().Edit_Object;
    double best = s_.State().Std_Dis;
    int32_t p = -1;
    for (int32_t i = 0; i < o.Center_Num && i < int32_t(o.Center.size()); ++i) {
        const double d = Get_Distance_Point({x, y}, {o.Center[size_t(i)].X, o.Center[size_t(i)].Y});
        if (d <= best) {
            best = d;
            p = i;
        }
    }
    return p;
}

// A representative point of the edited object within the tolerance is
// grabbed for dragging.
bool Panel_Mouse::Pick_Edit_CorePoint(float x, float y) {
    point_ = CorePoint_At(x, y);
    if (point_ < 0) return false;
    const CenterPoint_Time& c = s_.Map().Edit_Object.Center[size_t(point_)];
    // Press position minus point position: a press at X 10.5 on a point at X 10 gives 0.5.
    grab_ = {x - c.X, y - c.Y};
    Set_Gesture(Panel_Gesture::Point_Drag);
    return true;
}

// Returns the popup that was asked for even when no port is set; the user's choice comes back
// through tag, which is overwritten in either case.
Panel_Popup Panel_Mouse::Open(Panel_Popup p, bool flag, std::string* tag) {
    std::string t = port_ ? port_->Popup(p, flag) : std::string();
    if (tag) *tag = t;
    return p;
}

// True once the press has lasted more than 0.5 on the port's clock. Without a port or with
// Drag_Option off it stays false, and a held press then never becomes a whole-item drag.
bool Panel_Mouse::Time2() const { return Drag_Option && port_ && port_->Now() - down_time_ > 0.5; }

// ---- press ----------------------------------------------------------------------

const Panel_Mouse::Mode_Rule Panel_Mouse::Mode_Rules[6] = {
    {Mode_Idle, &Panel_Mouse::Idle_Down, nullptr},
    {Mode_Edit_Object, &Panel_Mouse::Object_Line_Click, &Panel_Mouse::Object_Up},
    {Mode_Edit_Line, &Panel_Mouse::Line_Down, &Panel_Mouse::Line_Up},
    {Mode_Multi_Object, &Panel_Mouse::Multi_Object_Down, &Panel_Mouse::Selection_Up},
    {Mode_Multi_Line, &Panel_Mouse::Multi_Line_Down, &Panel_Mouse::Selection_Up},
    {Mode_Edit_Aggregated, &Panel_Mouse::Aggr_Member_Click, &Panel_Mouse::Aggr_Up},
};

// Null for a mode outside the table; Down, Move and Up then run no handler. The idle entry has a
// null Release, which Move and Up must check separately.
const Panel_Mouse::Mode_Rule* Panel_Mouse::Rule() const {
    for (const Mode_Rule& r : Mode_Rules)
        if (r.Mode == s_.State().Mouse_Mode) return &r;
    return nullptr;
}

Panel_Popup Panel_Mouse::Down(float x, float y, bool right) {
    // Leftovers of the previous press are cleared before the handler runs, because several
    // handlers return early without setting them. The gesture is not reset here; each handler
    // decides about it.
    vertex_ = point_ = -1;
    joint_ = moved_ = drag_refused_ = false;
    down_ = now_ = {x, y};
    grab_ = {0, 0};
    down_time_ = port_ ? port_->Now() : 0;
    const Mode_Rule* rule = Rule();
    return rule ? (this->*rule->Press)(x, y, right) : Panel_Popup::None;
}

Panel_Popup Panel_Mouse::Idle_Down(float x, float y, bool right) {
    Map_Editor_State& st = s_.State();
    // What counts as a hit depends on Line_Editing: a line within the plain tolerance, or a
    // representative point within three times that.
    const bool hit = Line_Editing ? s_.Picking.Near_Line(x, y, st.Std_Dis, right) >= 0
                                  : s_.NearCore(x, y, 3 * st.Std_Dis, true, false) >= 0;
    if (hit) return Panel_Popup::None;  // the release takes it into editing
    if (right) {
        Set_Gesture(Panel_Gesture::None);
        return Open(Panel_Popup::First_Menu, Line_Editing ? s_.Copy.Line_Mode != -1 : s_.Copy.Object_Mode != -1);
    }
    Set_Gesture(Panel_Gesture::Range_Rectangle);
    return Panel_Popup::None;
}

Panel_Popup Panel_Mouse::Line_Down(float x, float y, bool right) {
    Map_Line& l = s_.Map().Edit_Line;
    // Vertices are tried before segments. Close to a vertex the adjoining segments are within
    // tolerance too, so the other order would insert a new vertex where the user meant to grab the
    // existing one.
    const int32_t v = Vertex_At(x, y);
    s_.Line.Selected_Point = v;
    if (v >= 0) {
        if (right) {
            Set_Gesture(Panel_Gesture::Consumed);
            // Set just for the duration of the popup call, so code run from the menu can tell
            // which vertex was clicked; popup_segment_ below works the same way.
            popup_vertex_ = v;
            Open(Panel_Popup::Line_Menu);
            popup_vertex_ = -1;
            return Panel_Popup::Line_Menu;
        }
        const Point_Data& p = l.Points[size_t(v)];
        grab_ = {x - p.X, y - p.Y};
        const int32_t n = Line_Vertex_Count(l);
        // Either end of a line with connect type 3 stands for both ends, and Line_Up then writes
        // both. With 5 vertices this concerns indices 0 and 4.
        joint_ = (v == 0 || v == n - 1) && Get_Line_Connect_Type(s_.Map(), s_.Line.Number, -1) == 3;
        vertex_ = v;
        Set_Gesture(Panel_Gesture::Point_Drag);
        return Panel_Popup::None;
    }
    Point_Data foot{};
    const int32_t seg = Segment_At(x, y, &foot);
    // A miss leaves the previous segment selection in place, unlike Selected_Point, which a miss
    // sets to -1.
    if (seg >= 0) s_.Line.Selected_Segment = seg;
    if (right) {
        Set_Gesture(Panel_Gesture::Consumed);
        if (seg < 0) return Open(Panel_Popup::Line_Command);
        popup_segment_ = seg;
        Open(Panel_Popup::Line_Menu);
        popup_segment_ = -1;
        return Panel_Popup::Line_Menu;
    }
    if (seg < 0) {
        Set_Gesture(Panel_Gesture::Held_Press);
        return Panel_Popup::None;
    }
    // A vertex is inserted at the foot of the perpendicular and dragged; it
    // stays even when the drag is cancelled.
    l.Points.resize(size_t(Line_Vertex_Count(l)));
    // The foot goes between the segment's two vertices: segment 1 of A B C D gives A B foot C D,
    // and the new vertex has index 2. It is never an end, so joint_ can stay false.
    l.Points.insert(l.Points.begin() + seg + 1, foot);
    l.Point_Num = int32_t(l.Points.size());
    s_.Line.Selected_Point = vertex_ = seg + 1;
    grab_ = {x - foot.X, y - foot.Y};
    Set_Gesture(Panel_Gesture::Point_Drag);
    s_.Line.Renew_Page_Info();
    return Panel_Popup::None;
}

// A click on element i of the edited object: taken away, or in time-space
// mode the popup asks whether to take it away or to set its periods
// (through `periods`, the port's dialog of a line or of a member).
Panel_Popup Panel_Mouse::Element_Clicked(Panel_Popup popup, void (Mouse_Port::*periods)(int32_t), int32_t i) {
    // Outside time-space mode no popup is shown and this preset removes the element. In that mode
    // the answer replaces it, and a tag other than REMOVE or TIMESET changes nothing.
    std::string tag = "REMOVE";
    Panel_Popup shown = Panel_Popup::None;
    if (s_.State().TimeSpaceMode_Flag) {
        shown = Open(popup, false, &tag);
        if (tag == "TIMESET" && port_) (port_->*periods)(i);
    }
    if (tag == "REMOVE") Mouse_Remove_Element(s_.Map().Edit_Object, i);
    return shown;
}

Panel_Popup Panel_Mouse::Object_Line_Click(float x, float y, bool right) {
    Map_Editor_State& st = s_.State();
    Map_Data& m = s_.Map();
    Map_Object& o = m.Edit_Object;
    if (right) {
        Set_Gesture(Panel_Gesture::Consumed);
        return Open(Panel_Popup::Object_Command, true);
    }
    // Representative points take precedence over lines; a point lying on a line could otherwise
    // not be grabbed without toggling the line.
    if (Pick_Edit_CorePoint(x, y)) return Panel_Popup::None;
    const int32_t line = s_.Picking.Near_Line(x, y, st.Std_Dis, false);
    if (line < 0 || line >= m.Current_Map_Info.Line_Num) {
        Set_Gesture(Panel_Gesture::Held_Press);
        return Panel_Popup::None;
    }
    // The click is a toggle: a line not yet in the object is added after the kind check, one
    // already in it goes to Element_Clicked. The kind check is skipped for the latter, so a line
    // of a kind no longer allowed can still be taken away.
    const int32_t i = Mouse_Element_Index(o, line);
    Panel_Popup shown = Panel_Popup::None;
    if (i < 0) {
        const Map_Line& ml = m.Line_Data[size_t(line)];
        const bool has_g = o.Kind >= 0 && o.Kind < m.Current_Map_Info.ObjectKind_Num;
        bool ok = false;
        // One permitted kind is enough: a line with kinds 2 and 5 passes when the group uses 5
        // alone. An object whose group is out of range permits none.
        for (int32_t k = 0; has_g && k < ml.Kind_Num && k < int32_t(ml.Kind.size()); ++k) {
            const std::vector<bool>& use = m.ObjectKind_Data[size_t(o.Kind)].Use_LineKind;
            const int32_t kind = ml.Kind[size_t(k)].Kind;
            ok = ok || (kind >= 0 && kind < int32_t(use.size()) && use[size_t(kind)]);
        }
        if (!ok) {
            s_.Port().Tell("指定したラインの線種は、オブジェクトグループの使用する線種に含まれていません。", true, true);
            Set_Gesture(Panel_Gesture::None);
            return Panel_Popup::None;
        }
        Mouse_Add_Element(o, line);
    } else {
        shown = Element_Clicked(Panel_Popup::Object_Line_Select, &Mouse_Port::Element_Periods, i);
    }
    // Names typed in the page's boxes go into the working copy before the page is shown again. In
    // time-space mode, or when the object has no name entry, the boxes are not copied.
    if (!st.TimeSpaceMode_Flag && !o.Names.empty()) {
        o.Names[0].Name1 = s_.Obj.Name_Box[0];
        o.Names[0].Name2 = s_.Obj.Name_Box[1];
    }
    s_.Show_Object_Page();
    Set_Gesture(Panel_Gesture::Consumed);
    return shown;
}

Panel_Popup Panel_Mouse::Aggr_Member_Click(float x, float y, bool right) {
    Map_Editor_State& st = s_.State();
    Map_Data& m = s_.Map();
    Map_Object& o = m.Edit_Object;
    if (right) return Open(Panel_Popup::Object_Command, false);  // aggregated objects are not copied
    if (Pick_Edit_CorePoint(x, y)) return Panel_Popup::None;
    const int32_t d = s_.NearCore(x, y, 3 * st.Std_Dis, false, true);
    if (d < 0 || d >= m.Current_Map_Info.Object_Num) return Panel_Popup::None;
    const int32_t i = Mouse_Element_Index(o, d);
    // An object never becomes a member of itself or of its own members.
    if (i < 0 && Mouse_Contains(m, d, s_.Obj.Edit_Object_Number)) {
        s_.Port().Tell("編集中のオブジェクトを含むオブジェクトは構成要素にできません。", true);
        return Panel_Popup::None;
    }
    const bool has_g = o.Kind >= 0 && o.Kind < m.Current_Map_Info.ObjectKind_Num;
    const int32_t dg = m.Object_Data[size_t(d)].Kind;
    const std::vector<bool>* use = has_g ? &m.ObjectKind_Data[size_t(o.Kind)].Use_ObjGroup : nullptr;
    // Stays false when either group number is out of range, which sends the click to the refusal
    // or removal branches below.
    const bool allowed = use && dg >= 0 && dg < int32_t(use->size()) && (*use)[size_t(dg)];
    Panel_Popup shown = Panel_Popup::None;
    if (allowed) {
        if (i < 0) {
            Mouse_Add_Element(o, d);
        } else {
            shown = Element_Clicked(Panel_Popup::Aggr_Object_Use, &Mouse_Port::Member_Periods, i);
        }
    } else if (i < 0) {
        s_.Port().Tell("使用するオブジェクトグループに入っていません。", true);
        return Panel_Popup::None;
    } else {
        // A member whose group is no longer allowed is offered for removal alone, without the
        // choice of setting periods, even in time-space mode.
        if (!s_.Port().Yes(std::string("この構成オブジェクトは使用するオブジェクトグループに入っていません。\r\n") +
                           "構成要素から外しますか？"))
            return Panel_Popup::None;
        Mouse_Remove_Element(o, i);
    }
    s_.Show_Object_Page();
    return shown;
}

Panel_Popup Panel_Mouse::Multi_Object_Down(float x, float y, bool right) {
    Map_Editor_State& st = s_.State();
    if (right) {
        Set_Gesture(Panel_Gesture::Consumed);
        return Open(Panel_Popup::Multi_Object);
    }
    const int32_t o = s_.NearCore(x, y, 3 * st.Std_Dis, true, true);
    if (o < 0 || o >= s_.Map().Current_Map_Info.Object_Num) {
        // Held_Press is what Move can turn into a whole-item drag, so an empty press prepares one
        // for normal groups and not for the others.
        if (s_.Obj.Group_Type() == ObjGroup_Normal) Set_Gesture(Panel_Gesture::Held_Press);
        return Panel_Popup::None;
    }
    s_.Selection.Toggle_Object(o, s_.Map().Current_Map_Info.Object_Num);
    Set_Gesture(Panel_Gesture::Consumed);
    return Panel_Popup::None;
}

Panel_Popup Panel_Mouse::Multi_Line_Down(float x, float y, bool right) {
    Map_Editor_State& st = s_.State();
    const int32_t l = s_.Picking.Near_Line(x, y, st.Std_Dis, right);
    if (l >= 0 && l < s_.Map().Current_Map_Info.Line_Num) {
        // Toggles the line with either button; the right button reaches the menu just away from
        // lines. The list stays in click order, so it must not be searched as if sorted.
        auto it = std::find(s_.Selection.Lines.begin(), s_.Selection.Lines.end(), l);
        if (it != s_.Selection.Lines.end())
            s_.Selection.Lines.erase(it);
        else
            s_.Selection.Lines.push_back(l);
        Set_Gesture(Panel_Gesture::Consumed);
        return Panel_Popup::None;
    }
    if (right) {
        Set_Gesture(Panel_Gesture::Consumed);
        return Open(Panel_Popup::Multi_Line);
    }
    Set_Gesture(Panel_Gesture::Held_Press);
    return Panel_Popup::None;
}

// ---- move ------------------------------------------------------------------------

bool Panel_Mouse::Drag_May_Start() const {
    const Map_Data& m = s_.Map();
    const int32_t mode = s_.State().Mouse_Mode;
    if (mode == Mode_Edit_Line || mode == Mode_Multi_Line) return true;
    // Lines of the moved objects, which no other object of a normal group
    // may share.
    std::vector<bool> moved(size_t(m.Current_Map_Info.Line_Num), false);
    std::vector<bool> moving_object(size_t(m.Current_Map_Info.Object_Num), false);
    auto mark = [&](const Map_Object& o) {
        // Aggregated objects in the selection mark no lines; their elements are objects.
        if (!Mouse_Normal_Object(m, o)) return;
        for (int32_t e = 0; e < o.Element_Num && e < int32_t(o.Element.size()); ++e) {
            const int32_t l = o.Element[size_t(e)].Number;
            if (l >= 0 && l < int32_t(moved.size())) moved[size_t(l)] = true;
        }
    };
    if (mode == Mode_Edit_Object) {
        const int32_t n = s_.Obj.Edit_Object_Number;
        if (n < 0 || n >= m.Current_Map_Info.Object_Num) return false;  // a new object
        moving_object[size_t(n)] = true;
        // The working copy is marked rather than the stored object, so lines added or removed
        // since editing began are taken into account.
        mark(m.Edit_Object);
    } else if (mode == Mode_Multi_Object) {
        if (s_.Selection.Object_Count() < 1) return false;
        for (int32_t o = 0; o < m.Current_Map_Info.Object_Num; ++o)
            if (s_.Selection.Object_Selected(o)) {
                moving_object[size_t(o)] = true;
                mark(m.Object_Data[size_t(o)]);
            }
    } else {
        return false;
    }
    for (int32_t o = 0; o < m.Current_Map_Info.Object_Num; ++o) {
        const Map_Object& x = m.Object_Data[size_t(o)];
        if (moving_object[size_t(o)] || !Mouse_Normal_Object(m, x)) continue;
        for (int32_t e = 0; e < x.Element_Num && e < int32_t(x.Element.size()); ++e) {
            const int32_t l = x.Element[size_t(e)].Number;
            if (l >= 0 && l < int32_t(moved.size()) && moved[size_t(l)]) return false;
        }
    }
    return true;
}

void Panel_Mouse::Move(float x, float y, bool left) {
    const Mode_Rule* rule = Rule();
    if (!rule || !rule->Release) return;
    const int32_t mode = rule->Mode;
    const Panel_Gesture g = Gesture();
    if (g == Panel_Gesture::Point_Drag || g == Panel_Gesture::Whole_Drag) {
        now_ = {x, y};
        // Stays true once set, so a drag that returns to its start still counts as moved.
        moved_ = moved_ || x != down_.X || y != down_.Y;
        return;
    }
    if (g == Panel_Gesture::Held_Press && left && mode != Mode_Edit_Aggregated && Time2() && !drag_refused_) {
        // The map does not change during a gesture: a refusal stands until
        // the next press.
        drag_refused_ = !Drag_May_Start();
        if (drag_refused_) return;
        Set_Gesture(Panel_Gesture::Whole_Drag);
        now_ = {x, y};
        // Set without comparing positions: the cursor may not have left the press point when the
        // drag begins, and Selection_Up requires the flag before it drops.
        moved_ = true;
    }
}

// ---- release ---------------------------------------------------------------------

void Panel_Mouse::Move_Map_Line(int32_t line, float dx, float dy) {
    Map_Data& m = s_.Map();
    if (line < 0 || line >= m.Current_Map_Info.Line_Num) return;
    Map_Line& l = m.Line_Data[size_t(line)];
    for (Point_Data& p : l.Points) {
        p.X += dx;
        p.Y += dy;
    }
    // The bounding rectangle is shifted by the same amount instead of being computed anew, which
    // is exact for a pure translation.
    l.Rect.X1 += dx;
    l.Rect.X2 += dx;
    l.Rect.Y1 += dy;
    l.Rect.Y2 += dy;
}

bool Panel_Mouse::Drop(float dx, float dy) {
    Map_Data& m = s_.Map();
    const int32_t mode = s_.State().Mouse_Mode;
    // The working line is not among the map's stored lines, so none of the shared-line handling or
    // index rebuilding below applies.
    if (mode == Mode_Edit_Line) {
        for (Point_Data& p : m.Edit_Line.Points) {
            p.X += dx;
            p.Y += dy;
        }
        s_.Line.Renew_Page_Info();
        return true;
    }
    std::vector<int32_t> lines;
    if (mode == Mode_Edit_Object) {
        Map_Object& o = m.Edit_Object;
        for (int32_t e = 0; e < o.Element_Num && e < int32_t(o.Element.size()); ++e)
            lines.push_back(o.Element[size_t(e)].Number);
        // Needs a valid object number; Drag_May_Start refuses the whole-item drag for a new
        // object. The lines move in the map at once, so the stored object's points must follow now
        // to stay with them.
        Map_Object& stored = m.Object_Data[size_t(s_.Obj.Edit_Object_Number)];
        for (size_t i = 0; i < o.Center.size(); ++i) {
            o.Center[i].X += dx;
            o.Center[i].Y += dy;
            if (i < stored.Center.size()) {
                stored.Center[i].X = o.Center[i].X;
                stored.Center[i].Y = o.Center[i].Y;
            }
        }
    } else if (mode == Mode_Multi_Line) {
        lines = s_.Selection.Lines;
    } else if (mode == Mode_Multi_Object) {
        for (int32_t n = 0; n < m.Current_Map_Info.Object_Num; ++n) {
            if (!s_.Selection.Object_Selected(n)) continue;
            Map_Object& o = m.Object_Data[size_t(n)];
            if (Mouse_Normal_Object(m, o))
                for (int32_t e = 0; e < o.Element_Num && e < int32_t(o.Element.size()); ++e)
                    lines.push_back(o.Element[size_t(e)].Number);
            // Points move for each selected object, aggregated ones included, although those
            // contribute no lines of their own.
            for (CenterPoint_Time& c : o.Center) {
                c.X += dx;
                c.Y += dy;
            }
        }
    }
    // A line shared by two moved items moves once.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    for (int32_t l : lines) Move_Map_Line(l, dx, dy);
    // An object may use just some of the moved lines, so its shape can change and is determined
    // again; its representative points stay where they are. The binary search relies on the sort
    // above.
    if (mode == Mode_Multi_Line) {
        for (int32_t n = 0; n < m.Current_Map_Info.Object_Num; ++n) {
            Map_Object& o = m.Object_Data[size_t(n)];
            if (!Mouse_Normal_Object(m, o)) continue;
            bool uses = false;
            for (int32_t e = 0; e < o.Element_Num && e < int32_t(o.Element.size()) && !uses; ++e)
                uses = std::binary_search(lines.begin(), lines.end(), o.Element[size_t(e)].Number);
            if (uses) o.Shape = int16_t(Get_Object_Shape_AllTime(m, n));
        }
    } else {
        s_.Obj.Moved = true;
    }
    // Derived data is renewed after the last coordinate change: object rectangles, line
    // connections, then the picking indices, without which later clicks would be tested against
    // the old positions.
    Set_All_Object_Rect(m);
    // The moved lines may have left or met other lines' ends.
    Check_Line_Connection(m, nullptr);
    s_.Picking.Make_Line_Index();
    s_.Picking.Make_Point_Index();
    return true;
}

bool Panel_Mouse::Drop_CorePoint() {
    const int32_t p = point_;
    point_ = -1;
    Map_Object& o = s_.Map().Edit_Object;
    // A press and release without movement leaves the point untouched and reports no change. The
    // index is also checked against the current size before use.
    if (!moved_ || p < 0 || p >= int32_t(o.Center.size())) return false;
    const Point_Data q = Drag_Point();
    o.Center[size_t(p)].X = q.X;
    o.Center[size_t(p)].Y = q.Y;
    return true;
}

bool Panel_Mouse::Line_Up(Panel_Gesture g, float x, float y, bool right) {
    bool changed = false;
    // Releasing with the right button abandons the drag: nothing is written and the gesture still
    // ends below.
    if (g == Panel_Gesture::Point_Drag && !right && moved_) {
        Map_Line& l = s_.Map().Edit_Line;
        const int32_t n = Line_Vertex_Count(l);
        if (vertex_ >= 0 && vertex_ < n) {
            const Point_Data q = Drag_Point();
            if (joint_) {
                l.Points[0] = l.Points[size_t(n - 1)] = q;
            } else {
                l.Points[size_t(vertex_)] = q;
            }
            s_.Line.Renew_Page_Info();
            changed = true;
        }
    } else if (g == Panel_Gesture::Whole_Drag && !right) {
        changed = Drop(x - down_.X, y - down_.Y);
    }
    Set_Gesture(Panel_Gesture::None);
    return changed;
}

bool Panel_Mouse::Object_Up(Panel_Gesture g, float x, float y, bool right) {
    bool changed = false;
    if (g == Panel_Gesture::Point_Drag && !right) changed = Drop_CorePoint();
    if (g == Panel_Gesture::Whole_Drag && !right) changed = Drop(x - down_.X, y - down_.Y);
    Set_Gesture(Panel_Gesture::None);
    // Runs on each release in this mode, whether or not anything changed.
    s_.Show_Object_Page();
    return changed;
}

bool Panel_Mouse::Selection_Up(Panel_Gesture g, float x, float y, bool right) {
    // The order of the conditions matters: Drop modifies the map, so it must come last and run
    // only when the others hold.
    const bool changed = g == Panel_Gesture::Whole_Drag && !right && moved_ && Drop(x - down_.X, y - down_.Y);
    Set_Gesture(Panel_Gesture::None);
    return changed;
}

// Only a point drag ends here: the members' clicks keep the gesture.  A
// member object's point is dropped by either button.
bool Panel_Mouse::Aggr_Up(Panel_Gesture g, float, float, bool) {
    if (g != Panel_Gesture::Point_Drag) return false;
    const bool changed = Drop_CorePoint();
    Set_Gesture(Panel_Gesture::None);
    return changed;
}

bool Panel_Mouse::Up(float x, float y, bool right) {
    const Panel_Gesture g = Gesture();
    // The release position is stored before the handler runs, so a drop uses the final position
    // even if no move event came between.
    if (g == Panel_Gesture::Point_Drag || g == Panel_Gesture::Whole_Drag) now_ = {x, y};
    moved_ = moved_ || x != down_.X || y != down_.Y;
    const Mode_Rule* rule = Rule();
    const bool changed = rule && rule->Release && (this->*rule->Release)(g, x, y, right);
    // Cleared after the handler, which still needs the grabbed index and the joint flag.
    vertex_ = point_ = -1;
    joint_ = false;
    return changed;
}

// Every gesture ends, a held press on empty map too: a later move with the
// button down would otherwise start a whole-item drag that no press began
// and whose release the tool no longer takes.
void Panel_Mouse::Cancel() {
    // No coordinates have to be restored, since a drag writes them on release and until then just
    // records positions.
    vertex_ = point_ = -1;
    joint_ = false;
    Set_Gesture(Panel_Gesture::None);
}
