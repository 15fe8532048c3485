/*
 * Four modal dialogs that edit parts of the attribute data: names of synthetic objects, links of
 * one object, dummy objects and their groups, and the copying of legend settings. Each has a Show_
 * function that builds the dialog, places it at the cursor, runs it and returns true only when it
 * was accepted. They differ in when an edit reaches the data: synthetic names are written while
 * typing and put back on Cancel, dummy objects and groups go straight into the layer work data,
 * while links, point marks and legend copies wait for OK. List and combo handlers pass control
 * from layer to object to edit boxes, so code that fills a widget has to block or ignore the
 * signals this causes.
 */
#include "datagrid/ui/layer_object_windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "attrdata/accessors.h"
#include "attrdata/layer_names.h"
#include "attrdata/search_condition.h"
#include "attrdata/ui/pickers.h"
#include "common/ui/clipboard_text.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/file_dialog.h"
#include "common/ui/form_builder.h"
#include "common/ui/message_box.h"
#include "common/ui/message_window.h"
#include "common/ui/placement.h"
#include "editordialogs/ui/object_dialogs.h"

namespace {

// Ends the dialog through done() and not reject(): the dialogs here override reject() to press
// their Cancel button, so calling it from a Cancel handler would go round in a circle.
void Cancel_and_Hide(QDialog* d) {
    d->done(QDialog::Rejected);
}

void OK_and_Hide(QDialog* d) {
    d->done(QDialog::Accepted);
}

}  // namespace

// ---- synthetic objects -------------------------------------------------------------------------

frmSyntheticObject::frmSyntheticObject(Attribute_Data& ad, QWidget* parent)
    : QDialog(parent), ad_(ad), saved_(ad.Synthetic_Objects), layers_(Synthetic_Layers(ad)) {
    // The layer combo holds only the layers listed in layers_, so a combo row has to go through
    // layers_ to become a layer number. saved_ keeps the synthetic objects as they were at
    // opening, for Cancel.
    Set_Form(this, "frmSyntheticObject", QString::fromUtf8("合成オブジェクト"), 7680, 5520);
    Put<QLabel>(this, "", "レイヤ", 120, 120, 3000, 255);
    cboLayer = Put<QComboBox>(this, "cboLayer", nullptr, 120, 380, 3600);
    Put<QLabel>(this, "", "レイヤ内で使用している合成オブジェクト", 120, 840, 3600, 255);
    lstSyntheticObject = Put<QListWidget>(this, "lstSyntheticObject", nullptr, 120, 1100, 3600, 3660);
    FramData = Put<QGroupBox>(this, "FramData", "のプロパティ", 3840, 120, 3720, 4640);
    Put<QLabel>(FramData, "", "合成オブジェクトの名称", 120, 300, 3360, 255);
    txtSynObjName = Put<QLineEdit>(FramData, "txtSynObjName", nullptr, 120, 560, 3480);
    Put<QLabel>(FramData, "", "含まれるオブジェクト", 120, 1020, 3360, 255);
    lstObject = Put<QListWidget>(FramData, "lstObject", nullptr, 120, 1280, 3480, 3240);
    cmdCopyClip = Put<QPushButton>(this, "cmdCopyClip", "クリップボードにコピー", 120, 4920, 2400, 375);
    cmdOK = Put<QPushButton>(this, "cmdOK", "OK", 5040, 4920, 1200, 375);
    cmdCancel = Put<QPushButton>(this, "cmdCancel", "ｷｬﾝｾﾙ", 6360, 4920, 1200, 375);
    for (int32_t L : layers_) cboLayer->addItem(Qs(Get_Layer_Shown_Name(ad_, L)));
    connect(cboLayer, &QComboBox::currentIndexChanged, this, [this](int i) { Layer_Chosen(i); });
    connect(lstSyntheticObject, &QListWidget::currentRowChanged, this, [this](int i) { Object_Chosen(i); });
    // Each keystroke goes straight into ad_ and into the list entry, so there is nothing left to
    // collect at OK. With no valid object chosen the text is not stored.
    connect(txtSynObjName, &QLineEdit::textChanged, this, [this](const QString& t) {
        const int32_t k = Chosen_Object();
        if (k < 0) return;
        ad_.Synthetic_Objects[k].Name = Ss(t);
        if (QListWidgetItem* e = lstSyntheticObject->currentItem()) e->setText(t);
    });
    // The listing is made from ad_, so it already contains names typed in this session, even
    // though OK has not been pressed.
    connect(cmdCopyClip, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(Qs(Synthetic_Object_Listing(ad_)));
        Show_MsgBox("クリップボードにコピーしました。", 0);
    });
    // The names are already in ad_ at this point; this last step hands the whole data to
    // Apply_Synthetic_Object_Names before the dialog closes.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        Apply_Synthetic_Object_Names(ad_);
        OK_and_Hide(this);
    });
    // Puts back the whole list taken at opening, which undoes the names written while typing. An
    // edit added to this dialog that touches other parts of ad_ would need its own copy to
    // restore.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        ad_.Synthetic_Objects = saved_;
        Cancel_and_Hide(this);
    });
    // The first addItem has normally put the combo on row 0 before the handler was connected, and
    // setting the same row again sends no signal. Layer_Chosen is therefore called by hand in that
    // case.
    if (!layers_.empty()) {
        if (cboLayer->currentIndex() != 0) cboLayer->setCurrentIndex(0);
        else Layer_Chosen(0);
    }
}

