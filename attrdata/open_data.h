// The road by which attribute data enter the program: the open dialog's
// title and filters, the dispatch to the binary data file reader or the
// tagged text reader, and the test of clipboard text.
//
// Data are read into staging instances and take the place of the loaded
// data only when the reading succeeds; a failed load leaves the loaded data
// and map as they were.
#pragma once

#include <cstdint>
#include <string>

#include "attrdata/attribute_data.h"
#include "attrdata/tagged_text_reader.h"
#include "mapdata/map_data.h"

// Title and filter list (description and pattern pairs, Tab-separated) of
// the open dialog for data files, for opening or for insertion.
std::string Data_File_Dialog_Title(bool insertion);
std::string Data_File_Dialog_Filter(bool insertion);

// True when the file name's extension is ZVL or ZVLM (any case): a binary
// data file; every other file is read as tagged text.
bool Is_Binary_Data_File(const std::string& file_name);

// Clipboard text can be attribute data when it is not empty and holds a line
// feed; otherwise "クリップボードは空です。" (empty) or "Zorvelaデータでは
// ありません。" is shown and false returned.
bool Check_Clipboard_Text(const std::string& text, Data_Load_Host& host);

// What to load: a file, or the clipboard text.
struct Data_Load_Source {
    bool From_Clipboard = false;
    std::string File_Name;
    std::string Clipboard_Text;
};

// What a successful load brings besides the data and the map.
struct Data_Load_Outcome {
    std::string Map_Path;              // the map file of the data
    ObjectName_Index_Info Name_Index;  // the name index of the new map (tagged text)
    bool Name_Index_Built = false;
    // Text data turn on the option that dummy objects count in the map
    // extent; a data file leaves it as it was.
    bool Dummy_Extent_On = false;
};

// Reads the data (`Load_Data_Dispatch`).  On success `ad` and `map` hold the
// new data (its Data_Source_State 1 clipboard, 2 text file, 3 data file, 4
// data file with attached map), text data get their default display
// settings, and true is returned.  On failure "Zorvelaデータとして読み込めま
// せんでした" is shown (text without any separator: "Zorvelaデータではありま
// せん。" instead) and `ad` and `map` are untouched.  Problems collected by
// the reader are shown in the message window titled "データに問題があります"
// in both cases.  A text file that reads as Shift_JIS and as UTF-8 alike
// is read as the host's question answers (Ask_Code_Page); Cancel there
// returns false without a word, `ad` and `map` untouched.  Clipboard text
// comes as Unicode and is asked nothing.
bool Load_Data_Dispatch(const Data_Load_Source& source, Attribute_Data& ad, Map_Data& map, Data_Load_Host& host,
                        Data_Load_Outcome& outcome);

// After the shapefile window has filled the data and the map: the data
// remember that they came from a shapefile and are saved with the map inside
// (map file "ShapeFile"), then get their default display settings.
void Finish_Shape_Data(Attribute_Data& ad, const Attribute_Env& env);
