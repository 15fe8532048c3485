// Aggregated objects made for a selection of objects or from a clipboard
// table of source and aggregated names, and the check of the answer of the
// aggregated object choice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapdata/map_data.h"

// Appends an aggregated object of the group named `name` whose elements are
// the members in order, each a member at every date, with the mean of the
// members' first representative points as its representative point.
// Edit_Object is used as the working copy and left as it was.  Returns the
// new object's number, -1 (map unchanged) for a group that is not
// aggregated or a member the map does not have.
int32_t Create_Aggregated_Object(Map_Data& map, int32_t group, const std::string& name,
                                 const std::vector<int32_t>& members);

// The answer of the aggregated object choice for a selection.
struct AggrObj_Answer {
    bool Confirmed = false;  // OK
    bool Existing = true;    // "既存オブジェクトに追加"
    int32_t Object = -1;     // the existing object chosen
    int32_t Group = -1;      // the upper-class group of a new object
    std::string Name;        // the new object's name
};
enum class AggrObj_Check { Ok, Refused, Ask_Duplicate };
// OK's check: an existing object must be chosen ("既存オブジェクトを指定し
// てください。"), a new object named ("オブジェクト名を指定してください。");
// a name some object bears already asks "オブジェクト名が重複しています。よ
// ろしいですか？".
AggrObj_Check Check_AggrObj_Answer(const Map_Data& map, const AggrObj_Answer& answer, std::string& message);

// The group list of the table dialog: every group in order, those that are
// not aggregated as "*" and their name.
std::vector<std::string> AggrClip_Group_List(const Map_Data& map);

struct AggrClip_Row {
    int32_t Line = 0;  // from 1
    std::string Source, Aggregate, Status;
    bool Taken = false;
};
struct AggrClip_Entry {
    std::string Name;
    std::vector<int32_t> Members;
};
struct AggrClip_Reading {
    bool Read = false;     // false: refused, `Message` says why
    std::string Message;
    std::vector<AggrClip_Row> Rows;
    std::vector<AggrClip_Entry> Entries;
    std::string Bad_Rows;  // one line per row not taken: its line number, "行目" and the status
    // OK may create the entries: some were formed and no row was refused.
    bool Ready() const { return Read && !Entries.empty() && Bad_Rows.empty(); }
};
// Reads the table for the aggregated group.  Refusals: no group chosen
// ("設定オブジェクトグループを選択してください。"), no text ("クリップボード
// にデータがありません。"), no line with a second field ("横方向のデータが足
// りません。"), no line left ("データがありません。").
AggrClip_Reading Read_AggrClip_Table(const Map_Data& map, int32_t group, const std::string& text);
// Creates the entries' objects in order; returns how many.
int32_t Create_AggrClip_Objects(Map_Data& map, int32_t group, const std::vector<AggrClip_Entry>& entries);
