// Shared set-up of the drawing tests: a plain view, the start-up style
// defaults the drawing routines copy from, and small image helpers.
#pragma once

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <string>

#include "draw/screen_view.h"
#include "draw/style_defaults.h"

// Fonts need the GUI application object; the tests draw headless.
inline void Ensure_Gui_App() {
    if (QGuiApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[] = "draw_test";
    static char* argv[] = {arg0, nullptr};
    static QGuiApplication app(argc, argv);
}

inline void Reset_View(float scale = 1, float base_size = 100) {
    Ensure_Gui_App();
    Map_View = Screen_View{};
    Map_View.View_Scale = scale;
    Map_View.Sample_Scale = scale;
    Map_View.Size_Factor = 1;
    Map_View.Print_Zoom = 1;
    Map_View.Device_Rect = {0, 0, 4000, 3000};
    Print_Flag = 0;
    Metafile_Flag = 0;
    Base_Size = base_size;
    View_3D = View_3D_Setting{};
}

inline void Build_Test_Defaults() {
    Line_Pattern& l = Default_Line_Pattern;
    l = Line_Pattern{};
    l.Main.Style = 0;
    for (Broken_Part& b : l.Main.Broken) b = {false, true, 0.5f, 0, 0};
    l.Main.Broken[0].Use = true;
    l.Main.Broken[1].Use = true;
    l.Main.Broken[1].Print = false;
    for (Cross_Part& c : l.Cross.Part) {
        c = Cross_Part{};
        c.Length = 1;
        c.Interval = 1;
        c.Mark.Font_Name = "ＭＳ ゴシック";
        c.Mark.Picture = -1;
    }
    l.Cross.Part[0].Use = true;
    l.Parallel = {false, 0.4f, true, 0xffffff, false, true, l.Main};
    l.Edge = {0, 0, 10};
    Blank_Line_Pattern = l;
    Blank_Line_Pattern.Main.Style = -1;
    Tile_Pattern& t = Default_Tile_Pattern;
    t = Tile_Pattern{};
    t.Kind = 8;
    t.Line = l;
    t.Spacing = 1.5f;
    t.Back_Color = 0xffffff;
    t.Mark.Font_Name = "ＭＳ ゴシック";
    t.Mark.Picture = -1;
    Blank_Tile_Pattern = t;
    Blank_Tile_Pattern.Kind = 7;
    Font_Info& f = Default_Font_Info;
    f = Font_Info{};
    f.Size = 4;
    f.Face = "ＭＳ ゴシック";
    f.Background = t;
    f.Background.Kind = 7;
    f.Background.Line.Main.Color = 0xffffff;
    f.Frame = Blank_Line_Pattern;
    Mark_Info& m = Default_Mark_Info;
    m = Mark_Info{};
    m.Fill = t;
    m.Fill.Line.Main.Color = 0xc0c0c0;
    m.Frame = l;
    m.Font = f;
    m.Font.Color = 0xc0c0c0;
    m.Font.Size = 2;
    m.Picture = -1;
}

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

inline std::string Temp_Dir() {
    const char* t = std::getenv("TMPDIR");
    return t ? t : "/tmp";
}

inline std::string Run_Command(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}
