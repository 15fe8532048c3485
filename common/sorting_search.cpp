#include "common/sorting_search.h"

#include "common/memory_pages.h"
#include "common/numbers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>

namespace {

[[noreturn]] void Raise(int32_t number) {
    switch (number) {
    case 513: throw SortingSearch_Error(513, "SortingSearch: 値の型が正しくありません。");
    case 13: throw SortingSearch_Error(13, "SortingSearch: 検索値を一覧の型に変換できません。");
    case 6: throw SortingSearch_Error(6, "SortingSearch: オーバーフローしました。");
    default: throw SortingSearch_Error(9, "SortingSearch: インデックスが有効範囲にありません。");
    }
}

struct Less_Value {
    template <class T> bool operator()(const T& a, const T& b) const { return a < b; }
    bool operator()(const std::string& a, const std::string& b) const { return Compare_Utf16_Order(a, b) < 0; }
};

// Shell sort with the gaps n/2, n/4, ..., 1: each chain of elements g apart
// is insertion-sorted, moving an element down while it is smaller than the
// one g before it.  Moving the element down gives exactly the result of
// exchanging neighbours g apart chain by chain, so equal values always end
// in the same order.
template <class T, class Less> void Shell_Sort(std::vector<T>& v, std::vector<int32_t>* index, int32_t n, Less less) {
    if (index) {
        index->resize(std::size_t(n));
        std::iota(index->begin(), index->end(), 0);
    }
    for (int32_t g = n / 2; g > 0; g /= 2) {
        for (int32_t a = g; a < n; ++a) {
            if (!less(v[std::size_t(a)], v[std::size_t(a - g)])) continue;
            T x = std::move(v[std::size_t(a)]);
            const int32_t xi = index ? (*index)[std::size_t(a)] : 0;
            int32_t b = a - g;
            do {
                v[std::size_t(b + g)] = std::move(v[std::size_t(b)]);
                if (index) (*index)[std::size_t(b + g)] = (*index)[std::size_t(b)];
                b -= g;
            } while (b >= 0 && less(x, v[std::size_t(b)]));
            v[std::size_t(b + g)] = std::move(x);
            if (index) (*index)[std::size_t(b + g)] = xi;
        }
    }
}

// A byte map under which the plain byte order of UTF-8 texts is the order
// of their UTF-16 code units: the lead bytes of characters above U+FFFF
// (F0..F4) move below those of U+E000..U+FFFF (EE, EF), the rest stay.
struct Utf16_Byte_Order {
    unsigned char map[256] = {};
    constexpr Utf16_Byte_Order() {
        for (int c = 0; c < 256; ++c) map[c] = static_cast<unsigned char>(c);
        constexpr unsigned char high[7] = {0xF3, 0xF4, 0xEE, 0xEF, 0xF0, 0xF1, 0xF2};
        for (int c = 0xEE; c <= 0xF4; ++c) map[c] = high[c - 0xEE];
    }
};
constexpr Utf16_Byte_Order kUtf16_Order;

// The number of bytes, up to m, in which a and b agree from the start.
inline std::size_t Common_Prefix(const char* a, const char* b, std::size_t m) {
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= m; i += 8) {
            uint64_t x, y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y) return i + std::size_t(std::countr_zero(x ^ y)) / 8;
        }
    }
    while (i < m && a[i] == b[i]) ++i;
    return i;
}

// A text being ranked, with its sixteen bytes from the current depth on in
// the mapped order as two numbers (zeros past its end), and how many bytes
// it still has there, counted up to 17 (17: more than the sixteen).
struct Text_Ref {
    const unsigned char* p;
    uint32_t length;
    int32_t position;
    uint64_t key_high, key_low;
    uint32_t rest;
};

// Eight bytes from p as one number, the first byte highest, each byte in
// the mapped order (only bytes from EE on change).
inline uint64_t Mapped_Word(const unsigned char* p) {
    uint64_t x;
    std::memcpy(&x, p, 8);
    if constexpr (std::endian::native == std::endian::little) x = __builtin_bswap64(x);
    constexpr uint64_t high = 0x8080808080808080ull;
    if ((((x & ~high) + 0x1212121212121212ull) & x & high) != 0) {  // some byte is EE or above
        uint64_t y = 0;
        for (int s = 56; s >= 0; s -= 8) y = y << 8 | kUtf16_Order.map[(x >> s) & 0xFF];
        x = y;
    }
    return x;
}

