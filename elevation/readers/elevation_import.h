// The elevation import of the map editor without its window: the nine
// sources, the list of contour levels, and the conversion that reads the
// chosen area of a source into a new contour map inside the import frame
// (the editor's map is put back as it was when the reading fails or makes
// no line, and the new map is merged into it otherwise).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/geometry.h"
#include "elevation/readers/mesh_sheet.h"
#include "elevation/readers/tile_names.h"
#include "mapdata/coordinate_codes.h"

class clsMeshContour;
class Contour_Map_Builder;
class ProgressLabel;
struct Elevation_Request;
struct Map_Data;
struct Program_Option_Info;
struct Style_Presets;

enum Elevation_Source_Index : int32_t {
    Elevation_Mesh50 = 0,
    Elevation_Mesh250 = 1,
    Elevation_Mesh1k = 2,
    Elevation_DEM10 = 3,
    Elevation_SRTM30 = 4,
    Elevation_SRTM3 = 5,
    Elevation_ASTER = 6,
    Elevation_DEM5 = 7,
    Elevation_ETOPO5 = 8,
};

// The reading of a request's area of a source into the contour map: false
// with a message when a file cannot be read; what has no file is named in
// `missing`, one a line.
using Elevation_Reader = bool (*)(const Elevation_Request& request, clsMeshContour& grid, Contour_Map_Builder& map,
                                  ProgressLabel* files, ProgressLabel* work, std::string& missing,
                                  std::string& message);

// One row a source: adding a source is adding a row (and its button of the
// import window, which lists the rows).
struct Elevation_Source {
    const char* Caption;
    bool Range;            // chosen with the world range window, else with meshes
    bool Tile_Files;       // a range read as a file per degree (the window counts them)
    int32_t Mesh_Kind;     // for the grid-square index map
    const char* Folder_Key;  // the remembered folder's key in the settings
    const char* Comment;   // the new map's comment
    Geodetic_Datum Datum;
    Map_Projection Projection;  // Sanson or Miller
    Elevation_Reader Read;
};
extern const std::array<Elevation_Source, 9> Elevation_Sources;

// The contour levels in metres, kept in ascending order as number texts.
struct Contour_Level_List {
    std::vector<std::string> Items;
    // Appends the texts whose value is not in the list yet, then sorts the
    // list (as Single values, written as numbers: "0100" becomes "100").
    // Returns how many were added.
    int32_t Add(const std::vector<std::string>& texts);
    // The clipboard's text: lines at CR LF, fields at Tab, each field as the
    // text of its value (0 for a word), repeats dropped.
    int32_t Add_Clipboard_Text(const std::string& text);
    // The levels handed to the readers: each cut down to one decimal.
    std::vector<double> Levels() const;
};

// A level cut down to one decimal (123.45 to 123.4, -12.35 to -12.4).
double Cut_Level(double value);

struct Elevation_Request {
    int32_t Source = Elevation_Mesh50;
    std::string Folder;
    std::vector<double> Levels;       // ascending
    std::vector<Mesh_Sheet> Meshes;   // mesh sources
    World_Range Range;                // range sources
};

struct Elevation_Outcome {
    bool Made = false;    // the editor's map holds the new contours
    std::string Message;  // the warning to show when nothing was made
    std::string Missing;  // files or meshes that were not found, one a line
};

// The geographic rectangle of the request in degrees (X longitude).
Rect_Data Elevation_Request_Rect(const Elevation_Request& request);

// Reads the request into the editor's map.  Refused before anything
// changes without levels ("等高線を指定してください") or without area
// ("取得範囲を指定してください").
Elevation_Outcome Convert_Elevation(Map_Data& map, const Elevation_Request& request, const Program_Option_Info& options,
                                    const Style_Presets& presets, clsMeshContour& grid, ProgressLabel* files,
                                    ProgressLabel* work);
