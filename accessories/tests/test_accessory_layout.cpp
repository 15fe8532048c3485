// The accessories of a new map as the output window draws them: the map
// fitted to canvases of several sizes, the base size, the fonts and the
// accessory places a new map gets, texts measured with the installed fonts
// of the canvas.  The rectangles drawn (the legends, the scale bar, the
// title) stand inside the canvas over none of each other, and off the
// map's objects where the canvas leaves room for them.
#include "accessory_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "accessories/scale_bar.h"
#include "accessories/standard_drawer.h"
#include "accessories/title_text.h"
#include "draw/accessory_defaults.h"
#include "draw/accessory_pass.h"
#include "draw/text_draw.h"
#include "draw/view_fit.h"
#include "draw/view_transform.h"

using namespace acc_test;

namespace {

struct Named_Box {
    std::string Name;
    Legend_Box Box;
};

std::string Describe(const Legend_Box& b) {
    std::ostringstream s;
    s << "(" << b.X1 << "," << b.Y1 << ")-(" << b.X2 << "," << b.Y2 << ")";
    return s.str();
}

bool Apart(const Legend_Box& a, const Legend_Box& b) {
    return a.X2 <= b.X1 || b.X2 <= a.X1 || a.Y2 <= b.Y1 || b.Y2 <= a.Y1;
}

// A map of the extent fitted to a w x h canvas as a new map is shown: the
// base size from the extent, the output defaults of new data (accessories
// fixed to the window), every accessory at its default place.
struct Program_Drawing : Test_Drawing {
    Canvas_Text_Measure fonts;
    std::vector<bool> defaults;
    int32_t layer = -1, item = -1;

    Program_Drawing(int w, int h, const Rect_Data& extent) : Test_Drawing(w, h) {
        Init_New_Data_View_Options(out, Program_Style_Presets);
        Init_Accessory_Defaults(out, map, Program_Style_Presets);
        Screen_View& v = ctx.Map_View;
        v.Map_Extent = v.View_Rect = v.Visible_Rect = extent;
        ctx.Base_Size = float(std::sqrt(double(extent.X2 - extent.X1) * double(extent.Y2 - extent.Y1)));
        v.Size_Factor = Get_View_Size_Ratio(v, ctx.Base_Size, Style().Acc_Base);
        EXPECT_TRUE(Fit_Map_to_Screen(float(w), float(h), v));
        v.Sample_Scale = v.View_Scale;
        v.Device_Rect = {0, 0, w, h};
        map.Current_Map_Info.Coordinate.System = System_None;
        map.Current_Map_Info.Scale_Value = 1;
    }
    // The item (texts, classes by lower bounds; none: categories) shown with
    // its legend at the default place and the item's title as the map title.
    void Show(const std::string& title, const std::string& unit, const std::vector<std::string>& texts,
              const std::vector<double>& bounds) {
        layer = Add_Test_Layer("都道府県", Layer_Area, int32_t(texts.size()));
        item = Add_Test_Item(layer, title, unit, texts, Solo_Mode::Paint);
        if (!bounds.empty()) Set_Classes(layer, item, bounds);
        ad.Data_Info.Current_Layer = layer;
        ad.Layers[size_t(layer)].Current_Item = item;
        record.Legend_Settings.push_back(Item_Entry(layer, item, 0));
        Style().Legend_Style.Position_Num = 1;
        Init_Accessory_Position(ctx, Style(), out.Legend_Positions, image.width(), image.height(), &defaults);
        Pass().Legend_Default_Places = &defaults;
        Pass().Accessory_Places = &Style();
    }
    void Draw_Accessory_Pass() {
        Standard_Accessory_Drawer drawer(fonts, Program_Tile_Services);
        Draw_Accessories(Pass(), drawer, false);
    }
    // The rectangles of what the pass drew, measured with the same fonts.
    std::vector<Named_Box> Drawn_Boxes() {
        std::vector<Named_Box> boxes;
        Legend_Env env(Pass(), fonts);
        for (int32_t i = 0; i < int32_t(record.Legend_Settings.size()); ++i)
            if (const std::optional<Legend_Layout> l = Layout_Legend(env, i))
                boxes.push_back({"legend " + std::to_string(i), Get_Legend_Box(env, *l)});
        if (const std::optional<Scale_Bar_Layout> s = Layout_Scale_Bar(Pass(), fonts); s && s->In_View)
            boxes.push_back({"scale bar", {s->Box_X1, s->Box_Y1, s->Box_X2, s->Box_Y2}});
        if (const std::optional<Title_Layout> t = Layout_Title(Pass(), fonts); t && t->Size.Width > 0) {
            const double hw = t->Size.Width / 2.0, hh = t->Size.Height / 2.0;
            boxes.push_back({"title", {t->X - hw, t->Y - hh, t->X + hw, t->Y + hh}});
        }
        return boxes;
    }
    // The map's objects on the canvas: the extent of the map.
    Legend_Box Map_Box() const {
        const Rect_Data& e = ctx.Map_View.Map_Extent;
        return {double(MapX_to_ScrX(ctx, e.X1)), double(MapY_to_ScrY(ctx, e.Y1)), double(MapX_to_ScrX(ctx, e.X2)),
                double(MapY_to_ScrY(ctx, e.Y2))};
    }
    // Whether a w x h box fits inside the canvas off the map and off the
    // boxes given (those of the other accessories).
    bool Room_Off_The_Map(double w, double h, const std::vector<Named_Box>& others) const {
        const Legend_Box m = Map_Box();
        const double W = image.width(), H = image.height();
        std::vector<double> xs{0, W - w, m.X1 - w, m.X2}, ys{0, H - h, m.Y1 - h, m.Y2};
        for (const Named_Box& o : others) {
            xs.insert(xs.end(), {o.Box.X1 - w, o.Box.X2});
            ys.insert(ys.end(), {o.Box.Y1 - h, o.Box.Y2});
        }
        for (const double x : xs)
            for (const double y : ys) {
                const Legend_Box b{x, y, x + w, y + h};
                if (x < 0 || y < 0 || x + w > W || y + h > H || !Apart(b, m)) continue;
                if (std::all_of(others.begin(), others.end(), [&](const Named_Box& o) { return Apart(b, o.Box); }))
                    return true;
            }
        return false;
    }
    void Shot(const std::string& name) {
        if (const char* k = std::getenv("ZV_SHOT"))
            Finish().save(QString::fromStdString(std::string(k) + "/" + name + ".png"));
    }
};

// Every box inside the canvas (with all_fit, else those not larger than
// it), and none over another.
void Expect_Inside_And_Apart(const std::vector<Named_Box>& boxes, int w, int h, bool all_fit = false) {
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Named_Box& a = boxes[i];
        if (all_fit || (a.Box.X2 - a.Box.X1 <= w && a.Box.Y2 - a.Box.Y1 <= h)) {
            EXPECT_TRUE(a.Box.X1 >= 0 && a.Box.Y1 >= 0 && a.Box.X2 <= w && a.Box.Y2 <= h)
                << a.Name << " " << Describe(a.Box) << " outside the canvas";
        }
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_TRUE(Apart(a.Box, boxes[j].Box))
                << a.Name << " " << Describe(a.Box) << " over the " << boxes[j].Name << " " << Describe(boxes[j].Box);
    }
}

