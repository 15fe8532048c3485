// The figures: what each kind draws, and the Drawn flag the figure editor
// hit-tests by.
#include "accessories/figures.h"
#include "draw/pictures.h"
#include "mapdata/projection.h"
#include "proj_fixture.h"

using namespace acc_test;

namespace {

const int32_t Red = RGB_Value(255, 0, 0);

// The columns and rows holding red pixels.
QRect Red_Extent(const QImage& img) {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qRed(img.pixel(x, y)) > 200 && qGreen(img.pixel(x, y)) < 60) r |= QRect(x, y, 1, 1);
    return r;
}

struct Figure_Drawing : Test_Drawing {
    Figure_Lists& F() { return out.Figures; }
    int32_t Add_Index(int16_t kind, int32_t num) {
        F().Fig_Index.push_back(Fig_Index_Item{kind, num, 0, 0, 0});
        return static_cast<int32_t>(F().Fig_Index.size()) - 1;
    }
    int32_t Add_Text(const std::string& text, bool individual, const std::vector<Point_Data>& at) {
        Fig_Text_Info t;
        t.Text = text;
        t.Individual = individual ? -1 : 0;
        Points_to_TabText(t.X_List, t.Y_List, static_cast<int32_t>(at.size()), at);
        t.Font = Program_Style_Presets.Default_Font_Info;
        t.Font.Size = 12;
        F().Fig_Text.push_back(t);
        return Add_Index(Fig_Kind_Text, static_cast<int32_t>(F().Fig_Text.size()) - 1);
    }
    int16_t Drawn(int32_t n) { return F().Fig_Index[static_cast<size_t>(n)].Drawn; }
};

}  // namespace

TEST(Figures, TextCharactersAtTheirPoints) {
    Fig_Text_Info t;
    t.Text = "日本海";
    t.Individual = -1;
    std::vector<Point_Data> at{{10, 10}, {20, 20}}, points;
    Points_to_TabText(t.X_List, t.Y_List, 2, at);
    std::vector<std::string> strings;
    EXPECT_EQ(Get_Fig_Text_Chars(t, points, strings), 2);
    EXPECT_EQ(strings, (std::vector<std::string>{"日", "本"}));  // the third is not drawn
    t.Text = "A";
    EXPECT_EQ(Get_Fig_Text_Chars(t, points, strings), 2);
    EXPECT_EQ(strings, (std::vector<std::string>{"A", ""}));
    t.Individual = 0;
    EXPECT_EQ(Get_Fig_Text_Chars(t, points, strings), 1);
    EXPECT_EQ(strings, (std::vector<std::string>{"A"}));
    t.X_List = t.Y_List = "";
    EXPECT_EQ(Get_Fig_Text_Chars(t, points, strings), 0);
}

TEST(Figures, DrawnFlags) {
    Figure_Drawing d;
    const int32_t inside = d.Add_Text("湖", false, {{100, 100}});
    const int32_t outside = d.Add_Text("山", false, {{-500, -500}, {900, 900}});
    const int32_t unknown = d.Add_Index(5, 0);
    d.F().Fig_Index[static_cast<size_t>(unknown)].Drawn = -1;
    d.F().Fig_Index[static_cast<size_t>(outside)].Drawn = -1;
    for (int32_t n : {inside, outside, unknown, 99}) Draw_Figure(d.Pass(), d.measure, n);
    EXPECT_EQ(d.Drawn(inside), -1);
    EXPECT_EQ(d.Drawn(outside), 0);
    EXPECT_EQ(d.Drawn(unknown), -1);  // a kind without a drawer keeps its flag

    // Point marks all outside the view: not drawn, even with their legend entry in view.
    Fig_Point_Info p;
    p.Mark = Program_Style_Presets.Default_Mark_Info;
    p.Mark.Font.Size = 6;
    p.First_Point = 0;
    p.Point_Num = 2;
    d.F().Fig_Point_Points = {{-100, -100}, {-200, 50}};
    p.Legend_On = -1;
    p.Legend_X = 50;
    p.Legend_Y = 50;
    p.Caption = "観測点";
    p.Caption_Font = Program_Style_Presets.Default_Font_Info;
    d.F().Fig_Point.push_back(p);
    const int32_t point = d.Add_Index(Fig_Kind_Point, 0);
    Draw_Figure(d.Pass(), d.measure, point);
    EXPECT_EQ(d.Drawn(point), 0);
    d.F().Fig_Point_Points[1] = {200, 50};
    Draw_Figure(d.Pass(), d.measure, point);
    EXPECT_EQ(d.Drawn(point), -1);
    // Points beyond the pool are passed over.
    d.F().Fig_Point[0].Point_Num = 40;
    Draw_Figure(d.Pass(), d.measure, point);
    EXPECT_EQ(d.Drawn(point), -1);
}

