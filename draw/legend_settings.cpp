/*
 * Builds the flat list of legend entries for one drawing from the attribute data and the
 * Legend_Context, and lets the list of positions grow with it. Make_Legend_Settings picks one
 * source (the always-overlay list, the current overlay set or the current layer's display), whose
 * helpers append to the same vector, and then adds the line-kind and dummy entries at the end. An
 * entry's index is its only tie to its position and to its counterpart in the previous drawing's
 * list, so the order of appending matters. The two Keep functions need that previous list and copy
 * sizes from it index by index.
 */
#include "draw/legend_settings.h"

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"

#include <algorithm>

namespace {

// The inner data of the symbol modes that have one.
const Inner_Data_Setting* Mode_Inner_Data(const Data_Item& it, Solo_Mode mode) {
    // Null means the mode has no inner data. For Class_Symbol the mode's settings are themselves
    // the inner data setting; the other modes hold theirs as a member.
    switch (mode) {
    case Solo_Mode::Symbol_Size: return &it.Settings.Size_Settings.Inner_Data;
    case Solo_Mode::Symbol_Count: return &it.Settings.Count_Settings.Inner_Data;
    case Solo_Mode::Class_Symbol: return &it.Settings.ClassMark_Settings;
    case Solo_Mode::Symbol_Rotation: return &it.Settings.Turn_Settings.Inner_Data;
    default: return nullptr;
    }
}

// The item and layer must be valid, as both callers check with Valid_Item before they come here.
void Add_Item_Entry(const Attribute_Data& ad, int32_t layer, int32_t item, Solo_Mode mode, Legend_Kind kind,
                    const std::string& title, std::vector<Legend_Setting>& list) {
    Legend_Setting e;
    e.Layer = layer;
    e.Item = item;
    e.Kind = kind;
    e.Mode = mode;
    e.Title = title;
    list.push_back(e);
    // This has to follow the push directly, since Add_Inner_Data_Legend rewrites the title of the
    // last entry in the list.
    if (const Inner_Data_Setting* inner = Mode_Inner_Data(Get_Item_Ref(ad, item, layer), mode))
        Add_Inner_Data_Legend(ad, *inner, item, layer, list);
}

// The mode of the legend of movement data drawn in a style: the class
// colours as paint's, the class lines as line's; a stored style of neither
// has no legend.
Solo_Mode Trip_Legend_Mode(Trip_Drawing style) {
    switch (style) {
    case Trip_Drawing::Paint: return Solo_Mode::Paint;
    case Trip_Drawing::Line: return Solo_Mode::Line;
    }
    // Reached when the stored number matches neither enumerator. The caller still appends an entry
    // with this mode, so it counts when positions are handed out.
    return Stored_Solo_Mode(-1);
}

// The legends of a movement dataset: its subject item, or its stay and move items.
void Add_Trip_Entries(const Attribute_Data& ad, int32_t layer, int32_t dataset, Legend_Kind kind,
                      std::vector<Legend_Setting>& list) {
    const Layer_Data& ly = ad.Layers[layer];
    const size_t d = static_cast<size_t>(ly.Trip.First + dataset);
    // The sign of dataset is tested on its own because the sum could still be a valid index: with
    // First = 3, dataset -1 gives 2, which lies before this layer's sets. A negative sum turns
    // into a huge size_t and fails the second test.
    if (dataset < 0 || d >= ad.Trip_DataSets.size()) return;
    const TripDataSet& t = ad.Trip_DataSets[d];
    // Items that fail Valid_Item are skipped, so a dataset may add fewer entries than it names.
    // The layer is a parameter because definition items live on a layer of their own.
    auto add = [&](int32_t on_layer, int32_t item, Trip_Drawing style) {
        if (!Valid_Item(ad, item, on_layer)) return;
        Legend_Setting e;
        e.Layer = on_layer;
        e.Item = item;
        e.Kind = kind;
        e.Mode = Trip_Legend_Mode(style);
        e.Title = Get_Data_Title(ad, item, on_layer);
        list.push_back(e);
    };
    if (t.Graph_Mode == Trip_Graph::Definition_Items) {
        add(Get_TripDefinition_Layer(ad), t.Definition_Item, t.Definition_Drawing);
    } else if (t.Graph_Mode == Trip_Graph::Layer_Items) {
        // The stored stay and move numbers are shifted by 2: 0 and 1 name no data item, 2 is item
        // 0 and 5 is item 3.
        if (t.Stay_Item >= 2) add(layer, t.Stay_Item - 2, t.Stay_Drawing);
        if (t.Move_Item >= 2) add(layer, t.Move_Item - 2, t.Move_Drawing);
    }
}

void Layer_Display_Entries(const Attribute_Data& ad, int32_t layer, std::vector<Legend_Setting>& list) {
    if (!Valid_Layer(ad, layer)) return;
    const Layer_Data& ly = ad.Layers[layer];
    switch (ly.Layer_Display_Type) {
    case Display_Single_Item:
        // The empty title lets the legend draw its own heading; if inner data follow,
        // Add_Inner_Data_Legend fills the title in.
        if (Valid_Item(ad, ly.Current_Item, layer))
            Add_Item_Entry(ad, layer, ly.Current_Item, Get_Data_Mode(ad, ly.Current_Item, layer),
                           Legend_Kind::Data_Item, "", list);
        break;
    case Display_Graph: {
        const size_t d = static_cast<size_t>(ly.Graph.First + ly.Graph.Current);
        if (ly.Graph.Current < 0 || d >= ad.Graph_DataSets.size()) break;
        Legend_Setting e;
        e.Layer = layer;
        e.Item = ly.Graph.Current;
        e.Kind = Legend_Kind::Graph_DataSet;
        e.Graph_Kind = ad.Graph_DataSets[d].Graph_Kind;
        list.push_back(e);
        break;
    }
    case Display_Trip: Add_Trip_Entries(ad, layer, ly.Trip.Current, Legend_Kind::Data_Item, list); break;
    default: break;  // label sets have no legend
    }
}

// The place of a new legend next to the previous one.
Point_Data Next_Position(const Point_Data& prev, const Legend_Context& lc) {
    Point_Data p = prev;
    // Each axis stops on its own and keeps its last value while the other goes on. From X = 0.90
    // the next place is 0.95, and the one after stays at 0.95 because 1.00 is not below 0.98.
    if (lc.Fractions) {
        if (prev.X + 0.05f < 0.98f) p.X = prev.X + 0.05f;
        if (prev.Y + 0.05f < 0.98f) p.Y = prev.Y + 0.05f;
    } else {
        // The step is 5 % of the whole map extent, but the limit is the visible rectangle. With an
        // extent 1000 wide and a visible edge at 320, places run 250, 300, 300.
        const float x = prev.X + (lc.Map_Extent.X2 - lc.Map_Extent.X1) * 0.05f;
        const float y = prev.Y + (lc.Map_Extent.Y2 - lc.Map_Extent.Y1) * 0.05f;
        if (x <= lc.Visible_Rect.X2) p.X = x;
        if (y <= lc.Visible_Rect.Y2) p.Y = y;
    }
    return p;
}

}  // namespace

