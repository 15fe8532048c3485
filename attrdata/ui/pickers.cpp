/*
 * Fills combo boxes and lists with layer and item names, and runs a modal dialog in which one item
 * of a layer is picked. DataItem_List_Texts makes the item labels, and an entry that may not be
 * chosen starts with "*", the mark that the two star functions look for. The dialog has one item
 * box per entry of the layer box, all in the same place, and shows the one with the matching
 * index. Select_Layer_Data fills these boxes, runs the dialog and turns the indexes back into
 * layer and item numbers. Set_DefAttr_Grid is separate and labels the heading cells of a grid.
 */
#include "attrdata/ui/pickers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "attrdata/accessors.h"
#include "attrdata/layer_names.h"
#include "common/ui/dialog_runner.h"
#include "common/ui/form_builder.h"
#include "common/ui/placement.h"
#include "nwGrid/ui/nw_grid.h"

// Gives one text per item, refused items included, so a list index is also the item number. The
// flags count as set when they are -1. Any other tag_flag gives the bare titles and skips the
// filter. A layer out of range gives an empty list.
std::vector<std::string> DataItem_List_Texts(const Attribute_Data& ad, int32_t layer, int16_t tag_flag,
                                             int16_t accept_numeric, int16_t accept_category, int16_t accept_string,
                                             int32_t excluded_item) {
    std::vector<std::string> texts;
    if (layer < 0 || layer >= int32_t(ad.Layers.size())) return texts;
    for (int32_t i = 0; i < ad.Layers[layer].Item_Num; ++i) {
        const std::string title = Get_Data_Title(ad, i, layer);
        if (tag_flag != -1) {
            texts.push_back(title);
            continue;
        }
        const int32_t kind = Get_Data_Kind(ad, i, layer);
        const bool accepted = (kind == Data_Numeric && accept_numeric == -1) ||
                              (kind == Data_Category && accept_category == -1) ||
                              (kind == Data_String && accept_string == -1);
        // The number shown counts from 1, while excluded_item counts from 0. An accepted item 1
        // reads "2:" and its title; if refused or excluded, it reads "*:" and its title.
        texts.push_back((accepted && i != excluded_item ? std::to_string(i + 1) : "*") + ":" + title);
    }
    return texts;
}

void Set_Layer_List(const Attribute_Data& ad, QComboBox* combo) {
    combo->clear();
    // The smaller of the stored count and the actual number of layers is used, so a count that is
    // too large does not lead past the end.
    const int32_t n = std::min<int64_t>(ad.Data_Info.Layer_Num, ad.Layers.size());
    for (int32_t L = 0; L < n; ++L) combo->addItem(QString::fromStdString(Get_Layer_Shown_Name(ad, L)));
    Set_Combo_DropWidth(combo);
}

void Set_DataItem_List(const Attribute_Data& ad, int32_t layer, QComboBox* combo, int16_t tag_flag,
                       int16_t accept_numeric, int16_t accept_category, int16_t accept_string, int32_t excluded_item) {
    combo->clear();
    for (const std::string& t :
         DataItem_List_Texts(ad, layer, tag_flag, accept_numeric, accept_category, accept_string, excluded_item))
        combo->addItem(QString::fromStdString(t));
    Set_Combo_DropWidth(combo);
    Set_Combo_ListCount(combo, 16);
}

void Set_DataItem_List(const Attribute_Data& ad, int32_t layer, QListWidget* list, int16_t tag_flag,
                       int16_t accept_numeric, int16_t accept_category, int16_t accept_string, int32_t excluded_item) {
    list->clear();
    for (const std::string& t :
         DataItem_List_Texts(ad, layer, tag_flag, accept_numeric, accept_category, accept_string, excluded_item))
        list->addItem(QString::fromStdString(t));
}

// Returns true when a usable entry is selected. A starred entry is deselected as well as refused,
// so the box does not go on showing a choice that does not count.
bool Check_Star_Combo(QComboBox* combo) {
    if (combo->currentIndex() < 0) return false;
    if (combo->currentText().startsWith('*')) {
        combo->setCurrentIndex(-1);
        return false;
    }
    return true;
}

// Lets the user select a whole range: the starred entries drop out and the other selected ones
// stay.
void Unselect_Star_Items(QListWidget* list) {
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        if (item->isSelected() && item->text().startsWith('*')) item->setSelected(false);
    }
}

