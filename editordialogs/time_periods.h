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
