// The map file (*.mpf) body: header, compass, precision pair, object groups,
// objects, line kinds and lines.  The writer always writes version 11; the
// reader accepts every version from 1 to 11 and converts older layouts.  The
// same bodies read and write the map section inside a map-attached data file:
// they work on a reader or writer that the caller has positioned and leave it
// just behind the map.
//
// Reading is all or nothing: the file is read into a staging map, checked
// (every count against the bytes that remain before anything is allocated,
// every reference in range, no aggregated object containing itself) and
// only then put in place of the caller's map.
#pragma once

#include <cstdint>
#include <string>

#include "common/binary_io.h"
#include "mapdata/map_data.h"
#include "styles/style_presets.h"

// The refusal of a file of a newer format.
extern const char* const MapFile_Too_New_Message;

// Writes the version-11 body of the map (objects 0 .. Object_Num-1, every
// array at the size it has).  Fails only for a text longer than the 16-bit
// byte count can hold; out.Error() then names the field.  Texts CP932
// cannot hold are written with '?' and listed in out.Unencodable_Texts().
bool Write_MapFile_Body(const Map_Data& map, Binary_Writer& out);

// Reads a map body of any version up to 11 into `map`, after the
// `user_points` user-defined point objects already at the start of its
// object array (they get the appended group "定義ポイント").  On failure
// `map` is unchanged and `message` holds the reason: MapFile_Too_New_Message
// for a newer format, else a Japanese description of the damage.
bool Read_MapFile_Body(Binary_Reader& in, int32_t user_points, Map_Data& map, std::string& message,
                       const Style_Presets& presets = Program_Style_Presets);

// The coordinate block of a map file without reading the map: the stored
// block for versions 10 and 11, System and Datum -1 (Zone, Projection and
// Center 0) for older files.  False when the file cannot be read or is not
// a map file of a known version.
bool Get_MapFile_Coordinate_Info(const std::string& path, Coordinate_Info& info);
