// The figure editor's mouse: the presses, moves and releases of each figure
// kind, their cancels and the two-point image fitting.
#include "output/figure_editor.h"

#include <algorithm>
#include <cmath>

#include "common/geometry.h"
#include "common/numbers.h"
#include "common/text_split.h"
#include "draw/view_transform.h"
#include "output/figure_pools.h"
#include "output/sd_ellipse.h"

namespace {

// "the first four characters" of a number's text.
std::string Four(double v) { return General_Number_Text(float(v)).substr(0, 4); }

// Wraps by a single turn, enough for inputs from -360 to 720: -70 becomes 290 and 400 becomes 40.
// Exactly 360 stays 360.
double Normal_Angle(double a) {
    if (a < 0)
        a += 360;
    else if (a > 360)
        a -= 360;
    return a;
}

}  // namespace

// ---- mouse -----------------------------------------------------------------------------

void Figure_Editor::Fig_MouseDown(float x, float y, bool& drag) {
    switch (Edit_Mode()) {
    case Fig_Edit_Mode::Text: Text_MouseDown(x, y, drag); break;
    case Fig_Edit_Mode::Line: Line_MouseDown(x, y, drag); break;
    case Fig_Edit_Mode::Circle: Circle_MouseDown(x, y, drag); break;
    case Fig_Edit_Mode::Point: Point_MouseDown(x, y, drag); break;
    case Fig_Edit_Mode::Image: Image_MouseDown(x, y, drag); break;
    // Nothing is picked on the press. The figure is chosen on release, by Select_Figure_At.
    case Fig_Edit_Mode::Select: drag = true; break;
    default: break;
    }
}

void Figure_Editor::Fig_MouseMove(float x, float y) {
    switch (Edit_Mode()) {
    case Fig_Edit_Mode::Text: Text_MouseMove(x, y); break;
    case Fig_Edit_Mode::Line: Line_MouseMove(x, y); break;
    case Fig_Edit_Mode::Circle: Circle_MouseMove(x, y); break;
    case Fig_Edit_Mode::Point: Point_MouseMove(x, y); break;
    case Fig_Edit_Mode::Image: Image_MouseMove(x, y); break;
    default: break;
    }
}

// Takes the release point twice: px, py serve only the selection, x, y go to the figure handlers.
// A text needs no last step because Text_MouseMove has already written the new position into the
// record.
void Figure_Editor::Fig_MouseUp_LeftButton(float px, float py, float x, float y) {
    switch (Edit_Mode()) {
    case Fig_Edit_Mode::Text:
        Cursor(Fig_Cursor::Default);
        Redraw();
        break;
    case Fig_Edit_Mode::Line: Line_MouseUp(x, y); break;
    case Fig_Edit_Mode::Circle: Circle_MouseUp(x, y); break;
    case Fig_Edit_Mode::Point: Point_MouseUp(x, y); break;
    case Fig_Edit_Mode::Image: Image_MouseUp(x, y); break;
    case Fig_Edit_Mode::Select: Select_Figure_At(px, py); break;
    default: break;
    }
}

void Figure_Editor::Fig_MouseUp_RightButton() {
    switch (Edit_Mode()) {
    case Fig_Edit_Mode::Text:
        // Puts back the whole text record as Text_MouseDown copied it when a piece was caught.
        Text() = Fig_Text_Backup;
        Cursor(Fig_Cursor::Default);
        Redraw();
        break;
    case Fig_Edit_Mode::Line: Line_Drag_Cancel(); break;
    case Fig_Edit_Mode::Circle: Circle_Drag_Cancel(); break;
    case Fig_Edit_Mode::Point: Point_Drag_Cancel(); break;
    case Fig_Edit_Mode::Image: Image_Drag_Cancel(); break;
    default: break;
    }
}

