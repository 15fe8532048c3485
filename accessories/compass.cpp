/*
 * Lays out the compass as a list of shapes, then draws it. Layout_Compass turns the map position
 * into device coordinates, places the mark and puts four direction texts on a ring around it, all
 * turned by the map's north angle. Draw_Compass runs that layout, records the size and draws the
 * shapes.
 */
#include "accessories/compass.h"

#include <algorithm>
#include <cmath>

#include "accessories/accessory_positions.h"

std::optional<Compass_Layout> Layout_Compass(const Map_Draw_Pass& pass, Text_Measure& measure) {
    const Compass_Setting& set = pass.Style.Compass;
    if (!set.Visible || pass.Map.Map_Precision.Direction_Precision == 1) return std::nullopt;
    const Draw_Context& c = pass.Ctx;
    const double north = pass.Map.Current_Map_Info.North_Angle;
    const int32_t turn = Round_Long(north);
    Mark_Info mark = set.Mark;
    mark.Font.Angle = turn;
    const Point_Data at = Accessory_Map_Point(c, pass.Style.Acc_Base, {set.X, set.Y});
    Compass_Layout l;
    int32_t sx = 0, sy = 0;
    MapXY_to_ScrXY(c, at.X, at.Y, sx, sy);
    l.X = sx;
    l.Y = sy;
    const double d = Get_Circle_Radius(c, mark.Font.Size, 1, 1);
    l.Radius = d;
    l.Reach = d;
    l.Size = {static_cast<float>(2 * d), static_cast<float>(2 * d)};
    // Only the mark's box decides visibility, not the texts around it. Out of view, the layout
    // returns with position and size but no shapes.
    const Rect_Long_Data box{Round_Long(l.X - d), Round_Long(l.Y - d), Round_Long(l.X + d), Round_Long(l.Y + d)};
    l.In_View = Check_Rect_Relation_Long(box, c.Map_View.Device_Rect) != -1;
    if (!l.In_View) return l;
    l.Shapes.Mark(l.X, l.Y, d, mark);
    Font_Info font = set.Font;
    // The ring lies outside the mark by 0.7 of a ■ in the text font, so the gap grows with the
    // letters.
    const double R = d + 0.7 * measure.Width("■", font, pass.DC);
    font.Angle = turn;
    // Direction_Text holds north, south, west, east; they go round from the top.
    const std::string* texts[4] = {&set.Direction_Text[0], &set.Direction_Text[2], &set.Direction_Text[1],
                                   &set.Direction_Text[3]};
    for (int m = 0; m < 4; ++m) {
        // The added 90 puts the first text at the top: with north 0, m = 0 gives 90 degrees and py
        // = Y - R, as device y grows downward. m = 1 gives 180 degrees, to the left, hence west
        // second.
        const float theta = static_cast<float>((north + 90.0 * m + 90) * 3.141592 / 180);
        const float px = static_cast<float>(l.X + R * std::cos(theta)),
                    py = static_cast<float>(l.Y - R * std::sin(theta));
        l.Shapes.Text(px, py, *texts[m], 1, 1, font);
        // Turned with the mark: the text's half diagonal bounds it either way.
        l.Reach = std::max(l.Reach, R + std::hypot(measure.Width(*texts[m], font, pass.DC),
                                                   measure.Height(*texts[m], font, pass.DC)) / 2);
    }
    return l;
}

void Draw_Compass(Map_Draw_Pass& pass, Text_Measure& measure) {
    const std::optional<Compass_Layout> l = Layout_Compass(pass, measure);
    if (!l) return;
    // Printing and metafile output leave the recorded size alone.
    if (pass.Ctx.Print_Flag != -1 && pass.Ctx.Metafile_Flag != -1) pass.Record.Compass_Drawn_Size = l->Size;
    Draw_Shapes(l->Shapes, pass.DC);
}
