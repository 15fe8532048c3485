// What the mode panel of one data item does to the data: the mapping mode
// chosen by the panel's tabs and options, the class method and count, the
// colour-set method and the paint colours clicked in the class rows, the
// style buttons over all classes, the category order, the symbol-size
// maximum and the copy of class bounds into the isoline values.  The panel
// window calls these and only shows what they leave.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "attrdata/attribute_data.h"
#include "styles/style_presets.h"

// ---- mapping modes of the panel's tabs and options ----------------------------------

// The page of tabSoloMode for a mapping mode (the mode's Panel_Page: 0 class
// display, 1 symbols, 2 isolines; 0 for a number of no mode).
int32_t Solo_Page_Of_Mode(Solo_Mode mode);
// Which pages are available by the item's mode flags: page 0 with paint,
// page 1 with symbol size or count, page 2 with isolines.
std::array<bool, 3> Solo_Pages_Available(const std::string& mode_enable);

// optP_H_W index -> mode (paint, hatch, class symbol, line; paint for no
// option) and back (-1 for modes of no option).
Solo_Mode Class_Option_Mode(int32_t option);
int32_t Class_Option_Of_Mode(Solo_Mode mode);
// optMark_Block index -> mode (symbol size, count, rotation; size for no
// option) and back.
Solo_Mode Symbol_Option_Mode(int32_t option);
int32_t Symbol_Option_Of_Mode(Solo_Mode mode);

// A click on a tab of tabSoloMode: the mode the item takes (its own when
// the page shows it, else the page's first) and the option selected (-1 for
// the isoline page).
struct Solo_Tab_Choice {
    Solo_Mode Mode = Solo_Mode::Paint;
    int32_t Option = -1;
};
Solo_Tab_Choice Solo_Tab_Mode(int32_t tab, Solo_Mode mode);

// ---- class method and count ---------------------------------------------------------

// The method chosen in cboClassifyMethod.  Area quantiles are refused on
// layers that are not area layers (false, nothing stored); otherwise the
// method is stored and the bounds recomputed (row_areas as
// Set_Class_Division takes them).
bool Change_Class_Method(Attribute_Data& ad, int32_t layer, int32_t item, int32_t method,
                         const std::vector<float>& row_areas = {});

// The class count chosen in cboDivisionNumber (2 .. 20) for a numeric item:
// the classes grow or shrink at the end, are graded again unless coloured
// one by one, classes old - 1 .. n - 1 get default styles, and the bounds
// follow the method (free setting: the new classes' bounds 0).  Category
// items keep their count (false).
bool Change_Class_Number(Attribute_Data& ad, const Style_Presets& styles, int32_t layer, int32_t item, int32_t n,
                         const std::vector<float>& row_areas = {});

// ---- paint colours --------------------------------------------------------------------

// The colour-set method chosen in optColorSet: stored; all methods but
// individual colours (2) grade the classes from the start to the end colour.
void Change_Color_Set(Attribute_Data& ad, int32_t layer, int32_t item, int16_t method);
// Whether class box i of n can be clicked under the method: the two-colour
// gradation only takes the first and the last class.
bool Paint_Box_Settable(int16_t method, int32_t i, int32_t n);
// Class i of the item gets colour c as its colour-set method says (the first
// and last classes set the start and end colours, the others the middle;
// multiple gradation grades between anchors).  `anchor` is the panel's
// gradation anchor, -1 for none.  False when the box may not be set.
bool Set_Paint_Color(Attribute_Data& ad, int32_t layer, int32_t item, int32_t i, int32_t c, int16_t& anchor);

// ---- style buttons over all classes ------------------------------------------------------

void Copy_Paint_To_Hatch(Attribute_Data& ad, int32_t layer, int32_t item);  // "ペイントモードの色をコピー"
void Set_Hatch_Solid(Attribute_Data& ad, int32_t layer, int32_t item);      // "すべてベタ塗りにする"
void Copy_Paint_To_Mark(Attribute_Data& ad, int32_t layer, int32_t item);  // "ペイントモードの色を内部色に設定"
void Set_Default_Hatches(Attribute_Data& ad, const Style_Presets& styles, int32_t layer,
                         int32_t item);                                                      // "既定パターン"
void Set_Hatch_Color(Attribute_Data& ad, int32_t layer, int32_t item, int32_t c);            // "全色変更"
void Set_Same_Mark(Attribute_Data& ad, int32_t layer, int32_t item, const Mark_Info& mark);  // "同一記号に設定"
void Set_Line_Color(Attribute_Data& ad, int32_t layer, int32_t item, int32_t c);             // lines "全色変更"
void Copy_Paint_To_Lines(Attribute_Data& ad, int32_t layer, int32_t item);  // lines "ペイントモードの色をコピー"
// "線幅自動設定": the widths of the classes between the first and the last
// drawn class graded evenly; nothing when no class lies between them.
void Set_Line_Widths(Attribute_Data& ad, int32_t layer, int32_t item);

