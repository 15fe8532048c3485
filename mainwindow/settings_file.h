// The settings file "Zorvela.ini": the writer used at shut-down and the
// reader used at start-up.
//
// The file is text in code page 932 (Shift_JIS) with CR LF line ends, one
// "key=value" per line, in the fixed order of the writer.  Numbers are
// written in the plain number form: a blank before a number that is not
// negative and a blank after every number (" 0 ", "-1 ", " .5 "); flags of
// the recent-file lists as the words True and False; texts as they are.
// When a text holds a character code page 932 cannot hold, the whole file is
// written in UTF-8 with a byte order mark instead, so nothing is lost; the
// reader takes both.
//
// The reader splits each line at its first "=", upper-cases the key (not
// trimmed: "DataFile =" is a key nobody reads) and takes the value
// untrimmed.  Keys may come in any order, unknown keys are ignored and a
// repeated key is read again.  FILECAREER, MAPFILECAREER and WORDCOMPATIBLE
// take the lines after them: three lines per recent file, one line per
// character group.  A line that is not readable (bytes that are not text, a
// number that is not one) is skipped and the value in force stays, so a
// damaged or cut file never stops the start.
#pragma once

#include <cstdint>
#include <string>

#include "common/program_settings.h"

// A number as the settings file writes it: " 5 ", "-1 ", " .5 ", " 1.5E-05 ".
std::string Settings_Number_Text(double value);
std::string Settings_Number_Text(float value);
std::string Settings_Number_Text(int32_t value);

// The file's content for the settings.  `program_map_folder` is written as
// the map folder under the first map folder rule.
std::string Format_Settings_File(const Program_Settings& s, const std::string& program_map_folder);

// Writes the settings file through a temporary file in its folder renamed
// over the old one (Replace_File; the folder is made when missing); on any
// failure the old file stays as it was and false is returned with a
// Japanese message.
bool Write_Ini_File(const std::string& path, const Program_Settings& s, const std::string& program_map_folder,
                    std::string* message = nullptr);

struct Ini_Read_Result {
    bool Opened = false;  // the file could be read
    // Lines of the directory and recent-file keys taken in; at most 1 means
    // the program is used for the first time.
    int32_t Key_Count = 0;
    int32_t Skipped_Lines = 0;  // lines that could not be read
};

// Reads the settings text (the file's bytes) into the settings; values the
// text does not hold keep what they were.  At the end, under the first map
// folder rule the map folder becomes `program_map_folder`.
Ini_Read_Result Read_Settings_Text(const std::string& bytes, Program_Settings& s,
                                   const std::string& program_map_folder);
// Reads the settings file at `path` the same way; a missing or unreadable
// file leaves the settings as they were (Opened false).
Ini_Read_Result Read_Ini_File(const std::string& path, Program_Settings& s, const std::string& program_map_folder);
