// The rules every period list of the editor's dialogs follows (the line
// kinds of a line, the use periods of an object's line, an object's names,
// its representative points): rows carry Start and End dates (-1 open);
// they are ordered by start, an open start first and rows of one start in
// the order they had; a new row goes on from the last row's end; the last
// row cannot be erased where a list needs one; and at confirmation the
// ordered rows are checked by Check_Period_List.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "mapdata/dates.h"

// Orders the rows by start; rows of equal start keep their order.
template <class Row> void Sort_Period_Rows(std::vector<Row>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.Start < b.Start; });
}

// Appends `fresh` starting the day after the last row's end (open when that
// end is open, or when there is no row) and open at its end; returns its index.
template <class Row> int32_t Add_Period_Row(std::vector<Row>& rows, Row fresh) {
    fresh.Start = rows.empty() ? -1 : Add_Days(rows.back().End, 1);
    fresh.End = -1;
    rows.push_back(std::move(fresh));
    return int32_t(rows.size()) - 1;
}

// The message of a list that must keep one row.
inline constexpr const char* Period_Row_Needed = "期間設定は最低一つは必要です。";

// Removes row `selected`; nothing for no row (-1 or beyond the list).  A
// list that needs one row refuses to lose its only one: false.
template <class Row> bool Erase_Period_Row(std::vector<Row>& rows, int32_t selected, bool keep_one) {
    if (selected < 0 || size_t(selected) >= rows.size()) return true;
    if (keep_one && rows.size() == 1) return false;
    rows.erase(rows.begin() + selected);
    return true;
}

// Orders the rows and checks them; false with the messages (one a line).
template <class Row> bool Check_Period_Rows(std::vector<Row>& rows, std::string& message) {
    Sort_Period_Rows(rows);
    std::vector<Time_Span> spans;
    for (const Row& r : rows) spans.push_back(Time_Span{r.Start, r.End});
    message.clear();
    return Check_Period_List(int32_t(spans.size()), spans, message);
}
