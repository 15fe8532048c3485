// The colour picker frmColor "色の指定": 56 swatches in 8 columns of 7, the
// system colour dialog behind "詳細", and "ｷｬﾝｾﾙ".  A swatch click or a
// confirmed system dialog chooses the colour; the picker does not show the
// caller's colour.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QPushButton;
class Sample_Box;

class frmColor : public QDialog {
    Q_OBJECT
public:
    explicit frmColor(QWidget* parent = nullptr);

    std::array<Sample_Box*, 56> picCol{};
    QPushButton* cmdDetailColor;
    QPushButton* cmdCancel;

    int32_t Color = 0;  // the chosen colour
    int Highlighted() const { return highlighted_; }

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Highlight(int index);
    void Choose(int32_t colour);
    int highlighted_ = -1;
};

// Opens the colour picker; true and the chosen colour, or false and the
// colour left as it was.
bool Show_Color_Dialog(int32_t& colour, QWidget* owner = nullptr);