// Steps back through the two-point fitting: sub mode 5, waiting for the second point, returns to
// 4, waiting for the first, and 4 leaves the fitting for the normal picture mode 1. The other sub
// modes ignore this press.
void Figure_Editor::Fig_MouseDown_RightButton() {
    if (Edit_Mode() != Fig_Edit_Mode::Image) return;
    if (Fig_Sub_Mode == 5) {
        Cursor(Fig_Cursor::Point_A);
        Fig_Sub_Mode = 4;
        Redraw();
    } else if (Fig_Sub_Mode == 4) {
        Cursor(Fig_Cursor::Default);
        Fig_Sub_Mode = 1;
        Redraw();
    }
}

void Figure_Editor::Fig_Pointing_MouseMove(float px, float py) {
    if (Edit_Mode() != Fig_Edit_Mode::Select) return;
    Cursor(Check_Figure_Location(px, py) >= 0 ? Fig_Cursor::Cross : Fig_Cursor::Default);
}

// Text: a piece is dragged.
void Figure_Editor::Text_MouseDown(float x, float y, bool& drag) {
    // The boxes are tested in screen coordinates, turned by the font's angle, and the first box
    // hit wins. When no box is hit, drag keeps the caller's value and no backup is taken.
    const Draw_Context& c = *env_.Ctx;
    const std::vector<Rect_Data> boxes = Get_Fig_Text_Boxes(Fig_Edit_Index);
    const float px = float(MapX_to_ScrX(c, x)), py = float(MapY_to_ScrY(c, y));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!Check_Point_in_Rect(px, py, Text().Font.Angle, boxes[i])) continue;
        Fig_Drag_Start = {x, y};
        Fig_Text_Backup = Text();
        Fig_Text_Piece = int32_t(i);
        std::vector<Point_Data> p;
        TabText_to_Points(Text().X_List, Text().Y_List, p);
        // Piece numbers come from the boxes and positions from the Tab lists, so a list that is
        // too short gives a zero start instead of a read past its end.
        Fig_Text_Piece_Start = i < p.size() ? p[i] : Point_Data{};
        Cursor(Fig_Cursor::Drag);
        drag = true;
        return;
    }
}

// The positions are kept as Tab-separated text, so each move parses the lists, replaces one entry
// and writes them back. The new place is the piece's start plus the whole movement since the
// press, so rounding does not add up: start 10, press at 12, mouse at 15 gives 13.
void Figure_Editor::Text_MouseMove(float x, float y) {
    Fig_Text_Info& t = Text();
    std::vector<Point_Data> p;
    const int32_t n = TabText_to_Points(t.X_List, t.Y_List, p);
    if (Fig_Text_Piece < 0 || Fig_Text_Piece >= n) return;
    p[std::size_t(Fig_Text_Piece)] = {Fig_Text_Piece_Start.X + (x - Fig_Drag_Start.X),
                                      Fig_Text_Piece_Start.Y + (y - Fig_Drag_Start.Y)};
    Points_to_TabText(t.X_List, t.Y_List, n, p);
    Redraw();
}

