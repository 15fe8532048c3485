/*
 * Reduces a layer's objects to a weighted mean centre, two deviations and a turn, then makes
 * message text or a circle figure of them. Layer_SD_Ellipse gathers points and weights for
 * Compute_SD_Ellipse, which takes two passes because offsets need the finished mean. A separate
 * part places a picture from two matched points: it finds the scale and turn between the pairs,
 * then sends the picture's centre and one side through them.
 */
#include "output/sd_ellipse.h"

#include <cmath>

#include "attrdata/accessors.h"
#include "attrdata/layer_rows.h"
#include "common/numbers.h"
#include "mapdata/map_data.h"
#include "mapdata/projection.h"
#include "viewrecords/figure_records.h"

std::optional<SD_Ellipse> Compute_SD_Ellipse(const std::vector<Weighted_Point>& points, double total, double unit,
                                             const Scale_At& scale) {
    // The negated comparison refuses a NaN total along with zero and negative ones.
    if (!(total > 0) || points.size() < 2) return std::nullopt;
    // Sums in double: plane coordinates of 10^5 over many objects lose
    // digits in single precision.
    double sx = 0, sy = 0;
    for (const Weighted_Point& p : points) {
        sx += p.W * p.X;
        sy += p.W * p.Y;
    }
    const double mx = sx / total, my = sy / total;
    double k = scale ? scale(mx, my) : 1;
    // Zero, negative and NaN scales fall back to 1; Layer_SD_Ellipse relies on this when it passes
    // 0 for a projection that yields no scale.
    if (!(k > 0)) k = 1;
    const double u = unit > 0 ? unit : 1;
    double sxx = 0, syy = 0, sxy = 0;
    std::vector<std::pair<double, double>> d;
    d.reserve(points.size());
    for (const Weighted_Point& p : points) {
        const double dx = (p.X - mx) / (u * k), dy = (p.Y - my) / (u * k);
        d.emplace_back(dx, dy);
        sxx += p.W * dx * dx;
        syy += p.W * dy * dy;
        sxy += p.W * dx * dy;
    }
    double sn, cs;
    if (sxy != 0) {
        // t is the tangent of the turn that brings the greatest spread onto the turned Y axis.
        // Weights of 1 at (1,1) and (-1,-1) give sxx = syy = sxy = 2, so t = (0 + 4) / 4 = 1 and
        // sn = cs = 0.707. The division needs a nonzero sxy, hence the separate cases below.
        const double t = (sxx - syy + std::sqrt((sxx - syy) * (sxx - syy) + 4 * sxy * sxy)) / (2 * sxy);
        cs = std::sqrt(1 / (t * t + 1));
        sn = t * cs;
    } else if (sxx > syy) {
        sn = 1, cs = 0;
    } else {
        sn = 0, cs = 1;
    }
    SD_Ellipse e;
    e.X = float(mx);
    e.Y = float(my);
    // The determinant sxx * syy - sxy * sxy is the same for every turn, so the area needs neither
    // sigma. For points on one line, rounding can push it just below 0, and the max keeps that
    // from the root.
    e.Area = std::sqrt(std::max(0.0, sxx * syy - sxy * sxy)) * 3.141592 / total;
    e.Angle = float(Get_Angle(sn, cs));
    double s1 = 0, s2 = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto [dx, dy] = d[i];
        // In the two-point example s1 is 0 and s2 is 4, so with a total of 2 Sigma2 becomes 1.414.
        s1 += points[i].W * (dx * cs - dy * sn) * (dx * cs - dy * sn);
        s2 += points[i].W * (dx * sn + dy * cs) * (dx * sn + dy * cs);
    }
    e.Sigma1 = std::sqrt(s1 / total);
    e.Sigma2 = std::sqrt(s2 / total);
    return e;
}

std::optional<SD_Ellipse> Layer_SD_Ellipse(const Attribute_Data& ad, const Map_Data& map, int32_t layer, int32_t item) {
    if (layer < 0 || size_t(layer) >= ad.Layers.size()) return std::nullopt;
    const int32_t n = ad.Layers[size_t(layer)].Object_Num;
    const bool numeric = Get_Data_Kind(ad, item, layer) == 0;
    const std::vector<bool> missing = Get_Missing_Flags(ad, item, layer);
    const std::vector<double> values = numeric ? Get_Data_Values(ad, item, layer) : std::vector<double>{};
    std::vector<Weighted_Point> pts;
    for (int32_t i = 0; i < n; ++i) {
        if (size_t(i) < missing.size() && missing[size_t(i)]) continue;
        float x = 0, y = 0;
        if (!Get_LayerObject_Point(ad, map, x, y, i, layer)) continue;
        const double w = numeric ? (size_t(i) < values.size() ? values[size_t(i)] : 0) : 1;
        pts.push_back({x, y, w});
    }
    // Category rows weigh 1, so their total is a row count: 10 objects with 3 missing give 7.
    const double total = numeric ? Get_DataItem(ad, item, layer).Sum : double(n - Get_Missing_Count(ad, item, layer));
    const Map_Info& info = map.Current_Map_Info;
    return Compute_SD_Ellipse(pts, total, info.Scale_Value, [&info](double x, double y) {
        return Get_Projection_Scale(float(x), float(y), info).value_or(0);
    });
}

