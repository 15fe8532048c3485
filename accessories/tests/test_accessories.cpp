// The compass, the title, the header text, the background credit and the
// accessory positions.
#include <cmath>

#include "accessories/accessory_positions.h"
#include "accessories/compass.h"
#include "accessories/title_text.h"
#include "accessory_fixture.h"
#include "styles/style_presets.h"

using namespace acc_test;

namespace {

// At base size 100 and one pixel per map unit, a size of 20 is 20 pixels. The direction texts are
// in the order north, south, west, east.
struct Compass_Drawing : Test_Drawing {
    Compass_Drawing() {
        Compass_Setting& c = Style().Compass;
        c.Visible = true;
        c.X = 200;
        c.Y = 150;
        c.Mark = Program_Style_Presets.Default_Mark_Info;
        c.Mark.Font.Size = 20;  // radius 10
        c.Direction_Text = {"北", "南", "西", "東"};
        c.Font = Program_Style_Presets.Default_Font_Info;
        c.Font.Size = 20;  // "■" is 20 wide: texts 10 + 14 from the centre
        map.Current_Map_Info.North_Angle = 30;
    }
};

}  // namespace

// Checks the layout first and then the size the drawing records. North stands at 90 degrees plus
// the North_Angle of 30, and west a quarter turn further on, at 210.
TEST(Compass, TextsTurnWithTheNorthAngle) {
    Compass_Drawing d;
    const Compass_Layout l = *Layout_Compass(d.Pass(), d.measure);
    const auto marks = l.Shapes.All<Mark_Shape>();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0]->Mark.Font.Angle, 30);
    EXPECT_PX(marks[0]->Radius, 10);
    const Text_Shape* north = l.Shapes.Find_Text("北");
    ASSERT_NE(north, nullptr);
    // North at 120 degrees (upper left), 24 from the centre, written at 30.
    EXPECT_NEAR(north->X, 200 + 24 * std::cos(120 * M_PI / 180), 1e-3);
    // Device Y grows downward, so the sine is subtracted: 150 - 24 * sin 120 is about 129.2, above
    // the centre, while X is 200 - 12 = 188.
    EXPECT_NEAR(north->Y, 150 - 24 * std::sin(120 * M_PI / 180), 1e-3);
    EXPECT_EQ(north->Font.Angle, 30);
    EXPECT_EQ(north->H_Align, 1);
    EXPECT_EQ(north->V_Align, 1);
    const Text_Shape* west = l.Shapes.Find_Text("西");
    EXPECT_NEAR(west->X, 200 + 24 * std::cos(210 * M_PI / 180), 1e-3);
    Draw_Compass(d.Pass(), d.measure);
    // The recorded width is that of the mark alone, 20, without the texts around it.
    EXPECT_FLOAT_EQ(d.record.Compass_Drawn_Size.Width, 20);
}

// Tells apart two results: a compass outside the view still has a layout, only without shapes,
// while a map without direction has no layout at all.
TEST(Compass, OutOfViewPrintingAndMapsWithoutDirection) {
    Compass_Drawing d;
    d.Style().Compass.X = 5000;
    const Compass_Layout l = *Layout_Compass(d.Pass(), d.measure);
    EXPECT_FALSE(l.In_View);
    EXPECT_TRUE(l.Shapes.Items.empty());
    Draw_Compass(d.Pass(), d.measure);
    EXPECT_FLOAT_EQ(d.record.Compass_Drawn_Size.Width, 20);  // recorded all the same
    // The mark grows to 60 before printing, so a size recorded by the print would show as 60
    // instead of the 20 left by the screen drawing.
    d.Style().Compass.Mark.Font.Size = 60;
    d.ctx.Print_Flag = -1;
    Draw_Compass(d.Pass(), d.measure);
    EXPECT_FLOAT_EQ(d.record.Compass_Drawn_Size.Width, 20);
    d.ctx.Print_Flag = 0;
    d.map.Map_Precision.Direction_Precision = 1;
    EXPECT_FALSE(Layout_Compass(d.Pass(), d.measure));
}

