/*
 * Turns the stored overlay settings into lists of entries and draws them one after another on the
 * pass. Draw_OverLay_Set draws the current set in stored order and passes each entry's run through
 * pass.Overlay, while Draw_OverLay_AlwaysOver gathers the always set and the current display in
 * the record's list, sorts it and draws it without runs. Both end in Draw_OverLay_Entry, which
 * checks the entry, resets state shared between entries and hands over to the drawer of its kind.
 */
#include "draw/overlay_draw.h"

#include <algorithm>

#include "attrdata/accessors.h"
#include "attrdata/class_division.h"
#include "draw/dataset_drawers.h"
#include "draw/draw_map.h"
#include "draw/trip_draw.h"

namespace {

// Copies the set's slice of OverLay_Stack, Num entries from First on. A set index out of range
// gives an empty list, and a slice running past the stack is cut there: First 8 and Num 5 on a
// stack of 10 give entries 8 and 9.
std::vector<OverLayDataSet> Set_Entries(const Attribute_Data& ad, int32_t set_index) {
    std::vector<OverLayDataSet> list;
    if (set_index < 0 || static_cast<size_t>(set_index) >= ad.OverLay_Sets.size()) return list;
    const OverLay_Set& set = ad.OverLay_Sets[static_cast<size_t>(set_index)];
    for (int32_t k = 0; k < set.Num; ++k) {
        const size_t e = static_cast<size_t>(set.First + k);
        if (set.First < 0 || e >= ad.OverLay_Stack.size()) break;
        list.push_back(ad.OverLay_Stack[e]);
    }
    return list;
}

// The entry of the current layer's own display.
bool Current_Display_Entry(const Attribute_Data& ad, OverLayDataSet& e) {
    const int32_t L = ad.Data_Info.Current_Layer;
    if (!Valid_Layer(ad, L)) return false;
    const Layer_Data& ly = ad.Layers[static_cast<size_t>(L)];
    // Clears what the caller had in e. The entry may be left partly filled on a false result, so
    // it counts only after true.
    e = OverLayDataSet{};
    e.Layer = L;
    e.Kind = ly.Layer_Display_Type;
    e.Legend = true;
    switch (ly.Layer_Display_Type) {
    case Display_Single_Item:
        e.Item_or_Set = ly.Current_Item;
        if (!Valid_Current_Item(ad, L)) return false;
        e.Mode = Get_Data_Mode(ad, ly.Current_Item, L);
        return true;
    case Display_Graph: e.Item_or_Set = ly.Graph.Current; return true;
    case Display_Label: e.Item_or_Set = ly.Label.Current; return true;
    case Display_Trip: e.Item_or_Set = ly.Trip.Current; return true;
    default: return false;
    }
}

}  // namespace

int32_t Find_AlwaysOver_Set(const Attribute_Data& ad) {
    // The smaller of the stored count and the real size bounds the search, so a count that is too
    // large cannot index past the vector.
    const int32_t n = std::min(ad.Data_Info.OverLay_Set_Num, static_cast<int32_t>(ad.OverLay_Sets.size()));
    for (int32_t s = 0; s < n; ++s)
        if (ad.OverLay_Sets[static_cast<size_t>(s)].Always) return s;
    return -1;
}

std::vector<Overlay_Run> Get_Overlay_Runs(const std::vector<OverLayDataSet>& entries) {
    std::vector<Overlay_Run> runs(entries.size());
    for (size_t i = 0; i < entries.size();) {
        const OverLayDataSet& head = entries[i];
        size_t j = i + 1;
        // A line entry skips the scan and stays a run of one. Three single items of layer 2 in one
        // other mode, followed by a graph, give count and index (3, 0), (3, 1), (3, 2) and (1, 0).
        if (head.Kind == Display_Single_Item && head.Mode != Solo_Mode::Line)
            while (j < entries.size() && entries[j].Kind == Display_Single_Item && entries[j].Layer == head.Layer &&
                   entries[j].Mode == head.Mode)
                ++j;
        // Both values are capped at INT16_MAX because the fields are 16 bits wide.
        for (size_t k = i; k < j; ++k)
            runs[k] = {static_cast<int16_t>(std::min<size_t>(j - i, INT16_MAX)),
                       static_cast<int16_t>(std::min<size_t>(k - i, INT16_MAX))};
        i = j;
    }
    return runs;
}

