// The column layout file of the fixed-length converter: the columns, the
// text of the first line to read and the five stages of record conditions,
// as Shift_JIS text with CR LF ("CSV" by extension, not a table).
//
//   テキストファイル→CSVファイル変換データ
//    n                                   (the column count, print format)
//   first line as typed
//   title,unit, start , width            (n lines)
//    count , mode                        (five stage blocks, each followed
//    start , width ,value, kind          by its count of condition lines)
#pragma once

#include <string>
#include <vector>

#include "converters/fixed_length.h"

inline constexpr const char* Layout_File_Head = "テキストファイル→CSVファイル変換データ";
inline constexpr const char* Layout_Bad_Data = "データが正しくありません。";

// The lines of the file (UTF-8, without line ends).  A title, unit or value
// that holds a comma or begins with a blank is written in double quotes,
// and a double quote in it as "＂", so that it reads back unchanged.
std::vector<std::string> Layout_File_Lines(const Cut_Layout& layout, const std::string& first_line);

// Writes the file through a temporary file renamed over it; false with
// the error's Japanese text.
bool Save_Layout_File(const std::string& path, const Cut_Layout& layout, const std::string& first_line,
                      std::string& message);

// Reads a file.  Only a whole, well-formed file changes `layout` and
// `first_line`: a count below 1, a missing column or condition line, a
// stage of more than ten conditions or a number field without a number
// gives Layout_Bad_Data, a file that cannot be read its error text, and
// then both stay as they were.  A file that ends right after its column
// lines keeps the conditions that were there.
bool Load_Layout_File(const std::string& path, Cut_Layout& layout, std::string& first_line, std::string& message);
