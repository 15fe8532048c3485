// The editing panel driven from the map editor with the mouse under the
// offscreen platform: picking a coastline, dragging one of its vertices,
// registering, saving and reading the map again; Esc cancelling an edit
// with the map left byte for byte; picking an object, registering and
// cancelling; the popup items bound to the panel; the pages' texts.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QImage>
#include <QScreen>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "common/binary_io.h"
#include "draw/ui/map_canvas.h"
#include "draw/view_transform.h"
#include "editor_window_fixture.h"
#include "editpanel/ui/map_editor_panel.h"
#include "mapdata/map_file.h"
#include "mapdata/polygon.h"

namespace {

struct Panel_Test : Editor_Window_Test {
    std::string copy;
    void SetUp() override {
        Editor_Window_Test::SetUp();
        copy = dir.filePath("world.mpf").toStdString();
        std::filesystem::copy_file(std::string(ZV_SOURCE_DIR) + "/samples/world.mpf", copy);
        Make();
        ASSERT_TRUE(w->MapFile_Read(copy, "world.mpf"));
        Process_Events();
    }
    void TearDown() override {
        boxes.Box->Answers.push_back(Box_Answer::No);
        w->close();
    }
    frmMapEditorPanel& Panel() { return *w->Panel(); }
    QWidget* Canvas() { return w->Canvas(); }
    QPoint Pixel(Point_Data p) { return {MapX_to_ScrX(w->Context(), p.X), MapY_to_ScrY(w->Context(), p.Y)}; }
    Point_Data Map_At(QPoint p) { return w->Canvas()->To_Map(p); }
    // An object whose representative point the editor picks at its pixel.
    int32_t Pickable_Object() {
        for (int32_t i = 0; i < map.Current_Map_Info.Object_Num; ++i) {
            const Map_Object& o = map.Object_Data[size_t(i)];
            const QPoint px = Pixel({o.Center[0].X, o.Center[0].Y});
            if (!o.Edit_Target || !Canvas()->rect().adjusted(40, 40, -40, -40).contains(px)) continue;
            const Point_Data at = Map_At(px);
            if (Panel().Session().NearCore(at.X, at.Y, 3 * w->State_.Std_Dis, true, false) == i) return i;
        }
        return -1;
    }
    QPoint Object_Pixel(int32_t n) { return Pixel({map.Object_Data[size_t(n)].Center[0].X, map.Object_Data[size_t(n)].Center[0].Y}); }
    // A line whose middle vertex the editor will pick at its own pixel.
    int32_t Pickable_Line(int32_t& vertex) {
        for (int32_t l = 0; l < map.Current_Map_Info.Line_Num; ++l) {
            const Map_Line& line = map.Line_Data[size_t(l)];
            if (!line.Edit_Target || line.Point_Num < 7) continue;
            vertex = line.Point_Num / 2;
            const QPoint px = Pixel(line.Points[size_t(vertex)]);
            if (!Canvas()->rect().adjusted(40, 40, -40, -40).contains(px)) continue;
            const Point_Data at = Map_At(px);
            if (Panel().Session().Picking.Near_Line(at.X, at.Y, w->State_.Std_Dis, false) == l) return l;
        }
        return -1;
    }
};

}  // namespace

TEST_F(Panel_Test, PickACoastlineMoveAVertexRegisterSaveAndReopen) {
    EXPECT_TRUE(w->cmdNew->isEnabled());
    QTest::mouseClick(w->optSelecter[0], Qt::LeftButton);
    ASSERT_TRUE(w->optSelecter[0]->isChecked());
    int32_t k = 0;
    const int32_t l = Pickable_Line(k);
    ASSERT_GE(l, 0);
    const QPoint at = Pixel(map.Line_Data[size_t(l)].Points[size_t(k)]);
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, at);
    Process_Events();
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Edit_Line);
    EXPECT_EQ(Panel().Session().Line.Number, l);
    EXPECT_TRUE(Panel().isVisible());
    EXPECT_EQ(Panel().TabSelecter->currentIndex(), 1);
    EXPECT_EQ(Panel().windowTitle().toStdString(), "編集ライン番号:" + std::to_string(l));
    EXPECT_FALSE(w->cmdNew->isEnabled());
    EXPECT_FALSE(w->Menu_Item("mnuFile")->isEnabled());
    Panel().grab().save(Screenshot_Path("zv_panel_line_page.png"));

    // Drag the vertex 20 pixels right and 12 down.
    const Point_Data before = map.Line_Data[size_t(l)].Points[size_t(k)];
    const QPoint to = at + QPoint(20, 12);
    QTest::mousePress(Canvas(), Qt::LeftButton, {}, at);
    QTest::mouseMove(Canvas(), at + QPoint(10, 6));
    QTest::mouseMove(Canvas(), to);
    QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, to);
    Process_Events();
    const Point_Data grab = Map_At(at), drop = Map_At(to);
    const Point_Data want{drop.X - (grab.X - before.X), drop.Y - (grab.Y - before.Y)};
    EXPECT_FLOAT_EQ(map.Edit_Line.Points[size_t(k)].X, want.X);
    EXPECT_TRUE(Same_Point(map.Line_Data[size_t(l)].Points[size_t(k)], before));  // only the working copy
    w->grab().save(Screenshot_Path("zv_panel_line_drag.png"));

    QTest::mouseClick(Panel().Command2[0], Qt::LeftButton);
    Process_Events();
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Idle);
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_TRUE(w->cmdNew->isEnabled());
    const Point_Data stored = map.Line_Data[size_t(l)].Points[size_t(k)];
    EXPECT_TRUE(Same_Point(stored, map.Edit_Line.Points[size_t(k)]));

    w->Menu_Item("mnuSaveMapFile[0]")->trigger();
    Process_Events();
    Clear_MapData(map);
    ASSERT_TRUE(w->MapFile_Read(copy, "world.mpf"));
    EXPECT_TRUE(Same_Point(map.Line_Data[size_t(l)].Points[size_t(k)], stored));
    EXPECT_FALSE(Same_Point(map.Line_Data[size_t(l)].Points[size_t(k)], before));
}

