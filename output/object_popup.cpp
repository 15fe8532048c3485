/*
 * Works out what a popup offers for a point on the output map, lists the attributes of a row and
 * searches objects by name. Build_Object_Popup runs the hit test first, and the row, layer, item
 * and kind left in the target steer the steps after it. Popup and attribute list both take their
 * links from Row_Link_Addresses and pair them by position with the parts of URL_Name. The settings
 * and data are read through the const env and the results are returned by value.
 */
#include "common/text_split.h"
#include "output/object_popup.h"

#include <algorithm>

#include "common/numbers.h"

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"

namespace {

// The unit comes back through the last argument, so the value has to be fetched before the two are
// joined.
std::string Item_Value_Text(const Hit_Test_Env& env, int32_t row, int32_t item, int32_t layer) {
    std::string unit;
    const Data_Variant v = Get_Data_Value_Text(env.Attr, row, item, layer, env.Style.Missing_Legend.Word, unit);
    return Data_Variant_Text(v) + unit;
}

}  // namespace

std::vector<std::string> Row_Link_Addresses(const Attribute_Data& ad, int32_t row, int32_t layer) {
    const Layer_Object o = Get_LayerObject(ad, row, layer);
    if (o.URL_Address.empty()) return {};
    return Tab_Parts(o.URL_Address);
}

Object_Popup Build_Object_Popup(const Hit_Test_Env& env, float X, float Y) {
    const Attribute_Data& ad = env.Attr;
    Object_Popup p;
    Find_Object_At(env, X, Y, p.Target);
    // t refers to the target inside p, which Find_Object_At has just filled; it is not a second
    // copy.
    const Object_Hit& t = p.Target;
    if (Check_Contour_in(env)) {
        const int32_t c = Near_Contour(env, X, Y);
        // A negative index means no isoline is near. The index must be tested before it is cast
        // and used.
        if (c >= 0) {
            const Drawn_Isoline& d = env.Record.Drawn_Isolines[size_t(c)];
            p.Panel3 = "等値線" + General_Number_Text(d.Level) + Get_Data_Unit(ad, d.Item, d.Layer);
            p.Contour_Value = true;
        }
    }
    if (t.Row < 0) {
        // With no object under the pointer the popup still opens for an isoline alone; the object
        // items then keep their disabled defaults.
        p.Show = p.Contour_Value;
        return p;
    }
    p.Show = true;
    p.Property = p.ObjName = p.ObjName_Suchi = p.Suchi = p.HyperLink = true;
    p.Target_Name = Get_Object_Name_Variant(ad, t.Row, t.Layer);
    p.Property_Caption = p.Target_Name + "の属性データ";
    const Layer_Object o = Get_LayerObject(ad, t.Row, t.Layer);
    if (env.Map.Current_Map_Info.Time_Mode) {
        p.TimeSeries = true;
        p.TimeSeries_Caption =
            p.Target_Name + (o.Kind == Layer_Object_Kind::Synthetic_Object ? "の構成" : "の時間変化");
    }
    const int32_t shape = ad.Layers[size_t(t.Layer)].Shape;
    bool symbol = false, label = false;
    switch (t.Kind) {
    case Display_Single_Item: {
        p.Target_Value_Text = Item_Value_Text(env, t.Row, t.Item, t.Layer);
        symbol = Has_Shape(Solo_Mode_Of(Get_Item_Ref(ad, t.Item, t.Layer).Mapping_Mode).Symbol_Point_Shapes, shape);
        break;
    }
    case Display_Graph: {
        // A negative sum becomes a huge size_t, so the one comparison below rejects an index
        // outside the data sets at either end.
        const size_t g = size_t(ad.Layers[size_t(t.Layer)].Graph.First + t.Item);
        if (g < ad.Graph_DataSets.size())
            for (int32_t slot : ad.Graph_DataSets[g].Item) {
                // Slots count items from 1, and 0 or less is an empty slot: slot 3 reads item 2.
                if (slot <= 0) continue;
                p.Target_Value_Text += Get_Data_Title(ad, slot - 1, t.Layer) + ":" +
                                       Item_Value_Text(env, t.Row, slot - 1, t.Layer) + "\r\n";
            }
        symbol = shape != Layer_Line;
        break;
    }
    case Display_Label:
        // Takes back two of the items enabled above for every object; the other three stay on.
        p.ObjName_Suchi = p.Suchi = false;
        label = true;
        break;
    default: break;
    }
    float cx = 0, cy = 0;
    Get_LayerObject_Point(ad, env.Map, cx, cy, t.Row, t.Layer);
    // The first flag says the position can be set, the second that it can be put back. The second
    // needs a stored position that differs from the point just computed, since otherwise there is
    // nothing to undo.
    p.Symbol_Point = {symbol, symbol && (o.Symbol_Point.X != cx || o.Symbol_Point.Y != cy)};
    p.Label_Point = {label, label && (o.Label_Point.X != cx || o.Label_Point.Y != cy)};
    const std::vector<std::string> addresses = Row_Link_Addresses(ad, t.Row, t.Layer);
    const std::vector<std::string> names = Tab_Parts(o.URL_Name);
    // A link without a name, or with an empty one, shows its address, so no caption is left with
    // the suffix alone. Names beyond the last address are ignored.
    for (size_t i = 0; i < addresses.size(); ++i)
        p.Links.push_back((i < names.size() && !names[i].empty() ? names[i] : addresses[i]) + "へリンク");
    return p;
}

