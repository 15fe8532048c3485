// The options dialog's values and the version check's decision.
#include <gtest/gtest.h>

#include "mainwindow/option_values.h"
#include "mainwindow/program_places.h"
#include "mainwindow/update_check.h"

namespace {

// Data_Folder comes from the build's source path, so bundled data is found whatever the working
// directory is. User_Folder is a made-up path that only has to show up in the composed folder
// names.
Program_Places Places() {
    Program_Places p;
    p.User_Folder = "/u";
    p.Data_Folder = ZV_SOURCE_DIR "/data";
    return p;
}

}  // namespace

TEST(OptionValues, SizesLimitsAndRounding) {
    struct Case {
        const char* text;
        int32_t size;
    } cases[] = {{"3", 5}, {"25", 20}, {"なし", 5}, {" 12.5", 12}, {"13.5", 14}, {"7abc", 7}};
    // Sizes are held between 5 and 20: "3" becomes 5 and "25" becomes 20. Text without a number
    // also ends at 5, while "7abc" uses its leading digits. Halves go to the even neighbour, so
    // 12.5 gives 12 and 13.5 gives 14.
    for (const Case& c : cases) {
        Program_Settings s;
        Initialize_Option(s);
        Option_Dialog_Values v = Option_Dialog_From(s);
        v.Object_Name_Size = c.text;
        v.DefAttr_Size = c.text;
        Apply_Option_Dialog(s, v, Places());
        EXPECT_EQ(s.MapEditor_Option.Object_Name_Size, c.size) << c.text;
        EXPECT_EQ(s.MapEditor_Option.DefAttr_Size, c.size) << c.text;
    }
    Program_Settings s;
    Initialize_Option(s);
    Option_Dialog_Values v = Option_Dialog_From(s);
    v.Reprint_Time_Limit = "-3";
    // Far beyond 32 bits, so the value has to stop at 2147483647 instead of wrapping. The negative
    // time limit above stops at 0 in the same way.
    v.Max_Name_Count = "1e12";
    // With 0 the map folder is derived from User_Folder, giving "/u/Map" and replacing the
    // "/elsewhere" set next.
    v.MapFolder = 0;
    s.Folder_Setting.Folder[Folder_MapFile] = "/elsewhere";
    Apply_Option_Dialog(s, v, Places());
    EXPECT_EQ(s.Program_Option.Reprint_Time_Limit, 0.0f);
    EXPECT_EQ(s.MapEditor_Option.Max_Name_Count, 2147483647);
    EXPECT_EQ(s.Folder_Setting.Folder[Folder_MapFile], "/u/Map");
}

TEST(OptionValues, FactoryValuesKeepTheDigitiser) {
    Program_Settings s;
    Initialize_Option(s);
    s.Program_Option.HEADER = "見出し";
    // Dropping an entry makes the later size check prove that the list is refilled.
    s.WordCompatible.pop_back();
    s.MapEditor_Option.Scan_Connect_Space = 9;
    const Program_Settings before = s;
    // Showing the factory values changes nothing; applying them does.
    const Option_Dialog_Values factory = Option_Dialog_Factory(s);
    EXPECT_EQ(s, before);
    Apply_Option_Dialog(s, factory, Places());
    EXPECT_EQ(s.Program_Option, Program_Option_Info{});
    EXPECT_EQ(s.WordCompatible.size(), 19u);
    // The digitiser's 9 stays although the rest goes back to factory values.
    EXPECT_EQ(s.MapEditor_Option.Scan_Connect_Space, 9);
    EXPECT_EQ(Compass_Size_List().size(), 25u);
    EXPECT_EQ(Compass_Size_List().front(), "0.5");
    EXPECT_EQ(Compass_Size_List()[1], "1");
    EXPECT_EQ(Compass_Size_List().back(), "20");
}

TEST(VersionCheck, Decisions) {
    // Versions compare as decimal numbers, not as dotted parts: 1.3 is above 1.23, although 3 is
    // below 23.
    EXPECT_EQ(Compare_Versions(1.3f, 1.23f), Version_Check_Result::Newer);
    EXPECT_EQ(Compare_Versions(1.23f, 1.23f), Version_Check_Result::Current);
    // A published version older than the running one also counts as current, so no download is
    // offered.
    EXPECT_EQ(Compare_Versions(1.2f, 1.23f), Version_Check_Result::Current);
    EXPECT_EQ(Compare_Versions(0, 1.23f), Version_Check_Result::Unreadable);
    EXPECT_EQ(Newer_Version_Question(1.3f), "最新バージョンは1.3です。\r\n最新バージョンをダウンロードしますか？");
    EXPECT_EQ(Program_Version_Caption(), "Version " + std::to_string(Program_Version_Major) + "." +
                                             std::to_string(Program_Version_Minor) +
                                             std::to_string(Program_Version_Revision));
}

TEST(VersionCheck, BundledWebSiteAddresses) {
    const Web_Site w = Read_Web_Site(Places());
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(w.Site.rfind("https://", 0), 0u);
    EXPECT_EQ(w.Version_File(), w.Site + "/zorvela/version.txt");
    EXPECT_EQ(w.Home_Page(), w.Site + "/zorvela/");
}
