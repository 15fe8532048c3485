// The legend dispatcher: which entries get a legend, the place, the title
// wrapped above the content, the visibility test and the recorded size.
#include "accessories/standard_drawer.h"
#include "accessory_fixture.h"
#include "draw/accessory_defaults.h"
#include "draw/accessory_pass.h"

#include <cstdlib>
#include <set>

#include "accessories/class_captions.h"
#include "accessories/compass.h"
#include "accessories/scale_bar.h"
#include "accessories/title_text.h"

using namespace acc_test;

namespace {

// The item's legend, font size 12, the one entry at its default place, and
// the accessories at the places a new map gives them.
void Put_At_Default_Places(Test_Drawing& d, int32_t layer, int32_t item, int16_t acc_base, std::vector<bool>& defaults) {
    d.Style().Acc_Base = acc_base;
    d.Style().Legend_Style.Font.Size = 12;
    d.record.Legend_Settings.push_back(Item_Entry(layer, item, 0));
    d.Style().Legend_Style.Position_Num = 1;
    Init_Accessory_Position(d.ctx, d.Style(), d.out.Legend_Positions, d.image.width(), d.image.height(), &defaults);
}

struct Dispatch_Drawing : Test_Drawing {
    int32_t layer = -1, item = -1;
    Dispatch_Drawing() {
        layer = Add_Test_Layer("市町村", Layer_Area, 3);
        item = Add_Test_Item(layer, "人口", "人", {"5", "60", ""}, Solo_Mode::Paint);
        Set_Classes(layer, item, {100, 50, 0});
    }
};

}  // namespace

TEST(LegendDispatch, HiddenLegendsLeaveTheMapLegends) {
    Dispatch_Drawing d;
    d.Add_Entry(Item_Entry(d.layer, d.item, 0), 10, 10);
    Legend_Setting kinds;
    kinds.LineKind_Flag = true;
    d.Add_Entry(kinds, 10, 200);
    EXPECT_TRUE(Layout_Legend(d.Env(), 0));
    d.Style().Legend_Style.Visible = 0;
    EXPECT_FALSE(Layout_Legend(d.Env(), 0));
    EXPECT_TRUE(Layout_Legend(d.Env(), 1));
    EXPECT_FALSE(Layout_Legend(d.Env(), 2));  // no such entry
}

TEST(LegendDispatch, TitleWrappedAboveTheContent) {
    Dispatch_Drawing d;
    d.Style().OverLay_Title_Width = 100;  // 100 pixels: five full-width characters a line
    d.Add_Entry(Item_Entry(d.layer, d.item, 0, "人口総数２０２０年の値"), 10, 20);
    const Legend_Layout l = *Layout_Legend(d.Env(), 0);
    const Text_Shape* title = l.Shapes.Find_Text("人口総数２\r\n０２０年の\r\n値");
    ASSERT_NE(title, nullptr);
    EXPECT_PX(title->X, 10);
    EXPECT_PX(title->Y, 20);
    // Three lines and half a line: the content starts 70 below the top.
    EXPECT_PX(l.Shapes.Find_Text("(人)")->Y, 20 + 70);
    EXPECT_PX(l.W, 100);
    EXPECT_PX(l.H, 70 + 3.1 * 20 + 20 + 48);
    // A wrap width narrower than one character: a character a line.
    d.Style().OverLay_Title_Width = 5;
    EXPECT_NE(
        Layout_Legend(d.Env(), 0)->Shapes.Find_Text("人\r\n口\r\n総\r\n数\r\n２\r\n０\r\n２\r\n０\r\n年\r\nの\r\n値"),
        nullptr);
    // Titles switched off take no room.
    d.Style().OverLay_Title_F = 0;
    EXPECT_PX(Layout_Legend(d.Env(), 0)->Shapes.Find_Text("(人)")->Y, 20);
}

