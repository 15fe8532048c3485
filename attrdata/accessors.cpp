#include "attrdata/accessors.h"

#include <charconv>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "attrdata/class_division.h"
#include "attrdata/default_representation.h"
#include "common/memory_pages.h"
#include "common/numbers.h"
#include "common/powers_of_ten.h"
#include "common/text_split.h"
#include "mapdata/map_data.h"

namespace {

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

// The texts "\0" (a single character code 0) count as empty.
bool Is_Empty_Text(std::string_view t) { return t.empty() || (t.size() == 1 && t[0] == '\0'); }

std::string_view Text_At(const std::vector<std::string_view>& texts, int32_t row) {
    return row >= 0 && static_cast<size_t>(row) < texts.size() ? texts[row] : std::string_view();
}

std::vector<std::string_view> Views_Of(const std::vector<std::string>& texts) {
    return std::vector<std::string_view>(texts.begin(), texts.end());
}

template <typename T> void Grow_To(std::vector<T>& v, int64_t index) {
    if (index < 0 || static_cast<size_t>(index) < v.size()) return;
    Reserve_For_Writing(v, static_cast<size_t>(index) + 1);
    v.resize(static_cast<size_t>(index) + 1);
}

// A double converted to an integer type: rounded half to even, held inside the type.
template <typename T> T To_Integer(double v) {
    if (std::isnan(v)) return 0;
    double r = std::nearbyint(v);
    const double lo = static_cast<double>(std::numeric_limits<T>::min());
    const double hi = static_cast<double>(std::numeric_limits<T>::max());
    if (r < lo) return std::numeric_limits<T>::min();
    if (r > hi) return std::numeric_limits<T>::max();
    return static_cast<T>(r);
}

float To_Single(double v) {
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(v);
}

// A Single as the Double its seven-digit decimal text reads back as (the
// digits the text shows are those of the value rounded to 7 significant
// digits, whichever notation it takes).
double Single_as_Decimal(float f) {
    if (!std::isfinite(f)) return f;
    const double a = std::fabs(static_cast<double>(f));
    if (a >= 1e-3 && a < 1e7) {
        // The same digits by integer arithmetic: a = m / 2^s exactly, and the
        // seven digits n = a * 10^q rounded half to even, with q = 6 - the
        // decimal exponent.  n / 10^q (both exact) is then the correctly
        // rounded Double of the text, as reading it would give.
        const uint64_t* const pow10 = Whole_Powers_Of_Ten.data();
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        const int exponent = static_cast<int>((bits >> 23) & 0xFF);  // a normal Single here
        const uint64_t m = (bits & 0x7FFFFF) | 0x800000;
        const int s = 150 - exponent;  // a = m / 2^s; 0 .. 33 in this range
        // 2^(exponent - 127) <= a: the decimal exponent is this or one more.
        int e10 = ((exponent - 127) * 78913) >> 18;
        for (int tries = 0; tries < 3; ++tries) {
            const int q = 6 - e10;
            if (q < 0 || q > 9) break;
            const uint64_t num = m * pow10[q];  // below 2^54
            uint64_t n = num >> s;
            if (n < 1000000) {
                --e10;
                continue;
            }
            if (n >= 10000000) {
                ++e10;
                continue;
            }
            if (s > 0) {
                const uint64_t rem = num - (n << s), half = uint64_t(1) << (s - 1);
                if (rem > half || (rem == half && (n & 1))) ++n;
            }
            const double d = static_cast<double>(n) / static_cast<double>(pow10[q]);
            return f < 0 ? -d : d;
        }
    }
    char buf[32];
    const char* end = std::to_chars(buf, buf + sizeof buf, double(f), std::chars_format::scientific, 6).ptr;
    double d = 0;
    std::from_chars(buf, end, d);
    return d;
}

std::string Number_Text(double v) { return General_Number_Text(v); }


// The next code point of UTF-8 text (invalid bytes are taken as they are).
char32_t Next_Code_Point(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + len > s.size()) len = 1;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += len;
    return cp;
}

}  // namespace

// ---- number texts ---------------------------------------------------------------

namespace {

// The characters of the leading number of a text, with blanks and commas
// skipped wherever they stand and the exponent letter made "e", written to
// `num` (room for text.size() + 1 characters); returns their count, 0 when
// the text does not start with a number.
std::size_t Gather_Number(std::string_view text, char* num) {
    std::size_t len = 0, i = 0;
    auto skip = [&] {
        while (i < text.size() &&
               (text[i] == ',' || text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
            ++i;
    };
    skip();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) num[len++] = text[i++];
    std::size_t digits = 0;
    for (skip(); i < text.size() && Is_Digit(text[i]); ++i, skip()) num[len++] = text[i], ++digits;
    if (i < text.size() && text[i] == '.') {
        num[len++] = text[i++];
        for (skip(); i < text.size() && Is_Digit(text[i]); ++i, skip()) num[len++] = text[i], ++digits;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        const std::size_t mark = len;
        num[len++] = 'e';
        while (j < text.size() && (text[j] == ' ' || text[j] == ',')) ++j;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) num[len++] = text[j++];
        std::size_t exd = 0;
        for (; j < text.size() && (Is_Digit(text[j]) || text[j] == ' ' || text[j] == ','); ++j)
            if (Is_Digit(text[j])) num[len++] = text[j], ++exd;
        if (exd == 0) len = mark;
    }
    return len;
}

// The value of a gathered number, correctly rounded however many digits it
// has; beyond the Double range the largest Double of its sign.
double Gathered_Value(char* num, std::size_t len) {
    const char* p = num;
    const char* end = num + len;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    double v = 0;
    if (std::from_chars(p, end, v).ec == std::errc::result_out_of_range) {
        num[len] = '\0';
        v = std::strtod(num, nullptr);  // 0 for underflow, infinity for overflow
        if (!std::isfinite(v)) return v > 0 ? DBL_MAX : -DBL_MAX;
        return v;
    }
    return negative ? -v : v;
}

// Reads the run of digits from p on into m (ten times m plus the digit, for
// each digit) and returns the end of the run: eight bytes at a time, the
// digits among them found and added up by word arithmetic.
[[gnu::always_inline]] inline const char* Read_Digit_Run(const char* p, const char* const end, uint64_t& m) {
    if constexpr (std::endian::native == std::endian::little) {
        const uint64_t* const pow10 = Whole_Powers_Of_Ten.data();
        constexpr uint64_t high = 0xF0F0F0F0F0F0F0F0ull, threes = 0x3030303030303030ull;
        while (end - p >= 8) {
            uint64_t x;
            std::memcpy(&x, p, 8);
            // A digit byte is 3 in its high half, and still 3 after adding 6
            // (which makes ':' to '?' 4); a carry out of a byte comes only
            // from a byte that is no digit, and goes to the bytes after it.
            const uint64_t not_digit = ((x & high) ^ threes) | (((x + 0x0606060606060606ull) & high) ^ threes);
            const int k = not_digit == 0 ? 8 : std::countr_zero(not_digit) / 8;
            if (k == 0) return p;
            // The k digits (the first the lowest byte) moved to the top,
            // zeros below them standing for leading zeros, then joined in
            // pairs, fours and eights.
            uint64_t d = x & 0x0F0F0F0F0F0F0F0Full;
            if (k < 8) d <<= 8 * (8 - k);
            d = (d * 10 + (d >> 8)) & 0x00FF00FF00FF00FFull;
            d = (d * 100 + (d >> 16)) & 0x0000FFFF0000FFFFull;
            d = (d * 10000 + (d >> 32)) & 0xFFFFFFFFull;
            m = m * pow10[k] + d;
            p += k;
            if (k < 8) return p;
        }
    }
    while (p < end && static_cast<unsigned char>(*p - '0') < 10) m = m * 10 + static_cast<uint64_t>(*p++ - '0');
    return p;
}

}  // namespace

