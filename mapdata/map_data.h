// The loaded map: object groups, objects, line kinds and lines, each stamped
// with periods of validity, plus the map header, the precision pair and the
// compass that travel with the map.
//
// The model is topological: an object of a normal group names the lines it is
// made of (a point object only has its representative point), an object of an
// aggregated group names other objects; the lines carry the coordinates and
// are shared.  Names, representative points, element uses and line kinds all
// carry periods (dates of mapdata/dates.h, -1 = open or unset).
//
// Every array keeps its count apart from its capacity: the counts live in
// `Current_Map_Info`, the vectors may hold spare (blank) slots beyond them, and
// only entries below the counts are meaningful.  A blank slot is all zeros with
// every array unsized, as a freshly allocated slot of the stored format is
// (a Time_Span alone starts as the open period -1 .. -1).
//
// A dynamic-array field that is empty stands for an array that was never sized
// (the map file stores it as "no dimensions"); a sized array has at least one
// element.
//
// There is one program-wide map, `Current_Map`; every procedure takes the map
// it works on, so a test can build maps of its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/geometry.h"  // Point_Data, Rect_Data
#include "mapdata/coordinate_codes.h"
#include "mapdata/dates.h"    // Time_Span
#include "styles/mark_records.h"

// ---- object groups ----------------------------------------------------------

// One default attribute data item of a group.  `Unit` may hold the keywords
// "CAT" (category item) or "STR" (text item).
struct DefAttr_Item {
    std::string Title;
    std::string Unit;
};

// Object group types.
enum : int32_t { ObjGroup_Normal = 0, ObjGroup_Aggregated = 1 };

// Shapes of groups and objects.
enum : int16_t { Shape_Unspecified = -1, Shape_Point = 0, Shape_Line = 1, Shape_Polygon = 2 };

struct Object_Kind {
    int32_t Type = 0;  // ObjGroup_Normal or ObjGroup_Aggregated
    std::string Name;
    int16_t Shape = 0;         // Shape_*; -1 unspecified
    int32_t Mesh = 0;          // grid-square mesh level, -1 none
    int32_t Color = 0;         // editor colour, R + 256 G + 65536 B
    bool Edit_Target = false;  // true when created by Add_ObjectKind
    int32_t DefAttr_Num = 0;
    std::vector<DefAttr_Item> DefAttr;  // 0 .. DefAttr_Num-1, unsized when none
    // One flag per line kind: objects of the group may use lines of that kind.
    std::vector<bool> Use_LineKind;
    // Aggregated groups only: one flag per object group (members may come
    // from it); unsized for normal groups.
    std::vector<bool> Use_ObjGroup;
};

// ---- objects ----------------------------------------------------------------

struct Object_Name_Time {
    std::string Name1;  // the name attribute data is matched with
    std::string Name2;
    int32_t Start = 0;
    int32_t End = 0;
};

struct CenterPoint_Time {
    float X = 0;
    float Y = 0;
    int32_t Start = 0;
    int32_t End = 0;
};

// A line (normal group) or a member object (aggregated group) of an object,
// with its use periods; Span_Num 0 means in use at every date.
struct Object_Element {
    int32_t Number = 0;
    int32_t Span_Num = 0;
    std::vector<Time_Span> Span;  // 0 .. Span_Num-1
};

// A related object (-1 none) and the date of the succession.
struct Object_Succession {
    int32_t Number = 0;
    int32_t Date = 0;
};

struct Map_Object {
    int32_t Kind = 0;        // object group number
    int32_t Name_Num = 0;    // entries of Names (at least 1 once initialised)
    int32_t Center_Num = 0;  // entries of Center (at least 1 once initialised)
    int32_t Succession_Num = 0;
    int32_t Element_Num = 0;
    int16_t Shape = 0;         // Shape_*
    bool Edit_Target = false;  // worked out by the map editor
    Rect_Data Rect;            // bounding rectangle (derived)
    std::string DefAttr_Data;  // default attribute values joined by Tab
    std::vector<Object_Succession> Succession;
    std::vector<Object_Name_Time> Names;
    std::vector<CenterPoint_Time> Center;
    std::vector<Object_Element> Element;
};

// ---- line kinds -------------------------------------------------------------

// Which object group a line kind's extra pattern is for.  `Layer_Only` is the
// line kind dialog's "レイヤ内での使用に限定".
struct Pattern_Link_Item {
    int32_t ObjGroup = 0;
    bool Layer_Only = false;
};

struct Line_Kind {
    std::string Name;
    // 1 = only the kind's own pattern; n > 1 = own pattern plus n-1 patterns
    // tied to object groups.
    int32_t Pattern_Num = 0;
    std::vector<Pattern_Link_Item> Pattern_Link;  // entry 0 carries no link
    std::vector<Line_Pattern> Pattern;            // entry 0 the kind's own pattern
    int32_t Mesh = 0;                             // -1 none
    bool Edit_Target = false;                     // true when created by Add_LineKind
};

// ---- lines ------------------------------------------------------------------

struct LineKind_Time {
    int32_t Kind = 0;
    int32_t Start = 0;
    int32_t End = 0;
};