TEST(LegendDispatch, ModesWithAndWithoutLegends) {
    Dispatch_Drawing d;
    Contour_Setting& iso = Get_Item_Ref(d.ad, d.item, d.layer).Settings.Contour_Settings;
    d.Add_Entry(Item_Entry(d.layer, d.item, 3), 0, 0);
    iso.Kind = Isoline_Kind::Painted_Bands;
    std::optional<Legend_Layout> l = Layout_Legend(d.Env(), 0);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->Shapes.Find_Text("欠損値"), nullptr);  // isolines never show missing values
    EXPECT_EQ(l->Shapes.All<Box_Shape>()[0]->Fill.Kind, 8);
    iso.Kind = Isoline_Kind::Hatched_Bands;
    EXPECT_EQ(Layout_Legend(d.Env(), 0)->Shapes.All<Box_Shape>()[0]->Fill.Kind,
              d.ad.Classes[Get_Data_ClassStart(d.ad, d.item, d.layer)].Tile.Kind);
    iso.Kind = Isoline_Kind::Regular;
    EXPECT_FALSE(Layout_Legend(d.Env(), 0));
    // The paint legend of the same item keeps its missing-value box.
    d.record.Legend_Settings[0].Mode = Solo_Mode::Paint;
    EXPECT_NE(Layout_Legend(d.Env(), 0)->Shapes.Find_Text("欠損値"), nullptr);
    d.record.Legend_Settings[0].Mode = Solo_Mode::Symbol_Rotation;
    EXPECT_FALSE(Layout_Legend(d.Env(), 0));
    d.record.Legend_Settings[0].Mode = Solo_Mode::Paint;
    d.record.Legend_Settings[0].Kind = Legend_Kind::Overlay_Trip;
    EXPECT_FALSE(Layout_Legend(d.Env(), 0));
    d.record.Legend_Settings[0].Kind = Legend_Kind::Data_Item;
    d.record.Legend_Settings[0].Item = 5;  // an item the layer does not have
    EXPECT_FALSE(Layout_Legend(d.Env(), 0));
}

TEST(LegendDispatch, PositionsAsFractionsOfTheWindow) {
    Dispatch_Drawing d;
    d.Style().Acc_Base = -1;
    d.Add_Entry(Item_Entry(d.layer, d.item, 0), 0.5f, 0.25f);
    const Legend_Layout l = *Layout_Legend(d.Env(), 0);
    EXPECT_PX(l.X, 200);
    EXPECT_PX(l.Y, 75);
}

TEST(LegendDispatch, RecordedSizesFollowScreenDrawingsOnly) {
    Dispatch_Drawing d;
    d.ctx.Map_View.View_Scale = 2;  // sizes are recorded in map units; the legend font is 40 px now
    d.Add_Entry(Item_Entry(d.layer, d.item, 0), 190, 140);
    Legend_Setting& e = d.record.Legend_Settings[0];
    // Partly outside the window: drawn whole, recorded.
    ASSERT_TRUE(Draw_Legend(d.Pass(), d.measure, 0));
    EXPECT_FLOAT_EQ(e.Box_Width, 168 / 2.0f);
    EXPECT_NEAR(e.Box_Height, (3.1 * 40 + 40 + 96) / 2, 1e-3);
    // Printing leaves the screen's sizes.
    d.Style().Legend_Style.Font.Size = 40;
    d.ctx.Print_Flag = -1;
    d.ctx.Map_View.Print_Zoom = 3;
    d.ctx.Map_View.Device_Rect = {0, 0, 1200, 900};
    ASSERT_TRUE(Draw_Legend(d.Pass(), d.measure, 0));
    EXPECT_FLOAT_EQ(e.Box_Width, 84);
    d.ctx.Print_Flag = 0;
    d.ctx.Map_View.Device_Rect = {0, 0, 400, 300};
    // Wholly outside: not drawn, the size stays.
    d.out.Legend_Positions[0] = {1000, 1000};
    EXPECT_FALSE(Draw_Legend(d.Pass(), d.measure, 0));
    EXPECT_FLOAT_EQ(e.Box_Width, 84);
}