// The value of a plain decimal is its digits as an integer (exact below
// 2^53) divided by 10^decimals (exact up to 10^22): one correctly rounded
// division, the Double that reading the text gives.
namespace {

// The n bytes at p (0 < n < 8) as the low bytes of a number, the bytes
// above them 0; no byte outside them is read.
[[gnu::always_inline]] inline uint64_t Load_Short(const char* p, std::size_t n) {
    if (n >= 4) {
        uint32_t low, high;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + n - 4, 4);  // overlapping the first four
        return low | static_cast<uint64_t>(high) << (8 * (n - 4));
    }
    const uint64_t first = static_cast<unsigned char>(p[0]), middle = static_cast<unsigned char>(p[n / 2]),
                   last = static_cast<unsigned char>(p[n - 1]);
    return first | middle << (8 * (n / 2)) | last << (8 * (n - 1));
}

// Plain_Decimal for a text of 1 to 8 bytes (most cells of a data file), read
// as one number: the sign, the digits and the point found and the digits
// added up by word arithmetic, as Read_Digit_Run does.
[[gnu::always_inline]] inline bool Plain_Decimal_Short(const char* p, std::size_t n, double& value, std::size_t* dot) {
    uint64_t x;
    if (n == 8)
        std::memcpy(&x, p, 8);
    else
        x = Load_Short(p, n);
    const bool negative = p[0] == '-';
    const std::size_t sign = negative || p[0] == '+' ? 1 : 0;
    x >>= 8 * sign;
    const std::size_t len = n - sign;  // the bytes after the sign; zeros above them, which are no digits
    constexpr uint64_t high = 0xF0F0F0F0F0F0F0F0ull, threes = 0x3030303030303030ull;
    const uint64_t not_digit = ((x & high) ^ threes) | (((x + 0x0606060606060606ull) & high) ^ threes);
    const std::size_t k = not_digit == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(not_digit)) / 8;
    if (dot) *dot = std::string_view::npos;
    uint64_t digits = x;
    std::size_t count = len, decimals = 0;
    if (k < len) {
        if (((x >> (8 * k)) & 0xFF) != '.') return false;
        if (dot) *dot = sign + k;
        // Every byte after the point a digit.
        const uint64_t rest = k + 1 < 8 ? not_digit >> (8 * (k + 1)) : 0;
        const std::size_t run = rest == 0 ? 7 - k : static_cast<std::size_t>(std::countr_zero(rest)) / 8;
        if (k + 1 + run != len) return false;
        // The point taken out: the digits after it moved down a byte.
        const uint64_t below = (uint64_t{1} << (8 * k)) - 1;
        digits = (x & below) | ((x >> 8) & ~below);
        count = len - 1;
        decimals = len - 1 - k;
    }
    if (count == 0) return false;
    // The count digits (the first the lowest byte) moved to the top, then
    // joined in pairs, fours and eights.
    uint64_t d = (digits & 0x0F0F0F0F0F0F0F0Full) << (8 * (8 - count));
    d = (d * 10 + (d >> 8)) & 0x00FF00FF00FF00FFull;
    d = (d * 100 + (d >> 16)) & 0x0000FFFF0000FFFFull;
    d = (d * 10000 + (d >> 32)) & 0xFFFFFFFFull;
    const double v = decimals > 0 ? static_cast<double>(d) / Exact_Powers_Of_Ten[decimals] : static_cast<double>(d);
    value = negative ? -v : v;
    return true;
}

[[gnu::always_inline]] inline bool Plain_Decimal(std::string_view text, double& value, std::size_t* dot) {
    if constexpr (std::endian::native == std::endian::little)
        if (!text.empty() && text.size() <= 8) return Plain_Decimal_Short(text.data(), text.size(), value, dot);
    const double* const pow10 = Exact_Powers_Of_Ten;
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    // Up to 19 digits cannot overflow the accumulator; more are refused below.
    uint64_t m = 0;
    const char* const digits_start = p;
    p = Read_Digit_Run(p, end, m);
    int32_t digits = static_cast<int32_t>(p - digits_start), decimals = 0;
    if (dot) *dot = std::string_view::npos;
    if (p < end && *p == '.') {
        if (dot) *dot = static_cast<std::size_t>(p - text.data());
        const char* const fraction = ++p;
        p = Read_Digit_Run(p, end, m);
        decimals = static_cast<int32_t>(p - fraction);
        digits += decimals;
    }
    if (p != end || digits == 0 || digits > 15) return false;
    const double v = decimals > 0 ? static_cast<double>(m) / pow10[decimals] : static_cast<double>(m);
    value = negative ? -v : v;
    return true;
}

}  // namespace

bool Plain_Decimal_Value(std::string_view text, double& value, std::size_t* dot) {
    return Plain_Decimal(text, value, dot);
}

