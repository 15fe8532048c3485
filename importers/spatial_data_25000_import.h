// The import run of the 1:25,000 spatial data set in XML: the chosen
// municipality files are read into staging records (importers/
// spatial_data_25000.h) and turned, inside the import frame
// (mapops/import_session.h), into municipality polygons with their typed
// boundary lines and, as chosen, railways and stations, rivers and water
// boundaries, roads, control points, public facilities, place names and a
// grid of mesh elevations from the municipalities' "MH.xml" files.
#pragma once

#include <string>
#include <vector>

struct Map_Import_Env;
class ProgressLabel;

// The municipality files of a folder, sorted by name: names of exactly nine
// characters ending in ".xml" (any case), such as "13101.xml".
std::vector<std::string> Find_Spatial_25000_Files(const std::string& folder);

struct Spatial_25000_Request {
    std::string Folder;
    std::vector<std::string> Files;  // the chosen municipality files, in list order
    bool Rail = true;                // railways and stations
    bool Water = false;              // rivers and water-area boundaries
    bool Road = false;
    bool Control_Points = false;
    bool Facilities = false;
    bool Place_Names = false;
    bool Mesh_Elevation = false;
    bool Mesh_Polygons = true;  // mesh cells as square polygons (else points)
    int Mesh_Step = 2;          // cells merged per side: 1, 2 or 3
};

// The 28 line kinds of the import, in their order (the first line kinds of
// the new map).
extern const char* const Spatial_25000_LineKind_Names[28];

// The import run.  Everything is read before the map is touched.  False,
// with the reason in `message` and the edited map as it was, when nothing is
// chosen, a file (or a chosen mesh elevation file) is missing or cannot be
// read, the files hold no coordinates, the mesh grid would be too large or
// the merge is refused.  Features that cannot be placed (an unknown kind or
// category, a reference to no line, a station line without coordinates, a
// mesh point outside the grid) are left out and listed in `warnings`, one
// line each.
bool Import_Spatial_25000(const Map_Import_Env& env, const Spatial_25000_Request& request, ProgressLabel* progress,
                          std::string& message, std::string& warnings);
