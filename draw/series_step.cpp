/*
 * Draws one series entry by steering the ordinary Draw_Map through the settings in ad. The step is
 * first resolved to a stack entry and range-checked. Scope guards then save each setting just
 * before it is overwritten, the entry's values go in, Draw_Map runs, and the title is recorded.
 * The guards undo the changes in reverse order on the way out. A rejected entry gives a default
 * result and leaves the record untouched.
 */
#include "draw/series_step.h"

#include "attrdata/accessors.h"

namespace {

// Puts the values back when the drawing ends, however it ends.
template <class T> class Restore {
public:
    // Saves the value at construction, so a guard must be declared before the setting is changed.
    explicit Restore(T& place) : place_(place), saved_(place) {}
    ~Restore() { place_ = saved_; }
    // A copy would write the saved value back a second time.
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    // The place must outlive the guard, so the lists in ad must not reallocate during a drawing.
    T& place_;
    T saved_;
};

}  // namespace

Map_Draw_Result Series_Mapping(Draw_Context& ctx, const Map_Draw_Target& target, Attribute_Data& ad,
                               Map_Draw_Data& data, Map_Draw_Record& record, Map_Accessory_Drawer& drawer,
                               Draw_Progress* progress, const Print_Window_Position* window) {
    Map_Draw_Result none;
    // Draw_Map gets only data, so the settings changed in ad reach it only if both are one object.
    if (&data.Attr != &ad) return none;
    // The window position and the stale isoline mark are applied even when the step is then
    // rejected.
    if (window) {
        ctx.Map_View.Print_Window_Pos.Left = window->Left;
        ctx.Map_View.Print_Window_Pos.Top = window->Top;
    }
    if (data.Isoline) Mark_Isoline_Grid_Stale(*data.Isoline);
    Data_Header& h = ad.Data_Info;
    const int32_t set_index = h.Current_Series_Set;
    if (set_index < 0 || set_index >= h.Series_Set_Num || static_cast<size_t>(set_index) >= ad.Series_Sets.size())
        return none;
    const Series_Set& set = ad.Series_Sets[static_cast<size_t>(set_index)];
    // First 4 and step 2 select stack entry 6; a negative sum becomes huge here but is refused
    // before use.
    const size_t k = static_cast<size_t>(set.First + data.Series_Step);
    if (data.Series_Step < 0 || data.Series_Step >= set.Num || set.First < 0 || k >= ad.Series_Stack.size())
        return none;
    const SeriesDataSet entry = ad.Series_Stack[k];

    Restore<Total_Display> keep_mode(h.Total_Mode);
    h.Total_Mode = entry.Kind;
    if (entry.Kind == Total_Display::Overlay) {
        if (entry.Item < 0 || entry.Item >= h.OverLay_Set_Num ||
            static_cast<size_t>(entry.Item) >= ad.OverLay_Sets.size())
            return none;
        Restore<int32_t> keep_set(h.Current_OverLay_Set);
        h.Current_OverLay_Set = entry.Item;
        Map_Draw_Result r = Draw_Map(ctx, target, data, record, drawer, progress);
        record.Series_Title = ad.OverLay_Sets[static_cast<size_t>(entry.Item)].Title;
        return r;
    }
    if (entry.Kind != Total_Display::Per_Layer || !Valid_Layer(ad, entry.Layer)) return none;
    Layer_Data& ly = ad.Layers[static_cast<size_t>(entry.Layer)];
    Restore<int32_t> keep_type(ly.Layer_Display_Type), keep_layer(h.Current_Layer);
    ly.Layer_Display_Type = entry.Display_Type;
    h.Current_Layer = entry.Layer;
    // The dataset block of the display type and the title of its dataset.
    auto draw_dataset = [&](DataSet_Block& block, auto& list) {
        // Item counts from the start of the layer's block: First 5 and Item 2 give list element 7.
        if (entry.Item < 0 || entry.Item >= block.Num || static_cast<size_t>(block.First + entry.Item) >= list.size())
            return none;
        Restore<int32_t> keep_current(block.Current);
        block.Current = entry.Item;
        Map_Draw_Result r = Draw_Map(ctx, target, data, record, drawer, progress);
        record.Series_Title = list[static_cast<size_t>(block.First + entry.Item)].Title;
        return r;
    };
    switch (entry.Display_Type) {
    case Display_Single_Item: {
        if (!Valid_Item(ad, entry.Item, entry.Layer)) return none;
        Data_Item& item = Get_Item_Ref(ad, entry.Item, entry.Layer);
        Restore<int32_t> keep_item(ly.Current_Item);
        Restore<Solo_Mode> keep_item_mode(item.Mapping_Mode);
        ly.Current_Item = entry.Item;
        // The entry's mode is used for single items only; the dataset displays ignore it.
        item.Mapping_Mode = entry.Mode;
        Map_Draw_Result r = Draw_Map(ctx, target, data, record, drawer, progress);
        record.Series_Title = Get_Data_Title(ad, entry.Item, entry.Layer);
        return r;
    }
    case Display_Graph: return draw_dataset(ly.Graph, ad.Graph_DataSets);
    case Display_Label: return draw_dataset(ly.Label, ad.Label_DataSets);
    case Display_Trip: return draw_dataset(ly.Trip, ad.Trip_DataSets);
    default: return none;
    }
}
