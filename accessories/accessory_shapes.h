// What an accessory draws, as a list: its layout is worked out first into
// texts, boxes, marks, lines and pie sectors at device positions, and the
// list is then drawn in its order.  Tests read the list; the canvas gets
// exactly what it holds.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "draw/canvas.h"
#include "styles/mark_records.h"
#include "styles/style_presets.h"

struct Text_Shape {
    double X = 0, Y = 0;
    std::string Text;  // lines joined by CR LF
    int H_Align = 0;   // 0 left, 1 centre, 2 right
    int V_Align = 0;   // 0 top, 1 middle, 2 bottom
    Font_Info Font;
    int Size_Mode = 0;
    int Outline_Mode = 0;
    int32_t Outline_Color = 0;
};

// A framed and filled box, turned by Angle whole degrees.
struct Box_Shape {
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    int32_t Angle = 0;
    Line_Pattern Frame;
    Tile_Pattern Fill;
};

struct Mark_Shape {
    double X = 0, Y = 0;
    double Radius = 0;  // half size in pixels
    Mark_Info Mark;
};

// A patterned line through device points (two points: a straight line).
struct Line_Shape {
    std::vector<Device_Point> Points;
    Line_Pattern Pattern;
    int Size_Mode = 0;
};

// A pie sector from Start to End radians, clockwise from 12 o'clock.
struct Fan_Shape {
    int32_t X = 0, Y = 0, Radius = 0;
    double Start = 0, End = 0;
    Line_Pattern Frame;
    Tile_Pattern Fill;
};

using Accessory_Shape = std::variant<Text_Shape, Box_Shape, Mark_Shape, Line_Shape, Fan_Shape>;

struct Shape_List {
    std::vector<Accessory_Shape> Items;

    void Text(double x, double y, const std::string& text, int h_align, int v_align, const Font_Info& font);
    // Corners rounded to whole pixels.
    void Box(double x1, double y1, double x2, double y2, const Line_Pattern& frame, const Tile_Pattern& fill);
    void Mark(double x, double y, double radius, const Mark_Info& mark);
    // Ends rounded to whole pixels.
    void Line(double x1, double y1, double x2, double y2, const Line_Pattern& pattern, int size_mode = 0);
    void Polyline(std::vector<Device_Point> points, const Line_Pattern& pattern);
    void Fan(double x, double y, double radius, double start, double end, const Line_Pattern& frame,
             const Tile_Pattern& fill);
    void Append(const Shape_List& other);

    // The texts in the list, in order (for tests and readers of a layout).
    std::vector<const Text_Shape*> Texts() const;
    // The first text equal to text, or null.
    const Text_Shape* Find_Text(const std::string& text) const;
    template <class T> std::vector<const T*> All() const {
        std::vector<const T*> out;
        for (const Accessory_Shape& s : Items)
            if (const T* t = std::get_if<T>(&s)) out.push_back(t);
        return out;
    }
};

// Draws the shapes in their order (an empty text draws nothing).
void Draw_Shapes(const Shape_List& shapes, Draw_Canvas& dc);

// A solid fill of the colour (the default tile of `styles`, solid; the
// drawing passes its context's, Context_Styles).
Tile_Pattern Solid_Tile(int32_t colour, const Style_Presets& styles);
