// Two canvases with two drawing contexts draw independently: each drawing
// reads the view, the thinnest-line option and the mark shapes of its own
// canvas's context, also when the two are drawn step by step in turn.
#include <gtest/gtest.h>

#include <QPainter>
#include <functional>

#include "draw/line_pattern.h"
#include "draw/marks.h"
#include "draw/text_draw.h"
#include "draw/tile_pattern.h"
#include "styles/style_presets.h"
#include "test_support.h"

namespace {

constexpr int kW_DrawContext = 200, kH_DrawContext = 150;

// The scene in map coordinates, one step per drawing routine.
std::vector<std::function<void(Draw_Canvas&)>> Scene_Steps() {
    auto dev = [](const Draw_Context& c, std::vector<Point_Data> map) {
        std::vector<Device_Point> out;
        MapPoints_to_ScrPoints(c, static_cast<int32_t>(map.size()), map.data(), out, false);
        // The last element of the converted list is dropped, so the steps can take their point
        // counts straight from the size of the result.
        out.pop_back();
        return out;
    };
    // The first two steps capture dev by value because they outlive this function. No step stores
    // a context: each asks the canvas it is handed, so one list serves both canvases. Hatch,
    // dashes and mark have distinct colours so that the test can count the pixels of each.
    return {
        [=](Draw_Canvas& dc) {
            Tile_Pattern hatch = Program_Style_Presets.Default_Tile_Pattern;
            hatch.Kind = 6;
            hatch.Spacing = 3;
            hatch.Line = Set_LinePattern_Color(Program_Style_Presets.Default_Line_Pattern, RGB_Value(0, 0, 200));
            auto area = dev(dc.Context(), {{10, 10}, {70, 12}, {60, 50}, {12, 45}});
            const int32_t n = static_cast<int32_t>(area.size());
            Draw_Tile_Polygon(area.data(), &n, 1, hatch, Program_Style_Presets.Default_Line_Pattern, dc, 0);
        },
        [=](Draw_Canvas& dc) {
            Line_Pattern dashed =
                Set_LinePattern_Color(Program_Style_Presets.Default_Line_Pattern, RGB_Value(200, 0, 0));
            dashed.Main.Style = 1;
            dashed.Main.Broken[0].Length = 4;
            dashed.Main.Broken[1].Length = 2;
            auto line = dev(dc.Context(), {{5, 60}, {40, 55}, {80, 70}});
            Draw_Pattern_Line(line.data(), static_cast<int>(line.size()), dashed, dc, 0);
        },
        [](Draw_Canvas& dc) {
            Mark_Info mark = Program_Style_Presets.Default_Mark_Info;
            mark.Shape = 1;  // the triangle of the test table
            mark.Fill.Line.Main.Color = RGB_Value(0, 160, 0);
            const Device_Point p = MapPoint_to_ScrPoint(dc.Context(), 30, 30);
            Draw_Mark(p.X, p.Y, Size_to_Pixel(dc.Context(), 6), mark, dc, 0);
        },
        [](Draw_Canvas& dc) {
            // No test counts the text's colour; only the whole-image comparisons cover this step.
            Font_Info font = Program_Style_Presets.Default_Font_Info;
            font.Size = 8;
            const Device_Point p = MapPoint_to_ScrPoint(dc.Context(), 50, 25);
            Draw_Text(p.X, p.Y, "地図", 1, 1, font, dc, 0, 0, 0);
        },
    };
}

// Holds two contexts that differ in scale, origin, line option and mark index, so a routine that
// reads the wrong one changes the picture. Each test gets a fresh pair.
class DrawContexts : public ::testing::Test {
protected:
    void SetUp() override {
        Build_Test_Defaults();
        // Shape 0 a circle, shape 1 a triangle; the other view swaps them.
        const std::vector<int32_t> table = {1, 0, 0, 0, 100, 100, 1, 1, 1, 1, 3, 0, -100, 87, 50, -87, 50};
        Reset_View(a, 1, 100);
        a.Draw_MinLineWidth = 1;
        a.Mark_Shape_Table = table;
        // The entries are offsets into Mark_Shape_Table. Shape 1 starts at 7 here and at 0 in b,
        // so the same mark step draws a triangle on a and a circle on b.
        a.Mark_Shape_Index = {0, 7};
        Reset_View(b, 2.5f, 60);
        // The view is 80 by 60 map units, which at scale 2.5 fills the 200 by 150 canvas exactly
        // before Offset_X shifts it.
        b.Map_View.View_Rect = {4, -3, 84, 57};
        b.Map_View.Offset_X = 7;
        b.Draw_MinLineWidth = 4;
        b.Mark_Shape_Table = table;
        b.Mark_Shape_Index = {7, 0};
    }
    // Gives the reference picture: all steps in order on one canvas, with no other drawing in
    // between.
    QImage Alone(const Draw_Context& c) {
        QImage img = White_Image(kW_DrawContext, kH_DrawContext);
        QPainter p(&img);
        Draw_Canvas dc(p, c);
        for (const auto& step : Scene_Steps()) step(dc);
        return img;
    }
    Draw_Context a{Program_Style_Presets}, b{Program_Style_Presets};
};

TEST_F(DrawContexts, InterleavedDrawingsEqualTheirDrawingsAlone) {
    const QImage alone_a = Alone(a), alone_b = Alone(b);
    // If both pictures were equal, mixed-up contexts would go unnoticed below, so the test stops
    // here.
    ASSERT_NE(alone_a, alone_b);  // the two views really differ
    for (const QImage* img : {&alone_a, &alone_b}) {
        EXPECT_GT(Count_Colour(*img, qRgb(0, 0, 200)), 50);  // hatch
        EXPECT_GT(Count_Colour(*img, qRgb(200, 0, 0)), 20);  // dashes
        EXPECT_GT(Count_Colour(*img, qRgb(0, 160, 0)), 20);  // mark
    }
    QImage img_a = White_Image(kW_DrawContext, kH_DrawContext), img_b = White_Image(kW_DrawContext, kH_DrawContext);
    {
        // The canvases are declared after their painters and so are destroyed before them; the
        // block ends both before the images are compared.
        QPainter pa(&img_a), pb(&img_b);
        Draw_Canvas ca(pa, a), cb(pb, b);
        // Every step runs on a and then on b, so anything a routine remembers from one canvas
        // would show in the next drawing on the other.
        for (const auto& step : Scene_Steps()) {
            step(ca);
            step(cb);
        }
    }
    EXPECT_EQ(img_a, alone_a);
    EXPECT_EQ(img_b, alone_b);
}

TEST_F(DrawContexts, TransformsAndSizesReadTheContextTheyAreGiven) {
    EXPECT_EQ(MapX_to_ScrX(a, 44), 44);
    EXPECT_EQ(MapX_to_ScrX(b, 44), 107);  // (44 - 4) * 2.5 + 7
    // (1 + 3) * 2.5 = 10; Offset_X plays no part in y.
    EXPECT_EQ(MapY_to_ScrY(b, 1), 10);
    EXPECT_EQ(Size_to_Pixel(a, 10), 10);
    EXPECT_EQ(Size_to_Pixel(b, 10), 15);  // 60 * 10 / 100 * 2.5
    EXPECT_EQ(Line_Width_to_Pixel(a, 0, 0), 1);
    // The option is not a pixel count: with 4, a zero width comes to 0.15 and rounds to 0, while
    // with 1 in a it gives one pixel.
    EXPECT_EQ(Line_Width_to_Pixel(b, 0, 0), Round_Long(60 * 0.1 / 100 * 2.5));
    // The program-wide context is not touched by either.
    EXPECT_EQ(Current_Draw_Context.Map_View.View_Scale, 1);
    // This context is shared by the whole program, so the check also relies on no earlier test in
    // the same run leaving a table in it.
    EXPECT_TRUE(Current_Draw_Context.Mark_Shape_Table.empty());
}

}  // namespace
