/*
 * Gathers data of several dated layers into one new layer, with a single row for objects that
 * succeed one another within the period. The layer dates first fix the period; objects linked by
 * successions in it are then grouped, and groups still present at its end become synthetic
 * objects. After that the rows are collected and filled, and the new layer is added with its
 * items. Each chosen item keeps its own column, so values are added over the members of a group
 * within a layer, not across layers. Row order, column order and the group numbers are shared by
 * these stages and must agree.
 */
#include "mainwindow/time_series_sum.h"

#include <algorithm>
#include <map>
#include <utility>

#include "attrdata/accessors.h"
#include "attrdata/dataset_init.h"
#include "attrdata/layer_names.h"
#include "common/numbers.h"
#include "mapdata/dates.h"
#include "mapdata/time_query.h"

namespace {

// Keeps the order of first discovery. Refusing duplicates is also what ends the chain search when
// successions form a circle.
void Add_Unique_Object(std::vector<int32_t>& list, int32_t object) {
    if (std::find(list.begin(), list.end(), object) == list.end()) list.push_back(object);
}

// Every object linked to `object` by successions dated inside the period,
// in either direction, the object itself first.
std::vector<int32_t> Get_Succession_Chain(const Map_Data& map, int32_t object, int32_t first, int32_t last) {
    std::vector<int32_t> chain{object};
    std::vector<Succession_Object_Item> back;
    // The list grows while it is walked, so newly found objects are searched in turn. An index is
    // used because an iterator would not survive the growth: from A linked to B and B linked to C,
    // the result is A, B, C.
    for (size_t i = 0; i < chain.size(); ++i) {
        const int32_t o = chain[i];
        // A number outside the map stays in the list but is not followed.
        if (o < 0 || o >= map.Current_Map_Info.Object_Num) continue;
        const Map_Object& mo = map.Object_Data[static_cast<size_t>(o)];
        for (int32_t k = 0; k < mo.Succession_Num && k < static_cast<int32_t>(mo.Succession.size()); ++k) {
            const Object_Succession& s = mo.Succession[static_cast<size_t>(k)];
            if (s.Date >= first && s.Date <= last) Add_Unique_Object(chain, s.Number);
        }
        // First come the successions stored with the object, then those found by searching for it
        // from the other side; both must fall within the period, its end dates included.
        back.clear();
        Get_Succession_Objects(map, o, back);
        for (const Succession_Object_Item& b : back)
            if (b.Date >= first && b.Date <= last) Add_Unique_Object(chain, b.Number);
    }
    return chain;
}

// r counts within the layer; First_Object is the layer's offset in the object list shared by all
// layers.
const Layer_Object& Row(const Attribute_Data& ad, int32_t layer, int32_t r) {
    return ad.Layer_Objects[static_cast<size_t>(ad.Layers[static_cast<size_t>(layer)].First_Object + r)];
}

// True only for an ordinary object with a number the map knows. The callers rely on this before
// using the number as an index, and rows that are already synthetic are passed over.
bool Map_Row(const Attribute_Data& ad, const Map_Data& map, int32_t layer, int32_t r) {
    const Layer_Object& o = Row(ad, layer, r);
    return o.Kind == Layer_Object_Kind::Map_Object && o.Object_Number >= 0 &&
           o.Object_Number < map.Current_Map_Info.Object_Num;
}

}  // namespace

std::string Time_Series_Layer_Entry(const Attribute_Data& ad, int32_t layer) {
    const Layer_Data& ly = ad.Layers[static_cast<size_t>(layer)];
    // A leading "*" marks a layer that cannot be chosen.
    return std::string(Time_Series_Layer_Selectable(ad, layer) ? "" : "*") + Get_Layer_Shown_Name(ad, layer) + "【" + Get_Date_String(ly.Date) +
           "】";
}

// Layers holding synthetic objects are ruled out, as Map_Row would drop those rows from the
// result.
bool Time_Series_Layer_Selectable(const Attribute_Data& ad, int32_t layer) {
    return ad.Layers[static_cast<size_t>(layer)].Synthetic_Num < 1;
}

