// The edit session of the map editor's editing panel, apart from its window:
// the working copies of the edited object (Edit_Object) and line
// (Edit_Line) and their life from taking or starting one to registering,
// deleting or cancelling it; the picking indexes of lines and representative
// points; the property texts; the vertex actions on the edited line;
// split-and-node and end nodes; the commands on selected lines and the
// coordinate table for the clipboard; the names from a clipboard list.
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

#include "common/spatial_index.h"
#include "common/object_name.h"
#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "editpanel/panel_port.h"
#include "mapdata/edit_object.h"
#include "mapdata/map_data.h"

// Page numbers of the panel.
enum : int32_t {
    Page_Hidden = -1,
    Page_Object = 0,
    Page_Line = 1,
    Page_Multi_Object = 2,
    Page_Multi_Line = 3,
    Page_Object_Name = 4,
    Page_Point_Object = 5,
};

// What the object page shows of the working copy.
struct Object_Page_Info {
    std::string Shape_Text;  // "形状：面" ...
    bool GSet_Enabled = false;
    bool Boundary_Enabled = false;
    bool Gap_Enabled = false;
    bool Group_Enabled = false;  // cboObjKind and the time frame
    int32_t Group = 0;
    std::vector<std::string> Name_Times;  // time-space mode: the name entries
};

// What the line page shows of the working line.
struct Line_Page_Info_Data {
    int32_t Connect_Type = 0;  // 0..3
    std::string End_Text;      // "両端部：片結節点"
    bool Kind_Enabled = false;
    bool Node_Enabled = false;
    bool Divide_Enabled = false;
    bool Focus_Register = false;
    std::string Loop_Caption;  // of mnuLineMenu4[3]
    std::vector<std::string> Kind_Times;  // time-space mode
};

// Whose vertices a coordinate table lists.
enum class Line_Points_Of { Working_Line, Selected_Lines };

// The texts of the end-node types 0..3.
const char* Line_Connect_Text(int32_t type);

class Edit_Session {
public:
    Edit_Session(Map_Editor_Host& host, Panel_Port& port);

    Map_Data& Map() { return host_.Edited_Map(); }
    Map_Editor_State& State() { return host_.Editor_State(); }
    Panel_Port& Port() { return port_; }

    // ---- panel state -------------------------------------------------------
    Edit_Object_State Obj;         // Edit_Object_Number, group type, Last_ObjGroup
    int32_t Edit_Line_Number = -1;  // -1 until the first line edit, then the last one
    int32_t Last_LineKind = 0;
    bool Object_Moved_F = false;
    int32_t Selected_Point = -1;
    int32_t Selected_Segment = -1;
    std::vector<int32_t> Selected_Line;  // the selected lines, in selection order
    int32_t Page = Page_Hidden;
    bool Object_Delete_Enabled = true;  // the object page's delete button
    bool Line_Delete_Enabled = true;    // the line page's delete button
    std::array<std::string, 2> Name_Box;  // txtName[0], txtName[1]
    int32_t Chosen_LineKind = 0;          // cboLineKind
    Object_Page_Info Object_Page;
    Line_Page_Info_Data Line_Page;
    // Whether lines that are not edit targets enter OtherLine_Index.
    bool Show_Other_Lines = false;
    clsSpatialIndexSearch EditLine_Index, OtherLine_Index, CorePoint_Index;

    // Init: a newly loaded map.
    void Init();

    // ---- hit testing (indexes) -------------------------------------------
    void LineIndexMake();
    void PointIndexMake();
    // The line nearest (x, y) within base (-1 none); the segment's first
    // vertex and the nearest point when asked for.
    int32_t NearMPLine(float x, float y, float base, bool other_lines, int32_t* segment = nullptr,
                       Point_Data* nearest = nullptr);
    // The object whose representative point is nearest (x, y) within base;
    // -1 none or when the choice among coincident points is cancelled.
    int32_t NearCore(float x, float y, float base, bool check_type, bool multi_check);

    // ---- the object working copy --------------------------------------------
    void Object_Select(int32_t n);
    // New line (line editing) or new object.  False when no object group of
    // the edited type exists (nothing started, the user is told).
    bool New_Obj_Line(bool line_editing);
    void New_Line_DataSet();
    void Show_Object_Page();
    bool Check_Name_CorePoint_Periods() const;
    bool Check_Object_for_Regist(int32_t n);
    // True when the edit ended (registered).
    bool cmdObjectRegist();
    void cmdObjectCancel();
    bool cmdObjectDelete();
    void Erase_Object(int32_t cd);
    // cboObjKind picked `group`: false when the change was refused (the
    // combo goes back to the object's group).
    bool cboObjKind_Click(int32_t group);
    void cmdBoundarySolo();
    std::string Object_Property_Text();
    // txtName lost the focus: the box's text trimmed into the first name entry.
    void Name_Box_Left(int32_t index, const std::string& text);

