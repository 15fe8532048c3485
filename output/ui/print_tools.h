// The output window's tool menus and the tools they start: the view
// commands (zoom, range, navigator, 3-D view), the measuring tools, the
// distance from one point to every object, the object search, the option
// windows, and the popups of the accessories, of origin-destination lines
// and of the objects on the map with their commands.
//
// frmPrint owns one.  The gestures are the tools of output/ui/print_map_tools.h,
// one per mode; this class holds them, makes the one of a mode the current
// tool of the canvas picMap when the mode is set (the window's mode is read
// back from that tool), and offers them the window through Print_Tool_Host.
#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/program_settings.h"
#include "output/hit_test.h"
#include "output/object_popup.h"
#include "output/ui/print_map_tools.h"
#include "output/ui/print_tool_host.h"

class QMenu;
class frmPrint;
class frmSet3D;

class Print_Tools : public QObject, private Print_Tool_Host, private Figure_Tool_Host {
    Q_OBJECT
public:
    explicit Print_Tools(frmPrint& window);
    ~Print_Tools() override;

    Hit_Test_Env Env() const override;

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
    // The background image menu: refuses maps without latitude/longitude,
    // else the background dialog and a redraw after OK.
    void mnuWMSBackImage_Click();
    // The background image dialog over the window's style; true after OK.
    bool Background_Dialog();
    void Accessory_Command(const QString& name) override;
    void Popup_Command(const QString& name);

    // Popups (shown without a nested event loop), by name.
    QMenu* Popup(const QString& name) const;
    QMenu* Shown_Popup() const { return shown_; }
    frmSet3D* Set3D_Window() const { return set3d_; }

    // The tools (read by tests), and the state the pointer and the bend share.
    Measure_Tool& Measuring() { return measure_; }
    OD_Bend_Tool& OD_Bend() { return od_bend_; }
    Pointer_Tool& Pointer() { return pointer_; }
    Zoom_Click_Tool& Zoom_Click() { return zoom_; }
    Figure_Zoom_Tool& Figure_Zoom() { return figure_zoom_; }
    Figure_Tool& Figure() { return figure_; }
    // The window's mouse mode: the one of the canvas's current tool, which
    // Set_Mode makes the tool of `mode`.
    Print_Mode Mode() const { return current_->Mode(); }
    void Set_Mode(Print_Mode mode);
    OD_Hit OD;  // the origin-destination line last under the pointer
    Point_Data Popup_Point;
    Object_Popup Target;

private:
    // Print_Tool_Host.
    const Print_Window_Source& Source() const override;
    Draw_Context& Context() const override;
    int32_t Canvas_Width() const override;
    int32_t Canvas_Height() const override;
    Print_Mode Mouse_Mode() const override { return Mode(); }
    void Set_Mouse_Mode(Print_Mode mode) override { Set_Mode(mode); }
    void End_Tool(bool menus_too) override;
    void Back_To_Figure_Mode(bool map_drag) override;
    void Set_Cursor(Qt::CursorShape shape) override;
    const QImage& Picture() const override;
    void Restore_Picture() override;
    void Paint_Over(const std::function<void(QPainter& p)>& paint) override;
    void Draw_Over(const std::function<void(Map_Draw_Pass& pass)>& draw) override;
    Map_Accessory_Drawer& Drawer() const override;
    void Update_Canvas() override;
    void Re_Mapping() override;
    void Redraw_Accessories() override;
    void Resize_Canvas(int32_t w, int32_t h) override;
    bool Last_Drawing_Slow() const override;
    void Mark_Picture_Old() override;
    QString Status(int panel) const override;
    void Set_Status(int panel, const QString& text) override;
    void Show_Popup(const QString& name, QPoint at) override;
    void Show_Object_Popup(Point_Data p, QPoint at) override;
    // Figure_Tool_Host.
    Figure_Editor* Figure_Editor_Of_Panel() override;
    void Sync_Figure_Panel() override;

    Print_Tool& Tool_of_Mode(Print_Mode mode);
    void Save_And_Set_Menus(const std::vector<QString>& enabled, bool limit_view);
    void Reset_Menu_Enable();
    void Show_Popup(QMenu* menu, QPoint at);
    void Slow_Drawing_Rule(bool ok);
    bool Map_Scale_Ok();
    void Build_Popups();

    frmPrint& w_;
    Map_Drag_Tool drag_{*this};
    Pointer_Tool pointer_{*this, OD, drag_};
    Zoom_Click_Tool zoom_{*this};
    Point_Placement_Tool symbol_point_{*this, true};
    Point_Placement_Tool label_point_{*this, false};
    Range_Tool range_{*this};
    Figure_Zoom_Tool figure_zoom_{*this};
    Figure_Tool figure_{*this, *this};
    Figure_Map_Drag_Tool figure_drag_{*this};
    Measure_Tool measure_{*this};
    OD_Bend_Tool od_bend_{*this, OD, pointer_};
    Point_Distance_Tool point_distance_{*this};
    Print_Tool* current_ = &pointer_;
    std::vector<QMenu*> popups_;
    QMenu* shown_ = nullptr;
    std::vector<std::pair<QString, bool>> saved_menus_;
    std::vector<std::pair<QString, bool>> saved_view_items_;
    frmSet3D* set3d_ = nullptr;
    bool closing_ = false;  // the window goes: a gesture left is not undone
};
