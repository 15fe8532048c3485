/*
 * Reports on the loaded data as text, adds measured areas or lengths as a data item, and exchanges
 * the two names of map objects. The report only reads its arguments. Measuring works on the
 * current layer and appends an item to it, while the exchange goes through all layers except those
 * of movement data and rewrites the stored row names in place.
 */
#include "mainwindow/data_information.h"

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "common/numbers.h"
#include "draw/accessory_defaults.h"
#include "draw/predraw_check.h"
#include "mapdata/dates.h"
#include "mapdata/projection.h"

namespace {

const char* const CRLF = "\r\n";

std::string Source_Name(int32_t state) {
    switch (state) {
    case Source_Grid: return "属性データ編集";
    case Source_Clipboard: return "クリップボード";
    case Source_Text_File: return "CSVファイル";
    case Source_Data_File: return "ZVLファイル";
    case Source_Data_File_Map: return "ZVLMファイル";
    case Source_Shapefile: return "シェープファイル";
    case Source_Blank_Map: return "白地図表示";
    // A state not listed leaves the label in the report with nothing after it.
    default: return "";
    }
}

std::string Count(int32_t n) { return std::to_string(n); }

}  // namespace

std::string Make_Data_Information_Text(const Attribute_Data& ad, const Map_Data& map,
                                       const std::string& data_file_path) {
    std::string t;
    // Appends to the text captured by reference and closes each line with CRLF, the last line of
    // the report included.
    auto line = [&t](const std::string& s) { t += s + CRLF; };
    line("データの元：" + Source_Name(ad.Data_Source_State));
    line("");
    line("ファイル名：" + data_file_path);
    line("");
    line("地図ファイル：" + ad.Data_Info.Map_File);
    line(ad.Data_Info.Map_Attached ? "　属性データファイル中に付属" : "　属性データファイルとは別に存在");
    const Map_Info& mi = map.Current_Map_Info;
    switch (mi.Coordinate.System) {
    case System_LatLong:
        line("　緯度経度投影法：" + Get_Projection_Name(mi.Coordinate.Projection));
        line("　測地系:" + Get_Datum_Name(mi.Coordinate.Datum));
        break;
    case System_Plane:
        line("　平面直角座標系:" + std::to_string(mi.Coordinate.Zone));
        line("　測地系:" + Get_Datum_Name(mi.Coordinate.Datum));
        break;
    // Scale unit and value are shown only for a map in neither of the two coordinate systems
    // above.
    default:
        line("　スケール単位：" + mi.Scale_Unit);
        line("　スケール値：" + General_Number_Text(mi.Scale_Value));
        line("");
        break;
    }
    for (int32_t L = 0; L < ad.Data_Info.Layer_Num; ++L) {
        const Layer_Data& layer = ad.Layers[static_cast<size_t>(L)];
        // Added directly and not through line, so no CRLF is put after the caption here.
        t += Get_Layer_Caption(ad, L, 0);
        // The unset date -1 is handled apart, so that only a set date is split into year, month
        // and day.
        if (layer.Date == -1) {
            line("　時期:指定なし");
        } else {
            int32_t y = 0, m = 0, d = 0;
            Split_Date(layer.Date, y, m, d);
            line("　時期:" + std::to_string(y) + "年" + std::to_string(m) + "月" + std::to_string(d) + "日");
        }
        line("　オブジェクト数：" + Count(layer.Object_Num));
        line("　ダミー：" + Count(layer.Dummy_Num));
        line("　データ項目数：" + Count(layer.Item_Num));
        // Indexed by the shape value, so the order of the names must follow those numbers. A shape
        // outside 0 to 2 gives an empty text and does not read past the table.
        const char* shapes[3] = {"点", "線", "面"};
        line(std::string("　形状：") + (layer.Shape >= 0 && layer.Shape <= 2 ? shapes[layer.Shape] : ""));
        line("");
    }
    // These totals are taken as they stand in Data_Count; nothing is counted here.
    const Data_Totals& c = ad.Data_Count;
    line("全オブジェクト数：" + Count(c.LayerObject_Num));
    line("全データ項目数：" + Count(c.DataItem_Num));
    line("Byteセル数：" + Count(c.Byte_Cell_Num));
    line("Integerセル数：" + Count(c.Integer_Cell_Num));
    line("Longセル数：" + Count(c.Long_Cell_Num));
    line("Singleセル数：" + Count(c.Single_Cell_Num));
    line("Doubleセル数：" + Count(c.Double_Cell_Num));
    line("全文字データセル数：" + Count(c.String_Cell_Num));
    line("階級区分スタック：" + Count(c.Class_Num));
    line("重ね合わせデータセットスタック：" + Count(c.OverLay_Entry_Num));
    line("連続表示データセットスタック：" + Count(c.Series_Entry_Num));
    line("グラフ表示モードデータセット数：" + Count(c.Graph_DataSet_Num));
    line("ラベル表示モードデータセット数：" + Count(c.Label_DataSet_Num));
    line("移動表示モードデータセット数：" + Count(c.Trip_DataSet_Num));
    line("合成オブジェクト数：" + Count(c.Synthetic_Num));
    line("線モード曲線スタック：" + Count(c.Curve_Num));
    line("欠損値スタック：" + Count(c.Missing_Num));
    return t;
}