// Free line.
void Figure_Editor::Line_MouseDown(float x, float y, bool& drag) {
    Fig_Line_Info& l = Line();
    const int32_t n = l.Point_Num;
    const Draw_Context& c = *env_.Ctx;
    // The first press of an empty line sets vertex 0 and leaves the count at 1. That count marks
    // the first segment as unfinished for Line_MouseMove, Line_MouseUp and Line_Drag_Cancel, which
    // test it before the sub mode.
    if (n == 0) {
        Grow_Points(2);
        Fig_Edit_Points[0] = {x, y};
        l.Point_Num = 1;
        Redraw();
        drag = true;
        return;
    }
    // Sub modes 0 (append at the end), 1 (insert at the start) and 4 (delete a vertex) do their
    // work on release, so the press only starts the drag. Sub mode 2 inserts a vertex into a
    // segment, 3 moves a vertex and 5 moves the whole line.
    switch (Fig_Sub_Mode) {
    case 0:
    case 1:
    case 4: drag = true; break;
    case 2: {
        const float px = float(MapX_to_ScrX(c, x)), py = float(MapY_to_ScrY(c, y));
        int32_t best = -1;
        double dist = 0;
        // Finds the nearest segment in screen coordinates, so that the limit of 10 below means the
        // same at any zoom. On a tie the earlier segment stays.
        for (int32_t i = 0; i + 1 < n; ++i) {
            const Point_Data& a = Fig_Edit_Points[std::size_t(i)];
            const Point_Data& b = Fig_Edit_Points[std::size_t(i + 1)];
            const double d = Segment_Pixels(px, py, float(MapX_to_ScrX(c, a.X)), float(MapY_to_ScrY(c, a.Y)),
                                            float(MapX_to_ScrX(c, b.X)), float(MapY_to_ScrY(c, b.Y)));
            if (best < 0 || d < dist) best = i, dist = d;
        }
        if (best < 0 || dist >= 10 || !Grow_Points(n + 1)) {
            drag = false;
            return;
        }
        // The new vertex goes between the ends of the segment found. With segment 1 of a
        // four-vertex line it gets index 2, and the old vertices 2 and 3 move up. Fig_Edit_Vertex
        // then lets the moves carry it and a cancel remove it.
        Fig_Edit_Points.insert(Fig_Edit_Points.begin() + best + 1, Point_Data{x, y});
        Fig_Edit_Vertex = best + 1;
        l.Point_Num = int16_t(n + 1);
        Redraw();
        drag = true;
        break;
    }
    case 3: {
        double dist = 0;
        const int32_t i = Near_Edited_Line_Point(x, y, dist);
        if (dist >= 10) {
            drag = false;
            return;
        }
        Fig_Edit_Vertex = i;
        // Here Fig_Drag_Start holds the vertex's old position, not the press point, because
        // Line_Drag_Cancel writes it back. It must be stored before the next line overwrites the
        // vertex.
        Fig_Drag_Start = Fig_Edit_Points[std::size_t(i)];
        Fig_Edit_Points[std::size_t(i)] = {x, y};
        Redraw();
        drag = true;
        break;
    }
    case 5:
        Fig_Drag_Start = {x, y};
        // Only the n vertices in use are copied, since the edit buffer may be longer. Moves,
        // release and cancel work from this copy.
        Fig_Saved_Points.assign(Fig_Edit_Points.begin(), Fig_Edit_Points.begin() + n);
        Cursor(Fig_Cursor::Drag);
        drag = true;
        break;
    default: break;
    }
}

void Figure_Editor::Line_MouseMove(float x, float y) {
    Fig_Line_Info& l = Line();
    // The second vertex follows the mouse, but the count goes back to 1 after the redraw. If it
    // stayed 2, the release would be handled by sub mode and not as the end of the first segment.
    if (l.Point_Num == 1) {
        Grow_Points(2);
        Fig_Edit_Points[1] = {x, y};
        l.Point_Num = 2;  // for the redraw only: the rubber segment
        Redraw();
        l.Point_Num = 1;
        return;
    }
    if (Fig_Sub_Mode == 2 || Fig_Sub_Mode == 3) {
        Fig_Edit_Points[std::size_t(Fig_Edit_Vertex)] = {x, y};
        Redraw();
    } else if (Fig_Sub_Mode == 5) {
        // Offsets are applied to the saved vertices and not to the current ones, otherwise each
        // move would add the whole distance again.
        for (std::size_t i = 0; i < Fig_Saved_Points.size(); ++i)
            Fig_Edit_Points[i] = {Fig_Saved_Points[i].X + (x - Fig_Drag_Start.X),
                                  Fig_Saved_Points[i].Y + (y - Fig_Drag_Start.Y)};
        Redraw();
    }
}

