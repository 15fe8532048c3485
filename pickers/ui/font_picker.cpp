/*
 * Edits a private copy of a font record in one window that is reused for the whole run.
 * Show_Font_Dialog loads the record with Set_From, runs the window and copies the result back only
 * if it was confirmed. Face, size, colour, style and angle pass from the controls into the copy
 * through Refresh, which also redraws the sample; the fill and the frame line are edited in the
 * copy directly by their own dialogs. Constructing the window also fills the shared
 * Font_Name_List.
 */
#include "pickers/ui/font_picker.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "common/ui/desktop_open.h"
#include "common/ui/placement.h"
#include "common/ui/wait_cursor.h"
#include "draw/draw_context.h"
#include "draw/text_draw.h"
#include "pickers/ui/color_picker.h"
#include "pickers/ui/hatch_picker.h"
#include "pickers/ui/line_pattern_dialogs.h"
#include "styles/edit_records.h"
#include "styles/picker_rules.h"

namespace {

std::vector<std::string> Screen_Font_Names() {
    std::vector<std::string> names;
    for (const QString& f : QFontDatabase::families()) names.push_back(Ss(f));
    return names;
}

}  // namespace

frmFontSelect::frmFontSelect(QWidget* parent) : Picker_Dialog(parent, "frmFontSelect", "フォントの設定", 6360, 4080) {
    {
        // Printers here offer no font list of their own: every screen font
        // is offered.
        Wait_Cursor busy;
        // This has to come before the face box is made, because that box takes its entries from
        // the list.
        Font_Name_List = Build_Font_Name_List(Screen_Font_Names(), {}, false);
        busy.End();
    }
    QGroupBox* face = Put<QGroupBox>(this, "framFontName", "フォント", 120, 120, 3000, 660);
    // A copy is sorted, so Font_Name_List keeps the order it was built in.
    std::vector<std::string> sorted = Font_Name_List;
    std::sort(sorted.begin(), sorted.end());
    cboFontName = Put_Combo(face, "cboFontName", false, sorted, 120, 270, 2760, 330);
    Set_Combo_DropWidth(cboFontName);
    framFontSize = Put<QGroupBox>(this, "framFontSize", "サイズ", 3240, 120, 1560, 660);
    cboFontSize = Put_Combo(framFontSize, "cboFontSize", true, Font_Size_List(), 120, 270, 960, 330);
    Put<QLabel>(framFontSize, {}, "％", 1140, 330, 300, 255);
    framFontColor = Put<QGroupBox>(this, "framFontColor", "文字色", 4920, 120, 1320, 660);
    picColor = new Sample_Box(framFontColor, "picColor", 240, 270, 840, 300);
    framAcc = Put<QGroupBox>(this, "framAcc", "飾り", 120, 840, 6120, 660);
    chkItalic = Put<QCheckBox>(framAcc, "chkItalic", "イタリック", 120, 300, 1320, 300);
    chkBold = Put<QCheckBox>(framAcc, "chkBold", "強調", 1500, 300, 960, 300);
    chkUnderLine = Put<QCheckBox>(framAcc, "chkUnderLine", "下線", 2520, 300, 960, 300);
    Put<QLabel>(framAcc, {}, "回転角度　　　　　度", 3600, 330, 2400, 255);
    txtKakudo = Put<QLineEdit>(framAcc, "txtKakudo", nullptr, 4380, 270, 780, 330);
    framBackGround = Put<QGroupBox>(this, "framBackGround", "文字背景", 120, 1560, 6120, 660);
    Put<QLabel>(framBackGround, {}, "背景", 120, 330, 600, 255);
    picBGColor = new Sample_Box(framBackGround, "picBGColor", 720, 270, 1800, 300);
    Put<QLabel>(framBackGround, {}, "枠線種", 2760, 330, 840, 255);
    picWakuLine = new Sample_Box(framBackGround, "picWakuLine", 3600, 270, 2280, 300);
    picSample = new Sample_Box(this, "picSample", 120, 2340, 6120, 1080);
    cmdOK = Put_Button(this, "cmdOK", "OK", 2640, 3570, 1080, 375);
    Command2 = Put_Button(this, "Command2", "キャンセル", 3840, 3570, 1080, 375);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 5040, 3570, 1080, 375);
    Cancel_Button = Command2;

    // activated, like clicked on the check boxes below, is not emitted when code sets the value.
    // Set_From can therefore load the controls one by one without a half-loaded state being
    // written into the copy.
    connect(cboFontName, &QComboBox::activated, this, [this] { Refresh(); });
    connect(cboFontSize, &QComboBox::activated, this, [this] { Refresh(); });
    connect(cboFontSize->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // The corrected text goes back into the box first, because Refresh reads the size from
        // there.
        cboFontSize->setEditText(Qs(Correct_Font_Size_Text(Ss(cboFontSize->currentText()))));
        Refresh();
    });
    connect(txtKakudo, &QLineEdit::editingFinished, this, [this] {
        // The box is rewritten with the number as parsed, so what the user sees is what Refresh
        // reads. setText does not emit editingFinished, so the handler does not trigger itself.
        txtKakudo->setText(Qs(Box_Number_Text(Box_Number(Ss(txtKakudo->text())))));
        Refresh();
    });
    for (QCheckBox* c : {chkItalic, chkBold, chkUnderLine})
        connect(c, &QCheckBox::clicked, this, [this] { Refresh(); });
    connect(picColor, &Sample_Box::clicked, this, [this] {
        int32_t c = 0;
        if (!Show_Color_Dialog(c, this)) return;
        // The colour box itself holds the choice until Refresh copies it into the record.
        picColor->Set_Color(c);
        Refresh();
    });
    connect(picBGColor, &Sample_Box::clicked, this, [this] {
        if (Show_Hatch_Dialog(font_.Background, this)) picBGColor->Show_Tile_Sample(font_.Background);
    });
    connect(picWakuLine, &Sample_Box::clicked, this, [this] {
        if (Show_LinePattern_Dialog(font_.Frame, this)) picWakuLine->Show_Line_Sample(font_.Frame);
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { Finish(true); });
    connect(Command2, &QPushButton::clicked, this, [this] { Finish(false); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 406); });
    Enter_Moves_Focus_To(cmdOK);
}

