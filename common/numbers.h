// Small value routines: minimum and maximum, bounds tests and clamping,
// digit counts and right-aligned number texts, full-width to half-width
// conversions, bit strings, searches of arrays, check-box values, numbered
// names.  None of them keeps state.
//
// Number texts follow one convention throughout the system, the "general
// number text": up to 15 significant digits for a Double and 7 for a Single,
// no trailing zeros, a leading zero before the point ("0.5"), and E notation
// ("1E+20", "1.5E-05") below 0.0001 and from 10^digits on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// ---- comparisons -----------------------------------------------------------

// The smaller of two values; the first when neither is greater.
template <class A, class B> std::common_type_t<A, B> Get_Min(const A& a, const B& b) { return (a > b) ? b : a; }

// The larger of two values; the second when neither is greater.
template <class A, class B> std::common_type_t<A, B> Get_Max(const A& a, const B& b) { return (a > b) ? a : b; }

// 0 when the value equals either bound, 1 when it lies strictly between
// them (bounds in either order), -1 otherwise.
template <class T, class B1, class B2> int32_t Check_Between(const T& value, const B1& bound1, const B2& bound2) {
    if (value == bound1 || value == bound2) return 0;
    if ((bound1 < value && value < bound2) || (bound2 < value && value < bound1)) return 1;
    return -1;
}

// The value clamped: the lower bound when below it, then the upper bound
// when above it (with crossed bounds the upper bound wins).
template <class T, class L, class U> T Limit_Value(T value, const L& lower, const U& upper) {
    if (value < lower) value = lower;
    if (value > upper) value = upper;
    return value;
}

// Exchanges two values, whatever their type.
template <class T> void Swap_Value(T& a, T& b) {
    using std::swap;
    swap(a, b);
}

// ---- number texts ----------------------------------------------------------

// The general number text of a Double (15 significant digits).
std::string General_Number_Text(double value);
// The general number text of a Single (7 significant digits).
std::string General_Number_Text(float value);
// Plain decimal text of a Long.
std::string General_Number_Text(int32_t value);

// The leading number of a text, read leniently: leading blanks are skipped
// and reading stops at the first character that cannot continue a number
// (sign, digits, one point, an exponent).  No number gives 0.
double Lenient_Number_Value(std::string_view text);

// Conversion of a number to a Long with halves rounded to even.  Throws
// std::overflow_error outside the Long range (and for NaN).
int32_t Round_to_Long(double value);

// Integer digits and decimals of a value.  Integer digits: 1 for 0,
// otherwise floor(log10|value|) + 1 (log rounded to 15 digits, so 1000
// counts 4), and 0 for every value below 1 in size.  Decimals: the digits
// after the point in the value's general number text, 0 for E+ forms; for
// E- forms the value's own decimal places (1.5E-05 gives 6, 1E-05 gives 5).
void Get_Digit_Count(double value, int32_t& integer_digits, int32_t& decimals);

// The value rounded (halves away from zero) to `decimals` places, with a
// leading zero, a minus sign for negatives and "," grouping when
// group_flag is -1, then right-aligned: `integer_digits` blanks are put in
// front and the rightmost (integer digits + decimals + separators + point)
// characters are returned.  A longer number loses its leftmost characters.
std::string Format_Number_Width(double value, int32_t integer_digits, int32_t decimals, int16_t group_flag);

// The value with all its own decimals, right-aligned to its own width
// (a minus sign counts as one more integer digit).
std::string Format_Number_Auto(double value, int16_t group_flag);

// ---- character conversions -------------------------------------------------

// The numeric characters of a text in half-width form: "－"/"-" give "-",
// "．"/"." give ".", full-width and half-width digits give digits; every
// other character is dropped.  A result of just "." or "-" becomes empty.
std::string To_Hankaku_Number(std::string_view text);

// Full-width Latin letters and digits and the ideographic space made
// half-width; nothing else changes.
std::string Convert_Wide_to_Narrow(std::string_view text);

// Every comma replaced by a blank.
std::string Replace_Comma_Space(std::string_view text);

// ---- bit strings -----------------------------------------------------------

// Binary form, most significant bit first; 0 and negatives give "".
std::string Long_to_BitString(int32_t value);
// The Long whose binary form the text is (last character = lowest bit,
// characters other than "1" count as 0).  Throws std::overflow_error when
// the value does not fit a Long.
int32_t BitString_to_Long(std::string_view text);

// ---- array searches --------------------------------------------------------

// Index of the first element equal to the text (exact, with case), or -1.
int32_t Search_String_Array(const std::vector<std::string>& list, std::string_view text);

// Number of elements among the first `count` equal to `value`; `indices`
// receives their indices ascending, or the single element 0 when none.
int32_t Find_Long_Value_All(const std::vector<int32_t>& list, int32_t count, int32_t value,
                            std::vector<int32_t>& indices);
int32_t Find_Integer_Value_All(const std::vector<int16_t>& list, int32_t count, int16_t value,
                               std::vector<int32_t>& indices);

// ---- check boxes and names -------------------------------------------------

// Check-box value of a Boolean: 1 ticked, 0 not.
int32_t Bool_to_CheckValue(bool value);
// True only for a ticked box (1); 0 and 2 (greyed) give false.
bool CheckValue_to_Bool(int32_t check_value);

// The base name followed by one more than the largest number that follows
// the base name in the list ("L" with L1, L3, Layer gives "L4").  Throws
// std::overflow_error when such a number exceeds a Long.
std::string Get_Numbered_Name(std::string_view base_name, const std::vector<std::string>& names);

// ---- numbers read from files -------------------------------------------------

// A number read from a file as a whole number: rounded to the nearest (halves
// to even), or cut toward zero, when the result fits the type; `outside` for
// anything else (too large, infinite, NaN), so that no damaged value turns
// into an undefined conversion.
int32_t Rounded_Int32_or(double value, int32_t outside);
int32_t Truncated_Int32_or(double value, int32_t outside);
int64_t Truncated_Int64_or(double value, int64_t outside);
