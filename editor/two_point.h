// The two-point tools of the map editor as plain functions: the map scale
// from a measured line and its real length, the latitude/longitude
// rectangle of the whole map from two placed points, and the point objects
// read from the clipboard with the transform that maps two chosen items
// onto two placed points.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/geometry.h"

struct TwoPoint_RefPoint {
    int32_t Index = -1;  // -1 not placed
    std::string Name;
    float X = 0, Y = 0;
};
using TwoPoint_RefPoints = std::array<TwoPoint_RefPoint, 2>;

struct PointObject_Item {
    std::string Name;
    float X = 0, Y = 0;
};

// The scale value (map units per unit of real distance) of a measured map
// length d and the real distance entered.  Refuses (false) a line of no
// length and a real distance that is not above 0, which would give a scale
// of 0 or a negative one.
bool Scale_From_Two_Points(double map_length, double real_distance, float& scale);

// The latitude/longitude rectangle that the map extent corresponds to, with
// A at (lonA, latA) and B at (lonB, latB): X1 west, Y1 north, X2 east, Y2
// south (the map's y grows southward).  False when A and B share an X or a
// Y value (the degrees per map unit cannot be computed).
bool IdoKedo_Rect_From_Two_Points(const TwoPoint_RefPoint& A, const TwoPoint_RefPoint& B, double lonA, double latA,
                                  double lonB, double latB, const Rect_Data& extent, Rect_Data& rect);

// The point rows of clipboard text (name, X, Y separated by tabs, one row a
// line; CR LF or LF).  Rows with an empty name are skipped.  An empty text
// gives the warning "クリップボードにデータがありません。", fewer than six
// fields "２地点以上のデータを使用してください。"; then the list is empty.
std::vector<PointObject_Item> Read_PointObject_List(const std::string& clipboard, std::string& warning);

// The placement transform: for each axis the scale and offset that map the
// items chosen as A and B onto the placed points.  False when the two items
// or the two placed points share an X or a Y value.
struct Capture_Transform {
    double Scale_X = 1, Offset_X = 0, Scale_Y = 1, Offset_Y = 0;
};
bool Make_Capture_Transform(const std::vector<PointObject_Item>& items, const TwoPoint_RefPoints& placed,
                            Capture_Transform& t);
