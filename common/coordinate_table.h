// Tables of coordinates typed by the user: rows read from the clipboard
// (Tab-separated) or from a CSV file (Shift_JIS unless UTF-8, commas, double
// quotes protect commas), with the order of their two coordinates.  The
// line and point figures of the output window and the point objects and
// lines of the map editor are read through it.
#pragma once

#include <cstdint>
#include <string>

#include "common/code_page.h"
#include "common/text_split.h"

struct PointLine_Source {
    int32_t Method = 1;  // optMethod: 0 the CSV file, 1 the clipboard
    std::string Clipboard_Text;
    // The clipboard's text was not read (said already) or the user stopped
    // at its code page: the reading stops without a message.
    bool Clipboard_Stopped = false;
    std::string File_Path;
    int32_t Sort = 0;              // optSort: 0 latitude (or X) first, 1 longitude (or Y) first
    int16_t Coordinate_Kind = -1;  // the map's: -1 none, 0 latitude/longitude, 1 plane rectangular
    // A file that reads as Shift_JIS and as UTF-8 alike is read as this
    // answers (none: UTF-8).
    Code_Page_Question Ask_Code_Page;
};

// Reads and checks the rows (at least two fields; latitudes within +-90 on
// a latitude/longitude map); false with the message to show
// ("ファイルを指定してください。", "データがありません。",
// "横方向のデータが足りません。", "緯度が90度を超えています。" or the file's);
// false with no message when the user stops at the file's code page.
bool Read_PointLine_Data(const PointLine_Source& source, String_Table& table, std::string& message);

// The order options' captions: "緯度－経度" / "経度－緯度" ("Ｘ－Ｙ" / "Ｙ－Ｘ" on
// plane rectangular maps), after "オブジェクト名－" when the rows begin with
// a name.
std::string Table_Sort_Caption(int32_t index, int16_t coordinate_kind, bool with_name);