void Figure_Editor::Line_MouseUp(float x, float y) {
    Fig_Line_Info& l = Line();
    int32_t n = l.Point_Num;
    // Ends the first segment and switches to appending. A click without movement leaves two equal
    // vertices here, which the next added vertex resolves below.
    if (n == 1) {
        Grow_Points(2);
        Fig_Edit_Points[1] = {x, y};
        l.Point_Num = 2;
        Line_First = false;
        Fig_Sub_Mode = 0;
        return;
    }
    switch (Fig_Sub_Mode) {
    case 0:
    case 1: {
        int32_t m = n;
        // Two equal vertices count as one, so the second is overwritten: n is 2, m becomes 1, an
        // appended vertex goes to index 1 and the count stays 2.
        if (n == 2 && Same_Point(Fig_Edit_Points[0], Fig_Edit_Points[1])) m = 1;
        // When appending, a release exactly on the last vertex, as in a repeated click, adds
        // nothing.
        if (Fig_Sub_Mode == 0 && m > 0 && Same_Point(Fig_Edit_Points[std::size_t(m - 1)], Point_Data{x, y})) break;
        if (!Grow_Points(m + 1)) break;
        if (Fig_Sub_Mode == 0) {
            Fig_Edit_Points[std::size_t(m)] = {x, y};
        } else {
            // Shifts from the back so that no vertex is overwritten before it is copied. With
            // three vertices, 2 goes to 3, 1 to 2 and 0 to 1, then index 0 takes the new one.
            for (int32_t i = m; i > 0; --i) Fig_Edit_Points[std::size_t(i)] = Fig_Edit_Points[std::size_t(i - 1)];
            Fig_Edit_Points[0] = {x, y};
        }
        l.Point_Num = int16_t(m + 1);
        break;
    }
    case 2: Fig_Edit_Points[std::size_t(Fig_Edit_Vertex)] = {x, y}; break;
    case 4:
        // A line keeps at least two vertices, so deleting starts at three. A release 10 pixels or
        // more from the nearest vertex deletes nothing.
        if (n > 2) {
            double dist = 0;
            const int32_t i = Near_Edited_Line_Point(x, y, dist);
            if (dist < 10) {
                Fig_Edit_Points.erase(Fig_Edit_Points.begin() + i);
                l.Point_Num = int16_t(n - 1);
            }
        }
        break;
    case 5:
        for (std::size_t i = 0; i < Fig_Saved_Points.size(); ++i)
            Fig_Edit_Points[i] = {Fig_Saved_Points[i].X + (x - Fig_Drag_Start.X),
                                  Fig_Saved_Points[i].Y + (y - Fig_Drag_Start.Y)};
        Cursor(Fig_Cursor::Default);
        break;
    default: break;
    }
    Redraw();
}

// Undoes what the press and moves of the current sub mode changed: an unfinished first segment
// empties the line, 2 removes the inserted vertex, 3 restores the old position and 5 the saved
// copy. The other sub modes change nothing before release, so they return without a redraw.
void Figure_Editor::Line_Drag_Cancel() {
    Fig_Line_Info& l = Line();
    if (l.Point_Num == 1) {
        l.Point_Num = 0;
        Redraw();
        return;
    }
    if (Fig_Sub_Mode == 2) {
        Fig_Edit_Points.erase(Fig_Edit_Points.begin() + Fig_Edit_Vertex);
        --l.Point_Num;
    } else if (Fig_Sub_Mode == 3) {
        Fig_Edit_Points[std::size_t(Fig_Edit_Vertex)] = Fig_Drag_Start;
    } else if (Fig_Sub_Mode == 5) {
        std::copy(Fig_Saved_Points.begin(), Fig_Saved_Points.end(), Fig_Edit_Points.begin());
        Cursor(Fig_Cursor::Default);
    } else {
        return;
    }
    Redraw();
}

// Compares distances in map units and converts only the smallest with View_Scale, which does not
// alter the order. On a tie the lower index wins. With no vertices it returns 0 and a distance of
// 0, so callers must make sure the line has some.
int32_t Figure_Editor::Near_Edited_Line_Point(float x, float y, double& dist) const {
    const int32_t n = env_.Figures->Fig_Line[std::size_t(Fig_Edit_Index)].Point_Num;
    int32_t best = 0;
    double d = n > 0 ? Distance(x, y, Fig_Edit_Points[0].X, Fig_Edit_Points[0].Y) : 0;
    for (int32_t i = 1; i < n; ++i) {
        const double di = Distance(x, y, Fig_Edit_Points[std::size_t(i)].X, Fig_Edit_Points[std::size_t(i)].Y);
        if (di < d) best = i, d = di;
    }
    dist = d * View_Scale();
    return best;
}

