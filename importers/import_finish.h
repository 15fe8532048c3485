// The end of an import run that the importers share.
#pragma once

#include <string>

struct Map_Data;
struct Map_Import_Env;
class ProgressLabel;

// Line rectangles (north angle 0), end connections, the first
// representative point of every line object (on its first line) and polygon
// object (inside it), object rectangles, the group/line-kind links of the
// link text, the extent and the compass.
void Finish_With_Representative_Points(Map_Data& map, const std::string& link_text, const Map_Import_Env& env,
                                       ProgressLabel* progress);
