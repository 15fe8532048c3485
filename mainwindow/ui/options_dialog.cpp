/*
 * Builds the program's settings dialog, with a general tab and a map editor tab, and carries its
 * result back to the current settings. The constructor creates the controls, connects them and
 * then fills them from Current_Program_Settings. The settings travel as one Option_Dialog_Values:
 * Show_Options_In_Dialog spreads it over the controls, and Values gathers it again when OK hands
 * it to Apply_Option_Dialog. The colours and the compass shape have no control that can be read
 * back, so colors_ and compass_shape_ hold them beside their swatches. filling_ marks changes of
 * the word box that must not be written into the word list.
 */
#include "mainwindow/ui/options_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

#include "common/ui/form_builder.h"
#include "common/numbers.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/file_dialog.h"
#include "common/ui/launchers.h"
#include "common/ui/placement.h"
#include "draw/draw_context.h"
#include "mainwindow/program_startup.h"
#include "pickers/ui/font_picker.h"
#include "pickers/ui/mark_dialogs.h"
#include "pickers/ui/picker_widgets.h"
#include "styles/style_presets.h"

namespace {

// The literals must reach this as UTF-8, or the Japanese captions come out garbled.
QString T(const char* s) { return QString::fromUtf8(s); }

// Takes red from the lowest byte, green from the next and blue from the third, the reverse of Qt's
// own RGB integers. 0x00FF8000 gives red 0, green 128 and blue 255; bits above the third byte are
// ignored.
QColor To_QColor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

// Every control has to exist before the fill at the end, because Show_Options_In_Dialog writes to
// all of them without null checks.
frmCngValue::frmCngValue(const Program_Places& places, QWidget* parent) : QDialog(parent), places_(places) {
    Set_Form(this, "frmCngValue", T("既定値の変更"), 7200, 6600);
    SSTab1 = Put<QTabWidget>(this, "SSTab1", nullptr, 120, 120, 6960, 5820);
    // The two pages start without a parent; addTab gives them to the tab widget, which then
    // deletes them.
    auto* general = new QWidget;
    auto* editor = new QWidget;
    SSTab1->addTab(general, T("全般"));
    SSTab1->addTab(editor, T("マップエディタ"));

    // ---- the general tab ----
    auto* framMapFolder = Put<QGroupBox>(general, {}, T("地図ファイルのフォルダ"), 120, 120, 3360, 900);
    // The array position is the stored MapFolder value, 0 or 1. Radio buttons exclude each other
    // within one parent, so this pair and the latitude/longitude pair each need their own group
    // box.
    const char* folders[2] = {"ZorvelaフォルダのMAPフォルダ", "最後に指定したフォルダ"};
    for (int i = 0; i < 2; ++i) {
        optMapFolder[i] =
            Put<QRadioButton>(framMapFolder, Indexed("optMapFolder", i), T(folders[i]), 120, 270 + i * 300, 3120, 270);
    }
    auto* framIdoKedo = Put<QGroupBox>(general, {}, T("緯度経度の表示"), 3600, 120, 3120, 900);
    const char* patterns[2] = {"度分秒", "10進数"};
    for (int i = 0; i < 2; ++i) {
        optIdoKedoPattern[i] = Put<QRadioButton>(framIdoKedo, Indexed("optIdoKedoPattern", i), T(patterns[i]), 120,
                                                 270 + i * 300, 2880, 270);
    }
    Put<QLabel>(general, {}, "基本フォント", 120, 1170, 1500, 255);
    cboBaseFont = Put<QComboBox>(general, "cboBaseFont", nullptr, 1680, 1110, 3000, 330);
    // Editable, so that a stored font name missing from the list can still be shown and read back
    // as text.
    cboBaseFont->setEditable(true);
    // The entries of the font window's list.
    for (const std::string& f : Get_Font_Name_List_Sorted()) cboBaseFont->addItem(Qs(f));
    Set_Combo_ListCount(cboBaseFont, 16);
    Put<QLabel>(general, {}, "再描画の時間制限（秒）", 120, 1590, 2280, 255);
    txtReprint_Time_Limit = Put<QLineEdit>(general, "txtReprint_Time_Limit", nullptr, 2460, 1530, 900, 330);
    Put<QLabel>(general, {}, "最小線幅", 3600, 1590, 960, 255);
    cboMinimumLineWidth = Put<QComboBox>(general, "cboMinimumLineWidth", nullptr, 4620, 1530, 1500, 330);
    // The entry's position, not its text, is what MinLineWidth stores: 2 means "0.05％". Inserting
    // or reordering entries would change the meaning of saved settings.
    for (const char* w : {"0ピクセル", "1ピクセル", "0.05％", "0.075％", "0.1％"}) cboMinimumLineWidth->addItem(T(w));

    auto* framMode = Put<QGroupBox>(general, {}, T("表示モード"), 120, 1980, 3360, 600);
    chkAutodistinction = Put<QCheckBox>(framMode, "chkAutodistinction", T("自動的に判別する"), 120, 270, 3120, 270);
    chkSinKyuCharacter =
        Put<QCheckBox>(general, "chkSinKyuCharacter", T("新字体/旧字体チェック"), 3600, 2250, 3120, 270);

    auto* framCompati = Put<QGroupBox>(general, {}, T("同一視する文字"), 120, 2700, 3360, 2520);
    lstCompatiWord = Put<QListWidget>(framCompati, "lstCompatiWord", nullptr, 120, 270, 1920, 2130);
    txtCompatiWord = Put<QLineEdit>(framCompati, "txtCompatiWord", nullptr, 2160, 270, 1080, 330);
    const char* word_buttons[2] = {"追加", "削除"};
    for (int i = 0; i < 2; ++i) {
        cmdCompatiWord[i] = Put<QPushButton>(framCompati, Indexed("cmdCompatiWord", i), T(word_buttons[i]), 2160,
                                             720 + i * 450, 1080, 375);
    }

    auto* framCompass = Put<QGroupBox>(general, {}, T("デフォルト方位記号"), 3600, 2700, 3120, 1320);
    picMark = new Sample_Box(framCompass, "picMark", 120, 270, 900, 900);
    // A negative result leaves the shape as it was. Otherwise the member is set first, because
    // Draw_Compass_Sample reads it from there.
    connect(picMark, &Sample_Box::clicked, this, [this] {
        const int32_t chosen = Show_Mark_Shape_Dialog(this);
        if (chosen < 0) return;
        compass_shape_ = chosen;
        Draw_Compass_Sample();
    });
    Put<QLabel>(framCompass, {}, "サイズ", 1140, 330, 720, 255);
    cboSize = Put<QComboBox>(framCompass, "cboSize", nullptr, 1860, 270, 1080, 330);
    cboSize->setEditable(true);
    for (const std::string& s : Compass_Size_List()) cboSize->addItem(Qs(s));

    Put<QLabel>(general, {}, "ヘッダー", 3600, 4080, 900, 255);
    txtHeader = Put<QLineEdit>(general, "txtHeader", nullptr, 4500, 4020, 2220, 330);
    Put<QLabel>(general, {}, "背景画像", 3600, 4440, 1200, 255);
    SliderBackImageSpeed = Put<QSlider>(general, "SliderBackImageSpeed", nullptr, 3600, 4680, 3120, 330);
    SliderBackImageSpeed->setOrientation(Qt::Horizontal);
    // Set before the dialog is filled, since a slider clamps its value to the range in force: a
    // stored 0 would show, and be read back, as 1. The left end is slow and dense, the right end
    // fast and coarse.
    SliderBackImageSpeed->setRange(1, 6);
    SliderBackImageSpeed->setTickPosition(QSlider::TicksBelow);
    Put<QLabel>(general, {}, "低速（密）", 3600, 4980, 1200, 255);
    auto* fast = Put<QLabel>(general, {}, "高速（粗）", 5520, 4980, 1200, 255);
    fast->setAlignment(Qt::AlignRight);

    // ---- the map editor tab ----
    const char* checks[2] = {"オブジェクト・ラインのドラッグ＆ドロップ", "オブジェクト名を表示する"};
    for (int i = 0; i < 2; ++i) {
        chkMapEditorOption[i] =
            Put<QCheckBox>(editor, Indexed("chkMapEditorOption", i), T(checks[i]), 120, 120 + i * 330, 4800, 270);
    }
    chkNonEditingLine_Flag =
        Put<QCheckBox>(editor, "chkNonEditingLine_Flag", T("編集対象でないラインも表示"), 120, 780, 4800, 270);
    Put<QLabel>(editor, {}, "オブジェクト名を表示する一画面当たりの最大表示数", 120, 1170, 4800, 255);
    TxtObjectNamePrinting_Maxmun =
        Put<QLineEdit>(editor, "TxtObjectNamePrinting_Maxmun", nullptr, 5040, 1110, 900, 330);
    // The order must match Option_Dialog_Values::Colors, because the same index picks the caption,
    // the button, the colors_ entry and the stored colour.
    const char* colours[8] = {"背景色",
                              "編集対象のライン",
                              "編集対象でないライン",
                              "オブジェクト名の表示色",
                              "編集中オブジェクトのライン",
                              "編集中オブジェクトで編集対象でないライン",
                              "編集中オブジェクトで使用期間の設定してあるライン",
                              "初期属性の表示色"};
    // Rows are 390 apart from 1560, so the last one (i = 7) starts at 4290 and ends at 4590, just
    // above the size boxes at 4710. A ninth colour would run into them.
    for (int i = 0; i < 8; ++i) {
        const double top = 1560 + i * 390;
        picMEDLinecol[i] = Put<QPushButton>(editor, Indexed("picMEDLinecol", i), nullptr, 120, top, 600, 300);
        Put<QLabel>(editor, {}, colours[i], 840, top + 30, 5400, 255);
        // i is captured by value because the click comes long after the loop has ended. The picker
        // works on a copy, and colors_ changes only when Choose_Color returns true.
        connect(picMEDLinecol[i], &QPushButton::clicked, this, [this, i] {
            int32_t c = colors_[i];
            if (Choose_Color(this, c)) Set_Color(i, c);
        });
    }
    Put<QLabel>(editor, {}, "オブジェクト名のサイズ", 120, 4770, 2400, 255);
    txtObjNameSize = Put<QLineEdit>(editor, "txtObjNameSize", nullptr, 2520, 4710, 720, 330);
    Put<QLabel>(editor, {}, "初期属性のサイズ", 3480, 4770, 1800, 255);
    txtAttrSize = Put<QLineEdit>(editor, "txtAttrSize", nullptr, 5280, 4710, 720, 330);

    // ---- buttons ----
    Put_Rows<QPushButton>(this, {{&cmdInitial, "cmdInitial", "初期値に戻す", 120, 6060, 1320, 420},
                                 {&Command1, "Command1", "OK", 2940, 6060, 1320, 420},
                                 {&Command2, "Command2", "ｷｬﾝｾﾙ", 4350, 6060, 1320, 420},
                                 {&cmdHelp, "cmdHelp", "ヘルプ", 5760, 6060, 1320, 420}});
    // Push buttons in a QDialog are auto-default from the start, which lets Enter press one of
    // them; switching it off here goes with the Enter handling in keyPressEvent.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    cmdInitial->setAutoDefault(false);
    cmdHelp->setAutoDefault(false);

    // Copies the selected word into the box, or empties the box when no row is selected (row -1).
    // filling_ stops the textChanged handler below from treating this as typing.
    connect(lstCompatiWord, &QListWidget::currentRowChanged, this, [this](int row) {
        filling_ = true;
        txtCompatiWord->setText(row >= 0 ? lstCompatiWord->item(row)->text() : QString());
        filling_ = false;
    });
    // Typing goes straight into the selected row, so there is no separate confirm step; with no
    // row selected the text goes nowhere.
    connect(txtCompatiWord, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (filling_) return;
        if (QListWidgetItem* it = lstCompatiWord->currentItem()) it->setText(t);
    });
    // Adds an empty row and selects it, which empties the box through currentRowChanged; what is
    // typed next becomes the new word.
    connect(cmdCompatiWord[0], &QPushButton::clicked, this, [this] {
        lstCompatiWord->addItem(QString());
        lstCompatiWord->setCurrentRow(lstCompatiWord->count() - 1);
    });
    connect(cmdCompatiWord[1], &QPushButton::clicked, this, [this] {
        const int row = lstCompatiWord->currentRow();
        if (row < 0) return;
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete lstCompatiWord->takeItem(row);
        // With the last word gone there is no row to select. Clearing the box needs no filling_
        // guard, as currentItem is null and the text handler writes nothing.
        if (lstCompatiWord->count() == 0) {
            lstCompatiWord->setCurrentRow(-1);
            txtCompatiWord->clear();
        } else {
            Set_ListIndex_After_Delete(lstCompatiWord, row);
        }
    });
    // The settings are applied before accept closes the dialog, so they are already in force when
    // the caller regains control.
    connect(Command1, &QPushButton::clicked, this, [this] {
        Apply_Option_Dialog(Current_Program_Settings, Values(), places_);
        accept();
    });
    connect(Command2, &QPushButton::clicked, this, [this] { reject(); });
    // Only refills the controls. The current settings stay untouched until OK, and cancelling
    // still drops the reset.
    connect(cmdInitial, &QPushButton::clicked, this,
            [this] { Show_Options_In_Dialog(Option_Dialog_Factory(Current_Program_Settings)); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 398); });

    // Runs after the connections, so selecting a word row here already goes through the handlers
    // above.
    Show_Options_In_Dialog(Option_Dialog_From(Current_Program_Settings));
    SSTab1->setCurrentIndex(0);
}

