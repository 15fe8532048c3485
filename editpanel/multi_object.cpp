/*
 * Carries out the commands of the multi-object page on the selected objects. Execute takes a menu
 * position, refuses what the map's mode or the current group type does not allow, and returns
 * whether the caller should stay, leave the mode or go on to object editing. The selection is a
 * vector of flags indexed by object number, shared through the session and read as a number list
 * from Selected. Deleting renumbers objects, so the deleting commands rebuild the flags
 * afterwards. Commands that build an object do so in the map's Edit_Object before it is
 * registered.
 */
#include "editpanel/multi_object.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "common/text_file.h"
#include "mapdata/area.h"
#include "mapdata/combine_objects.h"
#include "mapdata/edit_object.h"
#include "mapdata/line_joining.h"
#include "mapdata/map_geometry.h"
#include "mapdata/map_ops.h"
#include "mapdata/polygon.h"
#include "mapdata/projection.h"
#include "mapdata/ring_search.h"
#include "mapdata/time_query.h"

// The number in a label is the array index plus 1, while Execute switches on the index: "3:結合"
// sits at index 2 and runs case 2. A label moved here has to move in Execute too.
const char* const Multi_Object_Command_Names[14] = {
    "1:オブジェクト名検索", "2:全て選択",         "3:結合",
    "4:境界線自動設定",     "5:代表点を重心に",   "6:オブジェクトグループ変更",
    "7:削除",               "8:使用ラインごと削除", "9:外側オブジェクト削除",
    "10:メッシュオブジェクト作成", "11:使用ライン線種変更", "12:集成オブジェクトを構成",
    "13:選択オブジェクト名表示", "14:初期属性入力",
};

namespace {

constexpr const char* Mo_None_Selected = "オブジェクトが選択されていません。";

// True when (x, y) lies on a segment of the lines.
bool Mo_On_Lines(const Map_Data& m, float x, float y, const std::vector<int32_t>& lines) {
    for (int32_t ln : lines) {
        const Map_Line& l = m.Line_Data[size_t(ln)];
        for (int32_t k = 0; k + 1 < l.Point_Num && size_t(k) + 1 < l.Points.size(); ++k) {
            const Point_Data& a = l.Points[size_t(k)];
            const Point_Data& b = l.Points[size_t(k) + 1];
            const double cross = double(b.X - a.X) * (y - a.Y) - double(b.Y - a.Y) * (x - a.X);
            const double len = std::hypot(double(b.X - a.X), double(b.Y - a.Y));
            // cross is the distance from the segment's line times len, so a limit of 1e-6 * len *
            // len allows a distance of 1e-6 * len: for a segment 1000 long, cross may reach 1, a
            // distance of 0.001. Taking len as at least 1 keeps the limit from vanishing for tiny
            // segments.
            if (std::abs(cross) > 1e-6 * std::max(len, 1.0) * std::max(len, 1.0)) continue;
            // The cross product alone would accept points beyond the ends, so the point must also
            // lie in the segment's box.
            if (x >= std::min(a.X, b.X) && x <= std::max(a.X, b.X) && y >= std::min(a.Y, b.Y) &&
                y <= std::max(a.Y, b.Y))
                return true;
        }
    }
    return false;
}

// True when (x, y) lies on the outline or between a pair of its crossings
// (first and second, third and fourth, ...; bounds included).  A point on
// the outline counts as inside: an object that touches the selection is
// not outside it, however the crossings fall at a vertex.
bool Mo_Inside_Outline(const Map_Data& m, float x, float y, const std::vector<int32_t>& lines) {
    if (Mo_On_Lines(m, x, y, lines)) return true;
    std::vector<float> cross;
    // The crossings must come in ascending order for the pairs to work. With 2, 5, 8 and 11, x = 9
    // lies within the second pair and is inside, while x = 6 falls in the gap. An unpaired last
    // crossing is ignored.
    const int32_t n = Get_Cross_X(m, x, y, int32_t(lines.size()), lines, cross);
    for (int32_t i = 0; i + 1 < n; i += 2)
        if (x >= cross[size_t(i)] && x <= cross[size_t(i) + 1]) return true;
    return false;
}

}  // namespace

Multi_Object_Page::Multi_Object_Page(Edit_Session& session, Map_Editor_Host& host, Panel_Port& port)
    : s_(session), host_(host), port_(port) {}

