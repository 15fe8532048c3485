// A map canvas: the widget that shows a map picture (an image the drawing
// engine draws on, kept by the window) and hands its mouse, wheel and key
// events to the current map tool, with the map points of its view
// transform.  An old, smaller picture stays at the top left until the map is
// drawn again; what the canvas shows beyond the picture is white.
#pragma once

#include <QWidget>
#include <functional>

#include "draw/ui/map_tool.h"

struct Draw_Context;
class QImage;

class Map_Canvas_View : public QWidget {
public:
    // The picture must outlive the canvas.
    explicit Map_Canvas_View(const QImage& picture, QWidget* parent = nullptr);

    // The view the map points are computed with; it must outlive the canvas
    // or the next call.
    void Set_Transform(const Draw_Context* context) { transform_ = context; }
    const Draw_Context* Transform() const { return transform_; }
    Point_Data To_Map(QPoint pixel) const;
    QPoint To_Pixel(Point_Data point) const;

    // The current tool (not owned), or none.  A tool set in place of another
    // deactivates that one first.
    void Set_Tool(Map_Tool* tool);
    Map_Tool* Tool() const { return tool_; }

    // Asked before each event reaches the tool: false lets the event pass on
    // (the window is drawing or has nothing to show).  The window may choose
    // the current tool here.  Mouse events past it are the canvas's own,
    // tool or not; an unused wheel turn or key goes on to the window.
    std::function<bool()> Before_Event;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool Open() const { return !Before_Event || Before_Event(); }
    Map_Mouse_Event Mouse(const QMouseEvent* e) const;
    void Hand_On(QMouseEvent* e, void (Map_Tool::*handler)(const Map_Mouse_Event&));

    const QImage& picture_;
    const Draw_Context* transform_ = nullptr;
    Map_Tool* tool_ = nullptr;
};