// Keeps the number and paints the button together. Values reads colors_, not the style sheet, so a
// colour changed by any other route would leave the two out of step.
void frmCngValue::Set_Color(int i, int32_t colour) {
    colors_[i] = colour;
    picMEDLinecol[i]->setStyleSheet(
        QString("background-color: %1; border: 1px solid black").arg(To_QColor(colour).name()));
}

// Changes only the shape in a local copy of the preset mark; the other attributes come from the
// preset, which itself is not altered.
void frmCngValue::Draw_Compass_Sample() {
    Mark_Info mark = Program_Style_Presets.Default_Mark_Info;
    mark.Shape = static_cast<int16_t>(compass_shape_);
    picMark->Show_Mark_Sample(mark);
}

// Serves both the opening fill and the reset, so it must set every control that Values reads; an
// option left out here would keep its old content after a reset.
void frmCngValue::Show_Options_In_Dialog(const Option_Dialog_Values& v) {
    // Anything but 1 selects the first button, so a stored 2 shows as 0 and is returned as 0 on
    // OK.
    optMapFolder[v.MapFolder == 1 ? 1 : 0]->setChecked(true);
    chkMapEditorOption[0]->setChecked(v.Drag_Drop);
    chkMapEditorOption[1]->setChecked(v.Show_Object_Name);
    TxtObjectNamePrinting_Maxmun->setText(Qs(v.Max_Name_Count));
    chkNonEditingLine_Flag->setChecked(v.Show_Other_Lines);
    for (int i = 0; i < 8; ++i) Set_Color(i, v.Colors[static_cast<size_t>(i)]);
    txtObjNameSize->setText(Qs(v.Object_Name_Size));
    txtAttrSize->setText(Qs(v.DefAttr_Size));
    lstCompatiWord->clear();
    for (const std::string& w : v.WordCompatible) lstCompatiWord->addItem(Qs(w));
    // Selects the last word, or nothing for an empty list, since the count of 0 gives -1.
    lstCompatiWord->setCurrentRow(lstCompatiWord->count() - 1);
    // The selection has just put the last word into the box. It is blanked under filling_ because
    // the row is still selected, and an unguarded clear would blank that word in the list too.
    filling_ = true;
    txtCompatiWord->clear();
    filling_ = false;
    cboBaseFont->setEditText(Qs(v.Base_Font));
    txtReprint_Time_Limit->setText(Qs(v.Reprint_Time_Limit));
    optIdoKedoPattern[v.Ido_Kedo_Print_Pattern == 1 ? 1 : 0]->setChecked(true);
    chkAutodistinction->setChecked(v.AutoModeDistinction);
    chkSinKyuCharacter->setChecked(v.SinKyuCharacter);
    compass_shape_ = v.Compass_Shape;
    Draw_Compass_Sample();
    cboSize->setEditText(Qs(v.Compass_Size));
    txtHeader->setText(Qs(v.HEADER));
    cboMinimumLineWidth->setCurrentIndex(v.MinLineWidth);
    SliderBackImageSpeed->setValue(v.BackImageSpeed);
}

