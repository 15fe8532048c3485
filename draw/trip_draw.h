// Movement data: the stays of moving subjects (rows of a movement data
// layer: subject and place, arrival and departure) drawn over the period of
// a movement dataset.  Moves are lines from the place left to the next
// place; in the 3-D view the height of a point is its time within the
// period (a space-time cube with stays as upright lines, shadows on the
// ground, a frame and date labels).  Moves that cross the ends of the
// period are cut there, at the place interpolated in time.
//
// The period drawn is the one in the pass's record (Trip_Period_Start and
// Trip_Period_End), which the driver and the overlay drawing set from the
// dataset before calling.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "draw/map_pass.h"

// By the dataset's kind: 0 plain lines, 1 coloured by the class of the
// subject, 2 by the classes of the layer's own items; others nothing.
void Draw_Trip_Set(Map_Draw_Pass& pass, int32_t layer, int32_t dataset);
// The plain drawing; dataset -1 draws every subject (the blank map).
void Draw_Trip_Lines(Map_Draw_Pass& pass, int32_t layer, int32_t dataset);

// The subjects of the layer in row order, one per run of consecutive rows
// of the same subject; returns their number.
int32_t Get_Trip_Subjects(const Attribute_Data& ad, int32_t layer, std::vector<std::string>& names);

// A subject's rows cut to the period: the first and last row drawn, whether
// the first only brings its move into the period (its stay lies before it)
// and whether the move of the last goes out of it.
struct Trip_Cut {
    bool Any = false;  // false: the subject has nothing in the period
    int32_t First = 0;
    int32_t Last = 0;
    bool Entering = false;
    bool Leaving = false;
};
// Rows c .. e - 1 of one subject.
Trip_Cut Cut_Trip_Rows(const Attribute_Data& ad, int32_t layer, int32_t c, int32_t e, double start, double end);

// What is drawn of one row: its stay and its move to the next row as
// device points, in the cube and on the ground.
struct Trip_Segment {
    int32_t Row = 0;
    Device_Point Stay[2];
    Device_Point Move[2];
    Device_Point Ground_Stay;  // the stay's point on the ground
    Device_Point Ground_Move[2];
    bool Stay_Shown = false;
    bool Move_Shown = false;
    bool Start_Mark = false;  // first drawn row of a subject
    bool End_Mark = false;    // last drawn row of a subject
};
// The segments of the dataset (-1: every subject) over the record's period.
std::vector<Trip_Segment> Make_Trip_Segments(Map_Draw_Pass& pass, int32_t layer, int32_t dataset);

// The label of a date-time on the cube: year and month, with the day when
// the period spans 365 days or less, with hours and minutes when it spans
// a day or less ("2020年4月1日9時5分").
std::string Trip_Time_Label(double time, double span);
