/*
 * Supplies the data file reader with text, number and map lookup helpers, then repairs a loaded
 * model in place so that it agrees with the map and fonts at hand. Stored names decide over stored
 * object numbers, because a map edited since the save may have renumbered its objects. The repair
 * steps mostly trust the model's counts, so the reader runs Check_Attribute_Data before them. For
 * 1264-1267 files the cells are re-typed before the stay places are resolved, so corrected object
 * numbers go into the final cells.
 */
#include "attrdata/data_file_helpers.h"

#include <cstdio>

#include "attrdata/accessors.h"
#include "attrdata/layer_names.h"
#include "attrdata/layer_rows.h"
#include "common/numbers.h"
#include "common/text_split.h"
#include "mapdata/time_query.h"

std::string Get_File_String(Binary_Reader& in) { return in.Read_String(); }

bool Put_File_String(Binary_Writer& out, const std::string& text, std::string_view field) {
    out.Write_String(text, field);
    return out.ok();
}

// Widening is exact, so the Single nearest 0.1 arrives as about 0.100000001, not as 0.1.
Data_Variant Get_File_Single_Variant(Binary_Reader& in) { return double(in.Read_Single()); }

bool Resolve_Data_MapFile(std::string& stored_name, std::string& path, const MapFile_Folders& folders,
                          const MapFile_Question& ask) {
    // path is overwritten even when the lookup fails; stored_name changes only once the user has
    // chosen a file.
    path = stored_name;
    if (Find_MapFile(path, folders)) return true;
    const std::string q = "地図ファイル " + path + " が" + folders.MapFile_Folder +
                          "フォルダに見つかりません。これから地図ファイルを指定しますか？";
    if (!ask.Ask_Yes_No || !ask.Ask_Yes_No(q)) return false;
    std::string chosen, name;
    if (!ask.Pick_MapFile || !ask.Pick_MapFile(chosen, name)) return false;
    path = chosen;
    stored_name = Remove_MapFile_Extension(name);
    return true;
}

// Keeps n if that object still bears the name at the date, else searches the name index, else
// falls back to object 0.
void Refind_Object_by_Name(const Name_Check_Env& env, int32_t& n, const std::string& name, int32_t date,
                           std::string& warning) {
    if (n < 0) return;
    const Map_Data& map = env.Map;
    // The smaller of the stated count and the real array size bounds the index; an n at or past it
    // goes straight to the name search.
    const int32_t O = std::min<int32_t>(map.Current_Map_Info.Object_Num, int32_t(map.Object_Data.size()));
    if (n < O) {
        const Map_Object& o = map.Object_Data[n];
        for (int32_t i = 0; i < std::min<int32_t>(o.Name_Num, int32_t(o.Names.size())); ++i)
            if ((o.Names[i].Name1 == name || o.Names[i].Name2 == name) && Check_Object_Exist_at_Time(map, n, date))
                return;
    }
    const int32_t m = Get_ObjectNumber_by_Name(env.Index, env.Rules, name, date);
    if (m != -1) {
        n = m;
        return;
    }
    n = 0;
    // Object 0 may be missing in an empty map: name it as empty then.
    std::string first;
    if (O > 0 && !map.Object_Data[0].Names.empty()) first = map.Object_Data[0].Names[0].Name1;
    warning += name + "は地図ファイル中に見つかりません。\r\n" +
               "この属性データファイルを保存した後に、地図ファイルが修正されたためと考えられます。\r\n" + "暫定的に" +
               first + "に置き換えます\r\n" + "属性データ編集で修正するか、地図データを修正してください。\r\n\r\n";
}

void Resolve_Synthetic_Members(Attribute_Data& ad, const Name_Check_Env& env, std::string& message) {
    const int32_t S = std::min<int32_t>(ad.Data_Count.Synthetic_Num, int32_t(ad.Synthetic_Objects.size()));
    for (int32_t i = 0; i < S; ++i) {
        SyntheticObject& s = ad.Synthetic_Objects[i];
        for (SyntheticObject_Member& m : s.Members) {
            int32_t k = -1;
            // A member not marked Present skips the dated search and is looked up with date -1
            // only.
            if (m.Present) k = Get_ObjectNumber_by_Name(env.Index, env.Rules, m.Name, s.Start_Date);
            if (k == -1) k = Get_ObjectNumber_by_Name(env.Index, env.Rules, m.Name, -1);
            m.Object_Number = k;
            if (k == -1) {
                // The message is built before the name gets its prefix, so it shows the name as
                // stored.
                message += "合成オブジェクトを構成するオブジェクト「" + m.Name + "」が見つかりませんでした。\r\n\r\n";
                m.Name = "不明のオブジェクト:" + m.Name;
                m.Present = false;
            }
        }
    }
}

