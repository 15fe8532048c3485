// The multi-object page of the editing panel apart from its window: the
// selected objects and the commands run on them (search and select all,
// combining, automatic boundary, representative points to centroids, group
// change, the three deletions, line kind change of the used lines, an
// aggregated object from the selection, the names and default attributes
// of the selection).  The user is reached through Panel_Port; the dialogs a
// command opens are hooks the panel sets (tests script them).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "mapdata/combine_objects.h"
#include "editordialogs/aggregated_objects.h"
#include "editordialogs/line_kinds_names.h"
#include "editpanel/edit_session.h"

class ProgressLabel;

// The command list of the page, in list order.
extern const char* const Multi_Object_Command_Names[14];

// What became of the editor after a command.
enum class Multi_Result {
    Stay,         // page and selection stay
    Object_Edit,  // the working copy holds the result (object page, Mode_Edit_Object or Mode_Edit_Aggregated)
    Mode_Left,    // the multi-object mode ended (panel hidden, editor enabled)
};

struct Multi_Object_Dialogs {
    // frmMED_MultiObjDefAttr for the objects of the group.
    std::function<void(int32_t group, const std::vector<int32_t>& objects)> Default_Attributes;
    // frmMED_AggrObjSet among the candidate groups.
    std::function<AggrObj_Answer(const std::vector<int32_t>& groups)> Aggregated_Object;
    // frmMED_ChengeLineKind_in_Multiobject: true after OK.
    std::function<bool(const std::vector<int32_t>& objects, std::vector<LineKind_Change_Row>& rows, bool& shared)>
        LineKind_Change;
    // The mesh dialog inside the listed polygons; true when meshes were made.
    std::function<bool(const Rect_Data& latlon, const std::vector<int32_t>& polygons)> Make_Mesh;
    // frmMED_TimeObjectCombine for the listed objects in time-space mode:
    // true after OK with the setting for Combine_Objects.
    std::function<bool(const std::vector<int32_t>& objects, Combine_Objects_Setting& setting)> Time_Combine;
};

class Multi_Object_Page {
public:
    Multi_Object_Page(Edit_Session& session, Map_Editor_Host& host, Panel_Port& port);

    Multi_Object_Dialogs Dialogs;
    // The page's progress label (the automatic boundary reports through it);
    // none when null.
    ProgressLabel* Progress = nullptr;

    // ---- the selection: the session's Selection.Objects ------------------------
    // Clears the selection.
    void Start();
    // Adds the objects that are edit targets and not yet selected.
    void Select(const std::vector<int32_t>& objects);
    // The selected objects, ascending.
    std::vector<int32_t> Selected() const;

    // The dispatcher: the command at the list position (-1: nothing).
    Multi_Result Execute(int32_t position);

    // ---- the commands ---------------------------------------------------------
    void Search_and_Select_Objects();
    void Select_All();
    Multi_Result Combine_Selected_Objects();
    Multi_Result Set_Boundary_of_Selected_Objects();
    void Move_CorePoints_to_Centroid();
    void Change_Selected_Objects_Group();
    Multi_Result Delete_Selected(bool with_lines);
    void Delete_Outside_Objects();
    Multi_Result Make_Mesh_in_Selected_Objects();
    Multi_Result Change_LineKind_of_Selected_Objects();
    Multi_Result Make_AggrObject_from_Selection();
    void Show_Selected_Names();
    void Input_Default_Attributes();
    // The object page's "重心": the working copy's first representative
    // point to the point inside it.  False when refused (no scale).
    bool Edit_CorePoint_to_Centroid();

    // Deletes the objects and the lines of theirs no other object uses (in
    // aggregated editing with their members, nested ones included).
    void Delete_Objects_with_Lines(const std::vector<int32_t>& objects);
    // The edit-target objects outside the outline of the objects, ascending.
    std::vector<int32_t> Find_Outside_Objects(const std::vector<int32_t>& objects);

private:
    Map_Data& Map() { return host_.Edited_Map(); }
    int32_t Target_Date();
    void Warn(const std::string& text, bool at_cursor = false) { port_.Tell(text, true, at_cursor); }

    Edit_Session& s_;
    Map_Editor_Host& host_;
    Panel_Port& port_;
};
