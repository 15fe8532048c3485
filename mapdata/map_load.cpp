/*
 * Turns a stored map name into an existing file, loads or saves it, and keeps a sorted index from
 * object names to object numbers. A load tries the path as given, then the map folder's tree, and
 * may move the map folder before it reads the file. A save builds all bytes in memory and passes
 * its checks before the target is replaced. The index pairs a text search with a table of three
 * values per name, tied together by adding order, so both must be rebuilt together after a map
 * changes.
 */
#include "mapdata/map_load.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/binary_io.h"
#include "common/file_util.h"
#include "common/memory_pages.h"
#include "common/text_encoding.h"
#include "common/text_split.h"
#include "mapdata/dates.h"
#include "mapdata/map_file.h"

namespace fs = std::filesystem;

ObjectName_Index_Info Current_ObjectName_Index;

namespace {

const char* const CrLf = "\r\n";

bool Same_Name_Ignoring_Case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && Upper_Ascii(a) == Upper_Ascii(b);
}

bool Is_Regular_File(const fs::path& p) {
    // With an error code the test answers false for a path that cannot be examined instead of
    // throwing.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Finds the path component by component, taking an entry of another case
// where the exact one does not exist.
std::string Resolve_Ignoring_Case(const std::string& path) {
    if (path.empty()) return {};
    fs::path p(path);
    // A relative path starts at "." so that there is a folder to list when its first component
    // needs a search.
    fs::path cur = p.is_absolute() ? p.root_path() : fs::path(".");
    bool first = true;
    for (const fs::path& part : p.relative_path()) {
        const std::string name = part.string();
        if (name.empty() || name == ".") continue;
        fs::path exact = (first && !p.is_absolute()) ? part : cur / part;
        first = false;
        std::error_code ec;
        // An exact entry wins over one that differs in case, and ".." is taken as it stands
        // because a folder listing does not contain it.
        if (name == ".." || fs::exists(exact, ec)) {
            cur = exact;
            continue;
        }
        bool found = false;
        fs::path base = cur;
        // Directory order is unspecified, so among several entries differing only in case the
        // first one listed is taken. An error ends the listing and counts as not found.
        for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string entry = it->path().filename().string();
            if (Same_Name_Ignoring_Case(entry, name)) {
                cur = it->path();
                found = true;
                break;
            }
        }
        if (!found) return {};
    }
    if (!Is_Regular_File(cur)) return {};
    std::string r = cur.string();
    // Listing "." yields names with "./" in front. "Maps/japan.mpf" stored as "maps/Japan.mpf" is
    // found as "./maps/Japan.mpf" and returned as "maps/Japan.mpf".
    if (!p.is_absolute() && r.rfind("./", 0) == 0) r = r.substr(2);
    return r;
}

std::string Slashed(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

std::string Join_Path(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    if (last == '/' || last == '\\') return folder + name;
    return folder + "/" + name;
}

}  // namespace

std::string Resolve_File_Path(const std::string& path) {
    if (path.empty()) return {};
    // The unchanged path is tried first because "\" is a legal character in a POSIX file name;
    // only then is it read as a separator.
    if (Is_Regular_File(path)) return path;
    const std::string local = Slashed(path);
    if (Is_Regular_File(local)) return local;
    return Resolve_Ignoring_Case(local);
}

std::string Search_MapFile_in_Folder_Tree(const std::string& folder, const std::string& file_name) {
    // Only the file name counts here; a folder stored with it plays no part in the search.
    const std::string want = Get_File_Name(file_name);
    if (want.empty() || folder.empty()) return {};
    std::vector<std::string> found;
    std::error_code ec;
    fs::recursive_directory_iterator it(Slashed(folder), fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        if (!it->is_regular_file(ec2)) continue;
        if (Same_Name_Ignoring_Case(it->path().filename().string(), want)) found.push_back(it->path().string());
    }
    if (found.empty()) return {};
    // The walk has no fixed order, so the smallest path is chosen to give the same answer each
    // time. The comparison is by bytes: "maps/B/x.mpf" comes before "maps/a/x.mpf".
    return *std::min_element(found.begin(), found.end());
}

bool Has_MapFile_Extension(std::string_view name) {
    // The length test keeps size() - 4 from wrapping below zero for short names.
    return name.size() >= 4 && Same_Name_Ignoring_Case(name.substr(name.size() - 4), ".mpf");
}

std::string Remove_MapFile_Extension(std::string_view name) {
    return std::string(Has_MapFile_Extension(name) ? name.substr(0, name.size() - 4) : name);
}

namespace {

// The path lies in the folder or below it.  A folder whose name merely
// begins with the folder's name ("maps2" beside "maps") is outside it.
bool In_Folder_Tree(const std::string& path, std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // An empty folder contains every path, so Read_MapFile leaves an empty map folder empty.
    if (folder.empty()) return true;
    // The root keeps its single slash above, and appending another would look for "//", which
    // ordinary absolute paths do not begin with.
    if (folder == "/") return path.rfind('/', 0) == 0;
    return path.rfind(folder + "/", 0) == 0;
}

}  // namespace