TEST(LegendDispatch, EmptyLegendsDrawTheirBoxOnly) {
    Dispatch_Drawing d;
    Legend_Setting kinds;
    kinds.LineKind_Flag = true;
    d.Add_Entry(kinds, 50, 50);
    d.Style().Legend_Style.LineKind_Frame_Line = Program_Style_Presets.Default_Line_Pattern;
    ASSERT_TRUE(Draw_Legend(d.Pass(), d.measure, 0));
    EXPECT_FLOAT_EQ(d.record.Legend_Settings[0].Box_Width, 8);
    EXPECT_FLOAT_EQ(d.record.Legend_Settings[0].Box_Height, 0);
    // A legend of no classes, and one whose legend font has no size.
    d.Add_Entry(Item_Entry(d.layer, d.item, 0), 100, 100);
    Get_Item_Ref(d.ad, d.item, d.layer).Class_Num = 0;
    EXPECT_TRUE(Draw_Legend(d.Pass(), d.measure, 1));
    d.Style().Legend_Style.Font.Size = 0;
    EXPECT_TRUE(Draw_Legend(d.Pass(), d.measure, 1));
    const QImage img = d.Finish();
    int dark = 0;
    for (int y = 40; y < 60; ++y)
        for (int x = 40; x < 70; ++x) dark += qGray(img.pixel(x, y)) < 128;
    EXPECT_GT(dark, 0);  // the frame of the empty line-kind legend
}

// The legends of an overlay set left at their default places: drawn by the
// accessory pass, they are stacked so that no box covers another and every
// box, with all its texts and marks, lies inside the canvas; a legend the
// user put somewhere stays there.
namespace {

struct Overlay_Drawing : Test_Drawing {
    int32_t layer = -1;
    std::vector<bool> defaults;
    Overlay_Drawing(int w, int h, int16_t acc_base) : Test_Drawing(w, h) {
        layer = Add_Test_Layer("市町村", Layer_Area, 3);
        const int32_t density = Add_Test_Item(layer, "人口密度", "人/km2", {"5", "60", ""}, Solo_Mode::Paint);
        Set_Classes(layer, density, {100, 50, 10, 0});
        const int32_t people = Add_Test_Item(layer, "人口", "人", {"500", "6000", "150"}, Solo_Mode::Symbol_Size);
        MarkSize_Setting& s = Get_Item_Ref(ad, people, layer).Settings.Size_Settings;
        s.Mark = Program_Style_Presets.Default_Mark_Info;
        s.Mark.Font.Size = 20;
        s.Max_Value = 6000;
        s.Legend_Value = {0, 6000, 3000, 1000, 0};
        const int32_t life = Add_Test_Item(layer, "平均寿命", "歳", {"80", "70", "60"}, Solo_Mode::Paint);
        Set_Classes(layer, life, {75, 65, 0});
        // No unit and one-digit bounds: the missing-value word is its widest line.
        const int32_t index = Add_Test_Item(layer, "指数", "", {"1", "", "0"}, Solo_Mode::Paint);
        Set_Classes(layer, index, {1, 0});
        for (auto [item, mode] : {std::pair{density, 0}, {people, 1}, {life, 0}, {index, 0}})
            record.Legend_Settings.push_back(Item_Entry(layer, item, int16_t(mode), Get_Data_Title(ad, item, layer)));
        Style().OverLay_Title_F = -1;
        Style().OverLay_Title_Width = 200;
        Style().Legend_Style.Font.Size = 12;
        Style().Acc_Base = acc_base;
        Style().Legend_Style.Position_Num = int32_t(record.Legend_Settings.size());
        Init_Accessory_Position(ctx, Style(), out.Legend_Positions, w, h, &defaults);
    }
    void Draw_Accessory_Pass() {
        Pass().Legend_Default_Places = &defaults;
        Standard_Accessory_Drawer drawer(measure, Program_Tile_Services);
        Draw_Accessories(Pass(), drawer, false);
    }
    // The boxes of the legends where they stand now; every text and mark
    // checked to lie inside the canvas (but those of the legend put_out).
    std::vector<Legend_Box> Boxes(int32_t put_out = -1) {
        std::vector<Legend_Box> boxes;
        for (int32_t i = 0; i < int32_t(record.Legend_Settings.size()); ++i) {
            const std::optional<Legend_Layout> l = Layout_Legend(Env(), i);
            EXPECT_TRUE(l) << i;
            if (!l) continue;
            const Legend_Box b = Get_Legend_Box(Env(), *l);
            boxes.push_back(b);
            if (i == put_out) continue;
            for (const Text_Shape* t : l->Shapes.Texts()) {
                EXPECT_GE(t->X, 0) << t->Text;
                EXPECT_LE(t->X + Env().Width(t->Text), image.width()) << t->Text;
                EXPECT_LE(t->Y + Env().Height(t->Text), image.height()) << t->Text;
            }
            for (const Mark_Shape* m : l->Shapes.All<Mark_Shape>()) {
                EXPECT_GE(m->X - m->Radius, 0) << "legend " << i;
                EXPECT_LE(m->X + m->Radius, image.width()) << "legend " << i;
            }
        }
        return boxes;
    }
};

void Expect_Apart_And_Inside(const std::vector<Legend_Box>& boxes, int w, int h, const std::string& what) {
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Legend_Box& a = boxes[i];
        EXPECT_GE(a.X1, 0) << what << " legend " << i;
        EXPECT_GE(a.Y1, 0) << what << " legend " << i;
        EXPECT_LE(a.X2, w) << what << " legend " << i;
        EXPECT_LE(a.Y2, h) << what << " legend " << i;
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Legend_Box& b = boxes[j];
            const bool apart = a.X2 <= b.X1 || b.X2 <= a.X1 || a.Y2 <= b.Y1 || b.Y2 <= a.Y1;
            EXPECT_TRUE(apart) << what << ": legends " << i << " and " << j << " overlap";
        }
    }
}

}  // namespace