// The title comes from the current item of the current layer, so both indexes are set before the
// layout is asked for.
TEST(MapTitle, TextOfTheDisplayMeasuredByLines) {
    Test_Drawing d;
    const int32_t layer = d.Add_Test_Layer("市町村", Layer_Area, 2);
    const int32_t item = d.Add_Test_Item(layer, "人口\r\n総数", "人", {"1", "2"}, Solo_Mode::Paint);
    d.ad.Data_Info.Current_Layer = layer;
    d.ad.Layers[layer].Current_Item = item;
    d.Style().Title.X = 200;
    d.Style().Title.Y = 100;
    d.Style().Title.Font.Size = 20;
    const Title_Layout l = *Layout_Title(d.Pass(), d.measure);
    // The width is that of the widest line: two full-width characters of 20 make 40. Measured as
    // one string, the text with its line break would be 100 wide. Two lines of 20 give the height.
    EXPECT_FLOAT_EQ(l.Size.Width, 40);
    EXPECT_FLOAT_EQ(l.Size.Height, 40);
    // The text stays one shape with its line break inside; only the measuring goes by lines.
    const Text_Shape* t = l.Shapes.Find_Text("人口\r\n総数");
    ASSERT_NE(t, nullptr);
    EXPECT_PX(t->X, 200);
    EXPECT_EQ(t->H_Align, 1);
    EXPECT_EQ(t->V_Align, 1);
    Draw_Title(d.Pass(), d.measure);
    EXPECT_FLOAT_EQ(d.record.Title_Drawn_Size.Height, 40);

    // Overlay sets and series take their own titles; an empty title is one line high.
    d.ad.Data_Info.Total_Mode = Total_Display::Overlay;
    d.ad.OverLay_Sets[0].Title = "重ね合わせ";
    d.ad.Data_Info.Current_OverLay_Set = 0;
    EXPECT_EQ(Get_Map_Title_Text(d.Pass()), "重ね合わせ");
    d.ad.Data_Info.Total_Mode = Total_Display::Series;
    d.record.Series_Title = "第2段階";
    EXPECT_EQ(Get_Map_Title_Text(d.Pass()), "第2段階");
    d.record.Series_Title.clear();
    EXPECT_FLOAT_EQ(Layout_Title(d.Pass(), d.measure)->Size.Height, 20);
    // Printing leaves the recorded size.
    d.ctx.Print_Flag = -1;
    Draw_Title(d.Pass(), d.measure);
    // The series title is empty by now and would record a height of 20, so 40 can only come from
    // the earlier screen drawing.
    EXPECT_FLOAT_EQ(d.record.Title_Drawn_Size.Height, 40);
    d.ctx.Print_Flag = 0;
    d.Style().Title.Visible = 0;
    EXPECT_FALSE(Layout_Title(d.Pass(), d.measure));
}

