// The mark-shape reader, the bundled shape table drawn by the drawing
// engine, and the small start-up tables.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "common/text_encoding.h"
#include "draw/canvas.h"
#include "draw/draw_context.h"
#include "draw/marks.h"
#include "mainwindow/startup_tables.h"
#include "mainwindow/tests/settings_fixture.h"
#include "styles/style_presets.h"

using namespace settings_test;

namespace {

const std::string Bundled = std::string(ZV_SOURCE_DIR) + "/data/MarkShape.csv";

// Walks one shape as the mark drawing reads it; the number of values it
// takes, or -1 when the values do not make a shape.
int64_t Shape_Length(const std::vector<int32_t>& t, size_t start) {
    size_t i = start;
    // Refuses to read past the end of the table, so a shape that is cut short ends as -1.
    auto next = [&](int32_t& v) {
        if (i >= t.size()) return false;
        v = t[i++];
        return true;
    };
    int32_t prims = 0, kind = 0, v = 0;
    if (!next(prims) || prims < 1) return -1;
    for (int32_t p = 0; p < prims; ++p) {
        if (!next(kind)) return -1;
        // Kind 0 takes exactly five values. With the count and the kind, 1,0,0,0,100,100,1 has
        // length 7.
        if (kind == 0) {
            for (int k = 0; k < 5; ++k)
                if (!next(v)) return -1;
        } else if (kind == 1) {
            // Kind 1 holds one or more parts. A part starts with n: -1 announces four plain
            // values, otherwise n pairs follow. So 1,1,1,3 and six values make a shape of length
            // 10.
            int32_t parts = 0;
            if (!next(parts) || parts < 1) return -1;
            for (int32_t q = 0; q < parts; ++q) {
                int32_t n = 0;
                if (!next(n)) return -1;
                const int32_t values = n == -1 ? 4 : 2 * n;
                if (n != -1 && n < 3) return -1;
                for (int32_t k = 0; k < values; ++k)
                    if (!next(v)) return -1;
            }
        } else if (kind == 2) {
            // Kind 2 is a single run of at least two pairs: 1,2,2,0,0,1,1 gives n = 2, four values
            // and length 7.
            int32_t n = 0;
            if (!next(n) || n < 2) return -1;
            for (int32_t k = 0; k < 2 * n; ++k)
                if (!next(v)) return -1;
        } else {
            return -1;
        }
    }
    return int64_t(i - start);
}

}  // namespace

