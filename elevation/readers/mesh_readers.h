// The readers of the Japanese mesh elevation products, cut along the
// standard grid squares: the 50 m, 250 m and 1 km mesh text files (.mem,
// .sem, .tem, fixed records) and the base-map 10 m and 5 m elevation models
// (DEM10, DEM5, GML).  Each picked mesh becomes one node grid (a node per
// cell centre, plus the first column of the mesh to the east and the first
// row of the mesh to the south), which is contoured into the contour map.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/geometry.h"
#include "elevation/readers/mesh_sheet.h"

class clsMeshContour;
class Contour_Map_Builder;
class ProgressLabel;

// The code of the mesh dx columns east and dy rows north (dx, dy in -1..1)
// of the primary (level 1), secondary (2) or tertiary (3) mesh; 0 for any
// other level.
int32_t Get_Neighbour_MeshCode(int32_t code, int32_t dx, int32_t dy, int32_t level);

// The mesh's rectangle in degrees (X longitude, Y latitude) from a code of
// 4 (primary), 6 (secondary) or 8 (tertiary) digits.
Rect_Data Mesh_Elevation_Rect(int32_t code, int32_t level);

// The constants of a mesh source (0 50 m, 1 250 m, 2 1 km, 3 DEM10, 7 DEM5).
struct Mesh_Source_Info {
    int32_t Cells_X = 0, Cells_Y = 0;       // cells per mesh
    double Cell_Width = 0, Cell_Height = 0;  // seconds of arc
    int32_t Level = 0;                       // level of the codes read
};
bool Get_Mesh_Source_Info(int32_t mode, Mesh_Source_Info& info);

// A fixed-record mesh file: nX x nY values in metres, row 0 the northernmost;
// rows the header does not flag with "1" read -99999.  False, with a
// Japanese message, when the header is shorter than its row flags, a
// flagged row has no record, or a record is shorter than its fields.
bool Read_Mesh_Record_File(const std::string& path, int32_t nX, int32_t nY, std::vector<float>& values,
                           std::string& message);
// An elevation GML file: the values of its tuple list from its start cell,
// row by row from the north; cells before the start stay 0.  False, with a
// message, when the list does not close or holds more values than cells.
bool Read_GML_TupleList(const std::string& path, int32_t nX, int32_t nY, std::vector<float>& values,
                        std::string& message);

// The DEM file of each code of the folder's sorted listing (the first one
// for a code that two files share), for mode 3 (6-digit codes) or 7 (8).
struct DEM_File {
    int32_t Code = 0;
    std::string Name;
};
std::vector<DEM_File> List_DEM_Files(const std::string& folder, int32_t mode);

// Reads the picked meshes of the source into the contour map, one mesh at a
// time.  Meshes (modes 0-2: paths; 3, 7: codes) that have no file are added
// to `missing`, one per line.  A neighbour without file lends the mesh its
// own last column or row, so that the contours reach the mesh's edge.  False,
// with a message, when a file is there but cannot be read.
bool Read_Mesh_Elevation(int32_t mode, const std::string& folder, const std::vector<Mesh_Sheet>& meshes,
                         clsMeshContour& grid, Contour_Map_Builder& map, ProgressLabel* files,
                         ProgressLabel* work, std::string& missing, std::string& message);