// Reads the controls as they stand, without checking them: the number boxes are returned as text,
// and turning them into numbers is left to whoever takes the values.
Option_Dialog_Values frmCngValue::Values() const {
    Option_Dialog_Values v;
    v.MapFolder = optMapFolder[1]->isChecked() ? 1 : 0;
    v.Drag_Drop = chkMapEditorOption[0]->isChecked();
    v.Show_Object_Name = chkMapEditorOption[1]->isChecked();
    v.Max_Name_Count = TxtObjectNamePrinting_Maxmun->text().toStdString();
    v.Show_Other_Lines = chkNonEditingLine_Flag->isChecked();
    for (int i = 0; i < 8; ++i) v.Colors[static_cast<size_t>(i)] = colors_[i];
    v.Object_Name_Size = txtObjNameSize->text().toStdString();
    v.DefAttr_Size = txtAttrSize->text().toStdString();
    // Keeps the list order and passes on every row, including one that was added but left empty.
    for (int i = 0; i < lstCompatiWord->count(); ++i)
        v.WordCompatible.push_back(lstCompatiWord->item(i)->text().toStdString());
    v.Base_Font = cboBaseFont->currentText().toStdString();
    v.Reprint_Time_Limit = txtReprint_Time_Limit->text().toStdString();
    v.Ido_Kedo_Print_Pattern = optIdoKedoPattern[1]->isChecked() ? 1 : 0;
    v.AutoModeDistinction = chkAutodistinction->isChecked();
    v.SinKyuCharacter = chkSinKyuCharacter->isChecked();
    v.Compass_Shape = compass_shape_;
    v.Compass_Size = cboSize->currentText().toStdString();
    v.HEADER = txtHeader->text().toStdString();
    v.MinLineWidth = static_cast<int16_t>(cboMinimumLineWidth->currentIndex());
    v.BackImageSpeed = static_cast<int16_t>(SliderBackImageSpeed->value());
    return v;
}

// Key presses that the focused control leaves unhandled arrive here. Returning without calling the
// base class keeps Enter from reaching QDialog, which would press the default button.
void frmCngValue::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter in a number box keeps only its number's characters; Enter
        // elsewhere does nothing (the free-text boxes keep what was typed).
        for (QLineEdit* box : {txtReprint_Time_Limit, TxtObjectNamePrinting_Maxmun, txtObjNameSize, txtAttrSize})
            if (box->hasFocus()) box->setText(Qs(To_Hankaku_Number(box->text().toStdString())));
        return;
    }
    // Other keys keep the standard behaviour, such as Escape rejecting the dialog.
    QDialog::keyPressEvent(e);
}
