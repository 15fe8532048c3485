#include "common/program_settings.h"

#include "common/object_name.h"

const std::array<const char*, Folder_Slot_Num> Folder_Slot_Key = {
    "DATAFILE",
    "",
    "MAPFILE",
    "OLDMAPFILE",
    "MAPGAZOFILE",
    "SUCHITIZU2500",
    "SUCHITIZU2500XML",
    "SUCHITIZU25000",
    "SUCHITIZU250MESH",
    "SUCHITIZU50MESH",
    "SUCHITIZU1KMESH",
    "SUCHITIZU200000",
    "SUCHITIZU25000KUKANDATAKIBAN",
    "SUCHITIZU25000TOTIJOKEN",
    "SUCHITIZU25000GYOSEIXML",
    "SUCHITIZU500MAN",
    "SUCHITIZU5000LANDUSE",
    "SRTM30PLUS",
    "SRTM3",
    "ASTERGDEM",
    "ETOPO5",
    "KIBANMESH",
    "KOKUDO",
    "KOKUDO_XML",
    "SHAPE",
    "E00",
    "KIBANTIZU",
    "RVMAP",
    "",
    "TOKEIGIS",
};

void Initialize_Option(Program_Settings& s) {
    s.Program_Option = Program_Option_Info{};
    MapEditor_Option_Info factory;
    MapEditor_Option_Info& m = s.MapEditor_Option;
    factory.Scan_Connect_Space = m.Scan_Connect_Space;
    factory.Scan_Cut_Line_Length = m.Scan_Cut_Line_Length;
    factory.Scan_Max_Object_Line_Length = m.Scan_Max_Object_Line_Length;
    factory.Scan_Black = m.Scan_Black;
    m = factory;
    s.WordCompatible = Factory_WordCompatible();
}
