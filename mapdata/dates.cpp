/*
 * Converts between calendar dates, 32-bit day-of-year codes, floating-point serials and text, and
 * compares periods made of such codes. The leap rule gives the month and year lengths, Make_Date
 * and Split_Date build codes and take them apart with these, and the serial functions add a day
 * count from year 1. Because the year stands above the day in a code, later dates are larger
 * integers, and the period checks compare them directly. The unset value -1 does not fit that
 * order, so the span checks test for it or replace it before comparing.
 */
#include "mapdata/dates.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// February holds its common-year length here; month_length answers for month 2 before it reaches
// the table.
constexpr int32_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The last year whose dates still fit the 32-bit encoding.
constexpr int64_t kLastEncodableYear = 214748;

bool is_leap(int64_t year) {
    // Remainders keep the sign of the year: -4 is a leap year, -1 is not.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int64_t year_length(int64_t year) { return is_leap(year) ? 366 : 365; }

// The month must be 1..12, since it indexes the table unchecked. Get_Month_Days tests it first,
// and the loops here stay within that range.
int64_t month_length(int64_t year, int month) {
    if (month == 2) return is_leap(year) ? 29 : 28;
    return kMonthDays[month - 1];
}

// Sum of the lengths of the months before the month (month 13: the whole year).
int64_t days_before_month(int64_t year, int64_t month) {
    int64_t sum = 0;
    // The cap keeps the loop within the twelve months however large the month is, and a month of 1
    // or less gives 0. For March 2000 the sum is 31 + 29 = 60.
    const int64_t last = std::min<int64_t>(month, 13);
    for (int m = 1; m < last; ++m) sum += month_length(year, m);
    return sum;
}

// Days from 1 January of year 1 to 1 January of the year (year >= 1).
int64_t days_before_year(int64_t year) {
    const int64_t n = year - 1;
    // The three quotients count the leap years among the n years before this one. For 2001, n is
    // 2000: 730000 + 500 - 20 + 5 = 730485.
    return 365 * n + n / 4 - n / 100 + n / 400;
}

// The serial of 1 January of the first year beyond the date encoding.
const double kSerialLimit = static_cast<double>(days_before_year(kLastEncodableYear + 1));

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Leading decimal number of a text, blanks anywhere ignored; no digits read as 0.
double leading_number(const std::string& s) {
    size_t i = 0;
    auto skip = [&] {
        while (i < s.size() && is_blank(s[i])) ++i;
    };
    skip();
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    double value = 0;
    bool fraction = false;
    double scale = 1;
    for (;;) {
        skip();
        if (i >= s.size()) break;
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            if (fraction) {
                // Each digit after the point weighs a tenth of the one before: "1.25" becomes 1 +
                // 2 * 0.1 + 5 * 0.01.
                scale /= 10;
                value += (c - '0') * scale;
            } else {
                value = value * 10 + (c - '0');
            }
            ++i;
        } else if (c == '.' && !fraction) {
            fraction = true;
            ++i;
        } else {
            // Any other character, a second point included, ends the number; what was read so far
            // is kept.
            break;
        }
    }
    return negative ? -value : value;
}

// Byte offsets of the first n + 1 character (code point) starts of a UTF-8
// text, ending at its size when it has fewer characters.
std::vector<size_t> character_starts(const std::string& s, size_t n) {
    // Cutting at character starts keeps a multi-byte character whole, so that positions count
    // characters and not bytes. The result has n + 1 entries, the last being the end of the n-th
    // character.
    std::vector<size_t> starts;
    starts.reserve(n + 1);
    size_t pos = 0;
    while (starts.size() < n && pos < s.size()) {
        starts.push_back(pos);
        ++pos;
        while (pos < s.size() && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) ++pos;
    }
    while (starts.size() <= n) starts.push_back(pos);
    return starts;
}

