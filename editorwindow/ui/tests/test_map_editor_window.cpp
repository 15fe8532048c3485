// The map editor window driven with the mouse under the offscreen platform:
// the no-map state, opening the bundled world map, the view tools, the
// range popup, the compass drag, the scale by two points, the file commands
// and the small dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/text_encoding.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/message_window.h"
#include "common/ui/testing/ui_testing.h"
#include "draw/ui/map_canvas.h"
#include "draw/view_transform.h"
#include "editorwindow/ui/editor_dialogs.h"
#include "editorwindow/ui/editor_menus.h"
#include "editorwindow/ui/map_editor_window.h"
#include "editorwindow/ui/tests/editor_window_fixture.h"
#include "editpanel/ui/map_editor_panel.h"
#include "mapdata/map_build.h"
#include "mapdata/projection.h"
#include "mapdata/ui/idokedo_dialogs.h"

namespace {

struct Editor_Test : Editor_Window_Test {
    void Open_World() {
        Make();
        w->Open_Command_Line_Map(World());
        Process_Events();
    }
    QWidget* Canvas() { return w->Canvas(); }
    const Rect_Data& View() { return w->Context().Map_View.View_Rect; }
    QPoint Pixel(float x, float y) { return {MapX_to_ScrX(w->Context(), x), MapY_to_ScrY(w->Context(), y)}; }
    void Wheel(QPoint at, int delta) {
        QWheelEvent e(QPointF(at), Canvas()->mapToGlobal(QPointF(at)), {}, QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Canvas(), &e);
    }
    void Drag(QPoint a, QPoint b, Qt::KeyboardModifiers mods = {}) {
        QTest::mousePress(Canvas(), Qt::LeftButton, mods, a);
        QTest::mouseMove(Canvas(), (a + b) / 2);
        QTest::mouseMove(Canvas(), b);
        QTest::mouseRelease(Canvas(), Qt::LeftButton, mods, b);
    }
    void TearDown() override {
        if (w) {
            boxes.Box->Answers.push_back(Box_Answer::Yes);
            w->close();
        }
    }
};

}  // namespace

TEST_F(Editor_Test, WithoutAMapNothingButTheFileMenuWorks) {
    Make();
    EXPECT_EQ(w->windowTitle().toStdString(), "マップエディタ");
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_No_Map);
    EXPECT_TRUE(w->picWork->isHidden());
    EXPECT_FALSE(w->Menu_Item("mnuSaveMapFile[0]")->isEnabled());
    EXPECT_FALSE(w->Menu_Item("mnuSaveMapFile[1]")->isEnabled());
    EXPECT_TRUE(w->Menu_Item("mnuReadMapFile")->isEnabled());
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_FALSE(w->Gesture_Running());
}

TEST_F(Editor_Test, TheWorldMapOpensWholeInObjectEditing) {
    Open_World();
    EXPECT_EQ(w->windowTitle().toStdString(), "マップエディタ／" + World());
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Idle);
    EXPECT_TRUE(w->optSelecter[1]->isChecked());
    EXPECT_FALSE(w->picWork->isHidden());
    EXPECT_TRUE(w->Menu_Item("mnuSaveMapFile[0]")->isEnabled());
    // Opened from the command line: no recent-file entry.
    EXPECT_TRUE(settings.File_History[0].Map_Path.empty());
    const Rect_Data& e = map.Current_Map_Info.Extent;
    EXPECT_EQ(View().X1, e.X1);
    EXPECT_EQ(View().Y2, e.Y2);
    EXPECT_GT(w->State_.Std_Dis, 0);
    // The picture holds the map: not all of it is the background.
    const QImage& pic = w->Map_Picture();
    int dark = 0;
    for (int y = 0; y < pic.height(); y += 3)
        for (int x = 0; x < pic.width(); x += 3) dark += qGray(pic.pixel(x, y)) < 128;
    EXPECT_GT(dark, 100);
    EXPECT_TRUE(Texts_Fit(w.get()));
    w->grab().save(Screenshot_Path("zv_map_editor_world.png"));
}

// The new line / new object button says how the new item is made.
TEST_F(Editor_Test, TheNewButtonSaysHowTheNewItemIsMade) {
    Open_World();
    EXPECT_EQ(w->cmdNew->toolTip().toStdString(), New_Object_Tip);
    EXPECT_NE(w->cmdNew->toolTip().toStdString().find("ラインをクリック"), std::string::npos);
    QTest::mouseClick(w->optSelecter[0], Qt::LeftButton);
    EXPECT_EQ(w->cmdNew->text().toStdString(), "新規ライン");
    EXPECT_EQ(w->cmdNew->toolTip().toStdString(), New_Line_Tip);
    EXPECT_NE(w->cmdNew->toolTip().toStdString().find("ドラッグ"), std::string::npos);
    QTest::mouseClick(w->optSelecter[1], Qt::LeftButton);
    EXPECT_EQ(w->cmdNew->toolTip().toStdString(), New_Object_Tip);
}

