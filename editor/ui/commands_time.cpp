// The editor's menu items and the editing panel's buttons of the
// time-space dialogs.
#include <QPushButton>

#include "editor/ui/editor_commands.h"
#include "editor/ui/map_editor_window.h"
#include "editordialogs/ui/time_dialogs.h"
#include "editpanel/ui/map_editor_panel.h"

void Bind_Time_Commands(frmMapEditor& e) {
    e.Bind_Menu_Command("mnuAutoTimeObjectSet", [&e] {
        if (Show_Auto_Object_Time_Set(e)) e.EditMapping(true);
    });
    frmMapEditorPanel* panel = e.Panel();
    panel->cmdObjNameTimeSet->setEnabled(true);
    // The panel is also the connection's context object, so the handler is dropped with the panel
    // and never uses a dead panel pointer.
    QObject::connect(panel->cmdObjNameTimeSet, &QPushButton::clicked, panel, [&e, panel] {
        if (!Show_Object_Name_Time_Set(e)) return;
        panel->Session().Show_Object_Page();
        panel->Sync();
        const Map_Object& o = e.Edited_Map().Edit_Object;
        // The last name decides the focus: an End of -1 means its period is still open. Name_Num
        // is tested first, so an object without names never reaches index -1.
        const bool open = o.Name_Num > 0 && o.Names[size_t(o.Name_Num - 1)].End == -1;
        (open ? panel->cmdObjectRegist : panel->cmdObjSuccession)->setFocus();
    });
}