// The header text and the credit take their font from the drawing
// context's presets: two contexts with other presets give two fonts in one
// run, and one naming the program's takes the program's.
TEST(HeaderAndCredit, FontFromTheContextPresets) {
    // Both sets of presets must outlive the drawings below, which hold only a pointer to them.
    Style_Presets a = Build_Style_Presets("IPAGothic");
    Style_Presets b = Build_Style_Presets("IPAMincho");
    b.Default_Font_Info.Size = 7;
    Tile_Service_Tables services;
    services.Tile_Service_OSM.Credit = "(C)OpenStreetMap contributors";
    const struct {
        const Style_Presets* styles;
        // The third face is the one the fixture passes to Init_Style_Defaults. The first case
        // comes again at the end, so a font kept from an earlier context would be noticed.
        std::string face;
    } cases[] = {{&a, "IPAGothic"}, {&b, "IPAMincho"}, {&Program_Style_Presets, "ＭＳ ゴシック"}, {&a, "IPAGothic"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        Test_Drawing d;
        // Set before the first call of Pass(), which builds the canvas and the pass on this
        // context.
        d.ctx.Styles = c.styles;
        d.Pass().Options.Header_Text = "資料：国勢調査";
        const Shape_List header = Layout_Header_Text(d.Pass());
        ASSERT_FALSE(header.Texts().empty());
        EXPECT_EQ(header.Texts()[0]->Font.Face, c.face);
        EXPECT_FLOAT_EQ(header.Texts()[0]->Font.Size, c.styles->Default_Font_Info.Size);
        d.Style().Back_Image.Show = -1;
        d.Style().Back_Image.Kind = 9;
        const Shape_List credit = Layout_Background_Credit(d.Pass(), services, false);
        ASSERT_FALSE(credit.Texts().empty());
        EXPECT_EQ(credit.Texts()[0]->Font.Face, c.face);
    }
}

// Covers the header, the credit's two places, and then the choice of the credit text by the kind
// of background. Without a header text there are no shapes.
TEST(HeaderAndCredit, PlacesAndTexts) {
    Test_Drawing d;
    EXPECT_TRUE(Layout_Header_Text(d.Pass()).Items.empty());
    d.Pass().Options.Header_Text = "資料：国勢調査";
    const Shape_List header = Layout_Header_Text(d.Pass());
    ASSERT_EQ(header.Items.size(), 10u);
    EXPECT_PX(header.Texts()[0]->X, 1);
    EXPECT_PX(header.Texts()[0]->Y, 1);

    Tile_Service_Tables services;
    services.Tile_Service_OSM.Credit = "(C)OpenStreetMap contributors";
    services.Tile_Service_List.resize(2);
    services.Tile_Service_List[1].Credit = "出典：地理院タイル";
    BackImage_Setting& back = d.Style().Back_Image;
    back.Show = 0;
    back.Kind = 9;
    EXPECT_TRUE(Layout_Background_Credit(d.Pass(), services, true).Items.empty());
    back.Show = -1;
    Shape_List credit = Layout_Background_Credit(d.Pass(), services, true);
    // t points into the shapes of credit, so it has to be fetched again after credit is assigned
    // anew below.
    const Text_Shape* t = credit.Texts()[0];
    EXPECT_EQ(t->Text, "(C)OpenStreetMap contributors");
    EXPECT_PX(t->X, 1);
    // With the main window shown the credit stands near the bottom-left corner, at Y 298 of the
    // 300 pixel high canvas.
    EXPECT_PX(t->Y, 300 - 4 + 2);
    EXPECT_EQ(t->V_Align, 2);
    EXPECT_EQ(t->Outline_Mode, 1);
    EXPECT_EQ(t->Outline_Color, RGB_Value(255, 255, 255));
    EXPECT_FLOAT_EQ(t->Font.Size, 1.7f);
    // With the main window hidden, the place, the size mode and the font size all change, and the
    // text moves to the top-left corner.
    credit = Layout_Background_Credit(d.Pass(), services, false);
    t = credit.Texts()[0];
    EXPECT_PX(t->X, 10);
    EXPECT_PX(t->Y, 15);
    EXPECT_EQ(t->Size_Mode, 2);
    EXPECT_FLOAT_EQ(t->Font.Size, 10);
    // Kind 7 takes its credit from the service list by Tile_Set. The list has two entries, so 1 is
    // the last valid index, and one beyond it gives an empty text.
    back.Kind = 7;
    back.Tile_Set = 1;
    EXPECT_EQ(Get_Background_Credit(back, services), "出典：地理院タイル");
    back.Tile_Set = 5;  // beyond the table
    EXPECT_EQ(Get_Background_Credit(back, services), "");
    back.Kind = 5;  // user images have no credit
    EXPECT_EQ(Get_Background_Credit(back, services), "");
    back.Kind = 2;
    EXPECT_EQ(Get_Background_Credit(back, services), "時系列地形図閲覧ソフト「Raveloマップ2」");
}

// Positions are divided by the window's size and then held within limits, whose upper end differs
// between the accessories.
TEST(AccessoryPositions, FractionsHeldInsideTheWindow) {
    Accessory_Setting s;
    std::vector<Point_Data> legends{{-50, 100}, {900, 650}, {300, 200}};
    // Position_Num goes with the number of points in legends.
    s.Legend_Style.Position_Num = 3;
    s.Title = {-1, 400, 100, Font_Info{}};  // exactly on the right edge
    s.Scale_Bar.X = 100, s.Scale_Bar.Y = 299;
    s.Compass.X = 350, s.Compass.Y = 290;
    Accessory_Position_to_Ratio(s, legends, {0, 0, 400, 300});
    // 400 / 400 is 1 and is held to 0.9, while 100 / 300 lies within the limits and is kept.
    EXPECT_FLOAT_EQ(s.Title.X, 0.9f);
    EXPECT_FLOAT_EQ(s.Title.Y, 100 / 300.0f);
    EXPECT_FLOAT_EQ(s.Scale_Bar.X, 0.25f);
    // 299 / 300 is about 0.997 and is held to 0.95, a higher limit than the compass has for Y,
    // where 290 / 300 comes down to 0.9.
    EXPECT_FLOAT_EQ(s.Scale_Bar.Y, 0.95f);
    EXPECT_FLOAT_EQ(s.Compass.X, 0.875f);
    EXPECT_FLOAT_EQ(s.Compass.Y, 0.9f);
    // -50 / 400 is negative and rises to 0.1; 900 / 400 and 650 / 300 are above 1 and come down to
    // 0.8, the legends' own upper limit; 300 / 400 = 0.75 stays.
    EXPECT_FLOAT_EQ(legends[0].X, 0.1f);
    EXPECT_FLOAT_EQ(legends[1].X, 0.8f);
    EXPECT_FLOAT_EQ(legends[1].Y, 0.8f);
    EXPECT_FLOAT_EQ(legends[2].X, 0.75f);
    // A window without size: every fraction at its lower limit.
    Accessory_Position_to_Ratio(s, legends, {10, 10, 10, 10});
    // The width and height are 0 here, so no fraction can be worked out by division; the 0.75 of
    // the first call gives way to 0.1.
    EXPECT_FLOAT_EQ(legends[2].X, 0.1f);
    EXPECT_FLOAT_EQ(s.Title.Y, 0.1f);

    // Back on a zoomed view: the same place in the window.
    Draw_Context c{Program_Style_Presets};
    // The visible part is 100 wide and 50 high, so the fractions give 1000 + 0.75 * 100 = 1075 and
    // 2000 + 0.5 * 50 = 2025.
    c.Map_View.Visible_Rect = {1000, 2000, 1100, 2050};
    const Point_Data p = Accessory_Map_Point(c, -1, {0.75f, 0.5f});
    EXPECT_FLOAT_EQ(p.X, 1075);
    EXPECT_FLOAT_EQ(p.Y, 2025);
    // With a base of 0 the position is already a map point and comes back unchanged, whatever the
    // view shows.
    EXPECT_FLOAT_EQ(Accessory_Map_Point(c, 0, {0.75f, 0.5f}).X, 0.75f);
}
