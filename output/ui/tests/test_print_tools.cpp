// The output window's mouse tools driven through QTest on the canvas, and
// its option windows (options dialog, compass, 3-D settings, navigator).
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <set>

#include "attrdata/accessors.h"
#include "attrdata/data_file_writer.h"
#include "attrdata/layer_indexes.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/testing/ui_testing.h"
#include "output/ui/compass_dialog.h"
#include "output/ui/figure_panel.h"
#include "output/ui/navigator_window.h"
#include "output/ui/print_tools.h"
#include "output/ui/set3d_window.h"
#include "output/ui/symbol_location_dialog.h"
#include "output/ui/tests/window_fixture.h"
#include "output/ui/view_style_dialog.h"
#include "mapdata/tests/map_fixtures.h"
#include "output/view_tools.h"
#include "pickers/ui/line_pattern_dialogs.h"

namespace {

using namespace output_test;

// Qt needs its application object before the first widget is made. As the first member of
// Tool_Window, this one runs Test_App() before the window member is constructed.
struct Print_App_First {
    Print_App_First() { Test_App(); }
};

// A drawn output window over fixture data, for one test. The order of the members counts: the
// application comes first, and the window is last, so it is destroyed before the data and the
// indexes its source points at.
struct Tool_Window {
    Print_App_First app;
    Output_Data data;
    Layer_Indexes ix;
    frmPrint w;
    Tool_Window() {
        // The index has to be built before the source takes its address. The tests with a right
        // click on a cell use this window to find the object under the pointer.
        Make_Layer_SpatialIndex(ix, data.ad, data.em.map, data.em.map.Current_Map_Info.Extent);
        Print_Window_Source s = Window_Source(data);
        s.Indexes = &ix.Layer_SpatialIndex;
        // A redraw that follows an edit is put off when the last drawing took longer than this.
        // The bend test sets Last_Draw_Time to 2000 to get beyond the limit.
        s.Reprint_Time_Limit = 1000;
        w.Set_Source(s);
        // The size is set before the drawing, so the scale that Pixel() works with belongs to this
        // canvas size.
        w.resize(420, 700);
        w.Draw_Current_Data();
        Process_Events();
    }
    QWidget* Canvas() { return w.picMap; }
    // This is the live rectangle: tests write through it to move the view. A test that needs the
    // old values has to take a copy first.
    Rect_Data& View() { return data.ctx.Map_View.View_Rect; }
    // The conversion uses the view as it is at the call, so a pixel worked out before a zoom or a
    // drag is wrong after it. Results are whole pixels, which is why comparisons in map units
    // allow a tolerance.
    QPoint Pixel(float x, float y) { return {MapX_to_ScrX(data.ctx, x), MapY_to_ScrY(data.ctx, y)}; }
};

// Each mode has a tool of its own on the canvas, and the window's mode is
// read back from the canvas's current tool.
TEST(PrintTools, EveryModeMakesItsToolTheCanvasToolAndIsReadBackFromIt) {
    Tool_Window t;
    const Print_Mode modes[] = {
        Print_Mode::Pointer,         Print_Mode::Zoom_Click, Print_Mode::Figure,      Print_Mode::Symbol_Point,
        Print_Mode::Label_Point,     Print_Mode::Range,      Print_Mode::Figure_Zoom, Print_Mode::Map_Drag,
        Print_Mode::Figure_Map_Drag, Print_Mode::Measure,    Print_Mode::OD_Bend,     Print_Mode::Point_Distance,
    };
    // The set keeps addresses. If two modes shared one tool object, it would end up smaller than
    // the list of modes.
    std::set<const Map_Tool*> tools;
    for (Print_Mode m : modes) {
        SCOPED_TRACE(int32_t(m));
        t.w.Set_Mouse_Mode(m);
        EXPECT_EQ(t.w.Mouse_Mode(), m);
        // The canvas knows only the Map_Tool base type. The cast gives null if something other
        // than a print tool is set, and the next line stops the test before it is used.
        const auto* tool = dynamic_cast<const Print_Tool*>(t.w.picMap->Tool());
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->Mode(), m);
        tools.insert(tool);
    }
    EXPECT_EQ(tools.size(), std::size(modes));
    // A menu command sets its tool the same way.
    t.w.Set_Mouse_Mode(Print_Mode::Pointer);
    t.w.Tools().mnuPlus_Click(1);
    EXPECT_EQ(t.w.Mouse_Mode(), Print_Mode::Zoom_Click);
    // Argument 1 of mnuPlus_Click selects zooming out and 0 zooming in; both share one tool and
    // one mode.
    EXPECT_FALSE(t.w.Tools().Zoom_Click().Zooms_In());
    EXPECT_EQ(dynamic_cast<const Print_Tool*>(t.w.picMap->Tool())->Mode(), Print_Mode::Zoom_Click);
}

TEST(PrintTools, DragMovesTheViewAndTheRightButtonCancels) {
    Tool_Window t;
    const Rect_Data before = t.View();
    const float scale = t.data.ctx.Map_View.View_Scale;
    // A left press in pointer mode turns into a map drag by itself, and the release goes back to
    // pointer mode.
    QTest::mousePress(t.Canvas(), Qt::LeftButton, {}, QPoint(100, 200));
    EXPECT_EQ(t.w.Mouse_Mode(), Print_Mode::Map_Drag);
    QTest::mouseMove(t.Canvas(), QPoint(130, 180));
    QTest::mouseRelease(t.Canvas(), Qt::LeftButton, {}, QPoint(130, 180));
    EXPECT_EQ(t.w.Mouse_Mode(), Print_Mode::Pointer);
    // The map follows the pointer, so the view moves the other way. The pointer goes 30 pixels
    // right and 20 up, so X1 falls by 30 / scale and Y1 grows by 20 / scale.
    EXPECT_NEAR(t.View().X1, before.X1 - 30 / scale, 0.01);
    EXPECT_NEAR(t.View().Y1, before.Y1 + 20 / scale, 0.01);
    // A drag cancelled by the right button leaves the view.
    const Rect_Data moved = t.View();
    QTest::mousePress(t.Canvas(), Qt::LeftButton, {}, QPoint(100, 200));
    QTest::mouseMove(t.Canvas(), QPoint(160, 260));
    // The left button started the drag; the release of the right one is what cancels it. The view
    // must then be exactly as before, so no tolerance is given.
    QTest::mouseRelease(t.Canvas(), Qt::RightButton, {}, QPoint(160, 260));
    EXPECT_EQ(t.w.Mouse_Mode(), Print_Mode::Pointer);
    EXPECT_EQ(t.View().X1, moved.X1);
}

TEST(PrintTools, ZoomClicksAndTheExtentClamp) {
    Tool_Window t;
    t.w.Tools().mnuPlus_Click(1);
    EXPECT_EQ(t.w.Mouse_Mode(), Print_Mode::Zoom_Click);
    QTest::mouseClick(t.Canvas(), Qt::LeftButton, {}, QPoint(150, 200));
    // Zooming out from the full extent is clamped to the map's edges, 0 and kW, instead of showing
    // space around them.
    EXPECT_EQ(t.View().X1, 0);  // the whole map stays the whole map
    EXPECT_EQ(t.View().X2, kW);
    t.w.Tools().mnuPlus_Click(0);
    // The pixel is worked out after the zoom-out click, from the view that the next click will
    // meet.
    const QPoint c = t.Pixel(150, 250);
    QTest::mouseClick(t.Canvas(), Qt::LeftButton, {}, c);
    // One zoom-in click halves the width of the view.
    EXPECT_NEAR(t.View().X2 - t.View().X1, kW / 2.0, 0.5);
    EXPECT_EQ(t.w.Mouse_Mode(), Print_Mode::Zoom_Click);  // the tool stays
    QTest::mousePress(t.Canvas(), Qt::RightButton, {}, c);
    QTest::mouseRelease(t.Canvas(), Qt::RightButton, {}, c);
    EXPECT_EQ(t.w.Mouse_Mode(), Print_Mode::Pointer);
}

