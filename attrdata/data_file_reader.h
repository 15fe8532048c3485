// Reading a binary data file of versions 1234 to 1275 (versions up to 1263
// through the old-version reader, attrdata/old_data_file.h).
//
// The file is read into a staging data set and put in place of the caller's
// only when it was read whole and its arrays agree with each other, so a
// damaged or refused file leaves the loaded data as they were.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "attrdata/data_file.h"
#include "attrdata/data_file_helpers.h"
#include "mapdata/map_load.h"

struct DataFile_Read_Env {
    explicit DataFile_Read_Env(const Style_Presets* presets) : Presets(presets) {}
    MapFile_Folders* Folders = nullptr;  // where the named map is looked for
    MapFile_Question Ask;                // map not found: ask and choose
    // The default records and line presets: the mark of an object group the
    // file has no mark for, the old line styles' presets (the writer's
    // presets argument).  Null: the blank records.
    const Style_Presets* Presets;
    Name_Match_Rules Rules;
    // When set, stored font faces the system lacks become Base_Font (else
    // the stored faces are kept and substituted only when drawing).
    std::function<bool(const std::string& face)> Font_Exists;
    std::string Base_Font;
    // The screen in twips: the output window placement stored by files of
    // versions 1234 to 1263 is fitted to it.
    int32_t Screen_Width_Twips = 15360;
    int32_t Screen_Height_Twips = 11520;
    // Progress: caption, maximum and current position in bytes.
    std::function<void(const std::string& caption, int64_t max, int64_t pos)> Progress;
};

// Reads the data file into `set` (and its name index into `index`, the map
// path used into `data_mapfile_path`).  True when loaded; `message` gets
// the errors and warnings, each ending in CR LF CR LF or CR LF.
bool Read_DataFile(const std::string& path, std::string& message, Data_File_Set& set, ObjectName_Index_Info& index,
                   std::string& data_mapfile_path, const DataFile_Read_Env& env);

// Reads a data file held in memory (the same steps after opening).
bool Read_DataFile_Bytes(std::string_view bytes, std::string& message, Data_File_Set& set, ObjectName_Index_Info& index,
                         std::string& data_mapfile_path, const DataFile_Read_Env& env);
