// The selections of several lines or objects: starting them empty, from a
// range or a search, and "全ライン選択" for the edited object.
#include <algorithm>

#include "editpanel/edit_session.h"

// Line selection starts with an empty list of line numbers, which is possible on a map without
// lines. Object selection needs at least one object, because it keeps one flag per object number.
bool Edit_Session::Start_Multi_Selection(bool line_editing) {
    if (line_editing) {
        Selection.Lines.clear();
        Page = Page_Multi_Line;
        Set_Mode(Mode_Multi_Line);
        return true;
    }
    const int32_t n = Map().Current_Map_Info.Object_Num;
    if (n <= 0) {
        port_.Tell("オブジェクトが作成されていません。", true, true);
        host_.EnableOn();
        return false;
    }
    Selection.Objects.assign(size_t(n), false);
    Page = Page_Multi_Object;
    Set_Mode(Mode_Multi_Object);
    Obj.Moved = false;
    return true;
}

bool Edit_Session::Select_Lines_in_Range(const Rect_Data& r) {
    const Map_Data& m = Map();
    Selection.Lines.clear();
    for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) {
        const Map_Line& l = m.Line_Data[size_t(i)];
        // The test uses the line's stored bounding rectangle, not its vertices.
        if (l.Edit_Target && Check_Rect_Relation(l.Rect, r) == 1) Selection.Lines.push_back(i);
    }
    // With nothing found the page and mode stay as they were, but the previous line selection is
    // already gone.
    if (Selection.Lines.empty()) return false;
    Page = Page_Multi_Line;
    Set_Mode(Mode_Multi_Line);
    host_.EnableOff();
    return true;
}

namespace {
// A Kind outside the group table matches no type, so it is tested before it is used as an index.
bool Selection_Group_Type_Is(const Map_Data& m, const Map_Object& o, int32_t type) {
    return o.Kind >= 0 && o.Kind < m.Current_Map_Info.ObjectKind_Num && m.ObjectKind_Data[size_t(o.Kind)].Type == type;
}
}  // namespace

// The selection made, the multi-object mode entered; false with nothing
// selected.
bool Edit_Session::Enter_Object_Selection() {
    // Callers fill Selection.Objects first; when no flag is set, page, mode and Moved stay
    // untouched.
    if (Selection.Object_Count() == 0) return false;
    Page = Page_Multi_Object;
    host_.EnableOff();
    Set_Mode(Mode_Multi_Object);
    Obj.Moved = false;
    return true;
}

bool Edit_Session::Select_Objects_in_Range(const Rect_Data& r) {
    const Map_Data& m = Map();
    const int32_t n = m.Current_Map_Info.Object_Num;
    if (n <= 0) return false;
    Selection.Objects.assign(size_t(n), false);
    for (int32_t i = 0; i < n; ++i) {
        const Map_Object& o = m.Object_Data[size_t(i)];
        if (!o.Edit_Target || !Selection_Group_Type_Is(m, o, Obj.Group_Type())) continue;
        // One representative point inside the range is enough, and a point exactly on its border
        // counts as inside.
        for (int32_t c = 0; c < o.Center_Num && c < int32_t(o.Center.size()); ++c) {
            const CenterPoint_Time& p = o.Center[size_t(c)];
            if (p.X >= r.X1 && p.X <= r.X2 && p.Y >= r.Y1 && p.Y <= r.Y2) {
                Selection.Objects[size_t(i)] = true;
                break;
            }
        }
    }
    return Enter_Object_Selection();
}

bool Edit_Session::Multi_Object_Select(const std::vector<int32_t>& objects) {
    const Map_Data& m = Map();
    const int32_t n = m.Current_Map_Info.Object_Num;
    // Numbers out of range and objects that are not edit targets are dropped silently. A number
    // given twice does no harm, since its flag is just set again.
    Selection.Objects.assign(size_t(std::max(n, 0)), false);
    for (int32_t o : objects)
        if (o >= 0 && o < n && m.Object_Data[size_t(o)].Edit_Target) Selection.Objects[size_t(o)] = true;
    return Enter_Object_Selection();
}

// Adds to the edited object each line, or each member object for an aggregated group, that its
// group permits and that it does not use yet. Elements already there keep their place and their
// periods; new ones follow in number order.
void Edit_Session::AllLineObjectSelect() {
    Map_Data& m = Map();
    Map_Object& o = m.Edit_Object;
    if (o.Kind < 0 || o.Kind >= m.Current_Map_Info.ObjectKind_Num) return;
    const Object_Kind& g = m.ObjectKind_Data[size_t(o.Kind)];
    std::vector<bool> have;
    const bool aggregated = Obj.Group_Type() == ObjGroup_Aggregated;
    const int32_t count = aggregated ? m.Current_Map_Info.Object_Num : m.Current_Map_Info.Line_Num;
    have.assign(size_t(std::max(count, 0)), false);
    // Makes the array exactly as long as Element_Num, so that entries past the count do not come
    // back to life when new ones are appended and the count is taken from the size.
    o.Element.resize(size_t(std::max(0, o.Element_Num)));
    for (const Object_Element& e : o.Element)
        if (e.Number >= 0 && e.Number < count) have[size_t(e.Number)] = true;
    for (int32_t i = 0; i < count; ++i) {
        if (have[size_t(i)]) continue;
        bool ok = false;
        if (aggregated) {
            const Map_Object& d = m.Object_Data[size_t(i)];
            // The edited object itself is left out, so it cannot become its own member.
            ok = d.Edit_Target && i != Obj.Edit_Object_Number && d.Kind >= 0 && d.Kind < int32_t(g.Use_ObjGroup.size()) &&
                 g.Use_ObjGroup[size_t(d.Kind)];
        } else {
            const Map_Line& l = m.Line_Data[size_t(i)];
            // One permitted kind is enough: a line with kinds 2 and 5 is taken when the group uses
            // only 5. The loop stops at the first match.
            for (int32_t k = 0; l.Edit_Target && k < l.Kind_Num && k < int32_t(l.Kind.size()) && !ok; ++k) {
                const int32_t kind = l.Kind[size_t(k)].Kind;
                ok = kind >= 0 && kind < int32_t(g.Use_LineKind.size()) && g.Use_LineKind[size_t(kind)];
            }
        }
        if (ok) o.Element.push_back({i, 0, {}});
    }
    o.Element_Num = int32_t(o.Element.size());
    Show_Object_Page();
    host_.EditMapping(true);
}
