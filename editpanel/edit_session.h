// The edit session of the map editor's editing panel, apart from its window.
// Its parts (editpanel/session_parts.h) are the working object, the working
// line with its vertex actions, the selections, the picking indexes and the
// copy buffer; the session runs what spans them: taking or starting an
// object or a line and registering, deleting or cancelling it, the property
// text of the object, split-and-node, the commands on selected lines and the
// coordinate table for the clipboard, copy and paste, and the names from a
// clipboard list.
//
// The session reaches the editor window only through Map_Editor_Host and
// the user only through Panel_Port, so tests run it with a scripted port and
// no window.  What the panel's pages show is kept here too (the page, the
// group and line-kind choices, the name boxes); the panel binds its widgets
// to it and calls Sync after each command.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/object_name.h"
#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editpanel/panel_port.h"
#include "editpanel/session_parts.h"
#include "mapdata/edit_object.h"
#include "mapdata/map_data.h"

// Whose vertices a coordinate table lists.
enum class Line_Points_Of { Working_Line, Selected_Lines };

class Edit_Session {
public:
    Edit_Session(Map_Editor_Host& host, Panel_Port& port);

    Map_Data& Map() { return host_.Edited_Map(); }
    Map_Editor_State& State() { return host_.Editor_State(); }
    Panel_Port& Port() { return port_; }
    // The editing mode set (a gesture of the mouse engine ends with it), and
    // how many times it was.
    void Set_Mode(int32_t mode);
    int32_t Mode_Settings() const { return mode_settings_; }

    // ---- the parts -----------------------------------------------------------
    int32_t Page = Page_Hidden;  // the panel's page
    Working_Object Obj;
    Picking_Indexes Picking;
    Working_Line Line;
    Edit_Selection Selection;
    Copy_Buffer Copy;

    // Init: a newly loaded map.
    void Init();

    // The object whose representative point is nearest (x, y) within base,
    // of the edited group type when `check_type`; -1 none or when the choice
    // among coincident points is cancelled.
    int32_t NearCore(float x, float y, float base, bool check_type, bool multi_check);

    // ---- the object working copy --------------------------------------------
    void Object_Select(int32_t n);
    // New line (line editing) or new object.  False when no object group of
    // the edited type exists (nothing started, the user is told).
    bool New_Obj_Line(bool line_editing);
    void New_Line_DataSet();
    void Show_Object_Page();
    bool Check_Object_for_Regist(int32_t n);
    // True when the edit ended (registered).
    bool Register_Working_Object();
    void Cancel_Working_Object();
    bool Delete_Working_Object();
    void Erase_Object(int32_t cd);
    // The object page's group choice `group`: false when the change was
    // refused (the choice goes back to the object's group).
    bool Change_Object_Group(int32_t group);
    // "境界線自動設定": the ring of the group's lines around the first
    // representative point becomes the object's lines.
    void Set_Boundary_Lines();
    // A name box lost the focus: its text trimmed into the first name entry.
    void Name_Box_Left(int32_t index, const std::string& text);

    // ---- the line working copy -----------------------------------------------
    void Line_Select(int32_t n);
    // The line page's three commands: true when the edit ended.
    bool Register_Working_Line();
    bool Delete_Working_Line();
    bool Cancel_Working_Line();

    // ---- split-and-node, end nodes, gaps ----------------------------------------
    void LineDivide_and_Node(float min_dis);
    // The line page's "結節点化": both ends of the working line made nodes.
    void Node_Both_Ends();
    // "分割＆結節点" on the working line (line page) or on every selected
    // line (multi-line page), after the user agrees.
    void Divide_and_Node_Working_Line();
    void Divide_and_Node_Selected_Lines();

    // ---- selected lines ------------------------------------------------------
    // The multi-line page's three buttons: a line kind for every selected
    // line, their deletion, and the end of the selection.
    void Change_Selected_Line_Kind();
    void Delete_Selected_Lines();
    void End_Line_Selection();
    // The multi-line page's whole-line commands on the selected lines:
    // cutting at their crossings, their shared stretches as lines of their
    // own, and joining their free ends.
    void Cut_Selected_Lines_at_Crossings();
    void Shared_Stretches_as_Lines();
    void Join_Free_Ends();
    std::string Selected_Line_Number_Text() const;
    // The coordinate table of the working line or of the selected lines,
    // and its copy to the clipboard.
    std::string Line_Point_Table(Line_Points_Of of) const;
    void Copy_Line_Points(Line_Points_Of of);

    // ---- multi selection ------------------------------------------------------
    // The editor's "複数選択": an empty selection of lines (line editing)
    // or objects.  False when there is nothing to select (the user is told).
    bool Start_Multi_Selection(bool line_editing);
    // The range popup's "複数ライン選択" and "複数オブジェクト選択": true
    // when something was selected and the mode entered.
    bool Select_Lines_in_Range(const Rect_Data& r);
    bool Select_Objects_in_Range(const Rect_Data& r);
    // A search that returned several objects.
    bool Multi_Object_Select(const std::vector<int32_t>& objects);
    // "全ライン選択": every usable edit-target line (or object) an element.
    void AllLineObjectSelect();

    // ---- copy and paste -------------------------------------------------------
    // The copies: the selected lines or objects by number, the working line
    // or the working object (of a normal group) as a record.
    void Copy_Selected_Lines();
    void Copy_Selected_Objects();
    void Copy_Working_Line();
    void Copy_Working_Object();
    // Pastes lines (line editing) or objects centred on the last press.
    void Past_Object_Line(bool line_editing);
    void End_Whole_Line_Command();

    // ---- names ----------------------------------------------------------
    std::vector<std::array<std::string, 2>> Name_List;
    int32_t Name_List_Index = -1;      // the chosen row of the list
    bool Confirm_Name_Change = false;  // ask before a name is replaced
    bool Set_Object_Name_from_Clipboard();
    void Set_Object_Name(float x, float y);
    void End_Name_Mode();

private:
    void End_Object_Edit();
    bool Enter_Object_Selection();
    int32_t Copy_Line_for_Paste(int32_t source, float dx, float dy);
    void End_Line_Edit();
    bool Working_Line_Open();
    bool Finish_Line_Command();
    bool Divide_and_Node_Agreed();
    void Leave_Line_Selection(bool map_changed);
    bool Normal_Group(int32_t g) const;
    float Std() { return State().Std_Dis; }

    Map_Editor_Host& host_;
    Panel_Port& port_;
    int32_t mode_settings_ = 0;
};

// The panel's left edge beside an extent whose left and right edges lie at
// screen x e1 and e2: right of it when e1 lies left of the screen's middle,
// else left of it, kept inside the screen.
int32_t Panel_Left_beside_Extent(int32_t e1, int32_t e2, int32_t panel_width, int32_t screen_width);

// The rows (name 1, name 2) of a clipboard name list: one per non-empty
// line, fields at Tab, trimmed and unquoted, further fields ignored.
std::vector<std::array<std::string, 2>> Parse_Name_List(const std::string& text);
