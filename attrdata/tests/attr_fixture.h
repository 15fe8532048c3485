// Small data sets for the attribute tests: a map with a few object groups
// (one of them a mesh group), recognisable default styles, and helpers that
// add layers with named rows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrdata/accessors.h"
#include "attrdata/attribute_data.h"
#include "attrdata/attribute_env.h"
#include "mapdata/map_data.h"

namespace attr_test {

inline Map_Data Make_Map(int objects_per_group = 4) {
    Map_Data m;
    const int32_t meshes[3] = {-1, -1, 3};  // group 2 follows a grid-square mesh
    for (int g = 0; g < 3; ++g) {
        Object_Kind k;
        k.Name = "group" + std::to_string(g);
        k.Mesh = meshes[g];
        m.ObjectKind_Data.push_back(k);
        for (int i = 0; i < objects_per_group; ++i) {
            Map_Object o;
            o.Kind = g;
            o.Name_Num = 1;
            o.Names.push_back({"g" + std::to_string(g) + "o" + std::to_string(i), "", -1, -1});
            m.Object_Data.push_back(o);
        }
    }
    m.Current_Map_Info.ObjectKind_Num = 3;
    m.Current_Map_Info.Object_Num = static_cast<int32_t>(m.Object_Data.size());
    return m;
}

inline Style_Presets Make_Styles() {
    Style_Presets s;
    s.Default_Line_Pattern.Main.Style = 0;
    s.Default_Line_Pattern.Main.Color = 0;
    s.Default_Line_Pattern.Main.Width = 0;
    s.Blank_Line_Pattern = s.Default_Line_Pattern;
    s.Blank_Line_Pattern.Main.Style = -1;
    s.Default_Tile_Pattern.Kind = 8;
    s.Default_Tile_Pattern.Spacing = 1.5f;
    s.Blank_Tile_Pattern = s.Default_Tile_Pattern;
    s.Blank_Tile_Pattern.Kind = 7;
    s.Default_Font_Info.Size = 4.0f;
    s.Default_Font_Info.Face = "base";
    s.Default_Mark_Info.Kind = 0;
    s.Default_Mark_Info.Shape = 3;
    s.Default_Mark_Info.Font = s.Default_Font_Info;
    s.Default_Arrow_Info.End_On = true;
    s.Default_Arrow_Info.Head_Angle = 30;
    for (int i = 0; i < 9; ++i)
        for (int n = 0; n < 9; ++n) {
            Tile_Pattern t = s.Default_Tile_Pattern;
            t.Kind = static_cast<int16_t>(i % 7);
            t.Spacing = static_cast<float>(10 * i + n);  // identifies the table cell
            s.Default_Hatch_Table[i][n] = t;
        }
    return s;
}

// A data set over a map, with the environment the procedures read.
struct Fixture {
    Map_Data map = Make_Map();
    Style_Presets styles = Make_Styles();
    Attribute_Data ad;
    Attribute_Env env{&map, &styles, 1};

    // Adds a layer whose rows are the given map objects (kind 0), named as
    // the map names them, or by `names` when given.
    int32_t Layer(const std::string& name, int32_t kind, const std::vector<int32_t>& objects,
                  const std::vector<std::string>& names = {}) {
        const int32_t L = ad.Data_Info.Layer_Num;
        Add_Layer(ad, env, name, kind, -1, static_cast<int32_t>(objects.size()), 0);
        for (size_t r = 0; r < objects.size(); ++r) {
            Layer_Object& lo = ad.Layer_Objects[ad.Layers[L].First_Object + r];
            lo.Object_Number = objects[r];
            lo.Kind = Layer_Object_Kind::Map_Object;
            lo.Name = r < names.size()  ? names[r]
                      : objects[r] >= 0 ? map.Object_Data[objects[r]].Names[0].Name1
                                        : "row" + std::to_string(r);
        }
        return L;
    }

    // Adds an item and expects it to be accepted; returns its number.
    int32_t Item(int32_t layer, const std::string& title, const std::string& unit,
                 const std::vector<std::string>& texts, bool missing = true) {
        const int32_t i = ad.Layers[layer].Item_Num;
        EXPECT_TRUE(Add_DataItem(ad, env, layer, title, unit, texts, missing));
        return i;
    }

    void Expect_Consistent() const {
        const std::vector<std::string> p = Check_Attribute_Data(ad);
        std::string all;
        for (const auto& s : p) all += s + "\n";
        EXPECT_TRUE(p.empty()) << all;
    }
};

inline std::vector<std::string> Texts(std::initializer_list<const char*> t) {
    return std::vector<std::string>(t.begin(), t.end());
}

// A layer of the kind, dated `date`, over the map's objects: one row per
// object in the order given, named by the object's first name.  Returns the
// layer's number.
inline int32_t Add_Object_Layer(Attribute_Data& ad, const Map_Data& map, const std::string& name, int32_t kind,
                                const std::vector<int32_t>& objects, int32_t date = -1) {
    Attribute_Env env{&map, &Program_Style_Presets, 1};
    Add_Layer(ad, env, name, kind, date, static_cast<int32_t>(objects.size()), 0);
    const int32_t L = ad.Data_Info.Layer_Num - 1;
    for (size_t r = 0; r < objects.size(); ++r) {
        Layer_Object& o = ad.Layer_Objects[static_cast<size_t>(ad.Layers[static_cast<size_t>(L)].First_Object) + r];
        o.Object_Number = objects[r];
        o.Kind = Layer_Object_Kind::Map_Object;
        o.Name = map.Object_Data[static_cast<size_t>(objects[r])].Names[0].Name1;
    }
    return L;
}

}  // namespace attr_test
