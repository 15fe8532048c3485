// The map editor's shared state and the arithmetic of its window that needs
// no window: which lines and objects are edit targets, the fitting of the
// requested rectangle into the map picture with the pick tolerance, the
// wheel zoom, the compass relocation when editing starts, the range
// rectangle and the time-space switch.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "mapdata/map_data.h"
#include "viewrecords/screen_view.h"

// Mouse_Mode values.
enum : int32_t {
    Mode_No_Map = -1,
    Mode_Idle = 0,
    Mode_Scale_Two_Points = 1,
    Mode_Place_Two_Points = 2,
    Mode_Names_From_Clipboard = 3,
    Mode_Edit_Object = 5,
    Mode_Edit_Line = 6,
    Mode_Multi_Object = 7,
    Mode_Multi_Line = 8,
    Mode_IdoKedo_Two_Points = 9,
    Mode_Edit_Aggregated = 10,
};

// Which lines and objects may be edited.  The shape, end and use elements
// 0 .. 3 are check-box values (0 off, 1 on); LineUse_F[4] restricts lines
// to those of edit-target objects at the date.
struct Edit_Target_Settings {
    std::array<int16_t, 3> Shape_F{1, 1, 1};    // by object shape
    std::array<int16_t, 4> LineEnd_F{1, 1, 1, 1};  // by end-node type
    std::array<int16_t, 4> LineUse_F{1, 1, 1, 1};  // by number of using objects (3: three or more)
    bool LineUse_Of_Targets = false;            // element 4
    bool Time_F = true;
    int32_t Time = -1;
    int32_t ObjGroupType = ObjGroup_Normal;  // Edit_ObjGroupType
};

// The public variables of the editor window that the editing panel and the
// dialogs share with it.  A gesture on the canvas is the state of the tool
// that runs it (editorwindow/ui/map_editor_tools.h, editpanel/ui/panel_tools.h);
// only where the last press was is shared, for the paste it may offer.
struct Map_Editor_State {
    int32_t Mouse_Mode = Mode_No_Map;
    float Std_Dis = 0;
    float MouseDown_X = 0, MouseDown_Y = 0;  // the map point of the last press on the canvas
    bool Obj_Name_F = true;
    bool NodePrint_F = false;
    bool DefAttr_Visible = false;
    int32_t DefAttr_Obk = 0;
    int32_t DefAttr_AttrNum = 0;
    bool TimeSpaceMode_Flag = false;
    Edit_Target_Settings Targets;
};

// The caption of the object popup's select-all item (mnuAllLineObjectSelect)
// for the group type edited: its lines, or an aggregated object's members.
inline const char* All_Select_Caption(int32_t group_type) {
    return group_type == ObjGroup_Aggregated ? "全オブジェクト選択" : "全ライン選択";
}

// The reset of MapEdit_Start: every line kind and object group an edit
// target, every check on, the date check on with no date, normal objects;
// element 4 of the use check keeps its value.
void Reset_Edit_Targets(Map_Data& map, Edit_Target_Settings& targets);

// The edit-target flag of every object.
void ObjectEditTarget_Check(Map_Data& map, const Edit_Target_Settings& targets);
// The edit-target flag of one line (Use_Num counted beforehand).
void EditedLineCheckOne(Map_Data& map, const Edit_Target_Settings& targets, int32_t line);
// Counts the line uses and sets the flag of every line, with the second
// pass of element 4 when it and the date check are on.
void LineEditTarget_Check(Map_Data& map, const Edit_Target_Settings& targets);

// The editor's margins, percent of the picture on each side.
constexpr float Editor_Margin = 3;

// Set_Std_Dis: the margins set, the requested rectangle fitted into the
// picture of width x height pixels, and the pick tolerance: the marker's
// width in pixels over the scale.  False (view and tolerance unchanged)
// when the picture has no room.
bool Fit_Editor_View(Screen_View& view, float width, float height, float marker_pixels, float& std_dis);

// The wheel factor of one step: 0.7 for -1, 1.3 for any other value.
float Wheel_Factor(int step);
// The requested rectangle after one wheel step around the map point
// (mx, my), which stays where it is.  A step that would make the view
// narrower than a millionth of the map's extent (or of one map unit) or
// wider than 100 times it is refused: the rectangle comes back unchanged
// and `refused` is set.
Rect_Data Wheel_Zoom_Rect(const Rect_Data& rect, float mx, float my, int step, const Rect_Data& extent,
                          bool* refused = nullptr);

// MapEdit_Start step 9: a compass more than a fifth of the view's width or
// height outside the whole-map view moves to its top-left corner.  True
// when it moved.
bool Relocate_Compass(Compass_Setting& compass, const Rect_Data& view);

// The range rectangle's popup: shown only when it is wider than 1/100 of
// the visible width and higher than 1/100 of the visible height.
bool Range_Opens_Menu(const Rect_Data& range, const Rect_Data& visible);

// The time-space switch (mnuTimeMode).  From off: on, no warnings.  From
// on: off unless the map holds period data; then it stays on and the
// warnings list one text per kind of period data (lines, names, uses).
bool Switch_Time_Mode(const Map_Data& map, bool current, std::vector<std::string>& warnings);

// The editor's caption: "マップエディタ" alone for a map without a file,
// else "マップエディタ／" and the file's path.
std::string Map_Editor_Caption(const std::string& map_path);

// The tool tips of the new line / new object button, which say how the new
// item is made: a new line appears as a line of three points to drag onto
// the map, a new object as a point at the view's centre that takes the
// lines clicked.
inline constexpr const char* New_Line_Tip =
    "新規のラインまたはオブジェクトを作成\n"
    "新しいラインは3点の仮の線として現れます。頂点を地図上の位置へドラッグしてください。";
inline constexpr const char* New_Object_Tip =
    "新規のラインまたはオブジェクトを作成\n"
    "新しいオブジェクトは表示範囲の中央の点として現れます。"
    "構成するラインをクリックしてオブジェクトに加えてください。";
