/*
 * Checks a choice of census boundary files, then names, marks and fills the small areas of the map
 * built from them. The steps are tied together by the object name: naming writes the key after a
 * slash, and the table reader finds each row's object by that part, so naming has to come first.
 * Attribute values live in one tab-separated string per object, matched to the group's item list
 * by position alone. Both the naming and the appending of table columns depend on that order being
 * kept.
 */
#include "geominput/census_import.h"

#include <cstdio>
#include <map>
#include <unordered_map>

#include "common/file_util.h"
#include "common/numbers.h"
#include "common/run_stop.h"
#include "common/text_file.h"
#include "common/text_split.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"
#include "mapdata/map_data.h"

namespace {

// Cuts at the last dot only, so "a.b.shp" gives "a.b"; a name without a dot comes back whole.
std::string Without_Extension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string Upper(std::string s) { return Upper_Ascii(s); }

}  // namespace

// Year and codes are written only after every file has passed, so a failed check leaves them as
// they were and sets just the message.
bool Check_Census_Files(const std::string& folder, const std::vector<std::string>& chosen, std::string& year,
                        std::vector<std::string>& codes, std::string& message) {
    if (chosen.empty()) {
        message = "取得市区町村を選択してください。";
        return false;
    }
    std::vector<std::string> found;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const std::string& name = chosen[i];
        // Comparing each name with the one before is enough, as equality carries along the list.
        if (i > 0 && name.substr(0, 3) != chosen[i - 1].substr(0, 3)) {
            message = "同じ年次のファイルを指定してください。";
            return false;
        }
        for (const char* ext : {".dbf", ".prj"}) {
            const std::string path = folder + "/" + Without_Extension(name) + ext;
            if (!File_Exist(path)) {
                message = path + "が見つかりません。";
                return false;
            }
        }
        // "h27ka13101.shp" gives "13101". A shorter name gives an empty code instead of being
        // dropped, so that codes[i] still belongs to chosen[i].
        found.push_back(name.size() >= 10 ? name.substr(5, 5) : std::string());
    }
    year = chosen[0].substr(0, 3);
    codes = std::move(found);
    return true;
}

