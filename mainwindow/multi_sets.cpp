/*
 * Keeps many groups of varying length in a few flat lists: each layer owns a block of graph, label
 * and movement datasets, and each overlay or series set a block of entries, given by First and
 * Num. The record counts live beside the vectors, which may be longer, so code must go by the
 * counts. An insertion or removal shifts the records behind it and corrects First of the blocks
 * there. Entries point to datasets and overlay sets by index, so Delete_Layer_DataSet and
 * Delete_OverLay_Set also drop or renumber the entries that show them.
 */
#include "mainwindow/multi_sets.h"

#include <algorithm>

#include "attrdata/accessors.h"
#include "attrdata/class_division.h"
#include "attrdata/dataset_init.h"
#include "attrdata/layer_names.h"
#include "mainwindow/startup_tables.h"

namespace {

// The element type alone selects the list and `kind` is not looked at, so callers must pass a
// matching pair: GraphDataSet with 1, LabelDataSet with 2, TripDataSet with 3.
template <typename T> std::vector<T>& Kind_List(Attribute_Data& ad, int32_t kind);
template <> std::vector<GraphDataSet>& Kind_List(Attribute_Data& ad, int32_t) { return ad.Graph_DataSets; }
template <> std::vector<LabelDataSet>& Kind_List(Attribute_Data& ad, int32_t) { return ad.Label_DataSets; }
template <> std::vector<TripDataSet>& Kind_List(Attribute_Data& ad, int32_t) { return ad.Trip_DataSets; }

// Opens one record at p of a list holding n records.
template <typename T> void Open_Slot(std::vector<T>& list, int32_t n, int32_t p) {
    // The shift writes element n, so the vector must hold more than n records; the surplus saves a
    // reallocation at each addition. Growing invalidates references into the list.
    if (static_cast<int32_t>(list.size()) <= n) list.resize(static_cast<size_t>(n) + 51);
    // Runs from the back, since going forward would overwrite records before they are moved. With
    // n 4 and p 2, record 3 goes to 4 and 2 to 3; record 2 keeps its old content until the caller
    // sets it up.
    for (int32_t i = n - 1; i >= p; --i) list[static_cast<size_t>(i) + 1] = list[static_cast<size_t>(i)];
}

template <typename T> void Close_Slot(std::vector<T>& list, int32_t n, int32_t p) {
    // Only copies: the vector keeps its length, and the last record stays behind as a duplicate
    // that drops out once the caller lowers its count.
    for (int32_t i = p + 1; i < n; ++i) list[static_cast<size_t>(i) - 1] = list[static_cast<size_t>(i)];
}

template <typename T> void Shift_Down(std::vector<T>& list, int32_t total, int32_t from, int32_t by) {
    // Drops `by` entries from `from` on: with total 7, from 2 and by 3, entry 5 goes to 2 and 6 to
    // 3. It needs the total before the removal; lowering it is the caller's part.
    for (int32_t i = from + by; i < total; ++i) list[static_cast<size_t>(i - by)] = list[static_cast<size_t>(i)];
}

// Removes set `set` and its block of entries; the blocks behind it move
// down.  False for the last set.
template <typename Set, typename Entry>
bool Delete_Set(std::vector<Set>& sets, int32_t& set_num, std::vector<Entry>& stack, int32_t& total, int32_t set) {
    if (set_num <= 1 || set < 0 || set >= set_num) return false;
    // A copy, because closing the slot overwrites the record whose First and Num are still needed
    // below.
    const Set gone = sets[static_cast<size_t>(set)];
    Close_Slot(sets, set_num, set);
    set_num -= 1;
    for (int32_t k = 0; k < set_num; ++k) {
        Set& o = sets[static_cast<size_t>(k)];
        // Blocks of 2, 3 and 1 entries start at 0, 2 and 5; removing the middle one moves the last
        // to 2 and the total from 6 to 3. A set with the same First, as an empty one can have,
        // stays.
        if (o.First > gone.First) o.First -= gone.Num;
    }
    Shift_Down(stack, total, gone.First, gone.Num);
    total -= gone.Num;
    return true;
}

// Removes `count` entries of a set from `first` on; the blocks behind move down.
template <typename Set, typename Entry> void Delete_Items(std::vector<Set>& sets, int32_t set_num,
                                                          std::vector<Entry>& stack, int32_t& total, int32_t set,
                                                          int32_t first, int32_t count) {
    Set& s = sets[static_cast<size_t>(set)];
    if (count <= 0) return;
    const int32_t at = s.First + first;
    s.Num -= count;
    for (int32_t k = 0; k < set_num; ++k) {
        Set& o = sets[static_cast<size_t>(k)];
        // The set itself keeps its First even when its leading entries go, as the following ones
        // close up to that place.
        if (k != set && o.First > s.First) o.First -= count;
    }
    Shift_Down(stack, total, at, count);
    total -= count;
}

// The index counts from 0 and the number shown from 1: index 2 without a title gives "3データセット".
std::string Numbered(int32_t index, const std::string& title) {
    return title.empty() ? std::to_string(index + 1) + "データセット" : title;
}

const std::string& Kind_Title(const Attribute_Data& ad, int32_t kind, int32_t pos) {
    static const std::string none;
    if (pos < 0) return none;
    const auto at = static_cast<size_t>(pos);
    if (kind == 1 && at < ad.Graph_DataSets.size()) return ad.Graph_DataSets[at].Title;
    if (kind == 2 && at < ad.Label_DataSets.size()) return ad.Label_DataSets[at].Title;
    if (kind == 3 && at < ad.Trip_DataSets.size()) return ad.Trip_DataSets[at].Title;
    return none;
}

std::string Mode_Name(Solo_Mode mode) { return Solo_Mode_Of(mode).Caption; }

// Removes the entries of every overlay set that show dataset `index` of
// the layer, and renumbers those that show a later one.
void Erase_OverLay_References(Attribute_Data& ad, int32_t layer, int32_t kind, int32_t index) {
    for (int32_t s = 0; s < ad.Data_Info.OverLay_Set_Num; ++s) {
        const OverLay_Set& set = ad.OverLay_Sets[static_cast<size_t>(s)];
        // From the last entry, since a deletion moves the later entries down and those have been
        // seen already. `set` stays usable: deleting lowers its Num but does not resize the list
        // of sets.
        for (int32_t e = set.Num - 1; e >= 0; --e) {
            OverLayDataSet& o = ad.OverLay_Stack[static_cast<size_t>(set.First + e)];
            if (o.Layer != layer || o.Kind != kind) continue;
            // With dataset 1 removed, entries showing 1 go, 2 and 3 become 1 and 2, and 0 stays.
            if (o.Item_or_Set == index)
                Delete_OverLay_Items(ad, s, e, 1);
            else if (o.Item_or_Set > index)
                --o.Item_or_Set;
        }
    }
}

// The same for series entries: layer displays by display type, layer and
// index, overlay sets by set number.
void Erase_Series_References(Attribute_Data& ad, Total_Display entry_kind, int32_t display_type, int32_t layer,
                             int32_t index) {
    for (int32_t s = 0; s < ad.Data_Info.Series_Set_Num; ++s) {
        const Series_Set& set = ad.Series_Sets[static_cast<size_t>(s)];
        for (int32_t e = set.Num - 1; e >= 0; --e) {
            SeriesDataSet& o = ad.Series_Stack[static_cast<size_t>(set.First + e)];
            if (o.Kind != entry_kind) continue;
            // Overlay entries have no layer or display type to compare, so for them the set number
            // alone decides.
            if (entry_kind == Total_Display::Per_Layer && (o.Display_Type != display_type || o.Layer != layer))
                continue;
            if (o.Item == index)
                Delete_Series_Items(ad, s, e, 1);
            else if (o.Item > index)
                --o.Item;
        }
    }
}

template <typename T> int32_t Add_In_List(Attribute_Data& ad, int32_t layer, int32_t kind) {
    std::vector<T>& list = Kind_List<T>(ad, kind);
    int32_t& n = DataSet_Total(ad, kind);
    DataSet_Block& b = Layer_Block(ad.Layers[static_cast<size_t>(layer)], kind);
    // The new record goes behind the layer's last one, while the returned index and Current count
    // within the layer's block, not in the shared list.
    const int32_t p = b.First + b.Num;
    const int32_t index = b.Num;
    b.Num += 1;
    b.Current = index;
    Open_Slot(list, n, p);
    for (int32_t L = 0; L < ad.Data_Info.Layer_Num; ++L) {
        DataSet_Block& o = Layer_Block(ad.Layers[static_cast<size_t>(L)], kind);
        // With layer A holding 2 records from 0 and B holding 3 from 2, adding to A opens place 2
        // and B starts at 3. The layer itself is left out because an empty block has First equal
        // to p and must keep it.
        if (L != layer && o.First >= p) o.First += 1;
    }
    n += 1;
    return index;
}

template <typename T> void Delete_In_List(Attribute_Data& ad, int32_t layer, int32_t kind, int32_t index) {
    std::vector<T>& list = Kind_List<T>(ad, kind);
    int32_t& n = DataSet_Total(ad, kind);
    DataSet_Block& b = Layer_Block(ad.Layers[static_cast<size_t>(layer)], kind);
    const int32_t s = b.First + index;
    b.Num -= 1;
    b.Current = 0;
    Close_Slot(list, n, s);
    for (int32_t L = 0; L < ad.Data_Info.Layer_Num; ++L) {
        DataSet_Block& o = Layer_Block(ad.Layers[static_cast<size_t>(L)], kind);
        // Strictly greater, so a block whose first record was removed keeps its start. With A
        // holding records 0 and 1 and B starting at 2, removing record 1 brings B to 1.
        if (o.First > s) o.First -= 1;
    }
    n -= 1;
}

}  // namespace

