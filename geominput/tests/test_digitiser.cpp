// The digitiser engine on tiny images drawn as ASCII art ('#' black), and
// on larger images of random strokes beside scikit-image's skeletonize.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <random>
#include <sstream>

#include "geominput/digitiser.h"
#include "mapdata/map_build.h"
#include "mapdata/tests/map_fixtures.h"
#include "styles/style_presets.h"
#include "styles/tests/stamped_presets.h"
#include "tests/support/shell.h"

namespace {

QImage Art(const std::vector<std::string>& rows) {
    const int h = int(rows.size()), w = int(rows[0].size());
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rows[size_t(y)][size_t(x)] == '#') img.setPixel(x, y, qRgb(0, 0, 0));
    return img;
}

// The thinned raster as ASCII art.
std::vector<std::string> Thinned(const Scan_Raster& r) {
    std::vector<std::string> out;
    for (int y = 0; y < r.Height(); ++y) {
        std::string row;
        for (int x = 0; x < r.Width(); ++x) row += r.Is_Line(x, y) ? '#' : '.';
        out.push_back(row);
    }
    return out;
}

std::vector<Point_Data> Vertices(const Map_Data& m, int32_t line) {
    const Map_Line& l = m.Line_Data[size_t(line)];
    return std::vector<Point_Data>(l.Points.begin(), l.Points.begin() + l.Point_Num);
}

std::string Text(const std::vector<Point_Data>& pts) {
    std::ostringstream s;
    for (const Point_Data& p : pts) s << "(" << p.X << "," << p.Y << ")";
    return s.str();
}

// Tracing alone on an image already one pixel wide.
Map_Data Trace(const std::vector<std::string>& art, int32_t max_len = 3) {
    Map_Data m = Empty_Map();
    Scan_Raster r = Scan_Raster_from_Image(Art(art));
    Prepare_Mask(r);
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) r.state_[r.Index(x, y)] = r.Is_Black(x, y) ? 11 : 10;
    Classify_Line_Pixels(r);
    Digitiser_Options o;
    o.Maximum_Object_Line_Length = max_len;
    Trace_Lines(r, m, o);
    return m;
}

}  // namespace

TEST(DigitiserThinning, StrokesThinToOnePixel) {
    struct Case {
        std::vector<std::string> in, out;
        int passes;  // 0: not checked
    } cases[] = {
        // A bar 10 long and 3 thick: its middle row, a pixel shorter at each end.
        {{"............", ".##########.", ".##########.", ".##########.", "............"},
         {"............", "............", "..########..", "............", "............"},
         2},
        // A lone pixel and a one-pixel stroke stay.
        {{".....", ".#...", ".....", ".###.", "....."}, {".....", ".#...", ".....", ".###.", "....."}, 1},
        // Black on the image's edge is made white first.
        {{"####", "####", "####"}, {"....", ".##.", "...."}, 0},
        // A T loses its bar's middle pixel: the halves meet the stem diagonally.
        {{".......", ".#####.", "...#...", "...#...", "......."},
         {".......", ".##.##.", "...#...", "...#...", "......."},
         0},
        // An all-white image leaves nothing.
        {{"....", "....", "...."}, {"....", "....", "...."}, 1},
    };
    for (const Case& c : cases) {
        Scan_Raster r = Scan_Raster_from_Image(Art(c.in));
        Prepare_Mask(r);
        const int passes = Thin_Image(r);
        EXPECT_EQ(Thinned(r), c.out) << c.in[1];
        if (c.passes) {
            EXPECT_EQ(passes, c.passes) << c.in[1];
        }
    }
}

TEST(DigitiserThinning, ReadingAndThinningShowTheirSteps) {
    const std::vector<std::string> art = {".......", ".#####.", ".#####.", ".#####.", "......."};
    Progress_Recorder progress;
    Scan_Raster r = Scan_Raster_from_Image(Art(art), &progress);
    EXPECT_EQ(progress.calls, (std::vector<std::string>{"show", "start 画像取得中 5", "value 0", "hide"}));
    progress.calls.clear();
    Prepare_Mask(r);
    Thin_Image(r, &progress);
    // Each step's caption with its maximum (the last column for the column
    // steps), in order, the label hidden at the end.
    std::vector<std::string> starts;
    for (const std::string& c : progress.calls)
        if (c.rfind("start ", 0) == 0) starts.push_back(c);
    EXPECT_EQ(starts, (std::vector<std::string>{"start 細線化準備 6", "start 細線化処理中－削り込み 100",
                                                "start 細線化後処理１ 6", "start 細線化後処理２ 6"}));
    EXPECT_EQ(progress.calls.back(), "hide");
    EXPECT_EQ(Thinned(r), (std::vector<std::string>{".......", ".......", "..###..", ".......", "......."}));
}

