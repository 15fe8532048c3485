// The same scene drawn on the screen image, a PDF page and an SVG metafile
// (100 units per canvas pixel) rasterises alike.
#include <gtest/gtest.h>

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QSvgGenerator>
#include <filesystem>
#include <sstream>

#include "draw/image_io.h"
#include "draw/line_pattern.h"
#include "draw/marks.h"
#include "draw/text_draw.h"
#include "draw/tile_pattern.h"
#include "styles/style_presets.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
// The sizes expected from identify below repeat these numbers as text, so change them together.
constexpr int kW_Targets = 240, kH_Targets = 160;

// Places are given in map units and converted with the context of the canvas, so the same calls
// suit a screen, a page or a metafile. The text stands inside the first polygon and has to be
// drawn after it.
void Scene(Draw_Canvas& dc) {
    const Draw_Context& ctx = dc.Context();
    auto dev = [&](std::initializer_list<Point_Data> map) {
        std::vector<Point_Data> v(map);
        std::vector<Device_Point> out;
        MapPoints_to_ScrPoints(ctx, static_cast<int32_t>(v.size()), v.data(), out, false);
        // The last entry of the converted list is dropped here, since the callers take the size of
        // the list as their number of points.
        out.pop_back();
        return out;
    };
    Tile_Pattern solid = Program_Style_Presets.Default_Tile_Pattern;
    solid.Line.Main.Color = RGB_Value(250, 200, 120);
    Line_Pattern frame = Set_LinePattern_Color_Width(Program_Style_Presets.Default_Line_Pattern, 0, 0.6f);
    auto area = dev({{10, 10}, {110, 15}, {100, 90}, {15, 80}});
    int32_t n = static_cast<int32_t>(area.size());
    Draw_Tile_Polygon(area.data(), &n, 1, solid, frame, dc, 0);

    Tile_Pattern hatch = Program_Style_Presets.Default_Tile_Pattern;
    hatch.Kind = 6;
    hatch.Spacing = 4;
    hatch.Line = Set_LinePattern_Color_Width(Program_Style_Presets.Default_Line_Pattern, RGB_Value(0, 0, 200), 0.8f);
    auto box = dev({{130, 10}, {230, 10}, {230, 70}, {130, 70}});
    n = static_cast<int32_t>(box.size());
    Draw_Tile_Polygon(box.data(), &n, 1, hatch, frame, dc, 0);

    Line_Pattern dashed =
        Set_LinePattern_Color_Width(Program_Style_Presets.Default_Line_Pattern, RGB_Value(200, 0, 0), 1.5f);
    dashed.Main.Style = 1;
    dashed.Main.Broken[0].Length = 6;
    dashed.Main.Broken[1].Length = 4;
    dashed.Edge.Cap = 2;
    auto line = dev({{10, 120}, {80, 100}, {150, 140}, {230, 110}});
    Draw_Pattern_Line(line.data(), static_cast<int>(line.size()), dashed, dc, 0);

    Mark_Info mark = Program_Style_Presets.Default_Mark_Info;
    mark.Fill.Line.Main.Color = RGB_Value(0, 160, 0);
    const Device_Point c = MapPoint_to_ScrPoint(ctx, 190, 125);
    // The radius goes through Size_to_Pixel as well; a fixed number of device units would shrink
    // on the finer targets.
    Draw_Mark_Circle(c.X, c.Y, Size_to_Pixel(ctx, 10), Size_to_Pixel(ctx, 10), 0, mark.Frame, mark.Fill, true, dc, 0);

    Font_Info font = Program_Style_Presets.Default_Font_Info;
    font.Size = 14;
    const Device_Point t = MapPoint_to_ScrPoint(ctx, 60, 50);
    Draw_Text(t.X, t.Y, "地図", 1, 1, font, dc, 0, 0, 0);
}

