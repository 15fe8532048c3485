/*
 * Carries out the editing panel's commands on a map: opening a line or object, changing,
 * registering, cancelling or deleting it, and acting on whole selections. Work is done on the
 * copies in Edit_Line and Edit_Object; Line.Number and Obj.Edit_Object_Number tell which stored
 * record a copy belongs to, and a number equal to the map's count means a new one. Registering
 * checks the copy, writes it back and then updates what rests on it: rectangles, the map extent,
 * line end states and the indexes in Picking. Page and the mouse mode follow along, and the End
 * methods return both to rest.
 */
#include "editpanel/edit_session.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "common/object_name.h"
#include "common/text_split.h"
#include "mapdata/dates.h"
#include "mapdata/distance.h"
#include "mapdata/line_joining.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"
#include "mapdata/map_rect.h"
#include "mapdata/polygon.h"
#include "mapdata/projection.h"
#include "mapdata/ring_search.h"
#include "mapdata/time_query.h"

namespace {

const std::string CRLF = "\r\n";

int32_t Vertex_Count(const Map_Line& l) { return Line_Vertex_Count(l); }

}  // namespace

Edit_Session::Edit_Session(Map_Editor_Host& host, Panel_Port& port)
    : Obj(host), Picking(host, port), Line(host, port, Picking, Page), host_(host), port_(port) {}

// Adds the group type being edited to the search, so callers give only the place, the reach and
// the checks.
int32_t Edit_Session::NearCore(float x, float y, float base, bool check_type, bool multi_check) {
    return Picking.Near_Core(x, y, base, check_type, Obj.Group_Type(), multi_check);
}

// A number of -1 means that nothing is open. The mouse mode and the object selection are left as
// they are.
void Edit_Session::Init() {
    Line.Selected_Point = -1;
    Obj.Edit_Object_Number = -1;
    Line.Number = -1;
    Selection.Lines.clear();
    Page = Page_Hidden;
    Copy = {};
}

// The range check comes first, because an object without a group may carry a number that is no
// valid index.
bool Edit_Session::Normal_Group(int32_t g) const {
    const Map_Data& m = host_.Edited_Map();
    return g >= 0 && g < m.Current_Map_Info.ObjectKind_Num && m.ObjectKind_Data[size_t(g)].Type == ObjGroup_Normal;
}

// The counter grows even when the mode stays the same, so a change in it shows that some command
// set a mode in between.
void Edit_Session::Set_Mode(int32_t mode) {
    State().Mouse_Mode = mode;
    ++mode_settings_;
}

// ---- indexes -------------------------------------------------------------------

// ---- objects -------------------------------------------------------------------

void Edit_Session::Object_Select(int32_t n) {
    Map_Data& m = Map();
    if (n < 0 || n >= m.Current_Map_Info.Object_Num) return;
    Obj.Edit_Object_Number = n;
    host_.EnableOff();
    // The stored shape is brought up to date before the record is copied, so the working copy
    // starts with the same shape as the map.
    m.Object_Data[size_t(n)].Shape = int16_t(Get_Object_Shape_AllTime(m, n));
    m.Edit_Object = m.Object_Data[size_t(n)];
    Obj.Delete_Enabled = true;
    Show_Object_Page();
    Obj.Moved = false;
    Set_Mode(Obj.Group_Type() == ObjGroup_Aggregated ? Mode_Edit_Aggregated : Mode_Edit_Object);
}

bool Edit_Session::New_Obj_Line(bool line_editing) {
    Map_Data& m = Map();
    if (line_editing) {
        New_Line_DataSet();
        Line.Delete_Enabled = false;
        Line.Renew_Page_Info();
        Set_Mode(Mode_Edit_Line);
        return true;
    }
    // A new object needs at least one group of the type being edited; without one, the user is
    // told, the host is enabled again and nothing is opened.
    bool any = false;
    for (int32_t g = 0; g < m.Current_Map_Info.ObjectKind_Num; ++g)
        any = any || m.ObjectKind_Data[size_t(g)].Type == Obj.Group_Type();
    if (!any) {
        port_.Tell("編集するタイプのオブジェクトグループがありません。", true);
        host_.EnableOn();
        return false;
    }
    const Rect_Data v = host_.Visible_Map_Rect();
    Obj.View_Center = {(v.X1 + v.X2) / 2, (v.Y1 + v.Y2) / 2};
    New_Object_DataSet(m, Obj.State());
    Obj.Delete_Enabled = false;
    Show_Object_Page();
    Set_Mode(Obj.Group_Type() == ObjGroup_Aggregated ? Mode_Edit_Aggregated : Mode_Edit_Object);
    return true;
}

void Edit_Session::New_Line_DataSet() {
    Map_Data& m = Map();
    // The new line takes the next free number but is not in Line_Data until it is registered.
    Line.Number = m.Current_Map_Info.Line_Num;
    Map_Line& l = m.Edit_Line;
    l = Map_Line{};
    Init_Line(l);
    const Rect_Data v = host_.Visible_Map_Rect();
    // The start line is horizontal, a fifth of the view wide and centred. A view of X 0 to 100 and
    // Y 0 to 60 gives w = 10 and the vertices (40, 30), (50, 30) and (60, 30).
    const float cx = (v.X1 + v.X2) / 2, cy = (v.Y1 + v.Y2) / 2, w = (v.X2 - v.X1) / 10;
    l.Point_Num = 3;
    l.Edit_Target = true;
    l.Points = {{cx - w, cy}, {0, cy}, {cx + w, cy}};
    // The middle vertex is computed from the two outer ones, replacing the 0 it was given above.
    l.Points[1].X = (l.Points[0].X + l.Points[2].X) / 2;
    // A remembered kind beyond the current list gives way to kind 0.
    l.Kind[0].Kind = Line.Last_Kind < m.Current_Map_Info.LineKind_Num ? Line.Last_Kind : 0;
    Line.Chosen_Kind = l.Kind[0].Kind;
}

