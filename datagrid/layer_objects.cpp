/*
 * Edits and lists what belongs to the objects of a layer, working directly on the attribute data
 * the caller passes in. Links live in two Tab-joined fields whose entries pair up by place, dummy
 * objects in a vector of which the stored count marks the part in use, and synthetic objects in
 * one list that the layers share by ranges. For dummy and synthetic objects the stored counts are
 * held against the real vector sizes before they steer a loop. Copying a legend takes a snapshot
 * of the source first and then changes one destination after another.
 */
#include "datagrid/layer_objects.h"

#include <string_view>

#include "attrdata/accessors.h"
#include "attrdata/class_division.h"
#include "common/text_split.h"
#include "mapdata/dates.h"
#include "mapdata/map_load.h"
#include "mapdata/time_query.h"


// ---- links ---------------------------------------------------------------------------------------

std::vector<Link_Entry> Read_Object_Links(const Layer_Object& object) {
    std::vector<Link_Entry> links;
    // The addresses alone decide how many links there are: the addresses "a" and "b" with the
    // single name "x" give {x, a} and {"", b}. Without an address the names are not read at all.
    if (!object.URL_Address.empty())
        for (std::string& a : Tab_Parts(object.URL_Address)) links.push_back({"", std::move(a)});
    if (!links.empty()) {
        const std::vector<std::string> names = Tab_Parts(object.URL_Name);
        for (size_t i = 0; i < names.size() && i < links.size(); ++i) links[i].Name = names[i];
    }
    // Storing this placeholder unchanged writes a name but an empty address, so the next read
    // finds no address and arrives at the same placeholder again.
    if (links.empty()) links.push_back({"リンク", ""});
    return links;
}

void Store_Object_Links(Layer_Object& object, const std::vector<Link_Entry>& links) {
    object.URL_Name.clear();
    object.URL_Address.clear();
    // The Tab goes before every entry but the first, also around empty ones; otherwise a link
    // without a name would shift the later names onto the wrong addresses. The entries must hold
    // no Tab of their own, since Read_Object_Links splits on it.
    for (size_t i = 0; i < links.size(); ++i) {
        if (i > 0) object.URL_Name += '\t', object.URL_Address += '\t';
        object.URL_Name += links[i].Name;
        object.URL_Address += links[i].Address;
    }
}

std::string Link_List_Text(const Link_Entry& link) { return link.Name + "/" + link.Address; }

// ---- synthetic objects -------------------------------------------------------------------------

std::vector<int32_t> Synthetic_Layers(const Attribute_Data& ad) {
    std::vector<int32_t> layers;
    const int32_t n = std::min<int64_t>(ad.Data_Info.Layer_Num, ad.Layers.size());
    for (int32_t L = 0; L < n; ++L)
        if (ad.Layers[L].Synthetic_Num > 0) layers.push_back(L);
    return layers;
}