struct Canvas {
    int W, H;
};
const Canvas Canvases[] = {{800, 600}, {1024, 768}, {640, 480}, {1280, 720}, {600, 800}, {1000, 400}};
// A tall map (as Japan's prefectures) and a wide one.
const Rect_Data Extents[] = {{0, 0, 1000, 1150}, {0, 0, 1600, 900}};

std::string Case_Name(const Canvas& c, const Rect_Data& e) {
    return std::to_string(c.W) + "x" + std::to_string(c.H) + " map " + std::to_string(int(e.X2)) + "x" +
           std::to_string(int(e.Y2));
}

}  // namespace

// A legend of the 47 prefectures, taller than every canvas, takes columns
// that stand off the scale bar and the title.
TEST(AccessoryLayout, ALegendOfManyCategoriesCoversNoOtherAccessory) {
    for (const Canvas& c : Canvases)
        for (const Rect_Data& e : Extents) {
            SCOPED_TRACE(Case_Name(c, e));
            Program_Drawing d(c.W, c.H, e);
            d.Show("都道府県", "CAT", {std::begin(Prefecture_Names), std::end(Prefecture_Names)}, {});
            d.Draw_Accessory_Pass();
            const std::vector<Named_Box> boxes = d.Drawn_Boxes();
            ASSERT_EQ(boxes.size(), 3u);
            Expect_Inside_And_Apart(boxes, c.W, c.H, true);
            // A second drawing leaves every accessory where the first put it.
            const Accessory_Setting placed = d.Style();
            const std::vector<Point_Data> legends = d.out.Legend_Positions;
            const float column = d.record.Legend_Settings[0].Column_Height;
            d.Draw_Accessory_Pass();
            EXPECT_EQ(d.Style().Title.X, placed.Title.X);
            EXPECT_EQ(d.Style().Title.Y, placed.Title.Y);
            EXPECT_EQ(d.Style().Scale_Bar.X, placed.Scale_Bar.X);
            EXPECT_EQ(d.Style().Scale_Bar.Y, placed.Scale_Bar.Y);
            EXPECT_EQ(d.out.Legend_Positions[0].X, legends[0].X);
            EXPECT_EQ(d.out.Legend_Positions[0].Y, legends[0].Y);
            EXPECT_EQ(d.record.Legend_Settings[0].Column_Height, column);
            if (c.W == 800) d.Shot("layout_47_" + std::to_string(int(e.X2)));
        }
}

