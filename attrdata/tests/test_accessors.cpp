// Column typing, value storage, statistics, classes and missing values.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "attrdata/tests/attr_fixture.h"

using namespace attr_test;

namespace {

// One column of cell texts and the storage type expected for the column as a whole. The type
// belongs to the column, not to the cell, so one text out of hundreds can decide it.
struct Typing_Case {
    std::vector<std::string> texts;
    int32_t storage;
};

}  // namespace

// Each case gives the chooser a complete column. 0 to 255 fits a Byte, 256 or -1 needs the 16-bit
// Integer, 40000 passes 32767 and needs a Long, and 3000000000 passes 2147483647 and needs a
// Double. Fractions take a Single while seven significant digits are enough: 1.2345678 has eight,
// so it needs a Double. Range counts as well: 1E39 has one digit but lies beyond the largest
// Single. Blank and non-numeric texts leave the choice as it was.
TEST(ColumnTyping, SmallestStorageThatHoldsTheColumn) {
    std::vector<std::string> bytes;
    for (int v = 0; v <= 255; ++v) bytes.push_back(std::to_string(v));
    // Works on a copy, so that the extra text of one case does not stay in the column of the next.
    auto with = [&](const char* extra) {
        std::vector<std::string> t = bytes;
        t.push_back(extra);
        return t;
    };
    const Typing_Case cases[] = {
        {bytes, Storage_Byte},
        {with("256"), Storage_Integer},
        {with("-1"), Storage_Integer},
        {with("40000"), Storage_Long},
        {with("3000000000"), Storage_Double},
        {with("2.5"), Storage_Single},
        {with("1.2345678"), Storage_Double},
        // An integer part with a zero in it is significant: 1000000.5 would
        // lose its fraction in a Single.
        {with("1000000.5"), Storage_Double},
        {with("100.12345"), Storage_Double},
        // A fraction written without a point still needs a floating type.
        {with("5E-1"), Storage_Single},
        {with(""), Storage_Byte},
        {with("abc"), Storage_Byte},
        {with("-32769"), Storage_Long},
        // The column's least and greatest values together choose.
        {{"-1", "300"}, Storage_Integer},
        {{"300", "-1", "0"}, Storage_Integer},
        {{"-32768", "32767"}, Storage_Integer},
        {{"32767", "-32769"}, Storage_Long},
        {{"-2147483648", "2147483647"}, Storage_Long},
        {{"5", "-2147483649"}, Storage_Double},
        {{"1E3", "-1"}, Storage_Integer},
        {{"1E10", "1"}, Storage_Double},
        {{"-1E400"}, Storage_Double},
        {{"2E3", "1.5"}, Storage_Single},
        {{"1E39"}, Storage_Double},
        {{"255", "0", ""}, Storage_Byte},
    };
    // The unit is made anew for each case because the chooser is handed a variable it may change;
    // a column that stays numeric must give it back as it was. The last text is printed since it
    // is the one that tips the `with` columns.
    for (const auto& c : cases) {
        std::string unit = "人";
        EXPECT_EQ(Choose_Storage_Type(unit, static_cast<int32_t>(c.texts.size()), c.texts, true), c.storage)
            << "last text " << c.texts.back();
        EXPECT_EQ(unit, "人");
    }
}

// Sign, point, exponent and the zeros before the first other digit do not count, but zeros after
// it do: 0.5 has one digit, 10.5 has three and 100.12345 has eight, which is why that last text
// calls for a Double in the test above.
TEST(ColumnTyping, SignificantDigits) {
    const std::pair<const char*, int> cases[] = {
        {"0.5", 1},  {".5", 1},        {"-12.5", 3}, {"10.5", 3}, {"1.5E+10", 2},
        {"-0.5", 1}, {"1.2345678", 8}, {"123", 3},   {"-123", 3}, {"100.12345", 8},
    };
    for (auto [t, n] : cases) EXPECT_EQ(Count_Significant_Digits(t), n) << t;
}

