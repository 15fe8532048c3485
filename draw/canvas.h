// The drawing surface of the drawing engine: one interface over QPainter
// with the device rules the drawing routines rely on, so that the same code
// draws on a screen image (QImage), a printer page (QPrinter or PDF) and a
// metafile (SVG).
//
//  - Coordinates are whole device units (Device_Point, produced by halves-to-
//    even rounding).  Antialiasing is off.
//  - Rectangles and ellipses are given as boxes whose right and bottom edges
//    are not painted.
//  - Pens carry their style, width, cap, join and miter limit; brushes are
//    solid or none; the fill rule is chosen per call.
//  - Clips nest: each pushed clip is intersected with the one in force and
//    popping restores it exactly.
//  - Transparency is alpha blending (no raster operations).
//
// A canvas draws with one drawing context (its view, flags, pictures and
// mark shapes), which must outlive it, and collects the problems the
// drawing routines meet on it for the caller to show.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "draw/draw_context.h"
#include "draw/view_transform.h"

// A 32-bit RGB colour (red + 256 green + 65536 blue) as a QColor.
inline QColor Rgb_to_QColor(int32_t c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }
inline int32_t RGB_Value(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// A pen as the drawing routines describe it.
struct Device_Pen {
    int32_t Color = 0;
    int32_t Width = 0;       // device units; 0 = one-pixel line
    int Style = 0;           // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none
    bool Geometric = false;  // end cap, join and miter limit below apply
    int Cap = 0;             // 0 round, 1 square, 2 flat
    int Join = 0;            // 0 round, 1 bevel, 2 miter
    float Miter_Limit = 10;

    static Device_Pen None() {
        Device_Pen p;
        p.Style = 5;
        return p;
    }
    static Device_Pen Solid(int32_t color, int32_t width) {
        Device_Pen p;
        p.Color = color;
        p.Width = width;
        return p;
    }
};

enum class Fill_Rule { Alternate, Winding };

class Draw_Canvas {
public:
    // The painter must be active; the canvas switches antialiasing off and
    // keeps the painter's state as it finds it otherwise.
    Draw_Canvas(QPainter& painter, const Draw_Context& context);
    ~Draw_Canvas();
    Draw_Canvas(const Draw_Canvas&) = delete;
    Draw_Canvas& operator=(const Draw_Canvas&) = delete;

    QPainter& Painter() { return painter_; }
    const Draw_Context& Context() const { return context_; }

    // A problem met while drawing (a Japanese message), kept once however
    // often it is met; Messages lists them in the order first met.
    void Report(const std::string& message);
    const std::vector<std::string>& Messages() const { return messages_; }

    // Size of the device in device units.
    int Width() const;
    int Height() const;

    void Pixel(int32_t x, int32_t y, int32_t color);
    void Polyline(const Device_Point* points, int count, const Device_Pen& pen);
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const Device_Pen& pen);
    // One closed polygon; fill empty = not filled.
    void Polygon(const Device_Point* points, int count, std::optional<int32_t> fill, const Device_Pen& pen,
                 Fill_Rule rule);
    // Several polygons in one fill (holes cancel with the alternate rule), no outline.
    void Poly_Polygon(const Device_Point* points, const int32_t* counts, int parts, int32_t fill, Fill_Rule rule);
    // Box (left, top)-(right, bottom), right and bottom edge excluded.
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom, std::optional<int32_t> fill,
                   const Device_Pen& pen);
    void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom, std::optional<int32_t> fill,
                 const Device_Pen& pen);

    // Clip to the parts (alternate rule) intersected with the clip in force.
    void Push_Clip(const Device_Point* points, const int32_t* counts, int parts);
    void Push_Clip_Rect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void Pop_Clip();
    int Clip_Depth() const { return clip_depth_; }

    // Text: one line with its cell's top-left corner at (x, y), turned by
    // angle degrees counter-clockwise about that corner.
    void Text(int32_t x, int32_t y, const QString& text, const QFont& font, int32_t color, double angle);
    // The outline of the same text stroked with pen (a halo).
    void Text_Outline(int32_t x, int32_t y, const QString& text, const QFont& font, double angle,
                      const Device_Pen& pen);

    // Draws the whole image stretched onto the box (left, top, width, height),
    // blended by its alpha and by opacity (0..1).
    void Image(int32_t left, int32_t top, int32_t width, int32_t height, const QImage& image, bool smooth,
               double opacity = 1.0);

    // Culls: a guard box around the device (far-off geometry is cut to it
    // before it reaches the painter).
    Rect_Long_Data Guard_Rect() const;

