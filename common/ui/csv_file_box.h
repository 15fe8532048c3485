// The CSV file box of the coordinate table imports: a line edit and its
// "..." button beside the option that reads the table from the file; and
// the clipboard text that the same imports read instead.
#pragma once

#include <functional>
#include <string>

class QLineEdit;
class QPushButton;
class QRadioButton;

// Typing in the box ticks the file option; the button opens the file
// dialog on CSV files ("CSVファイル", *.csv), puts the chosen path in the
// box and ticks the file option (a cancelled dialog changes nothing).
void Connect_Csv_File_Box(QLineEdit* box, QPushButton* button, QRadioButton* file_option);

// The clipboard's text as it is now: the import windows read it when their
// button is pressed, so what was copied after the window opened is what
// comes in.
using Clipboard_Text_Source = std::function<std::string()>;
// The system clipboard's source is Clipboard_Text_Or_Say (clipboard_text.h).