// Free circle.
void Figure_Editor::Circle_MouseDown(float x, float y, bool& drag) {
    Fig_Circle_Info& f = Circle();
    const Draw_Context& c = *env_.Ctx;
    switch (Fig_Sub_Mode) {
    // Sub mode -1 draws a new circle: the press fixes the centre with both radii 0, and the moves
    // set both to the mouse's distance from it.
    case -1:
        f.X = x;
        f.Y = y;
        f.Radius_Red = f.Radius_Blue = f.Angle = 0;
        f.Line_Pat = env_.Presets->Default_Line_Pattern;
        drag = true;
        break;
    case 0: {
        Fig_Circle_Handle = -1;
        const double px = MapX_to_ScrX(c, x), py = MapY_to_ScrY(c, y);
        // Starts at the catch limit, so only a handle nearer than 10 is taken and the nearest of
        // them wins. With none caught the handle stays -1; the drag still starts, but
        // Circle_MouseMove then leaves the shape unchanged.
        double best = 10;
        for (int16_t h = 0; h < 4; ++h) {
            const double d =
                Distance(px, py, Fig_Circle_Handles[std::size_t(h)].X, Fig_Circle_Handles[std::size_t(h)].Y);
            if (d < best) best = d, Fig_Circle_Handle = h;
        }
        Fig_Circle_Backup = f;
        drag = true;
        break;
    }
    case 1:
        Fig_Drag_Start = {x, y};
        Fig_Circle_Backup = f;
        Cursor(Fig_Cursor::Drag);
        drag = true;
        break;
    default: break;
    }
}

void Figure_Editor::Circle_MouseMove(float x, float y) {
    Fig_Circle_Info& f = Circle();
    switch (Fig_Sub_Mode) {
    case -1:
        f.Radius_Red = f.Radius_Blue = float(Distance(f.X, f.Y, x, y));
        Redraw();
        break;
    case 1:
        f.X = Fig_Circle_Backup.X + (x - Fig_Drag_Start.X);
        f.Y = Fig_Circle_Backup.Y + (y - Fig_Drag_Start.Y);
        Redraw();
        break;
    case 0: {
        const double d = Distance(f.X, f.Y, x, y);
        // At the centre there is no direction, and the division by d below would fail.
        if (d == 0) return;
        // The sine takes the negated y difference, so a mouse at a smaller y than the centre gives
        // a positive sine: dx 0 and dy -5 give sine 1 and cosine 0.
        const double dx = double(x) - f.X, dy = double(y) - f.Y, s = -dy / d, co = dx / d;
        if (env_.View)
            env_.View->Status(std::to_string(Fig_Circle_Handle) + ":" + Four(dx) + ":" + Four(dy) + " sin" + Four(s) +
                              " cos" + Four(co));
        const double a = Get_Angle(s, co);
        // Handles 0 and 1 are the two ends of the red axis, 2 and 3 those of the blue one. Each
        // subtracts its own offset from the mouse's angle to get the figure's angle. A mouse angle
        // of 200 gives 20 on handle 0 and 110 on handle 3; on handle 2 it gives -70, which
        // Normal_Angle turns into 290.
        switch (Fig_Circle_Handle) {
        case 0: f.Radius_Red = float(d), f.Angle = float(Normal_Angle(a - 180)); break;
        case 1: f.Radius_Red = float(d), f.Angle = float(Normal_Angle(a)); break;
        case 2: f.Radius_Blue = float(d), f.Angle = float(Normal_Angle(a - 270)); break;
        case 3: f.Radius_Blue = float(d), f.Angle = float(Normal_Angle(a - 90)); break;
        default: break;
        }
        Redraw();
        break;
    }
    default: break;
    }
}

