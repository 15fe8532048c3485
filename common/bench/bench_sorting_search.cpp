// SortingSearch against the standard library on 10^6 values: the sort
// (AddEnd) against std::sort, and lookups (SearchData_Allay) against
// std::equal_range on the sorted values.  Input orders: random, sorted,
// reversed, and random with many duplicates.
#include "common/sorting_search.h"

#include <benchmark/benchmark.h>

#include "common/bench/bench_ratio.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int N = 1000000;

// The numbers are passed as benchmark arguments and cast back with Order(state.range(0)), so they
// must agree with the label text in Orders.
enum Order { Random = 0, Sorted = 1, Reversed = 2, Duplicates = 3 };

// Left without a general body, so a type that has no specialization below fails to link. Only
// Duplicates changes the drawing of a value; Sorted and Reversed are arranged afterwards in
// Make_Values.
template <class T> T Make_Value(std::mt19937& rng, Order order);

template <> int32_t Make_Value<int32_t>(std::mt19937& rng, Order order) {
    // With 1000 possible values among 10^6, each occurs about 1000 times. Otherwise the 32 random
    // bits become an int32_t, so negative numbers occur as well.
    return order == Duplicates ? int32_t(rng() % 1000) : int32_t(rng());
}

template <> double Make_Value<double>(std::mt19937& rng, Order order) {
    return order == Duplicates ? double(rng() % 1000) : std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
}

template <> std::string Make_Value<std::string>(std::mt19937& rng, Order order) {
    // Place names of two to five kanji, as object names are.
    static const char* kanji[] = {"東", "京", "都", "大", "阪", "府", "北", "海", "道", "島", "田", "川",
                                  "山", "市", "区", "町", "村", "上", "下", "中", "西", "南", "新", "本"};
    std::string s;
    // Duplicates gives two kanji, so 24 * 24 = 576 names with about 1,700 copies each. The other
    // orders draw two to five kanji; about a quarter of their names have two, so short names
    // repeat there too.
    int len = order == Duplicates ? 2 : 2 + int(rng() % 4);
    // The 24 must equal the number of entries in the table. An entry is a whole string, so a kanji
    // of several bytes is never split.
    for (int i = 0; i < len; ++i) s += kanji[rng() % 24];
    return s;
}

// The fixed seed gives the same values for the same type and order on every call, so SortingSearch
// and the standard library are timed on equal input.
template <class T> std::vector<T> Make_Values(Order order) {
    std::mt19937 rng(12345);
    std::vector<T> v(N);
    for (T& x : v) x = Make_Value<T>(rng, order);
    if (order == Sorted) std::sort(v.begin(), v.end());
    // Swapping the operands sorts downwards with nothing but the operator < of T.
    if (order == Reversed) std::sort(v.begin(), v.end(), [](const T& a, const T& b) { return b < a; });
    return v;
}

// One branch is compiled for each of the three types; any other T would leave the list empty
// without an error. The Set_Data call also sorts, so the list can be asked for positions straight
// afterwards.
template <class T> void Fill(SortingSearch& s, const std::vector<T>& v) {
    if constexpr (std::is_same_v<T, int32_t>) s.Set_Data_Long(int32_t(v.size()), v);
    if constexpr (std::is_same_v<T, double>) s.Set_Data_Double(int32_t(v.size()), v);
    if constexpr (std::is_same_v<T, std::string>) s.Set_Data_String(int32_t(v.size()), v);
}

template <class T> void BM_SortingSearch_Sort(benchmark::State& state) {
    const std::vector<T> v = Make_Values<T>(Order(state.range(0)));
    for (auto _ : state) {
        // A fresh list is made in each pass, so its construction, filling and destruction are
        // timed with the sort. Reading position 0 keeps the result in use.
        SortingSearch s;
        Fill(s, v);
        benchmark::DoNotOptimize(s.DataPosition(0));
    }
    state.SetItemsProcessed(state.iterations() * N);
}

template <class T> void BM_StdSort(benchmark::State& state) {
    const std::vector<T> v = Make_Values<T>(Order(state.range(0)));
    for (auto _ : state) {
        // Values with their positions, as the list keeps them.
        std::vector<std::pair<T, int32_t>> w(v.size());
        // Building the pairs is timed as well. Pairs with equal values are ordered by position, so
        // ties come out in input order.
        for (std::size_t i = 0; i < v.size(); ++i) w[i] = {v[i], int32_t(i)};
        std::sort(w.begin(), w.end());
        benchmark::DoNotOptimize(w.front().second);
    }
    state.SetItemsProcessed(state.iterations() * N);
}

template <class T> void BM_SortingSearch_Search(benchmark::State& state) {
    const std::vector<T> v = Make_Values<T>(Order(state.range(0)));
    SortingSearch s;
    Fill(s, v);
    // The keys are drawn from the values themselves, so every lookup finds at least one entry.
    // BM_StdEqualRange uses the same seed and count and so looks up the same keys. Sorting and
    // drawing keys happen before the timed loop.
    std::vector<SortingSearch_Value> keys;
    std::mt19937 rng(7);
    for (int i = 0; i < 100000; ++i) keys.emplace_back(v[rng() % v.size()]);
    std::vector<int32_t> positions;
    for (auto _ : state) {
        int64_t found = 0;
        for (const auto& k : keys) found += s.SearchData_Allay(k, positions);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(keys.size()));
}

