// Building blocks of the pickers' windows (their controls are made through
// the form builder): the sample box, a picture box that shows a colour or a
// drawn style sample and reports clicks, and the picker window itself.
#pragma once

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "common/ui/form_builder.h"
#include "styles/style_records.h"

// A picture box.  Its colour is its background; a sample is drawn into an
// image of its size by the drawing engine.
class Sample_Box : public QLabel {
    Q_OBJECT
public:
    Sample_Box(QWidget* parent, const QString& name, double left, double top, double width, double height);

    void Set_Color(int32_t colour);
    int32_t Color() const { return colour_; }
    void Show_Image(const QImage& image);
    const QImage& Image() const { return image_; }
    // A white image of the box's inner size.
    QImage Blank() const;

    void Show_Line_Sample(const Line_Pattern& pattern);
    void Show_Tile_Sample(const Tile_Pattern& tile);
    void Show_Mark_Sample(const Mark_Info& mark);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int32_t colour_ = 0;
    QImage image_;
};

// A picker window: fixed design size, placed at the mouse cursor when shown;
// Esc and the close box press its Cancel button.
class Picker_Dialog : public QDialog {
    Q_OBJECT
public:
    Picker_Dialog(QWidget* parent, const char* name, const char* caption, double width, double height);
    // Each opening is next to the mouse cursor: placed before the window is
    // shown, so that the place it keeps between openings is this one.
    void setVisible(bool visible) override;

protected:
    QPushButton* Cancel_Button = nullptr;
    // From now on Enter in any control moves the focus to the button without
    // pressing it, so that the control being edited is read first; Enter on
    // the button presses it.
    void Enter_Moves_Focus_To(QPushButton* button);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closes the window, accepted when chosen.
    void Finish(bool chosen);
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    QPushButton* enter_target_ = nullptr;
};

// Shows a picker modally; true when it was confirmed.
bool Run_Picker(QDialog& dialog);