// Rebuilds the whole page from Edit_Object, so it has to run after a change to that object, not
// before it.
void Edit_Session::Show_Object_Page() {
    Map_Data& m = Map();
    Map_Object& o = m.Edit_Object;
    o.Shape = int16_t(Get_Object_Shape_AllTime(m, -1));
    Object_Page_Info p;
    const int32_t g = o.Kind;
    const bool has_g = g >= 0 && g < m.Current_Map_Info.ObjectKind_Num;
    const Object_Kind* k = has_g ? &m.ObjectKind_Data[size_t(g)] : nullptr;
    const bool point_or_line = k && (k->Shape == Shape_Point || k->Shape == Shape_Line);
    p.GSet_Enabled = !point_or_line;
    // Boundary lines can be set only where elements are lines, which is also what
    // Set_Boundary_Lines demands.
    p.Boundary_Enabled = !point_or_line && Obj.Group_Type() == ObjGroup_Normal;
    p.Shape_Text = std::string("形状：") + Object_Shape_Word(o.Shape);
    // The gap item is for an object whose group wants a polygon while its lines form only a line,
    // that is, do not close.
    p.Gap_Enabled = k && k->Shape == Shape_Polygon && o.Shape == Shape_Line && Obj.Group_Type() == ObjGroup_Normal;
    p.Group = g;
    p.Group_Enabled = k && k->Mesh == -1;
    // In time-space mode the names are listed with their periods; otherwise the first name is
    // loaded into the two boxes, overwriting what was typed there.
    if (State().TimeSpaceMode_Flag) {
        for (int32_t i = 0; i < o.Name_Num && i < int32_t(o.Names.size()); ++i)
            p.Name_Times.push_back(Get_ObjectNameTime_String(o.Names[size_t(i)]));
    } else if (!o.Names.empty()) {
        Obj.Name_Box = {o.Names[0].Name1, o.Names[0].Name2};
    }
    Obj.Page_Info = p;
    Page = Page_Object;
}

// Checks the working object in turn for names, group, elements and shape, and asks the user where
// a problem may be accepted. False means it must not be stored and stays open. Names from the
// boxes are written into Edit_Object early, so they remain there even if a later step refuses.
bool Edit_Session::Check_Object_for_Regist(int32_t n) {
    Map_Data& m = Map();
    Map_Object& o = m.Edit_Object;
    if (!State().TimeSpaceMode_Flag) {
        if (Obj.Name_Box[0].empty() && Obj.Name_Box[1].empty()) {
            port_.Tell("オブジェクト名が設定されていません", true, true);
            return false;
        }
        // A name given only in the second box moves to the first, and a second name equal to the
        // first is dropped: ("", "A") and ("A", "A") both become ("A", "").
        if (Obj.Name_Box[0].empty()) {
            Obj.Name_Box[0] = Obj.Name_Box[1];
            Obj.Name_Box[1].clear();
        }
        if (Obj.Name_Box[0] == Obj.Name_Box[1]) Obj.Name_Box[1].clear();
        if (o.Names.empty()) o.Names.resize(1);
        o.Names[0].Name1 = Obj.Name_Box[0];
        o.Names[0].Name2 = Obj.Name_Box[1];
        o.Name_Num = 1;
    }
    // The count is held to the array's size, since the two are kept separately.
    const int32_t nn = std::min<int32_t>(o.Name_Num, int32_t(o.Names.size()));
    // Each name already in use raises its own question, and the first No ends the check.
    for (int32_t i = 0; i < nn; ++i) {
        const Object_Name_Time& e = o.Names[size_t(i)];
        for (int k = 0; k < 2; ++k) {
            const std::string& name = k == 0 ? e.Name1 : e.Name2;
            if (name.empty()) continue;
            if (Search_Object_by_Name(m, n, name, e.Start, e.End, nullptr) < 0) continue;
            if (!port_.Yes(name + "が他のオブジェクトでも使用されています。" + CRLF + "このままオブジェクトを登録しますか？",
                           k == 0))
                return false;
        }
    }
    // The box check above is skipped in time-space mode, so this is where an object without any
    // name is caught there.
    bool named = false;
    for (int32_t i = 0; i < nn; ++i) named = named || !o.Names[size_t(i)].Name1.empty() || !o.Names[size_t(i)].Name2.empty();
    if (!named) {
        port_.Tell("オブジェクト名を設定してください。", true, true);
        return false;
    }
    const int32_t g = o.Kind;
    if (g < 0 || g >= m.Current_Map_Info.ObjectKind_Num) return false;
    const Object_Kind& G = m.ObjectKind_Data[size_t(g)];
    const bool aggr = G.Type == ObjGroup_Aggregated;
    // The group's table may be shorter than the list of line kinds; a kind beyond its end counts
    // as not allowed.
    auto kind_ok = [&](int32_t k) { return k >= 0 && k < int32_t(G.Use_LineKind.size()) && G.Use_LineKind[size_t(k)]; };
    // Offending numbers are gathered first, so the user sees them all in one question.
    std::vector<int32_t> problems;
    const int32_t en = std::min<int32_t>(o.Element_Num, int32_t(o.Element.size()));
    for (int32_t i = 0; i < en; ++i) {
        const Object_Element& el = o.Element[size_t(i)];
        bool bad = false;
        if (aggr) {
            if (el.Number < 0 || el.Number >= m.Current_Map_Info.Object_Num) {
                bad = true;
            } else {
                // An aggregated object's elements are objects, so it is the member's group that
                // must be allowed, not a line kind.
                const int32_t mg = m.Object_Data[size_t(el.Number)].Kind;
                bad = !(mg >= 0 && mg < int32_t(G.Use_ObjGroup.size()) && G.Use_ObjGroup[size_t(mg)]);
            }
        } else if (el.Number < 0 || el.Number >= m.Current_Map_Info.Line_Num) {
            bad = true;
        } else {
            const Map_Line& l = m.Line_Data[size_t(el.Number)];
            const int32_t kn = std::min<int32_t>(l.Kind_Num, int32_t(l.Kind.size()));
            if (kn == 1) {
                bad = !kind_ok(l.Kind[0].Kind);
            } else if (el.Span_Num > 0) {
                // With periods on both sides, one overlap with an allowed kind is enough. If a
                // line has kind 0 until 1950 and kind 1 afterwards, and only kind 1 is allowed, an
                // element used from 1960 passes and one used only until 1940 does not.
                bad = true;
                for (int32_t s = 0; s < el.Span_Num && s < int32_t(el.Span.size()) && bad; ++s)
                    for (int32_t j = 0; j < kn && bad; ++j)
                        if (kind_ok(l.Kind[size_t(j)].Kind) &&
                            Check_TimeSpan_Overlap(el.Span[size_t(s)].Start, el.Span[size_t(s)].End,
                                                   l.Kind[size_t(j)].Start, l.Kind[size_t(j)].End))
                            bad = false;
            } else {
                // An element without periods passes if the line has an allowed kind in any of its
                // periods.
                bad = true;
                for (int32_t j = 0; j < kn; ++j) bad = bad && !kind_ok(l.Kind[size_t(j)].Kind);
            }
        }
        if (bad) problems.push_back(el.Number);
    }
    if (!problems.empty()) {
        std::string t = "オブジェクトグループ「" + G.Name + "」で使用しない" + (aggr ? "オブジェクトグループ" : "線種") +
                        "が含まれています。" + CRLF +
                        (aggr ? "使用グループに問題のあるオブジェクト番号" : "線種に問題のあるライン番号") + CRLF;
        for (int32_t p : problems) t += std::to_string(p) + CRLF;
        t += CRLF + "このままオブジェクトを登録しますか？";
        if (!port_.Yes(t)) return false;
    }
    // The shape is worked out afresh, since elements may have changed since the page was last
    // shown. A group of unspecified shape accepts whatever comes out.
    o.Shape = int16_t(Get_Object_Shape_AllTime(m, -1));
    if (o.Shape != G.Shape && G.Shape != Shape_Unspecified) {
        if (!port_.Yes(std::string("オブジェクトグループで設定した形状と、オブジェクトの形状が異なっています。") + CRLF +
                       "このままオブジェクトを登録しますか？"))
            return false;
    }
    // Comes last, once the user has agreed to everything, because it alters the element list. A
    // merge is only reported and does not stop the registration.
    if (!Merge_Same_LineRefs(m, -1))
        port_.Tell(aggr ? "重複して使用していたオブジェクトはまとめました。" : "重複して使用していたラインはまとめました。",
                   true);
    return true;
}

