/*
 * Flattens shape text into one number table with a start offset per shape, and copies both into a
 * drawing context. Reading and installing are separate calls, so a caller reads first and then
 * installs the result.
 */
#include "mainwindow/startup_tables.h"

#include <stdexcept>

#include "common/numbers.h"
#include "common/text_file.h"
#include "draw/draw_context.h"

namespace {

int32_t Shape_Number(const std::string& field) {
    try {
        // An overflow yields 0 instead of dropping the field, so the shape's later numbers keep
        // their positions.
        return Round_to_Long(Lenient_Number_Value(field));
    } catch (const std::overflow_error&) {
        return 0;
    }
}

}  // namespace

Mark_Shape_File Parse_MarkShape_Lines(const std::vector<std::string>& lines) {
    Mark_Shape_File f;
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == '\'') continue;
        // Taken before this line's numbers are appended: after a first shape of 3 numbers, the
        // second starts at 3.
        f.Mark_Shape_Index.push_back(static_cast<int32_t>(f.Mark_Shape_Table.size()));
        size_t start = 0;
        bool first = true;
        while (true) {
            const size_t comma = line.find(',', start);
            const std::string field =
                line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            // Even an empty name is stored, keeping names parallel to the index.
            if (first)
                f.Mark_Shape_Name.push_back(field);
            else if (!field.empty())
                f.Mark_Shape_Table.push_back(Shape_Number(field));
            first = false;
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    f.Mark_Shape_Num = static_cast<int32_t>(f.Mark_Shape_Index.size());
    return f;
}

bool Read_MarkShape_File(const std::string& path, Mark_Shape_File& out, std::string* message) {
    std::vector<std::string> lines;
    std::string error;
    // Cleared first, so a failed read leaves no earlier shapes behind.
    out = Mark_Shape_File{};
    if (Read_Text_File(path, false, lines, &error) < 0) {
        if (message)
            *message = "記号の形状ファイル「" + path + "」を読み込めませんでした。" + error +
                       "\r\n記号の形状が表示できません。";
        return false;
    }
    out = Parse_MarkShape_Lines(lines);
    if (out.Mark_Shape_Num == 0) {
        if (message)
            *message = "記号の形状ファイル「" + path + "」に形状がありません。\r\n記号の形状が表示できません。";
        return false;
    }
    return true;
}

void Install_Mark_Shapes(const Mark_Shape_File& shapes, Draw_Context& ctx) {
    // Replace both together: the index holds offsets into this table.
    ctx.Mark_Shape_Table = shapes.Mark_Shape_Table;
    ctx.Mark_Shape_Index = shapes.Mark_Shape_Index;
}