// Commas, blanks and full-width forms are read through, and reading ends at the first character
// that cannot continue the number: "-7.25x" gives -7.25 and "1e", whose exponent has no digits,
// gives 1. A text that does not begin with a number gives 0 and no error.
TEST(ColumnTyping, LenientNumberReading) {
    const std::pair<const char*, double> cases[] = {
        {"1,234", 1234},
        {"50%", 50},
        {"1.5E3", 1500},
        {"abc", 0},
        {"", 0},
        {" 12 34 ", 1234},
        {"-7.25x", -7.25},
        {".5", 0.5},
        {"1e", 1},
        {"+3", 3},
        {"1,234,567.5", 1234567.5},
        {"E5", 0},
        // Full-width forms read as their half-width ones.
        {"１２．５", 12.5},
        {"－３", -3},
        {"＋７", 7},
        {"１，２３４", 1234},
        {"　４２", 42},
        {"１．５Ｅ３", 1500},
        {"−2", -2},
        {"５０％", 50},
        {"不明", 0},
    };
    for (auto [t, v] : cases) EXPECT_DOUBLE_EQ(Parse_Data_Number(t), v) << t;
    // Which texts hold a number at all: the others are listed as problems.
    for (const char* t : {"1", "-7.25x", "50%", "１２．５", " 3", "1e", ".5"}) EXPECT_TRUE(Is_Data_Number_Text(t)) << t;
    // The value alone cannot tell "abc" from a real zero, as both read as 0, so this check has to
    // be asked separately. A digit somewhere in the text is not enough: "E5" and "$5" are refused
    // because the number must come first.
    for (const char* t : {"", "abc", "不明", "E5", "-", "．", "$5"}) EXPECT_FALSE(Is_Data_Number_Text(t)) << t;

    // Texts of any length keep their value (they were cut at 79 characters).
    const std::string zeros(90, '0');
    // Values too large for a double stop at the largest finite one instead of becoming infinite,
    // and values too small become 0. 9007199254740993 is 2^53 + 1, halfway between two doubles,
    // and goes to the even neighbour 9007199254740992. The comparison below is exact, unlike the
    // one for the short texts, which allows a few units in the last place.
    const std::pair<std::string, double> long_cases[] = {
        {"1" + zeros, 1e90},
        {"-1" + zeros + ".5", -1e90},
        {"0." + zeros + "1", 1e-91},
        {"1" + zeros + "e-90", 1},
        {"1e400", DBL_MAX},
        {"-1e400", -DBL_MAX},
        {"1e-400", 0},
        {"9007199254740993", 9007199254740992.0},
        {"1,234" + std::string(40, ' ') + "5", 12345},
    };
    for (const auto& [t, v] : long_cases) EXPECT_EQ(Parse_Data_Number(t), v) << t;

    // Plain decimals of up to 17 digits read as strtod reads them (correctly rounded).
    std::mt19937 rng(3);
    // The generator has a fixed seed, so a failing text comes up again on the next run.
    for (int k = 0; k < 200000; ++k) {
        std::string t = rng() % 4 == 0 ? "-" : "";
        const int digits = 1 + static_cast<int>(rng() % 17);
        // The draw runs from -1 to `digits`. With three digits, 0 gives ".ddd", 1 gives "d.dd",
        // and both -1 and 3 leave the point out, because the loop below only reaches places 0 to
        // 2.
        const int point = static_cast<int>(rng() % (digits + 2)) - 1;  // -1: no point
        for (int d = 0; d < digits; ++d) {
            if (d == point) t += '.';
            t += static_cast<char>('0' + rng() % 10);
        }
        ASSERT_EQ(Parse_Data_Number(t), std::strtod(t.c_str(), nullptr)) << t;
    }
}

// Plain_Decimal_Value either takes the whole text or refuses it and leaves the value alone. The
// slow lambda below states what counts as plain, and random texts, half of the non-empty ones with
// a byte replaced, are put to both.
TEST(ColumnTyping, PlainDecimalsAreTakenExactlyWhenPlain) {
    // The quick reading against a digit-by-digit one: texts of digits with
    // a sign, a point and one byte of any value (0 to 255) at any place, of
    // every length up to 20, so that the byte falls at each place of an
    // eight-byte step.
    auto plain = [](std::string_view t, double& value, std::size_t& dot) {
        std::size_t i = 0;
        const bool negative = !t.empty() && t[0] == '-';
        if (!t.empty() && (t[0] == '-' || t[0] == '+')) ++i;
        uint64_t m = 0;
        int digits = 0, decimals = 0;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++digits) m = m * 10 + uint64_t(t[i] - '0');
        dot = std::string_view::npos;
        if (i < t.size() && t[i] == '.') {
            // The position counts from the start of the text, sign included: in "-1.5" the point
            // is at 2. Without a point it stays npos.
            dot = i++;
            for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++decimals) m = m * 10 + uint64_t(t[i] - '0');
        }
        digits += decimals;
        // Fifteen digits is the limit because any such whole number is below 2^53 and so exact in
        // a double, as is the power of ten it is divided by; the result is then rounded only once.
        // Leading zeros count towards the limit. Longer texts may wrap `m`, which does no harm as
        // they are refused here.
        if (i != t.size() || digits == 0 || digits > 15) return false;
        const double v = double(m) / std::pow(10.0, decimals);
        value = negative ? -v : v;
        return true;
    };
    std::mt19937 rng(11);
    for (int k = 0; k < 300000; ++k) {
        std::string t = rng() % 5 == 0 ? "-" : rng() % 9 == 0 ? "+" : "";
        const int digits = static_cast<int>(rng() % 21);
        const int point = static_cast<int>(rng() % (digits + 2)) - 1;
        for (int d = 0; d < digits; ++d) {
            if (d == point) t += '.';
            t += static_cast<char>('0' + rng() % 10);
        }
        // The emptiness test must come first, since the place is drawn modulo the length. The new
        // byte may also be a digit, a sign or a point, so a changed text can still be plain.
        if (!t.empty() && rng() % 2) t[rng() % t.size()] = static_cast<char>(rng() % 256);
        double want = -1, got = -1;
        // Both start at a position that is not npos, so a reader that accepts a text without a
        // point but forgets to report npos fails the comparison below.
        std::size_t want_dot = 7, got_dot = 7;
        const bool ok = plain(t, want, want_dot);
        // The text alone in a block of its size, so that a read past its
        // end is caught where reads are checked.
        const std::unique_ptr<char[]> block(new char[std::max<std::size_t>(t.size(), 1)]);
        std::memcpy(block.get(), t.data(), t.size());
        ASSERT_EQ(Plain_Decimal_Value(std::string_view(block.get(), t.size()), got, &got_dot), ok) << t;
        if (ok) {
            ASSERT_EQ(got, want) << t;
            ASSERT_EQ(got_dot, want_dot) << t;
        } else {
            ASSERT_EQ(got, -1) << t;  // untouched
        }
    }
}

