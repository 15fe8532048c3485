// The map drawing driver: its three targets agree, the passes run in their
// order through the accessory interface, the canvas copies, the blank map
// and the hidden map, and drawings that cannot be made.
#include <gtest/gtest.h>

#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>
#include <cmath>
#include <filesystem>
#include <limits>

#include "draw/draw_map.h"
#include "draw/primitives.h"
#include "engine_fixture.h"

using namespace engine_test;

namespace {

namespace fs = std::filesystem;

// A drawer that notes every call and marks the scale bar with a black box.
struct Recording_Drawer : Map_Accessory_Drawer {
    // Each call is appended as it happens, so a whole drawing can be compared with one expected
    // list and a missing, extra or swapped pass shows up.
    std::vector<std::string> calls;
    void Draw_Background_Image(Map_Draw_Pass&) override { calls.push_back("背景"); }
    void Draw_IdoKedo_Lines(Map_Draw_Pass&) override { calls.push_back("経緯線"); }
    // The figure's index is part of the entry, so "図形0" and "図形1" can be told apart although they
    // are drawn in different passes.
    void Draw_Figure(Map_Draw_Pass&, int32_t f) override { calls.push_back("図形" + std::to_string(f)); }
    void Draw_Scale_Bar(Map_Draw_Pass& p) override {
        calls.push_back("縮尺");
        // The box covers (10, 10) to (30, 30). The canvas copy test reads (20, 20) inside it to
        // tell a picture with accessories from one without.
        Draw_Rectangle(10, 10, 30, 30, 0, 0, 0, 0, p.DC);
    }
    void Draw_Compass(Map_Draw_Pass&) override { calls.push_back("方位"); }
    void Draw_Title(Map_Draw_Pass&) override { calls.push_back("タイトル"); }
    void Draw_Legend(Map_Draw_Pass&, int32_t e) override { calls.push_back("凡例" + std::to_string(e)); }
    void Draw_Background_Credit(Map_Draw_Pass&) override { calls.push_back("出典"); }
    // The text is taken from the pass's options, so the entry also shows that the value set in
    // Data() has reached the drawer.
    void Draw_Header_Text(Map_Draw_Pass& p) override { calls.push_back("ヘッダ:" + p.Options.Header_Text); }
};

// The map together with the state a drawing reads and changes. Context, style, figures and record
// live here and carry over from one Draw to the next, while the Map_Draw_Data is built anew each
// time; tests that draw twice rely on this.
struct Driver_Data : Class_Map_Data {
    Map_Draw_Data Data() {
        Map_Draw_Data d = Class_Map_Data::Data();
        d.Options.Header_Text = "見出し";
        return d;
    }
    // The target's size is the image's own, so a null QImage asks for a drawing of 0 x 0.
    Map_Draw_Result Draw(QImage& img, Map_Accessory_Drawer& drawer, bool blank = false) {
        Map_Draw_Data d = Data();
        d.Blank_Map = blank;
        return Draw_Map(ctx, Map_Draw_Target{Map_Target::Screen, &img, img.width(), img.height()}, d, record, drawer);
    }
};

// The shell's "command -v" prints where a tool is found and prints nothing when it is not, so
// empty output means missing.
bool Have(const char* tool) { return !Run_Command(std::string("command -v ") + tool).empty(); }

}  // namespace