// ---- dataset blocks --------------------------------------------------------------------

DataSet_Block& Layer_Block(Layer_Data& ly, int32_t kind) {
    // Values other than 1 and 2 select the movement block, so a single-item display has to be
    // sorted out before the call. Display types are passed as `kind` too, so both numberings must
    // agree.
    return kind == 1 ? ly.Graph : kind == 2 ? ly.Label : ly.Trip;
}
const DataSet_Block& Layer_Block(const Layer_Data& ly, int32_t kind) {
    return kind == 1 ? ly.Graph : kind == 2 ? ly.Label : ly.Trip;
}

int32_t& DataSet_Total(Attribute_Data& ad, int32_t kind) {
    return kind == 1   ? ad.Data_Count.Graph_DataSet_Num
           : kind == 2 ? ad.Data_Count.Label_DataSet_Num
                       : ad.Data_Count.Trip_DataSet_Num;
}

std::string DataSet_Caption(const Attribute_Data& ad, int32_t layer, int32_t kind, int32_t index) {
    if (!Valid_Layer(ad, layer)) return Numbered(index, "");
    const DataSet_Block& b = Layer_Block(ad.Layers[static_cast<size_t>(layer)], kind);
    // A stale index shows no record of another layer.
    const std::string& t = index >= 0 && index < b.Num ? Kind_Title(ad, kind, b.First + index) : std::string();
    return Numbered(index, t);
}

