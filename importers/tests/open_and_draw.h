// An imported map in use, the main window's way: the data file opened with
// the map it names (from the user's map folder), its first item painted as
// a choropleth and the picture read at the representative points.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct Drawn_Choropleth {
    std::string Error;                  // "" when opened and drawn
    int Map_Objects = 0;                // objects of the map opened
    std::vector<double> Values;         // the first item's value of every data object
    // Name 1 and the colour (RGB) at the representative point of every
    // object of the group, in object order.
    std::vector<std::pair<std::string, unsigned>> Colours;
};

// `folder` holds the user folder "user" (with its map folder "Map"); the
// picture is saved to `png`; `group` "" reads every object.
Drawn_Choropleth Open_And_Draw_Choropleth(const std::string& folder, const std::string& data_file,
                                          const std::string& group, const std::string& png);
