// The object popup of the output map: which of its items a right click on
// (X, Y) enables and what they say, for the object under the pointer (and
// the isoline near it); and the object search of the Edit menu.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "output/hit_test.h"

struct Object_Popup {
    bool Show = false;  // false: no popup opens
    Object_Hit Target;
    std::string Target_Name;
    std::string Target_Value_Text;
    std::string Property_Caption = "属性";
    bool Property = false, ObjName = false, ObjName_Suchi = false, Suchi = false, HyperLink = false;
    bool TimeSeries = false;
    std::string TimeSeries_Caption;      // empty: unchanged
    std::array<bool, 2> Symbol_Point{};  // 記号表示位置の設定, …を代表点に戻す
    std::array<bool, 2> Label_Point{};
    // One caption per link (enabled); none: one disabled "ホームページリンク".
    std::vector<std::string> Links;
    bool Contour_Value = false;
    std::string Panel3;  // the isoline's level text when one is near
};

Object_Popup Build_Object_Popup(const Hit_Test_Env& env, float X, float Y);

// The link addresses of a row (none for an empty text).
std::vector<std::string> Row_Link_Addresses(const Attribute_Data& ad, int32_t row, int32_t layer);

// The attribute list of a row: one "title<TAB>value (unit)" line per item,
// then, when it has links, an empty line, "ホームページ" and "name<TAB>address".
std::vector<std::pair<std::string, std::string>> Object_Attribute_Rows(const Hit_Test_Env& env, int32_t row,
                                                                       int32_t layer);

// The object search: the first row, in layer and row order, whose name is
// the text and whose object was drawn; layer -1 when none.
struct Object_Search_Hit {
    int32_t Layer = -1;
    int32_t Row = -1;
    Point_Data Point;      // the row's symbol position
    float Half_Width = 0;  // half sizes of the new view
    float Half_Height = 0;
};
Object_Search_Hit Search_Object(const Hit_Test_Env& env, const std::string& name);
