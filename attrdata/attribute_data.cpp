/*
 * Empties an attribute data set, tells whether layer and item numbers are usable as indexes, and
 * checks a whole data set for consistency. Records refer to each other by first index and count,
 * not by pointer, so the checks work on runs of array elements. Check_Attribute_Data looks at the
 * arrays alone: counts against array sizes first, then a walk over layers and items that gathers
 * sums and runs to compare at the end. Check_Attribute_References runs it first and goes on to the
 * map and the datasets only when it reports nothing. Both checks leave the data unchanged and
 * return their findings as text.
 */
#include "attrdata/attribute_data.h"

#include <algorithm>
#include <string>
#include <utility>

#include "mapdata/map_data.h"

Attribute_Data::Attribute_Data() = default;
Attribute_Data::Attribute_Data(const Attribute_Data&) = default;
Attribute_Data::Attribute_Data(Attribute_Data&&) noexcept = default;
Attribute_Data& Attribute_Data::operator=(const Attribute_Data&) = default;
Attribute_Data& Attribute_Data::operator=(Attribute_Data&&) noexcept = default;
Attribute_Data::~Attribute_Data() = default;

Attribute_Data Current_Attribute_Data;

// Works by saving what is to survive, replacing the whole value and putting the saved parts back.
// Data_Info survives as a unit, so fields such as OverLay_Set_Num and Series_Set_Num keep their
// old numbers while their arrays shrink to one blank element; the caller must set them before
// anything indexes by them.
void Redim_HAIRETU_Majar(Attribute_Data& ad, bool grid_flag) {
    std::vector<Picture_Info> pictures;
    int32_t picture_num = 0, screen_num = 0;
    if (grid_flag) {
        pictures = std::move(ad.Picture_List);
        picture_num = ad.Data_Count.Picture_Num;
        screen_num = ad.Data_Count.Screen_Setting_Num;
    }
    Data_Header info = std::move(ad.Data_Info);
    int32_t source = ad.Data_Source_State;
    // Resets every member at once, including the search conditions and the datasets. Anything to
    // be kept must have been moved or copied out of `ad` before this line, and a new member is
    // reset here without further code.
    ad = Attribute_Data{};
    ad.Data_Source_State = source;
    ad.Data_Info = std::move(info);
    ad.Data_Info.Layer_Num = 0;
    ad.Data_Info.UserPoint_Num = 0;
    ad.Data_Info.Comment.clear();
    if (grid_flag) {
        // An empty saved list is not put back, so the blank element of the fresh value stays and
        // the array keeps its minimum of one element.
        if (!pictures.empty()) ad.Picture_List = std::move(pictures);
        ad.Data_Count.Picture_Num = picture_num;
        ad.Data_Count.Screen_Setting_Num = screen_num;
    }
}

bool Valid_Layer(const Attribute_Data& ad, int32_t layer) {
    // The test for a negative number comes first because the cast would turn -1 into a huge
    // unsigned index.
    return layer >= 0 && layer < ad.Data_Info.Layer_Num && static_cast<size_t>(layer) < ad.Layers.size();
}

bool Valid_Item(const Attribute_Data& ad, int32_t item, int32_t layer) {
    if (!Valid_Layer(ad, layer)) return false;
    const Layer_Data& ly = ad.Layers[static_cast<size_t>(layer)];
    // First_Item and item are added in 64 bits, as two large 32-bit values could overflow. The
    // number is relative to the layer: with First_Item 10 and Item_Num 3, items 0 to 2 are
    // accepted and stand for Data_Items 10 to 12.
    return item >= 0 && item < ly.Item_Num && int64_t(ly.First_Item) + item >= 0 &&
           static_cast<size_t>(int64_t(ly.First_Item) + item) < ad.Data_Items.size();
}

bool Valid_Current_Item(const Attribute_Data& ad, int32_t layer) {
    // Valid_Layer has to come first although Valid_Item repeats it, because the layer's record is
    // read to get Current_Item before Valid_Item is entered.
    return Valid_Layer(ad, layer) && Valid_Item(ad, ad.Layers[static_cast<size_t>(layer)].Current_Item, layer);
}

bool Shows_Valid_Item(const Attribute_Data& ad, int32_t layer) {
    return Valid_Current_Item(ad, layer) &&
           ad.Layers[static_cast<size_t>(layer)].Layer_Display_Type == Display_Single_Item;
}

