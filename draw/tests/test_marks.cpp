/*
 * Draws marks, fans, cross marks and tilings into small white images and then measures the pixels
 * by exact colour, since most of what is checked has no other visible result. The fixture owns a
 * drawing context whose shape table and index the tests replace or extend before drawing, so the
 * tables must be in place when the canvas is used. Its helpers build a red, frameless mark and
 * draw it at (50, 50), and the bounding box of the red pixels is compared with sizes worked out by
 * hand. Point generators are called directly and judged by counts and end points.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "draw/line_pattern.h"
#include "draw/marks.h"
#include "draw/primitives.h"
#include "draw/tile_pattern.h"
#include "styles/style_presets.h"
#include "test_support.h"

namespace {

// Pattern colours hold red in the low byte and blue in the third, the reverse of QRgb, so 0x0000ff
// is looked for in the image as qRgb(255, 0, 0).
constexpr int32_t kRed_Marks = 0x0000ff, kBlue_Marks = 0xff0000;

class MarkDrawing : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a test may change these tables without
    // affecting the next one.
    Draw_Context ctx{Program_Style_Presets};
    void SetUp() override {
        Reset_View(ctx, 1, 100);
        Build_Test_Defaults();
        // Shape 0: a filled circle; shape 1: a triangle pointing up; shape 2:
        // a polygon whose part is an ellipse; shape 3: a polyline.
        ctx.Mark_Shape_Table = {1,  0, 0, 0, 100, 100, 1, 1,   1,  1, 3, 0, -100, 87, 50,  -87,
                                50, 1, 1, 1, -1,  0,   0, 100, 50, 1, 2, 2, -100, 0,  100, 0};
        // Offsets into the table where the shapes start: 7 numbers for the circle, 10 for the
        // triangle, 8 for the ellipse and the last 6 for the polyline. Lengthening a shape shifts
        // the offsets after it.
        ctx.Mark_Shape_Index = {0, 7, 17, 25};
    }
    Mark_Info Shape(int shape, int angle = 0) {
        Mark_Info m = Program_Style_Presets.Default_Mark_Info;
        m.Shape = static_cast<int16_t>(shape);
        m.Fill.Line.Main.Color = kRed_Marks;
        // Without a frame the red pixels are the fill alone, so the outline width does not enter
        // the measured boxes.
        m.Frame = Program_Style_Presets.Blank_Line_Pattern;
        m.Font.Angle = angle;
        return m;
    }
    // The mark drawn at the centre of a white image; messages gets what the
    // canvas reported.
    QImage Draw(const Mark_Info& m, double size, int mode = 2, std::vector<std::string>* messages = nullptr) {
        QImage img = White_Image(100, 100);
        QPainter p(&img);
        Draw_Canvas dc(p, ctx);
        Draw_Mark(50, 50, size, m, dc, mode);
        // Replaces the caller's list, so it holds the messages of this one drawing.
        if (messages) *messages = dc.Messages();
        return img;
    }
};

QRect Ink(const QImage& img, QRgb c) {
    QRect r;
    // The empty QRect is null, and united() with a null rectangle returns the other one; the box
    // therefore starts at the first hit and not at (0, 0). With no hit it stays null.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == c) r = r.united(QRect(x, y, 1, 1));
    return r;
}

TEST_F(MarkDrawing, CircleShapeIsOneDeviceCircle) {
    const QImage img = Draw(Shape(0), 10);
    const QRect r = Ink(img, qRgb(255, 0, 0));
    // Both corner points belong to the rectangle, so the disk of half size 10 is 60 - 39 + 1 = 22
    // pixels wide.
    EXPECT_EQ(r, QRect(QPoint(39, 39), QPoint(60, 60)));  // disk enlarged left and top
}

TEST_F(MarkDrawing, TriangleTurnsCounterClockwiseWithTheFontAngle) {
    // Coordinates are percentages of the half size with y downwards: the tip at -100 lands on 50 -
    // 20 = 30, the base at 50 on 50 + 10 = 60.
    const QRect up = Ink(Draw(Shape(1), 20), qRgb(255, 0, 0));
    EXPECT_LT(up.top(), 32);  // tip at the top
    EXPECT_NEAR(up.center().x(), 50, 2);
    const QRect left = Ink(Draw(Shape(1, 90), 20), qRgb(255, 0, 0));
    EXPECT_LT(left.left(), 32);  // tip now at the left
    EXPECT_NEAR(left.center().y(), 50, 2);
    // The base edge has turned to x = 60, so this and the tip near 30 tell a turn to the left from
    // one to the right.
    EXPECT_GT(left.right(), 55);
}

TEST_F(MarkDrawing, OffCentreCirclesTurnWithTheMark) {
    // Shape 4: a small filled circle half the half size to the right.
    ctx.Mark_Shape_Index.push_back(static_cast<int32_t>(ctx.Mark_Shape_Table.size()));
    // The offset was taken before the table grows, so it points at these numbers. At half size 20,
    // 50 percent puts the centre 10 pixels to the right and 20 percent gives a radius of 4.
    ctx.Mark_Shape_Table.insert(ctx.Mark_Shape_Table.end(), {1, 0, 50, 0, 20, 20, 1});
    struct Case {
        int angle;
        QPoint centre;
    } cases[] = {{0, {60, 50}}, {90, {50, 40}}, {180, {40, 50}}, {-90, {50, 60}}};
    for (const Case& c : cases) {
        const QRect r = Ink(Draw(Shape(4, c.angle), 20), qRgb(255, 0, 0));
        EXPECT_NEAR(r.center().x(), c.centre.x(), 1) << c.angle;
        EXPECT_NEAR(r.center().y(), c.centre.y(), 1) << c.angle;
    }
}

TEST_F(MarkDrawing, EllipsePartsAndPolylines) {
    const QRect e = Ink(Draw(Shape(2), 20), qRgb(255, 0, 0));
    // The radii of 100 and 50 percent of 20 give a box of 40 by 20.
    EXPECT_NEAR(e.width(), 40, 2);
    EXPECT_NEAR(e.height(), 20, 2);
    Mark_Info line = Shape(3);
    // Shape() blanks the frame, but a polyline shows only through its frame, so a visible one is
    // put back.
    line.Frame = Program_Style_Presets.Default_Line_Pattern;
    line.Frame.Main.Color = kBlue_Marks;
    const QRect l = Ink(Draw(line, 20), qRgb(0, 0, 255));
    EXPECT_EQ(l.height(), 1);
    // From x = 30 to x = 70 with both ends drawn.
    EXPECT_NEAR(l.width(), 41, 1);
}

TEST_F(MarkDrawing, BrokenFrameMakesACircleAPolygonWithDashes) {
    Mark_Info m = Shape(0);
    m.Frame = Program_Style_Presets.Default_Line_Pattern;
    m.Frame.Main.Style = 1;
    // A drawn piece of 3 followed by an undrawn piece of 3, so about 126 / 2 = 63 pixels should be
    // blue.
    m.Frame.Main.Broken[0] = {true, true, 3, 0, kBlue_Marks};
    m.Frame.Main.Broken[1] = {true, false, 3, 0, kBlue_Marks};
    const QImage img = Draw(m, 20, 1);
    const int dashes = Count_Colour(img, qRgb(0, 0, 255));
    EXPECT_GT(dashes, 40);
    EXPECT_LT(dashes, 100);  // about half the 126-pixel circumference
}

TEST_F(MarkDrawing, ZeroSizesDrawNothingAndReturn) {
    QImage img = White_Image(50, 50);
    std::vector<Device_Point> pts;
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int32_t n = -1;
    {
        // The painter lives in this block so that it has finished with the image before the pixels
        // are counted.
        QPainter p(&img);
        Draw_Canvas dc(p, ctx);
        EXPECT_FALSE(Get_Ellipse_Points(ctx, 10, 10, 0, 0, 0, true, n, pts, 0));
        EXPECT_EQ(n, 0);
        EXPECT_FALSE(Draw_Mark_Circle(10, 10, 0, 5, 0, Program_Style_Presets.Default_Line_Pattern,
                                      Program_Style_Presets.Default_Tile_Pattern, true, dc, 0));
        Draw_Mark(20, 20, 0, Shape(2), dc, 0);
        Draw_Fan(20, 20, 0, 0, 1, Program_Style_Presets.Default_Line_Pattern,
                 Program_Style_Presets.Default_Tile_Pattern, dc, 0);
        EXPECT_TRUE(Get_Fan_Points(20, 20, 0, 0, 1).empty());
    }
    EXPECT_EQ(Count_Colour(img, qRgb(255, 255, 255)), 2500);
    // A huge radius is sampled coarsely instead of exhausting memory.
    EXPECT_TRUE(Get_Ellipse_Points(ctx, 0, 0, 1e9, 1e9, 0, true, n, pts, 2));
    EXPECT_LE(n, 65540);
}

TEST_F(MarkDrawing, WordMarkOfHalfSizeZeroIsDrawnAsSizeOne) {
    Mark_Info m = Program_Style_Presets.Default_Mark_Info;
    m.Kind = 1;
    m.Word = "あ";
    m.Font.Color = kRed_Marks;
    // Whole images are compared, so position, size and colour must agree in the three size modes.
    for (int mode : {0, 1, 2}) EXPECT_EQ(Draw(m, 0, mode), Draw(m, 1, mode)) << mode;
    Reset_View(ctx, 2, 100);  // the word's cell is 2 x the half size in every size mode
    const QImage big = Draw(m, 20);
    const QRect r = Ink(big, qRgb(255, 0, 0));
    EXPECT_NEAR(r.center().x(), 50, 3);
    // Looser than in x, because the ink of a glyph need not lie in the middle of its cell.
    EXPECT_NEAR(r.center().y(), 50, 4);
    EXPECT_GT(r.height(), 25);  // the cell is 40 pixels high
}

TEST_F(MarkDrawing, CirclesOutsideTheViewAreNotDrawnInMapMode) {
    ctx.Map_View.Device_Rect = {0, 0, 100, 100};
    QImage img = White_Image(100, 100);
    QPainter p(&img);
    Draw_Canvas dc(p, ctx);
    // The circle spans 495 to 505, wholly outside the 100 pixel view. Mode 0 skips it and returns
    // false; mode 1 below does not test the view and returns true.
    EXPECT_FALSE(Draw_Mark_Circle(500, 500, 5, 5, 0, Program_Style_Presets.Blank_Line_Pattern,
                                  Program_Style_Presets.Default_Tile_Pattern, true, dc, 0));
    EXPECT_TRUE(Draw_Mark_Circle(500, 500, 5, 5, 0, Program_Style_Presets.Blank_Line_Pattern,
                                 Program_Style_Presets.Default_Tile_Pattern, true, dc, 1));
    // A hatched fill must be skipped in the same way as a plain one.
    Tile_Pattern hatch = Program_Style_Presets.Default_Tile_Pattern;
    hatch.Kind = 1;
    EXPECT_FALSE(Draw_Mark_Circle(500, 500, 5, 5, 0, Program_Style_Presets.Blank_Line_Pattern, hatch, true, dc, 0));
}

TEST_F(MarkDrawing, FanSectors) {
    // Slightly less than 2 pi still counts as a full circle, whose outline must not run through
    // the centre.
    const auto full = Get_Fan_Points(50, 50, 20, 0, 6.283184);
    EXPECT_FALSE(full.front() == (Device_Point{50, 50}));
    EXPECT_EQ(full.front(), (Device_Point{50, 30}));  // 12 o'clock
    const auto quarter = Get_Fan_Points(50, 50, 20, 0, M_PI / 2);
    EXPECT_EQ(quarter.front(), (Device_Point{50, 50}));
    EXPECT_EQ(quarter[1], (Device_Point{50, 30}));
    EXPECT_EQ(quarter[quarter.size() - 2], (Device_Point{70, 50}));  // 3 o'clock, clockwise
    EXPECT_EQ(quarter.back(), (Device_Point{50, 50}));
    // The arc is 20 x 0.05 = 1 pixel long, too short for points between its ends.
    const auto narrow = Get_Fan_Points(50, 50, 20, 1.0, 1.05);
    ASSERT_EQ(narrow.size(), 4u);  // centre, start, end, centre
    EXPECT_EQ(narrow[0], narrow[3]);
}

TEST_F(MarkDrawing, EllipseMapPoints) {
    std::vector<Point_Data> pts;
    int32_t n = 0;
    EXPECT_TRUE(Get_Ellipse_Map_Points(10, 20, 1, 1, 0, n, pts));
    // 2 pi / 0.05 = 125.7, rounded up to 126 steps.
    EXPECT_EQ(n, 127);  // 126 steps of 0.05 plus the closing point
    EXPECT_FLOAT_EQ(pts.front().X, 11);
    EXPECT_FLOAT_EQ(pts.back().X, pts.front().X);
    // Zero radii succeed here, unlike in Get_Ellipse_Points; 2 pi / 0.2 = 31.4 gives 32 steps and
    // the closing point.
    EXPECT_TRUE(Get_Ellipse_Map_Points(10, 20, 0, 0, 0, n, pts));
    EXPECT_EQ(n, 33);  // step capped at 0.2
}

TEST_F(MarkDrawing, CrossMarkExpandsToAFullMark) {
    Cross_Mark cm;
    cm.Kind = 1;
    cm.Word = "駅";
    cm.Font_Name = "ＭＳ 明朝";
    cm.Angle = 29.6f;
    cm.Outline_Color = kBlue_Marks;
    // Built on the default mark and font of the presets it is given.
    Style_Presets styles = Build_Style_Presets("ＭＳ ゴシック");
    // An unusual size, so that finding it in the result shows it came from these presets and not
    // from the program's.
    styles.Default_Font_Info.Size = 17.5f;
    const Mark_Info m = Cross_Mark_to_Mark_Info(cm, kRed_Marks, styles);
    EXPECT_EQ(m.Kind, 1);
    EXPECT_EQ(m.Word, "駅");
    EXPECT_EQ(m.Font.Face, "ＭＳ 明朝");
    // The angle 29.6 is rounded to the nearest degree, not cut to 29.
    EXPECT_EQ(m.Font.Angle, 30);
    EXPECT_EQ(m.Frame.Main.Color, kBlue_Marks);
    EXPECT_EQ(m.Fill.Kind, 8);
    EXPECT_EQ(m.Fill.Line.Main.Color, kRed_Marks);
    EXPECT_EQ(m.Font.Color, kRed_Marks);
    EXPECT_FLOAT_EQ(m.Font.Size, 17.5f);
}

TEST_F(MarkDrawing, MarksAlongLinesAndAsTilings) {
    Line_Pattern lp = Program_Style_Presets.Blank_Line_Pattern;
    lp.Cross.On = true;
    lp.Cross.Part[0].Use = true;
    lp.Cross.Part[0].Kind = 3;
    lp.Cross.Part[0].Length = 10;  // mark size: half size 5
    lp.Cross.Part[0].Interval = 25;
    lp.Cross.Part[0].Color = kRed_Marks;
    lp.Cross.Part[0].Mark.Outline_Color = kRed_Marks;
    QImage img = White_Image(100, 40);
    {
        QPainter p(&img);
        Draw_Canvas dc(p, ctx);
        Draw_Line_2Point(0, 20, 100, 20, lp, dc, 0);
    }
    for (int x : {25, 50, 75}) EXPECT_EQ(img.pixel(x, 20), qRgb(255, 0, 0)) << x;
    // Between the marks ending near 30 and starting near 45; the line itself is blank, so the gap
    // stays white.
    EXPECT_EQ(img.pixel(37, 20), qRgb(255, 255, 255));

    Tile_Pattern tiles = Program_Style_Presets.Default_Tile_Pattern;
    tiles.Kind = 9;
    tiles.Spacing = 20;
    tiles.Line.Main.Width = 8;  // marks of half size 4
    tiles.Line.Main.Color = kBlue_Marks;
    tiles.Mark.Outline_Color = kBlue_Marks;
    QImage area = White_Image(100, 100);
    {
        QPainter p(&area);
        Draw_Canvas dc(p, ctx);
        const Device_Point box[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
        const int32_t four = 4;
        Fill_Tile_Polygon(box, &four, 1, tiles, dc, 0);
    }
    // Rows of even index (y = 0, 40, ...) on the grid columns, odd rows shifted.
    EXPECT_EQ(area.pixel(20, 40), qRgb(0, 0, 255));
    // Odd rows are shifted by half the spacing, 20 + 10 = 30. The point (20, 20) lies 10 from its
    // nearest marks, outside their half size of 4.
    EXPECT_EQ(area.pixel(30, 20), qRgb(0, 0, 255));
    EXPECT_EQ(area.pixel(20, 20), qRgb(255, 255, 255));
}

TEST_F(MarkDrawing, BadShapeTablesAreReadSafelyAndReported) {
    ctx.Mark_Shape_Table = {5, 1, 3, 0};  // shape 0 claims more than the table holds
    ctx.Mark_Shape_Index = {0, 99};       // shape 1 starts beyond it; shape 7 is not listed
    for (int shape : {0, 1, 7}) {
        std::vector<std::string> messages;
        const QImage img = Draw(Shape(shape), 10, 2, &messages);
        EXPECT_EQ(Count_Colour(img, qRgb(255, 255, 255)), 100 * 100) << shape;
        // Comparing the whole list also demands that the fault is reported once per drawing.
        EXPECT_EQ(messages, std::vector<std::string>{"記号の形状" + std::to_string(shape) +
                                                     "を記号の形状データから読めませんでした。"});
    }
    std::vector<std::string> none;
    // The counterpart: a table that ends exactly with the shape's last number is complete and must
    // draw without a message.
    ctx.Mark_Shape_Table = {1, 0, 0, 0, 100, 100, 1};
    ctx.Mark_Shape_Index = {0};
    EXPECT_GT(Count_Colour(Draw(Shape(0), 10, 2, &none), qRgb(255, 0, 0)), 100);
    EXPECT_TRUE(none.empty());
}

}  // namespace
