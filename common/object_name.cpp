#include "common/object_name.h"
#include "common/text_encoding.h"

#include "common/text_split.h"

#include <algorithm>
#include <optional>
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

const Code_Point_Set& Old_Forms() {
    static const Code_Point_Set set = [] {
        Code_Point_Set s;
        for (const Old_New_Character_Pair& p : Old_New_Character_Table()) s.Add(p.Old_Form);
        return s;
    }();
    return set;
}

// Whether the character at i is a stray byte (from 80, not starting a
// whole character).
inline bool Stray_Byte(std::string_view text, std::size_t i, std::size_t len) {
    return len == 1 && static_cast<unsigned char>(text[i]) >= 0x80;
}

// Whether the name holds a traditional form of the table.
bool Holds_Old_Form(std::string_view name) {
    const Code_Point_Set& old = Old_Forms();
    for (std::size_t i = 0; i < name.size();) {
        if (static_cast<unsigned char>(name[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 1;
        const char32_t c = Utf8_Char_At(name, i, &len);
        if (len > 1 && old.Has(c)) return true;
        i += len;
    }
    return false;
}

}  // namespace

std::vector<std::string> Factory_WordCompatible() {
    return {"ヶガケかカヵ", "曽曾", "桧檜", "条條", "蕊蘂", "釜竈竃", "富冨", "巖巌", "頸頚", "梼檮",
            "芦蘆",         "諫諌", "鶯鴬", "狭挟", "篭籠", "鯵鰺",   "島嶋", "藪薮", "祢禰"};
}

void Code_Point_Set::Add(char32_t c) {
    if (c < 0x10000) {
        bits_[c >> 6] |= uint64_t(1) << (c & 63);
    } else {
        high_.insert(std::upper_bound(high_.begin(), high_.end(), c), c);
    }
}

bool Code_Point_Set::Has_Beyond_Bmp(char32_t c) const { return std::binary_search(high_.begin(), high_.end(), c); }

Object_Name_Normalizer::Object_Name_Normalizer(const std::vector<std::string>& WordCompatible, int32_t SinKyuCharacter)
    : groups_(WordCompatible), sin_kyu_(SinKyuCharacter) {
    for (const std::string& g : groups_) {
        for (std::size_t i = 0; i < g.size();) {
            std::size_t len = 1;
            const char32_t c = Utf8_Char_At(g, i, &len);
            if (Stray_Byte(g, i, len)) stray_ = true;
            chars_.Add(c);
            changing_.Add(c);
            i += len;
        }
    }
    if (sin_kyu_ == 1)
        for (const Old_New_Character_Pair& p : Old_New_Character_Table()) changing_.Add(p.Old_Form);
}

Object_Name_Normalizer::Object_Name_Normalizer(const Name_Match_Rules& rules)
    : Object_Name_Normalizer(rules.WordCompatible, rules.SinKyuCharacter) {}

// False only when the name cannot hold a character of one of the groups,
// so that each name is looked at once instead of once per group character.
// A whole character of UTF-8 matches only at a character boundary, where
// it is read as the same code point (a stray byte of the name is read alone
// and hides no character after it).  A stray byte in a group may match
// inside any character: then the answer is true and the full pass decides.
bool Object_Name_Normalizer::Holds_Group_Character(std::string_view name) const { return Holds_Any(name, chars_); }

bool Object_Name_Normalizer::Holds_Any(std::string_view name, const Code_Point_Set& set) const {
    if (stray_) return true;
    for (std::size_t i = 0; i < name.size();) {
        const unsigned char b = static_cast<unsigned char>(name[i]);
        std::size_t len = 1;
        char32_t c = b;
        if (b >= 0x80) {
            // A whole character of three bytes, as most Japanese ones are,
            // read here as Utf8_Char_At reads it; the others by it.
            const unsigned char b1 = i + 2 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0,
                                b2 = i + 2 < name.size() ? static_cast<unsigned char>(name[i + 2]) : 0;
            if ((b >> 4) == 0xE && (b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80) {
                c = char32_t(b & 0x0F) << 12 | char32_t(b1 & 0x3F) << 6 | char32_t(b2 & 0x3F);
                len = 3;
            } else {
                c = Utf8_Char_At(name, i, &len);
            }
        }
        if (set.Has(c)) return true;
        i += len;
    }
    return false;
}

// False only when neither pass can change the name nor find anything in
// it: no group character (read as Holds_Group_Character reads them) and no
// traditional form, looked for in one pass over the name (most names hold
// neither, and are then read once rather than twice).
bool Object_Name_Normalizer::May_Change(std::string_view name) const { return Holds_Any(name, changing_); }

bool Object_Name_Normalizer::Normalize(std::string& name) const {
    if (!May_Change(name)) return false;
    bool found = false;
    // Only a name that holds a group character can change in the groups' pass.
    if (Holds_Group_Character(name)) {
        for (const std::string& group : groups_) {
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
    if (sin_kyu_ != 1 || !Holds_Old_Form(name)) return found;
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

std::string Object_Name_Normalizer::Normalized(std::string_view name) const {
    std::string s(name);
    Normalize(s);
    return s;
}

bool Normalize_Object_Name(std::string& name, const std::vector<std::string>& WordCompatible, int32_t SinKyuCharacter) {
    // The rules made ready are kept for the last ones seen.
    thread_local std::optional<Object_Name_Normalizer> last;
    if (!last || !last->Uses(WordCompatible, SinKyuCharacter)) last.emplace(WordCompatible, SinKyuCharacter);
    return last->Normalize(name);
}

bool Normalize_Object_Name(std::string& name, const Name_Match_Rules& rules) {
    return Normalize_Object_Name(name, rules.WordCompatible, rules.SinKyuCharacter);
}

std::string Normalized_Object_Name(std::string_view name, const Name_Match_Rules& rules) {
    std::string s(name);
    Normalize_Object_Name(s, rules);
    return s;
}

int32_t Search_Object_Name_Index(const SortingSearch& index, std::string_view name, const Name_Match_Rules& rules,
                                 const std::function<bool(int32_t entry)>& accept) {
    if (name.empty()) return -1;
    int32_t first = 0;
    const int32_t n = index.Find_Text_Run(Normalized_Object_Name(name, rules), first);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t e = index.DataPosition(first + i);
        if (accept(e)) return e;
    }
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

bool Name_Needs_IME(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        size_t len = 1;
        if (Utf8_Char_At(text, i, &len) > 0x100) return true;
        i += std::max<size_t>(len, 1);
    }
    return false;
}