void Load_Key(Text_Ref& t, uint32_t depth) {
    if (depth + 16 <= t.length) {
        t.key_high = Mapped_Word(t.p + depth);
        t.key_low = Mapped_Word(t.p + depth + 8);
    } else {
        unsigned char b[16] = {};  // zeros past the end map to zeros
        if (depth < t.length) std::memcpy(b, t.p + depth, t.length - depth);
        t.key_high = Mapped_Word(b);
        t.key_low = Mapped_Word(b + 8);
    }
    t.rest = depth < t.length ? std::min<uint32_t>(t.length - depth, 17) : 0;
}

// Order of two texts that agree before the depth of their keys: by the
// keys, then the one that ends first (a beginning of the other) first.
inline int Key_Compare(const Text_Ref& a, const Text_Ref& b) {
    if (a.key_high != b.key_high) return a.key_high < b.key_high ? -1 : 1;
    if (a.key_low != b.key_low) return a.key_low < b.key_low ? -1 : 1;
    return a.rest < b.rest ? -1 : a.rest > b.rest ? 1 : 0;
}

// Order of two texts that agree before depth d, whose keys are loaded at d.
inline int Text_Compare_From(const Text_Ref& a, const Text_Ref& b, uint32_t d) {
    const int c = Key_Compare(a, b);
    if (c != 0 || a.rest < 17) return c;
    const uint32_t m = std::min(a.length, b.length);
    for (uint32_t i = d + 16; i < m; ++i) {
        if (a.p[i] != b.p[i]) return kUtf16_Order.map[a.p[i]] < kUtf16_Order.map[b.p[i]] ? -1 : 1;
    }
    return a.length < b.length ? -1 : a.length > b.length ? 1 : 0;
}