bool Edit_Session::Register_Working_Object() {
    Map_Data& m = Map();
    const int32_t n = Obj.Edit_Object_Number;
    // The count itself is allowed here, as it stands for a new object.
    if (n < 0 || n > m.Current_Map_Info.Object_Num) return false;
    if (!Obj.Check_Name_CorePoint_Periods()) {
        port_.Tell("オブジェクト名の設定期間と、代表点の設定期間が整合していません。", true, true);
        return false;
    }
    // Stored before the checks, so the group is remembered even if they then refuse the object.
    Obj.Last_ObjGroup = m.Edit_Object.Kind;
    if (!Check_Object_for_Regist(n)) return false;
    // Must be read before Regist_Object: once a new object has been added, its number is below
    // Object_Num too.
    const bool existing = n < m.Current_Map_Info.Object_Num;
    if (!Regist_Object(m, n)) {
        port_.Tell("オブジェクトを登録できませんでした。", true);
        return false;
    }
    // The old points go before the new ones come in under the same tag; otherwise clicks would
    // still find the object where it used to be.
    if (existing) Picking.Core_Points.RemoveObject_byTag(n);
    Obj.Delete_Enabled = true;
    std::vector<Point_Data> pts;
    const Map_Object& o = m.Object_Data[size_t(n)];
    Rect_Data& ext = m.Current_Map_Info.Extent;
    // The centres of all periods go into the index under one tag, so any of them leads back to
    // this object. The extent only grows here and never shrinks.
    for (int32_t k = 0; k < o.Center_Num && k < int32_t(o.Center.size()); ++k) {
        pts.push_back({o.Center[size_t(k)].X, o.Center[size_t(k)].Y});
        Extend_Rect_by_Point(pts.back().X, pts.back().Y, ext);
    }
    if (!pts.empty()) Picking.Core_Points.AddPointObject(pts, n);
    Picking.Core_Points.Refresh();
    // When Moved is set, the rectangles of all objects are computed again, not just this one's.
    if (Obj.Moved) Set_All_Object_Rect(m);
    End_Object_Edit();
    return true;
}

// The working copy is simply left behind and the stored object is not overwritten; the rectangles
// are still renewed if Moved is set.
void Edit_Session::Cancel_Working_Object() {
    Obj.Delete_Enabled = true;
    if (Obj.Moved) Set_All_Object_Rect(Map());
    End_Object_Edit();
}

bool Edit_Session::Delete_Working_Object() {
    Map_Data& m = Map();
    const int32_t n = Obj.Edit_Object_Number;
    // A new object, whose number equals Object_Num, has nothing stored to delete and can only be
    // cancelled.
    if (n < 0 || n >= m.Current_Map_Info.Object_Num) return false;
    const Map_Object& stored = m.Object_Data[size_t(n)];
    const std::string text = State().TimeSpaceMode_Flag
                                 ? std::string("編集中のオブジェクトを削除します。")
                                 : (stored.Names.empty() ? std::string() : stored.Names[0].Name1) + "を削除します。";
    if (!port_.Yes(text + CRLF + "よろしいですか？", true)) return false;
    Erase_Object(n);
    // The index tags are object numbers, so after a deletion the whole index is built again
    // instead of one tag being removed.
    Picking.Make_Point_Index();
    if (Obj.Moved) Set_All_Object_Rect(m);
    End_Object_Edit();
    return true;
}

// The copy buffer holds several copied objects by number, so copied objects are forgotten along
// with the deletion while copied lines stay.
void Edit_Session::Erase_Object(int32_t cd) {
    Delete_Objects(Map(), 1, {cd});
    Copy.Forget(false, true);
}