TEST(LegendDispatch, OverlayLegendsAtTheirDefaultPlacesAreStackedInsideTheCanvas) {
    struct Case {
        int w, h;
        int16_t acc_base;
        int32_t class_captions;  // 0 at the bounds, 1 separated (a range a row)
    };
    for (const Case c : {Case{600, 500, 0, 0}, Case{600, 500, -1, 0}, Case{500, 260, 0, 0}, Case{500, 260, -1, 0},
                         Case{600, 500, 0, 1}, Case{500, 260, -1, 1}}) {
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " base " +
                                 std::to_string(c.acc_base) + " captions " + std::to_string(c.class_captions);
        Overlay_Drawing d(c.w, c.h, c.acc_base);
        d.Style().Legend_Style.Class_Legend.Display_Method = c.class_captions;
        d.Style().Missing_Legend.Show = -1;
        d.Draw_Accessory_Pass();
        const std::vector<Legend_Box> first = d.Boxes();
        ASSERT_EQ(first.size(), 4u) << what;
        Expect_Apart_And_Inside(first, c.w, c.h, what);
        // A second drawing leaves them where the first put them.
        const std::vector<Point_Data> placed = d.out.Legend_Positions;
        d.Draw_Accessory_Pass();
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_FLOAT_EQ(d.out.Legend_Positions[i].X, placed[i].X) << what;
            EXPECT_FLOAT_EQ(d.out.Legend_Positions[i].Y, placed[i].Y) << what;
        }
    }
}

