/*
 * Turns pasted text into a list of named points, ties two of them to clicked map positions and
 * appends the whole list to the edited map as point objects. Start fills the list and empties both
 * reference slots, Click fills the slots in turn, and Get needs both filled before it works out
 * the scale and offset. A Get that succeeds empties list and slots, so the next capture begins
 * with Start again.
 */
#include "editpanel/point_capture.h"

#include <cstdio>

#include "editor/editor_state.h"
#include "mapdata/map_build.h"

bool Point_Capture_Page::Start(const std::string& clipboard) {
    port_.Tell("クリップボードに貼り付けてある、オブジェクト名、Ｘ座標、Ｙ座標のデータを取り込みます。");
    std::string warning;
    std::vector<PointObject_Item> items = Read_PointObject_List(clipboard, warning);
    // This check comes before the members are assigned, so a refused paste leaves the earlier list
    // and reference points as they were.
    if (!warning.empty() || items.size() < 2) {
        port_.Tell(warning.empty() ? "２地点以上のデータを使用してください。" : warning, true);
        return false;
    }
    PointObject_List = std::move(items);
    Ref = {};
    Group_Text = "点オブジェクト";
    Next = 0;
    return true;
}

void Point_Capture_Page::Click(int32_t row, float x, float y) {
    if (row < 0 || size_t(row) >= PointObject_List.size()) {
        port_.Tell("点オブジェクトをリストから選択して下さい", true);
        return;
    }
    int32_t k = Next == 1 ? 1 : 0;
    // Keeps one row out of both slots: with row 4 in A and Next at 1, another click on row 4 moves
    // A and leaves Next at 1.
    if (Ref[size_t(1 - k)].Index == row) k = 1 - k;
    Ref[size_t(k)] = {row, PointObject_List[size_t(row)].Name, x, y};
    Next = 1 - k;
}

void Point_Capture_Page::Reset() {
    Ref = {};
    Next = 0;
}

bool Point_Capture_Page::Get() {
    Map_Data& m = host_.Edited_Map();
    if (Ref[0].Index < 0 || Ref[1].Index < 0) {
        port_.Tell("二つのオブジェクトの位置を指定して下さい", true, true);
        return false;
    }
    // Checked before anything is added: two rows (or two clicks) on one
    // vertical or horizontal line leave that axis without a scale.
    Capture_Transform t;
    if (!Make_Capture_Transform(PointObject_List, Ref, t)) {
        port_.Tell("二つの点のX座標またはY座標が同じため、位置を計算できません。別の点を選んで下さい。", true, true);
        return false;
    }
    int32_t g = Get_ObjGroup_Index(m, Group_Text);
    if (g >= 0 && m.ObjectKind_Data[size_t(g)].Type != ObjGroup_Normal) {
        port_.Tell("集成オブジェクトのグループには点オブジェクトを追加できません。", true, true);
        return false;
    }
    if (g < 0) {
        // Answering no leaves the map unchanged and keeps the list and both reference points for
        // another try.
        if (!port_.Yes("｢" + Group_Text + "｣を新しいオブジェクトグループとして登録しますか？", true)) return false;
        g = Add_ObjectKind(m, Group_Text, Shape_Point, -1);
    }
    for (const PointObject_Item& p : PointObject_List)
        Add_PointObject(m, g, p.Name, "", float(t.Scale_X * double(p.X) + t.Offset_X),
                        float(t.Scale_Y * double(p.Y) + t.Offset_Y));
    PointObject_List.clear();
    Ref = {};
    return true;
}

std::string Point_Capture_Page::Row_Text(const PointObject_Item& item) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " (%g,%g)", double(item.X), double(item.Y));
    return item.Name + buf;
}
