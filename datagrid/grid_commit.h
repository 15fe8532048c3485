// OK of the attribute table: the check of every sheet, the rebuild of the
// attribute data from the sheets and the checks of the rebuilt data
// (movement data, layer shapes).  The data are rebuilt aside and take the
// place of the loaded ones only when every check passed, so a refused OK
// leaves the loaded data exactly as they were.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "attrdata/attribute_env.h"
#include "attrdata/tagged_text_reader.h"  // Object_Name_Lookup, Not_Number_Cells
#include "datagrid/restructure.h"  // Item_Source_Table
#include "datagrid/sheet_book.h"
#include "draw/predraw_check.h"  // Shape_Mix_Report
#include "mapdata/map_data.h"

// What the checks and the rebuild read besides the sheets.
struct Grid_Commit_Input {
    const Sheet_Book* Book = nullptr;
    // The data as they were when the window opened (new data: an empty
    // set with source state -1).
    const Attribute_Data* Snapshot = nullptr;
    const Map_Data* Map = nullptr;
    const Object_Name_Lookup* Names = nullptr;  // built over *Map
    Attribute_Env Env;
    bool Map_Changed = false;
    // Progress of the rebuild: caption, value, maximum (may be empty).
    std::function<void(const std::string&, int32_t, int32_t)> Progress;
};

struct Grid_Check_Result {
    bool Ok = true;
    // The problems, each line ending in CR LF, in the order found.
    std::string Text;
    // An invalid layer date: the date check's own message; Text is then
    // not shown.
    std::string Date_Message;
};
Grid_Check_Result Check_Grid_Data(const Grid_Commit_Input& in);

// The attribute data of the sheets, built into `out` (a copy of the data
// as loaded, whose figures' pictures and screen settings stay).  The texts
// of number columns that are no numbers are collected in `not_numbers`.
void Rebuild_Data_From_Grid(const Grid_Commit_Input& in, Attribute_Data& out, Not_Number_Cells* not_numbers);

// The outcome of OK.
struct Grid_Commit_Result {
    enum class Stage { Done, No_Map, Sheet_Problems, Date_Problem, Trip_Problem, Shape_Problem };
    Stage Outcome = Stage::Done;
    std::string Message;                       // the check's text, or the movement data problems
    std::vector<Shape_Mix_Report> Shape_Reports;  // Shape_Problem
    // Done: the notice of cells of number columns that were read as 0.
    std::string Not_Number_Text;
    // Done: what changed, for whoever carries settings over to the new
    // layers: per new layer the layer of the data as opened that it
    // continues (-1 for a layer made in the window).
    std::vector<int32_t> Layer_Source;
    // Edited data, once the user confirmed it: per new layer and item the
    // old item it continues; and the data as opened, valid while the
    // result is handed on.
    Item_Source_Table Item_Source;
    const Attribute_Data* Snapshot = nullptr;
};

// "地図ファイルを設定してください。" first (new data without a map file),
// then Check_Grid_Data, the rebuild, the movement data and the layer
// shapes.  Only when all pass does `target` receive the rebuilt data.
Grid_Commit_Result Commit_Grid(const Grid_Commit_Input& in, Attribute_Data& target);
// The same with the name lookup built over the map by the rules.
Grid_Commit_Result Commit_Sheets(const Sheet_Book& book, const Attribute_Data& snapshot, const Map_Data& map,
                                 const Name_Match_Rules& rules, const Attribute_Env& env, Attribute_Data& target,
                                 bool map_changed = false,
                                 std::function<void(const std::string&, int32_t, int32_t)> progress = {});

// The members of the snapshot's synthetic objects looked up again after a
// map change: by name at the synthetic object's date (then at any date) for
// members so flagged, else at any date.  A member not found gets
// "不明のオブジェクト:" before its name and loses its flag; the text lists
// each such member (empty when all were found).
std::string Relink_Synthetic_Objects(Attribute_Data& snapshot, const Object_Name_Lookup& names);
