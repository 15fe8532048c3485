// The object search of the map editor apart from its window: the three
// passes over the object names (exact, prefix, contained) with the group,
// shape, group type and date filters, the result code the picker hands
// back, the view that shows a found object and the reading of a number
// typed into the number searches.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/geometry.h"

struct Map_Data;
struct Name_Match_Rules;

struct Object_Search_Filter {
    std::vector<bool> Groups;                  // chosen object groups, by group number
    std::array<bool, 3> Shapes{true, true, true};  // point, line, polygon
    int32_t Group_Type = 0;                    // 0 normal, 1 aggregated
    int32_t Date = -1;                         // -1: every name period counts
};

struct Object_Search_Row {
    std::string Text;    // the entry's names as stored, "name1/name2" or name1
    int32_t Object = 0;  // the object number
};

// The name typed, without the characters 8, 10 and 13.
std::string Clean_Search_Name(std::string_view text);

// The hits for the (cleaned) name: pass 1 names equal to the normalised
// name, pass 2 names matching it followed by "*", pass 3 names matching "*",
// it and "*" (the wildcards of the name take effect in passes 2 and 3 only).
// Objects are visited in ascending number in each pass; an object listed in
// an earlier pass is skipped, but each of its matching name entries in force
// at the date gives a row in its pass.  An empty second name takes no part,
// and an empty name is searched from the prefix pass on (every object in
// order).
std::vector<Object_Search_Row> Search_Object_Names(const Map_Data& map, const Name_Match_Rules& rules,
                                                   std::string_view name, const Object_Search_Filter& filter);

// The result of the chosen rows (chosen[r] for row r): with `multiple` the
// chosen objects ascending, each once, joined by Tab; otherwise the object
// of the first chosen row.  Nothing when no row is chosen.
std::optional<std::string> Selected_Objects_Code(const std::vector<Object_Search_Row>& rows,
                                                 const std::vector<bool>& chosen, bool multiple);

// The view that shows a found object of the shape and rectangle: a point
// keeps the view's size and is centred; a line or polygon fills the middle
// third each way (an object without width or height takes the other side,
// or the view's size when it has neither).  Nothing for any other shape.
std::optional<Rect_Data> Found_Object_View(const Rect_Data& view, int16_t shape, const Rect_Data& object);

// The number typed into the object or line number box: the leading number
// of the text rounded to a whole number with halves to even (0 when the text
// begins with no number); nothing for an empty text.
std::optional<int32_t> Read_Search_Number(std::string_view text);
