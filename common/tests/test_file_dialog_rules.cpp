/*
 * Checks the text rules behind file dialogs and the lists of recently used files. The dialog tests
 * pass Tab-joined filter lists, save names and chosen paths to the functions and compare the texts
 * that come back. The history tests work on a ten-row array where a row carries a data entry and a
 * map entry side by side, so they also check that changing one kind leaves the other where it was.
 */
#include "common/file_dialog_rules.h"
#include "common/recent_files.h"

#include <gtest/gtest.h>

namespace {

TEST(FileDialogRules, FilterList) {
    // Descriptions and patterns alternate, each closed by a Tab: four fields make two filters, and
    // the final Tab does not open a third.
    auto f = Parse_Filter_List("CSVファイル\t*.csv\tテキストファイル\t*.txt\t");
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[1].Description, "テキストファイル");
    EXPECT_EQ(Dialog_Filter_Text(f), "CSVファイル(*.csv);;テキストファイル(*.txt)");
    // A last description without its pattern is ignored.
    f = Parse_Filter_List("CSVファイル\t*.csv\tテキストファイル\t");
    EXPECT_EQ(f.size(), 1u);
    f = Parse_Filter_List("地図ファイル\t*.mpf");  // without the closing Tab
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].Pattern, "*.mpf");
    f = Parse_Filter_List("データ\t*.zvl;*.zvlm\t");
    // A semicolon inside one pattern field becomes a blank, while ";;" separates whole filters, so
    // the two must not be mixed up.
    EXPECT_EQ(Dialog_Filter_Text(f), "データ(*.zvl *.zvlm)");
    EXPECT_TRUE(Parse_Filter_List("").empty());
    EXPECT_EQ(One_Extension_Filter_List("mpf"), "*ファイル\t*.mpf\t");
    EXPECT_EQ(One_Extension_Filter_List("*"), "ファイル\t*.*\t");
}

