// The world file written beside a PNG of the output window's canvas: six
// lines of degrees in the map's own geodetic system (not converted to
// another datum) that place the picture.  Its origin is the picture's
// top-left corner, the convention the program's own reader expects; GDAL
// reads the same numbers as pixel centres, half a pixel off.
//
//   1  |lon(X = W + 1) - lon(X = 0)| / (W + 1)   degrees per pixel eastwards
//   2  0
//   3  0
//   4  (lat(Y = H + 1) - lat(Y = 0)) / (H + 1)   negative on north-up maps
//   5  longitude of canvas (0, 0)               single precision
//   6  latitude of canvas (0, 0)                single precision
//
// The longitudes of line 1 are taken along the top edge (Y = 0), the
// latitudes of line 4 along the left edge (X = 0).
#pragma once

#include <QImage>
#include <cstdint>
#include <string>

struct Draw_Context;
struct Map_Info;

struct World_File {
    double Pixel_X = 0;  // line 1
    double Pixel_Y = 0;  // line 4
    float Left = 0;      // line 5
    float Top = 0;       // line 6
};

// The world file of a canvas of W x H pixels drawn with the context's view.
World_File Make_World_File(const Draw_Context& ctx, const Map_Info& map, int32_t W, int32_t H);

// Its text: one decimal number per line, '.' as the decimal point whatever
// the locale, each line ended by CR LF.
std::string World_File_Text(const World_File& w);

// The world file's path: the image path with "w" appended (map.png ->
// map.pngw).
std::string World_File_Path(const std::string& image_path);

// The canvas as a PNG with its world file beside it, each written through a
// temporary file.  The world file is written only once the PNG is (a world
// file beside an old or missing picture would place the wrong one).
struct World_File_Save {
    std::string Image_Error;  // the PNG could not be written
    std::string World_Error;  // the world file could not be written
    bool Ok() const { return Image_Error.empty() && World_Error.empty(); }
};
World_File_Save Save_PNG_With_World_File(const QImage& canvas, const Draw_Context& ctx, const Map_Info& map,
                                         const std::string& path);
