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

// The folder slots, numbered as the settings file's keys are listed (the
// numbers are those of the settings file: they never change).
enum Folder_Slot : int32_t {
    Folder_DataFile = 0,
    Folder_MapFolder_Rule = 1,  // not a folder: see Folder_Setting_Info::MapFolder
    Folder_MapFile = 2,
    Folder_OldMapFile = 3,
    Folder_MapGazoFile = 4,
    Folder_SuchiTizu2500 = 5,
    Folder_SuchiTizu2500XML = 6,
    Folder_SuchiTizu25000 = 7,
    Folder_SuchiTizu250Mesh = 8,
    Folder_SuchiTizu50Mesh = 9,
    Folder_SuchiTizu1kMesh = 10,
    Folder_SuchiTizu200000 = 11,
    Folder_SuchiTizu25000_Kukan = 12,  // key SuchiTizu25000kukandatakiban
    Folder_SuchiTizu25000TotiJoken = 13,
    Folder_SuchiTizu25000GyoseiXML = 14,
    Folder_SuchiTizu500MAN = 15,
    Folder_SuchiTizu5000LandUse = 16,
    Folder_SRTM30Plus = 17,
    Folder_SRTM3 = 18,
    Folder_AsterGDEM = 19,
    Folder_ETOPO5 = 20,
    Folder_KibanMesh = 21,
    Folder_Kokudo_Text = 22,  // key KOKUDO
    Folder_Kokudo_XML = 23,
    Folder_Shape = 24,
    Folder_E00 = 25,
    Folder_KibanTizu = 26,
    Folder_RVMap = 27,
    Folder_Output = 28,    // image, series and web output; not stored
    Folder_TokeiGIS = 29,  // census small-area boundaries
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
    {Folder_SuchiTizu2500, "SuchiTizu2500", true},
    {Folder_SuchiTizu2500XML, "SuchiTizu2500XML", true},
    {Folder_SuchiTizu25000, "SuchiTizu25000", true},
    {Folder_SuchiTizu250Mesh, "SuchiTizu250Mesh", true},
    {Folder_SuchiTizu50Mesh, "SuchiTizu50Mesh", true},
    {Folder_SuchiTizu1kMesh, "SuchiTizu1kMesh", true},
    {Folder_SuchiTizu200000, "SuchiTizu200000", true},
    {Folder_SuchiTizu25000GyoseiXML, "SuchiTizu25000GyoseiXML", true},
    {Folder_SuchiTizu25000_Kukan, "SuchiTizu25000kukandatakiban", true},
    {Folder_SuchiTizu25000TotiJoken, "SuchiTizu25000TotiJoken", false},
    {Folder_SuchiTizu500MAN, "SuchiTizu500MAN", true},
    {Folder_SuchiTizu5000LandUse, "SuchiTizu5000LANDUSE", true},
    {Folder_Kokudo_Text, "KOKUDO", true},
    {Folder_Kokudo_XML, "KOKUDO_XML", true},
    {Folder_Shape, "SHAPE", true},
    {Folder_E00, "E00", true},
    {Folder_KibanTizu, "KIBANTIZU", true},
    {Folder_KibanMesh, "KIBANMESH", true},
    {Folder_SRTM30Plus, "SRTM30PLUS", true},
    {Folder_SRTM3, "SRTM3", true},
    {Folder_AsterGDEM, "ASTERGDEM", false},
    {Folder_ETOPO5, "ETOPO5", false},
    {Folder_TokeiGIS, "TOKEIGIS", false},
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
