// The set-up every drawing benchmark needs: a headless GUI application for
// fonts and images, and the start-up style defaults; a plain view.
#pragma once

#include <QGuiApplication>

#include "draw/draw_context.h"
#include "styles/style_presets.h"
#include "tests/support/gui_app.h"

inline void Start_Bench_App() {
    if (QGuiApplication::instance()) return;
    Ensure_Gui_App("bench");
    Init_Style_Defaults("ＭＳ ゴシック");
}

// A view of the map rectangle (0, 0)-(w, h) on a w x h canvas, one pixel per
// map unit, with the given base size and one-pixel thinnest lines.
inline void Set_Pixel_View(Draw_Context& c, int w, int h, float base_size) {
    c.Base_Size = base_size;
    c.Draw_MinLineWidth = 1;
    c.Map_View.View_Rect = {0, 0, float(w), float(h)};
    c.Map_View.View_Scale = 1;
    c.Map_View.Size_Factor = 1;
    c.Map_View.Print_Zoom = 1;
    c.Map_View.Visible_Rect = c.Map_View.View_Rect;
    c.Map_View.Map_Extent = c.Map_View.View_Rect;
    c.Map_View.Device_Rect = {0, 0, w, h};
}