// ---- the picker dialog ----------------------------------------------------------

frmGet_Layer_Data::frmGet_Layer_Data(QWidget* parent) : QDialog(parent) {
    setObjectName("frmGet_Layer_Data");
    setWindowTitle(QString::fromUtf8("データ選択"));
    Size_Twips(this, 4800, 2700);
    lblLayer = Put<QLabel>(this, "lblLayer", "レイヤ", 120, 120, 1500, 270);
    cboLayer = Put<QComboBox>(this, "cboLayer", nullptr, 120, 420, 4560, 330);
    framData = Put<QGroupBox>(this, "framData", nullptr, 120, 840, 4560, 870);
    lblData = Put<QLabel>(framData, "lblData", "データ項目", 120, 90, 1500, 270);
    // The first item box always exists from here on, and Select_Layer_Data uses cboData[0] without
    // a test. It has to follow framData, which is its parent.
    Data_Box(0);
    cmdCancel = Put<QPushButton>(this, "cmdCancel", "ｷｬﾝｾﾙ", 3525, 1860, 1155, 375);
    // Qt makes push buttons in a dialog auto-default, so Enter could otherwise press Cancel.
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { done(Rejected); });
    // An index of -1 matches no box and hides them all.
    connect(cboLayer, &QComboBox::currentIndexChanged, this, [this](int k) {
        for (std::size_t j = 0; j < cboData.size(); ++j) cboData[j]->setVisible(int(j) == k);
    });
}

// Creates the missing boxes up to index k and returns box k, so asking for the same index again
// gives the same box.
QComboBox* frmGet_Layer_Data::Data_Box(int k) {
    while (int(cboData.size()) <= k) {
        auto* c = Put<QComboBox>(framData, Indexed("cboData", cboData.size()), nullptr, 120, 390, 4320, 330);
        // The activated signal comes from a choice by the user and not from setCurrentIndex, so
        // filling and presetting the boxes does not close the dialog.
        connect(c, &QComboBox::activated, this, [this, c] {
            if (!Check_Star_Combo(c)) return;  // a "*" entry is refused, the dialog stays
            done(Accepted);
        });
        cboData.push_back(c);
    }
    return cboData[k];
}

void frmGet_Layer_Data::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    // The "Load" tag marks the first paint after opening. It is cleared at once, so later repaints
    // neither take the focus nor open the list again.
    if (property("Tag").toString() == "Load") {
        setProperty("Tag", QString());
        const int k = cboLayer->currentIndex();
        if (k >= 0 && k < int(cboData.size())) {
            // The chosen layer's items take the focus with their list
            // dropped down, so that one click picks an item.
            QComboBox* box = cboData[k];
            box->setFocus();
            // The zero timer opens the list after the paint event has returned. The dialog may
            // have been closed by then, hence the visibility test, and with the box as context the
            // call is dropped if the box is destroyed.
            QTimer::singleShot(0, box, [this, box] {
                if (isVisible() && box->isVisible()) box->showPopup();
            });
        }
    }
}

void frmGet_Layer_Data::hideEvent(QHideEvent* e) {
    // A list left dropped down goes with the window.
    cboLayer->hidePopup();
    for (QComboBox* c : cboData) c->hidePopup();
    QDialog::hideEvent(e);
}

void frmGet_Layer_Data::closeEvent(QCloseEvent* e) {
    // The close is refused and turned into a click on Cancel, so closing the window, Escape
    // through reject() and the button share one way out. The button calls done() directly, so it
    // does not come back to reject().
    e->ignore();
    cmdCancel->click();
}

void frmGet_Layer_Data::reject() { cmdCancel->click(); }

