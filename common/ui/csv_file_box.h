// The CSV file box of the coordinate table imports: a line edit and its
// "..." button beside the option that reads the table from the file.
#pragma once

class QLineEdit;
class QPushButton;
class QRadioButton;

// Typing in the box ticks the file option; the button opens the file
// dialog on CSV files ("CSVファイル", *.csv), puts the chosen path in the
// box and ticks the file option (a cancelled dialog changes nothing).
void Connect_Csv_File_Box(QLineEdit* box, QPushButton* button, QRadioButton* file_option);
