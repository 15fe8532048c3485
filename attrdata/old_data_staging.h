// The staging model of the old data file reader (attrdata/old_data_reader.h):
// the records of a data file of version 1234 to 1263 in the form of version
// 1263, as the reader fills them section by section and the conversion
// (attrdata/old_data_convert.cpp) turns them into the current model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "common/geometry.h"

namespace old_data {

// ---- the old style records ----------------------------------------------------

struct OLine {
    // Picks the preset pattern in Conv_Line, where a code outside 0 to 20 is treated as 0.
    int16_t Code = 0;
    float Width = 0;
    int32_t Color = 0;
};
// A fresh tile follows the form of version 1263. The reader's def_tile differs from it in the
// density, so which of the two a record starts from matters.
struct OTile {
    int16_t Kind = 8;
    OLine Line;
    // In hundredths: Conv_Tile turns 150 into a spacing of 1.5.
    int16_t Density = 150;
    // Any value but 0 turns on the background in colour Back.
    int16_t Flag = 0;
    int32_t Back = 0xFFFFFF;
};
// Has no angle, frame or background. Conv_Font sets the angle to 0 and the edge of the frame
// itself, and Conv_Font_Framed takes background and frame from separate records.
struct OFont {
    int32_t Color = 0;
    float Size = 4.0f;
    int16_t Italic = 0, Bold = 0, Underline = 0;
    std::string Face;
};
struct OMark {
    float Size = 2.0f;
    int16_t Kind = 0, Shape = 0;
    // Starts with the density of a fresh OTile, 150, and not with the code 2 that the reader's
    // def_mark holds.
    OTile Fill;
    OLine Frame;
    std::string Word, Face;
};

constexpr int32_t Old_White = 0xFFFFFF;

// ---- the staging model ----------------------------------------------------------

struct Old_Layer {
    std::string Name;
    int16_t Kind = 0;
    int32_t Date = -1;
    // A first number with its count marks the layer's share of one of the reader's flat lists, so
    // both have to be changed together.
    int32_t First_Cell = 0, Current_Item = 0, First_Item = 0, Item_Num = 0, Object_Num = 0, First_Object = 0;
    int32_t First_Synthetic = 0, Synthetic_Num = 0, Dummy_Num = 0, First_Dummy = 0, First_Set = 0, Set_Num = 0;
    OMark Mark;
    std::vector<bool> Group_Flags;
    // The numbering starts at -1, so a mode's place is its number plus one: the graph set is at 0
    // and mode 7 at 8, which makes nine.
    std::array<std::string, 9> Slots;  // slot -1 (graph set) and modes 0..7
};

// Holds the settings of the different display modes side by side, whichever one Mode names, so
// changing the mode loses none of them.
struct Old_Item {
    std::string Title, Unit;
    int16_t Kind = 0;  // -1 category
    double Max = 0, Min = 0, Average = 0, Std_Dev = 0, Sum = 0, Range = 0;
    int32_t Valid = 0, Missing = 0, Class_Num = 0, First_Class = 0, First_Missing = 0, First_Cell = 0;
    std::string Mode_Enable;
    int32_t Mode = 0;  // the mapping mode's number, or Old_Label_Mode
    int32_t Paint[3] = {0, 0, 0};
    int16_t Paint_Flag = 0;
    // symbol size
    int32_t Size_Negative = 0;
    int16_t Size_Flag = 0;
    double Size_Full = 0;
    std::array<double, 5> Size_Legend{};
    OMark Size_Mark;
    int16_t Inner_On = 0;
    int32_t Inner_Item = 0;
    int16_t Inner_Mode = 0;
    // symbol count
    int32_t Count_Negative = 0;
    double Count_Value = 0;
    int16_t Count_A = 0, Count_B = 0;
    OMark Count_Mark;
    // isolines
    int32_t Contour_1 = 0;
    int16_t Contour_Area = 0, Contour_Flag = 0;
    int32_t Contour_2 = 2;
    double Lines[3] = {0, 0, 0}, Index[3] = {0, 0, 0};
    OLine Line_Style, Index_Style, Extra_Style;
    Data_Variant Extra;
    // The stored type is kept beside the value because the reader's Variant() hands back the two
    // separately.
    int16_t Extra_Type = 0;
    // Values, Value_Types and Value_Styles run in parallel: the same index in all three belongs to
    // one isoline value.
    std::array<Data_Variant, 10> Values{};
    std::array<int16_t, 10> Value_Types{};
    std::array<OLine, 10> Value_Styles{};
    // lines
    int32_t Origin_Layer = 0, Origin_Object = 0;
    int16_t Line_Flag = 0;
};

// One class carries its looks for several displays at once: colour, hatch, text with its font, and
// line. The fields stand in the order in which Class_Record reads them.
struct Old_Class {
    double Lower = 0;
    std::string Name;
    int32_t Color = 0;
    OTile Hatch;
    std::string Text;
    OFont Font;
    OLine Line;
};

struct Old_Object {
    int32_t Number = 0;
    std::string Name;
    float X = 0, Y = 0;
    std::string URL_Name, URL_Address;
};

struct Old_Dummy {
    int32_t Number = 0;
    std::string Name;
};

// The title and item number are not kept here; Read_Share_Block takes separate pointers for them,
// and Old_Set has the fields.
struct Old_Share {
    int16_t a = 0;
    float b = 0;
    double c[3] = {0, 0, 0};
    OLine Line;
    float d = 0;
    int16_t e = 0;
    double f = 0, g = 0;
    std::string Text;
    int16_t h = 0, i = 0;
    double j = 0;
};
struct Old_Value {
    float a = 0;
    OLine Line_A;
    float b = 0;
    double c[3] = {0, 0, 0};
    std::string Text;
    int16_t Flag = 0;
    OTile Fill_B;
    OLine Line_B;
};
struct Old_Trip {
    double Start = 0, End = 0;
    int32_t Fields[6] = {0, 0, 0, 0, 0, 0};
    int16_t Limit = 0;
    std::string Subjects;
};
// The setting blocks are all held by value, whatever Type says, so none has to be allocated. Items
// and Fills run in parallel with 12 places each, so an Item_Num used as a limit must not exceed
// 12.
struct Old_Set {
    std::string Title;
    int32_t Type = 0;
    int16_t Item_Num = 0;
    std::array<int32_t, 12> Items{};
    std::array<OTile, 12> Fills{};
    Old_Share A;
    Old_Value B;
    Old_Trip Trip;
};

// A graph setting record of a layer up to 1257.
struct Old_Graph_Record {
    // Both arrays have the types and length of those in Old_Set, so they can be assigned to a set
    // whole.
    std::array<int32_t, 12> Items{};
    std::array<OTile, 12> Fills{};
    std::string Title;
    int16_t Item_Num = 0;
};

// The old files' number of the label display, which they keep among the
// mapping modes (where the symbol rotation mode has it now).
constexpr int32_t Old_Label_Mode = 7;

// Serves two separate lists of the reader, entries and series_entries, so an index is valid only
// in the list it was made for.
struct Old_Entry {
    int32_t Layer = 0;
    int16_t Kind = 0;
    int32_t Number = 0;
    int32_t Mode = 0;
    // Starts at a value other than 0, unlike Always in Old_OverLay, so an entry whose flag is not
    // read keeps -1.
    int16_t Shown = -1;
};
struct Old_OverLay {
    std::string Title;
    int32_t Num = 0, First = 0;
    int16_t Always = 0;
};
struct Old_Series {
    std::string Title;
    int32_t Num = 0, First = 0;
};
// Names its cell by layer, object and item, the three numbers that Find_Cell_Owner returns for a
// running cell number.
struct Old_Curve {
    int32_t Layer = 0, Object = 0, Item = 0;
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};
struct Old_Synthetic {
    int32_t A = 0, Member_Num = 0, First_Member = 0;
    std::string Name;
    int32_t B = 0, C = 0;
    float X = 0, Y = 0;
    int16_t Flag = 0;
    Rect_Data Box;
};
struct Old_Member {
    int32_t Number = 0;
    std::string Name;
    int16_t Flag = -1;
};
struct Old_LineKind_Setting {
    std::string Name;
    OLine Line;
};

// Figures.
struct Old_Fig_Text {
    std::string Text;
    float X = 0, Y = 0;
    // Font, Flag, Back and Frame have the types and order of the parameters of Conv_Font_Framed;
    // Old_Text_Acc repeats the same group.
    OFont Font;
    int16_t Flag = 0;
    OTile Back;
    OLine Frame;
};
// The points of the line are not held here: the reader keeps them in one list of their own,
// f_line_points.
struct Old_Fig_Line {
    int16_t a = 0;
    int32_t b = 0;
    int16_t c = 0, d = 0, e = 0, f = 0;
    float Box[4] = {0, 0, 0, 0};
    OLine Line;
    OTile Fill;
};
struct Old_Fig_Circle {
    float S[5] = {0, 0, 0, 0, 0};
    int16_t a = 0;
    OMark Mark;
    int16_t b = 0;
    OLine Line;
    OTile Fill;
};
struct Old_Fig_Point {
    int16_t a = 0;
    int32_t b = 0;
    OMark Mark;
};
// Only the place, size and frame; picture data and pixels stand in separate lists of the reader.
struct Old_Fig_Image {
    float X = 0, Y = 0, Size = 0;
    OLine Frame;
    int16_t Flag = 0;
};

// Settings of the output window.
struct Old_Text_Acc {
    int16_t Shown = 0;
    float X = 0, Y = 0;
    OFont Font;
    int16_t Flag = 0;
    OTile Back;
    OLine Frame;
};
struct Old_Compass {
    int16_t Shown = 0;
    float X = 0, Y = 0;
    int16_t Shape = 0;
    OLine Frame;
    float Size = 0;
};
struct Old_Legend {
    int16_t a = 0;
    // Starts at 10 while Positions starts empty, so it can't be used as the length of that list
    // until the list has been filled.
    int32_t Position_Num = 10;
    OFont Font;
    OTile Back;
    OLine Frame;
    OLine b;
    int32_t c = 0;
    int16_t d = 0;
    std::string Positive, Negative;
    OLine g;
    std::string Per_Symbol;
    int16_t i = 0, j = 0;
    OTile k;
    OLine l;
    std::vector<Point_Data> Positions;
};
// Complete as it stands: a file that supplies none of these settings leaves labels, text and a
// flag of -1 ready for the conversion.
struct Old_Missing {
    int16_t Shown = -1;
    std::string Label = "欠損値";
    OTile Fill1, Fill2;
    OMark Mark1, Mark2;
    std::string Text = "NA";
    OFont Font;
    std::string Label2 = "欠損値";
};
struct Old_Trip_Style {
    OLine L1, L2;
    float Path_Height = 0;
    int16_t Frame = 0;
    OLine L3;
    int32_t Legend_Position = 0;
    OFont Font;
    int16_t Start_End = 0;
    OMark M1, M2;
    int16_t Ground_Stay = 0, Ground_Move = 0;
    OMark M3;
    OLine L4;
    int16_t Overlap = 0, Vertical = 0;
    OLine L5;
};

}  // namespace old_data
