// The output size dialog frmPrintSizeChange ("地図画面サイズ変更"): the map
// picture's size in pixels, optionally keeping its ratio, two A4 presets
// that keep its pixel area, and where the resized output window goes.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmPrintSizeChange : public QDialog {
    Q_OBJECT
public:
    // The picture's present size in pixels.
    frmPrintSizeChange(int32_t width, int32_t height, QWidget* parent = nullptr);

    std::array<QLineEdit*, 2> txtSize{};
    QCheckBox* chkTateYoko = nullptr;
    std::array<QRadioButton*, 3> optPosition{};
    std::array<QPushButton*, 2> cmdA4{};
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // After OK: the size and the placement (0 as it is, 1 centred, 2 top left).
    int32_t Chosen_Width = 0, Chosen_Height = 0, Chosen_Position = 1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    void Leave(int index);
    int32_t size_before_edit_ = 0;
    int32_t picture_area_ = 0;
};

// Shows the dialog modally; false on Cancel or the close box.
bool Show_Print_Size_Dialog(QWidget* parent, int32_t width, int32_t height, int32_t& new_width, int32_t& new_height,
                            int32_t& position);