// The common way out of registering, cancelling and deleting an object.
void Edit_Session::End_Object_Edit() {
    Obj.Edit_Object_Number = -1;
    host_.EnableOn();
    Page = Page_Hidden;
    Set_Mode(Mode_Idle);
    host_.EditMapping(false);
}

bool Edit_Session::Change_Object_Group(int32_t group) {
    Map_Data& m = Map();
    Map_Object& o = m.Edit_Object;
    const int32_t old = o.Kind;
    // Choosing the present group again succeeds without doing anything; a number out of range
    // fails.
    if (group < 0 || group >= m.Current_Map_Info.ObjectKind_Num || group == old) return group == old;
    const Object_Kind& a = m.ObjectKind_Data[size_t(old)];
    const Object_Kind& b = m.ObjectKind_Data[size_t(group)];
    if (a.Shape != b.Shape &&
        !port_.Yes(std::string("オブジェクトグループの形状が異なります。") + CRLF + "よろしいですか？"))
        return false;
    // The group must be of the type being edited, since the page and the mouse mode are chosen by
    // that type. The user is told where to switch it.
    if (b.Type != Obj.Group_Type()) {
        port_.Tell("オブジェクトグループタイプが異なります。", true);
        port_.Tell("「編集対象選択」で「オブジェクトのタイプ」を変更してください。");
        return false;
    }
    if (a.DefAttr_Num != b.DefAttr_Num) {
        if (!port_.Yes(std::string("初期属性数が異なるオブジェクトグループが選択されています。") + CRLF +
                       "よろしいですか？"))
            return false;
        // The old attribute values are replaced by empty fields parted by tabs: three attributes
        // give two tabs, and one or none gives an empty string.
        o.DefAttr_Data = b.DefAttr_Num > 1 ? std::string(size_t(b.DefAttr_Num - 1), '\t') : std::string();
    }
    o.Kind = group;
    Show_Object_Page();
    return true;
}

void Edit_Session::Set_Boundary_Lines() {
    Map_Data& m = Map();
    Map_Object& o = m.Edit_Object;
    // An object that already consists of several polygons would be replaced by what is found
    // around a single point, so the user is asked first.
    if (Make_Object_Loops(m, -1, -1) > 1 &&
        port_.Ask({"複数のポリゴンから構成されていますが、よろしいですか？", Panel_Buttons::Yes_No_Cancel}) !=
            Panel_Answer::Yes)
        return;
    const int32_t g = o.Kind;
    if (!Normal_Group(g) || o.Center.empty()) return;
    const Object_Kind& G = m.ObjectKind_Data[size_t(g)];
    const Rect_Data& e = m.Current_Map_Info.Extent;
    // A temporary index of line ends, tagged with line numbers. Only lines that are edit targets
    // and whose first kind the group allows go in, so the search cannot run along others.
    clsSpatialIndexSearch ends;
    ends.Init(clsSpatialIndexSearch::Kind_Point, false, e.X1, e.Y1, e.X2, e.Y2, 0);
    for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) {
        const Map_Line& l = m.Line_Data[size_t(i)];
        const int32_t n = Vertex_Count(l);
        if (n == 0 || !l.Edit_Target || l.Kind.empty()) continue;
        const int32_t k = l.Kind[0].Kind;
        if (k < 0 || k >= int32_t(G.Use_LineKind.size()) || !G.Use_LineKind[size_t(k)]) continue;
        ends.AddTwoPoints(l.Points[0], l.Points[size_t(n - 1)], i);
    }
    ends.AddEnd();
    int32_t count = 0;
    std::vector<int32_t> lines;
    // The search starts from the object's first centre. If it fails, the object returns with its
    // elements untouched.
    if (ends.Object_Count() == 0 ||
        !Get_Polygon_Lines_around_Point(m, o.Center[0].X, o.Center[0].Y, count, lines, g, ends) || count <= 0) {
        port_.Tell("境界線を確定できませんでした。", true, true);
        return;
    }
    // Replaces all former elements, along with the periods they carried.
    o.Element.assign(size_t(count), Object_Element{});
    for (int32_t i = 0; i < count; ++i) o.Element[size_t(i)].Number = lines[size_t(i)];
    o.Element_Num = count;
    // Show_Object_Page loads the boxes from the first name outside time-space mode, so typed text
    // is saved into the object first or it would be lost.
    if (!o.Names.empty()) {
        o.Names[0].Name1 = Obj.Name_Box[0];
        o.Names[0].Name2 = Obj.Name_Box[1];
    }
    Show_Object_Page();
}

// The trimmed text goes both to the box and to the object's first name, which keeps the two in
// step before registration.
void Edit_Session::Name_Box_Left(int32_t index, const std::string& text) {
    std::string t = text;
    const std::string clean = Trim_Object_Name(t);
    Obj.Name_Box[size_t(index & 1)] = clean;
    Map_Object& o = Map().Edit_Object;
    if (o.Names.empty()) return;
    (index == 0 ? o.Names[0].Name1 : o.Names[0].Name2) = clean;
}

// ---- lines ---------------------------------------------------------------------

void Edit_Session::Line_Select(int32_t n) {
    Map_Data& m = Map();
    if (n < 0 || n >= m.Current_Map_Info.Line_Num) return;
    Line.Number = n;
    host_.EnableOff();
    // A full copy: edits reach the stored line only through Register_Working_Line, so cancelling
    // has nothing to undo.
    m.Edit_Line = m.Line_Data[size_t(n)];
    if (!m.Edit_Line.Kind.empty()) Line.Chosen_Kind = m.Edit_Line.Kind[0].Kind;
    Line.Delete_Enabled = true;
    Line.Renew_Page_Info();
    Set_Mode(Mode_Edit_Line);
}

// The count itself passes, because it is the number of a line not yet registered; -1 means no line
// is open.
bool Edit_Session::Working_Line_Open() {
    return Line.Number >= 0 && Line.Number <= Map().Current_Map_Info.Line_Num;
}