int32_t Add_Layer_DataSet(Attribute_Data& ad, const Style_Presets& styles, int32_t layer, int32_t kind) {
    int32_t index = 0;
    if (kind == 1) {
        // The place has to be opened first: the Init call addresses the record by its index in the
        // layer, and until then the place may still hold another record's content.
        index = Add_In_List<GraphDataSet>(ad, layer, kind);
        Init_GraphDataSet(ad, styles, layer, index);
    } else if (kind == 2) {
        index = Add_In_List<LabelDataSet>(ad, layer, kind);
        Init_LabelDataSet(ad, styles, layer, index);
    } else {
        index = Add_In_List<TripDataSet>(ad, layer, kind);
        Init_TripDataSet(ad, layer, index);
    }
    return index;
}

bool Delete_Layer_DataSet(Attribute_Data& ad, int32_t layer, int32_t kind, int32_t index) {
    const DataSet_Block& b = Layer_Block(ad.Layers[static_cast<size_t>(layer)], kind);
    // The last dataset of a layer is not removed, and the index is checked here because
    // Delete_In_List relies on it.
    if (b.Num <= 1 || index < 0 || index >= b.Num) return false;
    if (kind == 1)
        Delete_In_List<GraphDataSet>(ad, layer, kind, index);
    else if (kind == 2)
        Delete_In_List<LabelDataSet>(ad, layer, kind, index);
    else
        Delete_In_List<TripDataSet>(ad, layer, kind, index);
    Erase_OverLay_References(ad, layer, kind, index);
    Erase_Series_References(ad, Total_Display::Per_Layer, kind, layer, index);
    return true;
}