int32_t to_int32(double v) {
    // Written as a negated range test so that NaN, which fails every comparison, also gives 0 and
    // never reaches the cast.
    if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
    return static_cast<int32_t>(std::nearbyint(v));
}

std::string right_padded(int64_t value, int width) {
    // Puts width zeros in front and keeps the last width characters: 7 at width 2 goes through
    // "007" to "07".
    std::string s = std::string(width, '0') + std::to_string(value);
    return s.substr(s.size() - width);
}

std::string date_text(int32_t date) {
    int32_t y, m, d;
    Split_Date(date, y, m, d);
    return std::to_string(y) + "/" + std::to_string(m) + "/" + std::to_string(d);
}

}  // namespace

bool Check_Leap_Year(int32_t year) { return is_leap(year); }

int32_t Get_Month_Days(int32_t year, int32_t month) {
    if (year < 0 || month < 1 || month > 12) return 0;
    return static_cast<int32_t>(month_length(year, month));
}

int32_t Make_Date(int32_t year, int32_t month, int32_t day) {
    if (year == -1) return -1;
    if (month == 0) month = 1;
    if (day == 0) day = 1;
    // The sum is made in 64 bits before narrowing. 31 December 1999 gives 19990000 + 334 + 31 =
    // 19990365.
    const int64_t code = int64_t{year} * 10000 + days_before_month(year, month) + day;
    return static_cast<int32_t>(code);
}

void Split_Date(int32_t date, int32_t& year, int32_t& month, int32_t& day) {
    if (date == -1) {
        year = -1;
        month = 0;
        day = 0;
        return;
    }
    year = date / 10000;
    const int32_t doy = date % 10000;
    int64_t before = 0;
    for (int m = 1; m <= 12; ++m) {
        const int64_t len = month_length(year, m);
        // Stops at the first month whose end reaches the day of the year. 20000060 passes January
        // (31) and stops in February (31 + 29 = 60) with day 29, while 20010060 gives 1 March.
        // December takes whatever is left, so the outputs are set even for a day number beyond the
        // year.
        if (before + len >= doy || m == 12) {
            month = m;
            day = static_cast<int32_t>(doy - before);
            return;
        }
        before += len;
    }
}

int32_t YYYYMMDD_to_Date(int32_t v) {
    if (v == -1) return -1;
    return Make_Date(v / 10000, (v % 10000) / 100, v % 100);
}

int32_t Add_Days(int32_t date, int32_t n) {
    if (date == -1) return -1;
    const int64_t year = date / 10000;
    const int64_t d = int64_t{date % 10000} + n;
    const int64_t len = year_length(year);
    int64_t code;
    // Carries over one year boundary at most, which is why n must stay below a year. 20000366 plus
    // 1 gives day 367 of 366, hence 20010001; 20010001 minus 1 gives day 0, hence 0 + 366 in year
    // 2000.
    if (d > len) {
        code = (year + 1) * 10000 + (d - len);
    } else if (d <= 0) {
        code = (year - 1) * 10000 + (d + year_length(year - 1));
    } else {
        code = year * 10000 + d;
    }
    return static_cast<int32_t>(code);
}

int32_t Previous_Day(int32_t date) { return Add_Days(date, -1); }

int32_t Next_Day(int32_t date) { return Add_Days(date, 1); }

bool Check_Continuous_Date(int32_t a, int32_t b) { return Add_Days(a, 1) == b || Add_Days(b, 1) == a; }

double Make_DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, double minute) {
    if (month < 1 || month > 12) return -1;
    // Hour 24 and minute 60 are accepted and simply carry in the sum below: 24:00 equals 00:00 of
    // the next day.
    if (hour < 0 || hour > 24) return -1;
    if (!(minute >= 0 && minute <= 60)) return -1;  // also refuses NaN
    if (year < 1 || year > kLastEncodableYear) return -1;
    if (day < 1 || day > 31) return -1;
    // The day is reduced by 1 because 1 January of year 1 is serial 0. Noon on 1 January 2000
    // gives 730119 + 720 / 1440 = 730119.5.
    const int64_t days = days_before_year(year) + days_before_month(year, month) + day - 1;
    return static_cast<double>(days) + (hour * 60 + minute) / 1440;
}

