// The census small-area import's steps that work on the map being built:
// checking the chosen boundary files, naming the small areas from their
// dBase fields, the outline line kind, and the statistics tables that add
// default attribute columns.
//
// Boundary file names are the census year prefix (3 characters), "ka" and
// the five-digit municipality code (".shp" with ".shx", ".dbf", ".prj");
// statistics tables are "tblT", a six-digit table number, "C", the code and
// ".txt" (comma-separated, two header lines, data from the sixth field).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/code_page.h"

struct Map_Data;
class ProgressLabel;

// The chosen ".shp" names (in list order) checked: one at least
// ("取得市区町村を選択してください。"), one census year
// ("同じ年次のファイルを指定してください。"), each with its ".dbf" and ".prj"
// in the folder (the path followed by "が見つかりません。").  On success the
// year prefix and the municipality codes.  Nothing is changed either way.
bool Check_Census_Files(const std::string& folder, const std::vector<std::string>& chosen, std::string& year,
                        std::vector<std::string>& codes, std::string& message);

// Names every object of the group from its default attributes: GST_NAME,
// CSS_NAME and MOJI joined, "/" and KEY_CODE; GST_NAME and CSS_NAME values
// "0" and fields the group lacks count as empty.
void Name_Census_Objects(Map_Data& map, int32_t group);

// Lines used by exactly one object are municipality outlines: their first
// line kind entry becomes `outline_kind`.
void Mark_Census_Outlines(Map_Data& map, int32_t outline_kind);

// Reads the statistics tables that every chosen municipality has (names
// among `folder_files`), in table-number order: their columns become
// default attribute items of the group and the values of each line are
// appended to the object whose key (its first name after the first "/") is
// the line's first field.  A field "X" becomes empty and "-" becomes "0"
// (whole fields only).  Each file read is appended to `used_files` with
// CR-LF.  A table that reads as Shift_JIS and as UTF-8 alike is read as
// `ask` answers (none: UTF-8).  Returns the number of tables read, or -1
// when the run's stop (Run_Stop_Of(progress)) was asked before a table or
// one of its lines, or the user stopped at the question: the map is then
// partly changed, and is to be given up.
int32_t Read_Census_Tables(Map_Data& map, int32_t group, const std::string& folder,
                           const std::vector<std::string>& folder_files, const std::vector<std::string>& codes,
                           std::string& used_files, ProgressLabel* progress, const Code_Page_Question& ask = {});