TEST(DrawMap, ScreenPdfAndSvgAgree) {
    for (const char* tool : {"pdftoppm", "rsvg-convert", "compare", "convert"})
        ASSERT_TRUE(Have(tool)) << tool << " is missing (poppler-utils, librsvg2-bin, imagemagick: scripts/deps.sh)";
    // The process id keeps test runs going on at the same time out of each other's files.
    const fs::path dir = fs::path(Temp_Dir()) / ("zv_draw_map_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto path = [&](const char* n) { return (dir / n).string(); };
    Map_Accessory_Drawer none;

    Driver_Data d;
    QImage screen = White_Image(kW, kH);
    ASSERT_TRUE(d.Draw(screen, none).Drawn);
    ASSERT_TRUE(screen.save(QString::fromStdString(path("screen.png"))));
    Keep_Image(screen, "draw_map_screen");
    {  // a PDF page at 10 device units per canvas pixel
        // The block destroys the writer before pdftoppm opens the page; the SVG generator below
        // has its own block for the same reason.
        Driver_Data p;
        QPdfWriter pdf(QString::fromStdString(path("page.pdf")));
        // 960 dots per inch are ten times the 96 the canvas is measured in. This must match the
        // Print_Zoom of 10 set below, or the map would not fill the page exactly.
        pdf.setResolution(960);
        // Canvas pixels become millimetres at 96 per inch: 96 pixels give 25.4 mm. Rendering the
        // page at 96 dpi later gives kW x kH pixels again.
        pdf.setPageSize(QPageSize(QSizeF(kW / 96.0 * 25.4, kH / 96.0 * 25.4), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        p.ctx.Map_View.Print_Zoom = 10;
        Map_Draw_Data data = p.Data();
        const Map_Draw_Result r =
            Draw_Map(p.ctx, Map_Draw_Target{Map_Target::Printer, &pdf, kW, kH}, data, p.record, none);
        ASSERT_TRUE(r.Drawn);
        // The flag must be back at 0 after the drawing, since the same context may serve the
        // screen next.
        EXPECT_EQ(p.ctx.Print_Flag, 0);
        // The device rectangle is in printer units, while the target was given in canvas pixels:
        // kW pixels at zoom 10 end at kW * 10.
        EXPECT_EQ(p.ctx.Map_View.Device_Rect.Right, kW * 10);
    }
    {  // the metafile: 100 units per canvas pixel
        Driver_Data m;
        QSvgGenerator svg;
        svg.setFileName(QString::fromStdString(path("map.svg")));
        svg.setSize(QSize(kW * 100, kH * 100));
        // View box and size are equal, so one SVG unit is one device unit and the whole drawing
        // scales down by 100 when it is rendered kW wide.
        svg.setViewBox(QRect(0, 0, kW * 100, kH * 100));
        Map_Draw_Data data = m.Data();
        ASSERT_TRUE(Draw_Map(m.ctx, Map_Draw_Target{Map_Target::Metafile, &svg, kW, kH}, data, m.record, none).Drawn);
        // The test sets no zoom for the metafile; the driver chooses 100 itself and leaves it in
        // the context. The size given to the generator above depends on that value.
        EXPECT_EQ(m.ctx.Map_View.Print_Zoom, 100);
        EXPECT_EQ(m.ctx.Print_Flag, 0);
        EXPECT_EQ(m.ctx.Metafile_Flag, 0);
    }
    // -r 96 undoes the finer resolution of the page, and -singlefile keeps the page number out of
    // the name, so the result is page.png.
    Run_Command("pdftoppm -r 96 -png -singlefile " + path("page.pdf") + " " + path("page"));
    Run_Command("rsvg-convert -w " + std::to_string(kW) + " -h " + std::to_string(kH) + " -b white -o " +
                path("svg.png") + " " + path("map.svg"));
    const std::string size = std::to_string(kW) + "x" + std::to_string(kH);
    // The pictures are compared pixel by pixel, which means something only at equal sizes, so a
    // wrong size ends the test here.
    ASSERT_EQ(Run_Command("identify -format '%wx%h' " + path("page.png")), size);
    ASSERT_EQ(Run_Command("identify -format '%wx%h' " + path("svg.png")), size);
    const double pdf = Image_Difference(path("screen.png"), path("page.png"));
    const double svg = Image_Difference(path("screen.png"), path("svg.png"));
    // A control for the measure: the screen picture rolled 4 pixels sideways shows how large the
    // difference gets when the map is merely misplaced.
    Run_Command("convert " + path("screen.png") + " -roll +4+0 " + path("moved.png"));
    const double moved = Image_Difference(path("screen.png"), path("moved.png"));
    std::cout << "RMSE screen/pdf " << pdf << ", screen/svg " << svg << ", moved by 4 pixels " << moved << "\n";
    // Edges differ by antialiasing only, far less than a shift by 4 pixels.
    EXPECT_LT(pdf, 0.03);
    EXPECT_LT(svg, 0.03);
    // Without this the limits above could pass on a picture too plain to show any difference. If
    // the worse target is at 0.02, the moved picture must be above 0.04.
    EXPECT_GT(moved, 2 * std::max(pdf, svg));
    // The folder stays when images are to be kept, and also when a failed ASSERT has left the test
    // earlier.
    if (Keep_Dir().empty()) fs::remove_all(dir);
}

TEST(DrawMap, PassesRunInTheirOrderThroughTheAccessoryInterface) {
    Driver_Data d;
    d.em.map.Current_Map_Info.Coordinate.System = System_LatLong;
    d.style.Keiisen = {-1, 0, 1, 1, Line_Pattern{}};  // graticule behind the data
    d.style.Back_Image.Show = -1;
    d.style.Back_Image.Timing = 1;  // background after the data
    d.style.Legend_Style.LineKind_Legend.Visible = -1;
    // The third value is the layer a figure belongs to, with 0 for every layer. Figures 0 and 1
    // are therefore drawn, and figure 2 is held back.
    d.figures.Fig_Index = {{Fig_Kind_Image, 0, 0, 0, 0}, {Fig_Kind_Text, 0, 0, 0, 0}, {Fig_Kind_Text, 0, 3, 0, 0}};
    d.figures.Fig_Image.resize(1);
    // This sends figure 0 to the pass under the data, which is why it comes before the background
    // in the expected list and figure 1 after it.
    d.figures.Fig_Image[0].Under_Map = -1;
    d.figures.Fig_Text.resize(2);
    // The count is stored apart from Fig_Index and has to match its three entries.
    d.style.Fig_Counts.Fig_Num = 3;
    d.style.Fig_Counts.Fig_Visible = -1;
    Recording_Drawer rec;
    QImage img = White_Image(kW, kH);
    ASSERT_TRUE(d.Draw(img, rec).Drawn);
    // Figure 2 belongs to layer 3, not the one shown.
    const std::vector<std::string> want = {"経緯線",   "図形0", "背景",  "図形1", "縮尺",         "方位",
                                           "タイトル", "凡例0", "凡例1", "出典",  "ヘッダ:見出し"};
    EXPECT_EQ(rec.calls, want);
    EXPECT_EQ(d.figures.Fig_Index[0].Drawn, -1);  // marked as drawn under the data
    EXPECT_EQ(d.record.Caption, "区分");
    ASSERT_EQ(d.record.Legend_Settings.size(), 2u);
    EXPECT_TRUE(d.record.Legend_Settings[1].LineKind_Flag);
    // Two legends need two positions, in the style's count and in the list alike.
    EXPECT_EQ(d.style.Legend_Style.Position_Num, 2);
    EXPECT_EQ(d.positions.size(), 2u);
    EXPECT_GE(d.record.Last_Draw_Time, 0);

    // The graticule in front, the background before the data; a blank map
    // has no title and no legends.
    d.style.Keiisen.Layer = 1;
    d.style.Back_Image.Timing = 0;
    // The recorder only appends, so the first drawing's calls would otherwise stand in front of
    // the second's.
    rec.calls.clear();
    ASSERT_TRUE(d.Draw(img, rec, true).Drawn);
    const std::vector<std::string> blank = {"背景", "図形0", "経緯線", "図形1",
                                            "縮尺", "方位",  "出典",   "ヘッダ:見出し"};
    EXPECT_EQ(rec.calls, blank);
    EXPECT_EQ(d.record.Caption, "白地図");
    ASSERT_EQ(d.record.Legend_Settings.size(), 1u);  // the line-kind legend only
}

TEST(DrawMap, BlankMapDrawsTheReferenceMapOnly) {
    Driver_Data d;
    // The frame runs along row 0 as well, so a visible frame would decide the pixel at (50, 0)
    // checked below instead of the map's own line.
    d.style.Map_Frame.Frame_Line.Main.Style = -1;
    Map_Accessory_Drawer none;
    QImage img = White_Image(kW, kH);
    d.Draw(img, none, true);
    for (int k = 0; k < 9; ++k) EXPECT_TRUE(Is_White(img, Cell_Inner_Point(k).X, Cell_Inner_Point(k).Y)) << k;
    EXPECT_TRUE(Is_Colour(img, 50, 0, 0));  // the outer edge of cell 1
    // A blank line layer draws its lines as the reference map.
    d.ad.Data_Info.Current_Layer = 1;
    d.Draw(img, none, true);
    EXPECT_TRUE(Is_Colour(img, 75, 350, RGB_Color(90, 90, 90)));
}

TEST(DrawMap, HiddenMapKeepsTheDrawnFlagsAndTheLegends) {
    Driver_Data d;
    Map_Accessory_Drawer none;
    QImage img = White_Image(kW, kH);
    d.Draw(img, none);
    EXPECT_TRUE(Is_Colour(img, 50, 50, Class_Colours[0]));
    // Checked first, because the flag's value after the hidden drawing says something only if this
    // drawing has set it.
    ASSERT_TRUE(d.record.Drawn_Object_Flags[d.em.cells[0]]);
    d.style.Map_Visible = 0;
    d.Draw(img, none);
    // Both drawings go to the same image, so white here also means that the earlier class colour
    // was cleared away.
    EXPECT_TRUE(Is_White(img, 50, 50));
    EXPECT_TRUE(d.record.Drawn_Object_Flags[d.em.cells[0]]);  // from the last drawing of the data
    EXPECT_EQ(d.record.Legend_Settings.size(), 1u);
}

TEST(DrawMap, CanvasCopiesWithAndWithoutAccessories) {
    Driver_Data d;
    Recording_Drawer rec;
    QImage img = White_Image(kW, kH);
    d.Draw(img, rec);
    EXPECT_TRUE(Is_Colour(img, 20, 20, 0));  // the scale bar's box
    // Copy 0 is the map before the accessories and copy 1 the finished picture. Both come from the
    // record, so one drawing serves for switching back and forth.
    ASSERT_TRUE(Restore_Map_Bits(d.record, img, 0));
    EXPECT_TRUE(Is_Colour(img, 20, 20, Class_Colours[0]));
    ASSERT_TRUE(Restore_Map_Bits(d.record, img, 1));
    EXPECT_TRUE(Is_Colour(img, 20, 20, 0));
    // A copy fits only a canvas of its own size; one pixel more in width is refused.
    QImage other = White_Image(kW + 1, kH);
    EXPECT_FALSE(Restore_Map_Bits(d.record, other, 1));
    EXPECT_FALSE(Restore_Map_Bits(d.record, img, 2));
}

// Vertices with damaged coordinates (NaN, infinite, or so large that their
// device position is past the 32-bit range) are left out of the lines and
// polygons they belong to: the picture is the one of the map without them,
// flat and under the 3-D view.
TEST(DrawMap, DamagedVerticesAreLeftOutOfLinesAndPolygons) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The finite values matter as much as NaN and infinity: 5e9 is an ordinary float, but lies
    // above 2147483647, the largest 32-bit integer.
    const std::vector<Point_Data> damage = {{nan, 40}, {60, inf}, {1e30f, 5}, {nan, nan}, {-1e30f, -inf}, {5e9f, 1}};
    for (const bool turned : {false, true}) {
        Map_Accessory_Drawer none;
        Driver_Data clean, damaged;
        for (Driver_Data* d : {&clean, &damaged})
            if (turned) d->ctx.View_3D.On = -1, d->ctx.View_3D.Angle_X = 20, d->ctx.View_3D.Zoom = 100;
        // Inside an edge of two cells, and after the first vertex of the hole.
        for (const int32_t l : {damaged.em.mesh_lines[0], damaged.em.mesh_lines[4], damaged.em.hole_line}) {
            Map_Line& line = damaged.em.map.Line_Data[l];
            // Inserting after the first vertex leaves both ends of the line as they were, so the
            // edges of a cell still join into its outline.
            line.Points.insert(line.Points.begin() + 1, damage.begin(), damage.end());
            // The vertex count is stored beside the list and would otherwise still give the old
            // length.
            line.Point_Num = static_cast<int32_t>(line.Points.size());
        }
        QImage want = White_Image(kW, kH), got = White_Image(kW, kH);
        ASSERT_TRUE(clean.Draw(want, none).Drawn);
        ASSERT_TRUE(damaged.Draw(got, none).Drawn);
        // No tolerance is allowed: a single stray pixel from a damaged vertex makes the images
        // unequal.
        EXPECT_TRUE(want == got) << (turned ? "3-D" : "flat");
        // The turned view moves the cells on the canvas, so this fixed pixel is checked in the
        // flat view only. It also rules out two equally empty pictures.
        if (!turned) {
            EXPECT_TRUE(Is_Colour(got, 50, 50, Class_Colours[0]));  // the cell with the damaged edge
        }
    }
}

TEST(DrawMap, FrameLiesInsideTheVisibleRectangle) {
    Driver_Data d;
    d.style.Map_Frame.Frame_Line = Set_LinePattern_Color_Width(Line_Pattern{}, RGB_Color(255, 0, 255), 0);
    Map_Accessory_Drawer none;
    QImage img = White_Image(kW, kH);
    d.Draw(img, none);
    const int32_t mag = RGB_Color(255, 0, 255);
    EXPECT_TRUE(Is_Colour(img, 150, 0, mag));
    EXPECT_TRUE(Is_Colour(img, 0, 300, mag));
    // Row kH - 1 is the last one in the image; a frame drawn at kH would be lost beyond the edge.
    EXPECT_TRUE(Is_Colour(img, 150, kH - 1, mag));
    EXPECT_TRUE(Is_Colour(img, kW - 1, 300, mag));
    EXPECT_TRUE(Is_Colour(img, 50, 50, Class_Colours[0]));  // the frame box is not filled
}

TEST(DrawMap, DrawingsThatCannotBeMade) {
    Map_Accessory_Drawer none;
    {
        Driver_Data d;
        QImage empty;
        const Map_Draw_Result r = d.Draw(empty, none);
        EXPECT_FALSE(r.Drawn);
        ASSERT_EQ(r.Messages.size(), 1u);
        EXPECT_EQ(r.Messages[0].Caption, "描画先の大きさが0のため、地図を描画できません。");
    }
    {  // a view of no width is fitted by its height and drawn
        Driver_Data d;
        // Left and right are both 10, so a scale taken from the width would divide by zero; the
        // checks below ask for a finite, positive one.
        d.ctx.Map_View.View_Rect = {10, 0, 10, 550};
        QImage img = White_Image(kW, kH);
        const Map_Draw_Result r = d.Draw(img, none);
        EXPECT_TRUE(r.Drawn);
        EXPECT_TRUE(std::isfinite(d.ctx.Map_View.View_Scale));
        EXPECT_GT(d.ctx.Map_View.View_Scale, 0);
    }
    {  // a view that is no rectangle at all is refused
        Driver_Data d;
        d.ctx.Map_View.View_Rect = {0, 0, std::numeric_limits<float>::infinity(), 550};
        QImage img = White_Image(kW, kH);
        const Map_Draw_Result r = d.Draw(img, none);
        EXPECT_FALSE(r.Drawn);
        ASSERT_EQ(r.Messages.size(), 1u);
        EXPECT_EQ(r.Messages[0].Caption, "表示範囲が正しくないため、地図を描画できません。");
    }
    {  // a printer whose page cannot be opened: nothing is drawn, nothing told
        Driver_Data d;
        // The folder does not exist, so painting cannot begin on this writer. The caller learns of
        // it from Drawn alone.
        QPdfWriter pdf(QString("/nonexistent-folder/page.pdf"));
        Map_Draw_Data data = d.Data();
        const Map_Draw_Result r =
            Draw_Map(d.ctx, Map_Draw_Target{Map_Target::Printer, &pdf, kW, kH}, data, d.record, none);
        EXPECT_FALSE(r.Drawn);
        EXPECT_TRUE(r.Messages.empty());
        EXPECT_EQ(d.ctx.Print_Flag, 0);
    }
    {  // the problems of the modes come back with the drawing
        Driver_Data d;
        // With this date cell 9 no longer has a polygon shape. That is reported as a message, yet
        // the map is still drawn, so messages do not imply failure.
        d.ad.Layers[0].Date = Make_Date(2010, 1, 1);
        QImage img = White_Image(kW, kH);
        const Map_Draw_Result r = d.Draw(img, none);
        EXPECT_TRUE(r.Drawn);
        ASSERT_EQ(r.Messages.size(), 1u);
        EXPECT_EQ(r.Messages[0].Caption, "以下のオブジェクトは面形状になっていません。");
        EXPECT_EQ(r.Messages[0].Text, "セル9\r\n");
    }
}

TEST(DrawMap, SizeFactorFollowsTheZoomWhenAccessoriesAreFixedToTheWindow) {
    Driver_Data d;
    Map_Accessory_Drawer none;
    QImage img = White_Image(kW, kH);
    d.style.Acc_Base = -1;
    d.ctx.Base_Size = std::sqrt(300.0f * 550.0f);
    d.ctx.Map_View.View_Rect = {0, 0, 150, 275};  // zoomed in twice
    d.Draw(img, none);
    // The root of the view's area over Base_Size: sqrt(150 * 275) is about 203.1 and sqrt(300 *
    // 550) about 406.2, which gives 0.5.
    EXPECT_NEAR(d.ctx.Map_View.Size_Factor, 0.5, 1e-6);
    EXPECT_NEAR(d.ctx.Map_View.View_Scale, 2, 1e-6);
    EXPECT_NEAR(d.ctx.Map_View.Visible_Rect.X2, 150, 1e-3);
    d.style.Acc_Base = 0;
    d.Draw(img, none);
    // The view is still zoomed in twice, but with Acc_Base at 0 the factor no longer follows it.
    EXPECT_EQ(d.ctx.Map_View.Size_Factor, 1);
}

TEST(DrawMap, FiguresBelongToTheirDisplay) {
    struct Case {
        const char* name;
        Total_Display total_mode;
        // The figure's layer and item count from 1 and use 0 for "every", whereas the indexes in
        // the map data count from 0: layer index 0 is fig_layer 1.
        int32_t display, fig_layer, fig_item;
        bool want;
    };
    const std::vector<Case> cases = {
        {"every layer", Total_Display::Per_Layer, 0, 0, 0, true},
        {"the layer shown, every item", Total_Display::Per_Layer, 0, 1, 0, true},
        {"the item shown", Total_Display::Per_Layer, 0, 1, 1, true},
        {"another item", Total_Display::Per_Layer, 0, 1, 2, false},
        {"another layer", Total_Display::Per_Layer, 0, 2, 0, false},
        {"a dataset display", Total_Display::Per_Layer, 1, 1, 2, true},  // item count + 1
        {"an item under a dataset display", Total_Display::Per_Layer, 1, 1, 1, false},
        {"an overlay entry's layer", Total_Display::Overlay, 0, 3, 0, true},
        {"an overlay entry's item", Total_Display::Overlay, 0, 3, 1, true},
        {"not in the overlay", Total_Display::Overlay, 0, 1, 0, false},
        {"another display kind", Stored_Total_Display(5), 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        Driver_Data d;
        d.ad.Data_Info.Total_Mode = c.total_mode;
        d.ad.Layers[0].Layer_Display_Type = c.display;
        // The entry names layer index 2 and item index 0, so under the overlay a figure matches
        // with layer 3 and item 0 or 1.
        d.ad.OverLay_Stack = {OverLayDataSet{2, 0, 0, Solo_Mode::Paint, true}};
        d.ad.OverLay_Sets = {OverLay_Set{"重ね", 1, 0, false}};
        d.figures.Fig_Index = {{Fig_Kind_Text, 0, c.fig_layer, c.fig_item, 0}};
        QImage img = White_Image(kW, kH);
        QPainter p(&img);
        // The pass is put together by hand, so the rule is tested without drawing a map. It holds
        // only a pointer to the figures, which must outlive it.
        Draw_Canvas dc(p, d.ctx);
        Map_Draw_Pass pass(dc, d.ad, d.em.map, d.style, d.record);
        pass.Figures = &d.figures;
        EXPECT_EQ(Is_Figure_For_Display(pass, 0), c.want) << c.name;
    }
}
