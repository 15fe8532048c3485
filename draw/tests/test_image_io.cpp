/*
 * Tests image files and picture marks: PNG and JPEG saving and loading, legend cut-outs, marks
 * drawn from stored pictures and the scroll bar layout of a picture viewer. ImageFiles gives each
 * test its own draw context and a temporary directory, which is removed afterwards. PictureMarks
 * builds on it and puts two small pictures straight into the context, so its tests draw without
 * reading files. Expected values are mostly exact pixel counts and sizes, with ImageMagick as an
 * outside check of the written files.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <QPainter>
#include <filesystem>
#include <fstream>

#include "draw/image_io.h"
#include "draw/pictures.h"
#include "styles/style_presets.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

class ImageFiles : public ::testing::Test {
protected:
    Draw_Context ctx{Program_Style_Presets};
    void SetUp() override {
        Reset_View(ctx, 1, 100);
        Build_Test_Defaults();
        dir_ = fs::path(Temp_Dir()) / ("zv_draw_images_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    // Runs after a failed ASSERT too, so an aborted test leaves no directory behind.
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

// Red grows to the right and green downwards, so a shifted or mirrored copy shows up in a single
// pixel. For 123 x 45, pixel (60, 20) has red 60 * 255 / 123 = 124 and green 20 * 255 / 45 = 113,
// both cut to whole numbers.
QImage Gradient(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    return img;
}

TEST_F(ImageFiles, PngAndJpegRoundTripCheckedByImageMagick) {
    const QImage src = Gradient(123, 45);
    ASSERT_TRUE(Save_PNG(src, Path("a.png")));
    ASSERT_TRUE(Save_JPG(src, Path("a.jpg"), 80));
    EXPECT_EQ(Run_Command("identify -format '%m %wx%h' " + Path("a.png")), "PNG 123x45");
    // %Q is the quality ImageMagick estimates from the file, which shows that the 80 reached the
    // encoder.
    EXPECT_EQ(Run_Command("identify -format '%m %wx%h %Q' " + Path("a.jpg")), "JPEG 123x45 80");
    QImage back(5, 5, QImage::Format_RGB32);
    ASSERT_TRUE(Load_PNG(Path("a.png"), back));  // a larger image replaces a smaller one
    EXPECT_EQ(back.size(), QSize(123, 45));
    // PNG is lossless, so the pixel must match exactly; for the JPEG below just the size is
    // compared.
    EXPECT_EQ(back.pixel(60, 20), src.pixel(60, 20));
    ASSERT_TRUE(Load_JPG(Path("a.jpg"), back));
    EXPECT_EQ(back.size(), QSize(123, 45));
    int32_t w = 0, h = 0;
    EXPECT_TRUE(Get_Image_File_Size(Path("a.jpg"), w, h));
    EXPECT_EQ(w, 123);
    EXPECT_EQ(h, 45);
}

TEST_F(ImageFiles, FailuresSayWhyAndLeaveTheTargetAlone) {
    { std::ofstream(Path("text.png")) << "not an image"; }
    QImage keep = Gradient(7, 7);
    int32_t w = -1, h = -1;
    // The message names the file; the bracket holds the image library's reason.
    struct Case {
        // The initialisers run in order before the loop starts, so all the calls are done when the
        // first result is checked. Both failing loads share keep, and the checks after the loop
        // cover them together.
        Image_Result result;
        std::string path, says;
    } cases[] = {
        {Save_PNG(Gradient(10, 10), Path("missing/dir/x.png")), Path("missing/dir/x.png"),
         "に書き込めません。（No such file or directory）"},
        {Save_PNG(QImage(), Path("empty.png")), Path("empty.png"), "に書き込む画像がありません。"},
        {Load_PNG(Path("text.png"), keep), Path("text.png"), "を読み込めません。（Unable to read image data）"},
        {Load_JPG(Path("nothing.jpg"), keep), Path("nothing.jpg"), "を読み込めません。（ファイルが見つかりません。）"},
        {Get_Image_File_Size(Path("text.png"), w, h), Path("text.png"),
         "を読み込めません。（Unsupported image format）"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.result) << c.says;
        EXPECT_EQ(c.result.Error, "画像ファイル「" + c.path + "」" + c.says);
    }
    EXPECT_EQ(keep.size(), QSize(7, 7));
    // Still the starting value: a failed size query does not write to its outputs.
    EXPECT_EQ(w, -1);
    EXPECT_FALSE(fs::exists(Path("empty.png")));
    fs::create_directory(dir_ / "ro");
    // Read and execute without write: the directory can be entered, but no file can be created in
    // it.
    fs::permissions(dir_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    // Root is not bound by permission bits, so the save would succeed there and the check is left
    // out.
    if (::geteuid() != 0) {
        const Image_Result ro = Save_JPG(Gradient(10, 10), Path("ro/x.jpg"), 80);
        EXPECT_FALSE(ro);
        // rfind from position 0 tests for a prefix; the reason inside the bracket is left open.
        EXPECT_EQ(ro.Error.rfind("画像ファイル「" + Path("ro/x.jpg") + "」に書き込めません。（", 0), 0u) << ro.Error;
    }
    // Deleting entries of a directory needs write permission on it, so it is given back before
    // TearDown removes the tree.
    fs::permissions(dir_ / "ro", fs::perms::owner_all);
    // Saving over an existing file replaces it whole.
    ASSERT_TRUE(Save_PNG(Gradient(40, 40), Path("over.png")));
    ASSERT_TRUE(Save_PNG(Gradient(20, 10), Path("over.png")));
    EXPECT_EQ(Run_Command("identify -format '%wx%h' " + Path("over.png")), "20x10");
}

TEST_F(ImageFiles, LegendImageHasATenPixelWhiteMargin) {
    QImage canvas = White_Image(400, 300);
    // Blue sets the copied canvas apart from the white margin.
    canvas.fill(Qt::blue);
    double w = 0, h = 0;
    ASSERT_TRUE(Save_Legend_PNG(canvas, 30, 40, 150, 80, Path("legend.png"), w, h));
    // 150 + 2 * 10 wide and 80 + 2 * 10 high.
    EXPECT_EQ(w, 170);  // the saved image's size
    EXPECT_EQ(h, 100);
    QImage img;
    ASSERT_TRUE(Load_PNG(Path("legend.png"), img));
    EXPECT_EQ(img.size(), QSize(170, 100));
    EXPECT_EQ(img.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(10, 10), qRgb(0, 0, 255));
    // The copied part fills columns 10 to 159 and rows 10 to 89, so this is its last pixel and
    // (160, 90) is the first of the margin.
    EXPECT_EQ(img.pixel(159, 89), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(160, 90), qRgb(255, 255, 255));
    const Image_Result failed = Save_Legend_PNG(canvas, 0, 0, 10, 10, Path("no/legend.png"), w, h);
    EXPECT_FALSE(failed);
    EXPECT_NE(failed.Error.find(Path("no/legend.png")), std::string::npos);
}

TEST_F(ImageFiles, LegendImageFromTheRecordedPositionAndBox) {
    // A red 30 x 20 legend at canvas pixel (40, 60) on blue.
    QImage canvas = White_Image(200, 100);
    canvas.fill(Qt::blue);
    for (int y = 60; y < 80; ++y)
        for (int x = 40; x < 70; ++x) canvas.setPixel(x, y, qRgb(255, 0, 0));
    // Two map units per pixel from the origin (-40, -80): map (40, 40) is pixel (40, 60).
    ctx.Map_View.View_Scale = 0.5f;
    ctx.Map_View.View_Rect = {-40, -80, 360, 120};
    struct Case {
        float x, y;
        // With follow set, the position is a fraction of the canvas: 0.2 * 200 = 40 and 0.6 * 100
        // = 60, the same pixel the map position gives.
        bool follow;
    } cases[] = {{40, 40, false}, {0.2f, 0.6f, true}};
    for (const Case& c : cases) {
        double w = 0, h = 0;
        // The box is in map units: 60 x 40 at scale 0.5 is 30 x 20 pixels, and the margins make it
        // 50 x 40.
        ASSERT_TRUE(Save_Legend_PNG(ctx, canvas, c.x, c.y, c.follow, 60, 40, Path("rec.png"), w, h));
        EXPECT_EQ(w, 50);
        EXPECT_EQ(h, 40);
        QImage img;
        ASSERT_TRUE(Load_PNG(Path("rec.png"), img));
        ASSERT_EQ(img.size(), QSize(50, 40));
        // All 600 red pixels must be there, so a cut-out shifted by even one pixel fails.
        EXPECT_EQ(Count_Colour(img, qRgb(255, 0, 0)), 30 * 20) << c.follow;
        EXPECT_EQ(img.pixel(10, 10), qRgb(255, 0, 0));
        EXPECT_EQ(img.pixel(9, 9), qRgb(255, 255, 255));
    }
}

class PictureMarks : public ImageFiles {
protected:
    void SetUp() override {
        ImageFiles::SetUp();
        ctx.Draw_Pictures = Picture_Store{};
        QImage wide(20, 10, QImage::Format_RGB32);
        wide.fill(qRgb(255, 0, 0));
        for (int x = 0; x < 20; ++x) wide.setPixel(x, 0, qRgb(0, 255, 0));  // top row: key colour
        QImage tall(10, 20, QImage::Format_RGB32);
        tall.fill(qRgb(0, 0, 255));
        ctx.Draw_Pictures.Fig = {wide, tall};
        // Each entry matches the picture at the same index in Fig. Colour values keep red in the
        // low byte, so 0x0000ff is red here. Both flags start off, and the tests switch them on as
        // needed.
        ctx.Draw_Pictures.Info = {{20, 10, false, 0x00ff00, false, 0x0000ff}, {10, 20, false, 0, false, 0}};
    }
    // Draws one mark at the centre of a white 100 x 100 image; with inner left at 0 the colour has
    // no effect.
    QImage Draw(int index, double size, double angle, int16_t inner = 0, int32_t colour = 0) {
        QImage img = White_Image(100, 100);
        QPainter p(&img);
        Draw_Canvas dc(p, ctx);
        Draw_Gazo_Mark(index, 50, 50, size, angle, inner, colour, Program_Style_Presets.Blank_Line_Pattern, dc, 2);
        return img;
    }
};

TEST_F(PictureMarks, MissingPicturesAreReportedOnce) {
    ctx.Draw_Pictures.Info.push_back({});  // listed, but its bitmap failed to load
    QImage img = White_Image(100, 100);
    std::vector<std::string> messages;
    {
        QPainter p(&img);
        Draw_Canvas dc(p, ctx);
        // -1 passes without a message. 5 is not in the list and is asked for twice but told once.
        // 2 has an Info entry and no bitmap. 1 comes last, so its blue lies over the red of 0.
        for (int32_t index : {-1, 0, 5, 2, 5, 1})
            Draw_Gazo_Mark(index, 50, 50, 10, 0, 0, 0, Program_Style_Presets.Blank_Line_Pattern, dc, 2);
        messages = dc.Messages();
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"画像5が画像の一覧にないため描けませんでした。",
                                                  "画像2の画像データがないため描けませんでした。"}));
    EXPECT_GT(Count_Colour(img, qRgb(0, 0, 255)), 0);  // the pictures that exist are drawn
}

// Size 15 makes the longer side 30 and keeps the proportions: 20 x 10 becomes 30 x 15, and 10 x 20
// becomes 15 x 30.
TEST_F(PictureMarks, SizeIsHalfTheLongerSide) {
    // Scaling is smooth, so the rows blend: count what is not background.
    EXPECT_EQ(10000 - Count_Colour(Draw(0, 15, 0), qRgb(255, 255, 255)), 30 * 15);
    EXPECT_EQ(Count_Colour(Draw(1, 15, 0), qRgb(0, 0, 255)), 15 * 30);
    EXPECT_EQ(Count_Colour(Draw(5, 15, 0), qRgb(255, 255, 255)), 10000);  // no such picture
    EXPECT_EQ(Count_Colour(Draw(-1, 15, 0), qRgb(255, 255, 255)), 10000);
}

TEST_F(PictureMarks, TransparencyRecolouringAndTurning) {
    ctx.Draw_Pictures.Info[0].Transparent = true;
    Make_Gazo_Mask(ctx.Draw_Pictures, 0);
    const QImage clear = Draw(0, 10, 0);  // 20 x 10, its top row see-through
    EXPECT_EQ(Count_Colour(clear, qRgb(0, 255, 0)), 0);
    // At size 10 the picture keeps its own 20 x 10 pixels, so no rows blend and the nine red rows
    // can be counted exactly.
    EXPECT_EQ(Count_Colour(clear, qRgb(255, 0, 0)), 20 * 9);
    ctx.Draw_Pictures.Info[0].Transparent = false;
    ctx.Draw_Pictures.Info[0].Inner_Color_On = true;  // red (RGB value 0x0000ff) becomes the mark's colour
    // Recolouring takes both the picture's Inner_Color_On and a non-zero inner argument; the next
    // call passes 0 and keeps the red.
    const QImage re = Draw(0, 10, 0, -1, 0xff00ff);
    EXPECT_EQ(Count_Colour(re, qRgb(255, 0, 255)), 20 * 9);
    const QImage plain = Draw(0, 10, 0, 0, 0xff00ff);  // no recolour asked
    EXPECT_EQ(Count_Colour(plain, qRgb(255, 0, 255)), 0);
    const QImage turned = Draw(1, 20, 45);
    EXPECT_EQ(turned.pixel(50, 50), qRgb(0, 0, 255));
    // The corners of the turned picture's box show the background.
    int white = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 30; x < 70; ++x) white += turned.pixel(x, y) == qRgb(255, 255, 255);
    // The 20 x 40 picture covers about 800 of the 1600 pixels in this window, so 200 leaves ample
    // room for blended edges.
    EXPECT_GT(white, 200);
}

TEST(PictureViewer, ScrollBarsFitTheContainerAndRangeOverTheLargerImage) {
    // Container 300 x 200, scroll bars 17 wide, viewport frame 4.
    const Gazo_Scroll_Layout small = Set_Gazo_ScrollBars(100, 100, 300, 200, 17, 17, 4);
    // 200 - 17 = 183 and 300 - 17 = 283: each bar lies against the container's far edge, and the
    // viewport takes the rest.
    EXPECT_EQ(small.HScroll_Top, 183);
    EXPECT_EQ(small.VScroll_Left, 283);
    EXPECT_EQ(small.Viewport_Width, 283);
    EXPECT_EQ(small.Viewport_Height, 183);
    EXPECT_EQ(small.HScroll_Width, 283);
    EXPECT_EQ(small.VScroll_Height, 183);
    EXPECT_EQ(small.HScroll_Max, 0);  // smaller than the viewport: 0 .. 0
    EXPECT_EQ(small.VScroll_Max, 0);
    const Gazo_Scroll_Layout big = Set_Gazo_ScrollBars(1000, 150, 300, 200, 17, 17, 4);
    EXPECT_EQ(big.HScroll_Min, 0);
    // The frame comes off the viewport, so 283 - 4 = 279 pixels of the image show at once and the
    // range is the remainder, 721.
    EXPECT_EQ(big.HScroll_Max, 1000 - 279);
    EXPECT_EQ(big.HScroll_LargeChange, 140);  // 279 / 2 = 139.5, halves to even
    // A tenth of the visible 279, rounded from 27.9.
    EXPECT_EQ(big.HScroll_SmallChange, 28);
    // 150 is less than the visible height 183 - 4 = 179, so this direction has nothing to scroll.
    EXPECT_EQ(big.VScroll_Max, 0);
    // Ranges beyond 16 bits stay at its end instead of failing.
    EXPECT_EQ(Set_Gazo_ScrollBars(100000, 10, 300, 200, 17, 17, 4).HScroll_Max, 32767);
}

}  // namespace