TEST(PrintTools, RangeRectangleAndRightPressEndingTheTool) {
    Tool_Window t;
    Scripted_Boxes boxes;
    // One Yes for each of the two times the range command is chosen below.
    boxes.Box->Answers = {Box_Answer::Yes, Box_Answer::Yes};
    t.data.em.map.Current_Map_Info.Scale_Value = 1;
    t.data.em.map.Current_Map_Info.Scale_Unit = "m";
    t.w.Tools().mnuRange_Click();
    EXPECT_EQ(t.w.Mouse_Mode(), Print_Mode::Range);
    // The File menu is off while the range tool is active and comes back when the tool ends, even
    // when the tool ends without a new range.
    EXPECT_FALSE(t.w.Menu("mnuFile")->isEnabled());
    // A click without a drag ends the tool and leaves the view.
    const Rect_Data before = t.View();
    QTest::mouseClick(t.Canvas(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(t.w.Mouse_Mode(), Print_Mode::Pointer);
    EXPECT_EQ(t.View().X2, before.X2);
    EXPECT_TRUE(t.w.Menu("mnuFile")->isEnabled());
    t.w.Tools().mnuRange_Click();  // asked again: nothing was changed
    EXPECT_EQ(boxes.Box->Requests.size(), 2u);
    // Both corners are worked out before the press, while the view is still the one the drag
    // starts in.
    const QPoint a = t.Pixel(20, 30), b = t.Pixel(120, 130);
    QTest::mousePress(t.Canvas(), Qt::LeftButton, {}, a);
    QTest::mouseMove(t.Canvas(), b);
    QTest::mouseRelease(t.Canvas(), Qt::LeftButton, {}, b);
    // The drag from (20, 30) to (120, 130) becomes the new view. Its left edge and its lower edge
    // are checked to within one map unit.
    EXPECT_NEAR(t.View().X1, 20, 1);
    EXPECT_NEAR(t.View().Y2, 130, 1);
    // Taking a range also switches Acc_Base to -1, the setting in which accessory positions are
    // fractions of the window.
    EXPECT_EQ(t.data.style.Acc_Base, -1);
    // Right press in the measuring tool ends it; the release opens the popup
    // of what lies under the pointer (here a map cell).
    t.w.Tools().mnuDistance_Click(0);
    ASSERT_EQ(t.w.Mouse_Mode(), Print_Mode::Measure);
    const QPoint cell = t.Pixel(60, 60);
    // Press and release are sent apart because they do different things here: the press ends the
    // tool, and the release, now in pointer mode, opens the popup.
    QTest::mousePress(t.Canvas(), Qt::RightButton, {}, cell);
    EXPECT_EQ(t.w.Mouse_Mode(), Print_Mode::Pointer);
    QTest::mouseRelease(t.Canvas(), Qt::RightButton, {}, cell);
    ASSERT_NE(t.w.Tools().Shown_Popup(), nullptr);
    EXPECT_EQ(t.w.Tools().Shown_Popup()->objectName(), "mnuSCR_Menu");
    EXPECT_EQ(t.w.Tools().Target.Property_Caption, "セル1の属性データ");
    t.w.Tools().Shown_Popup()->close();
}

// The popup's text commands put the object's name or value on the map as a
// new text figure in figure mode.
TEST(PrintTools, PopupTextCommandsStartATextFigure) {
    Tool_Window t;
    // Before the popup first opens, the link menu holds its design item.
    QMenu* design = t.w.findChild<QMenu*>("mnuHyperLink");
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->findChild<QAction*>("mnuLink[0]")->text().toStdString(), "リンク１");
    const QPoint cell = t.Pixel(60, 60);
    QTest::mousePress(t.Canvas(), Qt::RightButton, {}, cell);
    QTest::mouseRelease(t.Canvas(), Qt::RightButton, {}, cell);
    QMenu* popup = t.w.Tools().Shown_Popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->objectName(), "mnuSCR_Menu");
    // The link menu: "リンク", its first item "ホームページリンク" while the
    // object has no links.
    QMenu* links = popup->findChild<QMenu*>("mnuHyperLink");
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->title().toStdString(), "リンク");
    QAction* link = nullptr;  // the item the menu shows (the replaced one may wait for its deletion)
    for (QAction* a : links->actions())
        if (a->objectName() == "mnuLink[0]") link = a;
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text().toStdString(), "ホームページリンク");
    EXPECT_FALSE(link->isEnabled());
    QAction* name = popup->findChild<QAction*>("mnuSCR_ObjName");
    ASSERT_TRUE(name->isEnabled());
    // The name is kept as a copy, so the check on the figure text does not depend on what Target
    // holds after the command.
    const std::string target = t.w.Tools().Target.Target_Name;
    ASSERT_FALSE(target.empty());
    popup->close();
    // trigger() runs the command without the menu being open, so the popup can be closed first.
    name->trigger();
    EXPECT_EQ(t.w.Mouse_Mode(), Print_Mode::Figure);
    frmPrintFigPanel& panel = Figure_Panel(t.w);
    EXPECT_TRUE(panel.isVisible());
    // The text figure starts with the object's name already in the panel's text box, and the
    // figure menu changes to its ending caption.
    EXPECT_EQ(panel.txtText->toPlainText().toStdString(), target);
    EXPECT_EQ(t.w.Menu("mnuPointingFigure")->text().toStdString(), "図形モード終了");
    // Leaving through the panel also returns the window to pointer mode.
    panel.End_Figure_Mode();
    EXPECT_EQ(t.w.Mouse_Mode(), Print_Mode::Pointer);
}

TEST(PrintTools, MeasuringShowsTheLengthAndTheArea) {
    Tool_Window t;
    // Ten map units make one kilometre. The expected results follow from that: a route of 100 +
    // 100 = 200 units is 20 km, and a square of 100 by 100 units is 10 by 10 km, so 100 square
    // kilometres.
    t.data.em.map.Current_Map_Info.Scale_Value = 10;
    t.data.em.map.Current_Map_Info.Scale_Unit = "km";
    Scripted_Boxes boxes;
    t.w.Tools().mnuDistance_Click(0);
    // If the tool does not start, the failure shows the first message box that appeared instead.
    ASSERT_EQ(t.w.Mouse_Mode(), Print_Mode::Measure) << (boxes.Box->Texts().empty() ? "" : boxes.Box->Texts()[0]);
    const Map_Info& info = t.data.em.map.Current_Map_Info;
    // The map points of the pixels clicked.
    auto at = [&](QPoint p) {
        return Point_Data{ScrX_to_MapX(t.data.ctx, float(p.x())), ScrY_to_MapY(t.data.ctx, float(p.y()))};
    };
    std::vector<Point_Data> route;
    for (QPoint p : {t.Pixel(0, 0), t.Pixel(100, 0), t.Pixel(100, 100)}) {
        QTest::mouseClick(t.Canvas(), Qt::LeftButton, {}, p);
        route.push_back(at(p));
    }
    EXPECT_EQ(t.w.Status_Panels[0]->text().toStdString(), Measure_Length_Text(info, route));
    EXPECT_NEAR(Measure_Length(info, route), 20, 0.2);
    // The double click on the last point finishes the route but leaves the tool in place, so the
    // measurement can still be read.
    QTest::mouseDClick(t.Canvas(), Qt::LeftButton, {}, t.Pixel(100, 100));
    EXPECT_TRUE(t.w.Tools().Measuring().Finished());
    // The right press ends the finished length measurement before the area is started.
    QTest::mousePress(t.Canvas(), Qt::RightButton, {}, t.Pixel(10, 10));
    t.w.Tools().mnuArea_Click();
    std::vector<Point_Data> ring;
    for (QPoint p : {t.Pixel(0, 0), t.Pixel(100, 0), t.Pixel(100, 100), t.Pixel(0, 100)}) {
        QTest::mouseClick(t.Canvas(), Qt::LeftButton, {}, p);
        ring.push_back(at(p));
    }
    QTest::mouseDClick(t.Canvas(), Qt::LeftButton, {}, t.Pixel(0, 100));
    // The ring is given without its closing point. The double click fell on the last corner again,
    // and a repeated corner adds no area, so the shown text still equals the one made from four
    // corners.
    EXPECT_EQ(t.w.Status_Panels[0]->text().toStdString(), Measure_Area_Text(t.data.em.map, ring));
    EXPECT_NEAR(Measure_Area(t.data.em.map, ring), 100, 2);
}