// The unit cell doubles as the type mark of the column. Upper and lower case are alike, but the
// whole word must match: "CATS" is an ordinary unit of a numeric column.
TEST(ColumnTyping, UnitWordsChooseTheKind) {
    EXPECT_EQ(Get_Unit_Data_Kind("cat"), Data_Category);
    EXPECT_EQ(Get_Unit_Data_Kind("STR"), Data_String);
    EXPECT_EQ(Get_Unit_Data_Kind("CATS"), Data_Numeric);
    EXPECT_EQ(Get_Unit_Data_Kind(""), Data_Numeric);
}

TEST(ValueStorage, NumbersTextsAndSingles) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Point, {0, 1, 2});
    // 1234 does not fit a Byte, so the column becomes an Integer one. The blank is a missing value
    // because Item passes the missing flag unless told otherwise.
    const int32_t a = f.Item(L, "a", "", Texts({"1,234", "12%", ""}));
    EXPECT_EQ(Get_Data_StorageType(f.ad, a, L), Storage_Integer);
    EXPECT_EQ(Get_Data_Value(f.ad, a, 0, L), 1234);
    EXPECT_EQ(Get_Data_Value(f.ad, a, 1, L), 12);
    EXPECT_TRUE(Check_Missing_Value(f.ad, a, 2, L));
    EXPECT_EQ(Get_Missing_Count(f.ad, a, L), 1);

    const int32_t s = f.Item(L, "s", "", Texts({"0.1", "0.7", "2.5"}));
    EXPECT_EQ(Get_Data_StorageType(f.ad, s, L), Storage_Single);
    // Widening the stored Single directly would give 0.10000000149011612. The getter has to return
    // the double nearest to the seven-digit decimal instead, so that a value shows as it was
    // typed.
    EXPECT_EQ(Get_Data_Value(f.ad, s, 0, L), 0.1);  // exactly the Double 0.1
    EXPECT_EQ(Get_Data_Values(f.ad, s, L)[1], 0.7);
    // Every Single reads back as its seven-digit text (ties of the exact
    // binary value round to even), one by one or as a column.
    std::mt19937 rng(5);
    // Random bit patterns reach negative, tiny and huge Singles alike; infinities and NaN are
    // skipped. The halves add ties: 1000000.5 has eight digits and must read as 1000000, while
    // 1000001.5 must read as 1000002.
    for (int k = 0; k < 300000; ++k) {
        uint32_t bits = rng();
        float x = 0;
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x)) continue;
        if (k % 3 == 0) x = static_cast<float>(rng() % 20000000) / 2;  // halves: exact ties at 7 digits
        // Row 0 of the item lies at First_Cell in the array of Singles. Writing there directly
        // brings the bit pattern to the getters without a trip through text parsing.
        f.ad.Single_Cells[Get_Item_Ref(f.ad, s, L).First_Cell] = x;
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(x));
        const double want = std::strtod(buf, nullptr);
        ASSERT_EQ(Get_Data_Value(f.ad, s, 0, L), want) << buf;
        ASSERT_EQ(Get_Data_Values(f.ad, s, L)[0], want) << buf;
    }

    const int32_t t = f.Item(L, "t", "str", Texts({"x", "", "z"}));
    EXPECT_EQ(Get_Data_Kind(f.ad, t, L), Data_String);
    EXPECT_EQ(Get_Data_String(f.ad, t, 2, L), "z");
    EXPECT_TRUE(Check_Missing_Value(f.ad, t, 1, L));
    EXPECT_EQ(Get_Data_Value(f.ad, t, 0, L), 0);
    EXPECT_EQ(Get_Item_Ref(f.ad, t, L).Valid_Num, 2);

    // Integers round half to even and stay inside the storage type.
    Set_Data_Value(f.ad, 2.5, a, 0, L);
    EXPECT_EQ(Get_Data_Value(f.ad, a, 0, L), 2);
    Set_Data_Value(f.ad, 3.5, a, 0, L);
    EXPECT_EQ(Get_Data_Value(f.ad, a, 0, L), 4);
    // Setting one value does not widen the column: it stays an Integer column, and 1e9 is held at
    // its upper end, 32767. A text given as a variant, as in the next call, is read as a number
    // first.
    Set_Data_Value(f.ad, 1e9, a, 0, L);
    EXPECT_EQ(Get_Data_Value(f.ad, a, 0, L), 32767);
    Set_Data_Value(f.ad, Data_Variant{std::string("77")}, a, 1, L);
    EXPECT_EQ(Get_Data_Value(f.ad, a, 1, L), 77);
    f.Expect_Consistent();
}