// Orders the texts by a radix sort on their mapped bytes, most significant
// first, reading each text's bytes sixteen at a time into its key so that
// a shared beginning is read once per group rather than once per
// comparison, and gives each text its rank (equal texts share one).
// Groups are finished in ascending order, so ranks are handed out as they
// finish.  Returns whether all texts differ.
bool Rank_Texts(const std::vector<std::string>& v, int32_t n, std::vector<uint32_t>& rank) {
    // Both arrays are written before they are read, so they are not filled first.
    const std::size_t count_n = static_cast<std::size_t>(std::max<int32_t>(n, 0));
    const std::unique_ptr<Text_Ref[]> text_room(new Text_Ref[count_n]), spare_room(new Text_Ref[count_n]);
    Text_Ref* const texts = text_room.get();
    Text_Ref* const spare = spare_room.get();
    // The first distribution writes every entry of the spare array too.
    Populate_For_Writing(texts, count_n * sizeof(Text_Ref));
    Populate_For_Writing(spare, count_n * sizeof(Text_Ref));
    for (int32_t i = 0; i < n; ++i) {
        const std::string& s = v[std::size_t(i)];
        Text_Ref& r = texts[std::size_t(i)];
        r = {reinterpret_cast<const unsigned char*>(s.data()), uint32_t(s.size()), i, 0, 0, 0};
        Load_Key(r, 0);
    }
    Reserve_For_Writing(rank, count_n);
    rank.assign(static_cast<std::size_t>(n), 0);
    uint32_t next_rank = 0;
    bool distinct = true;
    auto give_ranks = [&](const Text_Ref* t, std::size_t lo, std::size_t hi) {  // equal texts
        for (std::size_t i = lo; i < hi; ++i) rank[std::size_t(t[i].position)] = next_rank;
        ++next_rank;
        distinct &= hi - lo == 1;
    };
    // The texts of a task agree on their bytes before depth + byte; their
    // keys are loaded at depth.  Bucket 0 holds the texts that end before
    // that byte, bucket b + 1 those whose byte is b.  Each distribution
    // moves the texts into the other array: a task says which holds them.
    struct Task {
        std::size_t lo, hi;
        uint32_t depth, byte;
        bool in_spare;
    };
    auto bucket = [](const Text_Ref& x, uint32_t byte) -> uint32_t {
        if (byte >= x.rest) return 0;
        const uint64_t k = byte < 8 ? x.key_high : x.key_low;
        return uint32_t((k >> (56 - 8 * (byte % 8))) & 0xFF) + 1;
    };
    std::vector<Task> tasks{{0, count_n, 0, 0, false}};
    std::size_t count[258];
    while (!tasks.empty()) {
        Task k = tasks.back();
        tasks.pop_back();
        Text_Ref* t = k.in_spare ? spare : texts;
        Text_Ref* other = k.in_spare ? texts : spare;
        if (k.hi - k.lo == 1) {
            give_ranks(t, k.lo, k.hi);
            continue;
        }
        if (k.hi - k.lo < 32) {
            for (std::size_t i = k.lo + 1; i < k.hi; ++i) {
                const Text_Ref x = t[i];
                std::size_t j = i;
                for (; j > k.lo && Text_Compare_From(x, t[j - 1], k.depth) < 0; --j) t[j] = t[j - 1];
                t[j] = x;
            }
            std::size_t run = k.lo;
            for (std::size_t i = k.lo + 1; i <= k.hi; ++i) {
                if (i == k.hi || Text_Compare_From(t[i - 1], t[i], k.depth) != 0) {
                    give_ranks(t, run, i);
                    run = i;
                }
            }
            continue;
        }
        // Bytes the whole group agrees on are passed over at once: the
        // first byte where a key differs or a text ends.
        {
            const Text_Ref& f = t[k.lo];
            uint64_t high = 0, low = 0;
            uint32_t shortest = 17;
            for (std::size_t i = k.lo; i < k.hi; ++i) {
                high |= t[i].key_high ^ f.key_high;
                low |= t[i].key_low ^ f.key_low;
                shortest = std::min(shortest, t[i].rest);
            }
            const uint32_t differs = high  ? uint32_t(std::countl_zero(high)) / 8
                                     : low ? 8 + uint32_t(std::countl_zero(low)) / 8
                                           : 16;
            k.byte = std::max(k.byte, std::min(differs, shortest));
        }
        if (k.byte == 16) {
            // All sixteen bytes agree and every text goes on: they may share
            // a long beginning; the keys are loaded where the first text
            // parts from the others.
            uint32_t depth = k.depth + 16;
            const Text_Ref& f = t[k.lo];
            uint32_t shared = f.length - depth;
            for (std::size_t j = k.lo + 1; j < k.hi && shared > 0; ++j) {
                const uint32_t m = std::min(shared, t[j].length - depth);
                shared = uint32_t(Common_Prefix(reinterpret_cast<const char*>(f.p) + depth,
                                                reinterpret_cast<const char*>(t[j].p) + depth, m));
            }
            depth += shared;
            for (std::size_t j = k.lo; j < k.hi; ++j) Load_Key(t[j], depth);
            tasks.push_back({k.lo, k.hi, depth, 0, k.in_spare});
            continue;
        }
        std::fill(std::begin(count), std::end(count), 0);
        for (std::size_t i = k.lo; i < k.hi; ++i) ++count[bucket(t[i], k.byte) + 1];
        if (count[1] == k.hi - k.lo) {  // all end here
            give_ranks(t, k.lo, k.hi);
            continue;
        }
        for (int b = 1; b < 258; ++b) count[b] += count[b - 1];  // count[b]: start of bucket b
        for (std::size_t i = k.lo; i < k.hi; ++i) other[k.lo + count[bucket(t[i], k.byte)]++] = t[i];
        // count[b] is now the end of bucket b; pushed so that bucket 0 comes off first.
        for (int b = 256; b >= 1; --b) {
            const std::size_t lo = k.lo + count[b - 1], hi = k.lo + count[b];
            if (hi > lo) tasks.push_back({lo, hi, k.depth, k.byte + 1, !k.in_spare});
        }
        if (count[0] > 0) give_ranks(other, k.lo, k.lo + count[0]);
    }
    return distinct;
}

