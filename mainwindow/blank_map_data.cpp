/*
 * Builds attribute data from the map and a choice of object groups per layer.
 * Check_Blank_Map_Layers has to pass first: Build_Blank_Map_Data takes a layer's default
 * attributes from the group of a single object, which holds for the whole layer only when its
 * groups agree in them. Finish_Blank_Map_Classes works on the built layers and finds the group
 * again through each layer's first row. The caption serves both the warnings and the layer names.
 */
#include "mainwindow/blank_map_data.h"

#include "attrdata/accessors.h"
#include "attrdata/mode_styles.h"
#include "common/text_split.h"
#include "mapdata/dates.h"
#include "mapdata/map_build.h"
#include "mapdata/time_query.h"

// With the flags {true, false, true} over groups A, B and C the text is "レイヤ:A;C". The loop stops
// at the shorter of the two lists, so flags and groups may differ in number. Build_Blank_Map_Data
// cuts the prefix off again, so a change to it must be made there too.
std::string Blank_Map_Layer_Caption(const Map_Data& map, const Blank_Map_Layer& layer) {
    std::string c = "レイヤ:";
    bool first = true;
    for (size_t g = 0; g < layer.Groups.size() && g < map.ObjectKind_Data.size(); ++g)
        if (layer.Groups[g]) {
            c += (first ? "" : ";") + map.ObjectKind_Data[g].Name;
            first = false;
        }
    if (map.Current_Map_Info.Time_Mode) c += "(" + Get_Date_String(layer.Date) + ")";
    return c;
}

// Every flagged group is compared with the first flagged one, which is enough because equality
// carries over between the others. No flag or a single flag passes; Check_Blank_Map_Layers rejects
// the empty choice by its object count before it calls this. The message is written only on a
// refusal.
bool Check_ObjGroup_Compatible(const Map_Data& map, const std::vector<bool>& groups, std::string& message) {
    const Object_Kind* ref = nullptr;
    for (size_t g = 0; g < groups.size() && g < static_cast<size_t>(map.Current_Map_Info.ObjectKind_Num); ++g) {
        if (!groups[g]) continue;
        const Object_Kind& k = map.ObjectKind_Data[g];
        if (!ref) {
            ref = &k;
            continue;
        }
        if (k.Shape != ref->Shape) {
            message = "異なる形状のオブジェクトグループが選択されています。";
            return false;
        }
        if (k.Type != ref->Type) {
            message = "異なるオブジェクトのタイプのオブジェクトグループが選択されています。";
            return false;
        }
        if (k.DefAttr_Num != ref->DefAttr_Num) {
            message = "初期属性数が異なるオブジェクトグループが選択されています。";
            return false;
        }
        // The counts were found equal just above, so the index is valid in both attribute lists.
        for (int32_t a = 0; a < k.DefAttr_Num; ++a)
            if (k.DefAttr[static_cast<size_t>(a)].Title != ref->DefAttr[static_cast<size_t>(a)].Title ||
                k.DefAttr[static_cast<size_t>(a)].Unit != ref->DefAttr[static_cast<size_t>(a)].Unit) {
                message = "初期属性のタイトルまたは単位が異なるオブジェクトグループが選択されています。";
                return false;
            }
    }
    return true;
}

std::string Check_Blank_Map_Layers(const Map_Data& map, const std::string& map_file_name,
                                   const std::vector<Blank_Map_Layer>& layers) {
    if (map_file_name.empty()) return "地図ファイルが指定してありません。";
    const std::vector<int32_t> counts = Count_Objects_per_ObjGroup(map);
    for (const Blank_Map_Layer& l : layers) {
        // Summed in 64 bits, so adding up many 32-bit group counts cannot overflow.
        int64_t n = 0;
        for (size_t g = 0; g < l.Groups.size() && g < counts.size(); ++g)
            if (l.Groups[g]) n += counts[g];
        const std::string caption = Blank_Map_Layer_Caption(map, l);
        if (n == 0) return caption + "にはオブジェクトが含まれていません。";
        std::string why;
        if (!Check_ObjGroup_Compatible(map, l.Groups, why)) return caption + ":" + why;
    }
    // Dates are looked at only after every layer has passed the group checks, so a bad group in
    // the last layer is reported before a missing date in the first. Without time mode an unset
    // date is accepted.
    if (map.Current_Map_Info.Time_Mode)
        for (const Blank_Map_Layer& l : layers)
            if (l.Date == -1) return "レイヤごとに時期を設定してください。";
    return {};
}

