/*
 * Runs modal dialogs for carrying attribute data settings across an edit and for managing
 * attribute searches. The mapping dialog starts from an automatic match of new data items to old
 * ones, lets the user repoint a row through a picker, and refuses to close by OK, Escape or the
 * close box while one old item serves several new ones. The search part is a list of condition
 * sets that opens an editor for one set. The editor changes a private working copy and writes it
 * into the shared attribute data on OK, while the list adds and deletes sets there directly. In
 * both lists the row number doubles as the index into the data behind it, so rows and data must
 * change together.
 */
#include "datagrid/ui/restructure_windows.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "attrdata/accessors.h"
#include "attrdata/layer_names.h"
#include "attrdata/search_condition.h"
#include "attrdata/ui/pickers.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "common/ui/placement.h"

namespace {

// Makes a tree widget serve as a flat table: without root decoration and with focus drawn across
// all columns, a single selected item reads as one row.
QTreeWidget* Put_List(QWidget* parent, const char* name, const QStringList& headers, double left, double top,
                      double width, double height) {
    auto* t = Put<QTreeWidget>(parent, name, nullptr, left, top, width, height);
    t->setHeaderLabels(headers);
    t->setRootIsDecorated(false);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setAllColumnsShowFocus(true);
    t->header()->setStretchLastSection(true);
    return t;
}

// Item numbers are stored from 0 but shown from 1, so item 0 titled "A" gives "1:A". An item that
// is not valid in the layer is shown as new.
std::string Item_Caption(const Attribute_Data& ad, int32_t layer, int32_t item) {
    if (!Valid_Item(ad, item, layer)) return "新規";
    return std::to_string(item + 1) + ":" + Get_Data_Title(ad, item, layer);
}

}  // namespace

// ---- the item mapping -------------------------------------------------------