// In a trip layer, item 0 holds the object number of the place and the part of the object's name
// after the tab holds the place name.
void Resolve_Stay_Places(Attribute_Data& ad, const Name_Check_Env& env, std::string& message) {
    for (int32_t L = 0; L < ad.Data_Info.Layer_Num; ++L) {
        Layer_Data& layer = ad.Layers[L];
        if (layer.Shape != Layer_Trip_Data || layer.Item_Num < 1) continue;
        for (int32_t j = 0; j < layer.Object_Num; ++j) {
            const double pv = Get_Data_Value(ad, 0, j, L);
            int32_t p = Rounded_Int32_or(pv, -1);
            if (p < 0) continue;  // no object number: nothing to find again
            const int32_t before = p;
            const std::string s = Get_Object_SubName(ad, j, L);
            std::string warning;
            // The warning is fresh for each row: its text is dropped, and only its being filled
            // tells that the place was not found.
            Refind_Object_by_Name(env, p, s, layer.Date, warning);
            if (p == before) continue;
            Set_Data_Value(ad, double(p), 0, j, L);
            Layer_Object& o = ad.Layer_Objects[layer.First_Object + j];
            const std::size_t tab = o.Name.find('\t');
            // Only the part after the first tab is replaced: "A\tOld" with the place "B" becomes
            // "A\tB", and a plain "A" becomes "A\tB" too.
            o.Name = (tab == std::string::npos ? o.Name + "\t" : o.Name.substr(0, tab + 1)) + s;
            if (!warning.empty())
                message += Get_Layer_Shown_Name(ad, L) + "レイヤの滞在場所" + s + "が地図ファイル中に見つかりません。\r\n" +
                           "属性データ編集モードで修正してください。\r\n\r\n";
        }
    }
}

void Check_Stored_Font_Names(Attribute_Data& ad, Data_File_Output& o,
                             const std::function<bool(const std::string& face)>& font_exists,
                             const std::string& base_font) {
    if (!font_exists) return;
    auto fix = [&](Font_Info& f) {
        if (!font_exists(f.Face)) f.Face = base_font;
    };
    for (int32_t i = 0; i < ad.Data_Count.Class_Num; ++i) fix(ad.Classes[i].Mark.Font);
    for (int32_t i = 0; i < ad.Data_Count.DataItem_Num; ++i) {
        Mode_Settings& m = ad.Data_Items[i].Settings;
        fix(m.Size_Settings.Mark.Font), fix(m.Count_Settings.Mark.Font), fix(m.Turn_Settings.Mark.Font);
    }
    const Fig_Counts& c = o.Map_Accessory.Fig_Counts;
    for (int32_t i = 0; i < c.Fig_Text_Num; ++i) fix(o.Figures.Fig_Text[i].Font);
    for (int32_t i = 0; i < c.Fig_Point_Num; ++i) fix(o.Figures.Fig_Point[i].Mark.Font);
    Accessory_Setting& a = o.Map_Accessory;
    fix(a.Legend_Style.Font), fix(a.Scale_Bar.Font), fix(a.Title.Font), fix(a.Compass.Mark.Font), fix(a.Compass.Font);
}

void Convert_Double_Cells_to_Types(Attribute_Data& ad) {
    // The values are copied out first because the pool is emptied here and refilled item by item
    // through Reserve_Cells.
    const std::vector<double> doubles = ad.Double_Cells;
    const int32_t D = ad.Data_Count.Double_Cell_Num;
    ad.Double_Cells.assign(1, 0.0);
    ad.Data_Count.Double_Cell_Num = 0;
    for (int32_t L = 0; L < ad.Data_Info.Layer_Num; ++L) {
        const Layer_Data& layer = ad.Layers[L];
        const int32_t n = layer.Object_Num;
        for (int32_t k = 0; k < layer.Item_Num; ++k) {
            Data_Item& d = ad.Data_Items[layer.First_Item + k];
            std::vector<std::string> texts(static_cast<std::size_t>(std::max(n, 0)));
            std::vector<double> values(texts.size(), 0.0);
            for (int32_t j = 0; j < n; ++j) {
                // The 64-bit sum keeps a large First_Cell from overflowing; an index outside the
                // old cells reads as 0.
                const int64_t c = int64_t(d.First_Cell) + j;
                values[j] = c >= 0 && c < D ? doubles[c] : 0.0;
                char buf[40];
                // Fifteen digits hide binary rounding noise, so 0.1 gives "0.1" and 12.0 gives
                // "12"; the texts serve only to choose the storage type.
                std::snprintf(buf, sizeof buf, "%.15g", values[j]);
                texts[j] = buf;
            }
            const bool missing = Get_Missing_Count(ad, k, L) > 0;
            std::string unit = d.Unit;
            int32_t kind = Get_Unit_Data_Kind(unit);
            // The unit decides the kind, but an item already stored as a category stays one when
            // its unit reads as numeric.
            if (d.Data_Type == Data_Category && kind == Data_Numeric) kind = Data_Category;
            // These cells hold numbers, not texts, so a string unit is turned into a category with
            // the unit CAT.
            if (kind == Data_String) {
                kind = Data_Category;
                unit = "CAT";
            }
            int32_t st = Choose_Storage_Type(unit, n, texts, missing);
            // Categories go into Byte cells whatever type was chosen; for other kinds a negative
            // choice falls back to Double.
            if (kind == Data_Category) st = Storage_Byte;
            if (st < 0) st = Storage_Double;
            const int32_t first = Reserve_Cells(ad, kind, st, n);
            // The item is fetched again so that nothing below relies on a reference taken before
            // Reserve_Cells changed the model.
            Data_Item& e = ad.Data_Items[layer.First_Item + k];
            e.Data_Type = kind, e.Storage_Type = st, e.First_Cell = first, e.Unit = unit;
            // This must follow the new type and first cell, which decide where each value lands;
            // the unrounded values are written, not the texts.
            for (int32_t j = 0; j < n; ++j) Set_Data_Value(ad, values[j], k, j, L);
        }
    }
}
