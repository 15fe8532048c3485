// The start dialogue frmStartDialogue: the ways to begin work, the recent
// data files, the version window, help, Cancel into an empty main window
// and 終了.  It only records the choice; the main window carries it out.
#pragma once

#include <QDialog>
#include <array>

#include "common/program_settings.h"
#include "mainwindow/update_check.h"

class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;

class frmStartDialogue : public QDialog {
    Q_OBJECT
public:
    frmStartDialogue(const std::array<File_History_Entry, File_History_Num>& history, const Web_Site& web,
                     QWidget* parent = nullptr);

    QGroupBox* Frame1;
    QRadioButton* optAttribute[7];
    QListWidget* lstLatestData;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdEnd;
    QPushButton* cmdNew;
    QPushButton* cmdHelp;

    // The choice (index of optAttribute), the recent row (-1 none) and
    // whether 終了 was pressed (its caption reads "END" then).
    int32_t Choice() const { return choice_; }
    int32_t Recent_Row() const { return row_; }
    bool Program_End() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OK_Click();
    void Cancel_Click();
    void End_Click();
    void Option_Click(int index);

    Web_Site web_;
    int32_t choice_ = -1;
    int32_t row_ = -1;
};

// Whether a choice is offered (every one is in this build).
bool Start_Choice_Available(int index);
