/*
 * Keeps the search condition sets in three parallel vectors (sets, stages, conditions) in which
 * one index means the same set. Functions that add, store or delete a set first bring the vectors
 * to a common minimum length. Single conditions are changed in a Condition_Set_Copy, which is read
 * out, edited and stored back, so the attribute data stay as they are until the store. The
 * carry-over builds fresh vectors from such copies and replaces those of the target.
 */
#include "datagrid/condition_sets.h"

#include <algorithm>
#include <array>

#include "attrdata/accessors.h"
#include "common/numbers.h"

// The item is checked for validity before its kind is asked for, so a condition without a valid
// item keeps its text unchanged.
std::string Condition_Value_Text(const Attribute_Data& ad, int32_t item, int32_t layer, const std::string& typed) {
    if (!Valid_Item(ad, item, layer)) return typed;
    if (Get_Data_Kind(ad, item, layer) != Data_Numeric) return typed;
    return General_Number_Text(Lenient_Number_Value(typed));
}

namespace {

// Only grows the vectors, so existing sets are kept and the new entries are default ones.
void Ensure_Slots(Attribute_Data& ad, size_t n) {
    if (ad.Search_Condition_Sets.size() < n) ad.Search_Condition_Sets.resize(n);
    if (ad.Search_Condition_Stages.size() < n) ad.Search_Condition_Stages.resize(n);
    if (ad.Search_Conditions.size() < n) ad.Search_Conditions.resize(n);
}

}  // namespace

int32_t Prepare_Condition_Set(Attribute_Data& ad, int32_t layer) {
    const int32_t p = ad.Data_Count.Search_Condition_Set_Num;
    Ensure_Slots(ad, static_cast<size_t>(p) + 1);
    ad.Search_Condition_Sets[p] = Search_Condition_Set{true, layer, "新しい条件"};
    // Zero counts are enough to empty the set: conditions left in the slot are not cleared, but
    // Has_Conditions looks at the counts and Add_Condition overwrites from slot 0.
    for (auto& st : ad.Search_Condition_Stages[p]) st = Search_Condition_Stage{0, 0};
    return p;
}

bool Delete_Condition_Set(Attribute_Data& ad, int32_t set) {
    const int32_t n = ad.Data_Count.Search_Condition_Set_Num;
    if (set < 0 || set >= n) return false;
    // The vectors may be shorter than the count, and erase needs an existing element in each of
    // the three.
    Ensure_Slots(ad, static_cast<size_t>(n));
    ad.Search_Condition_Sets.erase(ad.Search_Condition_Sets.begin() + set);
    ad.Search_Condition_Stages.erase(ad.Search_Condition_Stages.begin() + set);
    ad.Search_Conditions.erase(ad.Search_Conditions.begin() + set);
    ad.Data_Count.Search_Condition_Set_Num = n - 1;
    Ensure_Slots(ad, 1);
    return true;
}

Condition_Set_Copy Copy_Condition_Set(const Attribute_Data& ad, int32_t set) {
    Condition_Set_Copy c;
    if (set < 0) return c;
    const size_t s = static_cast<size_t>(set);
    // Each vector is tested by itself, so a part that does not exist for this set keeps its
    // default value.
    if (s < ad.Search_Condition_Sets.size()) c.Set = ad.Search_Condition_Sets[s];
    if (s < ad.Search_Condition_Stages.size()) c.Stages = ad.Search_Condition_Stages[s];
    if (s < ad.Search_Conditions.size()) c.Conditions = ad.Search_Conditions[s];
    return c;
}

void Store_Condition_Set(Attribute_Data& ad, int32_t set, const Condition_Set_Copy& c) {
    if (set < 0) return;
    Ensure_Slots(ad, static_cast<size_t>(set) + 1);
    ad.Search_Condition_Sets[set] = c.Set;
    ad.Search_Condition_Stages[set] = c.Stages;
    ad.Search_Conditions[set] = c.Conditions;
}

bool Has_Conditions(const Condition_Set_Copy& c) {
    for (const auto& st : c.Stages)
        if (st.Condition_Num > 0) return true;
    return false;
}

