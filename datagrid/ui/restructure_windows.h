// The windows of restructured data and of the search conditions: the
// mapping of new data items to the items as opened (frmGridDataRefference,
// shown by the attribute table's OK on edited data), the list of condition
// sets (frmLimitationDataSet, opened by the main window's search settings)
// and the editor of one set (frmLimitation).
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <vector>

#include "attrdata/attribute_data.h"
#include "datagrid/condition_sets.h"
#include "datagrid/restructure.h"

class QCloseEvent;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// "新旧データ項目対応設定": one row per new data item with the old item it
// continues; a click on a row picks another old item of the same type (or
// "新規").  OK, and the close box too, refuse an old item given to two new
// items.
class frmGridDataRefference : public QDialog {
    Q_OBJECT
public:
    explicit frmGridDataRefference(QWidget* parent = nullptr);
    void Set_Data(const Item_Source_Table& table, const Attribute_Data& old, const Attribute_Data& now);
    const Item_Source_Table& Get_Data() const { return table_; }

    QLabel* lblMessage[2];
    QTreeWidget* ListDataRef;
    QPushButton* cmdOK;

    void ListDataRef_Click();
    void cmdOK_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void Show_Row(int row);
    bool Check_Duplicates();
    Item_Source_Table table_;
    const Attribute_Data* old_ = nullptr;
    const Attribute_Data* now_ = nullptr;
    std::vector<std::pair<int32_t, int32_t>> rows_;  // (new layer, new item) per row
};

// Matches the new items of `now` to the old ones, shows the mapping dialog
// and returns the confirmed table.
Item_Source_Table Map_Old_Data_Items(QWidget* parent, const Attribute_Data& old, const Attribute_Data& now,
                                     const std::vector<int32_t>& layer_source);

// "属性検索条件設定": the editor of one condition set.
class frmLimitation : public QDialog {
    Q_OBJECT
public:
    frmLimitation(Attribute_Data& ad, int32_t set, QWidget* parent = nullptr);

    QLabel* lblMoji[2];
    QComboBox* cboLayer;
    QLineEdit* txtTitle;
    QGroupBox* framCondition;
    QGroupBox* framSetting;
    QComboBox* cboNumber;
    QRadioButton* optAnd_Or[2];
    QTreeWidget* ListView;
    QPushButton* cmdDelete;
    QLabel* lblData;
    QComboBox* cboData;
    QLabel* lblValue;
    QLineEdit* txtCondition;
    std::array<QRadioButton*, Comparisons.size()> optCondition;
    QPushButton* cmdAdd;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdHelp;

    void cboLayer_Click(int index);
    void cboNumber_Click(int index);
    void optAnd_Or_Click(int index);
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void reject() override;

private:
    bool Add_Entered(bool warn);
    void Show_Stage_Conditions();
    void Clear_Condition_Entry();
    int Get_Selected_Condition() const;
    void Fill_Data_List();
    int Stage() const;

    Attribute_Data& ad_;
    int32_t set_;
    Condition_Set_Copy work_;
    bool filling_ = false;
};

// "属性検索": the list of condition sets with their check marks.
class frmLimitationDataSet : public QDialog {
    Q_OBJECT
public:
    explicit frmLimitationDataSet(Attribute_Data& ad, QWidget* parent = nullptr);

    QListWidget* lstDataSet;
    QPushButton* cmdAdd;
    QPushButton* cmsSettei;
    QPushButton* cmdDelete;
    QPushButton* cmdCheck;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void cmdAdd_Click();
    void cmsSettei_Click();
    void cmdDelete_Click();
    void cmdCheck_Click();
    void cmdOK_Click();

private:
    void Store_Checks();
    Attribute_Data& ad_;
};

// Shows the list of condition sets modally.
void Show_Condition_Sets(QWidget* parent, Attribute_Data& ad);