TEST(PrintTools, AccessoryDragByWindowFractionsAndCancel) {
    Tool_Window t;
    Accessory_Setting& a = t.data.style;
    a.Title.Visible = -1;
    a.Acc_Base = -1;
    a.Title.X = 0.5f;
    a.Title.Y = 0.5f;
    // The press has to land on the title, so its drawn size is set by hand to 60 by 20. Record()
    // is read-only for callers, hence the cast.
    const_cast<Map_Draw_Record&>(t.w.Record()).Title_Drawn_Size = {60, 20};
    // A reference to the live view, so the scale used in the last checks is the current one.
    const Screen_View& v = t.data.ctx.Map_View;
    // Pixel moves become fractions of these lengths: 40 pixels to the right add 40 / W to Title.X,
    // and 30 upwards take 30 / H from Title.Y.
    const float W = float(v.Device_Rect.Right - v.Device_Rect.Left),
                H = float(v.Device_Rect.Bottom - v.Device_Rect.Top);
    // Pixel() wants map coordinates, so the window fraction 0.5 goes through map units first.
    const QPoint centre = t.Pixel(Ratio_to_MapX(t.data.ctx, 0.5f), Ratio_to_MapY(t.data.ctx, 0.5f));
    QTest::mousePress(t.Canvas(), Qt::LeftButton, {}, centre);
    ASSERT_EQ(t.w.Tools().Pointer().Dragged(), Hit_Title);
    QTest::mouseMove(t.Canvas(), centre + QPoint(40, -30));
    // The setting already changes during the move, not first at the release. That is why
    // cancelling has to restore the old values.
    EXPECT_NEAR(a.Title.X, 0.5 + 40 / W, 0.01);
    EXPECT_NEAR(a.Title.Y, 0.5 - 30 / H, 0.01);
    QTest::mouseRelease(t.Canvas(), Qt::RightButton, {}, centre + QPoint(40, -30));
    EXPECT_EQ(a.Title.X, 0.5f);  // put back
    EXPECT_EQ(a.Title.Y, 0.5f);
    // On the map: offsets in map units.
    a.Acc_Base = 0;
    // With Acc_Base at 0 the same two fields are map coordinates, so the title now stands at the
    // map point (150, 250).
    a.Title.X = 150;
    a.Title.Y = 250;
    const QPoint p = t.Pixel(150, 250);
    QTest::mousePress(t.Canvas(), Qt::LeftButton, {}, p);
    QTest::mouseMove(t.Canvas(), p + QPoint(20, 10));
    QTest::mouseRelease(t.Canvas(), Qt::LeftButton, {}, p + QPoint(20, 10));
    // A pixel move is divided by the scale to give map units, unlike the window fractions above.
    EXPECT_NEAR(a.Title.X, 150 + 20 / v.View_Scale, 0.5);
    EXPECT_NEAR(a.Title.Y, 250 + 10 / v.View_Scale, 0.5);
    // The release also clears what was being dragged, so a later move cannot shift the title.
    EXPECT_EQ(t.w.Tools().Pointer().Dragged(), Hit_None);
}

TEST(PrintTools, AccessoryDragDrawsTheAccessoryOverTheKeptPicture) {
    Tool_Window t;
    // Counts the calls and passes them on to the ordinary drawer, so the picture stays as usual.
    // The counts separate a title drawn alone from a redraw of the accessories, which also calls
    // the scale bar.
    struct Counting_Drawer : Title_Drawer {
        int titles = 0, scale_bars = 0;
        void Draw_Title(Map_Draw_Pass& p) override { ++titles, Title_Drawer::Draw_Title(p); }
        void Draw_Scale_Bar(Map_Draw_Pass& p) override { ++scale_bars, Title_Drawer::Draw_Scale_Bar(p); }
    } drawer;
    // The source is changed on a copy and set again; only the drawer differs from the one the
    // window already used.
    Print_Window_Source s = t.w.Source();
    s.Drawer = &drawer;
    t.w.Set_Source(s);
    Accessory_Setting& a = t.data.style;
    a.Title.Visible = -1;
    a.Acc_Base = 0;
    a.Title.X = 150;
    a.Title.Y = 250;
    const_cast<Map_Draw_Record&>(t.w.Record()).Title_Drawn_Size = {60, 20};
    // Counts drawings of the map itself. It must still be the same at the end of the test.
    const int32_t drawings = t.w.Drawings_Made();
    const QPoint p = t.Pixel(150, 250);
    QTest::mousePress(t.Canvas(), Qt::LeftButton, {}, p);
    ASSERT_EQ(t.w.Tools().Pointer().Dragged(), Hit_Title);
    QTest::mouseMove(t.Canvas(), p + QPoint(20, 10));
    QTest::mouseMove(t.Canvas(), p + QPoint(25, 12));
    // Each step draws the title alone; the map is not drawn again.
    EXPECT_EQ(drawer.titles, 2);
    EXPECT_EQ(drawer.scale_bars, 0);
    QTest::mouseRelease(t.Canvas(), Qt::LeftButton, {}, p + QPoint(25, 12));
    // The release draws every accessory again over the map kept without them.
    EXPECT_EQ(drawer.titles, 3);
    EXPECT_EQ(drawer.scale_bars, 1);
    EXPECT_EQ(t.w.Drawings_Made(), drawings);
    // Hiding an accessory from its popup redraws only the accessories too.
    t.w.Tools().Accessory_Command("mnuScale_Unvisible");
    EXPECT_EQ(a.Scale_Bar.Visible, 0);
    // The count goes up although the bar is now switched off: it counts calls of the drawer, not
    // bars that can be seen.
    EXPECT_EQ(drawer.scale_bars, 2);
    EXPECT_EQ(t.w.Drawings_Made(), drawings);
}

TEST(PrintTools, OriginDestinationBendPreviewStoreAndCancel) {
    Tool_Window t;
    Attribute_Data& ad = t.data.ad;
    // A class item drawn as lines, with one value for each of the nine objects of the layer. Its
    // index goes into the curve entry below.
    const int32_t item =
        Add_Class_Item(ad, t.data.em.map, 0, "流動", {"a", "b", "c", "a", "b", "c", "a", "b", "c"}, Solo_Mode::Line);
    Get_Item_Ref(ad, item, 0).Settings.Line_Settings = {0, 0, {}};  // from row 0
    // Each class line is made black and 2 wide, so the flow lines add no red that could be taken
    // for the preview.
    for (Class_Data& c : ad.Classes) c.Line = Set_LinePattern_Color_Width(Line_Pattern{}, RGB_Color(0, 0, 0), 2);
    // The canvas is counted afresh at each call. Only pure red counts, so blended edge pixels are
    // left out.
    auto red_pixels = [&] {
        int n = 0;
        const QImage& img = t.w.Map_Canvas();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == qRgb(255, 0, 0);
        return n;
    };
    // The map may hold red of its own, so the checks compare with this count rather than with
    // zero.
    const int before = red_pixels();
    // Begins a bend and leaves the button down, so each case can end it in its own way.
    auto start = [&](Qt::MouseButton button = Qt::LeftButton) {
        t.w.Set_Mouse_Mode(Print_Mode::OD_Bend);
        // The hit is written by hand in place of a click that finds a line. The last number is the
        // position in Curve_Stack: -1 means that no bend is stored for this line, and a stored one
        // is added on release.
        t.w.Tools().OD = OD_Hit{8, Curve_Entry{0, 8, item, 0, 0}, -1};
        QTest::mousePress(t.Canvas(), button, {}, t.Pixel(200, 150));
        QTest::mouseMove(t.Canvas(), t.Pixel(220, 120));
        QTest::mouseMove(t.Canvas(), t.Pixel(250, 100));
    };
    const int32_t drawings = t.w.Drawings_Made();
    start();
    EXPECT_TRUE(t.w.Tools().OD_Bend().OD_Dragged);
    EXPECT_GT(red_pixels(), before + 20);  // the bent line shows in red
    // The preview is laid over the picture; the map behind it is not drawn again.
    EXPECT_EQ(t.w.Drawings_Made(), drawings);
    // The right button cancels: the preview goes, nothing is stored.
    QTest::mouseRelease(t.Canvas(), Qt::RightButton, {}, t.Pixel(250, 100));
    // The count is back to exactly the old one, so no rest of the preview is left on the canvas.
    EXPECT_EQ(red_pixels(), before);
    EXPECT_EQ(ad.Data_Count.Curve_Num, 0);
    // A bend dragged with the middle button ends on its release without
    // effect: the preview goes, nothing is stored or drawn again.
    start(Qt::MiddleButton);
    EXPECT_GT(red_pixels(), before + 20);
    QTest::mouseRelease(t.Canvas(), Qt::MiddleButton, {}, t.Pixel(250, 100));
    EXPECT_EQ(red_pixels(), before);
    EXPECT_FALSE(t.w.Tools().OD_Bend().OD_Dragged);
    EXPECT_EQ(ad.Data_Count.Curve_Num, 0);
    EXPECT_EQ(t.w.Drawings_Made(), drawings);
    // A bend whose tool is left mid-drag (another mode chosen) ends the
    // same way: the preview goes, nothing is stored.
    start();
    EXPECT_GT(red_pixels(), before + 20);
    t.w.Set_Mouse_Mode(Print_Mode::Pointer);
    EXPECT_EQ(red_pixels(), before);
    EXPECT_FALSE(t.w.Tools().OD_Bend().OD_Dragged);
    // The button comes up only after the mode has changed. This late left release must not store
    // the bend that was given up.
    QTest::mouseRelease(t.Canvas(), Qt::LeftButton, {}, t.Pixel(250, 100));
    EXPECT_EQ(ad.Data_Count.Curve_Num, 0);
    // The left button stores the bend and redraws (the last drawing was quick).
    start();
    QTest::mouseRelease(t.Canvas(), Qt::LeftButton, {}, t.Pixel(250, 100));
    // Stops here if nothing was stored, before Curve_Stack[0] is read.
    ASSERT_EQ(ad.Data_Count.Curve_Num, 1);
    EXPECT_EQ(ad.Curve_Stack[0].Object, 8);
    // The bend is stored in map coordinates at the point of release. Two units of tolerance cover
    // the rounding to whole pixels.
    EXPECT_NEAR(ad.Curve_Stack[0].X, 250, 2);
    EXPECT_NEAR(ad.Curve_Stack[0].Y, 100, 2);
    EXPECT_EQ(t.w.Drawings_Made(), drawings + 1);
    // After a slow drawing only the line is drawn and the picture marked old.
    t.w.Last_Draw_Time = 2000;
    // Position 0 names the entry stored above, so this drag changes it in place and Curve_Num
    // stays 1.
    t.w.Tools().OD = OD_Hit{8, ad.Curve_Stack[0], 0};
    QTest::mousePress(t.Canvas(), Qt::LeftButton, {}, t.Pixel(250, 100));
    QTest::mouseMove(t.Canvas(), t.Pixel(260, 90));
    QTest::mouseRelease(t.Canvas(), Qt::LeftButton, {}, t.Pixel(260, 90));
    EXPECT_EQ(ad.Data_Count.Curve_Num, 1);
    EXPECT_NEAR(ad.Curve_Stack[0].X, 260, 2);
    EXPECT_EQ(t.w.Drawings_Made(), drawings + 1);
    // No full drawing was made, as the unchanged count above shows. The flag tells that the
    // picture no longer matches the data.
    EXPECT_EQ(t.w.Reprint_Flag, -1);
    EXPECT_EQ(red_pixels(), before);  // the stored line is drawn in its own pattern
}

