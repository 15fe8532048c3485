#include "common/sorting_search.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// The list's sort in its plain exchange form: for each gap and each
// chain start j, exchange neighbours g apart while the later one is
// smaller.  Kept deliberately in this plain exchange form, as the oracle of
// the order that equal values end in.
template <class T, class Less> std::vector<int32_t> Reference_Positions(std::vector<T> v, Less less) {
    int32_t n = int32_t(v.size());
    std::vector<int32_t> pos(v.size());
    for (int32_t i = 0; i < n; ++i) pos[i] = i;
    for (int32_t g = n / 2; g > 0; g /= 2)
        for (int32_t j = 0; j < g; ++j)
            for (int32_t a = j + g; a < n; a += g)
                for (int32_t b = a - g; b >= j && less(v[b + g], v[b]); b -= g) {
                    std::swap(v[b + g], v[b]);
                    std::swap(pos[b + g], pos[b]);
                }
    return pos;
}

// UTF-16 code-unit order through iconv, independent of the list's own
// comparison.
std::string To_Utf16BE(const std::string& s) {
    iconv_t cd = iconv_open("UTF-16BE", "UTF-8");
    std::string out(s.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(s.data());
    size_t in_left = s.size();
    char* o = out.data();
    size_t o_left = out.size();
    iconv(cd, &in, &in_left, &o, &o_left);
    iconv_close(cd);
    out.resize(out.size() - o_left);
    return out;
}

std::vector<int32_t> Sorted_Positions(const SortingSearch& s) {
    std::vector<int32_t> p;
    for (int32_t i = 0; i < s.NumofData(); ++i) p.push_back(s.DataPosition(i));
    return p;
}

// Fills a list of type T and checks every query against a brute-force scan.
template <class T>
void Check_Against_Brute_Force(const std::vector<T>& values, const std::vector<T>& probes, int32_t type) {
    SortingSearch s;
    s.AddInit(type);
    for (const T& v : values) {
        if constexpr (std::is_same_v<T, int32_t>) s.AddLong(v);
        if constexpr (std::is_same_v<T, float>) s.AddSingle(v);
        if constexpr (std::is_same_v<T, double>) s.AddDouble(v);
        if constexpr (std::is_same_v<T, std::string>) s.AddString(v);
    }
    s.AddEnd();
    const int32_t n = int32_t(values.size());
    ASSERT_EQ(s.NumofData(), n);

    // Sorted order and the tie order of the reference sort (texts by their
    // UTF-16 code units).
    std::vector<int32_t> expected;
    if constexpr (std::is_same_v<T, std::string>) {
        std::vector<std::string> keys;
        for (const std::string& v : values) keys.push_back(To_Utf16BE(v));
        expected = Reference_Positions(keys, std::less<std::string>());
    } else {
        expected = Reference_Positions(values, std::less<T>());
    }
    ASSERT_EQ(Sorted_Positions(s), expected);
    for (int32_t i = 0; i < n; ++i) {
        ASSERT_EQ(std::get<T>(s.DataPositionValue(i)), values[expected[i]]);
        ASSERT_EQ(std::get<T>(s.DataPositionRevValue(i)), values[expected[n - 1 - i]]);
        ASSERT_EQ(s.DataPositionRev(i), expected[n - 1 - i]);
    }

    // Distinct and repeated values.
    std::vector<T> distinct, repeated;
    for (int32_t i = 0; i < n; ++i) {
        const T& v = values[expected[i]];
        if (i == 0 || !(v == values[expected[i - 1]])) {
            distinct.push_back(v);
        } else if (repeated.empty() || !(repeated.back() == v)) {
            repeated.push_back(v);
        }
    }
    std::vector<SortingSearch_Value> each, same;
    ASSERT_EQ(s.EachValue_Alley(each), int32_t(distinct.size()));
    ASSERT_EQ(s.EachValue_Number(), int32_t(distinct.size()));
    ASSERT_EQ(s.SameValue_Alley(same), int32_t(repeated.size()));
    ASSERT_EQ(s.SameValue_Number(), int32_t(repeated.size()));
    for (std::size_t i = 0; i < distinct.size(); ++i) ASSERT_EQ(std::get<T>(each[i]), distinct[i]);
    for (std::size_t i = 0; i < repeated.size(); ++i) ASSERT_EQ(std::get<T>(same[i]), repeated[i]);

    // Every probe: the positions holding it, in the sorted run's order.
    for (const T& key : probes) {
        std::vector<int32_t> want;
        for (int32_t p : expected)
            if (values[p] == key) want.push_back(p);
        std::vector<int32_t> got{-7};
        int32_t r = s.SearchData_Allay(SortingSearch_Value(key), got);
        if (want.empty()) {
            ASSERT_EQ(r, -1);
            ASSERT_EQ(got, std::vector<int32_t>{-7});  // untouched
            ASSERT_EQ(s.SearchData_One(SortingSearch_Value(key)), -1);
        } else {
            ASSERT_EQ(r, int32_t(want.size()));
            ASSERT_EQ(got, want);
            ASSERT_EQ(s.SearchData_One(SortingSearch_Value(key)), want.front());
        }
    }
}

}  // namespace

