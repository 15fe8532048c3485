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

// A mesh source: the grid of one mesh file and where the files are.  The
// 50 m, 250 m and 1 km products are fixed-record files at paths made of
// the code; the base-map models are GML files found by listing the folder,
// the code read from their names, a picked DEM5 mesh standing for its 10 x
// 10 tertiary meshes.
struct Mesh_Source {
    int32_t Cells_X = 0, Cells_Y = 0;       // cells per mesh
    double Cell_Width = 0, Cell_Height = 0;  // seconds of arc
    int32_t Level = 0;                       // level of the codes read
    // Record files: the path of the mesh file of a code in the folder; null
    // for the GML sources.
    std::string (*Record_Path)(const std::string& folder, const std::string& code) = nullptr;
    // GML sources: the code digits of an upper-cased FG-GML file name, or ""
    // for a file of another product.
    std::string (*DEM_Code)(const std::string& name) = nullptr;
    int32_t Parts = 1;  // GML sources: a picked mesh is Parts x Parts files
};
extern const Mesh_Source Mesh50_Source, Mesh250_Source, Mesh1k_Source, DEM10_Source, DEM5_Source;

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
// for a code that two files share), for a GML source (DEM10: 6-digit codes,
// DEM5: 8).
struct DEM_File {
    int32_t Code = 0;
    std::string Name;
};
std::vector<DEM_File> List_DEM_Files(const std::string& folder, const Mesh_Source& source);

// Reads the picked meshes of the source into the contour map, one mesh at a
// time.  Meshes that have no file are added to `missing`, one per line (the
// path of a record file, the code of a GML mesh).  A neighbour without file lends the mesh its
// own last column or row, so that the contours reach the mesh's edge.  False,
// with a message, when a file is there but cannot be read.
bool Read_Mesh_Elevation(const Mesh_Source& source, const std::string& folder, const std::vector<Mesh_Sheet>& meshes,
                         clsMeshContour& grid, Contour_Map_Builder& map, ProgressLabel* files, ProgressLabel* work,
                         std::string& missing, std::string& message);
