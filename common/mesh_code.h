// Standard grid-square (regional mesh) codes: the cell sizes of the mesh
// levels and the latitude/longitude rectangle of a cell named by its code.
//
// Levels: 0 first-level (1 degree x 40 minutes), 1 second-level (7.5 x 5
// minutes), 2 third-level (45 x 30 seconds), 3 half, 4 quarter and 5 eighth
// of a third-level cell, 6 a tenth of a third-level cell.
#pragma once

#include <cstdint>
#include <string>

#include "common/geometry.h"

// Width (longitude span) and height (latitude span) of one cell of the level,
// in degrees; 0 x 0 for a level outside 0..6.
void Get_Mesh_Size(int32_t level, double& width, double& height);

// The name of a mesh level as the mesh maker shows it ("１次メッシュ" ..
// "1/10メッシュ"); "" for a level outside 0..6.
std::string Mesh_Level_Name(int32_t level);

// Number of digits of a full code of the level (4, 6, 8, 9, 10, 11, 10);
// 0 for a level outside 0..6.
int32_t Mesh_Code_Length(int32_t level);

// The cell that the code names: X1 west longitude, Y1 south latitude,
// X2 = X1 + cell width, Y2 = Y1 + cell height, in degrees.  The code is
// filled with zeros on the right (or cut) to 11 digits; its length is not
// compared with the level.
void MeshCode_to_Rect(Rect_Data& rect, int32_t level, const std::string& code);
