// The names the boundary importers give a municipality, by the naming
// boxes of their windows.
#pragma once

#include <array>
#include <string>

// The four naming boxes, in order; at most two are ticked, and the ticked
// ones name object name 1 and 2 in box order.
inline constexpr std::array<const char*, 4> Boundary_Name_Options = {"行政コード", "都道府県＋郡市＋区町村",
                                                                     "市区町村名", "都道府県＋市区町村名"};

// The name of naming option `option` (-1: empty) from the administrative
// code and the three name fields (prefecture, county or city, town or
// ward): 0 the code with its first blank made "0"; 1 prefecture + city +
// ward; 2 the municipality: the ward (with its city for a ward of a
// designated city), or the city when there is no ward; 3 prefecture +
// municipality.
std::string Make_Municipality_Name(int option, const std::string& code, const std::string& pref,
                                   const std::string& city, const std::string& ward);

// The naming options of the ticked boxes: name 1's and name 2's, in box
// order, -1 for a name no box gives.
std::array<int, 2> Ticked_Naming_Options(const std::array<bool, 4>& ticked);
