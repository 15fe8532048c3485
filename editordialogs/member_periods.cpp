/*
 * Edits the use periods of one element of Edit_Object through a working copy. Load fills the copy
 * and two lists of periods to pick from, the add and erase calls change the copy alone, and Store
 * orders, checks and writes it back. Element_Number ties the two ends together: Store writes to
 * the element of the last successful Load and refuses while it is -1.
 */
#include "editordialogs/member_periods.h"

#include <algorithm>

#include "mapdata/dates.h"

namespace {

// By start date, an open start (-1) first; equal starts keep their order.
void Order_By_Start(std::vector<Time_Span>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Time_Span& a, const Time_Span& b) { return a.Start < b.Start; });
}

}  // namespace

bool Member_Periods::Load(const Map_Data& map, int32_t element) {
    const Map_Object& o = map.Edit_Object;
    const int32_t count = std::min<int32_t>(o.Element_Num, int32_t(o.Element.size()));
    if (element < 0 || element >= count) return false;
    Element_Number = element;
    const Object_Element& e = o.Element[size_t(element)];
    // Span can be longer than Span_Num, since an empty list is stored with one spare slot; taking
    // the smaller count keeps that slot from showing up as a period.
    Periods.assign(e.Span.begin(), e.Span.begin() + std::min<int32_t>(e.Span_Num, int32_t(e.Span.size())));
    References.clear();
    for (int32_t k = 0; k < count; ++k) {
        if (k == element) continue;
        const Object_Element& other = o.Element[size_t(k)];
        for (int32_t s = 0; s < std::min<int32_t>(other.Span_Num, int32_t(other.Span.size())); ++s) {
            const Time_Span& t = other.Span[size_t(s)];
            // Two periods are the same only when both dates agree, so spans with one start and
            // different ends both stay.
            const bool seen = std::any_of(References.begin(), References.end(),
                                          [&](const Time_Span& r) { return r.Start == t.Start && r.End == t.End; });
            if (!seen) References.push_back(t);
        }
    }
    Order_By_Start(References);
    // Cleared before the member number is tested, so an invalid member does not keep the names of
    // the element loaded before.
    Name_Periods.clear();
    Member_Name.clear();
    const int32_t member = e.Number;
    if (member >= 0 && member < map.Current_Map_Info.Object_Num && size_t(member) < map.Object_Data.size()) {
        const Map_Object& m = map.Object_Data[size_t(member)];
        const int32_t names = std::min<int32_t>(m.Name_Num, int32_t(m.Names.size()));
        if (names > 0) Member_Name = m.Names[0].Name1;
        for (int32_t k = 0; k < names; ++k) Name_Periods.push_back({m.Names[size_t(k)].Start, m.Names[size_t(k)].End});
    }
    return true;
}

int32_t Member_Periods::Add() {
    Periods.push_back(Time_Span{-1, -1});
    return int32_t(Periods.size()) - 1;
}

void Member_Periods::Erase(int32_t i) {
    if (i >= 0 && i < int32_t(Periods.size())) Periods.erase(Periods.begin() + i);
}

int32_t Member_Periods::Add_Reference(int32_t i) {
    if (i < 0 || i >= int32_t(References.size())) return -1;
    Periods.push_back(References[size_t(i)]);
    return int32_t(Periods.size()) - 1;
}

int32_t Member_Periods::Add_Name_Period(int32_t i) {
    if (i < 0 || i >= int32_t(Name_Periods.size())) return -1;
    Periods.push_back(Name_Periods[size_t(i)]);
    return int32_t(Periods.size()) - 1;
}

bool Member_Periods::Store(Map_Data& map, std::string& message) {
    message.clear();
    // Ordering comes before the checks and holds even when they fail, so row indexes obtained
    // earlier may point to other periods after this call.
    Order_By_Start(Periods);
    Map_Object& o = map.Edit_Object;
    // The element is tested again because Edit_Object may have changed since Load; this refusal
    // leaves message empty.
    if (Element_Number < 0 || Element_Number >= std::min<int32_t>(o.Element_Num, int32_t(o.Element.size()))) return false;
    if (!Check_Period_List(int32_t(Periods.size()), Periods, message)) return false;
    Object_Element& e = o.Element[size_t(Element_Number)];
    // Span_Num carries the true count, so an empty list is stored as 0 beside the one slot and
    // loads as empty again.
    e.Span_Num = int32_t(Periods.size());
    e.Span = Periods;
    if (e.Span.empty()) e.Span.resize(1);  // the stored array keeps one slot
    return true;
}
