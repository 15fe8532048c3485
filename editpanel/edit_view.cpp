/*
 * Draws the map editor's view on a canvas in layers, later ones covering earlier ones: lines,
 * representative-point marks, names, then whatever is being edited or selected. EditMapping_Main
 * runs the layers and calls save between the resting view and the edited part, while the smaller
 * methods also serve to update or erase one piece. Stored lines and object points are tested
 * against the visible rectangle before they are drawn. The record shared between drawings carries
 * the name-limit result and the list of highlighted lines, which a rebuilding call writes and a
 * later call replays.
 */
#include "editpanel/edit_view.h"

#include <algorithm>

#include "draw/canvas.h"
#include "draw/line_pattern.h"
#include "draw/primitives.h"
#include "draw/text_draw.h"
#include "editor/editor_draw.h"
#include "editpanel/aggr_outline.h"
#include "editpanel/edit_session.h"
#include "mapdata/time_query.h"
#include "styles/style_presets.h"

namespace {

// Touching edges count as meeting: with a ending at X 10 and b starting at X 10, 10 < 10 is false,
// so the line is still drawn.
bool Edit_View_Rect_Meets(const Rect_Data& a, const Rect_Data& b) {
    return !(a.X2 < b.X1 || a.X1 > b.X2 || a.Y2 < b.Y1 || a.Y1 > b.Y2);
}

// Takes the smaller of the stored count and the vector's length, and at least 0, so callers can
// index below the result even when the two disagree.
int32_t Edit_View_Line_Points(const Map_Line& l) {
    return std::max<int32_t>(0, std::min<int32_t>(l.Point_Num, int32_t(l.Points.size())));
}

}  // namespace

// The options are copied, while the canvas, session and record are held by reference and must
// outlive this object. The visible rectangle is taken once here, so a view that has moved since
// needs a new Edit_View.
Edit_View::Edit_View(Draw_Canvas& dc, Edit_Session& session, Edit_View_Record& record,
                     const MapEditor_Option_Info& options)
    : dc_(dc), s_(session), r_(record), o_(options) {
    visible_ = dc.Context().Map_View.Visible_Rect;
    // The tests below assume X1 <= X2 and Y1 <= Y2; with a reversed rectangle In_View would reject
    // every point.
    if (visible_.X1 > visible_.X2) std::swap(visible_.X1, visible_.X2);
    if (visible_.Y1 > visible_.Y2) std::swap(visible_.Y1, visible_.Y2);
}

const Map_Object& Edit_View::Object(int32_t object) const { return s_.Map().Object_at(object); }

bool Edit_View::In_View(float x, float y) const {
    return x >= visible_.X1 && x <= visible_.X2 && y >= visible_.Y1 && y <= visible_.Y2;
}

// Stops as soon as the count of target objects in view reaches Max_Name_Count. With a limit of 3,
// two such objects still return true and the third returns false.
bool Edit_View::Names_Fit_Screen() const {
    const Map_Data& m = s_.Map();
    int32_t count = 0;
    for (int32_t i = 0; i < m.Current_Map_Info.Object_Num; ++i) {
        const Map_Object& o = m.Object_Data[size_t(i)];
        if (!o.Edit_Target || o.Center.empty()) continue;
        const CenterPoint_Time& c = o.Center[size_t(std::min<int32_t>(o.Center_Num, int32_t(o.Center.size())) - 1)];
        if (In_View(c.X, c.Y) && ++count >= o_.Max_Name_Count) return false;
    }
    return true;
}

