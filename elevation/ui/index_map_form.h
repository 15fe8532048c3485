// The map view that the grid-square index map and the world range window
// share: the map picture inside its frame with the bottom and right strips
// of scroll buttons, the whole-view and zoom buttons, and the mouse modes
// (a right click goes back to the window's own mode, a click in a zoom mode
// zooms about the point).  Each window draws its map and handles the clicks
// and moves of its own mode.
#pragma once

#include <QDialog>
#include <QImage>
#include <array>

#include "elevation/maps/index_view.h"

class Draw_Canvas;
struct Style_Presets;
class QPushButton;

// The map picture: shows the window's image and hands its mouse events on.
class Index_Map_Picture : public QWidget {
public:
    explicit Index_Map_Picture(const QImage& image, QWidget* parent);
    std::function<void(QMouseEvent*)> Press, Move, Release;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    const QImage& image_;
};

class Index_Map_Form : public QDialog {
    Q_OBJECT
public:
    // The map draws with the default line of `styles`.
    Index_Map_Form(Index_Map_View& view, const Style_Presets& styles, QWidget* parent = nullptr);

    QWidget* picMapOuter = nullptr;
    Index_Map_Picture* picMap = nullptr;
    QWidget* picHScroll = nullptr;
    QWidget* picVScroll = nullptr;
    std::array<QPushButton*, 6> cmdHScroll{};
    std::array<QPushButton*, 6> cmdVScroll{};
    QPushButton* cmdPrintAll = nullptr;
    QPushButton* cmdLarge = nullptr;
    QPushButton* cmdSmall = nullptr;

    // Fits the view into the picture, clears it, draws the map and shows it.
    void Redraw();
    const QImage& Picture() const { return picture_; }
    QImage& Picture() { return picture_; }
    // A map point of the picture.
    float Map_X(int px) const { return view_.MapRX(px); }
    float Map_Y(int py) const { return view_.MapRY(py); }

protected:
    // The frame of the map view (with its strips) and the three view
    // buttons, in twips.
    void Build_Map_View(double left, double top, double width, double height, double buttons_left,
                        double buttons_top);
    // Lays the frame's children out (after the frame changed size).
    void Arrange();
    virtual void Draw_Map(Draw_Canvas& dc) = 0;
    // The window's own mode (mode 0): a press other than the right button,
    // every move (with the mode, for the zoom modes too), a release.
    virtual void Map_Down(QMouseEvent* e) {}
    virtual void Map_Move(QMouseEvent* e) {}
    virtual void Map_Up(QMouseEvent* e) {}
    void resizeEvent(QResizeEvent* e) override;
    void done(int r) override;

private:
    void Set_Mode(int32_t mode);
    Index_Map_View& view_;
    const Style_Presets& styles_;
    QImage picture_;
};
