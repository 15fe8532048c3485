// The period dialogs of the object being edited, apart from their windows:
// the names it bears by period (which also decide when it exists).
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