// A title wider than half the canvas: it and the scale bar stand apart.
// The one the user put (here the scale bar) stays; the other moves.
TEST(AccessoryLayout, ALongTitleAndTheScaleBarStandApart) {
    for (const bool bar_put : {false, true})
        for (const Canvas& c : Canvases)
            for (const Rect_Data& e : Extents) {
                SCOPED_TRACE(Case_Name(c, e) + (bar_put ? " scale bar put by the user" : ""));
                Program_Drawing d(c.W, c.H, e);
                d.Show("都道府県別の人口に占める六十五歳以上の割合", "%", {"10", "20", "30"}, {25, 15, 0});
                ASSERT_TRUE(d.Style().Title.Default_Place && d.Style().Scale_Bar.Default_Place);
                d.Style().Scale_Bar.Default_Place = !bar_put;
                const ScaleBar_Setting put = d.Style().Scale_Bar;
                d.Draw_Accessory_Pass();
                const std::vector<Named_Box> boxes = d.Drawn_Boxes();
                ASSERT_EQ(boxes.size(), 3u);
                if (bar_put) {
                    EXPECT_EQ(d.Style().Scale_Bar.X, put.X);
                    EXPECT_EQ(d.Style().Scale_Bar.Y, put.Y);
                    // Only the boxes that the drawing moved need be inside.
                    for (size_t i = 0; i < boxes.size(); ++i)
                        for (size_t j = i + 1; j < boxes.size(); ++j)
                            EXPECT_TRUE(Apart(boxes[i].Box, boxes[j].Box)) << boxes[i].Name << " " << boxes[j].Name;
                } else {
                    Expect_Inside_And_Apart(boxes, c.W, c.H);
                }
                if (c.W == 800 && e.X2 == 1000 && !bar_put) d.Shot("layout_title");
            }
}

// A legend of large values is wide.  Where the canvas has room for it off
// the map it stands there; one wider than the canvas (values of 1e300
// written out in full) still covers neither the title nor the scale bar.
TEST(AccessoryLayout, AWideLegendStandsOffTheMapWhereThereIsRoom) {
    int off_the_map = 0;
    for (const double top : {1e15, 1e300})
        for (const Canvas& c : Canvases)
            for (const Rect_Data& e : Extents) {
                SCOPED_TRACE(Case_Name(c, e) + " values to " + std::to_string(top));
                Program_Drawing d(c.W, c.H, e);
                d.Show("推計値", "", {"1", "2", "3"}, {0.8 * top, 0.3 * top, 0});
                d.Draw_Accessory_Pass();
                const std::vector<Named_Box> boxes = d.Drawn_Boxes();
                ASSERT_EQ(boxes.size(), 3u);
                Expect_Inside_And_Apart(boxes, c.W, c.H);
                const Legend_Box& legend = boxes[0].Box;
                const std::vector<Named_Box> others(boxes.begin() + 1, boxes.end());
                if (d.Room_Off_The_Map(legend.X2 - legend.X1, legend.Y2 - legend.Y1, others)) {
                    ++off_the_map;
                    EXPECT_TRUE(Apart(legend, d.Map_Box()))
                        << "legend " << Describe(legend) << " over the map " << Describe(d.Map_Box());
                }
                if (c.W == 600 && e.X2 == 1600) d.Shot(top > 1e100 ? "layout_widest" : "layout_wide");
            }
    EXPECT_GT(off_the_map, 0);  // the cases include canvases with room off the map
}

