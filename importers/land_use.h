// The 5000 land use edition of the national digital map in JPGIS XML: for
// three metropolitan areas a grid of mesh files in plane rectangular
// coordinates.  The run makes one polygon object per land-use surface of a
// chosen class, sets the map's coordinate system to the area's zone and
// builds the map inside the import frame (mapops/import_session.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Map_Import_Env;
class ProgressLabel;

struct LandUse_Area_Info {
    const char* Caption;
    int32_t Columns, Rows;
    int32_t First_Column, First_Row;  // the numbers written in the file names for column and row 0
    const char* Code;                 // the five-character file name prefix
    int16_t Zone;                     // plane rectangular zone of the data
};
inline constexpr std::array<LandUse_Area_Info, 3> LandUse_Area = {{
    {"首都圏", 32, 43, 1, 0, "S2000", 9},
    {"中部圏", 22, 29, 2, 1, "C2003", 7},
    {"近畿圏", 25, 34, 5, 0, "K2001", 6},
}};

// The land-use classes 1 to 17 (index 0 unused).
inline constexpr std::array<const char*, 18> LandUse_Class_Name = {
    "", "山林・荒地等", "田", "畑・その他の農地", "造成中地", "造成地(空地)", "工業用地", "一般低層住宅地", "密集低層住宅地",
    "中高層住宅地", "商業・業務用地", "道路用地", "公園・緑地等", "その他の公共公益施設用地", "河川・湖沼等", "その他",
    "海", "対象地域外"};

// The mesh file name of the cell: code, "_lu", row and column numbers in two
// digits, ".XML" (S2000_lu0512.XML is row 5, column 11 of area 0).
std::string LandUse_Mesh_File_Name(int area, int row, int column);

struct LandUse_Mesh_Cell {
    bool Chosen = false;
    bool Present = false;
    std::string File;  // the name found in the folder
};
// The grid of an area, cells indexed (row, column) from 0.
struct LandUse_Mesh {
    int32_t Rows = 0, Columns = 0;
    std::vector<LandUse_Mesh_Cell> Cells;
    LandUse_Mesh_Cell& Cell(int row, int column) { return Cells[std::size_t(row * Columns + column)]; }
    const LandUse_Mesh_Cell& Cell(int row, int column) const { return Cells[std::size_t(row * Columns + column)]; }
};
// The area's grid with the cells whose file the folder holds marked
// present (names compared without case; others ignored); none chosen.
LandUse_Mesh Make_LandUse_Mesh(int area, const std::string& folder);

struct LandUse_Request {
    std::string Folder;
    int Area = 0;
    LandUse_Mesh Mesh;                // the chosen cells; read column by column, row by row
    std::array<bool, 18> Classes{};  // 1..17
};

// The import run.  With no cell chosen it adds nothing (an empty editor
// gets an empty map in the area's coordinates).  False, with the reason in
// `message` and the edited map as it was, when a file cannot be read
// (unknown encoding, cut off, a reference to nothing) or the merge is refused.
// `notes`, when given, receives after a successful run a line for every
// file that held references to no element of it (left out and counted).
bool Import_LandUse(const Map_Import_Env& env, const LandUse_Request& request, ProgressLabel* progress,
                    std::string& message, std::vector<std::string>* notes = nullptr);
