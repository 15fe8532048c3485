// The editor's menu items and the editing panel's buttons of the
// time-space dialogs.
#include <QAction>
#include <QPushButton>

#include "editorwindow/ui/editor_commands.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editor/editor_state.h"
#include "editordialogs/time_periods.h"
#include "editordialogs/ui/time_dialogs.h"
#include "editpanel/ui/map_editor_panel.h"

void Bind_Time_Commands(frmMapEditor& e) {
    e.Bind_Menu_Command("mnuAutoTimeObjectSet", [&e] {
        if (Show_Auto_Object_Time_Set(e)) e.EditMapping(true);
    });
    // The object line popup answers through its parent item's tag, which
    // the panel reads after the popup (and then opens the use periods).
    e.Bind_Menu_Command("mnuObjectLineTimeSet", [&e] {
        if (QAction* parent = e.Menu_Item("mnuObjectLineSelect")) parent->setData(QStringLiteral("TIMESET"));
    });
    frmMapEditorPanel* panel = e.Panel();
    panel->cmdObjNameTimeSet->setEnabled(true);
    QObject::connect(panel->cmdObjNameTimeSet, &QPushButton::clicked, panel, [&e, panel] {
        if (!Show_Object_Name_Time_Set(e)) return;
        panel->Session().Show_Object_Page();
        panel->Sync();
        const Map_Object& o = e.Edited_Map().Edit_Object;
        const bool open = o.Name_Num > 0 && o.Names[size_t(o.Name_Num - 1)].End == -1;
        (open ? panel->cmdObjectRegist : panel->cmdObjSuccession)->setFocus();
    });
    panel->cmdCenterPSet->setEnabled(true);
    QObject::connect(panel->cmdCenterPSet, &QPushButton::clicked, panel, [&e, panel] {
        if (!Show_Object_CenterPoint_Time_Set(e)) return;
        panel->Sync();
        if (panel->Canvas().Update_Canvas) panel->Canvas().Update_Canvas();
    });
    // The line page: the line being edited, with the periods of the lines
    // touching its ends to take over.
    panel->cmdLineTimekindSet->setEnabled(true);
    QObject::connect(panel->cmdLineTimekindSet, &QPushButton::clicked, panel, [&e, panel] {
        Edit_Session& s = panel->Session();
        if (!Show_LineKind_Time_Set(e, s.Line.Number, e.Editor_State().Mouse_Mode == Mode_Edit_Line)) return;
        s.Line.Renew_Page_Info();
        panel->Sync();
    });
    // The multi-line page: one list for every selected line.
    panel->cmdTimeMuliLineSet->setEnabled(true);
    QObject::connect(panel->cmdTimeMuliLineSet, &QPushButton::clicked, panel, [&e, panel] {
        const std::vector<int32_t> lines = panel->Session().Selection.Lines;
        if (lines.empty()) return;
        Start_Multi_Line_Periods(e.Edited_Map(), lines);
        if (!Show_LineKind_Time_Set(e, -1, false)) return;
        Store_Multi_Line_Periods(e.Edited_Map(), lines);
        e.EditMapping(false);
    });
    panel->cmdObjSuccession->setEnabled(true);
    QObject::connect(panel->cmdObjSuccession, &QPushButton::clicked, panel, [&e, panel] {
        if (!Show_Object_Succession(e, panel->Session().Obj.Edit_Object_Number)) return;
        panel->Sync();
        panel->cmdObjectRegist->setFocus();
    });
    panel->cmdTestObject->setEnabled(true);
    QObject::connect(panel->cmdTestObject, &QPushButton::clicked, panel,
                     [&e, panel] { Show_Object_Time_Series(e, panel->Session().Obj.Edit_Object_Number); });
}