class DrawTargets : public ::testing::Test {
protected:
    Draw_Context ctx{Program_Style_Presets};
    void SetUp() override {
        // Must come first: it replaces the whole view, including the device rectangle set on the
        // next line.
        Reset_View(ctx, 1, 100);  // one map unit per pixel, sizes in percent = pixels
        ctx.Map_View.Device_Rect = {0, 0, kW_Targets, kH_Targets};
        Build_Test_Defaults();
        ctx.Draw_MinLineWidth = 1;
        // The process number keeps test runs at the same time out of each other's files.
        dir_ = fs::path(Temp_Dir()) / ("zv_draw_targets_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Set ZV_KEEP in the environment to keep the images for a look after a failure.
        if (!getenv("ZV_KEEP")) fs::remove_all(dir_);
    }
    // The screen context for a printer (or metafile) of zoom device units per
    // canvas pixel.
    Draw_Context Printing(float zoom, bool metafile) const {
        // Works on a copy, so the screen context stays as it is. Only the zoom and the device
        // rectangle grow: zoom 10 gives 2400 x 1600 units and zoom 100 gives 24000 x 16000.
        Draw_Context c = ctx;
        c.Map_View.Print_Zoom = zoom;
        c.Map_View.Device_Rect = {0, 0, Round_Long(kW_Targets * zoom), Round_Long(kH_Targets * zoom)};  // in device units
        c.Print_Flag = -1;
        c.Metafile_Flag = metafile ? -1 : 0;
        return c;
    }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(DrawTargets, ScreenPdfAndSvgRasteriseAlike) {
    QImage screen = White_Image(kW_Targets, kH_Targets);
    {
        QPainter p(&screen);
        Draw_Canvas dc(p, ctx);
        Scene(dc);
    }
    ASSERT_TRUE(Save_PNG(screen, Path("screen.png")));

    {  // a printer page, written as PDF: 10 device units per canvas pixel
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(QString::fromStdString(Path("page.pdf")));
        // 960 dots per inch is 10 times the 96 at which the page is turned back into pixels. The
        // page measures 240 / 96 = 2.5 inches across, so it holds 2400 units and comes out 240
        // pixels wide.
        pdf.setResolution(960);
        pdf.setPageSize(QPageSize(QSizeF(kW_Targets / 96.0 * 25.4, kH_Targets / 96.0 * 25.4), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        // With no margins and the full page in use, the origin is the corner of the paper, as on
        // the screen image; otherwise the scene would be shifted.
        pdf.setFullPage(true);
        QPainter p(&pdf);
        const Draw_Context page = Printing(10, false);
        Draw_Canvas dc(p, page);
        Scene(dc);
    }
    {  // the metafile: 100 units per canvas pixel
        QSvgGenerator svg;
        svg.setFileName(QString::fromStdString(Path("map.svg")));
        svg.setSize(QSize(kW_Targets * 100, kH_Targets * 100));
        // The view box equals the size, so one unit in the file is one device unit of the context.
        svg.setViewBox(QRect(0, 0, kW_Targets * 100, kH_Targets * 100));
        QPainter p(&svg);
        const Draw_Context metafile = Printing(100, true);
        Draw_Canvas dc(p, metafile);
        Scene(dc);
    }
    // With -singlefile the output is called page.png, without a page number.
    Run_Command("pdftoppm -r 96 -png -singlefile " + Path("page.pdf") + " " + Path("page"));
    // The white background matches the screen image, which is filled with white before drawing.
    Run_Command("rsvg-convert -w " + std::to_string(kW_Targets) + " -h " + std::to_string(kH_Targets) + " -b white -o " +
                Path("svg.png") + " " + Path("map.svg"));
    EXPECT_EQ(Run_Command("identify -format '%wx%h' " + Path("page.png")), "240x160");
    EXPECT_EQ(Run_Command("identify -format '%wx%h' " + Path("svg.png")), "240x160");
    // A comparison that cannot be made counts as 1, so a missing tool or image fails the limits
    // below instead of passing them.
    const double pdf = Image_Difference(Path("screen.png"), Path("page.png"));
    const double svg = Image_Difference(Path("screen.png"), Path("svg.png"));
    std::cout << "RMSE screen/pdf " << pdf << ", screen/svg " << svg << "\n";
    // Edges differ by antialiasing only; the same scene moved by 6 pixels
    // differs by about 0.08.
    Run_Command("convert " + Path("screen.png") + " -roll +6+0 " + Path("moved.png"));
    // This shows that the limit means something: a shift of 6 pixels has to exceed the 0.05 that
    // the PDF and SVG images must stay under.
    const double moved = Image_Difference(Path("screen.png"), Path("moved.png"));
    EXPECT_LT(pdf, 0.05);
    EXPECT_LT(svg, 0.05);
    EXPECT_GT(moved, 0.05);
}

}  // namespace