void Edit_View::EditMapping_Main(const std::function<void()>& save) {
    Map_Data& m = s_.Map();
    const Map_Editor_State& st = s_.State();
    const int32_t lines = m.Current_Map_Info.Line_Num;
    // -2 matches no line index, so outside line editing the walk below skips nothing. In line
    // editing the stored copy is left out, since Draw_Edit_Line draws the working one later.
    const int32_t edited = st.Mouse_Mode == Mode_Edit_Line ? s_.Line.Number : -2;
    // 1, 2: lines that are not edit targets (when shown), then the targets
    // (listed by the first walk, so that the lines are walked once).
    std::vector<int32_t>& targets = targets_;
    targets.clear();
    for (int32_t i = 0; i < lines; ++i) {
        if (i == edited) continue;
        if (m.Line_Data[size_t(i)].Edit_Target)
            targets.push_back(i);
        else if (o_.Show_Other_Lines != 0)
            Draw_Map_Line(i, o_.Other_Line_Color);
    }
    // A second pass, so that no other line is painted over a target.
    for (int32_t i : targets) Draw_Map_Line(i, o_.Target_Line_Color);
    // 3: the per-screen limit, whenever names or default attributes are to
    // be drawn (the default attributes do not wait for the names to have
    // been switched on once).
    if (st.Obj_Name_F || st.DefAttr_Visible) r_.Names_Visible = Names_Fit_Screen();
    // 4: marks group by group; objects of another shape than their group's at once.
    std::vector<std::vector<int32_t>> table;
    const std::vector<int32_t> counts = Get_Objects_by_ObjGroup(m, -1, table);
    std::vector<Device_Point> batch;
    for (size_t g = 0; g < counts.size() && g < table.size(); ++g) {
        batch.clear();
        const int16_t shape = m.ObjectKind_Data[g].Shape;
        for (int32_t k = 0; k < counts[g]; ++k) {
            const int32_t i = table[g][size_t(k)];
            const Map_Object& o = m.Object_Data[size_t(i)];
            if (!o.Edit_Target) continue;
            // The batch is drawn in the group's shape, so an object of another shape has to go
            // through Draw_Object_CorePoint_Marks, which uses the object's own.
            if (o.Shape != shape) {
                Draw_Object_CorePoint_Marks(i, false, false);
                continue;
            }
            for (int32_t c = 0; c < o.Center_Num && c < int32_t(o.Center.size()); ++c) {
                const CenterPoint_Time& p = o.Center[size_t(c)];
                if (In_View(p.X, p.Y)) batch.push_back(MapPoint_to_ScrPoint(dc_.Context(), p.X, p.Y));
            }
        }
        if (!batch.empty()) Draw_Group_CorePoint_Marks(batch, int32_t(g));
    }
    // 5: names.
    if (r_.Names_Visible)
        for (int32_t i = 0; i < m.Current_Map_Info.Object_Num; ++i)
            if (m.Object_Data[size_t(i)].Edit_Target && i != s_.Obj.Edit_Object_Number) Draw_Object_Name(i, true);
    // 6: the view without what is being edited.
    if (save) save();
    // 7: what is being edited, its line list recorded afresh (the working
    // object or the selection may have changed since the last drawing).
    switch (st.Mouse_Mode) {
    case Mode_Edit_Object:
    case Mode_Edit_Aggregated: Draw_Object(-1, true, true); break;
    case Mode_Edit_Line: Draw_Edit_Line(true); break;
    case Mode_Multi_Object: Draw_Selected_Objects(true, true); break;
    case Mode_Multi_Line: Draw_Selected_Lines(Edit_View_Red); break;
    default: break;
    }
}

// Numbers outside the map are ignored, which lets callers pass element and list numbers unchecked.
// points_ is reused from call to call, so its content holds just until the next line is drawn.
void Edit_View::Draw_Map_Line(int32_t line, int32_t colour) {
    const Map_Data& m = s_.Map();
    if (line < 0 || line >= m.Current_Map_Info.Line_Num) return;
    const Map_Line& l = m.Line_Data[size_t(line)];
    if (!Edit_View_Rect_Meets(l.Rect, visible_)) return;
    // The two target colours are exchanged for their counterparts when the line is not an edit
    // target, so a highlighted object still shows which of its lines are targets.
    if (!l.Edit_Target) {
        if (colour == o_.Target_Line_Color)
            colour = o_.Other_Line_Color;
        else if (colour == o_.Edit_Object_Line_Color)
            colour = o_.Edit_Object_Other_Line_Color;
    }
    // Width 1 needs at most one kind entry, with Start and End both -1; a second entry, or a Start
    // or End other than -1, gives width 2.
    const bool plain = l.Kind_Num <= 1 && (l.Kind.empty() || (l.Kind[0].Start == -1 && l.Kind[0].End == -1));
    const int32_t n = Edit_View_Line_Points(l);
    if (n == 0) return;
    points_.resize(size_t(n) + 1);
    // Repeated device points are left out as they are made; the ends stay.
    const int32_t k = MapPoints_to_Distinct_ScrPoints(dc_.Context(), n, l.Points.data(), points_.data());
    if (k < 1) return;
    const Device_Point ends[2] = {points_[0], points_[size_t(k - 1)]};
    // A line that shrinks to one device point (k = 1) has nothing to stroke but can still receive
    // its node mark below.
    if (k >= 2) Draw_Polyline_Solid(k, points_.data(), colour, plain ? 1 : 2, dc_);
    if (s_.State().NodePrint_F) {
        for (const Device_Point& d : ends)
            Draw_Rectangle(d.X - 2, d.Y - 2, d.X + 3, d.Y + 3, Edit_View_Red, Edit_View_Red, 1, 0, dc_);
    }
}

