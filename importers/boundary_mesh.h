// The administrative boundaries and coastlines of the 1:25,000 (".mby") and
// 1:200,000 (".sby") boundary mesh products: one Shift_JIS file per
// first-level grid square, in fixed columns.  The reader appends a file's
// boundary lines and municipality polygons to the map being built; the
// import run reads the chosen squares inside the import frame
// (mapops/import_session.h), joins the pieces cut at sheet borders, drops
// municipalities whose lines do not close and merges the result.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "importers/municipality_names.h"

struct Map_Data;
struct Map_Import_Env;
class ProgressLabel;

// What one read works with: the product (0 ".mby", 1 ".sby"), the naming
// options of object name 1 and 2, and the objects made so far by name 1.
struct Boundary_Mesh_Reading {
    int Product = 0;
    std::array<int, 2> Name_Mode{1, -1};
    std::unordered_map<std::string, int32_t> Objects_by_Name;
};

// Reads the file of first-level square `code` (four digits) into the map,
// whose group 0 and line kinds 0-5 the run made.  False, with a Japanese
// message naming the file and line, when the file does not follow the
// layout (cut short, a reference to no line record of its section, a
// number field that is not a number); the map then holds a partial read
// and the caller abandons it.
bool Read_Boundary_Mesh_File(Map_Data& map, const std::string& path, const std::string& code,
                             Boundary_Mesh_Reading& reading, std::string& message);

// What the window hands the run.
struct Boundary_Mesh_Request {
    std::string Folder;
    int Product = 0;                 // 0 数値地図25000, 1 数値地図200000
    std::vector<std::string> Codes;  // the chosen first-level squares
    std::array<bool, 4> Naming{false, true, false, false};
};

// The checks before anything changes: a square chosen, every file present,
// a naming option ticked.  False with the message when one fails.
bool Check_Boundary_Mesh_Request(const Boundary_Mesh_Request& request, std::string& message);

// The import run (the checks included).  False, with the reason in `message`
// and the edited map as it was, when a check fails, a file cannot be read
// or the merge is refused.
bool Import_Boundary_Mesh(const Map_Import_Env& env, const Boundary_Mesh_Request& request, ProgressLabel* progress,
                          std::string& message);