TEST_F(Panel_Test, EscCancelsAnEditAndLeavesTheMapByteForByte) {
    QTest::mouseClick(w->optSelecter[0], Qt::LeftButton);
    int32_t k = 0;
    const int32_t l = Pickable_Line(k);
    ASSERT_GE(l, 0);
    const std::string bytes = Map_Bytes(map);
    const QPoint at = Pixel(map.Line_Data[size_t(l)].Points[size_t(k)]);
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, at);
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Edit_Line);
    QTest::mousePress(Canvas(), Qt::LeftButton, {}, at);
    QTest::mouseMove(Canvas(), at + QPoint(15, 15));
    QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, at + QPoint(15, 15));
    QTest::keyClick(&Panel(), Qt::Key_Escape);
    Process_Events();
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Idle);
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_EQ(Map_Bytes(map), bytes);
    // Esc on the canvas in the middle of a drag: the release that follows
    // belongs to the cancelled drag and picks nothing.
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, at);
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Edit_Line);
    QTest::mousePress(Canvas(), Qt::LeftButton, {}, at);
    QTest::mouseMove(Canvas(), at + QPoint(15, 15));
    QTest::keyClick(Canvas(), Qt::Key_Escape);
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Idle);
    QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, at);
    Process_Events();
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Idle);
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_EQ(Map_Bytes(map), bytes);
    // The next click picks as ever.
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, at);
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Edit_Line);
    EXPECT_EQ(Panel().Session().Line.Number, l);
}

TEST_F(Panel_Test, PickAnObjectRegisterAndCancel) {
    ASSERT_TRUE(w->optSelecter[1]->isChecked());
    const int32_t n = Pickable_Object();
    ASSERT_GE(n, 0);
    const std::string name = map.Object_Data[size_t(n)].Names[0].Name1;
    const QPoint at = Object_Pixel(n);
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, at);
    Process_Events();
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Edit_Object);
    EXPECT_EQ(Panel().TabSelecter->currentIndex(), 0);
    EXPECT_EQ(Panel().txtName[0]->text().toStdString(), name);
    EXPECT_EQ(Panel().windowTitle().toStdString(), "編集オブジェクト番号:" + std::to_string(n));
    EXPECT_TRUE(Panel().cmdObjectRegist->isDefault());
    Panel().grab().save(Screenshot_Path("zv_panel_object_page.png"));
    w->grab().save(Screenshot_Path("zv_panel_object_editor.png"));
    // Registered under a new name (other objects may share names: Yes).
    Panel().txtName[0]->setText(QString::fromUtf8("新しい名前"));
    boxes.Box->Answers = {Box_Answer::Yes, Box_Answer::Yes, Box_Answer::Yes};
    QTest::mouseClick(Panel().cmdObjectRegist, Qt::LeftButton);
    Process_Events();
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Idle);
    EXPECT_EQ(map.Object_Data[size_t(n)].Names[0].Name1, "新しい名前");
    // Taken again and cancelled with its button: nothing changes.
    const std::string bytes = Map_Bytes(map);
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, at);
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Edit_Object);
    Panel().txtName[0]->setText(QString::fromUtf8("取り消す名前"));
    QTest::mouseClick(Panel().cmdObjectCancel, Qt::LeftButton);
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Idle);
    EXPECT_EQ(Map_Bytes(map), bytes);
}

