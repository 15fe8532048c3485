// The sheets of the attribute table: one sheet per layer, its rows the
// layer's objects (their names in the fixed column), its columns the data
// items with their kind caption, title and unit in the header rows, and the
// cells as typed.  The window shows them on the grid control; everything
// that reads or changes them is here, so it is tested without a window.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"

// The layer kinds a sheet can be (its second free text).
enum : int32_t { Sheet_Normal = 0, Sheet_Trip_Definition = 1, Sheet_Trip_Data = 2 };

struct Grid_Sheet {
    std::string Name;
    // The grid's free texts 0..2: the source layer of the data as opened
    // ("-1" for a sheet made in the window), the layer kind index, the date.
    std::array<std::string, 3> Layer_Data{"-1", "0", "-1"};
    int32_t Xsize = 0, Ysize = 0;
    std::vector<std::string> Kind_Captions, Titles, Units;  // Xsize each
    std::vector<std::string> Names;                        // Ysize
    std::vector<std::string> Cells;                        // column by column: X * Ysize + Y
    // The object names may not be edited (a layer of synthetic objects).
    bool Names_Fixed = false;

    Grid_Sheet() = default;
    Grid_Sheet(std::string name, int32_t columns, int32_t rows);
    std::string& Cell(int32_t x, int32_t y) { return Cells[static_cast<std::size_t>(x) * Ysize + y]; }
    const std::string& Cell(int32_t x, int32_t y) const { return Cells[static_cast<std::size_t>(x) * Ysize + y]; }
    int32_t Source_Layer() const;
    int32_t Kind_Index() const;
    int32_t Date() const;
};

struct Sheet_Book {
    std::vector<Grid_Sheet> Sheets;
    // "空白セルの扱い": 0 blank cells are missing values, 1 they are 0.
    int32_t Missing_Choice = 0;
};

// The entries of the blank-cell, layer-kind and data-kind lists.
extern const std::array<const char*, 2> Missing_Choice_Texts;
extern const std::array<const char*, 3> Layer_Kind_Texts;
extern const std::array<const char*, 5> Data_Kind_Texts;

// A sheet made in the window: 5 columns, 50 rows, a normal layer without a
// date and without a source layer.
Grid_Sheet New_Grid_Sheet(const std::string& name);
// The name of a sheet added to the book: "新しいレイヤ" and one more than the
// largest number following it in a sheet name.
std::string New_Sheet_Name(const Sheet_Book& book);

// The kind of a column by its title and unit (upper-cased): 1 link address
// ("URL"), 2 link name ("URL_NAME"), 3 category ("CAT"), 4 string ("STR"),
// 0 numeric.
int32_t Column_Role(const std::string& title, const std::string& unit);
// The data-kind caption of header row 1.
std::string DataKind_Caption(int32_t kind_index, int32_t column, const std::string& title, const std::string& unit);
void Set_DataKind_Captions(Grid_Sheet& sheet);
// -1 (left) for link, category and string columns, 1 (right) for numbers.
int32_t Column_Alignment(const std::string& title, const std::string& unit);
// The data-kind picker's choice applied to a column's title and unit.
void Apply_DataKind_Choice(const std::string& choice, std::string& title, std::string& unit);

// True when the sheet continues a layer of the data as opened that holds
// synthetic objects (never for new data).
bool Is_Synthetic_Sheet(const Grid_Sheet& sheet, const Attribute_Data& snapshot);

// The sheets of the loaded data: per layer its items, then two columns
// (name, address) per link; missing values as empty cells; the blank-cell
// choice "missing" when any value is missing, else "0".  `editable` false
// marks nothing here (the window builds the grid read-only then).
Sheet_Book Fill_Grid_From_Data(const Attribute_Data& ad);

// "点形状", "線形状", "面形状" for a normal sheet continuing a layer; "" otherwise.
std::string Sheet_Shape_Caption(const Grid_Sheet& sheet, const Attribute_Data& snapshot);