bool Add_Condition(Condition_Set_Copy& c, int32_t stage, const Search_Condition& condition) {
    if (stage < 0 || stage >= Condition_Stage_Count) return false;
    Search_Condition_Stage& st = c.Stages[stage];
    if (st.Condition_Num < 0) st.Condition_Num = 0;
    if (st.Condition_Num >= Condition_Slot_Count) return false;
    c.Conditions[stage][st.Condition_Num] = condition;
    ++st.Condition_Num;
    return true;
}

bool Delete_Condition(Condition_Set_Copy& c, int32_t stage, int32_t k) {
    if (stage < 0 || stage >= Condition_Stage_Count) return false;
    Search_Condition_Stage& st = c.Stages[stage];
    // The count is limited to the ten slots. With four conditions and k = 1, slots 2 to 9 move to
    // 1 to 8 and the count becomes 3; slot 9 keeps its entry, which lies beyond the count.
    const int32_t n = std::min(st.Condition_Num, Condition_Slot_Count);
    if (k < 0 || k >= n) return false;
    auto& entries = c.Conditions[stage];
    for (int32_t j = k; j < Condition_Slot_Count - 1; ++j) entries[j] = entries[j + 1];
    st.Condition_Num = n - 1;
    return true;
}

void Carry_Over_Search_Conditions(const Attribute_Data& old, const std::vector<int32_t>& layer_map,
                                  const Old_Item_Map& items, Attribute_Data& out) {
    std::vector<Search_Condition_Set> sets;
    std::vector<std::array<Search_Condition_Stage, 5>> stages;
    std::vector<std::array<std::array<Search_Condition, 10>, 5>> conditions;
    const int32_t n = old.Data_Count.Search_Condition_Set_Num;
    for (int32_t i = 0; i < n; ++i) {
        const Condition_Set_Copy c = Copy_Condition_Set(old, i);
        const int32_t L = c.Set.Layer;
        const int32_t nl = (L >= 0 && static_cast<size_t>(L) < layer_map.size()) ? layer_map[L] : -1;
        if (nl < 0) continue;
        // Starting from the full copy is what keeps title, active flag and stage settings; only
        // the layer, conditions and counts are replaced below.
        Condition_Set_Copy k = c;
        k.Set.Layer = nl;
        for (int32_t s = 0; s < Condition_Stage_Count; ++s) {
            const int32_t cn = std::min(c.Stages[s].Condition_Num, Condition_Slot_Count);
            // With four conditions of which the second is dropped, kept ends at 3; slots 3 to 8
            // then take the old slots 4 to 9, and slot 9 becomes blank.
            int32_t kept = 0;
            for (int32_t j = 0; j < cn; ++j) {
                Search_Condition x = c.Conditions[s][j];
                const New_Item_Ref r = items.At(L, x.Data_Item);
                // An item that continues in another layer is dropped too, since a set searches one
                // layer.
                if (r.Item < 0 || r.Layer != nl) continue;
                x.Data_Item = static_cast<int16_t>(r.Item);
                k.Conditions[s][kept++] = x;
            }
            // The slots after the kept ones hold what came after them.
            for (int32_t j = kept, from = cn; j < Condition_Slot_Count; ++j, ++from)
                k.Conditions[s][j] = from < Condition_Slot_Count ? c.Conditions[s][from] : Search_Condition{};
            k.Stages[s].Condition_Num = std::max(0, kept);
        }
        sets.push_back(k.Set);
        stages.push_back(k.Stages);
        conditions.push_back(k.Conditions);
    }
    // The count is taken before the blank entry is appended, so that entry is the free slot
    // Prepare_Condition_Set fills next.
    out.Data_Count.Search_Condition_Set_Num = static_cast<int32_t>(sets.size());
    sets.emplace_back();
    stages.emplace_back();
    conditions.emplace_back();
    out.Search_Condition_Sets = std::move(sets);
    out.Search_Condition_Stages = std::move(stages);
    out.Search_Conditions = std::move(conditions);
}