namespace {

// Full-width digits, signs, point, comma and exponent letters, the minus
// sign and the ideographic space made half-width; false (and `out` left
// alone) when the text has no character beyond ASCII.
bool Narrow_Number_Characters(std::string_view text, std::string& out) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    if (i == text.size()) return false;
    out.assign(text.substr(0, i));
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        if (rest.size() >= 3 && static_cast<unsigned char>(rest[0]) == 0xEF) {
            const char32_t cp = char32_t((rest[0] & 0x0F) << 12 | (rest[1] & 0x3F) << 6 | (rest[2] & 0x3F));
            if ((cp >= 0xFF10 && cp <= 0xFF19) || (cp >= 0xFF0B && cp <= 0xFF0E) || cp == 0xFF25 || cp == 0xFF45) {
                out += char(cp - 0xFEE0);
                i += 3;
                continue;
            }
        }
        if (rest.substr(0, 3) == "\u3000") {
            out += ' ';
            i += 3;
        } else if (rest.substr(0, 3) == "\u2212") {
            out += '-';
            i += 3;
        } else {
            out += rest[0];
            ++i;
        }
    }
    return true;
}

}  // namespace

bool Is_Data_Number_Text(std::string_view text) {
    double plain = 0;
    if (Plain_Decimal_Value(text, plain)) return true;
    std::string narrow;
    if (Narrow_Number_Characters(text, narrow)) text = narrow;
    std::string num(text.size() + 1, '\0');
    return Gather_Number(text, num.data()) > 0;
}

double Parse_Data_Number(std::string_view text) {
    double plain = 0;
    if (Plain_Decimal_Value(text, plain)) return plain;
    std::string narrow;
    if (Narrow_Number_Characters(text, narrow)) {
        text = narrow;
        if (Plain_Decimal_Value(text, plain)) return plain;
    }
    char small[96];
    std::string large;
    char* num = small;
    if (text.size() + 1 > sizeof small) {
        large.resize(text.size() + 1);
        num = large.data();
    }
    const std::size_t len = Gather_Number(text, num);
    return len == 0 ? 0 : Gathered_Value(num, len);
}

namespace {

// Where a text has its first exponent letter and its first point (npos
// when it has none).
void Find_Exponent_and_Point(std::string_view text, std::size_t& e, std::size_t& dot) {
    e = dot = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c == 'E' || c == 'e') && e == std::string_view::npos) e = i;
        if (c == '.' && dot == std::string_view::npos) dot = i;
    }
}

[[gnu::always_inline]] inline int32_t Significant_Digits(std::string_view text, std::size_t e, std::size_t dot) {
    int32_t n = static_cast<int32_t>(text.size());
    if (e != std::string_view::npos) {
        n = static_cast<int32_t>(e) + 1 - 2;  // the digits before the exponent, less the point
    } else if (dot != std::string_view::npos) {
        // Only an integer part that is exactly "0" (or "-0") is not counted;
        // the zero of "10.5" is a significant digit.
        std::string_view int_part = text.substr(0, dot);
        if (dot == 0)
            n -= 1;
        else if (int_part == "0" || int_part == "-0")
            n -= 2;
        else
            n -= 1;
    }
    if (!text.empty() && text[0] == '-') n -= 1;
    return n;
}

}  // namespace

int32_t Count_Significant_Digits(std::string_view text) {
    std::size_t e, dot;
    Find_Exponent_and_Point(text, e, dot);
    return Significant_Digits(text, e, dot);
}

int32_t Get_Unit_Data_Kind(std::string_view unit) {
    std::string u = Upper_Ascii(unit);
    if (u == "CAT") return Data_Category;
    if (u == "STR") return Data_String;
    return Data_Numeric;
}

bool Utf16_Less(std::string_view a, std::string_view b) {
    // UTF-16 order differs from code point order only where supplementary
    // characters (surrogates D800-DFFF) meet characters E000-FFFF.
    auto key = [](char32_t c) -> uint32_t {
        if (c >= 0x10000) return 0xD800 + ((c - 0x10000) >> 10);
        return c;
    };
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t ca = Next_Code_Point(a, i), cb = Next_Code_Point(b, j);
        if (ca == cb) continue;
        uint32_t ka = key(ca), kb = key(cb);
        if (ka != kb) return ka < kb;
        // Both supplementary with the same high surrogate: the low one decides.
        return ca < cb;
    }
    return (a.size() - i) < (b.size() - j) ? true : false;
}

// ---- building ---------------------------------------------------------------------

void Redim_DataItems(Attribute_Data& ad, int32_t n) { Grow_To(ad.Data_Items, n); }
void Redim_LayerObjects(Attribute_Data& ad, int32_t n) { Grow_To(ad.Layer_Objects, n); }
void Redim_StringCells(Attribute_Data& ad, int32_t n) { Grow_To(ad.String_Cells, n); }

void Add_Layer(Attribute_Data& ad, const Attribute_Env& env, const std::string& name, int32_t layer_kind, int32_t date,
               int32_t object_count, int32_t dummy_count) {
    object_count = std::max(object_count, 0);
    dummy_count = std::max(dummy_count, 0);
    const int32_t L = ad.Data_Info.Layer_Num;
    Grow_To(ad.Layers, L);
    Layer_Data ly;
    ly.Name = name;
    ly.Shape = static_cast<int16_t>(layer_kind);
    ly.Date = date;
    ly.Dummy_Num = dummy_count;
    ly.Dummy_Objects.resize(static_cast<size_t>(dummy_count));
    ly.Current_Item = 0;
    ly.First_Item = ad.Data_Count.DataItem_Num;
    ly.Item_Num = 0;
    ly.Object_Num = object_count;
    ly.First_Object = ad.Data_Count.LayerObject_Num;
    ly.First_Synthetic = 0;
    ly.Synthetic_Num = 0;
    const int32_t groups = env.Map ? env.Map->Current_Map_Info.ObjectKind_Num : 0;
    ly.Dummy_Group.assign(static_cast<size_t>(std::max(groups, 0)), false);
    ad.Layers[L] = std::move(ly);
    ad.Data_Count.LayerObject_Num += object_count;
    Redim_LayerObjects(ad, ad.Data_Count.LayerObject_Num);
    ad.Data_Info.Layer_Num = L + 1;
}

