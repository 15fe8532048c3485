/*
 * Prepares a map for saving, asks the user about problems found in it, writes it, and tells
 * whether it has changed since a recorded state. Save_Map_Command sets the time mode, runs
 * MapFile_Save_Check and goes on to the file only when that returns false. The check also alters
 * the map as it goes, so a save the user breaks off can still leave changes behind.
 * Map_Fingerprint hashes the bytes the file body would have, and Has_Unsaved_Map_Edits compares
 * the result with the stored value.
 */
#include "editor/save_check.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "common/binary_io.h"
#include "common/text_file.h"
#include "mapdata/dates.h"
#include "mapdata/line_joining.h"
#include "mapdata/line_topology.h"
#include "mapdata/map_build.h"
#include "mapdata/map_file.h"
#include "mapdata/map_load.h"
#include "mapdata/map_rect.h"
#include "mapdata/polygon.h"
#include "mapdata/time_query.h"

namespace {

const std::string CRLF = "\r\n";

// The first text of the object's last name entry.
std::string Last_Name(const Map_Object& o) {
    if (o.Name_Num <= 0 || o.Names.empty()) return "";
    return o.Names[size_t(std::min<int32_t>(o.Name_Num, int32_t(o.Names.size())) - 1)].Name1;
}

// Shows the label for the length of a scope. The destructor hides it on every way out, and with a
// null label each member does nothing.
struct Progress_Scope {
    ProgressLabel* p;
    Progress_Scope(ProgressLabel* label, const std::string& caption, int64_t maximum) : p(label) {
        if (p) {
            p->Set_Visible(true);
            p->Start(caption, maximum);
        }
    }
    void Set(int64_t v) {
        if (p) p->Set_Value(v);
    }
    ~Progress_Scope() {
        if (p) p->Set_Visible(false);
    }
};

bool Kind_Allowed(const Object_Kind& g, int32_t kind) {
    return kind >= 0 && size_t(kind) < g.Use_LineKind.size() && g.Use_LineKind[size_t(kind)];
}

}  // namespace