double String_to_DateTime(const std::string& text) {
    // Twelve characters, missing ones on the right read as zeros.
    const std::string filled = text + "000000000000";
    // The appended zeros guarantee twelve characters, so the thirteen offsets cover the end of the
    // last field.
    const std::vector<size_t> at = character_starts(filled, 12);
    auto field = [&](size_t from, size_t count) {
        return leading_number(filled.substr(at[from], at[from + count] - at[from]));
    };
    // A text that stops before the day leaves month or day 0 and is refused, whereas missing hours
    // and minutes mean midnight. "-1" reads as year -100, month 0, and so comes back as -1.
    return Make_DateTime(to_int32(field(0, 4)), to_int32(field(4, 2)), to_int32(field(6, 2)), to_int32(field(8, 2)),
                         field(10, 2));
}

bool Split_DateTime(double x, int32_t& year, int32_t& month, int32_t& day, int32_t& hour, int32_t& minute) {
    // Only the serials of years 1 .. 214748 are decoded; -1, negative, NaN,
    // infinite or larger values are the unset serial.
    if (!(x >= 0 && x < kSerialLimit)) {
        year = -1;
        month = 0;
        day = 0;
        hour = 0;
        minute = 0;
        return false;
    }
    // The year whose first day is at or before x and whose successor's is after it.
    int64_t y = static_cast<int64_t>(std::floor(x)) * 400 / 146097 + 1;
    while (static_cast<double>(days_before_year(y + 1)) <= x) ++y;
    while (static_cast<double>(days_before_year(y)) > x) --y;
    const double in_year = x - static_cast<double>(days_before_year(y));
    const double day_index = std::floor(in_year);
    // The day index counts from 0 but the code's day of the year from 1. The serial limit checked
    // above keeps this within 32 bits.
    const int32_t date = static_cast<int32_t>(y * 10000 + static_cast<int64_t>(day_index) + 1);
    int32_t dy;
    Split_Date(date, dy, month, day);
    year = dy;
    // Rounded, since most minute fractions are not exact in binary and truncation could lose a
    // minute. A time within the last half minute of a day gives 1440, that is hour 24, minute 0 of
    // the same day, which Make_DateTime accepts.
    const auto minutes = static_cast<int32_t>(std::nearbyint((in_year - day_index) * 1440));
    hour = minutes / 60;
    minute = minutes % 60;
    return true;
}

std::string DateTime_to_String(double x) {
    int32_t y, mo, d, h, mi;
    if (x == -1 || !Split_DateTime(x, y, mo, d, h, mi)) return "-1";
    return right_padded(y, 4) + right_padded(mo, 2) + right_padded(d, 2) + right_padded(h, 2) + right_padded(mi, 2);
}

bool Check_Time_in_Span(int32_t start, int32_t end, int32_t t) {
    if (t == -1) return true;
    if (start == -1) return end == -1 || t <= end;
    if (end == -1) return start <= t;
    return start <= t && t <= end;
}

bool Check_TimeSpan_Overlap(int32_t a, int32_t b, int32_t c, int32_t d) {
    // With no date set there is no smallest or largest value to place the open ends around, so
    // this case is answered first.
    if (a == -1 && b == -1 && c == -1 && d == -1) return true;
    int64_t lo = std::numeric_limits<int64_t>::max();
    int64_t hi = std::numeric_limits<int64_t>::min();
    for (int32_t v : {a, b, c, d}) {
        if (v != -1) lo = std::min<int64_t>(lo, v);
        hi = std::max<int64_t>(hi, v);
    }
    // An open start goes one below the smallest date given and an open end one above the largest,
    // in 64 bits so that neither step overflows. For an open start to 20000010 against 20000011 to
    // an open end, B is 20000010 and C is 20000011, so they do not overlap.
    const int64_t A = (a == -1) ? lo - 1 : a;
    const int64_t C = (c == -1) ? lo - 1 : c;
    const int64_t B = (b == -1) ? hi + 1 : b;
    const int64_t D = (d == -1) ? hi + 1 : d;
    return B >= C && D >= A;
}