// The panel opens beside the picked object: never over the editor's tool
// strip (with 新規ｵﾌﾞｼﾞｪｸﾄ and 複数選択), wholly on the screen with its title
// bar, and it stays where it is for the next object while that is clear.
TEST_F(Panel_Test, ThePanelStandsBesideTheObjectOffTheToolStripOnTheScreen) {
    w->move(0, 0);
    Process_Events();
    const int32_t n = Pickable_Object();
    ASSERT_GE(n, 0);
    // Put where it covers the tool strip, half above the screen.
    Panel().move(w->cmdNew->mapToGlobal(QPoint(0, 0)) - QPoint(0, 40));
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, Object_Pixel(n));
    Process_Events();
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Edit_Object);
    ASSERT_TRUE(Panel().isVisible());
    const QRect frame = Panel().frameGeometry();
    const QRect strip(w->picWork->mapToGlobal(QPoint(0, 0)), w->picWork->size());
    const QRect screen = Panel().screen()->availableGeometry();
    EXPECT_FALSE(frame.intersects(strip)) << frame.x() << "," << frame.y();
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    if (const char* k = std::getenv("ZV_SHOT")) {
        // The editor and the panel where they stand on the screen.
        QImage shot(screen.size(), QImage::Format_RGB32);
        shot.fill(QColor(40, 60, 90));
        QPainter p(&shot);
        p.drawPixmap(w->frameGeometry().topLeft(), w->grab());
        p.drawPixmap(frame.topLeft(), Panel().grab());
        p.setPen(Qt::red);
        p.drawRect(frame.adjusted(0, 0, -1, -1));
        p.end();
        shot.save(QString::fromStdString(std::string(k) + "/panel_beside_editor.png"));
    }
    // Cancelled and the next object taken: it does not jump while clear.
    QTest::mouseClick(Panel().cmdObjectCancel, Qt::LeftButton);
    const QPoint kept = Panel().pos();
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, Object_Pixel(n));
    Process_Events();
    EXPECT_EQ(Panel().pos(), kept);
    QTest::mouseClick(Panel().cmdObjectCancel, Qt::LeftButton);
}

TEST_F(Panel_Test, NewLineFromTheToolStripAndThePopupItems) {
    QTest::mouseClick(w->optSelecter[0], Qt::LeftButton);
    EXPECT_EQ(w->cmdNew->text().toStdString(), "新規ライン");
    const int32_t lines = map.Current_Map_Info.Line_Num;
    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Edit_Line);
    EXPECT_FALSE(Panel().Command2[1]->isEnabled());
    EXPECT_EQ(map.Edit_Line.Point_Num, 3);
    // The popup items are bound: insert a vertex into segment 0, then
    // register through the line command popup's item.
    Panel().Session().Line.Selected_Segment = 0;
    for (const char* item : {"mnuLineMenu4[0]", "mnuLineMenu4[4]", "mnuInsertLinePoint[0]", "mnuRegLine", "mnuCancelLine",
                             "mnuLinePointCopy", "mnuRegObject", "mnuCancelObject", "mnuSet_Object_Name"})
        EXPECT_TRUE(w->Is_Bound(item)) << item;
    w->Menu_Item("mnuLineMenu4[4]")->trigger();
    EXPECT_EQ(map.Edit_Line.Point_Num, 4);
    w->Menu_Item("mnuRegLine")->trigger();
    EXPECT_EQ(map.Current_Map_Info.Line_Num, lines + 1);
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Idle);
    EXPECT_EQ(map.Line_Data[size_t(lines)].Point_Num, 4);
}

// While the line popup of a right press is open, what its items act on is
// shown: the vertex in a yellow marker, the segment under a rubber band;
// both go when the popup closes.
TEST_F(Panel_Test, TheLinePopupShowsTheVertexOrSegmentItActsOn) {
    QTest::mouseClick(w->optSelecter[0], Qt::LeftButton);
    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Edit_Line);
    // Whether a pixel of the colour lies within 2 pixels of the place.
    auto near = [](const QImage& image, QPoint at, QColor colour) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (image.pixelColor(at + QPoint(dx, dy)) == colour) return true;
        return false;
    };
    struct Case {
        const char* what;
        QPoint press;  // where the right button goes down
        QColor mark;   // the colour shown there while the popup is open
    };
    const std::vector<Point_Data> v = map.Edit_Line.Points;
    const QPoint mid = (Pixel(v[0]) + Pixel(v[1])) / 2;
    for (const Case& c :
         {Case{"the vertex", Pixel(v[1]), QColor(255, 255, 0)}, Case{"the segment", mid, QColor(0, 0, 0)}}) {
        SCOPED_TRACE(c.what);
        std::string shown;
        bool marked = false;
        QTimer::singleShot(0, [&] {
            QMenu* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!m) return;
            shown = m->objectName().toStdString();
            const QImage canvas = Canvas()->grab().toImage();
            marked = near(canvas, c.press, c.mark);
            canvas.copy(QRect(c.press - QPoint(60, 40), QSize(120, 80)))
                .scaled(360, 240)
                .save(Screenshot_Path(QString("zv_panel_line_popup_mark_%1.png").arg(c.mark == QColor(0, 0, 0))));
            m->close();
        });
        QTest::mousePress(Canvas(), Qt::RightButton, {}, c.press);
        QTest::mouseRelease(Canvas(), Qt::RightButton, {}, c.press);
        Process_Events();
        EXPECT_EQ(shown, "mnuLineMenu");
        EXPECT_TRUE(marked);
        EXPECT_FALSE(near(Canvas()->grab().toImage(), c.press, c.mark));
    }
}

