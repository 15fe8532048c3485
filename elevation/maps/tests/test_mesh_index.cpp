// The grid-square index: its file (round trip, every truncation and bad
// count refused with the loaded index untouched), picking by the half-open
// crossing rule, the opening view and the drawing of picked and other cells.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "draw/canvas.h"
#include "draw/draw_context.h"
#include "mesh_index_fixture.h"
#include "styles/style_presets.h"
#include "tests/support/gui_app.h"

using namespace mesh_index_test;

namespace {

// A file in a folder of its own, so that runs side by side do not meet;
// the folder goes with the test.
struct Temp_File {
    QTemporaryDir dir;
    std::string path;
    explicit Temp_File(const char* name) : path(dir.filePath(QString("zv_mesh_index_") + name).toStdString()) {}
};

::testing::AssertionResult Same_Rect(const Rect_Data& r, float x1, float y1, float x2, float y2) {
    if (r.X1 == x1 && r.Y1 == y1 && r.X2 == x2 && r.Y2 == y2) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << r.X1 << "," << r.Y1 << "," << r.X2 << "," << r.Y2;
}

Mesh_Index_Map Loaded(int32_t kind, const std::vector<Mesh_Sheet>& selected = {}) {
    Mesh_Index_Map m;
    m.Load(Small_Index(), kind, selected);
    return m;
}

}  // namespace

TEST(MeshIndexFile, RoundTripAndEveryTruncationRefused) {
    Temp_File t("round");
    const std::string bytes = Mesh_Index_File_Bytes(Small_Index());
    ASSERT_TRUE(Write_Bytes(t.path, bytes));
    Mesh_Index_File f;
    std::string message;
    ASSERT_TRUE(Read_Mesh_Index_File(t.path, f, message)) << message;
    EXPECT_EQ(Mesh_Index_File_Bytes(f), bytes);
    ASSERT_EQ(f.Cells.size(), 4u);
    EXPECT_EQ(f.Cells[1].Name, "千葉");
    EXPECT_EQ(f.Lines[1].First, 2);

    for (size_t n = 0; n < bytes.size(); ++n) {
        ASSERT_TRUE(Write_Bytes(t.path, bytes.substr(0, n)));
        Mesh_Index_File kept = f;
        message.clear();
        ASSERT_FALSE(Read_Mesh_Index_File(t.path, kept, message)) << n;
        EXPECT_NE(message.find("読み込めません"), std::string::npos) << n;
        EXPECT_EQ(Mesh_Index_File_Bytes(kept), bytes) << "the index was changed by a refused read at " << n;
    }
}

TEST(MeshIndexFile, BadCountsAndKindsRefused) {
    Temp_File t("bad");
    const std::string good = Mesh_Index_File_Bytes(Small_Index());
    auto with_int = [&](size_t at, int32_t v) {
        std::string b = good;
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = char(uint32_t(v) >> (8 * i));
        return b;
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"huge polyline count", with_int(16, 0x7fffffff), "多すぎ"},
        {"negative cell count", with_int(20, -1), "負"},
        {"huge point count", with_int(24, 0x40000000), "多すぎ"},
        {"point count above the polylines'", with_int(24, 5), "合いません"},
        {"polyline longer than the points", with_int(28, 3), "合いません"},
        {"line kind 3", with_int(32, 3), "線の種類"},
        {"bytes after the last cell", good + "x", "余分"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Write_Bytes(t.path, c.bytes));
        Mesh_Index_File f;
        std::string message;
        EXPECT_FALSE(Read_Mesh_Index_File(t.path, f, message)) << c.what;
        EXPECT_NE(message.find(c.says), std::string::npos) << c.what << ": " << message;
        EXPECT_TRUE(f.Cells.empty()) << c.what;
    }
    Mesh_Index_File f;
    std::string message;
    EXPECT_FALSE(Read_Mesh_Index_File(t.path + ".none", f, message));
    EXPECT_NE(message.find("mesh_index_bad.none"), std::string::npos) << message;
}

TEST(MeshIndexMap, PicksByTheHalfOpenCrossingRule) {
    const Mesh_Index_Map m = Loaded(Mesh_Kind_Primary);
    struct Case {
        float x, y;
        int32_t cell;
    } cases[] = {
        {1.5f, 1.5f, 0},   // inside A
        {2.5f, 1.5f, 1},   // inside B
        {2.0f, 1.5f, 0},   // the edge A and B share: the first in file order
        {1.5f, 2.0f, 2},   // the edge A and C share: C's bottom is in, A's top is out
        {1.0f, 1.0f, 0},   // A's bottom-left corner
        {3.0f, 1.5f, 1},   // B's right edge
        {3.5f, 1.5f, -1},  // outside every cell
        {1.5f, 3.0f, -1},  // the top edge of C, the last cell above: out
    };
    for (const Case& c : cases) EXPECT_EQ(m.Get_Mesh_from_XY(c.x, c.y), c.cell) << c.x << "," << c.y;
    // The kind-1 cell lies over A and B but is only found with its kind.
    EXPECT_EQ(Loaded(Mesh_Kind_Secondary).Get_Mesh_from_XY(1.5f, 1.5f), 3);
}