// -1 stands for no particular date and is returned when the targets are not limited by time,
// whatever Targets.Time holds.
int32_t Multi_Object_Page::Target_Date() {
    const Edit_Target_Settings& t = host_.Editor_State().Targets;
    return t.Time_F ? t.Time : -1;
}

// Sizes the flags to the present number of objects and clears them. Delete_Selected calls it again
// after deleting, because the old flags belong to the old numbers.
void Multi_Object_Page::Start() { s_.Selection.Objects.assign(size_t(std::max(Map().Current_Map_Info.Object_Num, 0)), false); }

// Adds to the selection instead of replacing it: resize keeps the earlier flags and gives new
// objects false. Numbers out of range and objects that are not edit targets are passed over.
void Multi_Object_Page::Select(const std::vector<int32_t>& objects) {
    const Map_Data& m = Map();
    std::vector<bool>& f = s_.Selection.Objects;
    f.resize(size_t(std::max(m.Current_Map_Info.Object_Num, 0)), false);
    for (int32_t o : objects)
        if (o >= 0 && o < m.Current_Map_Info.Object_Num && m.Object_Data[size_t(o)].Edit_Target) f[size_t(o)] = true;
    s_.Obj.Edit_Object_Number = -1;
}

// Returns the numbers in ascending order without repeats. The loop ends at the shorter of the
// flags and the object table, so leftover flags cannot yield a number that no longer exists.
std::vector<int32_t> Multi_Object_Page::Selected() const {
    std::vector<int32_t> out;
    const std::vector<bool>& f = s_.Selection.Objects;
    for (size_t i = 0; i < f.size() && i < size_t(std::max(host_.Edited_Map().Current_Map_Info.Object_Num, 0)); ++i)
        if (f[i]) out.push_back(int32_t(i));
    return out;
}

Multi_Result Multi_Object_Page::Execute(int32_t position) {
    if (position < 0 || position > 13) return Multi_Result::Stay;
    const Map_Info& h = Map().Current_Map_Info;
    // Both commands work with date -1 and the first representative point, so they do not handle
    // data divided by period.
    if (h.Time_Mode && (position == 3 || position == 4)) {
        Warn("指定の処理は時空間モードでは利用できません。");
        return Multi_Result::Stay;
    }
    if (h.Coordinate.System != System_LatLong && position == 9) {
        Warn("座標系の設定していない地図ファイルでは利用できません。");
        return Multi_Result::Stay;
    }
    const bool aggregated = s_.Obj.Group_Type() == ObjGroup_Aggregated;
    switch (position) {
        case 0: Search_and_Select_Objects(); break;
        case 1: Select_All(); break;
        case 2: return Combine_Selected_Objects();
        case 3:
            if (aggregated) {
                Warn("集成オブジェクトでは境界線自動設定機能は使えません。");
                break;
            }
            return Set_Boundary_of_Selected_Objects();
        case 4: Move_CorePoints_to_Centroid(); break;
        case 5: Change_Selected_Objects_Group(); break;
        case 6: return Delete_Selected(false);
        case 7: return Delete_Selected(true);
        case 8:
            if (aggregated) {
                Warn("集成オブジェクトでは「外側オブジェクト削除」の機能は使えません。");
                break;
            }
            Delete_Outside_Objects();
            break;
        case 9: return Make_Mesh_in_Selected_Objects();
        case 10: return Change_LineKind_of_Selected_Objects();
        case 11: return Make_AggrObject_from_Selection();
        case 12: Show_Selected_Names(); break;
        case 13: Input_Default_Attributes(); break;
    }
    return Multi_Result::Stay;
}

// ---- selecting -------------------------------------------------------------------

void Multi_Object_Page::Search_and_Select_Objects() {
    std::vector<int32_t> found;
    // A cancelled or empty search leaves the selection as it was; what is found is added to it by
    // Select.
    if (!host_.Pick_Objects({Target_Date(), s_.Obj.Group_Type(), true, {}, false}, found) || found.empty()) return;
    Select(found);
}

// Replaces the selection, unlike Select. Objects must be edit targets and also belong to a group
// of the type now edited, so normal and aggregated objects are not mixed.
void Multi_Object_Page::Select_All() {
    const Map_Data& m = Map();
    std::vector<bool>& f = s_.Selection.Objects;
    f.assign(size_t(std::max(m.Current_Map_Info.Object_Num, 0)), false);
    for (int32_t i = 0; i < m.Current_Map_Info.Object_Num; ++i) {
        const Map_Object& o = m.Object_Data[size_t(i)];
        if (!o.Edit_Target || o.Kind < 0 || o.Kind >= m.Current_Map_Info.ObjectKind_Num) continue;
        if (m.ObjectKind_Data[size_t(o.Kind)].Type != s_.Obj.Group_Type()) continue;
        f[size_t(i)] = true;
    }
}