namespace {

struct Problems {
    std::vector<std::string> lines;
    void add(std::string s) { lines.push_back(std::move(s)); }
};

std::string S(int64_t v) { return std::to_string(v); }

// A run [first, first + n) must lie in an array of `size` elements.
bool Run_Inside(int64_t first, int64_t n, size_t size) {
    // The 64-bit parameters keep first + n from overflowing for 32-bit inputs. An empty run may
    // start right at the end: first 5, n 0 fits in size 5, but first 6, n 0 does not.
    return first >= 0 && n >= 0 && first + n <= static_cast<int64_t>(size);
}

void Check_Count(Problems& p, const char* what, int32_t count, size_t size) {
    // A count below the array size is accepted, since an unused array still holds one blank
    // element: count 0 with size 1 is consistent.
    if (count < 0 || static_cast<size_t>(count) > size)
        p.add(std::string(what) + ": count " + S(count) + " outside array of " + S(size));
}

void Check_Sum(Problems& p, const char* what, int64_t sum, int32_t count) {
    if (sum != count) p.add(std::string(what) + ": owners hold " + S(sum) + ", count says " + S(count));
}

// Runs [first, first + n) of several owners must not overlap.
void Check_Disjoint(Problems& p, const char* what, std::vector<std::pair<int64_t, int64_t>> runs) {
    // The runs are taken by value so that sorting leaves the caller's list in its order. Once they
    // are sorted by start, comparing each start with the furthest end so far is enough. For {0,3},
    // {3,2}, {4,1} the end goes from 3 to 5, and the third run is reported at 4.
    std::sort(runs.begin(), runs.end());
    int64_t end = -1;
    for (auto& [first, n] : runs) {
        // An owner with nothing may carry any start, even one inside another owner's run, and
        // still overlaps nothing.
        if (n <= 0) continue;
        if (first < end) p.add(std::string(what) + ": runs overlap at " + S(first));
        // The maximum keeps a long run in force after a shorter one nested in it: after {0,10} and
        // {2,1} the end is still 10, so a run starting at 5 is reported too.
        end = std::max(end, first + n);
    }
}

}  // namespace