// A column with no title, no unit and only blank cells is refused, and the refusal must come
// before any count is raised. The totals are copied beforehand because the call works on the same
// data set.
TEST(ValueStorage, RefusedColumnChangesNothing) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Point, {0, 1});
    const Data_Totals before = f.ad.Data_Count;
    EXPECT_FALSE(Add_DataItem(f.ad, f.env, L, "", "", Texts({"", ""}), true));
    EXPECT_EQ(f.ad.Layers[L].Item_Num, 0);
    EXPECT_EQ(f.ad.Data_Count.DataItem_Num, before.DataItem_Num);
    // A title alone is enough.
    EXPECT_TRUE(Add_DataItem(f.ad, f.env, L, "t", "", Texts({"", ""}), true));
    f.Expect_Consistent();
}

// A category row stores the place of its name in the sorted class list, so "b", "a", "c" become 1,
// 0, 2. The names stand in the class array shared by the items, from the item's own class start
// onwards.
TEST(Categories, SortedNamesAndValues) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Area, {0, 1, 2});
    const int32_t c = f.Item(L, "c", "CAT", Texts({"b", "a", "c"}));
    EXPECT_EQ(Get_Data_Kind(f.ad, c, L), Data_Category);
    EXPECT_EQ(Get_Data_StorageType(f.ad, c, L), Storage_Byte);
    ASSERT_EQ(Get_Data_ClassCount(f.ad, c, L), 3);
    const int32_t first = Get_Data_ClassStart(f.ad, c, L);
    EXPECT_EQ(f.ad.Classes[first].Name, "a");
    EXPECT_EQ(f.ad.Classes[first + 1].Name, "b");
    EXPECT_EQ(f.ad.Classes[first + 2].Name, "c");
    EXPECT_EQ(Get_Data_Values(f.ad, c, L), (std::vector<double>{1, 0, 2}));
    EXPECT_EQ(Get_Data_CategoryName(f.ad, c, 0, L), "b");
    EXPECT_EQ(Get_All_Object_Class(f.ad, c, L), (std::vector<int32_t>{1, 0, 2}));
    f.Expect_Consistent();
}

// Taking the blanks as missing would leave this column without a single category. When nothing but
// blanks is present they form one category with an empty name, and no row counts as missing.
TEST(Categories, AllEmptyWithMissingFlagIsOneEmptyCategory) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Area, {0, 1});
    const int32_t c = f.Item(L, "c", "CAT", Texts({"", ""}));
    EXPECT_EQ(Get_Data_ClassCount(f.ad, c, L), 1);
    EXPECT_EQ(f.ad.Classes[Get_Data_ClassStart(f.ad, c, L)].Name, "");
    EXPECT_EQ(Get_Missing_Count(f.ad, c, L), 0);
    f.Expect_Consistent();
}

