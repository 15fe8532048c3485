// The coordinate block of a map file, read without the rest of the map.
#include "common/file_util.h"
#include "mapdata/map_file.h"
#include "mapdata/map_file_reader.h"

namespace {

// The longest header a map file can have: the version, the version-11 header
// with two texts and the compass with 85 texts, each text at most 32767
// bytes, and the precision pair.
constexpr std::size_t Longest_Header_Bytes = 4 + (64 + 2 * (2 + 32767)) + (2886 + 85 * (2 + 32767)) + 8;

}  // namespace

bool Get_MapFile_Coordinate_Info(const std::string& path, Coordinate_Info& info, std::string& message) {
    File_Bytes bytes;
    if (!Read_File_Bytes(path, bytes, &message, Longest_Header_Bytes)) return false;
    Binary_Reader in(bytes.View());
    const Map_Data blank;
    Map_Data header;
    Map_Reader reader(in, 0, blank, Blank_Style_Presets());  // the header holds no styles
    if (!reader.Read_Header_Only(header, bytes.File_Size, message)) return false;
    Coordinate_Info c;
    if (reader.Version() >= 10) {
        c = header.Current_Map_Info.Coordinate;
    } else {
        c.System = System_None;
        c.Datum = Datum_None;
    }
    info = c;
    return true;
}