TEST_F(Panel_Test, EveryPageFitsItsTexts) {
    Panel().show();
    for (int page = 0; page < 6; ++page) {
        Panel().TabSelecter->setCurrentIndex(page);
        Process_Events();
        EXPECT_TRUE(Texts_Fit(&Panel())) << "page " << page;
        Panel().grab().save(Screenshot_Path(QString("zv_panel_page%1.png").arg(page)));
    }
}

TEST_F(Panel_Test, RightClickOnAVertexOpensTheVertexPopup) {
    QTest::mouseClick(w->optSelecter[0], Qt::LeftButton);
    int32_t k = 0;
    const int32_t l = Pickable_Line(k);
    ASSERT_GE(l, 0);
    const QPoint at = Pixel(map.Line_Data[size_t(l)].Points[size_t(k)]);
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, at);
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Edit_Line);
    const int32_t n = map.Edit_Line.Point_Num;
    std::string shown;
    std::vector<bool> enabled;
    QTimer::singleShot(0, [&] {
        QMenu* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m) return;
        shown = m->objectName().toStdString();
        for (int i = 0; i < 7; ++i) enabled.push_back(w->Menu_Item(QString("mnuLineMenu4[%1]").arg(i))->isEnabled());
        w->Menu_Item("mnuLineMenu4[0]")->trigger();
        m->close();
    });
    QTest::mousePress(Canvas(), Qt::RightButton, {}, at);
    QTest::mouseRelease(Canvas(), Qt::RightButton, {}, at);
    Process_Events();
    EXPECT_EQ(shown, "mnuLineMenu");
    // An inner vertex of a stored line: delete, split and the nearest vertex.
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, false, false, false, false, true}));
    EXPECT_EQ(map.Edit_Line.Point_Num, n - 1);
    EXPECT_FALSE(w->Gesture_Running());
    QTest::mouseClick(Panel().Command2[2], Qt::LeftButton);
    EXPECT_EQ(map.Line_Data[size_t(l)].Point_Num, n);
}

TEST_F(Panel_Test, NamesFromTheClipboardByClicks) {
    const int32_t n = Pickable_Object();
    ASSERT_GE(n, 0);
    QGuiApplication::clipboard()->setText(QString::fromUtf8("試験の名前\tしけん\r\n\r\n二つ目\r\n"));
    w->Menu_Item("mnuSet_Object_Name")->trigger();
    Process_Events();
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Names_From_Clipboard);
    EXPECT_TRUE(Panel().isVisible());
    EXPECT_EQ(Panel().TabSelecter->currentIndex(), 4);
    ASSERT_EQ(Panel().lstObjectName->count(), 2);
    EXPECT_EQ(Panel().lstObjectName->item(0)->text().toStdString(), "試験の名前/しけん");
    EXPECT_FALSE(w->Menu_Item("mnuEdit")->isEnabled());
    Panel().grab().save(Screenshot_Path("zv_panel_names.png"));
    Panel().lstObjectName->setCurrentRow(0);
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, Object_Pixel(n));
    Process_Events();
    EXPECT_EQ(map.Object_Data[size_t(n)].Names[0].Name1, "試験の名前");
    EXPECT_EQ(map.Object_Data[size_t(n)].Names[0].Name2, "しけん");
    EXPECT_EQ(Panel().lstObjectName->currentRow(), 1);
    QTest::mouseClick(Panel().Command5, Qt::LeftButton);
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Idle);
    EXPECT_FALSE(Panel().isVisible());
    EXPECT_TRUE(w->Menu_Item("mnuEdit")->isEnabled());
}

TEST_F(Panel_Test, FoundObjectsAndLinesGoIntoEditing) {
    ASSERT_TRUE(w->Object_Select && w->Line_Select);
    w->Line_Select(0);
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Edit_Line);
    EXPECT_EQ(Panel().Session().Line.Number, 0);
    QTest::mouseClick(Panel().Command2[2], Qt::LeftButton);
    w->Object_Select(1);
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Edit_Object);
    EXPECT_EQ(Panel().Session().Obj.Edit_Object_Number, 1);
    QTest::keyClick(&Panel(), Qt::Key_Escape);
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Idle);
}