// Escape and the window's close button arrive here, so they take the same way as the Cancel button
// and the old names are restored.
void frmSyntheticObject::reject() { cmdCancel->click(); }

// Turns the two list rows into an index into Synthetic_Objects, or -1 when nothing usable is
// chosen. A layer's objects lie in one run: with First_Synthetic 5 and row 2 the result is 7. The
// sum is made in 64 bits so that it cannot overflow before the range check.
int32_t frmSyntheticObject::Chosen_Object() const {
    const int li = cboLayer->currentIndex(), oi = lstSyntheticObject->currentRow();
    if (li < 0 || li >= int(layers_.size()) || oi < 0) return -1;
    const Layer_Data& layer = ad_.Layers[layers_[size_t(li)]];
    const int64_t k = int64_t(layer.First_Synthetic) + oi;
    if (oi >= layer.Synthetic_Num || k >= int64_t(ad_.Synthetic_Objects.size())) return -1;
    return int32_t(k);
}

// Refills the object list for a combo row, which is not a layer number. Choosing row 0 at the end
// fires Object_Chosen, which fills the right side.
void frmSyntheticObject::Layer_Chosen(int index) {
    lstSyntheticObject->clear();
    if (index < 0 || index >= int(layers_.size())) return;
    const Layer_Data& layer = ad_.Layers[layers_[size_t(index)]];
    for (int32_t k = 0; k < layer.Synthetic_Num; ++k) {
        const int64_t s = int64_t(layer.First_Synthetic) + k;
        // The index only grows, so entries beyond the end of the data are dropped from the tail
        // alone. Row k therefore stays object First_Synthetic + k, which Chosen_Object relies on.
        if (s < int64_t(ad_.Synthetic_Objects.size())) lstSyntheticObject->addItem(Qs(ad_.Synthetic_Objects[s].Name));
    }
    if (lstSyntheticObject->count() > 0) lstSyntheticObject->setCurrentRow(0);
}

void frmSyntheticObject::Object_Chosen(int) {
    const int32_t k = Chosen_Object();
    lstObject->clear();
    if (k < 0) return;
    const SyntheticObject& s = ad_.Synthetic_Objects[k];
    FramData->setTitle(Qs(s.Name + "のプロパティ"));
    // Showing a name must not count as typing it: without the block, setText would run the
    // textChanged handler and write to the data and the list.
    const QSignalBlocker quiet(txtSynObjName);
    txtSynObjName->setText(Qs(s.Name));
    for (const SyntheticObject_Member& m : s.Members) lstObject->addItem(Qs(m.Name));
}

// layer_place is a row of the layer combo, not a layer number. The layer is set before the object
// because changing it refills the object list and chooses its first row. Values out of range leave
// the default choice standing.
bool Show_SyntheticObject_Window(Attribute_Data& ad, int32_t layer_place, int32_t object, QWidget* owner) {
    frmSyntheticObject d(ad, owner);
    if (layer_place >= 0 && layer_place < d.cboLayer->count()) d.cboLayer->setCurrentIndex(layer_place);
    if (object >= 0 && object < d.lstSyntheticObject->count()) d.lstSyntheticObject->setCurrentRow(object);
    Form_Position_at_Cursor(&d, 0);
    return Run_Modal(d) == QDialog::Accepted;
}

// ---- links --------------------------------------------------------------------------------------

