#include "mapdata/angle_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A Single as the decimal number it shows: mantissa * 10^exponent with seven
// significant digits.
struct Decimal7 {
    int64_t mantissa;
    int exponent;
};

bool To_Decimal7(float f, Decimal7& d) {
    if (!std::isfinite(f) || std::fabs(f) >= 1e9f) return false;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", double(f));
    // buf: [-]d.dddddde[+-]xx
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative) ++p;
    int64_t m = 0;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') m = m * 10 + (*p - '0');
    const int e = *p == 'e' ? std::atoi(p + 1) : 0;
    d.mantissa = negative ? -m : m;
    d.exponent = e - 6;
    return true;
}

// Splits the decimal value of v into its floor and 60 times the rest, the
// latter rounded to Single.  False when v has no such decimal value.
bool Split_Sixty(float v, int64_t& whole, float& sixty_rest) {
    Decimal7 d;
    if (!To_Decimal7(v, d)) return false;
    if (d.exponent >= 0) {
        whole = d.mantissa;
        for (int i = 0; i < d.exponent; ++i) whole *= 10;
        sixty_rest = 0;
        return true;
    }
    if (-d.exponent > 15) {  // |v| below about 1e-9: no digits left to keep
        whole = d.mantissa < 0 ? -1 : 0;
        sixty_rest = float((static_cast<long double>(v) - whole) * 60);
        return true;
    }
    int64_t P = 1;
    for (int i = 0; i < -d.exponent; ++i) P *= 10;
    whole = d.mantissa / P;
    if (d.mantissa % P != 0 && d.mantissa < 0) --whole;
    const int64_t rest = d.mantissa - whole * P;  // 0 <= rest < P
    const std::string text = std::to_string(rest * 60) + "e" + std::to_string(d.exponent);
    sixty_rest = std::strtof(text.c_str(), nullptr);
    return true;
}

// A Single in fixed notation with seven significant digits, trailing zeros
// of the fraction dropped: 139.7 gives "139.7", 0.00001 "0.00001".
std::string Single_Fixed_Text(float f) {
    if (f == 0) return "0";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6e", double(f));  // [-]d.dddddde[+-]xx
    const bool negative = buf[0] == '-';
    std::string digits;
    const char* p = buf + (negative ? 1 : 0);
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    const int e = std::atoi(p + 1);  // the value is d.dddddd x 10^e
    std::string s;
    if (e < 0)
        s = "0." + std::string(size_t(-e - 1), '0') + digits;
    else if (e >= 6)
        s = digits + std::string(size_t(e - 6), '0');
    else
        s = digits.substr(0, size_t(e + 1)) + "." + digits.substr(size_t(e + 1));
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return negative ? "-" + s : s;
}

// An angle whose whole degrees fit a Long.
bool Is_Angle(float a) { return std::isfinite(a) && std::fabs(a) < 2147483648.0f; }

// Longitude folded into -180..180 by whole turns.
float Fold_Longitude(float a) {
    const double r = std::nearbyint(double(a));  // halves to even
    const double q = std::trunc(r / 360);
    const double k = std::fmod(std::nearbyint(std::fabs(double(a))), 360);
    double v = double(a) - 360 * q;
    if (k > 180) v += a >= 0 ? -360 : 360;
    return float(v);
}

}  // namespace

double Second_to_Degree(double value, int16_t mode) {
    double s;
    if (mode == 1)
        s = value / 10;
    else if (mode == 2)
        s = value;
    else
        return 0;
    const double d = std::floor(s / 3600);
    const double m = std::floor((s - d * 3600) / 60);
    const double r = s - d * 3600 - m * 60;
    return d + m / 60 + r / 3600;
}

float DMS_to_Degree(int32_t degrees, int32_t minutes, float seconds) {
    return float(double(degrees) + double(minutes) / 60 + double(seconds) / 3600);
}

bool Degree_to_DMS(float angle, int32_t& degrees, int32_t& minutes, float& seconds) {
    degrees = 0;
    minutes = 0;
    seconds = 0;
    if (!Is_Angle(angle)) return false;
    int64_t d = 0, m = 0;
    float minutes_value = 0, seconds_value = 0;
    if (Split_Sixty(angle, d, minutes_value) && Split_Sixty(minutes_value, m, seconds_value)) {
        degrees = int32_t(d);
        minutes = int32_t(m);
        seconds = seconds_value;
        return true;
    }
    // Beyond the reach of seven decimal digits (above 1e9): the angle is a
    // whole number already.
    const double fd = std::floor(double(angle));
    minutes_value = float((double(angle) - fd) * 60);
    const double fm = std::floor(double(minutes_value));
    degrees = int32_t(fd);
    minutes = int32_t(fm);
    seconds = float((double(minutes_value) - fm) * 60);
    return true;
}

std::string Get_IdoKedo_String(float angle, bool is_latitude, bool decimal_form, bool with_prefix, bool* ok) {
    if (ok) *ok = Is_Angle(angle);
    if (!Is_Angle(angle)) return "";
    float a = angle;
    std::string text;
    if (with_prefix) {
        if (is_latitude) {
            text = a >= 0 ? "北緯" : "南緯";
        } else {
            a = Fold_Longitude(a);
            text = a >= 0 ? "東経" : "西経";
        }
    }
    const float v = std::fabs(a);
    if (decimal_form) return text + Single_Fixed_Text(v) + "度";

    int32_t d, m;
    float s;
    Degree_to_DMS(v, d, m, s);
    // Seconds are cut to four characters of their fixed-notation text, so
    // that a tiny value never shows the digits of an exponent form.
    const std::string sec = Single_Fixed_Text(s).substr(0, 4);
    return text + std::to_string(d) + "度" + std::to_string(m) + "分" + sec + "秒";
}
