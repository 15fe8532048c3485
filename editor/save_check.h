// Saving the map being edited: the checks and repairs before a map may be
// saved, and the save and save-as commands around the map file writer.
// Questions, warnings and problem lists reach the user through
// Editor_Questions, which the window implements with its message boxes and
// tests script.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/object_name.h"
#include "mapdata/map_data.h"

class ProgressLabel;

class Editor_Questions {
public:
    virtual ~Editor_Questions() = default;
    // A Yes/No box without icon: true for Yes.
    virtual bool Yes_No(const std::string& text) = 0;
    // A warning with the exclamation icon.
    virtual void Warning(const std::string& text) = 0;
    // A list of problems in the message window, under the caption.
    virtual void Show_List(const std::string& text, const std::string& caption) = 0;
};

// The checks and repairs of MapFile_Save_Check, in order: names trimmed,
// invalid lines deleted and line ends recounted, no objects, no scale (a
// Yes sets scale 1 with no unit and precisions 2 and 1), object shapes
// against their groups, duplicate names with overlapping periods, line
// kinds and aggregated members the groups may not use.  True when the map
// must not be saved now.  The repairs stay in the map either way.
bool MapFile_Save_Check(Map_Data& map, Editor_Questions& ask, const Name_Match_Rules& rules,
                        ProgressLabel* progress);

// The save command (save_as false: under `path`, or as save-as when the map
// has no path yet).  Sets the time-space flag from the map's period data,
// runs the check, merges repeated line references, recomputes the extent
// and writes the map through a temporary file.  Save-as asks for the path
// through `ask_path` (false: cancelled, nothing written).  True when the map
// was written; `path` and `file_name` then hold where.  Writer messages go
// to ask.Warning.
bool Save_Map_Command(Map_Data& map, std::string& path, std::string& file_name, bool save_as, Editor_Questions& ask,
                      const Name_Match_Rules& rules, ProgressLabel* progress,
                      const std::function<bool(std::string& path)>& ask_path);

// A fingerprint of all that the map file holds (the version-11 body): maps
// with the same fingerprint write the same file, so the editor tells edits
// not yet saved by the fingerprint taken when the map was read or saved.
uint64_t Map_Fingerprint(const Map_Data& map);

// The question when edits would be lost (Yes saves, No drops them, Cancel
// goes back).
inline constexpr const char* Unsaved_Map_Question =
    "マップエディタで編集した地図データが保存されていません。\r\n保存しますか？";

// What the program keeps of the edited map between openings of the editor
// (the map itself stays where it is).
struct Editor_Map_Record {
    std::string Path;  // its file; empty for a new or imported map
    // The map's fingerprint when it was read or saved; none: the editor has
    // not had this map (it holds no edits then).
    std::optional<uint64_t> Saved_Fingerprint;
};

// Edits of the map not yet saved (against the record's fingerprint).
bool Has_Unsaved_Map_Edits(const Map_Data& map, const Editor_Map_Record& record);