bool Edit_Session::Finish_Line_Command() {
    Line.Delete_Enabled = true;
    End_Line_Edit();
    return true;
}

// Writes the working line into the map, then renews its rectangle, end state, index entry,
// touching lines and the shapes of objects using it. What is needed of the old line is read before
// it is overwritten. A line of fewer than two vertices is refused and stays open.
bool Edit_Session::Register_Working_Line() {
    if (!Working_Line_Open()) return false;
    Map_Data& m = Map();
    const int32_t n = Line.Number;
    const bool is_new = n == m.Current_Map_Info.Line_Num;
    Map_Line& w = m.Edit_Line;
    const int32_t wn = Vertex_Count(w);
    if (wn < 2) return false;
    // Outside time-space mode a line has exactly one kind, the one chosen on the page; further
    // entries are cut off.
    if (!State().TimeSpaceMode_Flag) {
        w.Kind_Num = 1;
        if (w.Kind.empty()) w.Kind.resize(1);
        w.Kind.resize(1);
        if (Line.Chosen_Kind >= 0 && Line.Chosen_Kind < m.Current_Map_Info.LineKind_Num) w.Kind[0].Kind = Line.Chosen_Kind;
    }
    // The old ends are gathered as well as the new: lines at the old place may lose a connection,
    // and lines at the new place may gain one.
    std::vector<Point_Data> pts = {w.Points[0], w.Points[size_t(wn - 1)]};
    bool old_flag = true;
    if (!is_new) {
        const Map_Line& s = m.Line_Data[size_t(n)];
        const int32_t sn = Vertex_Count(s);
        if (sn > 0) {
            pts.push_back(s.Points[0]);
            pts.push_back(s.Points[size_t(sn - 1)]);
        }
        old_flag = s.Edit_Target;
    }
    Line.Last_Kind = w.Kind[0].Kind;
    Set_Line_from_Buffer(m, n);
    // The entry is removed from the index it was in before the edit; if it stayed, picking would
    // still find the line's old course.
    if (!is_new) (old_flag ? Picking.Edit_Lines : Picking.Other_Lines).RemoveObject_byTag(n);
    Set_Line_Rect(m, n);
    Map_Line& s = m.Line_Data[size_t(n)];
    s.End_Connect = int16_t(Get_Line_Connect_Type(m, n, 0));
    EditedLineCheckOne(m, State().Targets, n);
    Extend_Rect_by_Rect(s.Rect, m.Current_Map_Info.Extent);
    // Edit_Target is read again after EditedLineCheckOne and may differ from old_flag, in which
    // case the line changes index. A line that is no edit target is indexed only while other lines
    // are shown.
    clsSpatialIndexSearch& idx = s.Edit_Target ? Picking.Edit_Lines : Picking.Other_Lines;
    if (s.Edit_Target || Picking.Show_Other_Lines) {
        idx.AddLine(Vertex_Count(s), s.Points.data(), n);
        idx.Refresh();
    }
    Line.Update_Touching_Lines(pts, n);
    // A changed end can open or close an outline, so a polygon may turn into a line or the
    // reverse; the shape stored with each object using the line is renewed.
    std::vector<int32_t> users;
    const int32_t u = Get_Objects_Using_Line(m, n, users);
    for (int32_t i = 0; i < u; ++i) {
        Map_Object& o = m.Object_Data[size_t(users[size_t(i)])];
        const int16_t sh = int16_t(Get_Object_Shape_AllTime(m, users[size_t(i)]));
        if (sh != o.Shape) o.Shape = sh;
    }
    return Finish_Line_Command();
}

bool Edit_Session::Delete_Working_Line() {
    if (!Working_Line_Open()) return false;
    Map_Data& m = Map();
    const int32_t n = Line.Number;
    if (n == m.Current_Map_Info.Line_Num) return false;  // a new line is cancelled, not deleted
    if (!port_.Yes(std::to_string(n) + "番のラインを削除します。" + CRLF + "よろしいですか？", true)) return false;
    const Map_Line& s = m.Line_Data[size_t(n)];
    const int32_t sn = Vertex_Count(s);
    // The ends are copied out now, because s refers to a record that the deletion removes or
    // replaces.
    std::vector<Point_Data> pts;
    if (sn > 0) pts = {s.Points[0], s.Points[size_t(sn - 1)]};
    Delete_Line(m, n, true);
    Copy.Forget(true, false);
    Line.Update_Touching_Lines(pts, -1);
    // Index tags are line numbers, which a deletion can change, so the index is built from
    // scratch.
    Picking.Make_Line_Index();
    return Finish_Line_Command();
}

bool Edit_Session::Cancel_Working_Line() {
    if (!Working_Line_Open()) return false;
    return Finish_Line_Command();
}

void Edit_Session::End_Line_Edit() {
    host_.EnableOn();
    Page = Page_Hidden;
    Set_Mode(Mode_Idle);
    host_.EditMapping(false);
}

// ---- vertex actions ------------------------------------------------------------

// ---- split-and-node ------------------------------------------------------------