std::string Synthetic_Object_Listing(const Attribute_Data& ad) {
    std::string text;
    const auto count = static_cast<int64_t>(ad.Synthetic_Objects.size());
    for (int32_t L : Synthetic_Layers(ad)) {
        const Layer_Data& layer = ad.Layers[L];
        // The header takes its dates from the first synthetic object, so a layer whose range
        // starts outside the list is left out whole, header included.
        if (layer.First_Synthetic < 0 || layer.First_Synthetic >= count) continue;
        const SyntheticObject& first = ad.Synthetic_Objects[layer.First_Synthetic];
        text += layer.Name + "\t" + Get_Date_String(first.Start_Date) + "\t" + Get_Date_String(first.End_Date) + "\r\n";
        for (int64_t k = layer.First_Synthetic; k < layer.First_Synthetic + layer.Synthetic_Num && k < count; ++k) {
            const SyntheticObject& s = ad.Synthetic_Objects[k];
            text += s.Name + "\t";
            for (const SyntheticObject_Member& m : s.Members) text += m.Name + "\t";
            text += "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

void Apply_Synthetic_Object_Names(Attribute_Data& ad) {
    const auto count = static_cast<int64_t>(ad.Synthetic_Objects.size());
    const auto rows = static_cast<int64_t>(ad.Layer_Objects.size());
    for (int32_t L : Synthetic_Layers(ad)) {
        const Layer_Data& layer = ad.Layers[L];
        for (int64_t r = layer.First_Object; r < layer.First_Object + layer.Object_Num && r < rows; ++r) {
            Layer_Object& o = ad.Layer_Objects[r];
            // Object_Number of a synthetic row is a place in the list of the whole data, not one
            // counted from the layer's First_Synthetic.
            if (o.Kind == Layer_Object_Kind::Synthetic_Object && o.Object_Number >= 0 && o.Object_Number < count)
                o.Name = ad.Synthetic_Objects[o.Object_Number].Name;
        }
    }
}

// ---- dummy objects -------------------------------------------------------------------------------

Dummy_Add_Result Add_Dummy_Objects(Layer_Data& layer, const Map_Data& map, const ObjectName_Index_Info& index,
                                   const Name_Match_Rules& rules, const std::vector<std::string>& names) {
    Dummy_Add_Result result;
    // Only the first Dummy_Num entries count as present, and never more than the vector holds; a
    // negative count is taken as 0.
    const size_t before = std::min<size_t>(std::max(layer.Dummy_Num, 0), layer.Dummy_Objects.size());
    std::vector<Dummy_Object> added;
    for (const std::string& name : names) {
        bool present = false;
        // Names are compared only with the objects present before the call, so keeping `names`
        // free of repeats is up to the caller; the result of Dummy_Names_from_Text is.
        for (size_t k = 0; k < before && !present; ++k) present = layer.Dummy_Objects[k].Name == name;
        if (present) {
            result.Problems.push_back(name + "は既にダミーオブジェクトに含まれています。");
            continue;
        }
        const int32_t object = Get_ObjectNumber_by_Name(index, rules, name, layer.Date);
        Dummy_Object d;
        // The number is tested first so that a failed lookup never reaches the point query, which
        // also fills in d.Point. In the report, a layer date of -1 selects the wording that does
        // not mention the period.
        if (object < 0 || !Get_CenterPoint_at_Time(map, object, layer.Date, d.Point.X, d.Point.Y)) {
            // An object without a representative point at the date cannot
            // be shown there: it is reported like a missing one.
            result.Problems.push_back("オブジェクト" + name +
                                      (layer.Date == -1 ? "が見つかりません。" : "が存在しないか、時期が異なっています。"));
            continue;
        }
        d.Object_Number = object;
        d.Name = name;
        added.push_back(std::move(d));
    }
    // Cuts off entries beyond the counted part, so that the new ones follow directly. With 3
    // objects in use and 2 added, First_New is 3 and Dummy_Num becomes 5.
    layer.Dummy_Objects.resize(before);
    if (!added.empty()) result.First_New = static_cast<int32_t>(before);
    for (Dummy_Object& d : added) layer.Dummy_Objects.push_back(std::move(d));
    layer.Dummy_Num = static_cast<int32_t>(layer.Dummy_Objects.size());
    result.All_Added = result.Problems.empty();
    return result;
}

std::vector<std::string> Dummy_Names_from_Text(const std::string& text) {
    std::vector<std::string> lines, cells;
    if (Split_Text_Lines(text, false, lines, Delimiter_Tab) == 0) return cells;
    for (const std::string& line : lines)
        for (std::string& cell : Tab_Parts(line)) {
            // Both searches fail together on a blank cell, which then becomes an empty string and
            // is removed after the merging of repeats below. The cells "A", " B", "A", "" thus end
            // as "A", "B".
            const size_t a = cell.find_first_not_of(" \t\r\n"), b = cell.find_last_not_of(" \t\r\n");
            cells.push_back(a == std::string::npos ? std::string() : cell.substr(a, b - a + 1));
        }
    const int32_t n = Unique_String_Array(static_cast<int32_t>(cells.size()), cells);
    cells.resize(static_cast<size_t>(n));
    std::erase(cells, std::string());
    return cells;
}

void Delete_Dummy_Objects(Layer_Data& layer, const std::vector<bool>& selected) {
    std::vector<Dummy_Object> kept;
    // A flag list shorter than the objects is allowed: objects without a flag are kept.
    for (size_t k = 0; k < layer.Dummy_Objects.size() && k < size_t(std::max(layer.Dummy_Num, 0)); ++k)
        if (k >= selected.size() || !selected[k]) kept.push_back(layer.Dummy_Objects[k]);
    layer.Dummy_Objects = std::move(kept);
    layer.Dummy_Num = static_cast<int32_t>(layer.Dummy_Objects.size());
}

// ---- legend settings -----------------------------------------------------------------------------

int32_t Legend_Paste_Type(int32_t source_type) {
    return source_type == Data_Numeric || source_type == Data_Category ? source_type : -1;
}

void Copy_Legend_Settings(Attribute_Data& ad, int32_t source_layer, int32_t source_item, int32_t destination_layer,
                          const std::vector<int32_t>& destination_items, const std::array<bool, Solo_Mode_Count>& modes,
                          bool origin, const std::vector<float>& row_areas) {
    const Data_Item source = Get_DataItem(ad, source_item, source_layer);
    const int32_t type = Legend_Paste_Type(source.Data_Type);
    if (type < 0) return;
    // The item and its classes are both copies, because the destinations are written into the same
    // `ad`. The type test above comes first, so a string source never gets as far as its class
    // range.
    const std::vector<Class_Data> classes(ad.Classes.begin() + source.First_Class,
                                          ad.Classes.begin() + source.First_Class + source.Class_Num);
    Legend_Copy_Flags flags;
    auto on = [&modes](Solo_Mode m) { return modes[static_cast<size_t>(Stored_Number(m))]; };
    flags.Paint = on(Solo_Mode::Paint);
    flags.Size = on(Solo_Mode::Symbol_Size);
    flags.Count = on(Solo_Mode::Symbol_Count);
    flags.Contour = on(Solo_Mode::Isoline);
    flags.Hatch = on(Solo_Mode::Hatch);
    flags.ClassMark = on(Solo_Mode::Class_Symbol);
    flags.Lines = on(Solo_Mode::Line);
    flags.Turn = on(Solo_Mode::Symbol_Rotation);
    flags.Line_Origin = origin;
    for (int32_t item : destination_items) {
        // Validity has to be checked before Get_Data_Kind looks at the item. A destination that
        // fails any of the three tests is passed over and the rest still get the legend.
        if (!Valid_Item(ad, item, destination_layer)) continue;
        if (destination_layer == source_layer && item == source_item) continue;
        if (Get_Data_Kind(ad, item, destination_layer) != type) continue;
        Copy_Legend_Setting(ad, item, destination_layer, source, classes, flags, row_areas);
    }
}
