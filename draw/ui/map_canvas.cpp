/*
 * Shows the picture with the tool's own painting over it, and passes input to the tool. Each
 * handler first asks Before_Event through Open(), then reads tool_, and only then computes the map
 * point, because the answer may have changed the tool or the transform. Mouse events share
 * Hand_On; wheel and key events also depend on the tool's result, and those it does not take go on
 * to the parent.
 */
#include "draw/ui/map_canvas.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "draw/view_transform.h"

Map_Canvas_View::Map_Canvas_View(const QImage& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
    setObjectName("picMap");
    // Qt then does not clear the widget before painting, so paintEvent has to cover the whole
    // exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is held down.
    setMouseTracking(true);
}

Point_Data Map_Canvas_View::To_Map(QPoint p) const {
    if (!transform_) return {float(p.x()), float(p.y())};
    return {ScrX_to_MapX(*transform_, float(p.x())), ScrY_to_MapY(*transform_, float(p.y()))};
}

QPoint Map_Canvas_View::To_Pixel(Point_Data p) const {
    // Without a transform, map points are pixels; the cast drops the fraction, so 5.7 becomes 5.
    if (!transform_) return {int(p.X), int(p.Y)};
    return {MapX_to_ScrX(*transform_, p.X), MapY_to_ScrY(*transform_, p.Y)};
}

void Map_Canvas_View::Set_Tool(Map_Tool* tool) {
    if (tool == tool_) return;
    if (tool_) tool_->Deactivate();
    tool_ = tool;
    // Repaints so that what the old tool showed disappears and the new tool's painting appears.
    update();
}

void Map_Canvas_View::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // White where the picture does not cover (all of it under a picture
    // with transparent parts).
    QRegion white(e->rect());
    if (!picture_.hasAlphaChannel()) white -= QRect(QPoint(0, 0), picture_.size());
    for (const QRect& r : white) p.fillRect(r, Qt::white);
    p.drawImage(0, 0, picture_);
    if (tool_) tool_->Paint(p);
}

Map_Mouse_Event Map_Canvas_View::Mouse(const QMouseEvent* e) const {
    const QPoint px = e->position().toPoint();
    return {px, To_Map(px), e->button(), e->buttons(), e->modifiers()};
}

// Asked first: the question may change the tool.
void Map_Canvas_View::Hand_On(QMouseEvent* e, void (Map_Tool::*handler)(const Map_Mouse_Event&)) {
    if (!Open()) return e->ignore();
    if (tool_) (tool_->*handler)(Mouse(e));
}

void Map_Canvas_View::mousePressEvent(QMouseEvent* e) { Hand_On(e, &Map_Tool::Press); }
void Map_Canvas_View::mouseMoveEvent(QMouseEvent* e) { Hand_On(e, &Map_Tool::Move); }
void Map_Canvas_View::mouseReleaseEvent(QMouseEvent* e) { Hand_On(e, &Map_Tool::Release); }
// Not a second press: the press before it has been handed on already.
void Map_Canvas_View::mouseDoubleClickEvent(QMouseEvent* e) { Hand_On(e, &Map_Tool::Double_Click); }

void Map_Canvas_View::wheelEvent(QWheelEvent* e) {
    const QPoint px = e->position().toPoint();
    if (Open() && tool_ && tool_->Wheel({px, To_Map(px), e->angleDelta(), e->modifiers()})) return e->accept();
    e->ignore();
}

void Map_Canvas_View::keyPressEvent(QKeyEvent* e) {
    if (Open() && tool_ && tool_->Key({e->key(), e->modifiers()})) return e->accept();
    QWidget::keyPressEvent(e);
}
