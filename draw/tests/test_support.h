// Shared set-up of the drawing tests: a plain view in a drawing context of
// the test's own, the start-up style defaults the drawing routines copy
// from, and small image helpers.
#pragma once

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <string>

#include "draw/draw_context.h"
#include "draw/view_transform.h"
#include "styles/style_presets.h"
#include "tests/support/gui_app.h"  // Ensure_Gui_App
#include "tests/support/shell.h"    // Run_Command, Temp_Dir

// A plain view (scale device units per map unit, origin at 0, 4000 x 3000
// device rectangle) with screen output; the rest of the context stays.
inline void Reset_View(Draw_Context& c, float scale = 1, float base_size = 100) {
    Ensure_Gui_App();
    c.Map_View = Screen_View{};
    c.Map_View.View_Scale = scale;
    c.Map_View.Sample_Scale = scale;
    c.Map_View.Size_Factor = 1;
    c.Map_View.Print_Zoom = 1;
    c.Map_View.Device_Rect = {0, 0, 4000, 3000};
    c.Print_Flag = 0;
    c.Metafile_Flag = 0;
    c.Base_Size = base_size;
    c.View_3D = View_3D_Setting{};
}

inline void Build_Test_Defaults() { Init_Style_Defaults("ＭＳ ゴシック"); }

inline int Count_Colour(const QImage& img, QRgb c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xffffff) == (c & 0xffffff)) ++n;
    return n;
}

inline QImage White_Image(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    return img;
}

// Normalised RMSE of two same-sized image files after a slight blur, which
// evens out antialiased against aliased edges (ImageMagick); 1 when the
// comparison fails.
inline double Image_Difference(const std::string& a, const std::string& b) {
    Run_Command("convert " + a + " -blur 0x2 " + a + ".blur.png");
    Run_Command("convert " + b + " -blur 0x2 " + b + ".blur.png");
    const std::string out = Run_Command("compare -metric RMSE " + a + ".blur.png " + b + ".blur.png null: 2>&1");
    const auto open = out.find('(');
    return open == std::string::npos ? 1.0 : std::stod(out.substr(open + 1));
}
