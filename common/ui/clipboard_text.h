// The text a clipboard offers, as UTF-8: its plain-text offer read in the
// character set its type names, or told from its bytes as a file's are
// (so that Shift_JIS offered as plain text, as other programs put it
// there, reads as Shift_JIS rather than garbled).
#pragma once

#include <string>

class QMimeData;

// The text of `data` (empty when it offers none).  False, with a Japanese
// message in `error`, when the offered bytes are not valid in their set.
bool Offered_Text(const QMimeData* data, std::string& text, std::string& error);

// The same for the system clipboard.
bool Clipboard_Text(std::string& text, std::string& error);

// The system clipboard's text for a window that takes it as it comes: as
// Clipboard_Text reads it; when its bytes do not read in their set, the
// reason is shown and the text is empty.
std::string Clipboard_Text_Or_Say();

// Makes every grid control (nwGrid) paste the clipboard's text as
// Clipboard_Text_Or_Say reads it; the program calls it once at start.
void Install_Grid_Clipboard_Text();