TEST_F(Editor_Test, DisplaySwitchesTurnTheirCaptions) {
    Open_World();
    EXPECT_TRUE(w->cmdN_A->isHidden());  // no aggregated group in the world map
    Click(w->cmdNodePrint);
    EXPECT_TRUE(w->State_.NodePrint_F);
    EXPECT_EQ(w->cmdNodePrint->text().toStdString(), "端点非表示");
    const bool names = w->State_.Obj_Name_F;
    Click(w->cmdPrintObjectName);
    EXPECT_NE(w->State_.Obj_Name_F, names);
    EXPECT_EQ(w->cmdPrintObjectName->text().toStdString(), names ? "オブジェクト名表示" : "オブジェクト名非表示");
    // Line editing captions the new-item button for lines.
    Click(w->optSelecter[0]);
    EXPECT_EQ(w->cmdNew->text().toStdString(), "新規ライン");
    EXPECT_TRUE(Texts_Fit(w.get()));
}

TEST_F(Editor_Test, WheelZoomsAroundThePointerAndStepsAddUp) {
    Open_World();
    const QPoint at(300, 200);
    const Point_Data m = w->Canvas()->To_Map(at);
    const float width0 = View().X2 - View().X1;
    Wheel(at, 120);
    EXPECT_NEAR((View().X2 - View().X1) / width0, 1 / 1.3, 1e-4);
    const Point_Data m2 = w->Canvas()->To_Map(at);
    EXPECT_NEAR(m2.X, m.X, std::fabs(width0) * 2e-3);
    EXPECT_NEAR(m2.Y, m.Y, std::fabs(width0) * 2e-3);
    // A fine wheel: four quarters are one step.
    const float width1 = View().X2 - View().X1;
    for (int i = 0; i < 3; ++i) Wheel(at, -30);
    EXPECT_FLOAT_EQ(View().X2 - View().X1, width1);
    Wheel(at, -30);
    EXPECT_NEAR((View().X2 - View().X1) / width1, 1 / 0.7, 1e-4);
}

TEST_F(Editor_Test, MapDragToolAndShiftDragMoveTheView) {
    Open_World();
    const Rect_Data before = View();
    const Point_Data a = w->Canvas()->To_Map({200, 200}), b = w->Canvas()->To_Map({260, 230});
    Click(w->cmdMapDrag);
    EXPECT_TRUE(w->Map_Drag_Mode());
    EXPECT_FALSE(w->cndExpand[0]->isEnabled());
    Drag({200, 200}, {260, 230});
    EXPECT_NEAR(View().X1, before.X1 - (b.X - a.X), 1e-2);
    EXPECT_NEAR(View().Y1, before.Y1 - (b.Y - a.Y), 1e-2);
    Click(w->cmdMapDrag);
    EXPECT_FALSE(w->Map_Drag_Mode());
    // Shift drag with the tool off: one pan, and the tool is off again.
    const Rect_Data mid = View();
    Drag({300, 300}, {250, 300}, Qt::ShiftModifier);
    EXPECT_GT(View().X1, mid.X1);
    EXPECT_FALSE(w->Map_Drag_Mode());
    EXPECT_TRUE(w->cndExpand[0]->isEnabled());
    EXPECT_FALSE(w->Gesture_Running());
}

TEST_F(Editor_Test, ZoomToolHalvesAndEitherButtonSwitchesItOff) {
    Open_World();
    const float width0 = View().X2 - View().X1;
    Click(w->cndExpand[0]);
    EXPECT_EQ(w->Expand_Mode_Value(), 1);
    EXPECT_FALSE(w->cmdMapDrag->isEnabled());
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, QPoint(300, 250));
    EXPECT_NEAR((View().X2 - View().X1) / width0, 0.5, 1e-4);
    // The zoom-out button while zooming in switches the tool off.
    Click(w->cndExpand[1]);
    EXPECT_EQ(w->Expand_Mode_Value(), 0);
    EXPECT_TRUE(w->cmdMapDrag->isEnabled());
    // The whole view again.
    Click(w->cmdPrintAll);
    EXPECT_FLOAT_EQ(View().X2 - View().X1, width0);
}

