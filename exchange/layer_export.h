// The table and objects of an attribute layer for the shapefile writer: the
// field "ObjName" and one field per data item (character for category and
// string items, numeric otherwise), the rows' map objects in row order.
#pragma once

#include <cstdint>
#include <vector>

#include "exchange/shapefile_writer.h"

struct Attribute_Data;

void Make_Layer_Export(const Attribute_Data& ad, int32_t layer, std::vector<int32_t>& objects,
                       Shp_Attribute_Table& table);