// ---- combining -------------------------------------------------------------------

Multi_Result Multi_Object_Page::Combine_Selected_Objects() {
    Map_Data& m = Map();
    const std::vector<int32_t> list = Selected();
    const int32_t n = int32_t(list.size());
    if (n < 2) {
        Warn("複数のオブジェクトを選択してください。", true);
        return Multi_Result::Stay;
    }
    if (!Check_Same_Shape(m, n, list)) {
        Warn("異なる形状のオブジェクトが含まれています。", true);
        return Multi_Result::Stay;
    }
    if (!Check_Same_ObjGroup(m, n, list) && !port_.Yes("複数のオブジェクトグループが含まれています。よろしいですか？"))
        return Multi_Result::Stay;
    if (host_.Editor_State().TimeSpaceMode_Flag) {
        // In time: the dialog's dates and names, the periods, successions
        // and names written by Combine_Objects, the result registered at once.
        Combine_Objects_Setting setting;
        // A dialog that has not been set is treated like a cancelled one, as in the other commands
        // that use Dialogs.
        if (!Dialogs.Time_Combine || !Dialogs.Time_Combine(list, setting)) return Multi_Result::Stay;
        std::string message;
        if (!Combine_Objects(m, s_.Obj.State(), n, list, setting, message)) {
            Warn(message);
            return Multi_Result::Stay;
        }
        if (!Regist_Object(m, s_.Obj.Edit_Object_Number)) return Multi_Result::Stay;
        s_.Object_Select(s_.Obj.Edit_Object_Number);
        return Multi_Result::Object_Edit;
    }
    if (!port_.Yes("選択されたオブジェクトを結合し、新規オブジェクトとして登録します｡")) return Multi_Result::Stay;
    if (!s_.New_Obj_Line(false)) return Multi_Result::Stay;
    std::string message;
    if (!Combine_Objects_DefAttr(m, n, list, -1, &message)) {
        // New_Obj_Line has already begun a working object, so a failure has to cancel it. With an
        // empty message nothing more is shown.
        s_.Cancel_Working_Object();
        if (!message.empty()) Warn(message);
        return Multi_Result::Stay;
    }
    s_.Show_Object_Page();
    // The combined object is being edited: the menus stay locked until it is
    // registered or cancelled.
    host_.EnableOff();
    return Multi_Result::Object_Edit;
}

// ---- automatic boundary ------------------------------------------------------------

Multi_Result Multi_Object_Page::Set_Boundary_of_Selected_Objects() {
    Map_Data& m = Map();
    const std::vector<int32_t> list = Selected();
    if (list.empty()) {
        Warn(Mo_None_Selected);
        return Multi_Result::Stay;
    }
    if (!port_.Yes("選択したオブジェクトの境界線を自動で設定します。", true)) return Multi_Result::Stay;
    const Rect_Data& e = m.Current_Map_Info.Extent;
    // The end points of the edit-target lines go into one point index, built before the loop and
    // shared by the searches for the selected objects. Lines without points have no ends to add.
    clsSpatialIndexSearch ends;
    ends.Init(clsSpatialIndexSearch::Kind_Point, false, e.X1, e.Y1, e.X2, e.Y2, 0);
    for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) {
        const Map_Line& l = m.Line_Data[size_t(i)];
        const int32_t n = std::min<int32_t>(l.Point_Num, int32_t(l.Points.size()));
        if (n == 0 || !l.Edit_Target) continue;
        ends.AddTwoPoints(l.Points[0], l.Points[size_t(n - 1)], i);
    }
    ends.AddEnd();
    int32_t failed = 0;
    std::string names;
    if (Progress) {
        Progress->Set_Visible(true);
        Progress->Start("境界線設定中", int64_t(list.size()));
    }
    int64_t k = 0;
    for (int32_t o : list) {
        if (Progress) Progress->Set_Value(++k);
        // The work is done on a copy in Edit_Object, which number -1 stands for in the shape call
        // below. The stored object is written through Regist_Object, so a failed search leaves it
        // as it was. Whatever Edit_Object held before is lost.
        m.Edit_Object = m.Object_Data[size_t(o)];
        Map_Object& w = m.Edit_Object;
        int32_t count = 0;
        std::vector<int32_t> lines;
        if (!w.Center.empty() && ends.Object_Count() > 0 &&
            Get_Polygon_Lines_around_Point(m, w.Center[0].X, w.Center[0].Y, count, lines, w.Kind, ends) && count > 0) {
            // The old elements are replaced as a whole, not added to. The shape is worked out
            // after that, because it depends on the new lines.
            w.Element.assign(size_t(count), Object_Element{});
            for (int32_t i = 0; i < count; ++i) w.Element[size_t(i)].Number = lines[size_t(i)];
            w.Element_Num = count;
            w.Shape = int16_t(Get_Object_Shape_at_Time(m, -1, nullptr, nullptr, -1));
            Regist_Object(m, o);
        } else {
            ++failed;
            names += "\r\n" + (w.Names.empty() ? std::string() : w.Names[0].Name1);
        }
    }
    if (Progress) Progress->Set_Visible(false);
    if (failed > 0) {
        Warn(std::to_string(failed) + "個のオブジェクトの境界線が確定できませんでした。", true);
        port_.Show_Text(names, "境界線未確定オブジェクト一覧");
    } else {
        port_.Tell("選択した全オブジェクトの境界線を確定しました。", false, true);
    }
    return Multi_Result::Mode_Left;
}

