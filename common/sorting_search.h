// SortingSearch: a typed list of Long, Single, Double or String values,
// sorted once into a position index and searched by binary search widened to
// the run of equal values.
//
// Use: AddInit(type), one Add* call of that type per value, AddEnd(); or one
// Set_Data_* call; then any queries.  Positions are 0-based positions in the
// order of adding (or in the source array).
//
// The sort is a Shell sort with the gaps n/2, n/4, ..., 1.  Equal values end
// in the order this sort leaves them, and callers depend on that order (it
// decides, for instance, which of two objects of the same name a lookup
// finds first), so it must not be replaced by another sort.
//
// Strings compare by their UTF-16 code units (case-sensitive, no locale).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A value handed to or returned by the list: a number or a text.
using SortingSearch_Value = std::variant<int32_t, float, double, std::string>;

// Misuse of the list.  Error_Number() is 513 for a wrong type code or an
// append of the wrong type, 13 for a search value that does not convert to
// the list's type, 6 for a number out of the type's range, 9 for a position
// outside the sorted values.
class SortingSearch_Error : public std::runtime_error {
public:
    SortingSearch_Error(int32_t number, const std::string& message) : std::runtime_error(message), number_(number) {}
    int32_t Error_Number() const { return number_; }

private:
    int32_t number_;
};

// Texts kept in one block: their bytes one after another, and where each
// text lies there, in the order of a sort.  One allocation holds them all,
// rather than one for each text.
class SortingSearch_Texts {
public:
    std::size_t size() const { return heads_.size(); }
    std::string_view operator[](std::size_t k) const {
        return std::string_view(bytes_.data() + starts_[k], starts_[k + 1] - starts_[k]);
    }
    void clear();
    // Takes the first n texts of the source; entry k becomes source[order[k]].
    void Assign(const std::vector<std::string>& source, int32_t n, const std::vector<int32_t>& order);
    // The first eight bytes of a text as one number that orders as the
    // texts do where two such numbers differ.
    static uint64_t Head(std::string_view text);
    // Compare_Utf16_Order(key, entry k), the key's Head given; most
    // comparisons are decided by the heads kept beside the entries.
    int Compare(std::string_view key, uint64_t key_head, std::size_t k) const;

private:
    // The texts lie one after another in their order, so that entry k ends
    // where entry k + 1 starts: n + 1 starts, the last one the end.
    std::vector<char> bytes_;
    std::vector<std::size_t> starts_;
    std::vector<uint64_t> heads_;
};

class SortingSearch {
public:
    // Value type codes (the standard variant type codes).
    static constexpr int32_t Type_Long = 3;
    static constexpr int32_t Type_Single = 4;
    static constexpr int32_t Type_Double = 5;
    static constexpr int32_t Type_String = 8;

    // Number of values sorted by the last AddEnd or Set_Data call.
    int32_t NumofData() const { return num_; }
    // The type code of the list being filled (0 before any AddInit or
    // Set_Data); queries use the type of the last sort.
    int32_t Value_Type() const { return type_; }

    // Number of distinct values occurring more than once.
    int32_t SameValue_Number() const;
    // Number of distinct values.
    int32_t EachValue_Number() const;
    // The distinct values, ascending; returns their number.
    int32_t EachValue_Alley(std::vector<SortingSearch_Value>& EachValue) const;
    // Each value that occurs more than once, once, ascending; returns their number.
    int32_t SameValue_Alley(std::vector<SortingSearch_Value>& SameValue) const;