TEST(PrintTools, NavigatorRoundTrip) {
    Tool_Window t;
    Scripted_Runner runner;
    Rect_Data requested;
    runner.Then([&](QDialog& d) {
        // The cast holds because mnuMoveSphere_Click opens this dialog class.
        auto& nav = static_cast<frmSphere&>(d);
        Click(Find<QPushButton>(&d, "Command3"));  // 全面表示
        Click(Find<QPushButton>(&d, "Command1"));
        requested = nav.View().Rect_of(nav.Box);
    });
    // The view is set to a part of the map first, so the full extent found afterwards can only
    // come from the navigator.
    t.View() = {50, 50, 150, 150};
    t.w.Tools().mnuMoveSphere_Click();
    // The size of one navigator pixel in map units. The chosen box goes through those pixels, so
    // the edges can be off by that much.
    const float pixel = 1 / Navigator_Window().View().View().View_Scale;
    EXPECT_NEAR(t.View().X1, 0, pixel);
    EXPECT_NEAR(t.View().X2, kW, pixel);
    EXPECT_NEAR(t.View().Y2, kH, pixel);
    // Cancel leaves the view.
    runner.Then([](QDialog& d) { Click(Find<QPushButton>(&d, "Command2")); });
    t.View() = {50, 50, 150, 150};
    t.w.Tools().mnuMoveSphere_Click();
    EXPECT_EQ(t.View().X1, 50);
}

TEST(PrintTools, NavigatorDrawsLinesInTheDefaultLinePattern) {
    Tool_Window t;
    // The preset is shared by the whole program, so the old pattern is kept here and has to be put
    // back for the other tests.
    const Line_Pattern saved = Program_Style_Presets.Default_Line_Pattern;
    Program_Style_Presets.Default_Line_Pattern = Set_LinePattern_Color_Width(Line_Pattern{}, RGB_Color(0, 0, 255), 1);
    frmSphere nav;
    nav.SetSphereScreen(t.data.ad, t.data.em.map, t.data.ctx.Map_View);
    // Put back before the picture is looked at. The picture still shows blue, so SetSphereScreen
    // has used the pattern by the time it returns.
    Program_Style_Presets.Default_Line_Pattern = saved;
    int blue = 0;
    const QImage& img = nav.Picture();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) blue += img.pixel(x, y) == qRgb(0, 0, 255);
    EXPECT_GT(blue, 100);
}

TEST(PrintTools, Set3DWindowTexts) {
    Tool_Window t;
    // The view starts switched off, with a tilt of 65 about X, no other turn and a zoom of 100.
    // The menu command then turns it on and shows the settings window.
    t.data.ctx.View_3D = {0, 65, 0, 0, 100};
    t.w.Tools().mnuSet3D_Click();
    frmSet3D* s = t.w.Tools().Set3D_Window();
    ASSERT_TRUE(s->isVisible());
    EXPECT_TRUE(Texts_Fit(s));
    EXPECT_EQ(t.w.Menu("mnuSet3D")->text().toStdString(), "3D表示OFF(&3)");
    // Figure mode cannot be entered while the 3-D view is on; closing the window below makes it
    // available again.
    EXPECT_FALSE(t.w.Menu("mnuPointingFigure")->isEnabled());
    // Each case gives a box, the typed text and the value that must be stored. The cases run one
    // after another on the same window. Large texts end at a limit: 400 becomes 360, -999 becomes
    // -360 and a zoom of 350 becomes 100, while a zoom of 0 is kept.
    struct Case {
        int box;
        const char* typed;
        int16_t value;
    } cases[] = {{0, "６７", 65}, {0, "-7", -5}, {1, "400", 360}, {2, "-999", -360}, {3, "350", 100}, {3, "0", 0}};
    for (const Case& c : cases) {
        QLineEdit* box = s->txtTurn[size_t(c.box)];
        Focus(box);
        Type(box, QString::fromUtf8(c.typed));
        // Moving the focus to the scroll bar makes the box take its text over; typing alone does
        // not finish the entry.
        Focus(s->scrTurn[0]);
        const View_3D_Setting& v = t.data.ctx.View_3D;
        const int16_t got = c.box == 0 ? v.Angle_X : c.box == 1 ? v.Angle_Y : c.box == 2 ? v.Angle_Z : v.Zoom;
        EXPECT_EQ(got, c.value) << c.typed;
        // The corrected value goes back into the box too, so the box and the setting agree.
        EXPECT_EQ(box->text().toInt(), c.value);
    }
    s->close();  // the close box switches the view off
    EXPECT_EQ(t.data.ctx.View_3D.On, 0);
    EXPECT_EQ(t.w.Menu("mnuSet3D")->text().toStdString(), "3D表示ON");
    EXPECT_TRUE(t.w.Menu("mnuPointingFigure")->isEnabled());
}

// The 3-D settings window opens beside the output window, never over the
// map, and on the screen: right of it when there is room, else left of it;
// moved by the user, it stays where it was put.
TEST(PrintTools, Set3DWindowOpensBesideTheMap) {
    Tool_Window t;
    t.w.show();
    const QRect screen = t.w.screen()->availableGeometry();
    // The same window object serves all cases: it is hidden and shown again, not made anew.
    frmSet3D* s = t.w.Tools().Set3D_Window();
    enum Side { Right, Left, Below };
    // Three places for the output window. At the left edge there is room on its right; at the
    // right edge only on its left. In the last case the width is that of the screen less 60, which
    // leaves 10 pixels on the left and about 50 on the right.
    const struct {
        int width, left;
        Side side;
    } cases[] = {{200, screen.left() + 10, Right},
                 {200, screen.right() - 210, Left},
                 {screen.width() - 60, screen.left() + 10, Below}};  // no room on either side
    for (const auto& c : cases) {
        t.w.resize(c.width, 260);
        t.w.move(c.left, screen.top() + 40);
        // The new size and place have to reach the window before the settings window works out its
        // own position from them.
        Process_Events();
        t.w.Tools().mnuSet3D_Click();
        ASSERT_TRUE(s->isVisible());
        const QRect map = t.w.frameGeometry(), own = s->frameGeometry();
        EXPECT_FALSE(own.intersects(map)) << c.side;
        EXPECT_TRUE(screen.contains(own)) << c.side;
        // topRight() of a QRect is the last pixel inside it, so one more to the right is the first
        // free column; bottomLeft() works the same way for rows. On the left, a map frame at 300
        // and a window 200 wide give 100, and the window covers columns 100 to 299.
        const QPoint expected = c.side == Right  ? map.topRight() + QPoint(1, 0)
                                : c.side == Left ? QPoint(map.left() - own.width(), map.top())
                                                 : map.bottomLeft() + QPoint(0, 1);
        EXPECT_EQ(own.topLeft(), expected) << c.side;
        // Switching off hides the window, so the next case opens it again and has it placed anew.
        t.w.Tools().mnuSet3D_Click();  // off again
        ASSERT_FALSE(s->isVisible());
    }
    // Shown and moved by the user: a new value keeps its place.
    t.w.Tools().mnuSet3D_Click();
    // move() sets the corner of the frame, so the same point can be compared with frameGeometry()
    // below.
    s->move(screen.left() + 3, screen.top() + 5);
    Process_Events();
    s->Set3D_Form_Values(t.data.ctx, t.w.Canvas_Width(), t.w.Canvas_Height());
    EXPECT_EQ(s->frameGeometry().topLeft(), QPoint(screen.left() + 3, screen.top() + 5));
}

