/*
 * Reads the rest of an old data file in one forward pass and turns it into a data set. Run calls
 * the reader's steps in the order their blocks stand in the stream, and the steps share the
 * reader's fields, such as the counts, the staging lists, the map and the message text. The place
 * of the map block depends on the version, so steps that need map data wait until Load_Map has
 * run. A step that fails ends the run, and flags set on the way tell a missing map from a damaged
 * file.
 */
#include "attrdata/old_data_file.h"

#include "attrdata/old_data_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>

#include "attrdata/accessors.h"
#include "attrdata/dataset_init.h"
#include "attrdata/mode_styles.h"
#include "common/text_encoding.h"
#include "mapdata/dates.h"
#include "mapdata/map_build.h"
#include "mapdata/map_load.h"
#include "mapdata/time_query.h"

// ---- the old style records ----------------------------------------------------

Old_Line_Code Convert_Old_Data_LineWidth(int16_t code) {
    // Code 8 gives (8 - 5) x 0.3 = 0.9 with line code 0; code 5 comes back as code 5 with width 0.
    if (code >= 6) return {float(code - 5) * 0.3f, 0};
    return {0.0f, code};
}

int16_t Old_Density_Percent(int16_t code) {
    static const int16_t table[5] = {250, 200, 150, 100, 50};
    return code >= 0 && code <= 4 ? table[code] : 100;
}