TEST_F(Panel_Test, MultiSelectionFromTheToolStripAndTheRangePopup) {
    // Lines: "複数選択" opens page 3; a click selects a line.
    QTest::mouseClick(w->optSelecter[0], Qt::LeftButton);
    ASSERT_TRUE(w->cmdSel->isEnabled());
    QTest::mouseClick(w->cmdSel, Qt::LeftButton);
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Multi_Line);
    EXPECT_TRUE(Panel().isVisible());
    EXPECT_EQ(Panel().TabSelecter->currentIndex(), Page_Multi_Line);
    EXPECT_FALSE(w->cmdSel->isEnabled());
    int32_t k = 0;
    const int32_t l = Pickable_Line(k);
    ASSERT_GE(l, 0);
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, Pixel(map.Line_Data[size_t(l)].Points[size_t(k)]));
    EXPECT_EQ(Panel().Session().Selection.Lines, std::vector<int32_t>{l});
    EXPECT_EQ(Panel().lblNum->text(), "1");
    QTest::mouseClick(Panel().Command3[2], Qt::LeftButton);
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Idle);
    EXPECT_TRUE(w->cmdSel->isEnabled());

    // Objects: page 2, a click on a representative point selects it.
    QTest::mouseClick(w->optSelecter[1], Qt::LeftButton);
    const int32_t o = Pickable_Object();
    ASSERT_GE(o, 0);
    QTest::mouseClick(w->cmdSel, Qt::LeftButton);
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Multi_Object);
    EXPECT_EQ(Panel().TabSelecter->currentIndex(), Page_Multi_Object);
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, Object_Pixel(o));
    EXPECT_TRUE(Panel().Session().Selection.Object_Selected(o));
    EXPECT_EQ(Panel().lblNum2->text(), "1");
    QTest::mouseClick(Panel().cmdMultiObjectEnd, Qt::LeftButton);
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Idle);

    // The range popup's "複数オブジェクト選択" over the whole canvas.  The
    // idle tool's range rectangle is the gesture the panel reads, ended by
    // the release (a gesture left over would be taken for the panel's drag).
    const QPoint a(5, 5), b(Canvas()->width() - 5, Canvas()->height() - 5);
    QTest::mousePress(Canvas(), Qt::LeftButton, {}, a);
    EXPECT_TRUE(w->Canvas()->Tool()->Gesture_Running());
    QTest::mouseMove(Canvas(), (a + b) / 2);
    QTest::mouseMove(Canvas(), b);
    QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, b);
    ASSERT_TRUE(w->Range_Menu()->isVisible());
    EXPECT_FALSE(w->Gesture_Running());
    EXPECT_FALSE(w->Menu_Item("mnuMultiSelect[1]")->isEnabled());
    ASSERT_TRUE(w->Menu_Item("mnuMultiSelect[2]")->isEnabled());
    w->Menu_Item("mnuMultiSelect[2]")->trigger();
    w->Range_Menu()->close();
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Multi_Object);
    EXPECT_TRUE(Panel().Session().Selection.Object_Selected(o));
    EXPECT_GT(Panel().Session().Selection.Object_Count(), 1);
    EXPECT_EQ(Panel().lblNum2->text().toInt(), Panel().Session().Selection.Object_Count());
    w->grab().save(Screenshot_Path("mouse_multi_object.png"));
    Panel().grab().save(Screenshot_Path("mouse_panel_page2.png"));
    QTest::mouseClick(Panel().cmdMultiObjectEnd, Qt::LeftButton);

    // "複数ライン選択" likewise.
    QTest::mouseClick(w->optSelecter[0], Qt::LeftButton);
    QTest::mousePress(Canvas(), Qt::LeftButton, {}, a);
    QTest::mouseMove(Canvas(), (a + b) / 2);
    QTest::mouseMove(Canvas(), b);
    QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, b);
    ASSERT_TRUE(w->Menu_Item("mnuMultiSelect[1]")->isEnabled());
    w->Menu_Item("mnuMultiSelect[1]")->trigger();
    w->Range_Menu()->close();
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Multi_Line);
    EXPECT_GT(Panel().Session().Selection.Lines.size(), 1u);
    QTest::mouseClick(Panel().Command3[2], Qt::LeftButton);
}

namespace {


}  // namespace

