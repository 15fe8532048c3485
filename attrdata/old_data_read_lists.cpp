// The lists and the cells of an old data file.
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

namespace old_data {

// Reads the whole-file lists of versions from 1258 on, in the order in which they are stored. Each
// total goes through Count before a list is resized to it, and the layer ranges are checked before
// any list is indexed through them.
bool Old_Reader::Read_New_Lists() {
    // datasets
    if (!Count(t_sets, 400, "グラフ表示")) return false;
    sets.resize(std::size_t(t_sets));
    for (Old_Set& s : sets) {
        s.Title = S(), s.Type = I32(), s.Item_Num = I16();
        for (int32_t& x : s.Items) x = I32();
        for (OTile& t : s.Fills) t = Tile();
        Read_Share_Block(s.A, nullptr, nullptr);
        Read_Value_Block(s.B, nullptr, nullptr);
        if (v >= 1260) {
            Old_Trip& t = s.Trip;
            t.Start = F64(), t.End = F64();
            for (int32_t& x : t.Fields) x = I32();
            t.Limit = I16(), t.Subjects = S();
        }
        if (!ok()) return false;
    }
    if (env.Progress) env.Progress("ファイル読込中", int64_t(in.Size()), int64_t(in.Position()));
    // overlay sets
    if (v == 1263) {
        if (!Count(overlay_num, 12, "重ね合わせセット")) return false;
        overlays.resize(std::size_t(overlay_num));
        for (Old_OverLay& o : overlays) o.Title = S(), o.Num = I32(), o.First = I32(), o.Always = I16();
        if (!Count(t_entries, 16, "重ね合わせ")) return false;
        entries.resize(std::size_t(t_entries));
        for (Old_Entry& e : entries) e.Layer = I32(), e.Kind = I16(), e.Number = I32(), e.Mode = I32(), e.Shown = I16();
    } else if (v == 1262) {
        if (!Count(overlay_num, 10, "重ね合わせセット")) return false;
        overlays.resize(std::size_t(overlay_num));
        for (Old_OverLay& o : overlays) o.Title = S(), o.Num = I32(), o.First = I32();
        if (!Count(t_entries, 14, "重ね合わせ")) return false;
        entries.resize(std::size_t(t_entries));
        // A 1262 entry takes 14 bytes, two fewer than in 1263, since Shown is not stored; it is
        // set to -1.
        for (Old_Entry& e : entries) e.Layer = I32(), e.Kind = I16(), e.Number = I32(), e.Mode = I32(), e.Shown = -1;
    } else {
        if (!Count(overlay_num, 142, "重ね合わせセット")) return false;
        overlays.resize(std::size_t(overlay_num));
        entries.clear();
        for (Old_OverLay& o : overlays) {
            o.Title = S();
            o.First = int32_t(entries.size());
            // Earlier sets have ten fixed slots of 14 bytes, 140 of the 142 above. Slots of kind
            // -1 are read but not kept, so First and Num follow from the growth of entries: three
            // used slots in one set and two in the next give First 0, Num 3 and then First 3, Num
            // 2.
            for (int k = 0; k < 10; ++k) {
                Old_Entry e;
                e.Layer = I32(), e.Kind = I16(), e.Number = I32(), e.Mode = I32(), e.Shown = -1;
                if (e.Kind != -1) entries.push_back(e);
            }
            o.Num = int32_t(entries.size()) - o.First;
        }
        t_entries = int64_t(entries.size());
    }
    if (!ok()) return false;
    // series
    if (v >= 1262) {
        if (!Count(series_num, 10, "連続表示セット")) return false;
        series_sets.resize(std::size_t(series_num));
        for (Old_Series& s : series_sets) s.Title = S(), s.Num = I32(), s.First = I32();
        if (!Count(t_series, 14, "連続表示")) return false;
        series_entries.resize(std::size_t(t_series));
        // Number stands before Kind here, the reverse of the overlay entries, so the reads of the
        // two loops are not interchangeable.
        for (Old_Entry& e : series_entries) e.Layer = I32(), e.Number = I32(), e.Kind = I16(), e.Mode = I32();
    } else {
        series_num = 1;
        // Files before 1262 bring no series list and get a single default set, without entries
        // from the file.
        series_sets.assign(1, Old_Series{});
    }
    // dummies, classes, layer objects
    if (!Count(t_dummies, 6, "ダミーオブジェクト")) return false;
    dummies.resize(std::size_t(t_dummies));
    for (Old_Dummy& d : dummies) d.Number = I32(), d.Name = S();
    if (!Count(t_classes, 30, "階級")) return false;
    classes.resize(std::size_t(t_classes));
    for (Old_Class& c : classes) c = Class_Record();
    if (!Count(t_objects, 16, "オブジェクト")) return false;
    objects.resize(std::size_t(t_objects));
    for (Old_Object& o : objects) o.Number = I32(), o.Name = S(), o.X = F32(), o.Y = F32(), o.URL_Name = S(), o.URL_Address = S();
    if (!ok()) return false;
    // layer ranges
    for (const Old_Layer& L : layers) {
        // The 64-bit parameters keep first + n from overflowing. Items are compared with their
        // stored total, as they are only read further down.
        const auto in_range = [](int64_t first, int64_t n, int64_t total) {
            return first >= 0 && n >= 0 && first + n <= total;
        };
        if (!in_range(L.First_Object, L.Object_Num, t_objects) || !in_range(L.First_Dummy, L.Dummy_Num, t_dummies) ||
            !in_range(L.First_Item, L.Item_Num, t_items) || !in_range(L.First_Set, L.Set_Num, t_sets) ||
            !in_range(L.First_Synthetic, L.Synthetic_Num, t_syn) || L.First_Cell < 0)
            return Damage("レイヤ" + L.Name + "の範囲が正しくありません。");
    }
    for (const Old_Layer& L : layers) {
        for (int32_t k = 0; k < L.Object_Num; ++k) {
            Old_Object& o = objects[std::size_t(L.First_Object + k)];
            // Objects of layers whose kind lies above Layer_Area keep their stored numbers. Dummy
            // objects are looked up again whatever the kind of the layer.
            if (L.Kind <= Layer_Area) Refind(o.Number, o.Name, L.Date);
        }
        for (int32_t k = 0; k < L.Dummy_Num; ++k) {
            Old_Dummy& d = dummies[std::size_t(L.First_Dummy + k)];
            Refind(d.Number, d.Name, L.Date);
        }
    }
    if (env.Progress) env.Progress("ファイル読込中", int64_t(in.Size()), int64_t(in.Position()));
    // data items
    if (!Count(t_items, 200, "データ項目")) return false;
    items.resize(std::size_t(t_items));
    int64_t run_missing = 0;
    for (int64_t i = 0; i < t_items && ok(); ++i) {
        Old_Item& d = items[std::size_t(i)];
        d.Title = S(), d.Unit = S(), d.Kind = I16();
        d.Max = F64(), d.Min = F64(), d.Average = F64(), d.Std_Dev = F64(), d.Sum = F64(), d.Range = F64();
        d.Valid = I32(), d.Missing = I32(), d.Class_Num = I32(), d.First_Class = I32();
        if (v == 1263) {
            d.First_Missing = I32(), d.First_Cell = I32();
        } else {
            int32_t L = -1;
            // The item's layer is the last one whose First_Item is not above i. With First_Item 0,
            // 5 and 9, item 7 belongs to layer 1.
            for (int32_t k = 0; k < int32_t(layers.size()); ++k)
                if (layers[std::size_t(k)].First_Item <= i) L = k;
            const int32_t objs = L >= 0 ? layers[std::size_t(L)].Object_Num : 0;
            // An item with neither valid nor missing values counted is taken as missing
            // throughout. Read_Cells recognises it by Missing equal to the object count and Valid
            // 0, and then lists all its rows.
            if (d.Valid == 0 && d.Missing == 0) d.Missing = objs;
            // This range is provisional, since Read_Cells rebuilds it from the flags of the cells.
            d.First_Missing = int32_t(run_missing);
            if (d.Missing < 0 || !Add_Total(run_missing, d.Missing, "欠損値")) return Damage("欠損値の数が正しくありません。");
        }
        for (int32_t& x : d.Paint) x = I32();
        d.Paint_Flag = I16();
        d.Size_Negative = I32(), d.Size_Flag = I16(), d.Size_Full = F64();
        for (double& x : d.Size_Legend) x = F64();
        d.Size_Mark = Mark(), d.Inner_On = I16(), d.Inner_Item = I32(), d.Inner_Mode = I16();
        d.Count_Negative = I32(), d.Count_Value = F64(), d.Count_A = I16(), d.Count_B = I16(), d.Count_Mark = Mark();
        Read_Contour_Whole(d);
        d.Origin_Layer = I32(), d.Origin_Object = I32(), d.Line_Flag = I16();
        // A 1263 record carries further fields here that are not kept. They must still be read one
        // by one, because Mode_Enable follows directly behind them.
        if (v == 1263) {
            I16(), I16(), I16();
            Mark();
            F32();
            for (int k = 0; k < 2; ++k) I16(), I16(), Font(), I16(), Tile(), Line();
        }
        d.Mode_Enable = S(), d.Mode = I32();
    }
    if (v <= 1262) t_missing = run_missing;
    return ok();
}

// Two counts meet here: t_cells is what the file holds, computed is what the layers need. Surplus
// cells are read and dropped, and cells gets the size the layers need.
bool Old_Reader::Read_Cells() {
    int64_t computed = 0;
    for (const Old_Layer& L : layers) {
        computed += int64_t(L.Item_Num) * L.Object_Num;
        if (computed > std::numeric_limits<int32_t>::max()) return Damage("データの数が大きすぎます。");
    }
    // Up to 1262 a cell is a value of 8 bytes, a missing flag of 2 and a curve record of 18,
    // together 28. In 1263 it is the value alone, and the curves and missing rows follow as lists
    // of their own.
    const std::size_t each = v == 1263 ? 8 : 28;
    if (!Count(t_cells, each, "データ")) return false;
    cells.assign(std::size_t(std::max<int64_t>(computed, 0)), 0.0);
    std::vector<bool> flagged(cells.size(), false);
    for (int64_t c = 0; c < t_cells && ok(); ++c) {
        const double x = F64();
        if (v <= 1262) {
            const int16_t flag = I16();
            if (c < computed) flagged[std::size_t(c)] = flag == -1;
            Read_Curve_Record(c);
        }
        if (c < computed) cells[std::size_t(c)] = x;
    }
    if (!ok()) return false;
    // Values the file does not hold stay 0, and the user is told.
    if (t_cells < computed)
        msg += "データファイルに記録された値が" + std::to_string(computed - t_cells) +
               "個足りません。足りない値は0としました。\r\n\r\n";
    // From here on the total agrees with the size of cells, whatever number the file gave.
    t_cells = computed;
    if (v == 1263) {
        if (!Count(t_curves, 28, "曲線")) return false;
        curves.resize(std::size_t(t_curves));
        // Object stands before Item in this record, which is 28 bytes long: three 32-bit numbers
        // and four floats.
        for (Old_Curve& c : curves)
            c.Layer = I32(), c.Object = I32(), c.Item = I32(), c.X1 = F32(), c.Y1 = F32(), c.X2 = F32(), c.Y2 = F32();
        if (!Count(t_missing, 4, "欠損値")) return false;
        missing.resize(std::size_t(t_missing));
        for (int32_t& m : missing) m = I32();
        return ok();
    }
    // 1258-1262: each item's missing rows from the flags of its cells (all
    // rows of an item stored with no valid and no missing value), so that
    // every item's range holds exactly its missing rows.
    missing.clear();
    for (int32_t Li = 0; Li < int32_t(layers.size()); ++Li) {
        const Old_Layer& L = layers[std::size_t(Li)];
        for (int32_t j = 0; j < L.Item_Num; ++j) {
            Old_Item& d = items[std::size_t(L.First_Item + j)];
            // This needs the counts as Read_New_Lists left them, so it is worked out before
            // Missing and Valid are replaced below.
            const bool all = d.Missing == L.Object_Num && d.Valid == 0;
            d.First_Missing = int32_t(missing.size());
            for (int32_t k = 0; k < L.Object_Num; ++k) {
                // Read_New_Lists has checked First_Cell only for being negative, so c may lie past
                // the end; the comparison with computed guards the access to flagged.
                const int64_t c = int64_t(L.First_Cell) + int64_t(j) * L.Object_Num + k;
                if (all || (c < computed && flagged[std::size_t(c)])) missing.push_back(k);
            }
            // The stored counts give way to what the flags say: with ten objects and three flagged
            // rows, Missing becomes 3 and Valid 7.
            d.Missing = int32_t(missing.size()) - d.First_Missing;
            d.Valid = L.Object_Num - d.Missing;
        }
    }
    t_missing = int64_t(missing.size());
    return true;
}

}  // namespace old_data
