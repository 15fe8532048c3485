// The grid-square index map window driven offscreen: picking with the
// mouse, all / clear, OK and Cancel against the caller's list, the zoom
// modes and the whole view, and an unreadable index file.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "common/ui/dialog_runner.h"
#include "common/ui/testing/ui_testing.h"
#include "elevation/maps/tests/mesh_index_fixture.h"
#include "elevation/ui/mesh_index_window.h"
#include "styles/style_presets.h"

using namespace mesh_index_test;

namespace {

// Writes the small index to a temporary folder of its own for each test, so a test may damage the
// file without touching the others.
struct Index_Window_Test : ::testing::Test {
    QTemporaryDir dir;
    std::string path;
    void SetUp() override {
        Test_App();
        path = dir.filePath("mesh.dat").toStdString();
        ASSERT_TRUE(Write_Bytes(path, Mesh_Index_File_Bytes(Small_Index())));
    }
    // Clicks the map point on the window's picture.
    static void Click_Map(frmMeshIndexMap& w, float x, float y, Qt::MouseButton button = Qt::LeftButton) {
        // The pixel is worked out from the view at the time of the call, so the same map point can
        // be clicked again after a zoom. The move comes first, as it would with a real mouse.
        const QPoint p(w.Index().View.MapX(x), w.Index().View.MapY(y));
        QTest::mouseMove(w.picMap, p);
        QTest::mousePress(w.picMap, button, {}, p);
        QTest::mouseRelease(w.picMap, button, {}, p);
    }
};

}  // namespace

TEST_F(Index_Window_Test, PicksWithTheMouseAndHandsThePicksBackOnOK) {
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        auto& w = dynamic_cast<frmMeshIndexMap&>(d);
        EXPECT_EQ(w.windowTitle(), "メッシュ指定");
        EXPECT_TRUE(Texts_Fit(&w));
        Click_Map(w, 2.5f, 1.5f);  // B
        EXPECT_EQ(w.lblMesh->text(), "メッシュコード:5340\n図名:千葉");
        Click_Map(w, 1.5f, 2.0f);  // the edge of A and C: C
        Click_Map(w, 3.5f, 3.5f);  // outside: nothing
        const QImage shot = w.grab().toImage();
        shot.save(Screenshot_Path("zv_mesh_index_window.png"));
        Click(w.cmdOK);
    });
    auto picked = Show_Mesh_Index_Map(nullptr, Program_Style_Presets, Mesh_Kind_Primary, {}, path);
    ASSERT_TRUE(picked);
    EXPECT_TRUE(runner.Last_Accepted());
    // The click outside the squares neither added a pick nor dropped the two made before it.
    EXPECT_EQ(*picked, (std::vector<Mesh_Sheet>{{"5340", "千葉"}, {"5439", "甲府"}}));
    EXPECT_EQ(picked->size(), 2u);

    // Opening again shows the picks; Cancel after changes leaves the list.
    runner.Then([&](QDialog& d) {
        auto& w = dynamic_cast<frmMeshIndexMap&>(d);
        // Squares 1 and 2 are B and C, the two handed in through the caller's list.
        EXPECT_TRUE(w.Index().Selected(1));
        EXPECT_TRUE(w.Index().Selected(2));
        Click(w.cmdClear);
        Click(w.cmdCancel);
    });
    // Cancel gives an empty optional, whereas OK with nothing picked gives an optional holding an
    // empty list. Callers must keep the two apart.
    EXPECT_FALSE(Show_Mesh_Index_Map(nullptr, Program_Style_Presets, Mesh_Kind_Primary, *picked, path));
    EXPECT_FALSE(runner.Last_Accepted());
    EXPECT_EQ(picked->size(), 2u);

    // OK with nothing picked empties the list.
    runner.Then([&](QDialog& d) {
        auto& w = dynamic_cast<frmMeshIndexMap&>(d);
        Click(w.cmdClear);
        Click(w.cmdOK);
    });
    picked = Show_Mesh_Index_Map(nullptr, Program_Style_Presets, Mesh_Kind_Primary, *picked, path);
    ASSERT_TRUE(picked);
    EXPECT_TRUE(picked->empty());
}