void Figure_Editor::Circle_MouseUp(float x, float y) {
    Fig_Circle_Info& f = Circle();
    // A finished new circle goes straight to sub mode 0, where its handles can be dragged. For a
    // resize or a move the record already holds the result of the last move.
    if (Fig_Sub_Mode == -1) {
        f.Radius_Red = f.Radius_Blue = float(Distance(f.X, f.Y, x, y));
        Circle_First = false;
        Fig_Sub_Mode = 0;
    } else if (Fig_Sub_Mode == 1) {
        Cursor(Fig_Cursor::Default);
    }
    Redraw();
}

void Figure_Editor::Circle_Drag_Cancel() {
    // The press in sub mode -1 takes no backup, so the view's picture is restored and the record
    // is left alone. Sub modes 0 and 1 do copy the record on the press and get it back whole.
    if (Fig_Sub_Mode == -1) {
        if (env_.View) env_.View->Restore_Picture();
    } else if (Fig_Sub_Mode == 0 || Fig_Sub_Mode == 1) {
        Circle() = Fig_Circle_Backup;
        Redraw();
        Cursor(Fig_Cursor::Default);
    }
}

// Point figure.
void Figure_Editor::Point_MouseDown(float x, float y, bool& drag) {
    // Adding (0) and deleting (1) happen on release, so the press only starts the drag. Sub mode 2
    // drags a point or the legend.
    if (Fig_Sub_Mode == 0 || Fig_Sub_Mode == 1) {
        drag = true;
        return;
    }
    if (Fig_Sub_Mode != 2) return;
    drag = false;
    const int32_t i = Near_Edited_Point(x, y);
    // Near_Edited_Point returns -1 for nothing hit, -2 for the legend and otherwise a point's
    // index. The code is kept in Fig_Drag_Target for the moves.
    if (i == -1) return;
    Fig_Drag_Start = {x, y};
    Fig_Drag_Target = i;
    if (i == -2) Fig_Legend_Start = {Point().Legend_X, Point().Legend_Y};
    Cursor(Fig_Cursor::Drag);
    drag = true;
}

void Figure_Editor::Point_MouseMove(float x, float y) {
    if (Fig_Sub_Mode != 2) return;
    Fig_Point_Info& f = Point();
    // The legend keeps its distance from the mouse by moving with the offset since the press,
    // while a point jumps to the mouse position itself.
    if (Fig_Drag_Target == -2) {
        f.Legend_X = Fig_Legend_Start.X + (x - Fig_Drag_Start.X);
        f.Legend_Y = Fig_Legend_Start.Y + (y - Fig_Drag_Start.Y);
    } else if (Fig_Drag_Target >= 0) {
        Fig_Edit_Points[std::size_t(Fig_Drag_Target)] = {x, y};
    }
    Redraw();
}

void Figure_Editor::Point_MouseUp(float x, float y) {
    Fig_Point_Info& f = Point();
    if (Fig_Sub_Mode == 0) {
        if (!Grow_Points(f.Point_Num + 1)) return;
        Fig_Edit_Points[std::size_t(f.Point_Num)] = {x, y};
        ++f.Point_Num;
        Redraw();
    } else if (Fig_Sub_Mode == 1) {
        const int32_t i = Near_Edited_Point(x, y);
        // Rejects -2 as well as -1, so a release on the legend deletes nothing.
        if (i >= 0) {
            Fig_Edit_Points.erase(Fig_Edit_Points.begin() + i);
            --f.Point_Num;
        }
        Redraw();
    } else if (Fig_Sub_Mode == 2) {
        Redraw();
        Cursor(Fig_Cursor::Default);
    }
}

void Figure_Editor::Point_Drag_Cancel() {
    if (Fig_Sub_Mode != 2) return;
    Fig_Point_Info& f = Point();
    if (Fig_Drag_Target == -2) {
        f.Legend_X = Fig_Legend_Start.X;
        f.Legend_Y = Fig_Legend_Start.Y;
    } else if (Fig_Drag_Target >= 0) {
        Fig_Edit_Points[std::size_t(Fig_Drag_Target)] = Fig_Drag_Start;
    }
    Redraw();
}

