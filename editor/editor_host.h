// What the editing panel and the editor's dialogs use of the map editor
// window, as an interface the window implements, so that they are built and
// tested below it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/geometry.h"

struct Map_Data;
struct Name_Match_Rules;
struct Map_Editor_State;
struct Program_Settings;
struct Style_Presets;
class QWidget;

// What a caller asks of the editor's object picker for one use.
struct Object_Pick {
    int32_t Date = -1;            // the search date, fixed; -1 none, free to set
    int32_t Group_Type = 0;       // only objects of this group type (0 normal, 1 aggregated)
    bool Multiple = true;         // every object chosen, or the first chosen only
    std::vector<int32_t> Groups;  // only these groups chosen; empty: the user's choice
    bool Unload_After = false;    // unloaded after this use rather than kept
};

class Map_Editor_Host {
public:
    virtual ~Map_Editor_Host() = default;
    // The map being edited and the window's shared variables.
    virtual Map_Data& Edited_Map() = 0;
    virtual Map_Editor_State& Editor_State() = 0;
    // The program's settings (options, remembered folders); may be null.
    virtual Program_Settings* Editor_Settings() = 0;
    // The rules object names are matched by.
    virtual const Name_Match_Rules& Name_Rules() = 0;
    // The style presets the editor was opened with: what new line kinds and
    // the dialogs' samples start from.
    virtual const Style_Presets& Styles() const = 0;
    // The path of the map file being edited ("" for a new or imported map).
    virtual std::string& Edited_Map_Path() = 0;
    // Redraws the map; with true the edit targets and the indexes are
    // worked out again first.
    virtual void EditMapping(bool check_line_object_index) = 0;
    // Starts editing on the map in memory (after it was replaced).
    virtual void MapEdit_Start() = 0;
    // Locks and unlocks the menus and the line/object switch during an edit.
    virtual void EnableOff() = 0;
    virtual void EnableOn() = 0;
    // The editor window, as the owner of dialogs.
    virtual QWidget* Editor_Window() = 0;
    // The editor's object picker (frmSearch_Object) shown modally for the
    // use `pick` asks: every use starts from what its caller asks, whatever
    // an earlier use left.  True after OK with the chosen object numbers,
    // ascending.
    virtual bool Pick_Objects(const Object_Pick& pick, std::vector<int32_t>& objects) { return false; }
    // The map rectangle the editor's view shows (the map's extent where no
    // view is kept).
    virtual Rect_Data Visible_Map_Rect();
    // Centres the view on a map point, redraws and marks the point.
    virtual void Show_Map_Point(Point_Data p) {}
};