    // The number of values equal to SearchValue, or -1 when none (then
    // DataNumberAlley is left untouched); DataNumberAlley receives their
    // positions in sorted order.  SearchValue is first converted to the
    // list's type (to a Long with halves to even, to a text by its general
    // number text); throws SortingSearch_Error 13 when it cannot be.
    int32_t SearchData_Allay(const SortingSearch_Value& SearchValue, std::vector<int32_t>& DataNumberAlley) const;
    // The position of the first of the equal values in sorted order, or -1.
    int32_t SearchData_One(const SortingSearch_Value& SearchValue) const;
    // The run of values equal to a text, found as SearchData_Allay finds
    // it but without copying the key or the positions: its length (0 when
    // none) and, in first, its first place in sorted order, so that
    // DataPosition(first + i) are the positions.  A list of another type
    // converts the text as SearchData_Allay does.
    int32_t Find_Text_Run(std::string_view key, int32_t& first) const;

    // Position of the a-th smallest / a-th largest value (a from 0).
    int32_t DataPosition(int32_t a) const;
    int32_t DataPositionRev(int32_t a) const;
    // The a-th smallest / a-th largest value.
    SortingSearch_Value DataPositionValue(int32_t a) const;
    SortingSearch_Value DataPositionRevValue(int32_t a) const;

    // Starts a new list of the type (3, 4, 5 or 8; others throw error 513 and
    // change nothing).  The last sort stays queryable until AddEnd.
    void AddInit(int32_t DataValueType);
    // Room for n more values of the list's type, so that appending them
    // moves none of those before.
    void AddReserve(int32_t n);
    // Append one value; a value of another type than the list's throws
    // error 513 and stores nothing.
    void AddLong(int32_t Value);
    void AddSingle(float Value);
    void AddDouble(double Value);
    void AddString(std::string Value);
    // Sorts every value appended since AddInit (also those appended before
    // an earlier AddEnd), keeping their adding positions.
    void AddEnd();

    // Takes the first n values of the array and sorts them in one step; the
    // list's type becomes the array's and the appended values are dropped.
    // n outside 0..size throws error 9.
    void Set_Data_Long(int32_t n, const std::vector<int32_t>& Source_Data);
    void Set_Data_Single(int32_t n, const std::vector<float>& Source_Data);
    void Set_Data_Double(int32_t n, const std::vector<double>& Source_Data);
    void Set_Data_String(int32_t n, const std::vector<std::string>& Source_Data);

private:
    template <class T> auto& Sorted();
    template <class T> const auto& Sorted() const;
    template <class T> std::vector<T>& Added();
    template <class T> void Add(int32_t type, T&& value);
    template <class T> void Set_Data(int32_t type, int32_t n, const std::vector<T>& source);
    int32_t Find(const SortingSearch_Value& key, int32_t& first) const;
    int32_t Walk(bool repeated_only, std::vector<SortingSearch_Value>* out) const;
    void Check_Position(int32_t a) const;
    void Restore_Added();
    void Clear_Sorted();

    int32_t type_ = 0;  // type of the values being appended

    // The last sort: values ascending and their positions.
    int32_t sorted_type_ = 0;
    int32_t num_ = 0;
    std::vector<int32_t> index_;
    std::vector<int32_t> sorted_long_;
    std::vector<float> sorted_single_;
    std::vector<double> sorted_double_;
    SortingSearch_Texts sorted_string_;

    // The values appended since AddInit, in adding order.  After AddEnd they
    // are moved into the sorted arrays and brought back only when another
    // value is appended (added_taken_).
    std::vector<int32_t> added_long_;
    std::vector<float> added_single_;
    std::vector<double> added_double_;
    std::vector<std::string> added_string_;
    bool added_taken_ = false;
};

// Sorts the first n values in place by the same Shell sort and returns
// their source positions in ascending order.  Numbers compare numerically,
// texts by UTF-16 code units, and every number sorts before every text.
std::vector<int32_t> ShellSort_Index(int32_t n, std::vector<SortingSearch_Value>& values);

// Three-way comparison of two UTF-8 texts in the order of their UTF-16 code
// units (which differs from the byte order only for characters above U+FFFF
// against those from U+E000 to U+FFFF).
int Compare_Utf16_Order(std::string_view a, std::string_view b);