TEST(DigitiserBlanks, FillRulesFollowTheirOptions) {
    const std::vector<std::string> one = {".....", ".###.", ".#.#.", ".###.", "....."};
    const std::vector<std::string> pair_h = {"......", ".####.", ".#..#.", ".####.", "......"};
    const std::vector<std::string> pair_v = {".....", ".###.", ".#.#.", ".#.#.", ".###.", "....."};
    struct Case {
        const std::vector<std::string>* art;
        bool fill1, fill2, filled;
        int x, y;
    } cases[] = {
        {&one, true, false, true, 2, 2},   {&one, false, true, false, 2, 2},  {&pair_h, false, true, true, 2, 2},
        {&pair_h, true, false, false, 2, 2}, {&pair_v, false, true, true, 2, 3}, {&pair_v, false, false, false, 2, 3},
    };
    for (const Case& c : cases) {
        Scan_Raster r = Scan_Raster_from_Image(Art(*c.art));
        Prepare_Mask(r);
        Digitiser_Options o;
        o.Fill_1_Pixel = c.fill1;
        o.Fill_2_Pixels = c.fill2;
        Fill_Small_Blanks(r, o);
        EXPECT_EQ(r.Is_Black(c.x, c.y), c.filled) << (*c.art)[2] << c.fill1 << c.fill2;
    }
}

TEST(DigitiserTracing, LinesAndPointsOfThinImages) {
    // A plus with arms of three pixels: four lines from the centre, S W N E.
    Map_Data cross = Trace({".........", "....#....", "....#....", "....#....", ".#######.", "....#....", "....#....",
                            "....#....", "........."});
    ASSERT_EQ(cross.Current_Map_Info.Line_Num, 4);
    EXPECT_EQ(Text(Vertices(cross, 0)), "(4,4)(4,7)");
    EXPECT_EQ(Text(Vertices(cross, 1)), "(4,4)(1,4)");
    EXPECT_EQ(Text(Vertices(cross, 2)), "(4,4)(4,1)");
    EXPECT_EQ(Text(Vertices(cross, 3)), "(4,4)(7,4)");
    EXPECT_EQ(cross.Current_Map_Info.Object_Num, 0);

    struct Case {
        std::vector<std::string> art;
        int lines, points;
        const char* first;  // vertices of line 0, or the first point
    } cases[] = {
        {{".....", "..#..", "....."}, 0, 1, "(2,1)"},
        {{"......", ".###..", "......"}, 0, 1, "(2,1)"},      // 3 pixels: 2*2+1 <= 9
        {{"......", ".####.", "......"}, 1, 0, "(1,1)(4,1)"},  // 4 pixels: 3*3+1 > 9
        {{"......", ".#....", ".#....", ".####.", "......"}, 1, 0, "(1,1)(1,3)(4,3)"},  // an L
        {{"......", "..##..", ".#..#.", ".#..#.", "..##..", "......"}, 1, 0, nullptr},  // a ring
    };
    for (const Case& c : cases) {
        Map_Data m = Trace(c.art);
        EXPECT_EQ(m.Current_Map_Info.Line_Num, c.lines) << c.art[1];
        EXPECT_EQ(m.Current_Map_Info.Object_Num, c.points) << c.art[1];
        if (c.lines && c.first) {
            EXPECT_EQ(Text(Vertices(m, 0)), c.first);
        }
        if (c.points) {
            const CenterPoint_Time& p = m.Object_Data[0].Center[0];
            EXPECT_EQ(Text({{p.X, p.Y}}), c.first);
            EXPECT_EQ(m.Object_Data[0].Names[0].Name1, "1-0");
            EXPECT_EQ(m.Object_Data[0].Shape, Shape_Point);
        }
        if (!c.first) {
            const auto v = Vertices(m, 0);
            ASSERT_GE(v.size(), 4u);
            EXPECT_EQ(Text({v.front()}), Text({v.back()}));  // closed
            EXPECT_EQ(Text({v.front()}), "(1,2)");           // met first column by column
        }
    }
}