void frmFontSelect::Set_From(const Font_Info& f) {
    font_ = f;
    // A face that is not in the list gives index -1, which leaves the box without a selection;
    // Refresh relies on that to tell it from a chosen face.
    cboFontName->setCurrentIndex(cboFontName->findText(Qs(f.Face)));
    cboFontSize->setEditText(Qs(Box_Number_Text(f.Size)));
    picColor->Set_Color(f.Color);
    // The record's flags mean on only when they equal -1: a stored 1 shows as unchecked. Refresh
    // writes back just -1 or 0.
    chkBold->setChecked(f.Bold == -1);
    chkItalic->setChecked(f.Italic == -1);
    chkUnderLine->setChecked(f.Underline == -1);
    txtKakudo->setText(Qs(Box_Number_Text(float(f.Angle))));
    picBGColor->Show_Tile_Sample(f.Background);
    picWakuLine->Show_Line_Sample(f.Frame);
}

void frmFontSelect::Refresh() {
    // While the window is hidden the controls may belong to an earlier record, so they must not
    // reach the copy.
    if (!shown_) return;
    Font_Info& f = font_;
    f.Italic = chkItalic->isChecked() ? -1 : 0;
    f.Bold = chkBold->isChecked() ? -1 : 0;
    f.Underline = chkUnderLine->isChecked() ? -1 : 0;
    f.Color = picColor->Color();
    // A face the list does not offer (a font missing here) is kept.
    if (cboFontName->currentIndex() >= 0) f.Face = Ss(cboFontName->currentText());
    f.Size = Box_Number(Ss(cboFontSize->currentText()));
    f.Angle = Whole_Degrees(Box_Number(Ss(txtKakudo->text())));
    // The sample text depends on the face, so it is made after the face has been settled above.
    sample_text_ = Font_Sample_Text(f.Face);
    QImage img = picSample->Blank();
    {
        // The inner block destroys the painter before the finished image is handed to the sample
        // box.
        QPainter painter(&img);
        Draw_Canvas dc(painter, Current_Draw_Context);
        Draw_Text(img.width() / 2.0, img.height() / 2.0, sample_text_, 1, 1, f, dc, 1, 0, 0);
    }
    picSample->Show_Image(img);
}

void frmFontSelect::showEvent(QShowEvent* e) {
    Picker_Dialog::showEvent(e);
    // The flag has to be set before Refresh, which would otherwise return at once. This call draws
    // the first sample for the record that Set_From loaded.
    shown_ = true;
    Set_Combo_ListCount(cboFontName, 16);
    Refresh();
}

void frmFontSelect::hideEvent(QHideEvent* e) {
    // Cleared before the base class runs, so that a Refresh triggered during hiding does nothing.
    shown_ = false;
    Picker_Dialog::hideEvent(e);
}

// The first call creates a widget, so the QApplication must already exist by then.
frmFontSelect& Font_Window() {
    // Kept for the whole run, as the font list it built.
    static frmFontSelect* window = new frmFontSelect;
    return *window;
}

bool Show_Font_Dialog(Font_Info& font, QWidget* owner) {
    frmFontSelect& w = Font_Window();
    // There is one window and one copy, so this must not be called while the window is open:
    // loading another record would replace the one being edited.
    w.Set_From(font);
    if (!Run_Picker(w)) return false;
    font = w.Font();
    return true;
}

std::vector<std::string> Get_Font_Name_List_Sorted() {
    // Called for its side effect alone: making the window on first use fills Font_Name_List, which
    // is then copied and sorted.
    Font_Window();
    std::vector<std::string> sorted = Font_Name_List;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}
