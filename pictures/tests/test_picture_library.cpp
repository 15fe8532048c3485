// Reading picture files against ImageMagick, the masks, adding and deleting
// pictures, and the library window's arithmetic.
#include "pictures/picture_library.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>

#include "draw/pictures.h"

namespace {

// The real ImageMagick (not a wrapper earlier on the path).
const std::string Convert = "/usr/bin/convert";

// True only for exit status 0, so a missing program counts as a failure like a failed conversion.
// Error output is dropped.
bool Shell(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }

// A small picture of few colours, so that a GIF holds it exactly.
QImage Test_Picture(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0),   qRgb(0, 128, 255), qRgb(255, 255, 255),
                            qRgb(20, 200, 40), qRgb(0, 0, 0),     qRgb(250, 240, 10)};
    // Blocks three pixels wide and two high step through the six colours: x = 4, y = 5 gives 1 + 2
    // = 3, the green.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, colours[(x / 3 + y / 2) % 6]);
    return img;
}

// The mean difference per channel and the largest one.
void Difference(const QImage& a, const QImage& b, double& mean, int& largest) {
    // Both sides are brought to one format, so a palette or a different depth makes no difference
    // by itself. The loop takes its bounds from the first picture, so the callers compare the
    // sizes beforehand.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    largest = 0;
    for (int j = 0; j < x.height(); ++j)
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                sum += std::abs(d);
                largest = std::max(largest, std::abs(d));
            }
        }
    // Three samples per pixel: a 37 x 21 picture divides the sum by 2331. An empty picture would
    // divide zero by zero.
    mean = sum / (3.0 * x.width() * x.height());
}

// Each test gets its own directory with a fresh source.png; the directory goes away with the
// fixture.
class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        source = Path("source.png");
        // Neither 37 nor 3 * 37 = 111 is a multiple of four, so BMP rows carry padding bytes at 8
        // as well as at 24 bits per pixel.
        ASSERT_TRUE(Test_Picture(37, 21).save(QString::fromStdString(source), "PNG"));
    }
    std::string Path(const std::string& name) { return dir.path().toStdString() + "/" + name; }
    QTemporaryDir dir;
    std::string source;
};

TEST_F(PictureFiles, LoadersAgreeWithImageMagick) {
    struct Case {
        // The list holds the PNG case a second time with its name in capitals, so the choice of
        // reader by the last letters is tried in both spellings.
        const char* name;
        int max_mean;
    };
    // JPEG is lossy and decoders differ in their rounding: a small mean only.
    for (const Case c :
         {Case{"x.bmp", 0}, Case{"x.gif", 0}, Case{"x.jpg", 2}, Case{"x.ico", 0}, Case{"x.png", 0}, Case{"X.PNG", 0}}) {
        const std::string file = Path(c.name);
        ASSERT_TRUE(Shell(Convert + " " + source + " " + file)) << c.name;
        const std::string reference = Path(std::string(c.name) + ".ref.png");
        // The reference is decoded from the converted file and not from source.png. What the
        // encoder lost is therefore missing on both sides, and only the decoders are compared.
        ASSERT_TRUE(Shell(Convert + " " + file + " -alpha off PNG24:" + reference)) << c.name;
        QImage loaded, expected;
        ASSERT_TRUE(Load_Picture_File(file, loaded).Ok()) << c.name;
        ASSERT_TRUE(expected.load(QString::fromStdString(reference), "PNG"));
        ASSERT_EQ(loaded.size(), expected.size()) << c.name;
        double mean = 0;
        int largest = 0;
        Difference(loaded, expected, mean, largest);
        EXPECT_LE(mean, c.max_mean) << c.name;
        // A JPEG may stray further at single pixels, so the largest difference is held to zero
        // only for the exact formats.
        if (c.max_mean == 0) {
            EXPECT_EQ(largest, 0) << c.name;
        }
    }
    // A DIB is a BMP by another name.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Path("x.bmp")), QString::fromStdString(Path("y.dib"))));
    // The copy is taken from the x.bmp that the loop above left behind.
    QImage dib;
    EXPECT_TRUE(Load_Picture_File(Path("y.dib"), dib).Ok());
    EXPECT_EQ(dib.size(), QSize(37, 21));
}

