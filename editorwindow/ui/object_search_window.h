// The object search window frmSearch_Object: the map editor's object picker
// (the editor's name search, the editing panel and the editor's dialogs use
// it).  Kept between uses as a "MED" window of the editor: OK and Cancel
// only hide it, so the chosen groups, shapes, group type, date, selection
// mode and name stay for the next use.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "common/object_name.h"
#include "editor/object_search.h"

struct Map_Data;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

class frmSearch_Object : public QDialog {
public:
    // Loads the window over the map: every group listed and chosen, every
    // shape checked, the date frame shown only in time-space mode.
    frmSearch_Object(const Map_Data& map, const Name_Match_Rules& rules, bool time_space_mode,
                     QWidget* parent = nullptr);

    // -1: OK returns every chosen object; 0: the first chosen row's only.
    int32_t MultiSelect_F = -1;
    // The search date; -1 every name period counts.
    int32_t S_time = -1;
    // After OK (the window accepted): the chosen object numbers.
    std::string Selected_Code;

    QGroupBox* Frame6;
    QRadioButton* optGroupType[2];
    QGroupBox* Frame4;
    QListWidget* lstObjectKind;
    QGroupBox* Frame5;
    QCheckBox* chkShape[3];
    QGroupBox* FramObjTime;
    QPushButton* cmdObjTimeSet;
    QLabel* lblObjTime;
    QLabel* Label1;
    QLineEdit* txtName;
    QPushButton* cmdSearch;
    QListWidget* lstList;
    QPushButton* cmdOK;
    QPushButton* Command2;

    // Fixes the date shown (the caller's date; the button is disabled).
    void Fix_Date(int32_t date);
    // Only the group type t may be searched.
    void Fix_Group_Type(int32_t t);
    // Readies the kept window for one use as its caller asks, whatever an
    // earlier use left: the search date (-1 none), fixed when `lock_date`
    // or a date is given, else free to set; only group type t; several
    // objects returned or the first chosen only; only the groups listed
    // chosen, or (none listed) the groups the user chose in the last use
    // that restricted none.
    void Start(int32_t date, bool lock_date, int32_t t, bool multiple, const std::vector<int32_t>& groups);

    void cmdSearch_Click();
    void cmdOK_Click();
    void Command2_Click();
    void cmdObjTimeSet_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override { Command2_Click(); }
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Map_Data& map_;
    Name_Match_Rules rules_;
    std::vector<Object_Search_Row> rows_;
    std::vector<bool> users_groups_;  // the user's group choice, kept over a restricted use
};
