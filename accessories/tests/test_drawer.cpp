// The accessory drawer in whole drawings of the driver: what the screen
// records, what printing leaves alone, and the legend image cut out of the
// screen canvas.
#include <QPdfWriter>

#include "accessories/legend_image.h"
#include "accessories/standard_drawer.h"
#include "accessory_fixture.h"
#include "draw/draw_map.h"
#include "mapdata/map_rect.h"

using namespace acc_test;

namespace {

// Two square areas side by side, a layer over them and a painted item,
// every accessory shown at a place of its own.
struct Map_Scene : Test_Drawing {
    int32_t layer = -1, item = -1;
    // Builds the scene from the bottom up: line and object kinds, the two areas, the layer and its
    // item, then the accessories. Later steps refer to earlier ones by index, so the order
    // matters.
    Map_Scene() {
        Map_Info& info = map.Current_Map_Info;
        info.Coordinate.System = System_None;
        info.Scale_Value = 1;
        info.Scale_Unit = "km";
        Add_LineKind(map, "境界", Program_Style_Presets.Default_Line_Pattern, -1);
        const int32_t group = Add_ObjectKind(map, "市", Shape_Polygon, -1);
        map.ObjectKind_Data[group].Use_LineKind.assign(1, true);
        // The squares span x 100 to 200 and 200 to 300, both y 100 to 200. Each has a closed line
        // of its own, with the first point repeated as the fifth.
        for (int k = 0; k < 2; ++k) {
            const float x = 100.0f + 100 * k;
            // The list is enlarged before the reference into it is taken. Line_Num and Object_Num
            // serve as the index of the new entry until the end of the pass, so they are raised
            // only there.
            Redim_Line_Data(map, info.Line_Num);
            Map_Line& l = map.Line_Data[info.Line_Num];
            Init_Line(l);
            l.Points = {{x, 100}, {x + 100, 100}, {x + 100, 200}, {x, 200}, {x, 100}};
            l.Point_Num = 5;
            l.Kind = {{0, -1, -1}};
            l.Kind_Num = 1;
            Set_Line_Rect(map, info.Line_Num);
            Redim_Object_Data(map, info.Object_Num);
            Map_Object& o = map.Object_Data[info.Object_Num];
            Init_Object(o);
            o.Kind = group;
            o.Shape = Shape_Polygon;
            o.Names[0].Name1 = "市" + std::to_string(k + 1);
            o.Center[0] = {x + 50, 150, -1, -1};
            o.Element = {Object_Element{info.Line_Num, 0, {}}};
            o.Element_Num = 1;
            ++info.Line_Num;
            ++info.Object_Num;
        }
        Set_All_Object_Rect(map);
        // The extent has the canvas's 400 by 300 proportions, and the margins are set to zero
        // below, so positions on the map can be compared with canvas pixels.
        info.Extent = {0, 0, 400, 300};
        layer = Add_Test_Layer("市", Layer_Area, 2);
        for (int r = 0; r < 2; ++r) {
            Layer_Object& o = ad.Layer_Objects[static_cast<size_t>(ad.Layers[layer].First_Object + r)];
            o.Object_Number = r;
            o.Kind = Layer_Object_Kind::Map_Object;
            o.Name = map.Object_Data[r].Names[0].Name1;
            o.Symbol_Point = o.Label_Point = {150.0f + 100 * r, 150};
        }
        item = Add_Test_Item(layer, "人口", "人", {"10", "90"}, Solo_Mode::Paint);
        // With bounds 50 and 0 the value 90 falls in the upper class and 10 in the lower, so the
        // legend has two boxes and each class has one area.
        Set_Classes(layer, item, {50, 0});
        ad.Data_Info.Current_Layer = layer;
        ad.Layers[layer].Current_Item = item;
        ctx.Map_View.Margin_Left = ctx.Map_View.Margin_Top = ctx.Map_View.Margin_Right = ctx.Map_View.Margin_Bottom = 0;
        Accessory_Setting& s = Style();
        s.Legend_Style.Font.Size = 12;
        s.Title.X = 200, s.Title.Y = 30;
        s.Scale_Bar.X = 250, s.Scale_Bar.Y = 250;
        const Style_Presets& p = Program_Style_Presets;
        s.Compass = Compass_Setting{true, 360, 60, p.Default_Mark_Info, {"N", "S", "W", "E"}, p.Default_Font_Info};
        s.Compass.Mark.Font.Size = 20;
        // Style -1 is a transparent line; a visible frame would put pixels into the strip that the
        // last test expects to be blank.
        s.Map_Frame.Frame_Line.Main.Style = -1;
        out.Legend_Positions = {{10, 120}};
        Fig_Text_Info t;
        t.Text = "湖";
        // The label's point lies at x 150, right of that same strip, so the figure may stay on in
        // the test of hidden accessories.
        Points_to_TabText(t.X_List, t.Y_List, 1, std::vector<Point_Data>{{150, 250}});
        t.Font = Program_Style_Presets.Default_Font_Info;
        t.Font.Size = 10;
        out.Figures.Fig_Text = {t};
        // The index entry points to text 0, and the count in the style has to agree with the
        // number of entries.
        out.Figures.Fig_Index = {Fig_Index_Item{Fig_Kind_Text, 0, 0, 0, 0}};
        s.Fig_Counts.Fig_Num = 1;
    }
    // Every drawing shares the scene's record, which is how a test sees what one drawing leaves
    // behind for the next.
    Map_Draw_Result Draw(const Map_Draw_Target& target, Map_Accessory_Drawer& drawer) {
        Map_Draw_Data data{ad, map, out.Map_Accessory, &out.Figures, &out.Legend_Positions};
        return Draw_Map(ctx, target, data, record, drawer);
    }
};

}  // namespace

