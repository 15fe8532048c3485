// The command-line analysis and the menu-state table of the main window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <map>

#include "attrdata/attribute_data.h"
#include "mainwindow/command_line.h"
#include "mainwindow/menu_states.h"

// Checks decisions the main window takes from plain values: the file named by a command line and
// the kind of target it is, the menu items on for a data state, the search-condition button, and
// the path of an add-in program. The first tests run through tables of input and expected output.
// The menu tests fill a Main_Menu_Inputs and put the name and flag pairs of Main_Menu_Enabling
// into a map, so items are looked up by name. The last ones build a small data set or a temporary
// program folder and change its state step by step.
TEST(CommandLine, AnalysisTable) {
    // A line that opens with a quote gives the path up to the next quote, so -extra is dropped; a
    // line without one is taken whole, spaces included, so the word second stays part of the name.
    struct Case {
        const char* line;
        const char* path;
        const char* name;
    } cases[] = {
        {"\"C:\\My Data\\人口 2000.csv\"", "C:\\My Data\\人口 2000.csv", "人口 2000.csv"},
        {"C:\\My Data\\人口 2000.csv", "C:\\My Data\\人口 2000.csv", "人口 2000.csv"},
        {"\"/home/u/a b/x.ZVL\" -extra \"more\"", "/home/u/a b/x.ZVL", "x.ZVL"},
        {"/home/u/x.csv second", "/home/u/x.csv second", "x.csv second"},
        {"data.Zvlm", "data.Zvlm", "data.Zvlm"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // Starting from junk shows that both outputs are overwritten even for the empty line.
        std::string path = "junk", name = "junk";
        CMDLine_Analysis(c.line, path, name);
        EXPECT_EQ(path, c.path) << c.line;
        EXPECT_EQ(name, c.name) << c.line;
    }
    // Only the first argument is kept, and it is put in quotes so that CMDLine_Analysis reads /a
    // b/c.csv back whole.
    EXPECT_EQ(Command_Line_From_Arguments({"/a b/c.csv", "x"}), "\"/a b/c.csv\"");
    EXPECT_EQ(Command_Line_From_Arguments({}), "");
}

TEST(CommandLine, KindsByExtensionInAnyCase) {
    EXPECT_EQ(Command_Line_Kind("/m/japan.MpF"), Command_Line_Target::Map_Editor);
    for (const char* f : {"a.csv", "a.TXT", "a.prn", "a.zvl", "a.Zvlm"})
        EXPECT_EQ(Command_Line_Kind(f), Command_Line_Target::Data) << f;
    // Only the ending of the whole string decides: .zvl before .bak and .mpf before a slash do not
    // count.
    for (const char* f : {"a.xyz", "a", "a.zvl.bak", "a.mpf/"})
        EXPECT_EQ(Command_Line_Kind(f), Command_Line_Target::Nothing) << f;
}

namespace {

// The state, the shape and add-in slot 3 are what the callers vary; the other inputs keep their
// defaults. Looking up a name the table lacks would add it as false, so an EXPECT_TRUE also shows
// that the item is listed.
std::map<std::string, bool> Menus(int32_t state, int16_t shape = Layer_Area, bool addin = false) {
    Main_Menu_Inputs in;
    in.Data_Source_State = state;
    in.Current_Layer_Shape = shape;
    in.AddIn_Present[3] = addin;
    std::map<std::string, bool> m;
    for (const auto& [name, on] : Main_Menu_Enabling(in)) m[name] = on;
    return m;
}

}  // namespace

TEST(MenuStates, TableForEveryDataState) {
    // state, overwrite, save as, map-attached save
    struct Row {
        // save0 to save2 stand for the mnuSaveDataFile items 0 to 2. Item 2 is on in each row, so
        // the parent mnuSave is expected on too, even for a shapefile, where the other two are
        // off.
        int32_t state;
        bool save0, save1, save2;
    } rows[] = {
        {Source_Grid, true, true, true},           {Source_Clipboard, true, true, true},
        {Source_Text_File, true, true, true},      {Source_Data_File, true, true, true},
        {Source_Data_File_Map, true, false, true}, {Source_Shapefile, false, false, true},
        {Source_Blank_Map, true, true, true},
    };
    for (const Row& r : rows) {
        auto m = Menus(r.state);
        EXPECT_TRUE(m["mnuSave"]) << r.state;
        EXPECT_EQ(m["mnuSaveDataFile[0]"], r.save0) << r.state;
        EXPECT_EQ(m["mnuSaveDataFile[1]"], r.save1) << r.state;
        EXPECT_EQ(m["mnuSaveDataFile[2]"], r.save2) << r.state;
        for (const char* on : {"mnuFile_info", "mnuInfo", "mnuComment", "mnuClipOut", "mnuAnalysis", "mnuGetMenseki",
                               "mnuObjectLength", "mnuReplaceObjectName", "mnuFile_read", "Get_clip", "mnuOption",
                               "mnuDataE", "mnuDataEditor", "mnuDataShow", "mnuNewDataEditor"})
            EXPECT_TRUE(m[on]) << on << " in state " << r.state;
    }
    auto none = Menus(Source_None);
    for (const char* off :
         {"mnuAnalysis", "mnuLegendSetCopy", "mnuSetSeriesmode", "mnuReplaceObjectName", "mnuSymbol", "mnuFile_info",
          "mnuClipOut", "mnuShapeFileOut", "mnuSave", "mnuSaveDataFile[0]", "mnuSaveDataFile[1]", "mnuSaveDataFile[2]",
          "mnuDataEditor", "mnuDataShow", "mnuInsertData_Info"})
        EXPECT_FALSE(none[off]) << off;
    for (const char* on : {"mnuFile", "mnuFile_read", "Get_clip", "mnuMapViewer", "mnuZVL_END", "mnuOption", "mnuHelp",
                           "mnuHelpSelecter[1]", "mnuHelpSelecter[2]", "mnuVersion", "mnuHomePage[4]", "mnuDataE",
                           "mnuNewDataEditor"})
        EXPECT_TRUE(none[on]) << on;
}

TEST(MenuStates, AnalysisFollowsTheLayerKindAndLaterWindowsStayOff) {
    EXPECT_FALSE(Menus(Source_Text_File, Layer_Trip_Definition)["mnuAnalysis"]);
    EXPECT_FALSE(Menus(Source_Text_File, Layer_Trip_Data)["mnuAnalysis"]);
    EXPECT_TRUE(Menus(Source_Text_File, Layer_Point)["mnuAnalysis"]);
    auto m = Menus(Source_Data_File);
    for (const std::string& n : Main_Menu_Awaiting_Items()) EXPECT_FALSE(m[n]) << n;
    // Submenus whose every item waits are off too; those with one item on stay.
    EXPECT_TRUE(m["mnuSymbol"]);
    EXPECT_TRUE(m["mnuSetSeriesmode"]);
    EXPECT_TRUE(m["mnuTimeSeries"]);  // its synthetic objects item is on
    EXPECT_TRUE(m["mnuSyntheticObject"]);
    EXPECT_TRUE(m["mnuLegendSetCopy"]);
    // The shapefile menu: reading always, output with data.
    EXPECT_TRUE(m["mnuShape"]);
    EXPECT_TRUE(m["mnuShapeFileGet"]);
    EXPECT_TRUE(m["mnuShapeFileOut"]);
    EXPECT_TRUE(Menus(Source_None)["mnuShapeFileGet"]);
    EXPECT_TRUE(m["mnuGetObjectSize"]);
    EXPECT_TRUE(m["mnuEdit"]);
}

TEST(MenuStates, TimeSeriesSummingIsOnWithDataAndRefusesItself) {
    Main_Menu_Inputs in;
    in.Data_Source_State = Source_Data_File;
    std::map<std::string, bool> m;
    for (const auto& [name, on] : Main_Menu_Enabling(in)) m[name] = on;
    EXPECT_TRUE(m["mnuTimeSeries_Go"]);
    EXPECT_TRUE(m["mnuTimeSeries"]);
    in.Data_Source_State = Source_None;
    // Cleared so that a name missing from the second table cannot keep its true from the first.
    m.clear();
    for (const auto& [name, on] : Main_Menu_Enabling(in)) m[name] = on;
    EXPECT_FALSE(m["mnuTimeSeries_Go"]);
}

TEST(MenuStates, AddInMenuFollowsTheProgramsPresent) {
    auto without = Menus(Source_None);
    EXPECT_FALSE(without["mnuAddIn"]);
    auto with = Menus(Source_None, 0, true);
    EXPECT_TRUE(with["mnuAddIn"]);
    EXPECT_TRUE(with["mnuAddInSub[3]"]);
    EXPECT_FALSE(with["mnuAddInSub[0]"]);
    EXPECT_TRUE(with["mnuAddInSub[5]"]);
}

#include "main_data_fixture.h"

TEST(MenuStates, SearchConditionButtonFollowsTheLayersDrawn) {
    using namespace main_data_test;
    Test_Map t = Make_Test_Map();
    Attribute_Data ad;
    Redim_HAIRETU_Majar(ad, false);
    Add_Test_Layer(ad, t.map, "区域", Layer_Area, {t.holed, t.plain});
    Add_Test_Layer(ad, t.map, "地点", Layer_Point, {t.point_a});
    // The one condition set concerns layer 1, so the button is off while layer 0 is current and on
    // for layer 1.
    ad.Search_Condition_Sets[0] = Search_Condition_Set{true, 1, "条件"};
    ad.Data_Count.Search_Condition_Set_Num = 1;
    EXPECT_FALSE(Check_Setting_Buttons(ad, Line_Pattern{}).Search_Active);
    ad.Data_Info.Current_Layer = 1;
    EXPECT_TRUE(Check_Setting_Buttons(ad, Line_Pattern{}).Search_Active);
    // Overlay display: the layers of the current overlay set count.
    ad.Data_Info.Current_Layer = 0;
    ad.Data_Info.Total_Mode = Total_Display::Overlay;
    ad.OverLay_Sets.assign(1, OverLay_Set{"重ね", 2, 0, false});
    ad.OverLay_Stack.assign(2, OverLayDataSet{});
    ad.OverLay_Stack[1].Layer = 1;
    EXPECT_TRUE(Check_Setting_Buttons(ad, Line_Pattern{}).Search_Active);
    // With Num at 1 only the first stack entry counts; the second, the one naming layer 1, is
    // still in OverLay_Stack but falls outside the set, so the button goes off again.
    ad.OverLay_Sets[0].Num = 1;
    EXPECT_FALSE(Check_Setting_Buttons(ad, Line_Pattern{}).Search_Active);
}

// An add-in program is offered and started from the program's folder only
// as an executable that no other user could have put there (a program
// folder that others may write, a file of theirs or one they may change).
TEST(AddInPrograms, OnlyAnExecutableKeptByTheUserOrRoot) {
    namespace fs = std::filesystem;
    QTemporaryDir dir;
    const fs::path bin = fs::path(dir.path().toStdString()) / "bin", program = bin / "Tivarel";
    fs::create_directories(bin);
    // Set outright, because the mode create_directories leaves depends on the umask.
    fs::permissions(bin, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    std::ofstream(program) << "#!/bin/sh\n";
    fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const size_t tivarel = 3;
    // Ties the index to the name, so a change in the order of the table stops the test here.
    ASSERT_STREQ(AddIn_Program_Files[tivarel], "Tivarel");
    EXPECT_EQ(AddIn_Program_Path(bin.string(), tivarel), program.string());
    EXPECT_EQ(AddIn_Program_Path(bin.string(), 0), "");  // no Plentor there
    EXPECT_EQ(AddIn_Program_Path(bin.string(), AddIn_Program_Files.size()), "");
    EXPECT_EQ(AddIn_Program_Path("bin", tivarel), "");  // never a relative path
    struct Case {
        const char* name;
        fs::path path;
        fs::perms perms;
    };
    const Case cases[] = {
        {"not executable", program, fs::perms::owner_exec | fs::perms::group_exec},
        {"writable by others", program, fs::perms::others_write},
        {"writable by its group", program, fs::perms::group_write},
        {"in a folder others may write", bin, fs::perms::others_all | fs::perms::sticky_bit},
    };
    // Each case changes one thing from a state that is accepted, expects a refusal, and puts it
    // back. The program starts as 0750, so the cases give it 0640, 0752 and 0770; the folder goes
    // from 0750 to 1757, where the sticky bit does not help.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool take = std::string(c.name) == "not executable";
        fs::permissions(c.path, c.perms, take ? fs::perm_options::remove : fs::perm_options::add);
        // Root may run a file without its execute bits only where one is set.
        if (!take || geteuid() != 0 || ::access(program.c_str(), X_OK) != 0) {
            EXPECT_EQ(AddIn_Program_Path(bin.string(), tivarel), "");
        }
        // The opposite option restores the exact mode, since the bits taken away were set before
        // and the bits added were clear.
        fs::permissions(c.path, c.perms, take ? fs::perm_options::add : fs::perm_options::remove);
        EXPECT_EQ(AddIn_Program_Path(bin.string(), tivarel), program.string());
    }
    if (geteuid() == 0) {  // root alone can hand a file over
        // The file now belongs to a user who is neither root nor the one running the test, so the
        // same mode that was accepted above no longer suffices.
        ASSERT_EQ(chown(program.c_str(), 65534, 65534), 0);
        EXPECT_EQ(AddIn_Program_Path(bin.string(), tivarel), "");
    }
}
