/*
 * Turns loaded attribute data into editable sheets and holds the rules that tell a column's kind
 * from its title and unit. Fill_Grid_From_Data builds the book and writes each layer's number,
 * kind and date as text into Layer_Data; Source_Layer, Kind_Index and Date read them back as
 * numbers. The kind captions are derived, so Set_DataKind_Captions has to run again after a title,
 * a unit or the layer kind changes. Is_Synthetic_Sheet and Sheet_Shape_Caption follow the source
 * layer number back into the data as opened.
 */
#include "datagrid/sheet_book.h"

#include <algorithm>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "common/numbers.h"
#include "common/text_split.h"

const std::array<const char*, 2> Missing_Choice_Texts = {"空白セルは欠損値", "空白セルは0"};
const std::array<const char*, 3> Layer_Kind_Texts = {"通常のレイヤ", "移動主体定義レイヤ", "移動データレイヤ"};
const std::array<const char*, 5> Data_Kind_Texts = {"通常のデータ", "ｶﾃｺﾞﾘｰﾃﾞｰﾀ", "文字データ", "URLの名称",
                                                    "URLのアドレス"};

namespace {
// The cast cuts toward zero, so a parsed 2.7 gives 2. The range test is negated so that NaN, which
// fails both comparisons, also ends in -1 instead of reaching an undefined cast.
int32_t Leading_Long(const std::string& text) {
    const double v = Lenient_Number_Value(text);
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) return -1;
    return static_cast<int32_t>(v);
}
}  // namespace

