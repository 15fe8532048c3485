#include "attrdata/data_file_peek.h"

#include <fstream>
#include <vector>

#include "common/binary_io.h"
#include "common/text_encoding.h"
#include "common/text_split.h"

namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Tagged text: lines end at CR LF, CR or LF; the separator is the tagged
// text reader's (tab, else comma, else blank, from the first line holding
// one); the lines before the first data row are looked at for MAP and
// DEFINITION.
std::string Peek_Tagged(const std::string& text, int16_t& own_points) {
    std::vector<std::string> lines;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    char sep = 0;
    for (const std::string& l : lines) {
        if (l.find('\t') != std::string::npos) { sep = '\t'; break; }
    }
    if (!sep)
        for (const std::string& l : lines)
            if (l.find(',') != std::string::npos) { sep = ','; break; }
    if (!sep) sep = ' ';
    own_points = 0;
    static const char* const tags[] = {"MAP", "TITLE", "UNIT", "MISSING", "COMMENT", "LAYER", "TIME", "DEFINITION"};
    for (const std::string& l : lines) {
        if (Trim(l).empty()) continue;
        std::vector<std::string> f;
        Split_Line_Data(l, sep == '\t' ? Delimiter_Tab : sep == ',' ? Delimiter_Comma : Delimiter_Space, f);
        if (f.empty()) continue;
        std::string first = Trim(f[0]);
        std::string rest = f.size() > 1 ? Trim(f[1]) : "";
        // "MAP name" in one cell.
        const auto blank = first.find(' ');
        if (blank != std::string::npos && Upper(first.substr(0, blank)) == "MAP") {
            rest = Trim(first.substr(blank + 1));
            first = "MAP";
        }
        const std::string tag = Upper(first);
        if (tag == "MAP") {
            if (rest.size() >= 4 && Upper(rest.substr(rest.size() - 4)) == ".MPF") rest.resize(rest.size() - 4);
            return rest;
        }
        if (tag == "DEFINITION") {
            own_points = -1;
            return {};
        }
        bool known = false;
        for (const char* t : tags) known |= tag == t;
        if (!known) break;  // the first data row: no MAP line before it
    }
    return {};
}

}  // namespace

std::string Get_DataFile_MapName(const std::string& path, const std::string& text, int16_t& own_points) {
    if (!text.empty()) return Peek_Tagged(text, own_points);
    const auto dot = path.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : Upper(path.substr(dot + 1));
    if (ext == "ZVLM") {
        own_points = 0;
        return {};
    }
    if (ext == "CSV" || ext == "TXT" || ext == "PRN") {
        std::ifstream f(path, std::ios::binary);
        if (!f) return {};
        std::string bytes(64 * 1024, '\0');
        f.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(f.gcount()));
        return Peek_Tagged(Sjis_to_Utf8_Lenient(bytes), own_points);
    }
    if (ext != "ZVL") return {};
    std::ifstream f(path, std::ios::binary);
    if (!f) return {};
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
