// Building layers and data items from text columns, and reading titles,
// values, classes, missing flags and statistics back.
//
// A layer is given by its index in `Layers`, a data item by its index within
// its layer, a row by its index within the layer's rows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "attrdata/attribute_data.h"
#include "attrdata/attribute_env.h"

struct Line_Origin;

// ---- number texts -------------------------------------------------------------

// The lenient leading-number reading of attribute texts: commas count as
// blanks, blanks are skipped, reading stops at the first character that
// cannot continue the number (an exponent part is accepted), and a text that
// does not start with a number reads as 0.  "1,234" is 1234, "50%" is 50.
// Full-width digits, signs, points and commas read as their half-width
// forms: "１２．５" is 12.5, "－３" is -3.
double Parse_Data_Number(std::string_view text);
// Whether the lenient reading finds a number at the text's start (an empty
// text has none): the texts of number columns that are read as 0 without
// being numbers are those for which this is false.
bool Is_Data_Number_Text(std::string_view text);
// The quick road of reading a number: a plain decimal text (an optional
// sign, digits with at most one point, nothing else, 1 to 15 digits) read
// as the correctly rounded Double; false, value untouched, for any other
// text.  `dot` gets the place of the point (npos without one).
bool Plain_Decimal_Value(std::string_view text, double& value, std::size_t* dot = nullptr);

// The number of significant digits a number text is taken to have when the
// storage type of its column is chosen.
int32_t Count_Significant_Digits(std::string_view text);

// 0 numeric, 1 category ("CAT"), 2 string ("STR"); the unit is compared
// upper-cased and whole.
int32_t Get_Unit_Data_Kind(std::string_view unit);

// ---- building -------------------------------------------------------------------

// Appends a layer with `object_count` empty rows (the reader fills them) and
// `dummy_count` empty dummy entries; its dummy-group flags get one False per
// object group of the map.  Datasets are created separately
// (`Init_Layer_DataSets`).
void Add_Layer(Attribute_Data& ad, const Attribute_Env& env, const std::string& name, int32_t layer_kind, int32_t date,
               int32_t object_count, int32_t dummy_count);

// Appends a data item to the end of the layer's items from one text per row.
// Empty texts are missing values when `missing_flag` is set.  Returns false,
// changing nothing, when title, unit and every text are empty.
bool Add_DataItem(Attribute_Data& ad, const Attribute_Env& env, int32_t layer, const std::string& title,
                  const std::string& unit, const std::vector<std::string>& texts, bool missing_flag);
// The same from views of the texts (a reader's cells in its text);
// `origin` as Set_Default_Representation takes it.
bool Add_DataItem_Views(Attribute_Data& ad, const Attribute_Env& env, int32_t layer, const std::string& title,
                        const std::string& unit, const std::vector<std::string_view>& texts, bool missing_flag,
                        const Line_Origin* origin = nullptr);

// The smallest storage type that holds the column; -1 for string items.  A
// category column with more than 256 distinct texts turns its unit into "STR".
// With `values` a numeric column's texts are read once: values[r] is the
// number of text r.
int32_t Choose_Storage_Type(std::string& unit, int32_t row_count, const std::vector<std::string_view>& texts,
                            bool missing_flag, std::vector<double>* values = nullptr);
int32_t Choose_Storage_Type(std::string& unit, int32_t row_count, const std::vector<std::string>& texts,
                            bool missing_flag);

// Store the texts of a new item; a numeric item takes the numbers already
// read from them when `values` is given.
void Store_Numeric_Values(Attribute_Data& ad, int32_t item, int32_t layer, const std::vector<std::string_view>& texts,
                          bool missing_flag, const std::vector<double>* values = nullptr);
void Store_String_Values(Attribute_Data& ad, int32_t item, int32_t layer, const std::vector<std::string_view>& texts,
                         bool missing_flag);
void Store_Category_Values(Attribute_Data& ad, int32_t item, int32_t layer, const std::vector<std::string_view>& texts,
                           bool missing_flag);

// Makes room for a new item at the end of the layer's items (later layers'
// items move up by one) and reserves its cells.
void Insert_DataItem_Slot(Attribute_Data& ad, int32_t layer, int32_t data_kind, int32_t storage_type);

// Reserves n cells of the kind's array and returns the first; 0 and nothing
// reserved for an unknown storage type.
int32_t Reserve_Cells(Attribute_Data& ad, int32_t data_kind, int32_t storage_type, int32_t n);

// Stores the rows flagged true as the (new) item's missing entries.
void Set_Missing_List(Attribute_Data& ad, int32_t item, int32_t layer, const std::vector<bool>& flags);

void Compute_Data_Statistics(Attribute_Data& ad, int32_t item, int32_t layer);

void Redim_DataItems(Attribute_Data& ad, int32_t n);
void Redim_LayerObjects(Attribute_Data& ad, int32_t n);
void Redim_StringCells(Attribute_Data& ad, int32_t n);

// ---- values -----------------------------------------------------------------------