private:
    // The Qt pen of a device pen; the last one made is kept, so that a run
    // of lines with one pen builds it once (and the painter, given the same
    // pen again, keeps its state).
    const QPen& Make_Pen(const Device_Pen& pen);
    // Devices without clipping of their own (the SVG and EMF metafiles) get the clip
    // applied to the geometry before it is drawn.
    bool Soft_Clipped() const { return soft_clip_ && !soft_clips_.empty(); }
    void Fill_Path(const QPainterPath& path, const QColor& colour);
    // The parts of a multi-part fill as one outline in joined_, each joined
    // to the next by an edge gone over both ways (for pixel devices only);
    // false when a part needs the guard cut (or a count is negative).
    bool Join_Parts(const Device_Point* points, const int32_t* counts, int parts);
    // A solid fill of the parts written straight into a screen image (the
    // pixels whose centres lie inside, as the painter fills them); false
    // when the painter's state needs the painter (a transform, a clip that
    // is not a rectangle, blending, antialiasing, another device).
    bool Fill_Direct(const Device_Point* points, const int32_t* counts, int parts, int32_t colour, Fill_Rule rule);
    void Stroke_Polyline(const QPolygonF& line, const QPen& pen);
    // The clip in force as a device rectangle of the screen image, when the
    // image's pixels can be written straight (no transform, blending or
    // antialiasing, a clip that is a rectangle).
    std::optional<QRect> Direct_Clip() const;
    // An ellipse box drawn from the kept picture of the same box size, fill
    // and pen (drawn once by the painter, at a whole-pixel offset, into
    // rows of single-coloured runs); false when it must go to the painter.
    bool Stamp_Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom, std::optional<int32_t> fill,
                       const Device_Pen& pen);
    // Before a stroke on the painter: on a screen image of 32-bit pixels
    // with no clip in force, a clip of the whole image is set (once), which
    // lets the raster engine write thin lines straight into the pixels
    // instead of through its span blending; the pixels are the same.
    void Prepare_Stroke();
    QPainter& painter_;
    const Draw_Context& context_;
    std::vector<std::string> messages_;
    int clip_depth_ = 0;
    bool antialias_was_ = false;
    bool soft_clip_ = false;
    bool raster_ = false;  // a pixel device of the raster engine (screen images)
    std::vector<QPainterPath> soft_clips_;
    std::vector<QPointF> joined_;  // reused by every multi-part fill
    std::vector<QPoint> line_;     // reused by every polyline inside the guard box
    Device_Pen last_pen_ = Device_Pen::None();
    QPen last_qpen_{Qt::NoPen};
    std::vector<int> starts_;
    // The screen image painted on, when it can be written straight.
    QImage* direct_image_ = nullptr;
    // Per pushed clip: the clip in force as a device rectangle, or empty
    // when it is not one.
    std::vector<std::optional<QRect>> direct_clips_;
    std::optional<QRect> outer_clip_;  // the clip in force when the canvas began
    bool stroke_prepared_ = false;
    std::optional<QRect> stroke_clip_;  // the clip Prepare_Stroke set, taken off at the end
    struct Fill_Edge {
        int32_t X0, Y0, Y1;  // the upper end (X0, Y0), Y0 < Y1
        int32_t Slope;       // x per row, 16.16
        int Winding;
    };
    std::vector<Fill_Edge> edges_;
    std::vector<size_t> active_;
    std::vector<std::pair<int32_t, int>> crossings_;
    struct Stamp_Run {
        int32_t Dy, X0, X1;  // pixels X0..X1-1 of row Dy, from the picture's corner
        uint32_t Pixel;
    };
    struct Ellipse_Stamp {
        int32_t Width = 0, Height = 0;
        std::optional<int32_t> Fill;
        Device_Pen Pen;
        int32_t Margin = 0;  // the picture's corner is (left - Margin, top - Margin)
        int32_t Rows = 0;
        std::vector<Stamp_Run> Runs;
        bool Usable = false;  // false when the painter left a pixel partly covered
    };
    std::vector<Ellipse_Stamp> stamps_;
    size_t next_stamp_ = 0;  // the one replaced when all are in use
};

// The Qt pen for a device pen (exposed for tests of the mapping).
QPen To_QPen(const Device_Pen& pen);
