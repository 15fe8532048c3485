#include <QRadioButton>

#include "common/ui/form_builder.h"
#include "editorwindow/ui/editor_commands.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editordialogs/ui/object_dialogs.h"
#include "editordialogs/ui/time_dialogs.h"
#include "editpanel/ui/map_editor_panel.h"

void Bind_Panel_Commands(frmMapEditor& editor) {
    frmMapEditorPanel* panel = editor.Panel();
    for (int i = 0; i < 7; ++i)
        if (i != 5) editor.Bind_Menu_Command(Indexed("mnuLineMenu4", i), [panel, i] { panel->LineMenu4(i); });
    // "複数ポイント挿入" only opens its submenu.
    editor.Bind_Menu_Command("mnuLineMenu4[5]", [] {});
    for (int i = 0; i < 4; ++i)
        editor.Bind_Menu_Command(Indexed("mnuInsertLinePoint", i), [panel, i] { panel->Insert_LinePoint(i + 2); });
    editor.Bind_Menu_Command("mnuRegLine", [panel] { panel->Command2_Click(0); });
    editor.Bind_Menu_Command("mnuCancelLine", [panel] { panel->Command2_Click(2); });
    editor.Bind_Menu_Command("mnuLinePointCopy", [panel] { panel->MultiLinePointCopy(0); });
    editor.Bind_Menu_Command("mnuMultiLinePointCopy", [panel] { panel->MultiLinePointCopy(1); });
    editor.Bind_Menu_Command("mnuRegObject", [panel] { panel->cmdObjectRegist_Click(); });
    editor.Bind_Menu_Command("mnuCancelObject", [panel] { panel->cmdObjectCancel_Click(); });
    editor.Bind_Menu_Command("mnuSet_Object_Name", [panel] { panel->Set_Object_Name_from_Clipboard(); });
    // Copy: the selected lines, the selected objects, the working line, the
    // working object; paste follows the edit kind.
    editor.Bind_Menu_Command("mnuCopyMultiLine", [panel] { panel->Copy_Object_Line(0); });
    editor.Bind_Menu_Command("mnuCopyMyltiObject", [panel] { panel->Copy_Object_Line(1); });
    editor.Bind_Menu_Command("mnuCopySoloLine", [panel] { panel->Copy_Object_Line(2); });
    editor.Bind_Menu_Command("mnuCopySoloObject", [panel] { panel->Copy_Object_Line(3); });
    editor.Bind_Menu_Command("mnuPaste", [panel, &editor] { panel->Past_Object_Line(editor.optSelecter[0]->isChecked()); });
    editor.Bind_Menu_Command("mnuAllLineObjectSelect", [panel] { panel->AllLineObjectSelect(); });
    // The element popups answer through the item chosen; the use periods
    // of a member or of a line of the edited object open their dialog.
    for (const char* item :
         {"mnuObjectLineRemove", "mnuObjectLineTimeSet", "mnuAggrObjectUseRemove", "mnuAggrObjectUseTimeSet"})
        editor.Bind_Menu_Command(item, [] {});
    panel->Element_Periods_Dialog = [&editor, panel](int32_t element) {
        if (editor.State_.Mouse_Mode == Mode_Edit_Aggregated)
            Show_Member_Periods(editor, element);
        else
            Show_Line_Use_Time_Set(editor, panel->Session().Obj.Edit_Object_Number, element);
    };
    // An object or a line found by the searches goes into editing.
    editor.Object_Select = [panel](int32_t n) { panel->Object_Select(n); };
    editor.Line_Select = [panel](int32_t n) { panel->Line_Select(n); };
    editor.Multi_Object_Select = [panel](const std::vector<int32_t>& found) { panel->Multi_Object_Select(found); };
}
