/*
 * Converts between numbers and their texts, with helpers for bit strings, list searches, numbered
 * names and range-checked integer conversion. Number output rests on two routines: one writes up
 * to a given count of significant digits, the other a fixed count of decimals. The automatic
 * format first counts a value's digits from its general text, then passes those counts to the
 * fixed-width format. Out-of-range values either throw std::overflow_error or give a fallback
 * chosen by the caller, depending on the function.
 */
#include "common/numbers.h"

#include "common/text_split.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

void Trim_Trailing_Zeros(std::string& s) {
    // Without a point the zeros are part of the value: "100" must not become "1".
    if (s.find('.') == std::string::npos) return;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
}

// Writes `v` with at most `digits` significant digits, in plain form or, for very large and small
// sizes, with an exponent of at least two digits such as "1E+15".
std::string General_Text(double v, int digits) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (v == 0) return "0";
    char buf[400];
    // The scientific form comes first because its exponent is taken after rounding: 999999.96 at 7
    // digits becomes 1.000000e+06, so the exponent is 6, not 5. to_chars writes no terminator,
    // which the strchr and atoi below need.
    char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1).ptr;
    *end = 0;
    const char* e = std::strchr(buf, 'e');
    int exponent = std::atoi(e + 1);
    if (exponent < -4 || exponent >= digits) {
        std::string mantissa(static_cast<const char*>(buf), e);
        Trim_Trailing_Zeros(mantissa);
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return mantissa + tail;
    }
    // The decimals are chosen so that the significant digits still number `digits`: 123.45 at 15
    // digits has exponent 2 and gets 12 decimals, whose trailing zeros are then trimmed.
    end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, digits - 1 - exponent).ptr;
    std::string s(buf, end);
    Trim_Trailing_Zeros(s);
    return s;
}

// The value rounded to `decimals` places, halves away from zero, working on
// its 15-digit decimal form (so 2.675 gives 2.68, as a person expects).
std::string Fixed_Text(double v, int decimals, bool group) {
    if (!std::isfinite(v)) return General_Text(v, 15);
    if (decimals < 0) decimals = 0;
    bool negative = v < 0;
    double a = std::fabs(v);
    std::string digits;
    int point = 1;  // digits before the decimal point
    if (a == 0) {
        digits = "0";
    } else {
        char buf[64];
        // One digit before the point and 14 after give the 15 digits; 2.675 yields
        // "267500000000000" with point = 1.
        std::snprintf(buf, sizeof buf, "%.14e", a);
        const char* e = std::strchr(buf, 'e');
        for (const char* p = buf; p < e; ++p)
            if (*p != '.') digits += *p;
        point = std::atoi(e + 1) + 1;
    }
    // Values below 1 get leading zeros so that one digit stands before the point: 0.05 has point =
    // -1, takes two zeros and becomes "005...".
    if (point <= 0) {
        digits.insert(0, std::size_t(1 - point), '0');
        point = 1;
    }
    std::size_t keep = std::size_t(point) + std::size_t(decimals);
    if (digits.size() < keep) digits.append(keep - digits.size(), '0');
    // Rounds on the first dropped digit. For 2.675 to 2 decimals, keep is 3 and digits[3] is '5',
    // so the '7' before it becomes '8'.
    if (digits.size() > keep && digits[keep] >= '5') {
        std::size_t i = keep;
        bool carry = true;
        while (carry && i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                carry = false;
            }
        }
        // A carry out of the first digit adds one in front, and point and keep move with it: 9.99
        // to 1 decimal turns "99" into "100", read as 10.0.
        if (carry) {
            digits.insert(digits.begin(), '1');
            ++point;
            ++keep;
        }
    }
    digits.resize(keep);
    std::string int_part = digits.substr(0, std::size_t(point));
    std::string frac = digits.substr(std::size_t(point));
    std::size_t nz = int_part.find_first_not_of('0');
    int_part = nz == std::string::npos ? "0" : int_part.substr(nz);
    // A value that rounds to zero loses its sign: -0.004 to 2 decimals is "0.00".
    if (digits.find_first_not_of('0') == std::string::npos) negative = false;
    if (group) {
        std::string g;
        int n = int(int_part.size());
        for (int i = 0; i < n; ++i) {
            // A comma goes in wherever the digits left are a multiple of three: for 1234567 before
            // indexes 1 and 4, giving 1,234,567.
            if (i > 0 && (n - i) % 3 == 0) g += ',';
            g += int_part[std::size_t(i)];
        }
        int_part = g;
    }
    std::string s = negative ? "-" : "";
    s += int_part;
    if (decimals > 0) s += "." + frac;
    return s;
}

}  // namespace

std::string General_Number_Text(double value) { return General_Text(value, 15); }
std::string General_Number_Text(float value) { return General_Text(double(value), 7); }
std::string General_Number_Text(int32_t value) { return std::to_string(value); }