// Category numbers are kept in a Byte, so 0 to 255 is the full range and a 257th name no longer
// fits. The item then becomes a text item and its unit is rewritten to "STR", which keeps the unit
// word and the kind in agreement.
TEST(Categories, At257DistinctTextsTheColumnBecomesText) {
    for (int distinct : {256, 257}) {
        Fixture f;
        // Object number -1 makes rows without a map object, which lets a layer be longer than the
        // twelve objects of the fixture's map.
        std::vector<int32_t> objs(static_cast<size_t>(distinct), -1);
        const int32_t L = f.Layer("L", Layer_Point, objs);
        std::vector<std::string> texts;
        for (int k = 0; k < distinct; ++k) texts.push_back("v" + std::to_string(k));
        const int32_t c = f.Item(L, "c", "CAT", texts);
        if (distinct == 256) {
            EXPECT_EQ(Get_Data_Kind(f.ad, c, L), Data_Category);
            EXPECT_EQ(Get_Data_ClassCount(f.ad, c, L), 256);
            // Sorting as text puts "v10" before "v2", so category numbers differ from row numbers
            // here, and the right name comes back only through the stored number.
            EXPECT_EQ(Get_Data_CategoryName(f.ad, c, 0, L), "v0");
            EXPECT_EQ(Get_Data_CategoryName(f.ad, c, 255, L), "v255");
        } else {
            EXPECT_EQ(Get_Data_Kind(f.ad, c, L), Data_String);
            EXPECT_EQ(Get_Data_Unit(f.ad, c, L), "STR");
            EXPECT_EQ(Get_Data_String(f.ad, c, 256, L), "v256");
        }
        f.Expect_Consistent();
    }
}

// Items of the layers stand one after another in a single array, each layer holding the number of
// its first. An item added to an early layer therefore moves the items behind it, together with
// the missing entries and classes that belong to them.
TEST(Insertion, ItemInEarlierLayerShiftsLaterLayers) {
    Fixture f;
    const int32_t A = f.Layer("A", Layer_Point, {0, 1, 2});
    f.Item(A, "a0", "", Texts({"1", "2", "3"}));
    const int32_t B = f.Layer("B", Layer_Point, {3, 4});
    f.Item(B, "b0", "", Texts({"", "7"}));
    f.Item(B, "b1", "CAT", Texts({"p", "q"}));
    const int32_t E = f.Layer("E", Layer_Point, {5});
    // A layer without items: its first item is where its next item goes.
    EXPECT_EQ(f.ad.Layers[E].Item_Num, 0);
    EXPECT_EQ(f.ad.Layers[E].First_Item, f.ad.Data_Count.DataItem_Num);
    EXPECT_EQ(Get_Missing_Count(f.ad, 0, B), 1);

    // Before this call A starts at 0, B at 1 and E at 3, with one, two and no items. The new item
    // goes in at 1, so B moves to 2 and E to 4. The start of the empty layer E has to move too, or
    // e0 would later land among B's items.
    f.Item(A, "a1", "", Texts({"4", "5", "6"}));
    EXPECT_EQ(f.ad.Layers[A].First_Item, 0);
    EXPECT_EQ(f.ad.Layers[B].First_Item, 2);
    EXPECT_EQ(f.ad.Layers[E].First_Item, 4);
    // The new item took the slot of b0 but none of its missing entries.
    EXPECT_EQ(Get_Missing_Count(f.ad, 1, A), 0);
    EXPECT_EQ(Get_Data_Values(f.ad, 1, A), (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(Get_Data_Title(f.ad, 0, B), "b0");
    EXPECT_TRUE(Check_Missing_Value(f.ad, 0, 0, B));
    EXPECT_EQ(Get_Data_Value(f.ad, 0, 1, B), 7);
    EXPECT_EQ(Get_Data_CategoryName(f.ad, 1, 1, B), "q");
    f.Item(E, "e0", "CAT", Texts({"x"}));
    EXPECT_EQ(Get_Data_CategoryName(f.ad, 0, 0, E), "x");
    f.Expect_Consistent();
    EXPECT_FALSE(Check_Layer_Missing(f.ad, A));
    EXPECT_TRUE(Check_Layer_Missing(f.ad, B));
}

TEST(Insertion, EmptyLayersSharingAStartStayApart) {
    // Layers made before any item all start at item 0; filling them in any
    // order keeps every run inside the array and apart from the others.
    Fixture f;
    const int32_t A = f.Layer("A", Layer_Point, {0, 1});
    const int32_t B = f.Layer("B", Layer_Point, {2, 3});
    const int32_t C = f.Layer("C", Layer_Point, {4});
    // B is filled while A and C are still empty and share its start, then A gets an item in front
    // of it and C one behind. Titles and values are checked per layer, since a wrongly moved start
    // would show another layer's item.
    f.Item(B, "b0", "CAT", Texts({"u", "v"}));
    f.Item(A, "a0", "", Texts({"1", ""}));
    f.Item(C, "c0", "", Texts({"9"}));
    f.Item(B, "b1", "", Texts({"3", "4"}));
    f.Expect_Consistent();
    EXPECT_EQ(Get_Data_Title(f.ad, 0, A), "a0");
    EXPECT_EQ(Get_Data_Title(f.ad, 1, B), "b1");
    EXPECT_EQ(Get_Data_CategoryName(f.ad, 0, 1, B), "v");
    EXPECT_EQ(Get_Data_Value(f.ad, 0, 0, C), 9);
    EXPECT_TRUE(Check_Missing_Value(f.ad, 0, 1, A));
}

TEST(Statistics, MedianReplacementAndFlags) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Point, {0, 1, 2, 3, 4});
    const int32_t a = f.Item(L, "a", "", Texts({"1", "2", "3", "4", ""}));
    const int32_t b = f.Item(L, "b", "", Texts({"3", "", "1", "2", ""}));
    const int32_t c = f.Item(L, "c", "", Texts({"-5", "3", "", "0", "1"}));
    // An even number of valid values gives the mean of the middle two, (2 + 3) / 2 = 2.5. Missing
    // rows are left out: b has only 1, 2 and 3. The flag list holds one entry more than there are
    // rows, and that last one is false.
    EXPECT_EQ(Get_Data_Median(f.ad, a, L), 2.5);
    EXPECT_EQ(Get_Data_Median(f.ad, b, L), 2);
    EXPECT_EQ(Get_Missing_Flags(f.ad, b, L), (std::vector<bool>{false, true, false, false, true, false}));
    // Column c runs from -5 to 3. Replacement -1 gives one below the least value, -6, and 1 gives
    // one above the greatest, 4; 0 and the unlisted code 5 give 0. With absolute values the ends
    // count as 5 and 3, so the results are 3 - 1 = 2 and 5 + 1 = 6; the 0 in the column plays no
    // part.
    const struct {
        int32_t replacement;
        bool absolute;
        double expect;
    } cases[] = {{-1, false, -6}, {0, false, 0}, {1, false, 4}, {-1, true, 2}, {1, true, 6}, {5, false, 0}};
    for (const auto& k : cases) {
        const std::vector<double> v = Get_Data_Values_MissingSet(f.ad, c, L, k.replacement, k.absolute);
        EXPECT_EQ(v[2], k.expect) << k.replacement << " " << k.absolute;
        EXPECT_EQ(v[0], k.absolute ? 5 : -5);
    }
    // All rows missing: no valid value, statistics untouched, median 0.
    const int32_t d = f.Item(L, "d", "", Texts({"", "", "", "", ""}));
    EXPECT_EQ(Get_Item_Ref(f.ad, d, L).Valid_Num, 0);
    EXPECT_EQ(Get_Data_Median(f.ad, d, L), 0);
    EXPECT_EQ(Get_Object_Class(f.ad, d, 0, L), -1);
}

