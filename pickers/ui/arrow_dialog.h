// The arrow settings frmArrow "矢印設定": heads at the start and the end of a
// line, the head's shape, opening angle and width.
#pragma once

#include <array>
#include <string>

#include "pickers/ui/picker_widgets.h"
#include "styles/style_records.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmArrow : public Picker_Dialog {
    Q_OBJECT
public:
    explicit frmArrow(QWidget* parent = nullptr);

    std::array<QCheckBox*, 2> chkArrow{};
    QLineEdit* txtKakudo;
    QLineEdit* txtLWidthRatio;
    QLineEdit* txtLWidthPlus;
    std::array<QRadioButton*, 2> optArrow{};
    std::array<Sample_Box*, 2> picArrow{};
    QPushButton* Command1;
    QPushButton* Command2;
};

// Edits an arrow record.  A check box whose caption is empty is hidden (its
// flag comes back unchanged).  True and the record changed after OK, false
// and it as it was.
bool Show_Arrow_Dialog(Arrow_Info& arrow, const std::string& start_caption, const std::string& end_caption,
                       QWidget* owner = nullptr);
