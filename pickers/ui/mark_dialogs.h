// The mark editor frmMark_Set "記号設定" (a Mark_Info: a built-in shape, a
// word or a picture, with its size, angle, fill, outline and the box behind
// it) and the mark shape chooser frmMark_Select "記号の指定".
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pickers/ui/picker_widgets.h"
#include "pictures/picture_refs.h"
#include "styles/style_records.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmMark_Set : public Picker_Dialog {
    Q_OBJECT
public:
    // Edits a copy of the mark.
    explicit frmMark_Set(const Mark_Info& start, QWidget* parent = nullptr);

    std::array<QRadioButton*, 3> optMark{};
    std::array<QGroupBox*, 3> framMarkSelecter{};
    Sample_Box* picMark;
    Sample_Box* Picture2;
    QLineEdit* txtWordMark;
    QPushButton* cmdWordFont;
    Sample_Box* picGazo;
    QPushButton* cmdGazo;
    Sample_Box* Picture1;
    Sample_Box* picBGColor;
    Sample_Box* picWakuLine;
    QComboBox* cboSize;
    QLineEdit* txtKakudo;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;

    void Refresh_Mark_Samples();
    // The copy being edited.
    const Mark_Info& Mark() const { return mark_; }

private:
    int Chosen_Kind() const;
    void Set_Fill_Color(int32_t colour);
    Mark_Info mark_;
    Picture_Uses_Follower follower_{mark_};
};

// Edits a mark: true and the mark changed, or false and it as it was.
bool Show_Mark_Dialog(Mark_Info& mark, QWidget* owner = nullptr);

class frmMark_Select : public Picker_Dialog {
    Q_OBJECT
public:
    explicit frmMark_Select(QWidget* parent = nullptr);

    std::vector<Sample_Box*> picMark;
    std::vector<QLabel*> lblCaption;
    QPushButton* cmdCancel;
    int16_t nindex = -1;  // the chosen shape; while open, the one shown hovered

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Hover(int index);
};

// The shape the user clicks in the chooser, or -1 after Cancel.
int32_t Show_Mark_Shape_Dialog(QWidget* owner = nullptr);