// What cannot be cut to fit is still read from its start: a title wider
// than the canvas is wrapped inside it, and a legend of values too long
// for any canvas (1e299 written out) stands with its start on the canvas.
TEST(AccessoryLayout, ATitleWiderThanTheCanvasIsWrappedAndAWideLegendShowsItsStart) {
    const std::string title =
        "二〇二〇年国勢調査　都道府県別の一般世帯に占める六十五歳以上の単独世帯の割合と"
        "その五年前からの増減（総務省統計局の集計による）";
    std::vector<Canvas> canvases(std::begin(Canvases), std::end(Canvases));
    canvases.push_back({1366, 768});  // a whole small screen
    for (const Canvas& c : canvases)
        for (const Rect_Data& e : Extents) {
            SCOPED_TRACE(Case_Name(c, e));
            Program_Drawing d(c.W, c.H, e);
            d.Show(title, "", {"1", "2", "3"}, {0.8e299, 0.3e299, 0});
            d.Draw_Accessory_Pass();
            const std::vector<Named_Box> boxes = d.Drawn_Boxes();
            ASSERT_EQ(boxes.size(), 3u);
            const std::optional<Title_Layout> t = Layout_Title(d.Pass(), d.fonts);
            ASSERT_TRUE(t);
            // The title is all there, its lines no wider than the canvas.
            const Text_Shape& text = std::get<Text_Shape>(t->Shapes.Items.back());
            std::string joined = text.Text;
            std::erase(joined, '\r');
            std::erase(joined, '\n');
            EXPECT_EQ(joined, title);
            const Legend_Box& legend = boxes[0].Box;
            EXPECT_GE(legend.X1, 0) << "legend " << Describe(legend);
            EXPECT_GE(legend.Y1, 0) << "legend " << Describe(legend);
            const Legend_Box& tb = boxes[2].Box;
            EXPECT_TRUE(tb.X1 >= 0 && tb.Y1 >= 0 && tb.X2 <= c.W && tb.Y2 <= c.H) << "title " << Describe(tb);
            if (c.W == 640 && e.X2 == 1000) d.Shot("layout_long_title");
        }
    // A title whose every character is wider and taller than the canvas
    // stands at its top-left corner.
    Program_Drawing d(640, 480, Extents[0]);
    d.Show("国勢", "", {"1", "2", "3"}, {3, 2, 0});
    d.Style().Title.Font.Size = 400;
    d.Draw_Accessory_Pass();
    const std::vector<Named_Box> boxes = d.Drawn_Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    const Legend_Box& tb = boxes[2].Box;
    EXPECT_GT(tb.X2 - tb.X1, 640);
    EXPECT_GT(tb.Y2 - tb.Y1, 480);
    EXPECT_TRUE(tb.X1 >= 0 && tb.Y1 >= 0) << "title " << Describe(tb);
}

// The real measure keeps what it measured: asked again, and asked on a
// context of another scale, a larger font or a device of another
// resolution, it answers as the fonts measured afresh would.
TEST(CanvasTextMeasure, KeptMeasuresAnswerAsTheFontsDo) {
    Test_Drawing d;
    Canvas_Text_Measure kept;
    const std::vector<std::string> texts = {"凡例", "123,456 人", "", "北海道", "A"};
    Font_Info plain = Program_Style_Presets.Default_Font_Info;
    plain.Size = 20;
    Font_Info bold = plain;
    bold.Bold = 1;
    Font_Info large = plain;
    large.Size = 40;
    Font_Info other_face = plain;
    other_face.Face = "ＭＳ 明朝";
    auto check = [&](QImage& image, const char* where) {
        QPainter painter(&image);
        Draw_Canvas dc(painter, d.ctx);
        std::vector<int32_t> widths;
        for (int pass = 0; pass < 2; ++pass)
            for (const Font_Info* f : {&plain, &bold, &large, &other_face})
                for (const std::string& t : texts) {
                    SCOPED_TRACE(std::string(where) + " '" + t + "' size " + std::to_string(f->Size));
                    EXPECT_EQ(kept.Width(t, *f, dc), Get_Text_Width(t, *f, dc));
                    EXPECT_EQ(kept.Height(t, *f, dc), Get_Text_Height(t, *f, dc));
                    widths.push_back(Get_Text_Width(t, *f, dc));
                }
        return widths;
    };
    QImage screen(200, 100, QImage::Format_ARGB32_Premultiplied);
    const std::vector<int32_t> first = check(screen, "screen");
    EXPECT_GT(first[1], first[4]);       // texts apart
    EXPECT_GT(first[10 + 1], first[1]);  // a larger font apart
    d.ctx.Map_View.Size_Factor = 2;      // a context of another scale
    const std::vector<int32_t> scaled = check(screen, "scaled");
    EXPECT_GT(scaled[1], first[1]);
    QImage fine(200, 100, QImage::Format_ARGB32_Premultiplied);
    fine.setDotsPerMeterX(fine.dotsPerMeterX() * 4);
    fine.setDotsPerMeterY(fine.dotsPerMeterY() * 4);
    check(fine, "fine device");
}
