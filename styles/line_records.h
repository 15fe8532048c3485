// The line pattern records: the main line, its broken and cross cycles, the
// parallel (double) line and the line ends, with the helpers that recolour
// or rewiden a whole pattern.
// Plain value records of styles/style_records.h (the file layout and units
// are described there).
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