frmAddLink::frmAddLink(Attribute_Data& ad, int32_t layer, int32_t object, QWidget* parent)
    : QDialog(parent), Layernum(layer), ObjectNum(object), ad_(ad) {
    Set_Form(this, "frmAddLink", QString::fromUtf8("リンク編集"), 6600, 4560);
    lstLink = Put<QListWidget>(this, "lstLink", nullptr, 120, 120, 6360, 1860);
    Put<QLabel>(this, "", "リンクの名称", 120, 2100, 2400, 255);
    txtLinkName = Put<QLineEdit>(this, "txtLinkName", nullptr, 120, 2360, 6360);
    Put<QLabel>(this, "", "リンク先URLまたはファイル", 120, 2800, 3600, 255);
    txtURL = Put<QLineEdit>(this, "txtURL", nullptr, 120, 3060, 4920);
    cmdRefFile = Put<QPushButton>(this, "cmdRefFile", "ファイル参照", 5160, 3045, 1320, 360);
    cmdAdd = Put<QPushButton>(this, "cmdAdd", "リンク追加", 120, 3960, 1320, 375);
    cmdDel = Put<QPushButton>(this, "cmdDel", "リンク削除", 1560, 3960, 1320, 375);
    cmdOK = Put<QPushButton>(this, "cmdOK", "OK", 4000, 3960, 1200, 375);
    cmdCancel = Put<QPushButton>(this, "cmdCancel", "ｷｬﾝｾﾙ", 5280, 3960, 1200, 375);
    // The dialog works on this copy of the object's links; the object itself is written only by
    // the OK handler.
    links_ = Read_Object_Links(Get_LayerObject(ad_, ObjectNum, Layernum));
    connect(lstLink, &QListWidget::currentRowChanged, this, [this](int i) {
        if (filling_ || i < 0 || i >= int(links_.size())) return;
        // Edited() stores both boxes at once. Without the blocks, setting the name would save it
        // together with the previous link's address, and the next line would then read that wrong
        // address back.
        const QSignalBlocker a(txtLinkName), b(txtURL);
        txtLinkName->setText(Qs(links_[size_t(i)].Name));
        txtURL->setText(Qs(links_[size_t(i)].Address));
    });
    connect(txtLinkName, &QLineEdit::textChanged, this, [this] { Edited(); });
    connect(txtURL, &QLineEdit::textChanged, this, [this] { Edited(); });
    // The new link goes to the end and is chosen at once, so that typing goes into it: with three
    // links before, the new one is row 3.
    connect(cmdAdd, &QPushButton::clicked, this, [this] {
        links_.push_back({"リンク", ""});
        Show_Link_List(int(links_.size()) - 1);
    });
    connect(cmdDel, &QPushButton::clicked, this, [this] {
        const int i = lstLink->currentRow();
        if (links_.empty() || i < 0 || i >= int(links_.size())) return;
        {
            // The row to be deleted is still current here, so clearing the boxes unblocked would
            // run Edited() on it. The clearing itself is needed for the last link, since an empty
            // list chooses no row and nothing else would empty the boxes.
            const QSignalBlocker a(txtLinkName), b(txtURL);
            txtLinkName->clear();
            txtURL->clear();
        }
        links_.erase(links_.begin() + i);
        Show_Link_List(links_.empty() ? -1 : 0);
    });
    // The path is set without blocking signals on purpose of the normal route: textChanged runs
    // Edited(), which stores it in the chosen link. With no link chosen it stays in the box only.
    connect(cmdRefFile, &QPushButton::clicked, this, [this] {
        std::string path, name;
        if (Open_File_Dialog(this, Data_Folder, "リンクファイル",
                             "すべてのファイル\t*\t", path, name))
            txtURL->setText(Qs(path));
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // ObjectNum counts within the layer while Layer_Objects runs over the layers together, so
        // the layer's first object is added: First_Object 100 and ObjectNum 4 give entry 104.
        Layer_Object& o = ad_.Layer_Objects[size_t(ad_.Layers[Layernum].First_Object + ObjectNum)];
        Store_Object_Links(o, links_);
        OK_and_Hide(this);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Cancel_and_Hide(this); });
    Show_Link_List(0);
}

void frmAddLink::reject() { cmdCancel->click(); }

// Rebuilds the list from links_ and chooses a row; -1, or a row beyond the end, chooses none.
// filling_ keeps the row handler quiet while the entries are replaced.
void frmAddLink::Show_Link_List(int choose) {
    filling_ = true;
    lstLink->clear();
    for (const Link_Entry& l : links_) lstLink->addItem(Qs(Link_List_Text(l)));
    filling_ = false;
    if (choose >= 0 && choose < lstLink->count()) {
        // Going through -1 makes the next call a real change of row, so the handler fills the
        // boxes even if the list already stood on that row. The handler ignores the -1 itself.
        lstLink->setCurrentRow(-1);
        lstLink->setCurrentRow(choose);
    }
}

// Takes both boxes into the chosen link and renews its list entry, whichever box changed. Code
// that sets only one box therefore has to block signals first.
void frmAddLink::Edited() {
    const int i = lstLink->currentRow();
    if (i < 0 || i >= int(links_.size())) return;
    links_[size_t(i)] = {Ss(txtLinkName->text()), Ss(txtURL->text())};
    lstLink->item(i)->setText(Qs(Link_List_Text(links_[size_t(i)])));
}