// True when the first n values are in ascending order (equal neighbours
// allowed).  The Shell sort then moves nothing: every value it compares is
// at least the one g before it.  A Single or Double list holding NaN is
// never taken as sorted, since NaN breaks that chain of comparisons.
template <class T> bool Already_Sorted(const std::vector<T>& v, int32_t n) {
    Less_Value less;
    for (int32_t i = 1; i < n; ++i) {
        const T& x = v[std::size_t(i)];
        if constexpr (std::is_floating_point_v<T>) {
            if (x != x) return false;
        }
        if (less(x, v[std::size_t(i - 1)])) return false;
    }
    if constexpr (std::is_floating_point_v<T>) {
        if (n > 0 && v[0] != v[0]) return false;
    }
    return true;
}

// The order the Shell sort gives the first n texts, as source positions:
// the texts are ranked once and their ranks sorted with the same Shell
// sort, whose comparisons and moves are then the same, so equal texts end
// in the same order.  Each rank travels with its position in one 64-bit
// word, compared by the rank alone.  When no two texts are equal the order
// is the ranks' order.
void Text_Order(const std::vector<std::string>& v, int32_t n, std::vector<int32_t>& index) {
    Reserve_For_Writing(index, std::size_t(std::max<int32_t>(n, 0)));
    index.resize(std::size_t(n));
    if (Already_Sorted(v, n)) {
        std::iota(index.begin(), index.end(), 0);
        return;
    }
    std::vector<uint32_t> rank;
    const bool distinct = Rank_Texts(v, n, rank);
    if (distinct) {
        for (int32_t i = 0; i < n; ++i) index[rank[std::size_t(i)]] = i;
    } else {
        std::vector<uint64_t> w(static_cast<std::size_t>(n));
        for (int32_t i = 0; i < n; ++i) w[std::size_t(i)] = uint64_t(rank[std::size_t(i)]) << 32 | uint32_t(i);
        Shell_Sort(w, nullptr, n, [](uint64_t a, uint64_t b) { return (a >> 32) < (b >> 32); });
        for (int32_t i = 0; i < n; ++i) index[std::size_t(i)] = int32_t(uint32_t(w[std::size_t(i)]));
    }
}

// Sorts the first n numbers of v in place; index receives their positions.
template <class T> void Sort_Values(std::vector<T>& v, std::vector<int32_t>& index, int32_t n) {
    if (Already_Sorted(v, n)) {
        index.resize(std::size_t(n));
        std::iota(index.begin(), index.end(), 0);
        return;
    }
    Shell_Sort(v, &index, n, Less_Value{});
}

// A text read as a number: blanks around it allowed, nothing else.
bool Parse_Number_Text(const std::string& text, double& out) {
    std::size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) return false;
    std::size_t e = text.find_last_not_of(' ');
    std::string t = text.substr(b, e - b + 1);
    if (t.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    return end == t.c_str() + t.size();
}

double Key_as_Double(const SortingSearch_Value& key) {
    if (auto p = std::get_if<int32_t>(&key)) return *p;
    if (auto p = std::get_if<float>(&key)) return *p;
    if (auto p = std::get_if<double>(&key)) return *p;
    double v = 0;
    if (!Parse_Number_Text(std::get<std::string>(key), v)) Raise(13);
    return v;
}

template <class T> T Convert_Key(const SortingSearch_Value& key);

template <> int32_t Convert_Key<int32_t>(const SortingSearch_Value& key) {
    if (auto p = std::get_if<int32_t>(&key)) return *p;
    double v = Key_as_Double(key);
    if (!(v >= -2147483648.5 && v <= 2147483647.5)) Raise(6);
    return Round_to_Long(v);
}

template <> float Convert_Key<float>(const SortingSearch_Value& key) {
    if (auto p = std::get_if<float>(&key)) return *p;
    double v = Key_as_Double(key);
    if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) Raise(6);
    return float(v);
}

template <> double Convert_Key<double>(const SortingSearch_Value& key) { return Key_as_Double(key); }