// ---- symbols and isolines -------------------------------------------------------------------

// The mark and the negative-value fill of a symbol mode: size, count or
// rotation (which has no negative fill: null).  Other modes take the size
// settings' mark.
const Mark_Info& Symbol_Mark(const Data_Item& it, Solo_Mode mode);
Mark_Info& Symbol_Mark(Data_Item& it, Solo_Mode mode);
Tile_Pattern* Negative_Fill(Data_Item& it, Solo_Mode mode);
// Whether the negative-value fill is shown with the symbols of the mode:
// only for size and count symbols of an item with negative values.
bool Negative_Fill_Shown(const Data_Item& it, Solo_Mode mode);
// A word or picture mark takes a plain colour as its negative fill, a shape
// mark a hatch.
bool Negative_Fill_By_Colour(const Data_Item& it, Solo_Mode mode);
// The mark of the mode was chosen: with the negative fill shown, a word or
// picture mark makes that fill solid.
void Symbol_Mark_Chosen(Data_Item& it, Solo_Mode mode, bool negative_shown);
// The negative fill becomes solid in the colour (picMinusColor).
void Set_Negative_Colour(Tile_Pattern& fill, int32_t colour);

// Symbol sizes on line layers are line widths: the size mark's size is the
// largest width and its fill colour the line colour.  cboLineShapeSize
// offers 0.5 .. 5 by 0.5, then 6 .. 20; whatever is typed is read by its
// leading number (0 without one).
std::vector<std::string> Line_Shape_Size_Items();
void Set_Line_Shape_Size(Data_Item& it, const std::string& text);
std::string Line_Shape_Size_Text(const Data_Item& it);
void Set_Line_Shape_Colour(Data_Item& it, int32_t colour);
// picMinusColorLine: the colour of the negative lines, the fill kind kept.
void Set_Negative_Line_Colour(Data_Item& it, int32_t colour);

// optCircleModeMaxValue: 0 the item's largest absolute value, 1 as typed.
void Change_Size_Max_Mode(Data_Item& it, int16_t mode);
// "階級区分の値を取得": the bounds of classes k .. 0 (k the smaller of n - 2
// and 9) become isoline values 0 .. k ascending; the other values empty.
void Class_Bounds_To_Isolines(Attribute_Data& ad, int32_t layer, int32_t item);

// ---- categories ---------------------------------------------------------------------------------

// "カテゴリーデータ化": appends to the layer a category item made of the
// item's classes: titled as the item with "（カテゴリー）", one category per
// class that holds objects, named by the class caption and carrying the
// class's colour, hatch, symbol and line, in the item's mapping mode when
// a category item allows it.
// Returns the new item's index in the layer, -1 when nothing was added.
int32_t Make_Category_Item(Attribute_Data& ad, const Attribute_Env& env, int32_t layer, int32_t item);
// The message after it: "データ項目に追加しました。" and the new item's
// number (from 1) with its title.
std::string Category_Item_Added_Text(const Attribute_Data& ad, int32_t layer, int32_t new_item);

// The orders of "並べ替え": 0 fewest objects first, 1 most objects, 2 names
// as numbers ascending, 3 descending, 4 names as text ascending, 5 descending.
extern const std::array<const char*, 6> Category_Sort_Names;
// Puts the categories in that order; the objects keep their categories.
void Sort_Categories(Attribute_Data& ad, int32_t layer, int32_t item, int32_t order);
// The category name box s dropped on row j: s moves to j, the rows between
// shift by one; the objects keep their categories.
void Move_Category(Attribute_Data& ad, int32_t layer, int32_t item, int32_t s, int32_t j);
// Every object with a value gets new_number[its old class].
void Renumber_Category_Values(Attribute_Data& ad, int32_t layer, int32_t item, const std::vector<int32_t>& new_number);

// ---- help ------------------------------------------------------------------------------------------

// The help topic of cmdModeHelp(index): 0 class display 278, 1 class
// division 290, 2 and 7 the dataset pages 308 and 388, 3 graphs 304 (302
// when the graph dataset's kind is 0), 4 series 320, 5 overlay 316,
// 6 isolines 298; any other index 0.
int32_t Mode_Help_Topic(int32_t index, Graph_Type graph_kind = Graph_Type::Share);
