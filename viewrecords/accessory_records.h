// The settings of the output map's accessories (legends, scale bar, title,
// compass, graticule), its frame and backgrounds, the missing-value legend,
// the display of movement data, line thinning and the background image.
//
// Everything is one record, `Accessory_Setting`; data files store every
// field in the order and at the widths declared here (flags Int16 -1 / 0).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "mapdata/map_data.h"  // Compass_Setting
#include "styles/mark_records.h"
#include "viewrecords/figure_records.h"  // Fig_Counts
#include "viewrecords/screen_view.h"     // View_3D_Setting

struct ScaleBar_Setting {
    int16_t Visible = -1;
    float X = 0;
    float Y = 0;
    Font_Info Font;
    int32_t Bar_Style = 0;  // 0 ticks, 1 alternating blocks
    int16_t Auto = -1;      // -1 length and divisions chosen by the drawing
    float Distance = 0;     // bar length in the map's distance unit
    int32_t Divisions = 2;  // 1..50
    Tile_Pattern Background;
    Line_Pattern Frame_Line;
    // Still at the place the program gave it (not saved): the drawing may
    // move it off the other accessories and the map.
    bool Default_Place = false;
};

struct Title_Setting {
    int16_t Visible = -1;
    float X = 0;
    float Y = 0;
    Font_Info Font;
    bool Default_Place = false;  // as the scale bar's
};

struct ClassLegend_Setting {
    Line_Pattern Frame_Line;
    int32_t Display_Method = 0;   // 0 normal, 1 separated
    float Box_Width = 1.2f;       // times the text height
    int16_t ClassMark_Frame = 0;  // -1 frames also in class-symbol mode
    int32_t Separator_Words = 0;  // 0 Japanese, 1 English
};

struct SymbolLegend_Setting {
    int16_t Compact_Circles = -1;
    std::string Positive_Word;
    std::string Negative_Word;
    Line_Pattern Legend_Line;
    std::string Count_Text;
};

struct LineKindLegend_Setting {
    int16_t Visible = 0;
    std::string Show_Flags;   // one "1"/"0" per line-kind pattern entry
    int32_t Line_Style = 0;   // 0 zigzag sample, 1 straight sample
    int16_t Point_Dummy = 0;  // -1 dummy point objects get a legend
};

struct LegendStyle_Setting {
    int16_t Visible = -1;
    int32_t Position_Num = 1;  // entries of Legend_Positions
    Font_Info Font;
    Tile_Pattern Background;
    Line_Pattern Frame_Line;
    ClassLegend_Setting Class_Legend;
    SymbolLegend_Setting Symbol_Legend;
    LineKindLegend_Setting LineKind_Legend;
    Tile_Pattern LineKind_Background;
    Line_Pattern LineKind_Frame_Line;
    int32_t Pie_Legend_Shape = 0;  // 0 several sectors, 1 one circle
};

struct MissingLegend_Setting {
    int16_t Show = 0;
    std::string Word;
    Tile_Pattern Paint_Fill;
    Tile_Pattern Hatch_Fill;
    std::array<Mark_Info, 4> Marks{};  // symbol size, symbol count, class symbol, symbol rotation
    std::string Label_Text;
    Line_Pattern Line;
};

struct MapFrame_Setting {
    Line_Pattern Frame_Line;
    Tile_Pattern Background;
    Tile_Pattern Object_Inner;
};

struct SymbolLine_Setting {
    int16_t Show = 0;
    Line_Pattern Line;
};

struct TripStyle_Setting {
    Line_Pattern Stay_Line;
    Line_Pattern Move_Line;
    float Path_Height = 40;
    int16_t Frame = -1;
    Line_Pattern Frame_Line;
    int32_t Time_Legend_Position = 1;  // 0 top left .. 3 bottom left, 4 none
    Font_Info Time_Legend_Font;
    int16_t Start_End_Marks = -1;
    Mark_Info Start_Mark;
    Mark_Info End_Mark;
    int16_t Ground_Stay_Points = 0;
    int16_t Ground_Move_Lines = 0;
    Mark_Info Ground_Point_Mark;
    Line_Pattern Ground_Line;
    int16_t Overlap_Shift = -1;
    int16_t Vertical_Lines = 0;
    Line_Pattern Vertical_Line;
};

struct Keiisen_Setting {
    int16_t Show = 0;
    int32_t Layer = 0;          // 0 behind the data, 1 in front
    float Lat_Interval = 1.0f;  // degrees
    float Lon_Interval = 1.0f;
    Line_Pattern Line;
};

struct Thinning_Setting {
    int16_t On = 0;
    float Point_Distance = 0;
    float Loop_Area = 0;
    int16_t Spline = 0;
};

struct ClassBoundary_Setting {
    int16_t Show = 0;
    Line_Pattern Line;
};

struct BackImage_Setting {
    int16_t Show = 0;  // -1 shown
    int32_t Kind = 7;
    int32_t Transparency = 50;
    int32_t Timing = 1;  // 0 before the data, 1 after
    int32_t Tile_Set = 0;
    int32_t Image_Set = 0;
    int32_t Image_Period = 0;
    std::string User_Folder;
};

struct Accessory_Setting {
    int16_t Acc_Base = 0;    // 0 on the map, -1 fractions of the window
    int16_t Comma_Flag = 0;  // -1 thousands separators in legends
    ScaleBar_Setting Scale_Bar;
    Title_Setting Title;
    Compass_Setting Compass;
    LegendStyle_Setting Legend_Style;
    ::Fig_Counts Fig_Counts;
    View_3D_Setting View_3D;
    MissingLegend_Setting Missing_Legend;
    MapFrame_Setting Map_Frame;
    SymbolLine_Setting Symbol_Line;
    TripStyle_Setting Trip_Style;
    int32_t Point_Paint_Order = 1;  // 0 object order, 1 ascending, 2 descending
    int16_t Dummy_In_Extent = 0;
    int16_t Map_Visible = -1;
    int16_t OverLay_Title_F = -1;
    float OverLay_Title_Width = 30;
    Keiisen_Setting Keiisen;
    Thinning_Setting Thinning;
    BackImage_Setting Back_Image;
    ClassBoundary_Setting Class_Boundary;
};