// ---- representative points and groups ------------------------------------------------

void Multi_Object_Page::Move_CorePoints_to_Centroid() {
    Map_Data& m = Map();
    const std::vector<int32_t> list = Selected();
    if (list.empty()) {
        Warn(Mo_None_Selected);
        return;
    }
    if (!port_.Yes("選択したオブジェクトの代表点を重心に設定します。", true)) return;
    for (int32_t o : list) {
        Map_Object& obj = m.Object_Data[size_t(o)];
        if (obj.Center.empty()) continue;
        // x and y go in as the present point and come back as the new one; a negative result
        // leaves the stored point untouched. Only the first representative point is moved.
        float x = obj.Center[0].X, y = obj.Center[0].Y;
        if (Get_Object_InnerPoint(m, o, x, y, -1) >= 0) {
            obj.Center[0].X = x;
            obj.Center[0].Y = y;
        }
    }
}

void Multi_Object_Page::Change_Selected_Objects_Group() {
    Map_Data& m = Map();
    const std::vector<int32_t> list = Selected();
    if (list.empty()) {
        Warn(Mo_None_Selected);
        return;
    }
    const int32_t G = m.Current_Map_Info.ObjectKind_Num;
    std::vector<int32_t> per_group(size_t(G), 0);
    int32_t ref_attr = 0;
    int16_t ref_shape = 0;
    for (int32_t o : list) {
        const int32_t g = m.Object_Data[size_t(o)].Kind;
        if (g < 0 || g >= G) continue;
        ++per_group[size_t(g)];
        // The reference values end up as those of the last object with a valid group. Comparing
        // each represented group with them below shows whether all agree: if groups 0 and 3 have 2
        // and 1 attributes and the last object is in group 3, group 0 fails the test.
        ref_attr = m.ObjectKind_Data[size_t(g)].DefAttr_Num;
        ref_shape = m.ObjectKind_Data[size_t(g)].Shape;
    }
    for (int32_t g = 0; g < G; ++g) {
        if (per_group[size_t(g)] == 0) continue;
        if (m.ObjectKind_Data[size_t(g)].DefAttr_Num != ref_attr) {
            Warn("初期属性数が異なるオブジェクトグループが複数選択されています。", true);
            return;
        }
        if (m.ObjectKind_Data[size_t(g)].Shape != ref_shape) {
            Warn("形状が異なるオブジェクトグループが選択されています。", true);
            return;
        }
    }
    std::vector<std::string> names;
    for (int32_t g = 0; g < G; ++g) names.push_back(m.ObjectKind_Data[size_t(g)].Name);
    // names is in group order, so the answer is the group number itself; a negative one ends the
    // command.
    const int32_t c = port_.Choose("オブジェクトグループ選択", names, 0);
    if (c < 0 || c >= G) return;
    const Object_Kind& chosen = m.ObjectKind_Data[size_t(c)];
    // Type, shape and number of default attributes must match because only Kind is rewritten
    // below: the objects' elements, shape and attribute values stay as they are and have to fit
    // the new group.
    if (chosen.Type != s_.Obj.Group_Type()) {
        Warn("オブジェクトグループタイプが異なります。", true);
        return;
    }
    if (chosen.Shape != ref_shape) {
        Warn("オブジェクトグループの形状が異なります。", true);
        return;
    }
    if (chosen.DefAttr_Num != ref_attr) {
        Warn("初期属性数が異なります。", true);
        return;
    }
    if (!port_.Yes("選択したオブジェクトを" + chosen.Name + "に変更します。\r\nよろしいですか？")) return;
    for (int32_t o : list) m.Object_Data[size_t(o)].Kind = c;
    port_.Tell("オブジェクトグループを変更しました", false, true);
}

