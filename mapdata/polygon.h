// Object loops and polygons.
//
// A polygon object owns lines, not rings of points: its area is whatever
// closed loops those lines form at the date being drawn or measured.  These
// procedures chain an object's lines end to end into loops, list a loop's
// points, tell its winding, count how many other loops contain each loop (an
// odd count marks a hole) and decide an object's shape at a date and over its
// whole life.  Line ends meet only when their single-precision coordinates
// are identical.
#pragma once

#include <cstdint>
#include <vector>

#include "common/geometry.h"
#include "mapdata/map_data.h"
#include "mapdata/map_geometry.h"
#include "mapdata/time_query.h"

// One loop of a loop table: where its lines begin in the loop line list and
// how many there are.
struct Loop_Table_Entry {
    int32_t Start = 0;
    int32_t Num = 0;
};
// One column per loop; allocated with (input lines + 1) entries, of which the
// first (loop count) are meaningful.
using Loop_Table = std::vector<Loop_Table_Entry>;

// One line of a loop and the way the loop runs through it: 1 from its first
// to its last point, -1 backwards.  `Line` is a line number, or in the raw
// output of Chain_Lines_to_Loops a position in that routine's input.
struct Loop_Line {
    int32_t Line = 0;
    int32_t Direction = 1;
};

// Counts the closed loops of an object (-1: Edit_Object) at a date by a
// linear search.  -1 when the object has no lines at the date; 0 when its
// group has the line shape or a run of lines stays open (the open end then
// goes to *X, *Y when given).
int32_t Make_Object_Loops(const Map_Data& map, int32_t object, int32_t date, float* X = nullptr, float* Y = nullptr);

// Where the chaining below reads the first and last vertex of a line that
// exists (Line_at): from its record, or from a caller that keeps the ends
// of the lines it met nearer at hand (a drawing pass, which meets every
// shared line twice).  The ends given must be the record's.
class Line_End_Reader {
public:
    virtual ~Line_End_Reader() = default;
    virtual void Read_Ends(int32_t line, Point_Data& first, Point_Data& last) = 0;
};

// The first and last vertex of an existing line (Line_at) as the chaining
// reads them from its record: the origin for a line without vertices.
void Get_Line_End_Points(const Map_Data& map, int32_t line, Point_Data& first, Point_Data& last);

// The loops of an object at a date: the number of loops, 0 when it has no
// lines then, -1 when a run stays open.  The line ends come from `ends`
// when given.
int32_t Get_Object_Loops(const Map_Data& map, int32_t object, int32_t date, Loop_Table& table,
                         std::vector<Loop_Line>& loop_lines, Line_End_Reader* ends = nullptr);

// The loops of the first n listed lines (only Line is read); the loop line
// list holds line numbers.  Result as Chain_Lines_to_Loops.  The line ends
// come from `ends` when given, else from the line records.
int32_t Make_Loops_from_Lines(const Map_Data& map, int32_t n, const std::vector<Object_Line_Item>& lines,
                              Loop_Table& table, std::vector<Loop_Line>& loop_lines, Line_End_Reader* ends = nullptr);

// Chains n lines given by their first and last points into loops through a
// spatial index of line ends: closed lines first, each a loop of its own,
// then the chained loops in the order of their starting lines; at a point
// where several free ends meet the earliest line in input order is taken.
// One line alone is one loop without a test of its ends.  Returns the number
// of loops, 0 for n = 0 (outputs untouched), -1 when a run does not close
// (the outputs then hold what was built).
int32_t Chain_Lines_to_Loops(int32_t n, const std::vector<Point_Data>& first_points,
                             const std::vector<Point_Data>& last_points, Loop_Table& table,
                             std::vector<Loop_Line>& loop_lines);

// Sum of the vertex counts of the loop's lines.
int32_t Get_Loop_Point_Count(const Map_Data& map, int32_t loop, const Loop_Table& table,
                             const std::vector<Loop_Line>& loop_lines);

// The points of one loop in running order, in the point kind of
// Get_Line_Points (0 stored, 1 screen through `to_screen`, 2 and 3
// latitude/longitude).  Without
// keep_repeats a point equal to the one written before is skipped, so joints
// occur once and the sequence ends with a repeat of its first point.  The
// output is sized to Get_Loop_Point_Count; returns the points written.
int32_t Get_Loop_Points(const Map_Data& map, int32_t loop, int32_t point_kind, const Loop_Table& table,
                        const std::vector<Loop_Line>& loop_lines, std::vector<Point_Data>& points, bool keep_repeats,
                        const MapXY_to_ScrXY_Function& to_screen = {});

// Winding of the n points of a loop: 1 counterclockwise in a Y-up frame
// (clockwise on the drawn map, whose Y grows southward), -1 otherwise.  A
// loop whose points all coincide gives 1.
int32_t Get_Loop_Direction(int32_t n, const std::vector<Point_Data>& points);

// For each of the first loop_count loops, how many other loops contain it
// (into `depth`).  Returns the containment matrix: [f][j] is true when loop j
// lies inside loop f.
std::vector<std::vector<bool>> Get_Loop_Depth(const Map_Data& map, int32_t loop_count, const Loop_Table& table,
                                              const std::vector<Loop_Line>& loop_lines, std::vector<int32_t>& depth);

// Shape of an object (-1: Edit_Object) at a date: 0 point, 1 line, 2
// polygon.  *X, *Y receive the open end of a chain that fails to close.
int32_t Get_Object_Shape_at_Time(const Map_Data& map, int32_t object, float* X, float* Y, int32_t date);

// The lowest shape an object shows over its whole life, sampled at the
// bounds of its name periods and at every period boundary of its elements
// and their lines' kinds.
int32_t Get_Object_Shape_AllTime(const Map_Data& map, int32_t object, float* X = nullptr, float* Y = nullptr);
