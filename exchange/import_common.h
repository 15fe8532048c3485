// Small steps the importers of this folder build their maps with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/geometry.h"

struct Map_Data;

// Appends a line of the vertices with the one line kind; returns its number.
int32_t Append_Import_Line(Map_Data& map, std::vector<Point_Data>&& points, int32_t line_kind);
// Appends the object group of a file, and for lines and polygons a line
// kind of the same name that the group may use.
void Add_Import_Group(Map_Data& map, const std::string& name, int16_t shape);