// The whole way by mouse: a new line drawn into a triangle, an area object
// made of it, copied and pasted elsewhere, the copy dragged, saved and read
// again.
TEST_F(Panel_Test, DrawALineMakeAnObjectCopyPasteDragSaveAndReopen) {
    settings.MapEditor_Option.Drag_Drop = 1;
    const int32_t lines0 = map.Current_Map_Info.Line_Num, objects0 = map.Current_Map_Info.Object_Num;
    auto drag = [&](QPoint a, QPoint b) {
        QTest::mousePress(Canvas(), Qt::LeftButton, {}, a);
        QTest::mouseMove(Canvas(), (a + b) / 2);
        QTest::mouseMove(Canvas(), b);
        QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, b);
        Process_Events();
    };
    // The new line's middle vertex up, a vertex inserted on its second
    // segment and pulled out, the first vertex looped onto the last.
    QTest::mouseClick(w->optSelecter[0], Qt::LeftButton);
    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Edit_Line);
    Map_Line& el = map.Edit_Line;
    ASSERT_EQ(el.Point_Num, 3);
    drag(Pixel(el.Points[1]), Pixel(el.Points[1]) + QPoint(0, -80));
    const QPoint mid = (Pixel(el.Points[1]) + Pixel(el.Points[2])) / 2;
    drag(mid, mid + QPoint(40, 20));
    ASSERT_EQ(el.Point_Num, 4);
    std::string shown;
    Choose_In_Next_Popup(*w, "mnuLineMenu4[3]", &shown);
    QTest::mousePress(Canvas(), Qt::RightButton, {}, Pixel(el.Points[0]));
    QTest::mouseRelease(Canvas(), Qt::RightButton, {}, Pixel(el.Points[0]));
    Process_Events();
    EXPECT_EQ(shown, "mnuLineMenu");
    ASSERT_TRUE(Same_Point(el.Points[0], el.Points[3]));
    const std::vector<Point_Data> ring = el.Points;
    QTest::mouseClick(Panel().Command2[0], Qt::LeftButton);
    Process_Events();
    ASSERT_EQ(map.Current_Map_Info.Line_Num, lines0 + 1);
    const int32_t tri = lines0;

    // A new object: its point into the triangle, the line clicked in, a name.
    QTest::mouseClick(w->optSelecter[1], Qt::LeftButton);
    QTest::mouseClick(w->cmdNew, Qt::LeftButton);
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Edit_Object);
    const Point_Data inside{(ring[0].X + ring[1].X + ring[2].X) / 3, (ring[0].Y + ring[1].Y + ring[2].Y) / 3};
    drag(Pixel({map.Edit_Object.Center[0].X, map.Edit_Object.Center[0].Y}), Pixel(inside));
    const QPoint on_line = (Pixel(ring[0]) + Pixel(ring[1])) / 2;
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, on_line);
    Process_Events();
    ASSERT_EQ(map.Edit_Object.Element_Num, 1);
    EXPECT_EQ(map.Edit_Object.Element[0].Number, tri);
    // Copied before it is registered.
    Choose_In_Next_Popup(*w, "mnuCopySoloObject", &shown);
    const QPoint away = Pixel(inside) + QPoint(0, 200);
    QTest::mousePress(Canvas(), Qt::RightButton, {}, away);
    QTest::mouseRelease(Canvas(), Qt::RightButton, {}, away);
    Process_Events();
    EXPECT_EQ(shown, "mnuObjectCommand");
    Panel().txtName[0]->setText("三角");
    QTest::mouseClick(Panel().cmdObjectRegist, Qt::LeftButton);
    Process_Events();
    ASSERT_EQ(map.Current_Map_Info.Object_Num, objects0 + 1) << ::testing::PrintToString(boxes.Box->Texts());
    EXPECT_EQ(Get_Object_Shape_AllTime(map, objects0), Shape_Polygon);

    // Pasted by a right click on empty map: centred on the click, its own
    // copy of the line, open for editing.
    const Point_Data at = Map_At(away);
    bool paste_on = false;
    Choose_In_Next_Popup(*w, "mnuPaste", &shown, &paste_on);
    QTest::mousePress(Canvas(), Qt::RightButton, {}, away);
    QTest::mouseRelease(Canvas(), Qt::RightButton, {}, away);
    Process_Events();
    EXPECT_EQ(shown, "mnuFirstMenu");
    ASSERT_TRUE(paste_on);
    ASSERT_EQ(map.Current_Map_Info.Object_Num, objects0 + 2);
    ASSERT_EQ(map.Current_Map_Info.Line_Num, lines0 + 2);
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Edit_Object);
    const int32_t pasted = objects0 + 1;
    EXPECT_NEAR(map.Object_Data[size_t(pasted)].Center[0].X, at.X, 1e-3);
    // The copy was taken before the name was typed.
    EXPECT_EQ(map.Object_Data[size_t(pasted)].Names[0].Name1, "(2)");

    // Held and dragged by 30 pixels: its line and point move at once.
    const Map_Line copy_line = map.Line_Data[size_t(lines0 + 1)];
    const QPoint hold = away + QPoint(150, 0);
    const auto now = std::make_shared<double>(0);  // the panel's clock, in seconds
    Panel().Clock = [now] { return *now; };
    QTest::mousePress(Canvas(), Qt::LeftButton, {}, hold);
    *now += 0.6;  // past the hold delay
    QTest::mouseMove(Canvas(), hold + QPoint(10, 0));
    QTest::mouseMove(Canvas(), hold + QPoint(30, 0));
    QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, hold + QPoint(30, 0));
    Process_Events();
    const float dx = Map_At(hold + QPoint(30, 0)).X - Map_At(hold).X;
    EXPECT_NEAR(map.Line_Data[size_t(lines0 + 1)].Points[0].X, copy_line.Points[0].X + dx, 1e-3);
    EXPECT_NEAR(map.Object_Data[size_t(pasted)].Center[0].X, at.X + dx, 1e-3);
    w->grab().save(Screenshot_Path("mouse_e2e.png"));
    const Point_Data moved_line = map.Line_Data[size_t(lines0 + 1)].Points[0];
    QTest::mouseClick(Panel().cmdObjectRegist, Qt::LeftButton);
    Process_Events();
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Idle);

    w->Menu_Item("mnuSaveMapFile[0]")->trigger();
    Process_Events();
    const Point_Data moved{map.Object_Data[size_t(pasted)].Center[0].X, map.Object_Data[size_t(pasted)].Center[0].Y};
    Clear_MapData(map);
    ASSERT_TRUE(w->MapFile_Read(copy, "world.mpf"));
    ASSERT_EQ(map.Current_Map_Info.Object_Num, objects0 + 2);
    EXPECT_TRUE(Same_Point({map.Object_Data[size_t(pasted)].Center[0].X, map.Object_Data[size_t(pasted)].Center[0].Y}, moved));
    EXPECT_EQ(Get_Object_Shape_AllTime(map, pasted), Shape_Polygon);
    // Each object has its own line (the writer may renumber lines).
    ASSERT_EQ(map.Object_Data[size_t(objects0)].Element_Num, 1);
    ASSERT_EQ(map.Object_Data[size_t(pasted)].Element_Num, 1);
    const int32_t la = map.Object_Data[size_t(objects0)].Element[0].Number;
    const int32_t lb = map.Object_Data[size_t(pasted)].Element[0].Number;
    ASSERT_LT(std::max(la, lb), map.Current_Map_Info.Line_Num);
    ASSERT_GE(std::min(la, lb), 0);
    EXPECT_NE(la, lb);
    EXPECT_TRUE(Same_Point(map.Line_Data[size_t(lb)].Points[0], moved_line));
    EXPECT_TRUE(Same_Point(map.Line_Data[size_t(la)].Points[0], ring[0]));
}

