// The options dialog frmCngValue ("既定値の変更"): the general options on
// its first tab, the map editor's on the second.  OK writes the options
// (accepted); Cancel and the close box write nothing (rejected);
// "初期値に戻す" shows the factory values without applying them.
#pragma once

#include <QDialog>

#include "mainwindow/option_values.h"
#include "mainwindow/program_places.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class Sample_Box;

class frmCngValue : public QDialog {
    Q_OBJECT
public:
    explicit frmCngValue(const Program_Places& places, QWidget* parent = nullptr);

    QTabWidget* SSTab1;
    QRadioButton* optMapFolder[2];
    QCheckBox* chkMapEditorOption[2];
    QLineEdit* TxtObjectNamePrinting_Maxmun;
    QCheckBox* chkNonEditingLine_Flag;
    QPushButton* picMEDLinecol[8];
    QLineEdit* txtObjNameSize;
    QLineEdit* txtAttrSize;
    QListWidget* lstCompatiWord;
    QLineEdit* txtCompatiWord;
    QPushButton* cmdCompatiWord[2];
    QComboBox* cboBaseFont;
    QLineEdit* txtReprint_Time_Limit;
    QRadioButton* optIdoKedoPattern[2];
    QCheckBox* chkAutodistinction;
    QCheckBox* chkSinKyuCharacter;
    Sample_Box* picMark;
    QComboBox* cboSize;
    QLineEdit* txtHeader;
    QComboBox* cboMinimumLineWidth;
    QSlider* SliderBackImageSpeed;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* cmdInitial;
    QPushButton* cmdHelp;

    // The values the controls hold now.
    Option_Dialog_Values Values() const;
    void Show_Options_In_Dialog(const Option_Dialog_Values& v);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Draw_Compass_Sample();
    void Set_Color(int i, int32_t colour);

    Program_Places places_;
    int32_t compass_shape_ = 11;
    int32_t colors_[8] = {};
    bool filling_ = false;
};