// Checks the stored statistics against Python's statistics module, so python3 must be on the path.
// Even columns hold doubles written with 17 digits, which restore them exactly; odd ones hold
// whole numbers that pass the 16-bit range.
TEST(Statistics, AgreeWithPythonOnRandomColumns) {
    std::mt19937_64 rng(20261215);
    std::uniform_real_distribution<double> uni(-1000.0, 1e6);
    std::uniform_int_distribution<int> ints(-40000, 40000);
    for (int column = 0; column < 6; ++column) {
        Fixture f;
        const int n = 50 + column * 97;
        std::vector<int32_t> objs(static_cast<size_t>(n), -1);
        const int32_t L = f.Layer("L", Layer_Point, objs);
        std::vector<std::string> texts;
        char buf[64];
        for (int k = 0; k < n; ++k) {
            // Rows 3, 14, 25 and so on are blank, so the counts and sums also show whether missing
            // rows are left out. Column 4 is shifted by 1e9, where a deviation taken from the sum
            // of squares would lose most of its digits.
            if (k % 11 == 3) {
                texts.push_back("");  // missing
                continue;
            }
            if (column % 2 == 0)
                std::snprintf(buf, sizeof buf, "%.17g", uni(rng) + (column == 4 ? 1e9 : 0));
            else
                std::snprintf(buf, sizeof buf, "%d", ints(rng));
            texts.push_back(buf);
        }
        const int32_t i = f.Item(L, "v", "", texts);
        const Data_Item& it = Get_Item_Ref(f.ad, i, L);
        EXPECT_EQ(it.Storage_Type, column % 2 == 0 ? Storage_Double : Storage_Long);

        char path[] = "/tmp/attr_stats_XXXXXX";
        const int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        close(fd);
        {
            // The block ends the stream's life, which flushes and closes the file before Python
            // opens it.
            std::ofstream out(path);
            const std::vector<double> v = Get_Data_Values(f.ad, i, L);
            const std::vector<bool> miss = Get_Missing_Flags(f.ad, i, L);
            for (int k = 0; k < n; ++k)
                if (!miss[k]) {
                    std::snprintf(buf, sizeof buf, "%.17g\n", v[k]);
                    out << buf;
                }
        }
        const std::string cmd = std::string(
                                    "python3 -c \"import statistics,sys;x=[float(l) for l in open(sys.argv[1])];"
                                    "print(repr(statistics.fmean(x)),repr(statistics.pstdev(x)),"
                                    "repr(statistics.median(x)),repr(sum(x)),len(x))\" ") +
                                path;
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        double mean = 0, sd = 0, median = 0, sum = 0;
        int count = 0;
        // popen succeeds as soon as the shell starts, so a missing or failing python3 shows up
        // here, as fewer than five numbers read.
        ASSERT_EQ(std::fscanf(p, "%lf %lf %lf %lf %d", &mean, &sd, &median, &sum, &count), 5);
        pclose(p);
        std::remove(path);
        // Relative difference; the small floor keeps an expected value of 0 from dividing by zero.
        // pstdev divides by the number of values, so Std_Dev is the population deviation. The
        // median is compared exactly, as it needs no long summation.
        auto rel = [](double a, double b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-300); };
        EXPECT_EQ(it.Valid_Num, count);
        EXPECT_LT(rel(it.Average, mean), 1e-12) << it.Average << " " << mean;
        EXPECT_LT(rel(it.Std_Dev, sd), 1e-12) << it.Std_Dev << " " << sd;
        EXPECT_LT(rel(it.Sum, sum), 1e-12);
        EXPECT_EQ(Get_Data_Median(f.ad, i, L), median);
        EXPECT_EQ(it.Range, it.Max_Value - it.Min_Value);
    }
}

