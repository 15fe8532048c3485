// A map for the output tests: the drawing engine's 3 x 3 mesh painted in
// three classes with a thick frame, and a drawer that adds a title text
// and a black box, so that every output carries fills, lines and text.
#pragma once

#include <QImage>
#include <string>

#include "draw/draw_map.h"
#include "draw/primitives.h"
#include "draw/tests/engine_fixture.h"
#include "draw/text_draw.h"

namespace output_test {

using namespace engine_test;

struct Title_Drawer : Map_Accessory_Drawer {
    void Draw_Title(Map_Draw_Pass& p) override {
        Font_Info f = Program_Style_Presets.Default_Font_Info;
        f.Size = 9;
        f.Color = RGB_Color(20, 20, 120);
        const Device_Point at = MapPoint_to_ScrPoint(p.Ctx, 150, 320);
        Draw_Text(at.X, at.Y, "地図の題名", 1, 1, f, p.DC, 0, 0, 0);
    }
    void Draw_Scale_Bar(Map_Draw_Pass& p) override {
        const Device_Point a = MapPoint_to_ScrPoint(p.Ctx, 20, 470), b = MapPoint_to_ScrPoint(p.Ctx, 120, 490);
        Draw_Rectangle(a.X, a.Y, b.X, b.Y, RGB_Color(0, 0, 0), 0, 0, 0, p.DC);
    }
};

struct Output_Data : Class_Map_Data {
    Title_Drawer drawer;
    QImage Screen(int w = kW, int h = kH) {
        QImage img = White_Image(w, h);
        Map_Draw_Data d = Data();
        Draw_Map(ctx, Map_Draw_Target{Map_Target::Screen, &img, w, h}, d, record, drawer);
        return img;
    }
};

inline bool Have(const char* tool) { return !Run_Command(std::string("command -v ") + tool).empty(); }

// Pixels that differ by more than `fuzz` percent in a channel.
inline long Differing_Pixels(const std::string& a, const std::string& b, int fuzz) {
    const std::string out =
        Run_Command("compare -fuzz " + std::to_string(fuzz) + "% -metric AE " + a + " " + b + " null: 2>&1");
    try {
        return std::stol(out);
    } catch (...) {
        return -1;
    }
}

}  // namespace output_test