bool Show_AddLink_Dialog(Attribute_Data& ad, int32_t layer, int32_t object, const std::string& name,
                         const std::string& data_folder, QWidget* owner) {
    // The check comes before the dialog is built, because the constructor already looks up the
    // object by these two numbers.
    if (layer < 0 || layer >= int32_t(ad.Layers.size()) || object < 0 || object >= ad.Layers[layer].Object_Num)
        return false;
    frmAddLink d(ad, layer, object, owner);
    d.setWindowTitle(Qs(name + "のリンク編集"));
    d.Data_Folder = data_folder;
    Form_Position_at_Cursor(&d, 0);
    return Run_Modal(d) == QDialog::Accepted;
}

// ---- dummy objects and dummy object groups ----------------------------------------------------

frmChangeDummyObjectGroup::frmChangeDummyObjectGroup(Dummy_Window_Data& work, QWidget* parent)
    : QDialog(parent), d_(work) {
    // Groups, dummy objects and the clip setting are written to Layers_Work as soon as they
    // change. Only the marks, held in marks_, and the extent flag wait for OK.
    Set_Form(this, "frmChangeDummyObjectGroup", QString::fromUtf8("ダミーオブジェクト・グループ変更"), 8280, 6960);
    FramLayer = Put<QGroupBox>(this, "FramLayer", "レイヤ", 120, 60, 8040, 675);
    cboLayer = Put<QComboBox>(FramLayer, "cboLayer", nullptr, 120, 270, 3600);
    auto* groups = Put<QGroupBox>(this, "", "ダミーオブジェクトグループ", 120, 840, 2640, 3720);
    lstDummyGroup = Put<QListWidget>(groups, "lstDummyGroup", nullptr, 120, 270, 2400, 3330);
    lstDummyGroup->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* objects = Put<QGroupBox>(this, "", "ダミーオブジェクト", 2880, 840, 5280, 3720);
    lstDummyObject = Put<QListWidget>(objects, "lstDummyObject", nullptr, 120, 270, 2520, 3330);
    lstDummyObject->setSelectionMode(QAbstractItemView::ExtendedSelection);
    txtDummy = Put<QLineEdit>(objects, "txtDummy", nullptr, 2760, 270, 2400);
    cmdAdd = Put<QPushButton>(objects, "cmdAdd", "追加", 2760, 660, 2400, 360);
    cmdClipAdd = Put<QPushButton>(objects, "cmdClipAdd", "クリップボードから追加", 2760, 1140, 2400, 360);
    cmdDelete = Put<QPushButton>(objects, "cmdDelete", "削除", 2760, 1620, 2400, 360);
    cmdSelect = Put<QPushButton>(objects, "cmdSelect", "全て選択", 2760, 2100, 2400, 360);
    cmdObjCopyPanel = Put<QPushButton>(objects, "cmdObjCopyPanel", "オブジェクト名コピーパネル", 2760, 2580, 2400, 360);
    // The names valid at the date of the layer chosen, one name or two per line.
    connect(cmdObjCopyPanel, &QPushButton::clicked, this,
            [this] { Show_Fixed_Date_Name_Copy(d_.Map, d_.Rules, Layer().Date, this); });
    chkDummyClip = Put<QCheckBox>(this, "chkDummyClip", "面形状ダミーオブジェクトをレイヤのクリッピング領域に設定", 120,
                                  4620, 8040, 300);
    auto* marks = Put<QGroupBox>(this, "", "ダミーの点オブジェクトの表示記号", 120, 4980, 4680, 1380);
    lstPointShape = Put<QListWidget>(marks, "lstPointShape", nullptr, 120, 270, 3240, 990);
    picPointMark = Put<QLabel>(marks, "picPointMark", nullptr, 3480, 270, 990, 990);
    picPointMark->setFrameShape(QFrame::Box);
    picPointMark->setAlignment(Qt::AlignCenter);
    // A QLabel has no clicked signal, so clicks on the mark picture are caught in eventFilter.
    picPointMark->installEventFilter(this);
    chkDummy_Size = Put<QCheckBox>(this, "chkDummy_Size", "ダミーオブジェクトを画面領域の計算対象に含む", 120, 6480,
                                   5160, 300);
    cmdOK = Put<QPushButton>(this, "cmdOK", "OK", 5640, 6450, 1200, 375);
    cmdCancel = Put<QPushButton>(this, "cmdCancel", "ｷｬﾝｾﾙ", 6960, 6450, 1200, 375);

    // Loading.
    for (const std::string& g : d_.Group_Names) lstDummyGroup->addItem(Qs(g));
    const int32_t layer_count = int32_t(d_.Layers_Work.size());
    for (int32_t L = 0; L < layer_count; ++L) cboLayer->addItem(Qs(d_.Layers_Work[size_t(L)].Name));
    FramLayer->setVisible(layer_count > 1);
    // A row of lstPointShape is an index into marks_, not a group number: with Point_Groups 1 and
    // 4, row 1 means group 4. A number out of range is skipped in both, which keeps them in step.
    // A group without a stored mark starts with a default one.
    for (int32_t g : d_.Point_Groups) {
        if (g < 0 || g >= int32_t(d_.Group_Names.size())) continue;
        marks_.emplace_back(g, g < int32_t(d_.ObjectKind_Mark.size()) ? d_.ObjectKind_Mark[size_t(g)] : Mark_Info{});
        lstPointShape->addItem(Qs(d_.Group_Names[size_t(g)]));
    }
    // Connected before the first row is chosen, so that this choice already draws the mark.
    connect(lstPointShape, &QListWidget::currentRowChanged, this, [this](int i) { Point_Group_Chosen(i); });
    if (!marks_.empty()) lstPointShape->setCurrentRow(0);
    // The flag is stored as -1 for on and 0 for off; the OK handler writes the same two values.
    chkDummy_Size->setChecked(d_.Dummy_Extent_Flag == -1);

    connect(cboLayer, &QComboBox::currentIndexChanged, this, [this](int i) { Layer_Chosen(i); });
    // Called with one entry and its new state. During Layer_Chosen the selection only shows what
    // is stored, so filling_ stops it from being written back.
    On_Entry_Selection(lstDummyGroup, [this](QListWidgetItem* e, bool selected) {
        if (filling_) return;
        Layer_Data& L = Layer();
        const int g = lstDummyGroup->row(e);
        if (g < 0) return;
        // The flags may be shorter than the group list; they are then extended to its full length
        // with false. With 2 flags, 8 groups and row 5 chosen, the vector grows to 8.
        if (L.Dummy_Group.size() <= size_t(g)) L.Dummy_Group.resize(size_t(lstDummyGroup->count()), false);
        L.Dummy_Group[size_t(g)] = selected;
    });
    connect(chkDummyClip, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) Layer().Dummy_Clip = on;
    });
    connect(cmdAdd, &QPushButton::clicked, this, [this] {
        // The box is emptied only when the name was added, so a refused name stays there to be
        // corrected.
        if (Add_Names({Ss(txtDummy->text())})) txtDummy->clear();
    });
    connect(cmdClipAdd, &QPushButton::clicked, this, [this] {
        const std::optional<std::string> text = Clipboard_Text_Or_Say();
        if (!text) return;  // not read, or stopped at its code page: said already
        if (text->empty()) {
            Show_MsgBox("クリップボードにデータがありません。", 1);
            return;
        }
        Add_Names(Dummy_Names_from_Text(*text));
    });
    connect(cmdDelete, &QPushButton::clicked, this, [this] {
        // The selection is noted first, because both the layer's data and the list rows are
        // removed by it and have to lose the same entries.
        std::vector<bool> selected(size_t(lstDummyObject->count()), false);
        bool any = false;
        for (int i = 0; i < lstDummyObject->count(); ++i)
            any |= (selected[size_t(i)] = lstDummyObject->item(i)->isSelected());
        if (!any) {
            Show_MsgBox("選択されていません。 ", 1);
            return;
        }
        Delete_Dummy_Objects(Layer(), selected);
        // Goes from the bottom up, since taking a row moves the later ones: with rows 1 and 3
        // selected, 3 goes first and 1 still means the same entry.
        for (int i = lstDummyObject->count() - 1; i >= 0; --i)
            if (selected[size_t(i)]) delete lstDummyObject->takeItem(i);
    });
    connect(cmdSelect, &QPushButton::clicked, lstDummyObject, &QListWidget::selectAll);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        for (const auto& [g, mark] : marks_) {
            // The mark table is indexed by group number and may be too short: group 6 with 3 marks
            // stored makes it grow to 7 entries.
            if (d_.ObjectKind_Mark.size() <= size_t(g)) d_.ObjectKind_Mark.resize(size_t(g) + 1);
            d_.ObjectKind_Mark[size_t(g)] = mark;
        }
        const int16_t flag = chkDummy_Size->isChecked() ? -1 : 0;
        // Has to be compared before the next line overwrites the old flag.
        Extent_Changed = flag != d_.Dummy_Extent_Flag;
        d_.Dummy_Extent_Flag = flag;
        OK_and_Hide(this);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Cancel_and_Hide(this); });
    if (layer_count > 0) {
        // A current layer out of range falls back to the first: 7 with three layers gives 0.
        const int32_t c = d_.Current_Layer >= 0 && d_.Current_Layer < layer_count ? d_.Current_Layer : 0;
        // If the combo already stands on this row, setCurrentIndex sends no signal, so the layer
        // is shown by hand; otherwise the signal does it. Either way it is loaded once.
        if (cboLayer->currentIndex() == c) Layer_Chosen(c);
        cboLayer->setCurrentIndex(c);
    }
}