    // ---- the line working copy -----------------------------------------------
    void Line_Select(int32_t n);
    void Line_Page_Info();
    std::string Line_Property_Text();
    // The line page's three commands: true when the edit ended.
    bool Register_Working_Line();
    bool Delete_Working_Line();
    bool Cancel_Working_Line();
    void Update_Touching_Lines(const std::vector<Point_Data>& points, int32_t skip);

    // ---- vertex actions ---------------------------------------------------
    void Insert_LinePoint(int32_t count);
    void Delete_Line_Point();
    void Make_Loop();
    bool Make_End_Node();
    // The line popup's "結節点化": the picked end made a node, the page's
    // end text renewed.
    void Node_Picked_End();
    void Reverse_Line();
    void Split_Line();
    void Nearest_Vertex();
    // Which items of the line popup the picked vertex or segment allows:
    // delete vertex, split, node, loop, insert, insert several, nearest.
    std::array<bool, 7> Line_Menu_Enabled() const;

    // ---- split-and-node, end nodes, gaps ----------------------------------------
    void LineDivide_and_Node(float min_dis);
    void cmdNode();
    // "分割＆結節点" on the working line (line page) or on every selected
    // line (multi-line page), after the user agrees.
    void Divide_and_Node_Working_Line();
    void Divide_and_Node_Selected_Lines();
    // The gap point of the edited object's lines; false when they close.
    bool Gap_Point(Point_Data& g) const;

    // ---- selected lines ------------------------------------------------------
    // The multi-line page's three buttons: a line kind for every selected
    // line, their deletion, and the end of the selection.
    void Change_Selected_Line_Kind();
    void Delete_Selected_Lines();
    void End_Line_Selection();
    // The multi-line page's whole-line commands on the selected lines:
    // cutting at their crossings, their shared stretches as lines of their
    // own, and joining their free ends.
    void cmdCutLine_by_CrossPoint();
    void cmdPhaseStructureLine();
    void cmdNodalPointMake();
    std::string Selected_Line_Number_Text() const;
    // The coordinate table of the working line or of the selected lines,
    // and its copy to the clipboard.
    std::string Line_Point_Table(Line_Points_Of of) const;
    void Copy_Line_Points(Line_Points_Of of);

    // ---- multi selection ------------------------------------------------------
    // Selected_Object_F; its count is Selected_Object_Num.
    std::vector<bool> Selected_Object_F;
    bool Object_Selected(int32_t o) const { return o >= 0 && o < int32_t(Selected_Object_F.size()) && Selected_Object_F[size_t(o)]; }
    int32_t Selected_Object_Count() const;
    void Toggle_Selected_Object(int32_t o);
    // The editor's "複数選択": an empty selection of lines (line editing)
    // or objects.  False when there is nothing to select (the user is told).
    bool multiSelectButton(bool line_editing);
    // The range popup's "複数ライン選択" and "複数オブジェクト選択": true
    // when something was selected and the mode entered.
    bool RangeOperationLine(const Rect_Data& r);
    bool RangeOperationObj(const Rect_Data& r);
    // A search that returned several objects.
    bool Multi_Object_Select(const std::vector<int32_t>& objects);
    // "全ライン選択": every usable edit-target line (or object) an element.
    void AllLineObjectSelect();

    // ---- copy and paste -------------------------------------------------------
    // Copy_Buffer: for lines and for objects apart, the mode (-1 nothing
    // copied, 1 several by number, 0 one working record) and the copy.
    struct Copy_Buffer_Data {
        int32_t Line_Mode = -1, Object_Mode = -1;
        std::vector<int32_t> Lines, Objects;
        Map_Line Line;
        Map_Object Object;
    } Copy;
    // The copies: the selected lines or objects by number, the working line
    // or the working object (of a normal group) as a record.
    void Copy_Selected_Lines();
    void Copy_Selected_Objects();
    void Copy_Working_Line();
    void Copy_Working_Object();
    // Pastes lines (line editing) or objects centred on the last press.
    void Past_Object_Line(bool line_editing);
    // Deleting lines or objects renumbers the rest: the copies that name
    // them by number are forgotten (a copied line record stays).
    void Forget_Copies(bool lines_renumbered, bool objects_renumbered);
    void End_Whole_Line_Command();

    // ---- names ----------------------------------------------------------
    std::vector<std::array<std::string, 2>> Name_List;
    int32_t Name_List_Index = -1;  // lstObjectName's selection
    bool Confirm_Name_Change = false;  // chkObjectNameSet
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
    void Set_Mode(int32_t mode);
    bool Normal_Group(int32_t g) const;
    float Std() { return State().Std_Dis; }

    Map_Editor_Host& host_;
    Panel_Port& port_;
};

// The panel's left edge beside an extent whose left and right edges lie at
// screen x e1 and e2: right of it when e1 lies left of the screen's middle,
// else left of it, kept inside the screen.
int32_t Panel_Left_beside_Extent(int32_t e1, int32_t e2, int32_t panel_width, int32_t screen_width);

// The rows (name 1, name 2) of a clipboard name list: one per non-empty
// line, fields at Tab, trimmed and unquoted, further fields ignored.
std::vector<std::array<std::string, 2>> Parse_Name_List(const std::string& text);