// The accessory settings as the data file writer stores them.
std::string Stored_Bytes(const Output_Data& d) {
    // Puts the attributes, the map, the accessory settings and the legend positions into one set.
    // Comparing the bytes shows a change in any stored setting without naming each field.
    Data_File_Set set;
    set.Attr = d.ad;
    set.Map = d.em.map;
    set.Output.Map_Accessory = d.style;
    set.Output.Legend_Positions = d.positions;
    std::string bytes, error;
    // EXPECT is used because an ASSERT can stand only in a function that returns nothing; a
    // failure prints the writer's own message.
    EXPECT_TRUE(Build_DataFile_Bytes(set, bytes, error, Program_Style_Presets)) << error;
    return bytes;
}

TEST(ViewStyleDialog, CancelAfterConfirmedPickersLeavesTheSettings) {
    Tool_Window t;
    const std::string before = Stored_Bytes(t.data);
    Scripted_Runner runner;
    // The steps are used in the order in which dialogs open. The first handles the options dialog,
    // and each click on a line box opens a picker inside it, which takes the next step before this
    // lambda goes on.
    runner.Then([](QDialog& d) {
        Click(Find<QCheckBox>(&d, "chkShow[0]"));  // a box: never stored on Cancel
        Click(Find(&d, "picWakuLine"));            // a picker, confirmed below
        Click(Find(&d, "picScaleLine"));
        Click(Find<QPushButton>(&d, "Command2"));
    });
    // A preset taken confirms the picker (and changes the pattern).
    auto confirm = [](QDialog& p) { Click(Find(&p, "picLine[10]")); };
    runner.Then(confirm).Then(confirm);
    // The last argument is the page to open; -1 names none and leaves the choice to the dialog.
    EXPECT_FALSE(Show_View_Style_Dialog(&t.w, t.w.Style_Data(), -1));
    EXPECT_EQ(runner.Shown(), 3);
    EXPECT_FALSE(runner.Last_Accepted());
    // Both pickers were confirmed, yet the stored settings are equal byte for byte: Cancel of the
    // outer dialog also takes back what the inner ones changed.
    EXPECT_EQ(Stored_Bytes(t.data), before);
}

// Pickers opened from the options dialog and confirmed with OK reach the
// drawing: the map frame and the scale bar's frame in another pattern.
TEST(ViewStyleDialog, ConfirmedPickersChangeTheDrawing) {
    Tool_Window t;
    t.data.style.Scale_Bar.Visible = -1;
    t.w.Re_Mapping();
    Process_Events();
    // Map_Canvas() returns the window's own picture, which the next drawing paints over, so the
    // old state needs a copy of its own.
    const QImage before = t.w.Map_Canvas().copy();
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        Click(Find(&d, "picWakuLine"));
        Click(Find(&d, "picScaleLine"));
        Click(Find<QPushButton>(&d, "Command1"));
    });
    auto confirm = [](QDialog& p) { Click(Find(&p, "picLine[10]")); };
    runner.Then(confirm).Then(confirm);
    EXPECT_TRUE(Show_View_Style_Dialog(&t.w, t.w.Style_Data(), -1));
    EXPECT_EQ(runner.Shown(), 3);
    t.w.Re_Mapping();
    Process_Events();
    const QImage& after = t.w.Map_Canvas();
    // The sizes have to match before the two pictures can be compared pixel by pixel.
    ASSERT_EQ(before.size(), after.size());
    int64_t changed = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) changed += before.pixel(x, y) != after.pixel(x, y);
    EXPECT_GT(changed, 50);
}

// The title and the scale bar drawn in the fonts the settings hold.
struct Font_Drawer : output_test::Title_Drawer {
    // Points at the live settings and must be set before the first drawing. A font changed in the
    // dialog shows at the next call without the drawer being told.
    const Accessory_Setting* Style = nullptr;
    void Draw_Title(Map_Draw_Pass& p) override {
        const Device_Point at = MapPoint_to_ScrPoint(p.Ctx, 150, 320);
        Draw_Text(at.X, at.Y, "地図の題名", 1, 1, Style->Title.Font, p.DC, 0, 0, 0);
    }
    void Draw_Scale_Bar(Map_Draw_Pass& p) override {
        const Device_Point at = MapPoint_to_ScrPoint(p.Ctx, 60, 470);
        Draw_Text(at.X, at.Y, "10km", 1, 1, Style->Scale_Bar.Font, p.DC, 0, 0, 0);
    }
};

// A font of the title or of the scale bar confirmed in the options dialog
// (opened from its menu item) is drawn over the map at once, the dialog still
// open; キャンセル takes the font back, and the picture with it.
TEST(ViewStyleDialog, ConfirmedTitleAndScaleFontsShowAtOnceCancelTakesThemBack) {
    // Button 0 belongs to the title font and button 2 to the scale bar font. Each gets a fresh
    // window, so the first pass cannot influence the second.
    for (const char* button : {"cmdFont[0]", "cmdFont[2]"}) {
        Tool_Window t;
        Font_Drawer drawer;
        drawer.Style = &t.data.style;
        Print_Window_Source s = Window_Source(t.data);
        s.Indexes = &t.ix.Layer_SpatialIndex;
        s.Reprint_Time_Limit = 1000;
        s.Drawer = &drawer;
        t.w.Set_Source(s);
        t.data.style.Scale_Bar.Visible = -1;
        t.data.style.Title.Visible = -1;
        t.w.Draw_Current_Data();
        Process_Events();
        t.w.Redraw_Accessories();
        const QImage before = t.w.Map_Canvas().copy();
        // Counts the pixels that differ from the picture taken before the dialog. It is used once
        // with the dialog open and once after it has closed.
        auto differing = [&before](const QImage& now) {
            int64_t n = 0;
            for (int y = 0; y < now.height(); ++y)
                for (int x = 0; x < now.width(); ++x) n += before.pixel(x, y) != now.pixel(x, y);
            return n;
        };
        const std::string stored = Stored_Bytes(t.data);
        Scripted_Runner runner;
        // If the step did not run, this stays at -1 and the check for more than 50 changed pixels
        // fails.
        int64_t while_open = -1;
        runner.Then([&](QDialog& d) {
            Click(Find<QPushButton>(&d, button));
            // The click above returns only after the font dialog has been confirmed and closed, so
            // the canvas already shows the new font while the options dialog is still open.
            while_open = differing(t.w.Map_Canvas());
            Click(Find<QPushButton>(&d, "Command2"));
        });
        runner.Then([](QDialog& f) {  // the font dialog: its largest size
            auto* size = Find<QComboBox>(&f, "cboFontSize");
            const int last = size->count() - 1;
            size->setCurrentIndex(last);
            // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so
            // the signal is given by hand for the dialog to take the new size.
            emit size->activated(last);
            Click(Find<QPushButton>(&f, "cmdOK"));
        });
        QAction* item = t.w.Menu("mnuSetAccesary");
        ASSERT_TRUE(item) << button;
        // The menu item opens the dialog and returns when it has closed, so both steps are done by
        // the next line.
        item->trigger();
        EXPECT_EQ(runner.Shown(), 2) << button;
        EXPECT_GT(while_open, 50) << button << ": drawn while the dialog is open";
        EXPECT_EQ(differing(t.w.Map_Canvas()), 0) << button << ": キャンセル puts the picture back";
        EXPECT_EQ(Stored_Bytes(t.data), stored) << button;
    }
}

TEST(ViewStyleDialog, NumberBoxesAndEnterOnOK) {
    Tool_Window t;
    t.data.style.Scale_Bar.Auto = 0;
    // The divisions box falls back to this value when a text is refused.
    t.data.style.Scale_Bar.Divisions = 4;
    // Both limits are tried from each side. For the divisions 50 passes and 51 is refused; 0 and
    // an empty box get the message for the minimum of 1. Full-width digits are accepted and shown
    // as plain ones. A refused text is replaced: "51" by 4, "101" by 30.
    struct Case {
        const char* box;
        const char* typed;
        const char* shown;
        std::vector<std::string> messages;
    } cases[] = {
        {"txtScaleBarKugiri", "１２", "12", {}},
        {"txtScaleBarKugiri", "0", "4", {"最小は1です。"}},
        {"txtScaleBarKugiri", "", "4", {"最小は1です。"}},
        {"txtScaleBarKugiri", "51", "4", {"最大は50です。"}},
        {"txtScaleBarKugiri", "50", "50", {}},
        {"txtScaleBarDistance", "-5", "0", {"0より大きくして下さい。"}},
        {"txtOverLegendTitleWidth", "101", "30", {"100より小さくして下さい。"}},
        {"txtOverLegendTitleWidth", "100", "100", {}},
    };
    for (const Case& c : cases) {
        Scripted_Boxes boxes;
        Scripted_Runner runner;
        QString shown;
        runner.Then([&](QDialog& d) {
            auto* box = Find<QLineEdit>(&d, c.box);
            Focus(box);
            box->setText(QString::fromUtf8(c.typed));
            // Leaving the box is what checks the text, so the focus goes to another control before
            // the text is read.
            Focus(Find<QCheckBox>(&d, "chkComma"));
            shown = box->text();
        });
        // OK is not clicked in this step, so nothing is stored. Each case starts from 4 divisions
        // again, even after one that showed 12 or 50.
        Show_View_Style_Dialog(&t.w, t.w.Style_Data(), 4);
        EXPECT_EQ(shown.toStdString(), c.shown) << c.box << " " << c.typed;
        EXPECT_EQ(boxes.Box->Texts(), c.messages) << c.box << " " << c.typed;
    }
    // Enter on OK with a bad text still in the box: the dialog stays, nothing stored.
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    bool open_after_enter = false;
    runner.Then([&](QDialog& d) {
        auto* box = Find<QLineEdit>(&d, "txtScaleBarKugiri");
        Focus(box);
        box->setText("99");
        // Return in a line box reaches the dialog's default button, so the text is checked without
        // the focus being moved first.
        QTest::keyClick(box, Qt::Key_Return);
        open_after_enter = d.isVisible();
        Click(Find<QPushButton>(&d, "Command2"));
    });
    EXPECT_FALSE(Show_View_Style_Dialog(&t.w, t.w.Style_Data(), 4));
    EXPECT_TRUE(open_after_enter);
    // The bad text is reported once, not a second time by the OK that follows from the same key.
    EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{"最大は50です。"});
    EXPECT_EQ(t.data.style.Scale_Bar.Divisions, 4);
}

