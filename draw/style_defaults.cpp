/*
 * Defines the two shared mark-shape lists, which begin empty.
 */
#include "draw/style_defaults.h"

std::vector<int32_t> Mark_Shape_Table;
std::vector<int32_t> Mark_Shape_Index;
