// The style records every drawing routine draws from: line patterns, tile
// (fill) patterns, fonts, marks, arrow heads and the entries of a picture
// library.
//
// They are plain value records, copied whole wherever they are kept.  Data
// files and map files store them field by field in the order declared here,
// packed little-endian without alignment gaps: Int16 as int16_t, Long as
// int32_t, Single as float, a flag as Int16 -1 / 0, a text as an Int16 byte
// count followed by its CP932 bytes.  File images:
//   Line_Pattern 458 bytes + 12 texts, Tile_Pattern 486 + 14,
//   Font_Info 962 + 27, Mark_Info 1914 + 54, Arrow_Info 18, Picture_Info 20.
//
// Colours are 32-bit RGB values: red + 256 * green + 65536 * blue.
// Lengths, widths, sizes, intervals and distances are percentages of the
// base size of the map unless a field says otherwise.
//
// A default-constructed record is blank (every number 0, every flag off,
// every text empty), which is what a reader starts from; the program's
// start-up defaults are built from these by the main window.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// ---- line patterns ----------------------------------------------------------

// One part of the broken-line cycle.
struct Broken_Part {
    bool Use = false;    // the part takes part in the cycle
    bool Print = false;  // drawn (a dash); a gap when false
    float Length = 0;    // length along the line
    float Width = 0;     // pen width of the dash
    int32_t Color = 0;   // colour of the dash
};

// The main line of a pattern, and the centre line of a parallel line.
struct Line_Stroke {
    int16_t Style = 0;  // -1 no line, 0 solid, 1 broken
    int32_t Color = 0;  // colour of the solid line
    float Width = 0;    // width of the solid line; 0 = the thinnest line
    std::array<Broken_Part, 6> Broken{};
};

// A compact mark held inside cross parts of lines and mark tilings; it is
// expanded to a full Mark_Info when drawn.
struct Cross_Mark {
    int16_t Kind = 0;       // 0 shape, 1 word, 2 picture
    int16_t Shape = 0;      // built-in shape number
    std::string Word;       // text of a word mark
    std::string Font_Name;  // face of the word
    int32_t Picture = 0;    // picture-list index
    float Angle = 0;        // degrees
    int32_t Outline_Color = 0;
};

// One part of the cross cycle: ticks, circles, squares or marks set along a line.
struct Cross_Part {
    bool Use = false;    // the part takes part in the cross cycle
    int16_t Kind = 0;    // 0 tick line, 1 circle, 2 square, 3 mark
    float Length = 0;    // tick length, circle diameter, square side or mark size
    float Width = 0;     // pen width of the tick
    int32_t Color = 0;   // colour of the tick, circle, square or the mark's fill
    float Interval = 0;  // distance from the previous placed cross part
    Cross_Mark Mark;     // the mark of kind 3
};

struct Line_Cross_Set {
    bool On = false;
    std::array<Cross_Part, 6> Part{};
};

struct Line_Parallel_Set {
    bool On = false;       // draw the line as two parallel lines
    float Distance = 0;    // distance between the two lines
    bool Fill_On = false;  // fill the band between them
    int32_t Fill_Color = 0;
    bool Center_On = false;    // also draw a centre line
    bool Center_Same = false;  // the centre line is drawn with Main (else with Center)
    Line_Stroke Center;
};

struct Line_Edge_Style {
    int32_t Cap = 0;        // 0 round, 1 square, 2 flat
    int32_t Join = 0;       // 0 round, 1 bevel, 2 miter
    float Miter_Limit = 0;  // used when Join is 2
};

struct Line_Pattern {
    Line_Stroke Main;
    Line_Cross_Set Cross;
    Line_Parallel_Set Parallel;
    Line_Edge_Style Edge;
};

// ---- tile patterns ----------------------------------------------------------