// Returns true to stop the save and false to go on. The order of the steps matters: names are
// trimmed before duplicates are sought, and lines are cleaned up before the shapes and line kinds
// are examined.
bool MapFile_Save_Check(Map_Data& map, Editor_Questions& ask, const Name_Match_Rules& rules, ProgressLabel* progress) {
    Map_Info& info = map.Current_Map_Info;
    // 1. names
    for (int32_t i = 0; i < info.Object_Num; ++i) {
        Map_Object& o = map.Object_Data[size_t(i)];
        for (int32_t k = 0; k < o.Name_Num && size_t(k) < o.Names.size(); ++k) {
            Object_Name_Time& n = o.Names[size_t(k)];
            n.Name1 = Trim_Object_Name(n.Name1);
            n.Name2 = Trim_Object_Name(n.Name2);
        }
    }
    // 2. lines
    Delete_Invalid_Lines(map);
    Check_Line_Connection(map, progress);
    // 3. objects
    if (info.Object_Num == 0) {
        ask.Warning("オブジェクトが作成してありません。");
        return true;
    }
    // 4. scale
    if (!(info.Scale_Value > 0)) {
        if (!ask.Yes_No("スケールが設定してありません。このままでは距離や面積の計測はできません。" + CRLF +
                        "設定しないまま保存しますか？")) {
            ask.Warning("＜設定＞＜スケール設定＞でスケールを指定して下さい。");
            return true;
        }
        // The user goes on without a scale. The value 1 passes the test above at the next save, so
        // the question is not repeated, while the empty unit and the distance precision 2 make
        // Check_Thinning_Possible refuse the map.
        info.Scale_Value = 1;
        info.Scale_Unit.clear();
        map.Map_Precision.Distance_Precision = 2;
        map.Map_Precision.Direction_Precision = 1;
    }
    // 5. shapes
    {
        std::string list = "以下のオブジェクトの形状は、オブジェクトグループの設定と異なります。" + CRLF + CRLF;
        bool any = false;
        {
            Progress_Scope p(progress, "オブジェク形状チェック", info.Object_Num);
            for (int32_t i = 0; i < info.Object_Num; ++i) {
                p.Set(i);
                Map_Object& o = map.Object_Data[size_t(i)];
                // The stored shape is replaced before the kind is tested, so objects of an invalid
                // kind are renewed as well, and the new value stays even if the user then stops
                // the save.
                o.Shape = int16_t(Get_Object_Shape_AllTime(map, i));
                if (o.Kind < 0 || o.Kind >= info.ObjectKind_Num) continue;
                const int16_t group_shape = map.ObjectKind_Data[size_t(o.Kind)].Shape;
                if (group_shape != Shape_Unspecified && group_shape != o.Shape) {
                    list += "オブジェクト「" + Last_Name(o) + "」" + CRLF;
                    any = true;
                }
            }
            Set_All_Object_Rect(map);
        }
        if (any) {
            const std::string warning = "オブジェクトグループの設定と異なる形状のオブジェクトが存在します。";
            ask.Warning(warning);
            if (!ask.Yes_No("保存作業を続けますか？")) {
                ask.Show_List(list, warning);
                return true;
            }
        }
    }
    // 6. duplicate names
    {
        std::string list = "オブジェクト編集でオブジェクト名が重ならないように修正してください。" + CRLF + CRLF;
        bool any = false;
        {
            Progress_Scope p(progress, "オブジェクト名重複チェック", 100);
            struct Entry {
                std::string Key, Name;
                int32_t Object, Start, End;
            };
            std::vector<Entry> entries;
            for (int32_t i = 0; i < info.Object_Num; ++i) {
                const Map_Object& o = map.Object_Data[size_t(i)];
                for (int32_t k = 0; k < o.Name_Num && size_t(k) < o.Names.size(); ++k) {
                    const Object_Name_Time& n = o.Names[size_t(k)];
                    // Each name text becomes its own entry, so the first name of one object can
                    // clash with the second name of another.
                    for (const std::string* s : {&n.Name1, &n.Name2}) {
                        if (s->empty()) continue;
                        std::string key = *s;
                        Normalize_Object_Name(key, rules);
                        entries.push_back({key, *s, i, n.Start, n.End});
                    }
                }
            }
            // Sorting brings equal keys together, so each run from a to b holds one normalised
            // name. Being stable, it keeps object order within a run, and the spelling reported is
            // that of the lowest object number.
            std::stable_sort(entries.begin(), entries.end(),
                             [](const Entry& a, const Entry& b) { return a.Key < b.Key; });
            for (size_t a = 0; a < entries.size();) {
                size_t b = a;
                while (b < entries.size() && entries[b].Key == entries[a].Key) ++b;
                bool found = false;
                // One pair of different objects with overlapping periods is enough, and the search
                // ends there: three objects sharing a name give one line in the list. A name
                // repeated within a single object is no clash.
                for (size_t i = a; i < b && !found; ++i)
                    for (size_t j = i + 1; j < b && !found; ++j)
                        if (entries[i].Object != entries[j].Object &&
                            Check_TimeSpan_Overlap(entries[i].Start, entries[i].End, entries[j].Start, entries[j].End))
                            found = true;
                if (found) {
                    list += "「" + entries[a].Name + "」" + CRLF;
                    any = true;
                }
                a = b;
            }
        }
        if (any) {
            const std::string warning =
                info.Time_Mode ? "有効期間の重複する同一オブジェクト名が存在します。" : "同一オブジェクト名が存在します。";
            ask.Warning(warning);
            if (!ask.Yes_No("保存作業を続けますか？")) {
                ask.Show_List(list, warning);
                return true;
            }
        }
    }
    // 7. line kinds and members
    bool result = false;
    {
        std::string kinds = "線種に問題のあるライン番号" + CRLF;
        std::string members = "使用オブジェクトグループに問題のある集成オブジェクト" + CRLF;
        bool any_kind = false, any_member = false;
        {
            Progress_Scope p(progress, "オブジェクトの使用線種チェック", info.Object_Num);
            for (int32_t i = 0; i < info.Object_Num; ++i) {
                if (i % 20 == 0) p.Set(i);
                const Map_Object& o = map.Object_Data[size_t(i)];
                if (o.Kind < 0 || o.Kind >= info.ObjectKind_Num) continue;
                const Object_Kind& g = map.ObjectKind_Data[size_t(o.Kind)];
                const std::string name = Last_Name(o);
                for (int32_t e = 0; e < o.Element_Num && size_t(e) < o.Element.size(); ++e) {
                    const Object_Element& el = o.Element[size_t(e)];
                    // Element numbers name objects in an aggregated group and lines in any other,
                    // so the two cases need separate range tests.
                    if (g.Type == ObjGroup_Aggregated) {
                        if (el.Number < 0 || el.Number >= info.Object_Num) continue;
                        const Map_Object& m = map.Object_Data[size_t(el.Number)];
                        const bool allowed = m.Kind >= 0 && size_t(m.Kind) < g.Use_ObjGroup.size() &&
                                             g.Use_ObjGroup[size_t(m.Kind)];
                        if (!allowed) {
                            members += Last_Name(m) + "（" + name + "）" + CRLF;
                            any_member = true;
                        }
                        continue;
                    }
                    if (el.Number < 0 || el.Number >= info.Line_Num) continue;
                    const Map_Line& l = map.Line_Data[size_t(el.Number)];
                    const int32_t n = std::min<int32_t>(l.Kind_Num, int32_t(l.Kind.size()));
                    bool right = false;
                    // A line with a single kind is judged without looking at dates. With several
                    // kinds, an allowed one must also be in force during the element's periods, if
                    // it has some; with no kind the line is reported.
                    if (n == 1) {
                        right = Kind_Allowed(g, l.Kind[0].Kind);
                    } else {
                        for (int32_t k = 0; k < n && !right; ++k) {
                            const LineKind_Time& lk = l.Kind[size_t(k)];
                            if (!Kind_Allowed(g, lk.Kind)) continue;
                            if (el.Span_Num <= 0) {
                                right = true;
                                break;
                            }
                            // Say a line has kinds 2 and 5 and only 5 is allowed: it passes if the
                            // period of 5 overlaps at least one period of the element.
                            for (int32_t s = 0; s < el.Span_Num && size_t(s) < el.Span.size(); ++s)
                                if (Check_TimeSpan_Overlap(lk.Start, lk.End, el.Span[size_t(s)].Start,
                                                           el.Span[size_t(s)].End))
                                    right = true;
                        }
                    }
                    if (!right) {
                        kinds += std::to_string(el.Number) + "（" + name + "）" + CRLF;
                        any_kind = true;
                    }
                }
            }
        }
        // Unlike the earlier steps this does not return from the check at once, so the question
        // about members is still asked after a refusal about line kinds; either refusal stops the
        // save.
        auto ask_on = [&](bool any, const std::string& warning, const std::string& list) {
            if (!any) return;
            ask.Warning(warning);
            if (!ask.Yes_No("保存作業を続けますか？")) {
                ask.Show_List(CRLF + list, warning);
                result = true;
            }
        };
        ask_on(any_kind, "使用できない線種を使用しているオブジェクトがあります。", kinds);
        ask_on(any_member, "使用できないオブジェクトを使用している集成オブジェクトがあります。", members);
    }
    return result;
}

