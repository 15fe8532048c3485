/*
 * Collects the settings for writing each step of a series to image files, checks them, and starts
 * the run. The dialog does no drawing itself: Run fills a request and passes it on with the Writer
 * callback, which Show_Series_Fileout sets before the dialog is run. That callback selects the
 * step, has the output window draw it, and saves the result in the wanted format. Ran and
 * Used_Folder then tell the caller whether to remember the folder.
 */
#include "output/ui/series_fileout_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "attrdata/attribute_data.h"
#include "common/file_util.h"
#include "common/numbers.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/file_dialog.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/placement.h"
#include "draw/image_io.h"
#include "output/metafile_output.h"
#include "output/ui/print_window.h"

frmSeries_Fileout::frmSeries_Fileout(const std::string& title, int32_t steps, const std::string& folder,
                                     QWidget* parent)
    : QDialog(parent), title_(title), steps_(steps) {
    Set_Form(this, "frmSeries_Fileout", QString::fromUtf8("連続表示ファイル出力"), 5520, 4560);
    QGroupBox* f1 = Put<QGroupBox>(this, "Frame1", "出力方法", 120, 60, 2520, 1380);
    const char* methods[3] = {"画像ファイルのみ", "WEBアニメーション", "WEB画像変化"};
    for (int i = 0; i < 3; ++i) {
        optOutMethod[i] = Put<QRadioButton>(f1, Indexed("optOutMethod", i), QString::fromUtf8(methods[i]), 120,
                                            270 + i * 330, 2300, 300);
        // toggled fires for the button being switched off as well as for the one switched on, and
        // only the latter may choose the panels.
        connect(optOutMethod[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) Method_Changed(i);
        });
    }
    QGroupBox* f2 = Put<QGroupBox>(this, "Frame2", "ベース画像ファイル名", 2760, 60, 2640, 660);
    txtBaseFile = Put<QLineEdit>(f2, "txtBaseFile", Qs(title), 120, 270, 2400, 300);
    framMethod[0] = Put<QGroupBox>(this, "framMethod[0]", "出力画像形式", 2760, 780, 2640, 660);
    const char* formats[3] = {"PNG", "EMF", "BMP"};
    for (int i = 0; i < 3; ++i) {
        optOutFormat[i] =
            Put<QRadioButton>(framMethod[0], Indexed("optOutFormat", i), formats[i], 120 + i * 840, 300, 800, 300);
    }
    // Lies on the same rectangle as framMethod[0], so the two must not be visible together;
    // Method_Changed sees to that.
    framMethod[1] = Put<QGroupBox>(this, "framMethod[1]", "コマ移動時間", 2760, 780, 2640, 660);
    cboKomaTime = Put<QComboBox>(framMethod[1], "cboKomaTime", nullptr, 120, 270, 1200, 315);
    cboKomaTime->setEditable(true);
    // The entries run from 0.1 to 1.0 seconds. Index 4 is the fifth, 5 / 10.0 = 0.5 seconds, and
    // the box is editable for other times.
    for (int i = 1; i <= 10; ++i) cboKomaTime->addItem(Qs(General_Number_Text(i / 10.0)));
    cboKomaTime->setCurrentIndex(4);
    Put<QLabel>(framMethod[1], "Label1", "秒", 1400, 300, 400, 270);
    framHtml = Put<QGroupBox>(this, "framHtml", "出力htmlファイル名", 120, 1560, 5280, 660);
    txtHtml = Put<QLineEdit>(framHtml, "txtHtml", "index.html", 120, 270, 5000, 300);
    txtHtml->installEventFilter(this);
    FolderSelectBox = Put<QLineEdit>(this, "FolderSelectBox", Qs(folder), 120, 2400, 4560, 315);
    FolderSelect_Button = Put_Button(this, "FolderSelect_Button", "...", 4740, 2400, 660, 315);
    connect(FolderSelect_Button, &QPushButton::clicked, this, [this] {
        std::string chosen;
        if (Select_Folder_Dialog(this, FolderSelectBox->text().toStdString(), "", chosen))
            FolderSelectBox->setText(Qs(chosen));
    });
    cmdOK = Put_Button(this, "cmdOK", "OK", 1200, 3840, 1215, 420);
    cmdCancel = Put_Button(this, "cmdCancel", "ｷｬﾝｾﾙ", 2520, 3840, 1215, 420);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 3840, 3840, 1215, 420);
    // The defaults are checked after the groups are built, because checking a method fires toggled
    // and Method_Changed then uses framMethod and framHtml.
    optOutFormat[0]->setChecked(true);
    optOutMethod[0]->setChecked(true);
    Method_Changed(0);
    connect(cmdOK, &QPushButton::clicked, this, &frmSeries_Fileout::Run);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 450); });
}

// Method 0 shows the image formats and hides the page name, method 1 shows the frame time and the
// page name. Method 2 matches neither j, so both framMethod groups go and only the page name is
// left.
void frmSeries_Fileout::Method_Changed(int index) {
    for (int j = 0; j < 2; ++j) framMethod[j]->setVisible(j == index);
    framHtml->setVisible(index != 0);
}