int32_t Choose_Storage_Type(std::string& unit, int32_t row_count, const std::vector<std::string_view>& texts,
                            bool missing_flag, std::vector<double>* values) {
    const int32_t kind = Get_Unit_Data_Kind(unit);
    if (kind == Data_String) return Storage_None;
    if (kind == Data_Category) {
        std::unordered_set<std::string_view> seen;
        for (int32_t r = 0; r < row_count; ++r) {
            const std::string_view raw = Text_At(texts, r);
            const std::string_view t = Is_Empty_Text(raw) ? std::string_view() : raw;
            if (t.empty() && missing_flag) continue;
            if (seen.insert(t).second && seen.size() >= 257) {
                unit = "STR";
                return Storage_None;
            }
        }
        return Storage_Byte;
    }
    if (values) {
        values->clear();
        Reserve_For_Writing(*values, static_cast<size_t>(std::max(row_count, 0)));
        values->assign(static_cast<size_t>(std::max(row_count, 0)), 0.0);
    }
    bool has_point = false, many_digits = false, fraction = false, huge = false;
    // The least and the greatest value: the storages' ranges are nested and
    // each holds 0, so the narrowest one that holds both holds every value.
    double lowest = 0, highest = 0;
    const std::size_t given = std::min(static_cast<std::size_t>(std::max(row_count, 0)), texts.size());
    for (std::size_t r = 0; r < given; ++r) {
        // A reader's cells of one column lie a row apart in its text: ask
        // for those a few rows on now, so that their loads overlap.
        if (r + 16 < given) __builtin_prefetch(texts[r + 16].data());
        const std::string_view t = texts[r];
        std::size_t e = std::string_view::npos, dot;
        double v = 0;
        // A plain decimal is a whole number unless it has a point, and lies
        // well inside the Single's range.
        if (!Plain_Decimal(t, v, &dot)) {
            Find_Exponent_and_Point(t, e, dot);
            v = Parse_Data_Number(t);
            // An exponent text without a point ("5E-1") can still hold a
            // fraction; a value that is no number counts as one.
            if (v != std::floor(v)) fraction = true;
            if (std::fabs(v) > FLT_MAX) huge = true;
        }
        if (dot != std::string_view::npos) has_point = true;
        if (Significant_Digits(t, e, dot) >= 8) many_digits = true;
        if (values) (*values)[r] = v;
        lowest = v < lowest ? v : lowest;
        highest = v > highest ? v : highest;
    }
    // Rows past the texts are empty: 0, as an empty text reads.
    if (has_point || fraction) return (many_digits || huge) ? Storage_Double : Storage_Single;
    if (lowest >= 0 && highest <= 255) return Storage_Byte;
    if (lowest >= -32768 && highest <= 32767) return Storage_Integer;
    if (lowest >= -2147483648.0 && highest <= 2147483647.0) return Storage_Long;
    return Storage_Double;
}

int32_t Choose_Storage_Type(std::string& unit, int32_t row_count, const std::vector<std::string>& texts,
                            bool missing_flag) {
    return Choose_Storage_Type(unit, row_count, Views_Of(texts), missing_flag);
}

int32_t Reserve_Cells(Attribute_Data& ad, int32_t data_kind, int32_t storage_type, int32_t n) {
    n = std::max(n, 0);
    auto reserve = [n](auto& cells, int32_t& count) {
        int32_t first = count;
        Grow_To(cells, static_cast<int64_t>(first) + n);
        count = first + n;
        return first;
    };
    Data_Totals& c = ad.Data_Count;
    if (data_kind == Data_String) return reserve(ad.String_Cells, c.String_Cell_Num);
    switch (storage_type) {
    case Storage_Byte: return reserve(ad.Byte_Cells, c.Byte_Cell_Num);
    case Storage_Integer: return reserve(ad.Integer_Cells, c.Integer_Cell_Num);
    case Storage_Long: return reserve(ad.Long_Cells, c.Long_Cell_Num);
    case Storage_Single: return reserve(ad.Single_Cells, c.Single_Cell_Num);
    case Storage_Double: return reserve(ad.Double_Cells, c.Double_Cell_Num);
    default: return 0;
    }
}

void Insert_DataItem_Slot(Attribute_Data& ad, int32_t layer, int32_t data_kind, int32_t storage_type) {
    Data_Totals& c = ad.Data_Count;
    Redim_DataItems(ad, c.DataItem_Num + 1);
    Layer_Data& ly = ad.Layers[layer];
    const int32_t g = ly.First_Item + ly.Item_Num;
    ly.Item_Num += 1;
    for (int32_t i = c.DataItem_Num - 1; i >= g; --i) ad.Data_Items[i + 1] = std::move(ad.Data_Items[i]);
    for (int32_t L = 0; L < ad.Data_Info.Layer_Num; ++L)
        if (L != layer && ad.Layers[L].First_Item >= g) ad.Layers[L].First_Item += 1;
    c.DataItem_Num += 1;
    ad.Data_Items[g] = Data_Item{};
    ad.Data_Items[g].First_Cell = Reserve_Cells(ad, data_kind, storage_type, ly.Object_Num);
}

namespace {

// The item's missing rows (ascending) listed after the lists there are.
void Set_Missing_Rows(Attribute_Data& ad, int32_t item, int32_t layer, const std::vector<int32_t>& rows) {
    if (rows.empty()) return;
    Data_Item& it = Get_Item_Ref(ad, item, layer);
    const int32_t first = ad.Data_Count.Missing_Num;
    Grow_To(ad.Missing_List, static_cast<int64_t>(first) + static_cast<int64_t>(rows.size()) - 1);
    std::copy(rows.begin(), rows.end(), ad.Missing_List.begin() + first);
    it.First_Missing = first;
    it.Missing_Num = static_cast<int32_t>(rows.size());
    ad.Data_Count.Missing_Num += it.Missing_Num;
}

}  // namespace

void Set_Missing_List(Attribute_Data& ad, int32_t item, int32_t layer, const std::vector<bool>& flags) {
    const Layer_Data& ly = ad.Layers[layer];
    std::vector<int32_t> rows;
    for (int32_t r = 0; r < ly.Object_Num && static_cast<size_t>(r) < flags.size(); ++r)
        if (flags[r]) rows.push_back(r);
    Set_Missing_Rows(ad, item, layer, rows);
}