TEST_F(Index_Window_Test, AllSelectTakesOnlyTheShownKind) {
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        auto& w = dynamic_cast<frmMeshIndexMap&>(d);
        Click(w.cmdAllSelect);
        Click(w.cmdOK);
    });
    const auto picked = Show_Mesh_Index_Map(nullptr, Program_Style_Presets, Mesh_Kind_Secondary, {}, path);
    ASSERT_TRUE(picked);
    // The same index also holds three primary squares; none of them may come back when the
    // secondary kind is shown.
    EXPECT_EQ(*picked, (std::vector<Mesh_Sheet>{{"533900", ""}}));
}

TEST_F(Index_Window_Test, ZoomModesScrollAndWholeView) {
    Scripted_Runner runner;
    runner.Then([&](QDialog& d) {
        auto& w = dynamic_cast<frmMeshIndexMap&>(d);
        // The full extent, 4 units wide in this index, is the measure for the zoom steps below: 4
        // to 2 with the first click and 2 to 1 with the second.
        const Rect_Data whole = w.Index().View.View.View_Rect;
        Click(w.cmdLarge);
        Click_Map(w, 2, 2);
        const Rect_Data in = w.Index().View.View.View_Rect;
        EXPECT_FLOAT_EQ(in.X2 - in.X1, (whole.X2 - whole.X1) / 2);
        EXPECT_FALSE(w.Index().Selected(0)) << "a click in the zoom mode picks nothing";
        Click_Map(w, 2, 2);  // the mode stays
        EXPECT_FLOAT_EQ(w.Index().View.View.View_Rect.X2 - w.Index().View.View.View_Rect.X1, 1);
        // The right button leaves the zoom mode; until then each left click goes on zooming.
        Click_Map(w, 2, 2, Qt::RightButton);
        EXPECT_EQ(w.Index().View.Mouse_Mode, Index_Mode_Pick);
        const float x1 = w.Index().View.View.View_Rect.X1;
        const float visible = w.Index().View.View.Visible_Rect.X2 - w.Index().View.View.Visible_Rect.X1;
        Click(w.cmdHScroll[5]);
        // This button moves the view by one full visible width. The step is measured on
        // Visible_Rect and not on View_Rect, as the two can differ in width.
        EXPECT_FLOAT_EQ(w.Index().View.View.View_Rect.X1, x1 + visible);
        Click(w.cmdPrintAll);
        EXPECT_FLOAT_EQ(w.Index().View.View.View_Rect.X2, whole.X2);
        Click(w.cmdSmall);
        Click_Map(w, 2, 2);
        // Zooming out from the whole view would double the width to 8, but it is held at the
        // extent's 4.
        EXPECT_FLOAT_EQ(w.Index().View.View.View_Rect.X2 - w.Index().View.View.View_Rect.X1, 4) << "at most the extent";
        Click(w.cmdCancel);
    });
    EXPECT_FALSE(Show_Mesh_Index_Map(nullptr, Program_Style_Presets, Mesh_Kind_Primary, {}, path));
}

TEST_F(Index_Window_Test, UnreadableIndexIsReportedAndNothingOpens) {
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    const std::string bytes = Mesh_Index_File_Bytes(Small_Index());
    // Cutting off the last three bytes leaves a file that starts well and runs out while being
    // read.
    ASSERT_TRUE(Write_Bytes(path, bytes.substr(0, bytes.size() - 3)));
    const std::vector<Mesh_Sheet> current = {{"5339", "東京"}};
    const auto picked = Show_Mesh_Index_Map(nullptr, Program_Style_Presets, Mesh_Kind_Primary, current, path);
    // A failed read returns the same empty optional as Cancel, so the caller keeps its list. The
    // message box is what tells the user apart from that.
    EXPECT_FALSE(picked.has_value());
    // No step was queued, and none is needed: the file is read before the window is run.
    EXPECT_EQ(runner.Shown(), 0);
    ASSERT_EQ(boxes.Box->Texts().size(), 1u);
    EXPECT_NE(boxes.Box->Texts()[0].find("読み込めません"), std::string::npos);
    EXPECT_EQ(current.size(), 1u);
}
