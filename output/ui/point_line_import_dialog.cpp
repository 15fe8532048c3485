/*
 * Collects two-column coordinate rows from the clipboard or a CSV file for the figure panel.
 * Preview and import both go through Read, which packs the state of the controls into a
 * PointLine_Source and leaves the parsing to Read_PointLine_Data. A preview only fills the message
 * list, while an import stores the text and accepts the dialog. Show_PointLine_Import then copies
 * text and order out before the dialog is destroyed.
 */
#include "output/ui/point_line_import_dialog.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/message_list.h"
#include "common/ui/code_page_box.h"
#include "common/ui/csv_file_box.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "common/ui/placement.h"
#include "mapdata/map_data.h"
#include "output/figure_import.h"

// kind_ comes from the map and has to be set before the order captions are made from it. The
// clipboard source may be an empty function, so it is tested before each call. The clipboard
// button starts checked only when the source yields non-empty text; otherwise the file button
// does.
frmPrintFig_PointLineAdd::frmPrintFig_PointLineAdd(const Map_Info& map, Clipboard_Text_Source clipboard,
                                                   QWidget* parent)
    : QDialog(parent), kind_(int16_t(map.Coordinate.System)), clipboard_(std::move(clipboard)) {
    setObjectName("frmPrintFig_PointLineAdd");
    Size_Twips(this, 5400, 3600);
    setFixedSize(size());
    auto* method = Put<QGroupBox>(this, "framMethod", "取り込み方法", 120, 60, 5160, 1320);
    optMethod[1] = Put<QRadioButton>(method, Indexed("optMethod", 1), "クリップボードから", 120, 270, 2400, 300);
    optMethod[0] = Put<QRadioButton>(method, Indexed("optMethod", 0), "CSVファイルから", 120, 600, 2400, 300);
    FileSelect = Put<QLineEdit>(method, "FileSelect", nullptr, 120, 930, 4200, 300);
    FileSelect_Button = Put_Button(method, "FileSelect_Button", "...", 4380, 930, 600, 300);
    Connect_Csv_File_Box(FileSelect, FileSelect_Button, optMethod[0]);
    auto* sort = Put<QGroupBox>(this, "framSort", "並び順", 120, 1440, 5160, 660);
    for (int i = 0; i < 2; ++i) {
        optSort[i] = Put<QRadioButton>(sort, Indexed("optSort", i), Qs(PointLine_Sort_Caption(i, kind_)), 120 + i * 2500,
                                       270, 2300, 300);
    }
    optSort[0]->setChecked(true);
    lblZahyo = Put<QLabel>(this, "lblZahyo", Qs(PointLine_Datum_Label(map.Coordinate.Datum)), 120, 2220, 5160, 300);
    cmdPreview = Put_Button(this, "cmdPreview", "プレビュー", 120, 2700, 1215, 420);
    cmdOK = Put_Button(this, "cmdOK", "取り込み", 1440, 2700, 1215, 420);
    cmdCancel = Put_Button(this, "cmdCancel", "キャンセル", 2760, 2700, 1215, 420);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 4080, 2700, 1215, 420);
    (clipboard_ && !clipboard_(false).value_or("").empty() ? optMethod[1] : optMethod[0])->setChecked(true);

    // Works on a local table and leaves XY_PointLine_STR alone. The source is read anew at each
    // press, so a later import can differ from what was previewed.
    connect(cmdPreview, &QPushButton::clicked, this, [this] {
        String_Table t;
        std::string message;
        if (!Read(t, message)) {
            if (!message.empty()) MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);  // empty: stopped
            return;
        }
        // The list header and data are shared by the whole program, so both are replaced before
        // the list is shown.
        Message_List_Header = {{PointLine_Column_Title(0, Sort(), kind_), false, -1},
                               {PointLine_Column_Title(1, Sort(), kind_), false, -1}};
        Message_List_Data.clear();
        for (int32_t i = 0; i < t.Dim1; ++i) Message_List_Data.push_back({t.Cell(i, 0), t.Cell(i, 1)});
        Show_Message_List(windowTitle().toStdString() + "読み込み", true);
    });
    // On failure the dialog stays open and the user can choose another source or order.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        String_Table t;
        std::string message;
        if (!Read(t, message)) {
            if (!message.empty()) MsgBox(message, Box_Buttons::OK, Box_Icon::Exclamation);  // empty: stopped
            return;
        }
        XY_PointLine_STR = PointLine_Text(t);
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 452); });
}

int32_t frmPrintFig_PointLineAdd::Sort() const { return optSort[1]->isChecked() ? 1 : 0; }

// The controls are not changed, and false with an empty message means the user stopped the
// reading.
bool frmPrintFig_PointLineAdd::Read(String_Table& table, std::string& message) const {
    PointLine_Source s;
    s.Method = optMethod[0]->isChecked() ? 0 : 1;
    if (s.Method == 1 && clipboard_) {
        // No value means stopped, which differs from an empty clipboard: both give an empty text,
        // but only the first sets Clipboard_Stopped.
        const std::optional<std::string> text = clipboard_(true);
        s.Clipboard_Text = text.value_or("");
        s.Clipboard_Stopped = !text;
    }
    s.File_Path = FileSelect->text().toStdString();
    s.Sort = Sort();
    s.Coordinate_Kind = kind_;
    s.Ask_Code_Page = Ask_Code_Page_By_Box;
    return Read_PointLine_Data(s, table, message);
}

// The event is refused and the cancel button closes the dialog instead, so every way of closing
// ends in reject().
void frmPrintFig_PointLineAdd::closeEvent(QCloseEvent* e) {
    e->ignore();
    cmdCancel->click();
}

// On cancel, text and sort keep the caller's values.
bool Show_PointLine_Import(QWidget* parent, const std::string& caption, const Map_Info& map,
                           Clipboard_Text_Source clipboard, std::string& text, int32_t& sort) {
    frmPrintFig_PointLineAdd d(map, std::move(clipboard), parent);
    d.setWindowTitle(Qs(caption));
    if (Run_Modal(d) != QDialog::Accepted) return false;
    text = d.XY_PointLine_STR;
    sort = d.Sort();
    return true;
}
