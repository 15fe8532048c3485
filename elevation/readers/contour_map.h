// The contour map the elevation import builds: object groups of contour
// lines, border lines and contour bands, one line kind per level and one for
// the border, the contour and border objects that the readers fill grid by
// grid, and the band polygons made from both after the last grid.
//
//     Contour_Map_Builder b(map, presets, levels);   // the map emptied, its header set
//     b.Init_Contour_Map();
//     ... per grid: b.Add_Grid(contour, sides, progress) ...
//     ... clean the lines ...; b.Make_Contour_Areas();
//
// Points come in as longitude (X) and latitude (Y) in degrees and are
// converted with the map header's coordinate system.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "contour/mesh_contour.h"

struct Map_Data;
struct Style_Presets;
class ProgressLabel;

// A level as names show it: 100 as "100", 12.5 as "12.5".
std::string Contour_Level_Text(double level);
// The text of band k of n + 1: "～L0m", "L(k-1)～Lkm", "L(n-1)m～".
std::string Contour_Band_Text(const std::vector<double>& levels, int32_t band);

class Contour_Map_Builder {
public:
    // The line kinds take the default line pattern of `presets`.
    Contour_Map_Builder(Map_Data& map, const Style_Presets& presets, std::vector<double> levels)
        : map_(map), presets_(presets), levels_(std::move(levels)) {}

    // The groups "等高線" and "枠線", a line kind per level and
    // "等高線領域枠線", an empty contour object per level and a border object
    // per band.
    void Init_Contour_Map();
    // The polylines of one grid (GetContourLines), each a line of its
    // level's kind in its level's contour object.
    void Add_Contour_Lines(const Contour_Lines& lines, ProgressLabel* progress);
    // One side of one grid (GetFrameLines): a two-point line of the border
    // kind per stretch, in the border object of its band.
    void Add_Frame_Lines(const std::vector<int32_t>& bands, const std::vector<Contour_Point>& points);
    // Contours the grid and adds its lines and the chosen frame sides (0
    // west, 1 north or node row 0, 2 east, 3 the last node row).
    void Add_Grid(clsMeshContour& grid, const std::array<bool, 4>& sides, ProgressLabel* progress);
    // The group "等高線（面）" and one band object per band from the border
    // object of the band and the contour objects below and above it.
    void Make_Contour_Areas();

    const std::vector<double>& Levels() const { return levels_; }
    // Which line kinds each group may use, for Set_ObjectGroup_LineKind_Link.
    const std::string& ObjKind_LineKind_Text() const { return link_text_; }
    int32_t Contour_Object_Start() const { return contour_start_; }
    int32_t Border_Object_Start() const { return border_start_; }

private:
    int32_t Add_Object(int32_t group, const std::string& name, const std::string& defattr);
    int32_t New_Lines(int32_t count);
    void Add_Element(int32_t object, int32_t line);

    Map_Data& map_;
    const Style_Presets& presets_;
    std::vector<double> levels_;
    std::string link_text_;
    int32_t contour_start_ = 0;
    int32_t border_start_ = 0;
    int32_t border_kind_ = 0;
};
