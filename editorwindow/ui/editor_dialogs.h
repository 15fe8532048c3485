// The small dialogs of the map editor: the real distance of the two-point
// scale (frmSclInput, hidden rather than closed so its boxes keep what was
// typed) and the map's precision (frmMapEditorOption).
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "mapdata/map_data.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

class frmSclInput : public QDialog {
public:
    explicit frmSclInput(QWidget* parent = nullptr);
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* txtDistance;
    QLineEdit* txtScaleUnit;
    QPushButton* Command1;
    QPushButton* Command2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void OK_Click();
    void Cancel_Click();
    int16_t step_ = 0;
};

// Shows the dialog modally with the boxes filled; true after OK with what
// they hold.
bool Show_Scale_Input(frmSclInput& dialog, std::string& distance, std::string& unit);

class frmMapEditorOption : public QDialog {
public:
    frmMapEditorOption(Map_Precision_Info& precision, QWidget* parent = nullptr);
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QRadioButton* optMapDistance[3];
    QRadioButton* optMapDirection[2];
    QPushButton* Command7;
    QPushButton* Command8;

private:
    Map_Precision_Info& precision_;
};

// Shows the precision dialog; true when OK changed the record.
bool Show_Map_Precision(Map_Precision_Info& precision, QWidget* parent);