// ---- deleting ----------------------------------------------------------------

void Multi_Object_Page::Delete_Objects_with_Lines(const std::vector<int32_t>& objects) {
    Map_Data& m = Map();
    std::vector<int32_t> lines, doomed;
    // Collects the lines of one object, for normal groups only. The elements of an aggregated
    // object are object numbers, and taking them for lines would delete unrelated lines.
    auto lines_of = [&](int32_t o) {
        const Map_Object& obj = m.Object_Data[size_t(o)];
        const int32_t g = obj.Kind;
        if (g < 0 || g >= m.Current_Map_Info.ObjectKind_Num) return;
        if (m.ObjectKind_Data[size_t(g)].Type != ObjGroup_Normal) return;
        for (int32_t e = 0; e < obj.Element_Num && size_t(e) < obj.Element.size(); ++e)
            lines.push_back(obj.Element[size_t(e)].Number);
    };
    if (s_.Obj.Group_Type() == ObjGroup_Normal) {
        for (int32_t o : objects) lines_of(o);
        doomed = objects;
    } else {
        // Direct members are added one by one; for a member that is itself aggregated,
        // Collect_AggrObj_Members also adds what lies below it.
        for (int32_t o : objects) {
            const Map_Object& obj = m.Object_Data[size_t(o)];
            for (int32_t e = 0; e < obj.Element_Num && size_t(e) < obj.Element.size(); ++e) {
                const int32_t member = obj.Element[size_t(e)].Number;
                if (member < 0 || member >= m.Current_Map_Info.Object_Num) continue;
                const int32_t g = m.Object_Data[size_t(member)].Kind;
                if (g >= 0 && g < m.Current_Map_Info.ObjectKind_Num &&
                    m.ObjectKind_Data[size_t(g)].Type == ObjGroup_Aggregated)
                    Collect_AggrObj_Members(m, member, -1, doomed);
                doomed.push_back(member);
            }
        }
        doomed.insert(doomed.end(), objects.begin(), objects.end());
        // A member shared by two aggregated objects appears twice; it is reduced to one entry
        // before the walk so that its lines are gathered once.
        std::sort(doomed.begin(), doomed.end());
        doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
        for (int32_t o : doomed) lines_of(o);
    }
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    // The line numbers had to be gathered before this call, since the element lists go with the
    // objects.
    Delete_Objects(m, int32_t(doomed.size()), doomed);
    Delete_Lines(m, int32_t(lines.size()), lines, false, false);
}

Multi_Result Multi_Object_Page::Delete_Selected(bool with_lines) {
    const std::vector<int32_t> list = Selected();
    if (list.empty()) {
        Warn(Mo_None_Selected);
        return Multi_Result::Stay;
    }
    std::string question = "選択したオブジェクトを削除します。";
    if (with_lines)
        question =
            s_.Obj.Group_Type() == ObjGroup_Normal
                ? "選択したオブジェクトを削除し、使用するラインが他のオブジェクトと共有されていなければ同時に削除します。"
                : "選択した集成オブジェクトを削除し、同時に集成オブジェクトを構成する通常のオブジェクトを削除します。\r\n"
                  "さらに、およびその使用するラインが他のオブジェクトと共有されていなければ同時に削除します。";
    if (!port_.Yes(question)) return Multi_Result::Stay;
    if (with_lines) {
        Delete_Objects_with_Lines(list);
        port_.Tell("指定したオブジェクトと使用ラインを削除しました。");
    } else {
        Delete_Objects(Map(), int32_t(list.size()), list);
        port_.Tell("指定したオブジェクトを削除しました。");
    }
    // The remaining objects may have new numbers, so the old flags would point at others; the
    // selection starts empty.
    Start();
    return Multi_Result::Mode_Left;
}

