// Fundamental geospatial data of the national mapping agency: FG-GML files,
// one feature kind per file and one file per map mesh, named
// FG-GML-<mesh>-<kind>-<date>-<number>.xml.  The readers go through a file's
// elements with the XML reader (by namespace and local name) and append the
// kind's object groups, line kinds, objects and lines to the map, in
// degrees (X longitude, Y latitude); the import run reads the chosen files
// inside the import frame, cleans the result, projects it and merges it
// into the edited map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapdata/coordinate_codes.h"

struct Map_Data;
struct Style_Presets;
struct Map_Import_Env;
class ProgressLabel;

// One chosen file.
struct Kiban_File_Info {
    std::string Path;       // full path
    std::string File_Name;  // name without folder, as the window lists it
    int32_t Mesh = 0;       // the third "-" part: ends the per-file object names
    std::string Kind;       // the fourth "-" part without a trailing "25000"
};

// The twelve kinds the readers take, as the file names write them
// (compared upper-cased).
extern const std::vector<std::string> Kiban_Kinds;

// Checks a file name (with or without folder) and fills the record.  False,
// with the warning to show, for a name of other than six "-" parts, one
// that does not begin FG-GML, a mesh part that is not a whole number or a
// kind no reader takes.
bool Check_Kiban_File_Name(const std::string& path, Kiban_File_Info& info, std::string& warning);

// Reads one file with the reader of its kind and appends what it holds to
// the map, its new line kinds drawn with `presets`' patterns.  Features without their position or curve are left out
// and counted in `skipped`.  False, with a Japanese message naming the file, when it cannot be read, names no known
// encoding, holds text of another encoding, is not well-formed XML or ends before its root element closes (the map then
// holds part of the file: the run's import frame puts the edited map back).
bool Read_Kiban_File(Map_Data& map, const Kiban_File_Info& file, const Style_Presets& presets, int64_t& skipped,
                     std::string& message);

struct Kiban_Import_Request {
    std::vector<Kiban_File_Info> Files;  // in list order; a file may be listed twice
    Map_Projection Projection = Map_Projection::Miller;  // of the shapefile dialog (Miller unless chosen)
};

inline constexpr const char* Kiban_No_File_Message = "基盤地図情報GMLファイルを選択してください。";

// The import run: every listed file read into the emptied map (comment
// "基盤地図情報", an empty line and the file names), empty groups and unused
// line kinds removed, the coordinates projected (JGD2000 latitude and
// longitude), rectangles, representative points, extent and compass set,
// and the result merged into the map held before.  Files whose features
// lacked geometry are named in `warnings`.  False, with the reason in
// `message` and the edited map exactly as it was, when no file is listed, a
// file cannot be read, nothing was read or the merge is refused.
bool Import_Kiban_Files(const Map_Import_Env& env, const Kiban_Import_Request& request, ProgressLabel* progress,
                        std::string& message, std::vector<std::string>& warnings);