// Values whose sum or squared deviations pass the largest double: the sum is
// infinite when the true sum is beyond the range and right otherwise, the
// mean and the deviation right, never NaN.  The oracle sums in long double,
// whose range holds these sums.
TEST(Statistics, SumsPastTheDoubleRange) {
    // Where long double is no wider than double, the expected sums would overflow as well, so the
    // test refuses to compile there.
    static_assert(LDBL_MAX_EXP > DBL_MAX_EXP, "the oracle needs a wider long double");
    const double M = DBL_MAX;
    // In {M, M} the sum is infinite but the mean is M and the deviation 0. In {M, M, -M} the
    // running sum leaves the range although the true sum is M, so a plain double total would stay
    // infinite.
    const std::vector<std::vector<double>> cases = {
        {M, M},
        {M, -M},
        {M, M, -M},
        {-M, -M, 1},
        {1e308, 1e308, 1e308, -1e308},
        {M, 1, 2},
        {-M, 0, M, 5e307},
        {1e200, 1e200, -1e200, 3},
        {1, 2, 3, 4},
    };
    for (const std::vector<double>& v : cases) {
        Fixture f;
        std::vector<int32_t> objs(v.size(), -1);
        const int32_t L = f.Layer("L", Layer_Point, objs);
        std::vector<std::string> texts;
        char buf[64];
        for (double e : v) {
            std::snprintf(buf, sizeof buf, "%.17g", e);
            texts.push_back(buf);
        }
        const int32_t i = f.Item(L, "v", "", texts);
        const Data_Item& it = Get_Item_Ref(f.ad, i, L);
        ASSERT_EQ(it.Valid_Num, int32_t(v.size())) << texts[0];
        long double sum = 0;
        for (double e : v) sum += e;
        const long double mean = sum / v.size();
        long double squares = 0;
        for (double e : v) squares += (e - mean) * (e - mean);
        const double want_sum = double(sum), want_mean = double(mean), want_sd = double(std::sqrt(squares / v.size()));
        auto near = [](double got, double want) {
            // Infinity needs its own comparison, because infinity minus infinity is NaN and would
            // fail the tolerance test. An expected 0 leaves no tolerance at all: the sum of {M,
            // -M} must be exactly 0.
            if (std::isinf(want)) return got == want;
            return std::fabs(got - want) <= 1e-12 * std::fabs(want);
        };
        EXPECT_TRUE(near(it.Sum, want_sum)) << texts[0] << " sum " << it.Sum << " want " << want_sum;
        EXPECT_TRUE(near(it.Average, want_mean)) << texts[0] << " mean " << it.Average << " want " << want_mean;
        EXPECT_TRUE(near(it.Std_Dev, want_sd)) << texts[0] << " sd " << it.Std_Dev << " want " << want_sd;
    }
}

