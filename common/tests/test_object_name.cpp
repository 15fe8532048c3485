#include "common/object_name.h"

#include "common/text_split.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

struct Name_Case {
    const char* in;
    const char* out;
    bool result;
};

void Run_Cases(const Name_Case* cases, std::size_t n, int32_t sin_kyu) {
    const std::vector<std::string> groups = Factory_WordCompatible();
    for (std::size_t i = 0; i < n; ++i) {
        std::string s = cases[i].in;
        EXPECT_EQ(Normalize_Object_Name(s, groups, sin_kyu), cases[i].result) << cases[i].in;
        EXPECT_EQ(s, cases[i].out) << cases[i].in;
    }
}

std::string U8(char32_t c) {
    std::string s;
    if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

}  // namespace

TEST(ObjectName, FactoryGroups) {
    const std::vector<std::string> g = Factory_WordCompatible();
    ASSERT_EQ(g.size(), 19u);
    EXPECT_EQ(g.front(), "ヶガケかカヵ");
    EXPECT_EQ(g[16], "島嶋");
    EXPECT_EQ(g.back(), "祢禰");
    Name_Match_Rules rules;
    EXPECT_EQ(rules.WordCompatible, g);
    EXPECT_EQ(rules.SinKyuCharacter, 1);
}

TEST(ObjectName, GroupsWithTheTableOn) {
    const Name_Case cases[] = {
        {"嶋田", "島田", true},      {"島田", "島田", true},  // a group's first character also counts
        {"ケ", "ヶ", true},          {"ヶ", "ヶ", true},
        {"嶋田嶋", "島田嶋", true},  // only the first occurrence of a group character
        {"霞ケ浦", "霞ヶ浦", true},  {"國學院", "国学院", true},
        {"國國", "国国", true},  // the table replaces every occurrence
        {"挾間", "挟間", true},  // the table runs after the groups ...
        {"挟間", "狭間", true},  // ... so only a written 挟 becomes 狭
        {"渋谷区", "渋谷区", false}, {"", "", false},
        {"Tokyo", "Tokyo", false},   {"竈山", "釜山", true},
    };
    Run_Cases(cases, std::size(cases), 1);
}

TEST(ObjectName, TableOff) {
    const Name_Case cases[] = {
        {"國學院", "國學院", false},
        {"嶋國", "島國", true},
        {"\uFA1B岡", "\uFA1B岡", false},
    };
    Run_Cases(cases, std::size(cases), 0);
    Run_Cases(cases, std::size(cases), 2);  // any value but 1 turns it off
}

TEST(ObjectName, TableIsFixedAndNeverNormalised) {
    auto table = Old_New_Character_Table();
    ASSERT_EQ(table.size(), 289u);
    std::set<char32_t> old_forms, new_forms;
    for (const auto& p : table) {
        old_forms.insert(p.Old_Form);
        new_forms.insert(p.New_Form);
    }
    EXPECT_EQ(old_forms.size(), 289u);
    for (char32_t c : old_forms) EXPECT_EQ(new_forms.count(c), 0u) << std::hex << unsigned(c);
    int ben = 0;
    for (const auto& p : table) ben += p.New_Form == U'弁';
    EXPECT_EQ(ben, 3);

    // The compatibility ideographs at their places, distinct from the
    // unified ideographs that a normalisation would turn them into.
    struct Compat {
        std::size_t position;
        char32_t old_form, new_form;
    };
    const Compat compat[] = {
        {80, 0xFA1B, 0x798F},  {96, 0xF929, 0x6717},  {231, 0xFA22, 0x8AF8}, {233, 0xFA1A, 0x7965},
        {238, 0xFA19, 0x795E}, {261, 0xFA10, 0x585A}, {263, 0xFA26, 0x90FD}, {285, 0xF9DC, 0x9686},
    };
    const std::vector<std::string> groups = Factory_WordCompatible();
    for (const Compat& c : compat) {
        EXPECT_EQ(table[c.position - 1].Old_Form, c.old_form);
        EXPECT_EQ(table[c.position - 1].New_Form, c.new_form);
        std::string s = U8(c.old_form) + "町";
        EXPECT_TRUE(Normalize_Object_Name(s, groups, 1));
        EXPECT_EQ(s, U8(c.new_form) + "町");
        // The new form itself is left as it is and is no match.
        std::string t = U8(c.new_form) + "町";
        EXPECT_FALSE(Normalize_Object_Name(t, groups, 1));
        EXPECT_EQ(t, U8(c.new_form) + "町");
    }
    // Compatibility ideographs outside the table stay as written.
    std::string other = "\uF900\uFA0E";
    EXPECT_FALSE(Normalize_Object_Name(other, groups, 1));
    EXPECT_EQ(other, "\uF900\uFA0E");

    // Every pair of the table, with the option on.
    for (const auto& p : table) {
        std::string s = "a" + U8(p.Old_Form) + "b";
        std::string expected = "a" + U8(p.New_Form) + "b";
        Normalize_Object_Name(s, std::vector<std::string>{}, 1);
        EXPECT_EQ(s, expected);
    }
}