void Edit_Session::LineDivide_and_Node(float min_dis) {
    // Moves each free end of the working line onto a nearby line lying roughly in its direction,
    // and splits that line where they meet. It works on stored lines directly, so the result is in
    // the map when it returns, and a new line becomes a stored one even if neither end moves.
    Map_Data& m = Map();
    const int32_t n = Line.Number;
    if (n < 0 || n > m.Current_Map_Info.Line_Num || Vertex_Count(m.Edit_Line) < 2) return;
    // A result of 4 leaves the line alone. Otherwise bit 1 excludes the first end and bit 2 the
    // last, so with 3 neither is moved.
    const int32_t f = Check_Line_Closed(m, n, -1);
    if (f == 4) return;
    // A new line is stored first, so that number n is taken before Divide_Line appends parts. A
    // stored one leaves the indexes, or its own ends would find it as the nearest line.
    if (n == m.Current_Map_Info.Line_Num) {
        Set_Line_from_Buffer(m, n);
    } else {
        Picking.Edit_Lines.RemoveObject_byTag(n);
        Picking.Other_Lines.RemoveObject_byTag(n);
    }
    Set_Line_Rect(m, n);
    // W keeps the working line aside, because Edit_Line serves below as the buffer for the
    // neighbouring line.
    Map_Line W = m.Edit_Line;
    const int32_t wn = Vertex_Count(W);
    for (int end = 0; end < 2; ++end) {
        if ((f & (end == 0 ? 1 : 2)) != 0) continue;
        const int32_t ia = end == 0 ? 0 : wn - 1;
        const Point_Data A = W.Points[size_t(ia)];
        Point_Data B, C;
        // B and C are the next points inward from the end A. A line of two vertices has no third,
        // so its midpoint serves as B: for (0, 0) and (10, 0) the first end gives A (0, 0), B (5,
        // 0) and C (10, 0).
        if (wn == 2) {
            B = {(W.Points[0].X + W.Points[1].X) / 2, (W.Points[0].Y + W.Points[1].Y) / 2};
            C = W.Points[size_t(end == 0 ? 1 : 0)];
        } else {
            B = W.Points[size_t(end == 0 ? 1 : wn - 2)];
            C = W.Points[size_t(end == 0 ? 2 : wn - 3)];
        }
        int32_t s = 0;
        Point_Data P{};
        const int32_t L = Picking.Near_Line(A.X, A.Y, min_dis, false, &s, &P);
        if (L < 0 || L == n) continue;
        const Point_Data ab{A.X - B.X, A.Y - B.Y}, cb{C.X - B.X, C.Y - B.Y}, pb{P.X - B.X, P.Y - B.Y};
        // A vector without length has no direction: such an end stays.
        if ((ab.X == 0 && ab.Y == 0) || (cb.X == 0 && cb.Y == 0) || (pb.X == 0 && pb.Y == 0)) continue;
        // Alpha is the angle at B with the end where it is, beta the angle with the end at P. Too
        // large a difference would bend the last segment visibly, so the end stays: 1800 against
        // 1750 moves it, 1800 against 1690 does not.
        const int32_t alpha = Get_Vector_Angle(ab, cb);
        const int32_t beta = Get_Vector_Angle(pb, cb);
        if (std::abs(alpha - beta) >= 100) continue;
        m.Edit_Line = m.Line_Data[size_t(L)];
        Map_Line& e = m.Edit_Line;
        const int32_t ln = Vertex_Count(e);
        // If P is an end of the neighbour, the lines can meet there without a split. Otherwise the
        // neighbour needs a vertex at P: one that is already there is used, or else P is inserted.
        // With four vertices and P inside segment 1, P becomes vertex 2 of five, and the split is
        // at k = 2.
        if (!(Same_Point(P, e.Points[0]) || Same_Point(P, e.Points[size_t(ln - 1)])) && s >= 0 && s < ln - 1) {
            Picking.Edit_Lines.RemoveObject_byTag(L);
            int32_t k;
            if (Same_Point(P, e.Points[size_t(s)])) {
                k = s;
            } else if (Same_Point(P, e.Points[size_t(s + 1)])) {
                k = s + 1;
            } else {
                e.Points.resize(size_t(ln));
                e.Points.insert(e.Points.begin() + s + 1, P);
                e.Point_Num = ln + 1;
                k = s + 1;
            }
            // Divide_Line works on the stored line, so the inserted vertex has to be written back
            // before k means anything there.
            Set_Line_from_Buffer(m, L);
            Set_Line_Rect(m, L);
            // A split appends the second part as the last line. Both parts are indexed at once, so
            // the search for the other end sees them.
            if (Divide_Line(m, L, k)) {
                const int32_t added = m.Current_Map_Info.Line_Num - 1;
                Picking.Edit_Lines.AddLine(Vertex_Count(m.Line_Data[size_t(added)]), m.Line_Data[size_t(added)].Points.data(),
                                       added);
            }
            Picking.Edit_Lines.AddLine(Vertex_Count(m.Line_Data[size_t(L)]), m.Line_Data[size_t(L)].Points.data(), L);
            Picking.Edit_Lines.Refresh();
        }
        // The end takes exactly the coordinates of P, so that it and the neighbour's vertex
        // compare as the same point.
        W.Points[size_t(ia)] = P;
    }
    // Edit_Line may hold a neighbour by now, so the working line is put back before it is stored
    // again.
    Line.Number = n;
    m.Edit_Line = W;
    Set_Line_from_Buffer(m, n);
    Set_Line_Rect(m, n);
    Map_Line& s = m.Line_Data[size_t(n)];
    s.End_Connect = int16_t(Get_Line_Connect_Type(m, n, 0));
    // Keeps the working copy's end state equal to the stored one, in case editing goes on.
    m.Edit_Line.End_Connect = s.End_Connect;
    Extend_Rect_by_Rect(s.Rect, m.Current_Map_Info.Extent);
    Picking.Edit_Lines.AddLine(Vertex_Count(s), s.Points.data(), n);
    Picking.Edit_Lines.Refresh();
    // The lines that now meet the moved ends (and the parts of split lines)
    // get their end states again.
    Line.Update_Touching_Lines({W.Points[0], W.Points[size_t(wn - 1)]}, -1);
}

// Make_End_Node takes its vertex from Selected_Point, so each end is selected in turn and the
// selection is cleared afterwards.
void Edit_Session::Node_Both_Ends() {
    const int32_t n = Vertex_Count(Map().Edit_Line);
    Line.Selected_Point = 0;
    Line.Make_End_Node();
    Line.Selected_Point = n - 1;
    Line.Make_End_Node();
    Line.Selected_Point = -1;
    Line.Renew_Page_Info();
}

bool Edit_Session::Divide_and_Node_Agreed() {
    return port_.Yes(std::string("近くのラインに結節点が作られ，端点が移動します。") + CRLF + "よろしいですか？", true);
}

