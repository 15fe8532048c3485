/*
 * Works out the lines of equal latitude and longitude for the visible map and draws them.
 * Layout_Graticule takes the view and the map's extent back to degrees, fits the ranges to the
 * intervals and builds each line as vertices in degrees, on the map and on the device.
 * Draw_IdoKedo_Lines runs that layout anew on each call and strokes the device points, so nothing
 * is kept between drawings.
 */
#include "accessories/graticule.h"

#include <algorithm>
#include <cmath>

#include "draw/line_pattern.h"
#include "mapdata/projection.h"

namespace {

constexpr int64_t Max_Lines = 10000;
constexpr int64_t Max_Bulge = 100000;  // vertices of one meridian

// Holds references to the pass and its map info, so it must not outlive the layout call that makes
// it.
struct Builder {
    const Map_Draw_Pass& pass;
    const Map_Info& info;

    Point_Data To_Map(double lon, double lat) const {
        Point_Data p;
        IdoKedo_to_Zahyo(p.X, p.Y, static_cast<float>(lon), static_cast<float>(lat), info);
        return p;
    }
    int32_t ScrX(double lon, double lat) const { return MapX_to_ScrX(pass.Ctx, To_Map(lon, lat).X); }

    Graticule_Line Make(bool meridian, double value, const std::vector<Point_Data>& lonlat) const {
        Graticule_Line g;
        g.Meridian = meridian;
        g.Value = value;
        g.LonLat = lonlat;
        // One pass fills the map and device lists, so the three vertex lists have the same length
        // and order.
        for (const Point_Data& p : lonlat) {
            g.Map.push_back(To_Map(p.X, p.Y));
            g.Device.push_back({MapX_to_ScrX(pass.Ctx, g.Map.back().X), MapY_to_ScrY(pass.Ctx, g.Map.back().Y)});
        }
        return g;
    }
};

// Latitudes from a to b in n equal steps (n + 1 points) on one meridian.
void Add_Steps(std::vector<Point_Data>& out, double lon, double a, double b, int64_t n, bool skip_first) {
    // n divides, so it must be at least 1. From 0 to 20 with n = 4 the vertices are 0, 5, 10, 15,
    // 20; skip_first drops the 0 when the run before already ended there.
    for (int64_t k = skip_first ? 1 : 0; k <= n; ++k)
        out.push_back({static_cast<float>(lon), static_cast<float>(a + (b - a) * static_cast<double>(k) / n)});
}

}  // namespace

