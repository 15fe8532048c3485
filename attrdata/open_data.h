// The road by which attribute data enter the program: the open dialog's
// title and filters, the dispatch to the binary data file reader or the
// tagged text reader, and the test of clipboard text.
//
// Data are read into staging instances and take the place of the loaded
// data only when the reading succeeds; a failed load leaves the loaded data
// and map as they were.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "attrdata/attribute_data.h"
#include "attrdata/tagged_text_reader.h"
#include "common/code_page.h"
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

// Reads a text file for the tagged reader, decoded to UTF-8.  Its start is
// looked at first: the lines of data hold separators (Tab, comma or blank,
// in every encoding read), so a longer file whose start holds none is no
// data and is not read further (`not_data`).  A UTF-16 file is read twice
// in pieces, once to check every unit (stopping at a unit 0 or one that is
// no character, or at a line of more than 64 MB) and then decoded piece by
// piece as the lines are taken.  Any other file is then read twice in
// pieces: once to choose between UTF-8 and Shift_JIS as for the whole text,
// stopping at the first byte 0 (no Shift_JIS or UTF-8 text holds one: a
// file of zeros after a valid start) or where the text can be neither, or
// at a line of more than 64 MB, and then decoded piece by piece as the
// lines are taken, so that only the pieces of the line at hand are held.
// A text without a byte order mark that reads both ways with two-byte
// UTF-8 characters only is asked about (`ask`, a sample of its lines in
// each reading); `stopped` when the user stops the load there.  A stream
// without a size (a named pipe) is read whole and asked about the same way.
bool Read_File_Text(const std::string& path, const Code_Page_Question& ask, std::unique_ptr<Tagged_Line_Reader>& lines,
                    std::string& error, bool& not_data, bool& stopped);

// What to load: a file, or the clipboard text.
struct Data_Load_Source {
    bool From_Clipboard = false;
    std::string File_Name;
    std::string Clipboard_Text;
    // The lines of the text file File_Name read already (by the look at the
    // map it names, Get_DataFile_MapName): the load takes them from the
    // start instead of reading and deciding the file's code page again.
    std::shared_ptr<Tagged_Line_Reader> File_Lines;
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
