// The standard-deviation ellipse of a layer's objects, weighted by a data
// item, and the circle figure that shows it; and the placement of a picture
// figure so that two of its pixels fall on two map points.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/geometry.h"

struct Attribute_Data;
struct Map_Data;
struct Figure_Lists;
struct Fig_Counts;
struct Line_Pattern;
struct Mark_Info;
struct Font_Info;
struct Tile_Pattern;

struct Weighted_Point {
    double X = 0;
    double Y = 0;
    double W = 1;
};

struct SD_Ellipse {
    float X = 0;  // mean centre, map units
    float Y = 0;
    double Sigma1 = 0;  // along the turned X axis, scale units
    double Sigma2 = 0;  // along the turned Y axis
    double Area = 0;    // pi sigma1 sigma2, scale units squared
    float Angle = 0;    // degrees
};

// The map's projection scale at a map point.
using Scale_At = std::function<double(double x, double y)>;

// The ellipse of weighted points with total weight `total`, offsets measured
// in scale units: (x - mean) / (unit x scale at the mean).  Nothing when the
// total is not positive or fewer than two points take part.  Sxy = 0
// (points on an axis-parallel line, or symmetric ones) gives the limits of
// the formula: 90 degrees when Sxx > Syy, else 0.
std::optional<SD_Ellipse> Compute_SD_Ellipse(const std::vector<Weighted_Point>& points, double total, double unit,
                                             const Scale_At& scale = {});

// The ellipse of the layer's objects weighted by the item (category items
// weigh 1 each); rows with a missing value take no part.  The projection
// scale at the mean centre and the map's scale value are applied.
std::optional<SD_Ellipse> Layer_SD_Ellipse(const Attribute_Data& ad, const Map_Data& map, int32_t layer, int32_t item);

// The statistics shown in the message window: the item's title, an empty
// line, then "長軸：", "短軸：" (the larger deviation first), "面積：" and
// "角度：" lines, each ended by CR LF.
std::string SD_Ellipse_Text(const std::string& title, const SD_Ellipse& e, const std::string& unit);

// Appends the ellipse as a circle figure shown with the layer and item
// only (radii sigma x unit map units, the centre mark of shape 6), and its
// entry at the end of the drawing order.  Returns the circle's index.
int32_t Add_SD_Ellipse_Figure(Figure_Lists& figures, Fig_Counts& counts, const SD_Ellipse& e, double unit,
                              int32_t layer, int32_t item, const Line_Pattern& line, const Mark_Info& mark,
                              const Font_Info& font, const Tile_Pattern& tile);

// ---- picture placement ---------------------------------------------------------

struct Image_Fit {
    float X = 0;  // centre, map units
    float Y = 0;
    float Size = 0;     // the longer side (the height of a square picture), percent of the base size
    int32_t Angle = 0;  // whole degrees
};

// The similarity transform that carries picture pixel b' to map point B and
// turns and scales b'a' onto BA, applied to a w x h picture.  Nothing when
// a' = b' or A = B (the picture keeps its place).
// The stored angle of a turn of a degrees (0 <= a < 360): a rounded to whole
// degrees (halves to even), then 360 - a from 180 on, else -a.
int32_t Stored_Image_Angle(double a);

std::optional<Image_Fit> Fit_Image_to_TwoPoints(Point_Data a_img, Point_Data b_img, Point_Data a_map, Point_Data b_map,
                                                double w, double h, double base_size);