TEST(DigitiserCleanUp, StairSimplification) {
    struct Case {
        std::vector<Point_Data> in;
        const char* out;
    } cases[] = {
        {{{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 4}, {8, 4}}, "(1,1)(5,3)(6,3)(7,4)(8,4)"},
        {{{0, 0}, {5, 0}, {5, 5}}, "(0,0)(5,0)(5,5)"},
        {{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {8, 4}, {9, 4}, {10, 5}, {11, 5}, {12, 5}},
         "(0,0)(10,5)(11,5)(12,5)"},
    };
    for (const Case& c : cases) {
        std::vector<Point_Data> p = c.in;
        Simplify_Staircase(p);
        EXPECT_EQ(Text(p), c.out);
    }
}

TEST(DigitiserCleanUp, ShortBranchesGoLongerOnesStay) {
    for (int spur : {2, 3}) {
        Map_Data m = Empty_Map();
        // Two lines meeting at a node and a spur from it, free at its other end.
        Add_Test_Line(m, {{0, 10}, {10, 10}});
        Add_Test_Line(m, {{10, 10}, {20, 10}});
        Add_Test_Line(m, {{10, 10}, {10, 10 - float(spur)}});
        Add_Test_Line(m, {{40, 40}, {41, 40}});  // both ends free: never cut
        Digitiser_Options o;
        o.Connect_Space = 0;
        Clean_Traced_Lines(m, Program_Style_Presets, 0, 0, o);
        bool spur_left = false;
        for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) {
            const auto v = Vertices(m, i);
            for (const Point_Data& p : v) spur_left |= p.Y < 10 && p.X == 10;
        }
        EXPECT_EQ(spur_left, spur == 3) << spur;
        EXPECT_EQ(m.LineKind_Data[0].Name, "線種1");
        EXPECT_MAP_VALID(m);
    }
}

TEST(DigitiserRun, SquaresAndBarsBecomePoints) {
    struct Case {
        std::vector<std::string> art;
        float x, y;
    } cases[] = {
        {{".....", ".###.", ".###.", ".###.", "....."}, 2, 2},
        {{".......", ".#####.", ".#####.", ".#####.", "......."}, 3, 2},
    };
    for (const Case& c : cases) {
        Map_Data m = Empty_Map();
        Scan_Raster r = Scan_Raster_from_Image(Art(c.art));
        ASSERT_TRUE(Convert_Scan_Image(r, m, Program_Style_Presets, Digitiser_Options{}));
        EXPECT_EQ(m.Current_Map_Info.Line_Num, 0);
        ASSERT_EQ(m.Current_Map_Info.Object_Num, 1);
        EXPECT_EQ(m.Object_Data[0].Center[0].X, c.x);
        EXPECT_EQ(m.Object_Data[0].Center[0].Y, c.y);
        EXPECT_EQ(m.ObjectKind_Data[0].Name, "オブジェクト1");
        EXPECT_EQ(m.Current_Map_Info.LineKind_Num, 0);  // points only: no line kind
        EXPECT_MAP_VALID(m);
    }
}

TEST(DigitiserRun, AGapWithinTheConnectSpaceIsBridged) {
    // A vertical stroke ending one blank pixel short of a horizontal one.
    std::vector<std::string> art(30, std::string(30, '.'));
    for (int x = 3; x < 27; ++x) art[20][size_t(x)] = '#';
    for (int y = 3; y < 19; ++y) art[size_t(y)][15] = '#';
    Map_Data m = Empty_Map();
    Scan_Raster r = Scan_Raster_from_Image(Art(art));
    Digitiser_Options o;
    o.Connect_Space = 3;
    ASSERT_TRUE(Convert_Scan_Image(r, m, Program_Style_Presets, o));
    // The horizontal stroke split where the vertical one meets it: three
    // lines meeting at one node.
    ASSERT_EQ(m.Current_Map_Info.Line_Num, 3);
    int at_node = 0;
    for (int32_t i = 0; i < 3; ++i)
        for (const Point_Data& p : Vertices(m, i)) at_node += p.X == 15 && p.Y == 20;
    EXPECT_EQ(at_node, 3);
    EXPECT_MAP_VALID(m);
}