TEST_F(Editor_Test, RangeRectangleOpensItsPopupAndZooms) {
    Open_World();
    const Point_Data a = w->Canvas()->To_Map({200, 150}), b = w->Canvas()->To_Map({400, 300});
    Drag({200, 150}, {400, 300});
    ASSERT_TRUE(w->Range_Menu()->isVisible());
    EXPECT_TRUE(w->Menu_Item("mnuMultiSelect[0]")->isEnabled());
    w->Menu_Item("mnuMultiSelect[0]")->trigger();
    w->Range_Menu()->close();
    EXPECT_NEAR(View().X1, a.X, 1e-2);
    EXPECT_NEAR(View().X2, b.X, 1e-2);
    EXPECT_NEAR(View().Y1, a.Y, 1e-2);
    // A rectangle of a few pixels opens nothing.
    Drag({200, 150}, {203, 152});
    EXPECT_FALSE(w->Range_Menu()->isVisible());
}

TEST_F(Editor_Test, CompassDragStoresItsMapPosition) {
    Open_World();
    map.Map_Compass.X = (View().X1 + View().X2) / 2;
    map.Map_Compass.Y = (View().Y1 + View().Y2) / 2;
    w->EditMapping(false);
    QWidget* c = w->Compass();
    ASSERT_TRUE(c->isVisible());
    const QPoint grab(c->width() / 2, c->height() / 2);
    QTest::mousePress(c, Qt::LeftButton, {}, grab);
    QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(40, 25)), c->mapToGlobal(QPointF(grab + QPoint(40, 25))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(c, &move);
    QTest::mouseRelease(c, Qt::LeftButton, {}, grab);
    const QPoint centre = c->geometry().center();
    EXPECT_NEAR(map.Map_Compass.X, w->Canvas()->To_Map(centre).X, (View().X2 - View().X1) / 100);
    EXPECT_NEAR(map.Map_Compass.Y, w->Canvas()->To_Map(centre).Y, (View().X2 - View().X1) / 100);
    // The right button opens the compass dialog.
    Scripted_Runner runner;
    runner.Then([](QDialog& d) { d.reject(); });
    QTest::mouseClick(c, Qt::RightButton, {}, grab);
    EXPECT_EQ(runner.Shown(), 1);
    // The precision dialog's "方位を表示しない" hides it at once.
    runner.Then([](QDialog& d) {
        Click(Find<QRadioButton>(&d, "optMapDirection[1]"));
        Click(Find<QPushButton>(&d, "Command7"));
    });
    w->Menu_Item("mnuMapDetail")->trigger();
    EXPECT_EQ(map.Map_Precision.Direction_Precision, 1);
    EXPECT_FALSE(c->isVisible());
}

TEST_F(Editor_Test, ScaleByTwoPoints) {
    Open_World();
    map.Current_Map_Info.Coordinate.System = System_None;
    map.Current_Map_Info.Scale_Value = 0;
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "スケール指定");
        Type(Find<QLineEdit>(&d, "txtDistance"), QString::fromUtf8("５０"));
        Find<QLineEdit>(&d, "txtScaleUnit")->clear();
        Type(Find<QLineEdit>(&d, "txtScaleUnit"), "km");
        Click(Find<QPushButton>(&d, "Command1"));
    });
    w->Menu_Item("mnuScaleIdokedoSet[0]")->trigger();
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Scale_Two_Points);
    EXPECT_FALSE(w->Menu_Item("mnuFile")->isEnabled());
    const Point_Data a = w->Canvas()->To_Map({100, 100}), b = w->Canvas()->To_Map({400, 100});
    Drag({100, 100}, {400, 100});
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Idle);
    EXPECT_TRUE(w->Menu_Item("mnuFile")->isEnabled());
    EXPECT_NEAR(map.Current_Map_Info.Scale_Value, std::fabs(b.X - a.X) / 50, 1e-4);
    EXPECT_EQ(map.Current_Map_Info.Scale_Unit, "km");
    EXPECT_EQ(map.Current_Map_Info.Coordinate.System, System_None);
    ASSERT_FALSE(boxes.Box->Texts().empty());
    EXPECT_EQ(boxes.Box->Texts().back().substr(0, std::string("スケールを設定しました。").size()), "スケールを設定しました。");
    // A right click cancels: the scale stays.
    const float scale = map.Current_Map_Info.Scale_Value;
    boxes.Box->Answers.push_back(Box_Answer::Yes);  // change the scale?
    w->Menu_Item("mnuScaleIdokedoSet[0]")->trigger();
    QTest::mousePress(Canvas(), Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseRelease(Canvas(), Qt::RightButton, {}, QPoint(300, 100));
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Idle);
    EXPECT_EQ(map.Current_Map_Info.Scale_Value, scale);
}

