/*
 * Works out edit-target flags, and does the view arithmetic and mode checks of the editor window.
 * Run ObjectEditTarget_Check before LineEditTarget_Check, whose second pass reads the object
 * flags. The view functions change a rectangle or setting only when the result is acceptable, and
 * nothing here redraws.
 */
#include "editor/editor_state.h"

#include "editor/editor_host.h"

#include <algorithm>
#include <cmath>

#include "draw/view_fit.h"
#include "mapdata/line_topology.h"
#include "mapdata/time_query.h"

// Sets the switches only; the flags on single lines and objects stay old until the two checks
// below are run.
void Reset_Edit_Targets(Map_Data& map, Edit_Target_Settings& t) {
    const Map_Info& info = map.Current_Map_Info;
    for (int32_t i = 0; i < info.LineKind_Num; ++i) map.LineKind_Data[size_t(i)].Edit_Target = true;
    for (int32_t i = 0; i < info.ObjectKind_Num; ++i) map.ObjectKind_Data[size_t(i)].Edit_Target = true;
    t.LineEnd_F.fill(1);
    t.LineUse_F.fill(1);
    t.Shape_F.fill(1);
    t.Time_F = true;
    t.Time = -1;
    t.ObjGroupType = ObjGroup_Normal;
}

void ObjectEditTarget_Check(Map_Data& map, const Edit_Target_Settings& t) {
    const Map_Info& info = map.Current_Map_Info;
    for (int32_t i = 0; i < info.Object_Num; ++i) {
        Map_Object& o = map.Object_Data[size_t(i)];
        o.Edit_Target = false;
        // The shape range is tested before it indexes Shape_F. Each early exit leaves the object
        // off, as set above.
        if (o.Shape < 0 || o.Shape > 2 || t.Shape_F[size_t(o.Shape)] == 0) continue;
        if (o.Kind < 0 || o.Kind >= info.ObjectKind_Num || !map.ObjectKind_Data[size_t(o.Kind)].Edit_Target) continue;
        o.Edit_Target = t.Time_F ? Check_Object_Exist_at_Time(map, i, t.Time) : true;
    }
}

// One kind that is a target is enough, whichever of the line's kinds it is.
void EditedLineCheckOne(Map_Data& map, const Edit_Target_Settings& t, int32_t line) {
    Map_Line& l = map.Line_Data[size_t(line)];
    bool kind_on = false;
    for (int32_t k = 0; k < l.Kind_Num && size_t(k) < l.Kind.size(); ++k) {
        const int32_t kind = l.Kind[size_t(k)].Kind;
        if (kind >= 0 && kind < map.Current_Map_Info.LineKind_Num && map.LineKind_Data[size_t(kind)].Edit_Target)
            kind_on = true;
    }
    // The clamps keep the indexes within four elements: a line used by 5 objects falls under
    // element 3.
    const int32_t end = std::clamp<int32_t>(l.End_Connect, 0, 3);
    const int32_t use = std::clamp<int32_t>(l.Use_Num, 0, 3);
    l.Edit_Target = kind_on && t.LineEnd_F[size_t(end)] != 0 && t.LineUse_F[size_t(use)] != 0;
}

void LineEditTarget_Check(Map_Data& map, const Edit_Target_Settings& t) {
    // Must come first, since EditedLineCheckOne picks its use element by Use_Num.
    Count_Line_Use(map);
    const Map_Info& info = map.Current_Map_Info;
    for (int32_t i = 0; i < info.Line_Num; ++i) EditedLineCheckOne(map, t, i);
    if (!(t.LineUse_Of_Targets && t.Time_F)) return;
    // Marks the lines that normal target objects use at the date; a line shared by several objects
    // is simply marked again.
    std::vector<char> marked(size_t(std::max(info.Line_Num, 0)), 0);
    for (int32_t i = 0; i < info.Object_Num; ++i) {
        const Map_Object& o = map.Object_Data[size_t(i)];
        if (!o.Edit_Target || o.Kind < 0 || o.Kind >= info.ObjectKind_Num) continue;
        if (map.ObjectKind_Data[size_t(o.Kind)].Type != ObjGroup_Normal) continue;
        for (int32_t e = 0; e < o.Element_Num && size_t(e) < o.Element.size(); ++e) {
            const int32_t line = Get_LineRef_Line_at_Time(o.Element[size_t(e)], t.Time);
            if (line >= 0 && line < info.Line_Num) marked[size_t(line)] = 1;
        }
    }
    for (int32_t i = 0; i < info.Line_Num; ++i) {
        Map_Line& l = map.Line_Data[size_t(i)];
        // This pass can only switch lines off, never on.
        if (!l.Edit_Target) continue;
        // A marked line stays if it has a kind at the date. An unmarked one stays only if no
        // object uses it and element 0 is on, so a line used by two non-target objects goes off.
        if (marked[size_t(i)])
            l.Edit_Target = Get_LineKind_at_Time(map, i, t.Time) != -1;
        else
            l.Edit_Target = l.Use_Num == 0 && t.LineUse_F[0] != 0;
    }
}

