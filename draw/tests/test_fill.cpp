#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "draw/hatch_geometry.h"
#include "draw/line_pattern.h"
#include "draw/tile_pattern.h"
#include "styles/style_presets.h"
#include "test_support.h"

namespace {

constexpr int32_t kRed_Fill = 0x0000ff;
const QRgb kRedRgb_Fill = qRgb(255, 0, 0);

class TileFills : public ::testing::Test {
protected:
    Draw_Context ctx{Program_Style_Presets};
    void SetUp() override {
        Reset_View(ctx, 1, 100);  // 1 percent = 1 pixel
        Build_Test_Defaults();
        ctx.Draw_MinLineWidth = 1;
    }
    // A white w x h image with the polygon filled by the tile.
    QImage Fill(const Tile_Pattern& t, std::vector<Device_Point> ring, int w = 60, int h = 60) {
        QImage img = White_Image(w, h);
        QPainter p(&img);
        Draw_Canvas dc(p, ctx);
        const int32_t n = static_cast<int32_t>(ring.size());
        Fill_Tile_Polygon(ring.data(), &n, 1, t, dc, 0);
        return img;
    }
    Tile_Pattern Hatch(int kind, float spacing) {
        Tile_Pattern t = Program_Style_Presets.Default_Tile_Pattern;
        t.Kind = static_cast<int16_t>(kind);
        t.Spacing = spacing;
        t.Line.Main.Color = kRed_Fill;
        return t;
    }
};

TEST_F(TileFills, HorizontalLinesFallOnDeviceMultiplesOfTheSpacing) {
    // Two neighbouring boxes: their rows are the same device rows.
    const auto a = Make_Hatch_Lines(0, 0, 13, 50, 47, 10);
    const auto b = Make_Hatch_Lines(0, 50, 21, 90, 60, 10);
    for (const auto* v : {&a, &b})
        for (const Hatch_Segment& h : *v) EXPECT_EQ(std::fmod(h.Y1, 10.0f), 0) << h.Y1;
    EXPECT_FLOAT_EQ(a.front().Y1, 0);  // one spacing above the row at or before the top
    EXPECT_FLOAT_EQ(a.back().Y1, 40);
    const auto v = Make_Hatch_Lines(1, 13, 0, 47, 10, 10);
    EXPECT_FLOAT_EQ(v.front().X1, 0);
    EXPECT_TRUE(Make_Hatch_Lines(0, 0, 0, 10, 10, 0).empty());  // zero spacing: no grid
    EXPECT_TRUE(Make_Dot_Grid(0, 0, 10, 10, 0).empty());
}

TEST_F(TileFills, DiagonalsStayOnTheGridAndAreCutToTheBox) {
    const double d = std::sqrt(2.0) * 10;
    for (int dir : {2, 3}) {
        const auto lines = Make_Hatch_Lines(dir, 3, 7, 93, 88, 10);
        ASSERT_FALSE(lines.empty());
        for (const Hatch_Segment& h : lines) {
            EXPECT_GE(h.Y1, -1e-3);  // the top edge is moved down to a multiple of d
            EXPECT_LE(h.Y2, 88 + 1e-3);
            // 45 degrees: |dx| = dy.
            EXPECT_NEAR(std::abs(h.X2 - h.X1), h.Y2 - h.Y1, 1.5);
            const double c = dir == 3 ? h.Y1 - h.X1 : h.Y1 + h.X1;
            const double r = std::fmod(std::fmod(c, d) + d, d);
            EXPECT_TRUE(r < 1.5 || d - r < 1.5) << c;
        }
    }
}

TEST_F(TileFills, DotsAreStaggeredByHalfASpacing) {
    const auto dots = Make_Dot_Grid(0, 0, 40, 30, 10);
    std::map<float, std::vector<float>> rows;
    for (const Point_Data& p : dots) rows[p.Y].push_back(p.X);
    ASSERT_GE(rows.size(), 3u);
    auto it = rows.begin();
    const float first_row_x = it->second.front();
    ++it;
    EXPECT_FLOAT_EQ(std::abs(it->second.front() - first_row_x), 5);
    for (const Point_Data& p : dots) EXPECT_EQ(std::fmod(p.Y, 10.0f), 0);
}

TEST_F(TileFills, NeighbouringPolygonsJoinTheirHatch) {
    QImage img = White_Image(100, 60);
    {
        QPainter p(&img);
        Draw_Canvas dc(p, ctx);
        const Device_Point left[] = {{0, 3}, {50, 3}, {50, 57}, {0, 57}};
        const Device_Point right[] = {{50, 11}, {100, 11}, {100, 50}, {50, 50}};
        const int32_t four = 4;
        Fill_Tile_Polygon(left, &four, 1, Hatch(1, 10), dc, 0);
        Fill_Tile_Polygon(right, &four, 1, Hatch(1, 10), dc, 0);
    }
    for (int y : {20, 30, 40}) {
        EXPECT_EQ(img.pixel(49, y), kRedRgb_Fill) << y;
        EXPECT_EQ(img.pixel(51, y), kRedRgb_Fill) << y;
    }
    EXPECT_EQ(img.pixel(25, 25) & 0xffffff, 0xffffffu);
}

TEST_F(TileFills, HolesStayUnfilledForSolidAndHatch) {
    const Device_Point ring[] = {{0, 0}, {60, 0}, {60, 60}, {0, 60}, {20, 20}, {40, 20}, {40, 40}, {20, 40}};
    const int32_t counts[] = {4, 4};
    for (int kind : {8, 5}) {
        QImage img = White_Image(60, 60);
        {
            QPainter p(&img);
            Draw_Canvas dc(p, ctx);
            Fill_Tile_Polygon(ring, counts, 2, Hatch(kind, 2), dc, 0);
            EXPECT_EQ(dc.Clip_Depth(), 0);
        }
        EXPECT_EQ(Count_Colour(img.copy(21, 21, 18, 18), kRedRgb_Fill), 0) << kind;
        EXPECT_GT(Count_Colour(img.copy(2, 2, 16, 16), kRedRgb_Fill), 20) << kind;
    }
}

TEST_F(TileFills, ZeroSpacingAndUnknownKindsDrawNoHatch) {
    QImage img = White_Image(50, 50);
    {
        QPainter p(&img);
        Draw_Canvas dc(p, ctx);
        const Device_Point box[] = {{0, 0}, {50, 0}, {50, 50}, {0, 50}};
        const int32_t four = 4;
        Tile_Pattern t = Hatch(1, 0);
        t.Back_On = true;
        t.Back_Color = 0x00ff00;
        Fill_Tile_Polygon(box, &four, 1, t, dc, 0);  // background only
        Fill_Tile_Polygon(box, &four, 1, Hatch(12, 5), dc, 0);
        Fill_Tile_Polygon(box, &four, 1, Hatch(7, 5), dc, 0);
    }
    EXPECT_EQ(Count_Colour(img, qRgb(0, 255, 0)), 2500);
}

TEST_F(TileFills, TileBoxTurnsAboutItsCentre) {
    auto box = [&](int angle) {
        QImage img = White_Image(100, 100);
        QPainter p(&img);
        Draw_Canvas dc(p, ctx);
        Draw_Tile_Box(30, 40, 70, 60, angle, Program_Style_Presets.Blank_Line_Pattern, Hatch(8, 1), dc, 0);
        return img;
    };
    const QImage flat = box(0);
    EXPECT_EQ(flat.pixel(32, 42), kRedRgb_Fill);
    EXPECT_EQ(flat.pixel(50, 35) & 0xffffff, 0xffffffu);
    const QImage turned = box(90);  // now 20 wide and 40 high about (50, 50)
    EXPECT_EQ(turned.pixel(50, 33), kRedRgb_Fill);
    EXPECT_EQ(turned.pixel(33, 50) & 0xffffff, 0xffffffu);
}

TEST_F(TileFills, TurnedBoxAndFrameOnlyBox) {
    QImage img = White_Image(100, 100);
    {
        QPainter p(&img);
        Draw_Canvas dc(p, ctx);
        Line_Pattern frame = Set_LinePattern_Color(Program_Style_Presets.Default_Line_Pattern, 0xff0000);
        Draw_Tile_Box(20, 40, 80, 60, 30, frame, Hatch(8, 1), dc, 0);
    }
    // The corner (-30, -10) about the centre (50, 50), turned 30 degrees
    // counter-clockwise on screen.
    double x = -30, y = -10;
    Rotate_Point(x, y, -30.0);
    const int cx = Round_Long(50 + x * 0.9), cy = Round_Long(50 + y * 0.9);
    EXPECT_EQ(img.pixel(cx, cy), kRedRgb_Fill);
    EXPECT_EQ(img.pixel(22, 42) & 0xffffff, 0xffffffu);  // the unturned corner is empty
    EXPECT_GT(Count_Colour(img, qRgb(0, 0, 255)), 100);  // the frame

    QImage framed = White_Image(100, 100);
    {
        QPainter p(&framed);
        Draw_Canvas dc(p, ctx);
        Draw_Tile_Box(20, 40, 80, 60, 0, Set_LinePattern_Color(Program_Style_Presets.Default_Line_Pattern, kRed_Fill),
                      Hatch(7, 1), dc, 0);
    }
    EXPECT_EQ(framed.pixel(50, 50) & 0xffffff, 0xffffffu);
    EXPECT_EQ(framed.pixel(50, 40), kRedRgb_Fill);
}

TEST_F(TileFills, BrokenHatchLinesRestartTheirCycleOnEachLine) {
    Tile_Pattern t = Hatch(2, 10);
    t.Line.Main.Style = 1;
    t.Line.Main.Broken[0] = {true, true, 4, 0, kRed_Fill};
    t.Line.Main.Broken[1] = {true, false, 4, 0, kRed_Fill};
    const QImage img = Fill(t, {{0, 0}, {60, 0}, {60, 60}, {0, 60}});
    // Every vertical line shows the same dash rows.
    for (int x : {10, 20, 30, 40}) {
        for (int y = 5; y < 55; ++y) EXPECT_EQ(img.pixel(x, y), img.pixel(10, y)) << x << "," << y;
    }
}

TEST_F(TileFills, CrossHatchDrawsVerticalLinesFirst) {
    // Double lines with a green band: where a vertical and a horizontal line
    // cross, the line drawn last covers the other's side lines with its band.
    Tile_Pattern t = Hatch(5, 30);
    t.Line.Main.Width = 1;
    t.Line.Parallel.On = true;
    t.Line.Parallel.Distance = 6;
    t.Line.Parallel.Fill_On = true;
    t.Line.Parallel.Fill_Color = 0x00ff00;
    const QImage img = Fill(t, {{0, 0}, {60, 0}, {60, 60}, {0, 60}});
    EXPECT_EQ(img.pixel(27, 20), kRedRgb_Fill);          // a side of the vertical line at x = 30
    EXPECT_EQ(img.pixel(20, 27), kRedRgb_Fill);          // a side of the horizontal line at y = 30
    EXPECT_EQ(img.pixel(27, 30), qRgb(0, 255, 0));  // vertical side under the horizontal band
    EXPECT_EQ(img.pixel(30, 27), kRedRgb_Fill);          // horizontal side over the vertical band
}

TEST_F(TileFills, SamplesShowTheTileOrItsCaption) {
    QImage box(60, 30, QImage::Format_ARGB32_Premultiplied);
    Draw_Tile_Sample(box, Hatch(8, 1), ctx);
    EXPECT_EQ(Count_Colour(box, kRedRgb_Fill), 1800);
    Draw_Tile_Sample(box, Hatch(7, 1), ctx);
    EXPECT_GT(Count_Colour(box, qRgb(0, 0, 0)), 5);  // "空白"
    Line_Pattern none = Program_Style_Presets.Blank_Line_Pattern;
    Draw_LinePattern_Sample(box, none, ctx);
    EXPECT_GT(Count_Colour(box, qRgb(0, 0, 0)), 5);  // "透明"
    Line_Pattern red = Set_LinePattern_Color_Width(Program_Style_Presets.Default_Line_Pattern, kRed_Fill, 0);
    Draw_LinePattern_Sample(box, red, ctx);
    EXPECT_EQ(box.pixel(30, 15), kRedRgb_Fill);
}

// True when every pixel of a inside a one-pixel border has its colour in
// the 3 x 3 neighbourhood of the same place in b.
bool Within_A_Pixel_Of(const QImage& a, const QImage& b) {
    for (int y = 1; y + 1 < a.height(); ++y)
        for (int x = 1; x + 1 < a.width(); ++x) {
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) found = a.pixel(x, y) == b.pixel(x + dx, y + dy);
            if (!found) return false;
        }
    return true;
}

