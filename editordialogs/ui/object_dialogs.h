// The map editor's object dialogs (Qt Widgets): each opens modally over the
// editor through Map_Editor_Host and works through its model in
// editordialogs/.  The editor's menus open the table, default attribute,
// display choice, clipboard and name copy dialogs; the editing panel opens
// the member periods, the aggregated object choice, the line kind change
// and the values of several objects.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editordialogs/aggregated_objects.h"
#include "editordialogs/clip_table.h"
#include "editordialogs/line_kinds_names.h"

class Map_Editor_Host;
class QDialog;
class QWidget;
struct Name_Match_Rules;

// The clipboard the dialogs read and write: the system clipboard until
// another is installed (tests install a scripted one).  Install returns the
// previous one (null for the system clipboard).
Clipboard_Access& Dialog_Clipboard();
std::unique_ptr<Clipboard_Access> Install_Dialog_Clipboard(std::unique_ptr<Clipboard_Access> clipboard);

// frmMED_CenterPointSet: representative points from a clipboard table.
// True when points were written (the editor then redraws).
bool Show_CenterPoint_Set(Map_Editor_Host& host);
// frmMED_DefAttData: the default attribute data of every group.  True
// after OK.
bool Show_DefAttr_Data(Map_Editor_Host& host);
// frmMED_ObjDefAttr: the values of the object being edited (Edit_Object);
// true after OK.  Not shown (false) when its group has no item.
bool Show_Object_DefAttr(Map_Editor_Host& host);
// frmMED_MultiObjDefAttr: the values of several objects of one group, in
// the order given; true after OK.  Not shown (false) for a group without
// items or an object the map does not have.
bool Show_Multi_Object_DefAttr(Map_Editor_Host& host, int32_t group, const std::vector<int32_t>& objects);
// frmMED_DefAttrShow: which default value the editor writes beside the
// objects; true after OK (the editor then redraws).
bool Show_DefAttr_Show(Map_Editor_Host& host);
// frmMED_AggrObjClipSet: aggregated objects from a clipboard table; true
// when objects were made.
bool Show_AggrObj_Clip_Set(Map_Editor_Host& host);
// frmMED_AggrObjUseTIme: the use periods of element `element` of the
// aggregated object being edited (Edit_Object); true after OK.
bool Show_Member_Periods(Map_Editor_Host& host, int32_t element);
// frmMED_AggrObjSet: the aggregated object the selected objects join, among
// the candidate upper-class groups.
AggrObj_Answer Show_AggrObj_Set(Map_Editor_Host& host, const std::vector<int32_t>& candidate_groups);
// frmMED_ChengeLineKind_in_Multiobject: the new line kinds of the lines the
// objects use.  True after OK with the rows and the shared-lines choice.
struct LineKind_Change_Answer {
    std::vector<LineKind_Change_Row> Rows;
    bool Shared = false;
};
bool Show_LineKind_Change(Map_Editor_Host& host, const std::vector<int32_t>& objects, LineKind_Change_Answer& answer);
// frmCopyObjectName: object names to the clipboard, from the editor (its
// date when its time-space mode is on).
void Show_Object_Name_Copy(Map_Editor_Host& host);
// The same window over any loaded map, for the openers beside the editor:
// the date listed, whether the date may be changed and whether the button
// of both names is there.  The caller shows it (modal or modeless) and owns
// it; the map and the rules must outlive it.
struct Name_Copy_Opening {
    int32_t Date = -1;
    bool Date_Frame_Enabled = true;
    bool Both_Names = true;
};
QDialog* Make_Object_Name_Copy(const Map_Data& map, const Name_Match_Rules& rules, const Name_Copy_Opening& opening,
                              QWidget* parent);
// The panel of the data windows' "オブジェクト名コピーパネル" buttons (the
// distance window, the dummy object group window), modal: the names valid
// at `date` on a time-space map (every name otherwise), the date fixed and
// one name per line.
void Show_Fixed_Date_Name_Copy(const Map_Data& map, const Name_Match_Rules& rules, int32_t date, QWidget* parent);