TEST(LegendDispatch, ALegendTheUserPutStaysWhereItWasPut) {
    Overlay_Drawing d(600, 500, 0);
    d.Draw_Accessory_Pass();
    // The second legend dragged to the top-left corner, then off the canvas.
    for (const Point_Data put : {Point_Data{10, 10}, Point_Data{580, 490}}) {
        d.out.Legend_Positions[1] = put;
        Leave_Default_Legend_Place(&d.defaults, 1);
        d.Draw_Accessory_Pass();
        EXPECT_FLOAT_EQ(d.out.Legend_Positions[1].X, put.X);
        EXPECT_FLOAT_EQ(d.out.Legend_Positions[1].Y, put.Y);
    }
    // The others still stand apart and inside.
    std::vector<Legend_Box> boxes = d.Boxes(1);
    ASSERT_EQ(boxes.size(), 4u);
    boxes.erase(boxes.begin() + 1);
    Expect_Apart_And_Inside(boxes, 600, 500, "after the drag");
    // Without the default flags every legend stays at its stored place.
    const std::vector<Point_Data> stored = d.out.Legend_Positions;
    d.defaults.clear();
    d.out.Legend_Positions[0] = {300, 250};
    d.Draw_Accessory_Pass();
    EXPECT_FLOAT_EQ(d.out.Legend_Positions[0].X, 300);
    EXPECT_FLOAT_EQ(d.out.Legend_Positions[2].Y, stored[2].Y);
}

// A legend of 47 categories taller than the canvas is laid out in columns
// inside the canvas, and the legend at its default place keeps clear of the
// scale bar; a short legend stays one column.
TEST(LegendDispatch, ALegendOfManyCategoriesStandsInsideTheCanvasAndOffTheScaleBar) {
    struct Case {
        int w, h;
        int16_t acc_base;
    };
    for (const Case c : {Case{800, 500, -1}, Case{640, 360, 0}, Case{640, 360, -1}, Case{1000, 400, -1}}) {
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " base " + std::to_string(c.acc_base);
        Test_Drawing d(c.w, c.h);
        const int32_t layer = d.Add_Test_Layer("都道府県", Layer_Area, 47);
        const int32_t item = d.Add_Test_Item(
            layer, "都道府県名", "CAT", {std::begin(Prefecture_Names), std::end(Prefecture_Names)}, Solo_Mode::Paint);
        ASSERT_EQ(Get_Data_Kind(d.ad, item, layer), Data_Category) << what;
        ASSERT_EQ(Legend_Class_Count(d.ad, layer, item), 47) << what;
        d.map.Current_Map_Info.Coordinate.System = System_None;
        d.map.Current_Map_Info.Scale_Value = 1;
        d.Style().Scale_Bar.Visible = 1;
        std::vector<bool> defaults;
        Put_At_Default_Places(d, layer, item, c.acc_base, defaults);
        d.Pass().Legend_Default_Places = &defaults;
        Standard_Accessory_Drawer drawer(d.measure, Program_Tile_Services);
        Draw_Accessories(d.Pass(), drawer, false);
        const std::optional<Legend_Layout> l = Layout_Legend(d.Env(), 0);
        ASSERT_TRUE(l) << what;
        const Legend_Box b = Get_Legend_Box(d.Env(), *l);
        EXPECT_GE(b.X1, 0) << what;
        EXPECT_GE(b.Y1, 0) << what;
        EXPECT_LE(b.X2, c.w) << what;
        EXPECT_LE(b.Y2, c.h) << what;
        // Every category is in it, each once, in columns.
        std::set<double> columns;
        for (const char* name : Prefecture_Names) {
            const Text_Shape* t = l->Shapes.Find_Text(name);
            EXPECT_NE(t, nullptr) << what << " " << name;
            if (t) columns.insert(t->X);
        }
        EXPECT_GT(columns.size(), 1u) << what;
        const std::optional<Scale_Bar_Layout> bar = Layout_Scale_Bar(d.Pass(), d.measure);
        // At map points the bar stands below the map, off the canvas.
        ASSERT_TRUE(bar) << what;
        if (!bar->In_View) {
            EXPECT_EQ(c.acc_base, 0) << what;
            continue;
        }
        const bool apart = b.X2 <= bar->Box_X1 || bar->Box_X2 <= b.X1 || b.Y2 <= bar->Box_Y1 || bar->Box_Y2 <= b.Y1;
        EXPECT_TRUE(apart) << what << ": legend " << b.X1 << "," << b.Y1 << "-" << b.X2 << "," << b.Y2 << " over the bar "
                           << bar->Box_X1 << "," << bar->Box_Y1 << "-" << bar->Box_X2 << "," << bar->Box_Y2;
        if (const char* k = std::getenv("ZV_SHOT"); k && c.w == 800)
            d.Finish().save(QString::fromStdString(std::string(k) + "/legend_47.png"));
    }
    // Three categories: one column as before.
    Test_Drawing d(800, 600);
    const int32_t layer = d.Add_Test_Layer("地域", Layer_Area, 3);
    const int32_t item = d.Add_Test_Item(layer, "地域名", "CAT", {"東", "西", "南"}, Solo_Mode::Paint);
    d.record.Legend_Settings.push_back(Item_Entry(layer, item, 0));
    d.out.Legend_Positions = {{10, 10}};
    d.Style().Legend_Style.Position_Num = 1;
    const std::optional<Legend_Layout> l = Layout_Legend(d.Env(), 0);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->Shapes.Find_Text("東")->X, l->Shapes.Find_Text("南")->X);
}

