/*
 * Computes the two rear corners and the colour of an arrowhead from its tip, direction and line
 * pattern, and finds where a line segment meets the head's base. Get_ArrowHead_Base_Point builds
 * on Get_Arrow_Geometry, and both write their results only on success.
 */
#include "draw/arrow_geometry.h"

#include <algorithm>
#include <cmath>

#include "draw/draw_context.h"
#include "draw/view_transform.h"
#include "mapdata/crossing.h"

bool Get_Arrow_Geometry(const Draw_Context& ctx, double x, double y, double dx, double dy, const Line_Pattern& line,
                        const Arrow_Info& arrow, bool narrow, Arrow_Geometry& out) {
    const double len = std::sqrt(dx * dx + dy * dy);
    // Written as negations so that NaN is refused too; the angle limits keep sin(h) above zero for
    // the division below.
    if (!(len > 0) || !(arrow.Head_Angle > 0) || !(arrow.Head_Angle < 360)) return false;
    const double h = Degree_to_Radian(arrow.Head_Angle / 2.0);
    double w = 0;
    int32_t c = 0;
    if (line.Main.Style == 0) {
        w = line.Main.Width;
        c = line.Main.Color;
    } else if (line.Main.Style == 1) {
        // The width comes from the widest printed part, the colour from the last one.
        for (const Broken_Part& b : line.Main.Broken)
            if (b.Use && b.Print) w = std::max<double>(w, b.Width), c = b.Color;
    }
    if (line.Cross.On)
        for (const Cross_Part& p : line.Cross.Part)
            if (p.Use) {
                w = std::max<double>(w, p.Length);
                if (line.Main.Style == -1) c = p.Color;
            }
    if (line.Parallel.On) w = std::max(w, w / 2 + line.Parallel.Distance);
    // Half the head's width: w 0.5, ratio 3 and plus 0.5 give 1, a hundredth of Base_Size before
    // Size_Factor.
    double g = (w * arrow.Width_Ratio + arrow.Width_Plus) / 2 * ctx.Base_Size / 100 * ctx.Map_View.Size_Factor;
    if (narrow) g *= 0.95;
    // Distance from tip to base; angle 60 and g 5 give 8.66.
    const double l = g / std::sin(h) * std::cos(h);
    const double ux = dx / len, uy = dy / len;
    const double bx = x - l * ux, by = y - l * uy;
    const double ox = -uy * g, oy = ux * g;
    out.Corner1_X = bx + ox;
    out.Corner1_Y = by + oy;
    out.Corner2_X = bx - ox;
    out.Corner2_Y = by - oy;
    out.Color = c;
    return true;
}

bool Get_ArrowHead_Base_Point(const Draw_Context& ctx, double& out_x, double& out_y, double x, double y, double dx,
                              double dy, double x3, double y3, double x4, double y4, const Line_Pattern& line,
                              const Arrow_Info& arrow) {
    Arrow_Geometry g;
    // The narrow head puts the base 5 percent nearer the tip, so the point found lies inside the
    // full head.
    if (!Get_Arrow_Geometry(ctx, x, y, dx, dy, line, arrow, true, g)) return false;
    float px = 0, py = 0;
    if (!Get_Segment_CrossPoint(px, py, float(g.Corner1_X), float(g.Corner1_Y), float(g.Corner2_X), float(g.Corner2_Y),
                                float(x3), float(y3), float(x4), float(y4)))
        return false;
    out_x = px;
    out_y = py;
    return true;
}