TEST(Classes, NumericClassRule) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Point, {0, 1, 2, 3});
    const int32_t a = f.Item(L, "a", "", Texts({"100", "50", "10", ""}));
    const Data_Item& it = Get_Item_Ref(f.ad, a, L);
    // Set up three classes by hand: >= 60, >= 20, below.
    ASSERT_GE(it.Class_Num, 3);
    f.ad.Classes[it.First_Class].Lower_Value = 60;
    f.ad.Classes[it.First_Class + 1].Lower_Value = 20;
    // A value belongs to the first class whose lower limit it reaches: 100 reaches 60 and is class
    // 0, 50 reaches only 20 and is class 1. The item may have been given more than three classes,
    // so the rest get a limit far below the data. A missing row has class -1.
    for (int32_t k = 2; k < it.Class_Num; ++k) f.ad.Classes[it.First_Class + k].Lower_Value = -1e300;
    EXPECT_EQ(Get_Object_Class(f.ad, a, 0, L), 0);
    EXPECT_EQ(Get_Object_Class(f.ad, a, 1, L), 1);
    EXPECT_EQ(Get_Object_Class(f.ad, a, 3, L), -1);
    EXPECT_EQ(Get_All_Object_Class(f.ad, a, L)[3], -1);
}

// Addresses and names are lists separated by Tabs, paired by place. The addresses set the count:
// the second name of row 0 has no address and is dropped, and the third address of row 2 gets an
// empty name. The result is the largest number of links in a row.
TEST(Links, UrlTableWidth) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Point, {0, 1, 2});
    // These references point into the array of rows, which adding layer M below may move, so they
    // are used only before that.
    Layer_Object& r0 = f.ad.Layer_Objects[f.ad.Layers[L].First_Object];
    Layer_Object& r2 = f.ad.Layer_Objects[f.ad.Layers[L].First_Object + 2];
    r0.URL_Address = "http://a";
    r0.URL_Name = "A\tignored";
    r2.URL_Address = "http://x\thttp://y\thttp://z";
    r2.URL_Name = "X\tY";
    std::vector<std::vector<URL_Link>> table;
    EXPECT_EQ(Get_Layer_URL_Data(f.ad, L, table), 3);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0][0].Address, "http://a");
    EXPECT_EQ(table[0][0].Name, "A");
    EXPECT_EQ(table[2][2].Address, "http://z");
    // The first index is the link and the second the row: this is the second link of row 2.
    EXPECT_EQ(table[1][2].Name, "Y");
    EXPECT_EQ(table[2][2].Name, "");

    const int32_t M = f.Layer("M", Layer_Point, {3});
    // A layer without links gives -1, not 0.
    EXPECT_EQ(Get_Layer_URL_Data(f.ad, M, table), -1);
}

TEST(Getters, UnitInParentheses) {
    Fixture f;
    const int32_t L = f.Layer("L", Layer_Point, {0, 1});
    f.Item(L, "a", "人", Texts({"1", "2"}));
    f.Item(L, "b", "", Texts({"1", "2"}));
    f.Item(L, "c", "CAT", Texts({"x", "y"}));
    EXPECT_EQ(Get_Data_Unit_Paren(f.ad, 0, L), "(人)");
    EXPECT_EQ(Get_Data_Unit_Paren(f.ad, 1, L), "");
    // "CAT" marks the kind of the column and is not a unit of measure, so it is not shown in
    // parentheses.
    EXPECT_EQ(Get_Data_Unit_Paren(f.ad, 2, L), "");
    EXPECT_EQ(Get_DataItem_Head(f.ad, 0, L).Title, "a");
    EXPECT_EQ(Get_LayerObject_StoredName(f.ad, 1, L), "g0o1");
    EXPECT_EQ(Get_LayerObject_Code(f.ad, 1, L), 1);
}

TEST(Getters, CategoryOrderFollowsUtf16) {
    // A supplementary character sorts after U+FF5E by code points but before
    // it by UTF-16 code units (its surrogates are D800-DFFF).
    EXPECT_TRUE(Utf16_Less("\xF0\xA0\x80\x8B", "\xEF\xBD\x9E"));
    EXPECT_FALSE(Utf16_Less("\xEF\xBD\x9E", "\xF0\xA0\x80\x8B"));
    EXPECT_TRUE(Utf16_Less("a", "b"));
    EXPECT_TRUE(Utf16_Less("a", "ab"));
    // Equal texts must compare as not less; a sort that uses this order depends on it.
    EXPECT_FALSE(Utf16_Less("ab", "ab"));
}