bool Find_MapFile(std::string& name, const MapFile_Folders& folders) {
    // The extension stays on the caller's name even when no file is found.
    if (!Has_MapFile_Extension(name)) name += ".mpf";
    std::string p = Resolve_File_Path(Join_Path(folders.MapFile_Folder, name));
    if (p.empty()) p = Search_MapFile_in_Folder_Tree(folders.MapFile_Folder, name);
    if (p.empty()) return false;
    name = p;
    return true;
}

bool Read_MapFile(std::string& path, int32_t user_points, Map_Data& map, MapFile_Folders& folders,
                  Map_Message_List& messages, const Style_Presets& presets) {
    bool from_program_map = false;
    std::string found = Resolve_File_Path(path);
    if (found.empty()) found = Search_MapFile_in_Folder_Tree(folders.MapFile_Folder, path);
    if (found.empty() && folders.MapFolder == 1 && !folders.Program_Folder.empty()) {
        found = Resolve_File_Path(Join_Path(Join_Path(folders.Program_Folder, "MAP"), Get_File_Name(path)));
        // Remembered so that a map from the program's MAP folder, the last resort, does not move
        // the map folder there.
        from_program_map = !found.empty();
    }
    if (found.empty()) {
        messages.push_back({Map_Message_Icon::Warning, "地図ファイル" + Get_File_Name(path) + "が" + CrLf +
                                                           folders.MapFile_Folder + "フォルダに見つかりません。"});
        return false;
    }
    // The path, and below it the map folder, change before the file is opened, so both keep their
    // new values when reading then fails.
    path = found;
    if (folders.MapFolder == 1 && !from_program_map && !In_Folder_Tree(path, folders.MapFile_Folder))
        folders.MapFile_Folder = Get_Folder_Name(path);

    // The file is read a window at a time as its records are taken.
    Read_Only_File file;
    std::string error;
    if (!file.Open(path, &error)) {
        messages.push_back({Map_Message_Icon::Exclamation, path + "を読み込めませんでした。" + CrLf + error});
        return false;
    }
    Binary_Reader in(file);
    std::string why;
    if (!Read_MapFile_Body(in, user_points, map, why, presets, true)) {
        // The version message gets its own entry, so the one after it names only the file and does
        // not repeat the reason.
        if (why == MapFile_Too_New_Message) {
            messages.push_back({Map_Message_Icon::Warning, why});
            messages.push_back({Map_Message_Icon::Exclamation, path + "を読み込めませんでした。"});
        } else {
            messages.push_back({Map_Message_Icon::Exclamation, path + "を読み込めませんでした。" + CrLf + why});
        }
        return false;
    }
    return true;
}

bool Read_MapFile_for_Data(std::string& path, int32_t user_points, Map_Data& map, MapFile_Folders& folders,
                           const Name_Match_Rules& rules, ObjectName_Index_Info& index, Compass_Setting& print_compass,
                           Map_Message_List& messages, const Style_Presets& presets) {
    if (!Read_MapFile(path, user_points, map, folders, messages, presets)) return false;
    // The index is built from the freshly loaded map; after a failed load both index and compass
    // keep their former contents.
    Make_ObjectName_Index(map, rules, index);
    print_compass = map.Map_Compass;
    return true;
}

namespace {

// Save_MapFile; with `refuse` a text Shift_JIS cannot hold stops the save.
bool Save_Map(const std::string& path, const Map_Data& map, Map_Message_List& messages,
              const std::function<bool(const std::string& question)>& confirm, bool refuse) {
    Binary_Writer out;
    // The whole file is composed in memory first, so a map that cannot be written is refused while
    // the target is still untouched.
    if (!Write_MapFile_Body(map, out)) {
        messages.push_back({Map_Message_Icon::Warning, out.Error() + CrLf + path + "を保存できませんでした。"});
        return false;
    }
    // Texts Shift_JIS cannot hold are named before anything is written.
    if (refuse && !out.Unencodable_Texts().empty()) {
        messages.push_back({Map_Message_Icon::Warning, Unencodable_Texts_Refusal(out.Unencodable_Texts()) + CrLf +
                                                           path + "を保存できませんでした。"});
        return false;
    }
    if (confirm && !out.Unencodable_Texts().empty() && !confirm(Unencodable_Texts_Question(out.Unencodable_Texts())))
        return false;
    struct stat st {};
    // When stat fails, as it does for a new file, these checks are skipped and any real obstacle
    // shows up in Replace_File.
    if (::stat(path.c_str(), &st) == 0) {
        // Replacing a file by renaming needs write permission on the folder only, so the file's
        // own mode has to be tested here. Mode 0444 is refused and 0644 goes on; a directory is
        // refused as well.
        if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            messages.push_back({Map_Message_Icon::Warning, "上書きできません。"});
            return false;
        }
    }
    std::string error;
    if (!Replace_File(path, out.Bytes(), &error)) {
        messages.push_back({Map_Message_Icon::Warning, error + CrLf + path + "を保存できませんでした。"});
        return false;
    }
    // Reached only after a successful save. With a confirm the user has already seen the texts,
    // and with refuse the save has already stopped.
    if (!confirm && !out.Unencodable_Texts().empty())
        messages.push_back({Map_Message_Icon::Warning, Unencodable_Texts_Warning(out.Unencodable_Texts())});
    return true;
}

}  // namespace