template <> std::string Convert_Key<std::string>(const SortingSearch_Value& key) {
    if (auto p = std::get_if<std::string>(&key)) return *p;
    if (auto p = std::get_if<int32_t>(&key)) return General_Number_Text(*p);
    if (auto p = std::get_if<float>(&key)) return General_Number_Text(*p);
    return General_Number_Text(std::get<double>(key));
}

// Walks the sorted values: the distinct values, or only those that occur
// more than once, each once in ascending order.
template <class T, class Values>
int32_t Walk_Values(const Values& v, int32_t n, bool repeated_only, std::vector<SortingSearch_Value>* out) {
    int32_t count = 0;
    auto put = [&](const auto& x) {
        ++count;
        if (out) out->emplace_back(T(x));
    };
    bool run_taken = false;
    for (int32_t k = 1; k < n; ++k) {
        const auto cur = v[std::size_t(k)];
        const auto prev = v[std::size_t(k - 1)];
        if (repeated_only) {
            if (cur == prev) {
                if (!run_taken) put(cur);
                run_taken = true;
            } else {
                run_taken = false;
            }
        } else if (!(cur == prev)) {
            put(prev);
        }
    }
    if (!repeated_only && n > 0) put(v[std::size_t(n - 1)]);
    return count;
}

// How a search key compares with a value: numbers by == first (a NaN key
// is never equal and goes up).
template <class T> int Key_Order(const T& key, const T& x) { return x == key ? 0 : Less_Value{}(key, x) ? -1 : 1; }

// The binary search of the list: a probe between two exclusive bounds,
// then the run of equal values around the hit.  order(p) compares the key
// with value p, equal(p) tells whether they are equal.  Returns the run
// length (0 when absent) and its first sorted position.  Texts are in a
// total order, so their run is bounded by halving between the hit and the
// bounds; numbers may hold a NaN, which leaves the values unordered, and
// their run is walked value by value from the hit.
template <bool Bisect_Run, class Order, class Equal>
int32_t Find_Run(int32_t n, Order order, Equal equal, int32_t& first) {
    if (n <= 0) return 0;
    int32_t p = (n - 1) / 2, lower = -1, upper = n;
    for (;;) {
        const int c = order(p);
        if (c == 0) break;
        int32_t next;
        if (c < 0) {
            next = (p + lower) / 2;
            upper = p;
            if (next == upper) return 0;
        } else {
            next = (p + upper) / 2;
            lower = p;
            if (next == lower) return 0;
        }
        p = next;
    }
    if constexpr (Bisect_Run) {
        // Values in (lower, p) are below or equal to the key, in [p, upper)
        // equal or above.
        int32_t lo = lower, hi = p;  // the first equal value is in (lo, hi]
        while (hi - lo > 1) {
            const int32_t mid = lo + (hi - lo) / 2;
            (equal(mid) ? hi : lo) = mid;
        }
        first = hi;
        lo = p;
        hi = upper;  // the first value above is in (lo, hi]
        while (hi - lo > 1) {
            const int32_t mid = lo + (hi - lo) / 2;
            (equal(mid) ? lo : hi) = mid;
        }
        return hi - first;
    } else {
        first = p;
        while (first > 0 && equal(first - 1)) --first;
        int32_t last = first;
        while (last < n && equal(last)) ++last;
        return last - first;
    }
}

template <class T> int32_t Find_Value_Run(const std::vector<T>& v, int32_t n, const T& key, int32_t& first) {
    return Find_Run<false>(
        n, [&](int32_t p) { return Key_Order(key, v[std::size_t(p)]); },
        [&](int32_t p) { return v[std::size_t(p)] == key; }, first);
}

int32_t Find_Text_Run_in(const SortingSearch_Texts& v, int32_t n, std::string_view key, int32_t& first) {
    const uint64_t head = SortingSearch_Texts::Head(key);
    return Find_Run<true>(
        n, [&](int32_t p) { return v.Compare(key, head, std::size_t(p)); },
        [&](int32_t p) { return v[std::size_t(p)] == key; }, first);
}

}  // namespace