// The panel's overlay drawn into an image: the selected lines red at the
// pixels the view transform gives, and during a whole-selection drag at the
// displaced place instead.
TEST_F(Panel_Test, SelectionOverlayFollowsTheViewTransformAndTheDrag) {
    QTest::mouseClick(w->optSelecter[0], Qt::LeftButton);
    int32_t k = 0;
    const int32_t l = Pickable_Line(k);
    ASSERT_GE(l, 0);
    QTest::mouseClick(w->cmdSel, Qt::LeftButton);
    const Map_Line& line = map.Line_Data[size_t(l)];
    const QPoint at = Pixel(line.Points[size_t(k)]);
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, at);
    ASSERT_EQ(Panel().Session().Selection.Lines, std::vector<int32_t>{l});
    auto overlay = [&] {
        QImage img(Canvas()->size(), QImage::Format_ARGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        Panel().Tool_of_Mode(w->State_.Mouse_Mode)->Paint(p);
        return img;
    };
    auto red = [](const QImage& img, QPoint q) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (img.pixelColor(q + QPoint(dx, dy)) == QColor(255, 0, 0)) return true;
        return false;
    };
    QImage img = overlay();
    EXPECT_TRUE(red(img, at));
    EXPECT_FALSE(red(img, at + QPoint(0, 40)));
    // A held press on empty map and a move: the line is drawn 40 pixels
    // lower, and not where it was.
    settings.MapEditor_Option.Drag_Drop = 1;
    const QPoint empty = at + QPoint(0, 15);
    ASSERT_LT(Panel().Session().Picking.Near_Line(Map_At(empty).X, Map_At(empty).Y, w->State_.Std_Dis, true), 0);
    const auto now = std::make_shared<double>(0);  // the panel's clock, in seconds
    Panel().Clock = [now] { return *now; };
    QTest::mousePress(Canvas(), Qt::LeftButton, {}, empty);
    *now += 0.6;  // past the hold delay
    QTest::mouseMove(Canvas(), empty + QPoint(0, 20));
    QTest::mouseMove(Canvas(), empty + QPoint(0, 40));
    ASSERT_TRUE(Panel().Mouse().Whole_Drag());
    img = overlay();
    img.save(Screenshot_Path("mouse_overlay_drag.png"));
    EXPECT_TRUE(red(img, at + QPoint(0, 40)));
    EXPECT_FALSE(red(img, at));
    // Released with the right button: nothing moved.
    const Point_Data before = line.Points[size_t(k)];
    QTest::mouseRelease(Canvas(), Qt::RightButton, {}, empty + QPoint(0, 40));
    Process_Events();
    EXPECT_TRUE(Same_Point(map.Line_Data[size_t(l)].Points[size_t(k)], before));
    QTest::mouseClick(Panel().Command3[2], Qt::LeftButton);
}

