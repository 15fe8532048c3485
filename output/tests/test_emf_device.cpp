// The enhanced metafile written through libEMF: a real EMF that outside
// readers take (emf2svg parses it, Inkscape rasterises it like the canvas),
// with the frame of the canvas in 0.01 mm and 100 logical units per canvas
// pixel; and the SVG second choice.
#include <gtest/gtest.h>

#include <QFile>
#include <cstring>
#include <filesystem>

#include "output/emf_device.h"
#include "output/metafile_output.h"
#include "output_fixture.h"

using namespace output_test;

namespace {

namespace fs = std::filesystem;

struct Emf_Record {
    uint32_t Type;
    QByteArray Body;
};

uint32_t U32(const QByteArray& b, int at) {
    uint32_t v;
    std::memcpy(&v, b.constData() + at, 4);
    return v;
}
int32_t I32(const QByteArray& b, int at) { return int32_t(U32(b, at)); }

// The records of an EMF, each with its body after type and size; empty when
// the sizes do not chain up to the end.
std::vector<Emf_Record> Records(const QByteArray& emf) {
    std::vector<Emf_Record> out;
    int at = 0;
    while (at + 8 <= emf.size()) {
        const uint32_t type = U32(emf, at), size = U32(emf, at + 4);
        if (size < 8 || size % 4 || at + int(size) > emf.size()) return {};
        out.push_back({type, emf.mid(at + 8, int(size) - 8)});
        at += int(size);
    }
    return at == emf.size() ? out : std::vector<Emf_Record>{};
}

class EmfOutput : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(Temp_Dir()) / ("zv_emf_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (Keep_Dir().empty()) fs::remove_all(dir_);
    }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(EmfOutput, HeaderFrameMappingAndRecords) {
    Output_Data d;
    d.Screen();
    Map_Draw_Data data = d.Data();
    const Screen_View before = d.ctx.Map_View;
    const Metafile_Output m = Draw_Map_Metafile(Metafile_Kind::EMF, d.ctx, data, d.record, d.drawer, kW, kH, 96);
    ASSERT_TRUE(m.Ok()) << m.Error;
    // The screen's view is back.
    EXPECT_EQ(d.ctx.Map_View.Print_Zoom, before.Print_Zoom);
    EXPECT_EQ(d.ctx.Map_View.Device_Rect.Right, before.Device_Rect.Right);

    const std::vector<Emf_Record> recs = Records(m.Bytes);
    ASSERT_GT(recs.size(), 10u);
    // The header: bounds, frame (0.01 mm: 300 pixels at 96 dpi are 79.375 mm), signature " EMF".
    ASSERT_EQ(recs[0].Type, 1u);
    const QByteArray& h = recs[0].Body;
    EXPECT_EQ(I32(h, 16), 0);
    EXPECT_EQ(I32(h, 20), 0);
    EXPECT_EQ(I32(h, 24), Emf_Frame_Units(kW, 96));
    EXPECT_EQ(I32(h, 28), Emf_Frame_Units(kH, 96));
    EXPECT_EQ(Emf_Frame_Units(kW, 96), 7938);
    EXPECT_EQ(U32(h, 32), 0x464D4520u);
    EXPECT_EQ(recs.back().Type, 14u);  // EMR_EOF
    // Anisotropic mapping with a window of 100 units per canvas pixel.
    bool mapping = false, window = false;
    int texts = 0, polygons = 0, polylines = 0, pens = 0;
    QString text;
    for (const Emf_Record& r : recs) {
        if (r.Type == 17) mapping = U32(r.Body, 0) == 8;                                     // EMR_SETMAPMODE
        if (r.Type == 9) window = I32(r.Body, 0) == 100 * kW && I32(r.Body, 4) == 100 * kH;  // EMR_SETWINDOWEXTEX
        if (r.Type == 84) {                                                                  // EMR_EXTTEXTOUTW
            ++texts;
            const int n = I32(r.Body, 36), off = I32(r.Body, 40);
            text += QString::fromUtf16(reinterpret_cast<const char16_t*>(r.Body.constData() + off - 8), n);
        }
        polygons += r.Type == 3 || r.Type == 86 || r.Type == 8 || r.Type == 91;  // polygon, polypolygon (16)
        polylines += r.Type == 4 || r.Type == 87;
        if (r.Type == 95) {  // EMR_EXTCREATEPEN: no brush bitmap, so no offsets to one
            ++pens;
            EXPECT_EQ(U32(r.Body, 8), 0u);   // cbBmi
            EXPECT_EQ(U32(r.Body, 4), 0u);   // offBmi
            EXPECT_EQ(U32(r.Body, 16), 0u);  // cbBits
            EXPECT_EQ(U32(r.Body, 12), 0u);  // offBits
        }
    }
    EXPECT_TRUE(mapping);
    EXPECT_TRUE(window);
    EXPECT_GE(texts, 2);  // the title and the blank at the origin
    EXPECT_TRUE(text.contains("地図の題名")) << text.toStdString();
    EXPECT_GT(polygons, 5);
    EXPECT_GT(polylines, 0);
    EXPECT_GT(pens, 0);
}

TEST_F(EmfOutput, OutsideReadersTakeItAndItLooksLikeTheCanvas) {
    for (const char* tool : {"emf2svg-conv", "inkscape", "compare", "rsvg-convert"})
        ASSERT_TRUE(Have(tool)) << tool
                                << " is missing (emf2svg, inkscape, imagemagick, librsvg2-bin: scripts/deps.sh)";
    Output_Data d;
    const QImage canvas = d.Screen();
    ASSERT_TRUE(canvas.save(QString::fromStdString(Path("canvas.png"))));
    Map_Draw_Data data = d.Data();
    const Metafile_Output m = Draw_Map_Metafile(Metafile_Kind::EMF, d.ctx, data, d.record, d.drawer, kW, kH, 96);
    ASSERT_TRUE(m.Ok()) << m.Error;
    std::string error;
    ASSERT_TRUE(Write_Output_File(Path("map.emf"), m.Bytes, error)) << error;

    // emf2svg parses it into an SVG with the map's shapes and the text.
    Run_Command("emf2svg-conv -i " + Path("map.emf") + " -o " + Path("emf2svg.svg") + " 2>&1");
    QFile svg(QString::fromStdString(Path("emf2svg.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray s = svg.readAll();
    EXPECT_GT(s.count("<path"), 5);
    EXPECT_TRUE(s.contains("<text"));
    EXPECT_TRUE(QString::fromUtf8(s).contains("地"));

    // Inkscape rasterises it at the canvas size; it antialiases where the
    // canvas does not, and its font hinting differs on the title.
    Run_Command("inkscape --export-type=png --export-background=white --export-background-opacity=1 --export-width=" +
                std::to_string(kW) + " --export-height=" + std::to_string(kH) +
                " --export-filename=" + Path("inkscape.png") + " " + Path("map.emf") + " 2>/dev/null");
    ASSERT_EQ(Run_Command("identify -format '%wx%h' " + Path("inkscape.png")), "300x550");
    const long differing = Differing_Pixels(Path("canvas.png"), Path("inkscape.png"), 30);
    std::cout << "EMF pixels differing by more than 30 %: " << differing << " of " << kW * kH << "\n";
    // The budget: antialiased edges of the 1-pixel lines and the title's
    // glyphs; the same map moved by 3 pixels is far outside it.
    const long budget = kW * kH * 3 / 200;  // 1.5 %
    Run_Command("convert " + Path("canvas.png") + " -roll +3+0 " + Path("moved.png"));
    EXPECT_GT(Differing_Pixels(Path("canvas.png"), Path("moved.png"), 30), 2 * budget);
    EXPECT_GE(differing, 0);
    EXPECT_LT(differing, budget);

    // The SVG second choice rasterises alike too.
    Map_Draw_Data svg_data = d.Data();
    const Metafile_Output v = Draw_Map_Metafile(Metafile_Kind::SVG, d.ctx, svg_data, d.record, d.drawer, kW, kH, 96);
    ASSERT_TRUE(v.Ok()) << v.Error;
    ASSERT_TRUE(Write_Output_File(Path("map.svg"), v.Bytes, error)) << error;
    Run_Command("rsvg-convert -w 300 -h 550 -b white -o " + Path("svg.png") + " " + Path("map.svg"));
    const long svg_differing = Differing_Pixels(Path("canvas.png"), Path("svg.png"), 30);
    std::cout << "SVG pixels differing by more than 30 %: " << svg_differing << "\n";
    EXPECT_GE(svg_differing, 0);
    EXPECT_LT(svg_differing, budget);
}

TEST_F(EmfOutput, PainterPrimitivesTurnedTextAndPictures) {
    // Straight through QPainter: a turned text, a dashed pen, a translucent picture.
    Ensure_Gui_App();
    Emf_Device emf(200, 100, 96);
    {
        QPainter p(&emf);
        p.setPen(QPen(Qt::red, 300, Qt::DashLine));
        p.drawLine(1000, 1000, 19000, 1000);
        QFont f("IPAGothic");
        f.setPixelSize(1500);
        p.setFont(f);
        p.translate(5000, 8000);
        p.rotate(-30);
        p.setPen(Qt::blue);
        p.drawText(0, 0, "文字");
        p.resetTransform();
        QImage pic(10, 10, QImage::Format_ARGB32);
        pic.fill(QColor(0, 0, 0, 128));
        p.drawImage(QRect(12000, 3000, 4000, 4000), pic);
    }
    const std::vector<Emf_Record> recs = Records(emf.Bytes());
    ASSERT_FALSE(recs.empty()) << emf.Error();
    bool turned = false, bitmap = false, dashed = false;
    for (const Emf_Record& r : recs) {
        if (r.Type == 82) turned |= I32(r.Body, 4 + 8) == 300;  // EMR_EXTCREATEFONTINDIRECTW: escapement 30 degrees
        if (r.Type == 81) {                                     // EMR_STRETCHDIBITS: half black on white
            bitmap = true;
            const int off = I32(r.Body, 40), bits = I32(r.Body, 48);
            EXPECT_EQ(I32(r.Body, 64), 4000);  // destination width in logical units
            const uchar grey = uchar(r.Body.at(bits - 8));
            EXPECT_NEAR(grey, 127, 2);
            EXPECT_GT(off, 0);
        }
        if (r.Type == 95) dashed |= (U32(r.Body, 20) & 0xF) == 1;  // PS_DASH
    }
    EXPECT_TRUE(turned);
    EXPECT_TRUE(bitmap);
    EXPECT_TRUE(dashed);
}

}  // namespace
