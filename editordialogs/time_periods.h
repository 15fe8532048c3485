// The period dialogs of the editing panel, apart from their windows: the
// line kinds of the line being edited (or of several selected lines) by
// period, the names the object being edited bears by period (which also
// decide when it exists) and its representative points by period.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapdata/map_data.h"

// The name rows of an object.
struct Name_Periods {
    std::vector<Object_Name_Time> Rows;

    // The object's name entries, normalised and ordered.
    void Load(const Map_Object& object);
    // A row holding only a second name gets it as its first name; then the
    // rows are ordered by start.
    void Normalise();
    // The names of the row above (of the last row for row 0) into the row;
    // nothing for no row or a single row.  True when copied.
    bool Copy_Above(int32_t row);
    // A row with empty names going on from the last row; returns its index.
    int32_t Add();
    // False for the only row ("期間設定は最低一つは必要です。").
    bool Erase(int32_t row);

    enum class Check { OK, No_Name, Period_Rules, Gap };
    // The checks of OK, after normalising: every row named ("名称が設定して
    // いない期間があります。"), the period rules (their messages in
    // `message`), then the rows following each other without a gap (Gap:
    // the caller asks "オブジェクト名の期間が連続していません。" and, when the
    // user agrees, stores all the same).
    Check Confirm(std::string& message);
    // Writes the rows as the object's name entries; nothing else changes.
    void Store(Map_Object& object) const;
};

// The line kind rows of the working line Edit_Line.
struct LineKind_Periods {
    std::vector<LineKind_Time> Rows;
    // The periods of the lines that touch the edited line's ends, offered to
    // be taken over (line editing only).
    std::vector<Time_Span> References;

    // Edit_Line's entries, ordered.  With `references`, the periods of every
    // other line one of whose ends meets an end of Edit_Line (line
    // `edit_line_number` is not among them), in line order and their entry
    // order, without periods open at both ends and without a repeat of the
    // period listed just before.
    void Load(const Map_Data& map, int32_t edit_line_number, bool references);
    // A row of the last row's kind going on from it; returns its index.
    int32_t Add();
    bool Erase(int32_t row);  // false for the only row
    // The row takes the period of reference `reference`; false (nothing) when
    // either is missing.
    bool Take_Reference(int32_t row, int32_t reference);
    bool Confirm(std::string& message);  // the period rules, after ordering
    void Store(Map_Line& line) const;
};

// Several selected lines: Edit_Line becomes a fresh line with the first entry
// of the first selected line; after the dialog, every selected line gets
// Edit_Line's entries.  Lines the map does not have are passed over.
void Start_Multi_Line_Periods(Map_Data& map, const std::vector<int32_t>& lines);
void Store_Multi_Line_Periods(Map_Data& map, const std::vector<int32_t>& lines);

// The representative point rows of an object.
struct CenterPoint_Periods {
    std::vector<CenterPoint_Time> Rows;
    void Load(const Map_Object& object);
    // A point at the last row's position going on from it; returns its index.
    int32_t Add();
    // False for the only point ("代表点は最低一つは必要です。").
    bool Erase(int32_t row);
    bool Confirm(std::string& message);
    void Store(Map_Object& object) const;
};

// The succession list of the object being edited (Edit_Object, stored under
// `number`): the dates offered, the candidate successors of an entry and the
// checks of OK.
struct Succession_List {
    std::vector<Object_Succession> Rows;
    std::vector<int32_t> References;  // the reference dates, ascending

    // Edit_Object's entries, ordered, and the reference dates: the day after
    // each name period's end (unless the next name starts that day) and, for
    // an object of a normal group, after each use period's end and each line
    // kind period's end of its lines, kept when a name period extended by a
    // day covers it.
    void Load(const Map_Data& map);
    // Orders the entries by date (unset first, equal dates in their order).
    void Sort();
    int32_t Add();                     // successor -1, date -1; returns its index
    void Erase(int32_t row);           // no effect outside the list
    // The objects that may succeed at the date, in the order found: those of
    // the same group containing the object's point at the date; those of the
    // same group whose point at the date the object contained the day
    // before; then those sharing a line of the day before (normal groups) or
    // a member (aggregated groups) that bear a name at the date.
    std::vector<int32_t> Candidates(const Map_Data& map, int32_t number, int32_t date) const;
    // The checks of OK, after ordering: "時期が設定していない箇所があります。",
    // "オブジェクトが設定していない箇所があります。", "時期設定が正しくありません。"
    // (a date no name period extended by a day covers).  Empty when passed.
    std::string Confirm(const Map_Data& map);
    void Store(Map_Object& object) const;
};

// The use periods of one element (line) of the object being edited: the
// rows, and the three reference lists (the other elements' periods, the
// line's kind periods, the join dates of objects succeeding into it).
struct Line_Use_Periods {
    int32_t Element = -1;
    std::vector<Time_Span> Rows;        // in stored order until OK orders them
    std::vector<Time_Span> Others;      // the other elements' periods, by start, each once
    std::vector<LineKind_Time> Line_Kinds;
    // Two per object naming this one in its successions: from the date on,
    // and until the day before; with their texts.
    std::vector<Time_Span> Joins;
    std::vector<std::string> Join_Texts;

    // False (nothing loaded) when Edit_Object has no such element.
    bool Load(const Map_Data& map, int32_t number, int32_t element);
    int32_t Add(Time_Span span = {});  // appended (open at both ends by default); returns its index
    void Erase(int32_t row);            // an empty list is allowed
    bool Confirm(std::string& message); // the period rules, after ordering (an empty list passes)
    void Store(Map_Object& object) const;
};
