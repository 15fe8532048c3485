// Finding, loading and saving map files, and the object-name index through
// which attribute data finds its map objects by name.
//
// Map files come from Windows: stored paths may use "\" and file names are
// matched without regard to case.  Map files are looked up in the map
// folder and its sub-folders, so data files may keep only a map's name.
//
// Nothing here shows a window: the messages the user must see are returned
// in a list, in the order they are to be shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/object_name.h"
#include "common/sorting_search.h"
#include "mapdata/map_data.h"
#include "styles/style_presets.h"

// Where map files are looked for.
struct MapFile_Folders {
    // The map folder, without a trailing separator.
    std::string MapFile_Folder;
    // 1: the map folder follows the folder of the last map read;
    // 0: it stays the program folder's MAP folder.
    int32_t MapFolder = 1;
    // The program folder (its "MAP" sub-folder is the last place looked in).
    std::string Program_Folder;
};

enum class Map_Message_Icon { Information, Warning, Exclamation, Error };

struct Map_Message {
    Map_Message_Icon Icon = Map_Message_Icon::Warning;
    std::string Text;
};
using Map_Message_List = std::vector<Map_Message>;

// The object-name index: every non-empty object name, normalised, and for
// each entry (in adding order) the object and the name's period.
struct ObjectName_Index_Info {
    SortingSearch ObjectName_Index;
    // Three values per entry: object number, period start, period end.
    std::vector<int32_t> ObjectName_Table;
};

// The index of the program-wide map (mainwindow/program_state.h lists the
// program-wide records).
extern ObjectName_Index_Info Current_ObjectName_Index;

// The path of an existing file: as given, with "\" read as "/", or found
// with another case of its letters; empty when there is none.
std::string Resolve_File_Path(const std::string& path);

// The first file of the name (compared without regard to case) in the tree
// below the folder, in sorted path order; empty when there is none.
std::string Search_MapFile_in_Folder_Tree(const std::string& folder, const std::string& file_name);

// True when the name ends in ".mpf" (any case).
bool Has_MapFile_Extension(std::string_view name);
// The name without a final ".mpf" (any case): data files store map names so.
std::string Remove_MapFile_Extension(std::string_view name);

// Adds ".mpf" unless the name ends in it (any case), then looks for it in
// the map folder and below it.  True with the full path in `name` when found.
bool Find_MapFile(std::string& name, const MapFile_Folders& folders);

// Loads a map file into `map` after `user_points` user points (0 from the
// map editor).  A missing file is looked for below the map folder and, when
// the map folder follows the last map, in the program's MAP folder; with
// that flag the map folder moves to the folder of a file read from outside
// it.  On failure `map` is unchanged and the messages say why (a newer
// format, no map file at all, a damaged or incomplete file).  Old line
// styles are converted with the line presets of `presets`.
bool Read_MapFile(std::string& path, int32_t user_points, Map_Data& map, MapFile_Folders& folders,
                  Map_Message_List& messages, const Style_Presets& presets);

// Read_MapFile, then on success the name index of the map and a copy of
// its compass for the output window.
bool Read_MapFile_for_Data(std::string& path, int32_t user_points, Map_Data& map, MapFile_Folders& folders,
                           const Name_Match_Rules& rules, ObjectName_Index_Info& index, Compass_Setting& print_compass,
                           Map_Message_List& messages, const Style_Presets& presets);

// Saves the map as a version-11 file.  The map is written to a temporary
// file in the same folder that then replaces the old file, so a failed save
// leaves the old file as it was.  A read-only target is refused with
// "上書きできません。"; a text too long for the file is refused with a
// message naming it.  Texts CP932 cannot hold are listed before anything is
// written through `confirm` (Unencodable_Texts_Question), which cancels the
// save (false, no message) when it answers No; without a `confirm` they are
// saved with "?" and listed in a warning.
bool Save_MapFile(const std::string& path, const Map_Data& map, Map_Message_List& messages,
                  const std::function<bool(const std::string& question)>& confirm = {});

// Save_MapFile for a program that cannot ask (the sample and bench
// generators): a map holding a text CP932 cannot hold is not written; the
// result is false with the texts listed in `messages`, and nothing is ever
// saved as "?".
bool Save_MapFile_Unasked(const std::string& path, const Map_Data& map, Map_Message_List& messages);

// Asks for a path (`ask_path` returns false when the user cancels), stores
// it in `map_filename` and saves there; returns the save's result (false
// when cancelled).  `file_title` receives the chosen file's name; `confirm`
// as for Save_MapFile.
bool Save_MapFile_As(const Map_Data& map, const std::function<bool(std::string& path)>& ask_path,
                     std::string& map_filename, std::string& file_title, Map_Message_List& messages,
                     const std::function<bool(const std::string& question)>& confirm = {});

// Rebuilds the name index from all name entries of all objects (Name1 then
// Name2, empty names skipped).
void Make_ObjectName_Index(const Map_Data& map, const Name_Match_Rules& rules, ObjectName_Index_Info& index);

// The object that bears the name at the date (-1: any date), or -1: the
// first entry of the name's sorted run whose period covers the date.
int32_t Get_ObjectNumber_by_Name(const ObjectName_Index_Info& index, const Name_Match_Rules& rules,
                                 std::string_view name, int32_t date);
// The same with the rules made ready, for many lookups.
int32_t Get_ObjectNumber_by_Name(const ObjectName_Index_Info& index, const Object_Name_Normalizer& normalizer,
                                 std::string_view name, int32_t date);
