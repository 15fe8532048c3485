/*
 * Works out the head's base corners in map coordinates, maps them and the tip to device points,
 * and draws them as a stroked line or a filled triangle.
 */
#include "draw/arrow_head.h"

#include "draw/line_pattern.h"
#include "draw/primitives.h"

void Draw_Arrow_Head(double x, double y, double dx, double dy, const Line_Pattern& line, const Arrow_Info& arrow,
                     Draw_Canvas& dc) {
    if (arrow.Arrow_Type != 0 && arrow.Arrow_Type != 1) return;
    Arrow_Geometry g;
    const Draw_Context& c = dc.Context();
    if (!Get_Arrow_Geometry(c, x, y, dx, dy, line, arrow, false, g)) return;
    // The tip sits between the corners, so the open head bends there; the fourth slot only serves
    // to close the triangle.
    Device_Point p[4] = {MapPoint_to_ScrPoint(c, float(g.Corner1_X), float(g.Corner1_Y)),
                         MapPoint_to_ScrPoint(c, float(x), float(y)),
                         MapPoint_to_ScrPoint(c, float(g.Corner2_X), float(g.Corner2_Y)),
                         {}};
    if (arrow.Arrow_Type == 0) {
        Line_Pattern lp = line;
        lp.Edge.Cap = 2;
        lp.Edge.Join = 2;
        lp.Edge.Miter_Limit = 10;
        Draw_Pattern_Line(p, 3, lp, dc, 0);
    } else {
        p[3] = p[0];
        Draw_Polygon(p, 4, g.Color, g.Color, 0, 0, dc);
    }
}