TEST_F(Editor_Test, LatitudeLongitudeByTwoPoints) {
    Open_World();
    map.Current_Map_Info.Coordinate.System = System_None;
    map.Current_Map_Info.Scale_Value = 0;
    // A right click after A removes it and ends the tool.
    w->Menu_Item("mnuScaleIdokedoSet[1]")->trigger();
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_IdoKedo_Two_Points);
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, QPoint(200, 200));
    EXPECT_EQ(w->RefPoints[0].Name, "A");
    QTest::mouseClick(Canvas(), Qt::RightButton, {}, QPoint(300, 300));
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Idle);
    // A and B placed: the dialog at once; its degrees make the map a
    // latitude/longitude map whose A and B convert back to them.
    w->Menu_Item("mnuScaleIdokedoSet[1]")->trigger();
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        auto& s = static_cast<frmIdoKedoSet&>(d);
        s.Ido1 = 40;
        s.Kedo1 = 130;
        s.Ido2 = 30;
        s.Kedo2 = 145;
        Click(s.cmdOk);
    });
    const QPoint pa(300, 200), pb(700, 450);
    const Point_Data a = w->Canvas()->To_Map(pa), b = w->Canvas()->To_Map(pb);
    const Rect_Data old_extent = map.Current_Map_Info.Extent;
    // Point objects at A and B follow the conversion.
    const int32_t g = Add_ObjectKind(map, "基準", Shape_Point, -1);
    Add_PointObject(map, g, "A", "", a.X, a.Y);
    Add_PointObject(map, g, "B", "", b.X, b.Y);
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, pa);
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, pb);
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Idle);
    EXPECT_EQ(map.Current_Map_Info.Coordinate.System, System_LatLong);
    EXPECT_NE(map.Current_Map_Info.Extent.X1, old_extent.X1);
    const int32_t n = map.Current_Map_Info.Object_Num;
    for (const auto& [object, lat, lon] : {std::tuple{n - 2, 40.0, 130.0}, std::tuple{n - 1, 30.0, 145.0}}) {
        double lo = 0, la = 0;
        const CenterPoint_Time& c = map.Object_Data[object].Center[0];
        Zahyo_to_IdoKedo(lo, la, double(c.X), double(c.Y), map.Current_Map_Info);
        EXPECT_NEAR(lo, lon, 1e-3);
        EXPECT_NEAR(la, lat, 1e-3);
    }
}

// Saving a map whose objects do not match their group's shape, and not
// going on: the message window names the problem once, as its caption and
// above the list, which follows directly.
TEST_F(Editor_Test, AShapeProblemIsListedUnderItsWarningOnce) {
    Open_World();
    ASSERT_GT(map.Current_Map_Info.ObjectKind_Num, 0);
    map.ObjectKind_Data[0].Shape = Shape_Point;  // the countries are polygons
    const std::string warning = "オブジェクトグループの設定と異なる形状のオブジェクトが存在します。";
    boxes.Box->Requests.clear();
    boxes.Box->Answers = {Box_Answer::OK, Box_Answer::No};
    files.Dialogs->Answers.push_back({dir.filePath("never.mpf").toStdString()});
    w->Menu_Item("mnuSaveMapFile[1]")->trigger();
    Process_Events();
    ASSERT_EQ(boxes.Box->Texts(), (std::vector<std::string>{warning, "保存作業を続けますか？"}));
    EXPECT_FALSE(std::filesystem::exists(dir.filePath("never.mpf").toStdString()));
    frmMessage* m = Message_Window();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->windowTitle().toStdString(), warning);
    const std::string text = m->Text();
    EXPECT_EQ(
        text.rfind(warning + "\r\n\r\n以下のオブジェクトの形状は、オブジェクトグループの設定と異なります。\r\n\r\n"
                             "オブジェクト「",
                   0),
        0u)
        << text.substr(0, 400);
    m->cmdOK->click();
}

