// What the options dialog shows and what its OK writes back: every option
// as the dialog's control holds it (texts for the number boxes), read from
// and written to the settings.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/program_settings.h"
#include "mainwindow/program_places.h"

struct Option_Dialog_Values {
    int32_t MapFolder = 0;  // 0 the program's map folder, 1 the folder last used
    bool Drag_Drop = false;
    bool Show_Object_Name = true;
    std::string Max_Name_Count;
    bool Show_Other_Lines = true;
    // Editor background, edit-target lines, other lines, object names, the
    // edited object's lines, its lines that are not targets, its lines with
    // periods, default attributes.
    std::array<int32_t, 8> Colors{};
    std::string Object_Name_Size;
    std::string DefAttr_Size;
    std::vector<std::string> WordCompatible;
    std::string Base_Font;
    std::string Reprint_Time_Limit;
    int32_t Ido_Kedo_Print_Pattern = 0;
    bool AutoModeDistinction = true;
    bool SinKyuCharacter = true;
    int32_t Compass_Shape = 11;
    std::string Compass_Size;
    std::string HEADER;
    int16_t MinLineWidth = 2;
    int16_t BackImageSpeed = 3;
};

// The controls' contents for the settings.
Option_Dialog_Values Option_Dialog_From(const Program_Settings& s);
// The factory values as the dialog shows them after "初期値に戻す".
Option_Dialog_Values Option_Dialog_Factory(const Program_Settings& s);

// OK: the values into the settings.  Number boxes take their text's leading
// number (0 without one): name and attribute sizes held within 5 .. 20 and
// rounded, the redraw limit never negative.  The first folder rule puts
// the map folder back to the program's map folder.  The digitiser values
// are left alone.
void Apply_Option_Dialog(Program_Settings& s, const Option_Dialog_Values& v, const Program_Places& places);

// The compass sizes of the size list: 0.5 to 5 by 0.5, then 6 to 20.
std::vector<std::string> Compass_Size_List();
