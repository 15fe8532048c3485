// The program's command line: one optional path, quoted or not, and what
// the first activation of the main window does with it.
#pragma once

#include <string>
#include <vector>

// The path and the file name a command line names.  A line opening with a
// double quote is split at blanks (quotes group and are removed) and its
// first field taken; any other line is the path as a whole, blanks
// included.  The file name is the text after the last "\" or "/" (the whole
// path when there is none).  An empty line gives two empty texts.
void CMDLine_Analysis(const std::string& command_line, std::string& path, std::string& name);

// The command line of this program from its arguments: the first argument
// in double quotes (the shell has already split the line), empty without
// arguments.
std::string Command_Line_From_Arguments(const std::vector<std::string>& arguments);

// What a path on the command line opens, by its extension (any case).
enum class Command_Line_Target { Nothing, Map_Editor, Data };
Command_Line_Target Command_Line_Kind(const std::string& path);

// True when the name's extension (any case) is one a data file may have:
// CSV, TXT, PRN, ZVL, ZVLM.
bool Is_Data_File_Extension(const std::string& path);