int32_t Figure_Editor::Near_Edited_Point(float x, float y) {
    const Draw_Context& c = *env_.Ctx;
    const Fig_Point_Info& f = Point();
    const int32_t r0 = Mark_Radius(f.Mark.Font.Size);
    int32_t best = -1;
    // The limit starts at the mark's radius and shrinks to the best distance so far, so a hit must
    // lie within the mark and the nearest point wins. Points go before the legend, which is tested
    // only when none is hit.
    double limit = r0;
    for (int32_t i = 0; i < f.Point_Num; ++i) {
        const double d =
            Distance(x, y, Fig_Edit_Points[std::size_t(i)].X, Fig_Edit_Points[std::size_t(i)].Y) * View_Scale();
        if (d < limit) limit = d, best = i;
    }
    if (best != -1) return best;
    const double lx = MapX_to_ScrX(c, f.Legend_X), ly = MapY_to_ScrY(c, f.Legend_Y);
    const double h = env_.Metrics ? env_.Metrics->Height(f.Caption, f.Caption_Font) : 0;
    const double w = env_.Metrics ? env_.Metrics->Width(f.Caption, f.Caption_Font) : 0;
    const double v = std::max<double>(r0, h);
    // The box covers the legend's mark and the caption to its right. With r0 5, caption height 8,
    // width 40 and the legend at 100, 50 it runs from 95, 42 to 155, 58. Without Metrics the
    // caption counts as 0 by 0 and only the area around the mark remains.
    const Rect_Data box{float(lx - r0), float(ly - v), float(lx + 3 * r0 + w), float(ly + v)};
    return Check_Point_in_Rect(float(MapX_to_ScrX(c, x)), float(MapY_to_ScrY(c, y)), 0, box) ? -2 : -1;
}

// Picture.
void Figure_Editor::Image_MouseDown(float x, float y, bool& drag) {
    if (Fig_Sub_Mode == 4 || Fig_Sub_Mode == 5) {
        drag = true;
        return;
    }
    // A drag starts only from sub mode 1. The press then picks 2 (resize), 7 (resize and turn) or
    // 3 (move), and Image_MouseUp or Image_Drag_Cancel goes back to 1.
    if (Fig_Sub_Mode != 1) return;
    Fig_Image_Info& f = Image();
    double hw = 0, hh = 0;
    Half_Image_Size(f, hw, hh);
    // The two corners at +hw, turned with the picture, act as handles: +hh resizes, -hh also
    // turns. They are tested before the body because they lie on the edge of its rectangle.
    double x1 = hw, y1 = hh, x2 = hw, y2 = -hh;
    Rotate_Point(x1, y1, -f.Angle);
    Rotate_Point(x2, y2, -f.Angle);
    const double d1 = Distance(x, y, f.X + x1, f.Y + y1) * View_Scale();
    const double d2 = Distance(x, y, f.X + x2, f.Y + y2) * View_Scale();
    if (d1 < 9) {
        Fig_Image_Backup = f;
        Fig_Sub_Mode = 2;
        drag = true;
    } else if (d2 < 9) {
        Fig_Image_Backup = f;
        Fig_Sub_Mode = 7;
        drag = true;
    } else if (Check_Point_in_Rect(x, y, f.Angle,
                                   Rect_Data{float(f.X - hw), float(f.Y - hh), float(f.X + hw), float(f.Y + hh)})) {
        Fig_Drag_Start = {x, y};
        Fig_Image_Backup = f;
        Fig_Sub_Mode = 3;
        Cursor(Fig_Cursor::Drag);
        drag = true;
    } else {
        drag = false;
    }
}