std::vector<std::string> Check_Attribute_Data(const Attribute_Data& ad, bool untyped) {
    Problems p;
    const Data_Totals& c = ad.Data_Count;
    const int32_t layer_num = ad.Data_Info.Layer_Num;
    Check_Count(p, "layers", layer_num, ad.Layers.size());
    Check_Count(p, "data items", c.DataItem_Num, ad.Data_Items.size());
    Check_Count(p, "layer objects", c.LayerObject_Num, ad.Layer_Objects.size());
    Check_Count(p, "classes", c.Class_Num, ad.Classes.size());
    Check_Count(p, "byte cells", c.Byte_Cell_Num, ad.Byte_Cells.size());
    Check_Count(p, "integer cells", c.Integer_Cell_Num, ad.Integer_Cells.size());
    Check_Count(p, "long cells", c.Long_Cell_Num, ad.Long_Cells.size());
    Check_Count(p, "single cells", c.Single_Cell_Num, ad.Single_Cells.size());
    Check_Count(p, "double cells", c.Double_Cell_Num, ad.Double_Cells.size());
    Check_Count(p, "string cells", c.String_Cell_Num, ad.String_Cells.size());
    Check_Count(p, "missing entries", c.Missing_Num, ad.Missing_List.size());
    Check_Count(p, "synthetic objects", c.Synthetic_Num, ad.Synthetic_Objects.size());
    Check_Count(p, "graph datasets", c.Graph_DataSet_Num, ad.Graph_DataSets.size());
    Check_Count(p, "trip datasets", c.Trip_DataSet_Num, ad.Trip_DataSets.size());
    Check_Count(p, "label datasets", c.Label_DataSet_Num, ad.Label_DataSets.size());
    Check_Count(p, "overlay sets", ad.Data_Info.OverLay_Set_Num, ad.OverLay_Sets.size());
    Check_Count(p, "overlay entries", c.OverLay_Entry_Num, ad.OverLay_Stack.size());
    Check_Count(p, "series sets", ad.Data_Info.Series_Set_Num, ad.Series_Sets.size());
    Check_Count(p, "series entries", c.Series_Entry_Num, ad.Series_Stack.size());
    Check_Count(p, "curve entries", c.Curve_Num, ad.Curve_Stack.size());
    if (!p.lines.empty()) return p.lines;  // the per-owner checks below index by these counts

    // The totals are 64-bit because they add up counts read from the data, which could overflow 32
    // bits before Check_Sum compares them.
    int64_t items = 0, rows = 0, synth = 0, graphs = 0, labels = 0, trips = 0;
    std::vector<std::pair<int64_t, int64_t>> item_runs, row_runs, synth_runs, graph_runs, label_runs, trip_runs;
    int64_t classes = 0, missing = 0;
    std::array<int64_t, 6> cells{};  // string, byte, integer, long, single, double
    std::array<std::vector<std::pair<int64_t, int64_t>>, 6> cell_runs;
    std::vector<std::pair<int64_t, int64_t>> class_runs, missing_runs;

    for (int32_t L = 0; L < layer_num; ++L) {
        const Layer_Data& ly = ad.Layers[L];
        const std::string at = "layer " + S(L);
        // Runs are measured against the count in use, not the array size, so a run reaching into
        // the blank element of an unused array is reported.
        if (!Run_Inside(ly.First_Item, ly.Item_Num, static_cast<size_t>(c.DataItem_Num)))
            p.add(at + ": items outside the data items");
        if (!Run_Inside(ly.First_Object, ly.Object_Num, static_cast<size_t>(c.LayerObject_Num)))
            p.add(at + ": rows outside the layer objects");
        // First_Synthetic is looked at only when the layer has synthetic objects. A negative
        // number is treated as none, here and in the sum below.
        if (ly.Synthetic_Num > 0 &&
            !Run_Inside(ly.First_Synthetic, ly.Synthetic_Num, static_cast<size_t>(c.Synthetic_Num)))
            p.add(at + ": synthetic objects outside their array");
        if (!Run_Inside(ly.Graph.First, ly.Graph.Num, static_cast<size_t>(c.Graph_DataSet_Num)))
            p.add(at + ": graph datasets outside their array");
        if (!Run_Inside(ly.Label.First, ly.Label.Num, static_cast<size_t>(c.Label_DataSet_Num)))
            p.add(at + ": label datasets outside their array");
        if (!Run_Inside(ly.Trip.First, ly.Trip.Num, static_cast<size_t>(c.Trip_DataSet_Num)))
            p.add(at + ": trip datasets outside their array");
        if (ly.Item_Num > 0 && (ly.Current_Item < 0 || ly.Current_Item >= ly.Item_Num))
            p.add(at + ": current item out of range");
        items += ly.Item_Num;
        rows += ly.Object_Num;
        synth += std::max(ly.Synthetic_Num, 0);
        graphs += ly.Graph.Num;
        labels += ly.Label.Num;
        trips += ly.Trip.Num;
        // Runs are recorded even when they were reported as outside their array, so one wrong
        // number can give several lines: outside, overlap and a sum that differs.
        item_runs.push_back({ly.First_Item, ly.Item_Num});
        row_runs.push_back({ly.First_Object, ly.Object_Num});
        synth_runs.push_back({ly.First_Synthetic, ly.Synthetic_Num});
        graph_runs.push_back({ly.Graph.First, ly.Graph.Num});
        label_runs.push_back({ly.Label.First, ly.Label.Num});
        trip_runs.push_back({ly.Trip.First, ly.Trip.Num});
        if (ly.Dummy_Num < 0 || static_cast<size_t>(ly.Dummy_Num) > ly.Dummy_Objects.size())
            p.add(at + ": dummy count beyond its list");
        // The items are read by index from here on, so a layer whose run does not fit is left out.
        // Its items then add nothing to the class, missing and cell sums, which may be reported as
        // differing as well.
        if (!Run_Inside(ly.First_Item, ly.Item_Num, static_cast<size_t>(c.DataItem_Num))) continue;

        for (int32_t i = 0; i < ly.Item_Num; ++i) {
            const Data_Item& it = ad.Data_Items[ly.First_Item + i];
            const std::string ai = at + " item " + S(i);
            classes += it.Class_Num;
            missing += it.Missing_Num;
            class_runs.push_back({it.First_Class, it.Class_Num});
            missing_runs.push_back({it.First_Missing, it.Missing_Num});
            if (!Run_Inside(it.First_Class, it.Class_Num, static_cast<size_t>(c.Class_Num)))
                p.add(ai + ": classes outside the class array");
            if (!Run_Inside(it.First_Missing, it.Missing_Num, static_cast<size_t>(c.Missing_Num))) {
                p.add(ai + ": missing entries outside the missing list");
            } else {
                // Starting at -1 makes the first row at least 0, and demanding a larger row each
                // time rules out duplicates: in 2, 5, 5 the second 5 is reported. The break limits
                // this to one line per item.
                int32_t prev = -1;
                for (int32_t k = 0; k < it.Missing_Num; ++k) {
                    int32_t r = ad.Missing_List[it.First_Missing + k];
                    if (r <= prev || r >= ly.Object_Num) {
                        p.add(ai + ": missing rows not ascending within the layer");
                        break;
                    }
                    prev = r;
                }
            }
            // `slot` picks the entry of `cells` and `cell_runs` for the item's cell array, and
            // `used` is that array's count. A slot still at -1 means that no array is known for
            // the item.
            int slot = -1;
            size_t used = 0;
            // The data type decides first: a string item uses the string cells whatever its
            // storage type says, so its Storage_None never reaches the switch.
            if (it.Data_Type == Data_String) {
                slot = 0;
                used = static_cast<size_t>(c.String_Cell_Num);
            } else {
                switch (it.Storage_Type) {
                case Storage_Byte:
                    slot = 1;
                    used = static_cast<size_t>(c.Byte_Cell_Num);
                    break;
                case Storage_Integer:
                    slot = 2;
                    used = static_cast<size_t>(c.Integer_Cell_Num);
                    break;
                case Storage_Long:
                    slot = 3;
                    used = static_cast<size_t>(c.Long_Cell_Num);
                    break;
                case Storage_Single:
                    slot = 4;
                    used = static_cast<size_t>(c.Single_Cell_Num);
                    break;
                case Storage_Double:
                    slot = 5;
                    used = static_cast<size_t>(c.Double_Cell_Num);
                    break;
                default: p.add(ai + ": unknown storage type " + S(it.Storage_Type));
                }
            }
            if (slot < 0) continue;
            // An item has a cell for each row, missing rows included, so the layer's row count is
            // added for each item: 3 Double items in a layer of 100 rows add 300 to cells[5].
            cells[slot] += ly.Object_Num;
            cell_runs[slot].push_back({it.First_Cell, ly.Object_Num});
            if (!Run_Inside(it.First_Cell, ly.Object_Num, used)) {
                p.add(ai + ": value cells outside their array");
                continue;
            }
            if (it.Data_Type == Data_Category && !untyped) {
                // Only the Byte cells, which the run was checked against, name classes.
                if (it.Storage_Type != Storage_Byte) {
                    p.add(ai + ": category item not stored as Byte");
                    continue;
                }
                // Category cells hold 0-based class numbers within the item: with Class_Num 3 the
                // values 0 to 2 name a class, and a larger one is accepted only in a row that the
                // missing list names. The first failing row ends the search.
                for (int32_t r = 0; r < ly.Object_Num; ++r)
                    if (ad.Byte_Cells[it.First_Cell + r] >= it.Class_Num &&
                        !std::binary_search(ad.Missing_List.begin() + it.First_Missing,
                                            ad.Missing_List.begin() + it.First_Missing + it.Missing_Num, r)) {
                        p.add(ai + ": category value names no class");
                        break;
                    }
            }
        }
    }
    // The sums complete the run checks. When runs lie inside the count, do not overlap and add up
    // to the count, they cover the used part without a gap, so no element is left without an
    // owner.
    Check_Sum(p, "data items", items, c.DataItem_Num);
    Check_Sum(p, "layer objects", rows, c.LayerObject_Num);
    Check_Sum(p, "synthetic objects", synth, c.Synthetic_Num);
    Check_Sum(p, "graph datasets", graphs, c.Graph_DataSet_Num);
    Check_Sum(p, "label datasets", labels, c.Label_DataSet_Num);
    Check_Sum(p, "trip datasets", trips, c.Trip_DataSet_Num);
    Check_Sum(p, "classes", classes, c.Class_Num);
    Check_Sum(p, "missing entries", missing, c.Missing_Num);
    Check_Sum(p, "string cells", cells[0], c.String_Cell_Num);
    Check_Sum(p, "byte cells", cells[1], c.Byte_Cell_Num);
    Check_Sum(p, "integer cells", cells[2], c.Integer_Cell_Num);
    Check_Sum(p, "long cells", cells[3], c.Long_Cell_Num);
    Check_Sum(p, "single cells", cells[4], c.Single_Cell_Num);
    Check_Sum(p, "double cells", cells[5], c.Double_Cell_Num);
    Check_Disjoint(p, "layer items", item_runs);
    Check_Disjoint(p, "layer rows", row_runs);
    Check_Disjoint(p, "layer synthetic objects", synth_runs);
    Check_Disjoint(p, "graph datasets", graph_runs);
    Check_Disjoint(p, "label datasets", label_runs);
    Check_Disjoint(p, "trip datasets", trip_runs);
    Check_Disjoint(p, "item classes", class_runs);
    Check_Disjoint(p, "item missing entries", missing_runs);
    // Each cell type is tested by itself because First_Cell counts within its own array: a Byte
    // item and a Double item may both start at 0.
    for (auto& runs : cell_runs) Check_Disjoint(p, "item cells", runs);

    int64_t overlay = 0;
    for (int32_t s = 0; s < ad.Data_Info.OverLay_Set_Num; ++s) {
        const OverLay_Set& os = ad.OverLay_Sets[s];
        overlay += os.Num;
        if (!Run_Inside(os.First, os.Num, static_cast<size_t>(c.OverLay_Entry_Num)))
            p.add("overlay set " + S(s) + ": entries outside the overlay stack");
    }
    Check_Sum(p, "overlay entries", overlay, c.OverLay_Entry_Num);
    // Only the layer of an entry is tested here; its kind and its item or dataset are left to
    // Check_Attribute_References.
    for (int32_t e = 0; e < c.OverLay_Entry_Num; ++e)
        if (ad.OverLay_Stack[e].Layer < 0 || ad.OverLay_Stack[e].Layer >= layer_num)
            p.add("overlay entry " + S(e) + ": layer out of range");
    int64_t series = 0;
    for (int32_t s = 0; s < ad.Data_Info.Series_Set_Num; ++s) {
        const Series_Set& ss = ad.Series_Sets[s];
        series += ss.Num;
        if (!Run_Inside(ss.First, ss.Num, static_cast<size_t>(c.Series_Entry_Num)))
            p.add("series set " + S(s) + ": entries outside the series stack");
    }
    Check_Sum(p, "series entries", series, c.Series_Entry_Num);
    for (int32_t e = 0; e < c.Curve_Num; ++e)
        if (ad.Curve_Stack[e].Layer < 0 || ad.Curve_Stack[e].Layer >= layer_num)
            p.add("curve entry " + S(e) + ": layer out of range");
    // With no layer loaded the current layer has nothing to name, so its value is not tested.
    if (layer_num > 0 && (ad.Data_Info.Current_Layer < 0 || ad.Data_Info.Current_Layer >= layer_num))
        p.add("current layer out of range");
    return p.lines;
}

