// The map file (*.mpf) body: header, compass, precision pair, object groups,
// objects, line kinds and lines.  The writer always writes version 11; the
// reader accepts every version from 1 to 11 and converts older layouts.  The
// same bodies read and write the map section inside a map-attached data file:
// they work on a reader or writer that the caller has positioned and leave it
// just behind the map.
//
// Reading is all or nothing: the file is read into a staging map, checked
// (every count against the bytes that remain before anything is allocated,
// the ranges that old versions keep in shared pools within their pools and
// taking no more entries in all than each pool holds, every reference in
// range, no aggregated object containing itself) and only then put in place
// of the caller's map.
#pragma once

#include <cstdint>
#include <string>

#include "common/binary_io.h"
#include "mapdata/map_data.h"
#include "styles/style_presets.h"

// The format version the writer writes.
constexpr int MapFile_Version = 11;

// The refusal of a map file of a newer format, and of a file that is no map
// file at all.
extern const char* const MapFile_Too_New_Message;
extern const char* const Not_MapFile_Message;

// What the version at the start of a file (a Single) says.  Every version
// of the format stores its whole number, 1 to 11; a newer one would store
// a whole number from 12 to 255 (such a Single has two zero bytes in front,
// which texts, pictures and other files hardly ever have).  Anything else
// (0, negative, fractional, NaN, infinite or larger) is not a map file.
enum class MapFile_Version_Kind { Readable, Newer, Not_MapFile };
MapFile_Version_Kind Classify_MapFile_Version(float stored, int& version);

// Writes the version-11 body of the map (objects 0 .. Object_Num-1, every
// array at the size it has).  Fails only for a text longer than the 16-bit
// byte count can hold; out.Error() then names the field.  Texts CP932
// cannot hold are written with '?' and listed in out.Unencodable_Texts().
bool Write_MapFile_Body(const Map_Data& map, Binary_Writer& out);

// Reads a map body of any version up to 11 into `map`, after the
// `user_points` user-defined point objects already at the start of its
// object array (they get the appended group "定義ポイント").  On failure
// `map` is unchanged and `message` holds the reason: MapFile_Too_New_Message
// for a newer format, Not_MapFile_Message for bytes of no map file, else a
// Japanese description of the damage.  With `whole_file` the body is a
// whole map file: zeros after its data (a file padded or overwritten with
// zeros) are refused as damage.
bool Read_MapFile_Body(Binary_Reader& in, int32_t user_points, Map_Data& map, std::string& message,
                       const Style_Presets& presets, bool whole_file = false);

// The coordinate block of a map file without reading the map: the stored
// block for versions 10 and 11, System and Datum -1 (Zone, Projection and
// Center 0) for older files.  The version, the header, the compass and the
// precision are read and the stored counts checked against the file's size
// as the reader does, so what the reader refuses on these grounds is
// refused here too: false with the reason in `message` (the reader's
// message, or why the file cannot be opened).
bool Get_MapFile_Coordinate_Info(const std::string& path, Coordinate_Info& info, std::string& message);
