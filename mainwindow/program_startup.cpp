/*
 * Brings up the program's global state at start and saves the settings at the end. Start_Program
 * fills Current_Program_Settings first, because the style defaults and the drawing context are set
 * from its options; the tile services and mark shapes are read from bundled files in between.
 * Check_Program_Base_Font runs later, once fonts can be tested, and repeats just the steps that
 * depend on the base font. End_Program writes the same global settings back, so it belongs after a
 * start.
 */
#include "mainwindow/program_startup.h"

#include "common/file_util.h"
#include "draw/draw_context.h"
#include "mainwindow/data_session.h"
#include "mainwindow/settings_file.h"
#include "mainwindow/tile_services.h"
#include "styles/style_presets.h"

Program_Settings Current_Program_Settings;
Mark_Shape_File Program_Mark_Shapes;

// The object is built on the first call and the same one is returned from then on, so it does not
// depend on the order in which globals are initialised unless a global's initialiser calls this.
Main_Data& Program_Data() {
    static Main_Data d(Current_Attribute_Data, Current_Map, Current_ObjectName_Index,
                       Current_Draw_Context.Draw_Pictures, Program_Style_Presets);
    return d;
}

namespace {

// A base font that `font_usable` refuses becomes `fallback_font` (no check
// without either); true when it changed.
bool Replace_Unusable_Base_Font(std::string& base, const Font_Usable& font_usable, const std::string& fallback_font) {
    // The empty test comes first because calling an empty std::function throws. A base font equal
    // to the fallback is left alone even if it is unusable, since nothing would change.
    if (!font_usable || fallback_font.empty() || base == fallback_font || font_usable(base)) return false;
    base = fallback_font;
    return true;
}

}  // namespace

bool Init_Program_Settings(Program_Settings& s, const Program_Places& places, const Font_Usable& font_usable,
                           const std::string& fallback_font) {
    Initialize_Option(s);
    MapEditor_Option_Info& m = s.MapEditor_Option;
    m.Scan_Connect_Space = 2;
    m.Scan_Cut_Line_Length = 2;
    m.Scan_Black = {1, 1};
    m.Scan_Max_Object_Line_Length = 3;
    s.Folder_Setting = Default_Folder_Setting(places);
    s.File_History = Default_File_History(places);

    const std::string map_folder = Program_Map_Folder(places);
    // The defaults must be in place by now, as the file is read over them; the folder check
    // follows because it has to see the folders the file named.
    const Ini_Read_Result r = Read_Ini_File(Settings_File_Path(places), s, map_folder);
    Fallback_Missing_Folders(s.Folder_Setting, places);
    // Folder_Exist is asked first because Folder_Writable also fails for a missing folder, and a
    // map folder not yet made must not change the rule.
    if (s.Folder_Setting.MapFolder == 0 && Folder_Exist(map_folder) && !Folder_Writable(map_folder))
        s.Folder_Setting.MapFolder = 1;
    Replace_Unusable_Base_Font(s.Program_Option.Base_Font, font_usable, fallback_font);
    // A file with one key still counts as first use; two keys do not.
    return !r.Opened || r.Key_Count <= 1;
}

void Apply_Options_To_Draw_Context(const Program_Option_Info& o, Draw_Context& ctx) {
    ctx.Draw_Base_Font = o.Base_Font;
    ctx.Draw_MinLineWidth = o.MinLineWidth;
}

Program_Start_Result Start_Program(const Program_Places& places) {
    Program_Start_Result r;
    // No font test is passed, so the base font stays as read until Check_Program_Base_Font.
    r.First_Use = Init_Program_Settings(Current_Program_Settings, places);
    Init_Style_Defaults(Current_Program_Settings.Program_Option.Base_Font);

    Tile_Endpoint_Config endpoints;
    std::string problems;
    Read_Tile_Endpoint_Config(Data_File_Path(places, "tile_services.ini"), endpoints, &problems);
    Program_Tile_Services = Build_Tile_Services(endpoints);
    if (!problems.empty()) r.Message += problems;

    std::string message;
    // A failed read adds its message and the start goes on, with whatever Program_Mark_Shapes then
    // holds being installed.
    if (!Read_MarkShape_File(Data_File_Path(places, "MarkShape.csv"), Program_Mark_Shapes, &message))
        r.Message += message + "\r\n";
    Install_Mark_Shapes(Program_Mark_Shapes, Current_Draw_Context);
    Current_Draw_Context.View_3D = Start_View_3D;
    Apply_Options_To_Draw_Context(Current_Program_Settings.Program_Option, Current_Draw_Context);
    return r;
}

bool Check_Program_Base_Font(const Font_Usable& font_usable, const std::string& fallback_font) {
    std::string& base = Current_Program_Settings.Program_Option.Base_Font;
    // base refers to the global option, so the replacement is already stored when the two calls
    // below pass it on.
    if (!Replace_Unusable_Base_Font(base, font_usable, fallback_font)) return false;
    Init_Style_Defaults(base);
    Apply_Options_To_Draw_Context(Current_Program_Settings.Program_Option, Current_Draw_Context);
    return true;
}

bool End_Program(const Program_Places& places, std::string* message) {
    return Write_Ini_File(Settings_File_Path(places), Current_Program_Settings, Program_Map_Folder(places), message);
}