TEST(ViewStyleDialog, LineKindListFromAndToTheShowFlags) {
    Tool_Window t;
    LineKindLegend_Setting& k = t.data.style.Legend_Style.LineKind_Legend;
    k.Show_Flags = "1";  // shorter than the map's list of two entries
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    std::vector<std::string> rows;
    std::vector<bool> selected;
    runner.Then([&](QDialog& d) {
        auto* list = Find<QListWidget>(&d, "lstLineKindLegendShow");
        for (int i = 0; i < list->count(); ++i) {
            rows.push_back(list->item(i)->text().toStdString());
            selected.push_back(list->item(i)->isSelected());
        }
        // The selection is turned round, from the first row to the second, so the flags must go
        // from "1" to "01".
        list->item(0)->setSelected(false);
        list->item(1)->setSelected(true);
        Click(Find<QPushButton>(&d, "Command1"));
    });
    ASSERT_TRUE(Show_View_Style_Dialog(&t.w, t.w.Style_Data(), 2));
    EXPECT_EQ(rows, (std::vector<std::string>{"境界", "道路"}));
    EXPECT_EQ(selected, (std::vector<bool>{true, false}));  // the row without a flag stays unselected
    EXPECT_EQ(k.Show_Flags, "01");                          // one character per row
}

TEST(ViewStyleDialog, MovementPageOnlyWithMovementData) {
    Tool_Window t;
    TripStyle_Setting& trip = t.data.style.Trip_Style;
    trip.Frame = 0;
    trip.Path_Height = 7;
    trip.Time_Legend_Position = 1;
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    // Starts as true, so the false checked below can only come from the dialog.
    bool enabled = true;
    runner.Then([&](QDialog& d) {
        enabled = static_cast<frmPrintViewStyle&>(d).SSTab1->isTabEnabled(5);
        // Setting a control from code works on a disabled page too. OK is thus given changed
        // values here and has to pass over them.
        Find<QCheckBox>(&d, "chkTripFrame")->setChecked(true);
        Find<QLineEdit>(&d, "txtTripPathHeight")->setText("30");
        Click(Find<QPushButton>(&d, "Command1"));
    });
    ASSERT_TRUE(Show_View_Style_Dialog(&t.w, t.w.Style_Data(), -1));
    EXPECT_FALSE(enabled);
    EXPECT_EQ(trip.Frame, 0);  // a disabled page is not read
    EXPECT_EQ(trip.Path_Height, 7);
    EXPECT_EQ(trip.Time_Legend_Position, 1);
    // With the current layer holding movement data the dialog opens on page 5.
    t.data.ad.Layers[0].Shape = Layer_Trip_Data;
    trip.Frame = -1;
    // The height is read from the start of the text: "3.5％" gives 3.5 in spite of the sign behind
    // it, and "abc", which has no number, gives 0.
    const struct {
        const char* typed;
        float stored;
    } heights[] = {{"12", 12}, {"3.5％", 3.5f}, {"abc", 0}};
    for (const auto& h : heights) {
        int page = -1;
        bool frame_ticked = false;
        runner.Then([&](QDialog& d) {
            page = static_cast<frmPrintViewStyle&>(d).SSTab1->currentIndex();
            frame_ticked = Find<QCheckBox>(&d, "chkTripFrame")->isChecked();
            Find<QLineEdit>(&d, "txtTripPathHeight")->setText(QString::fromUtf8(h.typed));
            // On its mark: a click beyond the short caption misses the button.
            auto* none = Find<QRadioButton>(&d, "optTripTime[4]");
            QTest::mouseClick(none, Qt::LeftButton, {}, QPoint(6, none->height() / 2));
            Click(Find<QCheckBox>(&d, "chkTripOverLap"));
            Click(Find<QPushButton>(&d, "Command1"));
        });
        // The click switches this box over, so the expected value depends on the one before. It
        // goes between 0 and -1 from pass to pass.
        const int16_t overlap = trip.Overlap_Shift;
        ASSERT_TRUE(Show_View_Style_Dialog(&t.w, t.w.Style_Data(), -1)) << h.typed;
        EXPECT_EQ(page, 5);
        EXPECT_TRUE(frame_ticked);
        // The frame box was only read here, not clicked, so OK writes back the same -1.
        EXPECT_EQ(trip.Frame, -1);
        EXPECT_FLOAT_EQ(trip.Path_Height, h.stored) << h.typed;
        // The number stored is the index of the option button, here 4.
        EXPECT_EQ(trip.Time_Legend_Position, 4);
        EXPECT_EQ(trip.Overlap_Shift, overlap == -1 ? 0 : -1);
    }
}

TEST(CompassDialog, EastWestBoxesAndAngle) {
    Tool_Window t;
    // A record of the test's own, so the dialog's result can be checked apart from the window's
    // settings.
    Compass_Setting c;
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        // The boxes run north, south, east, west, while the record puts west before east. Box 2
        // therefore goes to entry 3 and box 3 to entry 2; a straight copy would swap the two
        // names.
        Type(Find<QLineEdit>(&d, "txtStr[0]"), QString::fromUtf8("北"));
        Type(Find<QLineEdit>(&d, "txtStr[2]"), QString::fromUtf8("東"));
        Type(Find<QLineEdit>(&d, "txtStr[3]"), QString::fromUtf8("西"));
        Click(Find<QPushButton>(&d, "Command1"));
    });
    ASSERT_TRUE(Show_Compass_Dialog(&t.w, c, false, t.data.em.map));
    EXPECT_EQ(c.Direction_Text[0], "北");
    EXPECT_EQ(c.Direction_Text[2], "西");  // the record keeps west before east
    EXPECT_EQ(c.Direction_Text[3], "東");
    runner.Then([](QDialog& d) {
        Type(Find<QLineEdit>(&d, "txtStr[1]"), QString::fromUtf8("南"));
        Click(Find<QPushButton>(&d, "Command2"));
    });
    EXPECT_FALSE(Show_Compass_Dialog(&t.w, c, false, t.data.em.map));
    // South was typed before Cancel, but the record is written only on OK, so its entry is still
    // empty.
    EXPECT_TRUE(c.Direction_Text[1].empty());
}

TEST(SymbolLocationDialog, CaptionsAndListsByCoordinateSystem) {
    Tool_Window t;
    // The first caption belongs to the horizontal coordinate and the second to the vertical one.
    // In a plane system the horizontal one is called Y, so its captions are the other way round
    // from those without a system.
    const struct {
        Coord_System system;
        const char* first;
        const char* second;
    } cases[] = {
        {System_None, "Ｘ座標:", "Ｙ座標:"}, {System_LatLong, "経度:", "緯度:"}, {System_Plane, "Ｙ座標:", "Ｘ座標:"}};
    // A number item beside the fixture's category item, so that the lists hold one entry that can
    // be chosen and one that cannot.
    Add_Value_Item(t.data.ad, t.data.em.map, 0, "東西", std::vector<std::string>(9, "1"), Solo_Mode::Paint);
    for (const auto& c : cases) {
        t.data.em.map.Current_Map_Info.Coordinate.System = c.system;
        frmSynbolLocSet d({&t.data.ad, &t.data.em.map, &t.data.ctx, 0, &t.w});
        EXPECT_TRUE(Texts_Fit(&d));
        EXPECT_EQ(d.lblMoji[0]->objectName(), "lblMoji[0]");
        EXPECT_EQ(d.lblMoji[0]->text().toStdString(), c.first) << Stored_Number(c.system);
        EXPECT_EQ(d.lblMoji[1]->text().toStdString(), c.second) << Stored_Number(c.system);
        for (QComboBox* box : {d.cboSymbolX, d.cboSymbolY}) {
            // "No change" and the two items make three entries, so item n stands at index n.
            ASSERT_EQ(box->count(), 3);
            EXPECT_EQ(box->itemText(0).toStdString(), "変更なし");
            EXPECT_EQ(box->itemText(1).toStdString(), "*:区分");
            EXPECT_EQ(box->itemText(2).toStdString(), "2:東西");
            EXPECT_EQ(box->currentIndex(), 0);
        }
        // A category item cannot be chosen in either list.
        d.cboSymbolX->setCurrentIndex(1);
        d.cboSymbolY->setCurrentIndex(1);
        // Index 1 is the category item. The list goes straight back to 0, "no change", instead of
        // keeping a choice that gives no coordinate.
        EXPECT_EQ(d.cboSymbolX->currentIndex(), 0);
        EXPECT_EQ(d.cboSymbolY->currentIndex(), 0);
        EXPECT_EQ(d.Command2->text().toStdString(), "キャンセル");
        EXPECT_TRUE(d.Command1->isDefault());
    }
}