bool Save_Map_Command(Map_Data& map, std::string& path, std::string& file_name, bool save_as, Editor_Questions& ask,
                      const Name_Match_Rules& rules, ProgressLabel* progress,
                      const std::function<bool(std::string& path)>& ask_path) {
    Map_Info& info = map.Current_Map_Info;
    // Set before the check, which words its duplicate-name warning by Time_Mode.
    info.Time_Mode = Check_Time_Data(map);
    if (MapFile_Save_Check(map, ask, rules, progress)) return false;
    for (int32_t i = 0; i < info.Object_Num; ++i) Merge_Same_LineRefs(map, i);
    if (path.empty()) save_as = true;
    Rect_Data extent;
    if (Get_Map_Rect(map, extent)) info.Extent = extent;
    Map_Message_List messages;
    bool saved = false;
    // Texts the file's Shift_JIS cannot hold are asked about before writing.
    auto confirm = [&ask](const std::string& question) { return ask.Yes_No(question); };
    if (!save_as) {
        saved = Save_MapFile(path, map, messages, confirm);
    } else {
        // `path` and `file_name` take the new values only after a successful save, so a cancelled
        // or failed one leaves the caller on the old file.
        std::string new_path = path, title;
        saved = Save_MapFile_As(map, ask_path, new_path, title, messages, confirm);
        if (saved) {
            path = new_path;
            file_name = title;
        }
    }
    // Shown whether or not the save succeeded.
    for (const Map_Message& m : messages) ask.Warning(m.Text);
    return saved;
}

// Builds the entire file body in memory on each call, so the cost grows with the map. A change
// that reaches neither the body nor the unencodable texts goes unseen.
uint64_t Map_Fingerprint(const Map_Data& map) {
    Binary_Writer out;
    Write_MapFile_Body(map, out);
    // FNV-1a over the bytes, with the size.
    uint64_t h = 14695981039346656037ull;
    // The cast keeps bytes from 128 up from being sign-extended where char is signed, which would
    // alter the upper bits of h.
    for (const char c : out.Bytes()) h = (h ^ uint8_t(c)) * 1099511628211ull;
    // Texts with characters Shift_JIS cannot hold are written with "?":
    // their own text counts too, so that an edit of such a character shows.
    for (const std::string& t : out.Unencodable_Texts())
        for (const char c : t) h = (h ^ uint8_t(c)) * 1099511628211ull;
    return h ^ uint64_t(out.Size());
}

bool Has_Unsaved_Map_Edits(const Map_Data& map, const Editor_Map_Record& record) {
    // A map the editor has not had (none, or the data's own) holds no edits.
    if (!record.Saved_Fingerprint || !Check_MapData_Exists(map)) return false;
    return *record.Saved_Fingerprint != Map_Fingerprint(map);
}