TEST_F(Panel_Test, NameBoxesTakeJapaneseAfterAnAsciiName) {
    const int32_t n = Pickable_Object();
    ASSERT_GE(n, 0);
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, Object_Pixel(n));
    Process_Events();
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Edit_Object);
    for (int i = 0; i < 2; ++i) {
        QLineEdit* box = Panel().txtName[size_t(i)];
        box->setText("Tokyo");
        Focus(Panel().cmdObjectRegist);
        // Entering a box holding only ASCII prefers Latin input, yet the
        // user can switch the input method on and compose Japanese.
        Focus(box);
        EXPECT_TRUE(box->inputMethodHints().testFlag(Qt::ImhPreferLatin)) << i;
        box->end(false);
        ASSERT_TRUE(Type_Through_IME(box, QString::fromUtf8("都"))) << i;
        EXPECT_EQ(box->text().toStdString(), "Tokyo都") << i;
        // Emptied, the box still takes it.
        box->clear();
        Focus(Panel().cmdObjectRegist);
        Focus(box);
        ASSERT_TRUE(Type_Through_IME(box, QString::fromUtf8("東京"))) << i;
        EXPECT_EQ(box->text().toStdString(), "東京") << i;
        // Kanji in the box: no preference for Latin.
        Focus(Panel().cmdObjectRegist);
        Focus(box);
        EXPECT_FALSE(box->inputMethodHints().testFlag(Qt::ImhPreferLatin)) << i;
    }
    Focus(Panel().cmdObjectRegist);
    EXPECT_EQ(map.Edit_Object.Names[0].Name1, "東京");
    EXPECT_EQ(map.Edit_Object.Names[0].Name2, "東京");
    QTest::mouseClick(Panel().cmdObjectCancel, Qt::LeftButton);
}

// Each editing mode entered from the editor has its own tool on the
// canvas, read back from the canvas after an event there.
TEST_F(Panel_Test, EachEditingModeIsItsOwnToolOnTheCanvas) {
    struct Case {
        const char* what;
        std::function<void()> enter;
        int32_t mode;
        std::function<bool(Map_Tool*)> is_its_tool;
    };
    int32_t k = 0;
    const int32_t l = Pickable_Line(k);
    ASSERT_GE(l, 0);
    const Case cases[] = {
        {"a line picked", [&] { w->Line_Select(l); }, Mode_Edit_Line,
         [](Map_Tool* t) { return dynamic_cast<Line_Edit_Tool*>(t) != nullptr; }},
        {"an object picked", [&] { w->Object_Select(1); }, Mode_Edit_Object,
         [](Map_Tool* t) { return dynamic_cast<Object_Edit_Tool*>(t) != nullptr; }},
        {"複数選択 of lines",
         [&] {
             QTest::mouseClick(w->optSelecter[0], Qt::LeftButton);
             QTest::mouseClick(w->cmdSel, Qt::LeftButton);
         },
         Mode_Multi_Line, [](Map_Tool* t) { return dynamic_cast<Selection_Tool*>(t) != nullptr; }},
        {"names from the clipboard",
         [&] {
             QGuiApplication::clipboard()->setText(QString::fromUtf8("名前\tなまえ\r\n二つ目\r\n"));
             w->Menu_Item("mnuSet_Object_Name")->trigger();
         },
         Mode_Names_From_Clipboard, [](Map_Tool* t) { return dynamic_cast<Name_Pick_Tool*>(t) != nullptr; }},
    };
    int moves = 0;
    for (const Case& c : cases) {
        c.enter();
        Process_Events();
        ASSERT_EQ(w->State_.Mouse_Mode, c.mode) << c.what;
        ++moves;
        QTest::mouseMove(Canvas(), QPoint(5 + moves, 5));
        Process_Events();
        Map_Tool* tool = w->Canvas()->Tool();
        EXPECT_TRUE(c.is_its_tool(tool)) << c.what;
        EXPECT_EQ(tool, Panel().Tool_of_Mode(c.mode)) << c.what;
        Panel().Cancel_Current();
        if (c.mode == Mode_Multi_Line) QTest::mouseClick(Panel().Command3[2], Qt::LeftButton);
        if (c.mode == Mode_Names_From_Clipboard) QTest::mouseClick(Panel().Command5, Qt::LeftButton);
        Process_Events();
        ASSERT_EQ(w->State_.Mouse_Mode, Mode_Idle) << c.what;
    }
    EXPECT_EQ(Panel().Tool_of_Mode(Mode_Idle), nullptr);
    EXPECT_NE(Panel().Tool_of_Mode(Mode_Edit_Aggregated), Panel().Tool_of_Mode(Mode_Edit_Object));
    EXPECT_NE(Panel().Tool_of_Mode(Mode_Multi_Object), Panel().Tool_of_Mode(Mode_Multi_Line));
}
