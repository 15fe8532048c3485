// The object group and line kind settings of the map being edited, their
// merges and the find and replace in object names, apart from their
// windows.  Each model loads from the map, refuses with the message the
// window shows and changes the map only as its own step says: the group
// settings work on the map's groups and put the copy taken at load back on
// Cancel; the line kind settings work on a copy written by OK.  Objects,
// lines and linked patterns keep their group and kind by identity: OK
// renumbers them to the new order in one pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapdata/map_data.h"

// ---- object group settings -------------------------------------------------

class ObjectKind_Settings {
public:
    // Takes the copy Cancel puts back and the object counts per group.
    explicit ObjectKind_Settings(Map_Data& map);

    int32_t Count() const { return map_.Current_Map_Info.ObjectKind_Num; }
    const Object_Kind& Group(int32_t a) const { return map_.ObjectKind_Data[size_t(a)]; }
    // The group's index at load, -1 for a group added here.
    int32_t Origin(int32_t a) const { return origin_[size_t(a)]; }
    // True when the group had objects at load: it keeps its type and stays.
    bool Used_at_Load(int32_t a) const;

    void Set_Name(int32_t a, const std::string& name);
    void Set_Color(int32_t a, int32_t color);
    // Shape -1 .. 2; a mesh group keeps its shape.
    void Set_Shape(int32_t a, int16_t shape);
    // False with the message when the group is in use; the flags of the new
    // type start all False.
    bool Set_Type(int32_t a, int32_t type, std::string& message);
    void Set_Use_LineKind(int32_t a, int32_t kind, bool on);
    void Set_All_Use_LineKind(int32_t a, bool on);
    // The may-use flag of group `target` for the aggregated group a.  False
    // with a refusal (the flag stays off); true with `warning` set when the
    // shapes of the chosen groups differ (the choice stays).  A chosen group
    // takes its shape to group a.
    bool Set_Use_ObjGroup(int32_t a, int32_t target, bool on, std::string& message, std::string& warning);
    // Exchanges a with its neighbour (up: a-1, down: a+1); returns the new
    // position, a when it cannot move.
    int32_t Move(int32_t a, bool up);
    // Appends "新規N" (normal, point shape) and returns its position.
    int32_t Add();
    // False with the message when the group cannot be erased.
    bool Erase(int32_t a, std::string& message);
    // Writes the new order into objects and linked patterns; false with the
    // message (nothing written) when two groups have one name.
    bool OK(std::string& message);
    // Puts the groups back as they were at load.
    void Cancel();

private:
    Map_Data& map_;
    std::vector<Object_Kind> backup_;
    int32_t backup_num_ = 0;
    std::vector<int32_t> count_at_load_;
    std::vector<int32_t> origin_;
    std::vector<bool> linked_at_load_;  // named by a line kind's linked pattern
};

// ---- line kind settings ----------------------------------------------------

class LineKind_Settings {
public:
    explicit LineKind_Settings(const Map_Data& map);

    int32_t Count() const { return int32_t(work_.size()); }
    const Line_Kind& Kind(int32_t a) const { return work_[size_t(a)]; }
    Line_Kind& Kind(int32_t a) { return work_[size_t(a)]; }
    int32_t Origin(int32_t a) const { return origin_[size_t(a)]; }
    // The may-use flag of normal group g for the kind at a.
    bool Use(int32_t a, int32_t g) const { return use_[size_t(a)][size_t(g)]; }

    void Set_Name(int32_t a, const std::string& name);
    // Normal (false) drops the linked patterns; linked keeps the count.
    void Set_Linked(int32_t a, bool linked);
    // Appends a pattern linked to group g, a copy of the last pattern;
    // returns its pattern index.
    int32_t Add_Link(int32_t a, int32_t g);
    // Removes linked pattern p (1 .. count-1).
    void Delete_Link(int32_t a, int32_t p);
    // Exchanges linked pattern p with its neighbour; returns the new index.
    int32_t Move_Link(int32_t a, int32_t p, bool up);
    int32_t Move(int32_t a, bool up);
    // Appends "新規" with the pattern and returns its position.
    int32_t Add(const Line_Pattern& pattern);
    bool Erase(int32_t a, std::string& message);
    // Writes the kinds, the groups' may-use flags and the lines' kind
    // entries in the new order; false with the message when two kinds have
    // one name.
    bool OK(Map_Data& map, std::string& message);

private:
    const Map_Data& map_;
    std::vector<Line_Kind> work_;
    std::vector<int32_t> origin_;
    std::vector<std::vector<bool>> use_;
};

// ---- merges ----------------------------------------------------------------

// Whether entry a of the merge list may be chosen: a mesh group, or a mesh
// or linked line kind, is refused with the message.
bool Check_ObjGroup_Mergeable(const Map_Data& map, int32_t a, std::string& message);
bool Check_LineKind_Mergeable(const Map_Data& map, int32_t a, std::string& message);
// The refusals of "統合", the first that applies: 0 the merge may be
// confirmed, 1 the empty name (shown at the cursor), 2 another refusal
// (a standard box), with the message.
int32_t Check_ObjGroup_Merge(const Map_Data& map, const std::vector<bool>& chosen, const std::string& name,
                             std::string& message);
int32_t Check_LineKind_Merge(const Map_Data& map, const std::vector<bool>& chosen, const std::string& name,
                             std::string& message);
// The question before a merge: n "つを統合します。" CR LF "よろしいですか。".
std::string Merge_Question(const std::vector<bool>& chosen);
// Merges the groups and drops a merged aggregated group's flag for itself.
bool Merge_ObjGroups(Map_Data& map, const std::vector<bool>& chosen, const std::string& name);

// ---- find and replace in object names --------------------------------------

struct Name_Hit {
    int32_t Object = 0;
    int32_t Entry = 0;
    bool First = true;
};
class Object_Name_Replace {
public:
    // Hits of the text in both names of every name entry of the objects of
    // the chosen groups (missing flags count as chosen).  False with the
    // message for an empty text (nothing read).
    bool Search(const Map_Data& map, const std::vector<bool>& groups, const std::string& text, std::string& message);
    const std::vector<Name_Hit>& Hits() const { return hits_; }
    const std::string& Search_Text() const { return text_; }
    // The name a hit points to.
    static const std::string& Hit_Name(const Map_Data& map, const Name_Hit& hit);
    // Replaces the searched text in the chosen hits (all with an empty
    // vector of flags and `all`).  Returns the number of names changed.
    int32_t Replace(Map_Data& map, const std::vector<bool>& chosen, const std::string& with, bool all);
    void Clear() { hits_.clear(); }

private:
    std::string text_;
    std::vector<Name_Hit> hits_;
};
// Every occurrence of `what` in `text` replaced left to right, without
// searching the inserted text again.
std::string Replace_All_Text(const std::string& text, const std::string& what, const std::string& with);