// Erasing repeats the same strokes in background colours instead of restoring pixels, so it has to
// run with the same line and view as the drawing it removes.
void Edit_View::Draw_Edit_Line(bool draw) {
    const Map_Line& l = s_.Map().Edit_Line;
    const int32_t n = Edit_View_Line_Points(l);
    if (n == 0) return;
    const int32_t back = o_.Editor_Back_Color;
    auto c = [&](int32_t colour) { return draw ? colour : back; };
    std::vector<Device_Point> d(size_t(n) + 1);
    const int32_t k = MapPoints_to_ScrPoints(dc_.Context(), n, l.Points.data(), d.data(), false, false);
    if (k < 1) return;
    const Line_Pattern& base = Context_Styles(dc_.Context()).Default_Line_Pattern;
    const Line_Pattern pattern = Set_LinePattern_Color_Width(base, c(Edit_View_Red), 1);
    if (k >= 2) Draw_Pattern_Line(d.data(), k, pattern, dc_, 2);
    for (int32_t i = 0; i < k; ++i) Draw_Circle(d[size_t(i)].X, d[size_t(i)].Y, 3, c(Edit_View_Magenta), c(0), 1, 0, dc_);
    // The two ends are drawn after the plain vertices and one pixel larger, so they cover those
    // circles; teal marks the first vertex and cyan the last, which shows the line's direction.
    Draw_Circle(d[0].X, d[0].Y, 4, c(Edit_View_Teal), c(0), 1, 0, dc_);
    const Device_Point e = d[size_t(k - 1)];
    Draw_Circle(e.X, e.Y, 4, c(Edit_View_Cyan), c(0), 1, 0, dc_);
    // A small E beside the last vertex (white when erased).
    const Line_Pattern stroke = Set_LinePattern_Color_Width(base, draw ? 0 : 0xFFFFFF, 1);
    for (int dy : {-2, 0, 2}) Draw_Line_2Point(e.X - 1, e.Y + dy, e.X + 2, e.Y + dy, stroke, dc_, 2);
    Draw_Line_2Point(e.X - 1, e.Y - 2, e.X - 1, e.Y + 2, stroke, dc_, 2);
}

// With rebuild, the line list is emptied and written again by the method for the object's type;
// without it, the recorded lines are drawn from the list. That is right only while the object's
// lines are as they were at the last rebuild.
void Edit_View::Draw_Object(int32_t object, bool highlight, bool rebuild) {
    const Map_Data& m = s_.Map();
    const Map_Object& o = Object(object);
    const bool aggregated = o.Kind >= 0 && o.Kind < m.Current_Map_Info.ObjectKind_Num &&
                            m.ObjectKind_Data[size_t(o.Kind)].Type == ObjGroup_Aggregated;
    if (rebuild) {
        // Both drawing methods append to the list, so without this the lines of the previous
        // object would be replayed too.
        r_.Object_Line_List.clear();
        if (aggregated)
            Draw_AggrObject(object, highlight);
        else
            Draw_Normal_Object(object, highlight);
    } else {
        Redraw_Object_Line_List(highlight);
        if (aggregated) Draw_AggrObject(object, highlight);
    }
    Draw_Object_Name(object, true);
}

void Edit_View::Draw_Normal_Object(int32_t object, bool highlight) {
    const Map_Object& o = Object(object);
    for (int32_t i = 0; i < o.Element_Num && i < int32_t(o.Element.size()); ++i) {
        const Object_Element& e = o.Element[size_t(i)];
        // An element with use periods gets its own colour only while highlighted. It is recorded
        // as -1 so that Redraw_Object_Line_List can choose the same colour later.
        const bool periods = highlight && e.Span_Num > 0;
        r_.Object_Line_List.push_back({e.Number, int16_t(periods ? -1 : 0)});
        Draw_Map_Line(e.Number, !highlight ? o_.Target_Line_Color
                                : periods  ? o_.Edit_Object_Period_Line_Color
                                           : o_.Edit_Object_Line_Color);
    }
    // Highlighting passes true as the erase argument, so the object's points are painted in the
    // background colour here; Draw_Selected_Objects draws them again in the highlight colour
    // afterwards.
    Draw_Object_CorePoint_Marks(object, false, highlight);
}

