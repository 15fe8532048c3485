// Tagged text attribute data: a table of lines and cells (CSV, TXT or PRN
// files, or a table copied to the clipboard) whose first cell is a tag (MAP,
// TITLE, UNIT, MISSING, COMMENT, LAYER, TIME, DUMMY, DUMMY_GROUP,
// DEFINITION, END) or, on data rows, the name of a map object followed by
// one value per column.  `Read_Tagged_Data` turns such a text into layers,
// layer objects joined to map objects by name, data items, dummy objects,
// dummy object groups and user-defined points.
//
// Whatever the reader needs to ask or tell the user in the middle of a load
// goes through `Data_Load_Host`, which the main window implements and tests
// answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "attrdata/attribute_data.h"
#include "attrdata/attribute_env.h"
#include "common/code_page.h"
#include "common/object_name.h"
#include "common/text_file.h"
#include "mapdata/map_data.h"
#include "mapdata/map_load.h"

// ---- the questions of a load ------------------------------------------------------

struct Data_Load_Host {
    // A warning message box.
    std::function<void(const std::string& message)> Warning;
    // The message window with a title (the problems of a load).
    std::function<void(const std::string& title, const std::string& text)> Show_Message;
    // Reads the map file at `path` into `map`, keeping the `user_points`
    // user-defined points at the start of its object array; may correct the
    // path when it finds the file elsewhere.  Shows its own messages; false
    // when the map cannot be read.
    std::function<bool(std::string& path, Map_Data& map, int32_t user_points)> Read_Map;
    // The open dialog for a map file; false when cancelled.
    std::function<bool(std::string& path)> Select_Map_File;
    // The binary data file reader (*.ZVL, *.ZVLM): reads into the given
    // (emptied) instances and collects problems; false on failure.
    std::function<bool(const std::string& path, Attribute_Data& ad, Map_Data& map, std::string& problems)>
        Read_DataFile;
    // The code page of a text file without a byte order mark whose text reads
    // as Shift_JIS and as UTF-8 alike (two-byte UTF-8 characters only): the
    // reading the user takes, nothing to stop the load.  None: UTF-8.
    Code_Page_Question Ask_Code_Page;
    ProgressLabel* Progress = nullptr;
    std::string MapFile_Folder;   // where map files named without a folder are looked for
    Name_Match_Rules Name_Rules;  // how object names are matched
    const Style_Presets* Styles = nullptr;
    int16_t AutoModeDistinction = 1;
};

// ---- lines of the text -----------------------------------------------------------------

// The lines of a text, one after the other.  CR LF, CR and LF each end a
// line, line by line, so a text may mix them; line breaks inside a cell
// that opens with a double quote and is closed again stay in the line (a
// spreadsheet cell with a line break).  The text is given whole (the
// clipboard) or a piece at a time by a source (a file), of which only the
// pieces of the line being taken are held.
class Tagged_Line_Reader {
public:
    // A text handed over in pieces: Next appends the next piece of decoded
    // text and returns false at the end (with `error` set when the text
    // could not be read); Rewind starts it again.  Size and Position count
    // what the progress shows (the file's bytes, those read so far).
    struct Source {
        std::function<bool(std::string& piece, std::string& error)> Next;
        std::function<void()> Rewind;
        std::function<std::size_t()> Position;
        std::size_t Size = 0;
    };
    explicit Tagged_Line_Reader(std::string text);
    explicit Tagged_Line_Reader(Source source);
    // True when every line has been taken (`End_OF_File_OR_Clip`).
    bool At_End();
    // The next line without its line end (`Get_File_OR_Clip`).
    std::string Next_Line() { return std::string(Next_Line_View()); }
    // The same as a view into the text: of a whole text valid while the
    // reader lives, of a source's text until the next At_End or line.
    std::string_view Next_Line_View();
    // Back to the first line.
    void Rewind();
    std::size_t Position() const;
    std::size_t Size() const;
    // The whole text, or of a source the pieces held (the line last taken
    // lies in them).
    std::string_view Text() const { return text_; }
    bool Whole() const { return !source_.Next; }
    // Why a source's text ended early, empty while it did not.
    const std::string& Error() const { return error_; }

private:
    // Appends the source's next piece and drops the text before `start`;
    // the offsets given move with the text.  False, with nothing changed,
    // at the source's end.
    bool More(std::size_t& start, std::size_t& resume);

