// The map data buffer: two slots of whole maps beside the current one, the
// staging area through which importers and insert commands merge a new map
// into the map being edited.
//
//     Clear_MapData_Buffer(buffer);
//     MapData_to_Buffer(map, buffer, 0);        // the map being edited
//     Clear_MapData(map);  ... build the new map ...
//     MapData_to_Buffer(map, buffer, 1);
//     Combine_MapData_Buffer(map, buffer, false, Zahyo_Transform{}, true, message);
//
// A command that is cancelled puts a slot back with Buffer_to_MapData.  The
// merge converts slot 1's coordinates into slot 0's system (latitude/
// longitude projections, the Tokyo/JGD2000 datum shift, plane rectangular
// zones into latitude/longitude) or, when slot 1 has no system, moves them
// by a similarity transform.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "mapdata/map_data.h"

// The two slots.  A slot holds a header, a compass, a precision pair and the
// four arrays; its counts say how many entries are valid, the arrays only
// grow and may hold stale entries beyond the counts.  The working copies and
// the user point count of a slot's Map_Data are not used.  A slot number
// other than 0 or 1 throws std::out_of_range.
struct MapData_Buffer {
    std::array<Map_Data, 2> Slot;
};

// A similarity transform of the plane: X' = ((X - X0)·Cosine - (Y - Y0)·
// Sine)·Scale + X1, Y' = ((X - X0)·Sine + (Y - Y0)·Cosine)·Scale + Y1.  The
// default is the identity (0, 0, 0, 1, 1, 0, 0) that importers pass.
struct Zahyo_Transform {
    double X0 = 0;
    double Y0 = 0;
    double Sine = 0;
    double Cosine = 1;
    double Scale = 1;
    double X1 = 0;
    double Y1 = 0;
};

// Applies the transform in double precision and stores the result back.
void Transform_Zahyo(float& X, float& Y, const Zahyo_Transform& t);

// Empties both slots as Clear_MapData empties a map: counts 0, no scale,
// unit and comment empty, time-space mode off, no coordinate system or
// datum, both precisions 0, blank entries only.  The other header fields and
// the compasses are kept.
void Clear_MapData_Buffer(MapData_Buffer& buffer);

// Copies the map's header, compass, precision and entries 0 .. count-1 of
// each array into the slot (its arrays grow when they are too short; stale
// entries beyond the counts stay).
void MapData_to_Buffer(const Map_Data& map, MapData_Buffer& buffer, int32_t slot);

// Makes the slot's map the current map: header, compass and precision, and
// arrays holding exactly the slot's counts (LineKind_Data one entry more).
// The slot keeps its contents; the map's working copies and user point count
// are not touched.
void Buffer_to_MapData(const MapData_Buffer& buffer, int32_t slot, Map_Data& map);

// Converts one point of slot 1 into the coordinates of slot 0.  False, with
// the point unchanged and the reason in `message`, when the point cannot be
// converted (see Check_Buffer_Conversion; a plane conversion that fails for
// this point).
bool Transform_Buffer_Point(const MapData_Buffer& buffer, float& X, float& Y, const Zahyo_Transform& t,
                            std::string& message);

// Whether slot 1's coordinates can be brought into slot 0's system.  Slot 1
// without a system is moved by the transform; into a slot 0 without a system
// the points stay as they are; latitude/longitude goes into latitude/
// longitude (datums shifted when they differ) and plane rectangular into
// latitude/longitude or into the same zone on the same datum.  Refused, with
// a Japanese message: latitude/longitude into a plane rectangular map, plane
// maps of other zones or datums, a plane slot 1 without a datum or with a
// zone outside 1..19, an unknown system or projection code.
bool Check_Buffer_Conversion(const MapData_Buffer& buffer, std::string& message);

// Merges slot 0 followed by slot 1 into the current map: slot 1's groups,
// objects, line kinds and lines come after slot 0's with every reference
// renumbered, its points converted into slot 0's coordinates (the transform
// is used only when slot 1 has no system), the rectangles of the new entries
// and the extent recomputed; the scale, north angle, coordinate block,
// compass and precision are slot 0's and the comment is slot 0's, CR LF,
// slot 1's.  Then groups and line kinds that belong together are joined
// (Join_Same_LineKinds_ObjGroups) and, with clear_buffer, both slots are
// emptied.
//
// Refused, with the current map and the slots unchanged and the reason in
// `message`: counts whose sum exceeds the Int32 range, a slot whose map is
// inconsistent (references to missing lines, objects, groups or kinds,
// aggregation cycles; Validate_MapData), coordinates that cannot be
// converted.  A succession to no object (-1) stays -1.
bool Combine_MapData_Buffer(Map_Data& map, MapData_Buffer& buffer, bool join_same_names, const Zahyo_Transform& t,
                            bool clear_buffer, std::string& message);

// Joins the line kinds that start with a kind of one pattern and share its
// name (when join_same_names) or its grid-square mesh level (when it is not
// -1), under that kind's name and pattern; then the object groups that share
// the name and type (when join_same_names) or the mesh level of an earlier
// group (Combine_LineKinds, Combine_ObjGroups).
void Join_Same_LineKinds_ObjGroups(Map_Data& map, bool join_same_names);

// Gives a map drawn in arbitrary coordinates the latitude/longitude system:
// the rectangle R of its current coordinates is mapped linearly onto the
// latitude/longitude rectangle L (X longitude, Y latitude, degrees), every
// vertex and representative point projected with the Sanson projection
// centred on L; the scale becomes 1 km.  Datum and zone are kept; rectangles
// and extent are left to the caller.  False (map unchanged) when R has no
// width or height or either rectangle is not finite.
bool Set_IdoKedo_by_Rect(Map_Data& map, const Rect_Data& L, const Rect_Data& R);