// ---- overlay sets ---------------------------------------------------------------------------

std::string OverLay_Set_Caption(const Attribute_Data& ad, int32_t set) {
    return Numbered(set, ad.OverLay_Sets[static_cast<size_t>(set)].Title);
}

std::vector<std::string> OverLay_Entry_Texts(const Attribute_Data& ad, int32_t set, int32_t entry) {
    const OverLay_Set& s = ad.OverLay_Sets[static_cast<size_t>(set)];
    const OverLayDataSet& o = ad.OverLay_Stack[static_cast<size_t>(s.First + entry)];
    std::vector<std::string> row{Get_Layer_Shown_Name(ad, o.Layer)};
    static const char* const kinds[] = {"", "グラフ表示", "ラベル表示", "移動表示"};
    const bool item_ok = Valid_Item(ad, o.Item_or_Set, o.Layer);
    if (o.Kind == Display_Single_Item) {
        row.push_back(item_ok ? Get_Data_Title(ad, o.Item_or_Set, o.Layer) : std::string());
        row.push_back(Mode_Name(o.Mode));
    } else {
        row.push_back(o.Kind >= 1 && o.Kind <= 3 ? kinds[o.Kind] : "");
        row.push_back(DataSet_Caption(ad, o.Layer, o.Kind, o.Item_or_Set));
    }
    row.push_back(o.Legend ? "表示" : "非表示");
    return row;
}

void Add_OverLay_Set(Attribute_Data& ad) {
    Data_Header& h = ad.Data_Info;
    if (static_cast<int32_t>(ad.OverLay_Sets.size()) <= h.OverLay_Set_Num)
        ad.OverLay_Sets.resize(static_cast<size_t>(h.OverLay_Set_Num) + 2);
    OverLay_Set& s = ad.OverLay_Sets[static_cast<size_t>(h.OverLay_Set_Num)];
    // The place may hold a set left from an earlier deletion, so it is reset. First then points
    // behind the last used entry, where an empty block overlaps no other.
    s = OverLay_Set{};
    s.First = ad.Data_Count.OverLay_Entry_Num;
    h.Current_OverLay_Set = h.OverLay_Set_Num;
    h.OverLay_Set_Num += 1;
}

bool Delete_OverLay_Set(Attribute_Data& ad, int32_t set) {
    Data_Header& h = ad.Data_Info;
    if (!Delete_Set(ad.OverLay_Sets, h.OverLay_Set_Num, ad.OverLay_Stack, ad.Data_Count.OverLay_Entry_Num, set))
        return false;
    h.Current_OverLay_Set = 0;
    // Series entries name an overlay set by its number, so those of the removed set go and higher
    // numbers drop by one. Layer and display type are not compared for this kind, hence the -1
    // values.
    Erase_Series_References(ad, Total_Display::Overlay, -1, -1, set);
    return true;
}

void Delete_OverLay_Items(Attribute_Data& ad, int32_t set, int32_t first, int32_t count) {
    Delete_Items(ad.OverLay_Sets, ad.Data_Info.OverLay_Set_Num, ad.OverLay_Stack, ad.Data_Count.OverLay_Entry_Num, set,
                 first, count);
}

void Set_Always_OverLay(Attribute_Data& ad, int32_t set, bool on) {
    if (on)
        for (int32_t k = 0; k < ad.Data_Info.OverLay_Set_Num; ++k)
            ad.OverLay_Sets[static_cast<size_t>(k)].Always = false;
    ad.OverLay_Sets[static_cast<size_t>(set)].Always = on;
}

