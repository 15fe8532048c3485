// The division of SRTM30 and SRTM30Plus source tiles (40 x 50 degrees, or
// 60 x 30 for the row at 60 S; 120 samples a degree; signed 16-bit
// big-endian, rows from the north) into one file a one-degree square: the
// divided SRTM30 file "N39E100.srtm30zvl" of 120 x 120 samples (28,800
// bytes) that the world reader takes.  Each file is written under a
// temporary name in the output folder and renamed when it is whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ProgressLabel;

// The size of a source tile whose north edge is at the latitude: columns,
// rows, degree columns and degree rows.
struct SRTM30_Source_Size {
    int32_t Columns, Rows, Degree_Columns, Degree_Rows;
};
SRTM30_Source_Size SRTM30_Source_Size_of(int32_t north);

// Divides one source tile.  False, with a Japanese message, when its name
// has no corner, the file is shorter than its size, or a divided file
// cannot be saved (the files saved before stay).  `written` counts the
// divided files made.
bool Divide_SRTM30_File(const std::string& folder, const std::string& name, const std::string& out_folder,
                        ProgressLabel* progress, std::string& message, int32_t* written = nullptr);

struct SRTM30_Divide_Outcome {
    bool Ok = false;        // every matching file was divided
    int32_t Sources = 0;    // source files divided
    int32_t Written = 0;    // divided files made
    std::string Message;    // what went wrong
    std::vector<std::string> Skipped;  // names without a corner, left alone
};

// Divides every file of the folder whose extension is `extension` (any
// case), in name order; stops at the first failure.  A file whose name has
// no corner is skipped and listed (Skipped, and the message).  No file
// divided is a failure too.
SRTM30_Divide_Outcome Divide_SRTM30_Folder(const std::string& folder, const std::string& extension,
                                           const std::string& out_folder, ProgressLabel* files, ProgressLabel* sub);

// The first divided file that Divide_SRTM30_Folder would write over in the
// output folder, in the order it writes them; empty when there is none.
std::string SRTM30_Divide_Replaced(const std::string& folder, const std::string& extension,
                                   const std::string& out_folder);