namespace {

// Shared by both measurements, with area choosing between them. Each refusal returns before
// Add_DataItem, so the attribute data are unchanged then and the messages carry the reason.
Measure_Outcome Measure(Attribute_Data& ad, const Map_Data& map, const Attribute_Env& env, bool area) {
    Measure_Outcome out;
    std::vector<std::string> warnings;
    // The scale comes first because the results are labelled with the map's scale unit; the
    // warnings of the check become the messages.
    if (!Check_Map_Scale(map, warnings)) {
        out.Messages = warnings;
        out.Refused_With_Icon = true;
        return out;
    }
    const int32_t L = ad.Data_Info.Current_Layer;
    const Layer_Data& layer = ad.Layers[static_cast<size_t>(L)];
    if (area && (layer.Shape == Layer_Point || layer.Shape == Layer_Line)) {
        out.Messages = {"このレイヤのオブジェクトの形状は面ではありません。"};
        out.Refused_With_Icon = true;
        return out;
    }
    // Only points are refused for the length, so a line layer passes here although the area branch
    // above turns it away.
    if (!area && layer.Shape == Layer_Point) {
        out.Messages = {"このレイヤのオブジェクトは点オブジェクトです。"};
        out.Refused_With_Icon = true;
        return out;
    }
    std::vector<std::string> texts(static_cast<size_t>(layer.Object_Num));
    for (int32_t r = 0; r < layer.Object_Num; ++r) {
        // One value per row of the layer, turned into text because Add_DataItem takes the values
        // as texts, in row order.
        const float v = area ? Get_LayerObject_Area(ad, map, r, L) : Get_LayerObject_Length(ad, map, r, L);
        texts[static_cast<size_t>(r)] = General_Number_Text(v);
    }
    const std::string& unit = map.Current_Map_Info.Scale_Unit;
    // The unit follows the measurement: with a scale unit of "km" areas get "km^2" and lengths
    // "km".
    out.Added = Add_DataItem(ad, env, L, area ? "計測面積" : "計測周長", area ? unit + "^2" : unit, texts, false);
    out.Messages = {area ? "オブジェクトの面積を取得しました（データ項目名 ｢計測面積｣ ）。\r\n"
                           "面積の精度は地図データに依存しています。"
                         : "オブジェクトの周囲の長さを取得しました（データ項目名 ｢計測周長｣ ）。\r\n"
                           "距離の精度は地図データに依存しています。"};
    return out;
}

}  // namespace

Measure_Outcome Measure_Object_Areas(Attribute_Data& ad, const Map_Data& map, const Attribute_Env& env) {
    return Measure(ad, map, env, true);
}

Measure_Outcome Measure_Object_Perimeters(Attribute_Data& ad, const Map_Data& map, const Attribute_Env& env) {
    return Measure(ad, map, env, false);
}

// Each row gets whichever of its two names it does not hold now. With the names A and B, a stored
// A becomes B and a stored B becomes A, so a second run turns them back as long as the rules keep
// the two apart. A stored name that matches neither is left alone and not counted.
int32_t Swap_Object_Names(Attribute_Data& ad, const Map_Data& map, const Name_Match_Rules& rules) {
    int32_t changed = 0;
    for (int32_t L = 0; L < ad.Data_Info.Layer_Num; ++L) {
        const Layer_Data& layer = ad.Layers[static_cast<size_t>(L)];
        if (layer.Shape == Layer_Trip_Data) continue;  // rows name movement subjects, not map objects
        for (int32_t r = 0; r < layer.Object_Num; ++r) {
            // First_Object + r is the row's place in the array shared by all layers; the reference
            // lets the name be changed there.
            Layer_Object& o = ad.Layer_Objects[static_cast<size_t>(layer.First_Object + r)];
            if (o.Kind != Layer_Object_Kind::Map_Object) continue;
            std::string name1, name2, full;
            Get_LayerObject_Name(ad, map, name1, name2, full, r, L);
            // Without a second name there is nothing to exchange, and a match with the first would
            // otherwise leave the row with an empty name.
            if (name2.empty()) continue;
            // Normalizing serves the comparison only. What is stored is the other name as
            // Get_LayerObject_Name gave it, not its normalized form.
            const std::string stored = Normalized_Object_Name(o.Name, rules);
            if (stored == Normalized_Object_Name(name1, rules)) {
                o.Name = name2;
                ++changed;
            } else if (stored == Normalized_Object_Name(name2, rules)) {
                o.Name = name1;
                ++changed;
            }
        }
    }
    return changed;
}