double Lenient_Number_Value(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    std::string num;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) num += t[i++];
    bool any_digit = false;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') num += t[i++], any_digit = true;
    if (i < t.size() && t[i] == '.') {
        num += t[i++];
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') num += t[i++], any_digit = true;
    }
    if (!any_digit) return 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t j = i + 1;
        std::string ex = "e";
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ex += t[j++];
        bool exp_digit = false;
        while (j < t.size() && t[j] >= '0' && t[j] <= '9') ex += t[j++], exp_digit = true;
        // An exponent counts only when it has digits: "12e" and "12e+" both read as 12.
        if (exp_digit) num += ex;
    }
    return std::strtod(num.c_str(), nullptr);
}

int32_t Round_to_Long(double value) {
    if (std::isnan(value)) throw std::overflow_error("オーバーフローしました。");
    double r = std::nearbyint(value);  // the default rounding mode: halves to even
    // The test is on the rounded value: 2147483647.4 rounds down and passes, 2147483647.5 rounds
    // to 2147483648 and throws. Infinities fail here as well.
    if (r < -2147483648.0 || r > 2147483647.0) throw std::overflow_error("オーバーフローしました。");
    return int32_t(r);
}

void Get_Digit_Count(double value, int32_t& integer_digits, int32_t& decimals) {
    if (!std::isfinite(value)) {
        integer_digits = 1;
        decimals = 0;
        return;
    }
    if (value == 0) {
        integer_digits = 1;
    } else {
        // Passing the logarithm through 15 digits removes tiny errors that would make floor() drop
        // a digit at exact powers of ten. For 1000 it is 3, so 4 digits; for 0.05 floor gives -2,
        // and the resulting -1 is stored as 0.
        double lg = std::strtod(General_Text(std::log10(std::fabs(value)), 15).c_str(), nullptr);
        double d = std::floor(lg) + 1;
        integer_digits = d < 0 ? 0 : int32_t(d);
    }
    std::string text = General_Text(value, 15);
    std::size_t e = text.find("E");
    std::size_t dot = text.find('.');
    if (text.find("E+") != std::string::npos) {
        decimals = 0;
    } else if (e != std::string::npos) {
        // E- form: the value's own decimal places.
        int32_t mantissa_decimals = dot == std::string::npos ? 0 : int32_t(e - dot - 1);
        // Skips "E-" and adds the exponent to the mantissa's decimals: 1.5E-07 has 1 + 7 = 8.
        decimals = mantissa_decimals + std::atoi(text.c_str() + e + 2);
    } else {
        decimals = dot == std::string::npos ? 0 : int32_t(text.size() - dot - 1);
    }
}

std::string Format_Number_Width(double value, int32_t integer_digits, int32_t decimals, int16_t group_flag) {
    int32_t separators = group_flag == -1 ? (integer_digits - 1) / 3 : 0;
    int64_t width = int64_t(integer_digits) + decimals + separators + (decimals > 0 ? 1 : 0);
    // The blanks guarantee enough characters to cut the field from the right. With 12.3, 5 integer
    // digits and 1 decimal, the width is 7 and the last 7 characters are three blanks and "12.3".
    std::string s(std::size_t(integer_digits > 0 ? integer_digits : 0), ' ');
    s += Fixed_Text(value, decimals, group_flag == -1);
    if (width <= 0) return "";
    if (std::size_t(width) >= s.size()) return s;
    return s.substr(s.size() - std::size_t(width));
}

std::string Format_Number_Auto(double value, int16_t group_flag) {
    int32_t int_digits = 0, decimals = 0;
    Get_Digit_Count(value, int_digits, decimals);
    // The fixed text writes a 0 before the point, so 0.5 needs one integer digit or its "0" would
    // be cut off. The sign takes another place.
    if (int_digits == 0) int_digits = 1;
    if (value < 0) ++int_digits;
    return Format_Number_Width(value, int_digits, decimals, group_flag);
}

// Keeps digits, minus signs and points, narrowed where full-width, and drops other characters, so
// "１２．５ｍ" gives "12.5". The order and number of signs and points are not checked.
std::string To_Hankaku_Number(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 1;
        char32_t c = Utf8_Char_At(text, i, &len);
        i += len;
        if (c == U'－' || c == U'-')
            out += '-';
        else if (c == U'．' || c == U'.')
            out += '.';
        else if (c >= U'0' && c <= U'9')
            out += char(c);
        else if (c >= U'０' && c <= U'９')
            out += char('0' + (c - U'０'));
    }
    if (out == "." || out == "-") out.clear();
    return out;
}