std::vector<std::pair<std::string, std::string>> Object_Attribute_Rows(const Hit_Test_Env& env, int32_t row,
                                                                       int32_t layer) {
    const Attribute_Data& ad = env.Attr;
    std::vector<std::pair<std::string, std::string>> rows;
    for (int32_t i = 0; i < ad.Layers[size_t(layer)].Item_Num; ++i) {
        std::string unit;
        // The unit returned here is not used: the row takes the parenthesised unit instead, so
        // joining both would show it twice.
        const Data_Variant v = Get_Data_Value_Text(ad, row, i, layer, env.Style.Missing_Legend.Word, unit);
        rows.emplace_back(Get_Data_Title(ad, i, layer), Data_Variant_Text(v) + Get_Data_Unit_Paren(ad, i, layer));
    }
    const std::vector<std::string> addresses = Row_Link_Addresses(ad, row, layer);
    if (!addresses.empty()) {
        const std::vector<std::string> names = Tab_Parts(Get_LayerObject(ad, row, layer).URL_Name);
        rows.emplace_back("", "");
        rows.emplace_back("ホームページ", "");
        // Unlike the popup captions, a missing name stays empty here, as the address has its own
        // column.
        for (size_t i = 0; i < addresses.size(); ++i)
            rows.emplace_back(i < names.size() ? names[i] : std::string(), addresses[i]);
    }
    return rows;
}

Object_Search_Hit Search_Object(const Hit_Test_Env& env, const std::string& name) {
    const Attribute_Data& ad = env.Attr;
    // A map object's names, every entry's first and second: the names the
    // data join accepts.
    auto map_name = [&](const Layer_Object& o) {
        // Only map objects refer to an entry of Object_Data. The number is checked at both ends
        // before it is used as an index.
        if (o.Kind != Layer_Object_Kind::Map_Object || o.Object_Number < 0 ||
            o.Object_Number >= int32_t(env.Map.Object_Data.size()))
            return false;
        const Map_Object& m = env.Map.Object_Data[size_t(o.Object_Number)];
        // Bounded by the stored count and by the real size of Names, so a count that is too large
        // does not read past the end.
        for (int32_t l = 0; l < m.Name_Num && l < int32_t(m.Names.size()); ++l)
            if (m.Names[size_t(l)].Name1 == name || m.Names[size_t(l)].Name2 == name) return true;
        return false;
    };
    Object_Search_Hit h;
    // First the rows' own names, then the map objects' other names.
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass covers all layers before the second begins. A row of the last layer whose
        // own name matches therefore wins over a row of layer 0 that matches only through its map
        // object.
        for (int32_t L = 0; L < ad.Data_Info.Layer_Num; ++L) {
            const Layer_Data& ly = ad.Layers[size_t(L)];
            for (int32_t i = 0; i < ly.Object_Num; ++i) {
                const Layer_Object& o = ad.Layer_Objects[size_t(ly.First_Object + i)];
                // The name is compared first, so the drawn check runs for matching rows only. A
                // match that was not drawn does not end the search; later rows and the second pass
                // still get their turn.
                if ((pass == 0 ? o.Name != name : !map_name(o)) || !Check_Object_Drawn(env, i, L)) continue;
                h.Layer = L;
                h.Row = i;
                h.Point = o.Symbol_Point;
                const Rect_Data& v = env.Ctx.Map_View.View_Rect;
                if (ly.Shape == Layer_Point) {
                    // An eighth on each side makes the new view a quarter of the present one: a
                    // view 800 wide gives a half width of 100, so 200 in all.
                    h.Half_Width = (v.X2 - v.X1) / 8;
                    h.Half_Height = (v.Y2 - v.Y1) / 8;
                } else {
                    // Five times the object's rectangle; a side without length
                    // (a straight line, a single point) takes a quarter of the
                    // view's, as on point layers, so that the view keeps a size.
                    const Rect_Data r = Get_LayerObject_Rect(ad, env.Map, i, L);
                    // These are half sizes: an object 40 wide gives 100, a view 200 wide.
                    h.Half_Width = (r.X2 - r.X1) * 5 / 2;
                    h.Half_Height = (r.Y2 - r.Y1) * 5 / 2;
                    // Written as a negated comparison so that a NaN is replaced as well as a zero
                    // or negative size.
                    if (!(h.Half_Width > 0)) h.Half_Width = (v.X2 - v.X1) / 8;
                    if (!(h.Half_Height > 0)) h.Half_Height = (v.Y2 - v.Y1) / 8;
                }
                return h;
            }
        }
    }
    return h;
}
