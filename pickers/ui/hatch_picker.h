// The fill picker frmHatchSelecter "ハッチ設定" (a Tile_Pattern: ten kinds of
// pattern, colour, spacing, dot and mark size, background, hatch line and
// mark) and the editor of the mark of mark tilings and cross parts,
// frmHatch_Mark "ハッチ記号設定".
#pragma once

#include <array>
#include <cstdint>

#include "pickers/ui/picker_widgets.h"
#include "pictures/picture_refs.h"
#include "styles/style_records.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmHatchSelecter : public Picker_Dialog {
    Q_OBJECT
public:
    // Edits a copy of the fill.
    explicit frmHatchSelecter(const Tile_Pattern& start, QWidget* parent = nullptr);

    std::array<QRadioButton*, 10> optTile{};
    QGroupBox* framCol;
    Sample_Box* picColor;
    QGroupBox* framLine;
    Sample_Box* picLine;
    QGroupBox* framDensity;
    QComboBox* cboDensity;
    QGroupBox* framPointSize;
    QComboBox* cboSize;
    QGroupBox* framBack;
    Sample_Box* picBGCol;
    std::array<QRadioButton*, 2> optBGCol{};
    QGroupBox* framMark;
    Sample_Box* picMark;
    Sample_Box* picSample;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    const Tile_Pattern& Tile() const { return tile_; }
    void Draw_Sample();

private:
    void Kind_Chosen(int kind);
    void Show_Size();
    Tile_Pattern tile_;  // the window's own copy, written back on OK
    Picture_Uses_Follower follower_{tile_};
    bool loading_ = true;
};

// Edits a fill: true and the record changed, or false and it as it was.
bool Show_Hatch_Dialog(Tile_Pattern& tile, QWidget* owner = nullptr);

class frmHatch_Mark : public Picker_Dialog {
    Q_OBJECT
public:
    // Edits a copy of the mark.
    explicit frmHatch_Mark(const Cross_Mark& start, QWidget* parent = nullptr);

    QLineEdit* txtKakudo;
    QGroupBox* framShape;
    std::array<QRadioButton*, 3> optMark{};
    std::array<QGroupBox*, 3> framMarkSelecter{};
    Sample_Box* picMark;
    Sample_Box* picLineCol;
    QComboBox* cboFontName;
    QLineEdit* txtWordMark;
    Sample_Box* picGazo;
    QPushButton* cmdGazo;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The copy being edited.
    const Cross_Mark& Mark() const { return mark_; }

private:
    void Kind_Chosen(int kind);
    void Draw_Sample();
    Cross_Mark mark_;
    Picture_Uses_Follower follower_{mark_};
};

// Edits the mark of a mark tiling or a cross part: true and the mark
// changed, or false and it as it was.
bool Show_Hatch_Mark_Dialog(Cross_Mark& mark, QWidget* owner = nullptr);

// The picture sample of the mark editors: "×" without a picture, else the
// picture centred, its longer side 0.9 of the box's smaller side.
void Show_Picture_Sample(Sample_Box* box, int32_t picture);