void Name_Census_Objects(Map_Data& map, int32_t group) {
    const Object_Kind& g = map.ObjectKind_Data[size_t(group)];
    // Index of the first item with this title, or -1, which field() below turns into an empty
    // string.
    auto position = [&](const char* title) {
        for (int32_t i = 0; i < g.DefAttr_Num; ++i)
            if (g.DefAttr[size_t(i)].Title == title) return i;
        return -1;
    };
    const int32_t gst = position("GST_NAME"), css = position("CSS_NAME"), moji = position("MOJI"),
                  key = position("KEY_CODE");
    std::vector<std::string> fields;
    for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o) {
        Map_Object& ob = map.Object_Data[size_t(o)];
        if (ob.Kind != group || ob.Name_Num < 1) continue;
        fields.clear();
        std::size_t start = 0;
        const std::string& t = ob.DefAttr_Data;
        // Splits at every tab and keeps empty fields, so that indexes agree with the item list:
        // "a", tab, tab, "b" makes three fields.
        for (;;) {
            const std::size_t tab = t.find('\t', start);
            fields.push_back(t.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        auto field = [&](int32_t i, bool zero_empty) {
            if (i < 0 || size_t(i) >= fields.size()) return std::string();
            return zero_empty && fields[size_t(i)] == "0" ? std::string() : fields[size_t(i)];
        };
        // Only the first name is replaced. With GST_NAME "A", CSS_NAME "0", MOJI "B" and KEY_CODE
        // "131010010" it becomes "AB/131010010"; the slash is written even when the fields are
        // empty.
        ob.Names[0].Name1 = field(gst, true) + field(css, true) + field(moji, false) + "/" + field(key, false);
    }
}

void Mark_Census_Outlines(Map_Data& map, int32_t outline_kind) {
    // Use_Num is read below, so the uses are counted afresh first. A line between two areas counts
    // 2 and keeps its kind.
    Count_Line_Use(map);
    for (int32_t i = 0; i < map.Current_Map_Info.Line_Num; ++i) {
        Map_Line& l = map.Line_Data[size_t(i)];
        if (l.Use_Num == 1 && l.Kind_Num > 0) l.Kind[0].Kind = outline_kind;
    }
}

int32_t Read_Census_Tables(Map_Data& map, int32_t group, const std::string& folder,
                           const std::vector<std::string>& folder_files, const std::vector<std::string>& codes,
                           std::string& used_files, ProgressLabel* progress, const Code_Page_Question& ask) {
    // Key to object index. emplace keeps the first object when a key occurs twice, and names
    // without a slash are left out.
    std::unordered_map<std::string, int32_t> keys;
    for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o) {
        const Map_Object& ob = map.Object_Data[size_t(o)];
        if (ob.Kind != group || ob.Name_Num < 1) continue;
        const std::string& name = ob.Names[0].Name1;
        const std::size_t slash = name.find('/');
        if (slash != std::string::npos) keys.emplace(name.substr(slash + 1), o);
    }
    // How many chosen municipalities have each table.
    std::map<int64_t, int32_t> count;
    // In "tblT000608C13101.txt" the number is at 4 to 9 and the code at 11 to 15; the length test
    // keeps both substr calls within the name. That file adds one to count[608].
    for (const std::string& f : folder_files) {
        if (f.size() < 16 || Upper(f.substr(0, 3)) != "TBL" || Upper(f.substr(f.size() - 3)) != "TXT") continue;
        const std::string code = f.substr(11, 5);
        for (const std::string& c : codes)
            if (c == code) {
                ++count[Truncated_Int64_or(Lenient_Number_Value(f.substr(4, 6)), 0)];
                break;
            }
    }
    if (progress) {
        progress->Set_Visible(true);
        // The progress runs on table numbers, not on how many tables there are, so its end is the
        // highest number, the last key of the ordered map.
        progress->Start("txt統計データファイル取得データ中", count.empty() ? 1 : count.rbegin()->first);
    }
    const Run_Stop* stop = Run_Stop_Of(progress);
    const auto stopped = [&] {
        if (progress) progress->Set_Visible(false);
        return -1;
    };
    int32_t tables = 0;
    for (const auto& [number, have] : count) {
        if (progress) progress->Set_Value(number);
        if (Stop_Asked(stop)) return stopped();
        // A table is taken only when every chosen code has it, since its columns are added for the
        // whole group. The range keeps the number within six digits, which fit num with the
        // terminator.
        if (have != int32_t(codes.size()) || number < 0 || number > 999999) continue;
        int32_t columns = 0;
        for (std::size_t l = 0; l < codes.size(); ++l) {
            char num[8];
            std::snprintf(num, sizeof num, "%06lld", static_cast<long long>(number));
            const std::string name = std::string("tblT") + num + "C" + codes[l] + ".txt";
            used_files += name + "\r\n";
            std::vector<std::string> lines;
            bool quit = false;
            // Two header lines are the least a table needs. quit tells a stop by the user, which
            // ends the run, from a file that is merely passed over.
            if (Read_Text_File(folder + "/" + name, false, lines, ask, quit) < 2) {
                if (!quit) continue;
                return stopped();
            }
            std::vector<std::string> head1, head2, f;
            Split_Line_Data(lines[0], Delimiter_Comma, head1);
            Split_Line_Data(lines[1], Delimiter_Comma, head2);
            // The columns are set up once, from the first municipality's file, and the same count
            // is used for the others. A title empty in the second header line is taken from the
            // first.
            if (l == 0) {
                for (std::size_t j = 5; j < head2.size(); ++j) {
                    const std::string& title = head2[j].empty() && j < head1.size() ? head1[j] : head2[j];
                    Add_DefAttr_Item(map, group, Convert_Wide_to_Narrow(title), "");
                }
                // Twelve header fields give 7 columns, read from fields 5 to 11; a header of five
                // or fewer gives none.
                columns = std::max(0, int32_t(head2.size()) - 5);
            }
            for (std::size_t i = 2; i < lines.size(); ++i) {
                if (Stop_Asked(stop)) return stopped();
                Split_Line_Data(lines[i], Delimiter_Comma, f);
                const auto it = keys.find(f[0]);
                if (it == keys.end()) continue;
                std::string& text = map.Object_Data[size_t(it->second)].DefAttr_Data;
                // Appends exactly `columns` values whatever the row's length, a missing field as
                // an empty one, so later tables stay in step. Fields "120", "X", "-" add tab
                // "120", tab, tab "0".
                for (int32_t j = 0; j < columns; ++j) {
                    std::string v = size_t(5 + j) < f.size() ? f[size_t(5 + j)] : std::string();
                    if (v == "X") v.clear();
                    if (v == "-") v = "0";
                    text += '\t';
                    text += v;
                }
            }
        }
        ++tables;
    }
    if (progress) progress->Set_Visible(false);
    return tables;
}