// A legend of 47 classes at its default place, over canvas sizes, with the
// scale bar, the compass (put where the legend would stand) and the title
// shown: categories a row each and numbers with captions at the class
// bounds.  The legend stands inside the canvas in columns, over none of the
// other accessories, with every caption in it once.
TEST(LegendDispatch, ATallLegendKeepsOffTheScaleBarCompassAndTitle) {
    struct Case {
        int w, h;
        int16_t acc_base;
        bool bounds;
        bool title_in_the_way;  // the title, not the compass, where the legend would stand
    };
    std::vector<Case> cases;
    for (const bool bounds : {false, true})
        for (const auto& [w, h] : std::vector<std::pair<int, int>>{{800, 500}, {640, 360}, {1000, 400}, {700, 300}})
            for (const int16_t base : {int16_t(-1), int16_t(0)})
                for (const bool title : {false, true}) cases.push_back({w, h, base, bounds, title});
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " base " +
                                 std::to_string(c.acc_base) + (c.bounds ? " bounds" : " categories") +
                                 (c.title_in_the_way ? " title" : " compass");
        SCOPED_TRACE(what);
        Test_Drawing d(c.w, c.h);
        const int32_t layer = d.Add_Test_Layer("都道府県", Layer_Area, 47);
        std::vector<std::string> texts;
        std::vector<double> lower;
        for (int i = 0; i < 47; ++i) {
            texts.push_back(c.bounds ? std::to_string(1000 * (47 - i)) : Prefecture_Names[i]);
            lower.push_back(1000.0 * (46 - i));
        }
        const int32_t item =
            d.Add_Test_Item(layer, c.bounds ? "人口" : "都道府県名", c.bounds ? "人" : "CAT", texts, Solo_Mode::Paint);
        if (c.bounds) d.Set_Classes(layer, item, lower);
        ASSERT_EQ(Legend_Class_Count(d.ad, layer, item), 47);
        d.ad.Data_Info.Current_Layer = layer;
        d.ad.Layers[size_t(layer)].Current_Item = item;
        d.map.Current_Map_Info.Coordinate.System = System_None;
        d.map.Current_Map_Info.Scale_Value = 1;
        d.Style().Scale_Bar.Visible = 1;
        d.Style().Title.Visible = 1;
        d.Style().Compass = Compass_Setting{true,
                                            float(c.w) * (c.title_in_the_way ? 0.1f : 0.97f),
                                            float(c.h) * 0.5f,
                                            Program_Style_Presets.Default_Mark_Info,
                                            {"北", "南", "西", "東"},
                                            Program_Style_Presets.Default_Font_Info};
        d.Style().Compass.Mark.Shape = 7;
        d.Style().Compass.Mark.Font.Size = 30;
        d.Style().Compass.Font.Size = 10;
        std::vector<bool> defaults;
        Put_At_Default_Places(d, layer, item, c.acc_base, defaults);
        if (c.title_in_the_way) {
            d.Style().Title.Font.Size = 24;
            d.Style().Title.X = c.acc_base == -1 ? 0.9f : float(c.w) * 0.9f;
            d.Style().Title.Y = c.acc_base == -1 ? 0.3f : float(c.h) * 0.3f;
        }
        d.Pass().Legend_Default_Places = &defaults;
        Standard_Accessory_Drawer drawer(d.measure, Program_Tile_Services);
        Draw_Accessories(d.Pass(), drawer, false);
        ASSERT_EQ(Captions_Per_Row(d.Env(), layer, item), !c.bounds);
        const std::optional<Legend_Layout> l = Layout_Legend(d.Env(), 0);
        ASSERT_TRUE(l);
        const Legend_Box b = Get_Legend_Box(d.Env(), *l);
        EXPECT_GE(b.X1, 0);
        EXPECT_GE(b.Y1, 0);
        EXPECT_LE(b.X2, c.w);
        EXPECT_LE(b.Y2, c.h);
        std::set<double> columns;
        for (int i = 0; i < (c.bounds ? 46 : 47); ++i) {
            const std::string caption = c.bounds ? std::to_string(1000 * (46 - i)) : Prefecture_Names[i];
            int found = 0;
            for (const Text_Shape* t : l->Shapes.Texts())
                if (t->Text.substr(std::min(t->Text.find_first_not_of(' '), t->Text.size())) == caption) {
                    ++found;
                    columns.insert(t->X);
                }
            EXPECT_EQ(found, 1) << caption;
        }
        EXPECT_GT(columns.size(), 1u);
        // The other accessories' rectangles on the canvas.
        std::vector<std::pair<std::string, Legend_Box>> others;
        const std::optional<Scale_Bar_Layout> bar = Layout_Scale_Bar(d.Pass(), d.measure);
        ASSERT_TRUE(bar);
        if (bar->In_View) others.push_back({"scale bar", {bar->Box_X1, bar->Box_Y1, bar->Box_X2, bar->Box_Y2}});
        const std::optional<Compass_Layout> compass = Layout_Compass(d.Pass(), d.measure);
        ASSERT_TRUE(compass && compass->In_View);
        EXPECT_GT(compass->Reach, compass->Radius);
        others.push_back({"compass",
                          {compass->X - compass->Reach, compass->Y - compass->Reach, compass->X + compass->Reach,
                           compass->Y + compass->Reach}});
        const std::optional<Title_Layout> title = Layout_Title(d.Pass(), d.measure);
        ASSERT_TRUE(title);
        ASSERT_GT(title->Size.Width, 0);
        others.push_back({"title",
                          {title->X - title->Size.Width / 2, title->Y - title->Size.Height / 2,
                           title->X + title->Size.Width / 2, title->Y + title->Size.Height / 2}});
        for (const auto& [name, o] : others) {
            const bool apart = b.X2 <= o.X1 || o.X2 <= b.X1 || b.Y2 <= o.Y1 || o.Y2 <= b.Y1;
            EXPECT_TRUE(apart) << "legend " << b.X1 << "," << b.Y1 << "-" << b.X2 << "," << b.Y2 << " over the "
                               << name << " " << o.X1 << "," << o.Y1 << "-" << o.X2 << "," << o.Y2;
        }
        if (const char* k = std::getenv("ZV_SHOT"); k && c.w == 800)
            d.Finish().save(QString::fromStdString(std::string(k) + "/legend_47_" + (c.bounds ? "bounds" : "names") +
                                                   "_" + std::to_string(c.acc_base + 1) +
                                                   (c.title_in_the_way ? "_title" : "") + ".png"));
    }
}
