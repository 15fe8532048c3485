/*
 * Takes the one path out of a command line and tells from its extension what it opens.
 * Command_Line_From_Arguments adds the quotes that send CMDLine_Analysis into its splitting
 * branch, where blanks inside them do not break the path.
 */
#include "mainwindow/command_line.h"

#include "common/file_util.h"
#include "common/text_split.h"

void CMDLine_Analysis(const std::string& command_line, std::string& path, std::string& name) {
    path.clear();
    name.clear();
    if (command_line.empty()) return;
    if (command_line.front() == '"') {
        std::vector<std::string> fields;
        Split_Line_Data(command_line, 0, fields);
        path = fields.empty() ? std::string() : fields.front();
    } else {
        path = command_line;
    }
    const std::size_t cut = path.find_last_of("\\/");
    // "C:\data\a.csv" gives "a.csv"; a path that ends in a separator gives an empty name.
    name = cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string Command_Line_From_Arguments(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments.front().empty()) return {};
    return "\"" + arguments.front() + "\"";
}

bool Is_Data_File_Extension(const std::string& path) {
    // Compared with capitals only, so matching in any case rests on what Get_Extension returns.
    const std::string ext = Get_Extension(path);
    return ext == "CSV" || ext == "TXT" || ext == "PRN" || ext == "ZVL" || ext == "ZVLM";
}

Command_Line_Target Command_Line_Kind(const std::string& path) {
    if (Get_Extension(path) == "MPF") return Command_Line_Target::Map_Editor;
    return Is_Data_File_Extension(path) ? Command_Line_Target::Data : Command_Line_Target::Nothing;
}