// Takes the cheap tests first: listed objects and non-targets are skipped, and an object whose
// rectangle is apart from the outline's box is outside at once. The rest are outside if neither
// their representative point nor a tested vertex of their lines is inside the outline.
std::vector<int32_t> Multi_Object_Page::Find_Outside_Objects(const std::vector<int32_t>& objects) {
    Map_Data& m = Map();
    const int32_t date = Target_Date();
    std::vector<int32_t> outline;
    Rect_Data box;
    Get_Outer_Lines_of_Objects(m, objects, int32_t(objects.size()), date, outline, box);
    const std::set<int32_t> listed(objects.begin(), objects.end());
    std::vector<int32_t> outside;
    for (int32_t i = 0; i < m.Current_Map_Info.Object_Num; ++i) {
        const Map_Object& o = m.Object_Data[size_t(i)];
        if (!o.Edit_Target || listed.count(i)) continue;
        if (Check_Rect_Relation(o.Rect, box) == -1) {
            outside.push_back(i);
            continue;
        }
        float x = 0, y = 0;
        // Without a point at the date the object is kept: deleting is final.
        if (!Get_CenterPoint_at_Time(m, i, date, x, y)) continue;
        if (Mo_Inside_Outline(m, x, y, outline)) continue;
        bool inside = false;
        // A point object is judged by its representative point alone. Others may reach into the
        // outline though that point lies outside it, so line vertices are tested until one is
        // inside.
        if (o.Shape != Shape_Point) {
            std::vector<Object_Line_Item> lines;
            const int32_t n = Get_Object_Lines_at_Time(m, i, date, lines, false);
            for (int32_t k = 0; k < n && !inside; ++k) {
                const int32_t ln = lines[size_t(k)].Line;
                if (ln < 0 || ln >= m.Current_Map_Info.Line_Num) continue;
                const Map_Line& l = m.Line_Data[size_t(ln)];
                if (Check_Rect_Relation(l.Rect, box) == -1) continue;
                for (int32_t v = 0; v + 1 < l.Point_Num && size_t(v) < l.Points.size() && !inside; ++v)
                    inside = Mo_Inside_Outline(m, l.Points[size_t(v)].X, l.Points[size_t(v)].Y, outline);
            }
        }
        // i rises through the loop, so the result is in ascending order; Delete_Outside_Objects
        // depends on that for its binary search.
        if (!inside) outside.push_back(i);
    }
    return outside;
}

void Multi_Object_Page::Delete_Outside_Objects() {
    Map_Data& m = Map();
    const std::vector<int32_t> list = Selected();
    if (list.empty()) {
        Warn("面形状のオブジェクトを選択してください。");
        return;
    }
    // Each selected object must have polygon shape at the target date, since inside and outside
    // are judged by closed outlines.
    for (int32_t o : list)
        if (Get_Object_Shape_at_Time(m, o, nullptr, nullptr, Target_Date()) != Shape_Polygon) {
            Warn("面形状でないオブジェクトが選択されています。");
            return;
        }
    if (!port_.Yes("選択したオブジェクトの外側のオブジェクトと、その使用ラインを削除します。")) return;
    const std::vector<int32_t> outside = Find_Outside_Objects(list);
    if (outside.empty()) {
        Warn("外側オブジェクトは存在しません。");
        return;
    }
    const int32_t lines_before = m.Current_Map_Info.Line_Num;
    Delete_Objects_with_Lines(outside);
    const int32_t lines_deleted = lines_before - m.Current_Map_Info.Line_Num;
    // Deletion moves the numbers down, so the flags are built anew and a kept object drops by the
    // number of deleted ones below it. With outside = 1, 4, 7, object 5 has two below it and
    // becomes 3. This holds because, for the normal group type, Delete_Objects_with_Lines deletes
    // just the objects it is given; Execute turns the aggregated type away.
    s_.Selection.Objects.assign(size_t(m.Current_Map_Info.Object_Num), false);
    for (int32_t o : list) {
        const int32_t below = int32_t(std::lower_bound(outside.begin(), outside.end(), o) - outside.begin());
        s_.Selection.Objects[size_t(o - below)] = true;
    }
    if (lines_deleted == 0)
        port_.Tell("範囲外側のオブジェクトを削除しました。");
    else
        port_.Tell("範囲外側のオブジェクト" + std::to_string(outside.size()) + "とその使用ライン" +
                   std::to_string(lines_deleted) + "本を削除しました。");
}

// ---- meshes, line kinds, aggregated objects -------------------------------------

