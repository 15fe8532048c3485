// The drawing context: what the map-to-screen transform and every drawing
// routine read besides their arguments.  A canvas carries the context it
// draws with (Draw_Canvas::Context), and routines without a canvas take one,
// so that windows, the printer, image export and the map editor can each
// draw with their own view at the same time.
//
// There is one program-wide context, `Current_Draw_Context`, for the output
// window; a drawing with another view copies it (pictures and the shape
// table come along, images are shared) and changes the view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "styles/picture_records.h"
#include "viewrecords/screen_view.h"  // Screen_View, View_3D_Setting

class QImage;

// The picture library of a data set as the drawing routines hold it: one
// Picture_Info and one bitmap per picture, with the transparent colour
// turned into alpha.  Its members are made in draw_context.cpp, so that a
// file which only carries a context needs no Qt Gui header; one that reads
// the bitmaps includes <QImage>.
struct Picture_Store {
    Picture_Store();
    Picture_Store(const Picture_Store&);
    Picture_Store(Picture_Store&&) noexcept;
    Picture_Store& operator=(const Picture_Store&);
    Picture_Store& operator=(Picture_Store&&) noexcept;
    ~Picture_Store();

    std::vector<Picture_Info> Info;
    std::vector<QImage> Fig;   // the bitmaps at their pixel size
    std::vector<QImage> Mask;  // alpha 0 where the picture is transparent
};

struct Style_Presets;

struct Draw_Context {
    // The caller names the presets the drawing builds its own records from:
    // a context without them does not compile.
    explicit Draw_Context(const Style_Presets& styles) : Styles(&styles) {}

    Screen_View Map_View;       // the view the transform maps through
    int16_t Print_Flag = 0;     // -1 while drawing to the printer or a metafile
    int16_t Metafile_Flag = 0;  // -1 while drawing a metafile
    float Base_Size = 1;        // square root of the area of the full extent
    View_3D_Setting View_3D;
    // The thinnest-line option (list index: 0 zero pixels, 1 one pixel, 2..4
    // 0.05, 0.075, 0.1 percent), from the options.
    int16_t Draw_MinLineWidth = 2;
    std::string Draw_Base_Font = "ＭＳ ゴシック";  // face name of the options
    Picture_Store Draw_Pictures;                   // filled by the data set routines
    // The built-in mark shapes: a flat list of values, and the start of each
    // shape in it.  Coordinates and radii are percentages of the mark's half
    // size, X to the right and Y downwards.  Read from its file at start-up.
    std::vector<int32_t> Mark_Shape_Table;
    std::vector<int32_t> Mark_Shape_Index;
    // The default records the drawing builds its own marks, fills and lines
    // from (Context_Styles); never null.
    const Style_Presets* Styles;
};

// The style presets a drawing with the context takes.
inline const Style_Presets& Context_Styles(const Draw_Context& ctx) { return *ctx.Styles; }

extern Draw_Context Current_Draw_Context;