struct Tile_Pattern {
    // 0 dots; 1 horizontal lines; 2 vertical lines; 3 diagonals rising to the
    // right; 4 diagonals falling to the right; 5 horizontal and vertical;
    // 6 both diagonals; 7 none; 8 solid colour; 9 marks.
    int16_t Kind = 0;
    // Hatch lines (kinds 1-6).  Line.Main.Color is also the colour of the solid
    // fill, the dots and the marks; Line.Main.Width the dot diameter (kind 0)
    // and the mark size (kind 9).
    Line_Pattern Line;
    float Spacing = 0;     // between hatch lines, dot and mark rows and columns
    bool Back_On = false;  // fill with Back_Color first (kinds 0-6 and 9)
    int32_t Back_Color = 0;
    Cross_Mark Mark;  // the mark of kind 9
};

// ---- fonts ------------------------------------------------------------------

struct Font_Info {
    int32_t Color = 0;
    float Size = 0;  // text height: percent of the base size, or pixels in size mode 2
    // The three style flags are kept as stored: Bold is any non-zero value,
    // while only -1 counts as italic for the width of the background box.
    int16_t Italic = 0;
    int16_t Bold = 0;
    int16_t Underline = 0;
    std::string Face;         // face name as stored (for instance a Windows face name)
    int32_t Angle = 0;        // degrees, counter-clockwise on the device
    Tile_Pattern Background;  // fill of the box behind the text
    Line_Pattern Frame;       // frame line of that box
};

// ---- marks ------------------------------------------------------------------

struct Mark_Info {
    int16_t Kind = 0;    // 0 shape, 1 word, 2 picture
    int16_t Shape = 0;   // index into the mark-shape table
    Tile_Pattern Fill;   // fill of the shape's circles and polygons
    Line_Pattern Frame;  // outline of the shape, pattern of its polylines
    std::string Word;    // text of a word mark
    // Font of a word mark.  Its Angle turns every kind of mark, its Background
    // and Frame are the box behind shape and picture marks, its Color is the
    // inner colour given to pictures, and its Size keeps the mark's full size.
    Font_Info Font;
    int32_t Picture = 0;  // index into the picture list, -1 none
};

// ---- arrow heads ------------------------------------------------------------

struct Arrow_Info {
    bool Start_On = false;   // a head at the first point of the line
    bool End_On = false;     // a head at the last point
    int16_t Arrow_Type = 0;  // 0 open head, 1 filled triangle; others no head
    float Head_Angle = 0;    // opening angle, degrees
    float Width_Ratio = 0;   // head width as a multiple of the line width
    float Width_Plus = 0;    // added to the head width
};

// ---- picture library --------------------------------------------------------

// One entry of a map data set's picture library.  The bitmaps themselves are
// held by the drawing engine's picture store.
struct Picture_Info {
    int32_t Width = 0;         // pixels
    int32_t Height = 0;        // pixels
    bool Transparent = false;  // pixels of Transparent_Color are not drawn
    int32_t Transparent_Color = 0;
    bool Inner_Color_On = false;  // pixels of Inner_Color take the mark's colour
    int32_t Inner_Color = 0;
};

// ---- colour and width of a whole line pattern -------------------------------
// Every stroke colour of the pattern (main line, its broken parts, cross
// parts, the centre line of a double line) and every width of the main line
// and its parts replaced; the fill colour of a double line stays.
inline Line_Pattern Set_LinePattern_Color(const Line_Pattern& pattern, int32_t colour) {
    Line_Pattern p = pattern;
    p.Main.Color = colour;
    for (Broken_Part& b : p.Main.Broken) b.Color = colour;
    for (Cross_Part& c : p.Cross.Part) c.Color = colour;
    p.Parallel.Center.Color = colour;
    for (Broken_Part& b : p.Parallel.Center.Broken) b.Color = colour;
    return p;
}
inline Line_Pattern Set_LinePattern_Width(const Line_Pattern& pattern, float width) {
    Line_Pattern p = pattern;
    p.Main.Width = width;
    for (Broken_Part& b : p.Main.Broken) b.Width = width;
    for (Cross_Part& c : p.Cross.Part) c.Width = width;
    return p;
}
inline Line_Pattern Set_LinePattern_Color_Width(const Line_Pattern& pattern, int32_t colour, float width) {
    return Set_LinePattern_Width(Set_LinePattern_Color(pattern, colour), width);
}