// Random strokes: the traced lines stay within a pixel of the strokes, and
// the number of strokes' pieces and ends agree with scikit-image's
// skeletonize of the same picture.
TEST(DigitiserRun, RandomStrokesBesideScikitImage) {
    const std::string probe = Run_Command("/usr/bin/python3 -c 'import skimage.morphology; print(1)' 2>/dev/null");
    ASSERT_NE(probe.find('1'), std::string::npos) << "python3-skimage is needed (scripts/deps.sh)";
    QTemporaryDir dir;
    std::mt19937 rng(15);
    for (int round = 0; round < 4; ++round) {
        QImage img(200, 160, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            p.setPen(QPen(Qt::black, 3));
            std::uniform_int_distribution<int> x(20, 180), y(20, 140);
            // Strokes far apart from each other: separate components.
            for (int k = 0; k < 3; ++k) {
                const int y0 = 25 + 45 * k;
                p.drawLine(20 + x(rng) % 30, y0, 130 + x(rng) % 50, y0 + (y(rng) % 20) - 10);
            }
        }
        const QString path = dir.filePath(QString("s%1.png").arg(round));
        ASSERT_TRUE(img.save(path));
        Map_Data m = Empty_Map();
        Scan_Raster r = Scan_Raster_from_Image(img);
        ASSERT_TRUE(Convert_Scan_Image(r, m, Program_Style_Presets, Digitiser_Options{}));
        // Every vertex lies on or next to a black pixel.
        for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i)
            for (const Point_Data& v : Vertices(m, i)) {
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        near |= qGray(img.pixel(int(v.X) + dx, int(v.Y) + dy)) < 128;
                EXPECT_TRUE(near) << v.X << "," << v.Y;
            }
        const std::string py = Run_Command(
            "/usr/bin/python3 -c \"\nimport sys\nfrom skimage import io, morphology, measure\nimport numpy as np\n"
            "a = io.imread(sys.argv[1])[..., :3].mean(axis=2) < 128\na[0,:]=a[-1,:]=a[:,0]=a[:,-1]=False\n"
            "s = morphology.skeletonize(a)\nl = measure.label(s, connectivity=2)\n"
            "from scipy.ndimage import convolve\nn = convolve(s.astype(int), np.ones((3,3),int), mode='constant') - 1\n"
            "print(l.max(), int(((n == 1) & s).sum()))\n\" " +
            path.toStdString() + " 2>/dev/null");
        std::istringstream in(py);
        int components = -1, ends = -1;
        in >> components >> ends;
        ASSERT_GE(components, 0) << py;
        // Lines of the digitiser joined end to end: one line per stroke, two
        // free ends each.
        int free_ends = 0;
        for (int32_t i = 0; i < m.Current_Map_Info.Line_Num; ++i) free_ends += 2 - m.Line_Data[size_t(i)].End_Connect;
        EXPECT_EQ(m.Current_Map_Info.Line_Num, components) << round;
        EXPECT_EQ(free_ends, ends) << round;
    }
}

TEST(DigitiserRun, ACancelledRunStopsAndSaysSo) {
    std::vector<std::string> art(600, std::string(600, '.'));
    for (int y = 100; y < 500; ++y)
        for (int x = 100; x < 500; ++x) art[size_t(y)][size_t(x)] = '#';
    Map_Data m = Empty_Map();
    Scan_Raster r = Scan_Raster_from_Image(Art(art));
    int asked = 0;
    r.Cancelled = [&] { return ++asked > 1; };  // cancelled during thinning
    EXPECT_FALSE(Convert_Scan_Image(r, m, Program_Style_Presets, Digitiser_Options{}));
    EXPECT_EQ(m.Current_Map_Info.Line_Num, 0);
    EXPECT_EQ(m.Current_Map_Info.Object_Num, 0);
    // Two bytes a pixel, whatever the steps did.
    EXPECT_EQ(r.Bytes(), size_t(2 * 600 * 600));
}

TEST(DigitiserRun, TheTracedLineKindTakesThePresetsPassed) {
    std::vector<std::string> art(12, std::string(12, '.'));
    for (int x = 2; x < 10; ++x) art[6][size_t(x)] = '#';
    Map_Data m = Empty_Map();
    Scan_Raster r = Scan_Raster_from_Image(Art(art));
    ASSERT_TRUE(Convert_Scan_Image(r, m, Stamped_Style_Presets(), Digitiser_Options{}));
    ASSERT_EQ(m.Current_Map_Info.LineKind_Num, 1);
    EXPECT_EQ(m.LineKind_Data[0].Pattern[0].Edge.Miter_Limit, Stamp_Default_Line);
}