TEST(MarkShapeReader, Cases) {
    const struct {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> names;
        std::vector<int32_t> table;
        // Offsets into the table where the shapes begin. In the first case "a" fills 0 to 6 and
        // "b" 7 to 13, so "c" starts at 14.
        std::vector<int32_t> index;
    } cases[] = {
        {"comments and empty lines are no shapes",
         {"' comment", "a,1,0,0,0,100,100,1", "", "b,1,2,2,0,0,1,1", "'x,9", "c,1"},
         {"a", "b", "c"},
         {1, 0, 0, 0, 100, 100, 1, 1, 2, 2, 0, 0, 1, 1, 1},
         {0, 7, 14}},
        {"empty fields and trailing commas are skipped, positions follow without gaps",
         {"a,1,,2,", "b,,3,,,"},
         {"a", "b"},
         {1, 2, 3},
         {0, 2}},
        {"fractions are rounded with halves to even; no number reads 0",
         {"r,2.5,3.5,-2.5,0.4,x,1e3"},
         {"r"},
         {2, 4, -2, 0, 0, 1000},
         {0}},
        {"a name alone is a shape without numbers", {"名前"}, {"名前"}, {}, {0}},
        {"a line of a blank is a shape too; only the empty line is skipped", {" ", ""}, {" "}, {}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Mark_Shape_File f = Parse_MarkShape_Lines(c.lines);
        EXPECT_EQ(f.Mark_Shape_Name, c.names);
        EXPECT_EQ(f.Mark_Shape_Table, c.table);
        EXPECT_EQ(f.Mark_Shape_Index, c.index);
        EXPECT_EQ(f.Mark_Shape_Num, int32_t(c.names.size()));
    }
}

TEST(MarkShapeReader, MissingOrEmptyFileStartsWithoutShapes) {
    Temp_Places t;
    Mark_Shape_File f;
    // A count left over from earlier use must be reset by a failed read, so it starts at a value
    // other than 0.
    f.Mark_Shape_Num = 3;
    std::string message;
    EXPECT_FALSE(Read_MarkShape_File(t.Root() + "/none.csv", f, &message));
    EXPECT_EQ(f.Mark_Shape_Num, 0);
    EXPECT_NE(message.find("記号の形状"), std::string::npos);
    // A readable file that yields no shape counts as a failure too, just like a missing one.
    Write_Bytes(t.Root() + "/empty.csv", "' only a comment\r\n\r\n");
    EXPECT_FALSE(Read_MarkShape_File(t.Root() + "/empty.csv", f, &message));
    Write_Bytes(t.Root() + "/bad.csv", "\x82\x20,1,0\r\n");  // not code page 932 text
    EXPECT_FALSE(Read_MarkShape_File(t.Root() + "/bad.csv", f, &message));
    EXPECT_TRUE(f.Mark_Shape_Table.empty());
}

TEST(MarkShapeReader, BundledTableIsCp932AndEveryShapeIsWhole) {
    const std::string bytes = Read_Bytes(Bundled);
    EXPECT_TRUE(Is_Valid_Sjis(bytes));
    EXPECT_FALSE(Is_Valid_Utf8(bytes));  // Japanese names in code page 932
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    Mark_Shape_File f;
    ASSERT_TRUE(Read_MarkShape_File(Bundled, f));
    ASSERT_GE(f.Mark_Shape_Num, 15);
    for (int32_t s = 0; s < f.Mark_Shape_Num; ++s) {
        const size_t start = size_t(f.Mark_Shape_Index[s]);
        // The last shape has no following index entry, so it ends where the table ends.
        const size_t end = s + 1 < f.Mark_Shape_Num ? size_t(f.Mark_Shape_Index[s + 1]) : f.Mark_Shape_Table.size();
        // Shape_Length may run on into the next shape, so a shape with too few numbers shows up as
        // a length differing from the gap between two index entries, and one with surplus numbers
        // does as well.
        EXPECT_EQ(Shape_Length(f.Mark_Shape_Table, start), int64_t(end - start)) << f.Mark_Shape_Name[s];
        EXPECT_FALSE(f.Mark_Shape_Name[s].empty());
        // The limit is tested on every number of the shape, counts and kinds included, not only on
        // positions.
        for (size_t i = start; i < end; ++i) EXPECT_LE(std::abs(f.Mark_Shape_Table[i]), 100) << f.Mark_Shape_Name[s];
    }
    // Shape 0 is the default mark and the whole circle of pie graphs: one filled circle.
    EXPECT_EQ(std::vector<int32_t>(f.Mark_Shape_Table.begin(), f.Mark_Shape_Table.begin() + 7),
              (std::vector<int32_t>{1, 0, 0, 0, 100, 100, 1}));
}

TEST(MarkShapeReader, TheDrawingEngineDrawsEveryBundledShapeInsideItsBox) {
    Mark_Shape_File f;
    ASSERT_TRUE(Read_MarkShape_File(Bundled, f));
    const Style_Presets st = Build_Style_Presets("IPAGothic");
    Draw_Context ctx{Program_Style_Presets};
    Install_Mark_Shapes(f, ctx);
    // Matches the size of the image below, so device positions and pixels agree.
    ctx.Map_View.Device_Rect = {0, 0, 100, 100};
    for (int32_t s = 0; s < f.Mark_Shape_Num; ++s) {
        SCOPED_TRACE(f.Mark_Shape_Name[s]);
        Mark_Info m = st.Default_Mark_Info;
        m.Shape = int16_t(s);
        QImage img(100, 100, QImage::Format_ARGB32);
        // A new QImage has undefined contents; the ink count needs a known white background.
        img.fill(Qt::white);
        QPainter p(&img);
        Draw_Canvas dc(p, ctx);
        Draw_Mark(50, 50, 30, m, dc, 2);
        // Painting has to be finished before the pixels are read back.
        p.end();
        EXPECT_TRUE(dc.Messages().empty());
        int ink = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (img.pixel(x, y) != qRgb(255, 255, 255)) {
                    ++ink;
                    // The mark is centred on 50 with size 30, which spans 20 to 80; two pixels of
                    // slack on each side give 18 to 82.
                    EXPECT_TRUE(x >= 18 && x <= 82 && y >= 18 && y <= 82) << x << "," << y;
                }
        // Guards against a shape that parses well but leaves next to nothing on the image.
        // Antialiased edge pixels count as ink, since anything not pure white does.
        EXPECT_GT(ink, 60);
    }
}

TEST(StartupTables, FixedValues) {
    EXPECT_EQ(Start_View_3D.Zoom, 100);
    EXPECT_EQ(Start_View_3D.On, 0);
}