// The item's record (no range check beyond the arrays').
Data_Item& Get_Item_Ref(Attribute_Data& ad, int32_t item, int32_t layer);
const Data_Item& Get_Item_Ref(const Attribute_Data& ad, int32_t item, int32_t layer);

// The row's cell by the item's storage type; a Single through its
// seven-digit decimal text, so 0.1 reads as 0.1.  String items read 0.
double Get_Data_Value(const Attribute_Data& ad, int32_t item, int32_t row, int32_t layer);
std::string Get_Data_String(const Attribute_Data& ad, int32_t item, int32_t row, int32_t layer);
std::string Get_Data_CategoryName(const Attribute_Data& ad, int32_t item, int32_t row, int32_t layer);

// Stores a value in the row's cell: string items its text; others converted
// to the storage type (integers rounded half to even, held inside the
// type's range).
void Set_Data_Value(Attribute_Data& ad, const Data_Variant& value, int32_t item, int32_t row, int32_t layer);
void Set_Data_Value(Attribute_Data& ad, double value, int32_t item, int32_t row, int32_t layer);

std::vector<double> Get_Data_Values(const Attribute_Data& ad, int32_t item, int32_t layer);

// The values with every missing row replaced: replacement -1 below the
// minimum, 0 by 0, 1 above the maximum (of the absolute values with
// `absolute`, which also makes every value absolute).
std::vector<double> Get_Data_Values_MissingSet(const Attribute_Data& ad, int32_t item, int32_t layer,
                                               int32_t replacement, bool absolute);

// Median of the non-missing values; 0 when there is none.
double Get_Data_Median(const Attribute_Data& ad, int32_t item, int32_t layer);

// ---- classes and missing values -------------------------------------------------------

// The row's class: -1 for a missing row and for string items; category items
// their value; numeric items the first class whose lower bound is at most the
// value, else the last.
int32_t Get_Object_Class(const Attribute_Data& ad, int32_t item, int32_t row, int32_t layer);
std::vector<int32_t> Get_All_Object_Class(const Attribute_Data& ad, int32_t item, int32_t layer);

bool Check_Missing_Value(const Attribute_Data& ad, int32_t item, int32_t row, int32_t layer);
// One flag per row plus one last element that is always false.
std::vector<bool> Get_Missing_Flags(const Attribute_Data& ad, int32_t item, int32_t layer);
bool Check_Layer_Missing(const Attribute_Data& ad, int32_t layer);

struct URL_Link {
    std::string Name;
    std::string Address;
};
// table[k][row] is the k-th link of the row.  Returns the table's width (the
// most addresses of a row), -1 when no row has an address.
int32_t Get_Layer_URL_Data(const Attribute_Data& ad, int32_t layer, std::vector<std::vector<URL_Link>>& table);

// ---- plain getters ---------------------------------------------------------------------

Layer_Object Get_LayerObject(const Attribute_Data& ad, int32_t row, int32_t layer);
int32_t Get_LayerObject_Code(const Attribute_Data& ad, int32_t row, int32_t layer);
Layer_Object_Kind Get_LayerObject_Kind(const Attribute_Data& ad, int32_t row, int32_t layer);
std::string Get_LayerObject_StoredName(const Attribute_Data& ad, int32_t row, int32_t layer);
Data_Item Get_DataItem(const Attribute_Data& ad, int32_t item, int32_t layer);
Data_Item_Head Get_DataItem_Head(const Attribute_Data& ad, int32_t item, int32_t layer);
Mode_Settings Get_Data_ModeSettings(const Attribute_Data& ad, int32_t item, int32_t layer);
std::string Get_Data_Title(const Attribute_Data& ad, int32_t item, int32_t layer);
std::string Get_Data_Unit(const Attribute_Data& ad, int32_t item, int32_t layer);
// "(" unit ")" for a numeric item with a unit, else "".
std::string Get_Data_Unit_Paren(const Attribute_Data& ad, int32_t item, int32_t layer);
int32_t Get_Data_Kind(const Attribute_Data& ad, int32_t item, int32_t layer);
int32_t Get_Data_StorageType(const Attribute_Data& ad, int32_t item, int32_t layer);
Solo_Mode Get_Data_Mode(const Attribute_Data& ad, int32_t item, int32_t layer);
double Get_Data_Max(const Attribute_Data& ad, int32_t item, int32_t layer);
double Get_Data_Min(const Attribute_Data& ad, int32_t item, int32_t layer);
double Get_Data_Average(const Attribute_Data& ad, int32_t item, int32_t layer);
int32_t Get_Data_ClassStart(const Attribute_Data& ad, int32_t item, int32_t layer);
int32_t Get_Data_ClassCount(const Attribute_Data& ad, int32_t item, int32_t layer);
int32_t Get_Missing_Count(const Attribute_Data& ad, int32_t item, int32_t layer);

// Text comparison by UTF-16 code units, the order category names are sorted in.
bool Utf16_Less(std::string_view a, std::string_view b);