TEST_F(Editor_Test, SaveAsReopenAndARefusedFileLeavesNoMap) {
    Open_World();
    const std::string copy = dir.filePath("copy.mpf").toStdString();
    files.Dialogs->Answers.push_back({copy});
    w->Menu_Item("mnuSaveMapFile[1]")->trigger();
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(w->windowTitle().toStdString(), "マップエディタ／" + copy);
    EXPECT_EQ(settings.File_History[0].Map_Path, copy);
    EXPECT_EQ(w->mnuFileCareer_Caption(0), "copy.mpf (&1)");
    // Only the recent files in use are enabled; no item is hidden.
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(w->Menu_Item(QString("mnuFileCareer[%1]").arg(i))->isVisible()) << i;
        EXPECT_EQ(w->Menu_Item(QString("mnuFileCareer[%1]").arg(i))->isEnabled(), i == 0) << i;
    }
    const std::string first = Bytes(copy);
    // Saved again under its name: the same bytes.
    w->Menu_Item("mnuSaveMapFile[0]")->trigger();
    EXPECT_EQ(Bytes(copy), first);
    // A file of a newer format: no map shown, nothing can be saved, the
    // file and the last saved one stay as they are.
    const std::string newer = dir.filePath("newer.mpf").toStdString();
    {
        std::ofstream f(newer, std::ios::binary);
        const float version = 12;
        f.write(reinterpret_cast<const char*>(&version), 4);
        f << std::string(200, '\0');
    }
    const std::string newer_bytes = Bytes(newer);
    boxes.Box->Requests.clear();
    files.Dialogs->Answers.push_back({newer});
    w->Menu_Item("mnuReadMapFile")->trigger();
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_No_Map);
    EXPECT_TRUE(w->picWork->isHidden());
    EXPECT_FALSE(w->Menu_Item("mnuSaveMapFile[0]")->isEnabled());
    EXPECT_FALSE(boxes.Box->Requests.empty());
    EXPECT_EQ(Bytes(newer), newer_bytes);
    EXPECT_EQ(Bytes(copy), first);
    EXPECT_EQ(w->MapFile_Path, copy);
    // The recent file opens it again.
    w->mnuFileCareer_Click(0);
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Idle);
    EXPECT_EQ(w->windowTitle().toStdString(), "マップエディタ／" + copy);
}

// Opening another map over edits not saved asks whether to save them:
// Cancel keeps the edits and opens nothing, No drops them, Yes saves them
// first.  Reading and saving leave nothing to ask.
TEST_F(Editor_Test, OpeningAnotherMapOverUnsavedEditsAsksWhetherToSave) {
    const std::string copy = dir.filePath("edited.mpf").toStdString();
    std::filesystem::copy_file(World(), copy);
    Make();
    w->Open_Command_Line_Map(copy);
    ASSERT_EQ(w->MapFile_Path, copy);
    EXPECT_FALSE(w->Has_Unsaved_Edits());
    auto edit = [&] {
        map.Object_Data[0].Names[0].Name1 = "編集した名前";
        EXPECT_TRUE(w->Has_Unsaved_Edits());
    };
    auto open = [&](Box_Answer answer) {
        boxes.Box->Requests.clear();
        boxes.Box->Answers = {answer};
        files.Dialogs->Requests.clear();
        files.Dialogs->Answers = {{copy}};
        w->Menu_Item("mnuReadMapFile")->trigger();
        EXPECT_EQ(boxes.Box->Texts().at(0), Unsaved_Map_Question);
        EXPECT_EQ(boxes.Box->Requests.at(0).Buttons, Box_Buttons::Yes_No_Cancel);
    };
    edit();
    open(Box_Answer::Cancel);
    EXPECT_TRUE(files.Dialogs->Requests.empty());  // nothing was opened
    EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "編集した名前");
    open(Box_Answer::No);
    EXPECT_EQ(files.Dialogs->Requests.size(), 1u);
    EXPECT_NE(map.Object_Data[0].Names[0].Name1, "編集した名前");  // read again from the file
    EXPECT_FALSE(w->Has_Unsaved_Edits());
    edit();
    open(Box_Answer::Yes);
    EXPECT_FALSE(w->Has_Unsaved_Edits());
    EXPECT_EQ(map.Object_Data[0].Names[0].Name1, "編集した名前");  // saved, then read back
    EXPECT_NE(Bytes(copy).find(Utf8_to_Sjis_Lenient("編集した名前")), std::string::npos);
    // Nothing edited: no question.
    boxes.Box->Requests.clear();
    files.Dialogs->Answers = {{copy}};
    w->Menu_Item("mnuReadMapFile")->trigger();
    EXPECT_TRUE(boxes.Box->Requests.empty());
}