namespace {

// The numbers read for a new item's rows put in its cells as Set_Data_Value
// puts them; the rows missing are listed and their cells left alone.
template <typename Cell, typename Convert>
void Put_Read_Values(Cell* cells, const std::vector<std::string_view>& texts, const std::vector<double>& values,
                     int32_t n, bool missing_flag, std::vector<int32_t>& missing, Convert convert) {
    for (int32_t r = 0; r < n; ++r) {
        if (missing_flag && Text_At(texts, r).empty())
            missing.push_back(r);
        else
            cells[r] = convert(values[r]);
    }
}

}  // namespace

void Store_Numeric_Values(Attribute_Data& ad, int32_t item, int32_t layer, const std::vector<std::string_view>& texts,
                          bool missing_flag, const std::vector<double>* values) {
    const int32_t n = ad.Layers[layer].Object_Num;
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    if (values && values->size() >= static_cast<size_t>(std::max(n, 0)) && it.Data_Type != Data_String) {
        const size_t first = static_cast<size_t>(it.First_Cell);
        std::vector<int32_t> missing;
        const auto put = [&](auto& cells, auto convert) {
            Put_Read_Values(cells.data() + first, texts, *values, n, missing_flag, missing, convert);
        };
        switch (it.Storage_Type) {
        case Storage_Byte: put(ad.Byte_Cells, [](double v) { return To_Integer<uint8_t>(v); }); break;
        case Storage_Integer: put(ad.Integer_Cells, [](double v) { return To_Integer<int16_t>(v); }); break;
        case Storage_Long: put(ad.Long_Cells, [](double v) { return To_Integer<int32_t>(v); }); break;
        case Storage_Single: put(ad.Single_Cells, [](double v) { return To_Single(v); }); break;
        case Storage_Double: put(ad.Double_Cells, [](double v) { return v; }); break;
        default:
            for (int32_t r = 0; r < n; ++r)
                if (missing_flag && Text_At(texts, r).empty()) missing.push_back(r);
        }
        Set_Missing_Rows(ad, item, layer, missing);
        return;
    }
    std::vector<bool> missing(static_cast<size_t>(n), false);
    for (int32_t r = 0; r < n; ++r) {
        std::string_view t = Text_At(texts, r);
        if (t.empty() && missing_flag) {
            missing[r] = true;
            continue;
        }
        // A trailing "%" cannot continue a number, so it never changes the value.
        if (values && static_cast<size_t>(r) < values->size()) {
            Set_Data_Value(ad, (*values)[r], item, r, layer);
            continue;
        }
        if (!t.empty() && t.back() == '%') t.remove_suffix(1);
        Set_Data_Value(ad, Parse_Data_Number(t), item, r, layer);
    }
    Set_Missing_List(ad, item, layer, missing);
}

void Store_String_Values(Attribute_Data& ad, int32_t item, int32_t layer, const std::vector<std::string_view>& texts,
                         bool missing_flag) {
    const int32_t n = ad.Layers[layer].Object_Num;
    std::vector<bool> missing(static_cast<size_t>(n), false);
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    for (int32_t r = 0; r < n; ++r) {
        const std::string_view t = Text_At(texts, r);
        if (t.empty() && missing_flag)
            missing[r] = true;
        else
            ad.String_Cells[static_cast<size_t>(it.First_Cell + r)] = t;
    }
    Set_Missing_List(ad, item, layer, missing);
}

void Store_Category_Values(Attribute_Data& ad, int32_t item, int32_t layer, const std::vector<std::string_view>& texts,
                           bool missing_flag) {
    const int32_t n = ad.Layers[layer].Object_Num;
    std::vector<bool> missing(static_cast<size_t>(n), false);
    std::vector<std::string_view> names;
    std::unordered_map<std::string_view, int32_t> index;
    std::vector<int32_t> found(static_cast<size_t>(n), -1);
    for (int32_t r = 0; r < n; ++r) {
        const std::string_view raw = Text_At(texts, r);
        const std::string_view t = Is_Empty_Text(raw) ? std::string_view() : raw;
        if (t.empty() && missing_flag) {
            missing[r] = true;
            continue;
        }
        auto [pos, added] = index.emplace(t, static_cast<int32_t>(names.size()));
        if (added) names.push_back(t);
        found[r] = pos->second;
    }
    if (names.empty() && missing_flag) {
        // Every row empty: one category with the empty name, no row missing.
        names.push_back(std::string_view());
        std::fill(found.begin(), found.end(), 0);
        std::fill(missing.begin(), missing.end(), false);
    }
    std::vector<int32_t> order(names.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int32_t>(k);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return Utf16_Less(names[a], names[b]); });
    std::vector<int32_t> number(names.size());
    for (size_t k = 0; k < order.size(); ++k) number[order[k]] = static_cast<int32_t>(k);

    const int32_t count = static_cast<int32_t>(names.size());
    Set_Class_Number(ad, item, layer, count);
    Data_Item& it = Get_Item_Ref(ad, item, layer);
    for (int32_t k = 0; k < count; ++k) ad.Classes[it.First_Class + k].Name = names[order[k]];
    for (int32_t r = 0; r < n; ++r)
        if (!missing[r]) Set_Data_Value(ad, static_cast<double>(number[found[r]]), item, r, layer);
    Set_Missing_List(ad, item, layer, missing);
}

namespace {

// Compensated sums, and the squared deviations taken about the mean, keep
// the statistics exact to a few units in the last place.
struct Accurate_Sum {
    double s = 0, comp = 0;
    void add(double e) {
        const double t = s + e;
        comp += std::fabs(s) >= std::fabs(e) ? (s - t) + e : (e - t) + s;
        s = t;
    }
    double value() const { return s + comp; }
};

struct Value_Moments {
    double Sum = 0, Mean = 0, Std_Dev = 0;
    bool Finite = true;  // no step passed the double range
};

// The sum, mean and population standard deviation of the values times
// 2^-shift.
Value_Moments Moments_of(const std::vector<double>& x, int shift) {
    const double scale = std::ldexp(1.0, -shift);
    const double n = static_cast<double>(x.size());
    Accurate_Sum total;
    for (double e : x) total.add(e * scale);
    Value_Moments m;
    m.Sum = total.value();
    m.Mean = m.Sum / n;
    Accurate_Sum deviations, squares;
    for (double e : x) {
        const double d = e * scale - m.Mean;
        deviations.add(d);
        squares.add(d * d);
    }
    const double dsum = deviations.value();
    const double var = (squares.value() - dsum * dsum / n) / n;
    m.Finite = std::isfinite(m.Sum) && std::isfinite(var);
    m.Std_Dev = var > 0 ? std::sqrt(var) : 0;
    return m;
}

}  // namespace

