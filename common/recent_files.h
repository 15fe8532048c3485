// The recent-file lists: ten rows, row 0 the most recent, each row holding
// one data-file entry and one map-file entry (name shown, full path, in-use
// flag -1).  The rows are the settings' File_History_Entry records; these
// templates work on any row type with the fields Data_Name, Data_Path,
// Data_Flag, Map_Name, Map_Path and Map_Flag.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Recent-file kinds.
enum : int32_t { Recent_Data_File = 0, Recent_Map_File = 1 };

// Puts the file at the top of the list of its kind: a path already in the
// list (exact comparison, with case; the last matching row when several
// do) moves up from its row, otherwise the oldest entry drops out.  The
// entries of the other kind stay where they are; any other kind changes
// nothing.
template <class Row, std::size_t N>
void Add_FileCareer(std::array<Row, N>& history, const std::string& path, const std::string& name, int32_t kind) {
    static_assert(N >= 1);
    auto move_entries = [&](auto name_field, auto path_field, auto flag_field) {
        std::size_t n = N - 1;
        for (std::size_t i = 0; i < N; ++i)
            if (history[i].*path_field == path) n = i;
        for (std::size_t j = n; j > 0; --j) {
            history[j].*name_field = history[j - 1].*name_field;
            history[j].*path_field = history[j - 1].*path_field;
            history[j].*flag_field = history[j - 1].*flag_field;
        }
        history[0].*name_field = name;
        history[0].*path_field = path;
        history[0].*flag_field = -1;
    };
    if (kind == Recent_Data_File)
        move_entries(&Row::Data_Name, &Row::Data_Path, &Row::Data_Flag);
    else if (kind == Recent_Map_File)
        move_entries(&Row::Map_Name, &Row::Map_Path, &Row::Map_Flag);
}

// One item of a recent-file menu: enabled exactly when its entry is in
// use; then its caption is the entry's name, " (&", the row number from 1
// and ")" (the tenth item shares the access key 1).  An item whose entry
// is not in use keeps the caption it had (Set_Caption false).
struct Recent_Menu_Item {
    bool Enabled = false;
    bool Set_Caption = false;
    std::string Caption;
};

template <class Row, std::size_t N>
std::vector<Recent_Menu_Item> Recent_File_Menu(const std::array<Row, N>& history, int32_t kind) {
    std::vector<Recent_Menu_Item> items;
    if (kind != Recent_Data_File && kind != Recent_Map_File) return items;
    for (std::size_t i = 0; i < N; ++i) {
        const Row& r = history[i];
        const bool in_use = (kind == Recent_Data_File ? r.Data_Flag : r.Map_Flag) == -1;
        Recent_Menu_Item item;
        item.Enabled = in_use;
        if (in_use) {
            item.Set_Caption = true;
            item.Caption = (kind == Recent_Data_File ? r.Data_Name : r.Map_Name) + " (&" + std::to_string(i + 1) + ")";
        }
        items.push_back(item);
    }
    return items;
}