frmGridDataRefference::frmGridDataRefference(QWidget* parent) : QDialog(parent) {
    Set_Form(this, "frmGridDataRefference", "新旧データ項目対応設定", 8400, 6000);
    lblMessage[0] = Put<QLabel>(this, "lblMessage[0]",
                                "新しいデータ項目に対する、編集前のデータ項目の対応を設定してください。"
                                "対応するものがない場合は「新規」にして下さい。",
                                120, 90, 8160, 500);
    lblMessage[0]->setWordWrap(true);
    ListDataRef = Put_List(this, "ListDataRef", {"レイヤ", "データ項目", "旧レイヤ", "旧データ項目"}, 120, 660, 8160,
                           4300);
    lblMessage[1] = Put<QLabel>(this, "lblMessage[1]", "一つの旧データ項目を複数の新データ項目に対応させることはできません。",
                                120, 5040, 6600, 330);
    cmdOK = Put_Button(this, "cmdOK", "OK", 6960, 5460, 1320, 400);
    cmdOK->setDefault(true);
    connect(ListDataRef, &QTreeWidget::itemClicked, this, [this] { ListDataRef_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

// Takes a copy of the table but keeps plain pointers to both data sets, so old and now must
// outlive the dialog's use.
void frmGridDataRefference::Set_Data(const Item_Source_Table& table, const Attribute_Data& old,
                                     const Attribute_Data& now) {
    table_ = table;
    old_ = &old;
    now_ = &now;
    rows_.clear();
    ListDataRef->clear();
    // The table is forced to the shape of the new data, so the click and display code can index it
    // by any layer and item in rows_. Entries that the caller did not supply are default
    // references.
    table_.resize(static_cast<size_t>(std::max(now.Data_Info.Layer_Num, 0)));
    for (int32_t L = 0; L < now.Data_Info.Layer_Num; ++L) {
        table_[L].resize(static_cast<size_t>(now.Layers[L].Item_Num));
        for (int32_t j = 0; j < now.Layers[L].Item_Num; ++j) {
            // rows_ turns a tree row back into its layer and item. With layers of 2 and 3 items,
            // row 3 is layer 1, item 1. The entry and the tree item must both exist before
            // Show_Row reads them.
            rows_.push_back({L, j});
            new QTreeWidgetItem(ListDataRef);
            Show_Row(static_cast<int>(rows_.size()) - 1);
        }
    }
    for (int c = 0; c < 3; ++c) ListDataRef->resizeColumnToContents(c);
}

// Rewrites one row in place from table_, which makes it usable both for the first fill and after a
// changed choice.
void frmGridDataRefference::Show_Row(int row) {
    const auto [L, j] = rows_[row];
    const Old_Item_Ref r = table_[L][j];
    QTreeWidgetItem* it = ListDataRef->topLevelItem(row);
    it->setText(0, Qs(Get_Layer_Shown_Name(*now_, L)));
    it->setText(1, Qs(std::to_string(j + 1) + ":" + Get_Data_Title(*now_, j, L)));
    // The old layer alone decides whether both right columns say new. If the layer is valid but
    // the item is not, the layer name appears and Item_Caption supplies the new mark for the item.
    const bool none = !Valid_Layer(*old_, r.Layer);
    it->setText(2, none ? QString("新規") : Qs(Get_Layer_Shown_Name(*old_, r.Layer)));
    it->setText(3, Qs(none ? std::string("新規") : Item_Caption(*old_, r.Layer, r.Item)));
}

void frmGridDataRefference::ListDataRef_Click() {
    QTreeWidgetItem* cur = ListDataRef->currentItem();
    if (!cur) return;
    const int row = ListDataRef->indexOfTopLevelItem(cur);
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    const auto [L, j] = rows_[row];
    // Works on copies of the current reference, so leaving the picker without a choice returns
    // with table_ untouched.
    Old_Item_Ref r = table_[L][j];
    const int32_t kind = Get_Data_Kind(*now_, j, L);
    int32_t layer = r.Layer, item = r.Item;
    // The flag for the new item's own kind is -1 and the other two are 0: a numeric item passes
    // -1, 0, 0 and a category item 0, -1, 0. The current old item goes in as the starting choice.
    if (!Select_Layer_Data(*old_, layer, item, 0, "新規", kind == Data_Numeric ? -1 : 0, kind == Data_Category ? -1 : 0,
                           kind == Data_String ? -1 : 0, -1, "旧データ項目選択"))
        return;
    // A choice that lacks either part counts as new, so both parts become -1 and no half reference
    // is stored. Duplicates are allowed at this point, which lets the user swap two items in
    // steps; they are checked on leaving.
    if (layer < 0 || item < 0) layer = item = -1;
    table_[L][j] = Old_Item_Ref{layer, item};
    Show_Row(row);
}

// Duplicate_Old_Items returns the clashing items as text, and empty text means the mapping may be
// accepted. With old_ still null there is nothing to compare and the check passes.
bool frmGridDataRefference::Check_Duplicates() {
    const std::string list = old_ ? Duplicate_Old_Items(table_, *old_) : std::string();
    if (list.empty()) return true;
    MsgBox("旧データ項目が複数の新データ項目に対応しています。\r\n" + list, Box_Buttons::OK, Box_Icon::Exclamation);
    return false;
}

void frmGridDataRefference::cmdOK_Click() {
    if (Check_Duplicates()) accept();
}

void frmGridDataRefference::closeEvent(QCloseEvent* e) {
    // The close box checks as OK does: one old item never feeds two new ones.
    if (Check_Duplicates()) {
        // This path closes the window without going through accept(), so the result has to be set
        // by hand for the modal run to report acceptance.
        setResult(QDialog::Accepted);
        e->accept();
    } else {
        e->ignore();
    }
}

// Escape arrives here. The dialog has no cancel, so it is handled like OK and the window stays
// open while duplicates remain.
void frmGridDataRefference::reject() {
    if (Check_Duplicates()) accept();
}

// Matches the items automatically, lets the user correct the result, then cleans the table before
// returning it. The dialog's result code is not consulted. In the returned table a reference is
// either a valid old item used once or the default, meaning new.
Item_Source_Table Map_Old_Data_Items(QWidget* parent, const Attribute_Data& old, const Attribute_Data& now,
                                     const std::vector<int32_t>& layer_source) {
    const Item_Match_Input in = Make_Item_Match_Input(old, now, layer_source);
    const Item_Source_Table first = Match_Old_Data_Items(in);
    frmGridDataRefference d(parent);
    d.Set_Data(first, old, now);
    Form_Center(&d);
    Run_Modal(d);
    // A dialog closed without the check (a test runner) still never hands
    // one old item to two new ones: the later ones become new.
    Item_Source_Table t = d.Get_Data();
    // One flag for each old item, laid out by old layer and item, records which have already been
    // handed out.
    std::vector<std::vector<bool>> used(static_cast<size_t>(std::max(old.Data_Info.Layer_Num, 0)));
    for (int32_t L = 0; L < old.Data_Info.Layer_Num; ++L) used[L].assign(static_cast<size_t>(old.Layers[L].Item_Num), false);
    for (auto& layer : t)
        for (Old_Item_Ref& r : layer) {
            // This test must come before the lookup below, because the reference is used there as
            // an index into used.
            if (!Valid_Item(old, r.Item, r.Layer)) {
                r = Old_Item_Ref{};
                continue;
            }
            // New items are visited in layer and item order, so the first claim wins. If new items
            // (0,0) and (1,2) both point to old (0,1), the first keeps it and the second is reset.
            if (used[r.Layer][r.Item]) r = Old_Item_Ref{};
            else used[r.Layer][r.Item] = true;
        }
    return t;
}

// ---- the set editor -------------------------------------------------------

frmLimitation::frmLimitation(Attribute_Data& ad, int32_t set, QWidget* parent)
    : QDialog(parent), ad_(ad), set_(set), work_(Copy_Condition_Set(ad, set)) {
    Set_Form(this, "frmLimitation", "属性検索条件設定", 6720, 7140);
    lblMoji[0] = Put<QLabel>(this, "lblMoji[0]", "レイヤ：", 120, 150, 960, 300);
    cboLayer = Put_Combo(this, "cboLayer", false, {}, 1140, 120, 5400, 330);
    lblMoji[1] = Put<QLabel>(this, "lblMoji[1]", "タイトル：", 120, 570, 960, 300);
    txtTitle = Put<QLineEdit>(this, "txtTitle", nullptr, 1140, 540, 5400, 330);
    framCondition = Put<QGroupBox>(this, "framCondition", "条件", 120, 960, 6480, 3240);
    cboNumber = Put_Combo(framCondition, "cboNumber", false, {"第１段階", "第２段階", "第３段階", "第４段階", "第５段階"},
                          120, 300, 1800, 330);
    optAnd_Or[0] = Put<QRadioButton>(framCondition, "optAnd_Or[0]", "AND", 2160, 300, 900, 330);
    optAnd_Or[1] = Put<QRadioButton>(framCondition, "optAnd_Or[1]", "OR", 3120, 300, 900, 330);
    ListView = Put_List(framCondition, "ListView", {"データ項目", "条件値", "条件"}, 120, 720, 6240, 2040);
    cmdDelete = Put_Button(framCondition, "cmdDelete", "消去", 5160, 2820, 1200, 360);
    framSetting = Put<QGroupBox>(this, "framSetting", "設定", 120, 4320, 6480, 2160);
    lblData = Put<QLabel>(framSetting, "lblData", "データ項目：", 120, 330, 1200, 300);
    cboData = Put_Combo(framSetting, "cboData", false, {}, 1380, 300, 4980, 330);
    lblValue = Put<QLabel>(framSetting, "lblValue", "条件値：", 120, 750, 1200, 300);
    txtCondition = Put<QLineEdit>(framSetting, "txtCondition", nullptr, 1380, 720, 4980, 330);
    for (int k = 0; k < 6; ++k) {
        // Five buttons share the first line and the sixth starts a second one. Button 3 sits at
        // 120 + 3 * 1260 = 3900, and button 5 is back at 120.
        const double left = k < 5 ? 120 + k * 1260 : 120;
        const double top = k < 5 ? 1170 : 1530;
        optCondition[k] =
            Put<QRadioButton>(framSetting, Indexed("optCondition", k), Comparisons[k].Caption, left, top, 1240, 330);
        // Qt does not let the checked button of an exclusive group be unchecked, but
        // Clear_Condition_Entry needs a state with no comparison chosen. Exclusivity is therefore
        // switched off and rebuilt by the handler below.
        optCondition[k]->setAutoExclusive(false);
    }
    cmdAdd = Put_Button(framSetting, "cmdAdd", "追加", 5160, 1530, 1200, 360);
    cmdOK = Put_Button(this, "cmdOK", "OK", 2280, 6600, 1320, 400);
    cmdCancel = Put_Button(this, "cmdCancel", "キャンセル", 3720, 6600, 1320, 400);
    cmdHelp = Put_Button(this, "cmdHelp", "ヘルプ", 5160, 6600, 1320, 400);

    for (int k = 0; k < 6; ++k)
        connect(optCondition[k], &QRadioButton::toggled, this, [this, k](bool on) {
            // Unchecking the others raises this signal again with on false, and returning here
            // ends the chain.
            if (!on) return;
            for (int m = 0; m < 6; ++m)
                if (m != k) optCondition[m]->setChecked(false);
        });
    filling_ = true;
    Set_Layer_List(ad_, cboLayer);
    // With a single layer there is nothing to choose, so the combo and its label are hidden,
    // though the combo is still filled and set.
    const bool many = ad_.Data_Info.Layer_Num >= 2;
    cboLayer->setVisible(many);
    lblMoji[0]->setVisible(many);
    cboLayer->setCurrentIndex(work_.Set.Layer);
    Fill_Data_List();
    txtTitle->setText(Qs(work_.Set.Title));
    cboNumber->setCurrentIndex(0);
    // The signals are connected further down, so setting the index above does not reach the
    // handler and the first stage has to be shown by a direct call.
    cboNumber_Click(0);
    filling_ = false;
    // activated reports user choices and not setCurrentIndex, so cboLayer_Click can put the old
    // layer back without calling itself. The stage combo uses currentIndexChanged instead, because
    // the layer change relies on a programmed move to stage 0 refreshing the view.
    connect(cboLayer, &QComboBox::activated, this, [this](int i) { cboLayer_Click(i); });
    connect(cboNumber, &QComboBox::currentIndexChanged, this, [this](int i) { cboNumber_Click(i); });
    for (int k = 0; k < 2; ++k)
        connect(optAnd_Or[k], &QRadioButton::clicked, this, [this, k] { optAnd_Or_Click(k); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 266); });
}

// Clamping turns the combo's "no choice" index of -1 into stage 0, so the result can index
// work_.Stages directly.
int frmLimitation::Stage() const { return std::clamp(cboNumber->currentIndex(), 0, Condition_Stage_Count - 1); }

// Add_Entered takes the combo index as the item number, so the entries must stay in the layer's
// item order with nothing put in front of them.
void frmLimitation::Fill_Data_List() {
    Set_DataItem_List(ad_, work_.Set.Layer, cboData, -1, -1, -1, -1, -1);
    cboData->setCurrentIndex(-1);
}

// Conditions name their items by number within the layer, so they lose their meaning when the
// layer changes. The user is asked first if there are conditions to lose; choosing the same layer
// again does nothing.
void frmLimitation::cboLayer_Click(int index) {
    if (filling_ || index < 0 || index == work_.Set.Layer) return;
    if (Has_Conditions(work_)) {
        MsgBox_Position_Set();
        if (MsgBox("レイヤを変更すると、設定した条件は消去されます。よろしいですか？", Box_Buttons::Yes_No,
                   Box_Icon::Question) != Box_Answer::Yes) {
            cboLayer->setCurrentIndex(work_.Set.Layer);
            return;
        }
    }
    // The new layer must be stored before Fill_Data_List, which reads it from work_.
    work_.Set.Layer = index;
    // Setting the counts to 0 is enough to empty the stages, since the display reads no slot
    // beyond the count. The title and the AND/OR choices are kept.
    for (auto& st : work_.Stages) st.Condition_Num = 0;
    Fill_Data_List();
    // Setting an index that is already current emits no signal, so on stage 0 the handler is
    // called directly to refresh the list.
    if (cboNumber->currentIndex() != 0)
        cboNumber->setCurrentIndex(0);
    else
        cboNumber_Click(0);
}

void frmLimitation::cboNumber_Click(int index) {
    if (index < 0) return;
    const bool is_or = work_.Stages[Stage()].Join != 0;
    optAnd_Or[is_or ? 1 : 0]->setChecked(true);
    Show_Stage_Conditions();
    Clear_Condition_Entry();
}

// Button 0 is AND and button 1 is OR, and the number is stored as it is; cboNumber_Click reads
// zero as AND and anything else as OR.
void frmLimitation::optAnd_Or_Click(int index) { work_.Stages[Stage()].Join = index; }

// Rebuilds the list so that row k shows slot k of the stage, which is what cmdDelete_Click relies
// on when it passes a row number on as a slot.
void frmLimitation::Show_Stage_Conditions() {
    ListView->setUpdatesEnabled(false);
    ListView->clear();
    const int s = Stage();
    // The count is capped at the slot array's size, so an oversized count cannot lead the loop
    // past the last slot.
    const int32_t n = std::min(work_.Stages[s].Condition_Num, Condition_Slot_Count);
    for (int32_t k = 0; k < n; ++k) {
        const Search_Condition& c = work_.Conditions[s][k];
        auto* it = new QTreeWidgetItem(ListView);
        const bool valid = Valid_Item(ad_, c.Data_Item, work_.Set.Layer);
        it->setText(0, valid ? Qs(Get_Data_Title(ad_, c.Data_Item, work_.Set.Layer)) : QString());
        it->setText(1, Qs(c.Value));
        const Comparison_Row* row = Comparison_Of(c.Comparison);
        it->setText(2, row ? QString(row->Caption) : QString());
    }
    ListView->setUpdatesEnabled(true);
    // A full stage disables the add button; deleting a condition comes back through here and
    // enables it again.
    cmdAdd->setEnabled(n < Condition_Slot_Count);
}

void frmLimitation::Clear_Condition_Entry() {
    txtCondition->clear();
    for (QRadioButton* o : optCondition) o->setChecked(false);
    cboData->setCurrentIndex(-1);
}

// Qt can keep a current item that is no longer selected, so both are tested. Returns -1 when no
// condition is selected.
int frmLimitation::Get_Selected_Condition() const {
    QTreeWidgetItem* it = ListView->currentItem();
    return it && it->isSelected() ? ListView->indexOfTopLevelItem(it) : -1;
}

// Turns the entry fields into a condition of the current stage. Returns false and leaves the
// fields as they are if something is missing or Add_Condition refuses it; warn decides whether
// missing input brings up a message.
bool frmLimitation::Add_Entered(bool warn) {
    const int item = cboData->currentIndex();
    const std::string value = txtCondition->text().toStdString();
    const Comparison_Row* code = nullptr;
    // Button k stands for row k of Comparisons, the table that also supplied its caption, so the
    // two orders must match. At most one button is checked, and none leaves code null.
    for (std::size_t k = 0; k < optCondition.size(); ++k)
        if (optCondition[k]->isChecked()) code = &Comparisons[k];
    if (value.empty() || item < 0 || !code) {
        if (warn) MsgBox("値を設定してください。", Box_Buttons::OK, Box_Icon::Exclamation);
        return false;
    }
    const Search_Condition c{static_cast<int16_t>(item), 0, code->Code,
                             Condition_Value_Text(ad_, item, work_.Set.Layer, value)};
    if (!Add_Condition(work_, Stage(), c)) return false;
    Show_Stage_Conditions();
    Clear_Condition_Entry();
    return true;
}

void frmLimitation::cmdAdd_Click() { Add_Entered(true); }

void frmLimitation::cmdDelete_Click() {
    const int k = Get_Selected_Condition();
    if (k < 0) return;
    Delete_Condition(work_, Stage(), k);
    Show_Stage_Conditions();
}

// A completed entry that was never added is taken in first, so typing one condition and pressing
// OK is enough. An incomplete entry is passed over without a message. If the set still has no
// conditions, the dialog stays open and ad_ is not written.
void frmLimitation::cmdOK_Click() {
    Add_Entered(false);
    work_.Set.Title = txtTitle->text().toStdString();
    if (!Has_Conditions(work_)) {
        MsgBox("条件が設定されていません。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    Store_Condition_Set(ad_, set_, work_);
    accept();
}

void frmLimitation::cmdCancel_Click() {
    // The base class is named explicitly because this class's reject() calls back into this
    // method; a plain reject() would recurse without end.
    QDialog::reject();
}

void frmLimitation::reject() { cmdCancel_Click(); }

// ---- the set list -----------------------------------------------------------

frmLimitationDataSet::frmLimitationDataSet(Attribute_Data& ad, QWidget* parent) : QDialog(parent), ad_(ad) {
    Set_Form(this, "frmLimitationDataSet", "属性検索", 6240, 3900);
    lstDataSet = Put<QListWidget>(this, "lstDataSet", nullptr, 120, 120, 3900, 3600);
    Put_Rows<QPushButton>(this, {
                                    {&cmdAdd, "cmdAdd", "追加", 4200, 120, 1920, 400},
                                    {&cmsSettei, "cmsSettei", "設定変更", 4200, 600, 1920, 400},
                                    {&cmdDelete, "cmdDelete", "削除", 4200, 1080, 1920, 400},
                                    {&cmdCheck, "cmdCheck", "条件該当チェック", 4200, 1680, 1920, 400},
                                    {&cmdOK, "cmdOK", "OK", 4200, 2760, 1920, 400},
                                    {&cmdCancel, "cmdCancel", "ｷｬﾝｾﾙ", 4200, 3240, 1920, 400},
                                });
    cmdAdd->setToolTip("新しい条件を追加します");
    cmsSettei->setToolTip("設定済みの条件を変更します");
    cmdDelete->setToolTip("選択した条件を削除します");
    cmdCheck->setToolTip("現在選択された条件設定に該当するオブジェクト数をチェックします");
    // Row i stands for set i, and its check box shows that set's Active flag. Ticks live in the
    // list until Store_Checks copies them back.
    for (int32_t i = 0; i < ad_.Data_Count.Search_Condition_Set_Num; ++i) {
        auto* it = new QListWidgetItem(Qs(ad_.Search_Condition_Sets[i].Title), lstDataSet);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(ad_.Search_Condition_Sets[i].Active ? Qt::Checked : Qt::Unchecked);
    }
    lstDataSet->setCurrentRow(-1);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmsSettei, &QPushButton::clicked, this, [this] { cmsSettei_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdCheck, &QPushButton::clicked, this, [this] { cmdCheck_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // Cancel skips Store_Checks, so ticks changed since the last store are dropped. Sets added,
    // edited or deleted in the meantime were written to ad_ at once and stay that way.
    connect(cmdCancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });
}

void frmLimitationDataSet::Store_Checks() {
    for (int i = 0; i < lstDataSet->count() && i < ad_.Data_Count.Search_Condition_Set_Num; ++i)
        ad_.Search_Condition_Sets[i].Active = lstDataSet->item(i)->checkState() == Qt::Checked;
}

void frmLimitationDataSet::cmdAdd_Click() {
    if (ad_.Data_Info.Layer_Num <= 0) return;
    // A negative current layer falls back to layer 0.
    const int32_t p = Prepare_Condition_Set(ad_, std::max(ad_.Data_Info.Current_Layer, 0));
    frmLimitation e(ad_, p, this);
    Form_Position_at_Cursor(&e, 0);
    // The prepared set is not counted yet, so returning here after a cancel keeps it out of the
    // list.
    if (Run_Modal(e) != QDialog::Accepted) return;
    auto* it = new QListWidgetItem(Qs(ad_.Search_Condition_Sets[p].Title), lstDataSet);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Checked);
    ad_.Search_Condition_Sets[p].Active = true;
    // Raising the count last makes the set part of the data: with p = 2 the count becomes 3. The
    // row appended above has to land at position p for rows and sets to agree.
    ad_.Data_Count.Search_Condition_Set_Num = p + 1;
}

void frmLimitationDataSet::cmsSettei_Click() {
    const int i = lstDataSet->currentRow();
    // The row test comes first because there may be no current item at all; the selection test
    // then rejects a row that is current but not highlighted.
    if (i < 0 || !lstDataSet->currentItem()->isSelected()) {
        MsgBox("データセットが選択されていません。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    frmLimitation e(ad_, i, this);
    Form_Position_at_Cursor(&e, 0);
    Run_Modal(e);
    lstDataSet->item(i)->setText(Qs(ad_.Search_Condition_Sets[i].Title));
}

void frmLimitationDataSet::cmdDelete_Click() {
    const int i = lstDataSet->currentRow();
    if (i < 0 || !lstDataSet->currentItem()->isSelected()) {
        MsgBox("データセットが選択されていません。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    Delete_Condition_Set(ad_, i);
    // The row goes together with its set, so later rows keep matching their sets. takeItem hands
    // ownership to the caller, hence the delete.
    delete lstDataSet->takeItem(i);
    lstDataSet->setCurrentRow(-1);
}

void frmLimitationDataSet::cmdCheck_Click() {
    // The ticks are stored before the report is built, so it is made from the choices on screen.
    // They remain stored even if the dialog is cancelled afterwards.
    Store_Checks();
    std::string text;
    for (int32_t L = 0; L < ad_.Data_Info.Layer_Num; ++L) text += Get_Condition_Info(ad_, L);
    Show_Message(text, "属性検索", false);
}

void frmLimitationDataSet::cmdOK_Click() {
    Store_Checks();
    accept();
}

// Returns nothing about how the dialog ended; the caller finds the outcome in ad.
void Show_Condition_Sets(QWidget* parent, Attribute_Data& ad) {
    frmLimitationDataSet d(ad, parent);
    Form_Position_at_Cursor(&d, 0);
    Run_Modal(d);
}