void frmChangeDummyObjectGroup::reject() { cmdCancel->click(); }

// Returns the work copy of the chosen layer by reference, so callers change it directly. No choice
// counts as row 0, and Layers_Work must hold at least one layer.
Layer_Data& frmChangeDummyObjectGroup::Layer() {
    const int i = std::max(0, cboLayer->currentIndex());
    return d_.Layers_Work[size_t(i)];
}

// Shows one layer's groups, clip setting and dummy objects. filling_ is set only after the range
// check, so the early return cannot leave it on and silence the handlers.
void frmChangeDummyObjectGroup::Layer_Chosen(int index) {
    if (index < 0 || index >= int(d_.Layers_Work.size())) return;
    Layer_Data& L = d_.Layers_Work[size_t(index)];
    filling_ = true;
    // NoUpdate moves the current row without touching the selection, which is set row by row
    // below.
    lstDummyGroup->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    for (int g = 0; g < lstDummyGroup->count(); ++g)
        lstDummyGroup->item(g)->setSelected(size_t(g) < L.Dummy_Group.size() && L.Dummy_Group[size_t(g)]);
    const bool movement = size_t(index) < d_.Layers.size() && d_.Layers[size_t(index)].Shape == Layer_Trip_Data;
    if (movement) {
        chkDummyClip->setChecked(false);
        // Layers of the Layer_Trip_Data shape take no clip setting. The value is cleared here
        // directly because the box's handler does nothing while filling_ is set.
        L.Dummy_Clip = false;
    } else {
        chkDummyClip->setChecked(L.Dummy_Clip);
    }
    chkDummyClip->setEnabled(!movement);
    lstDummyObject->clear();
    // Stops at the smaller of the stored count and the vector's size, so a count that is too high
    // reads nothing beyond the end.
    for (int32_t k = 0; k < L.Dummy_Num && size_t(k) < L.Dummy_Objects.size(); ++k)
        lstDummyObject->addItem(Qs(L.Dummy_Objects[size_t(k)].Name));
    filling_ = false;
}

