// The 3-D view settings window frmSet3D ("３Ｄ設定"): the X, Y and Z angles
// and the zoom of the 3-D view in steps of 5, with a sample of the view
// rectangle as the 3-D drawing will tilt it.  Modeless; visible while the
// 3-D view is on; its close box switches the view off (Closed_By_User).
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "draw/draw_context.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;

class frmSet3D : public QDialog {
    Q_OBJECT
public:
    explicit frmSet3D(QWidget* parent = nullptr);

    // Shows the window filled from the context's setting while the 3-D view
    // is on (sized for a canvas of w x h), hides it otherwise.  Edits go to
    // the context's View_3D.
    void Set3D_Form_Values(Draw_Context& ctx, int32_t canvas_width, int32_t canvas_height);
    void prt3DSample();

    std::array<QLineEdit*, 4> txtTurn{};
    std::array<QScrollBar*, 4> scrTurn{};
    QGroupBox* Frame1 = nullptr;
    QLabel* picSet3D = nullptr;

signals:
    void Closed_By_User();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Changed(int i, int value);
    Draw_Context* ctx_ = nullptr;
    int32_t canvas_w_ = 0, canvas_h_ = 0;
    int edit_box_ = 0;
    std::string saved_text_ = "\r";
};