TEST_F(PictureFiles, CorruptFilesGiveAMessageAndAddNothing) {
    const std::string bad = Path("bad.jpg"), cut = Path("cut.png");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(bad) << "not a picture";
    {
        std::ifstream in(source, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // The PNG signature takes 8 bytes and the header chunk 25, so 40 bytes keep a readable
        // size but no pixel data.
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, 40);
    }
    Attribute_Data ad;
    Picture_Store store;
    Picture_Library lib{{&ad, nullptr, nullptr}, &store};
    for (const std::string& f : {bad, cut, Path("missing.bmp")}) {
        QImage img = Test_Picture(2, 2);
        const Image_Result r = Load_Picture_File(f, img);
        EXPECT_FALSE(r.Ok()) << f;
        EXPECT_NE(r.Error.find("を読み込めません。"), std::string::npos) << r.Error;
        EXPECT_EQ(img.size(), QSize(2, 2));  // untouched
    }
    EXPECT_EQ(Picture_Count(lib), 0);
}

TEST_F(PictureFiles, MaskMatchesImageMagick) {
    Attribute_Data ad;
    Picture_Store store;
    Picture_Library lib{{&ad, nullptr, nullptr}, &store};
    QImage img;
    ASSERT_TRUE(Load_Picture_File(source, img).Ok());
    const int32_t n = Add_Picture(lib, img);
    // A copy, although Picture_Entry returns a reference: the library must change only through
    // Update_Picture_Entry.
    Picture_Info info = Picture_Entry(lib, n);
    info.Transparent = true;
    // Red is the lowest byte here, whereas in a QRgb it is blue. The sum is 16744448.
    info.Transparent_Color = 0 + 256 * 128 + 65536 * 255;  // rgb(0,128,255)
    Update_Picture_Entry(lib, n, info, true);
    const std::string mask_png = Path("mask.png");
    // Builds the expected mask, white where the colour matches and black elsewhere. The black pass
    // must come first: after the white one no pixel would have the colour any more, and everything
    // would turn black.
    ASSERT_TRUE(Shell(Convert + " " + source +
                      " -fill black +opaque \"rgb(0,128,255)\" -fill white -opaque "
                      "\"rgb(0,128,255)\" " +
                      mask_png));
    QImage expected;
    ASSERT_TRUE(expected.load(QString::fromStdString(mask_png)));
    const QImage& mask = store.Mask[n];
    ASSERT_EQ(mask.size(), expected.size());
    int transparent = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            const bool white = qGray(expected.pixel(x, y)) == 255;
            EXPECT_EQ(qAlpha(mask.pixel(x, y)) == 0, white) << x << "," << y;
            transparent += white;
        }
    // Without a matching pixel the comparison above would also pass for a mask that is opaque
    // throughout.
    EXPECT_GT(transparent, 0);
    // Transparency off clears the mask; on again rebuilds it.
    info.Transparent = false;
    // The rebuild flag is set here too, so this also shows that switched-off transparency wins
    // over it.
    Update_Picture_Entry(lib, n, info, true);
    EXPECT_TRUE(store.Mask[n].isNull());
    info.Transparent = true;
    Update_Picture_Entry(lib, n, info, true);
    EXPECT_EQ(store.Mask[n].size(), expected.size());
}

TEST(PictureLibrary, AddAndDelete) {
    Attribute_Data ad;
    Data_File_Output out;
    Picture_Store store;
    Picture_Library lib{{&ad, &out, nullptr}, &store};
    // The widths 10 to 14 tell the pictures apart once they have moved.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Add_Picture(lib, Test_Picture(10 + i, 5)), i);
    EXPECT_EQ(Picture_Count(lib), 5);
    EXPECT_EQ(Picture_Entry(lib, 3).Width, 13);
    EXPECT_EQ(Picture_Entry(lib, 3).Transparent_Color, 0xFFFFFF);
    EXPECT_FALSE(Picture_Entry(lib, 3).Inner_Color_On);
    // Figures use 1, 3 and 4.
    out.Figures.Fig_Image.resize(3);
    out.Figures.Fig_Image[0].Picture = 1;
    out.Figures.Fig_Image[1].Picture = 3;
    out.Figures.Fig_Image[2].Picture = 4;
    for (int32_t i = 0; i < 3; ++i) out.Figures.Fig_Index.push_back({Fig_Kind_Image, i, 0, 0, 0});
    // The walk stops at this count, not at the end of Fig_Index: left at 0, picture 3 would seem
    // unused and the deletion below would go through.
    out.Map_Accessory.Fig_Counts.Fig_Num = 3;
    std::string uses;
    EXPECT_FALSE(Delete_Picture(lib, 3, uses));
    EXPECT_EQ(uses, "図形モード：画像／図形番号：1\r\n");
    EXPECT_EQ(Picture_Count(lib), 5);
    // Nothing uses picture 2, so 3 and 4 move down to 2 and 3 and bring their widths 13 and 14
    // along.
    EXPECT_TRUE(Delete_Picture(lib, 2, uses));
    EXPECT_EQ(uses, "");
    EXPECT_EQ(Picture_Count(lib), 4);
    EXPECT_EQ(ad.Picture_List.size(), 5u);  // the list keeps its length
    EXPECT_EQ(Picture_Entry(lib, 2).Width, 13);
    // Unlike the entry list, the bitmaps shrink to the new count.
    EXPECT_EQ(store.Fig.size(), 4u);
    EXPECT_EQ(store.Fig[3].width(), 14);
    EXPECT_EQ(store.Info[2].Width, 13);
    // Reference 1 lies below the deleted picture and stays; 3 and 4 follow their pictures.
    EXPECT_EQ(out.Figures.Fig_Image[0].Picture, 1);
    EXPECT_EQ(out.Figures.Fig_Image[1].Picture, 2);
    EXPECT_EQ(out.Figures.Fig_Image[2].Picture, 3);
}