bool Check_TimeSpan_Inside(int32_t a, int32_t b, int32_t c, int32_t d) {
    // Open ends reach without limit: an open start lies before every date, an
    // open end after every date (so an open-ended a..b fits only an open-ended c..d).
    constexpr int64_t kBefore = std::numeric_limits<int64_t>::min();
    constexpr int64_t kAfter = std::numeric_limits<int64_t>::max();
    const int64_t A = (a == -1) ? kBefore : a;
    const int64_t B = (b == -1) ? kAfter : b;
    const int64_t C = (c == -1) ? kBefore : c;
    const int64_t D = (d == -1) ? kAfter : d;
    return C <= A && B <= D;
}

bool Check_Date(int32_t year, int32_t month, int32_t day, std::string* message) {
    // The message is optional; the result is false with or without it.
    auto fail = [&](std::string text) {
        if (message) *message = std::move(text);
        return false;
    };
    if (month >= 13) return fail("月が間違っています");
    if (year < -1) return fail("-2以下の年は使えません");
    // Year -1 is the unset date, so its day is not checked. Otherwise a month or day below 1
    // counts as 1, which lets a blank field pass.
    if (year != -1) {
        if (month < 1) month = 1;
        if (day < 1) day = 1;
        const int32_t days = Get_Month_Days(year, month);
        if (day > days) {
            return fail(std::to_string(year) + "年" + std::to_string(month) + "月は" + std::to_string(days) +
                        "日までです。");
        }
        // Computed in 64 bits so that the limit can be tested: year 214748 still fits, but 214749
        // starts at 2147490001, above 2147483647.
        const int64_t code = int64_t{year} * 10000 + days_before_month(year, month) + day;
        if (code > std::numeric_limits<int32_t>::max()) return fail(std::to_string(year) + "年では大きすぎます。");
    }
    return true;
}

bool Check_Period_List(int32_t n, const std::vector<Time_Span>& periods, std::string& message) {
    message.clear();
    // A negative n counts as 0 and one larger than the list is cut to its size.
    const int32_t count = std::min<int64_t>(std::max(n, 0), periods.size());
    bool open_start = false, open_end = false, overlap = false;
    for (int32_t i = 0; i < count; ++i) {
        const Time_Span& p = periods[i];
        if (i > 0 && p.Start == -1 && !open_start) {
            message += "開始時期が未設定にできるのは最初の時期だけです。\r\n";
            open_start = true;
        }
        if (i != count - 1 && p.End == -1 && !open_end) {
            message += "終了時期が未設定にできるのは最後の時期だけです。\r\n";
            open_end = true;
        }
        // Only neighbours are compared, which relies on the list being chronological. Ends are
        // inclusive, so a period starting on the previous one's last day overlaps. An open
        // previous end (-1) stays below any set start and is reported only by the test above.
        if (i > 0 && periods[i - 1].End >= p.Start && !overlap) {
            message += "期間設定が重なっています。\r\n";
            overlap = true;
        }
    }
    return message.empty();
}

std::string Get_Date_String(int32_t date) {
    if (date == -1) return "未設定";
    return date_text(date);
}

std::string Get_TimeSpan_String(int32_t start, int32_t end) {
    std::string s = (start == -1) ? "開始未設定 - " : date_text(start) + " - ";
    s += (end == -1) ? " 終了未設定" : date_text(end);
    return s;
}