Multi_Result Multi_Object_Page::Make_Mesh_in_Selected_Objects() {
    Map_Data& m = Map();
    // In time-space mode the mesh needs a date, and -1 means that none has been chosen.
    if (host_.Editor_State().TimeSpaceMode_Flag && host_.Editor_State().Targets.Time == -1) {
        Warn("「編集対象選択」ボタンで、時期を指定して下さい。");
        return Multi_Result::Stay;
    }
    std::vector<int32_t> polygons;
    for (int32_t o : Selected())
        if (m.Object_Data[size_t(o)].Shape == Shape_Polygon) polygons.push_back(o);
    if (polygons.empty()) {
        Warn("面オブジェクトが選択されていません。");
        return Multi_Result::Stay;
    }
    if (!Dialogs.Make_Mesh) return Multi_Result::Stay;
    const Rect_Data r = Get_IdoKedo_Rect(m.Current_Map_Info.Extent, m.Current_Map_Info);
    // Nothing is created in this method: the dialog receives the converted extent and the
    // polygons, and its true is reported as success.
    if (!Dialogs.Make_Mesh(r, polygons)) return Multi_Result::Stay;
    port_.Tell("メッシュオブジェクトを作成しました。");
    return Multi_Result::Mode_Left;
}

Multi_Result Multi_Object_Page::Change_LineKind_of_Selected_Objects() {
    Map_Data& m = Map();
    const std::vector<int32_t> list = Selected();
    if (list.empty() || !Dialogs.LineKind_Change) return Multi_Result::Stay;
    std::vector<LineKind_Change_Row> rows;
    bool shared = false;
    if (!Dialogs.LineKind_Change(list, rows, shared)) return Multi_Result::Stay;
    Apply_LineKind_Change(m, list, rows, shared);
    port_.Tell("線種を変更しました", false, true);
    return Multi_Result::Mode_Left;
}

Multi_Result Multi_Object_Page::Make_AggrObject_from_Selection() {
    Map_Data& m = Map();
    if (!Check_AggrObjGroup_Exist(m)) {
        Warn("この地図ファイルには集成オブジェクトのグループがありません。");
        return Multi_Result::Stay;
    }
    const std::vector<int32_t> list = Selected();
    if (list.empty()) {
        Warn(Mo_None_Selected);
        return Multi_Result::Stay;
    }
    const int32_t G = m.Current_Map_Info.ObjectKind_Num;
    std::vector<bool> in_selection(size_t(G), false);
    for (int32_t o : list) {
        const int32_t g = m.Object_Data[size_t(o)].Kind;
        if (g >= 0 && g < G) in_selection[size_t(g)] = true;
    }
    std::vector<int32_t> candidates;
    // A group is a candidate if it is aggregated, holds none of the selected objects and accepts
    // every group found among them. With groups 0 and 2 selected, Use_ObjGroup {true, false, true}
    // qualifies; {true, true} does not, because an index past its end counts as not accepted.
    for (int32_t g = 0; g < G; ++g) {
        const Object_Kind& k = m.ObjectKind_Data[size_t(g)];
        if (k.Type != ObjGroup_Aggregated || in_selection[size_t(g)]) continue;
        bool covers = true;
        for (int32_t s = 0; s < G && covers; ++s)
            if (in_selection[size_t(s)]) covers = size_t(s) < k.Use_ObjGroup.size() && k.Use_ObjGroup[size_t(s)];
        if (covers) candidates.push_back(g);
    }
    if (candidates.empty()) {
        Warn("選択オブジェクトを構成要素とする、集成オブジェクトはありません。");
        return Multi_Result::Stay;
    }
    if (!Dialogs.Aggregated_Object) return Multi_Result::Stay;
    const AggrObj_Answer a = Dialogs.Aggregated_Object(candidates);
    if (!a.Confirmed) return Multi_Result::Stay;
    // w is Edit_Object itself, so both branches below fill the working object, and Regist_Object
    // then stores it.
    Map_Object& w = m.Edit_Object;
    if (a.Existing) {
        if (a.Object < 0 || a.Object >= m.Current_Map_Info.Object_Num) return Multi_Result::Stay;
        s_.Obj.Edit_Object_Number = a.Object;
        w = m.Object_Data[size_t(a.Object)];
        std::set<int32_t> members;
        for (int32_t e = 0; e < w.Element_Num && size_t(e) < w.Element.size(); ++e)
            members.insert(w.Element[size_t(e)].Number);
        // Cuts off spare entries beyond Element_Num so that new members follow the valid ones:
        // with 4 in use out of 10, the first new one lands at index 4.
        w.Element.resize(size_t(std::max(w.Element_Num, 0)));
        for (int32_t o : list) {
            if (o == a.Object || members.count(o)) continue;
            // An object that holds the aggregated object, however deep, would
            // make it a member of itself.
            std::vector<int32_t> inner;
            Collect_AggrObj_Members(m, o, -1, inner);
            if (std::find(inner.begin(), inner.end(), a.Object) != inner.end()) {
                Warn("集成オブジェクトを、それを含むオブジェクトの構成要素にはできません。");
                continue;
            }
            w.Element.push_back(Object_Element{o, 0, {}});
        }
        w.Element_Num = int32_t(w.Element.size());
    } else {
        if (a.Group < 0 || a.Group >= G) return Multi_Result::Stay;
        s_.Obj.Set_Group_Type(ObjGroup_Aggregated);
        s_.Obj.Last_ObjGroup = a.Group;
        New_Object_DataSet(m, s_.Obj.State());
        w.Kind = a.Group;
        w.Shape = m.ObjectKind_Data[size_t(a.Group)].Shape;
        w.Element.clear();
        double x = 0, y = 0;
        for (int32_t o : list) {
            w.Element.push_back(Object_Element{o, 0, {}});
            const Map_Object& src = m.Object_Data[size_t(o)];
            if (!src.Center.empty()) {
                x += src.Center[0].X;
                y += src.Center[0].Y;
            }
        }
        w.Element_Num = int32_t(list.size());
        if (w.Center.empty()) w.Center.push_back(CenterPoint_Time{0, 0, -1, -1});
        w.Center[0].X = float(x / double(list.size()));
        w.Center[0].Y = float(y / double(list.size()));
        if (w.Names.empty()) w.Names.push_back(Object_Name_Time{"", "", -1, -1});
        w.Names[0].Name1 = a.Name;
    }
    if (!Regist_Object(m, s_.Obj.Edit_Object_Number)) return Multi_Result::Stay;
    // The branch for an existing object has not set the type yet, so it is set here before the
    // object is selected.
    s_.Obj.Set_Group_Type(ObjGroup_Aggregated);
    // The registered object is taken into editing as aggregated.
    s_.Object_Select(s_.Obj.Edit_Object_Number);
    return Multi_Result::Object_Edit;
}

