// The map editor's view: the background image (the tool strip's button on
// mouse-down with either button, the settings menu item, the refusals on a
// map without latitude and longitude, and the background's pixels under
// the map after OK, from the user's images of a folder the test writes),
// and the editing panel's drawing of the view while an object or a line
// is edited.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "accessories/ui/background_dialog.h"
#include "draw/ui/map_canvas.h"
#include "draw/view_transform.h"
#include "common/file_util.h"
#include "common/text_encoding.h"
#include "editor/editor_background.h"
#include "accessories/ui/background_view.h"
#include "editorwindow/ui/tests/editor_window_fixture.h"
#include "editpanel/ui/map_editor_panel.h"
#include "mapdata/map_rect.h"
#include "mapdata/line_topology.h"
#include "mapdata/projection.h"

namespace {

constexpr QRgb Back_Colour = qRgb(0, 160, 80);

struct Background_Test : Editor_Window_Test {
    std::string user;  // the user's image folder

    // One square area object from 139.70 to 139.72 east, 35.94 to 35.95
    // north, in latitude and longitude (system 0) or plane coordinates.
    void Make_Map(Coord_System system) {
        Map_Info& h = map.Current_Map_Info;
        h.Coordinate.System = system;
        h.Coordinate.Datum = Datum_JGD2000;
        h.Coordinate.Projection = Map_Projection::Mercator;
        h.Coordinate.Zone = system == System_Plane ? 9 : 0;
        h.Scale_Value = 1;
        h.Scale_Unit = "km";
        Add_ObjectKind(map, "地区", Shape_Polygon, -1);
        Line_Pattern p;
        Add_LineKind(map, "境界", p, -1);
        map.ObjectKind_Data[0].Use_LineKind.assign(1, true);
        std::vector<Point_Data> ring;
        for (auto [lon, lat] : std::vector<std::pair<float, float>>{
                 {139.70f, 35.95f}, {139.72f, 35.95f}, {139.72f, 35.94f}, {139.70f, 35.94f}, {139.70f, 35.95f}}) {
            Point_Data q{lon * 100, lat * 100};
            if (system == System_LatLong) IdoKedo_to_Zahyo(q.X, q.Y, lon, lat, h);
            ring.push_back(q);
        }
        Redim_Line_Data(map, 0);
        Map_Line& l = map.Line_Data[0];
        Init_Line(l);
        l.Points = ring;
        l.Point_Num = int32_t(ring.size());
        l.Kind = {{0, -1, -1}};
        l.Kind_Num = 1;
        h.Line_Num = 1;
        Redim_Object_Data(map, 0);
        Map_Object& o = map.Object_Data[0];
        Init_Object(o);
        o.Kind = 0;
        o.Shape = Shape_Polygon;
        o.Names[0] = {"地区一", "", -1, -1};
        o.Center[0] = {(ring[0].X + ring[1].X) / 2, (ring[0].Y + ring[2].Y) / 2, -1, -1};
        o.Element.push_back({0, 0, {}});
        o.Element_Num = 1;
        h.Object_Num = 1;
        Count_Line_Use(map);
        Check_Line_Connection(map, nullptr);
        Set_Line_Rect(map, 0);
        Set_All_Object_Rect(map);
        Get_Map_Rect(map, h.Extent);
        // The user's folder: one picture over the whole map and beyond.
        user = dir.filePath("user").toStdString();
        QDir().mkpath(QString::fromStdString(user));
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(Back_Colour);
        ASSERT_TRUE(img.save(QString::fromStdString(user + "/a.png")));
        std::string sjis;
        ASSERT_TRUE(Utf8_to_Sjis("西端経度,東端経度,北端緯度,南端緯度\r\na.png,139.6,139.8,36,35.9\r\n", sjis).ok);
        ASSERT_TRUE(Replace_File(user + "/position.csv", sjis));
        Make();
        w->MapEdit_Start();
        Process_Events();
    }
    // The picture at a quarter of the square from its top-left corner
    // (inside the object, away from its line and its name).
    QRgb Inside() {
        const Rect_Data& e = map.Current_Map_Info.Extent;
        const float x = e.X1 + (e.X2 - e.X1) / 4, y = e.Y2 - (e.Y2 - e.Y1) / 4;
        return w->Map_Picture().pixel(MapX_to_ScrX(w->Context(), x), MapY_to_ScrY(w->Context(), y));
    }
    // The picture on the middle of the square's top side.
    QRgb On_Line() {
        const Map_Line& l = map.Line_Data[0];
        const float x = (l.Points[0].X + l.Points[1].X) / 2, y = l.Points[0].Y;
        return w->Map_Picture().pixel(MapX_to_ScrX(w->Context(), x), MapY_to_ScrY(w->Context(), y));
    }
    BackImage_Setting& Back() { return w->Background().Setting(); }
    QPoint Centre() const {
        const CenterPoint_Time& c = map.Object_Data[0].Center[0];
        return {MapX_to_ScrX(w->Context(), c.X), MapY_to_ScrY(w->Context(), c.Y)};
    }
};

TEST_F(Background_Test, OnAPlaneMapTheButtonAndTheMenuItemRefuse) {
    Make_Map(System_Plane);
    Scripted_Runner runner;  // a dialog would fail the test
    ASSERT_TRUE(w->cmdBack->isEnabled());
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) QTest::mousePress(w->cmdBack, b);
    QAction* item = w->Menu_Item("mnuWMSBackImage");
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(boxes.Box->Texts(), (std::vector<std::string>{Editor_Back_Button_Refusal, Editor_Back_Button_Refusal,
                                                            Editor_Back_Menu_Refusal}));
    for (const Box_Request& r : boxes.Box->Requests) EXPECT_EQ(r.Icon, Box_Icon::Exclamation);
    EXPECT_EQ(runner.Shown(), 0);
    EXPECT_EQ(Back().Show, 0);
}

