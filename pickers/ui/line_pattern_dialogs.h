// The line pattern pickers: the presets frmLPatBasic "基本ラインパターン", the designer
// frmMakeLinePattern "ラインパターン設定" and its five part editors (solid line,
// broken line, double line, cross parts, line ends), which edit the
// designer's working copy.  Show_LinePattern_Dialog is how every caller
// chooses a line style.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

#include "pickers/ui/picker_widgets.h"
#include "styles/style_records.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;
class Sample_Box;

// Which line description the solid and broken editors edit: the pattern's
// main line, or the centre line of its double line.
enum class Line_Target { Main, Center };

// The 21 presets as drawn samples; a click takes one in the chosen colour.
class frmLPatBasic : public Picker_Dialog {
    Q_OBJECT
public:
    explicit frmLPatBasic(QWidget* parent = nullptr);

    QWidget* picFrame;
    QWidget* picBack;
    std::array<Sample_Box*, 21> picLine{};
    std::array<QLabel*, 21> lblTag{};
    QScrollBar* VScroll;
    Sample_Box* picCol;
    QPushButton* cmdDeatil;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;
    QString Tag;  // "DETAIL" after "詳細設定へ"
    // The preset taken, in the chosen colour.
    const Line_Pattern& Chosen() const { return chosen_; }

private:
    void Take(int index);
    Line_Pattern chosen_;
    double row_height_ = 0;  // pixels
};

// A window that edits a working copy it is given: the designer's, which
// its part editors share.
class Line_Pattern_Window : public Picker_Dialog {
    Q_OBJECT
public:
    Line_Pattern_Window(Line_Pattern& work, QWidget* parent, const char* name, const char* caption, double width,
                        double height)
        : Picker_Dialog(parent, name, caption, width, height), work_(work) {}

    Line_Pattern& Work() { return work_; }

protected:
    Line_Pattern& work_;
};

class frmMakeLinePattern : public Line_Pattern_Window {
    Q_OBJECT
public:
    explicit frmMakeLinePattern(Line_Pattern& work, QWidget* parent = nullptr);

    std::array<QRadioButton*, 3> optStyle{};
    QCheckBox* chkXline;
    QCheckBox* chkParallelLine;
    QPushButton* cmdSolidSet;
    QPushButton* cmdBrokenSet;
    QPushButton* cmdCrossLineSet;
    QPushButton* cmdParallelSet;
    QPushButton* cmdEdge;
    QPushButton* cmdDefLine;
    Sample_Box* picSample;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;

    // Sets every control from the working copy.
    void Refresh_From_Working_Copy();

private:
    void Set_Style(int16_t style);
    void Redraw();
};

class frmMakeLineSolidPattern : public Line_Pattern_Window {
    Q_OBJECT
public:
    frmMakeLineSolidPattern(Line_Pattern& work, Line_Target target, QWidget* parent = nullptr);

    QComboBox* cboSize;
    Sample_Box* picColor;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    Line_Target target_;
};

class frmMakeLineBrokenPattern : public Line_Pattern_Window {
    Q_OBJECT
public:
    frmMakeLineBrokenPattern(Line_Pattern& work, Line_Target target, QWidget* parent = nullptr);

    std::array<QCheckBox*, 6> chkUsePart{};
    std::array<QWidget*, 6> picPartsFrame{};
    std::array<QComboBox*, 6> cboPartsLength{};
    std::array<QCheckBox*, 6> chkPartsPrint{};
    std::array<QComboBox*, 6> cboPartsWidth{};
    std::array<Sample_Box*, 6> picPartsCol{};
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void Show_Row(int i);
    Line_Target target_;
};

class frmMakeLineParallelPattern : public Line_Pattern_Window {
    Q_OBJECT
public:
    explicit frmMakeLineParallelPattern(Line_Pattern& work, QWidget* parent = nullptr);

    QComboBox* cboPartsWidth;
    QCheckBox* chkInnerCol;
    Sample_Box* picCol;
    QCheckBox* chkCenterLine;
    QCheckBox* chkCenterLinePat;
    QGroupBox* framCenterLinePat;
    std::array<QRadioButton*, 2> optStyle{};
    QPushButton* cmdSolidSet;
    QPushButton* cmdBrokenSet;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    Line_Pattern saved_;  // the working copy as it was when the editor opened
};

class frmMakeLineCrossPattern : public Line_Pattern_Window {
    Q_OBJECT
public:
    explicit frmMakeLineCrossPattern(Line_Pattern& work, QWidget* parent = nullptr);

    std::array<QCheckBox*, 6> chkUseXPart{};
    std::array<QWidget*, 6> picXPartsFrame{};
    std::array<QComboBox*, 6> cboXlineShape{};
    std::array<QComboBox*, 6> cboXPartsLength{};
    std::array<QComboBox*, 6> cboXPartsWidth{};
    std::array<Sample_Box*, 6> picXPartsCol{};
    std::array<QComboBox*, 6> cboXPartsInterval{};
    std::array<QPushButton*, 6> cmdMark{};
    QLabel* lblWidthHeading;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void Shape_Chosen(int i);
};

class frmMakeLineEdgePattern : public Line_Pattern_Window {
    Q_OBJECT
public:
    explicit frmMakeLineEdgePattern(Line_Pattern& work, QWidget* parent = nullptr);

    std::array<QRadioButton*, 3> optEdge{};
    std::array<QRadioButton*, 3> optConnect{};
    QLineEdit* txtMiterDir;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

// Lets the user choose a line style: the presets first, from there the
// designer.  True and the pattern changed, or false and the pattern as it
// was.  After a preset was taken the preset window stays for the next
// choice (with its colour and scroll place); after Cancel or the designer
// it is rebuilt.
bool Show_LinePattern_Dialog(Line_Pattern& pattern, QWidget* owner = nullptr);

// The line ends and joins of a pattern (cap, join and miter limit) edited
// alone; the pattern changes only on OK.
bool Show_Line_Edge_Dialog(Line_Pattern& pattern, QWidget* owner = nullptr);

// The preset window kept between choices, or null.
frmLPatBasic* Kept_Preset_Window();
void Forget_Preset_Window();