// Changes the working object, which -1 names in the call below, and does not register it. Returns
// false with the point unchanged when the scale is 0, there is no representative point or no inner
// point is found.
bool Multi_Object_Page::Edit_CorePoint_to_Centroid() {
    Map_Data& m = Map();
    if (m.Current_Map_Info.Scale_Value == 0) {
        Warn("スケールを設定してください。", true);
        return false;
    }
    Map_Object& w = m.Edit_Object;
    if (w.Center.empty()) return false;
    float x = w.Center[0].X, y = w.Center[0].Y;
    if (Get_Object_InnerPoint(m, -1, x, y, -1) < 0) return false;
    w.Center[0].X = x;
    w.Center[0].Y = y;
    return true;
}

// ---- names and default attributes -----------------------------------------------

void Multi_Object_Page::Show_Selected_Names() {
    const Map_Data& m = Map();
    std::string text;
    // An unnamed object adds an empty line, so the lines correspond one to one with the selected
    // objects.
    for (int32_t o : Selected()) {
        const Map_Object& obj = m.Object_Data[size_t(o)];
        text += (obj.Names.empty() ? std::string() : Get_ObjectName_String(obj.Names[0].Name1, obj.Names[0].Name2)) +
                "\r\n";
    }
    port_.Show_Text(text, "選択オフジェクト");
}

void Multi_Object_Page::Input_Default_Attributes() {
    const Map_Data& m = Map();
    const std::vector<int32_t> list = Selected();
    if (list.empty()) {
        Warn(Mo_None_Selected);
        return;
    }
    // The dialog takes one group for the whole list, so the first object's group is compared with
    // the others. g is range-checked after that, before it serves as an index.
    const int32_t g = m.Object_Data[size_t(list[0])].Kind;
    for (int32_t o : list)
        if (m.Object_Data[size_t(o)].Kind != g) {
            Warn("２種類以上のオブジェクトグループが選択されています。");
            return;
        }
    if (g < 0 || g >= m.Current_Map_Info.ObjectKind_Num || m.ObjectKind_Data[size_t(g)].DefAttr_Num < 1) {
        Warn("選択したオブジェクトグループには初期属性データ項目が設定されていません。");
        return;
    }
    if (Dialogs.Default_Attributes) Dialogs.Default_Attributes(g, list);
}
