#include "common/sorting_search.h"

#include "common/numbers.h"

#include <cmath>
#include <cstdlib>
#include <limits>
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
    template <class T>
    bool operator()(const T& a, const T& b) const { return a < b; }
    bool operator()(const std::string& a, const std::string& b) const {
        return Compare_Utf16_Order(a, b) < 0;
    }
};

// Shell sort with the gaps n/2, n/4, ..., 1: each chain of elements g apart
// is insertion-sorted, moving an element down while it is smaller than the
// one g before it.  Moving the element down gives exactly the result of
// exchanging neighbours g apart chain by chain, so equal values always end
// in the same order.
template <class T, class Less>
void Shell_Sort(std::vector<T>& v, std::vector<int32_t>& index, int32_t n, Less less) {
    index.resize(std::size_t(n));
    std::iota(index.begin(), index.end(), 0);
    for (int32_t g = n / 2; g > 0; g /= 2) {
        for (int32_t a = g; a < n; ++a) {
            if (!less(v[std::size_t(a)], v[std::size_t(a - g)])) continue;
            T x = std::move(v[std::size_t(a)]);
            int32_t xi = index[std::size_t(a)];
            int32_t b = a - g;
            do {
                v[std::size_t(b + g)] = std::move(v[std::size_t(b)]);
                index[std::size_t(b + g)] = index[std::size_t(b)];
                b -= g;
            } while (b >= 0 && less(x, v[std::size_t(b)]));
            v[std::size_t(b + g)] = std::move(x);
            index[std::size_t(b + g)] = xi;
        }
    }
}

// The first sixteen bytes of a text as two numbers whose order is the
// UTF-16 order of the texts: the lead bytes of characters above U+FFFF
// (F0..F4) are moved below those of U+E000..U+FFFF (EE, EF), the rest is
// kept and short texts are padded with zeros.  When two prefixes differ
// they order the texts correctly; when they are equal the lengths or the
// whole texts decide.
uint64_t Utf16_Order_Prefix(const std::string& s, std::size_t from) {
    static constexpr unsigned char remap[7] = {0xF3, 0xF4, 0xEE, 0xEF, 0xF0, 0xF1, 0xF2};
    uint64_t key = 0;
    for (std::size_t i = from; i < from + 8; ++i) {
        unsigned char c = i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
        if (c >= 0xEE && c <= 0xF4) c = remap[c - 0xEE];
        key = (key << 8) | c;
    }
    return key;
}

struct String_Key {
    uint64_t prefix1, prefix2;
    uint32_t length;  // capped at 17
    int32_t position;
};

// Sorts texts by sorting small keys with the same Shell sort (the same
// comparisons give the same moves, so equal texts end in the same order),
// then puts the texts in that order.
void Sort_Values(std::vector<std::string>& v, std::vector<int32_t>& index, int32_t n) {
    std::vector<String_Key> keys(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const std::string& t = v[std::size_t(i)];
        keys[std::size_t(i)] = {Utf16_Order_Prefix(t, 0), Utf16_Order_Prefix(t, 8),
                                uint32_t(std::min<std::size_t>(t.size(), 17)), i};
    }
    Shell_Sort(keys, index, n, [&v](const String_Key& a, const String_Key& b) {
        if (a.prefix1 != b.prefix1) return a.prefix1 < b.prefix1;
        if (a.prefix2 != b.prefix2) return a.prefix2 < b.prefix2;
        // Equal prefixes and a text of at most sixteen bytes: the shorter
        // is the smaller (the rest of the longer one is NUL bytes).
        if (a.length <= 16 || b.length <= 16) return a.length < b.length;
        return Compare_Utf16_Order(v[std::size_t(a.position)], v[std::size_t(b.position)]) < 0;
    });
    std::vector<std::string> sorted(v.size());
    for (int32_t i = 0; i < n; ++i) sorted[std::size_t(i)] = std::move(v[std::size_t(index[std::size_t(i)])]);
    for (std::size_t i = std::size_t(n); i < v.size(); ++i) sorted[i] = std::move(v[i]);
    v = std::move(sorted);
}

template <class T>
void Sort_Values(std::vector<T>& v, std::vector<int32_t>& index, int32_t n) {
    Shell_Sort(v, index, n, Less_Value{});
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

template <class T>
T Convert_Key(const SortingSearch_Value& key);

template <>
int32_t Convert_Key<int32_t>(const SortingSearch_Value& key) {
    if (auto p = std::get_if<int32_t>(&key)) return *p;
    double v = Key_as_Double(key);
    if (!(v >= -2147483648.5 && v <= 2147483647.5)) Raise(6);
    return Round_to_Long(v);
}

template <>
float Convert_Key<float>(const SortingSearch_Value& key) {
    if (auto p = std::get_if<float>(&key)) return *p;
    double v = Key_as_Double(key);
    if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) Raise(6);
    return float(v);
}

template <>
double Convert_Key<double>(const SortingSearch_Value& key) {
    return Key_as_Double(key);
}