void Build_Blank_Map_Data(Attribute_Data& ad, const Attribute_Env& env, const Map_Data& map,
                          const std::string& map_file_name, const std::vector<Blank_Map_Layer>& layers) {
    Redim_HAIRETU_Majar(ad, false);
    ad.Data_Info.Map_File = map_file_name;
    ad.Data_Info.Map_Attached = false;
    for (const Blank_Map_Layer& entry : layers) {
        std::vector<Layer_Object> rows;
        int16_t kind = 0;
        int32_t last_group = -1;
        for (int32_t o = 0; o < map.Current_Map_Info.Object_Num; ++o) {
            const Map_Object& obj = map.Object_Data[static_cast<size_t>(o)];
            // The range tests come before the lookup, so an object with a negative kind, or one
            // beyond the flags, is passed over and not used as an index.
            if (obj.Kind < 0 || static_cast<size_t>(obj.Kind) >= entry.Groups.size() || !entry.Groups[obj.Kind])
                continue;
            // Set before the name test on purpose of order: a layer whose objects all lack a name
            // at its date has no rows, yet still gets the items of its group.
            last_group = obj.Kind;
            std::string name1, name2, full;
            if (!Get_Object_Name_at_Time(map, o, entry.Date, name1, name2, full)) continue;
            Layer_Object row;
            row.Object_Number = o;
            row.Name = name1;
            row.Kind = Layer_Object_Kind::Map_Object;
            float x = 0, y = 0;
            Get_CenterPoint_at_Time(map, o, entry.Date, x, y);
            row.Symbol_Point = {x, y};
            row.Label_Point = row.Symbol_Point;
            rows.push_back(row);
            // The layer takes the shape of the last object accepted, and stays 0 when there is no
            // row.
            kind = obj.Shape;
        }
        const std::string caption = Blank_Map_Layer_Caption(map, entry);
        // The prefix is measured in bytes, as substr counts them: "レイヤ:A;C" becomes "A;C".
        const std::string name = caption.substr(std::string("レイヤ:").size());
        Add_Layer(ad, env, name, kind, entry.Date, static_cast<int32_t>(rows.size()), 0);
        // Read after Add_Layer, when the new layer is the last one; its rows are then filled from
        // First_Object on in the array that the layers share.
        const int32_t L = ad.Data_Info.Layer_Num - 1;
        Layer_Data& layer = ad.Layers[static_cast<size_t>(L)];
        for (size_t r = 0; r < rows.size(); ++r)
            ad.Layer_Objects[static_cast<size_t>(layer.First_Object) + r] = rows[r];

        // Any group of the layer would serve here, since the checks required the same attribute
        // count, titles and units. There is none when no object matched.
        const Object_Kind* group = last_group >= 0 ? &map.ObjectKind_Data[static_cast<size_t>(last_group)] : nullptr;
        if (!group || group->DefAttr_Num == 0) {
            Add_DataItem(ad, env, L, "地図表示", "CAT", std::vector<std::string>(rows.size()), false);
        } else {
            for (int32_t a = 0; a < group->DefAttr_Num; ++a) {
                std::vector<std::string> texts(rows.size());
                for (size_t r = 0; r < rows.size(); ++r) {
                    // The object's attribute text is split again for each attribute. With fewer
                    // fields than attributes the rest stay empty: two fields for three attributes
                    // leave the third text empty.
                    std::vector<std::string> fields;
                    Split_Line_Data(map.Object_Data[static_cast<size_t>(rows[r].Object_Number)].DefAttr_Data, 2,
                                    fields);
                    if (static_cast<size_t>(a) < fields.size()) texts[r] = fields[static_cast<size_t>(a)];
                }
                const DefAttr_Item& item = group->DefAttr[static_cast<size_t>(a)];
                Add_DataItem(ad, env, L, item.Title, item.Unit, texts, true);
            }
        }
    }
}

// The total adds up the default attributes of each layer that has rows. Layers with 0 and 3 give 3
// and so false, though the first may still have its class painted white. Layers without rows add
// nothing, as they have no object to lead to a group.
bool Finish_Blank_Map_Classes(Attribute_Data& ad, const Map_Data& map) {
    int32_t total = 0;
    for (int32_t L = 0; L < ad.Data_Info.Layer_Num; ++L) {
        const Layer_Data& layer = ad.Layers[static_cast<size_t>(L)];
        if (layer.Object_Num == 0) continue;
        const int32_t object = ad.Layer_Objects[static_cast<size_t>(layer.First_Object)].Object_Number;
        const int32_t group = map.Object_Data[static_cast<size_t>(object)].Kind;
        const int32_t n = map.ObjectKind_Data[static_cast<size_t>(group)].DefAttr_Num;
        total += n;
        // The first class of the layer's own current item (not the class
        // whose number is the layer's index, which may be another layer's).
        if (n == 0 && layer.Shape != Layer_Line && layer.Item_Num > 0) {
            const Data_Item& item = Get_Item_Ref(ad, layer.Current_Item, L);
            // An item without classes has nothing to paint, and its First_Class must not be used
            // as an index.
            if (item.Class_Num > 0) ad.Classes[static_cast<size_t>(item.First_Class)].Color = RGB_Color(255, 255, 255);
        }
    }
    return total == 0;
}