std::string New_Layer_Name(const Attribute_Data& ad) {
    // Takes the lowest free number: with 1 and 3 in use, the result is 2. There are finitely many
    // layers, so a free one is always reached.
    for (int32_t k = 1;; ++k) {
        const std::string name = "新しいレイヤ" + std::to_string(k);
        bool taken = false;
        for (int32_t L = 0; L < ad.Data_Info.Layer_Num; ++L)
            taken = taken || ad.Layers[static_cast<size_t>(L)].Name == name;
        if (!taken) return name;
    }
}

Time_Sum_Result Sum_Time_Series(Attribute_Data& ad, const Attribute_Env& env, const Map_Data& map,
                                const Time_Sum_Choice& choice) {
    Time_Sum_Result res;
    // Both refusals come before anything in ad is changed.
    if (choice.Layers.size() < 2) {
        res.Warning = "レイヤは二つ以上選択してください。";
        return res;
    }
    int32_t columns = 0;
    for (const auto& items : choice.Items) columns += static_cast<int32_t>(items.size());
    if (columns == 0) {
        res.Warning = "集計するデータを指定して下さい。";
        return res;
    }
    // The start values lie at opposite ends so that the layer dates replace them.
    int32_t first = Make_Date(9999, 1, 1), last = -1;
    for (int32_t L : choice.Layers) {
        first = std::min(first, ad.Layers[static_cast<size_t>(L)].Date);
        last = std::max(last, ad.Layers[static_cast<size_t>(L)].Date);
    }
    // Among layers sharing the latest date, the one chosen first wins. It later supplies the
    // shape, the date, the dummy objects and the preferred names.
    int32_t final_layer = choice.Layers[0];
    for (int32_t L : choice.Layers)
        if (ad.Layers[static_cast<size_t>(L)].Date == last) {
            final_layer = L;
            break;
        }

    // Groups of linked objects.
    std::vector<int32_t> group(static_cast<size_t>(std::max(map.Current_Map_Info.Object_Num, 0)), -2);
    // State of a map object in the list above: -2 not met yet, -1 without links, 0 or more the
    // number of its group, and later -3 for a group that was left out.
    int32_t groups = 0;
    for (int32_t L : choice.Layers)
        for (int32_t r = 0; r < ad.Layers[static_cast<size_t>(L)].Object_Num; ++r) {
            if (!Map_Row(ad, map, L, r)) continue;
            const int32_t o = Row(ad, L, r).Object_Number;
            // Already settled, possibly through the chain of an object met earlier, so no second
            // group is started for it.
            if (group[static_cast<size_t>(o)] != -2) continue;
            const std::vector<int32_t> chain = Get_Succession_Chain(map, o, first, last);
            if (chain.size() == 1) {
                group[static_cast<size_t>(o)] = -1;
                continue;
            }
            // Marks the whole chain, including objects found on none of the chosen layers; those
            // never become members, since members are taken from layer rows.
            for (int32_t c : chain)
                if (c >= 0 && c < static_cast<int32_t>(group.size())) group[static_cast<size_t>(c)] = groups;
            ++groups;
        }

    // The synthetic objects: a group none of whose members exists at the
    // latest date is left out and reported.
    const int32_t base = ad.Data_Count.Synthetic_Num;
    // Dropped groups leave gaps in the numbering, and this closes them: if the middle one of three
    // is dropped, the entries are 0, -1, 1.
    std::vector<int32_t> kept_as(static_cast<size_t>(groups), -1);
    int32_t kept = 0;
    for (int32_t k = 0; k < groups; ++k) {
        SyntheticObject so;
        so.Start_Date = first;
        so.End_Date = last;
        for (int32_t L : choice.Layers) {
            const bool at_last = ad.Layers[static_cast<size_t>(L)].Date == last;
            for (int32_t r = 0; r < ad.Layers[static_cast<size_t>(L)].Object_Num; ++r) {
                if (!Map_Row(ad, map, L, r)) continue;
                const int32_t o = Row(ad, L, r).Object_Number;
                if (group[static_cast<size_t>(o)] != k) continue;
                // An object on several layers is a member once, with the name from the first row
                // met.
                auto m = std::find_if(so.Members.begin(), so.Members.end(),
                                      [o](const SyntheticObject_Member& x) { return x.Object_Number == o; });
                if (m == so.Members.end()) {
                    so.Members.push_back({o, Row(ad, L, r).Name, false});
                    m = so.Members.end() - 1;
                }
                // A row on a layer of the latest date marks the member as present and, where the
                // map has a name for that date, replaces the row's name.
                if (at_last) {
                    m->Present = true;
                    std::string n1, n2, full;
                    if (Get_Object_Name_at_Time(map, o, last, n1, n2, full)) m->Name = n1;
                }
            }
        }
        double sx = 0, sy = 0;
        int32_t present = 0;
        std::string names;
        for (const SyntheticObject_Member& m : so.Members) {
            names += (names.empty() ? "" : "/") + m.Name;
            float x = 0, y = 0;
            // Only members existing at the latest date with a known centre count towards the mean:
            // centres at x 10 and 20 give 15. Vanished members still add their name.
            if (Get_CenterPoint_at_Time(map, m.Object_Number, last, x, y) &&
                Check_Object_Exist_at_Time(map, m.Object_Number, last)) {
                sx += x;
                sy += y;
                ++present;
            }
        }
        // Leaving here also avoids dividing by zero below. The -3 makes the row stage skip these
        // objects instead of listing them as ordinary ones.
        if (present == 0 || so.Members.empty()) {
            res.Problems += names + "\r\n";
            for (int32_t& g : group)
                if (g == k) g = -3;
            continue;
        }
        // Kind and shape are taken from the first member found, in the order of the chosen layers.
        const Map_Object& lead = map.Object_Data[static_cast<size_t>(so.Members[0].Object_Number)];
        so.Object_Group = lead.Kind;
        so.Shape = lead.Shape;
        so.Box = lead.Rect;
        // The box covers all members, including those no longer existing at the latest date.
        for (const SyntheticObject_Member& m : so.Members) {
            const Rect_Data& b = map.Object_Data[static_cast<size_t>(m.Object_Number)].Rect;
            so.Box = {std::min(so.Box.X1, b.X1), std::min(so.Box.Y1, b.Y1), std::max(so.Box.X2, b.X2),
                      std::max(so.Box.Y2, b.Y2)};
        }
        so.X = static_cast<float>(sx / present);
        so.Y = static_cast<float>(sy / present);
        so.Member_Num = static_cast<int32_t>(so.Members.size());
        so.Name = "合成/" + names;
        const auto at = static_cast<size_t>(base + kept);
        // Grows the list only when it is short; slots beyond the current count are reused.
        if (ad.Synthetic_Objects.size() <= at) ad.Synthetic_Objects.resize(at + 1);
        ad.Synthetic_Objects[at] = so;
        kept_as[static_cast<size_t>(k)] = kept++;
    }
    // The kept objects occupy the numbers from base to base + kept - 1.
    ad.Data_Count.Synthetic_Num = base + kept;

    // The new layer's rows: one per synthetic object or ordinary object.
    struct Entry {
        // An index into the synthetic objects or a map object number, depending on Synthetic.
        int32_t Number;
        bool Synthetic;
        std::string Name;
        bool Named_By_Final = false;
    };
    std::vector<Entry> entries;
    // The flag belongs to the key because the two number ranges overlap: synthetic object 3 and
    // map object 3 are different rows.
    std::map<std::pair<int32_t, bool>, size_t> index;
    // One line per entry, in step with entries, and one cell per chosen item over all layers.
    std::vector<std::vector<double>> sum;
    std::vector<std::vector<bool>> missing;
    // Column of the current layer's first item. After a layer with two items the next one starts
    // at 2.
    int32_t column = 0;
    for (size_t li = 0; li < choice.Layers.size(); ++li) {
        const int32_t L = choice.Layers[li];
        // A layer without items still contributes its rows; their cells just stay missing.
        const std::vector<int32_t>& items = li < choice.Items.size() ? choice.Items[li] : std::vector<int32_t>{};
        for (int32_t r = 0; r < ad.Layers[static_cast<size_t>(L)].Object_Num; ++r) {
            if (!Map_Row(ad, map, L, r)) continue;
            const int32_t o = Row(ad, L, r).Object_Number;
            const int32_t g = group[static_cast<size_t>(o)];
            if (g == -3) continue;
            const bool syn = g >= 0;
            const std::pair<int32_t, bool> key{syn ? base + kept_as[static_cast<size_t>(g)] : o, syn};
            auto it = index.find(key);
            if (it == index.end()) {
                it = index.emplace(key, entries.size()).first;
                entries.push_back(
                    {key.first, syn,
                     syn ? ad.Synthetic_Objects[static_cast<size_t>(key.first)].Name : Row(ad, L, r).Name});
                sum.emplace_back(static_cast<size_t>(columns), 0.0);
                missing.emplace_back(static_cast<size_t>(columns), true);
            }
            Entry& e = entries[it->second];
            // An ordinary object takes its name from its first row on the final layer, and
            // otherwise keeps the one met first.
            if (!syn && L == final_layer && !e.Named_By_Final) {
                e.Name = Row(ad, L, r).Name;
                e.Named_By_Final = true;
            }
            for (size_t c = 0; c < items.size(); ++c) {
                // A missing source value adds nothing; a cell stays missing
                // until some member gives a value.
                if (Check_Missing_Value(ad, items[c], r, L)) continue;
                const auto col = static_cast<size_t>(column) + c;
                // Members of a group on the same layer meet in one cell: 30 and 12 become 42.
                sum[it->second][col] += Get_Data_Value(ad, items[c], r, L);
                missing[it->second][col] = false;
            }
        }
        column += static_cast<int32_t>(items.size());
    }

    // A copy, because adding a layer may move the stored layers and leave a reference dangling.
    const Layer_Data fin = ad.Layers[static_cast<size_t>(final_layer)];
    Add_Layer(ad, env, choice.New_Layer_Name, fin.Shape, fin.Date, static_cast<int32_t>(entries.size()), fin.Dummy_Num);
    const int32_t NL = ad.Data_Info.Layer_Num - 1;
    // Taken only after the layer was added, for the same reason.
    Layer_Data& nl = ad.Layers[static_cast<size_t>(NL)];
    std::vector<std::string> kinds;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Rows are written in the order of entries, which the item texts below follow as well.
        Layer_Object& o = ad.Layer_Objects[static_cast<size_t>(nl.First_Object) + i];
        o.Object_Number = entries[i].Number;
        o.Kind = entries[i].Synthetic ? Layer_Object_Kind::Synthetic_Object : Layer_Object_Kind::Map_Object;
        o.Name = entries[i].Name;
        float x = 0, y = 0;
        if (entries[i].Synthetic) {
            x = ad.Synthetic_Objects[static_cast<size_t>(entries[i].Number)].X;
            y = ad.Synthetic_Objects[static_cast<size_t>(entries[i].Number)].Y;
        } else {
            Get_CenterPoint_at_Time(map, entries[i].Number, fin.Date, x, y);
        }
        o.Symbol_Point = {x, y};
        o.Label_Point = o.Symbol_Point;
        kinds.push_back(entries[i].Synthetic ? "合成オブジェクト" : "通常のオブジェクト");
    }
    // Lets the layer find its synthetic objects as one unbroken range.
    nl.First_Synthetic = base;
    nl.Synthetic_Num = kept;
    nl.Dummy_Objects = fin.Dummy_Objects;
    nl.Dummy_Group = fin.Dummy_Group;
    nl.Dummy_Clip = fin.Dummy_Clip;
    Add_DataItem(ad, env, NL, "オブジェクトの分類", "CAT", kinds, true);
    // Walks layers and items in the same order as the summing loop, so that titles and units meet
    // their own columns.
    column = 0;
    for (size_t li = 0; li < choice.Layers.size() && li < choice.Items.size(); ++li) {
        const int32_t L = choice.Layers[li];
        for (int32_t item : choice.Items[li]) {
            std::vector<std::string> texts;
            // A cell no member gave a value for becomes empty text, not 0, so a missing value
            // stays distinct from a sum of zero.
            for (size_t i = 0; i < entries.size(); ++i)
                texts.push_back(missing[i][static_cast<size_t>(column)]
                                    ? std::string()
                                    : General_Number_Text(sum[i][static_cast<size_t>(column)]));
            Add_DataItem(ad, env, NL, Get_Data_Title(ad, item, L) + "【" + Get_Layer_Shown_Name(ad, L) + "】",
                         Get_Data_Unit(ad, item, L), texts, true);
            ++column;
        }
    }
    // Runs last, when the items of the new layer are in place, and only if styles were supplied.
    if (env.Styles) Init_Layer_DataSets(ad, *env.Styles, NL);
    res.New_Layer = NL;
    res.Synthetic_Made = kept;
    return res;
}
