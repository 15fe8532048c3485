// The numbers of the texts the XML readers read: the number at the start
// of a word, exactly as Lenient_Number_Value converts it (common/numbers.h),
// with a fast path for the plain decimals the files are made of ("35.6812",
// "-12", "139."), which converts them in one pass: a decimal of at most 19
// digits whose digits make a whole number below 2^53 and has at most 22
// decimal places is that whole number divided by a power of ten, both held
// exactly in a double, so the one rounding of the division is the correct
// rounding that Lenient_Number_Value gives.  Everything else (exponents,
// longer or larger numbers, leading blanks, no number at all) goes to
// Lenient_Number_Value.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/numbers.h"
#include "common/powers_of_ten.h"

// The conversion, or with Plain_Only its fast path alone: 0 with `*after`
// null when the bytes do not start with such a plain decimal (or it is
// followed by an exponent), else the value with `*after` past its last
// digit.
template <bool Plain_Only> inline double Xml_Number_Scan(std::string_view t, const char** after) {
    const char* p = t.data();
    const char* const end = p + t.size();
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    uint64_t whole = 0;
    int digits = 0, decimals = 0;
    while (p < end && unsigned(*p - '0') < 10) whole = whole * 10 + unsigned(*p++ - '0'), ++digits;
    if (p < end && *p == '.') {
        ++p;
        while (p < end && unsigned(*p - '0') < 10) whole = whole * 10 + unsigned(*p++ - '0'), ++digits, ++decimals;
    }
    // More than 19 digits may have overflowed: the slow path counts them.
    if (digits == 0 || digits > 19 || whole > (uint64_t(1) << 53) || (p < end && (*p == 'e' || *p == 'E'))) {
        if constexpr (Plain_Only) {
            *after = nullptr;
            return 0;
        } else {
            return Lenient_Number_Value(t);
        }
    }
    if constexpr (Plain_Only) *after = p;
    const double value = decimals == 0 ? double(whole) : double(whole) / Exact_Powers_Of_Ten[decimals];
    return negative ? -value : value;
}

inline double Xml_Number_Value(std::string_view t) { return Xml_Number_Scan<false>(t, nullptr); }

// The plain decimal at the start of [p, end): true with the value and
// `after` past its last digit, false when there is none (Xml_Number_Value
// then takes the slow path).
inline bool Xml_Plain_Decimal(const char* p, const char* end, double& value, const char*& after) {
    value = Xml_Number_Scan<true>(std::string_view(p, std::size_t(end - p)), &after);
    return after != nullptr;
}
