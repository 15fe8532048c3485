// The world file written beside a PNG of the output window's canvas, and
// the coordinate system it is in, written beside it for GDAL
// (map.png.aux.xml).  Six lines place the picture:
//
//   1  x step per column        2  y step per column (0 on every map here)
//   3  x step per row (0)       4  y step per row, negative on north-up maps
//   5  x of the centre of the upper-left pixel
//   6  y of the centre of the upper-left pixel
//
// The units are those of the map's coordinate system, in which a canvas is
// an affine picture:
//  - equirectangular latitude/longitude maps: degrees of the map's own
//    geodetic system (not converted to another datum);
//  - the other latitude/longitude projections (Sanson, Mercator, Miller,
//    Lambert cylindrical equal-area): metres of the projection on the
//    program's sphere of radius 6370 km, easting and northing, with the
//    map's central meridian;
//  - plane rectangular maps: metres of the map's zone, easting and northing.
// Canvas pixel (i, j) covers canvas points i .. i + 1, j .. j + 1; its
// centre is the canvas point (i + 0.5, j + 0.5).
//
// The program computes with pi taken as 3.141592, PROJ with pi itself: the
// projected lines are fitted to PROJ's formulas at the centres of pixel
// (0, 0) and of the pixels W and H steps away (W x H the canvas), so that
// a reader such as GDAL finds each pixel centre at the latitude and
// longitude the program gives it, to well under a millimetre per pixel.
#pragma once

#include <QImage>
#include <cstdint>
#include <string>

struct Draw_Context;
struct Map_Info;

struct World_File {
    double Pixel_X = 0;   // line 1
    double Column_Y = 0;  // line 2
    double Row_X = 0;     // line 3
    double Pixel_Y = 0;   // line 4
    double Left = 0;      // line 5
    double Top = 0;       // line 6
    std::string Wkt;      // the coordinate system of the lines, as OGC WKT
};

// Why no world file can place the canvas of this map and view (Japanese);
// empty when one can: a map without a coordinate system, a projection code
// the program does not know, a plane rectangular map without a geodetic
// system or outside zones 1..19, and the 3-D view, whose picture is no
// affine image of any map plane.
std::string World_File_Refusal(const Draw_Context& ctx, const Map_Info& map);

// The world file of a canvas of W x H pixels drawn with the context's view;
// meaningful only where World_File_Refusal is empty.
World_File Make_World_File(const Draw_Context& ctx, const Map_Info& map, int32_t W, int32_t H);

// Its text: one decimal number per line (shortest text that reads back as
// the same double), '.' as the decimal point whatever the locale, each
// line ended by CR LF.
std::string World_File_Text(const World_File& w);

// The coordinate system beside the image as GDAL reads it: a PAM document
// whose SRS element holds the WKT, x the easting (or longitude).
std::string World_File_Aux_Text(const World_File& w);

// The world file's path: the image path with "w" appended (map.png ->
// map.pngw); the coordinate system's: with ".aux.xml" appended.
std::string World_File_Path(const std::string& image_path);
std::string World_File_Aux_Path(const std::string& image_path);

// The canvas as a PNG with its world file and coordinate system beside it,
// replaced as one set (Commit_File_Set): all three are written and synced
// beside their targets, the old world file and coordinate system removed,
// then the picture, its coordinate system and its world file renamed back
// to back.  A save cut at any moment leaves the old set, a picture without
// a world file (which no reader places), or the new set: never a picture
// with the georeference of another.  Nothing is written for a map that
// World_File_Refusal refuses (Image_Error then says why), and nothing is
// replaced when any of the three cannot be written.
struct World_File_Save {
    std::string Image_Error;  // the PNG could not (or may not) be written
    std::string World_Error;  // the world file or coordinate system could not be written
    bool Ok() const { return Image_Error.empty() && World_Error.empty(); }
};
World_File_Save Save_PNG_With_World_File(const QImage& canvas, const Draw_Context& ctx, const Map_Info& map,
                                         const std::string& path);