struct Map_Line {
    int32_t Point_Num = 0;
    // Ends that meet another line (0..2), 3 for a closed line (derived).
    int16_t End_Connect = 0;
    // Element references from objects of normal groups (derived).
    int32_t Use_Num = 0;
    Rect_Data Rect;            // bounding rectangle of the vertices (derived)
    int32_t Kind_Num = 0;      // entries of Kind (at least 1 once initialised)
    bool Edit_Target = false;  // worked out by the map editor
    bool Work_Flag = false;    // transient mark of drawing passes and the editor
    std::vector<LineKind_Time> Kind;
    std::vector<Point_Data> Points;  // 0 .. Point_Num-1
};

// ---- header, precision, compass ---------------------------------------------

struct Coordinate_Info {
    Coord_System System = Coord_System::LatLong;
    Geodetic_Datum Datum = Geodetic_Datum::Tokyo;
    int16_t Zone = 0;                                    // plane rectangular zone 1..19
    Map_Projection Projection = Map_Projection::Sanson;  // of a latitude/longitude map
    Point_Data Center;                                   // projection centre: X longitude, Y latitude (degrees)
};

struct Map_Info {
    int32_t ObjectKind_Num = 0;
    int32_t Object_Num = 0;
    int32_t LineKind_Num = 0;
    int32_t Line_Num = 0;
    float North_Angle = 0;  // direction of north in degrees, 0 = up
    float Scale_Value = 0;  // map units per Scale_Unit; 0 = no scale
    std::string Scale_Unit;
    std::string Comment;
    bool Time_Mode = false;  // time-space mode: periods are in use
    Rect_Data Extent;
    Coordinate_Info Coordinate;
};

struct Map_Precision_Info {
    int32_t Distance_Precision = 0;   // 0 measurable, 1 scale bar only, 2 no scale
    int32_t Direction_Precision = 0;  // 0 compass may be shown, 1 hidden
};

// The north arrow that travels with the map.
struct Compass_Setting {
    bool Visible = false;
    float X = 0;
    float Y = 0;
    Mark_Info Mark;                             // its angle follows North_Angle
    std::array<std::string, 4> Direction_Text;  // north, south, west, east
    Font_Info Font;
};

// ---- the map ----------------------------------------------------------------

struct Map_Data {
    Map_Info Current_Map_Info;
    Map_Precision_Info Map_Precision;
    Compass_Setting Map_Compass;
    std::vector<Object_Kind> ObjectKind_Data;  // 0 .. ObjectKind_Num-1 meaningful
    std::vector<Map_Object> Object_Data;       // 0 .. Object_Num-1 meaningful
    std::vector<Line_Kind> LineKind_Data;      // 0 .. LineKind_Num-1 meaningful
    std::vector<Map_Line> Line_Data;           // 0 .. Line_Num-1 meaningful
    // User-defined point objects of attribute data that occupy the first
    // object numbers (0 in the map editor).
    int32_t UserPoint_Num = 0;
    // Working copies of the object and the line being edited; object index
    // -1 and line index -1 stand for them in map operations.
    Map_Object Edit_Object;
    Map_Line Edit_Line;

    // The object with number n, or Edit_Object for n == -1.
    Map_Object& Object_at(int32_t n) { return n == -1 ? Edit_Object : Object_Data[n]; }
    const Map_Object& Object_at(int32_t n) const { return n == -1 ? Edit_Object : Object_Data[n]; }
    // The line with number n, or Edit_Line for n == -1.
    Map_Line& Line_at(int32_t n) { return n == -1 ? Edit_Line : Line_Data[n]; }
    const Map_Line& Line_at(int32_t n) const { return n == -1 ? Edit_Line : Line_Data[n]; }

    // Made and dropped in map_data.cpp: the members above are many, and each
    // file would otherwise compile its own copy of these.
    Map_Data();
    Map_Data(const Map_Data&);
    Map_Data(Map_Data&&) noexcept;
    Map_Data& operator=(const Map_Data&);
    Map_Data& operator=(Map_Data&&) noexcept;
    ~Map_Data();
};

// The program-wide loaded map; library calls take a map as an argument
// (mainwindow/program_state.h lists the program-wide records).
extern Map_Data Current_Map;

// ---- consistency check ------------------------------------------------------

// Checks the structure of a map and returns one Japanese line per problem
// found (at most 200); empty when the map is consistent:
// - counts are not negative and within the arrays' sizes;
// - per object: Name_Num/Center_Num/Succession_Num/Element_Num within their
//   arrays, Kind a group number, element numbers lines (normal group) or
//   objects (aggregated group), Span_Num within Span, successions -1 or an
//   object number;
// - per group: Use_LineKind has max(LineKind_Num, 1) flags (or is unsized
//   for a map without line kinds), Use_ObjGroup has ObjectKind_Num flags for
//   aggregated groups (normal groups ignore theirs), DefAttr_Num within
//   DefAttr;
// - per kind: Pattern_Num >= 1 within Pattern (and Pattern_Link when it is
//   above 1), linked groups are group numbers;
// - per line: Kind_Num within Kind, each kind a line-kind number,
//   Point_Num within Points;
// - no aggregated object contains itself, directly or through members.
std::vector<std::string> Validate_MapData(const Map_Data& map);

// True when following the member elements of aggregated objects from some
// object leads back to it.  When `cycle_object` is given it receives one
// object that lies on a cycle.
bool Has_Aggregation_Cycle(const Map_Data& map, int32_t* cycle_object = nullptr);