TEST(Figures, LinesCurvesAndHeads) {
    Figure_Drawing d;
    Fig_Line_Info l;
    l.Line_Pat = Set_LinePattern_Color_Width(Program_Style_Presets.Default_Line_Pattern, Red, 2);
    l.Spline = -1;  // two points: drawn straight all the same
    l.First_Point = 0;
    l.Point_Num = 2;
    l.Bounds = {50, 100, 250, 100};
    d.F().Fig_Line_Points = {{50, 100}, {250, 100}};
    d.F().Fig_Line.push_back(l);
    const int32_t line = d.Add_Index(Fig_Kind_Line, 0);
    Draw_Figure(d.Pass(), d.measure, line);
    EXPECT_EQ(d.Drawn(line), -1);
    const QRect r = Red_Extent(d.Finish());
    EXPECT_NEAR(r.left(), 50, 1);  // the cap reaches half the width beyond the ends
    EXPECT_NEAR(r.right(), 250, 1);
    EXPECT_LE(r.height(), 3);

    // A line out of view is not drawn; a filled head on a line whose last
    // points coincide takes its direction from the first distinct point.
    Figure_Drawing e;
    l.Bounds = {500, 500, 600, 600};
    e.F().Fig_Line = {l};
    e.F().Fig_Line_Points = {{500, 500}, {600, 600}};
    const int32_t away = e.Add_Index(Fig_Kind_Line, 0);
    Draw_Figure(e.Pass(), e.measure, away);
    EXPECT_EQ(e.Drawn(away), 0);
    l.Bounds = {50, 50, 250, 150};
    l.Spline = 0;
    l.Point_Num = 4;
    l.Arrow = Arrow_Info{true, true, 1, 60, 1.5f, 1};
    e.F().Fig_Line = {l};
    e.F().Fig_Line_Points = {{50, 150}, {150, 50}, {250, 150}, {250, 150}};
    Draw_Figure(e.Pass(), e.measure, away);
    EXPECT_EQ(e.Drawn(away), -1);
    // All points on one spot: the line is drawn, the heads are left out.
    e.F().Fig_Line_Points.assign(4, Point_Data{100, 100});
    Draw_Figure(e.Pass(), e.measure, away);
    EXPECT_EQ(e.Drawn(away), -1);
    EXPECT_TRUE(e.Pass().DC.Messages().empty());
}

TEST(Figures, CirclesWidenByTheProjectionScale) {
    Figure_Drawing d;
    Make_LatLong_Map(d.map, Map_Projection::Mercator);
    const Point_Data c = To_Map(d.map, 137, 60);
    d.ctx.Map_View.View_Rect = d.ctx.Map_View.Visible_Rect = {c.X - 200, c.Y - 150, c.X + 200, c.Y + 150};
    Fig_Circle_Info f;
    f.X = c.X;
    f.Y = c.Y;
    f.Radius_Red = f.Radius_Blue = 20;
    f.Line_Pat = Set_LinePattern_Color_Width(Program_Style_Presets.Default_Line_Pattern, Red, 0);
    f.Fill_Tile = Program_Style_Presets.Blank_Tile_Pattern;
    d.F().Fig_Circle.push_back(f);
    const int32_t n = d.Add_Index(Fig_Kind_Circle, 0);
    Draw_Figure(d.Pass(), d.measure, n);
    EXPECT_EQ(d.Drawn(n), -1);
    const QRect r = Red_Extent(d.Finish());
    EXPECT_NEAR(r.width(), 2 * 20 / std::cos(60 * 3.141592 / 180), 2);  // 80 pixels across at 60 degrees north
}

TEST(Figures, ImagesKeepTheirSizeOnTheMap) {
    Figure_Drawing d;
    d.ctx.Map_View.View_Scale = 2;
    d.ctx.Map_View.Size_Factor = 3;  // symbols grow with it, image figures do not
    QImage pic(10, 10, QImage::Format_RGB32);
    pic.fill(QColor(255, 0, 0));
    d.ctx.Draw_Pictures.Info = {Picture_Info{10, 10, false, 0, false, 0}};
    d.ctx.Draw_Pictures.Fig = {pic};
    Make_Gazo_Mask(d.ctx.Draw_Pictures, 0);
    Fig_Image_Info f;
    f.X = 50;
    f.Y = 50;
    f.Picture = 0;
    f.Size = 10;
    f.Border_Line = Program_Style_Presets.Blank_Line_Pattern;
    d.F().Fig_Image.push_back(f);
    const int32_t n = d.Add_Index(Fig_Kind_Image, 0);
    Draw_Figure(d.Pass(), d.measure, n);
    EXPECT_EQ(d.Drawn(n), -1);
    const QRect r = Red_Extent(d.Finish());
    EXPECT_EQ(r.width(), 20);
    EXPECT_EQ(r.height(), 20);

    // No such picture, or a picture without width: nothing, not drawn.
    Figure_Drawing e;
    e.F().Fig_Image = {f};
    const int32_t m = e.Add_Index(Fig_Kind_Image, 0);
    Draw_Figure(e.Pass(), e.measure, m);
    EXPECT_EQ(e.Drawn(m), 0);
    e.ctx.Draw_Pictures.Info = {Picture_Info{0, 10, false, 0, false, 0}};
    e.ctx.Draw_Pictures.Fig = {pic};
    Draw_Figure(e.Pass(), e.measure, m);
    EXPECT_EQ(e.Drawn(m), 0);
}
