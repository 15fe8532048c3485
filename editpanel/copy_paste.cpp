// Copy and paste of lines and objects: a copy of several items keeps their
// numbers (pasted as they are then), a copy of the working line or object a
// snapshot; a paste centres the new items on the last press and leaves
// them selected or open for editing.
#include <algorithm>
#include <map>

#include "editpanel/edit_session.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_rect.h"

void Edit_Session::Copy_Selected_Lines() { Copy.Take_Lines(Selection.Lines); }

// Turns the selection's flag per object into a list of object numbers, ascending, since a copy of
// several objects is kept by number.
void Edit_Session::Copy_Selected_Objects() {
    std::vector<int32_t> objects;
    for (int32_t o = 0; o < Map().Current_Map_Info.Object_Num; ++o)
        if (Selection.Object_Selected(o)) objects.push_back(o);
    Copy.Take_Objects(objects);
}

void Edit_Session::Copy_Working_Line() { Copy.Take_Line(Map().Edit_Line); }

void Edit_Session::Copy_Working_Object() {
    // Members of aggregated objects are objects, not lines to copy.
    if (Obj.Group_Type() != ObjGroup_Normal) return;
    Copy.Take_Object(Map().Edit_Object);
}

// A new line, a copy of `source` (a line number, or -1 for the copied
// record) moved by (-dx, -dy), appended to the map; the extent grows to it.
int32_t Edit_Session::Copy_Line_for_Paste(int32_t source, float dx, float dy) {
    // A source of 0 or more is used as an index without a check, so callers filter out stale
    // numbers first.
    Map_Data& m = Map();
    // Taken by value: the resize and push_back below may move Line_Data, which would leave a
    // reference dangling.
    Map_Line l = source < 0 ? Copy.Line : m.Line_Data[size_t(source)];
    // Cuts the array to the counted vertices and sets Point_Num to match, so that array and count
    // agree in the new record.
    l.Points.resize(size_t(Line_Vertex_Count(l)));
    l.Point_Num = int32_t(l.Points.size());
    for (Point_Data& p : l.Points) {
        p.X -= dx;
        p.Y -= dy;
    }
    const int32_t n = m.Current_Map_Info.Line_Num;
    // Storage may be longer than Line_Num; cutting it makes the push_back land exactly at index n,
    // the number returned.
    m.Line_Data.resize(size_t(n));
    m.Line_Data.push_back(std::move(l));
    m.Current_Map_Info.Line_Num = n + 1;
    Set_Line_Rect(m, n);
    Extend_Rect_by_Rect(m.Line_Data[size_t(n)].Rect, m.Current_Map_Info.Extent);
    return n;
}

namespace {

// True when the object's elements name lines; the elements of an aggregated object name other
// objects and must not be looked up as lines.
bool Paste_Normal_Object(const Map_Data& m, const Map_Object& o) {
    return o.Kind >= 0 && o.Kind < m.Current_Map_Info.ObjectKind_Num &&
           m.ObjectKind_Data[size_t(o.Kind)].Type == ObjGroup_Normal;
}

// Shifts the centres of all periods by one offset, so their positions relative to each other stay.
void Paste_Move_Points(Map_Data& m, Map_Object& o, float dx, float dy) {
    for (CenterPoint_Time& c : o.Center) {
        c.X -= dx;
        c.Y -= dy;
        Extend_Rect_by_Point(c.X, c.Y, m.Current_Map_Info.Extent);
    }
}

}  // namespace