TEST(AccessoryDrawer, ScreenRecordsAndPrintingLeaves) {
    Map_Scene d;
    Standard_Accessory_Drawer drawer;
    QImage canvas(400, 300, QImage::Format_ARGB32_Premultiplied);
    ASSERT_TRUE(d.Draw({Map_Target::Screen, &canvas, 400, 300}, drawer).Drawn);
    ASSERT_EQ(d.record.Legend_Settings.size(), 1u);
    // A copy, because the later drawings work on the same record and this one is the measure for
    // them.
    const Legend_Setting screen = d.record.Legend_Settings[0];
    EXPECT_GT(screen.Box_Width, 20);
    EXPECT_PX(screen.Box_Height, 2.1 * 12 + 12);    // two class boxes and the unit line
    EXPECT_GT(d.record.Title_Drawn_Size.Width, 0);  // "人口"
    EXPECT_GT(d.record.ScaleBar_Drawn_Size.Width, 0);
    EXPECT_FLOAT_EQ(d.record.Compass_Drawn_Size.Width, 20);
    EXPECT_FLOAT_EQ(d.Style().Scale_Bar.Distance, 80);  // 400 / 5 written back
    EXPECT_EQ(d.Style().Scale_Bar.Divisions, 4);
    EXPECT_EQ(d.out.Figures.Fig_Index[0].Drawn, -1);
    // The legend's class boxes stand on the canvas.
    const int32_t colour = d.ad.Classes[static_cast<size_t>(Get_Data_ClassStart(d.ad, d.item, d.layer))].Color;
    // The legend starts at (10, 120). Below the 12-pixel unit line the first box covers y 132 to
    // 144 and, at 1.2 times the font height, x 10 to about 24, so (17, 138) is its middle. The
    // mask drops alpha from the comparison.
    EXPECT_EQ(canvas.pixel(17, 138) & 0xffffff, Rgb_to_QColor(colour).rgb() & 0xffffff);

    // The legend image: the recorded box with a 10-pixel margin.
    const std::string path = Temp_Path("legend.png");
    double w = 0, h = 0;
    ASSERT_TRUE(
        Save_Legend_PNG(d.ctx, canvas, d.Style(), d.record.Legend_Settings, d.out.Legend_Positions, path, w, h));
    // The margin counts on both sides, hence 20: a height of 37.2 rounds to 37 and gives 57.
    const std::string expected =
        std::to_string(Round_Long(screen.Box_Width) + 20) + " " + std::to_string(Round_Long(screen.Box_Height) + 20);
    // The size is read back from the written file by an outside command, which must be installed
    // for this test to pass.
    EXPECT_EQ(Run_Command("identify -format '%w %h' " + path), expected);
    std::remove(path.c_str());
    // Without legends the image is the margin only.
    ASSERT_TRUE(Save_Legend_PNG(d.ctx, canvas, d.Style(), {}, {}, path, w, h));
    EXPECT_EQ(Run_Command("identify -format '%w %h' " + path), "20 20");
    std::remove(path.c_str());

    // Printing at another scale leaves every recorded size as the screen left it.
    d.Style().Legend_Style.Font.Size = 30;
    d.Style().Title.Font.Size = 12;
    // Together with the larger fonts set just above, these copies make a print that did record its
    // sizes show up as a difference.
    const Drawn_Size title = d.record.Title_Drawn_Size, bar = d.record.ScaleBar_Drawn_Size;
    const std::string pdf_path = Temp_Path("print.pdf");
    {
        // The writer lives in its own block so that it is closed before the file is removed.
        QPdfWriter pdf(QString::fromStdString(pdf_path));
        pdf.setResolution(300);
        d.ctx.Map_View.Print_Zoom = 3;
        ASSERT_TRUE(d.Draw({Map_Target::Printer, &pdf, 400, 300}, drawer).Drawn);
    }
    ASSERT_EQ(d.record.Legend_Settings.size(), 1u);
    EXPECT_FLOAT_EQ(d.record.Legend_Settings[0].Box_Width, screen.Box_Width);
    EXPECT_FLOAT_EQ(d.record.Legend_Settings[0].Box_Height, screen.Box_Height);
    EXPECT_FLOAT_EQ(d.record.Title_Drawn_Size.Width, title.Width);
    EXPECT_FLOAT_EQ(d.record.ScaleBar_Drawn_Size.Width, bar.Width);
    EXPECT_FLOAT_EQ(d.record.Compass_Drawn_Size.Width, 20);
    std::remove(pdf_path.c_str());

    // The next screen drawing records anew.
    d.ctx.Map_View.Print_Zoom = 1;
    ASSERT_TRUE(d.Draw({Map_Target::Screen, &canvas, 400, 300}, drawer).Drawn);
    // The font is still 30, so the box should now be about 2.1 * 30 + 30 = 93 high against 37.2
    // before. This shows that the unchanged sizes after printing were not simply a record that had
    // stopped updating.
    EXPECT_GT(d.record.Legend_Settings[0].Box_Height, screen.Box_Height);
}

TEST(AccessoryDrawer, BlankMapAndHiddenAccessories) {
    Map_Scene d;
    Standard_Accessory_Drawer drawer(d.measure, Program_Tile_Services);
    d.Style().Title.Visible = 0;
    d.Style().Scale_Bar.Visible = 0;
    d.Style().Compass.Visible = false;
    d.Style().Legend_Style.Visible = 0;
    QImage canvas(400, 300, QImage::Format_ARGB32_Premultiplied);
    ASSERT_TRUE(d.Draw({Map_Target::Screen, &canvas, 400, 300}, drawer).Drawn);
    EXPECT_FLOAT_EQ(d.record.Title_Drawn_Size.Width, 0);
    // A hidden legend still has its entry in the record, with width zero, so index 0 can be read.
    EXPECT_FLOAT_EQ(d.record.Legend_Settings[0].Box_Width, 0);
    // Nothing of the accessories on the canvas left of the areas.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 95; ++x) ASSERT_EQ(canvas.pixel(x, y) & 0xffffff, 0xffffffu) << x << " " << y;
}
