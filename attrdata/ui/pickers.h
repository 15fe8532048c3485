// Choosing a layer and a data item of the loaded attribute data in one way
// everywhere: the list controls are filled alike, entries that may not be
// chosen are marked with a leading "*" and cannot be chosen, and the
// picker dialog frmGet_Layer_Data asks for a (layer, data item) pair.  Also
// the layout of the map editor's default-attribute table on the grid.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class nwGrid;

// The entries of a data-item list: with tag_flag -1 the item number from 1,
// ":" and the title, or "*:" and the title for the excluded item and for
// items whose kind is not accepted (numeric, category and string each need
// their flag -1); otherwise the bare titles.
std::vector<std::string> DataItem_List_Texts(const Attribute_Data& ad, int32_t layer, int16_t tag_flag,
                                             int16_t accept_numeric, int16_t accept_category, int16_t accept_string,
                                             int32_t excluded_item);

// Every layer's name, the drop-down widened to the widest.
void Set_Layer_List(const Attribute_Data& ad, QComboBox* combo);
// The layer's data items (DataItem_List_Texts); a combo box gets a drop-down
// as wide as the widest entry and 16 entries tall.
void Set_DataItem_List(const Attribute_Data& ad, int32_t layer, QComboBox* combo, int16_t tag_flag,
                       int16_t accept_numeric, int16_t accept_category, int16_t accept_string, int32_t excluded_item);
void Set_DataItem_List(const Attribute_Data& ad, int32_t layer, QListWidget* list, int16_t tag_flag,
                       int16_t accept_numeric, int16_t accept_category, int16_t accept_string, int32_t excluded_item);

// True when an entry is chosen that does not begin with "*"; a chosen "*"
// entry is unchosen and false returned.
bool Check_Star_Combo(QComboBox* combo);
// Unselects the selected entries that begin with "*".
void Unselect_Star_Items(QListWidget* list);

// frmGet_Layer_Data: a layer list and, per layer, a data-item list of which
// only the chosen layer's is shown.  Choosing a choosable item closes it.
class frmGet_Layer_Data : public QDialog {
    Q_OBJECT
public:
    explicit frmGet_Layer_Data(QWidget* parent = nullptr);

    QLabel* lblLayer;
    QComboBox* cboLayer;
    QGroupBox* framData;
    QLabel* lblData;
    std::vector<QComboBox*> cboData;  // element 0 exists from the start
    QPushButton* cmdCancel;

    // The data-item box of element k, created when missing.
    QComboBox* Data_Box(int k);

protected:
    void paintEvent(QPaintEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
};

// Asks for a layer and a data item.  True when the user chose one; then the
// layer (unless layer_fixed is -1) and the item are written back, -1 for the
// extra entry (given first in the lists when `extra` is not empty).  False,
// nothing written, after Cancel.  A caption, when given, replaces the
// picker's own.
bool Select_Layer_Data(const Attribute_Data& ad, int32_t& layer, int32_t& item, int16_t layer_fixed,
                       const std::string& extra, int16_t accept_numeric, int16_t accept_category, int16_t accept_string,
                       int32_t excluded_item, const std::string& caption = "");

// Lays out the default-attribute definition table on the grid's layer:
// columns are the data items, fixed rows 1 the kind, 2 the title, 3 the unit
// (upper-cased); string and category columns align -1, others 1.
void Set_DefAttr_Grid(nwGrid& grid, int32_t grid_layer);
