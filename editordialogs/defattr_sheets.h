// Default attribute data apart from the grid control: one sheet per object
// group (its items as columns, its objects as rows) loaded from the map and
// written back, the computed columns of areas and representative points,
// the values of one or several objects, and the choice of the value the
// editor writes beside the objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapdata/map_data.h"

struct DefAttr_Sheet {
    int32_t Group = 0;
    std::vector<DefAttr_Item> Columns;      // at least one (an empty one for a group without items)
    std::vector<int32_t> Objects;           // the group's objects, ascending
    std::vector<std::string> Row_Names;     // name 1 of each object's first name entry; at least one row
    std::vector<std::vector<std::string>> Cells;  // [row][column]

    int32_t Width() const { return int32_t(Columns.size()); }
    int32_t Height() const { return int32_t(Row_Names.size()); }
    // Inserts `count` empty columns before column `at`.
    void Insert_Columns(int32_t at, int32_t count);
};

// The values of a value text for `items` items: split at Tab, cut to the
// item count, short texts padded with empty values.
std::vector<std::string> DefAttr_Values(const std::string& text, int32_t items);
// The value text of values: joined by Tab; a Tab, CR or LF inside a value
// (typed or pasted) becomes a blank, so that it cannot shift later items.
std::string Join_DefAttr_Values(const std::vector<std::string>& values);

// One sheet per object group, in group order.
std::vector<DefAttr_Sheet> Load_DefAttr_Sheets(const Map_Data& map);
// Writes the sheets back: each group's items become its columns with a
// title (units as typed), each object of a group that kept an item gets
// the values of those columns; groups left without items keep their
// objects' texts.  Sheets of groups the map does not have are skipped.
void Write_DefAttr_Sheets(Map_Data& map, const std::vector<DefAttr_Sheet>& sheets);

// Where computed values go: column 0 when the sheet is one column with an
// empty title, unit and cells, else a new column after the last.
int32_t Computed_Column_Place(const DefAttr_Sheet& sheet);
// An area as the grid shows it: 7 significant digits in plain positional
// notation, never in exponent form.
std::string Area_Text(float area);
// The area column of a polygon group's sheet at the date (-1 all periods).
// False (sheet unchanged) with "選択中のオブジェクトグループは面形状ではあ
// りません。" for a group of another shape.  Returns the column used.
bool Add_Area_Column(const Map_Data& map, DefAttr_Sheet& sheet, int32_t date, int32_t& column, std::string& message);
// The two representative point columns (X and Y by the map's coordinate
// system) at the date.  Returns the first of the two columns.
int32_t Add_CenterPoint_Columns(const Map_Data& map, DefAttr_Sheet& sheet, int32_t date);

// The display of one default value beside the objects of one group.
struct DefAttr_Show_Choice {
    bool Visible = false;
    int32_t Group = 0;
    int32_t Item = -1;  // -1 none chosen
};
// The choice as the dialog opens from the editor's variables: a group the
// map no longer has becomes group 0, an item the group does not have none.
DefAttr_Show_Choice Open_DefAttr_Show(const Map_Data& map, bool visible, int32_t group, int32_t item);
// The check of OK: "表示" needs an item ("表示初期属性データ項目が選択されて
// いません。").
bool Check_DefAttr_Show(const DefAttr_Show_Choice& choice, std::string& message);
