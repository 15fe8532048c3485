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

QString U(const std::string& s) { return QString::fromStdString(s); }
QString T(const char* s) { return QString::fromUtf8(s); }

QLabel* Label(QWidget* parent, const char* text, double l, double t, double w, double h = 255) {
    auto* x = new QLabel(T(text), parent);
    Place_Twips(x, l, t, w, h);
    return x;
}

QColor To_QColor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

frmCngValue::frmCngValue(const Program_Places& places, QWidget* parent) : QDialog(parent), places_(places) {
    setObjectName("frmCngValue");
    setWindowTitle(T("既定値の変更"));
    Size_Twips(this, 7200, 6600);
    setFixedSize(size());
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    Place_Twips(SSTab1, 120, 120, 6960, 5820);
    auto* general = new QWidget;
    auto* editor = new QWidget;
    SSTab1->addTab(general, T("全般"));
    SSTab1->addTab(editor, T("マップエディタ"));

    // ---- the general tab ----
    auto* framMapFolder = new QGroupBox(T("地図ファイルのフォルダ"), general);
    Place_Twips(framMapFolder, 120, 120, 3360, 900);
    const char* folders[2] = {"ZorvelaフォルダのMAPフォルダ", "最後に指定したフォルダ"};
    for (int i = 0; i < 2; ++i) {
        optMapFolder[i] = new QRadioButton(T(folders[i]), framMapFolder);
        optMapFolder[i]->setObjectName(QString("optMapFolder[%1]").arg(i));
        Place_Twips(optMapFolder[i], 120, 270 + i * 300, 3120, 270);
    }
    auto* framIdoKedo = new QGroupBox(T("緯度経度の表示"), general);
    Place_Twips(framIdoKedo, 3600, 120, 3120, 900);
    const char* patterns[2] = {"度分秒", "10進数"};
    for (int i = 0; i < 2; ++i) {
        optIdoKedoPattern[i] = new QRadioButton(T(patterns[i]), framIdoKedo);
        optIdoKedoPattern[i]->setObjectName(QString("optIdoKedoPattern[%1]").arg(i));
        Place_Twips(optIdoKedoPattern[i], 120, 270 + i * 300, 2880, 270);
    }
    Label(general, "基本フォント", 120, 1170, 1500);
    cboBaseFont = new QComboBox(general);
    cboBaseFont->setObjectName("cboBaseFont");
    cboBaseFont->setEditable(true);
    Place_Twips(cboBaseFont, 1680, 1110, 3000, 330);
    // The entries of the font window's list.
    for (const std::string& f : Get_Font_Name_List_Sorted()) cboBaseFont->addItem(U(f));
    Set_Combo_ListCount(cboBaseFont, 16);
    Label(general, "再描画の時間制限（秒）", 120, 1590, 2280);
    txtReprint_Time_Limit = new QLineEdit(general);
    txtReprint_Time_Limit->setObjectName("txtReprint_Time_Limit");
    Place_Twips(txtReprint_Time_Limit, 2460, 1530, 900, 330);
    Label(general, "最小線幅", 3600, 1590, 960);
    cboMinimumLineWidth = new QComboBox(general);
    cboMinimumLineWidth->setObjectName("cboMinimumLineWidth");
    for (const char* w : {"0ピクセル", "1ピクセル", "0.05％", "0.075％", "0.1％"}) cboMinimumLineWidth->addItem(T(w));
    Place_Twips(cboMinimumLineWidth, 4620, 1530, 1500, 330);

    auto* framMode = new QGroupBox(T("表示モード"), general);
    Place_Twips(framMode, 120, 1980, 3360, 600);
    chkAutodistinction = new QCheckBox(T("自動的に判別する"), framMode);
    chkAutodistinction->setObjectName("chkAutodistinction");
    Place_Twips(chkAutodistinction, 120, 270, 3120, 270);
    chkSinKyuCharacter = new QCheckBox(T("新字体/旧字体チェック"), general);
    chkSinKyuCharacter->setObjectName("chkSinKyuCharacter");
    Place_Twips(chkSinKyuCharacter, 3600, 2250, 3120, 270);

    auto* framCompati = new QGroupBox(T("同一視する文字"), general);
    Place_Twips(framCompati, 120, 2700, 3360, 2520);
    lstCompatiWord = new QListWidget(framCompati);
    lstCompatiWord->setObjectName("lstCompatiWord");
    Place_Twips(lstCompatiWord, 120, 270, 1920, 2130);
    txtCompatiWord = new QLineEdit(framCompati);
    txtCompatiWord->setObjectName("txtCompatiWord");
    Place_Twips(txtCompatiWord, 2160, 270, 1080, 330);
    const char* word_buttons[2] = {"追加", "削除"};
    for (int i = 0; i < 2; ++i) {
        cmdCompatiWord[i] = new QPushButton(T(word_buttons[i]), framCompati);
        cmdCompatiWord[i]->setObjectName(QString("cmdCompatiWord[%1]").arg(i));
        Place_Twips(cmdCompatiWord[i], 2160, 720 + i * 450, 1080, 375);
    }

    auto* framCompass = new QGroupBox(T("デフォルト方位記号"), general);
    Place_Twips(framCompass, 3600, 2700, 3120, 1320);
    picMark = new Sample_Box(framCompass, "picMark", 120, 270, 900, 900);
    connect(picMark, &Sample_Box::clicked, this, [this] {
        const int32_t chosen = Show_Mark_Shape_Dialog(this);
        if (chosen < 0) return;
        compass_shape_ = chosen;
        Draw_Compass_Sample();
    });
    Label(framCompass, "サイズ", 1140, 330, 720);
    cboSize = new QComboBox(framCompass);
    cboSize->setObjectName("cboSize");
    cboSize->setEditable(true);
    for (const std::string& s : Compass_Size_List()) cboSize->addItem(U(s));
    Place_Twips(cboSize, 1860, 270, 1080, 330);

    Label(general, "ヘッダー", 3600, 4080, 900);
    txtHeader = new QLineEdit(general);
    txtHeader->setObjectName("txtHeader");
    Place_Twips(txtHeader, 4500, 4020, 2220, 330);
    Label(general, "背景画像", 3600, 4440, 1200);
    SliderBackImageSpeed = new QSlider(Qt::Horizontal, general);
    SliderBackImageSpeed->setObjectName("SliderBackImageSpeed");
    SliderBackImageSpeed->setRange(1, 6);
    SliderBackImageSpeed->setTickPosition(QSlider::TicksBelow);
    Place_Twips(SliderBackImageSpeed, 3600, 4680, 3120, 330);
    Label(general, "低速（密）", 3600, 4980, 1200);
    auto* fast = Label(general, "高速（粗）", 5520, 4980, 1200);
    fast->setAlignment(Qt::AlignRight);

    // ---- the map editor tab ----
    const char* checks[2] = {"オブジェクト・ラインのドラッグ＆ドロップ", "オブジェクト名を表示する"};
    for (int i = 0; i < 2; ++i) {
        chkMapEditorOption[i] = new QCheckBox(T(checks[i]), editor);
        chkMapEditorOption[i]->setObjectName(QString("chkMapEditorOption[%1]").arg(i));
        Place_Twips(chkMapEditorOption[i], 120, 120 + i * 330, 4800, 270);
    }
    chkNonEditingLine_Flag = new QCheckBox(T("編集対象でないラインも表示"), editor);
    chkNonEditingLine_Flag->setObjectName("chkNonEditingLine_Flag");
    Place_Twips(chkNonEditingLine_Flag, 120, 780, 4800, 270);
    Label(editor, "オブジェクト名を表示する一画面当たりの最大表示数", 120, 1170, 4800);
    TxtObjectNamePrinting_Maxmun = new QLineEdit(editor);
    TxtObjectNamePrinting_Maxmun->setObjectName("TxtObjectNamePrinting_Maxmun");
    Place_Twips(TxtObjectNamePrinting_Maxmun, 5040, 1110, 900, 330);
    const char* colours[8] = {"背景色",
                              "編集対象のライン",
                              "編集対象でないライン",
                              "オブジェクト名の表示色",
                              "編集中オブジェクトのライン",
                              "編集中オブジェクトで編集対象でないライン",
                              "編集中オブジェクトで使用期間の設定してあるライン",
                              "初期属性の表示色"};
    for (int i = 0; i < 8; ++i) {
        const double top = 1560 + i * 390;
        picMEDLinecol[i] = new QPushButton(editor);
        picMEDLinecol[i]->setObjectName(QString("picMEDLinecol[%1]").arg(i));
        Place_Twips(picMEDLinecol[i], 120, top, 600, 300);
        Label(editor, colours[i], 840, top + 30, 5400);
        connect(picMEDLinecol[i], &QPushButton::clicked, this, [this, i] {
            int32_t c = colors_[i];
            if (Choose_Color(this, c)) Set_Color(i, c);
        });
    }
    Label(editor, "オブジェクト名のサイズ", 120, 4770, 2400);
    txtObjNameSize = new QLineEdit(editor);
    txtObjNameSize->setObjectName("txtObjNameSize");
    Place_Twips(txtObjNameSize, 2520, 4710, 720, 330);
    Label(editor, "初期属性のサイズ", 3480, 4770, 1800);
    txtAttrSize = new QLineEdit(editor);
    txtAttrSize->setObjectName("txtAttrSize");
    Place_Twips(txtAttrSize, 5280, 4710, 720, 330);

    // ---- buttons ----
    auto button = [this](QPushButton*& b, const char* name, const char* caption, double left) {
        b = new QPushButton(T(caption), this);
        b->setObjectName(name);
        Place_Twips(b, left, 6060, 1320, 420);
    };
    button(cmdInitial, "cmdInitial", "初期値に戻す", 120);
    button(Command1, "Command1", "OK", 2940);
    button(Command2, "Command2", "ｷｬﾝｾﾙ", 4350);
    button(cmdHelp, "cmdHelp", "ヘルプ", 5760);
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    cmdInitial->setAutoDefault(false);
    cmdHelp->setAutoDefault(false);

    connect(lstCompatiWord, &QListWidget::currentRowChanged, this, [this](int row) {
        filling_ = true;
        txtCompatiWord->setText(row >= 0 ? lstCompatiWord->item(row)->text() : QString());
        filling_ = false;
    });
    connect(txtCompatiWord, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (filling_) return;
        if (QListWidgetItem* it = lstCompatiWord->currentItem()) it->setText(t);
    });
    connect(cmdCompatiWord[0], &QPushButton::clicked, this, [this] {
        lstCompatiWord->addItem(QString());
        lstCompatiWord->setCurrentRow(lstCompatiWord->count() - 1);
    });
    connect(cmdCompatiWord[1], &QPushButton::clicked, this, [this] {
        const int row = lstCompatiWord->currentRow();
        if (row < 0) return;
        delete lstCompatiWord->takeItem(row);
        if (lstCompatiWord->count() == 0) {
            lstCompatiWord->setCurrentRow(-1);
            txtCompatiWord->clear();
        } else {
            Set_ListIndex_After_Delete(lstCompatiWord, row);
        }
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        Apply_Option_Dialog(Current_Program_Settings, Values(), places_);
        Dialog_Cancel = 0;
        accept();
    });
    connect(Command2, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdInitial, &QPushButton::clicked, this,
            [this] { Show_Options_In_Dialog(Option_Dialog_Factory(Current_Program_Settings)); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 398); });

    Show_Options_In_Dialog(Option_Dialog_From(Current_Program_Settings));
    SSTab1->setCurrentIndex(0);
}

