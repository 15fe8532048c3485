// The editor's menu items of the object dialogs.
#include "common/ui/message_box.h"
#include "editorwindow/ui/editor_commands.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editordialogs/ui/object_dialogs.h"
#include "mapdata/time_query.h"

// Each handler holds the editor by reference, so the editor must outlive its bound commands. The
// conditions are tested when the item is chosen, not when it is bound, so they follow the map as
// it then stands. Where EditMapping is called, it runs only after the dialog reports success.
void Bind_Object_Dialog_Commands(frmMapEditor& e) {
    e.Bind_Menu_Command("mnuCenterPSet", [&e] {
        if (e.Edited_Map().Current_Map_Info.Coordinate.System != System_LatLong) {
            Show_MsgBox("緯度経度座標系でないと実行できません。", 1);
            return;
        }
        if (Show_CenterPoint_Set(e)) e.EditMapping(false);
    });
    e.Bind_Menu_Command("mnuDefAttDataEdit", [&e] { Show_DefAttr_Data(e); });
    e.Bind_Menu_Command("mnuDefAtrShow", [&e] {
        if (Show_DefAttr_Show(e)) e.EditMapping(true);
    });
    e.Bind_Menu_Command("mnuSetAggrObject", [&e] {
        if (!Check_AggrObjGroup_Exist(e.Edited_Map())) {
            Show_MsgBox("集成オブジェクトグループが設定されていません。", 1);
            return;
        }
        Show_AggrObj_Clip_Set(e);
    });
    e.Bind_Menu_Command("mnuObjectNameCopy", [&e] { Show_Object_Name_Copy(e); });
    e.Bind_Menu_Command("mnuObjDefAttrSet", [&e] {
        const Map_Data& map = e.Edited_Map();
        const int32_t g = map.Edit_Object.Kind;
        // The range tests come first because || stops at the first true one, so ObjectKind_Data is
        // never indexed with a bad Kind. With 3 groups, Kind -1 and Kind 3 end in the same message
        // as a group without default attributes.
        if (g < 0 || g >= map.Current_Map_Info.ObjectKind_Num || map.ObjectKind_Data[size_t(g)].DefAttr_Num < 1) {
            Show_MsgBox("オブジェクトグループに初期属性が設定されていません。", 1);
            return;
        }
        Show_Object_DefAttr(e);
    });
}
