// Cutting text into fields and lines: the one field splitter for blank-,
// comma- and Tab-separated lines, multi-line texts to line lists and tables,
// separator detection, column typing, and a few small list routines.
//
// Every text input of the system is cut by these rules:
//   kind 0  blanks: runs of blanks separate, double quotes group blanks;
//   kind 1  comma: double quotes group commas; a quote is never an escape;
//   kind 2  Tab:   every Tab separates, quotes have no meaning.
// Fields outside quotes are trimmed of blanks (U+0020).
#pragma once

#include "common/geometry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// Separator kinds.
constexpr int16_t Delimiter_Space = 0;
constexpr int16_t Delimiter_Comma = 1;
constexpr int16_t Delimiter_Tab = 2;

// A 2-D array of texts, Cell(i, j) with i < Dim1 and j < Dim2.  Tables of
// lines are indexed (row, field).
struct String_Table {
    int32_t Dim1 = 0;
    int32_t Dim2 = 0;
    std::vector<std::string> Cells;  // Dim1 * Dim2, row-major

    void Resize(int32_t dim1, int32_t dim2);  // keeps the contents
    std::string& Cell(int32_t i, int32_t j) { return Cells[std::size_t(i) * Dim2 + j]; }
    const std::string& Cell(int32_t i, int32_t j) const { return Cells[std::size_t(i) * Dim2 + j]; }
};

// ---- UTF-8 characters --------------------------------------------------------

// Byte length of the character that starts at `pos` (1 for a stray byte).
std::size_t Utf8_Char_Length(std::string_view text, std::size_t pos);
// The code point at `pos` (a stray byte gives U+FFFD); `length` receives its
// byte length.
char32_t Utf8_Char_At(std::string_view text, std::size_t pos, std::size_t* length = nullptr);
void Utf8_Append(std::string& out, char32_t c);
// Number of characters (code points).
std::size_t Utf8_Char_Count(std::string_view text);
// The text with its ASCII letters a-z upper-cased and every other byte
// kept, whatever the locale (tags, unit words and file extensions).
std::string Upper_Ascii(std::string_view text);

// ---- splitting ---------------------------------------------------------------

// Cuts one line into fields by the separator kind; `fields` is created anew
// with exactly the returned number of fields, or one empty element when
// there is none (empty text, blanks only, an unclosed quote in the first
// field, an unknown kind).
int32_t Split_Line_Data(std::string_view text, int16_t kind, std::vector<std::string>& fields);
// The same fields as views into `text` (every field is a stretch of it).
int32_t Split_Line_Views(std::string_view text, int16_t kind, std::vector<std::string_view>& fields);
// Every piece between Tabs as it stands, empty ones included: an empty
// text is one empty piece (the Tab-joined lists of link names and
// addresses).
std::vector<std::string> Tab_Parts(std::string_view text);

// Splits the first `count` lines: all fields of all lines in one flat list
// (returns the total field count) ...
int32_t Split_Lines_to_Fields(const std::vector<std::string>& lines, int32_t count, std::vector<std::string>& fields,
                              int16_t kind);
// ... or as a table (line, field) as wide as the longest line, shorter lines
// padded with empty cells (returns the line count).
int32_t Split_Lines_to_Fields(const std::vector<std::string>& lines, int32_t count, String_Table& table, int16_t kind);

// Cuts a multi-line text (clipboard contents) into lines at each CR-LF; a
// text that holds no CR-LF but bare LFs is cut at the LFs.  A final line
// end adds no empty last line.  With `split` the lines are split further by
// `kind` into a flat list.  An empty text returns 0 and leaves `out` as it was.
int32_t Split_Text_Lines(std::string_view text, bool split, std::vector<std::string>& out, int16_t kind);
// The same, split into a table (line, field).
int32_t Split_Text_Lines(std::string_view text, String_Table& table, int16_t kind);

// ---- small list routines -----------------------------------------------------

// Removes repeated strings among the first `count` (exact, with case): the
// first occurrences move to the front in their order, the rest of the list
// (same length) becomes empty.  Returns the number of distinct strings.
int32_t Unique_String_Array(int32_t count, std::vector<std::string>& list);

// X and Y of the first `count` points as Tab-separated texts (Single
// general number texts, no trailing Tab).
void Points_to_TabText(std::string& x_text, std::string& y_text, int32_t count, const std::vector<Point_Data>& points);
// The reverse: as many points as there are X values, each value read
// leniently.  Fewer Y values than X values: returns -1, `points` untouched.
int32_t TabText_to_Points(std::string_view x_text, std::string_view y_text, std::vector<Point_Data>& points);

// 2 when the text holds a Tab, else 1 for a comma, else 0 for a blank, else -1.
int16_t Get_Delimiter_Kind(std::string_view text);

// True when the text holds a character that takes two bytes in Shift_JIS.
bool Check_DoubleByte(std::string_view text);

// The numeric-text test of column typing: every character one of 0-9, "-",
// "." (the empty text passes), or the upper-cased text contains "E+"/"E-".
bool Check_Numeric_Text(std::string_view text);

// One type text per column: "" numeric, "CAT" fewer than 256 distinct texts,
// "STR" 256 or more.  Here the table is indexed (column, row).
std::vector<std::string> Get_Column_DataType(int32_t column_count, int32_t row_count, const String_Table& table);

// The type Get_Column_DataType gives one column, worked out from its values
// given one by one in row order (for a table that is never held whole).
// A counter made for a text column gives "CAT" or "STR" whatever its
// values (a column whose source says it is text, as a code "01" is).
class Column_Type_Counter {
public:
    explicit Column_Type_Counter(bool text = false) : numeric_(!text) {}
    void Add(std::string_view value) {
        if (numeric_) numeric_ = Check_Numeric_Text(value);
        if (distinct_.size() < 256) Count(value);
    }
    // True when no further value can change the type.
    bool Settled() const { return !numeric_ && distinct_.size() >= 256; }
    // "", "CAT" or "STR" for the values added so far.
    std::string Type() const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void Count(std::string_view value);
    bool numeric_ = true;
    std::unordered_set<std::string, Hash, std::equal_to<>> distinct_;  // at most 256
};
