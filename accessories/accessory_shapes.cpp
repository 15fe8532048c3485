/*
 * Collects an accessory's drawing as a list of shapes and then puts that list on a canvas. The
 * adding methods only append to Items, so the order of the calls is the drawing order and later
 * shapes come after earlier ones. Nothing reaches the canvas until Draw_Shapes walks the list and
 * picks the drawing call by the type each entry holds.
 */
#include "accessories/accessory_shapes.h"

#include "draw/line_pattern.h"
#include "draw/marks.h"
#include "draw/text_draw.h"
#include "draw/tile_pattern.h"
#include "styles/style_presets.h"

void Shape_List::Text(double x, double y, const std::string& text, int h_align, int v_align, const Font_Info& font) {
    Text_Shape t;
    t.X = x;
    t.Y = y;
    t.Text = text;
    t.H_Align = h_align;
    t.V_Align = v_align;
    t.Font = font;
    Items.emplace_back(std::move(t));
}

void Shape_List::Box(double x1, double y1, double x2, double y2, const Line_Pattern& frame, const Tile_Pattern& fill) {
    Items.emplace_back(Box_Shape{Round_Long(x1), Round_Long(y1), Round_Long(x2), Round_Long(y2), 0, frame, fill});
}

void Shape_List::Mark(double x, double y, double radius, const Mark_Info& mark) {
    Items.emplace_back(Mark_Shape{x, y, radius, mark});
}

void Shape_List::Line(double x1, double y1, double x2, double y2, const Line_Pattern& pattern, int size_mode) {
    Line_Shape l;
    l.Points = {{Round_Long(x1), Round_Long(y1)}, {Round_Long(x2), Round_Long(y2)}};
    l.Pattern = pattern;
    l.Size_Mode = size_mode;
    Items.emplace_back(std::move(l));
}

// Takes the points by value so a caller can move them in. Size_Mode stays 0, and a list of fewer
// than two points is kept but draws nothing.
void Shape_List::Polyline(std::vector<Device_Point> points, const Line_Pattern& pattern) {
    Line_Shape l;
    l.Points = std::move(points);
    l.Pattern = pattern;
    Items.emplace_back(std::move(l));
}

void Shape_List::Fan(double x, double y, double radius, double start, double end, const Line_Pattern& frame,
                     const Tile_Pattern& fill) {
    Items.emplace_back(Fan_Shape{Round_Long(x), Round_Long(y), Round_Long(radius), start, end, frame, fill});
}

void Shape_List::Append(const Shape_List& other) { Items.insert(Items.end(), other.Items.begin(), other.Items.end()); }

// The pointers lead into Items, so adding a shape afterwards may leave them dangling; the same
// goes for Find_Text.
std::vector<const Text_Shape*> Shape_List::Texts() const { return All<Text_Shape>(); }

const Text_Shape* Shape_List::Find_Text(const std::string& text) const {
    for (const Text_Shape* t : Texts())
        if (t->Text == text) return t;
    return nullptr;
}

void Draw_Shapes(const Shape_List& shapes, Draw_Canvas& dc) {
    for (const Accessory_Shape& s : shapes.Items) {
        if (const Text_Shape* t = std::get_if<Text_Shape>(&s)) {
            if (!t->Text.empty())
                Draw_Text(t->X, t->Y, t->Text, t->H_Align, t->V_Align, t->Font, dc, t->Size_Mode, t->Outline_Mode,
                          t->Outline_Color);
        } else if (const Box_Shape* b = std::get_if<Box_Shape>(&s)) {
            Draw_Tile_Box(b->X1, b->Y1, b->X2, b->Y2, b->Angle, b->Frame, b->Fill, dc, 0);
        } else if (const Mark_Shape* m = std::get_if<Mark_Shape>(&s)) {
            // The radius is not rounded for marks, so 0.4 still draws; zero or less does not.
            if (m->Radius > 0) Draw_Mark(m->X, m->Y, m->Radius, m->Mark, dc, 0);
        } else if (const Line_Shape* l = std::get_if<Line_Shape>(&s)) {
            // Two points take the straight-line call, more take the polyline call, and an empty or
            // single-point line matches neither branch.
            if (l->Points.size() == 2)
                Draw_Line_2Point(l->Points[0].X, l->Points[0].Y, l->Points[1].X, l->Points[1].Y, l->Pattern, dc,
                                 l->Size_Mode);
            else if (l->Points.size() > 2)
                Draw_Pattern_Line(l->Points.data(), static_cast<int>(l->Points.size()), l->Pattern, dc, l->Size_Mode);
        } else if (const Fan_Shape* f = std::get_if<Fan_Shape>(&s)) {
            if (f->Radius > 0) Draw_Fan(f->X, f->Y, f->Radius, f->Start, f->End, f->Frame, f->Fill, dc, 0);
        }
    }
}

// Works on a copy, so the shared default tile keeps its own kind and colour. The colour is carried
// by the tile's line pattern.
Tile_Pattern Solid_Tile(int32_t colour, const Style_Presets& styles) {
    Tile_Pattern t = styles.Default_Tile_Pattern;
    t.Kind = 8;
    t.Line = Set_LinePattern_Color(t.Line, colour);
    return t;
}