template <class T> void BM_StdEqualRange(benchmark::State& state) {
    const std::vector<T> v = Make_Values<T>(Order(state.range(0)));
    std::vector<std::pair<T, int32_t>> w(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) w[i] = {v[i], int32_t(i)};
    std::sort(w.begin(), w.end());
    std::vector<T> keys;
    std::mt19937 rng(7);
    for (int i = 0; i < 100000; ++i) keys.push_back(v[rng() % v.size()]);
    std::vector<int32_t> positions;
    for (auto _ : state) {
        int64_t found = 0;
        for (const T& k : keys) {
            // equal_range calls the comparison with the key on either side. The type of the first
            // argument tells which side it is: a plain T is the key, otherwise it is a pair whose
            // first member is compared.
            auto r = std::equal_range(w.begin(), w.end(), k, [](const auto& a, const auto& b) {
                if constexpr (std::is_same_v<std::decay_t<decltype(a)>, T>)
                    return a < b.first;
                else
                    return a.first < b;
            });
            // The positions are copied out because SearchData_Allay fills such a list too.
            // Clearing keeps the capacity, so later lookups seldom allocate.
            positions.clear();
            for (auto it = r.first; it != r.second; ++it) positions.push_back(it->second);
            found += int64_t(positions.size());
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(keys.size()));
}

// 10^6 addresses that share long beginnings: four prefixes of 13 to 16
// kanji, then a block number of up to six digits, drawn from 300,000
// numbers so that about a third of the names repeat.
std::vector<std::string> Shared_Prefix_Names() {
    // The first and the last prefix differ only in their 13th kanji, so comparing such names must
    // pass twelve equal kanji first.
    const char* prefixes[] = {"北海道札幌市中央区南一条西", "東京都千代田区丸の内一丁目",
                              "大阪府大阪市北区梅田三丁目大字", "北海道札幌市中央区南一条東"};
    std::mt19937 rng(4242);
    std::vector<std::string> v(N);
    for (std::string& s : v) s = std::string(prefixes[rng() % 4]) + std::to_string(rng() % 300000) + "番地";
    return v;
}

// The peers sort the names with their positions, as the list keeps them;
// the stable sort is the one whose tie order is defined as well.
template <bool Stable> int32_t Std_Sort_Names(const std::vector<std::string>& v) {
    std::vector<std::pair<std::string, int32_t>> w(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) w[i] = {v[i], int32_t(i)};
    // Only the names are compared. Equal names thus come out in an unspecified order from
    // std::sort, and in input order from std::stable_sort.
    auto less = [](const auto& a, const auto& b) { return a.first < b.first; };
    if constexpr (Stable)
        std::stable_sort(w.begin(), w.end(), less);
    else
        std::sort(w.begin(), w.end(), less);
    return w.front().second;
}

void BM_SharedPrefixNames_vs_std_sort(benchmark::State& state) {
    const std::vector<std::string> v = Shared_Prefix_Names();
    auto ours = [&] {
        SortingSearch s;
        s.Set_Data_String(int32_t(v.size()), v);
        return s.DataPosition(0);
    };
    for (auto _ : state) benchmark::DoNotOptimize(ours());
    state.SetItemsProcessed(state.iterations() * N);
    // Each call times both sides in three rounds of its own. The counters need different names, or
    // the second would overwrite the first. If the peer takes 300 ms and ours 150 ms, the ratio is
    // 2.
    zv_bench::Set_Ratio(
        state, ours, [&] { return Std_Sort_Names<false>(v); }, "ratio", 3);
    zv_bench::Set_Ratio(
        state, ours, [&] { return Std_Sort_Names<true>(v); }, "ratio_stable", 3);
}
BENCHMARK(BM_SharedPrefixNames_vs_std_sort)->Unit(benchmark::kMillisecond);

void Orders(benchmark::internal::Benchmark* b) {
    b->ArgName("order(0rand,1sorted,2rev,3dup)")->Arg(Random)->Arg(Sorted)->Arg(Reversed)->Arg(Duplicates);
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_SortingSearch_Sort<int32_t>)->Apply(Orders);
BENCHMARK(BM_StdSort<int32_t>)->Apply(Orders);
BENCHMARK(BM_SortingSearch_Sort<double>)->Apply(Orders);
BENCHMARK(BM_StdSort<double>)->Apply(Orders);
BENCHMARK(BM_SortingSearch_Sort<std::string>)->Apply(Orders);
BENCHMARK(BM_StdSort<std::string>)->Apply(Orders);
// Only two orders are run here: once sorted, the Sorted and Reversed inputs hold the same values
// as Random.
BENCHMARK(BM_SortingSearch_Search<int32_t>)->Arg(Random)->Arg(Duplicates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdEqualRange<int32_t>)->Arg(Random)->Arg(Duplicates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortingSearch_Search<std::string>)->Arg(Random)->Arg(Duplicates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdEqualRange<std::string>)->Arg(Random)->Arg(Duplicates)->Unit(benchmark::kMillisecond);
