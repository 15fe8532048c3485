/*
 * Implements two modal dialogs that work directly on the caller's Cut_Layout through a reference.
 * frmLimitation writes each change into the layout as it is made and keeps a copy from its
 * opening, which reject() puts back; the close box reaches the same reject(), so closeEvent raises
 * a flag that skips the restoring. frmIntervalSet leaves the layout alone until OK, when
 * Append_Interval_Columns either extends it or returns a message that keeps the dialog open.
 */
#include "converters/ui/fixed_length_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include "common/numbers.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "converters/ui/converter_window_parts.h"

namespace {

void Dialog_Warn(const std::string& text) { Converter_Box(Plentor_Title, text, Box_Buttons::OK, Box_Icon::Exclamation); }

std::string Text_of(const QLineEdit* e) { return e->text().toStdString(); }

}  // namespace

// ---- frmLimitation ----------------------------------------------------------------------

frmLimitation::frmLimitation(Cut_Layout& layout, QWidget* parent) : QDialog(parent), layout_(layout), copy_(layout) {
    Set_Form(this, "frmLimitation", "限定", Twips_Of(440), Twips_Of(404));
    cboNumber = Put_Combo(this, "cboNumber", false, {"第１段階", "第２段階", "第３段階", "第４段階", "第５段階"}, Twips_Of(10),
                          Twips_Of(12), Twips_Of(130), Twips_Of(24));
    auto* fraMode = Put<QGroupBox>(this, "fraMode", "", Twips_Of(150), Twips_Of(4), Twips_Of(180), Twips_Of(36));
    Put_Array<QRadioButton>(optAnd_Or, fraMode, "optAnd_Or", {"AND", "OR"}, Twips_Of(12), Twips_Of(8), Twips_Of(70), Twips_Of(22), Twips_Of(80), 0);
    ListView = Put<QTreeWidget>(this, "ListView", "", Twips_Of(10), Twips_Of(46), Twips_Of(420), Twips_Of(150));
    ListView->setHeaderLabels({"開始位置", "長さ", "条件値", "条件"});
    ListView->setRootIsDecorated(false);
    ListView->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* cmdDelete = Put_Button(this, "cmdDelete", "消去", Twips_Of(350), Twips_Of(202), Twips_Of(80), Twips_Of(26));

    auto* fraSet = Put<QGroupBox>(this, "fraSet", "設定", Twips_Of(10), Twips_Of(232), Twips_Of(420), Twips_Of(126));
    auto* fraPos = Put<QGroupBox>(fraSet, "fraPos", "位置", Twips_Of(8), Twips_Of(20), Twips_Of(150), Twips_Of(96));
    Put<QLabel>(fraPos, "Label2", "開始位置：", Twips_Of(8), Twips_Of(24), Twips_Of(70), Twips_Of(22));
    txtStartPosition = Put<Select_All_Edit>(fraPos, "txtStartPosition", "", Twips_Of(80), Twips_Of(22), Twips_Of(60), Twips_Of(24));
    Put<QLabel>(fraPos, "Label3", "長さ：", Twips_Of(8), Twips_Of(58), Twips_Of(70), Twips_Of(22));
    txtWidth = Put<Select_All_Edit>(fraPos, "txtWidth", "", Twips_Of(80), Twips_Of(56), Twips_Of(60), Twips_Of(24));
    auto* fraCond = Put<QGroupBox>(fraSet, "fraCond", "条件", Twips_Of(166), Twips_Of(20), Twips_Of(160), Twips_Of(96));
    Put<QLabel>(fraCond, "Label4", "条件：", Twips_Of(8), Twips_Of(24), Twips_Of(56), Twips_Of(22));
    std::vector<std::string> kinds;
    // The captions go in table order, so the combo's index is the row number that Add() hands to
    // Stored_Comparison_Code.
    for (const Comparison_Row& r : Comparisons) kinds.emplace_back(r.Caption);
    cboCondition = Put_Combo(fraCond, "cboCondition", false, kinds, Twips_Of(64), Twips_Of(22), Twips_Of(88), Twips_Of(24));
    Put<QLabel>(fraCond, "Label1", "条件値：", Twips_Of(8), Twips_Of(58), Twips_Of(56), Twips_Of(22));
    txtCondition = Put<QLineEdit>(fraCond, "txtCondition", "", Twips_Of(64), Twips_Of(56), Twips_Of(88), Twips_Of(24));
    auto* cmdAdd = Put_Button(fraSet, "cmdAdd", "追加", Twips_Of(334), Twips_Of(88), Twips_Of(78), Twips_Of(28));

    auto* cmdOK = Put_Button(this, "cmdOK", "OK", Twips_Of(250), Twips_Of(366), Twips_Of(86), Twips_Of(30));
    auto* cmdCancel = Put_Button(this, "cmdCancel", "キャンセル", Twips_Of(344), Twips_Of(366), Twips_Of(86), Twips_Of(30));

    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        group->addButton(optAnd_Or[size_t(i)], i);
        // clicked comes from the user and not from setChecked(), so showing a stage in
        // Stage_Changed() does not write its Mode. With toggled instead, merely looking at a stage
        // could change the layout.
        connect(optAnd_Or[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            layout_.Limit_Stages[static_cast<size_t>(Current_Stage())].Mode = i;
        });
    }
    connect(cboNumber, &QComboBox::currentIndexChanged, this, [this] { Stage_Changed(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { Add(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { Delete(); });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLimitation::reject);
    cboNumber->setCurrentIndex(0);
    // setCurrentIndex(0) emits nothing when the combo already stands at 0, so the first fill is
    // made by an explicit call.
    Stage_Changed();
}

// A combo without a choice reports -1; the clamp turns that into stage 0, so the result is always
// a valid index into the stage arrays.
int32_t frmLimitation::Current_Stage() const { return std::clamp(cboNumber->currentIndex(), 0, Limit_Stage_Count - 1); }

void frmLimitation::Stage_Changed() {
    const int32_t mode = layout_.Limit_Stages[static_cast<size_t>(Current_Stage())].Mode;
    // A mode other than AND and OR (from a layout file) shows neither.
    auto* group = optAnd_Or[0]->group();
    // An exclusive group refuses to uncheck its checked button. Going from a stage with mode 0 to
    // one with mode 2 would leave AND marked, so exclusivity is lifted while both buttons are set
    // and then restored.
    if (group) group->setExclusive(false);
    optAnd_Or[0]->setChecked(mode == 0);
    optAnd_Or[1]->setChecked(mode == 1);
    if (group) group->setExclusive(true);
    Show_Condition_List();
    Clear_Condition_Fields();
}

void frmLimitation::Show_Condition_List() {
    ListView->clear();
    const int32_t s = Current_Stage();
    // Count may come from a layout file, so it is held between 0 and the number of slots; a larger
    // or negative value cannot lead the loop outside the condition array.
    const int32_t count = std::clamp(layout_.Limit_Stages[static_cast<size_t>(s)].Count, 0, Limit_Slot_Count);
    for (int32_t k = 0; k < count; ++k) {
        const Limit_Condition& c = layout_.Limit_Conditions[static_cast<size_t>(s)][static_cast<size_t>(k)];
        // A stored kind that the comparison table does not know still gets its row, with an empty
        // caption in the last column.
        const Comparison_Row* row = Comparison_Of(c.Kind);
        const QString kind = row ? QString::fromUtf8(row->Caption) : "";
        new QTreeWidgetItem(ListView, {QString::number(c.Start), QString::number(c.Width),
                                       QString::fromStdString(c.Value), kind});
    }
}

void frmLimitation::Clear_Condition_Fields() {
    txtStartPosition->clear();
    txtWidth->clear();
    txtCondition->clear();
    cboCondition->setCurrentIndex(-1);
}

// Adds the typed condition to the shown stage. A full stage is turned away before the fields are
// read; otherwise Add_Limit_Condition decides whether the values are acceptable. After a refusal
// the fields keep their text, so the user can correct it, and they are emptied only when the
// condition was taken.
void frmLimitation::Add() {
    const int32_t s = Current_Stage();
    if (layout_.Limit_Stages[static_cast<size_t>(s)].Count >= Limit_Slot_Count) {
        Dialog_Warn("１つの段階に設定できる条件は10個までです。");
        return;
    }
    Limit_Condition c;
    c.Start = Field_Number(Text_of(txtStartPosition));
    c.Width = Field_Number(Text_of(txtWidth));
    c.Value = Text_of(txtCondition);
    c.Kind = Stored_Comparison_Code(cboCondition->currentIndex());  // -1 when none is chosen
    if (!Add_Limit_Condition(layout_, s, c)) {
        Dialog_Warn("値を設定してください。");
        return;
    }
    Show_Condition_List();
    Clear_Condition_Fields();
}

void frmLimitation::Delete() {
    const QModelIndexList rows = ListView->selectionModel()->selectedRows();
    if (rows.isEmpty()) return;
    // Show_Condition_List() adds rows in slot order, so the row number is also the slot number
    // within the stage. Sorting the list view would break this.
    Delete_Limit_Condition(layout_, Current_Stage(), rows.first().row());
    Show_Condition_List();
}

// Restores the stages and their conditions, the only parts of the layout this dialog edits. The
// other members are left as they are.
void frmLimitation::reject() {
    if (!closing_) {
        layout_.Limit_Stages = copy_.Limit_Stages;
        layout_.Limit_Conditions = copy_.Limit_Conditions;
    }
    QDialog::reject();
}

void frmLimitation::closeEvent(QCloseEvent* e) {
    // QDialog::closeEvent() calls reject() on a visible dialog, so the flag must be up before the
    // call. It is lowered afterwards so that a later Cancel on the same object restores again.
    closing_ = true;
    QDialog::closeEvent(e);
    closing_ = false;
}

// ---- frmIntervalSet -----------------------------------------------------------------------

frmIntervalSet::frmIntervalSet(Cut_Layout& layout, QWidget* parent) : QDialog(parent), layout_(layout) {
    Set_Form(this, "frmIntervalSet", "等間隔で設定", Twips_Of(360), Twips_Of(300));
    struct Row {
        QLineEdit** field;
        const char* label_name;
        const char* caption;
        const char* name;
        bool select_all;
    } rows[] = {
        {&txtStartPosition, "Label2", "開始位置：", "txtStartPosition", true},
        {&txtWidth, "Label3", "１ブロックの長さ：", "txtWidth", true},
        {&txtInterval, "Label1", "抽出間隔：", "txtInterval", true},
        {&txtRepeat, "Label6", "回　　　数：", "txtRepeat", true},
        {&txtTitle, "Label4", "ベースタイトル：", "txtTitle", false},
        {&txtUnit, "Label5", "単　　位：", "txtUnit", false},
    };
    int k = 0;
    // Each row holds the address of the member pointer it fills, so one loop creates the widgets
    // and assigns the members. Rows are 32 pixels apart: for k = 2 the label stands at 14 + 64 =
    // 78 and its field at 76.
    for (const Row& r : rows) {
        Put<QLabel>(this, r.label_name, r.caption, Twips_Of(12), Twips_Of(14 + 32 * k), Twips_Of(120), Twips_Of(22));
        *r.field = r.select_all ? Put<Select_All_Edit>(this, r.name, "", Twips_Of(136), Twips_Of(12 + 32 * k), Twips_Of(120), Twips_Of(24))
                                : Put<QLineEdit>(this, r.name, "", Twips_Of(136), Twips_Of(12 + 32 * k), Twips_Of(210), Twips_Of(24));
        ++k;
    }
    chkInterval = Put<QCheckBox>(this, "chkInterval", "抽出間隔は１ブロックの長さに設定", Twips_Of(12), Twips_Of(206), Twips_Of(330), Twips_Of(22));
    chkTitle = Put<QCheckBox>(this, "chkTitle", "順番に番号を付ける", Twips_Of(12), Twips_Of(230), Twips_Of(330), Twips_Of(22));
    auto* cmdOK = Put_Button(this, "cmdOK", "OK", Twips_Of(168), Twips_Of(262), Twips_Of(86), Twips_Of(30));
    auto* cmdCancel = Put_Button(this, "cmdCancel", "キャンセル", Twips_Of(262), Twips_Of(262), Twips_Of(86), Twips_Of(30));
    chkInterval->setChecked(true);
    chkTitle->setChecked(true);
    // The boxes were ticked before any signal was connected, so the interval field is tied by hand
    // this once.
    Tie_Interval();
    connect(chkInterval, &QCheckBox::toggled, this, [this] { Tie_Interval(); });
    connect(txtWidth, &QLineEdit::textChanged, this, [this] { Tie_Interval(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { OK(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// While the box is ticked, the interval field is disabled and mirrors the width as it is typed.
// Unticking frees the field and leaves the last mirrored text in it as a starting value.
void frmIntervalSet::Tie_Interval() {
    const bool tied = chkInterval->isChecked();
    txtInterval->setEnabled(!tied);
    if (tied) txtInterval->setText(txtWidth->text());
}

void frmIntervalSet::OK() {
    auto number = [](const QLineEdit* e) { return Lenient_Number_Value(e->text().toStdString()); };
    const std::string message =
        Append_Interval_Columns(layout_, number(txtStartPosition), number(txtWidth), number(txtInterval),
                                number(txtRepeat), Text_of(txtTitle), Text_of(txtUnit), chkTitle->isChecked());
    // An empty message means the columns were appended. Any other text is shown and the dialog
    // stays open with its fields unchanged, so accept() is reached only after success.
    if (!message.empty()) {
        Dialog_Warn(message);
        return;
    }
    Converter_Box(Plentor_Title, "等間隔で設定しました。");
    accept();
}