void Figure_Editor::Image_MouseMove(float x, float y) {
    Fig_Image_Info& f = Image();
    const Picture_Info p = Picture_Size(f.Picture);
    // The floor of 1 keeps the ratios below from dividing by zero when a picture has no size.
    const double w = std::max(p.Width, 1), h = std::max(p.Height, 1);
    const double r = std::min(w, h) / std::max(w, h);
    const double dx = double(x) - f.X, dy = double(y) - f.Y, D = std::hypot(dx, dy);
    const double base = env_.Ctx->Base_Size > 0 ? env_.Ctx->Base_Size : 1;
    // D is taken as half the diagonal, and with r as short side over long side the long side is 2
    // * D / sqrt(r * r + 1), stored as a percentage of the base size. A 400 by 300 picture has r
    // 0.75, so D 5 gives a long side of 8, and with base 100 the size is 8.
    const float size = float(2 * std::sqrt(D * D / (r * r + 1)) / base * 100);
    switch (Fig_Sub_Mode) {
    case 2:
        if (size != f.Size) {
            f.Size = size;
            Redraw();
        }
        break;
    case 3:
        f.X = Fig_Image_Backup.X + (x - Fig_Drag_Start.X);
        f.Y = Fig_Image_Backup.Y + (y - Fig_Drag_Start.Y);
        Redraw();
        break;
    case 7: {
        if (D == 0) return;
        const double g = std::hypot(w, h);
        // The corner already has an angle of its own in the unturned picture, so that is
        // subtracted from the mouse's angle. For 400 by 300 it is about 37 degrees, so a mouse at
        // 67 turns the picture by 30. The result is rounded to whole degrees.
        const double a = Get_Angle(-dy / D, dx / D) - Get_Angle(h / g, w / g);
        const int32_t angle = Round_Long(a);
        if (angle != f.Angle || size != f.Size) {
            f.Size = size;
            f.Angle = angle;
            Redraw();
        }
        break;
    }
    default: break;
    }
}

void Figure_Editor::Image_MouseUp(float x, float y) {
    switch (Fig_Sub_Mode) {
    case 2:
    case 3:
    case 7:
        Redraw();
        Cursor(Fig_Cursor::Default);
        Fig_Sub_Mode = 1;
        break;
    case 4:
        // The first release gives map point A and the second, in sub mode 5, gives B.
        Gazo_Point_A = {x, y};
        Cursor(Fig_Cursor::Point_B);
        Fig_Sub_Mode = 5;
        Redraw();
        break;
    case 5: {
        Gazo_Point_B = {x, y};
        Fig_Sub_Mode = 6;
        Redraw();
        Cursor(Fig_Cursor::Default);
        Point_Data a, b;
        // Pairs the two points on the picture with the two on the map. If the view cannot supply
        // the picture points, the picture stays as it was, and sub mode 1 follows either way.
        if (env_.View && env_.View->Image_Points(Image().Picture, a, b)) Fit_Image(a, b, Gazo_Point_A, Gazo_Point_B);
        Fig_Sub_Mode = 1;
        Redraw();
        break;
    }
    default: break;
    }
}

void Figure_Editor::Image_Drag_Cancel() {
    // Image_MouseDown takes the backup only on entering these three sub modes. In another one,
    // restoring it would bring back the state of an earlier drag.
    if (Fig_Sub_Mode != 2 && Fig_Sub_Mode != 3 && Fig_Sub_Mode != 7) return;
    Image() = Fig_Image_Backup;
    Redraw();
    Fig_Sub_Mode = 1;
    Cursor(Fig_Cursor::Default);
}

// Enters the fitting at its first step. Two releases in Image_MouseUp then supply the points, and
// a right press goes back one step.
void Figure_Editor::Start_Two_Point() {
    Cursor(Fig_Cursor::Point_A);
    Fig_Sub_Mode = 4;
    Redraw();
}

bool Figure_Editor::Fit_Image(Point_Data a_img, Point_Data b_img, Point_Data a_map, Point_Data b_map) {
    Fig_Image_Info& f = Image();
    const Picture_Info p = Picture_Size(f.Picture);
    const auto fit = Fit_Image_to_TwoPoints(a_img, b_img, a_map, b_map, p.Width, p.Height, env_.Ctx->Base_Size);
    // The record is written only after a successful fit, so a failure leaves position, size and
    // angle untouched.
    if (!fit) return false;
    f.X = fit->X;
    f.Y = fit->Y;
    f.Size = fit->Size;
    f.Angle = fit->Angle;
    return true;
}
