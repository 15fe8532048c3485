// The mouse tools of the output window's canvas and the menus that start
// them: hover information, map drag, zoom by click, the display range, the
// measuring tools, the distance from one point to every object, symbol and
// label placement, accessory drags and their popups, origin-destination
// bends, the object popup and the object search, the view commands (zoom,
// range, navigator, 3-D view) and the option windows.
//
// frmPrint owns one; it watches the canvas picMap and handles the menu items
// it is given.  What a gesture computes lives in output/ (hit tests, view
// tools); this class applies it to the window.
#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <cstdint>
#include <string>
#include <vector>

#include "output/hit_test.h"
#include "output/object_popup.h"

class QMenu;
class QMouseEvent;
class frmPrint;
class frmSet3D;

class Print_Tools : public QObject {
    Q_OBJECT
public:
    explicit Print_Tools(frmPrint& window);
    ~Print_Tools() override;

    Hit_Test_Env Env() const;

    // Menu handlers.
    void mnuPlus_Click(int index);
    void mnuRange_Click();
    void mnuMoveSphere_Click();
    void mnuSet3D_Click();
    void mnuSetAccesary_Click();
    void mnuVectorLinePat_Click();
    void mnuPictureViwer_Click();
    void mnuDistance_Click(int index);
    void mnuArea_Click();
    void mnuSearchObject_Click();
    void Accessory_Command(const QString& name);
    void Popup_Command(const QString& name);

    // Popups (shown without a nested event loop), by name.
    QMenu* Popup(const QString& name) const;
    QMenu* Shown_Popup() const { return shown_; }
    frmSet3D* Set3D_Window() const { return set3d_; }

    // Tool state (read by tests).
    bool Mouse_Active = false;
    Point_Data Press_Point;
    QPoint Press_Pixel;
    std::vector<Point_Data> Measure_Points;
    int32_t Measure_Point_Num = 0;  // -1 a finished measurement
    Accessory_Drag_Save Drag_Save;
    OD_Hit OD;
    bool OD_Dragged = false;
    std::vector<Device_Point> OD_Points;  // the bend preview last drawn
    Point_Data Popup_Point;
    Object_Popup Target;
    bool Show_Position_Flag = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Mouse_Down(QMouseEvent* e);
    void Mouse_Move(QMouseEvent* e);
    void Mouse_Up(QMouseEvent* e);
    void Double_Click();
    void Right_Release_Without_Gesture(Point_Data p, QPoint at);
    void Hover(Point_Data p);
    Point_Data To_Map(QPoint p) const;
    QPoint To_Canvas(Point_Data p) const;
    void Restore_Picture();
    void Draw_Measure_Lines(const QPoint* pointer);
    void Move_Accessory(Point_Data offset);
    void Put_Back_Accessory();
    void Draw_Dragged_Accessory();
    // The origin-destination line under the pointer: its two ends, and a
    // drawing of it over the canvas in its class's pattern (or red).
    bool OD_Line_Ends(Point_Data& origin, Point_Data& destination) const;
    void Draw_OD_Line(const Device_Point* points, int count, bool red);
    void Draw_OD_Bend_Drag(Point_Data P);
    void End_Tool(bool view_menu_too);
    void Save_And_Set_Menus(const std::vector<QString>& enabled, bool limit_view);
    void Reset_Menu_Enable();
    void Show_Popup(QMenu* menu, QPoint at);
    void Show_Object_Popup(QPoint at);
    void Measure_Point_Object_Distance(Point_Data p);
    void Slow_Drawing_Rule(bool ok);
    bool Map_Scale_Ok();
    void Build_Popups();
    void Set_Canvas_Cursor(Qt::CursorShape shape);

    frmPrint& w_;
    std::vector<QMenu*> popups_;
    QMenu* shown_ = nullptr;
    std::vector<std::pair<QString, bool>> saved_menus_;
    std::vector<std::pair<QString, bool>> saved_view_items_;
    QImage drag_copy_;
    frmSet3D* set3d_ = nullptr;
};
