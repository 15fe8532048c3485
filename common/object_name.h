// Object names are matched after bringing them to one spelling: the
// characters of each group of WordCompatible become the group's first
// character, and, when SinKyuCharacter is 1, traditional kanji forms become
// their new forms by a fixed table.  Names are never Unicode-normalised: the
// table's compatibility ideographs (U+F900..U+FAFF) must stay distinct.
#pragma once

#include "common/sorting_search.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The 19 factory groups of WordCompatible, in their order.
std::vector<std::string> Factory_WordCompatible();

// The two options that decide which characters count as the same.  The
// program keeps one instance with the user's settings; the defaults are
// the factory values.
struct Name_Match_Rules {
    std::vector<std::string> WordCompatible = Factory_WordCompatible();
    int32_t SinKyuCharacter = 1;  // 1: traditional forms become new forms
};

// A set of code points: a bit for each one below U+10000, a sorted list
// for those above.
class Code_Point_Set {
public:
    void Add(char32_t c);
    bool Has(char32_t c) const {
        if (c < 0x10000) return (bits_[c >> 6] >> (c & 63)) & 1;
        return Has_Beyond_Bmp(c);
    }

private:
    bool Has_Beyond_Bmp(char32_t c) const;
    std::array<uint64_t, 0x10000 / 64> bits_{};
    std::vector<char32_t> high_;
};

// The rules made ready for normalising many names (as
// Normalize_Object_Name does): the group characters as a set, so that a
// name is looked at once before the groups' pass.  Keeps its own copy of
// the rules.
class Object_Name_Normalizer {
public:
    Object_Name_Normalizer(const std::vector<std::string>& WordCompatible, int32_t SinKyuCharacter);
    explicit Object_Name_Normalizer(const Name_Match_Rules& rules);
    bool Normalize(std::string& name) const;
    std::string Normalized(std::string_view name) const;
    bool Uses(const std::vector<std::string>& WordCompatible, int32_t SinKyuCharacter) const {
        return sin_kyu_ == SinKyuCharacter && groups_ == WordCompatible;
    }

private:
    bool Holds_Group_Character(std::string_view name) const;
    bool May_Change(std::string_view name) const;
    // Whether the name holds a character of the set (true at once when a group holds a stray byte).
    bool Holds_Any(std::string_view name, const Code_Point_Set& set) const;

    std::vector<std::string> groups_;
    int32_t sin_kyu_;
    Code_Point_Set chars_;     // every character of the groups
    Code_Point_Set changing_;  // those and, with SinKyuCharacter 1, the traditional forms
    bool stray_ = false;    // a group holds a stray byte
};

// Normalises a name in place.  For each group in order and each character
// of the group from the first, the first occurrence of that character (only
// that one) becomes the group's first character; then, with SinKyuCharacter
// 1, every traditional form becomes its new form.  Returns true when the
// name held any group character (the groups' first characters included) or,
// with the option on, any traditional form.
bool Normalize_Object_Name(std::string& name, const std::vector<std::string>& WordCompatible, int32_t SinKyuCharacter);
bool Normalize_Object_Name(std::string& name, const Name_Match_Rules& rules);

// True when the text needs the input method on: a character above U+0100.
bool Name_Needs_IME(const std::string& text);

// The normalised form of a name, for building and searching a name index.
std::string Normalized_Object_Name(std::string_view name, const Name_Match_Rules& rules);

// Looks a name up in a name index (a String SortingSearch of normalised
// names): the name is normalised, the index entries with exactly that name
// are tried in the order of their sorted run, and the first entry that
// `accept` takes (for instance: its period contains the date) is returned;
// -1 for the empty name or when no entry is taken.
int32_t Search_Object_Name_Index(const SortingSearch& index, std::string_view name, const Name_Match_Rules& rules,
                                 const std::function<bool(int32_t entry)>& accept);

// Trims the variable of blanks (U+0020 only) at both ends and returns the
// trimmed text with every Tab, LF and CR removed (the variable keeps them).
std::string Trim_Object_Name(std::string& name);

// One pair of the traditional/new form table.
struct Old_New_Character_Pair {
    char32_t Old_Form;
    char32_t New_Form;
};
// The 289 pairs, in table order.
std::span<const Old_New_Character_Pair> Old_New_Character_Table();