TEST(ObjectName, CustomGroupsAndNormalizedCopy) {
    Name_Match_Rules rules;
    rules.WordCompatible = {"AＡａ", "", "一壱"};
    rules.SinKyuCharacter = 0;
    std::string s = "ａＡ壱";
    EXPECT_TRUE(Normalize_Object_Name(s, rules));
    EXPECT_EQ(s, "AA一");
    EXPECT_EQ(Normalized_Object_Name("嶋", Name_Match_Rules{}), "島");

    // Other groups in the next call apply at once; a stray byte before a
    // group character does not hide it.
    std::string t = "弐\xE3壱";
    EXPECT_TRUE(Normalize_Object_Name(t, std::vector<std::string>{"二弐"}, 0));
    EXPECT_EQ(t, "二\xE3壱");
    EXPECT_TRUE(Normalize_Object_Name(t, std::vector<std::string>{"一壱"}, 0));
    EXPECT_EQ(t, "二\xE3一");
    std::string none = "市12";
    EXPECT_FALSE(Normalize_Object_Name(none, std::vector<std::string>{"一壱"}, 0));
}

TEST(ObjectName, TrimObjectName) {
    std::string v = "  東京\r\n都 千代田区 ";
    EXPECT_EQ(Trim_Object_Name(v), "東京都 千代田区");
    EXPECT_EQ(v, "東京\r\n都 千代田区");  // the variable keeps its line break
    std::string t = "\ta\tb ";
    EXPECT_EQ(Trim_Object_Name(t), "ab");
    EXPECT_EQ(t, "\ta\tb");
    std::string w = "　全角　";  // the ideographic space is not trimmed
    EXPECT_EQ(Trim_Object_Name(w), "　全角　");
    std::string e = "   ";
    EXPECT_EQ(Trim_Object_Name(e), "");
    EXPECT_EQ(e, "");
}

TEST(ObjectName, SearchNameIndex) {
    // Entries in adding order: (name, start, end) with -1 for an open bound.
    struct Entry {
        const char* name;
        int32_t start, end;
    };
    const Entry entries[] = {
        {"島田村", -1, 19540100},
        {"東京", -1, -1},
        {"島田市", 19540101, -1},
        {"嶋田村", 19000001, 19540100},
    };
    Name_Match_Rules rules;
    SortingSearch index;
    index.AddInit(SortingSearch::Type_String);
    for (const Entry& e : entries) index.AddString(Normalized_Object_Name(e.name, rules));
    index.AddEnd();
    auto at = [&](int32_t date) {
        return [&, date](int32_t e) {
            return date == -1 || ((entries[e].start == -1 || entries[e].start <= date) &&
                                  (entries[e].end == -1 || date <= entries[e].end));
        };
    };
    EXPECT_EQ(Search_Object_Name_Index(index, "", rules, at(-1)), -1);
    EXPECT_EQ(Search_Object_Name_Index(index, "大阪", rules, at(-1)), -1);
    EXPECT_EQ(Search_Object_Name_Index(index, "島田市", rules, at(20000001)), 2);
    EXPECT_EQ(Search_Object_Name_Index(index, "島田市", rules, at(19000001)), -1);  // not yet in its period
    // Two entries share the normalised name 島田村; date -1 takes the first
    // of the sorted run, a date the one whose period holds it.
    std::vector<int32_t> run;
    ASSERT_EQ(index.SearchData_Allay(std::string("島田村"), run), 2);
    EXPECT_EQ(Search_Object_Name_Index(index, "嶋田村", rules, at(-1)), run[0]);
    EXPECT_EQ(Search_Object_Name_Index(index, "嶋田村", rules, at(18000001)), 0);
    EXPECT_EQ(Search_Object_Name_Index(index, "島田村", rules, at(19540100)), run[0]);
}

