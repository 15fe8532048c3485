// Inserting a second data set into the loaded one: the layers of the new set,
// with everything that hangs on them, follow the layers of the loaded set,
// every cross-reference of the new set shifted by the sizes of the first.
#pragma once

#include <functional>
#include <string>

#include "attrdata/data_file.h"

// Refusals before anything is loaded; "" when the insertion may go on.
// `loaded` the data set in memory, `new_map_name` and `new_own_points` what
// Get_DataFile_MapName says of the new data.
std::string Check_Insert_Data(const Data_File_Set& loaded, const std::string& new_map_name, int16_t new_own_points);

// Names the single unnamed layer of a set after its file (or "Clipboard").
void Name_Single_Layer(Data_File_Set& set, const std::string& name);

// The merged data set: kept set 0 (loaded before) followed by kept set 1
// (the inserted data).  The header, view and accessory settings and legend
// positions are set 0's, the counts the sums, the map set 1's with the line
// kinds of set 0, the map file name as set 1 spells it.
Data_File_Set Merge_Data_Sets(const Data_File_Set& k0, const Data_File_Set& k1);

// The insertion command without its dialogs: checks the peeked map name and
// own-points flag, loads the new data with `load_new` into a set of its own,
// refuses data that define their own points after all, names single unnamed
// layers after their files and merges.  `loaded` changes only on success;
// `message` gets the refusal or the loader's messages.
bool Insert_Data_Set(Data_File_Set& loaded, const std::string& loaded_file_name, const std::string& new_map_name,
                     int16_t new_own_points, const std::string& new_file_name,
                     const std::function<bool(Data_File_Set& out, std::string& message)>& load_new,
                     std::string& message);
