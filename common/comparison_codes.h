// The comparison codes of conditions, by their stored numbers: the search
// conditions of attribute data (`Search_Condition::Comparison`, kept in
// data files) and the record conditions of the fixed-length converter
// (`Limit_Condition::Kind`, kept in layout files).  One table gives each
// code its captions and one function decides whether a value passes, so
// a bare number does not compile where a code is meant; the codecs cast
// with `Stored_Number` and `Stored_Comparison_Code`, which keep a number
// no row has as it is (it passes nothing and has no caption).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

enum class Comparison_Code : int32_t {
    Less = 0,           // 未満
    Less_Equal = 1,     // 以下
    Equal = 2,          // 等しい
    Greater_Equal = 3,  // 以上
    Greater = 4,        // より大きい
    Not_Equal = 5,      // 以外
};

constexpr int32_t Stored_Number(Comparison_Code c) { return static_cast<int32_t>(c); }
constexpr Comparison_Code Stored_Comparison_Code(int32_t n) { return static_cast<Comparison_Code>(n); }

struct Comparison_Row {
    Comparison_Code Code;
    const char* Caption;  // as the windows list the choice
    const char* Word;     // after the value in a condition's text ("100以上")
};

inline constexpr std::array<Comparison_Row, 6> Comparisons = {{
    {Comparison_Code::Less, "未満", "未満"},
    {Comparison_Code::Less_Equal, "以下", "以下"},
    {Comparison_Code::Equal, "等しい", "に等しい"},
    {Comparison_Code::Greater_Equal, "以上", "以上"},
    {Comparison_Code::Greater, "より大きい", "より大きい"},
    {Comparison_Code::Not_Equal, "以外", "以外"},
}};

// Row n is the code of stored number n, so a window's choice n is that code.
static_assert([] {
    for (std::size_t i = 0; i < Comparisons.size(); ++i)
        if (Stored_Number(Comparisons[i].Code) != static_cast<int32_t>(i)) return false;
    return true;
}());

constexpr bool Is_Comparison_Code(Comparison_Code c) {
    return Stored_Number(c) >= 0 && static_cast<std::size_t>(Stored_Number(c)) < Comparisons.size();
}

// The row of a code, or nullptr for a number no row has.
constexpr const Comparison_Row* Comparison_Of(Comparison_Code c) {
    return Is_Comparison_Code(c) ? &Comparisons[static_cast<std::size_t>(Stored_Number(c))] : nullptr;
}

// Whether a value passes the condition, given how it orders against the
// condition's value: negative below it, 0 the same, positive above it.
constexpr bool Comparison_Holds(Comparison_Code c, int order) {
    switch (c) {
    case Comparison_Code::Less: return order < 0;
    case Comparison_Code::Less_Equal: return order <= 0;
    case Comparison_Code::Equal: return order == 0;
    case Comparison_Code::Greater_Equal: return order >= 0;
    case Comparison_Code::Greater: return order > 0;
    case Comparison_Code::Not_Equal: return order != 0;
    }
    return false;
}
