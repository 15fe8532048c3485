// The coordinate block of a map file, read without the rest of the map.
#include <cmath>
#include <fstream>

#include "mapdata/map_file.h"

bool Get_MapFile_Coordinate_Info(const std::string& path, Coordinate_Info& info) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    // The header with its two longest texts fits in 80 KB.
    std::string bytes(80 * 1024, '\0');
    f.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(f.gcount()));
    Binary_Reader in(bytes);
    const float version = in.Read_Single();
    if (!in.ok() || std::isnan(version) || version > 11) return false;
    Coordinate_Info c;
    if (version > 10) {
        in.Skip(24);
        in.Read_String_Bytes();
        in.Read_String_Bytes();
        in.Skip(2 + 16);
    } else if (version == 10) {
        in.Skip(40 + 8);
        in.Read_String_Bytes();
        in.Read_String_Bytes();
        in.Skip(2 + 16);
    } else {
        c.System = -1;
        c.Datum = -1;
        info = c;
        return true;
    }
    c.System = in.Read_Int32();
    c.Datum = in.Read_Int32();
    c.Zone = in.Read_Int16();
    c.Projection = in.Read_Int32();
    c.Center.X = in.Read_Single();
    c.Center.Y = in.Read_Single();
    if (!in.ok()) return false;
    info = c;
    return true;
}
