// Importing shapefile sets into the map editor's map, and the coordinate
// conversion of freshly read map data that the other importers share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapdata/coordinate_codes.h"

struct Map_Data;
struct Attribute_Data;
struct Attribute_Env;
struct Program_Option_Info;
struct Shp_Read_Result;
struct Dbf_Questions;
class ProgressLabel;
struct Style_Presets;

// The coordinates of a freshly read map, converted in place by a datum
// choice (None for another or unstated) and a coordinate system choice
// (plane rectangular of `zone`; None for other).  Latitude/longitude data
// are projected by `projection` about the middle of their box; plane
// rectangular data and, with y_reverse, other data have every Y negated.
void Zahyo_convert(Map_Data& map, Geodetic_Datum datum, Coord_System system, int32_t zone, Map_Projection projection,
                   bool y_reverse);

struct Shapefile_Import_Options {
    std::vector<std::string> Files;  // full paths of the .shp files, in import order
    bool File_Name_Header = true;    // objects named "<file title>.<record>"
    bool Topology = true;            // make polygon files topological
    Geodetic_Datum Datum = Geodetic_Datum::JGD2000;  // None: another or unstated
    Coord_System System = Coord_System::LatLong;     // None: その他
    int32_t Zone = 0;                                // of System_Plane (0: none chosen)
    Map_Projection Projection = Map_Projection::Miller;
    bool Y_Reverse = true;
};

// The steps every import of this folder ends its freshly read map with:
// each group may use every line kind, the coordinates converted by the
// options, line rectangles and connections, representative points (a point
// of the first line for line objects, an inner point for polygons), object
// rectangles, extent and compass; "線種1" when the map has no line kind and
// nothing is being merged.
void Finish_Converted_Import(Map_Data& map, const Shapefile_Import_Options& options, const Program_Option_Info& program,
                             const Style_Presets& presets, bool merging, ProgressLabel* progress);

// What a read of shapes (Get_Shp_File) kept otherwise than the file has
// it, for the import's warning: a line for each count that is not 0 (null
// records, parts left out and the records they emptied, rings closed,
// rings cut where they cross themselves, Z and M values not kept), each
// after a line break; empty when the map holds the shapes as the file does.
std::string Shape_Read_Notes(const Shp_Read_Result& shapes);

// The check of the dialog before a run: "" when the options may run, else
// the message to show.  It reads the .prj of every listed file
// (Check_Shapefile_Systems).
std::string Check_Shapefile_Import_Options(const Shapefile_Import_Options& options);

// Whether every listed file can be taken into the system the options
// choose, by the .prj beside it: a file whose .prj names the chosen system
// (or that has none, or one naming no system) is taken as it is; into
// latitude/longitude a plane rectangular zone is converted to degrees and a
// file on the other Japanese datum shifted; into a zone, degrees (of either
// datum) are converted to its metres.  A file of a projection that is no
// plane zone goes only into "その他"; nothing turns one zone into another.
// "" when all can, else "座標系の異なるファイルが含まれています。…" naming
// each file that cannot with its own system.
std::string Check_Shapefile_Systems(const Shapefile_Import_Options& options);

// Whether the .prj of the listed files name more than one coordinate system
// (latitude/longitude, each plane zone, another projection); files without
// one, or with one naming none, are left aside.  The window takes such a
// list into latitude/longitude, which holds each file as its .prj says.
bool Shapefile_Systems_Mixed(const std::vector<std::string>& files);

// Imports the files into the map inside one import session: each readable
// set becomes an object group (and, for lines and polygons, a line kind)
// with its table as default attributes; files that cannot be read are
// skipped with their reason in `warnings`.  When the map held data the
// result is merged into it.  False, with the reason in `message` and the map
// exactly as it was, when no file could be read or the merge is refused;
// false without a reason, the map as it was, when the user stopped the run
// at a question or through its progress (Run_Stop, common/run_stop.h, asked
// per record): `questions`' Stopped is then set.
bool Run_Shapefile_Map_Import(Map_Data& map, const Shapefile_Import_Options& options,
                              const Program_Option_Info& program, const Style_Presets& presets, ProgressLabel* progress,
                              std::string& message, std::vector<std::string>& warnings,
                              Dbf_Questions* questions = nullptr);

// The main window's shapefile reading: the sets become a new map (the
// options' coordinate system) and each readable .dbf an attribute layer of
// the new data (its group's objects joined by record number, columns typed
// numeric, category or text).  On success `map` and `ad` are replaced; on
// any failure they are as they were and `message` says why (nothing when
// the user stopped the run at a question or through its progress, as for
// the map import).
bool Run_Shapefile_Data_Import(const Shapefile_Import_Options& options, const Program_Option_Info& program,
                               const Attribute_Env& env, Map_Data& map, Attribute_Data& ad, ProgressLabel* progress,
                               std::string& message, std::vector<std::string>& warnings,
                               Dbf_Questions* questions = nullptr);