// Neither size may be negative, since the cast to size_t would ask for a huge vector. The cell
// count is multiplied as size_t, so a large table does not overflow int32_t.
Grid_Sheet::Grid_Sheet(std::string name, int32_t columns, int32_t rows)
    : Name(std::move(name)),
      Xsize(columns),
      Ysize(rows),
      Kind_Captions(static_cast<std::size_t>(columns)),
      Titles(static_cast<std::size_t>(columns)),
      Units(static_cast<std::size_t>(columns)),
      Names(static_cast<std::size_t>(rows)),
      Cells(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {}

int32_t Grid_Sheet::Source_Layer() const { return Leading_Long(Layer_Data[0]); }
int32_t Grid_Sheet::Kind_Index() const { return Leading_Long(Layer_Data[1]); }
int32_t Grid_Sheet::Date() const { return Leading_Long(Layer_Data[2]); }

Grid_Sheet New_Grid_Sheet(const std::string& name) {
    Grid_Sheet s(name, 5, 50);
    Set_DataKind_Captions(s);
    return s;
}

std::string New_Sheet_Name(const Sheet_Book& book) {
    std::vector<std::string> names;
    for (const Grid_Sheet& s : book.Sheets) names.push_back(s.Name);
    return Get_Numbered_Name("新しいレイヤ", names);
}

// The title is tested before the unit: a column titled "url" with the unit "CAT" is a link address
// (1), not a category (3).
int32_t Column_Role(const std::string& title, const std::string& unit) {
    const std::string t = Upper_Ascii(title);
    if (t == "URL") return 1;
    if (t == "URL_NAME") return 2;
    const std::string u = Upper_Ascii(unit);
    if (u == "CAT") return 3;
    if (u == "STR") return 4;
    return 0;
}

// In a trip data sheet the first three columns have fixed captions, whatever their title and unit
// say.
std::string DataKind_Caption(int32_t kind_index, int32_t column, const std::string& title, const std::string& unit) {
    if (kind_index == Sheet_Trip_Data && column >= 0 && column <= 2) {
        static const char* const trip[3] = {"場所", "到着時間", "出発時間"};
        return trip[column];
    }
    switch (Column_Role(title, unit)) {
    case 2: return "URLの名称";
    case 1: return "URLのアドレス";
    case 3: return "ｶﾃｺﾞﾘｰﾃﾞｰﾀ";
    case 4: return "文字データ";
    default: return "通常のデータ";
    }
}

// Titles and Units must already hold Xsize entries; only the captions are resized here.
void Set_DataKind_Captions(Grid_Sheet& sheet) {
    sheet.Kind_Captions.resize(static_cast<std::size_t>(sheet.Xsize));
    const int32_t kind = sheet.Kind_Index();
    for (int32_t c = 0; c < sheet.Xsize; ++c)
        sheet.Kind_Captions[c] = DataKind_Caption(kind, c, sheet.Titles[c], sheet.Units[c]);
}

int32_t Column_Alignment(const std::string& title, const std::string& unit) {
    return Column_Role(title, unit) == 0 ? 1 : -1;
}

// Column_Role looks at the title first, so a link title has to go before "CAT" or "STR" can take
// effect. The normal choice clears the unit only if it is one of these two markers, so "km" stays.
// An unknown choice changes nothing.
void Apply_DataKind_Choice(const std::string& choice, std::string& title, std::string& unit) {
    const std::string t = Upper_Ascii(title), u = Upper_Ascii(unit);
    const bool link_title = t == "URL" || t == "URL_NAME";
    if (choice == "通常のデータ") {
        if (link_title) title.clear();
        if (u == "CAT" || u == "STR") unit.clear();
    } else if (choice == "ｶﾃｺﾞﾘｰﾃﾞｰﾀ" || choice == "文字データ") {
        if (link_title) title.clear();
        unit = choice == "ｶﾃｺﾞﾘｰﾃﾞｰﾀ" ? "CAT" : "STR";
    } else if (choice == "URLの名称") {
        title = "URL_NAME";
        unit.clear();
    } else if (choice == "URLのアドレス") {
        title = "URL";
        unit.clear();
    }
}

bool Is_Synthetic_Sheet(const Grid_Sheet& sheet, const Attribute_Data& snapshot) {
    if (snapshot.Data_Source_State == Source_None) return false;
    const int32_t S = sheet.Source_Layer();
    if (!Valid_Layer(snapshot, S)) return false;
    return snapshot.Layers[static_cast<std::size_t>(S)].Synthetic_Num > 0;
}

Sheet_Book Fill_Grid_From_Data(const Attribute_Data& ad) {
    Sheet_Book book;
    const int32_t n = ad.Data_Info.Layer_Num;
    book.Sheets.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int32_t i = 0; i < n; ++i) {
        const Layer_Data& ly = ad.Layers[static_cast<std::size_t>(i)];
        std::vector<std::vector<URL_Link>> links;
        const int32_t u = std::max(Get_Layer_URL_Data(ad, i, links), 0);
        const int32_t items = ly.Item_Num;
        // With 3 items and 2 links the sheet has 7 columns: items in 0 to 2, the link pairs in 3/4
        // and 5/6.
        Grid_Sheet s(ly.Name, items + 2 * u, ly.Object_Num);
        s.Layer_Data[0] = std::to_string(i);
        // Shapes from 3 up are the trip kinds: 3 becomes kind 1 and 4 becomes kind 2.
        s.Layer_Data[1] = ly.Shape < 3 ? "0" : std::to_string(ly.Shape - 2);
        s.Layer_Data[2] = std::to_string(ly.Date);
        s.Names_Fixed = ly.Synthetic_Num > 0;
        for (int32_t j = 0; j < items; ++j) {
            s.Titles[j] = Get_Data_Title(ad, j, i);
            s.Units[j] = Get_Data_Unit(ad, j, i);
            std::vector<std::string> texts = Get_Data_Item_Strings(ad, j, i, "");
            for (int32_t k = 0; k < ly.Object_Num && k < static_cast<int32_t>(texts.size()); ++k)
                s.Cell(j, k) = std::move(texts[k]);
        }
        for (int32_t m = 0; m < u; ++m) {
            s.Titles[items + 2 * m] = "URL_NAME";
            s.Titles[items + 2 * m + 1] = "URL";
        }
        // Runs after Layer_Data, titles and units are filled, because the captions are derived
        // from all three.
        Set_DataKind_Captions(s);
        for (int32_t k = 0; k < ly.Object_Num; ++k) {
            s.Names[k] = Get_Object_Name_Variant(ad, k, i);
            for (int32_t m = 0; m < u; ++m) {
                const std::vector<URL_Link>& column = links[static_cast<std::size_t>(m)];
                // A link column may be shorter than the layer; its remaining rows keep blank
                // cells.
                if (k >= static_cast<int32_t>(column.size())) continue;
                s.Cell(items + 2 * m, k) = column[k].Name;
                s.Cell(items + 2 * m + 1, k) = column[k].Address;
            }
        }
        book.Sheets.push_back(std::move(s));
    }
    bool any_missing = false;
    // Stops at the first layer with a missing value, as one is enough for choice 0.
    for (int32_t i = 0; i < n && !any_missing; ++i) any_missing = Check_Layer_Missing(ad, i);
    book.Missing_Choice = any_missing ? 0 : 1;
    return book;
}

std::string Sheet_Shape_Caption(const Grid_Sheet& sheet, const Attribute_Data& snapshot) {
    const int32_t S = sheet.Source_Layer();
    if (sheet.Kind_Index() != Sheet_Normal || !Valid_Layer(snapshot, S)) return "";
    switch (snapshot.Layers[static_cast<std::size_t>(S)].Shape) {
    case Layer_Point: return "点形状";
    case Layer_Line: return "線形状";
    case Layer_Area: return "面形状";
    default: return "";
    }
}
