// The time-series view of one object.
#include "editordialogs/time_series.h"

#include <algorithm>

#include "mapdata/dates.h"
#include "mapdata/edit_object.h"
#include "mapdata/map_rect.h"
#include "mapdata/time_query.h"

namespace {

std::string Series_Name_at(const Map_Data& map, int32_t object, int32_t date) {
    std::string n1, n2, full;
    // An object without a name at the date gives an empty string, so the texts built from it show
    // just their fixed part.
    if (!Get_Object_Name_at_Time(map, object, date, n1, n2, full)) return {};
    return full;
}

}  // namespace

// Fills the text lists and, alongside them, Events; the event rows are then built from Events in
// one sorted pass. The order in which events are added therefore matters, as it settles ties
// between equal dates. The map is not const because the rectangle of Edit_Object is recomputed.
void Object_Time_Series::Load(Map_Data& map, int32_t number) {
    *this = Object_Time_Series{};
    Map_Object& o = map.Edit_Object;
    // Has to run before Rect is read, so that Extent fits the object as it is now edited.
    Set_Object_Rect(map, -1);
    Extent = o.Rect;
    // An object of a single point has no width; 5 to 5 becomes 4 to 6, so that the extent has a
    // size Time_Series_Zoom can work with.
    if (Extent.X1 == Extent.X2) {
        Extent.X1 -= 1;
        Extent.X2 += 1;
    }
    if (Extent.Y1 == Extent.Y2) {
        Extent.Y1 -= 1;
        Extent.Y2 += 1;
    }
    Aggregated = o.Kind >= 0 && o.Kind < map.Current_Map_Info.ObjectKind_Num &&
                 map.ObjectKind_Data[size_t(o.Kind)].Type == ObjGroup_Aggregated;
    auto add = [this](int32_t d1, int32_t d2, int32_t kind, std::string text) {
        Events.push_back(Time_Series_Event{d1, d2, kind, std::move(text)});
    };
    for (int32_t i = 0; i < o.Name_Num; ++i) {
        const Object_Name_Time& n = o.Names[size_t(i)];
        Name_Rows.push_back(Get_ObjectNameTime_String(n));
        add(n.Start, n.End, 0, n.Name1);
    }
    for (int32_t i = 0; i < o.Center_Num; ++i) {
        const CenterPoint_Time& c = o.Center[size_t(i)];
        Center_Rows.push_back(Get_CenterPointTime_String(c, i));
        // The letter starts again after 26 points: the first and the 27th are both A.
        add(c.Start, c.End, 1, std::string("代表点") + char('A' + i % 26));
    }
    for (int32_t i = 0; i < o.Succession_Num; ++i) {
        const Object_Succession& s = o.Succession[size_t(i)];
        // Related takes the successors first and the predecessors from the loop below after them,
        // without removing repeats.
        Related.push_back(s.Number);
        const std::string name = s.Number >= 0 && s.Number < map.Current_Map_Info.Object_Num
                                     ? Series_Name_at(map, s.Number, s.Date)
                                     : std::string();
        // A succession happens on one date, so it has no end, and kind 5 marks its text as
        // complete for the row texts further down.
        add(s.Date, -1, 5, name + "へ継承");
        Succession_Rows.push_back("【" + name + "へ継承】" + Get_Date_String(s.Date));
    }
    std::vector<Succession_Object_Item> from;
    const int32_t nf = number >= 0 ? Get_Succession_Objects(map, number, from) : 0;
    for (int32_t i = 0; i < nf; ++i) {
        const Succession_Object_Item& s = from[size_t(i)];
        Related.push_back(s.Number);
        const std::string text = s.Name + (s.Part ? "の一部" : "") + "を編入";
        add(s.Date, -1, 5, text);
        Succession_Rows.push_back("【" + text + "】" + Get_Date_String(s.Date));
    }
    Use_Caption = Aggregated ? "オブジェクトの構成期間" : "ラインの使用期間";
    LineTime_Caption = Aggregated ? "構成するオブジェクトの有効期間" : "使用するラインの線種と有効期間";
    const int32_t objects = map.Current_Map_Info.Object_Num, lines = map.Current_Map_Info.Line_Num;
    for (int32_t e = 0; e < o.Element_Num; ++e) {
        const Object_Element& el = o.Element[size_t(e)];
        // The same number means an object in an aggregated group and a line in any other. Elements
        // the map does not have are skipped here, as everything below indexes with it.
        const bool known = Aggregated ? el.Number >= 0 && el.Number < objects : el.Number >= 0 && el.Number < lines;
        if (!known) continue;
        const std::string head = Aggregated ? [&] {
            const Map_Object& m = map.Object_Data[size_t(el.Number)];
            return m.Name_Num > 0 ? m.Names[size_t(m.Name_Num - 1)].Name1 : std::string();
        }()
                                            : std::to_string(el.Number);
        for (int32_t k = 0; k < el.Span_Num; ++k) {
            const Time_Span& p = el.Span[size_t(k)];
            Use_Rows.push_back(head + "/" + Get_TimeSpan_String(p.Start, p.End));
            // Null for a line element; the text below reads it only when Aggregated is set.
            const Map_Object* m = Aggregated ? &map.Object_Data[size_t(el.Number)] : nullptr;
            add(p.Start, p.End, 2,
                Aggregated ? (m->Name_Num > 0 ? m->Names[0].Name1 : std::string()) + "／構成期間"
                           : "ラインコード" + head + "使用期間");
        }
        if (Aggregated) {
            const Map_Object& m = map.Object_Data[size_t(el.Number)];
            for (int32_t k = 0; k < m.Name_Num; ++k) {
                const Object_Name_Time& n = m.Names[size_t(k)];
                LineTime_Rows.push_back(Get_ObjectNameTime_String(n));
                // A period open at both ends is listed as text but has no date to show, so it
                // makes no event.
                if (n.Start != -1 || n.End != -1) add(n.Start, n.End, 0, n.Name1);
            }
        } else {
            const Map_Line& l = map.Line_Data[size_t(el.Number)];
            for (int32_t k = 0; k < l.Kind_Num; ++k) {
                const LineKind_Time& t = l.Kind[size_t(k)];
                LineTime_Rows.push_back(head + "/" + Get_LineKindTime_String(map, t));
                if (t.Start != -1 || t.End != -1) add(t.Start, t.End, 4, "ライン" + head + "有効期間");
            }
        }
    }
    // An aggregated object ends here: its rows are plain dates from Get_AggrObject_relatedTime,
    // not event texts, which is why Previous_Row and Next_Row treat it separately.
    if (Aggregated) {
        std::vector<int32_t> dates;
        Edit_Object_State state;
        state.Edit_Object_Number = number;
        state.Edit_ObjGroupType = ObjGroup_Aggregated;
        const int32_t n = Get_AggrObject_relatedTime(map, state, -1, dates);
        for (int32_t i = 0; i < n; ++i) Rows.push_back(Time_Series_Row{dates[size_t(i)], Get_Date_String(dates[size_t(i)])});
        return;
    }
    // Every set date of every event, ascending; a start before an end of the
    // same date, events in their order.
    struct Place {
        int32_t Date, Event, End;
    };
    std::vector<Place> places;
    for (size_t e = 0; e < Events.size(); ++e) {
        // Unset dates are left out, so an event with an open end gives one row and one with both
        // dates gives two.
        if (Events[e].Date1 != -1) places.push_back({Events[e].Date1, int32_t(e), 0});
        if (Events[e].Date2 != -1) places.push_back({Events[e].Date2, int32_t(e), 1});
    }
    // Places were added event by event, start before end, and the stable sort keeps that on equal
    // dates: if event 0 ends on the day event 1 starts, the end is listed first.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.Date < b.Date; });
    for (const Place& p : places) {
        const Time_Series_Event& ev = Events[size_t(p.Event)];
        std::string text = "【" + Get_Date_String(p.Date) + "】" + ev.Text;
        if (ev.Kind != 5) text += p.End == 0 ? "の開始時期" : "の終了時期";
        Rows.push_back(Time_Series_Row{p.Date, std::move(text)});
    }
}

