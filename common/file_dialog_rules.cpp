/*
 * Pure text rules for file dialogs, working on strings without touching the disk. One search for
 * the last dot of the last path element decides what counts as an extension, and both the proposed
 * save name and the repair of a typed one build on it. Filter lists are parsed into description
 * and pattern pairs, which are then rendered as the dialog's own filter text.
 */
#include "common/file_dialog_rules.h"

#include <algorithm>
#include <cctype>

#include "common/file_util.h"

namespace {

// Start of the last path element.
std::size_t Last_Element(const std::string& path) {
    const std::size_t sep = path.find_last_of("\\/");
    return sep == std::string::npos ? 0 : sep + 1;
}

// Position of the last "." of the last path element, npos without one.
std::size_t Extension_Dot(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last element belongs to a folder: in "a.b/name" the dot is at 1 and the
    // element starts at 4, so there is no extension.
    if (dot == std::string::npos || dot < Last_Element(path)) return std::string::npos;
    return dot;
}

std::string With_Extension(const std::string& text, const std::string& extension) {
    const std::size_t dot = Extension_Dot(text);
    if (dot == std::string::npos) return text + "." + extension;
    // Keeps the dot itself, so "data." with "csv" gives "data.csv".
    return text.substr(0, dot + 1) + extension;
}

bool Same_Without_Case(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts keep bytes above 127 from reaching tolower as negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::vector<File_Filter> Parse_Filter_List(const std::string& filter_list) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = filter_list.find('\t', start);
        if (tab == std::string::npos) {
            // A last pattern without its closing Tab still counts.
            if (start < filter_list.size()) pieces.push_back(filter_list.substr(start));
            break;
        }
        pieces.push_back(filter_list.substr(start, tab - start));
        start = tab + 1;
    }
    std::vector<File_Filter> filters;
    // Testing i + 1 drops an unpaired last piece and, unlike size() - 1, cannot wrap around on an
    // empty list.
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) filters.push_back({pieces[i], pieces[i + 1]});
    return filters;
}

std::string Dialog_Filter_Text(const std::vector<File_Filter>& filters) {
    std::string text;
    for (const File_Filter& f : filters) {
        if (!text.empty()) text += ";;";
        std::string patterns = f.Pattern;
        std::replace(patterns.begin(), patterns.end(), ';', ' ');
        text += f.Description + "(" + patterns + ")";
    }
    return text;
}

std::string Propose_Save_Name(const std::string& path_or_name, const std::string& extension) {
    if (path_or_name.empty() || extension.empty()) return path_or_name;
    return With_Extension(path_or_name, extension);
}

Save_Name_Result Repair_Save_Extension(const std::string& path, const std::string& name, const std::string& extension) {
    Save_Name_Result r{path, name, false};
    if (extension.empty()) return r;
    const std::size_t dot = Extension_Dot(name);
    if (dot == std::string::npos) {
        // No extension typed: the default extension is added, without a word.
        r.Name = name + "." + extension;
        // Path and name get the same suffix, so a path that ended in the name still does.
        r.Path = path + "." + extension;
        return r;
    }
    const bool differs = !Same_Without_Case(name.substr(dot + 1), extension);
    const std::string ending = "." + extension;
    // The second test matters for an extension with a dot of its own: for "tar.gz", "a.tar.gz" has
    // "gz" after its last dot and so differs, yet it already ends correctly and is kept.
    if (differs && !name.ends_with(ending)) {
        r.Name = With_Extension(name, extension);
        r.Path = With_Extension(path, extension);
        r.Repaired = true;
    }
    return r;
}

std::string Extension_Repair_Message(const std::string& extension) {
    return "拡張子を正しい" + extension + "に変更します。";
}

std::string One_Extension_Filter_List(const std::string& extension) {
    const std::string description = extension == "*" ? "ファイル" : "*ファイル";
    // The closing Tab follows the list convention; "csv" parses back into one entry with the
    // pattern "*.csv".
    return description + "\t*." + extension + "\t";
}

void Split_Chosen_Files(const std::vector<std::string>& paths, std::string& folder, std::vector<std::string>& names) {
    names.clear();
    folder.clear();
    if (paths.empty()) return;
    // The folder comes from the first path alone, so the paths must share one folder.
    folder = Get_Folder_Name(paths.front());
    for (const std::string& p : paths) names.push_back(Get_File_Name(p));
}
