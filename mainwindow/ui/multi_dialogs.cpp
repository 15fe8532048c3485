/*
 * Runs four modal dialogs: the choice of movement subjects, the data shown inside a symbol, the
 * bulk adding of entries to a series set, and the summing of layers over time. Each is opened by a
 * Show_ function that builds the window on the stack, runs it and reports the outcome, as a bool
 * or as the number of the new layer. Choices stay in the controls or in members of the dialog
 * until OK, and only then reach the attribute data, so cancelling leaves the data as it was. Rows
 * of the lists are used directly as layer, item or data set numbers, so the lists must keep the
 * order of the data and must not be sorted.
 */
#include "mainwindow/ui/multi_dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>

#include "attrdata/accessors.h"
#include "attrdata/layer_indexes.h"
#include "attrdata/layer_names.h"
#include "attrdata/layer_rows.h"
#include "attrdata/search_condition.h"
#include "attrdata/ui/pickers.h"
#include "common/ui/desktop_open.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "common/ui/placement.h"
#include "common/ui/wait_cursor.h"
#include "datagrid/ui/layer_object_windows.h"
#include "draw/trip_draw.h"
#include "mainwindow/multi_mode.h"
#include "mainwindow/multi_sets.h"
#include "mainwindow/startup_tables.h"
#include "mainwindow/time_series_sum.h"
#include "styles/style_presets.h"

namespace {

// Sets the rows one by one, which in a multiple selection list leaves the others as they are. A
// handler of itemSelectionChanged, such as the one on the first list of frmSeriesModeSet,
// therefore runs during the loop.
void Select_All(QListWidget* l, bool on) {
    for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(on);
}

// In MultiSelection mode a plain click switches a single row on or off, with no key held down.
QListWidget* Multi_List(QWidget* parent, const QString& name, double x, double y, double w, double h) {
    auto* l = Put<QListWidget>(parent, name, nullptr, x, y, w, h);
    l->setSelectionMode(QAbstractItemView::MultiSelection);
    return l;
}

}  // namespace

// ---- movement subjects ---------------------------------------------------------------------