TEST(MeshIndexMap, SelectionOpeningViewAndSheets) {
    Mesh_Index_Map m = Loaded(Mesh_Kind_Primary);
    EXPECT_TRUE(Same_Rect(m.View.View.View_Rect, 0, 0, 4, 4));
    EXPECT_EQ(m.View.View.Margin_Left, 5);
    m.Select_All(true);
    EXPECT_EQ(m.Selected_Sheets(),
              (std::vector<Mesh_Sheet>{{"5339", "東京"}, {"5340", "千葉"}, {"5439", "甲府"}}));
    EXPECT_FALSE(m.Selected(3)) << "the other kind is not picked";
    EXPECT_TRUE(m.Toggle_at(2.5f, 1.5f));
    EXPECT_FALSE(m.Toggle_at(3.5f, 3.5f));
    EXPECT_EQ(m.Selected_Sheets().size(), 2u);
    m.Select_All(false);
    EXPECT_TRUE(m.Selected_Sheets().empty());

    // One picked cell: twice its size about its centre.
    const Mesh_Index_Map one = Loaded(Mesh_Kind_Primary, {{"5340", "?"}, {"533900", ""}});
    EXPECT_TRUE(one.Selected(1));
    EXPECT_FALSE(one.Selected(3));
    EXPECT_TRUE(Same_Rect(one.View.View.View_Rect, 1.5f, 0.5f, 3.5f, 2.5f));
    EXPECT_EQ(one.Cell_Caption(1), "メッシュコード:5340\r\n図名:千葉");
    EXPECT_EQ(one.Cell_Caption(-1), "");
}

TEST(MeshIndexMap, DrawsPickedCellsBlueAndFineLinesOnlyZoomedIn) {
    Ensure_Gui_App();
    auto draw = [](Mesh_Index_Map& m, const Rect_Data& view) {
        m.View.View.View_Rect = view;
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        EXPECT_TRUE(m.View.Fit(200, 200));
        Draw_Context ctx{Program_Style_Presets};
        ctx.Map_View = m.View.View;
        QPainter p(&img);
        Draw_Canvas dc(p, ctx);
        m.Draw(dc);
        p.end();
        return img;
    };
    Mesh_Index_Map m = Loaded(Mesh_Kind_Primary, {{"5339", ""}});
    QImage whole = draw(m, Rect_Data{0, 0, 4, 4});
    auto at = [&](const QImage& img, float x, float y) { return img.pixelColor(m.View.MapX(x), m.View.MapY(y)); };
    EXPECT_EQ(at(whole, 1.5f, 1.5f), QColor(0, 0, 255)) << "picked A";
    EXPECT_EQ(at(whole, 2.5f, 1.5f), QColor(Qt::white)) << "B inside";
    EXPECT_EQ(at(whole, 3.0f, 1.5f), QColor(255, 0, 0)) << "B's outline";
    EXPECT_EQ(at(whole, 2.0f, 3.5f), QColor(Qt::black)) << "the coast";
    EXPECT_EQ(at(whole, 0.5f, 2.5f), QColor(Qt::white)) << "the fine line waits for a zoom";
    QImage zoomed = draw(m, Rect_Data{0, 1, 1.5f, 2.5f});
    EXPECT_EQ(at(zoomed, 0.5f, 1.5f), QColor(150, 150, 150)) << "the fine line, zoomed in";
}

// The map's lines start from the default line of the presets of the
// canvas's context: another colour there draws the coast in it.
TEST(MeshIndexMap, LinesTakeTheDefaultLineOfTheContextsPresets) {
    Ensure_Gui_App();
    Style_Presets green = Build_Style_Presets(std::string());
    green.Default_Line_Pattern = Set_LinePattern_Color(green.Default_Line_Pattern, RGB_Value(0, 160, 0));
    Mesh_Index_Map m = Loaded(Mesh_Kind_Primary, {{"5339", ""}});
    m.View.View.View_Rect = Rect_Data{0, 0, 4, 4};
    ASSERT_TRUE(m.View.Fit(200, 200));
    for (const Style_Presets* styles : {&Program_Style_Presets, &green}) {
        QImage img(200, 200, QImage::Format_RGB32);
        img.fill(Qt::white);
        Draw_Context ctx{*styles};
        ctx.Map_View = m.View.View;
        QPainter p(&img);
        Draw_Canvas dc(p, ctx);
        m.Draw(dc);
        p.end();
        const QColor coast = img.pixelColor(m.View.MapX(2.0f), m.View.MapY(3.5f));
        EXPECT_EQ(coast, styles == &green ? QColor(0, 160, 0) : QColor(Qt::black));
        EXPECT_EQ(img.pixelColor(m.View.MapX(3.0f), m.View.MapY(1.5f)), QColor(255, 0, 0)) << "B's outline";
    }
}
