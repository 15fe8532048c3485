// Twips: the unit of form positions and sizes, 1440 to the inch.  A screen
// of 96 logical dots per inch has 15 twips per pixel.  Horizontal values
// (X, widths) convert with the horizontal factor, vertical values (Y,
// heights) with the vertical one.
//
// The two factors of the screen are read once at start-up (the windows'
// library sets them from the primary screen); until then they hold the
// 96-dpi value.
#pragma once

#include <cmath>
#include <cstdint>

// The screen's twips per pixel (mainwindow/program_state.h lists the
// program-wide records).
extern float Twips_Per_Pixel_X;
extern float Twips_Per_Pixel_Y;

// Twips per pixel of a screen of the given logical dots per inch (15 for
// a screen that reports none).
inline float Twips_Per_Pixel_for_Dpi(double dpi) { return dpi > 0 ? float(1440.0 / dpi) : 15.0f; }

// Pixels of a length in twips, to the nearest whole pixel.
inline int32_t Twips_to_Pixels(double twips, float twips_per_pixel) {
    return int32_t(std::lround(twips / twips_per_pixel));
}
inline int32_t TwipsX(double twips) { return Twips_to_Pixels(twips, Twips_Per_Pixel_X); }
inline int32_t TwipsY(double twips) { return Twips_to_Pixels(twips, Twips_Per_Pixel_Y); }

inline double Pixels_to_Twips(double pixels, float twips_per_pixel) { return pixels * twips_per_pixel; }
