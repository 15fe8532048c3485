// The small dialogs every window opens through the launchers of
// launchers.h: the list choice and the thinning tolerances.  OK closes the
// dialog accepted; Cancel and the close box close it rejected.
#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// frmSelectList: a title line, a drop-down list, OK and Cancel.
class frmSelectList : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectList(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QComboBox* cboList;
    QPushButton* cmdOK;
    QPushButton* cmdCencel;

protected:
    void showEvent(QShowEvent* e) override;
};

// frmSmootingLineIn: the point spacing and the smallest loop size of line
// thinning.
class frmSmootingLineIn : public QDialog {
    Q_OBJECT
public:
    explicit frmSmootingLineIn(QWidget* parent = nullptr);

    QGroupBox* framSize[2];
    QLineEdit* txtSize[2];
    QLabel* lblUnit[2];
    QLabel* lblExplanation;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OK_Click();
};
