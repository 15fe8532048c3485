/*
 * Translates stored settings into the texts, flags and colours a dialog holds, and back again.
 * Reading formats numbers as text and turns 1 into true; writing parses the texts leniently,
 * limits some of the numbers and stores 1 or 0. Factory values take the same reading path from a
 * copy, so the settings change only when values are applied.
 */
#include "mainwindow/option_values.h"

#include <cmath>

#include "common/numbers.h"

namespace {

std::string Number_Text(double v) { return General_Number_Text(v); }

// The order is shared with Apply_Option_Dialog, which unpacks Colors[0] to Colors[7] by position;
// a change here must be made there too.
std::array<int32_t, 8> Colors_Of(const MapEditor_Option_Info& m) {
    return {m.Editor_Back_Color,
            m.Target_Line_Color,
            m.Other_Line_Color,
            m.Object_Name_Color,
            m.Edit_Object_Line_Color,
            m.Edit_Object_Other_Line_Color,
            m.Edit_Object_Period_Line_Color,
            m.DefAttr_Color};
}

// Halves to even, as the settings file rounds; held within the type.
int32_t Round_Int(double v) {
    // Casting NaN, an infinity or an out-of-range number to an integer is undefined, hence this
    // test and the limit before the cast: 3e9 ends as 2147483647.
    if (!std::isfinite(v)) return 0;
    return static_cast<int32_t>(std::nearbyint(Limit_Value(v, -2147483648.0, 2147483647.0)));
}

}  // namespace

Option_Dialog_Values Option_Dialog_From(const Program_Settings& s) {
    const Program_Option_Info& o = s.Program_Option;
    const MapEditor_Option_Info& m = s.MapEditor_Option;
    Option_Dialog_Values v;
    v.MapFolder = s.Folder_Setting.MapFolder;
    // Only 1 counts as true in these flags, so a stored 2 reads as false and is written back as 0.
    v.Drag_Drop = m.Drag_Drop == 1;
    v.Show_Object_Name = m.Show_Object_Name == 1;
    v.Max_Name_Count = Number_Text(m.Max_Name_Count);
    v.Show_Other_Lines = m.Show_Other_Lines == 1;
    v.Colors = Colors_Of(m);
    v.Object_Name_Size = Number_Text(m.Object_Name_Size);
    v.DefAttr_Size = Number_Text(m.DefAttr_Size);
    v.WordCompatible = s.WordCompatible;
    v.Base_Font = o.Base_Font;
    v.Reprint_Time_Limit = General_Number_Text(o.Reprint_Time_Limit);
    v.Ido_Kedo_Print_Pattern = o.Ido_Kedo_Print_Pattern;
    v.AutoModeDistinction = o.AutoModeDistinction == 1;
    v.SinKyuCharacter = o.SinKyuCharacter == 1;
    v.Compass_Shape = o.Compass_Shape;
    v.Compass_Size = Number_Text(o.Compass_Size);
    v.HEADER = o.HEADER;
    v.MinLineWidth = o.MinLineWidth;
    v.BackImageSpeed = o.BackImageSpeed;
    return v;
}

Option_Dialog_Values Option_Dialog_Factory(const Program_Settings& s) {
    // Works on a copy, so whatever Initialize_Option leaves alone still shows its current setting.
    Program_Settings factory = s;
    Initialize_Option(factory);
    return Option_Dialog_From(factory);
}

void Apply_Option_Dialog(Program_Settings& s, const Option_Dialog_Values& v, const Program_Places& places) {
    s.Folder_Setting.MapFolder = v.MapFolder;
    if (v.MapFolder == 0) s.Folder_Setting.Folder[Folder_MapFile] = Program_Map_Folder(places);
    MapEditor_Option_Info& m = s.MapEditor_Option;
    m.Drag_Drop = v.Drag_Drop ? 1 : 0;
    m.Show_Object_Name = v.Show_Object_Name ? 1 : 0;
    m.Max_Name_Count = Round_Int(Lenient_Number_Value(v.Max_Name_Count));
    s.WordCompatible = v.WordCompatible;
    m.Editor_Back_Color = v.Colors[0];
    m.Target_Line_Color = v.Colors[1];
    m.Other_Line_Color = v.Colors[2];
    m.Object_Name_Color = v.Colors[3];
    m.Edit_Object_Line_Color = v.Colors[4];
    m.Edit_Object_Other_Line_Color = v.Colors[5];
    m.Edit_Object_Period_Line_Color = v.Colors[6];
    m.DefAttr_Color = v.Colors[7];
    m.Show_Other_Lines = v.Show_Other_Lines ? 1 : 0;
    // The limit is applied before rounding: "4.2" becomes 5, and a text without a number counts as
    // 0 and also ends as 5.
    m.Object_Name_Size = Round_Int(Limit_Value(Lenient_Number_Value(v.Object_Name_Size), 5, 20));
    m.DefAttr_Size = Round_Int(Limit_Value(Lenient_Number_Value(v.DefAttr_Size), 5, 20));
    Program_Option_Info& o = s.Program_Option;
    const double limit = Lenient_Number_Value(v.Reprint_Time_Limit);
    o.Reprint_Time_Limit = limit < 0 ? 0.0f : static_cast<float>(limit);
    o.Base_Font = v.Base_Font;
    o.Ido_Kedo_Print_Pattern = v.Ido_Kedo_Print_Pattern;
    o.AutoModeDistinction = v.AutoModeDistinction ? 1 : 0;
    o.SinKyuCharacter = v.SinKyuCharacter ? 1 : 0;
    o.Compass_Shape = v.Compass_Shape;
    // Limited to the 16-bit range before the narrowing cast, so a typed 40000 is stored as 32767.
    o.Compass_Size = static_cast<int16_t>(Limit_Value(Round_Int(Lenient_Number_Value(v.Compass_Size)), -32768, 32767));
    o.HEADER = v.HEADER;
    o.MinLineWidth = v.MinLineWidth;
    o.BackImageSpeed = v.BackImageSpeed;
}

std::vector<std::string> Compass_Size_List() {
    std::vector<std::string> list;
    // Multiplying a whole counter keeps each step exact; the next loop starts at 6 because this
    // one already ends with 5.
    for (int i = 1; i <= 10; ++i) list.push_back(General_Number_Text(i * 0.5));
    for (int i = 6; i <= 20; ++i) list.push_back(std::to_string(i));
    return list;
}