void Edit_Session::Divide_and_Node_Working_Line() {
    Map_Data& m = Map();
    if (!Divide_and_Node_Agreed()) return;
    // LineDivide_and_Node stores the line without looking at the page, so the chosen kind has to
    // be in Edit_Line beforehand.
    if (!State().TimeSpaceMode_Flag && !m.Edit_Line.Kind.empty() && Line.Chosen_Kind >= 0 &&
        Line.Chosen_Kind < m.Current_Map_Info.LineKind_Num)
        m.Edit_Line.Kind[0].Kind = Line.Chosen_Kind;
    LineDivide_and_Node(5 * Std());
    // A new line has been stored by now and its number is below Line_Num, so it can be deleted
    // from here on.
    Line.Delete_Enabled = Line.Number < m.Current_Map_Info.Line_Num;
    Line.Renew_Page_Info();
}

void Edit_Session::Divide_and_Node_Selected_Lines() {
    Map_Data& m = Map();
    if (!Divide_and_Node_Agreed()) return;
    // Parts split off get numbers at the end of the map, so the numbers still to come in the
    // selection stay valid; the new parts are not visited.
    for (int32_t l : Selection.Lines) {
        if (l < 0 || l >= m.Current_Map_Info.Line_Num) continue;
        Line.Number = l;
        m.Edit_Line = m.Line_Data[size_t(l)];
        LineDivide_and_Node(5 * Std());
    }
    host_.EditMapping(true);
    port_.Tell("分割&結節点を行いました。");
}

// ---- selected lines ------------------------------------------------------------

void Edit_Session::End_Line_Selection() { Leave_Line_Selection(false); }

// Leaves the mode but not the selected numbers; a caller that makes them invalid clears them
// itself.
void Edit_Session::Leave_Line_Selection(bool map_changed) {
    host_.EnableOn();
    Page = Page_Hidden;
    Set_Mode(Mode_Idle);
    host_.EditMapping(map_changed);
}

void Edit_Session::Change_Selected_Line_Kind() {
    Map_Data& m = Map();
    if (Selection.Lines.empty()) return;
    // All selected lines are looked at before anything is changed, so a mesh kind among them stops
    // the command with no line altered.
    for (int32_t l : Selection.Lines) {
        if (l < 0 || l >= m.Current_Map_Info.Line_Num) continue;
        const Map_Line& x = m.Line_Data[size_t(l)];
        const int32_t k = x.Kind.empty() ? -1 : x.Kind[0].Kind;
        if (k >= 0 && k < m.Current_Map_Info.LineKind_Num && m.LineKind_Data[size_t(k)].Mesh != -1) {
            port_.Tell("メッシュの線種が入っているので変更できません。", true);
            return;
        }
    }
    std::vector<std::string> names;
    int32_t pre = -1;
    for (int32_t k = 0; k < m.Current_Map_Info.LineKind_Num; ++k) {
        names.push_back(m.LineKind_Data[size_t(k)].Name);
        // The list opens on the first kind that is an edit target, or on the first kind of all if
        // there is none.
        if (pre < 0 && m.LineKind_Data[size_t(k)].Edit_Target) pre = k;
    }
    const int32_t c = port_.Choose("線種選択", names, std::max(pre, 0));
    if (c < 0 || c >= m.Current_Map_Info.LineKind_Num) return;
    if (!port_.Yes("選択したラインを" + names[size_t(c)] + "に線種を変更します。" + CRLF + "よろしいですか？")) return;
    for (int32_t l : Selection.Lines) {
        if (l < 0 || l >= m.Current_Map_Info.Line_Num) continue;
        Map_Line& x = m.Line_Data[size_t(l)];
        // The new kind is set in every period of the line, while the periods themselves stay.
        for (int32_t i = 0; i < x.Kind_Num && i < int32_t(x.Kind.size()); ++i) x.Kind[size_t(i)].Kind = c;
    }
    port_.Tell("線種を変更しました", false, true);
    Leave_Line_Selection(true);
}

void Edit_Session::Delete_Selected_Lines() {
    Map_Data& m = Map();
    if (Selection.Lines.empty()) return;
    if (!port_.Yes("選択したラインを削除します。", true)) return;
    // Ends and valid numbers are gathered before the deletion, since afterwards neither the
    // records nor the numbers can be relied on.
    std::vector<Point_Data> ends;
    std::vector<int32_t> list;
    for (int32_t l : Selection.Lines) {
        if (l < 0 || l >= m.Current_Map_Info.Line_Num) continue;
        const Map_Line& x = m.Line_Data[size_t(l)];
        const int32_t xn = Vertex_Count(x);
        if (xn > 0) ends.push_back(x.Points[0]), ends.push_back(x.Points[size_t(xn - 1)]);
        list.push_back(l);
    }
    Delete_Lines(m, int32_t(list.size()), list, true, true);
    Copy.Forget(true, false);
    // The lines that met the deleted ones lose those nodes.
    Line.Update_Touching_Lines(ends, -1);
    // The numbers in the selection belonged to the map before the deletion and could now name
    // other lines.
    Selection.Lines.clear();
    Picking.Make_Line_Index();
    port_.Tell("指定したラインを削除しました。", false, true);
    Leave_Line_Selection(false);
}

std::string Edit_Session::Selected_Line_Number_Text() const {
    const Map_Data& m = host_.Edited_Map();
    std::string t;
    for (int32_t l : Selection.Lines)
        if (l >= 0 && l < m.Current_Map_Info.Line_Num)
            t += "ライン番号:" + std::to_string(l) + "／ポイント数:" + std::to_string(m.Line_Data[size_t(l)].Point_Num) + CRLF;
    return t;
}

