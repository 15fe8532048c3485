// The map editor's whole-map geometry commands apart from their window:
// the datum and coordinate conversions of the map, the shift by a latitude
// and longitude offset, the turn that puts north straight up, the thinning
// of the edit-target lines with the removal of their small loops, and the
// transform that joins a second map onto the first by reference points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/geometry.h"

struct Map_Data;
struct Zahyo_Transform;
class ProgressLabel;

// Conversion modes.
enum : int32_t { Convert_JGD_to_Tokyo = 0, Convert_Tokyo_to_JGD = 1, Convert_Plane_to_IdoKedo = 2 };

// Converts every vertex and representative point: to latitude/longitude of
// the map's own system, through the datum shift or the plane rectangular
// inverse of the mode, and back into map coordinates of the new header
// (scale 1 km, the new datum or coordinate kind, Sanson centred on the new
// extent).  Rectangles and extent are recomputed.  False, with the map
// unchanged and the reason in `message`, when a point cannot be converted
// or the map holds no point.
bool Convert_Map_Datum(Map_Data& map, int32_t mode, std::string& message);

// Moves a latitude/longitude map by the offsets in degrees: the projection
// centre moves with it, so every point keeps its place relative to the
// centre.  Rectangles and extent are recomputed.
void Shift_Map_IdoKedo(Map_Data& map, double latitude_offset, double longitude_offset);

// Turns every vertex, representative point and the compass about (cx, cy)
// by the map's north angle, which becomes 0; rectangles and the extent are
// recomputed (the turned map would otherwise lie outside its extent).
void Rotate_Map_North(Map_Data& map, float cx, float cy);

// Whether the thinning has a distance to work with: a scale value, a scale
// unit and a distance precision other than 2.
bool Check_Thinning_Possible(const Map_Data& map);
// The edit-target lines, ascending.
std::vector<int32_t> Edit_Target_Lines(const Map_Data& map);

struct Thinning_Result {
    int64_t Points_Before = 0, Points_After = 0;
    int32_t Lines_Before = 0, Lines_After = 0;
};
// Thins the listed lines with the spacing (when above 0) and removes those
// of them that are closed with an area below loop_area (when above 0)
// unless a normal object using one has it as its only element.
Thinning_Result Thin_Map_Lines(Map_Data& map, const std::vector<int32_t>& lines, double spacing, double loop_area,
                               ProgressLabel* progress);
// The report of a thinning: name + "が完了しました。" and the counts.
std::string Thinning_Report(const std::string& name, const Thinning_Result& r, bool loops);

// The join transform from two pairs: A, B on map 1 and A', B' (a2, b2) on
// map 2; map 2's points go through it onto map 1 so that A' lands on A and
// B' on B.  False when A = B or A' = B'.
bool Map_Join_Transform(const Point_Data& a, const Point_Data& b, const Point_Data& a2, const Point_Data& b2,
                        Zahyo_Transform& t);
// From one pair, with the scale and the turn taken from the two headers
// (scale values and north angles of map 1 and map 2).  False when map 2's
// scale value is 0 or either is not finite.
bool Map_Join_Transform_One(const Point_Data& a, const Point_Data& a2, float scale1, float scale2, float north1,
                            float north2, Zahyo_Transform& t);