namespace old_data {

Old_Read_Result Old_Reader::Run() {
    if (env.Progress) env.Progress("ファイル読込中", int64_t(in.Size()), int64_t(in.Position()));
    // The map file: not found (the message says so), or found but not
    // readable (the map reader's own messages have said why).
    const auto no_map = [&] {
        if (!ok()) return Old_Read_Result::Damaged;
        if (map_missing) msg += "地図ファイル " + map_name + " が見つかりません。\r\n\r\n";
        return Old_Read_Result::Map_Missing;
    };
    // A false result has two causes; the two map flags tell them apart.
    if (!Read_Header()) {
        if (!map_missing && !map_unreadable) return Old_Read_Result::Damaged;
        return no_map();
    }
    if (layer_num < 1 || !Count(layer_num, 8, "レイヤ"))
        return Damage("レイヤの数" + std::to_string(layer_num) + "が正しくありません。"), Old_Read_Result::Damaged;
    layers.assign(std::size_t(layer_num), Old_Layer{});
    if (!Read_Totals()) return Old_Read_Result::Damaged;
    // Versions 1248 to 1250 have loaded the map inside Read_Header, and up to 1247 it follows the
    // layers.
    if (v >= 1251 && !Load_Map()) return no_map();
    if (v >= 1242 && v <= 1249) closing_flag = I16();
    else closing_flag = -1;
    if (!Read_Layers()) return Old_Read_Result::Damaged;
    // Up to 1256 the header has one current item for the whole file; it goes to the current layer,
    // and a layer number out of range drops it.
    if (v <= 1256 && current_layer >= 0 && current_layer < layer_num) layers[std::size_t(current_layer)].Current_Item = current_item;
    if (v <= 1247) {
        if (!Load_Map()) return no_map();
        for (Old_Dummy& d : dummies) d.Name = Map_Object_Name(d.Number);
        // Numbers of -100 and below stand for synthetic objects, which have no entry in the map to
        // take a name from.
        for (Old_Object& o : objects)
            if (o.Number > -100) o.Name = Map_Object_Name(o.Number);
    }
    if (v <= 1257 && !Read_Curve_Points()) return Old_Read_Result::Damaged;
    const std::size_t groups = std::size_t(std::max(map.Current_Map_Info.ObjectKind_Num, 0));
    if (v <= 1251)
        for (Old_Layer& L : layers) L.Group_Flags.assign(groups, false);
    if (env.Progress) env.Progress("ファイル読込中", int64_t(in.Size()), int64_t(in.Position()));
    if (v >= 1238) {
        const int32_t n = v <= 1250 ? I16() : I32();
        if (!Count(n, 12, "線種")) return Old_Read_Result::Damaged;
        has_linekind_settings = true;
        for (int32_t k = 0; k < n && ok(); ++k) {
            Old_LineKind_Setting s;
            s.Name = S(), s.Line = Line();
            I16();
            // Each record is read to keep the stream in step, but with 5 in the file and 3 line
            // kinds in the map only the first 3 stay.
            if (k < map.Current_Map_Info.LineKind_Num) linekinds.push_back(s);
        }
        if (n != map.Current_Map_Info.LineKind_Num)
            msg += "地図ファイルが変更されており、線種の設定が変化しています。\r\n描画して線種の設定を確認してください。\r\n\r\n";
    }
    rect.X1 = F32(), rect.Y1 = F32(), rect.X2 = F32(), rect.Y2 = F32();
    const double area = double(rect.X2 - rect.X1) * double(rect.Y2 - rect.Y1);
    // A 40 x 10 rectangle gives 20; an area that is zero, negative or not finite gives 0.
    base_size = area > 0 && std::isfinite(area) ? float(std::sqrt(area)) : 0.0f;
    if (!Read_Synthetics()) return Old_Read_Result::Damaged;
    if (v <= 1257) {
        for (const Old_Layer& L : layers)
            for (int32_t k = 0; k < L.Object_Num; ++k) {
                Old_Object& o = objects[std::size_t(L.First_Object + k)];
                if (o.Number <= -100) {
                    // Number -103 is synthetics[3]. The 64-bit step keeps the negation of the
                    // lowest 32-bit number from overflowing.
                    const int64_t s = -int64_t(o.Number) - 100;
                    if (s >= int64_t(synthetics.size()))
                        return Damage("合成オブジェクトの番号が正しくありません。"), Old_Read_Result::Damaged;
                    o.X = synthetics[std::size_t(s)].X, o.Y = synthetics[std::size_t(s)].Y;
                } else if (o.Number >= 0 && o.Number < map.Current_Map_Info.Object_Num) {
                    Get_CenterPoint_at_Time(map, o.Number, L.Date, o.X, o.Y);
                }
            }
        Build_OverLay_Entries();
        t_entries = int64_t(entries.size());
        overlay_num = 1;
        series_num = 1;
        series_sets.assign(1, Old_Series{});
    } else {
        if (!Read_New_Lists()) return Old_Read_Result::Damaged;
        if (env.Progress) env.Progress("ファイル読込中", int64_t(in.Size()), int64_t(in.Position()));
        if (!Read_Cells()) return Old_Read_Result::Damaged;
    }
    if (v <= 1262)
        for (Old_Layer& L : layers) {
            // Values lie item by item: with a layer start of 100 and 20 objects, item 2 starts at
            // 140. From here on the item start counts, and the layer start is set to -1.
            for (int32_t j = 0; j < L.Item_Num; ++j)
                items[std::size_t(L.First_Item + j)].First_Cell = int32_t(int64_t(L.First_Cell) + int64_t(j) * L.Object_Num);
            L.First_Cell = -1;
        }
    if (env.Progress) env.Progress("ファイル読込中", int64_t(in.Size()), int64_t(in.Position()));
    if (!Read_Figures() || !Read_View_Settings()) return Old_Read_Result::Damaged;
    if (v <= 1262) Convert_Densities();
    // A failed conversion clears `set`, so the caller gets a data set only with Ok.
    if (!Convert()) return set.reset(), Old_Read_Result::Damaged;
    // Nothing that needs `map` may follow this move.
    set->Map = std::move(map);
    if (env.Progress) env.Progress("ファイル読込中", int64_t(in.Size()), int64_t(in.Size()));
    return Old_Read_Result::Ok;
}

}  // namespace old_data

Old_Read_Result Read_Old_DataFile(Binary_Reader& in, int16_t version, const DataFile_Read_Env& env,
                                  std::optional<Data_File_Set>& set, ObjectName_Index_Info& index,
                                  std::string& map_path, std::string& message) {
    old_data::Old_Reader r(in, version, env, set, index, map_path, message);
    return r.Run();
}
