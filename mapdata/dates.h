// Dates, date-time serials and periods.
//
// Date: a 32-bit integer year * 10000 + day of the year (1 = 1 January).
//       -1 means not set; as the end of a period it means open.
// Old date form: year * 10000 + month * 100 + day (only converted, never written).
// Date-time serial: days counted from 1 January of year 1, 00:00 (= 0.0); the
//       fraction is the time of day (minutes / 1440).  -1 means not set.
// Date-time text: twelve digits YYYYMMDDhhmm, "-1" for the unset serial.
//
// The month lengths are computed per call; the procedures keep no state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A period of validity; both ends inclusive, -1 for an open end.
struct Time_Span {
    int32_t Start = -1;
    int32_t End = -1;
};

// Gregorian leap rule applied to every year (year 0 is a leap year).
bool Check_Leap_Year(int32_t year);
// Days of the month; 0 for a month outside 1..12 or a year below 0.
int32_t Get_Month_Days(int32_t year, int32_t month);

// year * 10000 + day of year.  Year -1 gives -1; a month or day of exactly 0
// reads as 1; the day is not checked against the month (31 Feb = 3 Mar);
// month 13 adds the whole year.
int32_t Make_Date(int32_t year, int32_t month, int32_t day);
// -1 gives year -1, month 0, day 0.
void Split_Date(int32_t date, int32_t& year, int32_t& month, int32_t& day);
// Old form YYYYMMDD to a date; a month or day of 00 becomes 1.
int32_t YYYYMMDD_to_Date(int32_t v);

// Adds n days (|n| below a year); -1 stays -1.
int32_t Add_Days(int32_t date, int32_t n);
int32_t Previous_Day(int32_t date);
int32_t Next_Day(int32_t date);
// True when b follows a by one day or a follows b; two unset dates count as continuous.
bool Check_Continuous_Date(int32_t a, int32_t b);

// Serial of the date-time, or -1 when a part is out of range (month 1..12,
// hour 0..24, minute 0..60, year 1.., day 1..31).
double Make_DateTime(int32_t year, int32_t month, int32_t day, int32_t hour, double minute);
// Twelve-digit text (shorter texts are filled with zeros on the right) to a serial, or -1.
double String_to_DateTime(const std::string& text);
// Splits a serial.  Returns false and sets year -1, month/day/hour/minute 0
// for the unset serial and for anything that is not a valid serial
// (negative, NaN, infinite or beyond the years of the date encoding).
bool Split_DateTime(double x, int32_t& year, int32_t& month, int32_t& day, int32_t& hour, int32_t& minute);
// "YYYYMMDDhhmm", or "-1" for an unset (or invalid) serial.
std::string DateTime_to_String(double x);

// True when date t lies in start..end (t = -1 matches every period).
bool Check_Time_in_Span(int32_t start, int32_t end, int32_t t);
// True when the periods a..b and c..d share at least one day.
bool Check_TimeSpan_Overlap(int32_t a, int32_t b, int32_t c, int32_t d);
// True when the period a..b lies within c..d (open ends reach without limit).
bool Check_TimeSpan_Inside(int32_t a, int32_t b, int32_t c, int32_t d);

// Checks a date as the user entered it.  On failure returns false and puts
// the Japanese message for the user into *message (when given).
bool Check_Date(int32_t year, int32_t month, int32_t day, std::string* message = nullptr);
// Checks a chronological list of periods; message receives every problem
// once, each followed by CR LF.  True when nothing was found.
bool Check_Period_List(int32_t n, const std::vector<Time_Span>& periods, std::string& message);

// "2000/1/1", or "未設定" for -1.
std::string Get_Date_String(int32_t date);
// "1990/4/1 - 2000/3/31", with "開始未設定 - " and " 終了未設定" for open ends.
std::string Get_TimeSpan_String(int32_t start, int32_t end);