// The editor opened again shows the map it had with its file name and
// still knows its edits; a new map has no file and a caption without slash.
TEST_F(Editor_Test, AReopenedEditorShowsItsMapsFileAndKnowsItsEdits) {
    Editor_Map_Record& kept = program_record;
    record = &kept;
    Open_World();
    EXPECT_EQ(w->windowTitle().toStdString(), "マップエディタ／" + World());
    map.Object_Data[0].Names[0].Name1 = "編集した名前";
    w.reset();
    EXPECT_EQ(kept.Path, World());
    EXPECT_TRUE(Has_Unsaved_Map_Edits(map, kept));
    Make();
    EXPECT_EQ(w->windowTitle().toStdString(), "マップエディタ／" + World());
    EXPECT_EQ(w->MapFile_Path, World());
    EXPECT_TRUE(w->Has_Unsaved_Edits());
    Keep_Shot(*w, "map_editor_reopened.png");
    boxes.Box->Answers = {Box_Answer::Yes};
    w->mnuNew_Click();
    EXPECT_EQ(w->windowTitle().toStdString(), "マップエディタ");
    EXPECT_FALSE(w->Has_Unsaved_Edits());
    Keep_Shot(*w, "map_editor_new.png");
}

TEST_F(Editor_Test, ATruncatedMapOnTheCommandLineLeavesNoMap) {
    const std::string cut = dir.filePath("cut.mpf").toStdString();
    const std::string whole = Bytes(World());
    std::ofstream(cut, std::ios::binary) << whole.substr(0, whole.size() / 3);
    Make();
    w->Open_Command_Line_Map(cut);
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_No_Map);
    EXPECT_TRUE(w->picWork->isHidden());
    EXPECT_FALSE(w->Menu_Item("mnuSaveMapFile[0]")->isEnabled());
    ASSERT_FALSE(boxes.Box->Requests.empty());
    EXPECT_EQ(map.Current_Map_Info.Object_Num, 0);
    EXPECT_EQ(Bytes(cut).size(), whole.size() / 3);
    // Zoomed in with the end points shown, for a look.
    w->Open_Command_Line_Map(World());
    Click(w->cmdNodePrint);
    Wheel({560, 200}, 120);
    Wheel({560, 200}, 120);
    Wheel({560, 200}, 120);
    w->grab().save(Screenshot_Path("zv_map_editor_zoomed.png"));
}

TEST_F(Editor_Test, NewMapAsksAndEmptiesAndTimeModeSwitches) {
    Open_World();
    EXPECT_FALSE(w->State_.TimeSpaceMode_Flag);
    w->Menu_Item("mnuTimeMode")->trigger();
    EXPECT_TRUE(w->State_.TimeSpaceMode_Flag);
    EXPECT_TRUE(w->Menu_Item("mnuTimeMode")->isChecked());
    w->Menu_Item("mnuTimeMode")->trigger();  // no period data: off without a word
    EXPECT_FALSE(w->State_.TimeSpaceMode_Flag);
    boxes.Box->Requests.clear();
    boxes.Box->Answers.push_back(Box_Answer::No);
    w->Menu_Item("mnuNew")->trigger();
    EXPECT_GT(map.Current_Map_Info.Object_Num, 0);
    boxes.Box->Answers.push_back(Box_Answer::Yes);
    w->Menu_Item("mnuNew")->trigger();
    EXPECT_EQ(boxes.Box->Texts().back(), "現在の地図データは破棄されます。よろしいですか？");
    EXPECT_EQ(map.Current_Map_Info.Object_Num, 0);
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_No_Map);
    EXPECT_TRUE(w->MapFile_Path.empty());
}

TEST(ScaleInputDialog, NormalisesRefusesAndClosesAsCancel) {
    Test_App();
    Scripted_Boxes boxes;
    frmSclInput d;
    d.show();
    EXPECT_TRUE(Texts_Fit(&d));
    Type(d.txtDistance, QString::fromUtf8("１２．５"));
    Focus(d.txtScaleUnit);
    EXPECT_EQ(d.txtDistance->text().toStdString(), "12.5");
    d.txtDistance->setText("0");
    Click(d.Command1);
    EXPECT_EQ(boxes.Box->Texts().back(), "指定が不正です。");
    EXPECT_TRUE(d.isVisible());
    d.close();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());
    d.grab().save(Screenshot_Path("zv_scale_input.png"));
    Map_Precision_Info precision;
    frmMapEditorOption o(precision);
    o.show();
    EXPECT_TRUE(Texts_Fit(&o));
    o.grab().save(Screenshot_Path("zv_map_precision.png"));
}

