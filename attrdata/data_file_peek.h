// The map file a data set names and whether it defines its own points, read
// from the first record of a data file or from the first lines of tagged text
// without loading the data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "attrdata/tagged_text_reader.h"
#include "common/code_page.h"

// `text` not empty: clipboard text examined in place of the file.  Else the
// file by its extension: "ZVLM" gives "" and 0 without opening it; "ZVL" the
// map name of the header of any version; "CSV", "TXT" and "PRN" the MAP line
// of the tagged text (".MPF" removed), found with the tagged text reader's
// lines and separator; "" when the reader would have to ask for the map.  own_points is -1 when the data
// define their own points, else 0; it is left as it was for other
// extensions and for files that cannot be read.  A text file is read as
// the load reads it (Read_File_Text), asking `ask` when it reads as
// Shift_JIS and as UTF-8 alike; `stopped` when the user stops there.  Only
// the lines up to the map's are decoded; given `lines`, the reader is kept
// there for the load (Data_Load_Source::File_Lines), so that the file is
// read and its code page decided once.
std::string Get_DataFile_MapName(const std::string& path, const std::string& text, int16_t& own_points,
                                 const Code_Page_Question& ask = {}, bool* stopped = nullptr,
                                 std::shared_ptr<Tagged_Line_Reader>* lines = nullptr);