void Draw_OverLay_AlwaysOver(Map_Draw_Pass& pass) {
    const Attribute_Data& ad = pass.Attr;
    const int32_t always = Find_AlwaysOver_Set(ad);
    if (always < 0) return;
    std::vector<OverLayDataSet>& list = pass.Record.OverLay_Draw_List;
    const Total_Display kind = ad.Data_Info.Total_Mode;
    if (kind == Total_Display::Per_Layer) {
        list = Set_Entries(ad, always);
        OverLayDataSet own;
        if (Current_Display_Entry(ad, own)) list.push_back(own);
    } else if (kind == Total_Display::Overlay) {
        list = Set_Entries(ad, always);
        // The always set shown as the current set is drawn once.
        if (ad.Data_Info.Current_OverLay_Set != always) {
            const std::vector<OverLayDataSet> current = Set_Entries(ad, ad.Data_Info.Current_OverLay_Set);
            list.insert(list.end(), current.begin(), current.end());
        }
    }
    // Any other display kind draws the list of the last such drawing again.
    Sort_OverLay_byMode(ad, list);
    for (const OverLayDataSet& e : list) Draw_OverLay_Entry(pass, e);
}

void Draw_OverLay_Set(Map_Draw_Pass& pass) {
    const std::vector<OverLayDataSet> entries = Set_Entries(pass.Attr, pass.Attr.Data_Info.Current_OverLay_Set);
    const std::vector<Overlay_Run> runs = Get_Overlay_Runs(entries);
    Overlay_Placement& o = pass.Overlay;
    o.Drawing = true;
    for (size_t j = 0; j < entries.size(); ++j) {
        o.Entry_Index = static_cast<int32_t>(j);
        o.Run_Count = runs[j].Count;
        o.Run_Index = runs[j].Index;
        Draw_OverLay_Entry(pass, entries[j]);
    }
    // Back to the default placement, so that later drawing on this pass does not take over the
    // last entry's run.
    o = Overlay_Placement{};
}

void Draw_OverLay_Entry(Map_Draw_Pass& pass, const OverLayDataSet& e) {
    const Attribute_Data& ad = pass.Attr;
    if (!Valid_Layer(ad, e.Layer)) return;
    const Layer_Data& ly = ad.Layers[static_cast<size_t>(e.Layer)];
    // Entries may show layers of different dates.
    pass.Cache.Reset(static_cast<int32_t>(pass.Line_Drawn_Flag.size()));
    switch (e.Kind) {
    case Display_Single_Item:
        if (!Valid_Item(ad, e.Item_or_Set, e.Layer)) return;
        // Marks left by an earlier entry must not carry over into this area fill; the other modes
        // keep them.
        if (e.Mode == Solo_Mode::Paint || e.Mode == Solo_Mode::Hatch)
            std::fill(pass.Line_Drawn_Flag.begin(), pass.Line_Drawn_Flag.end(), 0);
        if (e.Mode == Solo_Mode::Isoline) Mark_Isoline_Grid_Stale(*pass.Isoline);
        Draw_Single_Item(pass, e.Item_or_Set, e.Layer, e.Mode);
        break;
    case Display_Graph: Draw_Graph_Set(pass, e.Layer, e.Item_or_Set); break;
    case Display_Label: Draw_Label_Set(pass, e.Layer, e.Item_or_Set); break;
    case Display_Trip: {
        const size_t t = static_cast<size_t>(ly.Trip.First + e.Item_or_Set);
        if (e.Item_or_Set < 0 || e.Item_or_Set >= ly.Trip.Num || t >= ad.Trip_DataSets.size()) return;
        // The period is stored before the drawer is called, and only once the index has passed
        // both the layer's count and the size of the dataset vector.
        pass.Record.Trip_Period_Start = ad.Trip_DataSets[t].Start_Time;
        pass.Record.Trip_Period_End = ad.Trip_DataSets[t].End_Time;
        Draw_Trip_Set(pass, e.Layer, e.Item_or_Set);
        break;
    }
    default: break;
    }
}