TEST(SymbolLocationDialog, LabelPositionsFromItemsAndTheClosingMessage) {
    Tool_Window t;
    Attribute_Data& ad = t.data.ad;
    std::vector<std::string> xs, ys;
    // Row i gets 10 + i for X and 100 + i for Y, so a value put in the wrong row or the wrong
    // direction is noticed.
    for (int i = 0; i < 9; ++i) xs.push_back(std::to_string(10 + i)), ys.push_back(std::to_string(100 + i));
    Add_Value_Item(ad, t.data.em.map, 0, "X", xs, Solo_Mode::Paint);
    Add_Value_Item(ad, t.data.em.map, 0, "Y", ys, Solo_Mode::Paint);
    t.data.em.map.Current_Map_Info.Coordinate.System = System_None;
    std::vector<Point_Data> symbols, labels;
    for (int32_t i = 0; i < 9; ++i) {
        // Both points are copied before any dialog runs, because each run must change one of them
        // and leave the other.
        symbols.push_back(Get_LayerObject(ad, i, 0).Symbol_Point);
        labels.push_back(Get_LayerObject(ad, i, 0).Label_Point);
    }
    // The target holds pointers to the live data, so an accepted dialog changes these objects
    // directly.
    const Symbol_Location_Target target{&ad, &t.data.em.map, &t.data.ctx, 0, &t.w};
    Scripted_Boxes boxes;
    Scripted_Runner runner;
    // Both lists on "変更なし": nothing changes, no message.
    runner.Then([](QDialog& d) { Click(Find<QPushButton>(&d, "Command1")); });
    // False means that nothing was changed, even though the dialog was closed with OK.
    EXPECT_FALSE(Show_Symbol_Location_Dialog(&t.w, target, "ラベル表示位置の設定", "ラベル表示位置"));
    EXPECT_TRUE(boxes.Box->Texts().empty());
    // Cancel after choosing changes nothing either.
    runner.Then([](QDialog& d) {
        Find<QComboBox>(&d, "cboSymbolX")->setCurrentIndex(2);
        Click(Find<QPushButton>(&d, "Command2"));
    });
    EXPECT_FALSE(Show_Symbol_Location_Dialog(&t.w, target, "ラベル表示位置の設定", "ラベル表示位置"));
    EXPECT_EQ(Get_LayerObject(ad, 0, 0).Label_Point.X, labels[0].X);
    std::string caption;
    runner.Then([&](QDialog& d) {
        caption = d.windowTitle().toStdString();
        // Index 0 is "no change" and 1 the category item, so the added X and Y items stand at 2
        // and 3.
        Find<QComboBox>(&d, "cboSymbolX")->setCurrentIndex(2);
        Find<QComboBox>(&d, "cboSymbolY")->setCurrentIndex(3);
        Click(Find<QPushButton>(&d, "Command1"));
    });
    EXPECT_TRUE(Show_Symbol_Location_Dialog(&t.w, target, "ラベル表示位置の設定", "ラベル表示位置"));
    EXPECT_EQ(caption, "ラベル表示位置の設定");
    // One message in all: the two earlier openings, which changed nothing, added none.
    EXPECT_EQ(boxes.Box->Texts(), std::vector<std::string>{"ラベル表示位置を変更しました。"});
    for (int32_t i = 0; i < 9; ++i) {
        const Layer_Object& o = Get_LayerObject(ad, i, 0);
        EXPECT_EQ(o.Label_Point.X, float(10 + i));  // no coordinate system: the values as they are
        EXPECT_EQ(o.Label_Point.Y, float(100 + i));
        EXPECT_EQ(o.Symbol_Point.X, symbols[size_t(i)].X);  // the other point stays
    }
    // The symbol Tag: only the vertical coordinate, the message names symbols.
    runner.Then([](QDialog& d) {
        // The vertical list is given the item called X on purpose of the index alone: the first
        // row's value 10 becomes Symbol_Point.Y, and X keeps its old value because its list stays
        // at "no change".
        Find<QComboBox>(&d, "cboSymbolY")->setCurrentIndex(2);
        Click(Find<QPushButton>(&d, "Command1"));
    });
    EXPECT_TRUE(Show_Symbol_Location_Dialog(&t.w, target, "記号表示位置の設定", "記号表示位置"));
    // The boxes collect the messages of all openings, so the newest is the last one.
    EXPECT_EQ(boxes.Box->Texts().back(), "記号表示位置を変更しました。");
    const Layer_Object& first = Get_LayerObject(ad, 0, 0);
    EXPECT_EQ(first.Symbol_Point.X, symbols[0].X);
    EXPECT_EQ(first.Symbol_Point.Y, 10);
}

}  // namespace

// The popup's link editor writes the object's links; the links then open
// only web addresses and existing documents.
TEST(PrintTools, PopupLinkEditorAndOpeningTheLinks) {
    Tool_Window t;
    Scripted_Runner runner;
    Scripted_Boxes boxes;
    std::vector<std::string> opened;
    // The opener is replaced for the whole program by one that only records the address. It refers
    // to the vector above, so it has to be taken out again before the test ends.
    Install_Url_Opener([&](const QUrl& u) {
        opened.push_back(u.toString().toStdString());
        return true;
    });
    const QPoint cell = t.Pixel(60, 60);
    // Opens and closes the popup and returns it. The menu object stays after closing, so its
    // actions can still be found and triggered.
    auto popup = [&] {
        QTest::mousePress(t.Canvas(), Qt::RightButton, {}, cell);
        QTest::mouseRelease(t.Canvas(), Qt::RightButton, {}, cell);
        QMenu* m = t.w.Tools().Shown_Popup();
        EXPECT_NE(m, nullptr);
        if (m) m->close();
        return m;
    };
    QMenu* m = popup();
    ASSERT_NE(m, nullptr);
    QAction* add = m->findChild<QAction*>("mnuAddLink");
    ASSERT_TRUE(add->isEnabled());
    const std::string name = t.w.Tools().Target.Target_Name;
    runner.Then([](QDialog& d) {
        auto text = [&](const char* n, const char* s) { Find<QLineEdit>(&d, n)->setText(QString::fromUtf8(s)); };
        text("txtLinkName", "県庁");
        text("txtURL", "https://example.jp/");
        // The first link uses the row that is there from the start; each of the others needs a new
        // row before its texts are set. They are a program, a file that does not exist and a
        // script address.
        for (auto [n, a] : {std::pair{"シェル", "/bin/sh"}, {"ない", "/no/such.pdf"}, {"台本", "javascript:alert(1)"}}) {
            Click(Find<QPushButton>(&d, "cmdAdd"));
            text("txtLinkName", n);
            text("txtURL", a);
        }
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    add->trigger();
    ASSERT_EQ(runner.Titles.size(), 1u);
    EXPECT_EQ(runner.Titles[0].toStdString(), name + "のリンク編集");
    const Object_Hit hit = t.w.Tools().Target.Target;
    // The addresses are kept in one string in the order of entry, with a tab between them. The
    // editor accepts all four; the choice of what may be opened is made later, when a link is
    // used.
    EXPECT_EQ(Get_LayerObject(t.data.ad, hit.Row, hit.Layer).URL_Address,
              "https://example.jp/\t/bin/sh\t/no/such.pdf\tjavascript:alert(1)");

    // The popup is opened again so that its link menu is filled from the links just stored.
    m = popup();
    ASSERT_NE(m, nullptr);
    std::vector<std::string> captions;
    for (int i = 0; i < 4; ++i) {
        QAction* link = nullptr;
        // The search goes through the actions the menu shows, not through its children, since a
        // replaced item may still be waiting for its deletion under the same name.
        for (QAction* a : m->findChild<QMenu*>("mnuHyperLink")->actions())
            if (a->objectName() == QString("mnuLink[%1]").arg(i)) link = a;
        ASSERT_NE(link, nullptr) << i;
        captions.push_back(link->text().toStdString());
        link->trigger();
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"県庁へリンク", "シェルへリンク", "ないへリンク", "台本へリンク"}));
    // Of the four links triggered only the web address reached the opener, which leaves three
    // message boxes for the check below.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.jp/"}));
    EXPECT_EQ(boxes.Box->Requests.size(), 3u);  // each refusal says why
    // Takes the recording opener away before the vector it refers to is gone.
    Install_Url_Opener({});
}

