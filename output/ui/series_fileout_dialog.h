// The series file output dialog frmSeries_Fileout ("連続表示ファイル出力"):
// every step of the current series set as a numbered image and, on request,
// the animation or mouse-over page beside the images.
#pragma once

#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "output/series_output.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmSeries_Fileout : public QDialog {
    Q_OBJECT
public:
    // The series set's title and step count, the folder to start in.
    frmSeries_Fileout(const std::string& title, int32_t steps, const std::string& folder, QWidget* parent = nullptr);

    std::array<QRadioButton*, 3> optOutMethod{};
    std::array<QRadioButton*, 3> optOutFormat{};
    std::array<QGroupBox*, 2> framMethod{};
    QGroupBox* framHtml = nullptr;
    QLineEdit* txtBaseFile = nullptr;
    QComboBox* cboKomaTime = nullptr;
    QLineEdit* txtHtml = nullptr;
    QLineEdit* FolderSelectBox = nullptr;
    QPushButton* FolderSelect_Button = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

    // What the run writes each step with, and the step captions of the page.
    Series_Step_Writer Writer;
    std::vector<std::string> Captions;
    // After a run: the folder used (for the window's image folder).
    std::string Used_Folder;
    bool Ran = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Method_Changed(int index);
    void Run();
    std::string title_;
    int32_t steps_ = 0;
};

class frmPrint;
// The output window's series file output: the dialog on the current series
// set, each step drawn in the window and saved from its canvas (a metafile
// drawn anew); the window shows the last step afterwards.
void Show_Series_Fileout(frmPrint& window);