TEST(ObjectName, RandomNamesKeepTheirLength) {
    // Every replacement is one character for one, so a name keeps its
    // character count; broken bytes pass through untouched.
    const char* pieces[] = {"嶋", "ケ", "國", "\uFA1B", "a", " ", "挾", "\xE5", "\xB6", "\xFF", "\t"};
    std::mt19937 rng(3);
    Name_Match_Rules rules;
    for (int k = 0; k < 5000; ++k) {
        std::string s;
        int n = int(rng() % 10);
        for (int i = 0; i < n; ++i) s += pieces[rng() % std::size(pieces)];
        std::string once = Normalized_Object_Name(s, rules);
        EXPECT_EQ(Utf8_Char_Count(once), Utf8_Char_Count(s)) << s;
        std::string t = s;
        EXPECT_LE(Trim_Object_Name(t).size(), s.size());
    }
}

namespace {

// The normalisation without its quick looks at the name: every group
// character is searched for, every character looked up in the table.
bool Plain_Normalize(std::string& name, const std::vector<std::string>& groups, int32_t sin_kyu) {
    bool found = false;
    for (const std::string& group : groups) {
        if (group.empty()) continue;
        const std::string first = group.substr(0, Utf8_Char_Length(group, 0));
        for (std::size_t i = 0; i < group.size();) {
            const std::size_t len = Utf8_Char_Length(group, i);
            const std::string c = group.substr(i, len);
            i += len;
            const std::size_t at = name.find(c);
            if (at == std::string::npos) continue;
            name.replace(at, c.size(), first);
            found = true;
        }
    }
    if (sin_kyu != 1) return found;
    std::string out;
    bool changed = false;
    for (std::size_t i = 0; i < name.size();) {
        std::size_t len = 1;
        const char32_t c = Utf8_Char_At(name, i, &len);
        char32_t to = 0;
        if (len > 1)
            for (const Old_New_Character_Pair& p : Old_New_Character_Table())
                if (p.Old_Form == c) to = p.New_Form;
        if (to) {
            Utf8_Append(out, to);
            changed = true;
        } else {
            out.append(name, i, len);
        }
        i += len;
    }
    if (changed) name = out;
    return found || changed;
}

}  // namespace

TEST(ObjectName, SameAsThePlainPassOnRandomNames) {
    // Group characters, table forms, plain kanji and ASCII, and stray bytes
    // (a lone lead byte, a lone continuation byte, a cut character), with
    // the factory groups and with groups that hold stray bytes themselves.
    const char* pieces[] = {"嶋", "島", "ケ",   "ヶ",   "國",   "国",       "\uFA1B",     "東", "京", "a",
                            "1",  " ",  "\xE5", "\xB6", "\xFF", "\xE3\x83", "\U00020BB7", "蘆", "檜"};
    std::vector<std::vector<std::string>> group_lists{Factory_WordCompatible(),
                                                      {"東京",
                                                       "\xB6"
                                                       "a"},
                                                      {"\xE3\x83", "1国"},
                                                      {"國東"},  // a traditional form first
                                                      {}};
    std::mt19937 rng(17);
    for (const auto& groups : group_lists) {
        for (int32_t sin_kyu : {0, 1}) {
            for (int k = 0; k < 3000; ++k) {
                std::string s;
                const int n = int(rng() % 8);
                for (int i = 0; i < n; ++i) s += pieces[rng() % std::size(pieces)];
                std::string a = s, b = s;
                const bool ra = Normalize_Object_Name(a, groups, sin_kyu);
                const bool rb = Plain_Normalize(b, groups, sin_kyu);
                ASSERT_EQ(a, b) << s;
                ASSERT_EQ(ra, rb) << s;
            }
        }
    }
}
