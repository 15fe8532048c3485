// The JPGIS 1.0 files of the national mapping agency (jps:GM_Point,
// jps:GM_Curve, jps:GM_Surface, jps:GM_OrientableCurve, jps:Record and the
// feature elements the caller describes), read as XML by the XML reader
// (elements by namespace and local name, however the file is laid out), in
// UTF-8 or Shift_JIS as the declaration says.  Several files of one import
// are read into one JPGIS_Data; every id of a file carries the file's
// prefix and references resolve within the file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/compact_text.h"
#include "common/geometry.h"

struct Map_Data;
struct Map_Object;
class ProgressLabel;

// One kind of feature element to read.
struct JPGIS_Feature_Def {
    int32_t Kind = 2;             // geometry: 0 point, 1 curve, 2 surface
    // Element names as the products write them, prefix and all; a leading
    // "<" and trailing blanks are not part of the name.
    std::string Tag;              // the feature element ("<行政区域")
    std::string Geometry_Tag;     // its child whose idref names the geometry
    std::string Reference_Tag;    // its child whose idref names a jps:Record ("" none)
    std::vector<std::string> Attribute_Tag;  // children whose text are the attributes, at most 11
};

struct JPGIS_Feature {
    std::string ID;
    // Most products fill a few of the eleven: an empty one costs a pointer.
    std::array<Compact_Text, 11> Attribute;
    std::string Name;       // the tag without "<" and trailing blanks
    int32_t Geometry = -1;  // index of its point, curve or surface
    int16_t Flag = 0;       // the importers mark the features they used with -1
};
struct JPGIS_Surface {
    int32_t FirstCurve = 0;  // in Surface_Curves
    int32_t CurveCount = 0;
};
struct JPGIS_Curve {
    int32_t StartPoint = 0;
    int32_t EndPoint = 0;
    int32_t FirstCoordinate = 0;
    int32_t CoordinateCount = 0;
    int32_t LineNumber = -1;  // the map line made from it
};

// What the files of one import give: longitude as X, latitude as Y.
struct JPGIS_Data {
    std::vector<JPGIS_Feature> Features;
    std::vector<JPGIS_Surface> Surfaces;
    std::vector<JPGIS_Curve> Curves;
    std::vector<Point_Data> Coordinates;
    std::vector<int32_t> Surface_Curves;
    std::vector<Point_Data> Points;
    // References to no element of their file, left out, and the note of
    // each file that had any (its name and count), for after the run.
    int64_t Skipped_References = 0;
    std::vector<std::string> Notes;
};

// Reads one file and appends what it holds.  False, with a Japanese message
// naming the file, and the data as it was, when the file cannot be read,
// its encoding is neither UTF-8 nor Shift_JIS, it is not well-formed XML,
// it ends before its root element closes or a record holds more than 11
// attribute blocks.  A reference that names no element of the file is
// left out with what needs it and counted (Skipped_References, Notes).  The progress label shows the
// caption followed by "ファイル読み込み中".
bool Read_JPGIS_File(const std::string& path, const std::string& prefix, const std::vector<JPGIS_Feature_Def>& defs,
                     JPGIS_Data& data, const std::string& caption, ProgressLabel* progress, std::string& message);

// The box of the coordinates and points read; with all false only those at
// or north of latitude 34.83.  False when there is no such coordinate.
bool Get_JPGIS_Data_Rect(bool all, const JPGIS_Data& data, Rect_Data& rect);

// Makes the curve a new line of the given kind (vertices projected with the
// map's header) when its start or end point lies in the rectangle; records
// the line's number in the curve.  False, with nothing added, otherwise.
bool Set_JPGIS_Curve_Line(Map_Data& map, JPGIS_Data& data, int32_t curve, int32_t kind, const Rect_Data& rect);

// The curve as an element of the object: made a line of the kind first
// when it has none yet (Set_JPGIS_Curve_Line), then appended, always in
// use, when it has one; so a curve that several objects use is one line.
void Add_JPGIS_Curve_Element(Map_Data& map, JPGIS_Data& data, int32_t curve, int32_t kind, const Rect_Data& rect,
                             Map_Object& object);
// Every boundary curve of the surface, in order, as above.
void Add_JPGIS_Surface_Elements(Map_Data& map, JPGIS_Data& data, int32_t surface, int32_t kind, const Rect_Data& rect,
                                Map_Object& object);