// The layer and item passed in preset the dialog and are changed only when the result is true. A
// layer_fixed of -1 hides the layer box and keeps the caller's layer. A non-empty `extra` is
// offered as an additional first entry, which is returned as -1.
bool Select_Layer_Data(const Attribute_Data& ad, int32_t& layer, int32_t& item, int16_t layer_fixed,
                       const std::string& extra, int16_t accept_numeric, int16_t accept_category, int16_t accept_string,
                       int32_t excluded_item, const std::string& caption) {
    frmGet_Layer_Data d;
    if (!caption.empty()) d.setWindowTitle(QString::fromStdString(caption));
    d.setProperty("Tag", QStringLiteral("Load"));
    if (layer_fixed == -1) {
        d.lblLayer->hide();
        d.cboLayer->hide();
        // Without the layer box, the item frame moves up to the label's place and the dialog
        // shrinks around it. This has to happen before the size is fixed below.
        d.framData->move(d.framData->x(), d.lblLayer->y());
        d.resize(d.width(), int(d.framData->y() + 1.5 * d.framData->height()));
        d.cmdCancel->move(d.cmdCancel->x(), d.height() - d.cmdCancel->height() - 8);
    }
    d.setFixedSize(d.size());
    d.cboData[0]->clear();
    d.cboLayer->clear();
    d.cboData[0]->hide();
    // The extra entry pushes everything down by one in both the layer box and the item boxes. With
    // it, layer 2 is entry 3 and item 0 is entry 1, and box 0 holds nothing but the extra text.
    const int shift = extra.empty() ? 0 : 1;
    const QString extra_text = QString::fromStdString(extra);
    if (shift) {
        d.cboLayer->addItem(extra_text);
        d.cboData[0]->addItem(extra_text);
    }
    const int32_t layers = std::min<int64_t>(ad.Data_Info.Layer_Num, ad.Layers.size());
    for (int32_t j = 0; j < layers; ++j) {
        d.cboLayer->addItem(QString::fromStdString(Get_Layer_Shown_Name(ad, j)));
        QComboBox* box = d.Data_Box(j + shift);
        Set_DataItem_List(ad, j, box, -1, accept_numeric, accept_category, accept_string, excluded_item);
        // Inserted after the fill, because Set_DataItem_List clears the box first.
        if (shift) box->insertItem(0, extra_text);
        box->hide();
    }
    Set_Combo_DropWidth(d.cboLayer);
    // Qt selects entry 0 itself when the first entry is added, and setting the same index again
    // sends no signal. Going through -1 makes the next line a real change, so the handler shows
    // the matching item box.
    d.cboLayer->setCurrentIndex(-1);
    d.cboLayer->setCurrentIndex(layer + shift);
    if (layer + shift >= 0 && layer + shift < int(d.cboData.size()))
        d.cboData[layer + shift]->setCurrentIndex(item + shift);
    Form_Position_at_Cursor(&d, 0);
    if (Run_Modal(d) != QDialog::Accepted) return false;
    // With a fixed layer the index comes from the caller's number, as the user had no layer box to
    // change.
    const int chosen_layer = layer_fixed == -1 ? layer + shift : d.cboLayer->currentIndex();
    if (chosen_layer < 0 || chosen_layer >= int(d.cboData.size())) return false;
    if (layer_fixed != -1) layer = chosen_layer - shift;
    // Taking off the shift undoes the offset: entry 3 with an extra entry is item 2, and the extra
    // entry itself is -1.
    item = d.cboData[chosen_layer]->currentIndex() - shift;
    return true;
}

void Set_DefAttr_Grid(nwGrid& grid, int32_t L) {
    grid.FixedXSWidth(L, 0, 50);
    grid.FixedXSWidth(L, 1, 150);
    grid.FixedYSHeight(L, 2, 38);
    grid.FixedUpperLeftData(L, 1, 1, QString::fromUtf8("データの種類"));
    grid.FixedUpperLeftData(L, 1, 2, QString::fromUtf8("タイトル"));
    grid.FixedUpperLeftData(L, 1, 3, QString::fromUtf8("単位"));
    // The unit in heading row 3 decides the kind of each column. It is written back in capitals,
    // so "str" becomes "STR" and gets the text label in row 1. CAT marks a category, and any other
    // unit, an empty one included, counts as ordinary data.
    for (int32_t x = 0; x < grid.Xsize(L); ++x) {
        const QString unit = grid.FixedYSData(L, x, 3).toUpper();
        grid.FixedYSData(L, x, 3, unit);
        const bool category = unit == "CAT", text = unit == "STR";
        grid.FixedYSData(L, x, 1, QString::fromUtf8(category ? "ｶﾃｺﾞﾘｰﾃﾞｰﾀ" : text ? "文字データ" : "通常のデータ"));
        // The alignment is set to -1 for every column first and then to 1 for ordinary data, so a
        // column whose unit has changed does not keep its former setting.
        grid.GridAlligntment(L, x, -1);
        if (!category && !text) grid.GridAlligntment(L, x, 1);
    }
}
