// The arrow head record.
// A plain value record of styles/style_records.h (the file layout and units
// are described there).
#pragma once

#include <cstdint>

// ---- arrow heads ------------------------------------------------------------

struct Arrow_Info {
    bool Start_On = false;   // a head at the first point of the line
    bool End_On = false;     // a head at the last point
    int16_t Arrow_Type = 0;  // 0 open head, 1 filled triangle; others no head
    float Head_Angle = 0;    // opening angle, degrees
    float Width_Ratio = 0;   // head width as a multiple of the line width
    float Width_Plus = 0;    // added to the head width
};