// An aggregated object's elements are object numbers, not lines, so its outline comes from
// Get_AggrOuterLine_AllTime and the elements serve to mark the member objects. It appends to the
// line list and leaves clearing to the caller.
void Edit_View::Draw_AggrObject(int32_t object, bool highlight) {
    const Map_Object& o = Object(object);
    for (int32_t l : Get_AggrOuterLine_AllTime(s_.Map(), s_.Obj.State(), object)) {
        r_.Object_Line_List.push_back({l, 0});
        Draw_Map_Line(l, highlight ? o_.Edit_Object_Line_Color : o_.Target_Line_Color);
    }
    Draw_Object_CorePoint_Marks(object, false, highlight);
    const int32_t objects = s_.Map().Current_Map_Info.Object_Num;
    for (int32_t i = 0; i < o.Element_Num && i < int32_t(o.Element.size()); ++i) {
        const int32_t member = o.Element[size_t(i)].Number;
        if (member >= 0 && member < objects) Draw_Object_CorePoint_Marks(member, highlight, false);
    }
}

// Replays the recorded lines without working out the object again. With highlight off the same
// lines are repainted in the target colour, which takes a highlight away.
void Edit_View::Redraw_Object_Line_List(bool highlight) {
    for (const Edit_View_Record::Entry& e : r_.Object_Line_List)
        Draw_Map_Line(e.Line, !highlight        ? o_.Target_Line_Color
                              : e.Period == -1 ? o_.Edit_Object_Period_Line_Color
                                               : o_.Edit_Object_Line_Color);
}

void Edit_View::Mark(Device_Point d, int16_t shape, int32_t s, int32_t fill, int32_t pen) {
    switch (shape) {
    case Shape_Polygon: Draw_Point_Squares(1, &d, s, fill, pen, 0, 0, dc_); break;
    case Shape_Line: {
        // For d = (100, 50) and s = 3 the corners are (100, 46), (97, 53) and (103, 53).
        const Device_Point t[3] = {{d.X, d.Y - s - 1}, {d.X - s, d.Y + s}, {d.X + s, d.Y + s}};
        Draw_Polygon(t, 3, fill, pen, 1, 0, dc_);
        break;
    }
    default: Draw_Point_Circles(1, &d, s, fill, pen, 1, 0, dc_); break;
    }
}

// Squares and circles go out in one call for the whole group, triangles one by one through Mark.
// The points must already be device points, picked for being in view.
void Edit_View::Draw_Group_CorePoint_Marks(const std::vector<Device_Point>& points, int32_t group) {
    const Map_Data& m = s_.Map();
    if (group < 0 || group >= m.Current_Map_Info.ObjectKind_Num || points.empty()) return;
    const Object_Kind& k = m.ObjectKind_Data[size_t(group)];
    const int32_t s = k.Type == s_.State().Targets.ObjGroupType ? 3 : 2;
    const int32_t n = int32_t(points.size());
    switch (k.Shape) {
    case Shape_Polygon: Draw_Point_Squares(n, points.data(), s, k.Color, 0, 0, 0, dc_); break;
    case Shape_Line:
        for (const Device_Point& d : points) Mark(d, Shape_Line, s, k.Color, 0);
        break;
    default: Draw_Point_Circles(n, points.data(), s, k.Color, 0, 1, 0, dc_); break;
    }
}