void Compute_Data_Statistics(Attribute_Data& ad, int32_t item, int32_t layer) {
    Data_Item& it = Get_Item_Ref(ad, item, layer);
    const int32_t rows = ad.Layers[layer].Object_Num;
    if (it.Data_Type == Data_String) {
        it.Max_Value = it.Min_Value = it.Sum = it.Range = it.Std_Dev = it.Average = 0;
        it.Valid_Num = rows - it.Missing_Num;
        return;
    }
    // The values of the rows not missing, as Get_Data_Values gives them.
    std::vector<double> x;
    x.reserve(static_cast<size_t>(std::max(rows, 0)));
    std::vector<unsigned char> miss;  // a byte a row: quicker to read than bits
    if (it.Missing_Num > 0) {
        miss.assign(static_cast<size_t>(std::max(rows, 0)), 0);
        for (int32_t k = 0; k < it.Missing_Num; ++k) {
            const int32_t r = ad.Missing_List[it.First_Missing + k];
            if (r >= 0 && r < rows) miss[r] = 1;
        }
    }
    auto gather = [&](const auto& cells, auto&& as_double) {
        const auto* c = cells.data() + it.First_Cell;
        x.resize(static_cast<size_t>(rows));
        double* out = x.data();
        if (miss.empty()) {
            for (int32_t r = 0; r < rows; ++r) *out++ = as_double(c[r]);
        } else {
            for (int32_t r = 0; r < rows; ++r)
                if (!miss[r]) *out++ = as_double(c[r]);
        }
        x.resize(static_cast<size_t>(out - x.data()));
    };
    auto plain = [](auto e) { return static_cast<double>(e); };
    switch (it.Storage_Type) {
    case Storage_Byte: gather(ad.Byte_Cells, plain); break;
    case Storage_Integer: gather(ad.Integer_Cells, plain); break;
    case Storage_Long: gather(ad.Long_Cells, plain); break;
    case Storage_Single: gather(ad.Single_Cells, [](float f) { return Single_as_Decimal(f); }); break;
    case Storage_Double: gather(ad.Double_Cells, plain); break;
    default:
        for (int32_t r = 0; r < rows; ++r)
            if (miss.empty() || !miss[r]) x.push_back(0);
    }
    if (x.empty()) {
        it.Valid_Num = 0;
        return;
    }
    double mx = x[0], mn = x[0];
    for (double e : x) mx = std::max(mx, e), mn = std::min(mn, e);
    // Values whose sum or squared deviations pass the largest double are
    // taken again scaled down by a power of two, which is exact, and the
    // results scaled back: a sum beyond the range is then infinite, the
    // mean and the deviation are right.
    Value_Moments m = Moments_of(x, 0);
    if (!m.Finite) {
        constexpr int shift = 600;
        m = Moments_of(x, shift);
        m.Sum = std::ldexp(m.Sum, shift);
        m.Mean = std::ldexp(m.Mean, shift);
        m.Std_Dev = std::ldexp(m.Std_Dev, shift);
    }
    const double sum = m.Sum;
    const double mean = m.Mean;
    it.Max_Value = mx;
    it.Min_Value = mn;
    it.Sum = sum;
    it.Average = mean;
    it.Range = mx - mn;
    it.Valid_Num = static_cast<int32_t>(x.size());
    it.Std_Dev = m.Std_Dev;
}

bool Add_DataItem(Attribute_Data& ad, const Attribute_Env& env, int32_t layer, const std::string& title,
                  const std::string& unit_in, const std::vector<std::string>& texts, bool missing_flag) {
    return Add_DataItem_Views(ad, env, layer, title, unit_in, Views_Of(texts), missing_flag);
}

bool Add_DataItem_Views(Attribute_Data& ad, const Attribute_Env& env, int32_t layer, const std::string& title,
                        const std::string& unit_in, const std::vector<std::string_view>& texts, bool missing_flag,
                        const Line_Origin* origin) {
    const int32_t rows = ad.Layers[layer].Object_Num;
    if (title.empty() && unit_in.empty()) {
        bool all_empty = true;
        for (int32_t r = 0; r < rows && all_empty; ++r) all_empty = Text_At(texts, r).empty();
        if (all_empty) return false;
    }
    const int32_t item = ad.Layers[layer].Item_Num;
    std::string unit = unit_in;
    std::vector<double> values;
    const int32_t storage = Choose_Storage_Type(unit, rows, texts, missing_flag, &values);
    const int32_t kind = Get_Unit_Data_Kind(unit);
    Insert_DataItem_Slot(ad, layer, kind, storage);
    Data_Item& it = Get_Item_Ref(ad, item, layer);
    it.Unit = unit;
    it.Title = title;
    it.Data_Type = kind;
    it.Storage_Type = storage;
    it.First_Class = ad.Data_Count.Class_Num;
    it.Class_Num = 0;
    switch (kind) {
    case Data_Numeric: Store_Numeric_Values(ad, item, layer, texts, missing_flag, &values); break;
    case Data_Category: Store_Category_Values(ad, item, layer, texts, missing_flag); break;
    default: Store_String_Values(ad, item, layer, texts, missing_flag); break;
    }
    std::vector<double>().swap(values);  // not held while the statistics are taken
    Compute_Data_Statistics(ad, item, layer);
    Set_Default_Representation(ad, env, item, layer, origin);
    return true;
}

// ---- values -------------------------------------------------------------------------

Data_Item& Get_Item_Ref(Attribute_Data& ad, int32_t item, int32_t layer) {
    return ad.Data_Items[ad.Layers[layer].First_Item + item];
}

const Data_Item& Get_Item_Ref(const Attribute_Data& ad, int32_t item, int32_t layer) {
    return ad.Data_Items[ad.Layers[layer].First_Item + item];
}