// The working copies of open pickers follow a deletion while they are open
// (a picker inside a picker keeps one each); a closed one no longer does.
TEST(PictureLibrary, DeleteRenumbersTheOpenWorkingCopies) {
    Attribute_Data ad;
    Data_File_Output out;
    Picture_Store store;
    Picture_Library lib{{&ad, &out, nullptr}, &store};
    for (int i = 0; i < 4; ++i) Add_Picture(lib, Test_Picture(10 + i, 5));
    Tile_Pattern fill;
    fill.Mark.Picture = 3;
    Cross_Mark mark;
    mark.Picture = 2;
    Mark_Info closed;
    closed.Picture = 3;
    std::string uses;
    {
        Picture_Uses_Follower outer(fill);
        Picture_Uses_Follower inner(mark);
        { Picture_Uses_Follower gone(closed); }
        // The fill goes from 3 to 2 and the mark from 2 to 1. The follower of closed ended with
        // its inner block, so that record keeps 3.
        ASSERT_TRUE(Delete_Picture(lib, 1, uses));
    }
    EXPECT_EQ(fill.Mark.Picture, 2);
    EXPECT_EQ(mark.Picture, 1);
    EXPECT_EQ(closed.Picture, 3);
    // Followers still alive would now turn the fill into 1 and the mark into -1.
    ASSERT_TRUE(Delete_Picture(lib, 1, uses)) << uses;
    EXPECT_EQ(fill.Mark.Picture, 2);  // closed by now
    EXPECT_EQ(mark.Picture, 1);
}

TEST(PictureLibrary, WindowArithmetic) {
    // The width fills 99, the height is 99 * 100 / 300 = 33, and the top is (99 - 33) / 2 = 33.
    EXPECT_EQ(Thumbnail_Rect(300, 100, 99), QRect(0, 33, 99, 33));
    EXPECT_EQ(Thumbnail_Rect(100, 300, 99), QRect(33, 0, 33, 99));
    EXPECT_EQ(Thumbnail_Rect(50, 50, 99), QRect(0, 0, 99, 99));
    // Picture 4 is in row 1, column 1. The pitch is 105 + 8 = 113, and a margin of 8 gives 121
    // both ways.
    EXPECT_EQ(Thumbnail_Position(4, 105), QPoint(121, 121));
    EXPECT_EQ(Thumbnail_Scroll_Max(6), -1);
    EXPECT_EQ(Thumbnail_Scroll_Max(7), 1);
    EXPECT_EQ(Thumbnail_Scroll_Max(12), 3);
    // Picture 8 (row 2) while rows 0 and 1 show scrolls one row; picture 0
    // then scrolls back.
    EXPECT_EQ(Thumbnail_Scroll_After_Select(8, 0, 9), 1);
    EXPECT_EQ(Thumbnail_Scroll_After_Select(0, 1, 9), 0);
    // Picture 4 is in row 1, which is already shown at value 1, so nothing scrolls.
    EXPECT_EQ(Thumbnail_Scroll_After_Select(4, 1, 9), 1);
    // Six pictures have no scroll bar, so the value returns to 0, here with nothing selected.
    EXPECT_EQ(Thumbnail_Scroll_After_Select(-1, 1, 6), 0);
    // Without uses the text ends after the height, with no line break.
    EXPECT_EQ(Picture_Details_Text(30, 20, ""), "幅:30ピクセル\r\n高さ:20ピクセル");
    EXPECT_EQ(Picture_Details_Text(30, 20, "方位記号\r\n"),
              "幅:30ピクセル\r\n高さ:20ピクセル\r\nこの画像は以下の図形で使用されています\r\n方位記号\r\n");
}

}  // namespace
