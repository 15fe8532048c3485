// A small map and sheets for the attribute table's tests: the map of the
// attribute tests (areas A0.., points P0.., lines R0..), its name lookup, and
// a commit input over a book of sheets built in the test.
#pragma once

#include <string>
#include <vector>

#include "attrdata/tests/tagged_fixture.h"
#include "datagrid/grid_commit.h"
#include "datagrid/sheet_book.h"
#include "styles/style_presets.h"

struct Grid_Fixture {
    Map_Data Map = tagged_test::Make_Test_Map(5);
    Object_Name_Lookup Names;
    Attribute_Data Snapshot;  // new data unless a test loads some
    Attribute_Data Target;
    Sheet_Book Book;

    Grid_Fixture() {
        Names.Build(Map, Name_Match_Rules{});
        Target.Data_Info.Map_File = "JAPAN";
    }
    void Rebuild_Names() { Names.Build(Map, Name_Match_Rules{}); }
    Grid_Commit_Input Input() {
        Grid_Commit_Input in;
        in.Book = &Book;
        in.Snapshot = &Snapshot;
        in.Map = &Map;
        in.Names = &Names;
        in.Env = Attribute_Env{&Map, &Program_Style_Presets, 1};
        return in;
    }
    // A sheet of the given row names and one column per (title, unit, cells).
    struct Column {
        std::string Title, Unit;
        std::vector<std::string> Cells;
    };
    Grid_Sheet& Add(const std::string& name, const std::vector<std::string>& rows, const std::vector<Column>& cols,
                    int32_t kind = Sheet_Normal, int32_t date = -1) {
        Grid_Sheet s(name, static_cast<int32_t>(cols.size()), static_cast<int32_t>(rows.size()));
        s.Names = rows;
        s.Layer_Data[1] = std::to_string(kind);
        s.Layer_Data[2] = std::to_string(date);
        for (size_t c = 0; c < cols.size(); ++c) {
            s.Titles[c] = cols[c].Title;
            s.Units[c] = cols[c].Unit;
            for (size_t r = 0; r < rows.size() && r < cols[c].Cells.size(); ++r)
                s.Cell(static_cast<int32_t>(c), static_cast<int32_t>(r)) = cols[c].Cells[r];
        }
        Set_DataKind_Captions(s);
        Book.Sheets.push_back(std::move(s));
        return Book.Sheets.back();
    }
};