double Get_Data_Value(const Attribute_Data& ad, int32_t item, int32_t row, int32_t layer) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    if (it.Data_Type == Data_String) return 0;
    const size_t k = static_cast<size_t>(it.First_Cell + row);
    switch (it.Storage_Type) {
    case Storage_Byte: return ad.Byte_Cells[k];
    case Storage_Integer: return ad.Integer_Cells[k];
    case Storage_Long: return ad.Long_Cells[k];
    case Storage_Single: return Single_as_Decimal(ad.Single_Cells[k]);
    case Storage_Double: return ad.Double_Cells[k];
    default: return 0;
    }
}

std::string Get_Data_String(const Attribute_Data& ad, int32_t item, int32_t row, int32_t layer) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    return ad.String_Cells[static_cast<size_t>(it.First_Cell + row)];
}

std::string Get_Data_CategoryName(const Attribute_Data& ad, int32_t item, int32_t row, int32_t layer) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    const int32_t k = Rounded_Int32_or(Get_Data_Value(ad, item, row, layer), -1);
    if (k < 0 || k >= it.Class_Num) return std::string();
    return ad.Classes[it.First_Class + k].Name;
}

void Set_Data_Value(Attribute_Data& ad, double value, int32_t item, int32_t row, int32_t layer) {
    Data_Item& it = Get_Item_Ref(ad, item, layer);
    const size_t k = static_cast<size_t>(it.First_Cell + row);
    if (it.Data_Type == Data_String) {
        ad.String_Cells[k] = Number_Text(value);
        return;
    }
    switch (it.Storage_Type) {
    case Storage_Byte: ad.Byte_Cells[k] = To_Integer<uint8_t>(value); break;
    case Storage_Integer: ad.Integer_Cells[k] = To_Integer<int16_t>(value); break;
    case Storage_Long: ad.Long_Cells[k] = To_Integer<int32_t>(value); break;
    case Storage_Single: ad.Single_Cells[k] = To_Single(value); break;
    case Storage_Double: ad.Double_Cells[k] = value; break;
    default: break;
    }
}

void Set_Data_Value(Attribute_Data& ad, const Data_Variant& value, int32_t item, int32_t row, int32_t layer) {
    Data_Item& it = Get_Item_Ref(ad, item, layer);
    if (it.Data_Type == Data_String) {
        std::string text;
        if (auto* s = std::get_if<std::string>(&value))
            text = *s;
        else if (auto* d = std::get_if<double>(&value))
            text = Number_Text(*d);
        ad.String_Cells[static_cast<size_t>(it.First_Cell + row)] = text;
        return;
    }
    double v = 0;
    if (auto* d = std::get_if<double>(&value))
        v = *d;
    else if (auto* s = std::get_if<std::string>(&value))
        v = Parse_Data_Number(*s);
    Set_Data_Value(ad, v, item, row, layer);
}

std::vector<double> Get_Data_Values(const Attribute_Data& ad, int32_t item, int32_t layer) {
    const int32_t n = ad.Layers[layer].Object_Num;
    std::vector<double> v(static_cast<size_t>(n), 0.0);
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    if (it.Data_Type == Data_String || n <= 0) return v;
    // As Get_Data_Value row by row, with the storage type looked at once.
    auto copy = [&](const auto& cells, auto&& as_double) {
        const auto* c = cells.data() + it.First_Cell;
        for (int32_t r = 0; r < n; ++r) v[r] = as_double(c[r]);
    };
    auto plain = [](auto x) { return static_cast<double>(x); };
    switch (it.Storage_Type) {
    case Storage_Byte: copy(ad.Byte_Cells, plain); break;
    case Storage_Integer: copy(ad.Integer_Cells, plain); break;
    case Storage_Long: copy(ad.Long_Cells, plain); break;
    case Storage_Single: copy(ad.Single_Cells, [](float f) { return Single_as_Decimal(f); }); break;
    case Storage_Double: copy(ad.Double_Cells, plain); break;
    default: break;
    }
    return v;
}

std::vector<double> Get_Data_Values_MissingSet(const Attribute_Data& ad, int32_t item, int32_t layer,
                                               int32_t replacement, bool absolute) {
    std::vector<double> v = Get_Data_Values(ad, item, layer);
    if (absolute)
        for (double& e : v) e = std::fabs(e);
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    if (it.Missing_Num == 0) return v;
    double r = 0;
    const double amin = std::fabs(it.Min_Value), amax = std::fabs(it.Max_Value);
    if (!absolute) {
        if (replacement == -1)
            r = it.Min_Value - 1;
        else if (replacement == 1)
            r = it.Max_Value + 1;
    } else {
        if (replacement == -1)
            r = std::min(amin, amax) - 1;
        else if (replacement == 1)
            r = std::max(amin, amax) + 1;
    }
    for (int32_t k = 0; k < it.Missing_Num; ++k) v[ad.Missing_List[it.First_Missing + k]] = r;
    return v;
}

double Get_Data_Median(const Attribute_Data& ad, int32_t item, int32_t layer) {
    const std::vector<double> v = Get_Data_Values(ad, item, layer);
    const std::vector<bool> miss = Get_Missing_Flags(ad, item, layer);
    std::vector<double> x;
    for (size_t r = 0; r < v.size(); ++r)
        if (!miss[r]) x.push_back(v[r]);
    if (x.empty()) return 0;
    std::sort(x.begin(), x.end());
    const size_t n = x.size();
    return n % 2 == 1 ? x[n / 2] : (x[n / 2 - 1] + x[n / 2]) / 2;
}

// ---- classes and missing values ------------------------------------------------------------

namespace {

int32_t Class_of_Value(const Attribute_Data& ad, const Data_Item& it, double v) {
    if (it.Data_Type == Data_Category) return Rounded_Int32_or(v, -1);
    const int32_t c = it.Class_Num;
    for (int32_t k = 0; k < c - 1; ++k)
        if (ad.Classes[it.First_Class + k].Lower_Value <= v) return k;
    return c - 1;
}

}  // namespace

int32_t Get_Object_Class(const Attribute_Data& ad, int32_t item, int32_t row, int32_t layer) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    if (it.Data_Type == Data_String || Check_Missing_Value(ad, item, row, layer)) return -1;
    return Class_of_Value(ad, it, Get_Data_Value(ad, item, row, layer));
}