TEST_F(Background_Test, TheButtonOpensSwitchesOffAndTheImageLiesUnderTheMap) {
    Make_Map(System_LatLong);
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(Inside(), white);
    EXPECT_EQ(On_Line(), qRgb(0, 0, 0));
    Back().User_Folder = user;
    Scripted_Runner runner;
    // Left button while the background is off: the settings; the editor
    // draws the background first, so there is no timing to choose.
    runner.Then([](QDialog& d) {
        auto& f = static_cast<frmWMSImage&>(d);
        EXPECT_TRUE(f.framTiming->isHidden());
        Click(f.optData[5]);
        EXPECT_TRUE(f.chkBackImage->isChecked());
        Click(f.cmdOk);
    });
    QTest::mousePress(w->cmdBack, Qt::LeftButton);
    ASSERT_EQ(runner.Shown(), 1);
    EXPECT_EQ(Back().Show, -1);
    EXPECT_EQ(Back().Kind, 5);
    EXPECT_EQ(Inside(), Back_Colour) << "the background under the map";
    EXPECT_EQ(On_Line(), qRgb(0, 0, 0)) << "the line over it";
    const QString shot = Screenshot_Path("zv_editor_background.png");
    w->grab().save(shot);

    // Right button while it is on: the settings again; Cancel changes nothing.
    runner.Then([](QDialog& d) { Click(static_cast<frmWMSImage&>(d).cmdCancel); });
    QTest::mousePress(w->cmdBack, Qt::RightButton);
    EXPECT_EQ(runner.Shown(), 2);
    EXPECT_EQ(Back().Show, -1);
    EXPECT_EQ(Inside(), Back_Colour);

    // Left button while it is on: off, no dialog.
    QTest::mousePress(w->cmdBack, Qt::LeftButton);
    EXPECT_EQ(runner.Shown(), 2);
    EXPECT_EQ(Back().Show, 0);
    EXPECT_EQ(Inside(), white);

    // The menu item opens the settings on a latitude/longitude map.
    runner.Then([](QDialog& d) {
        auto& f = static_cast<frmWMSImage&>(d);
        f.chkBackImage->setChecked(true);
        Click(f.cmdOk);
    });
    w->Menu_Item("mnuWMSBackImage")->trigger();
    EXPECT_EQ(runner.Shown(), 3);
    EXPECT_EQ(Inside(), Back_Colour);
    EXPECT_TRUE(boxes.Box->Requests.empty());

    // Editing starting again hides it and resets the choice; the folder stays.
    Back().Transparency = 40;
    w->MapEdit_Start();
    EXPECT_EQ(Back().Show, 0);
    EXPECT_EQ(Back().Kind, 7);
    EXPECT_EQ(Back().Transparency, 0);
    EXPECT_EQ(Back().Timing, 0);
    EXPECT_EQ(Back().User_Folder, user);
    EXPECT_EQ(Inside(), white);
}

TEST_F(Background_Test, TheEditedObjectAndTheWorkingLineAreDrawnIntoTheView) {
    Make_Map(System_Plane);
    const QRgb black = qRgb(0, 0, 0), red = qRgb(255, 0, 0), white = qRgb(255, 255, 255);
    EXPECT_EQ(On_Line(), black);
    const QPoint c = Centre();
    EXPECT_NE(w->Map_Picture().pixel(c), white) << "the object's mark";
    // Object editing: a click on the representative point takes the object;
    // its line turns to the edited-object colour and its own mark gives way
    // to the marker drawn over the picture.
    QTest::mouseClick(w->Canvas(), Qt::LeftButton, {}, c);
    Process_Events();
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Edit_Object);
    EXPECT_EQ(On_Line(), red);
    EXPECT_EQ(w->Map_Picture().pixel(c), white);
    EXPECT_NE(w->Panel()->Saved_EditScreen_Bits().pixel(c), white) << "the saved view keeps the mark";
    w->Panel()->cmdObjectCancel_Click();
    Process_Events();
    EXPECT_EQ(w->State_.Mouse_Mode, Mode_Idle);
    EXPECT_EQ(On_Line(), black);
    // Line editing: the working line in red over the saved view, which
    // holds the map without it.
    Click(w->optSelecter[0]);
    const Map_Line& l = map.Line_Data[0];
    const QPoint on = {MapX_to_ScrX(w->Context(), (l.Points[0].X + l.Points[1].X) / 2),
                       MapY_to_ScrY(w->Context(), l.Points[0].Y)};
    QTest::mouseClick(w->Canvas(), Qt::LeftButton, {}, on);
    Process_Events();
    ASSERT_EQ(w->State_.Mouse_Mode, Mode_Edit_Line);
    EXPECT_EQ(On_Line(), red);
    EXPECT_EQ(w->Panel()->Saved_EditScreen_Bits().pixel(on), white);
    QImage picture = w->Map_Picture();
    w->Panel()->Set_MapEditScreen_BitMap(picture);
    EXPECT_EQ(picture.pixel(on), white) << "restoring the saved view wipes the working line";
    w->grab().save(Screenshot_Path("zv_editor_edit_line.png"));
}

}  // namespace