void Edit_View::Draw_Object_CorePoint_Marks(int32_t object, bool highlight, bool erase) {
    const Map_Data& m = s_.Map();
    const Map_Object& o = Object(object);
    const bool known = o.Kind >= 0 && o.Kind < m.Current_Map_Info.ObjectKind_Num;
    const Object_Kind* k = known ? &m.ObjectKind_Data[size_t(o.Kind)] : nullptr;
    // && binds tighter than ||, and both tighter than ?:, so the working object gets size 3
    // whatever its group.
    const int32_t s = object == -1 || (k && k->Type == s_.State().Targets.ObjGroupType) ? 3 : 2;
    int32_t fill = highlight ? o_.Edit_Object_Line_Color : (k ? k->Color : 0xFFFFFF), pen = 0;
    // Erasing overrides highlight and group colour, pen included; a pen left at 0 would keep a
    // black outline on the canvas.
    if (erase) fill = pen = o_.Editor_Back_Color;
    for (int32_t c = 0; c < o.Center_Num && c < int32_t(o.Center.size()); ++c) {
        const CenterPoint_Time& p = o.Center[size_t(c)];
        if (In_View(p.X, p.Y)) Mark(MapPoint_to_ScrPoint(dc_.Context(), p.X, p.Y), o.Shape, s, fill, pen);
    }
}

void Edit_View::Draw_Object_Name(int32_t object, bool draw) {
    // The per-screen limit holds back the default attribute as well as the name.
    if (!r_.Names_Visible) return;
    const Map_Data& m = s_.Map();
    const Map_Editor_State& st = s_.State();
    const Map_Object& o = Object(object);
    if (o.Center.empty()) return;
    const CenterPoint_Time& c = o.Center[size_t(std::min<int32_t>(o.Center_Num, int32_t(o.Center.size())) - 1)];
    if (!In_View(c.X, c.Y)) return;
    const Draw_Context& ctx = dc_.Context();
    const int32_t x = MapX_to_ScrX(ctx, c.X);
    int32_t y = MapY_to_ScrY(ctx, c.Y + st.Std_Dis / 2);
    Font_Info font = Context_Styles(ctx).Default_Font_Info;
    const int32_t back = o_.Editor_Back_Color;
    if (st.Obj_Name_F && !o.Names.empty()) {
        const Object_Name_Time& n = o.Names[size_t(std::min<int32_t>(o.Name_Num, int32_t(o.Names.size())) - 1)];
        font.Color = draw ? o_.Object_Name_Color : back;
        font.Size = float(o_.Object_Name_Size);
        Draw_Text(x, y, n.Name1, 1, 0, font, dc_, 2, 0, 0);
        if (!n.Name2.empty()) {
            font.Size = float(o_.Object_Name_Size - 1);
            Draw_Text(x, y + o_.Object_Name_Size, n.Name2, 1, 0, font, dc_, 2, 0, 0);
        }
        // y moves down only when a name was printed; with names off, the default attribute takes
        // the name's place.
        y += o_.Object_Name_Size + 2;
    }
    // The lookup goes by stored object number, so the working object (-1) shows its name without
    // an attribute.
    if (st.DefAttr_Visible && object >= 0) {
        const std::string v = DefAttr_Display_Value(m, object, st.DefAttr_Obk, st.DefAttr_AttrNum);
        if (!v.empty()) {
            font.Color = draw ? o_.DefAttr_Color : back;
            font.Size = float(o_.DefAttr_Size);
            Draw_Text(x, y, v, 1, 0, font, dc_, 2, 0, 0);
        }
    }
}

void Edit_View::Draw_Selected_Objects(bool highlight, bool rebuild) {
    const int32_t objects = s_.Map().Current_Map_Info.Object_Num;
    if (rebuild) {
        std::vector<Edit_View_Record::Entry> all;
        for (int32_t i = 0; i < objects; ++i) {
            if (!s_.Selection.Object_Selected(i)) continue;
            // Draw_Object empties the record for its own object, so the lines are copied into all
            // after each call and put back at the end; otherwise the record would keep just the
            // last object's lines.
            Draw_Object(i, highlight, true);
            all.insert(all.end(), r_.Object_Line_List.begin(), r_.Object_Line_List.end());
        }
        r_.Object_Line_List = std::move(all);
    } else {
        Redraw_Object_Line_List(highlight);
    }
    // A second pass, because Draw_Object erases the marks of a highlighted object and the lines of
    // a later object may run over marks of an earlier one.
    for (int32_t i = 0; i < objects; ++i)
        if (s_.Selection.Object_Selected(i)) Draw_Object_CorePoint_Marks(i, highlight, false);
}

void Edit_View::Draw_Selected_Lines(int32_t colour) {
    for (int32_t l : s_.Selection.Lines) Draw_Map_Line(l, colour);
}
