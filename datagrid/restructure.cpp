/*
 * Carries the display settings of the old attribute data over to data that have been rebuilt with
 * other layers, items or rows. Make_Item_Match_Input measures the old items, Match_Old_Data_Items
 * uses that to find the old item each new one continues, and Duplicate_Old_Items lists old items
 * claimed more than once. Restore_Display_Settings turns the table round, from old to new, and
 * hands it to Carry, whose methods copy each kind of setting and renumber the layers and items
 * inside. A reference whose target is gone is dropped or set to a neutral value. The old data are
 * only read.
 */
#include "datagrid/restructure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "attrdata/accessors.h"
#include "attrdata/class_division.h"
#include "attrdata/layer_rows.h"
#include "attrdata/search_condition.h"
#include "mapdata/time_query.h"

namespace {

// Counts characters of UTF-8 text by skipping continuation bytes, those of the form 10xxxxxx. "オA"
// has 4 bytes and counts as 2.
int64_t Char_Count(const std::string& s) {
    int64_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

// Boils an item down to one number by which Find_Old_Data_Item recognises it when its title has
// changed. The numbers of two items are comparable only if their data types are equal, as each
// type is measured in its own way.
double Get_Item_Signature(const Attribute_Data& ad, int32_t item, int32_t layer) {
    if (!Valid_Item(ad, item, layer)) return 0;
    const Data_Item& it = Get_Item_Ref(ad, item, layer);
    const int32_t rows = ad.Layers[layer].Object_Num;
    switch (it.Data_Type) {
    case Data_Numeric: return it.Average;
    case Data_Category: {
        // Missing values count as one more class, and the extra 1 in the divisor keeps it above
        // zero. 47 rows with 4 classes and some missing values give 47 / 6, about 7.83.
        const int32_t n = it.Class_Num + (it.Missing_Num > 0 ? 1 : 0);
        return static_cast<double>(rows) / (n + 1);
    }
    case Data_String: {
        // Without rows there is no average. This extreme value matches only another string item
        // without rows: the ratio of the two is 1, while any ordinary average lies far outside the
        // tolerance.
        if (rows <= 0) return -1e300;
        int64_t total = 0;
        for (int32_t r = 0; r < rows; ++r) total += Char_Count(Get_Data_String(ad, item, r, layer));
        return static_cast<double>(total) / rows;
    }
    default: return 0;
    }
}

// Measures all old items once, since the second matching pass may compare every new item with
// every old one. The result holds pointers to `old` and `now`, so both must outlive it and stay in
// place.
Item_Match_Input Make_Item_Match_Input(const Attribute_Data& old, const Attribute_Data& now,
                                       const std::vector<int32_t>& layer_source) {
    Item_Match_Input in;
    in.Old = &old;
    in.New = &now;
    in.Layer_Source = layer_source;
    in.Old_Signatures.resize(static_cast<size_t>(std::max(old.Data_Info.Layer_Num, 0)));
    for (int32_t L = 0; L < old.Data_Info.Layer_Num; ++L)
        for (int32_t j = 0; j < old.Layers[L].Item_Num; ++j) in.Old_Signatures[L].push_back(Get_Item_Signature(old, j, L));
    return in;
}

// Looks for the old item that a new one continues and marks it in `used`. Pass 1 accepts only an
// unambiguous title and unit, pass 2 also a similar signature. An empty reference means no match;
// a layer that continues no old layer gets none in either pass.
Old_Item_Ref Find_Old_Data_Item(const Item_Match_Input& in, int32_t item, int32_t layer, int32_t pass,
                                std::vector<std::vector<bool>>& used) {
    const Attribute_Data& now = *in.New;
    const Attribute_Data& old = *in.Old;
    if (!Valid_Item(now, item, layer)) return {};
    const Data_Item& it = Get_Item_Ref(now, item, layer);
    const int32_t o = static_cast<size_t>(layer) < in.Layer_Source.size() ? in.Layer_Source[layer] : -1;
    if (!Valid_Layer(old, o)) return {};
    // The casts to size_t turn a negative number into a huge one, so a single comparison rejects
    // both ends of the range.
    auto mark = [&](Old_Item_Ref r) {
        if (static_cast<size_t>(r.Layer) < used.size() && static_cast<size_t>(r.Item) < used[r.Layer].size())
            used[r.Layer][r.Item] = true;
        return r;
    };
    auto is_used = [&](Old_Item_Ref r) {
        return static_cast<size_t>(r.Layer) < used.size() && static_cast<size_t>(r.Item) < used[r.Layer].size() &&
               used[r.Layer][r.Item];
    };
    auto same_name = [&](int32_t L, int32_t j) {
        const Data_Item& x = Get_Item_Ref(old, j, L);
        return x.Title == it.Title && x.Unit == it.Unit;
    };
    // Pass 1: one item of the sheet's old layer with the title and unit.
    int32_t in_o = 0;
    Old_Item_Ref found;
    // Counts every hit instead of stopping at the first: two old items with the same title and
    // unit leave the choice open, and `found` is used only if there was exactly one. `used` is not
    // consulted here, so two new items of one name can share an old item; Duplicate_Old_Items
    // reports that.
    for (int32_t j = 0; j < old.Layers[o].Item_Num; ++j)
        if (same_name(o, j)) {
            ++in_o;
            found = {o, j};
        }
    if (in_o == 1) return mark(found);
    if (pass == 1) return {};
    // Pass 2: by the signature.
    struct Candidate {
        double Deviation;
        Old_Item_Ref Ref;
    };
    const double S = Get_Item_Signature(now, item, layer);
    std::vector<Candidate> cands;
    // Signatures are compared over all old layers, not just the sheet's own, so an item moved to
    // another sheet can still be found.
    for (int32_t L = 0; L < old.Data_Info.Layer_Num; ++L)
        for (int32_t j = 0; j < old.Layers[L].Item_Num; ++j) {
            if (Get_Item_Ref(old, j, L).Data_Type != it.Data_Type) continue;
            const double Sp = static_cast<size_t>(L) < in.Old_Signatures.size() &&
                                      static_cast<size_t>(j) < in.Old_Signatures[L].size()
                                  ? in.Old_Signatures[L][j]
                                  : Get_Item_Signature(old, j, L);
            // The deviation is relative to the new signature: 10 against an old 12 gives 0.2. For
            // a new signature of 0, which cannot be divided by, it is the size of the old one
            // itself.
            const double dev = S == 0 ? std::fabs((Sp + 1) / 1 - 1) : std::fabs(Sp / S - 1);
            // The small addition admits the limit itself despite rounding: 13 / 10 - 1 comes out
            // slightly above 0.3 in floating point.
            if (dev <= 0.3 + 1e-12) cands.push_back({dev, {L, j}});
        }
    if (cands.empty()) return {};
    // The sort is stable, so among equal deviations the lower old layer and then the lower item
    // stays in front.
    std::stable_sort(cands.begin(), cands.end(),
                     [](const Candidate& a, const Candidate& b) { return a.Deviation < b.Deviation; });
    Old_Item_Ref pick = cands[0].Ref;
    // On an exact tie for the smallest deviation, an item that also has the title and unit is
    // preferred; without one the first in old order remains.
    if (cands.size() > 1 && cands[1].Deviation == cands[0].Deviation) {
        for (const Candidate& c : cands) {
            if (c.Deviation != cands[0].Deviation) break;
            if (same_name(c.Ref.Layer, c.Ref.Item)) {
                pick = c.Ref;
                break;
            }
        }
    }
    // Only the best candidate is considered. If another item has claimed it, the new item stays
    // unmatched rather than taking the next best.
    if (is_used(pick)) return {};
    return mark(pick);
}

// Runs pass 1 over all layers before pass 2 begins, so that a similar signature in an early layer
// cannot claim an old item which a later layer matches by name. In pass 2 the earlier items choose
// first.
Item_Source_Table Match_Old_Data_Items(const Item_Match_Input& in) {
    const Attribute_Data& now = *in.New;
    const Attribute_Data& old = *in.Old;
    Item_Source_Table t(static_cast<size_t>(std::max(now.Data_Info.Layer_Num, 0)));
    std::vector<std::vector<bool>> used(static_cast<size_t>(std::max(old.Data_Info.Layer_Num, 0)));
    for (int32_t L = 0; L < old.Data_Info.Layer_Num; ++L) used[L].assign(static_cast<size_t>(old.Layers[L].Item_Num), false);
    for (int32_t L = 0; L < now.Data_Info.Layer_Num; ++L) {
        t[L].resize(static_cast<size_t>(now.Layers[L].Item_Num));
        for (int32_t j = 0; j < now.Layers[L].Item_Num; ++j) t[L][j] = Find_Old_Data_Item(in, j, L, 1, used);
    }
    for (int32_t L = 0; L < now.Data_Info.Layer_Num; ++L)
        for (int32_t j = 0; j < now.Layers[L].Item_Num; ++j)
            if (t[L][j].Layer < 0) t[L][j] = Find_Old_Data_Item(in, j, L, 2, used);
    return t;
}

std::string Duplicate_Old_Items(const Item_Source_Table& table, const Attribute_Data& old) {
    std::vector<std::vector<bool>> used(static_cast<size_t>(std::max(old.Data_Info.Layer_Num, 0)));
    for (int32_t L = 0; L < old.Data_Info.Layer_Num; ++L) used[L].assign(static_cast<size_t>(old.Layers[L].Item_Num), false);
    std::string list;
    for (const auto& layer : table)
        for (const Old_Item_Ref& r : layer) {
            // Entries without an old item are passed over. An old item's title is added at every
            // use after the first, so three new items sharing one give two lines.
            if (!Valid_Item(old, r.Item, r.Layer)) continue;
            if (used[r.Layer][r.Item])
                list += Get_Data_Title(old, r.Item, r.Layer) + "\r\n";
            else
                used[r.Layer][r.Item] = true;
        }
    return list;
}

// Turns the table from new-to-old into old-to-new. If several new items continue one old item, the
// last in layer and item order wins, and references to the old item then lead there.
Old_Item_Map Invert_Item_Table(const Item_Source_Table& table, const Attribute_Data& old) {
    Old_Item_Map m;
    m.To_New.resize(static_cast<size_t>(std::max(old.Data_Info.Layer_Num, 0)));
    for (int32_t L = 0; L < old.Data_Info.Layer_Num; ++L) m.To_New[L].resize(static_cast<size_t>(old.Layers[L].Item_Num));
    for (size_t f = 0; f < table.size(); ++f)
        for (size_t j = 0; j < table[f].size(); ++j) {
            const Old_Item_Ref r = table[f][j];
            if (!Valid_Item(old, r.Item, r.Layer)) continue;
            // Mind the order: this reference is filled item first, while the Old_Item_Ref values
            // above are filled layer first.
            m.To_New[r.Layer][r.Item] = New_Item_Ref{static_cast<int32_t>(j), static_cast<int32_t>(f)};
        }
    return m;
}

// Gives the new layer for each old one, -1 for none: the sources {1, -1, 0} with 3 old layers
// become {2, 0, -1}. With a repeated source the last new layer wins.
std::vector<int32_t> Invert_Layer_Source(const std::vector<int32_t>& layer_source, int32_t old_layer_count) {
    std::vector<int32_t> m(static_cast<size_t>(std::max(old_layer_count, 0)), -1);
    for (size_t i = 0; i < layer_source.size(); ++i) {
        const int32_t s = layer_source[i];
        if (s >= 0 && s < old_layer_count) m[s] = static_cast<int32_t>(i);
    }
    return m;
}

namespace {

// The working state of one run: the new data being changed, the old data, and the two old-to-new
// maps that all methods share. It is initialised by position, so the order of the fields matters,
// and its references must outlive it.
struct Carry {
    Attribute_Data& ad;
    const Display_Carry_Input& in;
    const Attribute_Data& old;
    Old_Item_Map items;
    std::vector<int32_t> layers;

    // The new item of layer `layer` continuing old item (s, n), -1.
    int32_t Item_In(int32_t s, int32_t n, int32_t layer) const {
        // An item that went on in another layer counts as gone here, because the settings that ask
        // can only name items of their own layer.
        const New_Item_Ref r = items.At(s, n);
        return r.Layer == layer ? r.Item : -1;
    }
    // Leads from a new layer to its old one, the opposite of New_Layer. Two new layers made from
    // one old layer both get it as their source, whereas New_Layer knows only the last of them.
    int32_t Source(int32_t i) const {
        const int32_t s = static_cast<size_t>(i) < in.Layer_Source.size() ? in.Layer_Source[i] : -1;
        return Valid_Layer(old, s) ? s : -1;
    }
    int32_t New_Layer(int32_t L) const {
        return L >= 0 && static_cast<size_t>(L) < layers.size() ? layers[L] : -1;
    }

    void Symbols(int32_t i, int32_t s);
    void Layer_Fields(int32_t i, int32_t s);
    template <class DS, class Renumber>
    void DataSets(std::vector<DS>& list, int32_t& total, const std::vector<DS>& old_list, DataSet_Block Layer_Data::*block,
                  Renumber renumber);
    void Items(int32_t i, int32_t s);
    void Curves();
    void Figures();
    bool Renumber_Display(int32_t kind, int32_t& layer, int32_t& item) const;
    void OverLays();
    void Series();
};

// Carries over symbol and label positions that differ from the object's own point. On a changed
// map the old coordinates mean nothing, so every row goes to its object's point instead.
void Carry::Symbols(int32_t i, int32_t s) {
    const Map_Data& map = *in.Map;
    Layer_Data& ly = ad.Layers[i];
    if (in.Map_Changed) {
        for (int32_t r = 0; r < ly.Object_Num; ++r) {
            float x = 0, y = 0;
            Get_LayerObject_Point(ad, map, x, y, r, i);
            Layer_Object& lo = ad.Layer_Objects[ly.First_Object + r];
            lo.Symbol_Point = lo.Label_Point = Point_Data{x, y};
        }
        return;
    }
    const Layer_Data& ol = old.Layers[s];
    for (int32_t r = 0; r < ol.Object_Num; ++r) {
        const Layer_Object& o = old.Layer_Objects[ol.First_Object + r];
        float x = 0, y = 0;
        if (o.Kind == Layer_Object_Kind::Map_Object) {
            if (o.Object_Number < 0 || o.Object_Number >= map.Current_Map_Info.Object_Num) continue;
            Get_CenterPoint_at_Time(map, o.Object_Number, ol.Date, x, y);
        } else {
            if (o.Object_Number < 0 || static_cast<size_t>(o.Object_Number) >= old.Synthetic_Objects.size()) continue;
            x = old.Synthetic_Objects[o.Object_Number].X;
            y = old.Synthetic_Objects[o.Object_Number].Y;
        }
        // Both points still at the object's place means nothing was moved, and the new row keeps
        // the position it has. The comparison is exact, so the place is worked out at the old
        // layer's date.
        if (o.Symbol_Point.X == x && o.Symbol_Point.Y == y && o.Label_Point.X == x && o.Label_Point.Y == y) continue;
        for (int32_t k = 0; k < ly.Object_Num; ++k) {
            Layer_Object& n = ad.Layer_Objects[ly.First_Object + k];
            if (n.Kind != o.Kind) continue;
            // Synthetic rows are renumbered with their layer; compare by name.
            const bool same =
                o.Kind == Layer_Object_Kind::Map_Object ? n.Object_Number == o.Object_Number : n.Name == o.Name;
            if (!same) continue;
            n.Symbol_Point = o.Symbol_Point;
            n.Label_Point = o.Label_Point;
            break;
        }
    }
}

void Carry::Layer_Fields(int32_t i, int32_t s) {
    Layer_Data& ly = ad.Layers[i];
    const Layer_Data& ol = old.Layers[s];
    ly.Shape = ol.Shape;
    ly.Object_Mark = ol.Object_Mark;
    ly.Dummy_Num = ol.Dummy_Num;
    ly.Dummy_Objects = ol.Dummy_Objects;
    ly.Dummy_Clip = ol.Dummy_Clip;
    ly.Dummy_Group = ol.Dummy_Group;
    // The flags go by object group of the map, whose number may differ now. Those of the remaining
    // places are kept and added groups start switched off.
    if (in.Map_Changed) ly.Dummy_Group.resize(static_cast<size_t>(std::max(in.Map->Current_Map_Info.ObjectKind_Num, 0)), false);
    ly.Layer_Display_Type = ol.Layer_Display_Type;
}

// Rebuilds one kind of data set for all layers as a single list in which each layer owns a
// consecutive block. Layers with 2 and 3 sets get First 0 and 2, and the total is 5. `renumber`
// adjusts the item numbers inside each copied set.
template <class DS, class Renumber>
void Carry::DataSets(std::vector<DS>& list, int32_t& total, const std::vector<DS>& old_list,
                     DataSet_Block Layer_Data::*block, Renumber renumber) {
    std::vector<DS> out;
    for (int32_t i = 0; i < ad.Data_Info.Layer_Num; ++i) {
        DataSet_Block& b = ad.Layers[i].*block;
        const int32_t s = Source(i);
        std::vector<DS> mine;
        int32_t current = b.Current;
        if (s >= 0 && (old.Layers[s].*block).Num > 0) {
            const DataSet_Block& ob = old.Layers[s].*block;
            for (int32_t k = 0; k < ob.Num; ++k) {
                const size_t at = static_cast<size_t>(ob.First + k);
                if (at >= old_list.size()) break;
                DS d = old_list[at];
                renumber(d, i, s);
                mine.push_back(std::move(d));
            }
            current = ob.Current;
        }
        // A layer with nothing to inherit keeps the sets it already has. They are read through the
        // block's present First, so this must come before First is overwritten, and `list` is
        // replaced only after the loop.
        if (mine.empty())
            for (int32_t k = 0; k < b.Num; ++k)
                if (static_cast<size_t>(b.First + k) < list.size()) mine.push_back(list[b.First + k]);
        b.First = static_cast<int32_t>(out.size());
        b.Num = static_cast<int32_t>(mine.size());
        // The inherited position may lie beyond the sets actually copied; an empty block gets 0.
        b.Current = std::clamp(current, 0, std::max(b.Num - 1, 0));
        for (auto& d : mine) out.push_back(std::move(d));
    }
    total = static_cast<int32_t>(out.size());
    // One spare entry closes the list and is not part of `total`; the curve, overlay and series
    // stacks end the same way.
    out.emplace_back();
    list = std::move(out);
}

void Carry::Items(int32_t i, int32_t s) {
    Layer_Data& ly = ad.Layers[i];
    const auto& row = static_cast<size_t>(i) < in.Items.size() ? in.Items[i] : std::vector<Old_Item_Ref>{};
    for (int32_t j = 0; j < ly.Item_Num; ++j) {
        if (static_cast<size_t>(j) >= row.size()) break;
        const Old_Item_Ref src = row[j];
        if (!Valid_Item(old, src.Item, src.Layer)) continue;
        if (Get_Data_Kind(ad, j, i) == Data_String) continue;
        const Data_Item& w = Get_Item_Ref(old, src.Item, src.Layer);
        // The old mapping mode is taken only if the new item permits it, as its data may have
        // changed.
        if (Get_DataItem_OptionFlag(ad, w.Mapping_Mode, j, i)) Get_Item_Ref(ad, j, i).Mapping_Mode = w.Mapping_Mode;
        std::vector<Class_Data> classes;
        for (int32_t c = 0; c < w.Class_Num; ++c)
            if (static_cast<size_t>(w.First_Class + c) < old.Classes.size()) classes.push_back(old.Classes[w.First_Class + c]);
        Legend_Copy_Flags all{true, true, true, true, true, true, true, true, true};
        // The mode decided above is noted before the legend is copied and put back afterwards, so
        // the copy has no say in it.
        const Solo_Mode mode = Get_Item_Ref(ad, j, i).Mapping_Mode;
        Copy_Legend_Setting(ad, j, i, w, classes, all);
        Data_Item& it = Get_Item_Ref(ad, j, i);
        it.Mapping_Mode = mode;
        // The origin of origin-destination lines.
        LineShape_Setting& ls = it.Settings.Line_Settings;
        // On a changed map the origin is guessed from the title: the first object, in layer and
        // row order, whose name occurs in it. Empty names are skipped because they would be found
        // in any title. Without a hit it is row 0 of the item's own layer.
        if (in.Map_Changed) {
            ls.Origin_Layer = i;
            ls.Origin_Object = 0;
            bool found = false;
            for (int32_t L = 0; L < ad.Data_Info.Layer_Num && !found; ++L)
                for (int32_t r = 0; r < ad.Layers[L].Object_Num && !found; ++r) {
                    const std::string& name = ad.Layer_Objects[ad.Layers[L].First_Object + r].Name;
                    if (!name.empty() && it.Title.find(name) != std::string::npos) {
                        ls.Origin_Layer = L;
                        ls.Origin_Object = r;
                        found = true;
                    }
                }
        } else {
            // On the same map the origin object is followed by its object number, since its row
            // may have shifted. If the layer or the object is not found again, the old numbers
            // stay.
            const int32_t L0 = w.Settings.Line_Settings.Origin_Layer, r0 = w.Settings.Line_Settings.Origin_Object;
            const int32_t nl = New_Layer(L0);
            ls.Origin_Layer = w.Settings.Line_Settings.Origin_Layer;
            ls.Origin_Object = r0;
            if (nl >= 0) {
                ls.Origin_Layer = nl;
                if (r0 >= 0 && r0 < old.Layers[L0].Object_Num) {
                    const int32_t o = old.Layer_Objects[old.Layers[L0].First_Object + r0].Object_Number;
                    for (int32_t r = 0; r < ad.Layers[nl].Object_Num; ++r)
                        if (ad.Layer_Objects[ad.Layers[nl].First_Object + r].Object_Number == o) {
                            ls.Origin_Object = r;
                            break;
                        }
                }
            }
        }
        // Shape was already taken from the old layer by Layer_Fields, which therefore has to run
        // before this method.
        if (ly.Shape == Layer_Trip_Data) continue;
        Inner_Data_Setting* refs[4] = {&it.Settings.Size_Settings.Inner_Data, &it.Settings.Count_Settings.Inner_Data,
                                       &it.Settings.ClassMark_Settings, &it.Settings.Turn_Settings.Inner_Data};
        for (Inner_Data_Setting* r : refs) {
            // Inner data name an item by its number in the old layer, which can be translated only
            // if this item itself came from the layer's own source. Otherwise the setting points
            // at the item itself and is switched off.
            const int32_t n = src.Layer == s ? Item_In(s, r->Data_Item, i) : -1;
            if (n >= 0) {
                r->Data_Item = n;
            } else {
                r->Data_Item = j;
                r->Flag = false;
            }
        }
    }
}

void Carry::Curves() {
    std::vector<Curve_Entry> out;
    for (int32_t k = 0; k < old.Data_Count.Curve_Num && static_cast<size_t>(k) < old.Curve_Stack.size(); ++k) {
        Curve_Entry e = old.Curve_Stack[k];
        const New_Item_Ref r = items.At(e.Layer, e.Data_Item);
        // A curve whose item is gone is dropped, and the rest close up in their old order.
        if (r.Item < 0) continue;
        e.Layer = r.Layer;
        e.Data_Item = r.Item;
        out.push_back(e);
    }
    ad.Data_Count.Curve_Num = static_cast<int32_t>(out.size());
    out.emplace_back();
    ad.Curve_Stack = std::move(out);
}

// Renumbers the figures in place, so a second run on the same list would translate numbers that
// are already new.
void Carry::Figures() {
    if (!in.Figures) return;
    std::vector<Fig_Index_Item>& f = *in.Figures;
    for (int32_t k = 0; k < in.Fig_Num && static_cast<size_t>(k) < f.size(); ++k) {
        Fig_Index_Item& e = f[k];
        if (e.Layer == 0) {
            e.Data = 0;
            continue;
        }
        // Layers count from 1 here and 0 stands for none, so a vanished layer, -1 + 1, becomes 0
        // by itself.
        const int32_t L = e.Layer - 1;
        const int32_t nl = New_Layer(L);
        e.Layer = nl + 1;
        // Items count from 1 as well, and the number after the last item has a meaning of its own
        // that must survive a change in their count. With 5 old and 7 new items, 6 becomes 8; a 3
        // whose item is now number 4 from zero becomes 5, and one whose item is gone becomes 0.
        if (e.Data == 0) continue;
        if (nl < 0) {
            e.Data = 0;
        } else if (Valid_Layer(old, L) && e.Data == old.Layers[L].Item_Num + 1) {
            e.Data = ad.Layers[nl].Item_Num + 1;
        } else {
            e.Data = Item_In(L, e.Data - 1, nl) + 1;
        }
    }
}

// The sets of one kind rebuilt from the old ones: each keeps its title and
// fields, and of its entries those that `keep` renumbers (returns true).
template <class Set, class Entry, class Keep>
int32_t Rebuild_Sets(const std::vector<Set>& old_sets, int32_t set_num, const std::vector<Entry>& old_stack,
                     std::vector<Set>& sets, std::vector<Entry>& stack_out, Keep keep) {
    // Room for at least one set even if there were none, plus a spare one at the end.
    sets.assign(static_cast<size_t>(std::max(set_num, 1)) + 1, Set{});
    std::vector<Entry> stack;
    for (int32_t k = 0; k < set_num && static_cast<size_t>(k) < old_sets.size(); ++k) {
        const Set& os = old_sets[k];
        Set& ns = sets[k];
        ns = os;
        ns.First = static_cast<int32_t>(stack.size());
        for (int32_t e = 0; e < os.Num; ++e) {
            const size_t at = static_cast<size_t>(os.First + e);
            if (at >= old_stack.size()) break;
            Entry x = old_stack[at];
            if (keep(x)) stack.push_back(x);
        }
        // A set that loses all its entries stays with Num 0. Removing it would shift the later
        // sets, whose numbers the current-set fields and the series steps refer to.
        ns.Num = static_cast<int32_t>(stack.size()) - ns.First;
    }
    const int32_t n = static_cast<int32_t>(stack.size());
    stack.emplace_back();
    stack_out = std::move(stack);
    return n;
}

// A data item's display (kind 0) or a dataset display of a layer (1 to 3).
bool Carry::Renumber_Display(int32_t kind, int32_t& layer, int32_t& item) const {
    // The arguments are changed only on success. For a data set display just the layer is
    // translated: the set's number still fits, as DataSets copies a layer's sets in their old
    // order.
    if (kind == Display_Single_Item) {
        const New_Item_Ref r = items.At(layer, item);
        if (r.Item < 0) return false;
        layer = r.Layer;
        item = r.Item;
        return true;
    }
    if (kind < Display_Graph || kind > Display_Trip) return false;
    const int32_t nl = New_Layer(layer);
    if (nl < 0) return false;
    layer = nl;
    return true;
}

void Carry::OverLays() {
    ad.Data_Info.OverLay_Set_Num = std::max(old.Data_Info.OverLay_Set_Num, 1);
    ad.Data_Info.Current_OverLay_Set = old.Data_Info.Current_OverLay_Set;
    ad.Data_Count.OverLay_Entry_Num =
        Rebuild_Sets(old.OverLay_Sets, old.Data_Info.OverLay_Set_Num, old.OverLay_Stack, ad.OverLay_Sets,
                     ad.OverLay_Stack, [&](OverLayDataSet& x) { return Renumber_Display(x.Kind, x.Layer, x.Item_or_Set); });
    for (int32_t k = 0; k < old.Data_Info.OverLay_Set_Num; ++k) Sort_OverLay_Items(ad, k);
}

void Carry::Series() {
    ad.Data_Info.Series_Set_Num = std::max(old.Data_Info.Series_Set_Num, 1);
    ad.Data_Info.Current_Series_Set = old.Data_Info.Current_Series_Set;
    ad.Data_Count.Series_Entry_Num =
        Rebuild_Sets(old.Series_Sets, old.Data_Info.Series_Set_Num, old.Series_Stack, ad.Series_Sets, ad.Series_Stack,
                     [&](SeriesDataSet& x) {
                         // A step showing an overlay set names the set, which stays.
                         if (x.Kind == Total_Display::Overlay) return true;
                         return x.Kind == Total_Display::Per_Layer && Renumber_Display(x.Display_Type, x.Layer, x.Item);
                     });
}

}  // namespace

// Expects `ad` to be complete with its layers, items and rows; without the old data or the map it
// changes nothing. Shape and the other layer fields are set for all layers before the items, which
// depend on them.
void Restore_Display_Settings(Attribute_Data& ad, const Display_Carry_Input& in) {
    if (!in.Old || !in.Map) return;
    const Attribute_Data& old = *in.Old;
    Carry c{ad, in, old, Invert_Item_Table(in.Items, old), Invert_Layer_Source(in.Layer_Source, old.Data_Info.Layer_Num)};
    const int32_t T = Get_TripDefinition_Layer(ad);
    const int32_t T_old = Get_TripDefinition_Layer(old);
    for (int32_t i = 0; i < ad.Data_Info.Layer_Num; ++i) {
        const int32_t s = c.Source(i);
        if (s < 0) continue;
        c.Symbols(i, s);
        c.Layer_Fields(i, s);
    }
    c.DataSets(ad.Graph_DataSets, ad.Data_Count.Graph_DataSet_Num, old.Graph_DataSets, &Layer_Data::Graph,
               [&](GraphDataSet& g, int32_t i, int32_t s) {
                   // Slots hold item numbers counted from 1, with 0 for unused. If the item of
                   // slot 5 is gone, the slot becomes 0 and Item_Num drops by one; the other slots
                   // stay in their places.
                   for (int32_t& slot : g.Item) {
                       if (slot <= 0) continue;
                       slot = c.Item_In(s, slot - 1, i) + 1;
                       if (slot == 0 && g.Item_Num > 0) --g.Item_Num;
                   }
               });
    c.DataSets(ad.Trip_DataSets, ad.Data_Count.Trip_DataSet_Num, old.Trip_DataSets, &Layer_Data::Trip,
               [&](TripDataSet& t, int32_t i, int32_t s) {
                   // With no definition layer left, sets that draw its items fall back to the
                   // blank map. Otherwise the item is looked up from the old definition layer to
                   // the new one, with 0 if it is gone.
                   if (T < 0) {
                       if (t.Graph_Mode == Trip_Graph::Definition_Items) {
                           t.Graph_Mode = Trip_Graph::Blank_Map;
                           t.Definition_Item = 0;
                       }
                   } else {
                       t.Definition_Item = std::max(c.Item_In(T_old, t.Definition_Item, T), 0);
                   }
                   // The values 0 and 1 are not item numbers and stay; items begin at 2. A 5 means
                   // old item 3, and if that is now item 1 the value becomes 3. A lost item gives
                   // -1 + 2 = 1.
                   for (int32_t* v : {&t.Stay_Item, &t.Move_Item})
                       if (*v > 1) *v = c.Item_In(s, *v - 2, i) + 2;
               });
    c.DataSets(ad.Label_DataSets, ad.Data_Count.Label_DataSet_Num, old.Label_DataSets, &Layer_Data::Label,
               [&](LabelDataSet& l, int32_t i, int32_t s) {
                   std::string list;
                   size_t at = 0;
                   // The list holds item numbers counted from 0, joined by Tabs. "0\t3\t4" becomes
                   // "0\t2" if item 3 is gone and 4 is now 2. Since `at` moves past the end after
                   // the last part, the loop also ends without a closing Tab.
                   while (at <= l.Data_Items.size()) {
                       size_t end = l.Data_Items.find('\t', at);
                       if (end == std::string::npos) end = l.Data_Items.size();
                       const std::string part = l.Data_Items.substr(at, end - at);
                       at = end + 1;
                       if (part.empty()) continue;
                       const int32_t n = c.Item_In(s, std::atoi(part.c_str()), i);
                       if (n < 0) continue;
                       if (!list.empty()) list += '\t';
                       list += std::to_string(n);
                   }
                   l.Data_Items = list;
               });
    for (int32_t i = 0; i < ad.Data_Info.Layer_Num; ++i) c.Items(i, c.Source(i));
    c.Curves();
    c.Figures();
    c.OverLays();
    c.Series();
    Carry_Over_Search_Conditions(old, c.layers, c.items, ad);
    for (int32_t i = 0; i < ad.Data_Info.Layer_Num; ++i) {
        const int32_t s = c.Source(i);
        // The selected item is kept if it continues in this layer, otherwise the first is
        // selected; the current layer below is treated alike.
        ad.Layers[i].Current_Item = s < 0 ? 0 : std::max(c.Item_In(s, old.Layers[s].Current_Item, i), 0);
    }
    ad.Data_Info.Current_Layer = std::max(c.New_Layer(old.Data_Info.Current_Layer), 0);
    ad.Data_Info.Total_Mode = old.Data_Info.Total_Mode;
}
