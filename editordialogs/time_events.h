// The bulk event table of a time-space map: a clipboard table of dated
// changes of objects (created, merged, started, incorporated, renamed,
// ended, succeeded, renamed backwards, moved into another group), read and
// checked row by row, then applied to the map all or nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mapdata/map_data.h"

// The kinds, numbered by their place in the keyword table; on one date the
// events are applied in this order.
enum Time_Event_Kind : int32_t {
    Event_New = 0,            // 新設
    Event_Merge,              // 合併
    Event_Start,              // 開始
    Event_Incorporate,        // 編入
    Event_Rename,             // 名称変更
    Event_End,                // 終了
    Event_Succession,         // 継承
    Event_IncorporateRename,  // 編入名称変更
    Event_RenameReverse,      // 名称変更逆
    Event_GroupChange,        // オブジェクトグループ変更
    Event_Kind_Count
};

// The keyword of a kind number.
const char* Time_Event_Keyword(int32_t kind);

// One usable row of the table, with every parameter the kinds use.
struct Time_Event {
    int32_t Date = -1;
    int32_t Kind = 0;
    int32_t Index = 0;  // its place among the events of its kind
    int32_t Row = 0;    // the row number in the table, from 1
    // The objects the event names: the merged or incorporated objects (the
    // receiving object last), or the one object of the other kinds.
    std::vector<std::string> Names;
    int32_t Receive = -1;              // 編入, 編入名称変更: index of the receiving object in Names
    std::string Name1, Name2;          // the new (or former) name pair
    std::string Group_Name;            // 合併: the target group, may be empty
    int32_t Group = -1;                // 新設, オブジェクトグループ変更: the group, -1 none
    float X = 0, Y = 0;                // 新設: the location in map coordinates
    std::vector<std::string> Successors;  // 終了, 継承
};

// A row as the list shows it.
struct Time_Event_Row {
    int32_t Row = 0;
    std::array<std::string, 5> Cells;  // 時期, 変更種別, パラメータ1..3 ("" past the table)
    bool Problem = false;              // "!" in the check column
};

struct Time_Event_Reading {
    bool Read = false;        // false: refused, `Refusal` says why
    std::string Refusal;
    std::vector<Time_Event_Row> Rows;    // the rows that are not wholly empty
    std::vector<Time_Event> Events;      // in row order
    std::string Message;                 // one problem a line, each ended by CR LF
    std::vector<std::string> Date_Boxes; // the date checks' own messages, one per invalid date
    bool Ready() const { return Read && Message.empty(); }
};

// Reads the clipboard text as the table.  Refusals: "クリップボードにデータが
// ありません。" for a text without lines, "横方向のデータが足りません。" for
// fewer than three columns.  Group names are looked up in `map`, locations
// converted into its coordinates.
Time_Event_Reading Read_Time_Event_Table(const Map_Data& map, std::string_view text);

// The events ordered by date, then by kind; events of equal date and kind
// keep their row order.
std::vector<Time_Event> Sort_Time_Events(const std::vector<Time_Event>& events);

// Applies the events to the map.  True when every event could be applied;
// otherwise the map is left exactly as it was and `errors` lists the
// problems, one a line, each beginning with the row number and "行目".
// A second application of a table already applied changes nothing: its
// successions, and objects it would create again, are there already, and
// the names it ends or renames are not found any more (then it is refused).
bool Apply_Time_Events(Map_Data& map, const std::vector<Time_Event>& events, std::string& errors);
