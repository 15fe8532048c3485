// The figures (annotations) of the output window: texts, lines, circles and
// ellipses, point sets with a legend entry, and pictures laid on the map.
//
// One list per kind, two shared point pools and one drawing-order list that
// ties them together.  Data files store every record field by field in the
// order declared here, so order and widths are part of the file format.
// Positions are map coordinates; sizes of texts, marks and pictures are
// percentages of the base size; colours are R + 256 G + 65536 B.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/geometry.h"  // Point_Data, Rect_Data
#include "styles/arrow_records.h"
#include "styles/mark_records.h"

// The counts of all lists and the visibility switch.
struct Fig_Counts {
    int32_t Fig_Num = 0;       // entries of Fig_Index
    int16_t Fig_Visible = -1;  // -1 figures are drawn, 0 all hidden
    int32_t Fig_Text_Num = 0;
    int32_t Fig_Line_Num = 0;
    int32_t Fig_Line_Point_Num = 0;  // used entries of Fig_Line_Points
    int32_t Fig_Circle_Num = 0;
    int32_t Fig_Point_Num = 0;
    int32_t Fig_Point_Point_Num = 0;  // used entries of Fig_Point_Points
    int32_t Fig_Image_Num = 0;
};

// Figure kinds of Fig_Index_Item::Kind.
enum : int16_t { Fig_Kind_Text = 0, Fig_Kind_Line = 1, Fig_Kind_Circle = 2, Fig_Kind_Point = 3, Fig_Kind_Image = 4 };

// One entry of the drawing order (first drawn first).
struct Fig_Index_Item {
    int16_t Kind = 0;   // Fig_Kind_*
    int32_t Num = 0;    // index in the list of its kind
    int32_t Layer = 0;  // 0 with every layer; n only with layer n - 1
    int32_t Data = 0;   // 0 every item; n item n - 1; item count + 1 graph, label and movement displays
    int16_t Drawn = 0;  // -1 when the last drawing put it on the canvas
};

struct Fig_Text_Info {
    std::string Text;        // may hold CR LF while Individual is 0
    int16_t Individual = 0;  // -1 every character placed on its own
    std::string X_List;      // X values as decimal texts joined by Tab
    std::string Y_List;
    Font_Info Font;
    int32_t Fringe_Kind = 0;  // 0 none, 1 5 %, 2 10 % of the letter
    int32_t Fringe_Color = 0xFFFFFF;
};

struct Fig_Line_Info {
    int16_t Point_Num = 0;
    int32_t First_Point = 0;  // in Fig_Line_Points
    Arrow_Info Arrow;
    int16_t Fill = 0;    // -1 the polygon is filled with Fill_Tile
    int16_t Spline = 0;  // -1 drawn as a smoothed curve
    Rect_Data Bounds;
    Line_Pattern Line_Pat;
    Tile_Pattern Fill_Tile;
};

struct Fig_Circle_Info {
    float X = 0;
    float Y = 0;
    float Radius_Red = 0;   // half-axis along the turned horizontal axis, map units
    float Radius_Blue = 0;  // half-axis along the turned vertical axis
    float Angle = 0;        // degrees
    int16_t Center_Mark_On = 0;
    Mark_Info Center_Mark;
    Line_Pattern Line_Pat;
    Tile_Pattern Fill_Tile;
};

struct Fig_Point_Info {
    int16_t Point_Num = 0;
    int32_t First_Point = 0;  // in Fig_Point_Points
    Mark_Info Mark;
    float Legend_X = 0;
    float Legend_Y = 0;
    int16_t Legend_On = 0;
    std::string Caption;
    Font_Info Caption_Font;
};

struct Fig_Image_Info {
    float X = 0;
    float Y = 0;
    int32_t Picture = -1;  // index into the picture library, -1 none
    float Size = 0;        // longer side, percent of the base size
    Line_Pattern Border_Line;
    int16_t Under_Map = 0;  // -1 drawn before the data
    int16_t Inner_Color_On = 0;
    int32_t Inner_Color = 0xFFFFFF;
    int32_t Angle = 0;  // whole degrees
};

// The figure lists; the counts live in Fig_Counts.  Only the entries below
// the counts are meaningful.
struct Figure_Lists {
    std::vector<Fig_Index_Item> Fig_Index;
    std::vector<Fig_Text_Info> Fig_Text;
    std::vector<Fig_Line_Info> Fig_Line;
    std::vector<Point_Data> Fig_Line_Points;
    std::vector<Fig_Circle_Info> Fig_Circle;
    std::vector<Fig_Point_Info> Fig_Point;
    std::vector<Point_Data> Fig_Point_Points;
    std::vector<Fig_Image_Info> Fig_Image;
};