TEST_F(Editor_Test, ImportsRunInTheImportFrameAndRestartEditing) {
    Open_World();
    const Map_Info before = map.Current_Map_Info;
    const Map_Import_Env env = w->Import_Env();
    ASSERT_EQ(env.Map, &map);
    // A failing import: the map is as it was, the file name stays.
    EXPECT_FALSE(w->Run_Import([&] {
        Import_Session s(*env.Map);
        Add_ObjectKind(*env.Map, "途中", Shape_Point, -1);
        return false;
    }));
    EXPECT_EQ(map.Current_Map_Info.Object_Num, before.Object_Num);
    EXPECT_EQ(map.Current_Map_Info.ObjectKind_Num, before.ObjectKind_Num);
    EXPECT_EQ(w->MapFile_Path, World());
    // A point object merged into the world map: no file name, editing restarted.
    EXPECT_TRUE(w->Run_Import([&] {
        Import_Session s(*env.Map);
        Map_Data& m = s.Map();
        m.Current_Map_Info.Coordinate = before.Coordinate;
        m.Current_Map_Info.Comment = "取り込み試験";
        Add_ObjectKind(m, "地点", Shape_Point, -1);
        Add_PointObject(m, 0, "東京", "", 139.7f, 35.7f);
        Finish_Imported_Map(m, {}, settings.Program_Option, *env.Styles, nullptr);
        std::string message;
        return s.Commit(message);
    }));
    EXPECT_EQ(map.Current_Map_Info.Object_Num, before.Object_Num + 1);
    EXPECT_TRUE(w->MapFile_Path.empty());
    EXPECT_EQ(w->windowTitle().toStdString(), "マップエディタ");  // no file: no slash
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Idle);
    // A plane rectangular map with data takes no import: the window is not shown.
    map.Current_Map_Info.Coordinate.System = System_Plane;
    boxes.Box->Requests.clear();
    bool shown = false;
    EXPECT_FALSE(w->Run_Import([&] { return shown = true; }));
    EXPECT_FALSE(shown);
    ASSERT_EQ(boxes.Box->Requests.size(), 1u);
    EXPECT_EQ(boxes.Box->Requests[0].Text, "座標系の設定していない地図データおよび平面直角座標系の地図データ上には追加できません。");
    map.Current_Map_Info.Coordinate.System = System_LatLong;
}

TEST_F(Editor_Test, TheMenuTreeFollowsItsTableAndWaitingItemsStayOff) {
    Open_World();
    // Every row of the tables is an item of the window under its parent, in order.
    for (const auto* table : {&Editor_Menu_Bar(), &Editor_Popup_Menus()}) {
        std::vector<QString> parents;
        for (const Editor_Menu_Row& r : *table) {
            parents.resize(size_t(r.Depth));
            QAction* a = w->Menu_Item(r.Name);
            ASSERT_NE(a, nullptr) << r.Name;
            if (QString::fromUtf8(r.Caption) == "-") {
                EXPECT_TRUE(a->isSeparator()) << r.Name;
            } else if (r.Depth > 0 || table == &Editor_Menu_Bar()) {
                EXPECT_EQ(a->text().toStdString(), r.Caption) << r.Name;
            }
            EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromUtf8(r.Shortcut))) << r.Name;
            if (!parents.empty()) {
                // A submenu's own action belongs to the submenu.
                auto* menu = qobject_cast<QMenu*>(a->menu() ? a->menu()->parent() : a->parent());
                ASSERT_NE(menu, nullptr) << r.Name;
                EXPECT_EQ(menu->objectName(), parents.back()) << r.Name;
            }
            parents.push_back(QString::fromUtf8(r.Name));
        }
    }
    // The bar holds the six menus of the table and no popup.
    QStringList bar;
    for (QAction* a : w->menuBar()->actions()) bar << a->objectName();
    EXPECT_EQ(bar, QStringList({"mnuFile", "mnuEdit", "mnuImportData", "mnuEditMode", "mnuSet", "mnyHelp"}));
    // An item without its command stays disabled whatever the state.
    QString waiting;
    QStringList all_waiting;
    for (const Editor_Menu_Row& r : Editor_Menu_Bar()) {
        const QString name = QString::fromUtf8(r.Name);
        QAction* a = w->Menu_Item(name);
        if (QString::fromUtf8(r.Caption) != "-" && a && !a->menu() && !w->Is_Bound(name)) {
            if (waiting.isEmpty()) waiting = name;
            all_waiting << name;
        }
    }
    for (const Editor_Menu_Row& r : Editor_Popup_Menus()) {
        const QString name = QString::fromUtf8(r.Name);
        QAction* a = w->Menu_Item(name);
        if (QString::fromUtf8(r.Caption) != "-" && a && !a->menu() && !w->Is_Bound(name)) all_waiting << name;
    }
    // Every item of the bar and the popups has its command; only the options
    // item waits here, as this editor is given no options dialog.
    EXPECT_EQ(all_waiting, QStringList({"mnuOption"}));
    if (waiting.isEmpty()) return;
    EXPECT_FALSE(w->Menu_Item(waiting)->isEnabled());
    w->EnableOff();
    w->EnableOn();
    EXPECT_FALSE(w->Menu_Item(waiting)->isEnabled());
    EXPECT_TRUE(w->Menu_Item("mnuEdit")->isEnabled());
    bool ran = false;
    w->Bind_Menu_Command(waiting, [&] { ran = true; });
    EXPECT_TRUE(w->Menu_Item(waiting)->isEnabled());
    w->Menu_Item(waiting)->trigger();
    EXPECT_TRUE(ran);
}

