// The windows that work on the objects of a layer: the synthetic objects
// (frmSyntheticObject), the links of one layer object (frmAddLink), the
// dummy objects and dummy object groups (frmChangeDummyObjectGroup) and the
// legend settings copy (frmCopyLegendSet).  Each is opened modally through
// its Show_ function; the computing is in datagrid/layer_objects.h.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "attrdata/attribute_data.h"
#include "datagrid/layer_objects.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct Map_Data;
struct ObjectName_Index_Info;
struct Name_Match_Rules;

// ---- frmSyntheticObject ("合成オブジェクト") ---------------------------------------------------

class frmSyntheticObject : public QDialog {
    Q_OBJECT
public:
    explicit frmSyntheticObject(Attribute_Data& ad, QWidget* parent = nullptr);

    QComboBox* cboLayer;
    QListWidget* lstSyntheticObject;
    QGroupBox* FramData;
    QLineEdit* txtSynObjName;
    QListWidget* lstObject;
    QPushButton* cmdCopyClip;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The layer of each cboLayer entry.
    const std::vector<int32_t>& Layer_List() const { return layers_; }

protected:
    void reject() override;

private:
    void Layer_Chosen(int index);
    void Object_Chosen(int index);
    int32_t Chosen_Object() const;
    Attribute_Data& ad_;
    std::vector<SyntheticObject> saved_;
    std::vector<int32_t> layers_;
};

// Opens the synthetic objects with the layer (its place among the layers
// that have synthetic objects; -1 the first) and the object within the
// layer (-1 the first) chosen.  False after Cancel, which puts the names
// back.
bool Show_SyntheticObject_Window(Attribute_Data& ad, int32_t layer_place, int32_t object, QWidget* owner);

// ---- frmAddLink -----------------------------------------------------------------------------------

class frmAddLink : public QDialog {
    Q_OBJECT
public:
    frmAddLink(Attribute_Data& ad, int32_t layer, int32_t object, QWidget* parent = nullptr);

    int32_t Layernum;
    int32_t ObjectNum;
    std::string Data_Folder;  // where the file choice starts
    QListWidget* lstLink;
    QLineEdit* txtLinkName;
    QLineEdit* txtURL;
    QPushButton* cmdRefFile;
    QPushButton* cmdAdd;
    QPushButton* cmdDel;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    const std::vector<Link_Entry>& Links() const { return links_; }

protected:
    void reject() override;

private:
    void Show_Link_List(int choose);
    void Edited();
    Attribute_Data& ad_;
    std::vector<Link_Entry> links_;
    bool filling_ = false;
};

// Edits the links of the layer's object; the caption is the object's name
// and "のリンク編集".  False after Cancel (nothing written).
bool Show_AddLink_Dialog(Attribute_Data& ad, int32_t layer, int32_t object, const std::string& name,
                         const std::string& data_folder, QWidget* owner);

// ---- frmChangeDummyObjectGroup ("ダミーオブジェクト・グループ変更") -----------------------------

// What the dummy window works on; the caller copies `Layers_Work` back and
// redraws after OK.
struct Dummy_Window_Data {
    std::vector<Layer_Data>& Layers_Work;  // the working copy of the layers
    const std::vector<Layer_Data>& Layers;  // the layers' kinds are read here
    const Map_Data& Map;
    const ObjectName_Index_Info& Index;
    const Name_Match_Rules& Rules;
    std::vector<std::string> Group_Names;       // every object group of the map
    std::vector<int32_t> Point_Groups;          // the point object groups
    std::vector<Mark_Info>& ObjectKind_Mark;    // the mark of every object group
    int16_t& Dummy_Extent_Flag;
    int32_t Current_Layer = 0;
    // The mark dialog and the mark sample; either may be empty.
    std::function<bool(Mark_Info&, QWidget*)> Edit_Mark;
    std::function<void(QLabel*, const Mark_Info&)> Draw_Mark;
};

class frmChangeDummyObjectGroup : public QDialog {
    Q_OBJECT
public:
    explicit frmChangeDummyObjectGroup(Dummy_Window_Data& work, QWidget* parent = nullptr);

    QGroupBox* FramLayer;
    QComboBox* cboLayer;
    QListWidget* lstDummyGroup;
    QListWidget* lstDummyObject;
    QLineEdit* txtDummy;
    QPushButton* cmdAdd;
    QPushButton* cmdClipAdd;
    QPushButton* cmdDelete;
    QPushButton* cmdSelect;
    QPushButton* cmdObjCopyPanel;
    QCheckBox* chkDummyClip;
    QListWidget* lstPointShape;
    QLabel* picPointMark;
    QCheckBox* chkDummy_Size;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // True when Dummy_Extent_Flag changed at OK: the output window resets.
    bool Extent_Changed = false;

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layer_Chosen(int index);
    bool Add_Names(const std::vector<std::string>& names);
    void Point_Group_Chosen(int index);
    Layer_Data& Layer();
    Dummy_Window_Data& d_;
    std::vector<std::pair<int32_t, Mark_Info>> marks_;
    bool filling_ = false;
};

// Opens the window; true after OK (then copy Layers_Work back).
bool Show_ChangeDummyObjectGroup_Dialog(Dummy_Window_Data& data, QWidget* owner, bool* extent_changed = nullptr);

// ---- frmCopyLegendSet ("凡例設定コピー") -------------------------------------------------------

// The area of every row of a layer, for the area quantiles (empty: none).
using Layer_Row_Areas = std::function<std::vector<float>(int32_t layer)>;

class frmCopyLegendSet : public QDialog {
    Q_OBJECT
public:
    frmCopyLegendSet(Attribute_Data& ad, int32_t current_layer, Layer_Row_Areas row_areas = {},
                     QWidget* parent = nullptr);

    std::array<QGroupBox*, 2> FramLayer{};
    std::array<QComboBox*, 2> cboLayer{};
    QGroupBox* FramData;
    QComboBox* cboData;
    QListWidget* lstPaste;
    QPushButton* cmdAllSelect;
    QPushButton* cmdAllNonSelect;
    std::array<QCheckBox*, Solo_Mode_Count> chkCopyMode{};
    QCheckBox* chkODModeOrigin;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

protected:
    void reject() override;

private:
    void Source_Layer_Chosen();
    void Source_Item_Chosen();
    void Set_Paste_List();
    void OK_Click();
    Attribute_Data& ad_;
    Layer_Row_Areas row_areas_;
    int32_t source_layer_ = 0;
    int32_t source_item_ = -1;
    Data_Item source_;
    bool loading_ = true;
};

// Opens the legend copy on the current layer; true after OK.
bool Show_CopyLegendSet_Dialog(Attribute_Data& ad, int32_t current_layer, QWidget* owner,
                               Layer_Row_Areas row_areas = {});