bool Save_MapFile(const std::string& path, const Map_Data& map, Map_Message_List& messages,
                  const std::function<bool(const std::string& question)>& confirm) {
    return Save_Map(path, map, messages, confirm, false);
}

bool Save_MapFile_Unasked(const std::string& path, const Map_Data& map, Map_Message_List& messages) {
    return Save_Map(path, map, messages, {}, true);
}

bool Save_MapFile_As(const Map_Data& map, const std::function<bool(std::string& path)>& ask_path,
                     std::string& map_filename, std::string& file_title, Map_Message_List& messages,
                     const std::function<bool(const std::string& question)>& confirm) {
    std::string chosen;
    if (!ask_path || !ask_path(chosen)) return false;
    // Name and title are set before saving and remain when the save fails; cancelling leaves both
    // as they were.
    map_filename = chosen;
    file_title = Get_File_Name(chosen);
    return Save_MapFile(map_filename, map, messages, confirm);
}

void Make_ObjectName_Index(const Map_Data& map, const Name_Match_Rules& rules, ObjectName_Index_Info& index) {
    index.ObjectName_Index = SortingSearch();
    std::vector<int32_t>& table = index.ObjectName_Table;
    table.clear();
    // The names to list, counted first: room for exactly those.
    int64_t total = 0;
    for (int32_t k = 0; k < map.Current_Map_Info.Object_Num; ++k) {
        const Map_Object& o = map.Object_Data[k];
        // Each comparison adds 0 or 1, so an entry with only Name1 filled counts once. The test
        // must match the skip in the loop below.
        for (int32_t l = 0; l < o.Name_Num; ++l) total += !o.Names[l].Name1.empty() + !o.Names[l].Name2.empty();
    }
    Reserve_More_For_Writing(table, static_cast<std::size_t>(total) * 3);
    const Object_Name_Normalizer normalizer(rules);
    index.ObjectName_Index.AddInit(SortingSearch::Type_String);
    index.ObjectName_Index.AddReserve(static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
    for (int32_t k = 0; k < map.Current_Map_Info.Object_Num; ++k) {
        const Map_Object& o = map.Object_Data[k];
        for (int32_t l = 0; l < o.Name_Num; ++l) {
            const Object_Name_Time& n = o.Names[l];
            for (const std::string* name : {&n.Name1, &n.Name2}) {
                if (name->empty()) continue;
                // The text and its three table values must be added together, since the adding
                // position is the only link between them. The third name added has position 2 and
                // owns table entries 6 to 8.
                index.ObjectName_Index.AddString(normalizer.Normalized(*name));
                table.push_back(k);
                table.push_back(n.Start);
                table.push_back(n.End);
            }
        }
    }
    // Ends the adding phase; lookups belong after this call.
    index.ObjectName_Index.AddEnd();
}

namespace {

// The first entry of the run of the normalised name whose period covers the date.
int32_t Object_of_Normalized_Name(const ObjectName_Index_Info& index, std::string_view key, int32_t date) {
    int32_t first = 0, n = 0;
    try {
        n = index.ObjectName_Index.Find_Text_Run(key, first);
    } catch (const SortingSearch_Error&) {
        return -1;
    }
    for (int32_t i = 0; i < n; ++i) {
        // The run is in sorted order while the table is in adding order, so DataPosition
        // translates between them. Position 4 gives row 12: the object at 12, its period at 13 and
        // 14.
        const std::size_t row = static_cast<std::size_t>(index.ObjectName_Index.DataPosition(first + i)) * 3;
        if (row + 2 >= index.ObjectName_Table.size()) continue;
        if (Check_Time_in_Span(index.ObjectName_Table[row + 1], index.ObjectName_Table[row + 2], date))
            return index.ObjectName_Table[row];
    }
    return -1;
}

}  // namespace

int32_t Get_ObjectNumber_by_Name(const ObjectName_Index_Info& index, const Name_Match_Rules& rules,
                                 std::string_view name, int32_t date) {
    if (name.empty() || index.ObjectName_Table.empty()) return -1;
    // The rules must be those the index was built with, or the key is normalised differently from
    // the stored names and misses them.
    return Object_of_Normalized_Name(index, Normalized_Object_Name(name, rules), date);
}

int32_t Get_ObjectNumber_by_Name(const ObjectName_Index_Info& index, const Object_Name_Normalizer& normalizer,
                                 std::string_view name, int32_t date) {
    if (name.empty() || index.ObjectName_Table.empty()) return -1;
    return Object_of_Normalized_Name(index, normalizer.Normalized(name), date);
}