TEST_F(TileFills, ExtremeZoomHatchIsLimitedToTheView) {
    // A polygon a million times the canvas gives the canvas the hatch of one
    // just around it: the grid is the device's, and the parts far beyond the
    // view are left out or cut off before anything is drawn.  Diagonals come
    // from other rounded ends, so they may lie one pixel over.
    const std::vector<Device_Point> huge = {
        {-1000000000, -1000000000}, {1000000000, -1000000000}, {1000000000, 1000000000}, {-1000000000, 1000000000}};
    const std::vector<Device_Point> around = {{-20, -20}, {220, -20}, {220, 220}, {-20, 220}};
    for (int kind : {0, 1, 2, 3, 4, 5, 6}) {
        const QImage far = Fill(Hatch(kind, 3), huge, 200, 200), near = Fill(Hatch(kind, 3), around, 200, 200);
        if (kind == 3 || kind == 4 || kind == 6) {
            EXPECT_TRUE(Within_A_Pixel_Of(far, near)) << kind;
            EXPECT_TRUE(Within_A_Pixel_Of(near, far)) << kind;
            EXPECT_NEAR(Count_Colour(far, kRedRgb_Fill), Count_Colour(near, kRedRgb_Fill), Count_Colour(near, kRedRgb_Fill) / 10)
                << kind;
        } else {
            EXPECT_EQ(far, near) << kind;
        }
        EXPECT_GT(Count_Colour(far, kRedRgb_Fill), 4000) << kind;
    }
}

}  // namespace