std::vector<int32_t> Get_All_Object_Class(const Attribute_Data& ad, int32_t item, int32_t layer) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    const int32_t n = ad.Layers[layer].Object_Num;
    std::vector<int32_t> out(static_cast<size_t>(n), -1);
    if (it.Data_Type == Data_String) return out;
    const std::vector<bool> miss = Get_Missing_Flags(ad, item, layer);
    for (int32_t r = 0; r < n; ++r)
        if (!miss[r]) out[r] = Class_of_Value(ad, it, Get_Data_Value(ad, item, r, layer));
    return out;
}

bool Check_Missing_Value(const Attribute_Data& ad, int32_t item, int32_t row, int32_t layer) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    if (it.Missing_Num <= 0) return false;
    auto first = ad.Missing_List.begin() + it.First_Missing;
    return std::binary_search(first, first + it.Missing_Num, row);
}

std::vector<bool> Get_Missing_Flags(const Attribute_Data& ad, int32_t item, int32_t layer) {
    const int32_t n = ad.Layers[layer].Object_Num;
    std::vector<bool> flags(static_cast<size_t>(n) + 1, false);
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    for (int32_t k = 0; k < it.Missing_Num; ++k) {
        const int32_t r = ad.Missing_List[it.First_Missing + k];
        if (r >= 0 && r < n) flags[r] = true;
    }
    return flags;
}

bool Check_Layer_Missing(const Attribute_Data& ad, int32_t layer) {
    for (int32_t i = 0; i < ad.Layers[layer].Item_Num; ++i)
        if (Get_Item_Ref(ad, i, layer).Missing_Num > 0) return true;
    return false;
}

int32_t Get_Layer_URL_Data(const Attribute_Data& ad, int32_t layer, std::vector<std::vector<URL_Link>>& table) {
    const Layer_Data& ly = ad.Layers[layer];
    const size_t rows = static_cast<size_t>(ly.Object_Num);
    table.assign(1, std::vector<URL_Link>(rows));
    bool any = false;
    for (size_t r = 0; r < rows; ++r) {
        const Layer_Object& lo = ad.Layer_Objects[ly.First_Object + r];
        if (lo.URL_Address.empty()) continue;
        any = true;
        const std::vector<std::string> addr = Tab_Parts(lo.URL_Address);
        while (table.size() < addr.size()) table.emplace_back(rows);
        for (size_t k = 0; k < addr.size(); ++k) table[k][r].Address = addr[k];
        if (!lo.URL_Name.empty()) {
            const std::vector<std::string> names = Tab_Parts(lo.URL_Name);
            for (size_t k = 0; k < names.size() && k < table.size(); ++k) table[k][r].Name = names[k];
        }
    }
    return any ? static_cast<int32_t>(table.size()) : -1;
}

// ---- plain getters ----------------------------------------------------------------------------

Layer_Object Get_LayerObject(const Attribute_Data& ad, int32_t row, int32_t layer) {
    return ad.Layer_Objects[ad.Layers[layer].First_Object + row];
}
int32_t Get_LayerObject_Code(const Attribute_Data& ad, int32_t row, int32_t layer) {
    return ad.Layer_Objects[ad.Layers[layer].First_Object + row].Object_Number;
}
Layer_Object_Kind Get_LayerObject_Kind(const Attribute_Data& ad, int32_t row, int32_t layer) {
    return ad.Layer_Objects[ad.Layers[layer].First_Object + row].Kind;
}
std::string Get_LayerObject_StoredName(const Attribute_Data& ad, int32_t row, int32_t layer) {
    return ad.Layer_Objects[ad.Layers[layer].First_Object + row].Name;
}
Data_Item Get_DataItem(const Attribute_Data& ad, int32_t item, int32_t layer) { return Get_Item_Ref(ad, item, layer); }
Data_Item_Head Get_DataItem_Head(const Attribute_Data& ad, int32_t item, int32_t layer) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    return Data_Item_Head{it.Title,        it.Unit,      it.Data_Type,   it.Storage_Type,  it.Max_Value, it.Min_Value,
                          it.Average,      it.Std_Dev,   it.Sum,         it.Range,         it.Valid_Num, it.Missing_Num,
                          it.Class_Method, it.Class_Num, it.First_Class, it.First_Missing, it.First_Cell};
}
Mode_Settings Get_Data_ModeSettings(const Attribute_Data& ad, int32_t item, int32_t layer) {
    return Get_Item_Ref(ad, item, layer).Settings;
}
std::string Get_Data_Title(const Attribute_Data& ad, int32_t item, int32_t layer) {
    return Get_Item_Ref(ad, item, layer).Title;
}
std::string Get_Data_Unit(const Attribute_Data& ad, int32_t item, int32_t layer) {
    return Get_Item_Ref(ad, item, layer).Unit;
}
std::string Get_Data_Unit_Paren(const Attribute_Data& ad, int32_t item, int32_t layer) {
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    if (it.Data_Type != Data_Numeric || it.Unit.empty()) return std::string();
    return "(" + it.Unit + ")";
}
int32_t Get_Data_Kind(const Attribute_Data& ad, int32_t item, int32_t layer) {
    return Get_Item_Ref(ad, item, layer).Data_Type;
}
int32_t Get_Data_StorageType(const Attribute_Data& ad, int32_t item, int32_t layer) {
    return Get_Item_Ref(ad, item, layer).Storage_Type;
}
Solo_Mode Get_Data_Mode(const Attribute_Data& ad, int32_t item, int32_t layer) {
    return Get_Item_Ref(ad, item, layer).Mapping_Mode;
}
double Get_Data_Max(const Attribute_Data& ad, int32_t item, int32_t layer) {
    return Get_Item_Ref(ad, item, layer).Max_Value;
}
double Get_Data_Min(const Attribute_Data& ad, int32_t item, int32_t layer) {
    return Get_Item_Ref(ad, item, layer).Min_Value;
}
double Get_Data_Average(const Attribute_Data& ad, int32_t item, int32_t layer) {
    return Get_Item_Ref(ad, item, layer).Average;
}
int32_t Get_Data_ClassStart(const Attribute_Data& ad, int32_t item, int32_t layer) {
    return Get_Item_Ref(ad, item, layer).First_Class;
}
int32_t Get_Data_ClassCount(const Attribute_Data& ad, int32_t item, int32_t layer) {
    return Get_Item_Ref(ad, item, layer).Class_Num;
}
int32_t Get_Missing_Count(const Attribute_Data& ad, int32_t item, int32_t layer) {
    return Get_Item_Ref(ad, item, layer).Missing_Num;
}
