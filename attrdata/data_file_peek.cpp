#include "attrdata/data_file_peek.h"

#include <fstream>
#include <vector>

#include "attrdata/open_data.h"
#include "attrdata/tagged_text_reader.h"
#include "common/binary_io.h"
#include "common/file_util.h"
#include "common/text_file.h"
#include "common/text_split.h"

namespace {

// Tagged text, looked at with the reader's own rules: its lines, its
// separator (the first non-empty line holding a tab, comma or blank), the
// one-cell "MAP name" form.  The tag lines before the first data row are
// looked at for MAP and DEFINITION; the names inside a DUMMY block are no
// data rows.  Where the reader would ask the user for the map, the map is
// not known beforehand and the name is empty.
std::string Peek_Tagged(Tagged_Line_Reader& lines, int16_t& own_points) {
    const int16_t kind = Detect_Tagged_Delimiter(lines);
    own_points = 0;
    if (kind == -1) return {};
    // Tags the reader takes before the map without asking for it (LAYER and
    // DUMMY_GROUP make it ask, as a data row does).
    static const char* const tags[] = {"TITLE", "UNIT", "MISSING", "COMMENT", "TIME", "END"};
    Tagged_Line line;
    const std::vector<std::string_view>& cells = line.Cells;
    bool in_block = false;
    while (Next_Tagged_Line(lines, kind, line)) {
        if (in_block) {
            for (const std::string_view c : cells)
                if (!c.empty() && Is_Tagged_End_Cell(c)) in_block = false;
            continue;
        }
        const std::string& tag = line.Tag;
        if (tag.empty()) continue;
        if (tag == "MAP") {
            return Remove_MapFile_Extension(cells.size() > 1 ? cells[1] : std::string());
        }
        if (tag == "DEFINITION") {
            own_points = -1;
            return {};
        }
        if (tag == "DUMMY") {
            in_block = true;
            for (std::size_t i = 1; i < cells.size(); ++i)
                if (!cells[i].empty() && Is_Tagged_End_Cell(cells[i])) in_block = false;
            continue;
        }
        bool known = false;
        for (const char* t : tags) known |= tag == t;
        if (!known) break;  // the first data row: no MAP line before it
    }
    return {};
}

}  // namespace

std::string Get_DataFile_MapName(const std::string& path, const std::string& text, int16_t& own_points,
                                 const Code_Page_Question& ask, bool* stopped,
                                 std::shared_ptr<Tagged_Line_Reader>* lines_read) {
    if (stopped) *stopped = false;
    if (!text.empty()) {
        Tagged_Line_Reader lines(text);
        return Peek_Tagged(lines, own_points);
    }
    const auto dot = path.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : Upper_Ascii(path.substr(dot + 1));
    if (ext == "ZVLM") {
        own_points = 0;
        return {};
    }
    if (ext == "CSV" || ext == "TXT" || ext == "PRN") {
        // Read as the load reads it, with the same question.
        std::unique_ptr<Tagged_Line_Reader> lines;
        std::string error;
        bool not_data = false, quit = false;
        if (!Read_File_Text(path, ask, lines, error, not_data, quit)) {
            if (stopped) *stopped = quit;
            return {};
        }
        std::string name = Peek_Tagged(*lines, own_points);
        if (lines_read) *lines_read = std::move(lines);
        return name;
    }
    if (ext != "ZVL") return {};
    std::ifstream f;
    if (!Open_Read_Stream(path, f)) return {};
    std::string bytes(128 * 1024, '\0');
    f.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(f.gcount()));
    Binary_Reader in(bytes);
    const int16_t v = in.Read_Int16();
    std::string name;
    int32_t points = 0;
    if (v <= 1237) {
        in.Read_Int16();
        name = in.Read_String();
    } else if (v <= 1250) {
        name = in.Read_String();
    } else if (v <= 1256) {
        in.Skip(14);
        name = in.Read_String();
        points = in.Read_Int32();
    } else if (v <= 1263) {
        in.Skip(10);
        name = in.Read_String();
        points = in.Read_Int32();
    } else {
        in.Skip(12);
        name = in.Read_String();
        points = in.Read_Int32();
    }
    if (!in.ok()) return {};
    own_points = points != 0 ? -1 : 0;
    return name;
}