frmTripSbjectsSelect::frmTripSbjectsSelect(Attribute_Data& ad, int32_t layer, int32_t dataset, QWidget* parent)
    : QDialog(parent), ad_(ad), dataset_(dataset) {
    Set_Form(this, "frmTripSbjectsSelect", QString::fromUtf8("移動主体表示設定"), 4200, 5400);
    lstSubjects = Multi_List(this, "lstSubjects", 120, 120, 3960, 4200);
    const char* sel[2] = {"全て選択", "全て非選択"};
    for (int i = 0; i < 2; ++i) {
        cmdSelect[size_t(i)] = Put<QPushButton>(this, Indexed("cmdSelect", i), sel[i], 120 + i * 1320, 4440, 1260);
        // Button 0 selects all rows and button 1 clears them; i is captured by value because the
        // loop variable is gone by the time of the click.
        connect(cmdSelect[size_t(i)], &QPushButton::clicked, this, [this, i] { Select_All(lstSubjects, i == 0); });
    }
    cmdOk = Put<QPushButton>(this, "cmdOk", "OK", 1560, 4920, 1200);
    cmdCancel = Put<QPushButton>(this, "cmdCancel", "ｷｬﾝｾﾙ", 2880, 4920, 1200);
    connect(cmdOk, &QPushButton::clicked, this, &frmTripSbjectsSelect::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The subjects must be fetched first, as Subject_Selection answers for this very list: on[i],
    // subjects_[i] and row i all stand for the same subject.
    Get_Trip_Subjects(ad_, layer, subjects_);
    const std::vector<bool> on = Subject_Selection(subjects_, ad_.Trip_DataSets[static_cast<size_t>(dataset_)]);
    for (size_t i = 0; i < subjects_.size(); ++i) {
        lstSubjects->addItem(Qs(subjects_[i]));
        // The row is added before it is selected, because only an item that is already in a list
        // can be marked as selected.
        lstSubjects->item(int(i))->setSelected(on[i]);
    }
}

// Reads the flags in row order, which is the order of subjects_, and stores them in the data set.
// This is the dialog's only write to it.
void frmTripSbjectsSelect::cmdOK_Click() {
    std::vector<bool> on;
    for (int i = 0; i < lstSubjects->count(); ++i) on.push_back(lstSubjects->item(i)->isSelected());
    Store_Subject_Selection(subjects_, on, ad_.Trip_DataSets[static_cast<size_t>(dataset_)]);
    accept();
}

bool Show_Trip_Subjects_Dialog(Attribute_Data& ad, int32_t layer, int32_t dataset, QWidget* owner) {
    frmTripSbjectsSelect d(ad, layer, dataset, owner);
    return Run_Modal(d) == QDialog::Accepted;
}

// ---- inner data -------------------------------------------------------------------------------

frmInnerData::frmInnerData(QWidget* parent) : QDialog(parent) {
    // The dialog itself knows nothing of the data: Show_Inner_Data_Dialog fills the controls
    // before it runs and reads them afterwards.
    Set_Form(this, "frmInnerData", QString::fromUtf8("内部に表示するデータ"), 4200, 2400);
    Put<QLabel>(this, "", "データ項目", 120, 120, 1200, 255);
    cboData = Put<QComboBox>(this, "cboData", nullptr, 120, 380, 3960);
    chkInnerData = Put<QCheckBox>(this, "chkInnerData", "データ値で塗り分ける", 120, 820, 2600, 300);
    auto* g = new QButtonGroup(this);
    const char* modes[2] = {"ペイント", "ハッチ"};
    for (int i = 0; i < 2; ++i) {
        optInnerMode[size_t(i)] =
            Put<QRadioButton>(this, Indexed("optInnerMode", i), modes[i], 120 + i * 1300, 1200, 1200, 300);
        g->addButton(optInnerMode[size_t(i)], i);
    }
    cmdOK = Put<QPushButton>(this, "cmdOK", "OK", 1560, 1800, 1200);
    cmdCancel = Put<QPushButton>(this, "cmdCancel", "ｷｬﾝｾﾙ", 2880, 1800, 1200);
    // Choosing an item also ticks the box, since whoever picks one wants it shown. activated is
    // raised by the user's choice alone, so the setCurrentIndex made before the dialog opens does
    // not tick it.
    connect(cboData, &QComboBox::activated, this, [this](int) {
        if (Check_Star_Combo(cboData)) chkInnerData->setChecked(true);
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // With no row chosen the index is -1, which would be stored as the item number; the dialog
        // therefore stays open until an item is picked.
        if (cboData->currentIndex() < 0) {
            MsgBox("データ項目を選択してください。", Box_Buttons::OK, Box_Icon::Exclamation);
            return;
        }
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmInnerData::reject() {
    // Cancel and the close box alike.
    QDialog::reject();
}

// Edits the inner data setting of one button. It returns false both when the item has no such
// setting and when the user cancels, and in these cases caption is left untouched.
bool Show_Inner_Data_Dialog(Attribute_Data& ad, int32_t layer, int32_t item, int32_t button, std::string& caption,
                            QWidget* owner) {
    // The pointer leads into the item's own settings and is used again after the dialog, so the
    // item must stay in place while the dialog is open.
    Inner_Data_Setting* s = Inner_Setting(Get_Item_Ref(ad, item, layer), button);
    if (!s) return false;
    frmInnerData d(owner);
    // The list has to be filled before the row is set, because an index cannot be chosen in an
    // empty box.
    Set_DataItem_List(ad, layer, d.cboData, -1, -1, -1, 0, -1);
    d.cboData->setCurrentIndex(s->Data_Item);
    d.chkInnerData->setChecked(s->Flag);
    // Any stored mode other than 1 counts as paint, so one of the two buttons is checked in every
    // case.
    d.optInnerMode[s->Inner_Mode == 1 ? 1 : 0]->setChecked(true);
    d.optInnerMode[1]->setEnabled(Inner_Hatch_Allowed(ad, layer, item, button));
    Form_Position_at_Cursor(&d, 0);
    if (Run_Modal(d) != QDialog::Accepted) return false;
    // The row is stored as the item number, matching the way the stored number was used as a row
    // above.
    s->Data_Item = d.cboData->currentIndex();
    s->Flag = d.chkInnerData->isChecked();
    s->Inner_Mode = d.optInnerMode[1]->isChecked() ? 1 : 0;
    caption = Inner_Data_Caption(s->Flag);
    return true;
}

// ---- series bulk-add ------------------------------------------------------------------------------

frmSeriesModeSet::frmSeriesModeSet(Attribute_Data& ad, QWidget* parent) : QDialog(parent), ad_(ad) {
    Set_Form(this, "frmSeriesModeSet", QString::fromUtf8("連続表示データセットに追加"), 6600, 7320);
    Frame4 = Put<QGroupBox>(this, "Frame4", "設定するデータ", 120, 60, 6360, 5220);
    tabData = Put<QTabWidget>(Frame4, "tabData", nullptr, 120, 270, 6120, 4860);
    const char* tabs[5] = {"単独表示", "グラフ表示", "ラベル表示", "移動表示", "重ね合わせ"};
    // The tab number t runs through the whole dialog: it indexes the layer boxes and the lists,
    // and cmdOK_Click uses it to tell what is being added.
    const bool several = ad.Data_Info.Layer_Num >= 2;
    for (int t = 0; t < 5; ++t) {
        auto* page = new QWidget(tabData);
        tabData->addTab(page, QString::fromUtf8(tabs[t]));
        double top = 120;
        if (t < 4) {
            // With one layer there is nothing to choose: the lists take the room.
            QGroupBox* f = Put<QGroupBox>(page, Indexed("framLayer", t), "レイヤ", 120, 60, 3600, 660);
            framLayer[size_t(t)] = f;
            // The layer box is made even when its frame stays hidden, because cboLayer_Click and
            // cmdOK_Click read the layer from it; with a single layer it simply stays on that one.
            cboLayer[size_t(t)] = Put<QComboBox>(f, Indexed("cboLayer", t), nullptr, 120, 250, 3360);
            f->setVisible(several && t < 3);
            // The list moves down to make room for the layer frame, and its height of 3750 - top
            // shrinks with it: 2830 from 920 or 3630 from 120, so it ends at 3750 in both cases.
            if (several) top = 920;
            connect(cboLayer[size_t(t)], &QComboBox::activated, this, [this, t](int) { cboLayer_Click(t); });
        }
        // The movement tab gets neither a list nor the two selection buttons, so there is no
        // lstData[3] to be used; cboLayer_Click turns back for the same tab.
        if (t == 3) continue;
        lstData[size_t(t)] = Multi_List(page, Indexed("lstData", t), 120, top, t == 0 ? 3600 : 5760, 3750 - top);
        auto* all = Put<QPushButton>(page, Indexed("cmdAllSelect", t), "全て選択", 120, 3900, 1200);
        auto* none = Put<QPushButton>(page, Indexed("cmdAllNonSelect", t), "全て非選択", 1440, 3900, 1200);
        QListWidget* l = lstData[size_t(t)];
        connect(all, &QPushButton::clicked, this, [l] { Select_All(l, true); });
        connect(none, &QPushButton::clicked, this, [l] { Select_All(l, false); });
    }
    connect(lstData[0], &QListWidget::itemSelectionChanged, this, [this] { Unselect_Star_Items(lstData[0]); });
    Frame3 = Put<QGroupBox>(tabData->widget(0), "Frame3", "表示モード", 3840, 60, 2100, 3000);
    auto* modes = new QButtonGroup(this);
    for (int m = 0; m < Solo_Mode_Count; ++m) {
        optP_H_W[size_t(m)] = Put<QRadioButton>(Frame3, Indexed("optP_H_W", m), Solo_Modes[size_t(m)].Caption, 120,
                                                270 + m * 330, 1900, 300);
        // The id is the row in Solo_Modes. cmdOK_Click finds the checked button through
        // Stored_Number of each mode, so a mode's number must remain a valid position in optP_H_W.
        modes->addButton(optP_H_W[size_t(m)], m);
    }
    optP_H_W[0]->setChecked(true);
    Frame1 = Put<QGroupBox>(this, "Frame1", "設定先連続表示データセット", 120, 5400, 6360, 1110);
    auto* dest = new QButtonGroup(this);
    optDest[0] = Put<QRadioButton>(Frame1, "optDest[0]", "既存のデータセット", 120, 300, 2200, 300);
    cboDest = Put<QComboBox>(Frame1, "cboDest", nullptr, 2380, 270, 3860);
    optDest[1] = Put<QRadioButton>(Frame1, "optDest[1]", "新しいデータセット", 120, 690, 2200, 300);
    Put<QLabel>(Frame1, "", "タイトル：", 2380, 720, 1000, 255);
    txtDest = Put<QLineEdit>(Frame1, "txtDest", nullptr, 3400, 690, 2840, 300);
    dest->addButton(optDest[0], 0);
    dest->addButton(optDest[1], 1);
    // idClicked comes from a click and not from setChecked, which is why the starting choice
    // further down is made with click(): it also enables the right one of the two inputs.
    connect(dest, &QButtonGroup::idClicked, this, [this](int i) {
        cboDest->setEnabled(i == 0);
        txtDest->setEnabled(i == 1);
    });
    cmdOk = Put<QPushButton>(this, "cmdOk", "OK", 3960, 6720, 1200);
    cmdCancel = Put<QPushButton>(this, "cmdCancel", "ｷｬﾝｾﾙ", 5280, 6720, 1200);
    connect(cmdOk, &QPushButton::clicked, this, &frmSeriesModeSet::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    for (int32_t s = 0; s < ad_.Data_Info.Series_Set_Num; ++s) cboDest->addItem(Qs(Series_Set_Caption(ad_, s)));
    cboDest->setCurrentIndex(ad_.Data_Info.Current_Series_Set);
    for (int t = 0; t < 3; ++t) {
        for (int32_t L = 0; L < ad_.Data_Info.Layer_Num; ++L)
            cboLayer[size_t(t)]->addItem(Qs(Get_Layer_Shown_Name(ad_, L)));
        cboLayer[size_t(t)]->setCurrentIndex(ad_.Data_Info.Current_Layer);
        // Setting the index in code does not raise activated, so the list is filled by calling the
        // handler directly.
        cboLayer_Click(t);
    }
    for (int32_t s = 0; s < ad_.Data_Info.OverLay_Set_Num; ++s) lstData[4]->addItem(Qs(OverLay_Set_Caption(ad_, s)));
    // A current series set that already has entries makes a new set the starting choice; an empty
    // one is offered for filling. With Num = 0 the first button is clicked, with Num = 3 the
    // second.
    const bool has_entries = ad_.Series_Sets[static_cast<size_t>(ad_.Data_Info.Current_Series_Set)].Num > 0;
    optDest[has_entries ? 1 : 0]->click();
    // The movement tab has no list to choose from: it stays off.
    tabData->setTabEnabled(3, false);
}

// Refills the list of tab i for the layer chosen there. The list is cleared first, so it is left
// empty when no layer is chosen.
void frmSeriesModeSet::cboLayer_Click(int i) {
    if (i == 3) return;
    QListWidget* l = lstData[size_t(i)];
    l->clear();
    const int32_t L = cboLayer[size_t(i)]->currentIndex();
    if (L < 0) return;
    if (i == 0) {
        Set_DataItem_List(ad_, L, l, -1, -1, -1, 0, -1);
        return;
    }
    // Tabs 1 and 2 hold data sets and not items; the kind selects the block of the layer to list.
    // Row j is data set j, which cmdOK_Click relies on.
    const int32_t kind = i == 1 ? 1 : 2;
    const DataSet_Block& b = Layer_Block(ad_.Layers[static_cast<size_t>(L)], kind);
    for (int32_t j = 0; j < b.Num; ++j) l->addItem(Qs(DataSet_Caption(ad_, L, kind, j)));
}

// Collects the selected rows of the open tab alone, turns them into series entries and appends
// them to the chosen set. Selections on other tabs are not taken.
void frmSeriesModeSet::cmdOK_Click() {
    const int tab = tabData->currentIndex();
    std::vector<SeriesDataSet> entries;
    auto selected = [](QListWidget* l) {
        std::vector<int32_t> rows;
        for (int k = 0; k < l->count(); ++k)
            if (l->item(k)->isSelected()) rows.push_back(k);
        return rows;
    };
    if (tab == 0) {
        const int32_t L = cboLayer[0]->currentIndex();
        Solo_Mode mode = Solo_Mode::Paint;
        for (const Solo_Mode_Row& r : Solo_Modes)
            if (optP_H_W[size_t(Stored_Number(r.Mode))]->isChecked()) mode = r.Mode;
        // Every item is checked before anything is added.
        for (int32_t k : selected(lstData[0])) {
            // One item that cannot be shown in the chosen mode stops the whole addition: with
            // three items selected and the second refused, none is added, and the dialog stays
            // open for another choice.
            if (!Get_DataItem_OptionFlag(ad_, mode, k, L)) {
                Show_MsgBox(Get_Data_Title(ad_, k, L) + "は" + Solo_Mode_Of(mode).Caption + "モードで表示できません。",
                            1);
                return;
            }
            entries.push_back({L, k, Total_Display::Per_Layer, 0, mode});
        }
    } else if (tab == 1 || tab == 2) {
        const int32_t L = cboLayer[size_t(tab)]->currentIndex();
        // The mode is left at its default here, because these entries point to a data set; the tab
        // number, 1 or 2, is stored to tell the two kinds apart.
        for (int32_t k : selected(lstData[size_t(tab)])) entries.push_back({L, k, Total_Display::Per_Layer, tab, {}});
    } else if (tab == 4) {
        // An overlay set belongs to no single layer, so -1 stands in the layer's place.
        for (int32_t k : selected(lstData[4])) entries.push_back({-1, k, Total_Display::Overlay, -1, {}});
    }
    int32_t target = cboDest->currentIndex();
    if (optDest[1]->isChecked()) {
        Add_Series_Set(ad_, txtDest->text().toStdString());
        // The number of the new set is read back from Current_Series_Set after the call, since the
        // box of existing sets has no row for it.
        target = ad_.Data_Info.Current_Series_Set;
    }
    // The box gives -1 when it has no current row; the entries then go to set 0.
    if (target < 0) target = 0;
    Append_Series_Entries(ad_, target, entries);
    ad_.Data_Info.Current_Series_Set = target;
    Show_MsgBox("連続表示モードに追加しました。", 0);
    accept();
}

bool Show_Series_Add_Dialog(Attribute_Data& ad, QWidget* owner) {
    frmSeriesModeSet d(ad, owner);
    return Run_Modal(d) == QDialog::Accepted;
}

// ---- time-series summing -----------------------------------------------------------------------

std::string Time_Series_Refusal(const Attribute_Data& ad, const Map_Data& map) {
    // Gives the reason why summing is not possible, or an empty string when it is. The order
    // matters to the reader of the message: the map's time mode comes first, then the number of
    // layers, then their dates.
    if (!map.Current_Map_Info.Time_Mode) return "時空間地図データを使用していません。";
    if (ad.Data_Info.Layer_Num < 2) return "レイヤが一つしかありません。";
    // Comparing neighbours is enough, because if no two neighbours differ all dates are equal.
    // With the dates A, A, B the second comparison finds a difference and summing is allowed.
    for (int32_t L = 1; L < ad.Data_Info.Layer_Num; ++L)
        if (ad.Layers[static_cast<size_t>(L)].Date != ad.Layers[static_cast<size_t>(L - 1)].Date) return "";
    return "レイヤの時期設定が同一です。";
}

// The item list shows one layer at a time, so the choices for all layers are kept in chosen_, by
// layer and then by item. lstLayer_Click shows them, lstData_Click updates them, and cmdOK_Click
// reads them.
frmTimeSeriesSummingUp::frmTimeSeriesSummingUp(Main_Data& d, QWidget* parent) : QDialog(parent), d_(d) {
    Set_Form(this, "frmTimeSeriesSummingUp", QString::fromUtf8("時系列集計"), 7200, 5400);
    Put<QLabel>(this, "", "集計するレイヤ", 120, 120, 3300, 255);
    Put<QLabel>(this, "", "取得するデータ項目", 3660, 120, 3300, 255);
    lstLayer = Multi_List(this, "lstLayer", 120, 400, 3400, 3600);
    lstData = Multi_List(this, "lstData", 3660, 400, 3400, 3600);
    Put<QLabel>(this, "", "新しいレイヤの名称", 120, 4180, 2000, 255);
    txtNewLayerName = Put<QLineEdit>(this, "txtNewLayerName", nullptr, 2160, 4150, 4900, 300);
    cmdOK = Put<QPushButton>(this, "cmdOK", "OK", 3360, 4800, 1150);
    cmdCancel = Put<QPushButton>(this, "cmdCancel", "ｷｬﾝｾﾙ", 4620, 4800, 1150);
    cmdHelp = Put<QPushButton>(this, "cmdHelp", "ヘルプ", 5880, 4800, 1150);
    connect(cmdOK, &QPushButton::clicked, this, &frmTimeSeriesSummingUp::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { Show_Help(this, 262); });
    // Layers and items chosen by a click, the keys or a drag.
    On_Entry_Selection(lstLayer, [this](QListWidgetItem* i, bool) { lstLayer_Click(lstLayer->row(i)); });
    // filling_ is set while lstLayer_Click puts the stored selection back; without this test those
    // changes would be taken for the user's and written into chosen_ half way through.
    On_Entry_Selection(lstData, [this](QListWidgetItem* i, bool) {
        if (!filling_) lstData_Click(lstData->row(i));
    });
    const Attribute_Data& ad = d_.Attr;
    for (int32_t L = 0; L < ad.Data_Info.Layer_Num; ++L) {
        lstLayer->addItem(Qs(Time_Series_Layer_Entry(ad, L)));
        // One row of flags per layer, all off, each as long as the layer's item count. The lookup
        // is by layer number, so the rows must be added in layer order.
        chosen_.emplace_back(static_cast<size_t>(ad.Layers[static_cast<size_t>(L)].Item_Num), false);
    }
    txtNewLayerName->setText(Qs(New_Layer_Name(ad)));
}

// Makes the layer just selected the one whose items are listed. A layer that cannot be summed is
// deselected again at once, and deselecting a layer leaves its item choices in chosen_, so they
// return when it is selected again.
void frmTimeSeriesSummingUp::lstLayer_Click(int row) {
    if (row < 0 || row >= lstLayer->count()) return;
    if (!Time_Series_Layer_Selectable(d_.Attr, row)) {
        lstLayer->item(row)->setSelected(false);
        return;
    }
    if (!lstLayer->item(row)->isSelected()) return;
    // Remembers whose items the right-hand list shows; lstData_Click needs it to know which
    // layer's flags to change.
    clicked_layer_ = row;
    // The guard puts the old value back when the function ends, however it ends, so filling_
    // cannot stay on by mistake.
    const QScopedValueRollback filling(filling_, true);
    Set_DataItem_List(d_.Attr, row, lstData, -1, -1, 0, 0, -1);
    for (int k = 0; k < lstData->count(); ++k) lstData->item(k)->setSelected(chosen_[size_t(row)][size_t(k)]);
}

void frmTimeSeriesSummingUp::lstData_Click(int row) {
    Unselect_Star_Items(lstData);
    if (clicked_layer_ < 0 || row < 0 || row >= lstData->count()) return;
    // Only numeric items can be summed, so other rows are switched off again. The flag below is
    // read from the row after this correction and not from the click, so such an item is stored as
    // not chosen.
    if (Get_Data_Kind(d_.Attr, row, clicked_layer_) != Data_Numeric) lstData->item(row)->setSelected(false);
    chosen_[size_t(clicked_layer_)][size_t(row)] = lstData->item(row)->isSelected();
}

// Gathers the choices, runs the sum and reports on it. The dialog closes only after a sum without
// a warning; otherwise it stays open with the choices intact.
void frmTimeSeriesSummingUp::cmdOK_Click() {
    Time_Sum_Choice c;
    for (int L = 0; L < lstLayer->count(); ++L) {
        if (!lstLayer->item(L)->isSelected()) continue;
        c.Layers.push_back(L);
        std::vector<int32_t> items;
        for (size_t k = 0; k < chosen_[size_t(L)].size(); ++k)
            if (chosen_[size_t(L)][k]) items.push_back(int32_t(k));
        // Layers and Items grow together, so position n in both means the same layer: with layers
        // 0 and 2 selected, Items[1] belongs to layer 2. A layer without chosen items still adds
        // an empty list to keep them in step.
        c.Items.push_back(items);
    }
    c.New_Layer_Name = txtNewLayerName->text().toStdString();
    Wait_Cursor busy;
    Attribute_Env env{&d_.Map, d_.Styles, 1};
    const Time_Sum_Result r = Sum_Time_Series(d_.Attr, env, d_.Map, c);
    // An empty warning means that the sum was made. The object group table and the spatial index
    // are then built again, so that they take in the new layer before anything uses them.
    if (r.Warning.empty()) {
        Make_LineKind_ObjGroup_Table(d_.Indexes, d_.Attr, d_.Map);
        Make_Layer_SpatialIndex(d_.Indexes, d_.Attr, d_.Map, d_.Map.Current_Map_Info.Extent);
    }
    // The wait cursor is ended before the first message box, so that it does not stay on while the
    // user has to answer.
    busy.End();
    if (!r.Warning.empty()) {
        MsgBox(r.Warning, Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    // Set only after success, so a cancelled or refused run leaves New_Layer at its starting value
    // for Show_Time_Series_Window to return.
    New_Layer = r.New_Layer;
    MsgBox("集計が終了しました。\r\n結果は" + c.New_Layer_Name + "に入っています。");
    // Problems do not undo the sum: the new layer stays, and the objects that could not be
    // followed to the last date are listed for the user.
    if (!r.Problems.empty()) {
        MsgBox("問題がありました。", Box_Buttons::OK, Box_Icon::Exclamation);
        Show_Message("以下のオブジェクトは最終時点までつながっていません。\r\n" + r.Problems, "問題点", false);
    }
    MsgBox(r.Synthetic_Made > 0 ? "必要に応じて合成オブジェクトに名前を付けてください。"
                                : "合成オブジェクトは作成されませんでした。");
    // The window for naming synthetic objects opens only if some were made. It takes the layer's
    // index among the synthetic object layers, so the layer number is converted first.
    if (r.Synthetic_Made > 0)
        Show_SyntheticObject_Window(d_.Attr, Get_SyntheticObject_LayerIndex(d_.Attr, r.New_Layer), -1, this);
    accept();
}

// The result of the run is not needed, because New_Layer already tells whether a layer was made
// and which one.
int32_t Show_Time_Series_Window(Main_Data& d, QWidget* owner) {
    frmTimeSeriesSummingUp w(d, owner);
    Run_Modal(w);
    return w.New_Layer;
}
