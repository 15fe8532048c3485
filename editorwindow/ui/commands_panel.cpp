/*
 * Ties the menu items for editing lines and objects to the editing panel and its session, and
 * gives the panel and the editor the callbacks they use to reach each other. Menu commands go from
 * the editor to the panel, which acts itself or hands on to its Working_Line or Edit_Session. The
 * two period dialogs go the other way, from the panel to dialogs opened on the editor. The panel
 * is fetched once and kept as a plain pointer in the closures, so it must stay alive as long as
 * the commands can be called.
 */
#include <QRadioButton>
#include <functional>
#include <utility>

#include "common/ui/form_builder.h"
#include "editorwindow/ui/editor_commands.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editordialogs/ui/object_dialogs.h"
#include "editordialogs/ui/time_dialogs.h"
#include "editpanel/ui/map_editor_panel.h"

void Bind_Panel_Commands(frmMapEditor& editor) {
    frmMapEditorPanel* panel = editor.Panel();
    // std::function lets the table mix pointers to member functions with the lambda that supplies
    // an argument. The indices skip 5, which is bound on its own below.
    const std::pair<const char*, std::function<void(Working_Line&)>> vertex_actions[] = {
        {"mnuLineMenu4[0]", &Working_Line::Delete_Line_Point},
        {"mnuLineMenu4[1]", &Working_Line::Split_Line},
        {"mnuLineMenu4[2]", &Working_Line::Node_Picked_End},
        {"mnuLineMenu4[3]", &Working_Line::Make_Loop},
        {"mnuLineMenu4[4]", [](Working_Line& l) { l.Insert_LinePoint(1); }},
        {"mnuLineMenu4[6]", &Working_Line::Nearest_Vertex},
    };
    // The action is copied into the closure because the table is local and is gone when this
    // function returns, long before a menu item is chosen.
    for (const auto& item : vertex_actions)
        editor.Bind_Menu_Command(item.first, [panel, action = item.second] { panel->Vertex_Action(action); });
    // "複数ポイント挿入" only opens its submenu.
    editor.Bind_Menu_Command("mnuLineMenu4[5]", [] {});
    // Items 0 to 3 pass 2 to 5, carrying on from the 1 passed by mnuLineMenu4[4]. For example,
    // mnuInsertLinePoint[2] calls Insert_LinePoint(4).
    for (int i = 0; i < 4; ++i)
        editor.Bind_Menu_Command(Indexed("mnuInsertLinePoint", i), [panel, i] { panel->Insert_LinePoint(i + 2); });
    editor.Bind_Menu_Command("mnuRegLine", [panel] { panel->Line_Command(&Edit_Session::Register_Working_Line); });
    editor.Bind_Menu_Command("mnuCancelLine", [panel] { panel->Line_Command(&Edit_Session::Cancel_Working_Line); });
    editor.Bind_Menu_Command("mnuLinePointCopy",
                             [panel] { panel->Session().Copy_Line_Points(Line_Points_Of::Working_Line); });
    editor.Bind_Menu_Command("mnuMultiLinePointCopy",
                             [panel] { panel->Session().Copy_Line_Points(Line_Points_Of::Selected_Lines); });
    editor.Bind_Menu_Command("mnuRegObject", [panel] { panel->cmdObjectRegist_Click(); });
    editor.Bind_Menu_Command("mnuCancelObject", [panel] { panel->cmdObjectCancel_Click(); });
    editor.Bind_Menu_Command("mnuSet_Object_Name", [panel] { panel->Set_Object_Name_from_Clipboard(); });
    // Copy: the selected lines, the selected objects, the working line, the
    // working object; paste follows the edit kind.
    editor.Bind_Menu_Command("mnuCopyMultiLine", [panel] { panel->Session().Copy_Selected_Lines(); });
    editor.Bind_Menu_Command("mnuCopyMyltiObject", [panel] { panel->Session().Copy_Selected_Objects(); });
    editor.Bind_Menu_Command("mnuCopySoloLine", [panel] { panel->Session().Copy_Working_Line(); });
    editor.Bind_Menu_Command("mnuCopySoloObject", [panel] { panel->Session().Copy_Working_Object(); });
    // The selector is read when the paste is chosen, so a switch between lines and objects after
    // binding is taken into account. Button 0 is the one for lines.
    editor.Bind_Menu_Command("mnuPaste", [panel, &editor] { panel->Past_Object_Line(editor.optSelecter[0]->isChecked()); });
    editor.Bind_Menu_Command("mnuAllLineObjectSelect", [panel] { panel->AllLineObjectSelect(); });
    // The element popups answer through the item chosen; the use periods
    // of a member or of a line of the edited object open their dialog.
    for (const char* item :
         {"mnuObjectLineRemove", "mnuObjectLineTimeSet", "mnuAggrObjectUseRemove", "mnuAggrObjectUseTimeSet"})
        editor.Bind_Menu_Command(item, [] {});
    // The object number is looked up at the call, so the dialog opens for the object being edited
    // at that moment and not for the one present at binding.
    panel->Element_Periods_Dialog = [&editor, panel](int32_t element) {
        Show_Line_Use_Time_Set(editor, panel->Session().Obj.Edit_Object_Number, element);
    };
    panel->Member_Periods_Dialog = [&editor](int32_t member) { Show_Member_Periods(editor, member); };
    // An object or a line found by the searches goes into editing.
    editor.Object_Select = [panel](int32_t n) { panel->Object_Select(n); };
    editor.Line_Select = [panel](int32_t n) { panel->Line_Select(n); };
    editor.Multi_Object_Select = [panel](const std::vector<int32_t>& found) { panel->Multi_Object_Select(found); };
}