TEST(SortingSearch, SmallExamples) {
    SortingSearch s;
    s.AddInit(SortingSearch::Type_Long);
    for (int32_t v : {5, 3, 5, 1}) s.AddLong(v);
    s.AddEnd();
    EXPECT_EQ(s.NumofData(), 4);
    // The two 5s end in the order the Shell sort leaves them: 0 before 2.
    EXPECT_EQ(Sorted_Positions(s), (std::vector<int32_t>{3, 1, 0, 2}));
    EXPECT_EQ(std::get<int32_t>(s.DataPositionRevValue(0)), 5);
    std::vector<int32_t> pos;
    EXPECT_EQ(s.SearchData_Allay(5, pos), 2);
    EXPECT_EQ(pos, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(s.SearchData_One(4), -1);

    struct Case {
        std::vector<int32_t> values;
        int32_t each, same;
        std::vector<int32_t> each_v, same_v;
    };
    const Case cases[] = {
        {{1, 1, 2, 3, 3, 3}, 3, 2, {1, 2, 3}, {1, 3}},
        {{1, 1, 1, 1, 1, 2}, 2, 1, {1, 2}, {1}},
        {{42}, 1, 0, {42}, {}},
        {{}, 0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SortingSearch t;
        t.Set_Data_Long(int32_t(c.values.size()), c.values);
        std::vector<SortingSearch_Value> each, same;
        EXPECT_EQ(t.EachValue_Alley(each), c.each);
        EXPECT_EQ(t.SameValue_Alley(same), c.same);
        std::vector<int32_t> e, m;
        for (auto& v : each) e.push_back(std::get<int32_t>(v));
        for (auto& v : same) m.push_back(std::get<int32_t>(v));
        EXPECT_EQ(e, c.each_v);
        EXPECT_EQ(m, c.same_v);
    }
    SortingSearch one;
    one.Set_Data_Long(1, {42});
    EXPECT_EQ(one.SearchData_One(42), 0);
}

TEST(SortingSearch, EmptyList) {
    SortingSearch s;
    s.AddInit(SortingSearch::Type_String);
    s.AddEnd();
    EXPECT_EQ(s.NumofData(), 0);
    std::vector<int32_t> pos{5};
    EXPECT_EQ(s.SearchData_One("a"), -1);
    EXPECT_EQ(s.SearchData_Allay("a", pos), -1);
    EXPECT_EQ(pos, std::vector<int32_t>{5});
    EXPECT_EQ(s.EachValue_Number(), 0);
    EXPECT_EQ(s.SameValue_Number(), 0);
}

TEST(SortingSearch, StringsCompareByUtf16CodeUnits) {
    SortingSearch s;
    s.Set_Data_String(5, {"a", "B", "Ａ", "A", "\U00020BB7"});
    std::vector<std::string> sorted;
    for (int32_t i = 0; i < 5; ++i) sorted.push_back(std::get<std::string>(s.DataPositionValue(i)));
    // Capitals before small letters; a character above U+FFFF (a surrogate
    // pair) before the full-width letters.
    EXPECT_EQ(sorted, (std::vector<std::string>{"A", "B", "a", "\U00020BB7", "Ａ"}));
    EXPECT_EQ(s.SearchData_One("A"), 3);
    EXPECT_EQ(s.SearchData_One("Ａ"), 2);  // full-width and half-width differ

    EXPECT_LT(Compare_Utf16_Order("\U00020BB7", "\uFF5E"), 0);
    EXPECT_GT(Compare_Utf16_Order("\uE000", "\U0001F600"), 0);
    EXPECT_LT(Compare_Utf16_Order("\uD7FF", "\U00010000"), 0);
    EXPECT_LT(Compare_Utf16_Order("ab", "abc"), 0);
    EXPECT_EQ(Compare_Utf16_Order("東京", "東京"), 0);
}

TEST(SortingSearch, MisuseRaisesError513AndChangesNothing) {
    SortingSearch s;
    s.AddInit(SortingSearch::Type_String);
    s.AddString("b");
    s.AddString("a");
    s.AddEnd();
    try {
        s.AddLong(1);
        FAIL() << "no error";
    } catch (const SortingSearch_Error& e) {
        EXPECT_EQ(e.Error_Number(), 513);
    }
    try {
        s.AddInit(7);
        FAIL() << "no error";
    } catch (const SortingSearch_Error& e) {
        EXPECT_EQ(e.Error_Number(), 513);
    }
    EXPECT_EQ(s.Value_Type(), SortingSearch::Type_String);
    s.AddEnd();
    EXPECT_EQ(s.NumofData(), 2);
    EXPECT_EQ(std::get<std::string>(s.DataPositionValue(0)), "a");

    SortingSearch empty;
    EXPECT_THROW(empty.AddDouble(1.0), SortingSearch_Error);  // no type yet

    auto number_of = [](auto&& f) {
        try {
            f();
        } catch (const SortingSearch_Error& e) {
            return e.Error_Number();
        }
        return 0;
    };
    SortingSearch l;
    l.Set_Data_Long(3, {1, 2, 3});
    EXPECT_EQ(number_of([&] { l.DataPosition(3); }), 9);
    EXPECT_EQ(number_of([&] { l.DataPositionRevValue(-1); }), 9);
    EXPECT_EQ(number_of([&] { l.SearchData_One("abc"); }), 13);
    EXPECT_EQ(number_of([&] { l.SearchData_One(""); }), 13);
    EXPECT_EQ(number_of([&] { l.SearchData_One(1e12); }), 6);
    EXPECT_EQ(number_of([&] { l.Set_Data_Long(4, {1, 2, 3}); }), 9);
    EXPECT_EQ(l.NumofData(), 3);
}

TEST(SortingSearch, SearchValueIsConvertedToTheListType) {
    SortingSearch l;
    l.Set_Data_Long(4, {6, 7, 8, 7});
    std::vector<int32_t> pos;
    EXPECT_EQ(l.SearchData_Allay(std::string("7"), pos), 2);
    EXPECT_EQ(l.SearchData_One(7.5), 2);  // 8, halves to even
    EXPECT_EQ(l.SearchData_One(6.5), 0);  // 6
    EXPECT_EQ(l.SearchData_One(8.5), 2);  // 8
    EXPECT_EQ(l.SearchData_One(5.5), 0);  // 6
    EXPECT_EQ(l.SearchData_One(9), -1);
    EXPECT_EQ(l.SearchData_Allay(7.0f, pos), 2);

    SortingSearch t;
    t.Set_Data_String(3, {"7", "0.5", "1E+20"});
    EXPECT_EQ(t.SearchData_One(7), 0);
    EXPECT_EQ(t.SearchData_One(0.5), 1);
    EXPECT_EQ(t.SearchData_One(1e20), 2);

    SortingSearch f;
    f.Set_Data_Single(2, {0.1f, 2.5f});
    EXPECT_EQ(f.SearchData_One(0.1), 0);  // the Double 0.1 becomes the Single 0.1
    EXPECT_EQ(f.SearchData_One(std::string("2.5")), 1);
}

TEST(SortingSearch, GrowingPastTheStorageSteps) {
    SortingSearch s;
    s.AddInit(SortingSearch::Type_Double);
    for (int i = 0; i < 250; ++i) s.AddDouble(double((i * 37) % 250));
    s.AddEnd();
    ASSERT_EQ(s.NumofData(), 250);
    for (int i = 0; i < 250; ++i) EXPECT_EQ(std::get<double>(s.DataPositionValue(i)), double(i));
}

TEST(SortingSearch, AppendingAfterASortKeepsAddingPositions) {
    SortingSearch s;
    s.AddInit(SortingSearch::Type_String);
    s.AddString("c");
    s.AddString("a");
    s.AddEnd();
    s.AddString("b");
    // Not seen before the next AddEnd.
    EXPECT_EQ(s.NumofData(), 2);
    EXPECT_EQ(s.SearchData_One("b"), -1);
    s.AddEnd();
    EXPECT_EQ(s.NumofData(), 3);
    EXPECT_EQ(Sorted_Positions(s), (std::vector<int32_t>{1, 2, 0}));
    EXPECT_EQ(s.SearchData_One("c"), 0);

    // A new AddInit leaves the last sort queryable until AddEnd.
    s.AddInit(SortingSearch::Type_Long);
    s.AddLong(9);
    EXPECT_EQ(s.NumofData(), 3);
    EXPECT_EQ(std::get<std::string>(s.DataPositionValue(0)), "a");
    EXPECT_EQ(s.SearchData_One("a"), 1);
    s.AddEnd();
    EXPECT_EQ(s.NumofData(), 1);
    EXPECT_EQ(s.SearchData_One(9), 0);
}

TEST(SortingSearch, SetDataSortsTheFirstValues) {
    SortingSearch s;
    s.Set_Data_Double(3, {3.0, 1.0, 2.0, -100.0});
    EXPECT_EQ(s.NumofData(), 3);
    EXPECT_EQ(Sorted_Positions(s), (std::vector<int32_t>{1, 2, 0}));
    EXPECT_EQ(s.SearchData_One(-100.0), -1);
    EXPECT_THROW(s.AddString("x"), SortingSearch_Error);  // the list is a Double list now
}

TEST(SortingSearch, MatchesBruteForceOnRandomValues) {
    std::mt19937 rng(20240601);
    const int n = 10000;
    {
        // Few distinct values: long runs of equal values.
        std::vector<int32_t> v(n), probes;
        for (int32_t& x : v) x = int32_t(rng() % 3000) - 1500;
        for (int32_t k = -1600; k <= 1600; k += 7) probes.push_back(k);
        Check_Against_Brute_Force(v, probes, SortingSearch::Type_Long);
    }
    {
        std::vector<float> v(n), probes;
        for (float& x : v) x = float(int(rng() % 500)) / 4.0f;
        for (int k = -4; k < 520; k += 3) probes.push_back(float(k) / 4.0f);
        Check_Against_Brute_Force(v, probes, SortingSearch::Type_Single);
    }
    {
        std::vector<double> v(n), probes;
        std::uniform_real_distribution<double> d(-1e6, 1e6);
        for (int i = 0; i < n; ++i) v[i] = (i % 3 == 0) ? double(rng() % 100) : d(rng);
        for (int k = 0; k < 200; ++k) probes.push_back(k < 100 ? double(k) : v[rng() % n] + (k % 2) * 1e-3);
        Check_Against_Brute_Force(v, probes, SortingSearch::Type_Double);
    }
    {
        // Japanese names from a small pool, so that names repeat, with
        // characters on both sides of the UTF-16/UTF-8 order difference.
        const char* parts[] = {"東", "京", "島", "嶋", "ヶ", "ケ", "a", "B", "ｱ", "～", "\U00020BB7", "１", ""};
        std::vector<std::string> v(n), probes;
        for (std::string& s : v)
            for (int k = 0; k < 3; ++k) s += parts[rng() % 13];
        for (int k = 0; k < 300; ++k) {
            std::string s;
            for (int j = 0; j < 3; ++j) s += parts[rng() % 13];
            probes.push_back(s);
        }
        Check_Against_Brute_Force(v, probes, SortingSearch::Type_String);
    }
    {
        // Long names with shared beginnings, NUL bytes and characters on
        // both sides of the UTF-16 order difference beyond the first bytes.
        const std::string parts[] = {
            "北海道札幌市", "中央区", "北区", std::string(1, '\0'), "\U00020BB7", "～", "a", "", "ｱ", "町"};
        auto make = [&] {
            std::string s = rng() % 2 ? "北海道札幌市" : "";
            int len = int(rng() % 7);
            for (int k = 0; k < len; ++k) s += parts[rng() % 10];
            return s;
        };
        std::vector<std::string> v(n), probes;
        for (std::string& s : v) s = make();
        for (int k = 0; k < 300; ++k) probes.push_back(make());
        Check_Against_Brute_Force(v, probes, SortingSearch::Type_String);
    }
}

TEST(SortingSearch, TieOrderOfTextsWithLongSharedBeginnings) {
    // Addresses that agree in their first 39 to 45 bytes, repeat often, and
    // differ beyond the beginnings in characters on both sides of the
    // UTF-16/UTF-8 order difference; among them texts that are beginnings
    // of others.  The order, ties included, is that of the Shell sort on
    // the texts themselves.
    std::mt19937 rng(777);
    const std::string prefixes[] = {"北海道札幌市中央区南一条西", "北海道札幌市中央区南一条東",
                                    "北海道札幌市中央区南一条西\U00020BB7", "北海道札幌市中央区南一条西～"};
    const std::string tails[] = {"", "1", "12", "丁目", "ｱ", "\U00020BB7", "～", std::string(1, '\0')};
    auto make = [&] {
        std::string s = prefixes[rng() % 4];
        const int parts = int(rng() % 4);
        for (int k = 0; k < parts; ++k) s += tails[rng() % 8];
        return s;
    };
    for (int n : {11, 12, 13, 100, 5000}) {
        std::vector<std::string> v(static_cast<std::size_t>(n)), probes;
        for (std::string& s : v) s = make();
        for (int k = 0; k < 50; ++k) probes.push_back(make());
        Check_Against_Brute_Force(v, probes, SortingSearch::Type_String);
    }
    // All different: the plain sorted order.
    std::vector<std::string> distinct;
    for (int i = 0; i < 3000; ++i) distinct.push_back(prefixes[i % 4] + std::to_string(i * 7919 % 3001));
    Check_Against_Brute_Force(distinct, {distinct[5], prefixes[0]}, SortingSearch::Type_String);
}

TEST(SortingSearch, TieOrderDependsOnTheOtherValues) {
    // The same two equal texts at the same places end in opposite orders
    // depending only on where the other values stand, so no rule on the
    // equal values' own positions (a stable order or any fixed permutation
    // of it) gives this sort's tie order.
    SortingSearch s;
    s.Set_Data_String(4, {"b", "b", "a", "c"});
    EXPECT_EQ(Sorted_Positions(s), (std::vector<int32_t>{2, 1, 0, 3}));
    s.Set_Data_String(4, {"b", "b", "c", "a"});
    EXPECT_EQ(Sorted_Positions(s), (std::vector<int32_t>{3, 0, 1, 2}));
}

TEST(SortingSearch, SetDataAndPresortedInputsKeepTheShellSortOrder) {
    std::mt19937 rng(99);
    // Sorted with many ties (nothing moves), the same with one pair
    // exchanged or one value moved to the front (the sort must run), and
    // random with ties.
    auto variants = [&](std::vector<int32_t> v) {
        std::vector<std::vector<int32_t>> out;
        std::sort(v.begin(), v.end());
        out.push_back(v);
        std::vector<int32_t> w = v;
        std::swap(w[rng() % w.size()], w[rng() % w.size()]);
        out.push_back(w);
        w = v;
        std::rotate(w.begin(), w.end() - 1, w.end());
        out.push_back(w);
        std::shuffle(v.begin(), v.end(), rng);
        out.push_back(v);
        return out;
    };
    for (int n : {2, 3, 7, 64, 1000, 4099}) {
        std::vector<int32_t> base(static_cast<std::size_t>(n));
        for (int32_t& x : base) x = int32_t(rng() % std::max(2, n / 3));
        for (const std::vector<int32_t>& v : variants(base)) {
            SortingSearch longs;
            longs.Set_Data_Long(n, v);
            ASSERT_EQ(Sorted_Positions(longs), Reference_Positions(v, std::less<int32_t>())) << n;
            std::vector<double> d(v.begin(), v.end());
            SortingSearch doubles;
            doubles.Set_Data_Double(n, d);
            ASSERT_EQ(Sorted_Positions(doubles), Reference_Positions(d, std::less<double>())) << n;
            // Texts in the same order as the numbers (equal width).
            std::vector<std::string> t;
            for (int32_t x : v)
                t.push_back("北海道札幌市中央区" + std::string(6 - std::to_string(x).size(), '0') + std::to_string(x));
            SortingSearch texts;
            texts.Set_Data_String(n, t);
            ASSERT_EQ(Sorted_Positions(texts), Reference_Positions(v, std::less<int32_t>())) << n;
            for (int k = 0; k < 20; ++k) {
                const std::string& key = t[rng() % t.size()];
                int32_t first = -1;
                std::vector<int32_t> want, got;
                ASSERT_EQ(texts.Find_Text_Run(key, first), texts.SearchData_Allay(key, want));
                for (int32_t i = 0; i < int32_t(want.size()); ++i) got.push_back(texts.DataPosition(first + i));
                ASSERT_EQ(got, want);
            }
        }
    }
    // A NaN leaves neighbours unordered: an input that looks sorted pair
    // by pair may still be sorted further.
    const std::vector<double> nan_input{3.0, std::nan(""), 1.0, 2.0, std::nan(""), 0.5};
    SortingSearch d;
    d.Set_Data_Double(int32_t(nan_input.size()), nan_input);
    EXPECT_EQ(Sorted_Positions(d), Reference_Positions(nan_input, std::less<double>()));
    const std::vector<float> nan_first{std::nanf(""), 2.0f, 1.0f, 0.0f};
    SortingSearch f;
    f.Set_Data_Single(4, nan_first);
    EXPECT_EQ(Sorted_Positions(f), Reference_Positions(nan_first, std::less<float>()));
    int32_t first = -1;
    EXPECT_EQ(SortingSearch().Find_Text_Run("x", first), 0);
}

TEST(SortingSearch, ShellSortIndexOnVariants) {
    std::vector<SortingSearch_Value> v{std::string("b"), 3, 1.5, std::string("a"), 1.5f, -2};
    std::vector<int32_t> pos = ShellSort_Index(6, v);
    ASSERT_EQ(pos.size(), 6u);
    // Numbers numerically, then texts.
    EXPECT_EQ(std::get<int32_t>(v[0]), -2);
    EXPECT_EQ(pos[0], 5);
    EXPECT_EQ(pos[3], 1);
    EXPECT_EQ(std::get<std::string>(v[4]), "a");
    EXPECT_EQ(std::get<std::string>(v[5]), "b");
    EXPECT_EQ((std::vector<int32_t>{pos[4], pos[5]}), (std::vector<int32_t>{3, 0}));

    // Only the first n take part.
    std::vector<SortingSearch_Value> w{3, 2, 1};
    EXPECT_EQ(ShellSort_Index(2, w), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(std::get<int32_t>(w[2]), 1);
}
