/*
 * Pins down exact results of small number helpers: comparisons, number texts, digit counts, bit
 * strings, searches, numbered names and conversions to whole numbers. Most tests run a table of
 * inputs and expected results, with rows placed on both sides of the point where a rule changes.
 * Out-of-range values are handled in two ways: some helpers throw std::overflow_error, others
 * return a fallback chosen by the caller.
 */
#include "common/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

TEST(Numbers, MinMaxTiesAndBounds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Neither is greater: Get_Min gives the first, Get_Max the second.
    EXPECT_TRUE(std::isnan(Get_Min(nan, 1.0)));
    // Every comparison with a NaN is false, so the order of the arguments decides the result: here
    // the NaN comes first and is dropped, while Get_Min above keeps it.
    EXPECT_EQ(Get_Max(nan, 1.0), 1.0);
    EXPECT_EQ(Get_Min(2, 1), 1);
    EXPECT_EQ(Get_Max(2, 1), 2);

    struct Case {
        double v, b1, b2;
        int32_t expected;
    };
    // The result is 1 strictly between the bounds, 0 on a bound and -1 outside, with the bounds in
    // either order. When both bounds are 3, the value 3 lies on a bound and gives 0.
    const Case cases[] = {
        {5, 1, 10, 1},  {5, 10, 1, 1},   {1, 1, 10, 0}, {10, 1, 10, 0},
        {0, 1, 10, -1}, {11, 10, 1, -1}, {3, 3, 3, 0},  {4, 3, 3, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check_Between(c.v, c.b1, c.b2), c.expected) << c.v << " " << c.b1 << " " << c.b2;

    // It works out as if the lower bound came first: 5 is raised to 10, then cut to 1.
    EXPECT_EQ(Limit_Value(5, 10, 1), 1);  // crossed bounds: the upper bound wins
    EXPECT_EQ(Limit_Value(-3, 0, 9), 0);
    EXPECT_EQ(Limit_Value(12, 0, 9), 9);
    EXPECT_EQ(Limit_Value(4, 0, 9), 4);
}

TEST(Numbers, GeneralNumberText) {
    struct Case {
        double v;
        const char* text;
    };
    // Fifteen significant digits at most. A number with 15 integer digits is written out, while
    // 1e15 needs 16 and takes an exponent; on the small side 0.0001 is written out and 1e-5 is
    // not. Exponents have a sign and at least two digits.
    const Case doubles[] = {
        {0, "0"},
        {0.5, "0.5"},
        {-2.5, "-2.5"},
        {1000, "1000"},
        {1e20, "1E+20"},
        {1.5e-5, "1.5E-05"},
        {1e-5, "1E-05"},
        {0.0001, "0.0001"},
        {123456789012345, "123456789012345"},
        {1e15, "1E+15"},
        {1.0 / 3, "0.333333333333333"},
        {999.5, "999.5"},
        {2.675, "2.675"},
        {-1.25e-7, "-1.25E-07"},
        {1.23456789012345678e17, "1.23456789012346E+17"},
    };
    for (const Case& c : doubles) EXPECT_EQ(General_Number_Text(c.v), c.text) << c.v;

    struct FCase {
        float v;
        const char* text;
    };
    // Floats get seven digits. The type of the argument matters: 139.7f widened to double would
    // show as 139.699996948242.
    const FCase singles[] = {
        {0.1f, "0.1"},         {1234567.0f, "1234567"}, {16777216.0f, "1.677722E+07"}, {3.14159265f, "3.141593"},
        {-0.00002f, "-2E-05"}, {139.7f, "139.7"},
    };
    for (const FCase& c : singles) EXPECT_EQ(General_Number_Text(c.v), c.text) << c.v;
}

TEST(Numbers, DigitCounts) {
    struct Case {
        double v;
        int32_t integer_digits, decimals;
    };
    // Zero counts as one integer digit, but other values below 1 count as none, and the sign is
    // not counted. 1.5e-5 has six decimals because it is 0.000015 written out.
    const Case cases[] = {
        {0, 1, 0}, {1000, 4, 0}, {999.5, 3, 1},  {0.25, 0, 2},   {0.05, 0, 2}, {-12.5, 2, 1}, {1e20, 21, 0},
        {1, 1, 0}, {9.99, 1, 2}, {100000, 6, 0}, {1.5e-5, 0, 6}, {1e-5, 0, 5}, {0.001, 0, 3}, {-0.5, 0, 1},
    };
    for (const Case& c : cases) {
        // -9 is no valid count, so an output left unset would fail.
        int32_t i = -9, d = -9;
        Get_Digit_Count(c.v, i, d);
        EXPECT_EQ(i, c.integer_digits) << c.v;
        EXPECT_EQ(d, c.decimals) << c.v;
    }
    // Exact powers of ten, whose logarithms come out just below the integer.
    for (int e = 0; e <= 15; ++e) {
        int32_t i = 0, d = 0;
        Get_Digit_Count(std::pow(10.0, e), i, d);
        // For e = 3 a logarithm of 2.9999999999999996, cut to 2, would give three digits for 1000
        // instead of four.
        EXPECT_EQ(i, e + 1) << e;
    }
}

TEST(Numbers, FormatNumberWidth) {
    struct Case {
        double v;
        int32_t i, d;
        int16_t group;
        const char* text;
    };
    // The integer positions, the point and the decimals set the width. Shorter texts are filled
    // with blanks on the left, a minus sign uses an integer position, and commas come on top, so
    // "1,234,567" fits seven positions. 2.675 is stored slightly below its decimal value, so
    // binary rounding would give 2.67. As a long number loses its leading digits without an error,
    // callers must pass enough positions.
    const Case cases[] = {
        {3.14159, 2, 2, 0, " 3.14"},   {1234567, 7, 0, -1, "1,234,567"},
        {1234567, 7, 0, 0, "1234567"}, {2.675, 1, 2, 0, "2.68"},  // decimal rounding, halves away from zero
        {0.125, 1, 2, 0, "0.13"},      {-0.125, 2, 2, 0, "-0.13"},
        {12345, 2, 0, 0, "45"},                                    // too long: the leftmost characters go
        {5, 3, 0, 0, "  5"},           {-0.001, 1, 2, 0, "0.00"},  // no minus sign on a zero
        {9.996, 1, 2, 0, "0.00"},                                  // a carry adds a digit, which is cut off
        {0.5, 1, 0, 0, "1"},           {1e20, 21, 0, -1, "100,000,000,000,000,000,000"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format_Number_Width(c.v, c.i, c.d, c.group), c.text) << c.v;
    // One more integer position holds the carry that the table's 9.996 loses.
    EXPECT_EQ(Format_Number_Width(9.996, 2, 2, 0), "10.00");
}

TEST(Numbers, FormatNumberAuto) {
    struct Case {
        double v;
        int16_t group;
        const char* text;
    };
    // Small values are written out in full: 1.5e-5 gives "0.000015" here but "1.5E-05" from
    // General_Number_Text.
    const Case cases[] = {
        {-12.5, 0, "-12.5"}, {0.5, 0, "0.5"},         {1234567, -1, "1,234,567"}, {-1234, -1, "-1,234"},
        {0, 0, "0"},         {0.00001, 0, "0.00001"}, {1.5e-5, 0, "0.000015"},    {123.456, 0, "123.456"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format_Number_Auto(c.v, c.group), c.text) << c.v;
}

TEST(Numbers, CharacterConversions) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Digits, points and hyphens are kept in their narrow form and the rest is dropped. A text
    // with no digit gives nothing, but "1-2" stays as it is, so the result need not be a valid
    // number.
    const Case hankaku[] = {
        {"－１２．５円", "-12.5"}, {".", ""},      {"-", ""}, {"1-2", "1-2"}, {"abc", ""},
        {"約３,０００人", "3000"}, {"0.5", "0.5"},
    };
    for (const Case& c : hankaku) EXPECT_EQ(To_Hankaku_Number(c.in), c.out) << c.in;

    // Only full-width letters, digits and the wide space change. Brackets, wide punctuation and
    // half-width kana stay.
    const Case narrow[] = {
        {"ＡＢＣｘｙｚ０９", "ABCxyz09"},
        {"東京　都", "東京 都"},
        {"（１）", "（1）"},
        {"ｶﾅ，．", "ｶﾅ，．"},
        {"Ｚｚ", "Zz"},
    };
    for (const Case& c : narrow) EXPECT_EQ(Convert_Wide_to_Narrow(c.in), c.out) << c.in;

    EXPECT_EQ(Replace_Comma_Space("a,b,,c"), "a b  c");
}

TEST(Numbers, BitStrings) {
    EXPECT_EQ(Long_to_BitString(6), "110");
    EXPECT_EQ(BitString_to_Long("110"), 6);
    // The highest bit comes first and leading zeros are left out, so zero has no characters at
    // all. Negative values give the same empty text and therefore do not survive a round trip.
    EXPECT_EQ(Long_to_BitString(0), "");
    EXPECT_EQ(Long_to_BitString(-5), "");
    EXPECT_EQ(BitString_to_Long("1x1"), 5);  // other characters count as 0
    EXPECT_EQ(BitString_to_Long(""), 0);
    EXPECT_EQ(Long_to_BitString(2147483647), std::string(31, '1'));
    EXPECT_EQ(BitString_to_Long(std::string(31, '1')), 2147483647);
    // 32 characters are accepted here because the first is 0: the value decides about overflow,
    // not the length. The next line is 2^31, one above the largest int32_t.
    EXPECT_EQ(BitString_to_Long("0" + std::string(31, '1')), 2147483647);
    EXPECT_THROW(BitString_to_Long("1" + std::string(31, '0')), std::overflow_error);

    std::mt19937 rng(7);
    for (int k = 0; k < 1000; ++k) {
        // The mask clears the sign bit, leaving 0 to 2^31 - 1, the values that survive both ways.
        // The fixed seed repeats the same values on each run.
        int32_t v = int32_t(rng() & 0x7FFFFFFF);
        EXPECT_EQ(BitString_to_Long(Long_to_BitString(v)), v);
    }
}

TEST(Numbers, ArraySearches) {
    // The old 9s show that a search replaces what the list held.
    std::vector<int32_t> idx{9, 9, 9};
    EXPECT_EQ(Find_Long_Value_All({3, 1, 3}, 3, 3, idx), 2);
    EXPECT_EQ(idx, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(Find_Long_Value_All({3, 1, 3}, 3, 7, idx), 0);
    // With no match the list still has one element, a zero, so callers must go by the returned
    // count and not by the list's size.
    EXPECT_EQ(idx, (std::vector<int32_t>{0}));
    EXPECT_EQ(Find_Long_Value_All({3, 1, 3}, 2, 3, idx), 1);  // only the first `count`
    EXPECT_EQ(Find_Integer_Value_All({int16_t(-1), 0, -1}, 3, int16_t(-1), idx), 2);
    EXPECT_EQ(idx, (std::vector<int32_t>{0, 2}));

    std::vector<std::string> names{"a", "B", "b", "b"};
    // The first match wins, 2 and not 3, and "B" at position 1 is passed over because case counts.
    EXPECT_EQ(Search_String_Array(names, "b"), 2);
    EXPECT_EQ(Search_String_Array(names, "A"), -1);

    EXPECT_EQ(Bool_to_CheckValue(true), 1);
    EXPECT_EQ(Bool_to_CheckValue(false), 0);
    EXPECT_TRUE(CheckValue_to_Bool(1));
    EXPECT_FALSE(CheckValue_to_Bool(0));
    EXPECT_FALSE(CheckValue_to_Bool(2));
}

TEST(Numbers, NumberedNames) {
    // One more than the highest number found after the prefix; the gap at 2 is not filled. "Layer"
    // has the prefix but no number, and "X9" lacks the prefix.
    EXPECT_EQ(Get_Numbered_Name("L", {"L1", "L3", "Layer", "X9"}), "L4");
    EXPECT_EQ(Get_Numbered_Name("L", {}), "L1");
    EXPECT_EQ(Get_Numbered_Name("レイヤ", {"レイヤ2", "レイヤ10", "レイ"}), "レイヤ11");
    EXPECT_EQ(Get_Numbered_Name("L", {"L 5"}), "L6");  // leading blanks are skipped
    EXPECT_THROW(Get_Numbered_Name("L", {"L99999999999"}), std::overflow_error);

    // Reads the longest number at the start and ignores the rest. In "1e" the exponent has no
    // digits, so only the 1 counts.
    EXPECT_EQ(Lenient_Number_Value(" 12.5abc"), 12.5);
    EXPECT_EQ(Lenient_Number_Value("-3e2x"), -300);
    EXPECT_EQ(Lenient_Number_Value("1e"), 1);
    EXPECT_EQ(Lenient_Number_Value(""), 0);
    EXPECT_EQ(Lenient_Number_Value("abc"), 0);

    EXPECT_EQ(Round_to_Long(7.5), 8);
    // Halves go to the even neighbour: 7.5 to 8, 6.5 to 6. Format_Number_Width differs, taking
    // halves away from zero.
    EXPECT_EQ(Round_to_Long(6.5), 6);
    EXPECT_EQ(Round_to_Long(-2.5), -2);
    EXPECT_THROW(Round_to_Long(3e9), std::overflow_error);
}

TEST(Numbers, WholeNumbersReadFromFilesStayInTheirRange) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double v;
        int32_t rounded, truncated;
        int64_t truncated64;
    };
    // The range applies to the result, not the input: 2147483647.6 rounds to 2147483648 and is
    // refused, but truncates to 2147483647 and is taken. No double equals 2^63 - 1, so that
    // literal becomes 2^63 and is refused, while -2^63 is exact and fits.
    const Case cases[] = {
        {12.5, 12, 12, 12},
        {-2.5, -2, -2, -2},
        {2147483647.4, 2147483647, 2147483647, 2147483647},
        {-2147483648.0, int32_t(-2147483647 - 1), int32_t(-2147483647 - 1), -2147483648LL},
        {2147483647.6, -7, 2147483647, 2147483647},
        {-2147483649.0, -7, -7, -2147483649LL},
        {1e10, -7, -7, 10000000000LL},
        {9223372036854775807.0, -7, -7, -7},  // 2^63 as a double
        {-9223372036854775808.0, -7, -7, INT64_MIN},
        {1e30, -7, -7, -7},
        {inf, -7, -7, -7},
        {-inf, -7, -7, -7},
        {nan, -7, -7, -7},
    };
    for (const Case& c : cases) {
        // The fallback -7 is no case's true result, so it appears only where the value was
        // refused. C++ leaves the cast of a NaN or an out-of-range double undefined, so the
        // helpers must check before they convert.
        EXPECT_EQ(Rounded_Int32_or(c.v, -7), c.rounded) << c.v;
        EXPECT_EQ(Truncated_Int32_or(c.v, -7), c.truncated) << c.v;
        EXPECT_EQ(Truncated_Int64_or(c.v, -7), c.truncated64) << c.v;
    }
}
