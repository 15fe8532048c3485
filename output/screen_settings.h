// Named snapshots of how the output window shows the map: the window's
// place, the 3-D view, the zoomed map rectangle and margins, and the
// accessories' layout.  Data files keep the list; the dialog adds, deletes
// and chooses snapshots, and the output window applies the chosen one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewrecords/accessory_records.h"
#include "viewrecords/screen_setting_records.h"
#include "viewrecords/screen_view.h"

// The snapshot of the current view (window place from view.Print_Window_Pos).
Screen_Setting_Info Take_Screen_Setting(const std::string& name, const Screen_View& view,
                                        const Accessory_Setting& style, const std::vector<Point_Data>& positions);

// Puts a snapshot back.  Legend positions are taken for as many as both the
// layout's count and the stored texts give; the others keep their places.
void Apply_Screen_Setting(const Screen_Setting_Info& s, Screen_View& view, Accessory_Setting& style,
                          std::vector<Point_Data>& positions);

// The list with its count (the array may be longer after deletions).
struct Screen_Setting_List {
    std::vector<Screen_Setting_Info>& List;
    int32_t& Num;
    void Add(const Screen_Setting_Info& s);
    bool Delete(int32_t i);
    // The dialog's lines: i + 1, ":" and the name.
    std::vector<std::string> Lines() const;
};
