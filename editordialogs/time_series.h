// The time-series view of one object apart from its window: every dated
// fact of the object (names, representative points, use periods, line kinds
// of its lines, successions and incorporations) as list rows and as events,
// the event list the view steps through, and the preview's zoom.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/geometry.h"
#include "mapdata/map_data.h"

struct Time_Series_Event {
    int32_t Date1 = -1, Date2 = -1;
    int32_t Kind = 0;  // 0 name, 1 point, 2 use period, 4 line kind period, 5 succession
    std::string Text;
};

// A row of the event list: its date and text.
struct Time_Series_Row {
    int32_t Date = -1;
    std::string Text;
};

struct Object_Time_Series {
    bool Aggregated = false;
    std::vector<std::string> Name_Rows, Center_Rows, Succession_Rows, Use_Rows, LineTime_Rows;
    std::string Use_Caption, LineTime_Caption;
    std::vector<Time_Series_Event> Events;
    std::vector<Time_Series_Row> Rows;  // the event list, ascending dates
    std::vector<int32_t> Related;       // successors, then the objects naming this one
    Rect_Data Extent;                   // Edit_Object's rectangle, widened when flat

    // Reads Edit_Object (stored under `number`, -1 for a new object) and
    // recomputes its rectangle.
    void Load(Map_Data& map, int32_t number);
    // The row "前のイベント" / "次のイベント" lands on from the display date
    // (-1 unset); `selected` is the selected row (aggregated objects step
    // from it).  -1 when there is no row.
    int32_t Previous_Row(int32_t display, int32_t selected) const;
    int32_t Next_Row(int32_t display, int32_t selected) const;
};

// The map rectangle after a zoom click at `p`: half (in) or twice (out) the
// visible size, never beyond the extent, centred on p and then moved inside
// the extent.
Rect_Data Time_Series_Zoom(const Rect_Data& extent, const Rect_Data& visible, Point_Data p, bool in);