// "時空間変化" on a synthetic object opens the synthetic objects with its
// layer and the object chosen.
TEST(PrintTools, PopupTimeSeriesOfASyntheticObjectOpensTheSyntheticObjects) {
    Tool_Window t;
    Scripted_Runner runner;
    const QPoint cell = t.Pixel(60, 60);
    QTest::mousePress(t.Canvas(), Qt::RightButton, {}, cell);
    QTest::mouseRelease(t.Canvas(), Qt::RightButton, {}, cell);
    ASSERT_NE(t.w.Tools().Shown_Popup(), nullptr);
    t.w.Tools().Shown_Popup()->close();
    EXPECT_TRUE(t.w.Tools().Shown_Popup()->findChild<QAction*>("mnuSCR_TimeSeries")->isEnabled());  // a map object too
    const Object_Hit hit = t.w.Tools().Target.Target;
    Attribute_Data& ad = t.data.ad;
    // The row becomes the second synthetic object of its layer.
    ad.Synthetic_Objects.assign(2, SyntheticObject{});
    ad.Synthetic_Objects[0].Name = "一";
    ad.Synthetic_Objects[1].Name = "二";
    // The layer's part of the list starts at 0 and holds two entries. The layer's number and the
    // total below have to agree with the length of the vector.
    ad.Layers[size_t(hit.Layer)].First_Synthetic = 0;
    ad.Layers[size_t(hit.Layer)].Synthetic_Num = 2;
    ad.Data_Count.Synthetic_Num = 2;
    // The objects of all layers lie in one vector, so the row counts from the layer's first
    // object.
    Layer_Object& o = ad.Layer_Objects[size_t(ad.Layers[size_t(hit.Layer)].First_Object + hit.Row)];
    o.Kind = Layer_Object_Kind::Synthetic_Object;
    // For a synthetic object this number is the position in Synthetic_Objects. It counts from 0,
    // so 1 is the second one, and the dialog must open with row 1 chosen.
    o.Object_Number = 1;
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "合成オブジェクト");
        EXPECT_EQ(Find<QListWidget>(&d, "lstSyntheticObject")->currentRow(), 1);
        Find<QLineEdit>(&d, "txtSynObjName")->setText(QString::fromUtf8("二番"));
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    // The command works on the target kept from the right click, so the popup need not be open.
    t.w.Tools().Popup_Command("mnuSCR_TimeSeries");
    EXPECT_EQ(runner.Shown(), 1);
    // The reference still points at the row in the layer. The new name must arrive there as well
    // as in the list of synthetic objects.
    EXPECT_EQ(o.Name, "二番");
}

// On a time-space map "の時間変化" of a map object opens the object time
// window on that object's record with its events; the map stays as it was.
TEST(PrintTools, PopupTimeSeriesOfAMapObjectOpensTheObjectTimeWindow) {
    Tool_Window t;
    Map_Data& map = t.data.em.map;
    const QPoint cell = t.Pixel(60, 60);
    // The menu is closed before its action is returned, and the result is null when no popup came
    // up.
    auto right_click = [&] {
        QTest::mousePress(t.Canvas(), Qt::RightButton, {}, cell);
        QTest::mouseRelease(t.Canvas(), Qt::RightButton, {}, cell);
        QMenu* m = t.w.Tools().Shown_Popup();
        if (m) m->close();
        return m ? m->findChild<QAction*>("mnuSCR_TimeSeries") : nullptr;
    };
    map.Current_Map_Info.Time_Mode = false;
    QAction* item = right_click();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isEnabled());  // not a time-space map
    map.Current_Map_Info.Time_Mode = true;
    const Object_Hit hit = t.w.Tools().Target.Target;
    // The row in the layer leads to the number of the map object, which is the index into
    // Object_Data.
    const int32_t n = Get_LayerObject(t.data.ad, hit.Row, hit.Layer).Object_Number;
    ASSERT_GE(n, 0);
    Map_Object& o = map.Object_Data[size_t(n)];
    // The first name ends on 31 March 2000 and the second starts the day after; -1 leaves the
    // other end of each period open. That makes exactly two events.
    o.Names = {{"旧町", "", -1, Make_Date(2000, 3, 31)}, {"新市", "", Make_Date(2000, 4, 1), -1}};
    // The count is kept apart from the list and must be set along with it.
    o.Name_Num = 2;
    // The other object must differ from the clicked one, hence 1 when the clicked one is 0, and 0
    // otherwise.
    map.Edit_Object = map.Object_Data[size_t(n == 0 ? 1 : 0)];  // another object stands in the working copy
    const std::string before = Map_Bytes(map);
    // Clicked again because the item's state is settled when the popup opens; the change of
    // Time_Mode does not reach the earlier menu.
    item = right_click();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    EXPECT_EQ(item->text().toStdString(), t.w.Tools().Target.Target_Name + "の時間変化");
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "編集中のオブジェクト");
        auto* names = Find<QListWidget>(&d, "lstObjectName");
        EXPECT_EQ(names->count(), 2);
        auto* events = Find<QComboBox>(&d, "cboTime");
        ASSERT_EQ(events->count(), 2);
        // The events are listed by date, the end of the old name before the start of the new one,
        // and the window opens on the first. cmdEvent[1] then moves the shown date on to the
        // second.
        EXPECT_EQ(events->itemText(0).toStdString(), "【2000/3/31】旧町の終了時期");
        EXPECT_EQ(events->itemText(1).toStdString(), "【2000/4/1】新市の開始時期");
        EXPECT_EQ(Find<QLabel>(&d, "lblTime")->text().toStdString(), "表示時期:2000/3/31");
        Click(Find<QPushButton>(&d, "cmdEvent[1]"));
        EXPECT_EQ(Find<QLabel>(&d, "lblTime")->text().toStdString(), "表示時期:2000/4/1");
        d.grab().save(Screenshot_Path("zv_frmMED_Object_Time_Series_from_output.png"));
        Click(Find<QPushButton>(&d, "cmdCancel"));
    });
    item->trigger();
    EXPECT_EQ(runner.Shown(), 1);
    EXPECT_EQ(map.Edit_Object.Name_Num, 2);  // the clicked object became the working copy
    EXPECT_EQ(map.Edit_Object.Names[1].Name1, "新市");
    // The working copy has changed while these bytes are the same, so the comparison covers the
    // stored objects and not Edit_Object.
    EXPECT_EQ(Map_Bytes(map), before);  // the window changes nothing stored
}

// The view options' thinning button opens the tolerance window on the
// stored values without the explanation line; OK there ticks thinning.
TEST(ViewStyleDialog, ThinningButtonOpensTheToleranceWindow) {
    Tool_Window t;
    t.data.style.Thinning.Point_Distance = 123.456f;
    t.data.style.Thinning.Loop_Area = 2;
    t.data.style.Thinning.On = 0;
    Scripted_Runner runner;
    runner.Then([](QDialog& d) {
        auto* b = Find<QPushButton>(&d, "cmdThinningPoint");
        ASSERT_TRUE(b->isEnabled());
        // This click opens the tolerance window and returns once the second step has confirmed it.
        // Only then does the next line accept the options dialog.
        Click(b);
        Click(Find<QPushButton>(&d, "Command1"));
    });
    runner.Then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "ポイント・小ループ間引き設定");
        EXPECT_FALSE(Find<QLabel>(&d, "lblExplanation")->isVisible());
        auto* spacing = Find<QLineEdit>(&d, "txtSize[0]");
        // The box shows two decimals, so the stored 123.456 appears as 123.46.
        EXPECT_EQ(spacing->text(), "123.46");
        // Entering a box selects its whole text.
        Focus(spacing);
        // The pending events are handled before the selection is read, so one made just after the
        // focus change counts as well.
        Process_Events();
        EXPECT_EQ(spacing->selectedText(), "123.46");
        spacing->setText("0.5");
        Find<QLineEdit>(&d, "txtSize[1]")->setText("3");
        Click(Find<QPushButton>(&d, "cmdOK"));
    });
    EXPECT_TRUE(Show_View_Style_Dialog(&t.w, t.w.Style_Data(), -1));
    EXPECT_EQ(runner.Shown(), 2);
    EXPECT_EQ(t.data.style.Thinning.Point_Distance, 0.5f);
    EXPECT_EQ(t.data.style.Thinning.Loop_Area, 3.0f);
    // Nobody clicked the thinning box in this test. Its change from 0 to -1 comes from the OK of
    // the tolerance window and is stored by the OK of the options dialog.
    EXPECT_EQ(t.data.style.Thinning.On, -1);
}