void frmCngValue::Set_Color(int i, int32_t colour) {
    colors_[i] = colour;
    picMEDLinecol[i]->setStyleSheet(
        QString("background-color: %1; border: 1px solid black").arg(To_QColor(colour).name()));
}

void frmCngValue::Draw_Compass_Sample() {
    Mark_Info mark = Default_Mark_Info;
    mark.Shape = static_cast<int16_t>(compass_shape_);
    picMark->Show_Mark_Sample(mark);
}

void frmCngValue::Show_Options_In_Dialog(const Option_Dialog_Values& v) {
    optMapFolder[v.MapFolder == 1 ? 1 : 0]->setChecked(true);
    chkMapEditorOption[0]->setChecked(v.Drag_Drop);
    chkMapEditorOption[1]->setChecked(v.Show_Object_Name);
    TxtObjectNamePrinting_Maxmun->setText(U(v.Max_Name_Count));
    chkNonEditingLine_Flag->setChecked(v.Show_Other_Lines);
    for (int i = 0; i < 8; ++i) Set_Color(i, v.Colors[static_cast<size_t>(i)]);
    txtObjNameSize->setText(U(v.Object_Name_Size));
    txtAttrSize->setText(U(v.DefAttr_Size));
    lstCompatiWord->clear();
    for (const std::string& w : v.WordCompatible) lstCompatiWord->addItem(U(w));
    lstCompatiWord->setCurrentRow(lstCompatiWord->count() - 1);
    filling_ = true;
    txtCompatiWord->clear();
    filling_ = false;
    cboBaseFont->setEditText(U(v.Base_Font));
    txtReprint_Time_Limit->setText(U(v.Reprint_Time_Limit));
    optIdoKedoPattern[v.Ido_Kedo_Print_Pattern == 1 ? 1 : 0]->setChecked(true);
    chkAutodistinction->setChecked(v.AutoModeDistinction);
    chkSinKyuCharacter->setChecked(v.SinKyuCharacter);
    compass_shape_ = v.Compass_Shape;
    Draw_Compass_Sample();
    cboSize->setEditText(U(v.Compass_Size));
    txtHeader->setText(U(v.HEADER));
    cboMinimumLineWidth->setCurrentIndex(v.MinLineWidth);
    SliderBackImageSpeed->setValue(v.BackImageSpeed);
}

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

void frmCngValue::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter in a number box keeps only its number's characters; Enter
        // elsewhere does nothing (the free-text boxes keep what was typed).
        for (QLineEdit* box : {txtReprint_Time_Limit, TxtObjectNamePrinting_Maxmun, txtObjNameSize, txtAttrSize})
            if (box->hasFocus()) box->setText(U(To_Hankaku_Number(box->text().toStdString())));
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmCngValue::reject() {
    Dialog_Cancel = -1;
    QDialog::reject();
}

void frmCngValue::closeEvent(QCloseEvent* e) {
    Dialog_Cancel = -1;
    QDialog::closeEvent(e);
}
