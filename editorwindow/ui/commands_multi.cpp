// The editor's menu items of object groups and line kinds: their settings,
// their merges and the find and replace in object names; the point objects
// placed by two points.
#include <QPushButton>

#include "editorwindow/ui/editor_commands.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editordialogs/ui/kind_dialogs.h"
#include "editpanel/ui/map_editor_panel.h"
#include "mapdata/time_query.h"

namespace {

// The groups or kinds were renumbered: the panel's lists and the object
// picker follow.
void After_Kind_Change(frmMapEditor& e) {
    e.Panel()->Fill_Combos();
    e.Unload_Med_Window("frmSearch_Object");
}

}  // namespace

void Bind_Multi_Object_Commands(frmMapEditor& e) {
    e.Bind_Menu_Command("mnuObjectkindUseLine", [&e] {
        if (!Show_ObjectKind_Settings(e)) return;
        After_Kind_Change(e);
        e.cmdN_A->setVisible(Check_AggrObjGroup_Exist(e.Edited_Map()));
        e.EditMapping(true);
    });
    e.Bind_Menu_Command("mnuObjKindCombine", [&e] {
        if (!Show_ObjectKind_Combine(e)) return;
        After_Kind_Change(e);
        if (Show_ObjectKind_Settings(e)) After_Kind_Change(e);
        e.cmdN_A->setVisible(Check_AggrObjGroup_Exist(e.Edited_Map()));
        e.EditMapping(true);
    });
    e.Bind_Menu_Command("mnuLinePat", [&e] {
        if (!Show_LineKind_Settings(e)) return;
        e.Panel()->Fill_Combos();
        e.EditMapping(true);
    });
    e.Bind_Menu_Command("mnuLineKindCombine", [&e] {
        if (!Show_LineKind_Combine(e)) return;
        e.Panel()->Fill_Combos();
        e.EditMapping(true);
    });
    e.Bind_Menu_Command("mnuReplaceObjectName", [&e] { Show_Replace_Object_Name(e); });
    frmMapEditorPanel* panel = e.Panel();
    // Point objects from the clipboard placed by two points.
    e.Bind_Menu_Command("mnuGetPointObject_TwoPoints", [panel] { panel->Start_Point_Capture(); });
}