std::string SD_Ellipse_Text(const std::string& title, const SD_Ellipse& e, const std::string& unit) {
    const double longer = std::max(e.Sigma1, e.Sigma2), shorter = std::min(e.Sigma1, e.Sigma2);
    return title + "\r\n\r\n" + "長軸：" + General_Number_Text(float(longer)) + unit + "\r\n" + "短軸：" +
           General_Number_Text(float(shorter)) + unit + "\r\n" + "面積：" + General_Number_Text(e.Area) + unit +
           "^2\r\n" + "角度：" + General_Number_Text(e.Angle) + "°\r\n";
}

int32_t Add_SD_Ellipse_Figure(Figure_Lists& f, Fig_Counts& counts, const SD_Ellipse& e, double unit, int32_t layer,
                              int32_t item, const Line_Pattern& line, const Mark_Info& mark, const Font_Info& font,
                              const Tile_Pattern& tile) {
    const double u = unit > 0 ? unit : 1;
    // Lists grow by ten entries when full.
    auto grow = [](auto& list, int32_t used) {
        if (size_t(used) >= list.size()) list.resize(size_t(used) + 10);
    };
    // Both lists grow before entry and circle are bound, since a resize may move the elements and
    // leave the references dangling.
    grow(f.Fig_Index, counts.Fig_Num);
    grow(f.Fig_Circle, counts.Fig_Circle_Num);
    const int32_t c = counts.Fig_Circle_Num;
    Fig_Index_Item& entry = f.Fig_Index[size_t(counts.Fig_Num)];
    // Clears whatever a spare slot held, so fields not set below have their defaults.
    entry = {};
    entry.Kind = Fig_Kind_Circle;
    entry.Num = c;
    // Layer and item are stored counting from 1: layer 0 and item 2 become 1 and 3.
    entry.Layer = layer + 1;
    entry.Data = item + 1;
    Fig_Circle_Info& circle = f.Fig_Circle[size_t(c)];
    circle = {};
    circle.X = e.X;
    circle.Y = e.Y;
    circle.Angle = e.Angle;
    circle.Radius_Red = float(e.Sigma1 * u);
    circle.Radius_Blue = float(e.Sigma2 * u);
    circle.Line_Pat = line;
    circle.Center_Mark_On = -1;
    // The caller's mark is copied first because the lines below override parts of it; the font
    // size likewise has to follow the font.
    circle.Center_Mark = mark;
    circle.Center_Mark.Shape = 6;
    circle.Center_Mark.Frame = line;
    circle.Center_Mark.Font = font;
    circle.Center_Mark.Font.Size = 1.5f;
    circle.Center_Mark.Word.clear();
    circle.Fill_Tile = tile;
    circle.Fill_Tile.Kind = 7;
    ++counts.Fig_Num;
    ++counts.Fig_Circle_Num;
    return c;
}

int32_t Stored_Image_Angle(double angle) {
    // Rounding comes first, so 359.7 becomes 360 and is stored as 0. An angle of 90 gives -90, 180
    // stays 180 and 270 gives 90.
    const int32_t a = Round_to_Long(angle);
    return a >= 180 ? 360 - a : -a;
}

std::optional<Image_Fit> Fit_Image_to_TwoPoints(Point_Data a_img, Point_Data b_img, Point_Data a_map, Point_Data b_map,
                                                double w, double h, double base_size) {
    const double mx = double(a_map.X) - b_map.X, my = double(a_map.Y) - b_map.Y;
    const double ix = double(a_img.X) - b_img.X, iy = double(a_img.Y) - b_img.Y;
    const double li = std::hypot(ix, iy), lm = std::hypot(mx, my);
    // Coinciding points give no direction and a zero length to divide by.
    if (li == 0 || lm == 0 || !(base_size > 0)) return std::nullopt;
    const double scale = lm / li;
    double tx = ix, ty = iy;
    // Taking the map vector's direction off the picture vector leaves the angle between them; s
    // and c then describe the opposite turn, from picture to map.
    Rotate_Point_SinCos(tx, ty, -my / lm, mx / lm);
    const double s = -ty / li, c = tx / li;
    auto T = [&](double px, double py) {
        // Offsets start at b_img, so that pixel lands on b_map whatever the turn and scale.
        double x = px - b_img.X, y = py - b_img.Y;
        Rotate_Point_SinCos(x, y, s, c);
        return Point_Data{float(x * scale + b_map.X), float(y * scale + b_map.Y)};
    };
    const Point_Data centre = T(w / 2, h / 2);
    const Point_Data p0 = T(0, 0);
    const Point_Data p1 = w > h ? T(w, 0) : T(0, h);
    const double side = std::hypot(double(p1.X) - p0.X, double(p1.Y) - p0.Y);
    Image_Fit fit;
    fit.X = centre.X;
    fit.Y = centre.Y;
    fit.Size = float(side / base_size * 100);
    fit.Angle = Stored_Image_Angle(Get_Angle(s, c));
    return fit;
}