int Compare_Utf16_Order(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    const std::size_t i = Common_Prefix(a.data(), b.data(), n);
    if (i == n) return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    // Both are lead bytes here.  Characters above U+FFFF (F0..F4) are
    // surrogate pairs in UTF-16 and sort before U+E000..U+FFFF (EE, EF).
    const unsigned char x = kUtf16_Order.map[static_cast<unsigned char>(a[i])];
    const unsigned char y = kUtf16_Order.map[static_cast<unsigned char>(b[i])];
    return x < y ? -1 : 1;
}

// ---- texts in one block ---------------------------------------------------

void SortingSearch_Texts::clear() {
    bytes_.clear();
    starts_.clear();
    heads_.clear();
}

void SortingSearch_Texts::Assign(const std::vector<std::string>& source, int32_t n, const std::vector<int32_t>& order) {
    // The bytes are laid out in the sorted order, so that neighbours in a
    // search lie near each other and no list of places in source order is
    // needed.
    std::size_t total = 0;
    for (int32_t i = 0; i < n; ++i) total += source[std::size_t(i)].size();
    Reserve_For_Writing(bytes_, total);
    const std::size_t count = static_cast<std::size_t>(std::max<int32_t>(n, 0));
    Reserve_For_Writing(starts_, count + 1);
    Reserve_For_Writing(heads_, count);
    bytes_.resize(total);
    starts_.resize(count + 1);
    heads_.resize(count);
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& t = source[std::size_t(order[i])];
        starts_[i] = at;
        heads_[i] = Head(t);
        if (!t.empty()) std::memcpy(bytes_.data() + at, t.data(), t.size());
        at += t.size();
    }
    starts_[count] = at;
}

uint64_t SortingSearch_Texts::Head(std::string_view text) {
    unsigned char b[8] = {};  // zeros past the end map to zeros
    std::memcpy(b, text.data(), std::min<std::size_t>(text.size(), 8));
    return Mapped_Word(b);
}

int SortingSearch_Texts::Compare(std::string_view key, uint64_t key_head, std::size_t k) const {
    // Heads that differ differ in a byte both texts have, or where the
    // shorter one ended (a zero against a byte above zero): the order of
    // the texts either way.  Equal heads may still hide different lengths.
    const uint64_t h = heads_[k];
    if (key_head != h) return key_head < h ? -1 : 1;
    return Compare_Utf16_Order(key, (*this)[k]);
}

// ---- typed storage -----------------------------------------------------------

template <> auto& SortingSearch::Sorted<int32_t>() { return sorted_long_; }
template <> auto& SortingSearch::Sorted<float>() { return sorted_single_; }
template <> auto& SortingSearch::Sorted<double>() { return sorted_double_; }
template <> auto& SortingSearch::Sorted<std::string>() { return sorted_string_; }
template <> const auto& SortingSearch::Sorted<int32_t>() const { return sorted_long_; }
template <> const auto& SortingSearch::Sorted<float>() const { return sorted_single_; }
template <> const auto& SortingSearch::Sorted<double>() const { return sorted_double_; }
template <> const auto& SortingSearch::Sorted<std::string>() const { return sorted_string_; }
template <> std::vector<int32_t>& SortingSearch::Added<int32_t>() { return added_long_; }
template <> std::vector<float>& SortingSearch::Added<float>() { return added_single_; }
template <> std::vector<double>& SortingSearch::Added<double>() { return added_double_; }
template <> std::vector<std::string>& SortingSearch::Added<std::string>() { return added_string_; }

// Calls f with a typed null pointer for a type code, so that one template
// serves all four types.
template <class F> static decltype(auto) Dispatch(int32_t type, F&& f) {
    switch (type) {
    case SortingSearch::Type_Long: return f(static_cast<int32_t*>(nullptr));
    case SortingSearch::Type_Single: return f(static_cast<float*>(nullptr));
    case SortingSearch::Type_Double: return f(static_cast<double*>(nullptr));
    default: return f(static_cast<std::string*>(nullptr));
    }
}

// ---- filling -------------------------------------------------------------------

void SortingSearch::AddInit(int32_t DataValueType) {
    if (DataValueType != Type_Long && DataValueType != Type_Single && DataValueType != Type_Double &&
        DataValueType != Type_String)
        Raise(513);
    added_taken_ = false;
    added_long_.clear();
    added_single_.clear();
    added_double_.clear();
    added_string_.clear();
    type_ = DataValueType;
}