bool Fit_Editor_View(Screen_View& view, float width, float height, float marker_pixels, float& std_dis) {
    // Fitting a copy leaves the caller's view and std_dis untouched on failure. The test !(scale >
    // 0) also catches NaN.
    Screen_View fitted = view;
    fitted.Margin_Left = fitted.Margin_Top = fitted.Margin_Right = fitted.Margin_Bottom = Editor_Margin;
    if (!Fit_Map_to_Screen(width, height, fitted) || !(fitted.View_Scale > 0) || !std::isfinite(fitted.View_Scale))
        return false;
    view = fitted;
    std_dis = marker_pixels / view.View_Scale;
    return true;
}

float Wheel_Factor(int step) { return step == -1 ? 1.0f - 0.3f : 1.0f + 0.3f; }

Rect_Data Wheel_Zoom_Rect(const Rect_Data& r, float mx, float my, int step, const Rect_Data& extent, bool* refused) {
    const float f = Wheel_Factor(step);
    Rect_Data n;
    n.X1 = mx - (mx - r.X1) / f;
    n.X2 = mx + (r.X2 - mx) / f;
    n.Y1 = my - (my - r.Y1) / f;
    n.Y2 = my + (r.Y2 - my) / f;
    // The floor of 1e-30 keeps the size positive for a map whose extent is a single point.
    const double size = std::max({double(extent.X2) - extent.X1, double(extent.Y2) - extent.Y1, 1e-30});
    const double width = std::max(double(n.X2) - n.X1, double(n.Y2) - n.Y1);
    const double smallest = std::max(size, 1.0) * 1e-6;
    // Each limit is tested only in the direction that worsens it, so a view already beyond one can
    // still be wheeled back.
    const bool bad = !std::isfinite(width) || (f > 1 && width < smallest) || (f < 1 && width > size * 100);
    if (refused) *refused = bad;
    return bad ? r : n;
}

bool Relocate_Compass(Compass_Setting& c, const Rect_Data& v) {
    // For a view of 0..100 the slack is 20: a compass at -20 stays, one at -21 moves.
    const float dx = (v.X2 - v.X1) / 5, dy = (v.Y2 - v.Y1) / 5;
    if (c.X < v.X1 - dx || c.X > v.X2 + dx || c.Y < v.Y1 - dy || c.Y > v.Y2 + dy) {
        c.X = v.X1;
        c.Y = v.Y1;
        return true;
    }
    return false;
}

// Absolute differences let the rectangle be dragged in any direction. Both sides must pass, so a
// long flat range opens nothing.
bool Range_Opens_Menu(const Rect_Data& range, const Rect_Data& visible) {
    return std::fabs(range.X2 - range.X1) > std::fabs(visible.X2 - visible.X1) / 100 &&
           std::fabs(range.Y2 - range.Y1) > std::fabs(visible.Y2 - visible.Y1) / 100;
}

// Returns the mode to be in afterwards, true for on; the caller has to apply it. The warnings are
// cleared first, so they describe this call alone.
bool Switch_Time_Mode(const Map_Data& map, bool current, std::vector<std::string>& warnings) {
    warnings.clear();
    if (!current) return true;
    bool lines = false, names = false, uses = false;
    if (!Check_Time_Data(map, &lines, &names, &uses)) return false;
    if (lines) warnings.push_back("時間設定のしてあるラインがあるため、時空間モードから抜けることはできません。");
    if (names)
        warnings.push_back("時間設定のしてあるオブジェクト名があるため、時空間モードから抜けることはできません。");
    if (uses)
        warnings.push_back("オブジェクトの使用するラインに時間設定があるため、時空間モードから抜けることはできません。");
    return true;
}

Rect_Data Map_Editor_Host::Visible_Map_Rect() { return Edited_Map().Current_Map_Info.Extent; }

std::string Map_Editor_Caption(const std::string& map_path) {
    return map_path.empty() ? "マップエディタ" : "マップエディタ／" + map_path;
}
