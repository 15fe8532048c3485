#include "common/object_name.h"

#include "common/text_split.h"

#include <unordered_map>

namespace {

const std::unordered_map<char32_t, char32_t>& New_Form_Map() {
    static const std::unordered_map<char32_t, char32_t> map = [] {
        std::unordered_map<char32_t, char32_t> m;
        for (const Old_New_Character_Pair& p : Old_New_Character_Table()) m.emplace(p.Old_Form, p.New_Form);
        return m;
    }();
    return map;
}

// True when the name holds a character of one of the groups.  The groups
// joined into one text are kept for the last group list seen, so that each
// name is looked at once instead of once per group character (a whole
// character of valid UTF-8 matches only at a character boundary).
bool Holds_Group_Character(std::string_view name, const std::vector<std::string>& groups) {
    thread_local std::vector<std::string> seen;
    thread_local std::string joined;
    if (seen != groups) {
        seen = groups;
        joined.clear();
        for (const std::string& g : groups) joined += g;
    }
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t len = Utf8_Char_Length(name, i);
        if (joined.find(name.substr(i, len)) != std::string::npos) return true;
        i += len;
    }
    return false;
}

}  // namespace

std::vector<std::string> Factory_WordCompatible() {
    return {"ヶガケかカヵ", "曽曾", "桧檜", "条條", "蕊蘂", "釜竈竃", "富冨", "巖巌", "頸頚", "梼檮",
            "芦蘆", "諫諌", "鶯鴬", "狭挟", "篭籠", "鯵鰺", "島嶋", "藪薮", "祢禰"};
}

bool Normalize_Object_Name(std::string& name, const std::vector<std::string>& WordCompatible,
                           int32_t SinKyuCharacter) {
    bool found = false;
    // Only a name that holds a group character can change in the groups' pass.
    if (Holds_Group_Character(name, WordCompatible)) {
        for (const std::string& group : WordCompatible) {
            if (group.empty()) continue;
            std::string_view first(group.data(), Utf8_Char_Length(group, 0));
            for (std::size_t i = 0; i < group.size();) {
                std::size_t len = Utf8_Char_Length(group, i);
                std::string_view c(group.data() + i, len);
                i += len;
                // UTF-8 is self-synchronising: a match of a whole character's
                // bytes always starts at a character boundary.
                std::size_t at = name.find(c);
                if (at == std::string::npos) continue;
                name.replace(at, c.size(), first);
                found = true;
            }
        }
    }
    if (SinKyuCharacter != 1) return found;
    const auto& map = New_Form_Map();
    std::string out;
    out.reserve(name.size());
    bool changed = false;
    for (std::size_t i = 0; i < name.size();) {
        std::size_t len = 1;
        char32_t c = Utf8_Char_At(name, i, &len);
        auto it = len > 1 ? map.find(c) : map.end();
        if (it != map.end()) {
            Utf8_Append(out, it->second);
            changed = true;
        } else {
            out.append(name, i, len);
        }
        i += len;
    }
    if (changed) name = std::move(out);
    return found || changed;
}

bool Normalize_Object_Name(std::string& name, const Name_Match_Rules& rules) {
    return Normalize_Object_Name(name, rules.WordCompatible, rules.SinKyuCharacter);
}

std::string Normalized_Object_Name(std::string_view name, const Name_Match_Rules& rules) {
    std::string s(name);
    Normalize_Object_Name(s, rules);
    return s;
}

int32_t Search_Object_Name_Index(const SortingSearch& index, std::string_view name,
                                 const Name_Match_Rules& rules,
                                 const std::function<bool(int32_t entry)>& accept) {
    if (name.empty()) return -1;
    std::vector<int32_t> entries;
    if (index.SearchData_Allay(Normalized_Object_Name(name, rules), entries) <= 0) return -1;
    for (int32_t e : entries)
        if (accept(e)) return e;
    return -1;
}

std::string Trim_Object_Name(std::string& name) {
    std::size_t b = name.find_first_not_of(' ');
    if (b == std::string::npos) {
        name.clear();
    } else {
        name = name.substr(b, name.find_last_not_of(' ') - b + 1);
    }
    std::string out;
    out.reserve(name.size());
    for (char c : name)
        if (c != '\t' && c != '\n' && c != '\r') out += c;
    return out;
}