std::string Edit_Session::Line_Point_Table(Line_Points_Of of) const {
    const Map_Data& m = host_.Edited_Map();
    const Map_Info& h = m.Current_Map_Info;
    // The system decides headings and values alike: stored coordinates are converted to longitude
    // and latitude, or written with the sign of Y turned for a plane system (a stored -120 becomes
    // 120), or left as they are.
    const Coord_System kind = h.Coordinate.System;
    std::string t = kind == System_LatLong ? "経度\t緯度" : kind == System_Plane ? "Ｙ\tＸ" : "Ｘ\tＹ";
    t += CRLF;
    auto rows = [&](const Map_Line& l) {
        for (int32_t i = 0; i < Vertex_Count(l); ++i) {
            const Point_Data& p = l.Points[size_t(i)];
            float a = p.X, b = p.Y;
            if (kind == System_LatLong)
                Zahyo_to_IdoKedo(a, b, p.X, p.Y, h);
            else if (kind == System_Plane)
                b = -p.Y;
            t += General_Number_Text(a) + "\t" + General_Number_Text(b) + CRLF;
        }
    };
    if (of == Line_Points_Of::Working_Line) {
        rows(m.Edit_Line);
    } else {
        for (int32_t l : Selection.Lines) {
            if (l < 0 || l >= h.Line_Num) continue;
            // Each selected line gets an empty row and a row with its number; the working line's
            // points follow the heading directly.
            t += CRLF + "ライン番号\t" + std::to_string(l) + CRLF;
            rows(m.Line_Data[size_t(l)]);
        }
    }
    return t;
}

void Edit_Session::Copy_Line_Points(Line_Points_Of of) {
    port_.Set_Clipboard_Text(Line_Point_Table(of));
    port_.Tell("ラインの座標をクリップボードにコピーしました。");
}

// ---- names ---------------------------------------------------------------------

int32_t Panel_Left_beside_Extent(int32_t e1, int32_t e2, int32_t panel_width, int32_t screen_width) {
    // The panel goes right of the extent if the extent starts in the left half of the screen, else
    // left of it. With a screen of 1920 and a panel of 300, an extent from 200 to 400 gives 400 +
    // 30 = 430, and one starting at 1500 gives 1500 - 330 = 1170.
    int32_t left = screen_width / 2 > e1 ? e2 + panel_width / 10 : int32_t(e1 - 1.1 * panel_width);
    if (left > screen_width - panel_width) left = screen_width - panel_width;
    // Applied last, so a panel wider than the screen starts at 0 rather than off its left edge.
    return std::max(0, left);
}

std::vector<std::array<std::string, 2>> Parse_Name_List(const std::string& text) {
    std::vector<std::array<std::string, 2>> rows;
    std::vector<std::string> lines, fields;
    Split_Text_Lines(text, false, lines, Delimiter_Tab);
    for (const std::string& l : lines) {
        if (l.empty()) continue;
        Split_Line_Data(l, Delimiter_Tab, fields);
        for (std::string& f : fields) {
            // Outer spaces go first, then one pair of quotes, so spaces inside the quotes are
            // kept. A field of nothing but spaces becomes empty.
            const size_t a = f.find_first_not_of(' '), b = f.find_last_not_of(' ');
            f = a == std::string::npos ? std::string() : f.substr(a, b - a + 1);
            if (f.size() >= 2 && f.front() == '"' && f.back() == '"') f = f.substr(1, f.size() - 2);
        }
        // Each row always has two names: a missing one is empty, and columns beyond the second are
        // dropped.
        rows.push_back({fields.empty() ? std::string() : fields[0], fields.size() > 1 ? fields[1] : std::string()});
    }
    return rows;
}

bool Edit_Session::Set_Object_Name_from_Clipboard() {
    // In time-space mode an object's names carry periods; the menu item is
    // off there and the assignment never starts.
    if (State().TimeSpaceMode_Flag) return false;
    const std::optional<std::string> clip = port_.Clipboard_Text();
    if (!clip) return false;  // not read, or stopped at its code page: said already
    const std::string& text = *clip;
    if (text.empty()) {
        port_.Tell("クリップボードにデータがありません。", true, true);
        return false;
    }
    port_.Tell("クリップボードに張り付けてある文字データをオブジェクト名として設定します。", false, true);
    Name_List = Parse_Name_List(text);
    // No row is chosen yet, and Set_Object_Name refuses to work until one is.
    Name_List_Index = -1;
    Page = Page_Object_Name;
    State().Mouse_Mode = Mode_Names_From_Clipboard;
    host_.EnableOff();
    return true;
}

void Edit_Session::Set_Object_Name(float x, float y) {
    Map_Data& m = Map();
    // A click with no object in reach is ignored without a message.
    const int32_t b = NearCore(x, y, 3 * Std(), true, true);
    if (b < 0) return;
    if (Name_List_Index < 0 || Name_List_Index >= int32_t(Name_List.size())) {
        port_.Tell("オブジェクト名を選択して下さい。", true, true);
        return;
    }
    const std::string n1 = Name_List[size_t(Name_List_Index)][0], n2 = Name_List[size_t(Name_List_Index)][1];
    std::vector<int32_t> found;
    std::string q;
    // Both names are searched for before asking, so two names in use give one question instead of
    // two.
    for (const std::string& s : {n1, n2})
        if (!s.empty() && Search_Object_by_Name(m, -1, s, -1, -1, nullptr) >= 0) q += s + " は既に使用されています。" + CRLF;
    if (!q.empty() && !port_.Yes(q + CRLF + "よろしいですか？", true)) return;
    Map_Object& o = m.Object_Data[size_t(b)];
    if (o.Names.empty()) return;
    if (Confirm_Name_Change &&
        !port_.Yes(Get_ObjectName_String(o.Names[0].Name1, o.Names[0].Name2) + " → " + Get_ObjectName_String(n1, n2), true))
        return;
    o.Names[0].Name1 = n1;
    o.Names[0].Name2 = n2;
    // Moves on to the next row, so a list can be given out click by click; after the last it
    // starts over, as with three rows, where 2 is followed by 0. A refused change returns earlier
    // and keeps the row.
    Name_List_Index = Name_List_Index + 1 < int32_t(Name_List.size()) ? Name_List_Index + 1 : 0;
    host_.EditMapping(false);
}

void Edit_Session::End_Name_Mode() {
    Page = Page_Hidden;
    host_.EnableOn();
    Set_Mode(Mode_Idle);
    host_.EditMapping(true);
}
