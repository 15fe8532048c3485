/*
 * Resets both option records by assigning default-built ones, and refills the name groups.
 */
#include "common/program_settings.h"

#include "common/object_name.h"

void Initialize_Option(Program_Settings& s) {
    s.Program_Option = Program_Option_Info{};
    MapEditor_Option_Info factory;
    MapEditor_Option_Info& m = s.MapEditor_Option;
    // Copied before the assignment below, which would otherwise overwrite them.
    factory.Scan_Connect_Space = m.Scan_Connect_Space;
    factory.Scan_Cut_Line_Length = m.Scan_Cut_Line_Length;
    factory.Scan_Max_Object_Line_Length = m.Scan_Max_Object_Line_Length;
    factory.Scan_Black = m.Scan_Black;
    m = factory;
    s.WordCompatible = Factory_WordCompatible();
}