void Add_Inner_Data_Legend(const Attribute_Data& ad, const Inner_Data_Setting& inner, int32_t item, int32_t layer,
                           std::vector<Legend_Setting>& list) {
    // All tests come before the title is changed, so an outer entry without usable inner data
    // keeps the title it was given.
    if (!inner.Flag || list.empty() || !Valid_Item(ad, inner.Data_Item, layer)) return;
    list.back().Title = Get_Data_Title(ad, item, layer);
    Legend_Setting e;
    e.Layer = layer;
    e.Item = inner.Data_Item;
    e.Kind = Legend_Kind::Data_Item;
    e.Mode = inner.Inner_Mode == 1 ? Solo_Mode::Hatch : Solo_Mode::Paint;
    e.Title = Get_Data_Title(ad, inner.Data_Item, layer);
    list.push_back(e);
}

void Add_Legend_Entries(const Attribute_Data& ad, const OverLayDataSet& entry, std::vector<Legend_Setting>& list) {
    if (!Valid_Layer(ad, entry.Layer)) return;
    const Layer_Data& ly = ad.Layers[entry.Layer];
    if (entry.Kind == Display_Single_Item && entry.Legend) {
        if (!Valid_Item(ad, entry.Item_or_Set, entry.Layer)) return;
        Solo_Mode mode = entry.Mode;
        // The entry's mode is replaced by the band mode of the item's isoline kind, so the legend
        // entry carries the mode the bands are drawn in.
        if (Solo_Mode_Of(mode).Legend == Mode_Legend::Isoline_Bands) {
            const Isoline_Kind kind = Get_Item_Ref(ad, entry.Item_or_Set, entry.Layer).Settings.Contour_Settings.Kind;
            if (!Isoline_Bands(kind)) return;  // plain isolines have no legend
            mode = Isoline_Kind_Of(kind).Band_Mode;
        }
        Add_Item_Entry(ad, entry.Layer, entry.Item_or_Set, mode, Legend_Kind::Data_Item,
                       Get_Data_Title(ad, entry.Item_or_Set, entry.Layer), list);
    } else if (entry.Kind == Display_Graph && entry.Legend) {
        const size_t d = static_cast<size_t>(ly.Graph.First + entry.Item_or_Set);
        if (entry.Item_or_Set < 0 || d >= ad.Graph_DataSets.size()) return;
        Legend_Setting e;
        e.Layer = entry.Layer;
        e.Item = entry.Item_or_Set;
        e.Kind = Legend_Kind::Graph_DataSet;
        e.Graph_Kind = ad.Graph_DataSets[d].Graph_Kind;
        e.Title = ad.Graph_DataSets[d].Title;
        list.push_back(e);
    } else if (entry.Kind == Display_Trip) {
        // The entry's Legend flag is not consulted for movement data. The Overlay_Trip kind marks
        // these entries as drawing nothing, yet they take up indexes and positions.
        Add_Trip_Entries(ad, entry.Layer, entry.Item_or_Set, Legend_Kind::Overlay_Trip, list);
    }
}