    std::string text_;
    std::size_t pos_ = 0;
    Source source_;
    bool source_done_ = true;
    std::string error_;
};

// The separator of a text: the first non-empty line with a Tab, comma or
// blank decides (Delimiter_Tab, _Comma, _Space); -1 when none does.
int16_t Detect_Tagged_Delimiter(Tagged_Line_Reader& lines);

// A non-empty line split into its cells (views into the reader's text),
// and its tag: the first cell upper-cased.  In comma- and Tab-separated
// text a first cell "MAP name" (MAP, a blank, the name) is split again at
// blanks and its parts replace the cells of the line.
struct Tagged_Line {
    std::vector<std::string_view> Cells;
    std::string Tag;
};
// The next non-empty line of the text; false at its end.
bool Next_Tagged_Line(Tagged_Line_Reader& lines, int16_t delimiter, Tagged_Line& line);
// A cell that closes a DUMMY or DUMMY_GROUP block: END in half- or
// full-width letters, any case.
bool Is_Tagged_End_Cell(std::string_view cell);

// ---- the object-name lookup -------------------------------------------------------------

// The map's object-name index with the matching rules it was built with
// (a copy: names are looked up as the index was made).
class Object_Name_Lookup {
public:
    void Build(const Map_Data& map, const Name_Match_Rules& rules);
    // The object bearing the name at the date (-1 matches every period), or -1.
    int32_t Find(std::string_view name, int32_t date) const;

    ObjectName_Index_Info Index;

private:
    std::shared_ptr<const Object_Name_Normalizer> normalizer_;
};

// ---- reading ---------------------------------------------------------------------------

// The outcome of reading a tagged text beyond success.
struct Tagged_Read_Result {
    // Objects not in the map, objects given twice, movement data problems:
    // shown in the message window when not empty, also after a success.
    std::string Problems;
    // The full path of the map file the data uses.
    std::string Map_Path;
    // After a failure the reader gave no reason of its own for: the map
    // file the MAP row names when it is not there (or cannot be read), or
    // that the text has no MAP row.  TITLE and UNIT rows are optional and
    // never named.
    std::string Failure;
    // The name index of the map read with the data (its lookups use the
    // host's matching rules, so Find is valid while the host lives).
    Object_Name_Lookup Names;
};

// Reads the whole text into `ad` and `map`, which are emptied first (pass
// staging instances and take them over only on success).  The separator
// is fixed beforehand (Detect_Tagged_Delimiter).
bool Read_Tagged_Data(Tagged_Line_Reader& lines, int16_t delimiter, Attribute_Data& ad, Map_Data& map,
                      Data_Load_Host& host, Tagged_Read_Result& result);

// Makes the data items of a layer whose rows are already in place: columns
// titled "URL" and "URL_NAME" (any case) become the rows' link addresses
// and names, every other column a data item; a movement data layer first
// gets its place, arrival and departure items from columns 0, 1 and 2.
// columns[j][r] is the text of column j in row r.  The grid window and the
// shapefile reader build layers the same way.
// The texts of number columns that are no numbers (and so read as 0): the
// first ones with their layer, row and item, the rest counted.
struct Not_Number_Cells {
    static constexpr int32_t Listed = 50;
    struct Cell {
        int32_t Layer = 0, Row = 0;
        std::string Item, Text;
    };
    std::vector<Cell> Cells;
    int32_t Count = 0;
    void Add(int32_t layer, int32_t row, const std::string& item, std::string_view text);
    // "以下のデータは数値ではないため、0として読み込まれました。" and a line a
    // cell: layer (when there are several), object name, item and text.
    std::string Text(const Attribute_Data& ad) const;
};

void Set_STRData_To_Cell(Attribute_Data& ad, const Attribute_Env& env, int32_t layer, int32_t n, int32_t m,
                         bool missing_flag, const std::vector<std::string>& titles,
                         const std::vector<std::string>& units, const std::vector<std::vector<std::string>>& columns,
                         const Object_Name_Lookup* places = nullptr, Not_Number_Cells* not_numbers = nullptr);