void SortingSearch::AddReserve(int32_t n) {
    if (type_ == 0 || n <= 0) return;
    Dispatch(type_, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        // The room is for values about to be added: its pages are taken now.
        Reserve_More_For_Writing(Added<T>(), std::size_t(n));
    });
}

void SortingSearch::Restore_Added() {
    // After AddEnd the appended values live in the sorted arrays; put them
    // back into adding order before appending more.
    Dispatch(type_, [this](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        const auto& s = Sorted<T>();
        std::vector<T>& a = Added<T>();
        a.assign(std::size_t(num_), T{});
        for (int32_t i = 0; i < num_; ++i) a[std::size_t(index_[std::size_t(i)])] = T(s[std::size_t(i)]);
    });
    added_taken_ = false;
}

template <class T> void SortingSearch::Add(int32_t type, T&& value) {
    if (type_ != type) Raise(513);
    if (added_taken_) Restore_Added();
    Added<std::remove_cvref_t<T>>().push_back(std::forward<T>(value));
}

void SortingSearch::AddLong(int32_t Value) { Add(Type_Long, std::move(Value)); }
void SortingSearch::AddSingle(float Value) { Add(Type_Single, std::move(Value)); }
void SortingSearch::AddDouble(double Value) { Add(Type_Double, std::move(Value)); }
void SortingSearch::AddString(std::string Value) { Add(Type_String, std::move(Value)); }

void SortingSearch::AddEnd() {
    if (type_ == 0) {
        num_ = 0;
        index_.clear();
        sorted_type_ = 0;
        return;
    }
    if (added_taken_) return;  // the same values are sorted already
    Dispatch(type_, [this](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        Clear_Sorted();
        if constexpr (std::is_same_v<T, std::string>) {
            // The texts are copied into one block; the appended ones are
            // freed in the order they were made.
            num_ = int32_t(added_string_.size());
            Text_Order(added_string_, num_, index_);
            sorted_string_.Assign(added_string_, num_, index_);
            std::vector<std::string>().swap(added_string_);
        } else {
            std::vector<T>& s = Sorted<T>();
            s = std::move(Added<T>());
            Added<T>().clear();
            num_ = int32_t(s.size());
            Sort_Values(s, index_, num_);
        }
    });
    sorted_type_ = type_;
    added_taken_ = true;
}

void SortingSearch::Clear_Sorted() {
    sorted_long_.clear();
    sorted_single_.clear();
    sorted_double_.clear();
    sorted_string_.clear();
}

template <class T> void SortingSearch::Set_Data(int32_t type, int32_t n, const std::vector<T>& source) {
    if (n < 0 || std::size_t(n) > source.size()) Raise(9);
    Clear_Sorted();
    num_ = n;
    if constexpr (std::is_same_v<T, std::string>) {
        Text_Order(source, n, index_);
        sorted_string_.Assign(source, n, index_);
    } else {
        std::vector<T>& s = Sorted<T>();
        s.assign(source.begin(), source.begin() + n);
        Sort_Values(s, index_, num_);
    }
    sorted_type_ = type_ = type;
    added_taken_ = false;
    Added<T>().clear();
}

void SortingSearch::Set_Data_Long(int32_t n, const std::vector<int32_t>& Source_Data) {
    Set_Data(Type_Long, n, Source_Data);
}
void SortingSearch::Set_Data_Single(int32_t n, const std::vector<float>& Source_Data) {
    Set_Data(Type_Single, n, Source_Data);
}
void SortingSearch::Set_Data_Double(int32_t n, const std::vector<double>& Source_Data) {
    Set_Data(Type_Double, n, Source_Data);
}
void SortingSearch::Set_Data_String(int32_t n, const std::vector<std::string>& Source_Data) {
    Set_Data(Type_String, n, Source_Data);
}

// ---- queries ---------------------------------------------------------------------

int32_t SortingSearch::Walk(bool repeated_only, std::vector<SortingSearch_Value>* out) const {
    if (sorted_type_ == 0 || num_ == 0) return 0;
    return Dispatch(sorted_type_, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        return Walk_Values<T>(Sorted<T>(), num_, repeated_only, out);
    });
}