bool Move_OverLay_Item(Attribute_Data& ad, int32_t set, int32_t entry, int32_t step) {
    const OverLay_Set& s = ad.OverLay_Sets[static_cast<size_t>(set)];
    const int32_t to = entry + step;
    // No wrapping here: a step beyond either end is refused, unlike in Move_Series_Item.
    if (entry < 0 || entry >= s.Num || to < 0 || to >= s.Num) return false;
    std::swap(ad.OverLay_Stack[static_cast<size_t>(s.First + entry)],
              ad.OverLay_Stack[static_cast<size_t>(s.First + to)]);
    return true;
}

Set_Result Add_OverLay_Display(Attribute_Data& ad, const std::function<bool(const std::string&)>& ask) {
    Data_Header& h = ad.Data_Info;
    const int32_t L = h.Current_Layer;
    const Layer_Data& ly = ad.Layers[static_cast<size_t>(L)];
    const int32_t T = ly.Layer_Display_Type;
    const int32_t S = h.Current_OverLay_Set;
    OverLay_Set& set = ad.OverLay_Sets[static_cast<size_t>(S)];
    const Solo_Mode mode = T == Display_Single_Item ? Get_Data_Mode(ad, ly.Current_Item, L) : Solo_Mode::Paint;
    const int32_t K = T == Display_Single_Item ? 0 : Layer_Block(ly, T).Current;
    // A set emptied by deletions can sit in front of another block; placed at the end of the
    // stack, it can grow without moving other entries.
    if (set.Num == 0) set.First = ad.Data_Count.OverLay_Entry_Num;
    // P is the place for the entry in the set: Num appends, a smaller index replaces, -1 means
    // that the question was declined and -2 that the display is there already.
    int32_t P = set.Num;
    for (int32_t i = 0; i < set.Num; ++i) {
        const OverLayDataSet& o = ad.OverLay_Stack[static_cast<size_t>(set.First + i)];
        if (o.Layer != L || o.Kind != T) continue;
        if (T == Display_Graph) {
            if (o.Item_or_Set == K) {
                P = -2;
                break;
            }
            const GraphDataSet& a = ad.Graph_DataSets[static_cast<size_t>(ly.Graph.First + o.Item_or_Set)];
            const GraphDataSet& b = ad.Graph_DataSets[static_cast<size_t>(ly.Graph.First + K)];
            // A line graph and a bar graph may share the set, so that pair is passed over and the
            // search goes on. With a line and then a bar graph present, a further bar graph passes
            // the first and asks about the second.
            if (a.Graph_Kind == Graph_Type::Value && b.Graph_Kind == Graph_Type::Value &&
                (a.Bar_Flag != 0) != (b.Bar_Flag != 0))
                continue;
            P = ask("同一レイヤのグラフモードで重ね合わせ可能な組み合わせは、\r\n折れ線グラフと棒グラフのみです。置換し"
                    "ます。")
                    ? i
                    : -1;
            break;
        }
        // Different label or movement datasets of a layer may be stacked; only the same one twice
        // is turned away.
        if (T == Display_Label || T == Display_Trip) {
            if (o.Item_or_Set == K) {
                P = -2;
                break;
            }
            continue;
        }
        // Paint is limited to one entry per layer; the other modes are added without a question,
        // even when the same item is in the set already.
        if (o.Mode == mode && mode == Solo_Mode::Paint) {
            P = ask("ペイントモードの場合は一つのデータしか重ね合わせできません。置換します。") ? i : -1;
            break;
        }
    }
    if (P == -2) return Set_Result::Already;
    if (P == -1) return Set_Result::Refused;
    const bool append = P == set.Num;
    if (append) {
        int32_t& total = ad.Data_Count.OverLay_Entry_Num;
        // May reallocate, so the reference to the new entry is taken only after this.
        if (static_cast<int32_t>(ad.OverLay_Stack.size()) <= total + 1)
            ad.OverLay_Stack.resize(static_cast<size_t>(total) + 6);
        for (int32_t k = 0; k < h.OverLay_Set_Num; ++k) {
            OverLay_Set& o = ad.OverLay_Sets[static_cast<size_t>(k)];
            // The set's own First is left alone, as in an empty set it equals the insertion point.
            // Num is raised only after both shifts, because First + Num is that point.
            if (k != S && o.First >= set.First + set.Num) o.First += 1;
        }
        for (int32_t i = total - 1; i >= set.First + set.Num; --i)
            ad.OverLay_Stack[static_cast<size_t>(i) + 1] = ad.OverLay_Stack[static_cast<size_t>(i)];
        set.Num += 1;
        total += 1;
    }
    OverLayDataSet& e = ad.OverLay_Stack[static_cast<size_t>(set.First + P)];
    e = OverLayDataSet{};
    e.Layer = L;
    e.Kind = T;
    if (T == Display_Single_Item) {
        e.Item_or_Set = ly.Current_Item;
        e.Mode = mode;
        // Without a legend: plain isolines (bands have one) and the rotation
        // mode without inner data.
        const Mode_Settings ms = Get_Data_ModeSettings(ad, ly.Current_Item, L);
        e.Legend =
            !((mode == Solo_Mode::Isoline && Isoline_Kind_Of(ms.Contour_Settings.Kind).Draws == Isoline_Draws::Lines) ||
              (mode == Solo_Mode::Symbol_Rotation && !ms.Turn_Settings.Inner_Data.Flag));
    } else {
        e.Item_or_Set = K;
        e.Legend = T != Display_Label;
    }
    // The sort may reorder the set, so P and `e` must not be relied on afterwards.
    Sort_OverLay_Items(ad, S);
    return append ? Set_Result::Added : Set_Result::Replaced;
}

