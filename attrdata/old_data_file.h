// Reading data files of the format versions 1234 to 1263.
//
// Such a file keeps the layers with their items, rows and values, the
// graph settings and the overlay choice of a layer in forms that changed
// from version to version, and the output settings in small style records
// of its own (a line is a preset number, a width and a colour).  The reader
// reads the file into a staging model of the version-1263 records, fills in
// what an older version lacks, and converts the staging model into the
// current attribute model, map settings and figures; the data file reader
// then finishes it like a file of version 1264 to 1267 (the values are all
// Doubles until they are typed).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "attrdata/data_file_reader.h"

enum class Old_Read_Result {
    Ok,
    Map_Missing,  // the map file was not found (the message says so for 1251 on)
    Damaged,      // the file ends early or its counts do not fit: in.Error() says where
};

// Reads the rest of an old data file (`in` stands just after the version,
// 1234 to 1263), loading the map the file names.  `set` is made, holding
// the converted data set and the map, only when the file was read whole
// (Ok): a damaged or cut file never builds the large default records of a
// data set.  `index` gets the map's name index and `map_path` the map file
// used; `message` gets the warnings, each ending in CR LF.
Old_Read_Result Read_Old_DataFile(Binary_Reader& in, int16_t version, const DataFile_Read_Env& env,
                                  std::optional<Data_File_Set>& set, ObjectName_Index_Info& index,
                                  std::string& map_path, std::string& message);

// The line style of an old line code that stores no width: codes 6 and up
// are solid lines (code - 5) x 0.3 wide; lower codes keep their code and
// width 0.
struct Old_Line_Code {
    float Width = 0;
    int16_t Code = 0;
};
Old_Line_Code Convert_Old_Data_LineWidth(int16_t code);

// The percentage of an old density code (0 to 4: 250, 200, 150, 100, 50);
// another code gives 100.
int16_t Old_Density_Percent(int16_t code);
