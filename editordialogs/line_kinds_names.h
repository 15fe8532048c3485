// The line kind change of the lines that selected objects use, and the
// list of object names for the clipboard.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/object_name.h"
#include "mapdata/map_data.h"

// ---- line kinds of selected objects ------------------------------------------

struct LineKind_Change_Row {
    int32_t Before = 0;
    int32_t After = 0;
};
struct LineKind_Change_Setup {
    std::vector<LineKind_Change_Row> Rows;  // the kinds in use, ascending, After = Before
    bool Shared_Lines = false;              // some line is used by two or more of the objects
};
// The kinds of every kind entry of the lines the objects use at any date:
// the element lines of a normal object, the outline of the normal members
// of an aggregated one.
LineKind_Change_Setup Prepare_LineKind_Change(const Map_Data& map, const std::vector<int32_t>& objects);
// A mesh line kind stays: "メッシュラインは変更できません。" for a row whose
// kind is one, "メッシュラインには変更できません。" for one as the new kind.
bool Check_LineKind_Changeable(const Map_Data& map, int32_t kind, std::string& message);
bool Check_LineKind_Target(const Map_Data& map, int32_t kind, std::string& message);
// Replaces the kinds of the rows in the kind entries of the lines used by
// exactly one of the objects and, with `shared`, of those used by several.
// Returns the number of lines changed.
int32_t Apply_LineKind_Change(Map_Data& map, const std::vector<int32_t>& objects,
                              const std::vector<LineKind_Change_Row>& rows, bool shared);

// ---- object names for the clipboard ------------------------------------------

struct Name_Copy_Filter {
    std::vector<bool> Groups;              // one per object group; missing entries count as selected
    std::array<bool, 3> Shapes{true, true, true};  // point, line, polygon
    int32_t Target = 0;                    // 0 name 1, 1 name 2
    bool Descending = false;
    std::string Pattern = "*";
    int32_t Date = -1;                     // -1 every period
};
struct Name_Copy_Row {
    std::string Name1, Name2;
};
struct Name_Copy_List {
    std::vector<Name_Copy_Row> Rows;  // in the order shown
    std::string Caution;              // empty when none applies
};
constexpr int32_t Name_Copy_Limit = 5000;
// The rows of the name entries that pass the filter, sorted by the target
// name (by character code; equal names in object order), reversed for
// descending.  Collecting stops after the object that takes the count past
// the limit.
Name_Copy_List Collect_Object_Names(const Map_Data& map, const Name_Match_Rules& rules, const Name_Copy_Filter& filter);
// A row as the list shows it: the target name, then "/" and the other name
// when that is not empty.
std::string Name_Copy_Display(const Name_Copy_Row& row, int32_t target);
// The clipboard text of the selected rows: kind 0 first names, 1 second
// names, 2 both with a Tab between; each followed by CR LF.
std::string Name_Copy_Text(const std::vector<Name_Copy_Row>& rows, const std::vector<bool>& selected, int32_t kind);