// ---- series sets ---------------------------------------------------------------------------------

std::string Series_Set_Caption(const Attribute_Data& ad, int32_t set) {
    return Numbered(set, ad.Series_Sets[static_cast<size_t>(set)].Title);
}

std::vector<std::string> Series_Entry_Texts(const Attribute_Data& ad, int32_t set, int32_t entry) {
    const Series_Set& s = ad.Series_Sets[static_cast<size_t>(set)];
    const SeriesDataSet& o = ad.Series_Stack[static_cast<size_t>(s.First + entry)];
    std::vector<std::string> row{std::to_string(entry + 1)};
    if (o.Kind == Total_Display::Overlay) {
        row.push_back("");
        row.push_back("重ね合わせモード");
        row.push_back(o.Item >= 0 && o.Item < ad.Data_Info.OverLay_Set_Num ? OverLay_Set_Caption(ad, o.Item)
                                                                           : Numbered(o.Item, ""));
        return row;
    }
    row.push_back(Get_Layer_Shown_Name(ad, o.Layer));
    if (o.Display_Type == Display_Single_Item) {
        row.push_back(Mode_Name(o.Mode));
        const bool ok = Valid_Item(ad, o.Item, o.Layer);
        row.push_back(ok ? Get_Data_Title(ad, o.Item, o.Layer) : std::string());
    } else {
        row.push_back(o.Display_Type == Display_Graph   ? "グラフモード"
                      : o.Display_Type == Display_Label ? "ラベルモード"
                                                        : "");
        row.push_back(DataSet_Caption(ad, o.Layer, o.Display_Type, o.Item));
    }
    return row;
}

void Add_Series_Set(Attribute_Data& ad, const std::string& title) {
    Data_Header& h = ad.Data_Info;
    if (static_cast<int32_t>(ad.Series_Sets.size()) <= h.Series_Set_Num)
        ad.Series_Sets.resize(static_cast<size_t>(h.Series_Set_Num) + 2);
    Series_Set& s = ad.Series_Sets[static_cast<size_t>(h.Series_Set_Num)];
    s = Series_Set{};
    s.Title = title;
    s.First = ad.Data_Count.Series_Entry_Num;
    h.Current_Series_Set = h.Series_Set_Num;
    h.Series_Set_Num += 1;
}

