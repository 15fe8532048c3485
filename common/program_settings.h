// The user's settings that live across runs: the general options, the map
// editor's options, the compatible-character groups of name matching, the
// last folder of every file dialog and importer, and the recent data and map
// files.  The main window reads them from the settings file at start and
// writes them back at the end; every other part of the program reads the
// values it needs (the drawing engine and the background drawers get theirs
// as parameters).
//
// A default-constructed record holds the factory values, with the map
// editor's digitiser fields at their start-up values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Colours are R + 256 G + 65536 B.
struct Program_Option_Info {
    // Seconds: when the last drawing took at least this long, resizing the
    // output window does not redraw the map by itself.  Never negative.
    float Reprint_Time_Limit = 1.0f;
    // Face used wherever no font is chosen; the style defaults copy it.
    std::string Base_Font = "ＭＳ ゴシック";
    // Latitudes and longitudes shown as 0 degrees, minutes and seconds
    // ("度分秒", the first option of the dialog), 1 decimal degrees ("10進数").
    int32_t Ido_Kedo_Print_Pattern = 0;
    int32_t AutoModeDistinction = 1;  // 1: the display mode of text data is chosen automatically
    int32_t SinKyuCharacter = 1;      // 1: old and new kanji forms match in names
    int32_t Compass_Shape = 11;       // mark shape of the default compass
    int16_t Compass_Size = 10;        // its size
    std::string HEADER;               // header text printed on every map
    // How a line of width 0 is drawn: 0 zero pixels, 1 one pixel, 2 0.05 %,
    // 3 0.075 %, 4 0.1 % of the base size.
    int16_t MinLineWidth = 2;
    // Background tiles: the drawer takes the finest zoom with fewer than
    // ten times this many tiles.
    int16_t BackImageSpeed = 3;

    bool operator==(const Program_Option_Info&) const = default;
};

struct MapEditor_Option_Info {
    int16_t Drag_Drop = 0;         // objects and lines can be dragged and dropped
    int16_t Show_Object_Name = 1;  // object names are shown
    int32_t Editor_Back_Color = 0xFFFFFF;
    int32_t Target_Line_Color = 0;                     // lines that are edit targets
    int32_t Other_Line_Color = 0xCCCCCC;               // lines that are not
    int32_t Edit_Object_Line_Color = 0x0000FF;         // lines of the object being edited
    int32_t Edit_Object_Other_Line_Color = 0x0000CC;   // its lines that are not edit targets
    int32_t Edit_Object_Period_Line_Color = 0xCC00FF;  // its lines with use periods
    int32_t Object_Name_Color = 0;
    int32_t Object_Name_Size = 10;     // 5 .. 20
    int32_t DefAttr_Color = 0x0000FF;  // default attribute values
    int32_t DefAttr_Size = 10;         // 5 .. 20
    int32_t Max_Name_Count = 200;      // most object names drawn on one screen
    // The digitiser's values: not factory options, set at start-up and
    // edited by the digitiser window.
    int32_t Scan_Connect_Space = 2;           // gaps shorter than this many pixels are joined
    int32_t Scan_Cut_Line_Length = 2;         // shorter branches are removed
    int32_t Scan_Max_Object_Line_Length = 3;  // shorter isolated lines become points
    std::array<int32_t, 2> Scan_Black{1, 1};  // fill 1-pixel and 2-pixel blanks (1 on)
    int16_t Show_Other_Lines = 1;             // lines that are not edit targets are shown

    bool operator==(const MapEditor_Option_Info&) const = default;
};

// The folder slots, numbered as the settings file's keys are listed.
enum Folder_Slot : int32_t {
    Folder_DataFile = 0,
    Folder_MapFolder_Rule = 1,  // not a folder: see Folder_Setting_Info::MapFolder
    Folder_MapFile = 2,
    Folder_OldMapFile = 3,
    Folder_MapGazoFile = 4,
    Folder_RVMap = 27,
    Folder_Output = 28,  // image, series and web output; not stored
    Folder_Slot_Num = 30,
};

// A folder key of the settings file: the slot it fills, the key as the file
// writes it (the reader compares keys upper-cased) and whether its line
// counts toward the reader's used-before count (Ini_Read_Result::Key_Count).
struct Folder_Key_Info {
    int32_t Slot;
    const char* Key;
    bool Counted;
};

// The settings keys of the folder slots, in the order the settings file
// writes them; slots 1 (the map folder rule, key MapFolder) and 28 have none.
// The land condition, ASTER GDEM, ETOPO5 and census small-area folders are
// read and written but not counted.
inline constexpr std::array<Folder_Key_Info, 28> Folder_Keys = {{
    {Folder_DataFile, "DataFile", true},
    {Folder_MapFile, "MapFile", true},
    {Folder_OldMapFile, "OldMapFile", true},
    {Folder_MapGazoFile, "MapGazoFile", true},
    {5, "SuchiTizu2500", true},
    {6, "SuchiTizu2500XML", true},
    {7, "SuchiTizu25000", true},
    {8, "SuchiTizu250Mesh", true},
    {9, "SuchiTizu50Mesh", true},
    {10, "SuchiTizu1kMesh", true},
    {11, "SuchiTizu200000", true},
    {14, "SuchiTizu25000GyoseiXML", true},
    {12, "SuchiTizu25000kukandatakiban", true},
    {13, "SuchiTizu25000TotiJoken", false},
    {15, "SuchiTizu500MAN", true},
    {16, "SuchiTizu5000LANDUSE", true},
    {22, "KOKUDO", true},
    {23, "KOKUDO_XML", true},
    {24, "SHAPE", true},
    {25, "E00", true},
    {26, "KIBANTIZU", true},
    {21, "KIBANMESH", true},
    {17, "SRTM30PLUS", true},
    {18, "SRTM3", true},
    {19, "ASTERGDEM", false},
    {20, "ETOPO5", false},
    {29, "TOKEIGIS", false},
    {Folder_RVMap, "RVMAP", true},
}};

struct Folder_Setting_Info {
    // The last folder used by each file dialog and importer (some importers
    // keep a file path); slots 1 and 28 are not folders kept here.
    std::array<std::string, Folder_Slot_Num> Folder{};
    // 0: map files are looked up in the program's map folder, 1: in the
    // folder last used.
    int32_t MapFolder = 0;

    bool operator==(const Folder_Setting_Info&) const = default;
};

struct File_History_Entry {
    std::string Data_Name;  // file name shown in the menu
    std::string Data_Path;  // full path
    int16_t Data_Flag = 0;  // -1 in use
    std::string Map_Name;
    std::string Map_Path;
    int16_t Map_Flag = 0;

    bool operator==(const File_History_Entry&) const = default;
};

constexpr int32_t File_History_Num = 10;

struct Program_Settings {
    Program_Option_Info Program_Option;
    MapEditor_Option_Info MapEditor_Option;
    std::vector<std::string> WordCompatible;  // the factory groups once Initialize_Option ran
    Folder_Setting_Info Folder_Setting;
    std::array<File_History_Entry, File_History_Num> File_History{};  // row 0 the most recent

    bool operator==(const Program_Settings&) const = default;
};

// Sets the factory values of both option records and the 19 factory
// compatible-character groups.  The digitiser fields are left alone.
void Initialize_Option(Program_Settings& s);
