// What the output window offers its mouse tools (output/ui/print_map_tools.h):
// the data it shows and the view, its mouse mode, the picture on its
// canvas, its redraws, its status bar and pointer, and the popups and
// accessory commands of its tool menus.  frmPrint's tool coordinator
// (Print_Tools) is the one the program uses; a test gives its own.
// Figure mode's tool also reaches the figure panel, through
// Figure_Tool_Host.
#pragma once

#include <QtCore/qnamespace.h>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>

#include "output/hit_test.h"
#include "output/print_mode.h"

class Figure_Editor;
class QImage;
class QPainter;
class Map_Accessory_Drawer;
class Map_Draw_Pass;
struct Print_Window_Source;

class Print_Tool_Host {
public:
    virtual ~Print_Tool_Host() = default;

    // The data drawn and the view they are drawn with.
    virtual const Print_Window_Source& Source() const = 0;
    virtual Draw_Context& Context() const = 0;
    virtual Hit_Test_Env Env() const = 0;
    virtual int32_t Canvas_Width() const = 0;
    virtual int32_t Canvas_Height() const = 0;

    // The window's mouse mode (the figure panel shares it), the one of the
    // canvas's current tool: setting it makes the tool of that mode the
    // current one.
    virtual Print_Mode Mouse_Mode() const = 0;
    virtual void Set_Mouse_Mode(Print_Mode mode) = 0;
    // The tool ends: the Pointer mode, the menus the tool disabled back when
    // asked, the default pointer.
    virtual void End_Tool(bool menus_too) = 0;
    // Figure mode again after its zoom click or its map drag: the Figure
    // mode, the default pointer and the figure panel enabled; after the
    // map drag also the view and figure-mode menus, and the second status
    // panel emptied.
    virtual void Back_To_Figure_Mode(bool map_drag) = 0;
    virtual void Set_Cursor(Qt::CursorShape shape) = 0;

    // The picture on the canvas.  Restore_Picture puts the finished picture
    // back (temporary drawings go); Paint_Over and Draw_Over draw on the
    // picture as it is, with a painter or a pass over the shown data;
    // Update_Canvas repaints the canvas and what the tool shows over it.
    virtual const QImage& Picture() const = 0;
    virtual void Restore_Picture() = 0;
    virtual void Paint_Over(const std::function<void(QPainter& p)>& paint) = 0;
    virtual void Draw_Over(const std::function<void(Map_Draw_Pass& pass)>& draw) = 0;
    virtual Map_Accessory_Drawer& Drawer() const = 0;
    virtual void Update_Canvas() = 0;

    // Redraws: everything, the accessories over the kept map, or the canvas
    // resized to w x h pixels in place.  After a slow drawing a tool may
    // draw its change alone and mark the picture old.
    virtual void Re_Mapping() = 0;
    virtual void Redraw_Accessories() = 0;
    virtual void Resize_Canvas(int32_t w, int32_t h) = 0;
    virtual bool Last_Drawing_Slow() const = 0;
    virtual void Mark_Picture_Old() = 0;

    // Status bar panels 0 to 2.
    virtual QString Status(int panel) const = 0;
    virtual void Set_Status(int panel, const QString& text) = 0;

    // The tool menus: a popup by name at a canvas point, the object popup of
    // a map point, an accessory popup's command.
    virtual void Show_Popup(const QString& name, QPoint at) = 0;
    virtual void Show_Object_Popup(Point_Data p, QPoint at) = 0;
    virtual void Accessory_Command(const QString& name) = 0;
};

// What figure mode's tool reaches of the figure panel: the editor of the
// edited figure, and the panel's page and controls brought up to it.
class Figure_Tool_Host {
public:
    virtual ~Figure_Tool_Host() = default;
    // None while the window has no panel (or is going).
    virtual Figure_Editor* Figure_Editor_Of_Panel() = 0;
    virtual void Sync_Figure_Panel() = 0;
};
