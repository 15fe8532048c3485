// What the editing panel offers its tools on the editor's canvas
// (editpanel/ui/panel_tools.h): the mouse engine and the session it works
// on, the editor's drag option, the page widgets renewed from the session,
// the view redrawn and the canvas repainted, the canvas pixel of a map
// point, the editor's wheel, the view saved without what is edited, the
// page cancels of Esc, and the placing of the named points.
// frmMapEditorPanel is the host the program uses; a test gives its own.
// The host needs no Qt Widgets; the tools stay beside the panel because
// the map tool they are is the canvas's (draw/ui/map_tool.h).
#pragma once

#include <QPointF>

#include "common/geometry.h"
#include "draw/ui/map_tool.h"

class Edit_Session;
class Panel_Mouse;
class QImage;
class QPainter;

class Panel_Tool_Host {
public:
    virtual ~Panel_Tool_Host() = default;

    // The mouse engine and the session whose map and state it edits.
    virtual Panel_Mouse& Mouse() = 0;
    virtual Edit_Session& Session() = 0;
    // "オブジェクト・ラインのドラッグ＆ドロップ" of the editor's options,
    // read at each press.
    virtual bool Drag_Option() const = 0;

    // The panel's widgets from the session; the edit view drawn again
    // (EditMapping (False)); the canvas repainted with what the tool shows.
    virtual void Sync() = 0;
    virtual void Redraw_View() = 0;
    virtual void Update_Canvas() = 0;

    // The canvas pixel of a map point; false until the editor gave its view.
    virtual bool Has_View() const = 0;
    virtual QPointF To_Pixel(Point_Data p) const = 0;
    // What a wheel turn does in the editor (true when it took it).
    virtual bool Wheel(const Map_Wheel_Event& e) = 0;
    // The view as last saved, without the edited object, the working line
    // and the selection.
    virtual const QImage& Saved_View() const = 0;

    // Esc on the line page and on the object page: the working copy
    // cancelled.
    virtual void Cancel_Line() = 0;
    virtual void Cancel_Object() = 0;

    // The point-object capture page: a click places the chosen named point;
    // the placed points drawn with their names.
    virtual void Capture_Click(Point_Data p) = 0;
    virtual void Paint_Capture(QPainter& p) = 0;
};
