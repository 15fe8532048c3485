// The CSV file box of the coordinate table imports: a line edit and its
// "..." button beside the option that reads the table from the file; and
// the clipboard text that the same imports read instead.
#pragma once

#include <functional>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;
class QRadioButton;

// Typing in the box ticks the file option; the button opens the file
// dialog on CSV files ("CSVファイル", *.csv), puts the chosen path in the
// box and ticks the file option (a cancelled dialog changes nothing).
void Connect_Csv_File_Box(QLineEdit* box, QPushButton* button, QRadioButton* file_option);

// The clipboard's text as it is now: the import windows read it when their
// button is pressed (`ask`: a text that reads both ways is asked about;
// nothing when the user stops there or the text did not read, which stops
// the press without another word), so what was copied after the window
// opened is what comes in; without `ask` they look at it for their first
// choice.
using Clipboard_Text_Source = std::function<std::optional<std::string>(bool ask)>;
// The system clipboard's source is System_Clipboard_Text (clipboard_text.h).
