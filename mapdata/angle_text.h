// Angles in the forms they reach the system: whole seconds or tenths of
// seconds (public map products), degrees-minutes-seconds (typed by the user)
// and decimal degrees (everywhere inside), and latitudes and longitudes as
// Japanese text (北緯/南緯, 東経/西経).
#pragma once

#include <cstdint>
#include <string>

// An angle in tenths of seconds (mode 1) or whole seconds (mode 2) as decimal
// degrees; any other mode gives 0.
double Second_to_Degree(double value, int16_t mode);

float DMS_to_Degree(int32_t degrees, int32_t minutes, float seconds);

// Whole degrees (the largest whole number not above the angle), whole minutes
// and seconds.  The angle is taken as the decimal number its Single shows
// (seven significant digits), so 139.7 gives 139, 42, 0 rather than a trace of
// binary rounding.  A negative angle gives negative degrees and non-negative
// minutes and seconds (-35.5 gives -36, 30, 0).  An input that is no angle
// (not finite, or whole degrees beyond the Long range) gives 0, 0, 0 and
// false.
bool Degree_to_DMS(float angle, int32_t& degrees, int32_t& minutes, float& seconds);

// A latitude or longitude as text.  With the prefix a latitude starts with
// 北緯 or 南緯 and a longitude, first folded into -180..180, with 東経 or 西経.
// Decimal form: the absolute value and "度"; otherwise degrees, "度", minutes,
// "分", the seconds cut (not rounded) to four characters, and "秒".  Numbers
// are written in fixed notation with up to seven significant digits.  An
// input that is no angle (as for Degree_to_DMS) gives an empty text, and
// *ok, when given, tells whether the text was made.
std::string Get_IdoKedo_String(float angle, bool is_latitude, bool decimal_form, bool with_prefix, bool* ok = nullptr);