// Narrows only full-width Latin letters, digits and the ideographic space; other characters,
// full-width punctuation included, keep their original bytes.
std::string Convert_Wide_to_Narrow(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 1;
        char32_t c = Utf8_Char_At(text, i, &len);
        if (c >= U'Ａ' && c <= U'Ｚ')
            out += char('A' + (c - U'Ａ'));
        else if (c >= U'ａ' && c <= U'ｚ')
            out += char('a' + (c - U'ａ'));
        else if (c >= U'０' && c <= U'９')
            out += char('0' + (c - U'０'));
        else if (c == U'　')
            out += ' ';
        else
            out.append(text.substr(i, len));
        i += len;
    }
    return out;
}

// Working by byte is enough for UTF-8, since a comma's byte never occurs inside a multi-byte
// character.
std::string Replace_Comma_Space(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c == ',') c = ' ';
    return s;
}

// Each higher bit goes in front, so 5 grows as "1", "01", "101". The 64-bit `p` can pass 2^30
// without overflow; zero and negative values give an empty text.
std::string Long_to_BitString(int32_t value) {
    std::string s;
    for (int64_t p = 1; p <= value; p *= 2) s.insert(s.begin(), (value & p) ? '1' : '0');
    return s;
}

int32_t BitString_to_Long(std::string_view text) {
    std::vector<char32_t> chars;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len = 1;
        chars.push_back(Utf8_Char_At(text, i, &len));
        i += len;
    }
    int64_t v = 0;
    std::size_t n = chars.size();
    for (std::size_t k = 1; k <= n; ++k) {
        // Characters other than '1' count as 0 but still hold a place, so "1x1" is 5. Only a '1'
        // beyond place 31 throws; longer runs of leading zeros are accepted.
        if (chars[n - k] != U'1') continue;
        if (k > 31) throw std::overflow_error("オーバーフローしました。");
        v += int64_t(1) << (k - 1);
    }
    return int32_t(v);
}

int32_t Search_String_Array(const std::vector<std::string>& list, std::string_view text) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == text) return int32_t(i);
    return -1;
}

namespace {

// With no match the result is 0 yet `indices` holds a single 0, so callers must go by the returned
// count, not the vector's size. A count beyond the list is clipped.
template <class T> int32_t Find_All(const std::vector<T>& list, int32_t count, T value, std::vector<int32_t>& indices) {
    indices.clear();
    int32_t n = std::min<int32_t>(count, int32_t(list.size()));
    for (int32_t i = 0; i < n; ++i)
        if (list[std::size_t(i)] == value) indices.push_back(i);
    int32_t found = int32_t(indices.size());
    if (found == 0) indices.assign(1, 0);
    return found;
}

}  // namespace

int32_t Find_Long_Value_All(const std::vector<int32_t>& list, int32_t count, int32_t value,
                            std::vector<int32_t>& indices) {
    return Find_All(list, count, value, indices);
}

int32_t Find_Integer_Value_All(const std::vector<int16_t>& list, int32_t count, int16_t value,
                               std::vector<int32_t>& indices) {
    return Find_All(list, count, value, indices);
}

int32_t Bool_to_CheckValue(bool value) { return value ? 1 : 0; }
// Only 1 is true; other nonzero values such as 2 or -1 are false.
bool CheckValue_to_Bool(int32_t check_value) { return check_value == 1; }

// Takes the largest number that follows the base name and adds one: "Map" among "Map2" and "Map10"
// gives "Map11". With no numbered name it gives "Map1".
std::string Get_Numbered_Name(std::string_view base_name, const std::vector<std::string>& names) {
    double largest = 0;
    for (const std::string& name : names) {
        if (name.compare(0, base_name.size(), base_name) != 0 || name.size() < base_name.size()) continue;
        double v = Lenient_Number_Value(std::string_view(name).substr(base_name.size()));
        if (v > largest) largest = v;
    }
    int32_t n = Round_to_Long(largest);
    // Stops before n + 1 would overflow; larger numbers already threw in the rounding.
    if (n == std::numeric_limits<int32_t>::max()) throw std::overflow_error("オーバーフローしました。");
    return std::string(base_name) + std::to_string(n + 1);
}

int32_t Rounded_Int32_or(double value, int32_t outside) {
    const double r = std::nearbyint(value);
    // NaN fails both comparisons and so gives `outside`, as it does in the two functions below.
    return r >= -2147483648.0 && r <= 2147483647.0 ? int32_t(r) : outside;
}
int32_t Truncated_Int32_or(double value, int32_t outside) {
    // The bounds are open and lie one beyond the int32 range because the fraction is cut off:
    // 2147483647.9 still gives 2147483647.
    return value > -2147483649.0 && value < 2147483648.0 ? int32_t(value) : outside;
}
int64_t Truncated_Int64_or(double value, int64_t outside) {
    // 2^63 is exact as a double; every double below it in size converts.
    return value >= -9223372036854775808.0 && value < 9223372036854775808.0 ? int64_t(value) : outside;
}