int32_t Object_Time_Series::Previous_Row(int32_t display, int32_t selected) const {
    const int32_t n = int32_t(Rows.size());
    if (n == 0) return -1;
    // Steps from the selected row and wraps from the first to the last; without a selection there
    // is nothing to step from.
    if (Aggregated) return selected < 0 ? -1 : (selected == 0 ? n - 1 : selected - 1);
    // Relies on ascending dates. With rows at 10, 20 and 30, a display date of 20 gives row 0, 25
    // gives row 1, and 5 wraps to row 2. Rows sharing the display date are all stepped over. An
    // unset date, or one past the last row, gives the last row.
    for (int32_t r = 0; r < n; ++r)
        if (Rows[size_t(r)].Date >= display && display != -1) return r == 0 ? n - 1 : r - 1;
    return n - 1;
}

int32_t Object_Time_Series::Next_Row(int32_t display, int32_t selected) const {
    const int32_t n = int32_t(Rows.size());
    if (n == 0) return -1;
    // A selection of -1 gives row 0 without a special case.
    if (Aggregated) return selected + 1 >= n ? 0 : selected + 1;
    if (display == -1) return 0;
    // Searched from the end, so rows sharing the display date are passed together. With rows at
    // 10, 20 and 30, a date of 20 or 25 gives row 2, while 30 wraps to row 0 and 5 also gives row
    // 0.
    for (int32_t r = n - 1; r >= 0; --r)
        if (Rows[size_t(r)].Date <= display) return r == n - 1 ? 0 : r + 1;
    return 0;
}

Rect_Data Time_Series_Zoom(const Rect_Data& extent, const Rect_Data& visible, Point_Data p, bool in) {
    float w = visible.X2 - visible.X1, h = visible.Y2 - visible.Y1;
    if (in) {
        w /= 2;
        h /= 2;
    } else {
        w *= 2;
        h *= 2;
        // If either side outgrows the extent, both take its size: in an extent of 100 by 50, a
        // view of 60 by 20 doubles to 120 by 40 and becomes 100 by 50.
        if (w > extent.X2 - extent.X1 || h > extent.Y2 - extent.Y1) {
            w = extent.X2 - extent.X1;
            h = extent.Y2 - extent.Y1;
        }
    }
    Rect_Data r{p.X - w / 2, p.Y - h / 2, p.X + w / 2, p.Y + h / 2};
    // Moves opposite edges together, so the corrections below change the position but not the
    // zoom.
    auto shift = [&r](float dx, float dy) {
        r.X1 += dx;
        r.X2 += dx;
        r.Y1 += dy;
        r.Y2 += dy;
    };
    // In an extent from 0 to 100, a view 50 wide around 10 runs from -15 to 35 and is moved to 0
    // to 50. The far edges come last, so a view still wider than the extent ends flush with X2.
    if (r.X1 < extent.X1) shift(extent.X1 - r.X1, 0);
    if (r.Y1 < extent.Y1) shift(0, extent.Y1 - r.Y1);
    if (r.X2 > extent.X2) shift(extent.X2 - r.X2, 0);
    if (r.Y2 > extent.Y2) shift(0, extent.Y2 - r.Y2);
    return r;
}