std::vector<Legend_Setting> Make_Legend_Settings(const Attribute_Data& ad, const Legend_Context& lc,
                                                 std::vector<Point_Data>& positions, int32_t& position_num) {
    std::vector<Legend_Setting> list;
    // A blank map drops only the legends of data; the line-kind and dummy legends below can still
    // be asked for.
    if (!lc.Blank_Map) {
        const Data_Header& h = ad.Data_Info;
        if (lc.Always_Overlay) {
            for (const OverLayDataSet& e : lc.Draw_List) Add_Legend_Entries(ad, e, list);
        } else if (h.Total_Mode == Total_Display::Overlay) {
            const size_t s = static_cast<size_t>(h.Current_OverLay_Set);
            if (h.Current_OverLay_Set >= 0 && s < ad.OverLay_Sets.size()) {
                const OverLay_Set& set = ad.OverLay_Sets[s];
                for (int32_t i = 0; i < set.Num; ++i) {
                    // A set is a run of Num entries in the shared stack starting at First. Indexes
                    // past the end of the stack are passed over one by one.
                    const size_t k = static_cast<size_t>(set.First + i);
                    if (k < ad.OverLay_Stack.size()) Add_Legend_Entries(ad, ad.OverLay_Stack[k], list);
                }
            }
        } else if (h.Total_Mode == Total_Display::Per_Layer) {
            Layer_Display_Entries(ad, h.Current_Layer, list);
        }
    }
    if (lc.LineKind_Legend) {
        Legend_Setting e;
        e.LineKind_Flag = true;
        list.push_back(e);
    }
    if (lc.Point_Dummy_Legend) {
        Legend_Setting e;
        e.Dummy_Flag = true;
        list.push_back(e);
    }
    const int32_t count = static_cast<int32_t>(list.size());
    // At least one position must exist before the clamp, whose upper bound may not be below 1. It
    // also gives the loop below a predecessor for its first new place.
    if (positions.empty()) positions.push_back(Point_Data{});
    position_num = std::clamp(position_num, 1, static_cast<int32_t>(positions.size()));
    if (count > position_num) {
        // Only the first position_num places count as set; later ones are overwritten, and the
        // vector may even shrink. With 10 places, position_num 3 and 5 legends, it is cut to 5,
        // and places 3 and 4 are derived from place 2. With fewer legends than places nothing
        // changes, so the spare places survive for a later drawing.
        positions.resize(static_cast<size_t>(count));
        for (int32_t i = position_num; i < count; ++i) positions[i] = Next_Position(positions[i - 1], lc);
        position_num = count;
    }
    return list;
}

namespace {

// Each entry of now that describes the same legend as the entry of old at
// its index, with that entry.
template <class F>
void Each_Same_Legend(const std::vector<Legend_Setting>& old, std::vector<Legend_Setting>& now, F f) {
    // Matching is by index only. If old is A, B and now is A, C, B, only A matches, and B keeps
    // the values it was made with. The title is not compared, so a renamed item still matches.
    for (size_t i = 0; i < now.size() && i < old.size(); ++i) {
        const Legend_Setting& o = old[i];
        Legend_Setting& n = now[i];
        if (o.LineKind_Flag == n.LineKind_Flag && o.Dummy_Flag == n.Dummy_Flag && o.Layer == n.Layer &&
            o.Item == n.Item && o.Kind == n.Kind && o.Mode == n.Mode && o.Graph_Kind == n.Graph_Kind)
            f(o, n);
    }
}

}  // namespace

void Keep_Legend_Box_Sizes(const std::vector<Legend_Setting>& old, std::vector<Legend_Setting>& now) {
    Each_Same_Legend(old, now, [](const Legend_Setting& o, Legend_Setting& n) {
        n.Box_Width = o.Box_Width;
        n.Box_Height = o.Box_Height;
    });
}

void Keep_Legend_Column_Heights(const std::vector<Legend_Setting>& old, std::vector<Legend_Setting>& now) {
    Each_Same_Legend(old, now, [](const Legend_Setting& o, Legend_Setting& n) { n.Column_Height = o.Column_Height; });
}