// Adds the names to the chosen layer, shows the new entries and reports problems. Returns true
// only if every name was added; after false some of them may still have gone in.
bool frmChangeDummyObjectGroup::Add_Names(const std::vector<std::string>& names) {
    const Dummy_Add_Result r = Add_Dummy_Objects(Layer(), d_.Map, d_.Index, d_.Rules, names);
    const Layer_Data& L = Layer();
    if (r.First_New >= 0) {
        // New objects stand at the end of Dummy_Objects from First_New on, so appending just these
        // keeps list rows and objects in the same order, which deletion depends on. A negative
        // First_New means there is nothing to append.
        for (size_t k = size_t(r.First_New); k < L.Dummy_Objects.size(); ++k)
            lstDummyObject->addItem(Qs(L.Dummy_Objects[k].Name));
        lstDummyObject->setCurrentRow(r.First_New, QItemSelectionModel::NoUpdate);
    }
    if (r.All_Added) return true;
    std::string text;
    for (const std::string& p : r.Problems) text += p + "\r\n";
    // A single problem fits in a message box; several are announced there and then listed in the
    // message window.
    if (r.Problems.size() == 1) {
        Show_MsgBox(text, 1);
    } else {
        Show_MsgBox("問題がありました。", 1);
        Show_Message(text, "エラー", false);
    }
    return false;
}

void frmChangeDummyObjectGroup::Point_Group_Chosen(int index) {
    if (index < 0 || index >= int(marks_.size())) return;
    if (d_.Draw_Mark) d_.Draw_Mark(picPointMark, marks_[size_t(index)].second);
}

