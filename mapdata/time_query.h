// What an object of the map is at one date: whether it exists, its name and
// representative point then, the lines (with the kind each line has then)
// that make it up, the members of an aggregated object, its successors, the
// aggregated objects that contain it, and the objects that bear a name; the
// short texts of period-stamped entries shown in the editor's lists; and the
// scan of a map for period data.
//
// Every period test has inclusive ends, -1 open; a query date of -1 matches
// every period.  Object index -1 means the map's Edit_Object where a query
// says so.  None of the queries changes the map; result lists are replaced
// by the query and may hold spare entries beyond the count returned.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mapdata/map_data.h"

// One line of an object at a date, with the line kind it has then (its first
// kind for date -1).
struct Object_Line_Item {
    int32_t Line = 0;
    int32_t Kind = 0;
};

// An object whose succession list names the queried object.
struct Succession_Object_Item {
    int32_t Number = 0;  // the object that names the queried one
    std::string Name;    // its full name on the day before the succession date
    int32_t Date = 0;    // the succession date
    // False when one of that object's name periods ends on the day before the
    // succession date (it ends where the succession begins); true when it
    // goes on and only a part of it passes on.
    bool Part = false;
};

// ---- existence, names, points -----------------------------------------------

// True when a name entry of the object (-1: Edit_Object) covers the date.
bool Check_Object_Exist_at_Time(const Map_Data& map, int32_t object, int32_t date);
// The first name entry covering the date gives name1 and name2 (both emptied
// first); full is always set (Get_Full_Object_Name).  Accepts -1.
bool Get_Object_Name_at_Time(const Map_Data& map, int32_t object, int32_t date, std::string& name1, std::string& name2,
                             std::string& full);
// The first representative point covering the date.  For a map object that
// does not exist at the date: false with x, y untouched; otherwise x, y are
// 0 when no point entry covers it.  Accepts -1 (no existence test).
bool Get_CenterPoint_at_Time(const Map_Data& map, int32_t object, int32_t date, float& x, float& y);

// ---- elements and line kinds ------------------------------------------------

// The element's Number when it is in use at the date, else -1.
int32_t Get_LineRef_Line_at_Time(const Object_Element& element, int32_t date);
// The line's kind at the date (its first kind for -1), or -1 (also for a
// line that does not exist).
int32_t Get_LineKind_at_Time(const Map_Data& map, int32_t line, int32_t date);
// The lines of an object of a normal group at the date.  Accepts -1 (no
// existence test).  In time-space mode a line whose kind at the date the
// group may not use is skipped.  Returns the count.  A caller that needs
// only the lines passes kinds = false: at date -1, where the kinds choose
// no line, they are then not read and Kind is left 0.  Elements naming a
// line that does not exist are passed over at every date.
int32_t Get_Normal_Object_Lines_at_Time(const Map_Data& map, int32_t object, int32_t date,
                                        std::vector<Object_Line_Item>& list, bool kinds = true);
// The lines of any object at the date: an aggregated object gives the lines
// of its normal members with repeats removed by its group's shape
// (Remove_Same_LineRef).  Accepts -1.  Returns the count.  kinds as above.
int32_t Get_Object_Lines_at_Time(const Map_Data& map, int32_t object, int32_t date, std::vector<Object_Line_Item>& list,
                                 bool kinds = true);
// Removes repeated lines from the first n entries: in mode 2 (polygons) a
// line listed more than once disappears entirely, in other modes it stays at
// its first position.  Returns the number left (the list keeps at least one
// entry).
int32_t Remove_Same_LineRef(int32_t n, std::vector<Object_Line_Item>& list, int32_t mode);

// ---- aggregated objects -----------------------------------------------------

// True when some object group is aggregated.
bool Check_AggrObjGroup_Exist(const Map_Data& map);
// The direct members that exist at the date (membership periods are not
// consulted).  The list is left as it was when none is found.  Accepts -1.
int32_t Get_AggrObj_Members_at_Time(const Map_Data& map, int32_t object, int32_t date, std::vector<int32_t>& list);
// All members in use and existing at the date, nested aggregated objects
// expanded depth first (an aggregated member comes before its own members;
// a member reached twice is listed twice).  Accepts -1.
int32_t Get_AggrObj_All_Members(const Map_Data& map, int32_t object, int32_t date, std::vector<int32_t>& list);
// Appends the members of one object to `members` as Get_AggrObj_All_Members
// does.  An expansion that would lead back to an object on its own path is
// not followed, so a damaged membership cycle cannot make it run forever.
void Collect_AggrObj_Members(const Map_Data& map, int32_t object, int32_t date, std::vector<int32_t>& members);
// Every element of an aggregated object that names the object, with Number
// replaced by the containing object.  The list is left as it was when the map
// has no aggregated group.
int32_t Get_AggrObjs_Containing(const Map_Data& map, int32_t object, std::vector<Object_Element>& list);

// ---- groups, successions, names ---------------------------------------------

// Objects of the group that exist at the date (one spare entry).
int32_t Get_Group_Objects_at_Time(const Map_Data& map, int32_t group, int32_t date, std::vector<int32_t>& list);
// Objects whose succession entries name the object.
int32_t Get_Succession_Objects(const Map_Data& map, int32_t object, std::vector<Succession_Object_Item>& list);
// The first object other than `except` with a name entry (Name1 or Name2,
// exact) in a period overlapping start..end; its entry index goes to *index.
// -1 when none or when the name is empty.
int32_t Search_Object_by_Name(const Map_Data& map, int32_t except, std::string_view name, int32_t start, int32_t end,
                              int32_t* index);
// The first name entry of the object equal to the name in an overlapping period, or -1.
int32_t Find_Object_Name_in_Period(const Map_Data& map, int32_t object, std::string_view name, int32_t start,
                                   int32_t end);
// Every object other than `except` that bore the name in any period.  An
// empty name gives 0 and leaves the list as it was.
int32_t Get_Objects_by_Name(const Map_Data& map, int32_t except, std::string_view name, std::vector<int32_t>& list);
// Name 1 when name 2 is empty, else "name1/name2".
std::string Get_Full_Object_Name(std::string_view name1, std::string_view name2);
// The objects existing at the date per group: table[g][k] is the k-th such
// object of group g (each row has one spare entry beyond the largest count).
// Returns the count per group; with no objects an empty result and the table
// untouched.
std::vector<int32_t> Get_Objects_by_ObjGroup(const Map_Data& map, int32_t date,
                                             std::vector<std::vector<int32_t>>& table);

// ---- texts of period-stamped entries ----------------------------------------

std::string Get_ObjectName_String(std::string_view name1, std::string_view name2);
// "【name】1889/5/1 - 1943/6/30"
std::string Get_ObjectNameTime_String(const Object_Name_Time& entry);
// "【kind name】period"
std::string Get_LineKindTime_String(const Map_Data& map, const LineKind_Time& entry);
// "A/period" for the first entry, "B/..." for the second, ...
std::string Get_CenterPointTime_String(const CenterPoint_Time& entry, int32_t k);
// "【full name】date", "【未設定】date" for no object.
std::string Get_Succession_String(const Map_Data& map, const Object_Succession& entry);

// ---- map scan ---------------------------------------------------------------

// Looks for period data: a line-kind entry or a name entry with a bound other
// than -1, or an element with a use period.  True when any is found.
bool Check_Time_Data(const Map_Data& map, bool* linekind_flag = nullptr, bool* name_flag = nullptr,
                     bool* use_flag = nullptr);
