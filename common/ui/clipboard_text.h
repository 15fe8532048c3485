// The text a clipboard offers, as UTF-8: its plain-text offer read in the
// character set its type names, or told from its bytes as a file's are
// (so that Shift_JIS offered as plain text, as other programs put it
// there, reads as Shift_JIS rather than garbled), and asked about when it
// reads as Shift_JIS and as UTF-8 alike.
#pragma once

#include <optional>
#include <string>

#include "common/code_page.h"

class QMimeData;

// The text of `data` (empty when it offers none).  False, with a Japanese
// message in `error`, when the offered bytes are not valid in their set.
// Bytes offered without a set that read as Shift_JIS and as UTF-8 alike
// are read as `ask` answers (no question: UTF-8); false with no message
// and an empty text when the user stops there.
bool Offered_Text(const QMimeData* data, std::string& text, std::string& error, const Code_Page_Question& ask);

// The same for the system clipboard.
bool Clipboard_Text(std::string& text, std::string& error, const Code_Page_Question& ask);

// The system clipboard's text for a window that takes it as it comes: as
// Clipboard_Text reads it, asking by the box (Ask_Code_Page_By_Box).
// Nothing, and the paste stops without another word, when its bytes do not
// read in their set (the reason is shown) or the user stops at the question.
std::optional<std::string> Clipboard_Text_Or_Say();
// The system clipboard's text for a paste (`ask`: Clipboard_Text_Or_Say),
// or, without `ask`, for a look at whether it holds any: read without a
// question or a word (both-ways text as UTF-8, unreadable as empty).
std::optional<std::string> System_Clipboard_Text(bool ask);

// Makes every grid control (nwGrid) paste the clipboard's text as
// Clipboard_Text_Or_Say reads it; the program calls it once at start.
void Install_Grid_Clipboard_Text();