int32_t SortingSearch::SameValue_Number() const { return Walk(true, nullptr); }
int32_t SortingSearch::EachValue_Number() const { return Walk(false, nullptr); }

int32_t SortingSearch::EachValue_Alley(std::vector<SortingSearch_Value>& EachValue) const {
    EachValue.clear();
    return Walk(false, &EachValue);
}

int32_t SortingSearch::SameValue_Alley(std::vector<SortingSearch_Value>& SameValue) const {
    SameValue.clear();
    return Walk(true, &SameValue);
}

int32_t SortingSearch::Find(const SortingSearch_Value& key, int32_t& first) const {
    if (sorted_type_ == 0 || num_ == 0) return 0;
    if (sorted_type_ == Type_String) {
        if (auto text = std::get_if<std::string>(&key)) return Find_Text_Run_in(sorted_string_, num_, *text, first);
    }
    return Dispatch(sorted_type_, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        if constexpr (std::is_same_v<T, std::string>)
            return Find_Text_Run_in(sorted_string_, num_, Convert_Key<T>(key), first);
        else
            return Find_Value_Run(Sorted<T>(), num_, Convert_Key<T>(key), first);
    });
}

int32_t SortingSearch::Find_Text_Run(std::string_view key, int32_t& first) const {
    if (sorted_type_ == 0 || num_ == 0) return 0;
    if (sorted_type_ == Type_String) return Find_Text_Run_in(sorted_string_, num_, key, first);
    return Find(SortingSearch_Value(std::string(key)), first);
}

int32_t SortingSearch::SearchData_Allay(const SortingSearch_Value& SearchValue,
                                        std::vector<int32_t>& DataNumberAlley) const {
    int32_t first = 0;
    int32_t n = Find(SearchValue, first);
    if (n == 0) return -1;
    DataNumberAlley.assign(index_.begin() + first, index_.begin() + first + n);
    return n;
}

int32_t SortingSearch::SearchData_One(const SortingSearch_Value& SearchValue) const {
    int32_t first = 0;
    if (Find(SearchValue, first) == 0) return -1;
    return index_[std::size_t(first)];
}

void SortingSearch::Check_Position(int32_t a) const {
    if (a < 0 || a >= num_) Raise(9);
}

int32_t SortingSearch::DataPosition(int32_t a) const {
    Check_Position(a);
    return index_[std::size_t(a)];
}

int32_t SortingSearch::DataPositionRev(int32_t a) const {
    Check_Position(a);
    return index_[std::size_t(num_ - 1 - a)];
}

SortingSearch_Value SortingSearch::DataPositionValue(int32_t a) const {
    Check_Position(a);
    return Dispatch(sorted_type_, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        return SortingSearch_Value(T(Sorted<T>()[std::size_t(a)]));
    });
}

SortingSearch_Value SortingSearch::DataPositionRevValue(int32_t a) const {
    Check_Position(a);
    return DataPositionValue(num_ - 1 - a);
}

// ---- sorting a caller's variant array -----------------------------------------

std::vector<int32_t> ShellSort_Index(int32_t n, std::vector<SortingSearch_Value>& values) {
    if (n < 0 || std::size_t(n) > values.size()) Raise(9);
    auto number = [](const SortingSearch_Value& v, double& out) {
        if (auto p = std::get_if<int32_t>(&v)) return out = *p, true;
        if (auto p = std::get_if<float>(&v)) return out = *p, true;
        if (auto p = std::get_if<double>(&v)) return out = *p, true;
        return false;
    };
    auto less = [&](const SortingSearch_Value& a, const SortingSearch_Value& b) {
        double x = 0, y = 0;
        bool xn = number(a, x), yn = number(b, y);
        if (xn && yn) return x < y;
        if (xn != yn) return xn;  // numbers before texts
        return Compare_Utf16_Order(std::get<std::string>(a), std::get<std::string>(b)) < 0;
    };
    std::vector<int32_t> index;
    Shell_Sort(values, &index, n, less);
    return index;
}
