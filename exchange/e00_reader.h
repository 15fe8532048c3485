// The ARC/INFO export format (E00, uncompressed text) into the map editor's
// map: one object group per file, its polygons (PAL), else its arcs (ARC),
// else its label points (LAB) as objects, and its polygon or arc attribute
// table (.PAT, .AAT) as the group's default attributes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/shapefile_import.h"  // Shapefile_Import_Options: the files and the coordinate choices
#include "exchange/shapefile_reader.h"  // Shp_Read_Result: the rings kept otherwise than the file has them

struct Map_Data;
struct Program_Option_Info;
class ProgressLabel;
class Run_Stop;
struct Style_Presets;

// What a read kept otherwise than the file has it, for the import's
// warning.
struct E00_Read_Notes {
    // Arcs of PAL records that name no arc of the file, left out.
    int32_t Bad_Arcs = 0;
    // The rings of the polygons, chained from their arcs in the order the
    // records list them, as the shapefile reader keeps its rings
    // (Keep_Shape_Part): rings of fewer than three distinct points left
    // out, unclosed rings closed, rings crossing themselves cut into simple
    // rings, polygons left without lines (Shape_Read_Notes says them).
    Shp_Read_Result Shapes;
    // Empty, or what the user is told of the code page of the texts: read
    // as Shift_JIS where they read as UTF-8 alike and no question was given.
    std::string Encoding_Note;
    // Set when the run's stop was asked before the last record: the read
    // then failed with no message.
    bool Stopped = false;
};

// Appends the file's group (and line kind) to the map; objects are named
// by their running number, with "A-", "B-", … in front when several.
// False, with the reason and nothing appended, when the file cannot be read,
// is damaged (a section that ends inside a record, counts beyond the file)
// or holds no object.  The INFO texts are read in UTF-8 when they are UTF-8
// that is no Shift_JIS text, else in Shift_JIS (Code_Page_Sniffer).  A ring
// kept whole keeps the shared arcs; one closed or cut gets lines of its own.
// Texts that read both ways are read as the user answers `questions`
// (Dbf_Questions, as the shapefile import asks of a table): false with no
// message and questions->Stopped set when the user stopped the reading;
// without a question in Shift_JIS, and Encoding_Note says so.
// The records come one at a time from E00_Records (e00_records.h), `stop`
// (Run_Stop, common/run_stop.h) asked before each: false with no message,
// nothing appended and notes.Stopped set when it was asked.
// The group's line kind takes the default line pattern of `presets`.
bool Read_E00_File(Map_Data& map, const std::string& path, bool several_files, const Style_Presets& presets,
                   E00_Read_Notes& notes, std::string& message, Dbf_Questions* questions = nullptr,
                   const Run_Stop* stop = nullptr);

// "" when the options may run, else the warning.
std::string Check_E00_Import_Options(const Shapefile_Import_Options& options);

// The import of the files into the map inside one import session, as the
// shapefile import (coordinate conversion, finishing, merge).  False, with
// the map exactly as it was, when no object could be read
// ("変換できませんでした。") or the merge is refused; false with no message,
// and the map as it was, when the user stopped the run at a question or
// through its progress (Run_Stop, common/run_stop.h, asked before each file,
// before each record of a file and after the last file): `questions`'
// Stopped is then set.
bool Run_E00_Map_Import(Map_Data& map, const Shapefile_Import_Options& options, const Program_Option_Info& program,
                        const Style_Presets& presets, ProgressLabel* progress, std::string& message,
                        std::vector<std::string>& warnings, Dbf_Questions* questions = nullptr);