bool Delete_Series_Set(Attribute_Data& ad, int32_t set) {
    Data_Header& h = ad.Data_Info;
    if (!Delete_Set(ad.Series_Sets, h.Series_Set_Num, ad.Series_Stack, ad.Data_Count.Series_Entry_Num, set))
        return false;
    // Nothing needs renumbering: series entries point to layer displays and overlay sets, not to
    // series sets.
    h.Current_Series_Set = 0;
    return true;
}

void Add_Series_Data(Attribute_Data& ad, int32_t set, int32_t position, int32_t n) {
    if (n <= 0) return;
    Series_Set& s = ad.Series_Sets[static_cast<size_t>(set)];
    int32_t& total = ad.Data_Count.Series_Entry_Num;
    // Opens n places but does not fill them. With First 2, position 1, n 2 and total 8, entries 3
    // to 7 move to 5 to 9 and the total becomes 10; the caller writes places 3 and 4.
    const int32_t at = s.First + position;
    s.Num += n;
    for (int32_t k = 0; k < ad.Data_Info.Series_Set_Num; ++k) {
        Series_Set& o = ad.Series_Sets[static_cast<size_t>(k)];
        if (k != set && o.First >= at) o.First += n;
    }
    if (static_cast<int32_t>(ad.Series_Stack.size()) < total + n + 1)
        ad.Series_Stack.resize(static_cast<size_t>(total + n) + 6);
    for (int32_t i = total - 1; i >= at; --i)
        ad.Series_Stack[static_cast<size_t>(i + n)] = ad.Series_Stack[static_cast<size_t>(i)];
    total += n;
}

void Append_Series_Entries(Attribute_Data& ad, int32_t set, const std::vector<SeriesDataSet>& entries) {
    Series_Set& s = ad.Series_Sets[static_cast<size_t>(set)];
    if (s.Num == 0) s.First = ad.Data_Count.Series_Entry_Num;
    // Read before Add_Series_Data raises Num, so it stays the position of the first new entry.
    const int32_t at = s.Num;
    Add_Series_Data(ad, set, at, static_cast<int32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) ad.Series_Stack[static_cast<size_t>(s.First + at) + i] = entries[i];
}

void Delete_Series_Items(Attribute_Data& ad, int32_t set, int32_t first, int32_t count) {
    Delete_Items(ad.Series_Sets, ad.Data_Info.Series_Set_Num, ad.Series_Stack, ad.Data_Count.Series_Entry_Num, set,
                 first, count);
}

bool Move_Series_Item(Attribute_Data& ad, int32_t set, int32_t entry, int32_t step) {
    const Series_Set& s = ad.Series_Sets[static_cast<size_t>(set)];
    if (entry < 0 || entry >= s.Num) return false;
    // Wraps around: in a set of 4, step -1 from entry 0 gives (0 - 1 + 4) % 4 = 3, so the first
    // and last entries change places. Adding Num keeps the sum from going negative for steps down
    // to -Num.
    const int32_t to = (entry + step + s.Num) % s.Num;
    std::swap(ad.Series_Stack[static_cast<size_t>(s.First + entry)],
              ad.Series_Stack[static_cast<size_t>(s.First + to)]);
    return true;
}

void Append_Current_Display(Attribute_Data& ad, int32_t set) {
    const Data_Header& h = ad.Data_Info;
    SeriesDataSet e;
    // Any mode but overlay, the series mode included, records the current layer's own display.
    e.Kind = h.Total_Mode == Total_Display::Overlay ? Total_Display::Overlay : Total_Display::Per_Layer;
    if (e.Kind == Total_Display::Overlay) {
        e.Layer = -1;
        e.Display_Type = -1;
        e.Item = h.Current_OverLay_Set;
    } else {
        const Layer_Data& ly = ad.Layers[static_cast<size_t>(h.Current_Layer)];
        e.Layer = h.Current_Layer;
        e.Display_Type = ly.Layer_Display_Type;
        if (e.Display_Type == Display_Single_Item) {
            e.Item = ly.Current_Item;
            e.Mode = Get_Data_Mode(ad, ly.Current_Item, h.Current_Layer);
        } else {
            e.Item = Layer_Block(ly, e.Display_Type).Current;
        }
    }
    Append_Series_Entries(ad, set, {e});
}