// Releasing a mouse button on the picture opens the mark editor for the chosen group. It works on
// the entry in marks_, so Cancel of this dialog drops the result, and the picture is redrawn only
// if the editor returned true.
bool frmChangeDummyObjectGroup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picPointMark && event->type() == QEvent::MouseButtonRelease) {
        const int i = lstPointShape->currentRow();
        if (i >= 0 && i < int(marks_.size()) && d_.Edit_Mark && d_.Edit_Mark(marks_[size_t(i)].second, this))
            Point_Group_Chosen(i);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// extent_changed may be null. After Cancel it is set to false, whatever the check box showed.
bool Show_ChangeDummyObjectGroup_Dialog(Dummy_Window_Data& data, QWidget* owner, bool* extent_changed) {
    frmChangeDummyObjectGroup d(data, owner);
    Form_Position_at_Cursor(&d, 0);
    const bool confirmed = Run_Modal(d) == QDialog::Accepted;
    if (extent_changed) *extent_changed = confirmed && d.Extent_Changed;
    return confirmed;
}

// ---- legend settings copy ------------------------------------------------------------------------

frmCopyLegendSet::frmCopyLegendSet(Attribute_Data& ad, int32_t current_layer, Layer_Row_Areas row_areas,
                                   QWidget* parent)
    : QDialog(parent), ad_(ad), row_areas_(std::move(row_areas)) {
    Set_Form(this, "frmCopyLegendSet", QString::fromUtf8("凡例設定コピー"), 7560, 4680);
    auto* from = Put<QGroupBox>(this, "", "コピー元", 120, 60, 3600, 3720);
    auto* to = Put<QGroupBox>(this, "", "コピー先", 3840, 60, 3600, 3720);
    // Index 0 is the source side and index 1 the destination side, in FramLayer and cboLayer
    // alike.
    for (int i = 0; i < 2; ++i) {
        FramLayer[size_t(i)] = Put<QGroupBox>(i == 0 ? from : to, Indexed("FramLayer", i), "レイヤ", 120, 270, 3360, 735);
        cboLayer[size_t(i)] = Put<QComboBox>(FramLayer[size_t(i)], Indexed("cboLayer", i), nullptr, 120, 300, 3120);
        Set_Layer_List(ad_, cboLayer[size_t(i)]);
    }
    FramData = Put<QGroupBox>(from, "FramData", "データ項目", 120, 1200, 3360, 735);
    cboData = Put<QComboBox>(FramData, "cboData", nullptr, 120, 300, 3120);
    lstPaste = Put<QListWidget>(to, "lstPaste", nullptr, 120, 1320, 3360, 1740);
    lstPaste->setSelectionMode(QAbstractItemView::MultiSelection);
    cmdAllSelect = Put<QPushButton>(to, "cmdAllSelect", "すべて選択", 120, 3180, 1620, 375);
    cmdAllNonSelect = Put<QPushButton>(to, "cmdAllNonSelect", "選択クリア", 1860, 3180, 1620, 375);
    auto* modes = Put<QGroupBox>(from, "", "コピーする表示モード", 120, 2040, 3360, 1560);
    // The boxes stand in two columns, filled row by row: box 3 lands at 120 + 1620 = 1740 across
    // and 270 + 300 = 570 down.
    for (int i = 0; i < Solo_Mode_Count; ++i)
        chkCopyMode[size_t(i)] = Put<QCheckBox>(modes, Indexed("chkCopyMode", i), Solo_Modes[size_t(i)].Caption,
                                                120 + (i % 2) * 1620, 270 + (i / 2) * 300, 1560, 300);
    chkODModeOrigin = Put<QCheckBox>(this, "chkODModeOrigin", "線モードの起点オブジェクトもコピー", 120, 3900, 4320, 300);
    cmdOK = Put<QPushButton>(this, "cmdOK", "OK", 4920, 4200, 1200, 375);
    cmdCancel = Put<QPushButton>(this, "cmdCancel", "ｷｬﾝｾﾙ", 6240, 4200, 1200, 375);

    connect(cboLayer[0], &QComboBox::currentIndexChanged, this, [this] { Source_Layer_Chosen(); });
    connect(cboLayer[1], &QComboBox::currentIndexChanged, this, [this] { Set_Paste_List(); });
    connect(cboData, &QComboBox::currentIndexChanged, this, [this] { Source_Item_Chosen(); });
    connect(lstPaste, &QListWidget::itemSelectionChanged, this, [this] {
        // Unselect_Star_Items changes the selection itself; without the block it would call this
        // handler again.
        const QSignalBlocker quiet(lstPaste);
        Unselect_Star_Items(lstPaste);
    });
    connect(cmdAllSelect, &QPushButton::clicked, this, [this] {
        lstPaste->selectAll();
        Unselect_Star_Items(lstPaste);
    });
    connect(cmdAllNonSelect, &QPushButton::clicked, lstPaste, &QListWidget::clearSelection);
    connect(cmdOK, &QPushButton::clicked, this, [this] { OK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Cancel_and_Hide(this); });

    // Loading: both layer lists on the current layer; the source item read
    // once the lists stand.
    const int32_t n = cboLayer[0]->count();
    const int32_t c = current_layer >= 0 && current_layer < n ? current_layer : 0;
    if (n > 0) {
        // The destination combo is set silently, since its item list is filled once at the end of
        // loading.
        const QSignalBlocker quiet(cboLayer[1]);
        cboLayer[1]->setCurrentIndex(c);
        if (cboLayer[0]->currentIndex() == c) Source_Layer_Chosen();
        cboLayer[0]->setCurrentIndex(c);
    }
    // Until here loading_ keeps Source_Item_Chosen from reading the item and Set_Paste_List from
    // running. Both steps are made up for now, the item first because the paste list depends on
    // its data type.
    loading_ = false;
    if (source_item_ >= 0) source_ = Get_DataItem(ad_, source_item_, source_layer_);
    Set_Paste_List();
    const bool several = n >= 2;
    for (QGroupBox* f : FramLayer) f->setVisible(several);
    // With a single layer the layer boxes are hidden and the lists move up into their place. The
    // paste list then ends at 360 + 2580 = 2940 instead of 1320 + 1740 = 3060, both above the
    // buttons at 3180.
    Place_Twips(lstPaste, 120, several ? 1320 : 360, 3360, several ? 1740 : 2580);
    Place_Twips(FramData, 120, several ? 1200 : 720, 3360, 735);
}

void frmCopyLegendSet::reject() { cmdCancel->click(); }

// Fills the source item combo with its signals blocked and then calls Source_Item_Chosen once by
// hand, so the steps in between do not each trigger a reload.
void frmCopyLegendSet::Source_Layer_Chosen() {
    source_layer_ = std::max(0, cboLayer[0]->currentIndex());
    const QSignalBlocker quiet(cboData);
    Set_DataItem_List(ad_, source_layer_, cboData, -1, -1, -1, 0, -1);
    cboData->setCurrentIndex(-1);
    const QSignalBlocker quiet_again(cboData);
    cboData->setCurrentIndex(ad_.Layers[size_t(source_layer_)].Current_Item);
    Source_Item_Chosen();
}

void frmCopyLegendSet::Source_Item_Chosen() {
    if (!Check_Star_Combo(cboData)) {
        // -1 marks that there is no usable source; OK_Click refuses to copy in that state.
        source_item_ = -1;
        return;
    }
    // The combo row is used as the item number, so the list must keep one row per data item, in
    // order.
    source_item_ = cboData->currentIndex();
    if (!loading_) {
        source_ = Get_DataItem(ad_, source_item_, source_layer_);
        Set_Paste_List();
    }
    for (const Solo_Mode_Row& r : Solo_Modes) {
        const bool on = Get_DataItem_OptionFlag(ad_, r.Mode, source_item_, source_layer_);
        // A mode the item does not offer is cleared and disabled, so it cannot be copied. The box
        // is found by the mode's stored number, but its caption came from its position in
        // Solo_Modes, so the two orders must agree.
        chkCopyMode[size_t(Stored_Number(r.Mode))]->setChecked(on);
        chkCopyMode[size_t(Stored_Number(r.Mode))]->setEnabled(on);
    }
    // Read after the loop, because the origin option follows the state the loop has just given the
    // line mode box.
    QCheckBox* line = chkCopyMode[size_t(Stored_Number(Solo_Mode::Line))];
    chkODModeOrigin->setEnabled(line->isEnabled());
    chkODModeOrigin->setChecked(line->isChecked());
}

// Lists the destination items that fit the source's type: a numeric source passes -1 and 0 in the
// two type arguments, a category source 0 and -1. source_ is read only when a source item is
// chosen.
void frmCopyLegendSet::Set_Paste_List() {
    if (loading_) return;
    const int32_t layer = std::max(0, cboLayer[1]->currentIndex());
    const int32_t type = source_item_ >= 0 ? Legend_Paste_Type(source_.Data_Type) : -1;
    Set_DataItem_List(ad_, layer, lstPaste, -1, type == Data_Numeric ? -1 : 0, type == Data_Category ? -1 : 0, 0,
                      layer == source_layer_ ? source_item_ : -1);
}

void frmCopyLegendSet::OK_Click() {
    if (source_item_ < 0) {
        MsgBox("コピー元のデータ項目を選択してください。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    std::vector<int32_t> items;
    // Rows are taken as item numbers here too; leaving unsuitable items out of lstPaste, rather
    // than unselecting them, would shift the numbers.
    for (int i = 0; i < lstPaste->count(); ++i)
        if (lstPaste->item(i)->isSelected()) items.push_back(i);
    if (items.empty()) {
        MsgBox("コピー先のデータ項目を選択してください。", Box_Buttons::OK, Box_Icon::Exclamation);
        return;
    }
    std::array<bool, Solo_Mode_Count> modes{};
    for (int i = 0; i < Solo_Mode_Count; ++i) modes[size_t(i)] = chkCopyMode[size_t(i)]->isChecked();
    const int32_t layer = std::max(0, cboLayer[1]->currentIndex());
    Copy_Legend_Settings(ad_, source_layer_, source_item_, layer, items, modes, chkODModeOrigin->isChecked(),
                         row_areas_ ? row_areas_(layer) : std::vector<float>());
    Show_MsgBox("凡例設定をコピーしました。", 0);
    OK_and_Hide(this);
}

bool Show_CopyLegendSet_Dialog(Attribute_Data& ad, int32_t current_layer, QWidget* owner,
                               Layer_Row_Areas row_areas) {
    frmCopyLegendSet d(ad, current_layer, std::move(row_areas), owner);
    Form_Position_at_Cursor(&d, 0);
    return Run_Modal(d) == QDialog::Accepted;
}
