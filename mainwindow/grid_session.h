// The main window's side of the attribute table: the map file chosen in the
// table, read aside and put in place only when it was read whole, and what
// completes the data after the table's OK (the defaults of new data; the
// view refitted to edited data, whose indexes are made again).
#pragma once

#include <string>

#include "datagrid/grid_commit.h"
#include "mainwindow/data_session.h"

// The Attribute_Env of the loaded data under the settings.
Attribute_Env Grid_Attribute_Env(const Main_Data& d, const Program_Settings& s);

// Reads the map file for the table: on success the map, its name index and
// the map path replace the loaded ones; on failure nothing changes and
// `message` says why.
bool Read_Grid_Map(Main_Data& d, Program_Settings& s, const std::string& path, std::string& message);

// After a successful OK of the table (the rebuilt data are in d.Attr).  New
// data get the defaults of a new data set and the source state 0 (grid);
// edited data keep their source state, the view is refitted to their extent
// and the accessories brought near it, and the display settings of the data
// as opened are carried over to the items and layers that continue them
// (the result's Layer_Source and Item_Source).
// True when the map extent changed.
bool Complete_Grid_Commit(Main_Data& d, const Program_Settings& s, const Grid_Commit_Result& result, bool new_data,
                          bool map_changed);