TEST(FileDialogRules, ProposedSaveName) {
    struct Case {
        const char* in;
        const char* ext;
        const char* out;
    };
    // Only what follows the last dot of the file name is exchanged, so a.b.txt becomes a.b.csv. An
    // empty name stays empty instead of turning into ".csv", and an empty extension changes
    // nothing.
    const Case cases[] = {
        {"result.txt", "csv", "result.csv"},
        {"/home/u/result", "csv", "/home/u/result.csv"},
        {"/home/u/my.folder/result", "csv", "/home/u/my.folder/result.csv"},  // the folder's "." stays
        {"C:\\data\\a.b.txt", "csv", "C:\\data\\a.b.csv"},
        {"", "csv", ""},
        {"result.txt", "", "result.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(Propose_Save_Name(c.in, c.ext), c.out) << c.in;
}

TEST(FileDialogRules, ExtensionRepair) {
    struct Case {
        const char* path;
        const char* name;
        const char* ext;
        const char* out_path;
        const char* out_name;
        bool repaired;
    };
    // The flag is true only where a different extension was replaced; adding a missing one changes
    // path and name but leaves it false. Path and name have to change together.
    const Case cases[] = {
        {"/d/data.txt", "data.txt", "csv", "/d/data.csv", "data.csv", true},
        {"/d/data", "data", "csv", "/d/data.csv", "data.csv", false},  // default extension, no word
        {"/d/data.csv", "data.csv", "csv", "/d/data.csv", "data.csv", false},
        {"/d/data.CSV", "data.CSV", "csv", "/d/data.CSV", "data.CSV", false},  // same extension in other case
        {"/d.x/data.txt", "data.txt", "csv", "/d.x/data.csv", "data.csv", true},
        {"/d/data.txt", "data.txt", "", "/d/data.txt", "data.txt", false},
    };
    for (const Case& c : cases) {
        Save_Name_Result r = Repair_Save_Extension(c.path, c.name, c.ext);
        EXPECT_EQ(r.Path, c.out_path) << c.name;
        EXPECT_EQ(r.Name, c.out_name) << c.name;
        EXPECT_EQ(r.Repaired, c.repaired) << c.name;
    }
    EXPECT_EQ(Extension_Repair_Message("csv"), "拡張子を正しいcsvに変更します。");
}

TEST(FileDialogRules, ChosenFiles) {
    std::string folder;
    std::vector<std::string> names;
    Split_Chosen_Files({"/m/a.mpf", "/m/b.mpf", "/m/c.mpf"}, folder, names);
    EXPECT_EQ(folder, "/m");
    EXPECT_EQ(names, (std::vector<std::string>{"a.mpf", "b.mpf", "c.mpf"}));
    // The list still holds three names from the call before, so a size of 1 shows that it is
    // refilled and not appended to.
    Split_Chosen_Files({"/m/a.mpf"}, folder, names);
    EXPECT_EQ(names.size(), 1u);
}

// One history row with two independent halves. The tests fill it by position, so the order of the
// fields matters. Rows in use carry the flag -1, unused ones 0.
struct Row {
    std::string Data_Name, Data_Path;
    int16_t Data_Flag = 0;
    std::string Map_Name, Map_Path;
    int16_t Map_Flag = 0;
};

// Fills all ten rows, so that a new entry has to push one out. Row i holds "/d/i" and "/m/i",
// which lets a test read from a path where an entry came from.
std::array<Row, 10> Full_History() {
    std::array<Row, 10> h;
    for (int i = 0; i < 10; ++i)
        h[i] = {"d" + std::to_string(i), "/d/" + std::to_string(i), -1,
                "m" + std::to_string(i), "/m/" + std::to_string(i), -1};
    return h;
}

TEST(RecentFiles, AddMovesOrDrops) {
    auto h = Full_History();
    Add_FileCareer(h, "/d/4", "d4", Recent_Data_File);  // already in row 4
    EXPECT_EQ(h[0].Data_Path, "/d/4");
    // Rows 0 to 3 slide down by one into the gap left at row 4; the rows below it do not move.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(h[i].Data_Path, "/d/" + std::to_string(i - 1));
    for (int i = 5; i < 10; ++i) EXPECT_EQ(h[i].Data_Path, "/d/" + std::to_string(i));

    h = Full_History();
    Add_FileCareer(h, "/d/new", "new", Recent_Data_File);
    EXPECT_EQ(h[0].Data_Name, "new");
    EXPECT_EQ(h[0].Data_Flag, -1);
    EXPECT_EQ(h[9].Data_Path, "/d/8");                                                 // row 9 lost
    for (int i = 0; i < 10; ++i) EXPECT_EQ(h[i].Map_Path, "/m/" + std::to_string(i));  // maps untouched

    h = Full_History();
    Add_FileCareer(h, "/D/4", "D4", Recent_Data_File);  // other letter case: a new entry
    // Finding "/d/4" one row lower proves an insertion above it. Had the paths matched without
    // regard to case, row 5 would still hold "/d/5".
    EXPECT_EQ(h[5].Data_Path, "/d/4");

    h = Full_History();
    Add_FileCareer(h, "/m/2", "m2", Recent_Map_File);
    EXPECT_EQ(h[0].Map_Path, "/m/2");
    EXPECT_EQ(h[0].Data_Path, "/d/0");

    auto before = Full_History();
    h = before;
    Add_FileCareer(h, "/x", "x", 2);  // another kind: nothing
    EXPECT_EQ(h[0].Data_Path, before[0].Data_Path);
    EXPECT_EQ(h[0].Map_Path, before[0].Map_Path);
}

TEST(RecentFiles, Menu) {
    std::array<Row, 10> h{};
    for (int i = 0; i < 3; ++i) h[i] = {"f" + std::to_string(i) + ".zvl", "/f" + std::to_string(i), -1, "", "", 0};
    auto items = Recent_File_Menu(h, Recent_Data_File);
    // Unused rows get an item too, so an item's index is also its row in the history.
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[0].Caption, "f0.zvl (&1)");
    EXPECT_EQ(items[2].Caption, "f2.zvl (&3)");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(items[i].Enabled);
    for (int i = 3; i < 10; ++i) {
        EXPECT_FALSE(items[i].Enabled);
        EXPECT_FALSE(items[i].Set_Caption);  // keeps its old caption
    }
    h[9] = {"last", "/l", -1, "", "", 0};
    // The number shown is the row plus one. Rows 3 to 8 are still unused here, so a row is judged
    // by itself and not by its neighbours.
    EXPECT_EQ(Recent_File_Menu(h, Recent_Data_File)[9].Caption, "last (&10)");
    EXPECT_TRUE(Recent_File_Menu(h, 5).empty());
}

}  // namespace