TEST_F(Editor_Test, LineAndObjectEditingSetTheMenuStates) {
    Open_World();
    ASSERT_EQ(map.Current_Map_Info.Coordinate.System, System_LatLong);  // latitude/longitude
    struct Row {
        const char* Item;
        bool Lines, Objects;
    };
    // On a latitude/longitude map; the point import items keep what object
    // editing gave them while lines are edited.
    const Row rows[] = {
        {"mnuObjectName", false, true},
        {"mnuSet_Object_Name", true, true},
        {"mnuGetPointObject", false, true},
        {"mnuGetPointObject_TwoPoints", true, true},
        {"mnuGetPointObject_IdoKeido_HeimenTyokkaku[0]", true, true},
        {"mnuGetPointObject_IdoKeido_HeimenTyokkaku[1]", false, false},
        {"mnuMakeMeshObjectBase", false, true},
        {"mnuLine", true, false},
        {"mnuGetLine", true, false},
    };
    for (int round = 0; round < 2; ++round) {
        Click(w->optSelecter[0]);
        for (const Row& r : rows) EXPECT_EQ(w->Menu_Item(r.Item)->isEnabled(), r.Lines) << "lines " << r.Item;
        EXPECT_FALSE(w->cmdN_A->isEnabled());
        Click(w->optSelecter[1]);
        for (const Row& r : rows) EXPECT_EQ(w->Menu_Item(r.Item)->isEnabled(), r.Objects) << "objects " << r.Item;
        EXPECT_TRUE(w->cmdN_A->isEnabled());
    }
    // A plane rectangular map: the plane point import instead of the
    // latitude/longitude one, and no mesh objects.
    map.Current_Map_Info.Coordinate.System = System_Plane;
    Click(w->optSelecter[1]);
    EXPECT_FALSE(w->Menu_Item("mnuGetPointObject_IdoKeido_HeimenTyokkaku[0]")->isEnabled());
    EXPECT_TRUE(w->Menu_Item("mnuGetPointObject_IdoKeido_HeimenTyokkaku[1]")->isEnabled());
    EXPECT_FALSE(w->Menu_Item("mnuMakeMeshObjectBase")->isEnabled());
    // A map without a coordinate system: neither.
    map.Current_Map_Info.Coordinate.System = System_None;
    Click(w->optSelecter[1]);
    EXPECT_FALSE(w->Menu_Item("mnuGetPointObject_IdoKeido_HeimenTyokkaku[0]")->isEnabled());
    EXPECT_FALSE(w->Menu_Item("mnuGetPointObject_IdoKeido_HeimenTyokkaku[1]")->isEnabled());
    map.Current_Map_Info.Coordinate.System = System_LatLong;
}

TEST_F(Editor_Test, NameAssignmentIsOffInTimeSpaceMode) {
    Open_World();
    QAction* names = w->Menu_Item("mnuSet_Object_Name");
    EXPECT_TRUE(names->isEnabled());
    w->Menu_Item("mnuTimeMode")->trigger();
    ASSERT_TRUE(w->State_.TimeSpaceMode_Flag);
    EXPECT_FALSE(names->isEnabled());
    // Neither editing kind turns it on while the mode lasts.
    Click(w->optSelecter[0]);
    Click(w->optSelecter[1]);
    EXPECT_FALSE(names->isEnabled());
    // Reached all the same, the assignment does not start: the first name
    // entry of an object with dated names is never overwritten.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("新しい名前\r\n"));
    const std::vector<std::string> told = boxes.Box->Texts();
    names->trigger();
    EXPECT_FALSE(w->Panel()->Session().Set_Object_Name_from_Clipboard());
    Process_Events();
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Idle);
    EXPECT_EQ(boxes.Box->Texts(), told);
    w->Menu_Item("mnuTimeMode")->trigger();
    EXPECT_FALSE(w->State_.TimeSpaceMode_Flag);
    EXPECT_TRUE(names->isEnabled());
}