// Tidies the page name when its box loses the focus. The event is still passed on, as the line
// edit needs it for its own focus handling.
bool frmSeries_Fileout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtHtml && event->type() == QEvent::FocusOut)
        txtHtml->setText(Qs(Series_Html_Name(txtHtml->text().toStdString())));
    return QDialog::eventFilter(watched, event);
}

// Builds the request from the controls and runs it. A failed check or a refused replacement
// returns early, with nothing written and the dialog still open for correction; once the output
// has run, the dialog closes whether it succeeded or not.
void frmSeries_Fileout::Run() {
    Series_Output_Request r;
    for (int i = 0; i < 3; ++i) {
        if (optOutMethod[i]->isChecked()) r.Method = Series_Method(i);
        if (optOutFormat[i]->isChecked()) r.Kind = Series_Image_Kind(i);
    }
    r.Base = txtBaseFile->text().toStdString();
    if (r.Base.empty()) {
        Show_MsgBox("ベース画像ファイル名を設定してください。", 1);
        return;
    }
    // The page name takes its extension also when the box was never left.
    txtHtml->setText(Qs(Series_Html_Name(txtHtml->text().toStdString())));
    r.Html = txtHtml->text().toStdString();
    // Both names are checked whatever the method is. The first one with a problem is shown with
    // its reason, and the run stops there.
    for (const std::string& name : {r.Base, r.Html})
        if (const std::string why = Series_Name_Problem(name); !why.empty()) {
            Show_MsgBox(name + "\r\n" + why, 1);
            return;
        }
    // Trailing slashes are cut, so "/tmp/out//" becomes "/tmp/out". The size test keeps a lone "/"
    // as the root folder.
    r.Folder = FolderSelectBox->text().toStdString();
    while (r.Folder.size() > 1 && r.Folder.back() == '/') r.Folder.pop_back();
    r.Seconds = Lenient_Number_Value(cboKomaTime->currentText().toStdString());
    r.Steps = steps_;
    // One question before the first of the run's files that exists is
    // replaced: the images of an earlier run as well as its page.
    for (const std::string& file : Series_Output_Files(r))
        if (File_Exist(file)) {
            if (!Ask_Replace(file)) return;
            break;
        }
    r.Title = title_;
    r.Captions = Captions;
    const Series_Output_Result result = Run_Series_Output(r, Writer);
    for (const std::string& m : result.Messages) Show_MsgBox(m, 1);
    // Set on failure too, whereas Used_Folder is filled only on success. A failed run therefore
    // leaves the window's image folder as it was.
    Ran = true;
    if (result.Ok) {
        Show_MsgBox("ファイルに出力しました。", 0);
        Used_Folder = r.Folder;
        if (!result.Page_Path.empty()) Open_by_Association(result.Page_Path);
    } else {
        Show_MsgBox("問題がありました。", 1);
    }
    accept();
}

// Does nothing without attribute data, a step variable to drive, or a valid current series set; a
// negative set number is tested before the cast to size_t, which would make it huge.
void Show_Series_Fileout(frmPrint& w) {
    const Print_Window_Source& s = w.Source();
    if (!s.Attr || !s.Series_Step) return;
    Attribute_Data& ad = *s.Attr;
    const int32_t set = ad.Data_Info.Current_Series_Set;
    if (set < 0 || std::size_t(set) >= ad.Series_Sets.size()) return;
    const Series_Set& ss = ad.Series_Sets[std::size_t(set)];
    frmSeries_Fileout d(ss.Title, ss.Num, w.Image_Save_Folder(), &w);
    d.Captions = Series_Step_Captions(ad, set);
    // Captures w and s by reference, which holds because the dialog calls it only while Run_Modal
    // below is running. It returns false after telling the user why a step could not be saved.
    d.Writer = [&w, &s](int32_t step, const std::string& path, Series_Image_Kind kind, int32_t& width,
                        int32_t& height) {
        *s.Series_Step = step;
        std::string error;
        if (kind == Series_Image_Kind::EMF) {
            const Metafile_Output m = w.View_Metafile(Metafile_Kind::EMF);
            width = w.Canvas_Width(), height = w.Canvas_Height();
            // The && order matters: no file is written when the metafile could not be made.
            if (m.Ok() && Write_Output_File(path, m.Bytes, error)) return true;
            Show_MsgBox(path + "は保存できませんでした。", 1);
            return false;
        }
        // Redraws the canvas for the new step. It must come before the size is read and the pixels
        // are saved, or the file would show the step before.
        w.Re_Mapping();
        width = w.Map_Canvas().width(), height = w.Map_Canvas().height();
        if (kind == Series_Image_Kind::BMP) {
            if (Save_BMP(w.Map_Canvas(), path, error)) return true;
            Error_Message(error);
            return false;
        }
        if (Save_PNG(w.Map_Canvas(), path).Ok()) return true;
        Show_MsgBox(path + "は保存できませんでした。", 1);
        return false;
    };
    Run_Modal(d);
    if (d.Ran && !d.Used_Folder.empty()) w.Image_Save_Folder() = d.Used_Folder;
}