template <>
std::string Convert_Key<std::string>(const SortingSearch_Value& key) {
    if (auto p = std::get_if<std::string>(&key)) return *p;
    if (auto p = std::get_if<int32_t>(&key)) return General_Number_Text(*p);
    if (auto p = std::get_if<float>(&key)) return General_Number_Text(*p);
    return General_Number_Text(std::get<double>(key));
}

// Walks the sorted values: the distinct values, or only those that occur
// more than once, each once in ascending order.
template <class T>
int32_t Walk_Values(const std::vector<T>& v, int32_t n, bool repeated_only,
                    std::vector<SortingSearch_Value>* out) {
    int32_t count = 0;
    auto put = [&](const T& x) {
        ++count;
        if (out) out->emplace_back(x);
    };
    bool run_taken = false;
    for (int32_t k = 1; k < n; ++k) {
        const T& cur = v[std::size_t(k)];
        const T& prev = v[std::size_t(k - 1)];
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

// The binary search of the list: a probe between two exclusive bounds,
// then the run of equal values around the hit.  Returns the run length
// (0 when absent) and its first sorted position.
template <class T>
int32_t Find_Run(const std::vector<T>& v, int32_t n, const T& key, int32_t& first) {
    if (n <= 0) return 0;
    Less_Value less;
    int32_t p = (n - 1) / 2, lower = -1, upper = n;
    for (;;) {
        const T& x = v[std::size_t(p)];
        if (x == key) break;
        int32_t next;
        if (less(key, x)) {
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
    first = p;
    while (first > 0 && v[std::size_t(first - 1)] == key) --first;
    int32_t last = first;
    while (last < n && v[std::size_t(last)] == key) ++last;
    return last - first;
}

}  // namespace

int Compare_Utf16_Order(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        // Both are lead bytes here.  Characters above U+FFFF (F0..F4) are
        // surrogate pairs in UTF-16 and sort before U+E000..U+FFFF (EE, EF).
        bool x_supp = x >= 0xF0 && x <= 0xF4, y_supp = y >= 0xF0 && y <= 0xF4;
        bool x_high = x == 0xEE || x == 0xEF, y_high = y == 0xEE || y == 0xEF;
        if (x_supp && y_high) return -1;
        if (x_high && y_supp) return 1;
        return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// ---- typed storage -----------------------------------------------------------

template <> std::vector<int32_t>& SortingSearch::Sorted<int32_t>() { return sorted_long_; }
template <> std::vector<float>& SortingSearch::Sorted<float>() { return sorted_single_; }
template <> std::vector<double>& SortingSearch::Sorted<double>() { return sorted_double_; }
template <> std::vector<std::string>& SortingSearch::Sorted<std::string>() { return sorted_string_; }
template <> const std::vector<int32_t>& SortingSearch::Sorted<int32_t>() const { return sorted_long_; }
template <> const std::vector<float>& SortingSearch::Sorted<float>() const { return sorted_single_; }
template <> const std::vector<double>& SortingSearch::Sorted<double>() const { return sorted_double_; }
template <> const std::vector<std::string>& SortingSearch::Sorted<std::string>() const {
    return sorted_string_;
}
template <> std::vector<int32_t>& SortingSearch::Added<int32_t>() { return added_long_; }
template <> std::vector<float>& SortingSearch::Added<float>() { return added_single_; }
template <> std::vector<double>& SortingSearch::Added<double>() { return added_double_; }
template <> std::vector<std::string>& SortingSearch::Added<std::string>() { return added_string_; }

// Calls f with a typed null pointer for a type code, so that one template
// serves all four types.
template <class F>
static decltype(auto) Dispatch(int32_t type, F&& f) {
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

void SortingSearch::Restore_Added() {
    // After AddEnd the appended values live in the sorted arrays; put them
    // back into adding order before appending more.
    Dispatch(type_, [this](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        const std::vector<T>& s = Sorted<T>();
        std::vector<T>& a = Added<T>();
        a.assign(std::size_t(num_), T{});
        for (int32_t i = 0; i < num_; ++i) a[std::size_t(index_[std::size_t(i)])] = s[std::size_t(i)];
    });
    added_taken_ = false;
}

template <class T>
void SortingSearch::Add(int32_t type, T&& value) {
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
        std::vector<T>& s = Sorted<T>();
        s = std::move(Added<T>());
        Added<T>().clear();
        num_ = int32_t(s.size());
        Sort_Values(s, index_, num_);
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

template <class T>
void SortingSearch::Set_Data(int32_t type, int32_t n, const std::vector<T>& source) {
    if (n < 0 || std::size_t(n) > source.size()) Raise(9);
    Clear_Sorted();
    std::vector<T>& s = Sorted<T>();
    s.assign(source.begin(), source.begin() + n);
    num_ = n;
    Sort_Values(s, index_, num_);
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
        return Walk_Values(Sorted<T>(), num_, repeated_only, out);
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
    return Dispatch(sorted_type_, [&](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        return Find_Run(Sorted<T>(), num_, Convert_Key<T>(key), first);
    });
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
        return SortingSearch_Value(Sorted<T>()[std::size_t(a)]);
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
    Shell_Sort(values, index, n, less);
    return index;
}
