// Clipboard tables of the editor's dialogs: the clipboard reached through a
// small interface (the windows install the system clipboard, tests a
// scripted one) and the reading of a Tab-separated table copied from a
// spreadsheet or a text editor.
#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_split.h"  // String_Table

class Clipboard_Access {
public:
    virtual ~Clipboard_Access() = default;
    // The clipboard's text, empty when it holds none; nothing when it did
    // not read (said already) or the user stopped at its code page, which
    // stops the reading silently.
    virtual std::optional<std::string> Text() = 0;
    // Empties the clipboard and puts the text on it.
    virtual void Set_Text(const std::string& text) = 0;
};

// The table of a clipboard text: rows end at CR LF, LF or CR alike, fields
// are cut at Tabs; a field that begins with a double quote runs to the
// matching quote (a doubled quote inside stands for one, and Tabs and line
// ends inside belong to the field); every field is trimmed of blanks.  The
// table is as wide as its widest row, shorter rows padded with empty cells.
// A final line end adds no empty row.  Returns the row count (0 for an
// empty text, the table then empty).  Only the first `max_columns` columns
// are kept (so that a few very wide rows cannot make a table of rows times
// width cells); `width`, when given, receives the widest row's field count.
int32_t Read_Clip_Table(std::string_view text, String_Table& table, int32_t max_columns = INT32_MAX,
                        int32_t* width = nullptr);

// The rows of a clipboard table that the dialogs read: the table, then the
// numbers of its rows whose first two cells are not both empty.  False with
// the refusal in `message`: `empty_message` for a text without rows,
// "横方向のデータが足りません。" for a table narrower than `columns`,
// "データがありません。" when no row is left.
bool Read_Clip_Rows(std::string_view text, int32_t columns, const char* empty_message, String_Table& table,
                    std::vector<int32_t>& rows, std::string& message);

// The cell, or empty past the table's width.
const std::string& Clip_Cell(const String_Table& table, int32_t row, int32_t column);