std::vector<std::string> Check_Attribute_References(const Attribute_Data& ad, const Map_Data& map) {
    Problems p;
    // The code below indexes by counts and runs without testing them again, so it must not run on
    // inconsistent arrays. The call leaves `untyped` false: a category item must already be stored
    // as Byte, or this single line is all the caller gets.
    if (!Check_Attribute_Data(ad).empty()) {
        p.add("attribute arrays inconsistent");
        return p.lines;
    }
    const int32_t objects = map.Current_Map_Info.Object_Num;
    const int32_t groups = map.Current_Map_Info.ObjectKind_Num;
    const int32_t layer_num = ad.Data_Info.Layer_Num;
    // Finds the first definition layer, whose rows are the subjects that movement data refer to;
    // the loop stops at it, and -1 means that there is none.
    int32_t def = -1;
    for (int32_t L = 0; L < layer_num && def < 0; ++L)
        if (ad.Layers[L].Shape == Layer_Trip_Definition) def = L;
    for (int32_t L = 0; L < layer_num; ++L) {
        const Layer_Data& ly = ad.Layers[L];
        const std::string at = "layer " + S(L);
        if (static_cast<int32_t>(ly.Dummy_Group.size()) != groups) p.add(at + ": dummy-group flags not one per group");
        for (int32_t k = 0; k < ly.Dummy_Num; ++k) {
            const int32_t o = ly.Dummy_Objects[k].Object_Number;
            if (o < 0 || o >= objects) p.add(at + ": dummy object " + S(k) + " names no map object");
        }
        for (int32_t r = 0; r < ly.Object_Num; ++r) {
            const Layer_Object& lo = ad.Layer_Objects[ly.First_Object + r];
            const std::string ar = at + " row " + S(r);
            if (ly.Shape == Layer_Trip_Data) {
                // Without a definition layer the limit is 0, so only -1, no subject, is accepted.
                // Kind is not looked at in movement data layers.
                const int32_t def_rows = def >= 0 ? ad.Layers[def].Object_Num : 0;
                if (lo.Object_Number < -1 || lo.Object_Number >= def_rows) p.add(ar + ": subject row out of range");
            } else if (lo.Kind == Layer_Object_Kind::Map_Object) {
                // Rows of a definition layer are exempt: they stand for movement subjects and need
                // not name a map object.
                if (ly.Shape != Layer_Trip_Definition && (lo.Object_Number < 0 || lo.Object_Number >= objects))
                    p.add(ar + ": names no map object");
            } else if (lo.Kind == Layer_Object_Kind::Synthetic_Object) {
                // The number indexes the synthetic objects of the whole data set, not the run of
                // this layer.
                if (lo.Object_Number < 0 || lo.Object_Number >= ad.Data_Count.Synthetic_Num)
                    p.add(ar + ": names no synthetic object");
            } else {
                p.add(ar + ": unknown row kind " + S(Stored_Number(lo.Kind)));
            }
        }
        for (int32_t i = 0; i < ly.Item_Num; ++i) {
            const Mode_Settings& ms = ad.Data_Items[ly.First_Item + i].Settings;
            // These are the four mode settings that hold an inner item; ClassMark_Settings is such
            // a record itself. The item number counts within the layer, and it is tested only when
            // Flag is set, so an unused setting may hold any number.
            for (const Inner_Data_Setting* in : {&ms.Size_Settings.Inner_Data, &ms.Count_Settings.Inner_Data,
                                                 &ms.ClassMark_Settings, &ms.Turn_Settings.Inner_Data})
                if (in->Flag && (in->Data_Item < 0 || in->Data_Item >= ly.Item_Num))
                    p.add(at + " item " + S(i) + ": inner data item out of range");
        }
    }
    // Tests an entry of the overlay, series or curve list. The kind chooses which count of the
    // layer limits the item: kind 2 in a layer with 4 label datasets accepts 0 to 3. An unknown
    // kind gives -1, which keeps it apart from a known kind of which the layer has none, where the
    // limit is 0 and every item is refused.
    auto check_entry = [&](const std::string& what, int32_t layer, int32_t kind, int32_t item) {
        if (layer < 0 || layer >= layer_num) return p.add(what + ": layer out of range");
        const Layer_Data& ly = ad.Layers[layer];
        const int32_t limit = kind == 0   ? ly.Item_Num
                              : kind == 1 ? ly.Graph.Num
                              : kind == 2 ? ly.Label.Num
                              : kind == 3 ? ly.Trip.Num
                                          : -1;
        if (limit < 0) return p.add(what + ": unknown kind " + S(kind));
        if (item < 0 || item >= limit) p.add(what + ": item or dataset out of range");
    };
    for (int32_t e = 0; e < ad.Data_Count.OverLay_Entry_Num; ++e) {
        const OverLayDataSet& o = ad.OverLay_Stack[e];
        check_entry("overlay entry " + S(e), o.Layer, o.Kind, o.Item_or_Set);
    }
    for (int32_t e = 0; e < ad.Data_Count.Series_Entry_Num; ++e) {
        const SeriesDataSet& s = ad.Series_Stack[e];
        // For an overlay entry Item is the number of an overlay set and the entry's layer is not
        // tested. Any other kind is tested as a layer's display, with Display_Type choosing the
        // limit.
        if (s.Kind == Total_Display::Overlay) {
            if (s.Item < 0 || s.Item >= ad.Data_Info.OverLay_Set_Num)
                p.add("series entry " + S(e) + ": overlay set out of range");
        } else {
            check_entry("series entry " + S(e), s.Layer, s.Display_Type, s.Item);
        }
    }
    for (int32_t e = 0; e < ad.Data_Count.Curve_Num; ++e) {
        const Curve_Entry& c = ad.Curve_Stack[e];
        // A curve entry refers to a data item and never to a dataset, hence the fixed kind 0.
        check_entry("curve entry " + S(e), c.Layer, 0, c.Data_Item);
        // Object is a row within the layer, from 0 to Object_Num - 1, not an index into
        // Layer_Objects. The layer is tested again because check_entry does not tell its caller
        // whether it held.
        if (c.Layer >= 0 && c.Layer < layer_num && (c.Object < 0 || c.Object >= ad.Layers[c.Layer].Object_Num))
            p.add("curve entry " + S(e) + ": row out of range");
    }
    return p.lines;
}