std::vector<Graticule_Line> Layout_Graticule(const Map_Draw_Pass& pass) {
    std::vector<Graticule_Line> lines;
    const Keiisen_Setting& set = pass.Style.Keiisen;
    const double dphi = set.Lat_Interval, dlam = set.Lon_Interval;
    // The negated tests turn away NaN intervals too.
    if (!(dphi > 0) || !(dlam > 0)) return lines;
    const Map_Info& info = pass.Map.Current_Map_Info;
    const Map_Projection proj = info.Coordinate.Projection;
    const Screen_View& view = pass.Ctx.Map_View;
    const Rect_Data V = Get_IdoKedo_Rect(view.Visible_Rect, info);  // X1 west, Y1 south, X2 east, Y2 north
    const Rect_Data E = Get_IdoKedo_Rect(view.Map_Extent, info);
    // Rounding down starts at or below the view's edge. With interval 10 and a view from 33 to 47,
    // phi0 is 30 and phi1 is 50; if 50 lies beyond the map's extent, phi1 falls back to 40.
    const double phi0 = dphi * std::floor(std::max<double>(V.Y1, -90) / dphi);
    double phi1 = dphi * std::floor(std::min<double>(V.Y2, 90) / dphi) + dphi;
    if (phi1 > E.Y2) phi1 -= dphi;
    double lam0 = dlam * std::floor(std::max<double>(V.X1, std::min<double>(-180, E.X1)) / dlam);
    // Rounding down can pass the date line: interval 50 from -180 gives -200. After this clamp the
    // meridians count on from -180, so they fall on -130 and -80.
    if (lam0 < -180) lam0 = -180;
    double lam1 = dlam * std::floor(std::min<double>(V.X2, std::max<double>(180, E.X2)) / dlam) + dlam;
    if (lam1 > E.X2) lam1 -= dlam;
    if (lam1 > 180) lam1 = 180;
    // One infinite or NaN bound spoils the sum, so a single test covers the four.
    if (!std::isfinite(phi0 + phi1 + lam0 + lam1)) return lines;
    const Builder b{pass, info};

    if (Is_Map_Projection(proj)) {
        for (int64_t i = 0; i < Max_Lines; ++i) {
            const double phi = phi0 + static_cast<double>(i) * dphi;
            lines.push_back(b.Make(false, phi, {{float(lam0), float(phi)}, {float(lam1), float(phi)}}));
            // Tested after the line is added, so 30 to 50 by 10 gives 30, 40 and 50, and there is
            // at least one line.
            if (phi >= phi1) break;
        }
    }
    const double north = std::min<double>(V.Y2, 90), south = std::max<double>(V.Y1, -90);
    for (int64_t i = 0; i < Max_Lines; ++i) {
        const double lam = lam0 + static_cast<double>(i) * dlam;
        const float l = static_cast<float>(lam);
        switch (proj) {
        case Map_Projection::Equirectangular:
        case Map_Projection::Miller:
        case Map_Projection::Lambert: lines.push_back(b.Make(true, lam, {{l, float(north)}, {l, float(south)}})); break;
        case Map_Projection::Mercator:
            lines.push_back(b.Make(
                true, lam, {{l, float(std::min<double>(phi0, E.Y2))}, {l, float(std::max<double>(phi1, E.Y1))}}));
            break;
        case Map_Projection::Sanson: {
            std::vector<Point_Data> pts;
            if (phi0 * phi1 >= 0) {
                // The horizontal distance in pixels between the two ends sets the number of steps.
                // At 0 the meridian is upright on the screen and two points do; this also keeps 0
                // out of the division in Add_Steps.
                const int64_t s = std::min<int64_t>(std::abs(b.ScrX(lam, phi0) - b.ScrX(lam, phi1)), Max_Bulge);
                if (s == 0)
                    pts = {{l, float(phi1)}, {l, float(phi0)}};
                else
                    Add_Steps(pts, lam, phi0, phi1, s, false);
            } else {
                // Across the equator: the bulge is largest there, so the
                // equator point is a vertex, with one vertex per pixel of
                // bulge on either side.
                const int32_t xq = b.ScrX(lam, 0);
                const int64_t s1 = std::min<int64_t>(std::abs(b.ScrX(lam, phi1) - xq), Max_Bulge);
                const int64_t s2 = std::min<int64_t>(std::abs(b.ScrX(lam, phi0) - xq), Max_Bulge);
                if (s1 == 0 && s2 == 0) {
                    pts = {{l, float(phi1)}, {l, float(phi0)}};
                } else {
                    // One side may have no bulge, hence at least one step. From -20 to 40 with s2
                    // = 2 and s1 = 4 the vertices are -20, -10, 0 and then 10, 20, 30, 40; the
                    // second run skips the equator so that it is not doubled.
                    Add_Steps(pts, lam, phi0, 0, std::max<int64_t>(s2, 1), false);
                    Add_Steps(pts, lam, 0, phi1, std::max<int64_t>(s1, 1), true);
                }
            }
            lines.push_back(b.Make(true, lam, pts));
            break;
        }
        default: break;
        }
        if (lam >= lam1) break;
    }
    return lines;
}

void Draw_IdoKedo_Lines(Map_Draw_Pass& pass) {
    const Line_Pattern& pattern = pass.Style.Keiisen.Line;
    for (const Graticule_Line& g : Layout_Graticule(pass)) {
        if (g.Device.size() == 2)
            Draw_Line_2Point(g.Device[0].X, g.Device[0].Y, g.Device[1].X, g.Device[1].Y, pattern, pass.DC, 0);
        else if (g.Device.size() > 2)
            Draw_Pattern_Line(g.Device.data(), static_cast<int>(g.Device.size()), pattern, pass.DC, 0);
    }
}
