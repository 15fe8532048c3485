// The settings at start-up: factory values, the places' folders and recent
// files, the settings file over them, folders of other machines and the
// base font check.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "common/file_util.h"
#include "common/object_name.h"
#include "common/text_encoding.h"
#include "draw/draw_context.h"
#include "mainwindow/program_startup.h"
#include "mainwindow/settings_file.h"
#include "mainwindow/tests/settings_fixture.h"
#include "mainwindow/update_check.h"
#include "styles/style_presets.h"
#include "viewrecords/tile_service.h"

using namespace settings_test;

TEST(ProgramOptions, FactoryValues) {
    Program_Settings s;
    s.MapEditor_Option.Scan_Connect_Space = 7;  // digitiser values are not options
    s.MapEditor_Option.Scan_Black = {0, 0};
    s.Program_Option.HEADER = "x";
    s.MapEditor_Option.Max_Name_Count = 1;
    s.WordCompatible.clear();
    Initialize_Option(s);
    const Program_Option_Info& o = s.Program_Option;
    EXPECT_EQ(o.Reprint_Time_Limit, 1.0f);
    EXPECT_EQ(o.Base_Font, "ＭＳ ゴシック");
    EXPECT_EQ(o.Ido_Kedo_Print_Pattern, 0);
    EXPECT_EQ(o.AutoModeDistinction, 1);
    EXPECT_EQ(o.SinKyuCharacter, 1);
    EXPECT_EQ(o.Compass_Shape, 11);
    EXPECT_EQ(o.Compass_Size, 10);
    EXPECT_EQ(o.HEADER, "");
    EXPECT_EQ(o.MinLineWidth, 2);
    EXPECT_EQ(o.BackImageSpeed, 3);
    const MapEditor_Option_Info& m = s.MapEditor_Option;
    // The eight colour boxes in their order: white, black, 204 grey, black,
    // red, dark red, pink, red.
    const int32_t boxes[8] = {m.Editor_Back_Color,
                              m.Target_Line_Color,
                              m.Other_Line_Color,
                              m.Object_Name_Color,
                              m.Edit_Object_Line_Color,
                              m.Edit_Object_Other_Line_Color,
                              m.Edit_Object_Period_Line_Color,
                              m.DefAttr_Color};
    const int32_t rgb[8][3] = {{255, 255, 255}, {0, 0, 0},   {204, 204, 204}, {0, 0, 0},
                               {255, 0, 0},     {204, 0, 0}, {255, 0, 204},   {255, 0, 0}};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(boxes[i], rgb[i][0] + 256 * rgb[i][1] + 65536 * rgb[i][2]) << i;
    EXPECT_EQ(m.Drag_Drop, 0);
    EXPECT_EQ(m.Show_Object_Name, 1);
    EXPECT_EQ(m.Object_Name_Size, 10);
    EXPECT_EQ(m.DefAttr_Size, 10);
    EXPECT_EQ(m.Max_Name_Count, 200);
    EXPECT_EQ(m.Show_Other_Lines, 1);
    EXPECT_EQ(m.Scan_Connect_Space, 7);
    EXPECT_EQ(m.Scan_Black, (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(s.WordCompatible, Factory_WordCompatible());
    EXPECT_EQ(s.WordCompatible.size(), 19u);
}

// The folder slots keep the numbers the settings have always used: each key
// of the settings file fills the slot of its number, in the file's order.
TEST(ProgramSettings, FolderSlotsKeepTheirNumbersAndKeys) {
    const struct {
        Folder_Slot slot;
        int32_t number;
        const char* key;
    } table[] = {
        {Folder_DataFile, 0, "DataFile"},
        {Folder_MapFile, 2, "MapFile"},
        {Folder_OldMapFile, 3, "OldMapFile"},
        {Folder_MapGazoFile, 4, "MapGazoFile"},
        {Folder_SuchiTizu2500, 5, "SuchiTizu2500"},
        {Folder_SuchiTizu2500XML, 6, "SuchiTizu2500XML"},
        {Folder_SuchiTizu25000, 7, "SuchiTizu25000"},
        {Folder_SuchiTizu250Mesh, 8, "SuchiTizu250Mesh"},
        {Folder_SuchiTizu50Mesh, 9, "SuchiTizu50Mesh"},
        {Folder_SuchiTizu1kMesh, 10, "SuchiTizu1kMesh"},
        {Folder_SuchiTizu200000, 11, "SuchiTizu200000"},
        {Folder_SuchiTizu25000GyoseiXML, 14, "SuchiTizu25000GyoseiXML"},
        {Folder_SuchiTizu25000_Kukan, 12, "SuchiTizu25000kukandatakiban"},
        {Folder_SuchiTizu25000TotiJoken, 13, "SuchiTizu25000TotiJoken"},
        {Folder_SuchiTizu500MAN, 15, "SuchiTizu500MAN"},
        {Folder_SuchiTizu5000LandUse, 16, "SuchiTizu5000LANDUSE"},
        {Folder_Kokudo_Text, 22, "KOKUDO"},
        {Folder_Kokudo_XML, 23, "KOKUDO_XML"},
        {Folder_Shape, 24, "SHAPE"},
        {Folder_E00, 25, "E00"},
        {Folder_KibanTizu, 26, "KIBANTIZU"},
        {Folder_KibanMesh, 21, "KIBANMESH"},
        {Folder_SRTM30Plus, 17, "SRTM30PLUS"},
        {Folder_SRTM3, 18, "SRTM3"},
        {Folder_AsterGDEM, 19, "ASTERGDEM"},
        {Folder_ETOPO5, 20, "ETOPO5"},
        {Folder_TokeiGIS, 29, "TOKEIGIS"},
        {Folder_RVMap, 27, "RVMAP"},
    };
    ASSERT_EQ(std::size(table), Folder_Keys.size());
    for (std::size_t i = 0; i < Folder_Keys.size(); ++i) {
        SCOPED_TRACE(table[i].key);
        EXPECT_EQ(int32_t(table[i].slot), table[i].number);
        EXPECT_EQ(Folder_Keys[i].Slot, table[i].number);
        EXPECT_STREQ(Folder_Keys[i].Key, table[i].key);
    }
    EXPECT_EQ(int32_t(Folder_MapFolder_Rule), 1);
    EXPECT_EQ(int32_t(Folder_Output), 28);
}

TEST(ProgramSettings, FirstStartWithoutASettingsFile) {
    Temp_Places t;
    t.places.Sample_Data_Names = {"a.csv"};
    Program_Settings s;
    EXPECT_TRUE(Init_Program_Settings(s, t.places));
    EXPECT_EQ(s.MapEditor_Option.Scan_Connect_Space, 2);
    EXPECT_EQ(s.MapEditor_Option.Scan_Cut_Line_Length, 2);
    EXPECT_EQ(s.MapEditor_Option.Scan_Max_Object_Line_Length, 3);
    EXPECT_EQ(s.MapEditor_Option.Scan_Black, (std::array<int32_t, 2>{1, 1}));
    const Folder_Setting_Info& f = s.Folder_Setting;
    EXPECT_EQ(f.Folder[Folder_DataFile], t.places.Samples_Folder);
    EXPECT_EQ(f.Folder[Folder_MapFile], t.places.User_Folder + "/Map");
    EXPECT_EQ(f.MapFolder, 0);
    // Folders not made yet keep their start-up values.
    EXPECT_EQ(f.Folder[Folder_MapGazoFile], t.places.User_Folder + "/BitMap");
    EXPECT_EQ(f.Folder[Folder_RVMap], t.places.User_Folder + "/raveloma");
    EXPECT_EQ(f.Folder[Folder_Kokudo_Text], t.places.Home_Folder);  // KOKUDO: the importers start at home
    EXPECT_EQ(s.File_History[0].Data_Path, t.places.Samples_Folder + "/a.csv");
    EXPECT_EQ(s.File_History[0].Data_Flag, -1);
    EXPECT_EQ(s.File_History[1].Data_Flag, 0);
    EXPECT_EQ(s.File_History[0].Map_Flag, 0);
}

TEST(ProgramSettings, TheSettingsFileOverridesAndForeignFoldersFallBack) {
    Temp_Places t;
    const std::string kept = t.Root() + "/home/地図";
    std::filesystem::create_directories(kept);
    std::filesystem::create_directories(t.Root() + "/home/sub");
    std::string sjis;
    ASSERT_TRUE(Utf8_to_Sjis("[Directory]\r\nDataFile=C:\\Users\\太郎\\Documents\r\nSHAPE=" + kept +
                                 "\r\nKOKUDO=" + t.Root() +
                                 "\\home\\sub\r\nE00=/gone/away\r\nMapFolder= 1 \r\n"
                                 "MapFile=D:\\maps\r\nBase_Font=存在しない書体\r\nHEADER=題\r\n",
                             sjis)
                    .ok);
    Write_Bytes(Settings_File_Path(t.places), sjis);
    Program_Settings s;
    const bool first = Init_Program_Settings(
        s, t.places, [](const std::string& face) { return face == "IPAGothic"; }, "IPAGothic");
    EXPECT_FALSE(first);  // three directory keys
    const Folder_Setting_Info& f = s.Folder_Setting;
    EXPECT_EQ(f.Folder[Folder_DataFile], t.places.Samples_Folder);  // another machine's folder
    EXPECT_EQ(f.Folder[Folder_Shape], kept);                                  // SHAPE exists here
    EXPECT_EQ(f.Folder[Folder_Kokudo_Text], t.Root() + "/home/sub");                // "\" read as "/"
    EXPECT_EQ(f.Folder[Folder_E00], t.places.Home_Folder);                  // removed since
    EXPECT_EQ(f.MapFolder, 1);
    EXPECT_EQ(f.Folder[Folder_MapFile], t.places.User_Folder + "/Map");
    EXPECT_EQ(s.Program_Option.Base_Font, "IPAGothic");
    EXPECT_EQ(s.Program_Option.HEADER, "題");
}

// The map folder rule turns to the last folder only for a map folder that
// exists and cannot be written (the test runs as any user, so only the
// probe and the missing folder are tried).
TEST(ProgramSettings, MapFolderRuleAndWritableFolders) {
    Temp_Places t;
    t.places.User_Folder = "/proc";  // its Map folder: "/proc/Map" does not exist
    Program_Settings s;
    Init_Program_Settings(s, t.places);
    EXPECT_EQ(s.Folder_Setting.MapFolder, 0);
    EXPECT_FALSE(Folder_Writable("/proc/self"));
    EXPECT_TRUE(Folder_Writable(t.Root()));
}

TEST(ProgramSettings, EndWritesWhatStartRead) {
    Temp_Places t;
    Current_Program_Settings = Program_Settings{};
    Init_Program_Settings(Current_Program_Settings, t.places);
    Current_Program_Settings.Program_Option.HEADER = "終了時";
    ASSERT_TRUE(End_Program(t.places));
    Program_Settings again;
    EXPECT_FALSE(Init_Program_Settings(again, t.places));
    EXPECT_EQ(again, Current_Program_Settings);
}

// The build's copy of the shipped files, which test programs are told of
// (zv_module_test_place); the programs are not.
extern "C" const char* zv_share_test_folder();

TEST(ProgramPlaces, StandardFoldersOfThisUser) {
    const Program_Places p = Default_Program_Places("/nonexistent/bin");
    EXPECT_EQ(Settings_File_Path(p), p.Config_Folder + "/Zorvela.ini");
    EXPECT_NE(p.Config_Folder.find("/Zorvela"), std::string::npos);
    // A test program away from its files takes the build's copy, never the
    // source tree's.
    EXPECT_EQ(p.Data_Folder, zv_share_test_folder());
    EXPECT_EQ(p.Samples_Folder, std::string(zv_share_test_folder()) + "/samples");
    EXPECT_NE(p.Data_Folder, ZV_SOURCE_DIR "/data");
    EXPECT_TRUE(File_Exist(Data_File_Path(p, "MarkShape.csv")));
    EXPECT_FALSE(p.Sample_Data_Names.empty());
}

// A program finds its shipped files in ../share/zorvela/ beside itself (as
// installed, or as the build's programs in build/mainwindow/ do), but not
// in a folder that another user owns or may write, nor through a link to
// one: such a folder is passed over as if there were none.
TEST(ProgramPlaces, ShippedFilesBesideTheProgramOnlyWhenKeptByTheUserOrRoot) {
    namespace fs = std::filesystem;
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString(), bin = root / "bin", share = root / "share",
                   files = share / "zorvela";
    const auto keep = [](const fs::path& folder) {
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    };
    fs::create_directories(bin);
    fs::create_directories(files / "samples");
    for (const fs::path& f : {root, bin, share, files, files / "samples"}) keep(f);
    Write_Bytes((files / "MarkShape.csv").string(), "x");
    Write_Bytes((files / "samples" / "sample.csv").string(), "x");
    const Program_Places kept = Default_Program_Places(bin.string());
    EXPECT_EQ(kept.Data_Folder, files.string());
    EXPECT_EQ(kept.Samples_Folder, (files / "samples").string());
    EXPECT_EQ(kept.Sample_Data_Names, std::vector<std::string>{"sample.csv"});

    const fs::path open_folder = root / "open";
    fs::create_directories(open_folder / "zorvela");
    fs::permissions(open_folder, fs::perms::all);
    struct Case {
        const char* name;
        std::function<void()> spoil, mend;
    };
    const auto add = [](const fs::path& f, fs::perms p) {
        return [=] { fs::permissions(f, p, fs::perm_options::add); };
    };
    const auto take = [](const fs::path& f, fs::perms p) {
        return [=] { fs::permissions(f, p, fs::perm_options::remove); };
    };
    const Case cases[] = {
        {"folder writable by others", add(files, fs::perms::others_write), take(files, fs::perms::others_write)},
        {"folder writable by its group", add(files, fs::perms::group_write), take(files, fs::perms::group_write)},
        {"share/ writable by others", add(share, fs::perms::others_write), take(share, fs::perms::others_write)},
        {"folder of another user", [&] { EXPECT_EQ(chown(files.c_str(), 65534, 65534), 0); },
         [&] { EXPECT_EQ(chown(files.c_str(), geteuid(), getegid()), 0); }},
        {"share/ of another user", [&] { EXPECT_EQ(chown(share.c_str(), 65534, 65534), 0); },
         [&] { EXPECT_EQ(chown(share.c_str(), geteuid(), getegid()), 0); }},
        {"link to a folder in a folder others may write",
         [&] {
             fs::rename(files, root / "kept");
             fs::create_directory_symlink(open_folder / "zorvela", files);
         },
         [&] {
             fs::remove(files);
             fs::rename(root / "kept", files);
         }},
        {"none there", [&] { fs::rename(files, root / "kept"); }, [&] { fs::rename(root / "kept", files); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Root alone can hand a folder over.
        if (geteuid() != 0 && std::string(c.name).find("another user") != std::string::npos) continue;
        c.spoil();
        const Program_Places p = Default_Program_Places(bin.string());
        // A test program falls back on the build's copy; a program on none.
        EXPECT_EQ(p.Data_Folder, zv_share_test_folder());
        EXPECT_EQ(p.Samples_Folder, std::string(zv_share_test_folder()) + "/samples");
        c.mend();
        EXPECT_EQ(Default_Program_Places(bin.string()).Data_Folder, files.string());
    }
}

// The base font checked once the fonts are known: a font that is not
// installed gives way to the fallback everywhere the start put it; an
// installed one stays.
TEST(ProgramStart, TheLaterBaseFontCheckReachesTheStylesAndTheDrawing) {
    Temp_Places t;
    std::string sjis;
    ASSERT_TRUE(Utf8_to_Sjis("Base_Font=存在しない書体\r\n", sjis).ok);
    Write_Bytes(Settings_File_Path(t.places), sjis);
    Start_Program(t.places);
    ASSERT_EQ(Current_Program_Settings.Program_Option.Base_Font, "存在しない書体");
    const auto installed = [](const std::string& face) { return face == "IPAGothic"; };
    EXPECT_TRUE(Check_Program_Base_Font(installed, "IPAGothic"));
    EXPECT_EQ(Current_Program_Settings.Program_Option.Base_Font, "IPAGothic");
    EXPECT_EQ(Program_Style_Presets.Default_Font_Info.Face, "IPAGothic");
    EXPECT_EQ(Current_Draw_Context.Draw_Base_Font, "IPAGothic");
    EXPECT_FALSE(Check_Program_Base_Font(installed, "IPAGothic"));  // now installed
    EXPECT_FALSE(Check_Program_Base_Font({}, "IPAGothic"));         // no check
    Current_Program_Settings.Program_Option.Base_Font = "存在しない書体";
    EXPECT_FALSE(Check_Program_Base_Font(installed, ""));           // no fallback
    EXPECT_EQ(Current_Program_Settings.Program_Option.Base_Font, "存在しない書体");
}

TEST(ProgramStart, BuildsEverythingTheWindowsNeed) {
    Temp_Places t;
    std::string sjis;
    ASSERT_TRUE(Utf8_to_Sjis("Base_Font=IPAゴシック\r\nMinLineWidth= 0 \r\n", sjis).ok);
    Write_Bytes(Settings_File_Path(t.places), sjis);
    const Program_Start_Result r = Start_Program(t.places);
    EXPECT_EQ(r.Message, "");
    EXPECT_TRUE(r.First_Use);
    EXPECT_EQ(Current_Program_Settings.Program_Option.Base_Font, "IPAゴシック");
    EXPECT_EQ(Program_Style_Presets.Default_Font_Info.Face, "IPAゴシック");
    EXPECT_EQ(Program_Style_Presets.Default_Line_Pattern.Cross.Part[0].Mark.Font_Name, "IPAゴシック");
    EXPECT_EQ(Current_Draw_Context.Draw_Base_Font, "IPAゴシック");
    EXPECT_EQ(Current_Draw_Context.Draw_MinLineWidth, 0);
    EXPECT_EQ(Current_Draw_Context.Mark_Shape_Index.size(), size_t(Program_Mark_Shapes.Mark_Shape_Num));
    EXPECT_GT(Program_Mark_Shapes.Mark_Shape_Num, 11);  // the default compass shape exists
    EXPECT_EQ(Current_Draw_Context.View_3D.Zoom, 100);
    EXPECT_EQ(Program_Tile_Services.Tile_Service_List.size(), 16u);
    EXPECT_EQ(Program_Tile_Services.Tile_Service_OSM.Base_Address, "https://tile.openstreetmap.org/");
}

// A settings file or table that is a folder, a FIFO or a link loop never
// stops the start: the program starts with the values in force.
TEST(ProgramStart, UnreadableSettingsAndTablesNeverStopTheStart) {
    using Make = void (*)(const std::string&);
    const std::pair<const char*, Make> kinds[] = {
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a link loop", [](const std::string& p) { std::filesystem::create_symlink(p, p); }},
    };
    for (const auto& [what, make] : kinds) {
        Temp_Places t;
        make(Settings_File_Path(t.places));
        const std::string data = t.Root() + "/data";
        std::filesystem::copy(t.places.Data_Folder, data, std::filesystem::copy_options::recursive);
        t.places.Data_Folder = data;
        for (const char* table : {"tile_services.ini", "web_site.ini", "MarkShape.csv"}) {
            std::filesystem::remove(data + "/" + table);
            make(data + "/" + table);
        }
        Program_Settings expected;
        Init_Program_Settings(expected, Temp_Places().places);
        const Program_Start_Result r = Start_Program(t.places);
        EXPECT_TRUE(r.First_Use) << what;
        EXPECT_EQ(Current_Program_Settings.Program_Option, expected.Program_Option) << what;
        EXPECT_NE(r.Message.find("tile_services.ini"), std::string::npos) << what;
        EXPECT_NE(r.Message.find("MarkShape.csv"), std::string::npos) << what;
        EXPECT_EQ(Read_Web_Site(t.places).Site, "") << what;
    }
}

TEST(ProgramStart, StartsWithoutItsTablesAndSaysSo) {
    Temp_Places t;
    t.places.Data_Folder = t.Root() + "/no-data";
    const Program_Start_Result r = Start_Program(t.places);
    EXPECT_NE(r.Message.find("MarkShape.csv"), std::string::npos);
    EXPECT_NE(r.Message.find("tile_services.ini"), std::string::npos);
    EXPECT_TRUE(Current_Draw_Context.Mark_Shape_Table.empty());
    EXPECT_EQ(Program_Tile_Services.Tile_Service_OSM.Base_Address, "");
    EXPECT_EQ(Program_Tile_Services.Tile_Service_List.size(), 16u);
}
