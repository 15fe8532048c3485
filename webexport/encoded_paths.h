// The geometry of line and polygon objects for the web map page, as
// strings of the encoded polyline format (1e-5 degree, latitude first):
// polygon rings wound so that holes run against their outer boundaries,
// one path per line of a line object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "webexport/web_text.h"

// Rounds to the nearest integer, halves to even.
int32_t Round_Half_Even(double value);

// The characters of a number of 1e-5 degree units (negative: the value it
// stands for is below 0, also when it rounds to 0), backslashes doubled for
// a single-quoted script string.
std::string Encode_Polyline_Units(int32_t units, bool negative);
// The characters of one signed number of degrees.
std::string Encode_Polyline_Value(float value);

// One path of (longitude, latitude) vertices, without quotes: the first
// vertex's rounded position, then each vertex's rounded position less the
// one before (exact integer differences, so no rounding drift builds up).
std::string Encode_Path(const std::vector<Point_Data>& vertices);

// The paths of the row's object, each quoted, separated by "," and CR LF;
// adds their number to path_count.
std::string Encode_Object_Paths(const Web_Export_Source& src, int32_t row, int32_t& path_count);
