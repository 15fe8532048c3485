// The ARC/INFO export format (E00, uncompressed text) into the map editor's
// map: one object group per file, its polygons (PAL), else its arcs (ARC),
// else its label points (LAB) as objects, and its polygon or arc attribute
// table (.PAT, .AAT) as the group's default attributes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/shapefile_import.h"  // Shapefile_Import_Options: the files and the coordinate choices

struct Map_Data;
struct Program_Option_Info;
class ProgressLabel;

// Appends the file's group (and line kind) to the map; objects are named
// by their running number, with "A-", "B-", … in front when several.
// False, with the reason and nothing appended, when the file cannot be read,
// is damaged (a section that ends inside a record, counts beyond the file)
// or holds no object.  Arcs of PAL records that name no arc of the file are
// left out and counted in `bad_arcs`.
bool Read_E00_File(Map_Data& map, const std::string& path, bool several_files, int32_t& bad_arcs,
                   std::string& message);

// "" when the options may run, else the warning.
std::string Check_E00_Import_Options(const Shapefile_Import_Options& options);

// The import of the files into the map inside one import session, as the
// shapefile import (coordinate conversion, finishing, merge).  False, with
// the map exactly as it was, when no object could be read
// ("変換できませんでした。") or the merge is refused.
bool Run_E00_Map_Import(Map_Data& map, const Shapefile_Import_Options& options, const Program_Option_Info& program,
                        ProgressLabel* progress, std::string& message, std::vector<std::string>& warnings);