void Edit_Session::Past_Object_Line(bool line_editing) {
    Map_Data& m = Map();
    const float mx = State().MouseDown_X, my = State().MouseDown_Y;
    if (line_editing && Copy.Line_Mode == 1) {
        // Numbers that no longer name a line are left out.
        std::vector<int32_t> src;
        for (int32_t l : Copy.Lines)
            if (l >= 0 && l < m.Current_Map_Info.Line_Num) src.push_back(l);
        Rect_Data r{};
        for (size_t k = 0; k < src.size(); ++k) {
            const Rect_Data& q = m.Line_Data[size_t(src[k])].Rect;
            if (k == 0)
                r = q;
            else
                Extend_Rect_by_Rect(q, r);
        }
        // The offset is the old middle minus the press point, and it is subtracted later. Lines
        // spanning X 10 to 30 with a press at 50 give dx = 20 - 50 = -30, so they land at 40 to
        // 60, centred on 50.
        const float dx = (r.X1 + r.X2) / 2 - mx, dy = (r.Y1 + r.Y2) / 2 - my;
        Selection.Lines.clear();
        for (int32_t l : src) {
            const int32_t n = Copy_Line_for_Paste(l, dx, dy);
            // The copy brought along its source's use count, but no object refers to the new line
            // yet.
            m.Line_Data[size_t(n)].Use_Num = 0;
            Selection.Lines.push_back(n);
        }
        Check_Line_Connection(m, nullptr);
        Picking.Make_Line_Index();
        Page = Page_Multi_Line;
        host_.EnableOff();
        Set_Mode(Mode_Multi_Line);
    } else if (line_editing && Copy.Line_Mode == 0) {
        Map_Line& l = m.Edit_Line;
        l = Copy.Line;
        const int32_t n = Line_Vertex_Count(l);
        if (n == 0) return;
        // The line is placed by the midpoint of its two ends, not by the middle of its rectangle.
        const float dx = (l.Points[0].X + l.Points[size_t(n - 1)].X) / 2 - mx;
        const float dy = (l.Points[0].Y + l.Points[size_t(n - 1)].Y) / 2 - my;
        for (Point_Data& p : l.Points) {
            p.X -= dx;
            p.Y -= dy;
        }
        l.Use_Num = 0;
        l.Edit_Target = true;
        l.Rect = {l.Rect.X1 - dx, l.Rect.Y1 - dy, l.Rect.X2 - dx, l.Rect.Y2 - dy};
        // A number equal to Line_Num marks a line not yet in the map: registering appends it, and
        // deleting refuses it.
        Line.Number = m.Current_Map_Info.Line_Num;
        Line.Delete_Enabled = false;
        host_.EnableOff();
        Page = Page_Line;
        Line.Renew_Page_Info();
        Set_Mode(Mode_Edit_Line);
    } else if (!line_editing && Copy.Object_Mode == 1) {
        std::vector<int32_t> src;
        for (int32_t o : Copy.Objects)
            if (o >= 0 && o < m.Current_Map_Info.Object_Num) src.push_back(o);
        Rect_Data r{};
        for (size_t k = 0; k < src.size(); ++k) {
            const Map_Object& o = m.Object_Data[size_t(src[k])];
            if (o.Center.empty()) continue;
            if (k == 0) r = {o.Center[0].X, o.Center[0].Y, o.Center[0].X, o.Center[0].Y};
            Extend_Rect_by_Point(o.Center[0].X, o.Center[0].Y, r);
        }
        const float dx = (r.X1 + r.X2) / 2 - mx, dy = (r.Y1 + r.Y2) / 2 - my;
        // The lines of the copied normal objects, each copied once and used
        // by as many new objects as old ones used it.
        std::map<int32_t, int32_t> uses, copy_of;
        for (int32_t o : src) {
            const Map_Object& x = m.Object_Data[size_t(o)];
            if (!Paste_Normal_Object(m, x)) continue;
            for (int32_t e = 0; e < x.Element_Num && e < int32_t(x.Element.size()); ++e) {
                const int32_t l = x.Element[size_t(e)].Number;
                if (l >= 0 && l < m.Current_Map_Info.Line_Num) ++uses[l];
            }
        }
        for (const auto& [l, count] : uses) {
            copy_of[l] = Copy_Line_for_Paste(l, dx, dy);
            m.Line_Data[size_t(copy_of[l])].Use_Num = count;
        }
        const int32_t first = m.Current_Map_Info.Object_Num;
        // Makes the new objects' numbers start exactly at first, which the loops below count on.
        m.Object_Data.resize(size_t(first));
        for (int32_t o : src) {
            // A copy by value, because the push_back at the end of the loop may move Object_Data.
            Map_Object x = m.Object_Data[size_t(o)];
            x.Succession.clear();
            x.Succession_Num = 0;
            for (Object_Name_Time& nm : x.Names) {
                // An empty name stays empty, so no object ends up named just "(2)".
                if (!nm.Name1.empty()) nm.Name1 += "(2)";
                if (!nm.Name2.empty()) nm.Name2 += "(2)";
            }
            Paste_Move_Points(m, x, dx, dy);
            // Only normal objects are pointed at the copied lines; a pasted aggregated object
            // keeps referring to the original members. The count check keeps copy_of[] from
            // inserting a 0 for a number that was not copied.
            if (Paste_Normal_Object(m, x))
                for (Object_Element& e : x.Element)
                    if (copy_of.count(e.Number)) e.Number = copy_of[e.Number];
            m.Object_Data.push_back(std::move(x));
        }
        m.Current_Map_Info.Object_Num = int32_t(m.Object_Data.size());
        for (int32_t o = first; o < m.Current_Map_Info.Object_Num; ++o) Set_Object_Rect(m, o);
        Check_Line_Connection(m, nullptr);
        Picking.Make_Line_Index();
        Picking.Make_Point_Index();
        // The selection holds one flag per object, so it is sized anew to the grown count before
        // the pasted objects are marked.
        Selection.Objects.assign(size_t(m.Current_Map_Info.Object_Num), false);
        for (int32_t o = first; o < m.Current_Map_Info.Object_Num; ++o) Selection.Objects[size_t(o)] = true;
        Page = Page_Multi_Object;
        host_.EnableOff();
        Set_Mode(Mode_Multi_Object);
        Obj.Moved = false;
    } else if (!line_editing && Copy.Object_Mode == 0) {
        // Works on a local copy, so that the snapshot can be pasted again unchanged.
        Map_Object o = Copy.Object;
        if (o.Center.empty()) return;
        o.Succession.clear();
        o.Succession_Num = 0;
        const float dx = o.Center[0].X - mx, dy = o.Center[0].Y - my;
        o.Element.resize(size_t(std::max(0, o.Element_Num)));
        for (Object_Element& e : o.Element) {
            // One copy per element, even when two elements name one line.
            if (e.Number < 0 || e.Number >= m.Current_Map_Info.Line_Num) continue;
            // The snapshot holds only line numbers, so the geometry comes from the map as it is
            // now, not as it was when the object was copied.
            e.Number = Copy_Line_for_Paste(e.Number, dx, dy);
            m.Line_Data[size_t(e.Number)].Use_Num = 1;
        }
        for (Object_Name_Time& nm : o.Names) nm.Name1 += "(2)";
        if (!o.Names.empty()) Obj.Name_Box = {o.Names[0].Name1, o.Names[0].Name2};
        Paste_Move_Points(m, o, dx, dy);
        o.Edit_Target = true;
        const int32_t n = m.Current_Map_Info.Object_Num;
        m.Object_Data.resize(size_t(n));
        m.Object_Data.push_back(o);
        m.Current_Map_Info.Object_Num = n + 1;
        Set_Object_Rect(m, n);
        // The object is already stored, unlike a single pasted line; Edit_Object is a working copy
        // of it, and Delete_Enabled is on because it counts as an existing object.
        m.Edit_Object = m.Object_Data[size_t(n)];
        Obj.Edit_Object_Number = n;
        Check_Line_Connection(m, nullptr);
        Picking.Make_Line_Index();
        Picking.Make_Point_Index();
        host_.EnableOff();
        Obj.Delete_Enabled = true;
        Show_Object_Page();
        Set_Mode(Mode_Edit_Object);
    }
}
