// The scanned-map digitiser's engine: a black-and-white raster becomes
// lines and point objects of a map, in pixel coordinates (X the column, Y
// the row).  One image runs through these steps:
//
//     Scan_Raster r(width, height);  r.Set_Black(x, y) ...   // the image
//     Prepare_Mask(r);               // white outermost rows and columns
//     Fill_Small_Blanks(r, options); // one- and two-pixel holes in strokes
//     Thin_Image(r);                 // strokes one pixel wide
//     Classify_Line_Pixels(r);       // ends, inner pixels, nodes
//     Trace_Lines(r, map, options);  // lines between nodes, points
//     Clean_Traced_Lines(map, ...);  // stairs, kinds, gaps, joins, spurs
//
// or all at once with Convert_Scan_Image.  The raster takes two bytes a
// pixel whatever the steps do.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/geometry.h"

struct Map_Data;
struct Map_Info;
struct Style_Presets;
class ProgressLabel;
class QImage;

struct Digitiser_Options {
    int32_t Connect_Space = 2;           // gaps up to this many pixels are bridged
    int32_t Cut_Line_Length = 2;         // branches up to this long are removed
    int32_t Maximum_Object_Line_Length = 3;  // isolated lines shorter than this become points
    bool Fill_1_Pixel = true;            // fill white pixels inside strokes
    bool Fill_2_Pixels = true;           // fill white pairs inside strokes
};

// The raster of one image: a state byte and a class byte per pixel.  Before
// the steps the state is 1 for black and 0 for white.
class Scan_Raster {
public:
    Scan_Raster(int32_t width, int32_t height);
    int32_t Width() const { return w_; }
    int32_t Height() const { return h_; }
    void Set_Black(int32_t x, int32_t y, bool black = true) { state_[Index(x, y)] = black ? 1 : 0; }
    // After thinning: whether the pixel lies on a thinned line.
    bool Is_Line(int32_t x, int32_t y) const { return state_[Index(x, y)] == 11; }
    // During blank filling: whether the pixel is black.
    bool Is_Black(int32_t x, int32_t y) const { return state_[Index(x, y)] == 1; }
    // The class of Classify_Line_Pixels (10 none, 9 lone, 11 end, 12 inner,
    // 13 branch, 14 crossing).
    uint8_t Class(int32_t x, int32_t y) const { return class_[Index(x, y)]; }
    // Bytes held.
    std::size_t Bytes() const { return state_.capacity() + class_.capacity(); }

    // Column by column, as every step scans the raster.
    std::size_t Index(int32_t x, int32_t y) const { return std::size_t(x) * std::size_t(h_) + std::size_t(y); }
    std::vector<uint8_t> state_, class_;
    int32_t w_, h_;
    // Whether the run was cancelled (the steps stop early).
    std::function<bool()> Cancelled;
};

// The raster of an image: black where red, green and blue are all 0.
Scan_Raster Scan_Raster_from_Image(const QImage& image, ProgressLabel* progress = nullptr);
// Whether every pixel is pure black or pure white.
bool Is_Black_White(const QImage& image);
// The image made black and white: black where the grey (red + green +
// blue) / 3 lies below the threshold (0..255), white elsewhere.
QImage Threshold_Image(const QImage& image, int32_t threshold);

// Makes the outermost rows and columns white.
void Prepare_Mask(Scan_Raster& r);
// Fills white pixels whose four edge neighbours are black, and white pairs
// whose six edge neighbours are black, as the options say.
void Fill_Small_Blanks(Scan_Raster& r, const Digitiser_Options& options, ProgressLabel* progress = nullptr);
// Thins every black stroke to an 8-connected line one pixel wide.  Returns
// the number of passes.
int32_t Thin_Image(Scan_Raster& r, ProgressLabel* progress = nullptr);
// Classes of the thinned line pixels by their crossing numbers.
void Classify_Line_Pixels(Scan_Raster& r, ProgressLabel* progress = nullptr);
// Follows the classified lines from node to node: one line for every
// stretch (vertices at every change of direction), one point object for
// every lone pixel and every isolated line shorter than the maximum object
// line length, named "<group number + 1>-<object number>" in the group
// ObjectKind_Num (made by the clean-up).
void Trace_Lines(Scan_Raster& r, Map_Data& map, const Digitiser_Options& options, ProgressLabel* progress = nullptr);

// Drops the vertices of repeated stair steps.
void Simplify_Staircase(std::vector<Point_Data>& points);

// The clean-up of the lines and objects traced from one image (those from
// first_line and first_object on): stair simplification, the image's line
// kind "線種<n>" and object group "オブジェクト<n>", gap joining within the
// connect space, end-to-end joining and removal of short branches.  The
// line kind takes `presets`' default line pattern.
void Clean_Traced_Lines(Map_Data& map, const Style_Presets& presets, int32_t first_line, int32_t first_object,
                        const Digitiser_Options& options, ProgressLabel* progress = nullptr);

// All steps for one image.  False when the run was cancelled.
bool Convert_Scan_Image(Scan_Raster& r, Map_Data& map, const Style_Presets& presets, const Digitiser_Options& options,
                        ProgressLabel* progress = nullptr);
