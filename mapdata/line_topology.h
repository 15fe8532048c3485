// The topology that ties the map's lines to each other and to the objects
// that use them: how a line's end vertices meet other lines, which lines
// touch a line's ends, how many objects use each line and which ones, whether
// two elements carry the same use periods, a point of a line object, the
// distance between two objects, resizing and de-duplicating an object's
// element list, and whether several object groups can be combined.
//
// Points are equal only when their single-precision X and Y are equal.  An
// end vertex is vertex 0 or the last vertex of a line; a line has vertices
// when its Point_Num is above 0 (0 marks an emptied line).  Line flag -1 and
// object -1 stand for Edit_Line and Edit_Object.
//
// End_Connect and Use_Num of the lines are snapshots: Check_Line_Connection
// and Count_Line_Use set them, later edits do not keep them.
//
// A line, object or group number outside the map gives the empty answer
// (0, an empty list, False) and changes nothing; an element naming a line
// that does not exist is passed over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapdata/map_data.h"

class ProgressLabel;  // common/text_file.h

// End state of a line (Edit_Line when flag is -1; `line` is then the number
// of the line being edited, which the scan of other lines skips): 4 when its
// first vertex equals its last, else 1 when the first vertex equals an end
// vertex of another line with vertices, plus 2 when the last one does.
// 0 for a line without vertices.
int32_t Check_Line_Closed(const Map_Data& map, int32_t line, int32_t flag);

// The end type of a line: 0 no end meets another line, 1 one end does, 2 both
// do, 3 closed; the values End_Connect holds after Check_Line_Connection.
int32_t Get_Line_Connect_Type(const Map_Data& map, int32_t line, int32_t flag);

// Every other line with vertices one of whose end vertices equals the first
// or last vertex of the line (Edit_Line for flag -1), ascending, each once.
// Returns their number (0 for a line without vertices).
int32_t Get_Lines_Touching_Ends(const Map_Data& map, int32_t line, int32_t flag, std::vector<int32_t>& result);

// True when the chosen object groups may be combined into one: same shape,
// with `type_test` the same type, the same default attribute items (titles
// and units).  False with the reason in `message` (left untouched on
// success); fewer than two chosen groups give True.
bool Check_ObjGroup_Compatible(const Map_Data& map, const std::vector<bool>& chosen, std::string& message,
                               bool type_test);

// Recomputes End_Connect of every line with vertices: 3 for a closed line,
// else the number (0..2) of its ends at which an end vertex of another line
// lies.  Progress (when given) is started with "ライン結合チェック" and
// hidden at the end.
void Check_Line_Connection(Map_Data& map, ProgressLabel* progress);

// Recomputes Use_Num of every line: the number of elements of objects of
// normal groups that name it (an object naming a line twice adds two).
void Count_Line_Use(Map_Data& map);

// Every object of a normal group with an element naming the line, ascending,
// each once.  Returns their number.
int32_t Get_Objects_Using_Line(const Map_Data& map, int32_t line, std::vector<int32_t>& result);
// The same operation under the name the editing panel calls.
int32_t Search_Line_Objects(const Map_Data& map, int32_t line, std::vector<int32_t>& result);

// True when the first element of object A naming line A and the first element
// of object B naming line B carry the same use periods (every period of the
// first has one with the same start and end in the second, and both have as
// many); False when either has no such element.
bool Check_Same_Element_Time(const Map_Data& map, int32_t line_a, int32_t object_a, int32_t line_b,
                             int32_t object_b);

// A point of the object's first line: vertex 1, or vertex 0 of a line with
// fewer than 2 vertices.  X and Y stay as they were for an object without
// elements.
void Get_Object_LinePoint(const Map_Data& map, int32_t object, float& X, float& Y);

// The distance between two objects, each at its own date: from the
// representative point of one to the lines of a line object, or between the
// two representative points (great-circle kilometres on a latitude/longitude
// map, else map units divided by the scale, undivided on a map without a
// scale).  When both are line objects it runs from the point of the one given
// first to the lines of the one given second.
float Get_Object_Distance(const Map_Data& map, int32_t object1, int32_t object2, int32_t date1, int32_t date2);

// Adds (new count - old count) to the object's Element_Num and sizes its
// element list to that; new trailing elements are in use at every date
// (the caller fills them in), a count of 0 empties the list.  False, with
// nothing changed, when the object does not exist or the count would leave
// 0 .. 2^31-1.
bool Resize_Object_LineRefs(Map_Data& map, int32_t object, int32_t new_count, int32_t old_count);

// Merges repeated elements of an object (-1: Edit_Object): each later element
// naming the same line (member object) as an earlier one is dropped and its
// periods are appended to the earlier one's.  True when there was nothing to
// merge, False when repeats were merged and the object written back.
bool Merge_Same_LineRefs(Map_Data& map, int32_t object);

// ---- shared by the restructuring operations ------------------------------------------

// The vertices of a line that are really there: Point_Num, but never more
// than the vertex list holds nor below 0.
int32_t Line_Vertex_Count(const Map_Line& line);

// For every line, the objects of normal groups that name it (ascending, each
// once) and the index of the object's first element naming it.  Built in one
// pass over the objects; elements naming no line are passed over.
struct Line_Use_Index {
    struct Use {
        int32_t Object = 0;
        int32_t Element = 0;
    };
    std::vector<int32_t> First;  // Line_Num + 1 offsets into Uses
    std::vector<Use> Uses;
    int32_t Count(int32_t line) const { return First[size_t(line) + 1] - First[size_t(line)]; }
    const Use* Begin(int32_t line) const { return Uses.data() + First[size_t(line)]; }
};
Line_Use_Index Make_Line_Use_Index(const Map_Data& map);
