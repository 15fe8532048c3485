// The display-range navigator frmSphere ("表示範囲の設定"): the whole map
// small with a box over the part to be shown; the box is dragged, nudged
// with the arrow buttons or reset to the whole map, and OK writes it into
// the requested rectangle of the caller's view.  One window serves the
// program; its picture is drawn when the data change, not at every show.
#pragma once

#include <QDialog>
#include <QImage>
#include <array>
#include <functional>

#include "attrdata/attribute_data.h"
#include "mapdata/map_data.h"
#include "output/navigator.h"

class Draw_Canvas;
class QLabel;
class QPushButton;

class frmSphere : public QDialog {
    Q_OBJECT
public:
    explicit frmSphere(QWidget* parent = nullptr);

    // SetSphereScreen: fits the navigator's view to the map and draws the
    // lines of every layer's rows and dummy objects (each line once) with a
    // magenta pixel at every row's point.
    void SetSphereScreen(const Attribute_Data& ad, const Map_Data& map, const Screen_View& map_view);
    // MapeditorWindow: the same for the map being edited: every line with
    // its first line kind's pattern and a magenta pixel at every point
    // object's representative point.
    void MapeditorWindow(const Map_Data& map, const Screen_View& map_view);
    bool Fitted() const { return fitted_; }
    // New data: the picture is drawn for them when the window next opens
    // (the output window's 表示位置移動 draws it then).
    void Forget_Picture() { fitted_ = false; }
    const Navigator_View& View() const { return view_; }
    const QImage& Picture() const { return picture_; }

    // Opens on the view's requested rectangle; after OK the view has the box's.
    void Begin(Screen_View& map_view);

    QLabel* picScr = nullptr;
    QWidget* BoxP = nullptr;
    std::array<QPushButton*, 4> cmdArrow{};
    QPushButton* Command3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    Navigator_Box Box;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void Show_Box();
    // Fits the view to the map and draws the picture anew.
    void Draw_Picture(const Screen_View& map_view, const std::function<void(Draw_Canvas&)>& draw);
    // A magenta pixel at a map point.
    void Mark_Point(float x, float y);
    Navigator_View view_;
    Navigator_Drag drag_;
    QImage picture_;
    Screen_View* target_ = nullptr;
    bool fitted_ = false;
};

// The program's navigator, made on first use.
frmSphere& Navigator_Window();
// Shows it modally for the view; true after OK (the requested rectangle changed).
bool Show_Navigator(QWidget* owner, frmSphere& nav, Screen_View& map_view);
