// The map editor's time-space dialogs (Qt Widgets) over their models in
// editordialogs/: the bulk event table from the editor's menu, the period
// dialogs from the editing panel.
#pragma once

#include <cstdint>
#include <vector>

#include "editordialogs/time_combine.h"

class Map_Editor_Host;
class QWidget;
struct Map_Data;

// frmMED_AutoObjectTimeSet: a clipboard table of dated changes applied to
// the map's objects.  True when the table was applied (the editor then
// redraws).
bool Show_Auto_Object_Time_Set(Map_Editor_Host& host);

// frmMED_ObjectNameTimeSet: the names of the object being edited
// (Edit_Object) by period.  True after OK.
bool Show_Object_Name_Time_Set(Map_Editor_Host& host);
// The input method last chosen for name 1 (i = 0) and name 2 (i = 1): 1 on,
// 2 off; the name dialog opens an empty box with it.
int32_t& Name_Input_Method(int i);
// frmMED_LineKindTimeSet: the line kinds of the working line (Edit_Line) by
// period; with `references` (one line being edited, number
// `edit_line_number`) the periods of the lines touching its ends are
// offered.  True after OK.
bool Show_LineKind_Time_Set(Map_Editor_Host& host, int32_t edit_line_number, bool references);
// frmMED_ObjectCPTimeSet: the representative points of the object being
// edited by period.  True after OK.
bool Show_Object_CenterPoint_Time_Set(Map_Editor_Host& host);
// frmMED_ObjectSuccession: the successions of the object being edited
// (Edit_Object, stored under `number`).  True after OK.
bool Show_Object_Succession(Map_Editor_Host& host, int32_t number);
// frmMED_Object_Time_Series: how the object being edited (Edit_Object,
// stored under `number`) changes over time; changes nothing.
void Show_Object_Time_Series(Map_Editor_Host& host, int32_t number);
// The same view over any loaded map, for the output window's object popup:
// the caller has copied object `number` into the map's Edit_Object.
void Show_Object_Time_Series(Map_Data& map, int32_t number, QWidget* parent);
// frmMED_LineCodeTime: the use periods of element `element` of the object
// being edited (Edit_Object, stored under `number`); the editing panel opens
// it when the object line popup's "使用期間の設定" answered "TIMESET".  True
// after OK; false without showing for an element the object does not have.
bool Show_Line_Use_Time_Set(Map_Editor_Host& host, int32_t number, int32_t element);
// frmMED_TimeObjectCombine: how the listed objects are combined in
// time-space mode (for the editing panel's combining of several objects).
// True after OK with the choices; the caller hands Time_Combine_Setting of
// them to Combine_Objects.
bool Show_Time_Object_Combine(Map_Editor_Host& host, const std::vector<int32_t>& objects, Time_Combine_Choice& choice);
