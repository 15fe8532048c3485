/*
 * Checks and sorts movement layers in place, one after another in layer order. For each one it
 * fills in empty titles, stores every row's subject link, collects the problems and builds a time
 * key per row, then sorts if nothing was wrong. Reorder_Rows carries out the sort on all the
 * arrays that run parallel to the rows. Titles and links are written before the outcome is known,
 * so they remain changed even when the result is false.
 */
#include "attrdata/trip_check.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "attrdata/accessors.h"
#include "mapdata/dates.h"

namespace {

const char* const CrLf = "\r\n";

// Moves the rows of a layer into `order` (new row k is old row order[k]):
// the row records, every item's cells and its missing marks.
void Reorder_Rows(Attribute_Data& ad, int32_t layer, const std::vector<int32_t>& order) {
    // `order` has to hold each row number from 0 to n-1 exactly once, since every old row is moved
    // out of its copy once. Item definitions stay where they are; just the blocks they point to
    // are rearranged.
    const Layer_Data& ly = ad.Layers[layer];
    const int32_t n = ly.Object_Num;
    // The layer's cells are one block of n entries in an array shared with other layers. The block
    // is copied first because a slot may be overwritten before its old content is needed. With
    // order {1, 2, 0}, the cells x, y, z become y, z, x.
    auto permute = [&](auto& cells, int32_t first) {
        using T = typename std::decay_t<decltype(cells)>::value_type;
        std::vector<T> old(cells.begin() + first, cells.begin() + first + n);
        for (int32_t k = 0; k < n; ++k) cells[first + k] = std::move(old[order[k]]);
    };
    permute(ad.Layer_Objects, ly.First_Object);
    for (int32_t i = 0; i < ly.Item_Num; ++i) {
        Data_Item& it = Get_Item_Ref(ad, i, layer);
        // Text cells have an array of their own, so the data type is tested before the storage
        // type, which picks the array for other items.
        if (it.Data_Type == Data_String) {
            permute(ad.String_Cells, it.First_Cell);
        } else {
            switch (it.Storage_Type) {
            case Storage_Byte: permute(ad.Byte_Cells, it.First_Cell); break;
            case Storage_Integer: permute(ad.Integer_Cells, it.First_Cell); break;
            case Storage_Long: permute(ad.Long_Cells, it.First_Cell); break;
            case Storage_Single: permute(ad.Single_Cells, it.First_Cell); break;
            case Storage_Double: permute(ad.Double_Cells, it.First_Cell); break;
            default: break;
            }
        }
        if (it.Missing_Num > 0) {
            // The flags are taken before the list is rewritten, because the new marks go into the
            // same slots. A permutation keeps their number, so the item's part of the list is
            // filled exactly, and counting k upwards keeps it ascending. With order {1, 2, 0}, a
            // mark on old row 2 becomes 1.
            const std::vector<bool> miss = Get_Missing_Flags(ad, i, layer);
            int32_t w = it.First_Missing;
            for (int32_t k = 0; k < n; ++k)
                if (miss[order[k]]) ad.Missing_List[w++] = k;
        }
    }
}

}  // namespace

