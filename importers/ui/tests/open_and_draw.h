// An imported map in use, the main window's way: the data file opened with
// the map it names (from the user's map folder), its first item painted as
// a choropleth and the picture read at the representative points.
#pragma once

#include <set>
#include <string>

struct Drawn_Choropleth {
    std::string Error;       // "" when opened and drawn
    int Data_Objects = 0;    // objects of the data layer
    int Group_Objects = 0;   // objects of the group whose colours were read
    std::set<unsigned> Colours;  // at their representative points (RGB)
};

// `user_folder` holds the map folder "Map"; the picture is saved to `png`.
Drawn_Choropleth Open_And_Draw_Choropleth(const std::string& user_folder, const std::string& data_file,
                                          const std::string& group, const std::string& png);