bool Check_Trip_Data(Attribute_Data& ad, std::string& problems) {
    const int32_t layers = ad.Data_Info.Layer_Num;
    // Holds the first definition layer; later ones are not used for linking. It stays -1 if there
    // is none, and unknown subjects are then not reported.
    int32_t def = -1;
    bool any_data_layer = false;
    for (int32_t L = 0; L < layers; ++L) {
        if (ad.Layers[L].Shape == Layer_Trip_Definition && def < 0) def = L;
        if (ad.Layers[L].Shape == Layer_Trip_Data) any_data_layer = true;
    }
    bool ok = true;
    std::unordered_map<std::string, int32_t> subject_row;
    if (def >= 0 && !any_data_layer) {
        problems += std::string("移動データレイヤが作成されていません。") + CrLf;
        ok = false;
    }
    for (int32_t L = 0; L < layers; ++L) {
        if (ad.Layers[L].Shape != Layer_Trip_Data) continue;
        const Layer_Data& ly = ad.Layers[L];
        static const char* const default_titles[3] = {"場所", "到着時間", "出発時間"};
        for (int32_t i = 0; i < 3 && i < ly.Item_Num; ++i) {
            Data_Item& it = Get_Item_Ref(ad, i, L);
            if (it.Title.empty()) it.Title = default_titles[i];
        }
        // Built when the first movement layer is reached and reused for the following ones.
        // emplace leaves an existing entry alone, which is what makes the first of several equal
        // names win.
        if (def >= 0 && subject_row.empty()) {
            // The first definition row of each name is the subject's row.
            const Layer_Data& dl = ad.Layers[def];
            for (int32_t k = 0; k < dl.Object_Num; ++k)
                subject_row.emplace(ad.Layer_Objects[dl.First_Object + k].Name, k);
        }
        const int32_t n = ly.Object_Num;
        const bool has_times = ly.Item_Num >= 3;
        std::vector<std::string> subject(static_cast<size_t>(n));
        std::vector<double> key(static_cast<size_t>(n), -1.0);
        for (int32_t r = 0; r < n; ++r) {
            Layer_Object& row = ad.Layer_Objects[ly.First_Object + r];
            const size_t tab = row.Name.find('\t');
            // A name without a tab is taken whole as the subject, since substr accepts npos as a
            // length, and the place is then empty. "A\tP0" gives "A" and "P0".
            const std::string s = row.Name.substr(0, tab);
            const std::string p = tab == std::string::npos ? std::string() : row.Name.substr(tab + 1);
            subject[r] = s;
            int32_t link = -1;
            if (def >= 0) {
                auto found = subject_row.find(s);
                if (found != subject_row.end()) link = found->second;
                if (link < 0) {
                    problems += s + " は移動主体定義レイヤに含まれていません。" + CrLf;
                    ok = false;
                }
            }
            // Stored even when the subject was not found, so a link left from an earlier state is
            // replaced by -1.
            row.Object_Number = link;
            const bool place_missing = ly.Item_Num >= 1 && Check_Missing_Value(ad, 0, r, L);
            if (place_missing) {
                problems += p + "は地図データのオブジェクトに存在しません。" + CrLf;
                ok = false;
            }
            if (!has_times) continue;
            const bool arr_missing = Check_Missing_Value(ad, 1, r, L);
            const bool dep_missing = Check_Missing_Value(ad, 2, r, L);
            const double arr = Get_Data_Value(ad, 1, r, L), dep = Get_Data_Value(ad, 2, r, L);
            // Times are compared when both are present. Equal times pass, so a stay may begin and
            // end in the same minute.
            if (!arr_missing && !dep_missing && arr > dep) {
                problems += s + "," + p + "," + DateTime_to_String(arr) + "," + DateTime_to_String(dep) +
                            "は到着時間が出発時間よりも遅くなっています。" + CrLf;
                ok = false;
            }
            // The key is the arrival, or the departure if there is no arrival. With neither it is
            // -1, which puts the row ahead of the subject's dated stays.
            if (place_missing || (arr_missing && dep_missing))
                key[r] = -1;
            else
                key[r] = arr_missing ? dep : arr;
        }
        // Comes after the row loop, so all problems of this layer are listed together. Movement
        // layers before this one have already been sorted.
        if (!ok) return false;
        std::vector<int32_t> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        // Rows with the same subject and key keep their given order because the sort is stable. In
        // a layer with fewer than three items all keys are -1, so the rows are just grouped by
        // subject.
        std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
            if (subject[a] != subject[b]) return Utf16_Less(subject[a], subject[b]);
            return key[a] < key[b];
        });
        Reorder_Rows(ad, L, order);
    }
    return ok;
}
